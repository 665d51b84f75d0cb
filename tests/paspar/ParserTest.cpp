// The script parser as the code editor uses it: sources read into the entity
// tree, checked through the tree's dump, and the queries the completion list
// and the parameter hints ask.
#include <gtest/gtest.h>

#include <memory>

#include "StringList.h"
#include "uISParser.h"

namespace {

// Feeds short script sources to TQxPasPar and compares the entity tree it builds with an expected
// text dump, then checks module loading, errors, clearing and the ownership of entities. Sources
// are split here at each line feed, and the rest after the last one is added too, so an empty text
// gives one empty line and a closing line feed gives an empty last line. The numbers in dumps and
// messages count these lines from 1. Parsing adds to the tree the parser already holds, so most
// tests start with a new parser.
std::unique_ptr<TStringList> Lines(StringView AText) {
  auto list = std::make_unique<TStringList>();
  size_t start = 0;
  for (size_t i = 0; i <= AText.size(); ++i)
    if (i == AText.size() || AText[i] == u'\n') {
      list->Add(UnicodeString(AText.substr(start, i - start)));
      start = i + 1;
    }
  return list;
}

std::string Utf8(const UnicodeString& s) { return U8(s); }

// Parses one source while it is constructed and keeps the parser, which holds the tree that Dump
// and Root read. The line list lives only as long as the constructor, so the dump is made after
// the source text is gone.
struct TParsed {
  TQxPasPar Parser;
  explicit TParsed(StringView AText, bool AWithImplementation = true, const UnicodeString& AModule = u"M") {
    auto lines = Lines(AText);
    Parser.Parse(lines.get(), AModule, AWithImplementation);
  }
  std::string Dump() { return Utf8(QxEntityTreeText(*Parser.RootEntity())); }
  TQxParEntity* Root() { return Parser.RootEntity(); }
};

// ---------------------------------------------------------------------------
// Declarations

struct TDeclarationCase {
  // Also printed when the dump differs, since the parameterised test names carry no hint of the
  // source.
  const char16_t* Source;
  // One line for each entity, indented by two spaces per level: kind, name, type or value, [first
  // line-last line], {module}. A last line of 0 means that no end was recorded, as for variables.
  const char* Dump;
  // A closed routine or class leaves the root to the next step; a section's
  // declaration stays active until the next section or block begins.
  bool RootActive = false;
};

// Carries one source and its dump into each run of the test below.
class Declarations : public ::testing::TestWithParam<TDeclarationCase> {};

TEST_P(Declarations, AreReadIntoTheTree) {
  TParsed p(GetParam().Source);
  EXPECT_EQ(p.Dump(), GetParam().Dump) << Utf8(GetParam().Source);
  // Checked only where the case asks for it; a false flag doesn't claim that some other entity is
  // active.
  if (GetParam().RootActive) {
    EXPECT_EQ(p.Parser.GetActiveEntity(), p.Root());
  }
}

// Each case isolates one rule of the reader. Names in a comma list wait for the type that follows,
// so "a, b: Integer" gives both the type Integer. Variables declared inside a routine become
// stLocalVar and its parameters stFormalParam, both as children of the routine. A heading with an
// ancestor list leaves its first method an stProcedure, whereas a bare "class" turns it into an
// stClassProcedure.
INSTANTIATE_TEST_SUITE_P(
    ScriptParser, Declarations,
    ::testing::Values(
        TDeclarationCase{u"var a, b: Integer;",
                         "stVar a : Integer [1-0] {M}\n"
                         "stVar b : Integer [1-0] {M}\n"},
        TDeclarationCase{u"procedure P;\nvar a, b: Integer;\nbegin\nend;",
                         "stProcedure P [1-4] {M}\n"
                         "  stLocalVar a : Integer [2-0] {M}\n"
                         "  stLocalVar b : Integer [2-0] {M}\n"},
        TDeclarationCase{u"procedure P(a, b: Integer; const s: string);\nbegin\nend;",
                         "stProcedure P [1-3] {M}\n"
                         "  stFormalParam a : Integer [1-0] {M}\n"
                         "  stFormalParam b : Integer [1-0] {M}\n"
                         "  stFormalParam s : string [1-0] {M}\n", true},
        TDeclarationCase{u"function F: Boolean; begin end;", "stFunction F : Boolean [1-1] {M}\n", true},
        TDeclarationCase{u"type TFoo = class(TBase, IBar)\n  procedure Run;\nend;",
                         "stClass TFoo : TBase,IBar [1-0] {M}\n"
                         "  stProcedure Run [2-2] {M}\n", true},
        TDeclarationCase{u"type TFoo = class procedure X; end;",
                         "stClass TFoo [1-0] {M}\n"
                         "  stClassProcedure X [1-1] {M}\n", true},
        TDeclarationCase{u"type TFoo = class FName: string; FAge: Integer; end;", "stClass TFoo : Integer [1-0] {M}\n"},
        TDeclarationCase{u"type TColor = (Red, Green);", "stType TColor : ( [1-0] {M}\n"},
        TDeclarationCase{u"const X = 5;\nconst Y: Integer = 5;",
                         "stConst X = 5 [1-0] {M}\n"
                         "stConst Y : Integer [2-0] {M}\n"},
        // An inline enumeration is no type reference: a waits, and the
        // next reference types it too.
        TDeclarationCase{u"var a, b: (x, y); c: Integer;",
                         "stVar a : Integer [1-0] {M}\n"
                         "stVar b : ( [1-0] {M}\n"
                         "stVar c : Integer [1-0] {M}\n"},
        // The class word of the heading is still pending at the first member.
        TDeclarationCase{u"type TFoo = class\n  function Get(i: Integer): string; virtual;\n"
                         u"  class function Make: TFoo;\n  property Items[i: Integer]: string read Get; default;\n"
                         u"  constructor Create;\nend;",
                         "stClass TFoo [1-0] {M}\n"
                         "  stClassFunction Get : string [2-2] {M}\n"
                         "    stFormalParam i : Integer [2-0] {M}\n"
                         "  stClassFunction Make : TFoo [3-3] {M}\n"
                         "  stProperty Items : string [4-0] {M}\n"
                         "  stConstructor Create [5-0] {M}\n"},
        // A routine body closes at its final end, whatever it holds.
        TDeclarationCase{u"procedure P;\nbegin\n  case x of 1: begin end; end;\n  try\n    a;\n  finally\n"
                         u"    b;\n  end;\nend;\nvar z: Integer;",
                         "stProcedure P [1-9] {M}\n"
                         "stVar z : Integer [10-0] {M}\n"},
        // Nested routines belong to their outer routine.
        TDeclarationCase{u"procedure Outer;\n  procedure Inner; begin end;\nbegin\nend;",
                         "stProcedure Outer [1-4] {M}\n"
                         "  stProcedure Inner [2-2] {M}\n", true},
        // A forward declaration is whole at its semicolon.
        TDeclarationCase{u"procedure A; forward;\nprocedure B; begin end;\nprocedure C; begin end;",
                         "stProcedure A [1-1] {M}\n"
                         "stProcedure B [2-2] {M}\n"
                         "stProcedure C [3-3] {M}\n", true},
        // Implementation headings name the method without its class.
        TDeclarationCase{u"procedure TFoo.Run(a: Integer); begin end;",
                         "stProcedure Run [1-1] {M}\n"
                         "  stFormalParam a : Integer [1-0] {M}\n", true},
        // A plain script: top-level names before ":" or "=" are constants,
        // other tokens are passed over, a uses clause too.
        TDeclarationCase{u"uses 'Lib.pas';\nLimit = 10;\nShowMessage('x');\nName: string = 'a';",
                         "stConst Limit = 10 [2-0] {M}\n"
                         "stConst Name : string [4-0] {M}\n"}));

TEST(ScriptParser, ModulesAreReadAsFarAsAsked) {
  const char16_t* unit =
      u"unit U;\ninterface\nuses A;\nvar X: Integer;\nprocedure P(a: Integer);\n"
      u"implementation\nvar Y: Integer;\nprocedure P(a: Integer); begin end;\nend.";
  EXPECT_EQ(TParsed(unit, false).Dump(),
            "stUses A [3-0] {M}\n"
            "stVar X : Integer [4-0] {M}\n");
  // P appears once, with the line of its body, although the unit names it twice.
  EXPECT_EQ(TParsed(unit, true).Dump(),
            "stUses A [3-0] {M}\n"
            "stVar X : Integer [4-0] {M}\n"
            "stVar Y : Integer [7-0] {M}\n"
            "stProcedure P [8-8] {M}\n"
            "  stFormalParam a : Integer [8-0] {M}\n");
  const char16_t* program = u"program X;\nuses 'Lib.pas';\nvar V: Integer;\nbegin\nend.";
  // A program has no interface part, so nothing of it is read unless the implementation is asked
  // for.
  EXPECT_EQ(TParsed(program, false).Dump(), "");
  EXPECT_EQ(TParsed(program, true).Dump(),
            "stUses 'Lib.pas' [2-0] {M}\n"
            "stVar V : Integer [3-0] {M}\n");
  const char16_t* script = u"var S: Integer;\nbegin\nend.";
  // A plain script has no parts to leave out, so the flag changes nothing. The next check rules
  // out that both dumps are equal because they are empty.
  EXPECT_EQ(TParsed(script, false).Dump(), TParsed(script, true).Dump());
  EXPECT_EQ(TParsed(script, false).Dump(), "stVar S : Integer [1-0] {M}\n");
}

TEST(ScriptParser, UsedModulesAreLoadedOnceAndOnlyFromTheText) {
  TQxPasPar parser;
  std::vector<UnicodeString> asked;
  // The parser asks for each used module by the name as written, quotes included, and the handler
  // fills the list with its source.
  parser.OnGetUsesStreamEvent = [&](const UnicodeString& AModule, TStrings* AStream) {
    asked.push_back(AModule);
    if (AModule == u"'A.pas'") {
      // The module names a further one, 'C.pas', to show that modules used by a used module are
      // not fetched.
      for (const char16_t* l : {u"unit A;", u"interface", u"uses 'C.pas';", u"var VA: Integer;", u"implementation", u"end."})
        AStream->Add(l);
    } else {
      AStream->Add(u"var VB: Integer;");  // one line: not read
    }
  };
  auto lines = Lines(u"program Main;\nuses 'A.pas', 'B.pas', 'A.pas';\nbegin\nend.");
  EXPECT_TRUE(parser.Parse(lines.get(), u"Main", true));
  // Three names are listed but 'A.pas' comes twice, so two questions are expected. An assertion is
  // needed here because the elements are read next.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], u"'A.pas'");
  EXPECT_EQ(asked[1], u"'B.pas'");
  TQxParEntity* va = parser.FindEntityByName(nullptr, u"VA", 0);
  ASSERT_NE(va, nullptr);
  // Entities of a used module carry its name, not the name of the program that uses it.
  EXPECT_EQ(va->ModuleName, u"'A.pas'");
  EXPECT_EQ(parser.FindEntityByName(nullptr, u"VB", 0), nullptr);
  EXPECT_TRUE(parser.IsModuleLoaded(u"'A.pas'"));
  // Being asked for is not enough: the one-line text was passed over, so 'B.pas' doesn't count as
  // loaded.
  EXPECT_FALSE(parser.IsModuleLoaded(u"'B.pas'"));
  EXPECT_FALSE(parser.IsModuleLoaded(u"'C.pas'"));
}

// ---------------------------------------------------------------------------
// Errors

TEST(ScriptParser, ErrorsEndTheReadingOnlyWhereTheTextRunsOut) {
  // An empty source is no error and leaves an empty tree.
  EXPECT_EQ(TParsed(u"").Dump(), "");
  {
    TQxPasPar parser;
    // The text ends where the name is due. The entity is made before its name is read, so a
    // nameless procedure stays in the tree after the exception.
    auto lines = Lines(u"procedure");
    EXPECT_THROW(parser.Parse(lines.get(), u"M", true), EZvPasSyntaxError);
    ASSERT_EQ(parser.RootEntity()->ChildCount(), 1);
    EXPECT_EQ(parser.RootEntity()->Child(0)->StatementKind(), stProcedure);
    EXPECT_EQ(parser.RootEntity()->Child(0)->NameEnt(), u"");
  }
  {
    TQxPasPar parser;
    UnicodeString deep;
    for (int i = 0; i < 600; ++i) deep += u"begin ";
    for (int i = 0; i < 600; ++i) deep += u"end ";
    auto lines = Lines(deep);
    try {
      parser.Parse(lines.get(), u"M", true);
      FAIL() << "600 nested blocks were read";
    } catch (const EZvPasSyntaxError& e) {
      EXPECT_EQ(Utf8(e.Message()), "Příliš hluboké vnoření na řádku 1.");
    }
  }
  {
    TQxPasPar parser;
    // The closing line feed makes an empty fourth line, and that is where the text runs out.
    auto lines = Lines(u"procedure P;\nbegin\n  x := 1;\n");
    try {
      parser.Parse(lines.get(), u"M", true);
      FAIL() << "an unclosed body was read";
    } catch (const EZvPasSyntaxError& e) {
      EXPECT_EQ(Utf8(e.Message()), "Neočekávaný konec textu na řádku 4.");
    }
  }
  // Errors inside the text are passed over and reading goes on.
  EXPECT_EQ(TParsed(u"var a: Integer b: Integer;\nconst K = 1;").Dump(),
            "stVar a : Integer [1-0] {M}\n"
            "stVar b : Integer [1-0] {M}\n"
            "stConst K = 1 [2-0] {M}\n");
  TQxPasPar parser;
  try {
    parser.Parse(nullptr, u"M", true);
    FAIL();
  } catch (const Exception& e) {
    // Only the unit's name is looked for, so the rest of the message may change.
    EXPECT_NE(Utf8(e.Message()).find("uISParser"), std::string::npos) << Utf8(e.Message());
  }
  // A completion query needs a list to fill; a null one raises an exception.
  TStringList* none = nullptr;
  EXPECT_THROW(parser.CorrrectCompletion({}, {}, {}, {}, 0, false, none), Exception);
}

// ---------------------------------------------------------------------------
// Clearing

TEST(ScriptParser, ClearingTakesTheChosenModulesOfTheRoot) {
  // Fills one parser with entities of several modules: M, the module it uses, an unrelated O, and
  // two entities made by hand under built-in module names.
  auto fill = [](TQxPasPar& p) {
    auto m = Lines(u"program M; uses 'U.pas'; var InM: Integer; begin end.");
    p.OnGetUsesStreamEvent = [](const UnicodeString&, TStrings* s) {
      // Two lines, because a used module of a single line is not read.
      s->Add(u"var InU: Integer;");
      s->Add(u"var InU2: Integer;");
    };
    p.Parse(m.get(), u"M", true);
    auto o = Lines(u"var InO: Integer;");
    // The second parse adds O beside the first module and doesn't replace it.
    p.Parse(o.get(), u"O", true);
    p.CreateNewEntity(nullptr, stVar, u"Sys")->ModuleName = QxModuleNames[1];
    p.CreateNewEntity(nullptr, stReserved, u"begin")->ModuleName = QxModuleNames[3];
  };
  // Names of the root's direct children in tree order, each followed by a space.
  auto names = [](TQxPasPar& p) {
    std::string s;
    for (int i = 0; i < p.RootEntity()->ChildCount(); ++i) s += Utf8(p.RootEntity()->Child(i)->NameEnt()) + " ";
    return s;
  };
  {
    TQxPasPar p;
    fill(p);
    // Entities of the used module come after those of the program, though the uses clause stands
    // first.
    EXPECT_EQ(names(p), "'U.pas' InM InU InU2 InO Sys begin ");
    // Goes by the module name alone: the uses entry belongs to M and is removed, while the content
    // of 'U.pas' stays loaded.
    p.ClearEntitiesByModuleName(u"M");
    EXPECT_EQ(names(p), "InU InU2 InO Sys begin ");
    EXPECT_FALSE(p.IsModuleLoaded(u"M"));
    EXPECT_TRUE(p.IsModuleLoaded(u"'U.pas'"));
  }
  {
    TQxPasPar p;
    fill(p);
    // Goes further than the call above: what M uses is removed with it, and O remains.
    p.ClearEntitiesByUnitName(u"M");
    EXPECT_EQ(names(p), "InO Sys begin ");
  }
  {
    TQxPasPar p;
    fill(p);
    // Keeps just the two entities with built-in module names; the reserved word then needs its own
    // call.
    p.ClearEntitiesWithoutBasic();
    EXPECT_EQ(names(p), "Sys begin ");
    p.ClearReserved();
    EXPECT_EQ(names(p), "Sys ");
    // An empty name matches every module, the built-in ones too.
    p.ClearEntitiesByModuleName(u"");
    EXPECT_EQ(p.RootEntity()->ChildCount(), 0);
  }
}

// ---------------------------------------------------------------------------
// The model

TEST(ScriptParser, EntitiesOwnTheirChildren) {
  // Fixes the numeric values of the kinds at compile time, so inserting an enumerator between
  // these stops the build.
  static_assert(stRoot == 0 && stUses == 1 && stFormalParam == 4 && stClass == 11 && stProperty == 17 &&
                stReserved == 24 && stDataClass == 27);
  TQxParEntity root(nullptr);
  // An entity without a parent keeps the name ROOT whatever it is given.
  root.SetNameEnt(u"anything");
  EXPECT_EQ(root.NameEnt(), u"ROOT");
  // The parent given to the constructor takes ownership, so these objects are not deleted one by
  // one.
  auto* a = new TQxParEntity(&root);
  auto* b = new TQxParEntity(a);
  auto* c = new TQxParEntity(&root);
  EXPECT_EQ(b->Level(), 2);
  EXPECT_TRUE(a->IsFirstLevel());
  // Moving takes the entity out of the old parent's children and puts it among the new one's, so
  // that one parent owns it at a time.
  b->SetParent(c);
  EXPECT_EQ(a->ChildCount(), 0);
  EXPECT_EQ(c->Child(0), b);
  // A deleted child also leaves its parent's list, which keeps the root from holding a dangling
  // pointer.
  delete c;  // and b with it
  EXPECT_EQ(root.ChildCount(), 1);
  EXPECT_EQ(root.Child(0), a);

  TQxPasPar p;
  TQxParEntity* x = p.CreateNewEntity(nullptr, stVar, u"X");
  // Creating is really find or create: an existing child of that name is returned, and the kind
  // asked for is not applied as a condition.
  EXPECT_EQ(p.CreateNewEntity(nullptr, stClass, u"X"), x);  // whatever its kind
  EXPECT_NE(p.CreateNewEntity(nullptr, stVar, u"x"), x);    // names compare exactly
  // The same name is found as the children are renamed, moved and freed:
  // always the first child of that name.
  TQxParEntity* y = p.CreateNewEntity(nullptr, stVar, u"Y");
  // Made nameless first, so that the second "Y" comes about by renaming; creating it by name would
  // have returned the first.
  TQxParEntity* later = p.CreateNewEntity(nullptr, stVar, u"");
  later->SetNameEnt(u"Y");  // a second "Y", named after it was made
  EXPECT_EQ(p.CreateNewEntity(nullptr, stVar, u"Y"), y);
  // Renaming must update the lookup for both names: "Y" now leads to the later child and "Z" to
  // the renamed one.
  y->SetNameEnt(u"Z");
  EXPECT_EQ(p.CreateNewEntity(nullptr, stVar, u"Y"), later);
  EXPECT_EQ(p.CreateNewEntity(nullptr, stVar, u"Z"), y);
  y->SetParent(later);
  // Only direct children of the parent count. With y moved one level down, a new "Z" is made under
  // the root.
  EXPECT_NE(p.CreateNewEntity(nullptr, stVar, u"Z"), y);
  delete later;  // and y with it
  // Both old holders of the name are freed, so a new entity is due. It isn't compared with the old
  // pointers, because the allocator may hand out the same address again.
  TQxParEntity* again = p.CreateNewEntity(nullptr, stVar, u"Y");
  EXPECT_EQ(again->NameEnt(), u"Y");
  EXPECT_EQ(p.CreateNewEntity(nullptr, stVar, u"Y"), again);
}

}  // namespace

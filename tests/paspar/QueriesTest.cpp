// The queries of the completion list and the parameter hints over a tree
// built by parsing one script, and the head texts of script-engine
// functions.
#include <gtest/gtest.h>

#include <memory>

#include "StringList.h"
#include "uISParser.h"

namespace {

const char16_t* kScript =
    u"var Abc: Integer;\n"                                                            // 1
    u"var xAb: Integer;\n"                                                            // 2
    u"type TBase = class(TObject) procedure BaseRun; property Owner: TMyClass read F; end;\n"  // 3
    u"type TMyClass = class(TBase) procedure Run(a: Integer); property Name: string read F; end;\n"  // 4
    u"var Obj: TMyClass;\n"                                                           // 5
    u"procedure P(a, b: Integer; const s: string);\n"                                 // 6
    u"var loc: Integer;\n"                                                            // 7
    u"begin\n"                                                                        // 8
    u"end;\n"                                                                         // 9
    u"var Form1: TForm1;\n"                                                           // 10
    u"var Edit1: TEdit;\n";                                                           // 11

class Queries : public ::testing::Test {
 protected:
  // Splits at line feeds without adding a rest, so each script line must end with one or the last
  // would be lost. The module name "M" has to match the one the queries pass.
  void SetUp() override {
    TStringList lines;
    UnicodeString text = kScript;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == u'\n') {
        lines.Add(text.substr(start, i - start));
        start = i + 1;
      }
    Parser.Parse(&lines, u"M", true);
  }
  // The keys of a completion query, joined by "|".
  std::string Complete(const UnicodeString& AFilter, const UnicodeString& AIdentifier, int32_t ALine,
                       bool AFindAtBegin = false, bool* AFound = nullptr) {
    TStringList list;
    bool found = Parser.CorrrectCompletion(AFilter, AIdentifier, {}, u"M", ALine, AFindAtBegin, &list);
    if (AFound) *AFound = found;
    std::string s;
    for (int i = 0; i < list.Count(); ++i) {
      if (i) s += "|";
      s += U8(list.Get(i));
      // Every key must come with an object attached, whichever query made the list.
      EXPECT_NE(list.GetObject(i), nullptr);
    }
    return s;
  }
  TQxParEntity* Find(const UnicodeString& AName, int32_t ALine = 0) {
    return Parser.FindEntityByName(nullptr, AName, ALine);
  }
  TQxPasPar Parser;
};

TEST_F(Queries, AnEmptyFilterListsTheRootAndTheLocalsAroundTheLine) {
  EXPECT_EQ(Complete({}, {}, 8), "Abc|xAb|TBase|TMyClass|Obj|P| a| b| s| loc|Form1|Edit1");
  // Outside the routine its locals are not offered.
  EXPECT_EQ(Complete({}, {}, 10), "Abc|xAb|TBase|TMyClass|Obj|P|Form1|Edit1");
  // Case is ignored. With the flag set the name must begin with the filter; without it "ab" is
  // also found inside xAb.
  EXPECT_EQ(Complete(u"ab", {}, 1, true), "Abc");
  EXPECT_EQ(Complete(u"ab", {}, 1, false), "Abc|xAb");
  bool found = false;
  // The answer is true when the filter is a whole name, as "abc" is for Abc. The mere beginning
  // "ab" still fills the list but answers false.
  Complete(u"abc", {}, 1, true, &found);
  EXPECT_TRUE(found);
  Complete(u"ab", {}, 1, true, &found);
  EXPECT_FALSE(found);
  // The parser remembers its last query, so these two depend on the call just above, which listed
  // Abc alone.
  EXPECT_FALSE(Parser.LastParamRec().LastResult);
  EXPECT_EQ(Parser.LastResultList()->Count(), 1);
}

TEST_F(Queries, MembersFollowTheTypeChain) {
  UnicodeString chain, type;
  Parser.GetTypeChain(u"Obj", 8, u"M", chain, type);
  // Each link is a two-digit distance and a type name, nearest first. TObject ends the chain
  // although the script never declares it.
  EXPECT_EQ(U8(chain), "00TMyClass;01TBase;02TObject");
  EXPECT_EQ(U8(type), "TMyClass");
  // The class's own members first, then its ancestor's.
  EXPECT_EQ(Complete({}, u"Obj", 8), "00Run|00Name|01BaseRun|01Owner");
  // A.B: B as a member of A's class or of an ancestor.
  Parser.GetTypeChain(u"Obj.Owner", 8, u"M", chain, type);
  // Owner is declared in TBase, found through the ancestor, and its type TMyClass starts the chain
  // anew.
  EXPECT_EQ(U8(chain), "00TMyClass;01TBase;02TObject");
  // The filter is compared with the member name, not with the "00" before it. BaseRun and Owner
  // contain an r but don't begin with one.
  EXPECT_EQ(Complete(u"r", u"Obj.Owner", 8, true), "00Run");
  // The strings still hold the previous chain, so this also shows that a failed query empties it.
  Parser.GetTypeChain(u"Obj.Missing", 8, u"M", chain, type);
  EXPECT_EQ(chain, u"");
  EXPECT_EQ(Complete({}, u"Nobody", 8), "");
}

TEST_F(Queries, NamesAreFoundWhereTheLineIs) {
  // Two null answers would be equal as well, hence the check that follows.
  EXPECT_EQ(Find(u"ABC"), Find(u"Abc"));
  ASSERT_NE(Find(u"Abc"), nullptr);
  EXPECT_EQ(Find(u"loc", 0), nullptr);  // line 0: direct children only
  ASSERT_NE(Find(u"loc", 8), nullptr);
  EXPECT_EQ(Find(u"loc", 8)->StatementKind(), stLocalVar);
  EXPECT_EQ(Find(u"loc", 12), nullptr);
  EXPECT_EQ(Find(u""), nullptr);
  // An ancestor that is only named in a heading is enough; the relation doesn't hold the other way
  // round.
  EXPECT_TRUE(Parser.IsTypeOrAncestor(u"TMyClass", u"TObject"));
  EXPECT_FALSE(Parser.IsTypeOrAncestor(u"TBase", u"TMyClass"));
}

TEST_F(Queries, ParameterHintsAreAnsweredFromTheLastQuery) {
  // Each parameter gets its own type, also where the source shares one, and the word const is
  // dropped.
  EXPECT_EQ(U8(Parser.GetParameters(u"p", 8)), "(a: Integer; b: Integer; s: string)");
  EXPECT_EQ(U8(Parser.GetParameters(u"Obj.Run", 8)), "(a: Integer)");
  EXPECT_EQ(U8(Parser.GetParameters(u"Obj.Run", 8)), "(a: Integer)");
  // Empties the whole tree, so an answer from here on can come only from what was kept.
  Parser.ClearEntitiesByModuleName(u"");
  // The same name and line: the answer kept, though the tree is gone.
  EXPECT_EQ(U8(Parser.GetParameters(u"obj.run", 8)), "(a: Integer)");
  // Another line makes it a new query, which finds nothing in the empty tree.
  EXPECT_EQ(U8(Parser.GetParameters(u"obj.run", 9)), "");
  EXPECT_EQ(U8(Parser.GetParameters({}, 9)), "");
}

TEST_F(Queries, QualifiersAreReplacedByTheirTypes) {
  // The qualifiers give way to the declared types of Form1 and Edit1, while the last part stays as
  // it is.
  EXPECT_EQ(U8(Parser.CorrectTextForNameFull(u"FORM1.EDIT1.TEXT")), "TForm1.TEdit.TEXT");
  // Lower-case form1 is left alone, although name searches elsewhere ignore case.
  EXPECT_EQ(U8(Parser.CorrectTextForNameFull(u"form1.EDIT1.TEXT")), "form1.TEdit.TEXT");
  // An unknown name is kept, and the empty part between the two dots disappears.
  EXPECT_EQ(U8(Parser.CorrectTextForNameFull(u"UNKNOWN..X")), "UNKNOWN.X");
}

TEST_F(Queries, DisplayTexts) {
  TQxParEntity* p = Find(u"P");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(U8(p->Arguments()), "(a: Integer; b: Integer; s: string)");
  // A variable has no parameter list, so its type after a colon is shown instead.
  EXPECT_EQ(U8(Find(u"Abc")->Arguments()), ": Integer");
  // Searched among the children of the class, since Run is not a direct child of the root.
  TQxParEntity* run = Parser.FindEntityByName(Find(u"TMyClass"), u"Run", 0);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(U8(run->FullPath()), "TMyClass.Run");
  EXPECT_EQ(U8(run->NameWithParent()), "TMyClass.Run");
  EXPECT_EQ(U8(run->ParentClass()), "TMyClass");
  EXPECT_EQ(U8(p->NameWithParent()), "P");
  EXPECT_EQ(U8(p->ParentClass()), "");
  // Falls back to the name as long as no result text is set.
  EXPECT_EQ(U8(run->GetResultText()), "Run");
  run->ResultText = u"Run()";
  EXPECT_EQ(U8(run->GetResultText()), "Run()");
}

TEST(ScriptQueries, AClassThatIsItsOwnAncestorEnds) {
  TQxPasPar parser;
  TStringList lines;
  // One class names itself as its ancestor, and the next two name each other. Following them
  // without a stop would never end.
  lines.Add(u"type TLoop = class(TLoop) procedure X; end;");
  lines.Add(u"type TA = class(TB) end; type TB = class(TA) end;");
  lines.Add(u"var L: TLoop;");
  parser.Parse(&lines, u"M", true);
  // TNone exists nowhere, so the search has to run through the whole cycle before it can answer
  // false.
  EXPECT_FALSE(parser.IsTypeOrAncestor(u"TA", u"TNone"));
  EXPECT_FALSE(parser.IsTypeOrAncestor(u"TLoop", u"TNone"));
  TStringList list;
  parser.CorrrectCompletion({}, u"L", {}, u"M", 3, false, &list);
  // Only the first key is fixed; how often the cycle repeats it is left open.
  ASSERT_GE(list.Count(), 1);
  EXPECT_EQ(U8(list.Get(0)), "00X");
}

// A head text and what it should yield. Param and Type are compared only where Made is true.
struct THeadCase {
  const char16_t* Head;
  bool Made;
  const char* Param;
  const char* Type;
};

TEST(ScriptQueries, HeadTextsMakeFunctions) {
  const THeadCase cases[] = {
      {u"Round(Value, Digits): Numeric", true, "(Value, Digits)", "Numeric"},
      {u"  Now: Integer", true, "", "TRUE"},
      {u"Pos(Sub, S): variable", true, "(Sub, S)", "Variable"},
      {u"Upper(S): STRING", true, "(S)", "String"},
      {u"IsEmpty(S): boolean", true, "(S)", "Boolean"},
      {u"Beep", true, "", ""},
      // A name that begins like a type word is a name.
      {u"StringOfChar(C, N): String", true, "(C, N)", "String"},
      {u"FUNCTION X", false, "", ""},
      {u"procedure Y", false, "", ""},
      {u"(A): Numeric", false, "", ""},
      {u"", false, "", ""},
  };
  for (const THeadCase& c : cases) {
    // A new parser for each head, so that no entity of an earlier case is reused or counted.
    TQxPasPar parser;
    TQxParEntity* e = parser.CreateNewEntityByHeadFunc(u"-sys-", nullptr, c.Head);
    SCOPED_TRACE(U8(c.Head));
    // Must be an assertion: the lines below rely on e being non-null exactly when Made is true.
    ASSERT_EQ(e != nullptr, c.Made);
    if (!e) {
      // A refused head leaves nothing behind in the tree.
      EXPECT_EQ(parser.RootEntity()->ChildCount(), 0);
      continue;
    }
    EXPECT_EQ(e->Parent(), parser.RootEntity());
    EXPECT_EQ(e->StatementKind(), stFunction);
    EXPECT_EQ(U8(e->Param), c.Param);
    EXPECT_EQ(U8(e->TypeEnt), c.Type);
    EXPECT_EQ(U8(e->ModuleName), "-sys-");
  }
  TQxPasPar parser;
  TQxParEntity* round = parser.CreateNewEntityByHeadFunc(u"-sys-", nullptr, u"Round(Value, Digits): Numeric");
  EXPECT_EQ(parser.CreateNewEntityByHeadFunc(u"-sys-", nullptr, u"Round(X): Numeric"), round);  // reused
  // The reused entity has taken over the parameters of the second head; the hint shows them
  // without brackets.
  EXPECT_EQ(U8(parser.GetParameters(u"Round", 1)), "X");
}

TEST(ScriptQueries, SyntaxTextsOfEngineMethods) {
  TQxParEntity root(nullptr);
  // Declared after its parent on purpose of order: it is destroyed first and leaves the root's
  // children, which the root would otherwise delete.
  TQxParEntity e(&root);
  e.SetStatementKind(stFunction);
  // The whole heading is kept in Param, and the methods below cut it into keyword, name,
  // parameters and result.
  e.Param = u"function Copy(S: string; I, C: Integer): string";
  EXPECT_EQ(U8(e.ParamTypeMethod()), "function");
  EXPECT_EQ(U8(e.ParamNameMethod()), "Copy");
  EXPECT_EQ(U8(e.ParamFormalParMethod()), "S: string; I, C: Integer");
  EXPECT_EQ(U8(e.ParamResultMethod()), "string");
  EXPECT_EQ(U8(e.Arguments()), "(S: string; I, C: Integer): string");
  e.Param = u"procedure Beep(Tone: Integer)";
  // The colon inside the brackets belongs to the parameter, so Integer is not taken for a result.
  EXPECT_EQ(U8(e.ParamResultMethod()), "");
  EXPECT_EQ(U8(e.ParamNameMethod()), "Beep");
  // Without brackets the colon after the name introduces the result, and the parameter text is
  // empty.
  e.Param = u"function Now: TDateTime";
  EXPECT_EQ(U8(e.ParamResultMethod()), "TDateTime");
  EXPECT_EQ(U8(e.ParamFormalParMethod()), "");
}

}  // namespace

/*
 * Walks Object Pascal text by recursive descent, keeping to declarations and passing over
 * expressions and statements. Run picks a reader by the first word; the readers call one method
 * per construct, and names go through small steps of their own such as TypeName or ParameterName.
 * All share one lexer, and each move goes through NextToken, which also calls AfterNextToken. A
 * mismatch is reported and leaves the token where it is, so loops compare RunPos before and after
 * a round to be sure they move. Only the end of the text and too deep nesting raise.
 */
#include "uPasParserBase.h"

#include <array>

#include "iZRLEncodings.h"
#include "uHelperTZRLMemoryStream.h"
#include "uZRLMemoryStream.h"

namespace {

// Words that may follow a routine heading's semicolon.
constexpr std::array<std::u16string_view, 27> kDirectives = {
    u"ABSTRACT", u"ASSEMBLER", u"CDECL",   u"DEPRECATED",   u"DISPID",   u"DYNAMIC",  u"EXPERIMENTAL",
    u"EXPORT",   u"EXTERNAL",  u"FAR",     u"FINAL",        u"FORWARD",  u"INLINE",   u"MESSAGE",
    u"NEAR",     u"OVERLOAD",  u"OVERRIDE", u"PASCAL",      u"PLATFORM", u"REGISTER", u"REINTRODUCE",
    u"SAFECALL", u"STATIC",    u"STDCALL", u"UNSAFE",       u"VARARGS",  u"VIRTUAL"};

bool IsDirective(const TZvPasLexer& L) {
  // LIBRARY is the one directive that is also a reserved word, so the lexer hands it over as a
  // keyword and the name table would miss it. At the end of the text the answer is false, which
  // stops the loops that pass over directives.
  if (L.Kind() != ptIdentifier) return L.IsKey(u"LIBRARY");
  for (auto d : kDirectives)
    if (L.Upper() == d) return true;
  return false;
}

bool IsVisibility(const TZvPasLexer& L) {
  return L.IsName(u"PRIVATE") || L.IsName(u"PROTECTED") || L.IsName(u"PUBLIC") || L.IsName(u"PUBLISHED") ||
         L.IsName(u"AUTOMATED") || L.IsName(u"STRICT");
}

}  // namespace

// Counts one level of nesting while it lives; past the limit it raises
// instead of letting the text exhaust the stack.
class TZvPasParserBase::TDepth {
 public:
  explicit TDepth(TZvPasParserBase& AParser) : FParser(AParser) {
    if (++FParser.FDepth > MaxNesting) {
      // A constructor that throws gets no destructor call, so the count is taken back here;
      // otherwise it would stay one too high.
      --FParser.FDepth;
      throw EZvPasSyntaxError(Format(SZvPasTooDeep, {FParser.FLexer->LineNumber() + 1}));
    }
  }
  ~TDepth() { --FParser.FDepth; }
  TDepth(const TDepth&) = delete;
  TDepth& operator=(const TDepth&) = delete;

 private:
  TZvPasParserBase& FParser;
};

void TZvPasParserBase::Run(StringView AText) {
  FLexer = std::make_unique<TZvPasLexer>(AText);
  FDepth = 0;
  // The lexer reads the caller's text: it goes with the reading.
  struct TDrop {
    // Held by reference, so the lexer is freed on a normal return and also when a syntax error
    // flies out of the reading.
    std::unique_ptr<TZvPasLexer>& Lexer;
    ~TDrop() { Lexer.reset(); }
  } drop{FLexer};
  // The lexer's constructor has already read the first token, so only the follow-up call is made
  // here; NextToken would lose that token.
  AfterNextToken();
  const TZvPasLexer& L = *FLexer;
  if (L.IsKey(u"UNIT"))
    ReadUnit();
  else if (L.IsKey(u"PROGRAM") || L.IsKey(u"LIBRARY"))
    ReadProgram();
  else if (L.IsName(u"PACKAGE") && FLexer->PeekKind() == ptIdentifier)
    ReadPackage();
  else
    ReadScript();
}

void TZvPasParserBase::RunFile(const UnicodeString& AFileName) {
  // The stream must live until Run returns, since the lexer reads straight from its memory. Run
  // takes a length in characters, hence the division of the byte size.
  TZRLMemoryStream ms;
  LoadFromFileConverted(ms, AFileName, ZvAnsiCodePage);
  Run(StringView(reinterpret_cast<const Char*>(ms.Memory()), static_cast<size_t>(ms.GetSize()) / sizeof(Char)));
}

void TZvPasParserBase::NextToken() {
  FLexer->Next();
  AfterNextToken();
}

// Returns to the caller in the middle of the text, so reading goes on after a report. At the end
// there is nothing left to read and it raises, whatever message was given; that is why callers
// standing at the end pass an empty one. Lines are counted from 0 in the lexer and from 1 in
// messages.
void TZvPasParserBase::SyntaxError(const UnicodeString& AMessage) {
  if (FLexer->Kind() == ptEnd) throw EZvPasSyntaxError(Format(SZvPasUnexpectedEnd, {FLexer->LineNumber() + 1}));
  if (OnMessage) OnMessage(AMessage, FLexer->LineNumber() + 1);
}

// Moves on only when the token fits. With a missing semicolon the next declaration's first token
// therefore stays current and is still read. Without a word only the kind counts, as for a name or
// a string.
void TZvPasParserBase::Expected(TZvPasTokenKind AKind, StringView AWord) {
  const TZvPasLexer& L = *FLexer;
  bool ok;
  if (AKind == ptKeyword)
    ok = L.IsKey(AWord);
  else if (AKind == ptSymbol)
    ok = L.IsSymbol(AWord);
  else
    ok = L.Kind() == AKind;
  if (ok) {
    NextToken();
    return;
  }
  UnicodeString want = AWord.empty() ? (AKind == ptIdentifier ? u"identifikátor" : u"hodnota") : UnicodeString(AWord);
  SyntaxError(Format(SZvPasExpected, {want, L.Text()}));
}

bool TZvPasParserBase::AtRoutineKeyword() const {
  const TZvPasLexer& L = *FLexer;
  return L.IsKey(u"PROCEDURE") || L.IsKey(u"FUNCTION") || L.IsKey(u"CONSTRUCTOR") || L.IsKey(u"DESTRUCTOR");
}

// ---------------------------------------------------------------------------
// Modules

void TZvPasParserBase::ReadUnit() {
  TZvPasLexer& L = *FLexer;
  Expected(ptKeyword, u"UNIT");
  Expected(ptIdentifier);
  while (L.IsSymbol(u".")) {
    NextToken();
    Expected(ptIdentifier);
  }
  while (IsDirective(L)) NextToken();
  Expected(ptSymbol, u";");
  Expected(ptKeyword, u"INTERFACE");
  if (L.IsKey(u"USES")) UsesClause();
  InterfaceDeclarations();
  // With FInterfaceOnly set the walk ends in front of the implementation, so nothing behind that
  // word is looked at.
  if (FInterfaceOnly) return;
  if (L.IsKey(u"IMPLEMENTATION")) ImplementationSection();
  // A unit whose implementation was not read ends here: what follows
  // belongs to the part left out.
  if (!(L.IsKey(u"INITIALIZATION") || L.IsKey(u"FINALIZATION") || L.IsKey(u"BEGIN") || L.IsKey(u"END"))) return;
  if (L.IsKey(u"BEGIN")) {
    CompoundStatement();
  } else {
    if (L.IsKey(u"INITIALIZATION") || L.IsKey(u"FINALIZATION")) {
      // Both parts end at the unit's end; a finalization inside is a word
      // among the statements.
      NextToken();
      // BlockBody does not count its own level, so the guard is held here, as for any other block.
      // It also takes the closing end, which leaves only the full stop.
      TDepth depth(*this);
      BlockBody();
    } else {
      Expected(ptKeyword, u"END");
    }
  }
  Expected(ptSymbol, u".");
}

void TZvPasParserBase::ImplementationSection() {
  TZvPasLexer& L = *FLexer;
  Expected(ptKeyword, u"IMPLEMENTATION");
  if (L.IsKey(u"USES")) UsesClause();
  // A stray token between declarations is passed over, so that the
  // declarations after it are still read.
  for (;;) {
    DeclarationSection();
    // These words belong to the unit's closing part and are left for ReadUnit to read.
    if (L.Kind() == ptEnd || L.IsKey(u"INITIALIZATION") || L.IsKey(u"FINALIZATION") || L.IsKey(u"BEGIN") ||
        L.IsKey(u"END"))
      return;
    NextToken();
  }
}

void TZvPasParserBase::ReadProgram() {
  TZvPasLexer& L = *FLexer;
  NextToken();
  Expected(ptIdentifier);
  while (L.IsSymbol(u".")) {
    NextToken();
    Expected(ptIdentifier);
  }
  // The file list of an old heading, as in program Foo(Input, Output);
  if (L.IsSymbol(u"(")) SkipBalanced();
  Expected(ptSymbol, u";");
  // A program has no interface section, so an interface-only run has nothing to read after the
  // heading.
  if (FInterfaceOnly) return;
  if (L.IsKey(u"USES")) UsesClause();
  DeclarationSection();
  if (L.IsKey(u"BEGIN"))
    CompoundStatement();
  else
    Expected(ptKeyword, u"BEGIN");
  Expected(ptSymbol, u".");
}

void TZvPasParserBase::ReadPackage() {
  // A package names units only; nothing of it is declared.
  while (FLexer->Kind() != ptEnd) NextToken();
}

void TZvPasParserBase::ReadScript() {
  TZvPasLexer& L = *FLexer;
  // A script may mix sections, routines, blocks and bare declarations in any order. "Max = 5;" is
  // read as a constant even without const, while "Max := 5;" is not, as ":=" is one symbol and
  // differs from both ":" and "=".
  while (L.Kind() != ptEnd) {
    // No token but the end is empty, so RunPos grows with each move. An equal value after a round
    // means that nothing was taken.
    int32_t before = L.RunPos();
    if (L.IsKey(u"CONST") || L.IsKey(u"RESOURCESTRING"))
      ConstSection();
    else if (L.IsKey(u"TYPE"))
      TypeSection();
    else if (L.IsKey(u"VAR") || L.IsKey(u"THREADVAR"))
      VarSection();
    else if (L.IsKey(u"LABEL"))
      SkipToSemicolon();
    else if (L.IsKey(u"PROCEDURE") || L.IsKey(u"CONSTRUCTOR") || L.IsKey(u"DESTRUCTOR"))
      ProcedureMethodDeclaration();
    else if (L.IsKey(u"FUNCTION"))
      FunctionMethodDeclaration();
    else if (L.IsKey(u"BEGIN"))
      CompoundStatement();
    else if (L.Kind() == ptIdentifier && (L.PeekText() == u":" || L.PeekText() == u"="))
      ConstantDeclaration();
    // Anything else (a uses clause too) is passed over token by token.
    if (L.RunPos() == before && L.Kind() != ptEnd) NextToken();
  }
}

void TZvPasParserBase::UsesClause() {
  TZvPasLexer& L = *FLexer;
  Expected(ptKeyword, u"USES");
  for (;;) {
    // In "uses A B;" the round for A moves and stops at B, so the list goes on despite the missing
    // comma. In "uses ;" nothing moves, and the loop ends after one message.
    int32_t before = L.RunPos();
    UsedUnitName();
    if (L.IsKey(u"IN")) {
      NextToken();
      Expected(ptString);
    }
    if (L.IsSymbol(u",")) {
      NextToken();
      continue;
    }
    if (L.RunPos() == before) break;
    if (L.Kind() == ptIdentifier || L.Kind() == ptString) continue;  // a missing comma
    break;
  }
  Expected(ptSymbol, u";");
}

void TZvPasParserBase::UsedUnitName() {
  TZvPasLexer& L = *FLexer;
  if (L.Kind() == ptString) {
    NextToken();
    return;
  }
  Expected(ptIdentifier);
  while (L.IsSymbol(u".")) {
    NextToken();
    Expected(ptIdentifier);
  }
}

// ---------------------------------------------------------------------------
// Declarations

void TZvPasParserBase::DeclarationSection() {
  TZvPasLexer& L = *FLexer;
  // Returns at the first token that opens no declaration and leaves it current, so the caller
  // decides what it means. Routines read here come back to this method for their own local
  // declarations, and the depth guard in the routine readers bounds that recursion.
  for (;;) {
    if (L.IsKey(u"CONST") || L.IsKey(u"RESOURCESTRING"))
      ConstSection();
    else if (L.IsKey(u"TYPE"))
      TypeSection();
    else if (L.IsKey(u"VAR") || L.IsKey(u"THREADVAR"))
      VarSection();
    else if (L.IsKey(u"LABEL") || L.IsKey(u"EXPORTS"))
      SkipToSemicolon();
    else if (L.IsKey(u"PROCEDURE") || L.IsKey(u"CONSTRUCTOR") || L.IsKey(u"DESTRUCTOR"))
      ProcedureMethodDeclaration();
    else if (L.IsKey(u"FUNCTION"))
      FunctionMethodDeclaration();
    else if (L.IsKey(u"CLASS") && (L.PeekText().size() > 0) &&
             (UpperCase(L.PeekText()) == u"PROCEDURE" || UpperCase(L.PeekText()) == u"FUNCTION"))
      NextToken();  // the routine follows
    else
      return;
  }
}

void TZvPasParserBase::InterfaceDeclarations() {
  TZvPasLexer& L = *FLexer;
  for (;;) {
    // These tokens are left for the caller. Routines in between are passed as headings, since an
    // interface holds no bodies.
    if (L.Kind() == ptEnd || L.IsKey(u"IMPLEMENTATION") || L.IsKey(u"END")) return;
    int32_t before = L.RunPos();
    if (L.IsKey(u"CONST") || L.IsKey(u"RESOURCESTRING"))
      ConstSection();
    else if (L.IsKey(u"TYPE"))
      TypeSection();
    else if (L.IsKey(u"VAR") || L.IsKey(u"THREADVAR"))
      VarSection();
    else if (AtRoutineKeyword())
      SkipHeading();
    else if (L.IsKey(u"USES"))
      UsesClause();
    if (L.RunPos() == before && L.Kind() != ptEnd) NextToken();
  }
}

// The section's keyword is passed first, then the given step runs once per declaration: "const A =
// 1; B = 2; var" gives two rounds and stops at var, which is no identifier. The member pointer
// lets constants, variables and types share the loop.
void TZvPasParserBase::Section(void (TZvPasParserBase::*ADeclaration)()) {
  TZvPasLexer& L = *FLexer;
  NextToken();
  while (L.Kind() == ptIdentifier) {
    // A step that took nothing would meet the same name again, so the section ends instead of
    // looping for good.
    int32_t before = L.RunPos();
    (this->*ADeclaration)();
    if (L.RunPos() == before) break;
  }
}

void TZvPasParserBase::ConstSection() { Section(&TZvPasParserBase::ConstantDeclaration); }

void TZvPasParserBase::ConstantDeclaration() {
  TZvPasLexer& L = *FLexer;
  ConstantName();
  if (L.IsSymbol(u":")) {
    NextToken();
    TypeKind();
    Expected(ptSymbol, u"=");
    // A structured value such as (X: 1; Y: 2) is skipped as one bracketed item, so the semicolon
    // inside does not end the declaration.
    SkipExpression();
  } else {
    Expected(ptSymbol, u"=");
    ConstantValue();
  }
  while (IsDirective(L)) NextToken();
  Expected(ptSymbol, u";");
}

void TZvPasParserBase::ConstantName() { Expected(ptIdentifier); }

void TZvPasParserBase::ConstantValue() { SkipExpression(); }

void TZvPasParserBase::VarSection() { Section(&TZvPasParserBase::VarDeclaration); }

void TZvPasParserBase::VarDeclaration() {
  TZvPasLexer& L = *FLexer;
  IdentifierList(&TZvPasParserBase::VarName);
  Expected(ptSymbol, u":");
  TypeKind();
  // ABSOLUTE is no reserved word, so it is tested as a name. What follows either form is passed
  // over up to the semicolon.
  if (L.IsSymbol(u"=") || L.IsName(u"ABSOLUTE")) {
    NextToken();
    SkipExpression();
  }
  while (IsDirective(L)) NextToken();
  Expected(ptSymbol, u";");
}

void TZvPasParserBase::VarName() { Expected(ptIdentifier); }

void TZvPasParserBase::IdentifierList(void (TZvPasParserBase::*ANameStep)()) {
  TZvPasLexer& L = *FLexer;
  (this->*ANameStep)();
  while (L.IsSymbol(u",")) {
    NextToken();
    // Taken after the comma, so it measures the name step alone. In "A, : Integer" the step
    // reports the missing name, moves nothing, and the list ends at the colon.
    int32_t before = L.RunPos();
    (this->*ANameStep)();
    if (L.RunPos() == before) break;
  }
}

void TZvPasParserBase::TypeSection() { Section(&TZvPasParserBase::TypeDeclaration); }

void TZvPasParserBase::TypeDeclaration() {
  TZvPasLexer& L = *FLexer;
  TypeName();
  if (L.IsSymbol(u"<")) SkipBalanced();  // generic parameters
  Expected(ptSymbol, u"=");
  // The second type in "TFoo = type Integer" only makes the type distinct; the type itself follows
  // it.
  if (L.IsKey(u"TYPE")) NextToken();
  // PACKED is dropped here so that the next test can see CLASS. Left in place, it would send the
  // class to TypeBody, which takes CLASS to mean "class of".
  if (L.IsKey(u"PACKED") && UpperCase(L.PeekText()) == u"CLASS") NextToken();
  // The peek parts a class with members from a class reference. "class of TFoo" goes the TypeKind
  // way.
  if (L.IsKey(u"CLASS") && UpperCase(L.PeekText()) != u"OF")
    ClassType();
  else
    TypeKind();
  while (IsDirective(L)) NextToken();
  Expected(ptSymbol, u";");
}

void TZvPasParserBase::TypeName() { Expected(ptIdentifier); }

void TZvPasParserBase::TypeKind() { TypeBody(); }

void TZvPasParserBase::TypeBody() {
  // Types nest through this method, as in array of array of Byte or a record within a record, so
  // each level is counted. Element types call TypeBody directly, and so pass TypeKind by; field
  // types go through TypeKind.
  TDepth depth(*this);
  TZvPasLexer& L = *FLexer;
  if (L.IsKey(u"PACKED")) NextToken();
  if (L.IsSymbol(u"(")) {
    SkipBalanced();  // an enumeration: its members are no declarations
  } else if (L.IsSymbol(u"^")) {
    NextToken();
    TypeReference();
  } else if (L.IsKey(u"ARRAY")) {
    NextToken();
    // The bounds are optional: array[1..10] has them, a dynamic array does not.
    if (L.IsSymbol(u"[")) SkipBalanced();
    Expected(ptKeyword, u"OF");
    if (L.IsKey(u"CONST"))
      NextToken();
    else
      TypeBody();
  } else if (L.IsKey(u"SET")) {
    NextToken();
    Expected(ptKeyword, u"OF");
    TypeBody();
  } else if (L.IsKey(u"FILE")) {
    // "file of TRec" needs both words dropped before its element type, while a plain file is a
    // type name by itself. The peek tells them apart before anything is consumed.
    if (UpperCase(L.PeekText()) == u"OF") {
      NextToken();
      NextToken();
      TypeBody();
    } else {
      TypeReference();
    }
  } else if (L.IsKey(u"STRING")) {
    TypeReference();
    // A length as in string[20] belongs to the type and must be passed before the semicolon is
    // expected.
    if (L.IsSymbol(u"[")) SkipBalanced();
  } else if (L.IsKey(u"RECORD") || L.IsKey(u"OBJECT")) {
    NextToken();
    RecordBody();
  } else if (L.IsKey(u"CLASS")) {
    NextToken();  // class of
    Expected(ptKeyword, u"OF");
    TypeReference();
  } else if (L.IsKey(u"INTERFACE") || L.IsKey(u"DISPINTERFACE")) {
    NextToken();
    InterfaceTypeBody();
  } else if (L.IsKey(u"PROCEDURE") || L.IsKey(u"FUNCTION")) {
    // A procedural type: its parameters declare nothing.
    bool isFunction = L.IsKey(u"FUNCTION");
    NextToken();
    if (L.IsSymbol(u"(")) SkipBalanced();
    if (isFunction && L.IsSymbol(u":")) {
      NextToken();
      // Stopping at OF leaves the "of object" ending for the test below; otherwise the result
      // type's skipping would swallow it.
      SkipExpression(u"OF");
    }
    if (L.IsKey(u"OF")) {
      NextToken();
      Expected(ptKeyword, u"OBJECT");
    }
  } else if (L.Kind() == ptIdentifier) {
    TypeReference();
    // The name read was the low bound of a subrange such as Low..High, so the high bound is passed
    // over too.
    if (L.IsSymbol(u"..")) {
      NextToken();
      SkipExpression();
    }
  } else if (L.Kind() == ptEnd) {
    SyntaxError({});
  } else {
    // A subrange of constants (1..10, 'a'..'z', -5..5).
    SkipExpression();
  }
}

void TZvPasParserBase::TypeReference() {
  TZvPasLexer& L = *FLexer;
  // STRING and FILE are reserved words, yet they stand where a type name does, so a test for an
  // identifier would refuse them.
  if (L.IsKey(u"STRING") || L.IsKey(u"FILE"))
    NextToken();
  else
    Expected(ptIdentifier);
  // The dot is taken only when a name follows. System.Integer is read whole, while a dot followed
  // by something else stays for the caller.
  while (L.IsSymbol(u".") && L.PeekKind() == ptIdentifier) {
    NextToken();
    NextToken();
  }
  if (L.IsSymbol(u"<")) SkipBalanced();
}

void TZvPasParserBase::RecordBody() { Members(false); }

void TZvPasParserBase::Members(bool AOfClass) {
  TZvPasLexer& L = *FLexer;
  // Reads up to and including the closing end. Records and classes share the loop; AOfClass
  // decides whether methods and properties are read in detail or only skipped, and a CASE counts
  // as a variant part only outside a class.
  while (!L.IsKey(u"END") && L.Kind() != ptEnd) {
    int32_t before = L.RunPos();
    if (!AOfClass && L.IsKey(u"CASE")) {
      // A record's variant part runs to the record's end.
      NextToken();
      // The variant fields stand in round brackets and are skipped whole with them, so the END
      // that stops this loop is the record's own.
      while (!L.IsKey(u"END") && L.Kind() != ptEnd) {
        SkipItem();
      }
    } else if (IsVisibility(L) || L.IsKey(u"CLASS") || L.IsKey(u"VAR")) {
      // One word is passed per round: "strict private" takes two, and "class function" leaves the
      // function for the next round.
      NextToken();
    } else if (AtRoutineKeyword() || L.IsKey(u"PROPERTY")) {
      // A record's methods declare nothing.
      if (AOfClass)
        ClassMethodOrProperty();
      else
        SkipHeading();
    } else if (L.IsKey(u"CONST") || L.IsKey(u"TYPE")) {
      NextToken();
      SkipToSemicolon();
    } else if (L.Kind() == ptIdentifier) {
      FieldDeclaration();
    }
    // Steps over whatever the branches left untouched, including a stray semicolon, so the loop
    // always gets nearer to END.
    if (L.RunPos() == before) NextToken();
  }
  Expected(ptKeyword, u"END");
}

void TZvPasParserBase::FieldDeclaration() {
  TZvPasLexer& L = *FLexer;
  // Field names declare nothing; their type is read as any other.
  Expected(ptIdentifier);
  while (L.IsSymbol(u",")) {
    NextToken();
    Expected(ptIdentifier);
  }
  Expected(ptSymbol, u":");
  TypeKind();
  while (IsDirective(L)) NextToken();
  // The last field may stand directly before END without a semicolon, as in "record X: Integer
  // end".
  if (!L.IsKey(u"END")) Expected(ptSymbol, u";");
}

void TZvPasParserBase::InterfaceTypeBody() {
  TZvPasLexer& L = *FLexer;
  if (L.IsSymbol(u"(")) SkipBalanced();
  if (L.IsSymbol(u";")) return;  // declared forward
  // The interface's identifier in square brackets. It is a quoted string, so its braces do not
  // open a comment.
  if (L.IsSymbol(u"[")) SkipBalanced();
  while (!L.IsKey(u"END") && L.Kind() != ptEnd) {
    int32_t before = L.RunPos();
    if (AtRoutineKeyword() || L.IsKey(u"PROPERTY"))
      SkipHeading();
    // Also passes the word default and its semicolon after an array property, since SkipHeading
    // stops behind the heading's own semicolon.
    if (L.RunPos() == before) NextToken();
  }
  Expected(ptKeyword, u"END");
}

void TZvPasParserBase::ClassType() {
  TDepth depth(*this);
  TZvPasLexer& L = *FLexer;
  Expected(ptKeyword, u"CLASS");
  if (L.IsName(u"ABSTRACT") || L.IsName(u"SEALED")) NextToken();
  if (L.IsSymbol(u"(")) {
    NextToken();
    // "(TBase, IFoo)" takes two rounds, one per ancestor, each with the comma behind it if there
    // is one. A token that is neither a name nor a comma is reported and then stepped over.
    while (!L.IsSymbol(u")") && L.Kind() != ptEnd) {
      int32_t before = L.RunPos();
      AncestorIdentifier();
      if (L.IsSymbol(u",")) NextToken();
      if (L.RunPos() == before) NextToken();
    }
    Expected(ptSymbol, u")");
  }
  // A forward declaration, or a class that only names its ancestors.
  if (L.IsSymbol(u";")) return;
  Members(true);
}

void TZvPasParserBase::AncestorIdentifier() {
  TZvPasLexer& L = *FLexer;
  Expected(ptIdentifier);
  while (L.IsSymbol(u".") && L.PeekKind() == ptIdentifier) {
    NextToken();
    NextToken();
  }
  if (L.IsSymbol(u"<")) SkipBalanced();
}

void TZvPasParserBase::ClassMethodOrProperty() {
  if (FLexer->IsKey(u"PROPERTY"))
    ClassProperty();
  else
    ClassMethodHeading();
}

void TZvPasParserBase::ClassMethodHeading() {
  TZvPasLexer& L = *FLexer;
  // Must be asked before moving: L always shows the current token, which after NextToken is the
  // method's name.
  bool isFunction = L.IsKey(u"FUNCTION");
  NextToken();
  ClassMethodName();
  // A method resolution clause: procedure IFoo.Bar = Baz;
  while (L.IsSymbol(u".")) {
    NextToken();
    Expected(ptIdentifier);
  }
  // A resolution clause names only the method that takes the call; it has no parameters, result or
  // directives to read.
  if (L.IsSymbol(u"=")) {
    SkipToSemicolon();
    return;
  }
  if (L.IsSymbol(u"(")) FormalParameterList();
  if (isFunction && L.IsSymbol(u":")) {
    NextToken();
    ReturnType();
  }
  Expected(ptSymbol, u";");
  // The answer is not needed: a heading inside a class never has a body behind it, forward or not.
  Directives();
}

void TZvPasParserBase::ClassMethodName() { Expected(ptIdentifier); }

void TZvPasParserBase::ClassProperty() {
  TZvPasLexer& L = *FLexer;
  Expected(ptKeyword, u"PROPERTY");
  PropertyName();
  if (L.IsSymbol(u"[")) SkipBalanced();
  // A property that only republishes an inherited one, like "property Visible;", has no type, so
  // the colon is optional.
  if (L.IsSymbol(u":")) {
    NextToken();
    TypeReference();
  }
  // read, write, index, stored, default and the rest.
  SkipToSemicolon();
  Expected(ptSymbol, u";");
  // This default marks an array property and stands behind the semicolon as a word of its own. A
  // "default 0" inside the property was already passed above, and the peek for ";" keeps another
  // use of the name from being taken.
  if (L.IsName(u"DEFAULT") && L.PeekText() == u";") {
    NextToken();
    NextToken();
  }
}

void TZvPasParserBase::PropertyName() { Expected(ptIdentifier); }

// ---------------------------------------------------------------------------
// Routines

void TZvPasParserBase::ProcedureMethodDeclaration() {
  // Held until the routine's body is read, so routines nested in routines count towards the limit.
  TDepth depth(*this);
  NextToken();
  RoutineRest(false);
}

void TZvPasParserBase::FunctionMethodDeclaration() {
  TDepth depth(*this);
  NextToken();
  RoutineRest(true);
}

void TZvPasParserBase::RoutineRest(bool AIsFunction) {
  TZvPasLexer& L = *FLexer;
  // The qualifier of a method's implementation: TFoo.Run, A.B.Run.
  while (L.Kind() == ptIdentifier && L.PeekText() == u".") {
    NextToken();
    NextToken();
  }
  FunctionProcedureName();
  if (L.IsSymbol(u"(")) FormalParameterList();
  if (AIsFunction && L.IsSymbol(u":")) {
    NextToken();
    ReturnType();
  }
  while (IsDirective(L)) NextToken();
  Expected(ptSymbol, u";");
  // After forward or external no block follows, and looking for one would take the next
  // declaration for this routine's own.
  if (Directives()) {
    RoutineWithoutBody();
    return;
  }
  RoutineBody();
}

void TZvPasParserBase::FunctionProcedureName() { Expected(ptIdentifier); }

// Passes each directive with its arguments and its semicolon, as in "message 5;" or "external
// 'lib' name 'f';". The result is true when a forward or external was met, which tells RoutineRest
// that there is no body.
bool TZvPasParserBase::Directives() {
  TZvPasLexer& L = *FLexer;
  bool noBody = false;
  while (IsDirective(L)) {
    if (L.IsName(u"FORWARD") || L.IsName(u"EXTERNAL")) noBody = true;
    SkipToSemicolon();
    if (L.IsSymbol(u";")) NextToken();
  }
  return noBody;
}

void TZvPasParserBase::RoutineBody() {
  TZvPasLexer& L = *FLexer;
  DeclarationSection();
  if (L.IsKey(u"BEGIN")) {
    CompoundStatement();
  } else if (L.IsKey(u"ASM")) {
    NextToken();
    // An asm block closes with end like the others, so BlockBody can find it; the guard is held
    // here because BlockBody counts only the blocks it opens inside.
    TDepth depth(*this);
    BlockBody();
  } else {
    Expected(ptKeyword, u"BEGIN");
    // The missing begin has been reported; expecting a semicolon too would only add a second
    // message about the same place.
    return;
  }
  // A full stop after end closes the whole text and is left to the caller.
  if (!L.IsSymbol(u".")) Expected(ptSymbol, u";");
}

void TZvPasParserBase::FormalParameterList() {
  TZvPasLexer& L = *FLexer;
  Expected(ptSymbol, u"(");
  // "(const A, B: Integer; var C)" takes two rounds, one per group with its semicolon. The check
  // on RunPos steps over a token that fits no parameter.
  while (!L.IsSymbol(u")") && L.Kind() != ptEnd) {
    int32_t before = L.RunPos();
    FormalParameterSection();
    if (L.IsSymbol(u";")) NextToken();
    if (L.RunPos() == before) NextToken();
  }
  Expected(ptSymbol, u")");
}

void TZvPasParserBase::FormalParameterSection() {
  TZvPasLexer& L = *FLexer;
  if (L.IsKey(u"CONST") || L.IsKey(u"VAR") || L.IsName(u"OUT") || L.IsName(u"CONSTREF")) NextToken();
  IdentifierList(&TZvPasParserBase::ParameterName);
  // The type is optional, since an untyped parameter such as "var Buf" has none.
  if (L.IsSymbol(u":")) {
    NextToken();
    ParameterType();
  }
  if (L.IsSymbol(u"=")) {
    NextToken();
    SkipExpression(u")");
  }
}

void TZvPasParserBase::ParameterName() { Expected(ptIdentifier); }

void TZvPasParserBase::ParameterType() {
  TZvPasLexer& L = *FLexer;
  if (L.IsKey(u"ARRAY")) {
    NextToken();
    Expected(ptKeyword, u"OF");
    // "array of const" ends here, as CONST takes the place of an element type and TypeReference
    // would report it.
    if (L.IsKey(u"CONST")) {
      NextToken();
      return;
    }
  }
  TypeReference();
}

void TZvPasParserBase::ReturnType() { TypeReference(); }

// ---------------------------------------------------------------------------
// Statements: only their blocks matter, so that a routine's final end is found.

void TZvPasParserBase::CompoundStatement() {
  TDepth depth(*this);
  Expected(ptKeyword, u"BEGIN");
  BlockBody();
}

// Expects the opening word to be passed already and the caller to hold a TDepth for this level. It
// returns behind the matching END.
void TZvPasParserBase::BlockBody() {
  TZvPasLexer& L = *FLexer;
  for (;;) {
    if (L.Kind() == ptEnd) {
      SyntaxError({});
      return;
    }
    if (L.IsKey(u"END")) {
      NextToken();
      return;
    }
    // Each of these words has an end of its own. In "begin case X of 1: Y; end; end" the first end
    // closes the inner call and the second the outer one; without CASE in the list the block would
    // end too early.
    if (L.IsKey(u"BEGIN") || L.IsKey(u"CASE") || L.IsKey(u"TRY") || L.IsKey(u"ASM")) {
      NextToken();
      TDepth depth(*this);
      BlockBody();
    } else if (L.IsSymbol(u"(") || L.IsSymbol(u"[")) {
      SkipBalanced();
    } else {
      NextToken();
    }
  }
}

void TZvPasParserBase::SkipHeading() {
  NextToken();
  SkipToSemicolon();
  // SkipToSemicolon stops in front of the semicolon, so it is taken here before the directives
  // that may follow.
  Expected(ptSymbol, u";");
  Directives();
}

void TZvPasParserBase::SkipBalanced() {
  TZvPasLexer& L = *FLexer;
  // Angle brackets pair only with each other (generic parameters); inside
  // round or square ones they are comparisons.
  const bool angle = L.IsSymbol(u"<");
  // Counted rather than recursed: a long run of brackets stays cheap.
  int level = 0;
  // Must start on an opening bracket, and ends behind the one that closes it. Round and square
  // brackets share one count: "(a[1])" goes 1, 2, 1, 0.
  do {
    if (L.Kind() == ptEnd) {
      SyntaxError({});
      return;
    }
    bool opens = angle ? L.IsSymbol(u"<") : (L.IsSymbol(u"(") || L.IsSymbol(u"["));
    bool closes = angle ? L.IsSymbol(u">") : (L.IsSymbol(u")") || L.IsSymbol(u"]"));
    if (opens) {
      // The brackets count on top of the levels already held by TDepth, so both together stay
      // within MaxNesting.
      if (++level + FDepth > MaxNesting) throw EZvPasSyntaxError(Format(SZvPasTooDeep, {L.LineNumber() + 1}));
    } else if (closes) {
      --level;
    }
    NextToken();
  } while (level > 0);
}

void TZvPasParserBase::SkipExpression(StringView AStop) {
  TZvPasLexer& L = *FLexer;
  // Stops in front of the ending token, which stays for the caller. END is among them because the
  // last field of a record may lack its semicolon. Endings inside brackets are not seen, as
  // SkipItem passes those whole.
  while (L.Kind() != ptEnd && !L.IsSymbol(u";") && !L.IsSymbol(u")") && !L.IsKey(u"END")) {
    // An extra stop may be a word or a symbol, so both are tried.
    if (!AStop.empty() && (L.IsKey(AStop) || L.IsSymbol(AStop))) return;
    SkipItem();
  }
}

void TZvPasParserBase::SkipItem() {
  if (FLexer->IsSymbol(u"(") || FLexer->IsSymbol(u"["))
    SkipBalanced();
  else
    NextToken();
}

void TZvPasParserBase::SkipToSemicolon() {
  TZvPasLexer& L = *FLexer;
  // Leaves the semicolon current. Semicolons between brackets, as in a parameter list, do not
  // count, because SkipItem jumps over the brackets. At the end of the text it just returns, and
  // an Expected that follows raises.
  while (L.Kind() != ptEnd && !L.IsSymbol(u";")) {
    SkipItem();
  }
}

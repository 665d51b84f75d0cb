// A recursive-descent reader of Object Pascal: units, programs, libraries,
// packages and plain scripts. It builds nothing itself; each grammar rule a
// reader of the source may want to act on is a virtual step, which a
// descendant overrides and runs its own work before or after calling the
// base. Errors inside the text are reported through OnMessage and reading
// goes on; only a text that ends where a token is still required, or that
// nests deeper than the reader allows, raises EZvPasSyntaxError.
#pragma once

#include <functional>
#include <memory>

#include "Classes.h"
#include "uPasLexer.h"

ZRL_DECLARE_EXCEPTION(EZvPasSyntaxError, Exception);

inline constexpr const char16_t* SZvPasUnexpectedEnd = u"Neočekávaný konec textu na řádku %d.";
inline constexpr const char16_t* SZvPasTooDeep = u"Příliš hluboké vnoření na řádku %d.";
inline constexpr const char16_t* SZvPasExpected = u"Očekáváno %s, nalezeno %s.";

class TZvPasParserBase {
 public:
  // Blocks, parentheses, nested routines and nested types: deeper raises.
  static constexpr int MaxNesting = 500;

  TZvPasParserBase() = default;
  virtual ~TZvPasParserBase() = default;
  TZvPasParserBase(const TZvPasParserBase&) = delete;
  TZvPasParserBase& operator=(const TZvPasParserBase&) = delete;

  // Reads the text; the text must stay alive while it is read.
  void Run(StringView AText);
  // Reads a file in the framework's default code page.
  void RunFile(const UnicodeString& AFileName);

  // A unit is read up to its implementation part, a program or library up
  // to the end of its heading; a plain script is always read whole.
  bool InterfaceOnly() const { return FInterfaceOnly; }
  void SetInterfaceOnly(bool AValue) { FInterfaceOnly = AValue; }

  // Errors inside the text (message, 1-based line); unassigned: ignored.
  std::function<void(const UnicodeString& AMessage, int32_t ALine)> OnMessage;

 protected:
  // The lexer of the text being read; nil outside Run.
  TZvPasLexer* Lexer() const { return FLexer.get(); }

  // --- steps a descendant may hook
  // Moves to the next token; AfterNextToken runs after every move, and once
  // for the first token of the text.
  void NextToken();
  virtual void AfterNextToken() {}
  // A token the grammar requires: taken when present, else reported (and
  // not taken). AWord is the upper-case keyword or the symbol; empty for any
  // identifier, number or string.
  virtual void Expected(TZvPasTokenKind AKind, StringView AWord = {});
  // One name of a uses clause (a name, a dotted name or a string).
  virtual void UsedUnitName();
  // A routine declaration whose keyword is procedure, constructor or
  // destructor, and one whose keyword is function (the current token).
  virtual void ProcedureMethodDeclaration();
  virtual void FunctionMethodDeclaration();
  // The routine's name, after a class-name qualifier.
  virtual void FunctionProcedureName();
  // A routine declared forward or external: it has no body.
  virtual void RoutineWithoutBody() {}
  virtual void FormalParameterList();
  virtual void FormalParameterSection();
  virtual void ParameterName();
  virtual void ParameterType();
  virtual void ReturnType();
  // A named type: an identifier (dotted), or the keywords string and file.
  virtual void TypeReference();
  virtual void VarDeclaration();
  virtual void VarName();
  virtual void ConstantDeclaration();
  virtual void ConstantName();
  // The value of an untyped constant (the current token is its first).
  virtual void ConstantValue();
  virtual void TypeDeclaration();
  virtual void TypeName();
  // The type of a type declaration, a variable, a constant or a field.
  virtual void TypeKind();
  virtual void ClassType();
  // One ancestor name in a class heading.
  virtual void AncestorIdentifier();
  // A member of a class that is a method or a property.
  virtual void ClassMethodOrProperty();
  virtual void ClassMethodHeading();
  virtual void ClassMethodName();
  virtual void ClassProperty();
  virtual void PropertyName();
  // A comma-separated list of names, each read by ANameStep.
  virtual void IdentifierList(void (TZvPasParserBase::*ANameStep)());
  virtual void ImplementationSection();

  // Raises at the end of the text, else reports through OnMessage.
  void SyntaxError(const UnicodeString& AMessage);

 private:
  class TDepth;
  void ReadUnit();
  void ReadProgram();
  void ReadPackage();
  void ReadScript();
  void UsesClause();
  // Sections and routines up to the first token that is neither.
  void DeclarationSection();
  void InterfaceDeclarations();
  // A section's keyword and its declarations, each read by ADeclaration.
  void Section(void (TZvPasParserBase::*ADeclaration)());
  void ConstSection();
  void TypeSection();
  void VarSection();
  void RoutineRest(bool AIsFunction);
  // Directives after a heading's semicolon; true when forward or external.
  bool Directives();
  void RoutineBody();
  void CompoundStatement();
  // Tokens up to and including the end that closes the block just opened.
  void BlockBody();
  void TypeBody();
  void RecordBody();
  // Fields, methods and properties up to the end; a class's methods and
  // properties are steps, a record's are passed over.
  void Members(bool AOfClass);
  void InterfaceTypeBody();
  void FieldDeclaration();
  // A heading read without the steps (interface parts, interface types).
  void SkipHeading();
  // From an opening bracket to its closing one.
  void SkipBalanced();
  // Up to (not including) a semicolon at bracket level 0, or AStop.
  void SkipExpression(StringView AStop = {});
  void SkipToSemicolon();
  // One token, or a bracketed run as a whole.
  void SkipItem();
  bool AtRoutineKeyword() const;

  std::unique_ptr<TZvPasLexer> FLexer;
  bool FInterfaceOnly = false;
  int FDepth = 0;
};

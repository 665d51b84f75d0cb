// The script editors' knowledge of a Pascal script: TQxPasPar reads sources
// into a tree of TQxParEntity (routines with their parameters and locals,
// variables, constants, types, classes with their members, uses entries),
// several modules side by side, each entity tagged with its module's name.
// The queries over the tree serve the completion list and the parameter
// hints of the code editor.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Classes.h"
#include "StringList.h"
#include "iGenericsCollections.h"
#include "uGenericsCollections.h"
#include "uPasParserBase.h"

enum TQxStatementType : uint8_t {
  stRoot,
  stUses,
  stFunction,
  stProcedure,
  stFormalParam,
  stVar,
  stType,
  stConst,
  stLocalVar,
  stLocalType,
  stLocalConst,
  stClass,
  stConstructor,
  stDestructor,
  stClassFunction,
  stClassProcedure,
  stEvent,
  stProperty,
  stIndexProperty,
  stEnum,
  stEnumSet,
  stEnumVar,
  stEnumSetVar,
  stMethod,
  stReserved,
  stUnknown,
  stDataField,
  stDataClass,
};

// Module names every part compares by value: 0 none (every module, to the
// clear operation), 1 the script engine's objects, 2 the edited text
// without a name of its own, 3 reserved words, 4 and 5 declared only.
extern const UnicodeString QxModuleNames[6];

// Functions, procedures, class functions and class procedures.
bool QxIsRoutineKind(TQxStatementType AKind);
bool QxIsLocalKind(TQxStatementType AKind);
bool QxIsSectionKind(TQxStatementType AKind);
// "stProcedure" and the like, for dumps and messages.
UnicodeString QxStatementTypeName(TQxStatementType AKind);

class TQxParEntity;

// The children of an entity; they are freed with it, the last first.
class TQxParEntities : public TZvList<TQxParEntity*> {
 public:
  // Frees the children before the list lets its items go.
  void BeforeDestruction() override;
};

// One entity of a parsed script; a parent owns its children. The list
// items of the completion query carry entities as their objects.
class TQxParEntity : public TObject {
 public:
  explicit TQxParEntity(TQxParEntity* AParent);
  ~TQxParEntity() override;
  TQxParEntity(const TQxParEntity&) = delete;
  TQxParEntity& operator=(const TQxParEntity&) = delete;

  TQxParEntity* Parent() const { return fParent; }
  void SetParent(TQxParEntity* AValue);
  TQxStatementType StatementKind() const { return fStatementKind; }
  void SetStatementKind(TQxStatementType AValue) { fStatementKind = AValue; }
  const UnicodeString& NameEnt() const { return fNameEnt; }
  // An entity without parent is named "ROOT", whatever it is given.
  void SetNameEnt(const UnicodeString& AValue);
  UnicodeString TypeEnt;
  UnicodeString ValueEnt;
  UnicodeString ModuleName;
  int32_t StartLineNumber = 0;
  int32_t EndLineNumber = 0;
  int32_t TokenPos = 0;
  UnicodeString EnumPar;
  UnicodeString Param;
  UnicodeString ResultText;
  TQxParEntities& KindPars() const { return *fKindPars; }
  int ChildCount() const { return fKindPars->Count(); }
  TQxParEntity* Child(int AIndex) const { return fKindPars->GetItem(AIndex); }
  // The first child of exactly that name, or null: from an index by name
  // kept while children are appended and named, made again after any
  // other change, so many siblings are no walk each.
  TQxParEntity* FirstChildNamed(const UnicodeString& AName);
  // The picture in front of the entity in the completion list (the
  // picture's bytes; an own copy). Empty frees it.
  const TBytes& Icon() const { return fIcon; }
  void SetIcon(const TBytes& AValue) { fIcon = AValue; }

  // Ancestors: the root 0, its children 1.
  int Level() const;
  bool IsFirstLevel() const { return Level() == 1; }

  // --- texts and tests of the queries
  bool IsLocalParam() const;
  bool IsLocalParamAtLine(int32_t ALine, const UnicodeString& AModuleName) const;
  // Whether the entity is a member the query for AIdentifier with the type
  // chain AClass wants; ALevel receives the member's level in the chain.
  bool IsCorrectParentClass(const UnicodeString& AClass, const UnicodeString& AIdentifier, int32_t& ALevel) const;
  UnicodeString Arguments() const;
  UnicodeString NameWithParent() const;
  UnicodeString ParentClass() const;
  UnicodeString FullPath() const;
  UnicodeString GetResultText() const { return ResultText.empty() ? fNameEnt : ResultText; }
  UnicodeString ParamTypeMethod() const;
  UnicodeString ParamNameMethod() const;
  UnicodeString ParamFormalParMethod() const;
  UnicodeString ParamResultMethod() const;

 private:
  friend class TQxParEntities;
  TQxParEntity* fParent = nullptr;
  TQxStatementType fStatementKind = stRoot;
  UnicodeString fNameEnt;
  IRef<TQxParEntities> fKindPars;
  TBytes fIcon;
  // The children under their names, each name's in child order, while
  // fNamesValid holds.
  std::unordered_map<UnicodeString, std::vector<TQxParEntity*>> fChildrenByName;
  bool fNamesValid = false;
  void NamesMoved();
};

// Fills AStream with the source lines of the module AModuleName.
using TQxGetUsesStreamEvent = std::function<void(const UnicodeString& AModuleName, TStrings* AStream)>;

struct TQxLastParamRec {
  UnicodeString Filter;
  UnicodeString Identifier;
  UnicodeString LastType;
  UnicodeString ModuleName;
  int32_t Line = 0;
  bool FindAtBegin = false;
  bool LastResult = false;
  UnicodeString LastFullname;
  int32_t LastY = 0;
  UnicodeString LastResultParams;
};

class TQxPasPar : public TZvPasParserBase {
 public:
  TQxPasPar();
  ~TQxPasPar() override;

  // Reads the lines as the module AModuleName (a unit's implementation part
  // only with AWithImplementation), then the modules its uses clause names.
  // A text that ends where a token is required raises EZvPasSyntaxError;
  // what was read stays.
  bool Parse(TStrings* AStrings, const UnicodeString& AModuleName, bool AWithImplementation);
  // A child of AParent (nil: the root) named exactly AName, or a new one.
  TQxParEntity* CreateNewEntity(TQxParEntity* AParent, TQxStatementType AStatementKind, const UnicodeString& AName);
  bool IsModuleLoaded(const UnicodeString& AModuleName) const;
  void ClearReserved();
  // Every direct child of the root of the module; "" clears every child.
  void ClearEntitiesByModuleName(const UnicodeString& AModuleName);
  // As above, and the modules loaded for the module's uses clause.
  void ClearEntitiesByUnitName(const UnicodeString& AModuleName);
  // Keeps only the script engine's objects and the reserved words.
  void ClearEntitiesWithoutBasic();

  TQxParEntity* RootEntity() const { return fRootEntity.get(); }
  TQxGetUsesStreamEvent OnGetUsesStreamEvent;
  TQxParEntity* GetActiveEntity();
  void SetActiveEntity(TQxParEntity* AValue) { fActiveEntity = AValue; }

  // --- queries
  TQxParEntity* FindEntityByName(TQxParEntity* AParent, const UnicodeString& AName, int32_t ALine);
  // The names that fit the word being typed, into AResultList (emptied
  // first): every visible name, or the members of AIdentifier's type and its
  // ancestors. True when a listed name equals AFilter.
  bool CorrrectCompletion(const UnicodeString& AFilter, const UnicodeString& AIdentifier, const UnicodeString& AType,
                          const UnicodeString& AModuleName, int32_t ALine, bool AFindAtBegin, TStrings* AResultList);
  // The parameter text of the routine AFullName called at line ALine.
  UnicodeString GetParameters(const UnicodeString& AFullName, int32_t ALine);
  // "FORM1.EDIT1.TEXT" -> "TForm1.TEdit.TEXT": qualifiers by their types.
  UnicodeString CorrectTextForNameFull(const UnicodeString& AText);
  // A function entity from a head text such as "Round(Value, Digits): Numeric".
  TQxParEntity* CreateNewEntityByHeadFunc(const UnicodeString& AModuleName, TQxParEntity* AParent,
                                          const UnicodeString& AFuncStr);
  // The type chain ("00TMyClass;01TBase;02TObject") and type of an identifier.
  void GetTypeChain(const UnicodeString& AIdentifier, int32_t ALine, const UnicodeString& AModuleName,
                    UnicodeString& AChain, UnicodeString& ATypeName);
  bool IsTypeOrAncestor(const UnicodeString& AName, const UnicodeString& AAncestor);
  const TQxLastParamRec& LastParamRec() const { return fLastParamRec; }
  TStrings* LastResultList() const { return fLastResultList.get(); }

 protected:
  bool ParseStrings(TStrings* AStrings, const UnicodeString& AModuleName);
  void LoadUsedModules();

  void AfterNextToken() override;
  void Expected(TZvPasTokenKind AKind, StringView AWord) override;
  void UsedUnitName() override;
  void ProcedureMethodDeclaration() override;
  void FunctionMethodDeclaration() override;
  void FunctionProcedureName() override;
  void RoutineWithoutBody() override;
  void FormalParameterList() override;
  void FormalParameterSection() override;
  void ParameterName() override;
  void TypeReference() override;
  void VarDeclaration() override;
  void VarName() override;
  void ConstantDeclaration() override;
  void ConstantName() override;
  void ConstantValue() override;
  void TypeDeclaration() override;
  void TypeName() override;
  void TypeKind() override;
  void ClassType() override;
  void AncestorIdentifier() override;
  void ClassMethodOrProperty() override;
  void ClassMethodHeading() override;
  void ClassMethodName() override;
  void ClassProperty() override;
  void PropertyName() override;
  void IdentifierList(void (TZvPasParserBase::*ANameStep)()) override;
  void ImplementationSection() override;

 private:
  // The text of the current token ("" at the end of the text).
  UnicodeString Token() const;
  // A routine declaration's hook: a new routine of AKind below the nearest
  // routine or the root.
  void OpenRoutine(TQxStatementType AKind);
  // One name of a group (parameters, variables, constants): the first names
  // the group's entity, each further one gets a sibling of its own.
  void GroupName(TQxStatementType AKind);
  // The entity of a new variable, constant or type declaration.
  TQxParEntity* OpenDeclaration(TQxStatementType ASectionKind, TQxStatementType ALocalKind);
  void ClearWhere(const std::function<bool(const TQxParEntity&)>& AWhich);
  TQxParEntity* SubSearch(TQxParEntity* AStart, int AMode, UnicodeString& AName, const UnicodeString& AParentType,
                          int32_t ALine, const UnicodeString& AModuleName);
  bool TypeOrAncestor(const UnicodeString& AName, const UnicodeString& AAncestor, std::vector<UnicodeString>& AVisited);

  IRef<IZvList<TQxParEntity*>> fWorkList;
  std::unique_ptr<TQxParEntity> fRootEntity;
  TQxParEntity* fActiveEntity = nullptr;
  int32_t fBeginLevel = 0;
  int32_t fMethodLevel = 0;
  UnicodeString fModuleName;
  UnicodeString fNameInTypeDecl;
  bool fWithImplementation = false;
  bool fStartIdentifierList = false;
  bool fInClass = false;
  int32_t fLastPos = -1;
  std::unique_ptr<TStringList> fLastResultList;
  TQxLastParamRec fLastParamRec;
  // Whether the next name of a group names the group's own entity.
  bool fFirstNameOfGroup = false;
  // Where the last token of a parse stood: entities made outside a parse
  // take it as their place.
  int32_t fLastLine = 0;
  int32_t fLastLinePos = 0;
};

// One line per entity below AEntity, indented by level: kind, name, type,
// value, lines and module (the probe and the tests read it).
UnicodeString QxEntityTreeText(const TQxParEntity& AEntity);

/*
 * Builds a tree of the declarations in Pascal source while the base parser walks the grammar. The
 * grammar steps overridden here add, name or type an entry, and those that need the current token
 * read it before the base step moves on. They share fActiveEntity, the entry being filled: opening
 * a declaration moves it down, and the declaration's end or a new section keyword moves it back
 * up. Parse reads the main text and then the units it uses under one root, where ModuleName tells
 * their entries apart and lets the Clear methods drop them again.
 */
#include "uISParser.h"

#include "uZRLMemoryStream.h"

// The position matters: ClearEntitiesWithoutBasic keeps the entries of the names at index 1 and 3.
const UnicodeString QxModuleNames[6] = {u"", u"-sys-", u"-loc-", u"-reserved-", u"-func-", u"-data-"};

// These are the kinds for which AfterNextToken counts END and under which OpenRoutine nests
// another routine. stConstructor and stDestructor are not among them.
bool QxIsRoutineKind(TQxStatementType AKind) {
  return AKind == stFunction || AKind == stProcedure || AKind == stClassFunction || AKind == stClassProcedure;
}
bool QxIsLocalKind(TQxStatementType AKind) {
  return AKind == stLocalVar || AKind == stLocalType || AKind == stLocalConst;
}
bool QxIsSectionKind(TQxStatementType AKind) { return AKind == stVar || AKind == stType || AKind == stConst; }

UnicodeString QxStatementTypeName(TQxStatementType AKind) {
  // Indexed by the enumeration's ordinal, so a new kind needs its name at the same place. The
  // assert compares the number of names, not their order.
  static const char16_t* const kNames[] = {
      u"stRoot",       u"stUses",          u"stFunction",       u"stProcedure",   u"stFormalParam", u"stVar",
      u"stType",       u"stConst",         u"stLocalVar",       u"stLocalType",   u"stLocalConst",  u"stClass",
      u"stConstructor", u"stDestructor",   u"stClassFunction",  u"stClassProcedure", u"stEvent",    u"stProperty",
      u"stIndexProperty", u"stEnum",       u"stEnumSet",        u"stEnumVar",     u"stEnumSetVar",  u"stMethod",
      u"stReserved",   u"stUnknown",       u"stDataField",      u"stDataClass"};
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == stDataClass + 1, "a name for every kind");
  return kNames[AKind];
}

// ---------------------------------------------------------------------------
// Entities

void TQxParEntities::BeforeDestruction() {
  // Each child is taken off first, so that it does not look for itself in a
  // list that is going.
  for (int i = Count() - 1; i >= 0; --i) {
    TQxParEntity* e = GetItem(i);
    Delete(i);
    e->fParent = nullptr;
    delete e;
  }
  TZvList<TQxParEntity*>::BeforeDestruction();
}

TQxParEntity::TQxParEntity(TQxParEntity* AParent) : fKindPars(MakeObj<TQxParEntities>()) {
  // The parent has to be set first: SetNameEnt names an entry without a parent "ROOT", while any
  // other starts with an empty name that the parser fills in later.
  SetParent(AParent);
  SetNameEnt(UnicodeString());
}

// Deleting an entry is enough to take it out of the tree. It leaves its parent's list, and the
// parent's name index is dropped because it may still point here. Releasing fKindPars then lets
// the list free the children.
TQxParEntity::~TQxParEntity() {
  if (fParent) {
    fParent->fKindPars->Remove(this);
    fParent->NamesMoved();
  }
  fKindPars = nullptr;
}

void TQxParEntity::SetParent(TQxParEntity* AValue) {
  if (fParent) {
    fParent->fKindPars->Remove(this);
    fParent->NamesMoved();
  }
  fParent = AValue;
  if (fParent) {
    fParent->fKindPars->Add(this);
    // The new child is last in the list and so also last under its name; a valid index can be
    // extended instead of being made again.
    if (fParent->fNamesValid) fParent->fChildrenByName[fNameEnt].push_back(this);
  }
}

// CreateNewEntity adds an entry under the empty name and renames it at once. Moving that last
// child within the index spares a rebuild for each declaration. Without a parent AValue is
// ignored.
void TQxParEntity::SetNameEnt(const UnicodeString& AValue) {
  const UnicodeString name = fParent ? AValue : UnicodeString(u"ROOT");
  if (fParent && fParent->fNamesValid && name != fNameEnt) {
    // The last child renamed is the last of its old name and of its new
    // one: the index follows; any other rename makes it again later.
    const int n = fParent->ChildCount();
    auto old = fParent->fChildrenByName.find(fNameEnt);
    if (n > 0 && fParent->Child(n - 1) == this && old != fParent->fChildrenByName.end() && !old->second.empty() &&
        old->second.back() == this) {
      old->second.pop_back();
      if (old->second.empty()) fParent->fChildrenByName.erase(old);
      fParent->fChildrenByName[name].push_back(this);
    } else {
      fParent->NamesMoved();
    }
  }
  fNameEnt = name;
}

void TQxParEntity::NamesMoved() {
  fNamesValid = false;
  fChildrenByName.clear();
}

// The index is made at the first search after NamesMoved. It is filled in list order, so the front
// entry under a name is the earliest child that has it.
TQxParEntity* TQxParEntity::FirstChildNamed(const UnicodeString& AName) {
  if (!fNamesValid) {
    fChildrenByName.clear();
    for (int i = 0, n = ChildCount(); i < n; ++i) fChildrenByName[Child(i)->fNameEnt].push_back(Child(i));
    fNamesValid = true;
  }
  auto it = fChildrenByName.find(AName);
  return it == fChildrenByName.end() || it->second.empty() ? nullptr : it->second.front();
}

// The root has level 0 and its children level 1.
int TQxParEntity::Level() const {
  int n = 0;
  for (const TQxParEntity* p = fParent; p; p = p->fParent) ++n;
  return n;
}

UnicodeString QxEntityTreeText(const TQxParEntity& AEntity) {
  UnicodeString out;
  std::function<void(const TQxParEntity&, int)> walk = [&](const TQxParEntity& e, int depth) {
    for (int i = 0; i < e.ChildCount(); ++i) {
      const TQxParEntity& c = *e.Child(i);
      out += UnicodeString(static_cast<size_t>(depth) * 2, u' ');
      out += QxStatementTypeName(c.StatementKind()) + u" " + c.NameEnt();
      if (!c.TypeEnt.empty()) out += u" : " + c.TypeEnt;
      if (!c.ValueEnt.empty()) out += u" = " + c.ValueEnt;
      out += Format(u" [%d-%d]", {c.StartLineNumber, c.EndLineNumber});
      if (!c.ModuleName.empty()) out += u" {" + c.ModuleName + u"}";
      out += u"\n";
      walk(c, depth + 1);
    }
  };
  walk(AEntity, 0);
  return out;
}

// ---------------------------------------------------------------------------
// The parser's tree

TQxPasPar::TQxPasPar()
    : fWorkList(MakeObj<TZvList<TQxParEntity*>>()),
      fRootEntity(std::make_unique<TQxParEntity>(nullptr)),
      fLastResultList(std::make_unique<TStringList>()) {
  fRootEntity->SetStatementKind(stRoot);
}

TQxPasPar::~TQxPasPar() = default;

// ClearWhere leaves no active entry; the root takes over at the next use.
TQxParEntity* TQxPasPar::GetActiveEntity() {
  if (!fActiveEntity) fActiveEntity = fRootEntity.get();
  return fActiveEntity;
}

// Names are unique under a parent: an entry already there is returned as it is, with its old kind,
// line and module, so a caller must not take the result for a new one. An empty name likewise
// finds a sibling that is still unnamed.
TQxParEntity* TQxPasPar::CreateNewEntity(TQxParEntity* AParent, TQxStatementType AStatementKind,
                                         const UnicodeString& AName) {
  TQxParEntity* parent = AParent ? AParent : fRootEntity.get();
  if (TQxParEntity* same = parent->FirstChildNamed(AName)) return same;
  auto* e = new TQxParEntity(parent);
  e->SetNameEnt(AName);
  e->SetStatementKind(AStatementKind);
  if (const TZvPasLexer* L = Lexer()) {
    fLastLine = L->LineNumber();
    fLastLinePos = L->LinePos();
  }
  e->StartLineNumber = fLastLine + 1;
  e->TokenPos = fLastLinePos;
  e->ModuleName = fModuleName;
  return e;
}

// A module counts as loaded once a top-level entry carries its name; one that produced no entries
// does not.
bool TQxPasPar::IsModuleLoaded(const UnicodeString& AModuleName) const {
  for (int i = 0, n = fRootEntity->ChildCount(); i < n; ++i)
    if (fRootEntity->Child(i)->ModuleName == AModuleName) return true;
  return false;
}

// Goes backwards because delete takes the entry out of this same list. Only top-level entries are
// tested, and their children go with them.
void TQxPasPar::ClearWhere(const std::function<bool(const TQxParEntity&)>& AWhich) {
  for (int i = fRootEntity->ChildCount() - 1; i >= 0; --i) {
    TQxParEntity* e = fRootEntity->Child(i);
    if (!AWhich(*e)) continue;
    delete e;
  }
  // Nothing freed may stay active or wait for its type.
  fActiveEntity = nullptr;
  fWorkList->Clear();
}

void TQxPasPar::ClearReserved() {
  ClearWhere([](const TQxParEntity& e) { return e.StatementKind() == stReserved; });
}

// An empty name matches every entry and leaves the bare root.
void TQxPasPar::ClearEntitiesByModuleName(const UnicodeString& AModuleName) {
  ClearWhere([&](const TQxParEntity& e) { return AModuleName.empty() || e.ModuleName == AModuleName; });
}

void TQxPasPar::ClearEntitiesByUnitName(const UnicodeString& AModuleName) {
  if (!AModuleName.empty()) {
    // The names are copied before anything is cleared, because clearing can free the stUses
    // entries that hold them. This goes one level deep: units used by the used units stay.
    std::vector<UnicodeString> used;
    for (int i = 0, n = fRootEntity->ChildCount(); i < n; ++i) {
      const TQxParEntity& e = *fRootEntity->Child(i);
      if (e.ModuleName == AModuleName && e.StatementKind() == stUses) used.push_back(e.NameEnt());
    }
    for (const UnicodeString& u : used) ClearEntitiesByModuleName(u);
  }
  ClearEntitiesByModuleName(AModuleName);
}

void TQxPasPar::ClearEntitiesWithoutBasic() {
  ClearWhere([](const TQxParEntity& e) { return e.ModuleName != QxModuleNames[1] && e.ModuleName != QxModuleNames[3]; });
}

// ---------------------------------------------------------------------------
// Reading

bool TQxPasPar::Parse(TStrings* AStrings, const UnicodeString& AModuleName, bool AWithImplementation) {
  // Both settings also hold for the used modules, which LoadUsedModules reads with this same
  // parser.
  fWithImplementation = AWithImplementation;
  SetInterfaceOnly(!AWithImplementation);
  bool result = ParseStrings(AStrings, AModuleName);
  LoadUsedModules();
  return result;
}

// Adds to the tree without clearing it. The reading state is reset each time, so that a text
// broken off half way leaves nothing behind for the next one.
bool TQxPasPar::ParseStrings(TStrings* AStrings, const UnicodeString& AModuleName) {
  ZRL_ASSERT(AStrings != nullptr);
  UnicodeString text;
  for (int i = 0, n = AStrings->Count(); i < n; ++i) {
    if (i > 0) text += AStrings->LineBreak();
    text += AStrings->Get(i);
  }
  // The parser reads UTF-16 from a stream of its own, freed however the
  // reading ends.
  TZRLMemoryStream stream;
  if (!text.empty()) stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size() * sizeof(Char)));
  fActiveEntity = fRootEntity.get();
  fModuleName = AModuleName;
  fMethodLevel = 0;
  fBeginLevel = 0;
  // This is no position in a text, so AfterNextToken does not take the first token for one already
  // handled.
  fLastPos = -1;
  fInClass = false;
  fStartIdentifierList = false;
  fFirstNameOfGroup = false;
  fNameInTypeDecl.clear();
  fWorkList->Clear();
  // The length is in characters, while the write above counts bytes: 10 characters are 20 bytes.
  Run(StringView(reinterpret_cast<const Char*>(stream.Memory()), text.size()));
  return true;
}

void TQxPasPar::LoadUsedModules() {
  if (!OnGetUsesStreamEvent) return;
  // Only what the text itself uses: entries a used module adds come later
  // in the list and are not visited.
  const int n = fRootEntity->ChildCount();
  TStringList lines;
  // The second test covers a handler that removes entries, after which n alone could run past the
  // end.
  for (int i = 0; i < n && i < fRootEntity->ChildCount(); ++i) {
    TQxParEntity* e = fRootEntity->Child(i);
    if (e->StatementKind() != stUses || IsModuleLoaded(e->NameEnt())) continue;
    UnicodeString name = e->NameEnt();
    lines.Clear();
    OnGetUsesStreamEvent(name, &lines);
    // A text of one line or none is not read, and the module then gets no entries.
    if (lines.Count() > 1) ParseStrings(&lines, name);
  }
}

UnicodeString TQxPasPar::Token() const { return Lexer()->Text(); }

// Moves the active entry back up at keywords that end a declaration list or a routine. The tests
// share the local variable active, so each sees the step up made by the one before it.
void TQxPasPar::AfterNextToken() {
  const TZvPasLexer& L = *Lexer();
  fLastLine = L.LineNumber();
  fLastLinePos = L.LinePos();
  // A place is handled once: the end of the text is reached only once.
  if (L.RunPos() == fLastPos) return;
  TQxParEntity* active = GetActiveEntity();
  if (L.IsKey(u"CLASS")) fInClass = true;
  // The routine must be active again when its BEGIN is counted, or its closing END would not be
  // matched to it.
  if (QxIsLocalKind(active->StatementKind()) && (L.IsKey(u"BEGIN") || L.IsKey(u"FUNCTION") || L.IsKey(u"PROCEDURE")))
    active = fActiveEntity = active->Parent();
  // Back at the root, OpenDeclaration gives the next entry its section kind. If a variable X
  // stayed active at CONST, the constant would become a stLocalConst below X. The next test does
  // the same for lists inside a routine.
  if (QxIsSectionKind(active->StatementKind()) && (L.IsKey(u"CONST") || L.IsKey(u"TYPE") || L.IsKey(u"VAR")))
    active = fActiveEntity = active->Parent();
  if (QxIsLocalKind(active->StatementKind()) && (L.IsKey(u"CONST") || L.IsKey(u"TYPE") || L.IsKey(u"VAR")))
    active = fActiveEntity = active->Parent();
  // CASE and TRY are counted like BEGIN because each is closed by an END of its own. Only the
  // outermost one may step up out of a declaration.
  if (L.IsKey(u"BEGIN") || L.IsKey(u"CASE") || L.IsKey(u"TRY")) {
    if (fBeginLevel++ == 0 && !QxIsRoutineKind(active->StatementKind()) && active->Parent())
      active = fActiveEntity = active->Parent();
  }
  // BEGIN, TRY, END, END take the level through 1, 2, 1 and 0. The END met at level 1 is the
  // routine's own: it sets the last line and hands over to the enclosing routine or the root.
  if (QxIsRoutineKind(active->StatementKind()) && L.IsKey(u"END")) {
    if (fBeginLevel == 1) {
      active->EndLineNumber = L.LineNumber() + 1;
      if (active->Parent() && fMethodLevel > 0) {
        fActiveEntity = active->Parent();
        --fMethodLevel;
      }
    }
    if (fBeginLevel > 0) --fBeginLevel;
  }
  fLastPos = L.RunPos();
}

// Collects an enumeration's members in TypeEnt: from "(" the token A gives "(A" and then B gives
// "(A, B". This happens before the base step, while the token is still the current one.
void TQxPasPar::Expected(TZvPasTokenKind AKind, StringView AWord) {
  TQxParEntity* active = GetActiveEntity();
  if (fStartIdentifierList && (active->StatementKind() == stType || active->StatementKind() == stLocalType)) {
    if (active->TypeEnt == u"(")
      active->TypeEnt += Token();
    else
      active->TypeEnt += u", " + Token();
  }
  // Where an identifier is due, an earlier CLASS was not the prefix of a method heading, so the
  // mark must not reach the next method.
  if (AKind == ptIdentifier) fInClass = false;
  TZvPasParserBase::Expected(AKind, AWord);
}

// The entry takes its name before the token is consumed. A unit name written as a string is
// consumed here and bypasses the base step.
void TQxPasPar::UsedUnitName() {
  CreateNewEntity(GetActiveEntity(), stUses, Token());
  if (Lexer()->Kind() == ptString) {
    NextToken();
    return;
  }
  TZvPasParserBase::UsedUnitName();
}

// Climbs to the nearest enclosing routine, or to the root, so a nested routine becomes a child of
// the outer one and not of its last variable. The name stays empty until FunctionProcedureName.
void TQxPasPar::OpenRoutine(TQxStatementType AKind) {
  TQxParEntity* active = GetActiveEntity();
  while (active->Parent() && !QxIsRoutineKind(active->StatementKind())) active = active->Parent();
  ++fMethodLevel;
  fActiveEntity = CreateNewEntity(active, AKind, UnicodeString());
}

void TQxPasPar::ProcedureMethodDeclaration() {
  OpenRoutine(stProcedure);
  TZvPasParserBase::ProcedureMethodDeclaration();
}

void TQxPasPar::FunctionMethodDeclaration() {
  OpenRoutine(stFunction);
  TZvPasParserBase::FunctionMethodDeclaration();
}

void TQxPasPar::FunctionProcedureName() {
  GetActiveEntity()->SetNameEnt(Token());
  TZvPasParserBase::FunctionProcedureName();
}

// Takes back what OpenRoutine did. The level has to drop too, since no END will come to lower it.
void TQxPasPar::RoutineWithoutBody() {
  // A forward or external declaration is whole at its semicolon; what
  // follows is not its body.
  TQxParEntity* active = GetActiveEntity();
  if (QxIsRoutineKind(active->StatementKind())) {
    active->EndLineNumber = active->StartLineNumber;
    if (active->Parent()) fActiveEntity = active->Parent();
    if (fMethodLevel > 0) --fMethodLevel;
  }
}

// After the base step the last parameter is still active. The routine must be active again before
// its result type is read, or TypeReference would write that type to the parameter.
void TQxPasPar::FormalParameterList() {
  TZvPasParserBase::FormalParameterList();
  TQxParEntity* active = GetActiveEntity();
  if (active->StatementKind() == stFormalParam) fActiveEntity = active->Parent();
}

// Opens an unnamed entry beside the previous parameter, not below it; GroupName gives it the first
// name of the section.
void TQxPasPar::FormalParameterSection() {
  TQxParEntity* active = GetActiveEntity();
  TQxParEntity* parent = active->StatementKind() == stFormalParam ? active->Parent() : active;
  fActiveEntity = CreateNewEntity(parent, stFormalParam, UnicodeString());
  fFirstNameOfGroup = true;
  TZvPasParserBase::FormalParameterSection();
}

// Handles names that share one type. For "A, B: Integer" the open entry becomes A; at B, A joins
// fWorkList and B gets an entry of its own. TypeReference then gives Integer to B, which is
// active, and to the waiting A.
void TQxPasPar::GroupName(TQxStatementType AKind) {
  TQxParEntity* active = GetActiveEntity();
  if (fFirstNameOfGroup) {
    fFirstNameOfGroup = false;
    active->SetNameEnt(Token());
    return;
  }
  fWorkList->Add(active);
  fActiveEntity = CreateNewEntity(active->Parent(), AKind, Token());
}

void TQxPasPar::ParameterName() {
  GroupName(stFormalParam);
  TZvPasParserBase::ParameterName();
}

void TQxPasPar::TypeReference() {
  TQxParEntity* active = GetActiveEntity();
  UnicodeString text = Token();
  active->TypeEnt = text;
  for (int i = 0, n = fWorkList->GetCount(); i < n; ++i) fWorkList->GetItem(i)->TypeEnt = text;
  // Emptied so that the next group's type does not overwrite these entries.
  fWorkList->Clear();
  TZvPasParserBase::TypeReference();
}

// Opens an unnamed entry for GroupName or TypeName to fill. In a function the first variable
// becomes a stLocalVar below it; with that one active, the next is added to the same parent with
// the same kind.
TQxParEntity* TQxPasPar::OpenDeclaration(TQxStatementType ASectionKind, TQxStatementType ALocalKind) {
  // Directly under the root a section's kind, below anything else a local
  // one; a declaration after another of its kind is its sibling.
  TQxParEntity* active = GetActiveEntity();
  TQxStatementType k = active->StatementKind();
  if (active == fRootEntity.get()) return CreateNewEntity(active, ASectionKind, UnicodeString());
  if (k == ASectionKind || k == ALocalKind) return CreateNewEntity(active->Parent(), k, UnicodeString());
  return CreateNewEntity(active, ALocalKind, UnicodeString());
}

void TQxPasPar::VarDeclaration() {
  fActiveEntity = OpenDeclaration(stVar, stLocalVar);
  fFirstNameOfGroup = true;
  TZvPasParserBase::VarDeclaration();
}

void TQxPasPar::VarName() {
  TQxParEntity* active = GetActiveEntity();
  // The kind counts only from the second name on; the first one fills the entry that
  // OpenDeclaration made.
  GroupName(active->Parent() == fRootEntity.get() ? stVar : stLocalVar);
  TZvPasParserBase::VarName();
}

void TQxPasPar::ConstantDeclaration() {
  fActiveEntity = OpenDeclaration(stConst, stLocalConst);
  fFirstNameOfGroup = true;
  TZvPasParserBase::ConstantDeclaration();
}

void TQxPasPar::ConstantName() {
  TQxParEntity* active = GetActiveEntity();
  GroupName(active->Parent() == fRootEntity.get() ? stConst : stLocalConst);
  TZvPasParserBase::ConstantName();
}

void TQxPasPar::ConstantValue() {
  // Stores the single token at which this step is entered, not a whole expression.
  GetActiveEntity()->ValueEnt = Token();
  TZvPasParserBase::ConstantValue();
}

void TQxPasPar::TypeDeclaration() {
  // Kept for ClassType, which may need the name for a second entry.
  fNameInTypeDecl = Token();
  fActiveEntity = OpenDeclaration(stType, stLocalType);
  TZvPasParserBase::TypeDeclaration();
}

void TQxPasPar::TypeName() {
  GetActiveEntity()->SetNameEnt(Token());
  TZvPasParserBase::TypeName();
}

void TQxPasPar::TypeKind() {
  // For an enumeration this is the "(" that Expected extends with the members.
  GetActiveEntity()->TypeEnt = Token();
  TZvPasParserBase::TypeKind();
}

// A top-level type turns into the class itself. Any other active entry, such as a local type, gets
// the class as a child under the same name. In both cases the members read by the base step hang
// below the class.
void TQxPasPar::ClassType() {
  TQxParEntity* active = GetActiveEntity();
  if (active->StatementKind() == stType)
    active->SetStatementKind(stClass);
  else
    fActiveEntity = CreateNewEntity(active, stClass, fNameInTypeDecl);
  fNameInTypeDecl.clear();
  TZvPasParserBase::ClassType();
  // Fetched again because the members may have moved the active entry. The step up leaves the
  // class, so that what follows is not added as a member.
  active = GetActiveEntity();
  if (active->Parent()) fActiveEntity = active->Parent();
}

// Starting from an empty TypeEnt, TBase and then IFoo give "TBase,IFoo". A closing parenthesis is
// not taken as the first name.
void TQxPasPar::AncestorIdentifier() {
  TQxParEntity* active = GetActiveEntity();
  if (active->StatementKind() == stClass) {
    if (!active->TypeEnt.empty())
      active->TypeEnt += u"," + Token();
    else if (!Lexer()->IsSymbol(u")"))
      active->TypeEnt = Token();
  }
  TZvPasParserBase::AncestorIdentifier();
}

// The base step leaves the member active. Stepping up afterwards makes the class active again, so
// the next member becomes its sibling and not its child.
void TQxPasPar::ClassMethodOrProperty() {
  TZvPasParserBase::ClassMethodOrProperty();
  TQxParEntity* active = GetActiveEntity();
  // A method heading in a class has no body here: its parameters are not
  // locals of every later line.
  if (QxIsRoutineKind(active->StatementKind()) && active->EndLineNumber == 0)
    active->EndLineNumber = active->StartLineNumber;
  if (active->Parent()) fActiveEntity = active->Parent();
}

// The kind is read from the keyword before the base step moves past it. A CLASS seen just before
// makes it a class function or class procedure, and the mark is used up here so that the next
// heading starts without it.
void TQxPasPar::ClassMethodHeading() {
  const TZvPasLexer& L = *Lexer();
  TQxStatementType kind = stProcedure;
  if (fInClass) {
    kind = L.IsKey(u"FUNCTION") ? stClassFunction : stClassProcedure;
    fInClass = false;
  } else if (L.IsKey(u"FUNCTION")) {
    kind = stFunction;
  } else if (L.IsKey(u"CONSTRUCTOR")) {
    kind = stConstructor;
  } else if (L.IsKey(u"DESTRUCTOR")) {
    kind = stDestructor;
  }
  fActiveEntity = CreateNewEntity(GetActiveEntity(), kind, UnicodeString());
  TZvPasParserBase::ClassMethodHeading();
}

void TQxPasPar::ClassMethodName() {
  GetActiveEntity()->SetNameEnt(Token());
  TZvPasParserBase::ClassMethodName();
}

void TQxPasPar::ClassProperty() {
  fActiveEntity = CreateNewEntity(GetActiveEntity(), stProperty, UnicodeString());
  TZvPasParserBase::ClassProperty();
}

void TQxPasPar::PropertyName() {
  // The CLASS of a class property must not turn the following method into a class method.
  fInClass = false;
  GetActiveEntity()->SetNameEnt(Token());
  TZvPasParserBase::PropertyName();
}

// While the flag is set, Expected adds names to the active type. The guard resets it when the base
// step raises as well, so a broken list does not affect later types.
void TQxPasPar::IdentifierList(void (TZvPasParserBase::*ANameStep)()) {
  fStartIdentifierList = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{fStartIdentifierList};
  TZvPasParserBase::IdentifierList(ANameStep);
}

void TQxPasPar::ImplementationSection() {
  // Returns without reading a token; Parse has then also set the base parser to interface only.
  if (!fWithImplementation) return;
  TZvPasParserBase::ImplementationSection();
}

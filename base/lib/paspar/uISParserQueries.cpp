// The queries over the script tree: completion lists, type chains,
// parameter hints, name look-ups and entities made from head texts. Names
// compare case-folded (ASCII letters) unless a rule wants them exact.
#include <algorithm>
#include <unordered_set>

#include "iZRLStrings.h"
#include "uISParser.h"

namespace {

// Comparing the lengths first spares the two upper-cased copies for names that cannot match. This
// relies on UpperCase keeping the length, which holds while only ASCII letters are folded.
bool SameName(StringView a, StringView b) { return a.size() == b.size() && UpperCase(a) == UpperCase(b); }

// 1-based position of ASub in AText, 0 when absent (as the texts are read).
size_t PosOf(StringView ASub, StringView AText) {
  size_t p = AText.find(ASub);
  return p == StringView::npos ? 0 : p + 1;
}

// Type chains write each level as exactly two characters, so 7 becomes "07". The readers of a
// chain rely on that width when they look at the two characters in front of a type name.
UnicodeString TwoDigits(int32_t AValue) { return ZRLString::PadL(IntToStr(AValue), 2, u'0'); }

bool IsDigitChar(Char c) { return c >= u'0' && c <= u'9'; }

// Splits at "." and drops the empty parts.
std::vector<UnicodeString> DottedParts(StringView AText) {
  // Empty parts vanish wherever they stand: "A..B." gives "A" and "B", and "" or "." gives an
  // empty vector, so callers must check the size before taking a part.
  std::vector<UnicodeString> parts;
  size_t start = 0;
  // The index runs one past the end, so that the end of the text closes the last part just as a
  // dot does.
  for (size_t i = 0; i <= AText.size(); ++i) {
    if (i == AText.size() || AText[i] == u'.') {
      if (i > start) parts.emplace_back(AText.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Walks depth-first below AEntity until AVisit answers false; false then.
bool WalkUntil(TQxParEntity* AEntity, const std::function<bool(TQxParEntity*)>& AVisit) {
  // An entity is visited before its children, and AEntity itself is not visited. A false answer
  // passes up through all levels of the recursion and ends the whole walk. The visited entity is
  // used again for the descent, so AVisit must not free it.
  for (int i = 0; i < AEntity->ChildCount(); ++i) {
    TQxParEntity* c = AEntity->Child(i);
    if (!AVisit(c)) return false;
    if (!WalkUntil(c, AVisit)) return false;
  }
  return true;
}

enum TPiece { pcEnd, pcProcedure, pcFunction, pcNumeric, pcString, pcBoolean, pcIdentifier, pcSymbol };

bool IsPieceStop(Char c) {
  return c == u'(' || c == u')' || c == u',' || c == u':' || c == u';' || c == u'<' || c == u'>';
}

bool IsWordChar(Char c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// The next piece of a head text, taken off ARest.
TPiece ReturnPiece(UnicodeString& ARest, UnicodeString& AText) {
  // Trimming first means that the rest starts with a non-blank character or is empty. AText stays
  // empty for the end of the text and for the two routine words; the other pieces fill it.
  ARest = Trim(ARest);
  AText.clear();
  if (ARest.empty()) return pcEnd;
  // Matching is done on the upper-cased copy, while erasing and copying use ARest, so that names
  // keep their spelling. The lengths taken from the copy fit ARest because folding does not change
  // the length.
  UnicodeString up = UpperCase(ARest);
  auto startsWith = [&](StringView w) { return StringView(up).substr(0, w.size()) == w; };
  // A type word counts only as a whole word: StringReplace is a name.
  auto wordAt = [&](StringView w) { return startsWith(w) && (up.size() == w.size() || !IsWordChar(up[w.size()])); };
  // The blank belongs to the word: "procedure Run" yields pcProcedure and leaves "Run", while a
  // bare "procedure" falls through and is read as an identifier.
  if (startsWith(u"PROCEDURE ")) {
    ARest.erase(0, 10);
    return pcProcedure;
  }
  if (startsWith(u"FUNCTION ")) {
    ARest.erase(0, 9);
    return pcFunction;
  }
  struct TTypeWord {
    StringView Upper;
    const char16_t* Text;
    TPiece Kind;
  };
  // The text handed back has the table's spelling, whatever the case of the input. "variable"
  // comes back as "Variable" but with the kind pcNumeric, so callers that test the kind treat it
  // like Numeric.
  static const TTypeWord kTypes[] = {{u"NUMERIC", u"Numeric", pcNumeric},
                                     {u"VARIABLE", u"Variable", pcNumeric},
                                     {u"STRING", u"String", pcString},
                                     {u"BOOLEAN", u"Boolean", pcBoolean}};
  for (const TTypeWord& t : kTypes) {
    if (wordAt(t.Upper)) {
      ARest.erase(0, t.Upper.size());
      AText = t.Text;
      return t.Kind;
    }
  }
  // The first character is neither a blank nor a stop here, so the identifier has at least one
  // character and each call shortens ARest. Characters such as a dot or an operator do not stop
  // it: "a.b+1)" gives "a.b+1".
  if (!IsPieceStop(ARest[0])) {
    size_t n = 0;
    while (n < ARest.size() && ARest[n] != u' ' && !IsPieceStop(ARest[n])) ++n;
    AText = ARest.substr(0, n);
    ARest.erase(0, n);
    return pcIdentifier;
  }
  AText = ARest.substr(0, 1);
  ARest.erase(0, 1);
  return pcSymbol;
}

}  // namespace

// ---------------------------------------------------------------------------
// Entity texts and tests

bool TQxParEntity::IsLocalParam() const { return fParent && QxIsRoutineKind(fParent->fStatementKind); }

bool TQxParEntity::IsLocalParamAtLine(int32_t ALine, const UnicodeString& AModuleName) const {
  // Line numbers mean something only within one module, so the module must match exactly before
  // they are compared.
  if (!IsLocalParam() || AModuleName != ModuleName) return false;
  // The start line counts and the end line does not: a routine from 10 to 20 covers 10 to 19. An
  // end line of 0 means that no end is known, and the routine then covers every line from its
  // start.
  return ALine >= fParent->StartLineNumber && (ALine < fParent->EndLineNumber || fParent->EndLineNumber == 0);
}

bool TQxParEntity::IsCorrectParentClass(const UnicodeString& AClass, const UnicodeString& AIdentifier,
                                        int32_t& ALevel) const {
  ALevel = 0;
  if (!fParent) return false;
  // Below a parent that is not a class the type chain plays no part: the identifier must spell the
  // parent's whole path, and the level is always 1.
  if (fParent->fStatementKind != stClass) {
    ALevel = 1;
    // The path ends with the parent's own name: most entities fail on that
    // before their whole path is built.
    StringView id(AIdentifier);
    size_t dot = id.rfind(u'.');
    if (!SameName(dot == StringView::npos ? id : id.substr(dot + 1), fParent->fNameEnt)) return false;
    return SameName(fParent->FullPath(), AIdentifier);
  }
  UnicodeString chain = UpperCase(AClass);
  // The semicolon makes the name match only up to its end in the chain. The chain is 0-based and p
  // is 1-based, so the two level digits stand at p - 3 and p - 2.
  size_t p = PosOf(UpperCase(fParent->fNameEnt) + u";", chain);
  // The digits show that the hit starts at the beginning of a type name. In "00TBASE;" a class
  // BASE is found at position 4, but the characters before it are "0T", so it is rejected; TBASE
  // is found at 3 behind "00" and gets level 0.
  if (p > 2 && IsDigitChar(chain[p - 3]) && IsDigitChar(chain[p - 2])) {
    ALevel = (chain[p - 3] - u'0') * 10 + (chain[p - 2] - u'0');
    return true;
  }
  return false;
}

UnicodeString TQxParEntity::Arguments() const {
  // The text is built in two passes. The first lists the stFormalParam children, skipping locals,
  // as "(A: Integer; B: String)"; the second adds the type, or replaces the list by the one in
  // Param.
  UnicodeString s = u"(";
  switch (fStatementKind) {
    case stFunction:
    case stProcedure:
    case stConstructor:
    case stDestructor:
    case stClassFunction:
    case stClassProcedure:
      for (int i = 0; i < ChildCount(); ++i) {
        const TQxParEntity* c = Child(i);
        if (c->fStatementKind != stFormalParam) continue;
        if (s.size() > 1) s += u"; ";
        s += c->fNameEnt + u": " + c->TypeEnt;
      }
      break;
    default:
      break;
  }
  // A lone opening bracket means that no parameter was added, so a routine without parameters
  // shows no brackets at all.
  if (s == u"(")
    s.clear();
  else
    s += u")";
  switch (fStatementKind) {
    case stFunction:
    case stProcedure:
    case stFormalParam:
    case stVar:
    case stType:
    case stConst:
    case stLocalVar:
    case stLocalType:
    case stLocalConst:
    case stClassFunction:
    case stProperty:
    case stIndexProperty:
    case stEnumVar:
    case stEnumSetVar:
    case stMethod: {
      // A parameter list in Param wins over the children. "function Pos(A: String): Integer" gives
      // "(A: String): Integer"; without such a list, TypeEnt is appended to what the children
      // gave. Constructors, destructors and class procedures skip this step and keep the
      // children's list.
      UnicodeString formal = ParamFormalParMethod();
      if (!formal.empty()) {
        s = u"(" + formal + u")";
        UnicodeString result = ParamResultMethod();
        if (!result.empty()) s += u": " + result;
      } else if (!TypeEnt.empty()) {
        s += u": " + TypeEnt;
      }
      break;
    }
    default:
      break;
  }
  return s;
}

UnicodeString TQxParEntity::NameWithParent() const {
  if (fParent && fParent->fStatementKind == stClass) return fParent->fNameEnt + u"." + fNameEnt;
  return fNameEnt;
}

UnicodeString TQxParEntity::ParentClass() const {
  return fParent && fParent->fStatementKind == stClass ? fParent->fNameEnt : UnicodeString();
}

UnicodeString TQxParEntity::FullPath() const {
  // The root answers with an empty path, so its name never appears: a local X of a routine Run
  // below the root has the path "Run.X".
  if (!fParent) return {};
  UnicodeString up = fParent->FullPath();
  return up.empty() ? fNameEnt : up + u"." + fNameEnt;
}

UnicodeString TQxParEntity::ParamTypeMethod() const {
  size_t b = Param.find(u' ');
  return b == UnicodeString::npos ? UnicodeString() : Param.substr(0, b);
}

UnicodeString TQxParEntity::ParamNameMethod() const {
  size_t b = Param.find(u' ');
  size_t o = Param.find(u'(');
  // A bracket in front of the first blank means that the text has no leading routine word. This is
  // the case for "(Value, Digits)" as CreateNewEntityByHeadFunc stores it, and the name is then
  // empty.
  if (b == UnicodeString::npos || o == UnicodeString::npos || o <= b) return {};
  return Param.substr(b + 1, o - b - 1);
}

UnicodeString TQxParEntity::ParamFormalParMethod() const {
  size_t o = Param.find(u'(');
  size_t c = Param.find(u')');
  // The list ends at the first closing bracket. "()" passes this test and yields an empty text, so
  // callers cannot tell it from a text without brackets.
  if (o == UnicodeString::npos || c == UnicodeString::npos || c <= o) return {};
  return Param.substr(o + 1, c - o - 1);
}

UnicodeString TQxParEntity::ParamResultMethod() const {
  // The word is compared exactly, in lower case; any other first word means that there is no
  // result type.
  if (ParamTypeMethod() != u"function") return {};
  UnicodeString rest;
  // With a parameter list the first colon may belong to a parameter, so the result is looked for
  // behind "):" with nothing between the two characters. Without brackets the first colon will do.
  if (Param.find(u'(') != UnicodeString::npos) {
    size_t p = Param.find(u"):");
    if (p == UnicodeString::npos) return {};
    rest = Param.substr(p + 2, 255);
  } else {
    size_t p = Param.find(u':');
    if (p == UnicodeString::npos) return {};
    rest = Param.substr(p + 1, 255);
  }
  return Trim(rest);
}

// ---------------------------------------------------------------------------
// Queries

TQxParEntity* TQxPasPar::FindEntityByName(TQxParEntity* AParent, const UnicodeString& AName, int32_t ALine) {
  if (AName.empty()) return nullptr;
  TQxParEntity* parent = AParent ? AParent : fRootEntity.get();
  for (int i = 0; i < parent->ChildCount(); ++i) {
    TQxParEntity* c = parent->Child(i);
    // Children are tried in order, and a routine that covers ALine is searched before its later
    // siblings. A local of that routine is therefore found before a global of the same name that
    // stands after the routine.
    if (SameName(c->NameEnt(), AName)) return c;
    if ((c->StatementKind() == stFunction || c->StatementKind() == stProcedure) && c->StartLineNumber <= ALine &&
        ALine <= c->EndLineNumber) {
      if (TQxParEntity* hit = FindEntityByName(c, AName, ALine)) return hit;
    }
  }
  return nullptr;
}

bool TQxPasPar::IsTypeOrAncestor(const UnicodeString& AName, const UnicodeString& AAncestor) {
  std::vector<UnicodeString> visited;
  return TypeOrAncestor(AName, AAncestor, visited);
}

bool TQxPasPar::TypeOrAncestor(const UnicodeString& AName, const UnicodeString& AAncestor,
                               std::vector<UnicodeString>& AVisited) {
  if (SameName(AName, AAncestor)) return true;
  // A type named as its own ancestor, directly or through others, ends.
  UnicodeString up = UpperCase(AName);
  if (std::find(AVisited.begin(), AVisited.end(), up) != AVisited.end()) return false;
  AVisited.push_back(up);
  TQxParEntity* e = FindEntityByName(fRootEntity.get(), AName, -1);
  if (!e) return false;
  if (!e->TypeEnt.empty() && !SameName(e->TypeEnt, AAncestor)) return TypeOrAncestor(e->TypeEnt, AAncestor, AVisited);
  return SameName(e->TypeEnt, AAncestor);
}

// AName goes in as an upper-cased name and comes out as the upper-cased type of the hit, which
// lets GetTypeChain climb by calling again with the same variable. On a miss it is left unchanged.
// AParentType, when given, restricts hits to members of that type or of its ancestors.
TQxParEntity* TQxPasPar::SubSearch(TQxParEntity* AStart, int AMode, UnicodeString& AName,
                                   const UnicodeString& AParentType, int32_t ALine, const UnicodeString& AModuleName) {
  for (int i = 0; i < AStart->ChildCount(); ++i) {
    TQxParEntity* c = AStart->Child(i);
    bool match = UpperCase(c->NameEnt()) == AName &&
                 (AParentType.empty() || (c->Parent() && IsTypeOrAncestor(AParentType, c->Parent()->NameEnt())));
    if (match) {
      // Mode 1 accepts only locals and parameters of a routine that covers ALine in the module,
      // mode 0 only entities outside routines, and any other mode accepts every match. A rejected
      // match does not end the search; its children are still looked at.
      bool accepted = AMode == 1 ? c->IsLocalParamAtLine(ALine, AModuleName) : AMode == 0 ? !c->IsLocalParam() : true;
      if (accepted) {
        AName = UpperCase(c->TypeEnt);
        return c;
      }
    }
    if (c->ChildCount() > 0) {
      if (TQxParEntity* hit = SubSearch(c, AMode, AName, AParentType, ALine, AModuleName)) {
        AName = UpperCase(hit->TypeEnt);
        return hit;
      }
    }
  }
  return nullptr;
}

void TQxPasPar::GetTypeChain(const UnicodeString& AIdentifier, int32_t ALine, const UnicodeString& AModuleName,
                             UnicodeString& AChain, UnicodeString& ATypeName) {
  AChain.clear();
  ATypeName.clear();
  if (AIdentifier.empty()) return;
  UnicodeString module = AModuleName.empty() ? QxModuleNames[2] : AModuleName;
  UnicodeString u = UpperCase(AIdentifier);
  TQxParEntity* e = nullptr;
  size_t dot = u.rfind(u'.');
  if (dot == UnicodeString::npos) {
    // Locals are tried before everything else, so that they hide globals of the same name. The
    // second search can use u again because a miss does not change it.
    e = SubSearch(fRootEntity.get(), 1, u, {}, ALine, module);
    if (!e) e = SubSearch(fRootEntity.get(), 0, u, {}, ALine, module);
  } else {
    UnicodeString qualifier = AIdentifier.substr(0, dot);
    u = u.substr(dot + 1);
    UnicodeString qChain, qType;
    // The qualifier is resolved first, by recursion: for "A.B.C" the type of "A.B" is found, and
    // then C is sought in that type or its ancestors. If that type comes out empty, C is accepted
    // below any parent.
    GetTypeChain(qualifier, ALine, {}, qChain, qType);
    e = SubSearch(fRootEntity.get(), -1, u, qType, ALine, module);
  }
  if (!e) return;
  int level;
  if (e->StatementKind() == stClass) {
    // A class starts the chain with itself at level 0 and its ancestor at level 1. Any other
    // entity starts with its type at level 0, so the loop continues from a different level.
    AChain = u"00" + e->NameEnt() + u";01" + e->TypeEnt;
    level = 2;
    ATypeName = e->NameEnt();
  } else {
    AChain = u"00" + e->TypeEnt;
    level = 1;
    ATypeName = e->TypeEnt;
  }
  u = UpperCase(e->TypeEnt);
  // With Edit1: TEdit, TEdit descending from TControl and TControl from nothing, the chain grows
  // from "00TEdit" to "00TEdit;01TControl;02". The empty last level puts a semicolon behind
  // TControl, which IsCorrectParentClass needs to find it. The bound on the level ends the climb
  // when types name each other in a circle.
  while (e && !u.empty() && level <= 19) {
    e = SubSearch(fRootEntity.get(), -1, u, {}, ALine, module);
    if (e) AChain += u";" + TwoDigits(level) + e->TypeEnt;
    ++level;
  }
}

bool TQxPasPar::CorrrectCompletion(const UnicodeString& AFilter, const UnicodeString& AIdentifier,
                                   const UnicodeString& AType, const UnicodeString& AModuleName, int32_t ALine,
                                   bool AFindAtBegin, TStrings* AResultList) {
  ZRL_ASSERT(AResultList != nullptr);
  AResultList->Clear();
  UnicodeString chain, typeName;
  GetTypeChain(AIdentifier, ALine, AModuleName, chain, typeName);
  const UnicodeString filter = UpperCase(AFilter);
  bool found = false;
  struct TItem {
    UnicodeString Key;
    TQxParEntity* Entity;
  };
  std::vector<TItem> items;
  std::unordered_set<UnicodeString> keys;
  WalkUntil(fRootEntity.get(), [&](TQxParEntity* e) {
    UnicodeString name = UpperCase(e->NameEnt());
    bool match = filter.empty() || (AFindAtBegin ? StringView(name).substr(0, filter.size()) == filter
                                                  : name.find(filter) != UnicodeString::npos);
    // The answer true means only that the walk goes on; the children of an entity that does not
    // fit are still visited.
    if (!match) return true;
    int32_t level = 0;
    // With an identifier only the members it leads to are candidates. Without one, these are the
    // root's direct children and the locals and parameters visible at ALine.
    bool candidate = !AIdentifier.empty() ? e->IsCorrectParentClass(chain, AIdentifier, level)
                                          : (e->IsFirstLevel() || e->IsLocalParamAtLine(ALine, AModuleName));
    if (!candidate || e->StatementKind() == stUses) return true;
    UnicodeString key;
    // The blank marks a local or parameter. It also keeps the key from starting with digits, so
    // the sort by level leaves such an item where it is.
    if (e->IsLocalParamAtLine(ALine, AModuleName)) key = u" ";
    if (!chain.empty()) key += TwoDigits(level);
    key += e->NameEnt();
    // Of several entities with the same key only the first in tree order is listed. The level is
    // part of the key, so a member redeclared in an ancestor appears once for each level.
    if (keys.insert(key).second) items.push_back({key, e});
    if (name == filter) found = true;
    return true;
  });
  // By the two-digit level where both keys begin with one; any other item
  // compares equal to all, so it keeps its place, and equal items keep the
  // order in which the tree gave them.
  auto levelOf = [](const UnicodeString& k) {
    return k.size() >= 2 && IsDigitChar(k[0]) && IsDigitChar(k[1]) ? (k[0] - u'0') * 10 + (k[1] - u'0') : -1;
  };
  std::vector<size_t> slots;
  std::vector<TItem> leveled;
  for (size_t i = 0; i < items.size(); ++i)
    if (levelOf(items[i].Key) >= 0) {
      slots.push_back(i);
      leveled.push_back(items[i]);
    }
  std::stable_sort(leveled.begin(), leveled.end(),
                   [&](const TItem& a, const TItem& b) { return levelOf(a.Key) < levelOf(b.Key); });
  // The sorted items go back only into the places that levelled items held: "02A", "B", "01C"
  // becomes "01C", "B", "02A".
  for (size_t i = 0; i < slots.size(); ++i) items[slots[i]] = leveled[i];
  // The list receives pointers to entities that the tree owns, so they must not be used after
  // those entities are cleared.
  for (const TItem& it : items) AResultList->AddObject(it.Key, it.Entity);
  fLastResultList->Assign(*AResultList);
  fLastParamRec.LastResult = found;
  return found;
}

UnicodeString TQxPasPar::GetParameters(const UnicodeString& AFullName, int32_t ALine) {
  if (AFullName.empty()) return {};
  UnicodeString n = UpperCase(AFullName);
  // The completion code asks again for the same call, so the last answer is kept under the
  // upper-cased name and the line. A fresh record holds an empty name and cannot match, since
  // empty names have already returned.
  if (n == fLastParamRec.LastFullname && ALine == fLastParamRec.LastY) return fLastParamRec.LastResultParams;
  UnicodeString result;
  // The answer is remembered for the next call however the search ends.
  auto remember = [&] {
    fLastParamRec.LastFullname = n;
    fLastParamRec.LastY = ALine;
    fLastParamRec.LastResultParams = result;
  };
  try {
    // Param gives the bare list without brackets, while Arguments gives it with brackets and,
    // where there is one, the type.
    auto textOf = [](const TQxParEntity& e) { return !e.Param.empty() ? e.ParamFormalParMethod() : e.Arguments(); };
    std::vector<UnicodeString> parts = DottedParts(n);
    if (parts.size() < 2) {
      if (TQxParEntity* e = FindEntityByName(fRootEntity.get(), n, ALine)) result = textOf(*e);
    } else {
      UnicodeString chain, typeName;
      // Only the last two parts count: for "A.B.C" the type chain of B is built and C is looked up
      // along it.
      GetTypeChain(parts[parts.size() - 2], ALine, {}, chain, typeName);
      const UnicodeString& last = parts.back();
      size_t best = 255;
      WalkUntil(fRootEntity.get(), [&](TQxParEntity* e) {
        if (UpperCase(e->NameEnt()) != last) return true;
        size_t p = e->Parent() ? PosOf(e->Parent()->NameEnt(), chain) : 0;
        // The smallest position in the chain wins, which is the class nearest to the qualifier's
        // own type. In "00TEdit;01TControl" TEdit stands at 3 and TControl at 11, so a method of
        // TEdit hides the one it overrides. Positions from 255 on are ignored.
        if (p > 0 && p < best) {
          result = textOf(*e);
          best = p;
        }
        return true;
      });
    }
  } catch (...) {
    remember();
    throw;
  }
  remember();
  return result;
}

UnicodeString TQxPasPar::CorrectTextForNameFull(const UnicodeString& AText) {
  std::vector<UnicodeString> parts = DottedParts(AText);
  // The last part is the member itself and stays as written; a text without a dot is therefore
  // returned unchanged. Each qualifier is looked up on its own, and one without a hit or without a
  // type keeps its text.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    TQxParEntity* hit = nullptr;
    WalkUntil(fRootEntity.get(), [&](TQxParEntity* e) {
      // The part as written: a part in lower case never matches.
      if (e->StatementKind() != stClass && UpperCase(e->NameEnt()) == parts[i]) {
        hit = e;
        return false;
      }
      return true;
    });
    if (hit && !hit->TypeEnt.empty()) parts[i] = hit->TypeEnt;
  }
  UnicodeString out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += u".";
    out += parts[i];
  }
  return out;
}

TQxParEntity* TQxPasPar::CreateNewEntityByHeadFunc(const UnicodeString& AModuleName, TQxParEntity* AParent,
                                                   const UnicodeString& AFuncStr) {
  UnicodeString rest = AFuncStr, text;
  // The head must begin with the routine's name. A leading "function " or "procedure ", a type
  // word or an empty text gives null, and no entity is made.
  if (ReturnPiece(rest, text) != pcIdentifier) return nullptr;
  TQxParEntity* e = CreateNewEntity(fRootEntity.get(), stFunction, text);
  e->ModuleName = AModuleName;
  rest = Trim(rest);
  size_t close = rest.find(u')');
  // For "Round(Value, Digits): Numeric" the name is already taken off, Param becomes "(Value,
  // Digits)" with its brackets, and ": Numeric" is left for the result type.
  if (!rest.empty() && rest[0] == u'(' && close != UnicodeString::npos) {
    e->Param = rest.substr(0, close + 1);
    rest.erase(0, close + 1);
  } else {
    // CreateNewEntity may hand back an entity that already exists under this name, so a parameter
    // text from an earlier head has to be removed.
    e->Param.clear();
  }
  UnicodeString colon;
  if (ReturnPiece(rest, colon) == pcSymbol && colon == u":") {
    TPiece type = ReturnPiece(rest, text);
    // Only the built-in type words keep their text. Whatever else follows the colon, such as
    // "TObject" or nothing at all, is stored as "TRUE".
    e->TypeEnt = (type == pcNumeric || type == pcString || type == pcBoolean) ? text : UnicodeString(u"TRUE");
  }
  return e;
}

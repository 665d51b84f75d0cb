/*
 * Implements the cursor over the type-ahead items, the holder of a roll's SQL pieces, and the
 * points where the host plugs in its roll form and roll master. The SQL holder takes pieces in
 * through checking Add methods, and can be written to a parameter list and read back, with
 * numbered keys tying the parts of a join together. The form service and the master factory are
 * process-wide: the host sets them, and ZvShowRoll and ZvNewRollMaster look them up at each call.
 */
#include "Roll.Interfaces.h"

#include <atomic>
#include <mutex>

#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iZelvo.h"
#include "uParams.h"

// ---------------------------------------------------------------------------
// Whisperer items

TZvWhispererItem::TZvWhispererItem(const UnicodeString& AID, const UnicodeString& AHaderCaption)
    : fIdentification(ZRLGuid::CreateNewPacked()), fID(AID), fHaderCaption(AHaderCaption) {}

// Delegates for the identification and the empty record ID, so an error item also gets a key of
// its own.
TZvWhispererItem::TZvWhispererItem(TError, const UnicodeString& AHaderCaption)
    : TZvWhispererItem(ZvWhispererNoID, AHaderCaption) {
  fIsError = true;
}

namespace {
// Tries one interface. The implicit conversion to I* gives the address of that base, which may
// differ from self, and the reference is counted before the pointer is handed out.
template <class I, class S>
bool Answer(S* self, const TGUID& iid, void** obj) {
  if (iid != I::IID) return false;
  I* p = self;
  p->_AddRef();
  *obj = p;
  return true;
}
}  // namespace

HRESULT TZvWhispererItem::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && Answer<IZvWhispererItem>(this, iid, obj)) return S_OK;
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

// Has to run before reading starts: until then an empty list still reports Eof as false.
void TZvWhispererItems::First() {
  fActualItem = 0;
  fEof = fItems->GetCount() < 1;
}

bool TZvWhispererItems::Next() {
  const int n = fItems->GetCount();
  // Judged from the position before the step. With two items the first Next moves to index 1 and
  // leaves Eof false, so the last item is still read; the second sets Eof, keeps the index and
  // returns false.
  fEof = fActualItem + 1 >= n;
  if (fActualItem >= n - 1) return false;
  ++fActualItem;
  return true;
}

IRef<IZvWhispererItem> TZvWhispererItems::GetItem() {
  // True only for an empty list, because Next stops the cursor at the last item.
  if (fActualItem >= fItems->GetCount()) return nullptr;
  return fItems->GetItem(fActualItem);
}

IRef<IZvWhispererItem> TZvWhispererItems::FindItem(const UnicodeString& AItemID) {
  const int n = fItems->GetCount();
  for (int i = 0; i < n; ++i) {
    IRef<IZvWhispererItem> item = fItems->GetItem(i);
    // The record ID would not do as a key, since error items share ZvWhispererNoID.
    if (item && item->GetIdentification() == AItemID) return item;
  }
  return nullptr;
}

HRESULT TZvWhispererItems::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && (Answer<IZvWhispererItems>(this, iid, obj) || Answer<IZvWhispererActuallySearched>(this, iid, obj)))
    return S_OK;
  return ZvQueryBaseInterfaces(this, iid, obj);
}

// ---------------------------------------------------------------------------
// Roll dynamic SQL

void TZvRollDynamicSQL::TZvRollDynamicSQLJoins::TZvRollDynamicSQLTweak::Add(const UnicodeString& ASQL) {
  if (ZRLString::IsBlank(ASQL)) throw EOnSQLHookTweakSqlIsEmpty(SOnSQLHookTweakSqlIsEmpty);
  if (fSQLs->IndexOf(ASQL) >= 0) throw EOnSQLHookTweakSqlAlreadyExists(SOnSQLHookTweakSqlAlreadyExists);
  fSQLs->Add(ASQL);
}

void TZvRollDynamicSQL::TZvRollDynamicSQLJoins::Add(const UnicodeString& AAlias, const UnicodeString& AJoinSQL,
                                                    const UnicodeString& ACondition) {
  // All checks come before the first list is touched, so a refused join leaves the three parallel
  // lists equally long.
  if (ZRLString::IsBlank(AAlias)) throw EOnSQLHookJoinsAliasIsEmpty(SOnSQLHookJoinsAliasIsEmpty);
  if (ZRLString::IsBlank(AJoinSQL)) throw EOnSQLHookJoinsJoinSQLIsEmpty(SOnSQLHookJoinsJoinSQLIsEmpty);
  if (ZRLString::IsBlank(ACondition)) throw EOnSQLHookJoinsConditionIsEmpty(SOnSQLHookJoinsConditionIsEmpty);
  if (fAliases->IndexOf(AAlias) >= 0)
    throw EOnSQLHookJoinsAliasAlreadyExists(Format(SOnSQLHookJoinsAliasAlreadyExists, {AAlias}));
  fAliases->Add(AAlias);
  fJoinSQLs->Add(AJoinSQL);
  fConditions->Add(ACondition);
}

void TZvRollDynamicSQL::TZvRollDynamicSQLJoins::Clear() {
  fAliases->Clear();
  fJoinSQLs->Clear();
  fConditions->Clear();
}

void TZvRollDynamicSQL::TZvRollDynamicSQLWhere::Add(const UnicodeString& ACondition) {
  if (ZRLString::IsBlank(ACondition)) throw EOnSQLHookWhereConditionIsEmpty(SOnSQLHookWhereConditionIsEmpty);
  fConditions->Add(ACondition);
}

void TZvRollDynamicSQL::Add(TZvRollDynamicSQL& ADSQL) {
  TZvRollDynamicSQLWhere& where = ADSQL.Where();
  for (int i = 0; i < where.GetCount(); ++i) fWhere.Add(where.GetCondition(i));
  TZvRollDynamicSQLJoins& joins = ADSQL.Joins();
  for (int i = 0; i < joins.GetCount(); ++i) fJoins.Add(joins.GetAlias(i), joins.GetJoinSQL(i), joins.GetCondition(i));
  auto& tweak = joins.Tweak();
  for (int i = 0; i < tweak.GetCount(); ++i) fJoins.Tweak().Add(tweak.GetSQL(i));
}

void TZvRollDynamicSQL::Assign(TZvRollDynamicSQL& ADSQL) {
  // Without this test ClearAll would empty the source before it is copied.
  if (&ADSQL == this) return;
  ClearAll();
  Add(ADSQL);
}

void TZvRollDynamicSQL::ClearAll() {
  fWhere.Clear();
  fJoins.Clear();
  fJoins.Tweak().Clear();
}

namespace {

// SaveToParams clears by this table; a new key family has to be added here too, or its old entries
// survive a save.
const char16_t* const kKeyFamilies[] = {ZvRollDynamicSQLWhereConditionKey, ZvRollDynamicSQLJoinsAliasKey,
                                        ZvRollDynamicSQLJoinsJoinSQLKey, ZvRollDynamicSQLJoinsConditionKey,
                                        ZvRollDynamicSQLJoinsTweakSQLKey};

bool StartsWith(const UnicodeString& AName, StringView APrefix) {
  return AName.size() >= APrefix.size() && StringView(AName).substr(0, APrefix.size()) == APrefix;
}

// Member names compare without regard to ASCII case, so the families are
// removed the same way.
bool InKeyFamily(const UnicodeString& AName) {
  for (const char16_t* key : kKeyFamilies) {
    StringView k(key);
    if (AName.size() >= k.size() && SameText(StringView(AName).substr(0, k.size()), k)) return true;
  }
  return false;
}

void Put(TZvParameters* AParams, StringView AKey, int N, const UnicodeString& AValue) {
  AParams->GetOrCreateParam(dtString, UnicodeString(AKey) + IntToStr(N))->SetAsString(AValue);
}

}  // namespace

// Parameters outside the key families stay untouched. The deletion runs from the end so that the
// indexes still to be visited do not shift.
void TZvRollDynamicSQL::SaveToParams(TZvParameters* AParams) {
  ZRL_ASSERT(AParams);
  // Higher numbers of an earlier save would otherwise come back at the next
  // load as conditions nobody set.
  for (int i = AParams->Count() - 1; i >= 0; --i)
    if (InKeyFamily(AParams->GetParam(i)->Name())) AParams->Delete(i);
  for (int i = 0; i < fWhere.GetCount(); ++i) Put(AParams, ZvRollDynamicSQLWhereConditionKey, i + 1, fWhere.GetCondition(i));
  for (int i = 0; i < fJoins.GetCount(); ++i) {
    // The three parts share one number, by which LoadFromParams brings them together.
    Put(AParams, ZvRollDynamicSQLJoinsAliasKey, i + 1, fJoins.GetAlias(i));
    Put(AParams, ZvRollDynamicSQLJoinsJoinSQLKey, i + 1, fJoins.GetJoinSQL(i));
    Put(AParams, ZvRollDynamicSQLJoinsConditionKey, i + 1, fJoins.GetCondition(i));
  }
  auto& tweak = fJoins.Tweak();
  for (int i = 0; i < tweak.GetCount(); ++i) Put(AParams, ZvRollDynamicSQLJoinsTweakSQLKey, i + 1, tweak.GetSQL(i));
}

void TZvRollDynamicSQL::LoadFromParams(TZvParameters* AParams, bool AAppend) {
  ZRL_ASSERT(AParams);
  if (!AAppend) fWhere.Clear();
  const StringView aliasKey(ZvRollDynamicSQLJoinsAliasKey);
  // Join SQL and join condition parameters match none of the branches below; they are fetched
  // through the alias they belong to.
  for (int i = 0; i < AParams->Count(); ++i) {
    TZvParameter* p = AParams->GetParam(i);
    const UnicodeString& name = p->Name();
    if (StartsWith(name, ZvRollDynamicSQLWhereConditionKey)) {
      fWhere.Add(p->GetAsString());
    } else if (StartsWith(name, aliasKey)) {
      // The number only pairs the parts of one join.
      UnicodeString suffix = name.substr(aliasKey.size());
      // For an alias parameter ending in "_3" the suffix is "3", so the two names looked up end in
      // "_3" as well.
      TZvParameter* join = AParams->ParamByName(UnicodeString(ZvRollDynamicSQLJoinsJoinSQLKey) + suffix);
      TZvParameter* condition = AParams->ParamByName(UnicodeString(ZvRollDynamicSQLJoinsConditionKey) + suffix);
      // An alias lacking either part is passed over without an error.
      if (join && condition) fJoins.Add(p->GetAsString(), join->GetAsString(), condition->GetAsString());
    } else if (StartsWith(name, ZvRollDynamicSQLJoinsTweakSQLKey)) {
      fJoins.Tweak().Add(p->GetAsString());
    }
  }
}

// ---------------------------------------------------------------------------

namespace {
std::atomic<TZvRollMasterFactory> gRollMasterFactory{nullptr};
}

void ZvSetRollMasterFactory(TZvRollMasterFactory AFactory) { gRollMasterFactory = AFactory; }

namespace {
std::mutex gShowRollLock;
IRef<IZvShowRoll> gShowRoll;
}  // namespace

void ZvSetShowRollService(const IRef<IZvShowRoll>& AService) {
  std::lock_guard<std::mutex> g(gShowRollLock);
  gShowRoll = AService;
}

bool ZvShowRoll(const IRef<IZvContext>& AContext, TForm* AParentForm, const TGUID& ARollClassID,
                TZvParameters* AParams, int32_t AMask, const UnicodeString& ASiteCommand) {
  IRef<IZvShowRoll> service;
  {
    // Only the copy is made under the lock, so the lock is not held while the form is shown. The
    // local reference keeps this service alive even if another one is registered meanwhile.
    std::lock_guard<std::mutex> g(gShowRollLock);
    service = gShowRoll;
  }
  if (!service || !AContext) return false;
  IRef<IZvRollProvider> provider = Supports<IZvRollProvider>(AContext);
  IRef<IZvRoll> roll = provider ? provider->GetRoll(ARollClassID, AMask) : nullptr;
  if (!roll) return false;
  return service->Execute(AContext, AParentForm, roll, AParams, ASiteCommand);
}

IRef<IZvRollMaster> ZvNewRollMaster() {
  // Read once, so the null test and the call use the same pointer even if another thread sets a
  // new factory in between.
  TZvRollMasterFactory factory = gRollMasterFactory.load();
  if (!factory) throw ENotImplemented(u"IZvRollMaster");
  return factory();
}

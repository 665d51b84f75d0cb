/*
 * Builds parameter records, fills them through many Add overloads, and compares and hashes them.
 * New and Create allocate the four shared members, which the default constructor leaves out, so a
 * record must come from one of them before any other method is used. The value overloads with
 * field codes or a moniker end in the overload with a kind, which raises the flags and then writes
 * the value into a parameter looked up by data type and name. The procedure forms hand the record
 * itself to a callback, which makes such Add calls of its own. Nothing here lowers a flag, removes
 * a code or drops a parameter.
 */
#include "uBOFieldRollParams.h"

#include <algorithm>

#include "iGenericsCollectionsFactory.h"

namespace {

// The flag is boxed on the heap so that copies of a record share it: raising it through one copy
// shows in the others.
IRef<IRc<TZvBooleanParameter>> NewFlag(bool AValue) {
  auto* p = new TZvBooleanParameter();
  p->SetAsBoolean(AValue);
  return TRc<TZvBooleanParameter>::New(p);
}

}  // namespace

TZvBOFieldRollParams ZvBOFieldRollParams::New() {
  TZvBOFieldRollParams r;
  r.InternalParams = TRc<TZvParameters>::New(new TZvParameters());
  r.InternalDependsOn = CFxHashSetFactory<int32_t>::New(0);
  r.RelatedFilter = NewFlag(false);
  r.ExistFilter = NewFlag(false);
  return r;
}

// The empty list made by New() is replaced at once. AInternalParams has to outlive the record and
// every copy sharing its members.
TZvBOFieldRollParams ZvBOFieldRollParams::New(TZvParameters* AInternalParams) {
  TZvBOFieldRollParams r = New();
  r.SetForeignInternalParams(AInternalParams);
  return r;
}

// Reads all four members of ASource, so a default-constructed record can't be cloned.
TZvBOFieldRollParams TZvBOFieldRollParams::Create(const TZvBOFieldRollParams& ASource) {
  TZvBOFieldRollParams r;
  // The copied list belongs to the new record even when ASource wraps a caller's list, so the
  // clone doesn't depend on that list's lifetime.
  r.InternalParams = TRc<TZvParameters>::New(ASource.Params()->CloneList());
  r.InternalDependsOn = CFxHashSetFactory<int32_t>::New(0);
  for (int32_t code : ASource.InternalDependsOn->ToArray()) r.InternalDependsOn->Add(code);
  // New boxes rather than copied references; otherwise raising a flag in the clone would raise it
  // in ASource too.
  r.RelatedFilter = NewFlag(ASource.GetRelatedFilter());
  r.ExistFilter = NewFlag(ASource.GetExistFilter());
  return r;
}

void TZvBOFieldRollParams::SetForeignInternalParams(TZvParameters* AInternalParams) {
  // The empty deleter leaves the list alone when the last reference goes.
  InternalParams = TRc<TZvParameters>::New(AInternalParams, [](TZvParameters*) {});
}

// pkRelated raises both flags, pkUnrelated only ExistFilter, pkNonFilter neither. Flags accumulate
// over calls: a pkRelated value followed by a pkNonFilter one leaves both true.
void TZvBOFieldRollParams::SetFlags(TZvBOFieldRollParamKind AKind) {
  if (AKind == pkRelated) SetRelatedFilter();
  if (AKind == pkRelated || AKind == pkUnrelated) SetExistFilter();
}

// The set swallows duplicates: adding {5, 7} and then {7, 9} leaves 5, 7 and 9.
void TZvBOFieldRollParams::AddCodes(const std::vector<int32_t>& ACodes) {
  for (int32_t c : ACodes) InternalDependsOn->Add(c);
}

// --- with a kind

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, const UnicodeString& AValue,
                               TZvBOFieldRollParamKind AKind) {
  SetFlags(AKind);
  Param(dtString, AParamName)->SetAsString(AValue);
}

// AParamType decides under which type the parameter is looked up or created; the value is written
// as an integer whatever the type.
void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, int32_t AValue, TZvBOFieldRollParamKind AKind,
                               TZvDataType AParamType) {
  SetFlags(AKind);
  Param(AParamType, AParamName)->SetAsInteger(AValue);
}

void TZvBOFieldRollParams::AddDateTime(const UnicodeString& AParamName, TDateTime AValue,
                                       TZvBOFieldRollParamKind AKind) {
  SetFlags(AKind);
  Param(dtDateTime, AParamName)->SetAsDateTime(AValue);
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, double AValue, TZvBOFieldRollParamKind AKind) {
  SetFlags(AKind);
  Param(dtFloat, AParamName)->SetAsFloat(AValue);
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, bool AValue, TZvBOFieldRollParamKind AKind,
                               TZvDataType AParamType) {
  SetFlags(AKind);
  Param(AParamType, AParamName)->SetAsBoolean(AValue);
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, TObject* AValue, TZvBOFieldRollParamKind AKind) {
  SetFlags(AKind);
  Param(dtObject, AParamName)->SetAsObject(AValue);
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, const TGUID& AValue, TZvBOFieldRollParamKind AKind) {
  SetFlags(AKind);
  Param(dtGuid, AParamName)->SetAsGuid(AValue);
}

// The flags are raised even if the caller never sets a value on the returned parameter.
TZvParameter* TZvBOFieldRollParams::Add(TZvDataType ADataType, const UnicodeString& AParamName,
                                        TZvBOFieldRollParamKind AKind) {
  SetFlags(AKind);
  return Param(ADataType, AParamName);
}

// --- with field codes

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, const UnicodeString& AValue,
                               const std::vector<int32_t>& ADependsOn) {
  // The dependency is recorded as codes, so this form never raises RelatedFilter. An empty
  // ADependsOn still raises ExistFilter through pkUnrelated.
  AddCodes(ADependsOn);
  Add(AParamName, AValue, pkUnrelated);
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, int32_t AValue, const std::vector<int32_t>& ADependsOn,
                               TZvDataType AParamType) {
  AddCodes(ADependsOn);
  Add(AParamName, AValue, pkUnrelated, AParamType);
}

void TZvBOFieldRollParams::AddDateTime(const UnicodeString& AParamName, TDateTime AValue,
                                       const std::vector<int32_t>& ADependsOn) {
  AddCodes(ADependsOn);
  AddDateTime(AParamName, AValue, pkUnrelated);
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, double AValue, const std::vector<int32_t>& ADependsOn) {
  AddCodes(ADependsOn);
  Add(AParamName, AValue, pkUnrelated);
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, bool AValue, const std::vector<int32_t>& ADependsOn,
                               TZvDataType AParamType) {
  AddCodes(ADependsOn);
  Add(AParamName, AValue, pkUnrelated, AParamType);
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, TObject* AValue,
                               const std::vector<int32_t>& ADependsOn) {
  AddCodes(ADependsOn);
  Add(AParamName, AValue, pkUnrelated);
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, const TGUID& AValue,
                               const std::vector<int32_t>& ADependsOn) {
  AddCodes(ADependsOn);
  Add(AParamName, AValue, pkUnrelated);
}

// --- with a moniker

namespace {

template <class F>
TZvBOFieldRollParamKind MonikerKind(const IRef<IZvBusinessMoniker>& ADependOn, F&& AChanged) {
  // The order matters: the object is asked for only once the moniker exists, isn't null and is
  // bound. Failing any of these gives pkUnrelated, so the value still counts as a filter;
  // pkNonFilter is never the result.
  if (!ADependOn || ADependOn->GetIsNull() || !ADependOn->GetBinded()) return pkUnrelated;
  IRef<IZvBusinessObject> obj = ADependOn->GetBusinessObject();
  return obj && AChanged(obj) ? pkRelated : pkUnrelated;
}

}  // namespace

TZvBOFieldRollParamKind TZvBOFieldRollParams::KindOf(const IRef<IZvBusinessMoniker>& ADependOn,
                                                     const std::vector<UnicodeString>& AFields) {
  return MonikerKind(ADependOn, [&](const IRef<IZvBusinessObject>& o) { return o->IsFieldChange(AFields); });
}

TZvBOFieldRollParamKind TZvBOFieldRollParams::KindOf(const IRef<IZvBusinessMoniker>& ADependOn,
                                                     const std::vector<int32_t>& AFields) {
  return MonikerKind(ADependOn, [&](const IRef<IZvBusinessObject>& o) { return o->IsFieldChange(AFields); });
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, const UnicodeString& AValue,
                               const IRef<IZvBusinessMoniker>& ADependOn, const std::vector<UnicodeString>& AFields) {
  // The kind is settled at the moment of the call; a field that changes later doesn't raise
  // RelatedFilter for this value.
  Add(AParamName, AValue, KindOf(ADependOn, AFields));
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, const UnicodeString& AValue,
                               const IRef<IZvBusinessMoniker>& ADependOn, const std::vector<int32_t>& AFields) {
  Add(AParamName, AValue, KindOf(ADependOn, AFields));
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, bool AValue, const IRef<IZvBusinessMoniker>& ADependOn,
                               const std::vector<int32_t>& AFields) {
  Add(AParamName, AValue, KindOf(ADependOn, AFields), dtBoolean);
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, int32_t AValue,
                               const IRef<IZvBusinessMoniker>& ADependOn, const std::vector<int32_t>& AFields) {
  Add(AParamName, AValue, KindOf(ADependOn, AFields), dtInteger);
}

void TZvBOFieldRollParams::Add(const UnicodeString& AParamName, TObject* AValue,
                               const IRef<IZvBusinessMoniker>& ADependOn, const std::vector<int32_t>& AFields) {
  Add(AParamName, AValue, KindOf(ADependOn, AFields));
}

// --- procedure forms

void TZvBOFieldRollParams::Add(const TParamsProc& AParams, TZvBOFieldRollParamKind AKind) {
  // The flags are raised before AParams runs, so it can already read them, and its own Add calls
  // may raise more.
  SetFlags(AKind);
  AParams(*this);
}

void TZvBOFieldRollParams::Add(const TParamsProc& AParams, const std::vector<int32_t>& ADependsOn) {
  // Unlike the value forms with codes, ExistFilter is raised here only if an Add inside AParams
  // does it.
  AddCodes(ADependsOn);
  AParams(*this);
}

// AFuncKind runs before AParams, so it can't depend on what AParams adds.
void TZvBOFieldRollParams::Add(const TParamsProc& AParams, const TKindFunc& AFuncKind) { Add(AParams, AFuncKind()); }

void TZvBOFieldRollParams::Add(const TParamsProc& AParams, const IRef<IZvBusinessMoniker>& ADependOn,
                               const std::vector<UnicodeString>& AFields) {
  Add(AParams, KindOf(ADependOn, AFields));
}

// --- comparer

bool TZvBOFieldRollParams::TEC::Equals(const TZvBOFieldRollParams& Left, const TZvBOFieldRollParams& Right) {
  if (!Left.Params()->IsSame(Right.Params(), ckBasic)) return false;
  // With equal counts, testing one direction is enough. Without this line {1, 2} would pass as
  // equal to {1, 2, 3}, because the loop looks up only the left codes.
  if (Left.InternalDependsOn->GetCount() != Right.InternalDependsOn->GetCount()) return false;
  for (int32_t c : Left.InternalDependsOn->ToArray())
    if (!Right.InternalDependsOn->Contains(c)) return false;
  return Left.GetRelatedFilter() == Right.GetRelatedFilter() && Left.GetExistFilter() == Right.GetExistFilter();
}

// Must stay in step with Equals: a member hashed here but ignored there would give equal records
// different hashes.
uint32_t TZvBOFieldRollParams::TEC::GetHashCode(const TZvBOFieldRollParams& Value) {
  uint32_t h = 0;
  Value.Params()->UpdateHash(h);
  std::vector<int32_t> codes = Value.InternalDependsOn->ToArray();
  // Each step feeds the previous hash into the next, so order counts. Sorting makes sets filled as
  // 7, 3 and as 3, 7 hash alike.
  std::sort(codes.begin(), codes.end());
  for (int32_t c : codes) {
    const auto u = static_cast<uint32_t>(c);
    // Low byte first, independent of the machine's byte order: code 258 becomes 2, 1, 0, 0.
    const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                              static_cast<uint8_t>(u >> 24)};
    h = ZvHashLittle(bytes, 4, h);
  }
  const uint8_t flags[2] = {static_cast<uint8_t>(Value.GetRelatedFilter()), static_cast<uint8_t>(Value.GetExistFilter())};
  h = ZvHashLittle(&flags[0], 1, h);
  h = ZvHashLittle(&flags[1], 1, h);
  return h;
}

uint8_t ZvMakeRollUsage(uint8_t AKind) { return AKind; }

// The option fills the high byte: 3 gives 3 * 256 + 4 = 772, and the largest, 255, gives 65284,
// which still fits 16 bits.
uint16_t ZvMakePrefillRollUsage(uint8_t AOption) { return static_cast<uint16_t>(4u | (unsigned(AOption) << 8)); }

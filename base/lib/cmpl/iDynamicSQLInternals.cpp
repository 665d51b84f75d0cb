#include "iDynamicSQLInternals.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "uMixFunc.h"
#include "Encoding.h"
#include "ZALShaHash.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uDBFunc.h"
#include "uLogs.h"
#include "uSql.h"
#include "uZvObjects.h"

namespace {

constexpr const char16_t* kTweakDelimiter = u"|DeLiM|";
constexpr const char16_t* kTweakBreak = u"\r\n";

}  // namespace

IRef<IZvClassRegistry> ZvDynSqlClassRegistry(const IRef<IZvApplicationContext>& AContext) {
  IRef<IZvObjectFactoryACe> factory = ZvQueryExtension<IZvObjectFactoryACe>(AContext);
  auto* registry = dynamic_cast<IZvClassRegistry*>(factory.get());
  return registry ? IRef<IZvClassRegistry>(registry) : nullptr;
}

namespace {

// The double as Firebird reads it exactly: an integer mantissa cast to a
// double, scaled by powers of two; each step is exact, so the result is the
// double itself. Firebird reads a decimal of more digits than an integer of
// 53 bits holds, and any number with an exponent, as a neighbour of the
// double it names. None for a double too large or too small for the form.
std::optional<UnicodeString> FirebirdExactDouble(double AValue) {
  int exponent = 0;
  const double fraction = std::frexp(AValue, &exponent);
  int64_t mantissa = static_cast<int64_t>(std::ldexp(fraction, 53));
  int shift = 53 - exponent;
  while (shift > 0 && mantissa % 2 == 0) {
    mantissa /= 2;
    --shift;
  }
  // A power of two beyond 2^62 is no integer the engine reads exactly.
  constexpr int kStep = 62;
  if (shift < -kStep || shift > 2 * kStep) return std::nullopt;
  UnicodeString r = u"(CAST(" + IntToStr(mantissa) + u" AS DOUBLE PRECISION)";
  if (shift < 0) return r + u"*" + IntToStr(int64_t{1} << -shift) + u")";
  if (shift > kStep) {
    r += u"/" + IntToStr(int64_t{1} << kStep);
    shift -= kStep;
  }
  if (shift > 0) r += u"/" + IntToStr(int64_t{1} << shift);
  return r + u")";
}

}  // namespace

UnicodeString ZvDynSqlExactNumber(double AValue) {
  const UnicodeString r = ZvFloatToIBStr(AValue);
  if (!std::isfinite(AValue)) return r;
  const bool named = ZvIBStrToFloat(r) == AValue;
  if (ZvIsFirebird() && (!named || r.find(u'E') != UnicodeString::npos))
    if (std::optional<UnicodeString> exact = FirebirdExactDouble(AValue)) return *exact;
  if (named) return r;
  char buf[32];
  const std::to_chars_result written = std::to_chars(buf, buf + sizeof buf, AValue, std::chars_format::scientific);
  return U16(std::string(buf, written.ptr));
}

UnicodeString ZvDynSqlIdentHash(const UnicodeString& AText) {
  bool replaced = false;
  TBytes bytes = TEncoding::Shared(1250).GetBytes(AText, replaced);
  if (replaced) bytes = TEncoding::UTF8().GetBytes(AText);
  return ZRLBase64::EncodeBase64(ZALShaHash::HashOfBytes(bytes, aSHA256));
}

int TZvTweakJoin::TStoreItemComparer::Compare(const TStoreItem& A, const TStoreItem& B) {
  if (A.fType != B.fType) return A.fType < B.fType ? -1 : 1;
  return A.fUnionSQL.compare(B.fUnionSQL) < 0 ? -1 : (A.fUnionSQL == B.fUnionSQL ? 0 : 1);
}

#define OLVAR_TWEAK_ANSWER(I)     \
  if (iid == I::IID) {            \
    *obj = static_cast<I*>(this); \
    _AddRef();                    \
    return S_OK;                  \
  }

HRESULT TZvTweakJoin::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_TWEAK_ANSWER(IZvTweakJoin)
  OLVAR_TWEAK_ANSWER(IZvTweakPersistence)
  OLVAR_TWEAK_ANSWER(IZvTweakIdentHash)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}
#undef OLVAR_TWEAK_ANSWER

void TZvTweakJoin::Add(const UnicodeString& AUnionSQL, TZvTweakType AType) {
  const TStoreItem item = TStoreItem::New(AUnionSQL, AType);
  for (const TStoreItem& u : fUnions)
    if (TStoreItemComparer::Compare(u, item) == 0) throw EUnionAlreadyExists(Format(SZvUnionAlreadyExists, {AUnionSQL}));
  fUnions.push_back(item);
}

UnicodeString TZvTweakJoin::SQL() {
  UnicodeString r;
  for (size_t i = 0; i < fUnions.size(); ++i) {
    if (i > 0) r += UnicodeString(kTweakBreak) + u"UNION ALL" + kTweakBreak;
    r += UnicodeString(u"--unioncnd") + kTweakBreak + fUnions[i].fUnionSQL;
  }
  return r;
}

void TZvTweakJoin::Clear(TZvTweakType AType) {
  std::erase_if(fUnions, [AType](const TStoreItem& AItem) { return AItem.fType == AType; });
}

void TZvTweakJoin::ClearAll() { fUnions.clear(); }

UnicodeString TZvTweakJoin::SQLJoinTable() {
  const UnicodeString sql = SQL();
  if (sql.empty()) return UnicodeString();
  return UnicodeString(u"(SELECT Parent_ID FROM (") + kTweakBreak + sql + kTweakBreak +
         u") FASTSEARCHFILTERUNION GROUP BY Parent_ID HAVING COUNT(*) = " +
         IntToStr(static_cast<int32_t>(fUnions.size())) + u") FASTSEARCHFILTER";
}

UnicodeString TZvTweakJoin::SQLJoinExpression(const UnicodeString& AMainAlias) {
  return AMainAlias + u".ID = FASTSEARCHFILTER.Parent_ID";
}

UnicodeString TZvTweakJoin::SQLJoin(const UnicodeString& AMainAlias) {
  const UnicodeString table = SQLJoinTable();
  if (table.empty()) return UnicodeString();
  return u"JOIN " + table + u" ON " + SQLJoinExpression(AMainAlias);
}

UnicodeString TZvTweakJoin::Save() {
  UnicodeString r;
  for (const TStoreItem& u : fUnions)
    r += u.fUnionSQL + kTweakDelimiter + IntToStr(static_cast<int32_t>(u.fType)) + kTweakDelimiter;
  return r;
}

void TZvTweakJoin::Load(const UnicodeString& AData) {
  ClearAll();
  const UnicodeString delimiter = kTweakDelimiter;
  size_t pos = 0;
  for (;;) {
    const size_t first = AData.find(delimiter, pos);
    if (first == UnicodeString::npos) break;
    const size_t second = AData.find(delimiter, first + delimiter.size());
    if (second == UnicodeString::npos) break;
    const UnicodeString part = AData.substr(pos, first - pos);
    const int32_t type = StrToInt(AData.substr(first + delimiter.size(), second - first - delimiter.size()));
    // A saved form comes from outside: only a plain SELECT joins the query.
    if (!CFxSql::IsSelect(part) || ZvReadOnlyConditionCheck(part, nullptr) != zsqlAllowed) {
      EZvTweakJoin e(Format(SZvTweakPartRefused, {QuotedStr(part)}));
      ZvErrorLog().LogException(e);
      throw e;
    }
    if (type < gbhtScripting || type > gbhtSpecfilters) throw EConvertError(Format(u"'%s' is not a valid tweak type", {IntToStr(type)}));
    Add(part, static_cast<TZvTweakType>(type));
    pos = second + delimiter.size();
  }
}

UnicodeString TZvTweakJoin::GetIdentHash() {
  UnicodeString text;
  for (const TStoreItem& u : fUnions) text += u.fUnionSQL + kTweakBreak;
  return ZvDynSqlIdentHash(text);
}

namespace {
thread_local bool gGuardingPastedValues = false;
}  // namespace

TZvDynSqlPastedValueGuard::TZvDynSqlPastedValueGuard() : fOuter(gGuardingPastedValues) {
  gGuardingPastedValues = true;
}

TZvDynSqlPastedValueGuard::~TZvDynSqlPastedValueGuard() { gGuardingPastedValues = fOuter; }

bool TZvDynSqlPastedValueGuard::Active() { return gGuardingPastedValues; }

UnicodeString ZvDynSqlMarkPasted(const UnicodeString& AValue) {
  if (!gGuardingPastedValues) return AValue;
  UnicodeString r;
  r.reserve(AValue.size() + 2);
  r += ZvDynSqlPastedBegin;
  for (char16_t c : AValue)
    if (c != ZvDynSqlPastedBegin && c != ZvDynSqlPastedEnd) r += c;
  r += ZvDynSqlPastedEnd;
  return r;
}

UnicodeString ZvDynSqlUnmarkPasted(const UnicodeString& AText) {
  if (AText.find_first_of(u"\uE000\uE001") == UnicodeString::npos) return AText;
  UnicodeString r;
  r.reserve(AText.size());
  for (char16_t c : AText)
    if (c != ZvDynSqlPastedBegin && c != ZvDynSqlPastedEnd) r += c;
  return r;
}

UnicodeString ZvDynSqlAndPieces(const std::vector<UnicodeString>& APieces) {
  if (APieces.size() == 1) return APieces.front();
  UnicodeString r;
  for (const UnicodeString& p : APieces) {
    if (!r.empty()) r += u" AND ";
    r += u"(" + p + u")";
  }
  return r;
}

HRESULT TZvRollFilterServices::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvAppContext2)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvAppContext)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvSelectionDataInjection)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

void TZvRollFilterServices::Inject(const IRef<IInterface>& ATarget) const {
  if (IRef<IZvSelectionDataInjection> s = Supports<IZvSelectionDataInjection>(ATarget)) s->SetSelectionData(fSelectionData);
  if (IRef<IZvAppContext2> c = Supports<IZvAppContext2>(ATarget)) c->ConnectToAppContext(fApplicationContext);
}

IRef<IZvSelectionData> ZvDynSqlSelectionData(const IRef<IInterface>& AObject) {
  if (!AObject) return nullptr;
  if (IRef<IZvSelectionData> own = Supports<IZvSelectionData>(AObject)) return own;
  void* p = nullptr;
  if (AObject->QueryInterface(IZvSelectionData::IID, &p) != S_OK || !p) return nullptr;
  return IRef<IZvSelectionData>::Adopt(static_cast<IZvSelectionData*>(p));
}

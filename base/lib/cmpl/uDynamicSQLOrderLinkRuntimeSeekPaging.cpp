/*
 * Builds the ORDER BY text for seek paging from a list of sort expressions and keeps it ready for
 * GetFinalSQL. Unlike its base, the link owns its key description, so SetDataset can move it to
 * another data set. PrepareSQLFragment has to run before the text is read and again after a change
 * of field or direction, because the text is stored and not worked out on demand.
 */
#include "uDynamicSQLOrderLinkRuntimeSeekPaging.h"

#include <vector>

#include "StringList.h"
#include "iDynamicSQLInternals.h"
#include "iZRLStrings.h"
#include "uDBFunc.h"
#include "uDynamicSQLConditionLinkRuntimeFilter.h"
#include "uDynamicSQLDescriptors.h"
#include "uDynamicSQLResolver.h"
#include "uParams.h"

namespace {

std::unique_ptr<TZvDynamicSQLKeyDesc> SeekOrderDesc() {
  auto d = std::make_unique<TZvDynamicSQLKeyDesc>();
  d->ID = ZvSeekPagingLinkID;
  d->DisplayLabel = SZvSeekOrderCaption;
  d->DataSet = -1;
  return d;
}

// A sub-select sorts its rows without a value by the type's default.
UnicodeString SeekWrap(const UnicodeString& APiece, TZvDataType AType) {
  const UnicodeString upper = AnsiUpperCase(APiece);
  const size_t s = upper.find(u"SELECT");
  const size_t c = upper.find(u"COALESCE");
  if (s == UnicodeString::npos) return APiece;
  // A COALESCE ahead of the SELECT means the piece brings its own default, so "Coalesce((SELECT
  // ...),0)" stays as it is; a string piece is wrapped even then.
  if (c != UnicodeString::npos && c <= s && AType != dtString) return APiece;
  UnicodeString def;
  if (AType == dtInt64 || ZvDynSqlIsNumberOrDateType(AType))
    def = u"0";
  else
    def = ZvDBConstText(AType == dtBoolean ? u"N" : u" ", true);
  return u"Coalesce(" + APiece + u"," + def + u")";
}

}  // namespace

TZvDynamicSQLOrderLinkRuntimeSeekPaging::TZvDynamicSQLOrderLinkRuntimeSeekPaging()
    : TZvDynamicSQLOrderLinkRuntimeSeekPaging(SeekOrderDesc()) {}

// The base is initialised before fLinkDesc, so it gets the raw pointer before the move empties
// ADesc; the description itself stays at the same address.
TZvDynamicSQLOrderLinkRuntimeSeekPaging::TZvDynamicSQLOrderLinkRuntimeSeekPaging(
    std::unique_ptr<TZvDynamicSQLKeyDesc> ADesc)
    : TZvOrderLink(ADesc.get()), fLinkDesc(std::move(ADesc)) {}

TZvDynamicSQLOrderLinkRuntimeSeekPaging::~TZvDynamicSQLOrderLinkRuntimeSeekPaging() = default;

HRESULT TZvDynamicSQLOrderLinkRuntimeSeekPaging::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDatasetInjection)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLOrderLinkRuntimeSeekPaging)
  return TZvOrderLink::QueryInterface(iid, obj);
}

void TZvDynamicSQLOrderLinkRuntimeSeekPaging::SetDataset(int32_t AValue) { fLinkDesc->DataSet = AValue; }

void TZvDynamicSQLOrderLinkRuntimeSeekPaging::PrepareSQLFragment(const UnicodeString& AField, TZvOrderKind AOrderKind,
                                                                 TZvDatabaseType ADatabaseType,
                                                                 const UnicodeString& AAlias, TZvDataType ADataType) {
  SetUsedKind(AOrderKind);
  if (AOrderKind == okNone) {
    fSQL.clear();
    return;
  }
  std::vector<UnicodeString> items;
  TStringList pieces;
  // Example: "A.X {DIR}, A.Y {DIR}" splits into "A.X", ", A.Y" and an empty rest. The comma left
  // at the front of the second piece is cut off and the rest is skipped; commas are written anew
  // below.
  ZRLString::Split(AField, u"{DIR}", &pieces);
  for (int i = 0; i < pieces.Count(); ++i) {
    UnicodeString piece = Trim(pieces.Get(i));
    if (!piece.empty() && piece[0] == u',') piece.erase(0, 1);
    if (ZRLString::IsBlank(piece)) continue;
    items.push_back(SeekWrap(piece, ADataType));
  }
  if (items.empty()) throw EDynamicSQLOrderLinkRuntimeSeekEmptyField(SZvSeekOrderEmptyField);
  // The row ID comes last and breaks ties, so rows with equal sort values still have a definite
  // order from page to page. It is added after the emptiness test, which therefore judges AField
  // alone.
  items.push_back(AAlias + u".ID");
  const bool firebird = ADatabaseType == dbFirebird;
  const UnicodeString direction = AOrderKind == okAscending ? (firebird ? u"ASC NULLS FIRST" : u"ASC")
                                                            : (firebird ? u"DESC NULLS LAST" : u"DESC");
  UnicodeString sql;
  for (const UnicodeString& item : items) {
    if (ZRLString::IsBlank(item)) continue;
    if (!sql.empty()) sql += u", ";
    sql += item + u" " + direction;
  }
  fSQL = sql;
}

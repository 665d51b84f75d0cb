/*
 * Turns the SQL template of each requested data set into final text and hands it to the data set's
 * action as @{SQL}. Execute notes the wanted data sets, and PrepareUsedDataset fills the field
 * marks, then runs Pass, which replaces the other marks in a fixed order, and runs it again if
 * evaluation leaves "<<<" marks. TDataSetWork carries the text and findings from step to step.
 * Pasted values are held out of the text by Hide and put back by Restore at the very end, so no
 * replacement can reach into them. Unknown fields are gathered in fErrors and do not stop the
 * work.
 */
#include "uDynamicSQLPrepare.h"

#include <utility>
#include <vector>

#include "uMixFunc.h"
#include "Roll.Interfaces.h"
#include "StringList.h"
#include "iDynamicSQLAggregate.h"
#include "iDynamicSQLInternals.h"
#include "iGenericsCollectionsFactory.h"
#include "iOID.h"
#include "iSimpleIOC.h"
#include "iZRLBools.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uDBFunc.h"
#include "uDataset.h"
#include "uDynamicSQLJoins.h"
#include "uError.h"
#include "uFromBuilder.h"
#include "uParams.h"
#include "uRowBuffer.h"
#include "uSimpleIOC.h"
#include "uSql.h"
#include "uSystem.h"

namespace {

constexpr const char16_t* kPrepareScope = u"DynamicSQLPrepare";
// Between these two private-use characters stands an index into fPasted: begin, "3", end stands
// for fPasted[3].
constexpr char16_t kPrepareHoldBegin = u'\uE002';
constexpr char16_t kPrepareHoldEnd = u'\uE003';

// Built on the first call and then shared. The joins object keeps state while it works, and the
// factory makes a new one for each request.
IZvSimpleIOC* PrepareRegistry() {
  static const IRef<IZvSimpleIOC> registry = [] {
    IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
    r->RegisterType(ZvPrepareKeyFromBuilder, [] { return IRef<IInterface>(MakeObj<TFromBuilder>()); });
    r->RegisterType(ZvPrepareKeyJoins, [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLJoins>()); });
    return r;
  }();
  return registry.get();
}

UnicodeString PrepareReplaceAll(const UnicodeString& AText, StringView AMark, StringView AValue) {
  return StringReplace(AText, AMark, AValue, rfReplaceAll | rfIgnoreCase);
}

// This search heeds case, unlike PrepareReplaceAll.
bool PrepareHas(const UnicodeString& AText, StringView AMark) { return AText.find(AMark) != UnicodeString::npos; }

// The first piece of AText up to "|" (all of it without one); AText keeps
// the rest.
UnicodeString PrepareCutAtPipe(UnicodeString& AText) {
  // Example: "SUM|Price" gives "SUM" and leaves "Price". Without a pipe, p is npos, which substr
  // takes as "to the end", and AText is left empty.
  const size_t p = AText.find(u'|');
  UnicodeString head = AText.substr(0, p);
  AText = p == UnicodeString::npos ? UnicodeString() : AText.substr(p + 1);
  return head;
}

}  // namespace

// The name is compared without regard to case, and ADst is left untouched when nothing matches.
// The loop relies on afRowNumber being the last function in the name table.
bool ZvAggregateFunctionByName(const UnicodeString& AName, TZvAggregateFunction& ADst) {
  for (int i = 0; i <= afRowNumber; ++i)
    if (AnsiSameText(AName, ZvAggregateFunctionNames[i])) {
      ADst = static_cast<TZvAggregateFunction>(i);
      return true;
    }
  return false;
}

// The working values of one data set's preparation.
struct TZvDynamicSQLPrepare::TDataSetWork {
  IRef<IZvDynamicSQL> DynSQL;
  UnicodeString Name;
  UnicodeString SQL;
  IRef<IZvStrings<UnicodeString>> UsedFields = CFxCollectionsFactory<UnicodeString>::NewStrings();
  // Stays empty unless a valid ROWNUMBER entry is met; once set, it makes the first pass wrap the
  // query to find this one record.
  UnicodeString RowNumberID;
  // The names found between percent signs, which ReplaceOrderByFields later turns into column
  // positions.
  TStringList OrderByFields{dupAccept, false, false};
  bool Aggregation = false;
  TZvDynamicSQLDatasetDesc* Desc = nullptr;
  int32_t RealIndex = 0;
};

TZvDynamicSQLPrepare::TZvDynamicSQLPrepare() : fErrors(std::make_unique<TStringList>()) {}

TZvDynamicSQLPrepare::~TZvDynamicSQLPrepare() = default;

HRESULT TZvDynamicSQLPrepare::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLPrepare)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvSaveConditionAfterPrepare)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvProfilerInjection2)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

TStrings* TZvDynamicSQLPrepare::GetErrors() { return fErrors.get(); }

// Swaps each pasted value for a numbered placeholder, so a value that happens to contain "{WHERE}"
// or "%X%" is not taken for a mark. If one value is stored already, the next gets number 1. It has
// to be applied to each new text that may bring pasted values, before the next replacement runs.
UnicodeString TZvDynamicSQLPrepare::Hide(const UnicodeString& AText) {
  if (AText.find(ZvDynSqlPastedBegin) == UnicodeString::npos) return AText;
  UnicodeString r;
  r.reserve(AText.size());
  size_t i = 0;
  while (i < AText.size()) {
    const size_t b = AText.find(ZvDynSqlPastedBegin, i);
    if (b == UnicodeString::npos) {
      r.append(AText, i, UnicodeString::npos);
      break;
    }
    const size_t e = AText.find(ZvDynSqlPastedEnd, b + 1);
    r.append(AText, i, b - i);
    if (e == UnicodeString::npos) {
      // A span the link's own processing cut short: no value to keep.
      r.append(AText, b + 1, UnicodeString::npos);
      break;
    }
    fPasted.push_back(AText.substr(b + 1, e - b - 1));
    i = e + 1;
    r += kPrepareHoldBegin;
    r += IntToStr(static_cast<int64_t>(fPasted.size() - 1));
    r += kPrepareHoldEnd;
  }
  return r;
}

// The reverse of Hide, made in one run over the text. Inserted values are not scanned again, so
// marks inside them stay plain text. Paste characters left over in AText are dropped.
UnicodeString TZvDynamicSQLPrepare::Restore(const UnicodeString& AText) const {
  UnicodeString r;
  r.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    if (c == ZvDynSqlPastedEnd || c == ZvDynSqlPastedBegin) continue;
    if (c != kPrepareHoldBegin) {
      r += c;
      continue;
    }
    const size_t e = AText.find(kPrepareHoldEnd, i + 1);
    if (e == UnicodeString::npos) break;
    // A number that cannot be read gives -1, which becomes the largest size_t value and fails the
    // bounds test, so the placeholder vanishes.
    const size_t k = static_cast<size_t>(StrToIntDef(AText.substr(i + 1, e - i - 1), -1));
    if (k < fPasted.size()) r += fPasted[k];
    i = e;
  }
  return r;
}

// --- Execute

void TZvDynamicSQLPrepare::Execute(const IRef<IZvDynamicSQL>& ADynamicSQL, TZvParameters* ADataSets) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"Execute");
  TZvDynSqlPastedValueGuard guard;
  if (IRef<IZvDynamicSQLController> c = ADynamicSQL->GetController()) c->BeforePrepareDynSql();
  ADynamicSQL->CloseDatasets();
  // The flag is taken back first and set again as the last step, so an exception in between leaves
  // the statement unprepared.
  ADynamicSQL->SetPrepared(false);
  TZvParameters* used = ADynamicSQL->GetUsedDatasets();
  used->Clear();
  for (int32_t i = 0; i < ADynamicSQL->GetDataSetCount(); ++i) {
    TZvCustomDataSet* ds = ADynamicSQL->GetDataSet(i);
    if (!ds) continue;
    const UnicodeString name = ds->Name();
    // Without ADataSets every data set found is used; otherwise just those it names, with the
    // parameter's value as the field list.
    if (!ADataSets) {
      used->NewFromDataType(dtString, name)->SetAsString(name);
    } else if (TZvParameter* p = ADataSets->ParamByName(name)) {
      used->NewFromDataType(dtString, name)->SetAsString(p->GetAsString());
    }
  }
  // The list must be complete before the first data set is prepared, because a master looks in it
  // for its details and the fields they link on.
  PrepareUsedDatasets(ADynamicSQL);
  ADynamicSQL->SetPrepared(true);
}

void TZvDynamicSQLPrepare::PrepareUsedDatasets(const IRef<IZvDynamicSQL>& ADynSQL) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"PrepareUsedDatasets");
  TZvParameters* used = ADynSQL->GetUsedDatasets();
  for (int32_t i = 0; i < used->Count(); ++i) {
    TZvParameter* p = used->GetParam(i);
    PrepareUsedDataset(ADynSQL, p->Name(), p->GetAsString());
  }
}

void TZvDynamicSQLPrepare::PrepareUsedDataset(const IRef<IZvDynamicSQL>& ADynSQL, const UnicodeString& AName,
                                              const UnicodeString& AFields) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"PrepareUsedDataset");
  TDataSetWork w;
  w.DynSQL = ADynSQL;
  w.Name = AName;
  // Placeholder numbers are valid for one data set's text, so each one starts with an empty store.
  fPasted.clear();
  TZvCustomDataSet* ds = ADynSQL->DataSetByName(AName);
  ZRL_ASSERT_MSG(ds, u"uDynamicSQLPrepare");
  {
    TZvDynSqlProfilerScope find(fProfiler, kPrepareScope, u"FindDatasetIndex");
    const int32_t index = ADynSQL->GetDataSetIndex(AName);
    w.RealIndex = index < 0 ? 0 : index;
  }
  w.Desc = dynamic_cast<TZvDynamicSQLDatasetDesc*>(ds->DataPointer());
  if (!w.Desc) throw EInvalidCast(u"Invalid class typecast");
  w.SQL = w.Desc->SQL;
  IRef<IZvPersistAction> action = ADynSQL->GetSQLAction(ADynSQL->IndexOfDataSet(ds));

  const UnicodeString fields = AssembleFieldList(w, AFields);
  // With no field left, {FIELDS} becomes "*" and {ANDFIELDS} disappears; "A.X,A.Y" would give
  // "A.X,A.Y" and ", A.X,A.Y".
  if (!fields.empty()) {
    w.SQL = PrepareReplaceAll(w.SQL, u"{ANDFIELDS}", u", " + fields);
    w.SQL = PrepareReplaceAll(w.SQL, u"{FIELDS}", fields);
  }
  w.SQL = PrepareReplaceAll(w.SQL, u"{ANDFIELDS}", u"");
  w.SQL = PrepareReplaceAll(w.SQL, u"{FIELDS}", u"*");

  IRef<IZvDynamicSQLResolver> resolver = ADynSQL->GetResolver();
  // PrepareLinks and the UnPrepareLinks at the end hang on the same NoSelect flag and have to stay
  // a pair.
  if (!ADynSQL->GetNoSelect()) resolver->PrepareLinks(AName);
  {
    TZvDynSqlProfilerScope scope4(fProfiler, kPrepareScope, u"PrepareUsedDataset4");
    if (IRef<IZvDynamicSQLController> c = ADynSQL->GetController()) c->ReplaceSpecialParams();
    Pass(w, true);
    w.SQL = ADynSQL->EvaluateQRExpresionsInSQL(w.SQL);
    // Marks written as "<<<WHERE>>>" do not match in the first pass and so outlive it. After the
    // evaluation they become "{WHERE}" and a second pass fills them.
    if (PrepareHas(w.SQL, u"<<<")) {
      w.SQL = StringReplace(w.SQL, u"<<<", u"{", rfReplaceAll);
      w.SQL = StringReplace(w.SQL, u">>>", u"}", rfReplaceAll);
      Pass(w, false);
    }
    ZRL_ASSERT_MSG(action, u"uDynamicSQLPrepare");
    // Restore comes after the last replacement; any step placed behind it could change text inside
    // the values.
    action->GetInputParams()->NewStrData(u"@{SQL}", Restore(w.SQL));
  }
  // Saved while the links are still prepared, so the copy shows the state the SQL was made from.
  if (fMakeConditionAfterPrepare) {
    fConditionAfterPrepare = std::make_shared<TZvParameters>();
    ADynSQL->SaveToParam(fConditionAfterPrepare.get());
  }
  if (!ADynSQL->GetNoSelect()) resolver->UnPrepareLinks(AName);
}

// The order matters. Conditions and sorting go in before the joins, because a join is added when
// the text uses its alias, and parameters follow so that marks inside the joins are filled too.
// The wrapping comes after these, around the whole query. AFinal is true in the first pass and
// false in the second, so the query is not wrapped twice.
void TZvDynamicSQLPrepare::Pass(TDataSetWork& W, bool AFinal) {
  BuildWhere(W);
  ClearAllWhereClauses(W);
  BuildOrderBy(W);
  // An aggregate query needs no row order, and SQL Server refuses ORDER BY in a derived table
  // without TOP.
  if (AFinal && W.Aggregation) RemoveOrderBy(W);
  ReplaceOrderByFields(W);
  BuildFrom(W.SQL, W.Desc, W.DynSQL->GetObjectSpace());
  ReplaceJoins(W);
  SubstituteAdditionalSqlParameters(W);
  if (AFinal && !ZvIsEmptyOID(W.RowNumberID)) {
    FinalizeRowNumber(W);
  } else if (AFinal && W.Aggregation && ZvIsMSSQL()) {
    MSSQL_FinalizeAggregation(W);
  }
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"ReplaceLimit");
  // Only the first pass needs the mark; the second fills one the
  // evaluation produced.
  W.SQL = ReplaceLimit(W.SQL, W.Desc, ZvSystemID(), AFinal);
}

// --- field list

UnicodeString TZvDynamicSQLPrepare::AssembleFieldList(TDataSetWork& W, const UnicodeString& AFields) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"AssembleFieldList");
  W.Aggregation = false;
  TStringList collected(dupIgnore, true, false);
  TZvParameters* used = W.DynSQL->GetUsedDatasets();
  // A detail is linked through its master fields, so this data set has to select them even if the
  // caller did not ask: "ID;Owner_ID" adds both names.
  for (int32_t i = 0; i < used->Count(); ++i) {
    TZvCustomDataSet* detail = W.DynSQL->DataSetByName(used->GetParam(i)->Name());
    auto* d = detail ? dynamic_cast<TZvDynamicSQLDatasetDesc*>(detail->DataPointer()) : nullptr;
    if (!d || AnsiUpperCase(d->Master) != AnsiUpperCase(W.Desc->Name)) continue;
    UnicodeString text = detail->MasterFields();
    while (!text.empty()) {
      const UnicodeString token = Trim(ZvToken(text, u",;"));
      if (token.empty()) break;
      collected.Add(token);
    }
  }
  const UnicodeString order = W.DynSQL->GetResolver()->GetOrderPart(W.RealIndex);
  // Looks for %name% in the order part and in the template: "ORDER BY %Name%" adds Name to the
  // fields and to OrderByFields. Percent signs inside quotes are passed over, so LIKE '%x%' is not
  // read as a name.
  for (const UnicodeString* text : std::initializer_list<const UnicodeString*>{&order, &W.SQL}) {
    bool literal = false;
    size_t open = UnicodeString::npos;
    for (size_t i = 0; i < text->size(); ++i) {
      const char16_t c = (*text)[i];
      if (c == u'\'' && open == UnicodeString::npos) {
        literal = !literal;
      } else if (c == u'%' && !literal) {
        if (open == UnicodeString::npos) {
          open = i;
        } else {
          const UnicodeString name = text->substr(open + 1, i - open - 1);
          collected.Add(name);
          W.OrderByFields.Add(name);
          open = UnicodeString::npos;
        }
      }
    }
  }
  TStringList entries(dupAccept, false, false);
  entries.SetText(AFields);
  for (int i = 0; i < collected.Count(); ++i)
    if (entries.IndexOf(collected.Get(i)) < 0) entries.Add(collected.Get(i));

  const bool mssql = ZvIsMSSQL();
  // The select items, each with whether it is a column named ID.
  std::vector<std::pair<UnicodeString, bool>> items;
  for (int i = 0; i < entries.Count(); ++i) {
    const UnicodeString entry = entries.Get(i);
    UnicodeString rest = entry;
    UnicodeString head;
    // An entry is "Field", "SUM|Field" or "ROWNUMBER|expression|id|direction". A pipe within the
    // expression has to be written as {PIPE}, since the text is cut at each "|".
    if (entry.find(u'|') != UnicodeString::npos) head = PrepareCutAtPipe(rest);
    TZvAggregateFunction aggregate{};
    const bool known = head.empty() || ZvAggregateFunctionByName(head, aggregate);
    if (known && !head.empty() && aggregate == afRowNumber) {
      const UnicodeString mainAlias = W.Desc->AliasCount() > 0 ? W.Desc->Aliases(0)->Alias : UnicodeString();
      const UnicodeString expression = PrepareCutAtPipe(rest);
      const UnicodeString id = PrepareCutAtPipe(rest);
      const UnicodeString direction = AnsiUpperCase(Trim(rest));
      // The identifier and the ordering go into the SQL text: only a valid
      // object identifier, a known direction and a closed piece of SQL.
      const bool valid = CFxOID::IsValid(id) &&
                         (direction.empty() || direction == u"ASC" || direction == u"DESC") &&
                         ZvReadOnlyConditionCheck(StringReplace(expression, u"{PIPE}", u"|", rfReplaceAll), nullptr) ==
                             zsqlAllowed &&
                         !ZRLString::IsBlank(expression);
      if (!valid) {
        fErrors->Add(Format(SZvDynSqlUnknownField, {entry, W.Desc->Name}));
        continue;
      }
      W.RowNumberID = id;
      items.emplace_back(CompleteFieldAggregation(mainAlias, W.UsedFields, expression, head, rest, mssql), false);
      W.Aggregation = true;
      continue;
    }
    TZvDynamicSQLFieldDesc* f = known ? W.Desc->FieldByName(rest) : nullptr;
    if (!f) {
      fErrors->Add(Format(SZvDynSqlUnknownField, {entry, W.Desc->Name}));
      continue;
    }
    if (ZRLString::IsBlank(f->Expression)) continue;
    const int kind = static_cast<int>(CFxLocalization::Kind());
    // Legislatives is a bit mask: kind 2 tests the bit with value 4. A field not meant for the
    // current kind, or a kind of 8 and above, is left out without an error.
    if (kind >= 8 || !(f->Legislatives() & (1u << kind))) continue;
    UnicodeString expression = f->Expression, alias;
    const UnicodeString upper = AnsiUpperCase(expression);
    // The last " AS " counts, so a CAST before it does no harm: "CAST(A.X AS INTEGER) AS Cost"
    // gives the alias Cost. Without one, "A.Name" gives Name, and an expression without a dot
    // fails the assertion.
    const size_t as = upper.rfind(u" AS ");
    if (as != UnicodeString::npos) {
      alias = Trim(expression.substr(as + 4));
      expression = expression.substr(0, as);
    } else {
      const size_t dot = expression.find(u'.');
      ZRL_ASSERT_MSG(dot != UnicodeString::npos, u"uDynamicSQLPrepare");
      alias = expression.substr(dot + 1);
    }
    if (!head.empty()) {
      items.emplace_back(CompleteFieldAggregation(alias, W.UsedFields, expression, head, UnicodeString(), mssql), false);
      W.Aggregation = true;
    } else {
      items.emplace_back(f->Expression, AnsiSameText(alias, u"ID"));
    }
  }
  // The row number's query selects the main alias's ID already, and the
  // outer query finds the record by the column ID of the inner one: a
  // second column of that name (the field ID asked for, or one a detail
  // links on) is one the database refuses or takes for the record's.
  const bool rowNumber = !ZvIsEmptyOID(W.RowNumberID);
  UnicodeString r;
  for (const auto& item : items) {
    if (rowNumber && item.second) continue;
    if (!r.empty()) r += u",";
    r += item.first;
  }
  return r;
}

// For SUM, the expression "D.Price" and the alias Price, SQL Server gets "D.Price AS SUM_Price",
// as the function is applied later by MSSQL_FinalizeAggregation; others get "SUM(D.Price) AS
// SUM_Price" at once. The recorded pair of column name and function is what the later step reads.
UnicodeString TZvDynamicSQLPrepare::CompleteFieldAggregation(const UnicodeString& AFieldAlias,
                                                             const IRef<IZvStrings<UnicodeString>>& AUsedFields,
                                                             const UnicodeString& AFieldName,
                                                             const UnicodeString& AAggregateFunction,
                                                             const UnicodeString& AOrderKind, bool AIsMSSQL) {
  if (AnsiSameText(AAggregateFunction, u"ROWNUMBER")) {
    AUsedFields->AddData(u"rownumber", AAggregateFunction);
    const UnicodeString order = StringReplace(AFieldName, u"{PIPE}", u"|", rfReplaceAll);
    // The comment between ORDER and BY keeps RemoveOrderBy, which looks for "ORDER BY", from
    // cutting the query here. The ID as second key gives rows with equal values a definite number.
    return Format(u"%s.ID, ROW_NUMBER() OVER (ORDER /**/ BY %s %s, %s.ID %s) AS rownumber",
                  {AFieldAlias, order, AOrderKind, AFieldAlias, AOrderKind});
  }
  AUsedFields->AddData(Format(u"%s_%s", {AAggregateFunction, AFieldAlias}), AAggregateFunction);
  if (AIsMSSQL) return Format(u"%s AS %s_%s", {AFieldName, AAggregateFunction, AFieldAlias});
  return Format(u"%s(%s) AS %s_%s", {AAggregateFunction, AFieldName, AAggregateFunction, AFieldAlias});
}

// Replaces each %name% with the column's position in the select list, counted from 1: with "A.ID,
// A.Name" selected, %Name% becomes 2. It has to run after BuildOrderBy, which brings in the sort
// text. A name that is not selected throws.
void TZvDynamicSQLPrepare::ReplaceOrderByFields(TDataSetWork& W) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"ReplaceOrderByFields");
  if (W.OrderByFields.Count() == 0) return;
  TStringList select(dupAccept, false, false);
  CFxSql::GetSelectFields(W.SQL, &select);
  for (int i = 0; i < W.OrderByFields.Count(); ++i) {
    const UnicodeString name = W.OrderByFields.Get(i);
    const int p = select.IndexOf(name);
    if (p < 0) throw ZvError(ZvErrDynSqlOrderByColumn, Format(SZvDynSqlOrderByColumn, {name}), esSerious);
    W.SQL = PrepareReplaceAll(W.SQL, u"%" + name + u"%", IntToStr(p + 1));
  }
}

// Expects the inner query to give the columns ID and rownumber, as the ROWNUMBER form of
// CompleteFieldAggregation does, and picks the number of the one record.
void TZvDynamicSQLPrepare::FinalizeRowNumber(TDataSetWork& W) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"FinalizeRowNumber");
  W.SQL = Format(u"SELECT rownumber FROM (%s) RNA where RNA.ID = '%s' ", {W.SQL, W.RowNumberID});
}

// Applies the functions around the plain inner columns: SUM recorded for SUM_Price gives "SELECT
// SUM(SUM_Price) FROM (...) A".
void TZvDynamicSQLPrepare::MSSQL_FinalizeAggregation(TDataSetWork& W) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"MSSQL_FinalizeAggregation");
  UnicodeString list;
  for (int i = 0; i < W.UsedFields->GetCount(); ++i) {
    if (!list.empty()) list += u",";
    list += Format(u"%s(%s)", {W.UsedFields->GetDataValue(i), W.UsedFields->GetString(i)});
  }
  W.SQL = Format(u"SELECT %s FROM (%s) A", {list, W.SQL});
}

// --- where and order

void TZvDynamicSQLPrepare::BuildWhere(TDataSetWork& W) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"BuildWhere");
  UnicodeString where = Hide(W.DynSQL->GetResolver()->GetWherePart(W.RealIndex, W.SQL));
  W.SQL = Hide(W.SQL);
  TZvCreateSQLFragmentEvet handler = W.DynSQL->GetOnCreateSQLFragment();
  // The handler's fragment is for the main data set alone. It is joined by AND, with both sides in
  // brackets so that an OR in either keeps its meaning.
  if (handler && AnsiUpperCase(W.Desc->Name) == u"MAIN") {
    UnicodeString fragment;
    handler(fragment);
    if (!ZRLString::IsBlank(fragment))
      where = ZRLString::IsBlank(where) ? u"(" + fragment + u")" : u"(" + where + u") AND (" + fragment + u")";
  }
  const bool used = !ZRLString::IsBlank(where);
  if (used) {
    W.SQL = PrepareReplaceAll(W.SQL, u"{ANDWHERE}", u"AND (" + where + u")");
    W.SQL = PrepareReplaceAll(W.SQL, u"{WHERE}", u"WHERE " + where);
  }
  // Filled in both cases, with or without a condition, and before ClearAllWhereClauses, which
  // would remove it as a mark beginning with "{WHERE".
  W.SQL = PrepareReplaceAll(W.SQL, u"{WHEREUSED}", QuotedStr(ZRLBool::ToStr(used)));
}

// Removes whatever marks begin with {WHERE or {ANDWHERE and are still there, longer names
// included. They are collected from a copy first, and the text is changed afterwards, so the
// search is not disturbed.
void TZvDynamicSQLPrepare::ClearAllWhereClauses(TDataSetWork& W) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"ClearAllWhereClauses");
  std::vector<UnicodeString> marks;
  for (StringView start : {StringView(u"{WHERE"), StringView(u"{ANDWHERE")}) {
    UnicodeString copy = W.SQL;
    for (size_t p = copy.find(start); p != UnicodeString::npos; p = copy.find(start)) {
      copy = copy.substr(p + 1);
      const UnicodeString token = ZvToken(copy, u"}");
      marks.push_back(u"{" + token + u"}");
    }
  }
  for (const UnicodeString& m : marks) W.SQL = PrepareReplaceAll(W.SQL, m, u"");
}

void TZvDynamicSQLPrepare::BuildOrderBy(TDataSetWork& W) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"BuildOrderBy");
  UnicodeString order = W.DynSQL->GetResolver()->GetOrderPart(W.RealIndex);
  if (TZvCreateSQLOrderByEvet handler = W.DynSQL->GetOnCreateSQLOrderBy()) handler(order);
  order = Hide(order);
  if (!order.empty()) {
    // One kind of mark is filled, in this order of preference. For "A.X ASC", {ANDORDERBY} becomes
    // ",A.X ASC" after a fixed sort list, {ORDERBY} becomes " ORDER BY A.X ASC", and
    // {BEGINORDERBY} becomes "A.X ASC," before a fixed list. The marks not filled are removed
    // below.
    if (PrepareHas(W.SQL, u"{ANDORDERBY}")) {
      W.SQL = PrepareReplaceAll(W.SQL, u"{ANDORDERBY}", u"," + order);
    } else if (!PrepareHas(W.SQL, u"{BEGINORDERBY}")) {
      W.SQL = PrepareReplaceAll(W.SQL, u"{ORDERBY}", u" ORDER BY " + order);
    } else {
      W.SQL = PrepareReplaceAll(W.SQL, u"{BEGINORDERBY}", order + u",");
    }
  }
  for (StringView m : {u"{ORDERBY}", u"{ANDORDERBY}", u"{BEGINORDERBY}"}) W.SQL = PrepareReplaceAll(W.SQL, m, u"");
}

void TZvDynamicSQLPrepare::RemoveOrderBy(TDataSetWork& W) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"RemoveOrderBy");
  // Cuts from the last "ORDER BY" to the end of the text, so whatever follows the sort list goes
  // with it.
  const size_t p = AnsiUpperCase(W.SQL).rfind(u"ORDER BY");
  if (p != UnicodeString::npos) W.SQL = W.SQL.substr(0, p);
}

// --- from, joins, parameters, limit

void TZvDynamicSQLPrepare::BuildFrom(UnicodeString& ASQL, TZvDynamicSQLDatasetDesc* ADatasetDesc,
                                     const IRef<IZvObjectSpace>& AOS) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"BuildFrom");
  IRef<IFromBuilder> builder = IntfCast<IFromBuilder>(PrepareRegistry()->New(ZvPrepareKeyFromBuilder));
  builder->SetDatasetDesc(ADatasetDesc);
  builder->SetObjectSpace(AOS);
  // The builder is asked first, so the FROM text is not built for a query that does not need it.
  if (builder->NeedReplace(ASQL)) ASQL = PrepareReplaceAll(ASQL, u"{FROM}", builder->SQL());
}

void TZvDynamicSQLPrepare::ReplaceJoins(TDataSetWork& W) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"ReplaceJoins");
  IRef<IZvDynamicSQLResolver> resolver = W.DynSQL->GetResolver();
  IRef<IZvTweakJoin> tweak = Supports<IZvTweakJoin>(W.DynSQL);
  for (int32_t i = 0; i < resolver->GetLinkCount(); ++i) {
    IRef<IZvSQLPartsProvider> provider = Supports<IZvSQLPartsProvider>(resolver->GetLinks(i));
    if (!provider) continue;
    TZvRollDynamicSQL parts;
    provider->Provide(&parts);
    auto& texts = parts.Joins().Tweak();
    for (int t = 0; tweak && t < texts.GetCount(); ++t) {
      // Every data set and every later pass meets the same texts again.
      try {
        tweak->Add(texts.GetSQL(t), gbhtSpecfilters);
      } catch (const EUnionAlreadyExists&) {
      }
    }
  }
  // The tweak joins are gathered from the links first, because this text is the start to which the
  // joins object appends. Without tweak support it begins empty.
  const UnicodeString tweakJoin = tweak ? tweak->SQLJoin(W.DynSQL->GetMainAlias()) : UnicodeString();
  IRef<IZvDynamicSQLJoins> joins = IntfCast<IZvDynamicSQLJoins>(PrepareRegistry()->New(ZvPrepareKeyJoins));
  // The joins object pastes in link values between paste marks, so the result has to be hidden
  // again before the parameters are replaced.
  W.SQL = Hide(joins->ReplaceJoins(W.SQL, W.Desc, tweakJoin, W.DynSQL->GetDataSetIndex(W.Desc->Name), resolver));
}

void TZvDynamicSQLPrepare::SubstituteAdditionalSqlParameters(TDataSetWork& W) {
  TZvDynSqlProfilerScope scope(fProfiler, kPrepareScope, u"SubstituteAdditionalSqlParameters");
  TZvParameters* params = W.DynSQL->GetParameters();
  for (int32_t i = 0; params && i < params->Count(); ++i) {
    TZvParameter* p = params->GetParam(i);
    // A parameter named Year fills each "{$Year}", also in text brought in by the earlier steps; a
    // mark without a parameter stays.
    W.SQL = PrepareReplaceAll(W.SQL, u"{$" + p->Name() + u"}", p->GetAsNormalizedString());
  }
}

// A limit of 0 just removes the mark. Otherwise a missing mark throws when AMarkRequired is set,
// so a limit is not dropped unnoticed.
UnicodeString TZvDynamicSQLPrepare::ReplaceLimit(const UnicodeString& ASQL, TZvDynamicSQLDatasetDesc* ADesc,
                                                 int ASystemID, bool AMarkRequired) {
  UnicodeString text = ASQL;
  UnicodeString fragment;
  const int32_t limit = ADesc->Limit;
  if (limit != 0) {
    const bool hasMark = PrepareHas(text, u"{LIMIT}");
    if (!hasMark && AMarkRequired) throw EZvLimitNotDefinedOnDynSQL(SZvDynSqlLimitNotDefined);
    if (hasMark || PrepareHas(AnsiUpperCase(text), u"{LIMIT}")) {
      // With a limit of 50 the mark becomes " FIRST 50 " or " TOP(50) ", or the query is wrapped
      // with "WHERE ROWNUM <= 50". When wrapped, the fragment stays empty and the last line
      // removes the mark from the inner query; other systems lose the mark and get no limit.
      switch (ASystemID) {
        case 0:
        case 1:
        case 3:
          fragment = Format(u" FIRST %0:d ", {limit});
          break;
        case 2:
          text = Format(u"SELECT * FROM (%0:s) WHERE ROWNUM <= %1:d", {text, limit});
          break;
        case 4:
        case 10:
          fragment = Format(u" TOP(%0:d) ", {limit});
          break;
        default:
          break;
      }
    }
  }
  return PrepareReplaceAll(text, u"{LIMIT}", fragment);
}

// The preparation tests' rig: the statement rig with the MAIN definition of
// most cases, the prepared text of a data set, the system identifier and
// the database type put back after each test.
#pragma once

#include <utility>
#include <vector>

#include "StatementRig.h"
#include "uDBFunc.h"
#include "uDynamicSQLOrderLinkRuntimeSeekPaging.h"
#include "uDynamicSQLPrepare.h"
#include "uDynamicSQLResolver.h"
#include "uSystem.h"

// Rows of ID and code as a peer returns them, NULL as "(null)".
using TPrepareRows = std::vector<std::pair<UnicodeString, UnicodeString>>;

struct PrepareRig : StatementRig {
  ~PrepareRig() override {
    ZvSetSystemIDForTesting(-1);
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
  }

  static constexpr const char16_t* kMainSQL =
      u"SELECT {LIMIT} {FIELDS} FROM DefRollData A\r\n{JOIN}\r\n{WHERE}\r\n{ORDERBY}";

  // MAIN with the field ID, the condition Code and the key Code; AMore
  // adds to it.
  void StoreMain(int32_t ALimit = 50, const UnicodeString& ASQL = kMainSQL,
                 const std::function<void(TZvDynamicSQLDescriptor&, TZvDynamicSQLDatasetDesc*)>& AMore = {}) {
    Limit = ALimit;
    Store(kStmtDefinition, [&](TZvDynamicSQLDescriptor& d) {
      TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN", ASQL);
      Field(main, u"ID", u"A.ID");
      TZvDynamicSQLConditionDesc* c = d.NewCondition();
      c->ID = u"Code";
      c->Caption = u"Kód";
      c->DataType = ctString;
      c->Alias = u"A";
      TStringList sql;
      sql.SetText(u"{ALIAS}.Code = {:VALUE}");
      c->NewKindParams(ckSingle)->SetSQL(sql);
      TZvDynamicSQLKeyDesc* k = Key(d, u"Code");
      k->SQL = u"A.Code";
      if (AMore) AMore(d, main);
    });
  }
  // A statement of the stored definition with the row limit of StoreMain
  // (the limit is the statement's, not stored).
  IRef<IZvDynamicSQL> New(const TGUID& AID = kStmtDefinition) {
    IRef<IZvDynamicSQL> s = StatementRig::New(AID);
    if (Limit) IntfCast<IZvDynamicSQLLimit>(s)->Setup(Limit);
    return s;
  }
  int32_t Limit = 0;

  static TZvDynamicSQLFieldDesc* Field(TZvDynamicSQLDatasetDesc* ADesc, const UnicodeString& AName,
                                       const UnicodeString& AExpression) {
    TZvDynamicSQLFieldDesc* f = ADesc->NewField();
    f->FieldName = AName;
    f->Expression = AExpression;
    f->DisplayLabel = AName;
    return f;
  }
  static TZvDynamicSQLAliasDesc* Alias(TZvDynamicSQLDatasetDesc* ADesc, const UnicodeString& AName,
                                       const UnicodeString& AJoinSQL, const UnicodeString& ACLSID = {}) {
    TZvDynamicSQLAliasDesc* a = ADesc->NewAlias();
    a->Alias = AName;
    a->JoinSQL = AJoinSQL;
    a->CLSID = ACLSID;
    return a;
  }
  // MAIN's link Code on 'X1' and its key ascending.
  static void UseCodeX1(const IRef<IZvDynamicSQL>& AStatement) {
    Use(AStatement->LinkByID(u"Code"), u"'X1'");
    IRef<IZvOrderLink> o = AStatement->OrderById(u"Code");
    o->SetUsedKind(okAscending);
    o->SetOrder(1);
  }
  // The "@{SQL}" input of the data set's action; "(none)" without one.
  static UnicodeString SqlOf(const IRef<IZvDynamicSQL>& AStatement, int32_t AIndex = 0) {
    IRef<IZvPersistAction> a = AStatement->GetSQLAction(AIndex);
    TZvInputRowBuffer* in = a ? a->GetInputParams() : nullptr;
    for (int32_t i = 0; in && i < in->Structure().FieldCount(); ++i)
      if (in->Structure().Fields(i).fFieldName == u"@{SQL}") return in->GetStrData(i);
    return u"(none)";
  }
  // Prepares MAIN with the requested field list.
  void PrepareMain(const IRef<IZvDynamicSQL>& AStatement, const UnicodeString& AFields, TStrings* AErrors = nullptr) {
    TZvParameters map;
    map.NewFromDataType(dtString, u"MAIN")->SetAsString(AFields);
    AStatement->Prepare(&map, AErrors);
  }

  // The seek-paging order on AField (of alias A) as the first order.
  static void SeekOrder(const IRef<IZvDynamicSQL>& AStatement, const UnicodeString& AField, TZvOrderKind ADirection,
                        TZvDataType AType) {
    IRef<IZvOrderLink> order = AStatement->OrderById(ZvSeekPagingLinkID);
    IntfCast<IZvDynamicSQLOrderLinkRuntimeSeekPaging>(order)->PrepareSQLFragment(AField, ADirection,
                                                                                  ZvGetActualDatabaseType(), u"A", AType);
    order->SetOrder(1);
  }
  // Reads the rows of MAIN (ID and Code) page by page, APageSize rows each,
  // by the seek-paging condition of the last row read and the seek-paging
  // order on A.Code; ARun gives the rows of a prepared text. The first
  // element is the whole ordered result without paging, the second what
  // the pages brought.
  static std::pair<TPrepareRows, TPrepareRows> PageThrough(const IRef<IZvDynamicSQL>& AStatement,
                                                           TZvOrderKind ADirection, size_t APageSize,
                                                           const std::function<TPrepareRows(const UnicodeString&)>& ARun) {
    SeekOrder(AStatement, u"A.Code", ADirection, dtString);
    TZvParameters map;
    map.NewFromDataType(dtString, u"MAIN")->SetAsString(u"ID\r\nCode");
    AStatement->Prepare(&map, nullptr);
    std::pair<TPrepareRows, TPrepareRows> r{ARun(SqlOf(AStatement)), {}};
    IRef<IZvDynamicSQLSeekPaging> paging = IntfCast<IZvDynamicSQLSeekPaging>(AStatement);
    for (size_t page = 0; page <= r.first.size(); ++page) {
      AStatement->Prepare(&map, nullptr);
      TPrepareRows next = ARun(SqlOf(AStatement));
      if (next.size() > APageSize) next.resize(APageSize);
      if (next.empty()) break;
      r.second.insert(r.second.end(), next.begin(), next.end());
      TZvParameters p;
      TZvParameter* id = p.NewFromDataType(dtString, u"A.ID");
      id->SetAsString(next.back().first);
      TZvParameter nullCode(u"A.Code");
      TZvParameter* code = &nullCode;
      if (next.back().second != u"(null)") {
        code = p.NewFromDataType(dtString, u"A.Code");
        code->SetAsString(next.back().second);
      }
      paging->SetUp(code, id, ADirection);
    }
    return r;
  }
  // MAIN over DefRollData with the fields ID and Amount, no limit.
  void StorePagedAmounts() {
    StoreMain(0, u"SELECT {FIELDS} FROM DefRollData A {WHERE} {ORDERBY}",
              [](TZvDynamicSQLDescriptor&, TZvDynamicSQLDatasetDesc* AMain) { Field(AMain, u"Amount", u"A.Amount"); });
  }
  // Eleven rows 1000000101.. whose amounts mostly need more than fifteen
  // digits (thirds, 0.1 + 0.2, times of day, one of them on two rows, whose
  // seventeen digits Firebird reads as a neighbour), written as expressions
  // both databases compute in doubles, and the double each row then holds.
  static std::vector<std::pair<UnicodeString, double>> AmountRows() {
    const std::pair<const char16_t*, double> amounts[] = {
        {u"1.0e0/3", 1.0 / 3},       {u"1.0e-1+2.0e-1", 0.1 + 0.2}, {u"2.0e0/3", 2.0 / 3},
        {u"1.0e0/3", 1.0 / 3},       {u"45295e0+43201.0e0/86400", 45295 + 43201.0 / 86400},
        {u"1.0e0/3", 1.0 / 3},       {u"12.5", 12.5},               {u"1.0e-1+2.0e-1", 0.1 + 0.2},
        {u"1.0e0/3", 1.0 / 3},       {u"45427e0+5982.0e0/86400", 45427 + 5982.0 / 86400},
        {u"45427e0+5982.0e0/86400", 45427 + 5982.0 / 86400}};
    std::vector<std::pair<UnicodeString, double>> r;
    for (const auto& [expression, value] : amounts) r.emplace_back(expression, value);
    return r;
  }
  static std::vector<UnicodeString> AmountRowsInserts() {
    std::vector<UnicodeString> r;
    const std::vector<std::pair<UnicodeString, double>> rows = AmountRows();
    for (size_t i = 0; i < rows.size(); ++i)
      r.push_back(u"INSERT INTO DefRollData VALUES ('" + IntToStr(1000000101 + static_cast<int>(i)) + u"', 'x', " +
                  rows[i].first + u")");
    return r;
  }
  // Reads the IDs of MAIN page by page, APageSize rows each, by the
  // seek-paging order on the amount and the condition of the last row
  // read, its amount the double the row holds, as a grid's field has it;
  // ARun gives the IDs of a prepared text. The first element is the whole
  // ordered result without paging, the second what the pages brought.
  static std::pair<std::vector<UnicodeString>, std::vector<UnicodeString>> PageThroughAmounts(
      const IRef<IZvDynamicSQL>& AStatement, TZvOrderKind ADirection, size_t APageSize,
      const std::function<std::vector<UnicodeString>(const UnicodeString&)>& ARun) {
    SeekOrder(AStatement, u"A.Amount", ADirection, dtFloat);
    TZvParameters map;
    map.NewFromDataType(dtString, u"MAIN")->SetAsString(u"ID\r\nAmount");
    AStatement->Prepare(&map, nullptr);
    std::pair<std::vector<UnicodeString>, std::vector<UnicodeString>> r{ARun(SqlOf(AStatement)), {}};
    const std::vector<std::pair<UnicodeString, double>> rows = AmountRows();
    for (size_t page = 0; page <= r.first.size(); ++page) {
      AStatement->Prepare(&map, nullptr);
      std::vector<UnicodeString> next = ARun(SqlOf(AStatement));
      if (next.size() > APageSize) next.resize(APageSize);
      if (next.empty()) break;
      r.second.insert(r.second.end(), next.begin(), next.end());
      TZvParameters p;
      p.NewFromDataType(dtString, u"A.ID")->SetAsString(next.back());
      p.NewFromDataType(dtFloat, u"A.Amount")
          ->SetAsFloat(rows.at(static_cast<size_t>(StrToInt(next.back()) - 1000000101)).second);
      IntfCast<IZvDynamicSQLSeekPaging>(AStatement)->SetUp(p.ParamByName(u"A.Amount"), p.ParamByName(u"A.ID"),
                                                            ADirection);
    }
    return r;
  }
  // MAIN over DefRollData with the fields ID and Code, no limit.
  void StorePaged() {
    StoreMain(0, u"SELECT {FIELDS} FROM DefRollData A {WHERE} {ORDERBY}",
              [](TZvDynamicSQLDescriptor&, TZvDynamicSQLDatasetDesc* AMain) { Field(AMain, u"Code", u"A.Code"); });
  }
  // The 25 rows paging reads: codes C0 to C5 repeating, three without.
  static std::vector<UnicodeString> PagedRowsInserts() {
    std::vector<UnicodeString> r;
    for (int i = 1; i <= 25; ++i) {
      const UnicodeString code = i % 9 == 4 ? UnicodeString(u"NULL") : u"'C" + IntToStr(i % 6) + u"'";
      r.push_back(u"INSERT INTO DefRollData VALUES ('" + IntToStr(1000000100 + i) + u"', " + code + u", 'n')");
    }
    return r;
  }
};

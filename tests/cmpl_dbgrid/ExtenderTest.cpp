// The column extender's evaluation: display values by column and display
// type, expressions against the row's object, a linked object or the
// row's field list, failures, conditions and back colours, enumeration
// texts of user fields, and the result cache in the grid's use.
#include "ExtenderFixture.h"
#include "DateUtils.h"
#include "iDatasetDataProtection.h"
#include "iFormatSettings.h"
#include "iZRLFloats.h"

namespace {

// A memory data set whose data protection hides the fields listed.
class TProtectedMemory : public TZvMemoryDataset, public virtual IZvDatasetDataProtection {
 public:
  using TZvMemoryDataset::TZvMemoryDataset;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvDatasetDataProtection>(this, iid, obj) == S_OK) return S_OK;
    return TZvMemoryDataset::QueryInterface(iid, obj);
  }
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString& ALink) override {
    Asked.push_back(AFieldName + u"|" + ALink);
    return !Hidden.count(AFieldName);
  }
  bool AccessibleByField(TField* AField) override { return Accessible(AField->FieldName(), u""); }
  std::set<UnicodeString> Hidden;
  std::vector<UnicodeString> Asked;
};

// Walks the rows as the painting does: the display value of each.
std::vector<UnicodeString> Column(TZvColExtender* AExt, TDataSet* ADataSet) {
  std::vector<UnicodeString> r;
  for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) r.push_back(AExt->GetDisplayValueAsString(nullptr));
  return r;
}

struct FieldCase {
  const char* Name;
  TZvUserDefColDisplayType Display;
  const char16_t* Field;
  UnicodeString Mask;
  UnicodeString Data;
  bool DataBool;
  double DataExt;
};

TEST_F(ZvExtenderTest, LinkedFieldsConvertByDisplayType) {
  TZvMemoryDataset* m = NewMemory({{u"S", ftWideString},
                                   {u"I", ftInteger},
                                   {u"Z", ftInteger},
                                   {u"B", ftBoolean},
                                   {u"F", ftFloat},
                                   {u"D", ftDateTime},
                                   {u"D0", ftDateTime},
                                   {u"M", ftWideMemo}});
  m->Open();
  m->Append();
  m->FieldByName(u"S")->SetAsString(u"x");
  m->FieldByName(u"I")->SetAsInteger(2);
  m->FieldByName(u"Z")->SetAsInteger(0);
  m->FieldByName(u"B")->SetAsBoolean(true);
  m->FieldByName(u"F")->SetAsFloat(0.5);
  const TDateTime when = EncodeDate(2026, 12, 16) + EncodeTime(10, 30, 0, 0);
  m->FieldByName(u"D")->SetAsDateTime(when);
  m->FieldByName(u"D0")->SetAsDateTime(0);
  m->FieldByName(u"M")->SetAsString(u"poznámka");
  m->Post();
  Attach(m);
  const UnicodeString masked = ZRLFloat::FormatFloat(u"0.00", 0.5);
  const UnicodeString date = FormatDateTime(u"dd.mm.yyyy hh:nn", when, ZRLFormatSettings::New());
  const FieldCase cases[] = {
      {"check over text", uddtCheck, u"S", u"", u"Ne", false, 0},
      {"check over 2", uddtCheck, u"I", u"", u"Ano", true, 0},
      {"check over 0", uddtCheck, u"Z", u"", u"Ne", false, 0},
      {"check over true", uddtCheck, u"B", u"", u"Ano", true, 0},
      {"percent over text", uddtPercent, u"S", u"", u"?????", false, 0},
      {"percent over 0.5", uddtPercent, u"F", u"", u"50%", false, 0.5},
      {"percent over 2", uddtPercent, u"I", u"", u"200%", false, 2},
      {"mask over a number", uddtDefault, u"F", u"0.00", masked, false, 0},
      {"mask over text", uddtDefault, u"S", u"0.00", u"x", false, 0},
      {"empty date", uddtDefault, u"D0", u"", u"", false, 0},
      {"date-time", uddtDateTime, u"D", u"dd.mm.yyyy hh:nn", date, false, when},
      {"date-time over text", uddtDateTime, u"S", u"dd.mm.yyyy", u"?????", false, 0},
      {"difference over a float", uddtDifferenceInQuantity, u"F", u"", m->FieldByName(u"F")->DisplayText(), false, 0.5},
      {"difference over an integer", uddtDifferenceInQuantity, u"I", u"", u"?????", false, 0},
      {"memo", uddtDefault, u"M", u"", u"poznámka", false, 0},
  };
  for (const FieldCase& k : cases) {
    TZvColExtender* e = NewColumn(udtLinked, k.Display, k.Field);
    e->SetDisplayMask(k.Mask);
    const TZvEvalDisplayResult r = e->GetDisplayValue(nullptr);
    EXPECT_EQ(r.Data, k.Data) << k.Name;
    EXPECT_EQ(r.DataBool, k.DataBool) << k.Name;
    EXPECT_DOUBLE_EQ(r.DataExt, k.DataExt) << k.Name;
    EXPECT_EQ(r.ExceptionType, ZvEvETNone) << k.Name;
  }
  // A data set passed in is read instead of the grid's (export).
  TZvMemoryDataset other(nullptr);
  other.FieldDefs().Add(u"S", ftWideString, 20);
  other.Open();
  other.AppendRecord({Variant(UnicodeString(u"jiný"))});
  EXPECT_EQ(NewColumn(udtLinked, uddtDefault, u"S")->GetDisplayValueAsString(&other), u"jiný");
}

TEST_F(ZvExtenderTest, AProtectedFieldShowsTheMaskAndIsNotFinished) {
  TProtectedMemory m(nullptr);
  m.FieldDefs().Add(u"I", ftInteger);
  m.FieldDefs().Add(u"S", ftWideString, 20);
  m.Open();
  m.AppendRecord({Variant(1), Variant(UnicodeString(u"viditelné"))});
  m.Hidden = {u"I"};
  Attach(&m);
  TZvColExtender* check = NewColumn(udtLinked, uddtCheck, u"I");
  EXPECT_EQ(check->GetDisplayValueAsString(nullptr), u"*****") << "not turned into Ano or Ne";
  EXPECT_EQ(m.Asked, std::vector<UnicodeString>({u"I|"}));
  EXPECT_EQ(NewColumn(udtLinked, uddtDefault, u"S")->GetDisplayValueAsString(nullptr), u"viditelné");
  Grid->SetDataSource(nullptr);
}

TEST_F(ZvExtenderTest, ColumnsOverTheRowsObject) {
  UseFirms({u"Alfa", u"Beta"}, {u"Code"});
  // Counted: the expression against the row's object; linked, with the
  // field missing from the data set: its name as an expression.
  TZvColExtender* counted = NewColumn(udtCounted, uddtDefault, u"Name");
  TZvColExtender* linked = NewColumn(udtLinked, uddtDefault, u"Name");
  TZvColExtender* field = NewColumn(udtLinked, uddtDefault, u"Code");
  ASSERT_EQ(Reads(), 0);
  EXPECT_EQ(Column(counted, Rows.get()), std::vector<UnicodeString>({u"Alfa", u"Beta"}));
  EXPECT_EQ(Column(linked, Rows.get()), std::vector<UnicodeString>({u"Alfa", u"Beta"}));
  const int reads = Reads();
  EXPECT_EQ(Column(field, Rows.get()), std::vector<UnicodeString>({u"C1", u"C2"}));
  EXPECT_EQ(Reads(), reads) << "a field of the data set is read from the row";
  EXPECT_EQ(counted->GetProperDBMeaning(), u"Name");
  // A linked-object display appends the linked field to the source.
  TZvColExtender* rol = NewColumn(udtLinked, uddtRol, u"Firm_ID");
  rol->SetDisplayLinkedField(u"Name");
  EXPECT_EQ(rol->GetProperDBMeaning(), u"Firm_ID.Name");

  // The evaluator's own failure is its record's text; a protected read
  // shows the mask.
  Rows->First();
  TZvColExtender* bad = NewColumn(udtCounted, uddtDefault, u"Neznama");
  const TZvEvalDisplayResult r = bad->GetDisplayValue(nullptr);
  EXPECT_EQ(r.ExceptionType, ZvEvETException);
  EXPECT_EQ(r.Data, r.ExceptionError);
  Firms[0]->ProtectName = true;
  counted->ClearCache();
  const TZvEvalDisplayResult hidden = counted->GetDisplayValue(nullptr);
  EXPECT_EQ(hidden.ExceptionType, ZvEvETDataProtection);
  EXPECT_EQ(hidden.Data, u"*****");
}

TEST_F(ZvExtenderTest, ExpressionColumnsLoadTheLinkedObject) {
  // The row's fields are parameters, read before the object: the data set
  // carries no Name.
  UseFirms({u"Alfa", u"Beta", u"Gama"}, {u"Code"});
  Firms[0]->Put(5, dtString, u"Code", u"0000000042");
  Firms[1]->Put(5, dtString, u"Code", u"");
  Firms[2]->Put(5, dtString, u"Code", u"123456789");
  Rows->Close();
  Rows->Open();
  TZvColExtender* e = NewColumn(udtExpression, uddtDefault, u"Name");
  e->SetFieldName(u"Code");
  e->SetBusinessObjectCLSID(ZRLGuid::Pack(kExtLinkedClass));
  EXPECT_EQ(Column(e, Rows.get()), std::vector<UnicodeString>({u"Firma 0000000042", u"", u""}));
  EXPECT_EQ(ExtSpace->Loads, 1) << "an empty or 9-character key loads nothing";
  EXPECT_EQ(std::count(ExtSpace->Created.begin(), ExtSpace->Created.end(), kExtLinkedClass), 1);
  EXPECT_FALSE(Grid->GetEvaluator()->ReportChannel().empty()) << "an expression column opens the channel";
  // Cached, yet the object is made and loaded for every evaluation.
  Rows->First();
  EXPECT_EQ(e->GetDisplayValueAsString(nullptr), u"Firma 0000000042");
  EXPECT_EQ(ExtSpace->Loads, 2);

  // Without a class: the row's fields as parameters, no object.
  TZvColExtender* params = NewColumn(udtExpression, uddtDefault, u"Code");
  params->SetFieldName(u"Code");
  EXPECT_EQ(Column(params, Rows.get()), std::vector<UnicodeString>({u"0000000042", u"", u"123456789"}));
  EXPECT_EQ(ExtSpace->Loads, 2);

  // A load that raises: its message in the cell; a lost connection goes
  // to the caller.
  Rows->First();
  ExtSpace->LoadFailure = std::make_exception_ptr(Exception(u"Objekt nenalezen"));
  EXPECT_EQ(e->GetDisplayValueAsString(nullptr), u"Chyba (Objekt nenalezen)");
  ExtSpace->LoadFailure = std::make_exception_ptr(ETCPDisconnected(u"spojení ztraceno"));
  EXPECT_THROW(e->GetDisplayValue(nullptr), ETCPDisconnected);
  EXPECT_THROW(e->EvalExpressionBackColor(), ETCPDisconnected);
}

TEST_F(ZvExtenderTest, ObjectColumnsNeedAnObjectDataSet) {
  TZvMemoryDataset* m = NewMemory({{u"S", ftWideString}});
  m->Open();
  m->AppendRecord({Variant(UnicodeString(u"x"))});
  Attach(m);
  for (TZvUserDefColType t : {udtLinked, udtCounted}) {
    TZvColExtender* e = NewColumn(t, uddtDefault, u"Name");
    EXPECT_EQ(e->GetDisplayValueAsString(nullptr), u"Chyba (Výraz nelze vyhodnotit)") << t;
    EXPECT_FALSE(e->EvalCondition());
    EXPECT_EQ(e->Cache(), nullptr);
  }
}

TEST_F(ZvExtenderTest, ExpressionColumnsOverAMemoryDataSetReadTheFieldList) {
  TZvMemoryDataset* m = NewMemory({{u"Qty", ftInteger}, {u"Price", ftFloat}, {u"Firm", ftWideString}});
  std::vector<UnicodeString> asked;
  m->OnGetCLSIDForField = [&](TObject*, const UnicodeString& AName, UnicodeString& ACLSID) {
    asked.push_back(AName);
    if (AName == u"Firm") ACLSID = ZRLGuid::Pack(kExtLinkedClass);
  };
  m->Open();
  m->AppendRecord({Variant(3), Variant(2.5), Variant(UnicodeString(u"0000000042"))});
  m->AppendRecord({Variant(4), Variant(0.25), Variant(UnicodeString(u""))});
  Attach(m);
  TZvColExtender* e = NewColumn(udtExpression, uddtPercent, u"Qty * Price / 10");
  EXPECT_EQ(Column(e, m), std::vector<UnicodeString>({u"75%", u"10%"}));
  EXPECT_EQ(asked, std::vector<UnicodeString>({u"Qty", u"Price", u"Firm", u"Qty", u"Price", u"Firm"}));
  EXPECT_EQ(e->Cache(), nullptr) << "no object, no cache";
  m->First();
  e->SetCondition(u"Qty > 3");
  EXPECT_FALSE(e->EvalCondition());
  m->Next();
  EXPECT_TRUE(e->EvalCondition());
}

TEST_F(ZvExtenderTest, ConditionsAndBackColours) {
  UseFirms({u"Alfa", u""});
  TZvColExtender* e = NewColumn(udtCounted, uddtDefault, u"Name");
  struct Case {
    const char16_t* Condition;
    bool Row1, Row2;
  };
  const Case cases[] = {
      {u"Name", true, false},     // a text is met when not blank
      {u"Neznama", false, false},  // a failing condition is not met
      {u"", true, true},          // a blank condition is met
  };
  for (const Case& k : cases) {
    e->SetCondition(k.Condition);
    e->ClearCache();
    Rows->First();
    EXPECT_EQ(e->EvalCondition(), k.Row1) << S8(k.Condition);
    Rows->Next();
    EXPECT_EQ(e->EvalCondition(), k.Row2) << S8(k.Condition);
  }
  Rows->First();
  e->SetExpressionBackColor(u"255 * 256");
  EXPECT_EQ(e->EvalExpressionBackColor(), 0xFF00);
  e->SetExpressionBackColor(u"Neznama");
  e->ClearCache();
  EXPECT_EQ(e->EvalExpressionBackColor(), 0xFFFFFF) << "a failing expression gives white";
  // The three sub-keys are kept apart (the key does not name the text: a
  // changed expression needs a cleared cache, as a layout change does).
  e->SetExpressionBackColor(u"255");
  e->ClearCache();
  EXPECT_EQ(e->EvalExpressionBackColor(), 255);
  EXPECT_TRUE(e->EvalCondition());
  EXPECT_EQ(e->GetDisplayValueAsString(nullptr), u"Alfa");
  EXPECT_EQ(e->EvalExpressionBackColor(), 255);
  TZvQREvResultCache* c = e->Cache();
  ASSERT_NE(c, nullptr);
  TQREvResultCacheFoundState found;
  EXPECT_EQ(c->ValueResultOf(Firms[0]->Oid, 1, 2, found).DataExt, 255);
  EXPECT_EQ(found, cfsValid);
  EXPECT_EQ(c->ValueConditionOf(Firms[0]->Oid, 1, found), ZvECRTrue);
  EXPECT_EQ(found, cfsValid);
  EXPECT_EQ(c->ValueResultOf(Firms[0]->Oid, 1, 0, found).Data, u"Alfa");
  EXPECT_EQ(found, cfsValid);
  EXPECT_EQ(c->Newest(), 2);
}

struct EnumCase {
  int First;
  const char16_t* Value;
  const char16_t* Text;
};

TEST_F(ZvExtenderTest, EnumerationTexts) {
  UseFirms({u"Alfa"});
  IRef<TExtUserFieldDef> kind = ExtSpace->Define(kTestFirmClass, u"U_Kind");
  const EnumCase cases[] = {
      {1, u"0", u""},
      {1, u"1", u"A"},
      {1, u"2", u"B"},
      {1, u"4", u"Položka výčtu (4) nebyla nalezena"},
      {1, u"-1", u"Položka výčtu (-1) nebyla nalezena"},
      {1, u"x", u"Položka výčtu (x) nebyla nalezena"},
      {1, u"", u""},
      {0, u"0", u"A"},
      {0, u"2", u"C"},
      {0, u"3", u"Položka výčtu (3) nebyla nalezena"},
      {-1, u"0", u""},
      {-1, u"1", u"C"},
      {-1, u"-1", u"Položka výčtu (-1) nebyla nalezena"},  // only 0 and up below 1
  };
  for (const EnumCase& k : cases) {
    kind->First = k.First;
    TZvColExtender* e = NewColumn(udtCounted, uddtDefault, u"u_kind");
    EXPECT_EQ(e->TranslateEnumValue(k.Value), k.Text) << k.First << " " << S8(k.Value);
  }
  // Loaded once per expression, again after a change of it.
  kind->Reads = 0;
  kind->First = 1;
  TZvColExtender* e = NewColumn(udtCounted, uddtDefault, u"U_Kind");
  e->TranslateEnumValue(u"1");
  e->TranslateEnumValue(u"2");
  EXPECT_EQ(kind->Reads, 1);
  e->SetExpression(u"Name");
  EXPECT_EQ(e->HiddenState(), 0);
  EXPECT_EQ(e->TranslateEnumValue(u"2"), u"2");
  e->SetExpression(u"U_Kind");
  EXPECT_EQ(e->TranslateEnumValue(u"2"), u"B");
  EXPECT_EQ(kind->Reads, 2);
  // Only counted columns translate.
  EXPECT_EQ(NewColumn(udtLinked, uddtDefault, u"U_Kind")->TranslateEnumValue(u"2"), u"2");
  // Not an enumerating edit method: no texts.
  kind->EditMethod = emRoll;
  EXPECT_EQ(NewColumn(udtCounted, uddtDefault, u"U_Kind")->TranslateEnumValue(u"2"), u"2");
}

TEST_F(ZvExtenderTest, WhichExpressionsHaveEnumerationTexts) {
  UseFirms({u"Alfa"});
  ExtSpace->Define(kTestFirmClass, u"U_Kind");
  IRef<TExtUserFieldDef> linked = ExtSpace->Define(kExtLinkedClass, u"U_Kind");
  linked->Enumeration = u"Linked A\r\nLinked B";
  ExtSpace->Define(kTestFirmClass, u"X_Color")->Enumeration = u"Own";
  ExtSpace->Define(kZvSharedUserFieldsClass, u"X_Color")->Enumeration = u"Shared";
  ExtSpace->Define(kTestFirmClass, u"Kind");
  struct Case {
    const char16_t* Expression;
    const char16_t* Text;  // of the value 1
  };
  const Case cases[] = {
      {u"U_Kind", u"A"},
      {u"Firm_ID.U_Kind", u"Linked A"},   // the user field of the linked class
      {u"U_Kind.Name", u"1"},             // only the last element names the field
      {u"Kind", u"1"},                    // no user-field prefix
      {u"U_Kind + 1", u"1"},              // operators and blanks
      {u"U_Kind*2", u"1"},
      {u"U_Kind_Which_Is_Longer_Than_31_", u"1"},
      {u"Nothing.U_Kind", u"1"},          // a path that fails: the null class
      {u"X_Color", u"Own"},               // no shared-fields service
  };
  for (const Case& k : cases)
    EXPECT_EQ(NewColumn(udtCounted, uddtDefault, k.Expression)->TranslateEnumValue(u"1"), k.Text)
        << S8(k.Expression);
  ExtSpace->Dummies.clear();
  NewColumn(udtCounted, uddtDefault, u"U_Kind + 1")->TranslateEnumValue(u"1");
  EXPECT_TRUE(ExtSpace->Dummies.empty()) << "an invalid name asks nothing";

  // The host's shared fields redirect X_ and Y_ fields of a class they know.
  IRef<TExtSharedFields> shared = MakeObj<TExtSharedFields>();
  Internals->RegisterExtension(IZvSharedUserFieldsACe::IID, IRef<IZvApplicationContextExtension>(shared.get()));
  EXPECT_EQ(NewColumn(udtCounted, uddtDefault, u"X_Color")->TranslateEnumValue(u"1"), u"Own");
  shared->Shared.insert(ZRLGuid::Pack(kTestFirmClass));
  EXPECT_EQ(NewColumn(udtCounted, uddtDefault, u"X_Color")->TranslateEnumValue(u"1"), u"Shared");
  EXPECT_EQ(NewColumn(udtCounted, uddtDefault, u"U_Kind")->TranslateEnumValue(u"1"), u"A") << "U_ stays";
  EXPECT_EQ(shared->Asked.size(), 2u);
  Internals->UnregisterExtension(IZvSharedUserFieldsACe::IID, false);
}

TEST_F(ZvExtenderTest, RepaintingReadsTheCache) {
  std::vector<UnicodeString> names;
  for (int i = 1; i <= 40; ++i) names.push_back(u"Firma " + IntToStr(i));
  UseFirms(names);
  TZvColExtender* e = NewColumn(udtCounted, uddtDefault, u"Name");
  TZvColExtender* other = NewColumn(udtCounted, uddtDefault, u"Code");
  ASSERT_EQ(Reads(), 0);
  EXPECT_EQ(Column(e, Rows.get()), names);
  EXPECT_EQ(Reads(), 40);
  EXPECT_EQ(Column(e, Rows.get()), names);
  EXPECT_EQ(Reads(), 40) << "each computed cell evaluated once";
  ASSERT_NE(e->Cache(), nullptr);
  EXPECT_EQ(e->Cache()->Size(), 150);

  // A layout change (here: a column added) clears every column's cache.
  Column(other, Rows.get());
  EXPECT_FALSE(e->Cache()->IsClear());
  EXPECT_FALSE(other->Cache()->IsClear());
  NewColumn(udtCounted, uddtDefault, u"Name");
  EXPECT_TRUE(e->Cache()->IsClear());
  EXPECT_TRUE(other->Cache()->IsClear());
  Column(e, Rows.get());
  EXPECT_EQ(Reads(), 120);
}

TEST_F(ZvExtenderTest, WithoutACacheEveryPaintEvaluates) {
  SetCacheSize(0);
  UseFirms({u"Alfa", u"Beta", u"Gama"});
  TZvColExtender* e = NewColumn(udtCounted, uddtDefault, u"Name");
  ASSERT_EQ(Reads(), 0);
  e->SetCondition(u"Name");
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(Column(e, Rows.get()), std::vector<UnicodeString>({u"Alfa", u"Beta", u"Gama"}));
    Rows->First();
    EXPECT_TRUE(e->EvalCondition());
  }
  EXPECT_EQ(Reads(), 12);
  EXPECT_EQ(e->GetCache(), nullptr);
  e->ClearCache();
  Rows->Edit();
  Rows->Cancel();  // the data link clears the current row: nothing to clear
}

TEST_F(ZvExtenderTest, AnEditedRowIsEvaluatedAfresh) {
  UseFirms({u"Alfa", u"Beta"});
  TZvColExtender* e = NewColumn(udtCounted, uddtDefault, u"Name");
  ASSERT_EQ(Reads(), 0);
  Column(e, Rows.get());
  Rows->First();
  ASSERT_EQ(Reads(), 2);
  // Editing: the selected cell evaluates on every paint, others are cached.
  Rows->Edit();
  e->SetGridDrawState(TGridDrawState{gdSelected});
  e->GetDisplayValue(nullptr);
  e->GetDisplayValue(nullptr);
  EXPECT_EQ(Reads(), 4);
  e->SetGridDrawState(TGridDrawState{});
  e->GetDisplayValue(nullptr);
  EXPECT_EQ(Reads(), 4);
  e->SetCondition(u"Name");
  EXPECT_TRUE(e->EvalCondition());
  // The end of the edit (a cancel here; a post ends it the same way, see
  // the plain table below) makes the row's entries stale (all sub-keys).
  Rows->Cancel();
  TZvQREvResultCache* c = e->Cache();
  EXPECT_FALSE(c->GetIsValid(Firms[0]->Oid, 1, 0));
  EXPECT_FALSE(c->GetIsValid(Firms[0]->Oid, 1, 1));
  EXPECT_TRUE(c->GetIsValid(Firms[1]->Oid, 1, 0));
  // A stale entry is evaluated again and updated in place; a new version
  // is a new key.
  const int32_t newest = c->Newest();
  e->GetDisplayValue(nullptr);
  EXPECT_EQ(Reads(), 6);
  EXPECT_TRUE(c->GetIsValid(Firms[0]->Oid, 1, 0));
  EXPECT_EQ(c->Newest(), newest) << "changed in its slot";
  Firms[0]->Version = 2;
  e->GetDisplayValue(nullptr);
  EXPECT_EQ(Reads(), 7);
  EXPECT_TRUE(c->GetIsValid(Firms[0]->Oid, 2, 0));
  EXPECT_EQ(c->Newest(), newest + 1);
}

TEST_F(ZvExtenderTest, TheEndOfAnEditOverAPlainTableEmptiesTheCache) {
  TRxMemoryData t(nullptr);
  t.FieldDefs().Add(u"Ref", ftWideString, 10);
  t.FieldDefs().Add(u"Qty", ftInteger);
  t.Open();
  t.AppendRecord({Variant(UnicodeString(u"0000000042")), Variant(1)});
  t.AppendRecord({Variant(UnicodeString(u"0000000043")), Variant(2)});
  Attach(&t);
  TZvColExtender* e = NewColumn(udtExpression, uddtDefault, u"[Name]");
  e->SetFieldName(u"Ref");
  e->SetBusinessObjectCLSID(ZRLGuid::Pack(kExtLinkedClass));
  EXPECT_EQ(Column(e, &t), std::vector<UnicodeString>({u"Firma 0000000042", u"Firma 0000000043"}));
  ASSERT_NE(e->Cache(), nullptr);
  EXPECT_FALSE(e->Cache()->IsClear());
  // The row's edit may change what its linked object's entry shows: the
  // entries go, and the post is not refused.
  t.First();
  t.Edit();
  t.FieldByName(u"Qty")->SetAsInteger(5);
  EXPECT_NO_THROW(t.Post());
  EXPECT_TRUE(e->Cache()->IsClear());
  Grid->SetDataSource(nullptr);
}

TEST_F(ZvExtenderTest, PaintingNeverEvaluatesAnInactiveExtender) {
  UseFirms({u"Alfa", u"Beta"});
  TZvColumn* c = Grid->ZvColumns()->Items(Grid->ZvColumns()->Add()->Index());
  c->SetFieldName(u"Name");
  TZvColExtender* e = c->ColExtender();
  e->SetColumnType(udtCounted);
  e->SetExpression(u"[Name]");
  e->SetCondition(u"[Name]");
  e->SetExpressionBackColor(u"[Name]");
  ASSERT_FALSE(e->GetActive());
  ASSERT_EQ(Reads(), 0);
  Grid->Invalidate();
  ZvPump();
  EXPECT_EQ(Reads(), 0);
  EXPECT_EQ(e->Cache(), nullptr);
}

}  // namespace

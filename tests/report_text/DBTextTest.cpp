// The data-field label: captions, masks, field kinds, field paths and
// protected data.
#include "iBusinessClasses.h"
#include "iDataSetPrepared.h"

#include <sstream>
#include "ReportTextFixture.h"
#include "iZRLGuids.h"
#include "uRepChnl.h"

namespace {

// The host's named masks: "money" and a basic mask.
class TTestNamedMasks : public TInterfacedObject, public virtual IZvBusinessClass, public virtual IZvNamedMasks {
 public:
  // Each interface has its own address inside the object, so the cast must be made to the
  // interface asked for. The reference is added here for the two ids answered here; any other id
  // returns through the base before _AddRef is reached.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IZvNamedMasks::IID) *obj = static_cast<IZvNamedMasks*>(this);
    else if (iid == IZvBusinessClass::IID) *obj = static_cast<IZvBusinessClass*>(this);
    else return TInterfacedObject::QueryInterface(iid, obj);
    _AddRef();
    return S_OK;
  }
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return {}; }
  TGUID GetSecurityID() override { return {}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return {}; }
  // A name other than "money" gives an empty mask, not an error.
  UnicodeString GetMask(const UnicodeString& AName) override { return AName == u"money" ? u"#,##0.00 Kč" : u""; }
  // Three decimals tell this mask apart from the money mask: 12.5 prints as "12.500" here and as
  // "12.50 Kč" there.
  UnicodeString GetBasicMask() override { return u"0.000"; }
  UnicodeString GetBasicMaskName() override { return u"basic"; }
};

class TMaskSpace : public TTestReportSpace {
 public:
  // Each request for the masks' class makes a new object, so no state is shared between requests.
  // Any other class id gives null.
  IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) override {
    if (ACLSID == CLSID_ZvNamedMasks) return IRef<IZvBusinessClass>(MakeObj<TTestNamedMasks>());
    return nullptr;
  }
};

class TDBTextTest : public TReportTextTest {
 protected:
  // The base goes first because the form and the channels used below come from it. The order of
  // the field definitions matters: Add takes its values by position, so a field put in the middle
  // shifts the values in every test.
  void SetUp() override {
    TReportTextTest::SetUp();
    MaskSpace = MakeObj<TMaskSpace>();
    MaskSpace->Context = AppContext();
    MaskChannel = Channels->CreateChannel(IRef<IZvObjectSpace>(MaskSpace));
    Orders = new TRxMemoryData(Form.get());
    Orders->SetName(u"Orders");
    Orders->FieldDefs().Add(u"Amount", ftFloat);
    Orders->FieldDefs().Add(u"Qty", ftInteger);
    Orders->FieldDefs().Add(u"Day", ftDate);
    Orders->FieldDefs().Add(u"Paid", ftBoolean);
    Orders->FieldDefs().Add(u"Note", ftMemo);
    Orders->FieldDefs().Add(u"CUSTOMER", ftWideString, 20);
    Orders->Open();
    Detail = Band(u"Detail1", rbDetail, 10);
  }
  // Undoes SetUp backwards: the channel goes while its object space still has a context, then the
  // context, and the base's own things last.
  void TearDown() override {
    Channels->DropChannel(MaskChannel);
    MaskSpace->Context = nullptr;
    TReportTextTest::TearDown();
  }
  // Values go in the order Amount, Qty, Day, Paid, Note, CUSTOMER.
  void Add(const std::vector<Variant>& AValues) { Orders->AppendRecord(AValues); }
  // Puts the labels side by side in steps of 30 mm, each 28 mm wide: the first at 5, the second at
  // 35. The tests compare the exported texts by position, so the order of these calls is the order
  // of the expected texts.
  TQRDBText* Field(const char16_t* AField, const char16_t* AMask = u"", const char16_t* ANamed = u"") {
    auto* t = Text<TQRDBText>(Detail, 5 + 30 * fCount++, 0, 28, 5);
    t->SetDataSet(Orders);
    t->SetDataSetName(u"Orders");
    t->SetDataField(AField);
    t->SetMask(AMask);
    t->SetNamedMask(ANamed);
    // Through this channel the label reaches MaskSpace, and with it the named masks and the
    // objects behind field paths.
    t->SetReportChannel(MaskChannel);
    return t;
  }
  // Appending leaves the data set on its last record, so it is rewound before the report gets it.
  std::vector<std::string> Export() {
    Orders->First();
    Rep->SetDataSet(Orders);
    return ExportRun();
  }
  IRef<TMaskSpace> MaskSpace;
  UnicodeString MaskChannel;
  // Owned by the form. A test that deletes it must also clear this pointer.
  TRxMemoryData* Orders = nullptr;
  TQRCustomBand* Detail = nullptr;

 private:
  int fCount = 0;
};

TEST_F(TDBTextTest, TheCaptionNamesTheDataSetAndTheField) {
  auto* t = Text<TQRDBText>(Detail, 5, 0, 30, 5);
  t->SetDataField(u"");
  EXPECT_EQ(t->Caption(), u"DBText");
  t->SetDataSetName(u"Orders");
  EXPECT_EQ(t->Caption(), u"Orders");
  t->SetDataField(u"Amount");
  EXPECT_EQ(t->Caption(), u"Orders.Amount");
  // A data set name of blanks counts as no name, so with the field empty too the caption falls
  // back to "DBText".
  t->SetDataSetName(u" ");
  t->SetDataField(u"");
  EXPECT_EQ(t->Caption(), u"DBText");
}

TEST_F(TDBTextTest, MasksFollowTheFieldsKind) {
  Add({Variant(12.5), Variant(7), Variant(TDateTime(0)), Variant(true), Variant(u"a\r\nb"), Variant(u"x")});
  TQRDBText* money = Field(u"Amount", u"", u"money");
  TQRDBText* qty = Field(u"Qty", u"", u"money");
  TQRDBText* day = Field(u"Day", u"dd.mm.yyyy");
  TQRDBText* dayPlain = Field(u"Day");
  TQRDBText* paid = Field(u"Paid");
  TQRDBText* basic = Field(u"Amount");
  TQRDBText* masked = Field(u"Qty", u"000");
  // The memo's value holds a line break and so comes out as two texts: the eight labels give nine.
  TQRDBText* note = Field(u"Note");
  note->SetWordWrap(true);
  note->SetAutoStretch(true);
  std::vector<std::string> texts = Export();
  // The float takes the named mask, the integer with only a named mask its
  // display text, zero dates nothing, a Boolean "Ano", a float without any
  // mask the basic named mask, an integer its own mask; the memo its lines.
  EXPECT_EQ(texts, (std::vector<std::string>{"12.50 Kč", "7", "", "", "Ano", "12.500", "007", "a", "b"}));
  // A number that went through a mask reports 2. Qty with nothing but a named mask was printed as
  // display text and reports 1, while the same field with its own mask "000" reports 2.
  EXPECT_EQ(money->ExportedType(), 2);
  EXPECT_EQ(qty->ExportedType(), 1);
  EXPECT_EQ(masked->ExportedType(), 2);
  EXPECT_EQ(note->Lines()->Count(), 2);
  // The design captions are back after the run.
  EXPECT_EQ(day->Caption(), u"Orders.Day");
  EXPECT_EQ(dayPlain->Caption(), u"Orders.Day");
  // The export's text of a Boolean is the field's display text.
  UnicodeString s;
  // The run is over, so the label is prepared by hand before its field is read, and unprepared at
  // the end.
  paid->Prepare();
  paid->GetFieldString(s);
  EXPECT_EQ(s, Orders->FieldByName(u"Paid")->DisplayText());
  EXPECT_EQ(basic->GetBasicNamedMaskName(), u"basic");
  paid->Unprepare();
}

TEST_F(TDBTextTest, APreparedFieldNameReplacesTheStoredOneForTheRun) {
  Add({Variant(1.5), Variant(7), Variant(TDateTime(0)), Variant(false), Variant(u""), Variant(u"x")});
  TQRDBText* t = Field(u"Amount", u"0.0");
  IZvDataFieldPrepared* prepared = nullptr;
  ASSERT_EQ(t->QueryInterface(IZvDataFieldPrepared::IID, reinterpret_cast<void**>(&prepared)), S_OK);
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(prepared->DataSetName(), u"Orders");
  // A blank name does not replace anything: the stored field stays in force.
  prepared->SetFieldName(u" ");
  EXPECT_EQ(prepared->GetFieldName(), u"Amount");
  prepared->SetFieldName(u"Qty");
  EXPECT_EQ(prepared->GetFieldName(), u"Qty");
  EXPECT_EQ(prepared->OrigFieldName(), u"Amount");
  // 7 is the value of Qty under the label's own mask "0.0". Had the stored field been read, the
  // text would be "1.5".
  EXPECT_EQ(Export(), (std::vector<std::string>{"7.0"}));
  // The replacement lives beside the property, so the stored report would still name Amount.
  EXPECT_EQ(t->DataField(), u"Amount");
}

// Right to left mirrors texts, Booleans and binary kinds, never numbers or
// dates; the mode comes from the parent unless set.
TEST_F(TDBTextTest, RightToLeftMirrorsOnlyTheKindsThatAllowIt) {
  Add({Variant(1.5), Variant(7), Variant(TDateTime(45000)), Variant(true), Variant(u""), Variant(u"x")});
  struct TCase {
    const char16_t* Field;
    const char* Alignment;
  };
  // The labels are made in this order and logged in the same order, so alignments[i] below belongs
  // to cases[i]. A new case also changes the count of six and the index of the inherited label.
  const TCase cases[] = {{u"CUSTOMER", "right"}, {u"Paid", "right"}, {u"Amount", "left"}, {u"Qty", "left"}, {u"Day", "left"}};
  for (const TCase& c : cases) Field(c.Field)->SetBiDiMode(bdRightToLeft);
  // Sets no mode of its own, so it follows the band when that is switched and switched back below.
  TQRDBText* inherited = Field(u"CUSTOMER");
  EXPECT_TRUE(inherited->ParentBiDiMode());
  EXPECT_EQ(inherited->BiDiMode(), bdLeftToRight);
  static_cast<TWinControl*>(Detail)->SetRightToLeft(true);
  EXPECT_EQ(inherited->BiDiMode(), bdRightToLeft);
  // Switched back before the run: the inherited label must export as "left", which index 5 checks.
  static_cast<TWinControl*>(Detail)->SetRightToLeft(false);
  Export();
  std::vector<std::string> alignments;
  for (const std::string& l : Filter->Log)
    if (l.rfind("text ", 0) == 0) {
      // "text <page> <x,y> <alignment> <text>"
      std::istringstream words(l);
      // Reading four words leaves the alignment in the variable: "text p1 150,100 right x" ends
      // with "right".
      std::string word;
      for (int i = 0; i < 4; ++i) words >> word;
      alignments.push_back(word);
    }
  // Stops the test before a missing line could make the loop read past the end.
  ASSERT_EQ(alignments.size(), 6u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(alignments[i], cases[i].Alignment) << S8(cases[i].Field);
  EXPECT_EQ(alignments[5], "left");
  // The right-to-left texts are printed with the reading flag.
  std::unique_ptr<TMetafile> page(Printer->GetPage(1));
  auto aligns = QRRecords(*page, EMR_SETTEXTALIGN);
  // Compares the record's whole value, not single bits, so the alignment and the reading flag must
  // have been set together.
  auto has = [&](uint32_t A) { return std::count(aligns.begin(), aligns.end(), std::vector<int32_t>{int32_t(A)}) > 0; };
  EXPECT_TRUE(has(TA_RIGHT | TA_RTLREADING));
  // Numbers and dates stay at the left but still carry the reading flag, because their labels are
  // set to right to left too.
  EXPECT_TRUE(has(TA_LEFT | TA_RTLREADING));
  // Without a field only a centred text keeps its alignment.
  auto* free = Text<TQRDBText>(Detail, 5, 0, 30, 5);
  free->SetBiDiMode(bdRightToLeft);
  EXPECT_TRUE(free->TextRightToLeftAlignment());
  free->SetAlignment(taCenter);
  EXPECT_FALSE(free->TextRightToLeftAlignment());
}

TEST_F(TDBTextTest, TheFirstPrintedRecordFixesTheExportedKind) {
  // Two records, so that the label prints twice and its exported kind is read after a second
  // print.
  Add({Variant(1.5), Variant(1), Variant(TDateTime(0)), Variant(false), Variant(u""), Variant(u"")});
  Add({Variant(2.5), Variant(2), Variant(TDateTime(0)), Variant(false), Variant(u""), Variant(u"")});
  TQRDBText* amount = Field(u"Amount", u"0.0");
  Export();
  EXPECT_EQ(Filter->Texts(), (std::vector<std::string>{"1.5", "2.5"}));
  EXPECT_EQ(amount->ExportedType(), 2);
}

TEST_F(TDBTextTest, AFieldPathPrintsTheObjectsValueOrTheProtectedMark) {
  // The value has no meaning of its own; it is there to give the CUSTOMER field a class.
  const TGUID cls{0xAAAA0001, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  auto customer = MakeObj<TTestReportObject>();
  customer->Add(u"NAME", dtString, u"ACME");
  // The last argument marks the attribute as protected: its 100 must not reach the output.
  customer->Add(u"LIMIT", dtFloat, u"", 100, true);
  // The key equals the CUSTOMER value of the record added below. That match leads from the record
  // to this object.
  MaskSpace->Objects[u"0000000007"] = IRef<IZvBusinessObject>(customer);
  TStringList classes;
  // One line for each field: data set and field name, an equals sign, the packed class id.
  classes.Add(u"Orders.CUSTOMER=" + ZRLGuid::Pack(cls));
  Channels->ChannelByID(MaskChannel)->ObjectManager()->SetFieldClasses(classes);
  Add({Variant(0.0), Variant(0), Variant(TDateTime(0)), Variant(false), Variant(u""), Variant(u"0000000007")});
  // The part before the dot is the data set's field, the part after it the attribute of the object
  // found there.
  TQRDBText* name = Field(u"CUSTOMER.NAME");
  TQRDBText* limit = Field(u"CUSTOMER.LIMIT");
  TQRDBText* logged = Field(u"CUSTOMER.LIMIT");
  std::vector<std::string> messages;
  // The handler sits on one of the two LIMIT labels. Both print the mark, yet the handler's list
  // and the error log each end with a single entry.
  logged->OnLogDataProtectErrorOnPrintedComponentEvent = [&](TObject* Sender, const UnicodeString& AError) {
    EXPECT_EQ(Sender, logged);
    messages.push_back(S8(AError));
  };
  EXPECT_EQ(Export(), (std::vector<std::string>{"ACME", "*****", "*****"}));
  // The path's value was the caption while printing; the run restores it.
  EXPECT_EQ(name->Caption(), u"Orders.CUSTOMER.NAME");
  EXPECT_EQ(messages, (std::vector<std::string>{"chráněno"}));
  EXPECT_EQ(ErrorLog(), (std::vector<std::string>{"chráněno"}));
  (void)limit;
}

TEST_F(TDBTextTest, FreeingTheDataSetClearsTheReference) {
  TQRDBText* t = Field(u"Amount");
  // Deleting the data set must reach the label as a notice, or the label would keep a dangling
  // pointer. The fixture's own pointer is cleared for the same reason.
  delete Orders;
  Orders = nullptr;
  EXPECT_EQ(t->DataSet(), nullptr);
}

}  // namespace

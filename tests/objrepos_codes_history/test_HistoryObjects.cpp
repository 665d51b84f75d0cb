// The history controls over an object data set of firms in a real object
// space with user fields that keep a history: the button finds the object
// behind the record (through a link for a dotted name), describes the
// field, opens the history dialog, and on OK hands the edited rows to the
// object, whose save stores them; read-only (also when the form's check
// makes it so) shows the history and writes nothing.
#include "../support/FirmRowsSupport.h"
#include "../support/UserDataSupport.h"
#include "../zcl_boxes/ZclBoxesFixture.h"
#include "DateUtils.h"
#include "Forms.h"
#include "HistoryTyping.h"
#include "ModalRunSupport.h"
#include "StringList.h"
#include "fHistoryEditDialog.h"
#include "uZCLLabel.h"
#include "uZCLMessageBoxForm.h"
#include "uZvButton.h"
#include "uZvEdit.h"
#include "uZvHistoryControls.h"
#include "uZvHistoryFieldParameters.h"
#include "uZvMultiGrid.h"

void uZvMultiGridInitialization();
void uZvMultiGridFinalization();

namespace {

constexpr int32_t kPrice = 1000006;  // a text kept with its history
constexpr int32_t kKind = 1000007;   // an enumerated integer kept with its history

using TFirmRows = TTestFirmRows<TUdFirm>;

// The window layer's styles and named image lists beside the object space.
class TBoxesRig : public ZclBoxesTest {
 public:
  void Up() { SetUp(); }
  void Down() { TearDown(); }
  void TestBody() override {}
};

class HistoryObjects : public UserDataFixture {
 protected:
  void SetUp() override {
    UserDataFixture::SetUp();
    boxes.Up();
    run.Start();
    uZvMultiGridInitialization();
    os->Add(u"U_Price", kPrice, dtString, ZvFieldKinds({fkPersistent, fkHistory}));
    os->Add(u"U_Kind", kKind, dtInteger, ZvFieldKinds({fkPersistent, fkHistory}));
    Sql().Exec(u"insert into FIRMA values('0000000108', 1, 'Firma B', 'B', 45000, '0000000000', 0, '');");
    company->ViewedDate = Day(15, 4);
    ZvSetModalHook([this](TCustomForm* AForm) {
      if (auto* box = dynamic_cast<TZCLMessageBoxForm*>(AForm)) {
        Boxes.push_back(box->MessageLabel()->Caption());
        box->SetModalResult(mrOk);
      } else if (auto* d = dynamic_cast<TZvHistoryEditDialog*>(AForm)) {
        ++Opened;
        d->Show();
        ZvPump();
        if (User) User(d);
        if (d->ModalResult() == mrNone) d->SetModalResult(mrCancel);
      }
    });
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 200);
  }
  void TearDown() override {
    form.reset();
    source.reset();
    rows.reset();
    uZvMultiGridFinalization();
    run.Stop();
    boxes.Down();
    UserDataFixture::TearDown();
  }
  // A stored entry of a field of a firm.
  void Entry(const UnicodeString& AOID, int32_t ACode, TDateTime AFrom, const UnicodeString& AValue) {
    TZvParameter* f = store->StoredHistory(kTestFirmClass, AOID).GetOrCreateParam(dtList, IntToStr(ACode));
    ZvTestAddHistoryEntry(f, AFrom, AValue, 0);
  }
  void ThreePrices(const UnicodeString& AOID, const UnicodeString& APrefix) {
    Entry(AOID, kPrice, Day(1, 1), APrefix + u"1");
    Entry(AOID, kPrice, Day(1, 3), APrefix + u"2");
    Entry(AOID, kPrice, Day(1, 6), APrefix + u"3");
  }
  IRef<TUdFirm> LoadFirm(const UnicodeString& AOID) {
    IRef<TUdFirm> f = Firm();
    f->Load(AOID, nullptr);
    return f;
  }
  // A history edit over the firm's row, on the shown form.
  TZvHistoryDBEdit* Bind(const IRef<TUdFirm>& AFirm, const UnicodeString& AField) {
    const bool integer = AField == u"U_Kind";
    std::vector<UnicodeString> texts{u"Name"};
    if (!integer) texts.push_back(AField);
    rows = std::make_unique<TFirmRows>(IRef<IZvObjectSpace>(os), std::vector<IRef<TUdFirm>>{AFirm}, texts);
    if (integer) {
      auto* f = new TIntegerField(rows.get());
      f->SetFieldName(AField);
      f->SetDataSet(rows.get());
    }
    source = std::make_unique<TDataSource>(nullptr);
    source->SetDataSet(rows.get());
    rows->Open();
    auto* edit = new TZvHistoryDBEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 200, 25);
    edit->SetDataSource(source.get());
    edit->SetDataField(AField);
    form->Show();
    ZvPump();
    return edit;
  }
  // The history button pressed with the mouse.
  static void ClickButton(TZvCustomHistoryDBControl* AControl) {
    const TPoint p = AControl->HistoryButton()->ClientToScreen(TPoint{7, 10});
    ZvSimulateClick(p.X, p.Y);
    ZvPump();
  }
  // "value@d.m/status" of every entry the firm keeps, deleted ones too.
  static std::string Kept(const IRef<TUdFirm>& AFirm, int32_t ACode) {
    TZvParameters list;
    AFirm->GetFieldHistoryWithDeleted(ACode, &list);
    return Written(&list);
  }
  template <class TList>
  static std::string Written(TList* AList) {
    std::string r;
    for (int32_t i = 0; i < AList->Count(); ++i) {
      TZvParameter* e = AList->GetParam(i);
      Word y, m, d;
      DecodeDate(e->GetParam(1)->GetAsDateTime(), y, m, d);
      r += (i ? " " : "") + U8(e->GetParam(0)->GetAsString()) + "@" + std::to_string(d) + "." + std::to_string(m) +
           "/" + std::to_string(e->Count() > 2 ? e->GetParam(2)->GetAsInteger() : -1);
    }
    return r;
  }

  TBoxesRig boxes;
  TModalRun run;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TFirmRows> rows;
  std::unique_ptr<TDataSource> source;
  std::function<void(TZvHistoryEditDialog*)> User;
  std::vector<UnicodeString> Boxes;
  int Opened = 0;
};

TEST_F(HistoryObjects, OkHandsTheRowsToTheObjectWhoseSaveStoresThem) {
  ThreePrices(u"0000000107", u"A");
  IRef<TUdFirm> firm = LoadFirm(u"0000000107");
  TZvHistoryDBEdit* edit = Bind(firm, u"U_Price");
  EXPECT_EQ(edit->Text(), u"A2") << "the value valid at the viewed date";
  std::string current;
  User = [&](TZvHistoryEditDialog* d) {
    current = U8(d->dtMainStringValue->AsString());
    // The value of the current row changed, and a new row appended.
    ZvTypeIntoHistoryGrid(d, u"StringValue", u"A2x");
    d->nvgMain->GetButton(zvnbAppend)->Click();
    ZvTypeIntoHistoryGrid(d, u"StringValue", u"A4");
    ZvSimulateKey(VK_TAB);
    EXPECT_EQ(d->mgrList->GetSelectedColumn()->FieldName(), u"ValidFrom") << "Tab goes on to the next cell";
    ZvTypeIntoHistoryGrid(d, u"ValidFrom", u"01,09,2024");
    d->btnOK->Click();
  };
  ClickButton(edit);
  ASSERT_EQ(Opened, 1);
  EXPECT_EQ(current, "A2");
  EXPECT_EQ(Boxes, std::vector<UnicodeString>{});
  // The object took the rows: the changed entry and the new one marked so
  // that the save writes them; the edit shows the new current value.
  EXPECT_EQ(Kept(firm, kPrice), "A1@1.1/0 A2x@1.3/1 A3@1.6/0 A4@1.9/2");
  EXPECT_EQ(edit->Text(), u"A2x");
  EXPECT_EQ(firm->GetState(), ZvMakeSet<TZvBusinessObjectStates>({osUpdated}));
  firm->Save();
  TZvParameter* stored = store->StoredHistory(kTestFirmClass, u"0000000107").ParamByName(IntToStr(kPrice));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(Written(stored), "A1@1.1/0 A2x@1.3/1 A3@1.6/0 A4@1.9/2");
}

TEST_F(HistoryObjects, ADottedNameOpensTheHistoryOfTheLinkedObject) {
  ThreePrices(u"0000000107", u"A");
  ThreePrices(u"0000000108", u"B");
  IRef<TUdFirm> linked = LoadFirm(u"0000000108");
  IRef<TUdFirm> firm = LoadFirm(u"0000000107");
  firm->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(linked));
  TZvHistoryDBEdit* edit = Bind(firm, u"Firm_ID.U_Price");
  int32_t code = 0;
  IRef<IZvBusinessObject> owner = edit->HistoryButton()->GetHistoryObject(code);
  EXPECT_EQ(owner.get(), static_cast<IZvBusinessObject*>(linked.get()));
  EXPECT_EQ(code, kPrice);
  std::vector<std::string> seen;
  User = [&](TZvHistoryEditDialog* d) {
    for (d->dtMain->First(); !d->dtMain->Eof(); d->dtMain->Next()) seen.push_back(U8(d->dtMainStringValue->AsString()));
    d->btnCancel->Click();
  };
  ClickButton(edit);
  EXPECT_EQ(seen, (std::vector<std::string>{"B1", "B2", "B3"}));
  EXPECT_EQ(Kept(linked, kPrice), "B1@1.1/0 B2@1.3/0 B3@1.6/0") << "cancelled: nothing taken";
}

TEST_F(HistoryObjects, AnEnumeratedIntegerGetsNumberedValues) {
  Entry(u"0000000107", kKind, Day(1, 1), u"2");
  IRef<TUdFirm> firm = LoadFirm(u"0000000107");
  TZvHistoryDBEdit* edit = Bind(firm, u"U_Kind");
  TStringList names;
  for (const char16_t* n : {u"A", u"B", u"C"}) names.Add(n);
  edit->SetEnumeration(&names);
  std::vector<UnicodeString> lookup;
  User = [&](TZvHistoryEditDialog* d) {
    auto* col = dynamic_cast<TZvMultiGridLookupColumn*>(d->FindComponent(u"IntegerValue0"));
    ASSERT_NE(col, nullptr);
    for (int i = 0; i < col->Values()->Count(); ++i) lookup.push_back(col->Values()->Strings(i));
    d->btnCancel->Click();
  };
  ClickButton(edit);
  EXPECT_EQ(edit->HistoryButton()->FieldParameters()->Values()->Text(), u"1\r\n2\r\n3\r\n");
  EXPECT_EQ(lookup, (std::vector<UnicodeString>{u"A=1", u"B=2", u"C=3"}));
  // Values of the form's own are taken when there is one for each text.
  TStringList values;
  for (const char16_t* v : {u"10", u"20", u"30"}) values.Add(v);
  edit->HistoryButton()->SetValues(&values);
  lookup.clear();
  ClickButton(edit);
  EXPECT_EQ(lookup, (std::vector<UnicodeString>{u"A=10", u"B=20", u"C=30"}));
}

TEST_F(HistoryObjects, ReadOnlyShowsTheHistoryAndWritesNothingBack) {
  ThreePrices(u"0000000107", u"A");
  IRef<TUdFirm> firm = LoadFirm(u"0000000107");
  TZvHistoryDBEdit* edit = Bind(firm, u"U_Price");
  struct TCase {
    const char* Name;
    bool ReadOnly, Security;
  } cases[] = {{"the control read-only", true, false}, {"the form's check", false, true}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    edit->SetReadOnly(k.ReadOnly);
    edit->OnEditHistorySecurity = nullptr;
    if (k.Security) edit->OnEditHistorySecurity = [](TObject*, bool& AReadOnly) { AReadOnly = true; };
    bool dialogReadOnly = false, okShown = true;
    User = [&](TZvHistoryEditDialog* d) {
      dialogReadOnly = d->ReadOnly();
      okShown = d->btnOK->Visible();
      // Whatever the user manages to change, and however the dialog ends.
      d->dtMain->Edit();
      d->dtMainStringValue->SetAsString(u"changed");
      d->dtMain->Post();
      d->SetModalResult(mrOk);
    };
    ClickButton(edit);
    EXPECT_TRUE(dialogReadOnly);
    EXPECT_FALSE(okShown);
    EXPECT_EQ(Kept(firm, kPrice), "A1@1.1/0 A2@1.3/0 A3@1.6/0");
    EXPECT_EQ(firm->GetState(), 0);
    EXPECT_EQ(edit->Text(), u"A2");
  }
  EXPECT_EQ(Opened, 2);
  // A read-only control still lets its inner edit be read-only, not its
  // button disabled: the history stays open to view.
  EXPECT_TRUE(edit->HistoryButton()->Enabled());
}

TEST_F(HistoryObjects, WithoutARecordTheButtonOpensNothing) {
  ThreePrices(u"0000000107", u"A");
  TZvHistoryDBEdit* edit = Bind(LoadFirm(u"0000000107"), u"U_Price");
  rows->Close();
  rows->Firms.clear();
  rows->Open();
  ASSERT_TRUE(rows->IsEmpty());
  ClickButton(edit);
  edit->SetFocus();
  ZvSimulateKey(VK_UP, ssAlt);
  EXPECT_EQ(Opened, 0);
}

}  // namespace

// The lookup list of the grid's editor: a lookup field's column drops down
// the rows of its lookup data set and writes the chosen key into the key
// field behind it.
#include "DBCtrls.h"
#include "DbGridFixture.h"
#include "PictureFonts.h"
#include "RxMemDS.h"

namespace {

// Payments with a city key and the city's name looked up in a second table.
class TPaymentsWithCities {
 public:
  // The order matters: Cities is filled first, then the fields of Payments are created and
  // attached, and only then is Payments opened with them. Payment 1 gets key 20 (Praha) and
  // payment 2 key 10 (Brno). First() leaves payment 1 current, which is why the tests start from
  // key 20.
  TPaymentsWithCities() {
    Cities.FieldDefs().Add(u"ID", ftInteger);
    Cities.FieldDefs().Add(u"Name", ftWideString, 12);
    Cities.Open();
    // The first pair spells out its type so that the plain braces after it can be deduced as the
    // same one.
    for (auto [id, name] : {std::pair{10, u"Brno"}, {20, u"Praha"}, {30, u"Zlín"}})
      Cities.AppendRecord({Variant(id), Variant(name)});
    auto* id = new TIntegerField(&Payments);
    id->SetFieldName(u"ID");
    id->SetDataSet(&Payments);
    CityID = new TIntegerField(&Payments);
    CityID->SetFieldName(u"CityID");
    CityID->SetDataSet(&Payments);
    // City stores nothing of its own: it finds the row of Cities whose ID equals CityID and shows
    // its Name. Changing the key is therefore the way to change the city.
    City = new TWideStringField(&Payments);
    City->SetFieldName(u"City");
    City->SetSize(12);
    City->SetFieldKind(fkLookup);
    City->SetLookupDataSet(&Cities);
    City->SetKeyFields(u"CityID");
    City->SetLookupKeyFields(u"ID");
    City->SetLookupResultField(u"Name");
    City->SetDataSet(&Payments);
    Payments.Open();
    // Two values fill ID and CityID; the third field, City, is looked up and gets none.
    Payments.AppendRecord({Variant(1), Variant(20)});
    Payments.AppendRecord({Variant(2), Variant(10)});
    Payments.First();
  }
  TRxMemoryData Cities{nullptr};
  // Declared after Cities and so destroyed before it, while the table its lookup field refers to
  // still exists. The two field pointers below are owned by Payments and must not be deleted.
  TRxMemoryData Payments{nullptr};
  TIntegerField* CityID;
  TWideStringField* City;
};

class LookupListTest : public DbGridTest {
 protected:
  void SetUp() override {
    DbGridTest::SetUp();
    fData = std::make_unique<TPaymentsWithCities>();
    fLookupSource = std::make_unique<TDataSource>(nullptr);
    fLookupSource->SetDataSet(&fData->Payments);
    fGrid = NewGrid(-1);
    fGrid->SetDataSource(fLookupSource.get());
    // Columns follow the fields ID, CityID and City, so index 2 is the lookup column.
    fGrid->SetSelectedIndex(2);
    ZvPump();
  }
  // The order is the reverse of the dependencies: the form first, then the source pointing to
  // Payments, then the tables. fGrid must not be used after this.
  void TearDown() override {
    fForm.reset();
    fLookupSource.reset();
    fData.reset();
    DbGridTest::TearDown();
  }
  TDBGridInplaceEdit* Editor() {
    fGrid->ShowEditor();
    return dynamic_cast<TDBGridInplaceEdit*>(fGrid->InplaceEditor());
  }
  std::unique_ptr<TPaymentsWithCities> fData;
  std::unique_ptr<TDataSource> fLookupSource;
  TTestDBGrid* fGrid = nullptr;
};

TEST_F(LookupListTest, TheListShowsTheLookupRowsAndWritesTheChosenKey) {
  TDBGridInplaceEdit* e = Editor();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->EditStyle(), esPickList);
  EXPECT_TRUE(e->UseDataList());
  e->DropDown();
  ASSERT_TRUE(e->ListVisible());
  TDBLookupListBox* list = e->DataList();
  ASSERT_TRUE(list);
  EXPECT_EQ(e->ActiveList(), list);
  ASSERT_TRUE(list->ListSource());
  EXPECT_EQ(list->ListSource()->DataSet(), &fData->Cities);
  EXPECT_EQ(list->KeyField(), u"ID");
  EXPECT_EQ(list->ListField(), u"Name");
  ASSERT_EQ(list->Items()->Count(), 3);
  EXPECT_EQ(list->Items()->Get(2), u"Zlín");
  // The current row's key is chosen; the lookup table's position is kept.
  EXPECT_EQ(list->KeyValue(), Variant(20));
  // The height comes from the column's DropDownRows and not from the three rows listed.
  EXPECT_EQ(list->Height(), static_cast<int>(fGrid->Columns()->Items(2)->DropDownRows()) * list->ItemHeight() + 4);
  // Row 2 is Zlín with key 30. Accepting writes 30 into CityID, and City then shows the new name
  // through its lookup.
  list->SetItemIndex(2);
  e->CloseUp(true);
  EXPECT_FALSE(e->ListVisible());
  EXPECT_EQ(fData->CityID->AsInteger(), 30);
  EXPECT_EQ(fData->City->AsString(), u"Zlín");
  // Closed, the list holds no source and reads nothing more.
  EXPECT_EQ(list->ListSource(), nullptr);
  EXPECT_EQ(list->Items()->Count(), 0);
  fData->Payments.Cancel();
}

// The keys typed into the editor while the lookup list is open move that
// list: Escape closes it with the key kept, Enter takes the row reached.
TEST_F(LookupListTest, KeysInTheOpenListChooseTheRow) {
  // Simulated keys go to the focused control, so the grid needs the focus before F2 can open its
  // editor.
  fGrid->SetFocus();
  ZvPump();
  ZvSimulateKey(VK_F2);
  auto* e = dynamic_cast<TDBGridInplaceEdit*>(fGrid->InplaceEditor());
  ASSERT_TRUE(e);
  ZvSimulateKey(VK_DOWN, ssAlt);
  ASSERT_TRUE(e->ListVisible());
  TDBLookupListBox* list = e->DataList();
  EXPECT_EQ(list->ItemIndex(), 1) << "the current row's city";
  ZvSimulateKey(VK_UP);
  EXPECT_EQ(list->ItemIndex(), 0) << "Brno";
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_FALSE(e->ListVisible());
  // The list had already moved to Brno, key 10, but moving alone writes nothing, so Escape leaves
  // 20.
  EXPECT_EQ(fData->CityID->AsInteger(), 20);
  ZvSimulateKey(VK_DOWN, ssAlt);
  ASSERT_TRUE(e->ListVisible());
  // The reopened list starts at the record's key again, row 1, and not at row 0 where Escape left
  // it; one Down therefore reaches row 2.
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 2);
  ZvSimulateKey(VK_RETURN);
  EXPECT_FALSE(e->ListVisible());
  EXPECT_EQ(fData->CityID->AsInteger(), 30);
  EXPECT_EQ(fData->City->AsString(), u"Zlín");
  fData->Payments.Cancel();
}

TEST_F(LookupListTest, ClosingWithoutAcceptingOrWithTheKeyReadOnlyWritesNothing) {
  TDBGridInplaceEdit* e = Editor();
  ASSERT_TRUE(e);
  e->DropDown();
  e->DataList()->SetItemIndex(0);
  e->CloseUp(false);
  EXPECT_EQ(fData->CityID->AsInteger(), 20);
  e->DropDown();
  e->DataList()->SetItemIndex(0);
  // The key becomes read-only only after the list is open, because a column with a read-only key
  // offers no list at all. CloseUp must therefore check the right again when it writes, or key 10
  // would replace 20.
  fData->CityID->SetReadOnly(true);
  e->CloseUp(true);
  EXPECT_EQ(fData->CityID->AsInteger(), 20);
}

TEST_F(LookupListTest, TheEditStyleOfLookupAndOtherColumns) {
  struct TCase {
    const char* What;
    std::function<void()> Set;
    TEditStyle Style;
    bool DataList;
  } cases[] = {
      {"editable lookup", [] {}, esPickList, true},
      {"key read-only", [this] { fData->CityID->SetReadOnly(true); }, esSimple, false},
      {"lookup field read-only", [this] { fData->City->SetReadOnly(true); }, esSimple, false},
      {"column read-only", [this] { fGrid->Columns()->Items(2)->SetReadOnly(true); }, esSimple, false},
      {"ellipsis", [this] { fGrid->Columns()->Items(2)->SetButtonStyle(cbsEllipsis); }, esEllipsis, false},
      {"no button", [this] { fGrid->Columns()->Items(2)->SetButtonStyle(cbsNone); }, esSimple, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Going through the default state drops the read-only flag or button style that the previous
    // case put on the column. The flags on the two fields are not part of the columns and are
    // reset separately.
    fGrid->Columns()->SetState(csDefault);
    fGrid->Columns()->SetState(csCustomized);
    fData->CityID->SetReadOnly(false);
    fData->City->SetReadOnly(false);
    c.Set();
    fGrid->SetSelectedIndex(2);
    TDBGridInplaceEdit* e = Editor();
    ASSERT_TRUE(e);
    EXPECT_EQ(fGrid->GetEditStyle(fGrid->Col(), fGrid->Row()), c.Style);
    EXPECT_EQ(e->UseDataList(), c.DataList);
    // The editor is hidden so that the next case's ShowEditor starts with the new settings.
    fGrid->HideEditor();
  }
}

TEST(LookupListPicture, TheDroppedDownLookupList) {
  TZvPictureFonts fonts;
  ZvResetHeadless();
  // Locals are destroyed in reverse order: the form with the grid it owns, then the source, then
  // the tables. Moving a declaration could leave the grid attached to something already gone.
  TPaymentsWithCities data;
  TDataSource source(nullptr);
  source.SetDataSet(&data.Payments);
  TForm form(nullptr);
  form.SetBounds(0, 0, 320, 160);
  form.Show();
  auto* g = new TZVclDBGrid(&form);
  g->SetParent(&form);
  g->SetBorderStyle(TFormBorderStyle::bsNone);
  g->SetBounds(0, 0, 300, 140);
  g->SetDataSource(&source);
  g->SetFocus();
  ZvPump();
  TDBGridInplaceEdit* e = ZvDroppedDownEditor(g, 2);
  ASSERT_TRUE(e);
  // The picture has to be taken while the list is open; closing without accepting afterwards keeps
  // the data unchanged.
  ZvExpectPicture(g, "dbgrid-lookuplist");
  e->CloseUp(false);
}

}  // namespace

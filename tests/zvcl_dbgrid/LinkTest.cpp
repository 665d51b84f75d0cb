// The data link: the field map (bounds, sparse entries, growth, errors),
// unidirectional data sets, writing the editor before another field's
// change, the layout flag on a failing grid; the pick-list editor.
#include "DbGridFixture.h"

namespace {

class LinkTest : public DbGridTest {};

// A data link whose map count can be put near its limit.
class TFullLink : public TGridDataLink {
 public:
  using TGridDataLink::TGridDataLink;
  // Only the count changes and no entry is stored behind it, so such a link is good for testing
  // the limit but not for reading fields through the map.
  void SetCount(int ACount) { FFieldCount = ACount; }
};

TEST_F(LinkTest, FieldsOutsideTheMapAreNil) {
  TTestDBGrid* g = NewGrid();
  TGridDataLink* l = g->DataLink();
  ASSERT_EQ(l->FieldCount(), 3);
  EXPECT_EQ(l->Fields(-1), nullptr);
  // Valid indexes run from 0 to FieldCount() - 1, here 0 to 2, so 3 is the first one past the end.
  // Both accessors must check the range themselves, since they answer nil or -1 here instead of
  // raising.
  EXPECT_EQ(l->Fields(l->FieldCount()), nullptr);
  EXPECT_EQ(l->GetMappedIndex(-1), -1);
  EXPECT_EQ(l->Fields(1), fTable->FieldByName(u"Name"));
}

TEST_F(LinkTest, ASparseMapTakesMissingFieldsAsMinusOne) {
  TTestDBGrid* g = NewGrid();
  TGridDataLink* l = g->DataLink();
  l->ClearMapping();
  // The sparse flag decides what a name without a field does: it takes an entry of -1 here, while
  // the map with the flag off raises. Clearing first makes "Missing" entry 0.
  l->SetSparseMap(true);
  EXPECT_TRUE(l->AddMapping(u"Missing"));
  EXPECT_EQ(l->GetMappedIndex(0), -1);
  EXPECT_EQ(l->Fields(0), nullptr);
  EXPECT_FALSE(l->DefaultFields());
}

TEST_F(LinkTest, TheMapGrowsByDoublingFromEight) {
  TTestDBGrid* g = NewGrid();
  TGridDataLink* l = g->DataLink();
  l->ClearMapping();
  std::vector<int> caps;
  for (int i = 0; i < 20; ++i) {
    l->AddMapping(u"ID");
    // A capacity is noted only when it differs from the last one. The first add gives 8, the ninth
    // 16 and the seventeenth 32, which still holds all 20. Mapping "ID" again and again is
    // allowed: each duplicate takes its own entry.
    if (caps.empty() || caps.back() != l->Capacity()) caps.push_back(l->Capacity());
  }
  EXPECT_EQ(caps, (std::vector<int>{8, 16, 32}));
}

TEST_F(LinkTest, AMissingFieldOfAFullMapRaisesAndLeavesTheMap) {
  TTestDBGrid* g = NewGrid();
  TGridDataLink* l = g->DataLink();
  l->SetSparseMap(false);
  const int before = l->FieldCount();
  try {
    l->AddMapping(u"Missing");
    // FAIL() leaves the test at once, so it is reached only when nothing was raised. An exception
    // of another type passes the handler by and fails the test too.
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message().find(u"Missing"), UnicodeString::npos);
  }
  // The name must be resolved before the count grows; otherwise a failed add would leave an entry
  // without a field behind.
  EXPECT_EQ(l->FieldCount(), before);
}

TEST_F(LinkTest, TheMapLimitRaisesTheColumnsText) {
  TTestDBGrid* g = NewGrid();
  TFullLink l(g);
  // Putting the count at the limit makes the very next add the one too many, without filling the
  // map first.
  l.SetCount(kMaxMapSize);
  try {
    l.AddMapping(u"ID");
    FAIL() << "no error";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_EQ(e.Message(), u"Grid requested to display more than 256 columns");
  }
  EXPECT_EQ(l.FieldCount(), kMaxMapSize);
  // The count still claims entries that were never added, so it is reset before the link goes out
  // of scope.
  l.ClearMapping();
}

TEST_F(LinkTest, AUnidirectionalDataSetIsRefused) {
  TTestDBGrid* g = NewGrid();
  // The mark is there to show that a refused source changes nothing: the check has to come before
  // the grid gives up its old source or clears its selection.
  g->SelectedRows()->AddBookmark(fTable->Mark(2));
  // Assigning a source over a unidirectional data set.
  TGridTable other(3);
  other.SetUniDirectional(true);
  TDataSource s2(nullptr);
  s2.SetDataSet(&other);
  try {
    g->SetDataSource(&s2);
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Operation not allowed on a unidirectional dataset");
  }
  EXPECT_EQ(g->DataSource(), fSource.get());
  EXPECT_EQ(g->SelectedRows()->Count(), 1);
  // A closed one that becomes unidirectional is refused on opening.
  g->LinkActiveCalls.clear();
  fTable->Close();
  fTable->SetUniDirectional(true);
  EXPECT_THROW(fTable->Open(), EDatabaseError);
  // The single false comes from Close. The refused Open must raise before the grid is told that
  // the link is active, or a true would follow.
  EXPECT_EQ(g->LinkActiveCalls, (std::vector<bool>{false}));
  fTable->SetUniDirectional(false);
}

TEST_F(LinkTest, ARecordChangeOfAnotherFieldWritesTheEditorFirst) {
  TTestDBGrid* g = NewGrid();
  g->SetSelectedIndex(1);  // Name
  fTable->Edit();
  // The text waits in the grid's editor state and is not in the field yet; Modified() tells the
  // link that something is pending. Changing Amount must then bring "typed" into Name first, or a
  // refresh could lose it.
  g->SetEditText(g->Col(), g->Row(), u"typed");
  g->DataLink()->Modified();
  fTable->FieldByName(u"Amount")->SetAsInteger(7);
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"typed");
  EXPECT_FALSE(g->DataLink()->IsModified());
  // The same notice inside UpdateData does not write again.
  g->SetEditText(g->Col(), g->Row(), u"again");
  g->DataLink()->Modified();
  // Writing Name is itself a field change and sends the link the same notice while the update is
  // still running. Answering it with another write would start the update over again.
  g->DataLink()->CallUpdateData();
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"again");
  fTable->Cancel();
}

TEST_F(LinkTest, AFailingGridRestoresTheLayoutFlag) {
  TTestDBGrid* g = NewGrid();
  g->FailLayout = true;
  EXPECT_THROW(g->DataLink()->LayoutChanged(), Exception);
  // The flag must be put back on the way out of an exception as well, or the link would go on
  // reporting a layout that has already ended.
  EXPECT_FALSE(g->LayoutFromDataset());
  g->FailLayout = false;
}

class EditorTest : public DbGridTest {
 protected:
  // The grid with a pick list on "Name" and its editor dropped down.
  TDBGridInplaceEdit* DroppedDown(TTestDBGrid* G) {
    // The state is set before Items(1) is fetched, because the pick list belongs to the column
    // object that exists after the change.
    G->Columns()->SetState(csCustomized);
    for (const char16_t* s : {u"alpha", u"beta"}) G->Columns()->Items(1)->PickList()->Add(s);
    G->SetSelectedIndex(1);
    G->ShowEditor();
    auto* e = dynamic_cast<TDBGridInplaceEdit*>(G->InplaceEditor());
    EXPECT_TRUE(e);
    // The ASSERT macros need a function returning void, so a missing editor is reported as nil and
    // each caller asserts on the result.
    if (!e) return nullptr;
    EXPECT_EQ(e->EditStyle(), esPickList);
    e->DropDown();
    EXPECT_TRUE(e->ListVisible());
    return e;
  }
};

TEST_F(EditorTest, ThePickListAcceptedWithoutASelectionWritesTheEmptyText) {
  TTestDBGrid* g = NewGrid();
  TDBGridInplaceEdit* e = DroppedDown(g);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->PickList()->Items()->Count(), 2);
  // Index -1 means that no item is chosen. Accepting is still a write: Name goes from "row 1" to
  // the empty text, and the editor shows the same.
  e->PickList()->SetItemIndex(-1);
  e->CloseUp(true);
  EXPECT_FALSE(e->ListVisible());
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"");
  EXPECT_EQ(e->Text(), u"");
}

TEST_F(EditorTest, ThePickListClosedWithoutAcceptingWritesNothing) {
  TTestDBGrid* g = NewGrid();
  TDBGridInplaceEdit* e = DroppedDown(g);
  ASSERT_TRUE(e);
  // An item is chosen on purpose, so that only the false given to CloseUp can keep "beta" out of
  // the field.
  e->PickList()->SetItemIndex(1);
  e->CloseUp(false);
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"row 1");
  // Accepting an item writes it.
  e->DropDown();
  e->PickList()->SetItemIndex(1);
  e->CloseUp(true);
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"beta");
  fTable->Cancel();
}

TEST_F(EditorTest, TheEllipsisButtonFiresTheGridsEvent) {
  TTestDBGrid* g = NewGrid();
  g->Columns()->SetState(csCustomized);
  g->Columns()->Items(0)->SetButtonStyle(cbsEllipsis);
  int clicks = 0;
  g->OnEditButtonClick = [&](TObject*) { ++clicks; };
  g->SetSelectedIndex(0);
  g->ShowEditor();
  auto* e = dynamic_cast<TDBGridInplaceEdit*>(g->InplaceEditor());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->EditStyle(), esEllipsis);
  e->DoEditButtonClick();
  EXPECT_EQ(clicks, 1);
}

}  // namespace

// The multi-line grid's marks (bookmark list), its row-image cache and its
// colour rules.
#include "MultiGridSupport.h"
#include "uError.h"

namespace {

using Cache = MultiGridTest;

TEST_F(Cache, TheBookmarkListStaysSortedWithoutDoubles) {
  TZvMultiGrid* g = NewGrid(8);
  TZvMultiGrid::TZvBookmarkList* marks = g->SelectedRows();
  const TBytes b2 = fTable->Mark(2), b5 = fTable->Mark(5), b7 = fTable->Mark(7), b1 = fTable->Mark(1);
  marks->AddItem(b5);
  marks->AddItem(b2);  // front
  marks->AddItem(b7);  // end
  marks->AddItem(fTable->Mark(4));  // middle
  marks->AddItem(b5);  // already there
  // The five adds leave 2, 4, 5, 7: the second add of mark 5 finds it present and inserts nothing.
  // The index checks further down count on exactly this order.
  ASSERT_EQ(marks->Count(), 4);
  // Neighbours must compare strictly below zero, which proves two things at once: the order
  // ascends, and no mark is doubled, since equal marks would compare as 0.
  for (int i = 1; i < marks->Count(); ++i)
    EXPECT_LT(fTable->CompareBookmarks(TBookmark(marks->GetItem(i - 1)), TBookmark(marks->GetItem(i))), 0);
  // Mark 1 would belong at index 0, where mark 2 stands. A delete that went by the search position
  // without asking whether the mark was found would remove mark 2 and leave 3.
  marks->DeleteItem(b1);  // absent
  EXPECT_EQ(marks->Count(), 4);
  // An empty bookmark changes nothing anywhere.
  marks->AddItem(TBytes());
  marks->DeleteItem(TBytes());
  marks->InvertItem(TBytes());
  EXPECT_EQ(marks->Count(), 4);
  // InvertItem toggles: the first call removes mark 5, the second inserts it again in its sorted
  // place, index 2 between 4 and 7, not at the end.
  marks->InvertItem(b5);
  EXPECT_EQ(marks->IndexOf(b5), -1);
  marks->InvertItem(b5);
  EXPECT_EQ(marks->IndexOf(b5), 2);
  // The current row.
  fTable->RecNoTo(7);
  EXPECT_TRUE(marks->CurrentRowSelected());
  marks->SetCurrentRowSelected(false);
  EXPECT_EQ(marks->IndexOf(b7), -1);
  marks->SetCurrentRowSelected(true);
  EXPECT_EQ(marks->IndexOf(b7), 3);
}

TEST_F(Cache, AClearedListForgetsItsLastSearch) {
  TZvMultiGrid* g = NewGrid(5);
  TZvMultiGrid::TZvBookmarkList* marks = g->SelectedRows();
  const TBytes b3 = fTable->Mark(3);
  marks->AddItem(b3);
  int index = -1;
  // This search has to come before Clear: a list that kept the last key with its result would
  // answer the repeated search with "found". After Clear the miss also gives index 0, the
  // insertion place in an empty list.
  EXPECT_TRUE(marks->Find(b3, index));
  marks->Clear();
  EXPECT_FALSE(marks->Find(b3, index));
  EXPECT_EQ(index, 0);
  // A search with equal bytes in another array is the same search.
  marks->AddItem(b3);
  EXPECT_TRUE(marks->Find(TBytes(b3), index));
}

TEST_F(Cache, RefreshDropsVanishedRowsAndInvalidatesOnlyThen) {
  TZvMultiGrid* g = NewGrid(5);
  TZvMultiGrid::TZvBookmarkList* marks = g->SelectedRows();
  marks->AddItem(fTable->Mark(2));
  marks->AddItem(fTable->Mark(4));
  // Pending painting is worked off here, so that an update rectangle seen after Refresh can be put
  // down to Refresh itself.
  ZvPump();
  TRect r;
  EXPECT_FALSE(marks->Refresh());
  EXPECT_FALSE(GetUpdateRect(g->Handle(), r));
  EXPECT_EQ(marks->Count(), 2);
  // Row 4 goes without a word to the grid (a row deleted through the data
  // set loses its mark at the data set's change already).
  fTable->Gone.insert(fTable->Mark(4));
  ZvPump();
  // Refresh answers true when it dropped something: mark 4 has no row left, so the count goes from
  // 2 to 1 and the grid is invalidated.
  EXPECT_TRUE(marks->Refresh());
  EXPECT_TRUE(GetUpdateRect(g->Handle(), r));
  EXPECT_EQ(marks->Count(), 1);
}

TEST_F(Cache, AClosedLinkHasNoCurrentRow) {
  TZvMultiGrid* g = NewGrid(3);
  fTable->Close();
  try {
    (void)g->SelectedRows()->CurrentRowSelected();
    FAIL() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 5401);
    EXPECT_EQ(e.Message(), u"Dataset is closed");
  }
}

TEST_F(Cache, TheRowCacheCountsScrollsAndRefusesABadWorkImage) {
  TZvMultiGrid* g = NewGrid(-1);
  TZvActiveRows* rows = g->ActiveRows();
  rows->SetCount(-5);
  EXPECT_EQ(rows->Count(), 0);
  rows->SetCount(5);
  // The rows are made clean first, so that a dirty flag found after the scroll must come from
  // Scroll.
  for (int i = 0; i < 5; ++i) rows->GetRows(i)->SetDirty(false);
  TZvActiveRow* third = rows->GetRows(2);
  // Scroll(2) drops the first two rows and moves the rest up: old indexes 2, 3, 4 become 0, 1, 2.
  // The row objects are kept, hence the pointer comparison, but they turn dirty.
  rows->Scroll(2);
  ASSERT_EQ(rows->RowCount(), 3);
  EXPECT_EQ(rows->GetRows(0), third);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(rows->GetRows(i)->Dirty());
  for (int i = 3; i < 5; ++i) rows->GetRows(i);
  TZvActiveRow* first = rows->GetRows(0);
  // A negative scroll shifts the other way: the row object at index 0 is found at index 2, and the
  // total is the 5 given to SetCount.
  rows->Scroll(-2);
  ASSERT_EQ(rows->RowCount(), 5);
  EXPECT_EQ(rows->GetRows(2), first);
  // The same width keeps the cache, another clears it.
  rows->SetWidth(rows->Width());
  EXPECT_EQ(rows->RowCount(), 5);
  rows->SetWidth(rows->Width() + 1);
  EXPECT_EQ(rows->RowCount(), 0);
  try {
    // Valid indexes run from 0 to Count - 1, so Count itself is the first one refused. Count
    // outlives the cleared cache: index 1 is accepted below although RowCount is 0 at this point.
    rows->SetWorkBitmapIndex(rows->Count());
    FAIL() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 6);
    EXPECT_EQ(e.Message(), u"Nesprávná hodnota parametru");
  }
  rows->SetWorkBitmapIndex(1);
  EXPECT_TRUE(rows->GetWorkDC());
  EXPECT_EQ(rows->GetWorkDC(), rows->GetRows(1)->Bitmap());
  g->ReleaseRowCache();
  EXPECT_FALSE(rows->GetWorkDC());
  EXPECT_EQ(rows->RowCount(), 0);
}

TEST_F(Cache, OverAFrameworkDataSet) {
  // The switch is static, so it holds for the class and not for one grid; the test turns it off at
  // its end. It must be on before the grid paints, or the row's bitmap is no TZvRecordingCanvas
  // and the cast below gives null.
  TZvActiveRows::SetRecordingImages(true);
  TZvMultiGrid* g = NewItemsGrid(6);
  AddColumn(g, u"ID", u"ID", 60);
  AddColumn(g, u"Name", u"Name", 120, 0, 0, 1);
  EXPECT_EQ(g->DataRowCount(), 6);
  PaintCalls(g);
  auto* row = dynamic_cast<TZvRecordingCanvas*>(g->ActiveRows()->GetRows(2)->Bitmap());
  ASSERT_TRUE(row);
  std::string all;
  for (const std::string& c : row->Calls) all += c + "\n";
  EXPECT_NE(all.find("'Položka 3'"), std::string::npos) << all;
  // Marks in the data set's order, the current one among them.
  TZvMultiGrid::TZvBookmarkList* marks = g->SelectedRows();
  marks->AddItem(fItems->Mark(5));
  marks->AddItem(fItems->Mark(2));
  ASSERT_EQ(marks->Count(), 2);
  EXPECT_LT(fItems->CompareBookmarks(TBookmark(marks->GetItem(0)), TBookmark(marks->GetItem(1))), 0);
  // First plus one step lands on record 2, which is one of the two marked records.
  fItems->First();
  fItems->MoveBy(1);
  EXPECT_TRUE(marks->CurrentRowSelected());
  // Closing the data set empties the marks.
  fItems->Close();
  EXPECT_EQ(marks->Count(), 0);
  TZvActiveRows::SetRecordingImages(false);
}

// Every named colour the grid reads resolves in the shipped lists.
TEST_F(Cache, EveryNamedColourOfTheGridIsShipped) {
  // Eight names stand alone; the loop below builds 18 more from nine row states with two endings,
  // for example acl_ActiveRecordHavingFocusBack. A colour name newly read by the grid has to be
  // added here to be covered.
  std::vector<UnicodeString> names = {u"acl_GridBackgroundColor", u"acl_MultiGridExtLineColor", u"acl_GridLineColor",
                                      u"acl_ActiveFrameAroundRecordHavingFocus",
                                      u"acl_InactiveFrameAroundRecordHavingFocus", u"acl_MultigridHotHeaderFont",
                                      u"acl_MultigridStandardHeaderFont", u"acl_StyleFontColor"};
  for (const char16_t* pair :
       {u"InactiveRecordWithoutFocus", u"InactiveSelectedRecordWithoutFocus", u"InactiveSelectedRecordHavingFocus",
        u"ActiveRecordWithoutFocus", u"ActiveSelectedRecordWithoutFocus", u"ActiveRecordHavingFocus",
        u"ActiveSelectedRecordHavingFocus", u"ActiveRecordEditReadOnlyHavingFocus",
        u"ActiveRecordEditReadOnlyWithoutFocus"})
    for (const char16_t* part : {u"Font", u"Back"}) names.push_back(UnicodeString(u"acl_") + pair + part);
  for (const UnicodeString& name : names) {
    SCOPED_TRACE(U8(name));
    EXPECT_NO_THROW(Named(name.c_str()));
  }
}

TEST_F(Cache, RowColoursWithoutACustomStyle) {
  using C = TZvMultiGrid::TZvMultiGridColors;
  // The first two cases differ just in ForcedRO, which turns the brush from clInactiveCaption to
  // cl3DLight and leaves the font alone. The pen has no column because it follows ReadOnly:
  // clBtnFace when set, else cl3DLight, whatever ForcedRO says.
  struct TCase {
    bool ReadOnly, Focused, Active, Select, ForcedRO;
    TColor Brush, Font;
  } cases[] = {
      {false, true, true, true, false, clInactiveCaption, clWindowText},
      {false, true, true, true, true, cl3DLight, clWindowText},
      {false, false, true, false, false, clWindow, clWindowText},
      {false, false, false, true, false, clInactiveCaption, clInactiveCaptionText},
      {true, true, true, false, false, clHighlight, clHighlightText},
      {true, false, true, false, false, cl3DLight, clWindowText},
      {true, false, false, false, false, cl3DLight, clWindowText},
  };
  for (const TCase& c : cases) {
    // Starting from clNone makes an output that the call leaves unset show up as a mismatch.
    TColor brush = clNone, pen = clNone, font = clNone;
    C::GetColorsForRow(c.ReadOnly, c.Focused, c.Active, c.Select, c.ForcedRO, false, brush, pen, font);
    EXPECT_EQ(brush, c.Brush);
    EXPECT_EQ(font, c.Font);
    EXPECT_EQ(pen, c.ReadOnly ? clBtnFace : cl3DLight);
  }
  EXPECT_EQ(C::GetColorForHorizontalLineRow(true), clBtnShadow);
  EXPECT_EQ(C::GetColorForHorizontalLineRow(false), clBtnShadow);
}

TEST_F(Cache, RowColoursInTheCustomStyleComeByName) {
  using C = TZvMultiGrid::TZvMultiGridColors;
  // A name the style lacks falls back to the system colour.
  auto NamedOr = [this](const char16_t* AName, TColor AFallback) {
    try {
      return Named(AName);
    } catch (const Exception&) {
      return AFallback;
    }
  };
  SwitchMode("custom");
  TColor brush = clNone, pen = clNone, font = clNone;
  C::GetColorsForRow(false, true, true, true, false, false, brush, pen, font);
  EXPECT_EQ(brush, Named(u"acl_ActiveSelectedRecordHavingFocusBack"));
  EXPECT_EQ(font, Named(u"acl_ActiveSelectedRecordHavingFocusFont"));
  // The pen of the focused selected row takes the back colour of the same state without focus, so
  // it differs by name from the brush.
  EXPECT_EQ(pen, Named(u"acl_ActiveSelectedRecordWithoutFocusBack"));
  // An unselected, inactive row uses the "WithoutFocus" name even though Focused is true here.
  C::GetColorsForRow(false, true, false, false, false, false, brush, pen, font);
  EXPECT_EQ(brush, Named(u"acl_InactiveRecordWithoutFocusBack"));
  EXPECT_EQ(C::GetColorForHorizontalLineRow(true), NamedOr(u"acl_MultiGridExtLineColor", clBtnShadow));
  EXPECT_EQ(C::GetColorForHorizontalLineRow(false), NamedOr(u"acl_GridLineColor", clBtnShadow));
  EXPECT_EQ(C::GetBackgroundColor(), NamedOr(u"acl_GridBackgroundColor", clBtnFace));
  EXPECT_EQ(C::GetHeaderFontColor(true, true), NamedOr(u"acl_MultigridHotHeaderFont", clWindowText));
  EXPECT_EQ(C::GetHeaderFontColor(false, true), NamedOr(u"acl_MultigridStandardHeaderFont", clWindowText));
}

}  // namespace

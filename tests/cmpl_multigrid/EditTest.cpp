// Editing in the multi-line grid as the user meets it: keys typed through
// the pump into the focused grid and its editor, and the values the table
// stores afterwards.
#include "MultiGridSupport.h"
#include "StdCtrls.h"
#include "WinApi.h"

namespace {

class Editing : public MultiGridTest {
 protected:
  // Name, Amount and Day on one line of layout 0 over eight rows, focused on
  // row ARow.
  TTestMultiGrid* Build(int ARow = 1, int ARows = 8) {
    TTestMultiGrid* g = NewGrid(ARows, 360, 240);
    g->BeginLayout();
    fName = AddColumn(g, u"Nazev", u"Name", 120);
    fAmount = AddColumn(g, u"Castka", u"Amount", 80, 0, 0, 1);
    fDay = AddColumn<TZvMultiGridDateColumn>(g, u"Den", u"Day", 100, 0, 0, 2);
    g->EndLayout();
    fTable->RecNoTo(ARow);
    fForm->SetActiveControl(g);
    g->SetFocus();
    ZvPump();
    return g;
  }
  TZvInplaceEdit* Editor(TZvMultiGrid* g) { return g->GetInplaceEdit(); }
  UnicodeString Stored(int ARow, const char16_t* AField) {
    TBookmark keep = fTable->Bookmark();
    fTable->RecNoTo(ARow);
    UnicodeString v = fTable->FieldByName(AField)->AsString();
    fTable->GotoBookmark(keep);
    return v;
  }
  TZvMultiGridCustomColumn *fName = nullptr, *fAmount = nullptr, *fDay = nullptr;
};

TEST_F(Editing, TypingInABrowsingGridOpensTheEditorWithTheCharacter) {
  TTestMultiGrid* g = Build();
  ASSERT_FALSE(g->EditMode());
  ZvSimulateText(u"x");
  ASSERT_TRUE(g->EditMode());
  ASSERT_TRUE(Editor(g));
  EXPECT_EQ(Editor(g)->Text(), u"x");
  EXPECT_EQ(g->GetSelectedColumn(), fName);
  // Nothing is written before the column or the record is left.
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"Položka 1");
}

TEST_F(Editing, TextTypedKeyByKeyIsWhatTheTableStores) {
  TTestMultiGrid* g = Build();
  ZvSimulateText(u"Nová");
  ZvSimulateKey(VK_TAB);
  EXPECT_EQ(g->GetSelectedColumn(), fAmount);
  ZvSimulateText(u"12,75");
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(fTable->State(), dsBrowse);
  EXPECT_EQ(fTable->RecNo(), 2);
  EXPECT_EQ(Stored(1, u"Name"), u"Nová");
  EXPECT_DOUBLE_EQ(fTable->Lookup(u"ID", Variant(1), u"Amount").AsDouble(), 12.75);
  // The other rows kept their values.
  EXPECT_EQ(Stored(2, u"Name"), u"Položka 2");
  EXPECT_EQ(Stored(8, u"Name"), u"Položka 8");
}

TEST_F(Editing, EscapeOnceRestoresTheFieldTextTwiceGoesToTheGrid) {
  TTestMultiGrid* g = Build(3);
  ZvSimulateText(u"abc");
  ASSERT_EQ(Editor(g)->Text(), u"abc");
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_TRUE(g->EditMode());
  EXPECT_EQ(Editor(g)->Text(), u"Položka 3");
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_FALSE(g->EditMode());
  EXPECT_EQ(fTable->State(), dsBrowse);
  EXPECT_EQ(Stored(3, u"Name"), u"Položka 3");
}

TEST_F(Editing, EnterWritesTheTextIntoTheFieldWithoutPosting) {
  TTestMultiGrid* g = Build(2);
  ZvSimulateText(u"Jiná");
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(fTable->State(), dsEdit);
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"Jiná");
  EXPECT_TRUE(g->EditMode());
}

TEST_F(Editing, LeavingTheGridWritesThePendingTextAndComingBackShowsTheEditor) {
  TTestMultiGrid* g = Build(2);
  auto* other = new TEdit(fForm.get());
  other->SetParent(fForm.get());
  other->SetBounds(10, 260, 100, 22);
  ZvSimulateText(u"Tab");
  ZvSimulateKey(VK_TAB);
  ZvSimulateText(u"7");
  other->SetFocus();
  ZvPump();
  // Written into the field, the record not posted.
  EXPECT_EQ(fTable->State(), dsEdit);
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"Tab");
  EXPECT_DOUBLE_EQ(fTable->FieldByName(u"Amount")->AsFloat(), 7);
  EXPECT_TRUE(g->EditMode());
  EXPECT_FALSE(Editor(g)->IsShown());
  g->SetFocus();
  ZvPump();
  EXPECT_TRUE(Editor(g)->IsShown());
  EXPECT_EQ(g->GetSelectedColumn(), fAmount);
}

TEST_F(Editing, FocusFromTheGridToItsEditorKeepsEditMode) {
  TTestMultiGrid* g = Build(2);
  ZvSimulateKey(VK_F2);
  ASSERT_TRUE(g->EditMode());
  Editor(g)->SetFocus();
  ZvPump();
  EXPECT_TRUE(g->EditMode());
  EXPECT_TRUE(Editor(g)->IsShown());
}

TEST_F(Editing, TheGridTakesArrowsAndCharactersNotTab) {
  TTestMultiGrid* g = Build();
  EXPECT_EQ(g->Perform(WM_GETDLGCODE, 0, 0), 0x81);
}

}  // namespace

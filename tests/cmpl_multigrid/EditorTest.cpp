// The grid's in-place editor: the keys it keeps and refuses (beep log),
// the pick list, date keys, the number check and the clipboard key.
#include <cmath>

#include "Clipbrd.h"
#include "Clock.h"
#include "DateUtils.h"
#include "MultiGridSupport.h"
#include "PictureCompare.h"
#include "Themes.h"
#include "WinApi.h"
#include "ZvSound.h"
#include "iDateTime.h"
#include "uCoreFunc.h"

namespace {

class Editor : public MultiGridTest {
 protected:
  // One column of class T over AField, focused on row 2, editor open.
  template <class T = TZvMultiGridColumn>
  T* Open(const char16_t* AField, int AWidth = 120) {
    fGrid = NewGrid(8, 360, 240);
    auto* c = AddColumn<T>(fGrid, u"C", AField, AWidth);
    fTable->RecNoTo(2);
    fForm->SetActiveControl(fGrid);
    fGrid->SetFocus();
    ZvPump();
    ZvSimulateKey(VK_F2);
    ZvClearBeepLog();
    return c;
  }
  TZvInplaceEdit* Edit() { return fGrid->GetInplaceEdit(); }
  size_t Beeps() { return ZvBeepLog().size(); }
  TTestMultiGrid* fGrid = nullptr;
};

// Cut, paste and undo typed with Ctrl held (the chords' control
// characters, as the keyboard's translation gives them) reach the grid's
// edit text; when the grid refuses a new text, the editor rolls back to
// the text it had and selects it all.
TEST_F(Editor, CutPasteAndUndoChordsReachTheGridAndARefusalRollsBack) {
  Open(u"Name");
  ZvSimulateText(u"Beta");
  ASSERT_EQ(Edit()->Text(), u"Beta");
  ZvSimulateKey(VK_HOME);
  ZvSimulateKey(VK_END, ssShift);
  ZvSimulateText(u"\x18");  // Ctrl+X
  EXPECT_EQ(Clipboard()->AsText(), u"Beta");
  EXPECT_EQ(Edit()->Text(), u"");
  EXPECT_EQ(fGrid->EditTextHeld(), u"") << "the cut reached the grid";
  ZvSimulateText(u"\x16\x16");  // Ctrl+V twice
  EXPECT_EQ(Edit()->Text(), u"BetaBeta");
  EXPECT_EQ(fGrid->EditTextHeld(), u"BetaBeta");
  ZvSimulateText(u"\x1A");  // Ctrl+Z
  EXPECT_EQ(Edit()->Text(), u"Beta") << "one paste undone";
  EXPECT_EQ(fGrid->EditTextHeld(), u"Beta");

  fGrid->OnSetEditText = [](const UnicodeString& AText) {
    if (AText.size() > 6) throw Exception(u"too long");
  };
  ZvSimulateKey(VK_END);
  ZvSimulateText(u"\x16");
  EXPECT_EQ(Edit()->Text(), u"Beta") << "rolled back";
  EXPECT_EQ(Edit()->SelLength(), 4) << "and selected whole";
  EXPECT_EQ(fGrid->EditTextHeld(), u"Beta");
  EXPECT_TRUE(Edit()->Focused());
  fGrid->OnSetEditText = nullptr;
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(fTable->Lookup(u"ID", Variant(2), u"Name").AsString(), u"Beta") << "what the grid held is stored";
}

// Under the framework style the editor takes the framework edit's colours
// but draws no frame of its own: its edge is its background. Its caret is
// one pixel wide (two in bold) and as high as the editor.
TEST_F(Editor, TheStyledEditorDrawsNoFrameAndShowsAndHidesItsCaret) {
  SwitchMode("custom");
  Open(u"Name");
  ASSERT_TRUE(fGrid->EditMode());
  auto* hook = dynamic_cast<TZvInplaceEditStyleHook*>(TStyleEngine::FindHook(Edit()));
  ASSERT_NE(hook, nullptr);
  TZvCanvas painted(Edit()->Width(), Edit()->Height());
  ZvPaintControl(Edit(), painted);
  for (const TPoint& p : {TPoint{0, 0}, TPoint{Edit()->Width() - 1, Edit()->Height() - 1}})
    EXPECT_EQ(painted.GetPixel(p.X, p.Y), hook->BrushColor()) << p.X << "," << p.Y;

  Edit()->SetShowCaret();
  TZvCaretInfo caret = ZvCaretInfo();
  EXPECT_EQ(caret.Wnd, Edit()->Handle());
  EXPECT_EQ(caret.Width, 1);
  EXPECT_EQ(caret.Height, Edit()->Height());
  EXPECT_TRUE(caret.Visible);
  Edit()->SetHideCaret();
  EXPECT_FALSE(ZvCaretInfo().Visible);
  Edit()->Font().SetStyle(TFontStyles{fsBold});
  Edit()->SetShowCaret();
  EXPECT_EQ(ZvCaretInfo().Width, 2);
  EXPECT_TRUE(ZvCaretInfo().Visible);
  SwitchMode("off");
}

TEST_F(Editor, ALookupColumnTakesOnlyKeysThatContinueAnItem) {
  auto* c = Open(u"Name");
  c->SetKind(ckLookup);
  c->PickList()->Clear();
  c->PickList()->Add(u"Ano");
  c->PickList()->Add(u"Ne");
  fGrid->SetSelectedColumn(nullptr);
  ZvSimulateKey(VK_F2);
  ZvSimulateKey(VK_F2);
  ASSERT_TRUE(fGrid->EditMode());
  ZvClearBeepLog();
  // The whole text selected: any key the column accepts.
  ZvSimulateText(u"A");
  EXPECT_EQ(Beeps(), 0u);
  ZvSimulateText(u"x");
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(ZvBeepLog().back(), "MessageBeep $0");
  EXPECT_EQ(Edit()->Text().substr(0, 1), u"A");
  EXPECT_EQ(Edit()->Text().find(u'x'), UnicodeString::npos);
  ZvSimulateText(u"n");
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(Edit()->Text().substr(0, 2), u"An");
}

TEST_F(Editor, ThePickListIsAsHighAsItsRowsAndSearchesByPrefix) {
  struct TCase {
    int Items;
    int Height;
  } cases[] = {{3, 3 * 11 + 4}, {12, 7 * 11 + 4}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Items);
    auto* c = Open(u"Name");
    c->SetKind(ckCombo);
    c->SetDropDownRows(7);
    for (int i = 0; i < k.Items; ++i) c->PickList()->Add(u"Položka " + IntToStr(i + 1));
    fGrid->SetSelectedColumn(nullptr);
    ZvSimulateKey(VK_F2);
    ZvSimulateKey(VK_F2);
    ASSERT_EQ(Edit()->EditStyle(), esPickList);
    ZvSimulateKey(VK_DOWN, ssAlt);
    ASSERT_TRUE(Edit()->ListVisible());
    EXPECT_EQ(Edit()->PickListBox()->Height(), k.Height);
    // More items than rows: the list scrolls.
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    const bool bar = GetScrollInfo(Edit()->PickListBox()->Handle(), SB_VERT, si) && si.nMax >= static_cast<int>(si.nPage) &&
                     si.nPage > 0;
    EXPECT_EQ(bar, k.Items > 7) << si.nMin << " " << si.nMax << " " << si.nPage;
    fForm = ZclMakeForm(420, 320, clWhite);
  }
}

TEST_F(Editor, ThePickListSearchStartsAnewAfterAPauseAndStaysShort) {
  TManualClock clock;
  auto* c = Open(u"Name");
  c->SetKind(ckCombo);
  for (const char16_t* s : {u"Alfa", u"Beta", u"Bezec", u"Gama"}) c->PickList()->Add(s);
  fGrid->SetSelectedColumn(nullptr);
  ZvSimulateKey(VK_F2);
  ZvSimulateKey(VK_F2);
  ZvSimulateKey(VK_DOWN, ssAlt);
  TZvPopupListbox* list = Edit()->PickListBox();
  ASSERT_TRUE(list && Edit()->ListVisible());
  ZvSimulateText(u"be");
  EXPECT_EQ(list->SearchText(), u"be");
  EXPECT_EQ(list->ItemIndex(), 1);
  ZvSimulateText(u"z");
  EXPECT_EQ(list->ItemIndex(), 2);
  clock.Advance(2001);
  ZvSimulateText(u"g");
  EXPECT_EQ(list->SearchText(), u"g");
  EXPECT_EQ(list->ItemIndex(), 3);
  for (int i = 0; i < 40; ++i) ZvSimulateText(u"a");
  EXPECT_EQ(list->SearchText().size(), 32u);
  // Enter takes the chosen item into the field.
  clock.Advance(2001);
  ZvSimulateText(u"a");
  ZvSimulateKey(VK_RETURN);
  EXPECT_FALSE(Edit()->ListVisible());
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"Alfa");
}

TEST_F(Editor, NumbersAreCheckedWhileTyped) {
  Open(u"Amount");
  fGrid->OnGetCellDecimalPlaces = [](TObject*, TZvMultiGridCustomColumn*&, uint8_t& APlaces) { APlaces = 2; };
  fGrid->OnGetBoundaryValues = [](TObject*, TZvMultiGridCustomColumn*&, double& ALo, double& AHi) {
    ALo = 0;
    AHi = 100;
  };
  fGrid->SetSelectedColumn(nullptr);
  ZvSimulateKey(VK_F2);
  ZvSimulateKey(VK_F2);
  ASSERT_EQ(Edit()->DecimalPlaces(), 2);
  ZvClearBeepLog();
  ZvSimulateText(u"12,34");
  EXPECT_EQ(Beeps(), 0u);
  ZvSimulateText(u"5");
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(Edit()->Text(), u"12,34");
  Edit()->SelectAll();
  ZvSimulateText(u"10");
  EXPECT_EQ(Beeps(), 1u);
  ZvSimulateText(u"1");
  EXPECT_EQ(Beeps(), 2u);
  EXPECT_EQ(Edit()->Text(), u"10");
  ZvSimulateKey(VK_DOWN);
  EXPECT_DOUBLE_EQ(fTable->Lookup(u"ID", Variant(2), u"Amount").AsDouble(), 10);
}

TEST_F(Editor, DateKeys) {
  Open<TZvMultiGridDateColumn>(u"Day");
  ASSERT_TRUE(fGrid->EditMode());
  auto shown = [](TDateTime D) { return CFxDateTime::FormatDateTime(CFxDateTime::DefDateFormat(), D); };
  auto day = [&] { return shown(fTable->FieldByName(u"Day")->AsDateTime()); };
  // The editor shows the date as the cells do.
  const TDateTime start = fTable->FieldByName(u"Day")->AsDateTime();  // 3 January 2024
  // Numeric + with Shift and Ctrl: a year on; with Alt the date stays; alone a day.
  ZvSimulateKey(0x6B, ssShift | ssCtrl);
  EXPECT_EQ(day(), shown(start + 366));
  EXPECT_EQ(Edit()->EditText(), u"03.01.2025");
  ZvSimulateKey(0x6B, ssAlt);
  EXPECT_EQ(day(), shown(start + 366));
  ZvSimulateKey(0x6B);
  EXPECT_EQ(day(), shown(start + 367));
  // "," becomes the date separator, the caret first to the start.
  Edit()->SelectAll();
  ZvSimulateText(u"05,02,2025");
  EXPECT_EQ(Edit()->EditText(), u"05.02.2025");
  // "T": today, the text selected.
  ZvSimulateText(u"t");
  EXPECT_EQ(day(), shown(std::floor(Now())));
  EXPECT_EQ(Edit()->SelLength(), static_cast<int>(Edit()->EditText().size()));
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(shown(fTable->Lookup(u"ID", Variant(2), u"Day").AsDate()), shown(std::floor(Now())));
}

TEST_F(Editor, ADateTypedAsTextIsStored) {
  Open<TZvMultiGridDateColumn>(u"Day");
  ZvSimulateText(u"05,02,2025");
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(fTable->Lookup(u"ID", Variant(2), u"Day").AsDate(), TDateTime(45693));
}

TEST_F(Editor, CtrlChordsInTheEditorGoThroughTheClipboard) {
  Open(u"Name");
  ASSERT_TRUE(fGrid->EditMode());
  ASSERT_EQ(Edit()->SelText(), u"Položka 2");
  ZvSimulateKey('C', ssCtrl);
  EXPECT_EQ(Clipboard()->AsText(), u"Položka 2") << "Ctrl+C copies the selected text";
  ZvSimulateKey(VK_END);
  ZvSimulateKey('V', ssCtrl);
  EXPECT_EQ(Edit()->Text(), u"Položka 2Položka 2");
  // Ctrl+A marks the grid's records here; the keys select the text.
  ZvSimulateKey(VK_HOME);
  ZvSimulateKey(VK_END, ssShift);
  ZvSimulateKey('X', ssCtrl);
  EXPECT_EQ(Clipboard()->AsText(), u"Položka 2Položka 2");
  ZvSimulateKey('N', ssShift);
  ZvSimulateKey('V', ssCtrl);
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(fTable->Lookup(u"ID", Variant(2), u"Name").AsString(), u"NPoložka 2Položka 2");
}

TEST_F(Editor, DatesTypedKeyByKeyAsPeopleWriteThem) {
  // The clock's year completes a date typed without one.
  const int thisYear = YearOf(Now());
  const struct {
    const char16_t* Keys;
    int Year;
  } cases[] = {{u"5.3.2024", 2024}, {u"5.3.", thisYear}, {u"05032024", 2024}, {u"5,3,2024", 2024}};
  for (const auto& c : cases) {
    const char16_t* keys = c.Keys;
    SCOPED_TRACE(U8(keys));
    Open<TZvMultiGridDateColumn>(u"Day");
    ASSERT_EQ(Edit()->SelLength(), static_cast<int>(Edit()->EditText().size())) << "the editor opens all selected";
    ZvSimulateText(keys);
    ZvSimulateKey(VK_DOWN);
    EXPECT_EQ(fTable->Lookup(u"ID", Variant(2), u"Day").AsDate(), EncodeDate(c.Year, 3, 5));
    EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
    delete fGrid;
  }
}

TEST_F(Editor, AKeyTheMaskRefusesKeepsTheSelectedValue) {
  Open<TZvMultiGridNumericTimeColumn>(u"Secs");
  const UnicodeString shown = Edit()->EditText();
  ASSERT_EQ(Edit()->SelLength(), static_cast<int>(shown.size()));
  for (const char16_t* refused : {u"-", u"x", u" "}) {
    ZvSimulateText(refused);
    EXPECT_EQ(Edit()->EditText(), shown) << U8(refused);
    EXPECT_EQ(Edit()->SelLength(), static_cast<int>(shown.size()));
  }
  ZvSimulateKey(VK_DOWN);
  EXPECT_DOUBLE_EQ(fTable->Lookup(u"ID", Variant(2), u"Secs").AsDouble(), 120);
}

TEST_F(Editor, AClearedDateIsStoredAsNoDate) {
  // The whole date selected, then deleted or blanked with Backspace.
  for (uint16_t key : {uint16_t(VK_DELETE), uint16_t(VK_BACK)}) {
    SCOPED_TRACE(key);
    Open<TZvMultiGridDateColumn>(u"Day");
    ZvHeadlessDialogs().Reset();
    ZvSimulateKey(key);
    EXPECT_EQ(Edit()->EditText(), u"  .  .    ");
    ZvSimulateKey(VK_DOWN);
    EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty()) << "no box for an empty date";
    EXPECT_EQ(fTable->RecNo(), 3) << "the move went ahead";
    fTable->RecNoTo(2);
    EXPECT_TRUE(fTable->FieldByName(u"Day")->IsNull() ||
                fTable->FieldByName(u"Day")->AsDateTime() == CFxDate::NullDate())
        << U8(fTable->FieldByName(u"Day")->AsString());
    delete fGrid;
  }
}

TEST_F(Editor, ARefusedDateShowsOneBoxWhicheverKeyLeavesIt) {
  for (uint16_t key : {uint16_t(VK_DOWN), uint16_t(VK_UP), uint16_t(VK_TAB), uint16_t(VK_RETURN)}) {
    SCOPED_TRACE(key);
    Open<TZvMultiGridDateColumn>(u"Day");
    ZvHeadlessDialogs().Reset();
    ZvSimulateText(u"31022024");
    ZvSimulateKey(key);
    ASSERT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
    EXPECT_NE(ZvHeadlessDialogs().Boxes()[0].Info.Text.find(u"Chybně zadané datum."), UnicodeString::npos);
    // Still on the record, the date kept; the refused text stays pending.
    EXPECT_EQ(fTable->FieldByName(u"ID")->AsInteger(), 2);
    EXPECT_EQ(fTable->FieldByName(u"Day")->AsDateTime(), EncodeDate(2024, 1, 3)) << "the date kept";
    delete fGrid;
  }
}

}  // namespace

// The combo box: its inner windows, items, the CB_ messages, the dropped
// list, notifications, the type-ahead of a drop-down list on the platform
// clock and the completion of a drop-down combo.
#include <algorithm>

#include "Clock.h"
#include "EditsFixture.h"

namespace {

// The four items from MakeCombo give every test fixed indices: apple 0, Banana 1, blueberry 2,
// Cherry 3. Two start with b in different case, which the search tests rely on, so adding or
// reordering items changes the expected numbers.
class ComboTest : public EditsTest {
 protected:
  TComboBox* MakeCombo(TComboBoxStyle AStyle) {
    auto* c = Add<TComboBox>(10, 10, 120, 21, false);
    c->SetStyle(AStyle);
    for (const char16_t* s : {u"apple", u"Banana", u"blueberry", u"Cherry"}) c->Items()->Add(s);
    // Simulated keys and text go to the focused control, so the combo takes the focus here. The
    // pump and the clearing of Codes then leave just the notifications that the test itself
    // causes.
    c->SetFocus();
    ZvPump();
    form->Codes.clear();
    return c;
  }
};

}  // namespace

TEST_F(ComboTest, DroppedWidthIsNeverNarrowerThanTheControl) {
  auto* c = MakeCombo(csDropDown);
  // The answer is the width in effect, not the one asked for: 80 is below the control's 120, so
  // 120 comes back.
  EXPECT_EQ(c->Perform(CB_SETDROPPEDWIDTH, 80), 120);
  EXPECT_EQ(c->Perform(CB_GETDROPPEDWIDTH), 120);
  EXPECT_EQ(c->DroppedRect().Width(), 120);
  EXPECT_EQ(c->Perform(CB_SETDROPPEDWIDTH, 200), 200);
  EXPECT_EQ(c->DroppedRect().Width(), 200);
  // The control now exceeds the 200 set before, so its own width wins. The larger of the two is
  // worked out again after a resize.
  c->SetWidth(250);
  EXPECT_EQ(c->Perform(CB_GETDROPPEDWIDTH), 250);
}

TEST_F(ComboTest, DropDownListSelectsByTypedLettersOnTheClock) {
  // The type-ahead delay is measured on this clock, so the test advances it by hand instead of
  // sleeping.
  TManualClock clock;
  auto* c = MakeCombo(csDropDownList);
  EXPECT_EQ(c->EditHandle(), 0u) << "a drop-down list has no edit";
  int changes = 0, selects = 0;
  c->OnChange = [&](TObject*) { ++changes; };
  struct Step {
    const char16_t* Typed;
    // How far the clock moves before the text is typed: 100 stays within the delay, 600 is past
    // it.
    uint64_t Wait;
    int Index;
  } steps[] = {
      {u"B", 0, 1},    // the first item starting with the letter, ignoring case
      {u"b", 100, 2},  // the same letter again: the next one
      {u"b", 100, 1},  // wrapping to the first again
      {u"c", 600, 3},  // after the delay a new search
      {u"a", 600, 0},
      {u"bl", 600, 2},  // letters within the delay make one search text
      {u"x", 600, 2},   // nothing starts with it: the selection stays
  };
  // The steps build on each other, as both the selection and the pending search text carry over.
  // The third one gets index 1 just because the second left the selection at 2, so they can't be
  // reordered freely.
  for (auto& s : steps) {
    SCOPED_TRACE(U8(s.Typed));
    clock.Advance(s.Wait);
    ZvSimulateText(s.Typed);
    EXPECT_EQ(c->ItemIndex(), s.Index);
    EXPECT_EQ(c->Text(), c->Items()->Get(s.Index));
  }
  // B, b, b, c and a make five. "bl" first selects Banana from apple and then blueberry, which
  // makes seven, and "x" finds nothing and adds none.
  EXPECT_EQ(changes, 7) << "without OnSelect, each selection by the user is a change (\"bl\" makes two)";
  EXPECT_EQ(std::count(form->Codes.begin(), form->Codes.end(), CBN_SELCHANGE), 7);
  // From here the count is of OnSelect calls. The selection stands at 2, so the first Down moves
  // it to 3 and counts, while the second is already at the end.
  c->OnSelect = [&](TObject*) { ++selects; };
  ZvSimulateKey(VK_DOWN);
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(c->ItemIndex(), 3);
  EXPECT_EQ(selects, 1) << "no selection past the last item";
  ZvSimulateKey(VK_HOME);
  EXPECT_EQ(c->ItemIndex(), 0);
  EXPECT_TRUE(c->Focused()) << "arrows stayed in the combo";
}

TEST_F(ComboTest, FindSelectAndIndexOfIgnoreCase) {
  auto* c = MakeCombo(csDropDown);
  struct Case {
    UINT Msg;
    // The search begins after this index and -1 means from the top. Starting at 2, "b" passes
    // Cherry and apple and wraps round to Banana at 1.
    int Start;
    const char16_t* Text;
    LRESULT Expected;
  } cases[] = {
      {CB_FINDSTRING, -1, u"B", 1},        {CB_FINDSTRING, 1, u"b", 2},     {CB_FINDSTRING, 2, u"b", 1},
      {CB_FINDSTRING, -1, u"z", CB_ERR},   {CB_FINDSTRINGEXACT, -1, u"CHERRY", 3},
      {CB_FINDSTRINGEXACT, -1, u"Cher", CB_ERR},
  };
  // A Start of -1 becomes the largest WPARAM in the cast, and the combo has to read it back as -1.
  // The exact search wants the whole text, so "Cher" fails where "CHERRY" matches.
  for (auto& k : cases)
    EXPECT_EQ(c->Perform(k.Msg, static_cast<WPARAM>(k.Start), reinterpret_cast<LPARAM>(k.Text)), k.Expected)
        << U8(k.Text) << " from " << k.Start;
  EXPECT_EQ(c->IndexOf(u"BANANA"), 1);
  EXPECT_EQ(c->Items()->IndexOf(u"cherry"), 3);

  EXPECT_EQ(c->Perform(CB_SETCURSEL, 2), 2);
  EXPECT_EQ(c->Text(), u"blueberry");
  EXPECT_TRUE(form->Codes.empty()) << "a selection by code notifies nothing";
  // An index out of range is not simply refused: it also clears the selection and the text left by
  // the call before.
  EXPECT_EQ(c->Perform(CB_SETCURSEL, 9), CB_ERR);
  EXPECT_EQ(c->ItemIndex(), -1);
  EXPECT_EQ(c->Text(), u"");
  c->SetItemIndex(3);
  // Cherry moves from 3 to 2 as apple goes, and the index moves with it. Deleting item 2 next
  // removes the selected item itself, so nothing stays selected.
  c->Items()->Delete(0);
  EXPECT_EQ(c->ItemIndex(), 2) << "the selection follows its item";
  c->Items()->Delete(2);
  EXPECT_EQ(c->ItemIndex(), -1);
  // Two items are left by now, so index 5 is out of range and answers an error rather than a
  // length of zero.
  EXPECT_EQ(c->Perform(CB_GETLBTEXTLEN, 5), CB_ERR);
}

TEST_F(ComboTest, ItemsWithObjectsSurviveANewWindow) {
  auto* c = MakeCombo(csDropDown);
  TObject tag;
  c->AddItem(u"tagged", &tag);
  c->SetItemIndex(4);
  // The handles are kept from before the window is made anew, so that the old inner windows can be
  // shown to be gone. Code that holds such a handle must ask for it again after RecreateWnd.
  HWND edit = c->EditHandle(), list = c->ListHandle();
  EXPECT_EQ(GetClassNameW(c->Handle()), u"COMBOBOX");
  EXPECT_EQ(GetClassNameW(edit), u"Edit");
  EXPECT_EQ(GetClassNameW(list), u"ComboLBox");
  EXPECT_EQ(GetParent(edit), c->Handle());
  // The items live in the window's list, so their texts, the object pointers and the selection
  // must all be carried across. Index 4 is the tagged item added after the first four.
  c->RecreateWnd();
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_FALSE(IsWindow(list));
  EXPECT_TRUE(IsWindow(c->EditHandle()));
  EXPECT_EQ(c->Items()->Count(), 5);
  EXPECT_EQ(c->Items()->Objects(4), &tag);
  EXPECT_EQ(c->Perform(CB_GETITEMDATA, 4), reinterpret_cast<LRESULT>(&tag));
  EXPECT_EQ(c->ItemIndex(), 4);
  // The inner edit is a new window too, and its own text has to be filled in again, apart from the
  // combo's Text.
  EXPECT_EQ(GetWindowTextW(c->EditHandle()), u"tagged");
  // A change of style drops the inner edit but must keep the items, just as the plain recreation
  // did.
  c->SetStyle(csDropDownList);
  EXPECT_EQ(c->EditHandle(), 0u);
  EXPECT_EQ(c->Items()->Count(), 5);
}

TEST_F(ComboTest, DropDownCloseUpAndClickOnTheList) {
  auto* c = MakeCombo(csDropDownList);
  // All the handlers append to one string, so the comparisons below check the order of the events
  // as well as their number.
  std::string events;
  c->OnDropDown = [&](TObject*) { events += "drop "; };
  c->OnCloseUp = [&](TObject*) { events += "close "; };
  c->OnChange = [&](TObject*) { events += "change "; };
  c->Perform(CB_SHOWDROPDOWN, 1);
  EXPECT_TRUE(c->DroppedDown());
  EXPECT_TRUE(IsWindowVisible(c->ListHandle()));
  EXPECT_EQ(c->Perform(CB_GETDROPPEDSTATE), 1);
  c->Perform(CB_SHOWDROPDOWN, 1);
  EXPECT_EQ(events, "drop ") << "dropping twice notifies once";
  // A click on the second row of the list (rows of ItemHeight).
  SendMessageW(c->ListHandle(), WM_LBUTTONUP, 0, ZvPointToLParam(5, c->ItemHeight() + 3));
  // The click lies three pixels below the top of the second row, which is item 1. One mouse
  // release selects the item and closes the list.
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_FALSE(c->DroppedDown());
  EXPECT_FALSE(IsWindowVisible(c->ListHandle()));
  // The selection is reported before the closing, so a close handler already sees the new item.
  // The codes sent to the parent keep the same order.
  EXPECT_EQ(events, "drop change close ");
  EXPECT_EQ(form->Codes, (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_CLOSEUP}));
  events.clear();
  ZvSimulateKey(VK_F4);
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_EQ(events, "drop close ") << "F4 drops, Escape closes without leaving the form";
  // The 2 is the shift state for Alt; without it Down would move the selection instead of opening
  // the list.
  ZvSimulateKey(VK_DOWN, 2);
  EXPECT_TRUE(c->DroppedDown()) << "Alt+Down drops";
}

// Keys in the open list move its highlight there and then: the list scrolls
// to keep it among its rows and is painted anew, as the user reads it.
TEST_F(ComboTest, TheOpenListFollowsArrowsAndPages) {
  for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
    SCOPED_TRACE(style);
    auto* c = MakeCombo(style);
    c->Items()->Clear();
    for (int i = 0; i < 12; ++i) c->Items()->Add(u"položka " + IntToStr(i));
    // With twelve items in five rows the top index can't go past 12 - 5 = 7, which is the Top
    // expected at the end of the list.
    c->SetDropDownCount(5);
    ZvSimulateKey(VK_DOWN, ssAlt);
    ASSERT_TRUE(c->DroppedDown());
    // Index is the item reached and Top the first row shown. A page moves by one less than the
    // rows, so from 1 it reaches 5 with Top 5 - 4 = 1. From 9 it would reach 13 and is held at 11.
    // Moving up scrolls only when the item would leave the top row.
    struct Step {
      uint16_t Key;
      int Index, Top;
    } steps[] = {
        {VK_DOWN, 0, 0},  {VK_DOWN, 1, 0},  {VK_NEXT, 5, 1},   {VK_NEXT, 9, 5},  {VK_NEXT, 11, 7},
        {VK_UP, 10, 7},   {VK_PRIOR, 6, 6}, {VK_PRIOR, 2, 2},  {VK_PRIOR, 0, 0}, {VK_NEXT, 4, 0},
    };
    for (auto& s : steps) {
      SCOPED_TRACE(testing::Message() << "key " << s.Key << " to " << s.Index);
      // A new canvas for each key keeps the calls of earlier steps out. The pump must run while
      // the target is still set, or the repaint would not be recorded, and the target is taken
      // away before the canvas goes out of scope.
      TZvRecordingCanvas canvas(400, 400);
      ZvSetPaintTarget(&canvas, TPoint{0, 0});
      ZvSimulateKey(s.Key);
      ZvPump();
      ZvSetPaintTarget(nullptr);
      EXPECT_EQ(c->ItemIndex(), s.Index);
      EXPECT_EQ(c->Text(), u"položka " + IntToStr(s.Index));
      EXPECT_EQ(c->TopIndex(), s.Top);
      // The list's rows are painted last; the current one in the highlight's text colour.
      std::vector<std::string> rows;
      for (auto& l : canvas.Calls)
        if (l.rfind("DrawText", 0) == 0) rows.push_back(l);
      ASSERT_GE(rows.size(), 5u) << "the list painted again";
      // Other text may be drawn before the list, so just the last five calls are taken as its
      // rows.
      rows.erase(rows.begin(), rows.end() - 5);
      for (int r = 0; r < 5; ++r) {
        // With Top 7 and Index 10, for example, row 3 is the highlighted one.
        const bool current = s.Top + r == s.Index;
        EXPECT_EQ(rows[r], "DrawText 'položka " + std::to_string(s.Top + r) + "' flags 2084 " +
                               (current ? "#FFFFFF" : "#000000"));
      }
    }
    ZvSimulateKey(VK_RETURN);
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(c->ItemIndex(), 4) << "Enter keeps the item reached";
    // Closed, the pages move the same way.
    ZvSimulateKey(VK_NEXT);
    // The step is still four items with the list closed: 4 to 8 and back again.
    EXPECT_EQ(c->ItemIndex(), 8);
    ZvSimulateKey(VK_PRIOR);
    EXPECT_EQ(c->ItemIndex(), 4);
    // Clearing also drops the selection, and paging with no items must leave it at -1 rather than
    // move to an index that doesn't exist.
    c->Items()->Clear();
    ZvSimulateKey(VK_NEXT);
    ZvSimulateKey(VK_PRIOR);
    EXPECT_EQ(c->ItemIndex(), -1) << "an empty list has nothing to page to";
    // The combo goes before the next style builds its own at the same place on the form.
    delete c;
  }
}

TEST_F(ComboTest, DropDownCompletesTypedTextAndItsEditAnswers) {
  auto* c = MakeCombo(csDropDown);
  int changes = 0;
  c->OnChange = [&](TObject*) { ++changes; };
  // The typed "c" is kept in lower case and "herry" is taken from the item Cherry, which gives a
  // selection of five characters from position 1.
  ZvSimulateText(u"c");
  EXPECT_EQ(c->Text(), u"cherry") << "completed by the first item starting with the typed text, typed part as typed";
  EXPECT_EQ(c->SelStart(), 1);
  EXPECT_EQ(c->SelLength(), 5) << "the completed part selected";
  EXPECT_EQ(c->ItemIndex(), 3);
  ZvSimulateText(u"x");
  EXPECT_EQ(c->Text(), u"cx") << "the next key replaces the completion";
  EXPECT_EQ(c->ItemIndex(), -1) << "the text is no item's any more";
  // Completing here would bring "cherry" back at once, and the user could never shorten the text.
  ZvSimulateKey(VK_BACK);
  EXPECT_EQ(c->Text(), u"c") << "Backspace does not complete";
  // One change each for "c", "x" and Backspace. Filling in the completion belongs to the key's own
  // change and is not counted again.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(form->Codes, std::vector<UINT>(3, CBN_EDITCHANGE));
  // Typing drops the list; a completion to a whole item closes it.
  c->SetAutoDropDown(true);
  c->SetAutoCloseUp(true);
  c->SetText(u"");
  // After five letters the text already reads Banana, but its last letter is just the selected
  // completion, so the list stays open. Typing that letter makes the typed text the whole item,
  // and the list closes.
  ZvSimulateText(u"Banan");
  EXPECT_TRUE(c->DroppedDown());
  EXPECT_EQ(c->Text(), u"Banana");
  ZvSimulateText(u"a");
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_FALSE(c->DroppedDown());
  c->SetAutoDropDown(false);
  c->SetText(u"C");
  // The caret has to stand after the C for the next letter to make "Ch". With completion off it
  // stays "Ch" and does not become Cherry.
  ZvSimulateKey(VK_END);
  c->SetAutoComplete(false);
  ZvSimulateText(u"h");
  EXPECT_EQ(c->Text(), u"Ch");

  // The inner edit answers the edit messages.
  SendMessageW(c->EditHandle(), EM_SETSEL, 0, 1);
  EXPECT_EQ(c->SelText(), u"C");
  // The "C" selected in "Ch" gives way to "Bl", which leaves the caret at 2. The combo's Text and
  // the edit's window text must both show the result.
  SendMessageW(c->EditHandle(), EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(u"Bl"));
  EXPECT_EQ(c->Text(), u"Blh");
  EXPECT_EQ(GetWindowTextW(c->EditHandle()), u"Blh");
  // Start in the low word, end in the high one; both are 2 because the selection is now an empty
  // caret position.
  EXPECT_EQ(c->Perform(CB_GETEDITSEL), (2 << 16) | 2);
  // The flag is set on the inner edit directly, and the combo must respect it both for typed keys
  // and for a paste sent to the combo itself.
  SendMessageW(c->EditHandle(), EM_SETREADONLY, 1, 0);
  EXPECT_TRUE(GetWindowLongPtrW(c->EditHandle(), GWL_STYLE) & ES_READONLY);
  ZvSimulateText(u"q");
  c->Perform(WM_PASTE);
  EXPECT_EQ(c->Text(), u"Blh") << "a read-only inner edit takes no text";
}

TEST_F(ComboTest, ComboPaintsInEachStyleMode) {
  TTestStyle custom;
  struct Case {
    const char* Mode;
    // The style is a global setting, so the switch is kept as a function and run just before its
    // own case.
    std::function<void()> Switch;
    std::vector<std::string> Expected;
  } cases[] = {
      {"off", [] { TStyleManager::SetStyle(nullptr); }, {"DrawFrameControl 3 1 101,2,118,19"}},
      {"system",
       [] { TStyleManager::SetSystemStyleEnabled(true); },
       {"DrawElement Windows Edit 1 1 0,0,120,21", "DrawElement Windows ComboBox 1 1 101,2,118,19"}},
      {"custom",
       [&] { TStyleManager::SetStyle(&custom); },
       {"DrawElement Test Edit 1 1 0,0,120,21", "DrawElement Test ComboBox 1 1 101,2,118,19"}},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.Mode);
    k.Switch();
    // The combo is made after the switch and has no parent window; PaintTo has to work without
    // one.
    TComboBox c(nullptr);
    c.SetBounds(0, 0, 120, 21);
    TZvRecordingCanvas canvas(120, 21);
    // The log gathers draws across cases, so it is emptied right before the paint that is checked.
    ZvClearStyleDrawLog();
    c.PaintTo(&canvas);
    EXPECT_EQ(ZvStyleDrawLog(), k.Expected);
  }
  // The custom style is a local object: it must stop being the active one and be unregistered
  // before the test returns.
  TStyleManager::SetStyle(nullptr);
  TStyleManager::UnRegisterStyle(&custom);

  // The dropped list paints its items, the selected one highlighted.
  auto* c = MakeCombo(csDropDownList);
  c->SetItemIndex(1);
  c->SetDroppedDown(true);
  TZvRecordingCanvas canvas(400, 300);
  ZvSetPaintTarget(&canvas, TPoint{0, 0});
  // RDW_UPDATENOW paints within the call, while the canvas is still the target, so no pump is
  // needed here.
  RedrawWindow(c->ListHandle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ZvSetPaintTarget(nullptr);
  std::vector<std::string> texts;
  // Each call is cut after the closing quote of its text, so flags and colours don't matter in
  // this comparison.
  for (auto& l : canvas.Calls)
    if (l.rfind("DrawText", 0) == 0) texts.push_back(l.substr(0, l.find("' ") + 1));
  EXPECT_EQ(texts, (std::vector<std::string>{"DrawText 'apple'", "DrawText 'Banana'", "DrawText 'blueberry'",
                                             "DrawText 'Cherry'"}));
  // Rows are 16 high below a border of one, so the second row runs from 1 + 16 = 17 to 33. Only
  // the rectangle is matched, not the fill colour.
  EXPECT_TRUE(std::any_of(canvas.Calls.begin(), canvas.Calls.end(),
                          [](const std::string& l) { return l.rfind("FillRect 1,17,119,33", 0) == 0; }))
      << "the second row highlighted";
}

// The condition list's painting in draw logs: row colours, captions and
// descriptions, check boxes, the focus frame and separators, the repaint
// area, and the simple view's summary with its button and video link.
#include <filesystem>
#include <fstream>

#include "ListDrawFixture.h"
#include "FileSupport.h"
#include "iLocalization.h"
#include "uFunc.h"
#include "uObjects.h"
#include "uOrderByPanel.h"
#include "uZvButton.h"
#include "uZvLabel.h"

namespace {

// ColorToRGB first turns system colours such as clBtnFace into real ones, and the mask keeps the
// low 24 bits. A TColor holds red in its lowest byte, so the digits run blue, green, red: clRed
// gives 0000FF.
std::string Hex(TColor AColor) { return U8(IntToHex(static_cast<uint32_t>(ColorToRGB(AColor)) & 0xFFFFFF, 6)); }

struct CondListPaint : ListDrawTest {
  // The texts written, in order.
  static std::vector<std::string> Texts(const std::vector<std::string>& ALog) {
    std::vector<std::string> r;
    for (const std::string& l : ALog) {
      // rfind with position 0 can match only at the start, so this keeps the lines that begin with
      // "Text ".
      if (l.rfind("Text ", 0) != 0) continue;
      // Cuts from the first quote to the last "' font ", so apostrophes within the text survive,
      // as in a value 'x'. For "Text 26,9 'H' font ..." a is 10 and b is 12, and one character
      // from 11 on gives H.
      const size_t a = l.find('\''), b = l.rfind("' font ");
      r.push_back(l.substr(a + 1, b - a - 1));
    }
    return r;
  }
  // The fill of the item rectangle of a row, as the log writes it.
  std::string Body(int AIndex, TColor AColor) {
    // The rectangle is asked from the list at the time of the call, so the expected line follows
    // the row's present place. It must match the log to the character, colour digits included.
    const TRect r = list->GetItemRect(AIndex);
    return "FillRect " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + " #" + Hex(AColor);
  }
  TEdit* other = nullptr;
  void Unfocus() {
    // The edit is made on first use and kept for later calls. It stands at 310, to the right of
    // the 300 wide list, so it covers none of the rows.
    if (!other) {
      other = new TEdit(form.get());
      other->SetParent(form.get());
      other->SetBounds(310, 0, 80, 21);
    }
    other->SetFocus();
    // Lets the focus messages arrive before the next drawing is logged.
    ZvPump();
  }
};

TEST_F(CondListPaint, RowsTakeTheirBodyAndTextColoursByStateAndOnlyMeetingRowsArePainted) {
  TRecCndLink* h = Link(u"H", {u"Hidden=1"});
  // The hidden row is put to use as well, which is what gives it the bold red caption checked
  // below.
  Use(h);
  TRecCndLink* a = Link(u"A");
  TRecCndLink* f = FrameLink(u"F");
  // A special subtype no provider serves: its row has no frame class.
  TRecCndLink* p = Link(u"P", {}, ctSpecial, nullptr, 0, 99);
  Fill({h, a, f, p});
  // The row numbers below rest on this order: 0 is hidden, 1 plain, 2 has a frame class, 3 has
  // none.
  ASSERT_EQ(Rows(), "H,A,F,P");
  list->SetItemIndex(1);
  Focus();
  std::vector<std::string> log = DrawLog();
  EXPECT_TRUE(Has(log, Body(1, Named(u"acl_RestrictionListGridBack")))) << "selected and focused";
  EXPECT_TRUE(Has(log, Body(2, Named(u"acl_CndListBackGrndNonActive")))) << "a frame class";
  EXPECT_TRUE(Has(log, Body(3, clBtnFace))) << "a plain row";
  EXPECT_TRUE(Has(log, Body(0, Named(u"acl_CndListBackGrndNonActive")))) << "a hidden row";
  // The check column left of each item in the unselected colour.
  EXPECT_TRUE(Has(log, "FillRect 0,32,22,64 #" + Hex(Named(u"acl_CndListBackGrndNonActive"))));
  // Captions at (left + 4, top + 9): the checked hidden row bold and red,
  // the selected one in the highlight text colour, the others black.
  EXPECT_TRUE(Has(log, "Text 26,9 'H' font MS Shell Dlg 2 -11 bold #" + Hex(clRed)));
  // Rows are 32 high and the check column is 22 wide, so row 1 has its caption at 22 + 4 = 26
  // across and 32 + 9 = 41 down; row 3 comes to 96 + 9 = 105.
  EXPECT_TRUE(Has(log, "Text 26,41 'A' font MS Shell Dlg 2 -11 #" + Hex(clHighlightText)));
  EXPECT_TRUE(Has(log, "Text 26,105 'P' font MS Shell Dlg 2 -11 #" + Hex(clBlack)));
  // The focus frame in the active colour, one pixel above the bottom.
  EXPECT_TRUE(Has(log, "RoundRect 22,32,300,63 3x3"));
  // A separator under every row.
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Has(log, "LineTo 2," + std::to_string(32 * i + 31) + "-297," + std::to_string(32 * i + 31) + " pen #" +
                             Hex(Named(u"acl_CndListLineColor"))));
  // The empty area below in the list's colour (no custom style here).
  EXPECT_TRUE(Has(log, "FillRect 0,128,300,560 #" + Hex(clWindow)));

  // The selection stays on row 1, which is not checked, so the focus is the one thing that differs
  // from the first log.
  Unfocus();
  log = DrawLog();
  EXPECT_TRUE(Has(log, Body(1, Named(u"acl_RestrictionListGridBackWithoutFocus")))) << "selected, unfocused, unchecked";
  EXPECT_FALSE(Has(log, "RoundRect"));

  // Only the rows meeting the repaint area.
  log = DrawLog(Rect(0, 70, 300, 80));
  // The area from 70 to 80 lies inside row 2, which reaches from 64 to 96, so the neighbours'
  // captions must be missing.
  EXPECT_EQ(Texts(log), std::vector<std::string>{"F"});

  // A checked selected row keeps the active colour without the focus.
  Check(u"A");
  // The focus is taken away again after the check, so the active colour can come only from the row
  // being checked.
  Unfocus();
  EXPECT_TRUE(Has(DrawLog(), Body(1, Named(u"acl_RestrictionListGridBack"))));
}

TEST_F(CondListPaint, ACheckedRowShowsItsDescriptionUnselectedAHiddenOneAlsoSelected) {
  TRecCndLink* h = Link(u"H", {u"Hidden=1"});
  Use(h);
  TRecCndLink* a = Link(u"A");
  // A used kind and a value together give the row a description to show.
  a->SetUsedKind(ckSingle);
  a->SetValue(u"'x'");
  Fill({h, a, Link(u"B")});
  const UnicodeString ha = Row(u"H")->Description(), aa = Row(u"A")->Description();
  // A blank description would leave just "- " to look for and prove nothing, so the test stops
  // here in that case.
  ASSERT_FALSE(Trim(aa).empty());
  // Selects B, which leaves both described rows unselected.
  list->SetItemIndex(2);
  std::vector<std::string> texts = Texts(DrawLog());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "- " + U8(aa)), texts.end());
  // The description starts three gaps after the bold caption.
  EXPECT_TRUE(Has(DrawLog(), "Text " + std::to_string(22 + 12 + ZvFixedTextWidth(TFont(), u"A") + 1) + ",41 '- "));

  list->SetItemIndex(1);
  texts = Texts(DrawLog());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "- " + U8(aa)), texts.end()) << "selected: the frame says it";

  // The hidden row's description may be blank, since it was given no value here; then there is no
  // text to look for.
  if (!Trim(ha).empty()) {
    list->SetItemIndex(0);
    texts = Texts(DrawLog());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "- " + U8(ha)), texts.end());
  }
}

TEST_F(CondListPaint, AnAlwaysCheckedRowsBoxIsCheckedAndDisabled) {
  SwitchMode("system");
  TRecCndLink* always = Link(u"W", {u"AlwaysUsed=1"});
  Fill({always, Link(u"B")});
  ASSERT_TRUE(Row(u"W")->AlwaysChecked());
  list->SetItemIndex(1);
  // The boxes are looked for in the style's own log, which is cleared so that it holds this
  // drawing alone. The result of DrawLog is not needed.
  ZvClearStyleDrawLog();
  DrawLog();
  // The last four numbers are the box's rectangle, 20 by 20. The second box lies one row of 32
  // lower: 5 becomes 37 and 25 becomes 57.
  EXPECT_TRUE(Has(ZvStyleDrawLog(), "Button 3 8 0,5,20,25"));
  EXPECT_TRUE(Has(ZvStyleDrawLog(), "Button 3 1 0,37,20,57"));
}

// ---------------------------------------------------------------------------
// The simple view

struct CondListSimpleView : CondListPaint {
  std::vector<std::string> Summary() {
    // The list stays in the simple view after this call; a test that wants the rows back has to
    // switch it off itself.
    list->SetSimpleViewRegime(true);
    return Texts(DrawLog());
  }
};

TEST_F(CondListSimpleView, NothingCheckedSaysSoAndNamesNoColumnDefinition) {
  Fill(Plain(2));
  // No order-by panel is connected here, so the summary has no ordering section between the
  // conditions and the columns.
  EXPECT_EQ(Summary(), (std::vector<std::string>{"Podmínky:", "     žádné", "Připojená definice sloupců:", "     Žádná"}));
  list->PassColumnDefinitionName(u"Moje sloupce");
  EXPECT_EQ(Texts(DrawLog()).back(), "     Moje sloupce");
  const std::vector<std::string> log = DrawLog();
  EXPECT_TRUE(Has(log, "'Podmínky:' font Tahoma -13 bold"));
  EXPECT_TRUE(Has(log, "'     žádné' font Tahoma -11 #"));
  EXPECT_EQ(list->NavPanel()->Visible(), false);
}

TEST_F(CondListSimpleView, CheckedRowsWithTheirValuesChildrenAndTheOrdering) {
  TRecCndLink* parent = Link(u"Parent");
  TRecCndLink* child = Link(u"Child", {}, ctString, parent);
  Use(parent);
  child->SetUsedKind(ckSingle);
  child->SetValue(u"'v'");
  // The panel gets no statement, so the ordering section shows the text for no ordering.
  TZvOrderByPanel* panel = new TZvOrderByPanel(form.get());
  panel->SetParent(form.get());
  list->SetOrderByPanel(panel);
  Fill({parent, child, Link(u"Other")});
  ASSERT_EQ(Rows(), "Parent,Child,Other");
  const std::vector<std::string> texts = Summary();
  // A checked parent without a value ends in dots, its child is marked by a dash, and the
  // unchecked Other is left out.
  EXPECT_EQ(texts, (std::vector<std::string>{"Podmínky:", "     Parent...",
                                             "     - Child: ... " + U8(child->GetDisplayText()), "Třídění:",
                                             "     " + U8(SZvOrderByNoOrderText), "Připojená definice sloupců:",
                                             "     Žádná"}));
  EXPECT_FALSE(panel->Visible()) << "the simple view hides the panel";
  // A link that cannot tell its value.
  list->SetSimpleViewRegime(false);
  TRecCndLink* bad = Link(u"Bad", {}, ctSpecial);
  Use(bad);
  // The rows are filled again in the normal view, then Summary enters the simple view anew with
  // the link that has no description.
  Fill({parent, child, bad});
  const std::vector<std::string> withBad = Summary();
  EXPECT_NE(std::find(withBad.begin(), withBad.end(), "     Bad: ... " + U8(SZvCndListNoDescription)), withBad.end());
  list->SetSimpleViewRegime(false);
  EXPECT_TRUE(panel->Visible());
  list->Clear();
  EXPECT_EQ(panel->InfoLabelCaption(), u"");
}

TEST_F(CondListSimpleView, TheNoteGivesAHeaderAndAWrappedBody) {
  Fill(Plain(1));
  const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron";
  // The first line break divides the note: what stands before it becomes the header, the rest the
  // body.
  list->PassRestrictionTextNote(u"Head\r\n" + U16(words));
  EXPECT_EQ(list->TxtNoteHeader(), u"Head");
  EXPECT_EQ(list->TxtNote(), U16(words));
  std::vector<std::string> texts = Summary();
  // The lines are read by index below, so a summary that is too short has to end the test here.
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[0], "Head");
  EXPECT_TRUE(Has(DrawLog(), "'Head' font Tahoma -16 bold #" + Hex(Named(u"acl_ConditionListTitleFont"))));
  // The body wrapped to the client width, every line ending with its blank.
  std::string body;
  size_t lines = 0;
  // Starts after the header and stops at the heading of the conditions, so body collects the
  // note's lines and nothing else.
  for (size_t i = 1; i < texts.size() && texts[i] != "Podmínky:"; ++i, ++lines) {
    EXPECT_LE(ZvFixedTextWidth(TFont(), U16(texts[i])), list->ClientWidth()) << texts[i];
    body += texts[i];
  }
  EXPECT_GT(lines, 1u);
  // As a line keeps the blank it was broken at, joining them gives back the note with one blank at
  // the end. A lost or doubled word would show here.
  EXPECT_EQ(body, words + " ");

  // One line is the note; the header stays.
  list->PassRestrictionTextNote(u"Jen text");
  EXPECT_EQ(list->TxtNoteHeader(), u"Head");
  texts = Texts(DrawLog());
  EXPECT_EQ(texts[0], "Head");
  EXPECT_EQ(texts[1], "Jen text ");
}

TEST_F(CondListSimpleView, TheMiddleButtonStandsBelowTheTextWhenItFits) {
  Fill(Plain(1));
  list->SetButtonCaption(u"Upravit omezení");
  Summary();
  EXPECT_EQ(list->ButtonMiddle(), nullptr) << "no handler, no button";
  int clicks = 0;
  // The button appears once a handler is set and the list has been drawn again, so a drawing has
  // to come before ButtonMiddle is read.
  list->OnButtonClick = [&clicks](TObject*) { ++clicks; };
  DrawLog();
  TZvButton* button = list->ButtonMiddle();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->Visible());
  EXPECT_EQ(button->Parent(), list);
  EXPECT_EQ(button->Caption(), u"Upravit omezení");
  // The caption's measured width plus 30, so a longer caption makes a wider button.
  EXPECT_EQ(button->Width(), CFxCaptionFunc::GetCaptionWidth(u"Upravit omezení", false) + 30);
  EXPECT_EQ(CFxCaptionFunc::GetCaptionWidth(u"Upravit omezení", false), CndListCaptionWidth(u"Upravit omezení") + 1);
  EXPECT_EQ(button->Height(), 25);
  EXPECT_EQ(button->Left(), 10);
  EXPECT_GT(button->Top(), 60);
  button->Click();
  EXPECT_EQ(clicks, 1);
  // Too short a list for it: hidden.
  list->SetBounds(0, 0, 300, 100);
  // Whether the button fits is settled while drawing, so the list is drawn after a change of its
  // size and before the check.
  DrawLog();
  EXPECT_FALSE(button->Visible());
  // The rows hide it.
  list->SetBounds(0, 0, 300, 560);
  DrawLog();
  EXPECT_TRUE(button->Visible());
  list->SetSimpleViewRegime(false);
  DrawLog();
  EXPECT_FALSE(button->Visible());
}

TEST_F(CondListSimpleView, TheVideoLinkNeedsACzechOrSlovakSiteAndOpensItsPage) {
  TTempFolder dir("olvar-cndlist-video");
  struct Restore {
    std::string Folder;
    // Runs however the test ends. The file has to go before the configuration is loaded again, or
    // the video hosts would be read once more. As restore is declared after dir, it also runs
    // while the folder still exists.
    ~Restore() {
      std::filesystem::remove(Folder + "ZELVO.CFG");
      LoadConfiguration(U16(Folder));
      CFxLocalization::SetKind(CFxLocalization::lkCzech);
      ZvSetDesktopOpener(nullptr);
    }
  } restore{dir.Path()};
  std::vector<std::vector<UnicodeString>> opened;
  // Catches the call that would open a browser and keeps its arguments; returning true reports
  // that it worked.
  ZvSetDesktopOpener([&opened](const std::vector<UnicodeString>& AArgv) {
    opened.push_back(AArgv);
    return true;
  });
  Fill(Plain(1));
  Summary();
  EXPECT_EQ(list->VideoLink(), nullptr) << "no site set";

  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before LoadConfiguration reads it.
  std::ofstream(dir.Path() + "ZELVO.CFG")
      << "[Client]\nInstructionVideoHostCZ=video.example.cz\nInstructionVideoHostSK=video.example.sk\n[Server]\nPort=8090\n";
  LoadConfiguration(U16(dir.Path()));
  // Both hosts are set by now, so a missing link can be due only to the localization.
  CFxLocalization::SetKind(CFxLocalization::lkSwitzer);
  DrawLog();
  EXPECT_EQ(list->VideoLink(), nullptr) << "no link in other localizations";

  CFxLocalization::SetKind(CFxLocalization::lkCzech);
  DrawLog();
  TZvLabel* link = list->VideoLink();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Caption(), u"Tip: Instruktážní video k záložce Omezení");
  EXPECT_TRUE(link->ShowHint());
  EXPECT_EQ(link->Style(), TZCLCustLabel::lsLink);
  EXPECT_TRUE(link->Visible());
  link->Click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].back(), u"https://video.example.cz/video/zalozka-omezeni");
  CFxLocalization::SetKind(CFxLocalization::lkSlovak);
  // There is no drawing between the change of localization and this click, so the link must choose
  // host and page when clicked, not when it was made.
  link->Click();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].back(), u"https://video.example.sk/video/zalozka-obmedzenie");

  // Beside the button when there is one, shown with it.
  list->SetButtonCaption(u"Upravit");
  list->OnButtonClick = [](TObject*) {};
  DrawLog();
  ASSERT_NE(list->ButtonMiddle(), nullptr);
  // The button starts at 10 and 15 pixels separate the two: a button 100 wide would put the link
  // at 125.
  EXPECT_EQ(link->Left(), 10 + list->ButtonMiddle()->Width() + 15);
  EXPECT_EQ(link->Top(), list->ButtonMiddle()->Top() + 6);
}

}  // namespace

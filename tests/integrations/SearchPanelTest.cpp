// The type-to-find panel: its layout, the delayed search on the manual
// clock, the binary search by business key, its colours and its errors.
#include <vector>

#include "../zcl_base/ZclBaseFixture.h"
#include "Clock.h"
#include "PictureCompare.h"
#include "uError.h"
#include "uZvSearchPanel.h"

namespace {

// The form owns the panel, so Panel is a plain pointer that is valid only while Form lives. The
// handlers installed by Over capture this and read the members at the time of the call.
class SearchPanelTest : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    Form = ZclMakeForm(260, 60);
    Panel = new TZvSearchPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetLeft(0);
    Panel->SetTop(0);
  }
  // The panel over AItems, counting what it asks.
  void Over(std::vector<UnicodeString> AItems, bool ADescending = false) {
    // Calling Over again swaps the items and these four handlers, but Changes and the two counters
    // keep what they have gathered. Other handlers on the panel, such as OnSearch, also stay.
    Items = std::move(AItems);
    Panel->OnGetItemsCount = [this](TObject*, int& R) {
      ++CountAsked;
      R = static_cast<int>(Items.size());
    };
    Panel->OnGetItemData = [this](TObject*, int I, UnicodeString& R) {
      ++DataAsked;
      R = Items.at(static_cast<size_t>(I));
    };
    // The order is captured by value because the handler outlives this call.
    Panel->OnGetDescendingOrder = [ADescending](TObject*, bool& R) { R = ADescending; };
    Panel->OnActiveItemChange = [this](TObject*, int A) { Changes.push_back(A); };
  }
  // Types the text through ProcessKey and runs the search at once.
  int Find(const UnicodeString& AText) {
    // Without this the new text would be appended to what an earlier Find left in the buffer.
    Panel->ClearBuffer();
    // ProcessKey takes the character by reference and sets it to 0 once it has used it, so the
    // loop hands over a copy.
    for (Char c : AText) Panel->ProcessKey(c);
    Panel->SearchBuffer();
    return Panel->ActiveItem();
  }
  TColor EditColour() { return Panel->Edit()->Font().Color(); }

  std::unique_ptr<TForm> Form;
  TZvSearchPanel* Panel = nullptr;
  std::vector<UnicodeString> Items;
  std::vector<int> Changes;
  int CountAsked = 0, DataAsked = 0;
};

TEST_F(SearchPanelTest, LayoutOfTheCaptionTheEditAndTheExtraText) {
  EXPECT_EQ(Panel->Width(), 200);
  EXPECT_EQ(Panel->Height(), 30);
  EXPECT_EQ(Panel->CaptionPanel()->Top(), 8);
  EXPECT_EQ(Panel->CaptionPanel()->Width(), 44);
  EXPECT_EQ(Panel->TextLabelPanelWidth(), 44);
  EXPECT_EQ(Panel->Edit()->Top(), 2);
  EXPECT_EQ(Panel->Edit()->Height(), 26);
  EXPECT_EQ(Panel->Edit()->Left(), 9);  // no caption: the edit takes its place
  // With a caption the edit starts after it: 9 + 44 + 10 = 63. With the caption panel widened to
  // 60 below, it is 9 + 60 + 10 = 79.
  Panel->SetTextLabel(u"Hledat  ");
  EXPECT_EQ(Panel->Edit()->Left(), 63);
  // The 18 is the gap of 10 between the edit and the extra text plus 8 left free at the right
  // side.
  EXPECT_EQ(Panel->Edit()->Width(), 200 - 63 - Panel->AdditionalInfo()->Width() - 18);
  EXPECT_EQ(Panel->CaptionLabel()->Caption(), u"Hledat  ");
  Panel->SetTextLabelPanelWidth(60);
  EXPECT_EQ(Panel->Edit()->Left(), 79);
  Panel->SetBounds(0, 0, 300, 40);
  // The caption is centred with whole-number division: 20 - 6 - 1 = 13. The same sum for the
  // default height of 30 gives 15 - 6 - 1 = 8, as checked at the start.
  EXPECT_EQ(Panel->CaptionPanel()->Top(), 40 / 2 - 13 / 2 - 1);
  EXPECT_EQ(Panel->Edit()->Height(), 36);
  EXPECT_EQ(Panel->AdditionalInfo()->Left(), Panel->Edit()->Left() + Panel->Edit()->Width() + 10);
}

TEST_F(SearchPanelTest, TypingSearchesOnceAfterTheLastKeystroke) {
  TManualClock clock(0);
  Over({u"Alfa", u"Beta", u"Cesta"});
  ZvPump();
  Char k = u'b';
  Panel->ProcessKey(k);
  EXPECT_EQ(k, 0);
  clock.Advance(100);
  ZvPump();
  k = u'e';
  Panel->ProcessKey(k);
  EXPECT_EQ(Panel->ActualBuffer(), u"be");
  EXPECT_EQ(Panel->Edit()->Text(), u"be");
  // The second key came at 100, so the clock now stands at 432. A delay of 333 counted from the
  // first key would have run out already; no change yet proves that each key restarts the wait,
  // which ends at 433.
  clock.Advance(332);
  ZvPump();
  EXPECT_TRUE(Changes.empty());
  clock.Advance(1);
  ZvPump();
  EXPECT_EQ(Changes, std::vector<int>{1});
  // The timer must not repeat: a long wait after the search adds no second change.
  clock.Advance(1000);
  ZvPump();
  EXPECT_EQ(Changes.size(), 1u);
  // Typing into the edit itself is the same change.
  Panel->Edit()->SetText(u"c");
  EXPECT_EQ(Panel->ActualBuffer(), u"c");
  clock.Advance(333);
  ZvPump();
  EXPECT_EQ(Changes, (std::vector<int>{1, 2}));
  // Backspace on an empty buffer changes nothing and starts no search;
  // other control characters are left to the caller.
  Panel->ClearBuffer();
  k = u'\b';
  Panel->ProcessKey(k);
  EXPECT_EQ(k, 0);
  EXPECT_FALSE(Panel->Timer()->Enabled());
  k = u'\r';
  Panel->ProcessKey(k);
  EXPECT_EQ(k, u'\r');
  EXPECT_FALSE(Panel->Timer()->Enabled());
}

TEST_F(SearchPanelTest, CzechLettersStayApartFromTheirBaseLetters) {
  // The binary search needs the items in Czech order, where Č is a letter of its own after C. That
  // is why "c" finds Cesta at 2 and "čá" finds Čáp at 3. Only the start of an item counts: "lf"
  // stands inside Alfa but sorts after Delta, so it ends on the last item, 4, in red.
  Over({u"Alfa", u"Beta", u"Cesta", u"Čáp", u"Delta"});
  struct Case {
    const char16_t* Text;
    int Active;
    TColor Colour;
  } cases[] = {
      {u"čá", 3, clNavy}, {u"ce", 2, clNavy}, {u"ČÁP", 3, clNavy}, {u"a", 0, clNavy},
      {u"d", 4, clNavy},  {u"lf", 4, clRed},  {u"zz", 4, clRed},   {u"c", 2, clNavy},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Find(c.Text), c.Active) << U8(c.Text);
    EXPECT_EQ(EditColour(), c.Colour) << U8(c.Text);
  }
  // TColor keeps red in the lowest byte and blue in the highest of the three, the reverse of the
  // usual RGB notation.
  EXPECT_EQ(static_cast<uint32_t>(clRed), 0x0000FFu);
  EXPECT_EQ(static_cast<uint32_t>(clNavy), 0x800000u);
  EXPECT_EQ(static_cast<uint32_t>(clOlive), 0x008080u);
}

TEST_F(SearchPanelTest, DescendingListsSearchTheOtherWay) {
  Over({u"Delta", u"Čáp", u"Cesta", u"Beta", u"Alfa"}, true);
  Panel->ClearBuffer();
  // Clearing the buffer goes to the item that is first in ascending order. In a descending list of
  // five that is the last one, 5 - 1 = 4.
  EXPECT_EQ(Panel->ActiveItem(), 4);
  EXPECT_EQ(Find(u"ce"), 2);
  EXPECT_EQ(Find(u"b"), 3);
  EXPECT_EQ(EditColour(), clNavy);
}

TEST_F(SearchPanelTest, TheAlternativeSearchAndItsColour) {
  Over({u"Alfa", u"Beta"});
  int asked = 0;
  Panel->OnUnsuccesfullSearch = [&](TObject*, UnicodeString& S, int& A, bool& R, UnicodeString& D) {
    ++asked;
    // The handler sets the item even when it reports no success; R alone decides between olive and
    // red.
    A = 1;
    R = S == u"x";
    D = u"jinde";
  };
  EXPECT_EQ(Find(u"x"), 1);
  EXPECT_EQ(EditColour(), clOlive);
  EXPECT_TRUE(Panel->FoundByAlternativeMethod());
  EXPECT_EQ(Panel->AdditionalInfo()->Caption(), u"jinde");
  // While its answer stands the list search does nothing.
  Panel->SearchBuffer();
  EXPECT_EQ(asked, 1);
  // A key clears it.
  Char k = u'y';
  Panel->ProcessKey(k);
  EXPECT_FALSE(Panel->FoundByAlternativeMethod());
  EXPECT_EQ(Panel->AdditionalInfo()->Caption(), u"");
  // The text is no longer "x", so the handler is asked again and answers false.
  Panel->SearchBuffer();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(EditColour(), clRed);
}

TEST_F(SearchPanelTest, AnEmptyListClearsTheBuffer) {
  Over({});
  Panel->SetActualBuffer(u"ab");
  Panel->SearchBuffer();
  EXPECT_EQ(Panel->ActualBuffer(), u"");
  EXPECT_EQ(Panel->Edit()->Text(), u"");
  EXPECT_EQ(Panel->ActiveItem(), 0);
  EXPECT_TRUE(Changes.empty());
}

TEST_F(SearchPanelTest, DatesThatAreNoDateFindTheFirstItemInRed) {
  // With this type the typed text is read as a date and compared with the day numbers, not matched
  // as text.
  Panel->SetItemType(ktDateTime);
  // Item texts are whole day numbers.
  Over({u"45000", u"45001", u"45002"});
  Panel->SetActualBuffer(u"x");
  Panel->SearchBuffer();
  EXPECT_EQ(Panel->ActiveItem(), 0);
  EXPECT_EQ(EditColour(), clRed);
  int day = static_cast<int>(EncodeDate(2023, 3, 15));
  // The handlers read Items on each call, so a new list needs no second Over. EncodeDate gives
  // 45000 for this day, and the day before it is put first so that the hit is at 1 and cannot be
  // mistaken for the 0 of a failed search.
  Items = {UnicodeString(u"") + IntToStr(day - 1), IntToStr(day), IntToStr(day + 1)};
  EXPECT_EQ(Find(u"15.03.2023"), 1);
  EXPECT_EQ(EditColour(), clNavy);
}

TEST_F(SearchPanelTest, MissingEventsAreFatalErrors) {
  struct Case {
    bool Count, Data;
    const char16_t* Message;
  } cases[] = {{false, true, u"SearchPanel: chybí definice OnGetItemsCount."},
               {true, false, u"SearchPanel: chybí definice OnGetItemData."}};
  for (const auto& c : cases) {
    // Each round installs both handlers afresh, so that only the one removed below is missing.
    Over({u"a"});
    if (!c.Count) Panel->OnGetItemsCount = nullptr;
    if (!c.Data) Panel->OnGetItemData = nullptr;
    Panel->SetActualBuffer(u"a");
    try {
      Panel->SearchBuffer();
      ADD_FAILURE() << "no error";
    } catch (const ZvError& e) {
      EXPECT_EQ(e.ErrorCode(), 2605);
      EXPECT_EQ(e.Severity(), esFatal);
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
  // The base level has no search of its own.
  TZCLSearchPanel base(nullptr);
  EXPECT_THROW(base.SearchBuffer(), Exception);
}

TEST_F(SearchPanelTest, TheOwnersSearchNeverAsksForItems) {
  // The list is descending on purpose: if the panel asked for the count, clearing the buffer would
  // select item 1 instead of 0.
  Over({u"a", u"b"}, true);
  std::vector<UnicodeString> searched;
  bool answer = true;
  Panel->OnSearch = [&](TObject*, const UnicodeString& S, bool& R) {
    searched.push_back(S);
    R = answer;
  };
  Panel->ClearBuffer();
  EXPECT_EQ(Panel->ActiveItem(), 0);  // not the last: the count is not asked
  Panel->SetActualBuffer(u"q");
  Panel->SearchBuffer();
  EXPECT_FALSE(Panel->Timer()->Enabled());
  EXPECT_EQ(EditColour(), clNavy);
  answer = false;
  // R is left as it came, so the search counts as failed, yet the text in D is still shown.
  Panel->OnUnsuccesfullSearch = [](TObject*, UnicodeString& S, int& A, bool& R, UnicodeString& D) {
    S = u"changed";
    D = u"nic";
  };
  Panel->SearchBuffer();
  EXPECT_EQ(EditColour(), clRed);
  EXPECT_EQ(Panel->ActualBuffer(), u"q");  // the copies are not taken back
  EXPECT_EQ(Panel->AdditionalInfo()->Caption(), u"nic");
  EXPECT_EQ(searched, (std::vector<UnicodeString>{u"q", u"q"}));
  EXPECT_EQ(CountAsked, 0);
  EXPECT_EQ(DataAsked, 0);
}

TEST_F(SearchPanelTest, ThePictureOfTheThreeColours) {
  // Three panels of height 30 at 0, 32 and 64 end at 94, so the form must be taller than the
  // fixture makes it.
  Form->SetClientSize(220, 100);
  Over({u"Alfa", u"Beta"});
  Panel->OnUnsuccesfullSearch = [](TObject*, UnicodeString& S, int&, bool& R, UnicodeString& D) {
    R = S == u"ov";
    if (R) D = u"jinde";
  };
  Panel->SetTextLabel(u"Hledat  ");
  Find(u"be");
  auto* red = new TZvSearchPanel(Form.get());
  red->SetParent(Form.get());
  red->SetTop(32);
  red->OnGetItemsCount = Panel->OnGetItemsCount;
  red->OnGetItemData = Panel->OnGetItemData;
  red->SetTextLabel(u"Hledat  ");
  red->SetActualBuffer(u"xy");
  // This panel gets no alternative search, so a text that is not in the list stays red.
  red->SearchBuffer();
  auto* olive = new TZvSearchPanel(Form.get());
  olive->SetParent(Form.get());
  olive->SetTop(64);
  olive->OnGetItemsCount = Panel->OnGetItemsCount;
  olive->OnGetItemData = Panel->OnGetItemData;
  olive->OnUnsuccesfullSearch = Panel->OnUnsuccesfullSearch;
  olive->SetTextLabel(u"Hledat  ");
  olive->SetActualBuffer(u"ov");
  olive->SearchBuffer();
  // The colours are asserted first, so a wrong search result stops the test before any picture is
  // compared.
  ASSERT_EQ(red->Edit()->Font().Color(), clRed);
  ASSERT_EQ(olive->Edit()->Font().Color(), clOlive);
  ZvPump();
  ZvExpectPicture(Form.get(), "search-panel-colours");
}

}  // namespace

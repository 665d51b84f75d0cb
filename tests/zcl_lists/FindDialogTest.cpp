// The find dialog: its texts, its options remembered between dialogs, and
// the caller's search.
#include "ZclListsFixture.h"
#include "StdCtrls.h"
#include "ExtCtrls.h"
#include "fListViewFindDialog.h"

namespace {

// The tests drive the find dialog through its controls, without a list view behind it. One checks
// the texts and the starting choices; the other presses the find button, looks at what the OnFind
// handler receives, and then opens a second dialog to see what was kept. What is kept outlives a
// dialog, so the fixture runs the module's finalization after each test.
class FindDialogListTest : public ListsTest {
 protected:
  void TearDown() override {
    fListViewFindDialogFinalization();
    ListsTest::TearDown();
  }
};

TEST_F(FindDialogListTest, TheFormCarriesItsTextsAndStartOptions) {
  fListViewFindDialogInitialization();
  TZvListViewFindDialog dialog(form);
  EXPECT_EQ(dialog.Caption(), u"ZvListViewFindDialog");
  EXPECT_EQ(dialog.DirectionGroup()->Caption(), u"Směr");
  EXPECT_EQ(dialog.DirectionGroup()->Items()->Get(1), u"Dolů");
  EXPECT_EQ(dialog.DirectionGroup()->ItemIndex(), 1);
  EXPECT_EQ(dialog.ScopeGroup()->Items()->Get(1), u"Vybrané údaje");
  EXPECT_EQ(dialog.ScopeGroup()->ItemIndex(), 0);
  EXPECT_EQ(dialog.StartGroup()->Items()->Get(0), u"Od kurzoru");
  EXPECT_EQ(dialog.StartGroup()->ItemIndex(), 0);
  EXPECT_EQ(dialog.WholeWordsCheck()->Caption(), u"Pouze celá slova");
  EXPECT_EQ(dialog.CaseSensitiveCheck()->Caption(), u"Rozlišovat velikost písmen");
  EXPECT_FALSE(dialog.WholeWordsCheck()->Checked());
  EXPECT_EQ(dialog.FindButton()->Caption(), u"Hledat");
  EXPECT_EQ(dialog.CloseButton()->Caption(), u"Zavřít");
}

TEST_F(FindDialogListTest, FindHandsTextAndOptionsToTheCallerAndTheNextDialogRemembers) {
  fListViewFindDialogInitialization();
  {
    // The inner scope destroys this dialog before the next one is built, so whatever the next one
    // shows cannot come from a living dialog.
    TZvListViewFindDialog dialog(form);
    UnicodeString asked;
    TZvListViewFindOptions seen;
    dialog.OnFind = [&](const UnicodeString& AText, const TZvListViewFindOptions& AOptions) {
      asked = AText;
      seen = AOptions;
      // The handler's return value is the text that the result label shows after the click.
      return UnicodeString(u"Nalezeno: 2");
    };
    dialog.TextCombo()->SetText(u"Novák");
    dialog.CaseSensitiveCheck()->SetChecked(true);
    dialog.DirectionGroup()->SetItemIndex(0);
    dialog.FindButton()->Click();
    EXPECT_EQ(asked, u"Novák");
    EXPECT_TRUE(seen.CaseSensitive);
    EXPECT_EQ(seen.Direction, 0);
    EXPECT_EQ(dialog.ResultLabel()->Caption(), u"Nalezeno: 2");
  }
  TZvListViewFindDialog next(form);
  EXPECT_TRUE(next.CaseSensitiveCheck()->Checked());
  EXPECT_EQ(next.DirectionGroup()->ItemIndex(), 0);
  // The searched text has become the one entry of the combo's list.
  ASSERT_EQ(next.TextCombo()->Items()->Count(), 1);
  EXPECT_EQ(next.TextCombo()->Items()->Get(0), u"Novák");
  // Without a caller nothing is searched and the result stays empty.
  next.TextCombo()->SetText(u"x");
  next.FindButton()->Click();
  EXPECT_EQ(next.ResultLabel()->Caption(), u"");
}

}  // namespace

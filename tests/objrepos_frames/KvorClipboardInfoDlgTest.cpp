// The insertion-mode question: what each way of closing it answers, and
// its form as the user sees it.
#include <gtest/gtest.h>

#include <functional>

#include "../zcl_base/ZclBaseFixture.h"
#include "Forms.h"
#include "PictureCompare.h"
#include "fKvorClipboardInfoDlg.h"
#include "uZvLabel.h"
#include "uZvButton.h"
#include "uZvRadioGroup.h"

namespace {

// Opens the real dialog function under a modal hook that plays the user, so a test gets back the
// mode the dialog answers. Ask installs the hook and calls the dialog. The hook then notes the
// form's size, caption, item count and label in the fixture, and runs the test's own step, which
// closes the form. Those notes describe the latest Ask, so they are to be read before the next
// one.
class KvorClipboardInfoDlg : public ZclBaseTest {
 protected:
  // Ask's hook refers to its own parameter and to this fixture, so it is good only during that
  // call. The scripted hook goes back in before the base class tears down.
  void TearDown() override {
    ZvSetModalHook(&ZvScriptedModalHook);
    ZclBaseTest::TearDown();
  }
  TZvKvorClipboardUpdateMethod Ask(std::function<void(TZvKvorClipboardInfoDlg*)> AUser) {
    ZvSetModalHook([&](TCustomForm* f) {
      auto* d = dynamic_cast<TZvKvorClipboardInfoDlg*>(f);
      // A fatal assertion in a lambda leaves just the lambda: AUser is then skipped, and Ask still
      // returns whatever the dialog answered.
      ASSERT_NE(d, nullptr);
      Client = {d->ClientWidth(), d->ClientHeight()};
      Caption = d->Caption();
      Items = d->rgMain->Items()->Count();
      Label = d->lblMain->Caption();
      AUser(d);
    });
    return ZvKvorClipboardInfoDialog(nullptr);
  }
  std::pair<int, int> Client;
  UnicodeString Caption, Label;
  int Items = 0;
};

TEST_F(KvorClipboardInfoDlg, EachCloseAnswersItsMode) {
  // No item is chosen here, so this also pins the initial selection to the replacing mode.
  EXPECT_EQ(Ask([](TZvKvorClipboardInfoDlg* d) { d->btnOK->Click(); }), acuReplace);
  EXPECT_EQ(Client, std::make_pair(418, 156));
  EXPECT_EQ(Caption, u"Kvor schránka - volba vložení dat");
  EXPECT_EQ(Items, 3);
  EXPECT_EQ(Label, u"Kvor schránka již obsahuje záznamy zvoleného typu. Zvolte způsob uložení nových záznamů.");
  EXPECT_EQ(Ask([](TZvKvorClipboardInfoDlg* d) {
              d->rgMain->SetItemIndex(1);
              d->btnOK->Click();
            }),
            acuAppend);
  EXPECT_EQ(Ask([](TZvKvorClipboardInfoDlg* d) {
              d->rgMain->SetItemIndex(2);
              d->btnOK->Click();
            }),
            acuRemove);
  // Item 2 would answer acuRemove through OK, so acuUnknown shows that cancelling discards the
  // selection.
  EXPECT_EQ(Ask([](TZvKvorClipboardInfoDlg* d) {
              d->rgMain->SetItemIndex(2);
              d->btnCancel->Click();
            }),
            acuUnknown);
  EXPECT_EQ(Ask([](TZvKvorClipboardInfoDlg* d) {
              d->rgMain->SetItemIndex(1);
              d->btnOK->SetFocus();
              ZvSimulateKey(VK_ESCAPE);
              ZvPump();
            }),
            acuUnknown);
  EXPECT_EQ(Ask([](TZvKvorClipboardInfoDlg* d) { d->Close(); }), acuUnknown);
}

TEST_F(KvorClipboardInfoDlg, TheQuestionAsTheUserSeesIt) {
  SwitchMode("custom");
  // The picture is checked inside the hook. Without this flag the test could not tell that the
  // check had run.
  bool seen = false;
  EXPECT_EQ(Ask([&](TZvKvorClipboardInfoDlg* d) {
              ZvPump();
              ZvExpectPicture(d, "kvor-clipboard-info");
              seen = true;
              d->btnOK->Click();
            }),
            acuReplace);
  EXPECT_TRUE(seen);
}

}  // namespace

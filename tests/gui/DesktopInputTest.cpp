// The desktop functions over the window manager, as the component layer
// installs them: windows found by their titles, keys and texts typed into
// the window with the focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TestSupport.h"
#include "WinApi.h"
#include "uFunc.h"
#include "uMixFunc.h"

namespace {

// A shown form with an edit that has the focus; the edit's key messages
// are kept.
class DesktopInput : public ::testing::Test {
 protected:
  class TKeyEdit : public TEdit {
   public:
    using TEdit::TEdit;
    std::vector<std::string>* Keys = nullptr;

   protected:
    void WndProc(TMessage& AMessage) override {
      const char* kind = AMessage.Msg == WM_KEYDOWN      ? "down"
                         : AMessage.Msg == WM_KEYUP      ? "up"
                         : AMessage.Msg == WM_SYSKEYDOWN ? "sysdown"
                         : AMessage.Msg == WM_SYSKEYUP   ? "sysup"
                                                         : nullptr;
      if (kind && Keys) {
        std::string k = std::string(kind) + " " + std::to_string(AMessage.WParam);
        if (AMessage.LParam & (static_cast<LPARAM>(1) << 24)) k += " ext";
        Keys->push_back(k);
      }
      TEdit::WndProc(AMessage);
    }
  };

  void SetUp() override {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 300, 100);
    Form->SetCaption(u"Příkaz k úhradě – Olvar");
    Edit = new TKeyEdit(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetBounds(10, 10, 200, 21);
    Edit->Keys = &Keys;
    Form->Show();
    ZvPump();
    Edit->SetFocus();
    ZvPump();
  }
  void TearDown() override { Form.reset(); }
  std::unique_ptr<TForm> Form;
  TKeyEdit* Edit = nullptr;
  std::vector<std::string> Keys;
};

}  // namespace

TEST_F(DesktopInput, WindowsAreFoundByAPartOfTheirTitleIgnoringCase) {
  const NativeUInt form = static_cast<NativeUInt>(Form->Handle());
  EXPECT_EQ(CFxWindows::FindWindowContains(u"k ÚHRADĚ"), form);
  EXPECT_EQ(CFxWindows::FindWindowContains(u"olvar"), form);
  EXPECT_EQ(CFxWindows::FindWindowContains(u"Výpis z účtu"), 0u);
  // A window without a title is never the answer, not even for an empty text.
  Form->SetCaption(u"");
  EXPECT_NE(CFxWindows::FindWindowContains(u""), form);
}

TEST_F(DesktopInput, PostKeyPressesTheModifiersAroundTheKey) {
  ZvPostKey(VK_END, 0, true);
  EXPECT_EQ(Keys, (std::vector<std::string>{"down 35 ext", "up 35 ext"}));
  Keys.clear();
  // Control, shift and alt go down in this order and up in reverse.
  ZvPostKey('X', 1 | 2 | 4, false);
  EXPECT_EQ(Keys, (std::vector<std::string>{"down 17", "down 16", "sysdown 18", "sysdown 88", "sysup 88",
                                            "sysup 18", "up 16", "up 17"}));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // nothing stays pressed
  EXPECT_GE(GetKeyState(VK_MENU), 0);
}

TEST_F(DesktopInput, SendTextTypesEveryCharacterIntoTheFocusedWindow) {
  ZvSendText(u"Ab1 zč,Q");
  EXPECT_EQ(S8(Edit->Text()), "Ab1 zč,Q");
  // The capital came with Shift around its key.
  ASSERT_GE(Keys.size(), 4u);
  EXPECT_EQ(Keys[0], "down 16");
  EXPECT_EQ(Keys[1], "down 65");
}

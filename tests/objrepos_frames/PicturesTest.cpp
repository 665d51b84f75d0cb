// The OK/Cancel dialog and the input dialog as they look, against
// reviewed pictures.
#include "DialogFixture.h"
#include "PictureCompare.h"
#include "fInput.h"
#include "iInteractiveACe.h"
#include "uInteractiveACe.h"
#include "uZvLabel.h"

namespace {

// Shows a dialog in code, lets pending messages run and compares it with a stored picture, whose
// name is put together from the case. The OK/Cancel dialog is shown directly and hidden again,
// while the input dialog runs modally and has its picture taken from the modal hook.
class DialogPicturesTest : public DialogTest {};

TEST_F(DialogPicturesTest, TheOkCancelDialogWithAndWithoutHelpInTheThreeModes) {
  for (const std::string mode : {"off", "system", "custom"}) {
    SwitchMode(mode);
    // A context of 0 already counts as help here and -1 as none: mode "off" with 0 gives
    // "modal-dialog-help-off", with -1 "modal-dialog-off".
    for (int help : {-1, 0}) {
      auto d = NewDialog(false);
      d->SetClientSize(320, 120);
      d->SetCaption(u"Nastavení");
      auto* label = new TZvLabel(d.get());
      label->SetParent(d->pnClient);
      label->SetBounds(10, 14, 60, 13);
      label->SetCaption(u"Název:");
      d->edit->SetBounds(80, 10, 220, 21);
      d->edit->SetText(u"Příkaz k úhradě");
      d->SetHelpContext(help);
      d->Show();
      ZvPump();
      ZvExpectPicture(d.get(), "modal-dialog" + std::string(help < 0 ? "" : "-help") + "-" + mode);
      d->Hide();
    }
  }
}

class InputPicturesTest : public DialogTest {};

TEST_F(InputPicturesTest, TheInputDialogPlainWithHelpAndWrapped) {
  SwitchMode("custom");
  struct Case {
    const char* Name;
    const char16_t* Description;
    // Unlike the loop above, 0 stands for the plain pictures here and 1 for the one with help.
    int Help;
  } cases[] = {{"input-plain", u"Pořadové číslo v rámci dne:", 0},
               {"input-help", u"Popis:", 1},
               {"input-wrapped", u"Velmi dlouhý popis pole, který se do jednoho řádku formuláře nevejde", 0}};
  for (const Case& c : cases) {
    bool seen = false;
    ZvSetModalHook([&](TCustomForm* f) {
      ZvPump();
      ZvExpectPicture(f, c.Name);
      seen = true;
      // The modal result ends the dialog; the call below would not return without it.
      f->SetModalResult(mrCancel);
    });
    UnicodeString value = u"0";
    ZvInputDialog(nullptr, u"SEPA XML", c.Description, value, c.Help);
    EXPECT_TRUE(seen) << c.Name;
  }
}

}  // namespace

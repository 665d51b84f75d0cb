/*
 * Builds a small modal form, fits it to its texts, shows it and returns the edited text.
 * ZvInputDialog copies the caller's value and passes control to RunInputDialog on the main thread;
 * the copy goes back into AValue only if that answered true. RunInputDialog first sizes the form,
 * then places label and edit from the result, and centres it last, so its steps depend on their
 * order. The registration functions at the end offer the same dialog through a text input record.
 */
#include "fInput.h"

#include <algorithm>
#include <memory>

#include "iAppContext.h"
#include "iInteractiveACe.h"
#include "iShowWindowsACe.h"
#include "iThreads.h"
#include "ZRLTextInput.h"
#include "uFunc.h"
#include "uLogs.h"
#include "uZvButton.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

namespace {

// Gives the panel its bounds before its alignment, so the alignment starts from the wanted size: a
// right-aligned panel keeps its width, a bottom one its height. The caption is cleared after the
// name is set, because a VCL control may take its name as its caption.
TZvPanel* NewPanel(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, TAlign AAlign, int AWidth,
                   int AHeight) {
  auto* p = new TZvPanel(AOwner);
  p->SetName(AName);
  p->SetParent(AParent);
  p->SetCaption(u"");
  p->SetBounds(0, 0, AWidth, AHeight);
  p->SetAlign(AAlign);
  return p;
}

// The modal result is what closes the dialog on a click; with mrNone, as for Help, a click leaves
// it open.
TZvButton* NewButton(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption,
                     int ALeft, TModalResult AResult) {
  auto* b = new TZvButton(AOwner);
  b->SetName(AName);
  b->SetParent(AParent);
  b->SetCaption(ACaption);
  b->SetBounds(ALeft, 4, 75, 25);
  b->SetModalResult(AResult);
  return b;
}

// Works on form controls, so it has to be called on the main thread, as ZvInputDialog does. The
// form dies with this function, which is why the text is copied out before the return.
bool RunInputDialog(TCustomForm* AParentForm, const UnicodeString& ACaption, const UnicodeString& ADescription,
                    UnicodeString& AValue, int32_t AHelpContext, int32_t AWidthAddition, int32_t AEditMaxLength,
                    int32_t AHeightAddition, char16_t APasswordChar) {
  std::unique_ptr<TZvInputDialog> form(new TZvInputDialog(Application()));
  form->SetCaption(ACaption);
  form->edInput->SetMaxLength(AEditMaxLength);
  form->edInput->SetPasswordChar(APasswordChar);
  // A negative addition shrinks, but never below nothing.
  auto grown = [](int ASize, int32_t AAddition) { return std::max(0, ASize + AAddition); };
  // For example, grown(312, 100) gives 412, while grown(312, -400) gives 0 instead of -88.
  if (AWidthAddition != 0) {
    form->SetWidth(grown(form->Width(), AWidthAddition));
    form->pnInput->SetWidth(grown(form->pnInput->Width(), AWidthAddition));
    form->edInput->SetWidth(grown(form->edInput->Width(), AWidthAddition));
  }
  if (AHeightAddition != 0) {
    form->SetHeight(grown(form->Height(), AHeightAddition));
    form->pnInput->SetHeight(grown(form->pnInput->Height(), AHeightAddition));
    form->lblDescription->SetHeight(grown(form->lblDescription->Height(), AHeightAddition));
  }
  TZvLabel* label = form->lblDescription;
  TZvEdit* edit = form->edInput;
  // Gap and right margin are measured before the caption is set, since the caption may change the
  // label's width. With the constructor's bounds they are 84 - 12 - 63 = 9 and 312 - 84 - 217 =
  // 11.
  const int gap = edit->Left() - label->Left() - label->Width();
  const int margin = form->pnInput->Width() - edit->Left() - edit->Width();
  form->fHelpContext = AHelpContext;
  if (AHelpContext <= 0) form->pnHelp->SetVisible(false);
  label->SetCaption(ADescription);
  // 140 pixels of the form's width are kept from the label. In a form 320 wide, a label of 250
  // would need 390, so it is cut to 180 and wrapped, and the form grows by the height the label
  // gained.
  if (form->Width() < label->Width() + 140) {
    const int before = label->Height();
    label->SetWidth(form->Width() - 140);
    label->SetWordWrap(true);
    form->SetHeight(form->Height() + label->Height() - before);
  }
  // The edit follows the label's final width and takes what is left up to the margin. A label 100
  // wide in a 312 wide panel puts it at 12 + 100 + 9 = 121 with a width of 312 - 11 - 121 = 180.
  edit->SetLeft(label->Left() + label->Width() + gap);
  edit->SetWidth(form->pnInput->Width() - margin - edit->Left());
  edit->SetText(AValue);
  // The user types at once: the edit has the focus when the dialog opens,
  // or the text typed before a click into it would be lost and Enter
  // would confirm the value passed in.
  form->SetActiveControl(edit);
  // Centring comes after the last change of size; done earlier, a wrapped label would leave the
  // form off centre.
  form->SetLeft((Screen()->Width() - form->Width()) / 2);
  form->SetTop((Screen()->Height() - form->Height()) / 2);
  IRef<IZvInteractiveACe> interactive = ZvQueryExtension<IZvInteractiveACe>(AppContext());
  if (!interactive) throw EIntfCastError(u"Interface not supported");
  if (!interactive->GetIsInteractive()) {
    // Nobody to ask: the caller goes on with the value it passed.
    CFxLog::Log(ZvLogByName(u"ModalWindows"), llDebug, u"Input dialog not shown (no user): %s", {ACaption});
  } else if (ZvShowModal(form.get(), dynamic_cast<TForm*>(AParentForm)) != mrOk) {
    // Anything but mrOk ends here, before AValue is written.
    return false;
  }
  AValue = edit->Text();
  return true;
}

}  // namespace

TZvInputDialog::TZvInputDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"ZvInputDialog");
  SetBorderStyle(bsDialog);
  // ZvInputDialog centres the dialog on the screen itself.
  SetPosition(poDesigned);
  SetColor(clBtnFace);
  Font().SetName(u"MS Shell Dlg 2");
  Font().SetHeight(-11);
  SetClientSize(312, 80);
  pnInput = NewPanel(this, this, u"pnInput", alClient, 312, 46);
  lblDescription = new TZvLabel(this);
  lblDescription->SetName(u"lblDescription");
  lblDescription->SetParent(pnInput);
  lblDescription->SetBounds(12, 16, 63, 13);
  edInput = new TZvEdit(this);
  edInput->SetName(u"edInput");
  edInput->SetParent(pnInput);
  edInput->SetBounds(84, 12, 217, 21);
  // Anchored right but not left, the edit keeps its distance to the right edge when the panel's
  // width changes.
  edInput->SetAnchors(TAnchors{akTop, akRight});
  pnBottom = NewPanel(this, this, u"pnBottom", alBottom, 312, 34);
  pnBottom->SetBottomInModalDialog(true);
  // Help stands at the right edge (aligned first), OK and Cancel left of
  // it; without Help they move to the edge.
  pnHelp = NewPanel(this, pnBottom, u"pnHelp", alRight, 81, 34);
  btnHelp = NewButton(this, pnHelp, u"btnHelp", u"Nápověda", 1, mrNone);
  // In a bottom panel 312 wide, Help covers 231 to 312 and this panel 63 to 231, which puts OK at
  // 69. Hiding pnHelp frees its 81 pixels, and the buttons move right by that much.
  pnButtons = NewPanel(this, pnBottom, u"pnButtons", alRight, 168, 34);
  btnOK = NewButton(this, pnButtons, u"btnOK", u"OK", 6, mrOk);
  // Enter presses the default button and Escape the cancel button, wherever the focus is among the
  // edit and buttons.
  btnOK->SetDefault(true);
  btnCancel = NewButton(this, pnButtons, u"btnCancel", u"Storno", 87, mrCancel);
  btnCancel->SetCancel(true);
  btnHelp->OnClick = TZvNotifyEvent::Bind<TZvInputDialog, &TZvInputDialog::btnHelpClick>(this);
}

// The base class fills the parameters first; the window service then adjusts them for a modal
// form.
void TZvInputDialog::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  CFxShowWindows::CreateModalFormParams(this, AParams);
}

void TZvInputDialog::btnHelpClick(TObject*) { Application()->HelpCommand(HELP_CONTEXT, fHelpContext); }

bool ZvInputDialog(TCustomForm* AParentForm, const UnicodeString& ACaption, const UnicodeString& ADescription,
                   UnicodeString& AValue, int32_t AHelpContext, int32_t AWidthAddition, int32_t AEditMaxLength,
                   int32_t AHeightAddition, char16_t APasswordChar) {
  // The value travels to the main thread and back by copy.
  UnicodeString value = AValue;
  // The lambda refers to this function's locals, which holds because the call waits for its bool
  // result.
  const bool ok = ZRLThreadHelper::CallOnMainThread<bool>([&] {
    return RunInputDialog(AParentForm, ACaption, ADescription, value, AHelpContext, AWidthAddition, AEditMaxLength,
                          AHeightAddition, APasswordChar);
  });
  if (ok) AValue = value;
  return ok;
}

namespace {
// A ParentForm that is no TCustomForm becomes nil through the cast.
bool InputTextByDialog(const TZvTextInputInfo& AInfo, UnicodeString& AValue) {
  return ZvInputDialog(dynamic_cast<TCustomForm*>(AInfo.ParentForm), AInfo.Caption, AInfo.Description, AValue,
                       AInfo.HelpContext, AInfo.WidthAddition, AInfo.EditMaxLength, AInfo.HeightAddition,
                       AInfo.PasswordChar);
}
}  // namespace

void fInputInitialization() { ZvSetTextInputDialog(&InputTextByDialog); }
void fInputFinalization() {
  // Clears the registration only while it is still this dialog's, so one set later by someone else
  // stays.
  if (ZvTextInputDialog() == &InputTextByDialog) ZvSetTextInputDialog(nullptr);
}

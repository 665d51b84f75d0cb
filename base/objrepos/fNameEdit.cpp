/*
 * Asks the user for a name in a small centred form with a text box, a list in the same place and a
 * check box. As built, the form shows the text box and refuses a blank entry. ZvInputQuery reuses
 * it as a general text prompt by hiding the check box and swapping in an OK handler without
 * checks. A choice in the list also sets the check box.
 */
#include "fNameEdit.h"

#include <algorithm>

#include "TypInfo.h"
#include "iShowWindowsACe.h"
#include "iZRLStrings.h"
#include "uFunc.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvComboBox.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

namespace {
// Also limits what can be typed in ZvInputQuery, which uses the same text box.
constexpr int kNameFormMaxLength = 180;
}  // namespace

TZvNameForm::TZvNameForm(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"ZvNameForm");
  SetCaption(u"Uložení definice");
  SetBorderStyle(TFormBorderStyle::bsToolWindow);
  SetBorderIcons(TBorderIcons{});
  SetPosition(poScreenCenter);
  SetClientSize(331, 119);
  lblPrompt = new TZvLabel(this);
  lblPrompt->SetName(u"lblPrompt");
  lblPrompt->SetParent(this);
  lblPrompt->SetBounds(8, 8, 180, 13);
  lblPrompt->SetCaption(u"Uložit definici omezení pod názvem:");
  edPrompt = new TZvEdit(this);
  edPrompt->SetName(u"edPrompt");
  edPrompt->SetParent(this);
  edPrompt->SetBounds(8, 26, 315, 21);
  edPrompt->SetMaxLength(kNameFormMaxLength);
  edPrompt->SetText(u"");
  // Shares the rectangle of edPrompt and starts hidden; code that shows the list should hide the
  // text box and use btnOKClick3, which checks the list instead.
  cbItems = new TZvComboBox(this);
  static_cast<TComponent*>(cbItems)->SetName(u"cbItems");
  cbItems->SetParent(this);
  cbItems->SetBounds(8, 26, 315, 21);
  cbItems->SetStyle(csDropDownList);
  cbItems->SetVisible(false);
  cbItems->OnChange = [this](TObject* s) { cbItemsChange(s); };
  chkGlobal = new TZvCheckBox(this);
  chkGlobal->SetName(u"chkGlobal");
  chkGlobal->SetParent(this);
  chkGlobal->SetBounds(8, 54, 200, 17);
  chkGlobal->SetCaption(u"Globální definice");
  pnBottom = new TZvPanel(this);
  pnBottom->SetName(u"pnBottom");
  pnBottom->SetParent(this);
  pnBottom->SetAlign(alBottom);
  pnBottom->SetHeight(38);
  pnBottom->SetCaption(u"");
  pnBottom->SetBevelOuter(bvNone);
  btnOK = new TZvButton(pnBottom);
  btnOK->SetName(u"btnOK");
  btnOK->SetParent(pnBottom);
  btnOK->SetBounds(166, 6, 75, 25);
  btnOK->SetCaption(u"OK");
  btnOK->SetDefault(true);
  btnOK->OnClick = [this](TObject* s) { btnOKClick(s); };
  btnCancel = new TZvButton(pnBottom);
  btnCancel->SetName(u"btnCancel");
  btnCancel->SetParent(pnBottom);
  btnCancel->SetBounds(248, 6, 75, 25);
  btnCancel->SetCaption(u"Storno");
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
  OnResize = [this](TObject* s) { FormResize(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

// fTopMostForm is read while the window is being created, so a later SetTopMostForm has no effect
// until the window is created again.
void TZvNameForm::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  if (fTopMostForm) CFxShowWindows::CreateModalFormTopMostForm(this, AParams);
  else CFxShowWindows::CreateModalFormParams(this, AParams);
}

void TZvNameForm::btnOKClick(TObject*) {
  if (ZRLString::IsBlank(edPrompt->Text())) {
    ZvMessageBox(u"Nezadaný název", u"Název definice musí být vyplněn.", mdWarning);
    if (edPrompt->CanFocus()) edPrompt->SetFocus();
    // Leaving without a modal result keeps the form open for another try.
    return;
  }
  SetModalResult(mrOk);
}

void TZvNameForm::btnOKClick2(TObject*) { SetModalResult(mrOk); }

void TZvNameForm::btnOKClick3(TObject*) {
  if (ZRLString::IsBlank(cbItems->Text())) {
    ZvMessageBox(u"Nezadaný název", u"Název definice musí být vyplněn.", mdWarning);
    if (cbItems->CanFocus()) cbItems->SetFocus();
    return;
  }
  SetModalResult(mrOk);
}

void TZvNameForm::cbItemsChange(TObject*) {
  const int i = cbItems->ItemIndex();
  // The item's object slot holds a plain number, not a pointer. With nothing chosen the index is
  // -1 and the box is cleared.
  const bool global = i >= 0 && reinterpret_cast<intptr_t>(cbItems->Items()->GetObject(i)) == 1;
  chkGlobal->SetChecked(global);
}

void TZvNameForm::FormResize(TObject*) {
  const int w = ClientWidth();
  // The left margin is repeated on the right: 331 - 2 * 8 gives the built width of 315.
  edPrompt->SetWidth(std::max(0, w - 2 * edPrompt->Left()));
  cbItems->SetWidth(std::max(0, w - 2 * cbItems->Left()));
}

void TZvNameForm::FormShow(TObject*) {
  // With the built positions this is 54 + 17 + 38 + 14 = 123, so the initial client height of 119
  // grows by 4.
  const int need = chkGlobal->Top() + chkGlobal->Height() + pnBottom->Height() + 14;
  if (ClientHeight() < need) SetClientSize(ClientWidth(), need);
}

bool ZvInputQuery(TForm* AParentForm, const UnicodeString& ACaption, const UnicodeString& APrompt,
                  UnicodeString& AValue, int AWidth) {
  auto form = std::make_unique<TZvNameForm>(nullptr);
  form->SetCaption(ACaption);
  form->edPrompt->SetText(AValue);
  form->edPrompt->SelectAll();
  form->lblPrompt->SetCaption(APrompt);
  form->chkGlobal->SetVisible(false);
  form->btnOK->OnClick = [f = form.get()](TObject* s) { f->btnOKClick2(s); };
  form->SetHeight(135);
  const int label = 2 * form->lblPrompt->Left() + form->lblPrompt->Width() + 15;
  // A label 180 wide needs 2 * 8 + 180 + 15 = 211 and so gets the minimum of 250; a long prompt
  // stops 50 short of the screen width.
  form->SetClientSize(std::min(std::max(label, 250), Screen()->Width() - 50), form->ClientHeight());
  if (AWidth > 0) form->SetWidth(AWidth);
  const bool ok = ZvShowModal(form.get(), AParentForm) == mrOk;
  // On Cancel the caller's text stays as it was.
  if (ok) AValue = form->edPrompt->Text();
  return ok;
}

void fNameEditInitialization() { TZvClassBuilder<TZvNameForm>(u"TZvNameForm", ZvClassInfo<TForm>()).Owned(); }
void fNameEditFinalization() {}

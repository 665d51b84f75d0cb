/*
 * Builds a radio-button dialog in code, fits it to its texts, shows it modally and turns the
 * selected button back into the caller's index. The form's constructor creates and wires the
 * controls, and the form owns the list of explanations from which SetHintIndex fills the label at
 * each change of selection. ZvChoiceDialog then works in numbered steps whose order matters, since
 * each reads the sizes left by the ones before.
 */
#include "fChoice.h"

#include <algorithm>
#include <cmath>

#include "StringList.h"
#include "VclGraphics.h"
#include "iShowWindowsACe.h"
#include "uFunc.h"
#include "uHelperTCustomRadioGroup.h"
#include "uZCLButton.h"
#include "uZCLLabel.h"
#include "uZCLPanel.h"
#include "uZvRadioGroup.h"

namespace {
// AForm owns the panel and frees it; AParent only hosts it. ASize is a width for left and right
// panels and a height for the others. It is set before the alignment, which then keeps it; for
// alClient the 0 passed has no effect, as the panel fills what is left.
TZCLPanel* ChoicePanel(TChoiceDialogForm* AForm, TWinControl* AParent, const char16_t* AName, TAlign AAlign, int ASize) {
  auto* p = new TZCLPanel(AForm);
  p->SetName(AName);
  p->SetCaption(u"");
  p->SetBevelOuter(bvNone);
  p->SetParent(AParent);
  if (AAlign == alLeft || AAlign == alRight) p->SetWidth(ASize);
  else p->SetHeight(ASize);
  p->SetAlign(AAlign);
  return p;
}

TZCLButton* ChoiceButton(TChoiceDialogForm* AForm, TWinControl* AParent, const char16_t* AName,
                         const char16_t* ACaption, int ALeft) {
  auto* b = new TZCLButton(AForm);
  b->SetName(AName);
  b->SetParent(AParent);
  b->SetBounds(ALeft, 8, 75, 25);
  b->SetCaption(ACaption);
  return b;
}

int ChoiceTextWidth(TFont& AFont, const UnicodeString& AText) {
  // One pixel is enough: measuring needs only a canvas with the right font, not a window.
  TBitmap scratch(1, 1);
  scratch.Canvas().Font.Assign(&AFont);
  return scratch.Canvas().TextWidth(AText);
}
}  // namespace

TChoiceDialogForm::TChoiceDialogForm(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsDialog);
  // ZvChoiceDialog places the dialog itself.
  SetPosition(poDesigned);
  // Of the 133 pixels in height pnAllBottom takes 77, which leaves 56 for the options. Within the
  // 77, pnBottom takes 41 and pnInfo gets the remaining 36.
  SetClientSize(260, 133);
  pnAllBottom = ChoicePanel(this, this, u"pnAllBottom", alBottom, 77);
  pnBottom = ChoicePanel(this, pnAllBottom, u"pnBottom", alBottom, 41);
  pnButtons = ChoicePanel(this, pnBottom, u"pnButtons", alRight, 170);
  btnOK = ChoiceButton(this, pnButtons, u"btnOK", u"OK", 5);
  btnOK->SetDefault(true);
  // OK carries no modal result, so btnOKClick can refuse to close; Cancel closes through its own.
  btnOK->OnClick = [this](TObject* s) { btnOKClick(s); };
  btnCancel = ChoiceButton(this, pnButtons, u"btnCancel", u"Storno", 88);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
  pnHelp = ChoicePanel(this, pnBottom, u"pnHelp", alLeft, 90);
  btnHelp = ChoiceButton(this, pnHelp, u"btnHelp", u"Nápověda", 8);
  btnHelp->OnClick = [this](TObject* s) { btnHelpClick(s); };
  pnInfo = ChoicePanel(this, pnAllBottom, u"pnInfo", alClient, 0);
  lblInfo = new TZCLLabel(this);
  lblInfo->SetName(u"lblInfo");
  lblInfo->SetParent(pnInfo);
  lblInfo->SetAutoSize(false);
  lblInfo->SetWordWrap(true);
  lblInfo->SetCaption(u"");
  lblInfo->SetBounds(5, 2, pnInfo->ClientWidth() - 10, 32);
  pnClient = ChoicePanel(this, this, u"pnClient", alClient, 0);
  rgChoices = new TZvRadioGroup(this);
  rgChoices->SetName(u"rgChoices");
  rgChoices->SetParent(pnClient);
  rgChoices->SetAlign(alClient);
  rgChoices->OnClick = [this](TObject* s) { rgChoicesClick(s); };
  // The list is made last, so a click raised while the controls are being built finds none;
  // SetHintIndex allows for that.
  FormCreate(this);
}

TChoiceDialogForm::~TChoiceDialogForm() { FormDestroy(this); }

void TChoiceDialogForm::FormCreate(TObject*) { fHints = std::make_unique<TStringList>(); }
void TChoiceDialogForm::FormDestroy(TObject*) { fHints.reset(); }

void TChoiceDialogForm::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  CFxShowWindows::CreateModalFormParams(this, AParams);
}

void TChoiceDialogForm::btnOKClick(TObject*) {
  if (rgChoices->ItemIndex() >= 0) SetModalResult(mrOk);
}

void TChoiceDialogForm::btnHelpClick(TObject*) { Application()->HelpCommand(HELP_CONTEXT, fHelpContext); }

void TChoiceDialogForm::rgChoicesClick(TObject*) { SetHintIndex(rgChoices->ItemIndex()); }

void TChoiceDialogForm::SetHintIndex(int I) {
  if (!fHints || fHints->Count() == 0) return;
  // With lines A, B and C, index -1 gives A, 1 gives B and 7 gives C.
  const UnicodeString text = I < 0 ? fHints->Get(0) : I < fHints->Count() ? fHints->Get(I) : fHints->Get(fHints->Count() - 1);
  if (!text.empty()) lblInfo->SetCaption(text);
}

int ZvChoiceDialog(TCustomForm* AParentForm, const UnicodeString& ACaption, const std::vector<UnicodeString>& AItems,
                   int ADefault, int AHelpContext, const UnicodeString& AHints) {
  auto form = std::make_unique<TChoiceDialogForm>(nullptr);
  TChoiceDialogForm* f = form.get();
  // 1. Explanations, or no explanation area.
  if (!AHints.empty()) {
    f->Hints()->SetText(AHints);
  } else {
    // The height comes off the bottom panel and the form alike, so the options keep their space:
    // 77 - 36 leaves just the 41 of the button row.
    const int h = f->pnInfo->Height();
    f->pnInfo->SetVisible(false);
    f->pnAllBottom->SetHeight(f->pnAllBottom->Height() - h);
    f->SetHeight(f->Height() - h);
  }
  // 2. The caption, and the width it needs.
  f->SetCaption(ACaption);
  int needed = ChoiceTextWidth(f->Font(), ACaption) + 50;
  // 3. The options; the default follows the texts left out.
  std::vector<int> original;
  // For the texts "A", "" and "C" with ADefault 2, the empty one moves def to 1 and original
  // becomes {0, 2}. A default that is itself empty turns into -1 and later into the first option.
  int def = ADefault;
  TStringList options;
  for (size_t i = 0; i < AItems.size(); ++i) {
    const int index = static_cast<int>(i);
    if (AItems[i].empty()) {
      if (ADefault == index) def = -1;
      else if (ADefault > index && def >= 0) --def;
      continue;
    }
    options.Add(AItems[i]);
    original.push_back(index);
    needed = std::max(needed, TCustomRadioGroupHelper::TextWidth(f->rgChoices, AItems[i]));
  }
  // The buttons exist only once the items are set, so the double-click handlers are attached
  // afterwards.
  f->rgChoices->SetItems(options);
  for (int i = 0; i < f->rgChoices->ButtonCount(); ++i)
    f->rgChoices->Buttons(i)->OnDblClick = [f](TObject*) { f->btnOK->Click(); };
  // 4. The option selected at first.
  if (def < 0) def = 0;
  f->rgChoices->SetItemIndex(def);
  // Called directly, so the explanation is right whether or not selecting by code raises OnClick.
  f->SetHintIndex(def);
  // 5. Help.
  f->SetHelpContext(AHelpContext);
  if (AHelpContext < 1) {
    f->SetWidth(f->Width() - f->pnHelp->Width());
    f->pnHelp->SetVisible(false);
  }
  // 6. Width.
  needed += 60;
  // The group fills the form's width, so widening the form by the shortfall widens the group as
  // much: 260 with 300 needed adds 40.
  if (f->rgChoices->Width() < needed) f->SetWidth(f->Width() + needed - f->rgChoices->Width());
  // 7. Height: one line more per further option.
  const int count = static_cast<int>(original.size());
  // Rounded per line before multiplying: four options at a text height of 13 add 3 * 23 = 69.
  if (count > 1)
    f->SetHeight(f->Height() + (count - 1) * static_cast<int>(std::lround(
                                                1.8 * TCustomRadioGroupHelper::TextHeight(f->rgChoices, u"Wy"))));
  // 8. Placement in the work area of the parent's monitor.
  TCustomForm* anchor = AParentForm ? AParentForm : f;
  // With mdNull a point outside every monitor gives null, and the whole screen is used.
  TMonitor* monitor = Screen()->MonitorFromPoint(TPoint{anchor->Left(), anchor->Top()}, mdNull);
  const TRect area = monitor ? monitor->WorkareaRect : Rect(0, 0, Screen()->Width(), Screen()->Height());
  f->SetTop(area.Top + (area.Height() - f->Height()) / 2);
  f->SetLeft(area.Left + (area.Width() - f->Width()) / 2);
  // 9. The explanation area fits the longest explanation.
  if (f->Hints()->Count() > 0) {
    UnicodeString longest;
    for (int i = 0; i < f->Hints()->Count(); ++i)
      if (f->Hints()->Get(i).size() > longest.size()) longest = f->Hints()->Get(i);
    TZCLLabel* info = f->lblInfo;
    info->SetVisible(false);
    const UnicodeString kept = info->Caption();
    // The width is fixed before the longest text goes in, so that wrapping and autosizing yield
    // the height for that width.
    info->SetWidth(info->Parent()->ClientWidth() - 10);
    info->SetCaption(longest);
    info->SetAutoSize(true);
    const int height = info->Height() + 5;
    info->SetCaption(kept);
    info->SetAutoSize(false);
    // Autosizing may have changed the width, so it is set again.
    info->SetWidth(info->Parent()->ClientWidth() - 10);
    info->SetVisible(true);
    // pnInfo's height must be read before pnAllBottom changes it. If 45 is needed instead of 36,
    // the form grows by 9 and pnAllBottom becomes 45 + 41 = 86.
    f->SetHeight(f->Height() + height - f->pnInfo->Height());
    f->pnAllBottom->SetHeight(height + f->pnBottom->Height());
    info->SetHeight(height);
  }
  // 10. Never taller than the work area.
  if (area.Height() < f->Height()) {
    f->SetHeight(area.Height());
    f->SetTop(area.Top + (area.Height() - f->Height()) / 2);
  }
  // The keys start on the option selected: the arrows move through the
  // options and Enter takes the one they stand on. On the OK button, the
  // arrows walked the buttons instead, and Enter confirmed the first option
  // or cancelled while the user believed to have moved to another one.
  if (f->rgChoices->ItemIndex() >= 0) f->SetActiveControl(f->rgChoices->Buttons(f->rgChoices->ItemIndex()));
  // 11. Shown modally over the parent.
  const int result = ZvShowModal(f, dynamic_cast<TForm*>(AParentForm));
  const int chosen = f->rgChoices->ItemIndex();
  // Maps back past the texts left out: with original {0, 2}, button 1 returns 2.
  return result == mrOk && chosen >= 0 && chosen < count ? original[static_cast<size_t>(chosen)] : -1;
}

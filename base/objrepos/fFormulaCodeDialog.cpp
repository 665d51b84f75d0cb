/*
 * Lets the user compose a code formula from a prefix, a body and a suffix and returns it as one
 * string. The controls are a view onto a single TZvGenCodeManager: their handlers write into it,
 * and UpdatePreview reads it back for the sample code, the free length and the read-only state.
 * InitSelf has to run before the dialog is shown, because the handlers do nothing until it has
 * created the manager. The length handlers keep the three parts together within GetMaxLen and
 * correct an excessive value by setting the control, which re-enters the handler.
 */
#include "fFormulaCodeDialog.h"

#include <algorithm>
#include <cmath>

#include "iZRLGuids.h"
#include "iZelvo.h"
#include "uCtlFunc.h"
#include "uFunc.h"
#include "uZvCheckBox.h"
#include "uZvEdit.h"
#include "uZvGroupBox.h"
#include "uZvLabel.h"
#include "uZvNumEdit.h"
#include "uZvPanel.h"

namespace {

constexpr const char16_t* kFormulaTooLong = u"Délka předpisu přesáhla maximální počet znaků kódu.";
constexpr const char16_t* kFormulaBodyEmpty = u"Délka těla musí být větší než nula.";

// AOwner frees the control, so callers keep the raw pointer and do not delete it. AParent decides
// where the control appears and what its bounds are relative to.
template <class T>
T* PlaceFormulaControl(TComponent* AOwner, TWinControl* AParent, const UnicodeString& AName, int ALeft, int ATop, int AWidth,
         int AHeight) {
  auto* c = new T(AOwner);
  c->SetName(AName);
  c->SetParent(AParent);
  c->SetBounds(ALeft, ATop, AWidth, AHeight);
  return c;
}

TZvLabel* PlaceFormulaLabel(TComponent* AOwner, TWinControl* AParent, const UnicodeString& AName, const UnicodeString& ACaption,
                     int ALeft, int ATop) {
  auto* l = PlaceFormulaControl<TZvLabel>(AOwner, AParent, AName, ALeft, ATop, 80, 15);
  l->SetCaption(ACaption);
  return l;
}

// The limit of 99 bounds just the input. Whether a length fits the code field is decided in the
// change handlers, which compare the sum of all parts with GetMaxLen.
TZvNumEdit* PlaceFormulaLength(TComponent* AOwner, TWinControl* AParent, const UnicodeString& AName, int ALeft, int ATop) {
  auto* e = PlaceFormulaControl<TZvNumEdit>(AOwner, AParent, AName, ALeft, ATop, 50, 21);
  e->SetDecimalPlaces(0);
  e->SetMaxValue(99);
  e->SetThousandSepar(false);
  return e;
}

// "_" and "%" would match other series in the code mask, ";" would split
// the formula: a prefix or suffix holds none of them.
bool IsFormulaMaskChar(char16_t AChar) { return AChar == u'_' || AChar == u'%' || AChar == u';'; }

// A refused key is turned into 0 before the base class handles it, and IsValidChar gives the same
// answer to callers that ask about a character. Text that arrives as a whole is filtered in
// PartTextChange instead.
class TZvFormulaPartEdit : public TZvEdit {
 public:
  using TZvEdit::TZvEdit;
  bool IsValidChar(char16_t AKey) override { return !IsFormulaMaskChar(AKey) && TZvEdit::IsValidChar(AKey); }

 protected:
  void KeyPress(char16_t& Key) override {
    if (IsFormulaMaskChar(Key)) Key = 0;
    TZvEdit::KeyPress(Key);
  }
};

// Works on its own copy and keeps the order of the remaining characters: "A%B;C" becomes "ABC".
UnicodeString WithoutFormulaMaskChars(UnicodeString AText) {
  AText.erase(std::remove_if(AText.begin(), AText.end(), IsFormulaMaskChar), AText.end());
  return AText;
}

// Rounds to the nearest whole number instead of truncating, so a floating value of 2.9999 counts
// as 3 characters, not 2.
int RoundedLength(TZvNumEdit* AEdit) { return static_cast<int>(std::lround(AEdit->Value())); }

}  // namespace

// Builds the whole form in code. The handlers are bound last, after all the controls they reach
// exist, and fCreating stays true until the end, so the length handlers ignore whatever happens
// before that.
TZvFormulaCodeDialog::TZvFormulaCodeDialog(TComponent* AOwner) : TModalDialog(AOwner) {
  SetName(u"ZvFormulaCodeDialog");
  SetCaption(u"Předpis nového kódu");
  SetClientSize(550, 270);

  pnTop = PlaceFormulaControl<TZvPanel>(this, this, u"pnTop", 0, 0, 550, 38);
  pnTop->SetAlign(alTop);
  pnTop->SetCaption(u"");
  chkIsUsed = PlaceFormulaControl<TZvCheckBox>(this, pnTop, u"chkIsUsed", 12, 10, 300, 17);
  chkIsUsed->SetCaption(u"&Automaticky generovat kód");

  // The children have to fit these 199 pixels: the preview box ends at 128 + 64 = 192. Across, the
  // three upper boxes end at 184, 358 and 542, the last level with the preview's right edge.
  pnClient->SetHeight(199);
  GroupBox1 = PlaceFormulaControl<TZvGroupBox>(this, pnClient, u"GroupBox1", 8, 4, 176, 120);
  GroupBox1->SetCaption(u"Prefix");
  lblPrefixLen = PlaceFormulaLabel(this, GroupBox1, u"lblPrefixLen", u"Délka prefixu:", 8, 22);
  edPrefixLen = PlaceFormulaLength(this, GroupBox1, u"edPrefixLen", 96, 18);
  lblPrefix = PlaceFormulaLabel(this, GroupBox1, u"lblPrefix", u"Předpis", 8, 52);
  edPrefix = PlaceFormulaControl<TZvFormulaPartEdit>(this, GroupBox1, u"edPrefix", 96, 48, 72, 21);
  chkCanChangePrefix = PlaceFormulaControl<TZvCheckBox>(this, GroupBox1, u"chkCanChangePrefix", 8, 84, 160, 17);
  chkCanChangePrefix->SetCaption(u"Povolit změny");

  gbBodyLen = PlaceFormulaControl<TZvGroupBox>(this, pnClient, u"gbBodyLen", 190, 4, 168, 120);
  gbBodyLen->SetCaption(u"");
  lblBodyLen = PlaceFormulaLabel(this, gbBodyLen, u"lblBodyLen", u"Délka těla:", 8, 22);
  edBodyLen = PlaceFormulaLength(this, gbBodyLen, u"edBodyLen", 96, 18);
  // Set while no handler is bound, so nothing reacts to it. chkIsUsedClick relies on a body of at
  // least 1 when generation is switched on.
  edBodyLen->SetValue(1);

  GroupBox2 = PlaceFormulaControl<TZvGroupBox>(this, pnClient, u"GroupBox2", 364, 4, 178, 120);
  GroupBox2->SetCaption(u"Sufix");
  lblSuffixLen = PlaceFormulaLabel(this, GroupBox2, u"lblSuffixLen", u"Délka sufixu:", 8, 22);
  edSuffixLen = PlaceFormulaLength(this, GroupBox2, u"edSuffixLen", 96, 18);
  lblSuffix = PlaceFormulaLabel(this, GroupBox2, u"lblSuffix", u"Předpis:", 8, 52);
  edSuffix = PlaceFormulaControl<TZvFormulaPartEdit>(this, GroupBox2, u"edSuffix", 96, 48, 72, 21);
  chkCanChangeSuffix = PlaceFormulaControl<TZvCheckBox>(this, GroupBox2, u"chkCanChangeSuffix", 8, 78, 160, 17);
  chkCanChangeSuffix->SetCaption(u"Povolit změny");
  chkSuffixGenCode = PlaceFormulaControl<TZvCheckBox>(this, GroupBox2, u"chkSuffixGenCode", 8, 98, 165, 17);
  chkSuffixGenCode->SetCaption(u"Zohlednit při generování");

  gbPreview = PlaceFormulaControl<TZvGroupBox>(this, pnClient, u"gbPreview", 8, 128, 534, 64);
  gbPreview->SetCaption(u"Náhled");
  lblPreview = PlaceFormulaControl<TZvLabel>(this, gbPreview, u"lblPreview", 8, 18, 518, 18);
  lblPreview->SetAutoSize(false);
  lblPreview->SetAlignment(taCenter);
  lblPreview->Font().SetStyle(lblPreview->Font().Style() + TFontStyles{fsBold});
  lblPreview->SetCaption(u"Preview");
  lblRestChars = PlaceFormulaControl<TZvLabel>(this, gbPreview, u"lblRestChars", 8, 40, 518, 16);
  lblRestChars->SetAutoSize(false);
  lblRestChars->SetAlignment(taCenter);
  lblRestChars->SetCaption(u"");

  chkIsUsed->OnClick = TZvNotifyEvent::Bind<TZvFormulaCodeDialog, &TZvFormulaCodeDialog::chkIsUsedClick>(this);
  edPrefixLen->OnChange = TZvNotifyEvent::Bind<TZvFormulaCodeDialog, &TZvFormulaCodeDialog::edPrefixLenChange>(this);
  edPrefix->OnChange = TZvNotifyEvent::Bind<TZvFormulaCodeDialog, &TZvFormulaCodeDialog::edPrefixChange>(this);
  chkCanChangePrefix->OnClick =
      TZvNotifyEvent::Bind<TZvFormulaCodeDialog, &TZvFormulaCodeDialog::chkCanChangePrefixClick>(this);
  edBodyLen->OnChange = TZvNotifyEvent::Bind<TZvFormulaCodeDialog, &TZvFormulaCodeDialog::edBodyLenChange>(this);
  edSuffixLen->OnChange = TZvNotifyEvent::Bind<TZvFormulaCodeDialog, &TZvFormulaCodeDialog::edSuffixLenChange>(this);
  edSuffix->OnChange = TZvNotifyEvent::Bind<TZvFormulaCodeDialog, &TZvFormulaCodeDialog::edSuffixChange>(this);
  chkCanChangeSuffix->OnClick =
      TZvNotifyEvent::Bind<TZvFormulaCodeDialog, &TZvFormulaCodeDialog::chkCanChangeSuffixClick>(this);
  chkSuffixGenCode->OnClick =
      TZvNotifyEvent::Bind<TZvFormulaCodeDialog, &TZvFormulaCodeDialog::chkSuffixGenCodeClick>(this);
  fCreating = false;
}

TZvFormulaCodeDialog::~TZvFormulaCodeDialog() = default;

// Creates the manager on first use, so fCOMCLSID and fObjectSpace must be set before the first
// call. The new manager is moved into the field after Initialize succeeds; if that throws, the
// field stays empty and a later call starts again. The handlers test the field directly and so
// never trigger the creation.
TZvGenCodeManager* TZvFormulaCodeDialog::GenCodeManager() {
  if (!fGenCodeManager) {
    if (ZRLGuid::IsNull(fCOMCLSID)) throw Exception(u"errNotDefinedCOMCLSIDForGenCodeManager");
    auto gen = std::make_unique<TZvGenCodeManager>();
    gen->Initialize(fCOMCLSID, fObjectSpace, nullptr);
    fGenCodeManager = std::move(gen);
  }
  return fGenCodeManager.get();
}

void TZvFormulaCodeDialog::InitSelf(const UnicodeString& AFormulaCode, const TGUID& ACOMCLSID,
                                    const IRef<IZvObjectSpace>& AObjectSpace) {
  fFormulaCode = AFormulaCode;
  fCOMCLSID = ACOMCLSID;
  fObjectSpace = AObjectSpace;
  TZvGenCodeManager* gen = GenCodeManager();
  gen->SetFormula(AFormulaCode);
  // Each value set runs its control's handler, as typing it would.
  const int prefixLen = gen->PrefixLen(), bodyLen = gen->BodyCodeLen(), suffixLen = gen->SuffixLen();
  // Everything is read before a control is touched: a handler started by one of the setters below
  // writes into this same manager and could change a value that is still to be read.
  const bool canPrefix = gen->CanChangePrefix(), canSuffix = gen->CanChangeSuffix(), suffixGen = gen->SuffixGenCode();
  const UnicodeString prefix = gen->GetPrefixStr(), suffix = gen->GetSuffixStr();
  // A hidden top panel means the user has no way to switch generation on, so it is forced on. The
  // panel must therefore be hidden before this method runs.
  chkIsUsed->SetChecked(pnTop->Visible() ? gen->IsUsed() : true);
  gen->SetIsUsed(chkIsUsed->Checked());
  // The length handlers started below add the manager's body length to their sum. With generation
  // off the body has to count as 0 there, matching the 0 put into edBodyLen.
  if (!chkIsUsed->Checked()) gen->SetBodyCodeLen(0);
  edPrefixLen->SetValue(prefixLen);
  edPrefix->SetText(prefix);
  // Repeats what the length handler does, for the case where the length equals the value already
  // shown and no change is raised.
  edPrefix->SetMaxLength(prefixLen);
  chkCanChangePrefix->SetChecked(canPrefix);
  edBodyLen->SetValue(chkIsUsed->Checked() ? bodyLen : 0);
  edSuffixLen->SetValue(suffixLen);
  edSuffix->SetText(suffix);
  edSuffix->SetMaxLength(suffixLen);
  chkCanChangeSuffix->SetChecked(canSuffix);
  chkSuffixGenCode->SetChecked(suffixGen);
  UpdatePreview();
}

// Filters and stores the text of either part. With a maximum of 3, a pasted "A%B;CD" is first
// cleaned to "ABCD" and then cut to "ABC". The second pass finds nothing left to change, which
// ends the recursion.
void TZvFormulaCodeDialog::PartTextChange(TZvEdit* AText, bool APrefix) {
  if (!fGenCodeManager) return;
  UnicodeString text = WithoutFormulaMaskChars(AText->Text());
  // Cleaning comes before cutting, so refused characters do not use up the permitted length. A
  // maximum of 0 cuts nothing here; for a part of length 0 UpdatePreview makes the edit read-only
  // instead.
  if (AText->MaxLength() > 0 && text.size() > static_cast<size_t>(AText->MaxLength()))
    text.resize(static_cast<size_t>(AText->MaxLength()));
  // A pasted text is cleaned as typed characters are refused; the cleaned
  // text runs this handler again and is stored there.
  if (text != AText->Text()) {
    AText->SetText(text);
    // Replacing the text would lose the typing position, so the caret goes to the end.
    AText->SetSelStart(static_cast<int>(text.size()));
    return;
  }
  if (APrefix) fGenCodeManager->SetPrefixStr(text);
  else fGenCodeManager->SetSuffixStr(text);
  UpdatePreview();
}

void TZvFormulaCodeDialog::edPrefixChange(TObject*) { PartTextChange(edPrefix, true); }
void TZvFormulaCodeDialog::edSuffixChange(TObject*) { PartTextChange(edSuffix, false); }

void TZvFormulaCodeDialog::chkCanChangePrefixClick(TObject*) {
  if (fGenCodeManager) fGenCodeManager->SetCanChangePrefix(chkCanChangePrefix->Checked());
}

void TZvFormulaCodeDialog::chkCanChangeSuffixClick(TObject*) {
  if (fGenCodeManager) fGenCodeManager->SetCanChangeSuffix(chkCanChangeSuffix->Checked());
}

void TZvFormulaCodeDialog::chkSuffixGenCodeClick(TObject*) {
  if (fGenCodeManager) fGenCodeManager->SetSuffixGenCode(chkSuffixGenCode->Checked());
}

void TZvFormulaCodeDialog::chkIsUsedClick(TObject*) {
  if (!fGenCodeManager) return;
  fGenCodeManager->SetIsUsed(chkIsUsed->Checked());
  // This runs edBodyLenChange, which may refuse the 1. With a maximum of 10, a prefix of 6 and a
  // suffix of 4, the sum is 11, so the message appears and the body falls back to 0; Validate then
  // blocks OK until room is made.
  if (chkIsUsed->Checked() && edBodyLen->Value() < 1) edBodyLen->SetValue(1);
  UpdatePreview();
}

void TZvFormulaCodeDialog::LengthTooLong() { ZvMessageBox(Caption(), kFormulaTooLong, mdError, mdbOk, 0, 0, this); }

// Shared by prefix and suffix; APrefix selects which part is stored and which one counts as the
// other. With a maximum of 10, a body of 5 and a suffix of 3, a wanted prefix of 4 gives 12, so
// the user is told and the prefix becomes 10 - 5 - 3 = 2. A text "ABCD" is then cut to "AB".
void TZvFormulaCodeDialog::PartLenChange(TZvNumEdit* AEdit, TZvEdit* AText, bool APrefix) {
  if (fCreating || !fGenCodeManager) return;
  TZvGenCodeManager* gen = fGenCodeManager.get();
  const int max = gen->GetMaxLen();
  const int other = APrefix ? gen->SuffixLen() : gen->PrefixLen();
  const int wanted = RoundedLength(AEdit);
  if (max < wanted + gen->BodyCodeLen() + other) {
    LengthTooLong();
    // Body and other part may already fill the field, so the remainder is held at 0 or above.
    const int fit = std::max(0, max - gen->BodyCodeLen() - other);
    // The corrected value runs this handler again, nested, and is stored there.
    AEdit->SetValue(fit);
    UnicodeString text = AText->Text();
    if (text.size() > static_cast<size_t>(fit)) AText->SetText(text.substr(0, static_cast<size_t>(fit)));
  }
  // Read again, because after a correction the wanted value is out of date.
  const int len = RoundedLength(AEdit);
  if (APrefix) gen->SetPrefixLen(len);
  else gen->SetSuffixLen(len);
  AText->SetMaxLength(len);
  UpdatePreview();
}

void TZvFormulaCodeDialog::edPrefixLenChange(TObject*) { PartLenChange(edPrefixLen, edPrefix, true); }
void TZvFormulaCodeDialog::edSuffixLenChange(TObject*) { PartLenChange(edSuffixLen, edSuffix, false); }

// The body yields to the other two parts: with a maximum of 10, a prefix of 2 and a suffix of 3,
// an entered 7 becomes 5. There is no text to cut, so the nested call does all the storing.
void TZvFormulaCodeDialog::edBodyLenChange(TObject*) {
  if (fCreating || !fGenCodeManager) return;
  TZvGenCodeManager* gen = fGenCodeManager.get();
  const int max = gen->GetMaxLen();
  if (max < RoundedLength(edBodyLen) + gen->SuffixLen() + gen->PrefixLen()) {
    LengthTooLong();
    // Setting the value raises this handler again with the corrected value,
    // which stores it.
    edBodyLen->SetValue(std::max(0, max - gen->PrefixLen() - gen->SuffixLen()));
    return;
  }
  gen->SetBodyCodeLen(RoundedLength(edBodyLen));
  UpdatePreview();
}

// Brings the labels and locks in line with the manager. Handlers must store their value first,
// otherwise the preview shows the former state.
void TZvFormulaCodeDialog::UpdatePreview() {
  if (!fGenCodeManager) return;
  TZvGenCodeManager* gen = fGenCodeManager.get();
  lblPreview->SetCaption(gen->GetVirtualCode(u"1"));
  const int rest = gen->GetMaxLen() - gen->BodyCodeLen() - gen->SuffixLen() - gen->PrefixLen();
  lblRestChars->SetCaption(Format(u"Zbývá %d znaků.", {rest}));
  // The locks change only when their state does: setting them again resets
  // the caret of the edit being typed in.
  const int locks = !chkIsUsed->Checked() ? 0 : 1 | (gen->PrefixLen() == 0 ? 2 : 0) | (gen->SuffixLen() == 0 ? 4 : 0);
  // The state is 0 with generation off, otherwise 1 plus 2 for an empty prefix and 4 for an empty
  // suffix; an empty prefix with a suffix of 2 gives 3. The initial -1 matches no state, so the
  // first call sets the locks.
  if (locks == fLocks) return;
  fLocks = locks;
  if (!chkIsUsed->Checked()) {
    ZvSetReadOnlyRecursive(pnClient, true);
    return;
  }
  // The whole panel is released first and the empty parts are locked afterwards; in the other
  // order the recursive call would undo their locks.
  ZvSetReadOnlyRecursive(pnClient, false);
  ZvSetReadOnly({edPrefix, chkCanChangePrefix}, gen->PrefixLen() == 0);
  ZvSetReadOnly({edSuffix, chkCanChangeSuffix, chkSuffixGenCode}, gen->SuffixLen() == 0);
}

// A body length of 0 is accepted while generation is off, which is the value InitSelf shows in
// that case.
bool TZvFormulaCodeDialog::Validate() {
  if (!TModalDialog::Validate()) return false;
  if (chkIsUsed->Checked() && !(edBodyLen->Value() > 0)) {
    ZvMessageBox(Caption(), kFormulaBodyEmpty, mdError, mdbOk, 0, 0, this);
    return false;
  }
  return true;
}

// AFormula is changed only when the dialog ends with mrOk. The dialog has no owner, so the
// unique_ptr frees it.
bool ZvFormulaCodeDialog(UnicodeString& AFormula, const TGUID& ACOMCLSID, const IRef<IZvObjectSpace>& AObjectSpace,
                         TComponent* AParentForm, bool AAlwaysEnabled) {
  std::unique_ptr<TZvFormulaCodeDialog> dlg(new TZvFormulaCodeDialog(nullptr));
  if (AAlwaysEnabled) {
    // The form shrinks by the panel's height, from 270 to 232 with the sizes set in the
    // constructor. Hiding has to precede InitSelf, which reads the panel's visibility.
    dlg->SetClientSize(dlg->ClientWidth(), dlg->ClientHeight() - dlg->pnTop->Height());
    dlg->pnTop->SetVisible(false);
  }
  if (AObjectSpace) dlg->InitContext(ZvGetContext(IRef<IInterface>(AObjectSpace)));
  dlg->InitSelf(AFormula, ACOMCLSID, AObjectSpace);
  if (ZvShowModal(dlg.get(), dynamic_cast<TForm*>(AParentForm)) != mrOk) return false;
  // Taken from the manager, not from the controls, since the handlers have kept it up to date.
  AFormula = dlg->GenCodeManager()->GetFormula();
  return true;
}

void fFormulaCodeDialogInitialization() {
  // The lambda adapts the argument order: the manager passes the parent form first, while
  // ZvFormulaCodeDialog expects it fourth.
  TZvGenCodeManager::SetFormulaDialog([](TComponent* AParentForm, UnicodeString& AFormula, const TGUID& ACOMCLSID,
                                         const IRef<IZvObjectSpace>& AObjectSpace, bool AAlwaysEnabled) {
    return ZvFormulaCodeDialog(AFormula, ACOMCLSID, AObjectSpace, AParentForm, AAlwaysEnabled);
  });
}

void fFormulaCodeDialogFinalization() { TZvGenCodeManager::SetFormulaDialog(nullptr); }

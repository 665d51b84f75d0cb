/*
 * Lays out the edits of a code from the lengths held by a generator object and carries text
 * between the two. RebuildEdits is the centre: the setters for formula, manager, mode and lengths
 * change state and then call it, and it creates, sizes or frees edits to match. An edit pointer
 * may therefore be null at any time, and the other methods test it before use. Typing in the
 * prefix or suffix goes to the generator, whose new code is decoded back into the other parts.
 * BeginUpdate and EndUpdate hold rebuilding back while several settings change.
 */
#include "uZvCodeEdit.h"

#include <algorithm>

#include "iDatasetDataProtection.h"
#include "uCoreFunc.h"
#include "uCtlFunc.h"
#include "uCustomObjectDataSet.h"
#include "uFunc.h"
#include "uVisualEffects.h"

namespace {

constexpr int kCodePartGap = 3;
constexpr int kCodeEditMaxWidth = 200;
constexpr const char16_t* kCodeEditInfoCaption = u"Informační sdělení";
constexpr const char16_t* kCodeEditProtectedText = u"*****";

}  // namespace

// The control is its own edit parent until SetParentPanel names another, so fParentPanel is set
// before the first edit is made.
TZvCustCodeEdit::TZvCustCodeEdit(TComponent* AOwner) : TZvPanel(AOwner), fParentPanel(this) {
  // The panel only frames the part edits: it never shows a caption.
  SetShowCaption(false);
}

TZvCustCodeEdit::~TZvCustCodeEdit() = default;

// Created on first use. Go through this method rather than the field, which stays null until then.
TZvGenCodeManager* TZvCustCodeEdit::GenCodeManager() {
  if (!fGenCodeManager) fGenCodeManager = std::make_unique<TZvGenCodeManager>();
  return fGenCodeManager.get();
}

UnicodeString TZvCustCodeEdit::Formula() { return GenCodeManager()->GetFormula(); }

void TZvCustCodeEdit::SetFormula(const UnicodeString& AValue) {
  GenCodeManager()->SetFormula(AValue);
  RebuildEdits();
}

// The control keeps its own manager and passes AValue to its Assign; the pointer itself is not
// stored here.
void TZvCustCodeEdit::SetGenCodeManager(const TZvGenCodeManager* AValue) {
  GenCodeManager()->Assign(AValue);
  RebuildEdits();
}

void TZvCustCodeEdit::SetIsNewCode(bool AValue) {
  fIsNewCode = AValue;
  RebuildEdits();
}

// Rebuilds once, when the outermost pair closes: after two BeginUpdate calls the first EndUpdate
// leaves 1 and does nothing, the second reaches 0 and rebuilds. A surplus call would give -1; the
// count is put back to 0 so that the next BeginUpdate still blocks rebuilding.
void TZvCustCodeEdit::EndUpdate() {
  --fNumUpdate;
  if (fNumUpdate <= 0) {
    fNumUpdate = 0;
    RebuildEdits();
  }
}

void TZvCustCodeEdit::SetDataSource(TDataSource* AValue) {
  if (fDataSource) fDataSource->RemoveFreeNotification(this);
  fDataSource = AValue;
  if (fDataSource) {
    // Asks to be told when the source is destroyed, so that Notification can clear the pointer.
    fDataSource->FreeNotification(this);
    // A bound control shows the stored code: the next rebuild leaves the
    // new-code mode.
    fIsNewCode = false;
  }
  // Only edits that exist now are rebound here; later ones take the source in NewPartEdit.
  for (TZvEdit* e : {fPrefixEdit, fBodyEdit, fSuffixEdit, fCodeEdit})
    if (e) e->SetDataSource(fDataSource);
}

void TZvCustCodeEdit::SetDataFieldPrefix(const UnicodeString& AValue) {
  fDataFieldPrefix = AValue;
  if (fPrefixEdit) fPrefixEdit->SetDataField(AValue);
}

void TZvCustCodeEdit::SetDataFieldBody(const UnicodeString& AValue) {
  fDataFieldBody = AValue;
  if (fBodyEdit) fBodyEdit->SetDataField(AValue);
}

void TZvCustCodeEdit::SetDataFieldSuffix(const UnicodeString& AValue) {
  fDataFieldSuffix = AValue;
  if (fSuffixEdit) fSuffixEdit->SetDataField(AValue);
}

void TZvCustCodeEdit::SetDataFieldCode(const UnicodeString& AValue) {
  fDataFieldCode = AValue;
  if (fCodeEdit) fCodeEdit->SetDataField(AValue);
}

// Drops each pointer to a component being removed, so that no later rebuild or text access reaches
// a destroyed object. A lost parent panel is replaced by the control itself, never by null.
void TZvCustCodeEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TZvPanel::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fDataSource) fDataSource = nullptr;
  if (AComponent == fPrefixEdit) fPrefixEdit = nullptr;
  if (AComponent == fBodyEdit) fBodyEdit = nullptr;
  if (AComponent == fSuffixEdit) fSuffixEdit = nullptr;
  if (AComponent == fCodeEdit) fCodeEdit = nullptr;
  if (AComponent == fParentPanel) fParentPanel = this;
}

// Makes an edit owned by this control and placed in the current parent panel; a panel set later
// applies only to edits made after it. Width, left position and length limit are left to
// RebuildEdits.
TZvEdit* TZvCustCodeEdit::NewPartEdit(const UnicodeString& AField) {
  auto* e = new TZvEdit(this);
  e->FreeNotification(this);
  e->SetParent(fParentPanel);
  e->SetDataField(AField);
  e->SetDataSource(fDataSource);
  e->SetTop(0);
  e->OnChange = TZvNotifyEvent::Bind<TZvCustCodeEdit, &TZvCustCodeEdit::OnChangeEdit>(this);
  e->OnClick = TZvNotifyEvent::Bind<TZvCustCodeEdit, &TZvCustCodeEdit::OnClickEdit>(this);
  e->OnKeyDown = [this](TObject* ASender, uint16_t& AKey, TShiftState AShift) { OnKeyDownEdit(ASender, AKey, AShift); };
  e->OnEnter = TZvNotifyEvent::Bind<TZvCustCodeEdit, &TZvCustCodeEdit::OnEnterEdit>(this);
  e->OnExit = TZvNotifyEvent::Bind<TZvCustCodeEdit, &TZvCustCodeEdit::OnExitEdit>(this);
  return e;
}

void TZvCustCodeEdit::FreeEdit(TZvEdit*& AEdit) {
  if (!AEdit) return;
  TZvEdit* e = AEdit;
  // AEdit refers to the member itself. It is cleared before the control goes, so that an event
  // raised meanwhile finds no edit instead of a dying one.
  AEdit = nullptr;
  CFxVisualEffects::SafeFreeControl(e);
}

int TZvCustCodeEdit::CharsWidth(TZvEdit* AEdit, int ACount) { return ZvCharsToPixels(AEdit, ACount, dtMax) + 4; }

// Brings the edits in line with the mode and the generator's lengths. Edits that still fit are
// kept and only resized, so their text and focus need not be rebuilt.
void TZvCustCodeEdit::RebuildEdits() {
  if (fNumUpdate > 0) return;
  TZvGenCodeManager* gen = GenCodeManager();
  SetHeight(0);
  SetEnabled(false);
  // Its destructor runs on every way out, an exception included, so the control cannot stay at
  // height 0 and disabled. The height follows the whole-code edit or else the body: an edit 21
  // high gives 23, and no edit gives 2.
  struct TRestore {
    TZvCustCodeEdit* self;
    ~TRestore() {
      TZvEdit* shown = self->fCodeEdit ? self->fCodeEdit : self->fBodyEdit;
      self->SetHeight((shown ? shown->Height() : 0) + 2);
      self->SetEnabled(true);
    }
  } restore{this};

  if (fIsNewCode && gen->IsUsed()) {
    FreeEdit(fCodeEdit);
    const int p = gen->PrefixLen(), b = gen->BodyCodeLen(), s = gen->SuffixLen();
    if (!fBodyEdit) {
      fBodyEdit = NewPartEdit(fDataFieldBody);
      fBodyEdit->SetLeft(fLeftOffset);
    }
    // The cap limits the width only: a body measured at 230 pixels is drawn 200 wide but still
    // takes b characters.
    fBodyEdit->SetWidth(std::min(kCodeEditMaxWidth, CharsWidth(fBodyEdit, b)));
    fBodyEdit->SetMaxLength(b);
    // In the VCL a MaxLength of 0 means no limit, so a body of length 0 is closed to typing by
    // being read-only.
    fBodyEdit->SetReadOnly(b == 0);
    int width = fBodyEdit->Width();

    if (p <= 0) {
      FreeEdit(fPrefixEdit);
    } else {
      if (!fPrefixEdit) {
        fPrefixEdit = NewPartEdit(fDataFieldPrefix);
        // The prefix is made after the body but stands before it, so the tab order has to be set
        // by hand. The suffix is made last and needs no such step.
        fPrefixEdit->SetTabOrder(0);
        fBodyEdit->SetTabOrder(1);
      }
      fPrefixEdit->SetLeft(fLeftOffset);
      fPrefixEdit->SetWidth(CharsWidth(fPrefixEdit, p));
      fPrefixEdit->SetMaxLength(p);
      fPrefixEdit->SetEnabled(gen->CanChangePrefix());
      width += fPrefixEdit->Width() + kCodePartGap;
    }
    if (s <= 0) {
      FreeEdit(fSuffixEdit);
    } else {
      if (!fSuffixEdit) fSuffixEdit = NewPartEdit(fDataFieldSuffix);
      fSuffixEdit->SetWidth(CharsWidth(fSuffixEdit, s));
      fSuffixEdit->SetMaxLength(s);
      fSuffixEdit->SetEnabled(gen->CanChangeSuffix());
      width += fSuffixEdit->Width() + kCodePartGap;
    }
    // Positions come last because they depend on which parts exist and how wide they are. With no
    // left offset, a prefix of 30, a body of 80 and a suffix of 24, the body starts at 33, the
    // suffix at 116, and the panel is 140 wide.
    fBodyEdit->SetLeft(fPrefixEdit ? fLeftOffset + fPrefixEdit->Width() + kCodePartGap : fLeftOffset);
    if (fSuffixEdit) fSuffixEdit->SetLeft(fBodyEdit->Left() + fBodyEdit->Width() + kCodePartGap);
    SetWidth(width);
  } else {
    FreeEdit(fBodyEdit);
    FreeEdit(fPrefixEdit);
    FreeEdit(fSuffixEdit);
    if (!fCodeEdit) fCodeEdit = NewPartEdit(fDataFieldCode);
    fCodeEdit->SetLeft(fLeftOffset);
    fCodeEdit->SetTop(0);
    if (gen->IsUsed()) {
      // The single edit has room for all three parts: lengths 2, 5 and 3 allow 10 characters.
      const int all = gen->PrefixLen() + gen->BodyCodeLen() + gen->SuffixLen();
      fCodeEdit->SetWidth(std::min(kCodeEditMaxWidth, CharsWidth(fCodeEdit, all)));
      fCodeEdit->SetMaxLength(all);
      SetWidth(fCodeEdit->Width());
    } else {
      // With no generator in use there is no length to measure, so the edit fills the panel's
      // present width.
      fCodeEdit->SetWidth(Width());
    }
  }
}

UnicodeString TZvCustCodeEdit::Code() {
  TZvGenCodeManager* gen = GenCodeManager();
  UnicodeString code;
  if (fPrefixEdit) {
    // A short prefix is padded with spaces so that the body starts at its fixed place: with length
    // 3, \"A\" becomes \"A\" and two spaces. The max keeps a negative length from turning into a
    // huge unsigned one.
    code = fPrefixEdit->Text();
    if (code.size() < static_cast<size_t>(std::max(gen->PrefixLen(), 0)))
      code += UnicodeString(static_cast<size_t>(gen->PrefixLen()) - code.size(), u' ');
  }
  if (fBodyEdit) code += gen->ReconstructBody(fBodyEdit->Text());
  if (fSuffixEdit) code += fSuffixEdit->Text();
  return code;
}

// Splits one full code over the edits that exist. With the flag false only the body is replaced
// and the other two parts keep their text.
void TZvCustCodeEdit::ShowCodeInEdits(const UnicodeString& ACode, bool AWithPrefixAndSuffix) {
  TZvGenCodeManager* gen = GenCodeManager();
  if (AWithPrefixAndSuffix && fPrefixEdit) fPrefixEdit->SetText(gen->DecodePrefix(ACode));
  if (AWithPrefixAndSuffix && fSuffixEdit) fSuffixEdit->SetText(gen->DecodeSuffix(ACode));
  if (fBodyEdit) fBodyEdit->SetText(gen->DecodeBody(ACode));
}

void TZvCustCodeEdit::GenerateCode() { ShowCodeInEdits(GenCodeManager()->GetCode(true, false), true); }

void TZvCustCodeEdit::GenerateVirtualCode(const UnicodeString& ALastBody) {
  ShowCodeInEdits(GenCodeManager()->GetVirtualCode(ALastBody), true);
}

void TZvCustCodeEdit::GenerateVirtualCode() { GenerateVirtualCode(u"1"); }

// Unlike GenerateCode, which fills the part edits, this writes the code into the data set's field,
// which in the VCL must be open for editing. Without a source, a field name or a data set it does
// nothing.
void TZvCustCodeEdit::GenerateNewCode() {
  if (!fDataSource || fDataFieldCode.empty() || !fDataSource->DataSet()) return;
  fDataSource->DataSet()->FieldByName(fDataFieldCode)->SetAsString(GenCodeManager()->GetCode(true, true));
  RebuildEdits();
}

void TZvCustCodeEdit::OnChangeEdit(TObject* Sender) {
  TZvGenCodeManager* gen = GenCodeManager();
  // The test for a null Sender matters: it would equal an fPrefixEdit that is itself null, and the
  // branch would then read through it.
  if (Sender && Sender == fPrefixEdit) {
    gen->SetPrefixStr(fPrefixEdit->Text());
    // The typed prefix stays as typed; only the body and suffix follow.
    const UnicodeString code = gen->GetCode(true, false);
    if (fBodyEdit) fBodyEdit->SetText(gen->DecodeBody(code));
    if (fSuffixEdit) fSuffixEdit->SetText(gen->DecodeSuffix(code));
  } else if (Sender && Sender == fSuffixEdit) {
    gen->SetSuffixStr(fSuffixEdit->Text());
    // A suffix change makes a new code only if the generator says the suffix takes part in it;
    // otherwise the other parts stay.
    if (gen->SuffixGenCode()) {
      const UnicodeString code = gen->GetCode(true, false);
      if (fPrefixEdit) fPrefixEdit->SetText(gen->DecodePrefix(code));
      if (fBodyEdit) fBodyEdit->SetText(gen->DecodeBody(code));
    }
  }
  // Raised after the other parts have been refreshed, so a handler that calls Code sees the
  // finished result. A body edit comes straight here.
  if (OnChangeAnyEdit) OnChangeAnyEdit(Sender);
}

// Entering an edit arms the flag, the first click selects the whole text, and the flag then drops,
// so a second click can place the caret.
void TZvCustCodeEdit::OnClickEdit(TObject* Sender) {
  if (fSelectByClick && Sender && (Sender == fPrefixEdit || Sender == fSuffixEdit || Sender == fBodyEdit))
    static_cast<TZvEdit*>(Sender)->SelectAll();
  fSelectByClick = false;
}

void TZvCustCodeEdit::OnEnterEdit(TObject*) { fSelectByClick = true; }

void TZvCustCodeEdit::OnExitEdit(TObject* ASender) {
  if (OnExitAnyEdit) OnExitAnyEdit(ASender);
}

void TZvCustCodeEdit::OnKeyDownEdit(TObject*, uint16_t& Key, TShiftState Shift) {
  if (!fDataSource) {
    fSelectByClick = false;
    return;
  }
  // Shift is a bit set, so further modifiers do not prevent the shortcut.
  if ((Key != u'P' && Key != u'p') || !(Shift & ssCtrl) || !(Shift & ssShift)) return;
  ZvMessageBox(kCodeEditInfoCaption, LastRecordText(), mdInformation, mdbOk, 0, 0, dynamic_cast<TForm*>(GetParentForm(this)));
}

// Builds the text of the information box, or a plain sentence when generation is off or no last
// record is found. The record's class chooses the wording, and the remarks on hidden or
// predecessor records follow the main lines.
UnicodeString TZvCustCodeEdit::LastRecordText() {
  TZvGenCodeManager* gen = GenCodeManager();
  if (!gen->IsUsed()) return u"Automatické generování kódu zde není zapnuto.";
  UnicodeString code, name, successor;
  bool hidden = false, ancestor = false;
  const UnicodeString id = gen->GetLastByCodeFormula(code, name, successor, hidden, ancestor);
  if (ZvIsEmptyOID(id)) return u"Záznam s posledním kódem v řadě nelze nalézt.";

  TDataSet* ds = fDataSource ? fDataSource->DataSet() : nullptr;
  TGUID cls{};
  if (auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(ds)) cls = objects->GetBusinessObjectCLSID();
  const bool person = cls == ZvCodeEditPersonClass;
  // The box names the record without asking for it through the business
  // object, so the data set's data protection decides whether its name may
  // be shown.
  if (auto* protection = dynamic_cast<IZvDatasetDataProtection*>(ds))
    if (!protection->Accessible(person ? u"Surname" : u"Name", u"")) name = kCodeEditProtectedText;

  std::vector<UnicodeString> lines;
  if (person) {
    lines = {u"Záznam s posledním osobním číslem v řadě:", u"Osobní číslo: " + code, u"Příjmení: " + name};
  } else if (cls == ZvCodeEditNamedClass) {
    lines = {u"Záznam s posledním názvem v řadě:", u"Název: " + name};
  } else if (std::find(std::begin(ZvCodeEditInventoryClasses), std::end(ZvCodeEditInventoryClasses), cls) !=
             std::end(ZvCodeEditInventoryClasses)) {
    lines = {u"Záznam s posledním inventárním číslem v řadě:", u"Inventární číslo: " + code, u"Název: " + name};
  } else {
    lines = {u"Záznam s posledním kódem v řadě:", u"Kód: " + code, u"Název: " + name};
  }
  if (hidden) lines.push_back(u"Záznam je skrytý.");
  if (ancestor) lines.push_back(u"Záznam je předchůdcem firmy \"" + successor + u"\".");
  UnicodeString text;
  // The line break goes before every line but the first, so the text has none at its end.
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? u"\r\n" : u"") + lines[i];
  return text;
}

// Uses the same condition as RebuildEdits to find the edits on show. A disabled prefix cannot take
// the focus, so the body gets it instead.
void TZvCustCodeEdit::SetFocus() {
  if (fIsNewCode && GenCodeManager()->IsUsed()) {
    if (fPrefixEdit && fPrefixEdit->Enabled()) fPrefixEdit->SetFocus();
    else if (fBodyEdit) fBodyEdit->SetFocus();
  } else if (fCodeEdit) {
    fCodeEdit->SetFocus();
  }
}

// This and the two setters below each rebuild at once. Put BeginUpdate and EndUpdate around them
// when changing all three lengths, for one layout instead of three.
void TZvCodeEdit::SetPrefixLen(int AValue) {
  GenCodeManager()->SetPrefixLen(AValue);
  RebuildEdits();
}

void TZvCodeEdit::SetSuffixLen(int AValue) {
  GenCodeManager()->SetSuffixLen(AValue);
  RebuildEdits();
}

void TZvCodeEdit::SetBodyLen(int AValue) {
  GenCodeManager()->SetBodyCodeLen(AValue);
  RebuildEdits();
}

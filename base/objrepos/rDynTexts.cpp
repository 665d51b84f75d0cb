/*
 * Edits a text range in two edits, loaded from and saved to the link's low and high values. The
 * order is kept by the exit handlers: the edit just left wins and its text overwrites the other
 * end. Saving writes both edits as they stand.
 */
#include "rDynTexts.h"

#include "TypInfo.h"
#include "rDynNumbers.h"
#include "rDynText.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

namespace {
TZvEdit* MakeEdit(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, int ALeft) {
  auto* e = new TZvEdit(AOwner);
  e->SetName(AName);
  e->SetParent(AParent);
  e->SetBounds(ALeft, 0, 158, 21);
  return e;
}
}  // namespace

TZvDynTextsFrame::TZvDynTextsFrame(TComponent* AOwner) : TZvBaseDynFrame(AOwner) {
  SetBounds(0, 0, 382, Height());
  lblFrom = ZvMakeDynLabel(this, pnAll, u"lblFrom", u"od", 5);
  edFrom = MakeEdit(this, pnAll, u"edFrom", 24);
  edFrom->OnExit = TZvNotifyEvent::Bind<TZvDynTextsFrame, &TZvDynTextsFrame::edFromExit>(this);
  lblTo = ZvMakeDynLabel(this, pnAll, u"lblTo", u"do", 188);
  edTo = MakeEdit(this, pnAll, u"edTo", 207);
  edTo->OnExit = TZvNotifyEvent::Bind<TZvDynTextsFrame, &TZvDynTextsFrame::edToExit>(this);
}

void TZvDynTextsFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::LoadDataFromLink(ALink);
  // An unused link clears both edits, so nothing of the condition shown before remains.
  const bool used = ALink->GetUsedKind() != ckUnknown;
  edFrom->SetText(used ? ZvDynLiteralText(ALink->GetValue()) : UnicodeString());
  edTo->SetText(used ? ZvDynLiteralText(ALink->GetValueHigh()) : UnicodeString());
}

void TZvDynTextsFrame::SaveDataToLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::SaveDataToLink(ALink);
  ALink->SetUsedKind(ckRange);
  ALink->SetValue(ZvDynTextLiteral(edFrom->Text()));
  ALink->SetValueHigh(ZvDynTextLiteral(edTo->Text()));
}

void TZvDynTextsFrame::SetFirstFocus() {
  if (edFrom->CanFocus()) edFrom->SetFocus();
}

void TZvDynTextsFrame::GetNegationPosition(int& ALeft, int& ATop) {
  ALeft = ZvDynDesignPlace(this, lblFrom).X;
  ATop = ZvDynDesignPlace(this, edFrom).Y + edFrom->Height() + 5;
}

// Ordinal order, as the database compares binary texts.
void TZvDynTextsFrame::edFromExit(TObject*) {
  // Leaving "od" with b while "do" has a sets "do" to b. Z and a stay, since Z comes before a in
  // ordinal order. An empty "do" sorts before any text, so it is filled too.
  if (CompareStr(edFrom->Text(), edTo->Text()) > 0) edTo->SetText(edFrom->Text());
}

void TZvDynTextsFrame::edToExit(TObject*) {
  // The mirror case: entering c in "do" under an "od" of m makes both c.
  if (CompareStr(edFrom->Text(), edTo->Text()) > 0) edFrom->SetText(edTo->Text());
}

void rDynTextsInitialization() {
  TZvClassBuilder<TZvDynTextsFrame>(u"TZvDynTextsFrame", ZvClassInfo<TZvBaseDynFrame>()).Owned();
}

void rDynTextsFinalization() {}

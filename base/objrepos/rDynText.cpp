/*
 * Edits one text value: loading turns the link's SQL literal into plain text, and saving writes it
 * back as a literal and notifies the link last. The full-text box is made at the first load of a
 * link that supports it, so code using chkFulltext allows for null. A descendant's extra bag
 * entries go in just before the notification.
 */
#include "rDynText.h"

#include "TypInfo.h"
#include "uParams.h"
#include "uZvCheckBox.h"
#include "uZvEdit.h"
#include "uZvPanel.h"

TZvDynTextFrame::TZvDynTextFrame(TComponent* AOwner) : TZvBaseDynFrame(AOwner) {
  SetBounds(0, 0, 200, 22);
  edText = new TZvEdit(this);
  edText->SetName(u"edText");
  edText->SetParent(pnAll);
  edText->SetBounds(5, 0, 190, 21);
}

void TZvDynTextFrame::CreateFulltextBox() {
  ZRL_ASSERT(fLink);
  chkFulltext = new TZvCheckBox(this);
  chkFulltext->SetName(u"chkFulltext");
  chkFulltext->SetParent(pnAll);
  chkFulltext->SetParentColor(false);
  chkFulltext->SetParentFont(false);
  chkFulltext->Font().SetColor(clCaptionText);
  chkFulltext->SetCaption(u"Rozšířená syntaxe");
  chkFulltext->SetReadOnly(ReadOnly());
  chkFulltext->SetBounds(ZvDynDesignPlace(this, edText).X, fLastTop, 150, 20);
  // Moves the next free top below the box: 20 high plus 5 makes 25 pixels.
  fLastTop += chkFulltext->Height() + 5;
  RecordCoordinates(chkFulltext);
}

void TZvDynTextFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::LoadDataFromLink(ALink);
  if (!chkFulltext && ALink->SupportFulltext()) CreateFulltextBox();
  const bool used = ALink->GetUsedKind() != ckUnknown;
  edText->SetText(used ? ZvDynLiteralText(ALink->GetValue()) : UnicodeString());
  // The bag's entry wins and the link's own setting is the default. An unused link leaves the
  // check as it was.
  if (chkFulltext && used)
    chkFulltext->SetChecked(ALink->GetValueBag()->ParamAsBoolean(ZvBagFulltextOn, ALink->GetFulltextOn()));
}

void TZvDynTextFrame::SaveDataToLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::SaveDataToLink(ALink);
  ALink->SetUsedKind(ckSingle);
  ALink->SetValue(ZvDynTextLiteral(edText->Text()));
  // Written also without the box, then as false.
  ALink->GetValueBag()
      ->GetOrCreateParam(dtBoolean, ZvBagFulltextOn)
      ->SetAsBoolean(chkFulltext && chkFulltext->Checked());
  SaveExtraToLink(ALink);
  ALink->DoOnDataChanged();
}

void TZvDynTextFrame::SetFirstFocus() {
  if (edText->CanFocus()) edText->SetFocus();
}

void TZvDynTextFrame::GetNegationPosition(int& ALeft, int& ATop) {
  const TPoint place = ZvDynDesignPlace(this, edText);
  ALeft = place.X;
  ATop = place.Y + edText->Height() + 5;
}

void TZvDynTextFrame::CalcFrameHeight(int& AHeight) {
  TZvBaseDynFrame::CalcFrameHeight(AHeight);
  // Asks the link and not the box, so the row is counted even before the box is made.
  if (fLink && fLink->SupportFulltext()) AHeight += 20;
}

void rDynTextInitialization() {
  TZvClassBuilder<TZvDynTextFrame>(u"TZvDynTextFrame", ZvClassInfo<TZvBaseDynFrame>()).Owned();
}

void rDynTextFinalization() {}

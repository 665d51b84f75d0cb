/*
 * Adds a case-sensitivity box to the single text frame and offers its making, loading and saving
 * as free functions, which the text range frame uses too. The box shows the opposite of what the
 * bag stores: checked means that case is not ignored.
 */
#include "rDynICText.h"

#include "TypInfo.h"
#include "uParams.h"
#include "uZvCheckBox.h"
#include "uZvPanel.h"

namespace {
constexpr const char16_t* kCaseCaption = u"Rozlišovat velikost písmen";
}

TZvCheckBox* ZvMakeDynCaseBox(TComponent* AOwner, TWinControl* AParent, int ATop) {
  auto* box = new TZvCheckBox(AOwner);
  box->SetName(u"chkCaseSensitive");
  box->SetParent(AParent);
  box->SetCaption(kCaseCaption);
  box->SetBounds(5, ATop, CndListCaptionWidth(kCaseCaption) + 25, 17);
  return box;
}

void ZvLoadDynCaseBox(TZvCheckBox* ABox, const IRef<IZvConditionLink>& ALink) {
  const bool used = ALink->GetUsedKind() != ckUnknown;
  // A used link without the parameter counts as ignoring case, so its box is unchecked, as it is
  // for an unused link.
  ABox->SetChecked(used && !ALink->GetValueBag()->ParamAsBoolean(ZvBagIgnoreCase, true));
}

void ZvSaveDynCaseBox(TZvCheckBox* ABox, const IRef<IZvConditionLink>& ALink) {
  // An unused link gets no parameter, so the used kind must be set before this is called.
  if (ALink->GetUsedKind() == ckUnknown) return;
  ALink->GetValueBag()->GetOrCreateParam(dtBoolean, ZvBagIgnoreCase)->SetAsBoolean(!ABox->Checked());
}

TZvDynICTextFrame::TZvDynICTextFrame(TComponent* AOwner) : TZvDynTextFrame(AOwner) {
  chkCaseSensitive = ZvMakeDynCaseBox(this, pnAll, 28);
}

void TZvDynICTextFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvDynTextFrame::LoadDataFromLink(ALink);
  ZvLoadDynCaseBox(chkCaseSensitive, ALink);
}

void TZvDynICTextFrame::SaveExtraToLink(const IRef<IZvConditionLink>& ALink) {
  ZvSaveDynCaseBox(chkCaseSensitive, ALink);
}

void TZvDynICTextFrame::GetNegationPosition(int& ALeft, int& ATop) {
  const TPoint place = ZvDynDesignPlace(this, chkCaseSensitive);
  // The negation control goes to the right of the case box on the same row, 30 past its end, and
  // so needs no row of its own.
  ALeft = place.X + chkCaseSensitive->Width() + 30;
  ATop = place.Y;
}

void TZvDynICTextFrame::CalcFrameHeight(int& AHeight) {
  TZvDynTextFrame::CalcFrameHeight(AHeight);
  // Room for the row of the case box, which is 17 high.
  AHeight += 20;
}

void rDynICTextInitialization() {
  TZvClassBuilder<TZvDynICTextFrame>(u"TZvDynICTextFrame", ZvClassInfo<TZvDynTextFrame>()).Owned();
}

void rDynICTextFinalization() {}

/*
 * Puts the shared case box below the text range and carries its state to and from the link around
 * the base frame's own loading and saving.
 */
#include "rDynICTexts.h"

#include "TypInfo.h"
#include "rDynICText.h"
#include "uZvCheckBox.h"
#include "uZvPanel.h"

TZvDynICTextsFrame::TZvDynICTextsFrame(TComponent* AOwner) : TZvDynTextsFrame(AOwner) {
  chkCaseSensitive = ZvMakeDynCaseBox(this, pnAll, 33);
}

void TZvDynICTextsFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvDynTextsFrame::LoadDataFromLink(ALink);
  ZvLoadDynCaseBox(chkCaseSensitive, ALink);
}

void TZvDynICTextsFrame::SaveDataToLink(const IRef<IZvConditionLink>& ALink) {
  // The base saves first because ZvSaveDynCaseBox checks the link's used kind and writes nothing
  // while it is unknown.
  TZvDynTextsFrame::SaveDataToLink(ALink);
  ZvSaveDynCaseBox(chkCaseSensitive, ALink);
  // Comes last, so that whoever is notified finds both the range and the case flag already
  // written.
  ALink->DoOnDataChanged();
}

void TZvDynICTextsFrame::GetNegationPosition(int& ALeft, int& ATop) {
  const TPoint place = ZvDynDesignPlace(this, chkCaseSensitive);
  ALeft = place.X;
  // Unlike in the single text frame, the negation control goes under the box, 5 below it.
  ATop = place.Y + chkCaseSensitive->Height() + 5;
}

void TZvDynICTextsFrame::CalcFrameHeight(int& AHeight) {
  TZvDynTextsFrame::CalcFrameHeight(AHeight);
  AHeight += 20;
}

void rDynICTextsInitialization() {
  TZvClassBuilder<TZvDynICTextsFrame>(u"TZvDynICTextsFrame", ZvClassInfo<TZvDynTextsFrame>()).Owned();
}

void rDynICTextsFinalization() {}

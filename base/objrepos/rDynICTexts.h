// The text range condition of a link that may compare without regard to
// case: the range frame with the case box below it; it notifies the link.
#pragma once

#include "rDynTexts.h"

class TZvDynICTextsFrame : public TZvDynTextsFrame {
 public:
  explicit TZvDynICTextsFrame(TComponent* AOwner);

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void SaveDataToLink(const IRef<IZvConditionLink>& ALink) override;
  void GetNegationPosition(int& ALeft, int& ATop) override;
  void CalcFrameHeight(int& AHeight) override;

  TZvCheckBox* chkCaseSensitive = nullptr;
};

void rDynICTextsInitialization();
void rDynICTextsFinalization();

// The single text condition of a link that may compare without regard to
// case: the text frame with the box "Rozlišovat velikost písmen".
#pragma once

#include "rDynText.h"

// A case box of the text frames at (5, ATop), as wide as its caption + 25.
TZvCheckBox* ZvMakeDynCaseBox(TComponent* AOwner, TWinControl* AParent, int ATop);
// The box is checked for a used link whose bag does not ask to ignore case.
void ZvLoadDynCaseBox(TZvCheckBox* ABox, const IRef<IZvConditionLink>& ALink);
void ZvSaveDynCaseBox(TZvCheckBox* ABox, const IRef<IZvConditionLink>& ALink);

class TZvDynICTextFrame : public TZvDynTextFrame {
 public:
  explicit TZvDynICTextFrame(TComponent* AOwner);

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void GetNegationPosition(int& ALeft, int& ATop) override;
  void CalcFrameHeight(int& AHeight) override;

  TZvCheckBox* chkCaseSensitive = nullptr;

 protected:
  void SaveExtraToLink(const IRef<IZvConditionLink>& ALink) override;
};

void rDynICTextInitialization();
void rDynICTextFinalization();

// The order-by row: the statement's ordering as text beside the "..."
// button that opens the order-by dialog.
#pragma once

#include "rDynButton.h"

class TZvLabel;

class TZvDynOrderByFrame : public TZvDynButtonFrame {
 public:
  explicit TZvDynOrderByFrame(TComponent* AOwner);

  void SetDynamicSql(const IRef<IZvDynamicSQL>& AValue) override;
  void DoButtonClick() override;
  // Shows the statement's order-by text.
  void CorrectInfoText();

  TZvLabel* lblInfo = nullptr;
};

void rDynOrderByInitialization();
void rDynOrderByFinalization();

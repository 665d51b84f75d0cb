// The decimal range condition: "od" and "do" edits kept in numeric order
// when left, with the link's decimal places.
#pragma once

#include "rDynNumbers.h"

class TZvDynFloatsFrame : public TZvDynNumbersFrame {
 public:
  explicit TZvDynFloatsFrame(TComponent* AOwner) : TZvDynNumbersFrame(AOwner, true) {}

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
};

void rDynFloatsInitialization();
void rDynFloatsFinalization();

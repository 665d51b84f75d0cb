// The single integer condition; on a link set up for ranges the number is
// written as the range n to n.
#pragma once

#include "rDynBase.h"

class TZvNumEdit;

class TZvDynNumberFrame : public TZvBaseDynFrame {
 public:
  explicit TZvDynNumberFrame(TComponent* AOwner);

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void SaveDataToLink(const IRef<IZvConditionLink>& ALink) override;
  void SetFirstFocus() override;
  void GetNegationPosition(int& ALeft, int& ATop) override;
  bool SupportsQuerying() override { return true; }

  TZvNumEdit* edNumber = nullptr;
};

void rDynNumberInitialization();
void rDynNumberFinalization();

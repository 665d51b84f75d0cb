// The one-record condition: a code-list combo edit over the link's class;
// the chosen record's identifier is written as a string literal and the
// edit's validations go to the dynamic SQL's controller.
#pragma once

#include "rDynBase.h"

class TZvRollComboEdit;

class TZvDynRollIDFrame : public TZvBaseDynFrame {
 public:
  explicit TZvDynRollIDFrame(TComponent* AOwner);

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void SaveDataToLink(const IRef<IZvConditionLink>& ALink) override;
  void SetFirstFocus() override;
  void GetNegationPosition(int& ALeft, int& ATop) override;
  bool SupportsQuerying() override { return false; }

  TZvRollComboEdit* cedID = nullptr;

 protected:
  IRef<IZvDynamicSQLController> Controller();
};

void rDynRollIDInitialization();
void rDynRollIDFinalization();

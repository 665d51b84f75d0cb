// The text range condition: "od" and "do" edits kept in ordinal order when
// left; both ends are written as SQL string literals.
#pragma once

#include "rDynBase.h"

class TZvEdit;
class TZvLabel;

class TZvDynTextsFrame : public TZvBaseDynFrame {
 public:
  explicit TZvDynTextsFrame(TComponent* AOwner);

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void SaveDataToLink(const IRef<IZvConditionLink>& ALink) override;
  void SetFirstFocus() override;
  void GetNegationPosition(int& ALeft, int& ATop) override;
  bool SupportsQuerying() override { return false; }

  TZvLabel* lblFrom = nullptr;
  TZvEdit* edFrom = nullptr;
  TZvLabel* lblTo = nullptr;
  TZvEdit* edTo = nullptr;

 protected:
  void edFromExit(TObject* Sender);
  void edToExit(TObject* Sender);
};

void rDynTextsInitialization();
void rDynTextsFinalization();

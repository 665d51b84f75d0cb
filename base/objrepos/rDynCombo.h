// The choice condition: a drop-down list whose rows and stored values the
// dynamic SQL's controller fills; the chosen row's value is written as the
// single value, no row leaves the link unused.
#pragma once

#include <memory>

#include "rDynBase.h"

class TStringList;
class TZvComboBox;

class TZvDynComboFrame : public TZvBaseDynFrame {
 public:
  explicit TZvDynComboFrame(TComponent* AOwner);
  ~TZvDynComboFrame() override;

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void SaveDataToLink(const IRef<IZvConditionLink>& ALink) override;
  void SetFirstFocus() override;
  void GetNegationPosition(int& ALeft, int& ATop) override;
  bool SupportsQuerying() override { return false; }
  // The stored value of every row, made on first use.
  TStringList* Values();

  TZvComboBox* cbCombo = nullptr;

 private:
  std::unique_ptr<TStringList> fValues;
};

void rDynComboInitialization();
void rDynComboFinalization();

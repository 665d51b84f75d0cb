// The single text condition: one edit whose text is written as an SQL
// string literal, with the extended-syntax box for links that search full
// text. The single text frames notify the link once per save.
#pragma once

#include "iDynamicSQL.h"
#include "rDynBase.h"

class TZvEdit;

inline constexpr const char16_t* ZvBagFulltextOn = u"{FULLTEXTON}";
inline constexpr const char16_t* ZvBagIgnoreCase = u"{IGNORECASE}";

class TZvDynTextFrame : public TZvBaseDynFrame {
 public:
  explicit TZvDynTextFrame(TComponent* AOwner);

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void SaveDataToLink(const IRef<IZvConditionLink>& ALink) override;
  void SetFirstFocus() override;
  void GetNegationPosition(int& ALeft, int& ATop) override;
  bool SupportsQuerying() override { return true; }
  void CalcFrameHeight(int& AHeight) override;

  TZvEdit* edText = nullptr;
  TZvCheckBox* chkFulltext = nullptr;

 protected:
  // What a descendant adds to the bag before the single notification.
  virtual void SaveExtraToLink(const IRef<IZvConditionLink>&) {}
  void CreateFulltextBox();
};

void rDynTextInitialization();
void rDynTextFinalization();

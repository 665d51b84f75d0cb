// The integer range condition: "od" and "do" edits whose leaving keeps from
// not above to; the pair is written as a range of point-decimal texts.
#pragma once

#include "rDynBase.h"

class TZvLabel;
class TZvNumEdit;

// Makes an integer edit of the condition frames: no decimals, formatted
// while typed, no thousands separators, within ±999999999.
TZvNumEdit* ZvMakeDynIntegerEdit(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, int ALeft,
                                 int AWidth);
// A label of the range frames at (ALeft, 4).
TZvLabel* ZvMakeDynLabel(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption,
                         int ALeft, int ATop = 4);
// Thousands separators are shown for user-defined-field conditions only.
bool ZvDynLinkShowsSeparators(const IRef<IZvConditionLink>& ALink);
// The stored integer of a non-blank text; a text that is no decimal
// integer is refused with the link's name.
int32_t ZvDynStoredInteger(const IRef<IZvConditionLink>& ALink, const UnicodeString& AText);

class TZvDynNumbersFrame : public TZvBaseDynFrame {
 public:
  explicit TZvDynNumbersFrame(TComponent* AOwner);

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void SaveDataToLink(const IRef<IZvConditionLink>& ALink) override;
  void SetFirstFocus() override;
  void GetNegationPosition(int& ALeft, int& ATop) override;
  bool SupportsQuerying() override { return true; }

  TZvLabel* lblFrom = nullptr;
  TZvNumEdit* edFrom = nullptr;
  TZvLabel* lblTo = nullptr;
  TZvNumEdit* edTo = nullptr;

 protected:
  // The decimal range's layout: wider edits with thousands separators.
  TZvDynNumbersFrame(TComponent* AOwner, bool ADecimal);
  void edFromExit(TObject* Sender);
  void edToExit(TObject* Sender);
};

void rDynNumbersInitialization();
void rDynNumbersFinalization();

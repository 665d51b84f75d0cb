// The base of every frame that edits a condition link: it keeps the link
// and the dynamic SQL, creates the option check boxes the link supports
// (negation, with empty values, ask for the value, do not use when empty)
// on the first load that allows them, keeps their flags in the link's value
// bag and lays them out in one row below the value controls.
#pragma once

#include "rCndListFrame.h"

class TZvCheckBox;

inline constexpr const char16_t* SZvDynFrameNegation = u"Inverze výběru";
inline constexpr const char16_t* SZvDynFrameWithNull = u"Rozšířit o nevyplněné";
inline constexpr const char16_t* SZvDynFrameQuerry = u"Dotázat se na hodnotu";
inline constexpr const char16_t* SZvDynFrameExcludeIfEmpty = u"Nepoužít nevyplněné";
inline constexpr const char16_t* SZvDynFrameExcludeIfEmptyHint =
    u"Nevyplněné podmínky vstupují do omezení jako prázdná hodnota. Pokud chcete, aby nebyly součástí "
    u"omezení, nastavte příznak \"Nepoužít nevyplněné\".";
// The value-bag entries of the options.
inline constexpr const char16_t* ZvBagIsNegation = u"{ISNEGATION}";
inline constexpr const char16_t* ZvBagWithNull = u"{WITHNULL}";
inline constexpr const char16_t* ZvBagQuerryValues = u"{QUERRYVALUES}";
inline constexpr const char16_t* ZvBagExcludeIfEmpty = u"{EXCLUDEIFEMPTY}";

class TZvBaseDynFrame : public TZvConditionListFrame {
 public:
  explicit TZvBaseDynFrame(TComponent* AOwner);

  // --- virtual slots
  // Where the option row starts; (20, 5) here.
  virtual void GetNegationPosition(int& ALeft, int& ATop);
  virtual void LayoutControls();
  virtual bool SupportsQuerying() { return true; }
  virtual void SetDynamicSql(const IRef<IZvDynamicSQL>& AValue) { fDynSql = AValue; }
  // The options' flags into the bag; absent boxes leave their entries.
  virtual void SaveDataToLink(const IRef<IZvConditionLink>& ALink);
  virtual void LoadDataFromLink(const IRef<IZvConditionLink>& ALink);

  void CalcFrameHeight(int& AHeight) override;

  const IRef<IZvConditionLink>& Link() const { return fLink; }
  const IRef<IZvDynamicSQL>& DynamicSql() const { return fDynSql; }
  int LastTop() const { return fLastTop; }
  int LastLeft() const { return fLastLeft; }
  bool OwnerSupportsQuerrying() const { return fOwnerSupportsQuerrying; }

  TZvCheckBox* chkNegation = nullptr;
  TZvCheckBox* chkWithNull = nullptr;
  TZvCheckBox* chkQuerry = nullptr;
  TZvCheckBox* chkExcludeIfEmpty = nullptr;

 protected:
  TZvCheckBox* CreateOptionBox(const char16_t* AName, const char16_t* ACaption);
  bool AllowsNegation();
  bool AllowsWithNull();
  bool AllowsQuerry();
  bool AllowsExcludeIfEmpty();

  IRef<IZvConditionLink> fLink;
  IRef<IZvDynamicSQL> fDynSql;
  bool fOwnerSupportsQuerrying = false;
  int fLastTop = 0;
  int fLastLeft = 0;
};

// The control's design place as the frame recorded it (the control itself
// may stand on the list by now); its present place when none is recorded.
TPoint ZvDynDesignPlace(TZvConditionListFrame* AFrame, TControl* AControl);

void rDynBaseInitialization();
void rDynBaseFinalization();

// The single-date condition: a date edit for a typed-in date, or, for a
// definition (today, yesterday, an own setting), its display text; the
// "..." button opens the definition form. A cancelled form leaves the
// condition's value bag exactly as it was.
#pragma once

#include <memory>

#include "rDynButton.h"

class TZCLCustDateTimeEdit;
class TZvDateEdit;
class TZvLabel;

inline constexpr const char16_t* ZvBagSingleDateFilterType = u"SINGLEDATEFILTERTYPE";
// Told when a typed time names no time of day.
inline constexpr const char16_t* ZvBadTimeOfDay = u"Chybně zadaný čas.";

// The value bag copied aside; Restore puts it back exactly.
class TZvValueBagCopy {
 public:
  explicit TZvValueBagCopy(TZvParameter* ABag);
  ~TZvValueBagCopy();
  void Restore();

 private:
  TZvParameter* fBag;
  std::unique_ptr<TZvParameter> fCopy;
};

class TZvDynDateFrame : public TZvDynButtonFrame {
 public:
  explicit TZvDynDateFrame(TComponent* AOwner);

  // --- virtual slots
  virtual void SaveValueToLink();
  virtual void LoadValueFromLink();
  virtual bool ExecuteFilterDialog();
  virtual void UpdateValueControls();
  virtual TDateTime GetValue();
  virtual void SetValue(TDateTime AValue);

  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override;
  void SaveDataToLink(const IRef<IZvConditionLink>& ALink) override;
  void DoButtonClick() override;
  bool SupportsQuerying() override { return true; }

  TZvNotifyEvent OnChange;
  // The filter kind of the bag (0 when absent).
  int32_t FilterKind();

  TZvDateEdit* edDate = nullptr;
  TZvLabel* lblInfo = nullptr;

 protected:
  TZvDynDateFrame(TComponent* AOwner, bool ARange);
  virtual void CheckDateOrder() {}
  virtual const char16_t* KindEntry() const { return ZvBagSingleDateFilterType; }
  // What a descendant adds to the bag before the link is told of the save.
  virtual void SaveExtraToLink(const IRef<IZvConditionLink>&) {}
  void HookDateEdit(TZvDateEdit* AEdit);
  void edDateChange(TObject* Sender);
  void edDateEnter(TObject* Sender);
  void edDateExit(TObject* Sender);
  void edDateKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void edDateInvalid(TObject* Sender);
  // The date edit whose typed text names no day (31 February), or the time
  // edit whose text names no time of day (12:61); an empty edit is not one:
  // it is saved as the empty date, as it always was.
  virtual TZCLCustDateTimeEdit* InvalidDateEdit();
  static bool NamesNoDate(TZCLCustDateTimeEdit* AEdit);
  // Whether a typed date names no day: then the user is told, unless its
  // edit has just refused that very text on leaving.
  bool RefuseInvalidDate();
  void ShowBadDate(TZCLCustDateTimeEdit* AEdit);
  void DoChange();
  TRect ButtonScreenRect();
  TZvDateEdit* MakeDateEdit(const char16_t* AName, int ALeft);

  bool fInEditDateChange = false;
  // The edit whose leaving refused its text, until it is entered or changed.
  TZCLCustDateTimeEdit* fRefusedAtExit = nullptr;
};

void rDynDateInitialization();
void rDynDateFinalization();

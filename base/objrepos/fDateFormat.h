// The definition forms of date conditions: a list of the offered kinds and,
// for the own setting, a page where each part of a date (and of a time) is
// either fixed ("Konkrétní") or relative to today ("Aktuální +"), with the
// weekdays and holidays a relative day skips. A form lives for one Popup:
// it reads the condition's value bag (creating what is missing), and only
// OK writes it back.
#pragma once

#include <functional>
#include <vector>

#include "Forms.h"
#include "iDynamicSQL.h"

class TZvButton;
class TZvCheckBox;
class TZvGroupBox;
class TZvListBox;
class TZvNumEdit;
class TZvPageControl;
class TZvPanel;
class TZvParameter;
class TZvRadioGroup;
class TZvTabSheet;

// One part of a date or time: the radio group choosing fixed or relative,
// the fixed value's edit and the increment's edit.
struct TZvDateFilterPart {
  TZvRadioGroup* rgPart = nullptr;
  TZvNumEdit* nedValue = nullptr;
  TZvNumEdit* nedInc = nullptr;
  UnicodeString Entry;  // "DAY", "HOUR", ...

  bool Depend() const;
  void SetDepend(bool AValue);
  // The increment when relative, else the fixed value.
  int Value() const;
  void SetValue(int AValue);
  // Read-only edits by the radio group's choice.
  void ApplyRadio();
};

// The parts of one date (day, month, year) with its skip panel, or of one
// time (hour, minute, second) without one, under an entry prefix ("DATE",
// "DATEFROM", "TIMETO", ...).
struct TZvDateFilterSet {
  UnicodeString Prefix;
  TZvDateFilterPart Parts[3];
  TZvPanel* pnSkipPanel = nullptr;  // nil for times
  TWinControl* SkipHost = nullptr;  // where the shown skip panel stands
  TZvCheckBox* chkSkip[8] = {};     // Monday ... Sunday, holidays

  bool Skip(int ADay) const;
  void SetSkip(int ADay, bool AValue);
  // Shown only when day, month and year are relative and the day moves.
  bool SkipPanelWanted() const;
  void ApplySkipPanel();
  void ReadDepends(TZvParameter* ABag);
  void ReadValues(TZvParameter* ABag);
  void ReadSkips(TZvParameter* ABag);
  void WriteTo(TZvParameter* ABag) const;
};

// The skip days' entry endings and captions, Monday first, holidays last.
extern const char16_t* const ZvDateSkipEntries[8];

// The named properties of a form's date or time: for each part its depend
// flag ("DateFromDayDepend") and its value ("DateFromDay", the increment
// when relative, else the fixed value), for a date also the skip days
// ("DateFromSkipMonday" ... "DateFromSkipHolidays"); all reach the set.
#define ZV_DATE_FILTER_PART(NAME, SET, INDEX)                                 \
  bool NAME##Depend() const { return SET.Parts[INDEX].Depend(); }             \
  void Set##NAME##Depend(bool AValue) { SET.Parts[INDEX].SetDepend(AValue); } \
  int NAME() const { return SET.Parts[INDEX].Value(); }                       \
  void Set##NAME(int AValue) { SET.Parts[INDEX].SetValue(AValue); }
#define ZV_DATE_FILTER_SKIP(NAME, SET, DAY)     \
  bool NAME() const { return SET.Skip(DAY); } \
  void Set##NAME(bool AValue) { SET.SetSkip(DAY, AValue); }
#define ZV_DATE_FILTER_DATE(PREFIX, SET)                \
  ZV_DATE_FILTER_PART(PREFIX##Day, SET, 0)              \
  ZV_DATE_FILTER_PART(PREFIX##Month, SET, 1)            \
  ZV_DATE_FILTER_PART(PREFIX##Year, SET, 2)             \
  ZV_DATE_FILTER_SKIP(PREFIX##SkipMonday, SET, 0)       \
  ZV_DATE_FILTER_SKIP(PREFIX##SkipTuesday, SET, 1)      \
  ZV_DATE_FILTER_SKIP(PREFIX##SkipWednesday, SET, 2)    \
  ZV_DATE_FILTER_SKIP(PREFIX##SkipThursday, SET, 3)     \
  ZV_DATE_FILTER_SKIP(PREFIX##SkipFriday, SET, 4)       \
  ZV_DATE_FILTER_SKIP(PREFIX##SkipSaturday, SET, 5)     \
  ZV_DATE_FILTER_SKIP(PREFIX##SkipSunday, SET, 6)       \
  ZV_DATE_FILTER_SKIP(PREFIX##SkipHolidays, SET, 7)
#define ZV_DATE_FILTER_TIME(PREFIX, SET)      \
  ZV_DATE_FILTER_PART(PREFIX##Hour, SET, 0)   \
  ZV_DATE_FILTER_PART(PREFIX##Minute, SET, 1) \
  ZV_DATE_FILTER_PART(PREFIX##Second, SET, 2)

class TZvClassInfo;
// Publishes the same names in the form class's information, so a script
// or a stored form reaches them by name; ATime: a time's three parts.
void ZvPublishDateFilterSet(TZvClassInfo& AClass, const UnicodeString& APrefix,
                            TZvDateFilterSet& (*ASet)(TObject* AForm), bool ATime);

class TZvCustomDateFiltersForm : public TForm {
 public:
  struct TKindRow {
    const char16_t* Caption;
    int32_t Kind;
  };
  TZvCustomDateFiltersForm(TComponent* AOwner, const char16_t* AName, const char* AUnit, const char16_t* AKindEntry,
                           std::vector<TKindRow> AKinds, int AClientWidth, int AClientHeight);

  int32_t FilterType() const;
  void SetFilterType(int32_t AValue);
  // Places the form beside the screen rectangle; nothing for a null one.
  void ControlRect(const TRect& ARect);
  // Every entry read is created when missing, with 0 or false.
  virtual void ReadFrom(TZvParameter* ABag);
  virtual void WriteTo(TZvParameter* ABag);

  TZvPanel* pnBottom = nullptr;
  TZvButton* btnOk = nullptr;
  TZvButton* btnCancel = nullptr;
  TZvPageControl* pgcDateFilters = nullptr;
  TZvTabSheet* tabFilters = nullptr;
  TZvTabSheet* tabCustom = nullptr;
  TZvListBox* lbFilters = nullptr;

  // The date and time sets, in reading order.
  std::vector<TZvDateFilterSet*> Sets() { return fSets; }

 protected:
  using TFormMaker = std::function<TZvCustomDateFiltersForm*()>;
  // Shows a fresh form of a class over the control's form; true on OK.
  static bool PopupForm(const TFormMaker& AMake, TControl* AControl, TZvParameter* ABag, const TRect& ARect);
  static TZvParameter* LinkBag(const IRef<IZvConditionLink>& ALink);

  // Builds the radio groups and edits of a set at ALeft/ATop on AParent.
  // Each part takes APartHeight; the skip panel has ASkipColumns.
  void BuildSet(TZvDateFilterSet& ASet, TWinControl* AParent, const UnicodeString& ANameInfix, bool ATime, int ALeft,
                int ATop, int AWidth, int ASkipColumns, int APartHeight);
  void ApplySkipPanels();
  void lbFiltersClick(TObject* Sender);
  void lbFiltersDblClick(TObject* Sender);
  void FormShow(TObject* Sender);
  void PartChanged(TObject* Sender);

  std::vector<TZvDateFilterSet*> fSets;
  const char* fUnit;
  UnicodeString fKindEntry;
  std::vector<TKindRow> fKinds;
};

class TZvDateFiltersForm : public TZvCustomDateFiltersForm {
 public:
  explicit TZvDateFiltersForm(TComponent* AOwner);

  static bool Popup(TControl* AControl, const IRef<IZvConditionLink>& ALink, const TRect& ARect);
  static bool Popup(TControl* AControl, TZvParameter* ABag, const TRect& ARect);

  TZvDateFilterSet& Date() { return fDate; }
  ZV_DATE_FILTER_DATE(Date, fDate)

 private:
  TZvDateFilterSet fDate;
};

void fDateFormatInitialization();
void fDateFormatFinalization();

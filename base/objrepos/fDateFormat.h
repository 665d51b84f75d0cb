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
  bool DateDayDepend() const { return fDate.Parts[0].Depend(); }
  bool DateMonthDepend() const { return fDate.Parts[1].Depend(); }
  bool DateYearDepend() const { return fDate.Parts[2].Depend(); }
  int DateDay() const { return fDate.Parts[0].Value(); }
  int DateMonth() const { return fDate.Parts[1].Value(); }
  int DateYear() const { return fDate.Parts[2].Value(); }
  bool DateSkipHolidays() const { return fDate.Skip(7); }

 private:
  TZvDateFilterSet fDate;
};

void fDateFormatInitialization();
void fDateFormatFinalization();

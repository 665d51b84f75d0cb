// The seven state colours of a data grid's rows: "Active" is the current
// row, "Selected" a marked row, "HavingFocus"/"WithoutFocus" whether the
// grid has the input focus. The font and background sets read them from
// the style manager by their named style colours.
#pragma once

#include "Graphics.h"

struct IZvKvorStyleManagerACe;

class TZvDBGridColors : public TObject {
 public:
  TColor ActiveSelectedRecordHavingFocus() const { return fActiveSelectedRecordHavingFocus; }
  TColor InactiveSelectedRecordHavingFocus() const { return fInactiveSelectedRecordHavingFocus; }
  TColor ActiveRecordHavingFocus() const { return fActiveRecordHavingFocus; }
  TColor InactiveSelectedRecordWithoutFocus() const { return fInactiveSelectedRecordWithoutFocus; }
  TColor InactiveRecordHavingFocus() const { return fInactiveRecordHavingFocus; }
  TColor ActiveSelectedRecordWithoutFocus() const { return fActiveSelectedRecordWithoutFocus; }
  TColor ActiveRecordWithoutFocus() const { return fActiveRecordWithoutFocus; }
  // Empty here; the sets fill all seven from the style manager.
  virtual void Init(IZvKvorStyleManagerACe* AStyleManager) {}

 protected:
  // Fills the seven fields with the style colours of the prefix + state
  // name + suffix ("acl_" ... "Font" or "Back").
  void Fill(IZvKvorStyleManagerACe* AStyleManager, const char16_t* ASuffix);
  TColor fActiveSelectedRecordHavingFocus = clNone;
  TColor fInactiveSelectedRecordHavingFocus = clNone;
  TColor fActiveRecordHavingFocus = clNone;
  TColor fInactiveSelectedRecordWithoutFocus = clNone;
  TColor fInactiveRecordHavingFocus = clNone;
  TColor fActiveSelectedRecordWithoutFocus = clNone;
  TColor fActiveRecordWithoutFocus = clNone;
};

class TZvDBGridFontColors : public TZvDBGridColors {
 public:
  void Init(IZvKvorStyleManagerACe* AStyleManager) override { Fill(AStyleManager, u"Font"); }
};

class TZvDBGridBackgroundColors : public TZvDBGridColors {
 public:
  void Init(IZvKvorStyleManagerACe* AStyleManager) override { Fill(AStyleManager, u"Back"); }
};

/*
 * Puts together a form with two date sets, one for each end of a range, and leaves showing it and
 * moving values to and from the bag to the shared base class. The constructor hands the range
 * kinds to the base and then builds both sets. The popup calls make a new form each time, and the
 * initialization publishes both sets' properties by name.
 */
#include "fDateFromToFormat.h"

#include "TypInfo.h"
#include "uZvGroupBox.h"
#include "uZvPageControl.h"

namespace {
// The range kinds in their row order.
std::vector<TZvCustomDateFiltersForm::TKindRow> RangeKinds() {
  std::vector<TZvCustomDateFiltersForm::TKindRow> rows;
  for (const TZvDateFromToFilterTypeCaption& c : ZvDateFromToFilterTypeCaptions) rows.push_back({c.Caption, c.Kind});
  return rows;
}

// The box belongs to AOwner, which frees it; AParent only displays it.
TZvGroupBox* MakeGroup(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption,
                       int ALeft, int ATop, int AWidth, int AHeight) {
  auto* g = new TZvGroupBox(AOwner);
  g->SetName(AName);
  g->SetParent(AParent);
  g->SetCaption(ACaption);
  g->SetBounds(ALeft, ATop, AWidth, AHeight);
  return g;
}
}  // namespace

TZvDateFromToFiltersForm::TZvDateFromToFiltersForm(TComponent* AOwner)
    : TZvDateFromToFiltersForm(AOwner, u"ZvDateFromToFiltersForm", "fDateFromToFormat.cpp", 458) {}

// A derived form passes its own name, unit and height, and finds both date sets built when its own
// constructor body starts.
TZvDateFromToFiltersForm::TZvDateFromToFiltersForm(TComponent* AOwner, const char16_t* AName, const char* AUnit,
                                                   int AClientHeight)
    : TZvCustomDateFiltersForm(AOwner, AName, AUnit, u"DATEFILTERTYPE", RangeKinds(), 375, AClientHeight) {
  BuildRange();
}

void TZvDateFromToFiltersForm::BuildRange() {
  fFrom.Prefix = u"DATEFROM";
  fTo.Prefix = u"DATETO";
  // Three parts of 50 and a skip panel of four rows.
  gbFrom = MakeGroup(this, tabCustom, u"gbFrom", u"Datum od:", 4, 4, 178, 268);
  gbTo = MakeGroup(this, tabCustom, u"gbTo", u"Datum do:", 187, 4, 178, 268);
  // The three parts end at 16 + 3 * 50 = 166, which leaves 102 of the box's 268 for the skip
  // panel.
  BuildSet(fFrom, gbFrom, u"From", false, 6, 16, 166, 2, 50);
  BuildSet(fTo, gbTo, u"To", false, 6, 16, 166, 2, 50);
  ApplySkipPanels();
}

bool TZvDateFromToFiltersForm::Popup(TControl* AControl, const IRef<IZvConditionLink>& ALink, const TRect& ARect) {
  return Popup(AControl, LinkBag(ALink), ARect);
}

bool TZvDateFromToFiltersForm::Popup(TControl* AControl, TZvParameter* ABag, const TRect& ARect) {
  return PopupForm([] { return new TZvDateFromToFiltersForm(nullptr); }, AControl, ABag, ARect);
}

void fDateFromToFormatInitialization() {
  TZvClassInfo& info =
      ZvRegisterClassInfo(typeid(TZvDateFromToFiltersForm), u"TZvDateFromToFiltersForm", ZvClassInfo<TForm>());
  // A filled property list means an earlier call has published the names, so a repeated call adds
  // no duplicates.
  if (!info.Props.empty()) return;
  // The accessors cast without a check, so the object must be this form or one derived from it.
  ZvPublishDateFilterSet(
      info, u"DateFrom",
      [](TObject* o) -> TZvDateFilterSet& { return static_cast<TZvDateFromToFiltersForm*>(o)->DateFrom(); }, false);
  ZvPublishDateFilterSet(
      info, u"DateTo", [](TObject* o) -> TZvDateFilterSet& { return static_cast<TZvDateFromToFiltersForm*>(o)->DateTo(); },
      false);
}
void fDateFromToFormatFinalization() {}

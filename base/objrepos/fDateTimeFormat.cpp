/*
 * Extends the range form with two time sets that share its kinds, tab page and bag. The base
 * builds the dates before the times are added beneath them, and reading and writing likewise run
 * the inherited step first. Only the time properties are published here, since the class
 * information names the range form as its parent.
 */
#include "fDateTimeFormat.h"

#include "TypInfo.h"
#include "uParams.h"
#include "uZvGroupBox.h"
#include "uZvPageControl.h"

TZvDateTimeFiltersForm::TZvDateTimeFiltersForm(TComponent* AOwner)
    : TZvDateFromToFiltersForm(AOwner, u"ZvDateTimeFiltersForm", "fDateTimeFormat.cpp", 560) {
  // The time sets do not exist yet while the base constructor runs, so they are filled here.
  fTimeFrom.Prefix = u"TIMEFROM";
  fTimeTo.Prefix = u"TIMETO";
  auto group = [this](const char16_t* AName, const char16_t* ACaption, int ALeft) {
    auto* g = new TZvGroupBox(this);
    g->SetName(AName);
    g->SetParent(tabCustom);
    g->SetCaption(ACaption);
    // The date boxes end at 4 + 268 = 272, so 276 keeps a gap of 4.
    g->SetBounds(ALeft, 276, 178, 172);
    return g;
  };
  gbTimeFrom = group(u"gbTimeFrom", u"Čas od:", 4);
  gbTimeTo = group(u"gbTimeTo", u"Čas do:", 187);
  BuildSet(fTimeFrom, gbTimeFrom, u"From", true, 6, 16, 166, 2, 50);
  BuildSet(fTimeTo, gbTimeTo, u"To", true, 6, 16, 166, 2, 50);
}

void TZvDateTimeFiltersForm::ReadFrom(TZvParameter* ABag) {
  TZvDateFromToFiltersForm::ReadFrom(ABag);
  // The depend flags go in before the values because they decide what a value means: an hour of 2
  // is two hours ahead when relative, else two o'clock.
  fTimeFrom.ReadDepends(ABag);
  fTimeTo.ReadDepends(ABag);
  fTimeFrom.ReadValues(ABag);
  fTimeTo.ReadValues(ABag);
}

void TZvDateTimeFiltersForm::WriteTo(TZvParameter* ABag) {
  TZvDateFromToFiltersForm::WriteTo(ABag);
  fTimeFrom.WriteTo(ABag);
  fTimeTo.WriteTo(ABag);
}

bool TZvDateTimeFiltersForm::Popup(TControl* AControl, const IRef<IZvConditionLink>& ALink, const TRect& ARect) {
  return Popup(AControl, LinkBag(ALink), ARect);
}

bool TZvDateTimeFiltersForm::Popup(TControl* AControl, TZvParameter* ABag, const TRect& ARect) {
  // The maker returns this class, so the shared popup reaches the overridden ReadFrom and WriteTo
  // and the times travel with the dates.
  return PopupForm([] { return new TZvDateTimeFiltersForm(nullptr); }, AControl, ABag, ARect);
}

void fDateTimeFormatInitialization() {
  TZvClassInfo& info = ZvRegisterClassInfo(typeid(TZvDateTimeFiltersForm), u"TZvDateTimeFiltersForm",
                                           ZvClassInfo<TZvDateFromToFiltersForm>());
  if (!info.Props.empty()) return;
  ZvPublishDateFilterSet(
      info, u"TimeFrom",
      [](TObject* o) -> TZvDateFilterSet& { return static_cast<TZvDateTimeFiltersForm*>(o)->TimeFrom(); }, true);
  ZvPublishDateFilterSet(
      info, u"TimeTo", [](TObject* o) -> TZvDateFilterSet& { return static_cast<TZvDateTimeFiltersForm*>(o)->TimeTo(); },
      true);
}
void fDateTimeFormatFinalization() {}

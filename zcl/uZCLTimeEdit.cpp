#include "uZCLTimeEdit.h"

#include "Styles.h"
#include "TypInfo.h"
#include "iAppContext.h"
#include "iDPIScaling.h"
#include "iKVORStylesACe.h"
#include "uVclSpin.h"

TZCLCustTimeEdit::TZCLCustTimeEdit(TComponent* AOwner) : TZCLCustDateTimeEdit(AOwner) {
  SetKind(dtekTime);
  SetWidth(50);
  auto styles = ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext());
  auto color = [&](const char16_t* AKey) { return styles ? styles->GetKVORColor(AKey) : clFuchsia; };
  TVCLSpinButton* spin = TimeSpin();
  spin->SetButtonBackColorEnabled(color(u"acl_EditBackEnabled"));
  spin->SetButtonBackColorDisabled(color(u"acl_EditBackDisabled"));
  spin->SetButtonBackColorFocused(color(u"acl_EditBackFocused"));
  spin->SetButtonBackColorHot(color(u"acl_EditBackEnabled"));
  spin->SetButtonFrontColorEnabled(color(u"acl_GlyphFaceEnabled"));
  spin->SetButtonFrontColorDisabled(color(u"acl_GlyphFaceDisabled"));
  spin->SetButtonFrontColorHot(color(u"acl_ControlSecondaryColorMedium"));
  // A hook looked up while the edit was being made was looked up for a base
  // class: the made edit looks its own up on its next message.
  TStyleEngine::ControlDestroyed(this);
}

int TZCLCustTimeEdit::OptimalWidth(TCanvas*) { return CFxDPIScaling::ScaleByFontHeight(ZvTimeFormatWidth(TimeFormat())); }

namespace {
int gTimeEditStarts = 0;
}  // namespace

void uZCLTimeEditInitialization() {
  uZCLDateEditInitialization();
  if (gTimeEditStarts++ > 0) return;
  TZvClassBuilder<TZCLCustTimeEdit>(u"TZCLCustTimeEdit", ZvClassInfo<TZCLCustDateTimeEdit>());
  TZvClassBuilder<TZCLTimeEdit>(u"TZCLTimeEdit", ZvClassInfo<TZCLCustTimeEdit>())
      .Owned()
      // The format and the duration switch before the time: a new format
      // makes new masks, which would drop a time already shown.
      .EnumProp(u"TimeFormat", &TimeFormatInfo(), &TZCLTimeEdit::TimeFormat, &TZCLTimeEdit::SetTimeFormat)
      .Default(static_cast<int32_t>(tfHHmm))
      .Prop(u"AllowTimeMoreThan24", &TZCLTimeEdit::AllowTimeMoreThan24, &TZCLTimeEdit::SetAllowTimeMoreThan24)
      .Default(false)
      .Prop(u"Time", &TZCLTimeEdit::Time, &TZCLTimeEdit::SetTime)
      .Default(0.0)
      .Prop(u"Text", &TControl::Text, &TZCLTimeEdit::SetText)
      .Stored([](TZCLTimeEdit*) { return false; });
  uVclSpinInitialization();
  ZvRegisterEditStyleHook(u"TZCLTimeEdit");
}

void uZCLTimeEditFinalization() {
  if (gTimeEditStarts > 0 && --gTimeEditStarts == 0) ZvUnregisterEditStyleHook(u"TZCLTimeEdit");
  uZCLDateEditFinalization();
}

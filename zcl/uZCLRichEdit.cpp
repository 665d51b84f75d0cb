/*
 * Registers the rich edit classes, each after its parent, and ties the platform's rich edit hook
 * to TZCLRichEdit, acting only on the first start and the last stop.
 */
#include "uZCLRichEdit.h"

#include "uZCLHookRegistry.h"
#include "Styles.h"
#include "TypInfo.h"

namespace {
int gRichEditUnitStarts = 0;
constexpr const char16_t* kRichEditHookClass = u"TRichEditStyleHook";
}  // namespace

void uZCLRichEditInitialization() {
  if (gRichEditUnitStarts++ > 0) return;
  TZvClassBuilder<TCustomRichEdit>(u"TCustomRichEdit", ZvClassInfo<TCustomMemo>());
  TZvClassBuilder<TZCLCustRichEdit>(u"TZCLCustRichEdit", ZvClassInfo<TCustomRichEdit>());
  // The default of 100 must equal the zoom set in the constructor, since streaming leaves out a
  // property that has its default.
  TZvClassBuilder<TZCLRichEdit>(u"TZCLRichEdit", ZvClassInfo<TZCLCustRichEdit>())
      .Owned()
      .Prop(u"Zoom", &TZCLRichEdit::Zoom, &TZCLRichEdit::SetZoom)
      .Default(100);
  ZvRegisterControlHook(u"TZCLRichEdit", kRichEditHookClass);
}

void uZCLRichEditFinalization() {
  if (gRichEditUnitStarts == 0 || --gRichEditUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLRichEdit", kRichEditHookClass);
}

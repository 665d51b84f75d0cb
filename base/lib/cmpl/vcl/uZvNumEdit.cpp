#include "uZvNumEdit.h"

#include "Styles.h"
#include "TypInfo.h"
#include "uBOFieldInfo.h"
#include "uCustomObjectDataSet.h"

void TZvNumEdit::UpdateFieldParams() {
  if (!IsBound()) return;
  auto* objects = dynamic_cast<TZvCustomObjectDataSet*>(DataLink()->DataSet());
  if (!objects) return;
  IRef<IZvBusinessObject> object = objects->GetCurrentObject();
  if (!object) return;
  IRef<IZvFieldInfo> info = CFxBOExt::FindFieldInfo(object, DataField());
  if (!info) return;
  // Straight to the fields: the setters would format again, and this runs
  // inside the formatting.
  uint32_t decimals = static_cast<uint32_t>(std::max(info->GetPrecision(), 0));
  uint32_t shown = static_cast<uint32_t>(std::max(info->GetDisplayPrecision(), 0));
  SetFieldDecimals(decimals, std::min(shown, decimals));
}

namespace {
int gZvNumEditStarts = 0;
}  // namespace

void uZvNumEditInitialization() {
  uZCLNumEditInitialization();
  if (gZvNumEditStarts++ > 0) return;
  TZvClassBuilder<TZvNumEdit>(u"TZvNumEdit", ZvClassInfo<TZCLNumEdit>()).Owned();
  ZvRegisterEditStyleHook(u"TZvNumEdit");
}

void uZvNumEditFinalization() {
  if (gZvNumEditStarts > 0 && --gZvNumEditStarts == 0) ZvUnregisterEditStyleHook(u"TZvNumEdit");
  uZCLNumEditFinalization();
}

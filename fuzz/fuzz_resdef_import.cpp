// The import of a restriction-definition file (.krs) over a fake host: the
// bytes of a chosen file go through the import's checks into a new,
// unsaved definition or a message and nothing; an imported definition's
// dynamic-SQL stream then reads as the store reads it, whole: the import
// refuses conditions that would not.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "ResDefHostSupport.h"
#include "ZRLMessageBox.h"
#include "uResDefFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  static resdefhost::TFakeHost* fake = new resdefhost::TFakeHost();
  static const TGUID point{0x7E570001, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x01}};
  ZvHeadlessDialogs().Reset();
  TBytes bytes(data, data + size);
  IRef<IZvRestrictionDefinition> d;
  try {
    d = ZvImportResDefFromBytes(fake->Ctx(), nullptr, bytes, ZRLGuid::Pack(point), cResDef_DynSiteRestriction);
  } catch (const Exception&) {
    return 0;  // a box that cannot be shown in a run without a user
  }
  if (!d) {
    if (ZvHeadlessDialogs().Boxes().empty()) __builtin_trap();  // nil says why
    return 0;
  }
  if (d->GetKind() > cResDef_Special || d->GetUser_ID()->GetOID() != fake->Host.CurrentUser) __builtin_trap();
  TZRLMemoryStream* values = d->GetDSQLValues();
  values->SetPosition(0);
  try {
    TZvParameters container;
    ZvReadResDefDSQLValues(*values, container);
  } catch (const Exception&) {
    __builtin_trap();
  }
  if (values->Size() > 0 && values->Position() != values->Size()) __builtin_trap();
  return 0;
}

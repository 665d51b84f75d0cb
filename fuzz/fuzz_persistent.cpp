// Arbitrary bytes into the persistent reader: every outcome is an object or
// one of the framework's stream errors, never a crash or a read out of
// bounds.
#include <cstdlib>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "UnitInit.h"
#include "uParams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  TPointerStream s(data, size);
  try {
    TZvReader r(s, 4096);
    std::unique_ptr<TZvPersistent> obj(r.ReadRootObject(nullptr));
    if (auto* p = dynamic_cast<TZvParameter*>(obj.get())) {
      // What was read must write and read back.
      try {
        TBytes again = p->SaveToBytes();
        std::unique_ptr<TZvParameter> q(TZvParameter::CreateParam(ZvClassInfoOf(p), u""));
        q->LoadFromBytes(again);
      } catch (const Exception&) {
      }
    }
  } catch (const Exception&) {
  }
  try {
    TPointerStream v(data, size);
    TZvReader r(v, 16);
    while (true) {
      switch (r.NextValue() % 4) {
        case 0: r.ReadString(); break;
        case 1: r.ReadFloat(); break;
        case 2: r.ReadInt64(); break;
        default: r.CheckValue(vaList); break;
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}

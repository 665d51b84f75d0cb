#include "uVariantARC.h"

#include "uObjectHandles.h"

namespace {

class TARCHolder : public TInterfacedObject, public IARCData {
 public:
  TARCHolder(TObject* instance, TARCFreeProc freeProc) : FInstance(instance), FFreeProc(std::move(freeProc)) {}
  ~TARCHolder() override {
    if (!FInstance) return;
    if (FFreeProc)
      FFreeProc(FInstance);
    else
      delete FInstance;
  }
  TObject* Instance() const override { return FInstance; }

 private:
  TObject* FInstance;
  TARCFreeProc FFreeProc;
};

// An interfaced object with a reference count belongs to its references,
// not to the variant. (Our interfaced objects never show a count of 0
// while alive, so the variant never frees one: a leak is the safe side of
// a double free.)
void DefaultFree(TObject* instance) {
  if (auto* intf = dynamic_cast<TInterfacedObject*>(instance))
    if (intf->RefCount() != 0) return;
  delete instance;
}

}  // namespace

bool& ARCVariantsOn() {
  static bool on = true;
  return on;
}

Variant TARCData::New(TObject* AInstance) { return CreateVariant(AInstance, DefaultFree); }

Variant TARCData::CreateVariant(TObject* AInstance, TARCFreeProc AARCFreeProc) {
  if (!ARCVariantsOn()) return Variant(TZvObjectHandles::HandleOf(AInstance));
  IRef<IARCData> h = MakeObj<TARCHolder>(AInstance, std::move(AARCFreeProc));
  return Variant(IRef<IInterface>(h));
}

bool TARCData::IsARCData(const Variant& V) {
  if (V.VarType() != varUnknown) return false;
  return dynamic_cast<IARCData*>(V.AsInterface().get()) != nullptr;
}

TObject* TARCData::Instance(const Variant& V) {
  if (!IsARCData(V)) return nullptr;
  return dynamic_cast<IARCData*>(V.AsInterface().get())->Instance();
}

int TARCData::RefCount(const Variant& V) {
  if (!IsARCData(V)) return 0;
  IRef<IInterface> i = V.AsInterface();
  auto* obj = dynamic_cast<TInterfacedObject*>(i.get());
  // Less the reference taken for asking.
  return obj ? obj->RefCount() - 1 : 0;
}

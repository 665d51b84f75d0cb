// A business object that keeps an ordered extension list, falls back to it
// in its interface query, and runs the structure-extension hooks in the
// business object's order; with a validation server time, hash data and an
// updated flag.
#pragma once

#include <vector>

#include "BusinessObjectStubs.h"
#include "Classes.h"
#include "iBOExtensions.h"

class TExtObject : public TZvBusinessObjectStub,
                   public virtual IZvBusinessObjectExtensions,
                   public virtual IZvBORegisterExtension,
                   public virtual IZvBusinessObjectExtensionInternals,
                   public virtual IZvBusinessObjectInternalServices,
                   public virtual IZvBusinessObjectHashData {
 public:
  // IZvBusinessObjectExtensions, IZvBORegisterExtension
  bool FindExtension(const TGUID& IID, IRef<IInterface>& AExtension) override {
    for (const IRef<IInterface>& e : Extensions)
      if (e->QueryInterface(IID, nullptr) == S_OK) {
        AExtension = e;
        return true;
      }
    return false;
  }
  void RegisterExtension(const IRef<IInterface>& AExtension) override {
    ZRL_ASSERT(AExtension);
    Extensions.push_back(AExtension);
  }
  template <class I>
  std::vector<IRef<I>> All() {
    std::vector<IRef<I>> r;
    for (const IRef<IInterface>& e : Extensions)
      if (IRef<I> i = Supports<I>(e)) r.push_back(i);
    return r;
  }
  // IZvBusinessObject
  TZvBusinessObjectStates GetState() override { return State; }
  // IZvBusinessObjectExtensionInternals
  IRef<IZvBusinessMoniker> CreateOwnedCachedMoniker(int32_t, const TGUID&, const UnicodeString&) override {
    throw ENotImplemented(u"CreateOwnedCachedMoniker");
  }
  void SetUpdated() override { State |= ZvMakeSet<TZvBusinessObjectStates>({osUpdated}); }
  // IZvBusinessObjectInternalServices
  void NewWithIdentity(const UnicodeString&) override {}
  void SetImportingMode() override {}
  bool ImportingMode() override { return false; }
  TZvBusinessObjectInternalStates GetInternalState() override { return 0; }
  bool GetInCanDelete() override { return false; }
  bool GetInDelete() override { return false; }
  TDateTime GetInternalValidateServerDateTime() override { return ServerTime; }
  bool CanShowField(int32_t) override { return true; }
  bool CanShowField(const UnicodeString&) override { return true; }
  void GetPersistentFieldSQLFragment(const IRef<IZvKeysDefinition>&, UnicodeString&) override {}
  // IZvBusinessObjectHashData
  TStream* GetHashData() override { return &HashData; }

  // New identity: every structure extension's hook.
  void MakeNew() {
    State = ZvMakeSet<TZvBusinessObjectStates>({osNew});
    for (auto& e : All<IZvBOStructureExtension>()) e->InitNewIdentity();
  }
  // The before-save block: each extension's hook; a failure becomes a
  // validation error and aborts the save.
  void SaveNow() {
    for (auto& e : All<IZvBOStructureExtension>()) {
      try {
        e->BeforeSaveBlock();
      } catch (const Exception& ex) {
        Errors.push_back(ex.Message());
        throw;
      }
    }
    State = 0;
  }
  // A field read: the first extension that answers, else the object's own.
  UnicodeString Read(int32_t ACode) {
    TZvStringParameter p;
    for (auto& e : All<IZvBOStructureExtension>())
      if (e->GetFieldValue(ACode, &p)) return p.GetAsString();
    return u"own";
  }
  bool Write(int32_t ACode, TZvParameter* AValue) {
    for (auto& e : All<IZvBOStructureExtension>())
      if (e->SetFieldValue(ACode, AValue)) return true;
    return false;
  }
  bool Updated() const { return (State >> osUpdated) & 1u; }

  std::vector<IRef<IInterface>> Extensions;
  TZvBusinessObjectStates State = 0;
  TDateTime ServerTime = 0;
  TMemoryStream HashData;
  std::vector<UnicodeString> Errors;
};

// The service registry's implementation. Names compare ignoring case; the
// registry holds no lock (its owner fills it when the owner starts).
#pragma once

#include "iGenericsCollections.h"
#include "iSimpleIOC.h"

class TZvDeprecatedIOC : public TInterfacedObject, public virtual IZvSimpleIOC {
 public:
  class TItem {
   public:
    explicit TItem(TIOCFunc AProc) : Proc(std::move(AProc)) {}
    TIOCFunc Proc;
    TIOCFunc OverrideProc;  // the exchanged factory; empty when none
  };

  TZvDeprecatedIOC();
  ~TZvDeprecatedIOC() override;

  void RegisterType(const UnicodeString& AName, const TIOCFunc& AProc) override;
  IRef<IInterface> New(const UnicodeString& AName) override;
  void Exchange(const UnicodeString& AName, const TIOCFunc& AProc) override;
  void RestoreAll() override;

 protected:
  // The registry owns the items.
  IRef<IZvStrings<TItem*>> fList;
};

class TZvSimpleIOC : public TZvDeprecatedIOC {
 public:
  // A named entry that can be put back into its registered state.
  struct IItem : public virtual IInterface {
    static constexpr TGUID IID{0xB2FE9B03, 0x5404, 0x4BCC, {0xA0, 0xDA, 0xAA, 0x2A, 0x3D, 0x3A, 0x1C, 0x09}};
    virtual void Restore() = 0;
  };

  TZvSimpleIOC();

  void RegisterType(const UnicodeString& AName, const TIOCFunc& AProc) override;
  IRef<IInterface> New(const UnicodeString& AName) override;
  void Exchange(const UnicodeString& AName, const TIOCFunc& AProc) override;
  void RestoreAll() override;

 protected:
  IRef<IZvStrings<IRef<IItem>>> fList2;
};

// A new, empty registry.
IRef<IZvSimpleIOC> ZvCreateSimpleIOC();

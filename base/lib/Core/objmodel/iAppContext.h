// The application context: the registry through which every layer finds
// its collaborators. An extension offers one service interface and is
// registered under that interface's GUID; it is initialized at its first
// lookup, after the extensions it depends on. A context that does not hold
// an extension asks its parent.
//
// Identity queries follow the platform's convention: a successful query
// stores the interface pointer of the asked type (with a reference taken)
// in *Obj. ZvQueryExtension<I>() wraps that for interfaces with an IID.
#pragma once

#include "iDisposable.h"

struct IZvApplicationContext : public virtual IInterface {
  static constexpr TGUID IID{0xE395D0C7, 0x0C42, 0x4C84, {0x8F, 0xF1, 0x51, 0x5E, 0x2D, 0xA1, 0x66, 0x86}};
  // Raises EApplicationContext when the lookup does not succeed.
  virtual void GetExtension(const TGUID& IID, void** Obj) = 0;
  virtual bool TryGetExtension(const TGUID& IID, void** Obj) = 0;
  virtual HRESULT QueryExtension(const TGUID& IID, void** Obj) = 0;
};

struct IZvApplicationContextExtension : public virtual IInterface {
  static constexpr TGUID IID{0x9C4907C3, 0xF0E0, 0x4544, {0xA3, 0x2D, 0x3C, 0x75, 0xF6, 0x32, 0x92, 0xE7}};
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

struct IZvApplicationContextInternals : public virtual IInterface {
  static constexpr TGUID IID{0x61953AAC, 0x207F, 0x4A23, {0x9F, 0xA8, 0x0B, 0xEA, 0x9E, 0xE7, 0xAD, 0x8D}};
  virtual void RegisterExtension(const TGUID& IID, const IRef<IZvApplicationContextExtension>& AExtension) = 0;
  virtual void UnregisterExtension(const TGUID& IID, bool ADispose) = 0;
  virtual IRef<IZvApplicationContext> CreateChildContext() = 0;
  virtual void CheckNotRegistered(const TGUID& IID) = 0;
};

struct IZvApplicationContextExtensionInternals : public virtual IInterface {
  static constexpr TGUID IID{0xB9ABED0A, 0x3BE6, 0x4F5B, {0xA2, 0x6F, 0xA8, 0x07, 0x6F, 0xBD, 0xC3, 0xC7}};
  virtual bool GetInitialized() = 0;
  // True when this call ran the initialization.
  virtual bool Init(const IRef<IZvApplicationContext>& AAppContext) = 0;
};

ZRL_DECLARE_EXCEPTION(EApplicationContext, Exception);
ZRL_DECLARE_EXCEPTION(EApplicationContextDependenceNotFound, EApplicationContext);

inline constexpr const char16_t* SZvAppCtxAlreadyRegistered = u"Doplněk %s je již zaregistrovaný.";
inline constexpr const char16_t* SZvAppCtxInParent = u"Doplněk %s obsahuje rodičovský kontext.";
inline constexpr const char16_t* SZvAppCtxNotRegistered = u"Doplněk %s není zaregistrovaný.";
inline constexpr const char16_t* SZvAppCtxDisposed =
    u"Operace není proveditelná, protože instance již uvolnila své zdroje!";
inline constexpr const char16_t* SZvAppCtxDependence = u"Inicializace vyžaduje doplněk %s.";
inline constexpr const char16_t* SZvAppCtxCycle = u"Doplněk %s závisí sám na sobě (cyklická závislost doplňků).";

// The process-wide root context (nil before creation and after disposal).
IRef<IZvApplicationContext> AppContext();
void CreateAppContext();
void DisposeAppContext();

// A typed lookup through a context: nil when the lookup does not succeed.
template <class I>
IRef<I> ZvQueryExtension(const IRef<IZvApplicationContext>& AContext, const TGUID& AIID = I::IID) {
  void* p = nullptr;
  if (!AContext || AContext->QueryExtension(AIID, &p) != S_OK || !p) return nullptr;
  return IRef<I>::Adopt(static_cast<I*>(p));
}
// As above, raising EApplicationContext when nothing answers.
template <class I>
IRef<I> ZvGetExtension(const IRef<IZvApplicationContext>& AContext, const TGUID& AIID = I::IID) {
  void* p = nullptr;
  AContext->GetExtension(AIID, &p);
  return IRef<I>::Adopt(static_cast<I*>(p));
}
// A typed identity query on any interface (QueryInterface by IID).
template <class I>
IRef<I> ZvQueryInterface(const IRef<IInterface>& AObj, const TGUID& AIID = I::IID) {
  void* p = nullptr;
  if (!AObj || AObj->QueryInterface(AIID, &p) != S_OK || !p) return nullptr;
  return IRef<I>::Adopt(static_cast<I*>(p));
}

void iAppContextInitialization();
void iAppContextFinalization();

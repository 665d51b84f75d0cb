// Contracts between the parts of a business object's data protection: the
// lazily computed field sets, the behaviours and their controller, the
// shield, and how a profiler is handed to them.
#pragma once

#include "iDataProtection.h"
#include "iProfiler.h"

// An object's field sets, computed on first use; none clears a set.
struct IZvDataProtectionLazyFields : public virtual IInterface {
  // Interface queries match on this identifier, so it has to stay unique among interfaces and
  // unchanged for the callers built against it.
  static constexpr TGUID IID{0x30E5AB48, 0x0ADA, 0x438F, {0xAE, 0x14, 0x1B, 0xBC, 0xFA, 0xB1, 0x07, 0x82}};
  // The engine and the object come with each call, so an implementation can compute the set at the
  // first question without having been given either beforehand.
  virtual IRef<IZvDataProtectionFields> Protected(const IRef<IZvDataProtection>& AEngine,
                                                  const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual IRef<IZvDataProtectionFields> Unaccessible(const IRef<IZvDataProtection>& AEngine,
                                                     const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual IRef<IZvDataProtectionFields> ClassProtected(const IRef<IZvDataProtection>& AEngine,
                                                       const IRef<IZvDataProtectionObject>& AData) = 0;
  // The setters take no engine or object: the caller hands over a finished set, so nothing is left
  // to compute for it.
  virtual void SetClassProtected(const IRef<IZvDataProtectionFields>& AValue) = 0;
  virtual void SetProtected(const IRef<IZvDataProtectionFields>& AValue) = 0;
  virtual void SetUnaccessible(const IRef<IZvDataProtectionFields>& AValue) = 0;
};

// Declared ahead because SwitchTo takes a pointer to the controller, whose definition follows
// further down.
struct IZvDataProtectionBehaviorController;

// One way of answering the protection questions. Engine, field sets and object arrive as
// parameters of each question, so these signatures do not tie a behaviour to one object.
struct IZvDataProtectionBehavior : public virtual IInterface {
  static constexpr TGUID IID{0xD47119B3, 0x70A4, 0x4F3A, {0x98, 0x68, 0xA9, 0xDF, 0x79, 0xC1, 0xC4, 0x34}};
  // Lets the behaviour hand over to another one before a question.
  virtual void SwitchTo(const IRef<IZvDataProtection>& AEngine, IZvDataProtectionBehaviorController* AController,
                        const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                        const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual bool Accessible(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                          const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) = 0;
  // The same question by field code. An implementing class overrides both forms: both are pure
  // virtual, and declaring just one would also hide the other from calls made through that class.
  virtual bool Accessible(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                          int32_t AFieldCode, const IRef<IZvDataProtectionObject>& AData) = 0;
  // Takes a field name only; a caller that holds a field code has to find the name first.
  virtual bool IsProtected(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                           const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) = 0;
};

// Asks the same three questions as a behaviour, with the same parameters, and adds the switches. A
// behaviour receives the controller in SwitchTo, where it can call one of them to hand over.
struct IZvDataProtectionBehaviorController : public virtual IInterface {
  static constexpr TGUID IID{0x85AD9687, 0x4C4C, 0x4F21, {0xB3, 0x2C, 0xAB, 0xAB, 0x8C, 0x92, 0x03, 0x6D}};
  virtual bool Accessible(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                          const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual bool Accessible(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                          int32_t AFieldCode, const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual bool IsProtected(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                           const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) = 0;
  virtual void Switch2NoCompany() = 0;
  virtual void Switch2Disabled() = 0;
  virtual void Switch2Company() = 0;
  // IZvDataProtectionLogicInternals offers the other three switches but not this one.
  virtual void Switch2Shield() = 0;
};

struct IZvDataProtectionBehaviorKeeper : public virtual IInterface {
  static constexpr TGUID IID{0x0FCE146B, 0x726C, 0x47CB, {0xBD, 0x01, 0x04, 0x42, 0x29, 0xE8, 0x50, 0x35}};
  virtual IRef<IZvDataProtectionBehavior> GetBehavior() = 0;
};

// Replacing the behaviour is a separate interface from reading it, so a holder can offer
// GetBehavior without letting others change it.
struct IZvDataProtectionBehaviorInjection : public virtual IInterface {
  static constexpr TGUID IID{0x140F0032, 0x26F7, 0x4D85, {0xB6, 0x2E, 0x5D, 0x79, 0xA7, 0x2C, 0x91, 0xD4}};
  virtual void SetBehavior(const IRef<IZvDataProtectionBehavior>& AValue) = 0;
};

struct IZvDataProtectionLogicInternals : public virtual IInterface {
  static constexpr TGUID IID{0xDC82A0A5, 0xE82E, 0x47DB, {0x90, 0x9C, 0x9A, 0xDD, 0x9B, 0x44, 0x02, 0xCB}};
  virtual void SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString& APackedClsid) = 0;
  virtual void Switch2NoCompany() = 0;
  virtual void Switch2Disabled() = 0;
  virtual void Switch2Company() = 0;
};

struct IZvDataProtectionBehaviorControllerKeeper : public virtual IInterface {
  static constexpr TGUID IID{0xDB75BA82, 0xD7E7, 0x4522, {0xBB, 0x4D, 0x53, 0x3B, 0x82, 0x3B, 0xB0, 0xAF}};
  virtual IRef<IZvDataProtectionBehaviorController> GetBehaviorController() = 0;
};

struct IZvDataProtectionBehaviorControllerInjection : public virtual IInterface {
  static constexpr TGUID IID{0xBC8D7547, 0x8850, 0x4E62, {0x86, 0xFB, 0x15, 0x97, 0x72, 0xC7, 0xF4, 0x88}};
  virtual void SetBehaviorController(const IRef<IZvDataProtectionBehaviorController>& AValue) = 0;
};

struct IZvDataProtectionShield : public virtual IInterface {
  static constexpr TGUID IID{0xD3278FED, 0x2DC1, 0x488B, {0xA2, 0x63, 0xCA, 0xF2, 0x54, 0x5F, 0xD7, 0xC0}};
  virtual bool GetActive() = 0;
  // Neither this call nor TurnOn returns the earlier state; code that wants to restore it
  // afterwards reads GetActive first.
  virtual void TurnOff() = 0;
  virtual void TurnOn() = 0;
};


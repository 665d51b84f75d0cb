// The data-protection behaviours: how a business object answers whether a
// field is accessible and whether it is protected, one behaviour per state
// of the session, and the controller that holds the current one.
#pragma once

#include "iDataProtectionInternals.h"
#include "iSimpleIOC.h"
#include "uZvObjects.h"

// Error number and Czech text for a place where an item of reference type is required. Both are
// inline, so every unit that includes this header shares one definition.
inline constexpr int ZvErrReferenceFieldRequired = 1521;
inline constexpr const char16_t* SZvReferenceFieldRequired = u"Požadována položka typu odkaz";

// A derived behaviour decides by field name only. The overload by code is final, so codes are
// treated alike in every state, and the overload by name is pure, so each state must give its own
// answer. Engine, lazy fields and data object come in with each call and are not kept in fields
// here.
class TZvBusinessObjectDataProtectionWhen : public TZvInterfacedObject,
                                            public virtual IZvProfilerInjection2,
                                            public virtual IZvDataProtectionBehavior {
 public:
  void SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString& APackedClsid) override;

  // The controller comes as a plain pointer, so the parameter takes no reference to it. Only the
  // company behaviour below overrides this method; the other three use this one.
  void SwitchTo(const IRef<IZvDataProtection>& AEngine, IZvDataProtectionBehaviorController* AController,
                const IRef<IZvDataProtectionLazyFields>& ALazyFields, const IRef<IZvDataProtectionObject>& AData) override;
  bool Accessible(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                  const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) override = 0;
  // By code: the field's name, true for an unknown code.
  bool Accessible(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                  int32_t AFieldCode, const IRef<IZvDataProtectionObject>& AData) final;
  // A plain name by the protected set, a dotted one through the referred object.
  bool IsProtected(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                   const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) override;

 protected:
  // Plain and dotted names have separate helpers, for accessibility here and for protection below,
  // so that a derived behaviour can use one path without the other. The disabled state, for
  // example, frees plain names but still needs the dotted path.
  bool AccessibleSimpleField(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazy,
                             const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData);
  bool AccessibleDottedField(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazy,
                             const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData);
  bool IsProtectedSimpleField(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazy,
                              const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData);
  bool IsProtectedDottedField(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazy,
                              const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData);
  // A dot at any position makes the name dotted: "Firm.Name" is dotted, "Name" and the empty
  // string are not, and a leading or trailing dot counts as well.
  static bool IsDotted(const UnicodeString& AFieldName) { return AFieldName.find(u'.') != UnicodeString::npos; }

  // The controller has fields of the same names. These are separate storage, one pair for each
  // behaviour instance.
  IRef<IZvProfiler> fProfiler;
  UnicodeString fPackedClsid;
};

// Protection in use: falls to the disabled behaviour when the class or the
// object has no protected fields.
class TZvBusinessObjectDataProtectionCompanyCache : public TZvBusinessObjectDataProtectionWhen {
 public:
  // Overridden because this state can turn out not to apply: the controller passed in is the means
  // to move the object to another behaviour.
  void SwitchTo(const IRef<IZvDataProtection>& AEngine, IZvDataProtectionBehaviorController* AController,
                const IRef<IZvDataProtectionLazyFields>& ALazyFields, const IRef<IZvDataProtectionObject>& AData) override;
  // Declaring this overload hides the base's overload by code from name lookup on this type. The
  // using-declaration below brings it back, and the other derived behaviours need theirs for the
  // same reason.
  bool Accessible(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                  const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) override;
  using TZvBusinessObjectDataProtectionWhen::Accessible;
};

// No engine: every field is inaccessible and protected.
class TZvBusinessObjectDataProtectionNoCompanyCache : public TZvBusinessObjectDataProtectionWhen {
 public:
  // No argument is looked at, so a null engine or data object does no harm here.
  bool Accessible(const IRef<IZvDataProtection>&, const IRef<IZvDataProtectionLazyFields>&, const UnicodeString&,
                  const IRef<IZvDataProtectionObject>&) override {
    return false;
  }
  using TZvBusinessObjectDataProtectionWhen::Accessible;
  // Has to be overridden together with Accessible: the base version would look at the protected
  // set or the referred object, while this state must answer without either.
  bool IsProtected(const IRef<IZvDataProtection>&, const IRef<IZvDataProtectionLazyFields>&, const UnicodeString&,
                   const IRef<IZvDataProtectionObject>&) override {
    return true;
  }
};

// Protection not in use: plain fields are free; dotted ones still ask the
// referred object.
class TZvBusinessObjectDataProtectionDisabled : public TZvBusinessObjectDataProtectionWhen {
 public:
  // Both questions are overridden here, unlike in the shield-off state, because switching
  // protection off changes the protection answer for plain names too.
  bool Accessible(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                  const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) override;
  using TZvBusinessObjectDataProtectionWhen::Accessible;
  bool IsProtected(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                   const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) override;
};

// The shield is off: everything is accessible.
class TZvBusinessObjectDataProtectionShieldOff : public TZvBusinessObjectDataProtectionWhen {
 public:
  // Only accessibility is overridden. IsProtected stays the base's, so in this state a field can
  // be reported as protected and still be accessible; callers must not derive one answer from the
  // other.
  bool Accessible(const IRef<IZvDataProtection>&, const IRef<IZvDataProtectionLazyFields>&, const UnicodeString&,
                  const IRef<IZvDataProtectionObject>&) override {
    return true;
  }
  using TZvBusinessObjectDataProtectionWhen::Accessible;
};

// Holds one object's current behaviour and its own instance of each.
class TZvBusinessObjectDataProtectionBehaviorController : public TZvInterfacedObject,
                                                          public virtual IZvProfilerInjection2,
                                                          public virtual IZvDataProtectionBehaviorKeeper,
                                                          public virtual IZvDataProtectionBehaviorInjection,
                                                          public virtual IZvDataProtectionBehaviorController {
 public:
  void SetProfiler2(const IRef<IZvProfiler>& AValue, const UnicodeString& APackedClsid) override;
  // Hands out the field as it stands, without going through Current, so it is null until a
  // behaviour has been set or switched to.
  IRef<IZvDataProtectionBehavior> GetBehavior() override { return fBehavior; }
  void SetBehavior(const IRef<IZvDataProtectionBehavior>& AValue) override;
  // Before any switch the no-company behaviour answers: the restrictive one.
  bool Accessible(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                  const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) override;
  // Both overloads are declared in this class, so neither hides the other and no using-declaration
  // is needed.
  bool Accessible(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                  int32_t AFieldCode, const IRef<IZvDataProtectionObject>& AData) override;
  bool IsProtected(const IRef<IZvDataProtection>& AEngine, const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                   const UnicodeString& AFieldName, const IRef<IZvDataProtectionObject>& AData) override;
  void Switch2NoCompany() override;
  void Switch2Disabled() override;
  void Switch2Company() override;
  void Switch2Shield() override;

 private:
  // The result is a counted reference, so the behaviour that is answering stays alive even if a
  // switch replaces fBehavior during the call.
  IRef<IZvDataProtectionBehavior> Current(const IRef<IZvDataProtection>& AEngine,
                                          const IRef<IZvDataProtectionLazyFields>& ALazyFields,
                                          const IRef<IZvDataProtectionObject>& AData);
  // The slot comes by non-const reference, so the method can fill it as well as read it.
  void SwitchToKept(IRef<IZvDataProtectionBehavior>& AKept, const char16_t* AName);

  IRef<IZvDataProtectionBehavior> fBehavior;
  // One slot for each state. They belong to this controller, so two objects never share a
  // behaviour instance through them.
  IRef<IZvDataProtectionBehavior> fWhenNoCompany, fWhenDisabled, fWhenCompany, fWhenShieldOff;
  IRef<IZvProfiler> fProfiler;
  UnicodeString fPackedClsid;
};

// The behaviour registry ("WhenCompany", "WhenNoCompany", "WhenDisabled",
// "WhenShieldOff"), made at unit initialization.
IRef<IZvSimpleIOC> ZvDataProtectionBehaviorRegistry();
// Has to run before the first use of the registry above.
void uBusinessObjectDataProtectionBehaviorControllerInitialization();
void uBusinessObjectDataProtectionBehaviorControllerFinalization();

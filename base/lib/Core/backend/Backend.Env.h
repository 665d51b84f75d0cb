// Backend environments: names answered with variant values. Replies expose
// their results as environments, a nested command runs its child in an
// environment that shows the parent's reply under a variable name, and
// entity commands resolve object identifiers through the context's one.
//
// An empty (unassigned) variant means "not known"; every other value, a
// null variant or an empty text included, is an answer. Environments are
// immutable and may be shared between threads.
#pragma once

#include "Interfaces.h"
#include "Variants.h"

struct IEnv : public virtual IInterface {
  static constexpr TGUID IID{0x878911A3, 0x6C99, 0x4C3D, {0xBB, 0x44, 0x02, 0xED, 0x51, 0x27, 0xC2, 0xB6}};
  virtual Variant Apply(const UnicodeString& AName) = 0;
};

// Knows no name.
class TEmptyEnv final : public TInterfacedObject, public virtual IEnv {
 public:
  Variant Apply(const UnicodeString& AName) override;
};

// fExt first; fOrig only when fExt gives an empty variant.
class TExtendedEnv final : public TInterfacedObject, public virtual IEnv {
 public:
  TExtendedEnv(IRef<IEnv> AExt, IRef<IEnv> AOrig) : fExt(std::move(AExt)), fOrig(std::move(AOrig)) {}
  Variant Apply(const UnicodeString& AName) override;

 private:
  IRef<IEnv> fExt;
  IRef<IEnv> fOrig;
};

// Exactly one name, compared case-sensitively.
class TValueEnv final : public TInterfacedObject, public virtual IEnv {
 public:
  TValueEnv(UnicodeString AName, Variant AValue) : fName(std::move(AName)), fValue(std::move(AValue)) {}
  Variant Apply(const UnicodeString& AName) override;

 private:
  UnicodeString fName;
  Variant fValue;
};

// "prefix.rest" asks fEnv for "rest" when fName begins with prefix
// (case-sensitively, over the prefix's length: a longer fName that only
// begins with it answers too, an empty prefix always does).
class TNestedEnv final : public TInterfacedObject, public virtual IEnv {
 public:
  TNestedEnv(UnicodeString AName, IRef<IEnv> AEnv) : fName(std::move(AName)), fEnv(std::move(AEnv)) {}
  Variant Apply(const UnicodeString& AName) override;

 private:
  UnicodeString fName;
  IRef<IEnv> fEnv;
};

struct New {
  New() = delete;
  static IRef<IEnv> Empty();
  static IRef<IEnv> Extend(const IRef<IEnv>& AExt, const IRef<IEnv>& AOrig);
  static IRef<IEnv> Value(const UnicodeString& AName, const Variant& AValue);
  static IRef<IEnv> Nested(const UnicodeString& AName, const IRef<IEnv>& AEnv);
};

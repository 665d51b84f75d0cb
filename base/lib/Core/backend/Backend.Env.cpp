#include "Backend.Env.h"

Variant TEmptyEnv::Apply(const UnicodeString&) { return Variant(); }

Variant TExtendedEnv::Apply(const UnicodeString& AName) {
  Variant v = fExt ? fExt->Apply(AName) : Variant();
  if (!v.IsEmpty()) return v;
  return fOrig ? fOrig->Apply(AName) : Variant();
}

Variant TValueEnv::Apply(const UnicodeString& AName) { return AName == fName ? fValue : Variant(); }

Variant TNestedEnv::Apply(const UnicodeString& AName) {
  size_t dot = AName.find(u'.');
  if (dot == UnicodeString::npos || !fEnv) return Variant();
  if (fName.size() < dot || fName.compare(0, dot, AName, 0, dot) != 0) return Variant();
  return fEnv->Apply(AName.substr(dot + 1));
}

IRef<IEnv> New::Empty() { return MakeObj<TEmptyEnv>(); }
IRef<IEnv> New::Extend(const IRef<IEnv>& AExt, const IRef<IEnv>& AOrig) { return MakeObj<TExtendedEnv>(AExt, AOrig); }
IRef<IEnv> New::Value(const UnicodeString& AName, const Variant& AValue) { return MakeObj<TValueEnv>(AName, AValue); }
IRef<IEnv> New::Nested(const UnicodeString& AName, const IRef<IEnv>& AEnv) { return MakeObj<TNestedEnv>(AName, AEnv); }

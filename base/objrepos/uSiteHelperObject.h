// The base of the site form's helper classes (the print menu list, the
// shortcut links, the secured controls, the after-save and run-after
// points): the five conversions by which scripts reach such an object, as
// a handle of the object handle table, never as an address.
#pragma once

#include "TypInfo.h"
#include "uHelperTObject.h"

class TZvSiteHelperObject : public TObject {
 public:
  NativeInt ToScriptingInstance() const { return TObjectHelper::ToScriptingInstance(this); }
  NativeInt ZvToNativeInt() const { return TObjectHelper::ZvToNativeInt(this); }
  void* ToPointer() const { return TObjectHelper::ToPointer(this); }
  Variant ToARCScriptingInstance() { return TObjectHelper::ToARCScriptingInstance(this); }
  Variant ToARCScriptingInstance(TARCFreeProc AARCFreeProc) {
    return TObjectHelper::ToARCScriptingInstance(this, std::move(AARCFreeProc));
  }
};

// The class information every helper class stands on: the conversions a
// script calls to take such an object over.
inline TZvClassRef ZvSiteHelperObjectInfo() {
  using H = TZvSiteHelperObject;
  if (TZvClassRef known = ZvClassInfo<H>()) return known;
  return TZvClassBuilder<H>(u"TZvSiteHelperObject", nullptr)
      .Call<&H::ToScriptingInstance>(u"ToScriptingInstance")
      .Call<&H::ZvToNativeInt>(u"ZvToNativeInt")
      .Call<static_cast<Variant (H::*)()>(&H::ToARCScriptingInstance)>(u"ToARCScriptingInstance")
      .Info();
}

// The objects of a helper list as an array of their instance handles.
template <class L>
Variant ZvHelperObjectsVariant(const L& AList) {
  Variant list = VarArrayCreate(0, static_cast<int>(AList.size()) - 1, varVariant);
  for (size_t i = 0; i < AList.size(); ++i)
    list.SetElement(static_cast<int>(i), ZvCallObjectToVariant(AList[i].get()));
  return list;
}

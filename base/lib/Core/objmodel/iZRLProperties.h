// Access to an object's published properties by name (see iRtti.h for how
// a class publishes them). An absent property is no error: reads give the
// neutral value, writes are ignored. The object must be assigned and its
// class registered (assertion failures otherwise).
#pragma once

#include "iRtti.h"
#include "uHelperTObject.h"

// The scripting-handle methods come from TObjectHelper.
class ZRLProperty : public TObjectHelper {
 public:
  ZRLProperty() = delete;
  static bool HasProperty(TObject* TestedObject, StringView PropertyName);
  static int32_t GetOrdProp(TObject* Obj, StringView PropertyName);
  static void SetOrdProp(TObject* Obj, StringView PropertyName, int32_t Value);
  static bool GetBooleanProp(TObject* Obj, StringView PropertyName) { return GetOrdProp(Obj, PropertyName) != 0; }
  static void SetBooleanProp(TObject* Obj, StringView PropertyName, bool Value) {
    SetOrdProp(Obj, PropertyName, Value ? 1 : 0);
  }
  static UnicodeString GetEnumProp(TObject* Obj, StringView PropertyName);
  static void SetEnumProp(TObject* Obj, StringView PropertyName, StringView Value);
  static double GetFloatProp(TObject* Obj, StringView PropertyName);
  static void SetFloatProp(TObject* Obj, StringView PropertyName, double Value);
  static UnicodeString GetStrProp(TObject* Obj, StringView PropertyName);
  static void SetStrProp(TObject* Obj, StringView PropertyName, const UnicodeString& Value);
  static TObject* GetObjectProp(TObject* Obj, StringView PropertyName);
  static void SetObjectProp(TObject* Obj, StringView PropertyName, TObject* Value);
  static TMethod GetMethodProp(TObject* Obj, StringView PropertyName);
  static void SetMethodProp(TObject* Obj, StringView PropertyName, const TMethod& Value);
};

class CFxUserLang {
 public:
  CFxUserLang() = delete;
  // The user interface is Czech.
  static UnicodeString UserLanguage() { return u"cs"; }
};

// Business objects as the core helpers see them: display names, the code
// list (roll) of a field, and the key of a cached script.
#pragma once

#include "iBusinessObjects.h"
#include "iScriptEngine.h"

// A code list; what it offers lies with the host's business layer.
struct IZvRoll : public virtual IInterface {
  static constexpr TGUID IID{0xA7623400, 0x6A82, 0x11D3, {0x90, 0x5B, 0x00, 0x50, 0x04, 0x74, 0x6B, 0x42}};
};

// The object space answers code lists by identification and time stamp.
struct IZvRollCache : public virtual IInterface {
  virtual IRef<IZvRoll> GetRoll(const UnicodeString& ARollID, int64_t ATimeStamp) = 0;
};

struct IZvBusinessValidation : public virtual IInterface {
  static constexpr TGUID IID{0x553C11C0, 0x030B, 0x11D3, {0x99, 0x16, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
  // Whether the field has a code list, with its identification and stamp.
  virtual bool GetFieldRoll(int32_t AFieldCode, UnicodeString& ARollID, int64_t& ATimeStamp) = 0;
  // Set when the field's code list is to be taken regardless of its stamp.
  virtual bool GetClearRollTimeStamp(int32_t AFieldCode) = 0;
  virtual IRef<IInterface> GetObjectSpace() = 0;
  // The roll check of a reference field, adding the validation error on
  // failure when asked; an object without roll checks raises
  // ENotImplemented.
  virtual bool RollValidate(int32_t AFieldCode, bool AAddError);
};

// The key of a cached script: the kind's ordinal, then the two parts.
struct TZvScriptDataCacheRecordIdentification {
  TZvScriptKind ScriptKind = skLibrary;
  UnicodeString Value;
  static TZvScriptDataCacheRecordIdentification Create(TZvScriptKind AKind, const UnicodeString& A,
                                                       const UnicodeString& B);
};

// The field's code list from the object space; nil when it has none.
IRef<IZvRoll> ZvGetRoll(int32_t AFieldCode, const IRef<IZvBusinessValidation>& AObject);
// "type: name"; a row without a name of its own takes its parent's.
UnicodeString ZvGetDisplayName(const IRef<IZvBusinessObject>& AObject);

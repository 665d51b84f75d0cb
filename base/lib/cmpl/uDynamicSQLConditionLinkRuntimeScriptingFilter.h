// The scripting filter of a statement's main data set: a condition a caller
// hands over as SQL; it must stand as one closed piece of a condition.
#pragma once

#include "uDynamicSQLConditionLinkRuntimeFilter.h"

struct IZvDynamicSQLConditionLinkRuntimeScriptingFilter : public virtual IInterface {
  static constexpr TGUID IID{0x2CE23DCB, 0xCF5F, 0x4510, {0x82, 0xA6, 0x58, 0x92, 0x65, 0x9F, 0x43, 0x45}};
  virtual void SetSQL(const UnicodeString& ASQL) = 0;
};

inline constexpr const char16_t* SZvScriptingFilterCaption = u"Interní filtr číselníku";
inline constexpr const char16_t* SZvScriptingFilterRefused = u"Filtr %s není uzavřená podmínka SQL.";

class TZvDynamicSQLConditionLinkRuntimeScriptingFilter
    : public TZvRuntimeFilterConditionLink,
      public virtual IZvDynamicSQLConditionLinkRuntimeScriptingFilter {
 public:
  TZvDynamicSQLConditionLinkRuntimeScriptingFilter();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  // An empty text switches the filter off; a text that is no closed piece
  // of a condition raises EDynamicSQL and leaves the filter as it was.
  void SetSQL(const UnicodeString& ASQL) override;
  UnicodeString GetFinalSQL() override { return u"(" + fSQL + u")"; }
};

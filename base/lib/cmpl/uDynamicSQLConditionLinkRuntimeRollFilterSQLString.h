// The text builder of the roll filter: a column compared with text literals.
// Identifier columns ("…_ID", "OBJID", "….ID") compare trimmed values, an
// empty identifier as IS NULL, and a list of identifiers from the client's
// "LimitForUseSeldat" on goes into the selection table as one selection.
#pragma once

#include <vector>

#include "iSelectionData.h"
#include "iZRLObjects.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQL.h"

class TZvDynamicSQLConditionLinkRuntimeRollFilterSQLString
    : public TZvDynamicSQLConditionLinkRuntimeRollFilterSQL,
      public virtual IZvAppContext2,
      public virtual IZvAppContext,
      public virtual IZvSelectionDataInjection,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues,
      public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { fApplicationContext = AAppContext; }
  IRef<IZvApplicationContext> GetAppContext() override { return fApplicationContext; }
  void SetSelectionData(const IRef<IZvSelectionData>& AValue) override { fSelectionData = AValue; }
  void SetSemicolonValues(const UnicodeString& AValue) override;

  void SetValue(const UnicodeString& AValue) override;
  void SetStringsValues(const TStrings* AStrings) override;
  int32_t ValuesCount() override { return static_cast<int32_t>(fValues.size()); }

 protected:
  void DoDispose() override { fValues.clear(); }
  void CheckRegEx() override;
  UnicodeString BuildCondition() override;

 private:
  // Each value as an SQL literal.
  std::vector<UnicodeString> fValues;
  IRef<IZvSelectionData> fSelectionData;
  IRef<IZvApplicationContext> fApplicationContext;
};

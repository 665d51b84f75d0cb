// Whether the current user may see a field of a data set under the
// protection of personal data. Data sets over business objects answer it;
// a data set without it shows every field.
#pragma once

#include "DB.h"

struct IZvDatasetDataProtection : public virtual IInterface {
  static constexpr TGUID IID{0xA54437EE, 0x83C5, 0x4434, {0x92, 0x4E, 0x74, 0x37, 0x37, 0x04, 0xA0, 0x3A}};
  // AObjectLinkField names the link field through which the field is read
  // (empty for a field of the data set's own object).
  virtual bool Accessible(const UnicodeString& AFieldName, const UnicodeString& AObjectLinkField) = 0;
  virtual bool AccessibleByField(TField* AField) = 0;
};

class TComponentHelper {
 public:
  TComponentHelper() = delete;
  // True when ADataSet is nil or has no protection; otherwise its answer.
  static bool DataProtectionAccessible(TComponent* AComponent, TDataSet* ADataSet, const UnicodeString& AFieldName,
                                       const UnicodeString& AObjectLinkField);
};

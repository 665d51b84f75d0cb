// The revision services of a business object: frozen copies of an object
// kept as rows of the class's own table.
#pragma once

#include "Interfaces.h"
#include "SysUtils.h"

class TZvParameters;
class TZvRevisionsData;

struct IZvBusinessRevisionServices : public virtual IInterface {
  static constexpr TGUID IID{0x00D5217A, 0xE553, 0x4078, {0x9D, 0xE4, 0x78, 0xFF, 0x68, 0xDE, 0x71, 0x51}};
  virtual UnicodeString CreateRevision(const UnicodeString& ADescription, TZvParameters* AChangedValues) = 0;
  // The class-level switch: whether the class keeps revisions at all.
  virtual bool SupportsRevisions() = 0;
  virtual void GetRevisionsData(TZvRevisionsData* AData) = 0;
  virtual void ChangeRevisionDescription(const UnicodeString& ARevisionID, const UnicodeString& ADescription) = 0;
  virtual void RevisionDelete(const UnicodeString& ARevisionID) = 0;
  virtual int32_t GetLastRevision() = 0;
  virtual bool CanCompareFieldWithRevision(int32_t AFieldCode) = 0;
};

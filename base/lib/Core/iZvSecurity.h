// The session's security service as the framework sees it: secured points
// (an agenda with the operations that can be allowed on it), the user's
// rights on them, privileges and table access. The service lives outside
// this module; only the operations used here are declared.
#pragma once

#include "Interfaces.h"

struct IZvSecurityPoint : public virtual IInterface {
  virtual UnicodeString Get_Name() = 0;
  virtual UnicodeString Get_GroupName() = 0;
  // Position of the operation in the point's list; negative when the point
  // does not define it.
  virtual int32_t GetOperationID(const TGUID& AOperation) = 0;
};

struct IZvSecurityDefinitionManager : public virtual IInterface {
  // By packed GUID; nil when the point is not defined.
  virtual IRef<IZvSecurityPoint> GetPoint(const UnicodeString& APointID) = 0;
};

// Every check answers true when allowed.
struct IZvSecurityManager : public virtual IInterface {
  virtual bool PointAccessCheck(const UnicodeString& ALoginID, const UnicodeString& APointProgID,
                                int32_t AAccessMask) = 0;
  virtual bool PrivilegeCheck(const UnicodeString& ALoginID, const UnicodeString& APrivilegeProgID) = 0;
  virtual bool GetTableAcces(const UnicodeString& ALoginID, const UnicodeString& ATableName, int32_t AAccess) = 0;
};

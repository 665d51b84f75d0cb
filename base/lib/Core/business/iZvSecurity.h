// The session's security service as the framework sees it: secured classes
// and points (an agenda with the operations that can be allowed on it),
// privileges, and the user's rights on them. The service lives outside this
// module; only the operations used here are declared. Operations this
// module never calls answer ENotImplemented unless the service overrides
// them.
#pragma once

#include "Interfaces.h"
#include "SysUtils.h"

// Identity and persistence of a definition item.
struct IZvSecurityCommon : public virtual IInterface {
  virtual UnicodeString GetID() { throw ENotImplemented(u"IZvSecurityCommon.GetID"); }
  virtual void Delete() { throw ENotImplemented(u"IZvSecurityCommon.Delete"); }
  virtual void Save() { throw ENotImplemented(u"IZvSecurityCommon.Save"); }
};

// A secured class with its ordered list of operations.
struct IZvSecurityClass : public virtual IZvSecurityCommon {
  virtual UnicodeString Get_Name() = 0;
  virtual int32_t Get_OperationCount() { throw ENotImplemented(u"IZvSecurityClass.Get_OperationCount"); }
  virtual TGUID Get_Operation(int32_t AIndex) { throw ENotImplemented(u"IZvSecurityClass.Get_Operation"); }
  virtual void Set_Name(const UnicodeString& AValue) { throw ENotImplemented(u"IZvSecurityClass.Set_Name"); }
  virtual void Set_OperationCount(int32_t AValue) { throw ENotImplemented(u"IZvSecurityClass.Set_OperationCount"); }
  virtual void Set_Operation(int32_t AIndex, const TGUID& AValue) {
    throw ENotImplemented(u"IZvSecurityClass.Set_Operation");
  }
  // Position of the operation in the list; negative when the class does not
  // define it.
  virtual int32_t GetOperationID(const TGUID& AOperation) = 0;
};

// A secured point (an agenda) and the group it is listed under.
struct IZvSecurityPoint : public virtual IZvSecurityClass {
  virtual UnicodeString Get_GroupName() = 0;
  virtual void Set_GroupName(const UnicodeString& AValue) { throw ENotImplemented(u"IZvSecurityPoint.Set_GroupName"); }
};

struct IZvSecurityPrivilege : public virtual IZvSecurityCommon {
  virtual UnicodeString Get_Name() = 0;
  virtual void Set_Name(const UnicodeString& AValue) { throw ENotImplemented(u"IZvSecurityPrivilege.Set_Name"); }
};

// The callback of the enumerations: called once per item with the data the
// caller passed (TZvSecurityEnumFunc::SecurityEnumFunc appends the item to
// the interface list behind it).
using TZvSecurityEnumFuncClass = void (*)(const IRef<IZvSecurityCommon>& AIntf, const IRef<IInterface>& EnumData);

struct IZvSecurityDefinitionManager : public virtual IInterface {
  static constexpr TGUID IID{0xE201C560, 0x3EFA, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
  virtual void EnumClasses(TZvSecurityEnumFuncClass AFunc, const IRef<IInterface>& AList) {
    throw ENotImplemented(u"IZvSecurityDefinitionManager.EnumClasses");
  }
  virtual void EnumPoints(TZvSecurityEnumFuncClass AFunc, const IRef<IInterface>& AList) {
    throw ENotImplemented(u"IZvSecurityDefinitionManager.EnumPoints");
  }
  virtual void EnumPrivileges(TZvSecurityEnumFuncClass AFunc, const IRef<IInterface>& AList) {
    throw ENotImplemented(u"IZvSecurityDefinitionManager.EnumPrivileges");
  }
  virtual IRef<IZvSecurityClass> CreateClass(const UnicodeString& AClassID) {
    throw ENotImplemented(u"IZvSecurityDefinitionManager.CreateClass");
  }
  virtual IRef<IZvSecurityClass> GetClass(const UnicodeString& AClassID) {
    throw ENotImplemented(u"IZvSecurityDefinitionManager.GetClass");
  }
  virtual int32_t GetMaskedOperations(const UnicodeString& AClassID, int32_t AMask) {
    throw ENotImplemented(u"IZvSecurityDefinitionManager.GetMaskedOperations");
  }
  virtual IRef<IZvSecurityPoint> CreatePoint(const UnicodeString& APointID) {
    throw ENotImplemented(u"IZvSecurityDefinitionManager.CreatePoint");
  }
  // By packed GUID; nil when the point is not defined.
  virtual IRef<IZvSecurityPoint> GetPoint(const UnicodeString& APointID) = 0;
  virtual int32_t GetPointMaskedOperations(const UnicodeString& APointID, int32_t AMask) {
    throw ENotImplemented(u"IZvSecurityDefinitionManager.GetPointMaskedOperations");
  }
  virtual IRef<IZvSecurityPrivilege> CreatePrivilege(const UnicodeString& APrivilegeID) {
    throw ENotImplemented(u"IZvSecurityDefinitionManager.CreatePrivilege");
  }
  // By packed GUID; nil when the privilege is not defined.
  virtual IRef<IZvSecurityPrivilege> GetPrivilege(const UnicodeString& APrivilegeID) {
    throw ENotImplemented(u"IZvSecurityDefinitionManager.GetPrivilege");
  }
};

// Every check answers true when allowed.
struct IZvSecurityManager : public virtual IInterface {
  virtual bool PointAccessCheck(const UnicodeString& ALoginID, const UnicodeString& APointProgID,
                                int32_t AAccessMask) = 0;
  virtual bool PrivilegeCheck(const UnicodeString& ALoginID, const UnicodeString& APrivilegeProgID) = 0;
  virtual bool GetTableAcces(const UnicodeString& ALoginID, const UnicodeString& ATableName, int32_t AAccess) = 0;
};

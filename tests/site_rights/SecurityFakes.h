// The security definitions and the host's security users class as the
// listings and the rights checks meet them: classes, points and privileges
// in enumeration order, the rights of one user or role as lines, and an
// object space that hands out the users class.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "BusinessObjectStubs.h"
#include "StringList.h"
#include "TestSupport.h"
#include "iBusinessClasses.h"
#include "iZRLGuids.h"
#include "iZvSecurity.h"
#include "uSecurityFunc.h"

namespace secfakes {

// A test GUID of the series; ASeries tells classes, points and operations apart.
inline TGUID Id(uint16_t ASeries, uint8_t AN) {
  // The series goes into the first field and AN into the last byte: Id(3, 0) begins with 5EC0F003
  // and ends in 00, Id(1, 1) begins with 5EC0F001 and ends in 01. Two results are equal only when
  // both arguments are.
  return TGUID{0x5EC0F000u + ASeries, 0x1234, 0x4ABC, {0x80, 0, 0, 0, 0, 0, 0, AN}};
}
inline UnicodeString Packed(const TGUID& AID) { return ZRLGuid::Pack(AID); }

// Serves both as a class and as a point; which one it is depends on the list of TDefinitions it is
// put in.
class TSecClass : public TInterfacedObject, public virtual IZvSecurityPoint {
 public:
  // The ID is stored packed, so lookups and map keys must use the packed form too. The group may
  // be left out and is then empty.
  TSecClass(const TGUID& AID, UnicodeString AName, std::vector<TGUID> AOperations, UnicodeString AGroup = {})
      : ID(Packed(AID)), Name(std::move(AName)), Operations(std::move(AOperations)), Group(std::move(AGroup)) {}
  UnicodeString ID, Name;
  std::vector<TGUID> Operations;
  UnicodeString Group;
  UnicodeString GetID() override { return ID; }
  UnicodeString Get_Name() override { return Name; }
  int32_t Get_OperationCount() override { return static_cast<int32_t>(Operations.size()); }
  // at() raises for an index outside the list. A negative index becomes a huge unsigned one and
  // raises as well.
  TGUID Get_Operation(int32_t AIndex) override { return Operations.at(static_cast<size_t>(AIndex)); }
  // The answer is the position in Operations, not a GUID: with the single entry kOperation it is
  // 0. Of duplicates the first counts, and an unknown operation gives -1.
  int32_t GetOperationID(const TGUID& AOperation) override {
    for (size_t i = 0; i < Operations.size(); ++i)
      if (Operations[i] == AOperation) return static_cast<int32_t>(i);
    return -1;
  }
  UnicodeString Get_GroupName() override { return Group; }
};

class TSecPrivilege : public TInterfacedObject, public virtual IZvSecurityPrivilege {
 public:
  TSecPrivilege(UnicodeString AID, UnicodeString AName) : ID(std::move(AID)), Name(std::move(AName)) {}
  UnicodeString ID, Name;
  UnicodeString GetID() override { return ID; }
  UnicodeString Get_Name() override { return Name; }
};

// Tests fill the public vectors directly, and their order is the order of enumeration.
class TDefinitions : public TInterfacedObject, public virtual IZvSecurityDefinitionManager {
 public:
  std::vector<IRef<TSecClass>> Classes, Points;
  std::vector<IRef<TSecPrivilege>> Privileges;
  // AList is handed to every call unchanged; the callback alone decides what to put into it.
  void EnumClasses(TZvSecurityEnumFuncClass AFunc, const IRef<IInterface>& AList) override {
    for (const auto& c : Classes) AFunc(IRef<IZvSecurityCommon>(c), AList);
  }
  void EnumPoints(TZvSecurityEnumFuncClass AFunc, const IRef<IInterface>& AList) override {
    for (const auto& p : Points) AFunc(IRef<IZvSecurityCommon>(p), AList);
  }
  void EnumPrivileges(TZvSecurityEnumFuncClass AFunc, const IRef<IInterface>& AList) override {
    for (const auto& p : Privileges) AFunc(IRef<IZvSecurityCommon>(p), AList);
  }
  // Searches Points only, so an entry of Classes is never found here. Letter case is ignored, and
  // an unknown ID gives null.
  IRef<IZvSecurityPoint> GetPoint(const UnicodeString& APointID) override {
    for (const auto& p : Points)
      if (SameText(p->ID, APointID)) return IRef<IZvSecurityPoint>(p);
    return nullptr;
  }
};

// The rights of users and roles, by ID.
class TSecurityUsers : public TInterfacedObject, public virtual IZvBusinessClass, public virtual IZvSecurityRights {
 public:
  std::map<UnicodeString, std::vector<UnicodeString>> Objects;                      // class -> "ID|text"
  // Users and roles share this map and the two below it, so a user and a role with the same ID
  // would get the same lines.
  std::map<std::pair<UnicodeString, UnicodeString>, std::vector<UnicodeString>> ObjectRights;  // (class, who)
  std::map<UnicodeString, std::vector<UnicodeString>> FunctionRights, Privileges;    // who -> lines
  // The kinds of question in the order they came, failed ones included; its size is also the
  // counter for RaiseAfter.
  std::vector<std::string> Asked;
  // Every question after this many fails (-1: none).
  int RaiseAfter = -1;

  void GetSecurityClassObjects(const UnicodeString& AClassID, TStrings* AList) override {
    // Looking up with [] creates an empty entry for an unknown class, so such a question adds no
    // lines and raises nothing. The other getters work the same way.
    Fill("objects", Objects[AClassID], AList);
  }
  void GetRoleObjectRights(const UnicodeString& AClassID, const UnicodeString& ARoleID, TStrings* AList) override {
    Fill("role-object-rights", ObjectRights[{AClassID, ARoleID}], AList);
  }
  void GetRoleFunctionRights(const UnicodeString& ARoleID, TStrings* AList) override {
    Fill("role-function-rights", FunctionRights[ARoleID], AList);
  }
  void GetRolePrivileges(const UnicodeString& ARoleID, TStrings* AList) override {
    Fill("role-privileges", Privileges[ARoleID], AList);
  }
  void GetUserObjectRights(const UnicodeString& AClassID, const UnicodeString& AUserID, TStrings* AList) override {
    Fill("user-object-rights", ObjectRights[{AClassID, AUserID}], AList);
  }
  void GetUserFunctionRights(const UnicodeString& AUserID, TStrings* AList) override {
    Fill("user-function-rights", FunctionRights[AUserID], AList);
  }
  void GetUserPrivileges(const UnicodeString& AUserID, TStrings* AList) override {
    Fill("user-privileges", Privileges[AUserID], AList);
  }
  // The remaining members give empty or zero answers, and AllOIDs leaves the list as it was.
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return {}; }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return {}; }

 private:
  // The question is recorded before the limit is checked. With RaiseAfter 1 the first has size 1
  // and is answered, the second has size 2 and raises; with 0 the first one raises already. Lines
  // are appended to whatever AList holds, and a raising call adds none.
  void Fill(const std::string& AWhat, const std::vector<UnicodeString>& ALines, TStrings* AList) {
    Asked.push_back(AWhat);
    if (RaiseAfter >= 0 && static_cast<int>(Asked.size()) > RaiseAfter) throw Exception(u"Práva nelze načíst");
    for (const UnicodeString& line : ALines) AList->Add(line);
  }
};

class TSecurityObjectSpace : public TZvObjectSpaceStub {
 public:
  // Made together with the object space, so a test can fill in rights before the listing asks for
  // the class.
  IRef<TSecurityUsers> Users = MakeObj<TSecurityUsers>();
  // Every request gets the same users object; any other class ID gives null.
  IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) override {
    if (ACLSID == CLSID_ZvSecurityUsers) return IRef<IZvBusinessClass>(Users);
    return nullptr;
  }
};

// Copies the list into plain strings, which a test can compare as a whole and print on failure.
inline std::vector<std::string> Lines(const TStrings& AList) {
  std::vector<std::string> r;
  for (int i = 0; i < AList.Count(); ++i) r.push_back(S8(AList.Strings(i)));
  return r;
}

}  // namespace secfakes

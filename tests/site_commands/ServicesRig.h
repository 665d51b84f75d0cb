// Business objects with plain fields for the site services' tests: one
// object per class, loaded, made new and saved into a shared log.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "BusinessObjectStubs.h"
#include "CommandsRig.h"

namespace sitecommands {

class TFieldObject : public TZvBusinessObjectStub {
 public:
  TFieldObject(std::vector<std::string>& ALog, std::string AName) : fLog(ALog), fName(std::move(AName)) {}
  std::map<UnicodeString, UnicodeString> Fields;
  void Load(const UnicodeString& AOID, const TZvParameters*) override { fLog.push_back(fName + " Load " + S8(AOID)); }
  void New() override { fLog.push_back(fName + " New"); }
  void Save() override { fLog.push_back(fName + " Save"); }
  UnicodeString GetFieldValueAsString(const UnicodeString& AName) override {
    auto it = Fields.find(AName);
    return it == Fields.end() ? UnicodeString() : it->second;
  }
  void SetFieldValueAsString(const UnicodeString& AName, const UnicodeString& AValue) override {
    Fields[AName] = AValue;
  }

 private:
  std::vector<std::string>& fLog;
  std::string fName;
};

class TServiceClass : public TInterfacedObject, public virtual IZvBusinessClass {
 public:
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return {}; }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return {}; }
};

// The rig with objects by class: a test names the classes it needs.
class ServicesRig : public CommandsRig {
 protected:
  void SetUp() override {
    CommandsRig::SetUp();
    Space->MakeObject = [this](const TGUID& AClass) -> IRef<IZvBusinessObject> {
      auto it = Objects.find(AClass);
      return it == Objects.end() ? nullptr : IRef<IZvBusinessObject>(it->second);
    };
  }
  void TearDown() override {
    Objects.clear();
    CommandsRig::TearDown();
  }
  IRef<TFieldObject> Object(const TGUID& AClass, const std::string& AName) {
    auto& slot = Objects[AClass];
    if (!slot) slot = MakeObj<TFieldObject>(Log, AName);
    return slot;
  }
  std::map<TGUID, IRef<TFieldObject>> Objects;
  std::vector<std::string> Log;
};

}  // namespace sitecommands

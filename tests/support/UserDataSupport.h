// The rig of the user-data, history, data-protection and revision tests: an
// object space over the SQLite test session whose database defines user
// fields for the firms, a company cache, the firm table, the table T of
// the direct save with its primary key read from KEYS, and the system
// class's statement and primary-key actions.
#pragma once

#include <gtest/gtest.h>

#include "BusObjSupport.h"
#include "FloatFormat.h"
#include "Lists.h"
#include "TestStorage.h"
#include "iZRLGuids.h"
#include "uError.h"
#include "uRepObj.h"
#include "uZvSQLite3.h"


// An object space whose database defines the firms' user fields.
class TUdSpace : public TZvObjectSpace, public virtual IZvUserDefinedStructureService {
 public:
  explicit TUdSpace(const IRef<IZvApplicationContext>& AContext) : TZvObjectSpace(AContext, true) {
    StructureManager::Read([&](const IRef<IZvStructureManager>& m) { m->CreateNewStructure(Definition); });
  }
  void Add(const UnicodeString& AName, int32_t ACode, TZvDataType AType,
           TZvBusinessFieldKinds AKind = ZvFieldKinds({fkPersistent}), int32_t APrecision = 0) {
    TZvBusinessFieldDescRecord r;
    r.Name = AName;
    r.Code = ACode;
    r.DataType = AType;
    r.Size = 50;
    r.Precision = APrecision;
    r.Kind = AKind;
    r.CLSID = kTestFirmClass;
    r.SetDisplayLabel(AName);
    Definition->RegisterField(r);
  }
  void ClearStructures() override {}
  void GetStructure(const TGUID&, const TGUID&, IRef<IInterface>& AStructure) override { AStructure = Definition; }
  IRef<IZvStructureDefinition> Definition;
};

// The test firm with its link and rows in memory, so it can be saved.
class TUdFirm : public TTestFirm {
 public:
  explicit TUdFirm(IRef<IZvApplicationContext> AContext) : TTestFirm(std::move(AContext)) {
    Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
    Collections[8] = Rows;
  }
  IRef<TTestCollection> Rows = MakeObj<TTestCollection>();
};

// A history entry: "Value" (text), "ValidFrom" and "Status", named by its
// valid-from date unless a name is given.
inline TZvParameter* ZvTestAddHistoryEntry(TZvParameter* AEntries, TDateTime AFrom, const UnicodeString& AValue,
                                           int32_t AStatus, const UnicodeString& AName = UnicodeString()) {
  TZvParameter* e = AEntries->NewFromDataType(dtList, AName.empty() ? FloatToStr(AFrom) : AName);
  e->NewFromDataType(dtString, u"Value")->SetAsString(AValue);
  e->NewFromDataType(dtDateTime, u"ValidFrom")->SetAsDateTime(AFrom);
  e->NewFromDataType(dtInteger, u"Status")->SetAsInteger(AStatus);
  return e;
}

class UserDataFixture : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kTestFirmClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TUdFirm>(app.Context()).get()));
      return OtherClass(ACLSID);
    };
    os = MakeObj<TUdSpace>(app.Context());
    os->Open(kTestConnection, u"", false);
    os->SetOnCentralCache([this](TObject*) { return IRef<IZvCentralCache>(central); });
    os->SetOnCompanyCache([this](TObject*) { return IRef<IZvCompanyCache>(company); });
    os->Add(u"X_Code", 800003, dtString);
    os->Add(u"U_Note", 1000002, dtString);
    os->Add(u"U_Amount", 1000003, dtFloat, ZvFieldKinds({fkPersistent}), 2);
    os->Add(u"U_Other", 1000004, dtString);
    ZvTestDefineFirmTable(Sql());
    Sql().Exec(
        u"create table T(ID VARCHAR(10), X_CODE VARCHAR(10));"
        u"insert into T values('0000000107', 'old');"
        u"create table KEYS(TBL VARCHAR(10), POS INTEGER, N VARCHAR(10));"
        u"insert into KEYS values('T', 1, 'ID');");
    // The system class runs given statements (2) and reads primary keys (18).
    auto& system = Sql().DefineClass(CLSID_ZvSystemClass);
    system.SetCmdClassAction(2, u"{SQL}");
    system.SetCmdClassAction(18, u"select N from KEYS where TBL = :TableName order by POS");
    TZvPersistSQLClassDescriptor d(app.Context());
    ASSERT_TRUE(d.Open(kTestFirmClass, toWriteOnly));
    d.BeginUpdate();
    d.TableName = u"T";
    d.EndUpdate();
  }
  void TearDown() override {
    os = nullptr;
    BusObjFixture::TearDown();
  }
  TTestSQLSession& Sql() { return *backend->Session(os->GetConnection()->GetSessionID())->SQL; }
  // The stored firm "Firma A", loaded.
  IRef<TUdFirm> Firm() { return IRef<TUdFirm>(dynamic_cast<TUdFirm*>(os->CreateObject(kTestFirmClass).get())); }
  IRef<TUdFirm> Loaded() {
    IRef<TUdFirm> f = Firm();
    f->Load(u"0000000107", nullptr);
    return f;
  }
  UnicodeString Packed() const { return ZRLGuid::Pack(kTestFirmClass); }
  // The user-data value stored for the firm under a code.
  void Store(int32_t ACode, const UnicodeString& AValue, TZvDataType AType = dtString) {
    store->Stored(Packed(), u"0000000107").NewFromDataType(AType, IntToStr(ACode))->SetAsString(AValue);
  }
  UnicodeString Column(const UnicodeString& ASQL) {
    TZvSQLite3Statement s(*Sql().Database, ASQL);
    return s.Step() ? s.ColumnText(0) : u"<none>";
  }

  IRef<TUdSpace> os;
  IRef<TTestCompanyCache> company = MakeObj<TTestCompanyCache>();
};

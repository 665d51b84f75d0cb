// The card class of the code tests: an in-process SQLite table of cards
// reached through the class's persist actions, the series store and the
// class's code settings and formula (a code field of 20 characters unless a
// test describes it otherwise).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "BusinessObjectStubs.h"
#include "DynSqlLinkSupport.h"
#include "TestSupport.h"
#include "iBusinessStructure.h"
#include "iPersistActions.h"
#include "uBusinessStructure.h"
#include "uParams.h"
#include "uRowBuffer.h"
#include "uZvGenCodeManager.h"
#include "uZvSQLite3.h"


// Stands in for the database and class registry that a code generator talks to. The space hands
// out a dummy object with the code settings and formula, and class services that wrap SQL in
// persist actions. An action logs its inputs, runs on the in-memory SQLite table and yields rows
// one at a time. The space, its services and the actions append to one shared log, so a test can
// check the order of calls as well as the results. The field description lives in a global
// structure manager, so the rig registers it on construction and removes it on destruction.
inline constexpr TGUID kCardClass{0xC0DE0001, 0x1, 0x1, {1, 2, 3, 4, 5, 6, 7, 8}};
inline constexpr TGUID kCardPersist{0xC0DE0002, 0x1, 0x1, {1, 2, 3, 4, 5, 6, 7, 8}};
inline constexpr TGUID kUndescribedClass{0xC0DE0003, 0x1, 0x1, {1, 2, 3, 4, 5, 6, 7, 8}};
inline constexpr int32_t kCodeField = 7;
inline constexpr int32_t kHighestAction = 40;

// A persist action running one statement on the cards database: its named
// parameters bound from the inputs, each row read into a buffer of text
// columns (a column named Hidden as a flag).
class TCardAction : public TInterfacedObject, public virtual IZvPersistAction, public virtual IZvPersistActionDontUse {
 public:
  // Database and log are held by reference, so both must outlive the action.
  TCardAction(TZvSQLite3Database& ADb, UnicodeString ASQL, std::vector<UnicodeString>& ALog)
      : fDb(ADb), fSQL(std::move(ASQL)), fLog(ALog) {}
  TZvInputRowBuffer* GetInputParams() override { return &Inputs; }
  void ReleaseAction() override { fLog.push_back(u"release"); }
  void MarkInputParametersUnstable() override { fLog.push_back(u"unstable"); }
  bool ReadLine(TZvParameters*) override { return false; }
  int32_t GetRowsAffected() override { return 0; }
  void ExecuteSQL(const UnicodeString&, bool) override {}
  void Prepare(TZvRowBufferStructure*) override {}
  void Close() override {}
  // The call is logged with its inputs in the order they were added, for instance "execute Firm=7
  // Formula=FA _____%". This happens before the failure check, so a refused run still appears in
  // the log.
  void Execute(bool ACanCache) override {
    UnicodeString inputs;
    TZvRowBufferStructure& st = Inputs.Structure();
    for (int32_t i = 0; i < st.FieldCount(); ++i) inputs += u" " + st.Fields(i).fFieldName + u"=" + Inputs.GetDataAsString(i);
    fLog.push_back(UnicodeString(ACanCache ? u"execute cached" : u"execute") + inputs);
    if (FailWith) throw Exception(FailWith);
    // A new statement for each run puts reading back before the first row.
    fStatement = std::make_unique<TZvSQLite3Statement>(fDb, fSQL);
    for (int p = 1; p <= fStatement->ParamCount(); ++p) {
      // SQLite numbers parameters from 1 and keeps the marker in the name, so ":Formula" loses its
      // first character before it is compared with the inputs. An input the SQL does not name,
      // such as Firm, is logged but not bound; a parameter without an input stays NULL.
      const UnicodeString name = fStatement->ParamName(p).substr(1);
      for (int32_t i = 0; i < st.FieldCount(); ++i)
        if (AnsiSameText(st.Fields(i).fFieldName, name)) fStatement->BindText(p, Inputs.GetDataAsString(i));
    }
  }
  // Returns false before the first Execute and after the last row. Each row gets its own buffer,
  // so a pointer from GetReadBuffer holds only until the next successful ReadLine.
  bool ReadLine() override {
    if (!fStatement || !fStatement->Step()) return false;
    fRow = std::make_unique<TZvInputRowBuffer>();
    for (int i = 0; i < fStatement->ColumnCount(); ++i) {
      // Only the text "1" sets the flag; 0 and NULL both read as false.
      if (fStatement->ColumnName(i) == u"Hidden") fRow->NewBoolData(u"Hidden", fStatement->ColumnText(i) == u"1");
      else fRow->NewStrData(fStatement->ColumnName(i), fStatement->ColumnText(i));
    }
    return true;
  }
  TZvCustomRowBuffer* GetReadBuffer() override { return fRow.get(); }

  TZvInputRowBuffer Inputs;
  // When set, Execute raises an exception with this text after logging; null lets the statement
  // run.
  const char16_t* FailWith = nullptr;

 private:
  TZvSQLite3Database& fDb;
  UnicodeString fSQL;
  std::vector<UnicodeString>& fLog;
  std::unique_ptr<TZvSQLite3Statement> fStatement;
  std::unique_ptr<TZvInputRowBuffer> fRow;
};

class TCardServices : public TInterfacedObject, public virtual IZvObjectSpaceClassServices {
 public:
  TCardServices(TZvSQLite3Database& ADb, std::vector<UnicodeString>& ALog) : fDb(ADb), fLog(ALog) {}
  IRef<IZvObjectSpaceInternalServices> GetObjectSpaceServices() override { return nullptr; }
  IRef<IZvBusinessClass> GetCommonBusinessClass() override { return nullptr; }
  // Uses ClassSQL as it stands at the time of the call, so a test must replace the query before
  // the generator asks for its action. The action number is only logged and does not select a
  // statement.
  IRef<IZvPersistAction> GetFastClassAction(int32_t AActionCode, bool) override {
    fLog.push_back(u"class action " + IntToStr(AActionCode));
    return Made(ClassSQL);
  }
  // Builds its action without Made, so FailWith does not reach it.
  IRef<IZvPersistAction> GetFastObjectAction(int32_t AActionCode, const UnicodeString& AOID, bool) override {
    fLog.push_back(u"object action " + IntToStr(AActionCode) + u" " + AOID);
    IRef<TCardAction> a = MakeObj<TCardAction>(fDb, u"SELECT Name FROM Cards WHERE ID = :ID", fLog);
    a->Inputs.NewStrData(u"ID", AOID);
    return IRef<IZvPersistAction>(a);
  }
  IRef<IZvPersistAction> Made(const UnicodeString& ASQL) {
    IRef<TCardAction> a = MakeObj<TCardAction>(fDb, ASQL, fLog);
    // Copied when the action is made; a later change affects only actions made afterwards.
    a->FailWith = FailWith;
    return IRef<IZvPersistAction>(a);
  }
  // The highest code is the last one in text order, which agrees with number order because bodies
  // are padded to one width: 'FA 00038' sorts above 'FA 00037'. In the mask each "_" stands for
  // one character and "%" for any rest.
  UnicodeString ClassSQL =
      u"SELECT Code FROM Cards WHERE Code LIKE :Formula ORDER BY Code DESC LIMIT 1";
  const char16_t* FailWith = nullptr;

 private:
  TZvSQLite3Database& fDb;
  std::vector<UnicodeString>& fLog;
};

// The series store: the last code of each mask.
class TCodeStore : public TInterfacedObject, public virtual IZvCodeGenerators {
 public:
  // An unknown mask reads as an empty code, and the lookup adds an empty entry for it.
  UnicodeString ReadLastCode(const UnicodeString& AMask) override { return Last[AMask]; }
  void WriteLastCode(const UnicodeString& AMask, const UnicodeString& ACode) override {
    Last[AMask] = ACode;
    Writes.push_back(AMask + u" <- " + ACode);
  }
  std::map<UnicodeString, UnicodeString> Last;
  // Only calls of WriteLastCode are noted here; a test that fills Last directly leaves this list
  // empty.
  std::vector<UnicodeString> Writes;
};

// The dummy object of the card class: its persistence class, code settings
// and formula, and the store when the class has one.
class TCardClass : public TZvBusinessObjectStub,
                   public virtual IZvBusinessPersistence,
                   public virtual IZvCodeFormulaProvider,
                   public virtual IZvCodeGeneratorsProvider {
 public:
  bool GetConnected() override { return true; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return nullptr; }
  TGUID GetPersistCLSID() override { return Persist; }
  void GetCodeSettings(int32_t& AAction, int32_t& AFieldCode, TZvParameters*) override {
    AAction = Action;
    // Must be the same field code that DescribeCodeField registers, since the maximum code length
    // comes from that field's description.
    AFieldCode = kCodeField;
  }
  UnicodeString GetCodeFormula(const IRef<IZvContext>&) override { return Formula; }
  IRef<IZvCodeGenerators> GetCodeGenerators(TZvParameters*) override { return IRef<IZvCodeGenerators>(Store); }

  TGUID Persist = kCardPersist;
  int32_t Action = kHighestAction;
  // Prefix "FA" padded to 3 characters, a body of 5 and no suffix: the mask is "FA _____%" and the
  // first code "FA 00001", 8 of the 20 characters.
  UnicodeString Formula = u"FA;3;N;5;;0;N;N;A";
  IRef<TCodeStore> Store = MakeObj<TCodeStore>();
};

// A class that answers its persistence but offers no code formula.
class TPlainClass : public TZvBusinessObjectStub, public virtual IZvBusinessPersistence {
 public:
  bool GetConnected() override { return true; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return nullptr; }
  TGUID GetPersistCLSID() override { return kCardPersist; }
};

class TCardSpace : public TTestDynSqlInternalSpace {
 public:
  // The card object is shared, so a test can change its formula or store between calls; every
  // other class id gets a new plain object.
  IRef<IZvBusinessObject> GetDummyObject(const TGUID& AClsid) override {
    if (AClsid == kCardClass) return IRef<IZvBusinessObject>(Card);
    return IRef<IZvBusinessObject>(MakeObj<TPlainClass>());
  }
  IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID& AClsid) override {
    // The same services are returned for any class; only the log tells which one was asked for.
    Log.push_back(u"services " + UnicodeString(AClsid == kCardPersist ? u"card" : u"other"));
    return IRef<IZvObjectSpaceClassServices>(Services);
  }
  // Database and log are declared before Services, which takes references to them: they are built
  // first and destroyed last.
  TZvSQLite3Database Db{u":memory:"};
  std::vector<UnicodeString> Log;
  IRef<TCardClass> Card = MakeObj<TCardClass>();
  IRef<TCardServices> Services = MakeObj<TCardServices>(Db, Log);
};

inline void DescribeCodeField(const TGUID& AClass, int32_t ASize) {
  StructureManager::Read([&](const IRef<IZvStructureManager>& AManager) {
    IRef<IZvStructureDefinition> def;
    AManager->GetStructure(AClass, def);
    TZvBusinessFieldDescRecord r;
    r.Code = kCodeField;
    r.Name = u"Code";
    r.DataType = dtString;
    r.Size = ASize;
    def->RegisterField(r);
  });
}

// Does nothing when the manager does not offer the service that removes structures.
inline void ForgetStructure(const TGUID& AClass) {
  StructureManager::Read([&](const IRef<IZvStructureManager>& AManager) {
    if (IRef<IZvStructureManagerService> s = Supports<IZvStructureManagerService>(AManager)) s->RemoveStructure(AClass);
  });
}

inline std::vector<UnicodeString> Names(const TZvParameters& AParams) {
  std::vector<UnicodeString> r;
  for (TZvParameter* p : AParams) r.push_back(p->Name());
  return r;
}

// The cards table and the class's code field described.
struct CardsRig {
  CardsRig() {
    space->Db.Execute(u"PRAGMA case_sensitive_like = ON;"
                      u"CREATE TABLE Cards (ID VARCHAR(10), Code VARCHAR(20), Name VARCHAR(40), Hidden INTEGER,"
                      u" Predecessor VARCHAR(10));");
    DescribeCodeField(kCardClass, 20);
  }
  // The description would otherwise outlive the rig and be met by the next test.
  ~CardsRig() { ForgetStructure(kCardClass); }
  // Takes one or more bracketed pairs, such as "('1', 'FA 00037'), ('2', 'FB 00090')"; the
  // remaining columns stay NULL.
  void Cards(const UnicodeString& AValues) { space->Db.Execute(u"INSERT INTO Cards (ID, Code) VALUES " + AValues); }

  IRef<TCardSpace> space = MakeObj<TCardSpace>();
};

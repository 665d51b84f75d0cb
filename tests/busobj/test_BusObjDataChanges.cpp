// The change list of a save or delete (fields in display form, owned
// parts and owned rows, plain and document links) and the data-change
// log: which operations the session's settings log, the record a save
// writes in its transaction, and a failing record rolling the save back.
#include <gtest/gtest.h>

#include "BusObjSupport.h"
#include "Lists.h"
#include "TestStorage.h"
#include "iZRLGuids.h"
#include "uError.h"

namespace {

// The last three codes are registered as fields in SetUp. The rows code is not, so it has to match
// a collection field the firm class already has; TChgFirm uses it as the key into Collections and
// in IsCollectionLoaded.
constexpr int32_t kChgRowsCode = 8;
constexpr int32_t kChgPartCode = 20;
constexpr int32_t kChgDocumentCode = 21;
constexpr int32_t kChgDocumentTypeCode = 22;

// The firm class and a row class whose changes are logged.
class TChgFirmClass : public TTestFirmClass {
 public:
  bool SupportsDataChangesLogging() const override { return true; }
};
class TChgRowClass : public TTestRowClass {
 public:
  bool SupportsDataChangesLogging() const override { return true; }
};
// One instance is built on first use and lives to the end of the program, so the class reference
// handed to each TChgFirm constructor stays valid for as long as the object does.
const TChgFirmClass& ChgFirmClass() {
  static TChgFirmClass c;
  return c;
}
const TChgRowClass& ChgRowClass() {
  static TChgRowClass c;
  return c;
}

class TChgRow : public TTestBufferObject {
 public:
  explicit TChgRow(IRef<IZvApplicationContext> AContext)
      : TTestBufferObject(kTestRowClass, ChgRowClass(), std::move(AContext)) {
    Own = {1, 5};
  }
};

// A moniker of a document link.
class TChgDocumentMoniker : public TBoundMoniker, public virtual IZvDocumentLinkMoniker {
 public:
  using TBoundMoniker::TBoundMoniker;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    // The document link interface is answered here first and other requests fall through to the
    // plain moniker, so this class is a bound moniker that can also be recognised as a document
    // link.
    if (ZvQueryOwnInterfaces<IZvDocumentLinkMoniker>(this, iid, obj) == S_OK) return S_OK;
    return TBoundMoniker::QueryInterface(iid, obj);
  }
};

// A firm with owned rows (loaded unless told), an owned part, a plain
// link and a document link with its type.
class TChgFirm : public TTestBufferObject {
 public:
  explicit TChgFirm(IRef<IZvApplicationContext> AContext)
      : TTestBufferObject(kTestFirmClass, ChgFirmClass(), std::move(AContext)) {
    Own = {1, 3, 4, 5, 6, 7, 9, kChgPartCode, kChgDocumentCode, kChgDocumentTypeCode};
    Rows = MakeObj<TTestCollection>();
    // The same collection is held twice: Rows keeps the concrete type for AddRow, and the entry in
    // Collections is how it is found by field code.
    Collections[kChgRowsCode] = IRef<IZvBusinessMonikerCollection>(Rows);
    // The three links start with monikers that have no object bound. A test that needs a named
    // target or a changed part replaces the entry.
    Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
    Links[kChgPartCode] = MakeObj<TBoundMoniker>(kTestRowClass, nullptr);
    Links[kChgDocumentCode] = IRef<TBoundMoniker>(MakeObj<TChgDocumentMoniker>(kTestFirmClass, nullptr));
  }
  UnicodeString GetDisplayName() override {
    // A set LongName wins over the stored name, so a test can give the log record an overlong name
    // without writing it into the name field. Otherwise the value of field 1 is used, or an empty
    // text while there is none.
    if (!LongName.empty()) return LongName;
    auto it = Values.find(1);
    return it == Values.end() ? UnicodeString() : it->second->GetAsString();
  }
  // RowsLoaded lets a test make the collection look unloaded while its rows are still in it.
  bool IsCollectionLoaded(int32_t ACode) override { return ACode == kChgRowsCode && RowsLoaded; }
  // The row is bound to its moniker by reference, so edits made through the test's own pointer
  // after this call are seen by the collection too.
  void AddRow(const IRef<TChgRow>& ARow) {
    Rows->Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(ARow)));
  }
  IRef<TTestCollection> Rows;
  bool RowsLoaded = true;
  UnicodeString LongName;
  // With SaveRows the bound rows are saved with the firm.
  bool SaveRows = false;

 protected:
  // Rows are saved after the base class has saved its children, and monikers without an object are
  // skipped. It is off by default because the other tests add rows that have no table to be saved
  // to.
  void SaveChildren() override {
    TTestBufferObject::SaveChildren();
    if (!SaveRows) return;
    for (const IRef<TBoundMoniker>& m : Rows->Rows)
      if (m->Object) m->Object->Save();
  }
};

// The moniker factory names the objects of new monikers "Doklad <oid>"
// and keeps the classes asked for.
class TChgMonikerMaker : public TTestMonikerMaker {
 public:
  // Whatever class is asked for, the moniker gets a fresh firm named after the OID. A text such as
  // "Doklad 0000000300" therefore proves which OID was requested, and Classes proves which class.
  IRef<IZvBusinessMoniker> NewMoniker(const TGUID& AClassID, const UnicodeString& AOID) override {
    Classes.push_back(AClassID);
    IRef<TTestFirm> named = MakeObj<TTestFirm>();
    named->Values[1].reset(TZvParameter::CreateFromDataType(dtString, u"Name"));
    named->Values[1]->SetAsString(u"Doklad " + AOID);
    return IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(AClassID, IRef<IZvBusinessObject>(named)));
  }
  std::vector<TGUID> Classes;
};

// A record of the log class: what it was given and whether its save ran
// inside a transaction of the session.
class TChgLogRecord : public TZvBusinessObjectStub, public virtual IZvDataChangesLog {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvDataChangesLog, IZvBusinessObject>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  void SetExplicitTransaction(bool AValue) override { Explicit = AValue; }
  void NewWithoutIdentity() override { MadeNew = true; }
  void Save() override {
    // The count goes up before the hook runs, so a save whose hook throws is still counted.
    ++Saves;
    if (OnSave) OnSave();
  }
  void SetCLSID(const UnicodeString& AValue) override { CLSID = AValue; }
  void SetObj_ID(const UnicodeString& AValue) override { OID = AValue; }
  void SetStatus(int32_t AValue) override { Status = AValue; }
  void SetLogData(TStream* AValue) override {
    // The stream is parsed at once into a list the record owns. The stream pointer itself is not
    // kept, so the data can be checked long after the save.
    Data = std::make_unique<TZvParameters>();
    Data->LoadFromStream(*AValue);
  }
  void SetObjectName(const UnicodeString& AValue) override { ObjectName = AValue; }
  TZvLogDataFormat GetLogDataFormat() override { return Format; }
  void SetLogDataFormat(TZvLogDataFormat AValue) override { Format = AValue; }
  bool Explicit = false;
  bool MadeNew = false;
  int Saves = 0;
  std::function<void()> OnSave;
  UnicodeString CLSID, OID, ObjectName;
  // Starts at -1 because 0, 1 and 2 are the values of insert, update and delete; a record whose
  // status was not set can't pass for an insert.
  int32_t Status = -1;
  std::unique_ptr<TZvParameters> Data;
  TZvLogDataFormat Format = ldfBinary;
};

// The entries as "name=value{children}", blank-separated.
UnicodeString ChgText(const TZvParameter* AList) {
  // A parameter "Name;0" with value B and one child "O" with value A becomes "Name;0=B{O=A}". The
  // recursion handles any depth, and an empty list gives an empty text, which the tests read as
  // nothing changed.
  UnicodeString r;
  for (int32_t i = 0; i < AList->Count(); ++i) {
    const TZvParameter* p = AList->GetParam(i);
    if (!r.empty()) r += u" ";
    r += p->Name() + u"=" + p->GetAsString();
    if (p->Count() > 0) r += u"{" + ChgText(p) + u"}";
  }
  return r;
}

class BusObjDataChanges : public BusObjFixture {
 protected:
  // Set in the constructor, so that the recording moniker maker is already in place when
  // BusObjFixture::SetUp runs.
  BusObjDataChanges() {
    maker = documents;
    monikers = maker;
  }
  void SetUp() override {
    BusObjFixture::SetUp();
    // Part_ID differs from Document_ID by fkOwned: an owned part is written with its own field
    // changes nested inside, while a link that is not owned is written as a display name.
    ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, u"Part_ID", kChgPartCode, dtString, 10,
                        ZvFieldKinds({fkPersistent, fkObjectLink, fkOwned}), u"", kTestRowClass);
    ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, u"Document_ID", kChgDocumentCode, dtString, 10,
                        ZvFieldKinds({fkPersistent, fkObjectLink}), u"Doklad", kTestFirmClass);
    ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, u"DocumentType", kChgDocumentTypeCode, dtString, 10);
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      // The temporary that holds the new object lives until the end of the return expression, so
      // the returned IRef has its own reference before the temporary lets go.
      if (ACLSID == kTestFirmClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TChgFirm>(app.Context()).get()));
      if (ACLSID == kTestRowClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TChgRow>(app.Context()).get()));
      if (ACLSID == CLSID_ZvDataChangesLog) {
        IRef<TChgLogRecord> r = MakeObj<TChgLogRecord>();
        // The hook reads os when the record is saved, not when the hook is made. That is why this
        // factory can be installed before os is opened further down.
        r->OnSave = [this] { InTransaction.push_back(Supports<IZvObjectSpaceInternalServices>(os)->GetInTransaction()); };
        // A second reference is kept here so the tests can inspect a record after the code that
        // created it has released it.
        Records.push_back(r);
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(r.get()));
      }
      return OtherClass(ACLSID);
    };
    // Document type FA is entered under the row class, and no other type is entered. A document of
    // type FA therefore resolves to kTestRowClass, and one of type FV to no class.
    factory->LocalStorage->Put(CLASSES_ROOT, u"\\DataDocuments", ZRLGuid::Pack(kTestRowClass), Variant(u"FA"));
    settings = &world.DefineClassObject(CLSID_ZvDataChanges);
    os = OpenFirmSpace();
  }
  void TearDown() override {
    // The document classes are kept per thread rather than in the fixture, so they are freed
    // explicitly. Records and the object space are then let go before the base fixture takes down
    // what they were built on.
    ZvFreeThreadDocumentClasses();
    Records.clear();
    os = nullptr;
    BusObjFixture::TearDown();
  }

  static void Put(TZvParameters& AData, const char16_t* AName, const UnicodeString& AValue) {
    AData.NewFromDataType(dtString, AName)->SetAsString(AValue);
  }
  // A firm loaded from given values (no database).
  IRef<TChgFirm> Firm(const UnicodeString& ADocumentType = u"FA") {
    // Loading from a parameter list makes these values the originals that later changes are
    // compared with. The document type decides whether the original document link can be named: FA
    // can, FV makes the change list fail.
    IRef<TChgFirm> f = MakeObj<TChgFirm>(app.Context());
    TZvParameters d;
    Put(d, u"Name", u"A");
    Put(d, u"Code", u"K1");
    Put(d, u"Note", u"text");
    Put(d, u"Firm_ID", u"0000000000");
    Put(d, u"Document_ID", u"0000000300");
    Put(d, u"DocumentType", ADocumentType);
    d.NewFromDataType(dtInteger, u"ObjVersion")->SetAsInteger(3);
    f->Load(u"0000000107", &d);
    return f;
  }
  // ALoaded picks a stored row with originals, which yields an update or a delete; otherwise the
  // row is new and yields an insert. AConnected is needed where the row has to write a log record
  // itself, not just be listed by its owner.
  IRef<TChgRow> Row(const UnicodeString& AOID, const UnicodeString& AName, bool ALoaded, bool AConnected = false) {
    IRef<TChgRow> r = MakeObj<TChgRow>(app.Context());
    if (AConnected) r->ConnectToObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(os); });
    if (ALoaded) {
      TZvParameters d;
      Put(d, u"Code", u"C");
      Put(d, u"Name", AName);
      r->Load(AOID, &d);
    } else {
      r->NewWithIdentity(AOID);
      r->SetFieldValueAsString(u"Name", AName);
    }
    return r;
  }
  // Besides returning the text, the call has an effect on the objects: owned parts and rows that
  // enter the list are marked as belonging to the owner's record. One test below calls it for that
  // effect alone.
  static UnicodeString Changes(TZvCustomBusinessObject& AObject, TZvBusinessObjectOperation AOperation) {
    TZvParameters list;
    AObject.SaveChangesToParameters(&list, AOperation);
    return ChgText(&list);
  }
  // A firm of the table, loaded through the object space.
  IRef<TChgFirm> StoredFirm() {
    // Created through the object space and read from the table by the null parameter list, so
    // unlike Firm() this object can be saved, deleted and logged.
    IRef<IZvBusinessObject> bo = os->CreateObject(kTestFirmClass);
    IRef<TChgFirm> f(dynamic_cast<TChgFirm*>(bo.get()));
    f->Load(u"0000000107", nullptr);
    return f;
  }
  // The bits select operations by their order: 4 logs deletes (operation 2) and 2 logs updates
  // (operation 1). The whole list is replaced, so classes other than the firm log nothing.
  void LogBits(int32_t ABits) { settings->DataChanges = {{ZRLGuid::Pack(kTestFirmClass), ABits}}; }

  IRef<TChgMonikerMaker> documents = MakeObj<TChgMonikerMaker>();
  TTestClassInfo* settings = nullptr;
  IRef<TZvObjectSpace> os;
  std::vector<IRef<TChgLogRecord>> Records;
  std::vector<bool> InTransaction;
};

}  // namespace

TEST_F(BusObjDataChanges, FieldEntriesInDisplayForm) {
  IRef<TChgFirm> f = Firm();
  EXPECT_EQ(Changes(*f, boUpdate), u"");
  f->SetFieldValueAsString(u"Name", u"B");
  // An update keeps the loaded value as the child O. The insert below has no original to show, so
  // the same change comes out as "Name;0=B" alone.
  EXPECT_EQ(Changes(*f, boUpdate), u"Name;0=B{O=A}");
  EXPECT_EQ(Changes(*f, boInsert), u"Name;0=B");
  f->SetFieldValueAsString(u"Note", u"jiný text");
  // The content of the note is not written. Both the new value and the original are replaced by
  // the word "Změna", and the delete below does the same.
  EXPECT_EQ(Changes(*f, boUpdate), u"Name;0=B{O=A} Note;0=Změna{O=Změna}");
  // A delete writes the originals that are not defaults; the document
  // link's original is named through the class of its type.
  EXPECT_EQ(Changes(*f, boDelete),
            u"Name;0=A Code;0=K1 Note;0=Změna Document_ID;0=Doklad 0000000300 DocumentType;0=FA");
  // The list is appended to.
  TZvParameters list;
  list.NewFromDataType(dtString, u"before");
  f->SaveChangesToParameters(&list, boInsert);
  // The entry already there plus Name and Note make three.
  EXPECT_EQ(list.Count(), 3);

  // A new object at its defaults changes nothing, empty links included.
  IRef<TChgFirm> fresh = MakeObj<TChgFirm>(app.Context());
  fresh->NewWithIdentity(u"0000000900");
  EXPECT_EQ(Changes(*fresh, boInsert), u"");
}

TEST_F(BusObjDataChanges, LinksByDisplayName) {
  IRef<TChgFirm> f = Firm();
  IRef<TTestFirm> target = NewFirm();
  target->Values[1].reset(TZvParameter::CreateFromDataType(dtString, u"Name"));
  target->Values[1]->SetAsString(u"Cíl");
  f->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(target));
  f->SetFieldValueAsString(u"Firm_ID", u"0000000200");
  EXPECT_EQ(Changes(*f, boUpdate), u"Firm_ID;0=Cíl{O=Žádný odkaz}");
  target->Values[1]->SetAsString(u"");
  EXPECT_EQ(Changes(*f, boUpdate), u"Firm_ID;0=Odkaz bez názvu{O=Žádný odkaz}");

  // The original of a document link: its class comes from the document
  // classes through the type kept with the originals.
  f->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(target));
  f->SetFieldValueAsString(u"Firm_ID", u"0000000000");
  f->SetFieldValueAsString(u"Document_ID", u"0000000301");
  // Earlier steps may have asked for monikers, so the record is emptied to count just the requests
  // of the next call.
  documents->Classes.clear();
  // The new value is named through the link's current moniker, which has no object bound. The
  // original no longer has a moniker, so one is made from its OID and the class found for type FA.
  EXPECT_EQ(Changes(*f, boUpdate), u"Document_ID;0=Odkaz bez názvu{O=Doklad 0000000300}");
  // The field is registered with kTestFirmClass, so a single request for kTestRowClass shows that
  // the class was taken from the document type.
  EXPECT_EQ(documents->Classes, std::vector<TGUID>{kTestRowClass});

  // No class is entered for type FV, so the original link can't be named and building the list
  // stops with an assertion instead of writing an unnamed entry.
  IRef<TChgFirm> unknown = Firm(u"FV");
  unknown->SetFieldValueAsString(u"Document_ID", u"0000000301");
  try {
    Changes(*unknown, boUpdate);
    ADD_FAILURE() << "no failure";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(UnicodeString(e.Message()).find(u"Null CLSID for ducument type FV"), UnicodeString::npos);
  }
}

TEST_F(BusObjDataChanges, OwnedPartsAndRows) {
  IRef<TChgFirm> f = Firm();
  IRef<TChgRow> part = Row(u"00000000P1", u"Díl", true);
  part->SetFieldValueAsString(u"Name", u"Nový díl");
  f->Links[kChgPartCode] = MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(part));
  // The five rows cover the cases: stored and marked for delete, new, new but marked for delete,
  // stored and untouched, stored and edited. The third and fourth leave no entry, since nothing in
  // the database would change for them.
  IRef<TChgRow> marked = Row(u"0000000R01", u"R1", true);
  marked->MarkForDelete();
  IRef<TChgRow> added = Row(u"0000000R02", u"N", false);
  IRef<TChgRow> dropped = Row(u"0000000R03", u"Z", false);
  dropped->MarkForDelete();
  IRef<TChgRow> unchanged = Row(u"0000000R04", u"R4", true);
  IRef<TChgRow> changed = Row(u"0000000R05", u"R5", true);
  changed->SetFieldValueAsString(u"Name", u"X");
  for (const IRef<TChgRow>& r : {marked, added, dropped, unchanged, changed}) f->AddRow(r);
  // The suffix tells the kind of entry: ";0" a field, ";1;" an object whose value is its
  // operation, ";2" a collection. So "0000000R01;1;=2{...}" is a deleted row with its stored
  // values, and "0000000R05;1;=1{Name;0=X{O=R5}}" an updated one.
  EXPECT_EQ(Changes(*f, boUpdate),
            u"Part_ID;1;=1{Name;0=Nový díl{O=Díl}} "
            u"Rows;2=0{0000000R01;1;=2{Code;0=C Name;0=R1} 0000000R02;1;=0{Name;0=N} "
            u"0000000R05;1;=1{Name;0=X{O=R5}}}");
  // Their changes now belong to the owner's record.
  EXPECT_TRUE(added->GetDoNotSaveChangesSeparately());
  EXPECT_TRUE(part->GetDoNotSaveChangesSeparately());
  // Rows that left no entry are not taken over by the owner and may still write a record of their
  // own.
  EXPECT_FALSE(unchanged->GetDoNotSaveChangesSeparately());
  EXPECT_FALSE(dropped->GetDoNotSaveChangesSeparately());
  // A collection never loaded is left out.
  f->RowsLoaded = false;
  f->Links[kChgPartCode] = MakeObj<TBoundMoniker>(kTestRowClass, nullptr);
  EXPECT_EQ(Changes(*f, boUpdate), u"");
}

TEST_F(BusObjDataChanges, SettingsChooseTheLoggedOperations) {
  LogBits(4);
  IRef<TChgFirm> f = StoredFirm();
  EXPECT_TRUE(f->GetHasChangesLog());
  EXPECT_TRUE(f->IsAnyOperationLogged());
  EXPECT_FALSE(f->IsOperationLogged(boInsert));
  EXPECT_FALSE(f->IsOperationLogged(boUpdate));
  EXPECT_TRUE(f->IsOperationLogged(boDelete));
  f->SetFieldValueAsString(u"Name", u"Firma B");
  f->Save();
  // The update was saved, but only the delete bit is set, so no record may exist yet.
  EXPECT_TRUE(Records.empty());
  f->LongName = UnicodeString(60, u'x');
  f->Delete();
  ASSERT_EQ(Records.size(), 1u);
  TChgLogRecord& r = *Records[0];
  EXPECT_EQ(r.CLSID, ZRLGuid::Pack(kTestFirmClass));
  EXPECT_EQ(r.OID, u"0000000107");
  EXPECT_EQ(r.Status, 2);
  EXPECT_TRUE(r.Explicit);
  EXPECT_TRUE(r.MadeNew);
  EXPECT_EQ(r.ObjectName, UnicodeString(50, u'x'));
  EXPECT_EQ(r.Format, ldfBinary);
  ASSERT_TRUE(r.Data);
  // The earlier save made Firma B the stored value, so that is what the delete records, not the
  // name first loaded.
  EXPECT_EQ(r.Data->ParamAsString(u"Name;0", u""), u"Firma B");
  EXPECT_EQ(r.Saves, 1);
  EXPECT_EQ(InTransaction, std::vector<bool>{true});
  // A class missing from the settings logs nothing.
  EXPECT_FALSE(MakeObj<TTestRow>(app.Context())->IsAnyOperationLogged());
}

// The record's name is cut to 50 units without splitting a character of
// two units.
TEST_F(BusObjDataChanges, TheRecordsNameKeepsWholeCharacters) {
  LogBits(2);
  IRef<TChgFirm> f = StoredFirm();
  // The emoji takes two UTF-16 units, so the name is 51 units long. A cut at 50 would keep half of
  // the pair, so the record drops the whole character and keeps 49.
  f->LongName = UnicodeString(49, u'x') + u"\U0001F600";
  f->SetFieldValueAsString(u"Name", u"Firma D");
  f->Save();
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_EQ(Records[0]->ObjectName, UnicodeString(49, u'x'));
}

TEST_F(BusObjDataChanges, UpdatesAndBlockedLogging) {
  settings->DataChanges = {{ZRLGuid::Pack(kTestFirmClass), 7}, {ZRLGuid::Pack(kTestRowClass), 2}};
  IRef<TChgFirm> f = StoredFirm();
  // Blocking is counted: after two disables and one enable logging is still off, and it takes the
  // second enable below to turn it on.
  f->DisableDataChangesLogging();
  f->DisableDataChangesLogging();
  f->EnableDataChangesLogging();
  f->SetFieldValueAsString(u"Name", u"Firma B");
  f->Save();
  EXPECT_TRUE(Records.empty());
  f->EnableDataChangesLogging();
  f->SetFieldValueAsString(u"Name", u"Firma C");
  f->Save();
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_EQ(Records[0]->Status, 1);
  // The blocked save wrote no record but was stored all the same, so the original here is Firma B
  // and not Firma A.
  EXPECT_EQ(ChgText(Records[0]->Data.get()), u"Name;0=Firma C{O=Firma B}");
  EXPECT_EQ(Records[0]->ObjectName, u"Firma C");
  // An owned object in its owner's list writes no record of its own.
  IRef<TChgRow> row = Row(u"0000000R01", u"R1", true, true);
  row->SetFieldValueAsString(u"Name", u"R2");
  f->AddRow(row);
  // The result is dropped on purpose; the call marks the row as part of the firm's record. The
  // row's own attempt to log then adds nothing, while the row without an owner below adds one
  // record.
  Changes(*f, boUpdate);
  row->StartSaveChangesToLogObject(boUpdate);
  EXPECT_EQ(Records.size(), 1u);
  IRef<TChgRow> alone = Row(u"0000000R02", u"R1", true, true);
  alone->SetFieldValueAsString(u"Name", u"R3");
  alone->StartSaveChangesToLogObject(boUpdate);
  EXPECT_EQ(Records.size(), 2u);
}

TEST_F(BusObjDataChanges, FailingRecordRollsTheSaveBack) {
  LogBits(2);
  IRef<TChgFirm> f = StoredFirm();
  f->SetFieldValueAsString(u"Name", u"Firma B");
  // The previous maker is copied into the lambda before the assignment replaces it. Calling
  // factory->MakeOther from inside instead would call the lambda itself without end.
  factory->MakeOther = [this, previous = factory->MakeOther](const TGUID& ACLSID) -> IRef<IInterface> {
    IRef<IInterface> made = previous(ACLSID);
    // The previous maker has just appended this record, so it is the last one. Its hook is
    // replaced, which makes its save throw.
    if (ACLSID == CLSID_ZvDataChangesLog)
      Records.back()->OnSave = [] { throw ZvError::Create(77, u"disk plný", esSerious); };
    return made;
  };
  // The failure keeps its code 77 and its severity, while the text is extended with the ID and
  // class of the object being saved.
  ZvTestExpectError([&] { f->Save(); }, 77,
                    u"Sledování změn: Při ukládání záznamu ID:\"0000000107\", \"TTestFirm\" nastala chyba:disk plný",
                    esSerious);
  // Rolled back whole: the object keeps the edit for a retry.
  EXPECT_FALSE(ZvHasState(f->GetState(), osInvalid));
  EXPECT_EQ(f->GetOriginalValueAsString(u"Name"), u"Firma A");
  // A second object reads the table again, which shows that the firm's own update was undone along
  // with the record.
  EXPECT_EQ(StoredFirm()->GetFieldValueAsString(u"Name"), u"Firma A");
}

// A row whose changes went into its owner's record saves alone afterwards
// with a record of its own.
TEST_F(BusObjDataChanges, ARowSavedAloneAfterItsOwnersSaveLogsItsOwnRecord) {
  settings->DataChanges = {{ZRLGuid::Pack(kTestFirmClass), 2}, {ZRLGuid::Pack(kTestRowClass), 2}};
  SQL(os).Exec(
      u"create table RADEK(ID VARCHAR(10), OBJVERSION INTEGER, CODE VARCHAR(10), NAME VARCHAR(20));"
      u"insert into RADEK values('0000000R01', 1, 'C', 'R1');");
  auto& d = SQL(os).DefineClass(kTestRowClass);
  d.CmdSelect = u"select ID, OBJVERSION as ObjVersion, CODE as Code, NAME as Name from RADEK where ID = :ID";
  // The update matches only while the row still has the version that was loaded, and raises it by
  // one. A second save from the same object works because the object has taken over the new
  // version.
  d.CmdUpdate =
      u"update RADEK set CODE = :Code, NAME = :Name, OBJVERSION = :ObjVersion + 1"
      u" where ID = :OBJID and OBJVERSION = :ObjVersion";
  // Created through the object space, so the row has the connection it needs both to be saved and
  // to log.
  IRef<IZvBusinessObject> row = os->CreateObject(kTestRowClass);
  row->Load(u"0000000R01", nullptr);
  IRef<TChgFirm> f = StoredFirm();
  f->SaveRows = true;
  f->AddRow(IRef<TChgRow>(dynamic_cast<TChgRow*>(row.get())));
  f->SetFieldValueAsString(u"Name", u"Firma B");
  row->SetFieldValueAsString(u"Name", u"R2");
  f->Save();
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_EQ(ChgText(Records[0]->Data.get()), u"Name;0=Firma B{O=Firma A} Rows;2=0{0000000R01;1;=1{Name;0=R2{O=R1}}}");
  // The mark set by the owner's record has to be gone once the owner is saved; if it stayed, this
  // save would store R3 without a record.
  row->SetFieldValueAsString(u"Name", u"R3");
  row->Save();
  ASSERT_EQ(Records.size(), 2u);
  EXPECT_EQ(Records[1]->OID, u"0000000R01");
  EXPECT_EQ(ChgText(Records[1]->Data.get()), u"Name;0=R3{O=R2}");
  TZvSQLite3Statement s(*SQL(os).Database, u"select NAME, OBJVERSION from RADEK");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.ColumnText(0), u"R3");
  // The row starts at version 1 and is updated twice, once with its owner and once alone, which
  // gives 3.
  EXPECT_EQ(s.ColumnInt64(1), 3);
}

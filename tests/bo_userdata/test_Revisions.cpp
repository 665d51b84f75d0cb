// Revisions: the revision record of an object with its rows, the class's
// revision statements, the refusal of revision data, the fields that can
// be compared, and the cross-link description and links.
#include "Backend.Db.h"
#include "UserDataSupport.h"
#include "uRevisionsData.h"

namespace {

// Field code of the row class's Owner_ID. RowsOfOwnedCollections unregisters and re-registers this
// code, and takes the next one, 41, for a second owner field.
constexpr int32_t kOwnerCode = 40;

// Differs from its base only in answering that the class supports revisions. SetUp registers it
// under the same class id as the plain firm class, so the two can't be registered side by side.
class TRevFirmClass : public TTestFirmClass {
 public:
  bool ClassSupportsRevisions() const override { return true; }
};
// One static instance serves both the registration in SetUp and each object's constructor, so a
// field registered through it is seen by the objects too.
const TRevFirmClass& RevFirmClass() {
  static TRevFirmClass c;
  return c;
}
class TRevRowClass : public TTestRowClass {
 public:
  bool ClassSupportsRevisions() const override { return true; }
};
const TRevRowClass& RevRowClass() {
  static TRevRowClass c;
  return c;
}

// The revision statements of both classes (codes 50 to 53).
class TRevObject : public TTestBufferObject {
 public:
  using TTestBufferObject::TTestBufferObject;
  // With no value held under code 1 the name is empty, so the call also works on an object that
  // has not been filled yet.
  UnicodeString GetDisplayName() override {
    auto it = Values.find(1);
    return it == Values.end() ? UnicodeString() : it->second->GetAsString();
  }

 protected:
  // These four codes must match the ones that Statements() defines for both tables; a code changed
  // on one side only would no longer find its SQL.
  int32_t GetLastRevisionActionCode() override { return 50; }
  int32_t GetRevisionsDataActionCode() override { return 51; }
  int32_t ChangeRevisionDescriptionActionCode() override { return 52; }
  int32_t RevisionDeleteActionCode() override { return 53; }
};

class TRevRow : public TRevObject {
 public:
  explicit TRevRow(IRef<IZvApplicationContext> AContext) : TRevObject(kTestRowClass, RevRowClass(), std::move(AContext)) {
    Own = {1, 5, kOwnerCode};
  }
};

class TRevFirm : public TRevObject {
 public:
  explicit TRevFirm(IRef<IZvApplicationContext> AContext)
      : TRevObject(kTestFirmClass, RevFirmClass(), std::move(AContext)) {
    Own = {1, 3, 4, 5, 6, 7, 9};
    Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
    // The Rows initializer runs before this constructor body, so field 8 gets a real collection.
    // Both refer to the same one: rows a test pushes into Rows are the rows that CreateRevision
    // walks.
    Collections[8] = Rows;
  }
  IRef<TTestCollection> Rows = MakeObj<TTestCollection>();
};

class BoRevisions : public UserDataFixture {
 protected:
  void SetUp() override {
    UserDataFixture::SetUp();
    // The plain structures are taken out first, then the revision-capable ones go in under the
    // same class ids. The owner field can only be added after that, as it belongs to the new row
    // structure.
    TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
    TZvBusinessObjectClass::UnregisterStructure(kTestRowClass);
    RevFirmClass().RegisterStructure(kTestFirmClass);
    RevRowClass().RegisterStructure(kTestRowClass);
    // The fkOwner kind marks the field that receives the id of the owner's revision when a row is
    // revised. The row class must have exactly one such field.
    ZvTestRegisterField(RevRowClass(), kTestRowClass, u"Owner_ID", kOwnerCode, dtString, 10,
                        ZvFieldKinds({fkPersistent, fkOwner}), u"", kTestFirmClass);
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kTestFirmClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TRevFirm>(app.Context()).get()));
      if (ACLSID == kTestRowClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TRevRow>(app.Context()).get()));
      return OtherClass(ACLSID);
    };
    Sql().Exec(
        u"create table REV(ID VARCHAR(10), OBJVERSION INTEGER, NAME VARCHAR(20), REVIDED_ID VARCHAR(10),"
        u" REVDESC VARCHAR(500), REVDATE FLOAT, AUTHOR VARCHAR(10), REVISION INTEGER);"
        u"create table ROWREV(ID VARCHAR(10), NAME VARCHAR(20), OWNER_ID VARCHAR(10), REVIDED_ID VARCHAR(10),"
        u" REVDESC VARCHAR(500), REVISION INTEGER);");
    auto& d = Sql().DefineClass(kTestFirmClass);
    // The values are positional, so the parameters must stay in the column order of the create
    // table statement above.
    d.CmdInsert =
        u"insert into REV values(:OBJID, :ObjVersion, :Name, :Revided_ID, :RevisionDescription,"
        u" :RevisionDate$DATE, :RevisionAuthor_ID, :Revision)";
    Statements(d, u"REV");
    auto& r = Sql().DefineClass(kTestRowClass);
    r.CmdInsert =
        u"insert into ROWREV values(:OBJID, :Name, :Owner_ID, :Revided_ID, :RevisionDescription, :Revision)";
    Statements(r, u"ROWREV");
    // A fixed clock with a time part: 45000.75 goes in, and the tests expect the stored date to be
    // 45000.0, the day alone.
    TZvCustomBusinessObject::SetRevisionClock([] { return 45000.75; });
  }
  void TearDown() override {
    // The clock and the class structures are static and outlive the fixture. Both are put back
    // here, the plain classes included, so that later tests don't run with the revision-capable
    // ones.
    TZvCustomBusinessObject::SetRevisionClock(nullptr);
    TZvBusinessObjectClass::UnregisterStructure(kTestRowClass);
    TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
    TTestFirm::TheClass().RegisterStructure(kTestFirmClass);
    TTestRow::TheClass().RegisterStructure(kTestRowClass);
    UserDataFixture::TearDown();
  }
  static void Statements(TZvPersistSQLClassDescriptor& D, const UnicodeString& ATable) {
    // Descending order puts the highest number in the first row. With no row at all,
    // GetLastRevision gives 0, which makes the first revision number 1.
    D.SetCmdClassAction(50, u"select REVISION from " + ATable + u" where REVIDED_ID = :Revided_ID order by REVISION desc");
    // The column order is what the revision list is read by. The author is a constant here, and
    // ascending order makes item 0 the oldest revision.
    D.SetCmdClassAction(51, u"select ID, REVDESC, REVDATE, 'Autor', REVISION, REVIDED_ID from " + ATable +
                                u" where REVIDED_ID = :Revided_ID order by REVISION");
    // Both ids must match, so a revision can only be changed through the object it belongs to. An
    // unknown id updates no row, which the caller reports as EAssertionFailed.
    D.SetCmdClassAction(52, u"update " + ATable +
                                u" set REVDESC = :Description where ID = :Revision_ID and REVIDED_ID = :Revided_ID");
    D.SetCmdClassAction(53, u"delete from " + ATable + u" where ID = :Revision_ID and REVIDED_ID = :Revided_ID");
  }
  IRef<TRevFirm> Live() {
    IRef<TRevFirm> f(dynamic_cast<TRevFirm*>(os->CreateObject(kTestFirmClass).get()));
    TZvParameters d;
    d.NewFromDataType(dtString, u"Name")->SetAsString(u"Firma A");
    // Version 3 is set to show that a revision does not copy it: the stored revision record has
    // OBJVERSION 0.
    d.NewFromDataType(dtInteger, u"ObjVersion")->SetAsInteger(3);
    f->Load(u"0000000107", &d);
    return f;
  }
  IRef<TRevRow> Row(const UnicodeString& AOID, const UnicodeString& AName, bool ANew = false) {
    IRef<TRevRow> r(dynamic_cast<TRevRow*>(os->CreateObject(kTestRowClass).get()));
    r->NewWithIdentity(AOID);
    r->SetFieldValueAsString(u"Name", AName);
    // Clearing the state comes last, so that it also removes any mark left by setting the name.
    // With ANew the row stays new, and CreateRevision then leaves it out.
    if (!ANew) r->SetStateForTest(0);
    return r;
  }
  // Joins columns with "|" and records with ";", so two records of two columns read "a|1;b|2". An
  // empty value leaves nothing between the bars, and an empty result gives an empty string.
  UnicodeString Rows(const UnicodeString& ASQL) {
    TZvSQLite3Statement s(*Sql().Database, ASQL);
    UnicodeString r;
    while (s.Step()) {
      if (!r.empty()) r += u";";
      for (int i = 0; i < s.ColumnCount(); ++i) r += (i ? u"|" : u"") + s.ColumnText(i);
    }
    return r;
  }
};

}  // namespace

TEST_F(BoRevisions, TheRevisionRecordAndItsNumber) {
  IRef<TRevFirm> f = Live();
  // The largest 32-bit integer is the revision number of a live object, which keeps it apart from
  // real revisions counted from 1.
  EXPECT_EQ(f->GetRevision(), 2147483647);
  EXPECT_EQ(f->GetLastRevision(), 0);
  UnicodeString id = f->CreateRevision(u"první", nullptr);
  EXPECT_EQ(id.size(), 10u);
  EXPECT_NE(id, f->GetOID());
  // The record has its own new id, while REVIDED_ID holds the id of the live firm. That pair links
  // a revision to its object.
  EXPECT_EQ(Rows(u"select ID, OBJVERSION, NAME, REVIDED_ID, REVDESC, REVDATE, AUTHOR, REVISION from REV"),
            id + u"|0|Firma A|0000000107|první|45000.0|USER000001|1");
  UnicodeString second = f->CreateRevision(u"druhá", nullptr);
  EXPECT_EQ(f->GetLastRevision(), 2);
  TZvRevisionsData data;
  f->GetRevisionsData(&data);
  ASSERT_EQ(data.GetCount(), 2);
  EXPECT_EQ(data.GetItems(0)->ID(), id);
  EXPECT_EQ(data.GetItems(1)->Description(), u"druhá");
  EXPECT_EQ(data.GetItems(1)->Revision(), 2);
  EXPECT_EQ(data.GetItems(1)->Date(), 45000);
  EXPECT_EQ(data.GetItems(1)->RevidedID(), u"0000000107");
  // The live object is untouched.
  EXPECT_EQ(f->GetRevision(), 2147483647);
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(f->GetFieldValueAsInteger(u"Revision"), 2147483647);
}

// A trigger that rolls the whole transaction back: the revision fails with
// the trigger's reason, not with the refused rollback after it.
TEST_F(BoRevisions, ARevisionRefusedByARollingBackTriggerNamesTheTriggersReason) {
  // In SQLite raise(rollback) ends the transaction itself, so the rollback that follows in the
  // error handling has nothing left to end and is refused.
  Sql().Exec(u"create trigger REV_NO before insert on REV begin select raise(rollback, 'revize zakázána'); end;");
  IRef<TRevFirm> f = Live();
  UnicodeString message;
  try {
    f->CreateRevision(u"první", nullptr);
  } catch (const Exception& e) {
    message = e.Message();
  }
  // If nothing were thrown, the message would stay empty and this check would fail as well.
  EXPECT_NE(message.find(u"revize zakázána"), UnicodeString::npos) << U8(message);
  // The object space must also know that the transaction is over, not just the database.
  EXPECT_FALSE(Supports<IZvObjectSpaceInternalServices>(os)->GetInTransaction());
  EXPECT_EQ(Rows(u"select count(*) from REV"), u"0");
}

TEST_F(BoRevisions, ChangedValuesOverrideEvenTheRevisionFields) {
  IRef<TRevFirm> f = Live();
  TZvParameters changed;
  changed.NewFromDataType(dtString, u"RevisionDescription")->SetAsString(u"přepsaný");
  changed.NewFromDataType(dtInteger, u"Name")->SetAsInteger(5);  // another type: ignored
  // A name the class doesn't have is skipped without an error.
  changed.NewFromDataType(dtString, u"Unknown")->SetAsString(u"x");
  f->CreateRevision(u"zadaný", &changed);
  EXPECT_EQ(Rows(u"select NAME, REVDESC from REV"), u"Firma A|přepsaný");
}

TEST_F(BoRevisions, DescriptionsAndDeletionOfRevisions) {
  IRef<TRevFirm> f = Live();
  UnicodeString id = f->CreateRevision(u"první", nullptr);
  f->ChangeRevisionDescription(id, u"nový popis");
  EXPECT_EQ(Rows(u"select REVDESC from REV"), u"nový popis");
  EXPECT_THROW(f->ChangeRevisionDescription(u"NEEXISTUJE", u"x"), EAssertionFailed);
  EXPECT_EQ(Rows(u"select REVDESC from REV"), u"nový popis");
  // The failed change must not leave its transaction open.
  EXPECT_FALSE(os->GetInTransaction());
  EXPECT_THROW(f->RevisionDelete(u"NEEXISTUJE"), EAssertionFailed);
  f->RevisionDelete(id);
  EXPECT_EQ(Rows(u"select count(*) from REV"), u"0");
}

TEST_F(BoRevisions, RevisionDataCannotBeRevisedNorSaved) {
  IRef<TRevFirm> r(dynamic_cast<TRevFirm*>(os->CreateObject(kTestFirmClass).get()));
  TZvParameters d;
  d.NewFromDataType(dtString, u"Name")->SetAsString(u"Firma A");
  d.NewFromDataType(dtString, u"Revided_ID")->SetAsString(u"0000000107");
  d.NewFromDataType(dtInteger, u"Revision")->SetAsInteger(3);
  r->Load(u"0000000300", &d);
  EXPECT_TRUE(r->IsRevisionData());
  EXPECT_EQ(r->GetRevision(), 3);
  ZvTestExpectError([&] { r->CreateRevision(u"x", nullptr); }, 1548, u"Nelze ukládat objekt načtený z dat revize.");
  // Changing a field of revision data is allowed; the refusal comes at the save.
  r->SetFieldValueAsString(u"Name", u"změna");
  ZvTestExpectError([&] { r->Save(); }, 1548, u"Nelze ukládat objekt načtený z dat revize.");
  EXPECT_EQ(Rows(u"select count(*) from REV"), u"0");
}

TEST_F(BoRevisions, RowsOfOwnedCollections) {
  IRef<TRevFirm> f = Live();
  // An empty collection makes no revisions and needs no owner field.
  EXPECT_NO_THROW(f->CreateRevision(u"bez řádků", nullptr));
  IRef<TRevRow> a = Row(u"R000000001", u"a"), b = Row(u"R000000002", u"b"), n = Row(u"R000000003", u"new", true);
  for (const IRef<TRevRow>& r : {a, b, n})
    f->Rows->Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(r)));
  UnicodeString id = f->CreateRevision(u"s řádky", nullptr);
  // OWNER_ID is the id of the firm's revision and REVIDED_ID the row's own id. The description
  // stays with the firm. Rows are numbered on their own: this is the firm's revision 2 but the
  // first for a and b. The new row is missing.
  EXPECT_EQ(Rows(u"select NAME, OWNER_ID, REVIDED_ID, REVDESC, REVISION from ROWREV order by NAME"),
            u"a|" + id + u"|R000000001||1;b|" + id + u"|R000000002||1");
  // A row class without an owner field, or with two, fails, and nothing is
  // written.
  RevRowClass().UnregisterFieldStructure(kTestRowClass, kOwnerCode);
  EXPECT_THROW(f->CreateRevision(u"chyba", nullptr), EAssertionFailed);
  ZvTestRegisterField(RevRowClass(), kTestRowClass, u"Owner_ID", kOwnerCode, dtString, 10,
                      ZvFieldKinds({fkPersistent, fkOwner}), u"", kTestFirmClass);
  // With Owner_ID back in place this makes two owner fields, codes 40 and 41. The error text is
  // the one for a missing field, since no single owner can be chosen.
  ZvTestRegisterField(RevRowClass(), kTestRowClass, u"Second_ID", kOwnerCode + 1, dtString, 10,
                      ZvFieldKinds({fkPersistent, fkOwner}), u"", kTestFirmClass);
  try {
    f->CreateRevision(u"chyba", nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(UnicodeString(e.Message()).find(u"Owner field hasn't been found."), UnicodeString::npos);
  }
  // The firm's own record must not remain when its rows can't be revised.
  EXPECT_EQ(Rows(u"select count(*) from REV where REVDESC = 'chyba'"), u"0");
}

TEST_F(BoRevisions, FieldsComparableWithARevision) {
  IRef<TRevFirm> f = Live();
  EXPECT_TRUE(f->CanCompareFieldWithRevision(1));    // persistent
  EXPECT_TRUE(f->CanCompareFieldWithRevision(8));    // owned collection
  EXPECT_FALSE(f->CanCompareFieldWithRevision(9));   // not persistent
  EXPECT_FALSE(f->CanCompareFieldWithRevision(77));  // unknown
  IRef<TRevRow> r = Row(u"R000000001", u"a");
  // The owner field is persistent but excluded: in a revision it holds the id of the owner's
  // revision, so it would differ from the live row without any real change.
  EXPECT_FALSE(r->CanCompareFieldWithRevision(kOwnerCode));
}

TEST_F(BoRevisions, LinkDescriptionAndLinks) {
  central->Engine->Hooks = {u"GetLinkDescription_Hook", u"GetLinkDescription2_Hook"};
  UnicodeString secondSaw;
  // Imitates a script that changes its arguments: element 0 is passed through and element 1
  // carries the description. The second hook finds the first one's answer in element 1, and its
  // own answer is the final result.
  central->Engine->WriteBack = [&](const UnicodeString& AHook, Variant& AArgs) {
    Variant r = VarArrayCreate(0, 1, varVariant);
    r.SetElement(0, AArgs.GetElement(0));
    if (AHook == u"GetLinkDescription_Hook") {
      r.SetElement(1, Variant(UnicodeString(u"první")));
    } else {
      secondSaw = AArgs.GetElement(1).AsString();
      r.SetElement(1, Variant(UnicodeString(u"druhá")));
    }
    AArgs = r;
  };
  CFxScripting::SetOn();
  IRef<TRevFirm> f = Live();
  EXPECT_EQ(f->GetLinkDescription(nullptr), u"druhá");
  EXPECT_EQ(secondSaw, u"první");
  TStringList groups, objects;
  groups.Add(u"g");
  objects.Add(u"o");
  // Without the script procedure both lists keep what the caller put in.
  f->AddLinks(&groups, &objects, nullptr);  // no script procedure
  EXPECT_EQ(groups.Count(), 1);
  EXPECT_EQ(objects.Count(), 1);
  EXPECT_THROW(f->AddLinks(nullptr, &objects, nullptr), EAssertionFailed);
  central->Engine->Hooks.insert(u"AddLinks");
  f->AddLinks(&groups, &objects, nullptr);
  // Once the procedure exists it runs, and the caller's earlier "g" is gone, so entries put in
  // beforehand can't be relied on to survive the call.
  EXPECT_EQ(groups.Count(), 0);
  EXPECT_EQ(central->Engine->Runs().back(), u"run AddLinks");
}

// The remotable form of a business object and its load, and the object's
// collection helpers: the stored fragment that fills a collection, the
// up-moniker client and the user data of owned collections' rows.
#include <gtest/gtest.h>

#include "UserDataSupport.h"
#include "uZvObjects.h"

namespace {

// Turns business objects into a field-by-field form, reads the form back, and checks what was
// written, added or marked for deletion. The fixture registers an extra class and replaces the
// factory's hook, so the object space hands out test firms and rows; collections are filled with
// rows held in memory. Tests then alter the form, or the links, action numbers and keep switch of
// the firm, and look at the object afterwards. UserDataFixture has to be set up first, because the
// hook is placed on the factory it provides.
constexpr TGUID kOwnerClass{0xB0B0F5F5, 0x5, 0x5, {5, 5, 5, 5, 5, 5, 5, 5}};

// Rows in memory that can grow: a new row is a new test row.
class TGrowingRows : public TTestCollection {
 public:
  // The collection and the caller get the same row, so values that a load writes afterwards appear
  // in the collection. Each added row receives the same identity, so tests find added rows by
  // position.
  IRef<IZvBusinessObject> AddNewObject() override {
    IRef<TTestRow> r = MakeObj<TTestRow>(Context);
    r->NewWithIdentity(u"~000000001");
    Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(r.get())));
    return IRef<IZvBusinessObject>(r.get());
  }
  // Must be set before a row is added, since the new row is created with it; RowsOf does this for
  // each collection.
  IRef<IZvApplicationContext> Context;
};

// A class owning one row through a link.
class TOwnerClass : public TZvBusinessObjectClass {
 public:
  TOwnerClass() : TZvBusinessObjectClass(u"TOwner") {}
  // The base class registers its structure first, then the three fields are added under codes 1 to
  // 3. Part is a link with the owned kind, which makes the form carry the whole linked object and
  // not a short reference.
  void RegisterStructure(const TGUID& C) const override {
    TZvBusinessObjectClass::RegisterStructure(C);
    ZvTestRegisterField(*this, C, u"Count", 1, dtInteger, -1);
    ZvTestRegisterField(*this, C, u"Done", 2, dtBoolean, -1);
    ZvTestRegisterField(*this, C, u"Part", 3, dtString, 10, ZvFieldKinds({fkObjectLink, fkOwned}), u"",
                        kTestRowClass);
  }
  static const TOwnerClass& The() {
    // Created on first use and kept until the program ends, so each TOwner can refer to it without
    // owning it.
    static TOwnerClass c;
    return c;
  }
};
// Own names the two plain fields, codes 1 and 2. The link, code 3, is left out because tests
// supply it through Links.
class TOwner : public TTestBufferObject {
 public:
  explicit TOwner(IRef<IZvApplicationContext> AContext)
      : TTestBufferObject(kOwnerClass, TOwnerClass::The(), std::move(AContext)) {
    Own = {1, 2};
  }
  // The value -1 stands for no action number; a test sets a number to choose a stored statement.
  int32_t SQLAction = -1, FillAction = -1;
  int32_t GetCollectionSQLActionCode(int32_t) override { return SQLAction; }
  int32_t GetCollectionFillActionCode(int32_t) override { return FillAction; }
};

// The firm with its collection's action numbers and the keep switch.
class TSoapFirm : public TUdFirm {
 public:
  using TUdFirm::TUdFirm;
  // The statement number takes precedence over the fill number. With both at -1 the request for a
  // fragment ends in error 11.
  int32_t SQLAction = -1, FillAction = -1;
  // Applies to this firm's own collections only: a nested firm has its own switch, which stays off
  // unless it is set there.
  bool Keep = false;
  int32_t GetCollectionSQLActionCode(int32_t) override { return SQLAction; }
  int32_t GetCollectionFillActionCode(int32_t) override { return FillAction; }
  bool KeepCollectionUserData(int32_t) override { return Keep; }
};

class BoSOAP : public UserDataFixture {
 protected:
  void SetUp() override {
    UserDataFixture::SetUp();
    TOwnerClass::The().RegisterStructure(kOwnerClass);
    // Firms must be made here as TSoapFirm, because SoapFirm casts the created object to that
    // type. Classes not handled here go on to the maker of the underlying fixture.
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kTestFirmClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TSoapFirm>(app.Context()).get()));
      if (ACLSID == kTestRowClass) {
        IRef<TTestRow> r = MakeObj<TTestRow>(app.Context());
        // Gives each created row its own ten-character identity: the first is R000000001 and the
        // second R000000002. Tests that read the recorded deletions can thus tell rows apart.
        r->NewWithIdentity(Format(u"R%.9d", {++rowsMade}));
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(r.get()));
      }
      return world.Make(ACLSID);
    };
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, while the rest of the fixture still exists.
    TZvBusinessObjectClass::UnregisterStructure(kOwnerClass);
    UserDataFixture::TearDown();
  }
  // Each call loads a new object with the same identity, so two firms from here are different
  // objects that both answer 0000000107.
  IRef<TSoapFirm> SoapFirm() {
    IRef<TSoapFirm> f(dynamic_cast<TSoapFirm*>(os->CreateObject(kTestFirmClass).get()));
    f->Load(u"0000000107", nullptr);
    return f;
  }
  // Rows with these identifiers in a growing collection of the firm.
  IRef<TGrowingRows> RowsOf(TTestBufferObject& AOwner, std::initializer_list<const char16_t*> AIDs) {
    IRef<TGrowingRows> rows = MakeObj<TGrowingRows>();
    rows->Context = app.Context();
    for (const char16_t* id : AIDs) {
      IRef<TTestRow> r = NewRow(u"C", UnicodeString(u"Řádek ") + id, 1);
      r->NewWithIdentity(id);
      // Cleared as the last step, so no flag from creating or naming the row remains and a later
      // mark can only come from the code under test.
      r->SetStateForTest(0);
      rows->Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(r.get())));
    }
    // Code 8 is the collection field Rows. The owner and the caller share this collection, so the
    // test sees at once what a load did to it.
    AOwner.Collections[8] = rows;
    return rows;
  }
  // Gives the row behind the moniker at that position, or null when the object is not a TTestRow.
  static IRef<TTestRow> RowAt(const IRef<TGrowingRows>& ARows, int AIndex) {
    return IRef<TTestRow>(dynamic_cast<TTestRow*>(ARows->Rows[AIndex]->Object.get()));
  }
  // Keeps the order of the form's fields, so comparing the result checks sequence as well as
  // content.
  static std::vector<UnicodeString> Names(const TZvSOAPBusinessObject& AForm) {
    std::vector<UnicodeString> r;
    for (auto* f : AForm.Fields) r.push_back(f->FieldName);
    return r;
  }
  int rowsMade = 0;
};

}  // namespace

TEST_F(BoSOAP, FormCarriesFieldsLinksAndRows) {
  IRef<TSoapFirm> f = SoapFirm();
  IRef<TTestFirm> other = NewFirm();
  other->NewWithIdentity(u"0000000200");
  other->SetFieldValueAsString(u"Name", u"Dodavatel");
  f->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(other.get()));
  IRef<TGrowingRows> rows = RowsOf(*f, {u"0000000001", u"__________", u"0000000003"});
  // The caller owns the returned form, hence the smart pointer.
  std::unique_ptr<TZvSOAPBusinessObject> form(f->GetSOAPBusinessObject());
  // The expected order: the display name and identifying fields, then the class's own fields, and
  // the U_ fields last.
  EXPECT_EQ(Names(*form), (std::vector<UnicodeString>{u"DisplayName", u"ID", u"ClassID", u"ObjVersion", u"Name",
                                                      u"Code", u"Amount", u"Datum", u"Note", u"Firm_ID", u"Rows",
                                                      u"Blob", u"X_Code", u"U_Note", u"U_Amount", u"U_Other"}));
  EXPECT_EQ(form->ID(), u"0000000107");
  const TZvSOAPBusinessObjectField* name = form->GetFieldByName(u"Name");
  EXPECT_EQ(name->FieldDataKind, adkData);
  EXPECT_EQ(name->FieldDataType, dtString);
  EXPECT_EQ(name->FieldValueAsString, u"Firma A");
  EXPECT_EQ(form->GetFieldByName(u"Blob")->FieldDataType, dtBlob);
  // A plain link: the short form.
  const TZvSOAPBusinessObjectField* link = form->GetFieldByName(u"Firm_ID");
  EXPECT_EQ(link->FieldDataKind, adkBusinesObject);
  ASSERT_NE(link->BusinessObject, nullptr);
  EXPECT_EQ(Names(*link->BusinessObject), (std::vector<UnicodeString>{u"DisplayName", u"ID", u"CLSID"}));
  for (auto* s : link->BusinessObject->Fields) EXPECT_EQ(s->FieldDataType, dtString);
  EXPECT_EQ(link->BusinessObject->Fields[0]->FieldValueAsString, u"Dodavatel");
  EXPECT_EQ(link->BusinessObject->ID(), u"0000000200");
  EXPECT_EQ(link->BusinessObject->Fields[2]->FieldValueAsString, ZRLGuid::Pack(kTestFirmClass));
  // One item per row; a row without identity has none.
  const TZvSOAPBusinessObjectField* coll = form->GetFieldByName(u"Rows");
  EXPECT_EQ(coll->FieldDataKind, adkCollection);
  // Three items for three rows: the row without identity keeps its place as a null item, so
  // positions still match the collection. The check stops the test before a missing item is read.
  ASSERT_EQ(coll->Collection->Count(), 3);
  EXPECT_EQ(coll->Collection->Items[0]->ID(), u"0000000001");
  EXPECT_EQ(coll->Collection->Items[1], nullptr);
  EXPECT_EQ(coll->Collection->Items[2]->GetFieldByName(u"Name")->FieldValueAsString, u"Řádek 0000000003");

  // A link to an object without identity is sent without object.
  IRef<TBoundMoniker> unsaved = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
  unsaved->OID = u"__________";
  f->Links[7] = unsaved;
  // Frees the first form together with its fields, so the link and coll pointers taken from it
  // must not be used after this.
  form.reset(f->GetSOAPBusinessObject());
  EXPECT_EQ(form->GetFieldByName(u"Firm_ID")->BusinessObject, nullptr);

  // An owned link: the whole form of the owned object; typed values.
  IRef<TOwner> o = MakeObj<TOwner>(app.Context());
  o->NewWithIdentity(u"0000000300");
  o->SetFieldValueAsInteger(u"Count", 7);
  o->SetFieldValueAsBoolean(u"Done", true);
  IRef<TTestRow> owned = NewRow(u"P", u"Díl", 1);
  owned->NewWithIdentity(u"0000000301");
  o->Links[3] = MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(owned.get()));
  form.reset(o->GetSOAPBusinessObject());
  EXPECT_EQ(form->GetFieldByName(u"Count")->FieldValueAsInteger, 7);
  EXPECT_TRUE(form->GetFieldByName(u"Done")->FieldValueAsBoolean);
  const TZvSOAPBusinessObject* part = form->GetFieldByName(u"Part")->BusinessObject;
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetFieldByName(u"Code")->FieldValueAsString, u"P");
  // ObjVersion is absent from the short form of a plain link. Its presence here shows that the
  // owned part was written out in full.
  EXPECT_NE(part->GetFieldByName(u"ObjVersion"), nullptr);
}

TEST_F(BoSOAP, RoundTripChangesNothing) {
  IRef<TSoapFirm> f = SoapFirm();
  IRef<TGrowingRows> rows = RowsOf(*f, {u"0000000001", u"0000000002"});
  IRef<TTestRow> unsaved = NewRow(u"N", u"Nový", 3);
  // Marked as new and given no identity, so this row can neither appear in the form nor be matched
  // by it.
  unsaved->SetStateForTest(ZvMakeSet<TZvBusinessObjectStates>({osNew}));
  rows->Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(unsaved.get())));
  std::unique_ptr<TZvSOAPBusinessObject> form(f->GetSOAPBusinessObject());
  // Noted after the form was built, so only writes caused by the load would show as a difference.
  int writes = f->Writes, rowWrites = RowAt(rows, 0)->Writes;
  TZvBusinessObjectStates state = f->GetState();
  f->LoadFromSOAPBusinessObject(form.get());
  // A null form is accepted and changes nothing.
  f->LoadFromSOAPBusinessObject(nullptr);
  // A value equal to the stored one is not written again. Otherwise an unchanged round trip would
  // raise the write count and could flag the object as updated.
  EXPECT_EQ(f->Writes, writes);
  EXPECT_EQ(RowAt(rows, 0)->Writes, rowWrites);
  EXPECT_EQ(f->GetState(), state);
  ASSERT_EQ(rows->Rows.size(), 3u);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(ZvHasState(RowAt(rows, i)->GetState(), osMarkForDelete));
  // The row without identity is not in the form, and stays.
  EXPECT_FALSE(ZvHasState(unsaved->GetState(), osMarkForDelete));
}

TEST_F(BoSOAP, CollectionItemsMatchAddAndMark) {
  IRef<TSoapFirm> f = SoapFirm();
  IRef<TGrowingRows> rows = RowsOf(*f, {u"0000000001", u"0000000002", u"0000000003", u"0000000004"});
  std::unique_ptr<TZvSOAPBusinessObject> form(f->GetSOAPBusinessObject());
  auto& items = form->GetFieldByName(u"Rows")->Collection->Items;
  // Keep rows 3 and 2 in that order (a match in the middle), drop 1 and 4,
  // and send one row the object does not have.
  std::swap(items[0], items[2]);  // 3, 2, 1, 4
  items[0]->GetFieldByName(u"Name")->FieldValueAsString = u"Třetí";
  items[1]->GetFieldByName(u"Name")->FieldValueAsString = u"Druhý";
  // Changing the identity has two effects: the item matches no existing row, so it is added, and
  // row 1 no longer has an item, so it is marked.
  items[2]->GetFieldByName(u"ID")->FieldValueAsString = u"0000000099";
  items[2]->GetFieldByName(u"Name")->FieldValueAsString = u"Přidaný";
  delete items[3];
  // The form still deletes its items at the end of the test; null here prevents a second deletion.
  // The null item itself is skipped by the load.
  items[3] = nullptr;
  f->LoadFromSOAPBusinessObject(form.get());
  // Four rows plus the added one. Rows missing from the form are only marked for deletion and keep
  // their places.
  ASSERT_EQ(rows->Rows.size(), 5u);
  // Matching goes by identity and not by position: the first item of the form belongs to row 3,
  // which stays at index 2.
  EXPECT_EQ(RowAt(rows, 2)->GetFieldValueAsString(u"Name"), u"Třetí");
  EXPECT_EQ(RowAt(rows, 1)->GetFieldValueAsString(u"Name"), u"Druhý");
  EXPECT_EQ(RowAt(rows, 4)->GetFieldValueAsString(u"Name"), u"Přidaný");
  for (int i : {0, 3}) EXPECT_TRUE(ZvHasState(RowAt(rows, i)->GetState(), osMarkForDelete)) << i;
  for (int i : {1, 2, 4}) EXPECT_FALSE(ZvHasState(RowAt(rows, i)->GetState(), osMarkForDelete)) << i;
}

TEST_F(BoSOAP, LoadSkipsReadOnlyAndUnknownAndStopsAtARefusal) {
  IRef<TSoapFirm> f = SoapFirm();
  RowsOf(*f, {});
  auto form = std::make_unique<TZvSOAPBusinessObject>();
  // The form takes ownership of the entry, and the returned pointer serves only to fill in its
  // value.
  auto add = [&](const char16_t* AName, TZvDataType AType) {
    auto* e = new TZvSOAPBusinessObjectField();
    e->FieldName = AName;
    e->FieldDataType = AType;
    form->Fields.push_back(e);
    return e;
  };
  add(u"ID", dtString)->FieldValueAsString = u"0000000999";
  add(u"ObjVersion", dtInteger)->FieldValueAsInteger = 99;
  add(u"Unknown", dtString)->FieldValueAsString = u"x";
  // The entry's type chooses the setter: an integer into the text field.
  add(u"Code", dtInteger)->FieldValueAsInteger = 42;
  add(u"U_Note", dtString)->FieldValueAsString = u"poznámka";
  // An entry of this type raises no error and does not stop the load, as the link after it is
  // still applied.
  add(u"Amount", dtGuid)->FieldValueAsString = u"ignored";
  auto* link = add(u"Firm_ID", dtUnknown);
  link->FieldDataKind = adkBusinesObject;
  // A short reference is enough for a plain link: the identity given here is what ends up in
  // Firm_ID.
  link->BusinessObject = TZvSOAPBusinessObject::NewReference(u"Jiná", u"0000000555", kTestFirmClass);
  add(u"Name", dtString)->FieldValueAsString = u"Zakázáno";
  add(u"Note", dtMemo)->FieldValueAsString = u"nedojde";
  // Code 1 is the Name field, so the load is refused at the last entry but one.
  f->Protected = {1};
  // Entries are applied one by one and nothing is rolled back. Code, U_Note and Firm_ID, which
  // come before the refused one, keep their new values, while Note after it stays empty.
  ZvTestExpectError([&] { f->LoadFromSOAPBusinessObject(form.get()); }, 1531, u"Položku nelze měnit");
  EXPECT_EQ(f->GetOID(), u"0000000107");
  EXPECT_EQ(f->GetFieldValueAsString(u"Code"), u"42");
  EXPECT_EQ(f->GetFieldValueAsString(u"U_Note"), u"poznámka");
  EXPECT_EQ(f->GetFieldValueAsString(u"Firm_ID"), u"0000000555");
  EXPECT_EQ(f->GetFieldValueAsString(u"Name"), u"Firma A");
  EXPECT_EQ(f->GetFieldValueAsString(u"Note"), u"");
  EXPECT_TRUE(f->Unknown.empty());
}

TEST_F(BoSOAP, CollectionSQLFragment) {
  IRef<TSoapFirm> f = SoapFirm();
  // Starts with a text so that the check after the error proves that the fragment is cleared even
  // when no action is found.
  UnicodeString fragment = u"stale";
  ZvTestExpectError([&] { f->GetCollectionSQLFragment(8, u"Rows", fragment); }, 11,
                    u"Nenalezena perzistentní akce pro naplnění kolekce Rows na objektu TTestFirm");
  EXPECT_EQ(fragment, u"");
  {
    // The inner block ends the descriptor's life before the firm looks the statements up.
    TZvPersistSQLClassDescriptor d(app.Context());
    ASSERT_TRUE(d.Open(kTestFirmClass, toWriteOnly));
    d.BeginUpdate();
    d.SetCmdObjectAction(30, u"select * from ROWS_ where FIRM_ID = :ID");
    d.SetCmdObjectAction(31, u"select 31");
    d.EndUpdate();
  }
  f->FillAction = 30;
  IRef<IZvWABusinessObject> wa = Supports<IZvWABusinessObject>(IRef<IZvBusinessObject>(f.get()));
  wa->GetCollectionSQLFragment(8, u"Rows", fragment);
  EXPECT_EQ(fragment, u"select * from ROWS_ where FIRM_ID = :ID");
  // The class's own statement number goes first.
  f->SQLAction = 31;
  wa->GetCollectionSQLFragment(8, u"Rows", fragment);
  EXPECT_EQ(fragment, u"select 31");
  // No statement 32 is stored. The call fails although FillAction still names the valid 30, so a
  // statement number that is set is not replaced by the fill number.
  f->SQLAction = 32;
  ZvTestExpectError([&] { f->GetCollectionSQLFragment(8, u"Rows", fragment); }, 11,
                    u"Nenalezena perzistentní akce pro naplnění kolekce Rows na objektu TTestFirm");
  // A class whose persistence descriptor does not open gives nothing.
  IRef<TOwner> o = MakeObj<TOwner>(app.Context());
  o->FillAction = 30;
  o->GetCollectionSQLFragment(3, u"Part", fragment);
  EXPECT_EQ(fragment, u"");
}

TEST_F(BoSOAP, UpMonikerClientAndFieldUse) {
  IRef<TSoapFirm> f = SoapFirm(), owner = SoapFirm();
  IRef<TZvCOMObject> plain = MakeObj<TZvCOMObject>();
  // The client must support a certain interface, and a plain COM object fails the cast instead of
  // being stored.
  EXPECT_THROW(f->SetUpMonikerClient(plain.get()), EInvalidCast);
  f->SetUpMonikerClient(owner.get());
  EXPECT_EQ(f->GetUpMonikerClient(), static_cast<TZvCOMObject*>(owner.get()));
  f->SetUpMonikerClient(nullptr);
  EXPECT_EQ(f->GetUpMonikerClient(), nullptr);
  EXPECT_TRUE(f->UsingField(u"Name"));
  EXPECT_TRUE(f->UsingField(u"U_Note"));
  // An unknown name gives false and not an error, so a caller may ask about any name.
  EXPECT_FALSE(f->UsingField(u"Nothing"));
}

TEST_F(BoSOAP, UserDataOfOwnedCollectionsRows) {
  // A firm whose rows are firms with rows of their own.
  IRef<TSoapFirm> top = SoapFirm(), inner = SoapFirm();
  IRef<TTestCollection> innerRows = MakeObj<TTestCollection>();
  IRef<IZvBusinessObject> leaf = os->CreateObject(kTestRowClass);
  innerRows->Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, leaf));
  inner->Collections[8] = innerRows;
  IRef<TTestCollection> topRows = MakeObj<TTestCollection>();
  // The moniker says row class while the object behind it is a firm. The expected deletions use
  // the firm's class, so the class is taken from the object and not from the moniker.
  topRows->Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(inner.get())));
  top->Collections[8] = topRows;
  // Building the objects may already have recorded calls; from here the list holds only what the
  // deletion does.
  store->Calls.clear();
  // The deletion only ever raises this flag, so the caller must start it at false; without an
  // owned collection it is left as it was.
  bool has = false;
  Supports<IZvUserDataHelper>(IRef<IZvBusinessObject>(top.get()))->DeleteUserDataOnCollections(has);
  EXPECT_TRUE(has);
  UnicodeString rowClass = ZRLGuid::Pack(kTestRowClass), firmClass = ZRLGuid::Pack(kTestFirmClass);
  // The nested rows first, then the row itself.
  EXPECT_EQ(store->Calls, (std::vector<UnicodeString>{u"Delete USERDATA " + rowClass + u" " + leaf->GetOID(),
                                                      u"Delete USERDATA " + firmClass + u" 0000000107"}));
  // Kept on the top level: only the nested rows lose theirs.
  store->Calls.clear();
  // Set on the top firm alone. Its direct row keeps its user data, but the walk still goes down
  // into that row, whose own switch is off.
  top->Keep = true;
  has = false;
  top->DeleteUserDataOnCollections(has);
  EXPECT_TRUE(has);
  EXPECT_EQ(store->Calls, (std::vector<UnicodeString>{u"Delete USERDATA " + rowClass + u" " + leaf->GetOID()}));
  // No owned collection: the flag stays.
  IRef<TOwner> o = MakeObj<TOwner>(app.Context());
  has = false;
  o->DeleteUserDataOnCollections(has);
  EXPECT_FALSE(has);
}

TEST_F(BoSOAP, HiddenRecordMessageAndCollectionAccess) {
  IRef<TSoapFirm> f = SoapFirm();
  EXPECT_EQ(f->GetHiddenRecordMessage(7), u"");  // no moniker at all
  f->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
  EXPECT_EQ(f->GetHiddenRecordMessage(7), u"");  // a null link
  // Its name is set because the message contains the name of the hidden record.
  IRef<TTestHidingFirm> hiding = MakeObj<TTestHidingFirm>(app.Context());
  hiding->SetFieldValueAsString(u"Name", u"Skrytá");
  f->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(hiding.get()));
  EXPECT_EQ(f->GetHiddenRecordMessage(7), u"Záznam Skrytá je skrytý.");
  // The same link now gives an empty text, so the message depends on the record's present state
  // and not on its type.
  hiding->Hidden = false;
  EXPECT_EQ(f->GetHiddenRecordMessage(7), u"");
  IRef<TTestFirm> plain = NewFirm();  // not a record that hides
  f->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(plain.get()));
  EXPECT_EQ(f->GetHiddenRecordMessage(7), u"");

  IRef<TGrowingRows> rows = RowsOf(*f, {u"0000000001"});
  EXPECT_EQ(f->GetCollectionMonikerForFieldCode(8).get(), static_cast<IZvBusinessMonikerCollection*>(rows.get()));
  EXPECT_EQ(Supports<IZvBusinessData>(IRef<IZvBusinessObject>(f.get()))->GetLoadedCollectionMonikerForFieldCode(8).get(),
            static_cast<IZvBusinessMonikerCollection*>(rows.get()));
  // Field code 1 is a plain text field. Both ways of asking for a collection refuse it with an
  // error and do not return null.
  ZvTestExpectError([&] { f->GetCollectionMonikerForFieldCode(1); }, 1521, u"Požadována položka typu odkaz");
  ZvTestExpectError([&] { f->GetLoadedCollectionMonikerForFieldCode(1); }, 1521, u"Požadována položka typu odkaz");
}

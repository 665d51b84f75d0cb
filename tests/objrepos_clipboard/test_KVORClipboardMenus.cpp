// The object clipboard in a site: the link catalogue of a class, the save,
// mark and unmark menus built from it and from what the clipboards hold,
// and the menu items clicked, with the statements running over SQLite
// tables of orders, order rows, firms, user data and the selection table
// (filled by the selection manager's bound inserts).
#include <gtest/gtest.h>

#include "../dynsql_select/SelectRig.h"
#include "DynSqlStatementSupport.h"
#include "KvorFirmExpansion.h"
#include "Canvas.h"
#include "Forms.h"
#include "Menus.h"
#include "PictureCompare.h"
#include "ZvErrorSupport.h"
#include "iZRLGuids.h"
#include "uKVORClipboardMenus.h"
#include "uZvPopupMenu.h"
#include "uRepObj.h"

namespace {

// The identifiers differ in the first number and the last byte, and each second number is 1.
// Class() overwrites that second number to make the persistence identifier, so a class and its
// storage stay distinct.
const TGUID kOrder{0x0A0A0101, 1, 2, {3, 4, 5, 6, 7, 8, 9, 1}};
const TGUID kRow{0x0A0A0102, 1, 2, {3, 4, 5, 6, 7, 8, 9, 2}};
const TGUID kStore{0x0A0A0103, 1, 2, {3, 4, 5, 6, 7, 8, 9, 3}};
const TGUID kUnknown{0x0A0A0104, 1, 2, {3, 4, 5, 6, 7, 8, 9, 4}};
// The user class of the important classes.
const TGUID kUser{0x6DD78C10, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};

// A dummy object with its class's name, persist class and fields.
class TMenuClassObject : public TTestStatementClassObject, public virtual IZvBusinessPersistence {
 public:
  TMenuClassObject(UnicodeString AName, const TGUID& APersist) : fName(std::move(AName)), fPersist(APersist) {}
  UnicodeString GetDisplayTypeName() override { return fName; }
  bool GetConnected() override { return true; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return nullptr; }
  TGUID GetPersistCLSID() override { return fPersist; }
  // Registers one field in the dummy's structure. The default kind is a stored link to an object;
  // the rows collection and the owner link pass their own kinds, because the catalogue treats
  // those differently.
  void Link(const UnicodeString& AName, int32_t ACode, const TGUID& AClass, const UnicodeString& ALabel,
            TZvBusinessFieldKinds AKind = ZvMakeSet<TZvBusinessFieldKinds>({fkPersistent, fkObjectLink})) {
    TZvBusinessFieldDescRecord f;
    f.Name = AName;
    f.Code = ACode;
    f.Kind = AKind;
    f.fDisplayLabel = ALabel;
    f.DataType = dtString;
    f.CLSID = AClass;
    Structure->RegisterField(f);
  }

 private:
  UnicodeString fName;
  TGUID fPersist;
};

// The raw-SQL class over the database: the first column of each line, the
// cast macro of the user-data statements in SQLite's words.
class TMenuSqlAction : public TTestStatementAction {
 public:
  TMenuSqlAction(SelLog& ADb, std::vector<UnicodeString>& ALog) : TTestStatementAction(ALog), fDb(ADb), fLog(ALog) {}
  // The statement is logged as it came, before the macro is rewritten. The marking test relies on
  // this when it searches the log for the macro's name.
  void ExecuteSQL(const UnicodeString& ASQL, bool) override {
    fLog.push_back(ASQL);
    UnicodeString text = ASQL;
    const UnicodeString macro = u"@{ unicodeNvarcharCast(\"Obj_ID\", 10)}";
    // Replaces one occurrence, and just for this column and length. A statement that used the
    // macro in another spelling would reach SQLite unexpanded.
    if (size_t at = text.find(macro); at != UnicodeString::npos)
      text.replace(at, macro.size(), u"CAST(\"Obj_ID\" AS VARCHAR(10))");
    fStatement = std::make_unique<TZvSQLite3Statement>(*fDb.Db, text);
  }
  // Returns false when no statement has run or the lines are used up. The buffer is cleared first,
  // so it holds one line at a time, and the column is called C0 whatever the statement names it.
  bool ReadLine() override {
    if (!fStatement || !fStatement->Step()) return false;
    fRow.Clear();
    fRow.NewStrData(u"C0", fStatement->ColumnText(0));
    return true;
  }
  // The buffer belongs to the action and is refilled by the next ReadLine, so a caller must take
  // the value before stepping on.
  TZvCustomRowBuffer* GetReadBuffer() override { return &fRow; }

 private:
  SelLog& fDb;
  std::vector<UnicodeString>& fLog;
  std::unique_ptr<TZvSQLite3Statement> fStatement;
  TZvInputRowBuffer fRow;
};

class TMenuSqlClass : public TTestStatementClassServices {
 public:
  TMenuSqlClass(SelLog& ADb, std::vector<UnicodeString>& ALog)
      : TTestStatementClassServices(ALog, nullptr), fDb(ADb), fLog(ALog) {}
  // Checks that the caller asks for action 1 with the user flag, then hands out an action with its
  // own statement. The actions share the log and the database.
  IRef<IZvPersistAction> GetFastClassAction(int32_t ACode, bool AUser) override {
    EXPECT_EQ(ACode, 1);
    EXPECT_TRUE(AUser);
    return IRef<IZvPersistAction>(MakeObj<TMenuSqlAction>(fDb, fLog));
  }

 private:
  SelLog& fDb;
  std::vector<UnicodeString>& fLog;
};

class TMenuSpace : public TTestStatementSpace {
 public:
  // The space's own Log belongs to the base class, so it exists before Sql and Firm take
  // references to it. ALog is a different log, the one that holds the database and the selection
  // calls.
  TMenuSpace(IRef<IZvApplicationContext> AContext, SelLog& ALog)
      : TTestStatementSpace(std::move(AContext)),
        Selections(MakeObj<SelClassServices>(ALog)),
        Sql(MakeObj<TMenuSqlClass>(ALog, Log)) {}
  bool GetInTransaction() override { return InTransaction; }
  // A transaction is just a flag here. RollBack undoes nothing in the SQLite tables, so a test
  // must not count on it to remove rows.
  void StartTransaction(TZvTransactionType) override { InTransaction = true; }
  void Commit() override { InTransaction = false; }
  void RollBack() override { InTransaction = false; }
  IRef<IConnectionItem> GetConnection() override { return IRef<IConnectionItem>(MakeObj<SelConnection>()); }
  // Routes three identifiers: the selection table, free SQL and the firms' business class. Any
  // other class gets null, so orders and rows have no class services in this space.
  IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID& ACLSID) override {
    if (ACLSID == ZvSelectionPersistCLSID) return IRef<IZvObjectSpaceClassServices>(Selections);
    if (ACLSID == ZvFreeSQLClassID) return IRef<IZvObjectSpaceClassServices>(Sql);
    if (ACLSID == ZvKvorFirmBusinessClass) return IRef<IZvObjectSpaceClassServices>(Firm);
    return nullptr;
  }
  bool InTransaction = false;
  IRef<SelClassServices> Selections;
  IRef<TMenuSqlClass> Sql;
  // Carries the business class that expands firms. In the saving test it turns F000000001 into
  // F000000001 and B000000001.
  IRef<TTestStatementClassServices> Firm =
      MakeObj<TTestStatementClassServices>(Log, IRef<IZvBusinessClass>(MakeObj<TFirmExpansion>()));
};

// A string list filled in the given order. It is passed by address, and CreateSelection may
// replace its contents, so a test should not reuse a list without thinking of that.
struct TOIDs : TStringList {
  TOIDs(std::initializer_list<const char16_t*> AItems) {
    for (const char16_t* s : AItems) Add(s);
  }
};

class KVORClipboardSite : public ::testing::Test {
 protected:
  KVORClipboardSite() {
    ZvBackendRunClearThreadVars();
    app.Register(IZvServicePoolACe::IID, pool);
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(registry));
    // The database type is set to Firebird although the statements run on SQLite, so the
    // statements under test must be ones that SQLite accepts too, apart from the macro rewritten
    // in TMenuSqlAction.
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
    TZvSelectionManager::SetSweepSettingsForTesting(false, 60);
    // No questions and no wait window: each test fills empty clipboards.
    ZvKVORClipboardSeams() = {};
    // F000000001 is the customer of the first order and the supplier of the second, so marking by
    // it gives a different order for each field. F000000004 stands in rows of both orders, so
    // marking through the rows must find both.
    log.Db->Execute(
        u"create table Orders(ID VARCHAR(10), Customer VARCHAR(10), Supplier VARCHAR(10), Author VARCHAR(10));"
        u"insert into Orders values('O000000001', 'F000000001', 'F000000002', 'U000000001'),"
        u"  ('O000000002', 'F000000003', 'F000000001', 'U000000001'), ('O000000003', '0000000000', null, null);"
        u"create table OrderRows(ID VARCHAR(10), Parent_ID VARCHAR(10), Firm_ID VARCHAR(10));"
        u"insert into OrderRows values('R000000001', 'O000000001', 'F000000004'),"
        u"  ('R000000002', 'O000000001', 'F000000005'), ('R000000003', 'O000000002', 'F000000004');"
        u"create table Firms(ID VARCHAR(10), Firm_ID VARCHAR(10));"
        u"insert into Firms values('F000000001', 'FIRMA-1'), ('F000000002', null);"
        u"create table UserData(ID VARCHAR(10), CLSID VARCHAR(26), FieldCode INTEGER, StringFieldValue VARCHAR(80));");
    // A user field of the row class that names a firm.
    for (auto [row, firm] : {std::pair{u"R000000001", u"F000000007"}, std::pair{u"R000000003", u"F000000008"}})
      log.Db->Execute(Format(u"insert into UserData values('%s', '%s', 1000005, '%s')", {row, rowId, firm}));

    // The classes are declared before the links, because objects[] would create an empty reference
    // for a class that is not there yet and the link call would go through it.
    Class(kOrder, u"Objednávka", u"Orders");
    Class(kRow, u"Řádek objednávky", u"OrderRows");
    Class(ZvKvorFirmClsid, u"Firma", u"Firms");
    Class(kUser, u"Uživatel", u"Users");
    Class(kStore, u"Sklad", u"");  // no SQL persistence
    // The class has a dummy object and a table name but is not in the registry. The Broker link to
    // it must therefore be missing from the catalogue.
    Class(kUnknown, u"Neznámá", u"Unknown", false);
    TMenuClassObject* o = objects[orderId].get();
    o->Link(u"Customer", 12, ZvKvorFirmClsid, u"Zákazník");
    o->Link(u"Supplier", 13, ZvKvorFirmClsid, u"Dodavatel");
    o->Link(u"Author", 14, kUser, u"Založil");
    o->Link(u"Store", 15, kStore, u"Sklad");
    o->Link(u"Broker", 16, kUnknown, u"Zprostředkovatel");
    // The collection is what brings the row class's links into the order's catalogue. Its label
    // Řádky later appears in captions such as "Firma řádku ze záznamů Řádky".
    o->Link(u"Rows", 17, kRow, u"Řádky", ZvMakeSet<TZvBusinessFieldKinds>({fkObjectCollection}));
    TMenuClassObject* r = objects[rowId].get();
    // The owner kind marks the way from a row back to its order. GetFieldNameParent finds this
    // field, and it gets no catalogue entry of its own.
    r->Link(u"Parent_ID", 20, kOrder, u"Objednávka", ZvMakeSet<TZvBusinessFieldKinds>({fkPersistent, fkOwner}));
    r->Link(u"Firm_ID", 21, ZvKvorFirmClsid, u"Firma řádku");
    // The code equals the FieldCode in UserData, and OrderRows has no column of this name. Its
    // value therefore has to be read from UserData, by a different path from Firm_ID.
    r->Link(u"UDFirm", 1000005, ZvKvorFirmClsid, u"Firma dodání");
    // The firm's link to its parent firm is never a clipboard link.
    objects[firmId]->Link(u"ParentFirm", 30, ZvKvorFirmClsid, u"Nadřízená firma");
  }
  ~KVORClipboardSite() override {
    // Puts back the seams copied into fSeams when the fixture was built, so the defaults set for
    // these tests do not reach later ones.
    ZvKVORClipboardSeams() = fSeams;
    TZvSelectionManager::SetSweepSettingsForTesting(false, -1);
    ZvBackendRunClearThreadVars();
  }

  void Class(const TGUID& AClass, const UnicodeString& AName, const UnicodeString& ATable, bool ARegistered = true) {
    // The persistence identifier is the class identifier with its second number replaced by
    // 0x7777. For kOrder, {0x0A0A0101, 1, 2, ...} becomes {0x0A0A0101, 0x7777, 2, ...}.
    const TGUID persist{AClass.D1, 0x7777, AClass.D3, {AClass.D4[0], AClass.D4[1], AClass.D4[2], AClass.D4[3],
                                                        AClass.D4[4], AClass.D4[5], AClass.D4[6], AClass.D4[7]}};
    IRef<TMenuClassObject> dummy = MakeObj<TMenuClassObject>(AName, persist);
    // The same object goes into both maps. Links added later through objects are therefore seen by
    // the code under test, which reaches the dummy through the space.
    objects[ZRLGuid::Pack(AClass)] = dummy;
    space->Objects[ZRLGuid::Pack(AClass)] = IRef<TTestStatementClassObject>(dummy);
    if (ARegistered) registry->Known.insert(ZRLGuid::Pack(AClass));
    // Without a table name no descriptor is written, which is how the store ends up with no SQL
    // persistence.
    if (ATable.empty()) return;
    TZvPersistSQLClassDescriptor d(app.Context());
    d.Open(persist, toWriteOnly);
    d.TableName = ATable;
    d.BeginUpdate();
    d.EndUpdate();
  }
  TZvKVORClipboard* Clipboard(const UnicodeString& AClsid) { return wrapper->GetOrCreateClipboard(os, AClsid); }
  // Replaces the whole content, so an empty list empties the clipboard. The identifiers go in as
  // given, without the firm expansion that CreateSelection applies.
  void Fill(const UnicodeString& AClsid, std::initializer_list<const char16_t*> AOIDs) {
    TOIDs ids(AOIDs);
    Clipboard(AClsid)->ReplaceOIDs(&ids);
  }
  // Keeps the clipboard's order. Tests that compare without sorting are therefore checking the
  // order as well.
  static std::vector<UnicodeString> OIDs(const TZvKVORClipboard* C) {
    std::vector<UnicodeString> r;
    for (int i = 0; i < C->GetOIDCount(); ++i) r.push_back(C->GetOID(i));
    return r;
  }
  // "name|caption" of each sub-item, "(off)" after a disabled one.
  static std::vector<UnicodeString> Items(TMenuItem* AMenu) {
    std::vector<UnicodeString> r;
    for (int i = 0; i < AMenu->Count(); ++i)
      r.push_back(AMenu->Items(i)->Name() + u"|" + AMenu->Items(i)->Caption() +
                  (AMenu->Items(i)->Enabled() ? u"" : u" (off)"));
    return r;
  }
  static std::vector<UnicodeString> Values(TZvParameters& AResult) {
    std::vector<UnicodeString> r;
    for (int i = 0; i < AResult.Count(); ++i) r.push_back(AResult[i]->GetAsString());
    return r;
  }
  int Rows(const UnicodeString& ATable) { return log.Count(u"select count(*) from " + ATable); }
  TMenuItem* ItemNamed(TMenuItem* AMenu, const UnicodeString& AName) {
    for (int i = 0; i < AMenu->Count(); ++i)
      if (AMenu->Items(i)->Name() == AName) return AMenu->Items(i);
    return nullptr;
  }
  TMenuItem* ItemCaptioned(TMenuItem* AMenu, const UnicodeString& ACaption) {
    for (int i = 0; i < AMenu->Count(); ++i)
      if (AMenu->Items(i)->Caption() == ACaption) return AMenu->Items(i);
    return nullptr;
  }

  // Initialised before the constructor body runs, so it holds the seams as they were before the
  // fixture resets them.
  TZvKVORClipboardSeams fSeams = ZvKVORClipboardSeams();
  // Declared ahead of the pool and the space, which are built with references to it. Members are
  // destroyed in reverse order, so the log outlives the fixture's own references to them.
  SelLog log;
  TTestAppContext app;
  IRef<SelPool> pool = MakeObj<SelPool>(log);
  IRef<TTestDynSqlClassRegistry> registry = MakeObj<TTestDynSqlClassRegistry>();
  IRef<TMenuSpace> space = MakeObj<TMenuSpace>(app.Context(), log);
  // A second reference to the same space, typed as the interface the wrapper expects. The space
  // member keeps the concrete type so that tests can read its Log.
  IRef<IZvObjectSpace> os{space};
  IRef<TZvKVORClipboardWrapper> wrapper = MakeObj<TZvKVORClipboardWrapper>();
  std::map<UnicodeString, IRef<TMenuClassObject>> objects;
  // Packed identifiers are 26 characters long, and nullId has the same length so that it can fill
  // one place in a menu key without shifting the parts after it.
  UnicodeString orderId = ZRLGuid::Pack(kOrder), rowId = ZRLGuid::Pack(kRow),
                firmId = ZRLGuid::Pack(ZvKvorFirmClsid), userId = ZRLGuid::Pack(kUser),
                storeId = ZRLGuid::Pack(kStore), nullId = UnicodeString(26, u'0');
};

TEST_F(KVORClipboardSite, TheCatalogueHoldsTheLinksOfTheClassAndOfItsRows) {
  wrapper->InitData(os, orderId, u"", u"");
  wrapper->InitData(os, orderId, u"", u"");  // rebuilt, not doubled
  TZvKVORClipboardFields* f = Clipboard(orderId)->Fields();
  std::vector<UnicodeString> entries;
  for (int i = 0; i < f->GetCount(); ++i) {
    TZvKVORClipboardField* e = f->GetItem(i);
    entries.push_back(e->FieldName + u"|" + e->BusinessClassName + u"|" + e->FieldCode + u"|" +
                      (e->CollectionClsidStr == rowId ? u"rows " + e->CollectionName : UnicodeString(u"own")));
  }
  // Sorted by key: the linked class first, own fields before the rows'.
  std::vector<UnicodeString> expected{u"Customer|Firma|12|own", u"Supplier|Firma|13|own",
                                      u"Firm_ID|Firma|21|rows Řádky", u"UDFirm|Firma|1000005|rows Řádky",
                                      u"Store||15|own", u"Author|Uživatel|14|own"};
  // The order of the class groups follows their packed identifiers.
  std::vector<UnicodeString> sortedExpected = expected, sortedEntries = entries;
  // Both sides are sorted, so the test fixes the content and not the order. An entry listed twice
  // would still fail the comparison.
  std::sort(sortedExpected.begin(), sortedExpected.end());
  std::sort(sortedEntries.begin(), sortedEntries.end());
  // Nine links are declared on the two classes and six are expected. Broker falls out for its
  // unregistered class, Rows because it is the collection itself, and Parent_ID because it is the
  // owner link.
  EXPECT_EQ(sortedEntries, sortedExpected);
  TZvKVORClipboardField* row = nullptr;
  // A key joins the linked class, the collection's class, the class that declares the field and
  // the field name. A field of the rows has the row class in both middle places.
  ASSERT_TRUE(f->Find(firmId + rowId + rowId + u"Firm_ID", row));
  EXPECT_EQ(row->ParentFieldClsidStr, orderId);
  EXPECT_EQ(row->GetTableName(os), u"OrderRows");
  EXPECT_EQ(row->GetCaptionForSaving(), u"Firma řádku ze záznamů Řádky");
  TZvKVORClipboardField* own = nullptr;
  // An own field has nullId in the collection's place and the site's class in the third, so it
  // cannot share a key with a field of the rows.
  ASSERT_TRUE(f->Find(firmId + nullId + orderId + u"Customer", own));
  EXPECT_EQ(own->GetTableName(os), u"Orders");
  EXPECT_EQ(CFxKvorClipboard::GetFieldNameParent(os, rowId), u"Parent_ID");
  // Two row fields link to firms, Firm_ID and UDFirm. The expected answer is the one stored as a
  // column of OrderRows.
  EXPECT_EQ(CFxKvorClipboard::GetFieldNameParentByParentClsid(os, rowId, firmId), u"Firm_ID");

  wrapper->InitData(os, firmId, u"", u"");
  EXPECT_EQ(Clipboard(firmId)->Fields()->GetCount(), 0);
}

TEST_F(KVORClipboardSite, MarkMenusFollowWhatTheClipboardsHold) {
  wrapper->InitData(os, orderId, u"", u"");
  // The owner frees the menu items created with it when it goes out of scope, so the test does not
  // delete them.
  TComponent owner(nullptr);
  TMenuItem* mark = new TMenuItem(&owner);
  TMenuItem* unmark = new TMenuItem(&owner);
  auto update = [&] { ZvKvorMenus::UpdateMenuItems(*wrapper, os, orderId, mark, unmark, [](TObject*) {}, [](TObject*) {}); };
  // With the clipboards empty each menu gets one disabled placeholder, so it still opens and says
  // that there is nothing to choose.
  update();
  EXPECT_EQ(Items(mark), std::vector<UnicodeString>{u"miACS_NoObject|Žádné objekty k dispozici (off)"});
  EXPECT_EQ(Items(unmark), std::vector<UnicodeString>{u"miACU_NoObject|Žádné objekty k dispozici (off)"});

  // The firms' clipboard: one pair per link field to firms, grouped; the
  // store has no SQL persistence and gets none even when it holds some.
  Fill(firmId, {u"F000000001"});
  Fill(storeId, {u"S000000001"});
  // The site's own clipboard now holds something, which adds the first item. With the four link
  // fields to firms that makes five items.
  Fill(orderId, {u"O000000002"});
  update();
  std::vector<UnicodeString> names;
  for (int i = 0; i < mark->Count(); ++i) names.push_back(mark->Items(i)->Caption());
  EXPECT_EQ(names, (std::vector<UnicodeString>{u"Objednávka", u"Podle položky Zákazník", u"Podle položky Dodavatel",
                                               u"Podle položky Firma řádku", u"Podle položky Firma dodání"}));
  EXPECT_EQ(mark->Items(0)->Name(), u"miACS_" + orderId + nullId + nullId);
  // The name is a prefix, the item's position, an underscore and the catalogue key. The click
  // handlers can thus recover the field from the name alone.
  EXPECT_EQ(mark->Items(1)->Name(), u"miACS1_" + firmId + nullId + orderId + u"Customer");
  EXPECT_EQ(unmark->Count(), mark->Count());
  // The unmark menu runs parallel to the mark menu. The same position has the same key, and the
  // prefix alone tells the two actions apart.
  EXPECT_EQ(unmark->Items(2)->Name(), u"miACU2_" + firmId + nullId + orderId + u"Supplier");
  // Rebuilt whole on the next opening.
  Fill(firmId, {});
  update();
  EXPECT_EQ(Items(mark), std::vector<UnicodeString>{u"miACS_" + orderId + nullId + nullId + u"|Objednávka"});
}

TEST_F(KVORClipboardSite, SaveItemsFollowTheImportantClasses) {
  wrapper->InitData(os, orderId, u"", u"");
  TComponent owner(nullptr);
  TMenuItem* save = new TMenuItem(&owner);
  std::vector<UnicodeString> clicked;
  // Takes the class as a TGUID, where UpdateMenuItems takes the packed text. The first handler
  // serves the class and link items, the second the last item, which opens the choice of other
  // objects.
  ZvKvorMenus::CreateMenuItems(*wrapper, os, kOrder, save,
                               [&](TObject* S) { clicked.push_back(static_cast<TMenuItem*>(S)->Name()); },
                               [&](TObject*) { clicked.push_back(u"open"); });
  std::vector<UnicodeString> captions;
  for (int i = 0; i < save->Count(); ++i) captions.push_back(save->Items(i)->Caption());
  // Firms (the first important class), then users; the store is no
  // important class and is left to the choice of others.
  EXPECT_EQ(captions, (std::vector<UnicodeString>{
                          u"Objednávka", u"Zákazník ze záznamů Objednávka", u"Dodavatel ze záznamů Objednávka",
                          u"Firma řádku ze záznamů Řádky", u"Firma dodání ze záznamů Řádky",
                          u"Založil ze záznamů Objednávka", u"-", u"Jiné objekty ze záznamů Objednávka"}));
  // The save item for the site's own class carries the class identifier alone, while the matching
  // mark item is padded with two nullId parts.
  EXPECT_EQ(save->Items(0)->Name(), u"miAC_" + orderId);
  EXPECT_EQ(save->Items(7)->Name(), u"miAC_OtherItems");
  save->Items(1)->Click();
  save->Items(7)->Click();
  // Stops the test here if a click was lost, because the lines below index into the vector.
  ASSERT_EQ(clicked.size(), 2u);
  UnicodeString l, k, d, f;
  // Undoes the naming: the text after the underscore is cut into three packed identifiers of 26
  // characters each, and what remains is the field name.
  CFxKvorClipboard::DecodeMenuItemName(clicked[0], l, k, d, f);
  EXPECT_EQ(std::vector<UnicodeString>({l, k, d, f}), std::vector<UnicodeString>({firmId, nullId, orderId, u"Customer"}));
  EXPECT_EQ(clicked[1], u"open");

  TStringList combo;
  ZvKvorMenus::FillComboBoxStrings(*wrapper, os, orderId, &combo);
  // Six equals the number of catalogue entries. The store, which the menu leaves out, must be
  // among them.
  EXPECT_EQ(combo.Count(), 6);
  EXPECT_NE(combo.IndexOf(u"Sklad ze záznamů Objednávka"), -1);
}

TEST_F(KVORClipboardSite, SavingThroughALinkStoresTheLinkedObjects) {
  wrapper->InitData(os, orderId, u"", u"");
  // No menu is built in this test. The name is put together by hand, and the key after the
  // underscore is what picks the field.
  const UnicodeString customer = u"miAC1_" + firmId + nullId + orderId + u"Customer";
  TOIDs marked{u"O000000001", u"O000000002", u"O000000003"};
  // Orders one and two lead to F000000001 and F000000003. The third adds nothing, and the call
  // still succeeds because something was found.
  EXPECT_TRUE(wrapper->CreateSelection(os, nullptr, customer, orderId, &marked));
  // The expansion brings each firm's branch; the empty link is left out.
  EXPECT_EQ(OIDs(Clipboard(firmId)),
            (std::vector<UnicodeString>{u"F000000001", u"B000000001", u"F000000003", u"B000000003"}));
  // The marked records went through the selection table by bound inserts
  // and it is empty again once the operation is over.
  ASSERT_FALSE(log.Calls.empty());
  // Looks for the third order, whose link gives no firm. Finding it shows that every marked record
  // is written to the selection table, not just those that lead somewhere.
  EXPECT_NE(std::find_if(log.Calls.begin(), log.Calls.end(),
                         [](const UnicodeString& c) { return c.find(u" O000000003/") != UnicodeString::npos; }),
            log.Calls.end());
  EXPECT_EQ(Rows(u"SELDAT"), 0);
  EXPECT_EQ(Rows(u"SELHEAD"), 0);

  // The rows' link fields of the marked orders.
  Clipboard(firmId)->ClearOIDs();
  // The firms' clipboard was cleared first, so what follows comes from this call alone. The first
  // order has rows R000000001 and R000000002, which name F000000004 and F000000005.
  TOIDs first{u"O000000001"};
  EXPECT_TRUE(wrapper->CreateSelection(os, nullptr, u"miAC2_" + firmId + rowId + rowId + u"Firm_ID", orderId, &first));
  EXPECT_EQ(OIDs(Clipboard(firmId)), (std::vector<UnicodeString>{u"F000000004", u"B000000004", u"F000000005",
                                                                u"B000000005"}));

  // A user field of the rows: the marked orders give way to their rows.
  Clipboard(firmId)->ClearOIDs();
  TOIDs both{u"O000000001", u"O000000002"};
  EXPECT_TRUE(wrapper->CreateSelection(os, nullptr, u"miAC3_" + firmId + rowId + rowId + u"UDFirm", orderId, &both));
  // The list passed in had two orders and now holds their three rows, so the caller's list is
  // changed in place.
  std::vector<UnicodeString> rows{both.Strings(0), both.Strings(1), both.Strings(2)};
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<UnicodeString>{u"R000000001", u"R000000002", u"R000000003"}));
  std::vector<UnicodeString> firms = OIDs(Clipboard(firmId));
  std::sort(firms.begin(), firms.end());
  // R000000002 has no line in UserData, so three rows give two firms, each with its branch.
  EXPECT_EQ(firms, (std::vector<UnicodeString>{u"B000000007", u"B000000008", u"F000000007", u"F000000008"}));

  // Nothing found for an empty clipboard: false, and it stays empty.
  TOIDs none{u"O000000003"};
  EXPECT_FALSE(wrapper->CreateSelection(os, nullptr, u"miAC4_" + userId + nullId + orderId + u"Author", orderId, &none));
  EXPECT_EQ(Clipboard(userId)->GetOIDCount(), 0);
  // The site's own records as they are.
  TOIDs own{u"O000000003", u"O000000001"};
  // The own class needs no link, so the marked identifiers go straight into its clipboard in the
  // order they were marked.
  EXPECT_TRUE(wrapper->CreateSelection(os, nullptr, u"miAC_" + orderId, orderId, &own));
  EXPECT_EQ(OIDs(Clipboard(orderId)), (std::vector<UnicodeString>{u"O000000003", u"O000000001"}));
  // A key the site's catalogue lacks is a fault of the site.
  EXPECT_THROW(wrapper->CreateSelection(os, nullptr, u"miAC9_" + firmId + nullId + orderId + u"Nothing", orderId, &own),
               EAssertionFailed);
  // Checked after the throwing call too, so a failed save must not leave rows in the selection
  // table.
  EXPECT_EQ(Rows(u"SELDAT"), 0);
}

TEST_F(KVORClipboardSite, MarkingFindsTheRecordsThatLinkIntoTheClipboard) {
  wrapper->InitData(os, orderId, u"", u"");
  // By the site's own clipboard: its identifiers in order, no statement.
  Fill(orderId, {u"O000000003", u"O000000001"});
  TZvParameters result;
  wrapper->GetSelection(os, u"miACS_" + orderId + nullId + nullId, orderId, &result);
  EXPECT_EQ(Values(result), (std::vector<UnicodeString>{u"O000000003", u"O000000001"}));
  // The message is evaluated only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(space->Log.empty()) << S8(space->Log.front());
  EXPECT_TRUE(log.Calls.empty());

  Fill(firmId, {u"F000000001"});
  // Runs one marking into a fresh result and sorts it, because the order in which the statements
  // return records is not part of the check.
  auto mark = [&](const UnicodeString& AKey) {
    TZvParameters r;
    wrapper->GetSelection(os, AKey, orderId, &r);
    std::vector<UnicodeString> v = Values(r);
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(mark(u"miACS1_" + firmId + nullId + orderId + u"Customer"), std::vector<UnicodeString>{u"O000000001"});
  // This key has the unmark prefix and the others the mark prefix. Both go through the same
  // search, and what differs is what the grid does with the records found.
  EXPECT_EQ(mark(u"miACU2_" + firmId + nullId + orderId + u"Supplier"), std::vector<UnicodeString>{u"O000000002"});
  Fill(firmId, {u"F000000004"});
  // The firm is in a row of each order. The result holds the orders and not the rows, since the
  // site shows orders.
  EXPECT_EQ(mark(u"miACS3_" + firmId + rowId + rowId + u"Firm_ID"),
            (std::vector<UnicodeString>{u"O000000001", u"O000000002"}));
  // A user field of the rows: the rows found give their orders.
  Fill(firmId, {u"F000000008"});
  // Two steps: UserData gives R000000003 for this firm, and that row's Parent_ID gives O000000002.
  EXPECT_EQ(mark(u"miACS4_" + firmId + rowId + rowId + u"UDFirm"), std::vector<UnicodeString>{u"O000000002"});
  EXPECT_NE(std::find_if(space->Log.begin(), space->Log.end(),
                         [](const UnicodeString& s) { return s.find(u"unicodeNvarcharCast") != UnicodeString::npos; }),
            space->Log.end());
  EXPECT_EQ(Rows(u"SELDAT"), 0);

  // A firm site's own clipboard adds the firm numbers of its firms.
  Fill(firmId, {u"F000000002", u"F000000001"});
  TZvParameters firms;
  // The key is the class identifier without the nullId padding, and it is accepted for the own
  // clipboard as well. F000000002 has no firm number and adds nothing; FIRMA-1 follows after the
  // identifiers.
  wrapper->GetSelection(os, u"miACS_" + firmId, firmId, &firms);
  EXPECT_EQ(Values(firms), (std::vector<UnicodeString>{u"F000000002", u"F000000001", u"FIRMA-1"}));
  // Marking by an empty own clipboard is a fault of the site.
  Clipboard(orderId)->ClearOIDs();
  TZvParameters none;
  EXPECT_THROW(wrapper->GetSelection(os, u"miACS_" + orderId, orderId, &none), EAssertionFailed);
}

TEST_F(KVORClipboardSite, ARowsGridSavesAndMarksItsRowsByTheirLinks) {
  TComponent owner(nullptr);
  TPopupMenu* popup = new TPopupMenu(&owner);
  std::vector<UnicodeString> saved;
  ZvKvorMenus::CreateMenuItemsRows(*wrapper, os, ZvKvorFirmClsid, popup,
                                   [&](TObject* S) { saved.push_back(static_cast<TMenuItem*>(S)->Name()); },
                                   [](TObject*) {});
  EXPECT_EQ(Items(popup->Items()),
            (std::vector<UnicodeString>{u"miSeparator_ACRows|-", u"miSaveToKVORClipboardRows|Uložit záznamy do Kvor schránky",
                                        u"miSelectByKVORClipboardRows|Označit podle Kvor schránky",
                                        u"miUnselectByKVORClipboardRows|Odznačit podle Kvor schránky",
                                        u"miShowKVORClipboardRows|Zobrazit info o obsahu Kvor schránky"}));
  EXPECT_EQ(Items(popup->Items()->Items(1)), std::vector<UnicodeString>{u"miAC_" + firmId + u"|Firma"});
  auto update = [&] {
    // Fills the mark and unmark items that CreateMenuItemsRows put into this popup, so it has to
    // be called after it and with the same menu.
    ZvKvorMenus::UpdateMenuItemsRows(*wrapper, os, rowId, firmId, popup, [](TObject*) {}, [](TObject*) {});
  };
  update();
  EXPECT_EQ(Items(popup->Items()->Items(2)),
            std::vector<UnicodeString>{u"miACS_NoObjectRows|Žádné objekty k dispozici (off)"});
  Fill(firmId, {u"F000000004"});
  update();
  // The row class has two links to firms, Firm_ID and UDFirm, and each gives one item.
  EXPECT_EQ(popup->Items()->Items(3)->Count(), 2);
  EXPECT_EQ(popup->Items()->Items(2)->Items(0)->Caption(), u"Podle položky Firma řádku");

  TZvParameters rows;
  // The text after the underscore is no real key. The row class and the firm class passed as
  // arguments are enough to find R000000001 and R000000003, whose Firm_ID is F000000004.
  wrapper->GetSelectionRows(os, u"miACS_x", rowId, firmId, &rows);
  std::vector<UnicodeString> v = Values(rows);
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (std::vector<UnicodeString>{u"R000000001", u"R000000003"}));

  Clipboard(firmId)->ClearOIDs();
  TOIDs marked{u"R000000002", u"R000000003"};
  // R000000002 names F000000005 and R000000003 names F000000004. The firms are expanded with their
  // branches here too, just as when saving from the order site.
  wrapper->CreateSelectionRows(os, nullptr, u"miAC_" + firmId, rowId, firmId, &marked);
  std::vector<UnicodeString> firms = OIDs(Clipboard(firmId));
  std::sort(firms.begin(), firms.end());
  EXPECT_EQ(firms, (std::vector<UnicodeString>{u"B000000004", u"B000000005", u"F000000004", u"F000000005"}));

  // Without the items CreateMenuItemsRows makes the rebuild has nothing to fill.
  TPopupMenu* bare = new TPopupMenu(&owner);
  EXPECT_THROW(ZvKvorMenus::UpdateMenuItemsRows(*wrapper, os, rowId, firmId, bare, [](TObject*) {}, [](TObject*) {}),
               EAssertionFailed);
}

TEST_F(KVORClipboardSite, TheSiteMenuInPictures) {
  ZvResetHeadless();
  wrapper->InitData(os, orderId, u"", u"");
  // The clipboards are filled before the menus are updated, otherwise the mark picture would show
  // just the disabled placeholder.
  Fill(firmId, {u"F000000001"});
  Fill(orderId, {u"O000000001"});
  TZvPictureFonts fonts;
  TComponent owner(nullptr);
  auto* popup = new TZvPopupMenu(&owner);
  auto add = [&](const char16_t* AName, const char16_t* ACaption) {
    auto* item = new TMenuItem(&owner);
    item->SetName(AName);
    item->SetCaption(ACaption);
    popup->Items()->Add(item);
    return item;
  };
  TMenuItem* save = add(u"miSaveToKVORClipboard", u"Uložit do Kvor schránky");
  TMenuItem* mark = add(u"miSelectByKVORClipboard", u"Označit podle Kvor schránky");
  TMenuItem* unmark = add(u"miUnselectByKVORClipboard", u"Odznačit podle Kvor schránky");
  auto none = [](TObject*) {};
  ZvKvorMenus::CreateMenuItems(*wrapper, os, kOrder, save, none, none);
  ZvKvorMenus::UpdateMenuItems(*wrapper, os, orderId, mark, unmark, none, none);
  // The unmark menu is built along with the mark menu but is not pictured.
  for (auto [items, name] : {std::pair{save, "site-menu-save"}, std::pair{mark, "site-menu-mark"}}) {
    SCOPED_TRACE(name);
    popup->PopupItems(items, 10, 10);
    // Guards the call to back() below, which must not run on an empty list.
    ASSERT_FALSE(popup->Windows().empty());
    TZvPopupWindow* w = popup->Windows().back();
    const TRect b = w->BoundsRect();
    // The canvas has the exact size of the popup window, so a change in the menu's width or height
    // also shows up in the comparison.
    TZvCanvas picture(b.Width(), b.Height(), clWhite);
    w->Paint(&picture);
    EXPECT_TRUE(ZvPictureMatches(picture, std::string("tests/objrepos_clipboard/pictures/") + name + ".png",
                                 TZvPictureTolerance{24}));
    // Closed before the next round, so that the last window in the list is the one opened in that
    // round.
    popup->CloseMenu();
  }
  ZvResetHeadless();
}

}  // namespace

// Document types over the repository, and the holders that print the
// liquidating lists and inventory coupons of what a batch made.
#include "ObjectSpaceSupport.h"
#include "ServicesRig.h"
#include "TestBackend.h"
#include "TestStorage.h"
#include "ZvErrorSupport.h"
#include "iReposFunc.h"
#include "uDataDocumentType.h"
#include "uInventoryCoupon.h"
#include "uLiquidatingList.h"
#include "uParams.h"
#include "uRepObj.h"

using namespace sitecommands;

namespace {

// The four identifiers differ in their last byte alone, so a lookup that compared less than the
// whole value would mix them up.
const TGUID kStoreClass{0x5A1E0145, 0x2222, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x01}};
const TGUID kOtherClass{0x5A1E0145, 0x2222, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x02}};
const TGUID kStatementClass{0x5A1E0145, 0x2222, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x03}};
// The class a bank statement is stored under, kept apart from the statement's own class so that a
// test notices when one is used for the other.
const TGUID kStatementPersist{0x5A1E0145, 0x2222, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x04}};

// The company parameters the holders read.
class TParameterCompany : public TNamingCompany {
 public:
  std::map<TGUID, int32_t> Parameters;
  // A parameter nobody set reads as 0, the same as one set to 0.
  int32_t GetParameterValue(const TGUID& AID) override {
    auto it = Parameters.find(AID);
    return it == Parameters.end() ? 0 : it->second;
  }
};

// The book entries' question: complete entries give their records.
class TLedger : public TServiceClass, public virtual IZvLiquidatingListQuestion {
 public:
  std::map<UnicodeString, std::vector<UnicodeString>> Complete;
  // An entry that is not in the map counts as incomplete: the answer is false and the list stays
  // untouched. Records are appended without clearing, so several entries can gather in one list.
  bool GetLiquidatingList(const UnicodeString& AEntry, TStrings* AList) override {
    auto it = Complete.find(AEntry);
    if (it == Complete.end()) return false;
    for (const UnicodeString& r : it->second) AList->Add(r);
    return true;
  }
};

// The store documents' questions: the type code and coupon records of each.
class TStore : public TServiceClass, public virtual IZvStoreDocumentCoupons {
 public:
  std::map<UnicodeString, std::pair<UnicodeString, std::vector<UnicodeString>>> Documents;
  // Asking for an unknown document adds an empty entry to the map: its type code is empty and it
  // has no coupons.
  UnicodeString GetDocumentTypeCode(const UnicodeString& AID) override { return Documents[AID].first; }
  void GetCouponRecordIDs(const UnicodeString& AID, TStrings* AList) override {
    for (const UnicodeString& r : Documents[AID].second) AList->Add(r);
  }
};

class TClassServices : public TInterfacedObject, public virtual IZvObjectSpaceClassServices {
 public:
  explicit TClassServices(IRef<IZvBusinessClass> AClass) : fClass(std::move(AClass)) {}
  IRef<IZvObjectSpaceInternalServices> GetObjectSpaceServices() override { return nullptr; }
  // The only answer with content; the other questions of this interface give null.
  IRef<IZvBusinessClass> GetCommonBusinessClass() override { return fClass; }
  IRef<IZvPersistAction> GetFastObjectAction(int32_t, const UnicodeString&, bool) override { return nullptr; }
  IRef<IZvPersistAction> GetFastClassAction(int32_t, bool) override { return nullptr; }

 private:
  IRef<IZvBusinessClass> fClass;
};

// A named accounting document, a store-document row that answers by its
// identifier, a class stored under a persistence class.
class TNamedObject : public TZvBusinessObjectStub, public virtual IZvStoreDocumentRowCoupon {
 public:
  std::vector<UnicodeString> Printing;
  UnicodeString Loaded;
  // Load just remembers the identifier. The display name and the coupon answer both depend on the
  // latest one loaded.
  void Load(const UnicodeString& AOID, const TZvParameters*) override { Loaded = AOID; }
  UnicodeString GetDisplayName() override { return u"Doklad " + Loaded; }
  bool PrintsInventoryCoupon() override {
    return std::find(Printing.begin(), Printing.end(), Loaded) != Printing.end();
  }
};

class TPersistedObject : public TZvBusinessObjectStub, public virtual IZvBusinessPersistence {
 public:
  // The persistence interface is tried here first, and whatever is not answered goes on to the
  // stub.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvBusinessPersistence)
    return TZvBusinessObjectStub::QueryInterface(iid, obj);
  }
  bool GetConnected() override { return true; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return nullptr; }
  TGUID GetPersistCLSID() override { return kStatementPersist; }
};

class TLedgerSpace : public TZvObjectSpaceStub, public virtual IZvObjectSpaceInternalServices {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    // The space aggregates the company cache, as the host's does.
    if (iid == IZvCompanyCache::IID && Company) {
      // The pointer is converted to the interface before it is stored as void*, because the caller
      // reads it back as exactly that type and the class has several bases.
      IZvCompanyCache* company = Company.get();
      // The caller receives a reference of its own and will release it, so the count must rise
      // here.
      company->_AddRef();
      *obj = company;
      return S_OK;
    }
    OLVAR_TEST_ANSWER(IZvObjectSpaceInternalServices)
    return TZvObjectSpaceStub::QueryInterface(iid, obj);
  }
  // Each call gives the same object whatever the class, so what a test sets on Named is what the
  // holders meet. Loading the next row overwrites the previous identifier.
  IRef<IZvBusinessObject> CreateObject(const TGUID&) override { return IRef<IZvBusinessObject>(Named); }
  IRef<IZvBusinessObject> GetDummyObject(const TGUID&) override { return IRef<IZvBusinessObject>(MakeObj<TPersistedObject>()); }
  IRef<IZvApplicationContext> GetAppContext() override { return Context; }
  void InternalStartTransaction(TZvTransactionType) override {}
  void InternalCommit(const IRef<IZvTransactionCallback>&) override {}
  void InternalRollBack() override {}
  // Two classes are served, the book entries and the store documents; any other gets null.
  IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID& AClass) override {
    if (AClass == CLSID_ZvBookEntries) return IRef<IZvObjectSpaceClassServices>(MakeObj<TClassServices>(IRef<IZvBusinessClass>(Ledger)));
    if (AClass == CLSID_ZvStoreDocuments) return IRef<IZvObjectSpaceClassServices>(MakeObj<TClassServices>(IRef<IZvBusinessClass>(Store)));
    return nullptr;
  }
  void SetWaitWinObject(const IRef<IZvWaitWinObject>&) override {}
  IRef<IZvWaitWinObject> GetWaitWinObject() override { return nullptr; }
  void ReinitClassHandler(const TGUID&) override {}
  void ClearCaches() override {}
  IRef<IZvIntegerStrings> GetDataChangesSettings() override { return nullptr; }
  bool BusinessObjectsAllowed() override { return true; }
  void AddCallback(const IRef<IZvTransactionCallback>&) override {}

  IRef<TParameterCompany> Company = MakeObj<TParameterCompany>();
  IRef<TLedger> Ledger = MakeObj<TLedger>();
  IRef<TStore> Store = MakeObj<TStore>();
  IRef<TNamedObject> Named = MakeObj<TNamedObject>();
  // Empty until the fixture's SetUp fills it in.
  IRef<IZvApplicationContext> Context;
};

class TStoreSiteForm : public TTestSiteForm {
 public:
  using TTestSiteForm::TTestSiteForm;
  // The coupon holder prints for this class, so the documents of kOtherClass are foreign to the
  // site.
  TGUID GetBusinessObjectCLSID() override { return kStoreClass; }
};

// The condition list "ID" (or another) the print parameters carry.
std::string ListCondition(TZvParameters& AParams, const char16_t* AID = u"ID") {
  TZvParameter* definition = AParams.ParamByName(u"DYNSQLDEF");
  TZvParameter* conditions = definition ? definition->ParamByName(u"CONDITIONS") : nullptr;
  TZvParameter* condition = conditions ? conditions->ParamByName(AID) : nullptr;
  TZvParameter* list = condition ? condition->ParamByName(u"ValueList") : nullptr;
  return list ? S8(list->GetAsString()) : "<none>";
}

std::unique_ptr<TStringList> Ids(std::initializer_list<const char16_t*> AIds) {
  auto list = std::make_unique<TStringList>();
  for (const char16_t* id : AIds) list->Add(id);
  return list;
}

class Documents : public ServicesRig {
 protected:
  void SetUp() override {
    ServicesRig::SetUp();
    // The helpers the site form makes at its start do nothing here.
    Factory->MakeOther = [](const TGUID&) { return IRef<IInterface>(MakeObj<TInterfacedObject>()); };
    // The same factory goes into the test's context and into the global one, where whatever stood
    // under that identifier is unregistered first.
    App.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
    Ledger->Context = App.Context();
    // The caches are static and outlive a test, so they are emptied before and after it; otherwise
    // types of an earlier test would still be answered.
    CFxDataDocumentType::FreeCaches();
    fPrinters = ZvSiteFormSeams().AreThereAvailablePrinters;
    // The question about printers marks how far a print got. It is counted and answered with no,
    // so Prints tells how many prints were started without any reaching a printer.
    ZvSiteFormSeams().AreThereAvailablePrinters = [this](TCustomForm*) {
      ++Prints;
      return false;
    };
    ZvHeadlessDialogs().Reset();
  }
  void TearDown() override {
    // The replacement captures this fixture, so it must not stay in place after the fixture is
    // gone.
    ZvSiteFormSeams().AreThereAvailablePrinters = fPrinters;
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvObjectFactoryACe::IID, true);
    CFxDataDocumentType::FreeCaches();
    ServicesRig::TearDown();
  }
  // Writes straight to the storage and leaves the caches alone. A test that has already looked a
  // type up must call FreeCaches to see the change.
  void Register(const TGUID& AClass, const UnicodeString& AType) {
    Factory->LocalStorage->Put(CLASSES_ROOT, u"\\DataDocuments", ZRLGuid::Pack(AClass), Variant(AType));
  }
  IRef<IZvObjectSpace> Space() { return IRef<IZvObjectSpace>(Ledger); }
  TSiteForm* StoreSite() {
    // Set before Open, which is what makes the form.
    Site->MakeForm = [](TTrace& T, const TSiteFormClass* C) { return new TStoreSiteForm(nullptr, T, C); };
    return Open();
  }
  IRef<TTestObjectFactory> Factory = MakeObj<TTestObjectFactory>();
  IRef<TLedgerSpace> Ledger = MakeObj<TLedgerSpace>();
  int Prints = 0;

 private:
  std::function<bool(TCustomForm*)> fPrinters;
};

TEST_F(Documents, TypesAreAnsweredBothWaysAndAFilledListIsRefused) {
  Register(kStoreClass, u"StoreDoc");
  Register(kStatementClass, u"BankStatement");
  const IRef<IZvApplicationContext> app = App.Context();
  // The type was registered as "StoreDoc": letter case does not matter.
  EXPECT_EQ(CFxDataDocumentType::GetObjectClassIDForDocumentType(app, u"storedoc", false), kStoreClass);
  EXPECT_EQ(S8(CFxDataDocumentType::GetDocumentTypeForObjectClassID(app, kStatementClass)), "BankStatement");
  // The last argument decides about an unknown type: false gives an empty identifier, true raises
  // error 3803.
  EXPECT_EQ(CFxDataDocumentType::GetObjectClassIDForDocumentType(app, u"None", false), TGUID{});
  EXPECT_EQ(RaisedZvError([&] { CFxDataDocumentType::GetObjectClassIDForDocumentType(app, u"None", true); }).ErrorCode(),
            3803);
  TStringList types;
  // A list that already holds a line is refused, and the line is still there afterwards.
  types.Add(u"x");
  EXPECT_EQ(RaisedZvError([&] { CFxDataDocumentType::GetRegisteredDataDocuments(app, &types); }).ErrorCode(), 3804);
  EXPECT_EQ(types.Count(), 1);
  types.Clear();
  CFxDataDocumentType::GetRegisteredDataDocuments(app, &types);
  EXPECT_EQ(types.Count(), 2);
  // Both names are searched for because the order of the list is not promised.
  EXPECT_EQ(types.IndexOf(u"StoreDoc") >= 0 && types.IndexOf(u"BankStatement") >= 0, true);
  // Registering drops the caches: the next lookup sees the new type.
  CFxDataDocumentType::RegisterDataDocumentType(app, kOtherClass, u"Other", true);
  EXPECT_EQ(CFxDataDocumentType::GetObjectClassIDForDocumentType(app, u"Other", false), kOtherClass);
  // The same call with false withdraws the type.
  CFxDataDocumentType::RegisterDataDocumentType(app, kOtherClass, u"Other", false);
  EXPECT_EQ(CFxDataDocumentType::GetObjectClassIDForDocumentType(app, u"Other", false), TGUID{});
  // One type that two classes register, in any letter case, is named with
  // both classes.
  Register(kOtherClass, u"STOREDOC");
  CFxDataDocumentType::FreeCaches();
  std::string raised;
  try {
    // Two classes under one type raise even with false, which excuses only a type that is not
    // found.
    CFxDataDocumentType::GetObjectClassIDForDocumentType(app, u"StoreDoc", false);
  } catch (const EListError& e) {
    raised = S8(e.Message());
  }
  const std::string store = S8(ZRLGuid::Pack(kStoreClass)), other = S8(ZRLGuid::Pack(kOtherClass));
  // The order in which the classes are met is open, so two messages are accepted. In each the type
  // is spelled as the second class of the pair registered it.
  EXPECT_TRUE(raised == "Typ dokladu STOREDOC je zaregistrován pro více tříd (" + store + ", " + other + ")!" ||
              raised == "Typ dokladu StoreDoc je zaregistrován pro více tříd (" + other + ", " + store + ")!")
      << raised;
}

// A type of Czech words is found whatever the case of its letters, its
// accented ones too, and two classes that register it in two cases are
// named as for an unaccented type.
TEST_F(Documents, ACzechTypeIsFoundWhateverTheCaseOfItsAccentedLetters) {
  Register(kStoreClass, u"Příjemka zboží");
  const IRef<IZvApplicationContext> app = App.Context();
  // The last spelling changes case in the middle of the words, in plain and accented letters
  // alike.
  for (const char16_t* asked : {u"Příjemka zboží", u"PŘÍJEMKA ZBOŽÍ", u"příjemka zboží", u"PříJEMKA zbOŽí"})
    EXPECT_EQ(CFxDataDocumentType::GetObjectClassIDForDocumentType(app, asked, false), kStoreClass) << U8(asked);
  EXPECT_EQ(CFxDataDocumentType::GetObjectClassIDForDocumentType(app, u"Prijemka zbozi", false), TGUID{})
      << "the accents count";
  Register(kOtherClass, u"PŘÍJEMKA ZBOŽÍ");
  CFxDataDocumentType::FreeCaches();
  // Only the fixed part of the message is searched for, because the type's spelling and the order
  // of the classes may vary.
  EXPECT_NE(U8(RaisedMessage([&] { CFxDataDocumentType::GetObjectClassIDForDocumentType(app, u"Příjemka zboží", false); }))
                .find("je zaregistrován pro více tříd"),
            std::string::npos);
}

TEST_F(Documents, TheSecondBankStatementsTableIsAnsweredWithoutItsNumber) {
  Register(kStatementClass, u"BankStatement");
  struct Case {
    const char16_t* Table;
    const char* Answer;
  };
  // The first two names lose their 2 and come back in a fixed spelling, whatever case was stored.
  // A name ending in 3 is returned unchanged.
  const Case cases[] = {{u"bankstatements2", "BankStatements"},
                        {u"COMPENSATIONS2", "Compensations"},
                        {u"BankStatements3", "BankStatements3"}};
  for (const Case& c : cases) {
    TZvPersistSQLClassDescriptor persist(App.Context());
    ASSERT_TRUE(persist.Open(kStatementPersist, toWriteOnly));
    persist.TableName = c.Table;
    // The name has to be written out before GetTableName can read it from the storage. It is
    // stored under the persistence class, which the space's dummy object names.
    persist.Flush();
    EXPECT_EQ(S8(CFxDataDocumentType::GetTableName(Space(), u"BankStatement")), c.Answer) << S8(c.Table);
  }
}

TEST_F(Documents, LiquidatingListsPrintByTheCompanyParameterAndTheOption) {
  // E1 is complete, so no question box gets in the way of the print.
  Ledger->Ledger->Complete = {{u"E1", {u"R1"}}};
  TSiteForm* site = StoreSite();
  struct Case {
    int32_t Parameter;
    TZvLiquidatingListOption Option;
    bool Prints;
  };
  // Parameter 0 never prints, 1 prints only for lloRequest, 2 prints for both options.
  const Case cases[] = {{0, lloRequest, false}, {1, lloRequest, true},  {2, lloRequest, true},
                        {0, lloAlways, false},  {1, lloAlways, false}, {2, lloAlways, true}};
  for (const Case& c : cases) {
    Ledger->Company->Parameters[ZvLiquidatingListPrintParameter] = c.Parameter;
    TZvLiquidatingListHolder holder;
    // Two calls stand for a batch within a batch: the counter goes to 2, and only the Deactivate
    // that brings it to 0 may print.
    holder.Activate();
    holder.Activate();
    holder.AddItem(u"E1");
    // Starts as true so that the check below proves Deactivate sets it to false.
    bool async = true;
    // Set back for every case, since the count runs on through the loop.
    Prints = 0;
    // The inner batch's end prints nothing.
    EXPECT_EQ(holder.Deactivate(Space(), site, async, c.Option), 1);
    EXPECT_EQ(Prints, 0);
    EXPECT_FALSE(async);
    EXPECT_EQ(holder.Deactivate(Space(), site, async, c.Option), 0);
    EXPECT_EQ(Prints, c.Prints ? 1 : 0) << c.Parameter << " " << static_cast<int>(c.Option);
    // The end of the outer batch empties both lists even when the parameter forbade the print.
    EXPECT_EQ(holder.BookEntries().Count(), 0);
    EXPECT_EQ(holder.PrintList().Count(), 0);
  }
}

TEST_F(Documents, AnIncompletelyAccountedEntryIsNamedAndTheAnswerDecides) {
  // E2 is left out and so counts as incomplete, between two complete entries.
  Ledger->Ledger->Complete = {{u"E1", {u"R1", u"R2"}}, {u"E3", {u"R3"}}};
  std::unique_ptr<TStringList> entries = Ids({u"E1", u"E2", u"E3"});
  TZvLiquidatingListHolder holder;
  // No: the whole print is abandoned.
  ZvHeadlessDialogs().SetAnswers({mrNo});
  TZvParameters refused;
  EXPECT_THROW(holder.FillPrintParams(Space(), nullptr, entries.get(), &refused), EAbort);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(S8(boxes[0].Info.Caption), "Likvidační listy");
  EXPECT_NE(S8(boxes[0].Info.Text).find("\r\n\r\nDoklad E2\r\n\r\nPřejete si pokračovat?"), std::string::npos)
      << S8(boxes[0].Info.Text);
  // E1 had already given its records, yet none of them remain after the refusal.
  EXPECT_EQ(holder.PrintList().Count(), 0);
  // Yes: the other entries' records.
  ZvHeadlessDialogs().Reset();
  // Reset comes first so that the box of the refused run is not counted with this one.
  ZvHeadlessDialogs().SetAnswers({mrYes});
  TZvParameters params;
  EXPECT_TRUE(holder.FillPrintParams(Space(), nullptr, entries.get(), &params));
  // E2 contributes nothing; the records of E1 and E3 follow in the order of the entries, each in
  // quotes on its own line.
  EXPECT_EQ(ListCondition(params), "'R1'\r\n'R2'\r\n'R3'");
  // All complete: no question.
  ZvHeadlessDialogs().Reset();
  std::unique_ptr<TStringList> complete = Ids({u"E3"});
  TZvParameters quiet;
  EXPECT_TRUE(holder.FillPrintParams(Space(), nullptr, complete.get(), &quiet));
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

TEST_F(Documents, InventoryCouponsPrintForTheSitesClassOnly) {
  Register(kStoreClass, u"Prijemka");
  Register(kOtherClass, u"Vydejka");
  // D1 carries the type registered for the site's class and D2 the type of the other class.
  Ledger->Store->Documents = {{u"D1", {u"Prijemka", {u"C1", u"C2"}}}, {u"D2", {u"Vydejka", {u"C3"}}}};
  TSiteForm* site = StoreSite();
  TZvInventoryCouponHolder holder;
  holder.Activate();
  holder.AddDocument(u"D2");
  bool async = true;
  EXPECT_EQ(holder.Deactivate(Space(), site, async), 0);
  EXPECT_EQ(Prints, 0) << "a document of another class adds no coupon";
  holder.Activate();
  holder.AddDocument(u"D1");
  holder.AddDocument(u"D2");
  EXPECT_EQ(holder.Deactivate(Space(), site, async), 0);
  // One print for the whole batch: D1 brings two coupons and D2 none.
  EXPECT_EQ(Prints, 1);
  // Switched off by the company parameter.
  Ledger->Company->Parameters[ZvInventoryCouponsOffParameter] = 1;
  holder.Activate();
  holder.AddDocument(u"D1");
  holder.Deactivate(Space(), site, async);
  // The count is still the 1 of the earlier batch, so nothing was printed, and the documents are
  // dropped all the same.
  EXPECT_EQ(Prints, 1);
  EXPECT_EQ(holder.Documents().Count(), 0);
}

TEST_F(Documents, CouponParametersByDocumentsAndByRows) {
  TZvInventoryCouponHolder holder;
  // The documents go in as D2, D1 and come out as D1, D2: the condition lists them in sorted
  // order.
  std::unique_ptr<TStringList> documents = Ids({u"D2", u"D1"});
  TZvParameters byDocuments;
  EXPECT_TRUE(holder.FillPrintParams(Space(), documents.get(), &byDocuments));
  EXPECT_EQ(ListCondition(byDocuments, u"Parent_ID"), "'D1'\r\n'D2'");
  // W2 is not among the printing rows, so of the three only W1 and W3 reach the condition.
  Ledger->Named->Printing = {u"W1", u"W3"};
  std::unique_ptr<TStringList> rows = Ids({u"W1", u"W2", u"W3"});
  TZvParameters byRows;
  // Documents are matched through Parent_ID, rows through ID, so the two calls fill different
  // conditions.
  EXPECT_TRUE(holder.FillPrintParamsByRows(Space(), rows.get(), &byRows));
  EXPECT_EQ(ListCondition(byRows), "'W1'\r\n'W3'");
  // Filling the parameters directly needs no batch and leaves neither a raised counter nor records
  // behind.
  EXPECT_EQ(holder.ActivateCounter(), 0);
  EXPECT_EQ(holder.PrintList().Count(), 0);
}

}  // namespace

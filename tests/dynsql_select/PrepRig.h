// The rig of the link-preparation tests: links over the selection rig's
// server, a session context with a roll provider and a security manager
// whose privileges the test sets, a roll with visible, hidden and allowed
// IDs, the firm services and the period list as business objects.
#pragma once

#include <set>

#include "DateUtils.h"

#include "SelectRig.h"
#include "iZvSecurity.h"
#include "uZelvoClientACe.h"

// Object IDs of the test rolls.
inline const UnicodeString kI1 = u"AAAAAAAA01", kI2 = u"BBBBBBBB01", kI3 = u"CCCCCCCC01", kI9 = u"ZZZZZZZZ01";
// Gives an ID the form in which the links of these tests hold it, as an SQL literal: kI1 becomes
// 'AAAAAAAA01' with its apostrophes.
inline UnicodeString Q(const UnicodeString& AID) { return QuotedStr(AID); }

class PrepRoll : public TInterfacedObject, public virtual IZvRoll {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvRoll)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  bool FindExact(TZvParameters*) override { return false; }
  bool FindPart(TZvParameters*) override { return false; }
  void InitParams(TZvParameters*) override {}
  bool LookUp(TZvParameters*) override { return false; }
  bool Prefill(TZvParameters*, TZvPrefillingMethod) override { return false; }
  int32_t GetMask() override { return Mask; }
  // The filter is recorded, "-" standing for a null one, but not applied: the same IDs come back
  // whatever it asks for. A test of the filter has to look at Filters, not at the list it gets.
  void GetIDs(TZvParameters* AFilter, TStrings* AList, bool AQuoted) override {
    Filters.push_back(AFilter ? AFilter->GetText() : UnicodeString(u"-"));
    for (const UnicodeString& id : IDs) AList->Add(AQuoted ? Q(id) : id);
  }
  void PopulateHidden(TStrings* AList) override {
    for (const UnicodeString& id : Hidden) AList->Add(Q(id));
  }
  int32_t GetDefaultSecurityMask(const IRef<IInterface>&) override { return DefaultMask; }
  // Compares the bare text of each parameter with IDs, so the list must hold unquoted IDs. The
  // parameters must contain _SelectedList, since the result of the look-up is used at once.
  void CorrectSelected(TZvParameters* AParams) override {
    TZvParameter* list = AParams->ParamByName(u"_SelectedList");
    // Runs from the end so that a deletion does not shift entries still to be visited. With kI9 at
    // 0 and kI3 at 1, kI3 is checked and kept first, then kI9 goes.
    for (int32_t i = list->Count() - 1; i >= 0; --i)
      if (!std::count(IDs.begin(), IDs.end(), list->GetParam(i)->GetAsString())) delete list->GetParam(i);
  }
  // IDs is both what GetIDs lists and what CorrectSelected lets stay, so changing it moves both
  // answers together. Hidden starts empty.
  std::vector<UnicodeString> IDs{kI1, kI2, kI3}, Hidden;
  std::vector<UnicodeString> Filters;
  // The two masks differ, so a result shows whether it came from GetMask or from
  // GetDefaultSecurityMask.
  int32_t Mask = 3, DefaultMask = 5;
};

class PrepSecurity : public TInterfacedObject, public virtual IZvSecurityManager {
 public:
  bool PointAccessCheck(const UnicodeString&, const UnicodeString&, int32_t) override { return true; }
  // Held starts empty, so each privilege is refused until a test inserts its name. The first
  // argument plays no part in the answer.
  bool PrivilegeCheck(const UnicodeString&, const UnicodeString& APrivilege) override {
    return Held.count(APrivilege) > 0;
  }
  bool GetTableAcces(const UnicodeString&, const UnicodeString&, int32_t) override { return true; }
  std::set<UnicodeString> Held;
};

class PrepCentral : public TInterfacedObject, public virtual IZvCentralCache {
 public:
  IRef<IZvSecurityManager> GetSecurityManager() override { return IRef<IZvSecurityManager>(Security); }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override { return nullptr; }
  TGUID GetConnectionGUID() override { return TGUID{}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  // Kept under its concrete type so that a test can reach Held. GetSecurityManager hands out this
  // same object, and a change to Held counts from the next check.
  IRef<PrepSecurity> Security = MakeObj<PrepSecurity>();
};

class PrepContext : public TInterfacedObject, public virtual IZvContext, public virtual IZvRollProvider {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvContext)
    OLVAR_TEST_ANSWER(IZvRollProvider)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  IRef<IZvCentralCache> GetCentralCache() override { return IRef<IZvCentralCache>(Central); }
  IRef<IZvCompanyCache> GetCompanyCache() override { return Company; }
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  // Hands back this very context, whatever the flag. Rolls asked for through a clone are therefore
  // recorded in the same Asked list, and a clone has no state of its own.
  IRef<IZvContext> Clone(bool) override { return IRef<IZvContext>(this); }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  // One roll serves every class and mask. What distinguishes the requests is the text in Asked,
  // the packed class and the mask, so a request with mask 3 ends in "/3".
  IRef<IZvRoll> GetRoll(const TGUID& AClass, int32_t AMask) override {
    Asked.push_back(ZRLGuid::Pack(AClass) + u"/" + IntToStr(AMask));
    return IRef<IZvRoll>(Roll);
  }
  IRef<PrepCentral> Central = MakeObj<PrepCentral>();
  // Null until the PrepRig constructor sets it, and null again after its destructor.
  IRef<IZvCompanyCache> Company;
  IRef<PrepRoll> Roll = MakeObj<PrepRoll>();
  std::vector<UnicodeString> Asked;
};

class PrepCompany : public TTestCompanyCache {
 public:
  // Returns the shared context instead of a new one, so whoever creates a context through the
  // company meets the roll and the privileges the test has set.
  IRef<IZvContext> CreateContext() override { return IRef<IZvContext>(Context); }
  IRef<PrepContext> Context;
};

// Replaces the firms of Replaced; lists ancestors of a selection.
class PrepFirms : public TZvBusinessObjectStub, public virtual IZvFirmServices {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IZvFirmServices::IID) {
      *obj = static_cast<IZvFirmServices*>(this);
      // The caller receives a counted reference, as COM requires. Without the extra count its
      // release would take away one that belongs to somebody else.
      _AddRef();
      return S_OK;
    }
    return TZvBusinessObjectStub::QueryInterface(iid, obj);
  }
  // Appends one line per source line, in the same order, and passes a firm without an entry
  // through unchanged. With {kI1, kI2} in Replaced, the lines kI1, kI3 become kI2, kI3. AResult is
  // not cleared first.
  void ReplaceFirms(TStrings* ASource, TStrings* AResult, const IRef<IZvContext>&) override {
    for (int i = 0; i < ASource->Count(); ++i) {
      auto it = Replaced.find(ASource->Get(i));
      AResult->Add(it == Replaced.end() ? ASource->Get(i) : it->second);
    }
  }
  // Answers with Ancestors whichever selection is named. The ID given can be checked in Asked.
  void FirmsWithAncestors(const UnicodeString& ASelectionID, TStrings* AResult) override {
    Asked.push_back(ASelectionID);
    for (const UnicodeString& a : Ancestors) AResult->Add(a);
  }
  // Keys are matched against the whole line, and a replacement is not followed further: with a to
  // b and b to c, the firm a becomes b.
  std::map<UnicodeString, UnicodeString> Replaced;
  std::vector<UnicodeString> Ancestors, Asked;
};

class PrepPeriods : public TZvBusinessObjectStub, public virtual IZvPeriodList {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IZvPeriodList::IID) {
      *obj = static_cast<IZvPeriodList*>(this);
      _AddRef();
      return S_OK;
    }
    return TZvBusinessObjectStub::QueryInterface(iid, obj);
  }
  // Fills both output arguments even when Has is false, so only the result tells whether there is
  // a current period. The start, 1 May 2024, lies before the rig's fixed clock.
  bool GetActualPeriod(UnicodeString& AID, TDateTime& AFrom) override {
    AID = u"PER0000005";
    AFrom = EncodeDate(2024, 5, 1);
    return Has;
  }
  UnicodeString GetPreviousPeriodID() override { return u"PER0000004"; }
  // The dates are recorded as "from-to" but do not select anything. InRange is returned as it
  // stands, so a test that cares about the range checks Listed.
  void ListPeriods(TDateTime AFrom, TDateTime ATo, TStrings* AIDs) override {
    Listed.push_back(DateToStr(AFrom) + u"-" + DateToStr(ATo));
    for (const UnicodeString& id : InRange) AIDs->Add(id);
  }
  bool Has = true;
  std::vector<UnicodeString> InRange{u"PER0000004", u"PER0000005", u"PER0000006"}, Listed;
};

class PrepClientSettings : public TZvZelvoClientACE {
 public:
  int32_t GetLimitForUseSeldat() override { return Limit; }
  int32_t Limit = 3;
};

// A statement whose data set 0 joins and restricts at its marks.
class PrepStatement : public TTestDynSqlStatement {
 public:
  // The condition 1=1 keeps the statement valid both with nothing at the second mark and with a
  // fragment there that begins with AND. The alias A is the one the tests' conditions refer to.
  PrepStatement() { DataSet.SQL = u"SELECT A.ID FROM DOCS A {JOIN} WHERE 1=1 {WHERE}"; }
  // Any index gets the same data set, so a change made through one index shows under the others.
  TZvDynamicSQLDatasetDesc* GetDataSetDesc(int32_t) override { return &DataSet; }
  TZvDynamicSQLDatasetDesc DataSet;
};

struct PrepRig : SelectRig {
  IRef<PrepStatement> statement = MakeObj<PrepStatement>();
  IRef<TTestDynSqlResolver> resolver = MakeObj<TTestDynSqlResolver>();
  IRef<TTestDynSqlController> controller = MakeObj<TTestDynSqlController>();
  IRef<PrepCompany> company = MakeObj<PrepCompany>();
  IRef<PrepContext> context = MakeObj<PrepContext>();
  IRef<PrepClientSettings> settings = MakeObj<PrepClientSettings>();
  IRef<PrepFirms> firms = MakeObj<PrepFirms>();
  IRef<PrepPeriods> periods = MakeObj<PrepPeriods>();
  IRef<TZvSelectionManager> manager;
  // Holds the descriptions behind the raw pointers that Desc returns and Link passes on. They must
  // live as long as the links do.
  std::vector<std::unique_ptr<TZvDynamicSQLConditionDesc>> descs;

  PrepRig() {
    app.Register(IZvZelvoClientACe::IID, settings);
    company->Context = context;
    context->Company = IRef<IZvCompanyCache>(company);
    space->Company = company;
    statement->ObjectSpace = space;
    // Manager() builds on space, which has its application context by now because the SelectRig
    // constructor runs first.
    manager = Manager();
    // SelSpace::CreateObject looks in Objects before it turns to its base, so code that creates
    // the firm services or the period list by class ID gets these two fakes.
    space->Objects[ZvFirmServicesCLSID] = IRef<IZvBusinessObject>(firms);
    space->Objects[ZvPeriodListCLSID] = IRef<IZvBusinessObject>(periods);
    // A static setting that outlives the fixture, so the destructor sets it to -1 for the tests
    // that follow.
    TZvConditionLink::SetMoveSeldatForTesting(1);
    // Noon on 15 May 2024, the 0.5 being half a day. Expected default dates, such as those in
    // DefaultsByType, depend on it.
    SetFixedClock(EncodeDate(2024, 5, 15) + 0.5);
    // Each document has a firm of its own, so the documents found tell which firms a condition let
    // through: A.Firm_ID IN ('a','c') finds D1 and D3.
    log.Db->Execute(
        u"create table DOCS(ID VARCHAR(10), Firm_ID VARCHAR(10));"
        u"insert into DOCS values('D1', 'a'); insert into DOCS values('D2', 'b');"
        u"insert into DOCS values('D3', 'c'); insert into DOCS values('D4', 'd');");
  }
  ~PrepRig() override {
    // The links go first, while everything they were given still exists. The resolver is declared
    // before manager and descs and so is destroyed after them; links left in it would outlive
    // their descriptions.
    for (IRef<IZvConditionLink> l : resolver->Links) Dispose<IZvConditionLink>::Now(l);
    resolver->Links.clear();
    TZvConditionLink::SetMoveSeldatForTesting(-1);
    ResetClock();
    // The company and its context hold each other.
    context->Company = nullptr;
    company->Context = nullptr;
  }
  TZvDynamicSQLConditionDesc* Desc(const UnicodeString& AID, TZvDynamicConditionDataType AType,
                                   const std::vector<std::pair<TZvDynSQLConditionKind, UnicodeString>>& AKinds,
                                   const std::vector<UnicodeString>& AParams = {}, int32_t ASubtype = 0) {
    return DynSqlTestDesc(descs, AID, AID, AType, AKinds, AParams, ASubtype);
  }
  // Adding the link to the resolver also puts it under the care of the destructor, which disposes
  // of what is in Links. A test that calls TZvConditionLink::New itself has to dispose of the link
  // itself.
  IRef<IZvConditionLink> Link(TZvDynamicSQLConditionDesc* ADesc) {
    IRef<IZvConditionLink> l = TZvConditionLink::New(
        IRef<IZvDynamicSQLResolver>(resolver), ADesc, IRef<IZvSelectionManager>(manager), IRef<IZvObjectSpace>(space),
        IRef<IZvDynamicSQLController>(controller), app.Context(), IRef<IZvDynamicSQL>(statement));
    resolver->Links.push_back(l);
    return l;
  }
  // A list link over "A.Firm_ID IN ({:VALUE})" with its lines.
  IRef<IZvConditionLink> ListLink(const std::vector<UnicodeString>& ALines, const std::vector<UnicodeString>& AParams = {}) {
    // The ID is L1 for each list link, so two of them in one test are not told apart by ID.
    IRef<IZvConditionLink> l = Link(Desc(u"L1", ctString, {{ckList, u"A.Firm_ID IN ({:VALUE})"}}, AParams));
    l->SetUsedKind(ckList);
    SetLines(l, ALines);
    return l;
  }
  // Lines are passed on as they are, so string IDs must come already quoted, as Q(kI1) does.
  static void SetLines(const IRef<IZvConditionLink>& ALink, const std::vector<UnicodeString>& ALines) {
    TStringList lines;
    for (const UnicodeString& s : ALines) lines.Add(s);
    ALink->SetValueList(&lines);
  }
  // A roll link of subtype ASubtype over the firm roll of the test.
  IRef<IZvConditionLink> RollLink(int32_t ASubtype, std::vector<UnicodeString> AParams,
                                  const UnicodeString& AID = u"R1") {
    // The parameters are taken by value so that the class can be added here without touching the
    // caller's list. It names the firm roll, while the roll that answers is the context's single
    // PrepRoll.
    AParams.push_back(u"ClassID=" + ZRLGuid::Pack(ZvFirmRollCLSID));
    return Link(Desc(AID, ctSpecial, {{ckSingle, u"A.Firm_ID = {:VALUE}"}, {ckList, u"A.Firm_ID IN ({:VALUE})"}},
                     AParams, ASubtype));
  }
  static std::vector<UnicodeString> Lines(const IRef<IZvConditionLink>& ALink) {
    std::vector<UnicodeString> r;
    TStrings* l = ALink->GetValueList();
    for (int i = 0; i < l->Count(); ++i) r.push_back(l->Get(i));
    return r;
  }
  // The documents a query over DOCS finds, in ID order.
  std::vector<UnicodeString> Docs(const UnicodeString& ASQL) {
    std::vector<UnicodeString> r;
    // The order is appended to the text, so ASQL must not end in an ORDER BY of its own and must
    // call its table A.
    TZvSQLite3Statement s(*log.Db, ASQL + u" ORDER BY A.ID");
    while (s.Step()) r.push_back(s.ColumnText(0));
    return r;
  }
};

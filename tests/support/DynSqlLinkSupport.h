// Test doubles around dynamic-SQL condition links, on the neutral stubs:
// - TTestDynSqlStatement: a statement with an event dispatcher, the NoSelect
//   flag, the actions of its data sets and an evaluation of user SQL;
// - TTestDynSqlResolver: the links by ID;
// - TTestDynSqlController: a listener of the dispatcher that records the
//   callbacks and messages it gets ("SetDefaultLinkData C1", "Msg 2024");
// - TTestConditionTemplates: the context's condition-template registry;
// - TTestAccountingPeriod(s): the host's accounting periods;
// - TTestDynSqlSpace: an object space answering a company cache, the
//   accounting periods, the context and the class services of free SQL.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "BusinessObjectStubs.h"
#include "DynamicSQLStubs.h"
#include "Messages.h"
#include "iZRLStrings.h"
#include "ObjectSpaceSupport.h"
#include "uAppContext.h"
#include "uDynamicSQLConditionLink.h"
#include "uDynamicSQLEventDispatcher.h"

// Code that works with condition links can run against these doubles: a test fills their public
// members with links, actions, data sets, templates or periods, and the overrides answer from
// those members. What the code under test does comes back through recording vectors such as Calls,
// Messages and Evaluated, in order of arrival. The object space ties in the host side, handing out
// the company cache and the accounting periods once a test has set them. Members left unset answer
// null or fall through to the base stub, so a test sets them before the code asks.
class TTestDynSqlStatement : public TZvDynamicSQLStub {
 public:
  TZvEventDispatcher* GetEventDispatcher() override { return &Dispatcher; }
  bool GetNoSelect() override { return NoSelect; }
  void SetNoSelect(bool AValue) override { NoSelect = AValue; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return ObjectSpace; }
  IRef<IZvPersistAction> GetSQLAction(int32_t AIndex) override {
    // An index outside the list gives null: with two actions, 2 and -1 both do. The sign is tested
    // first because the vector's own index is unsigned.
    return AIndex >= 0 && AIndex < static_cast<int32_t>(Actions.size()) ? Actions[AIndex] : nullptr;
  }
  // Replaces an existing slot and never grows the list, so a test sizes Actions first; at() throws
  // std::out_of_range for any other index, a negative one included.
  void ExchangeSQLAction(int32_t AIndex, const IRef<IZvPersistAction>& AAction) override { Actions.at(AIndex) = AAction; }
  int32_t IndexOfDataSet(TDataSet* ADataset) override {
    // Entries are compared by address alone and are not owned. Store each one from a TDataSet
    // pointer, since a pointer to another base of the same object may hold a different address.
    for (size_t i = 0; i < DataSets.size(); ++i)
      if (DataSets[i] == static_cast<const void*>(ADataset)) return static_cast<int32_t>(i);
    return -1;
  }
  // User SQL with "{USER}" put in for the evaluation of report expressions.
  UnicodeString EvaluateQRExpresionsInSQL(const UnicodeString& ASQL) override {
    // Recorded before the replacement, so a test sees the SQL as it was passed in: "A={USER}" is
    // logged unchanged while "A=X" is returned.
    Evaluated.push_back(ASQL);
    return ZRLString::SearchReplace(ASQL, u"{USER}", u"X", srAll);
  }

  TZvEventDispatcher Dispatcher;
  bool NoSelect = false;
  IRef<IZvObjectSpace> ObjectSpace;
  std::vector<IRef<IZvPersistAction>> Actions;
  std::vector<const void*> DataSets;
  std::vector<UnicodeString> Evaluated;
};

class TTestDynSqlResolver : public TZvDynamicSQLResolverStub {
 public:
  IRef<IZvConditionLink> LinkByID(const UnicodeString& AID) override {
    // IDs match without regard to case, so "c1" finds "C1", and the first of several equal IDs
    // wins. Each entry is dereferenced, so Links must hold no null.
    for (const IRef<IZvConditionLink>& l : Links)
      if (AnsiSameText(l->GetID(), AID)) return l;
    return nullptr;
  }
  int32_t GetLinkCount() override { return static_cast<int32_t>(Links.size()); }
  // Unlike LinkByID, which answers null for an unknown ID, a bad index throws here.
  IRef<IZvConditionLink> GetLinks(int32_t AnIndex) override { return Links.at(AnIndex); }
  std::vector<IRef<IZvConditionLink>> Links;
};

class TTestDynSqlController : public TZvDynamicSQLControllerStub {
 public:
  void SetDefaultLinkData(const IRef<IZvConditionLink>& ALink) override {
    Calls.push_back(u"SetDefaultLinkData " + ALink->GetID());
  }
  void ValueBagChanged(const IRef<IZvConditionLink>& ALink) override {
    Calls.push_back(u"ValueBagChanged " + ALink->GetID());
  }
  void Dispatch(TMessage& Message) override {
    // These two messages end here and do not reach the base class; every other message is passed
    // on to it.
    if (Message.Msg == ZvMsgDynSqlLinkChanged || Message.Msg == ZvMsgDynSqlLinkDataChanged) {
      Calls.push_back(u"Msg " + IntToStr(Message.Msg));
      // The whole message is kept for checks of its fields. Calls also receives other entries, so
      // positions in the two vectors need not agree.
      Messages.push_back(Message);
      return;
    }
    TZvDynamicSQLControllerStub::Dispatch(Message);
  }
  void DefaultHandler(TMessage& Message) override { Calls.push_back(u"Default " + IntToStr(Message.Msg)); }
  std::vector<UnicodeString> Calls;
  std::vector<TMessage> Messages;
};

class TTestConditionTemplates : public TZvApplicationContextExtension, public virtual IZvConditionTemplateRegistry {
 public:
  TTestConditionTemplates() { Expose<IZvConditionTemplateRegistry>(); }
  TZvTemplateDescriptor* FindTemplate(const UnicodeString& AUpperName) override {
    // The lookup is exact and does no case conversion: a template added as "Abc" is found under
    // "ABC" only. The map keeps ownership of the result.
    auto it = Templates.find(AUpperName);
    return it == Templates.end() ? nullptr : it->second.get();
  }
  // A template under its upper-cased name; the SQL of each kind ordinal.
  TZvTemplateDescriptor* Add(const UnicodeString& AName, int32_t ADataType,
                             const std::vector<std::pair<int, UnicodeString>>& AKinds) {
    auto t = std::make_unique<TZvTemplateDescriptor>(AppContext());
    t->Name = AName;
    t->DataType = ADataType;
    for (const auto& k : AKinds) {
      // Each kind becomes a list entry named by its ordinal, with the text in a string member
      // "SQL": the pair 2 and "A=1" gives entry "2" whose SQL is "A=1".
      TZvParameter* entry = t->ConditionKinds()->NewFromDataType(dtList, IntToStr(k.first));
      entry->NewFromDataType(dtString, u"SQL")->SetAsString(k.second);
    }
    // The plain pointer is taken before the move, which leaves t empty.
    TZvTemplateDescriptor* r = t.get();
    // Adding a name again, even in other case, destroys the earlier template, and pointers
    // returned for it must no longer be used.
    Templates[AnsiUpperCase(AName)] = std::move(t);
    return r;
  }
  std::map<UnicodeString, std::unique_ptr<TZvTemplateDescriptor>> Templates;
};

class TTestAccountingPeriod : public TInterfacedObject, public virtual IZvAccountingPeriod {
 public:
  // Periods are chained from the oldest on: the earlier one is built first and passed as
  // APrevious, and null marks the start of the chain.
  TTestAccountingPeriod(TDateTime AFrom, TDateTime ATo, IRef<IZvAccountingPeriod> APrevious = nullptr)
      : From(AFrom), To(ATo), Previous(std::move(APrevious)) {}
  TDateTime GetDateFrom() override { return From; }
  TDateTime GetDateTo() override { return To; }
  IRef<IZvAccountingPeriod> GetPreviousPeriod() override { return Previous; }
  TDateTime From, To;
  IRef<IZvAccountingPeriod> Previous;
};

class TTestAccountingPeriods : public TZvBusinessObjectStub, public virtual IZvAccountingPeriods {
 public:
  IRef<IZvAccountingPeriod> GetActualPeriod() override { return Actual; }
  IRef<IZvAccountingPeriod> Actual;
};

class TTestDynSqlSpace : public TZvObjectSpaceStub {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    // Without a Company the request falls through to the base stub, so a test can also run a space
    // without the cache.
    if (iid == IZvCompanyCache::IID && Company) return Company->QueryInterface(iid, obj);
    return TZvObjectSpaceStub::QueryInterface(iid, obj);
  }
  IRef<IZvBusinessObject> CreateObject(const TGUID& ACLSID) override {
    // Logged before the class is checked, so a call that ends in the exception is recorded too.
    // That happens for any other class and while Periods is unset.
    Calls.push_back(u"CreateObject");
    if (ACLSID == ZvAccountingPeriodCLSID && Periods) return IRef<IZvBusinessObject>(Periods);
    throw ENotImplemented(u"CreateObject");
  }
  IRef<IZvApplicationContext> GetAppContext() override { return AppContext(); }
  IRef<TTestCompanyCache> Company;
  IRef<TTestAccountingPeriods> Periods;
  std::vector<UnicodeString> Calls;
};

// The space with the internal services whose class services a test gives:
// the transaction steps and the other services do nothing.
class TTestDynSqlInternalSpace : public TTestDynSqlSpace, public virtual IZvObjectSpaceInternalServices {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IZvObjectSpaceInternalServices::IID) {
      *obj = static_cast<IZvObjectSpaceInternalServices*>(this);
      // The pointer handed out counts as a reference that the caller releases; without this the
      // space could be destroyed while still in use.
      _AddRef();
      return S_OK;
    }
    return TTestDynSqlSpace::QueryInterface(iid, obj);
  }
  void InternalStartTransaction(TZvTransactionType) override {}
  void InternalCommit(const IRef<IZvTransactionCallback>&) override {}
  void InternalRollBack() override {}
  // Null for every class at this level; a derived space such as TTestStatementSpace overrides it
  // to supply services.
  IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID&) override { return nullptr; }
  void SetWaitWinObject(const IRef<IZvWaitWinObject>&) override {}
  IRef<IZvWaitWinObject> GetWaitWinObject() override { return nullptr; }
  void ReinitClassHandler(const TGUID&) override {}
  void ClearCaches() override {}
  IRef<IZvIntegerStrings> GetDataChangesSettings() override { return nullptr; }
  bool BusinessObjectsAllowed() override { return true; }
  void AddCallback(const IRef<IZvTransactionCallback>&) override {}
};

// A condition description owned by AOwner: the SQL of each kind, the
// definition parameters and the special subtype.
inline TZvDynamicSQLConditionDesc* DynSqlTestDesc(
    std::vector<std::unique_ptr<TZvDynamicSQLConditionDesc>>& AOwner, const UnicodeString& AID,
    const UnicodeString& ACaption, TZvDynamicConditionDataType AType,
    const std::vector<std::pair<TZvDynSQLConditionKind, UnicodeString>>& AKinds,
    const std::vector<UnicodeString>& AParams, int32_t ASubtype = 0) {
  auto d = std::make_unique<TZvDynamicSQLConditionDesc>();
  d->ID = AID;
  d->Caption = ACaption;
  d->DataType = AType;
  d->SpecialSubtype = ASubtype;
  for (const auto& k : AKinds) {
    // A fresh list for each kind, so no lines carry over from the one before.
    TStringList sql;
    // Splits the text at its line breaks: "A=1\nB=2" becomes two lines.
    sql.SetText(k.second);
    d->NewKindParams(k.first)->SetSQL(sql);
  }
  TStringList params;
  for (const UnicodeString& p : AParams) params.Add(p);
  d->SetParams(params);
  AOwner.push_back(std::move(d));
  // Read back from AOwner because d is empty after the move. The pointer stays valid when the
  // vector grows, since only the owning pointers move, but not once its element is removed.
  return AOwner.back().get();
}

// The condition list under test: real condition links (recording their
// Clear) of a statement whose resolver, controller and dispatcher are the
// test's, a list on a shown form, a header that answers what the test sets,
// and an application context whose class-object service keeps the test
// repository, makes the frame-class providers and the values dialog.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../zcl_base/ZclBaseFixture.h"
#include "DynSqlLinkSupport.h"
#include "DynSqlStatementSupport.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TestBackend.h"
#include "TypInfo.h"
#include "iCndList.h"
#include "iZRLGuids.h"
#include "rCndListFrame.h"
#include "rDynBase.h"
#include "rDynButton.h"
#include "uDynamicSQLFramesFactory.h"
#include "uParams.h"
#include "uZvCheckBox.h"
#include "uZvPanel.h"

// What AProc raised, or "(nothing raised)".
inline std::string Message(const std::function<void()>& AProc) {
  // Anything thrown that does not derive from std::exception passes through to the caller.
  try {
    AProc();
  } catch (const std::exception& e) {
    return U8(ExceptionMessage(e));
  }
  return "(nothing raised)";
}

// The using declaration makes Connect callable from the fixture, which wires the link by hand in
// Link. Clear counts before it runs the real clearing, so a call that raises is counted as well.
class TRecCndLink : public TZvConditionLink {
 public:
  using TZvConditionLink::Connect;
  void Clear() override {
    ++Clears;
    TZvConditionLink::Clear();
  }
  int Clears = 0;
};

// The getters answer whatever stands in the public fields at that moment, so a test can swap a
// part or a state midway. Clear only counts and leaves the links as they are.
class TCndStatement : public TTestDynSqlStatement {
 public:
  IRef<IZvDynamicSQLResolver> GetResolver() override { return Resolver; }
  IRef<IZvDynamicSQLController> GetController() override { return Controller; }
  IRef<IZvApplicationContext> GetAppContext() override { return App; }
  TZvDynamicSqlStateTypes GetState() override { return State; }
  void Clear(TZvParameter*) override { ++Clears; }
  IRef<IZvDynamicSQLResolver> Resolver;
  IRef<IZvDynamicSQLController> Controller;
  IRef<IZvApplicationContext> App;
  // A set of bits indexed by the state: a test puts the statement into clearing with 1u <<
  // dsClearing.
  TZvDynamicSqlStateTypes State = 0;
  int Clears = 0;
};

// A listener of the dispatcher keeping every message it hears.
class TCndListener : public TObject {
 public:
  // The copy holds LParam as a bare number, so a link it points at is not kept alive by being
  // heard.
  void Dispatch(TMessage& Message) override { Heard.push_back(Message); }
  std::vector<TMessage> Heard;
};

class TCndHeader : public TZvCustomConditionListHeader {
 public:
  using TZvCustomConditionListHeader::TZvCustomConditionListHeader;
  TZvConditionFilterValue GetSwitchState() override { return Filter; }
  UnicodeString GetSearchText() override { return Search; }
  void SetSearchText(const UnicodeString& AValue) override { Search = AValue; }
  // A search of blanks counts as none: two spaces trim to empty and answer false. Filter plays no
  // part in this answer.
  bool IsActuallyFiltered() override { return !Trim(Search).empty(); }
  void SetVisibleOffen(bool AValue) override { Offen = AValue; }
  TZvConditionFilterValue Filter = fvAll;
  UnicodeString Search;
  bool Offen = false;
};

// The list keeping the check changes that reach it.
class TRecCndList : public TZvConditionList {
 public:
  using TZvConditionList::TZvConditionList;
  // The WParam and LParam pair is stored before the real handler runs, so it is there even if the
  // handler raises.
  void WMCheckChanged(TMessage& Message) override {
    Posted.emplace_back(static_cast<int>(Message.WParam), static_cast<int>(Message.LParam));
    TZvConditionList::WMCheckChanged(Message);
  }
  void WriteScrollInfo(const SCROLLINFO& AInfo) override {
    ++ScrollWrites;
    TZvConditionList::WriteScrollInfo(AInfo);
  }
  std::vector<std::pair<int, int>> Posted;
  int ScrollWrites = 0;
};

// A frame logging the protocol's calls ("Load", "Save"), as the typed
// frames will be: a value edit at (20, 0) above the option row.
class TRecCndFrame : public TZvBaseDynFrame {
 public:
  explicit TRecCndFrame(TComponent* AOwner) : TZvBaseDynFrame(AOwner) {
    edValue = new TEdit(this);
    edValue->SetName(u"edValue");
    edValue->SetParent(pnAll);
    edValue->SetBounds(20, 0, 80, 21);
    edValue->SetTabOrder(0);
    // The destructor does not take the entry out again, so once a frame may have been released
    // only the size of Made is meaningful, not its pointers.
    Made.push_back(this);
  }
  ~TRecCndFrame() override { ++Freed; }
  // The place comes from plain fields, so a test can move the option row between two loads of the
  // same frame.
  void GetNegationPosition(int& ALeft, int& ATop) override {
    ALeft = NegLeft;
    ATop = NegTop;
  }
  int NegLeft = 20, NegTop = 26;
  void LoadDataFromLink(const IRef<IZvConditionLink>& ALink) override {
    Log.push_back("Load");
    TZvBaseDynFrame::LoadDataFromLink(ALink);
    // The hook runs after the real load, so the option boxes exist by then, but still inside the
    // load call of whoever is showing the frame.
    if (OnLoad) OnLoad();
  }
  void SaveDataToLink(const IRef<IZvConditionLink>& ALink) override {
    Log.push_back("Save");
    TZvBaseDynFrame::SaveDataToLink(ALink);
  }
  TEdit* edValue;
  inline static std::vector<std::string> Log;
  inline static std::vector<TRecCndFrame*> Made;
  inline static int Freed = 0;
  inline static std::function<void()> OnLoad;
};

class TRecFrameProvider : public TInterfacedObject, public virtual IZvFrameClassProvider {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvFrameClassProvider)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  TZvConditionListFrameClass GetFrameClass() override { return ZvClassInfo<TRecCndFrame>(); }
};

// SetUp uses this value twice, for the maker and for the storage entry. Both must agree, or the
// subtype leads to no provider.
inline const TGUID kRecFrameProvider{0x6C0A1100, 0x2B2B, 0x4C4C, {0x8D, 0x8D, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}};
// The special subtype whose frame the test provider answers.
inline constexpr int32_t kRecSubtype = 7;

// SetUp builds the services, then the statement, then the form with its list; TearDown frees the
// form before the links that the list shows. A test makes links with Link, hands them over with
// Fill and acts on the rows through Check.
struct CondListTest : ZclBaseTest {
  TTestAppContext app;
  IRef<TTestDynSqlClassRegistry> classes = MakeObj<TTestDynSqlClassRegistry>();
  IRef<TTestServicePool> pool = MakeObj<TTestServicePool>();
  IRef<TCndStatement> statement = MakeObj<TCndStatement>();
  IRef<TTestDynSqlResolver> resolver = MakeObj<TTestDynSqlResolver>();
  IRef<TTestDynSqlController> controller = MakeObj<TTestDynSqlController>();
  IRef<TTestDynSqlSpace> space = MakeObj<TTestDynSqlSpace>();
  IRef<TTestValuesDialog> dialog = MakeObj<TTestValuesDialog>();
  // Owns the descriptions the links were connected with. It is declared before links, so it is
  // destroyed after them.
  std::vector<std::unique_ptr<TZvDynamicSQLConditionDesc>> descs;
  std::vector<IRef<TRecCndLink>> links;
  TCndListener listener;
  std::unique_ptr<TForm> form;
  TRecCndList* list = nullptr;
  // Counts runs of the provider's maker, which tells a lookup answered from the registry from one
  // that made a provider again.
  int providersMade = 0;

  void SetUp() override {
    ZclBaseTest::SetUp();
    // SetUp runs before each test, but the class registration is not undone in TearDown, so it is
    // made once per process.
    static bool registered = false;
    if (!registered) {
      registered = true;
      TZvClassBuilder<TRecCndFrame>(u"TRecCndFrame", ZvClassInfo<TZvBaseDynFrame>()).Owned();
    }
    // These members are static and outlive a test; without the reset, counts and logs would carry
    // over from the test before.
    TRecCndFrame::Log.clear();
    TRecCndFrame::Made.clear();
    TRecCndFrame::Freed = 0;
    TRecCndFrame::OnLoad = nullptr;
    // Finalizing first drops the frame classes remembered by an earlier test. Otherwise a subtype
    // could be answered without a provider being made and providersMade would stay at 0.
    uDynamicSQLFramesFactoryFinalization();
    uDynamicSQLFramesFactoryInitialization();
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(classes));
    app.Register(IZvServicePoolACe::IID, IRef<IZvApplicationContextExtension>(pool));
    // The same dialog object is handed out on each request, so a test can set its answer
    // beforehand and read what it was offered afterwards.
    classes->Makers.emplace_back(ZvConditionValuesDialogCLSID, [this] { return IRef<IInterface>(dialog); });
    classes->Makers.emplace_back(kRecFrameProvider, [this] {
      ++providersMade;
      return IRef<IInterface>(MakeObj<TRecFrameProvider>());
    });
    // The entry's name is the packed provider identifier and its value the subtype as text; "7"
    // has to match kRecSubtype.
    classes->LocalStorage->Put(CLASSES_ROOT, u"\\DynFrames", ZRLGuid::Pack(kRecFrameProvider), Variant(u"7"));
    statement->Resolver = resolver;
    statement->Controller = controller;
    statement->App = app.Context();
    statement->ObjectSpace = space;
    // The test's listener stays registered beside the list. It is the one listener left when a
    // test gives the list another statement.
    statement->Dispatcher.AddListener(&listener);
    form = ZclMakeForm(400, 600);
    // The form owns the list, so the raw pointer is valid until TearDown resets the form.
    list = new TRecCndList(form.get());
    list->SetName(u"List");
    list->SetParent(form.get());
    list->SetBounds(0, 0, 300, 560);
    list->SetAllowChecks(true);
    list->SetDynamicSQL(IRef<IZvDynamicSQL>(statement));
  }
  void TearDown() override {
    // The hook may refer to local variables of the test body, which are gone by now, so it must
    // not run during the teardown.
    TRecCndFrame::OnLoad = nullptr;
    // The list and its frames go first, while their links still exist. The pump then handles
    // messages that were posted on the way.
    form.reset();
    ZvPump();
    for (IRef<TRecCndLink>& l : links) {
      IRef<IZvConditionLink> link(l);
      // The fixture's own reference is dropped before disposing, so that link is the one handed to
      // Dispose. The resolver's references go right after the loop.
      l = nullptr;
      Dispose<IZvConditionLink>::Now(link);
    }
    resolver->Links.clear();
    uDynamicSQLFramesFactoryFinalization();
    uDynamicSQLFramesFactoryInitialization();
    ZclBaseTest::TearDown();
  }

  // A link of the resolver; its caption is its ID unless given.
  TRecCndLink* Link(const UnicodeString& AID, const std::vector<UnicodeString>& AParams = {},
                    TZvDynamicConditionDataType AType = ctString, TRecCndLink* AParent = nullptr,
                    int32_t ADataset = 0, int32_t ASubtype = 0, bool AWithNull = false) {
    std::vector<std::pair<TZvDynSQLConditionKind, UnicodeString>> kinds{{ckSingle, u"A.X = {:VALUE}"},
                                                                       {ckList, u"A.X IN ({:VALUE})"},
                                                                       {ckRange, u"A.X BETWEEN {:LOW} AND {:HIGH}"}};
    // The additional null kind is what makes a frame offer the with-null box for this link.
    if (AWithNull) kinds.emplace_back(ckNull, u"A.X IS NULL");
    TZvDynamicSQLConditionDesc* d = DynSqlTestDesc(descs, AID, AID, AType, kinds, AParams, ASubtype);
    d->DataSet = ADataset;
    IRef<TRecCndLink> l = MakeObj<TRecCndLink>();
    l->Connect(IRef<IZvDynamicSQLResolver>(resolver), d, nullptr, IRef<IZvObjectSpace>(space),
               IRef<IZvDynamicSQLController>(controller), app.Context(), IRef<IZvDynamicSQL>(statement));
    if (AParent) l->SetParent(IRef<IZvConditionLink>(AParent));
    // The resolver lists the link even if the test never passes it to Fill, so it appears once the
    // list reloads from the statement.
    resolver->Links.push_back(IRef<IZvConditionLink>(l));
    links.push_back(l);
    // The pointer may be used for the whole test, because links holds a reference until TearDown.
    return l.get();
  }
  static void Use(TRecCndLink* ALink) { ALink->SetUsedKind(ckSingle); }
  // Changes the description made last, so it has to follow its own Link call before another link
  // is created.
  void Caption(const UnicodeString& ACaption) { descs.back()->Caption = ACaption; }
  static void Bag(TRecCndLink* ALink, const UnicodeString& AName, const UnicodeString& AValue) {
    ALink->GetValueBag()->GetOrCreateParam(dtString, AName)->SetAsString(AValue);
  }
  static void BagBoolean(TRecCndLink* ALink, const UnicodeString& AName, bool AValue) {
    ALink->GetValueBag()->GetOrCreateParam(dtBoolean, AName)->SetAsBoolean(AValue);
  }
  // The frame-bearing link of the special subtype the test provider serves.
  TRecCndLink* FrameLink(const UnicodeString& AID, const std::vector<UnicodeString>& AParams = {}) {
    return Link(AID, AParams, ctSpecial, nullptr, 0, kRecSubtype);
  }
  // Shows just the given links, in the given order, however many the resolver knows.
  void Fill(const std::vector<TRecCndLink*>& ALinks) {
    IRef<IZvConditionLinkList> l = TZvConditionLinkList::New();
    for (TRecCndLink* x : ALinks) l->Add(IRef<IZvConditionLink>(x));
    list->InitializeFromLinkList(l);
  }
  // The listed rows' captions, joined by ",".
  std::string Rows() {
    std::string r;
    for (int i = 0; i < list->Count(); ++i) r += (i ? "," : "") + U8(list->GetItems(i)->Caption());
    return r;
  }
  // Every item with its order, "caption:order".
  std::string All() {
    std::string r;
    for (int i = 0; i < list->AllItemsCount(); ++i)
      r += (i ? "," : "") + U8(list->GetAllItems(i)->Caption()) + ":" + std::to_string(list->GetAllItems(i)->Order());
    return r;
  }
  TZvCustomConditionListItem* Row(const UnicodeString& ACaption) { return list->ItemByName(ACaption); }
  int RowIndex(const UnicodeString& ACaption) { return list->IndexOf(Row(ACaption)); }
  // A user's check of the row, handled through the pump.
  void Check(const UnicodeString& ACaption, bool AValue = true) {
    list->ToggleCheck(RowIndex(ACaption), AValue);
    ZvPump();
  }
  // Compares whole call texts, so a call recorded with other arguments in its text is not counted.
  size_t Calls(const UnicodeString& ACall) const {
    return static_cast<size_t>(std::count(controller->Calls.begin(), controller->Calls.end(), ACall));
  }
};

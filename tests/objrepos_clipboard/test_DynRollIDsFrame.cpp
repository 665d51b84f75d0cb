// The record-set condition frame as a user meets it on the condition list:
// records picked through a recording roll master, what the frame stores
// into a real condition link, the menu that fills, extends and thins the
// selection from the company's record clipboard, the users' roll with its
// active-user box, the roll whose values are no record identifiers, the
// keyboard and the frame's pictures.
#include <map>
#include <optional>

#include "../objrepos_condlist/CondListFixture.h"
#include "../objrepos_frames/DialogFixture.h"
#include "BusinessObjectStubs.h"
#include "ExtCtrls.h"
#include "LogSupport.h"
#include "Menus.h"
#include "ObjectSpaceSupport.h"
#include "PictureCompare.h"
#include "SiteHostFakes.h"
#include "aClasses.h"
#include "cfRollMasterFactory.h"
#include "iControls.h"
#include "fKvorClipboardShow.h"
#include "iZCLDialogs.h"
#include "rDynRollIDs.h"
#include "uBOExtensions.h"
#include "uKVORClipboard.h"
#include "uZCLMessageBoxForm.h"
#include "uZvButton.h"
#include "uZvLabel.h"
#include "uZvPopupMenu.h"
#include "uZvSpeedButton.h"

namespace {

const TGUID kRidsRoll{0x0D0D0001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 1}};
const TGUID kRidsFirms{0x0D0D0002, 1, 2, {3, 4, 5, 6, 7, 8, 9, 1}};

// The roll of the records: its business class is the firms'.
class TRidsRoll : public TInterfacedObject, public virtual IZvRoll {
 public:
  bool FindExact(TZvParameters*) override { return false; }
  bool FindPart(TZvParameters*) override { return false; }
  void InitParams(TZvParameters*) override {}
  bool LookUp(TZvParameters*) override { return false; }
  bool Prefill(TZvParameters*, TZvPrefillingMethod) override { return false; }
  TGUID GetBusinessObjectCLSID() override { return kRidsFirms; }
};

// The host's roll master as the frame drives it: keeps every Init and
// Execute, names records from a table, and answers a choice with Picks
// (a list of its own, as a roll form hands back).
class TRidsRollMaster : public sitefakes::TRollMasterStub {
 public:
  struct TInit {
    IRef<IZvContext> Context;
    TGUID Class;
    int32_t Mask;
    UnicodeString Text, Display;
  };
  void Init(const IRef<IZvContext>& AContext, const TGUID& AClass, int32_t AMask, const UnicodeString& AText,
            const UnicodeString& ADisplay) override {
    Inits.push_back({AContext, AClass, AMask, AText, ADisplay});
    fClass = AClass;
  }
  TGUID GetRollClassID() override { return fClass; }
  IRef<IZvRoll> GetRoll() override { return IRef<IZvRoll>(fRoll); }
  UnicodeString GetDisplayText(TZvParameters* AIDs) override {
    if (AIDs->Count() == 0) return u"Žádné vybrané";
    UnicodeString r;
    for (int i = 0; i < AIDs->Count(); ++i) {
      const UnicodeString id = AIDs->GetParam(i)->GetAsString();
      auto it = Names.find(id);
      r += (i ? u", " : u"") + (it == Names.end() ? id : it->second);
    }
    return r;
  }
  void SetOnValidateFinished(const TZvValidateFinishedEvent& AValue) override { fFinished = AValue; }
  void SetOnBeforeValidate(const TEventValidate& AValue) override { Before = AValue; }
  void SetOnAfterValidate(const TEventValidate& AValue) override { After = AValue; }
  TEventValidate Before, After;
  bool Execute(TForm* AParentForm, TZvParameters* AListOID, TWinControl* AControl, bool AMultiSelect,
               const UnicodeString& AText) override {
    Executes.push_back({AParentForm, AListOID, AControl, AMultiSelect, AText});
    if (!Picks) return true;
    TZvParameters answer;
    for (const UnicodeString& id : *Picks) answer.NewFromDataType(dtString, u"")->SetAsString(id);
    fFinished(&answer, true);
    return true;
  }
  struct TExecute {
    TForm* Parent;
    TZvParameters* List;
    TWinControl* Control;
    bool MultiSelect;
    UnicodeString Text;
  };
  std::vector<TInit> Inits;
  std::vector<TExecute> Executes;
  std::optional<std::vector<UnicodeString>> Picks;
  std::map<UnicodeString, UnicodeString> Names;

  static inline TRidsRollMaster* Last = nullptr;
  static IRef<IZvRollMaster> Make() {
    IRef<TRidsRollMaster> m = MakeObj<TRidsRollMaster>();
    Last = m.get();
    return IRef<IZvRollMaster>(m);
  }

 private:
  TGUID fClass{};
  IRef<TRidsRoll> fRoll = MakeObj<TRidsRoll>();
  TZvValidateFinishedEvent fFinished;
};

// The dynamic SQL's controller, keeping the validations it is asked to judge.
class TRidsController : public TTestDynSqlController {
 public:
  void DoBeforeValidate(const IRef<IZvConditionLink>& ALink, bool& AResult, TZvParameters* AParams,
                        TZvValidate AType) override {
    Validations.push_back("before " + U8(ALink->GetID()) + " " + std::to_string(AType) + " " +
                          std::to_string(AResult) + " " + std::to_string(AParams->Count()));
  }
  void DoAfterValidate(const IRef<IZvConditionLink>& ALink, bool& AResult, TZvParameters* AParams,
                       TZvValidate AType) override {
    Validations.push_back("after " + U8(ALink->GetID()) + " " + std::to_string(AType) + " " +
                          std::to_string(AResult) + " " + std::to_string(AParams->Count()));
  }
  std::vector<std::string> Validations;
};

// A form standing for a site form.
class TRidsSiteForm : public TForm, public virtual IZvSiteForm {
 public:
  using TForm::TForm;
};

class TRidsDummy : public TZvBusinessObjectStub {
 public:
  UnicodeString GetDisplayTypeName() override { return u"Firmy"; }
};

// The space the clipboard takes its class names from.
class TRidsSpace : public TTestDynSqlSpace {
 public:
  IRef<IZvBusinessObject> GetDummyObject(const UnicodeString&) override {
    return IRef<IZvBusinessObject>(MakeObj<TRidsDummy>());
  }
};

class TRidsCompany : public TTestCompanyCache {
 public:
  IRef<IZvKVORClipboardWrapper> GetKVORClipboardWraper() override { return IRef<IZvKVORClipboardWrapper>(Wrapper); }
  IRef<TZvKVORClipboardWrapper> Wrapper = MakeObj<TZvKVORClipboardWrapper>();
};

UnicodeString Id(int N) { return UnicodeString(u"000000000") + IntToStr(N); }
UnicodeString Q(const UnicodeString& AText) { return u"'" + AText + u"'"; }

class DynRollIDsFrame : public CondListTest {
 protected:
  void SetUp() override {
    CondListTest::SetUp();
    ZvSetRollMasterFactory(&TRidsRollMaster::Make);
    TRidsRollMaster::Last = nullptr;
    session = MakeObj<TFakeContext>(IRef<IZvCompanyCache>(company), app.Context());
    list->OnGetContext = [this](TObject*) { return IRef<IZvContext>(session); };
  }
  void TearDown() override {
    ZvSetModalHook(&ZvScriptedModalHook);
    for (TZvConditionListFrame* f : frames) delete f;
    frames.clear();
    CondListTest::TearDown();
    ZvSetRollMasterFactory(&CFRollMaster::New);
    session = nullptr;
  }
  // A record-set link over the roll AClass.
  TRecCndLink* RollLink(const TGUID& AClass = kRidsRoll, std::vector<UnicodeString> AParams = {}) {
    AParams.push_back(u"ClassID=" + ZRLGuid::Pack(AClass));
    AParams.push_back(u"SecurityMask=3");
    return Link(u"Firma", AParams, ctSpecial);
  }
  // A frame made by its registered name, as the list makes it, on the form.
  TZvDynRollIDsFrame* NewFrame(TComponent* AOwner) {
    TZvConditionListFrameClass c = GetClass(u"TZvDynRollIDsFrame");
    EXPECT_NE(c, nullptr);
    auto* frame = static_cast<TZvDynRollIDsFrame*>(TZvConditionListFrame::New(c, AOwner));
    frame->OnGetContext = [this](TObject*) { return IRef<IZvContext>(session); };
    frame->SetParent(form.get());
    frame->SetBounds(0, 0, 300, 60);
    if (!AOwner) frames.push_back(frame);
    master = TRidsRollMaster::Last;
    return frame;
  }
  TZvDynRollIDsFrame* Loaded(TRecCndLink* ALink, TComponent* AOwner = nullptr) {
    TZvDynRollIDsFrame* frame = NewFrame(AOwner ? AOwner : list);
    frame->LoadDataFromLink(IRef<IZvConditionLink>(ALink));
    return frame;
  }
  // The user picks AIDs in the roll the "..." button opens.
  void Pick(TZvDynRollIDsFrame* AFrame, std::vector<UnicodeString> AIDs) {
    master->Picks = std::move(AIDs);
    AFrame->Button()->Click();
    master->Picks.reset();
  }
  void Clipboard(const std::vector<UnicodeString>& AOIDs) {
    TZvKVORClipboard* c =
        company->Wrapper->GetOrCreateClipboard(IRef<IZvObjectSpace>(clipSpace), ZRLGuid::Pack(kRidsFirms));
    TStringList l;
    for (const UnicodeString& s : AOIDs) l.Add(s);
    c->ReplaceOIDs(&l);
  }
  static std::vector<UnicodeString> Selected(TZvDynRollIDsFrame* AFrame) {
    std::vector<UnicodeString> r;
    for (int i = 0; i < AFrame->Selected()->Count(); ++i) r.push_back(AFrame->Selected()->GetParam(i)->GetAsString());
    return r;
  }
  static std::vector<UnicodeString> ValueList(TRecCndLink* ALink) {
    std::vector<UnicodeString> r;
    TStrings* l = ALink->GetValueList();
    for (int i = 0; i < l->Count(); ++i) r.push_back(l->Get(i));
    return r;
  }
  static std::vector<UnicodeString> MenuCaptions(TZvDynRollIDsFrame* AFrame) {
    std::vector<UnicodeString> r;
    TMenuItem* items = AFrame->Popup()->Items();
    for (int i = 0; i < items->Count(); ++i) r.push_back(items->Items(i)->Caption());
    return r;
  }
  // The user's mouse click in the middle of the control.
  static void ClickOn(TControl* AControl) {
    const TPoint p = AControl->ClientToScreen(TPoint{AControl->Width() / 2, AControl->Height() / 2});
    ZvSimulateClick(p.X, p.Y);
    ZvPump();
  }
  // The user chooses the menu's item ACaption.
  static void Choose(TZvDynRollIDsFrame* AFrame, const UnicodeString& ACaption) {
    TMenuItem* item = AFrame->Popup()->Items()->Find(ACaption);
    ASSERT_NE(item, nullptr) << U8(ACaption);
    item->Click();
  }

  IRef<TRidsCompany> company = MakeObj<TRidsCompany>();
  IRef<TRidsSpace> clipSpace = MakeObj<TRidsSpace>();
  // The session: its clones share the company and are counted.
  IRef<TFakeContext> session;
  TRidsRollMaster* master = nullptr;
  std::vector<TZvConditionListFrame*> frames;
};

TEST_F(DynRollIDsFrame, TheSelectionIsStoredByItsSize) {
  struct Case {
    const char* Name;
    std::vector<UnicodeString> Picks;
    std::vector<UnicodeString> Params;
    TZvDynSQLConditionKind Kind;
    UnicodeString Value;
    std::vector<UnicodeString> List;
  };
  const std::vector<Case> cases{
      {"nothing picked", {}, {}, ckSingle, Q(u"0000000000"), {}},
      {"one record", {Id(1)}, {}, ckSingle, Q(Id(1)), {}},
      {"one record, always a list", {Id(1)}, {u"ALWAYSLIST=1"}, ckList, Q(Id(1)), {Q(Id(1))}},
      {"two records", {Id(1), Id(2)}, {}, ckList, Q(Id(1)) + u"," + Q(Id(2)), {Q(Id(1)), Q(Id(2))}},
      // Only identifiers (and empty ones) enter a list.
      {"a short value", {Id(1), u"12345", u"", Id(2)}, {}, ckList, Q(Id(1)) + u",''," + Q(Id(2)),
       {Q(Id(1)), u"''", Q(Id(2))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecCndLink* link = RollLink(kRidsRoll, c.Params);
    TZvDynRollIDsFrame* frame = Loaded(link);
    Pick(frame, c.Picks);
    EXPECT_EQ(Selected(frame), c.Picks);
    frame->SaveDataToLink(IRef<IZvConditionLink>(link));
    EXPECT_EQ(link->GetUsedKind(), c.Kind);
    EXPECT_EQ(U8(link->GetValue()), U8(c.Value));
    if (c.Kind == ckList) {
      EXPECT_EQ(ValueList(link), c.List);
    }
    // Loaded again, the frame shows the stored records.
    TZvDynRollIDsFrame* again = Loaded(link);
    const std::vector<UnicodeString> shown =
        c.Kind == ckList ? c.List : std::vector<UnicodeString>{c.Picks.empty() ? Q(u"0000000000") : Q(c.Picks[0])};
    std::vector<UnicodeString> quoted;
    for (const UnicodeString& id : Selected(again)) quoted.push_back(Q(id));
    EXPECT_EQ(quoted, shown);
  }
  // What a list leaves out is written to the debug log.
  TLogToMemory group(*ZvLogByName(u"Rolls~Group"), u"[Log.Rolls~Group]\r\nEnabled=1\r\nLevel=9\r\n");
  TLogToMemory log(*ZvLogByName(u"RollOperation"), u"[Log.RollOperation]\r\nEnabled=1\r\nLevel=9\r\n");
  TRecCndLink* link = RollLink();
  TZvDynRollIDsFrame* frame = Loaded(link);
  Pick(frame, {Id(1), u"12345"});
  frame->SaveDataToLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(ValueList(link), std::vector<UnicodeString>{Q(Id(1))});
  EXPECT_NE(log.Text().find("'12345'"), std::string::npos) << log.Text();
}

TEST_F(DynRollIDsFrame, TheRollOpensForManyRecordsAndNamesThem) {
  TRecCndLink* link = RollLink();
  link->SetUsedKind(ckList);
  link->GetValueList()->Add(Q(Id(3)));
  link->GetValueList()->Add(Q(Id(4)));
  TZvDynRollIDsFrame* frame = Loaded(link);
  ASSERT_EQ(master->Inits.size(), 1u);
  EXPECT_EQ(master->Inits[0].Class, kRidsRoll);
  EXPECT_EQ(master->Inits[0].Mask, 3);
  EXPECT_EQ(U8(master->Inits[0].Text), "Code");
  // Off a site form the roll gets a clone of the session, made once.
  EXPECT_NE(master->Inits[0].Context.get(), static_cast<IZvContext*>(session.get()));
  EXPECT_EQ(session->Clones, 1);
  frame->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(session->Clones, 1);
  EXPECT_EQ(master->Inits[1].Context, master->Inits[0].Context);
  EXPECT_EQ(Selected(frame), (std::vector<UnicodeString>{Id(3), Id(4)}));
  master->Names = {{Id(3), u"Stavby Brno"}, {Id(4), u"Mlýny Zlín"}};
  frame->UpdateInfoText();
  EXPECT_EQ(U8(frame->lblInfo->Caption()), "Stavby Brno, Mlýny Zlín");

  Pick(frame, {Id(4)});
  ASSERT_EQ(master->Executes.size(), 1u);
  const TRidsRollMaster::TExecute& e = master->Executes[0];
  EXPECT_EQ(e.Parent, form.get());
  EXPECT_EQ(e.List, frame->Selected());
  EXPECT_EQ(e.Control, frame->Button());
  EXPECT_TRUE(e.MultiSelect);
  EXPECT_EQ(U8(e.Text), "");
  EXPECT_EQ(U8(frame->lblInfo->Caption()), "Mlýny Zlín");

  // The roll's validations go to the dynamic SQL's controller with the link.
  IRef<TRidsController> judge = MakeObj<TRidsController>();
  statement->Controller = judge;
  frame->SetDynamicSql(IRef<IZvDynamicSQL>(statement));
  TZvParameters params;
  params.NewFromDataType(dtString, u"_ID")->SetAsString(Id(4));
  master->Before(nullptr, true, &params, vkList);
  master->After(nullptr, false, &params, vkLookUp);
  EXPECT_EQ(judge->Validations, (std::vector<std::string>{"before Firma 1 1 1", "after Firma 2 0 1"}));

  // A frame without an owner, or one on a site form, hands the roll the
  // session itself.
  TZvDynRollIDsFrame* bare = NewFrame(nullptr);
  bare->LoadDataFromLink(IRef<IZvConditionLink>(link));
  ASSERT_EQ(master->Inits.size(), 1u);
  EXPECT_EQ(master->Inits[0].Context.get(), static_cast<IZvContext*>(session.get()));
  TRidsSiteForm site(nullptr);
  auto* panel = new TPanel(&site);
  panel->SetParent(&site);
  Loaded(link, panel);
  ASSERT_EQ(master->Inits.size(), 1u);
  EXPECT_EQ(master->Inits[0].Context.get(), static_cast<IZvContext*>(session.get()));
  EXPECT_EQ(session->Clones, 1);
}

TEST_F(DynRollIDsFrame, TheMenuFillsExtendsAndThinsTheSelectionFromTheClipboard) {
  EXPECT_EQ(MenuCaptions(Loaded(RollLink())),
            (std::vector<UnicodeString>{u"Otevřít číselník", u"Vložit z KVOR schránky (přepsat)",
                                        u"Přidat z KVOR schránky", u"Odebrat podle KVOR schránky",
                                        u"Zobrazit info o obsahu KVOR schránky"}));
  struct Case {
    const char* Name;
    std::vector<UnicodeString> Before;
    std::vector<UnicodeString> Clip;
    const char16_t* Item;
    std::vector<UnicodeString> After;
  };
  const std::vector<Case> cases{
      // An empty identifier before any equal entry takes the new one's place.
      {"add into an empty entry", {Id(1), u"0000000000", Id(2)}, {Id(2), Id(3)}, SZvRollIDsAddFromClipboard,
       {Id(1), Id(2), Id(2), Id(3)}},
      {"add after an equal entry", {Id(2), u"0000000000"}, {Id(2)}, SZvRollIDsAddFromClipboard,
       {Id(2), u"0000000000"}},
      {"add appends once", {Id(1)}, {Id(1), Id(5), Id(5)}, SZvRollIDsAddFromClipboard, {Id(1), Id(5)}},
      {"remove with duplicates", {Id(1), Id(2), Id(1), Id(3)}, {Id(1), Id(3)}, SZvRollIDsRemoveByClipboard,
       {Id(2)}},
      {"replace", {Id(1)}, {Id(7), Id(8)}, SZvRollIDsReplaceFromClipboard, {Id(7), Id(8)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecCndLink* link = RollLink();
    TZvDynRollIDsFrame* frame = Loaded(link);
    Pick(frame, c.Before);
    Clipboard(c.Clip);
    Choose(frame, c.Item);
    EXPECT_EQ(Selected(frame), c.After);
    // The action stores the frame into its link at once.
    if (c.After.size() > 1) {
      EXPECT_EQ(ValueList(link).size(), c.After.size());
    } else {
      EXPECT_EQ(U8(link->GetValue()), U8(Q(c.After[0])));
    }
  }
}

// An empty clipboard changes nothing, replacing included: the frame shows
// the records the link restricts to, before and after it is stored.
TEST_F(DynRollIDsFrame, AnEmptyClipboardLeavesTheSelection) {
  TRecCndLink* link = RollLink();
  TZvDynRollIDsFrame* frame = Loaded(link);
  Pick(frame, {Id(1), Id(2)});
  frame->SaveDataToLink(IRef<IZvConditionLink>(link));
  const std::string shown = U8(frame->lblInfo->Caption());
  Clipboard({});
  for (const char16_t* item :
       {SZvRollIDsAddFromClipboard, SZvRollIDsRemoveByClipboard, SZvRollIDsReplaceFromClipboard}) {
    Choose(frame, item);
    EXPECT_EQ(Selected(frame), (std::vector<UnicodeString>{Id(1), Id(2)})) << U8(item);
    EXPECT_EQ(U8(frame->lblInfo->Caption()), shown) << U8(item);
  }
  frame->SaveDataToLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(link->GetUsedKind(), ckList);
  EXPECT_EQ(ValueList(link), (std::vector<UnicodeString>{Q(Id(1)), Q(Id(2))}));
}

TEST_F(DynRollIDsFrame, TheInformationItemShowsTheClipboardOverTheParentForm) {
  TZvDynRollIDsFrame* frame = Loaded(RollLink());
  Clipboard({Id(1), Id(2)});
  int sites = 0;
  frame->SetOnShowSite([&](TObject*, const IRef<IZvContext>&, const TGUID&, TStrings*, const UnicodeString&) { ++sites; });
  int shown = 0, rows = 0;
  ZvSetModalHook([&](TCustomForm* f) {
    if (dynamic_cast<TZCLMessageBoxForm*>(f)) return ZvScriptedModalHook(f);
    if (auto* d = dynamic_cast<TZvKvorClipboardShowDialog*>(f)) {
      ++shown;
      rows = d->Grid.RowCount();
    }
    f->SetModalResult(mrCancel);
  });
  Choose(frame, SZvRollIDsShowClipboard);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(sites, 0) << "the frame only hands the event on";
}

TEST_F(DynRollIDsFrame, TheUsersRollStandsForTheActiveUser) {
  list->SetSupportsValueQuerrying(true);
  // With a with-null kind and querying on the list, the link offers those boxes.
  TRecCndLink* full = Link(u"Uživatel", {u"ClassID=" + ZRLGuid::Pack(ZvUsersRollID)}, ctSpecial, nullptr, 0, 0, true);
  Fill({full});
  Check(u"Uživatel");
  auto* frame = dynamic_cast<TZvDynRollIDsFrame*>(Row(u"Uživatel")->Frame());
  ASSERT_NE(frame, nullptr) << "the list finds the frame class by its name";
  master = TRidsRollMaster::Last;
  ASSERT_NE(frame->chkUseActiveUser, nullptr);
  TZvCheckBox* box = frame->chkUseActiveUser;
  EXPECT_EQ(U8(box->Caption()), "Použít aktuálního uživatele");
  EXPECT_EQ(box->Height(), 20);
  EXPECT_EQ(box->Width(), CndListCaptionWidth(u"Použít aktuálního uživatele") + 30);
  const TPoint button = ZvDynDesignPlace(frame, frame->Button());
  const TPoint place = ZvDynDesignPlace(frame, box);
  EXPECT_EQ(place.X, button.X);
  EXPECT_EQ(place.Y, button.Y + frame->Button()->Height() + 5);
  EXPECT_GE(frame->FrameHeight(), place.Y + box->Height()) << "the row holds the box";
  ASSERT_TRUE(frame->chkQuerry && frame->chkWithNull);
  // The option row starts right of the box, on its row.
  const TPoint first = ZvDynDesignPlace(frame, frame->chkWithNull);
  EXPECT_EQ(first.Y, place.Y);
  EXPECT_GE(first.X, place.X + box->Width() + 10);
  frame->chkQuerry->SetChecked(true);
  frame->chkWithNull->SetChecked(true);

  Pick(frame, {Id(1)});
  ClickOn(box);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(U8(frame->lblInfo->Caption()), "Aktuální uživatel");
  EXPECT_FALSE(frame->Button()->Enabled());
  EXPECT_FALSE(frame->btnPopup->Enabled());
  for (TZvCheckBox* option : {frame->chkQuerry, frame->chkWithNull}) {
    EXPECT_FALSE(option->Enabled()) << U8(option->Name());
    EXPECT_FALSE(option->Checked()) << U8(option->Name());
  }
  frame->SaveDataToLink(IRef<IZvConditionLink>(full));
  TZvParameter* stored = full->GetValueBag()->ParamByName(u"{USEACTIVEUSER}");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetDataType(), dtBoolean);
  EXPECT_TRUE(stored->GetAsBoolean());

  // Loading such a link clears the records it still held.
  full->SetUsedKind(ckList);
  full->GetValueList()->Add(Q(Id(1)));
  full->GetValueList()->Add(Q(Id(2)));
  TZvDynRollIDsFrame* again = Loaded(full);
  ASSERT_NE(again->chkUseActiveUser, nullptr);
  EXPECT_TRUE(again->chkUseActiveUser->Checked());
  EXPECT_EQ(full->GetValueList()->Count(), 0);
  EXPECT_TRUE(Selected(again).empty());
  EXPECT_EQ(U8(again->lblInfo->Caption()), "Aktuální uživatel");
  EXPECT_FALSE(again->Button()->Enabled());
  EXPECT_FALSE(again->chkQuerry->Enabled());

  // Unchecked, everything is usable again and the roll names the records.
  ClickOn(again->chkUseActiveUser);
  EXPECT_TRUE(again->Button()->Enabled());
  EXPECT_TRUE(again->btnPopup->Enabled());
  EXPECT_TRUE(again->chkQuerry->Enabled());
  EXPECT_EQ(U8(again->lblInfo->Caption()), "Žádné vybrané");

  // Another roll gets no box; a users' link without options still has room for it.
  EXPECT_EQ(Loaded(RollLink())->chkUseActiveUser, nullptr);
  list->SetSupportsValueQuerrying(false);
  TZvDynRollIDsFrame* bare = Loaded(RollLink(ZvUsersRollID));
  ASSERT_NE(bare->chkUseActiveUser, nullptr);
  EXPECT_GE(bare->FrameHeight(), ZvDynDesignPlace(bare, bare->chkUseActiveUser).Y + 20);
}

TEST_F(DynRollIDsFrame, TheRollOfFreeValuesKeepsOnlyItsRollAndAnyLength) {
  TRecCndLink* link = RollLink(ZvNonOIDValuesRoll);
  TZvDynRollIDsFrame* frame = Loaded(link);
  EXPECT_EQ(MenuCaptions(frame), std::vector<UnicodeString>{u"Otevřít číselník"});
  Pick(frame, {u"A", u"Dlouhá hodnota číselníku"});
  frame->SaveDataToLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(ValueList(link), (std::vector<UnicodeString>{u"'A'", u"'Dlouhá hodnota číselníku'"}));
  EXPECT_EQ(U8(link->GetValue()), "'A','Dlouhá hodnota číselníku'");
  // An apostrophe stays inside its literal; other text than literals is refused.
  Pick(frame, {u"O'Brien"});
  frame->SaveDataToLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(U8(link->GetValue()), "'O''Brien'");
  EXPECT_THROW(link->SetValue(u"'A' OR 1=1"), EDynamicSQL);
  EXPECT_THROW(link->SetValue(u"'A',"), EDynamicSQL);
  TRecCndLink* firms = RollLink();
  firms->SetUsedKind(ckSingle);
  EXPECT_THROW(firms->SetValue(u"'A'"), EDynamicSQL) << "other rolls hold identifiers only";
  // The one item left still opens the roll.
  Choose(frame, SZvRollIDsOpenRoll);
  EXPECT_EQ(master->Executes.size(), 3u);
  // A frame that loads the stored condition again holds the same values,
  // one alone or in a list, and stores them as they were.
  for (const std::vector<UnicodeString>& values :
       {std::vector<UnicodeString>{u"O'Brien"}, std::vector<UnicodeString>{u"O'Brien", u"'Kód'"}}) {
    TZvDynRollIDsFrame* picker = Loaded(link);
    Pick(picker, values);
    picker->SaveDataToLink(IRef<IZvConditionLink>(link));
    const std::string stored = U8(link->GetValue());
    TZvDynRollIDsFrame* again = Loaded(link);
    EXPECT_EQ(Selected(again), values) << stored;
    again->SaveDataToLink(IRef<IZvConditionLink>(link));
    EXPECT_EQ(U8(link->GetValue()), stored);
  }
}

TEST_F(DynRollIDsFrame, AltDownOnTheButtonOpensTheMenu) {
  TZvDynRollIDsFrame* frame = Loaded(RollLink());
  ZvPump();
  frame->Button()->SetFocus();
  ZvSimulateKey(VK_DOWN, ssAlt);
  ZvPump();
  ASSERT_NE(frame->Popup()->WindowHandle(), HWND{});
  EXPECT_TRUE(frame->Popup()->Items()->Items(0)->Default());
  const TPoint below = frame->Button()->ClientToScreen(TPoint{0, frame->Button()->Height()});
  EXPECT_EQ(frame->Popup()->PopupPoint().X, below.X);
  EXPECT_EQ(frame->Popup()->PopupPoint().Y, below.Y);
  // Down and Enter take the first item: the roll opens.
  ZvSimulateKey(VK_DOWN);
  ZvSimulateKey(VK_RETURN);
  ZvPump();
  EXPECT_EQ(frame->Popup()->WindowHandle(), HWND{});
  EXPECT_EQ(master->Executes.size(), 1u);
  // A plain Down does not.
  frame->Button()->SetFocus();
  ZvSimulateKey(VK_DOWN);
  ZvPump();
  EXPECT_EQ(frame->Popup()->WindowHandle(), HWND{});
}

TEST_F(DynRollIDsFrame, PicturesOfTheFrame) {
  TZvPictureFonts fonts;
  // Wide enough for the option row beside the active-user box.
  form->SetBounds(0, 0, 480, 600);
  TRecCndLink* firms = RollLink();
  TZvDynRollIDsFrame* picked = Loaded(firms);
  master->Names = {{Id(1), u"Stavby Brno a.s."}, {Id(2), u"Mlýny Zlín s.r.o."}};
  Pick(picked, {Id(1), Id(2)});
  TZvDynRollIDsFrame* user = Loaded(RollLink(ZvUsersRollID), form.get());
  picked->SetBounds(0, 0, 460, 60);
  user->SetBounds(0, 70, 460, 60);
  ZvPump();
  ClickOn(user->chkUseActiveUser);
  for (const char* mode : {"system", "custom"}) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    ZvPump();
    const std::string style = std::string(mode) == "system" ? "system" : "framework";
    ZvExpectPicture(picked, "rollids-selection-" + style);
    ZvExpectPicture(user, "rollids-active-user-" + style);
  }
  SwitchMode("off");
}

}  // namespace

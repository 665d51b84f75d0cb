// The frame: creation and docking at the first activation, the replay of
// what it missed, the settings node, the focus attempt, a change of class,
// the contexts of its form and the after-scroll refresh (rules F1 to F10
// of docs/contracts/frames.md).
#include <gmock/gmock.h>

#include "FramesFixture.h"
#include "RxMemDS.h"
#include "uFrameContextContainer.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// NewFrame gives the frame a dock, a class and a context, but no form exists until Activate. The
// getters before that answer from the frame itself, and the name set early reaches the form only
// as the replayed SetName(A).
TEST_F(FramesTest, TheFirstActivationCreatesDocksReplaysAndActivates) {
  IRef<TZvFrame> f = NewFrame();
  EXPECT_FALSE(f->GetActivated());
  EXPECT_EQ(f->GetName(), u"");
  EXPECT_FALSE(f->GetReadOnly());
  EXPECT_TRUE(f->CanLeave());
  f->Deactivate();
  f->SetName(u"A");
  EXPECT_EQ(f->GetName(), u"A");
  // Take empties the log as it returns it, so each expectation covers just the calls since the
  // previous Take. Empty here means that neither Deactivate nor SetName reached a form.
  EXPECT_THAT(Take(), IsEmpty());
  f->Activate();
  // ElementsAre fixes the exact order: the controller and contexts arrive before Dock, the name
  // after AfterDocked, and the first Refresh once the data source is active.
  EXPECT_THAT(Take(), ElementsAre("A:SetFrameController", "A:SetFrameContext", "A:ConnectToAppContext",
                                  "A:InitContext", "A:Dock", "A:SetDataSource", "A:AfterDocked", "A:SetName(A)",
                                  "A:ActivateDataSource", "A:Refresh", "A:Activate"));
  EXPECT_TRUE(f->GetActivated());
  f->Activate();
  // The form already exists and nothing was missed, so a repeated activation neither docks nor
  // refreshes again.
  EXPECT_THAT(Take(), ElementsAre("A:ActivateDataSource", "A:Activate"));
  f->Deactivate();
  EXPECT_FALSE(f->GetActivated());
  EXPECT_THAT(Take(), ElementsAre("A:Deactivate"));
  f->Dispose();
}

TEST_F(FramesTest, AFrameWithoutAUsableClassStaysNotCreated) {
  IRef<TZvFrame> f = NewFrame(u"P", 0);
  f->SetCLSID(TGUID{});
  try {
    f->Activate();
    // FAIL ends the test here, so an Activate that raises nothing cannot slip past the catch block
    // unnoticed.
    FAIL();
  } catch (const ENewAndDock& e) {
    EXPECT_EQ(UnicodeString(e.Message()), u"Parameter ACLSID must be specified");
  }
  EXPECT_FALSE(f->GetActivated());
  // A class the service does not know, and an object that is no frame form.
  f->SetCLSID(FrameClassId(99));
  EXPECT_THROW(f->Activate(), EIntfCastError);
  EXPECT_FALSE(f->GetActivated());
  // Class 8 makes a TTestDock: creation succeeds, but the object lacks the frame form interface.
  // Class 99 above gets nullptr from the service, and both end in the same cast error.
  f->SetCLSID(FrameClassId(8));
  EXPECT_THROW(f->Activate(), EIntfCastError);
  EXPECT_FALSE(f->GetActivated());
  // A form without the optional interfaces fails the contexts' calls.
  f->SetCLSID(FrameClassId(9));
  f->Activate();
  // Activate has just succeeded on this bare form although the frame holds a context, so
  // activation tolerates the lacking interface. The same call made directly on a frame with a live
  // form raises.
  EXPECT_THROW(f->ConnectToAppContext(Context), EIntfCastError);
  f->Dispose();
}

TEST_F(FramesTest, AHiddenFrameCollapsesWhatItMisses) {
  IRef<TZvFrame> f = NewFrame();
  f->Activate();
  f->Deactivate();
  Take();
  // The order of the two calls matters: a Refresh after a Resync covers it, so one Refresh is
  // replayed. Further down the Resync comes last and both are replayed.
  f->Resync();
  f->Refresh();
  f->Activate();
  EXPECT_THAT(Take(), ElementsAre("A:ActivateDataSource", "A:Refresh", "A:Activate"));
  f->Deactivate();
  f->Refresh();
  f->Refresh();
  f->Resync();
  f->SetReadOnly(true);
  f->SetReadOnly(false);
  EXPECT_FALSE(f->GetReadOnly());
  f->SetFirstFocus();
  f->ResetToDefault();
  // Drops the Deactivate entry logged above, leaving the replay alone in the next expectation.
  Take();
  f->Activate();
  // The replay has its own order, not that of the calls: ResetToDefault came last, yet its effect,
  // LoadProperties(nil), comes before the rest. Two refreshes become one, and of the read-only
  // values true and false just the last is sent.
  EXPECT_THAT(Take(), ElementsAre("A:ActivateDataSource", "A:LoadProperties(nil)", "A:SetReadOnly(0)", "A:Refresh",
                                  "A:Resync", "A:SetFirstFocus", "A:Activate"));
  // Visible: straight to the form; the name is the form's.
  f->Refresh();
  f->SetName(u"B");
  EXPECT_EQ(f->GetName(), u"B");
  EXPECT_THAT(Take(), ElementsAre("A:Refresh", "A:SetName(B)"));
  f->Dispose();
}

TEST_F(FramesTest, SettingsAreCopiedAtTheCallAndSavedFromThatCopy) {
  IRef<TZvFrame> f = NewFrame();
  f->SetName(u"F");
  TZvParameters crate;
  // The settings node sits under "Frames" and is named by the dock's tabbed path, a dot and the
  // frame's name: "TSiteForm.pcPages.tsMain" and "F" here. The cast gives access to the list's own
  // methods.
  TZvParameters* node = dynamic_cast<TZvParameters*>(
      crate.GetOrCreateParam(dtList, u"Frames")->GetOrCreateParam(dtList, u"TSiteForm.pcPages.tsMain.F"));
  node->NewFromDataType(dtInteger, u"Width")->SetAsInteger(10);
  // Saving with nothing loaded leaves the node alone.
  TZvParameters untouched;
  untouched.GetOrCreateParam(dtList, u"Frames")->GetOrCreateParam(dtList, u"TSiteForm.pcPages.tsMain.F")
      ->NewFromDataType(dtInteger, u"Keep")->SetAsInteger(1);
  f->SaveProperties(&untouched);
  EXPECT_EQ(untouched.GetParam(0)->GetParam(0)->ParamAsInteger(u"Keep", 0), 1);
  f->LoadProperties(&crate);
  // Changes the crate after the load. Both the save and the form created later must still see 10,
  // which shows that the frame kept a copy rather than a pointer to this node.
  node->ParamByName(u"Width")->SetAsInteger(99);
  TZvParameters saved;
  // No form exists yet, so the value can come just from the frame's copy. The crate is empty, and
  // saving creates both levels that GetParam(0) then walks.
  f->SaveProperties(&saved);
  EXPECT_EQ(saved.GetParam(0)->GetParam(0)->ParamAsInteger(u"Width", 0), 10);
  f->Activate();
  ASSERT_TRUE(Forms[0]->LoadedCopy);
  EXPECT_EQ(Forms[0]->LoadedCopy->ParamAsInteger(u"Width", 0), 10);
  f->Dispose();
}

TEST_F(FramesTest, TheNodeIsFoundIgnoringCaseOrCreatedAndConverted) {
  IRef<TZvFrame> f = NewFrame();
  f->SetName(u"F");
  f->Activate();
  TZvParameters crate;
  f->LoadProperties(&crate);
  ASSERT_NE(crate.ParamByName(u"Frames"), nullptr);
  EXPECT_EQ(crate.ParamByName(u"Frames")->GetDataType(), dtList);
  TZvParameter* node = crate.ParamByName(u"Frames")->ParamByName(u"TSiteForm.pcPages.tsMain.F");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetDataType(), dtList);
  // Compares pointers: an active form is handed the crate's own node, not a copy of it.
  EXPECT_EQ(Forms[0]->LastLoaded, node);
  // Another case of both names.
  TZvParameters other;
  other.NewFromDataType(dtList, u"frames")->NewFromDataType(dtList, u"tsiteform.PCPAGES.tsmain.f")
      ->NewFromDataType(dtInteger, u"W")->SetAsInteger(3);
  f->LoadProperties(&other);
  // A count of 1 shows that "frames" was matched and no second "Frames" was added beside it. The
  // value 3 read next shows that the inner node was matched too.
  EXPECT_EQ(other.Count(), 1);
  EXPECT_EQ(Forms[0]->LoadedCopy->ParamAsInteger(u"W", 0), 3);
  // A converter sees the whole crate and fills the new node.
  f->SetDataConversionCLSID(FrameClassId(7));
  TZvParameters old;
  old.SetName(u"crate");
  old.NewFromDataType(dtString, u"Old")->SetAsString(u"kept");
  Take();
  f->LoadProperties(&old);
  // The conversion has to run before the load, so that the form already finds "Converted" in its
  // node. That load also created the node in the crate, which is why the second load below skips
  // the converter.
  EXPECT_THAT(Take(), ElementsAre("Convert(crate)", "A:LoadProperties"));
  EXPECT_EQ(Forms[0]->LoadedCopy->ParamAsString(u"Converted", u""), u"kept");
  // No converter run for a node that exists.
  f->LoadProperties(&old);
  EXPECT_THAT(Take(), ElementsAre("A:LoadProperties"));
  f->Dispose();
}

TEST_F(FramesTest, BrokenPreconditionsAreReported) {
  // Made directly instead of through NewFrame, so that the frame has no dock and cannot build the
  // name of its settings node.
  IRef<TZvFrame> f = MakeObj<TZvFrame>();
  f->SetName(u"X");
  TZvParameters crate;
  try {
    f->LoadProperties(&crate);
    FAIL();
  } catch (const EFrame& e) {
    EXPECT_EQ(UnicodeString(e.Message()), u"Frame X has no dock");
  }
  f->SetDock(MakeObj<TTestDock>(u"P"));
  // With a dock in place, saving to a null crate is accepted silently. Disposing twice is accepted
  // as well, but a later Refresh raises.
  f->SaveProperties(nullptr);
  f->Dispose();
  f->Dispose();
  try {
    f->Refresh();
    FAIL();
  } catch (const EFrame& e) {
    EXPECT_EQ(UnicodeString(e.Message()), u"Was disposed!");
  }
}

// Gives the focus tests a real form with two edits, so that the focus can actually move from first
// to second while a frame form handles FocusControl.
class FocusAttempt : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    host = ZclMakeForm(300, 200);
    first = new TEdit(host.get());
    first->SetParent(host.get());
    second = new TEdit(host.get());
    second->SetParent(host.get());
    second->SetTop(40);
    first->SetFocus();
  }
  void TearDown() override {
    // Deleting the host also deletes the edits it owns. It goes before the base teardown, in the
    // reverse order of SetUp, while the window layer is still there.
    host.reset();
    FramesTest::TearDown();
  }
  std::unique_ptr<TForm> host;
  TEdit* first = nullptr;
  TEdit* second = nullptr;
};

TEST_F(FocusAttempt, AHiddenFrameStaysVisibleOnlyWhenTheFocusMoved) {
  IRef<TZvFrame> f = NewFrame();
  bool focused = false;
  f->FocusControl(nullptr, u"Name", focused);
  EXPECT_FALSE(f->GetActivated());
  // The attempt made the form and showed it, but with no FocusTarget the focus stayed in the first
  // edit, so the frame was hidden again.
  EXPECT_EQ(Log.back(), "A:Deactivate");
  Forms[0]->FocusTarget = second;
  Forms[0]->SetsFocusFlag = true;
  f->FocusControl(nullptr, u"Name", focused);
  EXPECT_TRUE(focused);
  EXPECT_TRUE(f->GetActivated());
  // Already focused: nothing is activated.
  f->Deactivate();
  Take();
  // The flag is still true from the previous attempt, so the form is not even asked.
  f->FocusControl(nullptr, u"Name", focused);
  EXPECT_THAT(Take(), IsEmpty());
  // A raising form is still deactivated.
  Forms[0]->FocusTarget = nullptr;
  Forms[0]->RaiseAt = "FocusControl";
  // Without this reset the call would return early, as it did just above, and the raising form
  // would not be reached.
  focused = false;
  EXPECT_THROW(f->FocusControl(nullptr, u"Name", focused), Exception);
  EXPECT_FALSE(f->GetActivated());
  EXPECT_EQ(Take().back(), "A:Deactivate");
  f->Dispose();
}

TEST_F(FramesTest, AnotherClassDisposesTheFormAndTheNextActivationMakesTheNewOne) {
  IRef<TZvFrame> f = NewFrame();
  f->SetName(u"A");
  f->Activate();
  // Setting the class it already has must keep the form and leave the frame active.
  f->SetCLSID(FrameClassId(1));
  EXPECT_TRUE(f->GetActivated());
  Take();
  f->SetCLSID(FrameClassId(2));
  EXPECT_THAT(Take(), ElementsAre("A:Dispose"));
  EXPECT_FALSE(f->GetActivated());
  f->Activate();
  TFrameLog log = Take();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "B:SetFrameController");
  // The name was given to the first form, and the replacement does not receive it again.
  EXPECT_EQ(std::count(log.begin(), log.end(), "B:SetName(A)"), 0);
  f->Dispose();
  EXPECT_THAT(Take(), ElementsAre("B:Dispose"));
}

TEST_F(FramesTest, AFailingDockDisposesTheNewFormAndTheNextActivationTriesAgain) {
  // Prepare runs on each new form before the frame gets it. The form logs "Dock" and then raises,
  // so the failure comes halfway through the creation.
  Prepare = [](TRecordingFrameForm* AForm) { AForm->RaiseAt = "Dock"; };
  IRef<TZvFrame> f = NewFrame();
  EXPECT_THROW(f->Activate(), Exception);
  EXPECT_EQ(Take().back(), "A:Dispose");
  EXPECT_FALSE(f->GetActivated());
  Prepare = nullptr;
  f->Activate();
  EXPECT_TRUE(f->GetActivated());
  // Forms holds a reference to each form made, so 2 shows that the second activation made a new
  // form instead of reusing the failed one.
  EXPECT_EQ(Forms.size(), 2u);
  f->Dispose();
}

struct IFirstTestIntf : public virtual IInterface {
  static constexpr TGUID IID{0x11AA22BB, 0x1, 0x2, {1, 1, 1, 1, 1, 1, 1, 1}};
  virtual int Who() = 0;
};

class TContextItem : public TInterfacedObject, public virtual IFirstTestIntf {
 public:
  explicit TContextItem(int AWho) : fWho(AWho) {}
  int Who() override { return fWho; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IFirstTestIntf>(this, iid, obj);
  }

 private:
  int fWho;
};

TEST_F(FramesTest, TheContextContainerAnswersWithTheFirstContextThatHasTheInterface) {
  IRef<TZvFrameContextContainer> c = MakeObj<TZvFrameContextContainer>();
  EXPECT_EQ(ZvQueryInterface<IFirstTestIntf>(IRef<IInterface>(c)), nullptr);
  // The null entry is skipped. Both items have the interface, so the answer 1 shows that the order
  // of adding decides.
  c->Add({nullptr, IRef<IInterface>(MakeObj<TContextItem>(1)), IRef<IInterface>(MakeObj<TContextItem>(2))});
  IRef<IFirstTestIntf> got = ZvQueryInterface<IFirstTestIntf>(IRef<IInterface>(c));
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Who(), 1);
  EXPECT_NE(ZvQueryInterface<IZvFrameContextContainer>(IRef<IInterface>(c)), nullptr);
  // The frame form receives the frame's container.
  IRef<TZvFrame> f = NewFrame();
  // Added before the form exists; the form gets the container during Activate and finds the item
  // through it.
  f->GetFrameContext()->Add({IRef<IInterface>(MakeObj<TContextItem>(5))});
  f->Activate();
  EXPECT_EQ(ZvQueryInterface<IFirstTestIntf>(IRef<IInterface>(Forms[0]->Context))->Who(), 5);
  f->Dispose();
}

TEST_F(FramesTest, OnlyTheFramesOwnDataSourceRegistersTheAfterScrollRefresh) {
  TRxMemoryData table(nullptr);
  TDataSource own(nullptr), other(nullptr);
  own.SetDataSet(&table);
  other.SetDataSet(&table);
  IRef<TTestDatasetEvents> events = MakeObj<TTestDatasetEvents>();
  IRef<TZvFrame> f = NewFrame();
  f->SetDataSource(&own);
  // Both sources share one table, so the frame must compare the data source itself; comparing data
  // sets would wrongly register here.
  f->DatasetChangedOn(&other, events);
  EXPECT_TRUE(events->Handlers.empty());
  f->DatasetChangedOn(&own, events);
  ASSERT_EQ(events->Handlers.size(), 1u);
  // Hidden: one pending refresh however often it scrolls.
  f->Activate();
  f->Deactivate();
  Take();
  events->Handlers[0]->Invoke(&table);
  events->Handlers[0]->Invoke(&table);
  EXPECT_THAT(Take(), IsEmpty());
  f->Activate();
  EXPECT_THAT(Take(), ElementsAre("A:ActivateDataSource", "A:Refresh", "A:Activate"));
  events->Handlers[0]->Invoke(&table);
  EXPECT_THAT(Take(), ElementsAre("A:Refresh"));
  // Once its source has no data set, the next change notice must take the handler out again.
  own.SetDataSet(nullptr);
  f->DatasetChangedOn(&own, events);
  EXPECT_TRUE(events->Handlers.empty());
  f->Dispose();
}

}  // namespace

// The frame controller: names, broadcasts with their order and stop
// rules, showing, the interactive flag down the tree, contexts and Dispose
// (rules F11 to F14 of docs/contracts/frames.md).
#include <gmock/gmock.h>

#include "DialogFixture.h"

using ::testing::ElementsAre;

namespace {

class ControllerTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    Root = MakeObj<TZvFrameController>();
    Root->ConnectToAppContext(Context);
  }
  void TearDown() override {
    Root->Dispose();
    Root = nullptr;
    FramesTest::TearDown();
  }
  // A frame of class N (its form tagged by the class) on a dock.
  IRef<IZvFrame> AddFrame(const IRef<IZvFrameController>& C, const UnicodeString& AName, uint32_t N = 1,
                          bool AVisible = true) {
    return C->Add(AName, MakeObj<TTestDock>(u"P", AVisible), FrameClassId(N), {}, nullptr, TGUID{}, nullptr);
  }
  std::string Message(const std::function<void()>& AStep) {
    try {
      AStep();
    } catch (const Exception& e) {
      return U8(e.Message());
    }
    return "";
  }
  IRef<TZvFrameController> Root;
};

TEST_F(ControllerTest, NamesAreUniquePerControllerAndFoundExactly) {
  IRef<IZvFrame> a = AddFrame(Root, u"A");
  EXPECT_EQ(Root->FindFrame(u"A"), a);
  EXPECT_EQ(Message([&] { AddFrame(Root, u"A"); }),
            "Parameter AFrame with name \"A\" already exists in Frames collection");
  EXPECT_EQ(Message([&] { Root->Add(IRef<IZvFrame>()); }), "Parameter AFrame is nil!");
  IRef<IZvFrameController> c1 = Root->New(u"c1"), c2 = Root->New(u"c2");
  IRef<IZvFrame> inChild = AddFrame(c1, u"B");
  AddFrame(c2, u"B");
  EXPECT_EQ(Root->FindFrame(u"a"), nullptr);
  EXPECT_EQ(Root->FindFrame(u"B"), nullptr);
  EXPECT_EQ(Message([&] { Root->FrameByName(u"B"); }), "Frame with name \"B\" not found");
  EXPECT_EQ(Message([&] { Root->GetActivated(); }), "The method is not intended to call.");
  EXPECT_EQ(Message([&] { Root->GetReadOnly(); }), "The method is not intended to call.");
  // Remove neither disposes nor complains.
  Root->Remove(inChild);
  c1->Remove(inChild);
  EXPECT_EQ(c1->FindFrame(u"B"), nullptr);
  EXPECT_EQ(Log.size(), 0u);
  ZvFrameCast<IZvDisposable>(inChild)->Dispose();
}

TEST_F(ControllerTest, ShowingAndActivatingFollowThePagesAndTheInteractiveFlag) {
  IRef<IZvFrame> a = AddFrame(Root, u"A", 1), hidden = AddFrame(Root, u"H", 2, false);
  IRef<IZvFrameController> child = Root->New();
  AddFrame(child, u"C", 1);
  Root->FormShow();
  TFrameLog log = Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "A:Activate"), 2);  // A and the child's C
  EXPECT_EQ(std::count(log.begin(), log.end(), "B:Activate"), 0);
  Root->FormShow();
  EXPECT_TRUE(Take().empty());
  // Not interactive: none of the root's frames, but the child decides itself.
  child->SetIsInteractive(true);
  ZvFrameCast<IZvFrame>(IRef<IZvFrameController>(Root))->Activate();
  EXPECT_THAT(Take(), ElementsAre("A:ActivateDataSource", "A:Activate"));
  // The root's flag reaches every descendant.
  IRef<IZvFrameController> grandchild = child->New();
  child->SetIsInteractive(false);
  Root->SetIsInteractive(true);
  EXPECT_TRUE(child->GetIsInteractive());
  EXPECT_TRUE(grandchild->GetIsInteractive());
  Root->Activate();
  EXPECT_EQ(Take().size(), 4u);  // active frames are activated again
}

TEST_F(ControllerTest, BroadcastsGoToTheFramesThenTheChildrenAndStopWhereTheRulesSay) {
  Prepare = [](TRecordingFrameForm* f) { f->Leave = f->Name != u"2"; };
  IRef<IZvFrame> f1 = AddFrame(Root, u"1"), f2 = AddFrame(Root, u"2"), f3 = AddFrame(Root, u"3");
  IRef<IZvFrameController> child = Root->New();
  AddFrame(child, u"4", 2);
  Root->SetIsInteractive(true);
  Root->Activate();
  Take();
  Forms[1]->Leave = false;
  EXPECT_FALSE(Root->CanLeave());
  EXPECT_THAT(Take(), ElementsAre("A:CanLeave", "A:CanLeave"));
  Root->Refresh();
  EXPECT_THAT(Take(), ElementsAre("A:Refresh", "A:Refresh", "A:Refresh", "B:Refresh"));
  // The first frame that takes the focus ends the search.
  Forms[1]->SetsFocusFlag = true;
  bool focused = false;
  Root->FocusControl(nullptr, u"F", focused);
  EXPECT_TRUE(focused);
  EXPECT_THAT(Take(), ElementsAre("A:FocusControl", "A:FocusControl"));
  // A raising frame ends the broadcast.
  Forms[1]->RaiseAt = "Resync";
  EXPECT_THROW(Root->Resync(), Exception);
  EXPECT_THAT(Take(), ElementsAre("A:Resync", "A:Resync"));
}

TEST_F(ControllerTest, ContextsReachFramesAndChildrenAndTheDisposedControllerRefuses) {
  IRef<IZvFrameController> child = Root->New(u"kid");
  EXPECT_EQ(ZvFrameCast<IZvAppContext>(child)->GetAppContext(), Context);
  EXPECT_EQ(ZvFrameCast<IZvContextualObject>(child)->GetContext(), nullptr);
  EXPECT_EQ(ZvFrameCast<IZvFrame>(child)->GetName(), u"kid");
  // The session context comes with the parent's next InitContext.
  IRef<IZvContext> session = MakeObj<TFakeContext>(nullptr, Context);
  Root->InitContext(session);
  EXPECT_EQ(ZvFrameCast<IZvContextualObject>(child)->GetContext(), session);
  IRef<IZvFrame> a = AddFrame(Root, u"A");
  EXPECT_EQ(ZvFrameCast<IZvAppContext>(a)->GetAppContext(), Context);
  EXPECT_EQ(ZvFrameCast<IZvFrameControllerKeeper>(a)->GetFrameController().get(),
            static_cast<IZvFrameController*>(Root.get()));
  // Disposing the child takes it out of its parent; the root disposes the
  // rest with their forms.
  AddFrame(child, u"C", 2);
  ZvFrameCast<IZvFrame>(child)->Activate();
  Root->SetIsInteractive(true);
  Root->Activate();
  Take();
  ZvFrameCast<IZvDisposable>(child)->Dispose();
  EXPECT_THAT(Take(), ElementsAre("B:Dispose"));
  Root->Refresh();
  EXPECT_THAT(Take(), ElementsAre("A:Refresh"));
  Root->Dispose();
  EXPECT_THAT(Take(), ElementsAre("A:Dispose"));
  EXPECT_EQ(Message([&] { Root->FindFrame(u"A"); }), "Was disposed!");
  EXPECT_EQ(Message([&] { AddFrame(Root, u"X"); }), "Was disposed!");
  EXPECT_EQ(Message([&] { Root->Refresh(); }), "Was disposed!");
  Root->Remove(a);
  EXPECT_EQ(Root->GetName(), u"");
  EXPECT_TRUE(Root->GetIsInteractive());
  Root->Dispose();
}

}  // namespace

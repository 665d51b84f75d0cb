// The menu merger over the platform menus: matching by name, inserted
// trees, rightmost items, stacked merges, failures and the consistency
// check; the popup menu that owns a merger.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "../controls/ControlsFixture.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "WinApi.h"
#include "uMenuMerger.h"
#include "uZvPopupMenu.h"

namespace {

// Plugged in through SetVersionTypeSource, this makes UnMergeAll accept a merge that is still in
// place.
int MergerProductionBuild() { return 1; }

// Separate owners for the target, the inserted items and the source let a test release the source
// alone, as an agenda being closed would. The merger is a member and outlives the menus deleted in
// TearDown, so each test that merges through it successfully also unmerges.
class MenuMergerTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    targetOwner = new TComponent(nullptr);
    mergeOwner = new TComponent(nullptr);
    sourceOwner = new TComponent(nullptr);
    target = new TMainMenu(targetOwner);
    source = new TMainMenu(sourceOwner);
  }
  void TearDown() override {
    // The version source is static and would otherwise carry over into the following tests.
    TZvMenuMerger::SetVersionTypeSource(nullptr);
    delete sourceOwner;
    delete mergeOwner;
    delete targetOwner;
    ControlsTest::TearDown();
  }
  // AOwner decides the lifetime and the scope in which the name must be unique; AParent decides
  // only where the item appears.
  static TMenuItem* Add(TComponent* AOwner, TMenuItem* AParent, const UnicodeString& AName,
                        const UnicodeString& ACaption) {
    auto* i = new TMenuItem(AOwner);
    i->SetName(AName);
    i->SetCaption(ACaption);
    AParent->Add(i);
    return i;
  }
  // "name:caption" of each sub-item, in order.
  static std::string Level(TMenuItem* AItem) {
    // An unnamed item leaves its part before the colon empty, as in ":One :Two".
    std::string r;
    for (int i = 0; i < AItem->Count(); ++i)
      r += (r.empty() ? "" : " ") + U8(AItem->Items(i)->Name()) + ":" + U8(AItem->Items(i)->Caption());
    return r;
  }
  TComponent* targetOwner = nullptr;
  TComponent* sourceOwner = nullptr;
  TComponent* mergeOwner = nullptr;  // owns the inserted items
  TMainMenu* target = nullptr;
  TMainMenu* source = nullptr;
  TZvMenuMerger merger;
};

TEST_F(MenuMergerTest, InsertsRightmostItemsLastAndUnmergesBack) {
  Add(targetOwner, target->Items(), u"miFile", u"File");
  Add(sourceOwner, source->Items(), u"miA", u">A");
  TMenuItem* b = Add(sourceOwner, source->Items(), u"miB", u">B");
  Add(sourceOwner, source->Items(), u"miC", u"C");
  merger.Merge(mergeOwner, target, source);
  // A leading ">" marks a rightmost item and is dropped from the inserted caption. Source order A,
  // B, C therefore becomes C, A, B: the plain item first, then the marked ones in their own order.
  // That puts miB at index 3.
  EXPECT_EQ(Level(target->Items()), "miFile:File miC:C miA:A miB:B");
  EXPECT_EQ(merger.MergeCount(), 1);
  // The inserted copy of miB is disabled while merged: the source takes it back.
  target->Items()->Items(3)->SetEnabled(false);
  merger.UnMerge(target->Items());
  EXPECT_EQ(Level(target->Items()), "miFile:File");
  // The source has its items back in the original order, with the ">" still in their captions, so
  // it can be merged again.
  EXPECT_EQ(Level(source->Items()), "miA:>A miB:>B miC:C");
  EXPECT_FALSE(b->Enabled());
  EXPECT_EQ(merger.MergeCount(), 0);
}

// A matched item stays the target's own object but shows the source's caption and hint and runs
// its handler until the unmerge. The item "mifile" gets no owner because sourceOwner already holds
// "miFile", and component names within one owner may not differ in case alone.
TEST_F(MenuMergerTest, MatchedItemsMergeTheirSubItemsAndGetTheirStateBack) {
  TMenuItem* file = Add(targetOwner, target->Items(), u"miFile", u"File");
  Add(targetOwner, file, u"miOpen", u"Open");
  int targetClicks = 0, sourceClicks = 0;
  file->OnClick = [&](TObject*) { ++targetClicks; };
  file->SetHint(u"target hint");
  TMenuItem* sFile = Add(sourceOwner, source->Items(), u"miFile", u"&Soubor");
  sFile->OnClick = [&](TObject*) { ++sourceClicks; };
  sFile->SetHint(u"source hint");
  Add(sourceOwner, sFile, u"miExport", u"Export");
  // Names that differ in case do not match: a new item at the end.
  Add(nullptr, source->Items(), u"mifile", u"Other");
  merger.Merge(mergeOwner, target, source);
  EXPECT_EQ(Level(target->Items()), "miFile:&Soubor mifile:Other");
  EXPECT_EQ(Level(file), "miOpen:Open miExport:Export");
  EXPECT_EQ(file->Hint(), u"source hint");
  file->Click();
  EXPECT_EQ(sourceClicks, 1);
  merger.UnMerge(target->Items());
  EXPECT_EQ(Level(target->Items()), "miFile:File");
  EXPECT_EQ(Level(file), "miOpen:Open");
  EXPECT_EQ(file->Hint(), u"target hint");
  // No handler of the source stays reachable once its owner is released.
  delete sourceOwner;
  // TearDown deletes this pointer again, which is harmless only when it is null.
  sourceOwner = nullptr;
  file->Click();
  // One click in total, the one after the unmerge, so the click made while merged ran the source's
  // handler in place of the target's, not in addition to it.
  EXPECT_EQ(targetClicks, 1);
  EXPECT_EQ(sourceClicks, 1);
}

TEST_F(MenuMergerTest, StackedMergesUndoLastFirst) {
  Add(targetOwner, target->Items(), u"miFile", u"File");
  Add(sourceOwner, source->Items(), u"miA", u"A");
  // A local menu, destroyed when the test body ends and so before TearDown deletes its owner; a
  // destroyed component takes itself off its owner's list.
  TMainMenu second(sourceOwner);
  Add(sourceOwner, second.Items(), u"miB", u"B");
  merger.Merge(mergeOwner, target, source);
  merger.Merge(mergeOwner, target, &second);
  EXPECT_EQ(Level(target->Items()), "miFile:File miA:A miB:B");
  // UnMerge is given the target's items and no source; the merger itself finds the latest merge,
  // here that of the second menu.
  merger.UnMerge(target->Items());
  EXPECT_EQ(Level(target->Items()), "miFile:File miA:A");
  merger.UnMerge(target->Items());
  EXPECT_EQ(Level(target->Items()), "miFile:File");
  merger.UnMerge(target->Items());  // nothing left: ignored
  EXPECT_EQ(merger.MergeCount(), 0);
}

TEST_F(MenuMergerTest, TheCodeIsMAndAPackedGuid) {
  Add(targetOwner, target->Items(), u"miFile", u"File");
  // The source is empty, so nothing is inserted, yet the merge still records a copy of the
  // target's first level.
  merger.Merge(mergeOwner, target, source);
  // The copy menu is the target's last owned component; its item carries the code.
  TMenu* copy = nullptr;
  for (int i = 0; i < target->ComponentCount(); ++i)
    if (auto* m = dynamic_cast<TMenu*>(target->Components(i))) copy = m;
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->Items()->Count(), 1);
  UnicodeString name = copy->Items()->Items(0)->Name();
  // The code is "M" and 26 more characters, 27 in all; the 6 characters of "miFile" follow, giving
  // 33.
  ASSERT_EQ(name.size(), 27u + 6u);
  EXPECT_EQ(name[0], u'M');
  EXPECT_EQ(name.substr(27), u"miFile");
  merger.UnMerge(target->Items());
}

// With the code put before each name, two unnamed items would both be called by the bare code. The
// merge has to fail without a trace: a record left behind would make the later UnMergeAll raise.
TEST_F(MenuMergerTest, TwoUnnamedFirstLevelItemsFailAndLeaveNoRecord) {
  Add(targetOwner, target->Items(), u"", u"One");
  Add(targetOwner, target->Items(), u"", u"Two");
  Add(sourceOwner, source->Items(), u"miA", u"A");
  EXPECT_THROW(merger.Merge(mergeOwner, target, source), EComponentError);
  EXPECT_EQ(merger.MergeCount(), 0);
  EXPECT_EQ(Level(target->Items()), ":One :Two");
  EXPECT_NO_THROW(merger.UnMergeAll(target->Items()));
}

TEST_F(MenuMergerTest, ALeftMergeIsReportedInADevelopmentBuildOnly) {
  Add(sourceOwner, source->Items(), u"miA", u"A");
  merger.Merge(mergeOwner, target, source);
  // Caught by hand instead of with EXPECT_THROW because the message is examined: a fixed first
  // line, a line break and then some detail, whose wording is left open.
  try {
    merger.UnMergeAll(target->Items());
    FAIL() << "no inconsistency raised";
  } catch (const Exception& e) {
    UnicodeString m = e.Message();
    EXPECT_EQ(m.substr(0, m.find(u"\r\n")),
              u"Došlo k neočekávané nekonzistenci při mergování obsahu položek v hlavním menu v agendách.");
    EXPECT_NE(m.find(u"\r\n"), UnicodeString::npos);
    // The line break takes two characters, so a size above its position plus 2 means that at least
    // one character of detail follows.
    EXPECT_GT(m.size(), m.find(u"\r\n") + 2);
  }
  EXPECT_EQ(merger.MergeCount(), 1);  // nothing undone
  TZvMenuMerger::SetVersionTypeSource(&MergerProductionBuild);
  EXPECT_NO_THROW(merger.UnMergeAll(target->Items()));
  // Works whether or not the call above has undone the merge, since UnMerge ignores a target with
  // nothing left to undo.
  merger.UnMerge(target->Items());
}

// The count of 0 shows that the owner is checked before a record is made; otherwise a failed call
// would leave a merge to undo.
TEST_F(MenuMergerTest, MergeWithoutOwnerFailsBeforeRecording) {
  EXPECT_THROW(merger.Merge(nullptr, target, source), EAssertionFailed);
  EXPECT_EQ(merger.MergeCount(), 0);
}

TEST_F(MenuMergerTest, PopupMenuMergesAndChecksOnDestruction) {
  {
    TZvPopupMenu never(targetOwner);
    never.UnMerge();  // creates the merger, nothing else
    EXPECT_TRUE(never.HasMenuMerger());
  }
  auto* popup = new TZvPopupMenu(targetOwner);
  Add(targetOwner, popup->Items(), u"miCopy", u"Copy");
  Add(sourceOwner, source->Items(), u"miPaste", u"Paste");
  popup->Merge(source);
  EXPECT_EQ(Level(popup->Items()), "miCopy:Copy miPaste:Paste");
  // This lookup ignores case, unlike the matching done by a merge, where "miFile" and "mifile" are
  // different items.
  EXPECT_EQ(popup->MenuItemByName(u"MIPASTE", popup->Items()), popup->Items()->Items(1));
  EXPECT_THROW(popup->UnMergeAll(), Exception);
  // The merge is undone before the popup is deleted, so that its merger has nothing left to
  // report.
  popup->UnMerge();
  EXPECT_NO_THROW(popup->UnMergeAll());
  delete popup;
}

// Shown, the popup is the component layer's: the merged items appear in
// its copy and choosing one runs the agenda's handler.
TEST_F(MenuMergerTest, AMergedPopupShowsTheAgendasItemsAndRunsThem) {
  TMonitor m;
  m.BoundsRect = Rect(0, 0, 1920, 1080);
  m.WorkareaRect = Rect(0, 0, 1920, 1040);
  m.Primary = true;
  Screen()->SetMonitors({m});
  // Declared outside the block because the handlers hold it by reference and the popup must be
  // gone before it.
  std::string log;
  {
    TZvPopupMenu popup(targetOwner);
    static_assert(std::is_base_of_v<TZCLPopupMenu, TZvPopupMenu>);
    Add(targetOwner, popup.Items(), u"miCopy", u"Kopírovat");
    TMenuItem* paste = Add(sourceOwner, source->Items(), u"miPaste", u"Vložit");
    paste->OnClick = [&log](TObject*) { log += "paste "; };
    popup.OnExitMenu = [&log](TObject*) { log += "exit "; };
    popup.Merge(source);
    popup.Popup(100, 100);
    ASSERT_NE(popup.Clients(), nullptr);
    ASSERT_EQ(popup.Clients()->Count(), 2);
    EXPECT_EQ(ZvCaptionShown(popup.Clients()->Items(1)->Caption()), u"Vložit");
    TZvPopupWindow* w = popup.Windows().back();
    // Index 1 is the merged item, after the popup's own miCopy at 0.
    w->Select(1);
    SendMessageW(w->Handle(), WM_KEYDOWN, VK_RETURN, 0);
    ZvPump();
    // The order matters as well as the calls: OnExitMenu runs before the handler of the chosen
    // item.
    EXPECT_EQ(log, "exit paste ");
    popup.UnMerge();
  }
  // The screen is shared by all tests, so the monitor set above is removed again.
  Screen()->SetMonitors({});
}

}  // namespace

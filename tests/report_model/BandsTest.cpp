// Bands, child and link bands, names and descriptions.
#include <atomic>
#include <chrono>
#include <thread>

#include "ReportModelFixture.h"
#include "Thread.Printers.h"

namespace {

// Adds nothing to the shared fixture but the suite name. The tests build bands on the fixture's
// form, which owns and frees them; bands made without an owner are freed by the test itself.
class TQRBandsTest : public TReportModelTest {};

// A number counts as taken only when a component of the same owner bears exactly the class name
// and that number, in any letter case.
TEST_F(TQRBandsTest, BandsAreNamedAfterTheirClassUniquelyOnTheirOwner) {
  auto* b1 = new TQRBand(Form.get());
  auto* b2 = new TQRBand(Form.get());
  auto* b3 = new TQRBand(Form.get());
  EXPECT_EQ(b1->Name(), u"QRBand1");
  EXPECT_EQ(b2->Name(), u"QRBand2");
  EXPECT_EQ(b3->Name(), u"QRBand3");
  // The first free number, whatever the case of the names taken; names that
  // only start like one (leading zero, suffix) take no number.
  b2->SetName(u"qrband02");
  b1->SetName(u"qrBAND1x");
  // Still takes number 3 despite the capitals, while 1 and 2 were given up by the renames above.
  // The next three bands therefore get 1, 2 and 4.
  b3->SetName(u"QRBAND3");
  EXPECT_EQ((new TQRBand(Form.get()))->Name(), u"QRBand1");
  EXPECT_EQ((new TQRBand(Form.get()))->Name(), u"QRBand2");
  EXPECT_EQ((new TQRBand(Form.get()))->Name(), u"QRBand4");
  // Without an owner there are no names to collide with, so the number is 1 again, and nobody else
  // frees the band.
  std::unique_ptr<TQRBand> free(new TQRBand(nullptr));
  EXPECT_EQ(free->Name(), u"QRBand1");
  EXPECT_EQ(free->Height(), 40);
  EXPECT_EQ(free->Color(), clWhite);
  EXPECT_EQ(free->PrintCountCondition, u"1");
  EXPECT_TRUE(free->BandEnabled());
}

// A prepared text overrides the one set at design time. The print condition accepts even a single
// blank as an override, while the count condition and the scripts treat blank text as unset and
// fall back to the original.
TEST_F(TQRBandsTest, PreparedConditionsFallBackAsEachSays) {
  TQRBand band(nullptr);
  band.PrintCondition = u"A > 1";
  band.PrintCountCondition = u"3";
  band.BeforePrintScript = u"before";
  IZvConditionPrepared* cond = nullptr;
  ASSERT_EQ(band.QueryInterface(IZvConditionPrepared::IID, reinterpret_cast<void**>(&cond)), S_OK);
  EXPECT_EQ(cond->GetExpression(), u"A > 1");
  cond->SetExpression(u" ");
  EXPECT_EQ(cond->GetExpression(), u" ");  // one blank is a condition
  // Setting the prepared text leaves the design-time condition as it was.
  EXPECT_EQ(cond->OrigExpression(), u"A > 1");
  band.CountConditionPrepared()->SetExpression(u" ");
  EXPECT_EQ(band.CountConditionPrepared()->GetExpression(), u"3");
  band.CountConditionPrepared()->SetExpression(u"2");
  EXPECT_EQ(band.CountConditionPrepared()->GetExpression(), u"2");
  band.BeforeScriptPrepared()->SetExpression(u"\t");
  EXPECT_EQ(band.BeforeScriptPrepared()->GetExpression(), u"before");
  // Neither a prepared nor an original script was set here, so the result is empty.
  EXPECT_EQ(band.AfterScriptPrepared()->GetExpression(), u"");
}

// Two kinds of input that a band corrects by itself: a zoom of 0 leaves zoom and height alone, and
// a band given as parent is replaced by the report that band lies on.
TEST_F(TQRBandsTest, ZoomZeroIsIgnoredAndABandOnABandLandsOnItsParent) {
  TQuickRep* rep = NewReport();
  TQRBand* a = NewBand(rep, rbDetail);
  int h = a->Height();
  a->SetZoom(0);
  EXPECT_EQ(a->Zoom(), 100);
  EXPECT_EQ(a->Height(), h);
  auto* b = new TQRBand(Form.get());
  b->SetParent(a);
  EXPECT_EQ(b->Parent(), rep);
  EXPECT_EQ(b->ParentReport(), rep);
  // Landing on the report also enters the band in its list, just as a direct SetParent(rep) would.
  EXPECT_TRUE(rep->BandList()->Contains(b));
  // Taken off the report, the band leaves the list.
  b->SetParent(Form.get());
  EXPECT_FALSE(rep->BandList()->Contains(b));
  EXPECT_EQ(b->ParentReport(), nullptr);
}

// Pixels and Size are two views of one length, and a change to either must reach the other.
TEST_F(TQRBandsTest, BoundsSetByTheUserGoIntoTheSize) {
  TQuickRep* rep = NewReport();
  TQRBand* a = NewBand(rep, rbDetail);
  a->SetHeight(76);
  EXPECT_EQ(a->Height(), 76);
  a->Size()->SetUnits(TQRUnit::MM);
  // 76 pixels at 96 per inch are 76 * 25.4 / 96 = 20.1 mm.
  EXPECT_NEAR(a->Size()->Height(), 76 * 25.4 / 96, 0.01);
  a->Size()->SetHeight(10);
  // Sizes are held in tenths of a millimetre and 254 of them make an inch: 10 mm is 100 tenths,
  // 100 / 2.646 = 37.8, so 38 pixels.
  EXPECT_EQ(a->Height(), QRRound(100 / (254.0 / 96)));
}

// Shows that building a band waits for the print lock. One thread holds the lock while another
// builds and deletes a band; the build must not be finished as long as the lock is held.
TEST_F(TQRBandsTest, PanelsAreBuiltAndFreedUnderThePrintLock) {
  std::atomic<int> step{0};
  std::atomic<bool> built{false};
  std::thread holder([&] {
    TThreadPrinter::LockPrint([&] {
      // Step 1 tells the test that the lock is held, step 2 tells the holder that the test has
      // seen it. Without this handshake the builder could run before the lock is taken.
      step = 1;
      while (step.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Gives the builder time to start and run into the lock. If building did not need the lock,
      // it would normally be done within these 100 ms and the check below would fail.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_FALSE(built.load());
    });
  });
  while (step.load() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  step = 2;
  std::thread builder([&] {
    delete new TQRBand(nullptr);
    built = true;
  });
  builder.join();
  holder.join();
  EXPECT_TRUE(built.load());
}

// ---------------------------------------------------------------------------
// Child and link bands

TEST_F(TQRBandsTest, ChildChainsAndLinks) {
  TQuickRep* rep = NewReport();
  TQRBand* a = NewBand(rep, rbDetail);
  EXPECT_FALSE(a->HasChild());
  a->SetHasChild(true);
  // Repeating the call must not add another child: the one found below is still ChildBand1.
  a->SetHasChild(true);
  auto* child = static_cast<TQRChildBand*>(a->ChildBand());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Name(), u"ChildBand1");
  EXPECT_EQ(child->ParentBandName(), a->Name());
  child->SetHasChild(true);
  auto* grandchild = static_cast<TQRChildBand*>(child->ChildBand());
  ASSERT_NE(grandchild, nullptr);
  // A circular chain is refused.
  child->SetParentBand(grandchild);
  // The chain is a, child, grandchild. With grandchild as the parent of child, a walk along the
  // chain would never end, so the old parent stays.
  EXPECT_EQ(child->ParentBand(), a);
  // Removing a child from the middle closes the gap: the grandchild moves up to hang on a and is
  // not lost with its parent.
  a->SetHasChild(false);
  EXPECT_EQ(a->ChildBand(), grandchild);
  EXPECT_EQ(grandchild->ParentBand(), a);

  TQRBand* b = NewBand(rep, rbDetail);
  a->SetLinkBand(b);
  // a already links to b, so a link back would make a loop; it is refused and b keeps no link.
  b->SetLinkBand(a);
  EXPECT_EQ(a->LinkBand(), b);
  EXPECT_EQ(b->LinkBand(), nullptr);
  a->Size()->SetUnits(TQRUnit::Pixels);
  b->Size()->SetUnits(TQRUnit::Pixels);
  // With true the heights of the linked bands are added up, with false only the band's own counts.
  // Both bands are set to pixels first, since lengths in different units could not be added.
  EXPECT_NEAR(a->LinkedHeight(true), a->Size()->Length() + b->Size()->Length(), 1e-9);
  EXPECT_NEAR(a->LinkedHeight(false), a->Size()->Length(), 1e-9);
  delete b;
  // A deleted band is taken out of the links that point to it, so a is not left with a dangling
  // pointer.
  EXPECT_EQ(a->LinkBand(), nullptr);
}

// Design names are numbered per band type within the report, apart from the component names.
TEST_F(TQRBandsTest, DesignNamesCaptionsAndHeaderBands) {
  TQuickRep* rep = NewReport();
  TQRBand* d1 = NewBand(rep, rbDetail);
  TQRBand* d2 = NewBand(rep, rbDetail);
  EXPECT_EQ(d1->GetDesignName(), u"Detail1");
  EXPECT_EQ(d2->GetDesignName(), u"Detail2");
  EXPECT_EQ(d1->GetBandTypeCaption(), u"Detail");
  EXPECT_EQ(d1->GetBandTypeName(), u"DetailBand");
  std::string message = QRRaisedMessage<EAssertionFailed>([&] { d1->GetHeaderBand(); });
  // Searching backwards from position 0 makes this a test for the start of the message, so the
  // line number that follows may change freely.
  EXPECT_EQ(message.rfind("Typ pruhu \"Detail\" není podporován (QuickRptBands.cpp, line ", 0), 0u) << message;
}

// A group footer's caption, design name and description follow its master:
// a sub-detail or a group.
TEST_F(TQRBandsTest, FootersOfSubDetailsAndGroupsAndTheirMasters) {
  TQuickRep* rep = NewReport();
  auto* sub = new TQRTestSubDetail(Form.get());
  sub->SetParent(rep);
  TQRBand* subFooter = NewBand(rep, rbGroupFooter);
  // Header and Footer are what the test bands return from HeaderBandOf and FooterBandOf, which is
  // how a plain band is recognised as belonging to a sub-detail or a group.
  sub->Footer = subFooter;
  TQRBand* subHeader = NewBand(rep, rbGroupHeader);
  sub->Header = subHeader;
  auto* group = new TQRTestGroup(Form.get());
  group->SetParent(rep);
  TQRBand* groupFooter = NewBand(rep, rbGroupFooter);
  group->Footer = groupFooter;
  // Footer and Header are plain fields that tell the report nothing when set, so the band list is
  // rebuilt by hand before masters are looked up.
  rep->RebuildBandList();

  EXPECT_EQ(MasterOfBand(subFooter), sub);
  // Both footers have the type rbGroupFooter; only the master decides between the sub-detail's
  // caption and the group's.
  EXPECT_EQ(subFooter->GetBandTypeCaption(), u"Patička vnořeného detailu");
  EXPECT_EQ(subFooter->GetDesignName(), u"SubDetailFooter1");
  EXPECT_EQ(GetBandDescription(subFooter), u"Patička vnořeného detailu");
  EXPECT_EQ(subHeader->GetBandTypeCaption(), u"Hlavička vnořeného detailu");
  EXPECT_EQ(subHeader->GetDesignName(), u"SubDetailHeader1");
  EXPECT_EQ(MasterOfBand(groupFooter), group);
  EXPECT_EQ(groupFooter->GetBandTypeCaption(), u"Patička skupiny");
  EXPECT_EQ(GetBandDescription(groupFooter), u"Patička skupiny");
  EXPECT_EQ(groupFooter->GetDesignName(), u"GroupFooter1");
  EXPECT_EQ(group->GetDesignName(), u"GroupHeader1");
  EXPECT_EQ(GetBandDescription(group), u"Hlavička skupiny");
  EXPECT_EQ(groupFooter->GetHeaderBand(), group);

  // A detail band's master: the first group without a master, else none.
  TQRBand* detail = NewBand(rep, rbDetail);
  EXPECT_EQ(MasterOfBand(detail), group);
  group->Master = sub;
  // Once the group has a master of its own it no longer serves as the detail's, and no other group
  // is there to take its place.
  EXPECT_EQ(MasterOfBand(detail), nullptr);
  EXPECT_EQ(MasterOfBand(group), sub);

  // A child of a group footer carries the group; of an overlay band, fails.
  groupFooter->SetHasChild(true);
  auto* child = static_cast<TQRChildBand*>(groupFooter->ChildBand());
  // The child's direct master is the footer it hangs on; GetBandWithMaster goes on from there to
  // the footer's group.
  EXPECT_EQ(child->GetBandWithMaster(), group);
  EXPECT_EQ(MasterOfBand(child), groupFooter);
  TQRBand* loop = NewBand(rep, rbOverlay);
  loop->SetHasChild(true);
  EXPECT_THROW(static_cast<TQRChildBand*>(loop->ChildBand())->GetBandWithMaster(), EAssertionFailed);
}

// A description is the text for the kind of component, followed by its band with the design name
// if it lies on one. The barcodes and the shape have no parent and so show the kind alone.
TEST_F(TQRBandsTest, DescriptionsOfComponents) {
  TQuickRep* rep = NewReport();
  TQRBand* detail = NewBand(rep, rbDetail);
  TQRBand* summary = NewBand(rep, rbSummary);
  auto* text = new TQRTestDBText(Form.get());
  text->SetParent(detail);
  auto* code = new TQRTestExprBarCode(Form.get());
  auto* dbcode = new TQRTestDbBarCode(Form.get());
  auto* unknown = new TQRTestPrintable(Form.get());
  unknown->SetParent(summary);
  auto* shape = new TQRShape(Form.get());
  EXPECT_EQ(GetComponentDescription(text), u"Text z databáze, Detail (Detail1)");
  EXPECT_EQ(GetComponentDescription(code), u"Čárový kód z výrazu");
  EXPECT_EQ(GetComponentDescription(dbcode), u"Čárový kód z databáze");
  // A printable of an unlisted class gets "Chyba" (error) as its kind, but the band is still
  // added.
  EXPECT_EQ(GetComponentDescription(unknown), u"Chyba, Shrnutí (Summary1)");
  EXPECT_EQ(GetComponentDescription(shape), u"Útvar");
  EXPECT_EQ(GetComponentDescription(rep), u"Sestava");
  EXPECT_EQ(GetComponentDescription(detail), u"Detail (Detail1)");
  EXPECT_EQ(GetComponentDescription(Form.get()), u"Chyba");
  TQRBand* child = NewBand(rep, rbChild);
  EXPECT_EQ(GetBandDescriptionWithDesignName(child), u"Připojený pruh (Child1)");
  TQRBand* unknownBand = NewBand(rep, rbUnknown);
  EXPECT_EQ(GetBandDescription(unknownBand), u"Pruh");
  // A band of unknown type falls back to the general word for a band and to "Band" as the stem of
  // its design name.
  EXPECT_EQ(unknownBand->GetDesignName(), u"Band1");
}

// The editor's merging operations.
TEST_F(TQRBandsTest, AssignBandMovesControlsAndCopiesSettings) {
  TQuickRep* rep = NewReport();
  TQRBand* a = NewBand(rep, rbDetail);
  TQRBand* b = NewBand(rep, rbDetail);
  auto* p = new TQRTestPrintable(Form.get());
  p->SetParent(b);
  b->PrintCondition = u"X";
  // The prepared text is set directly, to show that it is copied along with the design-time
  // settings.
  b->fPreparedPrintCountCondition = u"4";
  b->AfterPrintScript = u"after";
  b->ForceNewPage = true;
  b->DesignName = u"Merged";
  b->Frame()->SetDrawLeft(true);
  b->Frame()->SetWidth(4);
  b->SetColor(clYellow);
  b->Size()->SetUnits(TQRUnit::MM);
  b->Size()->SetHeight(12.5);
  a->AssignBand(b);
  EXPECT_EQ(p->Parent(), a);
  // The control was QRTestPrintable1 on the form and comes out of the move with a 1 added to its
  // name.
  EXPECT_EQ(p->Name(), u"QRTestPrintable11");
  // The controls are moved, not copied, so the source band is left empty.
  EXPECT_EQ(b->ControlCount(), 0);
  EXPECT_EQ(a->PrintCondition, u"X");
  EXPECT_EQ(a->fPreparedPrintCountCondition, u"4");
  EXPECT_EQ(a->AfterPrintScript, u"after");
  EXPECT_TRUE(a->ForceNewPage);
  EXPECT_EQ(a->DesignName, u"Merged");
  EXPECT_TRUE(a->Frame()->DrawLeft());
  EXPECT_EQ(a->Frame()->Width(), 4);
  EXPECT_EQ(a->Color(), clYellow);
  // 12.5 mm are 125 tenths. The native length is compared because it does not depend on the units
  // a shows.
  EXPECT_DOUBLE_EQ(a->Size()->NativeLength(), 125);

  // A new child between a band and its child takes the inserted band's look.
  a->SetHasChild(true);
  TQRCustomBand* old = a->ChildBand();
  // The new band goes between a and its former child, giving a, inserted, old. With null there is
  // no band to copy from and null comes back.
  TQRCustomBand* inserted = a->InsertAndAssignChild(b);
  EXPECT_NE(inserted, old);
  EXPECT_EQ(a->ChildBand(), inserted);
  EXPECT_EQ(inserted->ChildBand(), old);
  EXPECT_EQ(inserted->DesignName, u"Merged");
  EXPECT_EQ(a->InsertAndAssignChild(nullptr), nullptr);
}

// The new control starts 10 pixels past the rightmost edge: 50 + 100 + 10 = 160.
TEST_F(TQRBandsTest, AddPrintablePlacesTenPastTheRightmost) {
  TQuickRep* rep = NewReport();
  TQRBand* a = NewBand(rep, rbDetail);
  a->SetWidth(600);
  auto* p = new TQRTestPrintable(Form.get());
  p->SetParent(a);
  p->SetBounds(50, 0, 100, 20);
  // The callback only creates the control for the owner it is given, here the form that owns the
  // band; parent and position are set by AddPrintable.
  TQRPrintable* q = a->AddPrintable([](TComponent* o) { return new TQRTestPrintable(o); });
  EXPECT_EQ(q->Parent(), a);
  EXPECT_EQ(q->Owner(), Form.get());
  EXPECT_EQ(q->Left(), 160);
}

}  // namespace

// The report object: defaults, the band list and order, measuring,
// streaming, the band layout, the band set and the background creation.
#include <atomic>
#include <chrono>
#include <thread>

#include "PictureCompare.h"
#include "ReportModelFixture.h"
#include "iGenericsCollectionsFactory.h"
#include "qrexpr.h"

namespace {

// Drives a report through its public calls and checks the state they leave: defaults, band order,
// measured text, streamed copies, layout, printers and the background creation. A typical test
// puts a report on the fixture's Form, sets the page or the bands, and reads back the names,
// positions or sizes the report worked out from them. Two report subclasses act as probes: one
// counts repaints, the other holds a creation open until it is cancelled. Where a test needs that
// creation under way it polls Started first, because two threads then share the report.
class TQRReportTest : public TReportModelTest {};

// Counts its repaints; the modified mark can be cleared as painting does.
class TQRCountingReport : public TQuickRep {
 public:
  using TQuickRep::TQuickRep;
  int Invalidates = 0;
  void Invalidate() override {
    ++Invalidates;
    TQuickRep::Invalidate();
  }
  // Lets a test start from a clean mark, so that a following Modify has to set it again.
  void ClearModified() { FModified = false; }
};

// A creation that runs until it is cancelled.
// What a waiting report's creation and destruction saw, kept outside the
// report so it can be read once the report is gone.
struct TQRWaitingSeen {
  // Atomic because the creation writes them on the background thread while the test's thread reads
  // them. StoppedWithoutThread is plain, since the destructor writes it on the thread that deletes
  // the report.
  std::atomic<bool> Ended{false}, EndedCancelled{false};
  bool StoppedWithoutThread = false;
};

// Stands in for a long creation: CreateReport announces itself through Started, then sleeps in
// one-millisecond steps until Cancelled() is true. It has no other way out, so whoever starts it
// must cancel it.
class TQRWaitingReport : public TQuickRep {
 public:
  using TQuickRep::TQuickRep;
  ~TQRWaitingReport() override {
    // Has to run here and not only in a base destructor: after this body Started is destroyed and
    // CreateReport no longer resolves to this class, while the thread could still be using both.
    StopBackgroundCreation();
    if (Seen) Seen->StoppedWithoutThread = BGThread == nullptr;
  }
  std::atomic<bool> Started{false};
  // Optional; a test that leaves it null gets no record. The struct must outlive the report, as
  // the destructor writes to it too.
  TQRWaitingSeen* Seen = nullptr;
  void CreateReport(bool) override {
    // Cleared before Started is raised, so a test that has seen Started can rely on Available()
    // being false.
    FAvailable = false;
    Started = true;
    while (!Cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    FAvailable = true;
    if (Seen) {
      // Written before Ended, so a reader that finds Ended true also finds the final value here.
      Seen->EndedCancelled = Cancelled();
      Seen->Ended = true;
    }
  }
};

TEST_F(TQRReportTest, ANewReportHasItsDefaults) {
  TQuickRep* rep = NewReport();
  EXPECT_EQ(rep->PreviewWidth(), 500);
  // Zero and negative preview sizes are ignored and leave the 500 in place; 640 is taken.
  rep->SetPreviewWidth(0);
  EXPECT_EQ(rep->PreviewWidth(), 500);
  rep->SetPreviewHeight(-3);
  EXPECT_EQ(rep->PreviewHeight(), 500);
  rep->SetPreviewWidth(640);
  EXPECT_EQ(rep->PreviewWidth(), 640);
  EXPECT_EQ(rep->Font().Name(), u"Arial");
  EXPECT_EQ(rep->Font().Size(96), 10);
  EXPECT_EQ(rep->FontCharset, 238);
  EXPECT_EQ(rep->Color(), clWhite);
  EXPECT_TRUE(rep->Options.Contains(FirstPageHeader));
  EXPECT_TRUE(rep->Options.Contains(LastPageFooter));
  EXPECT_FALSE(rep->Options.Contains(Compression));
  EXPECT_TRUE(rep->SnapToGrid);
  EXPECT_TRUE(rep->ShowProgress);
  EXPECT_TRUE(rep->Available());
  EXPECT_TRUE(rep->FinalPass());
  EXPECT_EQ(rep->QRPrinter(), nullptr);
  EXPECT_EQ(rep->Functions()->IndexOf(u"PAGENUMBER") >= 0, true);
  EXPECT_EQ(rep->Units(), TQRUnit::MM);
  // The grid step in pixels depends on the report's units: 7.552 in millimetres, and exactly 2
  // once the units are inches.
  EXPECT_NEAR(rep->SnapToGridXInPixels(), 7.552, 1e-9);
  rep->SetUnits(TQRUnit::Inches);
  EXPECT_DOUBLE_EQ(rep->SnapToGridXInPixels(), 2);
  EXPECT_DOUBLE_EQ(rep->PDFSignTopMM(), 0);
  // The signature sizes are held in hundredths of a millimetre: 1250 / 100 = 12.5 mm.
  rep->PDFSignWidth = 1250;
  EXPECT_DOUBLE_EQ(rep->PDFSignWidthMM(), 12.5);
  EXPECT_EQ(rep->RecordCount(), 1);
  EXPECT_FALSE(Form->Scaled());

  // The probes are replaced before the second report is built, because its constructor picks the
  // font from them. With the language "ja" it keeps the plain TFont name instead of Arial, while
  // the charset stays 238.
  ZvSetQRLocaleProbes({[] { return 1; }, [] { return UnicodeString(u"ja"); }});
  std::unique_ptr<TQuickRep> jp(new TQuickRep(nullptr));
  EXPECT_EQ(jp->Font().Name(), TFont().Name());
  EXPECT_EQ(jp->FontCharset, 238);
}

TEST_F(TQRReportTest, PreparedExpressionsOfBlanksReadTheStoredOnes) {
  TQuickRep* rep = NewReport();
  rep->InitialExpressions = u"A := 1";
  rep->FinalExpressions = u"B := 2";
  rep->InvalidPageExpression = u"C";
  IZvInitialExpressionsPrepared* initial = nullptr;
  ASSERT_EQ(rep->QueryInterface(IZvInitialExpressionsPrepared::IID, reinterpret_cast<void**>(&initial)), S_OK);
  // A prepared expression made only of spaces or tabs counts as not set, so GetExpression falls
  // back to the stored text. A real one wins, yet OrigExpression still gives the stored text.
  initial->SetExpression(u"  ");
  EXPECT_EQ(initial->GetExpression(), u"A := 1");
  initial->SetExpression(u"X := 3");
  EXPECT_EQ(initial->GetExpression(), u"X := 3");
  EXPECT_EQ(initial->OrigExpression(), u"A := 1");
  rep->FinalPrepared()->SetExpression(u"\t");
  EXPECT_EQ(rep->FinalPrepared()->GetExpression(), u"B := 2");
  rep->InvalidPagePrepared()->SetExpression(u"D");
  EXPECT_EQ(rep->InvalidPagePrepared()->GetExpression(), u"D");
  EXPECT_EQ(rep->InvalidPagePrepared()->OrigExpression(), u"C");
}

// The bands are created in an order unlike the expected one, so the list must sort by band type
// and not by creation. A child band comes directly after its parent, and the group header, which
// no group uses here, ends up behind the page footer.
TEST_F(TQRReportTest, TheBandOrder) {
  TQuickRep* rep = NewReport();
  TQRBand* detail = NewBand(rep, rbDetail);
  TQRBand* pageFooter = NewBand(rep, rbPageFooter);
  TQRBand* summary = NewBand(rep, rbSummary);
  TQRBand* group = NewBand(rep, rbGroupHeader);
  TQRBand* title = NewBand(rep, rbTitle);
  TQRBand* column = NewBand(rep, rbColumnHeader);
  TQRBand* pageHeader = NewBand(rep, rbPageHeader);
  detail->SetHasChild(true);
  TQRCustomBand* child = detail->ChildBand();
  EXPECT_EQ(Names(rep), (std::vector<std::u16string>{pageHeader->Name(), title->Name(), column->Name(),
                                                     detail->Name(), child->Name(), summary->Name(),
                                                     pageFooter->Name(), group->Name()}));
  // Adding a band twice keeps one entry; removing an absent one changes nothing.
  rep->AddBand(detail);
  // Seven created bands and the detail's child make 8.
  EXPECT_EQ(rep->BandList()->GetCount(), 8);
  TQRBand stray(nullptr);
  rep->RemoveBand(&stray);
  EXPECT_EQ(rep->BandList()->GetCount(), 8);
  auto all = CFxCollectionsFactory<TQRCustomBand*>::NewList();
  rep->FillBandList(all);
  EXPECT_EQ(all->GetCount(), 8);
  // A null target list is a caller's error and raises an assertion instead of being skipped.
  EXPECT_THROW(rep->FillBandList(nullptr), EAssertionFailed);
}

TEST_F(TQRReportTest, RotatingTheBands) {
  TQuickRep* rep = NewReport();
  TQRBand* a = NewBand(rep, rbPageHeader);
  TQRBand* b = NewBand(rep, rbTitle);
  TQRBand* c = NewBand(rep, rbPageFooter);
  EXPECT_EQ(Names(rep), (std::vector<std::u16string>{a->Name(), b->Name(), c->Name()}));
  // The first two bands move behind the third and keep their own order: a, b, c becomes c, a, b.
  rep->SetRotateBands(2);
  EXPECT_EQ(Names(rep), (std::vector<std::u16string>{c->Name(), a->Name(), b->Name()}));
}

TEST_F(TQRReportTest, BandHeightsByDesignName) {
  TQuickRep* rep = NewReport();
  TQRBand* a = NewBand(rep, rbDetail);
  TQRBand* b = NewBand(rep, rbDetail);
  a->DesignName = u"Lines";
  a->Size()->SetUnits(TQRUnit::MM);
  a->Size()->SetHeight(12);
  // The lookup ignores case, and the height comes back as 12, the figure set in the band's own
  // millimetres.
  EXPECT_DOUBLE_EQ(rep->GetBandHeight(u"lines"), 12);
  b->DesignName = u"LINES";
  b->Size()->SetUnits(TQRUnit::MM);
  b->Size()->SetHeight(12);
  // Both bands are 12 mm high, so either would give the same answer, but an ambiguous name is
  // still refused. The message repeats the name as the caller spelled it.
  EXPECT_EQ(QRRaisedMessage<EQRError>([&] { rep->GetBandHeight(u"Lines"); }), "Duplicate band name 'Lines'");
  EXPECT_EQ(QRRaisedMessage<EQRError>([&] { rep->GetBandHeight(u"X"); }), "Band 'X' not found");
}

TEST_F(TQRReportTest, TextIsMeasuredOnTheReferenceCanvasWithoutAPrinter) {
  TQuickRep* rep = NewReport();
  TFont f;
  f.SetHeight(-11);
  EXPECT_EQ(rep->TextWidth(f, u"Abc"), 22);
  // Empty text measures 1 wide, not 0, and as high as a line with a letter in it, so a caller does
  // not get a zero extent.
  EXPECT_EQ(rep->TextWidth(f, u""), 1);
  EXPECT_EQ(rep->TextHeight(f, u""), rep->TextHeight(f, u"A"));
  EXPECT_EQ(rep->TextHeight(f, u"Xyz"), 13);
}

TEST_F(TQRReportTest, ModifyFreesThePreviewPageAndRepaintsOnce) {
  auto* rep = new TQRCountingReport(Form.get());
  rep->SetParent(Form.get());
  // The report takes the metafile over: Modify frees it, so the test must not delete it.
  rep->SetPreviewPage(new TMetafile);
  // Mark and counter are reset after the set-up, so that only the two Modify calls are measured.
  // The first sets the mark and repaints; the second finds it set and does not repaint, which
  // leaves the count at 1.
  rep->ClearModified();
  rep->Invalidates = 0;
  rep->Modify();
  rep->Modify();
  EXPECT_EQ(rep->PreviewPage(), nullptr);
  EXPECT_TRUE(rep->Modified());
  EXPECT_EQ(rep->Invalidates, 1);
  rep->ClearModified();
  // While the design-time preparation is on, Modify leaves the mark clear, so changes made during
  // it do not count as edits.
  rep->PreparingDesignTime = true;
  rep->Modify();
  EXPECT_FALSE(rep->Modified());
}

TEST_F(TQRReportTest, TheBandSet) {
  TQuickRep* rep = NewReport();
  TQRBand* title = rep->CreateBand(rbTitle);
  EXPECT_EQ(title->Name(), u"TitleBand1");
  EXPECT_EQ(title->Owner(), Form.get());
  EXPECT_EQ(title->Parent(), rep);
  EXPECT_EQ(rep->Bands()->TitleBand(), title);
  EXPECT_EQ(rep->Bands()->ColumnFooterBand(), nullptr);
  EXPECT_FALSE(rep->Bands()->GetHas(5));
  rep->Bands()->SetHasSummary(true);
  // Asking for a band that is already there must not create a second one, hence the count of one
  // summary below.
  rep->Bands()->SetHasSummary(true);
  int summaries = 0;
  for (TQRCustomBand* b : *rep->BandList()) summaries += b->BandType() == rbSummary;
  EXPECT_EQ(summaries, 1);
  EXPECT_EQ(rep->Bands()->SummaryBand()->Name(), u"SummaryBand1");
  rep->Bands()->SetHasSummary(false);
  EXPECT_EQ(rep->Bands()->SummaryBand(), nullptr);
  EXPECT_FALSE(rep->Bands()->HasSummary());
  // Turning on index 5 is accepted without an error, but ColumnFooterBand stays null.
  rep->Bands()->SetHas(5, true);
  EXPECT_EQ(rep->Bands()->ColumnFooterBand(), nullptr);
  // The report's controller prints the title, the detail and the summary.
  rep->Bands()->SetHasDetail(true);
  // The list is rebuilt before the controller is read, as the controller's Header and Detail are
  // expected to match the bands just created.
  rep->RebuildBandList();
  auto* c = static_cast<TQRController*>(rep->Controller());
  EXPECT_EQ(c->Header, title);
  EXPECT_EQ(c->Detail, rep->Bands()->DetailBand());
}

// Two heights meet while a band loads: the one from its bounds and the one from its Size. The
// larger wins: 55 against 40 gives 55, 40 against 40 gives 40, and 55 against 60 gives 60. The
// checks stand after the inner block because the height is settled only once loading has ended.
TEST_F(TQRReportTest, BandsReadWhileLoadingKeepTheirHeight) {
  for (int stream : {55, 40}) {
    auto* b = new TQRBand(Form.get());
    {
      TComponentLoading loading(Form.get());
      loading.Add(b);
      b->SetBounds(0, 0, 300, stream);
      b->Size()->SetUnits(TQRUnit::Pixels);
      b->Size()->SetHeight(40);  // the size gives 40 pixels
    }
    EXPECT_EQ(b->Height(), stream == 55 ? 55 : 40) << stream;
    delete b;
  }
  auto* b = new TQRBand(Form.get());
  {
    TComponentLoading loading(Form.get());
    loading.Add(b);
    b->SetBounds(0, 0, 300, 55);
    b->Size()->SetUnits(TQRUnit::Pixels);
    b->Size()->SetHeight(60);
  }
  EXPECT_EQ(b->Height(), 60);
}

TEST_F(TQRReportTest, AReportStreamsOutAndInWithItsBands) {
  // The form is written at 144 pixels per inch and read at 96, to show that the font size travels
  // in points. Size 10 is 20 pixels at 144; read as pixels at 96, those would come back as size
  // 15.
  QRFontPixelsPerInch = 144;
  TQuickRep* rep = NewReport();
  rep->ReportTitle = u"Přehled";
  rep->SetParentFont(false);
  rep->Font().SetSize(10, 144);
  rep->Page()->SetLeftMargin(12.5);
  rep->Frame()->SetDrawTop(true);
  rep->PDFFontMode = 2;
  TQRBand* title = rep->CreateBand(rbTitle);
  TQRBand* detail = rep->CreateBand(rbDetail);
  TQRBand* group = rep->CreateBand(rbGroupHeader);
  detail->SetHasChild(true);
  detail->Frame()->SetDrawLeft(true);
  detail->Frame()->SetColor(clRed);
  detail->Frame()->SetWidth(3);
  detail->PrintCondition = u"A > 0";
  detail->Size()->SetUnits(TQRUnit::MM);
  // Native lengths are tenths of a millimetre, so 7.25 mm must come back as 72.5, just as the 12.5
  // mm margin comes back as 125.
  detail->Size()->SetHeight(7.25);
  auto* p = new TQRTestPrintable(Form.get());
  p->SetParent(detail);
  p->Size()->SetUnits(TQRUnit::Native);
  // The fractions would be lost if the position went through whole pixels, so they show that the
  // native values themselves are streamed.
  p->Size()->SetLeft(101.5);
  p->Size()->SetWidth(333.25);
  std::vector<std::u16string> order = Names(rep);
  // The form is the root, so the report, its bands and the printable travel together and the
  // parent links can be checked in the copy.
  TBytes bytes = WriteRoot(Form.get());
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("FontSize"), std::string::npos);
  EXPECT_NE(text.find("Size.Values"), std::string::npos);
  EXPECT_NE(text.find("Page.Values"), std::string::npos);

  QRFontPixelsPerInch = 96;
  TForm copy(nullptr);
  TMemoryStream in(bytes);
  TReader r(in);
  r.ReadRootComponent(&copy);
  auto* rep2 = dynamic_cast<TQuickRep*>(copy.FindComponent(u"Report"));
  ASSERT_NE(rep2, nullptr);
  EXPECT_EQ(Names(rep2), order);
  EXPECT_EQ(rep2->ReportTitle, u"Přehled");
  EXPECT_EQ(rep2->PDFFontMode, 2);
  EXPECT_EQ(rep2->Font().Size(96), 10);
  EXPECT_TRUE(rep2->Frame()->DrawTop());
  EXPECT_DOUBLE_EQ(rep2->Page()->Native(TQRPage::ixLeftMargin), 125);
  // The copy is searched by the names of the written components, which works because the original
  // form is still alive here.
  auto* detail2 = dynamic_cast<TQRBand*>(copy.FindComponent(detail->Name()));
  ASSERT_NE(detail2, nullptr);
  EXPECT_EQ(detail2->BandType(), rbDetail);
  EXPECT_DOUBLE_EQ(detail2->Size()->NativeLength(), 72.5);
  EXPECT_EQ(detail2->Height(), detail->Height());
  EXPECT_TRUE(detail2->Frame()->DrawLeft());
  EXPECT_EQ(detail2->Frame()->Color(), clRed);
  EXPECT_EQ(detail2->Frame()->Width(), 3);
  EXPECT_EQ(detail2->PrintCondition, u"A > 0");
  ASSERT_NE(detail2->ChildBand(), nullptr);
  EXPECT_EQ(detail2->ChildBand()->Name(), detail->ChildBand()->Name());
  EXPECT_EQ(rep2->Bands()->TitleBand()->Name(), title->Name());
  EXPECT_NE(copy.FindComponent(group->Name()), nullptr);
  auto* p2 = dynamic_cast<TQRTestPrintable*>(copy.FindComponent(p->Name()));
  ASSERT_NE(p2, nullptr);
  EXPECT_EQ(p2->Parent(), detail2);
  EXPECT_DOUBLE_EQ(p2->Size()->Native(TQRPrintableSize::ixLeft), 101.5);
  EXPECT_DOUBLE_EQ(p2->Size()->Native(TQRPrintableSize::ixWidth), 333.25);
  EXPECT_EQ(p2->Width(), p->Width());
}

// ---------------------------------------------------------------------------
// The band layout

TEST_F(TQRReportTest, TheLayoutStacksBandsAndSplitsColumns) {
  // At zoom 100 the page's pixels are the report's pixels. The printable width is 240 - 20 - 20 =
  // 200, which the title and page header span. Two columns with a space of 20 leave (200 - 20) / 2
  // = 90 for the detail and its child.
  TQuickRep* rep = NewReport();
  TQRPage* page = rep->Page();
  page->SetUnits(TQRUnit::Pixels);
  page->SetPaperSize(TQRPaperSize::Custom);
  page->SetWidth(240);
  page->SetLength(400);
  page->SetLeftMargin(20);
  page->SetRightMargin(20);
  page->SetTopMargin(15);
  page->SetColumnSpace(20);
  page->SetColumns(2);
  ASSERT_EQ(rep->Width(), 240);
  TQRBand* title = NewBand(rep, rbTitle);
  TQRBand* header = NewBand(rep, rbPageHeader);
  TQRBand* detail = NewBand(rep, rbDetail);
  detail->SetHasChild(true);
  TQRCustomBand* child = detail->ChildBand();
  EXPECT_EQ(title->Width(), 200);
  EXPECT_EQ(header->Width(), 200);
  EXPECT_EQ(detail->Width(), 90);
  EXPECT_EQ(child->Width(), 90);
  EXPECT_EQ(detail->Left(), 20);
  EXPECT_EQ(header->Top(), 15);
  // The title was created first but sits below the page header: stacking follows the band order,
  // starting at the top margin of 15.
  EXPECT_EQ(title->Top(), 15 + header->Height());
  EXPECT_EQ(detail->Top(), 15 + header->Height() + title->Height());

  rep->SetHideBands(true);
  // Hidden bands are parked at the page's length, 400, just below the visible page. Showing them
  // again must restore the earlier positions.
  for (TQRCustomBand* b : *rep->BandList()) EXPECT_EQ(b->Top(), 400) << S8(b->Name());
  rep->SetHideBands(false);
  EXPECT_EQ(header->Top(), 15);
  EXPECT_EQ(detail->Top(), 15 + header->Height() + title->Height());

  rep->SetZoom(0);
  // Zoom values 0 and 301 are out of range and ignored, while 300 is still accepted. It reaches
  // the bands too, and scales 240 to 720 and 200 to 600.
  rep->SetZoom(301);
  EXPECT_EQ(rep->Zoom(), 100);
  rep->SetZoom(300);
  EXPECT_EQ(rep->Zoom(), 300);
  EXPECT_EQ(detail->Zoom(), 300);
  EXPECT_EQ(rep->Width(), 720);
  EXPECT_EQ(title->Width(), 600);
}

TEST_F(TQRReportTest, AColumnarSubDetailFitsItsColumn) {
  TQuickRep* rep = NewReport();
  auto* sub = new TQRTestSubDetail(Form.get());
  sub->Columnar = true;
  sub->SetParent(rep);
  auto* header = new TQRBand(Form.get());
  header->SetParent(rep);
  auto* footer = new TQRBand(Form.get());
  footer->SetParent(rep);
  sub->Header = header;
  sub->Footer = footer;
  rep->Page()->SetUnits(TQRUnit::Pixels);
  sub->SetWidth(150);
  header->SetWidth(40);
  footer->SetWidth(40);
  // Header and footer split what the sub detail leaves: (200 - 150) / 2 = 25 each.
  rep->FitColumnarBandsOnPage(sub, 200);
  EXPECT_EQ(header->Width(), 25);
  EXPECT_EQ(footer->Width(), 25);
  EXPECT_EQ(sub->Width(), 150);
  // Too little room: the three share the width.
  sub->SetWidth(190);
  // Only 210 - 190 = 20 would be left, so the total is divided by three instead: 70 for each band.
  rep->FitColumnarBandsOnPage(sub, 210);
  EXPECT_EQ(sub->Width(), 70);
  EXPECT_EQ(header->Width(), 70);
}

// ---------------------------------------------------------------------------
// Printers and the background creation

TEST_F(TQRReportTest, APrinterBothCurrentAndRetiredIsFreedOnce) {
  TQuickRep* rep = NewReport();
  auto* p = new TQRPrinter(rep);
  rep->SetQRPrinter(p);
  // Retiring takes the printer out of use but keeps it alive in the report, so p is still valid
  // when it is set again below.
  rep->RetireQRPrinter();
  EXPECT_EQ(rep->QRPrinter(), nullptr);
  EXPECT_EQ(rep->RetiredPrinterCount(), 1);
  rep->SetQRPrinter(p);  // printed again from the preview
  EXPECT_EQ(rep->QRPrinter(), p);
  rep->SetQRPrinter(new TQRPrinter(rep));
  delete rep;  // ASan: p goes exactly once
}

// Bands and printables that outlive their report forget it.
TEST_F(TQRReportTest, BandsAndPrintablesOutlivingTheirReportForgetIt) {
  TQuickRep* rep = NewReport();
  TQRBand* band = NewBand(rep, rbDetail);
  auto* p = new TQRTestPrintable(Form.get());
  p->SetParent(band);
  ASSERT_EQ(p->ParentReport(), rep);
  delete rep;
  EXPECT_EQ(band->ParentReport(), nullptr);
  EXPECT_EQ(band->Parent(), nullptr);
  EXPECT_EQ(p->ParentReport(), nullptr);
  // Moving and resizing the orphans must not reach through a pointer to the deleted report;
  // without a report the sizes still have to work.
  p->SetBounds(1, 2, 30, 40);
  band->Size()->SetUnits(TQRUnit::Pixels);
  band->Size()->SetHeight(33);
  EXPECT_EQ(p->Width(), 30);
}

TEST_F(TQRReportTest, ACancelledBackgroundCreationDropsThePrinter) {
  auto* rep = new TQRWaitingReport(Form.get());
  rep->SetQRPrinter(new TQRPrinter(rep));
  // Set beforehand so the check after the wait proves that a cancelled creation clears it.
  rep->PreparingDesignTime = true;
  rep->CreateReportInBackground();
  while (!rep->Started.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(rep->Available());
  rep->Cancel();
  // Joins the creation; only after this may the printer, the flags and BGThread be read without a
  // race.
  rep->WaitForBackground();
  EXPECT_TRUE(rep->Cancelled());
  EXPECT_EQ(rep->QRPrinter(), nullptr);
  EXPECT_FALSE(rep->PreparingDesignTime);
  EXPECT_EQ(rep->BGThread, nullptr);
}

TEST_F(TQRReportTest, DestroyingAReportCancelsAndJoinsItsBackgroundCreation) {
  // Deleted before the creation started and while it waits: either way
  // the destructor returns only after the creation saw the cancel and
  // ended, and the report no longer names a thread.
  for (int i = 0; i < 3; ++i) {
    TQRWaitingSeen seen;
    auto* rep = new TQRWaitingReport(Form.get());
    rep->Seen = &seen;
    rep->SetQRPrinter(new TQRPrinter(rep));
    rep->CreateReportInBackground();
    EXPECT_NE(rep->BGThread, nullptr) << i;
    // Round 0 deletes at once, perhaps before CreateReport has begun. A cancel that arrives that
    // early must not be lost, or the creation would wait for ever and the delete with it. The
    // later rounds delete in the middle of the wait.
    if (i > 0)
      while (!rep->Started.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    delete rep;
    EXPECT_TRUE(seen.Ended.load()) << i;
    EXPECT_TRUE(seen.EndedCancelled.load()) << i;
    EXPECT_TRUE(seen.StoppedWithoutThread) << i;
  }
}

// ---------------------------------------------------------------------------
// Pictures

TEST_F(TQRReportTest, PanelsPaintTheirFillAndFrames) {
  TZvPictureFonts fonts;
  Form->SetClientSize(300, 200);
  Form->SetColor(clSilver);
  Form->Show();
  TQuickRep* rep = NewReport();
  rep->Page()->SetUnits(TQRUnit::Pixels);
  rep->Page()->SetPaperSize(TQRPaperSize::Custom);
  rep->Page()->SetWidth(260);
  rep->Page()->SetLength(180);
  rep->Page()->SetLeftMargin(10);
  rep->Page()->SetRightMargin(10);
  rep->Page()->SetTopMargin(10);
  // The report spans 20 to 280 across a client width of 300, so both side frames fall inside the
  // picture.
  rep->SetLeft(20);
  rep->Frame()->SetDrawLeft(true);
  rep->Frame()->SetDrawRight(true);
  rep->Frame()->SetColor(clNavy);
  TQRBand* title = rep->CreateBand(rbTitle);
  TQRBand* detail = rep->CreateBand(rbDetail);
  TQRBand* summary = rep->CreateBand(rbSummary);
  for (TQRBand* b : {title, detail, summary}) b->SetHeight(40);
  // Checked after the three heights are set, so a layout started by one band may not disturb
  // another.
  for (TQRBand* b : {title, detail, summary}) EXPECT_EQ(b->Height(), 40) << S8(b->Name());
  rep->SetBandValues();  // as the editor does after a resize
  EXPECT_EQ(summary->Top(), 10 + 80);
  title->SetColor(static_cast<TColor>(0xC0DCC0));
  summary->SetColor(static_cast<TColor>(0xF0CAA6));
  detail->Frame()->SetDrawTop(true);
  detail->Frame()->SetDrawBottom(true);
  detail->Frame()->SetDrawLeft(true);
  detail->Frame()->SetDrawRight(true);
  detail->Frame()->SetWidth(2);
  detail->Frame()->SetColor(clRed);
  // Compares the painted form with the picture kept under this name; a change to any size or
  // colour above alters the result.
  ZvExpectPicture(Form.get(), "report-bands");
}

}  // namespace

// The printable control base.
#include "ReportModelFixture.h"
#include "WinApi.h"

namespace {

// Tests use either a printable on a form, freed with it, or one on the stack without an owner
// where no report or band is needed.
class TQRPrintableTest : public TReportModelTest {};

// A window of the editor host that counts the bound-change messages.
class TQREditorHost : public TCustomControl {
 public:
  explicit TQREditorHost(TComponent* AOwner) : TCustomControl(AOwner) {}
  int BoundsChanged = 0;
  // Counts first and then passes everything on, so the window still handles its messages as usual.
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_QR_BOUNDSCHANGED) ++BoundsChanged;
    TCustomControl::WndProc(M);
  }
};

// Names are numbered within the owner. Unlike a band, a printable without an owner stays unnamed.
TEST_F(TQRPrintableTest, NamedAfterItsClassAndBuiltWithItsDefaults) {
  auto* p = new TQRTestPrintable(Form.get());
  auto* q = new TQRTestPrintable(Form.get());
  EXPECT_EQ(p->Name(), u"QRTestPrintable1");
  EXPECT_EQ(q->Name(), u"QRTestPrintable2");
  EXPECT_EQ(p->Width(), 10);
  EXPECT_EQ(p->Height(), 10);
  EXPECT_EQ(p->Color(), clWhite);
  EXPECT_TRUE(p->PrintEnabled());
  EXPECT_EQ(p->Alignment(), taLeftJustify);
  EXPECT_FALSE(p->AlignToBand());
  std::unique_ptr<TQRTestPrintable> free(new TQRTestPrintable(nullptr));
  EXPECT_EQ(free->Name(), u"");
}

// The left follows from the widths once the control is aligned to its band: right gives 500 - 120
// = 380, centre (500 - 120) / 2 = 190, left 0.
TEST_F(TQRPrintableTest, AlignmentWithinTheBand) {
  TQuickRep* rep = NewReport();
  TQRBand* band = NewBand(rep, rbDetail);
  band->SetWidth(500);
  // All positions below are worked out from 500, so going on with another width would be
  // pointless.
  ASSERT_EQ(band->Width(), 500);
  auto* p = new TQRTestPrintable(Form.get());
  p->SetParent(band);
  p->SetBounds(7, 3, 120, 20);
  p->SetAlignment(taRightJustify);
  EXPECT_EQ(p->Left(), 7);  // not aligned to the band: nothing moves
  p->SetAlignToBand(true);
  EXPECT_EQ(p->Left(), 380);
  p->SetAlignment(taCenter);
  EXPECT_EQ(p->Left(), 190);
  p->SetAlignment(taLeftJustify);
  EXPECT_EQ(p->Left(), 0);
  p->SetAlignment(taRightJustify);
  p->SetWidth(140);
  // The right edge stays at the band's: 500 - 140 = 360.
  EXPECT_EQ(p->Left(), 360);  // a resize keeps the alignment
  p->SetWidth(141);
  // 141 pixels are 37.3 mm; the whole 37 mm are 139.8 pixels, which round to 140.
  EXPECT_EQ(p->Width(), 140);  // within 1.8 pixels of a millimetre value
}

TEST_F(TQRPrintableTest, PrintEnablingAndThePreparedCondition) {
  TQRTestPrintable p(nullptr);
  EXPECT_TRUE(p.IsEnabledForPrint());
  p.SetPrintEnabled(false);
  EXPECT_FALSE(p.IsEnabledForPrint());  // visible: decided by Enabled
  p.SetVisible(false);
  // Print enabling counts only while the control is visible: once hidden, it is reported as
  // enabled although PrintEnabled is still false.
  EXPECT_TRUE(p.IsEnabledForPrint());
  p.PrintCondition = u"A = 1";
  IZvConditionPrepared* cond = nullptr;
  ASSERT_EQ(p.QueryInterface(IZvConditionPrepared::IID, reinterpret_cast<void**>(&cond)), S_OK);
  EXPECT_EQ(cond->GetExpression(), u"A = 1");
  cond->SetExpression(u" ");
  EXPECT_EQ(cond->GetExpression(), u" ");
  EXPECT_EQ(cond->OrigExpression(), u"A = 1");
  // Printables offer the print condition but no count condition, which is left to bands.
  EXPECT_EQ(p.QueryInterface(IZvCountConditionPrepared::IID, nullptr), E_NOINTERFACE);
}

// The native unit is a tenth of a millimetre, with 254 / 96 = 2.646 of them to a pixel. So 30 mm
// is 300 native and 113.4, rounded to 113, pixels.
TEST_F(TQRPrintableTest, SizesAreKeptInTenthsOfAMillimetre) {
  TQRTestPrintable p(nullptr);
  p.Size()->SetUnits(TQRUnit::MM);
  p.Size()->SetWidth(30);
  EXPECT_DOUBLE_EQ(p.Size()->Native(TQRPrintableSize::ixWidth), 300);
  EXPECT_EQ(p.Width(), QRRound(300 / (254.0 / 96)));
  p.SetBounds(0, 0, 200, 20);
  // The tight tolerance shows that the size keeps the exact 52.917 mm and is not rounded to
  // tenths.
  EXPECT_NEAR(p.Size()->Width(), 200 * 25.4 / 96, 1e-9);
  TQRValueSize v(&p);
  v.SetUnits(TQRUnit::MM);
  v.SetValue(2.5);
  EXPECT_DOUBLE_EQ(v.NativeValue(), 25);
  // 25 tenths / 2.646 = 9.45, so 9 pixels.
  EXPECT_EQ(v.ValueInPixels(), 9);
}

// A bound the user changes is posted to the window that holds the editor.
TEST_F(TQRPrintableTest, AChangedBoundIsPostedToTheEditorHost) {
  auto* host = new TQREditorHost(Form.get());
  host->SetParent(Form.get());
  auto* editor = new TPanel(host);
  editor->SetParent(host);
  auto* rep = new TQuickRep(Form.get());
  rep->SetParent(editor);
  TQRBand* band = NewBand(rep, rbDetail);
  auto* p = new TQRTestPrintable(Form.get());
  p->SetParent(band);
  // Building the report posts messages of its own. They are drained before the counter is cleared,
  // or they would be counted with the change below.
  ZvPump();
  host->BoundsChanged = 0;
  p->SetBounds(p->Left(), p->Top(), p->Width() + 5, p->Height());
  ZvPump();
  // The message is posted, so it arrives only in the pump; setting four bounds at once gives one
  // message.
  EXPECT_EQ(host->BoundsChanged, 1);
  // The same bounds again are no change and post nothing.
  p->SetBounds(p->Left(), p->Top(), p->Width(), p->Height());
  ZvPump();
  EXPECT_EQ(host->BoundsChanged, 1);
}

// Zeros in the loaded size give way to the bounds met during loading, so left is 11 and width 13.
// Other values win: 254 tenths make a top of 96 pixels and 508 a height of 192, in place of 12 and
// 14.
TEST_F(TQRPrintableTest, BoundsMetWhileLoadingAreUsedWhereTheSizeLeftZero) {
  auto* p = new TQRTestPrintable(Form.get());
  {
    // The inner block ends the loading before the checks, since the bounds are settled only then.
    TComponentLoading loading(Form.get());
    loading.Add(p);
    p->SetBounds(11, 12, 13, 14);
    EXPECT_EQ(p->LoadedLeft, 11);
    EXPECT_EQ(p->LoadedHeight, 14);
    p->Size()->SetUnits(TQRUnit::Native);
    // The stream's size: a left of 0 and a width of 0.
    TQRPrintableSize stream(nullptr);
    stream.SetUnits(TQRUnit::Native);
    stream.SetLeft(0);
    stream.SetWidth(0);
    stream.SetTop(254);
    stream.SetHeight(508);
    for (int i = 0; i < 4; ++i) p->Size()->SetByIndex(i, stream.Native(i));
  }
  EXPECT_EQ(p->Left(), 11);
  EXPECT_EQ(p->Width(), 13);
  EXPECT_EQ(p->Top(), 96);
  EXPECT_EQ(p->Height(), 192);
}

// Preparing works through the report: it reaches the printable on the band and gives it the
// report's own printer, and unpreparing ends the printing state again.
TEST_F(TQRPrintableTest, PrepareBindsThePrinterAndUnprepareEnds) {
  TQuickRep* rep = NewReport();
  TQRBand* band = NewBand(rep, rbDetail);
  auto* p = new TQRTestPrintable(Form.get());
  p->SetParent(band);
  EXPECT_EQ(p->ParentReport(), rep);
  rep->PreparePrintables();
  EXPECT_TRUE(p->IsPrinting());
  EXPECT_EQ(p->QRPrinter(), rep->QRPrinter());
  rep->UnpreparePrintables();
  EXPECT_FALSE(p->IsPrinting());
}

}  // namespace

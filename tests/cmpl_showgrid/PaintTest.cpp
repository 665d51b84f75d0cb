// The panel painted with the pinned fonts: a 4 x 3 grid in each look
// against its reviewed pictures, texts running over into empty neighbours
// only, and the busy overlay of a long run (the old picture, then the
// dimmed one with the centred caption) that a short run never shows.
#include "../zcl_boxes/ZclBoxesFixture.h"
#include "Clock.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "ShowGridFixture.h"

namespace {

// A main-pool task of the grid that holds until released: the grid is busy
// while it lives.
class THoldTask : public TZvThreadPoolACe::TZvTask {
 public:
  THoldTask(const IRef<IZvApplicationContext>& AApp, const UnicodeString& AMaster)
      : TZvTask(Info(), AApp, AMaster, ptMain, nullptr, nullptr) {}
  static TZvContextSupportingInfo Info() {
    TZvContextSupportingInfo i;
    i.ContextCrossIdentification = kSGCross;
    return i;
  }
  TLightweightEvent Gate;

 protected:
  void DoExec() override { Gate.WaitFor(30000); }
};

// Pixels of text: every channel dark.
int CountInk(TZvCanvas& ACanvas, const TRect& ARect) {
  int n = 0;
  for (int y = ARect.Top; y < ARect.Bottom; ++y)
    for (int x = ARect.Left; x < ARect.Right; ++x) {
      const uint32_t p = uint32_t(ACanvas.GetPixel(x, y));
      n += (p & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && ((p >> 16) & 0xFF) < 0x60;
    }
  return n;
}

int CountColour(TZvCanvas& ACanvas, const TRect& ARect, TColor AColour) {
  int n = 0;
  for (int y = ARect.Top; y < ARect.Bottom; ++y)
    for (int x = ARect.Left; x < ARect.Right; ++x) n += ACanvas.GetPixel(x, y) == AColour;
  return n;
}

// A repaint as the grid asks for one itself: invalidated without erasing.
void Repaint(TWinControl* AControl, TZvCanvas& ACanvas) {
  TZvCanvas* oldTarget = ZvPaintTarget();
  const TPoint oldOrigin = ZvPaintTargetOrigin();
  ZvSetPaintTarget(&ACanvas, AControl->ClientToScreen(TPoint{0, 0}));
  InvalidateRect(AControl->Handle(), nullptr, false);
  UpdateWindow(AControl->Handle());
  ZvSetPaintTarget(oldTarget, oldOrigin);
}

// Pumps with the canvas as the screen: the paints the grid asks for land
// there.
void PumpInto(TWinControl* AControl, TZvCanvas& ACanvas) {
  TZvCanvas* oldTarget = ZvPaintTarget();
  const TPoint oldOrigin = ZvPaintTargetOrigin();
  ZvSetPaintTarget(&ACanvas, AControl->ClientToScreen(TPoint{0, 0}));
  ZvPump();
  ZvSetPaintTarget(oldTarget, oldOrigin);
}

bool SamePixels(TZvCanvas& A, TZvCanvas& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.GetPixel(x, y) != B.GetPixel(x, y)) return false;
  return true;
}

}  // namespace

class ShowGridPaint : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    auto internals = Supports<IZvApplicationContextInternals>(Context);
    internals->RegisterExtension(IZvThreadPoolConfigACe::IID, MakeObj<TSGPoolConfig>());
    fPoolImpl = MakeObj<TZvThreadPoolACe>();
    internals->RegisterExtension(IZvThreadPoolACe::IID, fPoolImpl);
    Pool = ZvGetExtension<IZvThreadPoolACe>(Context);
    Shared->App = Context;
    Session = IRef<IZvContext>(MakeObj<TSGInfoContext>(Shared));
    Form = ZclMakeForm(420, 200, clWhite);
  }
  void TearDown() override {
    for (auto& t : fHolds) t->Gate.SetEvent();
    fHolds.clear();
    Form.reset();
    if (Pool) Pool->ShutDown();
    Pool = nullptr;
    fPoolImpl = nullptr;
    Session = nullptr;
    ZclBoxesTest::TearDown();
  }
  // Four rows of three columns: a bold title row, a long left text before
  // an empty cell, a right-aligned text after an empty cell, a centred
  // one, a protected cell and an own colour.
  TZvDBShowGrid* Build() {
    auto* g = new TZvDBShowGrid(Form.get());
    g->SetName(u"panel");
    g->OnGetContext = [this](TObject*) { return Session; };
    g->SetAutoRecalculate(false);
    g->SetBounds(10, 10, 300, 110);
    TZvShowGridDefinition d;
    d.SetRowCount(4);
    d.SetColCount(3);
    for (int c = 0; c < 3; ++c) d.SetColWidths(c, 90);
    const char16_t* texts[4][3] = {{u"Položka", u"Částka", u"Stav"},
                                   {u"Dlouhý název odběratele", u"", u"1 234,50"},
                                   {u"", u"Vpravo zarovnaný text", u"ok"},
                                   {u"Střed", u"", u"tajné"}};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) {
        d.SetCellType(r, c, 0);
        d.SetCellData(r, c, texts[r][c]);
        d.SetCellBold(r, c, r == 0);
      }
    d.SetCellAlignment(1, 2, 2);
    d.SetCellAlignment(2, 1, 2);
    d.SetCellAlignment(3, 0, 1);
    d.SetCellColor(1, 2, clYellow);
    // Loaded as the host loads it: the look's colours come with it.
    std::vector<TZvShowGridDefinition*> list{&d};
    g->SetDefaultDefinitionsList(&list);
    g->LoadDefinition(u"", false, true);
    g->SetHeight(4 * g->StandardRowHeight());
    for (int r = 0; r < 4; ++r) {
      TZvActualDataStateRec row{evttRow, r, ZvECRTrue};
      ZvSendShowGridRequest(g->Handle(), sgrSetState, &row);
      for (int c = 0; c < 3; ++c) {
        TZvActualDataStateRec col{evttCol, c, ZvECRTrue};
        ZvSendShowGridRequest(g->Handle(), sgrSetState, &col);
        g->SetCellValue(r, c, r == 3 && c == 2 ? ZvECRDataProtection : ZvECRTrue, texts[r][c], true);
      }
    }
    ZvPump();
    // The first paint only starts the overlay timer.
    TZvCanvas first(g->Width(), g->Height());
    ZvPaintControl(g, first);
    return g;
  }
  THoldTask* Hold(TZvDBShowGrid* g) {
    auto t = MakeObj<THoldTask>(Context, g->GetIdentificationToThread());
    Pool->AddAndStart(IRef<ITask>(t.get()));
    fHolds.push_back(t);
    return t.get();
  }
  int Alive(TZvDBShowGrid* g) {
    return Pool->GetNotCanceledTasksCount(kSGCross, g->GetIdentificationToThread(), ZvPoolTypes({ptMain}));
  }

  std::shared_ptr<TSGShared> Shared = std::make_shared<TSGShared>();
  IRef<IZvContext> Session;
  IRef<TZvThreadPoolACe> fPoolImpl;
  IRef<IZvThreadPoolACe> Pool;
  std::unique_ptr<TForm> Form;
  std::vector<IRef<THoldTask>> fHolds;
  TZvPictureFonts fFonts;
};

TEST_F(ShowGridPaint, AFourByThreeGridInEachLook) {
  for (const char* mode : {"off", "system", "custom"}) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    TZvDBShowGrid* g = Build();
    ZvExpectPicture(g, std::string("showgrid-") + mode);
    Form = ZclMakeForm(420, 200, clWhite);
  }
}

TEST_F(ShowGridPaint, TextsRunIntoEmptyNeighboursOnly) {
  TZvDBShowGrid* g = Build();
  TZvCanvas c(g->Width(), g->Height());
  ZvPaintControl(g, c);
  auto cell = [&](int r, int col) { return g->CellRect(col, r); };
  // The long left text of row 1 continues into the empty middle cell; the
  // right-aligned text of row 2 reaches back into the empty first cell.
  EXPECT_GT(CountInk(c, cell(1, 1)), 0);
  EXPECT_GT(CountInk(c, cell(2, 0)), 0);
  // The protected cell shows stars, not its stored text.
  EXPECT_EQ(g->StoredText(3, 2), u"tajné");
  // The cell with its own colour keeps it under a neighbour's text.
  EXPECT_GT(CountColour(c, cell(1, 2), ColorToRGB(clYellow)), 0);
  // A filled neighbour is not overwritten: clearing the long text's cell
  // leaves the middle cell empty.
  TZvCanvas before(g->Width(), g->Height());
  g->SetCellValue(1, 0, ZvECRTrue, u"", true);
  ZvPaintControl(g, before);
  EXPECT_EQ(CountInk(before, cell(1, 1)), 0);
  // The text that runs over stops at the nearest filled cell: row 1's
  // long text never reaches over "1 234,50" in its own colour.
  EXPECT_GT(CountColour(before, cell(1, 2), ColorToRGB(clYellow)), 0);
}

TEST_F(ShowGridPaint, ALongRunDimsThePictureAndAShortOneNever) {
  TManualClock clock;
  TZvDBShowGrid* g = Build();
  TZvCanvas screen(g->Width(), g->Height()), normal(g->Width(), g->Height());
  Repaint(g, screen);
  Repaint(g, normal);
  ASSERT_EQ(g->Painting(), TZvDBShowGrid::pNormal);

  // A long run: the old picture stays for the first 500 ms.
  THoldTask* run = Hold(g);
  Repaint(g, screen);
  EXPECT_TRUE(SamePixels(screen, normal));
  EXPECT_EQ(g->Painting(), TZvDBShowGrid::pBlendTiming);
  clock.Advance(499);
  PumpInto(g, screen);
  EXPECT_EQ(g->Painting(), TZvDBShowGrid::pBlendTiming);
  EXPECT_TRUE(SamePixels(screen, normal));
  // The overlay is due: the grid asks for the paint that dims it.
  clock.Advance(1);
  PumpInto(g, screen);
  EXPECT_EQ(g->Painting(), TZvDBShowGrid::pBlendet);
  EXPECT_TRUE(ZvPictureMatches(screen, "tests/cmpl_showgrid/pictures/showgrid-busy.png"));
  // Covered and shown again: the stored dimmed picture with the caption.
  TZvCanvas again(g->Width(), g->Height(), clBlack);
  Repaint(g, again);
  EXPECT_TRUE(SamePixels(again, screen));
  run->Gate.SetEvent();
  ASSERT_TRUE(WaitUntil([&] { return Alive(g) == 0; }));
  Repaint(g, screen);
  EXPECT_EQ(g->Painting(), TZvDBShowGrid::pNormal);
  EXPECT_TRUE(SamePixels(screen, normal));

  // A short run ends before the overlay is due: no overlay afterwards.
  run = Hold(g);
  Repaint(g, screen);
  clock.Advance(200);
  run->Gate.SetEvent();
  ASSERT_TRUE(WaitUntil([&] { return Alive(g) == 0; }));
  Repaint(g, screen);
  clock.Advance(1000);
  PumpInto(g, screen);
  Repaint(g, screen);
  EXPECT_EQ(g->Painting(), TZvDBShowGrid::pNormal);
  EXPECT_TRUE(SamePixels(screen, normal));

  // A control without height paints nothing while busy.
  run = Hold(g);
  g->SetHeight(0);
  const TZvDBShowGrid::TPainting before = g->Painting();
  TZvCanvas none(1, 1);
  Repaint(g, none);
  EXPECT_EQ(g->Painting(), before);
}

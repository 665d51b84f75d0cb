// A grid on a shown form for each test, a test grid that opens the
// protected metrics and overrides the edge and colour hooks, and the
// recording of what the grid paints.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../controls/ControlsFixture.h"
#include "PictureCompare.h"
#include "Canvas.h"
#include "Forms.h"
#include "WinApi.h"
#include "uVclGrids.h"

// Gives the grid tests a string grid whose hooks answer from public fields and record their calls,
// and a fixture that puts such a grid on a form. A test sets the fields, acts on the grid, then
// reads the recorded lists or the metrics from Info. The form made in SetUp owns the grids from
// NewGrid, so tests never delete them.
class TTestGrid : public TZVclStringGrid {
 public:
  using TZVclStringGrid::TZVclStringGrid;
  int EdgeH = 0, EdgeV = 0;
  bool CustomDrawing = false;  // IsSystemStyleDrawing answers False
  std::vector<std::pair<int, int>> Moved;  // ColumnMoved calls
  std::vector<std::pair<int, int>> SizeChanges;
  bool FailSizeChanged = false;
  std::vector<std::string> Painted;  // "col,row" of every DrawCell
  TZvSortState TitleSort{sstZvNone};
  int EditLimit = 0;
  TEditStyle Style = esSimple;
  bool ListEditor = false;
  std::vector<UnicodeString> PickItems;
  int ButtonClicks = 0;

  int GetEditLimit() override { return EditLimit; }
  TEditStyle GetEditStyle(int, int) override { return Style; }
  TZVclInplaceEdit* CreateInplaceEditor() override {
    if (!ListEditor) return TZVclStringGrid::CreateInplaceEditor();
    auto* e = new TZVclInplaceEditList(this);
    // PickItems is read at each call, so a test can change the items after the editor exists.
    e->OnGetPickListItems = [this](int, int, TStrings* AItems) {
      for (auto& i : PickItems) AItems->Add(i);
    };
    e->OnEditButtonClick = [this](TObject*) { ++ButtonClicks; };
    return e;
  }
  // Null when there is no editor yet or when it is the plain one, so tests check it before use.
  TZVclInplaceEditList* ListEdit() { return dynamic_cast<TZVclInplaceEditList*>(InplaceEditor()); }

  int GetEdgeHorizontal() override { return EdgeH; }
  int GetEdgeVertical() override { return EdgeV; }
  bool IsSystemStyleDrawing() override { return !CustomDrawing; }
  void ColumnMoved(int F, int T) override {
    Moved.emplace_back(F, T);
    TZVclStringGrid::ColumnMoved(F, T);
  }
  void SizeChanged(int C, int R) override {
    // Recorded before the throw, so a refused change can still be seen in SizeChanges.
    SizeChanges.emplace_back(C, R);
    if (FailSizeChanged) throw Exception(u"refused");
  }
  void DrawCell(int C, int R, const TRect& Rc, TGridDrawState S) override {
    Painted.push_back(std::to_string(C) + "," + std::to_string(R));
    TZVclStringGrid::DrawCell(C, R, Rc, S);
  }
  void PaintCellBackground(const TRect& R, TColor AColor, TGridDrawState S, int C, int Rw, TZvSortState) override {
    // The sort state passed in is ignored: row 0 gets TitleSort and the other rows get none.
    TZVclStringGrid::PaintCellBackground(R, AColor, S, C, Rw, Rw == 0 ? TitleSort : TZvSortState{sstZvNone});
  }
  // Computed afresh on each call; a result taken earlier does not follow later changes to widths
  // or edges.
  TGridDrawInfo Info() {
    TGridDrawInfo i;
    ComputeDrawInfo(i);
    return i;
  }
  using TZVclCustomGrid::CalcCoordFromPoint;
  using TZVclCustomGrid::ComputeSizingState;
  using TZVclCustomGrid::FColWidths;
  using TZVclCustomGrid::FGridState;
  using TZVclCustomGrid::KeyDown;
};

class GridTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    fForm = std::make_unique<TForm>(nullptr);
    fForm->SetBounds(0, 0, 400, 300);
    fForm->Show();
  }
  void TearDown() override {
    // The form goes first, and the grids it owns with it, while the base fixture is still set up.
    fForm.reset();
    ControlsTest::TearDown();
  }
  // A grid of the size on the form, focused.
  TTestGrid* NewGrid(int W = 320, int H = 120) {
    auto* g = new TTestGrid(fForm.get());
    g->SetParent(fForm.get());
    // Without a border the client area starts as large as the bounds, which the pixel values in
    // the tests count on.
    g->SetBorderStyle(TFormBorderStyle::bsNone);
    g->SetBounds(0, 0, W, H);
    g->SetFocus();
    ZvPump();
    return g;
  }
  // The lines painting the grid into a recording canvas of its size.
  std::vector<std::string> PaintCalls(TTestGrid* G) {
    TZvRecordingCanvas c(G->Width(), G->Height());
    PaintInto(G, c);
    return c.Calls;
  }
  void PaintInto(TWinControl* G, TZvCanvas& C) { ZvPaintControl(G, C); }
  std::unique_ptr<TForm> fForm;
};

inline int CountStarting(const std::vector<std::string>& ACalls, const std::string& APrefix) {
  int n = 0;
  // rfind from position 0 can match only at the start of the line; each match adds 1.
  for (auto& c : ACalls) n += c.rfind(APrefix, 0) == 0;
  return n;
}

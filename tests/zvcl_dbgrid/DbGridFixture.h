// A data-aware grid on a shown form over a table of numbered rows, a test
// grid that records its hooks, and the recording of what it paints.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../controls/ControlsFixture.h"
#include "Canvas.h"
#include "DbGridSupport.h"
#include "Forms.h"
#include "ImgList.h"
#include "PictureCompare.h"
#include "WinApi.h"
#include "uVclDBGrids.h"

class TTestDBGrid : public TZVclDBGrid {
 public:
  using TZVclDBGrid::TZVclDBGrid;
  int Kind = -2;  // the indicator kind the hook sets; -2 leaves it
  int MinRowHeight = 0;
  bool FailLayout = false;
  bool FailColumnCell = false;
  bool DefaultColumnCells = false;  // paint column cells with the centred default
  std::vector<bool> LinkActiveCalls;
  std::vector<std::pair<int, TRect>> Scrolls;
  std::vector<int> ColumnCellRecords;  // the link's active record in each column cell

  void GetIndicatorKind(int, TRect&, int& AKind) override {
    if (Kind != -2) AKind = Kind;
  }
  int GetMinRowHeight() override { return MinRowHeight ? MinRowHeight : TZVclDBGrid::GetMinRowHeight(); }
  void LinkActive(bool Value) override {
    LinkActiveCalls.push_back(Value);
    TZVclDBGrid::LinkActive(Value);
  }
  void ScrollDataBand(int DY, const TRect& ABand) override {
    Scrolls.emplace_back(DY, ABand);
    TZVclDBGrid::ScrollDataBand(DY, ABand);
  }
  void LayoutChanged() override {
    if (FailLayout) throw Exception(u"layout refused");
    TZVclDBGrid::LayoutChanged();
  }
  bool ActiveRowSelected() override {
    return DataLink()->Active() && SelectedRows()->Find(DataLink()->DataSet()->Bookmark().Bytes());
  }
  void PaintColumnCell(const TRect& R, int C, TColumn* Col, TGridDrawState S) override {
    ColumnCellRecords.push_back(DataLink()->ActiveRecord());
    if (FailColumnCell) throw Exception(u"cell refused");
    if (DefaultColumnCells) DefaultDrawColumnCell(R, C, Col, S);
    TZVclDBGrid::PaintColumnCell(R, C, Col, S);
  }
  using TZVclDBGrid::FInternalDrawingStyle;
  bool IsDoubleBuffered() const { return fDoubleBuffered; }
};

// The grid's editor on column ACol, dropped down and painted; nil when the
// grid's editor is not the data-aware one.
inline TDBGridInplaceEdit* ZvDroppedDownEditor(TZVclCustomDBGrid* AGrid, int ACol) {
  AGrid->SetSelectedIndex(ACol);
  AGrid->ShowEditor();
  auto* e = dynamic_cast<TDBGridInplaceEdit*>(AGrid->InplaceEditor());
  if (!e) return nullptr;
  e->DropDown();
  ZvPump();
  return e;
}

class DbGridTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    fForm = std::make_unique<TForm>(nullptr);
    fForm->SetBounds(0, 0, 500, 300);
    fForm->Show();
  }
  void TearDown() override {
    fForm.reset();
    fSource.reset();
    fTable.reset();
    fObjectSource.reset();
    fObjectTable.reset();
    ControlsTest::TearDown();
  }
  // A grid of the size on the form, focused, over a table of ARows rows
  // (no data source when ARows is negative).
  TTestDBGrid* NewGrid(int ARows = 10, int W = 400, int H = 200) {
    auto* g = new TTestDBGrid(fForm.get());
    g->SetParent(fForm.get());
    g->SetBorderStyle(TFormBorderStyle::bsNone);
    g->SetBounds(0, 0, W, H);
    if (ARows >= 0) {
      if (!fTable) fTable = std::make_unique<TGridTable>(ARows);
      fSource = std::make_unique<TDataSource>(nullptr);
      fSource->SetDataSet(fTable.get());
      g->SetDataSource(fSource.get());
    }
    g->SetFocus();
    ZvPump();
    return g;
  }
  // A grid as NewGrid's over the table with object fields.
  TTestDBGrid* NewObjectGrid(bool AObjectView = true, int W = 400, int H = 200) {
    fObjectTable = std::make_unique<TObjectTable>(8, AObjectView);
    fObjectSource = std::make_unique<TDataSource>(nullptr);
    fObjectSource->SetDataSet(fObjectTable.get());
    auto* g = new TTestDBGrid(fForm.get());
    g->SetParent(fForm.get());
    g->SetBorderStyle(TFormBorderStyle::bsNone);
    g->SetBounds(0, 0, W, H);
    g->SetDataSource(fObjectSource.get());
    g->SetFocus();
    ZvPump();
    return g;
  }
  std::vector<std::string> PaintCalls(TWinControl* G) {
    TZvRecordingCanvas c(G->Width(), G->Height());
    ZvPaintControl(G, c);
    return c.Calls;
  }
  static bool Has(const std::vector<std::string>& ACalls, const std::string& ALine) {
    return std::find(ACalls.begin(), ACalls.end(), ALine) != ACalls.end();
  }
  static int CountPrefix(const std::vector<std::string>& ACalls, const std::string& APrefix) {
    int n = 0;
    for (auto& c : ACalls) n += c.rfind(APrefix, 0) == 0;
    return n;
  }
  std::unique_ptr<TForm> fForm;
  std::unique_ptr<TGridTable> fTable;
  std::unique_ptr<TDataSource> fSource;
  std::unique_ptr<TObjectTable> fObjectTable;
  std::unique_ptr<TDataSource> fObjectSource;
};

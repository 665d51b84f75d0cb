// A data-aware grid of type TGrid on a shown form over a table of numbered
// rows: what the grid programs share. Each program's fixture derives, starts
// and ends its grid unit, registers its own doubles in the process context
// and names its grids.
#pragma once

#include <memory>

#include "../controls/ControlsFixture.h"
#include "DbGridSupport.h"
#include "Forms.h"
#include "iAppContext.h"
#include "uAppContext.h"

template <class TGrid>
class TGridFormTest : public ControlsTest {
 protected:
  // AGridName: the first grid's name, the later ones numbered after it.
  explicit TGridFormTest(UnicodeString AGridName) : fGridName(std::move(AGridName)) {}

  // The grid unit's start and end, and the program's doubles: registered
  // before the form is made, let go of after it is gone.
  virtual void StartUnit() = 0;
  virtual void EndUnit() = 0;
  virtual void RegisterDoubles() = 0;
  virtual void UnregisterDoubles() = 0;

  void SetUp() override {
    ControlsTest::SetUp();
    StartUnit();
    Internals = Supports<IZvApplicationContextInternals>(AppContext());
    ASSERT_TRUE(Internals);
    RegisterDoubles();
    fForm = std::make_unique<TForm>(nullptr);
    fForm->SetBounds(0, 0, 500, 300);
    fForm->Show();
  }
  void TearDown() override {
    fForm.reset();
    fSource.reset();
    fTable.reset();
    UnregisterDoubles();
    EndUnit();
    ControlsTest::TearDown();
  }
  // A new grid (of the class TMade) of the size on the form over a table
  // of ARows rows (no data source when ARows is negative); not pumped yet.
  template <class TMade = TGrid>
  TGrid* PlaceGrid(int ARows, int W, int H) {
    TGrid* g = new TMade(fForm.get());
    g->SetName(fGrids++ == 0 ? fGridName : fGridName + IntToStr(fGrids));
    g->SetParent(fForm.get());
    g->SetBounds(0, 0, W, H);
    if (ARows >= 0) {
      fTable = std::make_unique<TGridTable>(ARows);
      fSource = std::make_unique<TDataSource>(nullptr);
      fSource->SetDataSet(fTable.get());
      g->SetDataSource(fSource.get());
    }
    return g;
  }

  IRef<IZvApplicationContextInternals> Internals;
  std::unique_ptr<TForm> fForm;
  std::unique_ptr<TGridTable> fTable;
  std::unique_ptr<TDataSource> fSource;
  int fGrids = 0;

 private:
  UnicodeString fGridName;
};

// The framework grid on a shown form over a table of numbered rows (a data
// set of no framework kind), with doubles for the layout-manager service,
// the object space and the profiler.
#pragma once

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "../controls/ControlsFixture.h"
#include "BusinessObjectStubs.h"
#include "DbGridSupport.h"
#include "Forms.h"
#include "TestSQLSession.h"
#include "iAppContext.h"
#include "oDummyGridColumnsManager.h"
#include "uAppContext.h"
#include "uProfilerACe.h"
#include "uZvDBGrid.h"
#include "uZvInfoGridPanel.h"
#include "uZvObjects.h"

// A layout manager that says it is real and counts what the grid asks.
class TFakeGridManager : public TZvDummyGridColumnsManager {
 public:
  void Init(const IRef<IZvGrid>& AGrid) override { Inits.push_back(AGrid.get()); }
  bool IsDummy() override { return false; }
  void Reset() override { ++Resets; }
  void ColumnsChanged() override { ++Changes; }
  std::vector<IZvGrid*> Inits;
  int Resets = 0, Changes = 0;
};

class TGridServices : public TZvApplicationContextExtension, public virtual IZvObjectFactoryACe {
 public:
  TGridServices() { Expose<IZvObjectFactoryACe>(); }
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    Asked.push_back(AClassID);
    if (AClassID != CLSID_ZvGridManager) return nullptr;
    Last = MakeObj<TFakeGridManager>();
    return IRef<IInterface>(static_cast<IZvGridManager*>(Last.get()));
  }
  IRef<TFakeGridManager> Last;
  std::vector<TGUID> Asked;
};

// An object space in the process context.
class TGridObjectSpace : public TZvObjectSpaceStub {
 public:
  IRef<IZvApplicationContext> GetAppContext() override { return AppContext(); }
};

class TGridProfilers : public TZvProfilerACe {
 public:
  IRef<IZvProfiler> GetUserInteractionProfiler() override { return Profiler; }
  IRef<TTestProfiler> Profiler = MakeObj<TTestProfiler>();
};

// The grids of the tests: the component's design state can be switched.
class TTestZvDBGrid : public TZvDBGrid {
 public:
  using TZvDBGrid::TZvDBGrid;
  void Design(bool v) { TComponent::SetDesigning(v); }
};

class ZvDBGridTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    uZvDBGridInitialization();
    Internals = Supports<IZvApplicationContextInternals>(AppContext());
    ASSERT_TRUE(Internals);
    Internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Services.get()));
    fForm = std::make_unique<TForm>(nullptr);
    fForm->SetBounds(0, 0, 500, 300);
    fForm->Show();
  }
  void TearDown() override {
    fForm.reset();
    fSource.reset();
    fTable.reset();
    Internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    uZvDBGridFinalization();
    ControlsTest::TearDown();
  }
  // A grid "grd" of the size over a table of ARows rows (no data source
  // when ARows is negative).
  TZvDBGrid* NewGrid(int ARows = 5, int W = 400, int H = 200) {
    TZvDBGrid* g = new TTestZvDBGrid(fForm.get());
    g->SetName(fGrids++ == 0 ? UnicodeString(u"grd") : u"grd" + IntToStr(fGrids));
    g->SetParent(fForm.get());
    g->SetBounds(0, 0, W, H);
    if (ARows >= 0) {
      fTable = std::make_unique<TGridTable>(ARows);
      fSource = std::make_unique<TDataSource>(nullptr);
      fSource->SetDataSet(fTable.get());
      g->SetDataSource(fSource.get());
    }
    ZvPump();
    return g;
  }
  // The component's design state (the data grid base keeps a flag of its
  // own by the same name).
  static void Design(TZvDBGrid* g, bool v) { static_cast<TTestZvDBGrid*>(g)->Design(v); }
  void GiveObjectSpace(TZvDBGrid* g) {
    g->OnGetObjectSpace = [this](TObject*) { return IRef<IZvObjectSpace>(Space.get()); };
  }
  IRef<IZvApplicationContextInternals> Internals;
  IRef<TGridServices> Services = MakeObj<TGridServices>();
  IRef<TGridObjectSpace> Space = MakeObj<TGridObjectSpace>();
  std::unique_ptr<TForm> fForm;
  std::unique_ptr<TGridTable> fTable;
  std::unique_ptr<TDataSource> fSource;
  int fGrids = 0;
};

// The framework grid on a shown form over a table of numbered rows (a data
// set of no framework kind), with doubles for the layout-manager service,
// the object space and the profiler.
#pragma once

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "BusinessObjectStubs.h"
#include "GridFormFixture.h"
#include "TestSQLSession.h"
#include "oDummyGridColumnsManager.h"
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

class ZvDBGridTest : public TGridFormTest<TZvDBGrid> {
 protected:
  ZvDBGridTest() : TGridFormTest<TZvDBGrid>(u"grd") {}
  void StartUnit() override { uZvDBGridInitialization(); }
  void EndUnit() override { uZvDBGridFinalization(); }
  void RegisterDoubles() override {
    Internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Services.get()));
  }
  void UnregisterDoubles() override { Internals->UnregisterExtension(IZvObjectFactoryACe::IID, false); }
  // A grid "grd" of the size over a table of ARows rows (no data source
  // when ARows is negative).
  TZvDBGrid* NewGrid(int ARows = 5, int W = 400, int H = 200) {
    TZvDBGrid* g = PlaceGrid<TTestZvDBGrid>(ARows, W, H);
    ZvPump();
    return g;
  }
  // The component's design state (the data grid base keeps a flag of its
  // own by the same name).
  static void Design(TZvDBGrid* g, bool v) { static_cast<TTestZvDBGrid*>(g)->Design(v); }
  void GiveObjectSpace(TZvDBGrid* g) {
    g->OnGetObjectSpace = [this](TObject*) { return IRef<IZvObjectSpace>(Space.get()); };
  }
  IRef<TGridServices> Services = MakeObj<TGridServices>();
  IRef<TGridObjectSpace> Space = MakeObj<TGridObjectSpace>();
};

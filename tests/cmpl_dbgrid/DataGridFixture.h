// The framework grid over a framework data set of test items, marking on.
#pragma once

#include <memory>

#include "DataItemsSet.h"
#include "ZvDBGridFixture.h"

class ZvDBGridDataTest : public ZvDBGridTest {
 protected:
  TZvDBGrid* DataGrid(int ARows) { return DataGridOver(std::make_unique<TTestItemsSet>(ARows)); }
  // The grid over the given (not yet open) data set, which it keeps.
  TZvDBGrid* DataGridOver(std::unique_ptr<TTestItemsSet> AData) {
    TZvDBGrid* g = NewGrid(-1);
    fData = std::move(AData);
    fData->Open();
    fDataSource = std::make_unique<TDataSource>(nullptr);
    fDataSource->SetDataSet(fData.get());
    g->SetDataSource(fDataSource.get());
    g->SetMultiSelect(true);
    return g;
  }
  void TearDown() override {
    fForm.reset();
    fDataSource.reset();
    fData.reset();
    ZvDBGridTest::TearDown();
  }
  std::unique_ptr<TTestItemsSet> fData;
  std::unique_ptr<TDataSource> fDataSource;
};

// The component-layer grid on a shown form over a table of numbered rows,
// with a style manager that answers each named colour with a colour of its
// own and records the names asked.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "../controls/ControlsFixture.h"
#include "DbGridSupport.h"
#include "Forms.h"
#include "PictureCompare.h"
#include "iKVORStylesACe.h"
#include "uAppContext.h"
#include "uZCLDBGrid.h"

class TRecordingStyles : public TZvApplicationContextExtension, public virtual IZvKvorStyleManagerACe {
 public:
  TRecordingStyles() { Expose<IZvKvorStyleManagerACe>(); }
  void SetSystemStyle(bool) override {}
  void SetKvorStyle() override {}
  TColor GetKVORColor(const UnicodeString& AName) override {
    Asked.push_back(AName);
    return Color(AName);
  }
  // The colour of a name: the first name asked 0x100001, each new one
  // 0x010203 further, so that no two names share one.
  TColor Color(const UnicodeString& AName) {
    auto it = fColors.find(AName);
    if (it != fColors.end()) return it->second;
    const TColor c = static_cast<TColor>(0x100001 + 0x010203 * static_cast<int>(fColors.size()));
    fColors.emplace(AName, c);
    return c;
  }
  // The name of a colour, empty for a colour no name has.
  UnicodeString NameOf(TColor AColor) const {
    for (auto& [n, c] : fColors)
      if (c == AColor) return n;
    return u"";
  }
  TSelectedStyle GetSelectedStyle() override { return ssKvor; }
  void SetSelectedStyle(TSelectedStyle, TSelectedStyle) override {}
  void SaveSelectedStyleToRegistry() override {}
  void SaveStyleToRegistry(TSelectedStyle) override {}
  void SetStyleFromRegistry(TSelectedStyle) override {}
  void ReloadColorForKvorStyle(int32_t) override {}
  void ReloadColorAndBitmapsForKvorStyle(int32_t) override {}
  std::vector<UnicodeString> Asked;

 private:
  std::map<UnicodeString, TColor> fColors;
};

class ZclDBGridTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    uZCLDBGridInitialization();
    Internals = Supports<IZvApplicationContextInternals>(AppContext());
    ASSERT_TRUE(Internals);
    Internals->RegisterExtension(IZvKvorStyleManagerACe::IID, IRef<IZvApplicationContextExtension>(Styles.get()));
    fForm = std::make_unique<TForm>(nullptr);
    fForm->SetBounds(0, 0, 500, 300);
    fForm->Show();
  }
  void TearDown() override {
    fForm.reset();
    fSource.reset();
    fTable.reset();
    Internals->UnregisterExtension(IZvKvorStyleManagerACe::IID, false);
    uZCLDBGridFinalization();
    ControlsTest::TearDown();
  }
  // A focused grid of the size over a table of ARows rows (no data source
  // when ARows is negative).
  TZCLDBGrid* NewGrid(int ARows = 20, int W = 400, int H = 200) {
    auto* g = new TZCLDBGrid(fForm.get());
    g->SetName(fGrids++ == 0 ? UnicodeString(u"Grid") : u"Grid" + IntToStr(fGrids));
    g->SetParent(fForm.get());
    g->SetBounds(0, 0, W, H);
    if (ARows >= 0) {
      fTable = std::make_unique<TGridTable>(ARows);
      fSource = std::make_unique<TDataSource>(nullptr);
      fSource->SetDataSet(fTable.get());
      g->SetDataSource(fSource.get());
    }
    g->SetFocus();
    ZvPump();
    return g;
  }
  // A second control that takes the focus from the grid.
  TWinControl* Other() {
    if (!fOther) {
      fOther = new TCustomControl(fForm.get());
      fOther->SetParent(fForm.get());
      fOther->SetBounds(0, 250, 50, 20);
      fOther->SetTabStop(true);
    }
    return fOther;
  }
  IRef<IZvApplicationContextInternals> Internals;
  IRef<TRecordingStyles> Styles = MakeObj<TRecordingStyles>();
  std::unique_ptr<TForm> fForm;
  std::unique_ptr<TGridTable> fTable;
  std::unique_ptr<TDataSource> fSource;
  TCustomControl* fOther = nullptr;
  int fGrids = 0;
};

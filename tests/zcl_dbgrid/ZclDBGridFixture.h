// The component-layer grid on a shown form over a table of numbered rows,
// with a style manager that answers each named colour with a colour of its
// own and records the names asked.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "GridFormFixture.h"
#include "PictureCompare.h"
#include "iKVORStylesACe.h"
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

class ZclDBGridTest : public TGridFormTest<TZCLDBGrid> {
 protected:
  ZclDBGridTest() : TGridFormTest<TZCLDBGrid>(u"Grid") {}
  void StartUnit() override { uZCLDBGridInitialization(); }
  void EndUnit() override { uZCLDBGridFinalization(); }
  void RegisterDoubles() override {
    Internals->RegisterExtension(IZvKvorStyleManagerACe::IID, IRef<IZvApplicationContextExtension>(Styles.get()));
  }
  void UnregisterDoubles() override { Internals->UnregisterExtension(IZvKvorStyleManagerACe::IID, false); }
  // A focused grid of the size over a table of ARows rows (no data source
  // when ARows is negative).
  TZCLDBGrid* NewGrid(int ARows = 20, int W = 400, int H = 200) {
    TZCLDBGrid* g = PlaceGrid(ARows, W, H);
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
  IRef<TRecordingStyles> Styles = MakeObj<TRecordingStyles>();
  TCustomControl* fOther = nullptr;
};

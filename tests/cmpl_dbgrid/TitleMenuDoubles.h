// Doubles for the title menu: a layout manager with saved, volatile and
// special layouts that logs their use, and a grid that asks it.
#pragma once

#include <string>
#include <vector>

#include "ZvDBGridFixture.h"

// A layout of the fake manager: its name, flags and item count; Use is
// logged as "name/global" or "name/local".
class TMenuLayout : public TZvDummyGridColumnsManager::TZvDummyGridLayout {
 public:
  TMenuLayout(const UnicodeString& AName, bool AGlobal, bool ADefault, int ACount, std::vector<std::string>* ALog)
      : fName(AName), fGlobal(AGlobal), fDefault(ADefault), fCount(ACount), fLog(ALog) {}
  UnicodeString GetName() override { return fName; }
  bool GetGlobal() override { return fGlobal; }
  bool GetIsDefault() override { return fDefault; }
  int GetCount() override { return fCount; }
  void Use() override { fLog->push_back(StringToUTF8(fName) + (fGlobal ? "/global" : "/local")); }

 private:
  UnicodeString fName;
  bool fGlobal, fDefault;
  int fCount;
  std::vector<std::string>* fLog;
};

class TMenuLayouts : public TZvDummyGridColumnsManager::TZvDummyGridLayouts {
 public:
  int GetCount() override { return static_cast<int>(Items.size()); }
  IRef<IZvGridLayout> GetItem(int I) override { return Items[I]; }
  int IndexOf(const UnicodeString& AName, bool AGlobal) override {
    for (size_t i = 0; i < Items.size(); ++i)
      if (Items[i]->GetName() == AName && Items[i]->GetGlobal() == AGlobal) return static_cast<int>(i);
    return -1;
  }
  std::vector<IRef<IZvGridLayout>> Items;
};

class TMenuManager : public TFakeGridManager {
 public:
  bool GetSupportsEdit() override { return SupportsEdit; }
  IRef<IZvGridLayouts> GetLayouts() override { return IRef<IZvGridLayouts>(Saved.get()); }
  IRef<IZvGridLayouts> GetVolatileLayouts() override { return IRef<IZvGridLayouts>(Volatiles.get()); }
  IRef<IZvGridLayout> GetFactoryLayout() override { return Factory; }
  IRef<IZvGridLayout> GetCloseLayout() override { return Close; }
  IRef<IZvGridLayout> GetUnsavedColumnsLayout() override { return Unsaved; }
  IRef<IZvGridLayout> GetActiveLayout() override { return Active; }
  void EditDialog() override { Log.push_back("editor"); }
  IRef<IZvGridLayout> Layout(const UnicodeString& AName, bool AGlobal = false, bool ADefault = false, int ACount = 1) {
    return IRef<IZvGridLayout>(MakeObj<TMenuLayout>(AName, AGlobal, ADefault, ACount, &Log).get());
  }
  bool SupportsEdit = true;
  IRef<TMenuLayouts> Saved = MakeObj<TMenuLayouts>(), Volatiles = MakeObj<TMenuLayouts>();
  IRef<IZvGridLayout> Factory, Close, Unsaved, Active;
  std::vector<std::string> Log;
};

// The grid asks the test's manager for its layouts.
class TMenuGrid : public TTestZvDBGrid {
 public:
  using TTestZvDBGrid::TTestZvDBGrid;
  IRef<IZvGridManager> GetColumnsMgr() override { return IRef<IZvGridManager>(Manager.get()); }
  IRef<TMenuManager> Manager = MakeObj<TMenuManager>();
};


// The null layout manager: a grid that is being designed or has no object
// space talks to it, so grid code never checks for a missing manager.
// Every operation is harmless: lists stay empty, counts 0, indexes -1.
#pragma once

#include "iDisposable.h"
#include "iZvGridComponents.h"

// The answers fall into three groups: setters and actions do nothing, plain getters give nil or an
// empty value, and the two lists and three kept layouts are real objects made on demand. A caller
// may use those without a nil test, but still has to test the active and processing layouts,
// single columns and the storage.
class TZvDummyGridColumnsManager : public TInterfacedObject, public IZvDisposable, public IZvGridManager {
 public:
  class TZvDummyGridLayout : public TInterfacedObject, public IZvGridLayout {
   public:
    UnicodeString GetName() override { return u""; }
    // Values set are dropped: after SetName(u"A") GetName still gives an empty string, so nothing
    // can be read back.
    void SetName(const UnicodeString&) override {}
    bool GetGlobal() override { return false; }
    void SetGlobal(bool) override {}
    int GetCount() override { return 0; }
    IRef<IZvGridLayoutItem> GetItem(int) override { return nullptr; }
    bool GetIsDefault() override { return false; }
    void SetIsDefault(bool) override {}
    UnicodeString GetTag() override { return u""; }
    void SetTag(const UnicodeString&) override {}
    // Gives nil, unlike New of the list, so a caller must test the item before filling it.
    IRef<IZvGridLayoutItem> New() override { return nullptr; }
    int Add(const IRef<IZvGridLayoutItem>&) override { return -1; }
    void Delete(int) override {}
    void Clear() override {}
    void Assign(const IRef<IZvGridLayout>&) override {}
    void AssignColumns(const IRef<IZvGridLayout>&) override {}
    void Use() override {}
    void LoadFromPackedColumns(const UnicodeString&) override {}
    UnicodeString SaveToPackedColumns() override { return u""; }
    int IndexOf(const UnicodeString&) override { return -1; }
  };

  class TZvDummyGridLayouts : public TInterfacedObject, public IZvGridLayouts {
   public:
    int GetCount() override { return 0; }
    IRef<IZvGridLayout> GetItem(int) override { return nullptr; }
    // Gives a real but empty layout each time; Kept relies on this for the manager's own layouts.
    IRef<IZvGridLayout> New() override;
    int Add(const IRef<IZvGridLayout>&) override { return -1; }
    void Delete(int) override {}
    int IndexOf(const UnicodeString&, bool) override { return -1; }
    void UnsetDefault() override {}
    IRef<IZvGridLayout> GetDefaultLayout() override { return nullptr; }
    void Clear() override {}
  };

  // IZvDisposable
  void Dispose() override {}
  // IZvGridManager
  void Init(const IRef<IZvGrid>&) override {}
  void EditDialog() override {}
  bool GetSupportsEdit() override { return false; }
  TGUID GetGridID() override { return TGUID{}; }
  TGUID GetSiteCLSID() override { return TGUID{}; }
  void SetSiteCLSID(const TGUID&) override {}
  IRef<IZvGridLayoutsStorage> GetLayoutStorage() override { return nullptr; }
  IRef<IZvGridLayouts> GetLayouts() override;
  IRef<IZvGridLayouts> GetVolatileLayouts() override;
  void RefillFromGrid(const IRef<IZvGridLayout>&) override {}
  void RecreateFactoryLayout() override {}
  // These three go through Kept, each with its own slot, so they are separate objects and the same
  // one comes back on every call.
  IRef<IZvGridLayout> GetFactoryLayout() override { return Kept(fFactoryLayout); }
  IRef<IZvGridLayout> GetCloseLayout() override { return Kept(fCloseLayout); }
  IRef<IZvGridLayout> GetUnsavedColumnsLayout() override { return Kept(fUnsavedColumnsLayout); }
  IRef<IZvGridLayout> GetActiveLayout() override { return nullptr; }
  IRef<IZvGridLayout> GetProcessingLayout() override { return nullptr; }
  void LoadAgendaInitialLayout(const UnicodeString&, TZvParameters*) override {}
  void SaveAgendaFinalLayout(const UnicodeString&, TZvParameters*) override {}
  void ColumnsChanged() override {}
  void Reset() override {}
  bool IsDummy() override { return true; }
  void SetDisableActiveLayoutChange(const bool) override {}
  // Stays false even after SetDisableActiveLayoutChange(true).
  bool GetDisableActiveLayoutChange() override { return false; }
  IRef<IZvGridColumn> GetColumn(int) override { return nullptr; }
  int GetColumnCount() override { return 0; }
  void DeleteColumn(int) override {}
  int IndexOfColumn(const UnicodeString&) override { return -1; }

 private:
  // The layout kept in ASlot, made by GetLayouts.New on the first request.
  IRef<IZvGridLayout> Kept(IRef<IZvGridLayout>& ASlot);
  // Empty until the matching getter is first called; asking for a kept layout also fills fLayouts,
  // because Kept goes through GetLayouts.
  IRef<IZvGridLayouts> fLayouts, fVolatileLayouts;
  // Empty until Kept fills the slot passed to it by reference; nothing resets them, not even
  // Dispose, so each layout lives at least as long as the manager.
  IRef<IZvGridLayout> fFactoryLayout, fCloseLayout, fUnsavedColumnsLayout;
};

// The list behind every statistics view: entries in insertion order, found
// by hash and by their exact grouping key, one index list per thread key
// ("All thread" and "Thread_<id>", kept sorted by name), the selected key's
// list sorted for display. Rules: docs/contracts/profiler.md.
#pragma once

#include <map>
#include <unordered_map>
#include <tuple>
#include <vector>

#include "iDisposable.h"
#include "iProfilerMethods.h"
#include "iProfilerOutput.h"

// Finds an entry by the exact parts of its grouping, never by its CRC
// alone: two scopes whose keys share a CRC are two entries.
struct IZvMethodsListExact : public virtual IInterface {
  static constexpr TGUID IID{0x5B0E7C1A, 0x3F24, 0x4C8E, {0x9A, 0x61, 0x2D, 0x7F, 0x0B, 0x94, 0xC3, 0xE5}};
  virtual IRef<IZvMethodStatistics> FindExact(const IRef<IZvProfilerMathodCallData>& ACallData,
                                              TZvOutputGroupBy AGroupBy) = 0;
};

// The busy cursor while a list sorts; the window's library sets it.
using TZvProfilerBusyCursor = void (*)(bool ABusy);
void ZvSetProfilerBusyCursor(TZvProfilerBusyCursor AProc);

inline constexpr TZvProfilerDataVersion kZvMethodsListVersion = 1;
inline constexpr const char16_t* SZvAllThreadKey = u"All thread";

class TZvMethodsCollection : public TInterfacedObject,
                             public virtual IZvProfilerStream,
                             public virtual IZvMethodsListInternals,
                             public virtual IZvMethodsListExact,
                             public virtual IZvMethodsList,
                             public virtual IZvDisposable {
 public:
  TZvMethodsCollection(const IRef<IZvProfilerOutput>& AOwner, bool ACanDisposeMethods);
  ~TZvMethodsCollection() override;

  // A second entry with an existing exact key is refused before anything
  // changes.
  void Add(const IRef<IZvMethodStatistics>& AStatistics) override;
  // The first entry with the hash; nil when none.
  IRef<IZvMethodStatistics> Find(uint32_t AHash) override;
  IRef<IZvMethodStatistics> FindExact(const IRef<IZvProfilerMathodCallData>& ACallData,
                                      TZvOutputGroupBy AGroupBy) override;

  int32_t GetCount() override;
  IRef<IZvMethodStatistics> GetItem(int32_t Index) override;
  void SortBy(TZvSortField AField) override;
  void SetSort(uint16_t AValue) override;
  uint16_t GetSort() override { return static_cast<uint16_t>(fSortField | (fSortOrder << 8)); }
  void SetSelectKey(int32_t AIndex) override;
  int32_t GetSelectKey() override {
    SortKeys();
    return fSelectKeys;
  }
  IRef<IZvStrings<int32_t>> GetKeys() override;

  // Insertion order; neither keys nor sort are stored. Loading appends
  // entries made by the owner's NewMethodStatistics.
  void SaveToStream(TStream& AStream) override;
  void LoadFromStream(TStream& AStream) override;
  void Dispose() override;

  // Over method indexes, by the sort field and order.
  int Compare(int32_t ALeft, int32_t ARight);

  // The exact key of a call under a grouping.
  using TExactKey = std::tuple<uint32_t, uint8_t, UnicodeString, UnicodeString, UnicodeString>;
  static TExactKey ExactKey(const IRef<IZvProfilerMathodCallData>& ACallData, TZvOutputGroupBy AGroupBy);

 private:
  struct TKey {
    UnicodeString Name;
    std::vector<int32_t> Indexes;
  };
  void AddToKey(const UnicodeString& AName, int32_t AIndex);
  // Puts keys added since the last call in their place by name; the
  // selected key stays selected.
  void SortKeys();
  void Sort();

  std::vector<IRef<IZvMethodStatistics>> fMethods;
  // Sorted by name except for keys added since the last SortKeys.
  std::vector<TKey> fKeys;
  // The place in fKeys of each key, by its upper-case name.
  std::unordered_map<UnicodeString, size_t> fKeyPlaces;
  bool fKeysUnsorted = false;
  int32_t fSelectKeys = 0;
  std::map<uint32_t, int32_t> fHashList;
  std::map<TExactKey, int32_t> fExact;
  TZvSortOrder fSortOrder = soAscending;
  TZvSortField fSortField = sfUnknown;
  IRef<IZvProfilerOutputExport> fOwner;
  bool fCanDisposeMethods;
};

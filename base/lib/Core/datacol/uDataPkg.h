// Moniker packages: many business objects of one class held compactly, for
// each only its OID, the texts of its business keys and, while it is in use,
// its moniker. Items are addressed by cookies (slot numbers that are never
// reused until the package is cleared); indexes over the OIDs and each key
// load on first use; only a bounded number of monikers stays open. The
// package data collection presents a package to a data set, one item per
// cookie, and prefetches a page of entities in one backend batch.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "iBusinessObjects.h"
#include "iKeysDefinition.h"
#include "iObjectSpaces.h"
#include "uDataCol.h"
#include "uError.h"
#include "uIndexes.h"

class TStrings;
class TStringList;
class TZvCustomRowBuffer;
class TZvParameters;
class TZvMonikerPackage;
class TZvCustPackageDataCollection;
struct IEntityValues;

constexpr int ZvErrDataPackageInvalidCookie = 3301;
constexpr int ZvErrDataPackageNotIndexed = 3303;
constexpr int ZvErrDataPackageInvalidIndex = 3304;
constexpr int ZvErrDataPackageUnknownKey = 3305;
constexpr int ZvErrDataPackageKeyRefused = 3306;
constexpr int ZvErrDataPackageKeyValue = 3307;

inline constexpr const char16_t* SZvDataPackageInvalidCookie = u"DataPackageInvalidCookie";
inline constexpr const char16_t* SZvDataPackageNotIndexed = u"DataPackageNotIndexed";
inline constexpr const char16_t* SZvDataPackageInvalidIndex = u"DataPackageInvalidIndex %d";
inline constexpr const char16_t* SZvDataPackageUnknownKey = u"V package není klíč %s (%s)";
inline constexpr const char16_t* SZvDataPackageKeyRefused = u"Do klíče %s není možné přidat hodnotu.\r\n%s";
inline constexpr const char16_t* SZvDataPackageKeyValue = u"Není možné vrátit hodnotu klíče %d.\r\n%s";
inline constexpr const char16_t* SZvDataPackageFilterFailed =
    u"Není možné filtrovat za \"%s\". Pokuď se jedná o filtrování za def. položku, je možné, že nemáte pro "
    u"tento klíč aktivované načítání dat. To je možné zapnout v agendě Definovatelné položky tlačítkem "
    u"\"Načítat data\".\r\n\r\n%s";
inline constexpr const char16_t* SZvDataPackageCaption = u"Balíček - %s";
inline constexpr const char16_t* SZvDataPackageLoadingKey = u"Načítání dat klíče - %s...";
inline constexpr const char16_t* SZvDataPackageLoadingKeyCount = u"Načítání dat klíče - %s - %d";
inline constexpr const char16_t* SZvDataPackageSortingKey = u"Třídím klíč - %s";
inline constexpr const char16_t* SZvDataPackagePrimaryKey = u"Primární klíč";
inline constexpr const char16_t* SZvDataPackageEndBuildScope = u"Index_DoEndBuild";

ZRL_DECLARE_EXCEPTION(EPackageGetKeyByName, Exception);

using TZvPackageItemKeys = std::vector<UnicodeString>;

// One object of a package.
class TZvPackageItem {
 public:
  explicit TZvPackageItem(const UnicodeString& AOID) : OID(AOID) {}
  // The OID and the key values, no moniker.
  TZvPackageItem* Clone() const;
  int GetKeyCount() const { return static_cast<int>(Keys.size()); }
  void SetKeyCount(int Value);
  // A key index outside the values raises 3307.
  const UnicodeString& GetKey(int AIndex) const;
  void SetKey(int AIndex, const UnicodeString& AValue);
  void GetKeys(TStrings* AList) const;
  void SetOID(const UnicodeString& Value) { OID = Value; }
  void SetMoniker(const IRef<IZvBusinessMoniker>& Value) { Moniker = Value; }

  UnicodeString OID;
  IRef<IZvBusinessMoniker> Moniker;
  TZvPackageItemKeys Keys;
  bool KeysInitialized = false;
};

using TZvGetBusinessObjectEvent = std::function<void(const UnicodeString& AOID, IRef<IZvBusinessObject>& AObject)>;
using TZvFilterItemEvent = std::function<void(TZvPackageItem* AItem, bool& Accept)>;
using TZvOnProfilerProc = std::function<void(const UnicodeString& AMethodName)>;

// Adds key names to a proposed list of keys.
struct IZvMonikerPackageCustomKeys : public virtual IInterface {
  static constexpr TGUID IID{0xF74B805E, 0x9AD7, 0x4EDF, {0xB2, 0x83, 0x97, 0x95, 0x1A, 0xCA, 0x46, 0x9A}};
  virtual void Add(TStrings* AKeyNames) = 0;
};

// An index of a package: the OIDs (key index 0) or one key's values (key
// index i for the package's key i - 1), each with its cookie; loaded when
// switched on.
class TZvPackageIndex : public TZvIndex {
 public:
  TZvPackageIndex(TZvMonikerPackage* APackage, bool ACaseSensitive) : TZvIndex(ACaseSensitive), Package(APackage) {}
  // A refused key raises 3306.
  void AddKey(const UnicodeString& AKey, NativeInt ADataRef) override;
  virtual void Clear();
  bool Active() const { return fActive; }
  // Switching on loads every live item's key; a failed load stays off.
  void SetActive(bool Value);
  int KeyIndex() const { return fKeyIndex; }
  void SetKeyIndex(int Value) { fKeyIndex = Value; }
  const UnicodeString& KeyDisplayName() const { return fKeyDisplayName; }
  void SetKeyDisplayName(const UnicodeString& Value) { fKeyDisplayName = Value; }
  // The key's display name under a described package, else the primary
  // key's name; computed once.
  const UnicodeString& GetIndexName();

  TZvMonikerPackage* const Package;

 protected:
  void DoEndBuild() override;
  void LoadKeys();

 private:
  bool fActive = false;
  int fKeyIndex = 0;
  UnicodeString fKeyDisplayName;
  UnicodeString fIndexName;
  bool fIndexNameKnown = false;
};

class TZvMonikerPackage : public TObject {
 public:
  TZvMonikerPackage();
  ~TZvMonikerPackage() override;
  TZvMonikerPackage(const TZvMonikerPackage&) = delete;
  TZvMonikerPackage& operator=(const TZvMonikerPackage&) = delete;

  // Same object space, class, limits and keys definition (shared); nothing else.
  TZvMonikerPackage* CloneStructure() const;
  // The structure and the live items, cookies 0 .. n - 1; indexed again
  // when this one is.
  TZvMonikerPackage* Clone() const;

  // Each answers the new cookie (also when the filter deleted the item).
  int Add(const UnicodeString& AOID);
  int Add(const std::vector<UnicodeString>& AValues, int AIdIndex);
  int Add(TZvCustomRowBuffer* ABuffer, int AIdIndex);
  int Add(const IRef<IEntityValues>& AValues);
  int Add(TZvParameters* AParams, int AIdIndex);
  int Add(const IRef<IZvBusinessMoniker>& AMoniker);
  void Delete(int ACookie);
  void Clear();

  int GetFirstCookie() const { return GetNextCookie(-1); }
  int GetNextCookie(int ACookie) const;
  bool IsValidCookie(int ACookie) const;
  int Count() const { return static_cast<int>(DataList.size()); }
  int UsedItemCount() const { return fUsedItemCount; }

  const UnicodeString& GetOID(int ACookie) const;
  void SetOID(int ACookie, const UnicodeString& AValue);
  UnicodeString GetKey(int ACookie, int AKeyIndex) const;
  void SetKey(int ACookie, int AKeyIndex, const UnicodeString& AValue);
  UnicodeString GetKeyByName(const UnicodeString& AKeyName, int ACookie);
  // For filtering by AFilter: a failure is reworded for the user.
  UnicodeString GetKeyByName(const UnicodeString& AFilter, const UnicodeString& AKeyName, int ACookie);
  UnicodeString GetKeyByExpression(const UnicodeString& AKeyExpression, int ACookie);
  int GetKeyIndexByExpression(const UnicodeString& AIndexExpression) const;
  void PopulateKeys(int ACookie, bool ANew);
  IRef<IZvBusinessMoniker> GetMoniker(int ACookie);
  IRef<IZvBusinessMoniker> GetMonikerWithKeys(int ACookie);
  // Unused monikers of the oldest opened items go until MinMonikers remain.
  void ReleaseUnusedMonikers();
  void FillCollection(TZvCustPackageDataCollection* ACollection);
  // The item of a live cookie (3301 otherwise).
  TZvPackageItem* Item(int ACookie) const;
  int OpenedCount() const { return static_cast<int>(Opened.size()); }

  void RebuildIndexes();
  void DeactivateIndexes() { fIndexed = false; }
  // Loaded on first access.
  TZvPackageIndex* GetIndex(int AIndex);
  int GetIndexCount() const { return static_cast<int>(IndexesList.size()); }
  TZvPackageIndex* IndexByName(const UnicodeString& AIndexName);
  int GetIndexByKeyIndex(int AKeyIndex);
  int GetIndexByExpression(const UnicodeString& AIndexExpression);
  void CheckIndex(int AIndex) const;
  bool Indexed() const { return fIndexed; }

  void SetDefaultKeysDefinition(const TGUID& AClassID, TStrings* ADefaultKeys, UnicodeString& ADefaultKey,
                                const IRef<IZvMonikerPackageCustomKeys>& ACustomKeys);

  // Ignored in an application context that is not interactive.
  void SetWaitWin(const IRef<IZvWaitWinObject>& Value);
  const IRef<IZvWaitWinObject>& WaitWin() const { return fWaitWin; }
  void WaitWinStart(const UnicodeString& AText);
  void WaitWinStart(const UnicodeString& AText, TVarRecs AParams);
  void WaitWinChangeText(const UnicodeString& AText);
  void WaitWinChangeText(const UnicodeString& AText, TVarRecs AParams);
  void WaitWinStop();

  const IRef<IZvKeysDefinition>& KeysDefinition() const { return fKeysDefinition; }

  TGUID BusinessObjectCLSID{};
  IRef<IZvObjectSpace> ObjectSpace;
  int MaxMonikers = 200;
  int MinMonikers = 100;
  UnicodeString Description;
  TZvGetBusinessObjectEvent OnGetBusinessObject;
  TZvFilterItemEvent OnFilterItem;
  TZvOnProfilerProc OnProfilerEnterProc;
  TZvOnProfilerProc OnProfilerExitProc;

 private:
  friend class TZvPackageIndex;
  struct TIndexEntry {
    UnicodeString Name;
    std::unique_ptr<TZvPackageIndex> Index;
  };
  // The item and its cookie appended; added to the primary index when indexed.
  int AppendItem(std::unique_ptr<TZvPackageItem> AItem);
  void AddToPrimaryIndex(int ACookie);
  void RemoveFromIndexes(int ACookie);
  void RemoveOpened(int ACookie);
  int ApplyFilter(int ACookie);
  int KeyIndexOfName(const UnicodeString& AKeyName) const;
  [[noreturn]] void RaiseUnknownKey(const UnicodeString& AKey) const;
  // The active index serving the key index, nil when none.
  TZvPackageIndex* ActiveIndexOfKey(int AKeyIndex);

  std::vector<std::unique_ptr<TZvPackageItem>> DataList;
  int fUsedItemCount = 0;
  std::vector<int> Opened;
  IRef<IZvKeysDefinition> fKeysDefinition;
  std::vector<TIndexEntry> IndexesList;
  bool fIndexed = false;
  IRef<IZvWaitWinObject> fWaitWin;
};

// The current reference count of an interface (0 for nil).
int ZvRefCount(IInterface* AIntf);

// The data item of one package cookie.
class TZvMonikerPackageData : public TZvMonikerData {
 public:
  TZvMonikerPackageData() = default;
  explicit TZvMonikerPackageData(int ACookie) { SetCookie(ACookie); }
  int Cookie() const { return fCookie; }
  // A change tells the collection the item's key changed.
  void SetCookie(int Value);
  TZvMonikerPackage* GetPackage();

  UnicodeString GetKey() override;
  UnicodeString GetGroupKey() override;
  void Save() override;
  UnicodeString GetAdditionalKey(int AIndex) override;
  UnicodeString GetAdditionalKeyByName(const UnicodeString& AName) override;
  UnicodeString GetAdditionalKeyByExpression(const UnicodeString& AExpression) override;
  IRef<IZvBusinessMoniker> GetMoniker() override;
  UnicodeString GetMonikerOID() override;
  bool HasMoniker() override;
  void DataChanged() override;

 private:
  void ConnectToExternalLoadCache(const IRef<IZvBusinessMoniker>& AMoniker);
  int fCookie = -1;
  bool AlreadyCalledConnectToExternalLoadCache = false;
};

// Presents a package (its data pointer) to a data set; descendants make
// the items (TZvMonikerPackageData).
class TZvCustPackageDataCollection : public TZvDataCollection {
 public:
  using TZvDataCollection::TZvDataCollection;
  int AddCookie(int Value);
  TZvDataItem* FindDataItem(int ACookie);
  TZvMonikerPackageData* GetPackageData(int AIndex);
  IRef<IZvObjectSpace> GetObjectSpace();

 protected:
  bool NeedPrefetch(int AItem, TZvPrefetchDirection ADirection) override;
  // The entities of the page in one batch, one dictionary for the page.
  void DoPrefetch(const std::vector<TZvDataItem*>& AItems) override;
};

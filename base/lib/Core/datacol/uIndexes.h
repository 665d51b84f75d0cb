// In-memory index: key texts mapped to native-integer data references,
// filled in bulk (appended between BeginBuild and EndBuild, sorted once at
// the end), then searched by key, by key prefix or by approximate
// position, walked with a cursor or iterated in key order, and changed key
// by key.
#pragma once

#include <functional>

#include "uKeyStrings.Collections.h"

// An index that refuses equal keys met one while it was built.
inline constexpr const char16_t* SZvIndexDuplicateKey = u"Index nepřipouští duplicitní klíč \"%s\".";

// The cursor of an index: -1 when no entry is current.
class TIndexPosition : public TObject {
 public:
  TIndexPosition() { Reset(); }
  int Position() const { return fPosition; }
  void SetPosition(int AValue) { fPosition = AValue; }
  void Reset() { fPosition = -1; }
  bool IsValid() const { return fPosition >= 0; }

 private:
  int fPosition = -1;
};

// Called once per entry; the key and data reference are copies. AWaitWinPos
// is the count of entries visited when a progress display should advance,
// else -1.
using TZvIndexIterateProc =
    std::function<void(UnicodeString& AKey, NativeInt& ADataRef, void* AData, int AWaitWinPos)>;

class TZvIndex : public TObject {
 public:
  // The key store: equal keys are ordered by their data references.
  class TZvStore : public TZvKeyStrings<NativeInt> {
   public:
    static IRef<TZvStore> New();

    class TZvStoreComparer : public TInterfacedObject, public virtual IZvKeyStringsDataComparer {
     public:
      explicit TZvStoreComparer(TZvStore* AStore) : fStore(AStore) {}
      int Compare(int AIndex1, int AIndex2) override;

     private:
      TZvStore* fStore;
    };

   protected:
    IRef<IZvKeyStringsDataComparer> CreateDataComparer() override;
  };

  explicit TZvIndex(bool ACaseSensitive);
  ~TZvIndex() override;

  void BeginBuild();
  void EndBuild();
  virtual void AddKey(const UnicodeString& AKey, NativeInt ADataRef);
  bool DeleteKey(const UnicodeString& AKey, NativeInt ADataRef);
  bool ChangeKey(const UnicodeString& AKey, NativeInt ADataRef, const UnicodeString& ANewKey);
  void Clear();

  bool SeekKey(const UnicodeString& AKey, NativeInt& ADataRef);
  bool SeekKeyEx(const UnicodeString& AKey, UnicodeString& AFindedKey, NativeInt& ADataRef, TZvSeekFlags AFlags);
  bool SeekNextKey(const UnicodeString& AKey, UnicodeString& AFindedKey, NativeInt& ADataRef, TZvSeekFlags AFlags);
  bool FirstKey(UnicodeString& AKey, NativeInt& ADataRef);
  bool LastKey(UnicodeString& AKey, NativeInt& ADataRef);
  bool NextKey(UnicodeString& AKey, NativeInt& ADataRef);
  bool PrevKey(UnicodeString& AKey, NativeInt& ADataRef);
  void Iterate(const TZvIndexIterateProc& AProc, bool ADescending, void* AData);

  bool GetAllowDuplicates();
  void SetAllowDuplicates(bool Value);
  TZvKeyDataType GetKeyDataType();
  void SetKeyDataType(TZvKeyDataType Value);
  void SetCapacity(int Value);
  // The entries the key store has room for without growing.
  int Capacity();
  bool Builded() const { return fBuilded; }
  int Count();
  const TIndexPosition& Position() const { return *fPosition; }

 protected:
  virtual void DoBeginBuild();
  virtual void DoEndBuild();
  TZvStore& Store() { return *fStrIndex; }

 private:
  bool ReturnEntry(int AIndex, UnicodeString& AKey, NativeInt& ADataRef);
  bool NoEntry(UnicodeString& AKey, NativeInt& ADataRef);

  IRef<TZvStore> fStrIndex;
  bool fAllowDuplicates = false;
  bool fBuilded = false;
  int fBuilding = 0;
  TIndexPosition* fPosition = nullptr;
};

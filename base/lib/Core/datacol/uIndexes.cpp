/*
 * Maps key texts to data references in a sorted store and keeps one cursor into it. A build starts
 * with BeginBuild, appends keys unsorted and ends with EndBuild, which sorts once and sets the
 * flag that SeekKey and SeekKeyEx assert; Clear drops the flag, so that a new build can start. A
 * successful seek or step sets the cursor, and NextKey, PrevKey and SeekNextKey go on from there.
 * AddKey, DeleteKey and ChangeKey alter the store but leave the cursor's number as it was.
 */
#include "uIndexes.h"

#include "iPerformance.h"

namespace {
// Iterations report progress every so many entries, once they have run
// longer than the threshold.
constexpr int kIndexWaitWinStep = 5000;
constexpr uint32_t kIndexWaitWinDelayMs = 500;
}  // namespace

IRef<TZvIndex::TZvStore> TZvIndex::TZvStore::New() { return MakeObj<TZvStore>(); }

IRef<IZvKeyStringsDataComparer> TZvIndex::TZvStore::CreateDataComparer() {
  return IRef<IZvKeyStringsDataComparer>(MakeObj<TZvStoreComparer>(this));
}

// The references are compared, not subtracted, because a 64-bit difference may not fit the int
// result and could then carry the wrong sign.
int TZvIndex::TZvStore::TZvStoreComparer::Compare(int AIndex1, int AIndex2) {
  int64_t a = fStore->GetDataValue(AIndex1), b = fStore->GetDataValue(AIndex2);
  return a == b ? 0 : (a < b ? -1 : 1);
}

TZvIndex::TZvIndex(bool ACaseSensitive) : fStrIndex(TZvStore::New()), fPosition(new TIndexPosition()) {
  fStrIndex->SetDuplicates(dupAccept);
  fStrIndex->SetCaseSensitive(ACaseSensitive);
}

TZvIndex::~TZvIndex() {
  delete fPosition;
  fStrIndex = nullptr;
}

// Builds may be nested: the outermost BeginBuild prepares the store and the matching last EndBuild
// sorts it. A built index must be cleared before it can be built again.
void TZvIndex::BeginBuild() {
  ZRL_ASSERT(!fBuilded);
  if (fBuilding == 0) DoBeginBuild();
  ++fBuilding;
}

// Leaving the sorted state makes the keys that follow plain appends. The duplicate setting is
// remembered and relaxed for the build, since equal keys can be found cheaply once they are
// sorted.
void TZvIndex::DoBeginBuild() {
  fStrIndex->SetSorted(false);
  fAllowDuplicates = GetAllowDuplicates();
  if (!fAllowDuplicates) fStrIndex->SetDuplicates(dupAccept);
}

void TZvIndex::EndBuild() {
  ZRL_ASSERT(!fBuilded);
  --fBuilding;
  if (fBuilding == 0) {
    DoEndBuild();
    fBuilded = true;
  }
}

void TZvIndex::DoEndBuild() {
  // The setting goes back before the sort, because the list's Sort consults the data comparer only
  // while duplicates are accepted.
  if (fAllowDuplicates != GetAllowDuplicates()) fStrIndex->SetDuplicates(fAllowDuplicates ? dupAccept : dupError);
  fStrIndex->SetSorted(true);
  if (fAllowDuplicates) return;
  // The build added without checks: equal keys now lie side by side, and
  // an index that refuses them is not built with them.
  for (int i = 1, n = fStrIndex->GetCount(); i < n; ++i) {
    // Keys A, B, A are sorted to A, A, B, so the pair at i = 1 is refused. The store is then
    // emptied, and as fBuilding is already 0 and fBuilded still false, a new BeginBuild is
    // possible.
    if (fStrIndex->KeyCompare(fStrIndex->GetString(i - 1), fStrIndex->GetString(i)) != 0) continue;
    const UnicodeString key = fStrIndex->GetString(i);
    fStrIndex->Clear();
    fPosition->Reset();
    throw Exception(Format(SZvIndexDuplicateKey, {key}));
  }
}

void TZvIndex::AddKey(const UnicodeString& AKey, NativeInt ADataRef) {
  // A refused key is named in the words of the bulk build, not the list's own.
  int i;
  // GetSorted is tested first because Find needs a sorted list; during a build the check is left
  // to DoEndBuild.
  if (fStrIndex->GetSorted() && !GetAllowDuplicates() && fStrIndex->Find(AKey, i))
    throw EStringListError(Format(SZvIndexDuplicateKey, {AKey}));
  fStrIndex->AddData(AKey, ADataRef);
}

bool TZvIndex::DeleteKey(const UnicodeString& AKey, NativeInt ADataRef) {
  // An index that was never sorted holds nothing to find.
  if (!fStrIndex->GetSorted()) return false;
  int i;
  if (!fStrIndex->Find(AKey, i)) return false;
  // Without duplicates the key alone identifies the entry, so ADataRef is not compared. With
  // duplicates the loop below walks the run of equal keys until the reference matches too.
  if (!GetAllowDuplicates()) {
    fStrIndex->Delete(i);
    return true;
  }
  for (int n = fStrIndex->GetCount(); i < n; ++i) {
    if (fStrIndex->KeyCompare(fStrIndex->GetString(i), AKey) != 0) return false;
    if (fStrIndex->GetDataValue(i) == ADataRef) {
      fStrIndex->Delete(i);
      return true;
    }
  }
  return false;
}

// The old entry goes first, so that in an index that refuses duplicates a new key equal to the old
// one, such as a change of case while case is ignored, does not collide with itself. If the old
// entry is not found, nothing is added.
bool TZvIndex::ChangeKey(const UnicodeString& AKey, NativeInt ADataRef, const UnicodeString& ANewKey) {
  if (!DeleteKey(AKey, ADataRef)) return false;
  try {
    AddKey(ANewKey, ADataRef);
  } catch (...) {
    // A refused new key leaves the entry under its old key, where its owner still has it.
    fStrIndex->AddData(AKey, ADataRef);
    throw;
  }
  return true;
}

void TZvIndex::Clear() {
  fStrIndex->Clear();
  fBuilded = false;
  fPosition->Reset();
}

bool TZvIndex::ReturnEntry(int AIndex, UnicodeString& AKey, NativeInt& ADataRef) {
  fPosition->SetPosition(AIndex);
  AKey = fStrIndex->GetString(AIndex);
  ADataRef = fStrIndex->GetDataValue(AIndex);
  return true;
}

// Leaves the cursor alone: after NextKey has failed at the end, the cursor still stands on the
// last entry and PrevKey gives the one before it.
bool TZvIndex::NoEntry(UnicodeString& AKey, NativeInt& ADataRef) {
  AKey.clear();
  ADataRef = -1;
  return false;
}

bool TZvIndex::SeekKey(const UnicodeString& AKey, NativeInt& ADataRef) {
  ZRL_ASSERT(fBuilded);
  int i;
  if (!fStrIndex->Find(AKey, i)) {
    ADataRef = -1;
    return false;
  }
  fPosition->SetPosition(i);
  ADataRef = fStrIndex->GetDataValue(i);
  return true;
}

bool TZvIndex::SeekKeyEx(const UnicodeString& AKey, UnicodeString& AFindedKey, NativeInt& ADataRef,
                         TZvSeekFlags AFlags) {
  ZRL_ASSERT(fBuilded);
  int i;
  if (!fStrIndex->FindEx(AKey, i, AFlags)) return NoEntry(AFindedKey, ADataRef);
  return ReturnEntry(i, AFindedKey, ADataRef);
}

bool TZvIndex::SeekNextKey(const UnicodeString& AKey, UnicodeString& AFindedKey, NativeInt& ADataRef,
                           TZvSeekFlags AFlags) {
  ZRL_ASSERT(fPosition->IsValid());
  // An approximate search has no key that its results must equal, so the next entry is taken
  // whatever its key is.
  if (AFlags & ZvSeekFlag(sfApprox)) return NextKey(AFindedKey, ADataRef);
  TZvKeyDataType k = GetKeyDataType();
  bool numeric = k == ktInteger || k == ktFloat || k == ktCurrency || k == ktDateTime;
  const bool partial = (AFlags & ZvSeekFlag(sfPartial)) && !numeric;
  // Collated keys that begin with AKey may have others between them (see
  // the store's FindEx); those up to the prefix's upper bound are stepped over.
  const UnicodeString upper = partial && k == ktString ? ZvPrefixUpperBound(AKey) : UnicodeString();
  for (;;) {
    if (!NextKey(AFindedKey, ADataRef)) return false;
    UnicodeString key = AFindedKey;
    if (partial && key.size() > AKey.size()) key.resize(AKey.size());
    if (fStrIndex->KeyCompare(key, AKey) == 0) return true;
    // Outside a collated prefix search upper is empty and the first different key ends the run.
    // The cursor has by then moved onto that key, so a further call would go on behind it.
    if (upper.empty() || fStrIndex->KeyCompare(AFindedKey, upper) >= 0) return NoEntry(AFindedKey, ADataRef);
  }
}

bool TZvIndex::FirstKey(UnicodeString& AKey, NativeInt& ADataRef) {
  fPosition->Reset();
  if (fStrIndex->GetCount() == 0) return NoEntry(AKey, ADataRef);
  return ReturnEntry(0, AKey, ADataRef);
}

bool TZvIndex::LastKey(UnicodeString& AKey, NativeInt& ADataRef) {
  fPosition->Reset();
  if (fStrIndex->GetCount() == 0) return NoEntry(AKey, ADataRef);
  return ReturnEntry(fStrIndex->GetCount() - 1, AKey, ADataRef);
}

bool TZvIndex::NextKey(UnicodeString& AKey, NativeInt& ADataRef) {
  ZRL_ASSERT(fPosition->IsValid());
  int p = fPosition->Position();
  if (p >= fStrIndex->GetCount() - 1) return NoEntry(AKey, ADataRef);
  return ReturnEntry(p + 1, AKey, ADataRef);
}

bool TZvIndex::PrevKey(UnicodeString& AKey, NativeInt& ADataRef) {
  ZRL_ASSERT(fPosition->IsValid());
  // With the cursor at 5 and three entries left, min(5, 3) - 1 gives index 2, the last entry.
  int p = fPosition->Position();
  if (p <= 0) return NoEntry(AKey, ADataRef);
  // A cursor left past the end by deletions steps back onto the last entry.
  return ReturnEntry(std::min(p, fStrIndex->GetCount()) - 1, AKey, ADataRef);
}

void TZvIndex::Iterate(const TZvIndexIterateProc& AProc, bool ADescending, void* AData) {
  const uint32_t start = CFxPerformance::GetTickCount();
  const int n = fStrIndex->GetCount();
  int step = 0;
  for (int visited = 1; visited <= n; ++visited) {
    int i = ADescending ? n - visited : visited - 1;
    UnicodeString key = fStrIndex->GetString(i);
    NativeInt ref = fStrIndex->GetDataValue(i);
    // If 500 ms have not passed at entry 5000 but have at entry 10000, step becomes 10000 and the
    // callback gets 10000, 20000 and so on, with -1 in between. The unsigned difference stays
    // right when the tick counter wraps.
    if (step == 0 && visited % kIndexWaitWinStep == 0 &&
        static_cast<uint32_t>(CFxPerformance::GetTickCount() - start) > kIndexWaitWinDelayMs)
      step = visited;
    AProc(key, ref, AData, step > 0 && visited % step == 0 ? visited : -1);
  }
}

bool TZvIndex::GetAllowDuplicates() { return fStrIndex->GetDuplicates() == dupAccept; }

void TZvIndex::SetAllowDuplicates(bool Value) {
  // Within a build the setting is the temporary one, and DoEndBuild would overwrite a change made
  // here.
  ZRL_ASSERT(fBuilding == 0);
  fStrIndex->SetDuplicates(Value ? dupAccept : dupError);
}

TZvKeyDataType TZvIndex::GetKeyDataType() { return fStrIndex->GetKeyDataType(); }

void TZvIndex::SetKeyDataType(TZvKeyDataType Value) {
  // The type decides which keys are equal: "1" and "01" differ as texts but not as integers. Equal
  // keys are looked for at the end of the build, so the type must be settled before it.
  ZRL_ASSERT(fBuilding == 0 && !fBuilded);
  fStrIndex->SetKeyDataType(Value);
}

void TZvIndex::SetCapacity(int Value) { fStrIndex->SetCapacity(Value); }

int TZvIndex::Capacity() { return fStrIndex->GetCapacity(); }

int TZvIndex::Count() { return fStrIndex->GetCount(); }

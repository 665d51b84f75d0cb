/*
 * Records the enter and exit reports of profiled scopes as a compact byte stream and replays them
 * later into an output. TZvProfiler adds its area to a report and hands it to its controller; the
 * data store maps a scope to a method ID and appends a record holding that ID. ExportStatistics
 * replays the records, resolves the IDs again and then empties recording and registry together.
 * Init must come before GetMethodID, and PrepareStream before any record is kept. The store's lock
 * is taken before the registry's, so registry code must not call back into the store.
 */
#include "uProfiler.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "Classes.h"
#include "iZRLTempFunc.h"
#include "uHelperTStream.h"
#include "uLogs.h"
#include "uProfilerMathodCallData.h"
#include "uZRLWriteBufferedStream.h"

// ---------------------------------------------------------------------------
// Shared declarations

void CFxProfilerFunc::CheckDataVersion(TZvProfilerDataVersion AReadDataVersion,
                                       TZvProfilerDataVersion ACurrentDataVersion) {
  // Older versions pass, so a loader must still understand them: with a current version of 3, 1 to
  // 3 are accepted while 0 and 4 raise.
  if (AReadDataVersion == 0 || AReadDataVersion > ACurrentDataVersion)
    throw EProfilerDataVersion(SProfilerDataInconsistent);
}

// Keeps the profiler and both texts so that Leave reports exactly the same scope. AProfiler must
// not be null, as it is used at once.
void TZvProfilerScope::Enter(const IRef<IZvProfiler>& AProfiler, UnicodeString AClass, UnicodeString AMethod) {
  fProfiler = AProfiler;
  fClass = std::move(AClass);
  fMethod = std::move(AMethod);
  fProfiler->EnterProc(fClass, fMethod, nullptr);
}

// Has to stay silent because it is noexcept: an exception getting out would end the process. The
// inner try is there because logging the first failure can fail as well.
void TZvProfilerScope::Leave() noexcept {
  try {
    fProfiler->ExitProc(fClass, fMethod, nullptr);
  } catch (const std::exception& e) {
    try {
      ZvErrorLog().LogException(e);
    } catch (...) {
    }
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// The area profiler

IZvProfilerACeController& TZvProfiler::Owner() {
  // Reports, GetEnabled and GetController come through here, so a profiler without a controller
  // raises EProfiler instead of following a null pointer.
  if (!fOwner) throw EProfiler(u"Owner není přiřazen.");
  return *fOwner;
}

IRef<IZvProfilerACeController> TZvProfiler::GetController() { return IRef<IZvProfilerACeController>(&Owner()); }

void TZvProfiler::Report(bool AEnter, const UnicodeString& AClass, const UnicodeString& AMethod,
                         const IRef<IZvMethodData>& AMD) {
  IZvProfilerACeController& owner = Owner();
  if (AEnter)
    owner.EnterProc(fArea, AClass, AMethod, AMD, -1);
  else
    owner.ExitProc(fArea, AClass, AMethod, AMD, -1);
}

// Enter and exit turn the same number into the same text, 42 into "42", so both reports land in
// one scope.
void TZvProfiler::Report(bool AEnter, const UnicodeString& AClass, int32_t AMethod, const IRef<IZvMethodData>& AMD) {
  IZvProfilerACeController& owner = Owner();
  // The text is made only when it can be recorded.
  if (!owner.GetEnabled()) return;
  if (AEnter)
    owner.EnterProc(fArea, AClass, IntToStr(AMethod), AMD, -1);
  else
    owner.ExitProc(fArea, AClass, IntToStr(AMethod), AMD, -1);
}

bool TZvProfiler::GetEnabled() { return Owner().GetEnabled(); }

IRef<IZvMethodData> TZvProfiler::NewMethodData(const std::vector<UnicodeString>& ANames,
                                               const std::vector<TVarRec>& AParams) {
  // No names means no method data: the null reaches Append, which then writes a single
  // kProfilerTagNoData byte in place of a data block.
  if (ANames.empty()) return nullptr;
  return MakeObj<TZvProfilerDataStore::TZvMethodData>(ANames, AParams);
}

// Asks the controller for another interface and gives null when it does not offer it; unlike
// Owner(), this does not raise.
IRef<IZvProfilerOwner> TZvProfiler::GetOwner() { return Supports<IZvProfilerOwner>(fOwner); }

// ---------------------------------------------------------------------------
// Method data

namespace {

// The number the platform's variable-argument record gives a kind the
// method data does not take.
int ProfilerUnsupportedKind(TVarRec::Kind AKind) {
  // Serves only the assertion text in the constructor of TZvMethodData.
  switch (AKind) {
    case TVarRec::vtExtended:
      return 3;
    case TVarRec::vtPointer:
      return 5;
    default:
      return 15;
  }
}

}  // namespace

TZvProfilerDataStore::TZvMethodData::TZvMethodData(const std::vector<UnicodeString>& ANames,
                                                   const std::vector<TVarRec>& AParams) {
  // Names and values pair up by index and the names set the length: two names with one value fail
  // at index 1, while surplus values are ignored.
  for (size_t i = 0; i < ANames.size(); ++i) {
    ZRL_ASSERT_MSG(i < AParams.size(), u"Missing value of " + ANames[i]);
    const TVarRec& v = AParams[i];
    UnicodeString text;
    switch (v.kind()) {
      case TVarRec::vtInteger:
      case TVarRec::vtInt64:
        text = IntToStr(v.AsInt());
        break;
      case TVarRec::vtUInt64:
        // AsInt hands the bits over as a signed number; the cast restores the large values, so a
        // stored -1 prints as 18446744073709551615.
        text = UIntToStr(static_cast<uint64_t>(v.AsInt()));
        break;
      case TVarRec::vtBoolean:
        text = v.AsInt() ? u"1" : u"0";
        break;
      case TVarRec::vtChar:
      case TVarRec::vtString:
      case TVarRec::vtAnsi:
        text = v.AsString();
        break;
      default:
        ZRL_ASSERT_MSG(false, IntToStr(ProfilerUnsupportedKind(v.kind())));
    }
    Add(ANames[i], std::move(text));
  }
}

UnicodeString TZvProfilerDataStore::TZvMethodData::GetText() {
  UnicodeString s;
  for (const auto& [name, value] : fValues) s += name + u"=" + value + u"\r\n";
  return s;
}

// LoadFromStream reads these fields in the same order, so a change of layout needs a new
// kZvMethodDataVersion. The pair "Id" and "5" takes 19 bytes: 1 for the version, 4 for the number
// of pairs, 4 + 4 for the name and 4 + 2 for the value.
void TZvProfilerDataStore::TZvMethodData::SaveToStream(TStream& AStream) {
  TStreamHelper::WriteU8(AStream, kZvMethodDataVersion);
  TStreamHelper::WriteI32(AStream, GetCount());
  for (const auto& [name, value] : fValues) {
    TStreamHelper::WriteUnicodeString(AStream, name);
    TStreamHelper::WriteUnicodeString(AStream, value);
  }
}

void TZvProfilerDataStore::TZvMethodData::LoadFromStream(TStream& AStream) {
  CFxProfilerFunc::CheckDataVersion(TStreamHelper::ReadU8(AStream), kZvMethodDataVersion);
  int32_t n = TStreamHelper::ReadI32(AStream);
  // Each pair takes at least its two counts.
  if (n < 0 || int64_t{n} * 8 > TStreamHelper::Remaining(AStream)) throw EProfiler(SProfilerDataInconsistent);
  // Filled aside and moved in at the end, so a stream that breaks off halfway leaves the old
  // values untouched. The check above also bounds what reserve may allocate.
  std::vector<std::pair<UnicodeString, UnicodeString>> values;
  values.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    UnicodeString name = TStreamHelper::ReadUnicodeString(AStream);
    UnicodeString value = TStreamHelper::ReadUnicodeString(AStream);
    values.emplace_back(std::move(name), std::move(value));
  }
  fValues = std::move(values);
}

// ---------------------------------------------------------------------------
// The scope registry

// A scope's exact parts: the registry never confuses two scopes whose texts
// concatenate alike.
struct TProfilerScopeKey {
  uint32_t Thread;
  UnicodeString Area, Class, Method;
};
// The same parts without owning them: a lookup through it copies no text, but the texts must
// outlive the view.
struct TProfilerScopeView {
  uint32_t Thread;
  StringView Area, Class, Method;
};
static TProfilerScopeView ProfilerScopeView(const TProfilerScopeKey& K) { return {K.Thread, K.Area, K.Class, K.Method}; }

// A key and a view of the same scope must hash alike or lookups would miss, so the key's overload
// goes through the view's. The is_transparent marks here and in TProfilerScopeEqual let find take
// a view directly.
struct TProfilerScopeHash {
  using is_transparent = void;
  size_t operator()(const TProfilerScopeView& V) const {
    std::hash<StringView> h;
    size_t r = V.Thread;
    // Multiplication binds before the xor, so each step is (r * 1000003) ^ h(part). This makes the
    // place of a text count: area "A" with class "B" is mixed differently from the reverse.
    r = r * 1000003u ^ h(V.Area);
    r = r * 1000003u ^ h(V.Class);
    r = r * 1000003u ^ h(V.Method);
    return r;
  }
  size_t operator()(const TProfilerScopeKey& K) const { return (*this)(ProfilerScopeView(K)); }
};
struct TProfilerScopeEqual {
  using is_transparent = void;
  static bool Same(const TProfilerScopeView& A, const TProfilerScopeView& B) {
    return A.Thread == B.Thread && A.Area == B.Area && A.Class == B.Class && A.Method == B.Method;
  }
  bool operator()(const TProfilerScopeKey& A, const TProfilerScopeKey& B) const {
    return Same(ProfilerScopeView(A), ProfilerScopeView(B));
  }
  bool operator()(const TProfilerScopeView& A, const TProfilerScopeKey& B) const {
    return Same(A, ProfilerScopeView(B));
  }
  bool operator()(const TProfilerScopeKey& A, const TProfilerScopeView& B) const {
    return Same(ProfilerScopeView(A), B);
  }
};

// Gives each scope an ID and finds the scope again by it. fHashList leads from scope to ID,
// fReverseHashList from ID to an index in fData; Register extends all three together and Clear
// empties them together, and the indexes are valid only while that holds.
class TZvProfilerDataStore::TZvHashList : public TInterfacedObject,
                                          public virtual TZvProfilerDataStore::IZvHashListInternals,
                                          public virtual TZvProfilerDataStore::IZvHashList {
 public:
  uint32_t GetMethodID(StringView AArea, StringView AClass, StringView AMethod, uint32_t AThreadID) override {
    TZvLock g(fCriticalSection);
    return Register(AArea, AClass, AMethod, AThreadID);
  }
  void Clear() override {
    TZvLock g(fCriticalSection);
    fHashList.clear();
    // Kept until a later clear: a thread that took an ID just before this
    // clear appends its record after it (CurrentMethodID).
    if (!fData.empty()) {
      // The index map and its list move as a pair, since the indexes mean nothing for another
      // list. Clearing an already empty registry skips this, so two clears in a row do not lose
      // the kept scopes.
      fPreviousReverse = std::move(fReverseHashList);
      fPreviousData = std::move(fData);
    }
    // A moved-from container has no guaranteed content, so both are cleared explicitly.
    fReverseHashList.clear();
    fData.clear();
  }
  // Makes an ID valid for the present registry, or returns false when neither generation knows it.
  // The ID may change on the way: a scope that got 501 because 500 was taken can come back as 500
  // after a clear.
  bool CurrentMethodID(uint32_t& AMethodID) override {
    TZvLock g(fCriticalSection);
    if (fReverseHashList.count(AMethodID)) return true;
    auto it = fPreviousReverse.find(AMethodID);
    if (it == fPreviousReverse.end()) return false;
    // The reference stays good through Register, which changes only the present containers and not
    // the previous ones.
    const IRef<IZvProfilerMathodCallData>& c = fPreviousData[it->second];
    const UnicodeString area = c->GetArea(), cls = c->GetClass(), method = c->GetMethod();
    AMethodID = Register(area, cls, method, c->GetThreadID());
    return true;
  }
  IRef<IZvProfilerMathodCallData> FindMethod(uint32_t AMethodID) override {
    TZvLock g(fCriticalSection);
    auto it = fReverseHashList.find(AMethodID);
    if (it == fReverseHashList.end()) throw EProfiler(u"Cannot find method!");
    return fData[it->second];
  }
  int32_t GetCount() override {
    TZvLock g(fCriticalSection);
    return static_cast<int32_t>(fData.size());
  }
  IRef<IZvProfilerMathodCallData> GetItem(int32_t Index) override {
    TZvLock g(fCriticalSection);
    // at() raises for an index outside the list; a negative one turns into a huge size_t and is
    // refused the same way.
    return fData.at(static_cast<size_t>(Index));
  }

 private:
  uint32_t Register(StringView AArea, StringView AClass, StringView AMethod, uint32_t AThreadID)
      ZV_REQUIRES(fCriticalSection) {
    // Known scopes, the usual case, end here without a string being copied; the texts are copied
    // only when a scope is first seen.
    auto it = fHashList.find(TProfilerScopeView{AThreadID, AArea, AClass, AMethod});
    if (it != fHashList.end()) return it->second;
    // The hash is just a starting value, because different scopes can share it: with 500 taken and
    // 501 free, the new scope gets 501. An ID thus depends on what was registered before, and
    // counting past 4294967295 goes on at 0.
    uint32_t id = TZvProfilerMathodCallData::KeyHash(AThreadID, AArea, AClass, AMethod);
    // A value that already stands for another scope: the next free one.
    while (fReverseHashList.count(id)) ++id;
    fHashList.emplace(
        TProfilerScopeKey{AThreadID, UnicodeString(AArea), UnicodeString(AClass), UnicodeString(AMethod)}, id);
    // Must come before the push_back: the size at this moment is the index the new entry will get.
    fReverseHashList.emplace(id, fData.size());
    fData.push_back(MakeObj<TZvProfilerMathodCallData>(UnicodeString(AArea), UnicodeString(AClass),
                                                       UnicodeString(AMethod), AThreadID));
    return id;
  }

  // Guards the maps: every profiled thread looks its scope up while an export reads and a clear empties them.
  TZvMutex fCriticalSection;
  std::unordered_map<TProfilerScopeKey, uint32_t, TProfilerScopeHash, TProfilerScopeEqual> fHashList
      ZV_GUARDED_BY(fCriticalSection);
  std::vector<IRef<IZvProfilerMathodCallData>> fData ZV_GUARDED_BY(fCriticalSection);
  // Method ID to its index in fData.
  std::unordered_map<uint32_t, size_t> fReverseHashList ZV_GUARDED_BY(fCriticalSection);
  // The scopes of the registry before the last clear.
  std::vector<IRef<IZvProfilerMathodCallData>> fPreviousData ZV_GUARDED_BY(fCriticalSection);
  std::unordered_map<uint32_t, size_t> fPreviousReverse ZV_GUARDED_BY(fCriticalSection);
};

// ---------------------------------------------------------------------------
// The data store

namespace {

// These values stand in the recording, so Append and Replay must agree on them. A record is an
// enter or exit tag, a 4-byte ID, an 8-byte counter and a data or no-data tag, with the method
// data after the former. One end tag closes the recording.
enum : uint8_t {
  kProfilerTagEnd = 1,
  kProfilerTagEnter = 2,
  kProfilerTagExit = 3,
  kProfilerTagNoData = 4,
  kProfilerTagData = 5,
};

// Reads the recording through a buffer of its own: the fields are small and
// the recording may be a file.
class TProfilerRecordingReader : public TStream {
 public:
  // Positions are counted from 0 and the size is taken once, so the source has to be rewound
  // beforehand and must not grow while it is read.
  explicit TProfilerRecordingReader(TStream& ASource) : fSource(ASource), fSize(ASource.Size()) {}
  int32_t Read(void* buffer, int32_t count) override {
    auto* p = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
      // A field may straddle two fills: with 3 bytes left, an 8-byte read copies 3, refills and
      // copies 5. Fewer bytes than asked for come back only when the source gives no more.
      if (fAt == fEnd) {
        int32_t got = fSource.Read(fBuffer, sizeof fBuffer);
        if (got <= 0) break;
        fAt = 0;
        fEnd = got;
      }
      int32_t n = std::min(count - done, fEnd - fAt);
      std::memcpy(p + done, fBuffer + fAt, static_cast<size_t>(n));
      fAt += n;
      done += n;
    }
    fPosition += done;
    return done;
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  // Only tells the position and the size, or accepts a move to where it already stands, which is
  // enough for TStreamHelper::Remaining. A real move would leave the buffer out of step, so it
  // raises.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    if (offset == 0 && origin == soCurrent) return fPosition;
    if (offset == 0 && origin == soEnd) return fSize;
    if (origin == soBeginning && offset == fPosition) return fPosition;
    throw EStreamError(u"Seek not supported");
  }
  int64_t GetSize() override { return fSize; }

 private:
  TStream& fSource;
  int64_t fSize;
  int64_t fPosition = 0;
  // Part of the object, so the reader that Replay declares as a local takes these 64 KB from the
  // stack.
  uint8_t fBuffer[65536];
  int32_t fAt = 0, fEnd = 0;
};

// Set while this thread holds the store's lock. A failure raised there (a
// full disk under the recording, a damaged record at export) is itself
// profiled by the exception hooks, whose report would wait for the lock
// this thread holds: such a report is dropped.
thread_local int tProfilerStoreBusy = 0;
// Declared after the TZvLock wherever it is used, so it counts down before the lock is released. A
// count, unlike a flag, also survives nesting.
struct TProfilerStoreBusy {
  TProfilerStoreBusy() { ++tProfilerStoreBusy; }
  ~TProfilerStoreBusy() { --tProfilerStoreBusy; }
  TProfilerStoreBusy(const TProfilerStoreBusy&) = delete;
  TProfilerStoreBusy& operator=(const TProfilerStoreBusy&) = delete;
};

}  // namespace

// Speaks of the calling thread alone; another thread inside the lock does not make it true. The
// count is shared by all stores used on this thread.
bool TZvProfilerDataStore::HeldByThisThread() { return tProfilerStoreBusy > 0; }

TZvProfilerDataStore::~TZvProfilerDataStore() {
  try {
    Dispose();
  } catch (...) {
  }
}

void TZvProfilerDataStore::Init() {
  fMethodsList = MakeObj<TZvHashList>();
}

UnicodeString TZvProfilerDataStore::GetTempFileName() const {
  TZvLock g(fCriticalSection);
  return fTempFileName;
}

bool TZvProfilerDataStore::HasStream() const {
  TZvLock g(fCriticalSection);
  return fStream != nullptr;
}

// Creates the stream once; a further call keeps the present one with whatever it has recorded.
// Until then Append drops its records.
void TZvProfilerDataStore::PrepareStream() {
  TZvLock g(fCriticalSection);
  TProfilerStoreBusy busy;
  if (!fStream) fStream = CreateStream();
}

TStream* TZvProfilerDataStore::CreateStream() {
  UnicodeString name;
  try {
    if (ZRLTempFunc::CreateTempFile(name)) {
      // Remembered before the file is opened, so that a failure in the next lines still finds the
      // name to delete below.
      fTempFileName = name;
      auto* file = new TFileStream(name, fmCreate | fmShareDenyWrite);
      return new TZRLWriteBufferedStream(file);
    }
  } catch (const std::exception&) {
    // The folder cannot take the file: the recording goes to memory.
  }
  if (!fTempFileName.empty()) ::unlink(U8(fTempFileName).c_str());
  fTempFileName.clear();
  return new TMemoryStream();
}

uint32_t TZvProfilerDataStore::GetMethodID(const UnicodeString& AArea, const UnicodeString& AClass,
                                           const UnicodeString& AMethod, uint32_t AThreadID) {
  ZRL_ASSERT_MSG(fMethodsList, u"The data store is not initialized.");
  // A report from inside the store's lock: Append drops it.
  if (tProfilerStoreBusy) return 0;
  return fMethodsList->GetMethodID(AArea, AClass, AMethod, AThreadID);
}

// The thread ID is not recorded, as the method ID already stands for a scope on one particular
// thread.
void TZvProfilerDataStore::EnterProc(uint32_t AMethodID, uint32_t, int64_t APerfCntr, const IRef<IZvMethodData>& AMD) {
  Append(kProfilerTagEnter, AMethodID, APerfCntr, AMD);
}

void TZvProfilerDataStore::ExitProc(uint32_t AMethodID, uint32_t, int64_t APerfCntr, const IRef<IZvMethodData>& AMD) {
  Append(kProfilerTagExit, AMethodID, APerfCntr, AMD);
}

void TZvProfilerDataStore::Append(uint8_t ATag, uint32_t AMethodID, int64_t APerfCntr,
                                  const IRef<IZvMethodData>& AMD) {
  if (tProfilerStoreBusy) return;
  // The method data's form is made outside the lock.
  TMemoryStream data;
  if (AMD) {
    TStreamHelper::WriteU8(data, kProfilerTagData);
    // Replay loads each data block as a TZvMethodData, so an object that saves itself must write
    // that same format; anything else is copied pair by pair into one.
    if (IRef<IZvProfilerStream> s = Supports<IZvProfilerStream>(AMD)) {
      s->SaveToStream(data);
    } else {
      TZvMethodData copy;
      for (int32_t i = 0; i < AMD->GetCount(); ++i) copy.Add(AMD->GetName(i), AMD->GetValue(i));
      copy.SaveToStream(data);
    }
  }
  // Byte 0 is the tag, 1 to 4 the ID, 5 to 12 the counter and 13 the no-data tag. With method data
  // only 13 bytes are used, because the data buffer begins with its own tag. The ID is filled in
  // later, under the lock, since it may still change.
  uint8_t head[14];
  head[0] = ATag;
  uint64_t c = static_cast<uint64_t>(APerfCntr);
  for (int i = 0; i < 8; ++i) head[5 + i] = static_cast<uint8_t>(c >> (8 * i));
  head[13] = kProfilerTagNoData;
  TZvLock g(fCriticalSection);
  TProfilerStoreBusy busy;
  if (!fStream || fWriteFailed) return;
  // The ID was taken before this lock: an export may have cleared the
  // registry since. A record must name a scope the registry holds, or the
  // next export could replay nothing of the recording.
  uint32_t id = AMethodID;
  if (!fMethodsList || !fMethodsList->CurrentMethodID(id)) return;
  for (int i = 0; i < 4; ++i) head[1 + i] = static_cast<uint8_t>(id >> (8 * i));
  // A failed write can leave half a record behind. Nothing may follow it, so fWriteFailed stops
  // further appends and makes the export refuse the recording until a clear.
  try {
    if (AMD) {
      fStream->WriteBuffer(head, 13);
      fStream->WriteBuffer(data.Memory(), data.GetSize());
    } else {
      fStream->WriteBuffer(head, 14);
    }
  } catch (const std::exception& e) {
    // A profiled caller never sees the profiler fail; the next export says so.
    fWriteFailed = true;
    fWriteFailure = ExceptionMessage(e);
  }
}

// The caller holds the lock. The failure marks are reset before the stream is emptied, so that a
// failure in doing so can set them again.
void TZvProfilerDataStore::ClearLocked() {
  fProfilerOutput = nullptr;
  fWriteFailed = false;
  fWriteFailure.clear();
  if (fStream) {
    try {
      if (auto* b = dynamic_cast<TZRLWriteBufferedStream*>(fStream)) {
        b->Clear();
      } else {
        fStream->SetSize(0);
        fStream->SetPosition(0);
      }
    } catch (const std::exception& e) {
      // A recording that cannot be emptied must not be replayed as whole.
      fWriteFailed = true;
      fWriteFailure = ExceptionMessage(e);
    }
  }
  // Goes together with the recording: records hold bare IDs that mean something only with this
  // registry.
  if (fMethodsList) fMethodsList->Clear();
}

void TZvProfilerDataStore::Clear() {
  TZvLock g(fCriticalSection);
  TProfilerStoreBusy busy;
  ClearLocked();
}

void TZvProfilerDataStore::ExportStatistics(const IRef<IZvProfilerOutput>& ADestination, TZvOutputGroupBy) {
  ZRL_ASSERT_MSG(ADestination, u"ADestination instance is required.");
  // Held for the whole replay: reports arriving meanwhile wait and go into
  // the emptied recording.
  TZvLock g(fCriticalSection);
  TProfilerStoreBusy busy;
  // Declared ahead of the checks that follow, so the recording is emptied also when one of them or
  // the replay raises: an export can be tried only once per recording. Being declared after the
  // lock and the busy mark, it runs before they end.
  struct TClearAtEnd {
    TZvProfilerDataStore* Store;
    // Runs as the export leaves, still inside its lock; the analysis does
    // not follow a local class's destructor into its enclosing scope.
    ~TClearAtEnd() ZV_NO_THREAD_SAFETY_ANALYSIS { Store->ClearLocked(); }
  } clearAtEnd{this};
  IRef<IZvProfilerOutputExport> out = Supports<IZvProfilerOutputExport>(ADestination);
  if (!out) throw EIntfCastError(u"Interface not supported");
  if (fWriteFailed) throw EProfiler(u"Profiler recording is incomplete: " + fWriteFailure);
  // Without a stream nothing was recorded, yet the output still gets its Finish.
  if (!fStream) {
    out->Finish();
    return;
  }
  // Replay stops at this tag and not at the end of the stream; without it, the reader would run
  // out of bytes and raise.
  TStreamHelper::WriteU8(*fStream, kProfilerTagEnd);
  TStream* recording = fStream;
  // The replay reads beneath the write buffer, so whatever was appended must have reached the
  // inner stream by then.
  if (auto* b = dynamic_cast<TZRLWriteBufferedStream*>(fStream)) recording = b->GetStream();
  recording->SetPosition(0);
  fProfilerOutput = out;
  Replay(*recording, *out);
  out->Finish();
}

// Hands the records to the output in the order they were written, as enter and exit calls with
// their scope. Damage shows as an unexpected tag, an early end or an ID that FindMethod does not
// know; each raises, and the records before it have already gone to the output.
void TZvProfilerDataStore::Replay(TStream& ARecording, IZvProfilerOutputExport& AOutput) {
  TProfilerRecordingReader r(ARecording);
  for (;;) {
    uint8_t tag = TStreamHelper::ReadU8(r);
    if (tag == kProfilerTagEnd) return;
    if (tag != kProfilerTagEnter && tag != kProfilerTagExit)
      throw EProfiler(Format(u"Profiler stream: Unexpected TransmitTag %d Position: %d Data size: %d",
                             {static_cast<int>(tag), static_cast<long long>(r.Position()),
                              static_cast<long long>(r.Size())}));
    uint32_t id = TStreamHelper::ReadU32(r);
    int64_t counter = TStreamHelper::ReadI64(r);
    IRef<IZvMethodData> md;
    uint8_t dataTag = TStreamHelper::ReadU8(r);
    if (dataTag == kProfilerTagData) {
      // A new object for each record, so an output may hold on to it after the call.
      auto d = MakeObj<TZvMethodData>();
      d->LoadFromStream(r);
      md = d;
    } else if (dataTag != kProfilerTagNoData) {
      throw EProfiler(SProfilerDataInconsistent);
    }
    IRef<IZvProfilerMathodCallData> call = fMethodsList->FindMethod(id);
    if (tag == kProfilerTagEnter)
      AOutput.EnterProc(call, counter, md);
    else
      AOutput.ExitProc(call, counter, md, id);
  }
}

// Can run more than once, as the destructor calls it again: by then the stream is null and the
// name empty. The registry stays, so GetMethodID still answers while Append drops its records for
// want of a stream.
void TZvProfilerDataStore::Dispose() {
  {
    TZvLock g(fCriticalSection);
    TProfilerStoreBusy busy;
    TStream* s = fStream;
    // Cleared before the delete, so a destructor that raises leaves no dangling pointer. The file
    // is removed only after its stream is gone.
    fStream = nullptr;
    try {
      delete s;
    } catch (...) {
    }
    fProfilerOutput = nullptr;
    if (!fTempFileName.empty()) ::unlink(U8(fTempFileName).c_str());
    fTempFileName.clear();
  }
}

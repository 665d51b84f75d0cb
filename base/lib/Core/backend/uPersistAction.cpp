#include "uPersistAction.h"

#include "Backend.Db.h"
#include "aRunConsts.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uObjects.h"

TZvFastPersistAction::TZvFastPersistAction(IRef<IZvApplicationContext> AnAppContext, IRef<IZvObjectSpace> AObjectSpace,
                                           const TActionItem& AItem)
    : fItem(AItem), fAppContext(std::move(AnAppContext)), fObjectSpace(std::move(AObjectSpace)) {
  if (!fItem.Params) fItem.Params = TRc<TZvInputRowBuffer>::New(new TZvInputRowBuffer());
  if (fItem.DataSizeLimit == 0) fItem.DataSizeLimit = ZvSettings().SQLDataBlockSizeLimit * 1024;
}

void TZvFastPersistAction::BeforeDestruction() {
  try {
    ReleaseHeldCommand();
  } catch (...) {
    // A session that is gone keeps nothing held.
  }
  TZvInterfacedObject::BeforeDestruction();
}

TMaybe<TSessionConnectionItem> TZvFastPersistAction::Session() {
  IRef<IConnectionItem> c = fObjectSpace->GetConnection();
  ZRL_ASSERT(c != nullptr);
  return Maybe::Just(c->GetSessionItem());
}

IRef<IZvProfiler> TZvFastPersistAction::Profiler() {
  if (!fProfilerTaken) {
    fProfilerTaken = true;
    if (IRef<IZvProfilerACe> ace = ZvQueryExtension<IZvProfilerACe>(fAppContext)) fProfiler = ace->GetPSAProfiler();
  }
  return fProfiler && fProfiler->GetEnabled() ? fProfiler : nullptr;
}

const UnicodeString& TZvFastPersistAction::MethodSuffix() {
  if (fProfilerMethodSuffix.empty())
    fProfilerMethodSuffix = UnicodeString(u"?") + (fItem.ObjId.GetIsJust() ? u"O" : u"C") + IntToStr(fItem.Code);
  return fProfilerMethodSuffix;
}

namespace {
// The input's text, nothing for a null.
TMaybe<UnicodeString> ColumnText(TZvInputRowBuffer& AParams, int32_t AIndex) {
  if (AParams.Structure().Fields(AIndex).fDataType == dtVarBytes) {
    const void* data = nullptr;
    TMaybe<int32_t> size = AParams.GetBlobDataN(AIndex, data);
    if (!size.GetIsJust()) return Maybe::Nothing<UnicodeString>();
    // The byte count and every byte: blobs of odd length or differing in
    // their last byte must not share a cache entry.
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    UnicodeString r = IntToStr(static_cast<int>(size.fValue)) + u":";
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int32_t k = 0; bytes && k < size.fValue; ++k) {
      r += kHex[bytes[k] >> 4];
      r += kHex[bytes[k] & 15];
    }
    return Maybe::Just(r);
  }
  return AParams.GetDataAsStringN(AIndex);
}

void AppendCounted(UnicodeString& AKey, const UnicodeString& AText) {
  AKey += IntToStr(static_cast<int>(AText.size()));
  AKey += u':';
  AKey += AText;
}

}  // namespace

UnicodeString TZvFastPersistAction::CacheKey() {
  UnicodeString key = fItem.Key(true);
  TZvInputRowBuffer& p = *fItem.Params->Get();
  for (int32_t i = 0; i < p.Structure().FieldCount(); ++i) {
    const UnicodeString& name = p.Structure().Fields(i).fFieldName;
    if (SameText(name, u"ActualDate") || SameText(name, u"ActualDateTime") || SameText(name, u"ActualLangID")) continue;
    AppendCounted(key, name);
    // The type keeps a text apart from a blob or a number written alike.
    key += static_cast<char16_t>(u'A' + static_cast<int>(p.Structure().Fields(i).fDataType));
    // A null reads other rows than its empty text or 0 ("where :X is null
    // or ..."); no counted text starts with "-".
    TMaybe<UnicodeString> text = ColumnText(p, i);
    if (text.GetIsNothing())
      key += u'-';
    else
      AppendCounted(key, text.Value());
  }
  return key;
}

UnicodeString TZvFastPersistAction::ParameterSuffix() {
  UnicodeString r;
  TZvInputRowBuffer& p = *fItem.Params->Get();
  for (int32_t i = 0; i < p.Structure().FieldCount(); ++i) {
    const UnicodeString& name = p.Structure().Fields(i).fFieldName;
    if (name.size() <= 1 || !name.starts_with(u"@{")) continue;
    UnicodeString bare = name.substr(2, name.size() >= 3 ? name.size() - 3 : 0);
    if (!r.empty()) r += u'\x1E';
    r += bare + u"=" + (ZvIsSecretName(bare) ? UnicodeString(SZvSecretMask) : ColumnText(p, i).fValue);
  }
  return r;
}

TActionResult TZvFastPersistAction::Copy(const TActionResult& AResult) {
  TActionResult r = AResult;
  if (AResult.Rows && AResult.Rows->Get()) {
    auto* rows = new TZvParamMultiRowsBuffer();
    rows->AssignFrom(AResult.Rows->Get());
    r.Rows = TRc<TZvParamMultiRowsBuffer>::New(rows);
  }
  return r;
}

void TZvFastPersistAction::Execute(bool ACanCache) {
  // The method text is made only while profiling runs.
  IRef<IZvProfiler> profiler = TZvProfilerScope::IfEnabled(Profiler());
  UnicodeString method;
  if (profiler) method = u"Execute" + MethodSuffix() + ParameterSuffix();
  TZvProfilerScope scope(profiler, profiler ? ZRLGuid::Pack(fItem.PersistClassId) : UnicodeString(), method);
  UnicodeString key;
  const bool caching = ACanCache && fObjectSpace->GetQueryCaching();
  if (caching) {
    key = CacheKey();
    TActionResult cached;
    auto cache = fObjectSpace->GetQueryCache();
    if (cache->Find(key, cached)) {
      if (!fObjectSpace->GetQueryCachingSuspended()) {
        // A copy of the rows with a cursor of its own: readers of one
        // entry never move each other's rows.
        fResult = Copy(cached);
        if (fResult.Rows) fResult.Rows->Get()->FirstRow();
        fRowIndex = -1;
        return;
      }
      cache->Remove(key);
    }
  }
  TActionResult result = Run::Op<TActionResult>(fAppContext, Session(), Op::ExecuteAction(fItem));
  fResult = result;
  if (!fResult.IsSelect) ZvForgetQueryResults(*fObjectSpace);
  if (caching && fResult.IsSelect && fResult.HoldSQLCommandID.empty() && fResult.Rows && fResult.Rows->Get()) {
    TZvParamMultiRowsBuffer* rows = fResult.Rows->Get();
    rows->FirstRow();
    const int64_t bytes = static_cast<int64_t>(rows->RowCount()) * (rows->RowCount() ? rows->GetDataSize() : 0);
    if (bytes < ZvQueryCacheMaxResultBytes) fObjectSpace->GetQueryCache()->Add(key, Copy(fResult));
  }
  if (fResult.Rows) fResult.Rows->Get()->FirstRow();
  fRowIndex = -1;
}

void TZvFastPersistAction::ExecuteReadOnly() {
  if (fObjectSpace->GetInTransaction()) throw EZvReadOnlyAction(SZvReadOnlyInTransaction);
  fObjectSpace->StartTransaction(taReadCommitedReadonly);
  try {
    // Never from the query cache: the rows must come from this transaction.
    Execute(false);
  } catch (...) {
    try {
      fObjectSpace->RollBack();
    } catch (...) {
      // The statement's failure is the one to report.
    }
    throw;
  }
  // Nothing was written; committing keeps the rows a held result still
  // has to fetch.
  fObjectSpace->Commit();
}

void TZvFastPersistAction::ExecuteSQL(const UnicodeString& ASQL, bool ACanCache) {
  GetInputParams()->NewStrData(u"@{SQL}", ASQL);
  Execute(ACanCache);
}

bool TZvFastPersistAction::ReadLine() {
  TZvParamMultiRowsBuffer* rows = fResult.Rows ? fResult.Rows->Get() : nullptr;
  if (rows && fRowIndex + 1 < rows->RowCount()) {
    ++fRowIndex;
    if (fRowIndex == 0)
      rows->FirstRow();
    else
      rows->NextRow();
    return true;
  }
  if (!ZRLString::IsBlank(fResult.HoldSQLCommandID)) {
    ReadNext();
    return ReadLine();
  }
  return false;
}

bool TZvFastPersistAction::ReadLine(TZvParameters* AParams) {
  if (!ReadLine()) return false;
  fResult.Rows->Get()->CreateParameters(AParams);
  return true;
}

TZvCustomRowBuffer* TZvFastPersistAction::GetReadBuffer() { return fResult.Rows ? fResult.Rows->Get() : nullptr; }

void TZvFastPersistAction::ReadNext() {
  IRef<IZvProfiler> profiler = TZvProfilerScope::IfEnabled(Profiler());
  TZvProfilerScope scope(profiler, profiler ? ZRLGuid::Pack(fItem.PersistClassId) : UnicodeString(),
               profiler ? u"ReadNext" + MethodSuffix() : UnicodeString());
  if (fResult.Rows) fResult.Rows->Get()->ClearRowsData();
  TActionResult next = Run::Op<TActionResult>(fAppContext, Session(), Op::ExecuteActionNextData(fResult));
  fResult = next;
  if (fResult.Rows) fResult.Rows->Get()->FirstRow();
  fRowIndex = -1;
}

void TZvFastPersistAction::ReleaseHeldCommand() {
  if (ZRLString::IsBlank(fResult.HoldSQLCommandID)) return;
  TActionResult held = fResult;
  held.DataSizeLimit = -1;
  fResult.HoldSQLCommandID.clear();
  Run::Op<TActionResult>(fAppContext, Session(), Op::ExecuteActionNextData(held));
}

void TZvFastPersistAction::Close() {
  ReleaseHeldCommand();
  fResult = TActionResult::Empty();
  fRowIndex = -1;
}

void TZvFastPersistAction::Prepare(TZvRowBufferStructure* AStructure) {
  TActionResult r = Run::Op<TActionResult>(fAppContext, Session(), Op::PrepareAction(fItem));
  if (r.Rows && r.Rows->Get()) AStructure->AssignFrom(r.Rows->Get()->Structure());
}

// The fast persist action: one SQL action of a business class run on the
// backend through its object space's session, its rows served one at a
// time in blocks, SELECT results kept in the object space's query cache
// while query caching is on.
#pragma once

#include "Backend.Db.Types.h"
#include "iObjectSpaces.h"
#include "iProfilerACe.h"
#include "uZvObjects.h"

ZRL_DECLARE_EXCEPTION(EZvReadOnlyAction, Exception);
inline constexpr const char16_t* SZvReadOnlyInTransaction =
    u"Dotaz nelze spustit jen pro čtení: objektový prostor má otevřenou transakci.";

class TZvFastPersistAction : public TZvInterfacedObject,
                             public virtual IZvPersistActionDontUse,
                             public virtual IZvReadOnlyPersistAction,
                             public virtual IZvPersistAction {
 public:
  TZvFastPersistAction(IRef<IZvApplicationContext> AnAppContext, IRef<IZvObjectSpace> AObjectSpace,
                       const TActionItem& AItem);
  void BeforeDestruction() override;

  // IZvCustomPersistAction
  TZvInputRowBuffer* GetInputParams() override { return fItem.Params->Get(); }
  void ReleaseAction() override { ReleaseHeldCommand(); }
  // IZvPersistAction
  bool ReadLine(TZvParameters* AParams) override;
  bool ReadLine() override;
  TZvCustomRowBuffer* GetReadBuffer() override;
  int32_t GetRowsAffected() override { return fResult.RowsAffected; }
  void Execute(bool ACanCache) override;
  void ExecuteSQL(const UnicodeString& ASQL, bool ACanCache) override;
  void Prepare(TZvRowBufferStructure* AStructure) override;
  void Close() override;
  // IZvReadOnlyPersistAction
  void ExecuteReadOnly() override;
  // IZvPersistActionDontUse
  void MarkInputParametersUnstable() override { fItem.UnstableInputParameters = true; }

  const TActionItem& Item() const { return fItem; }
  // The query-cache key: the item's key, then every input but the actual
  // date, date-time and language, each name and value with its length in
  // front so that no two inputs give one key.
  UnicodeString CacheKey();
  // "Name=value" of every "@{Name}" input, split by U+001E; values of
  // secret inputs masked.
  UnicodeString ParameterSuffix();

 private:
  void ReadNext();
  void ReleaseHeldCommand();
  TMaybe<TSessionConnectionItem> Session();
  // Nil unless a profiler is there and enabled.
  IRef<IZvProfiler> Profiler();
  const UnicodeString& MethodSuffix();
  // A result of its own over a copy of the rows.
  static TActionResult Copy(const TActionResult& AResult);

  TActionItem fItem;
  TActionResult fResult;
  int32_t fRowIndex = -1;
  IRef<IZvApplicationContext> fAppContext;
  IRef<IZvObjectSpace> fObjectSpace;
  IRef<IZvProfiler> fProfiler;
  bool fProfilerTaken = false;
  UnicodeString fProfilerMethodSuffix;
};

// Results larger than this never enter the query cache.
constexpr int32_t ZvQueryCacheMaxResultBytes = 0x80000;

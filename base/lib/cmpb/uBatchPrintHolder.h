// What the batch-printing holders share: the count of nested batches (a
// holder prints when the outermost one ends), the object space of the print
// in progress, the sorted records to print and their road to the site
// form's report; and the small helpers of their collections and print
// parameters.
#pragma once

#include <functional>
#include <memory>

#include "StringList.h"
#include "iObjectSpaces.h"

class TSiteForm;
class TZvParameters;
struct IZvCompanyCache;

class TZvBatchPrintHolder : public TObject {
 public:
  ~TZvBatchPrintHolder() override;
  // A batch starts; the outermost one empties the collections.
  int Activate();
  // A batch ends; answers how many are still open.
  int Deactivate();
  const TStringList& PrintList() const { return *fPrintList; }
  int ActivateCounter() const { return fActivateCounter; }

 protected:
  TZvBatchPrintHolder();
  // Empties what the holder collects: the print list here, a holder's own
  // collections in its override.
  virtual void ClearCollections();
  // The print in progress is over: its object space let go of, the
  // collections emptied.
  void Release();
  // Ends a batch for ASite. When it was the outermost one and the
  // company's parameters want the print (AWanted), ACollect gathers the
  // records into the print list (true: there is something to print) with
  // AObjectSpace as the holder's, and they are printed as ASite's report
  // AReportPoint, their identifiers the "ID" list condition;
  // AIsInAsyncRequest says whether the report went on in the background.
  // The holder is released however the print ends.
  int DeactivateAndPrint(const IRef<IZvObjectSpace>& AObjectSpace, TSiteForm* ASite, bool& AIsInAsyncRequest,
                         const TGUID& AReportPoint, const std::function<bool(IZvCompanyCache&)>& AWanted,
                         const std::function<bool()>& ACollect);

  IRef<IZvObjectSpace> fObjectSpace;
  std::unique_ptr<TStringList> fPrintList;

 private:
  int32_t fActivateCounter = 0;
};

// The company cache an object space answers (by identity query, as a
// space aggregates it, or as one of its own classes); nil without.
IRef<IZvCompanyCache> ZvSpaceCompanyCache(const IRef<IZvObjectSpace>& AObjectSpace);
// A sorted list that ignores duplicates (the holders' collections).
std::unique_ptr<TStringList> ZvNewSortedUniqueList();
// The "DYNSQLDEF" list of the print parameters (made when missing) with
// the list condition AConditionID over AList.
void ZvAddDynSqlListCondition(TZvParameters* AParams, const UnicodeString& AConditionID, TStrings* AList);

// The compact data set whose rows come from a dynamic-SQL statement through
// its data-set factory. Its sorter sorts by a business key of the rows'
// class (when the statement sorts by object key or prefers it) or by
// switching the statement's order links; whoever runs the statement reads
// the rows again.
#pragma once

#include "iDynamicSQL.h"
#include "uPackageDataSet.h"

class TZvDynamicSQLDataSetFactory;

class TZvDynSQLCompactDataSet : public TZvCompactDataSet {
 public:
  class TZvSorter : public TZvCustomDatasetKeysSorter {
   public:
    explicit TZvSorter(TZvDynSQLCompactDataSet* ADataSet) : TZvCustomDatasetKeysSorter(ADataSet) {}
    IRef<IZvDynamicSQL> GetDynamicSQL();
    // Every order link unused and unordered.
    void ClearOrders();
    // By the data set's mapping line of the field when it has one, else
    // by the legacy naming rule.
    bool MatchesOrderLink(const UnicodeString& ASortingField, const UnicodeString& AOrderID);
    bool CanSortByKey(const UnicodeString& AName);
    IRef<IZvOrderLink> FindOrderLink(const UnicodeString& AName);

   protected:
    bool DoSortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) override;
    bool DoCanSortField(const UnicodeString& AFieldName) override;
    void DoAfterSort() override;
    // Search keys whose field the statement's "MAIN" data set has.
    bool DoAcceptKey(const TZvBusinessKeyDescRecord& ADesc) override;
    IRef<IZRLFieldsSortCrate> DoGetSortCrate() override;

   private:
    TZvDynSQLCompactDataSet* CompactDataSet() const { return static_cast<TZvDynSQLCompactDataSet*>(DataSet()); }
  };

  // The factory is required and not owned.
  TZvDynSQLCompactDataSet(TComponent* AOwner, TZvDynamicSQLDataSetFactory* ADatasetFactory);
  TZvDynamicSQLDataSetFactory* DatasetFactory() const { return fDatasetFactory; }
  IRef<IZvDynamicSQL> GetDynSQL();
  IRef<IZvDynamicSQL> DynSQL() { return GetDynSQL(); }

 protected:
  IRef<IZRLSorter> CreateSorter() override;

 private:
  TZvDynamicSQLDataSetFactory* fDatasetFactory;
};

// The class information of the compact dynamic-SQL data set (made by its
// statement's factory, so not by streams), registered when the unit starts.
void uDynamicSQLDataSetCompactInitialization();
void uDynamicSQLDataSetCompactFinalization();

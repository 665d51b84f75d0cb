// The raw data set of a statement's data set: it reads its rows through a
// new free-SQL action whose input is a copy of the prepared action of its
// data set ("@{SQL}" and, for a detail, the current values of the master's
// linking fields). The factory makes these data sets for a statement.
#pragma once

#include "uDynamicSQLDataSetFactory.h"
#include "uRawDataSet.h"

inline constexpr int ZvErrDynSqlMasterFieldMissing = 2900;
inline constexpr const char16_t* SZvDynSqlMasterFieldMissing = u"Vazební položka \"%s\" nebyla nalezena na datasetu \"%s\"";

class TZvDynamicSQLRawDataSet : public TZvRawDataSet {
 public:
  TZvDynamicSQLRawDataSet(TComponent* AOwner, TZvDynamicSQLDataSetFactory* ADatasetFactory);

  // A new action of the free-SQL class (action 1, by the user) with the
  // prepared action's input after PreparePersistAction.
  virtual IRef<IZvPersistAction> NewPersistAction();
  // The master's linking field values into the prepared action's input;
  // each replaces the value of an earlier call. A name the master lacks
  // raises ZvError 2900 (fatal).
  void PreparePersistAction();

 private:
  TZvDynamicSQLDataSetFactory* fDatasetFactory;
};

class TZvDynamicSQLRawDataSetFactory : public TZvDynamicSQLDataSetFactory {
 public:
  using TZvDynamicSQLDataSetFactory::TZvDynamicSQLDataSetFactory;
  TZvCustomDataSet* CreateDataset() override { return new TZvDynamicSQLRawDataSet(nullptr, this); }
  static TZvDataSetFactoryClass Class() {
    return [](TZvOnGetDynamicSQLEvent AEvent) { return new TZvDynamicSQLRawDataSetFactory(std::move(AEvent)); };
  }
};

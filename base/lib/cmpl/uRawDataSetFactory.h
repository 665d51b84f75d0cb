// The factory of raw data sets for a statement: each data set reads the
// statement's rows straight from a free-SQL action, one row at a time and
// without business objects. The factory decides the field types of the raw
// columns (the "$DATE" naming rule, the descriptor's Boolean and integer
// columns), runs the statement text through a fresh action on every
// opening, passes the master's linking values as bound inputs and traces to
// the "DynSqlPstAct" log.
#pragma once

#include "DB.h"
#include "uDynamicSQLRawDataSet.h"

class TZvRowBufferStructure;
class TZvDynamicSQLFieldDesc;

class TZvRawDataSetFactory : public TZvDynamicSQLDataSetFactory {
 public:
  using TZvDynamicSQLDataSetFactory::TZvDynamicSQLDataSetFactory;
  static TZvDataSetFactoryClass Class() {
    return [](TZvOnGetDynamicSQLEvent AEvent) { return new TZvRawDataSetFactory(std::move(AEvent)); };
  }

  // A raw data set of this factory with its five events bound here.
  TZvCustomDataSet* CreateDataset() override;

  void HandleInitFieldDefs(TZvCustomDataSet* ADataSet);
  void HandleOpen(TZvCustomDataSet* ADataSet);
  void HandleClose(TZvCustomDataSet* ADataSet);
  void HandleReadRow(TZvCustomDataSet* ADataSet);
  void HandlePerfectFields(TZvCustomDataSet* ADataSet);

  void FillFieldDefs(TZvCustomDataSet* ADataSet, TZvRowBufferStructure& AStructure);
  // Fixed-size types get size 0; every definition is required.
  static void AddFieldDef(TZvCustomDataSet* ADataSet, TFieldType AFieldType, const UnicodeString& AName,
                          int32_t ASize);

 private:
  // The descriptor's field of the data set's own description, by names
  // compared without case; nil when either is missing.
  TZvDynamicSQLFieldDesc* FindFieldDesc(TZvCustomDataSet* ADataSet, const UnicodeString& AFieldName);
};

/*
 * Links data sets to the statement that owns them and to the backend actions that the statement
 * keeps per data set. The statement comes from the callback on every call and is not stored here.
 * GetAction and RenewAction both find the action by the data set's index in the statement, and
 * both need the callback to deliver a statement.
 */
#include "uDynamicSQLDataSetFactory.h"

#include "DB.h"
#include "iFormatSettings.h"
#include "iObjectSpaces.h"
#include "iPersistActions.h"
#include "uRowBuffer.h"

// Sets no callback, so GetDynSQL answers null and the action methods fail their assertion.
TZvDynamicSQLDataSetFactory::TZvDynamicSQLDataSetFactory() = default;

TZvDynamicSQLDataSetFactory::TZvDynamicSQLDataSetFactory(TZvOnGetDynamicSQLEvent AOnGetDynamicSQL)
    : fOnGetDynamicSQL(std::move(AOnGetDynamicSQL)), fFS(ZRLFormatSettings::New()) {}

IRef<IZvDynamicSQL> TZvDynamicSQLDataSetFactory::GetDynSQL() {
  return fOnGetDynamicSQL ? fOnGetDynamicSQL() : nullptr;
}

IRef<IZvPersistAction> TZvDynamicSQLDataSetFactory::GetAction(TZvCustomDataSet* ADataSet) {
  IRef<IZvDynamicSQL> sql = GetDynSQL();
  ZRL_ASSERT(sql);
  return sql->GetSQLAction(sql->IndexOfDataSet(reinterpret_cast<TDataSet*>(ADataSet)));
}

IRef<IZvPersistAction> TZvDynamicSQLDataSetFactory::RenewAction(TZvCustomDataSet* ADataSet) {
  IRef<IZvDynamicSQL> sql = GetDynSQL();
  ZRL_ASSERT(sql);
  const int32_t index = sql->IndexOfDataSet(reinterpret_cast<TDataSet*>(ADataSet));
  IRef<IZvPersistAction> old = sql->GetSQLAction(index);
  ZRL_ASSERT(old);
  // Input 0 of the old action holds the SQL text; it is copied out before the action is replaced.
  const UnicodeString text = old->GetInputParams()->GetStrData(0);
  IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(sql->GetObjectSpace());
  ZRL_ASSERT(services);
  IRef<IZvPersistAction> action = services->GetClassServices(ZvFreeSQLClassID)->GetFastClassAction(1, true);
  action->GetInputParams()->NewStrData(u"@{SQL}", text);
  // The new action takes the same index, so a later GetAction for this data set returns it.
  sql->ExchangeSQLAction(index, action);
  return action;
}

void TZvDynamicSQLDataSetFactory::FieldDataToPsaInputParams(TField* mField, const UnicodeString& mFldName,
                                                            TZvInputRowBuffer* AInputParams) {
  ZRL_ASSERT(mField && AInputParams);
  switch (mField->DataType()) {
    case ftString:
    case ftWideString: AInputParams->NewStrData(mFldName, mField->AsString()); break;
    case ftInteger: AInputParams->NewIntData(mFldName, mField->AsInteger()); break;
    case ftFloat: AInputParams->NewFloatData(mFldName, mField->AsFloat(), dtFloat); break;
    case ftDate:
    case ftTime:
    // Date and time values travel as TDateTime numbers, days since 30 December 1899 with the time
    // as fraction: 2.25 is 1 January 1900, 06:00.
    case ftDateTime: AInputParams->NewFloatData(mFldName, mField->AsDateTime(), dtFloat); break;
    case ftLargeint: AInputParams->NewInt64Data(mFldName, mField->AsLargeInt()); break;
    default: ZRL_ASSERT(false);
  }
}

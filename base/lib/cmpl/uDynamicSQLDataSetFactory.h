// The base of the factories that make a statement's data sets; it gives
// those data sets their statement and their backend actions.
#pragma once

#include <functional>

#include "iDynamicSQL.h"

class TField;
class TZvInputRowBuffer;

// Answers the owning statement.
using TZvOnGetDynamicSQLEvent = std::function<IRef<IZvDynamicSQL>()>;

// The class that runs free SQL.
inline constexpr TGUID ZvFreeSQLClassID{0xC5819FA0, 0xEE61, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};

class TZvDynamicSQLDataSetFactory : public TObject {
 public:
  TZvDynamicSQLDataSetFactory();
  explicit TZvDynamicSQLDataSetFactory(TZvOnGetDynamicSQLEvent AOnGetDynamicSQL);
  ~TZvDynamicSQLDataSetFactory() override = default;
  // Each descendant makes its own kind of data set.
  virtual TZvCustomDataSet* CreateDataset() = 0;

  // Nil when no callback is set.
  IRef<IZvDynamicSQL> GetDynSQL();
  // The statement's action of the data set.
  IRef<IZvPersistAction> GetAction(TZvCustomDataSet* ADataSet);
  // A new free-SQL action with the SQL text of the data set's current
  // action as "@{SQL}", put in its place in the statement.
  IRef<IZvPersistAction> RenewAction(TZvCustomDataSet* ADataSet);
  // The field's value as an input of that name, by the field's data type;
  // a type without a column kind fails an assertion.
  static void FieldDataToPsaInputParams(TField* mField, const UnicodeString& mFldName,
                                        TZvInputRowBuffer* AInputParams);
  const TFormatSettings& FormatSettings() const { return fFS; }

 private:
  TZvOnGetDynamicSQLEvent fOnGetDynamicSQL;
  TFormatSettings fFS;
};

using TZvDataSetFactoryClass = std::function<TZvDynamicSQLDataSetFactory*(TZvOnGetDynamicSQLEvent)>;

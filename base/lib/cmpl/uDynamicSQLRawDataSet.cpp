/*
 * Supplies a data set with its rows by writing the linking values of the master's current record
 * into the input of the action prepared by the factory, then copying that input into a new
 * free-SQL action. The prepared input is shared between calls, so the linking columns of an
 * earlier call are removed before new values go in. NewPersistAction runs PreparePersistAction
 * before it copies; the other order would hand out the values of the previous master record.
 */
#include "uDynamicSQLRawDataSet.h"

#include <vector>

#include "DB.h"
#include "iObjectSpaces.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uRowBuffer.h"

namespace {

// AInputs without the columns named in ANames (each column kept by its
// type: the preparation and the master values write text, integers and
// floats only).
void RawDropColumns(TZvInputRowBuffer* AInputs, const std::vector<UnicodeString>& ANames) {
  TZvRowBufferStructure& st = AInputs->Structure();
  bool any = false;
  for (int32_t i = 0; i < st.FieldCount() && !any; ++i)
    for (const UnicodeString& n : ANames) any = any || AnsiSameText(st.Fields(i).fFieldName, n);
  // With no match the buffer is left as it is, so a first call does not pay for a rebuild.
  if (!any) return;
  TZvInputRowBuffer kept;
  for (int32_t i = 0; i < st.FieldCount(); ++i) {
    const UnicodeString name = st.Fields(i).fFieldName;
    bool drop = false;
    for (const UnicodeString& n : ANames) drop = drop || AnsiSameText(name, n);
    if (drop) continue;
    // The kept columns are copied one by one under their own type, and a type outside these four
    // stops at the assertion.
    switch (st.Fields(i).fDataType) {
      case dtInteger: kept.NewIntDataN(name, AInputs->GetIntDataN(i)); break;
      case dtInt64: kept.NewInt64DataN(name, AInputs->GetInt64DataN(i)); break;
      case dtFloat: kept.NewFloatDataN(name, AInputs->GetFloatDataN(i)); break;
      case dtString: kept.NewStrDataN(name, AInputs->GetStrDataN(i)); break;
      default: ZRL_ASSERT_MSG(false, u"uDynamicSQLRawDataSet");
    }
  }
  AInputs->AssignFrom(&kept);
}

}  // namespace

TZvDynamicSQLRawDataSet::TZvDynamicSQLRawDataSet(TComponent* AOwner, TZvDynamicSQLDataSetFactory* ADatasetFactory)
    : TZvRawDataSet(AOwner), fDatasetFactory(ADatasetFactory) {}

void TZvDynamicSQLRawDataSet::PreparePersistAction() {
  IRef<IZvPersistAction> prepared = fDatasetFactory->GetAction(this);
  ZRL_ASSERT(prepared);
  TDataSource* source = MasterSource();
  // Without a master there is nothing to link, and the prepared input stays unchanged.
  if (!source || !source->DataSet()) return;
  TDataSet* master = source->DataSet();
  std::vector<UnicodeString> names;
  UnicodeString text = MasterFields();
  while (!text.empty()) {
    const UnicodeString name = ZvToken(text, u" ,;");
    if (name.empty()) break;
    // All names are checked before the input is touched, so a missing field leaves the earlier
    // values in place.
    if (!master->FindField(name))
      throw ZvError(ZvErrDynSqlMasterFieldMissing, Format(SZvDynSqlMasterFieldMissing, {name, master->Name()}),
                    esFatal);
    names.push_back(name);
  }
  TZvInputRowBuffer* inputs = prepared->GetInputParams();
  RawDropColumns(inputs, names);
  for (const UnicodeString& name : names)
    TZvDynamicSQLDataSetFactory::FieldDataToPsaInputParams(master->FindField(name), name, inputs);
}

IRef<IZvPersistAction> TZvDynamicSQLRawDataSet::NewPersistAction() {
  IRef<IZvPersistAction> prepared = fDatasetFactory->GetAction(this);
  PreparePersistAction();
  IRef<IZvDynamicSQL> sql = fDatasetFactory->GetDynSQL();
  ZRL_ASSERT(sql);
  IRef<IZvObjectSpaceInternalServices> services = IntfCast<IZvObjectSpaceInternalServices>(sql->GetObjectSpace());
  IRef<IZvPersistAction> action = services->GetClassServices(ZvFreeSQLClassID)->GetFastClassAction(1, true);
  action->GetInputParams()->AssignFrom(prepared->GetInputParams());
  return action;
}

/*
 * Feeds raw data sets from a persist action. On opening, the data set first calls
 * HandleInitFieldDefs, which prepares the action and turns its columns into field definitions,
 * then HandlePerfectFields if it made its own fields, then HandleOpen, which renews the action and
 * executes it. HandleReadRow moves one line per call into the active row until the action has no
 * more. The data set's name has to match one in the statement's descriptor, or the labels and type
 * corrections are left out.
 */
#include "uRawDataSetFactory.h"

#include "iObjectSpaces.h"
#include "iPersistActions.h"
#include "uCoreFunc.h"
#include "uDBFunc.h"
#include "uError.h"
#include "uLogs.h"
#include "uRowBuffer.h"

namespace {

// Nil for a log that is missing or inactive, so Trace writes nothing then.
TZvCustomLog* PstActLog() {
  TZvCustomLog* log = ZvLogByName(u"DynSqlPstAct");
  return log && log->GetActive() ? log : nullptr;
}

void Trace(TZvLogLevel ALevel, const char16_t* AFormat, TZvCustomDataSet* ADataSet) {
  if (TZvCustomLog* log = PstActLog()) log->WriteEventFmt(ALevel, AFormat, {ADataSet->Name()});
}

TZvDynamicSQLRawDataSet* AsRaw(TZvCustomDataSet* ADataSet) {
  ZRL_ASSERT(ADataSet != nullptr);
  auto* raw = dynamic_cast<TZvDynamicSQLRawDataSet*>(ADataSet);
  ZRL_ASSERT(raw != nullptr);
  return raw;
}

}  // namespace

TZvCustomDataSet* TZvRawDataSetFactory::CreateDataset() {
  // The handlers capture this factory as a plain pointer, so it has to outlive the data set.
  auto* ds = new TZvDynamicSQLRawDataSet(nullptr, this);
  ds->OnInitFieldDefs = [this](TZvCustomDataSet* d) { HandleInitFieldDefs(d); };
  ds->OnOpen = [this](TZvCustomDataSet* d) { HandleOpen(d); };
  ds->OnClose = [this](TZvCustomDataSet* d) { HandleClose(d); };
  ds->OnReadRow = [this](TZvCustomDataSet* d) { HandleReadRow(d); };
  ds->OnPerfectFields = [this](TZvCustomDataSet* d) { HandlePerfectFields(d); };
  return ds;
}

TZvDynamicSQLFieldDesc* TZvRawDataSetFactory::FindFieldDesc(TZvCustomDataSet* ADataSet,
                                                             const UnicodeString& AFieldName) {
  IRef<IZvDynamicSQL> sql = GetDynSQL();
  TZvDynamicSQLDescriptor* desc = sql ? sql->GetDescriptor() : nullptr;
  if (!desc) return nullptr;
  TZvDynamicSQLDatasetDesc* dsDesc = desc->DataSetByName(ADataSet->Name());
  return dsDesc ? dsDesc->FieldByName(AFieldName) : nullptr;
}

void TZvRawDataSetFactory::HandleInitFieldDefs(TZvCustomDataSet* ADataSet) {
  IRef<IZvPersistAction> action = GetAction(ADataSet);
  ZRL_ASSERT(action);
  TZvRowBufferStructure structure(nullptr);
  if (ZvGetActualDatabaseType() == dbMSSQL) {
    // The server prepares the whole text as one bound input; the master's
    // values follow as inputs of their own, never pasted into the text.
    TZvInputRowBuffer* inputs = action->GetInputParams();
    // The text is copied before Clear empties the inputs that hold it.
    const UnicodeString text = inputs->GetStrData(0);
    inputs->Clear();
    inputs->NewStrData(u"@{SQL}", text);
    TDataSource* source = ADataSet->MasterSource();
    if (source && source->DataSet()) {
      TDataSet* master = source->DataSet();
      UnicodeString rest = ADataSet->MasterFields();
      while (!rest.empty()) {
        const UnicodeString name = ZvToken(rest, u" ,;");
        if (name.empty()) break;
        TField* field = master->FindField(name);
        // A linking name the master lacks ends the opening with a fatal error, before the action
        // is prepared.
        if (!field)
          throw ZvError(ZvErrDynSqlMasterFieldMissing, Format(SZvDynSqlMasterFieldMissing, {name, master->Name()}),
                        esFatal);
        FieldDataToPsaInputParams(field, name, inputs);
      }
    }
  }
  action->Prepare(&structure);
  FillFieldDefs(ADataSet, structure);
}

void TZvRawDataSetFactory::FillFieldDefs(TZvCustomDataSet* ADataSet, TZvRowBufferStructure& AStructure) {
  ADataSet->FieldDefs().Clear();
  const bool oracle = ZvGetActualDatabaseType() == dbOracle;
  for (int32_t i = 0; i < AStructure.FieldCount(); ++i) {
    const TZvRowBufferField& column = AStructure.Fields(i);
    // The column's own type comes first, the descriptor's type replaces it for one-character
    // strings and for Oracle floats, and a name holding $DATE has the last word. A float column
    // Paid$Date thus becomes ftDateTime whatever the descriptor says.
    TFieldType type = ZvFieldTypeFromDataType(column.fDataType);
    const bool isString = column.fDataType == dtString;
    if ((isString && column.GetCharLength() == 1) || (oracle && column.fDataType == dtFloat))
      if (TZvDynamicSQLFieldDesc* f = FindFieldDesc(ADataSet, column.fFieldName))
        type = ZvFieldTypeFromDataType(f->DataType);
    if (AnsiUpperCase(column.fFieldName).find(u"$DATE") != UnicodeString::npos) type = ftDateTime;
    // The size follows the raw column even where the type was replaced; AddFieldDef drops it for
    // fixed-size types.
    const int32_t size = isString ? column.GetCharLength() : column.GetDataSize();
    AddFieldDef(ADataSet, type, column.fFieldName, size);
  }
}

void TZvRawDataSetFactory::AddFieldDef(TZvCustomDataSet* ADataSet, TFieldType AFieldType, const UnicodeString& AName,
                                       int32_t ASize) {
  ADataSet->FieldDefs().Add(AName, AFieldType, ZvIsFixedSizeFieldType(AFieldType) ? 0 : ASize, true);
}

void TZvRawDataSetFactory::HandleOpen(TZvCustomDataSet* ADataSet) {
  TZvDynamicSQLRawDataSet* raw = AsRaw(ADataSet);
  IRef<IZvDynamicSQL> sql = GetDynSQL();
  ZRL_ASSERT(sql);
  // With NoSelect set, the action is neither renewed nor executed.
  if (sql->GetNoSelect()) return;
  IRef<IZvPersistAction> action = RenewAction(raw);
  raw->PreparePersistAction();
  action->Close();
  Trace(logNotice, u"Opening Dataset (%s)", raw);
  action->Execute(true);
}

void TZvRawDataSetFactory::HandleReadRow(TZvCustomDataSet* ADataSet) {
  TZvDynamicSQLRawDataSet* raw = AsRaw(ADataSet);
  IRef<IZvPersistAction> action = GetAction(raw);
  ZRL_ASSERT(action);
  // Step has already made the target slot active, so the line lands directly in the ring; after
  // SetEOF, Step returns to the previous slot.
  if (action->ReadLine(raw->GetRow())) {
    Trace(logDebug, u"Reading Row (%s)", raw);
  } else {
    Trace(logDebug, u"Setting EOF (%s)", raw);
    raw->SetEOF();
  }
}

void TZvRawDataSetFactory::HandleClose(TZvCustomDataSet* ADataSet) { Trace(logInfo, u"Closing Dataset (%s)", ADataSet); }

// Fields and definitions are paired by position, as InternalOpen calls this right after creating
// the fields; the smaller count bounds the loop. A described date-time field gets the short date
// format, while a field without a description is left alone.
void TZvRawDataSetFactory::HandlePerfectFields(TZvCustomDataSet* ADataSet) {
  const int n = std::min(ADataSet->FieldCount(), ADataSet->FieldDefs().Count());
  for (int i = 0; i < n; ++i) {
    TZvDynamicSQLFieldDesc* desc = FindFieldDesc(ADataSet, ADataSet->FieldDefs()[i]->Name());
    if (!desc) continue;
    TField* field = ADataSet->Fields()[i];
    field->SetDisplayLabel(desc->DisplayLabel);
    if (auto* dt = dynamic_cast<TDateTimeField*>(field)) dt->SetDisplayFormat(FormatSettings().ShortDateFormat);
  }
}

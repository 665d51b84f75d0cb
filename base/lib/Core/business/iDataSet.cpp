#include "iDataSet.h"

TFieldToEvaluatorData TFieldToEvaluatorData::Create(TField* AField) {
  TFieldToEvaluatorData r;
  if (!AField) return r;
  r.DataType = AField->DataType();
  switch (r.DataType) {
    case ftString: case ftVarBytes: case ftMemo: case ftWideString: case ftGuid:
      r.DataString = AField->AsString();
      break;
    case ftSmallint: case ftInteger: case ftWord:
      r.DataInt = AField->AsInteger();
      break;
    case ftBoolean:
      r.DataBoolean = AField->AsBoolean();
      break;
    case ftFloat: case ftCurrency: case ftBCD:
      r.DataDouble = AField->AsFloat();
      break;
    case ftDate: case ftTime: case ftDateTime:
      r.DataString = AField->AsString();
      r.DataDouble = AField->AsFloat();
      break;
    default:
      r.DataType = ftUnknown;
      break;
  }
  return r;
}

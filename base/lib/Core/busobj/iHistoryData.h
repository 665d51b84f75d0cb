// History data of business objects: fields whose values are valid from a
// date on. The object shows the values valid at its actual date and
// records changes under its date of change; the host's history class
// stores the dated values.
//
// The history data are three levels of parameters: one dtList member per
// history field named by its code; in it one dtList entry per dated value,
// named by its valid-from date (FloatToStr); in each entry "Value",
// "ValidFrom" (dtDateTime) and "Status" (0 unchanged, 1 changed, 2 new,
// 3 deleted), read by position.
#pragma once

#include "Interfaces.h"
#include "SysUtils.h"
#include "iBusinessStructure.h"

class TZvParameters;

struct IZvHistoryBusinessObject : public virtual IInterface {
  static constexpr TGUID IID{0x1FAEE549, 0x2B35, 0x4391, {0xA1, 0x5E, 0x24, 0x28, 0x1A, 0x29, 0x1B, 0x03}};
  virtual TDateTime GetActualDate() = 0;
  virtual void SetActualDate(TDateTime AValue) = 0;
  virtual TDateTime GetDateOfChange() = 0;
  virtual void SetDateOfChange(TDateTime AValue) = 0;
  virtual TDateTime GetMinDateOfChange() = 0;
  virtual bool HasHistory() = 0;
  virtual void PrepareDateOfChange() = 0;
  virtual bool GetFieldHistoryWithDeleted(int32_t AFieldCode, TZvParameters* AHistory) = 0;
  virtual bool GetFieldHistory(int32_t AFieldCode, TZvParameters* AHistory) = 0;
  virtual bool SetFieldHistory(int32_t AFieldCode, TZvParameters* AHistory) = 0;
  virtual TDateTime GetHistoryMinDate() = 0;
  virtual UnicodeString HistoryDataTableName() = 0;
  virtual int32_t GetOldestHistoryIndex(TZvParameters* AHistory) = 0;
};

// The host's class of history data.
inline constexpr TGUID CLSID_ZvHistoryData{0x08D893E3, 0xCDD5, 0x48B3, {0x9A, 0x08, 0x75, 0x1C, 0xB1, 0xF7, 0x6B, 0x5B}};
struct IZvHistoryDataClass : public virtual IInterface {
  static constexpr TGUID IID{0x97A43D61, 0x88C7, 0x4F02, {0xB8, 0x64, 0x89, 0xEC, 0xFA, 0xE3, 0x79, 0x7A}};
  virtual void DeleteHistoryData(const UnicodeString& ATableName, const TGUID& AClassID, const UnicodeString& AOID) = 0;
  virtual void FillHistoryData(const UnicodeString& ATableName, const TGUID& AClassID, const UnicodeString& AOID,
                               TZvParameters* AValues, const IRef<IZvFieldsStructure>& AFields) = 0;
  virtual void SaveHistoryData(const UnicodeString& ATableName, const TGUID& AClassID, const UnicodeString& AOID,
                               TZvParameters* AValues) = 0;
};

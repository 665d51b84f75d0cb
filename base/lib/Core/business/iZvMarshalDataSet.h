// The little of a data set that the marshaller needs to turn one into a
// data tree and back. A data-set class offers it by deriving from
// IZvMarshalDataSet; the marshaller never owns the data set it is given.
//
// Field types travel as the platform's field-type ordinals; the constants
// below name the ones the marshaller knows.
#pragma once

#include "Bookmark.h"
#include "System.h"

enum TZvMarshalFieldType : int32_t {
  zftUnknown = 0,
  zftString = 1,
  zftSmallint = 2,
  zftInteger = 3,
  zftWord = 4,
  zftBoolean = 5,
  zftFloat = 6,
  zftCurrency = 7,
  zftBCD = 8,
  zftDate = 9,
  zftTime = 10,
  zftDateTime = 11,
  zftBytes = 12,
  zftVarBytes = 13,
  zftAutoInc = 14,
  zftBlob = 15,
  zftMemo = 16,
  zftFmtMemo = 18,
  zftWideString = 24,
  zftLargeint = 25,
  zftGuid = 35,
  zftTimeStamp = 36,
  zftWideMemo = 39,
};

// One field definition: name, field-type ordinal, size.
struct TZvMarshalFieldDef {
  UnicodeString Name;
  int32_t DataType = zftUnknown;
  int32_t Size = 0;
  bool Required = false;
};

// Modes follow the platform's data sets: Edit on an empty data set starts
// nothing; Append first posts a changed pending record (an unchanged one is
// dropped) and starts a new one at the end; Post and Cancel end the pending
// record (nothing in browse mode); Delete drops a pending edit, then deletes
// the current record. Field positions count from 0 in field order; a null
// field answers its empty value (empty text, 0, false, no bytes).
class IZvMarshalDataSet {
 public:
  virtual bool GetActive() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;

  virtual int GetFieldDefCount() = 0;
  virtual TZvMarshalFieldDef GetFieldDef(int AIndex) = 0;
  virtual void ClearFieldDefs() = 0;
  virtual void AddFieldDef(const TZvMarshalFieldDef& ADef) = 0;

  // Fields of the open data set.
  virtual int GetFieldCount() = 0;
  virtual int32_t GetFieldDataType(int AIndex) = 0;

  virtual bool IsEmpty() = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() = 0;
  virtual TBookmark GetBookmark() = 0;
  // Nothing when the bookmark's record is gone.
  virtual void GotoBookmark(const TBookmark& ABookmark) = 0;

  virtual void Append() = 0;
  virtual void Edit() = 0;
  virtual void Post() = 0;
  virtual void Cancel() = 0;
  virtual void Delete() = 0;

  virtual UnicodeString GetAsString(int AField) = 0;
  virtual int32_t GetAsInteger(int AField) = 0;
  virtual bool GetAsBoolean(int AField) = 0;
  virtual double GetAsFloat(int AField) = 0;
  virtual int64_t GetAsLargeInt(int AField) = 0;
  virtual TBytes GetAsBytes(int AField) = 0;
  virtual void SetAsString(int AField, const UnicodeString& AValue) = 0;
  virtual void SetAsInteger(int AField, int32_t AValue) = 0;
  virtual void SetAsBoolean(int AField, bool AValue) = 0;
  virtual void SetAsFloat(int AField, double AValue) = 0;
  virtual void SetAsLargeInt(int AField, int64_t AValue) = 0;
  virtual void SetAsBytes(int AField, const TBytes& AValue) = 0;

 protected:
  ~IZvMarshalDataSet() = default;
};

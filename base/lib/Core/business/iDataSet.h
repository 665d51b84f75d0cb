// What data sets offer expression evaluators and other readers by field
// name: a field's current value as a small typed record and its display
// text. The framework's data sets implement it; evaluators read data-set
// fields only through it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "DB.h"

// One field's value of the current record. Dates and times carry both their
// text and their day number; a missing field or one of a type no reader
// takes is ftUnknown.
struct TFieldToEvaluatorData {
  TFieldType DataType = ftUnknown;
  int64_t DataInt = 0;
  double DataDouble = 0;
  UnicodeString DataString;
  bool DataBoolean = false;

  // Filled from the field's current value; nil gives the empty record.
  static TFieldToEvaluatorData Create(TField* AField);
};

struct IZvDataSetToEvaluator : public virtual IInterface {
  static constexpr TGUID IID{0x6B1D4C2A, 0x83E1, 0x4F0B, {0x9C, 0x5E, 0x21, 0x7A, 0x40, 0xD3, 0x1B, 0x8F}};
  // The empty record (ftUnknown) for a name the data set does not have.
  virtual TFieldToEvaluatorData GetFieldToEvaluatorData(const UnicodeString& AFieldName) = 0;
  // Empty for a name the data set does not have.
  virtual UnicodeString GetFieldDisplayText(const UnicodeString& AFieldName) = 0;
};

struct IZvDatasetFields : public virtual IInterface {
  static constexpr TGUID IID{0xCCE68886, 0xF694, 0x4AF6, {0xBD, 0xD2, 0x4C, 0x0C, 0xF7, 0x09, 0x33, 0x81}};
  virtual bool GetHasUnicodeData(const UnicodeString& AFieldName) = 0;
};

// The data-set error of the framework's data-set helpers.
ZRL_DECLARE_EXCEPTION(EZvDataSetException, Exception);
inline constexpr const char16_t* SZvBookmarkSize = u"Data bookmarku nemají odpovídající velikost.";

// A data bookmark is 8 bytes holding an object's handle of the one handle
// table, low byte first, never its address: a bookmark of an object that is
// gone resolves to nil instead of dangling.
class CFxBookmark {
 public:
  // The object the bookmark names, nil once it is gone; a bookmark of
  // another size raises EZvDataSetException.
  static TObject* BookmarkToObject(const TBytes& ABookmark);
  static TBytes HandleToBookmark(int64_t AHandle);
  // The handle of an 8-byte bookmark (the caller checks the size).
  static int64_t BookmarkToHandle(const TBytes& ABookmark);
};

// A data link with an Enabled switch: while off, its control hears nothing
// from the data set; switched on again, the link replays the state. The
// links count no references through it (their owner frees them).
struct IZvDataSetDataLink : public virtual IInterface {
  static constexpr TGUID IID{0xB041F830, 0xD1D1, 0x4302, {0xB4, 0xF7, 0xE8, 0x33, 0x81, 0xD5, 0x77, 0xED}};
  virtual bool GetEnabled() = 0;
  virtual void SetEnabled(bool Value) = 0;
};

// A list of bookmarks.
class TZvBookmarks : public std::vector<TBytes> {
 public:
  // AComparison answers below 0, 0 or above 0; equal bookmarks keep their order.
  void Sort(const std::function<int(const TBytes&, const TBytes&)>& AComparison);
};

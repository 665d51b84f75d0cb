/*
 * Turns a field's current value into a small typed record, and an object's handle into an 8-byte
 * bookmark and back. DataType tells the reader which members of the record were filled. Bookmarks
 * are resolved through the handle table, and a list of them is sorted by a comparison the caller
 * supplies.
 */
#include "iDataSet.h"

#include <algorithm>

#include "uObjectHandles.h"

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
      // Drops the field's own type, so that a reader does not take an unfilled member for a value.
      r.DataType = ftUnknown;
      break;
  }
  return r;
}

TBytes CFxBookmark::HandleToBookmark(int64_t AHandle) {
  TBytes b(8);
  // Handle 258 (0x0102) gives the bytes 2, 1 and six zeros.
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(static_cast<uint64_t>(AHandle) >> (8 * i));
  return b;
}

int64_t CFxBookmark::BookmarkToHandle(const TBytes& ABookmark) {
  uint64_t h = 0;
  for (int i = 0; i < 8 && i < static_cast<int>(ABookmark.size()); ++i)
    h |= static_cast<uint64_t>(ABookmark[i]) << (8 * i);
  return static_cast<int64_t>(h);
}

TObject* CFxBookmark::BookmarkToObject(const TBytes& ABookmark) {
  if (ABookmark.size() != 8)
    throw EZvDataSetException(SZvBookmarkSize);
  return TZvObjectHandles::Lookup(BookmarkToHandle(ABookmark));
}

void TZvBookmarks::Sort(const std::function<int(const TBytes&, const TBytes&)>& AComparison) {
  // Only a result below 0 counts as less, because the sort needs a strict order.
  std::stable_sort(begin(), end(), [&](const TBytes& a, const TBytes& b) { return AComparison(a, b) < 0; });
}

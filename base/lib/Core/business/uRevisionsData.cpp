/*
 * Appends revisions to the container and answers them by position. AddItem compares nothing with
 * the items already there, so a repeated identifier simply makes a second item.
 */
#include "uRevisionsData.h"

#include "Classes.h"

TZvRevisionsDataItem* TZvRevisionsData::AddItem(const UnicodeString& AnID, const UnicodeString& ADescription,
                                                TDateTime ADate, const UnicodeString& AnAuthorName, int32_t ARevision,
                                                const UnicodeString& ARevidedID) {
  fItems.push_back(
      std::make_unique<TZvRevisionsDataItem>(AnID, ADescription, ADate, AnAuthorName, ARevision, ARevidedID));
  return fItems.back().get();
}

TZvRevisionsDataItem* TZvRevisionsData::GetItems(int32_t AnIndex) const {
  if (AnIndex < 0 || AnIndex >= GetCount()) throw EListError(Format(SListIndexError, {AnIndex}));
  return fItems[static_cast<size_t>(AnIndex)].get();
}

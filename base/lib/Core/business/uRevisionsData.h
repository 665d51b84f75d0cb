// The stored revisions of one business object, in the order they were read.
#pragma once

#include <memory>
#include <vector>

#include "SysUtils.h"

// One revision, fixed once constructed: the values are set here and the class offers only getters.
class TZvRevisionsDataItem : public TObject {
 public:
  // Four of the parameters are strings, so two of them passed in swapped order still compile.
  TZvRevisionsDataItem(const UnicodeString& AnID, const UnicodeString& ADescription, TDateTime ADate,
                       const UnicodeString& AnAuthorName, int32_t ARevision, const UnicodeString& ARevidedID)
      : fRevision(ARevision), fDescription(ADescription), fAuthorName(AnAuthorName), fDate(ADate), fID(AnID),
        fRevidedID(ARevidedID) {}
  int32_t Revision() const { return fRevision; }
  const UnicodeString& Description() const { return fDescription; }
  const UnicodeString& AuthorName() const { return fAuthorName; }
  TDateTime Date() const { return fDate; }
  const UnicodeString& ID() const { return fID; }
  const UnicodeString& RevidedID() const { return fRevidedID; }

 private:
  int32_t fRevision;
  UnicodeString fDescription;
  UnicodeString fAuthorName;
  TDateTime fDate;
  UnicodeString fID;
  UnicodeString fRevidedID;
};

// Positions run from 0 to GetCount() - 1 in the order of the AddItem calls. Each item is allocated
// on its own, so a pointer to it stays good while the list grows.
class TZvRevisionsData : public TObject {
 public:
  // The container owns the item it answers.
  TZvRevisionsDataItem* AddItem(const UnicodeString& AnID, const UnicodeString& ADescription, TDateTime ADate,
                                const UnicodeString& AnAuthorName, int32_t ARevision, const UnicodeString& ARevidedID);
  // Destroys the items, so pointers got from AddItem or GetItems must not be used afterwards.
  void Clear() { fItems.clear(); }
  int32_t GetCount() const { return static_cast<int32_t>(fItems.size()); }
  // A bad index is the list's index error.
  TZvRevisionsDataItem* GetItems(int32_t AnIndex) const;

 private:
  std::vector<std::unique_ptr<TZvRevisionsDataItem>> fItems;
};

/*
 * Tests membership before it adds or removes a single bookmark, so selecting one twice changes
 * nothing; the bulk add goes without that test.
 */
#include "uHelperTBookMarkList.h"

#include <vector>

#include "uVclDBGrids.h"


void TBookmarkListHelper::Select(TBookmarkList& L, const TBytes& Bookmark) {
  if (!Bookmark.empty() && !L.Contains(Bookmark)) L.AddBookmark(Bookmark);
}

void TBookmarkListHelper::Unselect(TBookmarkList& L, const TBytes& Bookmark) {
  if (!Bookmark.empty() && L.Contains(Bookmark)) L.RemoveBookmark(Bookmark);
}

void TBookmarkListHelper::Toggle(TBookmarkList& L, const TBytes& Bookmark) {
  if (Bookmark.empty()) return;
  if (L.Contains(Bookmark))
    L.RemoveBookmark(Bookmark);
  else
    L.AddBookmark(Bookmark);
}

void TBookmarkListHelper::AddFrom(TBookmarkList& L, TBookmarkList& Other) {
  // Walks a copy, so the loop stays valid even if both arguments are the same list.
  for (const TBytes& b : std::vector<TBytes>(Other.ToArray())) L.AddBookmark(b);
}

// The selection operations the framework's grids call on a bookmark list:
// select, unselect and toggle one bookmark (empty bookmarks change
// nothing), and add every member of another list.
#pragma once

#include "System.h"

class TBookmarkList;

struct TBookmarkListHelper {
  static void Select(TBookmarkList& L, const TBytes& Bookmark);
  static void Unselect(TBookmarkList& L, const TBytes& Bookmark);
  static void Toggle(TBookmarkList& L, const TBytes& Bookmark);
  static void AddFrom(TBookmarkList& L, TBookmarkList& Other);
};

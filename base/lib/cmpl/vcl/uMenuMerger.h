// The menu merger: puts a source menu (an agenda form's) into a target
// menu and takes it out again, last merge first. Items of one level match
// by component name (letter case counts); a matched target item takes the
// source item's properties and its sub-items merge in turn, an unmatched
// source item is copied with its whole sub-tree. A source caption that
// begins with ">" keeps its inserted copy behind every other item of its
// parent, and the ">" never shows in the target.
#pragma once

#include "System.h"
#include "iGenericsCollections.h"

class TComponent;
class TMenu;
class TMenuItem;

// The record of one merge.
class TZvPreviouslyMenuInfo {
 public:
  TZvPreviouslyMenuInfo();
  ~TZvPreviouslyMenuInfo();
  TZvPreviouslyMenuInfo(const TZvPreviouslyMenuInfo&) = delete;
  TZvPreviouslyMenuInfo& operator=(const TZvPreviouslyMenuInfo&) = delete;

  void AddRightmostMenuItem(TMenuItem* AItem);
  void AddCreatedMenuItem(TMenuItem* AItem);
  // -1 when the item is not a rightmost one (by identity).
  int IndexOfAddRightmostMenuItem(TMenuItem* AItem);
  TMenuItem* GetRightmostMenuItem(int AIndex);
  TMenuItem* GetCreatedMenuItem(int AIndex);
  int GetRightmostMenuItemCount();
  int GetCreatedMenuItemCount();
  void DeleteCreatedMenuItem(int AIndex);

  TMenu* SourceMenu() const { return fSourceMenu; }
  // The copy of the target's items taken just before the merge.
  TMenu* OldMenu() const { return fOldMenu; }
  // "M" and a new packed GUID: the names of the copies begin with it.
  const UnicodeString& OldMenuCode() const { return fOldMenuCode; }

 private:
  friend class TZvMenuMerger;
  TMenu* fSourceMenu = nullptr;
  IRef<IZvList<TMenuItem*>> fRightmostMenuItems;
  TMenu* fOldMenu = nullptr;
  IRef<IZvList<TMenuItem*>> fCreatedMenuItems;
  UnicodeString fOldMenuCode;
};

class TZvMenuMerger {
 public:
  TZvMenuMerger();
  // Frees the records left, undoing nothing.
  ~TZvMenuMerger();
  TZvMenuMerger(const TZvMenuMerger&) = delete;
  TZvMenuMerger& operator=(const TZvMenuMerger&) = delete;

  // AOwner owns every item the merge inserts. A failure undoes the merge
  // and passes on.
  void Merge(TComponent* AOwner, TMenu* ATargetMenu, TMenu* ASourceMenu);
  // Undoes the current merge; AItems is the target's root item. Nothing
  // without a merge.
  void UnMerge(TMenuItem* AItems);
  // Raises the inconsistency error in a development build when a merge is
  // left; nothing else.
  void UnMergeAll(TMenuItem* AItems);
  int MergeCount();
  // The inconsistency text (both lines).
  static UnicodeString InconsistencyText();
  // The build's version type the consistency check asks (tests set it;
  // nullptr: the build's own).
  static void SetVersionTypeSource(int (*ASource)());

 private:
  TZvPreviouslyMenuInfo* GetLastMenuInfo();
  void CopyMenuItemProperties(TMenuItem* ATarget, TMenuItem* ASource, bool AUnMerging, bool ACaptionOnly);
  void CopyOldMenuItems(TMenuItem* AOld, TMenuItem* AItems);
  void RestoreOldMenuItems(TMenuItem* ATarget, TMenuItem* AOld);
  IRef<IZvList<TZvPreviouslyMenuInfo*>> fPreviouslyMenusList;
};


/*
 * Merges menus by changing the target in place while keeping a record from which it can be put
 * back. Merge pushes a record, copies the target's items into a hidden menu under prefixed names,
 * then walks the source tree, overwriting matched items and inserting copies of the rest. UnMerge
 * takes the last record, deletes the inserted copies from newest to oldest, restores the matched
 * items from the hidden menu and drops the record. The helper methods find their record through
 * GetLastMenuInfo, so merges behave as a stack: they must be undone in reverse order, with the
 * same target.
 */
#include "uMenuMerger.h"

#include "Menus.h"
#include "TypInfo.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLGuids.h"
#include "uCtlFunc.h"
#include "uVers.h"

namespace {

// One setting for the whole process: a source set here answers for every TZvMenuMerger, and
// nullptr goes back to ZvGetVersionType.
int (*gMergerVersionType)() = nullptr;

int MergerVersionType() { return gMergerVersionType ? gMergerVersionType() : static_cast<int>(ZvGetVersionType()); }

// The owner of an item: a menu's root item stands for its menu.
TComponent* MergerItemOwner(TMenuItem* AItem) {
  // The root item has no parent, yet it is the Items() of its menu; both tests together tell it
  // from a free-standing item. Copies of top-level items are therefore owned by the target menu
  // itself.
  if (!AItem->Parent() && AItem->GetParentMenu() && AItem->GetParentMenu()->Items() == AItem)
    return AItem->GetParentMenu();
  return AItem->Owner();
}

// A new menu of the target's own class, owned by the target.
TMenu* MergerNewMenuLike(TMenu* ATarget) {
  // The class record is tried first so that a target of a derived menu class gets a hidden menu of
  // the same class. The casts below serve classes without a usable CreateOwned.
  if (TZvClassRef info = ZvClassInfoOf(ATarget); info && info->CreateOwned)
    if (auto* m = dynamic_cast<TMenu*>(info->CreateOwned(ATarget))) return m;
  if (dynamic_cast<TPopupMenu*>(ATarget)) return new TPopupMenu(ATarget);
  if (dynamic_cast<TMainMenu*>(ATarget)) return new TMainMenu(ATarget);
  return new TMenu(ATarget);
}

// An empty caption is tested first, so ACaption[0] is read only when there is a character.
bool MergerRightmost(const UnicodeString& ACaption) { return !ACaption.empty() && ACaption[0] == u'>'; }

}  // namespace

// ---------------------------------------------------------------------------

TZvPreviouslyMenuInfo::TZvPreviouslyMenuInfo()
    : fRightmostMenuItems(CFxCollectionsFactory<TMenuItem*>::NewList()),
      fCreatedMenuItems(CFxCollectionsFactory<TMenuItem*>::NewList()) {}

TZvPreviouslyMenuInfo::~TZvPreviouslyMenuInfo() = default;

void TZvPreviouslyMenuInfo::AddRightmostMenuItem(TMenuItem* AItem) { fRightmostMenuItems->Add(AItem); }
void TZvPreviouslyMenuInfo::AddCreatedMenuItem(TMenuItem* AItem) { fCreatedMenuItems->Add(AItem); }
int TZvPreviouslyMenuInfo::IndexOfAddRightmostMenuItem(TMenuItem* AItem) { return fRightmostMenuItems->IndexOf(AItem); }
TMenuItem* TZvPreviouslyMenuInfo::GetRightmostMenuItem(int AIndex) { return fRightmostMenuItems->GetItem(AIndex); }
TMenuItem* TZvPreviouslyMenuInfo::GetCreatedMenuItem(int AIndex) { return fCreatedMenuItems->GetItem(AIndex); }
int TZvPreviouslyMenuInfo::GetRightmostMenuItemCount() { return fRightmostMenuItems->GetCount(); }
int TZvPreviouslyMenuInfo::GetCreatedMenuItemCount() { return fCreatedMenuItems->GetCount(); }
void TZvPreviouslyMenuInfo::DeleteCreatedMenuItem(int AIndex) { fCreatedMenuItems->Delete(AIndex); }

// ---------------------------------------------------------------------------

TZvMenuMerger::TZvMenuMerger() : fPreviouslyMenusList(CFxCollectionsFactory<TZvPreviouslyMenuInfo*>::NewList()) {}

TZvMenuMerger::~TZvMenuMerger() {
  // The hidden menus are not deleted here; they were created with the target menu as their owner,
  // which frees them.
  for (int i = 0; i < fPreviouslyMenusList->GetCount(); ++i) delete fPreviouslyMenusList->GetItem(i);
  fPreviouslyMenusList->Clear();
}

void TZvMenuMerger::SetVersionTypeSource(int (*ASource)()) { gMergerVersionType = ASource; }

int TZvMenuMerger::MergeCount() { return fPreviouslyMenusList->GetCount(); }

TZvPreviouslyMenuInfo* TZvMenuMerger::GetLastMenuInfo() {
  int n = fPreviouslyMenusList->GetCount();
  return n ? fPreviouslyMenusList->GetItem(n - 1) : nullptr;
}

void TZvMenuMerger::CopyMenuItemProperties(TMenuItem* ATarget, TMenuItem* ASource, bool AUnMerging,
                                           bool ACaptionOnly) {
  ATarget->SetBreak(ASource->Break());
  // On a merge the leading mark is cut off, so ">Help" becomes "Help". On the way back the mark is
  // added again, but just for an item recorded as rightmost; any other source caption stays
  // untouched.
  if (!AUnMerging) {
    UnicodeString c = ASource->Caption();
    if (MergerRightmost(c)) c.erase(0, 1);
    ATarget->SetCaption(c);
  } else if (TZvPreviouslyMenuInfo* r = GetLastMenuInfo(); r && r->IndexOfAddRightmostMenuItem(ASource) >= 0) {
    ATarget->SetCaption(u">" + ASource->Caption());
  }
  if (ACaptionOnly) return;
  ATarget->SetAutoCheck(ASource->AutoCheck());
  ATarget->SetChecked(ASource->Checked());
  ATarget->SetDefault(ASource->Default());
  ATarget->SetEnabled(ASource->Enabled());
  ATarget->SetGroupIndex(ASource->GroupIndex());
  ATarget->SetHelpContext(ASource->HelpContext());
  ATarget->SetHint(ASource->Hint());
  ATarget->SetRadioItem(ASource->RadioItem());
  ATarget->SetShortCut(ASource->ShortCut());
  ATarget->SetVisible(ASource->Visible());
  ATarget->SetAction(ASource->Action());
  ATarget->OnClick = ASource->OnClick;
}

void TZvMenuMerger::CopyOldMenuItems(TMenuItem* AOld, TMenuItem* AItems) {
  // The record must already be on the list when this runs, because the name prefix comes from it.
  TZvPreviouslyMenuInfo* r = GetLastMenuInfo();
  int n = AItems->Count();
  for (int i = 0; i < n; ++i) {
    TMenuItem* s = AItems->Items(i);
    auto* c = new TMenuItem(MergerItemOwner(AItems));
    try {
      CopyMenuItemProperties(c, s, false, false);
      // Component names must be unique within an owner, and the copy can share its owner with the
      // original. The prefix keeps the names apart: with the code "M123", "miFile" is copied as
      // "M123miFile". If naming fails, the copy has no parent yet and is freed here.
      c->SetName(r->fOldMenuCode + s->Name());
    } catch (...) {
      delete c;
      throw;
    }
    AOld->Add(c);
    CopyOldMenuItems(c, s);
  }
}

void TZvMenuMerger::RestoreOldMenuItems(TMenuItem* ATarget, TMenuItem* AOld) {
  TZvPreviouslyMenuInfo* r = GetLastMenuInfo();
  int n = AOld->Count();
  for (int i = 0; i < n; ++i) {
    TMenuItem* y = AOld->Items(i);
    // Cuts the prefix off again, so "M123miFile" with the code "M123" gives "miFile". The minimum
    // keeps substr within the name, since a start beyond its end would throw.
    UnicodeString name = y->Name().substr(std::min(y->Name().size(), r->fOldMenuCode.size()));
    TMenuItem* f = ZvMenuItemByName(name, ATarget);
    // An item no longer found in the target is skipped together with its copied sub-items.
    if (!f) continue;
    // Every property the merge copied goes back, so that nothing of the
    // source (its click handler above all) stays reachable once its owner
    // is gone.
    CopyMenuItemProperties(f, y, false, false);
    f->SetName(name);
    RestoreOldMenuItems(f, y);
  }
}

void TZvMenuMerger::Merge(TComponent* AOwner, TMenu* ATargetMenu, TMenu* ASourceMenu) {
  ZRL_ASSERT(AOwner != nullptr);
  auto* r = new TZvPreviouslyMenuInfo();
  r->fOldMenuCode = u"M" + ZRLGuid::Pack(ZRLGuid::CreateNew());
  try {
    r->fOldMenu = MergerNewMenuLike(ATargetMenu);
  } catch (...) {
    delete r;
    throw;
  }
  r->fSourceMenu = ASourceMenu;
  // The record goes on the list before any item is copied: CopyOldMenuItems reads it from there,
  // and the catch below relies on UnMerge finding this merge as the last one.
  fPreviouslyMenusList->Add(r);

  std::function<TMenuItem*(TMenuItem*, TMenuItem*)> itemInSubMenu = [](TMenuItem* T, TMenuItem* X) -> TMenuItem* {
    for (int i = 0; i < T->Count(); ++i)
      if (T->Items(i)->Name() == X->Name()) return T->Items(i);
    return nullptr;
  };
  std::function<void(TMenuItem*, TMenuItem*)> insertMenuTree = [&](TMenuItem* T, TMenuItem* X) {
    auto* n = new TMenuItem(AOwner);
    try {
      n->SetName(X->Name());
    } catch (...) {
      // Until it is recorded, nobody else knows the new item, so a refused name, such as a
      // duplicate within AOwner, must free it here. Once recorded, it is UnMerge that deletes it.
      delete n;
      throw;
    }
    if (MergerRightmost(X->Caption())) r->AddRightmostMenuItem(n);
    r->AddCreatedMenuItem(n);
    CopyMenuItemProperties(n, X, false, false);
    T->Add(n);
    for (int i = 0; i < X->Count(); ++i) insertMenuTree(n, X->Items(i));
  };
  std::function<void(TMenuItem*, TMenuItem*)> mergeSubMenus = [&](TMenuItem* T, TMenuItem* S) {
    int n = S->Count();
    for (int i = 0; i < n; ++i) {
      TMenuItem* x = S->Items(i);
      if (TMenuItem* m = itemInSubMenu(T, x)) {
        mergeSubMenus(m, x);
        CopyMenuItemProperties(m, x, false, false);
      } else {
        insertMenuTree(T, x);
      }
    }
    // Runs after each level, over the rightmost items recorded so far, because items inserted
    // later would otherwise end up behind them.
    for (int i = 0; i < r->GetRightmostMenuItemCount(); ++i) r->GetRightmostMenuItem(i)->SetMenuIndex(999);
  };

  try {
    CopyOldMenuItems(r->fOldMenu->Items(), ATargetMenu->Items());
    mergeSubMenus(ATargetMenu->Items(), ASourceMenu->Items());
  } catch (...) {
    UnMerge(ATargetMenu->Items());
    throw;
  }
}

void TZvMenuMerger::UnMerge(TMenuItem* AItems) {
  TZvPreviouslyMenuInfo* r = GetLastMenuInfo();
  if (!r) return;
  // A parent is recorded before its sub-items, so working from the end deletes children before
  // their parent and no recorded pointer outlives its item. Before each deletion the state of the
  // copy, such as Checked or Enabled, goes back to the source item of that name. The source menu
  // and the owner of the copies must therefore still exist when this is called.
  while (r->GetCreatedMenuItemCount() > 0) {
    int last = r->GetCreatedMenuItemCount() - 1;
    TMenuItem* l = r->GetCreatedMenuItem(last);
    if (r->fSourceMenu)
      if (TMenuItem* found = ZvMenuItemByName(l->Name(), r->fSourceMenu->Items()))
        CopyMenuItemProperties(found, l, true, false);
    delete l;
    r->DeleteCreatedMenuItem(last);
  }
  // The restore comes after the deletions, so a lookup by name cannot hit an inserted copy.
  if (r->fOldMenu) RestoreOldMenuItems(AItems, r->fOldMenu->Items());
  fPreviouslyMenusList->Delete(fPreviouslyMenusList->GetCount() - 1);
  // The copy is of no use once its merge is undone.
  delete r->fOldMenu;
  delete r;
}

UnicodeString TZvMenuMerger::InconsistencyText() {
  return u"Došlo k neočekávané nekonzistenci při mergování obsahu položek v hlavním menu v agendách.\r\n"
         u"Sdělte prosím vývojovému týmu, co jste právě dělali; nejlépe poté, co se vám podaří tuto zprávu "
         u"vyvolat znovu opakováním stejných kroků.";
}

void TZvMenuMerger::UnMergeAll(TMenuItem* /*AItems*/) {
  // Nothing is undone here; version type 0 merely turns a forgotten merge into an exception.
  if (MergerVersionType() == 0 && fPreviouslyMenusList->GetCount() > 0) throw Exception(InconsistencyText());
}

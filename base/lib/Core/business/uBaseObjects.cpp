/*
 * Maintains a tree of components that own their children, and a holder that follows a single
 * component until it is freed. In the tree, Insert and Delete change the child list first and then
 * the child's parent through SetParent, so list and back pointer agree; the other operations build
 * on them. The holder relies on free notifications to drop its pointer in time.
 */
#include "uBaseObjects.h"

#include <algorithm>

#include "uError.h"

namespace {

[[noreturn]] void Fail(int ACode, const char16_t* AText) { throw ZvError(ACode, AText, esSerious); }
[[noreturn]] void BadIndex() { Fail(kZvBadItemIndex, u"Chybný index pro určení položky"); }

}  // namespace

// ---------------------------------------------------------------------------
// TZvHierarchicalComponent

TZvHierarchicalComponent::TZvHierarchicalComponent(TComponent* AOwner) : TComponent(AOwner) {}

// Leaving the parent first keeps a dangling pointer out of its list. The child list must last
// until Clear is done, because each dying child calls Remove on this node.
TZvHierarchicalComponent::~TZvHierarchicalComponent() {
  if (fParent) fParent->Remove(this);
  Clear();
  fItems.reset();
}

int TZvHierarchicalComponent::Count() const { return fItems ? fItems->Count() : 0; }

TZvHierarchicalComponent* TZvHierarchicalComponent::GetItem(int Index) const {
  if (!fItems) BadIndex();
  return static_cast<TZvHierarchicalComponent*>(fItems->Get(Index));
}

int TZvHierarchicalComponent::IndexOf(TZvHierarchicalComponent* Item) const {
  return fItems ? fItems->IndexOf(Item) : -1;
}

// An item has one parent at a time, so moving it takes a Remove first. The child list is created
// with the first item.
void TZvHierarchicalComponent::Insert(int Index, TZvHierarchicalComponent* Item) {
  if (Item->fParent) Fail(kZvItemHasParent, u"Položku není možné opakovaně vložit");
  if (!fItems) fItems = std::make_unique<TList>();
  fItems->Insert(Index, Item);
  Item->SetParent(this);
}

// Only unlinks the item; freeing it is left to the caller.
void TZvHierarchicalComponent::Delete(int Index) {
  if (Index < 0 || !fItems || Index >= Count()) BadIndex();
  auto* item = static_cast<TZvHierarchicalComponent*>(fItems->Get(Index));
  fItems->Delete(Index);
  item->SetParent(nullptr);
}

void TZvHierarchicalComponent::Remove(TZvHierarchicalComponent* Item) {
  int i = IndexOf(Item);
  if (i < 0) Fail(kZvItemNotFound, u"Položka nebyla nalezena");
  Delete(i);
}

// Unlike Delete and Remove, this destroys the children, last one first, and their subtrees with
// them.
void TZvHierarchicalComponent::Clear() {
  // Each child takes itself out of the list while it is destroyed.
  while (Count() > 0) delete GetItem(Count() - 1);
}

int TZvHierarchicalComponent::GetItemIndex() const { return fParent ? fParent->IndexOf(const_cast<TZvHierarchicalComponent*>(this)) : -1; }

void TZvHierarchicalComponent::SetItemIndex(int Value) {
  TZvHierarchicalComponent* parent = fParent;
  if (!parent) return;
  // Out-of-range positions go to the nearest end: with three children, 9 becomes 2 and -4 becomes
  // 0.
  Value = std::clamp(Value, 0, parent->Count() - 1);
  if (Value == GetItemIndex()) return;
  // Value is the position after removal: moving A to 2 in A, B, C gives B, C and then B, C, A. The
  // local parent is needed because Remove clears fParent.
  parent->Remove(this);
  parent->Insert(Value, this);
}

void TZvHierarchicalComponent::SetParent(TZvHierarchicalComponent* ANewParent) {
  if (ANewParent == fParent) return;
  // This hook still sees the old fParent; the one after the change sees the new.
  BeforeParentChange(ANewParent);
  fParent = ANewParent;
  AfterParentChange();
}

UnicodeString TZvHierarchicalComponent::GetDisplayName() { throw EAbstractError(u"Abstract Error"); }

void TZvHierarchicalComponent::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TZvHierarchicalComponent*>(ASource);
  if (!source) return TComponent::Assign(ASource);
  // Without this test Clear would destroy the very children to be copied.
  if (source == this) return;
  Clear();
  for (int i = 0; i < source->Count(); ++i) {
    TZvHierarchicalComponent* from = source->GetItem(i);
    // Creates the same class as the source child, without an owner. Until Add succeeds nothing
    // else would free it, hence the catch; afterwards Clear does.
    TZvHierarchicalComponent* item = from->GetClass()(nullptr);
    try {
      Add(item);
    } catch (...) {
      delete item;
      throw;
    }
    item->Assign(from);
  }
}

void TZvHierarchicalComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (int i = 0; i < Count(); ++i) Proc(GetItem(i));
}

void TZvHierarchicalComponent::SetChildOrder(TComponent* Child, int Order) {
  if (auto* c = dynamic_cast<TZvHierarchicalComponent*>(Child)) c->SetItemIndex(Order);
}

void TZvHierarchicalComponent::SetParentComponent(TComponent* AParent) {
  // Insert refuses an item that has a parent. A null or unrelated AParent leaves this node without
  // one.
  if (fParent) fParent->Remove(this);
  if (auto* p = dynamic_cast<TZvHierarchicalComponent*>(AParent)) p->Add(this);
}

// ---------------------------------------------------------------------------
// TZvComponentHolder

TZvComponentHolder::~TZvComponentHolder() { SetComponent(nullptr); }

void TZvComponentHolder::SetComponent(TComponent* Value) {
  if (Value == fComponent) return;
  if (fComponent) fComponent->RemoveFreeNotification(this);
  fComponentName.clear();
  fComponent = Value;
  fComponentClass = nullptr;
  if (!Value) return;
  // Asks to be told when the component is freed, which Notification needs to clear the pointer.
  Value->FreeNotification(this);
  fComponentName = Value->Name();
  fComponentClass = &typeid(*Value);
  // An unnamed control is remembered by its first named parent.
  if (fComponentName.empty() && Value->HasParent())
    for (TComponent* p = Value->GetParentComponent(); p; p = p->HasParent() ? p->GetParentComponent() : nullptr)
      if (!p->Name().empty()) {
        // Only name and class come from the parent; fComponent stays the unnamed control.
        fComponentName = p->Name();
        fComponentClass = &typeid(*p);
        break;
      }
}

void TZvComponentHolder::Notification(TComponent* AComponent, TOperation Operation) {
  if (AComponent == fComponent && Operation == opRemove) {
    // The handler runs while fComponent is still set. Name and class survive the component, since
    // only the pointer is cleared.
    if (OnFreeNotify) OnFreeNotify(this, AComponent);
    fComponent = nullptr;
  }
  TComponent::Notification(AComponent, Operation);
}

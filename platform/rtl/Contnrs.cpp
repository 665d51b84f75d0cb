#include "Contnrs.h"

// The list hears of freed components through a component of its own that
// asks each held component for free notification.
class TComponentList::TNexus : public TComponent {
 public:
  explicit TNexus(TComponentList* AList) : TComponent(nullptr), FList(AList) {}
  TComponentList* FList;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation == opRemove && FList) FList->Extract(AComponent);
    TComponent::Notification(AComponent, Operation);
  }
};

TComponentList::TComponentList(bool AOwnsObjects) : TObjectList(AOwnsObjects), FNexus(new TNexus(this)) {}

TComponentList::~TComponentList() {
  // Free (when owning) while the nexus still follows the components, then
  // let the nexus go without hearing anything more.
  while (Count() > 0) Delete(Count() - 1);
  FNexus->FList = nullptr;
  delete FNexus;
}

void TComponentList::Notify(void* Item, TListNotification Action) {
  auto* c = static_cast<TComponent*>(Item);
  if (Action == lnAdded)
    FNexus->FreeNotification(c);
  else if (IndexOf(c) < 0)  // the last copy left
    FNexus->RemoveFreeNotification(c);
  TObjectList::Notify(Item, Action);
}

void* TOrderedList::Push(void* AItem) {
  FList.push_back(AItem);
  return AItem;
}

void* TOrderedList::Pop() {
  if (FList.empty()) return nullptr;
  void* r;
  if (IsStack()) {
    r = FList.back();
    FList.pop_back();
  } else {
    r = FList.front();
    FList.pop_front();
  }
  return r;
}

void* TOrderedList::Peek() const {
  if (FList.empty()) return nullptr;
  return IsStack() ? FList.back() : FList.front();
}

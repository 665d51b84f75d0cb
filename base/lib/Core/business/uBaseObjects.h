// Two small component classes: a component that is also a node of an
// ordered tree of components of its family (the tree editors' hooks
// included), and a holder that keeps a weak reference to a component,
// dropping it when that component is freed.
#pragma once

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "Classes.h"
#include "Lists.h"

class TZvHierarchicalComponent;
// A class reference of the family: its virtual constructor.
using TZvHierarchicalComponentClass = TZvHierarchicalComponent* (*)(TComponent* AOwner);
using TZvHierarchicalComponentClassArray = std::vector<TZvHierarchicalComponentClass>;

template <class T>
TZvHierarchicalComponentClass ZvHierarchicalClassOf() {
  return [](TComponent* AOwner) -> TZvHierarchicalComponent* { return new T(AOwner); };
}

// Codes of the tree's failures (severity serious).
inline constexpr int kZvBadItemIndex = 1753;      // "Chybný index pro určení položky"
inline constexpr int kZvItemHasParent = 1754;     // "Položku není možné opakovaně vložit"
inline constexpr int kZvItemNotFound = 1755;      // "Položka nebyla nalezena"

class TZvHierarchicalComponent : public TComponent {
 public:
  explicit TZvHierarchicalComponent(TComponent* AOwner);
  // Leaves its parent, then frees its children, last first.
  ~TZvHierarchicalComponent() override;

  // A descendant answers its own class, so Assign copies children as they are.
  virtual TZvHierarchicalComponentClass GetClass() const { return ZvHierarchicalClassOf<TZvHierarchicalComponent>(); }

  int Count() const;
  TZvHierarchicalComponent* GetItem(int Index) const;
  TZvHierarchicalComponent* Items(int Index) const { return GetItem(Index); }
  int IndexOf(TZvHierarchicalComponent* Item) const;
  void Insert(int Index, TZvHierarchicalComponent* Item);
  void Add(TZvHierarchicalComponent* Item) { Insert(Count(), Item); }
  // Takes the child out (it is not freed).
  void Delete(int Index);
  void Remove(TZvHierarchicalComponent* Item);
  TZvHierarchicalComponent* Parent() const { return fParent; }
  int GetItemIndex() const;
  void SetItemIndex(int Value);
  int ItemIndex() const { return GetItemIndex(); }

  // Tree-editor hooks.
  virtual void BeforeParentChange(TZvHierarchicalComponent* ANewParent) {}
  virtual void AfterParentChange() {}
  // Frees every child, last first.
  virtual void Clear();
  virtual UnicodeString GetDisplayName();
  virtual bool CanAcceptParent(TZvHierarchicalComponent* AParent) { return true; }
  virtual int GetImageIndex() { return -1; }
  virtual void AppendChildComponents(TZvHierarchicalComponentClassArray& AClassArray) { AClassArray.clear(); }
  virtual bool CanChangePosition() { return true; }
  virtual bool CanMove(TZvHierarchicalComponent* ANewParent) { return true; }
  virtual bool CanDelete() { return true; }
  virtual int GetStateIndex() { return -1; }

  // Rebuilds the children of a source of the family: new instances of the
  // same classes, assigned recursively.
  void Assign(TPersistent* ASource) override;

  // The component streamer's child protocol.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  void SetParentComponent(TComponent* AParent) override;
  TComponent* GetParentComponent() override { return fParent; }
  bool HasParent() override { return fParent != nullptr; }

 private:
  void SetParent(TZvHierarchicalComponent* ANewParent);
  std::unique_ptr<TList> fItems;  // made on the first insertion
  TZvHierarchicalComponent* fParent = nullptr;
};

using TZvFreeNotifyEvent = std::function<void(TObject* ASender, TComponent* AComponent)>;

// Holds a component weakly. For a component without a name that stands
// under parents (HasParent, the way controls answer), the name and class
// remembered are those of its first named parent.
class TZvComponentHolder : public TComponent {
 public:
  explicit TZvComponentHolder(TComponent* AOwner) : TComponent(AOwner) {}
  ~TZvComponentHolder() override;

  TComponent* Component() const { return fComponent; }
  void SetComponent(TComponent* Value);
  const UnicodeString& ComponentName() const { return fComponentName; }
  const std::type_info* ComponentClass() const { return fComponentClass; }

  TZvFreeNotifyEvent OnFreeNotify;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TComponent* fComponent = nullptr;
  UnicodeString fComponentName;
  const std::type_info* fComponentClass = nullptr;
};

// Stand-ins for the platform's container units: the component list (a
// component freed elsewhere leaves the list by itself), stacks and queues
// of pointers and of objects.
#pragma once

#include <deque>

#include "Classes.h"
#include "Lists.h"

// Holds components; a held component freed elsewhere is removed from the
// list. Owning (the default) frees the components with the list.
class TComponentList : public TObjectList {
 public:
  explicit TComponentList(bool AOwnsObjects = true);
  ~TComponentList() override;
  TComponent* Get(int Index) const { return static_cast<TComponent*>(TList::Get(Index)); }
  TComponent* operator[](int Index) const { return Get(Index); }
  int Add(TComponent* C) { return TList::Add(C); }

 protected:
  void Notify(void* Item, TListNotification Action) override;

 private:
  class TNexus;
  friend class TNexus;
  TNexus* FNexus;
};

// The ordered lists: Push adds, Pop takes the next one (stack: the last
// pushed; queue: the first), Peek reads it. Pop and Peek of an empty list
// answer nil.
class TOrderedList : public TObject {
 public:
  int Count() const { return static_cast<int>(FList.size()); }
  bool AtLeast(int ACount) const { return Count() >= ACount; }
  void* Push(void* AItem);
  void* Pop();
  void* Peek() const;

 protected:
  virtual bool IsStack() const = 0;
  std::deque<void*> FList;
};

class TStack : public TOrderedList {
 protected:
  bool IsStack() const override { return true; }
};

class TQueue : public TOrderedList {
 protected:
  bool IsStack() const override { return false; }
};

// The object forms hold objects without owning them, as the platform's do.
class TObjectStack : public TStack {
 public:
  TObject* Push(TObject* AObject) { return static_cast<TObject*>(TStack::Push(AObject)); }
  TObject* Pop() { return static_cast<TObject*>(TStack::Pop()); }
  TObject* Peek() const { return static_cast<TObject*>(TStack::Peek()); }
};

class TObjectQueue : public TQueue {
 public:
  TObject* Push(TObject* AObject) { return static_cast<TObject*>(TQueue::Push(AObject)); }
  TObject* Pop() { return static_cast<TObject*>(TQueue::Pop()); }
  TObject* Peek() const { return static_cast<TObject*>(TQueue::Peek()); }
};

// Stand-ins for the platform's plain lists: the pointer list TList, the
// object list TObjectList (owning its objects unless told otherwise) and the
// interface list TInterfaceList (every operation under the list's own lock,
// as the platform's is). Positions out of range raise EListError "List
// index out of bounds (%d)".
#pragma once

#include <vector>

#include "Classes.h"
#include "Interfaces.h"
#include "ThreadSafety.h"

class TList : public TObject {
 public:
  TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  ~TList() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  void* Get(int Index) const;
  void Put(int Index, void* Item);
  void* operator[](int Index) const { return Get(Index); }
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }
  int Add(void* Item);
  void Insert(int Index, void* Item);
  void Delete(int Index);
  // Removes the first equal item; its former position or -1.
  int Remove(void* Item);
  void* Extract(void* Item);
  int IndexOf(void* Item) const;
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  virtual void Clear();

 protected:
  enum TListNotification { lnAdded, lnExtracted, lnDeleted };
  // Called after an item was added and after one left the list.
  virtual void Notify(void* Item, TListNotification Action) {}
  void CheckIndex(int Index) const;

 private:
  std::vector<void*> FItems;
};

class TObjectList : public TList {
 public:
  explicit TObjectList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
  ~TObjectList() override;
  TObject* Get(int Index) const { return static_cast<TObject*>(TList::Get(Index)); }
  TObject* operator[](int Index) const { return Get(Index); }
  int Add(TObject* AObject) { return TList::Add(AObject); }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool v) { FOwnsObjects = v; }

 protected:
  void Notify(void* Item, TListNotification Action) override;

 private:
  bool FOwnsObjects;
};

class TInterfaceList : public TObject {
 public:
  TInterfaceList() = default;
  TInterfaceList(const TInterfaceList&) = delete;
  TInterfaceList& operator=(const TInterfaceList&) = delete;

  int Count() const;
  IRef<IInterface> Get(int Index) const;
  void Put(int Index, const IRef<IInterface>& Item);
  IRef<IInterface> operator[](int Index) const { return Get(Index); }
  int Add(const IRef<IInterface>& Item);
  void Insert(int Index, const IRef<IInterface>& Item);
  void Delete(int Index);
  int Remove(const IRef<IInterface>& Item);
  int IndexOf(const IRef<IInterface>& Item) const;
  void Exchange(int Index1, int Index2);
  void Clear();

 private:
  void CheckIndex(int Index) const ZV_REQUIRES(FLock);
  // Guards FItems: a list is shared by threads that add, remove and read.
  mutable TZvMutex FLock;
  std::vector<IRef<IInterface>> FItems ZV_GUARDED_BY(FLock);
};

// Persistent objects that own an ordered list of member objects of the same
// family; every member knows its owner. Destroying or clearing the owner
// frees its members; destroying a member takes it out of its owner.
#pragma once

#include <functional>
#include <memory>

#include "uPersistent.h"

class TZvHierarchicalPersistent : public TZvPersistent {
 public:
  // Compares two members: negative, zero or positive.
  class TZvComparer {
   public:
    virtual ~TZvComparer() = default;
    virtual int Compare(TZvHierarchicalPersistent* Left, TZvHierarchicalPersistent* Right) = 0;
  };

  TZvHierarchicalPersistent() = default;
  ~TZvHierarchicalPersistent() override;

  void Clear() override;
  virtual void ClearData() {}
  virtual void ClearMembers();

  int32_t Count() const { return fMembers ? static_cast<int32_t>(fMembers->size()) : 0; }
  TZvHierarchicalPersistent* Owner() const { return fOwner; }
  // The member at an index; EArgumentOutOfRangeException outside the list.
  TZvHierarchicalPersistent* Member(int32_t Index) const;
  // Appends (taking the member from its earlier owner first); the index.
  int32_t AddMember(TZvHierarchicalPersistent* Member);
  // Takes a member out without freeing it; not a member: nothing happens.
  void Remove(TZvHierarchicalPersistent* Member);
  // Frees the member at an index; an index outside the list is ignored.
  void Delete(int32_t Index);
  // Assertion failure for a missing list or an index outside it.
  void MoveMember(int32_t ACurIndex, int32_t ANewIndex);
  void SortMembers(TZvComparer& AComparer);
  void SortMembers(const std::function<int(TZvHierarchicalPersistent*, TZvHierarchicalPersistent*)>& ACompare);

  // Member stream: the count, then each member as an object record.
  void WriteMembers(TZvWriter& Writer);
  void ReadMembers(TZvReader& Reader);

 protected:
  const std::vector<TZvHierarchicalPersistent*>* Members() const { return fMembers.get(); }

 private:
  TZvHierarchicalPersistent* fOwner = nullptr;
  std::unique_ptr<std::vector<TZvHierarchicalPersistent*>> fMembers;
};

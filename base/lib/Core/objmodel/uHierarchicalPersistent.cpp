#include "uHierarchicalPersistent.h"

#include <algorithm>

TZvHierarchicalPersistent::~TZvHierarchicalPersistent() {
  if (fOwner) fOwner->Remove(this);
  // Only the members here: a descendant's own value is gone with its part
  // of the object already.
  ClearMembers();
}

void TZvHierarchicalPersistent::Clear() {
  ClearData();
  ClearMembers();
}

void TZvHierarchicalPersistent::ClearMembers() {
  if (!fMembers) return;
  // The list leaves the object first, so members that take themselves out
  // of their owner while they go find no list.
  std::unique_ptr<std::vector<TZvHierarchicalPersistent*>> list = std::move(fMembers);
  for (TZvHierarchicalPersistent* m : *list) {
    m->fOwner = nullptr;
    delete m;
  }
}

TZvHierarchicalPersistent* TZvHierarchicalPersistent::Member(int32_t Index) const {
  if (!fMembers || Index < 0 || Index >= Count())
    throw EArgumentOutOfRangeException(SArgumentOutOfRange);
  return (*fMembers)[static_cast<size_t>(Index)];
}

int32_t TZvHierarchicalPersistent::AddMember(TZvHierarchicalPersistent* Member) {
  ZRL_ASSERT(Member != nullptr && Member != this);
  if (Member->fOwner) Member->fOwner->Remove(Member);
  if (!fMembers) fMembers = std::make_unique<std::vector<TZvHierarchicalPersistent*>>();
  fMembers->push_back(Member);
  Member->fOwner = this;
  return Count() - 1;
}

void TZvHierarchicalPersistent::Remove(TZvHierarchicalPersistent* Member) {
  if (!fMembers || !Member) return;
  // A member is in the list once; looked for from the end, one that leaves
  // from there (a list taken apart or cut from its end) is found at once.
  auto it = std::find(fMembers->rbegin(), fMembers->rend(), Member);
  if (it == fMembers->rend()) return;
  fMembers->erase(std::next(it).base());
  Member->fOwner = nullptr;
}

void TZvHierarchicalPersistent::Delete(int32_t Index) {
  if (fMembers && Index >= 0 && Index < Count()) delete (*fMembers)[static_cast<size_t>(Index)];
}

void TZvHierarchicalPersistent::MoveMember(int32_t ACurIndex, int32_t ANewIndex) {
  ZRL_ASSERT(fMembers != nullptr);
  ZRL_ASSERT(ACurIndex >= 0 && ACurIndex < Count());
  ZRL_ASSERT(ANewIndex >= 0 && ANewIndex < Count());
  auto& v = *fMembers;
  TZvHierarchicalPersistent* m = v[static_cast<size_t>(ACurIndex)];
  v.erase(v.begin() + ACurIndex);
  v.insert(v.begin() + ANewIndex, m);
}

void TZvHierarchicalPersistent::SortMembers(TZvComparer& AComparer) {
  SortMembers([&](TZvHierarchicalPersistent* a, TZvHierarchicalPersistent* b) { return AComparer.Compare(a, b); });
}

void TZvHierarchicalPersistent::SortMembers(
    const std::function<int(TZvHierarchicalPersistent*, TZvHierarchicalPersistent*)>& ACompare) {
  if (fMembers)
    std::stable_sort(fMembers->begin(), fMembers->end(),
                     [&](TZvHierarchicalPersistent* a, TZvHierarchicalPersistent* b) { return ACompare(a, b) < 0; });
}

void TZvHierarchicalPersistent::WriteMembers(TZvWriter& Writer) {
  Writer.WriteInteger(Count());
  if (fMembers)
    for (TZvHierarchicalPersistent* m : *fMembers) Writer.WriteObject(*m);
}

void TZvHierarchicalPersistent::ReadMembers(TZvReader& Reader) {
  ClearMembers();
  const int32_t n = Reader.ReadInteger();
  // No writer gives a count below 0: the stream is damaged, and read as
  // none its members would be dropped unseen.
  if (n < 0) throw EReadError(SReadError);
  for (int32_t i = 0; i < n; ++i) {
    TZvPersistent* p = Reader.ReadObject(nullptr);
    auto* h = dynamic_cast<TZvHierarchicalPersistent*>(p);
    if (!h) {
      delete p;
      throw EInvalidCast(u"Invalid class typecast");
    }
    AddMember(h);
  }
}

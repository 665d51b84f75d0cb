// Expanding one roll-tree level of 10,000 children: one paging query that
// answers every child with its has-children flag, the nodes made at once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "UnitInit.h"
#include "uParams.h"
#include "uZvBusinessRollTreeView.h"
#include "uZvObjects.h"

namespace {

// Feeds a roll tree view from an in-memory roll and times the opening of its one wide node. The
// tree sets a parent through SetFilter, then asks GetPersistAction for rows, and TRows hands them
// over one ReadLine at a time. TWideRoll counts those requests, so the benchmark can check that a
// level costs a single query. Ids are numbers padded with zeros to ten digits, so 1 becomes
// 0000000001, and the same function makes the ids that are later searched and compared.
UnicodeString Id(int I) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%010d", I);
  return UnicodeString(buf, buf + 10);
}

// A forward-only cursor over a borrowed vector, which must outlive it. Each query makes a new one,
// so reading starts at the first row again. Only ReadLine with parameters yields rows; the other
// methods are stubs that satisfy the interface.
class TRows : public TZvInterfacedObject, public virtual IZvPersistAction {
 public:
  explicit TRows(const std::vector<TZvRollTreeChild>* ARows) : fRows(ARows) {}
  bool ReadLine(TZvParameters* AParams) override {
    // At the end it returns false and leaves the parameters untouched.
    if (fAt >= fRows->size()) return false;
    AParams->New<TZvStringParameter>(u"ID")->SetAsString((*fRows)[fAt].ID);
    AParams->New<TZvBooleanParameter>(u"HasSubTree")->SetAsBoolean((*fRows)[fAt].HasSubTree);
    ++fAt;
    return true;
  }
  bool ReadLine() override { return false; }
  TZvInputRowBuffer* GetInputParams() override { return nullptr; }
  void ReleaseAction() override {}
  TZvCustomRowBuffer* GetReadBuffer() override { return nullptr; }
  int32_t GetRowsAffected() override { return 0; }
  void Execute(bool) override {}
  void ExecuteSQL(const UnicodeString&, bool) override {}
  void Prepare(TZvRowBufferStructure*) override {}
  void Close() override {}

 private:
  const std::vector<TZvRollTreeChild>* fRows;
  size_t fAt = 0;
};

// One top-level record with 10,000 children, every tenth with children.
class TWideRoll : public TZvInterfacedObject,
                  public virtual IZvRoll,
                  public virtual IZvRollRecords,
                  public virtual IZvRollServicePaging,
                  public virtual IZvPsaPaging {
 public:
  TWideRoll() {
    fTop.push_back({Id(1), true});
    // Child ids run from 100 to 10099, clear of the top record's 1; i % 10 == 0 flags 1,000 of
    // them as having children.
    for (int i = 0; i < 10000; ++i) fChildren.push_back({Id(100 + i), i % 10 == 0});
  }
  int Queries = 0;
  bool FindExact(TZvParameters*) override { return false; }
  bool FindPart(TZvParameters*) override { return false; }
  void InitParams(TZvParameters*) override {}
  bool LookUp(TZvParameters*) override { return false; }
  bool Prefill(TZvParameters*, TZvPrefillingMethod) override { return false; }
  bool LookUp(const UnicodeString&) override { return true; }
  bool LookUp(const UnicodeString& AID, const UnicodeString&, UnicodeString& AResult) override {
    AResult = AID;
    return true;
  }
  UnicodeString FindExact(const UnicodeString&, const UnicodeString&) override { return Id(1); }
  // Paging and query are this same object, so the parent stored by SetFilter is still there when
  // GetPersistAction runs. One filter is held at a time.
  IRef<IZvRollServicePaging> GetPaging() override { return IRef<IZvRollServicePaging>(this); }
  IRef<IZvPsaPaging> NewPsa() override { return IRef<IZvPsaPaging>(this); }
  void SetConditions(TZvParameters*, bool) override {}
  void SetFilter(TZvParameters* AFilterData) override {
    fParent = AFilterData->ParamAsString(u"@@Parent_ID", UnicodeString());
  }
  void SetSortKey(const UnicodeString&, TZRLDatasetSorting) override {}
  IRef<IZvPersistAction> GetPersistAction(const UnicodeString&) override {
    ++Queries;
    // Only the top record's id selects the children; any other parent, or none, gets the list with
    // the top record.
    return IRef<IZvPersistAction>(MakeObj<TRows>(fParent == Id(1) ? &fChildren : &fTop));
  }

 private:
  std::vector<TZvRollTreeChild> fTop, fChildren;
  UnicodeString fParent;
};

void BM_RollTreeExpandTenThousand(benchmark::State& state) {
  InitializeUnits();
  auto roll = MakeObj<TWideRoll>();
  TZvBusinessRollTreeView tree(nullptr);
  tree.SetFieldLink(u"Parent_ID");
  tree.SetFieldDisplay(u"Name");
  tree.SetRoll(IRef<IZvRoll>(roll));
  for (auto _ : state) {
    state.PauseTiming();
    // Refilled outside the time, so that each iteration expands a fresh top node; the node is
    // looked up again afterwards, not kept from the last round.
    tree.Fill();
    PVirtualNode top = tree.FindNode(Id(1));
    // Taken after Fill, so the queries Fill makes do not count against the expansion.
    const int before = roll->Queries;
    state.ResumeTiming();
    tree.SetExpanded(top, true);
    benchmark::DoNotOptimize(tree.ChildCount(top));
    state.PauseTiming();
    // one query for the level, and every child made
    if (tree.ChildCount(top) != 10000 || roll->Queries != before + 1) state.SkipWithError("wrong level");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RollTreeExpandTenThousand)->Unit(benchmark::kMillisecond);

}  // namespace

// Link preparation over selections and the SQL of user-field links:
// a list link of 10,000 IDs prepared the first time (one selection, all IDs
// sent) and again after 100 of them changed (only the difference sent), and
// the fragments of 500 user-field links of every type in the three dialects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BusinessObjectStubs.h"
#include "DynamicSQLStubs.h"
#include "UnitInit.h"
#include "iBOExtensions.h"
#include "iDBTypes.h"
#include "iZRLGuids.h"
#include "uDynamicSQLConditionLinkRuntimeUDF.h"
#include "uParams.h"

namespace {

// Times the preparation of a list link and the SQL of user-field links. SelBenchPrepare makes a
// new SelBenchList for each pass with the timer stopped, times one PrepareLink call and reads from
// SelBenchManager how much was sent. SelBenchUdf makes 500 links over an object space that hands
// out field descriptions by code, and BM_UserFieldFinalSQL renders them in the dialect chosen by
// the benchmark's argument. Both rigs call this function at the start of their constructors;
// InitializeUnits runs on the first call alone.
void SelBenchUnitsUp() {
  static const bool up = (InitializeUnits(), true);
  (void)up;
}

// Counts what a selection manager would send to the server.
class SelBenchManager : public TInterfacedObject, public virtual IZvSelectionManager {
 public:
  UnicodeString CreateSelection() override {
    // Creating or deleting a selection counts as an action but adds no IDs.
    ++Actions;
    return u"ABCDEFG~01";
  }
  void DeleteSelections() override {}
  void DeleteSelection(const UnicodeString&) override { ++Actions; }
  void AddToSelection(const UnicodeString&, TStrings* AObjIDs) override { Sent(AObjIDs->Count()); }
  // The overloads for integer strings and for the hash set count nothing; the totals cover string
  // IDs passed as TStrings or as a list.
  void AddToSelection(const UnicodeString&, const IRef<IZvIntegerStrings>&) override {}
  void AddToSelection(const UnicodeString&, const IRef<IZvList<UnicodeString>>& A) override { Sent(A->GetCount()); }
  void AddToSelection(const UnicodeString&, const IRef<IZvHashSet<UnicodeString>>&) override {}
  void AddToSelection(const UnicodeString&, const IRef<IZvList<UnicodeString>>& A,
                      const IRef<IZvList<UnicodeString>>&) override {
    // Of the two lists only the first is counted.
    Sent(A->GetCount());
  }
  void RemoveFromSelection(const UnicodeString&, TStrings* AObjIDs) override { Sent(AObjIDs->Count()); }
  void RemoveFromSelection(const UnicodeString&, const IRef<IZvIntegerStrings>&) override {}
  void RemoveFromSelection(const UnicodeString&, const IRef<IZvList<UnicodeString>>& A) override {
    Sent(A->GetCount());
  }
  void RemoveFromSelection(const UnicodeString&, const IRef<IZvList<UnicodeString>>& A,
                           const IRef<IZvList<UnicodeString>>&) override {
    Sent(A->GetCount());
  }
  void Sweep() override {}
  // One call is one action, however many IDs it carries. Removed IDs are added to the same total
  // as new ones: taking out 100 and putting in 100 others, in two calls, counts as 2 actions and
  // 200 IDs.
  void Sent(int ACount) {
    ++Actions;
    IDs += ACount;
  }
  int64_t Actions = 0, IDs = 0;
};

// Pads the index to eight digits, appends 01 and puts the result in quotes: 42 becomes
// '0000004201'. The index must not be negative or have more than eight digits, since the padding
// length is 8 minus its length and would wrap around below zero.
UnicodeString SelBenchID(int AIndex) {
  UnicodeString s = IntToStr(AIndex);
  return u"'" + UnicodeString(8 - s.size(), u'0') + s + u"01'";
}

// The link is given the address of the member Desc, so an object of this type must stay where it
// was built; SelBenchPrepare therefore holds it through a unique_ptr.
struct SelBenchList {
  TZvDynamicSQLConditionDesc Desc;
  IRef<SelBenchManager> Manager = MakeObj<SelBenchManager>();
  IRef<IZvConditionLink> Link;
  TStringList First, Second;
  SelBenchList() {
    SelBenchUnitsUp();
    Desc.ID = u"L1";
    Desc.DataType = ctSpecial;
    Desc.SpecialSubtype = 4;
    TStringList sql;
    sql.SetText(u"A.Firm_ID IN ({:VALUE})");
    Desc.NewKindParams(ckList)->SetSQL(sql);
    for (int i = 0; i < 10000; ++i) First.Add(SelBenchID(i));
    Second.Assign(First);
    // Replaces every hundredth entry by an ID from 20000 up, which First does not contain, so the
    // lists differ in exactly 100 places. Position 300 changes from '0000030001' to '0002000301'.
    for (int i = 0; i < 100; ++i) Second.Put(i * 100, SelBenchID(20000 + i));
    Link = TZvConditionLink::New(nullptr, &Desc, IRef<IZvSelectionManager>(Manager), nullptr, nullptr, nullptr,
                                 nullptr);
    Link->SetUsedKind(ckList);
  }
  // Disposes the link while its descriptor and manager still exist.
  ~SelBenchList() { Dispose<IZvConditionLink>::Now(Link); }
};

// Times the second preparation after AChange when given, else the first;
// reports what the manager was asked to send.
template <class F>
void SelBenchPrepare(benchmark::State& state, F&& AChange) {
  int64_t actions = 0, ids = 0;
  for (auto _ : state) {
    // Building two lists of 10,000 IDs would otherwise drown the one call that is to be measured.
    state.PauseTiming();
    // A new rig for each pass, because a link that has been prepared before would no longer show
    // the cost of the first time.
    auto b = std::make_unique<SelBenchList>();
    b->Link->SetValueList(&b->First);
    // Works on a link that already holds the first list. With the empty callback the timed call is
    // the first preparation.
    AChange(*b);
    state.ResumeTiming();
    b->Link->PrepareLink(1);
    state.PauseTiming();
    // Overwritten in each pass; all passes do the same work, so the last counts stand for one
    // preparation.
    actions = b->Manager->Actions;
    ids = b->Manager->IDs;
    // Released with the timer stopped. The timer has to run again at the end of the pass, since
    // the next one begins by pausing it.
    b.reset();
    state.ResumeTiming();
  }
  state.counters["actions"] = static_cast<double>(actions);
  state.counters["IDs sent"] = static_cast<double>(ids);
}

void BM_PrepareListFirst(benchmark::State& state) { SelBenchPrepare(state, [](SelBenchList&) {}); }
BENCHMARK(BM_PrepareListFirst)->Unit(benchmark::kMillisecond);

void BM_PrepareListChanged100(benchmark::State& state) {
  SelBenchPrepare(state, [](SelBenchList& b) {
    // Gives the link an earlier state to compare with. It is then unprepared and given the second
    // list, all before the timer starts.
    b.Link->PrepareLink(1);
    b.Link->UnPrepareLink();
    b.Link->SetValueList(&b.Second);
    // Drops the counts of the first preparation, so that the report shows what the second one
    // sends.
    b.Manager->Actions = b.Manager->IDs = 0;
  });
}
BENCHMARK(BM_PrepareListChanged100)->Unit(benchmark::kMillisecond);

// --- user-field links

const TGUID kSelBenchClass{0x51E1B3C7, 0x1A2B, 0x4C3D, {0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65}};

class SelBenchObject : public TZvBusinessObjectStub, public TZvBusinessDataStub {
 public:
  UnicodeString UserDataTableName() override { return u"UDT"; }
  // A std::map does not move its elements, so the returned address stays valid while more fields
  // are added. A code that is not in the map gets a default record inserted.
  PZvBusinessFieldDescRecord GetFieldDesc(int32_t ACode) override { return &Fields[ACode]; }
  using TZvBusinessDataStub::GetFieldDesc;
  std::map<int32_t, TZvBusinessFieldDescRecord> Fields;
};

class SelBenchSpace : public TZvObjectSpaceStub {
 public:
  // The same object for any class, so the class identifier in the links' parameters makes no
  // difference here.
  IRef<IZvBusinessObject> CreateObject(const TGUID&) override { return IRef<IZvBusinessObject>(Object); }
  IRef<SelBenchObject> Object = MakeObj<SelBenchObject>();
};

struct SelBenchUdf {
  std::vector<std::unique_ptr<TZvDynamicSQLConditionDesc>> Descs;
  std::vector<IRef<IZvConditionLink>> Links;
  IRef<SelBenchSpace> Space = MakeObj<SelBenchSpace>();
  SelBenchUdf() {
    SelBenchUnitsUp();
    // This table and the next two run in parallel and are read with the same index: kind 2 is a
    // float field with the value 1.5 and an extended condition.
    static const TZvDataType kTypes[] = {dtString, dtInteger, dtFloat, dtMemo, dtBoolean};
    static const char16_t* const kValues[] = {u"'ab*'", u"-5", u"1.5", u"'x'", u"'N'"};
    static const TZvDynamicConditionDataType kCond[] = {ctString, ctInteger, ctExtended, ctString, ctBoolean};
    for (int i = 0; i < 500; ++i) {
      const int kind = i % 5;
      // Spreads the codes over two separate ranges without a duplicate: 7 gives 800007 and 8 gives
      // 108.
      const int32_t code = i % 2 ? 800000 + i : 100 + i;
      TZvBusinessFieldDescRecord& f = Space->Object->Fields[code];
      f.Code = code;
      f.DataType = kTypes[kind];
      f.Name = u"U_F" + IntToStr(i);
      f.Size = 12;
      f.Precision = 2;
      // 72 of the 500 fields. As 7 and 5 share no divisor, the history fields spread over all five
      // types.
      if (i % 7 == 0) f.Kind = ZvFieldKinds({fkHistory});
      auto d = std::make_unique<TZvDynamicSQLConditionDesc>();
      d->ID = u"U" + IntToStr(i);
      d->DataType = kCond[kind];
      TStringList single, range, params;
      single.SetText(u"{:VALUE}");
      range.SetText(u"{:LOW} {:HIGH}");
      d->NewKindParams(ckSingle)->SetSQL(single);
      d->NewKindParams(ckRange)->SetSQL(range);
      params.Add(u"FakeUDFCLSID=" + ZRLGuid::Pack(kSelBenchClass));
      params.Add(u"FakeUDFAlias=A");
      // The link finds its field description through this code, so it must be the key used in
      // Fields above.
      params.Add(u"FakeUDFFieldCode=" + IntToStr(code));
      params.Add(u"FakeUDFEditMethod=0");
      params.Add(u"FakeUDFFieldDBType=7");
      params.Add(u"ConvertWildChars=1");
      d->SetParams(params);
      IRef<IZvConditionLink> l = TZvDynamicSQLConditionLinkRuntimeUDF::New(
          nullptr, d.get(), nullptr, IRef<IZvObjectSpace>(Space), nullptr, nullptr, nullptr);
      // SetFieldName is called on the class, not on the interface. The cast to a reference throws
      // std::bad_cast if New returns an object of another class.
      dynamic_cast<TZvDynamicSQLConditionLinkRuntimeUDF&>(*l).SetFieldName(f.Name);
      // The integer and float fields become ranges, -5 to 5 and 1.5 to 5; the others use a single
      // value.
      const bool range2 = kind == 1 || kind == 2;
      l->SetUsedKind(range2 ? ckRange : ckSingle);
      l->SetValues(0, kValues[kind]);
      if (range2) l->SetValues(1, u"5");
      Descs.push_back(std::move(d));
      Links.push_back(l);
    }
  }
  // Links are disposed before the descriptors and the object space they were made with are
  // destroyed.
  ~SelBenchUdf() {
    for (IRef<IZvConditionLink>& l : Links) Dispose<IZvConditionLink>::Now(l);
  }
};

void BM_UserFieldFinalSQL(benchmark::State& state) {
  static const TZvDatabaseType kDialects[] = {dbFirebird, dbOracle, dbMSSQL};
  auto def = std::make_unique<SelBenchUdf>();
  // The argument indexes kDialects, so a further Arg needs a further entry in the table.
  ZvSetActualDatabaseTypeForTesting(kDialects[state.range(0)]);
  size_t bytes = 0;
  for (auto _ : state)
    for (IRef<IZvConditionLink>& l : def->Links) bytes += l->GetFinalSQL().size();
  // Puts the shared setting back to Firebird, so that the last dialect does not carry over to
  // benchmarks that run later.
  ZvSetActualDatabaseTypeForTesting(dbFirebird);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(def->Links.size()));
  state.counters["chars/fragment"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations() * def->Links.size());
}
BENCHMARK(BM_UserFieldFinalSQL)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

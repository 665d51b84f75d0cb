// User-defined fields, history data and the masked display of the base
// business object, on the user-data rig of the tests: writing and reading
// 100 user-defined fields (half extra, half user data), showing the values
// of 20 history fields with 50 dated entries each at an actual date, and
// the display text of a field with protection in use (operations/s).
#include <benchmark/benchmark.h>

#include "UnitInit.h"
#include "UserDataSupport.h"

namespace {

constexpr int kUserFields = 100;
constexpr int kHistoryFields = 20;
constexpr int kEntries = 50;

class TUserDataBench : public UserDataFixture {
 public:
  explicit TUserDataBench(bool AProtection = false) {
    static bool once = [] {
      InitializeUnits();
      return true;
    }();
    (void)once;
    if (AProtection) world.DefineClassObject(CLSID_ZvDataProtection).UseOfDataProtection = true;
    SetUp();
    central->Engine->Record = false;
  }
  ~TUserDataBench() override { TearDown(); }
  using UserDataFixture::Loaded;
  using UserDataFixture::os;
  using BusObjFixture::store;
  void TestBody() override {}
  static UnicodeString Name(int AIndex) { return (AIndex % 2 ? u"U_F" : u"X_F") + IntToStr(AIndex); }
  static int32_t Code(int AIndex) { return (AIndex % 2 ? 1000100 : 800100) + AIndex; }
};

void BM_UserFieldsWriteAndRead(benchmark::State& state) {
  TUserDataBench w;
  for (int i = 0; i < kUserFields; ++i) w.os->Add(TUserDataBench::Name(i), TUserDataBench::Code(i), dtString);
  IRef<TUdFirm> f = w.Loaded();
  int round = 0;
  for (auto _ : state) {
    UnicodeString value = IntToStr(++round);
    for (int i = 0; i < kUserFields; ++i) f->SetFieldValueAsString(TUserDataBench::Name(i), value);
    for (int i = 0; i < kUserFields; ++i) benchmark::DoNotOptimize(f->GetFieldValueAsString(TUserDataBench::Name(i)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UserFieldsWriteAndRead)->Unit(benchmark::kMicrosecond);

void BM_ApplyHistoryAtActualDate(benchmark::State& state) {
  TUserDataBench w;
  TZvParameters& history = w.store->StoredHistory(kTestFirmClass, u"0000000107");
  for (int i = 0; i < kHistoryFields; ++i) {
    int32_t code = 800300 + i;
    w.os->Add(u"X_H" + IntToStr(i), code, dtString, ZvFieldKinds({fkPersistent, fkHistory}));
    TZvParameter* field = history.NewFromDataType(dtList, IntToStr(code));
    for (int e = 0; e < kEntries; ++e) ZvTestAddHistoryEntry(field, 45000 + 10 * e, u"v" + IntToStr(e), 0);
  }
  IRef<TUdFirm> f = w.Loaded();
  f->GetHistoryFieldValues();
  bool late = false;
  for (auto _ : state) {
    late = !late;
    f->SetActualDate(late ? 45495 : 45255);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyHistoryAtActualDate)->Unit(benchmark::kMicrosecond);

void BM_DataProtectionDisplayText(benchmark::State& state) {
  TUserDataBench w(true);
  IRef<TUdFirm> f = w.Loaded();
  if (!f->UseOfDataProtection()) state.SkipWithError("protection not in use");
  for (auto _ : state) benchmark::DoNotOptimize(f->DataProtectionDisplayText(u"Name"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DataProtectionDisplayText);

}  // namespace

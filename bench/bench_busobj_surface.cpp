// The business object's surface: a query for each identifier it answers
// and for one only an extension answers (queries/s), and the XML export,
// the remotable form and its load of an object with 1,000 rows.
#include <benchmark/benchmark.h>

#include "BusObjSupport.h"
#include "UnitInit.h"
#include "aClasses.h"

namespace {

// Times interface queries on a firm, and the XML and SOAP forms of a firm with many rows. For the
// queries, a TExt is registered with the firm as an extension, so that one identifier is answered
// by another object than the firm. The other benchmarks share FirmWithRows, which fills the firm
// before the timed loop begins. TSurfaceBench sets up the test fixture and must outlive the
// objects made from it, so it is declared first.
struct IExtOnly : public virtual IInterface {
  static constexpr TGUID IID{0x0E0E0E0F, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
};
class TExt : public TInterfacedObject, public virtual IExtOnly {
 public:
  // Tries its own interface first and leaves any other identifier to the base class.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IExtOnly>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
};

template <class... I>
std::vector<TGUID> Ids() {
  // The pack expands in the order of the template arguments, and each type must have a static IID.
  return {I::IID...};
}
const std::vector<TGUID>& Surface() {
  // Built on the first call and then shared; the benchmark copies the list before adding the
  // extension's identifier.
  static const std::vector<TGUID> ids = Ids<
      IZvBusinessObjectUserParams, IZvIEBusinessObject, IZvWABusinessObject, IZvWABusinessObjectEditLock,
      IZvUserFieldFlags, IZvUserDataHelper, IZvTransactionCallback, IZvSecretBusinessObjectHooks,
      IZvSOAPBusinessObject, IZvScriptHooksHolder, IZvObtainObjectSpace, IZvHistoryBusinessObject,
      IZvGDPRSubjectFields, IZvFastSearchSupport, IZvExternalLoadCache, IZvDataProtectionObject,
      IZvDataProtectionBusinessObjectShield, IZvDataProtectionBusinessObjectFieldsInjection,
      IZvDataProtectionBusinessObjectFields, IZvDataProtectionBusinessObject, IZvDataChangesLogging,
      IZvConnectObjectSpace, IZvBusinessValidation, IZvBusinessRevisionServices, IZvBusinessRevision,
      IZvBusinessPersistence, IZvBusinessObjectXLinks, IZvBusinessObjectSetterState,
      IZvBusinessObjectOwnershipContext, IZvBusinessObjectLoadCache, IZvBusinessObjectInternalUserData,
      IZvBusinessObjectInternalServices, IZvBusinessObjectInfo, IZvBusinessObjectHasScript,
      IZvBusinessObjectExtensions, IZvBusinessObjectExtensionInternals, IZvBusinessObjectErrorMessages,
      IZvBusinessObjectEditLock, IZvBusinessObjectCollections, IZvBusinessObjectCollectionInternals,
      IZvBusinessObjectBoundFrom, IZvBusinessObjectOLE, IZvBusinessObject, IZvBusinessMonikerClient, IZvBusinessKeys,
      IZvBusinessDataDataProtectionInternals, IZvBusinessData, IZvBusinessClasses, IZvBORegisterExtension,
      IZvAppContext2, IZvAppContext, IEntity>();
  return ids;
}

class TSurfaceBench : public BusObjFixture {
 public:
  TSurfaceBench() {
    static bool once = [] {
      InitializeUnits();
      return true;
    }();
    (void)once;
    SetUp();
  }
  ~TSurfaceBench() override { TearDown(); }
  void TestBody() override {}
  using BusObjFixture::NewFirm;
  using BusObjFixture::NewRow;
  // A firm with 1,000 stored rows.
  IRef<TTestFirm> FirmWithRows() {
    IRef<TTestFirm> f = NewFirm();
    f->NewWithIdentity(u"0000000107");
    f->SetFieldValueAsString(u"Name", u"Firma s řádky");
    IRef<TTestCollection> rows = MakeObj<TTestCollection>();
    for (int i = 0; i < 1000; ++i) {
      IRef<TTestRow> r = NewRow(u"C" + IntToStr(i), u"Řádek " + IntToStr(i), i);
      // The identity is the row number plus one, padded to ten digits: i = 0 gives "0000000001"
      // and i = 999 gives "0000001000".
      r->NewWithIdentity(Format(u"%.10d", {i + 1}));
      r->SetStateForTest(0);
      rows->Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(r.get())));
    }
    f->Collections[8] = rows;
    // This link has a moniker that names the firm class but holds no object.
    f->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
    return f;
  }
};

void BM_QueryInterfaceSurface(benchmark::State& state) {
  TSurfaceBench b;
  IRef<TTestFirm> f = b.NewFirm();
  // The cast picks the IExtOnly side of the object, and the new reference is taken before the
  // temporary from MakeObj goes.
  f->RegisterExtension(IRef<IInterface>(static_cast<IExtOnly*>(MakeObj<TExt>().get())));
  std::vector<TGUID> ids = Surface();
  ids.push_back(IExtOnly::IID);
  for (auto _ : state) {
    for (const TGUID& id : ids) {
      void* p = nullptr;
      // Each answer is the typed interface of whoever answered it.
      if (f->QueryInterface(id, &p) != S_OK) continue;
      // A successful query adds a reference, which must be given back or the counts would grow
      // with every round. The extension is released through its own interface; the other answers
      // belong to the firm, so f can release them without knowing the type behind p.
      if (id == IExtOnly::IID)
        static_cast<IExtOnly*>(p)->_Release();
      else
        f->_Release();
      benchmark::DoNotOptimize(p);
    }
  }
  // Every query counts, also one that is refused. With 52 identifiers in Surface and one for the
  // extension, a round is 53 queries.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}
BENCHMARK(BM_QueryInterfaceSurface);

void BM_XMLExport1000Rows(benchmark::State& state) {
  TSurfaceBench b;
  IRef<TTestFirm> f = b.FirmWithRows();
  for (auto _ : state) {
    // A new stream each round means the export starts from empty; growing and freeing its memory
    // is part of the time.
    TMemoryStream s;
    f->SaveToXMLStream(&s);
    benchmark::DoNotOptimize(s.Size());
  }
}
BENCHMARK(BM_XMLExport1000Rows)->Unit(benchmark::kMillisecond);

void BM_SOAPForm1000Rows(benchmark::State& state) {
  TSurfaceBench b;
  IRef<TTestFirm> f = b.FirmWithRows();
  for (auto _ : state) {
    // The caller owns the returned form, so the time covers both building and deleting it.
    std::unique_ptr<TZvSOAPBusinessObject> form(f->GetSOAPBusinessObject());
    benchmark::DoNotOptimize(form.get());
  }
}
BENCHMARK(BM_SOAPForm1000Rows)->Unit(benchmark::kMillisecond);

void BM_SOAPLoad1000Rows(benchmark::State& state) {
  TSurfaceBench b;
  IRef<TTestFirm> f = b.FirmWithRows();
  // The form is made once, outside the loop, and each round loads it back into the firm it was
  // taken from.
  std::unique_ptr<TZvSOAPBusinessObject> form(f->GetSOAPBusinessObject());
  for (auto _ : state) f->LoadFromSOAPBusinessObject(form.get());
}
BENCHMARK(BM_SOAPLoad1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

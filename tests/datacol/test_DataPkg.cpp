// Moniker packages: cookies, rows of values with their keys, indexes and
// their errors, wait texts, monikers opened and released, and the package
// data items.
#include <gtest/gtest.h>

#include <algorithm>

#include "BusinessObjectStubs.h"
#include "RecordingWaitBoard.h"
#include "StringList.h"
#include "TestSupport.h"
#include "iBusinessKeys.h"
#include "iWaitWinObjectFactory.h"
#include "uDataPkg.h"
#include "iAppContext.h"
#include "uInteractiveACe.h"
#include "uKeyDescriptions.h"
#include "uKeysDefinition.h"
#include "uParams.h"

namespace {

// A business object whose keys are the given texts.
class TPkgObject : public TZvBusinessObjectStub {
 public:
  TZvBusinessObjectStates GetState() override { return States; }
  void PopulateKeys(TStrings* AKeys, const IRef<IZvKeysDefinition>&) override {
    AKeys->Clear();
    for (const UnicodeString& k : Keys) AKeys->Add(k);
  }
  IRef<IZvBusinessMoniker> CreateMoniker() override;
  UnicodeString OID;
  std::vector<UnicodeString> Keys;
  TZvBusinessObjectStates States = 0;
};

class TPkgMoniker : public TZvBusinessMonikerStub {
 public:
  TPkgMoniker(UnicodeString AOID, IRef<TPkgObject> AObject) : OID(std::move(AOID)), Object(std::move(AObject)) {}
  UnicodeString GetOID() override { return OID; }
  bool GetBinded() override { return Binded; }
  IRef<IZvBusinessObject> GetBusinessObject() override { return IRef<IZvBusinessObject>(Object); }
  UnicodeString OID;
  IRef<TPkgObject> Object;
  bool Binded = false;
};

IRef<IZvBusinessMoniker> TPkgObject::CreateMoniker() {
  return IRef<IZvBusinessMoniker>(MakeObj<TPkgMoniker>(OID, IRef<TPkgObject>(this)));
}

// Records the wait window's calls.
class TPkgWaitWin : public TZvWaitWinObject {
 public:
  TPkgWaitWin() : TZvWaitWinObject(nullptr) {}
  void Start(const UnicodeString& ACaption, const UnicodeString& AText, int32_t, int32_t) override {
    Calls.push_back(u"Start " + ACaption + u" | " + AText);
  }
  void SetText(const UnicodeString& AText) override { Calls.push_back(u"Text " + AText); }
  void Stop(int32_t ATimeOut) override { Calls.push_back(u"Stop " + IntToStr(ATimeOut)); }
  std::vector<UnicodeString> Calls;
};

TZvBusinessKeyDescRecord PkgKey(const char16_t* AName, const char16_t* ADisplay, TZvBusinessKeyFlags AFlags) {
  TZvBusinessKeyDescRecord r;
  r.fName = AName;
  r.fDisplayName = ADisplay;
  r.fExpression = UpperCase(UnicodeString(AName));
  r.DataType = ktString;
  r.Flags = AFlags;
  return r;
}

// Keys Name (any values) and Code (unique).
void AddPkgKeys(TZvMonikerPackage& APackage) {
  TZvKeyDescriptions* keys = APackage.KeysDefinition()->GetKeyDescriptions();
  keys->Add(PkgKey(u"Name", u"Název", 0));
  keys->Add(PkgKey(u"Code", u"Kód", 1u << kfUnique));
}

std::vector<int> Cookies(const TZvMonikerPackage& APackage) {
  std::vector<int> r;
  for (int c = APackage.GetFirstCookie(); c != -1; c = APackage.GetNextCookie(c)) r.push_back(c);
  return r;
}

// The code of the package error AProc raises (0: none) and its severity.
int PkgErrorCode(const std::function<void()>& AProc, TZvErrorSeverity* ASeverity = nullptr) {
  try {
    AProc();
  } catch (const ZvError& e) {
    if (ASeverity) *ASeverity = e.Severity();
    return e.ErrorCode();
  }
  return 0;
}

TEST(MonikerPackage, CookiesAreNeverReusedAndCloneCloses) {
  TZvMonikerPackage p;
  EXPECT_EQ(p.GetFirstCookie(), -1);
  for (const char16_t* oid : {u"A", u"B", u"C"}) p.Add(UnicodeString(oid));
  p.Delete(1);
  EXPECT_EQ(p.Count(), 3);
  EXPECT_EQ(p.UsedItemCount(), 2);
  EXPECT_EQ(p.GetFirstCookie(), 0);
  EXPECT_EQ(p.GetNextCookie(0), 2);
  EXPECT_EQ(p.GetNextCookie(-5), -1);
  EXPECT_FALSE(p.IsValidCookie(1));
  EXPECT_EQ(p.Add(u"D"), 3);
  EXPECT_RAISES(p.GetOID(1), ZvError, SZvDataPackageInvalidCookie);
  TZvErrorSeverity severity = esInformational;
  EXPECT_EQ(PkgErrorCode([&] { p.Delete(1); }, &severity), ZvErrDataPackageInvalidCookie);
  EXPECT_EQ(severity, esFatal);
  std::unique_ptr<TZvMonikerPackage> copy(p.Clone());
  EXPECT_EQ(Cookies(*copy), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(copy->GetOID(1), u"C");
  EXPECT_EQ(copy->KeysDefinition(), p.KeysDefinition());
  p.Clear();
  EXPECT_EQ(p.Count(), 0);
  EXPECT_EQ(p.Add(u"E"), 0);
}

// Rows added before a unique key is indexed reach the index only in its
// bulk build, which refuses equal values as an add would.
TEST(MonikerPackage, AUniqueKeyBuiltInBulkRefusesDuplicates) {
  TZvMonikerPackage p;
  AddPkgKeys(p);
  p.RebuildIndexes();
  p.Add({u"A1", u"x", u"y"}, 0);
  const int second = p.Add({u"A2", u"x", u"Y"}, 0);  // the same code but for case
  p.Add({u"A3", u"x", u"z"}, 0);
  try {
    p.GetIndex(2);
    ADD_FAILURE() << "built with a duplicate";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), ZvErrDataPackageKeyRefused);
    EXPECT_NE(e.Message().find(u"Index nepřipouští duplicitní klíč"), UnicodeString::npos) << S8(e.Message());
  }
  EXPECT_NO_THROW(p.GetIndex(1));  // Name takes equal values
  p.Delete(second);
  NativeInt found = -1;
  EXPECT_TRUE(p.GetIndex(2)->SeekKey(u"Z", found));
}

TEST(MonikerPackage, RowsOfValuesKeepTheirOIDAndKeysAndFailedAddsLeaveNothing) {
  TZvMonikerPackage p;
  AddPkgKeys(p);
  p.RebuildIndexes();
  const int a = p.Add({u"A1", u"x", u"y"}, 0);
  EXPECT_EQ(p.GetOID(a), u"A1");
  EXPECT_EQ(p.GetKey(a, 0), u"x");
  EXPECT_EQ(p.GetKey(a, 1), u"y");
  p.GetIndex(1);  // the Name index is loaded now, so the next row reaches it
  const int b = p.Add({u"x", u"A2", u"z"}, 1);
  EXPECT_EQ(p.GetOID(b), u"A2");
  EXPECT_EQ(p.GetKey(b, 0), u"x");
  NativeInt found = -1;
  EXPECT_TRUE(p.GetIndex(1)->SeekKey(u"X", found));  // key indexes ignore case
  const int one = p.Add({u"A3"}, 5);
  EXPECT_EQ(p.GetOID(one), u"A3");
  EXPECT_EQ(p.GetKey(one, 0), u"");  // no keys: empty for any key index
  EXPECT_EQ(p.GetKey(one, 7), u"");
  EXPECT_EQ(PkgErrorCode([&] { p.Item(a)->GetKey(7); }), ZvErrDataPackageKeyValue);
  // The primary index refuses a second OID, the unique key a second value.
  const int used = p.UsedItemCount();
  try {
    p.Add(u"A1");
    FAIL();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), ZvErrDataPackageKeyRefused);
    EXPECT_EQ(e.Message().find(u"Do klíče  není možné přidat hodnotu.\r\n"), 0u) << S8(e.Message());
  }
  p.GetIndex(2);
  TZvErrorSeverity severity = esFatal;
  EXPECT_EQ(PkgErrorCode([&] { p.Add({u"A4", u"x", u"y"}, 0); }, &severity), ZvErrDataPackageKeyRefused);
  EXPECT_EQ(severity, esSerious);
  EXPECT_EQ(p.UsedItemCount(), used);
  EXPECT_NO_THROW(p.Add({u"A5", u"x", u"w"}, 0));  // Name takes equal values
  EXPECT_NE(RaisedMessage([&] { p.Add(std::vector<UnicodeString>{}, 0); }).find(u"Assertion failure"),
            UnicodeString::npos);
  EXPECT_EQ(p.UsedItemCount(), used + 1);
}

// A key refused by one index leaves every index as it was: a refused row
// leaves no key in the indexes that took one before, a refused change keeps
// the row under its old key and OID, and its later delete clears them all.
TEST(MonikerPackage, RefusedKeysLeaveEveryIndexAsItWas) {
  TZvMonikerPackage p;
  AddPkgKeys(p);
  p.RebuildIndexes();
  p.Add({u"A1", u"x", u"y"}, 0);
  const int b = p.Add({u"A2", u"q", u"z"}, 0);
  for (int i : {1, 2}) p.GetIndex(i);
  auto counts = [&] {
    return std::vector<int>{p.GetIndex(0)->Count(), p.GetIndex(1)->Count(), p.GetIndex(2)->Count()};
  };
  auto found = [&](int AIndex, const char16_t* AKey) {
    NativeInt c = -1;
    return p.GetIndex(AIndex)->SeekKey(AKey, c) ? static_cast<int>(c) : -1;
  };
  EXPECT_RAISES(p.Add({u"A3", u"x", u"y"}, 0), ZvError,
                u"Do klíče Kód není možné přidat hodnotu.\r\nIndex nepřipouští duplicitní klíč \"y\".");
  EXPECT_EQ(counts(), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(PkgErrorCode([&] { p.SetKey(b, 1, u"y"); }), ZvErrDataPackageKeyRefused);
  EXPECT_EQ(p.GetKey(b, 1), u"z");
  EXPECT_EQ(found(2, u"z"), b);
  EXPECT_EQ(PkgErrorCode([&] { p.SetOID(b, u"A1"); }), ZvErrDataPackageKeyRefused);
  EXPECT_EQ(p.GetOID(b), u"A2");
  EXPECT_EQ(found(0, u"A2"), b);
  EXPECT_EQ(counts(), (std::vector<int>{2, 2, 2}));
  p.Delete(b);
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(found(1, u"q"), -1);
}

TEST(MonikerPackage, AFilterRefusingARowDeletesItAndStillAnswersItsCookie) {
  TZvMonikerPackage p;
  bool seenAccept = false;
  p.OnFilterItem = [&](TZvPackageItem* AItem, bool& Accept) {
    seenAccept = Accept;
    Accept = AItem->OID != u"B";
  };
  std::unique_ptr<TZvParameters> row(new TZvParameters());
  row->NewFromDataType(dtString, u"ID")->SetAsString(u"B");
  EXPECT_EQ(p.Add(u"A"), 0);
  EXPECT_EQ(p.Add(row.get(), 0), 1);
  EXPECT_TRUE(seenAccept);
  EXPECT_FALSE(p.IsValidCookie(1));
  EXPECT_EQ(p.UsedItemCount(), 1);
}

TEST(MonikerPackage, IndexesByPositionNameAndExpressionAndTheirErrors) {
  TZvMonikerPackage p;
  EXPECT_EQ(PkgErrorCode([&] { p.GetIndex(0); }), ZvErrDataPackageNotIndexed);
  p.KeysDefinition()->GetKeyDescriptions()->Add(PkgKey(u"Name", u"Název", 0));
  p.Add({u"A", u"n"}, 0);
  p.RebuildIndexes();
  EXPECT_EQ(p.GetIndexCount(), 2);
  EXPECT_EQ(p.IndexByName(u"NAME"), p.GetIndex(1));
  EXPECT_EQ(p.GetIndexByExpression(u"name"), 1);
  EXPECT_EQ(p.GetIndexByExpression(u"other"), -1);
  EXPECT_RAISES(p.GetIndex(9), ZvError, u"DataPackageInvalidIndex 9");
  EXPECT_NE(RaisedMessage([&] { p.IndexByName(u"Nope"); }).find(u"Assertion failure"), UnicodeString::npos);
  EXPECT_EQ(p.GetIndex(1)->GetIndexName(), SZvDataPackagePrimaryKey);
  EXPECT_EQ(p.GetKeyByName(u"name", 0), u"n");
  EXPECT_EQ(p.GetKeyByExpression(u"NAME", 0), u"n");
  EXPECT_RAISES(p.GetKeyByName(u"Y", 0), ZvError, u"V package není klíč Y ()");
  EXPECT_RAISES(p.GetKeyByExpression(u"Z", 0), ZvError, u"V package není klíč Expression=Z ()");
  try {
    p.GetKeyByName(u"Filtr", u"Y", 0);
    FAIL();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), ZvErrDataPackageUnknownKey);
    EXPECT_EQ(e.Message(), UnicodeString(u"Není možné filtrovat za \"Filtr\". Pokuď se jedná o filtrování za def. "
                                         u"položku, je možné, že nemáte pro tento klíč aktivované načítání dat. To je "
                                         u"možné zapnout v agendě Definovatelné položky tlačítkem \"Načítat data\"."
                                         u"\r\n\r\nV package není klíč Y ()"));
  }
  EXPECT_THROW(p.GetKeyByName(u"Filtr", u"Name", 7), ZvError);
  // Key changes reach the loaded index; the primary follows the OID.
  p.SetKey(0, 0, u"m");
  NativeInt cookie = -1;
  EXPECT_TRUE(p.GetIndex(1)->SeekKey(u"m", cookie));
  p.SetOID(0, u"A2");
  EXPECT_TRUE(p.GetIndex(0)->SeekKey(u"A2", cookie));
  EXPECT_FALSE(p.GetIndex(0)->SeekKey(u"A", cookie));
  p.Delete(0);
  EXPECT_FALSE(p.GetIndex(1)->SeekKey(u"m", cookie));
  // Cleared, the package is not indexed until it is rebuilt.
  p.Clear();
  EXPECT_FALSE(p.Indexed());
  EXPECT_EQ(PkgErrorCode([&] { p.GetIndex(0); }), ZvErrDataPackageNotIndexed);
  p.RebuildIndexes();
  EXPECT_EQ(p.GetIndex(0)->Count(), 0);
}

// Memory: an index keeps room for the package's live items and a tenth more,
// however many cookies were deleted, and rebuilding does not let it grow.
TEST(MonikerPackage, IndexesHoldRoomForTheLiveItemsOnly) {
  TZvMonikerPackage p;
  AddPkgKeys(p);
  for (int i = 0; i < 5000; ++i) p.Add({Format(u"%.10d", {i}), u"Firma", IntToStr(i)}, 0);
  p.RebuildIndexes();
  struct Case {
    int Index;
  } cases[] = {{0}, {1}, {2}};
  for (const Case& c : cases) {
    EXPECT_EQ(p.GetIndex(c.Index)->Count(), 5000);
    EXPECT_LE(p.GetIndex(c.Index)->Capacity(), 5500) << c.Index;
  }
  for (int round = 0; round < 3; ++round) p.RebuildIndexes();
  EXPECT_LE(p.GetIndex(0)->Capacity(), 5500);
  for (int c = 0; c < 4990; ++c) p.Delete(c);
  p.RebuildIndexes();
  EXPECT_EQ(p.Count(), 5000);
  EXPECT_EQ(p.UsedItemCount(), 10);
  for (const Case& c : cases) {
    EXPECT_EQ(p.GetIndex(c.Index)->Count(), 10);
    EXPECT_LE(p.GetIndex(c.Index)->Capacity(), 11) << c.Index;
  }
}

TEST(MonikerPackage, IndexLoadsReportThroughTheWaitWindowAndTheProfilerHooks) {
  TZvMonikerPackage p;
  p.Description = u"Firmy";
  p.KeysDefinition()->GetKeyDescriptions()->Add(PkgKey(u"Name", u"Název", 0));
  IRef<TPkgWaitWin> wait = MakeObj<TPkgWaitWin>();
  p.SetWaitWin(IRef<IZvWaitWinObject>(wait));
  std::vector<UnicodeString> hooks;
  p.OnProfilerEnterProc = [&](const UnicodeString& M) { hooks.push_back(u"enter " + M); };
  p.OnProfilerExitProc = [&](const UnicodeString& M) { hooks.push_back(u"exit " + M); };
  for (int i = 0; i < 100001; ++i) p.Add({IntToStr(i), u"k"}, 0);
  p.RebuildIndexes();  // loads the primary index
  wait->Calls.clear();
  p.GetIndex(1);
  EXPECT_EQ(wait->Calls, (std::vector<UnicodeString>{
                             u"Start Balíček - Firmy | Načítání dat klíče - Název...",
                             u"Text Načítání dat klíče - Název - 100000",
                             u"Text Načítání dat klíče - Název - 100001",
                             u"Start Balíček - Firmy | Třídím klíč - Název",
                             u"Stop 100",
                             u"Stop 100",
                         }));
  EXPECT_EQ(hooks.back(), u"exit Index_DoEndBuild");
  EXPECT_EQ(hooks[hooks.size() - 2], u"enter Index_DoEndBuild");
}

// Through the thread's wait-window manager every wait a load starts is
// stopped again, also when the load fails.
TEST(MonikerPackage, IndexLoadsLeaveTheThreadsWaitWindowAsTheyFoundIt) {
  TZvWaitWinManager& manager = ZvWaitWinManager();
  IRef<TRecordingWaitBoard> board = MakeObj<TRecordingWaitBoard>();
  manager.SetBoard(IRef<IZvWaitBoard>(board));
  TZvMonikerPackage p;
  p.Description = u"Firmy";
  AddPkgKeys(p);
  p.SetWaitWin(CFxWaitWinObjectFactory::New(&manager));
  // Rows with the first key's value only.
  for (int i = 0; i < 3; ++i) p.Add({IntToStr(i), u"n"}, 0);
  p.RebuildIndexes();
  p.GetIndex(1);
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_EQ(board->Calls.front(), "show Načítání dat klíče - Primární klíč...");
  EXPECT_NE(std::find(board->Calls.begin(), board->Calls.end(), "show Načítání dat klíče - Název..."),
            board->Calls.end());
  // The second key has no values: the load fails, the waits end.
  EXPECT_EQ(PkgErrorCode([&] { p.GetIndex(2); }), ZvErrDataPackageKeyValue);
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_EQ(p.GetIndex(1)->Count(), 3);
  manager.StopAll();
  manager.SetBoard(nullptr);
}

TEST(MonikerPackage, MonikersOpenOnDemandAndTheOldestUnusedAreReleased) {
  TZvMonikerPackage p;
  std::map<UnicodeString, IRef<TPkgObject>> objects;
  p.OnGetBusinessObject = [&](const UnicodeString& AOID, IRef<IZvBusinessObject>& AObject) {
    IRef<TPkgObject>& o = objects[AOID];
    if (!o) {
      o = MakeObj<TPkgObject>();
      o->OID = AOID;
    }
    AObject = IRef<IZvBusinessObject>(o);
  };
  for (int i = 0; i < 201; ++i) p.Add(IntToStr(i));
  IRef<IZvBusinessMoniker> held = p.GetMoniker(0);
  objects[u"1"] = MakeObj<TPkgObject>();
  objects[u"1"]->States = 1u << osUpdated;
  objects[u"1"]->OID = u"1";
  IRef<IZvBusinessMoniker> changed = p.GetMoniker(1);
  dynamic_cast<TPkgMoniker*>(changed.get())->Binded = true;
  changed = nullptr;
  for (int i = 2; i < 200; ++i) p.GetMoniker(i);
  EXPECT_EQ(p.OpenedCount(), 200);
  EXPECT_EQ(p.GetMoniker(0), held);  // already open: the same moniker
  p.GetMoniker(200);
  EXPECT_EQ(p.OpenedCount(), 100);
  EXPECT_NE(p.Item(0)->Moniker, nullptr);  // held by the test
  EXPECT_NE(p.Item(1)->Moniker, nullptr);  // its object is changed
  EXPECT_EQ(p.Item(2)->Moniker, nullptr);
  EXPECT_NE(p.Item(200)->Moniker, nullptr);
  // SetOID: the same OID changes nothing, a new one drops the moniker.
  p.SetOID(0, u"0");
  EXPECT_NE(p.Item(0)->Moniker, nullptr);
  p.SetOID(0, u"X");
  EXPECT_EQ(p.Item(0)->Moniker, nullptr);
  EXPECT_EQ(ZvRefCount(nullptr), 0);
  EXPECT_EQ(ZvRefCount(held.get()), 1);
}

TEST(MonikerPackage, AddingAMonikerReadsItsKeys) {
  TZvMonikerPackage p;
  AddPkgKeys(p);
  IRef<TPkgObject> o = MakeObj<TPkgObject>();
  o->OID = u"M1";
  o->Keys = {u"jméno", u"K1"};
  const int c = p.Add(o->CreateMoniker());
  EXPECT_EQ(p.GetKey(c, 1), u"K1");
  EXPECT_EQ(p.OpenedCount(), 1);
  o->Keys = {u"nové", u"K1"};
  p.PopulateKeys(c, false);
  EXPECT_EQ(p.GetKeyByName(u"Name", c), u"nové");
  // Keys an index refuses come back out of the indexes that took them.
  p.RebuildIndexes();
  for (int i : {1, 2}) p.GetIndex(i);
  IRef<TPkgObject> o2 = MakeObj<TPkgObject>();
  o2->OID = u"M2";
  o2->Keys = {u"druhé", u"K2"};
  const int c2 = p.Add(o2->CreateMoniker());
  o2->Keys = {u"třetí", u"K1"};
  EXPECT_EQ(PkgErrorCode([&] { p.PopulateKeys(c2, false); }), ZvErrDataPackageKeyRefused);
  EXPECT_EQ(p.GetKey(c2, 0), u"druhé");
  NativeInt found = -1;
  EXPECT_TRUE(p.GetIndex(1)->SeekKey(u"druhé", found));
  EXPECT_FALSE(p.GetIndex(1)->SeekKey(u"třetí", found));
  IRef<TPkgObject> o3 = MakeObj<TPkgObject>();
  o3->OID = u"M3";
  o3->Keys = {u"čtvrté", u"K2"};
  EXPECT_EQ(PkgErrorCode([&] { p.Add(o3->CreateMoniker()); }), ZvErrDataPackageKeyRefused);
  EXPECT_FALSE(p.GetIndex(1)->SeekKey(u"čtvrté", found));
  EXPECT_EQ(p.GetIndex(1)->Count(), 2);
}

// An object space of the process's application context.
class TPkgSpace : public TZvObjectSpaceStub {
 public:
  IRef<IZvApplicationContext> GetAppContext() override { return AppContext(); }
};

TEST(MonikerPackage, ANonInteractiveContextIgnoresANewWaitWindow) {
  IRef<IZvApplicationContextInternals> internals = Supports<IZvApplicationContextInternals>(AppContext());
  IRef<TZvInteractiveACe> interactive = MakeObj<TZvInteractiveACe>();
  internals->RegisterExtension(IZvInteractiveACe::IID, IRef<IZvApplicationContextExtension>(interactive));
  TZvMonikerPackage p;
  p.ObjectSpace = IRef<IZvObjectSpace>(MakeObj<TPkgSpace>());
  IRef<IZvWaitWinObject> first(MakeObj<TPkgWaitWin>());
  IRef<IZvWaitWinObject> second(MakeObj<TPkgWaitWin>());
  ASSERT_TRUE(ZvGetExtension<IZvInteractiveACe>(AppContext())->GetIsInteractive());  // started by the first use
  p.SetWaitWin(first);
  EXPECT_EQ(p.WaitWin(), first);
  interactive->SetToNonInteractive();
  p.SetWaitWin(second);
  EXPECT_NE(p.WaitWin(), second);
  internals->UnregisterExtension(IZvInteractiveACe::IID, false);
  // Without an object space the window is always taken.
  TZvMonikerPackage bare;
  bare.SetWaitWin(second);
  EXPECT_EQ(bare.WaitWin(), second);
}

// The items of a package, one per cookie.
class TPkgCollection : public TZvCustPackageDataCollection {
 protected:
  TZvDataItem* CreateDataItem() override { return new TZvMonikerPackageData(); }
};

TEST(MonikerPackageData, KeysFollowTheCollectionsOrder) {
  TZvMonikerPackage p;
  AddPkgKeys(p);
  p.Add({u"A", u"n", u"k"}, 0);
  p.Add({u"B", u"m", u"l"}, 0);
  p.Delete(0);
  IRef<TPkgCollection> col = MakeObj<TPkgCollection>();
  col->SetDataPointer(&p);
  p.FillCollection(col.get());
  ASSERT_EQ(col->GetCount(), 1);
  TZvMonikerPackageData* item = col->GetPackageData(0);
  EXPECT_EQ(item->Cookie(), 1);
  col->SetOrder(0);
  EXPECT_EQ(item->GetKey(), u"B");
  col->SetOrder(2);
  EXPECT_EQ(item->GetKey(), u"l");
  EXPECT_EQ(item->GetAdditionalKeyByName(u"Name"), u"m");
  EXPECT_EQ(item->GetMonikerOID(), u"B");
  EXPECT_FALSE(item->HasMoniker());
  EXPECT_EQ(col->FindDataItem(1), item);
  EXPECT_EQ(col->FindDataItem(0), nullptr);
  TZvMonikerPackageData loose;
  EXPECT_EQ(loose.Cookie(), -1);
  EXPECT_EQ(loose.GetKey(), u"");
  EXPECT_FALSE(loose.HasMoniker());
}

}  // namespace

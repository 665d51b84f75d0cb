/*
 * Exercises descriptors, objects that load and save their fields as one byte stream in the "Data"
 * element of a repository key. A test either writes through a descriptor and opens a second one on
 * the same key, or places a handmade stream with Store and reads that. Writing runs in a fixed
 * order: Open for writing, BeginUpdate, EndUpdate, and the last of these stores the stream.
 * Results are checked through the fields as well as directly in the test storage, by key, bytes
 * and number of calls. Failures are compared by error number and text, which ErrorCode extracts.
 */
#include <gtest/gtest.h>

#include "StringList.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "ZCLGraphic.h"
#include "iZRLGuids.h"
#include "uError.h"
#include "uNonNativeClient.h"
#include "uRepObj.h"
#include "uRepos.h"

namespace {

// Gives a test its own context and object factory. The typed factory reference is kept next to the
// registered interface so that tests can reach the storages and counters behind the descriptors.
struct Descriptors : ::testing::Test {
  TTestAppContext app;
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  // Registration has to precede the first descriptor, because descriptors receive only ctx() and
  // find the test storage through it.
  Descriptors() { app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory)); }
  // Client language and mode are static state, so without this reset a test that switches them
  // would change the outcome of those run after it.
  ~Descriptors() override {
    CFxNonNativeClient::DeleteClient();
    CFxNonNativeClient::SetNonNativeModeForTesting(false);
  }
  IRef<IZvApplicationContext> ctx() { return app.Context(); }
  TTestStorageData& local() { return *factory->LocalStorage; }
  // A stored object record: class identifier, version, then what the body writes.
  void Store(TZvRootKey ARoot, const UnicodeString& AKey, int32_t AClassID, int32_t AVersion,
             const std::function<void(TZvWriter&)>& ABody, TTestStorageData* AData = nullptr) {
    // Builds the same header a descriptor writes: Store(ROOT, key, 77, 2, body) yields the
    // integers 77 and 2 and then the output of body. The record goes to the local storage unless
    // AData names another one.
    TMemoryStream s;
    {
      // The inner scope destroys the writer before s.Bytes() is taken, so the bytes are not
      // collected while the writer is still at work.
      TZvWriter w(s, 256);
      w.WriteInteger(AClassID);
      w.WriteInteger(AVersion);
      ABody(w);
    }
    (AData ? *AData : local()).Put(ARoot, AKey, u"Data", VarArrayFromBytes(s.Bytes()));
  }
};

const TGUID kID{0xA1B2C3D4, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

// Returns 0 when nothing is thrown and leaves AMessage untouched then, so a reused text variable
// still holds the previous message. Exceptions other than ZvError pass through and fail the test.
int ErrorCode(const std::function<void()>& AProc, UnicodeString* AMessage = nullptr) {
  try {
    AProc();
  } catch (const ZvError& e) {
    if (AMessage) *AMessage = e.Message();
    return e.ErrorCode();
  }
  return 0;
}

TEST_F(Descriptors, ModuleDescriptorStoredAsOneVersionedStream) {
  {
    // The writing descriptor lives in its own scope, so it is gone before the storage is
    // inspected.
    TZvPersistModuleDescriptor d(ctx());
    ASSERT_TRUE(d.Open(kID, toWriteOnly));
    d.BeginUpdate();
    d.Code = 7;
    d.Name = u"M";
    d.EndUpdate();
  }
  UnicodeString key = u"\\PERSISTENCE\\MODULES\\" + ZRLGuid::Pack(kID);
  Variant data = local().Get(ROOT, key, u"Data");
  ASSERT_NE(data.ByteArray(), nullptr);
  // Refers into data, which must stay alive while b is used. Each integer takes a type byte and a
  // value byte here, because 84 and 1 both fit into eight bits; the header is therefore four bytes
  // long.
  const TBytes& b = *data.ByteArray();
  // Class identifier 84, version 1, each an integer value.
  EXPECT_EQ(TBytes(b.begin(), b.begin() + 4), (TBytes{vaInt8, 84, vaInt8, 1}));

  TZvPersistModuleDescriptor r(ctx());
  ASSERT_TRUE(r.Open(kID, toReadOnly));
  EXPECT_EQ(r.Code, 7);
  EXPECT_EQ(r.Name, u"M");
  EXPECT_EQ(r.ReadVersion(), 1);
  EXPECT_EQ(r.ID(), kID);
  // Delete takes the ID again and removes the whole key, not just the "Data" element.
  EXPECT_TRUE(r.Delete(kID));
  EXPECT_FALSE(local().Has(ROOT, key));
}

TEST_F(Descriptors, UpdatesNeedWriteModeAndWriteOnceAtTheOutermostEnd) {
  TZvPersistModuleDescriptor d(ctx());
  d.Open(kID, toReadOnly);
  // The two calls have separate error numbers: 1801 for starting an update in read mode, 1802 for
  // ending one.
  EXPECT_EQ(ErrorCode([&] { d.BeginUpdate(); }), 1801);
  UnicodeString text;
  EXPECT_EQ(ErrorCode([&] { d.EndUpdate(); }, &text), 1802);
  EXPECT_EQ(text, u"TypeOpenInEndUpdate");

  ASSERT_TRUE(d.Open(kID, toWriteOnly));
  d.EndUpdate();  // without BeginUpdate: nothing
  EXPECT_EQ(local().Calls("WriteValuesEx"), 0);
  // The nesting depth goes 1, 2, 1, 0, and only the step to 0 writes.
  d.BeginUpdate();
  d.BeginUpdate();
  d.EndUpdate();
  EXPECT_EQ(local().Calls("WriteValuesEx"), 0);
  d.EndUpdate();
  EXPECT_EQ(local().Calls("WriteValuesEx"), 1);
  // The facade went with the last use.
  EXPECT_EQ(local().Calls("Close"), local().Calls("Open"));
}

TEST_F(Descriptors, OpeningForReadingNeedsReadableData) {
  UnicodeString key = u"\\PERSISTENCE\\MODULES\\" + ZRLGuid::Pack(kID);
  // The key exists but has no "Data" element, so the existence of the key alone does not make it
  // readable. Opening the same key for writing still succeeds.
  local().Put(ROOT, key, u"Other", Variant(1));
  TZvPersistModuleDescriptor d(ctx());
  EXPECT_FALSE(d.Open(kID, toReadOnly));
  EXPECT_FALSE(d.IsOpen());
  // A failed Open leaves no trace of the requested ID: the descriptor reports a null one.
  EXPECT_EQ(d.ID().D1, 0u);
  EXPECT_TRUE(d.Open(kID, toWriteOnly));

  // An element that is no byte array clears the fields; an empty one
  // leaves them.
  d.Code = 5;
  d.Name = u"x";
  // An upper bound of -1 under a lower bound of 0 makes an array with no elements, which still
  // counts as a byte array. The 5 set above therefore survives the opening.
  local().Put(ROOT, key, u"Data", VarArrayCreate(0, -1, varByte));
  EXPECT_TRUE(d.Open(kID, toReadOnly));
  EXPECT_EQ(d.Code, 5);
  local().Put(ROOT, key, u"Data", Variant(u"text"));
  EXPECT_TRUE(d.Open(kID, toReadOnly));
  EXPECT_EQ(d.Code, 0);
  EXPECT_EQ(d.Name, u"");
  // A null ID reads nothing.
  EXPECT_TRUE(d.Open(TGUID(), toReadOnly));
  // The counter runs from the start of the test, so a read for the null ID would push it past
  // three.
  EXPECT_EQ(local().Calls("ReadValuesEx"), 3);
}

TEST_F(Descriptors, RepositoryUseIsCounted) {
  TZvPersistModuleDescriptor d(ctx());
  // The factory may already have made storages, so the check below is relative to this count.
  int made = factory->StoragesMade;
  TZvRepository* a = d.GetRepository();
  TZvRepository* b = d.GetRepository();
  EXPECT_EQ(a, b);
  EXPECT_EQ(factory->StoragesMade, made + 1);
  // Two GetRepository calls amount to one use, since a single EndRepository already closes the
  // storage.
  d.EndRepository();
  EXPECT_EQ(local().Calls("Close"), 1);
  d.EndRepository();  // no use left: nothing
  // BeginRepository does count each call: the uses go 1, 2, 1, 0, and the second close comes only
  // at 0.
  d.BeginRepository();
  d.BeginRepository();
  d.EndRepository();
  EXPECT_EQ(local().Calls("Close"), 1);
  d.EndRepository();
  EXPECT_EQ(local().Calls("Close"), 2);
}

TEST_F(Descriptors, StorageFailuresWhileOpening) {
  TZvPersistModuleDescriptor d(ctx());
  local().FailOn("ReadValuesEx", u"disk gone");
  UnicodeString text;
  EXPECT_EQ(ErrorCode([&] { d.Open(kID, toReadOnly); }, &text), 1805);
  // The wrapped text names the full key first and puts the storage's own message on a new line.
  EXPECT_EQ(text, u"Nejde otevřít klíč \\PERSISTENCE\\MODULES\\" + ZRLGuid::Pack(kID) + u".\r\ndisk gone");

  // The framework's own error 1711 passes unchanged; others are wrapped.
  class TFailing : public TZvPersistModuleDescriptor {
   public:
    using TZvPersistModuleDescriptor::TZvPersistModuleDescriptor;
    // A public field, so the same object can fail with a different number on its second opening.
    int Code2 = 1711;
    // Open calls DoRefresh while loading, so throwing here imitates a failure at that stage
    // without touching the storage.
    void DoRefresh() override { throw ZvError(Code2, u"inner", esSerious); }
  } f(ctx());
  EXPECT_EQ(ErrorCode([&] { f.Open(kID, toReadOnly); }, &text), 1711);
  EXPECT_EQ(text, u"inner");
  f.Code2 = 1000;
  EXPECT_EQ(ErrorCode([&] { f.Open(kID, toReadOnly); }, &text), 1805);
  // The tail is 7 characters long: CR, LF and the five letters of "inner".
  EXPECT_EQ(text.substr(text.size() - 7), u"\r\ninner");
}

// A descriptor publishing properties of every kind the export knows.
class TExportDescriptor : public TZvPersistModuleDescriptor {
 public:
  using TZvPersistModuleDescriptor::TZvPersistModuleDescriptor;
  bool GetFlag() const { return true; }
  double GetRate() const { return 1.5; }
  TStringList* GetLines() const { return Lines; }
  TZvParameter* GetParam() const { return Param; }
  // Neither pointer is owned. Both start as null so that the export can first be tried with a
  // missing object.
  TStringList* Lines = nullptr;
  TZvParameter* Param = nullptr;
};

TEST_F(Descriptors, ExportProperties) {
  // The static initializer registers the class once per process, even when the test is repeated.
  // Naming the base class info is what brings the inherited Code and Name into the export.
  static bool registered = [] {
    TZvClassBuilder<TExportDescriptor>(u"TExportDescriptor", ZvClassInfo<TZvPersistModuleDescriptor>())
        .Prop(u"Flag", &TExportDescriptor::GetFlag)
        .Prop(u"Rate", &TExportDescriptor::GetRate)
        .ObjectProp<TStringList>(u"Lines", &TExportDescriptor::GetLines)
        .ObjectProp<TZvParameter>(u"Param", &TExportDescriptor::GetParam);
    return true;
  }();
  (void)registered;
  TExportDescriptor d(ctx());
  d.Code = 3;
  d.Name = u"N";
  // A try block is used because the message is checked too; FAIL catches the case where nothing is
  // thrown.
  try {
    d.ExportProperties(nullptr);
    FAIL();
  } catch (const EDescriptorParamIsNil& e) {
    EXPECT_EQ(e.Message(), u"Přepravka je nil!");
  }
  TZvParameters crate;
  try {
    // Lines and Param are both null here, and the error names Lines, the one registered first.
    d.ExportProperties(&crate);
    FAIL();
  } catch (const EDescriptorObjectDataTypeIsNil& e) {
    EXPECT_EQ(e.Message(), u"Objektová vlastnost Lines je nil!");
  }
  TStringList lines;
  lines.Add(u"a");
  TZvStringParameter param;
  param.SetAsString(u"p");
  d.Lines = &lines;
  d.Param = &param;
  // Removes whatever the failed export put into the crate, since the count below must cover one
  // complete run only.
  crate.Clear();
  d.ExportProperties(&crate);
  // Two inherited properties, Code and Name, plus the four registered above.
  ASSERT_EQ(crate.Count(), 6);
  EXPECT_EQ(crate[0]->Name(), u"Code");
  EXPECT_EQ(crate[0]->GetDataType(), dtInteger);
  EXPECT_EQ(crate.ParamAsString(u"Name", u""), u"N");
  EXPECT_EQ(crate.ParamByName(u"Flag")->GetDataType(), dtBoolean);
  EXPECT_EQ(crate.ParamAsFloat(u"Rate", 0), 1.5);
  // A string list is exported as its text, with a line break after each line, so the single "a"
  // becomes "a" and CR LF.
  EXPECT_EQ(crate.ParamAsString(u"Lines", u""), u"a\r\n");
  EXPECT_EQ(crate.ParamByName(u"Param")->GetDataType(), dtVarBytes);
  // A parameter property travels in its saved binary form, not as its value "p".
  EXPECT_EQ(crate.ParamByName(u"Param")->GetAsBytes(), param.SaveToBytes());
}

TEST_F(Descriptors, ForeignLanguageClients) {
  UnicodeString key = u"\\SITES\\" + ZRLGuid::Pack(kID);
  // Saves a caption under kID, replacing the earlier record. A failing ASSERT_TRUE leaves only
  // this lambda, not the test.
  auto writeSite = [&](const char16_t* caption) {
    TZvSiteDescriptor s(ctx());
    ASSERT_TRUE(s.Open(kID, toWriteOnly));
    s.SetCaption(caption);
    s.BeginUpdate();
    s.EndUpdate();
  };
  writeSite(u"Agenda (en)");
  // Taken before the second write overwrites the key; it later serves as the content of the
  // language branch.
  Variant english = local().Get(ROOT, key, u"Data");
  writeSite(u"Agenda");

  // Must follow both writes, because from here on a site can no longer be opened for writing.
  CFxNonNativeClient::SetClientLanguage(u"en");
  UnicodeString text;
  TZvSiteDescriptor w(ctx());
  EXPECT_EQ(ErrorCode([&] { w.Open(kID, toWriteOnly); }, &text), 1805);
  EXPECT_NE(text.find(u"Descriptor TZvSiteDescriptor nepodporuje zápis v režimu cizojazyčného klienta"),
            UnicodeString::npos);
  // Descriptors without language branches still write.
  TZvPersistModuleDescriptor m(ctx());
  EXPECT_TRUE(m.Open(kID, toWriteOnly));

  // With the mode on the language branch is read when it exists, else the
  // normal key.
  CFxNonNativeClient::SetNonNativeModeForTesting(true);
  // No language branch exists yet, so this opening shows the fallback, and DefaultKey reports the
  // key really used.
  TZvSiteDescriptor r(ctx());
  ASSERT_TRUE(r.Open(kID, toReadOnly));
  EXPECT_EQ(r.Caption(), u"Agenda");
  EXPECT_EQ(r.DefaultKey(), key);
  local().Put(ROOT, u"\\LANG\\en" + key, u"Data", english);
  ASSERT_TRUE(r.Open(kID, toReadOnly));
  EXPECT_EQ(r.Caption(), u"Agenda (en)");
  EXPECT_EQ(r.DefaultKey(), u"\\LANG\\en" + key);
}

TEST_F(Descriptors, OldStreamsOfTheSQLClassAndTheAboutBox) {
  UnicodeString key = u"\\PERSISTENCE\\CLASSES\\" + ZRLGuid::Pack(kID);
  // The returned closure copies version, because the parameter no longer exists when Store runs
  // the body.
  auto sqlBody = [](int version) {
    return [version](TZvWriter& w) {
      // Writes cmd0 to cmd4; the fifth string is the one read back as CmdAllIDs.
      for (int i = 0; i < 5; ++i) w.WriteString(u"cmd" + IntToStr(i));
      TZvParameters actions;
      w.WriteObject(actions);
      w.WriteObject(actions);
      // Each version only appends to the previous one, so a reader has to stop at the fields its
      // version has and leave the others empty.
      if (version >= 2) w.WriteString(u"Name");
      if (version >= 3) {
        w.WriteString(u"TABLE");
        w.WriteString(u"C");
      }
    };
  };
  // The rounds overwrite one key in rising order, so version 3 with its table name is what the
  // iterator calls below find.
  for (int v : {1, 2, 3}) {
    Store(ROOT, key, 77, v, sqlBody(v));
    TZvPersistSQLClassDescriptor d(ctx());
    ASSERT_TRUE(d.Open(kID, toReadOnly)) << v;
    EXPECT_EQ(d.CmdAllIDs, u"cmd4");
    EXPECT_EQ(d.Name, v >= 2 ? u"Name" : u"") << v;
    EXPECT_EQ(d.TableName, v >= 3 ? u"TABLE" : u"") << v;
    EXPECT_EQ(d.TableConstraint, v >= 3 ? u"C" : u"") << v;
  }
  UnicodeString table;
  EXPECT_TRUE(TZvPersistSQLClassIterator::GetPersistTable(ctx(), ZRLGuid::Pack(kID), table));
  EXPECT_EQ(table, u"TABLE");
  // A newly created ID has no record, and the lookup answers with an empty name instead of an
  // error.
  EXPECT_EQ(TZvPersistSQLClassIterator::GetTableNameForPersistCLSID(ctx(), CreateGUID()), u"");

  auto aboutBody = [](int version) {
    return [version](TZvWriter& w) {
      for (auto s : {u"1.0", u"Sys", u"CZ", u"cs"}) w.WriteString(s);
      // Versions 2 and 3 hold different types in the same place, a string or an integer, so the
      // reader must choose by version.
      if (version == 2) w.WriteString(u"FB");
      if (version == 3) w.WriteInteger(static_cast<int32_t>(12));
    };
  };
  for (int v : {2, 3}) {
    Store(ROOT, u"\\ABOUTVQ", 86, v, aboutBody(v));
    TZvAboutVqDescriptor d(ctx());
    ASSERT_TRUE(d.Open(toReadOnly));
    EXPECT_EQ(d.UserLang, u"cs");
    EXPECT_EQ(d.DB, v == 2 ? u"FB" : u"") << v;
    // A system ID the stream does not carry reads as -1, not 0.
    EXPECT_EQ(d.SystemID, v == 2 ? -1 : 12) << v;
    EXPECT_EQ(d.Line, 0);
  }
  // The current version round-trips.
  TZvAboutVqDescriptor w(ctx());
  // Opens without an ID, since this descriptor has one fixed key. Writing replaces the version 3
  // record left by the loop.
  ASSERT_TRUE(w.Open(toWriteOnly));
  w.DB = u"MSSQL";
  w.SystemID = 4;
  w.Line = 2;
  w.DateOfRelease = 45000;
  w.BeginUpdate();
  w.EndUpdate();
  TZvAboutVqDescriptor r(ctx());
  ASSERT_TRUE(r.Open(toReadOnly));
  EXPECT_EQ(r.DB, u"MSSQL");
  EXPECT_EQ(r.DateOfRelease, 45000);
  EXPECT_EQ(r.ReadVersion(), 6);
}

TEST_F(Descriptors, ClassAndObjectActions) {
  TZvPersistSQLClassDescriptor d(ctx());
  d.Open(kID, toWriteOnly);
  d.SetCmdClassAction(5, u"select 1");
  d.SetCmdClassActionName(5, u"Akce");
  // Setting only a name creates the action with an empty command, which is why reading command 6
  // gives an empty text and not error 2802.
  d.SetCmdObjectActionName(6, u"Jen název");
  EXPECT_EQ(d.GetCmdClassAction(5), u"select 1");
  EXPECT_EQ(d.GetCmdClassActionName(5), u"Akce");
  EXPECT_EQ(d.GetCmdObjectAction(6), u"");
  d.SetCmdObjectActionName(6, u"");
  EXPECT_EQ(d.GetCmdObjectActionName(6), u"");
  d.BeginUpdate();
  d.EndUpdate();
  TZvPersistSQLClassDescriptor r(ctx());
  ASSERT_TRUE(r.Open(kID, toReadOnly));
  EXPECT_EQ(r.GetCmdClassActionName(5), u"Akce");

  // An empty command removes the action together with its name. The setters work on a descriptor
  // opened for reading because they change its fields; only an update needs write mode.
  r.SetCmdClassAction(5, u"");
  EXPECT_EQ(r.GetCmdClassActionName(5), u"");
  UnicodeString text;
  // A missing action is an error when its command is asked for, while asking for its name just
  // gives an empty text.
  EXPECT_EQ(ErrorCode([&] { r.GetCmdClassAction(5); }, &text), 2801);
  EXPECT_EQ(text, u"Neexistující akce třídy " + ZRLGuid::Pack(kID) + u" (5)");
  EXPECT_EQ(ErrorCode([&] { r.GetCmdObjectAction(5); }, &text), 2802);
  EXPECT_EQ(text, u"Neexistující akce objektu " + ZRLGuid::Pack(kID) + u" (5)");
}

TEST_F(Descriptors, ExtraFieldsOnTheServerStorage) {
  TGUID conn = CreateGUID();
  TZvBOExtraFieldsDescriptor d(ctx());
  ASSERT_TRUE(d.Open(conn, u"order", toWriteOnly));
  // The table name is put in upper case, so "order" and "Order" lead to the same key.
  EXPECT_EQ(d.TableName(), u"ORDER");
  d.BOExtraFields()->New<TZvStringParameter>(u"A");
  d.BOExtraFields()->New<TZvIntegerParameter>(u"B");
  // The separator comes before every field, including the first, so the result can be appended
  // directly to an existing column list.
  EXPECT_EQ(d.FieldsForUpdate(), u",A=:A,B=:B");
  EXPECT_EQ(d.FieldsAssociatedBy(u","), u",A,B");
  d.BeginUpdate();
  d.EndUpdate();
  UnicodeString key = u"\\PERSISTENCE\\CONNECTIONS\\" + ZRLGuid::Pack(conn) + u"\\EXTRAFIELDS\\ORDER";
  EXPECT_TRUE(factory->ServerStorage->Has(ROOT, key));
  EXPECT_FALSE(local().Has(ROOT, key));
  TZvBOExtraFieldsDescriptor r(ctx());
  ASSERT_TRUE(r.Open(conn, u"Order", toReadOnly));
  EXPECT_EQ(r.FieldsAssociatedBy(u";"), u";A;B");
  // Without a connection nothing is read.
  int reads = factory->ServerStorage->Calls("ReadValuesEx");
  EXPECT_TRUE(r.Open(TGUID(), u"order", toReadOnly));
  EXPECT_EQ(factory->ServerStorage->Calls("ReadValuesEx"), reads);
  EXPECT_TRUE(r.Delete(conn, u"order"));
  EXPECT_FALSE(factory->ServerStorage->Has(ROOT, key));
}

TEST_F(Descriptors, SitesIteratorAndBitmapLists) {
  TGUID a = CreateGUID(), b = CreateGUID();
  {
    auto it = TZvSitesIterator::Create(ctx());
    EXPECT_EQ(it->GetCount(), 0);
    for (auto [id, caption] : {std::pair{a, u"A"}, std::pair{b, u"B"}}) {
      TZvSiteDescriptor* s = it->NewSite(id);
      ASSERT_NE(s, nullptr);
      s->SetCaption(caption);
      // The site's own ID doubles as its bitmap ID, so the later check on b also proves that the
      // right site was loaded.
      s->SetBitmap(bkSmall, id);
      s->BeginUpdate();
      s->EndUpdate();
    }
    EXPECT_EQ(it->GetCount(), 2);
    EXPECT_EQ(it->GetItemByName(u"nothing"), nullptr);
  }
  auto all = TZvSitesIterator::GetAll(ctx());
  EXPECT_EQ(all->GetCount(), 2);
  // The list is looked up by packed ID and returns the caption.
  EXPECT_EQ(all->GetItem(ZRLGuid::Pack(a)), u"A");
  EXPECT_EQ(all->GetItem(ZRLGuid::Pack(b)), u"B");
  auto it = TZvSitesIterator::Create(ctx());
  // The caller owns this descriptor, hence the unique_ptr; the one from NewSite is not deleted by
  // the test.
  std::unique_ptr<TZvCustomDescriptor> free(it->GetItemByNameFree(ZRLGuid::Pack(b)));
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(static_cast<TZvSiteDescriptor*>(free.get())->GetBitmap(bkSmall), b);
  EXPECT_TRUE(it->DeleteSite(a));
  // The second deletion finds nothing and reports false without raising an error.
  EXPECT_FALSE(it->DeleteSite(a));
  EXPECT_EQ(TZvSitesIterator::GetAll(ctx())->GetCount(), 1);

  // A stored list of three bitmaps: the first two stay, the rest is read past.
  TGUID g[3] = {CreateGUID(), CreateGUID(), CreateGUID()};
  // The stream carries no field names, so these writes must follow the exact order in which the
  // descriptor reads.
  Store(ROOT, u"\\APP_MODULES\\Mod", 24, 1, [&](TZvWriter& w) {
    w.WriteListBegin();
    for (auto& x : g) w.WriteString(ZRLGuid::Pack(x));
    w.WriteListEnd();
    w.WriteString(u"Modul");
    w.WriteString(u"");
    w.WriteString(u"");
    // The class ID is stored as 16 raw bytes, unlike the packed strings in the list above.
    w.Write(&g[2], 16);
    w.WriteString(u"autor");
    w.WriteBoolean(true);
    uint8_t st = stResident;
    w.Write(&st, 1);
    w.WriteString(u"");
    w.WriteBoolean(false);
    w.WriteString(u"page");
    w.WriteInteger(static_cast<int32_t>(3));
    w.WriteString(u"path");
  });
  TZvAppModulDescriptor m(ctx());
  ASSERT_TRUE(m.Open(u"Mod", toReadOnly));
  EXPECT_EQ(m.GetBitmap(bkLarge), g[0]);
  EXPECT_EQ(m.GetBitmap(bkSmall), g[1]);
  // The caption directly follows the list, so it would come out wrong if the third bitmap were not
  // consumed.
  EXPECT_EQ(m.Caption(), u"Modul");
  EXPECT_EQ(m.ClassID, g[2]);
  EXPECT_EQ(m.ServiceType, stResident);
  // Being the last field written, it shows that all those before it were read with the right size.
  EXPECT_EQ(m.DefaultPath, u"path");
}

TBytes SmallBitmap() {
  // 2 x 2 pixels, 24 bits, rows padded to 8 bytes.
  TBytes b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
  // Fills the rest of the 54 header bytes with zeros. The 16 pixel bytes after it all differ, from
  // 0 to 135, so a shifted or reordered copy is noticed.
  b.resize(54, 0);
  for (int i = 0; i < 16; ++i) b.push_back(static_cast<uint8_t>(i * 9));
  return b;
}

TEST_F(Descriptors, BitmapsAsIcons) {
  TZvBitmapDescriptor w(ctx());
  ASSERT_TRUE(w.Open(kID, toWriteOnly));
  TBytes bmp = SmallBitmap();
  w.Data().WriteBuffer(bmp.data(), static_cast<int64_t>(bmp.size()));
  w.BeginUpdate();
  w.EndUpdate();
  TZvBitmapDescriptor r(ctx());
  ASSERT_TRUE(r.Open(kID, toReadOnly));
  EXPECT_EQ(r.ReadVersion(), 2);
  // The signature is read at the stream's start, whatever the position.
  r.Data().SetPosition(3);
  EXPECT_TRUE(ZCLGraphic::IsItBmp(r.Data()));
  EXPECT_EQ(r.Data().Position(), 3);
  r.Data().SetPosition(0);
  EXPECT_TRUE(ZCLGraphic::IsItBmp(r.Data()));
  EXPECT_FALSE(ZCLGraphic::IsItIco(r.Data()));
  EXPECT_EQ(r.Data().Position(), 0);
  TZvIconData icon;
  r.GetDataAsIcon(&icon);
  const TBytes& ico = icon.Data();
  // Guards the fixed offsets used below: 22 bytes of icon directory and a 40-byte image header
  // must be present.
  ASSERT_GE(ico.size(), 22u + 40u);
  TMemoryStream s(ico);
  EXPECT_TRUE(ZCLGraphic::IsItIco(s));
  EXPECT_EQ(s.Position(), 0);
  EXPECT_EQ(ico[6], 2);   // width
  EXPECT_EQ(ico[7], 2);   // height
  // Two pixel rows plus two mask rows give 4.
  EXPECT_EQ(ico[22 + 8], 4);  // the image's height counts the mask rows
  // The pixels follow the header unchanged, then an empty mask of 2 rows.
  EXPECT_EQ(TBytes(ico.begin() + 22 + 40, ico.begin() + 22 + 56), TBytes(bmp.begin() + 54, bmp.end()));
  // A mask row of 2 one-bit pixels is padded to 4 bytes, so two rows add 8 and the whole icon has
  // 86 bytes.
  EXPECT_EQ(ico.size(), 22u + 40u + 16u + 8u);

  // An icon stays as it is.
  TZvBitmapDescriptor i(ctx());
  ASSERT_TRUE(i.Open(kID, toWriteOnly));
  i.Data().WriteBuffer(ico.data(), static_cast<int64_t>(ico.size()));
  i.BeginUpdate();
  i.EndUpdate();
  // Reopening is needed because r still holds the bitmap loaded before i replaced it.
  ASSERT_TRUE(r.Open(kID, toReadOnly));
  TZvIconData again;
  r.GetDataAsIcon(&again);
  EXPECT_EQ(again.Data(), ico);
  EXPECT_THROW(r.GetDataAsIcon(nullptr), EAssertionFailed);
}

}  // namespace

namespace {

// These numbers open each stored record, so changing one affects data already saved. No context is
// needed, as only class information is read.
TEST(DescriptorClasses, PersistentIdentifiers) {
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvAppModulDescriptor>()), 24);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvSiteDescriptor>()), 61);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvPersistSQLClassDescriptor>()), 77);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvClassDescriptor>()), 80);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvBOExtraFieldsDescriptor>()), 81);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvBitmapDescriptor>()), 83);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvPersistModuleDescriptor>()), 84);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvAboutVqDescriptor>()), 86);
}

}  // namespace

#include "uDataProtectionClassDescriptors.h"

namespace {

TEST_F(Descriptors, DataProtectionClassDescriptorUnderTheCallersKeyPattern) {
  {
    TZvDataProtectionClassDescriptor d(ctx());
    // The pattern's %s is replaced by the packed ID. The same pattern has to be given again to
    // Open and Delete, or they address another key.
    ASSERT_TRUE(d.Open(kID, toWriteOnly, u"%s"));
    d.BeginUpdate();
    d.SetName(u"Osobní údaje");
    d.EndUpdate();
  }
  UnicodeString key = u"\\CLASSES_ROOT\\DataProtection\\" + ZRLGuid::Pack(kID);
  Variant data = local().Get(ROOT, key, u"Data");
  ASSERT_NE(data.ByteArray(), nullptr);
  // 199700 is 0x00030C14, too large for a 16-bit value, so four bytes follow the type byte, lowest
  // first.
  const TBytes& b = *data.ByteArray();
  // Class identifier 199700 as a 32-bit integer value, then version 1.
  EXPECT_EQ(TBytes(b.begin(), b.begin() + 7), (TBytes{vaInt32, 0x14, 0x0C, 0x03, 0x00, vaInt8, 1}));

  TZvDataProtectionClassDescriptor r(ctx());
  ASSERT_TRUE(r.Open(kID, toReadOnly, u"%s"));
  EXPECT_EQ(r.GetName(), u"Osobní údaje");
  EXPECT_EQ(r.ReadVersion(), 1);
  EXPECT_TRUE(r.Delete(kID, u"%s"));
  EXPECT_FALSE(local().Has(ROOT, key));
}

}  // namespace

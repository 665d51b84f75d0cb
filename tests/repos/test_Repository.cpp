/*
 * Drives the repository facade over a test storage whose data and call counts the tests read
 * directly. A repository gets its storage from a pool or the factory when it is made, and closes
 * it when it is destroyed. In between it remembers the root and the current path, which is why
 * many checks count the calls that reach the storage and do not look at answers alone. The data
 * belong to the factory, so they outlast a repository and can be prepared or inspected behind its
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileSupport.h"
#include "StringList.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "iZRLSystem.h"
#include "uError.h"
#include "uCoreFunc.h"
#include "uRepos.h"

namespace {

struct Repository : ::testing::Test {
  TTestAppContext app;
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  Repository() { app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory)); }
  TTestStorageData& local() { return *factory->LocalStorage; }
  // Handing out a unique_ptr lets a test end the repository at a chosen moment with reset();
  // closing the storage and giving it back happen in that destructor.
  std::unique_ptr<TZvRepository> Make(bool ALocal = true) {
    return std::make_unique<TZvRepository>(app.Context(), ALocal);
  }
};

// A pool that counts what passes through it. A null Pooled plays the empty pool. Taking does not
// clear Pooled, so the same storage can be handed out again and again.
class TPool : public TZvApplicationContextExtension, public virtual IZvLocalStoragePool {
 public:
  TPool() { Expose<IZvLocalStoragePool>(); }
  IRef<IZvComStorage> TakeStorage() override {
    ++Taken;
    return Pooled;
  }
  void ReturnStorage(const IRef<IZvComStorage>& AStorage) override {
    ++Returned;
    LastReturned = AStorage;
  }
  IRef<IZvComStorage> Pooled, LastReturned;
  int Taken = 0, Returned = 0;
};

// Binary mode keeps the CR LF pairs as written, so the text can be compared byte by byte.
std::string ReadFile(const std::string& APath) {
  std::ifstream f(APath, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST_F(Repository, StoragesFromTheFactoryAndThePool) {
  {
    // The inner block ends the repository, so that its one Close can be counted right after it.
    auto r = Make();
    EXPECT_EQ(r->FileName(), u"local-storage");
    // Opened with the computer's and the process user's names.
    EXPECT_EQ(r->CurrentMachine(), ZRLSystem::GetMachineName());
    EXPECT_EQ(r->CurrentUser(), ZRLSystem::GetUserName());
  }
  EXPECT_EQ(local().Calls("Close"), 1);
  EXPECT_EQ(Make(false)->FileName(), u"server-storage");

  auto pool = MakeObj<TPool>();
  app.Register(IZvLocalStoragePool::IID, IRef<IZvApplicationContextExtension>(pool));
  int made = factory->StoragesMade;
  Make().reset();  // an empty pool: the factory makes one, and it goes to the pool
  EXPECT_EQ(factory->StoragesMade, made + 1);
  EXPECT_EQ(pool->Returned, 1);
  // With a storage in the pool the factory is not asked: StoragesMade stays at made + 1, while the
  // count of returns goes on to 2 with the very object that was taken.
  pool->Pooled = IRef<IZvComStorage>(MakeObj<TTestStorage>(factory->LocalStorage, false));
  Make().reset();
  EXPECT_EQ(factory->StoragesMade, made + 1);
  EXPECT_EQ(pool->Returned, 2);
  EXPECT_EQ(pool->LastReturned.get(), pool->Pooled.get());
  // A failing close is swallowed; the storage still goes back.
  local().FailOn("Close", u"gone");
  EXPECT_NO_THROW(Make().reset());
  EXPECT_EQ(pool->Returned, 3);
  // Server storages never go to the pool.
  local().StopFailing();
  Make(false).reset();
  EXPECT_EQ(pool->Returned, 3);
}

// A context without a factory does not stop the constructor; HasStorage is the one question that
// still gets an answer, and the operations raise. A null context, tested last, already fails in
// the constructor.
TEST_F(Repository, WithoutAStorageEveryOperationFailsTheAssertion) {
  TTestAppContext bare;
  TZvRepository r(bare.Context(), true);
  EXPECT_FALSE(r.HasStorage());
  try {
    r.OpenKey(u"\\A", true);
    FAIL();
  } catch (const EAssertionFailed& e) {
    // The assertion's message names the source it was raised in.
    EXPECT_NE(S8(e.Message()).find("uRepos"), std::string::npos) << S8(e.Message());
  }
  EXPECT_THROW(r.CurrentPath(), EAssertionFailed);
  EXPECT_THROW(r.WriteString(u"a", u"b"), EAssertionFailed);
  EXPECT_THROW(r.CloseStorage(), EAssertionFailed);
  EXPECT_THROW(TZvRepository(IRef<IZvApplicationContext>(), true), EAssertionFailed);
}

TEST_F(Repository, CachedKeyAndRoot) {
  auto r = Make();
  r->SetRootKey(CURRENT_USER);
  EXPECT_EQ(r->GetRootKey(), CURRENT_USER);
  local().ResetCalls();
  // After SetRootKey nothing is asked of the storage to close.
  r->CloseKey();
  EXPECT_TRUE(r->CloseStorage());
  EXPECT_EQ(local().TotalCalls(), 0);

  EXPECT_TRUE(r->OpenKey(u"\\X", true));
  // The second open of the current path is answered from memory, so the storage sees one OpenKey
  // for two calls.
  EXPECT_TRUE(r->OpenKey(u"\\X", true));
  EXPECT_EQ(local().Calls("OpenKey"), 1);
  // A name without a leading backslash is joined to the current path: \X, then A, then B gives
  // \X\A\B. The repository puts this path together itself, with no Get_CurrentPath.
  EXPECT_TRUE(r->OpenKey(u"A", true));
  EXPECT_TRUE(r->OpenKey(u"B", true));
  EXPECT_EQ(r->CurrentPath(), u"\\X\\A\\B");
  EXPECT_EQ(local().Calls("Get_CurrentPath"), 0);
  EXPECT_TRUE(local().Has(CURRENT_USER, u"\\X\\A\\B"));
  EXPECT_FALSE(local().Has(ROOT, u"\\X"));

  EXPECT_TRUE(r->OpenKey(u"\\A\\B", true));
  // CloseStorage goes one level up and keeps the trailing backslash: \A\B becomes \A\, and \A
  // becomes \.
  EXPECT_TRUE(r->CloseStorage());
  EXPECT_EQ(r->CurrentPath(), u"\\A\\");
  EXPECT_TRUE(r->OpenKey(u"\\A", true));
  EXPECT_TRUE(r->CloseStorage());
  EXPECT_EQ(r->CurrentPath(), u"\\");

  // A failed open leaves the key unknown: the next question goes to the storage.
  EXPECT_FALSE(r->OpenKey(u"\\Missing", false));
  int asked = local().Calls("Get_CurrentPath");
  EXPECT_EQ(r->CurrentPath(), u"\\");
  EXPECT_EQ(local().Calls("Get_CurrentPath"), asked + 1);
  // So does a deletion or a move.
  r->OpenKey(u"\\X", false);
  r->DeleteKey(u"\\X\\A");
  r->CurrentPath();
  EXPECT_EQ(local().Calls("Get_CurrentPath"), asked + 2);
}

TEST_F(Repository, MultiValueOperationsAndStayIn) {
  auto r = Make();
  r->SetRootKey(ROOT);
  r->OpenKey(u"\\P", true);
  // Names and values are paired by position: a gets 1 and b gets "x". The third argument tells
  // whether to stay in the key: false here brings the path back to \P, true in the read below
  // leaves it at \Q\R.
  EXPECT_TRUE(r->WriteValuesEx(u"\\Q\\R", true, false, u"a;b;", VarArrayOf({Variant(1), Variant(u"x")})));
  EXPECT_EQ(r->CurrentPath(), u"\\P");
  Variant values;
  // The values come in the order of the names asked for, not in the order written, so element 0 is
  // b's "x".
  EXPECT_TRUE(r->ReadValuesEx(u"\\Q\\R", false, true, u"b;a;", values));
  EXPECT_EQ(values.GetElement(0).AsString(), u"x");
  EXPECT_EQ(values.GetElement(1).AsInteger(), 1);
  EXPECT_EQ(r->CurrentPath(), u"\\Q\\R");
  local().ResetCalls();
  // Staying in the key also updates the remembered path, so opening it again costs no call.
  EXPECT_TRUE(r->OpenKey(u"\\Q\\R", false));
  EXPECT_EQ(local().Calls("OpenKey"), 0);
  // When the key cannot be opened, the path goes back to the earlier one even though staying was
  // asked for.
  EXPECT_FALSE(r->ReadValuesEx(u"\\None", false, true, u"a;", values));
  EXPECT_EQ(r->CurrentPath(), u"\\Q\\R");
}

TEST_F(Repository, TypedValues) {
  auto r = Make();
  r->SetRootKey(ROOT);
  r->OpenKey(u"\\T", true);
  r->WriteString(u"s", u"text");
  r->WriteInteger(u"i", -5);
  r->WriteBool(u"b", true);
  r->WriteFloat(u"f", 2.5);
  // Currency is a scaled integer with four decimal places, so 12345 stands for 1.2345 and survives
  // without rounding.
  r->WriteCurrency(u"c", Currency{12345});
  r->WriteDateTime(u"d", 45000.25);
  uint8_t bytes[] = {1, 2, 0xFF};
  r->WriteBinaryData(u"bin", bytes, 3);
  // Zero bytes are stored as an empty array with a high bound of -1; the value exists all the same
  // and is counted below.
  r->WriteBinaryData(u"none", bytes, 0);
  EXPECT_EQ(r->ReadString(u"s"), u"text");
  EXPECT_EQ(r->ReadString(u"missing"), u"");
  EXPECT_EQ(r->ReadInteger(u"i"), -5);
  EXPECT_TRUE(r->ReadBool(u"b"));
  EXPECT_EQ(r->ReadFloat(u"f"), 2.5);
  EXPECT_EQ(r->ReadCurrency(u"c").Scaled, 12345);
  EXPECT_EQ(r->ReadDateTime(u"d"), 45000.25);
  EXPECT_EQ(local().Get(ROOT, u"\\T", u"s").VarType(), varOleStr);
  EXPECT_EQ(local().Get(ROOT, u"\\T", u"i").VarType(), varInteger);
  EXPECT_EQ(local().Get(ROOT, u"\\T", u"d").VarType(), varDate);
  Variant none = local().Get(ROOT, u"\\T", u"none");
  ASSERT_TRUE(none.IsArray());
  EXPECT_EQ(none.ArrayHighBound(), -1);

  TBytes buf;
  EXPECT_EQ(r->ReadBinaryData(u"bin", buf), 3);
  EXPECT_EQ(buf, (TBytes{1, 2, 0xFF}));
  try {
    // The buffer has to be empty on entry. It still holds the three bytes of the first read, so
    // the second one raises and does not overwrite them.
    r->ReadBinaryData(u"bin", buf);
    FAIL();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1800);
    EXPECT_EQ(e.Message(), u"PointerMustBeNil");
  }
  TBytes empty;
  // A value that is not a byte array gives 0 and leaves the buffer empty, whereas ReadInteger on
  // the same text raises.
  EXPECT_EQ(r->ReadBinaryData(u"s", empty), 0);
  EXPECT_TRUE(empty.empty());
  EXPECT_THROW(r->ReadInteger(u"s"), Exception);  // no conversion

  TZvDataInfo info;
  EXPECT_TRUE(r->GetDataInfo(u"bin", info));
  EXPECT_EQ(info.DataType, zvBinary);
  EXPECT_EQ(info.DataSize, 3);
  TZvKeyInfo key;
  EXPECT_TRUE(r->GetKeyInfo(key));
  // Eight values: s, i, b, f, c, d, bin and none. The reads of the missing name above did not
  // create it.
  EXPECT_EQ(key.NumValues, 8);
  EXPECT_EQ(key.NumSubKeys, 0);
}

TEST_F(Repository, KeyTreeAsText) {
  TTempFolder dir{"olvar-repos"};
  auto r = Make();
  r->SetRootKey(ROOT);
  r->OpenKey(u"\\K", true);
  std::string file = dir.Path() + "k.txt";
  EXPECT_TRUE(r->SaveKeyToText(U16(file)));
  // A key without values still gets its heading and the blank lines that end a section.
  EXPECT_EQ(ReadFile(file), "[\\K]\r\n\r\n\r\n");

  local().Put(ROOT, u"\\K", u"s", Variant::FromOleStr(u"Žluť"));
  local().Put(ROOT, u"\\K", u"a", Variant::FromAnsiText(u"x"));
  local().Put(ROOT, u"\\K", u"i", Variant(7));
  local().Put(ROOT, u"\\K", u"b", Variant(false));
  local().Put(ROOT, u"\\K", u"f", Variant(1.5));
  local().Put(ROOT, u"\\K", u"c", Variant(Currency{25000}));
  local().Put(ROOT, u"\\K", u"bin", VarArrayFromBytes({0xAB, 0x01}));
  local().Put(ROOT, u"\\K", u"u", Variant::Null());
  local().Put(ROOT, u"\\K", u"d", Variant::FromDate(45000.75));
  local().Put(ROOT, u"\\K\\Sub", u"n", Variant(1));
  EXPECT_TRUE(r->SaveKeyToText(U16(file)));
  // The text is in code page 1250, where 8E and 9D are the first and last letters of the Czech
  // word. Numbers use a decimal comma, so Currency{25000} is 2,5. Of the date 45000.75 only the
  // day is written, the time of day is dropped. Null is "unknown:" with nothing after it. The
  // subkey follows as a section of its own under its full path.
  std::string expected =
      "[\\K]\r\ns=\"\x8Elu\x9D\"\r\na=ansi:\"x\"\r\ni=integer:7\r\nb=boolean:False\r\nf=float:1,5\r\n"
      "c=currency:2,5\r\nbin=binary:AB01\r\nu=unknown:\r\nd=datetime:" + S8(CFxDate::DateToStr(45000)) +
      "\r\n\r\n\r\n[\\K\\Sub]\r\nn=integer:1\r\n\r\n\r\n";
  EXPECT_EQ(ReadFile(file), expected);
  // The export walks into subkeys, so it must reopen the starting key at the end.
  EXPECT_EQ(r->CurrentPath(), u"\\K");

  // A failing step: the earlier export stays as it was (a text cut at the
  // failing key would pass for the whole tree), the path is reopened, and the
  // failure passed on; with no earlier file, none is made.
  local().FailOn("GetKeyNames", u"broken");
  EXPECT_THROW(r->SaveKeyToText(U16(file)), Exception);
  EXPECT_EQ(ReadFile(file), expected);
  EXPECT_EQ(r->CurrentPath(), u"\\K");
  std::string fresh = dir.Path() + "fresh.txt";
  EXPECT_THROW(r->SaveKeyToText(U16(fresh)), Exception);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  local().StopFailing();
}

TEST_F(Repository, StreamHelpers) {
  TMemoryStream plain(TBytes{9, 8, 7});
  // The position is moved on purpose: all three bytes are saved, not just the last one.
  plain.SetPosition(2);
  Variant v;
  ZvSaveStreamToVariant(plain, v);
  EXPECT_EQ(*v.ByteArray(), (TBytes{9, 8, 7}));
  TMemoryStream into;
  ZvLoadStreamFromVariant(into, v);
  EXPECT_EQ(into.Bytes(), (TBytes{9, 8, 7}));
  TZvVariantStream direct;
  ZvLoadStreamFromVariant(direct, v);
  EXPECT_EQ(direct.Size(), 3);
}

TEST_F(Repository, StorageFileOfTheTestStorageRoundTrips) {
  TTempFolder dir{"olvar-repos"};
  auto r = Make();
  r->SetRootKey(ROOT);
  local().Put(ROOT, u"\\S\\T", u"v", VarArrayFromBytes({1, 2}));
  local().Put(ROOT, u"\\S", u"d", Variant::FromDate(3.5));
  r->OpenKey(u"\\S", false);
  // SaveKey writes the current key with its subkeys, and LoadKey puts them below the key that is
  // current then: \S\T comes back as \Copy\T. Value types are kept, so the date is still a date.
  EXPECT_TRUE(r->SaveKey(U16(dir.Path() + "s.stf")));
  r->OpenKey(u"\\Copy", true);
  EXPECT_TRUE(r->LoadKey(U16(dir.Path() + "s.stf")));
  EXPECT_EQ(*local().Get(ROOT, u"\\Copy\\T", u"v").ByteArray(), (TBytes{1, 2}));
  EXPECT_EQ(local().Get(ROOT, u"\\Copy", u"d").VarType(), varDate);
  // A missing file is answered with false, not with an exception.
  EXPECT_FALSE(r->LoadKey(U16(dir.Path() + "missing.stf")));
}

}  // namespace

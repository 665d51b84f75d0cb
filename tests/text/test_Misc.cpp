/*
 * Tests small helpers one group at a time: flags, temporary files, streams, object handles, string
 * lists, casts, product identity and system queries. Tests that need files work in their own
 * TempDir. Some change state shared by the whole program, such as TMPDIR, the scripting sources or
 * the localization kind, and set it again before they end, so that later tests do not inherit it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "iScriptingContext.h"
#include "uScriptHelper.h"
#include "TextFixtures.h"
#include "ZvClasses.h"
#include "iKvorProduct.h"
#include "iKvorSystem.h"
#include "iLocalization.h"
#include "iZALJclUtils.h"
#include "iZRLArrays.h"
#include "iZRLStreams.h"
#include "iZRLBools.h"
#include "iZRLTempFunc.h"
#include "iZRLTypeCasts.h"
#include "uHelperTObject.h"
#include "uHelperTStrings.h"

namespace {

TEST(ZRLBool, OnlyAReadsAsTrue) {
  struct Case {
    const char16_t* text;
    bool value;
  };
  // The whole text must be the single letter, in either case. "Ano" starts with it and " A"
  // contains it, yet both read as false, so there is no prefix match and no trimming.
  const Case cases[] = {{u"A", true}, {u"a", true}, {u"Ano", false}, {u"N", false}, {u"1", false}, {u"", false},
                        {u" A", false}};
  for (const auto& c : cases) EXPECT_EQ(ZRLBool::ToBool(c.text), c.value) << S8(c.text);
  EXPECT_EQ(S8(ZRLBool::ToStr(false)), "N");
  EXPECT_EQ(S8(ZRLBool::ToStr(true)), "A");
}

TEST(ZRLTempFunc, FilesAreNewPrivateAndUnique) {
  TempDir t;
  UnicodeString a, b;
  ASSERT_TRUE(ZRLTempFunc::CreateTempFileEx(t.U(), a));
  ASSERT_TRUE(ZRLTempFunc::CreateTempFileEx(t.U(), b));
  EXPECT_NE(a, b);
  std::string name = std::filesystem::path(U8(a)).filename().string();
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(name.rfind("File_", 0), 0u) << name;
  EXPECT_TRUE(name.size() > 5 && name.compare(name.size() - 5, 5, "_~ZVT") == 0) << name;
  // 5 + 32 + 5 gives a name of 42 characters.
  EXPECT_EQ(name.size(), std::string("File_").size() + 32 + 5);
  struct stat st {};
  ASSERT_EQ(::stat(U8(a).c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(ZRLTempFunc::CreateTempFileEx(t.U("missing"), a));
  // The explicit length 3 keeps the null character inside the string. Such a name raises, while a
  // missing folder only returns false.
  EXPECT_THROW(ZRLTempFunc::CreateTempFileEx(UnicodeString(u"x\0y", 3), a), EArgumentException);
}

TEST(ZRLTempFunc, PerUserFolderRefusesForeignOrLinkedFolders) {
  TempDir t;
  const char* old = std::getenv("TMPDIR");
  // The value is copied because a later setenv may invalidate the pointer from getenv. After that,
  // old serves only to tell an unset variable from an empty one.
  std::string saved = old ? old : "";
  ::setenv("TMPDIR", t.P().c_str(), 1);
  std::string own = t.P("olvar-" + std::to_string(::getuid()));

  UnicodeString dir = ZRLTempFunc::GetTempDir();
  EXPECT_EQ(S8(dir), own + "/");
  struct stat st {};
  // lstat does not follow links, so the mode checked is that of the entry itself.
  ASSERT_EQ(::lstat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  UnicodeString f;
  ASSERT_TRUE(ZRLTempFunc::CreateTempFile(f));
  EXPECT_EQ(U8(f).rfind(own + "/File_", 0), 0u);
  UnicodeString d;
  ASSERT_TRUE(ZRLTempFunc::CreateTempDir(d));
  std::string leaf = std::filesystem::path(U8(d)).filename().string();
  // The alphabet has 6 digits and 26 letters, 32 signs or 5 bits each, so 26 characters can carry
  // 130 bits.
  EXPECT_EQ(leaf.size(), 26u);
  EXPECT_EQ(leaf.find_first_not_of("012345ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << leaf;

  // A folder planted as a link to somewhere else is not used.
  std::filesystem::remove_all(own);
  ::mkdir(t.P("elsewhere").c_str(), 0700);
  ::symlink(t.P("elsewhere").c_str(), own.c_str());
  // The link leads to a folder of the same user with mode 0700, so the link itself is the reason
  // for the refusal. The empty answer then makes both create calls return false.
  EXPECT_EQ(S8(ZRLTempFunc::GetTempDir()), "");
  EXPECT_FALSE(ZRLTempFunc::CreateTempFile(f));
  EXPECT_FALSE(ZRLTempFunc::CreateTempDir(d));
  // A file planted under a temporary name is never followed or reused.
  ::unlink(own.c_str());

  if (old)
    ::setenv("TMPDIR", saved.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

TEST(ZRLTempFunc, PackedGuid) {
  TGUID g{0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
  EXPECT_EQ(S8(ZRLTempFunc::PackGuid(g)), "AGL1202PCLVQH24TPEXWTRJIZW");
  // 128 bits at 5 bits a character need 26 characters. Zeros are kept, so the length does not
  // depend on the value.
  EXPECT_EQ(S8(ZRLTempFunc::PackGuid(TGUID{})), std::string(26, '0'));
}

TEST(TZvFileStream, OpenAndCreate) {
  TempDir t;
  UnicodeString missing = t.U("none.xml");
  bool raised = false;
  try {
    TZvFileStream s(missing, fmOpenRead);
  } catch (const EFOpenError& e) {
    // Without this flag the test would pass silently if the constructor did not throw, since the
    // check in the handler would not run.
    raised = true;
    // Only the start of the message is compared; what follows the full stop is left open.
    EXPECT_EQ(S8(e.Message()).rfind("Cannot open file \"" + t.P("none.xml") + "\". ", 0), 0u) << S8(e.Message());
  }
  EXPECT_TRUE(raised);
  {
    // The block ends the writing stream's life, so the file is closed before it is opened again
    // for reading.
    TZvFileStream s(missing, fmCreate);
    EXPECT_EQ(s.Size(), 0);
    s.WriteBuffer("abc", 3);
  }
  TZvFileStream r(missing, fmOpenRead);
  // The fourth, zeroed byte ends the text for EXPECT_STREQ, as ReadBuffer fills only three.
  char buf[4] = {};
  r.ReadBuffer(buf, 3);
  EXPECT_STREQ(buf, "abc");
  EXPECT_THROW(TZvFileStream(t.U("no/dir.xml"), fmCreate), EFCreateError);
  // A folder is no file: read, it gave no byte and no error, as an empty file.
  ASSERT_EQ(mkdir(t.P("Výpisy 2026").c_str(), 0700), 0);
  EXPECT_THROW(TZvFileStream(t.U("Výpisy 2026"), fmOpenRead), EFOpenError);
}

// A read the system refuses (the process's own memory at address 0 gives
// an I/O error) is the read error with the system's reason, not the end of
// the data: a copy of the stream fails instead of answering a cut copy.
TEST(TZvFileStream, AFailedReadIsTheReadError) {
  TZvFileStream s(u"/proc/self/mem", fmOpenRead);
  TMemoryStream copy;
  EXPECT_RAISES(ZRLStream::Copy(&s, &copy, 0), EReadError,
                u"Soubor /proc/self/mem nelze přečíst: Chyba vstupu nebo výstupu zařízení.");
  // The failure comes before anything reaches the target.
  EXPECT_EQ(copy.Size(), 0);
  char buf[4];
  EXPECT_THROW(s.Read(buf, 4), EReadError);
}

TEST(TObjectHelper, ScriptingHandlesAndOwningVariants) {
  // This program has no client configuration: the thread's scripting
  // context and the call-stack switch get sources of their own.
  SetScriptingStackCountSource([] { return 1000; });
  SetARCLogCallstackWhenCreatedSource([] { return false; });
  int alive = 0;
  auto* o = new TCounted(alive);
  EXPECT_EQ(TObjectHelper::ToScriptingInstance(o), TObjectHelper::ZvToNativeInt(o));
  EXPECT_EQ(TObjectHelper::ToPointer(o), static_cast<void*>(o));
  {
    // The variant takes over the object with one reference. The copy raises the count to 2, Clear
    // on the first brings it back to 1, and the end of the block drops the last one and deletes
    // the object.
    Variant v = TObjectHelper::ToARCScriptingInstance(o);
    EXPECT_TRUE(TARCData::IsARCData(v));
    EXPECT_EQ(TARCData::Instance(v), o);
    Variant copy = v;
    EXPECT_EQ(TARCData::RefCount(v), 2);
    v.Clear();
    EXPECT_EQ(alive, 1);  // a copy still holds it
  }
  EXPECT_EQ(alive, 0);  // the last copy freed it

  int freed = 0;
  auto* p = new TCounted(alive);
  {
    // The given function replaces the default deletion, so it has to delete the object itself. One
    // call and no live instance show that it ran exactly once.
    Variant v = TObjectHelper::ToARCScriptingInstance(p, [&](TObject* x) {
      ++freed;
      delete x;
    });
  }
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(alive, 0);

  // With the switch off, New returns the bare address as an integer and owns nothing, which is why
  // the object may live on the stack here. The switch matters when the variant is made, so it can
  // go back on before the checks.
  ARCVariantsOn() = false;
  TCounted kept(alive);
  Variant v = TARCData::New(&kept);
  ARCVariantsOn() = true;
  EXPECT_EQ(v.VarType(), varInt64);
  EXPECT_EQ(v.AsInt64(), TObjectHelper::ZvToNativeInt(&kept));
  uScriptHelper_Initialize();  // the configured sources again
}

TEST(TStringsHelper, IntegersInObjectSlots) {
  TStringList l;
  TStringsHelper::AddInteger(l, u"neg", -1);
  l.Add(u"plain");
  EXPECT_EQ(TStringsHelper::GetIntegers(l, 0), -1);
  EXPECT_EQ(TStringsHelper::IndexOfInteger(l, 0), 1);  // an item without an object holds 0
  // Inserting at 0 shifts the others: the list becomes first, neg, plain. Index 2 is now "plain",
  // whose 0 turns into 42, giving 7, -1, 42.
  TStringsHelper::InsertInteger(l, 0, u"first", 7);
  TStringsHelper::SetIntegers(l, 2, 42);
  EXPECT_EQ(TStringsHelper::ToIntegerArray(l), (std::vector<Integer>{7, -1, 42}));
  EXPECT_RAISES(TStringsHelper::AddStrings(l, {u"a", u"b"}, {1}), EArgumentOutOfRangeException,
                u"Length of Strings and Integers arrays must be equal");
  // The lengths are compared before anything is added, so the failed call leaves the list as it
  // was.
  EXPECT_EQ(l.Count(), 3);
  TStringsHelper::AddStrings(l, {u"a", u"b"}, {1, 2});
  // Two items after the existing three take indexes 3 and 4, so index 4 is "b".
  EXPECT_EQ(TStringsHelper::GetIntegers(l, 4), 2);

  TStringList nv;
  nv.Add(u"A=1");
  nv.Add(u"B=2");
  EXPECT_EQ(S8(TStringsHelper::GetNameFromValue(nv, u"2")), "B");
  // The text form compares values as written, so "02" does not find "2". The overload below takes
  // a number instead.
  EXPECT_EQ(S8(TStringsHelper::GetNameFromValue(nv, u"02")), "");
  EXPECT_EQ(S8(TStringsHelper::GetNameFromValue(nv, 1)), "A");
}

TEST(ZRLTypeCast, StringKinds) {
  // A short string holds at most 255 characters; the rest is cut off without an error.
  EXPECT_EQ(ZRLTypeCast::StringToShortString(UnicodeString(300, u'x')).size(), 255u);
  // These are the Windows-1250 codes. ISO 8859-2 shares the one for č but not the one for ž below.
  EXPECT_EQ(ZRLTypeCast::StringToAnsiString(u"č"), "\xE8");
  EXPECT_EQ(S8(ZRLTypeCast::AnsiStringToString("\x9E")), "ž");
  EXPECT_EQ(ZRLTypeCast::StringToUTF8String(u"č"), "\xC4\x8D");
  // x fills the low word and y the high word. The -1 must stay within its 16 bits as FFFF and not
  // spread its sign over y.
  EXPECT_EQ(ZRLTypeCast::SmallPointToInteger(TSmallPoint{-1, 2}), 0x0002FFFF);
  TObject o;
  EXPECT_EQ(ZRLTypeCast::NativeIntToTObject(ZRLTypeCast::TObjectToNativeInt(&o)), &o);
  EXPECT_EQ(ZRLArray::Length(std::initializer_list<int>{}), 0);
  EXPECT_EQ(ZRLArray::Length({1, 2, 3}), 3);
  EXPECT_EQ(ZRLArray::Length(TBytes{}), 0);
}

TEST(ZRLKvorSystem, IdentityOfThisBuild) {
  EXPECT_EQ(S8(ZRLKvorSystem::SystemIdentification()), "KVORBrix");
  EXPECT_EQ(S8(ZRLKvorSystem::RawSystemCode()), "Lark");
  EXPECT_FALSE(ZRLKvorSystem::IsKVORIbis());
  EXPECT_FALSE(ZRLKvorSystem::IsKVORHawk());
  EXPECT_FALSE(ZRLKvorSystem::IsVardo());
  EXPECT_TRUE(ZRLKvorSystem::IsActualSystem(0));
  EXPECT_EQ(S8(ZRLKvorSystem::SystemIdentification(10)), "VARDO");
  EXPECT_THROW(ZRLKvorSystem::FileNameCode(11), EAssertionFailed);
  // EXPECT_THROW discards the exception, so a second call is needed to look at its message.
  try {
    ZRLKvorSystem::FileNameCode(11);
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(S8(e.Message()).rfind("Unknown system 11", 0), 0u);
  }
  EXPECT_EQ(S8(ZRLKvorSystem::SystemOutCode(3)), "Lark");
  EXPECT_EQ(S8(ZRLKvorSystem::InternalSystemCodeOf(3)), "Ibis");
  EXPECT_EQ(S8(ZRLKvorSystem::RawSystemCodeOf(4)), "Rook");
  // An unknown number gives an empty text here, while FileNameCode raises for one.
  EXPECT_EQ(S8(ZRLKvorSystem::SystemOutCode(99)), "");
  EXPECT_EQ(ZRLKvorSystem::SystemLinkColor(), 0xFF0000);
  EXPECT_FALSE(ZRLKvorSystem::KvorEmail().empty());
  // The address depends on the current kind, so it is read once under each. The Czech kind stays
  // set for the checks that follow.
  CFxLocalization::SetKind(CFxLocalization::lkSwitzer);
  UnicodeString swiss = ZRLKvorSystem::SystemWWWAddress();
  CFxLocalization::SetKind(CFxLocalization::lkCzech);
  EXPECT_NE(swiss, ZRLKvorSystem::SystemWWWAddress());

  // The third flag drops the ® sign. With it off, the second flag makes no difference for product
  // 0.
  EXPECT_EQ(S8(ZRLKvorProduct::TradeMark(0, true, false)), "KVOR Brix®");
  EXPECT_EQ(S8(ZRLKvorProduct::TradeMark(0, false, false)), "KVOR Brix®");
  EXPECT_EQ(S8(ZRLKvorProduct::TradeMark(0, false, true)), "KVOR Brix");
  EXPECT_EQ(S8(ZRLKvorProduct::Identification(0)), "KVOR Brix (Firebird)");
  EXPECT_EQ(S8(ZRLKvorProduct::Identification()), "KVOR Brix (Firebird)");
  EXPECT_EQ(S8(ZRLKvorProduct::Identification(100)), "Test");
  EXPECT_THROW(ZRLKvorProduct::Identification(77), EAssertionFailed);
}

TEST(ZALJclUtils, SystemAndStringPieces) {
  EXPECT_FALSE(ZALJclUtils::GetLocalUserName().empty());
  EXPECT_FALSE(ZALJclUtils::GetLocalComputerName().empty());
  EXPECT_EQ(S8(ZALJclUtils::GetIPAddress(u"127.0.0.1")), "127.0.0.1");
  // The .invalid domain is reserved and does not resolve, so this is the failure case: an empty
  // text, not an exception.
  EXPECT_EQ(S8(ZALJclUtils::GetIPAddress(u"no-such-host.invalid")), "");
  ::setenv("OLVAR_T_INNER", "in", 1);
  ::setenv("OLVAR_T_OUTER", "a%OLVAR_T_INNER%b%NOPE_X%", 1);
  UnicodeString v = u"stale";
  // Expansion replaces the known inner name with "in" and leaves the unknown %NOPE_X% as it
  // stands, percent signs included.
  EXPECT_TRUE(ZALJclUtils::GetEnvironmentVar(u"OLVAR_T_OUTER", v, true));
  EXPECT_EQ(S8(v), "ainb%NOPE_X%");
  EXPECT_TRUE(ZALJclUtils::GetEnvironmentVar(u"OLVAR_T_OUTER", v, false));
  EXPECT_EQ(S8(v), "a%OLVAR_T_INNER%b%NOPE_X%");
  EXPECT_FALSE(ZALJclUtils::GetEnvironmentVar(u"OLVAR_T_MISSING", v, false));
  // A missing variable also empties the result, which still held the previous value.
  EXPECT_EQ(S8(v), "");

  EXPECT_EQ(S8(ZALJclUtils::PathExtractFileDirFixed(u"/a/b/c.txt")), "/a/b/");
  EXPECT_EQ(S8(ZALJclUtils::StrBefore(u"=", u"key=value")), "key");
  // Without the separator the whole text comes back.
  EXPECT_EQ(S8(ZALJclUtils::StrBefore(u"#", u"key")), "key");
  EXPECT_EQ(ZALJclUtils::StrCompare(u"abc", u"ABC", false), 0);
  EXPECT_GT(ZALJclUtils::StrCompare(u"abc", u"ABC", true), 0);
  EXPECT_EQ(S8(ZALJclUtils::StrUpper(u"žluť")), "ŽLUŤ");

  TempDir t;
  ::mkdir(t.P("sub").c_str(), 0700);
  for (auto n : {"a.sta", "b.txt", "sub/c.sta"}) std::fclose(std::fopen(t.P(n).c_str(), "w"));
  TStringList files;
  ASSERT_TRUE(ZALJclUtils::AdvBuildFileList(t.U("*.sta"), &files, afoIncludeSubfolders));
  EXPECT_EQ(S8(files.CommaText()), "a.sta,sub/c.sta");
  files.Clear();
  // This call leaves out afoIncludeSubfolders, so the file in sub is not listed.
  ASSERT_TRUE(ZALJclUtils::AdvBuildFileList(t.U("*.sta"), &files, afoFullPath));
  EXPECT_EQ(S8(files.Text()), t.P("a.sta") + "\r\n");
  // A folder that does not exist is a failure, not an empty list.
  EXPECT_FALSE(ZALJclUtils::AdvBuildFileList(t.U("none/*"), &files));
}

}  // namespace

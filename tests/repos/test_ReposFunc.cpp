// The repository functions over the local facade and, for the extra-field
// area, over backend operations without a session.
#include <gtest/gtest.h>

#include "Backend.Run.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "iReposFunc.h"
#include "iZRLGuids.h"
#include "uClasses.h"
#include "uNonNativeClient.h"
#include "uParams.h"
#include "uPersistent.h"
#include "uZRLMemoryStream.h"

namespace {

// Rewinds first, so the answer does not depend on where the last write left the position;
// afterwards the stream stands at its end. An empty stream gives an empty array without a Read,
// since data() of an empty vector may be null.
TBytes Content(TZRLMemoryStream& AStream) {
  TBytes b(static_cast<size_t>(AStream.Size()));
  AStream.SetPosition(0);
  if (!b.empty()) AStream.Read(b.data(), static_cast<int32_t>(b.size()));
  return b;
}

// One factory serves both kinds of function: its LocalStorage answers the calls over the local
// facade, its Backend those for the extra-field area. Tests prepare and check data directly in
// these two, past the functions under test.
class ReposFunc : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before and after a test, because the tests share one thread and its variables would
    // carry over into the next.
    ZvBackendRunClearThreadVars();
    factory->Backend = backend;
    app.Register(IZvObjectFactoryACe::IID, factory);
    app.Register(IZvServicePoolACe::IID, pool);
  }
  void TearDown() override {
    ZvBackendRunClearThreadVars();
    CFxNonNativeClient::DeleteClient();
    CFxNonNativeClient::SetNonNativeModeForTesting(false);
  }
  IRef<IZvApplicationContext> Ctx() const { return app.Context(); }
  TTestStorageData& local() { return *factory->LocalStorage; }
  // Both steps are needed: a registered language without the mode would still answer the user
  // language. The "xx" turns up as the \LANG\xx part of the keys.
  void BeForeignClient() {
    CFxNonNativeClient::SetNonNativeModeForTesting(true);
    CFxNonNativeClient::SetClientLanguage(u"xx");
    ASSERT_TRUE(CFxNonNativeClient::IsNonNativeClient());
  }

  TTestAppContext app;
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestServicePool> pool = MakeObj<TTestServicePool>();
};

TEST_F(ReposFunc, FillStringsMapsValuesToNames) {
  local().Put(CLASSES_ROOT, u"\\DataDocuments", u"X", Variant(u"ABC"));
  local().Put(CLASSES_ROOT, u"\\DataDocuments", u"Y", Variant(u"DEF"));
  local().ResetCalls();

  // A list that already exists is taken as filled: the same object comes back with its one line,
  // and the storage is not asked at all.
  auto given = ZvCreateTStringList();
  given->Add(u"kept");
  TStringList* before = given.get();
  CFxRepos::FillStringsFromRepository(Ctx(), u"\\DataDocuments", given);
  EXPECT_EQ(given.get(), before);
  EXPECT_EQ(given->Count(), 1);
  EXPECT_EQ(local().TotalCalls(), 0);

  // A null pointer asks for a new list. Its lines are turned round, value before name: X holding
  // ABC becomes "ABC=X", so the list is looked up by the stored value.
  std::unique_ptr<TStringList> list;
  CFxRepos::FillStringsFromRepository(Ctx(), u"\\DataDocuments", list);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ((*list)[0], u"ABC=X");
  EXPECT_EQ((*list)[1], u"DEF=Y");

  // A missing key still yields a list, an empty one, so the caller gets an object in either case.
  std::unique_ptr<TStringList> missing;
  CFxRepos::FillStringsFromRepository(Ctx(), u"\\Missing", missing);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->Count(), 0);

  TStringList keys;
  local().Put(CURRENT_USER, u"\\K\\A", u"v", Variant(1));
  local().Put(CURRENT_USER, u"\\K\\B", u"v", Variant(1));
  CFxRepos::GetRepositoryKeys(Ctx(), u"\\K", CURRENT_USER, &keys);
  EXPECT_EQ(keys.Count(), 2);
  // A key that does not exist leaves the list as it was, with the two names from the call before.
  CFxRepos::GetRepositoryKeys(Ctx(), u"\\None", CURRENT_USER, &keys);
  EXPECT_EQ(keys.Count(), 2);
  // A null list is a broken precondition, not an empty answer. Only the start of the message is
  // compared, so the text after it may vary.
  EXPECT_TRUE(RaisedMessage([&] { CFxRepos::GetRepositoryKeys(Ctx(), u"\\K", ROOT, nullptr); })
                  .starts_with(u"Assertion failure"));
}

TEST_F(ReposFunc, StreamsAreByteArrayValues) {
  TZRLMemoryStream out;
  out.Write("abc", 3);
  // The stream stands at its end after Write, yet all three bytes come back below: saving takes
  // the whole stream, not the rest from the position on.
  ASSERT_TRUE(CFxRepos::SaveStreamToRepository(Ctx(), out, u"\\S", u"Blob", CURRENT_MACHINE, false));
  TZRLMemoryStream in;
  ASSERT_TRUE(CFxRepos::LoadStreamFromRepository(Ctx(), in, u"\\S", u"Blob", CURRENT_MACHINE, false, false));
  EXPECT_EQ(Content(in), (TBytes{'a', 'b', 'c'}));

  // A value of another type and a missing value are both answered with false, and the target
  // stream keeps its "z". A caller can thus fill in a default first and load over it.
  local().Put(CURRENT_MACHINE, u"\\S", u"Text", Variant(u"not bytes"));
  TZRLMemoryStream kept;
  kept.Write("z", 1);
  EXPECT_FALSE(CFxRepos::LoadStreamFromRepository(Ctx(), kept, u"\\S", u"Text", CURRENT_MACHINE, false, false));
  EXPECT_FALSE(CFxRepos::LoadStreamFromRepository(Ctx(), kept, u"\\S", u"None", CURRENT_MACHINE, false, false));
  EXPECT_EQ(Content(kept), TBytes{'z'});
}

TEST_F(ReposFunc, ForeignClientUsesTheLanguageKey) {
  // With non-native support asked for, a root other than ROOT raises. No language is registered at
  // this point, so the check holds for native clients too and does not wait for the first foreign
  // one.
  EXPECT_EQ(RaisedMessage([&] {
              TZRLMemoryStream s;
              CFxRepos::SaveStreamToRepository(Ctx(), s, u"K", u"V", CURRENT_USER, true);
            }).substr(0, 51),
            UnicodeString(SReposNonNativeNeedsRoot));

  TZRLMemoryStream plain;
  plain.Write("p", 1);
  ASSERT_TRUE(CFxRepos::SaveStreamToRepository(Ctx(), plain, u"K", u"V", ROOT, true));  // a native client
  BeForeignClient();
  TZRLMemoryStream in;
  // The last argument decides what happens when the language key has no value: false falls back to
  // the plain key and finds "p", true, as in the next load, answers false.
  ASSERT_TRUE(CFxRepos::LoadStreamFromRepository(Ctx(), in, u"K", u"V", ROOT, true, false));  // falls back
  EXPECT_EQ(Content(in), TBytes{'p'});
  TZRLMemoryStream none;
  EXPECT_FALSE(CFxRepos::LoadStreamFromRepository(Ctx(), none, u"K", u"V", ROOT, true, true));

  TZRLMemoryStream foreign;
  foreign.Write("f", 1);
  // The foreign client's save goes to \LANG\xx\K and leaves the plain K alone, so from here on "f"
  // and "p" exist side by side. The relative "K" gets its separator when the language prefix is
  // put before it.
  ASSERT_TRUE(CFxRepos::SaveStreamToRepository(Ctx(), foreign, u"K", u"V", ROOT, true));
  EXPECT_TRUE(local().Get(ROOT, u"\\LANG\\xx\\K", u"V").IsArray());
  TZRLMemoryStream back;
  ASSERT_TRUE(CFxRepos::LoadStreamFromRepository(Ctx(), back, u"K", u"V", ROOT, true, true));
  EXPECT_EQ(Content(back), TBytes{'f'});
  TZRLMemoryStream untouched;  // without non-native support the plain key
  ASSERT_TRUE(CFxRepos::LoadStreamFromRepository(Ctx(), untouched, u"K", u"V", ROOT, false, false));
  EXPECT_EQ(Content(untouched), TBytes{'p'});
}

TEST_F(ReposFunc, ObjectsAndParametersRoundTrip) {
  TZvParameters saved;
  saved.New<TZvStringParameter>(u"A")->SetAsString(u"jedna");
  saved.New<TZvStringParameter>(u"B")->SetAsString(u"dvě");
  ASSERT_TRUE(CFxRepos::SaveObjectToRepository(Ctx(), saved, u"\\O", u"Obj", ROOT, false));
  TZvParameters loaded;
  ASSERT_TRUE(CFxRepos::LoadObjectFromRepository(Ctx(), loaded, u"\\O", u"Obj", ROOT, false, false));
  EXPECT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.ParamAsString(u"B", u""), u"dvě");
  // A missing value is answered with false, not with an exception.
  EXPECT_FALSE(CFxRepos::LoadObjectFromRepository(Ctx(), loaded, u"\\O", u"None", ROOT, false, false));

  TZvStringParameter p(u"P");
  p.SetAsString(u"hodnota");
  ASSERT_TRUE(CFxRepos::SaveParamToRepository(Ctx(), p, u"\\Par", true, false, u"Value"));
  // The parameter saved was named P and the one loaded is named Q: the value is found by key and
  // value name, and the parameter's own name plays no part.
  TZvStringParameter q(u"Q");
  q.SetAsString(u"kept");
  // Runs before the load that succeeds, while "kept" can still show that a failed load leaves the
  // old value in place.
  EXPECT_FALSE(CFxRepos::LoadParamFromRepository(Ctx(), q, u"\\Missing", false, false, u"Value"));
  EXPECT_EQ(q.GetAsString(), u"kept");
  ASSERT_TRUE(CFxRepos::LoadParamFromRepository(Ctx(), q, u"\\Par", false, false, u"Value"));
  EXPECT_EQ(q.GetAsString(), u"hodnota");
}

TEST_F(ReposFunc, ExtraFieldAreaThroughTheBackend) {
  TGUID id = ZRLGuid::CreateNew();
  UnicodeString area = u"\\PERSISTENCE\\CONNECTIONS\\" + ZRLGuid::Pack(id) + u"\\EXTRAFIELDS";
  CFxRepos::RepoSetExtraFieldsStamp(Ctx(), id, u"S-1");
  // The descriptors are put straight into the backend's repository, at the path the functions must
  // build from the id themselves; a different path there would give an empty list below.
  backend->Repository->Put(ROOT, area + u"\\D1", u"Data", Variant(1));
  backend->Repository->Put(ROOT, area + u"\\D2", u"Data", Variant(2));
  EXPECT_EQ(CFxRepos::RepoGetExtraFieldsStamp(Ctx(), id), u"S-1");
  TStringList ids;
  // The old line shows that the list is cleared first: the count becomes 2, not 3.
  // GetRepositoryKeys, by contrast, leaves its list alone when the key is missing.
  ids.Add(u"old");
  CFxRepos::GetAllExtraFieldDescriptorIDs(Ctx(), id, &ids);
  ASSERT_EQ(ids.Count(), 2);
  EXPECT_EQ(ids[0], u"D1");
  for (const auto& record : backend->Records()) EXPECT_TRUE(record.GetIsNothing());

  // Deleting the descriptors takes the stamp along, which then reads as an empty string and raises
  // nothing. The connection's own key above the area must survive.
  CFxRepos::DeleteAllExtraFieldDescriptors(Ctx(), id);
  CFxRepos::GetAllExtraFieldDescriptorIDs(Ctx(), id, &ids);
  EXPECT_EQ(ids.Count(), 0);
  EXPECT_EQ(CFxRepos::RepoGetExtraFieldsStamp(Ctx(), id), u"");
  EXPECT_TRUE(backend->Repository->Has(ROOT, u"\\PERSISTENCE\\CONNECTIONS\\" + ZRLGuid::Pack(id)));
}

}  // namespace

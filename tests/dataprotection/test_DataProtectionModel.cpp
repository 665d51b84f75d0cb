// Sets of field names and class maps: immutable values, the shared empty
// ones per thread, merging.
#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "iDataProtection.h"
#include "iGenericsCollectionsFactory.h"

namespace {

std::vector<std::string> Names(const IRef<IZvDataProtectionFields>& AFields) {
  std::vector<std::string> r;
  IRef<IZvList<UnicodeString>> list = AFields->ToList();
  for (const UnicodeString& s : *list) r.push_back(S8(s));
  return r;
}

using V = std::vector<std::string>;
const TGUID kA{0xA, 0, 0, {}};
const TGUID kB{0xB, 0, 0, {}};

TEST(DataProtectionFields, SortedCaseInsensitiveAndImmutable) {
  IRef<IZvDataProtectionFields> empty = CFxDataProtectionFieldsFactory::Empty();
  IRef<IZvDataProtectionFields> upper = empty->Add(u"NAME");
  IRef<IZvDataProtectionFields> both = upper->Add(u"Name");
  EXPECT_EQ(Names(both), V{"NAME"});
  EXPECT_TRUE(both->Contains(u"name"));
  EXPECT_TRUE(empty->IsEmpty());  // the receivers stay as they were
  EXPECT_EQ(Names(upper), V{"NAME"});

  IRef<IZvDataProtectionFields> abc = empty->Add(u"b")->Add(u"A")->Add(u"a");
  EXPECT_EQ(Names(abc), (V{"A", "b"}));
  V enumerated;
  for (IRef<IEnumerator<UnicodeString>> e = abc->GetEnumerator(); e->MoveNext();) enumerated.push_back(S8(e->GetCurrent()));
  EXPECT_EQ(enumerated, (V{"A", "b"}));
  EXPECT_EQ(Names(abc->Add(std::vector<UnicodeString>{u"c", u"B"})), (V{"A", "b", "c"}));
  EXPECT_EQ(Names(abc->Add(upper)), (V{"A", "b", "NAME"}));
  EXPECT_FALSE(abc->Contains(u"c"));

  IRef<IZvList<UnicodeString>> list = CFxCollectionsFactory<UnicodeString>::NewList();
  list->AddRange({u"z", u"Y", u"z"});
  EXPECT_EQ(Names(CFxDataProtectionFieldsFactory::FromList(list)), (V{"Y", "z"}));
}

TEST(DataProtectionFields, EmptyInstancesPerThread) {
  IRef<IZvDataProtectionFields> a = CFxDataProtectionFieldsFactory::Empty();
  IRef<IZvDataProtectionFieldsMap> m = CFxDataProtectionFieldsMapFactory::Empty();
  EXPECT_EQ(a.get(), CFxDataProtectionFieldsFactory::Empty().get());
  EXPECT_EQ(m.get(), CFxDataProtectionFieldsMapFactory::Empty().get());
  IZvDataProtectionFields* other = nullptr;
  IZvDataProtectionFieldsMap* otherMap = nullptr;
  std::thread t([&] {
    other = CFxDataProtectionFieldsFactory::Empty().get();
    otherMap = CFxDataProtectionFieldsMapFactory::Empty().get();
    iDataProtectionFinalization();
  });
  t.join();
  EXPECT_NE(other, a.get());
  EXPECT_NE(otherMap, m.get());
}

TEST(DataProtectionFieldsMap, MergeLeavesInputsAsTheyWere) {
  IRef<IZvDataProtectionFieldsMap> empty = CFxDataProtectionFieldsMapFactory::Empty();
  IRef<IZvDataProtectionFieldsMap> left = empty->Add(kA, std::vector<UnicodeString>{u"x"});
  IRef<IZvDataProtectionFieldsMap> right =
      empty->Add(kA, std::vector<UnicodeString>{u"y"})->Add(kB, std::vector<UnicodeString>{u"z"});
  IRef<IZvDataProtectionFieldsMap> merged = left->Add(right);
  EXPECT_EQ(Names(merged->GetItem(kA)), (V{"x", "y"}));
  EXPECT_EQ(Names(merged->GetItem(kB)), V{"z"});
  EXPECT_EQ(Names(left->GetItem(kA)), V{"x"});
  EXPECT_TRUE(left->GetItem(kB)->IsEmpty());
  EXPECT_EQ(Names(right->GetItem(kA)), V{"y"});
  EXPECT_EQ(empty->ToDictionary()->GetCount(), 0);

  // The same through a dictionary, and ToDictionary is a copy.
  IRef<IZvDataProtectionFieldsDictionary> dict = right->ToDictionary();
  dict->Remove(kB);
  EXPECT_EQ(Names(right->GetItem(kB)), V{"z"});
  IRef<IZvDataProtectionFieldsMap> fromDict = CFxDataProtectionFieldsMapFactory::FromDictionary(dict);
  dict->Clear();
  EXPECT_EQ(Names(fromDict->GetItem(kA)), V{"y"});
  EXPECT_EQ(Names(left->Add(fromDict->ToDictionary())->GetItem(kA)), (V{"x", "y"}));

  EXPECT_EQ(CFxDataProtectionFieldsMapFactory::Empty()->GetItem(kA).get(), CFxDataProtectionFieldsFactory::Empty().get());
  EXPECT_THROW(CFxDataProtectionFieldsMapFactory::FromDictionary(nullptr), EAssertionFailed);
  EXPECT_THROW(left->Add(IRef<IZvDataProtectionFieldsDictionary>()), EAssertionFailed);
  try {
    left->Add(IRef<IZvDataProtectionFieldsMap>());
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(S8(e.Message()).find("Assertion failure"), std::string::npos);
  }
}

TEST(DataProtectionModel, ExceptionTexts) {
  EDataProtection_InvalidState e(SZvDataProtectionInvalidState);
  EXPECT_EQ(S8(e.ClassName()), "EDataProtection_InvalidState");
  EXPECT_NE(dynamic_cast<EDataProtection*>(&e), nullptr);
  EXPECT_EQ(S8(SZvDataProtectionUnavailable), "Ochrana dat není dostupná.");
}

}  // namespace

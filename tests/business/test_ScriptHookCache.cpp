#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "uBusinessObjectHasScriptCache.h"

namespace {

// A business object of a class whose script defines only "Validate_Hook";
// it counts the scripting engine's answers by hook.
struct TScriptedObject : TInterfacedObject, IZvBusinessObjectHasScript {
  std::map<UnicodeString, int>* asked;
  IRef<IZvBusinessObjectHasScriptCache> cache;
  TScriptedObject(std::map<UnicodeString, int>* AAsked, IRef<IZvBusinessObjectHasScriptCache> ACache)
      : asked(AAsked), cache(std::move(ACache)) {}
  bool HasScript(const UnicodeString& AHookName) override {
    ++(*asked)[AHookName];
    return AHookName == u"Validate_Hook";
  }
  IRef<IZvBusinessObjectHasScriptCache> GetHasScriptCache() override { return cache; }
};

TEST(ScriptHookCache, AsksOncePerHookForAllObjectsOfTheClass) {
  std::map<UnicodeString, int> asked;
  IRef<IZvBusinessObjectHasScriptCache> cache = TZvBusinessObjectHasScriptCache::New();
  for (int n = 0; n < 100; ++n) {
    IRef<IZvBusinessObjectHasScript> obj(MakeObj<TScriptedObject>(&asked, cache));
    for (int slot = 0; slot < ZvBusinessObjectScriptHookCount; ++slot)
      EXPECT_EQ(ZvHasScriptHook(*obj->GetHasScriptCache(), slot, obj), slot == 38) << slot;
  }
  EXPECT_EQ(asked.size(), 59u);  // 59 different names
  for (const auto& [name, count] : asked) EXPECT_EQ(count, 1) << S8(name);

  // Named queries reach the same slots.
  IRef<IZvBusinessObjectHasScript> obj(MakeObj<TScriptedObject>(&asked, cache));
  EXPECT_TRUE(cache->HasValidate_Hook(obj));
  EXPECT_FALSE(cache->HasAfterGetFieldValue_Hook(obj));
  EXPECT_EQ(S8(ZvScriptHookNames[30]), "_FinalizeSave_PreHook");
  EXPECT_EQ(S8(ZvScriptHookNames[58]), "CanRecalculateVATRates_Hook");
  EXPECT_THROW(ZvHasScriptHook(*cache, 59, obj), EAssertionFailed);

  // A new cache (the object space cleared its caches) asks again.
  std::map<UnicodeString, int> again;
  IRef<IZvBusinessObjectHasScriptCache> fresh = TZvBusinessObjectHasScriptCache::New();
  IRef<IZvBusinessObjectHasScript> late(MakeObj<TScriptedObject>(&again, fresh));
  EXPECT_FALSE(fresh->Has_FinalizeSave_PreHook(late));
  EXPECT_EQ(again[u"_FinalizeSave_PreHook"], 1);
}

// Two first questions at once may both ask; both answers stand.
TEST(ScriptHookCache, ConcurrentFirstQuestions) {
  struct TCountingObject : TInterfacedObject, IZvBusinessObjectHasScript {
    std::atomic<int> asked{0};
    bool HasScript(const UnicodeString& AHookName) override {
      ++asked;
      return AHookName == u"New_Hook";
    }
    IRef<IZvBusinessObjectHasScriptCache> GetHasScriptCache() override { return nullptr; }
  };
  IRef<IZvBusinessObjectHasScriptCache> cache = TZvBusinessObjectHasScriptCache::New();
  auto obj = MakeObj<TCountingObject>();
  IRef<IZvBusinessObjectHasScript> o(obj);
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int slot = 0; slot < ZvBusinessObjectScriptHookCount; ++slot)
        if (ZvHasScriptHook(*cache, slot, o) != (slot == 33)) ++wrong;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GE(obj->asked.load(), 59);
  EXPECT_LE(obj->asked.load(), 4 * 59);
}

}  // namespace

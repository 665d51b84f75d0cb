/*
 * Tests that the question whether a class has a script for a hook reaches the scripting engine
 * once per hook, with the answer then served from a cache that objects of the class share.
 * ZvHasScriptHook gets the cache, a slot number and an object; when the slot has no answer yet,
 * the object passes the hook name to its engine, which counts it in a map owned by the test. The
 * second test replaces engine and object with one counting object and lets four threads race on an
 * empty cache.
 */
#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "uBusinessObjectHasScriptCache.h"

namespace {

const UnicodeString kClass = u"CLASS000000000000000000000";

// A scripting engine whose only business-object script (of kClass)
// defines "Validate_Hook"; it counts the questions by hook.
struct TCountingEngine : TInterfacedObject, IZvScriptingEngine {
  // Owned by the test, because each TScriptedObject makes its own engine: 100 objects bring 100
  // engines, and a tally outside them is needed to show that the second object asked nothing. The
  // map must outlive the engines.
  std::map<UnicodeString, int>* asked;
  explicit TCountingEngine(std::map<UnicodeString, int>* AAsked) : asked(AAsked) {}
  bool HasScript(TZvScriptKind AKind, const UnicodeString& AScriptID, const UnicodeString& AHookName) override {
    ++(*asked)[AHookName];
    return AKind == skBusinessObject && AScriptID == kClass && AHookName == u"Validate_Hook";
  }
  bool IsAvailableScript(TZvScriptKind, const UnicodeString&) override { return true; }
  Variant Run(TZvScriptKind, const UnicodeString&, const UnicodeString&, Variant&) override { return Variant(); }
  Variant Run1(TZvScriptKind, const UnicodeString&, const UnicodeString&, Variant&) override { return Variant(); }
  Variant CreateScriptingArgs(std::initializer_list<TZvScriptArg>) override { return Variant(); }
  void ClearCache(TZvScriptKind) override {}
  UnicodeString ScriptSignature(TZvScriptKind, const UnicodeString&, const UnicodeString&) override { return {}; }
  IRef<IZvList<TScriptFunction>> GetScriptFuncs(TZvScriptKinds, std::function<bool(const TScriptFunction&)>) override {
    return nullptr;
  }
};

// A business object of kClass: it answers with its engine, as business
// objects do.
struct TScriptedObject : TInterfacedObject, IZvBusinessObjectHasScript {
  IRef<IZvScriptingEngine> engine;
  IRef<IZvBusinessObjectHasScriptCache> cache;
  TScriptedObject(std::map<UnicodeString, int>* AAsked, IRef<IZvBusinessObjectHasScriptCache> ACache)
      : engine(MakeObj<TCountingEngine>(AAsked)), cache(std::move(ACache)) {}
  bool HasScript(const UnicodeString& AHookName) override {
    return ZvBusinessObjectScriptHasHook(engine, kClass, AHookName);
  }
  IRef<IZvBusinessObjectHasScriptCache> GetHasScriptCache() override { return cache; }
};

TEST(ScriptHookCache, AsksOncePerHookForAllObjectsOfTheClass) {
  std::map<UnicodeString, int> asked;
  IRef<IZvBusinessObjectHasScriptCache> cache = TZvBusinessObjectHasScriptCache::New();
  for (int n = 0; n < 100; ++n) {
    IRef<IZvBusinessObjectHasScript> obj(MakeObj<TScriptedObject>(&asked, cache));
    // Slot 38 is where Validate_Hook sits, the one name the engine says yes to. With 100 objects
    // and 59 slots this loop puts 5900 questions, of which 59 reach the engine.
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
  // Slots run from 0 to 58, so 59 is the first one past the end and must raise instead of giving
  // an answer.
  EXPECT_THROW(ZvHasScriptHook(*cache, 59, obj), EAssertionFailed);
  EXPECT_FALSE(ZvBusinessObjectScriptHasHook(nullptr, kClass, u"Validate_Hook"));  // no engine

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
    // Atomic, since four threads may raise it together; the plain map of the other test would not
    // bear that.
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
  // The first thread through a slot has to ask, so 59 is the least; at worst each of the four
  // threads asks for each slot once, which gives 236.
  EXPECT_GE(obj->asked.load(), 59);
  EXPECT_LE(obj->asked.load(), 4 * 59);
}

}  // namespace

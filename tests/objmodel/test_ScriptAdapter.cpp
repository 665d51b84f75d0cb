// The script adapter: switch, argument arrays, texts, the master script's
// constants and the hook catalogue.
#include "TestSupport.h"
#include "iScriptEngine.h"
#include "iZALScript.h"
#include "uHelperTObject.h"
#include "uScriptHelper.h"

namespace {

// The switch is static, so the first check holds only if no earlier test in this process left it
// on. The closing Stop leaves it off again for the tests that follow.
TEST(ScriptAdapter, TheSwitchStartsOffAndFollowsSetOnAndStop) {
  EXPECT_FALSE(CFxScripting::IsEnabled());
  CFxScripting::SetOn();
  EXPECT_TRUE(CFxScripting::IsEnabled());
  CFxScripting::Stop();
  EXPECT_FALSE(CFxScripting::IsEnabled());
}

// The rows call three lookup functions through pointers, on both sides of their upper bounds.
// Kinds end at 6, usage states at 2 and test connection states at 3, so 7, 3 and 4 must give the
// unknown text. Adding a state to one of the lists means moving its boundary row. For two of the
// functions -1 checks the lower side too.
TEST(ScriptAdapter, TextsByNumberWithTheirOutsideTexts) {
  struct {
    UnicodeString (*Fn)(int32_t);
    int32_t N;
    const char16_t* Text;
  } cases[] = {
      {CFxScriptPackagesFunc::GetScriptKindText, 0, u"Knihovna"},
      {CFxScriptPackagesFunc::GetScriptKindText, 3, u"Číselník"},
      {CFxScriptPackagesFunc::GetScriptKindText, 6, u"Okno agend"},
      {CFxScriptPackagesFunc::GetScriptKindText, 7, u"Neznámý typ"},
      {CFxScriptPackagesFunc::GetScriptKindText, -1, u"Neznámý typ"},
      {CFxScriptPackagesFunc::GetUsageStateText, 2, u"Používat"},
      {CFxScriptPackagesFunc::GetUsageStateText, 3, u"Neznámý stav"},
      {CFxScriptPackagesFunc::GetUsageStateTestConnectionText, 0, u"Nepoužívat"},
      {CFxScriptPackagesFunc::GetUsageStateTestConnectionText, 3, u"Stejný jako v produkci"},
      {CFxScriptPackagesFunc::GetUsageStateTestConnectionText, 4, u"Neznámý stav"},
      {CFxScriptPackagesFunc::GetUsageStateTestConnectionText, -1, u"Neznámý stav"},
  };
  // The number streamed on failure does not identify the function by itself: 3 occurs in all three
  // groups, so read it together with the expected text.
  for (auto& c : cases) EXPECT_EQ(StringToUTF8(c.Fn(c.N)), StringToUTF8(c.Text)) << c.N;
}

class TPlain : public TObject {};

// The argument list and the expected table are parallel: position i of one describes position i of
// the other. A new kind has to be added at the same place in both, and the bound 13 raised in the
// assertion and in the loop.
TEST(ScriptAdapter, ScriptingArgsConvertEachKindAndHandOutHandlesForObjects) {
  // No arguments still give an array, with bounds 0 and -1, so code that loops from the low to the
  // high bound runs zero times and needs no special case.
  Variant none = CFxScriptPackagesFunc::CreateScriptingArgs({});
  EXPECT_EQ(none.ArrayLowBound(), 0);
  EXPECT_EQ(none.ArrayHighBound(), -1);

  // Living on the stack is enough for this object: its argument becomes a plain varInt64 handle,
  // which takes no ownership.
  TPlain o;
  IRef<IInterface> intf = MakeObj<TInterfacedObject>();
  // This gives an address with no TObject behind it, for the untyped pointer argument at index 12.
  int local = 0;
  // The explicit types choose the TZvScriptArg constructor. The two narrow texts are single code
  // page 1250 bytes: 0x9A must arrive as š and 0x8A as Š. The value 1 << 40 does not fit in 32
  // bits, so passing it through an int32_t would lose it.
  Variant a = CFxScriptPackagesFunc::CreateScriptingArgs(
      {TZvScriptArg(int32_t{7}), TZvScriptArg(true), TZvScriptArg('\x9A'), TZvScriptArg(1.5), TZvScriptArg(&o),
       TZvScriptArg(u'ř'), TZvScriptArg(AnsiString("\x8A")), TZvScriptArg(Currency::FromScaled(25000)),
       TZvScriptArg(Variant::Null()), TZvScriptArg(intf), TZvScriptArg(int64_t{1} << 40),
       TZvScriptArg(UnicodeString(u"txt")), TZvScriptArg(static_cast<const void*>(&local)), TZvScriptArg(u"lit")});
  // This has to be an ASSERT, because the loop below reads elements up to 13.
  ASSERT_EQ(a.ArrayHighBound(), 13);
  // The type is kept beside the value so that a number stored in another width is noticed even
  // where the two values compare equal. The interface row expects the handle of the object behind
  // the interface, reached by dynamic_cast, so an interface and its object share one handle.
  struct {
    TVarType Type;
    Variant Value;
  } expected[] = {
      {varInteger, Variant(int32_t{7})},
      {varBoolean, Variant(true)},
      {varUString, Variant(u"š")},  // code page 1250
      {varDouble, Variant(1.5)},
      {varInt64, Variant(int64_t{TObjectHelper::ToScriptingInstance(&o)})},
      {varUString, Variant(u"ř")},
      {varUString, Variant(u"Š")},
      {varCurrency, Variant(Currency::FromScaled(25000))},
      {varNull, Variant::Null()},
      {varInt64, Variant(int64_t{TObjectHelper::ToScriptingInstance(dynamic_cast<TObject*>(intf.get()))})},
      {varInt64, Variant(int64_t{1} << 40)},
      {varUString, Variant(u"txt")},
      {varInt64, Variant(TZvObjectHandles::HandleOfAddress(&local))},
      {varUString, Variant(u"lit")},
  };
  for (int i = 0; i <= 13; ++i) {
    EXPECT_EQ(a.GetElement(i).VarType(), expected[i].Type) << i;
    EXPECT_TRUE(a.GetElement(i) == expected[i].Value) << i;
  }
  // Handles, not addresses.
  EXPECT_NE(a.GetElement(4).AsInt64(), reinterpret_cast<NativeInt>(&o));
  // Plain addresses have their own pair, HandleOfAddress and LookupAddress, and the round trip
  // must end at the same variable.
  EXPECT_EQ(TZvObjectHandles::LookupAddress(a.GetElement(12).AsInt64()), &local);
}

TEST(ScriptAdapter, TheMasterScriptDefinesConstantsThroughItsInterface) {
  TComponent owner(nullptr);
  // The reference hides a raw pointer that must not be deleted here, since the owner on the stack
  // destroys the script when the test ends.
  TZALScript& script = *CFxScriptPackagesFunc::CreateMasterScript(&owner);
  EXPECT_EQ(script.Owner(), &owner);  // and the owner frees it
  IZvDefineEntities* e = nullptr;
  ASSERT_EQ(script.QueryInterface(IZvDefineEntities::IID, reinterpret_cast<void**>(&e)), S_OK);
  EXPECT_FALSE(e->Exists(u"cMax"));
  e->AddConst(u"cMax", u"Integer", Variant(int32_t{10}), u"nejvýše");
  EXPECT_TRUE(e->Exists(u"CMAX"));  // script names ignore case
  // This is a third spelling of the name: the lookup ignores case just as Exists does.
  const TScriptConstant* c = script.Find(u"cmax");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Typ, u"Integer");
  EXPECT_EQ(c->Value.AsInteger(), 10);
  EXPECT_EQ(c->Description, u"nejvýše");
  { IRef<IZvDefineEntities> r(e); }  // references do not free the component
  // The script is asked directly after the counted reference above has gone. Had that reference
  // destroyed the component, this call would reach freed memory.
  EXPECT_TRUE(script.Exists(u"cMax"));
}

TEST(ScriptAdapter, HookCatalogueKeepsTheFirstRegistrationAndFindsNamesInAnyOrder) {
  TZvScriptHooks hooks;
  hooks.RegisterHook(u"Prefill_Hook", u"(AObj)", u"Předvyplnění", u"");
  hooks.RegisterHook(u"Create_Hook", u"(AObj)", u"první", u"ex1");
  // Everything but the name differs from the registration before, so the description and example
  // read below show which of the two was kept.
  hooks.RegisterHook(u"Create_Hook", u"(X)", u"druhý", u"ex2");
  hooks.RegisterHook(u"CanDelete_Hook", u"(AObj): Boolean", u"Smí smazat", u"");
  // Four registrations leave three hooks, because the repeated Create_Hook adds no entry.
  ASSERT_EQ(hooks.GetHookCount(), 3);
  // CanDelete_Hook was registered last and still comes first, so an index follows the order of
  // names and can shift when a hook is added.
  EXPECT_EQ(hooks.GetHook(0)->Name, u"CanDelete_Hook");  // sorted
  TZvHookData* h = hooks.GetHookByName(u"create_hook");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(StringToUTF8(h->Description), "první");
  EXPECT_EQ(h->Example, u"ex1");
  EXPECT_EQ(hooks.GetHookByName(u"Unknown_Hook"), nullptr);

  // With three hooks the valid indexes are 0 to 2, so 3 is the first one refused.
  EXPECT_THROW(hooks.GetHook(3), EAssertionFailed);
  // The exception is caught by hand because its message is checked too: it must name the unit.
  // ADD_FAILURE is reached only when nothing was thrown.
  try {
    hooks.UnRegisterHook(-1);
    ADD_FAILURE();
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(e.Message().find(u"uScriptHelper"), UnicodeString::npos);
  }
  // Removing by name tolerates an unknown name, unlike removing by index, which asserts on a bad
  // one.
  hooks.UnRegisterHook(u"Prefill_Hook");
  hooks.UnRegisterHook(u"Prefill_Hook");  // gone: nothing
  EXPECT_EQ(hooks.GetHookCount(), 2);
  hooks.Clear();
  EXPECT_EQ(hooks.GetHookCount(), 0);
}

}  // namespace

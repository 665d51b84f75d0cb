// Variants that own the objects scripts hold.
#include <thread>

#include "CountedObjects.h"
#include "Classes.h"
#include "TestSupport.h"
#include "Thread.Vars.h"
#include "iScriptingContext.h"
#include "iZRLSystem.h"
#include "uHelperTObject.h"
#include "uLogs.h"
#include "uMonitor.h"
#include "uScriptHelper.h"

namespace {

// This program has no client configuration: the scripting context and the
// call-stack switch get sources of their own, and the log "ARCScripting"
// writes to this thread's memory monitor.
class VariantARC : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScriptingStackCountSource([] { return 1000; });
    // The flag is read each time the source is called, so a test can switch call stacks on after
    // SetUp has run.
    SetARCLogCallstackWhenCreatedSource([] { return gKeepCallstack; });
    gKeepCallstack = false;
    TZvCustomLog* log = ZvLogByName(u"ARCScripting");
    log->InitInternalLog();
    log->SetTargets(ltMemory);
    ZvMonitorList().SetMaxLogCount(100);
    // The monitor outlives the fixture, so it is emptied here. Otherwise the searches in Logged()
    // could match lines of an earlier test.
    ZvMonitorList().Get().Clear();
  }
  void TearDown() override {
    ZvLogByName(u"ARCScripting")->SetEnabled(false);
    // The sources set in SetUp are global and would otherwise stay in force for tests outside this
    // fixture.
    uScriptHelper_Initialize();  // the configured sources again
  }
  static std::string Logged() { return S8(ZvMonitorList().Get().Summary()); }
  // Static because the captureless lambda in SetUp reads it. It is therefore shared by all tests
  // of the fixture and reset before each.
  static bool gKeepCallstack;
};
bool VariantARC::gKeepCallstack = false;

TEST_F(VariantARC, CopiesCountUpClearsCountDownAndTheLastClearFreesOnce) {
  int alive = 0, freed = 0;
  auto* o = new TCounted(alive);
  // A free procedure given here replaces the default one, so it has to delete the object itself.
  // Counting its calls shows a double free that the alive counter alone might hide.
  Variant v = TARCData::CreateVariant(o, [&](TObject* x) {
    ++freed;
    delete x;
  });
  EXPECT_EQ(v.VarType(), TARCData::VarType());
  // The exact type number is not fixed by the test, which requires only that it lies in the range
  // for custom variant types.
  EXPECT_GE(TARCData::VarType(), varFirstCustom);
  EXPECT_EQ(TARCData::RefCount(v), 1);
  {
    Variant copy = v;
    Variant assigned;
    // Now v, copy and assigned share one record, which makes 3. The move below passes the count of
    // assigned on to moved, and the end of the block drops copy and moved, leaving 1.
    assigned = copy;
    EXPECT_EQ(TARCData::RefCount(v), 3);
    Variant moved = std::move(assigned);  // moving does not count
    EXPECT_EQ(TARCData::RefCount(v), 3);
  }
  EXPECT_EQ(TARCData::RefCount(v), 1);
  EXPECT_EQ(alive, 1);
  v.Clear();
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_NE(Logged().find("arc free instance"), std::string::npos);

  // The default free procedure deletes it; overwriting the last value frees too.
  Variant w = TObjectHelper::ToARCScriptingInstance(new TCounted(alive));
  EXPECT_EQ(alive, 1);
  // Assigning over a value counts as clearing it, so the object is freed before the variant holds
  // the integer.
  w = Variant(int32_t{1});
  EXPECT_EQ(alive, 0);
}

TEST_F(VariantARC, ExpropriatedAndReferencedObjectsAreNotFreed) {
  int alive = 0;
  TCounted kept(alive);
  {
    Variant v = TARCData::New(&kept);
    // The object is on the stack, so ownership must be given up before v ends, or ARC would delete
    // memory that did not come from new.
    TARCData::Expropriate(v);
    EXPECT_NE(TARCData::Info(v)->DebugInfo().find(u", ownership expropriated"), UnicodeString::npos);
  }
  EXPECT_EQ(alive, 1);
  EXPECT_NE(Logged().find("instance of type TCounted is expropriated from freeing by ARC"), std::string::npos);

  // The counter now stands at 2, kept and the new object. The value takes a reference of its own
  // and gives back just that one, so ref still decides when the object dies.
  IRef<IInterface> ref = MakeObj<TCountedIntf>(alive);
  { Variant v = TARCData::New(dynamic_cast<TObject*>(ref.get())); }
  EXPECT_EQ(alive, 2);  // its reference keeps it
  ref = nullptr;
  EXPECT_EQ(alive, 1);  // freed once, by its last reference
}

TEST_F(VariantARC, ValuesHoldAReferenceOnInterfacedObjects) {
  int alive = 0;
  // The last other reference goes while a value remains: the value keeps it.
  IRef<IInterface> r = MakeObj<TCountedIntf>(alive);
  Variant v = TARCData::New(dynamic_cast<TObject*>(r.get()));
  Variant copy = v;
  r = nullptr;
  EXPECT_EQ(alive, 1);
  // The handle can still be read when the values are all that keeps the object alive.
  const int64_t h = v.AsInt64();
  EXPECT_NE(h, 0);
  v.Clear();
  EXPECT_EQ(alive, 1);
  copy.Clear();  // the last value drops the reference
  EXPECT_EQ(alive, 0);

  // Made by plain new: the value owns its first reference.
  Variant owned = TARCData::New(new TCountedIntf(alive));
  EXPECT_EQ(alive, 1);
  owned.Clear();
  EXPECT_EQ(alive, 0);

  // A reference taken from a value's object outlives the values.
  auto* o = new TCountedIntf(alive);
  Variant w = TARCData::New(o);
  // The reference must be taken while w still holds the object. After w.Clear() the pointer o
  // would be dangling.
  IRef<IInterface> kept(static_cast<IInterface*>(o));
  w.Clear();
  EXPECT_EQ(alive, 1);
  kept = nullptr;
  EXPECT_EQ(alive, 0);
}

TEST_F(VariantARC, CastsGiveTheHandleAndOnlyInt64) {
  int alive = 0;
  auto* o = new TCounted(alive);
  Variant v = TARCData::New(o);
  const int64_t h = v.AsInt64();
  EXPECT_EQ(h, TObjectHelper::ToScriptingInstance(o));
  EXPECT_NE(h, reinterpret_cast<NativeInt>(o));
  // Asking for varInt64 explicitly gives the same handle as AsInt64, and it resolves back to the
  // object.
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(v.AsType(varInt64).AsInt64()), o);
  // The message gives the target type by its number, so this text depends on which variant type
  // AsString asks for.
  EXPECT_RAISES(v.AsString(), EVariantARCUnsupportedCastTo,
                u"Konverze z variant ARC typu do variant typu 258 není podporovaná");
  // Even the 32-bit integer is refused, so a handle cannot be silently narrowed.
  EXPECT_THROW(v.AsType(varInteger), EVariantARCUnsupportedCastTo);
  EXPECT_THROW(v.AsDouble(), EVariantARCUnsupportedCastTo);
  v.Clear();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(h), nullptr);
}

TEST_F(VariantARC, ComparesWithBytesAndOtherARCValuesOnly) {
  // A value over null acts as nil: it equals byte 0, differs from byte 1 and has handle 0.
  Variant none = TARCData::New(nullptr);
  EXPECT_TRUE(none == Variant(uint8_t{0}));
  // The operands are swapped on purpose: the comparison must also work when the ARC value stands
  // on the right.
  EXPECT_TRUE(Variant(uint8_t{0}) == none);
  EXPECT_TRUE(none != Variant(uint8_t{1}));
  EXPECT_EQ(none.AsInt64(), 0);

  int alive = 0;
  Variant a = TARCData::New(new TCounted(alive));
  Variant copy = a;
  // Same class but another object: equality goes by the object held, not by its type.
  Variant b = TARCData::New(new TCounted(alive));
  EXPECT_TRUE(a == copy);
  EXPECT_TRUE(a != b);
  EXPECT_FALSE(a == Variant(uint8_t{0}));
  // Byte 0 is accepted above while an int32_t 0 raises, so the type of the other operand matters,
  // not just its value.
  EXPECT_THROW((void)(a == Variant(int32_t{0})), EVariantInvalidOpError);
  EXPECT_THROW((void)(Variant(u"x") != a), EVariantInvalidOpError);
}

TEST_F(VariantARC, ObserversAreToldOnceInOrderAndAFailingOneDoesNotStopTheRest) {
  int alive = 0;
  std::vector<int> told;
  auto* o = new TCounted(alive);
  Variant v = TARCData::New(o);
  // The returned reference is what allows detaching later. The exception thrown inside must stay
  // within the release: the next observer is still told and the object still freed.
  IRef<TARCObserver> first = TARCData::AddFreeObserver(v, [&](TObject* x) {
    EXPECT_EQ(x, o);
    told.push_back(1);
    throw Exception(u"observer failed");
  });
  IRef<TARCObserver> second = TARCData::AddFreeObserver(v, [&](TObject*) { told.push_back(2); });
  IRef<TARCObserver> gone = TARCData::AddFreeObserver(v, [&](TObject*) { told.push_back(3); });
  // Detached before the release, so 3 must not appear among the calls.
  gone->Detach();
  Variant copy = v;
  // One value remains in copy, so nobody is told yet. Observers belong to the shared record, not
  // to the variant they were added through.
  v.Clear();
  EXPECT_TRUE(told.empty());
  copy.Clear();
  EXPECT_EQ(told, (std::vector<int>{1, 2}));
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(first->Attached());  // the record has gone; detaching now is harmless
  first->Detach();
}

TEST_F(VariantARC, AGroupKeepsItsHeadAliveWhileAMemberLives) {
  int alive = 0;
  auto* head = new TCounted(alive);
  TCounted part(alive);  // belongs to the head: never freed by ARC
  Variant h = TARCData::New(head);
  Variant m = TARCData::New(&part);
  // The member comes first and the head second. With one value on each, the count read through m
  // is 2 afterwards.
  TARCData::JoinGroup(m, h);
  EXPECT_EQ(TARCData::RefCount(m), 2);
  // The reverse join is refused, as head and member would then each depend on the other.
  EXPECT_THROW(TARCData::JoinGroup(h, m), EVariantARCInvalidUse);
  h.Clear();
  EXPECT_EQ(alive, 2);  // the member still counts in the head
  // Copies of a member count too: with h cleared, m and then m2 keep the head alive until both are
  // gone.
  Variant m2 = m;
  m.Clear();
  EXPECT_EQ(alive, 2);
  m2.Clear();
  EXPECT_EQ(alive, 1);  // the head went with the last member; the part did not
}

TEST_F(VariantARC, TheRecordKeepsTheScriptTypeAndCallStacksOfItsCreation) {
  TScriptingContext& c = ScriptingContext();
  // The script type, frame and call stacks must be in place before New, which records them for the
  // new value.
  c.fLastNewType = u"TMyScriptType";
  c.PushFrame(u"S", u"1:1", u"F");
  c.PushCallstack([] { return UnicodeString(u"x"); });
  ZRLSystem::SetRetrieveCallstack([](uint64_t) { return UnicodeString(u"native#1"); });
  gKeepCallstack = true;
  int alive = 0;
  TCounted o(alive);
  Variant v = TARCData::New(&o);
  // This protects the object on the stack. It also shows that "owned" in the text below concerns
  // an owning component, not ARC: it reads False beside "ownership expropriated".
  TARCData::Expropriate(v);
  // The context is unwound before the record is read, so the texts below can come only from what
  // was kept at creation.
  c.PopCallstack();
  c.PopFrame();
  c.fLastNewType.clear();
  ZRLSystem::SetRetrieveCallstack(nullptr);
  PARCInfo info = TARCData::Info(v);
  EXPECT_EQ(S8(info->ScriptingInfo()), "Scripting type: TMyScriptType\r\nScripting callstack when created:\r\n\r\nF (S):  x");
  EXPECT_EQ(S8(info->DebugInfo()),
            "ARC: class: TCounted, rc: 1, owned: False, ownership expropriated\r\ncallstack when created:\r\nnative#1");
}

TEST(VariantARCWithoutConfiguration, NoClientConfigurationMakesNoValue) {
  // The configured sources: this program's context has no client section.
  uScriptHelper_Initialize();
  // The test runs on a thread of its own so that it does not meet per-thread state left by earlier
  // tests. That thread's variables are released before it ends.
  std::thread([] {
    int alive = 0;
    auto* o = new TCounted(alive);
    // When New raises, no value has taken the object, so it still belongs to the caller, who
    // deletes it.
    EXPECT_THROW(TARCData::New(o), EInvalidCast);
    delete o;
    FinalizeThreadVars();
  }).join();
}

// A component that counts its instances; one that stands in a parent
// control without an owner.
class TCountedComponent : public TComponent {
 public:
  // The counter is held by reference and must outlive the component, including one destroyed later
  // by its owner.
  TCountedComponent(TComponent* owner, int& alive) : TComponent(owner), FAlive(alive) { ++FAlive; }
  ~TCountedComponent() override { --FAlive; }

 private:
  int& FAlive;
};
class TParentedComponent : public TComponent {
 public:
  // The parent is not passed on as owner, so destroying the parent does not free this component.
  explicit TParentedComponent(TComponent* parent) : TComponent(nullptr), FParent(parent) {}
  bool HasParent() override { return FParent != nullptr; }
  TComponent* GetParentComponent() override { return FParent; }

 private:
  TComponent* FParent;
};

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count: "aa" occurs
  // twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(VariantARC, ACollectionItemIsNeverFreed) {
  TCollection items(CollectionItemClassOf<TCollectionItem>);
  // The collection owns the item. ARC recognises this by itself, without a call to Expropriate,
  // and ends the value without deleting the item.
  TCollectionItem* item = items.Add();
  { Variant v = TARCData::New(item); }
  EXPECT_EQ(items.Count(), 1);
  EXPECT_EQ(items.Items(0), item);
  EXPECT_NE(Logged().find("instance of type TCollectionItem is expropriated from freeing by ARC"), std::string::npos);
}

TEST_F(VariantARC, AnOwnedComponentStaysWithItsOwnerAndTheOwnerDisposesOfTheRecord) {
  int alive = 0, told = 0;
  auto* owner = new TComponent(nullptr);
  auto* c = new TCountedComponent(owner, alive);
  {
    Variant v = TARCData::New(c);
    EXPECT_NE(TARCData::Info(v)->DebugInfo().find(u"owned: True"), UnicodeString::npos);
    // The returned reference is dropped at once, yet the observer is told later, so the
    // registration does not depend on keeping it.
    TARCData::AddFreeObserver(v, [&](TObject*) { ++told; });
  }
  EXPECT_EQ(alive, 1);  // the record waits, with count 0, for the owner
  EXPECT_EQ(told, 0);
  // Destroying the owner destroys the component, and that is the moment the waiting record tells
  // its observers.
  delete owner;
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(told, 1);
  const std::string log = Logged();
  EXPECT_NE(log.find("create guard for instance"), std::string::npos);
  EXPECT_NE(log.find("guard notified of freeing instance"), std::string::npos);
  EXPECT_NE(log.find("guard destroyed instance"), std::string::npos);  // with the component
}

TEST_F(VariantARC, UsingAValueAfterTheOwnerFreedItsComponentRaises) {
  int alive = 0, told = 0;
  auto* owner = new TComponent(nullptr);
  auto* c = new TCountedComponent(owner, alive);
  // The type name is set just for the creation. It returns in the exception message below, which
  // helps to find the script that made the object.
  ScriptingContext().fLastNewType = u"TScriptForm";
  Variant v = TARCData::New(c);
  ScriptingContext().fLastNewType.clear();
  TARCData::AddFreeObserver(v, [&](TObject*) { ++told; });
  EXPECT_EQ(v.AsInt64(), TObjectHelper::ToScriptingInstance(c));
  // The value v is still alive, so the record stays with count 1 although its object has gone.
  // That lets a later use raise instead of touching freed memory.
  delete owner;
  EXPECT_EQ(told, 1);
  try {
    (void)v.AsInt64();
    ADD_FAILURE() << "no raise";
  } catch (const EVariantARCUseAfterInstanceRelease& e) {
    const std::string m = S8(e.Message());
    // Calling rfind with position 0 tests whether the message starts with this text.
    EXPECT_EQ(m.rfind("Objekt je použit po svém uvolnění\r\n\r\nScripting type: TScriptForm", 0), 0u) << m;
    EXPECT_NE(m.find("ARC: class: TCountedComponent, rc: 1, owned: False, already released !!!"), std::string::npos)
        << m;
  }
  EXPECT_TRUE(v != Variant(uint8_t{0}));  // comparing touches no object
  // Clearing must neither free the object again nor repeat the notification, so told stays at 1.
  v.Clear();
  EXPECT_NE(Logged().find("instance of type TCountedComponent already released"), std::string::npos);
  EXPECT_EQ(told, 1);
}

TEST_F(VariantARC, AComponentWithoutOwnerIsFreedByARCAndReleasedOnce) {
  int alive = 0, told = 0;
  // A component without an owner is guarded as well, but here ARC does the freeing.
  Variant v = TARCData::New(new TCountedComponent(nullptr, alive));
  Variant copy = v;
  TARCData::AddFreeObserver(v, [&](TObject*) { ++told; });
  v.Clear();
  copy.Clear();
  EXPECT_EQ(alive, 0);
  // ARC's own release must not also be reported by the guard, or the observers would be told
  // twice. The log shows the guard destroyed once and no notification from it.
  EXPECT_EQ(told, 1);
  const std::string log = Logged();
  EXPECT_EQ(Count(log, "guard notified of freeing"), 0u);
  EXPECT_EQ(Count(log, "guard destroyed"), 1u);

  // A parent control counts as an owner.
  TComponent parent(nullptr);
  // With a parent but no owner the component must survive the end of its value, so the test has to
  // free it by hand.
  auto* child = new TParentedComponent(&parent);
  { Variant w = TARCData::New(child); }
  EXPECT_NE(Logged().find("create guard"), std::string::npos);
  child->Free();  // its parent's business; the guard goes with it
}

}  // namespace

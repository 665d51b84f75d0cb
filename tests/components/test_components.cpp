/*
 * Exercises the component model and its helpers: ownership and notifications, names, assignment,
 * collections, loading, containers, exception handling, the clock, the class registry and method
 * events. Most component tests hang TProbe objects under an owner and compare the lines these
 * write into a shared TJournal, so the exact order of events is what gets checked. Journals are
 * cleared after the set-up where only the later steps matter. The exception handler and the clock
 * are process-wide state, so the tests that replace them put them back before they end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Classes.h"
#include "Clock.h"
#include "Contnrs.h"
#include "TypInfo.h"
#include "iPerformance.h"

namespace {

// Writes what it hears into a shared journal.
struct TJournal {
  std::vector<std::u16string> Lines;
};

class TProbe : public TComponent {
 public:
  // The base constructor inserts the probe into its owner before SetName runs, so siblings hear
  // the arrival of a component that has no name yet.
  TProbe(TComponent* AOwner, const UnicodeString& AName, TJournal* J) : TComponent(AOwner), FJ(J) { SetName(AName); }
  // Writes its line before the base destructor runs. On a direct delete "free B" therefore comes
  // ahead of the siblings' "-B"; when the owner does the freeing, it removes the component first
  // and the order is reversed.
  ~TProbe() override {
    if (FJ) FJ->Lines.push_back(u"free " + Name());
  }
  int LoadedCount = 0;
  using TComponent::Loaded;

 protected:
  // A component is notified of its own insertion and removal too; the test against `this` keeps
  // those out of the journal.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (FJ && AComponent != this)
      FJ->Lines.push_back(Name() + (Operation == opInsert ? u" +" : u" -") + AComponent->Name());
  }
  void Loaded() override {
    TComponent::Loaded();
    ++LoadedCount;
    if (FJ) FJ->Lines.push_back(u"loaded " + Name());
  }

 private:
  // Not owned. It must outlive the probe, whose destructor still writes to it; null turns the
  // journal off.
  TJournal* FJ;
};

TEST(Components, OwnerFreesLastCreatedFirstAndSiblingsHearEachRemoval) {
  TJournal j;
  auto* owner = new TComponent(nullptr);
  new TProbe(owner, u"A", &j);
  new TProbe(owner, u"B", &j);
  new TProbe(owner, u"C", &j);
  EXPECT_EQ(owner->ComponentCount(), 3);
  j.Lines.clear();
  owner->Free();
  // C was created last and goes first: B and A hear it leave, then it is freed. Next only A is
  // left to hear B, and nobody hears A.
  std::vector<std::u16string> want = {u"B -C", u"A -C", u"free C", u"A -B", u"free B", u"free A"};
  EXPECT_EQ(j.Lines, want);
}

TEST(Components, InsertIsHeardByEverythingTheOwnerHolds) {
  TJournal j;
  TComponent owner(nullptr);
  new TProbe(&owner, u"A", &j);
  auto* b = new TProbe(&owner, u"", &j);
  b->SetName(u"B");
  // A's own arrival left no line, since it had no sibling and skips itself. B's left "A +" with
  // nothing after the sign.
  EXPECT_EQ(j.Lines, std::vector<std::u16string>{u"A +"});  // named after arriving
  j.Lines.clear();
  delete b;  // leaving by itself tells the siblings too
  EXPECT_EQ(j.Lines, (std::vector<std::u16string>{u"free B", u"A -B"}));
}

TEST(Components, FreeNotificationAcrossOwnersArrivesOnceAndCanBeWithdrawn) {
  // Declared before the forms and so destroyed after them: T3 is still owned by form2 at the end
  // and writes its "free" line then.
  TJournal j;
  TComponent form1(nullptr), form2(nullptr);
  auto* watcher = new TProbe(&form1, u"W", &j);
  auto* target = new TProbe(&form2, u"T", &j);
  // W and T have different owners, so W would not hear of T's end without asking.
  watcher->FreeNotification(target);
  watcher->FreeNotification(target);  // asking twice changes nothing
  EXPECT_TRUE(target->ComponentState().Contains(csFreeNotification));
  j.Lines.clear();
  delete target;
  EXPECT_EQ(j.Lines, (std::vector<std::u16string>{u"free T", u"W -T"}));

  auto* t2 = new TProbe(&form2, u"T2", &j);
  watcher->FreeNotification(t2);
  watcher->RemoveFreeNotification(t2);
  j.Lines.clear();
  delete t2;
  EXPECT_EQ(j.Lines, std::vector<std::u16string>{u"free T2"});
  // The watcher going first tells the target instead.
  auto* t3 = new TProbe(&form2, u"T3", &j);
  // Here T3 is the one that asks, so W's end is reported to T3.
  t3->FreeNotification(watcher);
  j.Lines.clear();
  delete watcher;
  EXPECT_EQ(j.Lines, (std::vector<std::u16string>{u"free W", u"T3 -W"}));
}

TEST(Components, NamesAreUniqueUnderAnOwnerIgnoringCase) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName(u"Btn");
  auto* b = new TComponent(&owner);
  b->SetName(u"Old");
  try {
    b->SetName(u"Btn");
    FAIL() << "no error";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), u"A component named Btn already exists");
  }
  EXPECT_EQ(b->Name(), u"Old");
  EXPECT_THROW(b->SetName(u"bTN"), EComponentError);  // case is ignored
  // The uniqueness check has to leave out the component being renamed, or "BTN" would collide with
  // its own "Btn".
  a->SetName(u"BTN");  // the same component may change its case
  EXPECT_EQ(owner.FindComponent(u"btn"), a);
  EXPECT_THROW(b->SetName(u"1x"), EComponentError);
  // A named component under a new owner meets the same check.
  TComponent other(nullptr);
  auto* c = new TComponent(&other);
  c->SetName(u"Btn");
  // Removal leaves c alive without an owner. The refused insertion below does not take it either,
  // so the test has to delete it.
  other.RemoveComponent(c);
  EXPECT_THROW(owner.InsertComponent(c), EComponentError);
  EXPECT_EQ(c->Owner(), nullptr);
  delete c;
  // Components without owner may share names.
  TComponent x(nullptr), y(nullptr);
  x.SetName(u"Same");
  y.SetName(u"Same");
}

class TA : public TPersistent {};
class TB : public TPersistent {};
class TC : public TPersistent {
 public:
  int V = 0;
  // Knows how to copy itself into a TB: AssignTo is asked first.
  void AssignTo(TPersistent* Dest) override {
    // Returning quietly counts as a successful copy. Passing the call on to the base is what
    // raises the conversion error for other targets.
    if (dynamic_cast<TB*>(Dest)) return;
    TPersistent::AssignTo(Dest);
  }
};

TEST(Persistent, AssignFallsBackToAssignToAndNamesBothClasses) {
  TA a;
  TB b;
  TC c;
  try {
    b.Assign(&a);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Cannot assign a TA to a TB");
  }
  // TB has no Assign of its own, so the inherited one turns to the source's AssignTo, and TC
  // accepts a TB.
  EXPECT_NO_THROW(b.Assign(&c));
  try {
    b.Assign(nullptr);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Cannot assign a nil to a TB");
  }
}

class TColItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  int Value = 0;
  void Assign(TPersistent* Source) override {
    // The cast also gives null for a null source, so nil and foreign classes both reach the base,
    // which refuses them.
    if (auto* s = dynamic_cast<TColItem*>(Source)) {
      Value = s->Value;
      return;
    }
    TCollectionItem::Assign(Source);
  }
};

class TCountingCollection : public TOwnedCollection {
 public:
  using TOwnedCollection::TOwnedCollection;
  int Updates = 0;
  std::vector<int> Notes;

 protected:
  // Counts the calls whatever item is passed. Inside BeginUpdate and EndUpdate the calls are held
  // back and become a single one at the end.
  void Update(TCollectionItem*) override { ++Updates; }
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override { Notes.push_back(Action); }
};

TEST(Collections, UpdateBracketsGiveOneUpdateAndItemsMoveAndCopy) {
  TComponent owner(nullptr);
  owner.SetName(u"Form1");
  TCountingCollection col(&owner, &CollectionItemClassOf<TColItem>);
  col.SetPropName(u"Columns");
  col.BeginUpdate();
  for (int i = 0; i < 3; ++i) static_cast<TColItem*>(col.Add())->Value = i;
  EXPECT_EQ(col.Updates, 0);
  col.EndUpdate();
  EXPECT_EQ(col.Updates, 1);
  EXPECT_EQ(col.Notes, (std::vector<int>{cnAdded, cnAdded, cnAdded}));

  TCollectionItem* last = col.Items(2);
  EXPECT_EQ(last->ID(), 2);
  // The move changes positions and not IDs: the order by ID becomes 2, 0, 1. Delete(1) below
  // therefore removes the item with ID 0.
  last->SetIndex(0);
  EXPECT_EQ(col.Items(0), last);
  EXPECT_EQ(last->Index(), 0);
  EXPECT_EQ(col.FindItemID(2), last);
  EXPECT_EQ(col.Items(1)->GetNamePath(), u"Form1.Columns[1]");

  col.Notes.clear();
  col.Delete(1);
  EXPECT_EQ(col.Notes, (std::vector<int>{cnDeleting, cnExtracting}));
  // Two items are left, yet the new one gets 3, because IDs come from a running counter and not
  // from the count.
  EXPECT_EQ(col.Add()->ID(), 3);  // IDs are not reused

  TCountingCollection copy(nullptr, &CollectionItemClassOf<TColItem>);
  copy.Assign(&col);
  ASSERT_EQ(copy.Count(), 3);
  // The value is 2 because the item moved to the front earlier was the third one created.
  EXPECT_EQ(static_cast<TColItem*>(copy.Items(0))->Value, 2);
  EXPECT_EQ(copy.Updates, 1);
  EXPECT_THROW(col.Items(3), EListError);
  TA a;
  EXPECT_THROW(copy.Assign(&a), EConvertError);
}

TEST(Components, LoadingBracketsCallLoadedOnceEachAfterTheWholeTree) {
  TJournal j;
  TProbe* root = new TProbe(nullptr, u"Root", &j);
  TProbe* child = nullptr;
  {
    // The bracket closes when `loading` leaves the block, and the Loaded calls happen there. That
    // is why the check for "loaded Root" inside the block must find nothing.
    TComponentLoading loading(root);
    child = new TProbe(root, u"Child", &j);
    EXPECT_TRUE(child->ComponentState().Contains(csLoading));
    EXPECT_TRUE(child->ComponentState().Contains(csReading));
    new TProbe(child, u"Grand", &j);
    EXPECT_TRUE(j.Lines.end() == std::find(j.Lines.begin(), j.Lines.end(), u"loaded Root"));
  }
  std::vector<std::u16string> loaded;
  // The journal also holds insert lines, so only the "loaded" ones are kept. A parent comes before
  // its children.
  for (auto& l : j.Lines)
    if (l.rfind(u"loaded", 0) == 0) loaded.push_back(l);
  EXPECT_EQ(loaded, (std::vector<std::u16string>{u"loaded Root", u"loaded Child", u"loaded Grand"}));
  EXPECT_FALSE(child->ComponentState().Contains(csLoading));
  EXPECT_EQ(child->LoadedCount, 1);
  // A component made after the bracket is not loading.
  auto* late = new TProbe(root, u"Late", &j);
  EXPECT_FALSE(late->ComponentState().Contains(csLoading));
  delete root;
}

TEST(Components, ComponentListDropsComponentsFreedElsewhere) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  {
    TComponentList list(false);
    list.Add(a);
    list.Add(b);
    delete a;
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], b);
  }
  EXPECT_EQ(owner.ComponentCount(), 1);  // not owning: b stays
  {
    // Without an argument the list owns its items and frees b when it goes out of scope; b then
    // leaves its owner too.
    TComponentList owning;
    owning.Add(b);
  }
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Containers, StacksQueuesAndBits) {
  int x = 1, y = 2;
  TStack s;
  TQueue q;
  for (int* p : {&x, &y}) {
    s.Push(p);
    q.Push(p);
  }
  EXPECT_EQ(s.Pop(), &y);
  EXPECT_EQ(q.Pop(), &x);
  EXPECT_EQ(s.Peek(), &x);
  EXPECT_TRUE(q.AtLeast(1));
  s.Pop();
  EXPECT_EQ(s.Pop(), nullptr);

  TBits bits;
  bits.Set(0, true);
  bits.Set(2, true);
  // Setting bit 2 grew the set to 3 bits and left bit 1 clear, which makes it the first open one.
  // Get does not grow the set and raises instead.
  EXPECT_EQ(bits.Size(), 3);
  EXPECT_EQ(bits.OpenBit(), 1);
  EXPECT_THROW(bits.Get(3), EBitsError);
}

TEST(Components, InterfacesDoNotCountReferences) {
  auto* c = new TComponent(nullptr);
  {
    IRef<IInterface> r(c);
    // A plain component reports -1 in place of a count: its life belongs to its owner or to an
    // explicit delete.
    EXPECT_EQ(c->_AddRef(), -1);
  }
  delete c;  // still alive: the reference freed nothing
}

TEST(ExceptionHook, RecordsAndSwallowsUntilTheApplicationSetsIt) {
  // The count runs for the whole process, so only the difference from here can be checked.
  int before = HandledExceptionCount();
  try {
    throw EAbort(u"stop");
  } catch (...) {
    // No exception is passed in, so the call has to stand inside the catch block, where the
    // current exception can still be reached.
    ApplicationHandleException(nullptr);
  }
  EXPECT_EQ(HandledExceptionCount(), before + 1);
  EXPECT_EQ(LastHandledException(), u"EAbort: stop");
  UnicodeString seen;
  SetApplicationExceptionHandler([&](TObject*, const std::exception& e) { seen = ExceptionMessage(e); });
  try {
    throw EConvertError(u"bad");
  } catch (...) {
    ApplicationHandleException(nullptr);
  }
  // The handler refers to the local `seen` and must be taken out before that goes out of scope.
  SetApplicationExceptionHandler(nullptr);
  EXPECT_EQ(seen, u"bad");
  EXPECT_EQ(HandledExceptionCount(), before + 1);
}

TEST(Clock, ManualClockDrivesThePlatformAndThePerformanceTicks) {
  {
    TManualClock clock(5000);
    EXPECT_EQ(PlatformTickCount64(), 5000u);
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> seen{0};
    // Reads the ticks while the main thread advances the clock. What it saw last depends on timing
    // and may even be 0, so only the upper limit of 5000 + 1000 is checked. It is joined before
    // the manual clock is destroyed.
    std::thread reader([&] {
      while (!stop.load()) seen.store(CFxPerformance::GetTickCount64());
    });
    for (int i = 0; i < 1000; ++i) clock.Advance(1);
    stop.store(true);
    reader.join();
    EXPECT_LE(seen.load(), 6000u);
    EXPECT_EQ(CFxPerformance::GetTickCount(), 6000u);
  }
  EXPECT_GT(PlatformTickCount64(), 0u);  // the real clock again
}

}  // namespace

namespace {
class TStreamable : public TPersistent {};

TEST(ClassRegistry, FindClassAnswersRegisteredClassesAndNamesTheMissingOne) {
  TZvClassBuilder<TStreamable> b(u"TStreamable", nullptr);
  RegisterClass(b.Info());
  EXPECT_EQ(FindClass(u"TStreamable"), b.Info());
  // GetClass answers null for an unknown name where FindClass raises.
  EXPECT_EQ(GetClass(u"TX"), nullptr);
  try {
    FindClass(u"TX");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), u"Class TX not found");
  }
}
}  // namespace

#include "NotifyMethod.h"

namespace {
struct TTarget : TObject {
  int Sum = 0;
  void Add(TObject*, int v) { Sum += v; }
  void Sub(TObject*, int v) { Sum -= v; }
};

TEST(MethodEvents, BoundMethodsCallCompareAndOrder) {
  TTarget a, b;
  using TIntEvent = TMethodEvent<TObject*, int>;
  TIntEvent e1 = TIntEvent::Bind<TTarget, &TTarget::Add>(&a);
  TIntEvent e2 = TIntEvent::Bind<TTarget, &TTarget::Add>(&a);
  TIntEvent e3 = TIntEvent::Bind<TTarget, &TTarget::Sub>(&a);
  TIntEvent e4 = TIntEvent::Bind<TTarget, &TTarget::Add>(&b);
  e1(nullptr, 5);
  e3(nullptr, 2);
  EXPECT_EQ(a.Sum, 3);
  EXPECT_TRUE(e1 == e2);
  EXPECT_FALSE(e1 == e3);
  EXPECT_FALSE(e1 == e4);
  // Exactly one of the two comparisons may hold, whichever address is lower, so the test does not
  // depend on where a and b lie.
  EXPECT_NE(e1 < e4, e4 < e1);  // ordered by object first
  TIntEvent none;
  none(nullptr, 1);  // unassigned: nothing
  EXPECT_FALSE(static_cast<bool>(none));
}
}  // namespace

// The selection manager over the recording server: creation with its
// retries, transactions and the station clean-up, adding and removing rows,
// deletion and the sweep with its wait window.
#include <regex>

#include "DateUtils.h"
#include "SelectRig.h"
#include "TestSQLSession.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLGuids.h"

namespace {

using SelectionManager = SelectRig;

// The items keep the given order, which matters where values and tags are paired. Empty braces
// give an empty list, not a null reference.
IRef<IZvList<UnicodeString>> SelList(std::initializer_list<UnicodeString> AItems) {
  IRef<IZvList<UnicodeString>> r = CFxCollectionsFactory<UnicodeString>::NewList();
  for (const UnicodeString& s : AItems) r->Add(s);
  return r;
}

// A new selection is announced to the server by action 3 and its ID is kept in the manager's list,
// from which DeleteSelections later works.
TEST_F(SelectionManager, CreateSelectionRunsActionThreeInItsOwnTransaction) {
  IRef<TZvSelectionManager> m = Manager();
  const UnicodeString id = m->CreateSelection();
  // The ID is seven digits or capital letters followed by ~01.
  EXPECT_TRUE(std::regex_match(S8(id), std::regex("^[0-9A-Z]{7}~01$"))) << S8(id);
  EXPECT_EQ(CallsOf(u"3 "), std::vector<UnicodeString>{u"3 SELECTION_ID=" + id + u";STATION=" +
                                                        ZRLSystem::GetMachineName()});
  EXPECT_EQ(log.Transactions, (std::vector<UnicodeString>{u"start", u"commit"}));
  EXPECT_EQ(m->GetSelectionList()->Count(), 1);
  EXPECT_EQ(log.Count(u"select count(*) from SELHEAD"), 1);

  // Inside an open transaction none is opened, committed or rolled back.
  log.Transactions.clear();
  // A transaction that is already open belongs to the caller. Committing it here would end the
  // caller's work early, so the manager leaves it alone.
  space->InTransaction = true;
  m->CreateSelection();
  EXPECT_TRUE(log.Transactions.empty());
  space->InTransaction = false;
}

TEST_F(SelectionManager, CreateSelectionTriesFiveTimes) {
  IRef<TZvSelectionManager> m = Manager();
  // Four refusals still leave the fifth attempt to succeed; the five set further down use up all
  // attempts, and the exception reaches the caller.
  log.FailCreate = 4;
  const UnicodeString id = m->CreateSelection();
  std::vector<UnicodeString> tries = CallsOf(u"3 ");
  ASSERT_EQ(tries.size(), 5u);
  // std::unique finds just neighbouring duplicates, so the calls are sorted first. They differ in
  // nothing but the ID, so two equal texts would mean an ID used twice.
  std::sort(tries.begin(), tries.end());
  EXPECT_EQ(std::unique(tries.begin(), tries.end()), tries.end()) << "every attempt draws a new ID";
  EXPECT_EQ(m->GetSelectionList()->Get(0), id);

  log.Calls.clear();
  log.Transactions.clear();
  log.FailCreate = 5;
  EXPECT_THROW(m->CreateSelection(), Exception);
  EXPECT_EQ(CallsOf(u"3 ").size(), 5u);
  // The five attempts share one transaction: one start and one rollback, not five pairs. The
  // failed IDs are not listed either, so the count stays at 1.
  EXPECT_EQ(log.Transactions, (std::vector<UnicodeString>{u"start", u"rollback"}));
  EXPECT_EQ(m->GetSelectionList()->Count(), 1);
}

// A trigger that rolls the whole transaction back leaves the database with
// no transaction to roll back: the caller reads the trigger's reason, not
// the refused rollback after it, which goes to the error log.
TEST_F(SelectionManager, ATriggerRollingTheTransactionBackIsTheReasonRaised) {
  IRef<TZvSelectionManager> m = Manager();
  log.DatabaseTransactions = true;
  // The trigger refuses each insert, so the retries cannot help. In SQLite, raise(rollback) also
  // ends the open transaction, which leaves the manager's own rollback with nothing to undo.
  log.Db->Execute(u"create trigger SEL_NO before insert on SELHEAD begin select raise(rollback, 'výběr zakázán'); end;");
  // The message stays empty if nothing is raised, so the search below fails in that case too.
  UnicodeString message;
  try {
    m->CreateSelection();
  } catch (const Exception& e) {
    message = e.Message();
  }
  EXPECT_NE(message.find(u"výběr zakázán"), UnicodeString::npos) << S8(message);
  EXPECT_EQ(log.Transactions, (std::vector<UnicodeString>{u"start", u"rollback"}));
  EXPECT_EQ(log.Count(u"select count(*) from SELHEAD"), 0);
  EXPECT_EQ(m->GetSelectionList()->Count(), 0);
}

TEST_F(SelectionManager, AddingSortsSendsBlankTagsAndChecksCounts) {
  IRef<TZvSelectionManager> m = Manager();
  IRef<TTestProfiler> profiler = MakeObj<TTestProfiler>();
  m->SetProfiler2(IRef<IZvProfiler>(profiler), u"P");
  IRef<IZvList<UnicodeString>> ids = SelList({u"'B'", u"'A'"});
  // The quotes are removed and the values sorted on the way: 'B', 'A' is sent as A, B.
  m->AddToSelection(u"S1", ids);
  EXPECT_EQ(ids->GetItem(0), u"'A'") << "the caller's list is sorted";
  EXPECT_EQ(log.Calls.back(), u"4 S1 A/  B/ ");
  EXPECT_EQ(log.Count(u"select count(*) from SELDAT where SEL_ID='S1'"), 2);

  // With tags the order stays; an empty or blank tag goes as one blank.
  m->AddToSelection(u"S1", SelList({u"Z", u"Y", u"X"}), SelList({u"t'1", u"", u"  "}));
  // Values and tags belong together by position, so sorting the values alone would mix up the
  // pairs. The apostrophe is dropped from the tag: t'1 arrives as t1.
  EXPECT_EQ(log.Calls.back(), u"4 S1 Z/t1 Y/  X/ ");
  m->RemoveFromSelection(u"S1", SelList({u"Y"}));
  EXPECT_EQ(log.Calls.back(), u"5 S1 Y/ ");

  const size_t sent = log.Calls.size();
  // Two values against one tag are refused before anything is sent, so no half-filled selection is
  // left behind.
  EXPECT_THROW(m->AddToSelection(u"S1", SelList({u"A", u"B"}), SelList({u"t"})), Exception);
  EXPECT_EQ(log.Calls.size(), sent);
  profiler->Calls.clear();
  // An empty list makes no server call, but the profiler still sees a matching enter and exit.
  m->AddToSelection(u"S1", SelList({}));
  EXPECT_EQ(log.Calls.size(), sent);
  EXPECT_EQ(profiler->Calls, (std::vector<UnicodeString>{u"Enter P TZvSelectionManager.AddRemove",
                                                         u"Exit P TZvSelectionManager.AddRemove"}));

  // The other collections are copied in their order.
  TStringList strings;
  strings.Add(u"D");
  strings.Add(u"C");
  m->AddToSelection(u"S2", &strings);
  EXPECT_EQ(log.Calls.back(), u"4 S2 C/  D/ ");
  // The string list is copied before sorting: the server gets C, D while the caller still has D
  // first. The list overload above sorts the caller's own list instead.
  EXPECT_EQ(strings.Get(0), u"D");
  IRef<IZvHashSet<UnicodeString>> set = CFxHashSetFactory<UnicodeString>::New(4);
  set->Add(u"E");
  m->RemoveFromSelection(u"S2", &strings);
  m->AddToSelection(u"S3", set);
  EXPECT_EQ(log.Calls.back(), u"4 S3 E/ ");
}

TEST_F(SelectionManager, DeleteSelectionsDeletesInOrderAndSweepsWhenDue) {
  TZvSelectionManager::SetSweepSettingsForTesting(true, 60);
  // The clock is fixed at noon so that the interval can be hit to the minute; one minute is 1/1440
  // of a day.
  SetFixedClock(EncodeDate(2024, 5, 15) + 0.5);
  IRef<TZvSelectionManager> m = Manager();
  const UnicodeString a = m->CreateSelection(), b = m->CreateSelection();
  log.Calls.clear();
  m->DeleteSelections();
  // The selections go in the order of their creation, each call being released before the next.
  // The sweep follows as steps 6 and 7, under a single wait window.
  EXPECT_EQ(log.Calls, (std::vector<UnicodeString>{u"1 SELECTION_ID=" + a, u"release 1", u"1 SELECTION_ID=" + b,
                                                   u"release 1", u"6", u"release 6", u"7", u"release 7"}));
  EXPECT_EQ(board->Calls, (std::vector<UnicodeString>{u"show Správa výběrů/Čištění pomocné tabulky SELDAT"}));
  EXPECT_EQ(ZvWaitWinManager().Count(), 0);
  EXPECT_EQ(m->GetSelectionList()->Count(), 0);

  // Within the interval no sweep; after more than 60 whole minutes one.
  m->CreateSelection();
  log.Calls.clear();
  // Exactly 60 minutes is not yet due, 61 minutes is.
  SetFixedClock(EncodeDate(2024, 5, 15) + 0.5 + 60.0 / 1440);
  m->DeleteSelections();
  EXPECT_TRUE(CallsOf(u"6").empty());
  // The previous deletion emptied the list, and a manager without selections returns before it
  // looks at the sweep. A new selection is needed to get that far.
  m->CreateSelection();
  SetFixedClock(EncodeDate(2024, 5, 15) + 0.5 + 61.0 / 1440);
  m->DeleteSelections();
  EXPECT_EQ(CallsOf(u"6").size(), 1u);

  // A manager with no selection calls nothing; Sweep ignores the switch.
  log.Calls.clear();
  m->DeleteSelections();
  EXPECT_TRUE(log.Calls.empty());
  TZvSelectionManager::SetSweepSettingsForTesting(false, 60);
  // The sweep fails after step 6 has run, while the wait window is up.
  log.FailSweepSecond = 1;
  EXPECT_THROW(m->Sweep(), Exception);
  EXPECT_EQ(CallsOf(u"6").size(), 1u);
  EXPECT_EQ(ZvWaitWinManager().Count(), 0) << "the wait window stops also on failure";
  // On these two databases the sweep sends nothing, even when called directly.
  for (TZvDatabaseType db : {dbMSSQL, dbOracle}) {
    ZvSetActualDatabaseTypeForTesting(db);
    log.Calls.clear();
    m->Sweep();
    EXPECT_TRUE(log.Calls.empty());
  }
  ResetClock();
}

TEST_F(SelectionManager, DeleteSelectionKeepsTheIDListed) {
  IRef<TZvSelectionManager> m = Manager();
  const UnicodeString a = m->CreateSelection();
  m->DeleteSelection(a);
  // The ID stays listed after its deletion, so the destructor sends the same deletion once more.
  // The server action has to bear an ID that is already gone.
  EXPECT_EQ(m->GetSelectionList()->Count(), 1);
  log.Calls.clear();
  m = nullptr;  // the destructor deletes it again
  EXPECT_EQ(CallsOf(u"1 "), std::vector<UnicodeString>{u"1 SELECTION_ID=" + a});
}

TEST_F(SelectionManager, StationCleanUpRunsOncePerProcessOnlyWhenAllowed) {
  struct Case {
    TZvDatabaseType Db;
    int Refuse;
    int32_t Count;
    bool Cleans;
  };
  // The clean-up needs three things together: MSSQL, a lock that is not refused and a count of 1.
  // Each of the other rows breaks one of them.
  const Case cases[] = {{dbMSSQL, 0, 1, true}, {dbFirebird, 0, 1, false}, {dbMSSQL, 1, 1, false},
                        {dbMSSQL, 0, 2, false}};
  for (const Case& c : cases) {
    // The mark that the clean-up was tried lasts for the process, so without this reset the first
    // case would decide the later ones.
    TZvSelectionManager::ResetStationCleanUpForTesting();
    ZvSetActualDatabaseTypeForTesting(c.Db);
    factory->LockService->RefuseCount = c.Refuse;
    factory->Count = c.Count;
    log.Calls.clear();
    IRef<TZvSelectionManager> m = Manager();
    m->CreateSelection();
    m->CreateSelection();
    const std::vector<UnicodeString> cleans = CallsOf(u"2 ");
    EXPECT_EQ(cleans.size(), c.Cleans ? 1u : 0u) << c.Db << " " << c.Refuse << " " << c.Count;
    if (c.Cleans) { EXPECT_EQ(cleans[0], u"2 STATION=" + ZRLSystem::GetMachineName()); }
    // A second manager of the process does not clean up again.
    log.Calls.clear();
    // This holds for the cases without a clean-up as well: a later manager does not make up for
    // it.
    Manager()->CreateSelection();
    EXPECT_TRUE(CallsOf(u"2 ").empty());
  }
}

}  // namespace

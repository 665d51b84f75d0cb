// The navigator over a data collection and the data-set event handlers.
#include <gtest/gtest.h>

#include "DataColSupport.h"
#include "uDataCollectionNavigators.h"
#include "uDataSetEventHandlers.h"
#include "uError.h"

namespace {

struct TNavFixture {
  explicit TNavFixture(int ACount) : Col(MakeObj<TTestPrefetchCollection>()) {
    for (int i = 0; i < ACount; ++i) AddTestItem(Col, IntToStr(i), u"", u"ID" + IntToStr(i));
    Nav->SetCollection(Col);
    Col->Asked.clear();
  }
  IRef<TTestPrefetchCollection> Col;
  IRef<TZvDataCollectionNavigator> Nav = MakeObj<TZvDataCollectionNavigator>();
};

int NavErrorCode(const std::function<void()>& f, UnicodeString* AMessage = nullptr) {
  try {
    f();
  } catch (const ZvError& e) {
    if (AMessage) *AMessage = e.Message();
    return e.ErrorCode();
  }
  return 0;
}

}  // namespace

TEST(Navigator, MovesByRowsAcrossTheEnds) {
  TNavFixture f(3);
  auto& nav = *f.Nav;
  EXPECT_EQ(nav.GetStatus(), nsBrowse);
  EXPECT_EQ(nav.GetCurrent(), 0);
  nav.MovePrev();
  EXPECT_TRUE(nav.IsBOF());
  nav.Move(1);
  EXPECT_EQ(nav.GetStatus(), nsBrowse);
  EXPECT_EQ(nav.GetCurrent(), 0);
  nav.Move(5);
  EXPECT_TRUE(nav.IsEOF());
  EXPECT_EQ(nav.GetCurrentItem(), nullptr);
  nav.Move(-1);
  EXPECT_EQ(nav.GetCurrent(), 2);
  EXPECT_EQ(nav.GetCurrentItem()->GetID(), u"ID2");
  nav.Move(0);
  EXPECT_EQ(nav.GetCurrent(), 2);
  nav.MoveToNavigatorCountIncOne();
  EXPECT_TRUE(nav.IsEOF());
  nav.MoveToBOF();
  EXPECT_TRUE(nav.IsBOF());
  TGetResult r = grOK;
  nav.MovePrevAndGetResult(r);
  EXPECT_EQ(r, grBOF);

  TNavFixture empty(0);
  empty.Nav->MoveToNavigatorCountIncOne();
  EXPECT_TRUE(empty.Nav->IsBOF());
  EXPECT_TRUE(empty.Nav->IsEOF());
}

TEST(Navigator, SetCurrentAsksForPrefetchInTheDirectionOfTheMove) {
  TNavFixture f(10);
  auto& nav = *f.Nav;
  nav.SetCurrent(2);
  nav.SetCurrent(9);
  nav.SetCurrent(5);
  using TAsk = std::pair<int, TZvPrefetchDirection>;
  EXPECT_EQ(f.Col->Asked, (std::vector<TAsk>{{2, PrefetchNext}, {9, PrefetchPrev}, {5, PrefetchPrev}}));
  f.Col->Asked.clear();
  nav.MoveFirstBeforeClose();
  EXPECT_EQ(nav.GetCurrent(), 0);
  EXPECT_TRUE(f.Col->Asked.empty());
  // The same index moves only after a status change.
  nav.SetCurrent(0);
  EXPECT_TRUE(f.Col->Asked.empty());
  nav.SetNavigatorStatus(nsBOF);
  nav.SetCurrent(0);
  EXPECT_EQ(nav.GetStatus(), nsBrowse);
  EXPECT_EQ(f.Col->Asked.size(), 1u);
  UnicodeString msg;
  EXPECT_EQ(NavErrorCode([&] { nav.SetCurrent(10); }, &msg), 3400);
  EXPECT_EQ(msg, u"IndexOutOfBounds");
  EXPECT_EQ(nav.GetCurrent(), 0);
}

TEST(Navigator, FollowsTheCollection) {
  TNavFixture f(4);
  auto& nav = *f.Nav;
  nav.SetCurrent(1);
  TZvDataItem* second = nav.GetBookmark();
  // A moved item is followed to its new index.
  f.Col->Move(1, 3);
  EXPECT_EQ(nav.GetCurrent(), 3);
  EXPECT_EQ(nav.GetBookmark(), second);
  // The bookmarked item deleted: the position stays on the item now there.
  std::vector<TZvNavigatorStatus> seen;
  f.Col->Delete(3);
  EXPECT_EQ(nav.GetStatus(), nsBrowse);
  EXPECT_EQ(nav.GetCurrent(), 2);
  EXPECT_EQ(nav.GetCurrentItem()->GetID(), u"ID3");
  nav.SetOnSynchronize([&](TObject*) { seen.push_back(nav.GetStatus()); });
  f.Col->Delete(2);
  EXPECT_EQ(seen, std::vector<TZvNavigatorStatus>{nsDeleted});
  EXPECT_EQ(nav.GetBookmarkDelphi(), TBytes(8, 0));
}

TEST(Navigator, BookmarksAndIdentifiers) {
  TNavFixture f(3);
  auto& nav = *f.Nav;
  int recno = 7;
  EXPECT_FALSE(nav.InternalFirstGotoID(recno, u"ID0"));
  EXPECT_EQ(recno, -1);
  EXPECT_EQ(nav.GetCurrent(), 0);
  EXPECT_TRUE(nav.InternalFirstGotoID(recno, u"ID2"));
  EXPECT_EQ(nav.GetCurrent(), 1);
  recno = 9;
  EXPECT_FALSE(nav.InternalFirstGotoID(recno, u"none"));
  EXPECT_EQ(recno, 9);
  nav.SetPositionToID(recno, u"ID2");
  EXPECT_EQ(recno, 2);
  EXPECT_EQ(nav.GetCurrent(), 2);

  TBytes bm = f.Col->GetItem(0)->AsDataBookmark();
  nav.GotoBookmark(bm, recno);
  EXPECT_EQ(recno, 0);
  EXPECT_THROW(nav.SetBookmarkDelphi(TBytes(7, 0)), EBookmark);
  f.Col->Delete(0);
  UnicodeString msg;
  EXPECT_EQ(NavErrorCode([&] { nav.SetBookmarkDelphi(bm); }, &msg), 3401);
  EXPECT_EQ(msg, u"BookmarkNotFound");
  TTestDataItem stranger(u"s", u"", u"S");
  EXPECT_EQ(NavErrorCode([&] { nav.SetBookmark(&stranger); }), 3401);
  nav.SetChanged(u"2");
  EXPECT_TRUE(f.Col->GetItem(1)->GetSelected());
  EXPECT_THROW(nav.FindInSort(u"x"), ENotImplemented);
}

// Seeks by identifier after each kind of change of order, each row asked
// for twice so that both the first asks after a change and the later ones
// are seen; the row landed on is the one the list holds at that index.
TEST(Navigator, SeeksLandOnTheirRowAfterEveryChangeOfOrder) {
  TNavFixture f(40);
  auto& nav = *f.Nav;
  auto& col = *f.Col;
  auto seekEveryRow = [&](const char* AStep) {
    SCOPED_TRACE(AStep);
    for (int round = 0; round < 2; ++round)
      for (int i = 0; i < col.GetCount(); ++i) {
        TZvDataItem* item = col.GetItem(i);
        TBytes bm;
        ASSERT_TRUE(col.SeekID(item->GetID(), bm));
        int recno = -1;
        nav.GotoBookmark(bm, recno);
        ASSERT_EQ(recno, i) << U8(item->GetID());
        ASSERT_EQ(nav.GetCurrentItem(), item);
        ASSERT_EQ(col.GetDataItemIndexByOID(item->GetID()), i);
      }
    TTestDataItem stranger(u"s", u"", u"S");
    EXPECT_EQ(col.IndexOf(&stranger), -1);
    EXPECT_EQ(NavErrorCode([&] { nav.SetBookmark(&stranger); }), 3401);
  };
  auto add = [&](const char16_t* AKey, const UnicodeString& AID) { AddTestItem(f.Col, AKey, u"", AID); };
  TBytes gone;
  // Each change comes after the asks of the last one, so it meets the
  // places those asks made.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"loaded", [] {}},
      {"appended",
       [&] {
         add(u"40", u"ID40");
         add(u"41", u"ID41");
       }},
      {"inserted", [&] { col.InsertItem(5, new TTestDataItem(u"x", u"", u"IDx")); }},
      {"deleted",
       [&] {
         gone = col.GetItem(0)->AsDataBookmark();
         col.Delete(0);
       }},
      {"deleted inside", [&] { col.Delete(17); }},
      {"moved", [&] { col.Move(3, 30); }},
      {"exchanged", [&] { col.Exchange(1, 20); }},
      {"sorted", [&] { col.SetSorted(true); }},
      {"re-keyed in order",
       [&] {
         auto* first = static_cast<TTestDataItem*>(col.GetItem(0));
         first->Key = u"9z";
         first->NotifyCollection(deChangeKey);
       }},
      {"added in order", [&] { add(u"0", u"IDnew"); }},
      {"unsorted and appended",
       [&] {
         col.SetSorted(false);
         add(u"a", u"IDa");
       }},
      {"last but one deleted", [&] { col.Delete(col.GetCount() - 2); }},
  };
  for (const auto& [step, change] : changes) {
    change();
    seekEveryRow(step);
  }
  EXPECT_EQ(NavErrorCode([&] { nav.SetBookmarkDelphi(gone); }), 3401);
  EXPECT_EQ(col.GetItem(0)->GetID(), u"IDnew");  // the sorted add went first
  EXPECT_EQ(col.GetItem(col.GetCount() - 1)->GetID(), u"IDa");
  EXPECT_EQ(col.GetCount(), 42);
}

TEST(Navigator, WithoutCollection) {
  IRef<TZvDataCollectionNavigator> nav = MakeObj<TZvDataCollectionNavigator>();
  EXPECT_TRUE(nav->IsEmpty());
  EXPECT_TRUE(nav->IsBOF());
  EXPECT_TRUE(nav->IsEOF());
  EXPECT_EQ(nav->GetCount(), 0);
  UnicodeString msg;
  EXPECT_EQ(NavErrorCode([&] { nav->MoveNext(); }, &msg), 3403);
  EXPECT_EQ(msg, u"DataCollectionNotConnected");
  EXPECT_EQ(NavErrorCode([&] { nav->GetCurrentItem(); }), 3403);
  EXPECT_EQ(NavErrorCode([&] { nav->Refresh(); }), 3403);
  // Disconnected, a collection's changes no longer reach it.
  TNavFixture f(2);
  f.Nav->SetCollection(nullptr);
  f.Col->Delete(0);
  EXPECT_EQ(f.Nav->GetCount(), 0);
}

namespace {

struct THandlerLog {
  std::vector<UnicodeString> Calls;
  TDataSetNotifyEvent Make(const char16_t* AName, bool AFail = false) {
    return [this, AName, AFail](TDataSet*) {
      Calls.push_back(AName);
      if (AFail) throw Exception(u"handler failed");
    };
  }
};

}  // namespace

TEST(DataSetEventHandlers, DispatchesActiveHandlersOfTheType) {
  THandlerLog log;
  IRef<TZvDataSetNotifyEventHandlers> list = MakeObj<TZvDataSetNotifyEventHandlers>();
  auto handler = [](TZvDataSetNotifyEventType t, bool active, TDataSetNotifyEvent e) {
    return IRef<IZvEventHandler<TZvDataSetNotifyEventType>>(
        MakeObj<TZvDataSetNotifyEventHandler>(t, active, std::move(e)));
  };
  auto a = handler(neAfterPost, true, log.Make(u"a"));
  auto b = handler(neAfterPost, false, log.Make(u"b"));
  auto c = handler(neBeforePost, true, log.Make(u"c"));
  for (auto& h : {a, b, c, a}) list->Add(h);
  list->Invoke(neAfterPost, nullptr);
  EXPECT_EQ(log.Calls, std::vector<UnicodeString>{u"a"});  // held once, inactive skipped

  auto failing = handler(neAfterPost, true, log.Make(u"fail", true));
  auto after = handler(neAfterPost, true, log.Make(u"after"));
  list->Remove(a);
  list->Add(failing);
  list->Add(after);
  log.Calls.clear();
  EXPECT_THROW(list->Invoke(neAfterPost, nullptr), Exception);
  EXPECT_EQ(log.Calls, std::vector<UnicodeString>{u"fail"});

  // A disposed handler forgets its method; a disposed list does nothing.
  IRef<IZvEventHandler<TZvDataSetNotifyEventType>> disposed = c;
  Dispose<IZvEventHandler<TZvDataSetNotifyEventType>>::Now(disposed);
  EXPECT_EQ(disposed, nullptr);
  EXPECT_FALSE(c->GetActive());
  c->SetActive(true);
  log.Calls.clear();
  list->Invoke(neBeforePost, nullptr);
  EXPECT_TRUE(log.Calls.empty());
  list->Dispose();
  list->Add(a);
  list->Invoke(neAfterPost, nullptr);
  EXPECT_TRUE(log.Calls.empty());
}

TEST(DataSetEventHandlers, AHandlerOfAFreedComponentIsDisposed) {
  THandlerLog log;
  auto* target = new TComponent(nullptr);
  IRef<TZvDataSetNotifyEventHandler> h =
      MakeObj<TZvDataSetNotifyEventHandler>(neAfterOpen, true, log.Make(u"open"), target);
  IRef<TZvDataSetNotifyEventHandlers> list = MakeObj<TZvDataSetNotifyEventHandlers>();
  list->Add(IRef<IZvEventHandler<TZvDataSetNotifyEventType>>(h));
  list->Invoke(neAfterOpen, nullptr);
  delete target;
  list->Invoke(neAfterOpen, nullptr);
  EXPECT_EQ(log.Calls, std::vector<UnicodeString>{u"open"});
  EXPECT_FALSE(h->GetActive());
}

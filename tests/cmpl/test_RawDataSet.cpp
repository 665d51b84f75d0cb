// The raw data set: rows read once from OnReadRow into a small ring, a
// short way back through the ring, no rewinding once it wrapped, the empty
// source, filtering, and the refused writes and bookmarks.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "uParams.h"
#include "uRawDataSet.h"

namespace {

// The protected operations the platform would call, made reachable.
class TRawProbe : public TZvRawDataSet {
 public:
  using TZvRawDataSet::TZvRawDataSet;
  using TZvRawDataSet::GetBookmarkData;
  using TZvRawDataSet::InternalAddRecord;
  using TZvRawDataSet::InternalDelete;
  using TZvRawDataSet::InternalGotoBookmark;
  using TZvRawDataSet::InternalPost;
  using TZvRawDataSet::SetBookmarkData;
  TRecordBuffer Active() { return ActiveBuffer(); }
  TBookmarkFlag Flag() { return GetBookmarkFlag(ActiveBuffer()); }
};

// A source of names: each delivered row is counted.
class RawDataSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ds.OnInitFieldDefs = [](TZvCustomDataSet* d) { d->FieldDefs().Add(u"Name", ftWideString, 20); };
    ds.OnReadRow = [this](TZvCustomDataSet* d) {
      ++Calls;
      if (Next >= Values.size()) {
        static_cast<TZvRawDataSet*>(d)->SetEOF();
        return;
      }
      TZvParameters* row = d->Row();
      if (!row->ParamExist(u"Name")) row->Add(ZvCreateParamFromFieldType(ftWideString, u"Name"));
      row->ParamByName(u"Name")->SetAsString(Values[Next++]);
    };
  }
  UnicodeString Name() { return ds.FieldByName(u"Name")->AsString(); }

  TRawProbe ds{nullptr};
  std::vector<UnicodeString> Values{u"A", u"B", u"C"};
  size_t Next = 0;
  int Calls = 0;
};

TEST_F(RawDataSetTest, ReadsEachRowOnceStepsBackThroughTheRingAndFirstDoesNotRewindAfterItWrapped) {
  ds.Open();
  EXPECT_EQ(Name(), u"A");
  EXPECT_FALSE(ds.Bof() && ds.Eof());
  ds.Next();
  EXPECT_EQ(Name(), u"B");
  ds.Next();
  EXPECT_EQ(Name(), u"C");
  ds.Next();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(Next, 3u);
  ds.Prior();
  EXPECT_EQ(Name(), u"B");
  EXPECT_FALSE(ds.Bof());
  ds.Prior();
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(Name(), u"B");
  ds.Next();
  EXPECT_EQ(Name(), u"C");  // from the ring, not the source
  const int calls = Calls;
  ds.First();
  EXPECT_NE(Name(), u"A");
  EXPECT_EQ(Next, 3u);
  EXPECT_GE(Calls, calls);
  ds.Close();
  EXPECT_EQ(ds.Row(), nullptr);
}

TEST_F(RawDataSetTest, FirstRewindsWhileEveryRowIsStillInTheRing) {
  Values = {u"A", u"B"};
  ds.SetMaxCachedRows(2);
  ds.Open();
  ds.Next();
  EXPECT_EQ(Name(), u"B");
  ds.First();
  EXPECT_EQ(Name(), u"A");
  EXPECT_TRUE(ds.Bof());
  ds.Next();
  EXPECT_EQ(Name(), u"B");
  ds.Next();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(Next, 2u);
  EXPECT_RAISES(ds.SetMaxCachedRows(1), EDatabaseError, u"Cannot perform this operation on an open dataset");
}

TEST_F(RawDataSetTest, AnEmptySourceOrNoReaderLeavesTheDataSetEmpty) {
  Values.clear();
  ds.Open();
  EXPECT_TRUE(ds.Bof());
  EXPECT_TRUE(ds.Eof());
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_EQ(Calls, 1);
  ds.Prior();
  EXPECT_TRUE(ds.IsEmpty());
  ds.Close();
  ds.OnReadRow = nullptr;
  ds.Open();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.GetEOF());
}

TEST_F(RawDataSetTest, EventsAndFilter) {
  std::vector<UnicodeString> events;
  ds.OnOpen = [&](TZvCustomDataSet*) { events.push_back(u"open"); };
  ds.OnClose = [&](TZvCustomDataSet*) { events.push_back(u"close"); };
  ds.OnPerfectFields = [&](TZvCustomDataSet* d) {
    events.push_back(u"perfect");
    d->FieldByName(u"Name")->SetDisplayLabel(u"Jméno");
  };
  ds.SetOnFilterRecord([](TDataSet* d, bool& Accept) { Accept = d->FieldByName(u"Name")->AsString() != u"B"; });
  ds.SetFiltered(true);
  ds.Open();
  std::vector<UnicodeString> seen;
  for (; !ds.Eof(); ds.Next()) seen.push_back(Name());
  EXPECT_EQ(seen, (std::vector<UnicodeString>{u"A", u"C"}));
  EXPECT_EQ(ds.FieldByName(u"Name")->DisplayLabel(), u"Jméno");
  ds.Close();
  EXPECT_EQ(events, (std::vector<UnicodeString>{u"perfect", u"open", u"close"}));
  EXPECT_EQ(ds.FieldCount(), 0);  // default fields go with the close
}

TEST_F(RawDataSetTest, WritesAndBookmarksAreRefusedAndFieldDefinitionsAreRequired) {
  ds.Open();
  EXPECT_FALSE(ds.CanModify());
  EXPECT_EQ(ds.Flag(), bfBOF);
  uint8_t bookmark[8] = {};
  const std::vector<std::function<void()>> refused = {
      [&] { ds.SetFieldData(ds.FieldByName(u"Name"), nullptr); },
      [&] { ds.GetBookmarkData(ds.Active(), bookmark); },
      [&] { ds.SetBookmarkData(ds.Active(), bookmark); },
      [&] { ds.InternalGotoBookmark(bookmark); },
      [&] { ds.InternalAddRecord(ds.Active(), true); },
      [&] { ds.InternalDelete(); },
      [&] { ds.InternalPost(); },
  };
  for (const auto& call : refused) EXPECT_RAISES(call(), EZvDatabaseError, SZvFunctionNotSupported);
  ds.Close();
  TZvRawDataSet bare(nullptr);
  EXPECT_RAISES(bare.Open(), EZvDatabaseError, SZvOnInitFieldDefsNotDefined);
  EXPECT_FALSE(bare.Active());
}

}  // namespace

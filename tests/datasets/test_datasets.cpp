// The data-set contract (docs/contracts/data-sets.md): each test names the
// rules it shows by their labels.
#include <functional>

#include "DataSetTestSupport.h"
#include "RxMemDS.h"
#include "TestSupport.h"

namespace {

// A table ID (integer), Name (wide string 20) with rows 1..n ("r1", ...).
std::unique_ptr<TRxMemoryData> MakeTable(int n) {
  auto t = std::make_unique<TRxMemoryData>(nullptr);
  t->FieldDefs().Add(u"ID", ftInteger);
  t->FieldDefs().Add(u"Name", ftWideString, 20);
  t->Open();
  for (int i = 1; i <= n; ++i) t->AppendRecord({Variant(i), Variant(u"r" + IntToStr(i))});
  t->First();
  return t;
}

// A field of class F named AName, owned by and part of ADataSet.
template <class F>
F* AddField(TDataSet& ADataSet, const char16_t* AName, TFieldKind AKind = fkData) {
  auto* f = new F(&ADataSet);
  f->SetFieldName(AName);
  f->SetFieldKind(AKind);
  f->SetDataSet(&ADataSet);
  return f;
}

// A table of n rows read through one data source by a recording link.
struct TLinkedTable {
  explicit TLinkedTable(int n) : t(MakeTable(n)), link(&j) {
    src.SetDataSet(t.get());
    link.SetDataSource(&src);
  }
  std::unique_ptr<TRxMemoryData> t;
  TDataSource src{nullptr};
  TJournal j;
  TRecordingLink link;
};

// The window tests run over the array-backed data set and the in-memory
// table, each with ten rows whose field N counts 1..10.
std::unique_ptr<TDataSet> TenRows(bool table) {
  if (!table) return std::make_unique<TArrayDataSet>(10);
  auto t = std::make_unique<TRxMemoryData>(nullptr);
  t->FieldDefs().Add(u"N", ftInteger);
  return t;
}

class DataSetWindow : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ds = TenRows(GetParam());
    fill = GetParam();  // the table holds rows only while open: filled after opening
  }
  void Open() {
    ds->Open();
    if (fill) {
      ds->DisableControls();
      for (int i = 1; i <= 10; ++i) ds->AppendRecord({Variant(i)});
      ds->EnableControls();
      ds->First();
    }
  }
  std::unique_ptr<TDataSet> ds;
  bool fill = false;
};

// W1 W2 W3: the link's window over the ring.
TEST_P(DataSetWindow, NextMovesInsideTheWindowThenScrollsIt) {
  TDataSource src(nullptr);
  src.SetDataSet(ds.get());
  TJournal j;
  TRecordingLink link(&j);
  link.SetBufferCount(3);
  link.SetDataSource(&src);
  Open();
  EXPECT_EQ(ds->BufferCount(), 3);
  EXPECT_EQ(link.ActiveRecord(), 0);
  EXPECT_EQ(link.RecordCount(), 3);
  j.Clear();
  ds->Next();
  ds->Next();
  EXPECT_EQ(link.ActiveRecord(), 2);
  EXPECT_EQ(Without(j.Lines, u"browse"), (std::vector<std::u16string>{u"scrolled 0", u"scrolled 0"}));
  j.Clear();
  for (int i = 0; i < 3; ++i) {
    ds->Next();
    EXPECT_EQ(link.ActiveRecord(), 2);
  }
  EXPECT_EQ(Without(j.Lines, u"browse"), (std::vector<std::u16string>{u"scrolled 1", u"scrolled 1", u"scrolled 1"}));
  EXPECT_EQ(ds->FieldByName(u"N")->AsInteger(), 6);
  // W3: a second, larger link raises the data set's count.
  TRecordingLink big(&j);
  big.SetBufferCount(5);
  big.SetDataSource(&src);
  EXPECT_EQ(ds->BufferCount(), 5);
  EXPECT_EQ(ds->FieldByName(u"N")->AsInteger(), 6);
  EXPECT_EQ(link.Active(), true);
  ds->First();
  EXPECT_EQ(link.ActiveRecord(), 0);
  EXPECT_EQ(big.ActiveRecord(), 0);
}

// M1: the distance MoveBy answers and the end flags.
TEST_P(DataSetWindow, MoveByStopsAtTheEndAndAnswersTheDistanceMoved) {
  Open();
  ds->MoveBy(6);
  EXPECT_EQ(ds->RecNo(), 7);
  EXPECT_EQ(ds->MoveBy(5), 3);
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(ds->RecNo(), 10);
  EXPECT_EQ(ds->MoveBy(1), 0);  // at EOF nothing moves
  EXPECT_EQ(ds->MoveBy(-20), -9);
  EXPECT_TRUE(ds->Bof());
  EXPECT_EQ(ds->RecNo(), 1);
  ds->Last();
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(ds->RecNo(), 10);
}

INSTANTIATE_TEST_SUITE_P(ArrayAndTable, DataSetWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Table" : "Array"; });

// E1: the Insert choreography.
TEST(DataSetEditing, InsertRunsItsTriggersAndEventsInOrder) {
  auto t = MakeTable(3);
  TDataSource src(nullptr);
  src.SetDataSet(t.get());
  TJournal j;
  TRecordingLink link(&j, u"link ");
  link.SetDataSource(&src);
  RecordTriggers(*t, j);
  t->OnNewRecord = [&](TDataSet* ds) {
    j.Add(u"OnNewRecord");
    ds->FieldByName(u"Name")->SetAsString(u"default");
  };
  j.Clear();
  t->Insert();
  std::vector<std::u16string> want = {u"BeforeInsert", u"BeforeScroll", u"link editing", u"OnNewRecord",
                                      u"link record Name", u"link changed", u"AfterInsert", u"AfterScroll"};
  EXPECT_EQ(Without(j.Lines, u"link browse"), want);
  EXPECT_EQ(t->State(), dsInsert);
  // E2: values set by OnNewRecord leave Modified false: browse mode cancels.
  EXPECT_FALSE(t->Modified());
  t->CheckBrowseMode();
  EXPECT_EQ(t->State(), dsBrowse);
  EXPECT_EQ(t->RecordCount(), 3);
}

// E3 E4 E5: Post asks the links first; Cancel of an append; Edit on empty.
TEST(DataSetEditing, PostCancelAndEditOnEmpty) {
  auto t = MakeTable(2);
  TDataSource src(nullptr);
  src.SetDataSet(t.get());
  TJournal j;
  TRecordingLink link(&j, u"link ");
  link.SetDataSource(&src);
  link.OnUpdateData = [&] {
    if (t->State() == dsInsert) t->FieldByName(u"ID")->SetAsInteger(99);
  };
  RecordTriggers(*t, j);
  t->Append();
  t->FieldByName(u"Name")->SetAsString(u"new");
  EXPECT_TRUE(t->Modified());
  j.Clear();
  t->Post();
  auto lines = j.Lines;
  auto at = [&](const std::u16string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
  EXPECT_LT(at(u"link update"), at(u"BeforePost"));
  EXPECT_EQ(t->FieldByName(u"ID")->AsInteger(), 99);  // the link's value was posted
  EXPECT_EQ(t->RecordCount(), 3);

  // Cancel of an appended record returns to the row before it.
  t->First();
  t->Next();  // row 2
  t->Append();
  t->Cancel();
  EXPECT_EQ(t->FieldByName(u"ID")->AsInteger(), 99);
  EXPECT_EQ(t->RecordCount(), 3);
  // Cancel of an insert in the middle returns to the row it stood before.
  t->First();
  t->Next();
  t->Insert();
  t->Cancel();
  EXPECT_EQ(t->FieldByName(u"ID")->AsInteger(), 2);

  auto empty = MakeTable(0);
  empty->Edit();
  EXPECT_EQ(empty->State(), dsInsert);
  empty->Cancel();
  EXPECT_THROW(empty->Delete(), EDatabaseError);
  // Writing outside the edit states is refused.
  try {
    t->FieldByName(u"ID")->SetAsInteger(1);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Dataset not in edit or insert mode");
  }
}

// D1: controls disabled twice hear one DataSetChanged at the last enable.
TEST(DataSetEvents, DisabledControlsHearOneChangeAtTheEnd) {
  TLinkedTable l(5);
  auto& t = l.t;
  auto& j = l.j;
  j.Clear();
  t->DisableControls();
  t->DisableControls();
  t->Next();
  t->Edit();
  t->FieldByName(u"Name")->SetAsString(u"x");
  t->Post();
  t->Last();
  t->EnableControls();
  EXPECT_TRUE(j.Lines.empty());
  t->EnableControls();
  EXPECT_EQ(j.Lines, std::vector<std::u16string>{u"changed"});
  // A state changed meanwhile is told first.
  j.Clear();
  t->DisableControls();
  t->Edit();
  t->EnableControls();
  EXPECT_EQ(j.Lines, (std::vector<std::u16string>{u"editing", u"changed"}));
  t->Cancel();
}

// D2 D3 E6 M1 W2: what the links hear, in order, for each operation
// (the table of docs/contracts/data-sets.md).
TEST(DataSetEvents, EachOperationTellsTheLinksInItsOrder) {
  struct Case {
    const char* name;
    std::function<void(TDataSet&)> before, op;
    std::vector<std::u16string> heard;
  } cases[] = {
      {"Insert", nullptr, [](TDataSet& t) { t.Insert(); }, {u"browse", u"editing", u"changed"}},
      {"Append", nullptr, [](TDataSet& t) { t.Append(); }, {u"browse", u"editing", u"changed"}},
      {"Edit", nullptr, [](TDataSet& t) { t.Edit(); }, {u"browse", u"editing", u"record nil"}},
      {"field write", [](TDataSet& t) { t.Edit(); },
       [](TDataSet& t) { t.FieldByName(u"Name")->SetAsString(u"x"); }, {u"record Name"}},
      {"Post", [](TDataSet& t) { t.Edit(); t.FieldByName(u"Name")->SetAsString(u"x"); },
       [](TDataSet& t) { t.Post(); }, {u"update", u"browse", u"browsing", u"changed"}},
      {"Cancel", [](TDataSet& t) { t.Edit(); }, [](TDataSet& t) { t.Cancel(); }, {u"browse", u"browsing", u"changed"}},
      {"Delete", nullptr, [](TDataSet& t) { t.Delete(); }, {u"browse", u"changed"}},
      {"Delete of an insert", [](TDataSet& t) { t.Insert(); }, [](TDataSet& t) { t.Delete(); },
       {u"browse", u"browsing", u"changed"}},
      {"Next", nullptr, [](TDataSet& t) { t.Next(); }, {u"browse", u"scrolled 1"}},
      {"Last", nullptr, [](TDataSet& t) { t.Last(); }, {u"browse", u"changed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLinkedTable l(3);
    if (c.before) c.before(*l.t);
    l.j.Clear();
    c.op(*l.t);
    EXPECT_EQ(l.j.Lines, c.heard);
    if (l.t->State() != dsBrowse) l.t->Cancel();
  }
}

// R1 D2: the ring of BufferCount + 1 buffers; calculated fields are written
// in a temporary state that tells the links nothing.
TEST(DataSetEvents, TheRingKeepsATemporaryBufferAndCalculationsAreSilent) {
  TRxMemoryData t(nullptr);
  auto* id = AddField<TIntegerField>(t, u"ID");
  auto* twice = AddField<TIntegerField>(t, u"Twice", fkCalculated);
  t.OnCalcFields = [&](TDataSet*) { twice->SetAsInteger(id->AsInteger() * 2); };
  t.Open();
  for (int i = 1; i <= 5; ++i) t.AppendRecord({Variant(i)});
  t.First();
  TDataSource src(nullptr);
  src.SetDataSet(&t);
  TJournal j;
  TRecordingLink link(&j);
  link.SetBufferCount(3);
  link.SetDataSource(&src);
  EXPECT_EQ(t.BufferCount(), 3);
  EXPECT_EQ(t.FilledRecordCount(), 3);
  for (int i = 0; i <= t.BufferCount(); ++i) EXPECT_NE(t.Buffers(i), nullptr) << i;  // the last one: the temporary
  j.Clear();
  t.Edit();
  id->SetAsInteger(21);
  EXPECT_EQ(twice->AsInteger(), 42);
  EXPECT_EQ(j.Lines, (std::vector<std::u16string>{u"browse", u"editing", u"record nil", u"record ID"}));  // none for Twice
  t.Post();
  EXPECT_EQ(twice->AsInteger(), 42);
  t.Close();
}

// E6: Delete on an empty data set raises; of an insert it cancels it.
TEST(DataSetEditing, DeleteOfNothingRaisesAndOfAnInsertCancelsIt) {
  auto t = MakeTable(0);
  try {
    t->Delete();
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Cannot perform this operation on an empty dataset");
  }
  auto u = MakeTable(2);
  u->Insert();
  u->Delete();
  EXPECT_EQ(u->State(), dsBrowse);
  EXPECT_EQ(u->RecordCount(), 2);
}

// D3 F1 F2 F3: field writes (the links first, then OnChange), validation
// and lookups.
TEST(DataSetFields, WritesNotifyValidationGuardsAndLookupsWithoutMatchAreEmpty) {
  auto t = MakeTable(2);
  TDataSource src(nullptr);
  src.SetDataSet(t.get());
  TJournal j;
  TRecordingLink link(&j);
  link.SetDataSource(&src);
  TField* name = t->FieldByName(u"Name");
  UnicodeString seen;
  name->OnChange = [&](TField*) { j.Add(u"OnChange"); };
  t->Edit();
  j.Clear();
  name->SetAsString(u"abc");
  EXPECT_EQ(j.Lines, (std::vector<std::u16string>{u"record Name", u"OnChange"}));
  EXPECT_TRUE(t->Modified());
  name->OnValidate = [&](TField* f) {
    seen = f->AsString();  // the value about to be written
    if (seen == u"bad") throw EDatabaseError(u"refused");
  };
  EXPECT_THROW(name->SetAsString(u"bad"), EDatabaseError);
  EXPECT_EQ(seen, u"bad");
  EXPECT_EQ(name->AsString(), u"abc");
  name->OnValidate = nullptr;
  t->Post();

  // A lookup field over a second table.
  TRxMemoryData names(nullptr);
  names.FieldDefs().Add(u"Key", ftInteger);
  names.FieldDefs().Add(u"Text", ftWideString, 10);
  names.Open();
  names.AppendRecord({Variant(1), Variant(u"one")});
  TRxMemoryData rows(nullptr);
  AddField<TIntegerField>(rows, u"ID");
  auto* look = new TWideStringField(&rows);
  look->SetFieldName(u"Text");
  look->SetSize(10);
  look->SetFieldKind(fkLookup);
  look->SetLookupDataSet(&names);
  look->SetKeyFields(u"ID");
  look->SetLookupKeyFields(u"Key");
  look->SetLookupResultField(u"Text");
  look->SetDataSet(&rows);
  rows.Open();
  rows.AppendRecord({Variant(1)});
  EXPECT_EQ(look->AsString(), u"one");
  rows.AppendRecord({Variant(2)});
  EXPECT_TRUE(look->IsNull());
  EXPECT_EQ(look->AsString(), u"");
  rows.Close();
}

TEST(DataSetFields, NativeFormsAndTexts) {
  TRxMemoryData t(nullptr);
  t.FieldDefs().Add(u"D", ftDate);
  t.FieldDefs().Add(u"T", ftTime);
  t.FieldDefs().Add(u"DT", ftDateTime);
  t.FieldDefs().Add(u"B", ftBoolean);
  t.FieldDefs().Add(u"F", ftFloat);
  t.FieldDefs().Add(u"S", ftString, 5);
  t.Open();
  t.Append();
  TDateTime dt = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 250);
  t.FieldByName(u"D")->SetAsDateTime(dt);
  t.FieldByName(u"T")->SetAsDateTime(dt);
  t.FieldByName(u"DT")->SetAsDateTime(dt);
  t.FieldByName(u"B")->SetAsBoolean(true);
  t.FieldByName(u"F")->SetAsFloat(1234.5);
  t.FieldByName(u"S")->SetAsString(u"\u010de\u0161tina");  // cut to 5 characters of code page 1250
  int32_t day = 0, ms = 0;
  ASSERT_TRUE(t.FieldByName(u"D")->GetData(&day));
  EXPECT_EQ(day, DateDelta + static_cast<int32_t>(EncodeDate(2024, 2, 29)));
  ASSERT_TRUE(t.FieldByName(u"T")->GetData(&ms));
  EXPECT_EQ(ms, ((13 * 60 + 45) * 60 + 30) * 1000 + 250);
  double whole = 0;
  ASSERT_TRUE(t.FieldByName(u"DT")->GetData(&whole));
  EXPECT_EQ(whole, static_cast<double>(day) * 86400000.0 + ms);
  EXPECT_EQ(EncodeDate(1, 1, 1) + DateDelta, 1);
  int16_t b = 0;
  ASSERT_TRUE(t.FieldByName(u"B")->GetData(&b));
  EXPECT_NE(b, 0);
  EXPECT_EQ(t.FieldByName(u"B")->DataSize(), 2);
  EXPECT_EQ(t.FieldByName(u"S")->AsString(), u"\u010de\u0161ti");
  EXPECT_EQ(t.FieldByName(u"B")->AsString(), u"True");
  auto* f = static_cast<TFloatField*>(t.FieldByName(u"F"));
  f->SetDisplayFormat(u"#,##0.00");
  EXPECT_EQ(f->Text(), u"1\u00a0234,50");  // no edit format: the display format serves
  f->SetEditFormat(u"0.0");
  EXPECT_EQ(f->Text(), u"1234,5");
  EXPECT_EQ(f->DisplayText(), u"1\u00a0234,50");
  f->OnGetText = [](TField*, UnicodeString& s, bool display) { s = display ? u"shown" : u"edited"; };
  EXPECT_EQ(f->DisplayText(), u"shown");
  t.Post();
  EXPECT_EQ(t.FieldByName(u"DT")->AsDateTime(), dt);
  // The class tree the consumers rely on.
  EXPECT_NE(dynamic_cast<TDateTimeField*>(t.FieldByName(u"D")), nullptr);
  TCurrencyField c(nullptr);
  EXPECT_NE(dynamic_cast<TFloatField*>(&c), nullptr);
  TWideStringField w(nullptr);
  EXPECT_NE(dynamic_cast<TStringField*>(&w), nullptr);
  TSmallintField s(nullptr);
  EXPECT_NE(dynamic_cast<TIntegerField*>(&s), nullptr);
  TWideMemoField m(nullptr);
  EXPECT_NE(dynamic_cast<TBlobField*>(&m), nullptr);
}

// N1 N3: parts freed leave their peers; circular links are refused.
TEST(DataSources, CircularLinksAreRefusedAndFreedPartsLeaveTheirPeers) {
  TArrayDataSet ds(3);
  auto* src = new TDataSource(nullptr);
  src->SetDataSet(&ds);
  {
    TJournal j;
    TRecordingLink link(&j);
    link.SetDataSource(src);
    EXPECT_EQ(src->LinkCount(), 1);
  }
  EXPECT_EQ(src->LinkCount(), 0);  // a link going leaves its source
  delete src;                      // and a source its data set
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 3);
  ds.Close();
  // A data set freed leaves the sources reading from it.
  TDataSource orphan(nullptr);
  {
    TArrayDataSet gone(2);
    orphan.SetDataSet(&gone);
    EXPECT_EQ(orphan.DataSet(), &gone);
  }
  EXPECT_EQ(orphan.DataSet(), nullptr);

  // A detail reading from a source cannot become that source's data set.
  struct TDetail : TArrayDataSet {
    TDetail() : TArrayDataSet(1) {}
    TDataSource* Master = nullptr;
    TDataSource* GetDataSource() override { return Master; }
  } detail;
  TDataSource masterSrc(nullptr);
  detail.Master = &masterSrc;
  try {
    masterSrc.SetDataSet(&detail);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Circular datalinks are not allowed");
  }
  EXPECT_EQ(masterSrc.DataSet(), nullptr);
}

}  // namespace

#include "MaskUtils.h"

namespace {

TEST(EditMasks, FormatMaskTextPlacesTheTextIntoTheMask) {
  struct TCase {
    const char16_t* Mask;
    const char16_t* Value;
    const char16_t* Shown;
  } cases[] = {
      {u"000 00;0;_", u"11000", u"110 00"},        // literals not saved: put in
      {u"000 00;1;_", u"110 00", u"110 00"},       // saved: passed over
      {u"000 00;0;_", u"110", u"110   "},          // missing characters show blanks
      {u"!999;0;_", u"7", u"  7"},                 // right-aligned
      {u">LL<ll;0;_", u"abCD", u"ABcd"},           // case changes
      {u"\\+000;0;_", u"420", u"+420"},            // an escaped literal
      {u"00/00/0000;0;_", u"29022024", u"29.02.2024"},  // the date separator of the settings
      {u"00:00;0;_", u"1230", u"12:30"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatMaskText(c.Mask, c.Value), c.Shown) << S8(c.Mask);
  EXPECT_FALSE(MaskGetMaskSave(u"000;0;*"));
  EXPECT_TRUE(MaskGetMaskSave(u"000"));
  EXPECT_EQ(MaskGetMaskBlank(u"000;0;*"), u'*');
  EXPECT_EQ(MaskGetMaskBlank(u"000"), u'_');
}

TEST(EditMasks, StringFieldsShowTheirTextThroughTheMask) {
  TRxMemoryData t(nullptr);
  t.FieldDefs().Add(u"PSC", ftWideString, 5);
  t.Open();
  t.AppendRecord({Variant(u"11000")});
  TField* f = t.FieldByName(u"PSC");
  f->SetEditMask(u"000 00;0;_");
  EXPECT_EQ(f->DisplayText(), u"110 00");
  EXPECT_EQ(f->Text(), u"11000");  // the edit text stays as stored
}

}  // namespace

namespace {

// L1 N2: a streamed Active opens in Loaded; fields freed elsewhere leave.
TEST(DataSetLoading, ActiveSetWhileReadingOpensInLoadedAndFieldsLeaveWhenFreed) {
  TComponent form(nullptr);
  TRxMemoryData* t = nullptr;
  TIntegerField* f = nullptr;
  {
    TComponentLoading loading(&form);
    t = new TRxMemoryData(&form);
    f = new TIntegerField(&form);
    f->SetFieldName(u"ID");
    f->SetDataSet(t);
    t->SetActive(true);
    EXPECT_FALSE(t->Active());
  }
  EXPECT_TRUE(t->Active());
  t->AppendRecord({Variant(3)});
  EXPECT_EQ(f->AsInteger(), 3);
  delete f;  // closes the data set and leaves it
  EXPECT_FALSE(t->Active());
  EXPECT_EQ(t->FieldCount(), 0);
}

}  // namespace

namespace {

// R2: the ring shrinks to the links that remain and keeps the active record.
TEST(DataSetWindowShrink, RemovingTheLargestLinkKeepsTheActiveRecord) {
  TArrayDataSet ds(20);
  TDataSource src(nullptr);
  src.SetDataSet(&ds);
  TJournal j;
  auto big = std::make_unique<TRecordingLink>(&j);
  big->SetBufferCount(8);
  big->SetDataSource(&src);
  TRecordingLink small(&j);
  small.SetBufferCount(2);
  small.SetDataSource(&src);
  ds.Open();
  for (int i = 0; i < 12; ++i) ds.Next();  // row 13, the ring full and scrolled
  EXPECT_EQ(ds.FieldByName(u"N")->AsInteger(), 13);
  big.reset();
  EXPECT_EQ(ds.BufferCount(), 2);
  EXPECT_EQ(ds.FieldByName(u"N")->AsInteger(), 13);
  EXPECT_LT(small.ActiveRecord(), 2);
  ds.Next();
  EXPECT_EQ(ds.FieldByName(u"N")->AsInteger(), 14);
  ds.Prior();
  ds.Prior();
  EXPECT_EQ(ds.FieldByName(u"N")->AsInteger(), 12);
}

}  // namespace

namespace {

// A control's view of one field: bound when active, told of its field's
// changes only, asked for its value before a post, editing through AutoEdit.
TEST(FieldDataLinks, BindHearTheirFieldAndHandTheirValueBeforeThePost) {
  TRxMemoryData t(nullptr);
  t.FieldDefs().Add(u"ID", ftInteger);
  t.FieldDefs().Add(u"Name", ftWideString, 10);
  TDataSource src(nullptr);
  src.SetDataSet(&t);
  TFieldDataLink link;
  int changes = 0, editing = 0;
  UnicodeString controlText = u"typed";
  link.OnDataChange = [&](TObject*) { ++changes; };
  link.OnEditingChange = [&](TObject*) { ++editing; };
  link.OnUpdateData = [&](TObject*) { link.Field()->SetAsString(controlText); };
  link.SetFieldName(u"Name");
  link.SetDataSource(&src);
  EXPECT_EQ(link.Field(), nullptr);
  t.Open();
  ASSERT_EQ(link.Field(), t.FieldByName(u"Name"));
  t.AppendRecord({Variant(1), Variant(u"a")});
  changes = 0;
  t.Edit();
  t.FieldByName(u"ID")->SetAsInteger(2);  // another field: not told
  EXPECT_EQ(changes, 1);                    // only the record change of Edit
  t.FieldByName(u"Name")->SetAsString(u"b");
  EXPECT_EQ(changes, 2);
  link.Modified();
  t.Post();
  EXPECT_EQ(t.FieldByName(u"Name")->AsString(), u"typed");
  EXPECT_EQ(editing, 2);  // on and off
  // Without AutoEdit the link cannot start editing.
  src.SetAutoEdit(false);
  EXPECT_FALSE(link.Edit());
  src.SetAutoEdit(true);
  EXPECT_TRUE(link.Edit());
  EXPECT_TRUE(link.CanModify());
  t.Cancel();
  t.Close();
  EXPECT_EQ(link.Field(), nullptr);
}

}  // namespace

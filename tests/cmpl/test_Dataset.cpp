// The framework's data-set base: the record layout and its size limit,
// field reads and writes by state, the date rules, conversions between
// field values and parameters, whole-row transfer, filtering, master
// links, the parent-form seam, the blob stream, profiling and the log.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "LogSupport.h"
#include "ObjectSpaceSupport.h"
#include "TestSupport.h"
#include "iDataSet.h"
#include "iProfilerACe.h"
#include "iScriptingContext.h"
#include "uDataset.h"
#include "uScriptHelper.h"
#include "uVariantARC.h"
#include "uHelperTObject.h"
#include "uZCLDatasetSeams.h"
#include "uParams.h"
#include "uRowBuffer.h"
#include "Forms.h"
#include "iZCLDialogs.h"

namespace {

// Rows kept as parameter lists (one member per data field); records are
// filled from them by ParamsToRecord and posted back by RecordToParams.
// The bookmark is the row index (4 bytes).
class TDsRows : public TZvCustomDataSet {
 public:
  // The owner is optional: most tests keep the set on the stack, while the parent-form test passes
  // a form or a module that then owns and frees it.
  explicit TDsRows(TComponent* AOwner = nullptr) : TZvCustomDataSet(AOwner) {}
  ~TDsRows() override {
    // Closing has to happen here, not in the base destructor: by then virtual calls would no
    // longer reach this class's InternalClose and IsCursorOpen, and Rows would already be gone.
    Destroying();
    Close();
  }

  // A new row with a parameter per field definition.
  TZvParameters* AddRow() {
    // Needs the field definitions in place first, since they decide which parameters a row gets.
    // The returned pointer stays valid while Rows grows, because the vector moves only the owning
    // pointers; erasing the row ends it.
    auto row = std::make_unique<TZvParameters>();
    for (int i = 0; i < FieldDefs().Count(); ++i) {
      TFieldDef* d = FieldDefs()[i];
      // Field types without a parameter type give nullptr and are left out, so a row can hold
      // fewer parameters than there are definitions.
      if (TZvParameter* p = ZvCreateParamFromFieldType(d->DataType(), d->Name())) row->Add(p);
    }
    Rows.push_back(std::move(row));
    return Rows.back().get();
  }
  // The cursor may stand elsewhere than the active record after read-ahead, so it is synchronised
  // before fPos is used. The two end positions, -1 and the row count, answer nullptr.
  TZvParameters* GetRow() override {
    UpdateCursorPos();
    return fPos >= 0 && fPos < static_cast<int>(Rows.size()) ? Rows[static_cast<size_t>(fPos)].get() : nullptr;
  }
  TRecordBuffer Active() { return ActiveBuffer(); }
  TBookmarkFlag Flag() { return GetBookmarkFlag(ActiveBuffer()); }
  // Returns the state that was left; the caller must hand it to LeaveState, or the set stays in
  // the temporary one.
  TDataSetState EnterState(TDataSetState s) { return SetTempState(s); }
  void LeaveState(TDataSetState s) { RestoreState(s); }
  bool DoFilter(TRecordBuffer B) { return FilterRecord(B); }
  void Layout(bool AInit) { InitRecordLayout(AInit); }
  bool CalcChanged(TField* F, const uint8_t* Old, const void* New) { return IsCalcFieldDataChage(F, Old, New); }

  std::vector<std::unique_ptr<TZvParameters>> Rows;
  // Field names in the order StoreFieldData was called, one entry per call, so a test can tell how
  // often a write was announced.
  std::vector<UnicodeString> Stored;
  // Counted on entry to InternalRefresh. Tests compare differences, because opening linked sets
  // can refresh as well.
  int Refreshes = 0;
  // What GetRefreshCurrentItemMode answers. On a master it decides whether a move to a row with
  // unchanged master values still refreshes the detail.
  bool InRefreshMode = false;

 protected:
  bool GetRefreshCurrentItemMode() override { return InRefreshMode; }
  void StoreFieldData(TField* AField, TRecordBuffer) override { Stored.push_back(AField->FieldName()); }
  void InternalOpen() override {
    // The order matters: the four bookmark bytes count towards the record buffer, and the fields
    // must exist and be bound before the layout gives them offsets.
    SetBookmarkSize(4);
    if (DefaultFields()) CreateFields();
    BindFields(true);
    InitRecordLayout(true);
    fOpen = true;
    // Before the first row, so the first gmNext read steps to index 0.
    fPos = -1;
  }
  void InternalClose() override {
    // Undoes InternalOpen: the base closes while fields and layout still stand, then the layout
    // goes, then the binding, and last the fields, if they were made at opening.
    TZvCustomDataSet::InternalClose();
    InitRecordLayout(false);
    BindFields(false);
    if (DefaultFields()) DestroyFields();
    fOpen = false;
  }
  void InternalInitFieldDefs() override {}
  void InternalRefresh() override {
    ++Refreshes;
    TZvCustomDataSet::InternalRefresh();
  }
  bool IsCursorOpen() override { return fOpen; }
  void InternalFirst() override { fPos = -1; }
  void InternalLast() override { fPos = static_cast<int>(Rows.size()); }
  // The counterpart of SetBookmarkData in GetRecord: the four bytes are fPos itself, so a bookmark
  // names a position and not a row. Deleting an earlier row makes it point one row further on.
  void InternalGotoBookmark(const uint8_t* D) override { std::memcpy(&fPos, D, 4); }
  int GetRecordCount() override { return static_cast<int>(Rows.size()); }
  int GetRecNo() override {
    UpdateCursorPos();
    // One-based for callers: index 0 is record 1, and the position before the first row gives 0.
    return fPos + 1;
  }
  // Moves fPos and fills the buffer, going round again while the filter refuses rows. With three
  // rows and the last refused, gmNext from index 1 steps to 2, is refused, then finds no further
  // row, sets fPos to 3 and returns grEOF.
  TGetResult GetRecord(TRecordBuffer B, TGetMode Mode, bool) override {
    const int count = static_cast<int>(Rows.size());
    for (;;) {
      if (Mode == gmNext) {
        // Also covers an empty set: the count is 0 and fPos is -1, so -1 >= -1 holds and the read
        // ends at once with fPos 0.
        if (fPos >= count - 1) {
          fPos = count;
          return grEOF;
        }
        ++fPos;
      } else if (Mode == gmPrior) {
        if (fPos <= 0) {
          fPos = -1;
          return grBOF;
        }
        --fPos;
      } else if (fPos < 0 || fPos >= count) {
        return grError;
      }
      // Buffers are reused, so the record is reset before the new row's values go in.
      InternalInitRecord(B);
      ParamsToRecord(Rows[static_cast<size_t>(fPos)].get(), B, true, false);
      SetBookmarkData(B, reinterpret_cast<const uint8_t*>(&fPos));
      SetBookmarkFlag(B, bfCurrent);
      // Calculated fields come before the filter, so that a filter handler can read them for the
      // row being tested.
      GetCalcFields(B);
      // gmCurrent accepts the row whatever the filter says. It never moves fPos, so looping on a
      // refused row would not end.
      if (FilterRecord(B) || Mode == gmCurrent) return grOK;
    }
  }
  void InternalPost() override {
    // An inserted row goes to the end of Rows wherever the cursor stood, and fPos follows it, so
    // that the transfer below writes into the new row and not the old one.
    if (State() == dsInsert) {
      AddRow();
      fPos = static_cast<int>(Rows.size()) - 1;
    }
    RecordToParams(Rows[static_cast<size_t>(fPos)].get(), ActiveBuffer(), true);
  }
  // fPos is left as it was and now means the row that followed. After deleting index 1 of two rows
  // it equals the count, which GetRecord treats as having no current row.
  void InternalDelete() override { Rows.erase(Rows.begin() + fPos); }

 private:
  // Index into Rows, with -1 for before the first row and the row count for after the last.
  int fPos = -1;
  bool fOpen = false;
};

// Helpers shared by the tests. Define must run before Row, because AddRow builds its parameters
// from the definitions.
struct DatasetBase : public ::testing::Test {
  // "ID" integer, "Name" 20 wide characters, "D" date, "DT" date-time,
  // "T" time, "S" smallint, "C" currency, "B" blob, "M" wide memo.
  void Define(TDsRows& ds) {
    ds.FieldDefs().Add(u"ID", ftInteger);
    ds.FieldDefs().Add(u"Name", ftWideString, 20);
    ds.FieldDefs().Add(u"D", ftDate);
    ds.FieldDefs().Add(u"DT", ftDateTime);
    ds.FieldDefs().Add(u"T", ftTime);
    ds.FieldDefs().Add(u"S", ftSmallint);
    ds.FieldDefs().Add(u"C", ftCurrency);
    ds.FieldDefs().Add(u"B", ftBlob);
    ds.FieldDefs().Add(u"M", ftWideMemo);
  }
  // The fields above and one row (1, "a"), open.
  void OpenOne(TDsRows& ds) {
    Define(ds);
    Row(ds, 1, u"a");
    ds.Open();
  }
  TZvParameters* Row(TDsRows& ds, int32_t AId, const UnicodeString& AName) {
    // Only ID and Name get values here; a test that needs other columns sets them through the
    // returned pointer.
    TZvParameters* r = ds.AddRow();
    r->ParamByName(u"ID")->SetAsInteger(AId);
    r->ParamByName(u"Name")->SetAsString(AName);
    return r;
  }
};

TEST_F(DatasetBase, RowsOfExactly65535DataBytesOpenAndOneMoreFails) {
  for (int extra : {0, 1}) {
    TDsRows ds;
    // 65531 bytes and a four-byte integer make 65535, the largest size accepted; one byte more
    // gives 65536 and the opening is refused.
    ds.FieldDefs().Add(u"A", ftBytes, 65531 + extra);
    ds.FieldDefs().Add(u"N", ftInteger);
    if (extra == 0) {
      ds.Open();
      EXPECT_EQ(ds.RecordSize(), 65535);
      // Beyond the data come 16 bytes of record information and the 4-byte bookmark. There are no
      // calculated or blob fields to add to it.
      EXPECT_EQ(ds.RecBufSize(), 65535u + 16u + 4u);
    } else {
      EXPECT_RAISES(ds.Open(), EZvDataSetException, SZvRowSizeExceeded);
      EXPECT_FALSE(ds.Active());
      // The text has its four lines.
      EXPECT_EQ(UnicodeString(SZvRowSizeExceeded).find(u"Byla překročena max. velikost alokované paměti pro řádek "
                                                        u"datasetu.\r\nK této situaci"),
                0u);
    }
  }
}

TEST_F(DatasetBase, LayoutPacksDataFieldsAndGivesBlobsOneSlot) {
  TDsRows ds;
  Define(ds);
  // Once a persistent field exists the set no longer counts as using default fields, so
  // InternalOpen would not create the data fields itself.
  auto* calc = new TIntegerField(&ds);
  calc->SetFieldName(u"Calc");
  calc->SetFieldKind(fkCalculated);
  calc->SetDataSet(&ds);
  // Persistent fields: the definitions' fields are made here too.
  for (int i = 0; i < ds.FieldDefs().Count(); ++i) ds.FieldDefs()[i]->CreateField(&ds);
  ds.Open();
  // 4 + 42 + 4 + 8 + 4 + 2 + 8; blob and memo take nothing.
  EXPECT_EQ(ds.RecordSize(), 72);
  EXPECT_EQ(ds.FieldOffset(ds.FieldByName(u"Name")), 4);
  // Both blob fields report the end of the data area, as they come last and have no width there;
  // their values live in the cache slots instead.
  EXPECT_EQ(ds.FieldOffset(ds.FieldByName(u"B")), 72);
  EXPECT_EQ(ds.FieldOffset(ds.FieldByName(u"M")), 72);
  EXPECT_EQ(ds.CalcFieldsSize(), 5);  // presence byte and four
  // 72 data bytes plus 5 calculated bytes.
  EXPECT_EQ(ds.BlobCacheOfs(), 77);
  // The 16 bytes are two cache slots of eight bytes, one for B and one for M.
  EXPECT_EQ(ds.RecInfoOfs(), 77 + 16);
  EXPECT_EQ(ds.BookmarkOfs(), 77u + 16u + 16u);
  EXPECT_EQ(ds.RecBufSize(), 77u + 16u + 16u + 4u);
}

TEST_F(DatasetBase, ZeroDatesAndNegativeTimesReadClamped) {
  TDsRows ds;
  OpenOne(ds);
  TRecordBuffer b = ds.Active();
  // Copies raw bytes into the active record, past the field setters, so that the reading side
  // alone has to deal with the odd values.
  auto put = [&](const char16_t* name, const void* v, size_t n) {
    std::memcpy(b + ds.FieldOffset(ds.FieldByName(name)), v, n);
  };
  int32_t zero = 0, negative = -5;
  double zeroDt = 0;
  put(u"D", &zero, 4);
  put(u"DT", &zeroDt, 8);
  put(u"T", &negative, 4);
  // The starting values differ from the expected ones, so a read that returned true without
  // writing would show up.
  int32_t d = 0, t = 1;
  double dt = 0;
  EXPECT_TRUE(ds.FieldByName(u"D")->GetData(&d));
  EXPECT_TRUE(ds.FieldByName(u"DT")->GetData(&dt));
  EXPECT_TRUE(ds.FieldByName(u"T")->GetData(&t));
  EXPECT_EQ(d, 1);
  // Date-times are held as milliseconds with the first day as 1, so the clamped value is one day:
  // 24 * 60 * 60 * 1000 = 86400000.
  EXPECT_EQ(dt, 86400000.0);
  EXPECT_EQ(t, 0);
  // No buffer: every field answers that it has a value.
  EXPECT_TRUE(ds.GetFieldData(ds.FieldByName(u"ID"), static_cast<void*>(nullptr)));
}

TEST_F(DatasetBase, WritesDependOnTheState) {
  TDsRows ds;
  Define(ds);
  // The name becomes the prefix of errors the data set raises about itself, as in the message
  // checked below.
  ds.SetName(u"Rows");
  Row(ds, 1, u"a");
  ds.Open();
  TField* id = ds.FieldByName(u"ID");
  EXPECT_RAISES(id->SetAsInteger(5), EZvDatabaseError, u"Rows: Dataset not in edit or insert mode");
  id->SetReadOnly(true);
  ds.Edit();
  const int32_t five = 5;
  // Calls the data set directly, so it is SetFieldData's own read-only check that answers. The
  // message names the field but not the data set.
  EXPECT_RAISES(ds.SetFieldData(id, &five), EDatabaseError, u"Field 'ID' cannot be modified");
  ds.Cancel();
  // In the key state a read-only field is not refused; there is no record
  // to write into, so nothing changes.
  const TDataSetState saved = ds.EnterState(dsSetKey);
  EXPECT_NO_THROW(ds.SetFieldData(id, &five));
  ds.LeaveState(saved);
  EXPECT_EQ(id->AsInteger(), 1);
  // In filter state a read-only field is written; in the filter's buffer.
  ds.SetFiltered(true);
  // Read back inside the handler, because the filter's buffer is the current one only while the
  // handler runs.
  int32_t seen = 0;
  ds.SetOnFilterRecord([&](TDataSet* D, bool& Accept) {
    int32_t v = 42;
    D->SetFieldData(id, &v);
    seen = id->AsInteger();
    Accept = true;
  });
  EXPECT_TRUE(ds.DoFilter(ds.Active()));
  EXPECT_EQ(seen, 42);
  // The filter state lasts only for the call; the state from before it is back.
  EXPECT_EQ(ds.State(), dsBrowse);
}

TEST_F(DatasetBase, WritesInEditStoreAndAnnounceTheChange) {
  TDsRows ds;
  OpenOne(ds);
  std::vector<UnicodeString> changes;
  ds.FieldByName(u"Name")->OnChange = [&](TField* F) { changes.push_back(F->FieldName()); };
  ds.Edit();
  ds.FieldByName(u"Name")->SetAsString(u"Nový");
  // The write is announced while the edit is still open, before Post.
  EXPECT_EQ(ds.Stored, std::vector<UnicodeString>{u"Name"});
  ds.Post();
  EXPECT_EQ(ds.Rows[0]->ParamByName(u"Name")->GetAsString(), u"Nový");
  // Still one change after Post: moving the record into the row's parameters does not raise
  // OnChange again.
  EXPECT_EQ(changes, std::vector<UnicodeString>{u"Name"});
}

TEST_F(DatasetBase, ParameterTypesOfFieldTypes) {
  struct Case {
    // Made says whether a parameter is created at all; where it is false the function returns
    // nullptr and Data is not compared.
    TFieldType Type;
    bool Made;
    TZvDataType Data;
  } cases[] = {{ftFixedChar, false, dtUnknown}, {ftGuid, false, dtUnknown},   {ftSingle, false, dtUnknown},
               {ftWideMemo, true, dtMemo},      {ftWideString, true, dtString}, {ftLargeint, true, dtInt64},
               {ftSmallint, true, dtSmallint},  {ftBytes, true, dtBytes}};
  for (const Case& c : cases) {
    std::unique_ptr<TZvParameter> p(ZvCreateParamFromFieldType(c.Type, u"X"));
    EXPECT_EQ(p != nullptr, c.Made) << S8(FieldTypeName(c.Type));
    if (p) { EXPECT_EQ(p->GetDataType(), c.Data); }
  }
  // The class matters as well as the data type: a wide memo must give a memo parameter.
  EXPECT_NE(dynamic_cast<TZvCustomMemoParameter*>(
                std::unique_ptr<TZvParameter>(ZvCreateParamFromFieldType(ftWideMemo, u"M")).get()),
            nullptr);
  EXPECT_EQ(ZvFieldTypeFromDataType(dtString), ftWideString);
  // The two mappings are not inverses for each type: ftBytes gives dtBytes, while dtVarBytes leads
  // to a blob field.
  EXPECT_EQ(ZvFieldTypeFromDataType(dtVarBytes), ftBlob);
  EXPECT_EQ(ZvFieldTypeFromDataType(dtGuid), ftUnknown);
  EXPECT_TRUE(ZvIsFixedSizeFieldType(ftLargeint));
  EXPECT_FALSE(ZvIsFixedSizeFieldType(ftWideString));
}

TEST_F(DatasetBase, ValuesSurviveBothConversions) {
  TDsRows ds;
  Define(ds);
  TZvParameters* r = Row(ds, 7, u"Žluťoučký kůň");
  // A negative value shows that the sign survives the two-byte field.
  r->ParamByName(u"S")->SetAsInteger(-1);
  r->ParamByName(u"C")->SetAsFloat(1234.5678);
  // 29 February makes an error in leap-year handling visible.
  r->ParamByName(u"D")->SetAsDateTime(EncodeDate(2024, 2, 29));
  r->ParamByName(u"DT")->SetAsDateTime(EncodeDate(2024, 2, 29) + EncodeTime(13, 14, 15, 16));
  r->ParamByName(u"T")->SetAsDateTime(EncodeTime(8, 30, 0, 0));
  ds.Open();
  EXPECT_EQ(ds.FieldByName(u"S")->AsInteger(), -1);
  EXPECT_DOUBLE_EQ(ds.FieldByName(u"C")->AsFloat(), 1234.5678);
  EXPECT_EQ(ds.FieldByName(u"Name")->AsString(), u"Žluťoučký kůň");
  // Holds six of the nine fields, so the transfer also has to cope with a parameter list that
  // covers only part of the record.
  TZvParameters back;
  for (const char16_t* n : {u"S", u"C", u"Name", u"D", u"DT", u"T"})
    back.Add(ZvCreateParamFromFieldType(ds.FieldByName(n)->DataType(), n));
  ds.RecordToParams(&back, ds.Active(), false);
  EXPECT_EQ(back.ParamByName(u"S")->GetAsInteger(), -1);
  EXPECT_DOUBLE_EQ(back.ParamByName(u"C")->GetAsFloat(), 1234.5678);
  EXPECT_EQ(back.ParamByName(u"Name")->GetAsString(), u"Žluťoučký kůň");
  EXPECT_DOUBLE_EQ(back.ParamByName(u"D")->GetAsDateTime(), EncodeDate(2024, 2, 29));
  // Date-times pass through milliseconds, so the result may differ by rounding. The tolerance of
  // 1e-8 day is about 0.86 ms; the plain date above is a whole number and is compared more
  // strictly.
  EXPECT_NEAR(back.ParamByName(u"DT")->GetAsDateTime(), EncodeDate(2024, 2, 29) + EncodeTime(13, 14, 15, 16), 1e-8);
  // A time lands on 30 December 1899.
  EXPECT_NEAR(back.ParamByName(u"T")->GetAsDateTime(), EncodeTime(8, 30, 0, 0), 1e-8);
  // One field's value as a parameter.
  std::unique_ptr<TZvParameter> s(ZvCreateParamFromField(ds.FieldByName(u"S")));
  EXPECT_EQ(s->GetAsInteger(), -1);
}

TEST_F(DatasetBase, TextsFillingTheFieldStopAtItsSize) {
  TDsRows ds;
  ds.FieldDefs().Add(u"Name", ftWideString, 3);
  ds.AddRow()->ParamByName(u"Name")->SetAsString(u"abcdef");
  ds.Open();
  // Four characters of room (the terminator's too): the text is cut there.
  TZvParameters back;
  back.Add(ZvCreateParamFromFieldType(ftWideString, u"Name"));
  ds.RecordToParams(&back, ds.Active(), false);
  // The four characters fill the room and leave no terminator behind them, so reading back must be
  // bounded by the field's size; a search for the zero would run into the bytes that follow.
  EXPECT_EQ(back.ParamByName(u"Name")->GetAsString(), u"abcd");
}

TEST_F(DatasetBase, BlobsAndEightBitTextsRefuseTheirConversions) {
  TDsRows ds;
  OpenOne(ds);
  TZvIntegerParameter n(u"B");
  // The buffer is nullptr here and the call still raises, so a blob field is refused before a
  // missing buffer is considered.
  EXPECT_RAISES(ZvFieldBufferToParam(&n, ds.FieldByName(u"B"), nullptr), EZvDataSetException,
                u"Chyba při převodu pole do parametrů");
  uint8_t buf[8] = {};
  TZvStringParameter s(u"A");
  // A field without a data set is enough, as the conversion looks only at the field and the buffer
  // given.
  TStringField a(nullptr);
  a.SetSize(5);
  EXPECT_NE(RaisedMessage([&] { ZvFieldBufferToParam(&s, &a, buf); }).find(SZvUnsupportedFtString), UnicodeString::npos);
  EXPECT_NE(RaisedMessage([&] { ZvParamToFieldBuffer(&s, &a, buf); }).find(SZvUnsupportedFtString), UnicodeString::npos);
  // Nil parameter or buffer: nothing happens.
  ZvFieldBufferToParam(nullptr, ds.FieldByName(u"ID"), buf);
  // An integer parameter named B meets the field ID here, but with no buffer the call returns
  // before anything is converted.
  ZvParamToFieldBuffer(&n, ds.FieldByName(u"ID"), nullptr);
}

TEST_F(DatasetBase, BlobValuesMoveThroughTheBlobCache) {
  TDsRows ds;
  Define(ds);
  TZvParameters* r = Row(ds, 1, u"a");
  r->ParamByName(u"M")->SetAsString(u"dlouhý text");
  TBytes bytes{1, 2, 3};
  r->ParamByName(u"B")->SetAsBytes(bytes);
  ds.Open();
  // Reading loads the value into the record's blob cache; the fixed part of the record holds
  // nothing for M or B.
  EXPECT_EQ(ds.FieldByName(u"M")->AsString(), u"dlouhý text");
  EXPECT_EQ(static_cast<TBlobField*>(ds.FieldByName(u"B"))->AsBytes(), bytes);
  std::unique_ptr<TZvParameter> m(ZvCreateParamFromField(ds.FieldByName(u"M")));
  EXPECT_EQ(m->GetAsString(), u"dlouhý text");
  ds.Edit();
  ds.FieldByName(u"M")->SetAsString(u"jiný");
  ds.Post();
  // The edited text was in the cache until Post, which carries it to the row's parameter.
  EXPECT_EQ(ds.Rows[0]->ParamByName(u"M")->GetAsString(), u"jiný");
  // Closing releases the record buffers, so the count below can only be taken afterwards.
  ds.Close();
  // Every cached stream went with its buffer.
  EXPECT_EQ(ds.BlobStreamCount(), 0);
}

TEST_F(DatasetBase, BlobStreamModesAndErrors) {
  TDsRows ds;
  OpenOne(ds);
  TField* b = ds.FieldByName(u"B");
  ds.Edit();
  {
    // Each stream lives in its own block, so it is released before the next one is opened on the
    // same field.
    std::unique_ptr<TStream> s = ds.CreateBlobStream(b, bmReadWrite);
    const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(s->Write(ten, 10), 10);
    s->Seek(0, soBeginning);
    EXPECT_EQ(s->Seek(0, soEnd), 10);
    uint8_t back[10] = {};
    s->Seek(0, soBeginning);
    EXPECT_EQ(s->Read(back, 10), 10);
    EXPECT_EQ(std::memcmp(back, ten, 10), 0);
  }
  // Writing through the stream marks the field as modified, just as assigning a value would.
  EXPECT_TRUE(static_cast<TBlobField*>(b)->Modified());
  {
    std::unique_ptr<TStream> w = ds.CreateBlobStream(b, bmWrite);
    uint8_t x = 0;
    EXPECT_RAISES(w->Read(&x, 1), EDatabaseError, u"Field 'B' cannot be read");
    // The ten bytes written before are not seen: bmWrite replaces the value instead of continuing
    // it.
    EXPECT_EQ(w->Size(), 0);  // a write stream starts empty
  }
  {
    std::unique_ptr<TStream> r = ds.CreateBlobStream(b, bmRead);
    uint8_t x = 0;
    EXPECT_RAISES(r->Write(&x, 1), EDatabaseError, u"Field 'B' cannot be modified");
  }
  // Ends the edit, so the refusal below comes from the filter state alone.
  ds.Cancel();
  ds.SetFiltered(true);
  UnicodeString inFilter;
  // The message is caught inside the handler. An exception leaving a filter handler goes to the
  // application's exception handler and would not reach the test.
  ds.SetOnFilterRecord([&](TDataSet* D, bool&) { inFilter = RaisedMessage([&] { D->CreateBlobStream(b, bmRead); }); });
  ds.DoFilter(ds.Active());
  EXPECT_EQ(inFilter, u"Cannot access field 'B' in a filter");
}

TEST_F(DatasetBase, ParamsToRecordChangesFieldsOnlyInChangeMode) {
  TDsRows ds;
  OpenOne(ds);
  std::vector<UnicodeString> changes;
  for (const char16_t* n : {u"ID", u"Name"})
    ds.FieldByName(n)->OnChange = [&](TField* F) { changes.push_back(F->FieldName()); };
  TZvParameters values;
  values.Add(ZvCreateParamFromFieldType(ftInteger, u"ID"));
  values.Add(ZvCreateParamFromFieldType(ftWideString, u"Name"));
  values.ParamByName(u"ID")->SetAsInteger(1);  // unchanged
  values.ParamByName(u"Name")->SetAsString(u"b");
  // The last argument is the change mode. With false the values are written straight into the
  // record, and Name turns to "b" without OnChange.
  ds.ParamsToRecord(&values, ds.Active(), false, false);
  EXPECT_TRUE(changes.empty());
  values.ParamByName(u"Name")->SetAsString(u"c");
  // A nested transfer keeps the outer call's mode: from a change handler.
  ds.FieldByName(u"Name")->OnChange = [&](TField* F) {
    changes.push_back(F->FieldName());
    TZvParameters inner;
    inner.Add(ZvCreateParamFromFieldType(ftInteger, u"ID"));
    inner.ParamByName(u"ID")->SetAsInteger(9);
    // Asks for no change mode, yet ID going from 1 to 9 is announced, since the outer call's mode
    // still applies.
    ds.ParamsToRecord(&inner, ds.Active(), false, false);
  };
  ds.ParamsToRecord(&values, ds.Active(), false, true);
  // ID is offered first but already holds 1, so it is not announced. Name goes from "b" to "c" and
  // fires, and its handler's nested transfer then changes ID.
  EXPECT_EQ(changes, (std::vector<UnicodeString>{u"Name", u"ID"}));
  // Back at depth 0 the mode is off again.
  changes.clear();
  values.ParamByName(u"Name")->SetAsString(u"d");
  // Replaces the nesting handler, so the last transfer runs by itself.
  ds.FieldByName(u"Name")->OnChange = [&](TField* F) { changes.push_back(F->FieldName()); };
  ds.ParamsToRecord(&values, ds.Active(), false, false);
  EXPECT_TRUE(changes.empty());
}

TEST_F(DatasetBase, CalculatedFieldChangeTestComparesPresenceAndBytes) {
  TDsRows ds;
  TIntegerField f(nullptr);
  // The first byte tells whether a value is present; the four bytes of the integer follow, lowest
  // first.
  const uint8_t absent[5] = {0, 0, 0, 0, 0};
  const uint8_t five[5] = {1, 5, 0, 0, 0};
  const int32_t v5 = 5, v6 = 6, v0 = 0;
  struct Case {
    const uint8_t* Old;
    const int32_t* New;
    bool Changed;
  } cases[] = {{absent, nullptr, false}, {absent, &v0, true}, {five, &v5, false},
               {five, &v6, true},        {five, nullptr, true}};
  for (const Case& c : cases) EXPECT_EQ(ds.CalcChanged(&f, c.Old, c.New), c.Changed);
}

// A master of three fields over rows of given values.
void DsMasterRows(TDsRows& m, std::initializer_list<std::array<int32_t, 3>> rows) {
  // Definitions come before rows, as AddRow reads them; call this before the master is opened.
  for (const char16_t* n : {u"A", u"B", u"C"}) m.FieldDefs().Add(n, ftInteger);
  for (const auto& r : rows) {
    TZvParameters* row = m.AddRow();
    row->ParamByName(u"A")->SetAsInteger(r[0]);
    row->ParamByName(u"B")->SetAsInteger(r[1]);
    row->ParamByName(u"C")->SetAsInteger(r[2]);
  }
}

TEST_F(DatasetBase, MasterFieldsNameTheMasterValues) {
  TDsRows master, detail;
  DsMasterRows(master, {{1, 2, 3}});
  detail.FieldDefs().Add(u"ID", ftInteger);
  TDataSource src(nullptr);
  src.SetDataSet(&master);
  // Both ';' and ',' separate names, and the blank after a separator is not part of the name.
  detail.SetMasterFields(u"A; B,C");
  detail.SetMasterSource(&src);
  EXPECT_EQ(detail.DataSource(), &src);
  // The detail is opened first, while its master is still closed; the values arrive through the
  // link when the master opens.
  detail.Open();
  master.Open();
  TZvParameters* values = detail.MasterLink()->MasterValues();
  ASSERT_EQ(values->Count(), 3);
  EXPECT_EQ(values->GetText(), u"A=1;B=2;C=3;");
  // The refusal concerns the open detail, whose master fields may only be changed while it is
  // closed.
  EXPECT_RAISES(detail.SetMasterFields(u"A"), EDatabaseError, u"Cannot perform this operation on an open dataset");
}

// The detail (one field "ID") follows the master's field A through the source.
void DsOpenDetailOnA(TDsRows& master, TDsRows& detail, TDataSource& src) {
  detail.FieldDefs().Add(u"ID", ftInteger);
  src.SetDataSet(&master);
  detail.SetMasterFields(u"A");
  detail.SetMasterSource(&src);
  // The detail is open before the master, so opening the master may already refresh it. Tests
  // therefore take the refresh count after this call.
  detail.Open();
  master.Open();
}

TEST_F(DatasetBase, TheSameMasterValuesRefreshOnlyAMasterInRefreshMode) {
  for (bool refreshMode : {false, true}) {
    TDsRows master, detail;
    DsMasterRows(master, {{1, 1, 1}, {1, 1, 1}, {2, 1, 1}});
    master.InRefreshMode = refreshMode;
    TDataSource src(nullptr);
    DsOpenDetailOnA(master, detail, src);
    const int opened = detail.Refreshes;
    master.Next();  // the same value of A
    // A stays 1 on the second row, so a normal master leaves the detail alone, while one in
    // refresh mode has it read again.
    EXPECT_EQ(detail.Refreshes - opened, refreshMode ? 1 : 0);
    master.Next();  // another value
    // Counts are totals since opening: A going from 1 to 2 adds one in both modes, giving 1
    // normally and 2 in refresh mode.
    EXPECT_EQ(detail.Refreshes - opened, refreshMode ? 2 : 1);
  }
}

// A master whose last row goes has no row for the detail to follow: the
// detail is read again for the empty master instead of going on showing the
// rows of the row that went.
TEST_F(DatasetBase, AMasterLeftEmptyRefreshesItsDetail) {
  TDsRows master, detail;
  DsMasterRows(master, {{1, 1, 1}, {2, 1, 1}});
  TDataSource src(nullptr);
  DsOpenDetailOnA(master, detail, src);
  const int opened = detail.Refreshes;
  master.Next();
  master.Delete();  // back on the row of A = 1, now the only one
  // One refresh for moving from A = 1 to A = 2, one for falling back to A = 1 after the deletion.
  EXPECT_EQ(detail.Refreshes - opened, 2);
  master.Delete();
  ASSERT_TRUE(master.IsEmpty());
  EXPECT_EQ(detail.Refreshes - opened, 3);
  // The parameter stays in the list when the master has no row, and its integer value reads as 0.
  EXPECT_EQ(detail.MasterLink()->MasterValues()->GetText(), u"A=0;");
}

TEST_F(DatasetBase, CircularMastersAreRefused) {
  TDsRows a, b;
  a.SetName(u"A");
  TDataSource srcA(nullptr), srcB(nullptr);
  srcA.SetDataSet(&a);
  srcB.SetDataSet(&b);
  // The shortest circle: a source that shows the data set itself.
  EXPECT_RAISES(a.SetMasterSource(&srcA), EZvDatabaseError, u"A: Circular datalinks are not allowed");
  b.SetMasterSource(&srcA);
  // b already follows a, so letting a follow b would close the circle over two links. The check
  // has to walk the chain and not only look at the direct source.
  EXPECT_RAISES(a.SetMasterSource(&srcB), EZvDatabaseError, u"A: Circular datalinks are not allowed");
  EXPECT_EQ(a.MasterSource(), nullptr);
}

TEST_F(DatasetBase, ARaisingFilterGoesToTheExceptionHandlerAndTheScanGoesOn) {
  TDsRows ds;
  Define(ds);
  for (int32_t id : {1, 2, 3}) Row(ds, id, u"x");
  ds.SetFiltered(true);
  ds.SetOnFilterRecord([](TDataSet* D, bool& Accept) {
    const int32_t id = D->FieldByName(u"ID")->AsInteger();
    // Thrown before Accept is assigned, so the row keeps the value Accept had on entry.
    if (id == 2) throw Exception(u"filtr selhal");
    Accept = id != 3;
  });
  std::vector<UnicodeString> handled;
  SetApplicationExceptionHandler(
      [&](TObject*, const std::exception& E) { handled.push_back(ExceptionMessage(E)); });
  ds.Open();
  std::vector<int32_t> seen;
  for (ds.First(); !ds.Eof(); ds.Next()) seen.push_back(ds.FieldByName(u"ID")->AsInteger());
  // Taken out before the assertions: the handler refers to the local list, and a failing ASSERT
  // would leave the test with the handler still set.
  SetApplicationExceptionHandler(nullptr);
  // Row 2 stays visible although its filter raised, row 3 is refused by the handler, and the scan
  // reaches the end.
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));
  // Only the first entry is checked, since a row can be read, and so filtered, more than once.
  ASSERT_FALSE(handled.empty());
  EXPECT_EQ(handled[0], u"filtr selhal");
  // Asked directly, without a record buffer.
  ds.SetOnFilterRecord([](TDataSet*, bool& Accept) { Accept = false; });
  EXPECT_FALSE(ds.IsRecordAccepted());
  ds.SetFiltered(false);
  // The handler still answers false, but with filtering off it is not asked.
  EXPECT_TRUE(ds.IsRecordAccepted());
}

// A form that reports another form as its host, so the lookup has to go one step beyond the owner.
class TDsDockedForm : public TForm, public virtual IZvDockedForm {
 public:
  explicit TDsDockedForm(TCustomForm* AHost) : TForm(nullptr), fHost(AHost) {}
  TCustomForm* GetHostForm(bool) override { return fHost; }

 private:
  TCustomForm* fHost;
};

TEST_F(DatasetBase, TheParentFormIsTheOwnerFormOrTheMasterSourceOwners) {
  TForm form(nullptr);
  TDsDockedForm docked(&form);
  TComponent module(nullptr);
  // Each data set is owned by the component passed in, which frees it; none is deleted by hand.
  auto* onForm = new TDsRows(&form);
  auto* onDocked = new TDsRows(&docked);
  auto* inModule = new TDsRows(&module);
  EXPECT_EQ(onForm->FindParentForm(), &form);
  EXPECT_EQ(onDocked->FindParentForm(), &form);
  // The owner is no form and there is no master source yet, so neither way leads to a form.
  EXPECT_EQ(inModule->FindParentForm(), nullptr);
  auto* src = new TDataSource(&form);
  TDsRows master;
  src->SetDataSet(&master);
  inModule->SetMasterSource(src);
  // The owner still gives nothing; the form is found through the owner of the master source.
  EXPECT_EQ(inModule->FindParentForm(), &form);
  EXPECT_EQ(ZvDataSetMessageParent(inModule->FindParentForm()), &form);
  // Without the window layer's resolver there is no form.
  ZvSetDataSetParentFormResolver(nullptr);
  EXPECT_EQ(onForm->FindParentForm(), nullptr);
  // Puts the resolver back for the tests that run after this one.
  uZCLDatasetSeamsInitialization();
  // Unhooks the source while both ends still exist; they belong to different owners and are freed
  // separately.
  inModule->SetMasterSource(nullptr);
}

TEST_F(DatasetBase, ProfilerScopesGoToTheDataSetProfiler) {
  struct TDsProfilerACe : public TTestProfilerACe {
    // Hands out a profiler of its own, so calls recorded in it can only have come through the
    // data-set profiler.
    IRef<IZvProfiler> GetDataSetProfiler() override { return DataSets; }
    IRef<TTestProfiler> DataSets = MakeObj<TTestProfiler>();
  };
  IRef<TDsProfilerACe> ace = MakeObj<TDsProfilerACe>();
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  internals->RegisterExtension(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(ace));
  {
    TDsRows ds;
    {
      // Enters on construction and leaves on destruction, so the inner block has to close before
      // the calls are compared.
      TZvDataSetProfilerScope scope(&ds, u"Open");
    }
    EXPECT_EQ(ace->DataSets->Calls, (std::vector<UnicodeString>{u"Enter TDsRows Open", u"Exit TDsRows Open"}));
    EXPECT_EQ(ds.GetProfiler().get(), static_cast<IZvProfiler*>(ace->DataSets.get()));
  }
  // The application context is shared between tests, so the extension must not stay registered.
  internals->UnregisterExtension(IZvProfilerACe::IID, false);
  TDsRows none;
  EXPECT_EQ(none.GetProfiler(), nullptr);
  none.ProfilerEnter(u"X");  // no profiler: nothing
}

TEST_F(DatasetBase, OperationsLogToTheDataSetLog) {
  ASSERT_NE(ZvDataSetLog(), nullptr);
  EXPECT_EQ(ZvDataSetLog()->Name(), u"DataSet");
  TLogToMemory group(*ZvLogByName(u"DataSets~Group"), u"[Logs]\nEnabled=1\nLevel=6\n");
  TLogToMemory log(*ZvDataSetLog(), u"[Logs]\nEnabled=1\nLevel=6\n");
  TDsRows ds;
  ds.SetName(u"Radky");
  ds.LogOperation(llEnter, u"Open", u"x=1");
  // On leaving, the text argument is not written; the last check looks for its absence.
  ds.LogOperation(llLeave, u"Open", u"ignored");
  EXPECT_NE(log.Text().find("TDsRows(Radky).Open x=1 "), std::string::npos) << log.Text();
  EXPECT_NE(log.Text().find("TDsRows(Radky).Open"), std::string::npos);
  EXPECT_EQ(log.Text().find("ignored"), std::string::npos);
}

TEST_F(DatasetBase, DatabaseErrorsCarryTheComponentAndTheCode) {
  TDsRows ds;
  try {
    ds.RaiseDatabaseError(u"chyba", &ds, 7);
  } catch (const EZvDatabaseError& e) {
    // The component is passed but has no name yet, so the message gets no prefix.
    EXPECT_EQ(e.Message(), u"chyba");
    EXPECT_EQ(e.ErrorCode(), 7);
  }
  ds.SetName(u"Radky");
  EXPECT_RAISES(ds.RaiseDatabaseError(u"chyba", &ds, 7), EZvDatabaseError, u"Radky: chyba");
  // The prefix comes from the component argument: without one it is missing although the data set
  // itself is named.
  EXPECT_RAISES(ds.RaiseDatabaseError(u"chyba", nullptr, 7), EZvDatabaseError, u"chyba");
}

TEST_F(DatasetBase, CheckBrowseModePostsAPendingEdit) {
  TDsRows ds;
  OpenOne(ds);
  ds.Edit();
  ds.FieldByName(u"Name")->SetAsString(u"b");
  ZvCheckBrowseMode(&ds, nullptr, true);
  EXPECT_EQ(ds.State(), dsBrowse);
  // The pending edit was posted and not dropped: the row holds the new name.
  EXPECT_EQ(ds.Rows[0]->ParamByName(u"Name")->GetAsString(), u"b");
  ZvCheckBrowseMode(&ds, nullptr, false);  // browse: nothing
  EXPECT_NE(RaisedMessage([] { ZvCheckBrowseMode(nullptr, nullptr, false); }).find(u"Assertion failure"),
            UnicodeString::npos);
}

TEST_F(DatasetBase, AppendInsertsIntoAnEmptyDataSetAndAppendsOtherwise) {
  for (bool empty : {true, false}) {
    TDsRows ds;
    Define(ds);
    if (!empty) Row(ds, 1, u"a");
    ds.Open();
    CFxDataset::Append(&ds);
    EXPECT_EQ(ds.State(), dsInsert);
    // Empty set: a plain insert, so the flag is not bfEOF. With one row: an append, so it is.
    // Comparing with !empty covers both.
    EXPECT_EQ(ds.Flag() == bfEOF, !empty);  // an append stands behind the last row
    EXPECT_TRUE(CFxDataset::CanChangeDataset(&ds));
    // Posting the blank record adds a row and returns the set to browse, where CanChangeDataset
    // answers false.
    CFxDataset::PostIfInEditModes(&ds);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_FALSE(CFxDataset::CanChangeDataset(&ds));
    EXPECT_FALSE(CFxDataset::CanChangeDataset(nullptr));
  }
  EXPECT_NE(RaisedMessage([] { CFxDataset::Append(nullptr); }).find(u"Assertion failure"), UnicodeString::npos);
}

TEST_F(DatasetBase, FieldDefinitionsFromARowBufferStructure) {
  TZvRowBufferStructure structure(nullptr);
  structure.AddNewField()->Init(u"Name", dtString, 20);
  // Declared as an integer like N below, yet it becomes a date-time field; the name is the only
  // thing in which the two differ.
  structure.AddNewField()->Init(u"X$DATE", dtInteger, 0);
  structure.AddNewField()->Init(u"N", dtInteger, 0);
  TDsRows ds;
  CFxDataset::FillDatasetDefs(&structure, &ds);
  ASSERT_EQ(ds.FieldDefs().Count(), 3);
  EXPECT_EQ(ds.FieldDefs()[0]->DataType(), ftWideString);
  EXPECT_EQ(ds.FieldDefs()[0]->Size(), 20);
  EXPECT_TRUE(ds.FieldDefs()[0]->Required());
  EXPECT_EQ(ds.FieldDefs()[1]->DataType(), ftDateTime);
  EXPECT_EQ(ds.FieldDefs()[1]->Size(), 0);
  EXPECT_EQ(ds.FieldDefs()[2]->DataType(), ftInteger);
  // Scripts get a handle, never the address.
  EXPECT_NE(CFxDataset::ToScriptingInstance(&ds), reinterpret_cast<NativeInt>(&ds));
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(CFxDataset::ToScriptingInstance(&ds)), &ds);
  // A variant that owns the data set hands it to its release procedure at
  // the last copy's end (no client configuration here: sources of our own).
  SetScriptingStackCountSource([] { return 1000; });
  SetARCLogCallstackWhenCreatedSource([] { return false; });
  auto* owned = new TDsRows;
  TObject* released = nullptr;
  {
    // The release procedure is responsible for deleting the object; the variant only decides when
    // it is called.
    Variant v = CFxDataset::ToARCScriptingInstance(owned, [&](TObject* AObject) {
      released = AObject;
      delete AObject;
    });
    Variant copy = v;
    v.Clear();
    // The copy still holds a reference, so clearing the first variant releases nothing; the end of
    // the block does.
    EXPECT_EQ(released, nullptr);
  }
  // Only the address is compared: the object has been deleted by now.
  EXPECT_EQ(released, owned);
  uScriptHelper_Initialize();
}

TEST_F(DatasetBase, ADisabledDispatcherLinkFiresNothingAndEnablingFiresOnce) {
  TDsRows ds;
  Define(ds);
  Row(ds, 1, u"a");
  Row(ds, 2, u"b");
  TDataSource src(nullptr);
  src.SetDataSet(&ds);
  TZvDispacherDataLink link;
  int fired = 0;
  link.OnDataChange = [&](TObject*) {
    // Counts before throwing, so the count stays right while the exception shows that the link
    // lets none through to the data set.
    ++fired;
    throw Exception(u"swallowed");
  };
  link.SetDataSource(&src);
  ds.Open();
  // Opening may announce more than one change, so only a lower bound is checked and the counter is
  // reset.
  EXPECT_GE(fired, 1);
  fired = 0;
  link.SetEnabled(false);
  ds.Next();
  EXPECT_EQ(fired, 0);
  link.SetEnabled(true);
  // The move made while disabled is made up for by a single event on enabling.
  EXPECT_EQ(fired, 1);
  link.SetEnabled(true);  // unchanged: nothing
  EXPECT_EQ(fired, 1);
}

// Counts the calls a header link makes when the header opens or closes.
class TDsHeaderRows : public TInterfacedObject, public virtual IZvHeaderRowsDataSet {
 public:
  void HeaderActiveChanged() override { ++Steps; }
  int Steps = 0;
};

TEST_F(DatasetBase, AHeaderLinkRunsTheRowsStepAndFreesItselfAtItsLastReference) {
  TDsRows header;
  Define(header);
  TDataSource src(nullptr);
  src.SetDataSet(&header);
  IRef<TDsHeaderRows> rows = MakeObj<TDsHeaderRows>();
  {
    // Held by reference only: when this IRef leaves the block, the link deletes itself.
    IRef<IZvHeaderDataLink> link(new TZvHeaderDataLink());
    link->SetRowsDataSet(rows.get());
    link->SetDataSource(&src);
    header.Open();
    EXPECT_TRUE(link->Active());
    EXPECT_EQ(link->GetDataSet(), &header);
    // Opening the header makes one step and closing it another, so the rows set is told of both
    // changes.
    EXPECT_EQ(rows->Steps, 1);
    header.Close();
    EXPECT_EQ(rows->Steps, 2);
    // Detached from the source before the last reference goes; header and source outlive the link.
    link->SetDataSource(nullptr);
  }
  // The link is gone (ASan reports a leak or a use after free otherwise).
}

}  // namespace

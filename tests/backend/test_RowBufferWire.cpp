// The row-buffer wire form: envelopes with and without the structure, the
// checks on what is read, and the conversions to and from parameters.
#include <gtest/gtest.h>

#include "RowBufferSupport.h"
#include "TestSupport.h"
#include "uError.h"
#include "uTCPFrames.h"

namespace {
// Saves with ASave through the memory pair and loads into ATarget.
template <class F>
void Travel(F&& ASave, TZvCustomRowBuffer& ATarget) {
  // Both ends belong to one in-memory pipe, so the whole envelope is written and sent before the
  // load starts. No second thread is needed.
  auto pipe = TZvMemoryPipe::New();
  pipe.Writer->BeginWrite();
  ASave(*pipe.Writer);
  pipe.Writer->EndWrite();
  pipe.Writer->Send();
  pipe.Reader->BeginRead();
  ATarget.NetLoad(*pipe.Reader);
  // Reached only when the load raised nothing. Zero bytes left means NetLoad consumed exactly what
  // the save wrote.
  EXPECT_EQ(pipe.Reader->GetBytesLeft(), 0);
}

// Returns 0 when AProc raises nothing. Only ZvError is caught, so another kind of exception leaves
// this function and fails the test instead of passing as a wrong code.
int ErrorCode(const std::function<void()>& AProc) {
  try {
    AProc();
  } catch (const ZvError& e) {
    return e.ErrorCode();
  }
  return 0;
}

// A reader over one frame of the given primitives.
struct TFrame {
  // The frame owns both ends of the pipe, so it must outlive the references that w() and Done()
  // hand out. Done() sends what was written and opens the frame for reading, so all writing comes
  // before it.
  TZvMemoryPipe pipe = TZvMemoryPipe::New();
  IZvTCPWriter& w() { return *pipe.Writer; }
  IZvTCPReader& Done() {
    pipe.Writer->Send();
    pipe.Reader->BeginRead();
    return *pipe.Reader;
  }
};
}  // namespace

TEST(RowBufferWire, InputBufferWithStructure) {
  TZvInputRowBuffer in;
  in.NewIntData(u"X", 5);
  auto rec = MakeObj<TRecordingWriter>();
  in.NetSaveS(*rec);
  std::string sum = S8(in.Structure().GetStructureCheckSum());
  ASSERT_EQ(sum.size(), 26u);
  // Trace of the long form: version 0, structure flag true, one column X of type 3 with a 5-byte
  // slot at offset 0 and MaxStrSize 0, record size 5, check sum. Then the row: size 5, the value 5
  // as four little-endian bytes with the closing byte 4E, and a false flag, as there is no blob
  // column.
  EXPECT_EQ(rec->Text(), "I0 B1 I1 S\"X\" I3 I5 I0 I0 I5 S\"" + sum + "\" I5 R[05 00 00 00 4E] B0");
  // An input buffer travels only with its structure; asking it for the short form ends in an
  // assertion.
  EXPECT_RAISES_PREFIX(in.NetSave(*rec), EAssertionFailed, "NotSupported");

  // The receiver takes the structure and its identity, then the short form
  // of a copy carrying the same identity.
  TZvRowBuffer receiver;
  Travel([&](IZvTCPWriter& w) { in.NetSaveS(w); }, receiver);
  EXPECT_EQ(receiver.GetIntData(0), 5);
  TZvRowBuffer copy;
  copy.AssignFrom(&in);
  copy.SetIntData(0, 6);
  auto shortRec = MakeObj<TRecordingWriter>();
  copy.NetSave(*shortRec);
  // In the short form the flag is false and the check sum alone stands for the column list and
  // record size. The row part keeps its layout; only the value changed from 5 to 6.
  EXPECT_EQ(shortRec->Text(), "I0 B0 S\"" + sum + "\" I5 R[06 00 00 00 4E] B0");
  Travel([&](IZvTCPWriter& w) { copy.NetSave(w); }, receiver);
  EXPECT_EQ(receiver.GetIntData(0), 6);

  // Identical columns built locally are another structure.
  TZvRowBuffer local;
  AddColumns(local, {{u"X", dtInteger}});
  // The short form is matched by check sum, not by comparing columns. A buffer with the same
  // column X but a check sum of its own refuses the row with 12201, so a receiver must first get
  // the long form or a copy of the structure.
  EXPECT_EQ(ErrorCode([&] { Travel([&](IZvTCPWriter& w) { copy.NetSave(w); }, local); }), 12201);
}

TEST(RowBufferWire, VersionsAndEmptyStructures) {
  TZvBatchRowsBuffer batch;
  TZvParameters p;
  p.NewFromDataType(dtInteger, u"A")->SetAsInteger(1);
  batch.NewRowFromParameters(&p);
  TZvMultiRowsBuffer multi;
  // The version number tells the kinds of buffer apart, so a batch envelope is refused by a
  // multi-row buffer although both hold several rows.
  EXPECT_RAISES(Travel([&](IZvTCPWriter& w) { batch.NetSaveS(w); }, multi), ZvError,
                u"Cannot load data because of data version.");
  EXPECT_RAISES_PREFIX(batch.NetSave(*MakeObj<TRecordingWriter>()), EAssertionFailed, "NotSupported");

  TZvInputRowBuffer empty;
  auto rec = MakeObj<TRecordingWriter>();
  empty.NetSaveS(*rec);
  EXPECT_EQ(rec->Items().size(), 5u);  // version, flag, no columns, record size, check sum
  TZvInputRowBuffer intoInput;
  Travel([&](IZvTCPWriter& w) { empty.NetSaveS(w); }, intoInput);
  // An input buffer accepts a structure without columns, while the plain row buffer below refuses
  // the same envelope by assertion.
  EXPECT_EQ(intoInput.Structure().FieldCount(), 0);
  TZvRowBuffer intoRow;
  EXPECT_RAISES_PREFIX(Travel([&](IZvTCPWriter& w) { empty.NetSaveS(w); }, intoRow), EAssertionFailed,
                       "Check structure!");
  TZvRowBuffer noMemory;
  AddColumns(noMemory, {{u"A", dtInteger}});
  // The structure has a column, but no row was ever created. Saving must stop here, as there are
  // no record bytes to send.
  EXPECT_THROW(noMemory.NetSaveS(*rec), EAssertionFailed);
}

TEST(RowBufferWire, MultiRowsWithBlobs) {
  TZvMultiRowsBuffer src;
  AddColumns(src, {{u"ID", dtString, 10},
                   {u"N", dtInteger},
                   {u"L", dtInt64},
                   {u"F", dtFloat},
                   {u"B", dtVarBytes},
                   {u"M", dtMemo}});
  for (int i = 0; i < 3; ++i) {
    src.NewRow();
    src.SetStrData(0, u"row" + IntToStr(i));
    // The first argument of TMaybe is the "is nothing" flag, so row 1 holds a null and rows 0 and
    // 2 hold their index.
    src.SetIntDataN(1, TMaybe<int32_t>(i == 1, i));
    // Row 1 stores 2 to the 40th, which a path that narrowed the value to 32 bits would lose.
    src.SetIntData(2, int64_t(i) << 40);
    src.SetFloatData(3, i + 0.25);
    // Blob lengths are 0, 1 and 2, so the empty blob travels next to filled ones.
    src.SetBlobData(4, i == 0 ? TBytes{} : TBytes(static_cast<size_t>(i), static_cast<uint8_t>(i)));
    src.SetMemoData(5, u"memo " + IntToStr(i));
  }
  TZvMultiRowsBuffer dst;
  Travel([&](IZvTCPWriter& w) { src.NetSaveS(w); }, dst);
  ASSERT_EQ(dst.RowCount(), 3);
  // The load makes room for exactly the rows it read, with nothing spare.
  EXPECT_EQ(dst.AvailableRows(), 3);
  // Both buffers have to stand on the same row during the compare: src starts at its first row
  // here and moves on at the end of each callback.
  src.FirstRow();
  dst.Each([&](TZvCustomRowBuffer& r, int32_t i) {
    EXPECT_EQ(S8(r.Text(false)), S8(src.Text(false))) << i;
    EXPECT_EQ(r.GetIntDataN(1).GetIsNothing(), i == 1);
    src.NextRow();
  });
  // A fourth row keeps the three loaded.
  dst.NewRow();
  // There was no spare room after the load, so the fourth row makes the buffer grow from 3 to 6.
  // Going back to the third row then shows that its memo survived the move to the larger block.
  EXPECT_EQ(dst.AvailableRows(), 6);
  dst.FirstRow();
  dst.NextRow();
  dst.NextRow();
  EXPECT_EQ(dst.GetMemoData(5), u"memo 2");

  // An empty blob is an Integer 0 without Raw.
  auto rec = MakeObj<TRecordingWriter>();
  src.NetSave(*rec);
  std::string t = rec->Text();
  // In the first row the true flag announces blobs, B is the length 0 with no bytes after it, and
  // M follows at once: "memo 0" is 6 characters, hence 12 bytes.
  EXPECT_NE(t.find("B1 I0 I12 R["), std::string::npos) << t;

  // The short form into the buffer that holds the structure.
  src.SetIntData(1, 99);
  // dst took over the check sum with the long form, so the short form is accepted now. The load
  // replaces the rows instead of adding to them: dst held 4 and ends with 3.
  Travel([&](IZvTCPWriter& w) { src.NetSave(w); }, dst);
  EXPECT_EQ(dst.RowCount(), 3);
}

TEST(RowBufferWire, ZeroRows) {
  TZvParamMultiRowsBuffer src;
  AddColumns(src, {{u"N", dtInteger}});
  auto rec = MakeObj<TRecordingWriter>();
  src.NetSave(*rec);
  // The row count 0 is the last item; neither record bytes nor a blob flag follow it.
  EXPECT_EQ(rec->Items().back(), "I0");
  TZvParamMultiRowsBuffer dst;
  Travel([&](IZvTCPWriter& w) { src.NetSaveS(w); }, dst);
  EXPECT_EQ(dst.RowCount(), 0);
  EXPECT_TRUE(dst.IsRowBufferNil());
  // Room for 0 rows: the next row starts a fresh block of 100.
  dst.NewRow();
  dst.SetIntData(0, 3);
  EXPECT_EQ(dst.AvailableRows(), 100);
  EXPECT_EQ(dst.GetIntData(u"N"), 3);
}

// A filled buffer that a failed load must leave as it was.
void FillKept(TZvMultiRowsBuffer& ABuffer) {
  // The VarBytes column makes the buffer own data outside its rows. Blobs of 1, 2 and 3 bytes show
  // whether a failed load released or replaced any of them.
  AddColumns(ABuffer, {{u"KEEP", dtInteger}, {u"B", dtVarBytes}});
  for (int32_t i = 0; i < 3; ++i) {
    ABuffer.NewRow();
    ABuffer.SetIntData(0, 10 + i);
    ABuffer.SetBlobData(1, TBytes(static_cast<size_t>(i + 1), static_cast<uint8_t>(i)));
  }
}

void ExpectKept(TZvMultiRowsBuffer& ABuffer, const char* AWhat) {
  // ASSERT returns from this helper only, before the fields of a changed structure are read; the
  // calling test goes on. AWhat names the case in the output.
  ASSERT_EQ(ABuffer.Structure().FieldCount(), 2) << AWhat;
  EXPECT_EQ(S8(ABuffer.Structure().Fields(0).fFieldName), "KEEP") << AWhat;
  ASSERT_EQ(ABuffer.RowCount(), 3) << AWhat;
  ABuffer.Each([&](TZvCustomRowBuffer& r, int32_t i) {
    EXPECT_EQ(r.GetIntData(0), 10 + i) << AWhat;
    EXPECT_EQ(r.GetBlobData(1), TBytes(static_cast<size_t>(i + 1), static_cast<uint8_t>(i))) << AWhat;
  });
}

TEST(RowBufferWire, MalformedInputIsRefusedWholeAndLeavesTheBufferAsItWas) {
  // Count, then one column: name, type, slot, offset, MaxStrSize; record size.
  struct TColumn {
    int32_t type, slot, offset;
  };
  // Writes a long envelope up to and including the check sum; the caller adds the row count and
  // the data.
  auto structure = [](IZvTCPWriter& w, std::vector<TColumn> cols, int32_t record) {
    w.WriteInteger(1);  // version of multi-row buffers
    w.WriteBoolean(true);
    w.WriteInteger(static_cast<int32_t>(cols.size()));
    for (auto& c : cols) {
      w.WriteString(u"C");
      w.WriteInteger(c.type);
      w.WriteInteger(c.slot);
      w.WriteInteger(c.offset);
      w.WriteInteger(0);
    }
    w.WriteInteger(record);
    w.WriteString(u"SUM");
  };
  // Each column is type, slot, offset. An Integer slot is 5 bytes, and a string slot is 5 plus two
  // per character, so 8 cannot occur. In the gap case the first slot ends at 5 and the second
  // starts at 6. A billion rows of 5 bytes is 5,000,000,000 bytes, more than the frame holds and
  // more than 32 bits can count.
  struct {
    const char* what;
    std::vector<TColumn> cols;
    int32_t record, rows;
  } cases[] = {
      {"column type 7", {{7, 9, 0}}, 9, 0},
      {"dtInteger slot of 9", {{3, 9, 0}}, 9, 0},
      {"odd string slot", {{1, 8, 0}}, 8, 0},
      {"gap between slots", {{3, 5, 0}, {3, 5, 6}}, 11, 0},
      {"record below the slots", {{3, 5, 0}}, 4, 0},
      {"type beyond the enumeration", {{99, 5, 0}}, 5, 0},
      {"a billion rows in a short frame", {{3, 5, 0}}, 5, 1000000000},
      {"negative row count", {{3, 5, 0}}, 5, -1},
  };
  for (auto& c : cases) {
    TFrame f;
    structure(f.w(), c.cols, c.record);
    f.w().WriteInteger(c.rows);
    // These 52 zero bytes give a load that wrongly accepted the header something to read, so it
    // would not stop merely because the frame had ended.
    TBytes pad(100 - 4 * 12, 0);
    f.w().WriteBinary(pad.data(), static_cast<int32_t>(pad.size()));
    TZvMultiRowsBuffer m;
    FillKept(m);
    EXPECT_EQ(ErrorCode([&] { m.NetLoad(f.Done()); }), 12201) << c.what;
    ExpectKept(m, c.what);
  }

  // A string prefix beyond its slot: the structure was sound, the row is not.
  TFrame f;
  structure(f.w(), {{1, 9, 0}}, 9);
  f.w().WriteInteger(1);
  // A 9-byte slot has a 4-byte prefix, 4 bytes of text and a closing byte. The prefix claims 6,
  // which would run over the closing byte and past the record. The header is valid, so the kept
  // buffer must survive a failure found only in the row data.
  uint8_t row[9] = {6, 0, 0, 0, 'a', 0, 'b', 0, 'N'};
  f.w().WriteBinary(row, 9);
  f.w().WriteBoolean(false);
  TZvMultiRowsBuffer m;
  FillKept(m);
  EXPECT_EQ(ErrorCode([&] { m.NetLoad(f.Done()); }), 12201);
  ExpectKept(m, "string prefix beyond its slot");

  // A record size no frame carries, even without columns.
  TFrame huge;
  huge.w().WriteInteger(0);
  huge.w().WriteBoolean(true);
  huge.w().WriteInteger(0);
  // Without columns there are no slots to check the record size against, so the size itself has to
  // be refused before memory is set aside for it.
  huge.w().WriteInteger(2000000000);
  huge.w().WriteString(u"SUM");
  TZvInputRowBuffer in;
  EXPECT_EQ(ErrorCode([&] { in.NetLoad(huge.Done()); }), 12201);

  // A short frame fails in the channel.
  TFrame s;
  // Only the version is in the frame, so reading the structure flag runs out of data. That error
  // comes from the reader as ETCPError, not as code 12201.
  s.w().WriteInteger(1);
  TZvMultiRowsBuffer m2;
  EXPECT_THROW(m2.NetLoad(s.Done()), ETCPError);
}

TEST(RowBufferWire, ParametersBothWays) {
  TZvParameters p;
  p.NewFromDataType(dtDate, u"D")->SetAsDateTime(45000.5);
  p.NewFromDataType(dtBoolean, u"B")->SetAsBoolean(true);
  p.NewFromDataType(dtString, u"S")->SetAsString(u"text");
  p.NewFromDataType(dtInteger, u"I")->SetAsInteger(-4);
  p.NewFromDataType(dtInt64, u"L")->SetAsInt64(int64_t(1) << 50);
  p.NewFromDataType(dtVarBytes, u"R")->SetAsBytes(TBytes{1, 2});
  p.NewFromDataType(dtMemo, u"M")->SetAsString(u"long text");
  TZvInputRowBuffer in;
  in.NewFromParams(&p);
  // A nil parameter list adds no columns; the count below stays at 7.
  in.NewFromParams(nullptr);
  TZvParameters back;
  in.CreateParameters(&back);
  ASSERT_EQ(back.Count(), 7);
  // The row knows fewer types than the parameters do, so the way back is not exact: a Date returns
  // as Float with its value intact, and the Boolean true as the String "A".
  EXPECT_EQ(back.GetParam(0)->GetDataType(), dtFloat);
  EXPECT_EQ(back.GetParam(0)->GetAsFloat(), 45000.5);
  EXPECT_EQ(back.GetParam(1)->GetDataType(), dtString);
  EXPECT_EQ(back.GetParam(1)->GetAsString(), u"A");
  EXPECT_EQ(back.GetParam(3)->GetAsInteger(), -4);
  EXPECT_EQ(back.GetParam(4)->GetAsInt64(), int64_t(1) << 50);
  EXPECT_EQ(back.GetParam(5)->GetAsBytes(), (TBytes{1, 2}));
  EXPECT_EQ(back.GetParam(6)->GetAsString(), u"long text");

  TZvInputRowBuffer copy;
  in.SetIntDataN(3, TMaybe<int32_t>(true, 0));
  copy.Assign(&in);
  EXPECT_EQ(S8(copy.Text(false)), S8(in.Text(false)));
  EXPECT_TRUE(copy.GetIntDataN(3).GetIsNothing());
  // The string slot was sized from the value: "text" has 4 characters of 2 bytes, plus 5, which
  // gives 13.
  EXPECT_EQ(copy.Structure().Fields(2).fBufferSize, 2 * 4 + 5);

  // A batch keeps strings out of the rows, any length.
  TZvBatchRowsBuffer batch;
  TZvParameters row;
  row.NewFromDataType(dtString, u"S")->SetAsString(UnicodeString(500, u'x'));
  row.NewFromDataType(dtBoolean, u"B")->SetAsBoolean(false);
  row.NewFromDataType(dtDateTime, u"T")->SetAsDateTime(2.5);
  batch.NewRowFromParameters(&row);
  batch.NewRowFromParameters(&row);
  EXPECT_EQ(batch.RowCount(), 2);
  EXPECT_EQ(batch.GetStrData(0).size(), 500u);
  // The Boolean false is kept as the text "N", the counterpart of "A" for true.
  EXPECT_EQ(batch.GetStrData(1), u"N");
  batch.UpdateMaxStrSize();
  // MaxStrSize counts bytes: 500 characters of 2 bytes make 1000. It is part of the structure, so
  // updating it before NetSaveS is what lets batch2 receive it.
  EXPECT_EQ(batch.Structure().Fields(0).MaxStrSize, 1000);
  TZvBatchRowsBuffer batch2;
  Travel([&](IZvTCPWriter& w) { batch.NetSaveS(w); }, batch2);
  EXPECT_EQ(batch2.GetStrData(0).size(), 500u);
  EXPECT_EQ(batch2.Structure().Fields(0).MaxStrSize, 1000);

  TZvParameters longName;
  longName.NewFromDataType(dtInteger, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234")->SetAsInteger(1);
  TZvBatchRowsBuffer b3;
  b3.CreateStructure(&longName);
  b3.NewRow();
  // The name has 31 characters. Creating the structure and a row accepts it; the assertion comes
  // when the row is filled.
  EXPECT_THROW(b3.FillFromParameters(&longName), EAssertionFailed);
  TZvParameters wrongType;
  wrongType.NewFromDataType(dtInteger, u"S")->SetAsInteger(1);
  // The batch made its column S from a String parameter, so an Integer parameter of the same name
  // does not fit it.
  EXPECT_THROW(batch.FillFromParameters(&wrongType), EAssertionFailed);
}

// Row buffers: slot layout, typed access and its conversions, null flags,
// out-of-row blocks, copying, growth, identity and texts.
#include <gtest/gtest.h>

#include "RecordingWriter.h"
#include "RowBufferSupport.h"
#include "TestSupport.h"
#include "uError.h"

// A slot is the data followed by one flag byte: 4 + 1 for an integer, 8 + 1 for a float, a date or
// an Int64, and 12 + 1 for a blob or memo, whose content lies outside the row. A string takes 2 *
// length + 5, so length 4 gives 13. Names that end in _ID, and OBJID, count as at least 10
// characters in any case, which gives 25. A longer length stands, so 15 gives 35, and the bare
// name ID gets no minimum.
TEST(RowBufferField, SlotSizes) {
  struct {
    const char16_t* name;
    TZvDataType type;
    int len;
    int slot;
  } cases[] = {
      {u"ORDER_ID", dtString, 4, 25}, {u"OBJID", dtString, 4, 25}, {u"objid", dtString, 4, 25},
      {u"x_iD", dtString, 4, 25},     {u"ORDER_ID", dtString, 15, 35}, {u"NAME", dtString, 4, 13},
      {u"ID", dtString, 4, 13},       {u"_ID", dtString, 0, 25},    {u"N", dtInteger, 0, 5},
      {u"F", dtFloat, 0, 9},          {u"D", dtDateTime, 0, 9},     {u"L", dtInt64, 0, 9},
      {u"B", dtVarBytes, 0, 13},      {u"M", dtMemo, 0, 13},
  };
  for (auto& c : cases) {
    TZvRowBufferField f;
    f.Init(c.name, c.type, c.len);
    EXPECT_EQ(f.fBufferSize, c.slot) << S8(c.name);
  }
  TZvRowBufferField f;
  // Boolean is no column type of its own. Booleans are read and written through string columns, as
  // the next test shows.
  EXPECT_THROW(f.Init(u"X", dtBoolean, 1), EAssertionFailed);
  f.Init(u"N", dtInteger, 0);
  EXPECT_THROW(f.GetCharLength(), ZvError);
  f.Init(u"S", dtString, 7);
  EXPECT_EQ(f.GetCharLength(), 7);
}

TEST(RowBuffer, FreshValuesAndNulls) {
  TZvRowBuffer b;
  AddColumns(b, {{u"I", dtInteger}, {u"S", dtString, 4}, {u"F", dtFloat}, {u"L", dtInt64}});
  // Columns are defined but there is no row yet. The reads below still work and give zero, the
  // empty text and false, and none of them counts as null.
  EXPECT_TRUE(b.IsRowBufferNil());
  EXPECT_EQ(b.GetIntData(0), 0);
  EXPECT_TRUE(b.GetIntDataN(0).GetIsJust());
  EXPECT_EQ(b.GetStrData(1), u"");
  EXPECT_FALSE(b.GetBoolData(1));
  EXPECT_TRUE(b.GetBoolDataN(1).GetIsJust());
  EXPECT_TRUE(b.GetFloatDataN(2).GetIsJust());
  EXPECT_TRUE(b.GetInt64DataN(3).GetIsJust());

  // A null keeps the bytes that came with it; the flag byte holds "A".
  b.SetIntDataN(0, TMaybe<int32_t>(true, 77));
  b.SetStrDataN(1, TMaybe<UnicodeString>(true, u"ab"));
  EXPECT_TRUE(b.GetIntDataN(0).GetIsNothing());
  EXPECT_EQ(b.GetIntData(0), 77);
  EXPECT_EQ(b.GetStrData(1), u"ab");
  TBytes row = RowBytes(b);
  EXPECT_EQ(row[4], 'A');
  // The integer slot takes 5 bytes. The string slot after it has 12 bytes of data, so its flag is
  // at offset 17.
  EXPECT_EQ(row[5 + 12], 'A');
  // Writing a plain value also clears the null flag.
  b.SetIntData(0, 1);
  EXPECT_EQ(RowBytes(b)[4], 'N');
  b.SetBoolData(1, true);
  EXPECT_TRUE(b.GetBoolData(1));
  // A lower-case a in the string column reads as true as well.
  b.SetStrData(1, u"a");
  EXPECT_TRUE(b.GetBoolData(1));
}

// Names are cut to 30 characters when a column is defined, but not when one is looked up. The full
// 31-character name therefore finds nothing, while its first 30 characters match in any letter
// case.
TEST(RowBuffer, NamesKeepThirtyCharacters) {
  TZvParamRowBuffer b;
  UnicodeString name31 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
  AddColumns(b, {{name31, dtInteger}});
  EXPECT_EQ(b.Structure().Fields(0).fFieldName, name31.substr(0, 30));
  EXPECT_EQ(b.Structure().FindField(name31), -1);
  EXPECT_EQ(b.Structure().FindField(u"abcdefghijklmnopqrstuvwxyz0123"), 0);
  EXPECT_THROW(b.GetIntData(StringView(name31)), EAssertionFailed);
}

TEST(RowBuffer, ReadingConverts) {
  TZvParamRowBuffer b;
  AddColumns(b, {{u"BIG", dtInt64}, {u"F", dtFloat}, {u"I", dtInteger}, {u"S", dtString, 3}, {u" ", dtString, 3}});
  // One more than the largest 32-bit integer, so the value fits the column but not the Integer
  // that is asked for.
  b.SetIntData(0, int64_t(2147483648LL));
  try {
    b.GetIntData(0);
    FAIL() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 12200);
    EXPECT_EQ(e.Severity(), esFatal);
    EXPECT_EQ(S8(e.Message()), "Metoda TZvCustomRowBuffer.GetIntData:\r\nData sloupce \"BIG\" nelze číst jako typ "
                               "\"dtInteger\", data načtená z databáze jsou typu \"dtInt64\" a obsahují větší "
                               "hodnotu, než se vejde do typu Integer.");
  }
  // The lowest 32-bit integer still fits, which checks the other end of the range.
  b.SetIntData(0, int64_t(-2147483648LL));
  EXPECT_EQ(b.GetIntData(0), INT32_MIN);
  EXPECT_EQ(b.GetFloatData(0), -2147483648.0);
  b.SetFloatData(1, -2.7);
  // Fractions are cut off toward zero, so -2.7 gives -2 and not -3.
  EXPECT_EQ(b.GetIntData(1), -2);
  EXPECT_EQ(b.GetInt64Data(1), -2);
  b.SetFloatData(1, 1e300);
  EXPECT_THROW(b.GetIntData(1), ZvError);
  EXPECT_THROW(b.GetInt64Data(1), ZvError);
  b.SetIntData(2, 7);
  EXPECT_EQ(b.GetInt64Data(u"I"), 7);
  EXPECT_EQ(b.GetFloatData(u"i"), 7.0);
  EXPECT_RAISES(b.GetFloatData(3), ZvError,
                u"Metoda TZvCustomRowBuffer.GetFloatData:\r\nData sloupce \"S\" nelze číst jako typ \"dtFloat\", "
                u"data načtená z databáze jsou typu \"dtString\".");
  // A column with a blank name is shown in the message by a fixed replacement text.
  EXPECT_RAISES(b.GetInt64Data(4), ZvError,
                u"Metoda TZvCustomRowBuffer.GetInt64Data:\r\nData sloupce \"<neznámý název>\" nelze číst jako typ "
                u"\"dtInt64\", data načtená z databáze jsou typu \"dtString\".");
}

// Writing does not convert between types, unlike reading. A wrong type, a text that is too long or
// a wrong index raises an assertion, and the row must stay the same byte for byte.
TEST(RowBuffer, MismatchesAreRefusedBeforeAnyByteMoves) {
  TZvRowBuffer b;
  AddColumns(b, {{u"S", dtString, 4}, {u"N", dtInteger}, {u"B", dtVarBytes}});
  b.SetStrData(0, u"abcd");
  b.SetIntData(1, 42);
  TBytes before = RowBytes(b);
  EXPECT_THROW(b.SetStrData(0, u"abcdef"), EAssertionFailed);
  EXPECT_THROW(b.SetIntData(0, 5), EAssertionFailed);
  // The 64-bit overload is refused on an Integer column even though 5 would fit.
  EXPECT_THROW(b.SetIntData(1, int64_t(5)), EAssertionFailed);
  EXPECT_THROW(b.SetFloatData(1, 1.0), EAssertionFailed);
  EXPECT_THROW(b.SetStrData(1, u"x"), EAssertionFailed);
  EXPECT_THROW(b.GetStrData(1), EAssertionFailed);
  EXPECT_THROW(b.SetMemoData(2, u"x"), EAssertionFailed);
  // There are three columns, so index 3 is the first one past the end.
  EXPECT_THROW(b.GetIntData(3), EAssertionFailed);
  EXPECT_EQ(RowBytes(b), before);
  EXPECT_EQ(b.GetStrData(0), u"abcd");
  EXPECT_EQ(b.GetIntData(1), 42);
}

TEST(RowBuffer, TextsOfColumns) {
  TZvInputRowBuffer b;
  b.NewIntData(u"A", 5);
  b.NewBlobData(u"B", TBytes{0x0A, 0xFF});
  EXPECT_EQ(S8(b.Text(false)), "A=5;B=0AFF;");
  // The multi-line form puts a line break between columns but none after the last.
  EXPECT_EQ(S8(b.Text(true)), "A=5;\r\nB=0AFF;");
  EXPECT_EQ(S8(b.Structure().Text()), "A;B");
  // Text prints a blob as hexadecimal digits, but asking for that one column as text is an error.
  EXPECT_RAISES(b.GetDataAsString(1), ZvError, u"Data typu BLOB nelze vrátit jako text");

  TZvInputRowBuffer c;
  c.NewFloatData(u"D", 2.5, dtDateTime);
  c.NewMemoData(u"M", u"memo");
  c.NewInt64Data(u"L", -3);
  c.NewFloatData(u"F", 1.5);
  try {
    c.GetDataAsString(0);
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_TRUE(S8(e.Message()).starts_with("11 (")) << S8(e.Message());
  }
  // The date column cannot be turned into text, and that makes the text of the whole row fail.
  EXPECT_THROW(c.Text(false), EAssertionFailed);
  EXPECT_EQ(c.GetDataAsString(1), u"memo");
  EXPECT_EQ(c.GetDataAsString(2), u"-3");
  EXPECT_EQ(c.GetDataAsString(3), u"1,5");
}

// Hash is fixed by the column definitions, so known layouts have known values. The check sum
// instead identifies one particular structure: it stays the same between calls, differs for
// another buffer with equal columns, goes along with AssignFrom and changes when a column is
// added.
TEST(RowBufferStructure, HashIdentityAndReplacements) {
  TZvRowBuffer a;
  AddColumns(a, {{u"A", dtInteger}});
  EXPECT_EQ(S8(a.Structure().Hash()), "748587F6");
  TZvRowBuffer b;
  AddColumns(b, {{u"ID", dtString, 10}, {u"X", dtInt64}});
  EXPECT_EQ(S8(b.Structure().Hash()), "31C7E710");
  EXPECT_FALSE(b.Structure().HasReplacements());
  TZvRowBuffer r;
  // Leading blanks do not hide the @{ mark in a column name.
  AddColumns(r, {{u"X", dtInteger}, {u"  @{P}", dtInteger}});
  EXPECT_TRUE(r.Structure().HasReplacements());

  TZvRowBuffer a2;
  AddColumns(a2, {{u"A", dtInteger}});
  UnicodeString sum = a.Structure().GetStructureCheckSum();
  EXPECT_EQ(sum.size(), 26u);
  EXPECT_NE(sum, a2.Structure().GetStructureCheckSum());
  EXPECT_EQ(sum, a.Structure().GetStructureCheckSum());
  TZvRowBuffer copy;
  copy.AssignFrom(&a);
  EXPECT_EQ(copy.Structure().GetStructureCheckSum(), sum);
  AddColumns(copy, {{u"B", dtInteger}});
  EXPECT_NE(copy.Structure().GetStructureCheckSum(), sum);
}

TEST(RowBuffer, BlobsAreOwnedAndFreed) {
  TZvRowBuffer src;
  AddColumns(src, {{u"B", dtVarBytes}, {u"M", dtMemo}, {u"N", dtInteger}});
  src.SetBlobData(0, TBytes{1, 2, 3});
  src.SetMemoData(1, u"žluť");
  src.SetIntData(2, 9);
  TZvRowBuffer dst;
  dst.AssignFrom(&src);
  // Overwriting the source after the copy shows that dst has its own blocks and does not share
  // them.
  src.SetBlobData(0, TBytes{7});
  EXPECT_EQ(dst.GetBlobData(0), (TBytes{1, 2, 3}));
  EXPECT_EQ(dst.GetMemoData(1), u"žluť");
  EXPECT_EQ(dst.GetStrData(1), u"žluť");
  EXPECT_EQ(dst.GetIntData(2), 9);
  // The row itself plus the blocks outside it: 3 bytes of blob and 4 characters of memo at 2 bytes
  // each.
  EXPECT_EQ(dst.GetDataSize(), src.Structure().RecordSize() + 3 + 8);
  EXPECT_EQ(dst.GetAllocatedSize(0), 12 + 3);

  TMemoryStream empty;
  dst.SetBlobData(0, empty);
  // The pointer starts out non-null, so the check below proves that reading an empty blob sets it
  // to null.
  const void* p = &p;
  EXPECT_EQ(dst.GetBlobData(0, p), 0);
  EXPECT_EQ(p, nullptr);
  TMemoryStream out;
  // The stream already holds 3 bytes. A size of 8 afterwards, and not 11, shows that the memo
  // replaces the old content.
  out.WriteBuffer("xyz", 3);
  dst.GetMemoData(1, out);
  EXPECT_EQ(out.Size(), 8);
  TMemoryStream in(TBytes{4, 5});
  // The stream stands at its end, yet both bytes are stored, so the position does not matter.
  in.Seek(0, soEnd);
  dst.SetBlobData(0, in);
  EXPECT_EQ(dst.GetBlobData(0), (TBytes{4, 5}));
  // A blob marked as null keeps its content too.
  dst.SetBlobDataN(0, TMaybe<TBytes>(true, TBytes{6}));
  EXPECT_TRUE(dst.GetBlobDataN(0).GetIsNothing());
  EXPECT_EQ(dst.GetBlobData(0), (TBytes{6}));
}

TEST(RowBuffer, AssignmentsRefused) {
  TZvBatchRowsBuffer batch;
  TZvMultiRowsBuffer multi;
  EXPECT_RAISES_PREFIX(batch.AssignFrom(&multi), EAssertionFailed, "NotSupported");
  TZvRowBuffer single;
  AddColumns(single, {{u"A", dtInteger}});
  EXPECT_RAISES_PREFIX(multi.AssignFrom(&batch), EAssertionFailed, "This assignment is not implemented");
  EXPECT_RAISES_PREFIX(single.AssignFrom(&batch), EAssertionFailed, "This assignment is not implemented");
  // The structure of an input row is locked against adding fields directly until the update hack
  // is switched on.
  TZvInputRowBuffer input;
  EXPECT_RAISES_PREFIX(input.Structure().AddNewField(), EAssertionFailed, "Cannot change structure!");
  input.Structure().SetUpdateHack(true);
  EXPECT_NO_THROW(input.Structure().AddNewField()->Init(u"X", dtInteger, 0));
}

// The block of rows has to grow when it is full, and neither the rows nor the blobs they own may
// be lost. The first buffer goes from 100 to 200 rows, the large one from 150000 to 250000.
TEST(MultiRowsBuffer, GrowthKeepsRows) {
  TZvMultiRowsBuffer m;
  AddColumns(m, {{u"N", dtInteger}, {u"B", dtVarBytes}});
  EXPECT_EQ(m.AvailableRows(), 100);
  for (int i = 0; i < 101; ++i) {
    m.NewRow();
    m.SetIntData(0, i);
    m.SetBlobData(1, TBytes{static_cast<uint8_t>(i)});
  }
  EXPECT_EQ(m.AvailableRows(), 200);
  EXPECT_EQ(m.RowCount(), 101);
  m.Each([](TZvCustomRowBuffer& r, int32_t i) {
    EXPECT_EQ(r.GetIntData(0), i);
    EXPECT_EQ(r.GetBlobData(1), (TBytes{static_cast<uint8_t>(i)}));
  });
  // The cursor stands past the last used row: that row reads zero.
  EXPECT_EQ(m.GetIntData(0), 0);

  TZvMultiRowsBuffer big;
  AddColumns(big, {{u"N", dtInteger}});
  big.GuessRowsCount(150000);
  for (int i = 0; i < 150000; ++i) big.NewRow();
  // Writes to the last row that fits, so the NewRow after it has to grow the block. The value is
  // then looked up again by stepping 149999 rows on from the first.
  big.SetIntData(0, 5);
  big.NewRow();
  EXPECT_EQ(big.AvailableRows(), 250000);
  big.FirstRow();
  for (int i = 0; i < 149999; ++i) big.NextRow();
  EXPECT_EQ(big.GetIntData(0), 5);

  // Once past every row of the block, access fails instead of reading on.
  TZvMultiRowsBuffer small;
  AddColumns(small, {{u"N", dtInteger}});
  // Room for exactly two rows, both used, so after Each the cursor is outside the block. In the
  // first buffer above it still stood on a free row.
  small.GuessRowsCount(2);
  small.NewRow();
  small.NewRow();
  small.Each([](TZvCustomRowBuffer&) {});
  EXPECT_THROW(small.GetIntData(0), EAssertionFailed);
}

TEST(MultiRowsBuffer, CopiesEveryRow) {
  TZvParamMultiRowsBuffer src;
  AddColumns(src, {{u"S", dtString, 5}, {u"M", dtMemo}});
  for (auto s : {u"a", u"bb", u"ccc"}) {
    src.NewRow();
    src.SetStrData(0, s);
    src.SetMemoData(1, UnicodeString(s) + u"!");
  }
  TZvMultiRowsBuffer dst;
  // Copies all rows with their memos and also the identity of the structure.
  dst.AssignFrom(&src);
  ASSERT_EQ(dst.RowCount(), 3);
  dst.FirstRow();
  dst.NextRow();
  EXPECT_EQ(dst.GetStrData(0), u"bb");
  EXPECT_EQ(dst.GetMemoData(1), u"bb!");
  EXPECT_EQ(dst.Structure().GetStructureCheckSum(), src.Structure().GetStructureCheckSum());
  src.FirstRow();
  EXPECT_EQ(src.GetStrData(u"s"), u"a");

  TZvRowBuffer one;
  // A single-row buffer takes one row of the source, here the first, where FirstRow has just put
  // the cursor.
  one.AssignFrom(&src);
  EXPECT_EQ(one.GetStrData(0), u"a");
  one.SetStrData(0, u"z");
  dst.FirstRow();
  // The other direction, from one row into a buffer of many. The row now has the changed text and
  // the memo that came with the first source row.
  dst.AssignFrom(&one);
  EXPECT_EQ(dst.GetStrData(0), u"z");
  EXPECT_EQ(dst.GetMemoData(1), u"a!");
}

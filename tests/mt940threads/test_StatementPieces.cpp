// A text of many MT940 statements read in pieces on several threads gives
// the statement, the answer and the failure reports of the reading of the
// whole text, for several banks' layouts and for texts whose statements
// lean on the one before them; a large statement file is decoded, and its
// rows' amounts checked, on several threads with the serial results.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "ChildProcess.h"
#include "OneProcessor.h"
#include "TestSupport.h"
#include "Threading.h"
#include "iZRLEncodings.h"
#include "uHBDEncoding.h"
#include "uHBDObj.h"
#include "uHBDSettings.h"
#include "uMT940Parsers.h"
#include "uParams.h"

namespace {
// A layout and the details of its transactions (field 86, one line each,
// taken in turn), with the references of their field 61.
struct Layout {
  const char* Name;
  TZvHBDBank Bank;
  std::vector<const char16_t*> Details;
  std::vector<const char16_t*> References;
  bool UseBookDate = false;
};

const Layout kLayouts[] = {
    {"CSOB",
     hbbCSOB_CZ,
     {u"111?20123/0300?21VS:0456?22SS:?23KS:0308?24Payment", u"030?20Foreign?22 4455?31DE89370400440532013000",
      u"040?00Other?20VS:9?25SS:1?26KS:0308"},
     {u"B1", u"B2"}},
    {"CS",
     hbbCS_CZ,
     {u"020?20KS:0308?21VS:777?22SS:55?230800/19 123?25Pay  for   ?26goods", u"030?22INV 2024-12345 X?25/123?26a",
      u"030?29/VS999/SS12/?30KS0308/"},
     {u"R1"}},
    {"Raiffeisen",
     hbbRaiff_CZ,
     {u"000?21KS0308?22VS123?25Rent?300800?3119-123", u"000?20Fee?23PUV EUR 12,50?27INV 55?31AT611904300234573201"},
     {u"I-GE-CC", u"GE-FT", u"GE-TT"},
     true},
    {"UniCredit",
     hbbUniCredit_CZ,
     {u"REF: 1 Najem VS: 777 KS: 0308 SS: 12 Z: NA 19-2000145399/0800",
      u"REF 55 EUR 100,00 KURS 25,10 Payment for goods PT Invoice 7 /VS 42", u"Just text"},
     {u"U1"}},
    {"Tatra",
     hbbTatra_SK,
     {u"000?20Shop?23150324?25000000000012345?26EUR?60K", u"000?21VS77?22SS5?23Text?61KS0308",
      u"000?23000000000010000?24?60Z"},
     {u"T1"}},
    {"ING",
     hbbING_CZ,
     {u"110~20AMT     CZK1,00~250308 123 9~26Novak Jan 0100 19 123456~27Note",
      u"110~25ignored 1 2 3 4 5 6~31CZ6508000000192000145399"},
     {u"RE123", u"PA1"}},
};

// What each statement of a generated text holds besides its rows.
struct Shape {
  int Statements = 12;
  int Rows = 7;
  // Statement numbers (field 28) differ from one statement to the next.
  bool NumbersDiffer = false;
  // This statement's number differs from the others' (all the same).
  int OddNumber = -1;
  // Field 64 only from this statement on (0-based), -1 for none.
  int DateFrom = 3;
  // The statements after the first name no own account and no opening
  // currency: they read those of the statement before them.
  bool Leaning = false;
  // The statements' last transactions have no details, and the statements
  // after the first start with details before their first transaction.
  bool OpenRows = false;
  // The statements end on their last details, without a closing balance.
  bool EndOnDetails = false;
  // This statement holds a transaction line without an amount.
  int Malformed = -1;
  // The statements after the first have no number (field 28) and their
  // transactions no details: their rows take the number read before.
  bool Unnumbered = false;
};

UnicodeString Text(const Layout& ALayout, const Shape& AShape) {
  UnicodeString t;
  int n = 0;
  for (int s = 0; s < AShape.Statements; ++s) {
    t += u"{1:F01CEKOCZPPAXXX0000000000}{2:I940CEKOCZPPXXXXN}{4:\r\n";
    t += u":20:STMT" + IntToStr(s) + u"\r\n";
    const bool leans = AShape.Leaning && s > 0;
    if (!leans) t += s % 2 ? u":25:0800/1234567890\r\n" : u":25:0300/99887766\r\n";
    if (!AShape.Unnumbered || s == 0)
      t += u":28C:" + IntToStr(AShape.NumbersDiffer ? 40 + s : s == AShape.OddNumber ? 46 : 45) + u"/001\r\n";
    if (!leans) t += s % 3 ? u":60F:C240130CZK1000,00\r\n" : u":60F:C240129EUR50,00\r\n";
    if (AShape.OpenRows && s > 0) t += u":86:" + UnicodeString(ALayout.Details[0]) + u"\r\n";
    for (int r = 0; r < AShape.Rows; ++r, ++n) {
      const UnicodeString amount = IntToStr(n * 37 % 1000) + u"," + IntToStr(10 + n % 90);
      const UnicodeString ref = ALayout.References[n % ALayout.References.size()];
      if (s == AShape.Malformed && r == 2)
        t += u":61:2401310131CNTRFNONREF//" + ref + u"\r\n";
      else if (n % 4 == 1)
        t += u":61:240131D" + amount + u"NTRFNONREF//" + ref + u"\r\n";
      else
        t += u":61:24013" + IntToStr(n % 2) + u"0131C" + amount + u"NTRFNONREF//" + ref + u"\r\n";
      if ((AShape.OpenRows && r + 1 == AShape.Rows) || (AShape.Unnumbered && s > 0)) continue;
      t += u":86:" + UnicodeString(ALayout.Details[n % ALayout.Details.size()]) + u"\r\n";
    }
    if (!AShape.EndOnDetails) t += u":62F:C240131CZK2487,50\r\n";
    if (AShape.DateFrom >= 0 && s >= AShape.DateFrom) t += u":64:C24020" + IntToStr(s % 9 + 1) + u"CZK2487,50\r\n";
    t += u"-}\r\n";
  }
  return t;
}

struct Reading {
  TZvHBDBankStatement Statement;
  size_t Pieces = 0;
  UnicodeString Failure;  // the message of what the reading raised
  TBytes Answer;
};

// The text as a file's content read later, its characters (all below
// U+0100) read as bytes through a table giving each byte its own
// character; the read of the byte at AFailAt fails.
TZvStatementText Later(const UnicodeString& AText, size_t AFailAt = SIZE_MAX) {
  auto bytes = std::make_shared<TBytes>(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    EXPECT_LT(AText[i], 0x100);
    (*bytes)[i] = static_cast<uint8_t>(AText[i]);
  }
  UnicodeString table(256, u'\0');
  for (size_t c = 0; c < 256; ++c) table[c] = static_cast<Char>(c);
  return TZvStatementText::Deferred(
      AText.size(),
      [bytes, AFailAt](size_t AOffset, uint8_t* ABuffer, size_t ACount) {
        if (AFailAt >= AOffset && AFailAt < AOffset + ACount) return false;
        std::memcpy(ABuffer, bytes->data() + AOffset, ACount);
        return true;
      },
      table);
}

// Reads the text with the layout's parser in pieces of any size (APieces
// pieces at most), or whole with APieces 1; with ALater, as a file's
// content read later.
// Without AOwnForm the rows take their own account as the text has it.
void Read(const Layout& ALayout, const UnicodeString& AText, size_t APieces, Reading& AOut, bool ALater = false,
          bool AOwnForm = true) {
  THBDParamsPtr settings = HBDNewParams(), extra = HBDNewParams();
  auto make = [&] { return ZvCreateMT940Parser(ALayout.Bank, UnicodeString(), *settings, *extra); };
  std::unique_ptr<TZvCustomMT940Parser> parser = make();
  ASSERT_NE(parser, nullptr);
  try {
    std::function<UnicodeString(const UnicodeString&)> own;
    if (AOwnForm) own = [](const UnicodeString& AOwn) { return u"0-" + AOwn; };
    if (ALater)
      AOut.Pieces = parser->ReadBankStatement(Later(AText), AOut.Statement, true, ALayout.UseBookDate, own, make,
                                              TZvMT940Pieces{0, APieces});
    else
      AOut.Pieces = parser->ReadBankStatement(AText, AOut.Statement, true, ALayout.UseBookDate, own, make,
                                              TZvMT940Pieces{0, APieces});
    HBDWriteStatementAnswer(&AOut.Statement, AOut.Answer);
  } catch (const Exception& e) {
    AOut.Failure = e.Message();
  }
}

bool Threads() { return WorkerThreads(4) > 1; }
}  // namespace

// Statements that stand alone are read in pieces, and the pieces give the
// whole reading's answer byte for byte: rows in order, the own account's
// form, the statement's date from the first field 64 and its number (the
// first one, or none where statements differ).
TEST(StatementPieces, LayoutsGiveTheWholeReading) {
  for (const Layout& layout : kLayouts)
    for (bool differ : {false, true}) {
      SCOPED_TRACE(std::string(layout.Name) + (differ ? " numbers differ" : ""));
      Shape shape;
      shape.NumbersDiffer = differ;
      const UnicodeString text = Text(layout, shape);
      Reading whole, pieces, later;
      Read(layout, text, 1, whole);
      Read(layout, text, 5, pieces);
      Read(layout, text, 5, later, true);
      ASSERT_EQ(S8(whole.Failure), "");
      ASSERT_EQ(S8(pieces.Failure), "");
      ASSERT_EQ(S8(later.Failure), "");
      EXPECT_EQ(whole.Pieces, 1u);
      if (Threads()) {
        EXPECT_EQ(pieces.Pieces, 5u);
        EXPECT_EQ(later.Pieces, 5u);
      }
      EXPECT_EQ(pieces.Statement.RowCount(), shape.Statements * shape.Rows);
      EXPECT_EQ(S8(pieces.Statement.ExternalNumber), differ ? "" : "45");
      EXPECT_TRUE(pieces.Answer == whole.Answer);
      EXPECT_TRUE(later.Answer == whole.Answer);
    }
}

// The ČSOB description of one part is left where it stands in the details
// text until its row takes it, one of more parts is joined: the same
// description read whole (rows made), in pieces (rows packed from views)
// and in pieces of a file read later, with parts skipped as "." or empty,
// trimmed, and continued onto a second line.
TEST(StatementPieces, CsobDescriptionsOfOneOrMoreParts) {
  const struct {
    const char16_t* Details;
    const char* Description;
  } cases[] = {
      {u"111?20123/0300?24Payment", "Payment"},
      {u"111?20123/0300?24a?25b", "a, b"},
      {u"111?20123/0300?24.?25b", "b"},
      {u"111?20123/0300?24a?25.", "a"},
      {u"111?20123/0300?24?25b?26", "b"},
      {u"111?20123/0300?24 a ?25b?26c?27d", "a, b, c, d"},
      {u"111?20123/0300?21VS:1", ""},
      {u"111?24a?28b", "a"},
      {u"111?20123/0300?24first\r\n?25second", "first, second"},
      {u"111?24one\r\n?20123/0300", "one"},
      {u"111?20123/0300?24first\r\n\r\n?25after a blank line", "first, after a blank line"},
      {u"111?20123/0300?24last\r\n\r\n", "last"},
  };
  Layout layout{"CSOB descriptions", hbbCSOB_CZ, {}, {u"B1"}};
  for (const auto& c : cases) layout.Details.push_back(c.Details);
  Shape shape;
  shape.Rows = static_cast<int>(std::size(cases));
  const UnicodeString text = Text(layout, shape);
  Reading whole, pieces, later;
  Read(layout, text, 1, whole);
  Read(layout, text, 5, pieces);
  Read(layout, text, 5, later, true);
  ASSERT_EQ(S8(whole.Failure), "");
  ASSERT_EQ(S8(pieces.Failure), "");
  ASSERT_EQ(S8(later.Failure), "");
  if (Threads()) {
    EXPECT_EQ(pieces.Pieces, 5u);
    EXPECT_EQ(later.Pieces, 5u);
  }
  for (Reading* r : {&whole, &pieces, &later}) {
    ASSERT_EQ(r->Statement.RowCount(), shape.Statements * shape.Rows);
    for (int i = 0; i < r->Statement.RowCount(); ++i)
      EXPECT_EQ(S8(r->Statement.Rows(i).Description), cases[size_t(i) % std::size(cases)].Description) << i;
  }
  EXPECT_TRUE(pieces.Answer == whole.Answer);
  EXPECT_TRUE(later.Answer == whole.Answer);
}

// A long statement first, where the searches for the pieces' starts that
// fall in it find none, and short ones after it: the starts after the long
// one are still found (the last searches look to the text's end), and the
// reading is the whole one's.
TEST(StatementPieces, LongStatementBeforeShortOnes) {
  const Layout& layout = kLayouts[0];
  Shape longShape, shortShape;
  longShape.Statements = 1;
  longShape.Rows = 3000;
  shortShape.Statements = 3;
  const UnicodeString text = Text(layout, longShape) + Text(layout, shortShape);
  Reading whole, later;
  Read(layout, text, 1, whole);
  Read(layout, text, 8, later, true);
  ASSERT_EQ(S8(whole.Failure), "");
  ASSERT_EQ(S8(later.Failure), "");
  if (Threads()) {
    EXPECT_GT(later.Pieces, 1u);
  }
  EXPECT_EQ(later.Statement.RowCount(), size_t(3000 + 3 * 7));
  EXPECT_TRUE(later.Answer == whole.Answer);
}

// A thread that reads piece after piece makes its rows again in the room
// of the rows it packed: rows of later pieces without details, or with
// fewer, hold nothing of the rows before them, on one processor (every
// piece on one thread) and on several.
TEST(StatementPieces, RowsMadeAgainHoldNothingOfThePieceBefore) {
  for (const Layout& layout : kLayouts) {
    Shape shape;
    shape.Statements = 16;
    const UnicodeString full = Text(layout, shape);
    // The statements of the second half without their details, every
    // fourth statement with only its first detail's first characters.
    UnicodeString text;
    int statement = 0;
    size_t from = 0;
    while (from < full.size()) {
      size_t to = full.find(u"\r\n", from);
      to = to == UnicodeString::npos ? full.size() : to + 2;
      const UnicodeString line = full.substr(from, to - from);
      if (line.starts_with(u"-}")) ++statement;
      if (!line.starts_with(u":86:") || statement < shape.Statements / 2)
        text += line;
      else if (statement % 4 == 0)
        text += line.substr(0, 8) + u"\r\n";
      from = to;
    }
    for (bool onOne : {true, false}) {
      SCOPED_TRACE(std::string(layout.Name) + (onOne ? " on one processor" : " on several"));
      Reading whole, pieces, later;
      {
        std::optional<TZvOnOneProcessor> bound;
        if (onOne) {
          bound.emplace();
          ASSERT_TRUE(bound->Bound());
        }
        Read(layout, text, 1, whole);
        Read(layout, text, 8, pieces);
        Read(layout, text, 8, later, true);
      }
      ASSERT_EQ(S8(whole.Failure), "");
      ASSERT_EQ(S8(pieces.Failure), "");
      ASSERT_EQ(S8(later.Failure), "");
      if (Threads()) {
        EXPECT_EQ(pieces.Pieces, 8u);
        EXPECT_EQ(later.Pieces, 8u);
      }
      EXPECT_TRUE(pieces.Answer == whole.Answer);
      EXPECT_TRUE(later.Answer == whole.Answer);
    }
  }
}

// A text read later is cut where the cuts are looked for one after another
// on one processor, though on several they are looked for beforehand from
// every share's start: a long statement holds the starts of several shares
// (the next cut is then looked for after it), short ones hold several cuts'
// places. The same pieces and the whole reading's answer, whatever the
// count of pieces asked for.
TEST(StatementPieces, CutsOfSharesInLongStatementsAsOnOneProcessor) {
  const Layout& layout = kLayouts[0];
  Shape longShape, shortShape;
  longShape.Statements = 1;
  longShape.Rows = 900;
  shortShape.Statements = 5;
  shortShape.Rows = 3;
  const UnicodeString text =
      Text(layout, shortShape) + Text(layout, longShape) + Text(layout, shortShape) + Text(layout, longShape);
  Reading whole;
  Read(layout, text, 1, whole);
  ASSERT_EQ(S8(whole.Failure), "");
  for (size_t pieces : {2, 3, 5, 9, 16, 40}) {
    SCOPED_TRACE(pieces);
    Reading several, one;
    Read(layout, text, pieces, several, true);
    {
      const TZvOnOneProcessor bound;
      ASSERT_TRUE(bound.Bound());
      Read(layout, text, pieces, one, true);
    }
    ASSERT_EQ(S8(several.Failure), "");
    ASSERT_EQ(S8(one.Failure), "");
    EXPECT_EQ(several.Pieces, one.Pieces);
    if (Threads()) {
      EXPECT_GT(several.Pieces, 1u);
    }
    EXPECT_TRUE(several.Answer == whole.Answer);
    EXPECT_TRUE(one.Answer == whole.Answer);
  }
}

// Statements longer than the first window a search decodes: the searches
// from every place the piece counts give find the starts the whole text
// gives, whichever window holds them.
TEST(StatementPieces, StartsFoundAcrossWindows) {
  const Layout& layout = kLayouts[0];
  Shape shape;
  shape.Statements = 6;
  shape.Rows = 400;
  const UnicodeString text = Text(layout, shape);
  Reading whole;
  Read(layout, text, 1, whole);
  ASSERT_EQ(S8(whole.Failure), "");
  for (size_t pieces = 2; pieces <= 31; pieces += 3) {
    SCOPED_TRACE(pieces);
    Reading later;
    Read(layout, text, pieces, later, true);
    ASSERT_EQ(S8(later.Failure), "");
    if (Threads()) {
      EXPECT_GT(later.Pieces, 1u);
    }
    EXPECT_TRUE(later.Answer == whole.Answer);
  }
}

namespace {
// The host's answer of a statement, written on several threads.
TBytes AnswerOf(TZvHBDBankStatement&& AStatement) {
  const TZvHBDStatementAnswer answer(std::make_unique<TZvHBDBankStatement>(std::move(AStatement)),
                                     TZvHBDAnswerBlocking{TZvHBDAnswerBlocking{}.BlockRows, 0});
  TBytes bytes(answer.Size());
  EXPECT_EQ(answer.CopyTo(bytes.data(), bytes.size()), bytes.size());
  return bytes;
}
}  // namespace

// The pieces' rows are counted for the answer by the threads that read
// them: the answer is the one counted after the reading, with rows whose
// texts must be escaped, where rows are added or changed after the count,
// and where an amount cannot be carried.
TEST(StatementPieces, RowsCountedWhereTheyAreRead) {
  const Layout& layout = kLayouts[0];
  UnicodeString text = Text(layout, Shape{});
  text = StringReplace(text, u"?24", u"?24a&b<c>", rfReplaceAll);
  Reading whole, pieces;
  Read(layout, text, 1, whole);
  Read(layout, text, 5, pieces);
  ASSERT_EQ(S8(pieces.Failure), "");
  const TBytes expected = AnswerOf(std::move(whole.Statement));
  {
    Reading again;
    Read(layout, text, 5, again);
    EXPECT_TRUE(AnswerOf(std::move(again.Statement)) == expected);
  }
  for (int change = 0; change < 3; ++change) {
    SCOPED_TRACE(change);
    Reading r, plain;
    Read(layout, text, 5, r);
    Read(layout, text, 1, plain);
    for (TZvHBDBankStatement* s : {&r.Statement, &plain.Statement}) {
      if (change == 0) s->AddRow().Description = u"added";
      if (change == 1) s->Rows(7).Description = u"changed <here>";
      if (change == 2) s->Rows(9).Amount = 1e20;
    }
    if (change == 1) r.Statement.DropAnswerCount();
    if (change == 2) {
      // Counted again with the amount: no count is left, and the answer
      // refuses the statement as it is made.
      r.Statement.CountAnswerRows();
      EXPECT_RAISES(TZvHBDStatementAnswer(std::make_unique<TZvHBDBankStatement>(std::move(r.Statement))),
                    EConvertError,
                    u"Částka je mimo rozsah, který odpověď pojme (-9999999999999.99 až 9999999999999.99).");
      continue;
    }
    EXPECT_TRUE(AnswerOf(std::move(r.Statement)) == AnswerOf(std::move(plain.Statement)));
  }
  // A piece holding an amount the answer cannot carry leaves the rows
  // uncounted, and the amounts check names its row as it does for a text
  // read whole.
  const UnicodeString huge = text + u"{1:F01CEKOCZPPAXXX0000000000}{2:I940CEKOCZPPXXXXN}{4:\r\n:20:STMTX\r\n"
                                    u":25:0300/99887766\r\n:28C:45/001\r\n:60F:C240130CZK1000,00\r\n"
                                    u":61:2401310131C99999999999999999,00NTRFNONREF//Z\r\n:86:111?24x\r\n-}\r\n";
  Reading big, bigWhole;
  Read(layout, huge, 5, big);
  Read(layout, huge, 1, bigWhole);
  ASSERT_EQ(S8(big.Failure), S8(bigWhole.Failure));
  EXPECT_FALSE(big.Statement.AnswerCounted());
  EXPECT_RAISES(HBDCheckStatementAmounts(big.Statement), EConvertError,
                u"Částka na řádku " + IntToStr(bigWhole.Statement.RowCount()) +
                    u" výpisu je mimo rozsah, který odpověď pojme (-9999999999999.99 až 9999999999999.99).");
  // So does one whose hundredths would cut it (a dinar's thousandths).
  const UnicodeString dinars = text + u"{1:F01CEKOCZPPAXXX0000000000}{2:I940CEKOCZPPXXXXN}{4:\r\n:20:STMTX\r\n"
                                      u":25:0300/99887766\r\n:28C:45/001\r\n:60F:C240130BHD1000,000\r\n"
                                      u":61:2401310131C1234,567NTRFNONREF//Z\r\n:86:111?24x\r\n-}\r\n";
  Reading cut;
  Read(layout, dinars, 5, cut);
  ASSERT_EQ(S8(cut.Failure), "");
  EXPECT_FALSE(cut.Statement.AnswerCounted());
  EXPECT_RAISES(HBDCheckStatementAmounts(cut.Statement), EConvertError,
                u"Částka 1234.567 BHD na řádku " + IntToStr(cut.Statement.RowCount()) +
                    u" výpisu má více desetinných míst, než odpověď pojme (nejvýše dvě).");
}

// Amounts of every length of whole part, at each power of ten and below
// it, with no decimals, one, two or three, answer through the pieces'
// count as the whole reading answers them: the answer's room is what the
// pieces counted for each amount's text.
TEST(StatementPieces, AmountsOfEveryLengthCountedAsReadWhole) {
  const Layout& layout = kLayouts[0];
  const std::vector<std::u16string> amounts = {
      u"0,01",          u"0,1",         u"0,10",        u"0,00",           u"9,99",           u"10,00",
      u"10,5",          u"99,90",       u"100,01",      u"999999,99",      u"1000000,00",     u"4294967296,50",
      u"99999999,9",    u"1,005",       u"12,345",      u"7,",             u"0099,00",        u"9999999999999,99",
      u"100000000000,01", u"1000000000000,00", u"999999999999,9"};
  // Each field 61 of the generated text takes the next amount in turn.
  std::u16string text(Text(layout, Shape{}));
  size_t n = 0;
  for (size_t at = text.find(u":61:"); at != std::u16string::npos; at = text.find(u":61:", at + 1), ++n) {
    const size_t from = text.find_first_of(u"CD", at + 10) + 1, to = text.find(u"NTRF", from);
    text.replace(from, to - from, amounts[n % amounts.size()]);
  }
  ASSERT_GE(n, amounts.size());
  Reading whole, pieces;
  Read(layout, UnicodeString(text), 1, whole);
  Read(layout, UnicodeString(text), 5, pieces);
  ASSERT_EQ(S8(whole.Failure), "");
  ASSERT_EQ(S8(pieces.Failure), "");
  EXPECT_EQ(pieces.Statement.RowCount(), whole.Statement.RowCount());
  EXPECT_TRUE(AnswerOf(std::move(pieces.Statement)) == AnswerOf(std::move(whole.Statement)));
  EXPECT_TRUE(pieces.Answer == whole.Answer);
}

// Texts whose statements lean on the one before them give the whole
// reading too (read whole where the pieces would not); messages that end
// on their last details end there, and are read in pieces.
TEST(StatementPieces, StatementsThatLeanOnTheOneBefore) {
  struct Case {
    const char* Name;
    Shape Form;
    bool ReadInPieces;
  };
  Shape noDate, leaning, open, onDetails, lateDate, oddNumber, unnumbered;
  unnumbered.Unnumbered = true;
  oddNumber.OddNumber = 1;
  noDate.DateFrom = -1;
  lateDate.DateFrom = 11;
  leaning.Leaning = true;
  open.OpenRows = true;
  onDetails.EndOnDetails = true;
  onDetails.DateFrom = -1;
  const Case cases[] = {
      {"no field 64", noDate, true},
      {"field 64 in the last statement only", lateDate, true},
      {"one statement's number differs", oddNumber, true},
      {"own account and currency from the statement before", leaning, false},
      {"details of the statement before's open row", open, false},
      {"messages ending on their last details", onDetails, true},
      {"rows without details numbered by the statement before", unnumbered, false},
  };
  for (const Layout& layout : {kLayouts[0], kLayouts[2]})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(layout.Name) + ": " + c.Name);
      const UnicodeString text = Text(layout, c.Form);
      Reading whole, pieces, later;
      Read(layout, text, 1, whole);
      Read(layout, text, 4, pieces);
      Read(layout, text, 4, later, true);
      ASSERT_EQ(S8(whole.Failure), "");
      ASSERT_EQ(S8(pieces.Failure), "");
      ASSERT_EQ(S8(later.Failure), "");
      EXPECT_TRUE(later.Answer == whole.Answer);
      EXPECT_EQ(later.Pieces, pieces.Pieces);
      if (Threads()) {
        EXPECT_EQ(pieces.Pieces > 1, c.ReadInPieces);
      }
      EXPECT_EQ(pieces.Statement.DocDate, whole.Statement.DocDate);
      EXPECT_TRUE(pieces.Answer == whole.Answer);
    }
}

// A row is held until its details are read: where fields read before them
// change what the row took (a statement's last row without details, the
// next statement's first row in another currency; an own account read
// again between a row and its details), the pieces still give the whole
// reading's rows, with the own account's form and without it.
TEST(StatementPieces, RowsHeldWhileFieldsBeforeTheirDetailsAreRead) {
  for (const Layout& layout : {kLayouts[0], kLayouts[2]})
    for (bool ownForm : {true, false}) {
      SCOPED_TRACE(std::string(layout.Name) + (ownForm ? " own account's form" : " own account as read"));
      const UnicodeString full = Text(layout, Shape{});
      UnicodeString text, before;
      for (size_t from = 0; from < full.size();) {
        size_t to = full.find(u"\r\n", from);
        to = to == UnicodeString::npos ? full.size() : to + 2;
        const UnicodeString line = full.substr(from, to - from);
        from = to;
        // The last details of each statement go.
        if (line.starts_with(u":62F:") && before.starts_with(u":86:")) text.resize(text.size() - before.size());
        // Every fifth row's details come after the own account read again.
        if (line.starts_with(u":86:") && (from / 7) % 5 == 0) text += u":25:2700/7700" + IntToStr(from % 97) + u"\r\n";
        text += line;
        before = line;
      }
      Reading whole, pieces, later;
      Read(layout, text, 1, whole, false, ownForm);
      Read(layout, text, 4, pieces, false, ownForm);
      Read(layout, text, 4, later, true, ownForm);
      ASSERT_EQ(S8(whole.Failure), "");
      ASSERT_EQ(S8(pieces.Failure), "");
      if (Threads()) {
        EXPECT_EQ(pieces.Pieces, 4u);
        EXPECT_EQ(later.Pieces, 4u);
      }
      EXPECT_TRUE(pieces.Answer == whole.Answer);
      EXPECT_TRUE(later.Answer == whole.Answer);
      const std::string answer(whole.Answer.begin(), whole.Answer.end());
      // The own account read again is taken by the rows after it.
      EXPECT_NE(answer.find(std::string("7\0007\0000\0000\000", 8)), std::string::npos);
    }
}

// A malformed statement in the middle of the text is reported as the whole
// reading reports it, and no rows of the other pieces remain.
TEST(StatementPieces, MalformedStatementInTheMiddle) {
  for (const Layout& layout : {kLayouts[0], kLayouts[3]}) {
    SCOPED_TRACE(layout.Name);
    Shape shape;
    shape.Malformed = 6;
    const UnicodeString text = Text(layout, shape);
    Reading whole, pieces, later;
    Read(layout, text, 1, whole);
    Read(layout, text, 4, pieces);
    Read(layout, text, 4, later, true);
    EXPECT_NE(S8(whole.Failure).find("chybí částka"), std::string::npos) << S8(whole.Failure);
    EXPECT_EQ(S8(pieces.Failure), S8(whole.Failure));
    EXPECT_EQ(S8(later.Failure), S8(whole.Failure));
    EXPECT_EQ(pieces.Statement.RowCount(), whole.Statement.RowCount());
    EXPECT_EQ(later.Statement.RowCount(), whole.Statement.RowCount());
  }
}

// A text cut short inside its last message (a download or a copy that did
// not finish) is refused on every road, wherever the cut lies: in a row,
// in its details, before the message's end; the whole text is read.
TEST(StatementPieces, TextCutShortIsRefused) {
  for (const Layout& layout : {kLayouts[0], kLayouts[3]}) {
    SCOPED_TRACE(layout.Name);
    const UnicodeString text = Text(layout, Shape{});
    const size_t lastRow = text.rfind(u":61:"), lastDetails = text.rfind(u":86:");
    for (size_t cut : {lastRow + 20, lastDetails + 12, text.size() - 4, text.size() - 3}) {
      SCOPED_TRACE(cut);
      const UnicodeString shorter = text.substr(0, cut);
      Reading whole, pieces, later;
      Read(layout, shorter, 1, whole);
      Read(layout, shorter, 4, pieces);
      Read(layout, shorter, 4, later, true);
      EXPECT_EQ(S8(whole.Failure), "Chybná struktura souboru:\r\nSoubor končí uprostřed zprávy výpisu (chybí její "
                                   "konec \"-}\"); soubor je zřejmě neúplný.");
      EXPECT_EQ(S8(pieces.Failure), S8(whole.Failure));
      EXPECT_EQ(S8(later.Failure), S8(whole.Failure));
    }
    // The end mark left on the last line, or followed by blanks and an
    // end-of-file character, still ends the message.
    for (const UnicodeString& ending : {UnicodeString(u"-}"), UnicodeString(u"-}\r\n\x1A"),
                                        UnicodeString(u":62F:C240131CZK2487,50-}")}) {
      UnicodeString t = text.substr(0, text.rfind(u":62F:")) + ending;
      Reading whole, pieces;
      Read(layout, t, 1, whole);
      Read(layout, t, 4, pieces);
      EXPECT_EQ(S8(whole.Failure), "") << S8(ending);
      EXPECT_EQ(pieces.Answer, whole.Answer) << S8(ending);
      EXPECT_EQ(whole.Statement.RowCount(), Shape{}.Statements * Shape{}.Rows) << S8(ending);
    }
  }
}

// A file's content read later whose bytes cannot all be read fails as the
// reading of the whole file fails, wherever the failing byte lies: in a
// piece, where a cut is looked for, or in the first statement.
TEST(StatementPieces, ContentReadLaterThatCannotBeRead) {
  const Layout& layout = kLayouts[0];
  const UnicodeString text = Text(layout, Shape{});
  for (size_t at : {size_t(0), text.size() / 4 + 3, text.size() / 2, text.size() - 1}) {
    SCOPED_TRACE(at);
    THBDParamsPtr settings = HBDNewParams(), extra = HBDNewParams();
    auto make = [&] { return ZvCreateMT940Parser(layout.Bank, UnicodeString(), *settings, *extra); };
    TZvHBDBankStatement statement;
    EXPECT_RAISES(make()->ReadBankStatement(Later(text, at), statement, true, false, nullptr, make,
                                            TZvMT940Pieces{0, 4}),
                  EReadError, HBDStatementUnreadable);
  }
}

// Layouts that carry more from one statement to the next are read whole.
TEST(StatementPieces, LayoutsThatCarryMoreAreReadWhole) {
  for (TZvHBDBank bank : {hbbABN_CZ, hbbKB_CZ, hbbSlSp_SK, hbbExpobank_CZ, hbbVUB_SK, hbbDeut_CZ, hbbOberbank_CZ}) {
    Layout layout{"other", bank, {u"020?20KS:0308"}, {u"X1"}};
    Reading pieces;
    Read(layout, Text(layout, Shape{}), 4, pieces);
    EXPECT_EQ(pieces.Pieces, 1u) << int(bank);
  }
}

// A large file in a code page of one byte a character is read and decoded
// in blocks to the text of one decoding of its bytes, characters of every
// byte value at the blocks' edges included; a read that fails anywhere
// fails the whole.
TEST(StatementPieces, LargeFileReadAndDecodedInBlocks) {
  TBytes bytes(5 * (size_t(1) << 20) + 77);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i % 97 == 0 ? 128 + i % 128 : 32 + i % 90);
  for (size_t edge = size_t(1) << 20; edge < bytes.size(); edge += size_t(1) << 20)
    for (size_t k = edge - 2; k < edge + 2; ++k) bytes[k] = static_cast<uint8_t>(0x8A + k % 16);
  auto reader = [&](size_t AFailAt) {
    return [&bytes, AFailAt](size_t AOffset, uint8_t* ABuffer, size_t ACount) {
      if (AFailAt >= AOffset && AFailAt < AOffset + ACount) return false;
      std::memcpy(ABuffer, bytes.data() + AOffset, ACount);
      return true;
    };
  };
  for (TZvHBDEncoding e : {hbdWINDOWS_1250, hbdISO_8859_2, hbdCP_852, hbdCP_895, hbdUTF_8, hbdUTF_16}) {
    SCOPED_TRACE(int(e));
    TZvStatementText text;
    if (e == hbdUTF_8 || e == hbdUTF_16) {
      // These bytes are no UTF-8, and as UTF-16 they hold surrogates
      // without their pairs: refused, not decoded into what the answer
      // cannot carry.
      EXPECT_THROW(CFxHBDEncoding::ReadBankStatementText(bytes.size(), reader(bytes.size()), TZvHBDEncodingSettings{},
                                                         e, text),
                   EConvertError);
    } else {
      ASSERT_TRUE(CFxHBDEncoding::ReadBankStatementText(bytes.size(), reader(bytes.size()), TZvHBDEncodingSettings{},
                                                        e, text));
      EXPECT_TRUE(text.View() == CFxHBDEncoding::BankStatementToText(bytes, TZvHBDEncodingSettings{}, e));
    }
    EXPECT_FALSE(CFxHBDEncoding::ReadBankStatementText(bytes.size(), reader(3 * (size_t(1) << 20) + 5),
                                                       TZvHBDEncodingSettings{}, e, text));
    EXPECT_TRUE(text.Empty());
    // To be read later: the same characters wherever they are read, and a
    // failed read raised when the whole is viewed.
    TZvStatementText later;
    const bool single = e != hbdUTF_8 && e != hbdUTF_16;
    ASSERT_EQ(CFxHBDEncoding::DeferBankStatementText(bytes.size(), reader(bytes.size()), TZvHBDEncodingSettings{}, e,
                                                     later),
              single && Threads());
    if (!later.IsDeferred()) continue;
    const UnicodeString all = CFxHBDEncoding::BankStatementToText(bytes, TZvHBDEncodingSettings{}, e);
    // Parts of every length around the blocks the bytes are widened in
    // (sixteen and thirty-two), bytes past ASCII among them or not.
    for (size_t from : {size_t(0), (size_t(1) << 20) - 3, bytes.size() - 100, size_t(98)})
      for (size_t count : {1, 15, 16, 17, 31, 32, 33, 40, 63, 64, 65, 100}) {
        std::vector<Char> part(count);
        ASSERT_TRUE(later.DecodeInto(from, part.size(), part.data()));
        EXPECT_TRUE(StringView(part.data(), part.size()) == StringView(all).substr(from, part.size()))
            << from << " " << count;
      }
    EXPECT_TRUE(later.View() == all);
    EXPECT_FALSE(later.IsDeferred());
    TZvStatementText failing;
    ASSERT_TRUE(CFxHBDEncoding::DeferBankStatementText(bytes.size(), reader(3 * (size_t(1) << 20) + 5),
                                                       TZvHBDEncodingSettings{}, e, failing));
    EXPECT_RAISES(failing.View(), EReadError, HBDStatementUnreadable);
  }
}

// The amounts check of a large statement names the first row the answer
// cannot carry, wherever the blocks it is looked through in end.
TEST(StatementPieces, AmountsCheckNamesTheFirstRow) {
  for (int first : {0, 4095, 4096, 9000}) {
    TZvHBDBankStatement s;
    for (int i = 0; i < 12000; ++i) {
      TZvHBDBankStatementRow& r = s.AddRow();
      r.Amount = i == first ? 1e20 : i == 11000 ? -1e20 : 12.5;
      if (i == first + 3000) r.TAmount = 1e16;
    }
    EXPECT_RAISES(HBDCheckStatementAmounts(s), EConvertError,
                  u"Částka na řádku " + IntToStr(first + 1) +
                      u" výpisu je mimo rozsah, který odpověď pojme (-9999999999999.99 až 9999999999999.99).");
  }
}

namespace {
size_t ThreadsOfTheProcess() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}
}  // namespace

// A text read in more pieces than it has threads leaves the threads that
// will write its answer made by the time the reading ends (they are made
// as it reads, not by the host's fetch of the answer, which then finds
// them idle and makes none). Seen in a child of fork, whose process has
// made no thread before.
TEST(StatementPieces, AnswerWritersMadeWhileThePiecesAreRead) {
#ifdef OLVAR_THREAD_CHECKED
  GTEST_SKIP() << "the thread checker does not follow threads made after a fork";
#endif
  if (HBDOrderThreads(12) <= HBDOrderThreads(4)) GTEST_SKIP() << "no more answer writers than readers here";
  const Layout& layout = kLayouts[0];
  Shape shape;
  shape.Statements = 40;
  const UnicodeString text = Text(layout, shape);
  const pid_t child = ZvForkQuietly();
  ASSERT_GE(child, 0);
  if (child == 0) {
    THBDParamsPtr settings = HBDNewParams(), extra = HBDNewParams();
    auto make = [&] { return ZvCreateMT940Parser(layout.Bank, UnicodeString(), *settings, *extra); };
    auto statement = std::make_unique<TZvHBDBankStatement>();
    const size_t pieces = make()->ReadBankStatement(Later(text), *statement, true, layout.UseBookDate, nullptr,
                                                    make, TZvMT940Pieces{0, 9});
    if (pieces <= HBDOrderThreads(4)) _exit(2);
    // The caller and the writers' helpers, their making given a while.
    const size_t writers = HBDOrderThreads(12);
    for (int i = 0; i < 500 && ThreadsOfTheProcess() < writers; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const size_t made = ThreadsOfTheProcess();
    if (made < writers) _exit(3);
    const TZvHBDStatementAnswer answer(std::move(statement), TZvHBDAnswerBlocking{8, 0});
    TBytes bytes(answer.Size());
    if (answer.CopyTo(bytes.data(), bytes.size()) != bytes.size()) _exit(4);
    _exit(ThreadsOfTheProcess() == made ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // 2: read in too few pieces; 3: the writers not made; 4: the answer not
  // written; 5: threads made by the answer's writing.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

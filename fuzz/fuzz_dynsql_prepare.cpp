// A whole statement prepared over values from outside: a full-text value, the
// lines of a list link (added to the list the link hands out), the roll
// filter's author SQL and a user's own SQL, beside a fixed number condition
// and a fixed excluded list. The input is those four texts (UTF-8) separated
// by the byte 0x01; the list's lines are separated by new lines.
//
// A value is refused with the dynamic SQL's error, or the prepared text holds
// every piece exactly as the link writes it outside a preparation (nothing
// filled inside a value), each piece inside parentheses of its own, and
// nothing else but the statement's own text: with the pieces taken out, the
// text is the same as for harmless values. The full-text piece holds its
// words only in literals. SQLite judges the rest (not the framework's own
// checks): it reads one statement only, every row it answers is one of the
// table's, and the rows are those of the pieces each evaluated alone (none
// where SQLite refuses a piece alone, and within those of the author's and
// the user's text alone).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "FuzzSqliteOracle.h"
#include "FuzzStatementRig.h"
#include "iDynamicSQLInternals.h"
#include "uCoreFunc.h"
#include "uError.h"

namespace {

struct TInput {
  UnicodeString FullText, AndWhere, UserSQL;
  std::vector<UnicodeString> Lines;
};

TInput Split(const std::string& AData) {
  std::vector<std::string> parts(1);
  for (char c : AData) {
    if (c == '\x01' && parts.size() < 4) parts.emplace_back();
    else parts.back() += c;
  }
  parts.resize(4);
  TInput r;
  r.FullText = U16(parts[0]);
  r.AndWhere = U16(parts[2]);
  r.UserSQL = U16(parts[3]);
  size_t start = 0;
  const UnicodeString lines = U16(parts[1]);
  while (start <= lines.size()) {
    size_t end = lines.find(u'\n', start);
    if (end == UnicodeString::npos) end = lines.size();
    if (end > start) r.Lines.push_back(lines.substr(start, end - start));
    start = end + 1;
  }
  // A link takes its value as a literal: anything else is quoted, so that
  // the value reaches the full-text processor.
  if (!ZvDynSqlIsStringLiteral(r.FullText)) r.FullText = QuotedStr(r.FullText);
  // Blank texts leave their piece out: harmless ones keep every piece there.
  if (Trim(r.FullText).size() <= 2) r.FullText = u"'x'";
  if (ZvIsBlank(r.AndWhere)) r.AndWhere = u"1=1";
  if (ZvIsBlank(r.UserSQL)) r.UserSQL = u"1=1";
  // Report expressions of user SQL are evaluated by the report engine, a
  // value of its own: not what this target looks at.
  if (r.UserSQL.find(u"QREXPR") != UnicodeString::npos) r.UserSQL = u"1=1";
  if (r.Lines.empty() || r.Lines.size() > 50) r.Lines = {u"'AB00000003'"};
  return r;
}

// The text with every literal made "?" (an unclosed one runs to the end).
UnicodeString BlankLiterals(const UnicodeString& AText) {
  UnicodeString r;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != u'\'') {
      r += AText[i];
      continue;
    }
    for (++i; i < AText.size(); ++i)
      if (AText[i] == u'\'') {
        if (i + 1 < AText.size() && AText[i + 1] == u'\'') ++i;
        else break;
      }
    r += u'?';
  }
  return r;
}

// The full-text piece outside its literals: brackets, the three operators
// and the word's comparison only.
bool OnlyFullTextSyntax(const UnicodeString& APiece) {
  UnicodeString rest = StringReplace(BlankLiterals(APiece), u"A.Name LIKE ?", u"", rfReplaceAll);
  for (const char16_t* word : {u"AND", u"OR", u"NOT"}) rest = StringReplace(rest, word, u"", rfReplaceAll);
  for (char16_t c : rest)
    if (c != u' ' && c != u'(' && c != u')') return false;
  return true;
}

struct TPrepared {
  UnicodeString SQL;
  std::vector<UnicodeString> Pieces;
};

// Prepares the statement over AIn; false when a value was refused.
bool Prepare(TFuzzStatementRig& ARig, const TInput& AIn, TPrepared& AOut) {
  return FuzzPrepare(
      ARig,
      [&](const IRef<IZvDynamicSQL>& s) {
        TFuzzStatementRig::UseNum(s, u"2");
        TFuzzStatementRig::UseFullText(s, AIn.FullText);
        TFuzzStatementRig::AddLines(s, AIn.Lines);
        TFuzzStatementRig::Roll(s, {{u"_AndWhere", AIn.AndWhere}, {u"_Excluded", u"AB00000001,AB00000002"}});
        TFuzzStatementRig::UserSQL(s, AIn.UserSQL);
        // Each piece as its link writes it outside a preparation; the
        // list's value is joined only while the statement is prepared.
        UnicodeString list;
        for (const UnicodeString& line : AIn.Lines) list += (list.empty() ? u"" : u",") + line;
        AOut.Pieces = {s->LinkByID(u"Num")->GetFinalSQL(), s->LinkByID(u"Name")->GetFinalSQL(),
                       u"A.ID IN (" + list + u")", s->LinkByID(ZvRollFilterLinkID)->GetFinalSQL(),
                       s->LinkByID(u"UserDynSQLCondition")->GetFinalSQL()};
        // The WHERE part is one line: the resolver makes its line breaks
        // spaces. A value pasted while the statement is prepared loses the
        // two characters that mark pasted values; outside a preparation it
        // keeps them.
        for (UnicodeString& piece : AOut.Pieces)
          piece = ZvDynSqlUnmarkPasted(StringReplace(piece, u"\r\n", u" ", rfReplaceAll));
      },
      AOut.SQL);
}

// The prepared text of harmless values with each piece, inside its
// parentheses, made "#n" (the pieces are distinct there).
UnicodeString Skeleton(const TPrepared& AIn) {
  UnicodeString r = AIn.SQL;
  for (size_t i = 0; i < AIn.Pieces.size(); ++i) {
    const UnicodeString piece = u"(" + AIn.Pieces[i] + u")";
    const size_t at = r.find(piece);
    if (at == UnicodeString::npos || r.find(piece, at + 1) != UnicodeString::npos) __builtin_trap();
    r.replace(at, piece.size(), u"#" + IntToStr(static_cast<int32_t>(i)));
  }
  return r;
}

// The text the statement must give for APieces: the skeleton with each
// "#n" made the piece inside its parentheses.
UnicodeString Fill(const UnicodeString& ASkeleton, const std::vector<UnicodeString>& APieces) {
  UnicodeString r;
  for (size_t i = 0; i < ASkeleton.size(); ++i) {
    const size_t n = i + 1 < ASkeleton.size() ? static_cast<size_t>(ASkeleton[i + 1] - u'0') : APieces.size();
    if (ASkeleton[i] == u'#' && n < APieces.size()) {
      r += u"(" + APieces[n] + u")";
      ++i;
    } else {
      r += ASkeleton[i];
    }
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size > 4096) return 0;
  static TFuzzStatementRig* rig = &FuzzStatementRig();
  static const UnicodeString reference = [] {
    TPrepared harmless;
    if (!Prepare(*rig, Split(std::string()), harmless)) __builtin_trap();
    return Skeleton(harmless);
  }();

  const TInput in = Split(std::string(reinterpret_cast<const char*>(data), size));
  TPrepared prepared;
  if (!Prepare(*rig, in, prepared)) return 0;
  if (prepared.SQL.find_first_of(u"\uE000\uE001") != UnicodeString::npos) __builtin_trap();
  if (prepared.SQL != Fill(reference, prepared.Pieces)) __builtin_trap();
  if (!OnlyFullTextSyntax(prepared.Pieces[1])) __builtin_trap();

  static TFuzzSqliteOracle* oracle = new TFuzzSqliteOracle();
  static const TFuzzSqliteOracle::TRows all = [] {
    const std::optional<TFuzzSqliteOracle::TRows> r = oracle->Rows(Fill(reference, std::vector<UnicodeString>(5, u"1=1")));
    if (!r) __builtin_trap();
    return *r;
  }();
  const std::optional<TFuzzSqliteOracle::TRows> rows = oracle->Rows(prepared.SQL);
  if (!rows) return 0;  // SQLite refused the text: nothing of it ran
  TFuzzSqliteOracle::TRows expected = all;
  for (size_t i = 0; i < prepared.Pieces.size(); ++i) {
    const std::optional<TFuzzSqliteOracle::TRows> alone = oracle->PieceRows(prepared.Pieces[i]);
    if (!alone) {
      // SQLite drops a term beside a constant false before it resolves the
      // term's names ("(0) AND (A.'N')" runs, "(A.'N')" alone does not). So
      // a piece it refuses alone is refused among harmless pieces too, and
      // the statement answers no row; one that runs only beside the others
      // reaches outside its parentheses.
      std::vector<UnicodeString> harmless(prepared.Pieces.size(), u"1=1");
      harmless[i] = prepared.Pieces[i];
      if (oracle->Rows(Fill(reference, harmless))) __builtin_trap();
      expected.clear();
      continue;
    }
    std::erase_if(expected, [&](const std::string& r) { return !alone->count(r); });
  }
  if (*rows != expected) __builtin_trap();
  for (const UnicodeString& text : {in.AndWhere, in.UserSQL})
    if (const std::optional<TFuzzSqliteOracle::TRows> alone = oracle->PieceRows(text))
      if (!TFuzzSqliteOracle::Within(*rows, *alone)) __builtin_trap();
  return 0;
}

/*
 * Turns SQL written once for Firebird, Oracle and SQL Server into the text for one of them, and
 * builds quoted literals and LIKE patterns. A script goes through ZvCorrectDevelopSQL: it is split
 * into lines, marker lines decide which ones stay, kept lines are rewritten for the platform, and
 * collation and national-type placeholders are then replaced in the joined text. The replacing is
 * plain text search without parsing, so string literals and comments inside a script are changed
 * too.
 */
#include "iZRLStrings.h"
#include "uDBFunc.h"

#include <vector>

namespace {

constexpr StringView kCRLFView = u"\r\n";

UnicodeString ReplaceAll(StringView s, StringView from, StringView to) {
  return StringReplace(s, from, to, rfReplaceAll);
}
UnicodeString ReplaceAllCI(StringView s, StringView from, StringView to) {
  return StringReplace(s, from, to, rfReplaceAll | rfIgnoreCase);
}
bool Contains(StringView s, StringView part) { return s.find(part) != StringView::npos; }

// The colon counts as a word character, so a reference already written ":old." does not get a
// second colon. Everything above 0x7F counts as a letter.
bool IsWordChar(Char c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'$' || c == u':' || c > 0x7F;
}

// "old." -> ":old." only where a word starts: "threshold.x" stays.
UnicodeString PrefixRowReference(StringView line, StringView ref) {
  UnicodeString r;
  size_t from = 0;
  for (size_t at = line.find(ref); at != StringView::npos; at = line.find(ref, at + ref.size())) {
    // A rejected match leaves "from" where it is, so its text is copied with the next piece or
    // with the tail.
    if (at > 0 && IsWordChar(line[at - 1])) continue;
    r.append(line.substr(from, at - from));
    r.push_back(u':');
    from = at;
  }
  r.append(line.substr(from));
  return r;
}

// Lines as the platform's string list splits a text: CR LF, LF or CR.
std::vector<UnicodeString> SplitLines(const UnicodeString& s) {
  // "a\r\nb\rc\n" gives a, b and c: CR LF is one break, and a final break adds no empty line.
  std::vector<UnicodeString> lines;
  size_t start = 0, i = 0;
  while (i < s.size()) {
    if (s[i] == u'\r' || s[i] == u'\n') {
      lines.emplace_back(s.substr(start, i - start));
      if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < s.size()) lines.emplace_back(s.substr(start));
  return lines;
}

// Whether a marker line switches the following lines on (1) or off (0);
// -1 for a line that is no marker.
int MarkerTakes(const UnicodeString& ALine, TZvDatabaseType P) {
  UnicodeString t = Trim(ALine);
  if (t == u"#ALL") return 1;
  if (t == u"#IB") return P == dbFirebird;
  if (t == u"#ORA") return P == dbOracle;
  if (t == u"#MS") return P == dbMSSQL;
  if (t == u"#ORAMS") return P != dbFirebird;
  return -1;
}

// The guards look at the whole line: one ":old." or "gold." anywhere turns off the "old."
// prefixing for it. "execute procedure P(1)" becomes a three-line begin/end block around "P(1);".
// With ASetTerm the block is also enclosed in a change of terminator, because it contains
// semicolons of its own.
UnicodeString OracleLine(UnicodeString line, bool ASetTerm) {
  if (!Contains(line, u":old.") && !Contains(line, u"gold.")) line = PrefixRowReference(line, u"old.");
  if (!Contains(line, u":new.") && !Contains(line, u"gnew.")) line = PrefixRowReference(line, u"new.");
  line = ReplaceAll(line, u"exception ", u"");
  line = ReplaceAll(line, u"/*end if*/", u"end if;");
  line = ReplaceAll(line, u"/*:*/", u":");
  if (!Contains(line, u"execute procedure ")) return line;
  UnicodeString call = TrimRight(ReplaceAll(line, u"execute procedure ", u""));
  if (call.empty() || call.back() != u';') call += u';';
  UnicodeString block = u"begin" + UnicodeString(kCRLFView) + u"  " + call + UnicodeString(kCRLFView) + u"end;";
  if (!ASetTerm) return block;
  UnicodeString nl(kCRLFView);
  return u"#SET TERM \\\\" + nl + nl + block + nl + u"\\\\" + nl + nl + u"#SET TERM ;";
}

}  // namespace

TZvDatabaseType ZvGetActualDatabaseType() { return ZvActualDatabaseType(); }
bool ZvIsFirebird() { return ZvActualDatabaseType() == dbFirebird; }
bool ZvIsOracle() { return ZvActualDatabaseType() == dbOracle; }
bool ZvIsMSSQL() { return ZvActualDatabaseType() == dbMSSQL; }

UnicodeString ZvDBStringLiteralPrefix(bool ANational) {
  return ANational && !ZvIsFirebird() ? UnicodeString(u"N") : UnicodeString();
}

// "O'Neil" becomes 'O''Neil'. Oracle reads '' as NULL, so the blank put in for an empty text keeps
// the literal a real value there.
UnicodeString ZvDBConstText(const UnicodeString& AText, bool ANational) {
  UnicodeString r = ZvDBStringLiteralPrefix(ANational) + u"'" + ReplaceAll(AText.empty() ? u" " : AText, u"'", u"''") + u"'";
  ZRL_ASSERT_MSG(!ZRLString::IsBlank(r), u"Chyba kompilátoru Bug 69679");
  return r;
}

// The tilde must be doubled first; done later, it would also double the tildes put before % and _.
// "5%~" becomes "5%~~" and then "5~%~~".
UnicodeString ZvDBQuoteLikeChars(const UnicodeString& AText) {
  return ReplaceAll(ReplaceAll(ReplaceAll(AText, u"~", u"~~"), u"%", u"~%"), u"_", u"~_");
}

UnicodeString ZvDBGetLikeSQL(const UnicodeString& AText, const UnicodeString& ASuffix) {
  // The suffix goes inside the literal, before its closing apostrophe.
  UnicodeString lit = ZvDBConstText(ZvDBQuoteLikeChars(AText) + ASuffix, true);
  return lit;
}

// "#COLLATION" is the beginning of the other placeholders, so it must be replaced last; earlier it
// would leave tails such as "_CS" in the SQL. A placeholder whose name leaves P out is replaced by
// nothing.
UnicodeString ZvCorrectCollation(const UnicodeString& ASQL, TZvDatabaseType P, CFxLocalization::TKind L) {
  ZRL_ASSERT(P <= dbMSSQL);
  UnicodeString ansi = P == dbOracle ? UnicodeString(u"COLLATE USING_NLS_COMP") : ZvDBCollateClause(dcAnsi, P, L);
  UnicodeString s = ReplaceAllCI(ASQL, u"#COLLATION_ANSI_MS_ORA", P == dbFirebird ? UnicodeString() : ansi);
  s = ReplaceAllCI(s, u"#COLLATION_CS", ZvDBCollateClause(dcUnicodeCS, P, L));
  UnicodeString ci = ZvDBCollateClause(dcUnicodeCI, P, L);
  s = ReplaceAllCI(s, u"#COLLATION_MS_ORA", P == dbFirebird ? UnicodeString() : ci);
  s = ReplaceAllCI(s, u"#COLLATION_IB_MS", P == dbOracle ? UnicodeString() : ci);
  return ReplaceAllCI(s, u"#COLLATION", ci);
}

UnicodeString ZvCorrectCollation(const UnicodeString& ASQL) {
  return ZvCorrectCollation(ASQL, ZvActualDatabaseType(), CFxLocalization::Kind());
}

// P governs line selection and line rewriting, while collation and type names follow the current
// platform. Lines before the first marker are taken, and a marker holds until the next one. Marker
// lines and empty lines are dropped, so line numbers in the result differ from the script's.
UnicodeString ZvCorrectDevelopSQL(const UnicodeString& AScript, bool ASetTerm, TZvDatabaseType P) {
  ZRL_ASSERT(P <= dbMSSQL);
  UnicodeString out;
  bool take = true, first = true;
  for (UnicodeString& line : SplitLines(AScript)) {
    int marker = MarkerTakes(line, P);
    if (marker >= 0) {
      take = marker == 1;
      continue;
    }
    if (!take || line.empty()) continue;
    if (P == dbOracle) {
      line = OracleLine(std::move(line), ASetTerm);
    } else {
      line = ReplaceAll(ReplaceAll(line, u"/*end if*/", u""), u"/*:*/", u"");
    }
    if (!first) out += kCRLFView;
    out += line;
    first = false;
  }
  out = ZvCorrectCollation(out);
  switch (ZvActualDatabaseType()) {
    case dbFirebird:
      return ReplaceAllCI(ReplaceAllCI(out, u"#NVARCHAR", u"VARCHAR"), u"#NCHAR", u"CHAR");
    case dbOracle:
      return ReplaceAllCI(ReplaceAllCI(out, u"#NVARCHAR", u"NVARCHAR2"), u"#NCHAR", u"NCHAR");
    case dbMSSQL:
      return ReplaceAllCI(ReplaceAllCI(out, u"#NVARCHAR", u"NVARCHAR"), u"#NCHAR", u"NCHAR");
  }
  ZRL_ASSERT(false);
  return out;
}

UnicodeString ZvCorrectDevelopSQL(const UnicodeString& AScript, bool ASetTerm) {
  return ZvCorrectDevelopSQL(AScript, ASetTerm, ZvActualDatabaseType());
}

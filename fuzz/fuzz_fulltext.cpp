// A user's full-text search expression through the word parser and the
// full-text condition builder. The first byte picks the escape and phrase
// characters and the letter case; the rest is the expression (UTF-8).
// Every outcome is a condition or one of the two expression errors, never a
// crash; the parser's tokens cover the text they came from, in order; a
// condition stands as one closed piece of SQL between the author's parts
// (its parentheses never close one they did not open, no two of its tokens
// glued into one), whatever the words' SQL ends in.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "iDynamicSQLInternals.h"
#include "uDynamicSQLConditionFullTextSQL.h"
#include "uSql.h"
#include "uWordParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const UnicodeString text = U16(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  const UnicodeString escape = (mode & 1) ? u"\\" : u"";
  const UnicodeString phrase = (mode & 2) ? u"\"" : u"";

  TZvWordParser parser;
  for (const char16_t* w : {u"AND", u"OR", u"NOT", u"(", u")", u"&&", u"||", u"|", u"-", u"+", u" "})
    parser.AddDelimWord(w, w[0] != u'(' && w[0] != u')' && w[0] != u' ');
  if (!escape.empty()) parser.EscapeChar = escape[0];
  if (!phrase.empty()) parser.PhraseChar = phrase[0];
  parser.Parse(text);
  size_t covered = 0;
  for (parser.First(); !parser.Eof(); parser.Next())
    covered += parser.GetToken().size() + parser.GetTokenText().size();
  // Escape and phrase characters and the invisible mark are dropped, never added.
  if (covered > text.size()) __builtin_trap();

  IRef<IZvFullTextConditionFinalSQL> p = MakeObj<TZvFullTextConditionFinalSQL>();
  p->GetOnWord()->SetTemplate(u"A.Name LIKE {:VALUE} AND A.N = 1");
  UnicodeString parsed, error;
  const bool ok = p->Process(u"X = 1 AND /*FULLTEXT*/A.Name LIKE {:VALUE} AND A.N = 1/*FULLTEXT*/ AND Y = 1", text,
                             escape, phrase, parsed, error, (mode & 4) != 0);
  if (ok != error.empty()) __builtin_trap();
  if (ok && !CFxSql::IsFragment(ZvDynSqlUnmarkPasted(parsed))) __builtin_trap();
  return 0;
}

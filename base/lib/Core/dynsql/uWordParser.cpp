/*
 * Cuts a text at delimiter words by turning it into a sorted list of points, with boundary points
 * added at the ends. Parse builds the list from the words added before it and from the escape and
 * phrase characters; a reader then walks it with First, Next and Eof, and the token methods slice
 * the text between the current point and the next. Characters to leave out are kept as positions
 * in a second sorted list, so the text itself stays as given. The points hold indexes into the
 * word list, which must stay unchanged while tokens are read.
 */
#include "uWordParser.h"

#include <algorithm>

#include "SysUtils.h"

namespace {

bool WordParserBlank(Char c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }
bool WordParserOperator(Char c) { return c == u'(' || c == u')' || c == u'+' || c == u'-'; }

// A character some texts carry as an invisible mark; it never belongs to a
// word.
constexpr Char kWordParserDotAbove = u'\u02D9';

}  // namespace

void TZvDelimPointList::InsertValue(int AIndex, const TZvDelimPoint& AValue) {
  ZRL_ASSERT(AIndex >= 0 && AIndex <= Count());
  fPoints.insert(fPoints.begin() + AIndex, AValue);
}

const TZvDelimPoint& TZvDelimPointList::Point(int AIndex) const {
  ZRL_ASSERT(AIndex >= 0 && AIndex < Count());
  return fPoints[static_cast<size_t>(AIndex)];
}

void TZvDelimPointList::DeleteAndFree(int AIndex) {
  ZRL_ASSERT(AIndex >= 0 && AIndex < Count());
  fPoints.erase(fPoints.begin() + AIndex);
}

void TZvWordParser::AddDelimWord(const UnicodeString& ADelimWord, bool AWhiteSpaceBeforeWord) {
  for (const TDelimWord& w : fDelimWords)
    if (w.Word == ADelimWord) return;
  fDelimWords.push_back({ADelimWord, AWhiteSpaceBeforeWord});
}

// Boundary and phrase points have a negative index and no width, so the text after a start
// boundary begins right at its position.
int TZvWordParser::WordLength(int AIndex) const {
  return AIndex >= 0 ? static_cast<int>(fDelimWords[static_cast<size_t>(AIndex)].Word.size()) : 0;
}

void TZvWordParser::FindOccurrences(const UnicodeString& AWord, int AIndex, bool AWhiteBefore,
                                    std::vector<TZvDelimPoint>& APoints) {
  if (AWord.empty()) return;
  const size_t len = fText.size();
  const bool isPhrase = AIndex == ZvDelimPhrase;
  // A word that begins with a blank or an operator character is its own separator and may be
  // followed directly by text: "(" cuts "(a", but "or" does not cut "order".
  const bool needsBlankAfter = !WordParserBlank(AWord[0]) && !WordParserOperator(AWord[0]) && !isPhrase;
  // The search moves on by one character, not by the word's length, so overlapping hits are all
  // found and Parse decides between them.
  for (size_t at = fText.find(AWord); at != UnicodeString::npos; at = fText.find(AWord, at + 1)) {
    const size_t next = at + AWord.size();  // 0-based index of the character after the word
    if (needsBlankAfter && next < len && !WordParserBlank(fText[next])) continue;
    if (at > 0 && EscapeChar != 0 && fText[at - 1] == EscapeChar) {
      // 1-based position of the escape character.
      fEscPoss.push_back(static_cast<int>(at));
      continue;
    }
    if (at > 0 && AWhiteBefore && !WordParserBlank(fText[at - 1])) continue;
    APoints.push_back({static_cast<int>(at) + 1, AIndex});
  }
}

void TZvWordParser::Parse(const UnicodeString& AText) {
  fText = AText;
  // Longer words come first and so get the lower index. Where two words start at one place, as
  // "and" and "and not" can, the sort of the points puts the longer one first and the shorter is
  // dropped as an overlap.
  std::stable_sort(fDelimWords.begin(), fDelimWords.end(),
                   [](const TDelimWord& a, const TDelimWord& b) { return a.Word.size() > b.Word.size(); });
  fPoints.Clear();
  fEscPoss.clear();
  std::vector<TZvDelimPoint> found;
  for (int i = 0; i < DelimWordCount(); ++i)
    FindOccurrences(fDelimWords[static_cast<size_t>(i)].Word, i, fDelimWords[static_cast<size_t>(i)].WhiteBefore, found);
  if (PhraseChar != 0) FindOccurrences(UnicodeString(1, PhraseChar), ZvDelimPhrase, false, found);
  std::sort(found.begin(), found.end(), [](const TZvDelimPoint& a, const TZvDelimPoint& b) {
    return a.Position != b.Position ? a.Position < b.Position : a.DelimIndex < b.DelimIndex;
  });
  // A text that begins with a delimiter needs no start boundary, since its first token has that
  // word. With the delimiter "and" the text "a and b" gives points at 1, 3 and 8.
  if (found.empty() || found.front().Position > 1 || found.front().DelimIndex < 0)
    found.insert(found.begin(), TZvDelimPoint{1, ZvDelimBoundary});
  found.push_back({static_cast<int>(fText.size()) + 1, ZvDelimBoundary});

  // Phrase characters go (their positions are dropped from the texts) and
  // switch phrases on and off; inside a phrase every point is plain text,
  // the end boundary of an unterminated one too; a point inside the
  // delimiter before it overlaps and goes.
  std::vector<TZvDelimPoint>& kept = fPoints.Points();
  kept.reserve(found.size());
  kept.push_back(found.front());
  bool inPhrase = false;
  for (size_t i = 1; i < found.size(); ++i) {
    const TZvDelimPoint& p = found[i];
    if (p.DelimIndex == ZvDelimPhrase) {
      fEscPoss.push_back(p.Position);
      inPhrase = !inPhrase;
      continue;
    }
    if (inPhrase) continue;
    const TZvDelimPoint& prev = kept.back();
    if (prev.DelimIndex >= 0 && p.Position < prev.Position + WordLength(prev.DelimIndex)) continue;
    kept.push_back(p);
  }
  std::sort(fEscPoss.begin(), fEscPoss.end());
  First();
}

UnicodeString TZvWordParser::GetToken() const {
  if (Bof() || Eof()) return UnicodeString();
  const int index = fPoints.Point(fPointPos).DelimIndex;
  return index >= 0 ? fDelimWords[static_cast<size_t>(index)].Word : UnicodeString();
}

TZvDelimPoint TZvWordParser::GetTokenPos() const {
  return fPointPos >= 0 && fPointPos < fPoints.Count() ? fPoints.Point(fPointPos) : TZvDelimPoint();
}

UnicodeString TZvWordParser::GetTokenText() const {
  if (Bof() || Eof()) return UnicodeString();
  const TZvDelimPoint& cur = fPoints.Point(fPointPos);
  const int start = cur.Position + WordLength(cur.DelimIndex);  // 1-based
  const int end = fPointPos + 1 < fPoints.Count() ? fPoints.Point(fPointPos + 1).Position
                                                  : static_cast<int>(fText.size()) + 1;
  UnicodeString r;
  if (end <= start || start > static_cast<int>(fText.size())) return r;
  r.reserve(static_cast<size_t>(end - start));
  // The cursor starts at the first dropped position inside the token and only moves forward, which
  // needs the sorted order made by Parse. A position stored twice does no harm.
  auto esc = std::lower_bound(fEscPoss.begin(), fEscPoss.end(), start);
  for (int pos = start; pos < end; ++pos) {
    while (esc != fEscPoss.end() && *esc < pos) ++esc;
    if (esc != fEscPoss.end() && *esc == pos) continue;
    const Char c = fText[static_cast<size_t>(pos - 1)];
    if (c != kWordParserDotAbove) r += c;
  }
  return r;
}

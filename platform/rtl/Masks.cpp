#include "Masks.h"

namespace {

// Matches the set starting at mask[m] (just behind "[") against c; m ends
// behind "]". A set without "]" matches nothing.
bool MatchSet(StringView mask, size_t& m, Char c, bool& ok) {
  bool negate = false;
  if (m < mask.size() && mask[m] == u'!') negate = true, ++m;
  bool hit = false;
  bool first = true;
  while (m < mask.size() && (mask[m] != u']' || first)) {
    first = false;
    Char lo = mask[m++];
    Char hi = lo;
    if (m + 1 < mask.size() && mask[m] == u'-' && mask[m + 1] != u']') {
      hi = mask[m + 1];
      m += 2;
    }
    if (c >= lo && c <= hi) hit = true;
  }
  if (m >= mask.size()) {
    ok = false;
    return false;
  }
  ++m;  // the "]"
  ok = true;
  return hit != negate;
}

// One mask element at m against c; next is set behind the element.
bool MatchOne(StringView mask, size_t m, Char c, size_t& next) {
  Char mc = mask[m];
  if (mc == u'?') {
    next = m + 1;
    return true;
  }
  if (mc == u'[') {
    size_t mm = m + 1;
    bool ok;
    bool hit = MatchSet(mask, mm, c, ok);
    next = mm;
    return ok && hit;
  }
  next = m + 1;
  return mc == c;
}

// Iterative matching that returns to the last "*" on a mismatch, so a
// mask with many stars stays polynomial.
bool Match(StringView s, StringView mask) {
  size_t i = 0, m = 0;
  size_t starM = StringView::npos, starI = 0;
  while (i < s.size()) {
    size_t next;
    if (m < mask.size() && mask[m] == u'*') {
      starM = ++m;
      starI = i;
    } else if (m < mask.size() && MatchOne(mask, m, s[i], next)) {
      m = next;
      ++i;
    } else if (starM != StringView::npos) {
      m = starM;
      i = ++starI;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == u'*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchesMask(StringView fileName, StringView mask) {
  UnicodeString s = AnsiUpperCase(fileName), k = AnsiUpperCase(mask);
  return Match(s, k);
}

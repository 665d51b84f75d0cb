/*
 * Splits a method text into numbered spans of one stored copy and cuts the parts out on request.
 * Decode stores the text and calls the decoder's Split, which marks its spans through SetGroup;
 * the getters then read them with Group or GroupInteger. They therefore answer for the last
 * decoded text only.
 */
#include "uProfilerDataDecoder.h"

namespace {

bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

// The line breaks a method text's parts never cross.
bool IsLineBreak(Char c) {
  return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u0085' || c == u'\u2028' ||
         c == u'\u2029';
}

}  // namespace

TZvCustomDataDecoder::TZvCustomDataDecoder() = default;
TZvCustomDataDecoder::~TZvCustomDataDecoder() = default;

bool TZvCustomDataDecoder::Decode(const UnicodeString& AMethod) {
  fText = AMethod;
  fGroups = {};
  if (Split()) return true;
  // After a failed split no span stays marked, so every group reads as empty and every number as
  // -1.
  fGroups = {};
  return false;
}

void TZvCustomDataDecoder::SetGroup(int AIndex, size_t AFrom, size_t ATo) {
  fGroups[static_cast<size_t>(AIndex)] = {AFrom, ATo, true};
}

UnicodeString TZvCustomDataDecoder::Group(int AIndex) {
  if (AIndex < 1 || AIndex > kMaxGroups) return {};
  const TSpan& g = fGroups[static_cast<size_t>(AIndex)];
  return g.Taken ? fText.substr(g.From, g.To - g.From) : UnicodeString();
}

int32_t TZvCustomDataDecoder::GroupInteger(int AIndex) {
  UnicodeString digits = Group(AIndex);
  if (digits.empty()) return -1;
  int64_t v = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return -1;
    v = v * 10 + (c - u'0');
    // Tested after each digit, so v fits 31 bits before the next multiplication and the int64
    // cannot overflow, however long the digit run is. "2147483648" gives -1.
    if (v > INT32_MAX) return -1;
  }
  return static_cast<int32_t>(v);
}

bool TZvCustomDataDecoder::SplitAction() {
  const size_t n = fText.size();
  for (size_t i = n; i-- > 0;) {
    // The length test comes first and guards the reads at i + 1 and i + 2. Running backwards makes
    // the last match win: "Save?O1?C23x" gives "Save?O1", "C", "23" and "x".
    if (fText[i] != u'?' || i + 2 >= n || (fText[i + 1] != u'O' && fText[i + 1] != u'C') || !IsDigit(fText[i + 2]))
      continue;
    size_t k = i + 2;
    while (k < n && IsDigit(fText[k])) ++k;
    SetGroup(1, 0, i);
    SetGroup(2, i + 1, i + 2);
    SetGroup(3, i + 2, k);
    SetGroup(4, k, n);
    return true;
  }
  return false;
}

bool TZvSRVMethodDecoder::Split() {
  if (SplitAction()) return true;
  // Any other text is the name as a whole; an empty one is no method.
  if (fText.empty()) return false;
  SetGroup(5, 0, fText.size());
  return true;
}

UnicodeString TZvSRVMethodDecoder::GetMethodName() {
  UnicodeString name = Group(1);
  // Group 5 is marked only when the action form did not match, so "?O5" has an empty name.
  return name.empty() ? Group(5) : name;
}

// "class?method?code?data" within one line: the first line that has the
// form; its last "?digits?" closes the method, the last "?" before that
// closes the class.
bool TZvTCPMethodDecoder::Split() {
  const size_t n = fText.size();
  for (size_t from = 0; from < n;) {
    size_t to = from;
    while (to < n && !IsLineBreak(fText[to])) ++to;
    size_t code = to;  // the "?" before the digits
    for (size_t j = to; j-- > from;) {
      if (fText[j] != u'?' || j + 1 >= to || !IsDigit(fText[j + 1])) continue;
      size_t k = j + 1;
      while (k < to && IsDigit(fText[k])) ++k;
      // "A?B?3?FF" stops here with the "?" at index 3 as code; the "?" at index 5 was passed over
      // because no digit follows it.
      if (k < to && fText[k] == u'?') {
        code = j;
        break;
      }
    }
    if (code < to) {
      size_t method = code;  // the "?" after the class
      while (method > from && fText[method - 1] != u'?') --method;
      // Without a "?" before the code the line has no class part, and no earlier code can exist in
      // it either, so the next line is tried.
      if (method > from) {
        // Needs no bound: the code was accepted only because a "?" ends its digits.
        size_t k = code + 1;
        while (IsDigit(fText[k])) ++k;
        SetGroup(1, from, method - 1);
        SetGroup(2, method, code);
        SetGroup(3, code + 1, k);
        SetGroup(4, k + 1, to);
        return true;
      }
    }
    from = to + 1;
  }
  return false;
}

UnicodeString TZvTCPMethodDecoder::CommandName(int32_t ACode) {
  static const char16_t* const names[] = {u"CreateObject", u"DropObject", u"CallMethod", u"CastObject",
                                          u"Ping",         u"Result",     u"Check"};
  return ACode >= 1 && ACode <= 7 ? names[ACode - 1] : u"Unknown";
}

UnicodeString TZvTCPMethodDecoder::GetCommandName() { return CommandName(GetCommandCode()); }

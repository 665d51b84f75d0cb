#include "uRegex.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <map>
#include <memory>
#include <mutex>

#include "iZRLStrings.h"

static_assert(sizeof(PCRE2_UCHAR16) == sizeof(Char), "PCRE2 16-bit code units are UTF-16 characters");

namespace {

// One match context for every expression: it only carries the limits, and
// the engine reads it without changing it.
pcre2_match_context* SharedMatchContext() {
  static pcre2_match_context* context = [] {
    pcre2_match_context* c = pcre2_match_context_create(nullptr);
    if (c) {
      pcre2_set_match_limit(c, TZvRegEx::MatchLimit);
      pcre2_set_depth_limit(c, TZvRegEx::DepthLimit);
      pcre2_set_heap_limit(c, TZvRegEx::HeapLimitKiB);
    }
    return c;
  }();
  return context;
}

using TCode = std::shared_ptr<const pcre2_code>;

// Compiled expressions by pattern and flags. A compiled expression is only
// read while matching, so objects and threads share it; the tokenizers
// make the same few dozen expressions for every text they read.
class TCodeCache {
 public:
  // nil with the error code when the pattern does not compile.
  TCode Get(const UnicodeString& APattern, uint32_t AFlags, bool ANewLineAny, int& AError) {
    Key key{APattern, AFlags, ANewLineAny};
    {
      std::lock_guard<std::mutex> g(fLock);
      auto it = fCodes.find(key);
      if (it != fCodes.end()) return it->second;
    }
    pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
    if (cc && ANewLineAny) pcre2_set_newline(cc, PCRE2_NEWLINE_ANY);
    PCRE2_SIZE errOffset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(APattern.data()), APattern.size(), AFlags, &AError, &errOffset, cc);
    if (cc) pcre2_compile_context_free(cc);
    if (!code) return nullptr;
    TCode shared(code, [](const pcre2_code* c) { pcre2_code_free(const_cast<pcre2_code*>(c)); });
    std::lock_guard<std::mutex> g(fLock);
    // Bounded: patterns built from data (an alias, a search text) must not
    // grow the cache without end.
    if (fCodes.size() >= kMaxCodes) fCodes.clear();
    fCodes.emplace(std::move(key), shared);
    return shared;
  }

 private:
  static constexpr size_t kMaxCodes = 512;
  struct Key {
    UnicodeString Pattern;
    uint32_t Flags;
    bool NewLineAny;
    bool operator<(const Key& o) const {
      if (Flags != o.Flags) return Flags < o.Flags;
      if (NewLineAny != o.NewLineAny) return NewLineAny < o.NewLineAny;
      return Pattern < o.Pattern;
    }
  };
  std::mutex fLock;
  std::map<Key, TCode> fCodes;
};

TCodeCache& CodeCache() {
  static TCodeCache cache;
  return cache;
}

}  // namespace

struct TZvRegEx::TEngine {
  TCode CodeRef;
  pcre2_code* Code = nullptr;  // CodeRef's expression, for the engine's calls
  pcre2_match_data* Data = nullptr;
  TZvRegExEngineOptions CompiledWith = 0;
  uint32_t MatchOptions = 0;
  // Result of the last match: the number of pairs set, 0 when none.
  int Pairs = 0;
  std::vector<PCRE2_SIZE> Ovector;

  // The match context is asked for at the first match, not here: objects
  // that hold an expression are made at the start (the profiler's areas),
  // and the expression library is bound only when something is matched.
  TEngine() = default;
  ~TEngine() { Release(); }
  void Release() {
    if (Data) pcre2_match_data_free(Data);
    Data = nullptr;
    CodeRef.reset();
    Code = nullptr;
    Pairs = 0;
    Ovector.clear();
  }
};

namespace {

UnicodeString PcreMessage(int code) {
  PCRE2_UCHAR buf[256];
  int n = pcre2_get_error_message(code, buf, sizeof(buf) / sizeof(buf[0]));
  if (n < 0) return u"PCRE error " + IntToStr(code);
  return UnicodeString(reinterpret_cast<const Char*>(buf), static_cast<size_t>(n));
}

// Set while the subject is well-formed UTF-16. The expression is then
// compiled without the invalid-UTF mode and matched without a UTF check:
// in that mode every match first scans the rest of the subject, which made
// a walk along a long text (one anchored match per token) quadratic.
constexpr TZvRegExEngineOptions kValidSubject = 1u << 30;

bool IsWellFormedUtf16(StringView s) {
  for (size_t i = 0, n = s.size(); i < n; ++i) {
    Char c = s[i];
    if (c < 0xD800 || c > 0xDFFF) continue;
    if (c > 0xDBFF || i + 1 >= n || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
    ++i;
  }
  return true;
}

uint32_t CompileFlags(TZvRegExEngineOptions o) {
  // UTF-16 always: surrogate pairs are one character; subjects with stray
  // surrogates are still searched instead of failing.
  uint32_t f = PCRE2_UTF;
  if (!(o & kValidSubject)) f |= PCRE2_MATCH_INVALID_UTF;
  if (o & roIgnoreCase) f |= PCRE2_CASELESS;
  if (o & roMultiLine) f |= PCRE2_MULTILINE;
  if (o & roDotAll) f |= PCRE2_DOTALL;
  if (o & roExtended) f |= PCRE2_EXTENDED;
  if (o & roAnchored) f |= PCRE2_ANCHORED;
  if (o & roUnGreedy) f |= PCRE2_UNGREEDY;
  if (o & roNoAutoCapture) f |= PCRE2_NO_AUTO_CAPTURE;
  if (o & roUCP) f |= PCRE2_UCP;
  return f;
}

struct TOptionMap {
  TZvPerlRegExOptions Pre;
  TZvRegExEngineOption Ro;
};
constexpr TOptionMap kOptionMap[] = {
    {preCaseLess, roIgnoreCase}, {preMultiLine, roMultiLine}, {preSingleLine, roDotAll},
    {preExtended, roExtended},   {preAnchored, roAnchored},   {preUnGreedy, roUnGreedy},
    {preNoAutoCapture, roNoAutoCapture},
};

bool IsAsciiDigit(Char c) { return c >= u'0' && c <= u'9'; }
bool IsNameStart(Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool IsNameChar(Char c) { return IsNameStart(c) || IsAsciiDigit(c); }

// After these a letter starts a word for the "I" case mode.
bool IsWordStarter(Char c) {
  return c <= u' ' || c == 0x7F || c == 0xB7 || StringView(u"!\"#$%&(*+,-.<?[{").find(c) != StringView::npos;
}

UnicodeString ConvertCase(const UnicodeString& s, Char mode) {
  switch (mode) {
    case u'L':
    case u'l':
      return AnsiLowerCase(s);
    case u'U':
    case u'u':
      return AnsiUpperCase(s);
    case u'F':
    case u'f': {
      UnicodeString r = AnsiLowerCase(s);
      if (!r.empty()) r[0] = CharUpper(r[0]);
      return r;
    }
    case u'I':
    case u'i': {
      UnicodeString r = AnsiLowerCase(s);
      for (size_t i = 0; i < r.size(); ++i)
        if (r[i] != u'\'' && (i == 0 || IsWordStarter(r[i - 1]))) r[i] = CharUpper(r[i]);
      return r;
    }
    default:
      return s;
  }
}

}  // namespace

TZvRegEx::TZvRegEx() : fRE(new TEngine) {}

TZvRegEx::~TZvRegEx() { delete fRE; }

void TZvRegEx::SetRegEx(const UnicodeString& value) {
  if (value == fRegEx) return;
  fRegEx = value;
  delete fRE;
  fRE = nullptr;
  fRE = new TEngine;
  fCompiled = false;
}

void TZvRegEx::SetSubject(const UnicodeString& value) {
  fShared.reset();
  fSubject = value;
  fStart = 1;
  SubjectChanged();
}

void TZvRegEx::SetSharedSubject(std::shared_ptr<const UnicodeString> value, int AWellFormed) {
  fSubject.clear();
  fShared = std::move(value);
  fStart = 1;
  SubjectChanged(AWellFormed);
}

bool TZvRegEx::IsWellFormed(StringView AText) { return IsWellFormedUtf16(AText); }

void TZvRegEx::SubjectChanged(int AWellFormed) {
  bool valid = AWellFormed < 0 ? IsWellFormedUtf16(Subj()) : AWellFormed > 0;
  if (valid == fSubjectValid) return;
  fSubjectValid = valid;
  fCompiled = false;
}

TZvPerlRegExOption TZvRegEx::Options() const {
  TZvPerlRegExOption r = 0;
  for (const auto& m : kOptionMap)
    if (fOptions & m.Ro) r |= PreOpt(m.Pre);
  return r;
}

void TZvRegEx::SetOptions(TZvPerlRegExOption value) {
  fOptions = 0;
  for (const auto& m : kOptionMap)
    if (value & PreOpt(m.Pre)) fOptions |= m.Ro;
}

void TZvRegEx::AdjustOptions(TZvRegExEngineOptions& options) {
  options |= roUCP | roNewLineAny | roNotEmpty;
  options &= ~static_cast<TZvRegExEngineOptions>(roUTF8);
}

void TZvRegEx::EnsureCompiled() {
  if (ZRLString::IsBlank(fRegEx)) throw EZvRegex(SZvRegexEmptyPattern);
  if (fCompiled) return;
  TZvRegExEngineOptions o = fOptions;
  AdjustOptions(o);
  if (fSubjectValid) o |= kValidSubject;
  fRE->Pairs = 0;
  // Compiling again with the same options (after Replace) would give the
  // same expression: keep it.
  if (!fRE->Code || fRE->CompiledWith != o) {
    fRE->Release();
    int err = 0;
    fRE->CodeRef = CodeCache().Get(fRegEx, CompileFlags(o), (o & roNewLineAny) != 0, err);
    if (!fRE->CodeRef) throw EPCREError(PcreMessage(err));
    fRE->Code = const_cast<pcre2_code*>(fRE->CodeRef.get());
    fRE->Data = pcre2_match_data_create_from_pattern(fRE->Code, nullptr);
    if (!fRE->Data) {
      fRE->Release();
      throw EOutOfMemory(u"Out of memory");
    }
    fRE->CompiledWith = o;
  }
  fRE->MatchOptions = (o & roNotEmpty) ? PCRE2_NOTEMPTY : 0;
  if (o & kValidSubject) fRE->MatchOptions |= PCRE2_NO_UTF_CHECK;
  fCompiled = true;
}

void TZvRegEx::Study() { EnsureCompiled(); }

bool TZvRegEx::DoMatch(int offset) {
  EnsureCompiled();
  fRE->Pairs = 0;
  const UnicodeString& subject = Subj();
  const size_t at = static_cast<size_t>(offset < 0 ? 0 : offset);
  uint32_t options = fRE->MatchOptions;
  // A start inside a surrogate pair is checked (and refused) by the engine.
  if (at > 0 && at < subject.size() && subject[at] >= 0xDC00 && subject[at] <= 0xDFFF)
    options &= ~static_cast<uint32_t>(PCRE2_NO_UTF_CHECK);
  int rc = pcre2_match(fRE->Code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), at, options,
                       fRE->Data, SharedMatchContext());
  if (rc == PCRE2_ERROR_NOMATCH || rc == PCRE2_ERROR_PARTIAL) return false;
  if (rc < 0) throw EZvRegex(Format(SZvRegexExecError, {PcreMessage(rc)}));
  uint32_t pairs = pcre2_get_ovector_count(fRE->Data);
  if (rc == 0) rc = static_cast<int>(pairs);
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(fRE->Data);
  // Over a subject with stray surrogates the engine (10.42) lets an
  // anchored pattern match in a later valid stretch of the text; anchored
  // means at the start given, so such a match is none.
  if ((fRE->CompiledWith & roAnchored) && ov[0] != at) return false;
  fRE->Ovector.assign(ov, ov + 2 * static_cast<size_t>(rc));
  fRE->Pairs = rc;
  AdvanceStart();
  return true;
}

void TZvRegEx::AdvanceStart() {
  int first = static_cast<int>(fRE->Ovector[0]) + 1;
  int last = static_cast<int>(fRE->Ovector[1]);
  fStart = last + 1;
  if (first == last + 1) ++fStart;
}

bool TZvRegEx::Match() { return DoMatch(0); }

bool TZvRegEx::MatchAgain() { return DoMatch(fStart - 1); }

bool TZvRegEx::FoundMatch() const { return fCompiled && fRE->Pairs > 0; }

int TZvRegEx::CaptureCount() const { return fCompiled ? fRE->Pairs : 0; }

int TZvRegEx::SubExpressionCount() const {
  if (!FoundMatch()) throw EZvRegex(SZvRegexNoMatchForCount);
  return fRE->Pairs - 1;
}

UnicodeString TZvRegEx::GetSubExpressions(int Index) const {
  if (Index < 0 || Index >= CaptureCount()) return {};
  PCRE2_SIZE b = fRE->Ovector[2 * Index], e = fRE->Ovector[2 * Index + 1];
  if (b == PCRE2_UNSET || e < b || e > Subj().size()) return {};
  return Subj().substr(b, e - b);
}

int TZvRegEx::GetSubExpressionOffsets(int Index) const {
  if (Index < 0 || Index >= CaptureCount()) return 0;
  PCRE2_SIZE b = fRE->Ovector[2 * Index];
  return b == PCRE2_UNSET ? 0 : static_cast<int>(b) + 1;
}

int TZvRegEx::MatchedLength() const {
  if (CaptureCount() <= 0) return 0;
  return static_cast<int>(fRE->Ovector[1] - fRE->Ovector[0]);
}

int TZvRegEx::NamedGroup(StringView name) const {
  if (!fRE->Code) return -1;
  UnicodeString z(name);  // zero-terminated for the engine
  return pcre2_substring_number_from_name(fRE->Code, reinterpret_cast<PCRE2_SPTR>(z.c_str()));
}

UnicodeString TZvRegEx::ExpandReplacement() const {
  UnicodeString s = fReplacement;
  const int count = fRE->Pairs - 1;
  // 0-based index i walks the text; the last character is never examined
  // as the start of a reference.
  size_t i = 0;
  // Replaces s[from, to) by text and moves behind the inserted text.
  auto put = [&](size_t from, size_t to, const UnicodeString& text) {
    s.replace(from, to - from, text);
    i = from + text.size();
  };
  auto groupText = [&](int g, Char mode) {
    UnicodeString t = g >= 0 && g <= count ? GetSubExpressions(g) : UnicodeString();
    return mode ? ConvertCase(t, mode) : t;
  };
  // A group number of one or two digits at j; two only while the two-digit
  // number is a group of the match.
  auto number = [&](size_t& j) {
    int g = s[j] - u'0';
    ++j;
    if (j < s.size() && IsAsciiDigit(s[j]) && g * 10 + (s[j] - u'0') <= count) {
      g = g * 10 + (s[j] - u'0');
      ++j;
    }
    return g;
  };
  while (i + 1 < s.size()) {
    Char c = s[i];
    if (c != u'$' && c != u'\\') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    Char n = s[j];
    if (c == u'$' && n == u'$') {
      s.erase(i, 1);
      ++i;
      continue;
    }
    if (c == u'\\') {
      if (n == u'$' || n == u'\\') {
        s.erase(i, 1);
        ++i;
        continue;
      }
      if (StringView(u"FILUfilu").find(n) != StringView::npos) {
        size_t k = j + 1;
        if (k < s.size() && IsAsciiDigit(s[k])) {
          int g = number(k);
          put(i, k, groupText(g, n));
        } else {
          ++i;
        }
        continue;
      }
      if (n == u'g') {
        size_t k = j + 1;
        if (k + 1 < s.size() && s[k] == u'<' && IsNameStart(s[k + 1])) {
          size_t nameStart = k + 1, e = nameStart;
          while (e < s.size() && IsNameChar(s[e])) ++e;
          if (e < s.size() && s[e] == u'>') {
            int g = NamedGroup(StringView(s).substr(nameStart, e - nameStart));
            put(i, e + 1, g > 0 ? groupText(g, 0) : UnicodeString());
          } else {
            i = e;
          }
        } else {
          i += 2;
        }
        continue;
      }
    }
    // A reference after "$" or "\".
    if (IsAsciiDigit(n)) {
      int g = number(j);
      put(i, j, groupText(g, 0));
      continue;
    }
    if (c == u'$' && n == u'{') {
      size_t k = j + 1, e = k;
      int g = -1;
      bool ok = false;
      if (k < s.size() && IsAsciiDigit(s[k])) {
        while (e < s.size() && IsAsciiDigit(s[e])) ++e;
        if (e < s.size() && s[e] == u'}' && e - k <= 9) {
          g = std::stoi(std::string(s.begin() + k, s.begin() + e));
          ok = true;
        }
      } else if (k < s.size() && IsNameStart(s[k])) {
        while (e < s.size() && IsNameChar(s[e])) ++e;
        if (e < s.size() && s[e] == u'}') {
          g = NamedGroup(StringView(s).substr(k, e - k));
          ok = true;
        }
      }
      if (ok) {
        put(i, e + 1, groupText(g, 0));
      } else {
        ++i;
      }
      continue;
    }
    if (c == u'$' && n == u'_') {
      put(i, j + 1, Subj());
      continue;
    }
    if (n == u'&') {
      put(i, j + 1, groupText(0, 0));
    } else if (n == u'`') {
      put(i, j + 1, Subj().substr(0, fRE->Ovector[0]));
    } else if (n == u'\'') {
      put(i, j + 1, Subj().substr(std::min<size_t>(fRE->Ovector[1], Subj().size())));
    } else if (n == u'+') {
      put(i, j + 1, groupText(count, 0));
    } else {
      ++i;
    }
  }
  return s;
}

UnicodeString TZvRegEx::Replace() {
  if (!FoundMatch()) throw EZvRegex(SZvRegexNoMatchForReplace);
  UnicodeString r = ExpandReplacement();
  int off = MatchedOffset(), len = MatchedLength();
  if (fShared) {
    fSubject = *fShared;
    fShared.reset();
  }
  fSubject.replace(off - 1, len, r);
  fStart += static_cast<int>(r.size()) - len;
  fSubjectValid = IsWellFormedUtf16(fSubject);
  fCompiled = false;
  fRE->Pairs = 0;
  return r;
}

bool TZvRegEx::ReplaceAll() {
  if (!Match()) return false;
  do {
    Replace();
  } while (MatchAgain());
  return true;
}

UnicodeString TZvRegEx::EscapeRegExChars(StringView S) {
  UnicodeString r;
  r.reserve(S.size() * 2);
  for (Char c : S) {
    if (c == 0) {
      r += u"\\0";
      continue;
    }
    if (StringView(u"$()*+.?[\\]^{|}").find(c) != StringView::npos) r += u'\\';
    r += c;
  }
  return r;
}

// ---------------------------------------------------------------------------
// ZRLRegEx

bool ZRLRegEx::Match(const UnicodeString& ASubject, const UnicodeString& ARegExpression) {
  TZvRegEx re;
  re.SetSubject(ASubject);
  re.SetRegEx(ARegExpression);
  return re.Match();
}

TZvRegExFuncFindResult ZRLRegEx::FindAll(const UnicodeString& ASubject, const UnicodeString& ARegEx) {
  TZvRegEx re;
  re.SetSubject(ASubject);
  re.SetRegEx(ARegEx);
  TZvRegExFuncFindResult r;
  if (re.Match())
    for (int i = 1; i <= re.SubExpressionCount(); ++i) r.push_back(re.SubExpressions(i));
  return r;
}

UnicodeString ZRLRegEx::FindFirst(const UnicodeString& ASubject, const UnicodeString& ARegEx) {
  TZvRegEx re;
  re.SetSubject(ASubject);
  re.SetRegEx(ARegEx);
  if (re.Match() && re.SubExpressionCount() >= 1) return re.SubExpressions(1);
  return {};
}

bool ZRLRegEx::Replace(UnicodeString& ASubject, const UnicodeString& AFrom, const UnicodeString& ATo,
                       TZvPerlRegExOption AOptions) {
  TZvRegEx re;
  if (AOptions) re.SetOptions(AOptions);
  re.SetSubject(ASubject);
  re.SetRegEx(AFrom);
  re.SetReplacement(ATo);
  if (!re.ReplaceAll()) return false;
  ASubject = re.Subject();
  return true;
}

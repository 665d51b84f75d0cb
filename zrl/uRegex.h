// The framework's regular-expression object over PCRE2 (16-bit code units,
// UTF and Unicode properties on) and a few one-shot helpers.
//
// TZvRegEx keeps a pattern, a subject, options, a start position and a
// replacement text; it matches, matches again from where the last match
// ended, exposes the groups and replaces matches with a Perl-style
// replacement ("$1", "\U1", "${name}", "$&", "$`", "$'", ...). Matching runs
// under match, depth and heap limits so that a pathological pattern on a
// long line fails with EZvRegex instead of stalling the host. Compiled
// expressions are kept process-wide by pattern and options (a bounded
// cache), so objects made again and again for the same pattern compile it
// once.
#pragma once

#include <memory>

#include "SysUtils.h"

ZRL_DECLARE_EXCEPTION(EZvRegex, Exception);
// A pattern that does not compile (the PCRE message).
ZRL_DECLARE_EXCEPTION(EPCREError, Exception);

inline constexpr const char16_t* SZvRegexEmptyPattern = u"Není zadaný regulární výraz";
inline constexpr const char16_t* SZvRegexExecError = u"Chyba při provádění regulárního výrazu (%s)";
inline constexpr const char16_t* SZvRegexNoMatchForCount =
    u"Zjištění počtu nalezených skupin je možné po předchozím nalezení shody";
inline constexpr const char16_t* SZvRegexNoMatchForReplace = u"Pro nahrazení je vyžadováno předchozí nalezení shody";

// The options a caller may set, and their set (bit n for value n).
enum TZvPerlRegExOptions : uint8_t {
  preCaseLess,
  preMultiLine,
  preSingleLine,
  preExtended,
  preAnchored,
  preUnGreedy,
  preNoAutoCapture
};
using TZvPerlRegExOption = uint8_t;
constexpr TZvPerlRegExOption PreOpt(TZvPerlRegExOptions o) { return static_cast<TZvPerlRegExOption>(1u << o); }

// The engine-side option set (bit numbers as the engine binding numbers
// them); AdjustOptions works on it.
enum TZvRegExEngineOption : uint32_t {
  roIgnoreCase = 1u << 0,
  roMultiLine = 1u << 1,
  roDotAll = 1u << 2,
  roExtended = 1u << 3,
  roAnchored = 1u << 4,
  roUnGreedy = 1u << 9,
  roNoAutoCapture = 1u << 12,
  roUTF8 = 1u << 16,
  roNewLineAny = 1u << 17,
  roNotEmpty = 1u << 18,
  roUCP = 1u << 19,
};
using TZvRegExEngineOptions = uint32_t;

using TZvRegExFuncFindResult = std::vector<UnicodeString>;

class TZvRegEx : public TObject {
 public:
  // Limits of one match attempt; generous for statement lines, small
  // enough to end catastrophic backtracking in well under a second.
  static constexpr uint32_t MatchLimit = 10'000'000;
  static constexpr uint32_t DepthLimit = 100'000;
  static constexpr uint32_t HeapLimitKiB = 64 * 1024;

  TZvRegEx();
  ~TZvRegEx() override;
  TZvRegEx(const TZvRegEx&) = delete;
  TZvRegEx& operator=(const TZvRegEx&) = delete;

  const UnicodeString& RegEx() const { return fRegEx; }
  // A different pattern discards the compiled expression.
  void SetRegEx(const UnicodeString& value);
  const UnicodeString& Subject() const { return Subj(); }
  // Stores the text and sets Start to 1; keeps the compiled expression.
  void SetSubject(const UnicodeString& value);
  // The same over a text that several expressions share without a copy
  // each (the rules of one tokenizer); Replace takes a copy of its own.
  // AWellFormed: the caller already knows whether the text is well-formed
  // UTF-16 (-1: not known, it is checked).
  void SetSharedSubject(std::shared_ptr<const UnicodeString> value, int AWellFormed = -1);
  static bool IsWellFormed(StringView AText);
  TZvPerlRegExOption Options() const;
  // Takes effect at the next compilation (a new pattern, or after Replace).
  void SetOptions(TZvPerlRegExOption value);
  int Start() const { return fStart; }
  void SetStart(int value) { fStart = value < 1 ? 1 : value; }
  const UnicodeString& Replacement() const { return fReplacement; }
  void SetReplacement(const UnicodeString& value) { fReplacement = value; }

  void Study();
  // Matches from the subject's first character.
  bool Match();
  // Matches from Start.
  bool MatchAgain();
  bool FoundMatch() const;
  UnicodeString MatchedExpression() const { return GetSubExpressions(0); }
  int MatchedOffset() const { return GetSubExpressionOffsets(0); }
  int MatchedLength() const;
  // Groups of the last match, group 0 not counted.
  int SubExpressionCount() const;
  UnicodeString SubExpressions(int Index) const { return GetSubExpressions(Index); }
  int SubExpressionOffsets(int Index) const { return GetSubExpressionOffsets(Index); }
  UnicodeString GetSubExpressions(int Index) const;
  // 1-based; 0 for a group that took no part in the match.
  int GetSubExpressionOffsets(int Index) const;

  // Replaces the last match with the expanded replacement and returns it.
  UnicodeString Replace();
  bool ReplaceAll();

  static UnicodeString EscapeRegExChars(StringView S);

 protected:
  // Adds the fixed options (Unicode properties, any line break, no empty
  // match) before every compilation.
  virtual void AdjustOptions(TZvRegExEngineOptions& options);

 private:
  struct TEngine;
  void EnsureCompiled();
  void SubjectChanged(int AWellFormed = -1);
  bool DoMatch(int offset);
  void AdvanceStart();
  UnicodeString ExpandReplacement() const;
  int NamedGroup(StringView name) const;
  int CaptureCount() const;

  TEngine* fRE;
  UnicodeString fRegEx;
  const UnicodeString& Subj() const { return fShared ? *fShared : fSubject; }

  UnicodeString fSubject;
  std::shared_ptr<const UnicodeString> fShared;
  bool fSubjectValid = true;
  TZvRegExEngineOptions fOptions = 0;
  bool fCompiled = false;
  int fStart = 0;
  UnicodeString fReplacement;
};

class ZRLRegEx {
 public:
  ZRLRegEx() = delete;
  static bool Match(const UnicodeString& ASubject, const UnicodeString& ARegExpression);
  // Groups 1..n of the first match; empty without a match.
  static TZvRegExFuncFindResult FindAll(const UnicodeString& ASubject, const UnicodeString& ARegEx);
  // Group 1 of the first match; empty without a match or a group.
  static UnicodeString FindFirst(const UnicodeString& ASubject, const UnicodeString& ARegEx);
  // Every match replaced; false (ASubject unchanged) when nothing matched.
  static bool Replace(UnicodeString& ASubject, const UnicodeString& AFrom, const UnicodeString& ATo,
                      TZvPerlRegExOption AOptions = 0);
};

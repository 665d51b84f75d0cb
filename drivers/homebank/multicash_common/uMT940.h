// MT940 statement reading: the tokenizer over the statement's lines, the
// header and transaction fields, the details of field 86 handed to a bank's
// own parsing step, and the filling of the statement object.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "uHBDObj.h"
#include "uHBDServices.h"

// Common value date of a statement's rows: the date of the first row as
// long as every later row has the same one, the null date once one differs.
class TZvRowDocDateServant {
 public:
  void SetUpDocDate(TDateTime AItemDate);
  TDateTime DocDate() const { return fDocDate; }

 private:
  bool fFirstRow = true;
  TDateTime fDocDate = 0;
};

class TZvCustomMT940Parser;

// A text that is not blank but holds no statement header: the driver
// names the file it came from.
class EZvMT940NoStatement : public Exception {
 public:
  using Exception::Exception;
};
using TZvMT940ParserMaker = std::function<std::unique_ptr<TZvCustomMT940Parser>()>;

// How a large text is cut to be read on several threads: into Pieces
// pieces at most, where it holds MinChars characters or more. Settable for
// tests.
struct TZvMT940Pieces {
  size_t MinChars = size_t(1) << 20;
  size_t Pieces = 8;
};

class TZvCustomMT940Parser : public TObject {
 public:
  TZvCustomMT940Parser(const UnicodeString& AText, Char ANumberDelimiter, TZvParameters& AParams,
                       TZvParameters& AExtraParameters);
  ~TZvCustomMT940Parser() override;
  // Reads AText instead of the text given at construction, without a copy
  // of its own: AText must outlive the parser.
  void ReadInPlace(StringView AText);
  // The layouts of sub-fields split each details text into a list first
  // and parse the list, as those that split it otherwise do, rather than
  // parse each item as it is split (the two must read alike).
  void ListDetailsFirst(bool AList) { fListDetailsFirst = AList; }

  // Reads the whole text once and adds its rows to the statement. A row's
  // own account is the statement's in the form AOwnAccount makes of it
  // (made once for each account the text names), else as the text has it.
  void FillBankStatement(TZvHBDBankStatement& ABankStatement, bool ATrimZeroes, bool AUseBookDate,
                         const std::function<UnicodeString(const UnicodeString&)>& AOwnAccount = nullptr);

  // Reads AText in place (it must outlive the parser) and adds its rows to
  // the statement as FillBankStatement does. A large text of statements the
  // layout reads apart from one another is cut between statements, and the
  // pieces are read on several threads, each by a parser AMakeParser makes
  // (of this layout and these settings), into rows joined in order. Where a
  // piece meets anything the reading of the whole text could read
  // otherwise (an error, a notice, a value a statement takes over from the
  // one before it), the pieces are dropped and this parser reads the whole
  // text, so every report comes from that one reading. Answers how many
  // pieces the text was read in (1: whole).
  size_t ReadBankStatement(StringView AText, TZvHBDBankStatement& ABankStatement, bool ATrimZeroes, bool AUseBookDate,
                           const std::function<UnicodeString(const UnicodeString&)>& AOwnAccount,
                           const TZvMT940ParserMaker& AMakeParser, TZvMT940Pieces APieces = {});
  // The same for a statement file's content, which may be read later
  // (TZvStatementText::IsDeferred): such a text cut into pieces is decoded
  // piece by piece, each into a place the reading threads reuse, in pieces
  // of about kDeferredPieceChars (more than APieces says where the text is
  // long), so its whole text is never made. Anything the reading of the
  // pieces leaves to the whole text reads the whole text.
  size_t ReadBankStatement(const TZvStatementText& AText, TZvHBDBankStatement& ABankStatement, bool ATrimZeroes,
                           bool AUseBookDate, const std::function<UnicodeString(const UnicodeString&)>& AOwnAccount,
                           const TZvMT940ParserMaker& AMakeParser, TZvMT940Pieces APieces = {});
  // A piece's place and the rows a thread makes again from piece to piece
  // stay within the processor's own cache at this size, and the first
  // piece of each thread, whose memory is all fresh, stays short.
  static constexpr size_t kDeferredPieceChars = size_t(128) << 10;

  // Counter-account in the national form: prefix (leading zeros removed),
  // "-", ten-digit number, "/", bank code. Foreign IBANs stay unchanged.
  static UnicodeString FormatBankAccount(const UnicodeString& AAccount);
  // Where the reading finds the end of the line at AFrom (its first CR or
  // LF, else the text's end) and whether a brace lies before it; and the
  // first AChar at or after AFrom (npos when there is none). Both look at
  // several characters at once; the fuzz target holds them to a look at
  // each.
  static size_t LineEndOf(StringView AText, size_t AFrom, bool& ABrace);
  static size_t FindCharOf(StringView AText, Char AChar, size_t AFrom);
  static UnicodeString SlashAccountToDash(const UnicodeString& AText);
  // A counter-account and the bank code named beside it, as "account/code";
  // an IBAN names its bank itself and is the account alone.
  static UnicodeString AccountWithBankCode(const UnicodeString& AAccount, const UnicodeString& ABankCode);

  // Information texts a parser collected in a run without a visible user
  // (in a visible run they were shown at once); the caller reports them.
  const std::vector<UnicodeString>& Notices() const { return fNotices; }

  enum TToken {
    tkField20, tkField21, tkField25, tkField28, tkField60, tkField61, tkField86, tkField62, tkField64, tkField65,
    tkOther, tkEnd, tkHeader, tkMessageEnd
  };

 protected:
  virtual TToken ReadField20();
  virtual void ReadField21() { NextLine(); }
  virtual void ReadField25();
  virtual void ReadField28();
  virtual void ReadField60();
  virtual void ReadField61();
  virtual void ReadField62() { NextLine(); }
  virtual void ReadField64();
  virtual void ReadField65() { NextLine(); }
  virtual void ReadField86();
  virtual void ClearDetails();
  // Feeds the row date servant when the parser uses one.
  virtual void DetailsRead();
  // Rewrites the details text in place before it is parsed.
  virtual void PrepareDetailsText(UnicodeString& AText) {}
  virtual void ParseDetailsText(const UnicodeString& AText) = 0;
  // The details of one line (AText: the line after the tag) parsed where
  // they stand, without a copy: false leaves them to PrepareDetailsText
  // and ParseDetailsText, as every other details text.
  virtual bool ParseDetailsInPlace(StringView AText) { return false; }
  // The line after field 61 when it is no field of its own; the base
  // consumes it, a bank may read it and leave it to the tokenizer.
  virtual void ReadField61Supplement(StringView ALine) { NextLine(); }
  virtual int BookDateSourceTag() { return 61; }
  // Without a field 64 the statement date of a parser with a row date
  // servant is the common value date of its rows.
  virtual void FinishStatement(TZvHBDBankStatement& ABankStatement);
  virtual bool UsesRowDocDate() { return false; }
  // Whether a statement is read alone: the reading keeps nothing from one
  // statement for the next beyond what a piece's reading checks it has read
  // itself (the own account, the opening currency, the statement number,
  // the reference, the open row). A layout that keeps anything else answers
  // false.
  virtual bool ReadsStatementsApart() { return !UsesRowDocDate(); }
  // Shows an information text in a visible run, else keeps it for Notices.
  void Notify(const UnicodeString& AText);

  // Lines are views into the parser's own copy of the text (or the text
  // it reads in place), found one after another as the reading moves on:
  // a line ends at CR, LF or CR LF, and a break at the text's end starts
  // no line of its own.
  StringView CurrentLine() const { return fLine; }
  bool NextLine();
  bool Eof() const { return fEof; }
  // Moves past the blank lines from the current one when a line of text
  // follows them (the details go on); else the cursor stays.
  bool SkipBlankLinesBeforeText();
  // The current line from its APos-th character on.
  void SkipInCurrentLine(size_t APos) { fLine.remove_prefix(std::min(APos, fLine.size())); }
  // YYMMDD as a date; a text that is no date ends the read with a reason
  // naming the text (AShown when the file wrote less) and the field of the
  // current line.
  TDateTime DecodeDate(StringView AText, StringView AShown = {});
  double StrToAmount(const UnicodeString& AText);
  // An amount text of the statement: false when it holds no amount (blank,
  // no digit, unreadable), so that nothing read never becomes 0.
  bool TryStrToAmount(StringView AText, double& AValue);
  // "/OCMT/" in the SWIFT form, currency and amount (3!a15d): the original
  // amount of the transaction; false when the line holds no such part.
  bool ReadOriginalAmount(StringView ALine, UnicodeString& ACurrency, double& AAmount);
  // Ends the read with the structure-error report: "Chybná struktura
  // souboru:", a line break and the reason.
  [[noreturn]] static void RaiseStructureError(const UnicodeString& AReason);
  bool IsAmountChar(Char c) const { return (c >= u'0' && c <= u'9') || c == fNumberDelimiter; }
  bool RecogniseOwnBankAccount();
  TToken NextToken();
  static bool IsStatementHeader(StringView ALine);
  // 0-based index of the colon that ends the tag (searched from the fourth
  // character); npos when there is none.
  static size_t TagEnd(StringView ALine) {
    // Mostly a tag of two digits (":61:"), its colon where it is looked
    // for first.
    if (ALine.size() > 3 && ALine[3] == u':') return 3;
    return ALine.size() > 3 ? ALine.find(u':', 3) : StringView::npos;
  }

  // What the reading of one piece of a text tells the join of the pieces.
  struct TPieceReport {
    bool Follows = false;  // the piece is not the text's first
    // It read something the statements before it would have decided.
    bool Unsure = false;
    // Its last line is the end of a message, read as that.
    bool EndsAtMessageEnd = false;
    bool HasNumber = false;  // a statement number (field 28) was read
    int32_t FirstNumber = -1, LastNumber = -1;
    bool DateSet = false;  // it set the statement's date
  };
  // Reads the pieces on several threads; false when they are dropped. A
  // text read later (ADeferred, AText then empty) is decoded piece by piece.
  bool FillFromPieces(StringView AText, const TZvStatementText* ADeferred, const std::vector<size_t>& ACuts,
                      TZvHBDBankStatement& ABankStatement,
                      bool ATrimZeroes, bool AUseBookDate,
                      const std::function<UnicodeString(const UnicodeString&)>& AOwnAccount,
                      const TZvMT940ParserMaker& AMakeParser);

  // Starts the lines of AText (the text read, which outlives the reading).
  void StartLines(StringView AText);
  // The details just read into a row held as views, as they go into a row
  // made; AAccount holds the counter-account's form where one is made.
  void FillView(TZvHBDRowView& AView, UnicodeString& AAccount);

  UnicodeString fText;
  StringView fLines;  // the whole text read
  StringView fLine;   // the current line
  StringView fRest;   // the text after the current line and its break
  bool fEof = true;
  // The current line holds a brace: only such a line is a statement header.
  bool fLineHasBrace = false;
  UnicodeString fDetailsText;  // field 86 with its continuation lines, reused for every row
  bool fDetailsJoined = false;  // the details took a continuation line
  Char fNumberDelimiter;
  THBDParamsPtr fParams;
  THBDParamsPtr fExtraParameters;
  UnicodeString fOwnBankAccount;
  // How many times field 25 was read: the rows between two readings share
  // their own account.
  size_t fOwnBankAccountReads = 0;
  int32_t fExternalNumber = 0;
  TDateTime fDocDate = 0;
  UnicodeString fCurrencyCode, fHeaderCurrencyCode;
  TDateTime fItemDate = 0, fBookDate = 0;
  bool fCredit = false;
  double fAmount = 0, fTAmount = 0;
  UnicodeString fDescription, fVarSymbol, fBankAccount, fConstSymbol, fSpecSymbol, fIBANCode;
  // The bank's reference of the last field 61 (empty when it named none): a
  // view into the text read, which outlives the reading.
  StringView fBankReference;
  // A detail a layout leaves where it stands in the details text, not
  // copied into its member: once set (until the details are cleared), the
  // view is the detail the row takes, and the member is not looked at.
  struct TDetailView {
    StringView Text;
    bool Set = false;
    void operator=(StringView AText) {
      Text = AText;
      Set = true;
    }
    StringView Or(const UnicodeString& AMember) const { return Set ? Text : StringView(AMember); }
  };
  TDetailView fBankAccountView, fVarSymbolView, fSpecSymbolView, fConstSymbolView;
  // The description of one part left in the details text (only
  // AddDescriptionInPlace sets it; fDescription is empty while it is set).
  TDetailView fDescriptionView;
  // Created when the reading starts, for parsers whose UsesRowDocDate says so.
  std::unique_ptr<TZvRowDocDateServant> fRowDocDateServant;
  std::vector<UnicodeString> fNotices;
  TPieceReport* fPiece = nullptr;  // while a piece of a text is read
  // A row read waits for its details (set by the statement's filling).
  bool fRowOpen = false;
  bool fListDetailsFirst = false;
  // The date text DecodeDate decoded last, and its date.
  Char fLastDateText[6] = {};
  TDateTime fLastDate = 0;
  bool fLastDateKnown = false;
};

// Field 86 split into items at one delimiter character.
class TZvCustomDelimitedMT940Parser : public TZvCustomMT940Parser {
 public:
  using TZvCustomMT940Parser::TZvCustomMT940Parser;

 protected:
  void PrepareDetailsText(UnicodeString& AText) override;
  void ParseDetailsText(const UnicodeString& AText) override;
  // The items are views into AText (or into texts that outlive the
  // parsing of the row's items): a sub-field is copied once, where it is
  // kept.
  virtual void SplitDetailsText(const UnicodeString& AText, std::vector<StringView>& AList);
  virtual Char GetSubFieldDelimiter() = 0;
  virtual void ParseSubFields(const std::vector<StringView>& AList) = 0;
  // Hands AEach the items of a details text split at ADelimiter, in order:
  // every delimiter ends the item before it; what follows the last one is
  // an item unless it is empty.
  template <class F>
  static void ForEachItem(StringView AText, Char ADelimiter, F&& AEach);

 private:
  std::vector<StringView> fSubFields;  // reused for every row
};

// Items of a two-digit code and a text, the first item a transaction code.
class TZvCustomSubFieldsMT940Parser : public TZvCustomDelimitedMT940Parser {
 public:
  using TZvCustomDelimitedMT940Parser::TZvCustomDelimitedMT940Parser;

 protected:
  // The items are parsed as they are split, without a list of them. A
  // layout that splits or parses them otherwise (SplitDetailsText,
  // ParseSubFields) overrides this with the delimited layouts' reading.
  void ParseDetailsText(const UnicodeString& AText) override;
  // A layout that overrides ParseDetailsText (or the split or the parse
  // as above) overrides this too, to answer false.
  bool ParseDetailsInPlace(StringView AText) override;
  void ParseSubFields(const std::vector<StringView>& AList) override;
  virtual TZvHBDTransactionType GetTransactionType(StringView AText) = 0;
  virtual void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) = 0;
  // A sub-field's text (trimmed where the layout trims it) as a view into
  // the details text. A layout that reads it so overrides this and keeps
  // each value with one copy; by default it goes to ParseSubField in a
  // buffer reused for every sub-field.
  virtual void ParseSubFieldText(int ACode, StringView AText, TZvHBDTransactionType ATransType);
  virtual void SubFieldsParsed(TZvHBDTransactionType ATransType) {}
  virtual bool TrimSubFields() { return true; }
  virtual bool TrimSubField(TZvHBDTransactionType ATransType, int ACode) { return true; }
  // Whether TrimSubField answers true for every sub-field, asked once a
  // row: a layout that overrides it to answer otherwise says false here.
  virtual bool TrimsEverySubField() { return true; }

  // Appends a text to the description with ", " (nothing for an empty text
  // or one equal to AUnless).
  void AddDescription(StringView AText, StringView AUnless = u".");
  // AddDescription(AText) of a text that stays where it stands in the
  // details text until the row takes the details: a description of one
  // part is left there, not copied.
  void AddDescriptionInPlace(StringView AText);
  // Asked of nearly every sub-field: compared in place.
  [[gnu::always_inline]] static StringView WithoutPrefix(StringView AText, StringView APrefix) {
    if (AText.size() < APrefix.size()) return AText;
    for (size_t k = 0; k < APrefix.size(); ++k)
      if (AText[k] != APrefix[k]) return AText;
    return StringView(AText.data() + APrefix.size(), AText.size() - APrefix.size());
  }
  // A prefix written in the code: its length is known without a look.
  template <size_t N>
  [[gnu::always_inline]] static StringView WithoutPrefix(StringView AText, const Char (&APrefix)[N]) {
    return WithoutPrefix(AText, StringView(APrefix, N - 1));
  }
  // The details' items parsed as they are split: the first tells the
  // transaction type, each after it is a sub-field, handed with its code
  // and its text (trimmed where the layout trims it) to AStep(code, text,
  // type). ParseItems steps with ParseSubFieldText; a layout whose own
  // step is short steps with it here, without a call an item.
  template <class S>
  void ParseItemsWith(StringView AText, S&& AStep);
  bool ListsDetailsFirst() const { return fListDetailsFirst; }

 private:
  // A sub-field item's code: its two digits, else what StrToIntDef reads
  // of its first two characters (-1 for none).
  [[gnu::always_inline]] static int ItemCode(StringView AItem) {
    if (AItem.size() < 2) return -1;
    const unsigned a = unsigned(AItem[0]) - u'0', b = unsigned(AItem[1]) - u'0';
    return a <= 9 && b <= 9 ? int(a * 10 + b) : OtherItemCode(AItem);
  }
  static int OtherItemCode(StringView AItem);
  // A sub-field item: its code, and its text trimmed where the layout
  // trims it (every one with ATrimEvery), to AStep.
  template <class S>
  void StepItem(StringView AItem, TZvHBDTransactionType AType, bool ATrim, bool ATrimEvery, S&& AStep);
  // The details' items parsed as they are split.
  void ParseItems(StringView AText);
  UnicodeString fSubFieldText;  // the sub-field being parsed, reused for every one
};

template <class F>
[[gnu::always_inline]] inline void TZvCustomDelimitedMT940Parser::ForEachItem(StringView AText, Char ADelimiter,
                                                                             F&& AEach) {
  // The delimiters are found sixteen and then eight characters at a time,
  // each handled by its bit.
  const size_t n = AText.size();
  const Char* const d = AText.data();
  size_t start = 0, i = 0;
#if defined(__SSE2__)
  // The delimiter in each lane, made in a register: made by the compiler
  // it went through memory, stored as two bytes and read back as four,
  // which the processor cannot take from its store and waits for.
  const __m128i delimiter = _mm_shuffle_epi32(_mm_cvtsi32_si128(static_cast<int>(uint32_t(ADelimiter) * 0x10001u)), 0);
  for (; i + 16 <= n; i += 16) {
    const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)), delimiter);
    const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 8)), delimiter);
    for (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high))); m != 0; m &= m - 1) {
      const size_t at = i + static_cast<size_t>(std::countr_zero(m));
      AEach(StringView(d + start, at - start));
      start = at + 1;
    }
  }
  for (; i + 8 <= n; i += 8) {
    unsigned m = static_cast<unsigned>(_mm_movemask_epi8(
                     _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)), delimiter))) &
                 0x5555u;
    for (; m != 0; m &= m - 1) {
      const size_t at = i + static_cast<size_t>(std::countr_zero(m)) / 2;
      AEach(StringView(d + start, at - start));
      start = at + 1;
    }
  }
#endif
  for (; i < n; ++i)
    if (d[i] == ADelimiter) {
      AEach(StringView(d + start, i - start));
      start = i + 1;
    }
  if (start < n) AEach(StringView(d + start, n - start));
}

template <class S>
[[gnu::always_inline]] inline void TZvCustomSubFieldsMT940Parser::StepItem(StringView AItem, TZvHBDTransactionType AType,
                                                                          bool ATrim, bool ATrimEvery, S&& AStep) {
  const int code = ItemCode(AItem);
  StringView t = AItem.size() > 2 ? StringView(AItem.data() + 2, AItem.size() - 2) : StringView();
  if (ATrim && (ATrimEvery || TrimSubField(AType, code))) {
    // Without the blanks and controls at its ends.
    size_t b = 0, e = t.size();
    while (b < e && t[b] <= u' ') ++b;
    while (e > b && t[e - 1] <= u' ') --e;
    t = StringView(t.data() + b, e - b);
  }
  AStep(code, t, AType);
}

template <class S>
[[gnu::always_inline]] inline void TZvCustomSubFieldsMT940Parser::ParseItemsWith(StringView AText, S&& AStep) {
  bool typed = false, trim = false, trimEvery = false;
  TZvHBDTransactionType type = httNone;
  ForEachItem(AText, GetSubFieldDelimiter(), [&](StringView AItem) __attribute__((always_inline)) {
    if (__builtin_expect(typed, true)) {
      StepItem(AItem, type, trim, trimEvery, AStep);
      return;
    }
    type = GetTransactionType(AItem);
    trim = TrimSubFields();
    trimEvery = trim && TrimsEverySubField();
    typed = true;
  });
  if (typed) SubFieldsParsed(type);
}

class CFxMt940 {
 public:
  CFxMt940() = delete;
  // The trimmed text when it is digits only, else empty.
  static UnicodeString GetVarSymbolFromText(StringView AText);
};

// MT940 statement text read by the parser of every bank, up to the host's
// answer: the first bytes choose the bank and a few settings, the rest is
// the statement (UTF-8). A statement is answered whole or refused, the
// same read in pieces on several threads, on one thread and whole.
#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "FuzzSupport.h"
#include "OneProcessor.h"
#include "UnitInit.h"
#include "iLocalization.h"
#include "uHBDObj.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMT940Parsers.h"
#include "uMixFunc.h"
#include "uParams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 2) return 0;
  const TZvHBDBank bank = static_cast<TZvHBDBank>(data[0] % HBDBankCount);
  const uint8_t flags = data[1];
  CFxLocalization::SetKind(flags & 1 ? CFxLocalization::lkSlovak : CFxLocalization::lkCzech);
  THBDParamsPtr settings = HBDNewParams(), extra = HBDNewParams();
  HBDSetParamBool(*settings, HBDKey::StructuredBankStatement, flags & 2);
  HBDSetParamBool(*settings, HBDKey::MT940SEPA, flags & 4);
  HBDSetParamBool(*settings, HBDKey::RecogniseOwnBankAccount, flags & 8);
  HBDSetParamStr(*settings, HBDKey::NumberDelimiter, flags & 16 ? u"." : u",");
  HBDSetParamStr(*extra, HBDKey::OwnBankAccount, u"1234567890/0800");
  const UnicodeString text = UTF8ToString(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
  // The lines, their braces and the marks the reading looks for, found
  // several characters at a time from each of the first few hundred
  // places (in the text up to a few blocks further): where a look at each
  // character finds them.
  for (size_t from = 0; from <= std::min<size_t>(text.size(), 256); ++from) {
    const StringView t = StringView(text).substr(0, from + 40 + from % 29);
    bool brace = false;
    const size_t end = TZvCustomMT940Parser::LineEndOf(t, from, brace);
    size_t plainEnd = from;
    while (plainEnd < t.size() && t[plainEnd] != u'\r' && t[plainEnd] != u'\n') ++plainEnd;
    if (end != plainEnd || brace != (t.substr(from, plainEnd - from).find(u'{') != StringView::npos)) std::abort();
    for (const Char c : {u'{', u'/', u'\r', u'?', u'>', u'~', Char(0), Char(0x00FF), Char(0x013F), Char(0xFF3F)})
      if (TZvCustomMT940Parser::FindCharOf(t, c, from) != t.find(c, from)) std::abort();
  }
  // Each piece of the text between sub-field marks and line ends, as a
  // counter-account: its form the same as the plain reading gives, the
  // usual "digits/four digits" told character by character.
  for (size_t from = 0; from < text.size();) {
    size_t to = text.find_first_of(u"?\r\n", from);
    if (to == UnicodeString::npos) to = text.size();
    const UnicodeString account = text.substr(from, std::min<size_t>(to - from, 24));
    from = to + 1;
    if (ZvIsIBAN(account)) continue;
    const size_t n = account.size();
    bool usual = n >= 6 && n <= 15 && account[n - 5] == u'/';
    for (size_t k = 0; usual && k < n; ++k) usual = k == n - 5 || (account[k] >= u'0' && account[k] <= u'9');
    UnicodeString plain;
    if (usual) {
      plain = UnicodeString(15 - n, u'0') + account;
    } else {
      Char parts[22];
      plain.assign(parts, ZvJoinNationalAccountParts(account, parts));
      plain.erase(0, std::min(plain.find_first_not_of(u'0'), plain.size()));
      plain.erase(0, std::min(plain.find_first_not_of(u'-'), plain.size()));
    }
    if (TZvCustomMT940Parser::FormatBankAccount(account) != plain) std::abort();
  }
  // The rows' own account in the form the host's settings make of it, or
  // (the first byte past the banks' count) as the text has it: a piece's
  // rows, held until their details are read, hold it either way.
  std::function<UnicodeString(const UnicodeString&)> own;
  if ((data[0] / HBDBankCount) % 2 == 0) own = [](const UnicodeString& AOwn) { return u"0-" + AOwn; };
  // The text read in pieces on several threads, however short: the same
  // rows or the same failure as the reading of the whole text below.
  // Again bound to one processor: one thread reads the pieces one after
  // another, each making its rows again in the room of the rows of the
  // piece before.
  UnicodeString pieceFailure, oneFailure;
  TBytes pieceAnswer, oneAnswer;
  auto make = [&] { return ZvCreateMT940Parser(bank, UnicodeString(), *settings, *extra); };
  auto readPieces = [&](TZvHBDBankStatement& AStatement) {
    std::unique_ptr<TZvCustomMT940Parser> parser = make();
    if (!parser) return false;
    parser->ReadBankStatement(text, AStatement, flags & 32, flags & 64, own, make, TZvMT940Pieces{0, 4});
    return true;
  };
  auto readInPieces = [&](UnicodeString& AFailure, TBytes& AAnswer) {
    try {
      TZvHBDBankStatement statement;
      if (!readPieces(statement)) return false;
      HBDWriteStatementAnswer(&statement, AAnswer);
    } catch (const std::exception& e) {
      AFailure = u"!" + ExceptionMessage(e);
    }
    return true;
  };
  if (!readInPieces(pieceFailure, pieceAnswer)) return 0;
  {
    // (Where the thread cannot be bound, this is the several threads'
    // reading again, which must answer the same all the same.)
    const TZvOnOneProcessor bound;
    readInPieces(oneFailure, oneAnswer);
  }
  if (oneFailure != pieceFailure || oneAnswer != pieceAnswer) std::abort();
  // The same bytes as a file's content read later, each byte the character
  // of its value: the cuts looked for beforehand on several threads are
  // those looked for one after another on one processor (the same count of
  // pieces), and the pieces give the whole reading of those characters.
  {
    UnicodeString table(256, u'\0');
    for (size_t c = 0; c < table.size(); ++c) table[c] = static_cast<Char>(c);
    UnicodeString latin(size - 2, u'\0');
    for (size_t i = 2; i < size; ++i) latin[i - 2] = table[data[i]];
    auto readLater = [&](size_t APieces, size_t& ACount, UnicodeString& AFailure, TBytes& AAnswer) {
      const TZvStatementText later = TZvStatementText::Deferred(
          size - 2,
          [data](size_t AOffset, uint8_t* ABuffer, size_t ACount) {
            std::copy(data + 2 + AOffset, data + 2 + AOffset + ACount, ABuffer);
            return true;
          },
          table);
      try {
        std::unique_ptr<TZvCustomMT940Parser> parser = make();
        TZvHBDBankStatement statement;
        ACount = APieces == 1 ? parser->ReadBankStatement(latin, statement, flags & 32, flags & 64, own, make,
                                                          TZvMT940Pieces{0, 1})
                              : parser->ReadBankStatement(later, statement, flags & 32, flags & 64, own, make,
                                                          TZvMT940Pieces{0, APieces});
        HBDWriteStatementAnswer(&statement, AAnswer);
      } catch (const std::exception& e) {
        AFailure = u"!" + ExceptionMessage(e);
      }
    };
    const size_t pieces = 2 + data[1] % 7;
    size_t severalCount = 0, oneCount = 0, wholeCount = 0;
    UnicodeString severalFailure, laterOneFailure, wholeFailure;
    TBytes severalAnswer, laterOneAnswer, wholeAnswer;
    readLater(pieces, severalCount, severalFailure, severalAnswer);
    {
      const TZvOnOneProcessor bound;
      readLater(pieces, oneCount, laterOneFailure, laterOneAnswer);
    }
    readLater(1, wholeCount, wholeFailure, wholeAnswer);
    if (severalCount != oneCount || severalFailure != laterOneFailure || severalAnswer != laterOneAnswer ||
        severalFailure != wholeFailure || severalAnswer != wholeAnswer)
      std::abort();
  }
  // The pieces' rows as their threads packed them, answered in place in
  // blocks on several threads: the same bytes again.
  if (pieceFailure.empty()) {
    try {
      auto statement = std::make_unique<TZvHBDBankStatement>();
      readPieces(*statement);
      const TZvHBDStatementAnswer counted(std::move(statement), TZvHBDAnswerBlocking{4096, 0, 3000});
      std::vector<uint8_t> copy(counted.Size());
      if (counted.CopyTo(copy.data(), copy.size()) != pieceAnswer.size() ||
          !std::equal(copy.begin(), copy.end(), pieceAnswer.begin()))
        std::abort();
    } catch (const std::exception&) {
      std::abort();  // the same read answered a moment ago
    }
  }
  UnicodeString failure;
  try {
    std::unique_ptr<TZvCustomMT940Parser> parser = ZvCreateMT940Parser(bank, text, *settings, *extra);
    if (!parser) return 0;
    auto statement = std::make_unique<TZvHBDBankStatement>();
    TBytes answer;
    try {
      parser->FillBankStatement(*statement, flags & 32, flags & 64, own);
      HBDWriteStatementAnswer(statement.get(), answer);
    } catch (const std::exception& e) {
      failure = u"!" + ExceptionMessage(e);
    }
    if (failure != pieceFailure || (failure.empty() && answer != pieceAnswer)) std::abort();
    // The details' items split into a list first, then parsed: the same
    // rows or the same failure as items parsed as they are split.
    {
      std::unique_ptr<TZvCustomMT940Parser> listing = ZvCreateMT940Parser(bank, text, *settings, *extra);
      listing->ListDetailsFirst(true);
      TZvHBDBankStatement listed;
      UnicodeString listedFailure;
      TBytes listedAnswer;
      try {
        listing->FillBankStatement(listed, flags & 32, flags & 64, own);
        HBDWriteStatementAnswer(&listed, listedAnswer);
      } catch (const std::exception& e) {
        listedFailure = u"!" + ExceptionMessage(e);
      }
      if (listedFailure != failure || listedAnswer != answer) std::abort();
    }
    if (!failure.empty()) return 0;
    HBDCheckStatementAmounts(*statement);
    // The host's form of the same answer: counted, then written in place
    // (with the last flag in blocks of two rows, a few following each
    // other to a writer, on several threads).
    const TZvHBDStatementAnswer counted(std::move(statement),
                                        flags & 128 ? TZvHBDAnswerBlocking{2, 0, 3000} : TZvHBDAnswerBlocking{});
    std::vector<uint8_t> copy(counted.Size());
    if (counted.Size() != answer.size() || counted.CopyTo(copy.data(), copy.size()) != answer.size() ||
        !std::equal(copy.begin(), copy.end(), answer.begin()))
      std::abort();
  } catch (const std::exception&) {
    // Reported read failures end the import; only crashes and hangs count.
  }
  return 0;
}

/*
 * Mixed helpers for bank accounts, replacements in text, street addresses, numbers and bar codes,
 * user SELECT checks, files and sorted lists. Bank accounts go either through the IBAN checks and
 * the country patterns or through TNationalAccount, which splits a national number into padded
 * parts; conversion to an IBAN joins those parts again under fresh check digits. SQL texts pass
 * through TSqlWalk, which turns them into significant tokens; OneSelectCheck judges the words and
 * TTableNames collects the table names that the security manager is then asked about. The portal
 * salt and the exempt privilege are process-wide values, each read and written under its own
 * mutex. Most other functions depend on nothing but their arguments, apart from the current format
 * settings.
 */
#include "uMixFunc.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "aClasses.h"
#include "StringList.h"
#include <mutex>

#include "FloatFormat.h"
#include "ZALShaHash.h"
#include "iFormatSettings.h"
#include "iZRLFloats.h"
#include "iZRLGuids.h"
#include "iZRLSystem.h"
#include "uCoreFunc.h"
#include "uFunc.h"
#include "uHelperTStrings.h"
#include "uParams.h"
#include "uSql.h"
#include "uZvSecurity.h"
#include "iZRLFileUtils.h"
#include "uRegex.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

bool IsBlank(StringView s) { return ZvIsBlank(s); }

// Drops the plain space U+0020 alone; tabs and no-break spaces stay in the text and count as
// characters in the checks that follow.
UnicodeString RemoveSpaces(StringView s) {
  UnicodeString r;
  r.reserve(s.size());
  for (Char c : s)
    if (c != u' ') r.push_back(c);
  return r;
}

bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

// 1-based character access, 0 outside the text.
Char At(StringView s, int pos) { return pos >= 1 && static_cast<size_t>(pos) <= s.size() ? s[pos - 1] : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// IBAN

UnicodeString ZvIBANConvertAlphaChars(const UnicodeString& AText) {
  // Digits pass unchanged and A to Z become the two digits 10 to 35, so "C5" gives "125".
  // Everything else, lower-case letters included, becomes "00", so a caller that wants letters
  // counted without regard to case must upper-case the text first.
  UnicodeString r;
  r.reserve(AText.size() * 2);
  for (Char c : AText) {
    if (IsDigit(c)) {
      r.push_back(c);
    } else if (c >= u'A' && c <= u'Z') {
      int v = c - u'A' + 10;
      r.push_back(static_cast<Char>(u'0' + v / 10));
      r.push_back(static_cast<Char>(u'0' + v % 10));
    } else {
      r += u"00";
    }
  }
  return r;
}

// Remainder of a decimal text of any length, 0 to 96; an empty text gives 0. "1234567" is read as
// 123456, remainder 72, then as "72" + "7" = 727, remainder 48, which is the remainder of the
// whole number. A character that is no digit counts as 0.
int ZvIBANStrMod97(const UnicodeString& ADigits) {
  // Pieces of six digits behind a carry of at most two digits keep every
  // intermediate value within 32 bits.
  int rem = 0;
  UnicodeString carry;
  for (size_t i = 0; i < ADigits.size(); i += 6) {
    UnicodeString piece = carry + ADigits.substr(i, 6);
    int32_t v = 0;
    for (Char c : piece) v = v * 10 + (IsDigit(c) ? c - u'0' : 0);
    rem = v % 97;
    // A remainder of zero adds nothing in front of the next piece, so the carry may be empty.
    // Otherwise it is written with two digits; the leading zero of "05" does not change the value.
    if (rem == 0) {
      carry.clear();
    } else {
      carry = UnicodeString(1, static_cast<Char>(u'0' + rem / 10)) + static_cast<Char>(u'0' + rem % 10);
    }
  }
  return rem;
}

// The text must already end with the "00" that stands in for the check digits, as each caller here
// appends it. The remainder 0 to 96 gives 98 down to 2, so the result has two characters, with 2
// written as "02".
UnicodeString ZvIBANGetCheckSumNr(const UnicodeString& AText) {
  int c = 98 - ZvIBANStrMod97(ZvIBANConvertAlphaChars(AText));
  UnicodeString r;
  r.push_back(static_cast<Char>(u'0' + c / 10));
  r.push_back(static_cast<Char>(u'0' + c % 10));
  return r;
}

// The result is an index into IBANCountryCodes and, by the same number, into IBANPatterns. 0 means
// no country, so the entry at index 0 can never be reported as a match. The comparison is exact:
// lower-case country letters find nothing.
uint8_t ZvGetIBANCountry(const UnicodeString& AText) {
  // Compared as written, without building the two-letter text: this runs
  // for every account of a statement.
  if (AText.size() < 2) return 0;
  const Char a = AText[0], b = AText[1];
  for (int i = 0; i < IBANCountryCount; ++i) {
    const char16_t* cc = IBANCountryCodes[i];
    if (cc[0] == a && cc[0] != 0 && cc[1] == b && cc[2] == 0) return static_cast<uint8_t>(i);
  }
  return 0;
}

bool ZvIsIBAN(const UnicodeString& AText) {
  // Most accounts are national: no country letters first, no IBAN.
  size_t f = 0;
  while (f < AText.size() && AText[f] == u' ') ++f;
  if (f == AText.size() || AText[f] < u'A' || AText[f] > u'Z') return false;
  // The usual account, printable ASCII alone, is checked on the spot: the
  // same check without the texts below, which runs for every row.
  {
    // t takes the first 35 characters that are no blanks, while n may reach 36 so that a longer
    // text is told from one of exactly 35. The n < 35 test keeps that last one out of the array.
    Char t[35];
    size_t n = 0;
    bool ascii = true;
    for (size_t i = f; i < AText.size() && n <= 35; ++i) {
      const Char c = AText[i];
      if (c == u' ') continue;
      if (c < 0x21 || c > 0x7E) ascii = false;
      if (n < 35) t[n] = c;
      ++n;
    }
    if (n < 5 || n > 35) return false;
    if (ascii) {
      if (ZvGetIBANCountry(UnicodeString(t, 2)) == 0) return false;
      if (!IsDigit(t[2]) || !IsDigit(t[3])) return false;
      // Letters behind the country code count in either case. The country itself was looked up
      // before this folding, so it must stand in capitals.
      auto upper = [](Char c) { return c >= u'a' && c <= u'z' ? static_cast<Char>(c - 32) : c; };
      // Letters count as two digits (A = 10), other characters as "00".
      int rem = 0;
      auto add = [&](Char c) {
        c = upper(c);
        if (IsDigit(c))
          rem = (rem * 10 + (c - u'0')) % 97;
        else
          rem = (rem * 100 + (c >= u'A' && c <= u'Z' ? c - u'A' + 10 : 0)) % 97;
      };
      // The check runs over the text rearranged: everything behind the check digits, then the
      // country, then "00" in place of the check digits. The remainder is kept after each
      // character, so no long digit text is built. For the tail "CZ00" alone the steps are 12,
      // then 1235 % 97 = 71, then 7100 % 97 = 19, and 98 - 19 = 79.
      for (size_t i = 4; i < n; ++i) add(t[i]);
      add(t[0]);
      add(t[1]);
      rem = (rem * 100) % 97;
      return 98 - rem == (t[2] - u'0') * 10 + (t[3] - u'0');
    }
  }
  // Reached when one of the characters read lies outside printable ASCII, such as a tab or an
  // accented letter. The same rule is then applied with the general upper-casing and Trim, whose
  // effect on such characters the short way does not reproduce.
  UnicodeString s = RemoveSpaces(AText);
  if (s.size() < 5 || s.size() > 35 || IsBlank(s)) return false;
  if (ZvGetIBANCountry(s) == 0) return false;
  UnicodeString check = AnsiUpperCase(s.substr(2, 2));
  UnicodeString rest = Trim(AnsiUpperCase(s.substr(4)));
  UnicodeString country = AnsiUpperCase(s.substr(0, 2));
  return ZvIBANGetCheckSumNr(rest + country + u"00") == check;
}

// Cuts a part out of an IBAN by position: the characters standing where the country's pattern
// bears the part's letter, or a digit for bapFixedDigits. If the letter stands at positions 4 to
// 7, those four characters are returned. AIBAN must have no blanks, since a blank would shift
// every later position. An unknown country or a part that the pattern lacks gives an empty text.
// kLetters is indexed by the part constant, so its order must follow those constants.
UnicodeString ZvGetIBANPartByPatern(const UnicodeString& AIBAN, uint8_t APart) {
  static const Char kLetters[] = {u'F', u'N', u'B', 0, u'L', u'X', u'Y', u'Z', u'O', u'E', u'C', u'R'};
  uint8_t country = ZvGetIBANCountry(AIBAN);
  if (country == 0 || APart == bapPrefixAndNumber || APart > bapFixedDigits) return UnicodeString();
  StringView pattern = IBANPatterns[country];
  const bool digits = APart == bapFixedDigits;
  const Char letter = digits ? 0 : kLetters[APart];
  size_t start = 0;
  if (!digits) {
    start = pattern.find(letter);
    if (start == StringView::npos) return UnicodeString();
  }
  UnicodeString r;
  // The first unbroken run alone is taken: once it has begun, the first position that does not
  // match ends it, even if the letter comes again later. A pattern shorter than the IBAN matches
  // nothing beyond its end.
  bool opened = false;
  for (size_t i = start; i < AIBAN.size(); ++i) {
    bool match = i < pattern.size() && (digits ? IsDigit(pattern[i]) : pattern[i] == letter);
    if (match) {
      opened = true;
      r.push_back(AIBAN[i]);
    } else if (opened) {
      break;
    }
  }
  return r;
}

namespace {
// A national account with its blanks removed and the positions (1-based,
// 0 when absent) of its first "/" and of its prefix "-"; 123-456/0800 is
// the number 123456 written with a hyphen, not a prefix. The parts are
// views into the account (a copy is made only when blanks or that hyphen
// go), since every statement row splits one.
struct TNationalAccount {
  // S views the caller's text until something has to be removed, and Own from then on. The
  // caller's text must therefore outlive this object, and a member-wise copy would have an S that
  // still points into the first object's Own.
  UnicodeString Own;
  StringView S;
  int P = 0, D = 0;
  explicit TNationalAccount(StringView AAccount) : S(AAccount) {
    if (S.find(u' ') != StringView::npos) {
      Own = RemoveSpaces(S);
      S = Own;
    }
    P = PosOf(u'/');
    D = PosOf(u'-');
    // A hyphen exactly three characters before the slash is taken as grouping. In 123-456/0800 the
    // slash is at 8 and the hyphen at 4, so D becomes 0, the hyphen goes and P moves to 7. An
    // earlier hyphen, as in 19-123-456/0800, keeps its D, because the removal happens behind it.
    if (P >= 5 && At(S, P - 4) == u'-') {
      if (D == P - 4) D = 0;
      // Own must hold the text before the character is erased, and S is set again afterwards
      // because its old pointer and length no longer describe the text.
      if (S.data() != Own.data()) Own.assign(S);
      Own.erase(static_cast<size_t>(P - 5), 1);
      S = Own;
      --P;
    }
  }
  UnicodeString Part(uint8_t APart) const {
    UnicodeString r;
    AssignPart(r, APart);
    return r;
  }
  // AOut is cleared before S is read, so it must not be the string that S views;
  // ZvSplitBankAccount makes a copy for that case. A blank account gives empty parts, not parts
  // full of zeros.
  void AssignPart(UnicodeString& AOut, uint8_t APart) const {
    AOut.clear();
    if (IsBlank(S)) return;
    switch (APart) {
      case bapPrefix:
      case bapNumber:
      case bapBankCode: {
        const size_t length = PaddedLength(APart);
        Char part[16];
        WritePadded(part, APart);
        AOut.append(part, length);
        return;
      }
      case bapPrefixAndNumber:
        // Everything before the slash as it is written, with its prefix hyphen and without
        // padding; without a slash it is the whole account.
        AOut.assign(P > 0 ? Sub(1, P - 1) : S);
        return;
      default:
        return;
    }
  }
  bool Blank() const { return IsBlank(S); }
  // Whether the parts hold the whole account: digits alone beside its one
  // hyphen and one slash, none of them cut by the padding (a prefix of up
  // to 6 digits, a number of up to 10, a bank code of up to 4). A letter O
  // for a zero, a seventeenth digit or a foreign bank code of 8 digits
  // would else give another account.
  bool TakenWhole() const {
    // 19-1234567890/0800 has D = 3, P = 14 and a length of 18: four characters behind the slash,
    // two before the hyphen and ten between them, so it is whole. Without a hyphen up to 16 digits
    // pass, the 6 of the prefix and the 10 of the number. A missing slash is accepted here;
    // ZvNationalAccountIsComplete is what asks for a bank code.
    const int len = static_cast<int>(S.size());
    for (int i = 1; i <= len; ++i)
      if (!IsDigit(S[i - 1]) && i != D && i != P) return false;
    if (P > 0 && (len - P > 4 || D > P)) return false;
    const int before = P > 0 ? P - 1 : len;
    if (D > 0) return D - 1 <= 6 && before - D <= 10;
    return before <= 16;
  }
  // The prefix (6), the number (10) or the bank code (4) as its part gives
  // them: PadL's rule, zeros in front up to the length, a longer text cut
  // to it. AOut takes PaddedLength(APart) characters.
  static size_t PaddedLength(uint8_t APart) { return APart == bapPrefix ? 6 : APart == bapNumber ? 10 : 4; }
  // Without a hyphen the last ten characters before the slash are the number and whatever stands
  // before them is the prefix: 1234561234567890/0800 splits into 123456 and 1234567890. With one,
  // 19-1234/0800 gives 000019, 0000001234 and 0800. A part that is not there is written as zeros.
  // No terminating null is written.
  void WritePadded(Char* AOut, uint8_t APart) const {
    const int len = static_cast<int>(S.size());
    StringView r;
    switch (APart) {
      case bapPrefix:
        if (D > 0)
          r = Sub(1, D - 1);
        else if (P > 11)
          r = Sub(1, P - 11);
        else if (P == 0 && len > 10)
          r = Sub(1, len - 10);
        break;
      case bapNumber:
        if (D > 0)
          r = P > 0 ? Sub(D + 1, P - D - 1) : Sub(D + 1, len);
        else if (P > 0)
          r = Sub(std::max(P - 10, 1), std::min(P - 1, 10));
        else
          r = len > 10 ? S.substr(static_cast<size_t>(len - 10)) : S;
        break;
      default:
        if (P > 0) r = Sub(P + 1, 4);
        break;
    }
    // A part longer than its field keeps its beginning and loses its end, which is the cutting
    // that TakenWhole looks for beforehand.
    const size_t length = PaddedLength(APart), n = std::min(r.size(), length);
    std::fill(AOut, AOut + (length - n), u'0');
    std::copy(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(n), AOut + (length - n));
  }

 private:
  int PosOf(Char c) const {
    const size_t i = S.find(c);
    return i == StringView::npos ? 0 : static_cast<int>(i) + 1;
  }
  // Copy's rule (1-based, clamped) as a view.
  StringView Sub(int AIndex, int ACount) const {
    // The start is checked here because substr on a view throws for a start beyond the end, while
    // a count that is too long is simply clamped by it. A negative count, as from a hyphen behind
    // the slash, gives an empty view.
    if (AIndex < 1) AIndex = 1;
    if (ACount <= 0 || static_cast<size_t>(AIndex) > S.size()) return StringView();
    return S.substr(static_cast<size_t>(AIndex - 1), static_cast<size_t>(ACount));
  }
};

// A prefix of zeros alone is left out, while the number keeps its own leading zeros: 000000 and
// 0000001234 give 0000001234, but 000019 before it gives 0000190000001234. No hyphen is put
// between them, unlike in the national form.
UnicodeString IBANPrefixAndNumber(const UnicodeString& s) {
  UnicodeString prefix = ZvGetIBANPartByPatern(s, bapPrefix);
  UnicodeString number = ZvGetIBANPartByPatern(s, bapNumber);
  UnicodeString nonZero = prefix;
  nonZero.erase(std::remove(nonZero.begin(), nonZero.end(), u'0'), nonZero.end());
  return IsBlank(nonZero) ? number : prefix + number;
}
}  // namespace

UnicodeString ZvGetBankAccountPart(const UnicodeString& AAccount, uint8_t APart) {
  if (ZvIsIBAN(AAccount)) {
    // The positions are those of the IBAN without its blanks, so an IBAN
    // written in groups gives the same parts as a compact one.
    const UnicodeString s = RemoveSpaces(AAccount);
    return APart == bapPrefixAndNumber ? IBANPrefixAndNumber(s) : ZvGetIBANPartByPatern(s, APart);
  }
  // A national account has these four parts and no others; the remaining ones exist in IBAN
  // patterns alone and give an empty text here.
  switch (APart) {
    case bapPrefix:
    case bapNumber:
    case bapBankCode:
    case bapPrefixAndNumber:
      return TNationalAccount(AAccount).Part(APart);
    default:
      return UnicodeString();
  }
}

void ZvSplitBankAccount(const UnicodeString& AAccount, UnicodeString& APrefix, UnicodeString& ANumber,
                        UnicodeString& ABankCode) {
  if (ZvIsIBAN(AAccount)) {
    const UnicodeString s = RemoveSpaces(AAccount);
    APrefix = ZvGetIBANPartByPatern(s, bapPrefix);
    ANumber = ZvGetIBANPartByPatern(s, bapNumber);
    ABankCode = ZvGetIBANPartByPatern(s, bapBankCode);
    return;
  }
  // Writing the first output would destroy the text that the parts still view. The nested call
  // gets a local copy, which can be none of the outputs, so it goes no deeper than once.
  if (&AAccount == &APrefix || &AAccount == &ANumber || &AAccount == &ABankCode) {
    const UnicodeString account = AAccount;  // the parts are views into it
    ZvSplitBankAccount(account, APrefix, ANumber, ABankCode);
    return;
  }
  const TNationalAccount a(AAccount);
  a.AssignPart(APrefix, bapPrefix);
  a.AssignPart(ANumber, bapNumber);
  a.AssignPart(ABankCode, bapBankCode);
}

// Writes the account as prefix, hyphen, number, slash and bank code, 6 + 1 + 10 + 1 + 4 = 22
// characters: 19-1234/0800 becomes 000019-0000001234/0800. The result is the count of characters
// written, and no terminating null follows them. A blank account gives "-/", the separators around
// three empty parts. The text is taken as a national account without being tested for an IBAN.
size_t ZvJoinNationalAccountParts(const UnicodeString& AAccount, Char (&AOut)[22]) {
  const TNationalAccount a(AAccount);
  if (a.Blank()) {
    AOut[0] = u'-';
    AOut[1] = u'/';
    return 2;
  }
  a.WritePadded(AOut, bapPrefix);
  AOut[6] = u'-';
  a.WritePadded(AOut + 7, bapNumber);
  AOut[17] = u'/';
  a.WritePadded(AOut + 18, bapBankCode);
  return 22;
}

namespace {
bool IsLetter(Char c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
}  // namespace

// Tests the shape alone: two letters, two digits, then letters or digits, 5 to 34 characters
// without the blanks. Both cases are accepted, and neither the country nor the check digits are
// looked at, so a mistyped IBAN still has the form.
bool ZvHasIBANForm(const UnicodeString& AText) {
  size_t n = 0;
  for (Char c : AText) {
    if (c == u' ') continue;
    const bool letter = IsLetter(c), digit = c >= u'0' && c <= u'9';
    if (n < 2 ? !letter : n < 4 ? !digit : !(letter || digit)) return false;
    if (++n > 34) return false;
  }
  return n >= 5;
}

// A number and a bank code of zeros alone count as missing, and so does a bank code without a
// slash, since it is padded to 0000. The prefix may be all zeros.
bool ZvNationalAccountIsComplete(const UnicodeString& AAccount) {
  const TNationalAccount a(AAccount);
  auto named = [&a](uint8_t APart) {
    const UnicodeString p = a.Part(APart);
    return p.find_first_not_of(u'0') != UnicodeString::npos;
  };
  return !a.Blank() && named(bapNumber) && named(bapBankCode);
}

// Gives a text only where capitals are what the IBAN lacked. A text already in capitals gives an
// empty result too, valid or not, so empty does not mean that the account is wrong. Blanks inside
// the text are kept.
UnicodeString ZvIBANInCapitals(const UnicodeString& AText) {
  if (!ZvHasIBANForm(AText)) return UnicodeString();
  const UnicodeString upper = UpperCase(AText);
  return upper != AText && ZvIsIBAN(upper) ? upper : UnicodeString();
}

UnicodeString ZvConvertToIBAN(const UnicodeString& AAccount, const UnicodeString& ACountryCode) {
  if (ZvIsIBAN(AAccount)) return AAccount;
  // A text that begins with letters is never a national number: made an
  // IBAN of, a mistyped IBAN would name another account, with check digits
  // that pass. It stays as it is, for its check to fail where it is read.
  const size_t f = AAccount.find_first_not_of(u' ');
  if (f != UnicodeString::npos && IsLetter(AAccount[f])) {
    const UnicodeString upper = ZvIBANInCapitals(AAccount);
    return upper.empty() ? AAccount : upper;
  }
  // A national account its parts do not hold whole stays as it is too.
  const TNationalAccount national(AAccount);
  if (!national.Blank() && !national.TakenWhole()) return AAccount;
  // The parts are joined at their fixed widths, 4 + 6 + 10 digits, so that each can be found again
  // by position. For 19-1234/0800 and "CZ" this is 08000000190000001234; with "CZ00" behind it the
  // remainder is 1, so the check digits are 97 and the result is CZ9708000000190000001234.
  UnicodeString basic = national.Part(bapBankCode) + national.Part(bapPrefix) + national.Part(bapNumber);
  return ACountryCode + ZvIBANGetCheckSumNr(basic + ACountryCode + u"00") + basic;
}

// ---------------------------------------------------------------------------
// Creditor references

UnicodeString ZvAssembleISORefNumber(const UnicodeString& AReference) {
  // The check digits are worked out with "RF00" moved behind the reference, as for an IBAN.
  // Reference "1" becomes 1271500 in digits, remainder 24, and 98 - 24 = 74 gives "RF741". Letters
  // of the reference should be capitals, since a small letter counts as "00".
  return u"RF" + ZvIBANGetCheckSumNr(AReference + u"RF00") + AReference;
}

// Works the check digits out again from the text behind the fourth character and compares them
// with characters 3 and 4. Blanks are not removed and case is not folded, so "rf" or a reference
// written in groups is judged exactly as it stands.
bool ZvIsISORefNumber(const UnicodeString& AText) {
  if (AText.substr(0, 2) != u"RF") return false;
  UnicodeString body = AText.size() > 4 ? AText.substr(4) : UnicodeString();
  return ZvIBANGetCheckSumNr(body + u"RF00") == Copy(AText, 3, 2);
}

// ---------------------------------------------------------------------------
// Record-deletion texts

UnicodeString ZvGetCountOfDeletedText(int ACount) {
  // Czech has one form for 1, one for 2 to 4 and one for the rest, and the verb changes with it;
  // zero has a sentence of its own. A new text with a count needs the same three cases.
  if (ACount == 0) return u"Nebyly vymazány žádné záznamy.";
  if (ACount == 1) return u"Byl vymazán 1 záznam.";
  if (ACount >= 2 && ACount <= 4) return Format(u"Byly vymazány %d záznamy.", {ACount});
  return Format(u"Bylo vymazáno %d záznamů.", {ACount});
}

UnicodeString ZvGetDeleteSelectedRecordsText(int ACount) {
  if (ACount == 1) return u"Opravdu chcete vymazat 1 označený záznam?";
  if (ACount >= 2 && ACount <= 4) return Format(u"Opravdu chcete vymazat %d označené záznamy?", {ACount});
  return Format(u"Opravdu chcete vymazat %d označených záznamů?", {ACount});
}

void ZvShowDeletedRecordsInfo(int ACount, TForm* AParentForm) {
  ZvShowMessage(u"Informační sdělení", ZvGetCountOfDeletedText(ACount), mdInformation, AParentForm, false, 0);
}

// ---------------------------------------------------------------------------
// Placeholders

UnicodeString ZvReplaceByPairs(const UnicodeString& AText,
                               const std::vector<std::pair<UnicodeString, UnicodeString>>& APairs) {
  // Goes through the text once, from left to right, so an inserted value is never searched for
  // names itself. Names match in any case, and at each place the first matching pair in the order
  // of APairs wins: with "%1" before "%10", the text "%10" becomes the first value followed by
  // "0". The index i serves both AText and upper, which relies on upper-casing keeping the length.
  const UnicodeString upper = AnsiUpperCase(AText);
  std::vector<std::pair<UnicodeString, const UnicodeString*>> keys;
  keys.reserve(APairs.size());
  for (const auto& p : APairs)
    if (!p.first.empty()) keys.emplace_back(AnsiUpperCase(p.first), &p.second);
  UnicodeString r;
  r.reserve(AText.size());
  size_t i = 0;
  while (i < AText.size()) {
    bool hit = false;
    for (const auto& k : keys) {
      if (upper.compare(i, k.first.size(), k.first) == 0) {
        r += *k.second;
        i += k.first.size();
        hit = true;
        break;
      }
    }
    if (!hit) r.push_back(AText[i++]);
  }
  return r;
}

UnicodeString ZvSubstituteFileParameters(const UnicodeString& ATemplate, const UnicodeString& APath,
                                         const UnicodeString& AFileName) {
  // The extension starts at the last dot of the name part.
  size_t sep = AFileName.find_last_of(u"\\/:");
  // A dot before the last separator belongs to a folder: "a.b/c" has no extension, while
  // "report.pdf" splits into "report" and "pdf". The base keeps whatever folder AFileName carries.
  size_t dot = AFileName.rfind(u'.');
  if (dot != UnicodeString::npos && sep != UnicodeString::npos && dot < sep) dot = UnicodeString::npos;
  UnicodeString base = dot == UnicodeString::npos ? AFileName : AFileName.substr(0, dot);
  UnicodeString ext = dot == UnicodeString::npos ? UnicodeString() : AFileName.substr(dot + 1);
  // "%1" joins the path and the name just as they are, so APath has to bring its own trailing
  // delimiter.
  return ZvReplaceByPairs(ATemplate,
                          {{u"%1", APath + AFileName}, {u"%2", APath}, {u"%3", AFileName}, {u"%4", base}, {u"%5", ext}});
}

UnicodeString ZvReplaceByList(const UnicodeString& AText, const TStrings* AList, bool AUpperCase) {
  if (!AList) return AText;
  std::vector<std::pair<UnicodeString, UnicodeString>> pairs;
  for (int i = 0; i < AList->Count(); ++i) {
    UnicodeString item = AList->Get(i);
    // Splits at the first separator, so a value may contain that character itself. The order of
    // the list is the order in which the names are tried.
    size_t eq = item.find(AList->NameValueSeparator());
    if (eq == UnicodeString::npos) continue;  // an item without "=" names nothing
    UnicodeString value = item.substr(eq + 1);
    pairs.emplace_back(item.substr(0, eq), AUpperCase ? AnsiUpperCase(value) : value);
  }
  return ZvReplaceByPairs(AText, pairs);
}

UnicodeString ZvReplaceByParams(const UnicodeString& AText, const TZvParameter* AParams, bool AUpperCase) {
  if (!AParams) return AText;
  std::vector<std::pair<UnicodeString, UnicodeString>> pairs;
  for (int i = 0; i < AParams->Count(); ++i) {
    const TZvParameter* p = AParams->GetParam(i);
    UnicodeString name = p->Name();
    size_t eq = name.find(u'=');  // a caption may follow the name
    if (eq != UnicodeString::npos) name.resize(eq);
    UnicodeString value = p->GetAsString();
    pairs.emplace_back(name, AUpperCase ? AnsiUpperCase(value) : value);
  }
  return ZvReplaceByPairs(AText, pairs);
}

// ---------------------------------------------------------------------------
// Other text helpers

UnicodeString ZvTrimApostrofes(const UnicodeString& AText) {
  // Removes every apostrophe, inside the text as well as at its ends.
  UnicodeString r;
  for (Char c : AText)
    if (c != u'\'') r.push_back(c);
  return r;
}

namespace {

// 1-based position of the last blank, with 0 for none, which is the counting that Copy and Pos
// use.
int LastBlank(StringView s) {
  size_t p = s.rfind(u' ');
  return p == StringView::npos ? 0 : static_cast<int>(p) + 1;
}

// Tells by value, not by characters: a text whose digits are all zeros counts as having no number.
bool HasNumber(StringView s) { return ZvGetNumericPart(UnicodeString(s)) != 0; }

UnicodeString TrimBlanks(const UnicodeString& s) { return ZvTrim(s, u" "); }

}  // namespace

// 1-based start of the house number, or 0 if none is found. In "Dlouhá 12" the last blank is at 7
// and "12" follows, so the answer is 8. A position of 1 for the blank is refused, because nothing
// would be left for the street.
int ZvOfficialAddressHouseNrPos(const UnicodeString& AStreet) {
  const int n = static_cast<int>(AStreet.size());
  if (n == 0) return 0;
  const int p = LastBlank(AStreet);
  if (p > 1 && HasNumber(Copy(AStreet, p + 1, n))) return p + 1;
  // The last word held no number, so the word before it is tried together with it. In "Dlouhá 12
  // a" the blanks are at 10 and 7 and the length is 11; the suffix is 11 - 10 = 1 long, so the
  // answer is again 8. A last word of three or more characters is no suffix and gives 0.
  const int q = p > 0 ? LastBlank(Copy(AStreet, 1, p - 1)) : 0;
  if (q <= 1) return 0;
  // "12 a": a number followed by a short suffix.
  if (HasNumber(Copy(AStreet, q + 1, n)) && n - p <= 2) return q + 1;
  return 0;
}

UnicodeString ZvOfficialAddress(const UnicodeString& AStreet, const UnicodeString& ATown, int APart) {
  TZvOfficialAddressParts parts = ZvOfficialAddressParts(AStreet, ATown);
  switch (APart) {
    case 0: return std::move(parts.Street);
    case 1: return std::move(parts.Town);
    case 2: return std::move(parts.House);
    default: return UnicodeString();
  }
}

TZvOfficialAddressParts ZvOfficialAddressParts(const UnicodeString& AStreet, const UnicodeString& ATown) {
  UnicodeString street, town, house;
  if (!AStreet.empty()) {
    town = ATown;
    const int h = ZvOfficialAddressHouseNrPos(AStreet);
    const int64_t number = ZvGetNumericPart(AStreet);
    if (h > 0) {
      street = Copy(AStreet, 1, h - 1);
      house = Copy(AStreet, h, static_cast<int>(AStreet.size()));
    } else if (number != 0) {
      // A number not set off by a blank. In "Dlouhá12" the digits stand at the end and the letters
      // before them, so the street is "Dlouhá" and the house "12". Digits scattered through the
      // text join into a number that is usually not its end, and then the whole text stays the
      // street. A text of digits alone becomes the house number with an empty street.
      UnicodeString num = IntToStr(number);
      UnicodeString chars = ZvGetCharPart(AStreet);
      const UnicodeString tchars = TrimBlanks(chars);
      const bool atEnd = AStreet.size() >= num.size() && AStreet.compare(AStreet.size() - num.size(), num.size(), num) == 0;
      const bool numberFirst = !tchars.empty() && Pos(num, AStreet) < Pos(tchars, AStreet);
      if (atEnd && !numberFirst) {
        street = chars;
        house = num;
      } else {
        street = AStreet;
      }
    } else {
      street = AStreet;
    }
  } else {
    // Without a street the number is looked for behind the town, as in a village without street
    // names: "Lhota 15" gives the town "Lhota" and the house "15".
    const int h = ZvOfficialAddressHouseNrPos(ATown);
    if (h > 0 && HasNumber(Copy(ATown, h, static_cast<int>(ATown.size())))) {
      town = Copy(ATown, 1, h - 1);
      house = Copy(ATown, h, static_cast<int>(ATown.size()));
    } else {
      town = ATown;
    }
  }
  return {TrimBlanks(street), TrimBlanks(town), TrimBlanks(house)};
}

// Must be called with one of the five characters below, since any other one fails the assertion.
// ZvReplaceXMLSpecialChars tests for the same five before it calls, so the two lists have to
// change together.
UnicodeString ZvXMLSpecialCharToString(Char ACh) {
  switch (ACh) {
    case u'"': return u"&quot;";
    case u'&': return u"&amp;";
    case u'\'': return u"&apos;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
  }
  ZRL_ASSERT_MSG(false, u"Not an XML special character");
}

UnicodeString ZvReplaceXMLSpecialChars(const UnicodeString& AText) {
  UnicodeString r;
  r.reserve(AText.size());
  for (Char c : AText) {
    if (c == u'"' || c == u'&' || c == u'\'' || c == u'<' || c == u'>')
      r += ZvXMLSpecialCharToString(c);
    else
      r.push_back(c);
  }
  return r;
}

// A name that ends in "_ID", in any case, or is OBJID. A plain "ID" does not count here, though
// ZvIsIDField accepts it; that one in turn does not know OBJID.
bool ZvIsReferenceParamName(const UnicodeString& AName) {
  const size_t n = AName.size();
  if (n > 2 && AName[n - 3] == u'_' && (AName[n - 2] == u'I' || AName[n - 2] == u'i') &&
      (AName[n - 1] == u'D' || AName[n - 1] == u'd'))
    return true;
  return n == 5 && SameText(AName, u"OBJID");
}

bool ZvIsIDField(const UnicodeString& AFieldName) {
  if (SameText(AFieldName, u"ID")) return true;
  return AFieldName.size() >= 3 && SameText(StringView(AFieldName).substr(AFieldName.size() - 3), u"_ID");
}

UnicodeString ZvExtractQuotedString(const UnicodeString& AText, Char AQuote) {
  if (AText.empty() || AText[0] != AQuote) return UnicodeString();
  const Char* p = AText.c_str();
  return ZRLSystem::AnsiExtractQuotedStr(p, AQuote);
}

bool ZvCompareText(const UnicodeString& A, const UnicodeString& B) { return AnsiSameText(A, B); }

// Each quote switches between outside and inside, and the quotes themselves go too: a"b"c gives
// ac. After a quote that is never closed the rest of the text is dropped.
UnicodeString ZvGetTextWithoutDoublequotedText(const UnicodeString& AText) {
  UnicodeString r;
  bool inside = false;
  for (Char c : AText) {
    if (c == u'"')
      inside = !inside;
    else if (!inside)
      r.push_back(c);
  }
  return r;
}

namespace {
const char16_t* const SYes = u"Ano";
const char16_t* const SNo = u"Ne";
}  // namespace

// An exact comparison: any text but the one written by ZvBoolToLanguage for true, including
// another case of it, reads as false.
bool ZvLanguageToBool(const UnicodeString& AText) { return AText == SYes; }
UnicodeString ZvBoolToLanguage(bool AValue) { return AValue ? SYes : SNo; }

// A literal of the condition values: a quote inside is doubled, so a value
// never closes its literal early in the statement it reaches.
UnicodeString ZvStrToCkSingleStr(const UnicodeString& AText) { return QuotedStr(AText); }

UnicodeString ZvStringsToCkListStr(const TStrings* AList) {
  ZRL_ASSERT(AList != nullptr);
  UnicodeString r;
  for (int i = 0; i < AList->Count(); ++i) {
    // The blank test is true before the first item alone, because each literal brings at least its
    // two quotes. An empty item thus still takes a line of its own.
    if (!ZvIsBlank(r)) r += u"\r\n";
    r += ZvStrToCkSingleStr(AList->Get(i));
  }
  return r;
}

// The packed GUID is the key. For one already listed nothing happens, so the value added first
// stays.
void ZvAddUniqueOperation(TStrings& AList, const TGUID& AGuid, int AValue) {
  UnicodeString packed = ZRLGuid::Pack(AGuid);
  if (AList.IndexOf(packed) < 0) TStringsHelper::AddInteger(AList, packed, AValue);
}

// Both lists are cleared and then filled in step, the second with the zero-based index as text, so
// that row i of one belongs to row i of the other. Either list may be null.
void ZvFillStringArrayToStrings(const std::vector<UnicodeString>& AStrings, TStrings* AFirst, TStrings* ASecond) {
  if (AFirst) AFirst->Clear();
  if (ASecond) ASecond->Clear();
  for (size_t i = 0; i < AStrings.size(); ++i) {
    if (AFirst) AFirst->Add(AStrings[i]);
    if (ASecond) ASecond->Add(IntToStr(static_cast<int64_t>(i)));
  }
}

namespace {
std::mutex gSaltLock;
UnicodeString gPortalSalt;
}  // namespace

void ZvSetCustomerPortalLoginSalt(const UnicodeString& ASalt) {
  std::lock_guard<std::mutex> g(gSaltLock);
  gPortalSalt = ASalt;
}

UnicodeString ZvCustomerPortalLoginSalt() {
  std::lock_guard<std::mutex> g(gSaltLock);
  return gPortalSalt;
}

// Hashes the login, the salt and the upper-cased value, so the case of the value does not matter
// while that of the login does. The result is in capital hex with two digits for each byte. A
// blank login, a blank value or a salt not yet set gives an empty text, which a caller must not
// take for a digest.
UnicodeString ZvGetCustomerPortalLoginMD5(const UnicodeString& ALogin, const UnicodeString& AValue) {
  if (ZvIsBlank(ALogin) || ZvIsBlank(AValue)) return UnicodeString();
  const UnicodeString salt = ZvCustomerPortalLoginSalt();
  if (salt.empty()) return UnicodeString();
  TBytes digest = ZALShaHash::HashOfString(u"@" + ALogin + salt + AnsiUpperCase(AValue), aMD5);
  UnicodeString r;
  for (uint8_t b : digest) r += IntToHex(b, 2);
  return UpperCase(r);
}

// ---------------------------------------------------------------------------
// Numbers

bool IsNumericFormat(const UnicodeString& AText) {
  // True when each character may stand in a numeric picture; an empty text passes as well, having
  // none that would refuse it.
  for (Char c : AText)
    if (StringView(u"#,.0Ee").find(c) == StringView::npos) return false;
  return true;
}

UnicodeString ZvFormatNumeric(const UnicodeString& AFormat, double AValue, IZvDisplayFormats* ADataSource,
                              const UnicodeString& ADecimalSeparator) {
  UnicodeString picture = AFormat;
  if (ADataSource && !IsNumericFormat(AFormat)) {
    if (ZvIsBlank(AFormat)) {
      picture = ZvDefaultNumericPicture;
    } else {
      // A format that is no picture is looked up as a name. A name the source does not know stays
      // in use as the picture itself, and so does any format when there is no data source.
      UnicodeString named = ADataSource->GetDisplayFormat(AFormat);
      if (!named.empty()) picture = named;
    }
  }
  return ZRLFloat::FormatFloat(picture, AValue, ADecimalSeparator);
}

UnicodeString ZvIBFormatFloat(const UnicodeString& AFormat, double AValue, Char ADecimalSeparator,
                              IZvDisplayFormats* ADataSource) {
  return ZvFormatNumeric(AFormat, AValue, ADataSource, UnicodeString(1, ADecimalSeparator));
}

// Blank, unreadable and raising texts all give 0, so the result does not tell them from a real
// zero; ZvIsValidFloat does.
double ZvStrToFloat(const UnicodeString& AText, Char ADecimalSeparator) {
  if (ZvIsBlank(AText)) return 0;
  double v = 0;
  try {
    if (ZRLFloat::TryStrToFloat(AText, v, UnicodeString(1, ADecimalSeparator))) return v;
  } catch (const Exception&) {
  }
  return 0;
}

// AValue is written on success alone, so a caller may keep a default in it. A null separator means
// the one of the current format settings. The characters are tested before parsing, so a blank
// anywhere makes the text invalid.
bool ZvIsValidFloat(const UnicodeString& AText, double& AValue, const Char* ADecimalSeparator) {
  const Char sep = ADecimalSeparator ? *ADecimalSeparator : ZRLFormatSettings::New().DecimalSeparator;
  for (Char c : AText)
    if (!IsDigit(c) && c != u'+' && c != u'-' && c != u'E' && c != u'e' && c != sep) return false;
  UnicodeString head = AText.substr(0, 127);
  double v = 0;
  try {
    if (!ZRLFloat::TextToFloat(head.c_str(), v, fvExtended, UnicodeString(1, sep))) return false;
  } catch (const Exception&) {
    return false;
  }
  AValue = v;
  return true;
}

UnicodeString ZvFloatToStr(double AValue, int APrecision, int ADigits) {
  return ZRLFloat::FloatToStrF(AValue, ffNumber, APrecision, ADigits);
}

// Groups the digits of the integer part and leaves the sign, the fraction and the exponent as they
// are: with a blank as separator, -1234567.89 becomes -1 234 567.89. A dot in the text is taken as
// the decimal mark first, then a comma, and the setting's own if neither occurs. The integer part
// must not be grouped already.
UnicodeString ZvFormatFloatStr(const UnicodeString& AText, bool AFlag) {
  if (!AFlag) return AText;
  const TFormatSettings fs = ZRLFormatSettings::New();
  Char sep = fs.DecimalSeparator;
  if (AText.find(u'.') != UnicodeString::npos)
    sep = u'.';
  else if (AText.find(u',') != UnicodeString::npos)
    sep = u',';
  const bool sign = !AText.empty() && (AText[0] == u'+' || AText[0] == u'-');
  const size_t start = sign ? 1 : 0;
  size_t end = AText.find(sep, start);
  size_t e = AText.find_first_of(u"Ee", start);
  // An exponent before any decimal mark ends the integer part too, so in 1234E5 the digits 1234
  // alone are grouped.
  if (e != UnicodeString::npos && (end == UnicodeString::npos || e < end)) end = e;
  if (end == UnicodeString::npos) end = AText.size();
  UnicodeString grouped;
  int count = 0;
  // Runs from the last integer digit to the first and puts the separator before every fourth digit
  // counted, so the text comes out backwards and is reversed below.
  for (size_t i = end; i > start; --i) {
    if (count > 0 && count % 3 == 0) grouped.push_back(fs.ThousandSeparator);
    grouped.push_back(AText[i - 1]);
    ++count;
  }
  std::reverse(grouped.begin(), grouped.end());
  return AText.substr(0, start) + grouped + AText.substr(end);
}

UnicodeString ZvRemoveThousandSeparator(const UnicodeString& AText) {
  const Char sep = ZRLFormatSettings::New().ThousandSeparator;
  UnicodeString r;
  for (Char c : AText)
    if (c != sep) r.push_back(c);
  return r;
}

// Joins all digits of the text into one number, wherever they stand: "12a3" gives 123. Signs are
// ignored, and a text without digits gives 0, the same as "0".
int64_t ZvGetNumericPart(const UnicodeString& AText) {
  // Unsigned arithmetic: an overlong digit run wraps instead of overflowing.
  uint64_t v = 0;
  for (Char c : AText)
    if (IsDigit(c)) v = v * 10 + static_cast<uint64_t>(c - u'0');
  return static_cast<int64_t>(v);
}

UnicodeString ZvGetCharPart(const UnicodeString& AText) {
  UnicodeString r;
  for (Char c : AText)
    if (!IsDigit(c)) r.push_back(c);
  return r;
}

// An empty text is numeric by this test, so a caller that needs at least one digit checks for that
// itself, as ZvIsItEAN does.
bool ZvIsNumeric(const UnicodeString& AText) {
  return std::all_of(AText.begin(), AText.end(), IsDigit);
}

// The bit number is taken modulo 32, since shifting a 32-bit value by 32 or more is undefined in
// C++: 33 gives the mask of bit 1. Zero and negative numbers mean bit 0.
uint32_t ZvCreateMask(int ABit) {
  if (ABit <= 0) return 1;
  return uint32_t(1) << (ABit % 32);
}

bool ZvCheckBit(int32_t AValue, int ABit) {
  // Compared as signed, so bit 31 never counts as set.
  return static_cast<int32_t>(static_cast<uint32_t>(AValue) & ZvCreateMask(ABit)) > 0;
}

Word ZvExtractYear(TDateTime ADate) { return ZvGetYear(ADate); }

bool ZvNop(TVarRecs AValues) {
  // The first value decides, and it counts when it is a whole number or a boolean other than zero;
  // an empty list or a first value of another kind gives false.
  if (AValues.size() == 0) return false;
  const TVarRec& v = *AValues.begin();
  switch (v.kind()) {
    case TVarRec::vtInteger:
    case TVarRec::vtInt64:
    case TVarRec::vtUInt64:
      return v.AsInt() != 0;
    case TVarRec::vtBoolean:
      return v.AsInt() != 0;
    default:
      return false;
  }
}

// ALength counts the check digit, which is worked out from the digits before it and overwrites
// whatever stands in its place. From the right the weights run 3, 1, 3 and so on: 1234568 at
// length 8 and modulus 10 sums to 24 + 6 + 15 + 4 + 9 + 2 + 3 = 63, remainder 3, so the digit is 7
// and the result 12345687.
UnicodeString ZvBarCodeCheckSumModulo(const UnicodeString& ACode, int ALength, int AModulus) {
  if (ALength <= 0) return UnicodeString();
  UnicodeString r = ACode.size() >= static_cast<size_t>(ALength)
                        ? ACode.substr(0, ALength)
                        : ACode + UnicodeString(ALength - ACode.size(), u'0');
  // A code more than one digit short is returned filled up with zeros and without a check digit.
  if (static_cast<int>(ACode.size()) < ALength - 1 || AModulus < 1) return r;
  int sum = 0;
  int weight = 3;
  for (int i = ALength - 2; i >= 0; --i) {
    // A character that is no digit makes the whole result a row of "x", which can never equal a
    // numeric code.
    if (!IsDigit(r[i])) return UnicodeString(ALength, u'x');
    sum += (r[i] - u'0') * weight;
    weight = weight == 3 ? 1 : 3;
  }
  int rem = sum % AModulus;
  UnicodeString check = rem == 0 ? UnicodeString(u"0") : IntToStr(AModulus - rem);
  r.replace(ALength - 1, 1, check.substr(0, 1));
  return r;
}

void ZvCorrectEAN8(UnicodeString& ACode) { ACode = ZvBarCodeCheckSumModulo(ACode, 8, 10); }
void ZvCorrectUPC12(UnicodeString& ACode) { ACode = ZvBarCodeCheckSumModulo(ACode, 12, 10); }
void ZvCorrectEAN13(UnicodeString& ACode) { ACode = ZvBarCodeCheckSumModulo(ACode, 13, 10); }
void ZvCorrectEAN14(UnicodeString& ACode) { ACode = ZvBarCodeCheckSumModulo(ACode, 14, 10); }

bool ZvIsItEAN(const UnicodeString& AText) {
  UnicodeString t = Trim(AText);
  if (t.empty() || !ZvIsNumeric(t)) return false;
  const int n = static_cast<int>(t.size());
  if (n != 8 && n != 12 && n != 13 && n != 14) return false;
  // A code is right when working out its check digit again changes nothing. The length passed is
  // its own, so no padding or cutting takes place here.
  return ZvBarCodeCheckSumModulo(t, n, 10) == t;
}

// ---------------------------------------------------------------------------
// User SELECT statements

namespace {

// Function-local statics are made on first use, so the lock and the text below exist even for a
// caller that runs during static initialization. ExemptPrivilege must be touched only while this
// lock is held.
std::mutex& ExemptPrivilegeLock() {
  static std::mutex m;
  return m;
}
UnicodeString& ExemptPrivilege() {
  static UnicodeString s;
  return s;
}

bool IsWord(const UnicodeString& AValue, std::initializer_list<const char16_t*> AWords) {
  for (const char16_t* w : AWords)
    if (SameText(AValue, w)) return true;
  return false;
}

// The significant tokens of a text as the databases read it: no white
// space, no comments, keywords as their kinds, every quoted or bracketed
// name as one identifier. A span the dialects read otherwise than each
// other raises: the text cannot be checked.
class TSqlWalk {
 public:
  explicit TSqlWalk(const UnicodeString& ASql) : fLexer(ASql) {}
  bool Next(TZvSqlToken& AKind, UnicodeString& AValue) {
    for (TZvSqlLexToken t; fLexer.Next(t);) {
      // The flag belongs to the token being returned, so it is cleared for each one before the
      // kind is looked at.
      fQuoted = false;
      switch (t.Kind) {
        case TZvSqlLexKind::Space:
        case TZvSqlLexKind::Comment: continue;
        case TZvSqlLexKind::Bad: throw EZvSqlError(SZvSqlUnreadable);
        case TZvSqlLexKind::Name:
          // Marks [FROM] or "FROM" as a name: it takes the identifier's kind without going through
          // KeywordKind, and IsKeyword refuses it too.
          fQuoted = true;
          AKind = zstIdent;
          break;
        case TZvSqlLexKind::Word: AKind = KeywordKind(t); break;
        case TZvSqlLexKind::String: AKind = zstString; break;
        case TZvSqlLexKind::Number: AKind = zstNumber; break;
        case TZvSqlLexKind::LeftParen: AKind = zstLeftParen; break;
        case TZvSqlLexKind::RightParen: AKind = zstRightParen; break;
        case TZvSqlLexKind::Comma: AKind = zstComma; break;
        case TZvSqlLexKind::Dot: AKind = zstDot; break;
        case TZvSqlLexKind::Semicolon: AKind = zstSemicolon; break;
        case TZvSqlLexKind::Operator: AKind = zstMinus; break;  // one kind for every operator
      }
      AValue = fLexer.Text(t);
      return true;
    }
    return false;
  }
  // Whether the last identifier was quoted or bracketed: a name, never a keyword.
  bool Quoted() const { return fQuoted; }
  // An unquoted identifier that is one of the words.
  bool IsKeyword(TZvSqlToken AKind, const UnicodeString& AValue, std::initializer_list<const char16_t*> AWords) const {
    return AKind == zstIdent && !fQuoted && IsWord(AValue, AWords);
  }

 private:
  // Words of this table come out with their own kinds, so IsKeyword, which wants an identifier,
  // can never find them. Words that are not in it, such as INTO, APPLY, BY or RIGHT, arrive as
  // unquoted identifiers.
  TZvSqlToken KeywordKind(const TZvSqlLexToken& AToken) const {
    static constexpr std::pair<std::string_view, TZvSqlToken> kKeywords[] = {
        {"SELECT", zstSelect}, {"INSERT", zstInsert}, {"UPDATE", zstUpdate}, {"DELETE", zstDelete},
        {"FROM", zstFrom},     {"WHERE", zstWhere},   {"ORDER", zstOrderBy}, {"GROUP", zstGroupBy},
        {"HAVING", zstHaving}, {"UNION", zstUnion},   {"AS", zstAs},         {"JOIN", zstJoin},
        {"LEFT", zstLeft},     {"FULL", zstFull},     {"INNER", zstInner},   {"OUTER", zstOuter},
        {"ON", zstOn},         {"CASE", zstCase},     {"WHEN", zstWhen},     {"THEN", zstThen},
        {"ELSE", zstElse},     {"END", zstEnd},       {"NULL", zstNull},     {"NOT", zstNot},
        {"AND", zstAnd},       {"OR", zstOr},         {"SET", zstSet},
    };
    for (const auto& [word, kind] : kKeywords)
      if (fLexer.IsWord(AToken, word)) return kind;
    return zstIdent;
  }

  TZvSqlLexer fLexer;
  bool fQuoted = false;
};

// One list of table references, begun at a parenthesis depth.
struct TTableList {
  // Expect waits for a reference, Name has read a part of one, Dot waits for the part behind a
  // dot. After means that the reference is done, and aliases, hints and conditions pass unread
  // until a comma or a join asks for the next one.
  enum TMode { Expect, Name, Dot, After };
  int Depth;
  TMode Mode;
  bool Parenthesized;  // begun by "(" where a reference was expected
  UnicodeString Part;  // the name part read last
};

// Reads the table references; false when one of them yields no name.
class TTableNames {
 public:
  explicit TTableNames(TStringList& AList) : fList(AList) {}

  // For SELECT a, b FROM x t, y JOIN z ON z.i = y.i, the comma between the columns finds no list.
  // FROM begins one, the alias t completes X, the second comma asks for Y, JOIN completes Y and ON
  // completes Z. What is still open at the end of the text is completed by the last loop.
  bool Run(const UnicodeString& ASql) {
    TSqlWalk walk(ASql);
    TZvSqlToken k;
    UnicodeString v;
    while (walk.Next(k, v)) {
      if (walk.IsKeyword(k, v, {u"INTO"})) k = zstFrom;       // INSERT INTO, SELECT INTO: a table follows
      else if (walk.IsKeyword(k, v, {u"APPLY"})) k = zstJoin;  // CROSS/OUTER APPLY joins
      Token(k, v);
    }
    while (!fLists.empty()) Pop();
    return fComplete;
  }

 private:
  // The innermost list, if it was begun at the current depth. Inside the parentheses of a function
  // call or a column list this is null, so the commas, dots and names there are not taken for
  // references.
  TTableList* Here() { return !fLists.empty() && fLists.back().Depth == fDepth ? &fLists.back() : nullptr; }

  // The reference being read is complete.
  void EndReference(TTableList& AList) {
    // Part holds the last piece of a dotted name, so db.owner.t is listed as T. An unfinished
    // reference, such as one that ends in a dot, clears fComplete, which is never set again.
    // Calling this in the After state changes nothing.
    if (AList.Mode == TTableList::Name) {
      UnicodeString n = Trim(AnsiUpperCase(AList.Part));
      if (n.empty()) fComplete = false;
      else if (fList.IndexOf(n) < 0) fList.Add(n);
    } else if (AList.Mode != TTableList::After) {
      fComplete = false;
    }
    AList.Mode = TTableList::After;
  }
  void Pop() {
    TTableList& l = fLists.back();
    // Parentheses that closed without any reference in them do not make the answer incomplete; any
    // other list that ends while still waiting for a name does.
    if (!(l.Parenthesized && l.Mode == TTableList::Expect)) EndReference(l);
    fLists.pop_back();
  }
  void Begin() {
    // One depth carries one open list, so a new FROM at the same depth completes the earlier one
    // first.
    if (Here()) Pop();
    fLists.push_back({fDepth, TTableList::Expect, false, {}});
  }

  void Token(TZvSqlToken AKind, const UnicodeString& AValue) {
    TTableList* l = Here();
    switch (AKind) {
      case zstLeftParen:
        if (l && l->Mode == TTableList::Expect) {
          // A derived table, or references in parentheses.
          l->Mode = TTableList::After;
          ++fDepth;
          fLists.push_back({fDepth, TTableList::Expect, true, {}});
          return;
        }
        // A parenthesis behind a name ends that name, as with a column list or a hint. No list is
        // begun for the inside, so its words go unread unless a FROM or a JOIN appears there.
        if (l) EndReference(*l);
        ++fDepth;
        return;
      case zstRightParen:
        while (!fLists.empty() && fLists.back().Depth >= fDepth) Pop();
        if (fDepth > 0) --fDepth;
        return;
      case zstFrom:
      case zstUpdate:
        Begin();
        return;
      case zstJoin:
        if (!l) {
          Begin();
          return;
        }
        EndReference(*l);
        l->Mode = TTableList::Expect;
        return;
      case zstComma:
        if (l) {
          EndReference(*l);
          l->Mode = TTableList::Expect;
        }
        return;
      case zstDot:
        if (!l) return;
        // Two dots in a row, as in db..t, leave the state at Dot, still waiting for the table.
        // Behind a finished reference dots are ignored, which lets the columns of a join condition
        // pass.
        if (l->Mode == TTableList::Name || l->Mode == TTableList::Dot) l->Mode = TTableList::Dot;
        else if (l->Mode == TTableList::Expect) fComplete = false;
        return;
      case zstIdent:
        if (!l) return;
        if (l->Mode == TTableList::Expect || l->Mode == TTableList::Dot) {
          l->Part = AValue;
          l->Mode = TTableList::Name;
        } else if (l->Mode == TTableList::Name) {
          EndReference(*l);  // an alias follows
        }
        return;
      case zstSelect:
        if (l && l->Parenthesized && l->Mode == TTableList::Expect) {
          fLists.pop_back();  // a derived table: its own FROM names its tables
          return;
        }
        [[fallthrough]];
      case zstInsert:
      case zstDelete:
      case zstWhere:
      case zstOrderBy:
      case zstGroupBy:
      case zstHaving:
      case zstUnionAll:
      case zstUnion:
      case zstSet:
      case zstSetNoCountOn:
      case zstSemicolon:
        if (l) Pop();
        return;
      default:
        // An alias keyword, a join's condition or anything else that ends
        // a name; where a name was expected the reference has none.
        if (l && l->Mode != TTableList::After) EndReference(*l);
        return;
    }
  }

  TStringList& fList;
  std::vector<TTableList> fLists;
  int fDepth = 0;
  bool fComplete = true;
};

}  // namespace

namespace {
// The reserved words of the backends' dialects and the words that begin a
// statement of their own. A SELECT holds only the few of them listed below;
// any other one, unquoted, starts or changes something that is no query
// (a column of such a name must be quoted).
constexpr const char16_t* kReservedWords[] = {
    u"ADD", u"ALL", u"ALTER", u"ANALYZE", u"AND", u"ANY", u"AS", u"ASC", u"ATTACH", u"AUTHORIZATION", u"BACKUP",
    u"BEGIN", u"BETWEEN", u"BREAK", u"BROWSE", u"BULK", u"BY", u"CALL", u"CASCADE", u"CASE", u"CHECK",
    u"CHECKPOINT", u"CLOSE", u"CLUSTERED", u"COALESCE", u"COLLATE", u"COLUMN", u"COMMIT", u"COMPUTE",
    u"CONSTRAINT", u"CONTAINS", u"CONTAINSTABLE", u"CONTINUE", u"CONVERSATION", u"CONVERT", u"CREATE", u"CROSS",
    u"CURRENT", u"CURRENT_DATE", u"CURRENT_TIME", u"CURRENT_TIMESTAMP", u"CURRENT_USER", u"CURSOR", u"DATABASE",
    u"DBCC", u"DEALLOCATE", u"DECLARE", u"DEFAULT", u"DELETE", u"DENY", u"DESC", u"DETACH", u"DISABLE", u"DISK",
    u"DISTINCT", u"DISTRIBUTED", u"DOUBLE", u"DROP", u"DUMP", u"ELSE", u"ENABLE", u"END", u"ERRLVL", u"ESCAPE",
    u"EXCEPT", u"EXEC", u"EXECUTE", u"EXISTS", u"EXIT", u"EXTERNAL", u"FETCH", u"FILE", u"FILLFACTOR", u"FOR",
    u"FOREIGN", u"FREETEXT", u"FREETEXTTABLE", u"FROM", u"FULL", u"FUNCTION", u"GOTO", u"GRANT", u"GROUP",
    u"HAVING", u"HOLDLOCK", u"IDENTITY", u"IDENTITY_INSERT", u"IDENTITYCOL", u"IF", u"IN", u"INDEX", u"INNER",
    u"INSERT", u"INTERSECT", u"INTO", u"IS", u"JOIN", u"KEY", u"KILL", u"LEFT", u"LIKE", u"LINENO", u"LOAD",
    u"MERGE", u"MOVE", u"NATIONAL", u"NOCHECK", u"NONCLUSTERED", u"NOT", u"NULL", u"NULLIF", u"OF", u"OFF",
    u"OFFSETS", u"ON", u"OPEN", u"OPENDATASOURCE", u"OPENQUERY", u"OPENROWSET", u"OPENXML", u"OPTION", u"OR",
    u"ORDER", u"OUTER", u"OVER", u"PERCENT", u"PIVOT", u"PLAN", u"PRAGMA", u"PRECISION", u"PRIMARY", u"PRINT",
    u"PROC", u"PROCEDURE", u"PUBLIC", u"RAISERROR", u"READ", u"READTEXT", u"RECEIVE", u"RECONFIGURE",
    u"REFERENCES", u"REINDEX", u"RELEASE", u"REPLICATION", u"RESTORE", u"RESTRICT", u"RETURN", u"REVERT",
    u"REVOKE", u"RIGHT", u"ROLLBACK", u"ROWCOUNT", u"ROWGUIDCOL", u"RULE", u"SAVE", u"SAVEPOINT", u"SCHEMA",
    u"SECURITYAUDIT", u"SELECT", u"SEMANTICKEYPHRASETABLE", u"SEMANTICSIMILARITYDETAILSTABLE",
    u"SEMANTICSIMILARITYTABLE", u"SEND", u"SESSION_USER", u"SET", u"SETUSER", u"SHUTDOWN", u"SOME",
    u"STATISTICS", u"SYSTEM_USER", u"TABLE", u"TABLESAMPLE", u"TEXTSIZE", u"THEN", u"THROW", u"TO", u"TOP",
    u"TRAN", u"TRANSACTION", u"TRIGGER", u"TRUNCATE", u"TRY_CONVERT", u"TSEQUAL", u"UNION", u"UNIQUE",
    u"UNPIVOT", u"UPDATE", u"UPDATETEXT", u"USE", u"USER", u"VACUUM", u"VALUES", u"VARYING", u"VIEW",
    u"WAITFOR", u"WHEN", u"WHERE", u"WHILE", u"WITH", u"WITHIN", u"WRITETEXT",
};
// Of those, the words of a query: its clauses, joins, operators, the
// functions and constants spelt as keywords, and the row limits.
constexpr const char16_t* kSelectWords[] = {
    u"ALL", u"AND", u"ANY", u"AS", u"ASC", u"BETWEEN", u"BY", u"CASE", u"COALESCE", u"COLLATE", u"CONTAINS",
    u"CONVERT", u"CROSS", u"CURRENT_DATE", u"CURRENT_TIME", u"CURRENT_TIMESTAMP", u"CURRENT_USER", u"DESC",
    u"DISTINCT", u"DOUBLE", u"ELSE", u"END", u"ESCAPE", u"EXCEPT", u"EXISTS", u"FETCH", u"FOR", u"FREETEXT",
    u"FROM", u"FULL", u"GROUP", u"HAVING", u"IN", u"INNER", u"INTERSECT", u"IS", u"JOIN", u"LEFT", u"LIKE",
    u"NOT", u"NULL", u"NULLIF", u"OF", u"ON", u"OPTION", u"OR", u"ORDER", u"OUTER", u"OVER", u"PERCENT",
    u"PIVOT", u"PLAN", u"PRECISION", u"RIGHT", u"SELECT", u"SESSION_USER", u"SOME", u"SYSTEM_USER", u"TABLESAMPLE",
    u"THEN", u"TOP", u"TRY_CONVERT", u"UNION", u"UNPIVOT", u"USER", u"VALUES", u"WHEN", u"WHERE", u"WITH",
    u"WITHIN",
};
// Rowset functions reach another server or a file: what they read no table
// right can be asked of.
constexpr const char16_t* kRowsetWords[] = {u"OPENDATASOURCE", u"OPENQUERY", u"OPENROWSET", u"OPENXML"};

// AUpper must be in capitals already, since the lists are and the comparison is exact.
bool InWords(const UnicodeString& AUpper, std::span<const char16_t* const> AWords) {
  for (const char16_t* w : AWords)
    if (AUpper == w) return true;
  return false;
}

// AStatement: the text is one SELECT (one trailing semicolon aside); else a
// closed condition whose queries are checked word by word.
uint8_t OneSelectCheck(const UnicodeString& ASql, bool AStatement = true) {
  TSqlWalk walk(ASql);
  TZvSqlToken k;
  UnicodeString v;
  // The first significant token must be SELECT itself. An empty text and one that begins with WITH
  // or a parenthesis are refused here.
  if (AStatement && (!walk.Next(k, v) || k != zstSelect)) return zsqlNotSelect;
  bool afterSemicolon = false;
  uint8_t answer = zsqlAllowed;
  while (walk.Next(k, v)) {
    // White space and comments never arrive as tokens, so they may follow the semicolon; anything
    // else, even a second semicolon, ends the check.
    if (afterSemicolon) return zsqlNotSelect;  // a second statement would run unchecked
    switch (k) {
      case zstSemicolon:
        afterSemicolon = true;
        break;
      case zstInsert:
      case zstUpdate:
      case zstDelete:
      case zstSet:
      case zstSetNoCountOn:
      case zstBegin:
        return zsqlNotSelect;
      case zstIdent: {
        // A quoted name is data about a column or a table, whatever word it spells, and is not
        // held against the lists.
        if (walk.Quoted()) break;
        const UnicodeString word = UpperCase(v);
        if (InWords(word, kRowsetWords)) {
          answer = zsqlNoTableRight;  // unless something else makes it no query at all
        } else if (InWords(word, kReservedWords) && !InWords(word, kSelectWords)) {
          return zsqlNotSelect;
        }
        break;
      }
      default:
        break;
    }
  }
  return answer;
}
}  // namespace

uint8_t ZvOneSelectCheck(const UnicodeString& ASql) {
  try {
    return OneSelectCheck(ASql);
  } catch (...) {
    return zsqlNoTableRight;  // what the tokenizer cannot read cannot be checked
  }
}

bool ZvIsOneSelectStatement(const UnicodeString& ASql) { return ZvOneSelectCheck(ASql) == zsqlAllowed; }

uint8_t ZvReadOnlyConditionCheck(const UnicodeString& ASql, const IRef<IZvContext>& AContext) {
  // The text must be a closed condition before its words are looked at, because the word check
  // below runs without asking for a leading SELECT. The rights on the tables come last, once the
  // text is known to hold no other statement.
  if (!CFxSql::IsFragment(ASql)) return zsqlNotSelect;
  try {
    if (const uint8_t words = OneSelectCheck(ASql, false); words != zsqlAllowed) return words;
  } catch (...) {
    return zsqlNoTableRight;
  }
  IRef<IZvCentralCache> central = AContext ? AContext->GetCentralCache() : nullptr;
  // No user whose rights could be asked.
  if (!central || !central->GetSecurityManager() || !AContext->GetCompanyCache()) return zsqlAllowed;
  return ZvCheckPermissionOnTable(ASql, AContext, 0) ? zsqlAllowed : zsqlNoTableRight;
}

// A user who holds this privilege passes ZvCheckPermissionOnTable without any table being asked
// about. An empty value means that there is no such privilege.
void ZvSetSQLTableCheckExemptPrivilege(const UnicodeString& APackedGuid) {
  std::lock_guard<std::mutex> g(ExemptPrivilegeLock());
  ExemptPrivilege() = APackedGuid;
}

UnicodeString ZvSQLTableCheckExemptPrivilege() {
  std::lock_guard<std::mutex> g(ExemptPrivilegeLock());
  return ExemptPrivilege();
}

bool GetTableNamesFromSQL(const UnicodeString& ASql, TStringList* AList) {
  ZRL_ASSERT(AList);
  // The caller's list is emptied and its case, duplicate and sorting settings are changed for
  // good. True means that each reference read gave a name; a text without tables gives true and an
  // empty list. After false the list may hold some of the names and must not be used as complete.
  AList->Clear();
  AList->SetCaseSensitive(false);
  AList->SetDuplicates(dupIgnore);
  AList->SetSorted(true);
  try {
    return TTableNames(*AList).Run(ASql);
  } catch (const EZvSqlError&) {
    return false;  // a text read two ways names no tables that can be trusted
  }
}

bool ZvCheckPermissionOnTable(const UnicodeString& ASql, const IRef<IZvContext>& AContext, int32_t AAccess) {
  ZRL_ASSERT_MSG(AContext, u"Context is not assigned.");
  IRef<IZvCentralCache> central = AContext->GetCentralCache();
  IRef<IZvSecurityManager> security = central ? central->GetSecurityManager() : nullptr;
  IRef<IZvCompanyCache> company = AContext->GetCompanyCache();
  // A session without the rights or the user to ask allows no table.
  if (!security || !company) return false;
  // The exemption is asked before the text is read, so for its holder even a text whose tables
  // cannot be named passes. For others each table has to be allowed for AAccess, and the first
  // refusal ends the loop.
  const UnicodeString user = company->GetLoginID();
  const UnicodeString exempt = ZvSQLTableCheckExemptPrivilege();
  if (!exempt.empty() && security->PrivilegeCheck(user, exempt)) return true;
  TStringList tables;
  if (!GetTableNamesFromSQL(ASql, &tables)) return false;  // what cannot be named cannot be allowed
  for (int i = 0; i < tables.Count(); ++i)
    if (!security->GetTableAcces(user, tables.Strings(i), AAccess)) return false;
  return true;
}

uint8_t ZvCanExecuteZvSQLSelect(const UnicodeString& ASql, const IRef<IZvContext>& AContext) {
  ZRL_ASSERT_MSG(AContext, u"Context is not assigned.");
  // The order sets which answer the user gets: the right to run own queries first, then the form
  // of the text, then the rights on its tables.
  if (!ZvCanPerformOperation(AContext, ZvUserSQLSecuredPoint, ZvUserSQLOperation)) return zsqlNoUserSQLRight;
  size_t start = ASql.find_first_not_of(u" \t\n\r");
  // Looks at the raw text, so a comment in front of SELECT is refused here although the tokenizer
  // would skip it.
  if (start == UnicodeString::npos || UpperCase(StringView(ASql).substr(start, 6)) != u"SELECT") return zsqlNotSelect;
  if (const uint8_t one = ZvOneSelectCheck(ASql); one != zsqlAllowed) return one;
  try {
    return ZvCheckPermissionOnTable(ASql, AContext, 0) ? zsqlAllowed : zsqlNoTableRight;
  } catch (const EAssertionFailed&) {
    // A failed assertion goes on to the caller, while any other exception while the rights are
    // asked counts as a refusal.
    throw;
  } catch (...) {
    return zsqlNoTableRight;
  }
}

// ---------------------------------------------------------------------------
// Windows, terminal sessions, files and sorted lists

NativeUInt CFxWindows::FindWindowContains(const UnicodeString& AText) {
  // The search itself is a function installed from outside; while none is installed the answer is
  // 0, as for no window.
  const auto& find = ZvWindowFunctions().FindWindowContains;
  return find ? find(AText) : 0;
}

uint32_t CFxTerminalServer::GetSessionId() { return 0; }

bool CFxTerminalServer::IsTerminalSession() { return GetSessionId() != 0; }

// The session number from a redirected printer's name, or 0 if there is none: "Laser (from PC1) in
// session 3" gives 3, with "in" as the optional word.
uint32_t CFxTerminalServer::GetPrinterSessionId(const UnicodeString& APrinterName) {
  TZvRegEx re;
  // The redirected printer's name reads "<name> (from <pc>) in session N"
  // (or with "relace"): one optional word may stand between the bracket
  // and the keyword.
  re.SetRegEx(u".*\\([^)]+\\)\\s+(?:\\S+\\s+)?(session|relace)\\s+(\\d+).*");
  re.SetSubject(APrinterName);
  if (!re.Match()) return 0;
  const UnicodeString digits = re.SubExpressions(2);
  // The limit is tested after each digit, so n stays far below the range of 64 bits however long
  // the digit run is. A number above the 32-bit range gives 0 instead of a wrapped one.
  uint64_t n = 0;
  for (Char c : digits) {
    if (c < u'0' || c > u'9') return 0;
    n = n * 10 + static_cast<uint64_t>(c - u'0');
    if (n > UINT32_MAX) return 0;
  }
  return static_cast<uint32_t>(n);
}

bool CFxFiles::CheckOrMakeDirectory(const UnicodeString& AFolder) {
  if (AFolder.empty()) return false;
  const std::string d = U8(AFolder);
  struct stat st{};
  if (::stat(d.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // mkdir makes the last level alone, so the parent must exist already. EEXIST means that
  // something of that name appeared after the first stat, perhaps from another process, and the
  // second stat tells whether it is a folder.
  return ::mkdir(d.c_str(), 0777) == 0 || (errno == EEXIST && ::stat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// Replaces character for character, so the length stays the same: "a/b:c" with "_" becomes "a_b_c"
// and ".." becomes "__". ACh is not tested itself, so it must be a character allowed in file
// names. An empty name stays empty.
UnicodeString CFxFiles::CorrectFileName(const UnicodeString& AFileName, Char ACh) {
  static constexpr char16_t kBad[] = u"*?><|/\\:\"";
  UnicodeString r = AFileName;
  for (const char16_t* b = kBad; *b; ++b)
    for (Char& c : r)
      if (c == *b) c = ACh;
  // "." and ".." would name a folder, not a file.
  if (!r.empty() && r.find_first_not_of(u'.') == UnicodeString::npos)
    for (Char& c : r) c = ACh;
  return r;
}

UnicodeString CFxFiles::ExtractFileNameWithDir(const UnicodeString& AFileName) {
  const size_t slash = AFileName.find_last_of(u"/\\");
  const size_t nameStart = slash == UnicodeString::npos ? 0 : slash + 1;
  const size_t dot = AFileName.rfind(u'.');
  // A dot in a folder name is no extension: "a.b/c" comes back whole, while "a.b/c.txt" gives
  // "a.b/c".
  if (dot == UnicodeString::npos || dot < nameStart) return AFileName;
  return AFileName.substr(0, dot);
}

UnicodeString CFxFiles::DocumentsFolder() { return ZRLFile::GetSpecialFolderLocation(CSIDL_PERSONAL); }

UnicodeString CFxFiles::MakeAndGetExportFolder(const UnicodeString& ASubFolder, bool AWithSlash) {
  // An empty result means that the subfolder was refused, and nothing has been made on the disk by
  // then.
  if (!ASubFolder.empty() && (ASubFolder[0] == u'/' || ASubFolder[0] == u'\\')) return {};
  // Each part of the subfolder, with either delimiter, must stay inside.
  size_t start = 0;
  // The condition includes the size itself, so an empty subfolder and the empty part behind a
  // trailing delimiter are walked too; start then lies past the end and the loop stops. "a/../b"
  // is refused at its second part, while a name such as "..a" passes.
  while (start <= ASubFolder.size()) {
    size_t end = ASubFolder.find_first_of(u"/\\", start);
    if (end == UnicodeString::npos) end = ASubFolder.size();
    if (ASubFolder.compare(start, end - start, u"..") == 0) return {};
    start = end + 1;
  }
  UnicodeString base = DocumentsFolder() + u"/" + SZvExportFolderName;
  // The base comes first because CheckOrMakeDirectory makes one level at a time. For the same
  // reason a subfolder of two levels needs its first one to exist.
  CheckOrMakeDirectory(base);
  UnicodeString path = base + u"/" + ASubFolder;
  while (path.size() > 1 && path.back() == u'/') path.pop_back();
  CheckOrMakeDirectory(path);
  if (AWithSlash) path += u'/';
  return path;
}

// Binary search for the first item that begins with AText, comparing by the list's own rule. The
// list must be sorted by that rule, otherwise items are missed. AIndex is left alone when nothing
// is found, and an empty AText finds item 0 of any list that has items.
bool CFxStringList::FindSubString(const TStringList* AList, const UnicodeString& AText, int& AIndex) {
  if (!AList) return false;
  const size_t n = AText.size();
  int lo = 0, hi = AList->Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int c = AList->CompareStrings(AList->Get(mid).substr(0, n), AText);
    if (c < 0) {
      lo = mid + 1;
    } else {
      // A match does not end the search: the left half may hold an earlier one. For "ab" in ab,
      // abc, abd, b the middle 1 matches first, then item 0, and 0 is the answer.
      if (c == 0) {
        found = true;
        AIndex = mid;
      }
      hi = mid - 1;
    }
  }
  return found;
}

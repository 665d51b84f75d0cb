/*
 * Takes bank accounts apart, builds and checks IBANs and creditor references, and words the
 * messages about deleted records. The check-digit functions form a chain: letters become digits,
 * the digits are reduced modulo 97, and 98 minus the remainder gives the two check digits.
 * ZvIsIBAN decides whether an account is read through its country's pattern or as a national
 * number, and ZvConvertToIBAN assembles an IBAN from the national parts. The functions keep no
 * state.
 */
#include "uMixFunc.h"

#include <algorithm>

#include "aClasses.h"
#include "uFunc.h"

namespace {

bool IsBlank(StringView s) {
  for (Char c : s)
    if (c > u' ') return false;
  return true;
}

// Left-pads with ch to n characters; a longer text is cut to its first n.
UnicodeString PadL(const UnicodeString& s, size_t n, Char ch) {
  if (s.size() >= n) return s.substr(0, n);
  return UnicodeString(n - s.size(), ch) + s;
}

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
  // A to Z become 10 to 35, so "CZ" gives "1235". Any other character, lower-case letters
  // included, becomes "00"; callers that want case ignored must convert to upper case first.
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

int ZvIBANStrMod97(const UnicodeString& ADigits) {
  // Pieces of six digits behind a carry of at most two digits keep every
  // intermediate value within 32 bits.
  int rem = 0;
  UnicodeString carry;
  // Example: "123456789" gives 123456 mod 97 = 72, then "72" + "789" = 72789 mod 97 = 39. An empty
  // text gives 0.
  for (size_t i = 0; i < ADigits.size(); i += 6) {
    UnicodeString piece = carry + ADigits.substr(i, 6);
    int32_t v = 0;
    for (Char c : piece) v = v * 10 + (IsDigit(c) ? c - u'0' : 0);
    rem = v % 97;
    if (rem == 0) {
      carry.clear();
    } else {
      carry = UnicodeString(1, static_cast<Char>(u'0' + rem / 10)) + static_cast<Char>(u'0' + rem % 10);
    }
  }
  return rem;
}

UnicodeString ZvIBANGetCheckSumNr(const UnicodeString& AText) {
  // The remainder is 0 to 96, so c is 2 to 98 and two digits are enough.
  int c = 98 - ZvIBANStrMod97(ZvIBANConvertAlphaChars(AText));
  UnicodeString r;
  r.push_back(static_cast<Char>(u'0' + c / 10));
  r.push_back(static_cast<Char>(u'0' + c % 10));
  return r;
}

uint8_t ZvGetIBANCountry(const UnicodeString& AText) {
  UnicodeString cc = AText.substr(0, 2);
  // The comparison is exact, with no change of case. Index 0 doubles as "not found", so callers
  // treat it as no country.
  for (int i = 0; i < IBANCountryCount; ++i)
    if (cc == IBANCountryCodes[i]) return static_cast<uint8_t>(i);
  return 0;
}

bool ZvIsIBAN(const UnicodeString& AText) {
  UnicodeString s = RemoveSpaces(AText);
  // Four characters of country and check digits plus at least one more make the lower limit of 5.
  // The length is not compared with the country's own.
  if (s.size() < 5 || s.size() > 35 || IsBlank(s)) return false;
  if (ZvGetIBANCountry(s) == 0) return false;
  UnicodeString check = AnsiUpperCase(s.substr(2, 2));
  UnicodeString rest = Trim(AnsiUpperCase(s.substr(4)));
  UnicodeString country = AnsiUpperCase(s.substr(0, 2));
  // The check digits are computed afresh over the rest, the country and "00" in place of the old
  // digits, then compared as text.
  return ZvIBANGetCheckSumNr(rest + country + u"00") == check;
}

UnicodeString ZvGetIBANPartByPatern(const UnicodeString& AIBAN, uint8_t APart) {
  static const Char kLetters[] = {u'F', u'N', u'B', 0, u'L', u'X', u'Y', u'Z', u'O', u'E', u'C', u'R'};
  uint8_t country = ZvGetIBANCountry(AIBAN);
  // bapPrefixAndNumber has no letter of its own (its slot in kLetters is 0), and bapFixedDigits
  // lies past the end of kLetters, which is why the digits flag is tested before indexing.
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
  bool opened = false;
  // Pattern and IBAN are matched position by position, so AIBAN must hold no blanks. Only the
  // first unbroken run is taken; an IBAN that is too short gives a shorter part.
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

UnicodeString ZvGetBankAccountPart(const UnicodeString& AAccount, uint8_t APart) {
  UnicodeString s = RemoveSpaces(AAccount);
  if (ZvIsIBAN(AAccount)) {
    // The positions are those of the IBAN without its blanks, so an IBAN
    // written in groups gives the same parts as a compact one.
    if (APart == bapPrefixAndNumber) {
      UnicodeString prefix = ZvGetIBANPartByPatern(s, bapPrefix);
      UnicodeString number = ZvGetIBANPartByPatern(s, bapNumber);
      UnicodeString nonZero = prefix;
      nonZero.erase(std::remove(nonZero.begin(), nonZero.end(), u'0'), nonZero.end());
      // A prefix that is empty or all zeros is dropped: "000000" leaves the number alone, "000019"
      // is put in front of it.
      return IsBlank(nonZero) ? number : prefix + number;
    }
    return ZvGetIBANPartByPatern(s, APart);
  }

  switch (APart) {
    case bapPrefix:
    case bapNumber:
    case bapBankCode:
    case bapPrefixAndNumber:
      break;
    default:
      return UnicodeString();
  }

  // Pos is 1-based and gives 0 when nothing is found; p and d keep that meaning below.
  int p = Pos(u"/", s);
  int d = Pos(u"-", s);
  // 123-456/0800 is the number 123456 written with a hyphen, not a prefix.
  if (p >= 5 && At(s, p - 4) == u'-') {
    // For 123-456/0800, p is 8 and the hyphen stands at 4: d becomes 0, the hyphen is erased and p
    // drops to 7 to follow the slash.
    if (d == p - 4) d = 0;
    s.erase(p - 5, 1);
    --p;
  }
  if (IsBlank(s)) return UnicodeString();
  const int len = static_cast<int>(s.size());

  switch (APart) {
    case bapPrefix: {
      UnicodeString r;
      // Without a hyphen the last ten characters before the slash are the number and those ahead
      // of them the prefix: 191234567890/0800 has p = 13 and gives "19" and "1234567890".
      if (d > 0)
        r = Copy(s, 1, d - 1);
      else if (p > 11)
        r = Copy(s, 1, p - 11);
      else if (p == 0 && len > 10)
        r = Copy(s, 1, len - 10);
      return PadL(r, 6, u'0');
    }
    case bapNumber: {
      UnicodeString r;
      if (d > 0)
        r = p > 0 ? Copy(s, d + 1, p - d - 1) : Copy(s, d + 1, len);
      else if (p > 0)
        r = Copy(s, std::max(p - 10, 1), std::min(p - 1, 10));
      else
        r = len > 10 ? s.substr(len - 10) : s;
      return PadL(r, 10, u'0');
    }
    case bapBankCode:
      // Without a slash the bank code comes out as "0000".
      return PadL(p > 0 ? Copy(s, p + 1, 4) : UnicodeString(), 4, u'0');
    default:  // bapPrefixAndNumber
      return p > 0 ? Copy(s, 1, p - 1) : s;
  }
}

UnicodeString ZvConvertToIBAN(const UnicodeString& AAccount, const UnicodeString& ACountryCode) {
  if (ZvIsIBAN(AAccount)) return AAccount;
  // Bank code, prefix and number have fixed widths of 4, 6 and 10: 19-1234/0800 gives 0800 000019
  // 0000001234 without the gaps. The check digits cover this order followed by the country and
  // "00".
  UnicodeString basic = ZvGetBankAccountPart(AAccount, bapBankCode) + ZvGetBankAccountPart(AAccount, bapPrefix) +
                        ZvGetBankAccountPart(AAccount, bapNumber);
  return ACountryCode + ZvIBANGetCheckSumNr(basic + ACountryCode + u"00") + basic;
}

// ---------------------------------------------------------------------------
// Creditor references

UnicodeString ZvAssembleISORefNumber(const UnicodeString& AReference) {
  // "RF00" goes behind the reference for the calculation only. Reference "1" becomes 1271500,
  // remainder 24, check digits 74, result "RF741".
  return u"RF" + ZvIBANGetCheckSumNr(AReference + u"RF00") + AReference;
}

bool ZvIsISORefNumber(const UnicodeString& AText) {
  if (AText.substr(0, 2) != u"RF") return false;
  UnicodeString body = AText.size() > 4 ? AText.substr(4) : UnicodeString();
  return ZvIBANGetCheckSumNr(body + u"RF00") == Copy(AText, 3, 2);
}

// ---------------------------------------------------------------------------
// Record-deletion texts

UnicodeString ZvGetCountOfDeletedText(int ACount) {
  // Czech needs separate forms for 1, for 2 to 4 and for the rest; zero gets its own sentence
  // here.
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

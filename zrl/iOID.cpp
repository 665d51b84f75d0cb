#include "iOID.h"

#include <random>

namespace {

const StringView kAlphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kOIDLength = 10;
constexpr int kUnmarkedCounterDigits = 7;  // the positions Inc may touch

int DigitOf(Char c) {
  size_t p = kAlphabet.find(c);
  return p == StringView::npos ? -1 : static_cast<int>(p);
}

bool IsMarker(Char c) { return c == u'~' || c == u'#'; }
bool IsMarked(StringView id) { return !id.empty() && IsMarker(id[0]); }

UnicodeString Reversed(StringView s) { return UnicodeString(s.rbegin(), s.rend()); }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Steps the counter digit at `pos` (0-based); true when it carried ("Z"
// became "0"). A character outside the alphabet becomes "0" and stops.
bool Step(UnicodeString& s, size_t pos) {
  Char c = s[pos];
  if (c == u'Z') {
    s[pos] = u'0';
    return true;
  }
  int d = DigitOf(c);
  s[pos] = d < 0 ? u'0' : kAlphabet[d + 1];
  return false;
}

const char16_t* kExhaustedUnmarked =
    u"Byla dosažena maximální velikost OID.\r\nZapněte používání nového schématu pro generování identifikátorů v "
    u"nastavení spojení v aplikaci Tarnik.";
const char16_t* kExhaustedMarked = u"Byla dosažena maximální velikost OID.\r\nKontaktujte výrobce systému.";
const char16_t* kExhaustedInRange =
    u"Byla dosažena maximální velikost OID v daném rozsahu.\r\nPoužíjte nový rozsah pomocí změny OID infix pro "
    u"generování ID v nastavení spojení v aplikaci Tarnik.";

UnicodeString RandomDigits(int count) {
  thread_local std::mt19937 gen{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, 35);
  UnicodeString s;
  for (int i = 0; i < count; ++i) s.push_back(kAlphabet[pick(gen)]);
  return s;
}

}  // namespace

bool CFxOID::IsEmpty(StringView id) {
  if (id.size() != kOIDLength || id == u"0000000000") return true;
  for (Char c : id)
    if (c > u' ') return false;
  return true;
}

bool CFxOID::IsFull(StringView id) { return id == u"__________"; }
bool CFxOID::IsEmptyOrFull(StringView id) { return IsEmpty(id) || IsFull(id); }

bool CFxOID::IsSystem(StringView id) { return id.size() >= 8 && id[7] == u'0' && !IsMarked(id); }

bool CFxOID::IsValidLength(StringView id) { return id.size() == kOIDLength; }
bool CFxOID::IsZeroOrValidLength(StringView id) { return id.empty() || id.size() == kOIDLength; }

bool CFxOID::IsValid(StringView id) {
  if (id.size() != kOIDLength) return false;
  for (size_t i = IsMarked(id) ? 1 : 0; i < id.size(); ++i)
    if (DigitOf(id[i]) < 0) return false;
  return true;
}

bool CFxOID::IsValid(StringView id, StringView infix, StringView site) {
  if (!IsValid(id)) return false;
  if (!IsMarked(id)) {
    size_t n = infix.size() + site.size();
    if (n > id.size()) return false;
    return id.substr(id.size() - n) == UnicodeString(infix) + UnicodeString(site);
  }
  if (infix.size() > id.size() - 1 || id.substr(1, infix.size()) != infix) return false;
  return id[0] == u'#' ? site == u"##" : site == u"~~";
}

UnicodeString CFxOID::GetCorrectWhenEmpty(StringView id) { return IsEmpty(id) ? Null() : UnicodeString(id); }

int CFxOID::Compare(StringView a, StringView b) {
  if (a == b) return 0;
  if (IsEmpty(b)) return 1;
  if (IsEmpty(a)) return -1;
  bool ma = IsMarked(a), mb = IsMarked(b);
  if (!ma && !mb) return Sign(Reversed(a).compare(Reversed(b)));
  if (ma && !mb) return 1;
  if (!ma && mb) return -1;
  return Sign(a.compare(b));
}

UnicodeString CFxOID::Inc(StringView current, int order, StringView infix) {
  if (order < 1) throw EOID(Format(u"Out of range (Order %d)", {order}));
  if (current.size() != kOIDLength) throw EOID(Format(u"Wrong length (Length %d)", {static_cast<int>(current.size())}));
  UnicodeString s(current);
  if (!IsMarked(s)) {
    // Orders past the counter would edit the infix or the site.
    if (order > kUnmarkedCounterDigits) throw EOID(Format(u"Out of range (Order %d)", {order}));
    for (int pos = order;; ++pos) {
      if (pos > kUnmarkedCounterDigits) throw EOID(kExhaustedUnmarked);
      if (!Step(s, pos - 1)) break;
    }
    return s;
  }
  const int digits = kOIDLength - 1 - static_cast<int>(infix.size());
  if (order > digits) throw EOID(Format(u"Out of range (Order %d)", {order}));
  for (int i = order;; ++i) {
    if (i > digits) throw EOID(infix.empty() ? kExhaustedMarked : kExhaustedInRange);
    if (!Step(s, kOIDLength - i)) break;
  }
  return s;
}

UnicodeString CFxOID::CreateRandomOIDInSite(StringView site) { return CreateRandomOIDInSite(site, u""); }

UnicodeString CFxOID::CreateRandomOIDInSite(StringView site, StringView posfix) {
  int count = 8 - static_cast<int>(posfix.size());
  if (count < 0) count = 0;
  UnicodeString r;
  do {
    r = RandomDigits(count) + UnicodeString(posfix) + UnicodeString(site);
  } while (r == u"0000000000");
  return r;
}

UnicodeString CFxOID::CreateRandomOID(const IZvApplicationContext*) { return CreateRandomOIDInSite(u"01"); }

UnicodeString CFxOID::CreateRandomOID(const IZvApplicationContext*, StringView posfix) {
  return CreateRandomOIDInSite(u"01", posfix);
}

int64_t CFxOID::ToInt(StringView id) {
  int64_t v = 0;
  if (id.empty() || !IsMarker(id[0])) {
    int64_t weight = 1;
    for (size_t i = 0; i < 8; ++i, weight *= 36)
      if (i < id.size()) v += DigitOf(id[i]) * weight;
    return v;
  }
  for (size_t i = 1; i < kOIDLength; ++i) v = v * 36 + (i < id.size() ? DigitOf(id[i]) : 0);
  return v;
}

UnicodeString CFxOID::ToOID(int64_t value, StringView site) {
  const bool marked = site == u"~~" || site == u"##";
  if (!marked)
    for (Char c : site)
      if (IsMarker(c)) ZRLAssertFailed(u"Site constraints " + UnicodeString(1, c), __FILE__, __LINE__);
  int width = marked ? kOIDLength - 1 : kOIDLength - static_cast<int>(site.size());
  if (width < 0) width = 0;
  if (value < 0) throw EOID(Format(u"Out of range (Value %d)", {value}));
  UnicodeString digits;  // least significant first
  for (int64_t v = value; v > 0; v /= 36) digits.push_back(kAlphabet[v % 36]);
  if (static_cast<int>(digits.size()) > width)
    throw EOID(Format(u"Out of range (Value %d)", {value}));
  digits.append(static_cast<size_t>(width) - digits.size(), u'0');
  if (!marked) return digits + UnicodeString(site);
  return UnicodeString(1, site[0]) + Reversed(digits);
}

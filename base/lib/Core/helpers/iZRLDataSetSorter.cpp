#include "iZRLDataSetSorter.h"
#include "iZRLStrings.h"

namespace {

// The upper-cased text with the suffix cut off when it ends with it.
UnicodeString UpperWithout(const UnicodeString& AText, StringView ASuffix) {
  UnicodeString u = AnsiUpperCase(AText);
  if (u.size() >= ASuffix.size() && StringView(u).substr(u.size() - ASuffix.size()) == ASuffix)
    u.resize(u.size() - ASuffix.size());
  return u;
}

UnicodeString Replaced(UnicodeString AText, Char AFrom, Char ATo) {
  for (Char& c : AText)
    if (c == AFrom) c = ATo;
  return AText;
}

bool EndsWithText(const UnicodeString& AText, const UnicodeString& AEnd) {
  return AText.size() >= AEnd.size() && AnsiSameText(StringView(AText).substr(AText.size() - AEnd.size()), AEnd);
}

}  // namespace

bool CZRLSorterLegacy::CompareField(const UnicodeString& ASortingField, const UnicodeString& AOrderID) {
  const UnicodeString& field = ASortingField;
  const UnicodeString& id = AOrderID;
  if (ZRLString::IsBlank(field) || ZRLString::IsBlank(id)) return false;
  if (AnsiSameText(field, id)) return true;
  if (UpperWithout(field, u"_ID") == UpperWithout(id, u"_ID")) return true;

  UnicodeString f = UpperWithout(field, u"$DATE");
  if (f == UpperWithout(id, u"$DATE")) return true;
  if (field[0] == u'$') {
    // $Name$SUFFIX: the name between the first two dollar signs.
    size_t second = f.find(u'$', 1);
    if (second != UnicodeString::npos && second + 1 > 2) f = f.substr(1, second - 1);
    if (AnsiSameText(f, id)) return true;
  }

  if (AnsiSameText(id, u"DocumentNumber") || AnsiSameText(id, u"DocNumber"))
    if (AnsiSameText(field, u"DisplayName")) return true;

  // The searches below are exact and take the first occurrence.
  if (size_t p = field.find(u"_ID.Name"); p != UnicodeString::npos) {
    if (AnsiSameText(field.substr(0, p), id)) return true;
    if (AnsiSameText(field.substr(0, p + 3), id)) return true;
  }
  if (size_t p = field.find(u"_ID."); p != UnicodeString::npos) {
    UnicodeString rest = field;
    rest.erase(p, 4);
    if (AnsiSameText(rest, id)) return true;
  }
  if (size_t p = field.find(u"ID."); p != UnicodeString::npos) {
    UnicodeString rest = field;
    rest.erase(p, 3);
    if (AnsiSameText(rest, id)) return true;
  }

  const UnicodeString i = UpperWithout(id, u"DATETIME");
  if (UpperWithout(field, u"DATETIME") == i) return true;
  if (AnsiSameText(Replaced(field, u'.', u'_'), id)) return true;

  size_t firstDot = field.find(u'.');
  if (firstDot != UnicodeString::npos && field.find(u'.', firstDot + 1) != UnicodeString::npos) {
    size_t from = field.find_first_not_of(u'.', firstDot);
    UnicodeString tail = Replaced(field.substr(from == UnicodeString::npos ? field.size() : from), u'.', u'_');
    // A field ending in dots leaves nothing to compare, not a match of all.
    return !tail.empty() && EndsWithText(i, tail);
  }
  return false;
}

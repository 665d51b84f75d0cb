#include "iZALStrings.h"

#include <memory>

#include "StringList.h"
#include "iZRLStrings.h"
#include "iZRLSystem.h"
#include "uRegex.h"

namespace {

// An item: unquoted (any first character but an apostrophe, then up to a
// comma or an apostrophe) or quoted with doubled inner apostrophes; blanks
// and one comma after it. The quoted form reads each character once, so
// an unclosed quote costs no more than its length.
constexpr const char16_t* kMultiChoiceItem = u"\\s*((?:[^'][^,']*|'(?:[^']|'')*'))\\s*,?";

bool OnlyBlanksCommasAndApostrophes(StringView AText) {
  for (char16_t c : AText)
    if (c != u',' && c != u'\'' && c > u' ') return false;
  return true;
}

}  // namespace

UnicodeString ZALToken::GetTokenFromMultiChoiceText(UnicodeString& AText, TZvRegEx* ARegEx) {
  std::unique_ptr<TZvRegEx> own;
  if (!ARegEx) ARegEx = (own = std::make_unique<TZvRegEx>()).get();
  ARegEx->SetRegEx(kMultiChoiceItem);
  ARegEx->SetSubject(AText);
  if (!ARegEx->Match()) return {};
  UnicodeString item = ARegEx->MatchedExpression();
  // The rest starts after the match, wherever the match began (an
  // unclosed quote is matched from the character after it).
  const size_t end = static_cast<size_t>(ARegEx->MatchedOffset() - 1) + item.size();
  AText.erase(0, std::min(end, AText.size()));
  if (OnlyBlanksCommasAndApostrophes(AText)) AText.clear();
  while (!item.empty() && item.back() == u',') item.pop_back();
  if (!item.empty() && item.front() == u'\'') {
    const Char* p = item.c_str();
    return ZRLSystem::AnsiExtractQuotedStr(p, u'\'');
  }
  return item;
}

UnicodeString ZALToken::CompactTokenedMultiChoiceString(const UnicodeString& AString) {
  TStringList items;
  items.SetSorted(true);
  items.SetDuplicates(dupIgnore);
  std::vector<int> counts;  // by the item's object number
  TZvRegEx regEx;
  UnicodeString rest = AString;
  while (!ZRLString::IsBlank(rest)) {
    const UnicodeString before = rest;
    UnicodeString item = GetTokenFromMultiChoiceText(rest, &regEx);
    if (rest == before) break;  // nothing could be taken
    int at = -1;
    if (items.Find(item, at)) {
      ++counts[reinterpret_cast<uintptr_t>(items.Objects(at))];
    } else {
      items.AddObject(item, reinterpret_cast<TObject*>(static_cast<uintptr_t>(counts.size())));
      counts.push_back(1);
    }
  }
  UnicodeString out;
  for (int i = 0; i < items.Count(); ++i) {
    if (i > 0) out += u"; ";
    out += items[i];
    const int n = counts[reinterpret_cast<uintptr_t>(items.Objects(i))];
    if (n > 1) out += u"(" + IntToStr(static_cast<int64_t>(n)) + u")";
  }
  return out;
}

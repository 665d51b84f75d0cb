/*
 * Splits an edit mask into its fields and lays a text out under it. FormatMaskText has Parse turn
 * the mask field into a list of literals and input positions, then walks that list once while an
 * index moves through the value. Characters are placed as they come, without a test against the
 * kind of their position.
 */
#include "MaskUtils.h"

namespace {

struct TMaskItem {
  bool Literal;
  Char Ch;     // the literal, or the mask character of an input position
  int Case;    // 0 none, 1 upper, -1 lower
};

// Splits off the mask part: ';' ends it unless escaped.
size_t MaskEnd(StringView m) {
  // An escaped character is skipped whole: in "00\;00;0" the result is 6, the second semicolon.
  for (size_t i = 0; i < m.size(); ++i) {
    if (m[i] == u'\\') {
      ++i;
      continue;
    }
    if (m[i] == u';') return i;
  }
  return m.size();
}

std::vector<TMaskItem> Parse(StringView mask, bool& rightAlign, const TFormatSettings& fs) {
  std::vector<TMaskItem> items;
  int casing = 0;
  rightAlign = false;
  for (size_t i = 0; i < mask.size(); ++i) {
    Char c = mask[i];
    switch (c) {
      case u'!': rightAlign = true; break;
      case u'>':
        if (i + 1 < mask.size() && mask[i + 1] == u'<') {
          casing = 0;
          ++i;
        } else {
          casing = 1;
        }
        break;
      case u'<': casing = -1; break;
      case u'\\':
        // A backslash at the very end has nothing to escape and adds no item.
        if (i + 1 < mask.size()) items.push_back({true, mask[++i], 0});
        break;
      case u'L': case u'l': case u'A': case u'a': case u'C': case u'c': case u'0': case u'9': case u'#':
        items.push_back({false, c, casing});
        break;
      case u':': items.push_back({true, fs.TimeSeparator, 0}); break;
      case u'/': items.push_back({true, fs.DateSeparator, 0}); break;
      case u'_': items.push_back({true, u' ', 0}); break;
      default: items.push_back({true, c, 0}); break;
    }
  }
  return items;
}

Char Cased(Char c, int casing) {
  if (casing > 0) return CharUpper(c);
  if (casing < 0) return CharLower(c);
  return c;
}

}  // namespace

UnicodeString MaskGetMask(StringView EditMask) { return UnicodeString(EditMask.substr(0, MaskEnd(EditMask))); }

bool MaskGetMaskSave(StringView EditMask) {
  size_t e = MaskEnd(EditMask);
  if (e >= EditMask.size()) return true;
  StringView rest = EditMask.substr(e + 1);
  // Only the first character of the field counts; a missing or empty field means saved.
  return rest.empty() || rest[0] != u'0';
}

Char MaskGetMaskBlank(StringView EditMask) {
  size_t e = MaskEnd(EditMask);
  if (e >= EditMask.size()) return kDefaultBlank;
  StringView rest = EditMask.substr(e + 1);
  size_t s = rest.find(u';');
  // In "00;1;*" rest is "1;*" and s is 1, so the blank is "*"; "00;1;" ends too early and gets the
  // default.
  if (s == StringView::npos || s + 1 >= rest.size()) return kDefaultBlank;
  return rest[s + 1];
}

UnicodeString FormatMaskText(StringView EditMask, StringView Value) {
  bool right = false;
  const std::vector<TMaskItem> items = Parse(MaskGetMask(EditMask), right, GlobalFormatSettings());
  const bool saved = MaskGetMaskSave(EditMask);
  const Char blank = u' ';
  UnicodeString value(Value);
  int inputs = 0;
  for (const auto& it : items)
    if (!it.Literal) ++inputs;
  // Only a value without literals can be padded by counting input positions. With "!999-9999;0",
  // "12345" gains two spaces and shows as "  1-2345". The size test also keeps the subtraction
  // below from wrapping.
  if (right && !saved && static_cast<int>(value.size()) < inputs)
    value.insert(0, static_cast<size_t>(inputs) - value.size(), blank);
  UnicodeString out;
  size_t j = 0;
  // With "999-9999;1" both "123-4567" and "1234567" give "123-4567", since a literal is passed
  // over only where the value has it. Characters beyond the last input position are dropped.
  for (const auto& it : items) {
    if (it.Literal) {
      out.push_back(it.Ch);
      // A text saved with its literals carries them: pass over them.
      if (saved && j < value.size() && value[j] == it.Ch) ++j;
      continue;
    }
    out.push_back(j < value.size() ? Cased(value[j], it.Case) : blank);
    if (j < value.size()) ++j;
  }
  return out;
}

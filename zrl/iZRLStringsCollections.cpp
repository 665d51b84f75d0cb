// The string helpers that take or answer the generic collections.
#include "iGenericsCollectionsFactory.h"
#include "uGenericsSpecializedCollections.h"
#include "iZRLStrings.h"

IRef<IZvListString> ZRLString::Split(StringView AText, StringView ADelimiter) {
  // The same cutting rule as the string-list form.
  TStringList pieces;
  Split(AText, ADelimiter, &pieces);
  IRef<IZvListString> r = TZvListString::New();
  for (int i = 0; i < pieces.Count(); ++i) r->Add(pieces.GetRef(i));
  return r;
}

UnicodeString ZRLString::Join(const IRef<IZvList<UnicodeString>>& AList, StringView ADelimiter, bool AAddApostrophe) {
  UnicodeString r;
  if (!AList) return r;
  for (int i = 0, n = AList->GetCount(); i < n; ++i) {
    if (!IsBlank(r)) r += ADelimiter;
    if (AAddApostrophe) {
      r += u'\'';
      r += AList->GetItem(i);
      r += u'\'';
    } else {
      r += AList->GetItem(i);
    }
  }
  return r;
}

UnicodeString ZRLString::Join(const IRef<IZvHashSet<UnicodeString>>& AList, StringView ADelimiter,
                              const std::function<UnicodeString(const UnicodeString&)>& AModifyValue) {
  UnicodeString r;
  if (!AList) return r;
  bool first = true;
  for (const UnicodeString& v : AList->ToArray()) {
    if (!first) r += ADelimiter;
    first = false;
    r += AModifyValue ? AModifyValue(v) : v;
  }
  return r;
}

UnicodeString ZRLToken::CompactTokenedString(StringView AString) {
  // Counts equal tokens in a sorted list; which tokens are equal and their
  // order are the string list's (case-insensitive, locale collation).
  auto counts = CFxCollectionsFactory<int32_t>::NewStrings();
  counts->SetDuplicates(dupIgnore);
  counts->SetSorted(true);
  UnicodeString rest(AString);
  while (!ZRLString::IsBlank(rest)) {
    UnicodeString token = GetToken(rest, u";,");
    int i = counts->IndexOf(token);
    if (i >= 0)
      counts->SetDataValue(i, counts->GetDataValue(i) + 1);
    else
      counts->AddData(token, 1);
  }
  UnicodeString r;
  for (int i = 0, n = counts->GetCount(); i < n; ++i) {
    if (i > 0) r += u"; ";
    r += counts->GetString(i);
    int c = counts->GetDataValue(i);
    if (c > 1) r += u"(" + IntToStr(c) + u")";
  }
  return r;
}

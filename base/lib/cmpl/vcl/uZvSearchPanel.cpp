/*
 * Finds the list item that fits the typed buffer and shows the outcome in the label's colour.
 * SearchBuffer hands the work to the owner's OnSearch handler when one is set, otherwise to
 * ListSearch, which runs FindActiveItem and then checks the hit with IsMatch. If either way fails,
 * OnUnsuccesfullSearch gets a chance, and its success is remembered in fFoundByAlternativeMethod.
 */
#include "uZvSearchPanel.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <cassert>

#include "FloatFormat.h"
#include "iFormatSettings.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uHelperTWinControl.h"

namespace {

// Upper case by the Czech rules: letters with diacritics keep them, so
// "č" becomes "Č" and never "C".
UnicodeString CzechUpper(const UnicodeString& AText) {
  if (AText.empty()) return AText;
  std::u16string out(AText.size() + 8, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = u_strToUpper(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                           reinterpret_cast<const UChar*>(AText.data()), static_cast<int32_t>(AText.size()), "cs", &err);
  // On overflow n holds the needed length, so the second call gets a buffer of exactly that size.
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(n), u'\0');
    err = U_ZERO_ERROR;
    n = u_strToUpper(reinterpret_cast<UChar*>(out.data()), n, reinterpret_cast<const UChar*>(AText.data()),
                     static_cast<int32_t>(AText.size()), "cs", &err);
  }
  if (U_FAILURE(err)) return AnsiUpperCase(AText);
  out.resize(static_cast<size_t>(n));
  return UnicodeString(out);
}

}  // namespace

TZvSearchPanel::TZvSearchPanel(TComponent* AOwner) : TZCLSearchPanel(AOwner) {}

void TZvSearchPanel::SetFocus() { TWinControlHelper::TrySetFocus(FLabelText); }

void TZvSearchPanel::RaiseError(const UnicodeString& AMessage) {
  throw ZvError(ZvSearchPanelErrorCode, AMessage, esFatal);
}

// The sign tells where the buffer stands against the item; a date that can't be parsed yet counts
// as -1. Dates are turned into their serial number as text before the key comparison.
int TZvSearchPanel::CompareBufferWithItem(int AIndex, bool APrefix) {
  UnicodeString text = ActualBuffer();
  if (FItemType == ktDateTime) {
    TDateTime date;
    if (!CFxDate::TryStrToDate(text, date)) return -1;
    text = FloatToStr(date, ZRLFormatSettings::New());
  }
  if (OnCorrectBuffer) OnCorrectBuffer(this, text);
  UnicodeString item = GetItemData(AIndex);
  if (APrefix && (FItemType == ktString || FItemType == ktASCIIString)) {
    // Both texts are cut to the shorter length, so "NOV" equals "NOVAK" in prefix mode.
    size_t n = std::min(text.size(), item.size());
    text.resize(n);
    item.resize(n);
  }
  return CfxBusinessKey::Compare(FItemType, text, item);
}

// Needs at least one item, which ListSearch checks beforehand.
int TZvSearchPanel::FindActiveItem() {
  int count = ItemsCount();
  bool descending = DescendingOrder();
  auto after = [descending](int c) { return descending ? c < 0 : c > 0; };
  int active = std::clamp(FActiveItem, 0, std::max(count - 1, 0));
  int low = 0, high = count - 1;
  bool exact = false;
  int c = CompareBufferWithItem(active, false);
  if (c == 0) return active;  // the active item stays
  if (after(c)) low = active + 1;
  else high = active - 1;
  while (low <= high) {
    int mid = (low + high) >> 1;
    c = CompareBufferWithItem(mid, false);
    if (after(c)) {
      low = mid + 1;
    } else {
      // Equality also moves the upper bound down, so among equal keys the first one is found.
      high = mid - 1;
      if (c == 0) exact = true;
    }
  }
  active = std::min(low, count - 1);
  // In a descending list longer texts precede their prefix: for "Nov" in Novy, Novak, Nero the
  // search stops at Nero, and this walks back to Novy.
  if (descending && !exact)
    while (active > 0 && CompareBufferWithItem(active - 1, true) == 0) --active;
  if (count > 1) {
    // Settles on the neighbour not below the text: 15 in the descending 30, 20, 10 moves from 10
    // back to 20.
    while (CompareBufferWithItem(active, false) > 0) {
      if (!descending && active < count - 1) ++active;
      else if (descending && active > 0) --active;
      else break;
    }
  }
  return active;
}

bool TZvSearchPanel::IsMatch() {
  try {
    UnicodeString text = ActualBuffer();
    if (OnCorrectBuffer) OnCorrectBuffer(this, text);
    UnicodeString item = GetItemData(FActiveItem);
    // The cast drops the time of day, so whole days are compared; text that can't be converted
    // throws and counts as no match.
    if (FItemType == ktDateTime) return StrToInt(item) == static_cast<int>(CFxDate::StrToDate(text));
    return CzechUpper(item).starts_with(CzechUpper(text));
  } catch (const std::exception&) {
    return false;
  }
}

void TZvSearchPanel::ListSearch() {
  UnicodeString display;
  if (ItemsCount() == 0) {
    ClearBuffer();
    return;
  }
  if (fFoundByAlternativeMethod) return;
  FActiveItem = FindActiveItem();
  bool found = IsMatch();
  if (!found && OnUnsuccesfullSearch) {
    UnicodeString text = ActualBuffer();
    if (OnCorrectBuffer) OnCorrectBuffer(this, text);
    int item = FActiveItem;
    OnUnsuccesfullSearch(this, text, item, found, display);
    fFoundByAlternativeMethod = found;
    // Item and buffer are taken back from the locals handed to the handler, before the label is
    // coloured and the change is announced.
    FActiveItem = item;
    SetActualBuffer(text);
    ShowInEdit(text);
  }
  FLabelText->Font().SetColor(!found ? clRed : fFoundByAlternativeMethod ? clOlive : clNavy);
  fAdditionalInfo->SetCaption(display);
  if (OnActiveItemChange) OnActiveItemChange(this, FActiveItem);
}

void TZvSearchPanel::EventSearch() {
  Timer()->SetEnabled(false);
  assert(OnSearch);
  bool found = false;
  OnSearch(this, ActualBuffer(), found);
  UnicodeString display;
  if (!found && OnUnsuccesfullSearch) {
    UnicodeString text = ActualBuffer();
    int item = FActiveItem;
    OnUnsuccesfullSearch(this, text, item, found, display);
    fFoundByAlternativeMethod = found;
  }
  fAdditionalInfo->SetCaption(display);
  FLabelText->Font().SetColor(found ? clNavy : clRed);
}

void TZvSearchPanel::SearchBuffer() {
  if (OnSearch) EventSearch();
  else ListSearch();
}

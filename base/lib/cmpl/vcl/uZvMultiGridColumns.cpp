// The multi-line grid's columns: geometry, the field link, text in both
// directions with its checks, and the column widths as text.
#include <algorithm>
#include <cmath>

#include "FloatFormat.h"
#include "iDPIScaling.h"
#include "iAppContext.h"
#include "iDatasetDataProtection.h"
#include "iDateTime.h"
#include "iFormatSettings.h"
#include "iZRLFloats.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uFunc.h"
#include "uHelperTField.h"
#include "uLogs.h"
#include "uZvDateTimeScanner.h"
#include "uZvMultiGrid.h"

namespace {

constexpr const char16_t* kDurationMask = u"99\\:99\\:99\\,99;1;0";
constexpr const char16_t* kDurationMaskSeconds = u"99\\:99\\:99;1;0";

UnicodeString Trimmed(const UnicodeString& S) { return Trim(S); }

// An empty AFrom would match at each position without end, hence the early return. The search
// resumes behind the inserted text, so a replacement that contains AFrom is not replaced again.
UnicodeString ReplaceAll(UnicodeString S, StringView AFrom, StringView ATo) {
  if (AFrom.empty()) return S;
  size_t at = 0;
  while ((at = S.find(AFrom, at)) != UnicodeString::npos) {
    S.replace(at, AFrom.size(), ATo);
    at += ATo.size();
  }
  return S;
}

bool SameText(const UnicodeString& A, const UnicodeString& B) { return AnsiCompareText(A, B) == 0; }

// Whether a number field can hold the number: its own bounds when it has
// them, else those of its size. The field's own checks would answer in the
// data layer's words, which the user is never shown.
bool FitsIntegerField(TField* AField, int64_t AValue) {
  // Fields of another class, and types not listed in the switch, are let through without a range
  // check.
  auto* f = dynamic_cast<TIntegerField*>(AField);
  if (!f) return true;
  int64_t lo = INT32_MIN, hi = INT32_MAX;
  switch (AField->DataType()) {
    case ftInteger: break;
    case ftSmallint: lo = INT16_MIN, hi = INT16_MAX; break;
    case ftWord: lo = 0, hi = UINT16_MAX; break;
    default: return true;
  }
  // Both bounds at 0 mean that none are set. Otherwise they replace the limits of the type: a
  // small integer field takes 300 by default but refuses it when its bounds are 1 and 10.
  if (f->MinValue() != 0 || f->MaxValue() != 0) {
    lo = f->MinValue();
    hi = f->MaxValue();
  }
  return AValue >= lo && AValue <= hi;
}

bool FitsFloatField(TField* AField, double AValue) {
  auto* f = dynamic_cast<TFloatField*>(AField);
  if (!f || (f->MinValue() == 0 && f->MaxValue() == 0)) return true;
  return AValue >= f->MinValue() && AValue <= f->MaxValue();
}

}  // namespace

// ---------------------------------------------------------------------------
// The base column

TZvMultiGridCustomColumn::TZvMultiGridCustomColumn(TComponent* AOwner) : TComponent(AOwner) {
  fFS = ZRLFormatSettings::New();
  FColumnLink = std::make_unique<TZvFieldDataLink>();
  FColumnLink->SetControl(this);
  // The link calls back into this object through captured pointers, so the destructor has to clear
  // these handlers before it frees the link.
  FColumnLink->OnDataChange = [this](TObject*) { DataChange(); };
  FColumnLink->OnUpdateData = [this](TObject*) { UpdateData(); };
  FColumnLink->OnActiveChange = [this](TObject*) { ActiveChange(); };
  FDropDownRows = 7;
  FHeight = 19;
  FWidth = 100;
  FVisible = true;
  FButtonStyle = cbsAuto;
}

TZvMultiGridCustomColumn::~TZvMultiGridCustomColumn() {
  // Sets csDestroying first, so SetParentComponent leaves the grid without touching the data link
  // again and the column's events stay quiet.
  Destroying();
  SetParentComponent(nullptr);
  FPickList.reset();
  FColumnLink->OnDataChange = nullptr;
  FColumnLink->OnUpdateData = nullptr;
  FColumnLink->OnActiveChange = nullptr;
  FColumnLink.reset();
}

// Moves the column from one grid to another; null just takes it out. A parent that is not a grid
// is refused before anything changes.
void TZvMultiGridCustomColumn::SetParentComponent(TComponent* Value) {
  auto* grid = dynamic_cast<TZvMultiGrid*>(Value);
  if (Value && !grid) throw ZvError(5400, SMultiGridNotGrid, esSerious);
  if (grid != FGrid) {
    TZvMultiGrid* old = FGrid;
    // FGrid is cleared before the old grid is told, so a call back into the column during
    // UnregisterColumn finds no grid to notify.
    FGrid = nullptr;
    if (old) old->UnregisterColumn(this);
    FGrid = grid;
    if (FGrid) FGrid->RegisterColumn(this);
  }
  if (!ComponentState().Contains(csDestroying)) UpdateDataLink();
}

TComponent* TZvMultiGridCustomColumn::GetParentComponent() { return FGrid; }

void TZvMultiGridCustomColumn::Loaded() {
  TComponent::Loaded();
  // Keeps the read-only state as loaded, because CheckReadOnly later overwrites FReadOnly with
  // each data change.
  fReadOnlyBackup = ReadOnly();
}

void TZvMultiGridCustomColumn::Changed() {
  if (FGrid) FGrid->ColumnChanged(this);
}

TField* TZvMultiGridCustomColumn::Field() const { return FColumnLink ? FColumnLink->Field() : nullptr; }

bool TZvMultiGridCustomColumn::LinkHasField() { return FColumnLink->Active() && FColumnLink->Field(); }

bool TZvMultiGridCustomColumn::Accessible() {
  return TComponentHelper::DataProtectionAccessible(this, FColumnLink->DataSet(), FFieldName, u"");
}

// Adds room for one "X", at least 10 pixels, to the trimmed text: a text of 60 pixels with an "X"
// of 7 gives 70. Without a grid a default font is measured.
int TZvMultiGridCustomColumn::TextToPixels(const UnicodeString& AText) {
  TFont font = FGrid ? FGrid->Font() : TFont();
  const int extra = std::max(ZvTextMetrics().TextWidth(font, u"X"), 10);
  return ZvTextMetrics().TextWidth(font, Trimmed(AText)) + extra;
}

// Reading the caption also widens fMaxTextWidth in an auto-sized column. GetText does the same, so
// the value grows to the widest text shown so far; SetCaption starts it again from the new
// caption.
UnicodeString TZvMultiGridCustomColumn::Caption() {
  if (FAutoSize) fMaxTextWidth = std::max(fMaxTextWidth, TextToPixels(FCaption));
  return FCaption;
}

void TZvMultiGridCustomColumn::SetCaption(const UnicodeString& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  if (FAutoSize) fMaxTextWidth = TextToPixels(FCaption);
  Changed();
}

void TZvMultiGridCustomColumn::SetHint(const UnicodeString& Value) {
  if (Value == fHint) return;
  fHint = Value;
  Changed();
}

void TZvMultiGridCustomColumn::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  // For a hidden column this is also the width that SetVisible(true) brings back.
  if (!FVisible) FSaveWidth = Value;
  Changed();
}

int TZvMultiGridCustomColumn::Height() {
  const TComponentState st = ComponentState();
  if (st.Contains(csDesigning) || st.Contains(csLoading) || !FGrid || !FGrid->HandleAllocated()) return FHeight;
  // 19 is the constructor's value and stands for "not set": the grid's default row height is used
  // in its place. The result is at least the height of a text line. While designing or loading, or
  // before the grid has a window, the raw value is returned.
  const int h = FHeight == 19 ? FGrid->DefaultRowHeight() : FHeight;
  return std::max(h, FGrid->DefaultTextHeight());
}

void TZvMultiGridCustomColumn::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

void TZvMultiGridCustomColumn::SetLayout(int Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Changed();
}

void TZvMultiGridCustomColumn::SetLine(int Value) {
  if (Value == FLine) return;
  FLine = Value;
  Changed();
}

void TZvMultiGridCustomColumn::SetOrder(int Value) {
  if (Value == FOrder) return;
  FOrder = Value;
  Changed();
}

void TZvMultiGridCustomColumn::SetKind(TZvGridColumtKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  Changed();
}

void TZvMultiGridCustomColumn::SetElastic(bool Value) {
  if (Value == FElastic) return;
  FElastic = Value;
  // Elastic and auto-sized exclude each other, and elastic wins: SetAutoSize(true) on an elastic
  // column leaves FAutoSize false.
  if (Value) FAutoSize = false;
  Changed();
}

void TZvMultiGridCustomColumn::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = FElastic ? false : Value;
  Changed();
}

// Hiding stores the width and sets it to 0, showing restores it: 100 becomes FSaveWidth 100 with
// FWidth 0, then 100 again. The early return matters, since hiding twice would store the 0.
void TZvMultiGridCustomColumn::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  if (!Value) {
    FSaveWidth = FWidth;
    FWidth = 0;
  } else {
    FWidth = FSaveWidth;
  }
  Changed();
}

bool TZvMultiGridCustomColumn::ReadOnly() {
  if (TField* f = Field()) return FReadOnly || f->ReadOnly();
  return FReadOnly;
}

// Creates the list on first use. Code that only wants to know whether there is a list has to test
// FPickList, as CompleteText does.
TStrings* TZvMultiGridCustomColumn::PickList() {
  if (!FPickList) FPickList = std::make_unique<TStringList>();
  return FPickList.get();
}

void TZvMultiGridCustomColumn::SetPickList(TStrings* Value) {
  if (!Value) {
    FPickList.reset();
    return;
  }
  // The items are copied into the column's own list; the caller keeps its object.
  PickList()->Assign(*Value);
}

void TZvMultiGridCustomColumn::LoadFieldDefaults() {
  TDataSet* ds = FColumnLink->DataSet();
  TField* f = ds ? ds->FindField(FFieldName) : nullptr;
  if (!f) return;
  // The caption has to be set before the width is worked out, because the header text is measured
  // from FCaption below.
  SetCaption(f->DisplayName());
  if (!FGrid) {
    SetWidth(64);
    return;
  }
  const TFont& font = FGrid->Font();
  // A column that is not plain text gets room for a button as wide as a scroll bar. With a text
  // column, a display width of 10 and a "0" of 7 pixels, the result is 10 * 7 + 4 = 74, or more if
  // the header text needs it.
  int w = FKind != ckText ? GetSystemMetrics(SM_CXVSCROLL) + 4 : 0;
  w += f->DisplayWidth() * ZvTextMetrics().TextWidth(font, u"0") + 4;
  if (FGrid->HasOption(goHeaders)) w = std::max(w, ZvTextMetrics().TextWidth(font, FCaption) + 4);
  SetWidth(w);
}

TRect TZvMultiGridCustomColumn::GetBoundsRect() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }

UnicodeString TZvMultiGridCustomColumn::GetEditMask() {
  if (!LinkHasField()) return u"";
  return Field()->EditMask();
}

int TZvMultiGridCustomColumn::GetEditLimit() {
  TField* f = Field();
  if (f && (f->DataType() == ftString || f->DataType() == ftWideString)) return f->Size();
  return 0;
}

TAlignment TZvMultiGridCustomColumn::GetAlignment() { return taLeftJustify; }

void TZvMultiGridCustomColumn::UpdateDataLink() {
  if (FGrid) {
    FColumnLink->SetDataSource(FGrid->DataSource());
    FColumnLink->SetFieldName(FFieldName);
  } else {
    FColumnLink->SetDataSource(nullptr);
  }
}

void TZvMultiGridCustomColumn::RefreshColumnText() {
  if (!ComponentState().Contains(csDestroying) && OnRefreshColumnText) OnRefreshColumnText(this);
}

void TZvMultiGridCustomColumn::ActiveChange() {
  // The field is looked up by name again each time the dataset opens, as its field objects may be
  // new.
  if (FColumnLink->Active()) FColumnLink->SetFieldName(FFieldName);
}

void TZvMultiGridCustomColumn::UpdateData() {}

void TZvMultiGridCustomColumn::DataChange() {
  if (!FColumnLink->Active()) return;
  if (!ComponentState().Contains(csDestroying) && OnDataChangeEvent) OnDataChangeEvent(this);
  if (!ComponentState().Contains(csDesigning)) CheckReadOnly();
}

// Works out FReadOnly from the loaded state and the grid's answer. It stays false for a read-only
// field, because ReadOnly() adds the field's own flag when asked.
void TZvMultiGridCustomColumn::CheckReadOnly() {
  FReadOnly = false;
  if (TField* f = Field(); f && f->ReadOnly()) return;
  FReadOnly = fReadOnlyBackup || (FGrid && FGrid->GetColumnReadOnly(this));
}

void TZvMultiGridCustomColumn::DoChange() {
  if (OnChangeEvent) OnChangeEvent(this);
}

void TZvMultiGridCustomColumn::SetFieldName(const UnicodeString& Value) {
  if (Value == FFieldName) return;
  FFieldName = Value;
  if (FColumnLink->Active()) FColumnLink->SetFieldName(Value);
  Changed();
}

UnicodeString TZvMultiGridCustomColumn::GetText() {
  UnicodeString text;
  if (LinkHasField()) {
    // Returns before the handler runs, so OnGetTextEvent is not called for a field the user may
    // not see.
    if (!Accessible()) return SMultiGridHidden;
    TField* f = Field();
    // The display text of a blob field is in the VCL a mere placeholder, so its content is read
    // instead.
    text = dynamic_cast<TBlobField*>(f) ? f->AsString() : f->DisplayText();
  }
  if (OnGetTextEvent) OnGetTextEvent(this, text);
  if (FAutoSize) fMaxTextWidth = std::max(fMaxTextWidth, TextToPixels(text));
  return text;
}

UnicodeString TZvMultiGridCustomColumn::GetDisplayText() { return GetText(); }

// The handler can only forbid: a character it accepts must still be accepted by the field, if
// there is one.
bool TZvMultiGridCustomColumn::IsValidChar(char16_t InputChar) {
  if (IsValidCharEvent && !IsValidCharEvent(this, InputChar)) return false;
  TField* f = Field();
  if (!f) return true;
  return f->IsValidChar(InputChar);
}

// Replaces the typed start by the first list item that begins with it, ignoring case: with "Open"
// and "Opened" in the list, "op" becomes "Open". The handler runs last and may change the result.
// The return value tells whether the text differs in the end.
bool TZvMultiGridCustomColumn::CompleteText(UnicodeString& AText) {
  const UnicodeString before = AText;
  if (FKind == ckLookup && FPickList && !AText.empty()) {
    for (int i = 0; i < FPickList->Count(); ++i) {
      const UnicodeString item = FPickList->Strings(i);
      if (item.size() >= AText.size() && SameText(item.substr(0, AText.size()), AText)) {
        AText = item;
        break;
      }
    }
  }
  if (OnCompletionEvent) OnCompletionEvent(this, AText);
  return AText != before;
}

// Does not return. The message has been shown by the time EAbort is thrown, and the VCL treats
// that exception as silent, so the user sees one message and the caller's remaining steps are
// skipped.
void TZvMultiGridCustomColumn::Refuse(const UnicodeString& AMessage) {
  TField* f = Field();
  const UnicodeString caption = f ? f->DisplayName() : FFieldName;
  if (FGrid)
    FGrid->ShowRefusal(caption, AMessage);
  else
    ZvShowMessage(caption, AMessage, mdError, nullptr, false, 0);
  throw EAbort(u"");
}

// The handler may rewrite the text first, and it runs even without a field. Then the text is
// checked by the field's type and stored. A refusal leaves through Refuse, before the field is
// touched for the number types.
void TZvMultiGridCustomColumn::SetText(const UnicodeString& Value) {
  UnicodeString text = Value;
  if (OnSetTextEvent) OnSetTextEvent(this, text);
  if (!LinkHasField()) return;
  TField* f = Field();
  switch (f->DataType()) {
    case ftInteger:
    case ftLargeint: {
      // Thousand separators are dropped from the stored text too. An empty text is no number, so
      // it is refused here, unlike in the small integer and currency cases.
      text = ReplaceAll(text, UnicodeString(1, fFS.ThousandSeparator), u"");
      int64_t v = 0;
      if (!TryStrToInt64(Trimmed(text), v) || !FitsIntegerField(f, v)) Refuse(Format(SMultiGridValueRefused, {text}));
      break;
    }
    case ftFloat: {
      // The correction turns an empty text into "0", so clearing a float field stores zero.
      text = ZvCorrectFloatText(text);
      double v = 0;
      if (!TryStrToFloat(text, v, ZRLFormatSettings::New()) || !FitsFloatField(f, v))
        Refuse(Format(SMultiGridValueRefused, {text}));
      break;
    }
    // The other number fields read the text as it stands; an empty one
    // clears them.
    case ftSmallint:
    case ftWord: {
      int64_t v = 0;
      if (!Trimmed(text).empty() && (!TryStrToInt64(text, v) || !FitsIntegerField(f, v)))
        Refuse(Format(SMultiGridValueRefused, {text}));
      break;
    }
    case ftCurrency: {
      double v = 0;
      if (!Trimmed(text).empty() && (!TryStrToFloat(text, v) || !FitsFloatField(f, v)))
        Refuse(Format(SMultiGridValueRefused, {text}));
      break;
    }
    default: break;
  }
  if (f->DataType() != ftDateTime) {
    try {
      // Date-time fields take the path below; the others go through the helper, which gets the
      // text as corrected above.
      TFieldHelper::DataProtectedSetText(f, text);
    } catch (const EConvertError&) {
      // A date or time the field cannot read.
      Refuse(Format(SMultiGridValueRefused, {text}));
    }
    return;
  }
  // The value is set on the field directly below, not through the protecting helper, so access has
  // to be checked here.
  if (!Accessible()) return;
  try {
    f->SetAsDateTime(CFxDateTime::StrToDateFmtDef(CFxDateTime::DefDateFormat(), text, 0));
  } catch (const EAbort&) {
    // A silent abort passes through unchanged; caught by the general handler below, it would turn
    // into a message about a bad date.
    throw;
  } catch (const std::exception&) {
    Refuse(Format(SMultiGridNotADate, {text}));
  }
}

void TZvMultiGridCustomColumn::UserAction() {
  if (OnUserActionEvent) OnUserActionEvent(this);
}

// ---------------------------------------------------------------------------
// The plain column

TAlignment TZvMultiGridColumn::GetAlignment() {
  TField* f = Field();
  return f ? f->Alignment() : taLeftJustify;
}

bool TZvMultiGridColumn::IsValidChar(char16_t InputChar) {
  if (!TZvMultiGridCustomColumn::IsValidChar(InputChar)) return false;
  TField* f = Field();
  return !f || f->IsValidChar(InputChar);
}

// ---------------------------------------------------------------------------
// The yes/no column

TZvMultiGridBooleanColumn::TZvMultiGridBooleanColumn(TComponent* AOwner) : TZvMultiGridCustomColumn(AOwner) {
  FKind = ckLookup;
  FWidth = 50;
  FDropDownRows = 2;
  // The order is a rule: index 0 means false and index 1 true, both in GetText and in SetText.
  PickList()->Add(SMultiGridNo);
  PickList()->Add(SMultiGridYes);
}

UnicodeString TZvMultiGridBooleanColumn::GetText() {
  if (!LinkHasField()) return u"";
  if (!Accessible()) return SMultiGridHidden;
  TField* f = Field();
  if (f->DataType() == ftBoolean) return PickList()->Strings(f->AsBoolean() ? 1 : 0);
  return TZvMultiGridCustomColumn::GetText();
}

// Boolean fields take the text by its place in the pick list, ignoring case. A text that is not in
// the list leaves the field unchanged; other field types get the text as it is.
void TZvMultiGridBooleanColumn::SetText(const UnicodeString& Value) {
  UnicodeString text = Value;
  if (OnSetTextEvent) OnSetTextEvent(this, text);
  if (!LinkHasField()) return;
  TField* f = Field();
  if (f->DataType() != ftBoolean) {
    TFieldHelper::DataProtectedSetText(f, text);
    return;
  }
  if (!Accessible()) return;
  int index = -1;
  for (int i = 0; i < PickList()->Count(); ++i)
    if (SameText(PickList()->Strings(i), text)) {
      index = i;
      break;
    }
  if (index >= 0) f->SetAsBoolean(index == 1);
}

// ---------------------------------------------------------------------------
// The date column

TZvMultiGridDateColumn::TZvMultiGridDateColumn(TComponent* AOwner) : TZvMultiGridCustomColumn(AOwner) {
  FKind = ckUser;
  FButtonStyle = cbsEllipsis;
}

void TZvMultiGridDateColumn::SetShowTime(bool Value) {
  if (Value == fShowTime) return;
  fShowTime = Value;
  Changed();
}

UnicodeString TZvMultiGridDateColumn::GetEditMask() {
  if (!LinkHasField()) return u"";
  return CFxDateTime::DefDateMask(u' ');
}

UnicodeString TZvMultiGridDateColumn::GetText() {
  // Without this check the base method would return the hidden-value text, and the scanner below
  // would try to read it as a date.
  if (LinkHasField() && !Accessible()) return SMultiGridHidden;
  const UnicodeString t = TZvMultiGridCustomColumn::GetText();
  // Starting from the null date makes an empty text end in the empty-date display, just as a
  // stored null date does.
  TDateTime value = CFxDate::NullDate();
  UnicodeString format;
  if (fShowTime) {
    if (!t.empty()) value = TZvDateTimeScanner::ConvertDateTime(t, dtsoOrder);
    format = CFxDateTime::DefDateFormat() + u" hh:nn";
  } else {
    // The base text is read in the short date format and written again in the default one, so the
    // shown form does not depend on the field's display format.
    if (!t.empty()) value = TZvDateTimeScanner::ConvertDateTimeFormat(t, fFS.ShortDateFormat, dtsoOrder);
    format = CFxDateTime::DefDateFormat();
  }
  if (value == CFxDate::NullDate()) return SMultiGridEmptyDate;
  return CFxDateTime::FormatDateTime(format, value);
}

namespace {

// A date text of nothing but the edit mask's separators and blanks (the
// editor's value of a cleared date, whatever its separator and however
// far it is trimmed): no date.
bool IsClearedDate(const UnicodeString& AText) {
  if (AText.empty()) return false;  // no text at all clears the field itself
  const UnicodeString format = CFxDateTime::DefDateFormat();
  for (char16_t c : AText) {
    if (c == u' ' || c == GlobalFormatSettings().DateSeparator) continue;
    // Letters and digits are ruled out before the format is searched, because the format itself
    // contains letters such as d and m. With a dot as separator "  .  .    " counts as cleared,
    // while "1 .  .    " does not.
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return false;
    if (format.find(c) == UnicodeString::npos) return false;
  }
  return true;
}

}  // namespace

void TZvMultiGridDateColumn::SetText(const UnicodeString& Value) {
  UnicodeString text = Value;
  // The base call stays outside this block; inside it, a refusal raised there would be caught and
  // shown a second time.
  try {
    if (IsClearedDate(text) || text == u"00.00.0000") text = CFxDate::DateToStr(CFxDate::NullDate());
    // The check reading: a text that names no date is refused here, where
    // reading with a default would silently store the null date.
    TDateTime d = 0;
    // An empty text skips the check and goes on to the base method.
    if (!Trimmed(text).empty() && !CFxDateTime::TryStrToDateFmt(CFxDateTime::DefDateFormat(), Trimmed(text), d))
      throw EConvertError(text);
  } catch (const std::exception&) {
    Refuse(SMultiGridBadDate);
  }
  TZvMultiGridCustomColumn::SetText(text);
}

// ---------------------------------------------------------------------------
// The duration column: seconds shown as hours:minutes:seconds

UnicodeString TZvMultiGridNumericTimeColumn::GetEditMask() { return fMask.empty() ? UnicodeString(kDurationMask) : fMask; }

UnicodeString TZvMultiGridNumericTimeColumn::GetText() {
  if (!LinkHasField()) return u"";
  if (!Accessible()) return SMultiGridHidden;
  const double value = Field()->AsFloat();
  const UnicodeString m = Trimmed(GetEditMask());
  // Only the mask without hundredths selects whole seconds; any other mask shows two decimals.
  const bool seconds = m == kDurationMaskSeconds;
  if (ZRLFloat::IsZero(value, 2)) return seconds ? u"00:00:00" : u"00:00:00,00";
  UnicodeString text = CFxDateTime::FormatDurationInS(value, seconds ? 0 : 2, true);
  if (!ReadOnly() && !fMask.empty()) {
    const size_t sep = fMask.find(u"\\:");
    // A separator found beyond position 2 means a mask with more than two hour places. The text is
    // then filled to three hour digits so it lines up with the mask: "12:30:00" has its colon at
    // 2, pad is 4 - 3 = 1, and the result is "012:30:00".
    if (sep != UnicodeString::npos && sep > 2) {
      const size_t colon = text.find(u':');
      const int pad = 4 - (colon == UnicodeString::npos ? 0 : static_cast<int>(colon) + 1);
      if (pad > 0) text = UnicodeString(static_cast<size_t>(pad), u'0') + text;
    }
  }
  return text;
}

void TZvMultiGridNumericTimeColumn::SetText(const UnicodeString& Value) {
  // Places left blank in the mask count as zeros: " 1:30: 5" becomes "01:30:05", which is stored
  // as 3600 + 1800 + 5 = 5405 seconds.
  UnicodeString text = ReplaceAll(Value, u" ", u"0");
  if (OnSetTextEvent) OnSetTextEvent(this, text);
  if (!LinkHasField()) return;
  UnicodeString rest = text;
  // Each call cuts the part before the colon off rest, so the hours must be taken before the
  // minutes, and the seconds are what remains.
  const UnicodeString h = ZvToken(rest, u":"), m = ZvToken(rest, u":");
  const TFormatSettings fs = ZRLFormatSettings::New();
  const double hours = StrToFloat(h, fs), minutes = StrToFloat(m, fs), secs = StrToFloat(rest, fs);
  // A part out of range is refused, where storing 0 would lose the value.
  if (minutes > 59 || secs > 59.99 || minutes < 0 || secs < 0) Refuse(Format(SMultiGridValueRefused, {Value}));
  if (!Accessible()) return;
  Field()->SetAsFloat(hours * 3600 + minutes * 60 + secs);
}

// ---------------------------------------------------------------------------
// The lookup column: names shown for stored values

TZvMultiGridLookupColumn::TZvMultiGridLookupColumn(TComponent* AOwner) : TZvMultiGridCustomColumn(AOwner) {
  FKind = ckLookup;
  fRefreshValuesInGetText = false;
}

TStrings* TZvMultiGridLookupColumn::Values() {
  if (!FValues) {
    FValues = std::make_unique<TStringList>();
    // Each change of the values rebuilds the pick list, including changes made directly through
    // the returned list.
    FValues->OnChange = [this](TObject*) { RebuildPickList(); };
  }
  return FValues.get();
}

void TZvMultiGridLookupColumn::SetValues(TStrings* Value) {
  if (!Value) {
    FValues.reset();
  } else {
    Values()->Assign(*Value);
  }
  // Needed for null, where the list is gone and its change handler cannot run; the rebuild then
  // removes the old pick list.
  RebuildPickList();
}

void TZvMultiGridLookupColumn::Loaded() {
  TZvMultiGridCustomColumn::Loaded();
  RebuildPickList();
}

void TZvMultiGridLookupColumn::RebuildPickList() {
  if (!FGrid || !FGrid->DataLink()->DataSet()) return;
  // The link's active record moves while other rows are read. The pick list belongs to the current
  // row, so changes to the values made for another row leave it alone.
  if (FGrid->DataLink()->ActiveRecord() != FGrid->RowIndex()) return;
  if (FValues) {
    PickList()->Clear();
    // An entry has the form name=value: the name is shown and offered, the value is what the field
    // stores. The drop-down shows up to 7 rows, so 3 entries give 3 and 12 give 7.
    for (int i = 0; i < FValues->Count(); ++i) PickList()->Add(FValues->Names(i));
    FDropDownRows = static_cast<unsigned>(std::min(FValues->Count(), 7));
  } else {
    FPickList.reset();
    FDropDownRows = 0;
  }
}

void TZvMultiGridLookupColumn::GetValues() {
  if (OnGetValues) OnGetValues(this);
}

// Text from the handler wins; otherwise the stored value is looked up among the values and its
// name returned. A value with no entry gives an empty text.
UnicodeString TZvMultiGridLookupColumn::GetText() {
  if (fRefreshValuesInGetText) GetValues();
  // The handler may fill the values for the row being read, so they are copied here and put back
  // at the end. Changes made by GetValues come before the copy and stay.
  std::vector<UnicodeString> aside;
  if (FValues)
    for (int i = 0; i < FValues->Count(); ++i) aside.push_back(FValues->Strings(i));
  UnicodeString text;
  if (OnGetTextEvent) OnGetTextEvent(this, text);
  if (text.empty() && LinkHasField()) {
    TField* f = Field();
    const UnicodeString v = TFieldHelper::DataProtectedAsString(f);
    if (fTextFromField) {
      text = v;
    } else if (FValues) {
      int found = -1;
      for (int i = 0; i < FValues->Count() && found < 0; ++i)
        if (FValues->ValueFromIndex(i) == v) found = i;
      // An empty integer field in an existing record is treated as 0: with the entry "None=0" it
      // shows "None". Past the last record the text stays empty.
      if (found < 0 && v.empty() && dynamic_cast<TIntegerField*>(f) && FColumnLink->ActiveRecord() < FColumnLink->RecordCount())
        for (int i = 0; i < FValues->Count() && found < 0; ++i)
          if (FValues->ValueFromIndex(i) == u"0") found = i;
      if (found >= 0) text = FValues->Names(found);
    }
  }
  if (FValues) {
    // The update bracket joins clearing and refilling into one change notification, so the pick
    // list is not rebuilt from a half-filled list.
    FValues->BeginUpdate();
    FValues->Clear();
    for (const UnicodeString& s : aside) FValues->Add(s);
    FValues->EndUpdate();
  }
  return text;
}

void TZvMultiGridLookupColumn::SetText(const UnicodeString& Value) {
  UnicodeString text = Value;
  if (OnSetTextEvent) OnSetTextEvent(this, text);
  if (!LinkHasField()) return;
  UnicodeString stored;
  if (FValues)
    for (int i = 0; i < FValues->Count(); ++i)
      if (FValues->Names(i) == text) {
        stored = FValues->ValueFromIndex(i);
        break;
      }
  TFieldHelper::DataProtectedSetText(Field(), stored);
}

bool TZvMultiGridLookupColumn::IsValidChar(char16_t InputChar) {
  // The field is not asked, since the user types a name and not the stored value; an integer field
  // would refuse its letters.
  return !IsValidCharEvent || IsValidCharEvent(this, InputChar);
}

// ---------------------------------------------------------------------------
// The column widths as text

UnicodeString ZvGetMultiGridProperties(TZvMultiGrid* AGrid) {
  UnicodeString r;
  if (!AGrid) return r;
  const bool scaled = CFxDPIScaling::ScaleUI(AppContext());
  std::vector<TZvMultiGridCustomColumn*> cols = AGrid->Columns()->ToArray();
  for (TZvMultiGridCustomColumn* c : AGrid->HiddenColumns()->ToArray()) cols.push_back(c);
  for (TZvMultiGridCustomColumn* c : cols) {
    // An elastic column's width is left out, so reading the text back does not set it.
    if (c->Elastic()) continue;
    int w = c->Visible() ? c->Width() : c->SaveWidth();
    // Widths are stored without the screen scaling and scaled again on reading, so the text can be
    // used on a display with another setting.
    if (scaled) w = CFxDPIScaling::DescaleByFontHeight(w);
    r += c->Name() + u"=" + IntToStr(w) + u";";
  }
  return r;
}

// Entries are matched to columns by name, ignoring case, so their order does not matter. Unknown
// names and entries without a name are passed over, and columns not mentioned keep their width.
void ZvSetMultiGridProperties(TZvMultiGrid* AGrid, const UnicodeString& AText) {
  if (!AGrid) return;
  const bool scaled = CFxDPIScaling::ScaleUI(AppContext());
  UnicodeString rest = AText;
  while (!rest.empty()) {
    UnicodeString item = ZvToken(rest, u";");
    // After this call item holds just the text behind the equals sign, which is read as the width
    // below.
    const UnicodeString name = ZvToken(item, u"=");
    if (name.empty()) continue;
    for (TZvMultiGridCustomColumn* c : AGrid->Columns()->ToArray()) {
      if (!SameText(c->Name(), name)) continue;
      // A width out of range is skipped, the rest of the line applied.
      int64_t w = 0;
      if (!ZvStoredIntInRange(u"\u0160\u00ed\u0159ky sloupc\u016f", name, item, 0, kZvMultiGridMaxStoredWidth, w)) break;
      c->SetWidth(scaled ? CFxDPIScaling::ScaleByFontHeight(int(w)) : int(w));
      break;
    }
  }
}

// Brings typed text into the form that the number reader expects. With a decimal comma and a blank
// for thousands, "1 234.5" becomes "1234,5".
UnicodeString ZvCorrectFloatText(const UnicodeString& AText) {
  const TFormatSettings fs = ZRLFormatSettings::New();
  const Char dec = fs.DecimalSeparator, th = fs.ThousandSeparator;
  UnicodeString s = Trimmed(AText);
  // Thousand separators have to go first. With a decimal comma and a dot for thousands, "1.234,5"
  // becomes "1234,5", and the dot is not taken for a decimal sign because the next step is
  // skipped.
  if (dec != th) s = ReplaceAll(s, UnicodeString(1, th), u"");
  if (dec != u'.' && th != u'.') s = ReplaceAll(s, u".", UnicodeString(1, dec));
  if (dec != u',' && th != u',') s = ReplaceAll(s, u",", UnicodeString(1, dec));
  // An empty text and a lone minus are completed to a readable zero, so a half-typed number is not
  // refused.
  if (s.empty()) return u"0";
  if (s == u"-") return u"-0";
  return s;
}

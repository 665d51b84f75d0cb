/*
 * Fills and draws the list of suggestions under a roll combo edit, while focus and caret stay in
 * the edit. UpdateWhisperer asks the roll for items, puts their identifications into the list box
 * and indexes the items by them; the list box calls back for an item whenever it measures or draws
 * a row. Row heights are measured after each filling that found something, and the popup is sized
 * by the first rows. Keys arrive through KeyDown and clicks through ListMouse, and GetItem tells
 * which item is selected.
 */
#include "uZvRollComboEditPopup.h"

#include <algorithm>

#include "Forms.h"
#include "VclGraphics.h"
#include "iZRLEncodings.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "uHelperTBitMap.h"
#include "uZCLListBox.h"

namespace {

constexpr LRESULT kNoActivate = 3, kNoActivateAndEat = 4;  // MA_NOACTIVATE, MA_NOACTIVATEANDEAT
constexpr WPARAM kMkShift = 0x4, kMkControl = 0x8;
constexpr uint16_t kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkRight = 0x27;
constexpr TShiftState kShift = 1, kAlt = 2, kCtrl = 4;
constexpr int kLoadingImage = 6;

// Profiled round a step: enter and exit of the method under the class (a
// text, or the call that makes it).
template <class C, class F>
void Profiled(const IRef<IZvProfiler>& AProfiler, C&& AClass, StringView AMethod, F AStep) {
  // A scope object, so leaving the method is recorded even when the step raises.
  TZvProfilerScope profiled(AProfiler, std::forward<C>(AClass), AMethod);
  AStep();
}

// Compared as the user sees it: without diacritics, upper-cased.
UnicodeString Folded(const UnicodeString& AText) { return UpperCase(ZRLEncoding::RemoveDiacritics(AText)); }

}  // namespace

// ---------------------------------------------------------------------------
// The list

TZvPopupRollListBox::TZvPopupRollListBox(TComponent* AOwner) : TZCLListBox(AOwner) {
  fControlStyle = TControlStyle{csDoubleClicks, csReplicatable};
  SetHighLightRow(true);
  SetStyle(lbOwnerDrawVariable);
  Font().SetName(u"MS Shell Dlg 2");
  Font().SetSize(fNormalFontSize, Screen()->PixelsPerInch());
  // Never focused: the keys stay the edit's.
  TZCLListBox::SetEnabled(false);
  SetTabStop(false);
  fFindImg = std::make_unique<TBitmap>();
  try {
    TBitmapHelper::LoadFromImageList(*fFindImg, u"DBNavigatorImages", kLoadingImage);
  } catch (const std::exception&) {
    fFindImg->SetSize(0, 0);  // no sign without the registry's list
  }
  // Cuts the bitmap to a square: one 16 high keeps only its left 16 by 16 pixels. A height of 0
  // means loading failed, and DrawItem then draws no sign.
  if (fFindImg->Height() > 0) fFindImg->SetSize(fFindImg->Height(), fFindImg->Height());
}

TZvPopupRollListBox::~TZvPopupRollListBox() = default;

HRESULT TZvPopupRollListBox::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZvProfilerProperty>(this, iid, obj);
}

void TZvPopupRollListBox::CreateParams(TCreateParams& AParams) {
  TZCLListBox::CreateParams(AParams);
  // The window takes mouse input although the control is disabled.
  AParams.Style &= ~static_cast<uint32_t>(WS_DISABLED | WS_TABSTOP);
}

void TZvPopupRollListBox::SetEnabled(bool AValue) {
  if (HandleAllocated()) EnableWindow(Handle(), true);
  TZCLListBox::SetEnabled(AValue);
  // The platform disables the window of a disabled control: the list's
  // window stays enabled for the mouse.
  if (HandleAllocated()) EnableWindow(Handle(), true);
}

void TZvPopupRollListBox::WndProc(TMessage& Message) {
  // The control is disabled, so the mouse is taken here, from the window.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONUP) && OnItemMouse) {
    // The two halves of LParam are read as signed numbers, so 0xFFFF becomes -1 and a point left
    // of or above the list is not taken for a distant one.
    OnItemMouse(static_cast<int16_t>(Message.LParam & 0xFFFF), static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF));
    return;
  }
  TZCLListBox::WndProc(Message);
  if (Message.Msg == WM_MOUSEACTIVATE) {
    TPoint p;
    GetCursorPos(p);
    const bool scrollBar = (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
    // Neither answer activates the window, so the edit keeps the focus. Beside the items, with a
    // scroll bar present, the press goes through and the bar works; otherwise the press is
    // discarded, and the button's release is what the handler above still receives.
    Message.Result = scrollBar && ItemAtPos(ScreenToClient(p), true) < 0 ? kNoActivate : kNoActivateAndEat;
  }
}

void TZvPopupRollListBox::SetFilter(const UnicodeString& AValue) {
  if (AValue == fFilter) return;
  fFilter = AValue;
  // Only a redraw is needed: the filter decides which letters are bold, not how high a row is.
  Invalidate();
}

void TZvPopupRollListBox::SetIsLoading(bool AValue) {
  if (AValue == fIsLoading) return;
  fIsLoading = AValue;
  Invalidate();
}

int TZvPopupRollListBox::LineHeight(int ASize) {
  // Measuring on a scratch bitmap works even before the list has a window.
  TBitmap scratch(1, 1);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font.Assign(&Font());
  canvas.Font.SetSize(ASize, Screen()->PixelsPerInch());
  return canvas.TextHeight(u"W");
}

int TZvPopupRollListBox::NormalLineHeight() {
  // A negative value means not measured yet; the result is kept, so a bitmap is not made for each
  // row.
  if (fNormalHeightFont < 0) fNormalHeightFont = LineHeight(fNormalFontSize);
  return fNormalHeightFont;
}

int TZvPopupRollListBox::SmallLineHeight() {
  if (fSmallHeightFont < 0) fSmallHeightFont = LineHeight(fSmallFontSize);
  return fSmallHeightFont;
}

IRef<IZvWhispererItem> TZvPopupRollListBox::ItemAt(int AIndex) {
  // Null stands for no provider as well as for an index out of range, so callers check the item
  // alone.
  if (!OnGetDataItem || AIndex < 0 || AIndex >= Count()) return nullptr;
  return OnGetDataItem(Items()->Get(AIndex));
}

void TZvPopupRollListBox::MeasureItem(int AIndex, int& AHeight) {
  IRef<IZvWhispererItem> item = ItemAt(AIndex);
  // Without an item the caller's height is left as it came.
  if (!item) return;
  AHeight = NormalLineHeight() + 10;
  if (item->GetHasSecondaryRow()) AHeight += SmallLineHeight();
  // DrawItem tests the same condition for the header; the two must change together, or rows are
  // too high or cut off.
  if (!ZRLString::IsBlank(item->GetHaderCaption()) && !fIsOnlyAutoCompleteDataSource) AHeight += SmallLineHeight() + 3;
}

int TZvPopupRollListBox::MeasureItems(int AMaxCount) {
  int sum = 0;
  if (!HandleAllocated() || !OnGetDataItem) return 0;
  Profiled(fProfiler, [this] { return ClassName(); }, u"MeasureItems", [&] {
    for (int i = 0; i < Count(); ++i) {
      int height = ItemHeight();
      MeasureItem(i, height);
      Perform(LB_SETITEMHEIGHT, static_cast<WPARAM>(i), static_cast<LPARAM>(height));
      // Every row gets its height, but only the first AMaxCount add to the sum, so the popup is as
      // high as the rows shown at once.
      if (i < AMaxCount) sum += height;
    }
    Invalidate();
  });
  return sum;
}

void TZvPopupRollListBox::WriteRow(TCanvas& ACanvas, const TRect& ARect, int X, int Y, const UnicodeString& AText,
                                   const std::vector<UnicodeString>& AWords, bool AItalic) {
  const TFontStyles base = AItalic ? TFontStyles{fsItalic} : TFontStyles{};
  auto write = [&](const UnicodeString& APiece, TFontStyles AStyle) {
    if (APiece.empty()) return;
    ACanvas.Font.SetStyle(AStyle);
    const int width = ACanvas.TextWidth(APiece);
    // The piece is clipped at the right edge, yet X moves on by its full width, so later pieces
    // keep their places.
    ACanvas.TextRect(Rect(X, ARect.Top, std::min(X + width, ARect.Right), ARect.Bottom), X, Y, APiece);
    X += width;
  };
  // Folding keeps the length of these texts: one letter for one letter.
  const UnicodeString folded = Folded(AText);
  // Matches are found in the folded text but cut from the original, so positions must agree. If
  // folding changed the length, the loop is skipped and the whole text is written without bold.
  const bool sameLength = folded.size() == AText.size();
  size_t from = 0;
  // Each round takes the leftmost match. For "Praha Nova" with PRA and NOVA, the first round
  // writes "Pra" in bold; the second starts at 3, finds NOVA at 6 and writes "ha " plain and
  // "Nova" bold.
  while (sameLength && from < AText.size()) {
    size_t at = UnicodeString::npos, length = 0;
    for (const UnicodeString& word : AWords) {
      if (word.empty()) continue;
      const size_t found = folded.find(word, from);
      // At equal positions the later word wins.
      if (found != UnicodeString::npos && (at == UnicodeString::npos || found <= at)) {
        at = found;
        length = word.size();
      }
    }
    if (at == UnicodeString::npos) break;
    write(AText.substr(from, at - from), base);
    write(AText.substr(at, length), base + TFontStyles{fsBold});
    from = at + length;
  }
  write(AText.substr(std::min(from, AText.size())), base);
  ACanvas.Font.SetStyle(TFontStyles{});
}

void TZvPopupRollListBox::DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) {
  TZvCanvas* target = Canvas();
  IRef<IZvWhispererItem> item = ItemAt(AIndex);
  if (!target || !item) return;
  // The item's own colours as the box chose them, kept from the header's.
  const TColor itemBrush = target->BrushColor(), itemText = target->TextColor();
  TCanvas canvas(target);
  canvas.Font.Assign(&Font());
  std::vector<UnicodeString> words;
  // An error text gets no words and so no bold letters.
  if (!item->GetIsError()) {
    UnicodeString rest = Folded(fFilter);
    size_t start = 0;
    while (start <= rest.size()) {
      const size_t space = rest.find(u' ', start);
      // Two spaces in a row yield an empty word, which WriteRow passes over; without that check it
      // would match everywhere with length 0 and the loop there would not advance.
      words.push_back(rest.substr(start, space == UnicodeString::npos ? UnicodeString::npos : space - start));
      if (space == UnicodeString::npos) break;
      start = space + 1;
    }
  }
  const int ppi = Screen()->PixelsPerInch();
  const UnicodeString header = item->GetHaderCaption();
  if (!ZRLString::IsBlank(header) && !fIsOnlyAutoCompleteDataSource) {
    canvas.Brush.SetColor(ZvKvorColor(u"acl_ActiveRecordWithoutFocusBack", cl3DLight));
    canvas.Font.SetColor(ZvKvorColor(u"acl_ActiveRecordWithoutFocusFont", clWindowText));
    canvas.Font.SetSize(fSmallFontSize, ppi);
    const TRect band = Rect(ARect.Left, ARect.Top, ARect.Right, ARect.Top + SmallLineHeight() + 5);
    canvas.FillRect(band);
    canvas.TextRect(band, ARect.Left + 20, ARect.Top + 3, header);
    if (fIsLoading && fFindImg->Width() > 0) canvas.Draw(ARect.Left + 1, ARect.Top + 1, *fFindImg);
    // The item's own background starts below the header band, so a selected row does not colour
    // its header.
    ARect.Top = band.Bottom;
    canvas.Font.SetSize(fNormalFontSize, ppi);
    target->SetBrushColor(itemBrush);
    target->SetTextColor(itemText);
  }
  SetItemColors(AIndex, AState, true);
  canvas.Brush.SetColor(target->BrushColor());
  // Errors stay red even when the row is selected.
  canvas.Font.SetColor(item->GetIsError() ? clRed : target->TextColor());
  canvas.FillRect(ARect);
  int y = ARect.Top + 5;
  const int x = ARect.Left + 10;
  canvas.Font.SetSize(fNormalFontSize, ppi);
  WriteRow(canvas, Rect(x, y, ARect.Right, y + NormalLineHeight()), x, y, item->GetCaption(), words, fIsLoading);
  y += NormalLineHeight();
  const UnicodeString second = item->GetSecondaryRow();
  if (!ZRLString::IsBlank(second)) {
    canvas.Font.SetSize(fSmallFontSize, ppi);
    WriteRow(canvas, Rect(x, y, ARect.Right, y + SmallLineHeight()), x, y, second, words, fIsLoading);
  }
  canvas.Font.SetSize(fNormalFontSize, ppi);
}

// ---------------------------------------------------------------------------
// The popup

TZvRollComboEditPopup::TZvRollComboEditPopup(TComponent* AOwner)
    : TZCLPopupWindow(AOwner), fData(IRef<IZvWhispererItems>(MakeObj<TZvWhispererItems>().get())) {
  SetTabStop(false);
  // Created without an owner, so the destructor of the popup deletes it.
  fControl = new TZvPopupRollListBox(nullptr);
  fControl->SetAlign(alClient);
  fControl->SetTabOrder(0);
  fControl->SetColor(clWindow);
  fControl->SetParent(this);
  fControl->OnGetDataItem = [this](const UnicodeString& AItemID) { return FindItem(AItemID); };
  fControl->OnItemMouse = [this](int X, int Y) { ListMouse(X, Y); };
}

TZvRollComboEditPopup::~TZvRollComboEditPopup() { delete fControl; }

HRESULT TZvRollComboEditPopup::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZvOnSetTextToEditEventInjection, IZvOnGetRollEventInjection>(this, iid, obj);
}

void TZvRollComboEditPopup::SetProfiler(const IRef<IZvProfiler>& AValue) {
  fProfiler = AValue;
  fControl->SetProfiler(AValue);
}

bool TZvRollComboEditPopup::UpdateWhisperer(const UnicodeString& AText,
                                            const IRef<IZvBusinessObject>& ABusinessObject) {
  fControl->SetIsLoading(false);
  // A call that arrives while the list is being filled returns false at once, as the running one
  // is still changing the items and the index.
  if (fUpdatingWhisperer) return false;
  fUpdatingWhisperer = true;
  bool found = false;
  {
    // Resets the flag even if the roll raises; otherwise no later update would run.
    TZvScopeExit atEnd([&] { fUpdatingWhisperer = false; });
    Profiled(fProfiler, [this] { return ClassName(); }, u"InternalUpdateWhisperer",
             [&] { InternalUpdateWhisperer(AText, ABusinessObject, found); });
  }
  // The roll may have searched for something other than the typed text. The bold letters then
  // follow what it searched for.
  if (found) fControl->SetFilter(fUseActuallySearched ? fActuallySearched : AText);
  return found;
}

void TZvRollComboEditPopup::InternalUpdateWhisperer(const UnicodeString& AText,
                                                    const IRef<IZvBusinessObject>& ABusinessObject, bool& AFound) {
  // Read before the items are cleared, as clearing loses the selection.
  const int selected = fControl->ItemIndex();
  fControl->Items()->BeginUpdate();
  {
    TZvScopeExit atEnd([&] { fControl->Items()->EndUpdate(); });
    fControl->Items()->Clear();
  }
  // What the previous answer left is dropped first, so it does not carry over when there is no
  // roll now.
  fActuallySearched.clear();
  fUseActuallySearched = false;
  fIndex.clear();
  IRef<IZvRoll> roll = fOnGetRoll ? fOnGetRoll() : nullptr;
  if (roll) {
    fData = roll->GetWhispererItems(AText, false, ABusinessObject);
    // Null is replaced by an empty list, so fData can be walked and searched without a check.
    if (!fData) fData = IRef<IZvWhispererItems>(MakeObj<TZvWhispererItems>().get());
    if (auto* searched = dynamic_cast<IZvWhispererActuallySearched*>(fData.get())) {
      fUseActuallySearched = searched->GetUseActuallySearched();
      fActuallySearched = searched->GetActuallySearched();
    }
    fControl->SetIsOnlyAutoCompleteDataSource(roll->HasOnlyAutoCompleteDataSource());
    fControl->Items()->BeginUpdate();
    // Ends with this block, so the list is already out of its update when the rows are counted and
    // measured below.
    TZvScopeExit atEnd([&] { fControl->Items()->EndUpdate(); });
    // The list finds items by identification: a repeated one is shown
    // once (the first), and found again through the index, not a search.
    for (fData->First(); !fData->Eof(); fData->Next())
      if (IRef<IZvWhispererItem> item = fData->GetItem())
        if (fIndex.emplace(item->GetIdentification(), item).second)
          fControl->Items()->Add(item->GetIdentification());
  }
  AFound = fControl->Count() > 0;
  if (!AFound) return;
  // The old position is kept if it still exists: row 4 stays selected among 6 items, but among 3
  // the selection returns to row 0, as it does when nothing was selected.
  fControl->SetItemIndex(selected < 0 || selected >= fControl->Count() ? 0 : selected);
  fControl->HandleNeeded();  // heights are the window's
  const int height = fControl->MeasureItems(fDisplayCount) + 4;
  if (height != Height()) SetHeight(height);
  if (roll && roll->GetWhispererMinWidth() > 0) SetWidth(roll->GetWhispererMinWidth());
}

IRef<IZvWhispererItem> TZvRollComboEditPopup::GetItem() {
  const int index = fControl->ItemIndex();
  if (index < 0) return MakeObj<TZvWhispererItemAutoComplete>(ZvWhispererNoID, u"", u"");
  return FindItem(fControl->Items()->Get(index));
}

IRef<IZvWhispererItem> TZvRollComboEditPopup::FindItem(const UnicodeString& AItemID) {
  auto found = fIndex.find(AItemID);
  // The index answers first, without a search; the data is asked only for an identification it
  // does not hold.
  return found != fIndex.end() ? found->second : fData->FindItem(AItemID);
}

void TZvRollComboEditPopup::Show(TPoint AOrigin) {
  // Opening starts at the first item, whatever row the last update had kept.
  fControl->SetItemIndex(-1);
  if (fControl->Count() > 0) fControl->SetItemIndex(0);
  // The system's combo animation is not offered here: the list opens at once.
  TZCLPopupWindow::Show(AOrigin);
  if (IRef<IZvRoll> roll = fOnGetRoll ? fOnGetRoll() : nullptr)
    if (roll->GetWhispererMinWidth() > 0) SetWidth(roll->GetWhispererMinWidth());
  if (fControl->Count() > fDisplayCount) fControl->Invalidate();
}

void TZvRollComboEditPopup::KeyDown(uint16_t& Key, TShiftState Shift) {
  TZCLPopupWindow::KeyDown(Key, Shift);
  // A key set to 0 has already been used up by the base.
  if (!fControl || Key == 0) return;
  const TShiftState mods = Shift & (kShift | kAlt | kCtrl);
  // Only Ctrl alone counts here: with Shift or Alt held as well, End and Home go on to the
  // branches below.
  if ((Key == kVkEnd || Key == kVkHome) && mods == kCtrl) {
    // The list goes to its last or first item; the edit's caret stays.
    fControl->Perform(WM_KEYDOWN, Key, 0);
    // Tells the caller that the key is used, so the edit does not act on it too.
    Key = 0;
    return;
  }
  if (Key == kVkEnd) {
    // End puts the selected item's caption into the edit, provided the item has an ID. Key is left
    // as it is, so it is not reported as used.
    if (Visible() && fOnSetTextToEditEvent && fControl->Count() > 0 && fControl->ItemIndex() >= 0) {
      IRef<IZvWhispererItem> item = GetItem();
      if (item && !item->GetID().empty()) fOnSetTextToEditEvent(this, item->GetCaption());
    }
    return;
  }
  if (Key == kVkHome || Key == kVkLeft || Key == kVkRight) return;  // the edit's caret moves
  WPARAM keys = 0;
  if (Shift & kShift) keys |= kMkShift;
  if (Shift & kCtrl) keys |= kMkControl;
  // The remaining keys, such as the up and down arrows, move the selection in the list, which
  // never gets them itself because it has no focus.
  fControl->Perform(WM_KEYDOWN, Key, static_cast<LPARAM>(keys));
}

void TZvRollComboEditPopup::ListMouse(int X, int Y) {
  const int index = fControl->ItemAtPos(TPoint{X, Y}, true);
  // A click beside the items leaves the popup open and the selection as it was.
  if (index < 0) return;
  // Set before closing, so that GetItem already returns the clicked item when the popup closes.
  fControl->SetItemIndex(index);
  CloseUp(true);
}

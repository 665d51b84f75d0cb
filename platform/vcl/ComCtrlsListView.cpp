// The list view in report style: its columns and items, the header over
// the rows, selection, the scroll bars and painting.
#include "ComCtrls.h"

#include <algorithm>

#include "Styles.h"
#include "VclGraphics.h"
#include "Forms.h"
#include "SysUtils.h"

// ---------------------------------------------------------------------------
// TListView

namespace {
// The space left free at each side of a text. Header and cells share it, so captions line up with
// the column below.
constexpr int kListTextPad = 4;
}  // namespace

void TListColumn::SetCaption(const UnicodeString& AValue) {
  fCaption = AValue;
  fOwner->Invalidate();
}

void TListColumn::SetWidth(int AValue) {
  // A negative width becomes 0, which hides the column: painting skips empty cells. ItemsChanged
  // also brings the scroll bars up to date, where a caption or alignment needs just a repaint.
  fWidth = std::max(AValue, 0);
  fOwner->ItemsChanged();
}

void TListColumn::SetAlignment(TAlignment AValue) {
  fAlignment = AValue;
  fOwner->Invalidate();
}

TListColumn* TListColumns::Add() {
  // The new column's index is the count before it is added. Each column is allocated by itself, so
  // the returned pointer stays valid as more are added, until Clear.
  fItems.push_back(std::make_unique<TListColumn>(fOwner, Count()));
  fOwner->ItemsChanged();
  return fItems.back().get();
}

void TListColumns::Clear() {
  fItems.clear();
  fOwner->ItemsChanged();
}

TCustomListView* TListItem::ListView() const { return fOwner->Owner(); }
// The state is kept in the list as one index, not in the items, so selecting an item deselects the
// one before it.
bool TListItem::Selected() const { return ListView()->ItemIndex() == fIndex; }
void TListItem::SetSelected(bool AValue) {
  if (AValue) ListView()->SetItemIndex(fIndex);
  else if (Selected()) ListView()->SetItemIndex(-1);
}
bool TListItem::Focused() const { return ListView()->FocusedIndex() == fIndex; }
void TListItem::SetFocused(bool AValue) {
  if (AValue) ListView()->SetFocusedIndex(fIndex);
  else if (Focused()) ListView()->SetFocusedIndex(-1);
}
void TListItem::MakeVisible(bool APartialOK) {
  (void)APartialOK;
  ListView()->MakeVisible(fIndex);
}

// With OwnerData on, just the number is kept. Otherwise real items are added or destroyed at the
// end until the count fits, and pointers to destroyed ones become invalid.
void TListItems::SetCount(int AValue) {
  AValue = std::max(AValue, 0);
  if (!fOwner->OwnerData()) {
    while (static_cast<int>(fItems.size()) < AValue) Add();
    if (static_cast<int>(fItems.size()) > AValue) fItems.resize(static_cast<size_t>(AValue));
  }
  fCount = AValue;
  // An index past the new end is dropped, not moved: with row 7 selected, a count of 5 leaves no
  // selection. OnSelectItem is not called for this.
  if (fOwner->fItemIndex >= fCount) fOwner->fItemIndex = -1;
  if (fOwner->fFocusedIndex >= fCount) fOwner->fFocusedIndex = -1;
  if (fUpdates == 0) fOwner->ItemsChanged();
}

TListItem* TListItems::Add() {
  fItems.push_back(std::make_unique<TListItem>(this, static_cast<int>(fItems.size())));
  fCount = static_cast<int>(fItems.size());
  // Inside an update the refresh is held back and EndUpdate makes up for it, which matters when
  // many items are added in a row.
  if (fUpdates == 0) fOwner->ItemsChanged();
  return fItems.back().get();
}

void TListItems::Clear() {
  fItems.clear();
  fCount = 0;
  // Selection, focus and scroll position refer to rows that no longer exist. They are reset
  // directly, without a selection event.
  fOwner->fItemIndex = fOwner->fFocusedIndex = -1;
  fOwner->fTopIndex = 0;
  if (fUpdates == 0) fOwner->ItemsChanged();
}

TListItem* TListItems::Item(int AIndex) {
  if (AIndex < 0 || AIndex >= fCount) throw EListError(u"List index out of bounds (" + IntToStr(AIndex) + u")");
  if (!fOwner->OwnerData()) return fItems[static_cast<size_t>(AIndex)].get();
  // With OwnerData on, one item object serves all rows and is filled again on each call. The
  // pointer is good until the next call; to compare two rows, copy the texts first.
  if (!fData) fData = std::make_unique<TListItem>(this, AIndex);
  fData->fIndex = AIndex;
  fOwner->FillItem(fData.get());
  return fData.get();
}

void TListItems::EndUpdate() {
  // Updates nest, and just the outermost end refreshes. A call without a matching start does
  // nothing, since the counter stops at 0.
  if (fUpdates > 0 && --fUpdates == 0) fOwner->ItemsChanged();
}

TCustomListView::TCustomListView(TComponent* AOwner)
    : TZvScrolledView(AOwner),
      fColumns(std::make_unique<TListColumns>(this)),
      fItems(std::make_unique<TListItems>(this)) {
  SetBounds(0, 0, 250, 150);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomListView::~TCustomListView() {
  // The handlers are cleared first so that nothing in the teardown calls into a form that may
  // itself be going away.
  OnData = nullptr;
  OnSelectItem = nullptr;
  OnCustomDrawItem = nullptr;
  OnCustomDrawSubItem = nullptr;
}

void TCustomListView::SetViewStyle(TViewStyle AValue) {
  fViewStyle = AValue;
  ItemsChanged();
}

void TCustomListView::SetOwnerData(bool AValue) {
  if (fOwnerData == AValue) return;
  // Clears before the switch, while the old mode still applies to the items. The count is 0
  // afterwards and has to be set again.
  fItems->Clear();
  fOwnerData = AValue;
}

void TCustomListView::SetRowSelect(bool AValue) {
  fRowSelect = AValue;
  Invalidate();
}

void TCustomListView::SetHideSelection(bool AValue) {
  fHideSelection = AValue;
  Invalidate();
}

void TCustomListView::SetBorderStyle(TBorderStyle AValue) {
  if (fBorderStyle == AValue) return;
  fBorderStyle = AValue;
  // The border is a window style read in CreateParams, so an existing window has to be made again.
  if (HandleAllocated()) RecreateWnd();
}

void TCustomListView::CreateParams(TCreateParams& AParams) {
  TZvScrolledView::CreateParams(AParams);
  if (fBorderStyle == TFormBorderStyle::bsSingle) AParams.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListView::ItemsChanged() {
  // During an update nothing is refreshed; EndUpdate calls here once the counter is back at 0.
  if (fItems && fItems->Updating()) return;
  UpdateScrollBars();
  Invalidate();
}

void TCustomListView::FillItem(TListItem* AItem) {
  // The item may be the shared one and still hold another row's texts. Emptying it first keeps
  // them from showing up where the handler sets nothing.
  AItem->SetCaption(u"");
  AItem->SubItems().Clear();
  if (OnData) OnData(this, AItem);
}

// A text height of 16 gives rows of 20. Small fonts are held at 17, so the height is never 0 and
// can be divided by.
int TCustomListView::ItemHeight() { return std::max(17, ZvTextMetrics().TextHeight(Font()) + 4); }
int TCustomListView::HeaderHeight() {
  return fViewStyle == vsReport ? ZvTextMetrics().TextHeight(Font()) + 8 : 0;
}

int TCustomListView::VisibleRowCount() {
  // Counts whole rows below the header: (150 - 24) / 20 gives 6. The minimum of 1 keeps page steps
  // and MakeVisible working in a very low window.
  return std::max((ClientRect().Height() - HeaderHeight()) / ItemHeight(), 1);
}

int TCustomListView::RowAt(int Y) {
  const int y = Y - HeaderHeight();
  if (y < 0) return -1;
  // With a header of 24, rows of 20 and fTopIndex 10, a Y of 70 gives 10 + 46 / 20 = 12. The
  // header and the space below the last row give -1.
  const int row = fTopIndex + y / ItemHeight();
  return row < fItems->Count() ? row : -1;
}

TListItem* TCustomListView::Selected() {
  // With OwnerData on, this and ItemFocused return the same shared object, so the later call
  // overwrites what the earlier one returned.
  return fItemIndex >= 0 && fItemIndex < fItems->Count() ? fItems->Item(fItemIndex) : nullptr;
}

TListItem* TCustomListView::ItemFocused() {
  return fFocusedIndex >= 0 && fFocusedIndex < fItems->Count() ? fItems->Item(fFocusedIndex) : nullptr;
}

void TCustomListView::SetItemIndex(int AValue) {
  if (AValue >= fItems->Count()) AValue = -1;
  SelectRow(std::max(AValue, -1));
}

void TCustomListView::SetFocusedIndex(int AValue) {
  fFocusedIndex = AValue >= 0 && AValue < fItems->Count() ? AValue : -1;
  Invalidate();
}

// Expects -1 or a valid row, as its callers ensure. The index changes before the events, so a
// handler already reads the new selection. It hears of the old row first, if that still exists,
// and then of the new one.
void TCustomListView::SelectRow(int AIndex) {
  if (AIndex == fItemIndex) return;
  const int old = fItemIndex;
  fItemIndex = AIndex;
  Invalidate();
  if (!OnSelectItem) return;
  if (old >= 0 && old < fItems->Count()) OnSelectItem(this, fItems->Item(old), false);
  if (AIndex >= 0) OnSelectItem(this, fItems->Item(AIndex), true);
}

void TCustomListView::MakeVisible(int AIndex) {
  if (AIndex < 0 || AIndex >= fItems->Count()) return;
  const int page = VisibleRowCount();
  // Scrolls no further than needed. With 6 visible rows from 0, asking for row 8 makes 3 the top
  // row, so that 8 is the last one shown.
  if (AIndex < fTopIndex) fTopIndex = AIndex;
  else if (AIndex >= fTopIndex + page) fTopIndex = AIndex - page + 1;
  UpdateScrollBars();
  Invalidate();
}

void TCustomListView::UpdateBars() {
  if (fItems) SetVertBar(fItems->Count(), VisibleRowCount());
}

void TCustomListView::PaintHeader(TZvCanvas* C, int AWidth) {
  TCustomStyleServices* style = StyleServices();
  const int h = HeaderHeight();
  int x = 0;
  // Draws the background of one header section and returns the colour for its text. The caller
  // sets that colour afterwards.
  auto section = [&](const TRect& r) -> TColor {
    if (style->Enabled()) {
      TThemedElementDetails d = style->GetElementDetails(thHeaderItemNormal);
      // Drawing the element may change the canvas state, so it is saved and put back around the
      // call.
      const int saved = C->SaveDC();
      style->DrawElement(C, d, r, &r);
      C->RestoreDC(saved);
      TColor text = clNone;
      // The element's own text colour is preferred. The style's general header colour steps in
      // when there is none.
      if (ZvGetElementColor(style, d, ecTextColor, text) && text != clNone) return text;
      return style->GetStyleFontColor(sfHeaderSectionTextNormal);
    }
    C->SetBrushColor(ColorToRGB(clBtnFace));
    C->FillRect(r);
    TRect edge = r;
    DrawEdge(C, edge, BDR_RAISEDINNER, BF_RECT);
    return ColorToRGB(clBtnText);
  };
  for (int i = 0; i < fColumns->Count() && x < AWidth; ++i) {
    TListColumn* col = fColumns->Item(i);
    const TRect r = Rect(x, 0, x + col->Width(), h);
    // x moves on before a column of width 0 is skipped, so the following sections keep their
    // places.
    x = r.Right;
    if (r.Width() == 0) continue;
    C->SetTextColor(section(r));
    C->SetFont(ZvCanvasFont(fFont));
    TRect text = Rect(r.Left + kListTextPad, r.Top, r.Right - kListTextPad, r.Bottom);
    uint32_t flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (col->Alignment() == taRightJustify) flags |= DT_RIGHT;
    else if (col->Alignment() == taCenter) flags |= DT_CENTER;
    C->DrawText(col->Caption(), text, flags);
  }
  // Fills the header to the right of the last column, or all of it when there are no columns.
  if (x < AWidth) section(Rect(x, 0, AWidth, h));
}

void TCustomListView::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TCustomStyleServices* style = StyleServices();
  const bool custom = TStyleManager::IsCustomStyleActive();
  const TRect client = ClientRect();
  const TColor window = custom ? style->GetStyleColor(scListView) : ColorToRGB(fColor);
  const TColor text = custom ? style->GetStyleFontColor(sfWindowTextNormal) : ColorToRGB(fFont.Color());
  c->SetFont(ZvCanvasFont(fFont));
  c->SetBrushColor(window);
  c->FillRect(client);
  const int top = HeaderHeight();
  if (fViewStyle == vsReport) PaintHeader(c, client.Width());
  // The canvas handed to the drawing events exists during Paint alone and is dropped at the end.
  // Handlers change its brush and font colours, and the loop reads them back.
  fItemCanvas = std::make_unique<TCanvas>(c);
  const int h = ItemHeight();
  const bool focused = Focused();
  // Outside report style, at most the first column is drawn.
  const int columns = fViewStyle == vsReport ? fColumns->Count() : std::min(fColumns->Count(), 1);
  for (int i = fTopIndex, y = top; i < fItems->Count() && y < client.Bottom; ++i, y += h) {
    TListItem* item = fItems->Item(i);
    // The highlight may be hidden while the list lacks the focus. The state given to handlers
    // still contains cdsSelected then.
    const bool selected = i == fItemIndex && (focused || !fHideSelection);
    TCustomDrawState state;
    if (i == fItemIndex) state.Include(cdsSelected);
    if (i == fFocusedIndex && focused) state.Include(cdsFocused);
    TColor back = window, fore = text;
    bool draw = true;
    if (OnCustomDrawItem) {
      // Sets the default colours again for each row. Otherwise a handler's colours for one row
      // would carry over to the next.
      fItemCanvas->Brush.SetColor(window);
      fItemCanvas->Font.SetColor(text);
      OnCustomDrawItem(this, item, state, draw);
      back = fItemCanvas->Brush.Color(), fore = fItemCanvas->Font.Color();
    }
    if (!draw) continue;
    int x = 0;
    // Without columns there is one cell as wide as the client area, showing the caption.
    for (int k = 0; k < std::max(columns, 1); ++k) {
      const int w = columns > 0 ? fColumns->Item(k)->Width() : client.Width();
      const TRect cell = Rect(x, y, x + w, y + h);
      // x moves on before the skips below, so a cell that a handler draws itself or an empty one
      // does not shift the rest.
      x = cell.Right;
      TColor cellBack = back, cellFore = fore;
      if (k > 0 && OnCustomDrawSubItem) {
        bool sub = true;
        // A sub item starts from the row's colours, not from those of the cell before it.
        fItemCanvas->Brush.SetColor(back);
        fItemCanvas->Font.SetColor(fore);
        OnCustomDrawSubItem(this, item, k, state, sub);
        if (!sub) continue;
        cellBack = fItemCanvas->Brush.Color(), cellFore = fItemCanvas->Font.Color();
      }
      // The selection comes after the handlers' colours and replaces them. Without RowSelect it
      // covers just the first cell.
      if (selected && (k == 0 || fRowSelect)) {
        cellBack = focused ? style->GetSystemColor(clHighlight) : style->GetSystemColor(clBtnFace);
        cellFore = focused ? style->GetSystemColor(clHighlightText) : style->GetSystemColor(clWindowText);
      }
      if (cell.Width() == 0) continue;
      c->SetBrushColor(ColorToRGB(cellBack));
      c->FillRect(cell);
      c->SetTextColor(ColorToRGB(cellFore));
      // Column 0 shows the caption and column k the sub item k - 1. Where a row has fewer sub
      // items the cell stays blank.
      const UnicodeString& s =
          k == 0 ? item->Caption() : (k - 1 < item->SubItems().Count() ? item->SubItems()[k - 1] : UnicodeString());
      TRect box = Rect(cell.Left + kListTextPad, cell.Top, cell.Right - kListTextPad, cell.Bottom);
      uint32_t flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
      const TAlignment a = columns > 0 ? fColumns->Item(k)->Alignment() : taLeftJustify;
      if (a == taRightJustify) flags |= DT_RIGHT;
      else if (a == taCenter) flags |= DT_CENTER;
      c->DrawText(s, box, flags);
    }
    // Drawn after the cells, which would otherwise paint over it. It spans the row with RowSelect
    // and the first column without.
    if (i == fFocusedIndex && focused) {
      TCanvas frame(c);
      frame.DrawFocusRect(Rect(0, y, fRowSelect ? x : (columns > 0 ? fColumns->Item(0)->Width() : x), y + h));
    }
  }
  fItemCanvas.reset();
}

void TCustomListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The second press of a double click leaves the focus where the double
  // click put it.
  if (!(Shift & ssDouble) && CanFocus()) SetFocus();
  TZvScrolledView::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft && Button != mbRight) return;
  if (fViewStyle == vsReport && Y >= 0 && Y < HeaderHeight()) {
    if (Button != mbLeft) return;
    // Adds up the widths until the press lies left of a column's right edge: with 100 and 60, an X
    // of 130 falls in column 1. A press past the last column reports nothing.
    for (int i = 0, x = 0; i < fColumns->Count(); ++i) {
      x += fColumns->Item(i)->Width();
      if (X < x) {
        if (OnColumnClick) OnColumnClick(this, fColumns->Item(i));
        return;
      }
    }
    return;
  }
  const int row = RowAt(Y);
  // A press on the empty space below the rows leaves selection and focus as they are.
  if (row < 0) return;
  // The focus moves before SelectRow, so OnSelectItem handlers already see the new focused row.
  // The right button selects in the same way.
  fFocusedIndex = row;
  SelectRow(row);
}

void TCustomListView::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN: {
      const int count = fItems->Count();
      if (count == 0) break;
      // Movement starts at the focused row, then the selected one. With neither, row is -1, and
      // Down leads to row 0.
      int row = fFocusedIndex >= 0 ? fFocusedIndex : fItemIndex;
      switch (Message.WParam) {
        case VK_DOWN: row = std::min(row + 1, count - 1); break;
        case VK_UP: row = std::max(row - 1, 0); break;
        case VK_NEXT: row = std::min(row + VisibleRowCount(), count - 1); break;
        case VK_PRIOR: row = std::max(row - VisibleRowCount(), 0); break;
        case VK_HOME: row = 0; break;
        case VK_END: row = count - 1; break;
        // -2 marks a key that does not move the row. It cannot be mistaken for the starting value
        // of -1.
        default: row = -2; break;
      }
      if (row == -2) break;
      fFocusedIndex = row;
      SelectRow(row);
      MakeVisible(row);
      // The key still goes to the base afterwards, once the selection and the scroll position are
      // up to date.
      break;
    }
    default: break;
  }
  TZvScrolledView::Dispatch(Message);
}

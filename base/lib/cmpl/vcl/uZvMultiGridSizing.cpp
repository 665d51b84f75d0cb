// The multi-line grid's header interactions: dragging column borders, the
// visible line with its menu, the header hints, and the small column-list
// operations beside them.
#include <algorithm>

#include "Forms.h"
#include "Menus.h"
#include "WinApi.h"
#include "iCmplZelvo.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "uZvMultiGrid.h"
#include "uZvPopupMenu.h"

namespace {

// True while a resize runs in any grid: a nested one does nothing.
bool gResizing = false;

}  // namespace

// ---------------------------------------------------------------------------
// The visible line

void TZvMultiGrid::AttachColumn(TZvMultiGridCustomColumn* AColumn) {
  ZRL_ASSERT(AColumn != nullptr);
  AColumn->SetParentComponent(this);
}

void TZvMultiGrid::DetachColumn(TZvMultiGridCustomColumn* AColumn) {
  ZRL_ASSERT(AColumn != nullptr);
  AColumn->SetParentComponent(nullptr);
}

void TZvMultiGrid::SetVisibleLine(int Value) {
  if (Value == fVisibleLine) return;
  fEnableCalculateRowCount = false;
  BeginLayout();
  try {
    for (int i = 0; i < fHiddenColumns->GetCount();) {
      TZvMultiGridCustomColumn* c = fHiddenColumns->GetItem(i);
      if (Value < 0 || c->Line() == Value) {
        AttachColumn(c);
        fHiddenColumns->Delete(i);
      } else {
        ++i;
      }
    }
    if (Value >= 0)
      for (int i = 0; i < FColumns->GetCount();) {
        TZvMultiGridCustomColumn* c = FColumns->GetItem(i);
        if (c->Line() == Value) {
          ++i;
          continue;
        }
        DetachColumn(c);
        fHiddenColumns->Add(c);
        c->FreeNotification(this);
      }
    fVisibleLine = Value;
  } catch (...) {
    fEnableCalculateRowCount = true;
    EndLayout();
    throw;
  }
  fEnableCalculateRowCount = true;
  // The one rebuild of the switch.
  EndLayout();
  UpdateRowCount();
  UpdateActive();
  LayoutChanged();
}

int TZvMultiGrid::GetMaxLine() {
  int r = -1;
  for (TZvMultiGridCustomColumn* c : fHiddenColumns->ToArray()) r = std::max(r, c->Line());
  for (TZvMultiGridCustomColumn* c : FColumns->ToArray()) r = std::max(r, c->Line());
  return r;
}

void TZvMultiGrid::BuildVisibleLineMenu() {
  TMenuItem* items = fVisibleLinePopupMenu->Items();
  items->Clear();
  auto add = [&](const UnicodeString& ACaption, int ATag, bool AChecked) {
    auto* item = new TMenuItem(fVisibleLinePopupMenu);
    item->SetCaption(ACaption);
    item->SetTag(ATag);
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    item->SetChecked(AChecked);
    item->OnClick = [this, item](TObject*) { SetVisibleLine(static_cast<int>(item->Tag()) - 1); };
    items->Add(item);
  };
  const int maxLine = GetMaxLine();
  if (maxLine > 0)
    for (int i = 0; i <= maxLine; ++i) add(Format(SMultiGridLinePart, {i + 1}), i + 1, i == fVisibleLine);
  add(SMultiGridWholeLine, 0, fVisibleLine < 0);
}

void TZvMultiGrid::ShowVisibleLineMenu(int X, int Y) {
  BuildVisibleLineMenu();
  const TPoint p = ClientToScreen(TPoint{X, Y});
  fVisibleLinePopupMenu->Popup(p.X, p.Y);
}

TRect TZvMultiGrid::VisibleLineGlyphRect() {
  int w = EdgeLeft + GapSize() + (ShowsImages() ? fImages->Width() + 3 : 0);
  const int left = (w - 16) / 2, top = (FRowHeight - 16) / 2;
  return Rect(left, top, left + 16, top + 16);
}

TRect TZvMultiGrid::VisibleLineButtonRect() {
  if (IsCustomStyled()) {
    TRect r = VisibleLineGlyphRect();
    return Rect(r.Left, 0, r.Right, FRowHeight);
  }
  return Rect(0, 0, FGapSize, FRowHeight);
}

UnicodeString TZvMultiGrid::VisibleLineHint() {
  return Format(SMultiGridSwitchLine, {ShortCutToText(ShortCut(VK_SPACE, ssCtrl))}) + u"\r\n" +
         Format(SMultiGridOpenMenu, {ShortCutToText(ShortCut(VK_SPACE, ssShift | ssCtrl))});
}

// ---------------------------------------------------------------------------
// Hints

int TZvMultiGrid::HeaderColumnAtPoint(TPoint P) {
  const int row = RowAtPoint(P);
  if (row == -2) return -1;
  auto layout = GetLayouts(ActiveLayout());
  if (!layout) return -1;
  const TRect data = DataRect(0);
  std::vector<TZvMultiGridCustomColumn*> cols = layout->ToArray();
  for (size_t i = 0; i < cols.size(); ++i) {
    TRect b = cols[i]->GetBoundsRect();
    b.Left += data.Left, b.Right += data.Left, b.Top += data.Top, b.Bottom += data.Top;
    if (P.X >= b.Left && P.X < b.Right && P.Y >= b.Top && P.Y < b.Bottom) return static_cast<int>(i);
  }
  return -1;
}

int TZvMultiGrid::ColumnIndexByOrder(TPoint P, int AOrder) {
  if (RowAtPoint(P) == -2) return -1;
  auto layout = GetLayouts(ActiveLayout());
  if (!layout) return -1;
  std::vector<TZvMultiGridCustomColumn*> cols = layout->ToArray();
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i]->Visible() && cols[i]->Order() == AOrder) return static_cast<int>(i);
  return -1;
}

void TZvMultiGrid::HeaderHint(int X, int Y) {
  auto clear = [this] {
    SetShowHint(false);
    Application()->CancelHint();
    fHintColumn = nullptr;
  };
  if (!FOptions.Contains(goHeaders) || IsDesigning() || Y > FRowHeight) {
    clear();
    return;
  }
  TMessage m{WM_MOUSEMOVE, 0, ZvPointToLParam(X, Y), 0};
  if (X < GapSize() && HasSeveralLines()) {
    const UnicodeString text = VisibleLineHint();
    if (text != Hint()) {
      SetHint(text);
      Application()->CancelHint();
      SetShowHint(true);
      Application()->HintMouseMessage(this, m);
    }
    return;
  }
  if (RowAtPoint(TPoint{X, Y}) != -1) return;
  const int index = HeaderColumnAtPoint(TPoint{X, Y});
  TZvMultiGridCustomColumn* col = nullptr;
  if (auto layout = GetLayouts(ActiveLayout()); layout && index >= 0 && index < layout->GetCount())
    col = layout->GetItem(index);
  if (!col) {
    clear();
    return;
  }
  if (col == fHintColumn) return;
  fHintColumn = col;
  SetHint(ZRLString::IsBlank(col->Hint()) ? col->Caption() : col->Hint());
  Application()->CancelHint();
  SetShowHint(true);
  Application()->HintMouseMessage(this, m);
}

// ---------------------------------------------------------------------------
// Column sizing

bool TZvMultiGrid::SizingHitTest(int X, int Y, TZvGridState& AState, TZvMultiGridCustomColumn*& AColumn, int& APos,
                                 int& AWidth) {
  AState = fGridState;
  if (!FOptions.Contains(goHeaders)) return false;
  const TRect data = DataRect(0);
  if (X < data.Left || X >= data.Right || Y < data.Top || Y >= data.Bottom) return false;
  auto layout = GetLayouts(ActiveLayout());
  if (!layout) return false;
  const int shift = EdgeLeft + GapSize() + (ShowsImages() ? fImages->Width() + 3 : 0);
  for (TZvMultiGridCustomColumn* c : layout->ToArray()) {
    if (!c->Visible()) continue;
    TRect s = Rect(c->Left() + c->Width(), c->Top(), c->Left() + c->Width() + 1, c->Top() + c->Height());
    s.Left += shift, s.Right += shift;
    if (FOptions.Contains(goFixColLines) && FOptions.Contains(goColLines)) s.Right += 1;
    if (!FOptions.Contains(goRowLines)) s.Bottom -= 1;
    s.Left -= 3, s.Right += 3;
    if (X >= s.Left && X < s.Right && Y >= s.Top && Y < s.Bottom) {
      AState = gsColSizing;
      AColumn = c;
      APos = X;
      AWidth = c->Width();
      return true;
    }
  }
  return false;
}

bool TZvMultiGrid::CheckResize(TZvMultiGridCustomColumn* ANext, int ADelta, TZvMultiGridCustomColumn* AElastic,
                               int ACase) {
  switch (ACase) {
    case 1: return !(ADelta < 0 && AElastic && AElastic->Width() - ADelta < 3);
    case 2: return !(ANext && ANext->Width() - ADelta < 3);
    case 3:
      return !(ADelta > 0 && ((ANext && ANext->Width() - ADelta < 3) || (AElastic && AElastic->Width() + ADelta < 3)));
  }
  return true;
}

void TZvMultiGrid::ResizeColumn(TZvMultiGridCustomColumn* AColumn, int ANewWidth, bool AThisLayoutOnly) {
  if (gResizing || !AColumn) return;
  gResizing = true;
  try {
    const int delta = ANewWidth - AColumn->Width();
    if (delta == 0) {
      gResizing = false;
      return;
    }
    TZvMultiGridCustomColumn *last = nullptr, *elastic = nullptr, *next = nullptr;
    for (TZvMultiGridCustomColumn* c : FColumns->ToArray()) {
      if (!c->Visible() || c->Line() != AColumn->Line() || c->Layout() != AColumn->Layout()) continue;
      last = c;
      if (c->Elastic()) elastic = c;
      if (c->Left() == AColumn->Left() + AColumn->Width() + 1) next = c;
    }
    bool refused = false;
    if (!elastic && delta > 0 && last) {
      const int limit = Width() - GetSystemMetrics(SM_CXVSCROLL) - 11 - GapSize() - (ShowsImages() ? fImages->Width() : 0);
      if (limit < last->Left() + last->Width()) refused = true;
    }
    int kind = 0;
    if (!elastic || elastic->Left() > AColumn->Left())
      kind = 1;
    else if (elastic == AColumn && next)
      kind = 2;
    else if (elastic->Left() < AColumn->Left() && next)
      kind = 3;
    if (AColumn->Width() + delta < 3 || (elastic && elastic->Width() - delta < 3)) refused = true;
    if (!refused && kind != 0 && CheckResize(next, delta, elastic, kind)) {
      const int left = AColumn->Left(), width = AColumn->Width(), nextLeft = next ? next->Left() : -1;
      BeginLayout();
      try {
        for (TZvMultiGridCustomColumn* c : FColumns->ToArray()) {
          if (!c->Visible() || c->Line() != AColumn->Line()) continue;
          if (AThisLayoutOnly && c->Layout() != AColumn->Layout()) continue;
          if ((kind == 1 || kind == 3) && c->Left() == left && c->Width() == width)
            c->SetWidth(c->Width() + delta);
          else if ((kind == 2 || kind == 3) && c->Left() == nextLeft)
            c->SetWidth(c->Width() - delta);
        }
      } catch (...) {
        EndLayout();
        throw;
      }
      EndLayout();
    }
  } catch (...) {
    gResizing = false;
    throw;
  }
  gResizing = false;
}

void TZvMultiGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbRight && HasSeveralLines() && X <= GapSize() && Y <= FRowHeight) {
    ShowVisibleLineMenu(X, Y);
    return;
  }
  TZvGridState state = fGridState;
  TZvMultiGridCustomColumn* col = nullptr;
  int pos = 0, width = 0;
  if (Button == mbLeft && SizingHitTest(X, Y, state, col, pos, width)) {
    fGridState = state;
    fSizingColumn = col;
    fSizingPos = pos;
    fOriginalSize = width;
    return;
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TZvMultiGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (fGridState == gsColSizing && fSizingColumn)
    ResizeColumn(fSizingColumn, X + fOriginalSize - fSizingPos, (Shift & ssCtrl) != 0);
  TCustomControl::MouseMove(Shift, X, Y);
}

void TZvMultiGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TZvScopeExit atEnd([&] { fGridState = gsNormal; });
  if (fGridState == gsColSizing && fSizingColumn)
    ResizeColumn(fSizingColumn, X + fOriginalSize - fSizingPos, (Shift & ssCtrl) != 0);
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---------------------------------------------------------------------------
// Column list maintenance and accessors

void TZvMultiGrid::InsertColumn(TZvMultiGridCustomColumn* AColumn) {
  if (!AColumn) return;
  IncrementOrders(AColumn->Layout(), AColumn->Line(), AColumn->Order());
  AddColumn(AColumn);
}

void TZvMultiGrid::IncrementOrders(int ALayout, int ALine, int AFrom) {
  auto layout = GetLayouts(ALayout);
  if (!layout) return;
  std::vector<TZvMultiGridCustomColumn*> cols = layout->ToArray();
  BeginLayout();
  for (auto it = cols.rbegin(); it != cols.rend(); ++it)
    if ((*it)->Line() == ALine && (*it)->Order() >= AFrom) (*it)->SetOrder((*it)->Order() + 1);
  EndLayout();
}

void TZvMultiGrid::RemoveColumn(TZvMultiGridCustomColumn* AColumn) {
  if (fHiddenColumns->Contains(AColumn)) fHiddenColumns->Remove(AColumn);
  DetachColumn(AColumn);
}

TZvMultiGridCustomColumn* TZvMultiGrid::ColumnByName(const UnicodeString& AColumnName) {
  for (TZvMultiGridCustomColumn* c : FColumns->ToArray())
    if (c->Name() == AColumnName) return c;
  return nullptr;
}

void TZvMultiGrid::ClearMaxTextWidths() {
  for (TZvMultiGridCustomColumn* c : FColumns->ToArray())
    c->SetMaxTextWidth(c->AutoSize() ? c->TextToPixels(c->Caption()) : 0);
}

void TZvMultiGrid::ApplyAutoSizeWidths() {
  for (TZvMultiGridCustomColumn* c : FColumns->ToArray())
    if (c->AutoSize() && c->MaxTextWidth() > 0) c->SetWidth(c->MaxTextWidth());
}

IRef<IZvContext> TZvMultiGrid::Context() { return CFxCmplZelvo::FindContext(OnGetContext, {this, DataSource()}); }

void TZvMultiGrid::RestoreFromDefaultSetting() { ZvSetMultiGridProperties(this, fDefaultSetting); }

bool TZvMultiGrid::GetColumnReadOnly(TZvMultiGridCustomColumn* AColumn) {
  if (!AColumn) throw EMultiGridNilColumn(SMultiGridNilColumn);
  bool r = false;
  if (OnGetColumnReadOnly) OnGetColumnReadOnly(AColumn, r);
  return r;
}

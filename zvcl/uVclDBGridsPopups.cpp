// Nested data sets in floating sub-grids: one per nested data set, owned
// by the grid, floating in a form of their own below the current cell.
#include <climits>

#include "DockForm.h"
#include "Menus.h"
#include "uVclDBGrids.h"

// A handler replaces the built-in action. Without one, the pop-up opens for the selected column;
// INT_MIN for both coordinates means that no position was given.
void TZVclCustomDBGrid::EditButtonClick() {
  if (OnEditButtonClick) {
    OnEditButtonClick(this);
    return;
  }
  const int i = SelectedIndex();
  if (i >= 0 && i < FColumns->Count()) ShowPopupEditor(FColumns->Items(i), INT_MIN, INT_MIN);
}

TZVclCustomDBGrid* TZVclCustomDBGrid::NewGridOfThisKind(TComponent* AOwner) { return new TZVclDBGrid(AOwner); }

void TZVclCustomDBGrid::ManualFloat(const TRect& AScreenRect) {
  if (!FFloatHost) {
    // The host form is made at the first call and reused later. FloatingDockSiteClass, when set,
    // decides its type and must be set before this call.
    TCustomForm* host = FloatingDockSiteClass ? FloatingDockSiteClass() : new TCustomDockForm(nullptr);
    FFloatHost.reset(host);
  }
  FFloatHost->SetBounds(AScreenRect.Left, AScreenRect.Top, AScreenRect.Width(), AScreenRect.Height());
  SetParent(FFloatHost.get());
}

namespace {

TPopupMenu* FirstPopupMenu(TControl* AControl) {
  for (TControl* c = AControl; c; c = c->Parent())
    if (c->PopupMenu()) return c->PopupMenu();
  return nullptr;
}

}  // namespace

// Acts only on a column whose field is a data set field; a null column or another kind of field is
// ignored.
void TZVclCustomDBGrid::ShowPopupEditor(TColumn* Column, int X, int Y) {
  auto* field = Column ? dynamic_cast<TDataSetField*>(Column->Field()) : nullptr;
  if (!field) return;
  TDataSet* nested = field->NestedDataSet();
  // One pop-up per nested data set: shown again.
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* g = dynamic_cast<TZVclCustomDBGrid*>(Components(i));
    if (g && g->DataSource() && g->DataSource()->DataSet() == nested && g->HostDockSite()) {
      g->HostDockSite()->Show();
      if (g->CanFocus()) {
        g->SetFocus();
        return;
      }
    }
  }
  // This grid becomes the owner, which is why the search through Components finds the pop-up next
  // time. The data source is owned by the pop-up and goes with it.
  TZVclCustomDBGrid* sub = NewGridOfThisKind(this);
  try {
    auto* source = new TDataSource(sub);
    source->SetDataSet(nested);
    if (nested) nested->CheckBrowseMode();
    sub->SetDataSource(source);
    sub->Columns()->SetState(FColumns->State());
    if (sub->Columns()->Count() > 0) sub->Columns()->Items(0)->SetExpanded(true);
    // Stays hidden until it has its size, colours and options, then Show is called at the end.
    sub->Hide();
    sub->FloatingDockSiteClass = [] { return new TCustomDockForm(nullptr); };
    // Below the current cell, as large as this grid.
    TRect r;
    const TRect cell = CellRect(Col(), Row());
    const TPoint corner = ClientToScreen({cell.Right, cell.Bottom});
    // Each axis falls back by itself: X = 200 with Y = INT_MIN opens at 200, level with the cell's
    // bottom.
    r.Left = X > INT_MIN ? X : corner.X;
    r.Top = Y > INT_MIN ? Y : corner.Y;
    r.Right = r.Left + Width();
    r.Bottom = r.Top + Height();
    sub->ManualFloat(r);
    TCustomForm* host = sub->HostDockSite();
    // The right edge of the last column, or 0 when that column is out of view, which leads to a
    // quarter of the screen's width. Otherwise the frame is added: columns 300 wide in a host of
    // 316 with a client width of 300 give 316.
    const int w = sub->CellRect(sub->ColCount() - 1, 0).Right;
    if (w > 0 && w < Screen()->Width() / 2) host->SetWidth(w + host->Width() - host->ClientWidth());
    else host->SetWidth(Screen()->Width() / 4);
    host->SetHeight(Screen()->Height() / 4);
    sub->SetAlign(alClient);
    sub->SetDragKind(dkDock);
    sub->SetColor(Color());
    sub->SetCursor(Cursor());
    sub->SetEnabled(Enabled());
    sub->SetFixedColor(FixedColor());
    sub->SetFont(Font());
    sub->SetImeMode(FImeMode);
    sub->SetImeName(FImeName);
    sub->SetOptions(FOptions);
    sub->SetTitleFont(FTitleFont);
    sub->SetPopupMenu(FirstPopupMenu(this));
    sub->SetBiDiMode(FBiDiMode);
    sub->Show();
    host->Show();
  } catch (...) {
    // Frees the half-built pop-up with its data source before the error goes on to the caller.
    delete sub;
    throw;
  }
}

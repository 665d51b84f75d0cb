/*
 * Implements a database grid that takes its colours from the style manager and leaves the choice
 * of row colours to a cell object. The highlight step sets brush, pen and font on the canvas, and
 * PaintColumnCell lets a handler adjust them before the default drawing. The cell's colour tables
 * are filled on first use and reset on a style change. Messages enter at WndProc, where wheel
 * messages may be rewritten or used up and log lines written around the inherited handling. Start
 * and stop of the unit are counted, so that the style hook is registered once.
 */
#include "uZCLDBGrid.h"

#include "Canvas.h"
#include "Forms.h"
#include "Themes.h"
#include "TypInfo.h"
#include "iAppContext.h"
#include "iZRLStyle.h"
#include "iImageListACe.h"
#include "iKVORStylesACe.h"
#include "iZCLMessages.h"
#include "uHelperTBitMap.h"
#include "uHelperTWinControl.h"
#include "uHelperTZVclCustomDBGrid.h"
#include "uZCLHookRegistry.h"
#include "uZCLImageList.h"

namespace {

constexpr const char16_t* kDBGridHookClass = u"TZCLScrollingStyleHook";
int gDBGridUnitStarts = 0;
constexpr TShiftState kCtrlShift = 4;

// The style manager of the current style's context, else of the process's
// application context (as the image lists are found).
IRef<IZvKvorStyleManagerACe> StyleManager() {
  IRef<IZvApplicationContext> context = Supports<IZvApplicationContext>(CurrentStyle());
  if (!context) context = AppContext();
  return ZvQueryExtension<IZvKvorStyleManagerACe>(context);
}

bool CustomStyle() { return TStyleManager::IsCustomStyleActive(); }
// The platform's style services enabled and reporting the system style.
bool SystemStyle() { return StyleServices()->Enabled() && StyleServices()->IsSystemStyle(); }

// The parameters of these messages carry the key or character typed, so they are kept out of the
// log.
bool MaskedMessage(UINT AMsg) {
  return AMsg == WM_KEYDOWN || AMsg == WM_KEYUP || AMsg == WM_CHAR || AMsg == WM_SYSKEYDOWN || AMsg == WM_SYSCHAR;
}

}  // namespace

void ZvWriteMaskedWndMessage(TZvCustomLog& ALog, const UnicodeString& AText, const TMessage& Message,
                             TZvLogLevel ALevel) {
  if (!MaskedMessage(Message.Msg)) {
    ALog.WriteWndMessage(AText, Message, ALevel);
    return;
  }
  ALog.WriteEvent(ALevel, Format(u"%s M-$%x(%d) LP-*** WP-*** Res-%d",
                                 {AText, static_cast<int64_t>(Message.Msg), static_cast<int64_t>(Message.Msg),
                                  static_cast<int64_t>(Message.Result)}));
}

// ---------------------------------------------------------------------------
// TZCLDBGridColumns

void TZCLDBGridColumns::Update(TCollectionItem* Item) {
  TDBGridColumns::Update(Item);
  TZVclCustomDBGrid* g = Grid();
  // A null Item stands for a change of the whole collection, which needs a new layout; while
  // loading, the columns are still arriving and the layout is left alone.
  if (g && !g->ComponentState().Contains(csLoading) && !Item) TZVclCustomDBGridHelper::LayoutChanged(g);
}

// ---------------------------------------------------------------------------
// TZCLDBGrid::TZCLCell

TZCLDBGrid::TZCLCell::TZCLCell(TZCLDBGrid* AGrid)
    : fGrid(AGrid),
      fFontColors(std::make_unique<TZvDBGridFontColors>()),
      fBackgroundColors(std::make_unique<TZvDBGridBackgroundColors>()) {}

TZCLDBGrid::TZCLCell::~TZCLCell() {
  fBackgroundColors.reset();
  fFontColors.reset();
}

bool TZCLDBGrid::TZCLCell::GridFocused() { return fGrid->Focused(); }
TCanvas* TZCLDBGrid::TZCLCell::Canvas() { return fGrid->GridCanvas(); }
TGridDataLink* TZCLDBGrid::TZCLCell::DataLink() { return fGrid->DataLink(); }
int TZCLDBGrid::TZCLCell::FixedCols() { return fGrid->FixedCols(); }
int TZCLDBGrid::TZCLCell::FixedRows() { return fGrid->FixedRows(); }
int TZCLDBGrid::TZCLCell::Row() { return fGrid->Row(); }
bool TZCLDBGrid::TZCLCell::TitleButtons() { return fGrid->TitleButtons(); }
int TZCLDBGrid::TZCLCell::TitleOffset() { return TZVclCustomDBGridHelper::GetTitleOffset(fGrid); }
bool TZCLDBGrid::TZCLCell::ReadOnly() { return fGrid->ReadOnly(); }

// Under an active custom style the row colours are not greyed; GetInternalColor then greys the
// grid's own background instead.
bool TZCLDBGrid::TZCLCell::GreyIfReadOnly() {
  if (StyleServices()->Enabled() && CustomStyle()) return false;
  return fGrid->GreyIfReadOnly();
}

// Reads both colour tables once. The colour getters below call this first, and Dispatch resets the
// cell on a style change so that the tables are read again.
void TZCLDBGrid::TZCLCell::InitColors() {
  if (fColorsInitialized) return;
  IRef<IZvKvorStyleManagerACe> styles = StyleManager();
  fFontColors->Init(styles.get());
  fBackgroundColors->Init(styles.get());
  fColorsInitialized = true;
}

// The title row gives a negative data row, for instance 0 - 1 = -1, which counts as not selected
// and is not looked up.
bool TZCLDBGrid::TZCLCell::IsRowSelected(int ADataRow) { return ADataRow >= 0 && DataRowSelected(ADataRow); }
bool TZCLDBGrid::TZCLCell::DataRowSelected(int ADataRow) { return fGrid->DataRowSelected(ADataRow); }

namespace {

// The field of a colour set by focus, mark and current row; the marked
// row that is not current of a focused grid takes the background apart.
TColor StateColor(const TZvDBGridColors& C, bool F, bool S, bool A, bool G, bool ABackground) {
  if (F) {
    if (S && A) return C.ActiveSelectedRecordHavingFocus();
    if (S) {
      if (ABackground && SystemStyle()) return C.InactiveSelectedRecordWithoutFocus();
      return C.InactiveSelectedRecordHavingFocus();
    }
    if (A) return C.ActiveRecordHavingFocus();
    return G ? C.InactiveSelectedRecordWithoutFocus() : C.InactiveRecordHavingFocus();
  }
  if (S && A) return C.ActiveSelectedRecordWithoutFocus();
  if (S) return C.InactiveSelectedRecordWithoutFocus();
  if (A) return C.ActiveRecordWithoutFocus();
  return G ? C.InactiveSelectedRecordWithoutFocus() : C.InactiveRecordHavingFocus();
}

}  // namespace

TColor TZCLDBGrid::TZCLCell::GetHighlightBackgroundColor(bool mRowIsActual, bool mRowIsSelected) {
  InitColors();
  return StateColor(*fBackgroundColors, GridFocused(), mRowIsSelected, mRowIsActual, GreyIfReadOnly() && ReadOnly(),
                    true);
}

TColor TZCLDBGrid::TZCLCell::GetHighlightFontColor(bool mRowIsActual, bool mRowIsSelected) {
  InitColors();
  return StateColor(*fFontColors, GridFocused(), mRowIsSelected, mRowIsActual, GreyIfReadOnly() && ReadOnly(), false);
}

// The result is the state left on the canvas: brush, pen and font colours for this row. The return
// value is false on every path.
bool TZCLDBGrid::TZCLCell::Highlight(int DataCol, int DataRow, const UnicodeString& Value, TGridDrawState State) {
  if (!DataLink()->Active()) return false;
  InitColors();
  // Row() counts the title row and DataRow does not: with a title offset of 1, grid row 3 is data
  // row 2.
  const bool a = DataRow == Row() - TitleOffset();
  const bool s = IsRowSelected(DataRow);
  TCanvas* c = Canvas();
  c->Brush.SetColor(GetHighlightBackgroundColor(a, s));
  c->Pen.SetColor(GetHighlightFontColor(a, s));
  c->Font.SetColor(c->Pen.Color());
  return false;
}

void TZCLDBGrid::TZCLCell::DoGetBtnParams(TField* AField, TColor& ABackground, TSortMarker& ASortMarker,
                                          bool AIsDown) {
  if (fGrid->OnGetBtnParams) fGrid->OnGetBtnParams(this, AField, &Canvas()->Font, ABackground, ASortMarker, AIsDown);
}

void TZCLDBGrid::TZCLCell::GetBtnParams(TColumn* AColumn, TFont* AFont, TColor& ABackground,
                                        TSortMarker& ASortMarker, bool AIsDown) {
  fGrid->GetBtnParams(AColumn, AFont, ABackground, ASortMarker, AIsDown);
}

// ---------------------------------------------------------------------------
// TZCLDBGrid

TZCLDBGrid::TZCLDBGrid(TComponent* AOwner) : TZCLCustDBGrid(AOwner) {
  SetBorderStyle(TFormBorderStyle::bsNone);
  fCell.reset(CreateCell());
  fRowHighlight = true;
  fPressedCol = nullptr;
  fLastFindingValueInGridSuccessful = false;
  TDBGridOptions o = Options();
  o.Exclude(dgEditing);
  o.Include(dgRowSelect);
  o.Include(dgAlwaysShowSelection);
  SetOptions(o);
  fIgnoreRestoreHighlightColor = false;
  // The columns collection is the component layer's.
  FColumns.reset(CreateColumns());
  // The framework's row and title heights.
  LayoutChanged();
}

TZCLDBGrid::~TZCLDBGrid() {
  // Moved out first, so fCell is already null while the cell is being destroyed.
  auto cell = std::move(fCell);
  cell.reset();
}

// dgMultiSelect lives in fMultiSelect, not in the inherited set: SetOptions takes it out before
// passing the rest on, and it is put back here. Methods that need only the inherited flags ask
// TZCLCustDBGrid::Options instead.
TDBGridOptions TZCLDBGrid::Options() const {
  TDBGridOptions o = TZCLCustDBGrid::Options();
  if (fMultiSelect) o.Include(dgMultiSelect);
  else o.Exclude(dgMultiSelect);
  return o;
}

void TZCLDBGrid::SetOptions(TDBGridOptions Value) {
  const bool multi = Value.Contains(dgMultiSelect);
  Value.Exclude(dgMultiSelect);
  TZCLCustDBGrid::SetOptions(Value);
  SetMultiSelect(multi);
}

void TZCLDBGrid::SetMultiSelect(bool Value) {
  if (Value == fMultiSelect) return;
  fMultiSelect = Value;
  if (!Value) SelectedRows()->Clear();
}

void TZCLDBGrid::SetTitleButtons(bool Value) {
  if (Value == fTitleButtons) return;
  fTitleButtons = Value;
  Invalidate();
  SetOptions(Options());
}

void TZCLDBGrid::SetRowsHeight(int Value) {
  if (Designing() || Value == DefaultRowHeight()) return;
  SetDefaultRowHeight(Value);
  // The title row is 2 pixels higher than the data rows: a Value of 18 gives it 20.
  if (TZCLCustDBGrid::Options().Contains(dgTitles)) SetRowHeights(0, Value + 2);
  if (HandleAllocated()) Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
}

int TZCLDBGrid::SelCount() {
  return fMultiSelect && DataLink() && DataLink()->Active() ? SelectedRows()->Count() : 0;
}

int TZCLDBGrid::FixedRowsHeight() {
  TGridDrawInfo info;
  ComputeDrawInfo(info);
  return info.Vert.FixedBoundary;
}

bool TZCLDBGrid::Locate(const UnicodeString& AField, const Variant& AValue, int APosition) {
  if (!DataLink() || !DataLink()->DataSet()) return false;
  TDataSet* ds = DataLink()->DataSet();
  const bool found = ds->Locate(AField, AValue, TLocateOptions());
  if (found) {
    // Moving on and back scrolls the found record into place. With 10 visible rows and APosition 3
    // it asks for 7 records; if only 4 follow, MoveBy returns 4 and just these are undone, so the
    // found record is current again.
    const int moved = ds->MoveBy(VisibleRowCount() - APosition);
    ds->MoveBy(-moved);
  }
  return found;
}

bool TZCLDBGrid::ActiveRowSelected() {
  if (!fMultiSelect || !DataLink()->Active()) return false;
  return SelectedRows()->Find(DataLink()->DataSet()->Bookmark().Bytes());
}

bool TZCLDBGrid::CanEditShow() { return TZCLCustDBGrid::CanEditShow() && !ReadOnly(); }

TColumn* TZCLDBGrid::ColumnAtGridCol(int ACol) {
  // With an indicator offset of 1, grid column 1 is column 0, while the indicator becomes -1 and
  // gives null.
  if (TZCLCustDBGrid::Options().Contains(dgIndicator)) ACol -= IndicatorOffset();
  if (DataLink() && DataLink()->Active() && ACol >= 0 && ACol < Columns()->Count()) return Columns()->Items(ACol);
  return nullptr;
}

// OnGetCellParams goes before OnGetCellProps; just one of them is called. In a highlighted cell
// the handler's two colours are put back so that the selection stays visible, but other font
// changes such as bold remain. fIgnoreRestoreHighlightColor lets the handler's colours stand.
void TZCLDBGrid::DoGetCellParams(TField* AField, TFont* AFont, TColor& ABackground, bool Highlight) {
  if (!OnGetCellParams && !OnGetCellProps) return;
  const TColor back = ABackground;
  const TColor font = AFont->Color();
  if (OnGetCellParams) OnGetCellParams(this, AField, AFont, ABackground, Highlight);
  else OnGetCellProps(this, AField, AFont, ABackground);
  if (Highlight && !fIgnoreRestoreHighlightColor) {
    ABackground = back;
    AFont->SetColor(font);
  }
}

TColor TZCLDBGrid::StyleColor(const UnicodeString& AName, TColor AFallback) {
  IRef<IZvKvorStyleManagerACe> s = StyleManager();
  // The fallback is for a missing style manager only; otherwise the manager's answer is taken as
  // it is.
  return s ? s->GetKVORColor(AName) : AFallback;
}

TColor TZCLDBGrid::GetThemedCellBorderColor() {
  return StyleColor(u"acl_GridLineColor", TZCLCustDBGrid::GetThemedCellBorderColor());
}
TColor TZCLDBGrid::GetThemedCellFillColor() {
  return StyleColor(u"acl_GridBackgroundColor", TZCLCustDBGrid::GetThemedCellFillColor());
}
TColor TZCLDBGrid::GetThemedFixedCellBorderColor() {
  return StyleColor(u"acl_GridFixedBorderColor", TZCLCustDBGrid::GetThemedFixedCellBorderColor());
}
TColor TZCLDBGrid::GetThemedFixedCellFillColor() {
  return StyleColor(u"acl_GridFixedColor", TZCLCustDBGrid::GetThemedFixedCellFillColor());
}

TColor TZCLDBGrid::GetRowFrameColor() {
  return StyleColor(Focused() ? u"acl_ActiveFrameAroundRecordHavingFocus" : u"acl_InactiveFrameAroundRecordHavingFocus",
                    clHighlight);
}

bool TZCLDBGrid::SortedTitle(TColumn* AColumn) {
  TColor back = clNone;
  TSortMarker marker = smNone;
  GetBtnParams(AColumn, nullptr, back, marker, false);
  return marker == smDown || marker == smUp;
}

TColor TZCLDBGrid::GetStyledTitleColor(TColumn* AColumn) {
  return StyleColor(SortedTitle(AColumn) ? u"acl_SortingColumnTitleBack" : u"acl_BlankColor", FixedColor());
}

TColor TZCLDBGrid::GetStyledTitleFontColor(TColumn* AColumn) {
  return StyleColor(SortedTitle(AColumn) ? u"acl_SortingColumnTitleFont" : u"acl_StyleFontColor", clWindowText);
}

TColor TZCLDBGrid::GetInternalColor() {
  const TColor c = TZCLCustDBGrid::GetInternalColor();
  if (GreyIfReadOnly() && ReadOnly() && CustomStyle())
    return StyleColor(u"acl_InactiveSelectedRecordWithoutFocusBack", c);
  return c;
}

TColor TZCLDBGrid::GetSelectionColor() {
  return fCell->GetHighlightBackgroundColor(true, fCell->IsRowSelected(Row() - FixedRows()));
}

bool TZCLDBGrid::HighlightCell(int DataCol, int DataRow, const UnicodeString& Value, TGridDrawState State) {
  return fCell->Highlight(DataCol, DataRow, Value, State);
}

void TZCLDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  // PaintColumnCell is given a column but no row, so the row is left here for it before the
  // inherited drawing starts.
  fDrawCellRow = ARow;
  TZCLCustDBGrid::DrawCell(ACol, ARow, ARect, AState);
}

void TZCLDBGrid::DrawRowBackground(const TRect& ARect, int ARow, bool AFirst, int AExtra) {
  TZCLCustDBGrid::DrawRowBackground(ARect, ARow, AFirst, AExtra);
  TCanvas* c = GridCanvas();
  if (!c) return;
  const bool a = ARow == Row();
  if (DataLink()->Active()) {
    const bool s = fCell->IsRowSelected(ARow - TitleOffset());
    c->Brush.SetColor(fCell->GetHighlightBackgroundColor(a, s));
  } else {
    c->Brush.SetColor(GetThemedCellFillColor());
  }
  TRect r = ARect;
  r.Top -= AExtra;
  r.Bottom += AExtra;
  c->FillRect(r);
  c->Brush.SetColor(StyleColor(u"acl_BlankColor", Color()));
  // A strip 5 pixels wide at one end gets the blank colour. For a rectangle from 0 to 400 it is 0
  // to 5 with AFirst and 395 to 400 without; in the first case the limit is the grid's x = 5,
  // whatever ARect.Left is.
  TRect strip = r;
  if (AFirst) strip.Right = std::min(strip.Right, 5);
  else strip.Left = strip.Right - 5;
  c->FillRect(strip);
}

void TZCLDBGrid::PaintColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
  TCanvas* c = GridCanvas();
  TColor background = c->Brush.Color();
  const bool showSel = TZCLCustDBGrid::Options().Contains(dgAlwaysShowSelection) || Focused();
  bool highlight = State.Contains(gdSelected) && showSel;
  // Without dgRowSelect the selected state need not cover the row, so fRowHighlight spreads the
  // highlight over all cells of the current row.
  if (fDrawCellRow == Row() && !TZCLCustDBGrid::Options().Contains(dgRowSelect) && fRowHighlight) highlight = showSel;
  // A marked row is highlighted even when the selection is hidden for lack of focus.
  highlight = highlight || ActiveRowSelected();
  DoGetCellParams(Column->Field(), &c->Font, background, highlight);
  c->Brush.SetColor(background);
  if (DefaultDrawing()) DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

void TZCLDBGrid::DrawIndicator(const TRect& ARect, TCustomStyleServices* AStyle, char16_t AGlyph, TColor APenColor,
                               int X) {
  if (!CustomStyle()) {
    TZCLCustDBGrid::DrawIndicator(ARect, AStyle, AGlyph, APenColor, X);
    return;
  }
  const bool focused = Focused();
  int index;
  // Images 0 and 1 are for a focused grid, 2 and 3 for one without focus. A glyph other than these
  // two draws nothing under a custom style.
  if (AGlyph == u'$') index = focused ? 1 : 3;
  else if (AGlyph == u'%') index = focused ? 0 : 2;
  else return;
  IRef<IZvImageListACe> images = ZvImageListACe();
  TZCLImageList* list = images ? images->GetImageList(u"GridIndicators") : nullptr;
  if (!list) return;
  TBitmap b;
  TBitmapHelper::CopyFromImageList(b, list, index, clFuchsia);
  GridCanvas()->Draw(ARect.Left + (ARect.Width() - b.Width()) / 2, ARect.Top + (ARect.Height() - b.Height()) / 2, b);
}

void TZCLDBGrid::GetIndicatorKind(int ARow, TRect& ARect, int& AKind) {
  TZCLCustDBGrid::GetIndicatorKind(ARow, ARect, AKind);
  const int dataRow = ARow - TitleOffset();
  if (!fMultiSelect || !DataLink()->Active() || !fCell->IsRowSelected(dataRow)) return;
  // Marked rows override the inherited kind: 4 when the row is also the current record, else 3.
  AKind = DataLink()->ActiveRecord() == dataRow ? 4 : 3;
}

void TZCLDBGrid::AfterDrawIndicator(const TRect& ARect, TCustomStyleServices* AStyle) {
  if (!CustomStyle()) return;
  TCanvas* c = GridCanvas();
  c->Pen.SetColor(StyleColor(u"acl_GridLineColor", clBtnShadow));
  c->MoveTo(ARect.Left - 1, ARect.Top - 2);
  // LineTo leaves out its end point, so Right + 1 makes the line include pixel Right.
  c->LineTo(ARect.Right + 1, ARect.Top - 2);
  c->MoveTo(ARect.Left - 1, ARect.Bottom + 1);
  c->LineTo(ARect.Right + 1, ARect.Bottom + 1);
}

void TZCLDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Comes first since the toggle below works on the current row, which the click may have moved.
  TZCLCustDBGrid::MouseDown(Button, Shift, X, Y);
  const TGridCoord cell = MouseCoord(X, Y);
  fPressedCol = ColumnAtGridCol(cell.X);
  if (Button != mbLeft || !fMultiSelect || !DataLink()->Active() || !(Shift & kCtrlShift)) return;
  // A press in the title area may start a column resize, so it does not change marks.
  if ((Designing() || TZCLCustDBGrid::Options().Contains(dgColumnResize)) && cell.Y < TitleOffset()) return;
  SelectedRows()->SetCurrentRowSelected(!SelectedRows()->CurrentRowSelected());
}

void TZCLDBGrid::TopLeftChanged() {
  TZCLCustDBGrid::TopLeftChanged();
  OnTopLeftChanged(this);
}

TDBGridColumns* TZCLDBGrid::CreateColumns() { return new TZCLDBGridColumns(this, &TColumn::NewItem); }

void TZCLDBGrid::Loaded() {
  // This set comes from the inherited getter and lacks dgMultiSelect; the class's own SetOptions
  // would take that as switching marking off and clear the marks, hence the inherited setter
  // below.
  TDBGridOptions o = TZCLCustDBGrid::Options();
  if (fSuppressIndicatorColumn) o.Exclude(dgIndicator);
  else o.Include(dgIndicator);
  TZCLCustDBGrid::SetOptions(o);
  TZCLCustDBGrid::Loaded();
}

// Setting Msg to 0 marks the message as used up, and WndProc then skips the inherited handling.
// Without the active window inside the grid, a wheel message is dropped this way.
void TZCLDBGrid::WheelHandling(TMessage& Message) {
  if (Message.Msg == WM_MOUSEWHEEL) {
    if (!TWinControlHelper::ContainsActiveWindow(this)) {
      Message.Msg = 0;
      return;
    }
    // The high word is signed: $FF88 has to become -120, not 65416.
    const int delta = static_cast<int16_t>(Message.WParamHi());
    if (Message.WParamLo() & MK_CONTROL) {
      if (delta > 0 && LeftCol() > FixedCols()) {
        SetLeftCol(LeftCol() - 1);
        Invalidate();
      } else if (delta < 0 && LeftCol() < ColCount() - 1) {
        SetLeftCol(LeftCol() + 1);
        Invalidate();
      }
      Message.Msg = 0;
      return;
    }
    // The wheel message turns into one press of Up or Down, whatever the size of delta, and is
    // handled as a key from here on.
    Message.Msg = WM_KEYDOWN;
    Message.WParam = delta > 0 ? VK_UP : VK_DOWN;
    Message.LParam = 0;
  } else if (Message.Msg == CM_MOUSEWHEEL && !TWinControlHelper::ContainsActiveWindow(this)) {
    Message.Msg = 0;
  }
}

// Null unless the log exists and is active. Callers ask again after the handling, because the log
// may have been switched off meanwhile.
TZvCustomLog* TZCLDBGrid::TraceLog() {
  TZvCustomLog* log = ZvLogByName(u"WinMsg");
  return log && log->GetActive() ? log : nullptr;
}

void TZCLDBGrid::WndProc(TMessage& Message) {
  TZvCustomLog* log = TraceLog();
  if (!log) {
    WheelHandling(Message);
    if (Message.Msg != 0) TZCLCustDBGrid::WndProc(Message);
    return;
  }
  TracedWndProc(Message, log);
}

void TZCLDBGrid::TracedWndProc(TMessage& Message, TZvCustomLog* ALog) {
  const int n = fNumberMessage;
  // Up by 100001 on entry and down by 100000 on exit, so each message adds 1 and the hundred
  // thousands show the nesting. Starting at 0, the outer message is numbered 0 and one sent during
  // it 100001; after both the counter is 2.
  fNumberMessage = n + 100001;
  const UnicodeString tag = Name() + u"_" + IntToStr(n);
  // Written before WheelHandling, so it shows the message as it came; the After line shows it as
  // rewritten, with number 0 if it was used up.
  ZvWriteMaskedWndMessage(*ALog, u"TZCLDBGrid.WndProc_Before:" + tag, Message, logDebug);
  try {
    WheelHandling(Message);
    if (Message.Msg != 0) TZCLCustDBGrid::WndProc(Message);
  } catch (const std::exception& e) {
    if (TZvCustomLog* l = TraceLog()) {
      ZvWriteMaskedWndMessage(*l, u"TZCLDBGrid.WndProc.ExceptMessage:" + tag, Message, logDebug);
      l->WriteException(u"TZCLDBGrid.WndProc.Exception:" + tag, e, logError);
    }
    // Also needed on this path, or later messages would be numbered as nested.
    fNumberMessage -= 100000;
    throw;
  }
  fNumberMessage -= 100000;
  if (TZvCustomLog* l = TraceLog()) ZvWriteMaskedWndMessage(*l, u"TZCLDBGrid.WndProc_After :" + tag, Message, logDebug);
}

template <class F>
void TZCLDBGrid::TracedHandler(const char16_t* AName, TMessage& Message, F ARun) {
  TZvCustomLog* log = TraceLog();
  if (!log) {
    ARun();
    return;
  }
  // The counter is only read here; TracedWndProc has raised it, so a handler run directly for
  // message 0 is tagged 100001.
  const UnicodeString tag = Name() + u"_" + IntToStr(fNumberMessage);
  const UnicodeString name = AName;
  ZvWriteMaskedWndMessage(*log, u"TZCLDBGrid." + name + u"_Before:" + tag, Message, logDebug);
  try {
    ARun();
  } catch (const std::exception& e) {
    if (TZvCustomLog* l = TraceLog()) {
      ZvWriteMaskedWndMessage(*l, u"TZCLDBGrid." + name + u".ExceptMessage:" + tag, Message, logDebug);
      l->WriteException(u"TZCLDBGrid." + name + u".Exception:" + tag, e, logError);
    }
    throw;
  }
  if (TZvCustomLog* l = TraceLog())
    ZvWriteMaskedWndMessage(*l, u"TZCLDBGrid." + name + u"_After :" + tag, Message, logDebug);
}

void TZCLDBGrid::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      TracedHandler(u"WMPaint", Message, [&] { TZCLCustDBGrid::Dispatch(Message); });
      return;
    case WM_NCPAINT:
      TracedHandler(u"WMNCPaint", Message, [&] { TZCLCustDBGrid::Dispatch(Message); });
      return;
    case WM_ZV_STYLECHANGED:
      // The state colours follow the new style.
      fCell->ResetColors();
      Invalidate();
      break;
    case WM_CONTEXTMENU:
      // An LParam of -1 means the menu was asked for from the keyboard, with no mouse position to
      // test.
      if (TZCLCustDBGrid::Options().Contains(dgTitles) && fTitleButtons && Message.LParam != -1) {
        const TPoint p = ScreenToClient({ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)});
        const TGridCoord cell = MouseCoord(p.X, p.Y);
        // No popup menu over the title buttons.
        if (cell.X >= 0 && cell.Y >= 0 && cell.Y < TitleOffset()) {
          Message.Result = 1;
          return;
        }
      }
      break;
  }
  TZCLCustDBGrid::Dispatch(Message);
}

void uZCLDBGridInitialization() {
  if (gDBGridUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustDBGrid>(u"TZCLCustDBGrid", ZvClassInfo<TCustomControl>());
  TZvClassBuilder<TZCLDBGrid>(u"TZCLDBGrid", ZvClassInfo<TZCLCustDBGrid>()).Owned();
  ZvRegisterControlHook(u"TZCLDBGrid", kDBGridHookClass);
  // The sort markers in the framework's colours.
  TZvDBGridPainter::SortColor = [] { return TZCLDBGrid::StyleColor(u"acl_SortingColumnTitleFont", clWindowText); };
  TZvDBGridPainter::OutlineColor = [] { return StyleServices()->GetStyleFontColor(sfHeaderSectionTextNormal); };
}

void uZCLDBGridFinalization() {
  // A stop without a start is ignored, and only the last of nested stops undoes the set-up.
  if (gDBGridUnitStarts == 0 || --gDBGridUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLDBGrid", kDBGridHookClass);
  // Plain functions take over, so the painter still has a colour to ask for and no longer reaches
  // StyleColor.
  TZvDBGridPainter::SortColor = [] { return clWindowText; };
  TZvDBGridPainter::OutlineColor = [] { return clWindowText; };
}

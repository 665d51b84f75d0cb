// How the framework grid paints: titles with their separators and sort
// markers, the image column, two-field columns, protected and null values,
// the indicator and the row heights; and how a computed column paints its
// cells (formatted text, back-fill rectangles, check boxes, percentage
// bars and differences).
#include <algorithm>
#include <cmath>

#include "Styles.h"
#include "Themes.h"
#include "WinApi.h"
#include "iDatasetDataProtection.h"
#include "iZCLFunc.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "iZelvo.h"
#include "uCoreFunc.h"
#include "uObjectHandles.h"
#include "uSysEventHook.h"
#include "uVisualEffects.h"
#include "uZvDBGrid.h"

namespace {

constexpr const char16_t* kCanvasHook = u"CanvasForUserDefColumn_Hook";

bool IsTwoFieldName(const UnicodeString& AName) { return !AName.empty() && AName[0] == u'$'; }

// Whether the data set lets the field be shown.
bool FieldAccessible(TField* AField) {
  if (!AField || !AField->DataSet()) return true;
  auto* protection = SupportsPtr<IZvDatasetDataProtection>(AField->DataSet());
  return !protection || protection->AccessibleByField(AField);
}

// Puts the canvas's pen and brush colours (and the brush style) back when
// it leaves scope.
struct TCanvasColorsKeeper {
  TCanvas* C;
  TColor Pen, Brush;
  TBrushStyle Style;
  explicit TCanvasColorsKeeper(TCanvas* ACanvas)
      : C(ACanvas), Pen(ACanvas->Pen.Color()), Brush(ACanvas->Brush.Color()), Style(ACanvas->Brush.Style()) {}
  ~TCanvasColorsKeeper() {
    C->Pen.SetColor(Pen);
    C->Brush.SetColor(Brush);
    C->Brush.SetStyle(Style);
  }
};

struct TBrushStyleKeeper {
  TCanvas* C;
  TBrushStyle Style;
  explicit TBrushStyleKeeper(TCanvas* ACanvas) : C(ACanvas), Style(ACanvas->Brush.Style()) {}
  ~TBrushStyleKeeper() { C->Brush.SetStyle(Style); }
};

struct TDCKeeper {
  TCanvas* C;
  int Saved;
  explicit TDCKeeper(TCanvas* ACanvas) : C(ACanvas), Saved(ACanvas->SaveDC()) {}
  ~TDCKeeper() { C->RestoreDC(Saved); }
};

}  // namespace

void ZvSplitTwoFieldName(const UnicodeString& AName, UnicodeString& AFirst, UnicodeString& ASecond) {
  const UnicodeString rest = AName.substr(1);
  const size_t cut = rest.find(u'$');
  AFirst = cut == UnicodeString::npos ? rest : rest.substr(0, cut);
  ASecond = cut == UnicodeString::npos ? UnicodeString() : rest.substr(cut + 1);
}

// ---------------------------------------------------------------------------
// The image column

void TZvDBGrid::SetImages(TImageList* Value) {
  // A list being freed has let its links go already.
  if (fImages && fImageChangeLink->Sender == fImages) fImages->UnRegisterChanges(fImageChangeLink.get());
  fImages = Value;
  if (fImages) {
    fImages->RegisterChanges(fImageChangeLink.get());
    fImages->FreeNotification(this);
  }
  UpdateGridImageColumn();
}

void TZvDBGrid::SetImageFieldName(const UnicodeString& Value) {
  if (Value == fImageFieldName) return;
  fImageFieldName = Value;
  UpdateGridImageColumn();
}

void TZvDBGrid::UpdateGridImageColumn() {
  if (ComponentState().Contains(csDesigning)) return;
  DisableCheckColumnsDefinition();
  TZvScopeExit atEnd([&] { EnableCheckColumnsDefinition(); });
  if (TColumn* old = fImageColumn) {
    fImageColumn = nullptr;
    delete old;
    LayoutChanged();
  }
  if (!fImageFieldName.empty() && fImages) {
    TColumn* column = Columns()->Add();
    fImageColumn = column;
    column->SetIndex(0);
    column->SetWidth(fImages->Width() + GetOffs());
    // The fixed columns now count it.
    LayoutChanged();
    if (HandleAllocated()) PostMessageW(Handle(), WM_SIZE, 0 /* SIZE_RESTORED */, 0);
  }
}

int TZvDBGrid::GetOffs() {
  const TDBGridOptions o = Options();
  return o.Contains(dgColLines) && o.Contains(dgRowLines) ? 2 : 0;
}

int TZvDBGrid::GetFixedColCount() { return TZCLDBGrid::GetFixedColCount() + (fImageColumn ? 1 : 0); }

void TZvDBGrid::DrawImage(TCanvas* ACanvas, const TRect& ARect, int AIndex, bool AIsFixed) {
  if (!fImages || fImages->Count() == 0) return;
  TRect r = ARect;
  const TColor kept = ACanvas->Brush.Color();
  if (AIsFixed) {
    const bool custom = TStyleManager::IsCustomStyleActive();
    if (!StyleServices()->Enabled())
      ACanvas->Brush.SetColor(FixedColor());
    else if (custom)
      ACanvas->Brush.SetColor(GridCanvas()->Pixel(ARect.Left, ARect.Top));
    else
      ACanvas->Brush.SetColor(StyleServices()->GetStyleColor(scGrid));
    if (!custom && AIndex > 0) r = Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    ACanvas->FillRect(r);
  }
  ACanvas->Brush.SetColor(kept);
  if (AIndex <= 0) return;
  const int image = std::min(AIndex, fImages->Count()) - 1;
  fImages->Draw(*ACanvas, r.Left + (r.Right - r.Left - fImages->Width()) / 2, (r.Top + r.Bottom - fImages->Height()) / 2,
                image, true);
}

// ---------------------------------------------------------------------------
// Cells

bool TZvDBGrid::IsSystemStyleDrawing() { return ZvGetShowVerticalLineOnGrid(); }

uint8_t TZvDBGrid::GridRowHeightDisplay() { return ZvGetGridRowHeightDisplay(); }

int TZvDBGrid::GetMinTitleHeight() {
  switch (GridRowHeightDisplay()) {
    case 0: return 30;
    case 1: return 25;
    default: return TZCLDBGrid::GetMinTitleHeight();
  }
}

int TZvDBGrid::GetMinRowHeight() {
  switch (GridRowHeightDisplay()) {
    case 0: return 25;
    case 1: return 20;
    default: return TZCLDBGrid::GetMinRowHeight();
  }
}

void TZvDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  const int dataCol = ACol - IndicatorOffset();
  TColumn* column = nullptr;
  TField* field = nullptr;
  bool down = false;
  if (dataCol >= 0 && dataCol < Columns()->Count()) {
    column = Columns()->Items(dataCol);
    field = column->Field();
    down = AState.Contains(gdPressed) && TitleButtons() && PressedCol() == column;
  }
  bool showMarker = false;
  TZvSortState sortState{sstZvNone};
  TSortMarker marker = smNA;
  TGridDrawState state = AState;
  ZvCell()->GetSortProperties(column, down, showMarker, sortState, marker, field, state, ACol, ARow);
  DrawCellWithSortState(ACol, ARow, ARect, state, sortState);

  TCanvas* c = GridCanvas();
  bool separator = false;
  // Row 0 is the title row only while titles show.
  if (ARow == 0 && Options().Contains(dgTitles) && column && marker != smDown && marker != smUp &&
      !SuppressTitleColumnsSeparators) {
    c->Brush.SetColor(StyleColor(u"acl_GridLineColor", clBtnShadow));
    const int x = IsSystemStyleDrawing() ? ARect.Right + 1 : ARect.Right;
    c->FrameRect(Rect(x, ARect.Top + 3, x, ARect.Bottom - 3));
    separator = true;
  }
  if (showMarker && dataCol >= 0) {
    const TRect text = TitleTextRect(dataCol, ARect, state);
    TRect r = Rect(text.Right + 3, separator ? ARect.Top + 3 : ARect.Top, text.Right + 13,
                   separator ? ARect.Bottom - 3 : ARect.Bottom + 1);
    const int d = GetOffs() ? 2 : 1;
    r = Rect(r.Left + d, r.Top + d, r.Right - d, r.Bottom - d);
    r.Bottom -= GridLineWidth();
    fPainter->DrawSortMarker(marker, r, *c);
  }
}

void TZvDBGrid::DrawTwoFieldCell(const TRect& ARect, const UnicodeString& AFieldName) {
  TDataSet* ds = GetDataSet();
  if (!ds) return;
  UnicodeString firstName, secondName;
  ZvSplitTwoFieldName(AFieldName, firstName, secondName);
  TField* first = ds->FindField(firstName);
  TField* second = first ? ds->FindField(secondName) : nullptr;
  if (!first || !second) return;
  const UnicodeString text1 = FieldDisplayText(first), text2 = FieldDisplayText(second);
  TCanvas* c = GridCanvas();
  const int w = static_cast<int>(std::ceil(c->TextWidth(u"Wy") * second->DisplayWidth() / 2.0));
  const int y = ARect.Top + (ARect.Height() - c->TextHeight(u"Wy")) / 2;
  c->TextRect(ARect, ARect.Right - w - c->TextWidth(text1) - 6, y, text1);
  TRect r = Rect(ARect.Right - w - 2, ARect.Top, ARect.Right - 2, ARect.Bottom);
  r.Right = std::min(r.Right, ClientWidth() - EdgeHorizontal());
  c->TextRect(r, r.Left, y, text2);
}

void TZvDBGrid::DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
  if (Column && Column == fImageColumn) {
    TDataSet* ds = GetDataSet();
    if (ds) DrawImage(GridCanvas(), Rect, ds->FieldByName(fImageFieldName)->AsInteger(), true);
    return;
  }
  TZCLDBGrid::DrawColumnCell(Rect, DataCol, Column, State);
  auto* column = dynamic_cast<TZvColumn*>(Column);
  TZvColExtender* ext = column ? column->ColExtender() : nullptr;
  if (ext && !State.Contains(gdFixed) && (ext->GetActive() || ext->ActiveOnSystem())) {
    ext->Draw(Rect, State);
    return;
  }
  if (Column && IsTwoFieldName(Column->FieldName())) DrawTwoFieldCell(Rect, Column->FieldName());
}

TAlignment TZvDBGrid::ColumnAlignment(int DataCol) {
  if (DataCol >= 0 && DataCol < Columns()->Count() && IsTwoFieldName(Columns()->Items(DataCol)->FieldName()))
    return taRightJustify;
  return TZCLDBGrid::ColumnAlignment(DataCol);
}

void TZvDBGrid::DrawStyleCellText(TCanvas& ACanvas, const TRect& ARect, const UnicodeString& AText, bool AIsTitle,
                                  uint32_t AFormat) {
  if (AIsTitle)
    CFxCanvas::TextRectCondens(&ACanvas, ARect, AText, AFormat);
  else
    TZCLDBGrid::DrawStyleCellText(ACanvas, ARect, AText, AIsTitle, AFormat);
}

UnicodeString TZvDBGrid::GetFieldDisplayText(TField* AField) {
  if (!FieldAccessible(AField)) return SZvMaskedValue;
  if (AField->DataType() == ftDateTime && !AField->IsNull() && AField->AsDateTime() == CFxDate::NullDate())
    return u"";
  // A memo shows its text; binary data keeps the platform's marker, never
  // its bytes as text.
  if (AField->DataType() == ftMemo || AField->DataType() == ftWideMemo) return AField->AsString();
  return TZCLDBGrid::GetFieldDisplayText(AField);
}

bool TZvDBGrid::CanEditShow() {
  if (LayoutLock() == 0 && !FieldAccessible(SelectedField())) return false;
  return TZCLDBGrid::CanEditShow();
}

void TZvDBGrid::GetIndicatorKind(int ARow, TRect& ARect, int& AKind) {
  ARect = Rect(ARect.Left + 1, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1);
  TGridDataLink* link = DataLink();
  const int dataRow = ARow - TitleOffset();
  bool highlighted = false;
  if (GetDataSet() && link->Active()) {
    const int saved = link->ActiveRecord();
    TZvScopeExit atEnd([&] { link->SetActiveRecord(saved); });
    link->SetActiveRecord(dataRow);
    highlighted = Options().Contains(dgMultiSelect) && link->Active() && ActiveRowSelected();
  }
  AKind = -1;
  const bool current = link->Active() && link->ActiveRecord() == dataRow;
  if (current) {
    switch (link->DataSet()->State()) {
      case dsBrowse: AKind = 0; break;
      case dsEdit: AKind = 1; break;
      case dsInsert: AKind = 2; break;
      default: break;
    }
  }
  if ((AKind == 0 || AKind == -1) && highlighted) AKind = current ? 4 : 3;
}

// ---------------------------------------------------------------------------
// Computed cells

bool TZvColExtender::IsFocusedCell(TGridDrawState AState) {
  IRef<IZvGridToColumnConnector> grid = fColumn ? fColumn->GetGrid() : nullptr;
  if (!grid || !grid->Focused()) return false;
  return AState.Contains(gdSelected) || AState.Contains(gdFocused) || grid->GetActiveRecord() + 1 == grid->GetRow();
}

TRect TZvColExtender::GetBoxRect(const TRect& ARect, int AIndent, const TSize& ASize) {
  TRect r;
  if (ARect.Height() < ASize.cy) {
    r.Top = ARect.Top;
    r.Bottom = ARect.Bottom;
  } else {
    r.Top = ARect.Top + (ARect.Height() - ASize.cy) / 2;
    r.Bottom = r.Top + ASize.cy;
  }
  if (ARect.Width() < ASize.cx) {
    r.Left = ARect.Left;
    r.Right = ARect.Right;
    return r;
  }
  switch (fColumn ? fColumn->GetAlignment() : taLeftJustify) {
    case taRightJustify: r.Left = ARect.Right - ASize.cx - AIndent; break;
    case taCenter: r.Left = ARect.Left + (ARect.Width() - ASize.cx) / 2; break;
    default: r.Left = ARect.Left + AIndent; break;
  }
  r.Right = r.Left + ASize.cx;
  return r;
}

void TZvColExtender::DrawRoundRect(TCanvas* ACanvas, const TRect& ARect, TGridDrawState, TColor AColor) {
  TCanvasColorsKeeper keep(ACanvas);
  ACanvas->Pen.SetColor(AColor);
  ACanvas->Brush.SetColor(AColor);
  ACanvas->RoundRect(Rect(ARect.Left + 3, ARect.Top + 3, ARect.Right - 3, ARect.Bottom - 3), 3, 3);
}

void TZvColExtender::DrawCellText(TCanvas* ACanvas, const TRect& ARect, TGridDrawState AState,
                                  const UnicodeString& AText) {
  IRef<IZvGridToColumnConnector> grid = fColumn->GetGrid();
  int back = -1;
  const int indent = ACanvas->TextWidth(u" ");
  const int y = (ARect.Height() - ACanvas->TextHeight(AText)) / 2;
  const bool byExpression = !ZRLString::IsBlank(fExpressionBackColor);
  bool expressionDone = false;
  if (IsFocusedCell(AState)) {
    grid->DefaultDrawColumnCell(ARect, fColumn->GetIndex(), fColumn->GetInstance(), AState);
  } else if (!grid->ActiveRowSelected()) {
    const bool conditional = fConditionalFormat && EvalCondition();
    TFontStyles styles = ACanvas->Font.Style();
    if (conditional ? fCondBold : fBold) styles.Include(fsBold);
    if (conditional ? fCondItalic : fItalic) styles.Include(fsItalic);
    ACanvas->Font.SetStyle(styles);
    if (IsNormalCell(AState) && (conditional ? fIsCondForeColor : fIsForeColor))
      ACanvas->Font.SetColor(static_cast<TColor>(conditional ? fCondForeColor : fForeColor));
    if (conditional ? fIsCondBackColor : fIsBackColor) back = conditional ? fCondBackColor : fBackColor;
    if (byExpression) {
      back = EvalExpressionBackColor();
      expressionDone = true;
    }
    if (back != -1 && !fBackFillRectangle && IsNormalCell(AState)) ACanvas->Brush.SetColor(static_cast<TColor>(back));
  }
  if (fBackFillRectangle && byExpression && !expressionDone) back = EvalExpressionBackColor();
  const int w = ACanvas->TextWidth(AText);
  int x;
  switch (fColumn->GetAlignment()) {
    case taRightJustify: x = ARect.Right - w - indent; break;
    case taCenter: x = ARect.Left + ARect.Width() / 2 - w / 2; break;
    default: x = ARect.Left + indent; break;
  }
  if (fBackFillRectangle) {
    // A rectangle of no colour is not painted; the text still is.
    if (back != -1) DrawRoundRect(ACanvas, ARect, AState, static_cast<TColor>(back));
    TBrushStyleKeeper keep(ACanvas);
    ACanvas->Brush.SetStyle(bsClear);
    if (fIsForeColor) ACanvas->Font.SetColor(static_cast<TColor>(fForeColor));
    ACanvas->TextOut(x, ARect.Top + y, AText);
  } else {
    ACanvas->TextRect(ARect, x, ARect.Top + y, AText);
  }
}

void TZvColExtender::DrawCellBackground(TCanvas* ACanvas, const TRect& ARect, TGridDrawState AState) {
  IRef<IZvGridToColumnConnector> grid = fColumn->GetGrid();
  if (IsFocusedCell(AState)) {
    if (StyleServices()->Enabled())
      ACanvas->Brush.SetColor(StyleServices()->GetSystemColor(TZCLDBGrid::StyleColor(
          grid->ActiveRowSelected() ? u"acl_ActiveSelectedRecordHavingFocusBack" : u"acl_ActiveRecordHavingFocusBack",
          clHighlight)));
    else
      ACanvas->Brush.SetColor(clHighlight);
    ACanvas->FillRect(ARect);
    return;
  }
  if (grid->ActiveRowSelected()) return;
  ACanvas->Brush.SetColor(grid->GetColor());
  if (fConditionalFormat && EvalCondition()) {
    if (fIsCondBackColor) ACanvas->Brush.SetColor(static_cast<TColor>(fCondBackColor));
  } else if (fIsBackColor) {
    ACanvas->Brush.SetColor(static_cast<TColor>(fBackColor));
  }
  ACanvas->FillRect(ARect);
}

void TZvColExtender::DrawCheckBox(TCanvas* ACanvas, const TRect& ARect, TGridDrawState AState, bool AChecked,
                                  bool AEnabled) {
  DrawCellBackground(ACanvas, ARect, AState);
  const int indent = ACanvas->TextWidth(u" ");
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled() || style->IsSystemStyle()) {
    const TRect box = GetBoxRect(ARect, indent, TSize{14, 14});
    UINT state = DFCS_BUTTONCHECK;
    if (!AEnabled)
      state |= DFCS_INACTIVE;
    else if (AChecked)
      state |= DFCS_CHECKED;
    DrawFrameControl(ACanvas->Target(), box, DFC_BUTTON, state);
    return;
  }
  const TThemedButton element =
      !AEnabled ? tbCheckBoxMixedNormal : (AChecked ? tbCheckBoxCheckedNormal : tbCheckBoxUncheckedNormal);
  const TThemedElementDetails details = style->GetElementDetails(element);
  TSize size{13, 13};
  style->GetElementSize(ACanvas->Target(), details, esActual, size);
  TRect box = GetBoxRect(ARect, indent, size);
  box.Left -= 1;
  box.Right -= 1;
  TDCKeeper keep(ACanvas);
  ACanvas->Target()->IntersectClipRect(box);
  style->DrawElement(ACanvas->Target(), details, box);
}

void TZvColExtender::DrawPercentBar(TCanvas* ACanvas, const TRect& ARect, TGridDrawState, double AValue,
                                    const UnicodeString& AText) {
  IRef<IZvGridToColumnConnector> grid = fColumn->GetGrid();
  const TColor gridColor = grid->GetColor();
  ACanvas->Brush.SetColor(gridColor);
  ACanvas->FillRect(ARect);
  // Rounded to the nearest pixel, ties to even.
  const double width = ARect.Right - ARect.Left;
  double cut = std::nearbyint(width * (1.0 - AValue));
  // Beyond the cell either way is the same edge (and no number is none).
  if (!std::isfinite(cut)) cut = std::isnan(cut) ? width : (cut > 0 ? width + 1 : -1);
  cut = std::clamp(cut, -1.0, width + 1);
  const int edge = ARect.Right - static_cast<int>(cut);
  const bool over = edge > ARect.Right;
  TRect bar = Rect(ARect.Left + 1, ARect.Top + 1, over ? ARect.Right : edge, ARect.Bottom - 1);
  if (bar.Right < bar.Left) bar.Right = bar.Left;
  TColor color;
  if (over)
    color = fIsOver100Color ? static_cast<TColor>(fOver100Color) : TZCLDBGrid::StyleColor(u"acl_SignalColor_Red", clRed);
  else if (fConditionalFormat && fIsCondForeColor && EvalCondition())
    color = static_cast<TColor>(fCondForeColor);
  else if (fIsForeColor)
    color = static_cast<TColor>(fForeColor);
  else
    color = TZCLDBGrid::StyleColor(u"acl_SignalColor_Green", clGreen);
  ACanvas->Brush.SetColor(color);
  ACanvas->FillRect(bar);
  const TColor restColor = fIsBackColor ? static_cast<TColor>(fBackColor) : gridColor;
  TRect rest = Rect(bar.Right, bar.Top, ARect.Right <= 1 ? ARect.Right : ARect.Right - 1, bar.Bottom);
  rest.Left = std::max(rest.Left, ARect.Left);
  rest.Right = std::min(rest.Right, ARect.Right);
  ACanvas->Brush.SetColor(restColor);
  if (rest.Right > rest.Left) ACanvas->FillRect(rest);
  if (over) {
    TCanvasColorsKeeper keep(ACanvas);
    const int e = ARect.Right - 1, t = bar.Top, b = bar.Bottom;
    ACanvas->Pen.SetColor(clWindow);
    ACanvas->Brush.SetColor(restColor);
    ACanvas->Polygon({{e - 5, t}, {e - 1, t}, {e - 1, b - 1}, {e - 5, b - 1}, {e - 1, t + (b - t - 1) / 2}, {e - 5, t}});
  }
  if (fDisplayPercent) {
    TBrushStyleKeeper keep(ACanvas);
    ACanvas->Font.SetColor(clWindowText);
    ACanvas->Brush.SetStyle(bsClear);
    ACanvas->TextOut(ARect.Left + (ARect.Width() - ACanvas->TextWidth(AText)) / 2 + 1,
                     ARect.Top + (ARect.Height() - ACanvas->TextHeight(AText)) / 2, AText);
  }
}

void TZvColExtender::DrawDifference(TCanvas* ACanvas, const TRect& ARect, TGridDrawState AState,
                                    const UnicodeString& AText) {
  UnicodeString rest = AText;
  const size_t minus = rest.find(u'-');
  if (minus != UnicodeString::npos) rest.erase(minus, 1);
  DrawCellText(ACanvas, ARect, AState, rest);
  UnicodeString sign;
  if (minus != UnicodeString::npos)
    sign = u"-";
  else if (AText.find_first_of(u"123456789") != UnicodeString::npos)
    sign = u"+";
  if (sign.empty()) return;
  const int indent = ACanvas->TextWidth(u" ");
  const TRect r = Rect(ARect.Left, ARect.Top, ARect.Left + indent + ACanvas->TextWidth(sign), ARect.Bottom);
  ACanvas->TextRect(r, ARect.Left + indent, ARect.Top + 2, sign);
}

void TZvColExtender::Draw(TRect ARect, TGridDrawState AState) {
  fGridDrawState = AState;
  IRef<IZvGridToColumnConnector> grid = fColumn ? fColumn->GetGrid() : nullptr;
  if (!grid) return;
  TCanvas* c = grid->GetCanvas();
  const UnicodeString name = fColumn->GetFieldName();
  if (fActiveOnSystem && IsTwoFieldName(name)) {
    TDataSet* ds = grid->GetDataSet();
    if (!ds) return;
    UnicodeString firstName, secondName;
    ZvSplitTwoFieldName(name, firstName, secondName);
    TField* first = ds->FieldByName(firstName);
    TField* second = ds->FieldByName(secondName);
    UnicodeString text1 = first->DisplayText();
    const UnicodeString text2 = second->DisplayText();
    const int w2 = second->DisplayWidth();
    DrawCellText(c, ARect, AState, u"");
    TBrushStyleKeeper keep(c);
    const int room = static_cast<int>(std::ceil(c->TextWidth(u"Wy") * w2 / 2.0));
    auto space = [&] { return ARect.Width() - room - c->TextWidth(text1) - 6; };
    int s = space();
    while (s < 0 && !text1.empty()) {
      text1.erase(0, 1);
      s = space();
    }
    const int y = (ARect.Height() - c->TextHeight(u"Wy")) / 2;
    c->Brush.SetStyle(bsClear);
    c->TextOut(ARect.Left + s, ARect.Top + y, text1);
    c->TextOut(ARect.Right - room - 2, ARect.Top + y, text2);
    return;
  }
  const TZvEvalDisplayResult value = GetDisplayValue(grid->GetDataSet());
  // The system-event script may change the canvas's font and brush.
  if (IRef<IZvObjectSpace> space = grid->GetObjectSpace()) {
    if (IRef<IZvContext> context = ZvGetContext(IRef<IInterface>(space))) {
      Variant params = VarArrayOf({Variant(ZvObjectAsIntForScript(grid->GetInstance())),
                                   Variant(TZvObjectHandles::HandleOfAddress(c))});
      ZvRunSystemEventHook(context, kCanvasHook, params);
    }
  }
  if (value.ExceptionType == ZvEvETDataProtection) {
    if (fDisplayType == uddtCheck)
      DrawCheckBox(c, ARect, AState, value.DataBool, false);
    else
      DrawCellText(c, ARect, AState, SZvMaskedValue);
    return;
  }
  switch (fDisplayType) {
    case uddtCheck: DrawCheckBox(c, ARect, AState, value.DataBool, true); break;
    case uddtPercent: DrawPercentBar(c, ARect, AState, value.DataExt, value.Data); break;
    case uddtDifferenceInQuantity: DrawDifference(c, ARect, AState, value.Data); break;
    default: DrawCellText(c, ARect, AState, value.Data); break;
  }
}

// ---------------------------------------------------------------------------
// A column of its own kind of extender

void ZvEnsureZvColumnClasses();

TZvColumn::TZvColumn(TCollection* Collection, std::unique_ptr<TZvColExtender> AExtender)
    : TZvColumnExtenderHolder(std::move(AExtender)), TColumn(Collection) {
  fColExtender->SetColumnConnector(this);
  ZvEnsureZvColumnClasses();
}

// The heading item (a section heading in the heading colours, underlined
// across the whole item) and the colour texts of stored definitions.
#include "Canvas.h"
#include "Forms.h"
#include "Graphics.h"
#include "iDPIScaling.h"
#include "iZCLFunc.h"
#include "uMovablePanels.h"
#include "uZvLabel.h"

TZvLabelMovablePanel::TZvLabelMovablePanel(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
  fIndent = 8;
  fColorSourceType = 0;
  fPanelUnderLine = true;
}

HRESULT TZvLabelMovablePanel::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvPanelUnderlining::IID) {
    *obj = static_cast<IZvPanelUnderlining*>(this);
    _AddRef();
    return S_OK;
  }
  return TZvCustomEditMovablePanel::QueryInterface(iid, obj);
}

void TZvLabelMovablePanel::Paint() {
  TZvCustomEditMovablePanel::Paint();
  TZvCanvas* canvas = Canvas();
  if (!canvas || !GetPanelUnderLine()) return;
  TColor line = clBtnShadow;
  try {
    line = ZCLStyleColor(u"acl_MovablePanelHeadingUnderline");
  } catch (const Exception&) {
    // No style manager in the slot: the system's shadow.
  }
  canvas->SetPenColor(line);
  canvas->Polyline({TPoint{0, Height() - 4}, TPoint{Width() - 1, Height() - 4}});
}

UnicodeString TZvLabelMovablePanel::GetCaptionOfTheGroup() { return GetInLabel_Caption(); }

void TZvLabelMovablePanel::ChangeLabelAlignment(bool) {
  fInLabel->SetAlignment(taLeftJustify);
  fInLabel->SetAutoSize(true);
}

bool TZvLabelMovablePanel::GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) {
  const bool result = TZvCustomEditMovablePanel::GetColors(AForColor, ABckColor, AHeaderOrComponent);
  AHeaderOrComponent = 0;
  return result;
}

void TZvLabelMovablePanel::SetColors(TColor AForColor, TColor ABckColor, int AWhich) {
  TZvCustomEditMovablePanel::SetColors(AForColor, ABckColor, AWhich);
  Repaint();
}

bool TZvLabelMovablePanel::GetPanelUnderLine() {
  if (fColorSourceType == 0)
    if (auto* set = dynamic_cast<IZvDefPanelColorSet*>(Parent())) return set->GetHeadingPanelUnderline();
  return fPanelUnderLine;
}

void TZvLabelMovablePanel::SetPanelUnderLine(bool AValue) {
  if (fColorSourceType != 0)
    fPanelUnderLine = AValue;
  else if (auto* set = dynamic_cast<IZvDefPanelColorSet*>(Parent()))
    set->SetHeadingPanelUnderline(AValue);
  Repaint();
}

void TZvLabelMovablePanel::SetLabelStyle(int AStyle, bool AOn) {
  TFontStyles styles = fInLabel->Font().Style();
  const auto style = static_cast<TFontStyle>(AStyle);
  if (AOn)
    styles.Include(style);
  else
    styles.Exclude(style);
  fInLabel->Font().SetStyle(styles);
}

bool TZvLabelMovablePanel::InLabel_Bold() { return fInLabel->Font().Style().Contains(fsBold); }
void TZvLabelMovablePanel::SetInLabel_Bold(bool AValue) { SetLabelStyle(fsBold, AValue); }
bool TZvLabelMovablePanel::InLabel_Italic() { return fInLabel->Font().Style().Contains(fsItalic); }
void TZvLabelMovablePanel::SetInLabel_Italic(bool AValue) { SetLabelStyle(fsItalic, AValue); }
bool TZvLabelMovablePanel::InLabel_Underline() { return fInLabel->Font().Style().Contains(fsUnderline); }
void TZvLabelMovablePanel::SetInLabel_Underline(bool AValue) { SetLabelStyle(fsUnderline, AValue); }

int TZvLabelMovablePanel::InLabel_Size() { return fInLabel->Font().Size(Screen()->PixelsPerInch()); }

void TZvLabelMovablePanel::SetInLabel_Size(int AValue) {
  fInLabel->Font().SetSize(CFxDPIScaling::DescaleByFontHeight(AValue), Screen()->PixelsPerInch());
}

TColor ZvStringToColor(const UnicodeString& AText) { return StringToColor(AText); }

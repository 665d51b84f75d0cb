// The code item, whose code edit lays its inner edits out on the item, the
// heading item (a section heading in the heading colours, underlined
// across the whole item) and the colour texts of stored definitions.
#include <algorithm>

#include "Canvas.h"
#include "Forms.h"
#include "Graphics.h"
#include "iDPIScaling.h"
#include "iZCLFunc.h"
#include "uCtlFunc.h"
#include "uZvCodeEdit.h"
#include "uMovablePanels.h"
#include "uZvLabel.h"

// Colour source 0 takes the heading colours of the surrounding definable panel. While it stays 0
// and the parent offers a colour set, the underline flag set here is not consulted, because
// GetPanelUnderLine asks the parent instead.
TZvLabelMovablePanel::TZvLabelMovablePanel(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
  fIndent = 8;
  fColorSourceType = 0;
  fPanelUnderLine = true;
}

// Adds the underlining interface to those the base answers. The reference is counted before
// returning, as COM expects of a successful query, so the caller has to release it.
HRESULT TZvLabelMovablePanel::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvPanelUnderlining::IID) {
    *obj = static_cast<IZvPanelUnderlining*>(this);
    _AddRef();
    return S_OK;
  }
  return TZvCustomEditMovablePanel::QueryInterface(iid, obj);
}

// The inherited painting comes first, otherwise it could cover the line. The line lies 4 pixels
// above the bottom edge: an item 24 high gets it at y = 20.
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

// The argument is ignored: a heading stays left-aligned and sized to its text even when the other
// items move their labels to the right.
void TZvLabelMovablePanel::ChangeLabelAlignment(bool) {
  fInLabel->SetAlignment(taLeftJustify);
  fInLabel->SetAutoSize(true);
}

// The base reports 1, the component group, so the value is overwritten with 0 after the call.
// These are the same numbers RedrawColors uses for heading and component colours.
bool TZvLabelMovablePanel::GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) {
  const bool result = TZvCustomEditMovablePanel::GetColors(AForColor, ABckColor, AHeaderOrComponent);
  AHeaderOrComponent = 0;
  return result;
}

void TZvLabelMovablePanel::SetColors(TColor AForColor, TColor ABckColor, int AWhich) {
  TZvCustomEditMovablePanel::SetColors(AForColor, ABckColor, AWhich);
  Repaint();
}

// With source 0 the direct parent decides, if it offers a colour set; ancestors further up are not
// searched, unlike in GetDefPanelColorSet. In the remaining cases the item's own flag counts.
bool TZvLabelMovablePanel::GetPanelUnderLine() {
  if (fColorSourceType == 0)
    if (auto* set = dynamic_cast<IZvDefPanelColorSet*>(Parent())) return set->GetHeadingPanelUnderline();
  return fPanelUnderLine;
}

// Mirrors the getter: with source 0 the value goes to the parent's colour set, so it also reaches
// other headings there that use source 0. The item's own flag changes only with another source.
void TZvLabelMovablePanel::SetPanelUnderLine(bool AValue) {
  if (fColorSourceType != 0)
    fPanelUnderLine = AValue;
  else if (auto* set = dynamic_cast<IZvDefPanelColorSet*>(Parent()))
    set->SetHeadingPanelUnderline(AValue);
  Repaint();
}

// Changes one style and keeps the rest by altering a copy of the set and writing it back whole.
// Switching italic on for a bold label gives bold and italic; switching bold off then leaves
// italic. AStyle has to be a TFontStyle value, since it is cast unchecked.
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

// The value is descaled before it reaches the font. Getter and setter both pass the screen's
// pixels per inch, so they convert on the same basis.
void TZvLabelMovablePanel::SetInLabel_Size(int AValue) {
  fInLabel->Font().SetSize(CFxDPIScaling::DescaleByFontHeight(AValue), Screen()->PixelsPerInch());
}

TColor ZvStringToColor(const UnicodeString& AText) { return StringToColor(AText); }

// ---------------------------------------------------------------------------
// Code item

TZvCodeEditMovablePanel::TZvCodeEditMovablePanel(TComponent* AOwner) : TZvCustomEditMovablePanel(AOwner) {
  // A starting size only: the fit further down may widen the item to hold the code edit.
  SetHeight(24);
  SetWidth(300);
  fInReadOnly = false;
  fInCodeEdit = new TZvCodeEdit(this);
  fInCodeEdit->SetParentPanel(this);
  // The edit starts at the label column or 6 pixels behind the label, whichever is further right.
  // With a distance of 100 and a label at 5 that is 60 wide, the larger of 100 and 71 gives 100.
  fInCodeEdit->SetLeftOffset(std::max(DefaultLeftDistance(), fInLabel->Left() + fInLabel->Width() + 6));
  fInCodeEdit->SetHeight(23);
  fInCodeEdit->SetBodyLen(20);
  fInCodeEdit->SetTop(std::max(0, (Height() - fInCodeEdit->Height()) / 2));
  // Either the item grows or the edit does, leaving 4 pixels at the right. At width 300 and offset
  // 100 the room is 196: an edit 250 wide makes the item 354 wide, while one 150 wide is stretched
  // to 196.
  const int room = Width() - fInCodeEdit->LeftOffset() - 4;
  if (room < fInCodeEdit->Width())
    SetWidth(fInCodeEdit->Width() + fInCodeEdit->LeftOffset() + 4);
  else
    fInCodeEdit->SetWidth(room);
  // The edit's events enter the base's forwarding methods. Change and exit also post the
  // re-evaluation of the layout conditions there, so bypassing these methods would lose it.
  fInCodeEdit->OnClick = [this](TObject* S) { InEditClick(S); };
  fInCodeEdit->OnChangeAnyEdit = [this](TObject* S) { InEditChange(S); };
  fInCodeEdit->OnExitAnyEdit = [this](TObject* S) { InEditExit(S); };
}

// The edit is not deleted here; it was created with this item as its owner.
TZvCodeEditMovablePanel::~TZvCodeEditMovablePanel() { fInCodeEdit = nullptr; }

TDataSource* TZvCodeEditMovablePanel::GetInEdit_DataSource() { return fInCodeEdit->DataSource(); }

// The edit gets the source before the base runs, because the base works out the label caption from
// the bound field afterwards.
void TZvCodeEditMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  fInCodeEdit->SetDataSource(AValue);
  TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
}

// Reaches the inner edits through the child controls, so a control added to the item later has the
// state only after the next call.
void TZvCodeEditMovablePanel::SetBaseReadOnly(bool AValue) {
  TZvCustomEditMovablePanel::SetBaseReadOnly(AValue);
  fInReadOnly = AValue;
  for (int i = 0; i < ControlCount(); ++i) ZvSetReadOnlyRecursive(Controls(i), AValue);
}

// The width is set before the body length is assigned to itself; that assignment changes no length
// but has to follow the new width. AMinWidth is a floor: an item 120 wide with offset 100 leaves
// 16, so a minimum of 40 gives 40.
void TZvCodeEditMovablePanel::Relayout(int AMinWidth) {
  fInCodeEdit->SetWidth(std::max(AMinWidth, Width() - fInCodeEdit->LeftOffset() - 4));
  fInCodeEdit->SetBodyLen(fInCodeEdit->BodyLen());
}

// The base runs first because it may resize the label, whose width enters the target. At run time
// the item grows by the same distance as the edit moves: from offset 100 to 130, width 300 becomes
// 330 and the edit keeps its 196. In the designer the item keeps its width and the edit absorbs
// the shift. An item never gets narrower than 100 here.
void TZvCodeEditMovablePanel::DefaultLeftDistanceChanged() {
  TZvCustomEditMovablePanel::DefaultLeftDistanceChanged();
  if (!fInCodeEdit) return;
  const int target = fHideLabel ? 6 : std::max(DefaultLeftDistance(), fInLabel->Left() + fInLabel->Width() + 6);
  const int d = target - fInCodeEdit->LeftOffset();
  if (d == 0) return;
  fInCodeEdit->SetLeftOffset(fInCodeEdit->LeftOffset() + d);
  if (!ComponentState().Contains(csDesigning)) SetWidth(std::max(100, Width() + d));
  Relayout(40);
}

// A code is bound to four fields, so the hint receives their names in the order prefix, body,
// suffix, code. An empty name still keeps its slash.
void TZvCodeEditMovablePanel::AfterSetContext() {
  TZvCustomEditMovablePanel::AfterSetContext();
  AddDataFieldToHint(fInCodeEdit->DataFieldPrefix() + u"/" + fInCodeEdit->DataFieldBody() + u"/" +
                     fInCodeEdit->DataFieldSuffix() + u"/" + fInCodeEdit->DataFieldCode());
}

// The base fills in the label's colours before the edit is read, and the result is true whatever
// the base returned. The null test allows a call while there is no edit.
bool TZvCodeEditMovablePanel::GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) {
  TZvCustomEditMovablePanel::GetColors(AForColor, ABckColor, AHeaderOrComponent);
  AHeaderOrComponent = 1;
  if (fInCodeEdit) ZvReadItemControlColors(fInCodeEdit, AForColor, ABckColor);
  return true;
}

void TZvCodeEditMovablePanel::SetColors(TColor AForColor, TColor ABckColor, int AWhich) {
  TZvCustomEditMovablePanel::SetColors(AForColor, ABckColor, AWhich);
  if (fInCodeEdit) ZvWriteItemControlColors(fInCodeEdit, AForColor, ABckColor, AWhich);
}

// A new caption can change the label's width, so the edit has to be placed again. With a distance
// of 100 and a label at 5 growing to 130, the edit moves to 141.
void TZvCodeEditMovablePanel::SetInLabel_Caption(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInLabel_Caption(AValue);
  DefaultLeftDistanceChanged();
}

void TZvCodeEditMovablePanel::Resize() {
  TZvCustomEditMovablePanel::Resize();
  if (fInCodeEdit) Relayout(50);
}

// The accessors from here on keep no copy in the item: the code edit holds the values. They do not
// test for null, so they may be called only while the edit exists.
UnicodeString TZvCodeEditMovablePanel::InCodeEdit_DataFieldBody() { return fInCodeEdit->DataFieldBody(); }
void TZvCodeEditMovablePanel::SetInCodeEdit_DataFieldBody(const UnicodeString& AValue) {
  fInCodeEdit->SetDataFieldBody(AValue);
}
UnicodeString TZvCodeEditMovablePanel::InCodeEdit_DataFieldCode() { return fInCodeEdit->DataFieldCode(); }
void TZvCodeEditMovablePanel::SetInCodeEdit_DataFieldCode(const UnicodeString& AValue) {
  fInCodeEdit->SetDataFieldCode(AValue);
}
UnicodeString TZvCodeEditMovablePanel::InCodeEdit_DataFieldPrefix() { return fInCodeEdit->DataFieldPrefix(); }
void TZvCodeEditMovablePanel::SetInCodeEdit_DataFieldPrefix(const UnicodeString& AValue) {
  fInCodeEdit->SetDataFieldPrefix(AValue);
}
UnicodeString TZvCodeEditMovablePanel::InCodeEdit_DataFieldSuffix() { return fInCodeEdit->DataFieldSuffix(); }
void TZvCodeEditMovablePanel::SetInCodeEdit_DataFieldSuffix(const UnicodeString& AValue) {
  fInCodeEdit->SetDataFieldSuffix(AValue);
}
int TZvCodeEditMovablePanel::InCodeEdit_PrefixLen() { return fInCodeEdit->PrefixLen(); }
void TZvCodeEditMovablePanel::SetInCodeEdit_PrefixLen(int AValue) { fInCodeEdit->SetPrefixLen(AValue); }
int TZvCodeEditMovablePanel::InCodeEdit_BodyLen() { return fInCodeEdit->BodyLen(); }
void TZvCodeEditMovablePanel::SetInCodeEdit_BodyLen(int AValue) { fInCodeEdit->SetBodyLen(AValue); }
int TZvCodeEditMovablePanel::InCodeEdit_SuffixLen() { return fInCodeEdit->SuffixLen(); }
void TZvCodeEditMovablePanel::SetInCodeEdit_SuffixLen(int AValue) { fInCodeEdit->SetSuffixLen(AValue); }
TZvGenCodeManager* TZvCodeEditMovablePanel::InCodeEdit_GenCodeManager() { return fInCodeEdit->GenCodeManager(); }
void TZvCodeEditMovablePanel::SetInCodeEdit_GenCodeManager(TZvGenCodeManager* AValue) {
  fInCodeEdit->SetGenCodeManager(AValue);
}
bool TZvCodeEditMovablePanel::InCodeEdit_IsNewCode() { return fInCodeEdit->IsNewCode(); }
void TZvCodeEditMovablePanel::SetInCodeEdit_IsNewCode(bool AValue) { fInCodeEdit->SetIsNewCode(AValue); }
UnicodeString TZvCodeEditMovablePanel::InCodeEdit_Code() { return fInCodeEdit->Code(); }
void TZvCodeEditMovablePanel::InCodeEdit_BeginUpdate() { fInCodeEdit->BeginUpdate(); }
void TZvCodeEditMovablePanel::InCodeEdit_EndUpdate() { fInCodeEdit->EndUpdate(); }

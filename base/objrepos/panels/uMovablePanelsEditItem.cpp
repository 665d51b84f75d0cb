// The edit item: a caption label in front of one input control that a
// member creates, the label column of the definable panel, the forwarded
// input events, and the variant conditions evaluated after the input's
// value changed or the input was left, through messages posted to itself.
#include <algorithm>

#include "StdCtrls.h"
#include "WinApi.h"
#include "iZCLMessages.h"
#include "uMovablePanels.h"
#include "uZvLabel.h"

TZvCustomEditMovablePanel::TZvCustomEditMovablePanel(TComponent* AOwner) : TZvComponentsBackGroundPanel(AOwner) {
  SetHeight(23);
  fInLabel = new TZvLabel(this);
  fInLabel->SetLeft(5);
  fInLabel->SetTop((Height() - fInLabel->Height()) / 2);
  fInLabel->SetWidth(5);
  fInLabel->Font().SetName(u"MS Shell Dlg 2");
  fInLabel->Font().SetHeight(-11);
  fInLabel->SetAutoSize(true);
  // The item can be dragged and opened by its caption.
  fInLabel->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PanelMouseDown(S, B, Sh, X, Y);
  };
  fInLabel->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { PanelMouseMove(S, Sh, X, Y); };
  fInLabel->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PanelMouseUp(S, B, Sh, X, Y);
  };
  fInLabel->OnDblClick = [this](TObject* S) { ShowProperties(S); };
  fInLabel->SetParent(this);
  // Controls dropped in the designer shall not become children of an item, which holds just its
  // label and input.
  ControlStyle().Exclude(csAcceptsControls);
}

TZvCustomEditMovablePanel::~TZvCustomEditMovablePanel() { fInLabel = nullptr; }

void TZvCustomEditMovablePanel::SetInLabel_Caption(const UnicodeString& Value) { fInLabel->SetCaption(Value); }

UnicodeString TZvCustomEditMovablePanel::GetInLabel_Caption() { return fInLabel->Caption(); }

bool TZvCustomEditMovablePanel::GetAlignLabelRight() { return fInLabel->Alignment() == taRightJustify; }

// The flag is set before the layout call because descendants read it there: the code item puts its
// edit at 6 when the label is hidden.
void TZvCustomEditMovablePanel::SetHideLabel(bool Value) {
  if (Value == fHideLabel) return;
  fHideLabel = Value;
  DefaultLeftDistanceChanged();
  fInLabel->SetVisible(!Value);
}

// ---------------------------------------------------------------------------
// Forwarded events

void TZvCustomEditMovablePanel::InEditChange(TObject* Sender) {
  // Posted rather than sent, so the conditions are evaluated once the message loop gets to it,
  // after the handler below has run and the input has finished its own change handling.
  PostMessageW(Handle(), WM_ZV_REEVALUATEAFTERCHANGE, 1, 0);
  if (onInEditChange) onInEditChange(Sender);
}

void TZvCustomEditMovablePanel::InEditClick(TObject* Sender) {
  if (onInEditClick) onInEditClick(Sender);
}

void TZvCustomEditMovablePanel::InEditEnter(TObject* Sender) {
  if (onInEditEnter) onInEditEnter(Sender);
}

void TZvCustomEditMovablePanel::InEditExit(TObject* Sender) {
  // The 1 selects the walk through the enclosing panels in WMReEvaluateAfterExit; a 2 would ask
  // only the direct parent.
  PostMessageW(Handle(), WM_ZV_REEVALUATEAFTEREXIT, 1, 0);
  if (onInEditExit) onInEditExit(Sender);
}

// The handler can change AReadOnly; without a handler the caller's value stands.
void TZvCustomEditMovablePanel::InEditHistorySecurity(TObject* Sender, bool& AReadOnly) {
  if (onInEditHistorySecurity) onInEditHistorySecurity(Sender, AReadOnly);
}

// ---------------------------------------------------------------------------
// Binding and the caption

void TZvCustomEditMovablePanel::SetInEdit_DataSource(TDataSource* Value) {
  // The new source has to be in place before the caption is looked up. The field itself has not
  // changed, so it is passed as both the old and the new name.
  TZvComponentsBackGroundPanel::SetInEdit_DataSource(Value);
  const UnicodeString field = GetInEdit_DataField();
  SetInLabel_Caption(GetLabelCaptionForDataField(field, field, GetInLabel_Caption()));
}

// The caption comes before the base call because it needs the former field name, which the base
// call replaces.
void TZvCustomEditMovablePanel::SetInEdit_DataField(const UnicodeString& Value) {
  SetInLabel_Caption(GetLabelCaptionForDataField(GetInEdit_DataField(), Value, GetInLabel_Caption()));
  TZvComponentsBackGroundPanel::SetInEdit_DataField(Value);
}

// ---------------------------------------------------------------------------
// The label column

int TZvCustomEditMovablePanel::LabelColumnWidth() {
  // The column ends 3 pixels before the input's default position and is at least 5 wide. A
  // distance of 100 with the label at 5 gives 92.
  return std::max(5, DefaultLeftDistance() - fInLabel->Left() - 3);
}

// Leaves space for something AHistoryWidth wide in front of the input. With 20, a distance of 100
// and a label at 5 that is 60 wide, the input lies at 80, the larger of 80 and 71; with a hidden
// label it lies at 26.
int TZvCustomEditMovablePanel::InputLeft(int AHistoryWidth) {
  if (fHideLabel) return AHistoryWidth + 6;
  return std::max(DefaultLeftDistance() - AHistoryWidth, fInLabel->Left() + fInLabel->Width() + 6);
}

// The input is never made narrower; the item widens instead. With the input at 100 in an item 200
// wide, 96 are free: an input of 150 makes the item 254 wide, one of 50 grows to 96.
void TZvCustomEditMovablePanel::FitInput(TControl* AInput) {
  if (Width() - AInput->Left() - 4 < AInput->Width())
    SetWidth(AInput->Width() + AInput->Left() + 4);
  else
    AInput->SetWidth(Width() - AInput->Left() - 4);
}

void TZvCustomEditMovablePanel::ChangeLabelAlignment(bool AValue) {
  if (AValue) {
    // Automatic sizing goes off first, or the label could shrink back to its text and have no room
    // to align in.
    fInLabel->SetAutoSize(false);
    fInLabel->SetWidth(LabelColumnWidth());
    fInLabel->SetAlignment(taRightJustify);
  } else {
    fInLabel->SetAlignment(taLeftJustify);
    fInLabel->SetAutoSize(true);
  }
  DefaultLeftDistanceChanged();
}

// Does nothing unless labels are aligned to the right. With a column of 92, a label 60 wide is
// widened to 92, while one 110 wide stays at 110 and pushes the input further right through
// InputLeft.
void TZvCustomEditMovablePanel::DefaultLeftDistanceChanged() {
  if (!AlignLabelsToRight()) return;
  const int column = LabelColumnWidth();
  // The natural width first; a label wider than the column keeps it.
  fInLabel->SetAutoSize(true);
  fInLabel->SetLeft(5);
  fInLabel->SetAutoSize(false);
  if (fInLabel->Width() < column) fInLabel->SetWidth(column);
}

// ---------------------------------------------------------------------------
// Colours

bool TZvCustomEditMovablePanel::GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) {
  const bool result = TZvComponentsBackGroundPanel::GetColors(AForColor, ABckColor, AHeaderOrComponent);
  AHeaderOrComponent = 1;
  // The label's colours replace those the base found, as long as there is a label.
  if (fInLabel) {
    AForColor = ColorToRGB(fInLabel->Font().Color());
    ABckColor = ColorToRGB(fInLabel->Color());
  }
  return result;
}

void TZvCustomEditMovablePanel::SetColors(TColor AForColor, TColor ABckColor, int AWhich) {
  TZvComponentsBackGroundPanel::SetColors(AForColor, ABckColor, AWhich);
  if (!fInLabel) return;
  // AWhich has the same meaning as in the base: 2 skips the text, 1 the background. Comparing
  // first avoids assigning a colour the label already has.
  if (AWhich != 2 && fInLabel->Font().Color() != AForColor) fInLabel->Font().SetColor(AForColor);
  if (AWhich != 1 && fInLabel->Color() != ABckColor) fInLabel->SetColor(ABckColor);
}

// ---------------------------------------------------------------------------
// The posted re-evaluations

void TZvCustomEditMovablePanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ZV_REEVALUATEAFTERCHANGE: WMReEvaluateAfterChange(Message); return;
    case WM_ZV_REEVALUATEAFTEREXIT: WMReEvaluateAfterExit(Message); return;
    // Other messages have to go on to the base, or the item would lose its ordinary window
    // handling.
    default: TZvComponentsBackGroundPanel::Dispatch(Message);
  }
}

bool TZvCustomEditMovablePanel::ReEvaluateAfterChange(IZvDefinablePanel* P) {
  return ReEvaluatesOnChange(P) && fReEvaluateLayoutConditionsOnChange;
}

// Leaving an input matters only while its dataset is being edited, inserted into or given a search
// key; in browse state, or without a dataset, nothing is evaluated.
bool TZvCustomEditMovablePanel::ReEvaluateAfterExit(IZvDefinablePanel*) {
  if (!fReEvaluateLayoutConditionsOnChange) return false;
  TDataSource* ds = GetInEdit_DataSource();
  if (!ds || !ds->DataSet()) return false;
  const TDataSetState state = ds->DataSet()->State();
  return state == dsEdit || state == dsInsert || state == dsSetKey;
}

// Climbs from the parent through nested item panels and asks each definable panel on the way
// whether ATest holds for it. The first ancestor that is not a TZvComponentsBackGroundPanel is
// still asked and then ends the walk, so more than one panel may evaluate its conditions.
void TZvCustomEditMovablePanel::WalkReEvaluate(bool (TZvCustomEditMovablePanel::*ATest)(IZvDefinablePanel*)) {
  // An item that lost its parent before the message came asks nobody.
  for (TWinControl* p = Parent(); p;) {
    if (auto* dp = dynamic_cast<IZvDefinablePanel*>(p))
      if ((this->*ATest)(dp)) dp->EvaluateConditionsAndSetActual(this);
    if (!dynamic_cast<TZvComponentsBackGroundPanel*>(p)) break;
    p = p->Parent();
  }
}

void TZvCustomEditMovablePanel::WMReEvaluateAfterChange(TMessage&) {
  WalkReEvaluate(&TZvCustomEditMovablePanel::ReEvaluateAfterChange);
}

// The parameter decides the reach: 1 climbs through the enclosing panels, 2 asks the direct parent
// alone, and other values do nothing.
void TZvCustomEditMovablePanel::WMReEvaluateAfterExit(TMessage& Message) {
  if (Message.WParam == 1) {
    WalkReEvaluate(&TZvCustomEditMovablePanel::ReEvaluateAfterExit);
  } else if (Message.WParam == 2) {
    if (auto* dp = dynamic_cast<IZvDefinablePanel*>(Parent()); dp && ReEvaluateAfterExit(dp))
      dp->EvaluateConditionsAndSetActual(this);
  }
}

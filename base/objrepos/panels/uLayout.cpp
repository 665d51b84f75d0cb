/*
 * Moves a form's controls from the design grid to one with wider cells. Stretch first widens the
 * controls for their captions, then has TZvAutoLayout map the target and, through LayoutContainer
 * and LayoutRows, its nested containers. Each container is split into rows by FindNeighbours, and
 * a row is shifted as a whole before its gaps are repaired. The grid in fGridInfo stays the old
 * one during the pass, because every mapping reads from it. The site form reaches this code
 * through two slots that the initialization fills and the finalization clears.
 */
#include "uLayout.h"

#include <algorithm>
#include <cmath>

#include "Controls.h"
#include "StdCtrls.h"
#include "iAppContext.h"
#include "iGenericsSpecializedCollectionsFactory.h"
#include "uControlAutoResize.h"
#include "uGUIProject.h"
#include "uMovablePanels.h"
#include "uMovablePanels2.h"
#include "uObjects.h"
#include "uVarFormLayout.h"
#include "uZCLControlBox.h"
#include "uZvBevel.h"
#include "uZvCustRollComboEdit.h"
#include "uZvDBRoundPanel.h"
#include "uZvHistoryControls.h"
#include "uZvLabel.h"
#include "uZvPageControl.h"
#include "uZvPanel.h"
#include "uZvScrollBox.h"
#include "uZvWizard.h"
#include "fSite.h"

namespace {

// Rounding to the nearest, ties to the even neighbour.
int32_t RoundEven(double AValue) { return static_cast<int32_t>(std::nearbyint(AValue)); }

// A control's alignment suspended while AWork runs, resumed however it ends.
template <class F>
void WithAlignDisabled(TWinControl* AControl, F&& AWork) {
  // Disabling is counted, so each call needs exactly one EnableAlign, also on an exception; a
  // missed one would leave the control's children unaligned from then on.
  AControl->DisableAlign();
  try {
    AWork();
  } catch (...) {
    AControl->EnableAlign();
    throw;
  }
  AControl->EnableAlign();
}

bool HiddenAligned(TControl* AControl) {
  // Alignment passes over invisible controls, so their stored bounds say nothing reliable about
  // which row they are in.
  const TAlign a = AControl->Align();
  return !AControl->Visible() && (a == alTop || a == alBottom || a == alClient);
}

}  // namespace

// ---------------------------------------------------------------------------
// CFxAutoLayout

bool CFxAutoLayout::IsAutoLayoutNeeded(const IRef<IZvApplicationContext>& AAppContext) {
  IRef<IZvGUIServicesACe> gui = ZvQueryExtension<IZvGUIServicesACe>(AAppContext);
  return gui && gui->AdjustControlsNeeded();
}

int32_t CFxAutoLayout::StretchedCellWidth(int32_t APercent) {
  // With 30 percent, 12 × 30 / 100 = 3.6 rounds to 4 and the cell becomes 16.
  return kZvAutoLayoutBaseGrid.CellWidth + RoundEven(static_cast<double>(kZvAutoLayoutBaseGrid.CellWidth * APercent) / 100);
}

void CFxAutoLayout::Stretch(TWinControl* AStartFrom, const IRef<IZvApplicationContext>& AAppContext) {
  if (!AStartFrom || !IsAutoLayoutNeeded(AAppContext) || !ZvSettings().AutoLayoutOn) return;
  // The captions come first, as the row search and the gap repair below work with the widths they
  // find. Realign then settles aligned controls before their positions are read.
  TZvAutoResize::Resize(AStartFrom);
  TZvAutoLayout layout(AStartFrom, kZvAutoLayoutBaseGrid, ZvSettings().AutoLayoutNeighborGap,
                       ZvSettings().AutoLayoutSameRowDiff);
  AStartFrom->Realign();
  layout.ResizeCell(StretchedCellWidth(ZvSettings().AutoLayoutStretchPerc), kZvAutoLayoutBaseGrid.CellHeight);
}

void CFxAutoLayout::RePosConnectedControls(TWinControl* AControl) {
  auto* edit = dynamic_cast<TZvCustRollComboEdit*>(AControl);
  if (!edit) {
    // Anything but a roll combo edit is searched recursively; a null control ends here too, as the
    // loop condition tests it.
    for (int i = 0; AControl && i < AControl->ControlCount(); ++i)
      if (auto* w = dynamic_cast<TWinControl*>(AControl->Controls(i))) RePosConnectedControls(w);
    return;
  }
  TControl* text = edit->ConnectedControl();
  if (!text) return;
  if (auto* history = dynamic_cast<TZvHistoryCustomDBComboEdit*>(edit->Parent())) {
    // The history edit's button stands right of the edit: the text keeps
    // clear of the whole history edit.
    const bool meet =
        text->Top() <= history->Top() + history->Height() && text->Top() + text->Height() >= history->Top();
    // The text is only ever pushed right, and keeps its width.
    if (meet) text->SetLeft(std::max(text->Left(), history->Left() + history->Width() + 1));
    return;
  }
  // The right edge is taken before the move so that it stays put. With the edit at 10, width 100,
  // and the text from 90 to 210, the text moves to 111 and its width becomes 99.
  const int right = text->Left() + text->Width();
  text->SetLeft(edit->Left() + edit->Width() + 1);
  text->SetWidth(right - text->Left());
}

// ---------------------------------------------------------------------------
// TZvAutoLayout

TZvAutoLayout::TZvAutoLayout(TWinControl* ATarget, const TZvAutoLayoutGridInfo& AGridInfo, int32_t ANeighborGap,
                             int32_t ASameRowDiff)
    : fTarget(ATarget), fGridInfo(AGridInfo), fNeighborGap(ANeighborGap), fSameRowDiff(ASameRowDiff) {}

void TZvAutoLayout::ResizeCell(int32_t ANewWidth, int32_t ANewHeight) {
  // The new cell goes into a copy, since GetCellPos and the width scaling still need the old cell
  // in fGridInfo until the whole target is done.
  TZvAutoLayoutGridInfo grid = fGridInfo;
  grid.CellWidth = ANewWidth;
  grid.CellHeight = ANewHeight;
  WithAlignDisabled(fTarget, [&] { LayoutContainer(fTarget, grid); });
  fGridInfo = grid;
}

void TZvAutoLayout::GetCellPos(TControl* AControl, int32_t& ACol, int32_t& ARemainder) const {
  // A control at 103 has offset 99, so column 8 and remainder 3; on 15-pixel cells CellPosToLeft
  // gives 4 + 120 + 3 = 127. Left of the grid's origin both parts are zero or negative and still
  // add up: at 1 they are 0 and -3.
  const int32_t offset = AControl->Left() - fGridInfo.Left;
  ACol = offset / fGridInfo.CellWidth;
  ARemainder = offset % fGridInfo.CellWidth;
}

int32_t TZvAutoLayout::CellPosToLeft(int32_t ACol, int32_t ARemainder, const TZvAutoLayoutGridInfo& ANewGrid) {
  return ANewGrid.Left + ACol * ANewGrid.CellWidth + ARemainder;
}

bool TZvAutoLayout::IsWidthScaled(TControl* AControl) {
  return dynamic_cast<TZvBevel*>(AControl) || dynamic_cast<TZvScrollBox*>(AControl) ||
         dynamic_cast<TZvDBRoundPanel*>(AControl);
}

bool TZvAutoLayout::IsLayoutContainer(TControl* AControl) {
  // Tested before the general classes, so these two stay closed even where they would also match
  // one of those.
  if (dynamic_cast<TZvWizard*>(AControl) || dynamic_cast<TZvControlBox*>(AControl)) return false;
  if (auto* sheet = dynamic_cast<TZvTabSheet*>(AControl)) return !sheet->DoNotAutoResize();
  return dynamic_cast<TZvPanel*>(AControl) || dynamic_cast<TZvScrollBox*>(AControl) ||
         dynamic_cast<TCustomGroupBox*>(AControl) || dynamic_cast<TZvPageControl*>(AControl);
}

void TZvAutoLayout::LayoutContainer(TWinControl* AContainer, const TZvAutoLayoutGridInfo& ANewGrid) {
  if (auto* panel = dynamic_cast<TZvDefinablePanel*>(AContainer)) {
    CFxVarFormLayout::Stretch(panel);
    return;
  }
  LayoutRows(AContainer, ANewGrid);
}

void TZvAutoLayout::FindNeighbours(TWinControl* AContainer, TControl* R, int AStartIndex,
                                   const IRef<IZvControlList>& ADone, const IRef<IZvControlList>& ARow) {
  const int rTop = R->Top(), rBottom = R->Top() + R->Height();
  for (int i = AStartIndex; i < AContainer->ControlCount(); ++i) {
    TControl* k = AContainer->Controls(i);
    // Ends the recursion: a control joins the row before its own neighbours are sought, so none is
    // visited twice.
    if (ADone->Contains(k) || ARow->Contains(k)) continue;
    if (HiddenAligned(k)) continue;
    const int kTop = k->Top(), kBottom = k->Top() + k->Height();
    int overlap = 0;
    // The shared height decides. With R from 10 to 34 and k from 20 to 44 the overlap is 14, and k
    // qualifies if fSameRowDiff is at most 14.
    if (kTop >= rTop && kTop <= rBottom)
      overlap = rBottom - kTop;
    else if (kBottom >= rTop && kBottom <= rBottom)
      overlap = kBottom - rTop;
    else if (kTop < rTop && kBottom > rBottom)
      overlap = R->Height();
    else if (kTop > rTop && kBottom < rBottom)
      overlap = k->Height();
    if (overlap < fSameRowDiff) continue;
    // The gap may be negative, so controls that overlap sideways count as neighbours. One with
    // exactly R's Left matches neither side and can join only through another control of the row.
    if (k->Left() < R->Left() && R->Left() - (k->Left() + k->Width()) <= fNeighborGap) {
      ARow->Insert(0, k);
      FindNeighbours(AContainer, k, AStartIndex, ADone, ARow);
    }
    if (k->Left() > R->Left() && k->Left() - (R->Left() + R->Width()) <= fNeighborGap && !ARow->Contains(k)) {
      ARow->Add(k);
      FindNeighbours(AContainer, k, AStartIndex, ADone, ARow);
    }
  }
}

void TZvAutoLayout::LayoutRows(TWinControl* AContainer, const TZvAutoLayoutGridInfo& ANewGrid) {
  IRef<IZvControlList> done = CFxSpecializedCollectionsFactory::NewControlList();
  IRef<IZvControlList> row = CFxSpecializedCollectionsFactory::NewControlList();
  auto scaled = [&](int AWidth) {
    // From 12 to 15 pixels a width of 60 becomes 75.
    return RoundEven(static_cast<double>(AWidth * ANewGrid.CellWidth) / fGridInfo.CellWidth);
  };
  // A definable panel's menu icon belongs to its right edge, not to a row:
  // moved along the grid it would widen the panel it marks.
  auto* definable = dynamic_cast<TZvDefinablePanel*>(AContainer);
  if (definable && definable->DefPanelImage()) done->Add(definable->DefPanelImage());
  int rightmost = 1;
  const int count = AContainer->ControlCount();
  for (int i = 0; i < count; ++i) {
    TControl* child = AContainer->Controls(i);
    if (done->Contains(child)) continue;
    if (auto* item = dynamic_cast<TZvComponentsBackGroundPanel*>(child)) {
      // An item panel met here is notified instead of moved, and does not count towards the
      // container's content width.
      item->DefaultLeftDistanceChanged();
      continue;
    }
    row->Clear();
    row->Add(child);
    // Searching from the next child is enough, as the earlier ones have already had their turn.
    FindNeighbours(AContainer, child, i + 1, done, row);
    TControl* first = row->GetItem(0);
    int32_t col = 0, rem = 0;
    GetCellPos(first, col, rem);
    // The leftmost control sets the shift for the whole row, which keeps the distances inside it.
    // Moving from column 8 on 12-pixel cells to 15-pixel ones gives 24.
    int shift = CellPosToLeft(col, rem, ANewGrid) - first->Left();
    TControl* previous = nullptr;
    for (int k = 0; k < row->GetCount(); ++k) {
      TControl* x = row->GetItem(k);
      x->SetLeft(x->Left() + shift);
      if (SameText(x->Name(), u"btnExchangeRate")) x->SetWidth(2 * x->Width());
      // A label keeps its width, the controls after it get the room its
      // text takes on the wider grid.
      if (dynamic_cast<TZvLabel*>(x)) shift += scaled(x->Width()) - x->Width();
      if (IsWidthScaled(x)) x->SetWidth(scaled(x->Width()));
      if (previous) {
        const int gap = x->Left() - (previous->Left() + previous->Width());
        // If the previous control ends at 130 and x starts at 128 with width 80, the gap is -2: x
        // moves to 133 and shrinks to 75, so its right edge stays at 208. A control that would be
        // left with 5 pixels or less keeps its width and moves its right edge instead.
        if (gap < 3) {
          x->SetLeft(previous->Left() + previous->Width() + 3);
          if (x->Width() - (3 - gap) > 5 && !dynamic_cast<TZvControlBox*>(x)) x->SetWidth(x->Width() - (3 - gap));
        }
      }
      // The inside is laid out only after the container has its own place and width, and may widen
      // it again; rightmost is therefore read afterwards.
      if (auto* w = dynamic_cast<TWinControl*>(x))
        WithAlignDisabled(w, [&] {
          if (IsLayoutContainer(w)) LayoutContainer(w, ANewGrid);
        });
      rightmost = std::max(rightmost, x->Left() + x->Width());
      done->Add(x);
      previous = x;
    }
    // A container that cannot grow keeps its last control 3 pixels off its
    // right edge, taking the room from the row's gaps right to left. No cut
    // leaves a control below 5 pixels: where one would, the squeeze stops.
    const TAlign align = AContainer->Align();
    if (!dynamic_cast<TZvScrollBox*>(AContainer) && (align == alClient || align == alCustom)) {
      TControl* last = row->Last();
      const int margin = AContainer->Width() - last->Left() - last->Width();
      // In a container 300 wide, a last control from 200 to 299 has margin 1, so cut is 2 and its
      // width drops from 99 to 97. Its Left does not change, so the walk goes on only while the
      // gap before it is under 3.
      if (margin < 3) {
        int cut = 3 - margin;
        TControl* next = nullptr;
        for (int k = row->GetCount() - 1; k >= 0; --k) {
          TControl* y = row->GetItem(k);
          if (next) {
            const int gap = next->Left() - y->Left() - y->Width();
            if (gap >= 3) break;
            cut = 3 - gap;
          }
          if (y->Width() - cut < 5) break;
          y->SetWidth(y->Width() - cut);
          next = y;
        }
      }
    }
    row->Clear();
  }
  const TAlign align = AContainer->Align();
  const bool grows = align == alNone || align == alTop || align == alBottom || align == alLeft || align == alRight;
  // Containers only grow here, to 5 pixels beyond the rightmost control; a width that already
  // suffices is kept.
  if (grows && AContainer->Width() < rightmost + 5) AContainer->SetWidth(rightmost + 5);
  // The icon was kept out of the rows, so it is placed last, when the panel's width is final.
  if (definable) definable->PlaceIcon();
}

// ---------------------------------------------------------------------------
// The unit

namespace {
// Counts the starts: after two initializations the first finalization leaves the slots filled and
// the second clears them.
int gLayoutStarts = 0;
}

void uLayoutInitialization() {
  if (gLayoutStarts++ > 0) return;
  ZvSiteFormSeams().AutoLayoutStretch = [](TWinControl* APanel, const IRef<IZvApplicationContext>& AAppContext) {
    CFxAutoLayout::Stretch(APanel, AAppContext);
  };
  ZvSiteFormSeams().RePosConnectedControls = [](TWinControl* APanel) { CFxAutoLayout::RePosConnectedControls(APanel); };
}

void uLayoutFinalization() {
  // A finalization without a matching start returns before the count could go below zero.
  if (gLayoutStarts == 0 || --gLayoutStarts > 0) return;
  ZvSiteFormSeams().AutoLayoutStretch = nullptr;
  ZvSiteFormSeams().RePosConnectedControls = nullptr;
}

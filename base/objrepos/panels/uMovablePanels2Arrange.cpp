// Placing a definable panel's items: the designed places, the user's fixed
// places, columns from stored numbers and columns flowing by tab order;
// numbering the design, moving in the input order, and the reactions to
// size, style and alignment.
#include <algorithm>
#include "uCoreFunc.h"
#include <climits>

#include "Contnrs.h"
#include "Themes.h"
#include "iAntiFlicker.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "uCtlFunc.h"
#include "uMovablePanels.h"
#include "uMovablePanels2.h"

namespace {

// What lies behind a much wider item: the next column passes below it.
struct TBlockedRegion {
  // The vertical span is half open: a top edge at Top is inside, one at Bottom is clear, so an
  // item moved to Bottom touches the region without being caught by it again.
  int Top, Bottom, Right;
};

// A region pushes an item below it when the item's top or bottom edge lies
// inside it and the column starts left of its right edge.
void ApplyRegions(const std::vector<TBlockedRegion>& ARegions, int ALeft, int AHeight, int& ATop) {
  // ATop carries over from region to region, in the order the columns left them. With a region
  // from 10 to 40 and Right 300, an item of height 20 at top 0 in a column at 140 has its bottom
  // edge at 20, inside the span, and moves to 40. A column at 300 or further right is not
  // affected.
  for (const TBlockedRegion& r : ARegions)
    if (((r.Top <= ATop && ATop < r.Bottom) || (r.Top < ATop + AHeight && ATop + AHeight <= r.Bottom)) &&
        ALeft < r.Right)
      ATop = r.Bottom;
}

// A column ends: its widest item leaves a region when it is much wider
// than the others, and the next column starts beside them.
struct TColumnRun {
  // Left and Regions last for the whole run; Max, Earlier and Widest describe the current column
  // and are cleared by NextColumn.
  int Left = kZvDefPanelFirstLeft;
  // Earlier is the maximum that Max replaced last. Widths 100, 120, 300 leave Max 300 and Earlier
  // 120; when the first item is the widest, Earlier stays 0 and the column counts with its full
  // width.
  int Max = 0, Earlier = 0;
  TZvComponentsBackGroundPanel* Widest = nullptr;
  std::vector<TBlockedRegion> Regions;

  void Measure(TZvComponentsBackGroundPanel* AItem) {
    if (AItem->Width() > Max) {
      Earlier = Max;
      Max = AItem->Width();
      Widest = AItem;
    }
  }
  // From Left 5, widths 100, 120, 300 give 300 > 1.6 * 120 = 192: the widest item becomes a region
  // with Right 5 + 300 + 14 = 319, and the next column starts at 5 + 120 + 15 = 140, passing below
  // it. With 150 instead of 300 there is no region and the next column starts at 5 + 150 + 15 =
  // 170.
  void NextColumn() {
    if (Earlier > 0 && Max > kZvDefPanelWideFactor * Earlier && Widest) {
      // The widest item's bounds are read only now, so items must be moved to their place before
      // the column is closed.
      Regions.push_back({Widest->Top(), Widest->Top() + Widest->Height(),
                         Widest->Left() + Widest->Width() + kZvDefPanelRegionGap});
      Left += Earlier + kZvDefPanelColumnGap;
    } else {
      Left += Max + kZvDefPanelColumnGap;
    }
    Max = 0;
    Earlier = 0;
    Widest = nullptr;
  }
};

// Extra space above a label panel, added to the running top before the item is placed; other items
// have none.
int IndentOf(TZvComponentsBackGroundPanel* AItem) {
  auto* label = dynamic_cast<TZvLabelMovablePanel*>(AItem);
  return label ? label->Indent() : 0;
}

void MoveTo(TZvComponentsBackGroundPanel* AItem, int ALeft, int ATop) {
  if (AItem->Left() != ALeft || AItem->Top() != ATop) AItem->SetBounds(ALeft, ATop, AItem->Width(), AItem->Height());
}

}  // namespace

// ---------------------------------------------------------------------------
// The rearrange and its choice of placement

void TZvDefinablePanel::ReArrangePanels() {
  if (!fIsInitialized || ComponentState().Contains(csDestroying)) return;
  if (fInOwnDisableAlign > 0) {
    // Only the wish is noted; the EnableAlign that ends the outermost block carries it out, once
    // for however many requests came in between.
    fReArrangePanelsSkiped = true;
    return;
  }
  // Placing items can lead back here through size and alignment reactions; such a nested call ends
  // at once.
  if (fArrangingInProcess) return;
  fArrangingInProcess = true;
  try {
    CFxAntiFlicker::Run(this, [this] {
      // The order of the tests matters: outside edit mode the factory arrangement wins over the
      // placement mode, while in edit mode even the factory arrangement is placed by
      // fDynamicDisplay. The flag goes by reference to the two placements that end in
      // RePositionPanels, which refuses to work while it is set.
      if (fPanelDefinitionKind == dkDefaultFromDfm && !fEditMode)
        TZvDefinablePanelRearrange::DefaultFromDfmAndNotEditMode(this, fArrangingInProcess);
      else if (fDynamicDisplay == ddFixed)
        TZvDefinablePanelRearrange::Fixed(this);
      else if (fDynamicDisplay == ddDynamicOnEdit && !fEditMode)
        TZvDefinablePanelRearrange::DynamicOnEditAndNotEditMode(this, fArrangingInProcess);
      else
        TZvDefinablePanelRearrange::DynamicAlways(this);
    });
  } catch (...) {
    // A flag left set would make every later rearrange return without doing anything.
    fArrangingInProcess = false;
    throw;
  }
  fArrangingInProcess = false;
}

void TZvDefinablePanel::DisableAlign() {
  // Only the outermost block forgets an earlier request; a nested one must keep what has been
  // noted since.
  if (fInOwnDisableAlign == 0) fReArrangePanelsSkiped = false;
  ++fInOwnDisableAlign;
  TZvScrollBox::DisableAlign();
}

void TZvDefinablePanel::EnableAlign() {
  // The inherited call comes while the counter is still raised, so a rearrange it sets off is
  // noted as skipped and joins the single run below.
  TZvScrollBox::EnableAlign();
  const int was = fInOwnDisableAlign;
  // Lowered before the rearrange, which would otherwise postpone itself again. A surplus call
  // leaves the counter at 0.
  if (fInOwnDisableAlign > 0) --fInOwnDisableAlign;
  if (was == 1 && fReArrangePanelsSkiped) {
    fReArrangePanelsSkiped = false;
    ReArrangePanels();
  }
}

// ---------------------------------------------------------------------------
// The placements

void TZvDefinablePanelRearrange::DefaultFromDfmAndNotEditMode(TZvDefinablePanel* APanel, bool& AArrangingInProcess) {
  // The list does not own its entries: the items are the panel's children and must outlive it.
  TObjectList list(false);
  DefaultFromDfmFillList(APanel, &list);
  // The steps depend on each other: the columns are numbered from the designed tops and tab orders
  // just restored, then the gaps of items hidden by the program are handled, and only then are the
  // columns placed. With ddFixed the last call returns at once and the designed places stand.
  AArrangingInProcess = false;
  APanel->AssignColumnsFromDesign();
  DefaultFromDfmFillGaps(APanel, &list);
  APanel->RePositionPanels();
}

void TZvDefinablePanelRearrange::DefaultFromDfmFillList(TZvDefinablePanel* APanel, TObjectList* AList) {
  for (TZvComponentsBackGroundPanel* item : APanel->ItemPanels()) {
    item->SetLeft_Corrected(item->GetOriginalLeft());
    item->SetTop_Corrected(item->GetOriginalTop());
    item->SetUserLeft(item->GetOriginalLeft());
    item->SetUserTop(item->GetOriginalTop());
    item->SetWidth(item->GetOriginalWidth());
    if (item->GetAllowHeightChange()) item->SetHeight(item->GetOriginalHeight());
    item->SetTabOrder(item->GetOriginalTabOrder());
    item->SetInLabelCaptions(item->GetOriginalCaptions());
    item->SetHiddenByUser(false);
    // Shown in the design but hidden by the program now: its place would stay empty, so it is
    // noted for DefaultFromDfmFillGaps.
    if (!item->GetOriginalHiddenByProgram() && item->GetHiddenByProgram()) AList->Add(item);
    item->SetVisible(!item->GetHiddenByProgram());
    item->SetTabOrderInfo(item->TabOrder());
    item->RedrawColors(0);
    const UnicodeString field = item->GetInEdit_DataField();
    // Must follow the SetVisible above, which would show the item again.
    if (!field.empty() && APanel->UserFieldNames()->IndexOf(field) >= 0) item->SetVisible(false);
    // Nor does the design hold what a definition or the user added: after
    // a load that found no definition (a cancel, another variant) the
    // user-field names are already cleared, and the items stayed shown.
    auto* label = dynamic_cast<TZvLabelMovablePanel*>(item);
    if (!ZvIsBlank(item->GetUserFieldName()) || (label && label->IsUserDefined)) item->SetVisible(false);
    item->DefaultLeftDistanceChanged();
  }
}

void TZvDefinablePanelRearrange::DefaultFromDfmFillGaps(TZvDefinablePanel*, TObjectList* AList) {
  for (int i = 0; i < AList->Count(); ++i) {
    auto* item = static_cast<TZvComponentsBackGroundPanel*>(AList->Get(i));
    if (item->GetHiddenByProgram()) item->FillOrCreateGapWhenHidingMe(true);
  }
}

void TZvDefinablePanelRearrange::Fixed(TZvDefinablePanel* APanel) {
  // Only place and input order are restored from the user's values; size and visibility stay as
  // they are.
  for (TZvComponentsBackGroundPanel* item : APanel->ItemPanels()) {
    item->SetLeft_Corrected(item->GetUserLeft());
    item->SetTop_Corrected(item->GetUserTop());
    item->SetTabOrder(item->GetUserTabOrder());
    item->SetTabOrderInfo(item->TabOrder());
    item->DefaultLeftDistanceChanged();
  }
}

void TZvDefinablePanelRearrange::DynamicOnEditAndNotEditMode(TZvDefinablePanel* APanel, bool& AArrangingInProcess) {
  AArrangingInProcess = false;
  APanel->RePositionPanels();
}

void TZvDefinablePanelRearrange::DynamicAlways(TZvDefinablePanel* APanel) {
  // The list belongs to the panel and outlives the call, so items are collected only when nothing
  // is left from a run that stopped early.
  TObjectList* work = APanel->fMovablePanels;
  if (work->Count() == 0)
    for (TZvComponentsBackGroundPanel* item : APanel->ItemPanels())
      if (item->Visible()) {
        work->Add(item);
        if (APanel->fEditMode) item->SetEditColorForBackGroundPanel(item->FormerColor());
      }
  TColumnRun run;
  int top = kZvDefPanelColumnTop, column = 0, pos = 0;
  while (work->Count() > 0) {
    // The lowest tab order goes next; among equal ones the first in the list.
    int at = 0;
    for (int i = 1; i < work->Count(); ++i)
      if (static_cast<TZvComponentsBackGroundPanel*>(work->Get(i))->TabOrder() <
          static_cast<TZvComponentsBackGroundPanel*>(work->Get(at))->TabOrder())
        at = i;
    auto* item = static_cast<TZvComponentsBackGroundPanel*>(work->Get(at));
    top += IndentOf(item);
    ApplyRegions(run.Regions, run.Left, item->Height(), top);
    // Reaching the panel's height exactly also opens a new column. At height 100, items of height
    // 30 go to 3, 33 and 63; the fourth would end at 123 and starts the next column at 3.
    if (top + item->Height() >= APanel->Height()) {
      // Must be read before NextColumn, which clears Max.
      const bool empty = run.Max == 0;
      run.NextColumn();
      // An item taller than the panel opening a column: the rest waits for
      // the next run.
      if (empty) break;
      top = kZvDefPanelColumnTop;
      pos = 0;
      ++column;
    }
    MoveTo(item, run.Left, top);
    // The numbers are kept on the item so that RePositionPanels can rebuild the same columns later
    // without the panel's height.
    item->PosNr = pos;
    item->ColumnNr = column;
    run.Measure(item);
    work->Delete(at);
    top += item->Height();
    ++pos;
  }
  APanel->PublicTabOrders();
}

// ---------------------------------------------------------------------------
// Columns from the design and from the stored numbers

void TZvDefinablePanel::AssignColumnsFromDesign() {
  // Walks the items in tab order and opens a new column whenever an item does not lie below the
  // one before it. Tops 3, 28, 53, 3, 28 give columns 0, 0, 0, 1, 1 and positions 0, 1, 2, 0, 1.
  std::vector<TZvComponentsBackGroundPanel*> items = ItemPanels();
  if (items.empty()) return;
  int last = 0;
  for (auto* item : items) last = std::max(last, item->TabOrder());
  int previousTop = -1, column = 0, pos = 0;
  for (int t = 0; t <= last; ++t) {
    for (auto* item : items)
      if (item->TabOrder() == t) {
        if (item->Top() <= previousTop) {
          ++column;
          pos = 0;
        }
        item->PosNr = pos;
        item->ColumnNr = column;
        previousTop = item->Top();
        break;
      }
    // Also counts tab orders that no item panel holds. The holes do no harm, as RePositionPanels
    // only compares positions.
    ++pos;
  }
}

void TZvDefinablePanel::RePositionPanels() {
  // Fixed places are never touched here, and a caller that has set the arranging flag must clear
  // it first.
  if (!fIsInitialized || ComponentState().Contains(csDestroying) || fDynamicDisplay == ddFixed ||
      fArrangingInProcess)
    return;
  fArrangingInProcess = true;
  // Clears the flag on every way out, an exception included.
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{fArrangingInProcess};
  TColumnRun run;
  std::vector<TZvComponentsBackGroundPanel*> items = ItemPanels();
  // Ends at the first column number that no visible item carries. The panel's height is not
  // consulted: an item keeps its column even when that runs past the bottom edge.
  for (int c = 0;; ++c) {
    std::vector<TZvComponentsBackGroundPanel*> column;
    for (auto* item : items)
      if (item->Visible() && item->ColumnNr == c) column.push_back(item);
    if (column.empty()) break;
    int top = kZvDefPanelColumnTop;
    while (!column.empty()) {
      auto at = std::min_element(column.begin(), column.end(),
                                 [](auto* a, auto* b) { return a->PosNr < b->PosNr; });
      TZvComponentsBackGroundPanel* item = *at;
      column.erase(at);
      top += IndentOf(item);
      ApplyRegions(run.Regions, run.Left, item->Height(), top);
      MoveTo(item, run.Left, top);
      top += item->Height();
      run.Measure(item);
    }
    run.NextColumn();
  }
}

// ---------------------------------------------------------------------------
// The input order

void TZvDefinablePanel::PublicTabOrders() {
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
    item->SetTabOrderInfo(item->TabOrder());
    item->SetUserTabOrder(item->TabOrder());
  }
}

// Takes the place of the nearest visible item before it, passing over hidden ones: with 2 visible
// and 3 hidden, the item at 4 goes to 2. With no visible item before it, it goes to 0.
void TZvDefinablePanel::MoveTabOrderMinus(int ATabOrder) {
  TZvComponentsBackGroundPanel* moved = nullptr;
  int target = -1;
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
    if (item->TabOrder() == ATabOrder) moved = item;
    if (item->Visible() && item->TabOrder() < ATabOrder) target = std::max(target, item->TabOrder());
  }
  if (moved) moved->SetTabOrder(target < 0 ? 0 : target);
  PublicTabOrders();
}

void TZvDefinablePanel::MoveTabOrderPlus(int ATabOrder) {
  TZvComponentsBackGroundPanel* moved = nullptr;
  int target = INT_MAX;
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
    if (item->TabOrder() == ATabOrder) moved = item;
    if (item->Visible() && item->TabOrder() > ATabOrder) target = std::min(target, item->TabOrder());
  }
  // INT_MAX means no visible item follows, and the moved one keeps its place.
  if (moved && target != INT_MAX) moved->SetTabOrder(target);
  PublicTabOrders();
}

// ---------------------------------------------------------------------------
// Size, style, label column

void TZvDefinablePanel::Resize() {
  TZvScrollBox::Resize();
  if (fContext && !ComponentState().Contains(csDesigning)) {
    for (TZvComponentsBackGroundPanel* item : ItemPanels()) item->DefaultLeftDistanceChanged();
    // Only the placement flowing by tab order breaks its columns at the panel's height, so the
    // other modes need no new run on a resize.
    if (fDynamicDisplay == ddDynamicAlways || (fDynamicDisplay == ddDynamicOnEdit && fEditMode)) ReArrangePanels();
  }
  PlaceIcon();
}

void TZvDefinablePanel::SetDefaultLeftDistance(int AValue) {
  if (AValue == fDefaultLeftDistance) return;
  fDefaultLeftDistance = AValue;
  // At run time the value is only stored; items take it up the next time
  // DefaultLeftDistanceChanged is called on them.
  if (!ComponentState().Contains(csDesigning)) return;
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
    // The distance is changed with right alignment switched off, then the panel's own setting is
    // applied again.
    item->ChangeLabelAlignment(false);
    item->DefaultLeftDistanceChanged();
    item->ChangeLabelAlignment(fAlignLabelsToRight);
  }
}

void TZvDefinablePanel::SetAlignLabelsToRight(bool AValue) {
  if (AValue == fAlignLabelsToRight) return;
  fAlignLabelsToRight = AValue;
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) item->ChangeLabelAlignment(AValue);
}

void TZvDefinablePanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      TZvScrollBox::Dispatch(Message);
      // After the inherited handling, so that the icon is placed by the new width.
      PlaceIcon();
      return;
    case WM_ZV_STYLECHANGED:
      if (StyleServices()->Enabled()) {
        const TColor fore = ZCLStyleColor(u"acl_MovablePanelHeadingForColor");
        const TColor back = ZCLStyleColor(u"acl_MovablePanelHeadingBackColor");
        for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
          item->SetOriginalForColor(fore);
          item->SetOriginalBackColor(back);
          // Every item gets the style's colours as its original ones, but only items with source
          // type 0 also change their current colours.
          if (item->GetColorSourceType() == 0) {
            item->SetColors(fore, back, 1);
            item->SetColors(fore, back, 2);
          }
        }
      }
      TZvScrollBox::Dispatch(Message);
      return;
    case ZV_WM_SETREADONLY:
      // Only the low byte counts. The state is stored before the message goes on, so code run by
      // the inherited handling already sees the new value.
      fReadOnly = (Message.WParam & 0xFF) != 0;
      TZvScrollBox::Dispatch(Message);
      return;
    default:
      TZvScrollBox::Dispatch(Message);
  }
}

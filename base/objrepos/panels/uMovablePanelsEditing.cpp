// The item panel while the layout is edited: the strip of buttons in its top
// right corner, moving with the mouse, the context menu, aligning under the
// item above, keeping a shown item clear of the others and the exchange
// with the properties dialog.
#include <memory>
#include <random>

#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "ZvResources.h"
#include "fControlPropertiesDialog.h"
#include "iPanelUnderlining.h"
#include "uFunc.h"
#include "uMovablePanels.h"
#include "uZvCheckBox.h"
#include "uZvDBGrid.h"
#include "uZvMemo.h"
#include "uZvPopupMenu.h"
#include "uZvSpeedButton.h"

namespace {
// The width follows from the last button: it starts at 57, is 12 wide and leaves 2 pixels at the
// right, 71 in all. A further button needs a wider strip.
constexpr int kStripWidth = 71;
constexpr int kStripHeight = 17;

// The multi-line grid by its class information: its header cannot share a
// unit with the data grid's (their option names are the same).
bool IsMultiGrid(TControl* AControl) {
  // The lookup runs once, at the first call, and its result is kept, a null included. A class that
  // was not registered by then counts as no match from then on.
  static const TZvClassRef multi = ZvFindClassInfoByName(u"TZvMultiGrid");
  TZvClassRef info = ZvClassInfoOf(AControl);
  return multi && info && info->InheritsFrom(multi);
}

// Both ends belong to the range, so 0 and 99998 can come up. The generator is seeded once per
// thread. Nothing here prevents a repeated number; the loop in CreateButtons does that.
int RandomStripNumber() {
  static thread_local std::mt19937 gen{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 99998)(gen);
}

// The item owns the button while the strip is its parent: the name is registered with the item,
// the position counts from the strip's corner. The callers place the buttons at 31, 44 and 57,
// which leaves one pixel between buttons 12 wide.
TZvSpeedButton* StripButton(TZvComponentsBackGroundPanel* AOwner, TZvPanel* AStrip, const char16_t* AName, int ALeft,
                            const char16_t* AGlyph, const char16_t* AHint) {
  auto* b = new TZvSpeedButton(AOwner);
  b->SetName(AName);
  b->SetBounds(ALeft, 2, 12, 12);
  b->Glyph()->LoadFromResourceName(HInstance(), AGlyph);
  b->SetDrawTransparentBorder(false);
  b->SetHint(AHint);
  b->SetShowHint(true);
  b->SetParent(AStrip);
  return b;
}
}  // namespace

// Builds the strip at most once. A second call keeps the existing strip, and in the form designer
// none is made, so a caller must test fButtonsPanel afterwards.
void TZvComponentsBackGroundPanel::CreateButtons() {
  if (ComponentState().Contains(csDesigning) || fButtonsPanel) return;
  fButtonsPanel = new TZvPanel(this);
  UnicodeString name;
  // Draws again until no component owned by the item has the name.
  do name = u"pnButtonsPanel" + IntToStr(RandomStripNumber());
  while (FindComponent(name));
  fButtonsPanel->SetName(name);
  // The strip ends two pixels before the item's right edge: in an item 300 wide it starts at 227
  // and ends at 298.
  fButtonsPanel->SetBounds(Width() - kStripWidth - 2, 1, kStripWidth, kStripHeight);
  fButtonsPanel->SetBorderWidth(0);
  fButtonsPanel->SetBevelInner(bvNone);
  fButtonsPanel->SetBevelOuter(bvNone);
  fButtonsPanel->SetTabStop(false);
  fButtonsPanel->SetCaption(u"");
  fButtonsPanel->SetParent(this);
  fButtonsPanel->BringToFront();
  // Anchored to the right and not to the left, the strip keeps its distance to the right edge and
  // its own width when the item is resized.
  TAnchors anchors = fButtonsPanel->Anchors();
  anchors.Include(akRight);
  anchors.Exclude(akLeft);
  fButtonsPanel->SetAnchors(anchors);

  fActualizeCheck = new TZvCheckBox(this);
  fActualizeCheck->SetName(u"chkReEvaluateCnds");
  fActualizeCheck->SetBounds(0, 0, 14, fActualizeCheck->Height());
  fActualizeCheck->SetCaption(u"");
  fActualizeCheck->SetAlignment(taLeftJustify);
  fActualizeCheck->SetAllowGrayed(false);
  // The stored flag is loaded before OnClick is attached below, so this assignment cannot run
  // ActualizeCheckClick.
  fActualizeCheck->SetChecked(fReEvaluateLayoutConditionsOnChange);
  fActualizeCheck->SetHint(SZvHintReEvaluateCnds);
  fActualizeCheck->SetShowHint(true);
  fActualizeCheck->SetTabStop(false);
  fActualizeCheck->SetParent(fButtonsPanel);
  fActualizeCheck->OnClick = [this](TObject* S) { ActualizeCheckClick(S); };

  fTabOrderInfo = new TZvPanel(this);
  fTabOrderInfo->SetName(u"TabOrderInfo");
  fTabOrderInfo->SetBounds(15, 1, 15, 15);
  fTabOrderInfo->Font().SetName(u"Arial");
  fTabOrderInfo->Font().SetHeight(12);
  fTabOrderInfo->Font().SetColor(TColor(0x990000));
  fTabOrderInfo->SetTabStop(false);
  fTabOrderInfo->SetCaption(u"");
  fTabOrderInfo->SetHint(SZvHintTabOrderInfo);
  fTabOrderInfo->SetShowHint(true);
  fTabOrderInfo->SetParent(fButtonsPanel);
  fTabOrderInfo->BringToFront();

  fSpeedButtonUp = StripButton(this, fButtonsPanel, u"btnCompEditUp", 31, u"PanelTabOrderUp", SZvHintCompEditUp);
  fSpeedButtonUp->OnClick = [this](TObject* S) { MoveTabOrderUp(S); };
  fSpeedButtonDown =
      StripButton(this, fButtonsPanel, u"btnCompEditDown", 44, u"PanelTabOrderDown", SZvHintCompEditDown);
  fSpeedButtonDown->OnClick = [this](TObject* S) { MoveTabOrderDown(S); };
  fSpeedButtonHide = StripButton(this, fButtonsPanel, u"btnCompEditHide", 57, u"PanelHide", SZvHintCompEditHide);
  fSpeedButtonHide->OnClick = [this](TObject* S) { HideByUser(S); };
  SetTabStop(false);
}

// The fields are cleared before anything is deleted, so code that runs during the deletion finds
// null and not a half-destroyed control. The parts go before the strip that is their parent.
// Without a strip the call has no effect, as deleting null does nothing.
void TZvComponentsBackGroundPanel::DestroyButtons() {
  TZvPanel* strip = fButtonsPanel;
  TControl* parts[] = {fActualizeCheck, fTabOrderInfo, fSpeedButtonUp, fSpeedButtonDown, fSpeedButtonHide};
  fButtonsPanel = fTabOrderInfo = nullptr;
  fActualizeCheck = nullptr;
  fSpeedButtonUp = fSpeedButtonDown = fSpeedButtonHide = nullptr;
  for (TControl* c : parts) delete c;
  delete strip;
}

// Switches the item's edit look on or off. With ASetColors, switching on remembers the current
// colour and switching off puts it back, so the first must happen while the item still has its own
// colour, and both calls should pass the same ASetColors.
void TZvComponentsBackGroundPanel::SetButtonsVisible(bool AVisible, bool ASetColors) {
  if (AVisible) {
    CreateButtons();
    if (!fButtonsPanel) return;
    // CreateButtons may have kept an older strip, so its place and the number shown are refreshed
    // here too.
    fButtonsPanel->SetLeft(Width() - fButtonsPanel->Width() - 2);
    fButtonsPanel->SetTop(1);
    fTabOrderInfo->SetCaption(IntToStr(TabOrder()));
    if (ASetColors) {
      fFormerColor = Color();
      SetEditColorForBackGroundPanel(fFormerColor);
    }
    SetBevelOuter(bvRaised);
    OnDblClick = [this](TObject* S) { ShowProperties(S); };
    return;
  }
  if (ASetColors && fFormerColor != Color()) SetColor(fFormerColor);
  SetBevelOuter(bvNone);
  // The double click belongs to the edit look alone; the handler goes before the strip does.
  OnDblClick = nullptr;
  DestroyButtons();
}

void TZvComponentsBackGroundPanel::SetTabOrderInfo(int AValue) {
  // Without a strip the number is dropped. SetButtonsVisible reads TabOrder itself when the strip
  // is shown next.
  if (fTabOrderInfo) fTabOrderInfo->SetCaption(IntToStr(AValue));
}

// ---------------------------------------------------------------------------
// The strip's actions

void TZvComponentsBackGroundPanel::ActualizeCheckClick(TObject*) {
  if (fActualizeCheck) fReEvaluateLayoutConditionsOnChange = fActualizeCheck->Checked();
}

// Up means a smaller tab order. The container changes the orders first and is then asked to
// arrange the items by them; an item without a container does nothing.
void TZvComponentsBackGroundPanel::MoveTabOrderUp(TObject*) {
  if (IZvDefinablePanel* dp = DefinablePanel()) {
    dp->MoveTabOrderMinus(TabOrder());
    dp->ReArrangePanels();
  }
}

void TZvComponentsBackGroundPanel::MoveTabOrderDown(TObject*) {
  if (IZvDefinablePanel* dp = DefinablePanel()) {
    dp->MoveTabOrderPlus(TabOrder());
    dp->ReArrangePanels();
  }
}

void TZvComponentsBackGroundPanel::HideByUser(TObject*) {
  // The mark is set even when no container is there to close the gap.
  SetHiddenByUser(true);
  if (IZvDefinablePanel* dp = DefinablePanel()) dp->ReArrangePanels();
}

// ---------------------------------------------------------------------------
// Moving with the mouse

void TZvComponentsBackGroundPanel::PanelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                                  int Y) {
  // Outside the moving mode, and for the other buttons, the event climbs to the enclosing item, so
  // a nested item can be used to drag its parent. The coordinates are not translated on the way;
  // that does no harm because a drag uses their distance from the grab point.
  if (!fInShiftMode || Button != mbLeft) {
    if (TZvComponentsBackGroundPanel* p = ParentItem()) p->PanelMouseDown(Sender, Button, Shift, X, Y);
    return;
  }
  // The grab point also marks a running drag: a negative value means that there is none.
  fOldX = X;
  fOldY = Y;
  Screen()->SetCursor(crDrag);
  if (Shift & ssDouble) {
    // A double click never starts a drag.
    fOldX = fOldY = -1;
    Screen()->SetCursor(crDefault);
  }
}

// The coordinates are relative to a control that moves along, so the distance from the fixed grab
// point is what is still to be moved. Grabbed at 10 with the mouse now at 14, the item goes 4 to
// the right, and the next event reports about 10 again. The corrected place is stored after the
// step, for each direction separately.
void TZvComponentsBackGroundPanel::PanelMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  if (!fInShiftMode) {
    if (TZvComponentsBackGroundPanel* p = ParentItem()) p->PanelMouseMove(Sender, Shift, X, Y);
    return;
  }
  // The grab point stays: the panel moves under the mouse.
  if (fOldX >= 0 && X != fOldX) {
    SetLeft(Left() + X - fOldX);
    fUserLeft = Left_Corrected();
  }
  if (fOldY >= 0 && Y != fOldY) {
    SetTop(Top() + Y - fOldY);
    fUserTop = Top_Corrected();
  }
}

// Ends a drag, whichever button was released. ShowProperties calls it as well, with made-up
// coordinates, which is possible because X and Y are not used for placing the item.
void TZvComponentsBackGroundPanel::PanelMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!fInShiftMode) {
    if (TZvComponentsBackGroundPanel* p = ParentItem()) p->PanelMouseUp(Sender, Button, Shift, X, Y);
    return;
  }
  // A drag that ended past the panel's left or top edge drops the item at
  // that edge: out there no mouse reaches it again, nor does its stored
  // place bring it back. While dragging it followed the mouse.
  if (fOldX >= 0 && Left_Corrected() < 0) {
    SetLeft_Corrected(0);
    fUserLeft = Left_Corrected();
  }
  if (fOldY >= 0 && Top_Corrected() < 0) {
    SetTop_Corrected(0);
    fUserTop = Top_Corrected();
  }
  // Cleared after the edge checks above, which need the grab point to tell a drag from a mere
  // release.
  fOldX = fOldY = -1;
  Screen()->SetCursor(crDefault);
  if (fButtonsPanel) {
    // Taken off and put back: in front of the item's controls again.
    fButtonsPanel->SetParent(nullptr);
    fButtonsPanel->SetParent(this);
  }
}

// ---------------------------------------------------------------------------
// The context menu

void TZvComponentsBackGroundPanel::PanelContextPopup(TObject*, TPoint MousePos, bool& Handled) {
  // Disabled controls and windowed ones are found too, so a click on a read-only input still
  // counts as one on that input.
  TControl* child = ControlAtPos(MousePos, true, true);
  // A nested container is left to deal with the click itself; Handled stays as it was.
  if (dynamic_cast<IZvDefinablePanel*>(child)) return;
  // The visible strip is the sign that the layout is being edited.
  if (!fButtonsPanel || !fButtonsPanel->Visible()) return;
  // Grids and memos keep their own context menus.
  if (dynamic_cast<TZvDBGrid*>(child) || dynamic_cast<TZvMemo*>(child) || IsMultiGrid(child)) return;
  const TPoint p = ClientToScreen(MousePos);
  // The corner of the menu lies a little left of and above the mouse, so the menu opens under the
  // pointer.
  ShowPropertyPopup(p.X - 20, p.Y - 5);
  Handled = true;
}

// The menu is built at the first use and kept, owned by the item. The order of the entries
// matters: the aligning entry is addressed below as Items(1).
void TZvComponentsBackGroundPanel::ShowPropertyPopup(int X, int Y) {
  if (!fPropertyPopup) {
    fPropertyPopup = new TZvPopupMenu(this);
    auto* properties = new TMenuItem(fPropertyPopup);
    properties->SetCaption(SZvMenuItemProperties);
    properties->OnClick = [this](TObject* S) { ShowProperties(S); };
    fPropertyPopup->Items()->Add(properties);
    auto* align = new TMenuItem(fPropertyPopup);
    align->SetCaption(SZvMenuAlignToPrevious);
    align->OnClick = [this](TObject* S) { AlignToPrevious(S); };
    align->SetVisible(false);
    fPropertyPopup->Items()->Add(align);
  }
  // Decided anew at each opening, since the container's display mode may have changed. Aligning by
  // hand makes sense with fixed places, where the container does not arrange the items itself.
  if (IZvDefinablePanel* dp = DefinablePanel())
    fPropertyPopup->Items()->Items(1)->SetVisible(dp->GetDynamicDisplay() == ddFixed);
  fPropertyPopup->Popup(X, Y);
}

IRef<IZvContext> TZvComponentsBackGroundPanel::GetDefinablePanelContext() {
  IZvDefinablePanel* dp = DefinablePanel();
  return dp ? dp->GetContext() : nullptr;
}

// ---------------------------------------------------------------------------
// Aligning and keeping clear

void TZvComponentsBackGroundPanel::AlignToPrevious(TObject*) {
  TWinControl* parent = Parent();
  if (!parent) return;
  const int ownLeft = Left(), ownRight = Left() + Width();
  TZvComponentsBackGroundPanel* winner = nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* c = dynamic_cast<TZvComponentsBackGroundPanel*>(parent->Controls(i));
    // An item counts as above when its bottom is less than this item's top: with the top at 100,
    // one from 70 to 99 qualifies and one that ends at 100 does not.
    if (!c || c == this || !c->Visible() || c->Top() + c->Height() >= Top()) continue;
    const int l = c->Left(), r = c->Left() + c->Width();
    // They overlap sideways when either of this item's edges lies within the other, or the other
    // lies wholly within this one.
    const bool matches = (l <= ownLeft && ownLeft <= r) || (l <= ownRight && ownRight <= r) ||
                         (ownLeft <= l && r <= ownRight);
    // The match with the greatest top wins; of two with the same top, the later in the control
    // list.
    if (matches && (!winner || c->Top() >= winner->Top())) winner = c;
  }
  if (winner) {
    // A heading keeps two more pixels from the item above.
    const int extra = dynamic_cast<IZvPanelUnderlining*>(this) ? 2 : 0;
    // Under an item at 70 that is 25 high, an ordinary item goes to 96 and a heading to 98.
    SetBounds(winner->Left(), winner->Top() + winner->Height() + 1 + extra, Width(), Height());
  } else {
    // With nothing above, the item moves to the left margin and keeps its height on the page.
    SetLeft_Corrected(5);
  }
  // This may move the item once more to avoid a collision, so the user's place is stored after it.
  MakeSelfVisible();
  fUserTop = Top_Corrected();
  fUserLeft = Left_Corrected();
}

void TZvComponentsBackGroundPanel::MakeSelfVisible() {
  SetVisible(true);
  IZvDefinablePanel* dp = DefinablePanel();
  if (!dp) return;
  // When the places are not fixed, the container computes them and no collision check is needed
  // here.
  if (dp->GetDynamicDisplay() != ddFixed) {
    dp->RePositionPanels();
    return;
  }
  TWinControl* parent = Parent();
  const int ownL = Left_Corrected(), ownT = Top_Corrected();
  const int ownR = ownL + Width(), ownB = ownT + Height();
  int lowest = 0;
  bool collides = false;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* c = dynamic_cast<TZvComponentsBackGroundPanel*>(parent->Controls(i));
    if (!c || !c->Visible()) continue;
    const int L = c->Left_Corrected(), T = c->Top_Corrected();
    const int R = L + c->Width(), B = T + c->Height();
    // This item is visible by now and takes part in the loop, so its own bottom counts as well.
    // With bottoms at 40 and 90 the free place found is 91.
    lowest = std::max(lowest, B);
    const bool horizontally = (L <= ownL && ownL < R) || (L < ownR && ownR <= R);
    // The strict comparisons keep the item from colliding with itself: its top and bottom equal
    // its own.
    const bool vertically = (T < ownT && ownT < B) || (T < ownB && ownB < B);
    if (horizontally && vertically) collides = true;
  }
  if (collides) {
    SetLeft_Corrected(5);
    SetTop_Corrected(lowest + 1);
  }
}

// ---------------------------------------------------------------------------
// The properties dialog

void TZvComponentsBackGroundPanel::ShowProperties(TObject*) {
  IZvDefinablePanel* dp = DefinablePanel();
  UnicodeString suffix;
  if (dp) {
    // Within a container the dialog opens in edit mode alone; without one it opens with neither
    // context nor source name.
    if (!dp->GetEditMode()) return;
    suffix = u" (" + dp->GetSourceName(this) + u")";
  }
  {
    std::unique_ptr<TZvControlPropertiesDialog> dlg(TZvCustomModalDialog::Create<TZvControlPropertiesDialog>(this));
    if (dp) dlg->InitContext(dp->GetContext());
    dlg->SetCaption(dlg->Caption() + suffix);
    IZvDefPanelColorSet* set = GetDefPanelColorSet();
    dlg->Init(this, set);
    dlg->SetForcedReadOnlyByUserField(fForcedReadOnlyByUserField);
    dlg->SetForcedReadOnlyByDefinition(fForcedReadOnlyByDefinition);
    dlg->SetReadOnlyByProgram(fReadOnlyByProgram);
    // GetColors may replace these starting values. Its result decides both whether colours are
    // offered and whether they are applied after OK.
    TColor fore = clWindowText, back = clBtnFace;
    int kind = 1;
    const bool colours = GetColors(fore, back, kind);
    if (colours) {
      dlg->SetEnableColorSelection(set != nullptr);
      dlg->SetHeaderOrComponent(kind);
      dlg->SetForegroundColor(fore);
      dlg->SetBackgroundColor(back);
      dlg->SetParentColorSet(set);
      // Three sources are mapped to two choices of the dialog: heading default (0) and component
      // default (1) become 0, own colours (2) become 1. On the way back, kind tells the first two
      // apart.
      switch (fColorSourceType) {
        case 0:
          dlg->SetColorSourceType(0);
          if (set) dlg->SetWindowsDefault(set->GetHeadingBckClrUseDefault());
          break;
        case 1:
          dlg->SetColorSourceType(0);
          if (set) dlg->SetWindowsDefault(set->GetComponentBckClrUseDefault());
          break;
        case 2: dlg->SetColorSourceType(1); break;
        default: break;
      }
    }
    if (auto* underlining = dynamic_cast<IZvPanelUnderlining*>(this))
      dlg->SetPanelUnderline(underlining->GetPanelUnderLine());
    if (ZvShowModal(dlg.get(), static_cast<TControl*>(this)) != mrOk) {
      dlg.reset();
    } else {
      // The dialog's answer is taken over unless a user field or the program already forces
      // read-only; those take precedence.
      if (!fForcedReadOnlyByUserField && !fReadOnlyByProgram)
        fForcedReadOnlyByDefinition = dlg->ForcedReadOnlyByDefinition();
      UpdateInEditReadOnly();
      if (colours && set) {
        TColor applyFore, applyBack;
        const bool own = dlg->ColorSourceType() != 0;
        if (!own) {
          if (kind != 0) {
            SetColorSourceType(1);
            // The default switch is stored in the shared set before the colours are read from it,
            // so that they can reflect the new choice.
            set->SetComponentBckClrUseDefault(dlg->WindowsDefault());
            applyFore = set->GetComponentForColor();
            applyBack = set->GetComponentBckColor();
          } else {
            SetColorSourceType(0);
            set->SetHeadingBckClrUseDefault(dlg->WindowsDefault());
            applyFore = set->GetHeadingForColor();
            applyBack = set->GetHeadingBckColor();
          }
        } else {
          SetColorSourceType(2);
          fOwnForColor = dlg->ForegroundColor();
          fOwnBckColor = dlg->BackgroundColor();
          applyFore = fOwnForColor;
          applyBack = fOwnBckColor;
        }
        SetColors(applyFore, applyBack, 0);
        // During editing the item shows an edit colour, and SetButtonsVisible later restores
        // fFormerColor. The new colour must therefore become the former one, or leaving the edit
        // mode would bring the old colour back.
        if (own)
          fFormerColor = applyBack;
        else
          set->SetFormerColorOfItems(applyBack);
      }
      // The dialog is gone before the container rearranges its items, this one included.
      dlg.reset();
      if (dp) {
        dp->PublicTabOrders();
        dp->ReArrangePanels();
      }
    }
  }
  // Ends a drag the double click may have begun.
  PanelMouseUp(this, mbLeft, 0, 0, 0);
}

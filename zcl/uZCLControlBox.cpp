/*
 * Stacks a panel's children along one axis and moves those that do not fit to a second box on a
 * popup form. Changed leads through Realign to AlignControls, where the steps depend on their
 * order: children come back from the overflow box, SortControls orders the list, the stack is
 * placed, and with the more button on, ControlVisibility tests children from the far end while
 * SetBtnMorePosition places the button. The button's Parent and its -1 position carry state
 * between those steps. MoreBtnClick shows the popup; Esc, loss of activation or an action
 * belonging to one of its controls closes it.
 */
#include "uZCLControlBox.h"

#include <algorithm>

#include "ActnList.h"
#include "Themes.h"
#include "TypInfo.h"
#include "iDPIScaling.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"

namespace {

// Counts initialization calls, so the classes are registered by the first one only.
int gControlBoxUnitStarts = 0;

// A control's height while it sits in the overflow box, and on its way back.
int CbParkedHeight(TControl* AControl) {
  // Panels shrink to a scaled 2, other controls get a scaled 25, so a child's own height is not
  // kept across a trip through the overflow box.
  return CFxDPIScaling::ScaleByFontHeight(dynamic_cast<TZCLPanel*>(AControl) ? 2 : 25);
}

// Only unaligned children anchored left and top take part in the stack. A hidden child takes no
// space at run time, but in the designer it is stacked like the others so that it can be reached.
bool CbStacked(TControl* AControl) {
  return AControl->Align() == alNone && AControl->Anchors() == TAnchors{akLeft, akTop} &&
         (AControl->Visible() || AControl->ComponentState().Contains(csDesigning));
}

}  // namespace

TZCLCustControlBox::TZCLCustControlBox(TComponent* AOwner) : TZCLPanel(AOwner) { SetBounds(0, 0, 80, 120); }

TZCLCustControlBox::~TZCLCustControlBox() {
  // The event object goes first because its handlers capture this box and use the popup parts
  // deleted below.
  delete fAppEvents;
  fAppEvents = nullptr;
  // The button's parent may be the popup form, and a parent frees its child controls, so it has to
  // be deleted before the form.
  delete fMoreBtn;
  fMoreBtn = nullptr;
  // The form takes the overflow box and every control still in it along.
  delete fMoreFrm;
  fMoreFrm = nullptr;
  fMoreCB = nullptr;
}

void TZCLCustControlBox::Changed() {
  Realign();
  Invalidate();
}

void TZCLCustControlBox::SetLayoutType(TLayoutType AValue) {
  if (fLayoutType == AValue) return;
  fLayoutType = AValue;
  Changed();
}

void TZCLCustControlBox::SetLayoutDirection(TLayoutDirection AValue) {
  if (fLayoutDirection == AValue) return;
  fLayoutDirection = AValue;
  Changed();
}

void TZCLCustControlBox::SetLayoutDistance(int AValue) {
  if (fLayoutDistance == AValue) return;
  fLayoutDistance = AValue;
  Changed();
}

void TZCLCustControlBox::SetMoreButtonShow(bool AValue) {
  fMoreButtonShow = AValue;
  // Created once and kept when the button is switched off again, which is why the handlers test
  // fMoreButtonShow themselves. It has no owner, so the destructor frees it.
  if (AValue && !fAppEvents) {
    fAppEvents = new TApplicationEvents(nullptr);
    fAppEvents->OnActionUpdate = nullptr;
    fAppEvents->OnActionExecute = [this](TBasicAction* a, bool& h) { AppEventsActionExecute(a, h); };
    fAppEvents->OnDeactivate = [this](TObject* s) { AppEventsDeactivate(s); };
  }
  Changed();
}

void TZCLCustControlBox::SetMoreButtonSize(int AValue) {
  fMoreButtonSize = AValue;
  Changed();
}

void TZCLCustControlBox::SetMoreButtonOffset(int AValue) {
  fMoreButtonOffset = AValue;
  Changed();
}

void TZCLCustControlBox::SetMoreButtonCaption(const UnicodeString& AValue) {
  fMoreButtonCaption = AValue;
  Changed();
}

void TZCLCustControlBox::SetMoreButtonShortCaption(const UnicodeString& AValue) {
  fMoreButtonShortCaption = AValue;
  Changed();
}

void TZCLCustControlBox::SetTopOffsetColor(TColor AValue) {
  fTopOffsetColor = AValue;
  // The colour does not affect any position, so a repaint is enough here.
  Invalidate();
}

bool TZCLCustControlBox::IsNotMoreControl(TControl* AControl) const {
  return AControl != fMoreBtn && AControl != fMoreCB;
}

// Builds the popup parts once, but resets the button on each call: it goes back to the popup form,
// hidden, at -1/-1. ControlVisibility reads that -1 as "not placed in this layout yet", and
// SetBtnMorePosition brings the button back when a child has moved out.
void TZCLCustControlBox::CreateMoreControls() {
  if (!fMoreFrm) {
    fMoreFrm = new TForm(this);
    fMoreFrm->SetPosition(poDesigned);
    fMoreFrm->SetBorderStyle(TFormBorderStyle::bsNone);
    fMoreFrm->SetFormStyle(fsNormal);
    // Lets the form see Esc before the focused child does; MoreFrmKeyDown relies on it.
    fMoreFrm->SetKeyPreview(true);
    // Closing and freeing the popup ask for nothing.
    fMoreFrm->OnDestroy = [](TObject*) {};
    fMoreFrm->OnClose = [](TObject*, TCloseAction&) {};
    fMoreFrm->OnDeactivate = [this](TObject* s) { MoreFrmDeactivate(s); };
    fMoreFrm->OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { MoreFrmKeyDown(s, k, sh); };
    fMoreFrm->SetAutoSize(false);
    fMoreFrm->SetBounds(0, 0, 0, 0);
    fMoreCB = new TZCLCustControlBox(fMoreFrm);
    fMoreCB->SetParent(fMoreFrm);
    fMoreCB->SetVisible(true);
    fMoreCB->SetBevelWidth(1);
    // The inner box must not overflow itself, or it would build a popup of its own. The fields are
    // written directly because the setters would start a layout each time.
    fMoreCB->fMoreButtonShow = false;
    fMoreCB->fLayoutDirection = fLayoutDirection;
    fMoreCB->fLayoutDistance = fLayoutDistance;
    fMoreCB->fLayoutType = fLayoutType;
    fMoreCB->OnResize = [this](TObject* s) { MoreCBResize(s); };
    fMoreCB->SetBounds(0, 0, 0, 0);
    fMoreCB->SetAutoSize(false);
    fMoreCB->SetAlign(alNone);
  }
  if (!fMoreBtn) {
    fMoreBtn = new TZCLButton(this);
    fMoreBtn->OnClick = [this](TObject* s) { MoreBtnClick(s); };
  }
  fMoreBtn->SetParent(fMoreFrm);
  fMoreBtn->SetTabOrder(-1);
  // The long caption needs room along the stacking axis: the default size 18 is enough in a
  // vertical box (15 or more) but not in a horizontal one (30 or more).
  const bool longCaption = (Vertical() && fMoreButtonSize >= 15) || (!Vertical() && fMoreButtonSize >= 30);
  fMoreBtn->SetCaption(longCaption ? fMoreButtonCaption : fMoreButtonShortCaption);
  fMoreBtn->SetShowHint(true);
  fMoreBtn->SetHint(u"Další tlačítka");
  if (Vertical())
    fMoreBtn->SetHeight(fMoreButtonSize);
  else
    fMoreBtn->SetWidth(fMoreButtonSize);
  fMoreBtn->SetVisible(false);
  fMoreBtn->SetLeft(-1);
  fMoreBtn->SetTop(-1);
}

// ARect is the caller's rectangle and shrinks while the layout runs: first by the top offset, then
// by the aligned children, then by each stacked child. Code that needs the starting edges uses the
// copy in outer.
void TZCLCustControlBox::AlignControls(TControl* AControl, TRect& ARect) {
  TRect& area = ARect;
  area.Top += fTopOffset;
  const TRect outer = area;
  // A layout with the more button off after one with it on brings the
  // overflow controls back and hides the button.
  const bool overflowParts = fMoreButtonShow || (fMoreCB && fMoreCB->ControlCount() > 0) ||
                             (fMoreBtn && fMoreBtn->Parent() == this);
  if (fMoreButtonShow || overflowParts) CreateMoreControls();
  TZCLPanel::AlignControls(AControl, area);
  // The bottom the more button stands on: the box's, or above the children
  // aligned to the bottom (it would otherwise cover them and push every
  // stacked control into the overflow box).
  int buttonBottom = outer.Bottom;
  // An unchanged rectangle means that the inherited step reserved nothing, so the border is taken
  // off here. Otherwise the sides are examined one by one.
  if (area == outer) {
    AdjustClientRect(area);
  } else {
    int inset = BorderWidth();
    if (BevelInner() != bvNone) inset += BevelWidth();
    if (BevelOuter() != bvNone) inset += BevelWidth();
    // A side that moved in by more than border and bevels has an aligned child on it, and the
    // stack keeps its distance from that child. With one bevel of width 1, a shift of 1 adds
    // nothing, while a top-aligned child 20 high adds the 8 of the default distance.
    if (area.Top - outer.Top > inset) area.Top += fLayoutDistance;
    if (area.Left - outer.Left > inset) area.Left += fLayoutDistance;
    if (outer.Right - area.Right > inset) area.Right -= fLayoutDistance;
    if (outer.Bottom - area.Bottom > inset) {
      area.Bottom -= fLayoutDistance;
      buttonBottom = area.Bottom;
    }
  }
  std::vector<TControl*> work;
  if (fMoreCB && overflowParts) {
    // Holds back the overflow box's own layouts while its children leave; the catch branch keeps
    // the disable and enable calls paired when a step throws.
    fMoreCB->DisableAlign();
    try {
      // Counts down because SetParent takes the child out of the list being walked.
      for (int i = fMoreCB->ControlCount() - 1; i >= 0; --i) {
        TControl* c = fMoreCB->Controls(i);
        if (!IsNotMoreControl(c)) continue;
        c->SetParent(this);
        c->SetHeight(CbParkedHeight(c));
        // In the reversed directions the overflowed children are those at the top or left end.
        // Position -1 and tab order 0 put them at the front of SortControls' result, which the
        // reversed stacking loop reaches last.
        if (fLayoutDirection == ldVerticalBottom) c->SetTop(-1);
        if (fLayoutDirection == ldHorizontalRight) c->SetLeft(-1);
        if (fLayoutDirection == ldVerticalBottom || fLayoutDirection == ldHorizontalRight)
          if (auto* w = dynamic_cast<TWinControl*>(c)) w->SetTabOrder(0);
      }
    } catch (...) {
      fMoreCB->EnableAlign();
      throw;
    }
    fMoreCB->EnableAlign();
  }
  // Read only now, so that the children just brought back are in the list. The button is not,
  // since CreateMoreControls left it on the popup form.
  for (int i = 0; i < ControlCount(); ++i) work.push_back(Controls(i));
  SortControls(work);
  const int n = static_cast<int>(work.size());
  const bool reversed = fLayoutDirection == ldVerticalBottom || fLayoutDirection == ldHorizontalRight;
  // Each child takes its slice from the near end of area, which then moves on by the distance.
  // With area.Top 0, distance 8 and children 25 high, the first gets 0 to 25, area.Top becomes 33
  // and the second gets 33 to 58.
  for (int k = 0; k < n; ++k) {
    TControl* c = work[reversed ? n - 1 - k : k];
    if (!CbStacked(c)) continue;
    TRect r = area;
    if (Vertical()) r.Left += fLayoutDistance, r.Right -= fLayoutDistance;
    switch (fLayoutDirection) {
      case ldVertical:
        r.Bottom = r.Top + c->Height();
        area.Top = r.Bottom + fLayoutDistance;
        break;
      case ldHorizontal:
        r.Right = r.Left + c->Width();
        area.Left = r.Right + fLayoutDistance;
        break;
      case ldVerticalBottom:
        r.Top = r.Bottom - c->Height();
        area.Bottom = r.Top - fLayoutDistance;
        break;
      case ldHorizontalRight:
        r.Left = r.Right - c->Width();
        area.Right = r.Left - fLayoutDistance;
        break;
    }
    // ltAutosize keeps the full cross extent set above, stretching the child. The other types
    // restore the child's own size and shift it across the box: in a horizontal box with area 0 to
    // 50, a centred child 20 high shifts by (50 - 20) / 2 = 15 and lies at 15 to 35.
    if (fLayoutType != ltAutosize) {
      if (Vertical()) {
        r.Right = r.Left + c->Width();
        int shift = fLayoutType == ltCenter ? (area.Right - r.Right) / 2
                    : fLayoutType == ltOpposite ? area.Right - r.Right : 0;
        r.Left += shift, r.Right += shift;
      } else {
        r.Bottom = r.Top + c->Height();
        int shift = fLayoutType == ltCenter ? (area.Bottom - r.Bottom) / 2
                    : fLayoutType == ltOpposite ? area.Bottom - r.Bottom : 0;
        r.Top += shift, r.Bottom += shift;
      }
    }
    c->SetBoundsRect(r);
  }
  if (fMoreButtonShow && fMoreCB) {
    int limitX = 0, limitY = 0;
    switch (fLayoutDirection) {
      case ldVertical:
        // The lowest top the button may get. With a bottom of 120, size 18 and offset 5 this is
        // 97; in a very low box the second value keeps the button below the upper edge.
        limitY = std::max(buttonBottom - fMoreButtonSize - fMoreButtonOffset, outer.Top + fMoreButtonOffset);
        break;
      case ldHorizontal:
        limitX = std::max(area.Right - fMoreButtonSize - fMoreButtonOffset, outer.Left + fMoreButtonOffset);
        break;
      default:
        // The reversed directions fill up towards the top or left, so the button goes to that end
        // of the area.
        limitX = area.Left + fMoreButtonOffset;
        limitY = area.Top + fMoreButtonOffset;
        break;
    }
    // Points at the local list for SetBtnMorePosition. Both ways out set it back to null, as the
    // list dies with this call.
    fWork = &work;
    fMoreCB->DisableAlign();
    try {
      for (int k = 0; k < n; ++k) {
        // Runs against the stacking order, so the children stacked last are the first to leave.
        TControl* c = work[reversed ? k : n - 1 - k];
        // Taken before the test, because moving the child to the other box changes its height and
        // position.
        const TRect B = c->BoundsRect();
        ControlVisibility(c, area);
        // Only a child that really moved frees space and makes the button necessary.
        if (c->Parent() != fMoreCB) continue;
        switch (fLayoutDirection) {
          case ldVertical: area.Top = B.Top - fLayoutDistance; break;
          case ldHorizontal: area.Left = B.Left - fLayoutDistance; break;
          case ldVerticalBottom: area.Bottom = B.Bottom + fLayoutDistance; break;
          case ldHorizontalRight: area.Right = B.Right + fLayoutDistance; break;
        }
        SetBtnMorePosition(c, B, area, limitX, limitY);
      }
    } catch (...) {
      fWork = nullptr;
      fMoreCB->EnableAlign();
      throw;
    }
    fWork = nullptr;
    fMoreCB->EnableAlign();
  }
  // The platform's AdjustSize is the automatic sizing itself.
  if (Showing() && AutoSize()) AdjustSize();
}

// Orders by position first and by tab order second, so tab order wins among windowed children.
// With label A, edit B, label C and edit D from top to bottom and tab order D, B, the result is A,
// D, B, C: C follows B, and A, having no windowed control before it, stays in front.
void TZCLCustControlBox::SortControls(std::vector<TControl*>& AList) {
  const bool vertical = Vertical();
  std::stable_sort(AList.begin(), AList.end(), [vertical](TControl* a, TControl* b) {
    return vertical ? a->Top() < b->Top() : a->Left() < b->Left();
  });
  // Aligned controls go to the end, in their order.
  std::stable_partition(AList.begin(), AList.end(), [](TControl* c) { return c->Align() == alNone; });
  // Windowed controls follow the tab order; each other control travels
  // with the windowed one before it.
  std::vector<TControl*> temp = std::move(AList);
  AList.clear();
  std::vector<TWinControl*> tabs;
  GetTabOrderList(tabs);
  auto inTabs = [&](TControl* c) { return std::find(tabs.begin(), tabs.end(), c) != tabs.end(); };
  size_t i = 0;
  std::vector<bool> taken(temp.size(), false);
  while (i < temp.size() && !inTabs(temp[i])) taken[i] = true, AList.push_back(temp[i++]);
  for (TWinControl* t : tabs) {
    auto it = std::find(temp.begin(), temp.end(), static_cast<TControl*>(t));
    // The tab list can also name windows nested deeper than this box's direct children; those are
    // passed over.
    if (it == temp.end()) continue;
    size_t at = static_cast<size_t>(it - temp.begin());
    if (taken[at]) continue;
    taken[at] = true;
    AList.push_back(temp[at]);
    for (size_t j = at + 1; j < temp.size() && !taken[j] && !inTabs(temp[j]); ++j)
      taken[j] = true, AList.push_back(temp[j]);
  }
  for (size_t j = 0; j < temp.size(); ++j)
    if (!taken[j]) AList.push_back(temp[j]);
}

// Grows the overflow box along the stacking axis by the child plus one distance, and across it to
// the widest child plus two. A child 60 wide and 25 high at distance 8 asks for a width of at
// least 76 and adds 33 to the height. MoreBtnClick sets the height anew before showing.
void TZCLCustControlBox::MoveIntoMoreBox(TControl* AControl) {
  const int d = fLayoutDistance;
  if (Vertical()) {
    fMoreCB->SetWidth(std::max(fMoreCB->Width(), AControl->Width() + 2 * d));
    fMoreCB->SetHeight(fMoreCB->Height() + AControl->Height() + d);
  } else {
    fMoreCB->SetHeight(std::max(fMoreCB->Height(), AControl->Height() + 2 * d));
    fMoreCB->SetWidth(fMoreCB->Width() + AControl->Width() + d);
  }
  AControl->SetParent(fMoreCB);
  AControl->SetHeight(CbParkedHeight(AControl));
  // Children arrive last one first, so each must go ahead of those already there to keep the
  // original order. The reversed directions need no such step.
  if (fLayoutDirection == ldVertical) AControl->SetTop(-1);
  if (fLayoutDirection == ldHorizontal) AControl->SetLeft(-1);
  if (fLayoutDirection == ldVertical || fLayoutDirection == ldHorizontal)
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) w->SetTabOrder(0);
  if (Vertical())
    fMoreFrm->SetWidth(std::max(fMoreFrm->Width(), AControl->Width() + 2 * d));
  else
    fMoreFrm->SetHeight(std::max(fMoreFrm->Height(), AControl->Height() + 2 * d));
}

void TZCLCustControlBox::ControlVisibility(TControl* AControl, const TRect& AArea) {
  if (AControl == fMoreBtn || AControl->Parent() == fMoreFrm) return;
  // Aligned and hidden children never overflow.
  if (AControl->Align() != alNone || !AControl->Visible()) return;
  bool stays;
  if (fMoreBtn->Parent() == this && !ZCLRect::Include(fMoreBtn->BoundsRect(), AArea)) {
    stays = false;
  } else {
    // While the button is unplaced its coordinate is -1 and only the edge of the area counts. Once
    // placed, the child must also clear it by the offset: with the button at 97 and offset 5, a
    // bottom of 91 passes (91 < 92) and 92 does not.
    const TRect B = AControl->BoundsRect(), M = fMoreBtn->BoundsRect();
    const int o = fMoreButtonOffset;
    switch (fLayoutDirection) {
      case ldVertical: stays = B.Bottom < AArea.Bottom && (B.Bottom < M.Top - o || M.Top == -1); break;
      case ldHorizontal: stays = B.Right < AArea.Right && (B.Right < M.Left - o || M.Left == -1); break;
      case ldVerticalBottom: stays = B.Top > AArea.Top && (B.Top > M.Bottom + o || M.Top == -1); break;
      default: stays = B.Left > AArea.Left && (B.Left > M.Right + o || M.Left == -1); break;
    }
  }
  if (!stays) MoveIntoMoreBox(AControl);
}

void TZCLCustControlBox::SetBtnMorePosition(TControl* AMoved, const TRect& B, const TRect& AArea, int ALimitX,
                                            int ALimitY) {
  // Far edge of the last remaining child before the gap. With an edge of 91 and offset 5 the
  // button would start at 101, but a limit of 97 holds it at 97. The reversed directions use only
  // the limit.
  int edge = 0;
  for (TControl* c : *fWork) {
    if (!c->Visible() || c->Parent() != this || c == AMoved) continue;
    if (fLayoutDirection == ldVertical && c->BoundsRect().Bottom <= B.Top) edge = std::max(edge, c->BoundsRect().Bottom);
    if (fLayoutDirection == ldHorizontal && c->BoundsRect().Right <= B.Left) edge = std::max(edge, c->BoundsRect().Right);
  }
  fMoreBtn->SetParent(this);
  fMoreBtn->SetVisible(true);
  switch (fLayoutDirection) {
    case ldVertical: fMoreBtn->SetTop(std::min(ALimitY, edge + 2 * fMoreButtonOffset)); break;
    case ldHorizontal: fMoreBtn->SetLeft(std::min(ALimitX, edge + 2 * fMoreButtonOffset)); break;
    case ldVerticalBottom: fMoreBtn->SetTop(ALimitY); break;
    case ldHorizontalRight: fMoreBtn->SetLeft(ALimitX); break;
  }
  if (Vertical()) {
    // About half the box, set against the far side: a box 80 wide without border gives (80 - 8) /
    // 2 = 36.
    fMoreBtn->SetWidth((Width() - BorderWidth() - 8) / 2);
    fMoreBtn->SetLeft(ClientRect().Right - fMoreBtn->Width() - BorderWidth() - fLayoutDistance);
    if (fMoreBtn->BoundsRect().Right > AArea.Right) fMoreBtn->SetWidth(AArea.Right - fMoreBtn->Left());
  } else {
    fMoreBtn->SetHeight((Height() - BorderWidth() - 8) / 2);
    fMoreBtn->SetTop(ClientRect().Bottom - fMoreBtn->Height() - BorderWidth() - fLayoutDistance);
    if (fMoreBtn->BoundsRect().Bottom > AArea.Bottom) fMoreBtn->SetHeight(AArea.Bottom - fMoreBtn->Top());
  }
  // The button takes the tab place of the first windowed control at or
  // below it.
  int order = -1;
  bool any = false;
  TWinControl* previous = nullptr;
  for (TControl* c : *fWork) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w || w->Parent() != this || w->Top() < fMoreBtn->Top()) continue;
    if (!any)
      order = w->TabOrder(), any = true;
    else if (previous && previous->Top() >= w->Top())
      order = w->TabOrder();
    previous = w;
  }
  // 999 stands for "after the others" when no windowed child lies at or below the button.
  fMoreBtn->SetTabOrder(!any || order < 0 ? 999 : order);
}

void TZCLCustControlBox::MoreBtnClick(TObject* Sender) {
  if (!fMoreFrm || !fMoreCB || fMoreCB->ControlCount() == 0) return;
  fMoreCB->SetAutoSize(true);
  fMoreCB->Realign();
  fMoreCB->Invalidate();
  fMoreCB->SetAlign(Vertical() ? alTop : alLeft);
  int h = 0;
  for (int i = 0; i < fMoreCB->ControlCount(); ++i) h += fMoreCB->Controls(i)->Height() + 8;
  fMoreCB->SetHeight(h);
  fMoreFrm->SetHeight(fMoreCB->Height());
  // The form needs its final size before the position is worked out, since GetHappyPosition is
  // given that size.
  fMoreFrm->SetWidth(fMoreCB->Width());
  TControl* button = dynamic_cast<TControl*>(Sender);
  // A call without a control as Sender opens the popup at the more button.
  if (!button) button = fMoreBtn;
  TPoint p{button->Left(), button->Top()};
  if (button->Parent()) p = button->Parent()->ClientToScreen(p);
  const TRect anchor = Rect(p.X, p.Y, p.X + button->Width(), p.Y + button->Height());
  const TPoint at = ZCLRect::GetHappyPosition(anchor, fMoreFrm->Width(), fMoreFrm->Height(), false);
  fMoreFrm->SetLeft(at.X);
  fMoreFrm->SetTop(at.Y);
  fMoreFrm->Show();
}

void TZCLCustControlBox::MoreCBResize(TObject*) {
  if (!fMoreFrm || !fMoreCB) return;
  if (Vertical())
    fMoreFrm->SetHeight(fMoreCB->Height());
  else
    fMoreFrm->SetWidth(fMoreCB->Width());
}

// Several events can ask for the same closing, so a hidden or missing popup is simply ignored.
void TZCLCustControlBox::CloseMoreForm() {
  // Closed while it has the keys, the popup gives them back to the window
  // that was active when it came (the box's form, on the more button): the
  // form layer does that for every form without an owner window.
  if (fMoreFrm && fMoreFrm->Visible()) fMoreFrm->Close();
}

void TZCLCustControlBox::MoreFrmKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key == VK_ESCAPE) CloseMoreForm();
}

void TZCLCustControlBox::MoreFrmDeactivate(TObject*) {
  if (fMoreButtonShow) CloseMoreForm();
}

// Only watches: the handled flag is left alone, so the action still runs.
void TZCLCustControlBox::AppEventsActionExecute(TBasicAction* AAction, bool&) {
  if (!fMoreButtonShow || !fMoreCB) return;
  for (int i = 0; i < fMoreCB->ControlCount(); ++i)
    if (fMoreCB->Controls(i)->Action() == AAction) CloseMoreForm();
}

void TZCLCustControlBox::AppEventsDeactivate(TObject*) {
  if (fMoreButtonShow && fMoreFrm) CloseMoreForm();
}

void TZCLCustControlBox::Paint() {
  TZCLPanel::Paint();
  if (fTopOffset <= 0) return;
  const bool plain = TStyleManager::StylesOff() || !TStyleManager::IsCustomStyleActive();
  TCanvas canvas(Canvas());
  canvas.Brush.SetColor(ColorToRGB(plain ? clWindow : fTopOffsetColor));
  // The bottom edge is exclusive, so a top offset of 10 fills rows 0 to 8 and leaves row 9
  // unpainted.
  canvas.FillRect(Rect(0, 0, Width(), fTopOffset - 1));
}

void TZCLCustControlBox::Loaded() {
  TZCLPanel::Loaded();
  TRect r = BoundsRect();
  AlignControls(nullptr, r);
}

void TZCLCustControlBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_ZV_STYLECHANGED) CFxTheme::ResetTabSheetColor();
  TZCLPanel::Dispatch(Message);
}

void uZCLControlBoxInitialization() {
  if (gControlBoxUnitStarts++ > 0) return;
  // Base classes come first, because each registration refers to the class info of its parent.
  TZvClassBuilder<TZCLCustControlBox>(u"TZCLCustControlBox", ZvClassInfo<TZCLPanel>());
  TZvClassBuilder<TZCLControlBox>(u"TZCLControlBox", ZvClassInfo<TZCLCustControlBox>()).Owned();
  TZvClassBuilder<TZvControlBox>(u"TZvControlBox", ZvClassInfo<TZCLControlBox>()).Owned();
}

void uZCLControlBoxFinalization() {
  // The first test keeps the counter from going below zero on an unpaired call.
  if (gControlBoxUnitStarts == 0 || --gControlBoxUnitStarts > 0) return;
}

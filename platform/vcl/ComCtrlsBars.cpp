// The bars: the tool button (its styles, the check state and image its
// action carries, drop-down menus), the tool bar that lays out its buttons
// and the status bar with its panels.
#include "ComCtrls.h"

#include <algorithm>

#include "Styles.h"
#include "Menus.h"
#include "VclGraphics.h"
#include "Forms.h"
#include "SysUtils.h"

// ---------------------------------------------------------------------------
// TToolButton

namespace {

// A tool button's link also carries the check state (Down) and the image.
class TToolButtonActionLink : public TControlActionLink {
 public:
  // fButton holds the client under its own type, so the overrides below reach Down and ImageIndex
  // without a cast.
  explicit TToolButtonActionLink(TToolButton* AClient) : TControlActionLink(AClient), fButton(AClient) {}
  // A value counts as linked while button and action agree on it, so a Down set differently on the
  // button stops following the action. The setters below test this first and therefore have to run
  // while the action still holds its old value. Without an action nothing is linked.
  bool IsCheckedLinked() override { return Custom() && fButton->Down() == Custom()->Checked(); }
  bool IsImageIndexLinked() override { return Custom() && fButton->ImageIndex() == Custom()->ImageIndex(); }
  void SetChecked(bool v) override {
    if (IsCheckedLinked()) fButton->SetDown(v);
  }
  void SetImageIndex(int v) override {
    if (IsImageIndexLinked()) fButton->SetImageIndex(v);
  }

 private:
  TToolButton* fButton;
};

// Copies a text into a caller's buffer of ACapacity units with its zero.
void CopyText(const UnicodeString& AText, char16_t* ABuffer, int ACapacity) {
  // ACapacity counts the closing zero: with a capacity of 5, a text of 8 units is cut to 4 and the
  // zero goes to ABuffer[4]. A null buffer or a capacity below 1 writes nothing.
  if (!ABuffer || ACapacity <= 0) return;
  size_t n = std::min(AText.size(), static_cast<size_t>(ACapacity - 1));
  std::copy(AText.begin(), AText.begin() + static_cast<std::ptrdiff_t>(n), ABuffer);
  ABuffer[n] = 0;
}

}  // namespace

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  fWidth = 23;
  fHeight = 22;
  fControlStyle.Include(csCaptureMouse);
}

TToolButton::~TToolButton() {
  // The bar keeps plain pointers in fButtons, so the button takes itself out before its memory
  // goes.
  if (TToolBar* t = ToolBar()) t->RemoveButton(this);
}

// Null for a button with no parent or with a parent of another kind. The callers test for it.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(fParent); }

// The position is searched for on each call and shifts as buttons are added or removed, so it
// should not be stored across such changes. It is -1 outside a tool bar.
int TToolButton::Index() const {
  TToolBar* t = ToolBar();
  if (!t) return -1;
  auto it = std::find(t->fButtons.begin(), t->fButtons.end(), this);
  return it == t->fButtons.end() ? -1 : static_cast<int>(it - t->fButtons.begin());
}

// For changes that can alter the button's size or its neighbours' places: the bar is laid out
// again and repainted whole. Setters that alter just the look call Invalidate instead.
void TToolButton::Changed() {
  if (TToolBar* t = ToolBar()) {
    t->ArrangeButtons();
    t->Invalidate();
  }
}

void TToolButton::SetStyle(TToolButtonStyle v) {
  if (fStyle == v) return;
  fStyle = v;
  Changed();
}

// fDown is stored before the neighbours are visited. They are released through SetDown(false),
// which skips the group step because v is false, so the calls do not go back and forth between the
// buttons.
void TToolButton::SetDown(bool v) {
  if (fDown == v) return;
  fDown = v;
  // One button of a group is down.
  if (v && fGrouped && ToolBar()) {
    TToolBar* t = ToolBar();
    int me = Index();
    // A group is an unbroken run of grouped check buttons. Any other button, such as a separator,
    // ends it, and so do the ends of the bar.
    auto sameGroup = [&](int i) {
      return i >= 0 && i < t->ButtonCount() && t->Buttons(i)->fGrouped && t->Buttons(i)->fStyle == tbsCheck;
    };
    // Walks outwards from this button in both directions. With a group at 2 to 5 and this button
    // at 3, it releases 2, then 4 and 5.
    for (int i = me - 1; sameGroup(i); --i) t->Buttons(i)->SetDown(false);
    for (int i = me + 1; sameGroup(i); ++i) t->Buttons(i)->SetDown(false);
  }
  Invalidate();
}

void TToolButton::SetIndeterminate(bool v) {
  fIndeterminate = v;
  Invalidate();
}
void TToolButton::SetMarked(bool v) {
  fMarked = v;
  Invalidate();
}
void TToolButton::SetWrap(bool v) {
  if (fWrap == v) return;
  fWrap = v;
  Changed();
}
void TToolButton::SetImageIndex(int v) {
  if (fImageIndex == v) return;
  fImageIndex = v;
  Invalidate();
}
void TToolButton::SetWholeDropDown(bool v) {
  fWholeDropDown = v;
  Invalidate();
}

void TToolButton::SetDropdownMenu(TPopupMenu* v) {
  if (fDropdownMenu == v) return;
  // The old menu's notification is dropped before the new one is asked for. The new one lets
  // Notification clear the pointer when the menu is freed first.
  if (fDropdownMenu) fDropdownMenu->RemoveFreeNotification(this);
  fDropdownMenu = v;
  if (v) v->FreeNotification(this);
}

void TToolButton::SetMenuItem(TMenuItem* v) {
  if (fMenuItem == v) return;
  if (fMenuItem) fMenuItem->RemoveFreeNotification(this);
  fMenuItem = v;
  // Clearing the item leaves the caption, image and states it gave the button as they are.
  if (!v) return;
  v->FreeNotification(this);
  // The values are copied once, here. Nothing in this method makes the button follow later changes
  // of the item.
  SetCaption(v->Caption());
  SetEnabled(v->Enabled());
  SetImageIndex(v->ImageIndex());
  SetVisible(v->Visible());
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The button owns neither the menu nor the item. When one of them is freed, its pointer has to
  // go, or MouseDown, Click and the bar's drop-down code would use a dead object.
  if (AComponent == fDropdownMenu) fDropdownMenu = nullptr;
  if (AComponent == fMenuItem) fMenuItem = nullptr;
}

void TToolButton::SetEnabled(bool v) {
  TGraphicControl::SetEnabled(v);
  Invalidate();
}

void TToolButton::SetVisible(bool v) {
  if (fVisible == v) return;
  // The base call comes first so that ArrangeButtons already sees the new visibility; hidden
  // buttons take no room in the row.
  TGraphicControl::SetVisible(v);
  Changed();
}

void TToolButton::SetText(const UnicodeString& v) {
  if (fText == v) return;
  TGraphicControl::SetText(v);
  // The caption can decide the button's width, so a new text needs a new layout and not just a
  // repaint.
  Changed();
}

TControlActionLink* TToolButton::CreateActionLink() { return new TToolButtonActionLink(this); }

void TToolButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TGraphicControl::ActionChange(Sender, CheckDefaults);
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  // With CheckDefaults set, a value is taken over just where the button still has its default:
  // Down false, or image index -1. Without it the action's values replace the button's.
  if (!CheckDefaults || !fDown) SetDown(a->Checked());
  if (!CheckDefaults || fImageIndex == -1) SetImageIndex(a->ImageIndex());
}

// Builds the TBSTATE bits that the bar's messages report from the button's fields. Nothing is
// stored, so the bits cannot drift from the properties.
uint8_t TToolButton::NativeState() const {
  uint8_t s = 0;
  if (fEnabled) s |= TBSTATE_ENABLED;
  // Down reads as checked on a check button and as pressed on the other styles. A check button
  // held by the mouse can therefore report both bits, the second one from the next line.
  if (fDown) s |= fStyle == tbsCheck ? TBSTATE_CHECKED : TBSTATE_PRESSED;
  if (fControlState.Contains(csLButtonDown)) s |= TBSTATE_PRESSED;
  if (!fVisible) s |= TBSTATE_HIDDEN;
  if (fIndeterminate) s |= TBSTATE_INDETERMINATE;
  if (fWrap) s |= TBSTATE_WRAP;
  if (fMarked) s |= TBSTATE_MARKED;
  return s;
}

// Maps the style to the BTNS bits. The group and whole-drop-down flags are added just for the
// styles they apply to, and separators and dividers report the same value.
uint8_t TToolButton::NativeStyle() const {
  switch (fStyle) {
    case tbsCheck: return BTNS_CHECK | (fGrouped ? BTNS_GROUP : 0);
    case tbsDropDown: return BTNS_DROPDOWN | (fWholeDropDown ? BTNS_WHOLEDROPDOWN : 0);
    case tbsSeparator:
    case tbsDivider: return BTNS_SEP;
    case tbsTextButton: return BTNS_SHOWTEXT | BTNS_AUTOSIZE;
    default: return BTNS_BUTTON;
  }
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The base runs first because the code below takes back the pressed state and the mouse capture
  // once a menu is to open.
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  Invalidate();
  TToolBar* t = ToolBar();
  if (Button != mbLeft || !t || !fEnabled) return;
  // The arrow is the strip of kDropDownWidth at the right edge. On a whole drop-down button each
  // point counts as the arrow.
  bool arrow = fStyle == tbsDropDown && (fWholeDropDown || X >= fWidth - TToolBar::kDropDownWidth);
  // A menu item with children opens them from any point of the button, whatever its style. A press
  // that meets neither case goes on as an ordinary click.
  bool itemMenu = fMenuItem && fMenuItem->Count() > 0;
  if (!arrow && !itemMenu) return;
  // The press opens the menu; no click follows.
  fControlState.Exclude(csLButtonDown);
  // The capture has to be released before DropDown, since the menu needs the mouse while it is
  // open.
  if (MouseCapture()) SetMouseCapture(false);
  t->DropDown(Index());
}

void TToolButton::Click() {
  if (fStyle == tbsSeparator || fStyle == tbsDivider) return;
  if (fStyle == tbsCheck) {
    // A grouped button stays down unless the group may be all up.
    if (!fDown || !fGrouped || fAllowAllUp) SetDown(!fDown);
  }
  // The menu item's click stands in for the button's own. The base Click, which follows further
  // down, is not reached.
  if (fMenuItem) {
    fMenuItem->Click();
    return;
  }
  TGraphicControl::Click();
}

void TToolButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      // Disabled buttons, separators and dividers do not become hot. The hot item belongs to the
      // bar, so moving to another button replaces the old one.
      if (TToolBar* t = ToolBar(); t && fEnabled && fStyle != tbsSeparator && fStyle != tbsDivider)
        t->SetHotItem(Index());
      break;
    case CM_MOUSELEAVE:
      // Clears the hot item just when it is still this button. If another button has become hot in
      // the meantime, a late leave message must not undo that.
      if (TToolBar* t = ToolBar(); t && t->HotItem() == Index()) t->SetHotItem(-1);
      break;
    case WM_LBUTTONUP:
    // Either message can end a press, and Paint takes the pressed look from csLButtonDown, so a
    // repaint is requested. The message then goes on to the base.
    case WM_CANCELMODE: Invalidate(); break;
  }
  TGraphicControl::Dispatch(Message);
}

// Paints the face first, then the image and last the text, each over the one before. Separators
// return early. The styled and the plain branch both leave the text colour in text for the shared
// code at the end.
void TToolButton::Paint() {
  TZvCanvas* c = Canvas();
  TToolBar* t = ToolBar();
  if (!c || !t) return;
  TRect r = Rect(0, 0, fWidth, fHeight);
  bool sep = fStyle == tbsSeparator || fStyle == tbsDivider;
  bool hot = t->HotItem() == Index(), pressed = fControlState.Contains(csLButtonDown);
  bool drop = fStyle == tbsDropDown;
  TRect face = r;
  // A drop-down button is split: face carries image and text, arrowRect the strip at its right.
  // For other styles face is the whole button and arrowRect is empty.
  if (drop) face.Right -= TToolBar::kDropDownWidth;
  TRect arrowRect = Rect(face.Right, 0, fWidth, fHeight);
  TCustomStyleServices* style = StyleServices();
  TColor text = ColorToRGB(fEnabled ? t->Font().Color() : clGrayText);
  if (style->Enabled()) {
    if (sep) {
      style->DrawElement(c, ZvElementDetails(ttbSeparatorNormal), r);
      return;
    }
    // The first match wins, so disabled beats pressed, and pressed beats checked and hot.
    TThemedToolBar d = !fEnabled                          ? ttbButtonDisabled
                       : pressed                          ? ttbButtonPressed
                       : fDown && hot                     ? ttbButtonCheckedHot
                       : fDown                            ? ttbButtonChecked
                       : hot                              ? ttbButtonHot
                                                          : ttbButtonNormal;
    // A flat bar shows no face for a button at rest, so the bar's background stays visible there.
    if (d != ttbButtonNormal || !t->Flat()) style->DrawElement(c, ZvElementDetails(d), face);
    if (drop) {
      TThemedToolBar a = !fEnabled ? ttbSplitButtonDropDownDisabled
                         : pressed ? ttbSplitButtonDropDownPressed
                         : hot     ? ttbSplitButtonDropDownHot
                                   : ttbSplitButtonDropDownNormal;
      style->DrawElement(c, ZvElementDetails(a), arrowRect);
    }
    // The tool item's text colour is meant for a dark face; on a light one
    // the button text colour stays readable.
    TColor under = ColorToRGB(c->GetPixel(face.Left + face.Width() / 2, face.Top + face.Height() / 2));
    // The mean of the three channels decides: 100, 130 and 180 give 136 and count as dark, while
    // 150, 150 and 150 give 150 and count as light.
    bool dark = (GetRValue(under) + GetGValue(under) + GetBValue(under)) / 3 < 140;
    text = style->GetStyleFontColor(!fEnabled ? sfButtonTextDisabled : dark ? sfToolItemTextNormal : sfButtonTextNormal);
  } else {
    c->SetBrushColor(ColorToRGB(t->Color()));
    c->FillRect(r);
    if (sep) {
      TRect e = Rect(fWidth / 2 - 1, 2, fWidth / 2 + 1, fHeight - 2);
      DrawEdge(c, e, EDGE_ETCHED, BF_LEFT);
      return;
    }
    TRect e = face;
    if (pressed || fDown)
      DrawEdge(c, e, BDR_SUNKENOUTER, BF_RECT);
    else if (hot || !t->Flat())
      DrawEdge(c, e, BDR_RAISEDINNER, BF_RECT);
    if (drop) {
      TRect a = arrowRect;
      if (hot || pressed) DrawEdge(c, a, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      // The arrow: a small triangle pointing down, in the text colour.
      c->SetPenColor(text);
      int x = arrowRect.Left + arrowRect.Width() / 2, y = fHeight / 2 - 1;
      // Three lines shrink towards the tip. They run from x - 2 to x + 3, from x - 1 to x + 2 and
      // from x to x + 1, each one unit lower.
      for (int n = 0; n < 3; ++n) c->Polyline({TPoint{x - 2 + n, y + n}, TPoint{x + 3 - n, y + n}});
    }
  }
  TImageList* images = t->Images();
  // The disabled and hot lists are used when they reach this index. A shorter list falls back to
  // the normal images instead of leaving the button blank.
  if (!fEnabled && t->DisabledImages() && fImageIndex < t->DisabledImages()->Count()) images = t->DisabledImages();
  else if (hot && t->HotImages() && fImageIndex < t->HotImages()->Count()) images = t->HotImages();
  bool withImage = images && fImageIndex >= 0 && fImageIndex < images->Count();
  if (withImage) {
    TCanvas canvas(c);
    // In list mode the image stands 5 units from the left with the text beside it. Otherwise it is
    // centred, and moves up to y = 3 when a caption has to fit below.
    int x = t->List() ? face.Left + 5 : face.Left + (face.Width() - images->Width()) / 2;
    int y = t->ButtonShowsText(this) && !t->List() ? 3 : (face.Height() - images->Height()) / 2;
    // Pictures from a separate disabled or hot list are drawn as they are. The disabled look is
    // asked for when a disabled button falls back to the normal list.
    images->Draw(canvas, x, y, fImageIndex, fEnabled || images != t->Images() ? true : false);
  }
  if (t->ButtonShowsText(this)) {
    c->SetTextColor(text);
    // The text takes what the image leaves. In list mode a 16 wide image puts its start at 5 + 16
    // + 3 = 24, which matches the room ArrangeButtons reserves.
    TRect tr = face;
    if (withImage && t->List())
      tr.Left += 5 + images->Width() + 3;
    else if (withImage)
      tr.Top += images->Height() + 3;
    c->DrawText(fText, tr, DT_SINGLELINE | DT_VCENTER | (t->List() ? 0u : DT_CENTER));
  }
}

// ---------------------------------------------------------------------------
// TToolBar

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
  fWidth = 150;
  fHeight = 29;
  fAlign = alTop;
  fColor = clBtnFace;
  fControlStyle.Include(csOpaque);
}

TToolBar::~TToolBar() {
  // Marks the bar as being destroyed first, so that RemoveButton does not lay out the rest after
  // each button. The loop ends because a button that loses its parent leaves fButtons.
  Destroying();
  while (!fButtons.empty()) fButtons.back()->SetParent(nullptr);
  // DropDown's menu for item children is created without an owner, so the bar frees it. It is null
  // if no such menu was ever opened.
  delete fItemMenu;
}

void TToolBar::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = u"ToolbarWindow32";
  // These bits are read when the window is created. A later change of the property reaches the
  // window style when the window is made again, as SetList does.
  if (fFlat) AParams.Style |= TBSTYLE_FLAT | TBSTYLE_TRANSPARENT;
  if (fList) AParams.Style |= TBSTYLE_LIST;
  if (fWrapable) AParams.Style |= TBSTYLE_WRAPABLE;
}

void TToolBar::AddButton(TToolButton* B) {
  // Adding a button twice has no effect, so each one has a single index.
  if (std::find(fButtons.begin(), fButtons.end(), B) != fButtons.end()) return;
  // In order of position: a button placed by code goes where its Left says.
  auto at = std::find_if(fButtons.begin(), fButtons.end(), [&](TToolButton* o) { return B->Left() < o->Left(); });
  fButtons.insert(at, B);
  ArrangeButtons();
}

void TToolBar::RemoveButton(TToolButton* B) {
  auto it = std::find(fButtons.begin(), fButtons.end(), B);
  if (it == fButtons.end()) return;
  int i = static_cast<int>(it - fButtons.begin());
  fButtons.erase(it);
  // fHotItem is an index, so it has to follow the shift. If 3 is hot and 1 is removed, the same
  // button is now 2; if the hot button itself goes, none is hot.
  if (fHotItem == i) fHotItem = -1;
  else if (fHotItem > i) --fHotItem;
  if (!ComponentState().Contains(csDestroying)) ArrangeButtons();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The three image lists are tested separately because one list may serve in more than one role.
  if (AComponent == fImages) fImages = nullptr;
  if (AComponent == fDisabledImages) fDisabledImages = nullptr;
  if (AComponent == fHotImages) fHotImages = nullptr;
}

namespace {
// Swaps one image list reference and moves the free notification along with it, so that the bar
// learns when the list is freed. AField is a reference to the bar's own field.
void SetImageRef(TComponent* AOwner, TImageList*& AField, TImageList* AValue) {
  if (AField == AValue) return;
  if (AField) AField->RemoveFreeNotification(AOwner);
  AField = AValue;
  if (AValue) AValue->FreeNotification(AOwner);
}
}  // namespace

void TToolBar::SetImages(TImageList* v) {
  SetImageRef(this, fImages, v);
  Invalidate();
}
void TToolBar::SetDisabledImages(TImageList* v) {
  SetImageRef(this, fDisabledImages, v);
  Invalidate();
}
void TToolBar::SetHotImages(TImageList* v) {
  SetImageRef(this, fHotImages, v);
  Invalidate();
}

void TToolBar::SetButtonWidth(int v) {
  fButtonWidth = v;
  ArrangeButtons();
}
void TToolBar::SetButtonHeight(int v) {
  fButtonHeight = v;
  ArrangeButtons();
}
void TToolBar::SetShowCaptions(bool v) {
  fShowCaptions = v;
  ArrangeButtons();
}
void TToolBar::SetList(bool v) {
  fList = v;
  // The list flag is part of the window style set in CreateParams, so an existing window has to be
  // created again.
  if (HandleAllocated()) RecreateWnd();
  ArrangeButtons();
}
void TToolBar::SetWrapable(bool v) {
  fWrapable = v;
  ArrangeButtons();
}
void TToolBar::SetIndent(int v) {
  fIndent = v;
  ArrangeButtons();
}

void TToolBar::SetHotItem(int AIndex) {
  // Any index outside the buttons means no hot item. This keeps fHotItem valid as an index for the
  // repaint below and for the next change.
  if (AIndex < -1 || AIndex >= ButtonCount()) AIndex = -1;
  if (AIndex == fHotItem) return;
  if (fHotItem >= 0) fButtons[static_cast<size_t>(fHotItem)]->Invalidate();
  fHotItem = AIndex;
  if (AIndex >= 0) fButtons[static_cast<size_t>(AIndex)]->Invalidate();
}

// Decides both whether ArrangeButtons reserves room for a caption and whether Paint draws it, so
// the two agree. Text buttons can show theirs with captions off if fAllowTextButtons is set.
bool TToolBar::ButtonShowsText(const TToolButton* B) const {
  if (B->Caption().empty() || B->Style() == tbsSeparator || B->Style() == tbsDivider) return false;
  return fShowCaptions || (fAllowTextButtons && B->Style() == tbsTextButton);
}

void TToolBar::ArrangeButtons() {
  // Moving the buttons can bring a call back here, for example through AlignControls. The flag
  // makes such a nested call return at once instead of starting the layout again.
  if (fArranging) return;
  fArranging = true;
  int clientW = ClientWidth();
  int x = fIndent, y = 0;
  bool newRow = false;
  for (TToolButton* b : fButtons) {
    // A hidden button takes no room, and its Wrap has no effect because newRow is not touched.
    if (!b->Visible()) continue;
    int w;
    if (b->Style() == tbsSeparator || b->Style() == tbsDivider) {
      w = 8;
    } else {
      w = fButtonWidth;
      if (ButtonShowsText(b)) {
        // The caption widens the button beyond fButtonWidth when needed. In list mode, a text of
        // 40 and an image of 16 give 48 + 24 = 72.
        int tw = ZvTextMetrics().TextWidth(fFont, b->Caption()) + 8;
        int iw = fImages && fList ? fImages->Width() + 8 : 0;
        w = std::max(w, tw + iw);
      }
      if (b->Style() == tbsDropDown) w += kDropDownWidth;
    }
    // With no indent, a client width of 50 and buttons of 23, the first two stand at 0 and 23. The
    // third would end at 69, so it starts the next row. A button wider than the bar stays put when
    // it is first in its row, so no empty row arises.
    if (x > fIndent && (newRow || (fWrapable && x + w > clientW))) {
      x = fIndent;
      y += fButtonHeight;
    }
    // Wrap ends the row after this button, so it takes effect on the next visible one.
    newRow = b->Wrap();
    b->SetBounds(x, y, w, fButtonHeight);
    x += w;
  }
  fArranging = false;
}

// The arrow part of a drop-down button in the bar's coordinates. It is empty for a bad index,
// another style or a hidden button, which TB_GETITEMDROPDOWNRECT reports as failure.
TRect TToolBar::DropDownRect(int AIndex) const {
  if (AIndex < 0 || AIndex >= ButtonCount()) return TRect{};
  TToolButton* b = fButtons[static_cast<size_t>(AIndex)];
  if (b->Style() != tbsDropDown || !b->Visible()) return TRect{};
  TRect r = b->BoundsRect();
  r.Left = r.Right - kDropDownWidth;
  return r;
}

void TToolBar::DropDown(int AIndex) {
  if (AIndex < 0 || AIndex >= ButtonCount()) return;
  TToolButton* b = fButtons[static_cast<size_t>(AIndex)];
  // nm lives on the stack and is passed by address. That holds because both ways of sending below
  // return after the message has been handled.
  NMTOOLBARW nm;
  nm.hdr.hwndFrom = Handle();
  nm.hdr.idFrom = Handle();
  nm.hdr.code = TBN_DROPDOWN;
  nm.iItem = AIndex;
  nm.tbButton.idCommand = AIndex;
  nm.tbButton.fsState = b->NativeState();
  nm.tbButton.fsStyle = b->NativeStyle();
  nm.rcButton = b->BoundsRect();
  // The parent reflects the notification back as CN_NOTIFY; a tool bar
  // without a parent of ours takes it as reflected at once.
  HWND parent = GetParent(Handle());
  if (parent && FindControl(parent))
    SendMessageW(parent, WM_NOTIFY, Handle(), reinterpret_cast<LPARAM>(&nm));
  else
    Perform(CN_NOTIFY, Handle(), reinterpret_cast<LPARAM>(&nm));
}

void TToolBar::Dispatch(TMessage& M) {
  // A button's command is its index here. The lambda turns it into a button, or into null when it
  // is out of range, so the cases below test the result and not the number.
  auto byCommand = [&](WPARAM ACommand) -> TToolButton* {
    int i = static_cast<int>(ACommand);
    return i >= 0 && i < ButtonCount() ? fButtons[static_cast<size_t>(i)] : nullptr;
  };
  switch (M.Msg) {
    case CM_CONTROLLISTCHANGE: {
      auto* c = reinterpret_cast<TControl*>(M.WParam);
      // LParam tells adding from removing. Children that are not tool buttons are passed over here
      // and still reach the base.
      if (M.LParam) {
        if (auto* b = dynamic_cast<TToolButton*>(c)) AddButton(b);
      } else {
        // Compares addresses and needs no cast of the leaving control. The break after the removal
        // is required, because erasing from fButtons invalidates the loop's iterators.
        for (TToolButton* b : fButtons)
          if (static_cast<TControl*>(b) == c) {
            RemoveButton(b);
            break;
          }
      }
      break;
    }
    case TB_BUTTONCOUNT: M.Result = ButtonCount(); return;
    case TB_COMMANDTOINDEX: M.Result = byCommand(M.WParam) ? static_cast<LRESULT>(M.WParam) : -1; return;
    case TB_GETITEMRECT:
    case TB_GETRECT: {
      TToolButton* b = byCommand(M.WParam);
      auto* r = reinterpret_cast<TRect*>(M.LParam);
      // With no button, a hidden one or a null pointer the result is 0 and the caller's rectangle
      // is left alone.
      M.Result = b && b->Visible() && r;
      if (M.Result) *r = b->BoundsRect();
      return;
    }
    case TB_GETITEMDROPDOWNRECT: {
      TRect d = DropDownRect(static_cast<int>(M.WParam));
      auto* r = reinterpret_cast<TRect*>(M.LParam);
      M.Result = !d.IsEmpty() && r;
      if (M.Result) *r = d;
      return;
    }
    case TB_GETBUTTON: {
      TToolButton* b = byCommand(M.WParam);
      auto* tb = reinterpret_cast<TBBUTTON*>(M.LParam);
      M.Result = b && tb;
      if (!M.Result) return;
      *tb = TBBUTTON{};
      tb->iBitmap = b->ImageIndex();
      tb->idCommand = static_cast<int>(M.WParam);
      tb->fsState = b->NativeState();
      tb->fsStyle = b->NativeStyle();
      return;
    }
    case TB_GETBUTTONINFOW: {
      auto* info = reinterpret_cast<TBBUTTONINFOW*>(M.LParam);
      M.Result = -1;
      // The caller has to set cbSize first. A structure that is too small gets -1 and nothing is
      // written to it.
      if (!info || info->cbSize < sizeof(TBBUTTONINFOW)) return;
      // A button's command is its index, so both ways of asking meet.
      int i = static_cast<int>(M.WParam);
      TToolButton* b = byCommand(static_cast<WPARAM>(i));
      if (!b) return;
      if (info->dwMask & TBIF_IMAGE) info->iImage = b->ImageIndex();
      // Fills just the fields the mask asks for. The text goes into the caller's buffer and is cut
      // to cchText, its zero included.
      if (info->dwMask & TBIF_TEXT) CopyText(b->Caption(), info->pszText, info->cchText);
      if (info->dwMask & TBIF_STATE) info->fsState = b->NativeState();
      if (info->dwMask & TBIF_STYLE) info->fsStyle = b->NativeStyle();
      if (info->dwMask & TBIF_COMMAND) info->idCommand = i;
      if (info->dwMask & TBIF_SIZE) info->cx = static_cast<uint16_t>(b->Width());
      if (info->dwMask & TBIF_LPARAM) info->lParam = 0;
      M.Result = i;
      return;
    }
    case TB_GETBUTTONTEXTW: {
      TToolButton* b = byCommand(M.WParam);
      // The result is the length without the zero, and a null buffer just asks for it. The copy
      // writes the whole caption, so the buffer needs one unit more: a caption of 4 fills 5.
      M.Result = b ? static_cast<LRESULT>(b->Caption().size()) : -1;
      if (b && M.LParam)
        CopyText(b->Caption(), reinterpret_cast<char16_t*>(M.LParam), static_cast<int>(b->Caption().size()) + 1);
      return;
    }
    case TB_GETIMAGELIST: M.Result = reinterpret_cast<LRESULT>(fImages); return;
    case TB_SETIMAGELIST:
      // The result is the previous list, so it is read before SetImages replaces it. The messages
      // carry a TImageList pointer, not a system image list handle.
      M.Result = reinterpret_cast<LRESULT>(fImages);
      SetImages(reinterpret_cast<TImageList*>(M.LParam));
      return;
    case TB_GETHOTITEM: M.Result = fHotItem; return;
    case TB_SETHOTITEM:
      M.Result = fHotItem;
      // The cast through a signed type lets -1 arrive as -1 and clear the hot item.
      SetHotItem(static_cast<int>(static_cast<intptr_t>(M.WParam)));
      return;
    case TB_SETBUTTONSIZE:
      // The low word is the width and the high word the height: 0x00160017 means 23 by 22. Both
      // fields are set directly so that the buttons are laid out once.
      fButtonWidth = static_cast<int16_t>(M.LParam & 0xFFFF);
      fButtonHeight = static_cast<int16_t>((M.LParam >> 16) & 0xFFFF);
      ArrangeButtons();
      M.Result = 1;
      return;
    case TB_GETSTATE: {
      TToolButton* b = byCommand(M.WParam);
      M.Result = b ? b->NativeState() : -1;
      return;
    }
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN: {
      TToolButton* b = byCommand(M.WParam);
      uint8_t bit = M.Msg == TB_ISBUTTONENABLED ? TBSTATE_ENABLED
                    : M.Msg == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                    : M.Msg == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                                                  : TBSTATE_HIDDEN;
      M.Result = b && (b->NativeState() & bit) ? 1 : 0;
      return;
    }
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON: {
      TToolButton* b = byCommand(M.WParam);
      M.Result = b != nullptr;
      if (!b) return;
      // Just the low word of LParam counts. TB_HIDEBUTTON passes the opposite to SetVisible, and
      // checking and pressing both end in SetDown, so the rule for groups applies to them as well.
      bool on = (M.LParam & 0xFFFF) != 0;
      if (M.Msg == TB_ENABLEBUTTON) b->SetEnabled(on);
      else if (M.Msg == TB_HIDEBUTTON) b->SetVisible(!on);
      else b->SetDown(on);
      return;
    }
    case CN_NOTIFY: {
      auto* nm = reinterpret_cast<NMTOOLBARW*>(M.LParam);
      // Other notifications leave the switch and go to the base.
      if (!nm || nm->hdr.code != TBN_DROPDOWN) break;
      M.Result = 0;  // TBDDRET_DEFAULT
      TToolButton* b = byCommand(static_cast<WPARAM>(nm->iItem));
      if (!b) return;
      // The menu opens at the button's lower left corner, in screen coordinates.
      TPoint below = b->ClientToScreen(TPoint{0, b->Height()});
      // The button's own drop-down menu comes first. The children of its menu item are used just
      // when there is none.
      if (TPopupMenu* m = b->DropdownMenu()) {
        m->SetPopupComponent(b);
        m->Popup(below.X, below.Y);
      } else if (TMenuItem* item = b->MenuItem(); item && item->Count() > 0) {
        // One popup is created on first use and serves all buttons whose menu comes from an item.
        // The destructor frees it.
        if (!fItemMenu) fItemMenu = new TPopupMenu(nullptr);
        fItemMenu->SetPopupComponent(b);
        fItemMenu->PopupItems(item, below.X, below.Y);
      }
      return;
    }
    // Reports the background as erased, since Paint covers the whole bar itself. Erasing first
    // would make it flicker.
    case WM_ERASEBKGND: M.Result = 1; return;
  }
  TWinControl::Dispatch(M);
}

void TToolBar::AlignControls(TControl* AControl, TRect& ARect) {
  TWinControl::AlignControls(AControl, ARect);
  // The bar places its own buttons, so this runs after the base has aligned the controls and has
  // the last word on their positions.
  ArrangeButtons();
}

void TToolBar::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TRect r = Rect(0, 0, fWidth, fHeight);
  TCustomStyleServices* style = StyleServices();
  if (style->Enabled()) {
    style->DrawElement(c, ZvElementDetails(ttbToolBarRoot), r);
    return;
  }
  c->SetBrushColor(ColorToRGB(fColor));
  c->FillRect(r);
  // The edges belong to the plain look. With a style active the method has already returned.
  UINT edges = (fEdgeBorders.Contains(ebLeft) ? UINT(BF_LEFT) : 0u) | (fEdgeBorders.Contains(ebTop) ? UINT(BF_TOP) : 0u) |
               (fEdgeBorders.Contains(ebRight) ? UINT(BF_RIGHT) : 0u) | (fEdgeBorders.Contains(ebBottom) ? UINT(BF_BOTTOM) : 0u);
  if (edges) DrawEdge(c, r, EDGE_ETCHED, edges);
}

// ---------------------------------------------------------------------------
// TStatusBar

void TStatusPanel::SetText(const UnicodeString& v) {
  if (fText == v) return;
  fText = v;
  // False means that this panel alone has changed. SetWidth passes true because a new width also
  // moves the panels to its right.
  Changed(false);
}
void TStatusPanel::SetWidth(int v) {
  if (fWidth == v) return;
  fWidth = v;
  Changed(true);
}
void TStatusPanel::SetAlignment(TAlignment v) {
  fAlignment = v;
  Changed(false);
}
void TStatusPanel::SetStyle(TStatusPanelStyle v) {
  fStyle = v;
  Changed(false);
}
void TStatusPanel::SetBevel(TStatusPanelBevel v) {
  fBevel = v;
  Changed(false);
}

TStatusPanels::TStatusPanels(TStatusBar* ABar) : TCollection(&CollectionItemClassOf<TStatusPanel>), fBar(ABar) {
  SetPropName(u"Panels");
}

// Repaints the whole bar whichever panel changed, so the item passed in is not needed.
void TStatusPanels::Update(TCollectionItem*) { fBar->Invalidate(); }

TPersistent* TStatusPanels::GetOwner() { return fBar; }

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner), fPanels(this) {
  fWidth = 150;
  fHeight = 19;
  fAlign = alBottom;
  fColor = clBtnFace;
  fControlStyle.Include(csOpaque);
}

void TStatusBar::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = u"msctls_statusbar32";
}

void TStatusBar::SetSimplePanel(bool v) {
  if (fSimplePanel == v) return;
  fSimplePanel = v;
  Invalidate();
}
void TStatusBar::SetSimpleText(const UnicodeString& v) {
  if (fSimpleText == v) return;
  fSimpleText = v;
  Invalidate();
}
void TStatusBar::SetSizeGrip(bool v) {
  if (fSizeGrip == v) return;
  fSizeGrip = v;
  if (HandleAllocated()) RecreateWnd();
  Invalidate();
}

// Simple mode and a negative index give the whole client area, and an index past the end an empty
// rectangle. The last panel stretches to the right edge: in a client width of 150, widths 50 and
// 60 give 0 to 50 and 50 to 150.
TRect TStatusBar::PanelRect(int I) {
  TRect c = ClientRect();
  if (fSimplePanel || I < 0) return c;
  int count = fPanels.Count();
  if (I >= count) return TRect{};
  int left = 0;
  for (int j = 0; j < I; ++j) left += fPanels.Items(j)->Width();
  int right = I == count - 1 ? c.Right : left + fPanels.Items(I)->Width();
  // Both edges are cut at the client's right side. With widths 100, 80 and 50 in 150, the second
  // panel gets 100 to 150 and the third is empty at 150.
  return Rect(std::min(left, c.Right), c.Top, std::min(std::max(right, left), c.Right), c.Bottom);
}

void TStatusBar::Dispatch(TMessage& M) {
  // The part number is the low byte of WParam. The bits above it are ignored.
  auto part = [&](WPARAM W) { return static_cast<int>(W & 0xFF); };
  auto textOf = [&](int I) -> UnicodeString {
    if (fSimplePanel || I == static_cast<int>(SB_SIMPLEID)) return fSimpleText;
    return I < fPanels.Count() ? fPanels.Items(I)->Text() : UnicodeString();
  };
  switch (M.Msg) {
    case SB_GETPARTS: {
      // A bar without panels still counts as one part, as does simple mode. The result is this
      // full count, even when the caller asked for fewer edges.
      int count = fSimplePanel ? 1 : std::max(1, fPanels.Count());
      auto* edges = reinterpret_cast<int*>(M.LParam);
      int n = std::min(count, static_cast<int>(M.WParam));
      // The last edge is reported as -1, meaning that it runs to the right end of the bar.
      for (int i = 0; edges && i < n; ++i) edges[i] = i == count - 1 ? -1 : PanelRect(i).Right;
      M.Result = count;
      return;
    }
    case SB_SETPARTS: {
      auto* edges = reinterpret_cast<const int*>(M.LParam);
      int n = static_cast<int>(M.WParam);
      if (!edges || n <= 0 || n > 256) {
        M.Result = 0;
        return;
      }
      // Groups the adding, deleting and resizing of panels into one update.
      fPanels.BeginUpdate();
      while (fPanels.Count() > n) fPanels.Delete(fPanels.Count() - 1);
      while (fPanels.Count() < n) fPanels.Add();
      int left = 0;
      for (int i = 0; i < n; ++i) {
        // The message gives right edges while panels store widths, so each width is the distance
        // from the previous edge: 50, 120 and -1 set 50 and 70 and leave the third width as it
        // was.
        if (edges[i] >= 0) fPanels.Items(i)->SetWidth(edges[i] - left), left = edges[i];
      }
      fPanels.EndUpdate();
      M.Result = 1;
      return;
    }
    case SB_GETRECT: {
      auto* r = reinterpret_cast<TRect*>(M.LParam);
      int i = part(M.WParam);
      M.Result = r && (fSimplePanel || i < std::max(1, fPanels.Count()));
      // Without panels, part 0 is the whole client area, in line with the count of 1 that
      // SB_GETPARTS gives.
      if (M.Result) *r = fPanels.Count() == 0 ? ClientRect() : PanelRect(i);
      return;
    }
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW: {
      UnicodeString t = textOf(part(M.WParam));
      // The whole text and its zero are written, so the caller sizes the buffer from
      // SB_GETTEXTLENGTHW first. The result carries the length in its low word.
      if (M.Msg == SB_GETTEXTW && M.LParam)
        CopyText(t, reinterpret_cast<char16_t*>(M.LParam), static_cast<int>(t.size()) + 1);
      M.Result = static_cast<LRESULT>(t.size() & 0xFFFF);
      return;
    }
    case SB_SETTEXTW: {
      int i = part(M.WParam);
      auto* text = reinterpret_cast<const char16_t*>(M.LParam);
      // A null pointer sets an empty text. SB_SIMPLEID addresses the simple text, which can be set
      // while the panels are showing.
      UnicodeString t = text ? UnicodeString(text) : UnicodeString();
      M.Result = 1;
      if (i == static_cast<int>(SB_SIMPLEID))
        SetSimpleText(t);
      else if (i < fPanels.Count())
        fPanels.Items(i)->SetText(t);
      else
        M.Result = 0;
      return;
    }
    case SB_SIMPLE: SetSimplePanel(M.WParam != 0); M.Result = 1; return;
    case SB_ISSIMPLE: M.Result = fSimplePanel; return;
    case WM_ERASEBKGND: M.Result = 1; return;
  }
  TWinControl::Dispatch(M);
}

void TStatusBar::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TRect all = Rect(0, 0, fWidth, fHeight);
  TCustomStyleServices* style = StyleServices();
  bool styled = style->Enabled();
  if (styled) {
    style->DrawElement(c, ZvElementDetails(tsStatusRoot), all);
    c->SetTextColor(style->GetStyleFontColor(sfWindowTextNormal));
  } else {
    c->SetBrushColor(ColorToRGB(fColor));
    c->FillRect(all);
    c->SetTextColor(ColorToRGB(fFont.Color()));
  }
  auto text = [&](const UnicodeString& S, TRect R, TAlignment A) {
    // R is a copy, so narrowing it by 2 on each side does not touch the panel's own rectangle.
    R.Left += 2, R.Right -= 2;
    uint32_t f = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (A == taCenter ? uint32_t(DT_CENTER) : A == taRightJustify ? uint32_t(DT_RIGHT) : 0u);
    c->DrawText(S, R, f);
  };
  if (fSimplePanel) {
    text(fSimpleText, all, taLeftJustify);
  } else {
    for (int i = 0; i < fPanels.Count(); ++i) {
      TStatusPanel* p = fPanels.Items(i);
      TRect r = PanelRect(i);
      if (styled)
        style->DrawElement(c, ZvElementDetails(tsPane), r);
      else if (p->Bevel() != pbNone)
        DrawEdge(c, r, p->Bevel() == pbLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      if (p->Style() == psOwnerDraw) {
        // An owner-drawn panel has its pane or bevel drawn already. The handler fills in the
        // content, and without a handler it stays empty.
        if (OnDrawPanel) OnDrawPanel(this, p, r);
      } else {
        text(p->Text(), r, p->Alignment());
      }
    }
  }
  // The grip comes last because it lies over the last panel, in a square of 16 at the lower right
  // corner.
  if (fSizeGrip) {
    TRect g = Rect(fWidth - 16, fHeight - 16, fWidth, fHeight);
    if (styled)
      style->DrawElement(c, ZvElementDetails(tsGripper), g);
    else
      DrawFrameControl(c, g, DFC_SCROLL, 8);
  }
}

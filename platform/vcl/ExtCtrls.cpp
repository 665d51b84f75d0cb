/*
 * Drives a timer and lays out and paints a set of simple controls: radio group, panel, bevel,
 * image, paint box and splitter. Property setters store a value and then either repaint or first
 * lay things out again, so the paint methods only read fields that are already consistent. The
 * radio group keeps one button per line of its item list and guards against the clicks its own
 * updates cause. The splitter keeps the state of a drag between the mouse press and the release,
 * and any method that finds no control under drag does nothing. The panel's and the bevel's edges
 * share two helpers for colours and frames.
 */
#include "ExtCtrls.h"
#include <algorithm>
#include "Styles.h"

#include <algorithm>

#include "Styles.h"
#include "Themes.h"

// Being static, it finds its timer through the pointer stored in the window's user data. That
// pointer is null for messages handled while the window is being created and after the destructor
// cleared it. A failing handler is reported here, so no exception leaves the window procedure.
LRESULT TTimer::WndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER) {
    auto* t = reinterpret_cast<TTimer*>(GetWindowLongPtrW(h, GWL_USERDATA));
    // A tick that arrives after the timer was switched off runs no handler.
    if (t && t->fEnabled && t->OnTimer) {
      try {
        t->OnTimer(t);
      } catch (...) {
        ApplicationHandleException(t);
      }
    }
    return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  // The window class is shared by all timers, so only the first one registers it.
  if (!IsClassRegistered(u"TTimerWindow")) RegisterClassW(u"TTimerWindow", &TTimer::WndProc);
  fWindow = CreateWindowExW(0, u"TTimerWindow", u"", WS_POPUP, 0, 0, 0, 0, 0);
  SetWindowLongPtrW(fWindow, GWL_USERDATA, reinterpret_cast<intptr_t>(this));
  // A new timer is enabled with an interval of 1000, so it starts ticking here; until OnTimer is
  // assigned the ticks do nothing.
  Update();
}

// The order matters: the timer stops and the window loses its pointer before it is destroyed, so a
// message handled during DestroyWindow can't reach an object that is going away.
TTimer::~TTimer() {
  if (fWindow) {
    KillTimer(fWindow, 1);
    SetWindowLongPtrW(fWindow, GWL_USERDATA, 0);
    DestroyWindow(fWindow);
  }
}

// Stops the running timer and starts it again from the current fields, so a change of interval
// begins a whole new period. An interval of 0 leaves the timer stopped even while it is enabled.
void TTimer::Update() {
  if (!fWindow) return;
  KillTimer(fWindow, 1);
  if (fEnabled && fInterval > 0) SetTimer(fWindow, 1, fInterval);
}

void TTimer::SetEnabled(bool AValue) {
  // Setting the same value again must not go through Update, which would restart the period under
  // way.
  if (fEnabled == AValue) return;
  fEnabled = AValue;
  Update();
}

void TTimer::SetInterval(UINT AValue) {
  if (fInterval == AValue) return;
  fInterval = AValue;
  Update();
}

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// ---------------------------------------------------------------------------
// TGroupButton, TCustomRadioGroup

TGroupButton::TGroupButton(TCustomRadioGroup* AGroup) : TRadioButton(nullptr), fGroup(AGroup) {}

// When the group refuses, the inherited click doesn't run at all, so this path neither checks the
// button nor tells the group.
void TGroupButton::ButtonClick() {
  if (fGroup->CanModify()) TRadioButton::ButtonClick();
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TCustomGroupBox(AOwner), fItems(std::make_unique<TStringList>()) {
  fParentColor = true;
  fItems->OnChange = [this](TObject*) {
    // Items may have been removed: index 4 with three items left becomes 2, and with none left
    // becomes -1. This comes before UpdateButtons, which checks the button at fItemIndex.
    if (fItemIndex >= fItems->Count()) fItemIndex = fItems->Count() - 1;
    UpdateButtons();
  };
}

// The change handler goes first, since it would work on buttons that are being deleted. The
// buttons were made without an owner, so the group deletes them, and does so while it still
// exists, as each holds a pointer to it.
TCustomRadioGroup::~TCustomRadioGroup() {
  fItems->OnChange = nullptr;
  for (TGroupButton* b : fButtons) delete b;
  fButtons.clear();
}

// With three buttons, 7 becomes 2 and -5 becomes -1; with no buttons only -1 remains. Setting the
// current index again causes no click.
void TCustomRadioGroup::SetItemIndex(int AValue) {
  AValue = std::clamp(AValue, -1, ButtonCount() - 1);
  if (AValue == fItemIndex) return;
  if (fItemIndex >= 0) fButtons[fItemIndex]->SetChecked(false);
  // The index is stored before the button is checked, so a handler run by the resulting click
  // already reads the new value.
  fItemIndex = AValue;
  // The button's click tells the group (ButtonClicked), which clicks.
  if (fItemIndex >= 0) fButtons[fItemIndex]->SetChecked(true);
}

void TCustomRadioGroup::SetColumns(int AValue) {
  AValue = std::clamp(AValue, 1, 16);
  if (AValue == fColumns) return;
  fColumns = AValue;
  ArrangeButtons();
  Invalidate();
}

// Clicks that UpdateButtons causes by checking buttons are ignored here; otherwise a mere change
// of the items would look like a choice by the user. The button's place in the list is its item
// index.
void TCustomRadioGroup::ButtonClicked(TGroupButton* AButton) {
  if (fUpdating) return;
  auto it = std::find(fButtons.begin(), fButtons.end(), AButton);
  if (it == fButtons.end()) return;
  fItemIndex = static_cast<int>(it - fButtons.begin());
  Click();
}

// Brings the buttons in line with the items. Existing buttons are kept and given new captions;
// only the tail is deleted or added to. The flag has to be cleared on failure too, or every later
// click would be ignored.
void TCustomRadioGroup::UpdateButtons() {
  fUpdating = true;
  try {
    while (ButtonCount() > fItems->Count()) {
      delete fButtons.back();
      fButtons.pop_back();
    }
    while (ButtonCount() < fItems->Count()) {
      // No owner is given, so fButtons is what keeps track of the button for deletion.
      auto* b = new TGroupButton(this);
      b->OnClick = [this, b](TObject*) { ButtonClicked(b); };
      b->SetParent(this);
      fButtons.push_back(b);
    }
    for (int i = 0; i < ButtonCount(); ++i) {
      fButtons[i]->SetCaption(fItems->Get(i));
      fButtons[i]->SetEnabled(fEnabled);
      fButtons[i]->SetChecked(i == fItemIndex);
    }
  } catch (...) {
    fUpdating = false;
    throw;
  }
  fUpdating = false;
  ArrangeButtons();
  Invalidate();
}

// Fills column by column. Five buttons in two columns give (5 + 2 - 1) / 2 = 3 per column, so
// buttons 0 to 2 stand in the first and 3 and 4 in the second. In a group 210 wide each column
// gets (210 - 10) / 2 = 100, starting at 8 and 108.
void TCustomRadioGroup::ArrangeButtons() {
  if (fButtons.empty()) return;
  int count = ButtonCount();
  int perColumn = (count + fColumns - 1) / fColumns;
  int textHeight = ZvTextMetrics().TextHeight(fFont);
  int width = (fWidth - 10) / fColumns;
  int space = fHeight - textHeight - 5;
  // With a height of 101, text 13 high and three rows, 83 pixels remain: 27 for each row, and half
  // of the 2 left over moves the first row from 14 to 15. A box too low for its caption gives rows
  // of height 0, not a negative one.
  int height = std::max(space / perColumn, 0);
  int top = textHeight + 1 + (space % perColumn) / 2;
  for (int i = 0; i < count; ++i) {
    int left = (i / perColumn) * width + 8;
    // Mirrors the columns: in a group 210 wide with columns of 100, the first moves from 8 to 102
    // and the second from 108 to 2.
    if (UseRightToLeftAlignment()) left = fWidth - left - width;
    fButtons[i]->SetBounds(left, (i % perColumn) * height + top, width, height);
  }
}

void TCustomRadioGroup::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Compared before the inherited call, which stores the new size. A mere move needs no new
  // layout, as the buttons' places are relative to the group.
  bool resized = AWidth != fWidth || AHeight != fHeight;
  TCustomGroupBox::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (resized) ArrangeButtons();
}

void TCustomRadioGroup::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
      for (TGroupButton* b : fButtons) b->SetEnabled(fEnabled);
      break;
    case CM_FONTCHANGED:
      // The inherited handling comes first, so the buttons are arranged when the font change has
      // been dealt with; the row tops depend on the text height. The return keeps the message from
      // being dispatched twice.
      TCustomGroupBox::Dispatch(Message);
      ArrangeButtons();
      return;
  }
  TCustomGroupBox::Dispatch(Message);
}

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

namespace {

// A frame of AWidth lines, the top and left in ATop, the others in
// ABottom; R shrinks by the width.
void Frame3D(HDC DC, TRect& R, TColor ATop, TColor ABottom, int AWidth) {
  // Right and bottom lie outside the rectangle, hence the - 1. A width of 2 on a 10 by 10
  // rectangle draws at 0 and 9, then at 1 and 8, and leaves (2, 2, 8, 8). The loop ends early once
  // nothing is left to frame.
  for (int i = 0; i < AWidth && R.Width() > 0 && R.Height() > 0; ++i) {
    DC->SetPenColor(ColorToRGB(ATop));
    DC->Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right - 1, R.Top}});
    DC->SetPenColor(ColorToRGB(ABottom));
    DC->Polyline({{R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}});
    R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  }
}

// The two colours of a bevel in the mode's palette.
void BevelColors(TBevelCut ACut, TColor AFace, TColor& ATop, TColor& ABottom) {
  TCustomStyleServices* style = StyleServices();
  TColor hi = style->GetSystemColor(clBtnHighlight), sh = style->GetSystemColor(clBtnShadow);
  // bvSpace, like bvNone, gets the face colour for both sides: such a bevel takes its room but
  // can't be seen against the face.
  ATop = ACut == bvRaised ? hi : ACut == bvLowered ? sh : AFace;
  ABottom = ACut == bvRaised ? sh : ACut == bvLowered ? hi : AFace;
}

}  // namespace

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  fWidth = 185;
  fHeight = 41;
  fColor = clBtnFace;
  fControlStyle.Include(csAcceptsControls);
  fControlStyle.Include(csParentBackground);
  // The panel paints its whole face itself (or, under a style with the
  // parent's background, leaves the parent's showing): nothing to erase.
  fControlStyle.Include(csOpaque);
}

// For the setters that change the inset: AdjustClientRect then gives aligned children another
// area, so a repaint alone isn't enough.
void TCustomPanel::Changed() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut v) {
  fBevelOuter = v;
  Changed();
}
void TCustomPanel::SetBevelInner(TBevelCut v) {
  fBevelInner = v;
  Changed();
}
void TCustomPanel::SetBevelWidth(int v) {
  fBevelWidth = std::max(v, 1);
  Changed();
}
void TCustomPanel::SetBorderWidth(int v) {
  fBorderWidth = std::max(v, 0);
  Changed();
}
void TCustomPanel::SetParentBackground(bool v) {
  // Paint reads the field and the control style carries the same choice, so the two must change
  // together.
  fParentBackground = v;
  if (v)
    fControlStyle.Include(csParentBackground);
  else
    fControlStyle.Exclude(csParentBackground);
  Invalidate();
}
void TCustomPanel::SetAlignment(TAlignment v) {
  fAlignment = v;
  Invalidate();
}
void TCustomPanel::SetVerticalAlignment(TVerticalAlignment v) {
  fVerticalAlignment = v;
  Invalidate();
}
void TCustomPanel::SetShowCaption(bool v) {
  fShowCaption = v;
  Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& ARect) {
  TCustomControl::AdjustClientRect(ARect);
  // A border of 3 with both bevels 2 wide gives 3 + 2 + 2 = 7, so (0, 0, 185, 41) becomes (7, 7,
  // 178, 34). Paint shrinks its rectangle by the same amounts, and the two must stay in step or
  // children would cover the bevels.
  int inset = fBorderWidth + (fBevelOuter != bvNone ? fBevelWidth : 0) + (fBevelInner != bvNone ? fBevelWidth : 0);
  ARect = Rect(ARect.Left + inset, ARect.Top + inset, ARect.Right - inset, ARect.Bottom - inset);
}

void TCustomPanel::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TCustomStyleServices* style = StyleServices();
  bool styled = style->Enabled();
  // Only an enabled style together with ParentBackground leaves the face unpainted; otherwise the
  // panel fills itself.
  bool fill = !(styled && fParentBackground);
  TColor face = TStyleManager::IsCustomStyleActive() ? style->GetStyleColor(fEnabled ? scPanel : scPanelDisabled)
                                                      : ColorToRGB(fColor);
  TRect r = Rect(0, 0, fWidth, fHeight);
  TColor top, bottom;
  if (fBevelOuter != bvNone) {
    BevelColors(fBevelOuter, face, top, bottom);
    Frame3D(c, r, top, bottom, fBevelWidth);
  }
  // Without a fill the border is only skipped over, so that the parent's background shows there
  // too.
  if (fill && fBorderWidth > 0) Frame3D(c, r, face, face, fBorderWidth);
  else r = Rect(r.Left + fBorderWidth, r.Top + fBorderWidth, r.Right - fBorderWidth, r.Bottom - fBorderWidth);
  if (fBevelInner != bvNone) {
    BevelColors(fBevelInner, face, top, bottom);
    Frame3D(c, r, top, bottom, fBevelWidth);
  }
  if (fill) {
    c->SetBrushColor(face);
    c->FillRect(r);
  }
  if (!fShowCaption || fText.empty()) return;
  // DT_VCENTER and DT_BOTTOM take effect only for single-line text. Left and top alignment need no
  // flag of their own.
  uint32_t flags = DT_SINGLELINE;
  if (fAlignment == taCenter) flags |= DT_CENTER;
  if (fAlignment == taRightJustify) flags |= DT_RIGHT;
  if (fVerticalAlignment == taVerticalCenter) flags |= DT_VCENTER;
  if (fVerticalAlignment == taAlignBottom) flags |= DT_BOTTOM;
  TColor text = fEnabled ? fFont.Color() : clGrayText;
  if (TStyleManager::IsCustomStyleActive())
    text = style->GetStyleFontColor(fEnabled ? sfWindowTextNormal : sfButtonTextDisabled);
  c->SetTextColor(ColorToRGB(text));
  c->DrawText(fText, r, flags);
}

// ---------------------------------------------------------------------------
// TBevel

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  fWidth = 50;
  fHeight = 50;
}

void TBevel::SetShape(TBevelShape v) {
  fShape = v;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle v) {
  fStyle = v;
  Invalidate();
}

void TBevel::Paint() {
  TZvCanvas* c = Canvas();
  if (!c || fShape == bsSpacer) return;
  TColor c1, c2;
  // A lowered bevel has the shadow colour in c1 and the highlight in c2; a raised one has them the
  // other way round.
  BevelColors(fStyle == bsLowered ? bvLowered : bvRaised, clBtnFace, c1, c2);
  auto line = [&](TColor col, int x1, int y1, int x2, int y2) {
    c->SetPenColor(col);
    c->Polyline({{x1, y1}, {x2, y2}});
  };
  int w = fWidth, h = fHeight;
  switch (fShape) {
    case bsBox: {
      TRect r = Rect(0, 0, w, h);
      Frame3D(c, r, c1, c2, 1);
      break;
    }
    case bsFrame: {
      // Two frames a pixel apart give the groove (lowered) or ridge.
      TRect outer = Rect(1, 1, w, h), inner = Rect(0, 0, w - 1, h - 1);
      Frame3D(c, outer, c2, c2, 1);
      Frame3D(c, inner, c1, c1, 1);
      break;
    }
    // Each line is a pair a pixel apart, c1 nearer the top or left. At the bottom and right edges
    // the pair starts at h - 2 or w - 2, so both lines fall inside the control.
    case bsTopLine: line(c1, 0, 0, w - 1, 0), line(c2, 0, 1, w - 1, 1); break;
    case bsBottomLine: line(c1, 0, h - 2, w - 1, h - 2), line(c2, 0, h - 1, w - 1, h - 1); break;
    case bsLeftLine: line(c1, 0, 0, 0, h - 1), line(c2, 1, 0, 1, h - 1); break;
    case bsRightLine: line(c1, w - 2, 0, w - 2, h - 1), line(c2, w - 1, 0, w - 1, h - 1); break;
    case bsSpacer: break;
  }
}

// ---------------------------------------------------------------------------
// TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  fWidth = 105;
  fHeight = 105;
  fControlStyle.Include(csReplicatable);
  fPicture.OnChange = TNotifyEventMethod::Bind<TImage, &TImage::PictureChangedBy>(this);
}

// Copies into the image's own picture. Nothing is repainted here: that follows from the picture's
// OnChange, which ends in PictureChanged.
void TImage::SetPicture(TPicture& AValue) { fPicture.Assign(&AValue); }

void TImage::PictureChanged() {
  // An empty picture leaves the size alone, so an image with AutoSize doesn't shrink to nothing
  // when its picture is cleared.
  if (fAutoSize && !fPicture.Bitmap().Empty())
    SetBounds(fLeft, fTop, fPicture.Bitmap().Width(), fPicture.Bitmap().Height());
  if (fTransparent || fPicture.Bitmap().Transparent())
    fControlStyle.Exclude(csOpaque);
  else
    fControlStyle.Include(csOpaque);
  Invalidate();
}

void TImage::SetStretch(bool v) {
  fStretch = v;
  Invalidate();
}
void TImage::SetCenter(bool v) {
  fCenter = v;
  Invalidate();
}
void TImage::SetProportional(bool v) {
  fProportional = v;
  Invalidate();
}
void TImage::SetTransparent(bool v) {
  fTransparent = v;
  // Goes through PictureChanged because the csOpaque style depends on this flag as well as on the
  // bitmap's own.
  PictureChanged();
}
void TImage::SetAutoSize(bool v) {
  fAutoSize = v;
  PictureChanged();
}

// With Proportional, a 400 by 200 picture in a 100 by 100 control is limited by its width: the
// height becomes 200 * 100 / 400 = 50, and Center puts it at (0, 25, 100, 75). Without Stretch a
// picture that already fits isn't enlarged. The products are 64 bits wide, as two large sides
// would overflow an int.
TRect TImage::DestRect() {
  int w = fPicture.Bitmap().Width(), h = fPicture.Bitmap().Height();
  int cw = fWidth, ch = fHeight;
  if (fStretch || (fProportional && (w > cw || h > ch))) {
    if (fProportional && w > 0 && h > 0) {
      // Scaled to the limiting side, the other following the aspect ratio.
      if (static_cast<int64_t>(w) * ch > static_cast<int64_t>(h) * cw) {
        h = static_cast<int>(static_cast<int64_t>(h) * cw / w);
        w = cw;
      } else {
        w = static_cast<int>(static_cast<int64_t>(w) * ch / h);
        h = ch;
      }
    } else {
      w = cw, h = ch;
    }
  }
  TRect r = Rect(0, 0, w, h);
  // A picture larger than the control gets a negative origin: 300 wide in 100 starts at -100, so
  // equal parts are cut off on both sides.
  if (fCenter) r = Rect((cw - w) / 2, (ch - h) / 2, (cw - w) / 2 + w, (ch - h) / 2 + h);
  return r;
}

void TImage::Paint() {
  TZvCanvas* c = Canvas();
  TGraphic* g = fPicture.Graphic();
  if (!c || !g) return;
  // Another kind of graphic is drawn through its pixels.
  TBitmap pixels;
  if (!dynamic_cast<TBitmap*>(g)) {
    if (!g->AssignToBitmap(pixels)) return;
  }
  // The local bitmap stays empty when the graphic is itself a bitmap; then the picture's own one
  // is drawn without a copy.
  TBitmap& b = pixels.Empty() ? fPicture.Bitmap() : pixels;
  bool wasTransparent = b.Transparent();
  // The image's flag is lent to the bitmap for this drawing only and taken back below. Left set,
  // it would keep the image transparent after SetTransparent(false), as PictureChanged asks the
  // bitmap too.
  b.SetTransparent(wasTransparent || fTransparent);
  TCanvas canvas(c);
  TRect r = DestRect();
  if (r.Width() == b.Width() && r.Height() == b.Height())
    canvas.Draw(r.Left, r.Top, b);
  else
    canvas.StretchDraw(r, b);
  b.SetTransparent(wasTransparent);
}

// ---------------------------------------------------------------------------
// TPaintBox

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  fWidth = 105;
  fHeight = 105;
}

void TPaintBox::Paint() {
  if (OnPaint && Canvas()) OnPaint(this);
}

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// ---------------------------------------------------------------------------
// TSplitter

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  fAlign = alLeft;
  fWidth = 3;
  fHeight = 100;
  fCursor = crHSplit;
  fColor = clBtnFace;
  // With the mouse captured, a drag goes on when the pointer leaves the narrow bar.
  fControlStyle.Include(csCaptureMouse);
}

// Takes the first visible sibling with the same alignment whose facing edge meets the bar exactly:
// for alLeft, a control at 0 that is 120 wide and a splitter at 120. A splitter with any other
// alignment finds none.
TControl* TSplitter::FindResizeControl() const {
  if (!fParent) return nullptr;
  for (int i = 0; i < fParent->ControlCount(); ++i) {
    TControl* c = fParent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != fAlign) continue;
    bool touches = false;
    switch (fAlign) {
      case alLeft: touches = c->Left() + c->Width() == fLeft; break;
      case alRight: touches = c->Left() == fLeft + fWidth; break;
      case alTop: touches = c->Top() + c->Height() == fTop; break;
      case alBottom: touches = c->Top() == fTop + fHeight; break;
      default: break;
    }
    if (touches) return c;
  }
  return nullptr;
}

// Pressed at 121 beside a control 120 wide and now at 151, an alLeft splitter gives 150, an
// alRight one 90. The upper limit is applied first. Below a MinSize of 30 the result is 0 with
// AutoSnap and 30 without it.
int TSplitter::SizeFor(int AParentPos) const {
  int delta = AParentPos - fDownPos;
  if (fAlign == alRight || fAlign == alBottom) delta = -delta;
  int size = std::min(fOldSize + delta, fMaxSize);
  if (size < fMinSize) size = fAutoSnap ? 0 : fMinSize;
  return std::max(size, 0);
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !fParent) return;
  fControl = FindResizeControl();
  if (!fControl) return;
  bool h = Horizontal();
  // Kept in the parent's coordinates: with rsUpdate the splitter itself moves during the drag, so
  // its own X and Y would shift under the mouse.
  fDownPos = h ? fTop + Y : fLeft + X;
  fOldSize = fNewSize = h ? fControl->Height() : fControl->Width();
  // The rest of the parent (what alClient controls take) keeps MinSize.
  TRect client = fParent->ClientRect();
  // The splitter counts too, being aligned to a side. In a client 400 wide with a control of 120
  // and a bar of 3, 123 is used and 277 is left, so the limit is 120 + 277 - 30 = 367.
  int used = 0;
  for (int i = 0; i < fParent->ControlCount(); ++i) {
    TControl* c = fParent->Controls(i);
    if (!c->Visible()) continue;
    if (h && (c->Align() == alTop || c->Align() == alBottom)) used += c->Height();
    if (!h && (c->Align() == alLeft || c->Align() == alRight)) used += c->Width();
  }
  int rest = (h ? client.Height() : client.Width()) - used;
  fMaxSize = fOldSize + rest - fMinSize;
  if (fMaxSize < fMinSize) fMaxSize = fOldSize;  // no room to grow
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!fControl) return;
  fNewSize = SizeFor(Horizontal() ? fTop + Y : fLeft + X);
  // Only rsUpdate resizes during the drag; the other styles just keep the size for DragSize, and
  // the release applies it.
  if (fResizeStyle == rsUpdate && Apply(fNewSize)) fResized = true;
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!fControl || Button != mbLeft) return;
  int size = SizeFor(Horizontal() ? fTop + Y : fLeft + X);
  if (fResizeStyle != rsUpdate && Apply(size)) fResized = true;
  // Cleared before OnMoved runs, so the handler sees Dragging() as false.
  fControl = nullptr;
  // One OnMoved a drag, after the last resize.
  if (fResized && OnMoved) OnMoved(this);
  fResized = false;
}

// The handler gets ASize by reference and may change it, so the comparison with the present size
// comes after it. False means no change, and then no OnMoved follows at the release.
bool TSplitter::Apply(int ASize) {
  TControl* c = fControl;
  if (!c) return false;
  bool accept = true;
  if (OnCanResize) OnCanResize(this, ASize, accept);
  if (!accept) return false;
  int now = Horizontal() ? c->Height() : c->Width();
  if (ASize == now) return false;
  if (Horizontal())
    c->SetHeight(ASize);
  else
    c->SetWidth(ASize);
  // The splitter sits beside the control again after the realignment.
  if (fParent) fParent->Realign();
  return true;
}

void TSplitter::Dispatch(TMessage& Message) {
  // A cancelled drag ends without OnMoved; sizes already applied with rsUpdate stay.
  if (Message.Msg == WM_CANCELMODE) fControl = nullptr, fResized = false;
  TGraphicControl::Dispatch(Message);
  if (Message.Msg == CM_VISIBLECHANGED || Message.Msg == CM_ENABLEDCHANGED) Invalidate();
}

void TSplitter::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  // Align may have changed since the constructor chose the cursor, so it is set again with each
  // painting.
  fCursor = Horizontal() ? crVSplit : crHSplit;
  TRect r = Rect(0, 0, fWidth, fHeight);
  if (TStyleManager::IsCustomStyleActive()) {
    c->SetBrushColor(StyleServices()->GetStyleColor(scSplitter));
    c->FillRect(r);
  } else {
    c->SetBrushColor(ColorToRGB(fColor));
    c->FillRect(r);
    if (fBeveled) DrawEdge(c, r, BDR_RAISEDINNER, Horizontal() ? (BF_TOP | BF_BOTTOM) : (BF_LEFT | BF_RIGHT));
  }
  if (OnPaint) OnPaint(this);
}

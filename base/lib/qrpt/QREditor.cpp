// The report-layout editor's selection model: grab handles, focus frames,
// the rubber band and the selection list with its pending deltas and the
// snapping to the report's grid.
#include "QREditor.h"

#include <algorithm>
#include <cmath>

#include "Controls.h"
#include "QRCtrls.h"

namespace {

// Round half to even, as the grid arithmetic expects.
int QRBankRound(double AValue) { return static_cast<int>(std::nearbyint(AValue)); }


}  // namespace

// Gives the control's position in the editor's client coordinates by adding up the parents below
// the editor. A label at (10, 20) on a band at (5, 100) in a report at (8, 8) gives (23, 128).
// Without an editor among the parents the sum runs to the topmost one.
TPoint CalcOffset(TControl* AControl) {
  TPoint p{AControl->Left(), AControl->Top()};
  for (TWinControl* parent = AControl->Parent(); parent && !dynamic_cast<TCustomEditor*>(parent);
       parent = parent->Parent()) {
    p.X += parent->Left();
    p.Y += parent->Top();
  }
  return p;
}

// Inverts a dotted outline on the paint target. Drawing the same rectangle a second time restores
// the pixels, and all frame code here relies on that: each draw must be paired with an erase using
// the unchanged rectangle.
void QRXorFocusRect(TWinControl* AWindow, const TRect& ARect) {
  TZvCanvas* target = ZvPaintTarget();
  if (!target || !AWindow || ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top) return;
  TPoint screen = AWindow->ClientToScreen(TPoint{0, 0});
  TPoint origin = ZvPaintTargetOrigin();
  // Shifts window coordinates to those of the paint target, whose origin may lie elsewhere on the
  // screen.
  int dx = screen.X - origin.X, dy = screen.Y - origin.Y;
  // Every other pixel of the outline, each once (corners included once).
  auto flip = [&](int X, int Y) {
    // The dot pattern follows window coordinates: (3, 5) is flipped, (3, 6) is not. It is
    // therefore the same for drawing and erasing.
    if ((X + Y) % 2 != 0) return;
    int sx = X + dx, sy = Y + dy;
    if (sx < 0 || sy < 0 || sx >= target->Width() || sy >= target->Height()) return;
    // Inverts the three colour bytes and leaves the top byte as it is.
    if (uint32_t* row = target->PixelRow(sy)) row[sx] ^= 0x00FFFFFF;
  };
  // Right and Bottom are exclusive, so the outline's last column and row lie one pixel before
  // them.
  const int l = ARect.Left, t = ARect.Top, r = ARect.Right - 1, b = ARect.Bottom - 1;
  for (int x = l; x <= r; ++x) {
    flip(x, t);
    // In a rectangle one pixel high, top and bottom are the same row; flipping it twice would make
    // the line vanish. The check on the columns below does the same for a width of one.
    if (b != t) flip(x, b);
  }
  for (int y = t + 1; y < b; ++y) {
    flip(l, y);
    if (r != l) flip(r, y);
  }
  // The pixels were written directly into the rows, so the target has to be told that it changed.
  target->MarkDirty();
}

// ---------------------------------------------------------------------------
// Grab handles

TGrabHandle::TGrabHandle(TComponent* AOwner, TControl* AParentControl, TGrabPosition APosition)
    : TCustomControl(AOwner), FPosition(APosition), FParentControl(AParentControl) {
  auto* editor = dynamic_cast<TCustomEditor*>(AOwner);
  SetVisible(false);
  // The handle is a child of the editor and not of the selected control, which is why its position
  // comes from CalcOffset and why it can lie partly outside the control.
  if (auto* w = dynamic_cast<TWinControl*>(AOwner)) SetParent(w);
  FDim = false;
  UpdateCursor();
  // Sizing also positions the handle, and that makes it visible if it has a control, in spite of
  // the hiding above.
  SetSize(5);
  if (editor) {
    // The handle has no drag logic of its own: keys and mouse go to the editor's handlers.
    OnKeyDown = TKeyEvent::Bind<TCustomEditor, &TCustomEditor::ControlKeyDown>(editor);
    OnMouseDown = TMouseEvent::Bind<TCustomEditor, &TCustomEditor::ControlMouseDown>(editor);
    OnMouseMove = TMouseMoveEvent::Bind<TCustomEditor, &TCustomEditor::ControlMouseMove>(editor);
    OnMouseUp = TMouseEvent::Bind<TCustomEditor, &TCustomEditor::ControlMouseUp>(editor);
    OnDblClick = TZvNotifyEvent::Bind<TCustomEditor, &TCustomEditor::ControlDblClick>(editor);
  }
}

void TGrabHandle::SetSize(int Value) {
  FSize = Value;
  SetBounds(Left(), Top(), Value, Value);
  // Half the size centres the handle on its point: 5 gives an offset of 2.
  Offset = Value / 2;
  UpdatePosition();
}

void TGrabHandle::SetDim(bool Value) {
  FDim = Value;
  UpdateCursor();
  Invalidate();
  // Repositioning also shows the handle again, so a frame leaving the fsFrame state gets its
  // hidden handles back through this call.
  UpdatePosition();
}

void TGrabHandle::UpdateCursor() {
  if (FDim) {
    SetCursor(crDefault);
    return;
  }
  // Indexed by the position, clockwise from the top middle to the top left. The order has to match
  // TGrabPosition, as does the table in UpdatePosition.
  static const int kCursors[] = {crSizeNS, crSizeNESW, crSizeWE, crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE, crSizeNWSE};
  SetCursor(kCursors[FPosition]);
}

// Places the handle by its control's current bounds and sets its visibility too: hidden without a
// control, and hidden for the edge middles when dimmed.
void TGrabHandle::UpdatePosition() {
  if (!FParentControl) {
    SetVisible(false);
    return;
  }
  TPoint p = CalcOffset(FParentControl);
  const int x = p.X, y = p.Y, w = FParentControl->Width(), h = FParentControl->Height(), o = Offset, s = FSize;
  if (!FDim) {
    static const struct {
      int WMul, WSub, HMul, HSub;  // left: x + W*WMul/2 - o - WSub; top likewise
    } kNormal[] = {{1, 0, 0, 0}, {2, 1, 0, 0}, {2, 1, 1, 0}, {2, 1, 2, 1},
                   {1, 0, 2, 1}, {0, 0, 2, 1}, {0, 0, 1, 0}, {0, 0, 0, 0}};
    const auto& e = kNormal[FPosition];
    // A multiplier of 2 stands for the full size, 1 for half and 0 for none.
    auto part = [](int ASize, int AMul) { return AMul == 2 ? ASize : AMul == 1 ? ASize / 2 : 0; };
    // For a control at (10, 20) of 100 by 40 with handles of 5, the right middle lands at 10 + 100
    // - 2 - 1 = 107 and 20 + 20 - 2 = 38. Subtracting 1 centres the handle on the control's last
    // pixel column, 109.
    SetBounds(x + part(w, e.WMul) - o - e.WSub, y + part(h, e.HMul) - o - e.HSub, s, s);
    SetVisible(true);
    return;
  }
  // Dimmed handles appear at the four corners alone and lie wholly inside the control.
  switch (FPosition) {
    case gpNE: SetBounds(x + w - s, y, s, s); break;
    case gpSE: SetBounds(x + w - s, y + h - s, s, s); break;
    case gpSW: SetBounds(x, y + h - s, s, s); break;
    case gpNW: SetBounds(x, y, s, s); break;
    default: SetVisible(false); return;
  }
  SetVisible(true);
}

void TGrabHandle::Paint() {
  if (!Visible()) return;
  TZvCanvas* target = Canvas();
  if (!target) return;
  TCanvas canvas(target);
  if (!FDim) {
    canvas.Brush.SetColor(clBlack);
    canvas.Pen.SetColor(clBlack);
  } else {
    if (FPosition != gpNE && FPosition != gpSE && FPosition != gpSW && FPosition != gpNW) return;
    canvas.Brush.SetColor(clGray);
    canvas.Pen.SetColor(clGray);
  }
  canvas.Brush.SetStyle(bsSolid);
  canvas.FillRect(ClientRect());
}

// ---------------------------------------------------------------------------
// Focus frames

TFocusFrame::TFocusFrame(TComponent* AOwner, TControl* AParentControl, bool AWithCorner)
    : TWinControl(AOwner), GrabHandles(CFxCollectionsFactory<TGrabHandle*>::NewList()) {
  if (AWithCorner)
    for (int p = gpN; p <= gpNW; ++p)
      GrabHandles->Add(new TGrabHandle(AOwner, AParentControl, static_cast<TGrabPosition>(p)));
  SetState(TFocusFrameState::fsNormal);
  FParentControl = AParentControl;
}

TFocusFrame::~TFocusFrame() {
  while (GrabHandles->GetCount() > 0) {
    TGrabHandle* h = GrabHandles->GetItem(0);
    // Each handle leaves the list before it is deleted, so the list never holds a dangling
    // pointer.
    GrabHandles->Delete(0);
    delete h;
  }
}

void TFocusFrame::DrawFrame() {
  if (auto* editor = dynamic_cast<TWinControl*>(Owner())) QRXorFocusRect(editor, CurrentRect);
}

void TFocusFrame::SetState(TFocusFrameState Value) {
  // Erases the rectangle still on the screen before anything changes. In the first call no frame
  // has been drawn yet, so there is nothing to erase.
  if (!fFirstState && FState == TFocusFrameState::fsFrame) DrawFrame();
  if (Value == TFocusFrameState::fsFrame) {
    for (int i = 0; i < GrabHandles->GetCount(); ++i) GrabHandles->GetItem(i)->SetVisible(false);
    // Set before the refresh below, because the control's repaint may call UpdateGrabHandles,
    // which keeps the handles hidden only if it already sees this state.
    FState = Value;
    fFirstState = false;
    if (FParentControl) {
      // The control is repainted before the frame is drawn. A later repaint would wipe out the
      // inverted pixels, and the next erase would then draw them instead.
      FParentControl->Refresh();
      TPoint p = CalcOffset(FParentControl);
      CurrentRect = Rect(p.X, p.Y, p.X + FParentControl->Width(), p.Y + FParentControl->Height());
    }
    DrawFrame();
  } else {
    for (int i = 0; i < GrabHandles->GetCount(); ++i) GrabHandles->GetItem(i)->SetDim(Value == TFocusFrameState::fsDim);
  }
  FState = Value;
  fFirstState = false;
}

void TFocusFrame::SetParentControl(TControl* Value) {
  FParentControl = Value;
  for (int i = 0; i < GrabHandles->GetCount(); ++i) {
    GrabHandles->GetItem(i)->SetParentControl(Value);
    GrabHandles->GetItem(i)->UpdatePosition();
  }
}

// Positive values push each edge outwards: ALeft of 5 moves the left edge 5 pixels to the left.
// The frame is erased with the old rectangle and drawn with the new one; outside the fsFrame state
// only the rectangle changes.
void TFocusFrame::SizeFrame(int ALeft, int AUp, int ARight, int ADown) {
  if (FState == TFocusFrameState::fsFrame) DrawFrame();
  CurrentRect.Left -= ALeft;
  CurrentRect.Top -= AUp;
  CurrentRect.Right += ARight;
  CurrentRect.Bottom += ADown;
  if (FState == TFocusFrameState::fsFrame) DrawFrame();
}

// Positive values move left and up, so a drag of 10 pixels to the right arrives as ALeft = -10.
void TFocusFrame::MoveFrame(int ALeft, int AUp) {
  if (FState == TFocusFrameState::fsFrame) DrawFrame();
  CurrentRect = Rect(CurrentRect.Left - ALeft, CurrentRect.Top - AUp, CurrentRect.Right - ALeft,
                     CurrentRect.Bottom - AUp);
  if (FState == TFocusFrameState::fsFrame) DrawFrame();
}

void TFocusFrame::UpdateGrabHandles() {
  // While a move or resize draws its rectangle the handles stay hidden:
  // the control's repaint at the start would show them again.
  if (FState == TFocusFrameState::fsFrame && !fFirstState) return;
  for (int i = 0; i < GrabHandles->GetCount(); ++i) GrabHandles->GetItem(i)->UpdatePosition();
}

// ---------------------------------------------------------------------------
// The rubber band

void TSelectionFrame::PaintFrame() {
  if (auto* w = dynamic_cast<TWinControl*>(Owner())) QRXorFocusRect(w, fCurrentRect);
}

void TSelectionFrame::SizeFrame(int ALeft, int AUp, int ARight, int ADown) {
  // The first call has no earlier band to erase.
  if (fPainted) PaintFrame();
  else fPainted = true;
  // Here the arguments are the edges themselves and not deltas as in TFocusFrame. They are put in
  // order, so a drag up and to the left works too: (50, 60, 20, 10) becomes the rectangle from
  // (20, 10) to (50, 60).
  if (ADown < AUp) std::swap(AUp, ADown);
  if (ARight < ALeft) std::swap(ALeft, ARight);
  fCurrentRect = Rect(ALeft, AUp, ARight, ADown);
  PaintFrame();
}

// ---------------------------------------------------------------------------
// The selection list

TSelectionList::TSelectionList(TCustomEditor* AEditor)
    : FocusList(CFxCollectionsFactory<TFocusFrame*>::NewList()),
      ControlList(CFxCollectionsFactory<TControl*>::NewList()),
      FEditor(AEditor) {}

TSelectionList::~TSelectionList() {
  // Clear hides the main frame but keeps it, so it is deleted separately afterwards.
  Clear();
  FreeMainFrame();
}

void TSelectionList::FreeMainFrame() {
  delete fFrame;
  fFrame = nullptr;
}

void TSelectionList::ShowMainFrame(bool AVisible) {
  if (!fFrame) return;
  fFrame->SetVisible(AVisible);
  for (int i = 0; i < fFrame->GrabHandles->GetCount(); ++i) {
    TGrabHandle* h = fFrame->GrabHandles->GetItem(i);
    h->SetVisible(AVisible);
    // The handles are siblings of other controls in the editor and have to lie above them to be
    // reached by the mouse.
    if (AVisible) h->BringToFront();
  }
  if (!AVisible) {
    for (int i = 0; i < fFrame->GrabHandles->GetCount(); ++i) fFrame->GrabHandles->GetItem(i)->DestroyHandle();
    fFrame->DestroyHandle();
  }
}

// ControlList and FocusList run in parallel: the frame at an index belongs to the control at the
// same index. The first control gets the reusable main frame with its handles, further ones get a
// frame of their own without handles.
void TSelectionList::Add(TControl* AControl) {
  ControlList->Add(AControl);
  if (!fFrame) fFrame = new TFocusFrame(FEditor, AControl, true);
  TFocusFrame* frame;
  if (ControlList->GetCount() == 1) {
    frame = fFrame;
    frame->SetParentControl(AControl);
    ShowMainFrame(true);
  } else {
    frame = new TFocusFrame(FEditor, AControl, false);
  }
  // A new frame takes over the list's current state, so it matches the frames already there.
  frame->SetState(FState);
  FocusList->Add(frame);
  AControl->Invalidate();
}

void TSelectionList::Remove(TControl* AControl) {
  int i = ControlList->IndexOf(AControl);
  if (i == -1) return;
  ControlList->Delete(i);
  if (i < FocusList->GetCount()) {
    TFocusFrame* frame = FocusList->GetItem(i);
    FocusList->Delete(i);
    // The main frame is only hidden, ready for the next first selection; the others are deleted.
    // Controls that stay selected do not inherit its handles.
    if (frame == fFrame) ShowMainFrame(false);
    else delete frame;
  }
  if (AControl) AControl->Invalidate();
}

// Drops a component by comparing pointers alone. Unlike Remove, it calls nothing on the component
// itself.
void TSelectionList::Forget(TComponent* AComponent) {
  for (int i = 0; i < ControlList->GetCount(); ++i) {
    if (static_cast<TComponent*>(ControlList->GetItem(i)) != AComponent) continue;
    ControlList->Delete(i);
    if (i < FocusList->GetCount()) {
      TFocusFrame* frame = FocusList->GetItem(i);
      FocusList->Delete(i);
      if (frame == fFrame) {
        ShowMainFrame(false);
        // The main frame outlives the control, so its pointer and those of its handles are
        // cleared.
        fFrame->SetParentControl(nullptr);
      } else {
        delete frame;
      }
    }
    return;
  }
}

void TSelectionList::Clear() {
  for (int i = 0; i < FocusList->GetCount(); ++i) {
    TFocusFrame* frame = FocusList->GetItem(i);
    if (frame == fFrame) ShowMainFrame(false);
    else delete frame;
  }
  // With this list empty, Remove below skips its frame part and takes just the control out; the
  // frames were dealt with above.
  FocusList->Clear();
  while (ControlList->GetCount() > 0) {
    TControl* c = ControlList->GetItem(0);
    Remove(c);
    c->Invalidate();
  }
}

void TSelectionList::SetState(TFocusFrameState Value) {
  for (int i = 0; i < FocusList->GetCount(); ++i) FocusList->GetItem(i)->SetState(Value);
  // Kept for the frames that Add creates later.
  FState = Value;
}

void TSelectionList::UpdateFocusFrame(TControl* AControl) {
  int i = ControlList->IndexOf(AControl);
  if (i != -1 && i < FocusList->GetCount()) FocusList->GetItem(i)->UpdateGrabHandles();
}

// The deltas are running sums, so a move by 5 and back by 5 counts as no change.
bool TSelectionList::IsAnyChange() const {
  return SizedRight || SizedLeft || SizedUp || SizedDown || MovedUp || MovedLeft;
}

// Collects the deltas and resizes the frames; the controls keep their bounds until UpdateControls.
void TSelectionList::Size(int ALeft, int AUp, int ARight, int ADown) {
  SizedLeft += ALeft;
  SizedUp += AUp;
  SizedRight += ARight;
  SizedDown += ADown;
  for (int i = 0; i < ControlList->GetCount() && i < FocusList->GetCount(); ++i)
    FocusList->GetItem(i)->SizeFrame(ALeft, AUp, ARight, ADown);
}

void TSelectionList::Move(int ALeft, int AUp) {
  if (ALeft == 0 && AUp == 0) return;
  // A child moves along with its selected parent. Were it still selected, a move by 10 would shift
  // it by 20 in the editor.
  UnselectChildren();
  for (int i = 0; i < ControlList->GetCount() && i < FocusList->GetCount(); ++i)
    FocusList->GetItem(i)->MoveFrame(ALeft, AUp);
  MovedLeft += ALeft;
  MovedUp += AUp;
}

// Applies the collected deltas to the controls, snaps them and starts the deltas afresh.
// AAlwaysUpdate runs the snapping even without deltas. The result tells whether deltas were
// pending, not whether snapping moved anything.
bool TSelectionList::UpdateControls(bool AAlwaysUpdate) {
  bool changed = IsAnyChange();
  if (!changed && !AAlwaysUpdate) return false;
  for (int i = 0; i < ControlList->GetCount(); ++i) {
    TControl* c = ControlList->GetItem(i);
    if (dynamic_cast<TQRCustomLabel*>(c)) {
      c->SetWidth(c->Width() + SizedLeft + SizedRight);
      c->SetHeight(c->Height() + SizedUp + SizedDown);
      // Growing to the left widens the control and shifts it by the same amount, so its right edge
      // stays: left 100, width 50 and SizedLeft 5 give left 95 and width 55. For labels the size
      // is set first, so a shift caused by it is already in the left and top read here.
      c->SetLeft(c->Left() - MovedLeft - SizedLeft);
      c->SetTop(c->Top() - MovedUp - SizedUp);
    } else {
      c->SetLeft(c->Left() - MovedLeft - SizedLeft);
      c->SetTop(c->Top() - MovedUp - SizedUp);
      c->SetHeight(c->Height() + SizedUp + SizedDown);
      c->SetWidth(c->Width() + SizedLeft + SizedRight);
    }
    SnapToGridForControl(c);
    // The handles are placed after snapping, so they follow the final bounds.
    if (i < FocusList->GetCount()) FocusList->GetItem(i)->UpdateGrabHandles();
  }
  // Cleared so that the next call does not apply the same deltas again.
  MovedUp = MovedLeft = SizedUp = SizedDown = SizedLeft = SizedRight = 0;
  return changed;
}

void TSelectionList::RemoveCollected(const std::function<bool(TControl*)>& ATest) {
  // The matches are gathered first, because Remove shifts the indexes of the list being walked.
  IRef<IZvList<TControl*>> found = CFxCollectionsFactory<TControl*>::NewList();
  for (int i = 0; i < ControlList->GetCount(); ++i)
    if (ATest(ControlList->GetItem(i))) found->Add(ControlList->GetItem(i));
  for (int i = 0; i < found->GetCount(); ++i) Remove(found->GetItem(i));
}

void TSelectionList::UnselectChildren() {
  // Looks at the direct parent alone; a selected grandparent does not count.
  RemoveCollected([this](TControl* c) { return c->Parent() && IsSelected(c->Parent()); });
}

void TSelectionList::UnselectBands() {
  RemoveCollected([](TControl* c) { return dynamic_cast<TQuickRep*>(c) || dynamic_cast<TQRCustomBand*>(c); });
}

void TSelectionList::UnselectBandsWithoutChildBands() {
  // Drops the report and its bands but leaves child bands selected.
  RemoveCollected([](TControl* c) {
    return dynamic_cast<TQuickRep*>(c) || (dynamic_cast<TQRCustomBand*>(c) && !dynamic_cast<TQRChildBand*>(c));
  });
}

void TSelectionList::BringToFront() {
  for (int i = 0; i < ControlList->GetCount(); ++i) ControlList->GetItem(i)->BringToFront();
}

void TSelectionList::SendToBack() {
  for (int i = 0; i < ControlList->GetCount(); ++i) ControlList->GetItem(i)->SendToBack();
}

// Snaps one pixel value to the horizontal grid step, which must not be zero, and reports whether
// it changed. With a step of 8, both 12 and 20 become 16, as halves round to the even multiple.
bool TSelectionList::SnapToGridInPixelsForOne(int& AValue) {
  TQuickRep* report = FEditor ? FEditor->Report() : nullptr;
  if (!report || !report->SnapToGrid) return false;
  const double g = report->SnapToGridX;
  // In millimetres the value is converted at 3.8 pixels each, snapped and converted back: 100
  // pixels with a step of 5 mm are 5.26 steps, so 5 * 5 * 3.8 = 95.
  int n = report->Units() != TQRUnit::MM ? QRBankRound(AValue / g) * static_cast<int>(g)
                                          : QRBankRound(QRBankRound(AValue / 3.8 / g) * g * 3.8);
  if (n == AValue) return false;
  AValue = n;
  return true;
}

bool TSelectionList::SnapToGridInUnitsForOne(double& AValue) {
  TQuickRep* report = FEditor ? FEditor->Report() : nullptr;
  if (!report || !report->SnapToGrid) return false;
  const double g = report->SnapToGridX;
  double n = g * QRBankRound(AValue / g);
  if (n == AValue) return false;
  AValue = n;
  return true;
}

// Every value is snapped (not only up to the first one off the grid).
bool TSelectionList::SnapToGridInPixels(int& ALeft, int& ATop, int& AWidth, int& AHeight) {
  int v[] = {ALeft, ATop, AWidth, AHeight};
  bool changed = false;
  // The snapping call has to stand before the "or"; the other way round it would be skipped once
  // something had changed.
  for (int& x : v) changed = SnapToGridInPixelsForOne(x) || changed;
  if (changed) ALeft = v[0], ATop = v[1], AWidth = v[2], AHeight = v[3];
  return changed;
}

bool TSelectionList::SnapToGridInUnits(double& ALeft, double& ATop, double& AWidth, double& AHeight) {
  double v[] = {ALeft, ATop, AWidth, AHeight};
  bool changed = false;
  for (double& x : v) changed = SnapToGridInUnitsForOne(x) || changed;
  if (changed) ALeft = v[0], ATop = v[1], AWidth = v[2], AHeight = v[3];
  return changed;
}

// Converts pixels at 3.776 to the millimetre; other units pass unchanged. With the grid on, the
// result is rounded to a whole unit, not to a grid step: 100 pixels give 26.48 and then 26.
double TSelectionList::PixelsToUnits(int APixels) {
  TQuickRep* report = FEditor ? FEditor->Report() : nullptr;
  double v = report && report->Units() == TQRUnit::MM ? APixels / 3.776 : APixels;
  if (report && report->SnapToGrid) v = QRBankRound(v);
  return v;
}

// Snaps in the size record's own units, so no pixel rounding enters. A printable control is
// snapped in position and size, a band in height alone. The result says that a value was off the
// grid, even if an automatic size then kept it from being set.
bool TSelectionList::SnapToGridForControl(TControl* AControl) {
  TQuickRep* report = FEditor ? FEditor->Report() : nullptr;
  if (!report || !report->SnapToGrid) return false;
  const double gx = report->SnapToGridX, gy = report->SnapToGridY;
  bool off = false;
  if (auto* p = dynamic_cast<TQRPrintable*>(AControl)) {
    TQRPrintableSize* s = p->Size();
    auto* lbl = dynamic_cast<TQRCustomLabel*>(p);
    const bool right = lbl && lbl->GetControlsAlignment() == taRightJustify;
    const double left = s->Left(), top = s->Top(), width = s->Width(), height = s->Height();
    // A right-justified label is snapped by its right edge: with a step of 5, left 12 and width 21
    // end at 33, which goes to 35, so the left becomes 14.
    const double newLeft = right ? QRBankRound((left + width) / gx) * gx - width : QRBankRound(left / gx) * gx;
    const double newTop = QRBankRound(top / gy) * gy, newWidth = QRBankRound(width / gx) * gx,
                 newHeight = QRBankRound(height / gy) * gy;
    if (newLeft != left || newTop != top || newWidth != width || newHeight != height) {
      off = true;
      // A label that sizes itself keeps its width, and one that stretches keeps its height, since
      // their text decides these.
      if (!(lbl && lbl->AutoSize()) && newWidth != width) s->SetWidth(newWidth);
      if (!(lbl && lbl->AutoStretch()) && newHeight != height) s->SetHeight(newHeight);
      if (newLeft != s->Left()) s->SetLeft(newLeft);
      if (newTop != s->Top()) s->SetTop(newTop);
    }
    if (right) {
      // Snapping the width has moved the right edge again, so it is aligned once more. In the
      // example above, left 14 and the new width 20 end at 34, and the left becomes 15 to end at
      // 35.
      double l = QRBankRound((s->Left() + s->Width()) / gx) * gx - s->Width();
      if (l != s->Left()) s->SetLeft(l);
    }
  } else if (auto* band = dynamic_cast<TQRCustomBand*>(AControl)) {
    double h = band->Size()->Height();
    double n = QRBankRound(h / gy) * gy;
    if (n != h) {
      off = true;
      band->Size()->SetHeight(n);
    }
  }
  return off;
}

// The reference values are the smallest left, top, right and bottom edges;
// each control is shifted directly (the pending deltas are one for the
// whole selection), then the pending deltas are applied.
void TSelectionList::AlignLefts() {
  // The guard is needed because the first control supplies the starting reference.
  if (Count() == 0) return;
  int ref = GetItem(0)->Left();
  for (int i = 1; i < Count(); ++i) ref = std::min(ref, GetItem(i)->Left());
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetLeft(ref);
  UpdateControls(false);
}

void TSelectionList::AlignRights() {
  if (Count() == 0) return;
  int ref = GetItem(0)->Left() + GetItem(0)->Width();
  // The leftmost right edge wins: with edges at 120 and 150 the reference is 120, and a control 40
  // wide moves to left 80. Widths stay as they are.
  for (int i = 1; i < Count(); ++i) ref = std::min(ref, GetItem(i)->Left() + GetItem(i)->Width());
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetLeft(ref - GetItem(i)->Width());
  UpdateControls(false);
}

void TSelectionList::AlignTops() {
  if (Count() == 0) return;
  int ref = GetItem(0)->Top();
  for (int i = 1; i < Count(); ++i) ref = std::min(ref, GetItem(i)->Top());
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetTop(ref);
  UpdateControls(false);
}

void TSelectionList::AlignBottoms() {
  if (Count() == 0) return;
  int ref = GetItem(0)->Top() + GetItem(0)->Height();
  // The highest bottom edge is the reference, as y grows downwards; the controls move up to it and
  // keep their heights.
  for (int i = 1; i < Count(); ++i) ref = std::min(ref, GetItem(i)->Top() + GetItem(i)->Height());
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetTop(ref - GetItem(i)->Height());
  UpdateControls(false);
}

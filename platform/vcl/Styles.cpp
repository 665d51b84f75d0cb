#include "Styles.h"

#include <string>
#include <optional>

#include "Controls.h"
#include "StdCtrls.h"

#include "Controls.h"

namespace {

std::string RectText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom);
}

void Frame(HDC DC, const TRect& R, TColor ATopLeft, TColor ABottomRight) {
  DC->SetPenColor(ColorToRGB(ATopLeft));
  DC->Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right - 1, R.Top}});
  DC->SetPenColor(ColorToRGB(ABottomRight));
  DC->Polyline({{R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}});
}

}  // namespace

bool DrawFrameControl(HDC DC, const TRect& R, UINT AType, UINT AState) {
  ZvStyleDrawLogAdd("DrawFrameControl " + std::to_string(AType) + " " + std::to_string(AState) + " " + RectText(R));
  if (!DC) return false;
  bool inactive = AState & DFCS_INACTIVE;
  if (AType == DFC_BUTTON && !(AState & DFCS_BUTTONPUSH)) {
    // Check boxes and radio buttons: a sunken white box with the mark.
    DC->SetBrushColor(ColorToRGB(inactive || (AState & DFCS_PUSHED) ? clBtnFace : clWindow));
    DC->FillRect(R);
    Frame(DC, R, clBtnShadow, clBtnHighlight);
    if (AState & DFCS_CHECKED) {
      DC->SetBrushColor(ColorToRGB(inactive || (AState & DFCS_BUTTON3STATE) ? clGrayText : clWindowText));
      DC->FillRect(Rect(R.Left + 3, R.Top + 3, R.Right - 3, R.Bottom - 3));
    }
    return true;
  }
  DC->SetBrushColor(ColorToRGB(clBtnFace));
  DC->FillRect(R);
  if (AState & DFCS_PUSHED)
    Frame(DC, R, clBtnShadow, clBtnHighlight);
  else
    Frame(DC, R, clBtnHighlight, cl3DDkShadow);
  return true;
}

bool DrawEdge(HDC DC, TRect& R, UINT AEdge, UINT AFlags) {
  if (!DC) return false;
  int width = 0;
  if (AEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    bool raised = AEdge & BDR_RAISEDOUTER;
    Frame(DC, R, raised ? clBtnHighlight : clBtnShadow, raised ? cl3DDkShadow : clBtnHighlight);
    ++width;
  }
  if (AEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    bool raised = AEdge & BDR_RAISEDINNER;
    TRect in = Rect(R.Left + width, R.Top + width, R.Right - width, R.Bottom - width);
    Frame(DC, in, raised ? cl3DLight : cl3DDkShadow, raised ? clBtnShadow : cl3DLight);
    ++width;
  }
  if (AFlags & BF_ADJUST) {
    if (AFlags & BF_LEFT) R.Left += width;
    if (AFlags & BF_TOP) R.Top += width;
    if (AFlags & BF_RIGHT) R.Right -= width;
    if (AFlags & BF_BOTTOM) R.Bottom -= width;
  }
  return true;
}

void TMouseTrackControlStyleHook::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      if (!fMouseInControl) {
        fMouseInControl = true;
        MouseEnter();
      }
      break;
    case CM_MOUSELEAVE:
      if (fMouseInControl) {
        fMouseInControl = false;
        MouseLeave();
      }
      break;
    default:
      break;
  }
}

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// Width of a window scroll bar.
constexpr int kEditHookScrollBarSize = 17;

void TEditStyleHook::WndProc(TMessage& Message) {
  TMouseTrackControlStyleHook::WndProc(Message);
  switch (Message.Msg) {
    case WM_NCPAINT:
      PaintOnTarget(&TEditStyleHook::PaintNC);
      Message.Result = 0;
      SetHandled(true);
      return;
    case WM_ERASEBKGND:
      PaintOnTarget(&TEditStyleHook::PaintBackground);
      Message.Result = 1;
      SetHandled(true);
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
      Control()->Invalidate();
      return;
    default:
      return;
  }
}

void TEditStyleHook::MouseEnter() { Control()->Invalidate(); }
void TEditStyleHook::MouseLeave() { Control()->Invalidate(); }

TColor TEditStyleHook::BorderColor() const {
  auto* w = dynamic_cast<TWinControl*>(Control());
  bool focused = w && w->HandleAllocated() && GetFocus() == w->Handle();
  if (Control()->Enabled() && (focused || fMouseInControl)) return StyleServices()->GetSystemColor(clHighlight);
  return StyleServices()->GetStyleColor(scBorder);
}

TColor TEditStyleHook::BackgroundColor() const {
  return StyleServices()->GetStyleColor(Control()->Enabled() ? scEdit : scEditDisabled);
}

void TEditStyleHook::PaintOnTarget(void (TEditStyleHook::*APaint)(HDC)) {
  TZvCanvas* target = ZvPaintTarget();
  if (!target) return;
  TPoint saved = target->Origin(), at = Control()->ClientToScreen(TPoint{0, 0}), base = ZvPaintTargetOrigin();
  target->SetOrigin(at.X - base.X, at.Y - base.Y);
  try {
    (this->*APaint)(target);
  } catch (...) {
    target->SetOrigin(saved.X, saved.Y);
    throw;
  }
  target->SetOrigin(saved.X, saved.Y);
}

void TEditStyleHook::PaintBackground(HDC ACanvas) {
  ACanvas->SetBrushColor(BackgroundColor());
  ACanvas->FillRect(Rect(1, 1, Control()->Width() - 1, Control()->Height() - 1));
}

void TEditStyleHook::PaintNC(HDC ACanvas) {
  int w = Control()->Width(), h = Control()->Height();
  ACanvas->SetPenColor(BorderColor());
  ACanvas->Polyline({{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}});
}

void TMemoStyleHook::PaintNC(HDC ACanvas) {
  TEditStyleHook::PaintNC(ACanvas);
  auto* w = dynamic_cast<TWinControl*>(Control());
  if (!w || !w->HandleAllocated()) return;
  intptr_t style = GetWindowLongPtrW(w->Handle(), GWL_STYLE);
  int width = Control()->Width(), height = Control()->Height();
  ACanvas->SetBrushColor(StyleServices()->GetStyleColor(scPanel));
  if (style & WS_VSCROLL)
    ACanvas->FillRect(Rect(width - 1 - kEditHookScrollBarSize, 1, width - 1, height - 1));
  if (style & WS_HSCROLL)
    ACanvas->FillRect(Rect(1, height - 1 - kEditHookScrollBarSize, width - 1, height - 1));
}

void ZvRegisterEditStyleHooks(bool ARegister) {
  static const std::pair<const char16_t*, const char16_t*> kHooks[] = {
      {u"TEdit", u"TEditStyleHook"}, {u"TMaskEdit", u"TEditStyleHook"}, {u"TMemo", u"TMemoStyleHook"}};
  if (ARegister) {
    TStyleEngine::RegisterStyleHookClass(u"TEditStyleHook",
                                         [](TControl* c) { return std::make_unique<TEditStyleHook>(c); });
    TStyleEngine::RegisterStyleHookClass(u"TMemoStyleHook",
                                         [](TControl* c) { return std::make_unique<TMemoStyleHook>(c); });
    for (auto& [control, hook] : kHooks)
      if (!TStyleEngine::IsStyleHookRegistered(control, hook)) TStyleEngine::RegisterStyleHook(control, hook);
  } else {
    for (auto& [control, hook] : kHooks)
      if (TStyleEngine::IsStyleHookRegistered(control, hook)) TStyleEngine::UnRegisterStyleHook(control, hook);
    TStyleEngine::RegisterStyleHookClass(u"TEditStyleHook", nullptr);
    TStyleEngine::RegisterStyleHookClass(u"TMemoStyleHook", nullptr);
  }
}

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

void ZvRegisterListAndButtonStyleHookClasses() {
  static const bool kDone = [] {
    TStyleEngine::RegisterStyleHookClass(u"TCheckBoxStyleHook",
                                         [](TControl* C) { return std::make_unique<TCheckBoxStyleHook>(C); });
    TStyleEngine::RegisterStyleHookClass(u"TRadioButtonStyleHook",
                                         [](TControl* C) { return std::make_unique<TRadioButtonStyleHook>(C); });
    TStyleEngine::RegisterStyleHookClass(u"TListBoxStyleHook",
                                         [](TControl* C) { return std::make_unique<TListBoxStyleHook>(C); });
    return true;
  }();
  (void)kDone;
}

// ---------------------------------------------------------------------------
// TCheckBoxStyleHook, TRadioButtonStyleHook

void TCheckBoxStyleHook::WndProc(TMessage& Message) {
  TMouseTrackControlStyleHook::WndProc(Message);
  switch (Message.Msg) {
    case WM_PAINT:
      PaintMessage();
      SetHandled(true);
      break;
    case WM_ERASEBKGND:
      Message.Result = 1;
      SetHandled(true);
      break;
    default: break;
  }
}

void TCheckBoxStyleHook::InvalidateControl() { Control()->Invalidate(); }

bool TCheckBoxStyleHook::ControlFocused() {
  auto* w = dynamic_cast<TWinControl*>(Control());
  return w && w->Focused();
}

bool TCheckBoxStyleHook::IsRightAligned() {
  auto* w = dynamic_cast<TWinControl*>(Control());
  if (!w) return false;
  return w->UseRightToLeftAlignment() ||
         (w->HandleAllocated() && (GetWindowLongPtrW(w->Handle(), GWL_STYLE) & BS_LEFTTEXT) != 0);
}

void TCheckBoxStyleHook::PaintMessage() {
  auto* w = dynamic_cast<TWinControl*>(Control());
  if (!w || !w->HandleAllocated()) return;
  PAINTSTRUCT ps;
  BeginPaint(w->Handle(), ps);
  TZvCanvas* target = ZvPaintTarget();
  // Without a target the painting runs on a scratch canvas of one pixel.
  std::optional<TZvRecordingCanvas> scratch;
  if (!target) scratch.emplace(1, 1);
  TZvCanvas* canvas = target ? target : &*scratch;
  TPoint saved = canvas->Origin();
  TPoint at = w->ClientToScreen(TPoint{0, 0}), base = target ? ZvPaintTargetOrigin() : at;
  canvas->SetOrigin(at.X - base.X, at.Y - base.Y);
  try {
    PaintTo(canvas);
  } catch (...) {
    canvas->SetOrigin(saved.X, saved.Y);
    EndPaint(w->Handle(), ps);
    throw;
  }
  canvas->SetOrigin(saved.X, saved.Y);
  EndPaint(w->Handle(), ps);
}

void TCheckBoxStyleHook::PaintTo(TZvCanvas* ACanvas) {
  PaintBackground(ACanvas);
  Paint(ACanvas);
}

void TCheckBoxStyleHook::PaintBackground(TZvCanvas* ACanvas) {
  ACanvas->SetBrushColor(StyleServices()->GetSystemColor(Control()->Color()));
  ACanvas->FillRect(Rect(0, 0, Control()->Width(), Control()->Height()));
}

TThemedElementDetails TCheckBoxStyleHook::MarkDetails() {
  TControl* c = Control();
  LRESULT check = c->Perform(BM_GETCHECK);
  bool pressed = (c->Perform(BM_GETSTATE) & BST_PUSHED) != 0;
  int base = check == BST_UNCHECKED ? tbCheckBoxUncheckedNormal : tbCheckBoxCheckedNormal;
  // Normal, hot, pressed, disabled in this order; grayed: the disabled
  // checked mark (the styles have no mixed one).
  int offset = !c->Enabled() || check == BST_INDETERMINATE ? 3 : pressed ? 2 : MouseInControl() ? 1 : 0;
  return StyleServices()->GetElementDetails(static_cast<TThemedButton>(base + offset));
}

TThemedElementDetails TRadioButtonStyleHook::MarkDetails() {
  TControl* c = Control();
  bool checked = c->Perform(BM_GETCHECK) == BST_CHECKED;
  bool pressed = (c->Perform(BM_GETSTATE) & BST_PUSHED) != 0;
  int base = checked ? tbRadioButtonCheckedNormal : tbRadioButtonUncheckedNormal;
  int offset = !c->Enabled() ? 3 : pressed ? 2 : MouseInControl() ? 1 : 0;
  return StyleServices()->GetElementDetails(static_cast<TThemedButton>(base + offset));
}

void TCheckBoxStyleHook::DrawControlText(TZvCanvas* ACanvas, const TThemedElementDetails& ADetails,
                                         const UnicodeString& AText, TRect& ARect, TTextFormat AFlags) {
  TCustomStyleServices* style = StyleServices();
  TStyleTextOptions options;
  options.Flags = stfTextColor;
  options.TextColor = style->GetStyleFontColor(Control()->Enabled() ? sfButtonTextNormal : sfButtonTextDisabled);
  ACanvas->SetTextColor(options.TextColor);
  style->DrawText(ACanvas, ADetails, AText, ARect, AFlags, options);
}

void TCheckBoxStyleHook::Paint(TZvCanvas* ACanvas) {
  TControl* c = Control();
  int w = c->Width(), h = c->Height();
  TThemedElementDetails details = MarkDetails();
  bool right = IsRightAligned();
  int top = (h - kMarkSize) / 2;
  TRect mark = right ? Rect(w - kMarkSize, top, w, top + kMarkSize) : Rect(0, top, kMarkSize, top + kMarkSize);
  StyleServices()->DrawElement(ACanvas, details, mark);
  TRect text = right ? Rect(0, 0, w - kMarkSize - 3, h) : Rect(kMarkSize + 3, 0, w, h);
  auto* button = dynamic_cast<TButtonControl*>(c);
  TTextFormat flags = tfVerticalCenter | (button && button->WordWrap() ? tfWordBreak : tfSingleLine) |
                      (right ? tfRight : tfLeft);
  DrawControlText(ACanvas, details, c->Caption(), text, flags);
  if (ControlFocused() && !c->Caption().empty()) {
    // The focus frame round the caption.
    TRect calc = text;
    ACanvas->DrawText(c->Caption(), calc, TextFormatFlags(flags) | DT_CALCRECT);
    TRect f = Rect(calc.Left - 2, calc.Top - 1, calc.Right + 2, calc.Bottom + 1);
    ACanvas->SetPenColor(StyleServices()->GetSystemColor(clBtnFace));
    ACanvas->Polyline({{f.Left, f.Top}, {f.Right - 1, f.Top}, {f.Right - 1, f.Bottom - 1}, {f.Left, f.Bottom - 1},
                       {f.Left, f.Top}});
  }
}

// ---------------------------------------------------------------------------
// TListBoxStyleHook

TListBoxStyleHook::TListBoxStyleHook(TControl* AControl) : TMouseTrackControlStyleHook(AControl) {
  // Not virtual here: a descendant's own colours come from its overrides
  // on the next colour request.
  TListBoxStyleHook::UpdateColors();
}

void TListBoxStyleHook::UpdateColors() {
  TCustomStyleServices* style = StyleServices();
  bool enabled = Control()->Enabled();
  fBrush = style->GetStyleColor(enabled ? scListBox : scListBoxDisabled);
  fFontColor = style->GetStyleFontColor(enabled ? sfWindowTextNormal : sfButtonTextDisabled);
}

void TListBoxStyleHook::WndProc(TMessage& Message) {
  TMouseTrackControlStyleHook::WndProc(Message);
  if (Message.Msg == CM_ENABLEDCHANGED) {
    UpdateColors();
    return;
  }
  if (Message.Msg >= static_cast<UINT>(CN_BASE) + WM_CTLCOLORMSGBOX && Message.Msg <= CN_CTLCOLORSTATIC) {
    auto* dc = reinterpret_cast<TZvCanvas*>(Message.WParam);
    if (dc) {
      dc->SetTextColor(ColorToRGB(fFontColor));
      dc->SetBrushColor(ColorToRGB(fBrush));
    }
    Message.Result = 1;
    SetHandled(true);
  }
}
// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.

int TTabControlStyleHook::TabCount() const {
  TWinControl* c = TabControl();
  return c && c->HandleAllocated() ? static_cast<int>(c->Perform(TCM_GETITEMCOUNT)) : 0;
}

TRect TTabControlStyleHook::TabRect(int AIndex) const {
  TWinControl* c = TabControl();
  TRect r;
  if (!c || !c->HandleAllocated() ||
      !c->Perform(TCM_GETITEMRECT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&r)))
    return TRect{};
  return r;
}

int TTabControlStyleHook::TabIndex() const {
  TWinControl* c = TabControl();
  return c && c->HandleAllocated() ? static_cast<int>(c->Perform(TCM_GETCURSEL)) : -1;
}

UnicodeString TTabControlStyleHook::TabCaption(int AIndex) const {
  TWinControl* c = TabControl();
  if (!c || !c->HandleAllocated()) return u"";
  std::vector<char16_t> buffer(4096, 0);
  TCITEMW item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  if (!c->Perform(TCM_GETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item))) return u"";
  return buffer.data();
}

TRect TTabControlStyleHook::DisplayRect() const {
  TWinControl* c = TabControl();
  if (!c) return TRect{};
  TRect r = Rect(0, 0, c->Width(), c->Height());
  if (c->HandleAllocated()) c->Perform(TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&r));
  return r;
}

uint32_t TTabControlStyleHook::TabStyle() const {
  TWinControl* c = TabControl();
  return c && c->HandleAllocated() ? static_cast<uint32_t>(GetWindowLongPtrW(c->Handle(), GWL_STYLE)) : 0;
}

void TTabControlStyleHook::PaintBackground(TZvCanvas* ACanvas) {
  TControl* c = Control();
  if (!ACanvas || !c) return;
  TCustomStyleServices* style = StyleServices();
  ACanvas->SetBrushColor(style->GetStyleColor(scWindow) == clNone ? ColorToRGB(clBtnFace)
                                                                   : style->GetStyleColor(scWindow));
  ACanvas->FillRect(Rect(0, 0, c->Width(), c->Height()));
  TRect pane = DisplayRect();
  style->DrawElement(ACanvas, {teTab, 9, 0}, Rect(pane.Left - 2, pane.Top - 2, pane.Right + 2, pane.Bottom + 2));
}

void TTabControlStyleHook::DrawTab(TZvCanvas* ACanvas, int AIndex) {
  TRect r = TabRect(AIndex);
  if (!ACanvas || r.Right <= 0) return;
  bool selected = AIndex == TabIndex(), hot = AIndex == fHotTabIndex && fMouseInControl;
  if (TabStyle() & TCS_OWNERDRAWFIXED) {
    // An owner-drawn tab stays the control's own.
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_TAB;
    dis.itemID = static_cast<UINT>(AIndex);
    dis.itemState = selected ? ODS_SELECTED : 0;
    dis.hwndItem = TabControl()->Handle();
    dis.hDC = ACanvas;
    dis.rcItem = r;
    Control()->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  bool enabled = Control()->Enabled();
  TCustomStyleServices* style = StyleServices();
  int state = !enabled ? 4 : selected ? 3 : hot ? 2 : 1;
  TThemedElementDetails details{teTab, 1, state};
  style->DrawElement(ACanvas, details, r);
  TStyleTextOptions options;
  options.Flags = stfTextColor;
  options.TextColor = style->GetStyleFontColor(enabled ? sfButtonTextNormal : sfButtonTextDisabled);
  ACanvas->SetTextColor(options.TextColor);
  style->DrawText(ACanvas, details, TabCaption(AIndex), r, tfCenter | tfVerticalCenter | tfSingleLine, options);
}

void TTabControlStyleHook::Paint(TZvCanvas* ACanvas) {
  PaintBackground(ACanvas);
  int selected = TabIndex();
  for (int i = 0, n = TabCount(); i < n; ++i)
    if (i != selected) DrawTab(ACanvas, i);
  if (selected >= 0) DrawTab(ACanvas, selected);
}

void TTabControlStyleHook::MouseLeave() {
  if (fHotTabIndex < 0) return;
  fHotTabIndex = -1;
  Control()->Invalidate();
}

void TTabControlStyleHook::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE: {
      TWinControl* c = TabControl();
      TCHITTESTINFO info;
      info.pt = TPoint{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
      int hot = c && c->HandleAllocated()
                    ? static_cast<int>(c->Perform(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)))
                    : -1;
      fMouseInControl = true;
      if (hot != fHotTabIndex) {
        fHotTabIndex = hot;
        Control()->Invalidate();
      }
      return;  // the control goes on with the move
    }
    case WM_ERASEBKGND:
      PaintBackground(reinterpret_cast<TZvCanvas*>(Message.WParam));
      Message.Result = 1;
      SetHandled(true);
      return;
    default: TMouseTrackControlStyleHook::WndProc(Message);
  }
}

void TFormStyleHook::InvalidateFrame() {
  if (auto* w = dynamic_cast<TWinControl*>(Control()); w && w->HandleAllocated())
    RedrawWindow(w->Handle(), nullptr, RDW_FRAME | RDW_INVALIDATE);
}

TRect TFormStyleHook::GetBorderSize() const {
  TCustomForm* f = Form();
  if (!f || f->BorderStyle() == TFormBorderStyle::bsNone || TStyleManager::StylesOff()) return TRect{};
  TFormBorderStyle b = f->BorderStyle();
  bool tool = b == bsToolWindow || b == bsSizeToolWin;
  int frame = (b == bsSizeable || b == bsSizeToolWin) ? kSizeableFrame : kDialogFrame;
  return Rect(frame, tool ? kSmallCaptionHeight : kCaptionHeight, frame, frame);
}

int TFormStyleHook::Width() const { return Control() ? Control()->Width() : 0; }
int TFormStyleHook::Height() const { return Control() ? Control()->Height() : 0; }

TRect TFormStyleHook::CaptionRect() const {
  TRect b = GetBorderSize();
  if (b.Top == 0) return TRect{};
  return Rect(b.Left, fYOffset, Width() - b.Right, b.Top + fYOffset);
}

TRect TFormStyleHook::ButtonRect(int ASlot) const {
  TRect b = GetBorderSize();
  int size = b.Top - 4;
  if (size <= 0) return TRect{};
  int right = Width() - b.Right - 2 - ASlot * (size + 2);
  return Rect(right - size, 2 + fYOffset, right, 2 + size + fYOffset);
}

TRect TFormStyleHook::CloseButtonRect() const {
  TCustomForm* f = Form();
  return f && f->BorderIcons().Contains(biSystemMenu) ? ButtonRect(0) : TRect{};
}

TRect TFormStyleHook::MaxButtonRect() const {
  TCustomForm* f = Form();
  if (!f || !f->BorderIcons().Contains(biSystemMenu) || !f->BorderIcons().Contains(biMaximize)) return TRect{};
  return ButtonRect(1);
}

TRect TFormStyleHook::MinButtonRect() const {
  TCustomForm* f = Form();
  if (!f || !f->BorderIcons().Contains(biSystemMenu) || !f->BorderIcons().Contains(biMinimize)) return TRect{};
  return ButtonRect(f->BorderIcons().Contains(biMaximize) ? 2 : 1);
}

TRect TFormStyleHook::SysMenuButtonRect() const {
  TCustomForm* f = Form();
  TRect b = GetBorderSize();
  int size = b.Top - 4;
  if (!f || size <= 0 || !f->BorderIcons().Contains(biSystemMenu) || f->BorderStyle() == bsDialog) return TRect{};
  return Rect(b.Left + 2, 2 + fYOffset, b.Left + 2 + size, 2 + size + fYOffset);
}

void TFormStyleHook::PaintNC(TZvCanvas* ACanvas) {
  ++fNCPaints;
  TCustomForm* f = Form();
  TRect b = GetBorderSize();
  if (!ACanvas || !f || b.Top == 0) return;
  TCustomStyleServices* style = StyleServices();
  int state = fFormActive ? 1 : 2;
  // Part 1 the caption, 7 to 9 the left, right and bottom frames, 15 to
  // 18 the close, maximize, minimize and system buttons.
  style->DrawElement(ACanvas, {teWindow, 1, state}, Rect(0, 0, Width(), b.Top));
  style->DrawElement(ACanvas, {teWindow, 7, state}, Rect(0, b.Top, b.Left, Height() - b.Bottom));
  style->DrawElement(ACanvas, {teWindow, 8, state}, Rect(Width() - b.Right, b.Top, Width(), Height() - b.Bottom));
  style->DrawElement(ACanvas, {teWindow, 9, state}, Rect(0, Height() - b.Bottom, Width(), Height()));
  std::pair<TRect, int> buttons[] = {
      {CloseButtonRect(), 15}, {MaxButtonRect(), 16}, {MinButtonRect(), 17}, {SysMenuButtonRect(), 18}};
  for (auto& [r, part] : buttons)
    if (!r.IsEmpty()) style->DrawElement(ACanvas, {teWindow, part, state}, r);
  TRect text = CaptionRect();
  if (TRect sys = SysMenuButtonRect(); !sys.IsEmpty()) text.Left = sys.Right + 4;
  TRect buttonsLeft = MinButtonRect().IsEmpty() ? CloseButtonRect() : MinButtonRect();
  if (!buttonsLeft.IsEmpty()) text.Right = buttonsLeft.Left - 4;
  TStyleTextOptions options;
  options.Flags = stfTextColor;
  options.TextColor = style->GetStyleFontColor(sfCaptionTextNormal);
  ACanvas->SetTextColor(options.TextColor);
  style->DrawText(ACanvas, {teWindow, 1, state}, f->Caption(), text, tfLeft | tfVerticalCenter | tfSingleLine,
                  options);
}

void TFormStyleHook::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCACTIVATE:
      fFormActive = Message.WParam != 0;
      InvalidateFrame();
      break;
    case WM_SETTEXT:
    case WM_SIZE: InvalidateFrame(); break;
  }
  TMouseTrackControlStyleHook::WndProc(Message);
}

TColor TTreeViewStyleHook::BackgroundColor() const {
  TColor c = StyleServices()->GetStyleColor(scTreeView);
  return c == clNone ? ColorToRGB(Control() ? Control()->Color() : clWindow) : c;
}

void TTreeViewStyleHook::WndProc(TMessage& Message) {
  if (Message.Msg == WM_ERASEBKGND && Message.WParam && Control()) {
    auto* canvas = reinterpret_cast<TZvCanvas*>(Message.WParam);
    canvas->SetBrushColor(BackgroundColor());
    canvas->FillRect(Rect(0, 0, Control()->Width(), Control()->Height()));
    Message.Result = 1;
    SetHandled(true);
    return;
  }
  TMouseTrackControlStyleHook::WndProc(Message);
}

TColor TRichEditStyleHook::BackgroundColor() const {
  bool enabled = !Control() || Control()->Enabled();
  TColor c = StyleServices()->GetStyleColor(enabled ? scEdit : scEditDisabled);
  return c == clNone ? ColorToRGB(enabled ? clWindow : clBtnFace) : c;
}

void TRichEditStyleHook::PaintBorder(TZvCanvas* ACanvas) {
  if (!ACanvas || !Control()) return;
  bool enabled = Control()->Enabled();
  StyleServices()->DrawElement(ACanvas, {teEdit, 1, enabled ? (fMouseInControl ? 2 : 1) : 3},
                               Rect(0, 0, Control()->Width(), Control()->Height()));
}

void TRichEditStyleHook::WndProc(TMessage& Message) {
  if (Message.Msg == WM_ERASEBKGND && Message.WParam && Control()) {
    auto* canvas = reinterpret_cast<TZvCanvas*>(Message.WParam);
    canvas->SetBrushColor(BackgroundColor());
    canvas->FillRect(Rect(0, 0, Control()->Width(), Control()->Height()));
    Message.Result = 1;
    SetHandled(true);
    return;
  }
  TMouseTrackControlStyleHook::WndProc(Message);
}

namespace {

int gStandardHookUsers = 0;

template <class H>
TStyleHookFactory HookFactory() {
  return [](TControl* C) -> std::unique_ptr<TStyleHook> { return std::make_unique<H>(C); };
}

}  // namespace

void ZvRegisterStandardStyleHooks() {
  if (gStandardHookUsers++ > 0) return;
  TStyleEngine::RegisterStyleHookClass(u"TTabControlStyleHook", HookFactory<TTabControlStyleHook>());
  TStyleEngine::RegisterStyleHookClass(u"TFormStyleHook", HookFactory<TFormStyleHook>());
  TStyleEngine::RegisterStyleHookClass(u"TTreeViewStyleHook", HookFactory<TTreeViewStyleHook>());
  TStyleEngine::RegisterStyleHookClass(u"TRichEditStyleHook", HookFactory<TRichEditStyleHook>());
  for (const char16_t* c : {u"TTabControl", u"TPageControl"})
    if (!TStyleEngine::IsStyleHookRegistered(c, u"TTabControlStyleHook"))
      TStyleEngine::RegisterStyleHook(c, u"TTabControlStyleHook");
}

void ZvUnRegisterStandardStyleHooks() {
  if (gStandardHookUsers == 0 || --gStandardHookUsers > 0) return;
  for (const char16_t* c : {u"TTabControl", u"TPageControl"})
    TStyleEngine::UnRegisterStyleHook(c, u"TTabControlStyleHook");
  for (const char16_t* h : {u"TTabControlStyleHook", u"TFormStyleHook", u"TTreeViewStyleHook", u"TRichEditStyleHook"})
    TStyleEngine::RegisterStyleHookClass(h, nullptr);
}

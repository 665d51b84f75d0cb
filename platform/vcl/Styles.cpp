#include "Styles.h"

#include <string>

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

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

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

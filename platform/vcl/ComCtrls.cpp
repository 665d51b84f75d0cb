#include "ComCtrls.h"

#include <algorithm>
#include <cmath>

#include "Metafile.h"
#include "Styles.h"
#include "ZvRtf.h"
#include "Menus.h"
#include "VclGraphics.h"
#include "Forms.h"
#include "SysUtils.h"
#include "DateUtils.h"

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  fWidth = 150;
  fHeight = 16;
}

void TProgressBar::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = u"msctls_progress32";
}

void TProgressBar::SetMin(int v) {
  fMin = v;
  if (fMax < fMin) fMax = fMin;
  SetPosition(fPosition);
  Invalidate();
}

void TProgressBar::SetMax(int v) {
  fMax = v;
  if (fMin > fMax) fMin = fMax;
  SetPosition(fPosition);
  Invalidate();
}

void TProgressBar::SetPosition(int v) {
  v = std::clamp(v, fMin, fMax);
  if (v == fPosition) return;
  fPosition = v;
  Invalidate();
}

void TProgressBar::StepIt() {
  int64_t next = static_cast<int64_t>(fPosition) + fStep;
  if (next > fMax) next = fMin + (next - fMax - 1) % (static_cast<int64_t>(fMax) - fMin + 1);
  if (next < fMin) next = fMin;
  SetPosition(static_cast<int>(next));
}

void TProgressBar::SetOrientation(TProgressBarOrientation v) {
  fOrientation = v;
  Invalidate();
}
void TProgressBar::SetSmooth(bool v) {
  fSmooth = v;
  Invalidate();
}
void TProgressBar::SetStyle(TProgressBarStyle v) {
  fStyle = v;
  Invalidate();
}
void TProgressBar::SetState(TProgressBarState v) {
  fState = v;
  Invalidate();
}

TRect TProgressBar::BarRect() const {
  TRect r = Rect(1, 1, std::max(1, fWidth - 1), std::max(1, fHeight - 1));
  if (fStyle == pbstMarquee || fMax <= fMin) return Rect(r.Left, r.Top, r.Left, r.Top);
  int64_t span = static_cast<int64_t>(fMax) - fMin, done = static_cast<int64_t>(fPosition) - fMin;
  if (fOrientation == pbHorizontal)
    r.Right = r.Left + static_cast<int>(done * r.Width() / span);
  else
    r.Top = r.Bottom - static_cast<int>(done * r.Height() / span);
  return r;
}

void TProgressBar::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case PBM_SETRANGE32:
      M.Result = (fMin & 0xFFFF) | (fMax << 16);
      fMin = static_cast<int>(M.WParam);
      fMax = std::max(fMin, static_cast<int>(M.LParam));
      SetPosition(fPosition);
      Invalidate();
      return;
    case PBM_GETRANGE:
      M.Result = M.WParam ? fMin : fMax;
      return;
    case PBM_SETPOS:
      M.Result = fPosition;
      SetPosition(static_cast<int>(M.WParam));
      return;
    case PBM_GETPOS:
      M.Result = fPosition;
      return;
    case PBM_DELTAPOS:
      M.Result = fPosition;
      StepBy(static_cast<int>(M.WParam));
      return;
    case PBM_SETSTEP:
      M.Result = fStep;
      fStep = static_cast<int>(M.WParam);
      return;
    case PBM_STEPIT:
      M.Result = fPosition;
      StepIt();
      return;
    case PBM_SETMARQUEE:
      M.Result = 1;
      if (M.LParam) fMarqueeInterval = static_cast<int>(M.LParam);
      return;
    case PBM_SETSTATE:
      M.Result = fState + 1;
      SetState(M.WParam == PBST_ERROR ? pbsError : M.WParam == PBST_PAUSED ? pbsPaused : pbsNormal);
      return;
    case PBM_GETSTATE:
      M.Result = fState + 1;
      return;
    default:
      TWinControl::Dispatch(M);
  }
}

void TProgressBar::Paint() {
  HDC DC = Canvas();
  if (!DC) return;
  TRect all = Rect(0, 0, fWidth, fHeight);
  TCustomStyleServices* style = StyleServices();
  TColor chunk = fState == pbsError ? TColor(0x0000FF) : fState == pbsPaused ? TColor(0x00C0FF) : TColor(clHighlight);
  if (style->Enabled()) {
    // Part 1 the horizontal bar, 2 the vertical; 3 and 4 their chunks.
    int bar = fOrientation == pbHorizontal ? 1 : 2;
    style->DrawElement(DC, {teProgress, bar, 1}, all);
    TRect fill = BarRect();
    if (!fill.IsEmpty()) style->DrawElement(DC, {teProgress, bar + 2, fState + 1}, fill);
    return;
  }
  DC->SetBrushColor(ColorToRGB(clBtnFace));
  DC->FillRect(all);
  TRect edge = all;
  DrawEdge(DC, edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  TRect fill = BarRect();
  if (!fill.IsEmpty()) {
    DC->SetBrushColor(ColorToRGB(chunk));
    DC->FillRect(fill);
  }
}

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// ---------------------------------------------------------------------------
// TToolButton

namespace {

// A tool button's link also carries the check state (Down) and the image.
class TToolButtonActionLink : public TControlActionLink {
 public:
  explicit TToolButtonActionLink(TToolButton* AClient) : TControlActionLink(AClient), fButton(AClient) {}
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
  if (TToolBar* t = ToolBar()) t->RemoveButton(this);
}

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(fParent); }

int TToolButton::Index() const {
  TToolBar* t = ToolBar();
  if (!t) return -1;
  auto it = std::find(t->fButtons.begin(), t->fButtons.end(), this);
  return it == t->fButtons.end() ? -1 : static_cast<int>(it - t->fButtons.begin());
}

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

void TToolButton::SetDown(bool v) {
  if (fDown == v) return;
  fDown = v;
  // One button of a group is down.
  if (v && fGrouped && ToolBar()) {
    TToolBar* t = ToolBar();
    int me = Index();
    auto sameGroup = [&](int i) {
      return i >= 0 && i < t->ButtonCount() && t->Buttons(i)->fGrouped && t->Buttons(i)->fStyle == tbsCheck;
    };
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
  if (fDropdownMenu) fDropdownMenu->RemoveFreeNotification(this);
  fDropdownMenu = v;
  if (v) v->FreeNotification(this);
}

void TToolButton::SetMenuItem(TMenuItem* v) {
  if (fMenuItem == v) return;
  if (fMenuItem) fMenuItem->RemoveFreeNotification(this);
  fMenuItem = v;
  if (!v) return;
  v->FreeNotification(this);
  SetCaption(v->Caption());
  SetEnabled(v->Enabled());
  SetImageIndex(v->ImageIndex());
  SetVisible(v->Visible());
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fDropdownMenu) fDropdownMenu = nullptr;
  if (AComponent == fMenuItem) fMenuItem = nullptr;
}

void TToolButton::SetEnabled(bool v) {
  TGraphicControl::SetEnabled(v);
  Invalidate();
}

void TToolButton::SetVisible(bool v) {
  if (fVisible == v) return;
  TGraphicControl::SetVisible(v);
  Changed();
}

void TToolButton::SetText(const UnicodeString& v) {
  if (fText == v) return;
  TGraphicControl::SetText(v);
  Changed();
}

TControlActionLink* TToolButton::CreateActionLink() { return new TToolButtonActionLink(this); }

void TToolButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TGraphicControl::ActionChange(Sender, CheckDefaults);
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || !fDown) SetDown(a->Checked());
  if (!CheckDefaults || fImageIndex == -1) SetImageIndex(a->ImageIndex());
}

uint8_t TToolButton::NativeState() const {
  uint8_t s = 0;
  if (fEnabled) s |= TBSTATE_ENABLED;
  if (fDown) s |= fStyle == tbsCheck ? TBSTATE_CHECKED : TBSTATE_PRESSED;
  if (fControlState.Contains(csLButtonDown)) s |= TBSTATE_PRESSED;
  if (!fVisible) s |= TBSTATE_HIDDEN;
  if (fIndeterminate) s |= TBSTATE_INDETERMINATE;
  if (fWrap) s |= TBSTATE_WRAP;
  if (fMarked) s |= TBSTATE_MARKED;
  return s;
}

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
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  Invalidate();
  TToolBar* t = ToolBar();
  if (Button != mbLeft || !t || !fEnabled) return;
  bool arrow = fStyle == tbsDropDown && (fWholeDropDown || X >= fWidth - TToolBar::kDropDownWidth);
  bool itemMenu = fMenuItem && fMenuItem->Count() > 0;
  if (!arrow && !itemMenu) return;
  // The press opens the menu; no click follows.
  fControlState.Exclude(csLButtonDown);
  if (MouseCapture()) SetMouseCapture(false);
  t->DropDown(Index());
}

void TToolButton::Click() {
  if (fStyle == tbsSeparator || fStyle == tbsDivider) return;
  if (fStyle == tbsCheck) {
    // A grouped button stays down unless the group may be all up.
    if (!fDown || !fGrouped || fAllowAllUp) SetDown(!fDown);
  }
  if (fMenuItem) {
    fMenuItem->Click();
    return;
  }
  TGraphicControl::Click();
}

void TToolButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      if (TToolBar* t = ToolBar(); t && fEnabled && fStyle != tbsSeparator && fStyle != tbsDivider)
        t->SetHotItem(Index());
      break;
    case CM_MOUSELEAVE:
      if (TToolBar* t = ToolBar(); t && t->HotItem() == Index()) t->SetHotItem(-1);
      break;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: Invalidate(); break;
  }
  TGraphicControl::Dispatch(Message);
}

void TToolButton::Paint() {
  TZvCanvas* c = Canvas();
  TToolBar* t = ToolBar();
  if (!c || !t) return;
  TRect r = Rect(0, 0, fWidth, fHeight);
  bool sep = fStyle == tbsSeparator || fStyle == tbsDivider;
  bool hot = t->HotItem() == Index(), pressed = fControlState.Contains(csLButtonDown);
  bool drop = fStyle == tbsDropDown;
  TRect face = r;
  if (drop) face.Right -= TToolBar::kDropDownWidth;
  TRect arrowRect = Rect(face.Right, 0, fWidth, fHeight);
  TCustomStyleServices* style = StyleServices();
  TColor text = ColorToRGB(fEnabled ? t->Font().Color() : clGrayText);
  if (style->Enabled()) {
    if (sep) {
      style->DrawElement(c, ZvElementDetails(ttbSeparatorNormal), r);
      return;
    }
    TThemedToolBar d = !fEnabled                          ? ttbButtonDisabled
                       : pressed                          ? ttbButtonPressed
                       : fDown && hot                     ? ttbButtonCheckedHot
                       : fDown                            ? ttbButtonChecked
                       : hot                              ? ttbButtonHot
                                                          : ttbButtonNormal;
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
      for (int n = 0; n < 3; ++n) c->Polyline({TPoint{x - 2 + n, y + n}, TPoint{x + 3 - n, y + n}});
    }
  }
  TImageList* images = t->Images();
  if (!fEnabled && t->DisabledImages() && fImageIndex < t->DisabledImages()->Count()) images = t->DisabledImages();
  else if (hot && t->HotImages() && fImageIndex < t->HotImages()->Count()) images = t->HotImages();
  bool withImage = images && fImageIndex >= 0 && fImageIndex < images->Count();
  if (withImage) {
    TCanvas canvas(c);
    int x = t->List() ? face.Left + 5 : face.Left + (face.Width() - images->Width()) / 2;
    int y = t->ButtonShowsText(this) && !t->List() ? 3 : (face.Height() - images->Height()) / 2;
    images->Draw(canvas, x, y, fImageIndex, fEnabled || images != t->Images() ? true : false);
  }
  if (t->ButtonShowsText(this)) {
    c->SetTextColor(text);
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
  Destroying();
  while (!fButtons.empty()) fButtons.back()->SetParent(nullptr);
  delete fItemMenu;
}

void TToolBar::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = u"ToolbarWindow32";
  if (fFlat) AParams.Style |= TBSTYLE_FLAT | TBSTYLE_TRANSPARENT;
  if (fList) AParams.Style |= TBSTYLE_LIST;
  if (fWrapable) AParams.Style |= TBSTYLE_WRAPABLE;
}

void TToolBar::AddButton(TToolButton* B) {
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
  if (fHotItem == i) fHotItem = -1;
  else if (fHotItem > i) --fHotItem;
  if (!ComponentState().Contains(csDestroying)) ArrangeButtons();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fImages) fImages = nullptr;
  if (AComponent == fDisabledImages) fDisabledImages = nullptr;
  if (AComponent == fHotImages) fHotImages = nullptr;
}

namespace {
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
  if (AIndex < -1 || AIndex >= ButtonCount()) AIndex = -1;
  if (AIndex == fHotItem) return;
  if (fHotItem >= 0) fButtons[static_cast<size_t>(fHotItem)]->Invalidate();
  fHotItem = AIndex;
  if (AIndex >= 0) fButtons[static_cast<size_t>(AIndex)]->Invalidate();
}

bool TToolBar::ButtonShowsText(const TToolButton* B) const {
  if (B->Caption().empty() || B->Style() == tbsSeparator || B->Style() == tbsDivider) return false;
  return fShowCaptions || (fAllowTextButtons && B->Style() == tbsTextButton);
}

void TToolBar::ArrangeButtons() {
  if (fArranging) return;
  fArranging = true;
  int clientW = ClientWidth();
  int x = fIndent, y = 0;
  bool newRow = false;
  for (TToolButton* b : fButtons) {
    if (!b->Visible()) continue;
    int w;
    if (b->Style() == tbsSeparator || b->Style() == tbsDivider) {
      w = 8;
    } else {
      w = fButtonWidth;
      if (ButtonShowsText(b)) {
        int tw = ZvTextMetrics().TextWidth(fFont, b->Caption()) + 8;
        int iw = fImages && fList ? fImages->Width() + 8 : 0;
        w = std::max(w, tw + iw);
      }
      if (b->Style() == tbsDropDown) w += kDropDownWidth;
    }
    if (x > fIndent && (newRow || (fWrapable && x + w > clientW))) {
      x = fIndent;
      y += fButtonHeight;
    }
    newRow = b->Wrap();
    b->SetBounds(x, y, w, fButtonHeight);
    x += w;
  }
  fArranging = false;
}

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
  auto byCommand = [&](WPARAM ACommand) -> TToolButton* {
    int i = static_cast<int>(ACommand);
    return i >= 0 && i < ButtonCount() ? fButtons[static_cast<size_t>(i)] : nullptr;
  };
  switch (M.Msg) {
    case CM_CONTROLLISTCHANGE: {
      auto* c = reinterpret_cast<TControl*>(M.WParam);
      if (M.LParam) {
        if (auto* b = dynamic_cast<TToolButton*>(c)) AddButton(b);
      } else {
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
      if (!info || info->cbSize < sizeof(TBBUTTONINFOW)) return;
      // A button's command is its index, so both ways of asking meet.
      int i = static_cast<int>(M.WParam);
      TToolButton* b = byCommand(static_cast<WPARAM>(i));
      if (!b) return;
      if (info->dwMask & TBIF_IMAGE) info->iImage = b->ImageIndex();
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
      M.Result = b ? static_cast<LRESULT>(b->Caption().size()) : -1;
      if (b && M.LParam)
        CopyText(b->Caption(), reinterpret_cast<char16_t*>(M.LParam), static_cast<int>(b->Caption().size()) + 1);
      return;
    }
    case TB_GETIMAGELIST: M.Result = reinterpret_cast<LRESULT>(fImages); return;
    case TB_SETIMAGELIST:
      M.Result = reinterpret_cast<LRESULT>(fImages);
      SetImages(reinterpret_cast<TImageList*>(M.LParam));
      return;
    case TB_GETHOTITEM: M.Result = fHotItem; return;
    case TB_SETHOTITEM:
      M.Result = fHotItem;
      SetHotItem(static_cast<int>(static_cast<intptr_t>(M.WParam)));
      return;
    case TB_SETBUTTONSIZE:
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
      bool on = (M.LParam & 0xFFFF) != 0;
      if (M.Msg == TB_ENABLEBUTTON) b->SetEnabled(on);
      else if (M.Msg == TB_HIDEBUTTON) b->SetVisible(!on);
      else b->SetDown(on);
      return;
    }
    case CN_NOTIFY: {
      auto* nm = reinterpret_cast<NMTOOLBARW*>(M.LParam);
      if (!nm || nm->hdr.code != TBN_DROPDOWN) break;
      M.Result = 0;  // TBDDRET_DEFAULT
      TToolButton* b = byCommand(static_cast<WPARAM>(nm->iItem));
      if (!b) return;
      TPoint below = b->ClientToScreen(TPoint{0, b->Height()});
      if (TPopupMenu* m = b->DropdownMenu()) {
        m->SetPopupComponent(b);
        m->Popup(below.X, below.Y);
      } else if (TMenuItem* item = b->MenuItem(); item && item->Count() > 0) {
        if (!fItemMenu) fItemMenu = new TPopupMenu(nullptr);
        fItemMenu->SetPopupComponent(b);
        fItemMenu->PopupItems(item, below.X, below.Y);
      }
      return;
    }
    case WM_ERASEBKGND: M.Result = 1; return;
  }
  TWinControl::Dispatch(M);
}

void TToolBar::AlignControls(TControl* AControl, TRect& ARect) {
  TWinControl::AlignControls(AControl, ARect);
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
  UINT edges = (fEdgeBorders.Contains(ebLeft) ? UINT(BF_LEFT) : 0u) | (fEdgeBorders.Contains(ebTop) ? UINT(BF_TOP) : 0u) |
               (fEdgeBorders.Contains(ebRight) ? UINT(BF_RIGHT) : 0u) | (fEdgeBorders.Contains(ebBottom) ? UINT(BF_BOTTOM) : 0u);
  if (edges) DrawEdge(c, r, EDGE_ETCHED, edges);
}

// ---------------------------------------------------------------------------
// TStatusBar

void TStatusPanel::SetText(const UnicodeString& v) {
  if (fText == v) return;
  fText = v;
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

TRect TStatusBar::PanelRect(int I) {
  TRect c = ClientRect();
  if (fSimplePanel || I < 0) return c;
  int count = fPanels.Count();
  if (I >= count) return TRect{};
  int left = 0;
  for (int j = 0; j < I; ++j) left += fPanels.Items(j)->Width();
  int right = I == count - 1 ? c.Right : left + fPanels.Items(I)->Width();
  return Rect(std::min(left, c.Right), c.Top, std::min(std::max(right, left), c.Right), c.Bottom);
}

void TStatusBar::Dispatch(TMessage& M) {
  auto part = [&](WPARAM W) { return static_cast<int>(W & 0xFF); };
  auto textOf = [&](int I) -> UnicodeString {
    if (fSimplePanel || I == static_cast<int>(SB_SIMPLEID)) return fSimpleText;
    return I < fPanels.Count() ? fPanels.Items(I)->Text() : UnicodeString();
  };
  switch (M.Msg) {
    case SB_GETPARTS: {
      int count = fSimplePanel ? 1 : std::max(1, fPanels.Count());
      auto* edges = reinterpret_cast<int*>(M.LParam);
      int n = std::min(count, static_cast<int>(M.WParam));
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
      fPanels.BeginUpdate();
      while (fPanels.Count() > n) fPanels.Delete(fPanels.Count() - 1);
      while (fPanels.Count() < n) fPanels.Add();
      int left = 0;
      for (int i = 0; i < n; ++i) {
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
      if (M.Result) *r = fPanels.Count() == 0 ? ClientRect() : PanelRect(i);
      return;
    }
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW: {
      UnicodeString t = textOf(part(M.WParam));
      if (M.Msg == SB_GETTEXTW && M.LParam)
        CopyText(t, reinterpret_cast<char16_t*>(M.LParam), static_cast<int>(t.size()) + 1);
      M.Result = static_cast<LRESULT>(t.size() & 0xFFFF);
      return;
    }
    case SB_SETTEXTW: {
      int i = part(M.WParam);
      auto* text = reinterpret_cast<const char16_t*>(M.LParam);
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
        if (OnDrawPanel) OnDrawPanel(this, p, r);
      } else {
        text(p->Text(), r, p->Alignment());
      }
    }
  }
  if (fSizeGrip) {
    TRect g = Rect(fWidth - 16, fHeight - 16, fWidth, fHeight);
    if (styled)
      style->DrawElement(c, ZvElementDetails(tsGripper), g);
    else
      DrawFrameControl(c, g, DFC_SCROLL, 8);
  }
}

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.

// ---------------------------------------------------------------------------
// Items of a tab window

int ZvTabItems::Count(TWinControl* C) { return static_cast<int>(C->Perform(TCM_GETITEMCOUNT)); }

bool ZvTabItems::Text(TWinControl* C, int AIndex, UnicodeString& AText) {
  std::vector<char16_t> buffer(kTextBuffer, 0);
  TCITEMW item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer.data();
  item.cchTextMax = kTextBuffer;
  if (!C->Perform(TCM_GETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item))) return false;
  AText = buffer.data();
  return true;
}

bool ZvTabItems::Param(TWinControl* C, int AIndex, LPARAM& AParam) {
  TCITEMW item;
  item.mask = TCIF_PARAM;
  if (!C->Perform(TCM_GETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item))) return false;
  AParam = item.lParam;
  return true;
}

bool ZvTabItems::SetText(TWinControl* C, int AIndex, const UnicodeString& AText) {
  UnicodeString text = AText;
  TCITEMW item;
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  return C->Perform(TCM_SETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item)) != 0;
}

bool ZvTabItems::SetParam(TWinControl* C, int AIndex, LPARAM AParam) {
  TCITEMW item;
  item.mask = TCIF_PARAM;
  item.lParam = AParam;
  return C->Perform(TCM_SETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item)) != 0;
}

bool ZvTabItems::SetImage(TWinControl* C, int AIndex, int AImage) {
  TCITEMW item;
  item.mask = TCIF_IMAGE;
  item.iImage = AImage;
  return C->Perform(TCM_SETITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item)) != 0;
}

int ZvTabItems::Insert(TWinControl* C, int AIndex, const UnicodeString& AText, int AImage, LPARAM AParam) {
  UnicodeString text = AText;
  TCITEMW item;
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
  item.pszText = text.data();
  item.iImage = AImage;
  item.lParam = AParam;
  return static_cast<int>(C->Perform(TCM_INSERTITEMW, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&item)));
}

bool ZvTabItems::Delete(TWinControl* C, int AIndex) {
  return C->Perform(TCM_DELETEITEM, static_cast<WPARAM>(AIndex)) != 0;
}

bool ZvTabItems::Clear(TWinControl* C) { return C->Perform(TCM_DELETEALLITEMS) != 0; }

// ---------------------------------------------------------------------------
// TCustomTabControl

TStringList* TZvTabStrings::Saved() const {
  if (fControl->HandleAllocated()) return nullptr;
  if (!fSaved) fSaved = std::make_unique<TStringList>();
  return fSaved.get();
}

int TZvTabStrings::Count() const {
  if (TStringList* s = Saved()) return s->Count();
  return ZvTabItems::Count(fControl);
}

UnicodeString TZvTabStrings::Get(int i) const {
  if (TStringList* s = Saved()) return s->Get(i);
  UnicodeString r;
  if (!ZvTabItems::Text(fControl, i, r)) throw EListError(Format(u"Failed to retrieve tab at index %d", {i}));
  return r;
}

TObject* TZvTabStrings::GetObject(int i) const {
  if (TStringList* s = Saved()) return s->GetObject(i);
  LPARAM p = 0;
  if (!ZvTabItems::Param(fControl, i, p)) throw EListError(Format(u"Failed to get object at index %d", {i}));
  return reinterpret_cast<TObject*>(p);
}

void TZvTabStrings::Put(int i, const UnicodeString& v) {
  if (TStringList* s = Saved()) {
    s->Put(i, v);
  } else if (!ZvTabItems::SetText(fControl, i, v)) {
    throw EListError(Format(u"Failed to set tab \"%s\" at index %d", {v, i}));
  }
  if (fChanged) fChanged();
}

void TZvTabStrings::PutObject(int i, TObject* o) {
  if (TStringList* s = Saved()) return s->PutObject(i, o);
  if (!ZvTabItems::SetParam(fControl, i, reinterpret_cast<LPARAM>(o)))
    throw EListError(Format(u"Failed to set object at index %d", {i}));
}

void TZvTabStrings::InsertObject(int i, const UnicodeString& v, TObject* o) {
  if (TStringList* s = Saved()) {
    if (s->Count() == 0 && fSavedIndex < 0)
      fSavedIndex = 0;
    else if (fSavedIndex >= i)
      ++fSavedIndex;
    s->InsertObject(i, v, o);
  } else if (ZvTabItems::Insert(fControl, i, v, fImage ? fImage(i) : i, reinterpret_cast<LPARAM>(o)) < 0) {
    throw EListError(Format(u"Failed to set tab \"%s\" at index %d", {v, i}));
  }
  if (fChanged) fChanged();
}

void TZvTabStrings::Delete(int i) {
  if (TStringList* s = Saved()) {
    if (fSavedIndex == i)
      fSavedIndex = -1;
    else if (fSavedIndex > i)
      --fSavedIndex;
    s->Delete(i);
  } else if (!ZvTabItems::Delete(fControl, i)) {
    throw EListError(Format(u"Failed to delete tab at index %d", {i}));
  }
  if (fChanged) fChanged();
}

void TZvTabStrings::Clear() {
  if (TStringList* s = Saved()) {
    fSavedIndex = -1;
    s->Clear();
  } else if (!ZvTabItems::Clear(fControl)) {
    throw EListError(u"Failed to clear tab control");
  }
  if (fChanged) fChanged();
}

void SetComCtlStyle(TWinControl* AControl, uint32_t AStyle, bool AEnable) {
  if (!AControl->HandleAllocated()) return;
  HWND h = AControl->Handle();
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE));
  SetWindowLongPtrW(h, GWL_STYLE, AEnable ? (style | AStyle) : (style & ~AStyle));
}

void TabControlError(const UnicodeString& AMessage) { throw EListError(AMessage); }

namespace {

// The focus is on the window or one inside it.
bool TabFocusWithin(HWND AWindow) {
  for (HWND h = GetFocus(); h && AWindow; h = GetParent(h))
    if (h == AWindow) return true;
  return false;
}

}  // namespace

TCustomTabControl::TCustomTabControl(TComponent* AOwner)
    : TWinControl(AOwner),
      fTabs(std::make_unique<TZvTabStrings>(
          this, fSaveTabs, fSaveTabIndex, [this] { TabsChanged(); }, [this](int i) { return GetImageIndex(i); },
          [this](bool u) { TabsUpdating(u); })) {
  fWidth = 289;
  fHeight = 193;
  fTabStop = true;
  fColor = clBtnFace;
  fControlStyle.Include(csDoubleClicks);
}

TCustomTabControl::~TCustomTabControl() {
  Destroying();
  DestroyHandle();
}

TStrings& TCustomTabControl::Tabs() { return *fTabs; }

int TCustomTabControl::TabIndex() {
  return HandleAllocated() ? static_cast<int>(Perform(TCM_GETCURSEL)) : fSaveTabIndex;
}

void TCustomTabControl::SetTabIndex(int AValue) {
  if (HandleAllocated())
    Perform(TCM_SETCURSEL, static_cast<WPARAM>(AValue));
  else
    fSaveTabIndex = AValue;
}

void TCustomTabControl::SetMultiLine(bool v) {
  if (!v && (fTabPosition == tpLeft || fTabPosition == tpRight))
    TabControlError(u"MultiLine must be True when TabPosition is tpLeft or tpRight");
  fMultiLine = v;
  RecreateWnd();
}

void TCustomTabControl::SetTabPosition(TTabPosition v) {
  if (v != tpTop && fStyle != tsTabs) throw EInvalidOperation(u"Tab position incompatible with current tab style");
  fTabPosition = v;
  if (v == tpLeft || v == tpRight) fMultiLine = true;
  RecreateWnd();
}

void TCustomTabControl::SetStyle(TTabStyle v) {
  if (v != tsTabs && fTabPosition != tpTop) throw EInvalidOperation(u"Tab style incompatible with current tab position");
  fStyle = v;
  RecreateWnd();
}

void TCustomTabControl::SetOwnerDraw(bool v) {
  fOwnerDraw = v;
  RecreateWnd();
}

void TCustomTabControl::SetMultiSelect(bool v) {
  fMultiSelect = v;
  SetComCtlStyle(this, TCS_MULTISELECT, v);
}

void TCustomTabControl::SetHotTrack(bool v) {
  fHotTrack = v;
  RecreateWnd();
}

void TCustomTabControl::SetRaggedRight(bool v) {
  fRaggedRight = v;
  SetComCtlStyle(this, TCS_RAGGEDRIGHT, v);
}

void TCustomTabControl::SetScrollOpposite(bool v) {
  fScrollOpposite = v;
  RecreateWnd();
}

void TCustomTabControl::SetTabSize(int AWidth, int AHeight) {
  if (AWidth < 0 || AHeight < 0) throw EInvalidOperation(Format(u"%s property out of range", {ClassName()}));
  bool fixedChanged = (fTabWidth == 0) != (AWidth == 0);
  fTabWidth = AWidth;
  fTabHeight = AHeight;
  if (fixedChanged)
    RecreateWnd();
  else if (HandleAllocated())
    UpdateTabSize();
}

void TCustomTabControl::SetTabWidth(int AValue) { SetTabSize(AValue, fTabHeight); }

void TCustomTabControl::SetTabHeight(int AValue) {
  if (AValue < 0) throw EInvalidOperation(Format(u"%s property out of range", {ClassName()}));
  fTabHeight = AValue;
  if (HandleAllocated()) UpdateTabSize();
}

void TCustomTabControl::UpdateTabSize() {
  Perform(TCM_SETITEMSIZE, 0, MakeLParam(fTabWidth, DetermineTabHeight()));
  TabsChanged();
}

void TCustomTabControl::SetImages(TImageList* v) {
  fImages = v;
  if (HandleAllocated()) Perform(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(v));
  ImagesChanged();
}

int TCustomTabControl::GetImageIndex(int ATabIndex) {
  int index = ATabIndex;
  if (OnGetImageIndex) OnGetImageIndex(this, ATabIndex, index);
  return index;
}

void TCustomTabControl::ChangeScale(int M, int D) {
  if (M != D) {
    fTabWidth = MulDiv(fTabWidth, M, D);
    fTabHeight = MulDiv(DetermineTabHeight(), M, D);
  }
  TWinControl::ChangeScale(M, D);
}

void TCustomTabControl::CreateParams(TCreateParams& AParams) {
  InitCommonControlsEx(ICC_TAB_CLASSES);
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = WC_TABCONTROL;
  AParams.Style |= WS_CLIPCHILDREN;
  if (fTabPosition == tpBottom) AParams.Style |= TCS_BOTTOM;
  if (fTabPosition == tpLeft || fTabPosition == tpRight) AParams.Style |= TCS_VERTICAL;
  // Right to left, the tabs on the left stand on the window's right.
  bool rtl = UseRightToLeftAlignment();
  if ((fTabPosition == tpRight && !rtl) || (fTabPosition == tpLeft && rtl)) AParams.Style |= TCS_RIGHT;
  if (fStyle != tsTabs) AParams.Style |= TCS_BUTTONS;
  if (fStyle == tsFlatButtons) AParams.Style |= TCS_FLATBUTTONS;
  if (fRaggedRight) AParams.Style |= TCS_RAGGEDRIGHT;
  if (!fTabStop) AParams.Style |= TCS_FOCUSNEVER;
  if (fMultiLine) AParams.Style |= TCS_MULTILINE;
  if (fMultiSelect) AParams.Style |= TCS_MULTISELECT;
  bool designing = ComponentState().Contains(csDesigning);
  if (fOwnerDraw && !designing) AParams.Style |= TCS_OWNERDRAWFIXED;
  if (fTabWidth > 0) AParams.Style |= TCS_FIXEDWIDTH;
  if (fHotTrack && !designing) AParams.Style |= TCS_HOTTRACK;
  if (fScrollOpposite) AParams.Style |= TCS_SCROLLOPPOSITE;
}

void TCustomTabControl::CreateWnd() {
  TWinControl::CreateWnd();
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(&fFont));
  if (fImages) Perform(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(fImages));
  // A custom look may want roomier tabs than the system draws.
  if (int padding = DetermineTabPadding(); padding > 0 && TStyleManager::IsCustomStyleActive())
    Perform(TCM_SETPADDING, 0, MakeLParam(padding, 7));
  if (fTabWidth || DetermineTabHeight()) Perform(TCM_SETITEMSIZE, 0, MakeLParam(fTabWidth, DetermineTabHeight()));
  if (std::unique_ptr<TStringList> saved = std::move(fSaveTabs)) {
    for (int i = 0; i < saved->Count(); ++i)
      ZvTabItems::Insert(this, i, saved->Get(i), GetImageIndex(i), reinterpret_cast<LPARAM>(saved->GetObject(i)));
    if (saved->Count() > 0) SetTabIndex(fSaveTabIndex);
  }
  TabsChanged();
}

void TCustomTabControl::SaveTabs() {
  int count = ZvTabItems::Count(this);
  if (count <= 0) return;
  auto saved = std::make_unique<TStringList>();
  UnicodeString text;
  LPARAM param = 0;
  for (int i = 0; i < count; ++i)
    if (ZvTabItems::Text(this, i, text) && ZvTabItems::Param(this, i, param))
      saved->AddObject(text, reinterpret_cast<TObject*>(param));
  fSaveTabIndex = static_cast<int>(Perform(TCM_GETCURSEL));
  fSaveTabs = std::move(saved);
}

void TCustomTabControl::TabsUpdating(bool AUpdating) {
  fUpdating = AUpdating;
  if (HandleAllocated() && Visible()) Perform(WM_SETREDRAW, AUpdating ? 0 : 1);
  if (!AUpdating) {
    Invalidate();
    TabsChanged();
  }
}

bool TCustomTabControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

void TCustomTabControl::ChangeAndRefreshTabs() {
  Change();
  RefreshTabs();
}

void TCustomTabControl::DrawTab(int AIndex, const TRect& ARect, bool AActive) {
  if (OnDrawTab) {
    OnDrawTab(this, AIndex, ARect, AActive);
  } else if (TZvCanvas* c = Canvas()) {
    c->FillRect(ARect);
  }
}

void TCustomTabControl::TabsChanged() {
  if (fUpdating) return;
  if (HandleAllocated()) Perform(WM_SIZE, 0, MakeLParam(fWidth, fHeight));
  Realign();
}

TRect TCustomTabControl::TabRect(int AIndex) {
  TRect r;
  if (!Perform(TCM_GETITEMRECT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&r))) return TRect{};
  return r;
}

namespace {

// The window's hit test at a client point; false outside the client area
// or without a window.
bool TabHitTest(TCustomTabControl* AControl, int X, int Y, TCHITTESTINFO& AInfo, int& AIndex) {
  TRect client = AControl->ClientRect();
  if (X < client.Left || X >= client.Right || Y < client.Top || Y >= client.Bottom || !AControl->HandleAllocated())
    return false;
  AInfo.pt = TPoint{X, Y};
  AIndex = static_cast<int>(AControl->Perform(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&AInfo)));
  return true;
}

}  // namespace

int TCustomTabControl::IndexOfTabAt(int X, int Y) {
  TCHITTESTINFO info;
  int index = -1;
  return TabHitTest(this, X, Y, info, index) ? index : -1;
}

THitTests TCustomTabControl::GetHitTestInfoAt(int X, int Y) {
  TCHITTESTINFO info;
  int index = -1;
  if (!TabHitTest(this, X, Y, info, index)) return {};
  if (index < 0) return THitTests{htNowhere};
  THitTests r{htOnItem};
  if (info.flags & TCHT_ONITEMICON) r.Include(htOnIcon);
  if (info.flags & TCHT_ONITEMLABEL) r.Include(htOnLabel);
  return r;
}

int TCustomTabControl::RowCount() { return HandleAllocated() ? static_cast<int>(Perform(TCM_GETROWCOUNT)) : 0; }

// A window being torn down may not answer: tabs on the side keep the last
// rectangle the window gave.
TRect TCustomTabControl::DisplayRect() {
  TRect r = Rect(0, 0, fWidth, fHeight);
  if (HandleAllocated() && Perform(TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&r))) {
    if (fTabPosition != tpTop) fSavedAdjustRect = r;
  } else if (fTabPosition != tpTop && !fSavedAdjustRect.IsEmpty()) {
    r = fSavedAdjustRect;
  } else {
    r = Rect(4, 4, fWidth - 4, fHeight - 4);
  }
  return r;
}

void TCustomTabControl::AdjustClientRect(TRect& ARect) {
  ARect = DisplayRect();
  TWinControl::AdjustClientRect(ARect);
}

void TCustomTabControl::ScrollTabs(int ADelta) { ZvTabItems::PressArrows(this, ADelta); }

void ZvTabItems::PressArrows(TWinControl* AControl, int ADelta) {
  if (!AControl->HandleAllocated()) return;
  for (HWND child : ZvChildWindows(AControl->Handle())) {
    if (GetClassNameW(child) != UPDOWN_CLASS) continue;
    TRect r;
    GetClientRect(child, r);
    int x = ADelta < 0 ? r.Left + 2 : r.Right - 2;
    for (int i = 0; i < std::abs(ADelta); ++i) {
      SendMessageW(child, WM_LBUTTONDOWN, MK_LBUTTON, ZvPointToLParam(x, r.Top + 2));
      SendMessageW(child, WM_LBUTTONUP, 0, ZvPointToLParam(x, r.Top + 2));
    }
    return;
  }
}

void TCustomTabControl::PaintWindow(HDC ADC) {
  // Under a custom style the tab hook paints.
  if (auto* hook = dynamic_cast<TTabControlStyleHook*>(TStyleEngine::FindHook(this))) {
    hook->Paint(ADC);
    return;
  }
  TMessage m{WM_PRINTCLIENT, reinterpret_cast<WPARAM>(ADC), PRF_CLIENT, 0};
  DefaultHandler(m);
}

void TCustomTabControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_NOTIFY: {
      auto* hdr = reinterpret_cast<const NMHDR*>(Message.LParam);
      if (hdr && hdr->code == TCN_SELCHANGING) Message.Result = CanChange() ? 0 : 1;
      if (hdr && hdr->code == TCN_SELCHANGE) ChangeAndRefreshTabs();
      return;
    }
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
      TZvCanvas* old = fCanvas;
      fCanvas = dis->hDC;
      try {
        fCanvas->SetBrushColor(ColorToRGB(fColor));
        DrawTab(static_cast<int>(dis->itemID), dis->rcItem, (dis->itemState & ODS_SELECTED) != 0);
      } catch (...) {
        fCanvas = old;
        throw;
      }
      fCanvas = old;
      Message.Result = 1;
      return;
    }
    case CM_DIALOGCHAR:
      for (int i = 0; i < fTabs->Count(); ++i) {
        if (!IsAccel(static_cast<uint16_t>(Message.WParam), fTabs->Get(i)) || !IsTabSelectable(i) || !CanFocus())
          continue;
        Message.Result = 1;
        if (CanChange()) {
          SetTabIndex(i);
          ChangeAndRefreshTabs();
        }
        return;
      }
      TWinControl::Dispatch(Message);
      return;
    case WM_DESTROY:
      // The tabs outlive the window: a new window gets them again.
      if (!fSaveTabs) SaveTabs();
      if (TabFocusWithin(fHandle)) ::SetFocus(0);
      TWinControl::Dispatch(Message);
      return;
    case WM_NCDESTROY:
      // The window may go without WM_DESTROY reaching us: the tabs still
      // outlive it.
      if (fHandle && !fSaveTabs) SaveTabs();
      TWinControl::Dispatch(Message);
      return;
    case CM_FONTCHANGED:
      if (HandleAllocated()) {
        Perform(WM_SETFONT, reinterpret_cast<WPARAM>(&fFont));
        Perform(WM_SIZE, 0, MakeLParam(fWidth, fHeight));
      }
      TWinControl::Dispatch(Message);
      return;
    case CM_SYSCOLORCHANGE:
      if (!ComponentState().Contains(csLoading) && HandleAllocated()) Perform(WM_SYSCOLORCHANGE);
      TWinControl::Dispatch(Message);
      return;
    case CM_TABSTOPCHANGED:
      if (!ComponentState().Contains(csDesigning)) RecreateWnd();
      return;
    case WM_SIZE:
      TWinControl::Dispatch(Message);
      DefaultHandler(Message);
      Invalidate();
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      TWinControl::Dispatch(Message);
      DefaultHandler(Message);
      return;
    case WM_GETDLGCODE: DefaultHandler(Message); return;
    default: TWinControl::Dispatch(Message);
  }
}

// ---------------------------------------------------------------------------
// TTabSheet and TPageControl

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  fAlign = alClient;
  fParentColor = true;
  fVisible = false;
  fControlStyle.Include(csAcceptsControls);
}

TTabSheet::~TTabSheet() {
  Destroying();
  if (fPageControl) fPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* AValue) {
  if (fPageControl == AValue) return;
  if (fPageControl) fPageControl->RemovePage(this);
  SetParent(AValue);
  if (AValue) AValue->InsertPage(this);
}

void TTabSheet::SetTabVisible(bool AValue) {
  if (fTabVisible == AValue) return;
  fTabVisible = AValue;
  UpdateTabShowing();
}

void TTabSheet::UpdateTabShowing() {
  bool showing = fPageControl && fTabVisible;
  if (showing == fTabShowing) return;
  if (showing) {
    fTabShowing = true;
    fPageControl->InsertTab(this);
  } else {
    int index = TabIndex();
    fTabShowing = false;
    fPageControl->DeleteTab(this, index);
  }
}

int TTabSheet::PageIndex() const {
  if (!fPageControl) return -1;
  auto& p = fPageControl->fPages;
  return static_cast<int>(std::find(p.begin(), p.end(), this) - p.begin());
}

void TTabSheet::SetPageIndex(int AValue) {
  if (!fPageControl) return;
  int last = fPageControl->PageCount() - 1;
  if (AValue > last) throw EListError(Format(SInvalidPageIndex, {AValue, last}));
  if (AValue < 0) AValue = 0;
  int old = PageIndex();
  if (old == AValue) return;
  int oldTab = TabIndex();
  auto& p = fPageControl->fPages;
  p.erase(p.begin() + old);
  p.insert(p.begin() + AValue, this);
  if (fTabShowing) {
    // The tab moves along with its page.
    TStrings& tabs = fPageControl->Tabs();
    bool active = fPageControl->fActivePage == this;
    tabs.Delete(oldTab);
    tabs.InsertObject(TabIndex(), fText, this);
    if (active) fPageControl->TCustomTabControl::SetTabIndex(TabIndex());
  }
}

int TTabSheet::TabIndex() const {
  if (!fTabShowing) return -1;
  int n = 0;
  for (TTabSheet* s : fPageControl->fPages) {
    if (s == this) return n;
    if (s->fTabShowing) ++n;
  }
  return -1;
}

void TTabSheet::SetHighlighted(bool AValue) {
  fHighlighted = AValue;
  if (fPageControl && fPageControl->HandleAllocated() && fTabShowing)
    fPageControl->Perform(TCM_HIGHLIGHTITEM, static_cast<WPARAM>(TabIndex()), AValue ? 1 : 0);
}

void TTabSheet::SetImageIndex(int AValue) {
  fImageIndex = AValue;
  if (fPageControl && fTabShowing && fPageControl->HandleAllocated())
    ZvTabItems::SetImage(fPageControl, TabIndex(), fPageControl->GetImageIndex(TabIndex()));
}

// The page's showing is its being the shown page of its control; the
// form's own showing does not count.
void TTabSheet::SetVisible(bool AValue) {
  TWinControl::SetVisible(AValue);
  if (fVisible != fWasShowing) Perform(CM_SHOWINGCHANGED);
}

void TTabSheet::DoShow() {
  if (OnShow) OnShow(this);
}

void TTabSheet::DoHide() {
  if (OnHide) OnHide(this);
}

void TTabSheet::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_SHOWINGCHANGED:
      fWasShowing = fVisible;
      // The page switch goes on whatever a handler does.
      try {
        if (fWasShowing)
          DoShow();
        else
          DoHide();
      } catch (...) {
        ApplicationHandleException(this);
      }
      return;
    case CM_TEXTCHANGED:
      if (fTabShowing && fPageControl->HandleAllocated()) fPageControl->Tabs().Put(TabIndex(), fText);
      break;
  }
  TWinControl::Dispatch(Message);
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

TPageControl::~TPageControl() {
  Destroying();
  // No sheet calls back while the control goes.
  for (TTabSheet* s : fPages) s->fPageControl = nullptr;
  fPages.clear();
}

void TPageControl::InsertPage(TTabSheet* APage) {
  fPages.push_back(APage);
  APage->fPageControl = this;
  APage->UpdateTabShowing();
}

void TPageControl::RemovePage(TTabSheet* APage) {
  TTabSheet* next = nullptr;
  if (APage == fActivePage) {
    next = FindNextPage(APage, true, !ComponentState().Contains(csDesigning));
    if (next == APage) next = nullptr;
  }
  if (APage->fTabShowing) {
    int index = APage->TabIndex();
    APage->fTabShowing = false;
    Tabs().Delete(index);
  }
  APage->fPageControl = nullptr;
  fPages.erase(std::find(fPages.begin(), fPages.end(), APage));
  if (fLastInsertedPage == APage) fLastInsertedPage = nullptr;
  if (APage == fActivePage) {
    fActivePage = nullptr;
    if (!ComponentState().Contains(csDestroying)) SetActivePage(next);
  }
}

void TPageControl::InsertTab(TTabSheet* APage) {
  Tabs().InsertObject(APage->TabIndex(), APage->Caption(), APage);
  fLastInsertedPage = APage;
  UpdateActivePage();
}

void TPageControl::DeleteTab(TTabSheet* APage, int AIndex) {
  bool active = APage == fActivePage;
  Tabs().Delete(AIndex);
  if (active) {
    int count = Tabs().Count();
    TCustomTabControl::SetTabIndex(AIndex < count ? AIndex : count - 1);
    UpdateActivePage();
  }
}

int TPageControl::TabIndexToPageIndex(int ATabIndex) {
  if (ATabIndex < 0 || ATabIndex >= PageCount()) return -1;
  int n = -1;
  for (int i = 0; i < PageCount(); ++i)
    if (fPages[i]->TabVisible() && ++n == ATabIndex) return i;
  return -1;
}

bool TPageControl::IsTabSelectable(int ATabIndex) {
  int page = TabIndexToPageIndex(ATabIndex);
  return page >= 0 && fPages[page]->Enabled();
}

int TPageControl::GetImageIndex(int ATabIndex) {
  if (OnGetImageIndex) return TCustomTabControl::GetImageIndex(ATabIndex);
  int n = -1;
  for (TTabSheet* s : fPages)
    if (s->TabVisible() && ++n == ATabIndex) return s->ImageIndex();
  return -1;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* ACurPage, bool AGoForward, bool ACheckTabVisible,
                                      bool ACheckTabEnabled) {
  int n = PageCount();
  if (n == 0) return nullptr;
  auto it = std::find(fPages.begin(), fPages.end(), ACurPage);
  int start = it == fPages.end() ? (AGoForward ? n - 1 : 0) : static_cast<int>(it - fPages.begin());
  int i = start;
  do {
    i = AGoForward ? (i + 1) % n : (i + n - 1) % n;
    TTabSheet* s = fPages[i];
    if ((!ACheckTabVisible || s->fTabVisible) && (!ACheckTabEnabled || s->Enabled())) return s;
  } while (i != start);
  return nullptr;
}

void TPageControl::SelectNextPage(bool AGoForward, bool ACheckTabVisible) {
  TTabSheet* page = FindNextPage(fActivePage, AGoForward, ACheckTabVisible);
  if (page && page != fActivePage && CanChange()) {
    SetActivePage(page);
    ChangeAndRefreshTabs();
  }
}

void TPageControl::ChangeActivePage(TTabSheet* APage) {
  if (fActivePage == APage) return;
  TCustomForm* form = GetParentForm(this);
  if (form && fActivePage && form->ActiveControl() && fActivePage->ContainsControl(form->ActiveControl())) {
    try {
      form->SetActiveControl(fActivePage);
    } catch (const EInvalidOperation&) {
    }
    if (form->ActiveControl() != fActivePage) {
      // The form keeps its focus inside the sheet: the tab goes back.
      TCustomTabControl::SetTabIndex(fActivePage->TabIndex());
      return;
    }
  }
  if (fActivePage) PageDeactivating(fActivePage);
  if (APage) {
    APage->BringToFront();
    APage->SetVisible(true);
    if (form && fActivePage && form->ActiveControl() == fActivePage) {
      TWinControl* to = APage->CanFocus() ? static_cast<TWinControl*>(APage) : this;
      try {
        form->SetActiveControl(to);
      } catch (const EInvalidOperation&) {
      }
    }
    // A sheet without a tab has no pane of the tabs' painting to show it.
    if (!APage->TabVisible() && !ComponentState().Contains(csDesigning) && TStyleManager::IsCustomStyleActive()) {
      APage->Invalidate();
      APage->Update();
    }
  }
  if (fActivePage) fActivePage->SetVisible(false);
  fActivePage = APage;
  if (form && APage && form->ActiveControl() == APage) APage->SelectFirst();
}

void TPageControl::SetActivePage(TTabSheet* APage) {
  if (APage && APage->fPageControl != this) return;
  fInSetActivePage = true;
  try {
    ChangeActivePage(APage);
    if (!APage)
      TCustomTabControl::SetTabIndex(-1);
    else if (APage == fActivePage)
      TCustomTabControl::SetTabIndex(APage->TabIndex());
  } catch (...) {
    fInSetActivePage = false;
    throw;
  }
  fInSetActivePage = false;
}

int TPageControl::ActivePageIndex() const { return fActivePage ? fActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int AValue) {
  SetActivePage(AValue >= 0 && AValue < PageCount() ? fPages[AValue] : nullptr);
}

void TPageControl::UpdateActivePage() {
  int tab = TabIndex();
  if (tab < 0 || tab >= Tabs().Count()) {
    SetActivePage(nullptr);
    return;
  }
  SetActivePage(static_cast<TTabSheet*>(Tabs().Objects(tab)));
}

void TPageControl::Change() {
  if (TabIndex() >= 0) UpdateActivePage();
  TCustomTabControl::Change();
}

void TPageControl::CreateWnd() {
  TCustomTabControl::CreateWnd();
  for (TTabSheet* s : fPages)
    if (s->Highlighted()) s->SetHighlighted(true);
}

void TPageControl::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) &&
      HandleAllocated() && TabFocusWithin(fHandle)) {
    SelectNextPage((GetKeyState(VK_SHIFT) & 0x8000) == 0);
    Message.Result = 1;
    return;
  }
  TCustomTabControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Month calendar

namespace {

constexpr int kMcPad = 4, kMcTitle = 24, kMcDayNames = 18, kMcRow = 16, kMcToday = 18, kMcCell = 24,
              kMcArrow = 20;

int McIsoWeek(TDateTime ADate) {
  // The week's Thursday decides the year.
  TDateTime thursday = std::floor(ADate) - (DayOfTheWeek(ADate) - 1) + 3;
  Word y, m, d;
  DecodeDate(thursday, y, m, d);
  return static_cast<int>((thursday - EncodeDate(y, 1, 1)) / 7) + 1;
}

}  // namespace

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TCustomControl(AOwner) {
  fColor = clWindow;
  fTabStop = true;
  fDate = std::floor(::Date());
  ShowMonthOf(fDate);
  TSize s = NeededSize();
  SetBounds(fLeft, fTop, s.cx, s.cy);
}

void TMonthCalendar::ShowMonthOf(TDateTime ADate) {
  Word y, m, d;
  DecodeDate(ADate, y, m, d);
  if (y == 0) return;
  fYear = y, fMonth = m;
}

void TMonthCalendar::SetDate(TDateTime AValue) {
  AValue = std::floor(AValue);
  if (AValue == fDate) return;
  fDate = AValue;
  ShowMonthOf(fDate);
  Invalidate();
}

void TMonthCalendar::SetWeekNumbers(bool AValue) {
  if (fWeekNumbers == AValue) return;
  fWeekNumbers = AValue;
  ApplyAutoSize();
  Invalidate();
}

void TMonthCalendar::SetAutoSize(bool AValue) {
  fAutoSize = AValue;
  ApplyAutoSize();
}

void TMonthCalendar::ApplyAutoSize() {
  if (!fAutoSize) return;
  TSize s = NeededSize();
  SetBounds(fLeft, fTop, s.cx, s.cy);
}

TSize TMonthCalendar::NeededSize() const {
  return TSize{2 * kMcPad + (fWeekNumbers ? kMcCell : 0) + 7 * kMcCell,
               2 * kMcPad + kMcTitle + kMcDayNames + 6 * kMcRow + kMcToday};
}

TRect TMonthCalendar::DayCellRect(int ARow, int ACol) const {
  int x = kMcPad + (fWeekNumbers ? kMcCell : 0) + ACol * kMcCell;
  int y = kMcPad + kMcTitle + kMcDayNames + ARow * kMcRow;
  return Rect(x, y, x + kMcCell, y + kMcRow);
}

TDateTime TMonthCalendar::CellDate(int ARow, int ACol) const {
  TDateTime first = EncodeDate(static_cast<Word>(fYear), static_cast<Word>(fMonth), 1);
  TDateTime start = first - (DayOfTheWeek(first) - 1);
  return start + ARow * 7 + ACol;
}

void TMonthCalendar::HitTest(MCHITTESTINFO& AInfo) const {
  AInfo.uHit = MCHT_NOWHERE;
  int x = AInfo.pt.X, y = AInfo.pt.Y;
  int left = kMcPad, right = fWidth - kMcPad;
  if (x < left || x >= right || y < kMcPad || y >= fHeight - kMcPad) return;
  int gridTop = kMcPad + kMcTitle + kMcDayNames, gridLeft = left + (fWeekNumbers ? kMcCell : 0);
  if (y < kMcPad + kMcTitle) {
    AInfo.uHit = x < left + kMcArrow ? MCHT_TITLEBTNPREV : x >= right - kMcArrow ? MCHT_TITLEBTNNEXT : MCHT_TITLE;
    return;
  }
  if (y < gridTop) {
    AInfo.uHit = MCHT_CALENDARDAY;
    return;
  }
  if (y >= gridTop + 6 * kMcRow) {
    AInfo.uHit = MCHT_TODAYLINK;
    return;
  }
  int row = (y - gridTop) / kMcRow;
  if (x < gridLeft) {
    AInfo.uHit = MCHT_CALENDARWEEKNUM;
    AInfo.iRow = row;
    return;
  }
  int col = std::min((x - gridLeft) / kMcCell, 6);
  TDateTime d = CellDate(row, col);
  Word yy, mm, dd;
  DecodeDate(d, yy, mm, dd);
  AInfo.iRow = row, AInfo.iCol = col;
  AInfo.rc = DayCellRect(row, col);
  AInfo.st.wYear = yy, AInfo.st.wMonth = mm, AInfo.st.wDay = dd;
  AInfo.st.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(d) - 1);
  if (mm == fMonth)
    AInfo.uHit = MCHT_CALENDARDATE;
  else
    AInfo.uHit = (yy * 12 + mm > fYear * 12 + fMonth) ? MCHT_CALENDARDATENEXT : MCHT_CALENDARDATEPREV;
}

void TMonthCalendar::KeyStep(uint16_t AKey, bool AShift, bool ACtrl) {
  (void)AShift;
  TDateTime d = fDate;
  Word y, m, day;
  DecodeDate(d, y, m, day);
  switch (AKey) {
    case VK_LEFT: d -= 1; break;
    case VK_RIGHT: d += 1; break;
    case VK_UP: d -= 7; break;
    case VK_DOWN: d += 7; break;
    case VK_PRIOR: d = IncMonth(d, ACtrl ? -12 : -1); break;
    case VK_NEXT: d = IncMonth(d, ACtrl ? 12 : 1); break;
    case VK_HOME: d = EncodeDate(y, m, 1); break;
    case VK_END: d = EncodeDate(y, m, DaysInAMonth(y, m)); break;
    default: return;
  }
  SetDate(d);
}

void TMonthCalendar::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case MCM_HITTEST: {
      auto* info = reinterpret_cast<MCHITTESTINFO*>(Message.LParam);
      if (!info || info->cbSize < 32) {
        Message.Result = -1;
        return;
      }
      HitTest(*info);
      Message.Result = static_cast<LRESULT>(info->uHit);
      return;
    }
    case MCM_GETCURSEL: {
      if (auto* st = reinterpret_cast<TZvSystemTime*>(Message.LParam)) {
        Word y, m, d;
        DecodeDate(fDate, y, m, d);
        st->wYear = y, st->wMonth = m, st->wDay = d;
      }
      Message.Result = 1;
      return;
    }
    case WM_KEYDOWN:
      KeyStep(static_cast<uint16_t>(Message.WParam), (Message.LParam & 4) != 0, (Message.LParam & 8) != 0);
      Message.Result = 0;
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A press with Shift or Ctrl chooses nothing.
      if (Message.WParam & (MK_SHIFT | MK_CONTROL)) break;
      MCHITTESTINFO info;
      info.pt = TPoint{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
      HitTest(info);
      if ((info.uHit & 0xFFFF) == 1 && (info.uHit & MCHT_CALENDAR)) {
        // Shown at once, the month moves once the button is released.
        fDate = EncodeDate(info.st.wYear, info.st.wMonth, info.st.wDay);
        fViewPending = info.uHit != MCHT_CALENDARDATE;
        Invalidate();
      } else if (info.uHit == MCHT_TITLEBTNPREV || info.uHit == MCHT_TITLEBTNNEXT) {
        TDateTime first = IncMonth(EncodeDate(static_cast<Word>(fYear), static_cast<Word>(fMonth), 1),
                                   info.uHit == MCHT_TITLEBTNNEXT ? 1 : -1);
        ShowMonthOf(first);
        Invalidate();
      } else if (info.uHit == MCHT_TODAYLINK) {
        SetDate(::Date());
      }
      break;
    }
    default:
      break;
  }
  TCustomControl::WndProc(Message);
  if (Message.Msg == WM_LBUTTONUP && fViewPending) {
    fViewPending = false;
    ShowMonthOf(fDate);
    Invalidate();
  }
}

void TMonthCalendar::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TFormatSettings& fs = GlobalFormatSettings();
  c->SetBrushColor(ColorToRGB(fColor));
  c->FillRect(Rect(0, 0, fWidth, fHeight));
  TZvFont font = ZvCanvasFont(fFont);
  c->SetFont(font);
  c->SetTextColor(ColorToRGB(fFont.Color()));
  // Title: the arrows and the month with its year.
  int left = kMcPad, right = fWidth - kMcPad;
  TRect title = Rect(left, kMcPad, right, kMcPad + kMcTitle);
  c->SetBrushColor(ColorToRGB(clBtnFace));
  c->FillRect(title);
  TRect prev = Rect(left, title.Top, left + kMcArrow, title.Bottom), next = Rect(right - kMcArrow, title.Top, right, title.Bottom);
  c->DrawText(u"\u25C0", prev, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  c->DrawText(u"\u25B6", next, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  UnicodeString caption = fs.LongMonthNames[fMonth - 1] + u" " + IntToStr(fYear);
  TRect t = title;
  c->DrawText(caption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Day names, Monday first.
  int gridLeft = left + (fWeekNumbers ? kMcCell : 0), namesTop = kMcPad + kMcTitle;
  c->SetTextColor(ColorToRGB(clHighlight));
  for (int i = 0; i < 7; ++i) {
    TRect r = Rect(gridLeft + i * kMcCell, namesTop, gridLeft + (i + 1) * kMcCell, namesTop + kMcDayNames);
    c->DrawText(fs.ShortDayNames[(i + 1) % 7], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  c->SetPenColor(ColorToRGB(clBtnShadow));
  c->Polyline({TPoint{gridLeft, namesTop + kMcDayNames - 1}, TPoint{right, namesTop + kMcDayNames - 1}});
  TDateTime today = std::floor(::Date());
  for (int row = 0; row < 6; ++row) {
    if (fWeekNumbers) {
      TRect w = Rect(left, DayCellRect(row, 0).Top, gridLeft, DayCellRect(row, 0).Bottom);
      c->SetTextColor(ColorToRGB(clGrayText));
      c->DrawText(IntToStr(McIsoWeek(CellDate(row, 0))), w, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (int col = 0; col < 7; ++col) {
      TDateTime d = CellDate(row, col);
      TRect r = DayCellRect(row, col);
      Word y, m, day;
      DecodeDate(d, y, m, day);
      bool chosen = d == fDate;
      if (chosen) {
        c->SetBrushColor(ColorToRGB(clHighlight));
        c->FillRect(Rect(r.Left + 1, r.Top, r.Right - 1, r.Bottom));
      }
      c->SetTextColor(ColorToRGB(chosen ? clHighlightText : m == fMonth ? fFont.Color() : clGrayText));
      c->DrawText(IntToStr(day), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      if (d == today) {
        c->SetPenColor(ColorToRGB(clMaroon));
        c->Polyline({TPoint{r.Left, r.Top}, TPoint{r.Right - 1, r.Top}, TPoint{r.Right - 1, r.Bottom - 1},
                     TPoint{r.Left, r.Bottom - 1}, TPoint{r.Left, r.Top}});
      }
    }
  }
  if (fWeekNumbers) {
    c->SetPenColor(ColorToRGB(clBtnShadow));
    c->Polyline({TPoint{gridLeft - 1, DayCellRect(0, 0).Top}, TPoint{gridLeft - 1, DayCellRect(5, 0).Bottom}});
  }
  // The today line.
  TRect line = Rect(left, DayCellRect(5, 0).Bottom, right, DayCellRect(5, 0).Bottom + kMcToday);
  c->SetTextColor(ColorToRGB(fFont.Color()));
  Word y, m, d;
  DecodeDate(today, y, m, d);
  c->DrawText(u"Dnes: " + IntToStr(d) + u"." + IntToStr(m) + u"." + IntToStr(y), line,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---------------------------------------------------------------------------
// Tree view

namespace {
constexpr int kTreeTextPad = 2;
constexpr int kTreeButtonSize = 9;

// The position a scroll-bar message asks for, from APos and the bar's
// page and range; false for a request that moves nothing.
bool ZvScrollMessagePos(HWND AHandle, int ABar, WPARAM AWParam, int ALine, int& APos) {
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(AHandle, ABar, si);
  switch (AWParam & 0xFFFF) {
    case SB_LINEUP: APos -= ALine; return true;
    case SB_LINEDOWN: APos += ALine; return true;
    case SB_PAGEUP: APos -= static_cast<int>(si.nPage); return true;
    case SB_PAGEDOWN: APos += static_cast<int>(si.nPage); return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: APos = static_cast<int>((AWParam >> 16) & 0xFFFF); return true;
    case SB_TOP: APos = 0; return true;
    case SB_BOTTOM: APos = si.nMax; return true;
    default: return false;
  }
}

void TreeCollect(const TTreeNode* ANode, std::vector<TTreeNode*>& AOut) {
  for (int i = 0; i < ANode->Count(); ++i) {
    AOut.push_back(ANode->Item(i));
    TreeCollect(ANode->Item(i), AOut);
  }
}
}  // namespace

void TTreeNode::SetText(const UnicodeString& AValue) {
  fText = AValue;
  fOwner->Changed();
}

int TTreeNode::Level() const {
  int l = 0;
  for (TTreeNode* p = fParent; p; p = p->fParent) ++l;
  return l;
}

void TTreeNode::SetExpanded(bool AValue) {
  if (fExpanded == AValue) return;
  fExpanded = AValue;
  fOwner->Changed();
}

void TTreeNode::Expand(bool ARecurse) {
  fExpanded = true;
  if (ARecurse)
    for (auto& c : fChildren) c->Expand(true);
  fOwner->Changed();
}

void TTreeNode::Collapse(bool ARecurse) {
  fExpanded = false;
  if (ARecurse)
    for (auto& c : fChildren) c->Collapse(true);
  fOwner->Changed();
}

bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = fParent; p; p = p->fParent)
    if (!p->fExpanded) return false;
  return true;
}

bool TTreeNode::Selected() const { return fOwner->Owner() && fOwner->Owner()->Selected() == this; }

TRect TTreeNode::DisplayRect(bool ATextOnly) const {
  TCustomTreeView* view = fOwner->Owner();
  if (!view || !IsVisible()) return TRect{};
  std::vector<TTreeNode*> rows = view->VisibleNodes();
  auto it = std::find(rows.begin(), rows.end(), this);
  if (it == rows.end()) return TRect{};
  const int h = view->ItemHeight();
  const int y = (static_cast<int>(it - rows.begin()) - view->TopIndex()) * h;
  if (!ATextOnly) return Rect(0, y, view->ClientRect().Right, y + h);
  const int x = view->NodeX(this);
  return Rect(x, y, x + ZvTextMetrics().TextWidth(view->Font(), fText) + 2 * kTreeTextPad, y + h);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* AParent, const UnicodeString& AText) {
  auto node = std::make_unique<TTreeNode>(this, AParent, AText);
  TTreeNode* n = node.get();
  (AParent ? AParent->fChildren : fRoots).push_back(std::move(node));
  Changed();
  return n;
}

void TTreeNodes::Delete(TTreeNode* ANode) {
  if (!ANode) return;
  if (fOwner && fOwner->fSelected) {
    for (TTreeNode* p = fOwner->fSelected; p; p = p->Parent())
      if (p == ANode) {
        fOwner->fSelected = nullptr;
        break;
      }
  }
  auto& list = ANode->Parent() ? ANode->Parent()->fChildren : fRoots;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& n) { return n.get() == ANode; }), list.end());
  Changed();
}

void TTreeNodes::Clear() {
  if (fOwner) fOwner->fSelected = nullptr;
  fRoots.clear();
  Changed();
}

int TTreeNodes::Count() const {
  std::vector<TTreeNode*> all;
  for (auto& r : fRoots) {
    all.push_back(r.get());
    TreeCollect(r.get(), all);
  }
  return static_cast<int>(all.size());
}

void TTreeNodes::EndUpdate() {
  if (fUpdates > 0 && --fUpdates == 0) Changed();
}

void TTreeNodes::Changed() {
  if (fUpdates == 0 && fOwner) fOwner->NodesChanged();
}

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TCustomControl(AOwner), fItems(std::make_unique<TTreeNodes>(this)) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
}

TCustomTreeView::~TCustomTreeView() {
  fItems->BeginUpdate();
  fItems->Clear();
}

void TCustomTreeView::SetIndent(int AValue) {
  fIndent = std::max(AValue, 0);
  NodesChanged();
}

void TCustomTreeView::SetShowRoot(bool AValue) {
  if (fShowRoot == AValue) return;
  fShowRoot = AValue;
  if (HandleAllocated()) RecreateWnd();
  NodesChanged();
}

void TCustomTreeView::SetShowButtons(bool AValue) {
  if (fShowButtons == AValue) return;
  fShowButtons = AValue;
  if (HandleAllocated()) RecreateWnd();
  Invalidate();
}

void TCustomTreeView::SetSelected(TTreeNode* ANode) {
  if (fSelected == ANode) return;
  fSelected = ANode;
  Invalidate();
  if (OnChange) OnChange(this);
}

int TCustomTreeView::ItemHeight() { return std::max(16, ZvTextMetrics().TextHeight(Font()) + 3); }

std::vector<TTreeNode*> TCustomTreeView::VisibleNodes() const {
  std::vector<TTreeNode*> rows;
  std::vector<TTreeNode*> stack;
  for (int i = fItems->RootCount() - 1; i >= 0; --i) stack.push_back(fItems->Root(i));
  while (!stack.empty()) {
    TTreeNode* n = stack.back();
    stack.pop_back();
    rows.push_back(n);
    if (n->Expanded())
      for (int k = n->Count() - 1; k >= 0; --k) stack.push_back(n->Item(k));
  }
  return rows;
}

TTreeNode* TCustomTreeView::TopItem() const {
  std::vector<TTreeNode*> rows = VisibleNodes();
  return fTopIndex < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(fTopIndex)] : nullptr;
}

int TCustomTreeView::NodeX(const TTreeNode* ANode) const {
  return (ANode->Level() + (fShowRoot ? 1 : 0)) * fIndent - fHorzPos;
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) {
  (void)X;
  if (Y < 0) return nullptr;
  std::vector<TTreeNode*> rows = VisibleNodes();
  const int i = fTopIndex + Y / ItemHeight();
  return i < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(i)] : nullptr;
}

bool TCustomTreeView::HasButtonsStyle() {
  if (!HandleAllocated()) return fShowButtons;
  return (GetWindowLongPtrW(Handle(), GWL_STYLE) & TVS_HASBUTTONS) != 0;
}

void TCustomTreeView::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  if (fShowButtons) AParams.Style |= TVS_HASBUTTONS;
  if (fShowRoot) AParams.Style |= TVS_LINESATROOT;
  AParams.Style |= TVS_SHOWSELALWAYS;
}

void TCustomTreeView::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollBars();
}

TRect TCustomTreeView::ClientRect() {
  TRect r;
  if (HandleAllocated() && GetClientRect(Handle(), r)) return r;
  return TCustomControl::ClientRect();
}

void TCustomTreeView::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  UpdateScrollBars();
}

void TCustomTreeView::NodesChanged() {
  UpdateScrollBars();
  Invalidate();
}

void TCustomTreeView::UpdateScrollBars() {
  if (!HandleAllocated() || fUpdatingBars) return;
  fUpdatingBars = true;
  try {
    std::vector<TTreeNode*> rows = VisibleNodes();
    const int h = ItemHeight();
    // Twice: a bar that comes takes room from the other direction.
    for (int pass = 0; pass < 2; ++pass) {
      TRect client = ClientRect();
      const int page = std::max(client.Height() / h, 1);
      const int count = static_cast<int>(rows.size());
      fTopIndex = std::clamp(fTopIndex, 0, std::max(count - page, 0));
      int widest = 0;
      for (TTreeNode* n : rows)
        widest = std::max(widest, NodeX(n) + fHorzPos + ZvTextMetrics().TextWidth(Font(), n->Text()) +
                                      2 * kTreeTextPad);
      fHorzPos = std::clamp(fHorzPos, 0, std::max(widest - client.Width(), 0));
      SCROLLINFO v;
      v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      v.nMin = 0, v.nMax = std::max(count - 1, 0), v.nPage = static_cast<UINT>(page), v.nPos = fTopIndex;
      if (count > page) SetScrollInfo(Handle(), SB_VERT, v, true);
      else ShowScrollBar(Handle(), SB_VERT, false);
      SCROLLINFO hz;
      hz.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      hz.nMin = 0, hz.nMax = std::max(widest - 1, 0), hz.nPage = static_cast<UINT>(std::max(client.Width(), 1)),
      hz.nPos = fHorzPos;
      if (widest > client.Width()) SetScrollInfo(Handle(), SB_HORZ, hz, true);
      else ShowScrollBar(Handle(), SB_HORZ, false);
    }
  } catch (...) {
    fUpdatingBars = false;
    throw;
  }
  fUpdatingBars = false;
}

void TCustomTreeView::ScrollTo(int ABar, int APos) {
  if (ABar == SB_VERT) fTopIndex = APos;
  else fHorzPos = APos;
  UpdateScrollBars();
  Invalidate();
}

bool TCustomTreeView::IsCustomDrawn(TCustomDrawTarget ATarget, TCustomDrawStage AStage) {
  return ATarget == dtItem && AStage == cdPrePaint && static_cast<bool>(OnCustomDrawItem);
}

bool TCustomTreeView::CustomDrawItem(TTreeNode* ANode, TCustomDrawState AState, TCustomDrawStage AStage,
                                     bool& APaintImages) {
  (void)APaintImages;
  bool draw = true;
  if (AStage == cdPrePaint && OnCustomDrawItem) OnCustomDrawItem(this, ANode, AState, draw);
  return draw;
}

TImageList* TCustomTreeView::GetDragImages() {
  if (!fSelected) return nullptr;
  const TRect r = fSelected->DisplayRect(true);
  if (!fDragImages) fDragImages = std::make_unique<TImageList>(nullptr);
  fDragImages->SetSize(std::max(r.Width(), 1), std::max(r.Height(), 1));
  TBitmap picture(std::max(r.Width(), 1), std::max(r.Height(), 1));
  picture.Canvas().Brush.SetColor(ColorToRGB(clHighlight));
  picture.Canvas().FillRect(Rect(0, 0, picture.Width(), picture.Height()));
  picture.Canvas().Font.Assign(&Font());
  picture.Canvas().Font.SetColor(ColorToRGB(clHighlightText));
  picture.Canvas().Brush.SetStyle(bsClear);
  picture.Canvas().TextOut(kTreeTextPad, 1, fSelected->Text());
  fDragImages->AddMasked(picture, clFuchsia);
  return fDragImages.get();
}

void TCustomTreeView::DrawButton(TZvCanvas* C, const TRect& ACell, bool AExpanded) {
  const int s = kTreeButtonSize;
  const int l = ACell.Left + (ACell.Width() - s) / 2, t = ACell.Top + (ACell.Height() - s) / 2;
  C->SetBrushColor(ColorToRGB(clWindow));
  C->FillRect(Rect(l, t, l + s, t + s));
  C->SetPenColor(ColorToRGB(clGrayText));
  C->Polyline({{l, t}, {l + s - 1, t}, {l + s - 1, t + s - 1}, {l, t + s - 1}, {l, t}});
  C->SetPenColor(ColorToRGB(clWindowText));
  const int cx = l + s / 2, cy = t + s / 2;
  C->Polyline({{l + 2, cy}, {l + s - 2, cy}});
  if (!AExpanded) C->Polyline({{cx, t + 2}, {cx, t + s - 2}});
}

void TCustomTreeView::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  const TRect client = ClientRect();
  c->SetBrushColor(ColorToRGB(fColor));
  c->FillRect(client);
  std::vector<TTreeNode*> rows = VisibleNodes();
  const int h = ItemHeight();
  const bool buttons = HasButtonsStyle();
  const bool focused = Focused();
  c->SetFont(ZvCanvasFont(fFont));
  for (int i = fTopIndex, y = 0; i < static_cast<int>(rows.size()) && y < client.Bottom; ++i, y += h) {
    TTreeNode* node = rows[static_cast<size_t>(i)];
    TCustomDrawState state;
    if (node == fSelected) state.Include(cdsSelected);
    if (focused) state.Include(cdsFocused);
    c->SetBrushColor(ColorToRGB(fColor));
    c->SetTextColor(ColorToRGB(fFont.Color()));
    if (node == fSelected) {
      c->SetBrushColor(ColorToRGB(focused ? clHighlight : clBtnFace));
      c->SetTextColor(ColorToRGB(focused ? clHighlightText : clWindowText));
    }
    bool images = true, draw = true;
    if (IsCustomDrawn(dtItem, cdPrePaint)) draw = CustomDrawItem(node, state, cdPrePaint, images);
    if (draw) {
      const int x = NodeX(node);
      const TRect text = Rect(x, y, x + ZvTextMetrics().TextWidth(fFont, node->Text()) + 2 * kTreeTextPad, y + h);
      c->FillRect(text);
      TRect box = Rect(text.Left + kTreeTextPad, y, text.Right, y + h);
      c->DrawText(node->Text(), box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      if (buttons && node->HasChildren() && (node->Level() > 0 || fShowRoot))
        DrawButton(c, Rect(x - fIndent, y, x, y + h), node->Expanded());
    }
    if (IsCustomDrawn(dtItem, cdPostPaint)) CustomDrawItem(node, state, cdPostPaint, images);
  }
}

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (CanFocus()) SetFocus();
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  TTreeNode* node = GetNodeAt(X, Y);
  if (!node) return;
  const int x = NodeX(node);
  if (node->HasChildren() && X >= x - fIndent && X < x && (node->Level() > 0 || fShowRoot)) {
    node->SetExpanded(!node->Expanded());
    return;
  }
  SetSelected(node);
}

void TCustomTreeView::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL: {
      const int bar = Message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
      int pos = bar == SB_VERT ? fTopIndex : fHorzPos;
      if (!ZvScrollMessagePos(Handle(), bar, Message.WParam, bar == SB_VERT ? 1 : 10, pos)) return;
      ScrollTo(bar, std::max(pos, 0));
      Message.Result = 0;
      return;
    }
    case WM_KEYDOWN: {
      std::vector<TTreeNode*> rows = VisibleNodes();
      auto at = std::find(rows.begin(), rows.end(), fSelected);
      const int i = at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
      switch (Message.WParam) {
        case VK_DOWN:
          if (i + 1 < static_cast<int>(rows.size())) SetSelected(rows[static_cast<size_t>(i + 1)]);
          return;
        case VK_UP:
          if (i > 0) SetSelected(rows[static_cast<size_t>(i - 1)]);
          return;
        case VK_RIGHT:
          if (fSelected) fSelected->SetExpanded(true);
          return;
        case VK_LEFT:
          if (fSelected && fSelected->Expanded()) fSelected->SetExpanded(false);
          else if (fSelected && fSelected->Parent()) SetSelected(fSelected->Parent());
          return;
        default: break;
      }
      break;
    }
    case WM_SIZE:
      TCustomControl::Dispatch(Message);
      UpdateScrollBars();
      return;
    default: break;
  }
  TCustomControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Rich edit: the text read from its lines (rich or plain), laid out into a
// rectangle at a device's resolution and drawn on a metafile canvas.

// The rich edit's layout (its own namespace: the file compiles in batches
// with others).
namespace zv_rich_layout {

// One piece of a line: a word with its blanks, a tab or nothing (an empty
// paragraph), in one font.
struct TPiece {
  UnicodeString Text;
  TFont Font;
  int Width = 0, Height = 0;
  int First = 0;   // index of its first character in the text
  bool Tab = false;
};

struct TLine {
  std::vector<TPiece> Pieces;
  int Width = 0, Height = 0;
  int End = 0;  // index after its last character (its paragraph mark included)
};

TFont FontOf(const TZvRichRun& ARun, int ALogPixelsY) {
  TFont f;
  f.SetName(ARun.FontName);
  f.SetHeight(-std::max(1, ARun.HalfPoints * ALogPixelsY / 144));
  TFontStyles st;
  if (ARun.Bold) st.Include(fsBold);
  if (ARun.Italic) st.Include(fsItalic);
  if (ARun.Underline) st.Include(fsUnderline);
  f.SetStyle(st);
  f.SetColor(ARun.Color);
  return f;
}

// The lines of one paragraph from character AFrom of it, broken at words
// to AWidth pixels; AStart is the paragraph's first index in the text.
std::vector<TLine> LayOut(const TZvRichParagraph& APara, int AStart, int AFrom, int AWidth, int ALogPixelsX,
                          int ALogPixelsY, const TFont& ADefault) {
  std::vector<TPiece> pieces;
  int index = AStart;
  for (const TZvRichRun& run : APara.Runs) {
    const TFont font = FontOf(run, ALogPixelsY);
    for (size_t i = 0; i < run.Text.size();) {
      TPiece p;
      p.Font = font;
      p.First = index + static_cast<int>(i);
      const char16_t c = run.Text[i];
      if (c == u'\t' || c == u'\v') {
        p.Text = UnicodeString(1, c);
        p.Tab = c == u'\t';
        ++i;
      } else {
        size_t j = i;
        while (j < run.Text.size() && run.Text[j] != u' ' && run.Text[j] != u'\t' && run.Text[j] != u'\v') ++j;
        while (j < run.Text.size() && run.Text[j] == u' ') ++j;
        p.Text = run.Text.substr(i, j - i);
        i = j;
      }
      if (p.First + static_cast<int>(p.Text.size()) <= AStart + AFrom) continue;  // printed before
      if (p.First < AStart + AFrom) {
        p.Text = p.Text.substr(static_cast<size_t>(AStart + AFrom - p.First));
        p.First = AStart + AFrom;
      }
      p.Height = ZvTextMetrics().TextHeight(font);
      p.Width = p.Tab || p.Text == u"\v" ? 0 : ZvTextMetrics().TextWidth(font, p.Text);
      pieces.push_back(std::move(p));
    }
    index += static_cast<int>(run.Text.size());
  }
  const int end = AStart + static_cast<int>(APara.Text().size()) + 1;  // the paragraph mark
  const int tabStop = std::max(1, ALogPixelsX / 2);
  std::vector<TLine> lines(1);
  for (TPiece& p : pieces) {
    TLine* line = &lines.back();
    if (p.Tab) p.Width = tabStop - line->Width % tabStop;
    // A word that overflows starts a new line, unless it is the first.
    if (!line->Pieces.empty() && line->Width + p.Width > AWidth) {
      line->End = p.First;
      lines.emplace_back();
      line = &lines.back();
      if (p.Tab) p.Width = tabStop;
    }
    line->Width += p.Width;
    line->Height = std::max(line->Height, p.Height);
    const bool forced = p.Text == u"\v";
    line->Pieces.push_back(std::move(p));
    if (forced) {
      line->End = line->Pieces.back().First + 1;
      lines.emplace_back();
    }
  }
  lines.back().End = end;
  for (TLine& l : lines)
    if (l.Height == 0) {
      TFont f = APara.Runs.empty() ? ADefault : FontOf(APara.Runs.back(), ALogPixelsY);
      l.Height = ZvTextMetrics().TextHeight(f);
    }
  return lines;
}

int Pixels(int ATwips, int ALogPixels) { return static_cast<int>(static_cast<int64_t>(ATwips) * ALogPixels / 1440); }

// Rich text as the reader's bytes: characters beyond ASCII become \uN.
std::string RtfBytes(const UnicodeString& AText) {
  std::string out;
  out.reserve(AText.size());
  for (char16_t c : AText) {
    if (c < 0x80) out += static_cast<char>(c);
    else out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
  }
  return out;
}

}  // namespace zv_rich_layout


TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TCustomMemo(AOwner) {}

TCustomRichEdit::~TCustomRichEdit() = default;

void TCustomRichEdit::SetAlignment(TAlignment AValue) {
  fAlignment = AValue;
  fDocument.reset();
  Invalidate();
}

void TCustomRichEdit::SetZoom(int AValue) {
  fZoom = std::clamp(AValue, 1, 6400);
  Invalidate();
}

const TZvRichDocument& TCustomRichEdit::Document() {
  // The edit's own text: the lines split it anew on every call.
  const UnicodeString& text = Text();
  if (!fDocument || text != fDocumentText) {
    const std::string bytes = zv_rich_layout::RtfBytes(text);
    fDocument = std::make_unique<TZvRichDocument>(ZvIsRtf(bytes) ? ZvReadRtf(bytes) : ZvPlainRichDocument(text));
    if (!ZvIsRtf(bytes)) {
      // Plain text takes the control's font.
      for (TZvRichParagraph& p : fDocument->Paragraphs) {
        p.Alignment = fAlignment == taRightJustify ? raRight : fAlignment == taCenter ? raCenter : raLeft;
        for (TZvRichRun& r : p.Runs) {
          r.FontName = Font().Name();
          r.HalfPoints = std::max(2, Font().Size(96) * 2);
          r.Bold = Font().Style().Contains(fsBold);
          r.Italic = Font().Style().Contains(fsItalic);
          r.Underline = Font().Style().Contains(fsUnderline);
          r.Color = Font().Color() == clWindowText ? clBlack : Font().Color();
        }
      }
    }
    fDocumentText = text;
    fParagraphStarts.clear();
    int at = 0;
    for (const TZvRichParagraph& p : fDocument->Paragraphs) {
      fParagraphStarts.push_back(at);
      at += static_cast<int>(p.Text().size()) + 1;
    }
    fTextLen = std::max(0, at - 1);
  }
  return *fDocument;
}

int TCustomRichEdit::GetTextLen() {
  Document();
  return fTextLen;
}

int TCustomRichEdit::FormatRange(const FORMATRANGE* ARange, bool ARender) {
  if (!ARange) {
    fDocument.reset();
    fDocumentText.clear();
    return 0;
  }
  namespace L = zv_rich_layout;
  const TZvRichDocument& doc = Document();
  const int lpx = std::max(1, ARange->LogPixelsX), lpy = std::max(1, ARange->LogPixelsY);
  const TRect rc = Rect(L::Pixels(ARange->rc.Left, lpx), L::Pixels(ARange->rc.Top, lpy),
                        L::Pixels(ARange->rc.Right, lpx), L::Pixels(ARange->rc.Bottom, lpy));
  const int textLen = fTextLen;
  const int from = std::clamp(ARange->chrg.cpMin, 0, textLen + 1);
  const int to = ARange->chrg.cpMax < 0 ? textLen + 1 : std::min(ARange->chrg.cpMax, textLen + 1);
  TFont plain;
  plain.SetSize(12, lpy);
  TMetafileCanvas* c = ARender ? ARange->hdc : nullptr;
  int y = rc.Top;
  // The paragraph holding the range's first character.
  const size_t after =
      std::upper_bound(fParagraphStarts.begin(), fParagraphStarts.end(), from) - fParagraphStarts.begin();
  for (size_t pi = after > 0 ? after - 1 : 0; pi < doc.Paragraphs.size(); ++pi) {
    const TZvRichParagraph& para = doc.Paragraphs[pi];
    const int start = fParagraphStarts[pi];
    for (const L::TLine& line : L::LayOut(para, start, std::max(0, from - start), rc.Width(), lpx, lpy, plain)) {
      const int first = line.Pieces.empty() ? std::max(from, start) : line.Pieces.front().First;
      if (first >= to) return first;
      if (y + line.Height > rc.Bottom) return first;
      if (c) {
        int x = rc.Left;
        if (para.Alignment == raRight) x = rc.Right - line.Width;
        else if (para.Alignment == raCenter) x = rc.Left + (rc.Width() - line.Width) / 2;
        c->Brush.SetStyle(bsClear);
        for (const L::TPiece& p : line.Pieces) {
          if (!p.Tab && p.Text != u"\v") {
            c->Font = p.Font;
            // The pieces stand on the line's bottom.
            c->TextOut(x, y + line.Height - p.Height, p.Text);
          }
          x += p.Width;
        }
      }
      y += line.Height;
    }
  }
  return textLen + 1;
}

void TCustomRichEdit::DefaultHandler(TMessage& Message) {
  if (Message.Msg == EM_FORMATRANGE) {
    Message.Result = FormatRange(reinterpret_cast<const FORMATRANGE*>(Message.LParam), Message.WParam != 0);
    return;
  }
  TCustomMemo::DefaultHandler(Message);
}

// ---------------------------------------------------------------------------
// TListView

namespace {
constexpr int kListTextPad = 4;
}  // namespace

void TListColumn::SetCaption(const UnicodeString& AValue) {
  fCaption = AValue;
  fOwner->Invalidate();
}

void TListColumn::SetWidth(int AValue) {
  fWidth = std::max(AValue, 0);
  fOwner->ItemsChanged();
}

void TListColumn::SetAlignment(TAlignment AValue) {
  fAlignment = AValue;
  fOwner->Invalidate();
}

TListColumn* TListColumns::Add() {
  fItems.push_back(std::make_unique<TListColumn>(fOwner, Count()));
  fOwner->ItemsChanged();
  return fItems.back().get();
}

void TListColumns::Clear() {
  fItems.clear();
  fOwner->ItemsChanged();
}

TCustomListView* TListItem::ListView() const { return fOwner->Owner(); }
bool TListItem::Selected() const { return ListView()->ItemIndex() == fIndex; }
void TListItem::SetSelected(bool AValue) {
  if (AValue) ListView()->SetItemIndex(fIndex);
  else if (Selected()) ListView()->SetItemIndex(-1);
}
bool TListItem::Focused() const { return ListView()->FocusedIndex() == fIndex; }
void TListItem::SetFocused(bool AValue) {
  if (AValue) ListView()->SetFocusedIndex(fIndex);
  else if (Focused()) ListView()->SetFocusedIndex(-1);
}
void TListItem::MakeVisible(bool APartialOK) {
  (void)APartialOK;
  ListView()->MakeVisible(fIndex);
}

void TListItems::SetCount(int AValue) {
  AValue = std::max(AValue, 0);
  if (!fOwner->OwnerData()) {
    while (static_cast<int>(fItems.size()) < AValue) Add();
    if (static_cast<int>(fItems.size()) > AValue) fItems.resize(static_cast<size_t>(AValue));
  }
  fCount = AValue;
  if (fOwner->fItemIndex >= fCount) fOwner->fItemIndex = -1;
  if (fOwner->fFocusedIndex >= fCount) fOwner->fFocusedIndex = -1;
  if (fUpdates == 0) fOwner->ItemsChanged();
}

TListItem* TListItems::Add() {
  fItems.push_back(std::make_unique<TListItem>(this, static_cast<int>(fItems.size())));
  fCount = static_cast<int>(fItems.size());
  if (fUpdates == 0) fOwner->ItemsChanged();
  return fItems.back().get();
}

void TListItems::Clear() {
  fItems.clear();
  fCount = 0;
  fOwner->fItemIndex = fOwner->fFocusedIndex = -1;
  fOwner->fTopIndex = 0;
  if (fUpdates == 0) fOwner->ItemsChanged();
}

TListItem* TListItems::Item(int AIndex) {
  if (AIndex < 0 || AIndex >= fCount) throw EListError(u"List index out of bounds (" + IntToStr(AIndex) + u")");
  if (!fOwner->OwnerData()) return fItems[static_cast<size_t>(AIndex)].get();
  if (!fData) fData = std::make_unique<TListItem>(this, AIndex);
  fData->fIndex = AIndex;
  fOwner->FillItem(fData.get());
  return fData.get();
}

void TListItems::EndUpdate() {
  if (fUpdates > 0 && --fUpdates == 0) fOwner->ItemsChanged();
}

TCustomListView::TCustomListView(TComponent* AOwner)
    : TCustomControl(AOwner),
      fColumns(std::make_unique<TListColumns>(this)),
      fItems(std::make_unique<TListItems>(this)) {
  SetBounds(0, 0, 250, 150);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomListView::~TCustomListView() {
  OnData = nullptr;
  OnSelectItem = nullptr;
  OnCustomDrawItem = nullptr;
  OnCustomDrawSubItem = nullptr;
}

void TCustomListView::SetViewStyle(TViewStyle AValue) {
  fViewStyle = AValue;
  ItemsChanged();
}

void TCustomListView::SetOwnerData(bool AValue) {
  if (fOwnerData == AValue) return;
  fItems->Clear();
  fOwnerData = AValue;
}

void TCustomListView::SetRowSelect(bool AValue) {
  fRowSelect = AValue;
  Invalidate();
}

void TCustomListView::SetHideSelection(bool AValue) {
  fHideSelection = AValue;
  Invalidate();
}

void TCustomListView::SetBorderStyle(TBorderStyle AValue) {
  if (fBorderStyle == AValue) return;
  fBorderStyle = AValue;
  if (HandleAllocated()) RecreateWnd();
}

void TCustomListView::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  if (fBorderStyle == TFormBorderStyle::bsSingle) AParams.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListView::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollBars();
}

TRect TCustomListView::ClientRect() {
  TRect r;
  if (HandleAllocated() && GetClientRect(Handle(), r)) return r;
  return TCustomControl::ClientRect();
}

void TCustomListView::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  UpdateScrollBars();
}

void TCustomListView::ItemsChanged() {
  if (fItems && fItems->Updating()) return;
  UpdateScrollBars();
  Invalidate();
}

void TCustomListView::FillItem(TListItem* AItem) {
  AItem->SetCaption(u"");
  AItem->SubItems().Clear();
  if (OnData) OnData(this, AItem);
}

int TCustomListView::ItemHeight() { return std::max(17, ZvTextMetrics().TextHeight(Font()) + 4); }
int TCustomListView::HeaderHeight() {
  return fViewStyle == vsReport ? ZvTextMetrics().TextHeight(Font()) + 8 : 0;
}

int TCustomListView::VisibleRowCount() {
  return std::max((ClientRect().Height() - HeaderHeight()) / ItemHeight(), 1);
}

int TCustomListView::RowAt(int Y) {
  const int y = Y - HeaderHeight();
  if (y < 0) return -1;
  const int row = fTopIndex + y / ItemHeight();
  return row < fItems->Count() ? row : -1;
}

TListItem* TCustomListView::Selected() {
  return fItemIndex >= 0 && fItemIndex < fItems->Count() ? fItems->Item(fItemIndex) : nullptr;
}

TListItem* TCustomListView::ItemFocused() {
  return fFocusedIndex >= 0 && fFocusedIndex < fItems->Count() ? fItems->Item(fFocusedIndex) : nullptr;
}

void TCustomListView::SetItemIndex(int AValue) {
  if (AValue >= fItems->Count()) AValue = -1;
  SelectRow(std::max(AValue, -1));
}

void TCustomListView::SetFocusedIndex(int AValue) {
  fFocusedIndex = AValue >= 0 && AValue < fItems->Count() ? AValue : -1;
  Invalidate();
}

void TCustomListView::SelectRow(int AIndex) {
  if (AIndex == fItemIndex) return;
  const int old = fItemIndex;
  fItemIndex = AIndex;
  Invalidate();
  if (!OnSelectItem) return;
  if (old >= 0 && old < fItems->Count()) OnSelectItem(this, fItems->Item(old), false);
  if (AIndex >= 0) OnSelectItem(this, fItems->Item(AIndex), true);
}

void TCustomListView::MakeVisible(int AIndex) {
  if (AIndex < 0 || AIndex >= fItems->Count()) return;
  const int page = VisibleRowCount();
  if (AIndex < fTopIndex) fTopIndex = AIndex;
  else if (AIndex >= fTopIndex + page) fTopIndex = AIndex - page + 1;
  UpdateScrollBars();
  Invalidate();
}

void TCustomListView::UpdateScrollBars() {
  if (!HandleAllocated() || fUpdatingBars || !fItems) return;
  fUpdatingBars = true;
  try {
    const int count = fItems->Count();
    const int page = VisibleRowCount();
    fTopIndex = std::clamp(fTopIndex, 0, std::max(count - page, 0));
    SCROLLINFO v;
    v.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    v.nMin = 0, v.nMax = std::max(count - 1, 0), v.nPage = static_cast<UINT>(page), v.nPos = fTopIndex;
    if (count > page) SetScrollInfo(Handle(), SB_VERT, v, true);
    else ShowScrollBar(Handle(), SB_VERT, false);
  } catch (...) {
    fUpdatingBars = false;
    throw;
  }
  fUpdatingBars = false;
}

void TCustomListView::PaintHeader(TZvCanvas* C, int AWidth) {
  TCustomStyleServices* style = StyleServices();
  const int h = HeaderHeight();
  int x = 0;
  auto section = [&](const TRect& r) -> TColor {
    if (style->Enabled()) {
      TThemedElementDetails d = style->GetElementDetails(thHeaderItemNormal);
      const int saved = C->SaveDC();
      style->DrawElement(C, d, r, &r);
      C->RestoreDC(saved);
      TColor text = clNone;
      if (ZvGetElementColor(style, d, ecTextColor, text) && text != clNone) return text;
      return style->GetStyleFontColor(sfHeaderSectionTextNormal);
    }
    C->SetBrushColor(ColorToRGB(clBtnFace));
    C->FillRect(r);
    TRect edge = r;
    DrawEdge(C, edge, BDR_RAISEDINNER, BF_RECT);
    return ColorToRGB(clBtnText);
  };
  for (int i = 0; i < fColumns->Count() && x < AWidth; ++i) {
    TListColumn* col = fColumns->Item(i);
    const TRect r = Rect(x, 0, x + col->Width(), h);
    x = r.Right;
    if (r.Width() == 0) continue;
    C->SetTextColor(section(r));
    C->SetFont(ZvCanvasFont(fFont));
    TRect text = Rect(r.Left + kListTextPad, r.Top, r.Right - kListTextPad, r.Bottom);
    uint32_t flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (col->Alignment() == taRightJustify) flags |= DT_RIGHT;
    else if (col->Alignment() == taCenter) flags |= DT_CENTER;
    C->DrawText(col->Caption(), text, flags);
  }
  if (x < AWidth) section(Rect(x, 0, AWidth, h));
}

void TCustomListView::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TCustomStyleServices* style = StyleServices();
  const bool custom = TStyleManager::IsCustomStyleActive();
  const TRect client = ClientRect();
  const TColor window = custom ? style->GetStyleColor(scListView) : ColorToRGB(fColor);
  const TColor text = custom ? style->GetStyleFontColor(sfWindowTextNormal) : ColorToRGB(fFont.Color());
  c->SetFont(ZvCanvasFont(fFont));
  c->SetBrushColor(window);
  c->FillRect(client);
  const int top = HeaderHeight();
  if (fViewStyle == vsReport) PaintHeader(c, client.Width());
  fItemCanvas = std::make_unique<TCanvas>(c);
  const int h = ItemHeight();
  const bool focused = Focused();
  const int columns = fViewStyle == vsReport ? fColumns->Count() : std::min(fColumns->Count(), 1);
  for (int i = fTopIndex, y = top; i < fItems->Count() && y < client.Bottom; ++i, y += h) {
    TListItem* item = fItems->Item(i);
    const bool selected = i == fItemIndex && (focused || !fHideSelection);
    TCustomDrawState state;
    if (i == fItemIndex) state.Include(cdsSelected);
    if (i == fFocusedIndex && focused) state.Include(cdsFocused);
    TColor back = window, fore = text;
    bool draw = true;
    if (OnCustomDrawItem) {
      fItemCanvas->Brush.SetColor(window);
      fItemCanvas->Font.SetColor(text);
      OnCustomDrawItem(this, item, state, draw);
      back = fItemCanvas->Brush.Color(), fore = fItemCanvas->Font.Color();
    }
    if (!draw) continue;
    int x = 0;
    for (int k = 0; k < std::max(columns, 1); ++k) {
      const int w = columns > 0 ? fColumns->Item(k)->Width() : client.Width();
      const TRect cell = Rect(x, y, x + w, y + h);
      x = cell.Right;
      TColor cellBack = back, cellFore = fore;
      if (k > 0 && OnCustomDrawSubItem) {
        bool sub = true;
        fItemCanvas->Brush.SetColor(back);
        fItemCanvas->Font.SetColor(fore);
        OnCustomDrawSubItem(this, item, k, state, sub);
        if (!sub) continue;
        cellBack = fItemCanvas->Brush.Color(), cellFore = fItemCanvas->Font.Color();
      }
      if (selected && (k == 0 || fRowSelect)) {
        cellBack = focused ? style->GetSystemColor(clHighlight) : style->GetSystemColor(clBtnFace);
        cellFore = focused ? style->GetSystemColor(clHighlightText) : style->GetSystemColor(clWindowText);
      }
      if (cell.Width() == 0) continue;
      c->SetBrushColor(ColorToRGB(cellBack));
      c->FillRect(cell);
      c->SetTextColor(ColorToRGB(cellFore));
      const UnicodeString& s =
          k == 0 ? item->Caption() : (k - 1 < item->SubItems().Count() ? item->SubItems()[k - 1] : UnicodeString());
      TRect box = Rect(cell.Left + kListTextPad, cell.Top, cell.Right - kListTextPad, cell.Bottom);
      uint32_t flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
      const TAlignment a = columns > 0 ? fColumns->Item(k)->Alignment() : taLeftJustify;
      if (a == taRightJustify) flags |= DT_RIGHT;
      else if (a == taCenter) flags |= DT_CENTER;
      c->DrawText(s, box, flags);
    }
    if (i == fFocusedIndex && focused) {
      TCanvas frame(c);
      frame.DrawFocusRect(Rect(0, y, fRowSelect ? x : (columns > 0 ? fColumns->Item(0)->Width() : x), y + h));
    }
  }
  fItemCanvas.reset();
}

void TCustomListView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The second press of a double click leaves the focus where the double
  // click put it.
  if (!(Shift & ssDouble) && CanFocus()) SetFocus();
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft && Button != mbRight) return;
  if (fViewStyle == vsReport && Y >= 0 && Y < HeaderHeight()) {
    if (Button != mbLeft) return;
    for (int i = 0, x = 0; i < fColumns->Count(); ++i) {
      x += fColumns->Item(i)->Width();
      if (X < x) {
        if (OnColumnClick) OnColumnClick(this, fColumns->Item(i));
        return;
      }
    }
    return;
  }
  const int row = RowAt(Y);
  if (row < 0) return;
  fFocusedIndex = row;
  SelectRow(row);
}

void TCustomListView::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_VSCROLL: {
      int pos = fTopIndex;
      if (!ZvScrollMessagePos(Handle(), SB_VERT, Message.WParam, 1, pos)) return;
      fTopIndex = std::max(pos, 0);
      UpdateScrollBars();
      Invalidate();
      Message.Result = 0;
      return;
    }
    case WM_KEYDOWN: {
      const int count = fItems->Count();
      if (count == 0) break;
      int row = fFocusedIndex >= 0 ? fFocusedIndex : fItemIndex;
      switch (Message.WParam) {
        case VK_DOWN: row = std::min(row + 1, count - 1); break;
        case VK_UP: row = std::max(row - 1, 0); break;
        case VK_NEXT: row = std::min(row + VisibleRowCount(), count - 1); break;
        case VK_PRIOR: row = std::max(row - VisibleRowCount(), 0); break;
        case VK_HOME: row = 0; break;
        case VK_END: row = count - 1; break;
        default: row = -2; break;
      }
      if (row == -2) break;
      fFocusedIndex = row;
      SelectRow(row);
      MakeVisible(row);
      break;
    }
    case WM_SIZE:
      TCustomControl::Dispatch(Message);
      UpdateScrollBars();
      return;
    default: break;
  }
  TCustomControl::Dispatch(Message);
}

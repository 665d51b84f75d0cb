/*
 * Draws and runs a tabbed container whose strip has its own metrics, and tells the containers
 * around it to carry the strip's colour on. Style and font changes send the caption font to the
 * window, so tabs are measured in the font the hook later draws with. The hook finds the control
 * it paints through Control(), reads the metrics and state from it, fills the background round the
 * page area, draws the tabs and then registers the band with the parents. That registration is
 * released again before the window is destroyed. Page control and sheet each keep a lazily made
 * executor that answers overlap calls from controls inside them. The hook takes effect once the
 * initialization function at the end has registered it.
 */
#include "uZCLPageControl.h"

#include <algorithm>
#include <cmath>

#include "Forms.h"
#include "Themes.h"
#include "TypInfo.h"
#include "WinApi.h"
#include "iDPIScaling.h"
#include "iZCLDialogs.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "iZRLScope.h"
#include "uHelperTCanvas.h"
#include "uHelperTTabControlStyleHook.h"
#include "uHelperTWinControl.h"
#include "uZCLHookRegistry.h"
#include "iZRLStyle.h"
#include "uAppContext.h"
#include "uKvorStylesACe.h"
#include "uZCLOverlapControl.h"

namespace {

// Initialization calls not yet matched by a finalization; registration happens on the step from 0
// to 1 and is undone on the step back to 0.
int gPageControlUnitStarts = 0;

int PcScaled(int AValue) { return CFxDPIScaling::ScaleByFontHeight(AValue); }

bool PcCustomStyleDraws() { return !TStyleManager::StylesOff() && TStyleManager::IsCustomStyleActive(); }

// A colour of the framework's style (through the style slot's context);
// AFallback without a style manager there.
TColor PcNamed(const char16_t* AName, TColor AFallback) {
  // Each step may come back null: no context behind the current style, or no style manager in that
  // context. Either way the caller gets AFallback, so painting code can use the result without a
  // check.
  auto context = Supports<IZvApplicationContext>(CurrentStyle());
  IRef<IZvKvorStyleManagerACe> styles;
  if (context) styles = ZvQueryExtension<IZvKvorStyleManagerACe>(context);
  return styles ? styles->GetKVORColor(AName) : AFallback;
}

// TColor keeps blue in the high byte, so the band fallback 0xF3EEE9 is red E9, green EE, blue F3.
constexpr TColor kPcBlankFallback = 0xFFFFFF, kPcBandFallback = 0xF3EEE9;

TColor PcBlankColor() { return PcNamed(u"acl_BlankColor", kPcBlankFallback); }
TColor PcUnfocusedHighlight() { return PcNamed(u"acl_UnfocusedControlHighlightLight", kPcBandFallback); }

// Searches the whole subtree depth first, through plain containers too. AParent itself is not
// tested, so a page control passed in does not count as being inside itself.
bool PcHasPageControlInside(TWinControl* AParent) {
  for (int i = 0; i < AParent->ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(AParent->Controls(i));
    if (!w) continue;
    if (dynamic_cast<TZVclPageControl*>(w) || PcHasPageControlInside(w)) return true;
  }
  return false;
}

// The strip of a control between its edge on a side and R.
TRect PcSideStrip(const TRect& R, TZCLOverlappingDirection ASide, int W, int H) {
  // With W = 100, H = 50 and R = (10, 20, 90, 45), odLeft gives (0, 20, 10, 45) and the default
  // branch, used for the bottom, gives (10, 45, 90, 50). The strips leave out the corners, so two
  // neighbouring sides do not overlap.
  switch (ASide) {
    case odLeft: return Rect(0, R.Top, R.Left, R.Bottom);
    case odRight: return Rect(R.Right, R.Top, W, R.Bottom);
    case odTop: return Rect(R.Left, 0, R.Right, R.Top);
    default: return Rect(R.Left, R.Bottom, R.Right, H);
  }
}

TRect PcMovedClientRect(TWinControl* AControl, const TRect& AClient, TPoint AOrigin, TPoint AScreen) {
  // AOrigin is the screen position of the client area's corner and AScreen that of the control's
  // own corner. Their difference is the width of the non-client edge, so the result is the client
  // rectangle measured from the control's outer corner.
  const int dx = AOrigin.X - AScreen.X, dy = AOrigin.Y - AScreen.Y;
  return Rect(AClient.Left + dx, AClient.Top + dy, AClient.Right + dx, AClient.Bottom + dy);
}

// The two sides of the band the containers around continue.
void PcBandSides(TTabPosition APosition, TZCLOverlappingDirection& AFirst, TZCLOverlappingDirection& ASecond) {
  const bool across = APosition == tpTop || APosition == tpBottom;
  AFirst = across ? odLeft : odTop;
  ASecond = across ? odRight : odBottom;
}

}  // namespace

// ---------------------------------------------------------------------------
// TZCLCustPageControl

int TZCLCustPageControl::TabIndexToPageIndex(int ATabIndex) {
  // Every hidden page met on the way pushes the target one page further, and the loop bound moves
  // with it. With pages shown, hidden, shown, tab 1 starts at result 1, page 1 raises it to 2, and
  // page 2 is the answer. Tab 2 ends up at 3, past the last page, and gives -1.
  if (ATabIndex < 0) return -1;
  int result = ATabIndex;
  for (int i = 0; i <= result; ++i) {
    // Past the last page: no page shows that tab.
    if (i >= PageCount()) return -1;
    if (!Pages(i)->TabVisible()) ++result;
  }
  return result;
}

// ---------------------------------------------------------------------------
// TZCLPageControl

TZCLPageControl::TZCLPageControl(TComponent* AOwner) : TZCLCustPageControl(AOwner) {}

// Hands out the listed interfaces on the object itself. _AddRef and _Release return -1 without
// counting, so an interface reference does not keep the control alive; its lifetime stays with its
// owner.
HRESULT TZCLPageControl::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZCLOverlappedControlInfo, IZCLOverlappedControl, IZCLPageControl, IZvWinControl>(
      this, iid, obj);
}

void TZCLPageControl::SetExpandTabsToTop(bool AValue) {
  // The flag moves the drawn rectangle in the hook's DrawTab and not the tab metrics, so a repaint
  // is enough.
  if (fExpandTabsToTop == AValue) return;
  fExpandTabsToTop = AValue;
  Invalidate();
}

// Looks at every ancestor and not just the direct parent, because panels or sheets may lie between
// two page controls. The test is for the base class, so page controls other than this one count as
// well.
bool TZCLPageControl::IsNested() const {
  for (TWinControl* p = Parent(); p; p = p->Parent())
    if (dynamic_cast<TZVclPageControl*>(p)) return true;
  return false;
}

bool TZCLPageControl::Uppermost() const { return !fActivePage || !PcHasPageControlInside(fActivePage); }

bool TZCLPageControl::ActiveTabHidden() const { return fActivePage && !fActivePage->TabVisible(); }

bool TZCLPageControl::InModalDialogLook() const {
  for (TWinControl* p = Parent(); p; p = p->Parent())
    if (dynamic_cast<IZvModalDialogLook*>(p)) return true;
  return false;
}

TRect TZCLPageControl::TabBandRect() {
  // The rows are multiplied in before scaling, so rounding happens once. std::max keeps a band of
  // one row when RowCount is 0. At 96 DPI two rows of 45 give a band 90 deep.
  const int band = PcScaled(fStyledTabHeight * std::max(1, RowCount()));
  TRect r = Rect(0, 0, Width(), Height());
  switch (TabPosition()) {
    case tpTop: r.Bottom = band; break;
    case tpBottom: r.Top = r.Bottom - band; break;
    case tpLeft: r.Right = band; break;
    case tpRight: r.Left = r.Right - band; break;
  }
  return r;
}

// The value 0 stands for "no special colour", which means that pure black cannot be chosen as one.
TColor TZCLPageControl::BandColor() { return fTabSpecialColor != 0 ? fTabSpecialColor : PcUnfocusedHighlight(); }

void TZCLPageControl::SetActivePageIndex(int AValue) {
  // Read before the inherited setter runs, since that call changes it. The comparison uses the
  // requested index, so asking for the page already shown does not refresh the tabs.
  const int before = ActivePageIndex();
  TZCLCustPageControl::SetActivePageIndex(AValue);
  if (AValue != before) RefreshTabs();
}

int TZCLPageControl::DetermineTabHeight() {
  // The styled metrics apply just while a custom style draws; otherwise the inherited height
  // stands. The value therefore changes with the style, which is why Dispatch calls UpdateTabSize
  // on a style change.
  return PcCustomStyleDraws() ? PcScaled(fStyledTabHeight) : TZCLCustPageControl::DetermineTabHeight();
}

int TZCLPageControl::DetermineTabPadding() {
  return PcCustomStyleDraws() ? PcScaled(fStyledTabPadding) : TZCLCustPageControl::DetermineTabPadding();
}

void TZCLPageControl::CreateWnd() {
  // The window must exist first: SendCaptionFont returns at once without a handle.
  TZCLCustPageControl::CreateWnd();
  SendCaptionFont();
}

// Works on a local font, so the control's own Font keeps its size. The message carries the address
// of that local, which is valid only until this method returns. The size set here must stay the
// one DrawTab uses, or captions no longer fit the tabs measured for them.
void TZCLPageControl::SendCaptionFont() {
  if (!HandleAllocated()) return;
  TFont captions = Font();
  // The styled painter draws every caption at one point size.
  if (StyleServices()->Enabled() && PcCustomStyleDraws()) captions.SetSize(fStyledTabFontSize, Screen()->PixelsPerInch());
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(&captions));
}

TZvclTabSheetClass TZCLPageControl::GetTabSheetClass() {
  // Pages the control creates through this factory are TZCLTabSheet objects, which the guarded
  // activation and the sheet margins rely on.
  return [](TComponent* AOwner) -> TZvclTabSheet* { return new TZCLTabSheet(AOwner); };
}

// OnChanging may clear the flag, and then nothing changes and OnChange stays silent. Asking for
// the active page returns true without raising either event. A null APage while a page is active
// goes through the same steps.
bool TZCLPageControl::ZvSetActivePage(TZCLTabSheet* APage) {
  bool allow = true;
  if (APage == fActivePage) return true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return false;
  SetActivePage(APage);
  if (OnChange) OnChange(this);
  return true;
}

bool TZCLPageControl::ZvSetActivePage(TWinControl* APage) {
  // Null is let through as a request for no page, while a control of another class raises
  // EInvalidCast. The typed pointer selects the other overload, so the events are raised there and
  // this method does not call itself.
  auto* sheet = dynamic_cast<TZCLTabSheet*>(APage);
  if (APage && !sheet) throw EInvalidCast(u"Invalid class typecast");
  return ZvSetActivePage(sheet);
}

// Nested sheets, sheets with a hidden tab and sheets in a modal dialog look fill their page area
// without margins. PaintBackground reads these margins back to place the blank strip beside the
// band, so the two must be changed together.
void TZCLPageControl::SetSheetMargins(TZCLTabSheet* ASheet) {
  // The sheet being shown is the one becoming active.
  if (IsNested() || !ASheet->TabVisible() || InModalDialogLook()) {
    ASheet->SetAlignWithMargins(false);
    return;
  }
  // The scaled 4 is taken off because PaintBackground adds the same amount to the margin: 6 + 4 =
  // 10 at 96 DPI. Scaling both numbers separately makes the sum exactly PcScaled(10) at other
  // resolutions. The tab side gets 0 so that the sheet meets the band.
  const int m = PcScaled(10) - PcScaled(4);
  TMargins margins{m, m, m, m};
  switch (TabPosition()) {
    case tpTop: margins.Top = 0; break;
    case tpBottom: margins.Bottom = 0; break;
    case tpLeft: margins.Left = 0; break;
    case tpRight: margins.Right = 0; break;
  }
  ASheet->Margins() = margins;
  ASheet->SetAlignWithMargins(true);
}

TPoint TZCLPageControl::GetScreenPosition() {
  // Left and Top are relative to the parent's client area, so the parent converts them. Without a
  // parent they are returned as they are.
  TPoint p{Left(), Top()};
  return Parent() ? Parent()->ClientToScreen(p) : p;
}

TRect TZCLPageControl::GetOverlapRect(const TRect& R, TZCLOverlappingDirection ASide) {
  TRect r = PcSideStrip(R, ASide, Width(), Height());
  // The strip stays off the tab band.
  const int tabs = GetTabHeight();
  // With tabs on top and a tab height of 45, a left strip starting at 10 is cut to start at 45. A
  // top strip lying wholly within the band comes out with its top below its bottom, which leaves
  // no area.
  switch (TabPosition()) {
    case tpTop: r.Top = std::max(r.Top, tabs); break;
    case tpBottom: r.Bottom = std::min(r.Bottom, Height() - tabs); break;
    case tpLeft: r.Left = std::max(r.Left, tabs); break;
    case tpRight: r.Right = std::min(r.Right, Width() - tabs); break;
  }
  return r;
}

TRect TZCLPageControl::GetWindowClientRect() {
  TRect r;
  // Inside another page control the active sheet's client area is the starting point; otherwise it
  // is the control's own.
  if (fActivePage && IsNested())
    r = PcMovedClientRect(this, fActivePage->ClientRect(), fActivePage->ClientToScreen(TPoint{0, 0}),
                        GetScreenPosition());
  else
    r = PcMovedClientRect(this, ClientRect(), ClientToScreen(TPoint{0, 0}), GetScreenPosition());
  const int s4 = PcScaled(4), band = PcScaled(fStyledTabHeight);
  // Every side loses 4, then the tab side loses the rest of one band, so 45 in all there and not
  // 49. An un-nested 400 x 300 client area with tabs on top and no non-client edge becomes (4, 45,
  // 396, 296) at 96 DPI.
  r.Left += s4, r.Top += s4, r.Right -= s4, r.Bottom -= s4;
  switch (TabPosition()) {
    case tpTop: r.Top += band - s4; break;
    case tpBottom: r.Bottom -= band - s4; break;
    case tpLeft: r.Left += band - s4; break;
    case tpRight: r.Right -= band - s4; break;
  }
  return r;
}

// Follows the same choice as the fill colour F in the hook's PaintBackground. Keep both in step,
// or the colour reported to the overlap code differs from the one on screen.
TColor TZCLPageControl::GetBackgroundColor() {
  if (fTabSpecialColor != 0) return fTabSpecialColor;
  if (ActiveTabHidden() || IsNested()) return PcBlankColor();
  return PcUnfocusedHighlight();
}

IZCLOverlappedControl* TZCLPageControl::Executor() {
  // Made on first use and then kept, so whatever it records lasts between calls. The returned
  // pointer is still owned by the control; callers must not release it.
  if (!fOverlappedExecutor) fOverlappedExecutor = MakeObj<TZCLOverlappedExecutor>(this);
  return fOverlappedExecutor.get();
}

bool TZCLPageControl::Overlap(HWND AHWND, TRect& ARect, TZCLOverlappingDirection ASide, TColor AColor) {
  return Executor()->Overlap(AHWND, ARect, ASide, AColor);
}
void TZCLPageControl::ReleaseOverlap(HWND AHWND, TZCLOverlappingDirection ASide) {
  Executor()->ReleaseOverlap(AHWND, ASide);
}
void TZCLPageControl::NotifyOverlappers() { Executor()->NotifyOverlappers(); }

UnicodeString TZCLPageControl::TabbedParentPath() { return TWinControlHelper::TabbedParentPath(this); }
bool TZCLPageControl::IsOnVisiblePage() { return TWinControlHelper::IsOnVisiblePage(this); }

// Has the same depth as TabBandRect but starts from the client rectangle and ends in screen
// coordinates. Only the corner is converted and the size is added afterwards.
TRect TZCLPageControl::ScreenTabBandRect() {
  TRect r = ClientRect();
  const int band = PcScaled(fStyledTabHeight * std::max(1, RowCount()));
  switch (TabPosition()) {
    case tpTop: r.Bottom = band; break;
    case tpBottom: r.Top = r.Bottom - band; break;
    case tpLeft: r.Right = band; break;
    case tpRight: r.Left = r.Right - band; break;
  }
  const TPoint tl = ClientToScreen(TPoint{r.Left, r.Top});
  return Rect(tl.X, tl.Y, tl.X + r.Width(), tl.Y + r.Height());
}

void TZCLPageControl::OverlapRequest(TZCLOverlappingDirection ASide) {
  // The overlapper lives for this one request. It is built with the current band position, so a
  // control that has moved passes on its new place.
  IRef<IZCLOverlapper> overlapper = MakeObj<TZCLOverlapper>(Handle(), ScreenTabBandRect());
  overlapper->OverlapParents(this, ASide, BandColor());
}

void TZCLPageControl::DestroyWnd() {
  // The release has to come before the inherited call, because both the handle and the screen
  // position of the band need the window. The two sides are the ones Paint registers; changing the
  // pair in one place means changing it in the other.
  if (HandleAllocated()) {
    try {
      IRef<IZCLOverlapper> overlapper = MakeObj<TZCLOverlapper>(fHandle, ScreenTabBandRect());
      TZCLOverlappingDirection first, second;
      PcBandSides(TabPosition(), first, second);
      overlapper->ReleaseParents(this, first);
      overlapper->ReleaseParents(this, second);
    } catch (const Exception&) {
      // The window goes whatever the containers answered.
    }
  }
  TZCLCustPageControl::DestroyWnd();
}

// Takes the cursor's position from the system and converts it to client coordinates. The zone is a
// fixed 45 scaled units deep on the tab side, edges included, and does not follow StyledTabHeight.
// Several rows, or a pointer outside the zone, end it without scrolling.
void TZCLPageControl::MouseWheel(int ADelta) {
  TPoint p;
  GetCursorPos(p);
  p = ScreenToClient(p);
  const int s = PcScaled(45), W = Width(), H = Height();
  bool inBand = false;
  switch (TabPosition()) {
    case tpTop: inBand = p.X >= 0 && p.X <= W && p.Y >= 0 && p.Y <= s; break;
    case tpBottom: inBand = p.X >= 0 && p.X <= W && p.Y >= H - s && p.Y <= H; break;
    case tpLeft: inBand = p.X >= 0 && p.X <= s && p.Y >= 0 && p.Y <= H; break;
    case tpRight: inBand = p.X >= W - s && p.X <= W && p.Y >= 0 && p.Y <= H; break;
  }
  if (!inBand || MultiLine()) return;
  // Ten tabs of 90 in a control 800 wide add up to 900 and scroll; eight add up to 720 and stay
  // put. A negative delta, the wheel turned towards the user, moves on by one step.
  int sum = 0;
  for (int i = 0, n = Tabs().Count(); i < n; ++i) sum += TabRect(i).Width();
  if (sum <= W) return;
  ScrollTabs(ADelta < 0 ? 1 : -1);
  Invalidate();
}

void TZCLPageControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEWHEEL:
      // The delta is the signed high word. 0xFF88 has to become -120; without the cast to int16_t
      // it would be 65416 and scroll the wrong way.
      MouseWheel(static_cast<int16_t>((Message.WParam >> 16) & 0xFFFF));
      return;
    case WM_ZV_STYLECHANGED:
      // The font goes first, then the tab size is worked out again, as both depend on whether a
      // custom style draws. The message still reaches the inherited handler afterwards.
      SendCaptionFont();
      UpdateTabSize();
      break;
    case CM_FONTCHANGED:
      // The inherited handler runs before the caption font is sent, so the caption font is the
      // last one set.
      TZCLCustPageControl::Dispatch(Message);
      SendCaptionFont();
      return;
    case WM_ZV_OVERLAPREQUEST:
      OverlapRequest(static_cast<TZCLOverlappingDirection>(Message.LParam));
      return;
    default: break;
  }
  TZCLCustPageControl::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// TZCLTabSheet

HRESULT TZCLTabSheet::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZCLOverlappedControlInfo, IZCLOverlappedControl, IZCLTabSheet, IZvWinControl,
                              IZvFrameControllerTabSheet>(this, iid, obj);
}

void TZCLTabSheet::DeactivatePage() {
  if (!ComponentState().Contains(csDestroying)) DoDeactivatePage();
}

void TZCLTabSheet::ActivatePage() {
  if (!ComponentState().Contains(csDestroying)) DoActivatePage();
}

// The state is tested first, so DoCanChange is not called on a sheet being destroyed, whose
// descendant parts may already be gone.
bool TZCLTabSheet::CanChange() { return ComponentState().Contains(csDestroying) || DoCanChange(); }

UnicodeString TZCLTabSheet::TabbedParentPath() { return TWinControlHelper::TabbedParentPath(this); }
bool TZCLTabSheet::IsOnVisiblePage() { return TWinControlHelper::IsOnVisiblePage(this); }

TPoint TZCLTabSheet::GetScreenPosition() {
  TPoint p{Left(), Top()};
  return Parent() ? Parent()->ClientToScreen(p) : p;
}

TRect TZCLTabSheet::GetOverlapRect(const TRect& R, TZCLOverlappingDirection ASide) {
  // A sheet has no tab band, so the strip needs no cutting as it does in the page control.
  return PcSideStrip(R, ASide, Width(), Height());
}

TRect TZCLTabSheet::GetWindowClientRect() {
  return PcMovedClientRect(this, ClientRect(), ClientToScreen(TPoint{0, 0}), GetScreenPosition());
}

// The same colour the hook gives the strip between the band and the sheet, so that the two join
// without a seam.
TColor TZCLTabSheet::GetBackgroundColor() { return PcBlankColor(); }

IZCLOverlappedControl* TZCLTabSheet::Executor() {
  if (!fOverlappedExecutor) fOverlappedExecutor = MakeObj<TZCLOverlappedExecutor>(this);
  return fOverlappedExecutor.get();
}

bool TZCLTabSheet::Overlap(HWND AHWND, TRect& ARect, TZCLOverlappingDirection ASide, TColor AColor) {
  return Executor()->Overlap(AHWND, ARect, ASide, AColor);
}
void TZCLTabSheet::ReleaseOverlap(HWND AHWND, TZCLOverlappingDirection ASide) {
  Executor()->ReleaseOverlap(AHWND, ASide);
}
void TZCLTabSheet::NotifyOverlappers() { Executor()->NotifyOverlappers(); }

void TZCLTabSheet::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_NCPAINT) {
    // The inherited painting of the non-client area comes first, so overlapping controls are
    // notified when it is done and not painted over by it.
    TZvclTabSheet::Dispatch(Message);
    NotifyOverlappers();
    return;
  }
  TZvclTabSheet::Dispatch(Message);
}

void TZCLTabSheet::DoShow() {
  // Margins are set before the inherited show, so the sheet appears in its final place. At design
  // time, or in a page control of another class, they are left alone.
  if (!ComponentState().Contains(csDesigning))
    if (auto* pc = dynamic_cast<TZCLPageControl*>(TTabSheet::PageControl())) pc->SetSheetMargins(this);
  TZvclTabSheet::DoShow();
}

// ---------------------------------------------------------------------------
// The painter

TZCLTabMarker ZCLTabMarker(int AStart, int ALength, int ACaptionWidth, int APct) {
  TZCLTabMarker m;
  // For a caption 60 wide, 20 per cent and a tab of 120 starting at 100, the length is floor(60 *
  // 1.2) = 72 and the start 100 + (60 - 36) = 124. A caption of 110 would need 132, is cut to 120
  // and starts at 100.
  m.Length = std::min(ALength, static_cast<int>(std::floor(ACaptionWidth * (100.0 + APct) / 100.0)));
  m.Start = AStart + static_cast<int>(std::floor(ALength / 2.0 - m.Length / 2.0));
  return m;
}

void TZCLPageControlStyleHook::WndProc(TMessage& Message) {
  if (Message.Msg == WM_ERASEBKGND) {
    // WParam carries a canvas object here, not a device context handle. Result 1 reports the
    // erasing as done, and marking the message handled keeps further processing from erasing
    // again.
    if (StyleServices()->Enabled()) PaintBackground(reinterpret_cast<TZvCanvas*>(Message.WParam));
    Message.Result = 1;
    SetHandled(true);
    return;
  }
  TTabControlStyleHook::WndProc(Message);
}

void TZCLPageControlStyleHook::PaintBackground(TZvCanvas* ACanvas) {
  auto* P = dynamic_cast<TZCLPageControl*>(Control());
  if (!ACanvas) return;
  if (!P || !PcCustomStyleDraws()) {
    TTabControlStyleHook::PaintBackground(ACanvas);
    return;
  }
  // F fills the whole control and B the band and the forced borders. They differ only without a
  // special colour, when the control is nested or its active tab is hidden; all fills below depend
  // on this choice.
  const bool hidden = P->ActiveTabHidden(), nested = P->IsNested();
  TColor F, B;
  if (P->TabSpecialColor() != 0)
    F = B = P->TabSpecialColor();
  else if (hidden || nested)
    F = PcBlankColor(), B = PcUnfocusedHighlight();
  else
    F = B = PcUnfocusedHighlight();
  // The canvas belongs to the caller, so its brush colour is put back at the end.
  const TColor saved = ACanvas->BrushColor();
  auto fill = [&](const TRect& R, TColor AColor) {
    ACanvas->SetBrushColor(ColorToRGB(AColor));
    ACanvas->FillRect(R);
  };
  const int W = P->Width(), H = P->Height();
  fill(Rect(0, 0, W, H), F);
  const TRect band = P->TabBandRect();
  const int s4 = PcScaled(4), s6 = PcScaled(6), TH = PcScaled(P->StyledTabHeight());
  // A nested control with a visible tab gets the band in its own colour over the blank ground. In
  // the other cases a blank strip 6 deep is laid along the band, inset by 4 plus the sheet's
  // margins. For a width of 400, tabs on top and margins of 6 it is (10, 45, 390, 51) at 96 DPI.
  if (nested && !hidden) {
    fill(band, B);
  } else {
    TTabSheet* sheet = P->ActivePage();
    TMargins m{0, 0, 0, 0};
    if (sheet && sheet->AlignWithMargins()) m = sheet->Margins();
    TRect strip;
    switch (P->TabPosition()) {
      case tpTop: strip = Rect(band.Left + s4 + m.Left, band.Bottom, band.Right - s4 - m.Right, band.Bottom + s6); break;
      case tpBottom: strip = Rect(band.Left + s4 + m.Left, band.Top - s6, band.Right - s4 - m.Right, band.Top); break;
      case tpLeft: strip = Rect(band.Right, band.Top + s4 + m.Top, band.Right + s6, band.Bottom - s4 - m.Bottom); break;
      case tpRight: strip = Rect(band.Left - s6, band.Top + s4 + m.Top, band.Left, band.Bottom - s4 - m.Bottom); break;
    }
    fill(strip, PcBlankColor());
  }
  // The border area: the tab side's edge moved in by two band heights.
  TRect Q = Rect(0, 0, W, H);
  switch (P->TabPosition()) {
    case tpTop: Q.Top += 2 * TH; break;
    case tpBottom: Q.Bottom -= 2 * TH; break;
    case tpLeft: Q.Left += 2 * TH; break;
    case tpRight: Q.Right -= 2 * TH; break;
  }
  // Top and bottom borders fill the strips of the left and right ones.
  if ((P->ForcedBorderLeft() || P->ForcedBorderTop()) && Q.Left <= s4) fill(Rect(Q.Left, Q.Top, s4, Q.Bottom), B);
  if (P->ForcedBorderRight() || P->ForcedBorderBottom()) fill(Rect(Q.Right - s4, Q.Top, Q.Right, Q.Bottom), B);
  ACanvas->SetBrushColor(saved);
}

void TZCLPageControlStyleHook::Paint(TZvCanvas* ACanvas) {
  auto* P = dynamic_cast<TZCLPageControl*>(Control());
  if (!ACanvas) return;
  if (!P) {
    TTabControlStyleHook::Paint(ACanvas);
    return;
  }
  // The background everywhere but the page area: four bands round it.
  const TRect D = TTabControlStyleHookHelper::DisplayRect(this);
  const int W = P->Width(), H = P->Height();
  const TRect around[] = {Rect(0, 0, W, D.Top), Rect(0, D.Bottom, W, H), Rect(0, D.Top, D.Left, D.Bottom),
                          Rect(D.Right, D.Top, W, D.Bottom)};
  for (const TRect& r : around) {
    if (r.Width() <= 0 || r.Height() <= 0) continue;
    // PaintBackground fills the entire control on each pass, and the clip keeps just one band of
    // it. The scope exit restores the clip even when painting throws; otherwise the next band
    // would be cut with this one.
    const int saved = ACanvas->SaveDC();
    ACanvas->IntersectClipRect(r);
    TZvScopeExit atEnd([&] { ACanvas->RestoreDC(saved); });
    PaintBackground(ACanvas);
  }
  // The selected tab is drawn last, because DrawTab widens the rectangles and a neighbour drawn
  // later could cover its marker or focus frame.
  const int selected = TabIndex();
  for (int i = 0, n = TabCount(); i < n; ++i)
    if (i != selected) DrawTab(ACanvas, i);
  if (selected >= 0) DrawTab(ACanvas, selected);
  // Registering needs a visible active tab, since there is no band to continue without one, and a
  // window whose screen position can be read. It is repeated on each paint, so moves and colour
  // changes reach the containers.
  if (!P->ActiveTabHidden() && !P->InModalDialogLook() && P->HandleAllocated()) {
    IRef<IZCLOverlapper> overlapper = MakeObj<TZCLOverlapper>(P->Handle(), P->ScreenTabBandRect());
    TZCLOverlappingDirection first, second;
    PcBandSides(P->TabPosition(), first, second);
    overlapper->OverlapParents(P, first, P->BandColor());
    overlapper->OverlapParents(P, second, P->BandColor());
  }
  // Runs whether or not the band was registered: this concerns controls overlapping this one,
  // whose strips the painting above may have covered.
  P->NotifyOverlappers();
}

void TZCLPageControlStyleHook::DrawTab(TZvCanvas* ACanvas, int AIndex) {
  auto* P = dynamic_cast<TZCLPageControl*>(Control());
  if (!P) {
    TTabControlStyleHook::DrawTab(ACanvas, AIndex);
    return;
  }
  if (!ACanvas) return;
  TCustomStyleServices* style = StyleServices();
  const bool custom = PcCustomStyleDraws();
  const TTabPosition pos = P->TabPosition();
  // 1. The image of the sheet the tab shows.
  const int page = P->TabIndexToPageIndex(AIndex);
  // Tabs and pages are numbered apart once a page is hidden, so the image comes from the mapped
  // page and not from AIndex. An index outside the image list counts as no image.
  TTabSheet* sheet = page >= 0 ? P->TPageControl::Pages(page) : nullptr;
  const int imageIndex = sheet ? sheet->ImageIndex() : -1;
  TImageList* images = P->Images();
  const bool hasImage = images && imageIndex >= 0 && imageIndex < images->Count();
  const int iw = hasImage ? images->Width() : 0, ih = hasImage ? images->Height() : 0, gap = hasImage ? 3 : 0;
  // 2.-4. The tab's rectangle.
  TRect R = TabRect(AIndex);
  // Only tabs whose top lies within the first tab height are raised, so lower rows do not run into
  // the one above.
  if (custom && pos == tpTop && P->ExpandTabsToTop() && R.Top < P->GetTabHeight()) R.Top -= 2;
  // A tab scrolled off to the left is not drawn. The test comes before the adjustments below,
  // which also move Left.
  if (R.Left < 0) return;
  switch (pos) {
    case tpTop: R.Right += 2; break;
    case tpBottom: R.Bottom += 3, R.Top += 1; break;
    case tpLeft:
      R.Left = R.Left - 2 > 0 ? R.Left - 2 : 0;
      R.Top += 2, R.Bottom += 2;
      break;
    case tpRight: R.Right += 2, R.Left -= 2, R.Top += 2, R.Bottom += 2; break;
  }
  // T is the room left for the caption. On vertical tabs the image step shortens it; for
  // horizontal tabs it is set anew before the text is drawn, so there the image does not shift the
  // caption.
  TRect T = R;
  // 5. Highlighted: selected, or hot with the mouse inside.
  const bool isSelected = AIndex == TabIndex();
  const bool isHot = AIndex == TTabControlStyleHookHelper::HotTabIndex(this) &&
                     TTabControlStyleHookHelper::MouseInControl(this);
  const bool highlighted = isSelected || isHot;
  TCanvas canvas(ACanvas);
  canvas.Font = P->Font();
  // 6. The fixed point size.
  if (style->Enabled() && custom) canvas.Font.SetSize(P->StyledTabFontSize(), Screen()->PixelsPerInch());
  // 7. Element and caption colour.
  const int base = pos == tpTop ? ttTabItemHot : pos == tpLeft ? ttTabItemLeftEdgeHot
                   : pos == tpRight ? ttTabItemRightEdgeHot : ttTabItemBothEdgeHot;
  const bool focused = P->Focused();
  int element;
  TColor captionColor = canvas.Font.Color();
  if (isSelected)
    element = focused ? base : base + 1;
  else if (isHot)
    element = base;
  else
    element = base + 3;
  const TThemedElementDetails details = ZvElementDetails(static_cast<TThemedTab>(element));
  if (isSelected || isHot) {
    TColor c;
    if (ZvGetElementColor(style, details, ecTextColor, c)) captionColor = c;
  } else {
    captionColor = PcNamed(u"acl_TabControlFontColorNormal", captionColor);
  }
  const int UT = PcScaled(P->StyledTabUnderlineThickness()), UCO = PcScaled(P->StyledTabUnderlineToClientOffset()),
            HTO = PcScaled(P->StyledTabHighlightTopOffset()), TTO = PcScaled(P->StyledTabTextTopOffset()),
            TH = PcScaled(P->StyledTabHeight());
  const bool across = pos == tpTop || pos == tpBottom;
  const UnicodeString caption = TabCaption(AIndex);
  // 8. The marker under the selected tab, with the focus frame.
  if (isSelected && style->Enabled() && custom) {
    // MS and ML run along the tab: horizontally for top and bottom tabs, vertically for left and
    // right ones. The caption's width sets the length in both cases, as it is drawn turned on
    // vertical tabs.
    const int w = canvas.TextWidth(caption);
    const TZCLTabMarker mk = across ? ZCLTabMarker(R.Left, R.Width(), w, P->StyledTabUnderlineOverLapPct())
                                    : ZCLTabMarker(R.Top, R.Height(), w, P->StyledTabUnderlineOverLapPct());
    const int MS = mk.Start, ML = mk.Length;
    if (focused) {
      // On a band as light as the blank colour the lighter frame colour is taken, otherwise the
      // darker one.
      const TColor frame = PcBlankColor() == P->TabSpecialColor() ? PcNamed(u"acl_PageControlFocusLight", 0xF7E9DA)
                                                                 : PcNamed(u"acl_PageControlFocusDark", 0xE0C9B0);
      canvas.Brush.SetColor(frame);
      canvas.Pen.SetColor(frame);
      TRect f;
      switch (pos) {
        // With a bottom edge of 45, a height of 45 and offsets of 5 and 10, the frame runs from 5
        // to 35. It is drawn before the marker, which then lies on top of its lower edge.
        case tpTop: f = Rect(MS, R.Bottom - (TH - HTO), MS + ML, R.Bottom - UCO); break;
        case tpBottom: f = Rect(MS, R.Bottom - (TH - HTO), MS + ML, R.Bottom - HTO); break;
        case tpLeft: f = Rect(R.Right - (TH - HTO), MS, R.Right - UCO, MS + ML); break;
        case tpRight: f = Rect(R.Right - (TH - HTO), MS, R.Right - HTO, MS + ML); break;
      }
      canvas.RoundRect(f, 2, 2);
    }
    canvas.Pen.SetColor(PcNamed(u"acl_PageControlMarker", 0xB36F2F));
    // The marker is built from one-pixel lines stepping away from the edge that faces the page.
    // Thickness 3 and offset 10 with R.Bottom = 45 draw rows 35, 34 and 33. Bottom and right tabs
    // count from R.Top and R.Left, because the page is on that side.
    for (int u = UCO; u < UCO + UT; ++u) {
      const int width = canvas.Pen.Width();
      canvas.Pen.SetWidth(1);
      switch (pos) {
        case tpTop: canvas.MoveTo(MS, R.Bottom - u), canvas.LineTo(MS + ML, R.Bottom - u); break;
        case tpBottom: canvas.MoveTo(MS, R.Top + u), canvas.LineTo(MS + ML, R.Top + u); break;
        case tpLeft: canvas.MoveTo(R.Right - u, MS), canvas.LineTo(R.Right - u, MS + ML); break;
        case tpRight: canvas.MoveTo(R.Left + u, MS), canvas.LineTo(R.Left + u, MS + ML); break;
      }
      canvas.Pen.SetWidth(width);
    }
  }
  // 9. The image.
  if (hasImage) {
    TRect I = R;
    // In a tab 45 high a 16 pixel image starts 22 - 8 = 14 below the top, or at 13 when a top tab
    // is selected. Vertical tabs put the image where the turned text begins, at the bottom on the
    // left side and at the top on the right, and cut T so the caption is centred in what remains.
    if (across) {
      I.Left += gap;
      I.Right = I.Left + iw;
      I.Top = I.Top + I.Height() / 2 - ih / 2;
      if (isSelected) I.Top += pos == tpTop ? -1 : 1;
    } else if (pos == tpLeft) {
      I.Bottom -= gap;
      I.Top = I.Bottom - ih;
      T.Bottom = I.Top;
      I.Left = I.Left + I.Width() / 2 - iw / 2;
    } else {
      I.Top += gap;
      I.Bottom = I.Top + ih;
      T.Top = I.Bottom;
      I.Left = I.Left + I.Width() / 2 - iw / 2;
    }
    images->Draw(canvas, I.Left, I.Top, imageIndex, P->Enabled());
  }
  // 10. The caption.
  if (!style->Enabled()) return;
  canvas.Font.SetColor(captionColor);
  canvas.Brush.SetStyle(bsClear);
  if (!across) {
    const TSize ext = canvas.TextExtent(caption);
    const int tw = ext.cx, th = ext.cy;
    if (pos == tpLeft) {
      // Angles are in tenths of a degree, so 900 runs upwards from the start point. For a 45 x 120
      // area at the origin and text 60 x 16, x = 22 - 8 = 14 and y = 60 + 30 = 90, and the text
      // ends at 30. On the right side -900 runs downwards, so both half extents change sign.
      const int x = T.Left + T.Width() / 2 - th / 2, y = T.Top + T.Height() / 2 + tw / 2;
      if (highlighted) CFxCanvas::AngleTextOutCondens(&canvas, 900, x, y, caption);
      else TCanvasHelper::AngleTextOut(&canvas, 900, x, y, caption);
    } else {
      const int x = T.Left + T.Width() / 2 + th / 2, y = T.Top + T.Height() / 2 - tw / 2;
      if (highlighted) CFxCanvas::AngleTextOutCondens(&canvas, -900, x, y, caption);
      else TCanvasHelper::AngleTextOut(&canvas, -900, x, y, caption);
    }
    return;
  }
  T = R;
  // Centres the caption in the lower part of the tab: 45 - 12 = 33 pixels, leaving out the top 12.
  T.Top = T.Bottom - (TH - TTO);
  // A working copy, since drawing may alter the rectangle; it is taken afresh from T below so that
  // both passes put the text in the same place.
  TRect t = T;
  if (highlighted)
    CFxCanvas::TextRectCondens(&canvas, t, caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_HIDEPREFIX);
  else
    canvas.DrawText(caption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_HIDEPREFIX);
  // The accelerator's underline: the caption again with its prefix.
  if (caption.find(u'&') != UnicodeString::npos) {
    t = T;
    canvas.DrawText(caption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

void uZCLPageControlInitialization() {
  // Later calls just raise the count. The base class is described before the ones naming it as
  // their parent, and the hook class is registered before it is attached to the control's name.
  if (gPageControlUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustPageControl>(u"TZCLCustPageControl", ZvClassInfo<TWinControl>());
  TZvClassBuilder<TZCLPageControl>(u"TZCLPageControl", ZvClassInfo<TZCLCustPageControl>()).Owned();
  TZvClassBuilder<TZCLTabSheet>(u"TZCLTabSheet", ZvClassInfo<TWinControl>()).Owned();
  ZvRegisterHookClass<TZCLPageControlStyleHook>(kZCLPageControlStyleHook);
  ZvRegisterControlHook(u"TZCLPageControl", kZCLPageControlStyleHook);
}

void uZCLPageControlFinalization() {
  // A call without a matching start returns before the count can go below zero. The last matching
  // call takes back the attachment of the hook to the control.
  if (gPageControlUnitStarts == 0 || --gPageControlUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLPageControl", kZCLPageControlStyleHook);
}

/*
 * Implements a panel whose background colour is resolved from a colour kind when it paints, and
 * which can lay out the buttons of a modal dialog's bottom row. CalcBackgroundColor turns the kind
 * into a colour and Paint fills with it; a transparent panel asks its parent, so nested panels
 * pass the question upward. Dispatch ties the parts to window messages: a size change starts the
 * bottom layout, a frame repaint notifies overlapping popups and a style change reloads the cached
 * style colour. The layout takes a snapshot of the control tree, sets looks and button sizes first
 * and positions second, because positions depend on the final widths.
 */
#include "uZCLPanel.h"

#include <algorithm>

#include "Forms.h"
#include "iDPIScaling.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "iZRLScope.h"
#include "uHelperTComponent.h"
#include "uHelperTControl.h"
#include "uHelperTWinControl.h"
#include "uZCLButton.h"
#include "uZCLOverlapControl.h"

// ---------------------------------------------------------------------------
// TZCLCustPanel

TZCLCustPanel::TZCLCustPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  SetParentBackground(false);
  SetColor(clBtnFace);
  fDoubleBuffered = false;
}

TZCLCustPanel::~TZCLCustPanel() = default;

// The kind is adjusted before it is compared with the current one. The test uses the Color held at
// this moment, which the constructor sets to clBtnFace. pcCustomStrict is not converted, so it can
// keep the button face as a real colour.
void TZCLCustPanel::SetPanelColor(TZCLPanelColor AValue) {
  // Older form files stored a transparent panel as a custom one in the
  // button face colour.
  if (ComponentState().Contains(csReading) && !ComponentState().Contains(csDesigning) && AValue == pcCustom &&
      Color() == clBtnFace)
    AValue = pcTransparent;
  if (AValue == fPanelColor) return;
  // The field is set before the hook runs, so an override of PanelColorChanged already sees the
  // new kind through PanelColor().
  fPanelColor = AValue;
  PanelColorChanged(AValue);
  Invalidate();
}

void TZCLCustPanel::ReloadStyleColor() {
  // An empty name leaves the last colour in place; before any lookup that is clNone.
  if (!fColorStyleDefName.empty()) fStyleDefColor = ZCLStyleColor(fColorStyleDefName);
}

void TZCLCustPanel::SetColorStyleDefName(const UnicodeString& AValue) {
  if (AValue == fColorStyleDefName) return;
  fColorStyleDefName = AValue;
  ReloadStyleColor();
  Invalidate();
}

void TZCLCustPanel::StyleChanged() {
  // This kind is the one that keeps a looked-up colour in fStyleDefColor, so a style change has to
  // refresh it. The other kinds are worked out anew in CalcBackgroundColor.
  if (fPanelColor != pcStyleDefined) return;
  ReloadStyleColor();
  Invalidate();
}

void TZCLCustPanel::SetPaintBorder(bool AValue) {
  if (AValue == fPaintBorder) return;
  fPaintBorder = AValue;
  // The edge is an extended window style that CreateParams sets, so an existing window must be
  // built again to gain or lose it. Without a handle the flag waits for the first creation.
  if (HandleAllocated()) RecreateWnd();
}

void TZCLCustPanel::CreateParams(TCreateParams& AParams) {
  TCustomPanel::CreateParams(AParams);
  // The window frame draws the single 3-D border.
  if (fPaintBorder) AParams.ExStyle |= WS_EX_CLIENTEDGE;
}

void TZCLCustPanel::Loaded() {
  TCustomPanel::Loaded();
  // A default panel that was given a known colour by hand takes the matching kind and so follows
  // the style from now on. The field is written directly, so PanelColorChanged is not called. At
  // design time the kind stays as it was stored.
  if (fPanelColor == pcDefault && !ComponentState().Contains(csDesigning)) {
    if (Color() == clWhite || Color() == clWindow) fPanelColor = pcWizardWhite;
    else if (Color() == clAppWorkSpace) fPanelColor = pcTabSheetGray;
  }
  // This comes after the test above, which needs the Color as it was loaded; setting the tab sheet
  // colour first would hide a white or workspace colour from it.
  TCustomStyleServices* style = StyleServices();
  if (style->Enabled() && style->IsSystemStyle() && CFxTheme::CheckTabSheetParent(this))
    SetColor(CFxTheme::GetTabSheetColor());
}

// Walks up through the interface: a transparent panel inside another transparent panel gets the
// colour of the first ancestor that resolves to one of its own. A parent without the interface
// ends the walk with its plain Color, and a panel without a parent gets 0, which is black.
TColor TZCLCustPanel::ParentBackgroundColor() {
  TWinControl* parent = Parent();
  if (!parent) return 0;
  if (auto* p = dynamic_cast<IZCLCustPanelBackgroundColor*>(parent)) return p->CalcBackgroundColor();
  return parent->Color();
}

// With styles enabled, a kind either returns its own colour or breaks out to the shared ending
// below. fBottomInModalDialog forces that ending for every valid kind, so a bottom panel looks the
// same whatever its kind. With styles disabled the flag plays no part. The result may be a system
// colour constant, so Paint passes it through ColorToRGB before drawing.
TColor TZCLCustPanel::CalcBackgroundColor() {
  TCustomStyleServices* style = StyleServices();
  if (style->Enabled()) {
    switch (fPanelColor) {
      case pcDefault:
      case pcFormTitleBackground:
        break;
      case pcCustom:
      case pcCustomStrict:
        if (!fBottomInModalDialog) return Color();
        break;
      case pcWizardWhite:
        if (!fBottomInModalDialog) return ZCLStyleColor(u"acl_PanelColorWizardWhite");
        break;
      case pcTabSheetGray:
        if (!fBottomInModalDialog) return ZCLStyleColor(u"acl_PanelTabSheetGrayColor");
        break;
      case pcStyleDefined:
        if (!fBottomInModalDialog) return fStyleDefColor;
        break;
      case pcTransparent:
        if (!fBottomInModalDialog) return ParentBackgroundColor();
        break;
      default:
        ZRL_ASSERT(false);
    }
    // The default kinds, the form title and any kind on a bottom panel.
    if (style->IsSystemStyle()) return CFxTheme::CheckTabSheetParent(this) ? CFxTheme::GetTabSheetColor() : clBtnFace;
    // The bottom panel and the form title kind share one style colour, so a pcWizardWhite panel
    // with the bottom flag set ends here as well and not at its white.
    return ZCLStyleColor(fBottomInModalDialog || fPanelColor == pcFormTitleBackground
                             ? u"acl_PanelBottomInModalDialog"
                             : u"acl_PanelColorDefault");
  }
  switch (fPanelColor) {
    case pcDefault:
    case pcCustom:
    case pcCustomStrict:
    case pcFormTitleBackground:
      return Color();
    case pcWizardWhite:
      return 0xFFFFFF;
    case pcTabSheetGray:
      return clAppWorkSpace;
    case pcStyleDefined:
      return fStyleDefColor;
    case pcTransparent:
      return ParentBackgroundColor();
  }
  ZRL_ASSERT(false);
}

namespace {

// Draws AWidth nested rings of one pixel and shrinks R by one pixel on each side per ring. R is
// passed by reference, so the caller goes on with the area inside: (0, 0, 100, 40) with a width of
// 2 comes back as (2, 2, 98, 38).
void PanelFrame(TZvCanvas* C, TRect& R, TColor ATop, TColor ABottom, int AWidth) {
  for (int i = 0; i < AWidth; ++i) {
    C->SetPenColor(ColorToRGB(ATop));
    C->Polyline({{R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right - 1, R.Top}});
    C->SetPenColor(ColorToRGB(ABottom));
    C->Polyline({{R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left - 1, R.Bottom - 1}});
    R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  }
}

void Bevel(TZvCanvas* C, TRect& R, TBevelCut ACut, int AWidth) {
  if (ACut == bvNone) return;
  // A dark top left edge with a light bottom right one looks sunken; the swapped pair looks
  // raised. With bvNone nothing is drawn and R keeps its size.
  if (ACut == bvLowered) PanelFrame(C, R, clBtnShadow, clBtnHighlight, AWidth);
  else PanelFrame(C, R, clBtnHighlight, clBtnShadow, AWidth);
}

}  // namespace

void TZCLCustPanel::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TCustomStyleServices* style = StyleServices();
  TRect r = Rect(0, 0, Width(), Height());
  if (style->Enabled()) {
    // A transparent panel goes straight to the parent's colour here, even with
    // fBottomInModalDialog set, where CalcBackgroundColor would give the shared bottom colour.
    if (fPanelColor == pcTransparent) {
      c->SetBrushColor(ColorToRGB(ParentBackgroundColor()));
      c->FillRect(r);
    } else {
      c->SetBrushColor(ColorToRGB(CalcBackgroundColor()));
      c->FillRect(r);
    }
  } else {
    // The order matters, since each step shrinks r for the next: outer bevel, border in the
    // panel's colour, inner bevel, then the fill of what is left. A transparent panel gets no fill
    // in this mode. With styles enabled no bevel is drawn and the whole panel is filled.
    Bevel(c, r, BevelOuter(), BevelWidth());
    if (BorderWidth() > 0) PanelFrame(c, r, Color(), Color(), BorderWidth());
    Bevel(c, r, BevelInner(), BevelWidth());
    if (fPanelColor != pcTransparent) {
      c->SetBrushColor(ColorToRGB(CalcBackgroundColor()));
      c->FillRect(r);
    }
  }
  if (ShowCaption() && !Caption().empty()) {
    TFont font = Font();
    // Under a custom style the caption takes the style's text colour so that it stays readable on
    // the style's background. A pcCustom panel keeps its own font colour to go with its own
    // background; pcCustomStrict does not.
    if (style->Enabled() && !style->IsSystemStyle() && fPanelColor != pcCustom)
      font.SetColor(style->GetSystemColor(clWindowText));
    c->SetFont(ZvCanvasFont(font));
    c->SetTextColor(ColorToRGB(font.Color()));
    TRect client = Rect(0, 0, Width(), Height());
    AdjustClientRect(client);
    int h = ZvTextMetrics().TextHeight(font);
    // The text box is as high as one line and centred in the client area: with a client height of
    // 40 from top 0 and a text height of 14, it runs from 13 to 27.
    TRect text = Rect(client.Left, client.Top + (client.Height() - h) / 2, client.Right,
                      client.Top + (client.Height() - h) / 2 + h);
    uint32_t align = Alignment() == taLeftJustify ? DT_LEFT : Alignment() == taRightJustify ? DT_RIGHT : DT_CENTER;
    if (UseRightToLeftAlignment()) align |= DT_RTLREADING;
    c->DrawText(Caption(), text, align | DT_EXPANDTABS | DT_VCENTER | DT_SINGLELINE);
  }
  if (ComponentState().Contains(csDesigning) && fDesignFrame) {
    // A dashed frame round the client area.
    constexpr TColor kFrame = 0xC8C8C8;
    int w = Width(), h = Height();
    for (int x = 0; x < w; x += 2) c->SetPixel(x, 0, kFrame), c->SetPixel(x, h - 1, kFrame);
    for (int y = 0; y < h; y += 2) c->SetPixel(0, y, kFrame), c->SetPixel(w - 1, y, kFrame);
  }
}

void TZCLCustPanel::WndProc(TMessage& Message) {
  TCustomPanel::WndProc(Message);
  // The handler runs after the normal processing, so it sees the finished message and can still
  // change its Result, but it cannot keep the message from being handled.
  if (OnWndProc) OnWndProc(Message);
}

void TZCLCustPanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // The base class handles the new size first, so the layout works with the final one. While the
    // panel is being loaded, saved, designed or destroyed, its children may be incomplete or must
    // keep their stored places, so no layout runs.
    case WM_SIZE: {
      TCustomPanel::Dispatch(Message);
      static constexpr TComponentStateItem kQuiet[] = {csLoading, csReading, csWriting, csDestroying, csDesigning,
                                                       csDesignInstance};
      bool quiet = std::any_of(std::begin(kQuiet), std::end(kQuiet),
                               [this](TComponentStateItem s) { return ComponentState().Contains(s); });
      if (!quiet) BottomInModalDialogAdjust();
      return;
    }
    case WM_NCPAINT:
      TCustomPanel::Dispatch(Message);
      // The base class has just repainted the frame, over which popups may lie, so they are told
      // after it and not before.
      NotifyOverlappers();
      return;
    case WM_ZV_FORMACTIVECHANGED:
      if (fPanelColor == pcFormTitleBackground && StyleServices()->Enabled() && !StyleServices()->IsSystemStyle())
        Invalidate();
      TCustomPanel::Dispatch(Message);
      return;
    case WM_ZV_STYLECHANGED:
      TCustomPanel::Dispatch(Message);
      StyleChanged();
      return;
    case WM_PRINTCLIENT: {
      // The visibility bit of the message's drawing options: when the sender sets it, a hidden
      // panel is not painted by the code below but left to the base class.
      constexpr LPARAM kCheckVisible = 0x1;
      if (Message.Result == 1 || ((Message.LParam & kCheckVisible) && !Visible())) {
        TCustomPanel::Dispatch(Message);
        return;
      }
      // Painted through the normal paint handler, on the paint target.
      Message.WParam = 0;
      PaintHandler(Message);
      return;
    }
    default:
      TCustomPanel::Dispatch(Message);
  }
}

void TZCLCustPanel::ActionChange(TObject* Sender, bool CheckDefaults) {
  TCustomPanel::ActionChange(Sender, CheckDefaults);
  TControlHelper::ZvActionChange(this, Sender, CheckDefaults);
}

bool TZCLCustPanel::IsCaptionStored() {
  return TComponentHelper::DfmStoreProperty(this, nullptr, Caption()) && TControlHelper::IsCaptionStoredByAction(this);
}

void TZCLCustPanel::BottomInModalDialogAdjust() {
  if (!fBottomInModalDialog || fAdjusting) return;
  // Its own resizing sends WM_SIZE again.
  fAdjusting = true;
  // Clears the flag even when the layout throws; otherwise the panel would never lay itself out
  // again.
  TZvScopeExit atEnd([&] { fAdjusting = false; });
  TAdjustInModalDialog::Adjust(this);
}

int TZCLCustPanel::GetOptimalWidth() {
  return fBottomInModalDialog ? TAdjustInModalDialog::GetOptimalWidth(this) : Width();
}

// A label on the panel gets a colour from here for the grey tab sheet kind alone; false leaves
// AColor untouched.
bool TZCLCustPanel::GetLabelFontColor(TColor& AColor) {
  if (fPanelColor != pcTabSheetGray) return false;
  TCustomStyleServices* style = StyleServices();
  AColor = style->Enabled() && !style->IsSystemStyle() ? style->GetSystemColor(clWindowText) : clWindowText;
  return true;
}

UnicodeString TZCLCustPanel::TabbedParentPath() { return TWinControlHelper::TabbedParentPath(this); }
bool TZCLCustPanel::IsOnVisiblePage() { return TWinControlHelper::IsOnVisiblePage(this); }

TPoint TZCLCustPanel::GetScreenPosition() {
  // Left and Top count from the parent's client area, so the parent converts them; without a
  // parent they are returned as they are.
  return Parent() ? Parent()->ClientToScreen(TPoint{Left(), Top()}) : TPoint{Left(), Top()};
}

// Returns the strip between one side of R and the panel's edge on that side. In a panel of 200 by
// 100 with R (50, 20, 120, 60), odRight gives (120, 20, 200, 60).
TRect TZCLCustPanel::GetOverlapRect(const TRect& R, TZCLOverlappingDirection ASide) {
  switch (ASide) {
    case odLeft: return Rect(0, R.Top, R.Left, R.Bottom);
    case odRight: return Rect(R.Right, R.Top, Width(), R.Bottom);
    case odTop: return Rect(R.Left, 0, R.Right, R.Top);
    case odBottom: return Rect(R.Left, R.Bottom, R.Right, Height());
  }
  return Rect(0, 0, 0, 0);
}

TRect TZCLCustPanel::GetWindowClientRect() {
  // The area inside the bevels and the border; the frame lies round it.
  TRect client = Rect(0, 0, Width(), Height());
  AdjustClientRect(client);
  // The shift is the distance from the window's corner to its client origin, so the result counts
  // from the window's corner. With the corner at (100, 50) and a frame of 2 pixels, the client
  // origin is (102, 52) and the rectangle moves by (2, 2).
  TPoint origin = ClientToScreen(TPoint{0, 0}), at = GetScreenPosition();
  ZCLRect::MoveBy(client, origin.X - at.X, origin.Y - at.Y);
  return client;
}

// Created at the first request, as many panels are never overlapped. Callers that merely notify
// must test the field instead, so that they don't create it.
IZCLOverlappedControl* TZCLCustPanel::Executor() {
  if (!fOverlappedExecutor)
    fOverlappedExecutor = IRef<IZCLOverlappedControl>(MakeObj<TZCLOverlappedExecutor>(this));
  return fOverlappedExecutor.get();
}

bool TZCLCustPanel::Overlap(HWND AHWND, TRect& ARect, TZCLOverlappingDirection ASide, TColor AColor) {
  return Executor()->Overlap(AHWND, ARect, ASide, AColor);
}

void TZCLCustPanel::ReleaseOverlap(HWND AHWND, TZCLOverlappingDirection ASide) {
  Executor()->ReleaseOverlap(AHWND, ASide);
}

void TZCLCustPanel::NotifyOverlappers() {
  // Runs at every frame repaint, so a panel that was never overlapped does nothing here.
  if (fOverlappedExecutor) fOverlappedExecutor->NotifyOverlappers();
}

// ---------------------------------------------------------------------------
// TAdjustInModalDialog

namespace {

// Orders controls that share a left edge: left-aligned first, right-aligned last, the others
// between them.
int AlignRank(TAlign A) { return A == alLeft ? 0 : A == alRight ? 2 : 1; }
// Controls aligned to the top, the bottom or the whole client area take no place in the row of
// buttons, so they add no width.
bool CountsInRow(TAlign A) { return A == alNone || A == alLeft || A == alRight; }
int Scaled(int AValue) { return CFxDPIScaling::Scale(AValue); }

}  // namespace

TZCLCustPanel::TAdjustInModalDialog::TAdjustInModalDialog(TControl* AControl, bool AHasParent)
    : FHasParent(AHasParent),
      FAlign(AControl->Align()),
      FTop(AControl->Top()),
      FLeft(AControl->Left()),
      FWidth(AControl->Width()),
      FHeight(AControl->Height()),
      FControl(AControl) {
  auto* w = dynamic_cast<TWinControl*>(AControl);
  if (!w) return;
  // Children are marked as having a parent, so just the control the layout was started for counts
  // as the root, with its fixed height and extra margin.
  for (int i = 0; i < w->ControlCount(); ++i) FControls.push_back(std::make_unique<TAdjustInModalDialog>(w->Controls(i), true));
  // Sorting by the positions at the start keeps the visual order of the buttons when the layout
  // moves them. Full ties keep the parent's child order.
  std::stable_sort(FControls.begin(), FControls.end(), [](const auto& a, const auto& b) {
    if (a->FLeft != b->FLeft) return a->FLeft < b->FLeft;
    if (AlignRank(a->FAlign) != AlignRank(b->FAlign)) return AlignRank(a->FAlign) < AlignRank(b->FAlign);
    return a->FWidth < b->FWidth;
  });
}

void TZCLCustPanel::TAdjustInModalDialog::Adjust(TControl* AControl) {
  TAdjustInModalDialog root(AControl, false);
  root.LookPass();
  root.LayoutPass();
}

int TZCLCustPanel::TAdjustInModalDialog::GetOptimalWidth(TControl* AControl) {
  TAdjustInModalDialog root(AControl, false);
  // Measures without changing any control, which is why CountedWidth works out a button's future
  // width instead of relying on a finished look pass.
  return root.OptimalWidth();
}

void TZCLCustPanel::TAdjustInModalDialog::LookPass() {
  for (auto& child : FControls) child->LookPass();
  if (auto* panel = dynamic_cast<TZCLPanel*>(FControl)) {
    panel->SetPanelColor(pcFormTitleBackground);
    // Just the root gets the fixed height; nested panels keep theirs.
    if (!FHasParent) panel->SetHeight(Scaled(33));
    panel->SetBevelInner(bvNone);
    panel->SetBevelOuter(bvNone);
    panel->SetBorderWidth(0);
  } else if (auto* button = dynamic_cast<TZCLCustButton*>(FControl)) {
    button->SetWidth(std::max(button->GetOptimalWidth(), Scaled(75)));
    button->SetHeight(Scaled(25));
  }
}

int TZCLCustPanel::TAdjustInModalDialog::CountedWidth(TControl* AChild, const TAdjustInModalDialog* ASnapshot) const {
  if (auto* button = dynamic_cast<TZCLCustButton*>(AChild)) return std::max(button->GetOptimalWidth(), Scaled(75));
  if (dynamic_cast<TZCLCustPanel*>(AChild) && CountsInRow(AChild->Align())) return ASnapshot->OptimalWidth();
  return AChild->Width();
}

// Adds 6 for each counted control that is not a panel, and 42 more for the root. Two buttons with
// optimal widths of 60 and 90 count as 75 + 6 and 90 + 6, so a nested panel needs 177 and the root
// 219 at 96 DPI. A nested panel gets no gap of its own, as its content already includes the gaps.
int TZCLCustPanel::TAdjustInModalDialog::OptimalWidth() const {
  int width = 0;
  for (const auto& child : FControls) {
    TControl* c = child->FControl;
    if (!c->Visible() || !CountsInRow(c->Align())) continue;
    width += CountedWidth(c, child.get()) + (dynamic_cast<TZCLCustPanel*>(c) ? 0 : Scaled(6));
  }
  return FHasParent ? width : width + Scaled(42);
}

void TZCLCustPanel::TAdjustInModalDialog::LayoutPass() {
  auto* panel = dynamic_cast<TZCLCustPanel*>(FControl);
  if (!panel) return;
  // Nested panels come first: their widths must be final before this panel places them.
  for (auto& child : FControls) child->LayoutPass();
  if (CountsInRow(panel->Align())) panel->SetWidth(OptimalWidth());
  auto isPanel = [](TControl* c) { return dynamic_cast<TZCLCustPanel*>(c) != nullptr; };
  int height = panel->Height();
  // A nested left-aligned panel fills from the left, with the gap before each control. Two buttons
  // of 75 land at 6 and 87 and end at 162, exactly the optimal width.
  if (FHasParent && panel->Align() == alLeft) {
    int x = 0;
    for (const auto& child : FControls)
      if (child->FControl->Visible() && child->FControl->Align() == alLeft) x += child->FControl->Width();
    for (const auto& child : FControls) {
      TControl* c = child->FControl;
      if (!c->Visible() || c->Align() != alNone) continue;
      if (!isPanel(c)) x += Scaled(6);
      c->SetBounds(x, (height - c->Height()) / 2, c->Width(), c->Height());
      x += c->Width();
    }
    return;
  }
  // The others fill from the right, walking the sorted list backwards so that the rightmost
  // control stays rightmost. The gap lies to the right of each control: in a width of 400, two
  // buttons of 75 land at 319 and 238. Right-aligned children take their room off first, since the
  // alignment places them itself.
  int x = panel->Width();
  for (const auto& child : FControls)
    if (child->FControl->Visible() && child->FControl->Align() == alRight) x -= child->FControl->Width();
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = (*it)->FControl;
    if (!c->Visible() || c->Align() != alNone) continue;
    x -= c->Width();
    if (!isPanel(c)) x -= Scaled(6);
    c->SetBounds(x, (height - c->Height()) / 2, c->Width(), c->Height());
  }
}

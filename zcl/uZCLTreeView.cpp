/*
 * Draws the tree's expand buttons and selection colours itself while ZvListStyled() is true.
 * CreateParams removes the native buttons, IsCustomDrawn turns item drawing on, and CustomDrawItem
 * sets the colours and calls PaintNodeButton once an item is painted. That method draws the
 * triangle into a small bitmap through ZvTreeViewPaintButton and copies it to the tree's canvas.
 * The first start registers classes and hooks, and the last finalization removes the hooks.
 */
#include "uZCLTreeView.h"

#include <algorithm>

#include "uZCLHookRegistry.h"
#include "Styles.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "WinApi.h"
#include "uZCLListBox.h"

namespace {
int gTreeViewUnitStarts = 0;
constexpr const char16_t* kTreeViewHookClass = u"TTreeViewStyleHook";
constexpr int kGlyph = 9;

// Works in screen coordinates, as the scroll bar information does. A bar that is missing or
// invisible is never hit.
bool TvBarHit(HWND AHandle, int32_t AObject, TPoint AScreen) {
  SCROLLBARINFO info;
  if (!GetScrollBarInfo(AHandle, AObject, info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) return false;
  const TRect& r = info.rcScrollBar;
  return AScreen.X >= r.Left && AScreen.X < r.Right && AScreen.Y >= r.Top && AScreen.Y < r.Bottom;
}
}  // namespace

void ZvTreeViewPaintButton(TBitmap* ABitmap, bool AExpanded, bool ASelected, bool) {
  if (!ABitmap || ABitmap->Empty()) return;
  const TColor pen = ColorToRGB(ASelected ? ZvKvorColor(u"acl_ActiveRecordHavingFocusFont", clHighlightText)
                                          : ZvKvorColor(u"acl_GlyphFaceEnabled", clWindowText));
  const TColor brush = ColorToRGB(ASelected ? ZvKvorColor(u"acl_ActiveRecordHavingFocusBack", clHighlight)
                                            : ZvKvorColor(u"acl_BlankColor", clWindow));
  TCanvas& c = ABitmap->Canvas();
  c.Brush.SetColor(brush);
  c.Brush.SetStyle(bsSolid);
  c.FillRect(Rect(0, 0, ABitmap->Width(), ABitmap->Height()));
  // The glyph is centred both ways: x from the width, y from the height.
  const int a = (ABitmap->Width() - kGlyph) / 2, b = (ABitmap->Height() - kGlyph) / 2;
  // Clips each pixel, because a bitmap smaller than the glyph gives negative origins: a width of 5
  // makes a equal to -2.
  auto plot = [&](int X, int Y) {
    if (X >= 0 && Y >= 0 && X < ABitmap->Width() && Y < ABitmap->Height()) ABitmap->SetPixel(X, Y, pen);
  };
  // In a 16 by 16 bitmap a and b are both 3. Expanded, the last row is y = 10 with x from 6 to 11;
  // collapsed, the tip is at (11, 7) and the tallest column is x = 7 with y from 3 to 11.
  if (AExpanded) {
    // Row b + 1 + i gets i pixels ending at x = a + 8.
    const int d = 6;  // Round(sqrt(9 * 9 / 2))
    for (int i = 0; i <= d; ++i)
      for (int x = a + kGlyph - i; x < a + kGlyph; ++x) plot(x, b + 1 + i);
  } else {
    // Column a + 8 - i is 2i + 1 tall, centred on b + 4.
    for (int i = 0; i <= 4; ++i)
      for (int y = b + 4 - i; y < b + 5 + i; ++y) plot(a + 8 - i, y);
  }
}

void TZCLCustTreeView::CreateParams(TCreateParams& AParams) {
  TTreeView::CreateParams(AParams);
  // The inherited call sets the flags, so the button flag can only be cleared after it. It takes
  // effect when the window is created.
  if (ZvListStyled()) AParams.Style &= ~TVS_HASBUTTONS;
}

bool TZCLCustTreeView::IsCustomDrawn(TCustomDrawTarget ATarget, TCustomDrawStage AStage) {
  // Answers true under the style even when the inherited test says no, since the colours and
  // triangles depend on CustomDrawItem being called.
  return TTreeView::IsCustomDrawn(ATarget, AStage) || ZvListStyled();
}

bool TZCLCustTreeView::CustomDrawItem(TTreeNode* ANode, TCustomDrawState AState, TCustomDrawStage AStage,
                                      bool& APaintImages) {
  const bool styled = ZvListStyled();
  // The button waits for the post-paint stage, so the item's own painting cannot cover it.
  if (styled && AStage == cdPostPaint) PaintNodeButton(ANode);
  if (styled && AState.Contains(cdsSelected) && Canvas()) {
    const bool focused = Focused();
    Canvas()->SetBrushColor(ColorToRGB(ZvKvorColor(
        focused ? u"acl_ActiveRecordHavingFocusBack" : u"acl_ActiveSelectedRecordWithoutFocusBack", clHighlight)));
    Canvas()->SetTextColor(ColorToRGB(ZvKvorColor(
        focused ? u"acl_ActiveRecordHavingFocusFont" : u"acl_InactiveSelectedRecordHavingFocusFont", clHighlightText)));
  }
  return TTreeView::CustomDrawItem(ANode, AState, AStage, APaintImages);
}

TImageList* TZCLCustTreeView::GetDragImages() { return fUseDragImages ? TTreeView::GetDragImages() : nullptr; }

void TZCLCustTreeView::PaintNodeButton(TTreeNode* ANode) {
  // Without ShowRoot the top level has no button column, so its nodes get no button.
  if (!ANode || (ANode->Level() == 0 && !ShowRoot()) || !ANode->IsVisible() || !ANode->HasChildren()) return;
  if (!Canvas()) return;
  TRect r = ANode->DisplayRect(false);
  if (r.IsEmpty()) return;
  // Each level moves the cell by one indent. At an indent of 19, a level 2 node starts 38 further
  // right with ShowRoot and 19 without.
  r.Left += (ShowRoot() ? ANode->Level() : ANode->Level() - 1) * Indent();
  r.Right = r.Left + Indent();
  // At least one pixel each way, so that an indent of 0 still makes a valid bitmap.
  TBitmap cell(std::max(r.Width(), 1), std::max(r.Height(), 1));
  cell.Canvas().Brush.SetColor(StyleServices()->Enabled() ? StyleServices()->GetStyleColor(scTreeView)
                                                          : ColorToRGB(Color()));
  cell.Canvas().FillRect(Rect(0, 0, cell.Width(), cell.Height()));
  ZvTreeViewPaintButton(&cell, ANode->Expanded(), false, false);
  TCanvas canvas(Canvas());
  // The cell's position was worked out unscrolled, so the horizontal scroll is taken off here.
  canvas.Draw(r.Left - HorzScrollPos(), r.Top, cell);
}

void TZCLCustTreeView::WndProc(TMessage& Message) {
  TTreeView::WndProc(Message);
  // Only a plain client answer is refined; other results of the inherited handling stand.
  if (Message.Msg != WM_NCHITTEST || Message.Result != HTCLIENT || !HandleAllocated()) return;
  const TPoint p{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
  if (TvBarHit(Handle(), OBJID_VSCROLL, p)) Message.Result = HTVSCROLL;
  else if (TvBarHit(Handle(), OBJID_HSCROLL, p)) Message.Result = HTHSCROLL;
}

void uZCLTreeViewInitialization() {
  if (gTreeViewUnitStarts++ > 0) return;
  TZvClassBuilder<TCustomTreeView>(u"TCustomTreeView", ZvClassInfo<TCustomControl>());
  TZvClassBuilder<TTreeView>(u"TTreeView", ZvClassInfo<TCustomTreeView>()).Owned();
  TZvClassBuilder<TZCLCustTreeView>(u"TZCLCustTreeView", ZvClassInfo<TTreeView>());
  TZvClassBuilder<TZCLTreeView>(u"TZCLTreeView", ZvClassInfo<TZCLCustTreeView>()).Owned();
  for (const char16_t* c : {u"TZCLCustTreeView", u"TZCLTreeView"})
    ZvRegisterControlHook(c, kTreeViewHookClass);
}

void uZCLTreeViewFinalization() {
  // An extra finalization at zero returns at once, so the count cannot go negative.
  if (gTreeViewUnitStarts == 0 || --gTreeViewUnitStarts > 0) return;
  for (const char16_t* c : {u"TZCLCustTreeView", u"TZCLTreeView"})
    ZvUnregisterControlHook(c, kTreeViewHookClass);
}

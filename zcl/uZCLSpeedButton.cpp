/*
 * Keeps a button's glyph in step with an image list name and index, and opens a popup menu when
 * the button is pressed. The glyph is loaded once both name and index are set, and is streamed
 * only while one of them is missing. MouseDown and CheckBtnMenuDropDown both open the menu through
 * DropDown, at the place DropDownPoint gives. The mark needs both a menu and MarkDropDown;
 * AdjustContentRect then reserves the strip that Paint draws it in.
 */
#include "uZCLSpeedButton.h"

#include "Filer.h"
#include "TypInfo.h"

#include "Forms.h"
#include "iImageListACe.h"
#include "uHelperTBitMap.h"

TZCLCustSpeedButton::TZCLCustSpeedButton(TComponent* AOwner) : TVCLSpeedButton(AOwner) {
  // Lets containers that paint copies of a control, such as a control grid, replicate the button.
  ControlStyle().Include(csReplicatable);
}

void TZCLCustSpeedButton::SetDropDownMenu(TPopupMenu* AValue) {
  if (fDropDownMenu == AValue) return;
  fDropDownMenu = AValue;
  // Asks the menu to report its destruction, which a menu with another owner would not do by
  // itself; Notification then clears the pointer before it can dangle.
  if (AValue) AValue->FreeNotification(this);
  if (fMarkDropDown) Repaint();
}

void TZCLCustSpeedButton::SetMarkDropDown(bool AValue) {
  if (fMarkDropDown == AValue) return;
  fMarkDropDown = AValue;
  Invalidate();
}

void TZCLCustSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
  TVCLSpeedButton::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fDropDownMenu) fDropDownMenu = nullptr;
}

void TZCLCustSpeedButton::LoadGlyph() {
  TBitmap glyph;
  TBitmapHelper::LoadFromImageList(glyph, fImageListName, fImageIndex);
  SetGlyph(&glyph);
  // Without the image list registry the glyph count stays as it was.
  if (IRef<IZvImageListACe> images = ZvImageListACe()) SetNumGlyphs(images->GetGlyphCount(fImageListName));
}

void TZCLCustSpeedButton::SetImageIndex(int AValue) {
  if (AValue < 0 || AValue == fImageIndex) return;
  fImageIndex = AValue;
  // Name and index may arrive in either order: index 3 without a name loads nothing, and the name
  // set later loads image 3.
  if (!fImageListName.empty()) LoadGlyph();
}

void TZCLCustSpeedButton::SetImageListName(const UnicodeString& AValue) {
  if (AValue == fImageListName) return;
  fImageListName = AValue;
  // An emptied name loads nothing and leaves the present glyph in place.
  if (!fImageListName.empty() && fImageIndex >= 0) LoadGlyph();
}

TRect TZCLCustSpeedButton::AdjustContentRect(const TRect& ARect) {
  TRect r = TVCLSpeedButton::AdjustContentRect(ARect);
  if (fMarkDropDown && fDropDownMenu) r.Right -= kDropDownMarkWidth;
  return r;
}

void TZCLCustSpeedButton::DrawDropDownMark(TZvCanvas* ACanvas, int X, int Y, TColor AColor) {
  // System colours such as clBtnText are codes, so they are resolved to RGB before single pixels
  // are set.
  TColor c = ColorToRGB(AColor);
  // Four rows of 7, 5, 3 and 1 pixels, from Y - 1 to Y + 2, form a triangle pointing down.
  for (int x = X; x <= X + 6; ++x) ACanvas->SetPixel(x, Y - 1, c);
  for (int x = X + 1; x <= X + 5; ++x) ACanvas->SetPixel(x, Y, c);
  for (int x = X + 2; x <= X + 4; ++x) ACanvas->SetPixel(x, Y + 1, c);
  ACanvas->SetPixel(X + 3, Y + 2, c);
}

void TZCLCustSpeedButton::Paint() {
  TVCLSpeedButton::Paint();
  TZvCanvas* c = Canvas();
  if (!c || !fMarkDropDown || !fDropDownMenu) return;
  TRect r = ClientRect();
  // On a button 100 wide and 22 high the mark starts at x 89 and y 11, covering columns 89 to 95.
  int x = r.Right - kDropDownMarkWidth, y = r.Top + (r.Bottom - r.Top) / 2;
  if (FState == bsDisabled) {
    // The highlight goes first, one pixel down and right, so that the shadow mark covers it and
    // only an embossed edge remains.
    DrawDropDownMark(c, x + 1, y + 1, clBtnHighlight);
    DrawDropDownMark(c, x, y, clBtnShadow);
  } else {
    DrawDropDownMark(c, x, y, clBtnText);
  }
}

TPoint TZCLCustSpeedButton::DropDownPoint() {
  if (!fDropDownMenu) return TPoint{0, 0};
  // For a button of 80 by 22 the points are (-1, 22), (81, 22) and (40, 22).
  switch (fDropDownMenu->Alignment()) {
    case paLeft:
      return TPoint{-1, Height()};
    case paRight:
      return TPoint{Width() + 1, Height()};
    case paCenter:
      return TPoint{Width() / 2, Height()};
  }
  return TPoint{0, 0};
}

bool TZCLCustSpeedButton::DropDown(TPoint APoint, bool AForce) {
  if (ComponentState().Contains(csDesigning) || !fDropDownMenu) return false;
  // AForce skips only the AutoPopup test; design mode and a missing menu still refuse.
  if (!AForce && !fDropDownMenu->AutoPopup()) return false;
  if (TCustomForm* form = GetParentForm(this)) form->SendCancelMode(this);
  // Set before the menu opens, so that its handlers can tell which button it belongs to.
  fDropDownMenu->SetPopupComponent(this);
  TPoint p = ClientToScreen(APoint);
  fDropDownMenu->Popup(p.X, p.Y);
  return true;
}

bool TZCLCustSpeedButton::CheckBtnMenuDropDown() { return DropDown(DropDownPoint(), true); }

void TZCLCustSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TVCLSpeedButton::MouseDown(Button, Shift, X, Y);
  // An open menu takes the mouse input, so the release may not reach the button; MouseUp is called
  // here to let the button come up again.
  if (DropDown(DropDownPoint(), false)) MouseUp(Button, Shift, X, Y);
}

void TZCLCustSpeedButton::DefineProperties(TFiler* Filer) {
  TVCLSpeedButton::DefineProperties(Filer);
  TBitmap* glyph = Glyph();
  // Reading is offered in any case, while writing depends on the last argument, which also keeps a
  // null glyph from being saved.
  Filer->DefineBinaryProperty(
      u"Glyph.Data",
      [this](TStream& AStream) {
        TBitmap b;
        b.LoadFromStream(AStream);
        SetGlyph(&b);
      },
      [glyph](TStream& AStream) { glyph->SaveToStream(AStream); },
      IsGlyphStored() && glyph && !glyph->Empty());
}

void uZCLSpeedButtonInitialization() {
  uVCLSpeedButtonInitialization();
  // Another unit may have described TPopupMenu already, so it is registered only when its class
  // information is absent.
  if (!ZvClassInfo<TPopupMenu>()) {
    TZvClassBuilder<TPopupMenu>(u"TPopupMenu", ZvClassInfo<TMenu>()).Owned();
    RegisterClass(ZvClassInfo<TPopupMenu>());
  }
  using B = TZCLCustSpeedButton;
  TZvClassBuilder<B>(u"TZCLCustSpeedButton", ZvClassInfo<TVCLSpeedButton>());
  // The defaults equal the initial field values, so a property left out of a form file loads as
  // the value it had.
  TZvClassBuilder<TZCLSpeedButton>(u"TZCLSpeedButton", ZvClassInfo<B>())
      .Owned()
      .ObjectProp<TPopupMenu>(u"DropDownMenu", &B::DropDownMenu, &B::SetDropDownMenu)
      .Prop(u"MarkDropDown", &B::MarkDropDown, &B::SetMarkDropDown)
      .Default(true)
      .Prop(u"ImageListName", &B::ImageListName, &B::SetImageListName)
      .Prop(u"ImageIndex", &B::ImageIndex, &B::SetImageIndex)
      .Default(-1);
  RegisterClass(ZvClassInfo<TZCLSpeedButton>());
}

void uZCLSpeedButtonFinalization() {}

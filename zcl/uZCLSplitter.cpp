/*
 * Paints a splitter as a background with a centre line, in colours that depend on its
 * SplitterColor. Dispatch records whether the mouse is over it and requests a repaint; Paint then
 * picks the line's colour and thickness from that flag. The colour getters go through StyleColor,
 * which asks the style manager by name and falls back to Color. The start counter makes repeated
 * initialization register the classes once.
 */
#include "uZCLSplitter.h"

#include "TypInfo.h"
#include "iAppContext.h"
#include "iKVORStylesACe.h"

TZCLCustSplitter::TZCLCustSplitter(TComponent* AOwner) : TSplitter(AOwner) {
  SetAutoSnap(false);
  SetMinSize(30);
  SetParentColor(false);
  SetColor(clBtnFace);
  SetHeight(3);
}

void TZCLCustSplitter::SetSplitterColor(TZCLSplitterColor AValue) {
  if (fSplitterColor == AValue) return;
  fSplitterColor = AValue;
  Invalidate();
}

TColor TZCLCustSplitter::StyleColor(const char16_t* AName) {
  // scColor does not consult the style manager, so the names the getters pass for that kind have
  // no effect.
  if (fSplitterColor == scColor) return Color();
  auto styles = ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext());
  return styles ? styles->GetKVORColor(AName) : Color();
}

TColor TZCLCustSplitter::GetBackColor() {
  return StyleColor(fSplitterColor == scDivider ? u"acl_SplitterBackColor" : u"acl_SplitterPaperBackColor");
}

TColor TZCLCustSplitter::GetLineColor() {
  switch (fSplitterColor) {
    case scDivider: return StyleColor(u"acl_SplitterLineColor");
    // scPaper rests in the same colour that GetLineColorOver gives it, so under the mouse only its
    // thickness changes; scInvisible changes colour as well.
    case scPaper: return StyleColor(u"acl_SplitterPaperLineColorOver");
    case scInvisible: return StyleColor(u"acl_SplitterPaperLineColor");
    case scColor: break;
  }
  return Color();
}

TColor TZCLCustSplitter::GetLineColorOver() {
  return StyleColor(fSplitterColor == scDivider ? u"acl_SplitterLineColorOver" : u"acl_SplitterPaperLineColorOver");
}

void TZCLCustSplitter::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  TRect r = ClientRect();
  c->SetBrushColor(ColorToRGB(GetBackColor()));
  c->FillRect(r);
  TColor line = ColorToRGB(FMouseOn ? GetLineColorOver() : GetLineColor());
  c->SetPenColor(line);
  c->SetBrushColor(line);
  // The line thickens only where dragging shows something, so rsNone keeps it at 1.
  int thickness = FMouseOn && ResizeStyle() != rsNone ? 3 : 1;
  TRect l = r;
  // A splitter aligned to top or bottom lies flat and is centred in height; the others are centred
  // in width. At height 5 a line of 1 covers row 2, and a line of 3 covers rows 1 to 3.
  if (Align() == alTop || Align() == alBottom) {
    l.Top = (r.Top + r.Bottom - thickness) / 2;
    l.Bottom = l.Top + thickness;
  } else {
    l.Left = (r.Left + r.Right - thickness) / 2;
    l.Right = l.Left + thickness;
  }
  c->FillRect(l);
  if (ComponentState().Contains(csDesigning)) {
    // A dotted frame xor-ed over the picture.
    constexpr uint32_t kFrame = 16767182;
    // Trades the lowest and third bytes, turning the red-lowest order of a TColor into
    // blue-lowest.
    uint32_t x = ((kFrame & 0xFF) << 16) | (kFrame & 0xFF00) | ((kFrame >> 16) & 0xFF);
    auto dot = [&](int X, int Y) {
      // Coordinates are shifted by the canvas origin; a missing row or a column outside the canvas
      // is skipped.
      if (uint32_t* row = c->PixelRow(Y + c->Origin().Y))
        if (X + c->Origin().X >= 0 && X + c->Origin().X < c->Width()) row[X + c->Origin().X] ^= x;
    };
    int w = r.Right - r.Left, h = r.Bottom - r.Top;
    for (int i = 0; i < w; i += 2) dot(r.Left + i, r.Top), dot(r.Left + i, r.Bottom - 1);
    // Starts at 2 and stops before the last row, because a second xor on a pixel of the first loop
    // would erase its dot.
    for (int i = 2; i < h - 1; i += 2) dot(r.Left, r.Top + i), dot(r.Right - 1, r.Top + i);
    c->MarkDirty();
  }
  // Called last, so a handler draws on top of the finished picture.
  if (OnPaint) OnPaint(this);
}

void TZCLCustSplitter::Dispatch(TMessage& Message) {
  TSplitter::Dispatch(Message);
  if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
    FMouseOn = Message.Msg == CM_MOUSEENTER;
    Invalidate();
  }
}

TZCLSplitter::TZCLSplitter(TComponent* AOwner) : TZCLCustSplitter(AOwner) {
  // Runs after the base constructor, so 5 replaces its height of 3; the Stored tests at
  // registration compare with the same 5.
  SetWidth(5);
  SetHeight(5);
}

namespace {
int gSplitterStarts = 0;

const TZvEnumInfo& SplitterColorInfo() {
  // The names must stay in the order of the enumerators, as in scDivider 0 and scPaper 1.
  static const TZvEnumInfo info{u"TZCLSplitterColor", {u"scDivider", u"scPaper", u"scColor", u"scInvisible"}};
  return info;
}
}  // namespace

void uZCLSplitterInitialization() {
  if (gSplitterStarts++ > 0) return;
  TZvClassBuilder<TZCLCustSplitter>(u"TZCLCustSplitter", ZvClassInfo<TGraphicControl>());
  TZvClassBuilder<TZCLSplitter>(u"TZCLSplitter", ZvClassInfo<TZCLCustSplitter>())
      .Owned()
      .EnumProp(u"SplitterColor", &SplitterColorInfo(), &TZCLCustSplitter::SplitterColor,
                &TZCLCustSplitter::SetSplitterColor)
      .Default(static_cast<int>(scPaper))
      .Prop(u"Width", &TControl::Width, &TControl::SetWidth)
      .Stored([](TZCLSplitter* s) { return s->Width() != 5; })
      .Prop(u"Height", &TControl::Height, &TControl::SetHeight)
      .Stored([](TZCLSplitter* s) { return s->Height() != 5; });
}

void uZCLSplitterFinalization() {
  // Lowers the count only; the class information stays registered.
  if (gSplitterStarts > 0) --gSplitterStarts;
}

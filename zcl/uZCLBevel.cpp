/*
 * Draws a bevel's shape in a single colour and registers the class with its published visual
 * style. Paint takes the colour from LineColor, where the raised or lowered style and the visual
 * style have their effect; the geometry depends on the shape and the size alone.
 */
#include "uZCLBevel.h"

#include "Themes.h"
#include "TypInfo.h"
#include "iZCLFunc.h"

TColor TZCLBevel::LineColor() const {
  bool raised = Style() == bsRaised;
  if (FVisualStyle == bvsVisibleInAllStyles)
    return ZCLStyleColor(raised ? u"acl_BevelPosColorRaised" : u"acl_BevelPosColorLowered");
  // The style services are asked for colours only when a custom style is active; otherwise the
  // system colours serve directly.
  if (TStyleManager::StylesOff() || !TStyleManager::IsCustomStyleActive()) return raised ? clBtnShadow : clBtnHighlight;
  return raised ? StyleServices()->GetSystemColor(clBtnShadow) : StyleServices()->GetStyleColor(scButtonNormal);
}

void TZCLBevel::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  if (ComponentState().Contains(csDesigning) && Shape() == bsSpacer) {
    // The designer's dotted outline of an otherwise invisible spacer,
    // xor-ed so that it shows on any background.
    int w = Width(), h = Height();
    auto dot = [&](int x, int y) {
      TColor p = c->GetPixel(x, y);
      // White, 0xFFFFFF, turns into 0x002731 and black into 0xFFD8CE. A pixel that reads as clNone
      // is left alone.
      if (p != clNone) c->SetPixel(x, y, static_cast<TColor>((ColorToRGB(p) ^ 0xFFD8CE) & 0xFFFFFF));
    };
    for (int x = 0; x < w; x += 2) dot(x, 0), dot(x, h - 1);
    // Starts at 2 and stops before h - 1 because the first loop has done the corners, and a second
    // xor would erase those dots.
    for (int y = 2; y < h - 1; y += 2) dot(0, y), dot(w - 1, y);
    return;
  }
  c->SetPenColor(LineColor());
  int w = Width(), h = Height();
  auto line = [&](int x1, int y1, int x2, int y2) { c->Polyline({{x1, y1}, {x2, y2}}); };
  switch (Shape()) {
    case bsBox: c->Polyline({{0, h - 1}, {0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}}); break;
    case bsFrame:
      c->Polyline({{1, 1}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}, {1, 1}});
      c->Polyline({{0, 0}, {w - 2, 0}, {w - 2, h - 2}, {0, h - 2}, {0, 0}});
      break;
    case bsTopLine: line(0, 0, w, 0), line(0, 1, w, 1); break;
    case bsBottomLine: line(0, h - 2, w, h - 2), line(0, h - 1, w, h - 1); break;
    case bsLeftLine: line(0, 0, 0, h), line(1, 0, 1, h); break;
    case bsRightLine: line(w - 2, 0, w - 2, h), line(w - 1, 0, w - 1, h); break;
    case bsSpacer: break;
  }
}

const TZvEnumInfo& ZvBevelVisualStyleInfo() {
  static const TZvEnumInfo info{u"TZvBevelVisualStyle", {u"bvsDefault", u"bvsVisibleInAllStyles"}};
  return info;
}

void uZCLBevelInitialization() {
  if (ZvClassInfo<TZCLBevel>()) return;
  TZvClassBuilder<TZCLBevel>(u"TZCLBevel", ZvClassInfo<TGraphicControl>())
      .Owned()
      .EnumProp(u"VisualStyle", &ZvBevelVisualStyleInfo(), &TZCLBevel::VisualStyle, &TZCLBevel::SetVisualStyle)
      .Default(static_cast<int32_t>(bvsDefault));
}

void uZCLBevelFinalization() {}

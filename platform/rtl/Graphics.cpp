/*
 * Translates between colours and their text through one table, kColorNames, which both directions
 * scan from the front. StringToColor tries the names first and reads the text as a number only
 * when none fits; ColorToString likewise turns to hexadecimal only for a colour without a name. An
 * entry added to the table therefore serves both directions at once.
 */
#include "Graphics.h"

namespace {

struct TColorName {
  const char16_t* Name;
  TColor Color;
};

// Blue sits in the high byte and red in the low one: clSkyBlue, 0xF0CAA6, is red 0xA6, green 0xCA,
// blue 0xF0. Each colour stands here once; ColorToIdent would never return a second name placed
// further down.
const TColorName kColorNames[] = {
    {u"clBlack", clBlack}, {u"clMaroon", clMaroon}, {u"clGreen", clGreen}, {u"clOlive", clOlive},
    {u"clNavy", clNavy}, {u"clPurple", clPurple}, {u"clTeal", clTeal}, {u"clGray", clGray},
    {u"clSilver", clSilver}, {u"clRed", clRed}, {u"clLime", clLime}, {u"clYellow", clYellow},
    {u"clBlue", clBlue}, {u"clFuchsia", clFuchsia}, {u"clAqua", clAqua}, {u"clWhite", clWhite},
    {u"clNone", clNone}, {u"clDefault", clDefault},
    {u"clScrollBar", clScrollBar}, {u"clBackground", clBackground}, {u"clActiveCaption", clActiveCaption},
    {u"clInactiveCaption", clInactiveCaption}, {u"clMenu", clMenu}, {u"clWindow", clWindow},
    {u"clWindowFrame", clWindowFrame}, {u"clMenuText", clMenuText}, {u"clWindowText", clWindowText},
    {u"clCaptionText", clCaptionText}, {u"clActiveBorder", clActiveBorder}, {u"clInactiveBorder", clInactiveBorder},
    {u"clAppWorkSpace", clAppWorkSpace}, {u"clHighlight", clHighlight}, {u"clHighlightText", clHighlightText},
    {u"clBtnFace", clBtnFace}, {u"clBtnShadow", clBtnShadow}, {u"clGrayText", clGrayText},
    {u"clBtnText", clBtnText}, {u"clInactiveCaptionText", clInactiveCaptionText},
    {u"clBtnHighlight", clBtnHighlight}, {u"cl3DDkShadow", cl3DDkShadow}, {u"cl3DLight", cl3DLight},
    {u"clInfoText", clInfoText}, {u"clInfoBk", clInfoBk}, {u"clHotLight", clHotLight},
    {u"clGradientActiveCaption", clGradientActiveCaption}, {u"clGradientInactiveCaption", clGradientInactiveCaption},
    {u"clMenuHighlight", clMenuHighlight}, {u"clMenuBar", clMenuBar},
    // The four extended standard colours.
    {u"clMoneyGreen", TColor(0xC0DCC0)}, {u"clSkyBlue", TColor(0xF0CAA6)}, {u"clCream", TColor(0xF0FBFF)},
    {u"clMedGray", TColor(0xA4A0A0)},
};

}  // namespace

bool IdentToColor(StringView AIdent, TColor& AColor) {
  for (const TColorName& n : kColorNames)
    if (SameText(AIdent, n.Name)) {
      AColor = n.Color;
      return true;
    }
  // AColor is untouched here, so a caller must test the result before reading it.
  return false;
}

bool ColorToIdent(TColor AColor, UnicodeString& AIdent) {
  for (const TColorName& n : kColorNames)
    if (n.Color == AColor) {
      AIdent = n.Name;
      return true;
    }
  return false;
}

UnicodeString ColorToString(TColor AColor) {
  UnicodeString name;
  if (ColorToIdent(AColor, name)) return name;
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  // The loop overwrites positions 8 down to 1, lowest digit last in the text, and leaves the sign
  // at 0. System index 25 has no name, so 0xFF000019 gives "$FF000019".
  UnicodeString r(9, u'$');
  uint32_t v = static_cast<uint32_t>(AColor);
  for (int i = 8; i >= 1; --i, v >>= 4) r[i] = kDigits[v & 0xF];
  return r;
}

TColor StringToColor(StringView AText) {
  TColor c;
  if (IdentToColor(AText, c)) return c;
  return static_cast<TColor>(StrToInt(AText));
}

// What the source files of the standard controls share: the caption
// without its accelerator markers, the words of a message parameter, the
// inset and frame of an edit (edit, memo, combo box), the text parameter
// of a window message and the flag helper of the styles.
#pragma once

#include <cstdint>

#include "StdCtrls.h"
#include "Styles.h"

namespace {

// The text as drawn: "&" markers dropped ("&&" stays one "&").
inline UnicodeString StripAccel(const UnicodeString& S) {
  UnicodeString r;
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] != u'&') {
      r += S[i];
    } else if (i + 1 < S.size() && S[i + 1] == u'&') {
      r += u'&';
      ++i;
    }
  }
  return r;
}

inline uint16_t HiWord(WPARAM W) { return static_cast<uint16_t>((W >> 16) & 0xFFFF); }

inline int SignedParam(uintptr_t W) { return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(W))); }

// The border and padding between an edit's frame and its text.
constexpr int kEditInset = 2;

inline UnicodeString WindowTextParam(LPARAM L) {
  const char16_t* p = reinterpret_cast<const char16_t*>(L);
  return p ? UnicodeString(p) : UnicodeString();
}

// The frame and fill of an edit in the style mode; answers the text colour.
inline TColor PaintEditFrame(TZvCanvas* C, TRect& R, bool AEnabled, bool AReadOnly, bool AFocused, bool ABorder,
                             TColor AColor, TColor AFontColor) {
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled()) {
    C->SetBrushColor(ColorToRGB(AEnabled ? AColor : clBtnFace));
    C->FillRect(R);
    if (ABorder) DrawEdge(C, R, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    return ColorToRGB(AEnabled ? AFontColor : clGrayText);
  }
  TThemedEdit state = !AEnabled ? teEditTextDisabled
                      : AReadOnly ? teEditTextReadOnly
                      : AFocused  ? teEditTextFocused
                                  : teEditTextNormal;
  style->DrawElement(C, ZvEditElementDetails(state), R);
  return AEnabled ? style->GetStyleFontColor(sfEditBoxTextNormal) : style->GetSystemColor(clGrayText);
}

// The flag when the condition holds, else nothing.
template <class T>
uint32_t FlagIf(bool ACondition, T AFlag) {
  return ACondition ? static_cast<uint32_t>(AFlag) : 0u;
}

}  // namespace

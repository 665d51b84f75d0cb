// The framework's custom style class: a style of the style engine drawn
// from a style file. The style file is our own text format (described in
// Styles/README.md beside the shipped files): the style's name, its font
// colours, style colours and system colours, the fill colour (content
// margin and frame colour) of each element it draws, and text objects ("Button") with their
// alignment. The style source is the object tree read from the file; it
// exists from construction and holds no objects until a file is loaded.
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "Classes.h"
#include "Themes.h"

ZRL_DECLARE_EXCEPTION(EZvStyleFileError, Exception);

struct TZvStyleElement {
  TColor Fill = clNone;
  int Margin = 0;
  // A one-pixel frame round the fill (clNone: none).
  TColor Border = clNone;
};

// A text object: its alignment in row-by-row order (0 top-left .. 8
// bottom-right) and its orientation.
struct TZvStyleTextObject {
  int Alignment = 4;
  bool Vertical = false;
};

class TZvStyleSource {
 public:
  // Replaces the content by the file's; EZvStyleFileError (with the line)
  // for a text that is not a style file, the content then empty.
  void LoadFromStream(TStream& AStream);
  void LoadFromText(StringView AText);
  void Clear();
  // Elements and text objects.
  int ObjectCount() const { return static_cast<int>(fElements.size() + fTexts.size()); }
  const UnicodeString& Name() const { return fName; }
  // The element of exactly these details, else of its part in state 0.
  const TZvStyleElement* FindElement(const TThemedElementDetails& ADetails) const;
  const TZvStyleTextObject* FindTextObject(StringView AName) const;
  bool FontColor(TStyleFont AFont, TColor& AColor) const;
  bool StyleColor(TStyleColor AColor, TColor& AValue) const;
  bool SysColor(TColor ASystemColor, TColor& AValue) const;

  // The source's text operations, in the canvas's font.
  // APosition in column-by-column order (0 top-left, 1 left, 2 bottom-left,
  // 3 top-centre .. 8 bottom-right); a vertical text draws only at 0 and 4.
  void DrawButtonText(TZvCanvas& ACanvas, StringView AText, const TRect& ARect, int APosition, bool AVertical);
  void DrawMenuItemText(TZvCanvas& ACanvas, StringView AText, const TRect& ARect);
  // The caption's text rectangle of a window described by small/active.
  TRect CaptionTextRect(const TRect& AWindowRect, bool ASmallCaption, bool AActive) const;
  void DrawCaptionText(TZvCanvas& ACanvas, StringView AText, const TRect& ATextRect);

 private:
  using TKey = std::tuple<int, int, int>;
  UnicodeString fName;
  std::map<TKey, TZvStyleElement> fElements;
  std::map<UnicodeString, TZvStyleTextObject> fTexts;  // upper-case names
  std::map<int, TColor> fFonts, fStyleColors, fSysColors;
};

// Draws elements by their fill colour, texts in the element's font colour
// (or the options' text colour), content rectangles within the element's
// margin.
class TZVclCustomStyle : public TCustomStyleServices {
 public:
  TZVclCustomStyle();
  UnicodeString Name() const override;
  TColor GetSystemColor(TColor AColor) const override;
  TColor GetStyleColor(TStyleColor AColor) const override;
  TColor GetStyleFontColor(TStyleFont AFont) const override;

 protected:
  TZvStyleSource* Source() const { return fSource.get(); }
  // The drawing interface's global start and end.
  static void InitStyleAPI() { TStyleManager::InitStyleAPI(); }
  static void FinalizeStyleAPI() { TStyleManager::FinalizeStyleAPI(); }

  // No device context raises EInvalidOperation; an element the style does
  // not know answers false.
  bool DoDrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect,
                     int DPI) override;
  bool DoDrawText(HDC DC, const TThemedElementDetails& Details, StringView S, TRect& R, TTextFormat Flags,
                  const TStyleTextOptions& Options, int DPI) override;
  bool DoGetElementContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect,
                               TRect& ContentRect) override;

 private:
  std::unique_ptr<TZvStyleSource> fSource;
};

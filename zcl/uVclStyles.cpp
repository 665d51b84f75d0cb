/*
 * Reads a style file into lookup maps and draws controls from them. LoadFromStream decodes the
 * bytes and hands the text to LoadFromText, which empties the source, fills the maps section by
 * section and empties them again if a line is refused. The custom style at the end owns one source
 * and asks it on every call for an element, a font colour or a system colour. What the source
 * lacks comes from the built-in table or the platform's colours. Until a file is loaded,
 * everything takes these fallbacks.
 */
#include "uVclStyles.h"

#include <algorithm>
#include <vector>

namespace {

[[noreturn]] void Bad(int ALine, StringView AWhat) {
  throw EZvStyleFileError(Format(u"Neplatný soubor stylu (řádek %d): %s", {ALine, UnicodeString(AWhat)}));
}

TColor ParseColor(int ALine, StringView AText) {
  UnicodeString t = Trim(AText);
  // Seven characters are '#' and six hex digits; the "$" below makes the conversion read them as
  // hex. #FF8000 gives 0xFF8000, which the shifts and casts split into red 0xFF, green 0x80 and
  // blue 0x00.
  if (t.size() != 7 || t[0] != u'#') Bad(ALine, u"barva má být ve tvaru #RRGGBB: " + t);
  int rgb;
  if (!TryStrToInt(u"$" + t.substr(1), rgb)) Bad(ALine, u"barva má být ve tvaru #RRGGBB: " + t);
  return RGB(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb));
}

// The names of an enumeration, made once: a style file names a few hundred
// values, each looked up among some dozens of names.
template <class E, UnicodeString (*Name)(E), int Count>
int IndexOfName(StringView AName) {
  // The position in this list is the enumeration value itself, so the enumeration must run from 0
  // to Count - 1 without gaps. Each template instance has its own list.
  static const std::vector<UnicodeString> names = [] {
    std::vector<UnicodeString> all;
    all.reserve(Count);
    for (int i = 0; i < Count; ++i) all.push_back(Name(static_cast<E>(i)));
    return all;
  }();
  for (int i = 0; i < Count; ++i)
    if (SameText(AName, names[static_cast<size_t>(i)])) return i;
  return -1;
}

// The prefix comes first and case is ignored. The length test keeps a text shorter than the prefix
// from being compared.
bool StartsText(StringView APrefix, StringView AText) {
  return AText.size() >= APrefix.size() && SameText(AText.substr(0, APrefix.size()), APrefix);
}

}  // namespace

// ---------------------------------------------------------------------------
// The style source

void TZvStyleSource::Clear() {
  fName.clear();
  fElements.clear();
  fTexts.clear();
  fFonts.clear();
  fStyleColors.clear();
  fSysColors.clear();
}

void TZvStyleSource::LoadFromStream(TStream& AStream) {
  // The whole stream is read, wherever its position stood before the call.
  AStream.SetPosition(0);
  std::string bytes(static_cast<size_t>(AStream.Size()), '\0');
  if (!bytes.empty()) AStream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // A UTF-8 byte order mark would otherwise stand before the first '[' and keep that line from
  // being seen as a section.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  LoadFromText(UTF8ToString(bytes));
}

void TZvStyleSource::LoadFromText(StringView AText) {
  Clear();
  try {
    UnicodeString section, object;
    TZvStyleTextObject* text = nullptr;
    int lineNo = 0;
    size_t pos = 0;
    // With <= the empty rest after a final line break counts as a line too, and an empty text
    // passes once, so lineNo is at least 1 in the missing-name error. Setting pos to end + 1 takes
    // it past the size after the last line and ends the loop.
    while (pos <= AText.size()) {
      size_t end = AText.find(u'\n', pos);
      if (end == StringView::npos) end = AText.size();
      UnicodeString line = Trim(AText.substr(pos, end - pos));
      pos = end + 1;
      ++lineNo;
      if (line.empty() || line[0] == u';') continue;
      if (line.front() == u'[') {
        // A line of a single '[' is refused here too, so size() - 2 below cannot wrap round.
        if (line.back() != u']') Bad(lineNo, u"neuzavřená sekce");
        section = Trim(StringView(line).substr(1, line.size() - 2));
        // Each header drops the current text object; otherwise the keys of the next object could
        // land in the previous one.
        text = nullptr;
        if (StartsText(u"Object ", section)) {
          object = Trim(StringView(section).substr(7));
          // The object's name is kept apart and the section cut down to one word, so the key
          // branches below need to compare section names only.
          section = u"Object";
        } else if (!SameText(section, u"Style") && !SameText(section, u"Fonts") && !SameText(section, u"Colors") &&
                   !SameText(section, u"SysColors") && !SameText(section, u"Elements")) {
          Bad(lineNo, u"neznámá sekce " + section);
        }
        continue;
      }
      // Only the first '=' splits the line, so a value may itself contain one.
      size_t eq = line.find(u'=');
      if (eq == UnicodeString::npos || eq == 0) Bad(lineNo, u"očekává se název=hodnota");
      UnicodeString key = Trim(StringView(line).substr(0, eq)), value = Trim(StringView(line).substr(eq + 1));
      if (section.empty()) Bad(lineNo, u"hodnota mimo sekci");
      if (SameText(section, u"Style")) {
        if (!SameText(key, u"Name")) Bad(lineNo, u"neznámý klíč " + key);
        fName = value;
      } else if (SameText(section, u"Fonts")) {
        int i = IndexOfName<TStyleFont, StyleFontName, kStyleFontCount>(key);
        if (i < 0) Bad(lineNo, u"neznámé písmo " + key);
        // A key given twice keeps its last colour; the same holds for the other two colour
        // sections.
        fFonts[i] = ParseColor(lineNo, value);
      } else if (SameText(section, u"Colors")) {
        int i = IndexOfName<TStyleColor, StyleColorName, kStyleColorCount>(key);
        if (i < 0) Bad(lineNo, u"neznámá barva stylu " + key);
        fStyleColors[i] = ParseColor(lineNo, value);
      } else if (SameText(section, u"SysColors")) {
        TColor c;
        // IdentToColor knows ordinary colour names as well, so the second test lets only system
        // colours through.
        if (!IdentToColor(key, c) || !IsSystemColor(c)) Bad(lineNo, u"neznámá systémová barva " + key);
        // The low byte of a system colour is its index, and SysColor looks it up by the same byte.
        fSysColors[c & 0xFF] = ParseColor(lineNo, value);
      } else if (SameText(section, u"Elements")) {
        // Element.Part.State = #RRGGBB [margin=N] [border=#RRGGBB]
        size_t d1 = key.find(u'.'), d2 = d1 == UnicodeString::npos ? d1 : key.find(u'.', d1 + 1);
        if (d2 == UnicodeString::npos) Bad(lineNo, u"očekává se Prvek.Část.Stav: " + key);
        int element =
            IndexOfName<TThemedElement, ThemedElementName, kThemedElementCount>(StringView(key).substr(0, d1));
        int part, state;
        if (element < 0 || !TryStrToInt(key.substr(d1 + 1, d2 - d1 - 1), part) ||
            !TryStrToInt(key.substr(d2 + 1), state))
          Bad(lineNo, u"očekává se Prvek.Část.Stav: " + key);
        size_t blank = value.find(u' ');
        TZvStyleElement e;
        e.Fill = ParseColor(lineNo, StringView(value).substr(0, blank));
        // For "#102030 margin=2 border=#000000" blank is 7, start 8 and the next blank 16, which
        // cuts out "margin=2". The last option finds no further blank, runs to the end of the
        // value and ends the loop. Several spaces in a row count as one.
        while (blank != UnicodeString::npos) {
          size_t start = value.find_first_not_of(u' ', blank);
          if (start == UnicodeString::npos) break;
          blank = value.find(u' ', start);
          UnicodeString option = value.substr(start, blank == UnicodeString::npos ? blank : blank - start);
          if (StartsText(u"border=", option)) {
            e.Border = ParseColor(lineNo, StringView(option).substr(7));
          } else if (!StartsText(u"margin=", option) || !TryStrToInt(option.substr(7), e.Margin) || e.Margin < 0) {
            Bad(lineNo, u"očekává se margin=N nebo border=#RRGGBB: " + option);
          }
        }
        // The element is replaced whole: a second line for the same key does not inherit the
        // margin or border of the first.
        fElements[{element, part, state}] = e;
      } else {  // Object
        if (SameText(key, u"Type")) {
          // Type has to come before the object's other keys, which are skipped while text is null.
          // The entry starts out centred and horizontal. The pointer stays valid while more
          // objects are added, because a map does not move its entries.
          text = SameText(value, u"Text") ? &fTexts[UpperCase(object)] : nullptr;
        } else if (!text) {
          // Keys of objects other than text objects are not read here.
        } else if (SameText(key, u"Alignment")) {
          if (!TryStrToInt(value, text->Alignment) || text->Alignment < 0 || text->Alignment > 8)
            Bad(lineNo, u"zarovnání má být 0 až 8");
        } else if (SameText(key, u"Orientation")) {
          if (!SameText(value, u"Horizontal") && !SameText(value, u"Vertical"))
            Bad(lineNo, u"orientace má být Horizontal nebo Vertical");
          text->Vertical = SameText(value, u"Vertical");
        } else {
          Bad(lineNo, u"neznámý klíč " + key);
        }
      }
    }
    // The name can be checked only after the last line, since its section may stand anywhere in
    // the file.
    if (fName.empty()) Bad(lineNo, u"styl nemá jméno ([Style] Name=)");
  } catch (...) {
    // Lines read before the error have already filled the maps, so they are emptied before the
    // exception goes on to the caller.
    Clear();
    throw;
  }
}

const TZvStyleElement* TZvStyleSource::FindElement(const TThemedElementDetails& D) const {
  // An element given only for state 0 serves all its states that have no line of their own. The
  // returned pointer goes into the map and is good only until the next load or Clear.
  auto it = fElements.find({D.Element, D.Part, D.State});
  if (it == fElements.end()) it = fElements.find({D.Element, D.Part, 0});
  return it == fElements.end() ? nullptr : &it->second;
}

const TZvStyleTextObject* TZvStyleSource::FindTextObject(StringView AName) const {
  // Names are stored in upper case, so the lookup ignores case.
  auto it = fTexts.find(UpperCase(AName));
  return it == fTexts.end() ? nullptr : &it->second;
}

bool TZvStyleSource::FontColor(TStyleFont AFont, TColor& AColor) const {
  auto it = fFonts.find(AFont);
  // Without an entry AColor is left untouched; callers may read it only after true.
  if (it == fFonts.end()) return false;
  AColor = it->second;
  return true;
}

bool TZvStyleSource::StyleColor(TStyleColor AColor, TColor& AValue) const {
  auto it = fStyleColors.find(AColor);
  if (it == fStyleColors.end()) return false;
  AValue = it->second;
  return true;
}

bool TZvStyleSource::SysColor(TColor ASystemColor, TColor& AValue) const {
  // Without this test an ordinary colour such as 0x000005 would match the system colour with index
  // 5.
  if (!IsSystemColor(ASystemColor)) return false;
  auto it = fSysColors.find(ASystemColor & 0xFF);
  if (it == fSysColors.end()) return false;
  AValue = it->second;
  return true;
}

void TZvStyleSource::DrawButtonText(TZvCanvas& C, StringView AText, const TRect& R, int APosition, bool AVertical) {
  TSize size = C.TextExtent(AText);
  if (AVertical) {
    if (APosition == 0) {
      C.TextOut(R.Left, R.Top, AText);
    } else if (APosition == 4) {
      // Centred with the measured width and height exchanged, grown by 2
      // at top and bottom.
      TRect t = Rect(0, 0, size.cy, size.cx + 4);
      // A text measured 40 by 12 makes t 12 wide and 44 high. In a rectangle of 20 by 60 it starts
      // 4 from the left and 8 + 2 = 10 from the top, leaving 10 below as well.
      C.TextOut(R.Left + (R.Width() - t.Width()) / 2, R.Top + (R.Height() - t.Height()) / 2 + 2, AText);
    }
    return;
  }
  // Position 7 is column 2, row 1: right, half way down. Multiplying before halving gives 0, half
  // or all of the free space: a text 40 wide in 100 starts at 0, 30 or 60.
  int column = APosition / 3, row = APosition % 3;
  C.TextOut(R.Left + column * (R.Width() - size.cx) / 2, R.Top + row * (R.Height() - size.cy) / 2, AText);
}

void TZvStyleSource::DrawMenuItemText(TZvCanvas& C, StringView AText, const TRect& R) {
  TSize size = C.TextExtent(AText);
  C.TextOut(R.Left + 2, R.Top + (R.Height() - size.cy) / 2, AText);
}

TRect TZvStyleSource::CaptionTextRect(const TRect& W, bool ASmallCaption, bool) const {
  // Room for the window icon before the text; the caption's height.
  return Rect(W.Left + (ASmallCaption ? 4 : 24), W.Top, W.Right - 4, W.Top + (ASmallCaption ? 17 : 23));
}

void TZvStyleSource::DrawCaptionText(TZvCanvas& C, StringView AText, const TRect& R) {
  TSize size = C.TextExtent(AText);
  C.TextOut(R.Left, R.Top + (R.Height() - size.cy) / 2, AText);
}

// ---------------------------------------------------------------------------
// The custom style

TZVclCustomStyle::TZVclCustomStyle() : fSource(std::make_unique<TZvStyleSource>()) {}

UnicodeString TZVclCustomStyle::Name() const { return fSource->Name(); }

TColor TZVclCustomStyle::GetSystemColor(TColor AColor) const {
  TColor c;
  return fSource->SysColor(AColor, c) ? c : ColorToRGB(AColor);
}

TColor TZVclCustomStyle::GetStyleColor(TStyleColor AColor) const {
  TColor c;
  // clNone tells the caller that the file does not set this colour.
  return fSource->StyleColor(AColor, c) ? c : clNone;
}

TColor TZVclCustomStyle::GetStyleFontColor(TStyleFont AFont) const {
  TColor c;
  // Falls back twice: to the file's window text colour, then to the platform's.
  return fSource->FontColor(AFont, c) ? c : GetSystemColor(clWindowText);
}

bool TZVclCustomStyle::DoDrawElement(HDC DC, const TThemedElementDetails& D, const TRect& R, const TRect* ClipRect,
                                     int) {
  if (!DC) throw EInvalidOperation(u"No device context to draw on");
  const TZvStyleElement* e = fSource->FindElement(D);
  // What the style file does not give is drawn the built-in table's way.
  if (!e) {
    TSystemStyle::DrawTableElement(DC, D, R);
    return true;
  }
  TRect r = R;
  if (ClipRect) {
    r.Left = std::max(r.Left, ClipRect->Left);
    r.Top = std::max(r.Top, ClipRect->Top);
    r.Right = std::min(r.Right, ClipRect->Right);
    r.Bottom = std::min(r.Bottom, ClipRect->Bottom);
  }
  TColor saved = DC->BrushColor();
  bool glyph = (D.Element == teButton && ((D.Part >= 2 && D.Part <= 4) || D.Part == 7)) || (D.Element == teScrollBar && D.Part == 1) ||
               (D.Element == teComboBox && D.Part == 1);
  // r == R means the clip rectangle cut nothing off. The table fits its shapes to the rectangle it
  // gets, so a cut one goes to the plain fill.
  if (glyph && r == R) {
    // Marks, arrows and the group box's frame: the table's shapes in the
    // style's colour.
    TSystemStyle::DrawTableElement(DC, D, r, e->Fill);
  } else {
    DC->SetBrushColor(e->Fill);
    DC->FillRect(r);
    // The frame is drawn over the fill, and only round a whole element at least two pixels wide
    // and high. Right and Bottom lie just outside the rectangle, so for 0, 0, 10, 5 the far corner
    // is at 9, 4.
    if (e->Border != clNone && r == R && R.Width() > 1 && R.Height() > 1) {
      TColor pen = DC->PenColor();
      DC->SetPenColor(e->Border);
      DC->Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1},
                    {R.Left, R.Top}});
      DC->SetPenColor(pen);
    }
  }
  // The device context is the caller's, so it gets its brush colour back, as it does the pen
  // colour above.
  DC->SetBrushColor(saved);
  return true;
}

bool TZVclCustomStyle::DoDrawText(HDC DC, const TThemedElementDetails&, StringView S, TRect& R, TTextFormat Flags,
                                  const TStyleTextOptions& Options, int) {
  if (!DC) throw EInvalidOperation(u"No device context to draw on");
  // The one text engine: prefix, word break, ellipsis and placement;
  // measuring draws nothing.
  if (Flags & tfCalcRect) {
    TZvTextLayout layout = ZvLayoutText(ZvFontOf(DC->Font()), S, R, TextFormatFlags(Flags));
    // Left and Top stay as given; the caller reads the size needed from the other two edges.
    R.Right = layout.Bounds.Right;
    R.Bottom = layout.Bounds.Bottom;
    return true;
  }
  TColor saved = DC->TextColor();
  // Without a colour in the options, the text of every element takes the normal window text
  // colour.
  DC->SetTextColor((Options.Flags & stfTextColor) ? Options.TextColor : GetStyleFontColor(sfWindowTextNormal));
  DC->DrawText(S, R, TextFormatFlags(Flags));
  DC->SetTextColor(saved);
  return true;
}

bool TZVclCustomStyle::DoGetElementContentRect(HDC, const TThemedElementDetails& D, const TRect& B, TRect& C) {
  const TZvStyleElement* e = fSource->FindElement(D);
  int m = e ? e->Margin : 0;
  // The max calls keep the rectangle from turning inside out: with edges 0 and 10 and a margin of
  // 6 both become 6, an empty rectangle. An element not in the file has margin 0 and answers
  // false.
  C = Rect(B.Left + m, B.Top + m, std::max(B.Left + m, B.Right - m), std::max(B.Top + m, B.Bottom - m));
  return e != nullptr;
}

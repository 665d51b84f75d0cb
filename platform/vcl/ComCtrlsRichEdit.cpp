// The rich edit: its lines read as rich or plain text, laid out into a
// rectangle at a device's resolution and drawn on a metafile canvas
// (EM_FORMATRANGE).
#include "ComCtrls.h"

#include <algorithm>
#include <cmath>

#include "Metafile.h"
#include "Styles.h"
#include "ZvRtf.h"
#include "VclGraphics.h"
#include "Forms.h"
#include "SysUtils.h"

// ---------------------------------------------------------------------------
// Rich edit: the text read from its lines (rich or plain), laid out into a
// rectangle at a device's resolution and drawn on a metafile canvas.

// The rich edit's layout (its own namespace: the file compiles in batches
// with others).
namespace zv_rich_layout {

// One piece of a line: a word with its blanks, a tab or nothing (an empty
// paragraph), in one font.
struct TPiece {
  UnicodeString Text;
  TFont Font;
  int Width = 0, Height = 0;
  int First = 0;   // index of its first character in the text
  bool Tab = false;
};

struct TLine {
  std::vector<TPiece> Pieces;
  int Width = 0, Height = 0;
  int End = 0;  // index after its last character (its paragraph mark included)
};

TFont FontOf(const TZvRichRun& ARun, int ALogPixelsY) {
  TFont f;
  f.SetName(ARun.FontName);
  f.SetHeight(-std::max(1, ARun.HalfPoints * ALogPixelsY / 144));
  TFontStyles st;
  if (ARun.Bold) st.Include(fsBold);
  if (ARun.Italic) st.Include(fsItalic);
  if (ARun.Underline) st.Include(fsUnderline);
  f.SetStyle(st);
  f.SetColor(ARun.Color);
  return f;
}

// The lines of one paragraph from character AFrom of it, broken at words
// to AWidth pixels; AStart is the paragraph's first index in the text.
std::vector<TLine> LayOut(const TZvRichParagraph& APara, int AStart, int AFrom, int AWidth, int ALogPixelsX,
                          int ALogPixelsY, const TFont& ADefault) {
  std::vector<TPiece> pieces;
  int index = AStart;
  for (const TZvRichRun& run : APara.Runs) {
    const TFont font = FontOf(run, ALogPixelsY);
    for (size_t i = 0; i < run.Text.size();) {
      TPiece p;
      p.Font = font;
      p.First = index + static_cast<int>(i);
      const char16_t c = run.Text[i];
      if (c == u'\t' || c == u'\v') {
        p.Text = UnicodeString(1, c);
        p.Tab = c == u'\t';
        ++i;
      } else {
        size_t j = i;
        while (j < run.Text.size() && run.Text[j] != u' ' && run.Text[j] != u'\t' && run.Text[j] != u'\v') ++j;
        while (j < run.Text.size() && run.Text[j] == u' ') ++j;
        p.Text = run.Text.substr(i, j - i);
        i = j;
      }
      if (p.First + static_cast<int>(p.Text.size()) <= AStart + AFrom) continue;  // printed before
      if (p.First < AStart + AFrom) {
        p.Text = p.Text.substr(static_cast<size_t>(AStart + AFrom - p.First));
        p.First = AStart + AFrom;
      }
      p.Height = ZvTextMetrics().TextHeight(font);
      p.Width = p.Tab || p.Text == u"\v" ? 0 : ZvTextMetrics().TextWidth(font, p.Text);
      pieces.push_back(std::move(p));
    }
    index += static_cast<int>(run.Text.size());
  }
  const int end = AStart + static_cast<int>(APara.Text().size()) + 1;  // the paragraph mark
  const int tabStop = std::max(1, ALogPixelsX / 2);
  std::vector<TLine> lines(1);
  for (TPiece& p : pieces) {
    TLine* line = &lines.back();
    if (p.Tab) p.Width = tabStop - line->Width % tabStop;
    // A word that overflows starts a new line, unless it is the first.
    if (!line->Pieces.empty() && line->Width + p.Width > AWidth) {
      line->End = p.First;
      lines.emplace_back();
      line = &lines.back();
      if (p.Tab) p.Width = tabStop;
    }
    line->Width += p.Width;
    line->Height = std::max(line->Height, p.Height);
    const bool forced = p.Text == u"\v";
    line->Pieces.push_back(std::move(p));
    if (forced) {
      line->End = line->Pieces.back().First + 1;
      lines.emplace_back();
    }
  }
  lines.back().End = end;
  for (TLine& l : lines)
    if (l.Height == 0) {
      TFont f = APara.Runs.empty() ? ADefault : FontOf(APara.Runs.back(), ALogPixelsY);
      l.Height = ZvTextMetrics().TextHeight(f);
    }
  return lines;
}

int Pixels(int ATwips, int ALogPixels) { return static_cast<int>(static_cast<int64_t>(ATwips) * ALogPixels / 1440); }

// Rich text as the reader's bytes: characters beyond ASCII become \uN.
std::string RtfBytes(const UnicodeString& AText) {
  std::string out;
  out.reserve(AText.size());
  for (char16_t c : AText) {
    if (c < 0x80) out += static_cast<char>(c);
    else out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
  }
  return out;
}

}  // namespace zv_rich_layout

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TCustomMemo(AOwner) {}

TCustomRichEdit::~TCustomRichEdit() = default;

void TCustomRichEdit::SetAlignment(TAlignment AValue) {
  fAlignment = AValue;
  fDocument.reset();
  Invalidate();
}

void TCustomRichEdit::SetZoom(int AValue) {
  fZoom = std::clamp(AValue, 1, 6400);
  Invalidate();
}

const TZvRichDocument& TCustomRichEdit::Document() {
  // The edit's own text: the lines split it anew on every call.
  const UnicodeString& text = Text();
  if (!fDocument || text != fDocumentText) {
    const std::string bytes = zv_rich_layout::RtfBytes(text);
    fDocument = std::make_unique<TZvRichDocument>(ZvIsRtf(bytes) ? ZvReadRtf(bytes) : ZvPlainRichDocument(text));
    if (!ZvIsRtf(bytes)) {
      // Plain text takes the control's font.
      for (TZvRichParagraph& p : fDocument->Paragraphs) {
        p.Alignment = fAlignment == taRightJustify ? raRight : fAlignment == taCenter ? raCenter : raLeft;
        for (TZvRichRun& r : p.Runs) {
          r.FontName = Font().Name();
          r.HalfPoints = std::max(2, Font().Size(96) * 2);
          r.Bold = Font().Style().Contains(fsBold);
          r.Italic = Font().Style().Contains(fsItalic);
          r.Underline = Font().Style().Contains(fsUnderline);
          r.Color = Font().Color() == clWindowText ? clBlack : Font().Color();
        }
      }
    }
    fDocumentText = text;
    fParagraphStarts.clear();
    int at = 0;
    for (const TZvRichParagraph& p : fDocument->Paragraphs) {
      fParagraphStarts.push_back(at);
      at += static_cast<int>(p.Text().size()) + 1;
    }
    fTextLen = std::max(0, at - 1);
  }
  return *fDocument;
}

int TCustomRichEdit::GetTextLen() {
  Document();
  return fTextLen;
}

int TCustomRichEdit::FormatRange(const FORMATRANGE* ARange, bool ARender) {
  if (!ARange) {
    fDocument.reset();
    fDocumentText.clear();
    return 0;
  }
  namespace L = zv_rich_layout;
  const TZvRichDocument& doc = Document();
  const int lpx = std::max(1, ARange->LogPixelsX), lpy = std::max(1, ARange->LogPixelsY);
  const TRect rc = Rect(L::Pixels(ARange->rc.Left, lpx), L::Pixels(ARange->rc.Top, lpy),
                        L::Pixels(ARange->rc.Right, lpx), L::Pixels(ARange->rc.Bottom, lpy));
  const int textLen = fTextLen;
  const int from = std::clamp(ARange->chrg.cpMin, 0, textLen + 1);
  const int to = ARange->chrg.cpMax < 0 ? textLen + 1 : std::min(ARange->chrg.cpMax, textLen + 1);
  TFont plain;
  plain.SetSize(12, lpy);
  TMetafileCanvas* c = ARender ? ARange->hdc : nullptr;
  int y = rc.Top;
  // The paragraph holding the range's first character.
  const size_t after =
      std::upper_bound(fParagraphStarts.begin(), fParagraphStarts.end(), from) - fParagraphStarts.begin();
  for (size_t pi = after > 0 ? after - 1 : 0; pi < doc.Paragraphs.size(); ++pi) {
    const TZvRichParagraph& para = doc.Paragraphs[pi];
    const int start = fParagraphStarts[pi];
    for (const L::TLine& line : L::LayOut(para, start, std::max(0, from - start), rc.Width(), lpx, lpy, plain)) {
      const int first = line.Pieces.empty() ? std::max(from, start) : line.Pieces.front().First;
      if (first >= to) return first;
      if (y + line.Height > rc.Bottom) return first;
      if (c) {
        int x = rc.Left;
        if (para.Alignment == raRight) x = rc.Right - line.Width;
        else if (para.Alignment == raCenter) x = rc.Left + (rc.Width() - line.Width) / 2;
        c->Brush.SetStyle(bsClear);
        for (const L::TPiece& p : line.Pieces) {
          if (!p.Tab && p.Text != u"\v") {
            c->Font = p.Font;
            // The pieces stand on the line's bottom.
            c->TextOut(x, y + line.Height - p.Height, p.Text);
          }
          x += p.Width;
        }
      }
      y += line.Height;
    }
  }
  return textLen + 1;
}

void TCustomRichEdit::DefaultHandler(TMessage& Message) {
  if (Message.Msg == EM_FORMATRANGE) {
    Message.Result = FormatRange(reinterpret_cast<const FORMATRANGE*>(Message.LParam), Message.WParam != 0);
    return;
  }
  TCustomMemo::DefaultHandler(Message);
}

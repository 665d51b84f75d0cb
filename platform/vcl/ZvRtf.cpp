/*
 * Turns RTF bytes, or plain text, into paragraphs of formatted runs. The reader makes one forward
 * pass over the input: braces push and pop a copied state, control words change the top state or
 * the reader's tables, and the other characters pass through Char. The top state's destination
 * decides whether a character is dropped, adds to a font name, ends a colour or joins the last
 * paragraph. Font and colour numbers are looked up when text is appended, so the tables must come
 * before the text that uses them, as they do in RTF.
 */
#include "ZvRtf.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "Encoding.h"

namespace {

// What a group carries: the character and paragraph properties, and
// whether its text is skipped (a destination we do not read).
struct TRtfState {
  int Font = -1;  // index into the font table; -1: the default
  int HalfPoints = 24;
  bool Bold = false, Italic = false, Underline = false;
  int Color = 0;  // index into the colour table; 0: automatic
  TZvRichAlignment Alignment = raLeft;
  int SkipAfterUnicode = 1;  // \ucN
  enum { Text, Skip, FontTable, ColorTable } Destination = Text;
};

// Deeper groups than this are read as text of the last one: no input makes
// the state stack grow without a bound.
constexpr size_t kMaxDepth = 200;

// Serves one reading: the position, the tables and the document are built up as the input is
// consumed, and Read moves the document out at the end.
class TRtfReader {
 public:
  explicit TRtfReader(const std::string& ARtf) : fIn(ARtf) {}

  TZvRichDocument Read() {
    fDoc.Paragraphs.emplace_back();
    fStack.push_back(TRtfState{});
    // The base state lies under the outermost group, so "{\rtf1 a}" takes the stack from 1 to 2
    // and back to 1, and reading goes on. One more "}" pops the base state and ends the reading
    // there, which also keeps State() from being called on an empty stack.
    while (fPos < fIn.size() && !fStack.empty()) {
      const char c = fIn[fPos];
      if (c == '{') {
        ++fPos;
        if (fStack.size() < kMaxDepth)
          fStack.push_back(fStack.back());
        else
          ++fOverflow;
        // Word looks at this flag to tell whether a control word is the first thing in its group,
        // so it is cleared only after ControlWord has run.
        fGroupStart = true;
        continue;
      }
      if (c == '}') {
        ++fPos;
        CloseGroup();
        continue;
      }
      if (c == '\\') {
        ControlWord();
        fGroupStart = false;
        continue;
      }
      ++fPos;
      fGroupStart = false;
      // Raw line breaks only wrap the RTF source; paragraphs come from \par or an escaped line
      // break.
      if (c == '\r' || c == '\n') continue;
      Char(static_cast<char16_t>(static_cast<uint8_t>(c)), true);
    }
    // The paragraph after the last \par holds the text after it; an empty
    // last paragraph is the end mark.
    if (fDoc.Paragraphs.size() > 1 && fDoc.Paragraphs.back().Runs.empty()) fDoc.Paragraphs.pop_back();
    return std::move(fDoc);
  }

 private:
  TRtfState& State() { return fStack.back(); }

  void CloseGroup() {
    // Groups past the depth limit have no state of their own. They are the innermost ones, so
    // their closing braces come first and must be counted off before a real state is popped.
    if (fOverflow > 0) {
      --fOverflow;
      return;
    }
    // A copy, because the alignment is still needed after the pop.
    TRtfState closing = fStack.back();
    // A font name may end with its group instead of a ";", so it is stored here before it is lost.
    if (closing.Destination == TRtfState::FontTable && !fFontName.empty()) EndFont();
    fStack.pop_back();
    // The paragraph's alignment belongs to the paragraph, not the group.
    if (!fStack.empty()) fStack.back().Alignment = closing.Alignment;
  }

  // A byte of text: ABytes says it is in the document's code page.
  void Char(char16_t AChar, bool AByte) {
    TRtfState& s = State();
    // Colour components arrive as control words, so the only character that matters in a colour
    // table is the ";" that ends an entry.
    if (s.Destination == TRtfState::Skip || s.Destination == TRtfState::ColorTable) {
      if (s.Destination == TRtfState::ColorTable && AChar == u';') EndColor();
      return;
    }
    if (s.Destination == TRtfState::FontTable) {
      if (AChar == u';')
        EndFont();
      else
        fFontName += AByte ? Decode(static_cast<uint8_t>(AChar)) : UnicodeString(1, AChar);
      return;
    }
    Append(AByte ? Decode(static_cast<uint8_t>(AChar)) : UnicodeString(1, AChar));
  }

  UnicodeString Decode(uint8_t AByte) {
    if (AByte < 0x80) return UnicodeString(1, static_cast<char16_t>(AByte));
    // With an unsupported code page the byte's value becomes the character's code: 0xE9 gives
    // U+00E9.
    if (!TEncoding::IsCodePageSupported(fCodePage)) return UnicodeString(1, static_cast<char16_t>(AByte));
    return TEncoding::Shared(fCodePage).GetString(&AByte, 1);
  }

  // Adds text to the last paragraph, extending its last run when the formatting is the same, so
  // that characters arriving one by one do not each make a run.
  void Append(const UnicodeString& AText) {
    const TRtfState& s = State();
    TZvRichParagraph& p = fDoc.Paragraphs.back();
    // Set again with each piece of text, so the alignment in force at the paragraph's last
    // character wins.
    p.Alignment = s.Alignment;
    TZvRichRun run;
    auto font = fFonts.find(s.Font);
    run.FontName = font != fFonts.end() ? font->second : (fFonts.count(fDefaultFont) ? fFonts[fDefaultFont] : u"Arial");
    run.HalfPoints = s.HalfPoints;
    run.Bold = s.Bold, run.Italic = s.Italic, run.Underline = s.Underline;
    // Index 0 is black whatever the table holds there, and so is an index outside the table.
    run.Color = s.Color > 0 && s.Color < static_cast<int>(fColors.size()) ? fColors[s.Color] : clBlack;
    if (!p.Runs.empty()) {
      TZvRichRun& last = p.Runs.back();
      TZvRichRun probe = run;
      // With the texts made equal, the comparison is decided by font, size, style and colour
      // alone.
      probe.Text = last.Text;
      if (probe == last) {
        last.Text += AText;
        return;
      }
    }
    run.Text = AText;
    p.Runs.push_back(std::move(run));
  }

  void EndFont() {
    fFontName = Trim(fFontName);
    // A name that came before any \f number has no key and is dropped.
    if (fFontNumber >= 0) fFonts[fFontNumber] = fFontName;
    fFontName.clear();
  }

  // Stores the entry with red in the lowest byte: 255, 128, 0 gives 0x0080FF. An entry without
  // components, as the usual leading ";", is stored as black and still takes an index, so \cf1
  // means the entry after it.
  void EndColor() {
    if (fColors.size() < 4096)
      fColors.push_back(fHasColor ? static_cast<TColor>(fRed | fGreen << 8 | fBlue << 16) : clBlack);
    fRed = fGreen = fBlue = 0;
    fHasColor = false;
  }

  void ControlWord() {
    ++fPos;  // the backslash
    if (fPos >= fIn.size()) return;
    const char c = fIn[fPos];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++fPos;
      switch (c) {
        case '\\':
        case '{':
        case '}':
          Char(static_cast<char16_t>(c), true);
          break;
        case '~':
          Char(u'\u00A0', false);
          break;
        case '_':
          Char(u'-', false);
          break;
        case '\'':
          Hex();
          break;
        case '*':
          State().Destination = TRtfState::Skip;
          break;
        case '\r':
        case '\n':
          // A backslash before a line break acts as \par. Of a CR LF pair only the CR is taken
          // here; Read then skips the LF, so one paragraph results.
          NewParagraph();
          break;
        default:
          break;  // \- and the other symbols
      }
      return;
    }
    const size_t start = fPos;
    while (fPos < fIn.size() && std::isalpha(static_cast<unsigned char>(fIn[fPos])) && fPos - start < 32) ++fPos;
    const std::string word = fIn.substr(start, fPos - start);
    bool hasValue = false, negative = false;
    long value = 0;
    if (fPos < fIn.size() && fIn[fPos] == '-') {
      negative = true;
      ++fPos;
    }
    for (int digits = 0; fPos < fIn.size() && std::isdigit(static_cast<unsigned char>(fIn[fPos])); ++fPos) {
      // Digits after the ninth are consumed but not counted, which keeps the value within an int:
      // 12345678901 gives 123456789.
      if (++digits <= 9) value = value * 10 + (fIn[fPos] - '0');
      hasValue = true;
    }
    if (negative) value = -value;
    // Just one space belongs to the control word; a second one is text.
    if (fPos < fIn.size() && fIn[fPos] == ' ') ++fPos;  // the delimiter
    Word(word, hasValue, static_cast<int>(value));
  }

  void Hex() {
    int v = 0, n = 0;
    while (n < 2 && fPos < fIn.size() && std::isxdigit(static_cast<unsigned char>(fIn[fPos]))) {
      const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(fIn[fPos++])));
      // For \'e9 this gives 14 * 16 + 9 = 233, which Char then decodes in the code page.
      v = v * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
      ++n;
    }
    if (n == 0) return;
    Char(static_cast<char16_t>(v), true);
  }

  void NewParagraph() {
    if (State().Destination != TRtfState::Text) return;
    // At the limit no paragraph is added and further text joins the last one.
    if (fDoc.Paragraphs.size() >= 1000000) return;
    TZvRichParagraph next;
    // Alignment carries over \par until \pard or another alignment word changes it.
    next.Alignment = State().Alignment;
    fDoc.Paragraphs.push_back(std::move(next));
  }

  void Word(const std::string& W, bool AHas, int V) {
    TRtfState& s = State();
    static const char* const kSkipped[] = {"info",
                                           "pict",
                                           "stylesheet",
                                           "header",
                                           "footer",
                                           "headerl",
                                           "headerr",
                                           "footerl",
                                           "footerr",
                                           "footnote",
                                           "object",
                                           "listtable",
                                           "listoverridetable",
                                           "rsidtbl",
                                           "generator",
                                           "themedata",
                                           "xmlnstbl",
                                           "datastore",
                                           "latentstyles",
                                           "filetbl",
                                           "revtbl",
                                           "colorschememapping"};
    for (const char* k : kSkipped)
      if (W == k) {
        // Nested groups copy this state and are skipped too; the text resumes when the group
        // closes and the outer state returns.
        s.Destination = TRtfState::Skip;
        return;
      }
    if (W == "fonttbl")
      s.Destination = TRtfState::FontTable;
    else if (W == "colortbl") {
      s.Destination = TRtfState::ColorTable;
      fColors.clear();
    } else if (W == "ansicpg" && AHas)
      fCodePage = V;
    else if (W == "deff" && AHas)
      fDefaultFont = V;
    else if (W == "f" && AHas) {
      // The same word numbers an entry inside the font table and selects a font elsewhere.
      if (s.Destination == TRtfState::FontTable) {
        // A new number also ends a pending name that had no ";"; it must be stored under the old
        // number first.
        if (!fFontName.empty()) EndFont();
        fFontNumber = V;
      } else {
        s.Font = V;
      }
    } else if (W == "red" && AHas)
      fRed = V & 0xFF, fHasColor = true;
    else if (W == "green" && AHas)
      fGreen = V & 0xFF, fHasColor = true;
    else if (W == "blue" && AHas)
      fBlue = V & 0xFF, fHasColor = true;
    else if (W == "fs" && AHas)
      s.HalfPoints = V > 0 && V <= 3276 ? V : 24;
    else if (W == "b")
      s.Bold = !AHas || V != 0;
    else if (W == "i")
      s.Italic = !AHas || V != 0;
    else if (W == "ul")
      s.Underline = !AHas || V != 0;
    else if (W == "ulnone")
      s.Underline = false;
    else if (W == "cf" && AHas)
      s.Color = V;
    else if (W == "plain") {
      // Only character properties are reset; the alignment is left to \pard.
      s.Font = -1, s.HalfPoints = 24, s.Bold = s.Italic = s.Underline = false, s.Color = 0;
    } else if (W == "pard")
      s.Alignment = raLeft;
    else if (W == "ql")
      s.Alignment = raLeft;
    else if (W == "qr")
      s.Alignment = raRight;
    else if (W == "qc")
      s.Alignment = raCenter;
    else if (W == "qj")
      s.Alignment = raJustify;
    else if (W == "par")
      NewParagraph();
    else if (W == "line")
      Char(u'\v', false);
    else if (W == "tab")
      Char(u'\t', false);
    else if (W == "uc" && AHas)
      s.SkipAfterUnicode = std::max(0, std::min(V, 8));
    else if (W == "u" && AHas) {
      // RTF writes the code as a signed 16-bit number, so values above 32767 come negative: -3913
      // + 65536 = 61623, or U+F0B7.
      Char(static_cast<char16_t>(V < 0 ? V + 65536 : V), false);
      SkipFallback(s.SkipAfterUnicode);
    } else if (fGroupStart && s.Destination == TRtfState::Text && W != "rtf" && IsDestinationOnly(W)) {
      s.Destination = TRtfState::Skip;
    }
  }

  // Destinations that hold no text of the body.
  static bool IsDestinationOnly(const std::string& W) {
    return W == "title" || W == "author" || W == "operator" || W == "company" || W == "bkmkstart" || W == "bkmkend" ||
           W == "field" || W == "fldinst" || W == "nonshppict" || W == "shppict";
  }

  // The characters standing for a \u character in readers without Unicode.
  void SkipFallback(int ACount) {
    for (int i = 0; i < ACount && fPos < fIn.size(); ++i) {
      const char c = fIn[fPos];
      // The brace is left for Read, which must see it to keep the group stack balanced.
      if (c == '{' || c == '}') return;
      if (c == '\\') {
        if (fPos + 1 < fIn.size() && fIn[fPos + 1] == '\'') {
          // An escaped byte such as \'80 counts as one fallback character, not four.
          fPos += 2;
          for (int n = 0; n < 2 && fPos < fIn.size() && std::isxdigit(static_cast<unsigned char>(fIn[fPos])); ++n)
            ++fPos;
          continue;
        }
        return;  // a control word ends the fallback
      }
      ++fPos;
    }
  }

  // Held by reference: the string must outlive the reader.
  const std::string& fIn;
  size_t fPos = 0;
  TZvRichDocument fDoc;
  std::vector<TRtfState> fStack;
  size_t fOverflow = 0;
  bool fGroupStart = false;
  int fCodePage = 1252;
  int fDefaultFont = 0;
  std::map<int, UnicodeString> fFonts;
  int fFontNumber = -1;
  UnicodeString fFontName;
  std::vector<TColor> fColors;
  int fRed = 0, fGreen = 0, fBlue = 0;
  bool fHasColor = false;
};

}  // namespace

UnicodeString TZvRichParagraph::Text() const {
  UnicodeString out;
  for (const TZvRichRun& r : Runs) out += r.Text;
  return out;
}

UnicodeString TZvRichDocument::Text() const {
  UnicodeString out;
  for (size_t i = 0; i < Paragraphs.size(); ++i) {
    // A separator, not a terminator: three paragraphs give two "\r", and empty paragraphs still
    // count.
    if (i) out += u'\r';
    out += Paragraphs[i].Text();
  }
  return out;
}

bool ZvIsRtf(const std::string& AText) {
  size_t i = 0;
  while (i < AText.size() && std::isspace(static_cast<unsigned char>(AText[i]))) ++i;
  // The index is at most the text's size, so an empty or blank text compares unequal and does not
  // throw.
  return AText.compare(i, 5, "{\\rtf") == 0;
}

TZvRichDocument ZvReadRtf(const std::string& ARtf) { return TRtfReader(ARtf).Read(); }

// The result has at least one paragraph, even for empty text. A final line break leaves an empty
// last paragraph, so "a\r\nb\n" gives "a", "b" and "", whereas ZvReadRtf drops an empty last one.
// Empty lines have no runs.
TZvRichDocument ZvPlainRichDocument(const UnicodeString& AText) {
  TZvRichDocument doc;
  doc.Paragraphs.emplace_back();
  for (size_t i = 0; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
      doc.Paragraphs.emplace_back();
      continue;
    }
    TZvRichParagraph& p = doc.Paragraphs.back();
    if (p.Runs.empty()) p.Runs.emplace_back();
    p.Runs.back().Text += c;
  }
  return doc;
}

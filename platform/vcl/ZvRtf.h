// Our reader of rich text (RTF): paragraphs of runs with their font,
// size, style and colour, as the rich edit lays them out. Read: the font
// and colour tables, \b \i \ul \fs \f \cf, \ql \qr \qc \qj, \par, \pard,
// \plain, \line, \tab, \uN (with \ucN), \'hh in the document's code page
// (\ansicpg) and the escaped "\\", "\{", "\}", "\~". Other control words
// are skipped, and so are the groups of destinations (\*, \info, \pict,
// style sheets, headers ...). Reading never fails: damaged input ends the
// document where it stops making sense.
#pragma once

#include <string>
#include <vector>

#include "Graphics.h"
#include "System.h"

enum TZvRichAlignment { raLeft, raRight, raCenter, raJustify };

struct TZvRichRun {
  UnicodeString Text;  // "\v" a line break, "\t" a tab
  UnicodeString FontName = u"Arial";
  int HalfPoints = 24;  // the font size in half points
  bool Bold = false, Italic = false, Underline = false;
  TColor Color = clBlack;
  bool operator==(const TZvRichRun&) const = default;
};

struct TZvRichParagraph {
  TZvRichAlignment Alignment = raLeft;
  std::vector<TZvRichRun> Runs;
  // The characters of the runs.
  UnicodeString Text() const;
};

struct TZvRichDocument {
  std::vector<TZvRichParagraph> Paragraphs;
  // The text as the rich edit counts it: paragraphs separated by one "\r".
  UnicodeString Text() const;
};

// Whether the text is rich text (begins with "{\rtf", blanks allowed).
bool ZvIsRtf(const std::string& AText);
TZvRichDocument ZvReadRtf(const std::string& ARtf);
// Plain text: one paragraph a line (CR LF, LF or CR), in the default font.
TZvRichDocument ZvPlainRichDocument(const UnicodeString& AText);

// Our rich-text reader: runs with fonts, sizes, styles and colours,
// paragraphs with their alignment, escapes and code pages, and what it
// skips.
#include "TestSupport.h"
#include "ZvRtf.h"

namespace {

TEST(RtfReader, RunsCarryTheirFontSizeStyleAndColour) {
  const TZvRichDocument doc =
      ZvReadRtf(R"({\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0\fswiss\fcharset238 Arial;}{\f1 Times New Roman;}})"
                R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})"
                R"(\pard\qc\fs28\b Tu\b0 n\u269?\par)"
                "\r\n"
                R"(\pard\f1\cf2\i mod\'f8e\i0{\ul pod}\line t\tab x\par})");
  ASSERT_EQ(doc.Paragraphs.size(), 2u);
  const TZvRichParagraph& first = doc.Paragraphs[0];
  EXPECT_EQ(first.Alignment, raCenter);
  ASSERT_EQ(first.Runs.size(), 2u);
  EXPECT_EQ(first.Runs[0].Text, u"Tu");
  EXPECT_TRUE(first.Runs[0].Bold);
  EXPECT_EQ(first.Runs[0].HalfPoints, 28);
  EXPECT_EQ(first.Runs[0].FontName, u"Arial");
  // \u269 is "č"; its fallback "?" is not text.
  EXPECT_EQ(first.Runs[1].Text, u"nč");
  EXPECT_FALSE(first.Runs[1].Bold);
  const TZvRichParagraph& second = doc.Paragraphs[1];
  EXPECT_EQ(second.Alignment, raLeft);
  ASSERT_EQ(second.Runs.size(), 3u);
  // \'f8 in code page 1250 is "ř".
  EXPECT_EQ(second.Runs[0].Text, u"modře");
  EXPECT_TRUE(second.Runs[0].Italic);
  EXPECT_EQ(second.Runs[0].FontName, u"Times New Roman");
  EXPECT_EQ(second.Runs[0].Color, clBlue);
  EXPECT_EQ(second.Runs[1].Text, u"pod");
  EXPECT_TRUE(second.Runs[1].Underline);
  // The group ended the underline; \line and \tab are characters.
  EXPECT_EQ(second.Runs[2].Text, u"\vt\tx");
  EXPECT_FALSE(second.Runs[2].Underline);
  EXPECT_EQ(doc.Text(), u"Tunč\rmodřepod\vt\tx");
}

TEST(RtfReader, SkipsDestinationsAndSurvivesDamage) {
  struct TCase {
    const char* Rtf;
    const char16_t* Text;
  };
  const TCase cases[] = {
      {R"({\rtf1{\*\generator Word;}{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}body})", u"body"},
      {R"({\rtf1 a\\b\{c\}d\~e})", u"a\\b{c}d\u00A0e"},
      {R"({\rtf1\ansicpg1252 caf\'e9 \qr x})", u"café x"},
      {R"({\rtf1\uc2 \u8364 EUR!})", u"€R!"},  // two fallback characters skipped
      {R"({\rtf1{{{{{\b deep)", u"deep"},      // unclosed groups
      {R"({\rtf1 a\'zz b\)", u"azz b"},        // a broken escape and a lone backslash
      {R"({\rtf1}} trailing})", u""},
      {"plain text", u"plain text"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ZvReadRtf(c.Rtf).Text(), c.Text) << c.Rtf;
  // A nesting beyond any real document stays bounded.
  std::string deep = "{\\rtf1 ";
  for (int i = 0; i < 100000; ++i) deep += '{';
  deep += "x";
  EXPECT_EQ(ZvReadRtf(deep).Text(), u"x");
}

TEST(RtfReader, RecognisesRichTextAndReadsPlainLines) {
  EXPECT_TRUE(ZvIsRtf("  {\\rtf1 x}"));
  EXPECT_FALSE(ZvIsRtf("{rtf1"));
  EXPECT_FALSE(ZvIsRtf(""));
  const TZvRichDocument plain = ZvPlainRichDocument(u"one\r\ntwo\nthree");
  ASSERT_EQ(plain.Paragraphs.size(), 3u);
  EXPECT_EQ(plain.Text(), u"one\rtwo\rthree");
}

}  // namespace

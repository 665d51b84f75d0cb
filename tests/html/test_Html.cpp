/*
 * Pins down the exact output of CFxHTML's static conversions: page to text and back, cutting out
 * the body, finding, replacing and removing the charset declaration, and decoding link values. The
 * tests share no state and can run in any order. Most compare whole strings, so blanks, line
 * breaks and quoting are part of the contract. Malformed markup is covered too: the text
 * conversion still gives a result for it, while the link decoder is expected to throw on some of
 * it.
 */
#include "Encoding.h"
#include "TestSupport.h"
#include "uHtml.h"

// Line breaks come from br and from closing tags: in "a<br>b<div>c</div>d<p>e</p>" the br and
// </div> give one CRLF each and </p> gives two, while the opening div and p add none. A blank next
// to a tag is lost, hence "HelloWorld". The "\\n" case is a backslash and an n in the page, and
// that pair becomes a CRLF as well. Numeric and unknown entities stay as written.
TEST(HtmlText, PlainTextOfAPage) {
  struct Case {
    const char16_t* html;
    const char16_t* text;
  } cases[] = {
      {u"Hello <b>World</b>", u"HelloWorld"},
      {u"<html><head><title>Subject</title></head><body>Text</body></html>", u"Text"},
      {u"<style>p{}</style>kept?<i>yes</i>", u"yes"},
      {u"a<br>b<div>c</div>d<p>e</p>", u"a\r\nbc\r\nde\r\n\r\n"},
      {u"&lt;x&gt; &amp; &nbsp;1&ndash;2", u"<x> &amp;  1\u20132"},
      {u"&Aacute;&aacute;&#225;&unknown;", u"Áá&#225;&unknown;"},
      {u"line\\nnext", u"line\r\nnext"},
      {u"<!-- note -->a<script type=x>b</script>c", u"ac"},
      {u"a < > b", u"a<>b"}, {u"1 < 2 > 0", u"10"},  // "< 2 >" reads as a tag,
      // A tag without its ">" is text, a remark without its "-->" the rest.
      {u"a <b c", u"a<b c"},
      {u"x<!-- never closed <b>bold</b>", u"x"},
      {u"<script>never closed <b>y</b>", u"never closedy"},
      {u"<b>k</b><!--", u"k"},
      {u"<!-->", u""},
      {u"<a <a <b>z</b>", u"z"},  // a tag runs to the first ">"
      {u"<a <a", u"<a<a"},
  };
  for (const auto& c : cases) EXPECT_EQ(S8(CFxHTML::HTML2Text(c.html)), S8(c.text)) << S8(c.html);
}

TEST(HtmlText, AMegabyteOfUnterminatedTagsAndRemarksIsAnswered) {
  // A megabyte of them: answered (the time is the benchmark's), no engine limit met.
  UnicodeString big, text;
  // Each "<a " loses its blank before the next "<", so 900000 characters shrink to the 600000 of
  // the expected text. The unclosed remark swallows itself and its 100000 x's.
  for (int i = 0; i < 300000; ++i) big += u"<a ";
  for (int i = 0; i < 300000; ++i) text += u"<a";
  big += u"<!--" + UnicodeString(100000, u'x');
  EXPECT_EQ(CFxHTML::HTML2Text(big), text);
  // A declaration behind an unclosed remark does not count; the next line shows the same one found
  // when it stands before the broken markup.
  EXPECT_EQ(CFxHTML::GetMetaCharset(big + u"<meta charset=\"utf-8\">"), u"");
  EXPECT_EQ(CFxHTML::GetMetaCharset(u"<meta charset=\"utf-8\"><a <a <!--"), u"utf-8");
}

TEST(HtmlText, TextToPage) {
  EXPECT_EQ(CFxHTML::Text2HTML(u"a\nb", u"utf-8"),
            u"<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><TITLE>email</TITLE>"
            u"</HEAD><BODY>a<br>b</BODY></HTML>");
  // The ampersand passes through unescaped while the angle brackets, quotes and á become entities,
  // the á even though the page declares utf-8.
  UnicodeString page = CFxHTML::Text2HTML(u"R&D <\"x\"> á", u"utf-8");
  EXPECT_NE(page.find(u"<BODY>R&D &lt;&quot;x&quot;&gt; &aacute;</BODY>"), UnicodeString::npos) << S8(page);
}

TEST(HtmlText, BodyWithAndWithoutMarkup) {
  // BodyHtml keeps the body tags themselves, and the title and the tail fall away in both results.
  // BodyPlain keeps the blank before the b tag, which HTML2Text drops in "Hello <b>World</b>", so
  // one cannot stand in for the other.
  const UnicodeString page = u"<html><head><title>t</title></head><BODY class=x>Hi <b>there</b><!--c--></BODY> tail</html>";
  EXPECT_EQ(CFxHTML::BodyHtml(page), u"<BODY class=x>Hi <b>there</b><!--c--></BODY>");
  EXPECT_EQ(CFxHTML::BodyPlain(page), u"Hi there");
  EXPECT_EQ(CFxHTML::BodyHtml(u"<p>no body</p>"), u"");
}

TEST(HtmlCharset, DeclaredCharsetAndCodePages) {
  EXPECT_EQ(CFxHTML::GetMetaCharset(
                u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\"></head>"),
            u"windows-1250");
  // With two declarations the first one wins.
  EXPECT_EQ(CFxHTML::GetMetaCharset(u"<meta charset=\"utf-8\"><meta charset=\"iso-8859-2\">"), u"utf-8");
  EXPECT_EQ(CFxHTML::GetMetaCharset(u"<meta name=x><p>none</p>"), u"");
  // The mapping is not one name to one page: windows-1250 and an empty name both give 65001, and
  // iso-8859-1 shares 28592 with iso-8859-2. The way back is as narrow, with 1250 answered by
  // utf-8.
  struct Case {
    const char16_t* name;
    int cp;
  } cases[] = {{u"windows-1250", 65001}, {u"UTF-8", 65001}, {u"utf-16", 1200},
               {u"iso-8859-1", 28592},   {u"ISO-8859-2", 28592}, {u"", 65001}};
  for (const auto& c : cases) EXPECT_EQ(CFxHTML::CodePageByMetaCharset(c.name), c.cp) << S8(c.name);
  EXPECT_EQ(CFxHTML::MetaCharsetByCodePage(28592), u"iso-8859-2");
  EXPECT_EQ(CFxHTML::MetaCharsetByCodePage(1250), u"utf-8");

  TBytes utf16 = TEncoding::Unicode().GetBytes(u"<html><meta charset=\"utf-16\"></html>");
  EXPECT_EQ(CFxHTML::DetectCodePage(utf16), 1200);
  EXPECT_EQ(CFxHTML::DetectCodePage(TEncoding::UTF8().GetBytes(u"<p>žádná deklarace</p>")), 65001);
  EXPECT_EQ(CFxHTML::DetectCodePage(TEncoding::UTF8().GetBytes(u"<meta charset=iso-8859-2>")), 28592);
}

TEST(HtmlCharset, ReplaceAndRemoveTheDeclaration) {
  const UnicodeString page =
      u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">"
      u"<title>Á</title></head><body><p class='a'>x</p></body></html>";
  UnicodeString expected = page;
  // The 10 is the length of "iso-8859-2". Only the name may change; the single quotes, the Á and
  // the rest of the page must come back untouched.
  expected.replace(expected.find(u"iso-8859-2"), 10, u"utf-8");
  EXPECT_EQ(S8(CFxHTML::ReplaceMetaCharset(page, u"utf-8")), S8(expected));
  // The new name goes in literally: "$1" must not be taken for a group reference, as a regex
  // replacement would do.
  EXPECT_EQ(CFxHTML::ReplaceMetaCharset(u"<meta charset=\"iso-8859-2\"/>", u"$1"), u"<meta charset=\"$1\"/>");
  // The blank and the charset go, but the semicolon before them stays.
  EXPECT_EQ(CFxHTML::HTMLRemoveMetaCharset(u"<meta content=\"text/html; charset=utf-8\">"),
            u"<meta content=\"text/html;\">");
}

TEST(HtmlDecode, SrcAndHrefValuesAreDecoded) {
  // Only href and src values are decoded; the same "a%20b" in title and in the text stays. A plus
  // becomes a blank, like %20.
  EXPECT_EQ(CFxHTML::HTTPDecode(u"<a href=\"a%20b\" title=\"a%20b\">a%20b</a><img src='x+y'/>"),
            u"<a href=\"a b\" title=\"a%20b\">a%20b</a><img src='x y'/>");
  // A decoded quote or blank stays inside its value: no attribute of its own.
  EXPECT_EQ(CFxHTML::HTTPDecode(u"<a href=\"x%22%20onclick=%22alert(1)\">t</a>"),
            u"<a href=\"x&quot; onclick=&quot;alert(1)\">t</a>");
  EXPECT_EQ(CFxHTML::HTTPDecode(u"<img src='%27onerror=%27x'>"), u"<img src='&#39;onerror=&#39;x'>");
  // An unquoted value gains quotes once decoding puts a blank into it. The next one decodes to
  // letters and a slash only, so it stays unquoted; its %C5%BE is the two-byte UTF-8 form of ž.
  EXPECT_EQ(CFxHTML::HTTPDecode(u"<a href=x%20onclick=alert(1)>"), u"<a href=\"x onclick=alert(1)\">");
  EXPECT_EQ(CFxHTML::HTTPDecode(u"<a href=%C5%BElu%C5%A5/a%2Fb>"), u"<a href=žluť/a/b>");
  // A stray slash between attributes and a percent sign without digits raise different exceptions;
  // neither passes through as text.
  EXPECT_THROW(CFxHTML::HTTPDecode(u"<a href=\"x\" / title=\"y\">"), EZvTokenError);
  EXPECT_THROW(CFxHTML::HTTPDecode(u"<a href=\"%\">"), EConvertError);
}

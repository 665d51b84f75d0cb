// Reading and rewriting HTML text without a document tree. A scanner on the
// tokenizer base cuts the text into remarks, script blocks, opening tags
// (name, attribute text, closing slash), closing tags and text runs and
// hands each piece to a handler, which collects a result. On this one
// mechanism CFxHTML offers the plain text of a page, the body with or
// without markup, the declared character set and the code page of HTML
// bytes, replacing the declared character set, URL-decoding of src and href
// attributes, and wrapping plain text into a minimal page.
#pragma once

#include "Interfaces.h"
#include "uCustomTokenizer.h"

enum TZvHtmlTokenBasic {
  zhtbEof,
  zhtbRemark,
  zhtbScript,
  zhtbOpenEl,
  zhtbCloseEl,
  zhtbRest,
  zhtbLeftTag,
  zhtbRightTag,
  zhtbUnknown
};

enum TZvHtmlTokenProperty { zhttEof, zhttEqual, zhttProperty, zhttBareProperty, zhttUnknown };

// The whole-page scanner, in one pass: a remark "<!--...-->" (one without
// its end is the rest of the text), a script block "<script ...>...</script>",
// an opening tag "<name ... [/]>", a closing tag "</name>", a run of text,
// or a lone "<" or ">" (a tag without its end is such text). Every search
// for an end goes on from where the last one stopped, so a text is read in
// linear time whatever it holds. Names, blanks and "script" as in ASCII,
// letter case ignored.
class TZvHtmlTokenizerBasic {
 public:
  explicit TZvHtmlTokenizerBasic(const UnicodeString& AText) : fText(AText) {}
  TZvHtmlTokenizerBasic(const TZvHtmlTokenizerBasic&) = delete;
  TZvHtmlTokenizerBasic& operator=(const TZvHtmlTokenizerBasic&) = delete;
  // The next token's kind and its whole text.
  TZvHtmlTokenBasic NextToken(UnicodeString& AValue);
  // The parts of the last token, from 1: a remark's text; a script's
  // attribute text and its body; an opening tag's name, attribute text and
  // closing slash; a closing tag's name.
  const UnicodeString& Group(int AIndex) const { return fGroups[static_cast<size_t>(AIndex - 1)]; }

 private:
  // A search for the first place from a position where a construct begins;
  // it remembers its last answer, which holds for every later position up
  // to the place found.
  struct TSearch {
    size_t From = 0, Found = 0;
    bool Known = false;
  };
  template <class F>
  size_t Find(TSearch& ASearch, size_t AFrom, F&& AIsAt) const;
  size_t FindChar(TSearch& ASearch, size_t AFrom, char16_t AChar) const;
  size_t SkipBlanks(size_t APos) const;
  size_t NameEnd(size_t APos) const;
  bool IsWordAt(size_t APos, const char16_t* ALowerWord) const;
  // The length of a closing script tag at APos, else 0.
  size_t ScriptCloseAt(size_t APos) const;
  bool Remark(UnicodeString& AValue);
  bool Script(UnicodeString& AValue);
  bool OpenElement(UnicodeString& AValue);
  bool CloseElement(UnicodeString& AValue);

  const UnicodeString fText;
  size_t fPos = 0;
  UnicodeString fGroups[3];
  TSearch fRemarkEnd, fTagEnd, fScriptEnd;
};

// The scanner of one tag's attribute text.
class TZvHtmlTokenizerProperties : public TZvCustomTokenizer {
 public:
  explicit TZvHtmlTokenizerProperties(const UnicodeString& AText);
  TZvHtmlTokenProperty NextToken(UnicodeString& AValue);
};

// The matched text is the whole token as it stood in the input.
struct IZvHTMLHandler : public virtual IInterface {
  virtual void TagOpen(const UnicodeString& ATag, const UnicodeString& AProperties, const UnicodeString& ASlash,
                       const UnicodeString& AMatched) = 0;
  virtual void TagClose(const UnicodeString& ATag, const UnicodeString& AMatched) = 0;
  virtual void InnerText(const UnicodeString& AText) = 0;
  virtual void Remark(const UnicodeString& ARemark, const UnicodeString& AMatched) = 0;
  virtual void Script(const UnicodeString& AProperties, const UnicodeString& AScript, const UnicodeString& AMatched) = 0;
  virtual void GetResult(UnicodeString& AResult) = 0;
};

struct IZvHTMLPropertiesHandler : public virtual IInterface {
  virtual void Prop(const UnicodeString& AName, const UnicodeString& AValue, const UnicodeString& AMatched) = 0;
  virtual void BareProp(const UnicodeString& AName, const UnicodeString& AMatched) = 0;
  virtual void GetResult(UnicodeString& AResult) = 0;
};

// Collects the result in one buffer reserved at creation; it grows only
// when a text does not fit (to the needed length plus the old capacity plus
// 4096 characters), so a whole page is gathered without repeated
// concatenation.
class TZvCustomHTMLHandler : public TInterfacedObject {
 public:
  explicit TZvCustomHTMLHandler(int AHTMLLength);
  void AfterConstruction() override { Init(); }

 protected:
  virtual void Init() {}
  void AddText(StringView AText);
  UnicodeString Result() const { return fResult.substr(0, static_cast<size_t>(fResultLen)); }

  UnicodeString fResult;  // its length is the capacity
  bool fCanAdd = true;
  int32_t fResultLen = 0;
  int32_t fResultByteLen = 0;
  int32_t fBufferLen = 0;
};

class CFxHTML {
 public:
  CFxHTML() = delete;
  static void ScanHtml(const UnicodeString& AHtml, const IRef<IZvHTMLHandler>& AHandler);
  static void ScanHtmlProperties(const UnicodeString& AHtmlProperies, const IRef<IZvHTMLPropertiesHandler>& AHandler);
  // Text runs trimmed and joined; nothing of head, style and title; line
  // breaks for br, div and p; the table's named references decoded.
  static UnicodeString HTML2Text(const UnicodeString& AHTML);
  static UnicodeString Text2HTML(const UnicodeString& AText, const UnicodeString& ACodePage);
  // From the opening body tag to the closing one, both included; empty
  // without a body tag.
  static UnicodeString BodyHtml(const UnicodeString& AHTML);
  static UnicodeString BodyPlain(const UnicodeString& AHTML);
  // The charset that the first meta tag declaring one names, or empty.
  static UnicodeString GetMetaCharset(const UnicodeString& AHtml);
  static UnicodeString ReplaceMetaCharset(const UnicodeString& AHtml, const UnicodeString& ANewCharset);
  static UnicodeString HTMLRemoveMetaCharset(const UnicodeString& AHtml);
  // src and href values URL-decoded (quotes kept). An attribute text with a
  // character no attribute starts with raises EZvTokenError.
  static UnicodeString HTTPDecode(const UnicodeString& AHtml);
  // 65001, 1200 or 28592: the declaration read as UTF-8, else as UTF-16LE.
  static int DetectCodePage(const TBytes& AHtml);
  static int CodePageByMetaCharset(const UnicodeString& ACharSet);
  static UnicodeString MetaCharsetByCodePage(int ACodePage);
};

#include "uHtml.h"

#include <cstring>

#include "Encoding.h"
#include "iZRLHttp.h"
#include "uCoreFunc.h"

namespace {

// "[\w:-]": word characters, ":" and "-" (a "-" between two classes would
// be refused by the engine).
std::vector<TZvTokenRec> PropertyRows() {
  return {
      {u"Eof", u"$"},
      {u"Equal", u"\\s*=\\s*"},
      {u"Property", u"\\s*([\\w:-]+)\\s*=\\s*('[^']*?'|\"[^\"]*?\"|[^\\s]*)"},
      {u"BareProperty", u"\\s*('[^']*?'|\"[^\"]*?\"|[\\w:-]+)\\s*"},
      {u"Unknown", u""},
  };
}

bool Same(StringView a, const char16_t* b) { return CFxString::AnsiSame(a, b); }

// The 39 named references both directions use (no row for "&").
struct TEntity {
  char16_t Code;
  const char16_t* Text;
};
constexpr TEntity kEntities[] = {
    {34, u"&quot;"},    {60, u"&lt;"},      {62, u"&gt;"},      {94, u"&circ;"},    {126, u"&tilde;"},
    {167, u"&sect;"},   {176, u"&deg;"},    {181, u"&micro;"},  {183, u"&middot;"}, {193, u"&Aacute;"},
    {194, u"&Acirc;"},  {196, u"&Auml;"},   {199, u"&Ccedil;"}, {201, u"&Eacute;"}, {203, u"&Euml;"},
    {205, u"&Iacute;"}, {206, u"&Icirc;"},  {211, u"&Oacute;"}, {212, u"&Ocirc;"},  {214, u"&Ouml;"},
    {218, u"&Uacute;"}, {220, u"&Uuml;"},   {221, u"&Yacute;"}, {223, u"&szlig;"},  {225, u"&aacute;"},
    {226, u"&acirc;"},  {228, u"&auml;"},   {231, u"&ccedil;"}, {233, u"&eacute;"}, {235, u"&euml;"},
    {237, u"&iacute;"}, {238, u"&icirc;"},  {243, u"&oacute;"}, {244, u"&ocirc;"},  {246, u"&ouml;"},
    {247, u"&divide;"}, {250, u"&uacute;"}, {252, u"&uuml;"},   {253, u"&yacute;"},
};

const char16_t* EntityOf(char16_t c) {
  if (c > 253) return nullptr;
  for (const TEntity& e : kEntities)
    if (e.Code == c) return e.Text;
  return nullptr;
}

UnicodeString EncodeEntities(const UnicodeString& s) {
  size_t extra = 0;
  for (char16_t c : s)
    if (const char16_t* e = EntityOf(c)) extra += std::char_traits<char16_t>::length(e) - 1;
  if (extra == 0) return s;
  UnicodeString r;
  r.reserve(s.size() + extra);
  for (char16_t c : s) {
    if (const char16_t* e = EntityOf(c))
      r += e;
    else
      r += c;
  }
  return r;
}

// Named references of the table, compared as they stand (so "&Aacute;"
// gives the capital letter); anything else, numeric references among them,
// stays in the text.
UnicodeString DecodeEntities(const UnicodeString& s) {
  UnicodeString r;
  r.reserve(s.size());
  for (size_t p = 0; p < s.size(); ++p) {
    if (s[p] != u'&') {
      r += s[p];
      continue;
    }
    size_t semi = UnicodeString::npos;
    for (size_t q = p + 1; q <= p + 20 && q < s.size(); ++q)
      if (s[q] == u';') {
        semi = q;
        break;
      }
    bool decoded = false;
    if (semi != UnicodeString::npos) {
      StringView ref(s.data() + p, semi - p + 1);
      for (const TEntity& e : kEntities)
        if (ref == e.Text) {
          r += e.Code;
          p = semi;
          decoded = true;
          break;
        }
    }
    if (!decoded) r += u'&';
  }
  return r;
}

UnicodeString GroupOf(const TZvCustomTokenizer& t, int i) { return t.RegEx()->SubExpressions(i); }

}  // namespace

// ---------------------------------------------------------------------------
// Scanners

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u':' ||
         c == u'-';
}
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

}  // namespace

template <class F>
size_t TZvHtmlTokenizerBasic::Find(TSearch& ASearch, size_t AFrom, F&& AIsAt) const {
  if (ASearch.Known && AFrom >= ASearch.From && AFrom <= ASearch.Found) return ASearch.Found;
  size_t p = AFrom;
  while (p < fText.size() && !AIsAt(p)) ++p;
  ASearch = {AFrom, p, true};  // fText.size(): none from AFrom on
  return p;
}

size_t TZvHtmlTokenizerBasic::FindChar(TSearch& ASearch, size_t AFrom, char16_t AChar) const {
  return Find(ASearch, AFrom, [&](size_t p) { return fText[p] == AChar; });
}

size_t TZvHtmlTokenizerBasic::SkipBlanks(size_t APos) const {
  while (APos < fText.size() && IsBlank(fText[APos])) ++APos;
  return APos;
}

size_t TZvHtmlTokenizerBasic::NameEnd(size_t APos) const {
  while (APos < fText.size() && IsNameChar(fText[APos])) ++APos;
  return APos;
}

bool TZvHtmlTokenizerBasic::IsWordAt(size_t APos, const char16_t* ALowerWord) const {
  for (; *ALowerWord; ++ALowerWord, ++APos)
    if (APos >= fText.size() || LowerAscii(fText[APos]) != *ALowerWord) return false;
  return true;
}

size_t TZvHtmlTokenizerBasic::ScriptCloseAt(size_t APos) const {
  if (fText[APos] != u'<' || APos + 1 >= fText.size() || fText[APos + 1] != u'/') return 0;
  size_t q = SkipBlanks(APos + 2);
  if (!IsWordAt(q, u"script")) return 0;
  q = SkipBlanks(q + 6);
  return q < fText.size() && fText[q] == u'>' ? q + 1 - APos : 0;
}

bool TZvHtmlTokenizerBasic::Remark(UnicodeString& AValue) {
  if (fText.compare(fPos, 4, u"<!--") != 0) return false;
  const size_t end = Find(fRemarkEnd, fPos + 4, [&](size_t p) { return fText.compare(p, 3, u"-->") == 0; });
  if (end < fText.size()) {
    fGroups[0] = fText.substr(fPos + 4, end - fPos - 4);
    AValue = fText.substr(fPos, end + 3 - fPos);
  } else {
    fGroups[0] = fText.substr(fPos + 4);  // without its end: the rest of the text
    AValue = fText.substr(fPos);
  }
  fPos += AValue.size();
  return true;
}

bool TZvHtmlTokenizerBasic::Script(UnicodeString& AValue) {
  size_t q = SkipBlanks(fPos + 1);
  if (!IsWordAt(q, u"script")) return false;
  const size_t props = SkipBlanks(q + 6);
  const size_t gt = FindChar(fTagEnd, props, u'>');
  if (gt >= fText.size()) return false;
  const size_t close = Find(fScriptEnd, gt + 1, [&](size_t p) { return ScriptCloseAt(p) != 0; });
  if (close >= fText.size()) return false;  // no end: an opening tag, its body text
  size_t propsEnd = gt;
  while (propsEnd > props && IsBlank(fText[propsEnd - 1])) --propsEnd;
  fGroups[0] = fText.substr(props, propsEnd - props);
  fGroups[1] = fText.substr(gt + 1, close - gt - 1);
  AValue = fText.substr(fPos, close + ScriptCloseAt(close) - fPos);
  fPos += AValue.size();
  return true;
}

bool TZvHtmlTokenizerBasic::OpenElement(UnicodeString& AValue) {
  size_t q = fPos + 1;
  if (q < fText.size() && fText[q] == u'!') ++q;
  q = SkipBlanks(q);
  const size_t nameEnd = NameEnd(q);
  if (nameEnd == q) return false;
  const size_t gt = FindChar(fTagEnd, nameEnd, u'>');
  if (gt >= fText.size()) return false;
  // The attribute text ends before the blanks and the one "/" before ">".
  size_t propsEnd = gt;
  while (propsEnd > nameEnd && IsBlank(fText[propsEnd - 1])) --propsEnd;
  const bool slash = propsEnd > nameEnd && fText[propsEnd - 1] == u'/';
  if (slash) {
    --propsEnd;
    while (propsEnd > nameEnd && IsBlank(fText[propsEnd - 1])) --propsEnd;
  }
  fGroups[0] = fText.substr(fPos + 1, nameEnd - fPos - 1);
  fGroups[1] = fText.substr(nameEnd, propsEnd - nameEnd);
  fGroups[2] = slash ? UnicodeString(u"/") : UnicodeString();
  AValue = fText.substr(fPos, gt + 1 - fPos);
  fPos = gt + 1;
  return true;
}

bool TZvHtmlTokenizerBasic::CloseElement(UnicodeString& AValue) {
  if (fPos + 1 >= fText.size() || fText[fPos + 1] != u'/') return false;
  const size_t name = SkipBlanks(fPos + 2), nameEnd = NameEnd(name);
  if (nameEnd == name) return false;
  const size_t gt = SkipBlanks(nameEnd);
  if (gt >= fText.size() || fText[gt] != u'>') return false;
  fGroups[0] = fText.substr(name, nameEnd - name);
  AValue = fText.substr(fPos, gt + 1 - fPos);
  fPos = gt + 1;
  return true;
}

TZvHtmlTokenBasic TZvHtmlTokenizerBasic::NextToken(UnicodeString& AValue) {
  AValue.clear();
  if (fPos >= fText.size()) return zhtbEof;
  const char16_t c = fText[fPos];
  if (c == u'<') {
    if (Remark(AValue)) return zhtbRemark;
    if (Script(AValue)) return zhtbScript;
    if (OpenElement(AValue)) return zhtbOpenEl;
    if (CloseElement(AValue)) return zhtbCloseEl;
  }
  if (c == u'<' || c == u'>') {
    AValue = UnicodeString(1, c);
    ++fPos;
    return c == u'<' ? zhtbLeftTag : zhtbRightTag;
  }
  size_t end = fPos;
  while (end < fText.size() && fText[end] != u'<' && fText[end] != u'>') ++end;
  AValue = fText.substr(fPos, end - fPos);
  fPos = end;
  return zhtbRest;
}

TZvHtmlTokenizerProperties::TZvHtmlTokenizerProperties(const UnicodeString& AText) : TZvCustomTokenizer(AText) {
  SetTokens(PropertyRows());
  fRegEx->SetOptions(fRegEx->Options() | PreOpt(preSingleLine));
}

TZvHtmlTokenProperty TZvHtmlTokenizerProperties::NextToken(UnicodeString& AValue) {
  int kind = Next(AValue);
  ZRL_ASSERT(kind >= zhttEof && kind <= zhttUnknown);
  return static_cast<TZvHtmlTokenProperty>(kind);
}

// ---------------------------------------------------------------------------
// Handlers

TZvCustomHTMLHandler::TZvCustomHTMLHandler(int AHTMLLength) : fBufferLen(AHTMLLength < 0 ? 0 : AHTMLLength) {
  fResult.resize(static_cast<size_t>(fBufferLen));
}

void TZvCustomHTMLHandler::AddText(StringView AText) {
  if (!fCanAdd || AText.empty()) return;
  const int32_t len = static_cast<int32_t>(AText.size());
  if (fBufferLen < len + fResultLen) {
    fBufferLen = len + fBufferLen + 4096;
    fResult.resize(static_cast<size_t>(fBufferLen));
  }
  std::memcpy(fResult.data() + fResultLen, AText.data(), AText.size() * sizeof(char16_t));
  fResultLen += len;
  fResultByteLen += 2 * len;
}

namespace {

constexpr int kSmallBuffer = 4096;

// Handlers that feed nothing by default.
class THTMLHandler : public TZvCustomHTMLHandler, public IZvHTMLHandler {
 public:
  using TZvCustomHTMLHandler::TZvCustomHTMLHandler;
  void TagOpen(const UnicodeString&, const UnicodeString&, const UnicodeString&, const UnicodeString&) override {}
  void TagClose(const UnicodeString&, const UnicodeString&) override {}
  void InnerText(const UnicodeString&) override {}
  void Remark(const UnicodeString&, const UnicodeString&) override {}
  void Script(const UnicodeString&, const UnicodeString&, const UnicodeString&) override {}
  void GetResult(UnicodeString& AResult) override { AResult = Result(); }
};

class TPropHandler : public TZvCustomHTMLHandler, public IZvHTMLPropertiesHandler {
 public:
  TPropHandler() : TZvCustomHTMLHandler(kSmallBuffer) {}
  void BareProp(const UnicodeString&, const UnicodeString& AMatched) override { AddText(AMatched); }
  void GetResult(UnicodeString& AResult) override { AResult = Result(); }
};


class TZvHTMLPlainText : public THTMLHandler {
 public:
  using THTMLHandler::THTMLHandler;
  static IRef<IZvHTMLHandler> New(int AHTMLLength) { return MakeObj<TZvHTMLPlainText>(AHTMLLength); }
  void TagOpen(const UnicodeString& ATag, const UnicodeString&, const UnicodeString&, const UnicodeString&) override {
    fCanAdd = !(Same(ATag, u"head") || Same(ATag, u"style") || Same(ATag, u"title"));
    if (Same(ATag, u"br")) AddText(u"\r\n");
  }
  void TagClose(const UnicodeString& ATag, const UnicodeString&) override {
    if (Same(ATag, u"div")) AddText(u"\r\n");
    if (Same(ATag, u"p")) AddText(u"\r\n\r\n");
  }
  void InnerText(const UnicodeString& AText) override { AddText(Trim(AText)); }
};

class TZvHTMLBodyElement : public THTMLHandler {
 public:
  using THTMLHandler::THTMLHandler;
  static IRef<IZvHTMLHandler> New(int AHTMLLength) { return MakeObj<TZvHTMLBodyElement>(AHTMLLength); }
  void Init() override { fCanAdd = false; }
  void TagOpen(const UnicodeString& ATag, const UnicodeString&, const UnicodeString&,
               const UnicodeString& AMatched) override {
    if (Same(ATag, u"body")) fCanAdd = true;
    AddText(AMatched);
  }
  void TagClose(const UnicodeString& ATag, const UnicodeString& AMatched) override {
    AddText(AMatched);
    if (Same(ATag, u"body")) fCanAdd = false;
  }
  void InnerText(const UnicodeString& AText) override { AddText(AText); }
  void Remark(const UnicodeString&, const UnicodeString& AMatched) override { AddText(AMatched); }
  void Script(const UnicodeString&, const UnicodeString&, const UnicodeString& AMatched) override { AddText(AMatched); }
};

class TZvHTMLBodyText : public THTMLHandler {
 public:
  using THTMLHandler::THTMLHandler;
  static IRef<IZvHTMLHandler> New(int AHTMLLength) { return MakeObj<TZvHTMLBodyText>(AHTMLLength); }
  void Init() override { fCanAdd = false; }
  void TagOpen(const UnicodeString& ATag, const UnicodeString&, const UnicodeString&, const UnicodeString&) override {
    if (Same(ATag, u"body")) fCanAdd = true;
  }
  void TagClose(const UnicodeString& ATag, const UnicodeString&) override {
    if (Same(ATag, u"body")) fCanAdd = false;
  }
  void InnerText(const UnicodeString& AText) override { AddText(AText); }
};

class TZvHTMLGetCharsetPropHandler : public TPropHandler {
 public:
  static IRef<IZvHTMLPropertiesHandler> New() { return MakeObj<TZvHTMLGetCharsetPropHandler>(); }
  void Prop(const UnicodeString& AName, const UnicodeString& AValue, const UnicodeString&) override {
    if (!fCharset.empty()) return;
    if (Same(AName, u"content"))
      fCharset = ZRLRegEx::FindFirst(AValue, u"(?i).*charset\\s*=\\s*([^\\s'\"]*);?");
    else if (Same(AName, u"charset"))
      fCharset = ZRLRegEx::FindFirst(AValue, u"([\\w\\-]*)");
  }
  void BareProp(const UnicodeString&, const UnicodeString&) override {}
  void GetResult(UnicodeString& AResult) override { AResult = fCharset; }

 private:
  UnicodeString fCharset;
};

class TZvHTMLGetCharsetHandler : public THTMLHandler {
 public:
  TZvHTMLGetCharsetHandler() : THTMLHandler(kSmallBuffer) {}
  static IRef<IZvHTMLHandler> New() { return MakeObj<TZvHTMLGetCharsetHandler>(); }
  void TagOpen(const UnicodeString& ATag, const UnicodeString& AProperties, const UnicodeString&,
               const UnicodeString&) override {
    if (!fCharset.empty() || !Same(ATag, u"meta")) return;
    IRef<IZvHTMLPropertiesHandler> h = TZvHTMLGetCharsetPropHandler::New();
    CFxHTML::ScanHtmlProperties(AProperties, h);
    h->GetResult(fCharset);
  }
  void GetResult(UnicodeString& AResult) override { AResult = fCharset; }

 private:
  UnicodeString fCharset;
};

class TZvHTMLSetCharsetPropHandler : public TPropHandler {
 public:
  // The charset goes into replacement texts: "$" and "\\" stand for themselves.
  explicit TZvHTMLSetCharsetPropHandler(const UnicodeString& ACharset)
      : fCharset(StringReplace(StringReplace(ACharset, u"\\", u"\\\\", rfReplaceAll), u"$", u"$$", rfReplaceAll)) {}
  static IRef<IZvHTMLPropertiesHandler> New(const UnicodeString& ACharset) {
    return MakeObj<TZvHTMLSetCharsetPropHandler>(ACharset);
  }
  void Prop(const UnicodeString& AName, const UnicodeString& AValue, const UnicodeString& AMatched) override {
    UnicodeString v = AValue;
    if (Same(AName, u"content")) {
      ZRLRegEx::Replace(v, u"(?i)(.*charset\\s*=\\s*)(['\"]?)([^\\s'\"]*)(['\"]?)(\\s*;?)",
                        u"$1$2" + fCharset + u"$4$5");
    } else if (Same(AName, u"charset")) {
      ZRLRegEx::Replace(v, u"([\\w\\-]*)", fCharset);
    } else {
      AddText(AMatched);
      return;
    }
    AddText(u" " + AName + u"=" + v);
  }

 private:
  UnicodeString fCharset;
};

class TZvHTMLSetCharsetHandler : public THTMLHandler {
 public:
  explicit TZvHTMLSetCharsetHandler(UnicodeString ACharset) : THTMLHandler(kSmallBuffer), fCharset(std::move(ACharset)) {}
  static IRef<IZvHTMLHandler> New(const UnicodeString& ACharset) { return MakeObj<TZvHTMLSetCharsetHandler>(ACharset); }
  void TagOpen(const UnicodeString& ATag, const UnicodeString& AProperties, const UnicodeString& ASlash,
               const UnicodeString& AMatched) override {
    if (!Same(ATag, u"meta")) {
      AddText(AMatched);
      return;
    }
    IRef<IZvHTMLPropertiesHandler> h = TZvHTMLSetCharsetPropHandler::New(fCharset);
    CFxHTML::ScanHtmlProperties(AProperties, h);
    UnicodeString props;
    h->GetResult(props);
    AddText(u"<" + ATag + props + ASlash + u">");
  }
  void TagClose(const UnicodeString&, const UnicodeString& AMatched) override { AddText(AMatched); }
  void InnerText(const UnicodeString& AText) override { AddText(AText); }
  void Remark(const UnicodeString&, const UnicodeString& AMatched) override { AddText(AMatched); }
  void Script(const UnicodeString&, const UnicodeString&, const UnicodeString& AMatched) override { AddText(AMatched); }

 private:
  UnicodeString fCharset;
};

class TZvHTMLHttpDecodePropHandler : public TPropHandler {
 public:
  static IRef<IZvHTMLPropertiesHandler> New() { return MakeObj<TZvHTMLHttpDecodePropHandler>(); }
  void Prop(const UnicodeString& AName, const UnicodeString& AValue, const UnicodeString& AMatched) override {
    if (Same(AName, u"src") || Same(AName, u"href"))
      AddText(u" " + AName + u"=" + DecodedValue(AValue));
    else
      AddText(AMatched);
  }

 private:
  // The value decoded within its own quotes: an escaped quote, or a blank
  // in a bare value, would otherwise end the value and start attributes of
  // its own (an href of x%22%20onclick=%22... became an onclick).
  static UnicodeString DecodedValue(const UnicodeString& AValue) {
    const bool quoted = AValue.size() >= 2 && (AValue[0] == u'"' || AValue[0] == u'\'') && AValue.back() == AValue[0];
    if (!quoted) {
      const UnicodeString v = ZRLHTTPDecode(AValue);
      if (v.find_first_of(u" \t\r\n\f\"'`=<>") == UnicodeString::npos) return v;
      return u"\"" + StringReplace(v, u"\"", u"&quot;", rfReplaceAll) + u"\"";
    }
    const char16_t q = AValue[0];
    const UnicodeString v = ZRLHTTPDecode(AValue.substr(1, AValue.size() - 2));
    return q + StringReplace(v, UnicodeString(1, q), q == u'"' ? u"&quot;" : u"&#39;", rfReplaceAll) + q;
  }
};

class TZvHTMLHttpDecodeHandler : public THTMLHandler {
 public:
  TZvHTMLHttpDecodeHandler() : THTMLHandler(kSmallBuffer) {}
  static IRef<IZvHTMLHandler> New() { return MakeObj<TZvHTMLHttpDecodeHandler>(); }
  void TagOpen(const UnicodeString& ATag, const UnicodeString& AProperties, const UnicodeString& ASlash,
               const UnicodeString&) override {
    AddText(u"<" + ATag + Decoded(AProperties) + ASlash + u">");
  }
  void TagClose(const UnicodeString&, const UnicodeString& AMatched) override { AddText(AMatched); }
  void InnerText(const UnicodeString& AText) override { AddText(AText); }
  void Remark(const UnicodeString&, const UnicodeString& AMatched) override { AddText(AMatched); }
  void Script(const UnicodeString& AProperties, const UnicodeString& AScript, const UnicodeString&) override {
    AddText(u"<script " + Decoded(AProperties) + u">" + AScript + u"</script>");
  }

 private:
  static UnicodeString Decoded(const UnicodeString& AProperties) {
    IRef<IZvHTMLPropertiesHandler> h = TZvHTMLHttpDecodePropHandler::New();
    CFxHTML::ScanHtmlProperties(AProperties, h);
    UnicodeString r;
    h->GetResult(r);
    return r;
  }
};
}  // namespace


// ---------------------------------------------------------------------------
// CFxHTML

void CFxHTML::ScanHtml(const UnicodeString& AHtml, const IRef<IZvHTMLHandler>& AHandler) {
  TZvHtmlTokenizerBasic t(AHtml);
  UnicodeString matched;
  for (;;) {
    TZvHtmlTokenBasic kind = t.NextToken(matched);
    switch (kind) {
      case zhtbEof: return;
      case zhtbRemark: AHandler->Remark(t.Group(1), matched); break;
      case zhtbScript: AHandler->Script(t.Group(1), t.Group(2), matched); break;
      case zhtbOpenEl: AHandler->TagOpen(t.Group(1), t.Group(2), t.Group(3), matched); break;
      case zhtbCloseEl: AHandler->TagClose(t.Group(1), matched); break;
      case zhtbRest:
      case zhtbLeftTag:
      case zhtbRightTag:
      case zhtbUnknown: AHandler->InnerText(matched); break;
    }
  }
}

void CFxHTML::ScanHtmlProperties(const UnicodeString& AHtmlProperies, const IRef<IZvHTMLPropertiesHandler>& AHandler) {
  TZvHtmlTokenizerProperties t(AHtmlProperies);
  UnicodeString matched;
  for (;;) {
    switch (t.NextToken(matched)) {
      case zhttEof: return;
      case zhttEqual: break;
      case zhttProperty:
        ZRL_ASSERT(t.RegEx()->SubExpressionCount() >= 2);
        AHandler->Prop(GroupOf(t, 1), GroupOf(t, 2), matched);
        break;
      case zhttBareProperty:
        ZRL_ASSERT(t.RegEx()->SubExpressionCount() >= 1);
        AHandler->BareProp(GroupOf(t, 1), matched);
        break;
      case zhttUnknown: t.UnknownToken();
    }
  }
}

namespace {

UnicodeString Scan(const UnicodeString& AHtml, const IRef<IZvHTMLHandler>& AHandler) {
  CFxHTML::ScanHtml(AHtml, AHandler);
  UnicodeString r;
  AHandler->GetResult(r);
  return r;
}

}  // namespace

UnicodeString CFxHTML::HTML2Text(const UnicodeString& AHTML) {
  UnicodeString r = DecodeEntities(Scan(AHTML, TZvHTMLPlainText::New(static_cast<int>(AHTML.size()))));
  r = StringReplace(r, u"&nbsp;", u" ", rfReplaceAll);
  r = StringReplace(r, u"&ndash;", u"\u2013", rfReplaceAll);
  return StringReplace(r, u"\\n", u"\r\n", rfReplaceAll);  // a backslash and the letter n
}

UnicodeString CFxHTML::Text2HTML(const UnicodeString& AText, const UnicodeString& ACodePage) {
  // Each line ended by a line feed is followed by "<br>" in its place.
  UnicodeString body = StringReplace(EncodeEntities(AText), u"\n", u"<br>", rfReplaceAll);
  return Format(u"<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\"><TITLE>email</TITLE>"
                u"</HEAD><BODY>%s</BODY></HTML>",
                {ACodePage, body});
}

UnicodeString CFxHTML::BodyHtml(const UnicodeString& AHTML) {
  return Scan(AHTML, TZvHTMLBodyElement::New(static_cast<int>(AHTML.size())));
}

UnicodeString CFxHTML::BodyPlain(const UnicodeString& AHTML) {
  return Scan(AHTML, TZvHTMLBodyText::New(static_cast<int>(AHTML.size())));
}

UnicodeString CFxHTML::GetMetaCharset(const UnicodeString& AHtml) { return Scan(AHtml, TZvHTMLGetCharsetHandler::New()); }

UnicodeString CFxHTML::ReplaceMetaCharset(const UnicodeString& AHtml, const UnicodeString& ANewCharset) {
  return Scan(AHtml, TZvHTMLSetCharsetHandler::New(ANewCharset));
}

UnicodeString CFxHTML::HTMLRemoveMetaCharset(const UnicodeString& AHtml) {
  UnicodeString r = AHtml;
  ZRLRegEx::Replace(r, u"(?s) ?charset=?[^\" ;']*", u"");
  return r;
}

UnicodeString CFxHTML::HTTPDecode(const UnicodeString& AHtml) { return Scan(AHtml, TZvHTMLHttpDecodeHandler::New()); }

int CFxHTML::DetectCodePage(const TBytes& AHtml) {
  UnicodeString charset = GetMetaCharset(TEncoding::GetEncoding(65001)->GetString(AHtml));
  if (ZvIsBlank(charset)) charset = GetMetaCharset(TEncoding::Unicode().GetString(AHtml));
  return CodePageByMetaCharset(charset);
}

int CFxHTML::CodePageByMetaCharset(const UnicodeString& ACharSet) {
  if (Same(ACharSet, u"utf-8")) return 65001;
  if (Same(ACharSet, u"utf-16")) return 1200;
  if (Same(ACharSet, u"iso-8859-1") || Same(ACharSet, u"iso-8859-2")) return 28592;
  return 65001;
}

UnicodeString CFxHTML::MetaCharsetByCodePage(int ACodePage) {
  if (ACodePage == 1200) return u"utf-16";
  if (ACodePage == 28592) return u"iso-8859-2";
  return u"utf-8";
}

#include "uZRLXml.h"

#include <expat.h>
#include <iconv.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <climits>
#include <map>
#include <memory>
#include <span>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "Threading.h"
#include "iZRLCharCopy.h"
#include "uZRLXmlPlain.h"

namespace {

const UnicodeString kXmlnsURI = u"http://www.w3.org/2000/xmlns/";
const UnicodeString kXmlURI = u"http://www.w3.org/XML/1998/namespace";

// Why a document too deep for the reader and the writer is refused.
UnicodeString DepthReason() {
  return u"Elements are nested deeper than " + IntToStr(int(kZRLXmlMaxDepth)) + u" levels.";
}

Char AsciiLower(Char c) { return (c >= u'A' && c <= u'Z') ? static_cast<Char>(c + 32) : c; }

bool IsXmlBlank(Char c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Appends valid UTF-8 (as expat hands it out) to a UTF-16 text.
void AppendUtf8(UnicodeString& out, const char* s, size_t n) {
  size_t i = 0;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      // Runs of ASCII are the common case. The rest of a short text gets
      // its room at once (UTF-16 never takes more units than UTF-8 takes
      // bytes) and the run is widened in the same pass that finds its end,
      // what it did not fill given back; a long one's run is found first,
      // so that room is never made again and again for many short runs.
      const size_t old = out.size(), left = n - i;
      const unsigned char* __restrict from = reinterpret_cast<const unsigned char*>(s) + i;
      size_t k = 0;
      if (left <= 256) {
        out.resize(old + left);
        Char* __restrict to = out.data() + old;
#if defined(__SSE2__)
        // Sixteen bytes, then eight, widened at once while none is beyond ASCII.
        const __m128i zero = _mm_setzero_si128();
        for (; k + 16 <= left; k += 16) {
          const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
          if (_mm_movemask_epi8(b)) break;
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_unpacklo_epi8(b, zero));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k + 8), _mm_unpackhi_epi8(b, zero));
        }
        if (k + 8 <= left) {
          const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + k));
          if (!_mm_movemask_epi8(b)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_unpacklo_epi8(b, zero));
            k += 8;
          }
        }
#endif
        for (; k < left && from[k] < 0x80; ++k) to[k] = from[k];
        out.resize(old + k);
      } else {
        while (k < left && from[k] < 0x80) ++k;
        out.resize(old + k);
        Char* __restrict to = out.data() + old;
        for (size_t m = 0; m < k; ++m) to[m] = from[m];
      }
      i += k;
      continue;
    }
    uint32_t cp;
    int len;
    if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      len = 3;
    } else {
      cp = c & 0x07;
      len = 4;
    }
    if (i + static_cast<size_t>(len) > n) {
      out.push_back(0xFFFD);
      break;
    }
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<Char>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<Char>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<Char>(cp));
    }
    i += static_cast<size_t>(len);
  }
}

// Appends ASCII known to be so (the plain reading looked at every byte).
void AppendAscii(UnicodeString& out, const char* s, size_t n) {
  const size_t old = out.size();
  out.resize(old + n);
  const unsigned char* __restrict from = reinterpret_cast<const unsigned char*>(s);
  Char* __restrict to = out.data() + old;
#if defined(__SSE2__)
  // Sixteen or eight bytes widened at once, the last ones over what is
  // done already where the text does not fill them.
  const __m128i zero = _mm_setzero_si128();
  auto sixteen = [&](size_t at) __attribute__((always_inline)) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), _mm_unpacklo_epi8(b, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at + 8), _mm_unpackhi_epi8(b, zero));
  };
  auto eight = [&](size_t at) __attribute__((always_inline)) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                     _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + at)), zero));
  };
  if (n >= 16) {
    size_t k = 0;
    for (; k + 16 <= n; k += 16) sixteen(k);
    if (k < n) sixteen(n - 16);
    return;
  }
  if (n >= 8) {
    eight(0);
    eight(n - 8);
    return;
  }
#endif
  for (size_t k = 0; k < n; ++k) to[k] = from[k];
}

UnicodeString FromUtf8(const char* s) {
  UnicodeString r;
  if (s) AppendUtf8(r, s, std::strlen(s));
  return r;
}

// ---------------------------------------------------------------------------
// Single-byte code pages through iconv, built once per name: the byte to
// UTF-16 table and its reverse.

struct TSingleByteTable {
  std::array<int32_t, 256> ToUnicode{};  // -1: byte not defined
  std::unordered_map<Char, uint8_t> FromUnicode;
};

std::string AsciiName(StringView s) {
  std::string r;
  for (Char c : s) r.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return r;
}

// nullptr when iconv does not know the name or it is not a single-byte set.
const TSingleByteTable* SingleByteTable(StringView encodingName) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<TSingleByteTable>> tables;
  std::string key;
  for (Char c : encodingName) key.push_back(static_cast<char>(AsciiLower(c < 0x80 ? c : u'?')));
  std::lock_guard<std::mutex> g(lock);
  auto it = tables.find(key);
  if (it != tables.end()) return it->second.get();
  std::unique_ptr<TSingleByteTable> t;
  iconv_t cd = iconv_open("UTF-16LE", key.c_str());
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    t = std::make_unique<TSingleByteTable>();
    bool single = true;
    for (int b = 0; b < 256 && single; ++b) {
      char in[1] = {static_cast<char>(b)};
      char out[8];
      char* ip = in;
      char* op = out;
      size_t il = 1, ol = sizeof(out);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      size_t r = iconv(cd, &ip, &il, &op, &ol);
      size_t produced = sizeof(out) - ol;
      if (r == static_cast<size_t>(-1) && errno == EINVAL) {
        single = false;  // a lead byte of a multi-byte set
      } else if (r == static_cast<size_t>(-1) || produced != 2) {
        t->ToUnicode[static_cast<size_t>(b)] = -1;
        if (produced > 2) single = false;
      } else {
        Char u = static_cast<Char>(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
        t->ToUnicode[static_cast<size_t>(b)] = u;
        t->FromUnicode.emplace(u, static_cast<uint8_t>(b));
      }
    }
    iconv_close(cd);
    if (!single) t.reset();
  }
  const TSingleByteTable* res = t.get();
  tables.emplace(key, std::move(t));
  return res;
}

void AppendUtf8Bytes(TBytes& out, StringView s) {
  size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = s[i];
    if (c < 0x80) {
      out.push_back(static_cast<uint8_t>(c));
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x800) {
      out.push_back(static_cast<uint8_t>(0xC0 | (c >> 6)));
      out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<uint8_t>(0xE0 | (c >> 12)));
      out.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<uint8_t>(0xF0 | (c >> 18)));
      out.push_back(static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
    }
  }
}

// ---------------------------------------------------------------------------
// Writer: the text form, as UTF-16 with CR LF line breaks.

// How a character of text content is written: the reference or line break
// standing for it, or empty when it stands for itself.
constexpr StringView TextRef(Char c) {
  switch (c) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case u'"': return u"&quot;";
    case u'\'': return u"&apos;";
    case u'\r': return u"&#xD;";
    case u'\n': return u"\r\n";
    default: return StringView();
  }
}
// The same test without the switch: every such character lies below 64.
constexpr uint64_t kTextRefMask = (1ull << u'&') | (1ull << u'<') | (1ull << u'>') | (1ull << u'"') |
                                  (1ull << u'\'') | (1ull << u'\r') | (1ull << u'\n');
constexpr bool HasTextRef(Char c) { return c < 64 && ((kTextRefMask >> c) & 1u) != 0; }
// How many characters longer than itself each such character is written.
constexpr std::array<uint8_t, 64> kTextRefExtra = [] {
  std::array<uint8_t, 64> t{};
  for (Char c = 0; c < 64; ++c)
    if (HasTextRef(c)) t[c] = static_cast<uint8_t>(TextRef(c).size() - 1);
  return t;
}();

// Literals with their length known: no length count on every write.
using namespace std::string_view_literals;

// The first character XML 1.0 cannot carry, as a code point, or -1: controls
// but tab, line feed and carriage return; a surrogate without its pair;
// U+FFFE and U+FFFF. No reference can stand for them either, so a reader
// would refuse the whole document.
static int64_t FirstUnwritable(StringView s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const Char c = s[i];
    if (c < 0x20) {
      if (c != u'\t' && c != u'\n' && c != u'\r') return c;
    } else if (c >= 0xD800) {
      if (c <= 0xDBFF) {
        if (i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
          ++i;
          continue;
        }
        return c;
      }
      if (c <= 0xDFFF || c >= 0xFFFE) return c;
    }
  }
  return -1;
}

// Refused before a byte goes out: the writer's output is whole or none.
static void CheckWritable(const TZRLXmlNode* n) {
  const int64_t bad = FirstUnwritable(n->NodeValue());
  if (bad < 0) return;
  const char16_t* what = u"Text prvku \"%s\" obsahuje znak U+%.4X, kter\u00fd nelze zapsat do XML.";
  UnicodeString name;
  switch (n->NodeType()) {
    case ntAttribute:
      what = u"Atribut \"%s\" obsahuje znak U+%.4X, kter\u00fd nelze zapsat do XML.";
      name = n->NodeName();
      break;
    case ntComment: case ntProcessingInstr:
      what = u"Pozn\u00e1mka v prvku \"%s\" obsahuje znak U+%.4X, kter\u00fd nelze zapsat do XML.";
      [[fallthrough]];
    default:
      if (n->ParentNode()) name = n->ParentNode()->NodeName();
      break;
  }
  throw EXMLDocError(Format(what, {name, bad}));
}

template <class O>
class TXmlWriterT {
 public:
  explicit TXmlWriterT(O& out, bool indent = false) : FOut(out), FIndent(indent) {}
  // Large documents go out in pieces: sink takes (and empties) the text
  // written so far whenever it has grown past a few pages.
  void SetSink(std::function<void(O&)> sink) { FSink = std::move(sink); }
  void Flush() {
    if (FSink && !FOut.empty()) {
      FSink(FOut);
      FOut.clear();
    }
  }

  void Raw(StringView s) {
    for (Char c : s) {
      if (c == u'\n') FOut.push_back(u'\r');
      FOut.push_back(c);
    }
  }
  void LineBreak() { FOut.append(u"\r\n"sv); }

  // Runs without markup characters go out whole.
  void Text(StringView s) {
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (!HasTextRef(s[i])) continue;
      const StringView ref = TextRef(s[i]);
      if (i > run) FOut.append(s.substr(run, i - run));
      FOut.append(ref);
      run = i + 1;
    }
    if (run < s.size()) FOut.append(s.substr(run));
  }

  void AttrValue(StringView s) {
    static const StringView kRefs[] = {u"&quot;", u"&amp;", u"&apos;", u"&lt;", u"&gt;"};
    for (size_t i = 0; i < s.size(); ++i) {
      Char c = s[i];
      switch (c) {
        case u'&': {
          bool isRef = false;
          for (StringView r : kRefs)
            if (s.substr(i, r.size()) == r) {
              isRef = true;
              break;
            }
          FOut.append(isRef ? u"&" : u"&amp;");
          break;
        }
        case u'<': FOut.append(u"&lt;"sv); break;
        case u'>': FOut.append(u"&gt;"sv); break;
        case u'"': FOut.append(u"&quot;"sv); break;
        case u'\'': FOut.append(u"&apos;"sv); break;
        case u'\n': FOut.append(u"\r\n"sv); break;
        default: FOut.push_back(c);
      }
    }
  }

  void Node(const TZRLXmlNode* n, int depth = 0) {
    switch (n->NodeType()) {
      case ntText: case ntCData: case ntComment: case ntProcessingInstr: case ntAttribute: CheckWritable(n); break;
      default: break;
    }
    switch (n->NodeType()) {
      case ntElement: Element(n, depth); break;
      case ntText: Text(n->NodeValue()); break;
      case ntCData:
        FOut.append(u"<![CDATA["sv);
        Raw(n->NodeValue());
        FOut.append(u"]]>"sv);
        break;
      case ntComment:
        FOut.append(u"<!--"sv);
        Raw(n->NodeValue());
        FOut.append(u"-->"sv);
        break;
      case ntProcessingInstr:
        FOut.append(u"<?"sv);
        FOut.append(n->NodeName());
        FOut.push_back(u' ');
        Raw(n->NodeValue());
        FOut.append(u"?>"sv);
        break;
      case ntEntityRef:
        FOut.push_back(u'&');
        FOut.append(n->NodeName());
        FOut.push_back(u';');
        break;
      case ntAttribute:
        FOut.append(n->NodeName());
        FOut.append(u"=\""sv);
        AttrValue(n->NodeValue());
        FOut.push_back(u'"');
        break;
      case ntDocument:
      case ntDocFragment:
        for (const TZRLXmlNode* c : n->ChildNodes()) TopLevel(c);
        break;
      default: break;
    }
    if (FSink && FOut.size() > 32768) Flush();
  }

  // A node directly below the document: markup outside the document
  // element and the document element itself end their line.
  void TopLevel(const TZRLXmlNode* n) {
    Node(n, 0);
    TNodeType k = n->NodeType();
    if (k == ntElement || k == ntComment || k == ntProcessingInstr) LineBreak();
  }

 private:
  void Indent(int depth) {
    LineBreak();
    FOut.append(static_cast<size_t>(depth) * 2, u' ');
  }

  void Element(const TZRLXmlNode* n, int depth) {
    if (static_cast<size_t>(depth) >= kZRLXmlMaxDepth) throw EXMLDocError(DepthReason());
    FOut.push_back(u'<');
    FOut.append(n->NodeName());
    for (const TZRLXmlNode* a : n->AttributeNodes()) {
      FOut.push_back(u' ');
      Node(a);
    }
    if (!n->HasChildNodes()) {
      FOut.append(u"/>"sv);
      return;
    }
    FOut.push_back(u'>');
    bool onlyText = true;
    if (FIndent)
      for (const TZRLXmlNode* c : n->ChildNodes())
        if (c->NodeType() != ntText && c->NodeType() != ntCData && c->NodeType() != ntEntityRef) onlyText = false;
    for (const TZRLXmlNode* c : n->ChildNodes()) {
      if (FIndent && !onlyText) Indent(depth + 1);
      Node(c, depth + 1);
    }
    if (FIndent && !onlyText) Indent(depth);
    FOut.append(u"</"sv);
    FOut.append(n->NodeName());
    FOut.push_back(u'>');
  }

  O& FOut;
  bool FIndent;
  std::function<void(O&)> FSink;
};

using TXmlWriter = TXmlWriterT<UnicodeString>;

}  // namespace

// ---------------------------------------------------------------------------
// Names

bool XmlSameName(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    Char x = a[i], y = b[i];
    if (x == y) continue;
    if (x >= 0x80 || y >= 0x80) return AnsiSameText(a, b);
    if (AsciiLower(x) != AsciiLower(y)) return false;
  }
  return true;
}

UnicodeString ZRLCustomXmlFunc::ExtractPrefix(StringView name) {
  size_t p = name.find(u':');
  return p == StringView::npos ? UnicodeString() : UnicodeString(name.substr(0, p));
}

UnicodeString ZRLCustomXmlFunc::ExtractLocalName(StringView name) {
  size_t p = name.find(u':');
  return p == StringView::npos ? UnicodeString(name) : UnicodeString(name.substr(p + 1));
}

// ---------------------------------------------------------------------------
// Nodes

// A statement of a hundred thousand entries has millions of nodes.
static_assert(sizeof(TZRLXmlNode) <= 64, "a node should stay within 64 bytes");

const UnicodeString& TZRLXmlNode::NodeValue() const {
  static const UnicodeString kNone;
  return FValue ? *FValue : kNone;
}

UnicodeString& TZRLXmlNode::Value() {
  if (!FValue) FValue = Owner()->NewValue();
  return *FValue;
}

void TZRLXmlNode::Append(TZRLXmlNodeList& AList, TZRLXmlNode* ANode) {
  if (AList.FCount == AList.FCapacity) {
    // Most elements hold one text node: lists start at one and double.
    const size_t cap = std::max<size_t>(1, size_t(AList.FCapacity) * 2);
    TZRLXmlNode** items = Owner()->NewPointers(cap);
    if (AList.FCount) std::memcpy(items, AList.FItems, AList.FCount * sizeof(TZRLXmlNode*));
    AList.FItems = items;
    AList.FCapacity = static_cast<uint32_t>(cap);
  }
  AList.FItems[AList.FCount++] = ANode;
}

UnicodeString TZRLXmlNode::Prefix() const {
  if (FType != ntElement && FType != ntAttribute) return UnicodeString();
  return ZRLCustomXmlFunc::ExtractPrefix(NodeName());
}

UnicodeString TZRLXmlNode::LocalName() const {
  if (FType != ntElement && FType != ntAttribute) return NodeName();
  return ZRLCustomXmlFunc::ExtractLocalName(NodeName());
}

void TZRLXmlNode::SetNodeValue(StringView v) {
  if (FType == ntElement || FType == ntDocument || FType == ntDocFragment || FType == ntDocType) {
    if (FType == ntElement) {
      SetText(v);
      return;
    }
    throw EXMLDocError(u"Node has no value.");
  }
  Value().assign(v);
  FHasValue = true;
}

void TZRLXmlNode::SetText(StringView v) {
  if (FType != ntElement) {
    SetNodeValue(v);
    return;
  }
  if (FChildren.empty()) {
    TZRLXmlNode* t = Owner()->CreateNode(u"", ntText, v);
    AppendChild(t);
    return;
  }
  if (FChildren.size() == 1 && (FChildren[0]->FType == ntText || FChildren[0]->FType == ntCData)) {
    FChildren[0]->Value().assign(v);
    FChildren[0]->FHasValue = true;
    return;
  }
  throw EXMLDocError(u"Element \"" + NodeName() + u"\" does not contain a single text node");
}

TZRLXmlNode* TZRLXmlNode::NextSibling() const {
  if (!FParent || FIndex < 0) return nullptr;
  size_t i = static_cast<size_t>(FIndex) + 1;
  return i < FParent->FChildren.size() ? FParent->FChildren[i] : nullptr;
}

TZRLXmlNode* TZRLXmlNode::PreviousSibling() const {
  if (!FParent || FIndex <= 0) return nullptr;
  return FParent->FChildren[static_cast<size_t>(FIndex) - 1];
}

TZRLXmlNode* TZRLXmlNode::FindAttribute(StringView name) const {
  for (TZRLXmlNode* a : FAttributes)
    if (a->NodeName() == name) return a;
  return nullptr;
}

bool TZRLXmlNode::FindNamespaceURI(StringView prefix, UnicodeString& uri) const {
  if (prefix == u"xml") {
    uri = kXmlURI;
    return true;
  }
  if (prefix == u"xmlns") {
    uri = kXmlnsURI;
    return true;
  }
  for (const TZRLXmlNode* n = this; n && n->FType == ntElement; n = n->FParent) {
    for (const TZRLXmlNode* a : n->FAttributes) {
      const UnicodeString& an = a->NodeName();
      if (prefix.empty() ? an == u"xmlns"
                         : (an.size() == prefix.size() + 6 && an.compare(0, 6, u"xmlns:") == 0 &&
                            StringView(an).substr(6) == prefix)) {
        uri = a->NodeValue();
        return true;
      }
    }
    // The element's own prefix binds as well (created with a namespace but
    // not yet given its declaration).
    if (!prefix.empty() && !n->NamespaceURI().empty()) {
      const UnicodeString& nn = n->NodeName();
      if (nn.size() > prefix.size() && nn[prefix.size()] == u':' && StringView(nn).substr(0, prefix.size()) == prefix) {
        uri = n->NamespaceURI();
        return true;
      }
    }
  }
  if (prefix.empty()) {
    uri.clear();
    return false;
  }
  return false;
}

UnicodeString TZRLXmlNode::DefaultNamespace() const {
  for (const TZRLXmlNode* n = this; n && n->FType == ntElement; n = n->FParent) {
    if (n->HasPrefix()) continue;
    return n->NamespaceURI();
  }
  return UnicodeString();
}

void TZRLXmlNode::AppendChild(TZRLXmlNode* node) {
  if (node->FParent) {
    // Moving a node: take it out of its old place first.
    TZRLXmlNodeList& sib = node->FParent->FChildren;
    const size_t at = static_cast<size_t>(node->FIndex);
    std::memmove(sib.FItems + at, sib.FItems + at + 1, (sib.FCount - at - 1) * sizeof(TZRLXmlNode*));
    --sib.FCount;
    for (size_t i = at; i < sib.size(); ++i) sib[i]->FIndex = static_cast<int>(i);
  }
  node->FParent = this;
  node->FIndex = static_cast<int>(FChildren.size());
  Append(FChildren, node);
  if (node->FType != ntElement) return;
  // Namespace declarations the appended element needs.
  const UnicodeString& name = node->NodeName();
  size_t colon = name.find(u':');
  if (colon == UnicodeString::npos) {
    UnicodeString def = FType == ntElement ? DefaultNamespace() : UnicodeString();
    if (def != node->NamespaceURI() && !node->FindAttribute(u"xmlns"))
      node->SetAttribute(u"xmlns", node->NamespaceURI());
  } else {
    UnicodeString prefix = name.substr(0, colon), uri;
    bool bound = FType == ntElement && FindNamespaceURI(prefix, uri) && uri == node->NamespaceURI();
    UnicodeString decl = u"xmlns:" + prefix;
    if (!bound && !node->FindAttribute(decl)) node->SetAttribute(decl, node->NamespaceURI());
  }
}

void TZRLXmlNode::AppendAttribute(TZRLXmlNode* attr) {
  if (!attr->NamespaceURI().empty() && attr->NamespaceURI() != kXmlnsURI) {
    UnicodeString prefix = ZRLCustomXmlFunc::ExtractPrefix(attr->NodeName());
    if (prefix.empty()) throw EXMLDocError(u"Namespace error.");
    UnicodeString uri;
    if (prefix != u"xml" && !(FindNamespaceURI(prefix, uri) && uri == attr->NamespaceURI()))
      SetAttribute(u"xmlns:" + prefix, attr->NamespaceURI());
  }
  attr->FParent = this;
  attr->FIndex = -1;
  Append(FAttributes, attr);
}

void TZRLXmlNode::SetAttribute(StringView name, StringView value) {
  if (TZRLXmlNode* a = FindAttribute(name)) {
    a->Value().assign(value);
    a->FHasValue = true;
    return;
  }
  TZRLXmlNode* a = Owner()->CreateNode(name, ntAttribute, value);
  if (name == u"xmlns" || (name.size() > 6 && name.substr(0, 6) == u"xmlns:")) a->SetNamespace(Owner()->Intern(kXmlnsURI));
  a->FParent = this;
  Append(FAttributes, a);
}

void TZRLXmlNode::ClearChildNodes() {
  for (TZRLXmlNode* c : FChildren) {
    c->FParent = nullptr;
    c->FIndex = -1;
  }
  FChildren.FCount = 0;
}

void TZRLXmlNode::ReplaceChild(TZRLXmlNode* newChild, TZRLXmlNode* oldChild) {
  if (!oldChild || oldChild->FParent != this) {
    AppendChild(newChild);
    return;
  }
  size_t at = static_cast<size_t>(oldChild->FIndex);
  AppendChild(newChild);  // namespace rules and detaching from an old place
  --FChildren.FCount;
  at = static_cast<size_t>(oldChild->FIndex);  // may have moved if newChild was a sibling before it
  FChildren.FItems[at] = newChild;
  newChild->FIndex = static_cast<int>(at);
  oldChild->FParent = nullptr;
  oldChild->FIndex = -1;
}

TZRLXmlNode* TZRLXmlNode::AddChild(StringView name) {
  if (FType == ntElement && !FName->Prefixed && !ZRLCustomXmlFunc::IsPrefixed(name)) {
    // The common case: this element's namespace is the default one here,
    // so the child shares it and needs no declaration.
    TZRLXmlNode* n = Owner()->NewNode(ntElement, Owner()->NameOf(name, FName->NamespaceURI));
    n->FParent = this;
    n->FIndex = static_cast<int>(FChildren.size());
    Append(FChildren, n);
    return n;
  }
  UnicodeString uri, qname(name);
  if (ZRLCustomXmlFunc::IsPrefixed(name)) {
    FindNamespaceURI(ZRLCustomXmlFunc::ExtractPrefix(name), uri);
  } else if (FType == ntElement) {
    UnicodeString prefix = Prefix();
    if (!prefix.empty()) qname = prefix + u":" + qname;
    uri = NamespaceURI();
  }
  TZRLXmlNode* n = Owner()->CreateElement(qname, uri);
  AppendChild(n);
  return n;
}

TZRLXmlNode* TZRLXmlNode::AddChild(StringView name, StringView namespaceURI) {
  TZRLXmlNode* n = Owner()->CreateElement(name, namespaceURI);
  AppendChild(n);
  return n;
}

// ---------------------------------------------------------------------------
// Document

TZRLXmlDocument::TZRLXmlDocument() { Clear(); }

TZRLXmlDocument::~TZRLXmlDocument() = default;

void TZRLXmlDocument::Clear() {
  FNodes.Clear();
  FNameRecords.clear();
  FValues.Clear();
  FPointerBlocks.clear();
  FPointersFree = 0;
  FPointersNext = nullptr;
  FPointerBlockSize = 0;
  FNames.clear();
  FRecentNames.fill(nullptr);
  FRecentRecords.fill(nullptr);
  FEmpty = nullptr;
  FEmpty = Intern(u"");
  FDocNode = NewNode(ntDocument, Intern(u"#document"));
  FEncoding.clear();
  FVersion.clear();
  FStandAlone = TXMLStandAlone::Unspecified;
  FDocTypeName.clear();
  FDocTypeSystemId.clear();
  FDocTypePublicId.clear();
}

TZRLXmlDocument::TMark TZRLXmlDocument::Mark() const {
  return {FNodes.Mark(), FValues.Mark(), FPointerBlocks.size(), FPointersFree, FPointerBlockSize, FPointersNext};
}

void TZRLXmlDocument::Rewind(const TMark& AMark) {
  FNodes.Rewind(AMark.Nodes);
  FValues.Rewind(AMark.Values);
  FPointerBlocks.resize(AMark.PointerBlocks);
  FPointersFree = AMark.PointersFree;
  FPointerBlockSize = AMark.PointerBlockSize;
  FPointersNext = AMark.PointersNext;
}

const UnicodeString* TZRLXmlDocument::Intern(StringView s) {
  if (s.empty() && FEmpty) return FEmpty;
  // Look first: emplace would build a node for every call.
  auto it = FNames.find(s);
  if (it != FNames.end()) return &*it;
  return &*FNames.emplace(s).first;
}

void TZRLXmlDocument::NewPointerBlock(size_t n) {
  FPointerBlockSize = FPointerBlocks.empty() ? 64 : std::min<size_t>(FPointerBlockSize * 2, 16384);
  const size_t size = std::max(n, FPointerBlockSize);
  FPointerBlocks.emplace_back(new TZRLXmlNode*[size]);
  FPointersNext = FPointerBlocks.back().get();
  FPointersFree = size;
}

TZRLXmlNode* TZRLXmlDocument::NewNode(TNodeType kind, const UnicodeString* name) {
  return NewNode(kind, NameOf(name, FEmpty));
}

TZRLXmlNode* TZRLXmlDocument::NewNode(TNodeType kind, const TZRLXmlName* name) {
  TZRLXmlNode* n = FNodes.New();
  n->FType = kind;
  n->FName = name;
  return n;
}

const TZRLXmlName* TZRLXmlDocument::NameOf(const UnicodeString* name, const UnicodeString* namespaceURI) {
  const size_t h = (reinterpret_cast<uintptr_t>(name) >> 4) * 31 + (reinterpret_cast<uintptr_t>(namespaceURI) >> 4);
  const TZRLXmlName*& slot = FRecentRecords[(h ^ (h >> 8)) & (FRecentRecords.size() - 1)];
  if (slot && slot->Name == name && slot->NamespaceURI == namespaceURI) return slot;
  auto it = FNameRecords.find({name, namespaceURI});
  if (it == FNameRecords.end())
    it = FNameRecords
             .try_emplace({name, namespaceURI},
                          TZRLXmlName{name, namespaceURI, this, ZRLCustomXmlFunc::IsPrefixed(*name)})
             .first;
  slot = &it->second;
  return slot;
}

const TZRLXmlName* TZRLXmlDocument::NameOf(StringView name, const UnicodeString* namespaceURI) {
  // The slot by length, ends and middle: enough to tell a document's names
  // apart without reading them whole.
  size_t h = (reinterpret_cast<uintptr_t>(namespaceURI) >> 4) + name.size() * 97;
  if (!name.empty()) h += name[0] * 31u + name.back() * 7u + name[name.size() / 2] * 3u;
  const TZRLXmlName*& slot = FRecentNames[(h ^ (h >> 8)) & (FRecentNames.size() - 1)];
  if (!slot || slot->NamespaceURI != namespaceURI || *slot->Name != name) slot = NameOf(Intern(name), namespaceURI);
  return slot;
}

void TZRLXmlNode::SetNamespace(const UnicodeString* ANamespaceURI) {
  if (FName->NamespaceURI != ANamespaceURI) FName = Owner()->NameOf(FName->Name, ANamespaceURI);
}

TZRLXmlNode* TZRLXmlDocument::GetDocumentElement() {
  for (TZRLXmlNode* c : FDocNode->FChildren)
    if (c->FType == ntElement) return c;
  return nullptr;
}

void TZRLXmlDocument::SetDocumentElement(TZRLXmlNode* node) { ReplaceDocumentElement(node); }

void TZRLXmlDocument::ReplaceDocumentElement(TZRLXmlNode* node) {
  TZRLXmlNode* old = GetDocumentElement();
  if (old == node) return;
  if (old)
    FDocNode->ReplaceChild(node, old);
  else
    FDocNode->AppendChild(node);
}

TZRLXmlNode* TZRLXmlDocument::CreateElement(StringView tagName, StringView namespaceURI) {
  return NewNode(ntElement, NameOf(tagName, Intern(namespaceURI)));
}

TZRLXmlNode* TZRLXmlDocument::CreateNode(StringView name, TNodeType kind, StringView value) {
  StringView nm;
  switch (kind) {
    case ntText: nm = u"#text"; break;
    case ntCData: nm = u"#cdata-section"; break;
    case ntComment: nm = u"#comment"; break;
    case ntDocument: nm = u"#document"; break;
    case ntDocFragment: nm = u"#document-fragment"; break;
    default: nm = name;
  }
  TZRLXmlNode* n = NewNode(kind, NameOf(nm, FEmpty));
  if (kind != ntElement && kind != ntDocument && kind != ntDocFragment) {
    n->Value().assign(value);
    n->FHasValue = true;
  }
  if (kind == ntAttribute && ZRLCustomXmlFunc::IsPrefixed(name)) {
    UnicodeString prefix = ZRLCustomXmlFunc::ExtractPrefix(name);
    if (prefix == u"xmlns") n->SetNamespace(Intern(kXmlnsURI));
    if (prefix == u"xml") n->SetNamespace(Intern(kXmlURI));
  } else if (kind == ntAttribute && name == u"xmlns") {
    n->SetNamespace(Intern(kXmlnsURI));
  }
  return n;
}

UnicodeString TZRLXmlDocument::GetNodeXML(TZRLXmlNode* node) {
  UnicodeString out;
  if (!node) return out;
  TXmlWriter w(out);
  if (node->NodeType() == ntElement) {
    w.Node(node);
    w.LineBreak();
  } else {
    w.Node(node);
  }
  return out;
}

UnicodeString TZRLXmlDocument::GetXMLText() {
  UnicodeString out;
  TXmlWriter w(out);
  w.Node(FDocNode);
  size_t b = 0, e = out.size();
  while (b < e && out[b] <= u' ') ++b;
  while (e > b && out[e - 1] <= u' ') --e;
  return out.substr(b, e - b);
}

template <class W>
static void WriteDeclaration(W& w, StringView version, StringView encoding, TXMLStandAlone sa) {
  w.Raw(u"<?xml version=\"");
  w.Raw(version.empty() ? StringView(u"1.0") : version);
  w.Raw(u"\" encoding=\"");
  w.Raw(encoding);
  w.Raw(u"\"");
  if (sa != TXMLStandAlone::Unspecified) w.Raw(sa == TXMLStandAlone::Yes ? u" standalone=\"yes\"" : u" standalone=\"no\"");
  w.Raw(u"?>");
  w.LineBreak();
}

template <class W>
void TZRLXmlDocument::WriteDocument(W& w, StringView encoding) {
  WriteDeclaration(w, FVersion, encoding, FStandAlone);
  if (!FDocTypeName.empty()) {
    w.Raw(u"<!DOCTYPE ");
    w.Raw(FDocTypeName);
    if (!FDocTypePublicId.empty()) {
      w.Raw(u" PUBLIC \"");
      w.Raw(FDocTypePublicId);
      w.Raw(u"\" \"");
      w.Raw(FDocTypeSystemId);
      w.Raw(u"\"");
    } else if (!FDocTypeSystemId.empty()) {
      w.Raw(u" SYSTEM \"");
      w.Raw(FDocTypeSystemId);
      w.Raw(u"\"");
    }
    w.Raw(u">");
    w.LineBreak();
  }
  w.Node(FDocNode);
  w.Flush();
}

TBytes TZRLXmlDocument::SaveToBytes() {
  UnicodeString enc = FEncoding.empty() ? UnicodeString(u"UTF-8") : FEncoding;
  TBytes out = XmlEncodeText(u"", enc, true);  // the byte-order mark, if any; fails early on unknown names
  UnicodeString text;
  text.reserve(40000);
  TXmlWriter w(text);
  w.SetSink([&](UnicodeString& piece) { XmlEncodeAppend(out, piece, enc); });
  WriteDocument(w, enc);
  return out;
}

UnicodeString TZRLXmlDocument::SaveToText() {
  UnicodeString enc = FEncoding.empty() ? UnicodeString(u"UTF-8") : FEncoding;
  UnicodeString text;
  TXmlWriter w(text);
  WriteDocument(w, enc);
  return text;
}

// ---------------------------------------------------------------------------
// Writing without a tree

// An attribute as the writers put it after its element's start.
static UnicodeString AttributeText(StringView name, StringView value) {
  UnicodeString t;
  TXmlWriter w(t);
  t.push_back(u' ');
  t.append(name);
  t.append(u"=\"");
  w.AttrValue(value);
  t.push_back(u'"');
  return t;
}

// The pending text is a plain character buffer written through a pointer:
// a statement puts tens of elements on every row, and this is their loop.
// Every write asks for exactly the room it fills, so the same calls can
// also count the text without writing it, or write it straight into a
// buffer the size of that count. A chunk of its own goes out, encoded,
// whenever it is full.
struct TZRLXmlStreamWriter::TState {
 public:
  TState(TBytes* out, std::function<void(StringView)> sink, StringView enc)
      : FOut(out), FSink(std::move(sink)), FEncoding(enc), FCap(kChunk), FOwn(new Char[kChunk]), FBuf(FOwn.get()) {}
  // Counting only (no buffer at all), or writing into ABuffer in place.
  TState(Char* ABuffer, size_t ACapacity, StringView enc)
      : FOut(nullptr), FEncoding(enc), FCap(ACapacity), FBuf(ABuffer), FCountOnly(ABuffer == nullptr) {}

  void Declaration(StringView version, TXMLStandAlone standAlone) {
    UnicodeString t;
    TXmlWriter w(t);
    WriteDeclaration(w, version, FEncoding, standAlone);
    Put(t);
  }
  void StartElement(StringView name) {
    CloseTag();
    FOpen.emplace_back(name);
    FTagOpen = true;
    Char* p = Room(name.size() + 1);
    if (!p) return;
    *p++ = u'<';
    SetEnd(Copy(p, name));
  }
  void Attribute(StringView name, StringView value) {
    ZRL_ASSERT_MSG(FTagOpen, u"An attribute must follow its element's start.");
    Put(AttributeText(name, value));
  }
  void ElementWithText(StringView name, StringView text) {
    CloseTag();
    const size_t refs = RefsExtra(text);
    Char* p = Room(2 * name.size() + 5 + text.size() + refs);
    if (!p) return;
    *p++ = u'<';
    p = Copy(p, name);
    *p++ = u'>';
    p = refs == 0 ? Copy(p, text) : Escaped(p, text);
    *p++ = u'<';
    *p++ = u'/';
    p = Copy(p, name);
    *p++ = u'>';
    SetEnd(p);
  }
  void Text(StringView text) {
    ZRL_ASSERT_MSG(!FOpen.empty(), u"No element is open.");
    CloseTag();
    const size_t refs = RefsExtra(text);
    if (Char* p = Room(text.size() + refs)) SetEnd(refs == 0 ? Copy(p, text) : Escaped(p, text));
  }
  void EndElement() {
    ZRL_ASSERT_MSG(!FOpen.empty(), u"No element is open.");
    if (FTagOpen) {
      Put(u"/>"sv);
      FTagOpen = false;
    } else {
      const UnicodeString& name = FOpen.back();
      if (Char* p = Room(name.size() + 3)) {
        *p++ = u'<';
        *p++ = u'/';
        p = Copy(p, name);
        *p++ = u'>';
        SetEnd(p);
      }
    }
    FOpen.pop_back();
    if (FOpen.empty()) FHadDocumentElement = true;
  }
  Char* Reserve(size_t count) {
    ZRL_ASSERT_MSG(!FOpen.empty(), u"No element is open.");
    ZRL_ASSERT_MSG(!FOwn, u"Room is left only in a text counted or written in place.");
    CloseTag();
    Char* p = Room(count);
    if (p) FLen += count;
    return p;
  }
  void Finish() {
    ZRL_ASSERT_MSG(FOpen.empty(), u"Elements are still open.");
    if (FHadDocumentElement) Put(u"\r\n"sv);
    Flush();
  }
  size_t Size() const { return FDone + FLen; }
  void WriteOut() { Flush(); }

 private:
  static constexpr size_t kChunk = 32768;

  // Inline in every caller: most names and texts are short, and a call
  // would cost as much as their copy.
  [[gnu::always_inline]] static Char* Copy(Char* p, StringView s) { return ZRLCopyChars(p, s); }
  // How many characters the references and line breaks of a text add to
  // it: 0 for almost every text, which then goes out in one copy.
  static size_t RefsExtra(StringView text) {
    size_t extra = 0;
    for (Char c : text) extra += c < 64 ? kTextRefExtra[c] : 0;
    return extra;
  }
  static Char* Escaped(Char* p, StringView text) {
    for (Char c : text) {
      if (!HasTextRef(c)) {
        *p++ = c;
        continue;
      }
      p = Copy(p, TextRef(c));
    }
    return p;
  }
  // Room for exactly n more characters at the end of the pending text;
  // null when the writer only counts.
  Char* Room(size_t n) {
    if (FCountOnly) {
      FDone += n;
      return nullptr;
    }
    if (FLen + n <= FCap) return FBuf + FLen;
    return MoreRoom(n);
  }
  Char* MoreRoom(size_t n) {
    ZRL_ASSERT_MSG(FOwn, u"The text outgrows the buffer it is written into.");
    Flush();
    if (n > FCap) {
      FOwn.reset(new Char[n]);
      FBuf = FOwn.get();
      FCap = n;
    }
    return FBuf;
  }
  void SetEnd(Char* p) { FLen = static_cast<size_t>(p - FBuf); }
  void Put(StringView s) {
    if (Char* p = Room(s.size())) SetEnd(Copy(p, s));
  }
  void CloseTag() {
    if (FTagOpen) {
      Put(u">"sv);
      FTagOpen = false;
    }
  }
  void Flush() {
    if (FLen == 0 || !FOwn) return;
    if (FSink)
      FSink(StringView(FBuf, FLen));
    else
      XmlEncodeAppend(*FOut, StringView(FBuf, FLen), FEncoding);
    FDone += FLen;
    FLen = 0;
  }

  TBytes* FOut;
  std::function<void(StringView)> FSink;
  UnicodeString FEncoding;
  size_t FLen = 0, FCap;
  size_t FDone = 0;  // characters flushed or counted
  std::unique_ptr<Char[]> FOwn;  // the chunk, when the text is not written in place
  Char* FBuf;
  std::vector<UnicodeString> FOpen;
  bool FCountOnly = false;
  bool FTagOpen = false;  // "<name" written, ">" not yet
  bool FHadDocumentElement = false;
};

TZRLXmlStreamWriter::TZRLXmlStreamWriter(TBytes& out, StringView encodingName) {
  // Fails early on unknown names, as saving a document does.
  TBytes bom = XmlEncodeText(u"", encodingName, true);
  out.insert(out.end(), bom.begin(), bom.end());
  F = std::make_unique<TState>(&out, nullptr, encodingName);
}

TZRLXmlStreamWriter::TZRLXmlStreamWriter(std::function<void(StringView)> sink, StringView encodingName)
    : F(std::make_unique<TState>(nullptr, std::move(sink), encodingName)) {}

TZRLXmlStreamWriter::TZRLXmlStreamWriter(TCountOnly, StringView encodingName)
    : F(std::make_unique<TState>(static_cast<Char*>(nullptr), size_t{0}, encodingName)) {}

TZRLXmlStreamWriter::TZRLXmlStreamWriter(Char* buffer, size_t capacity, StringView encodingName)
    : F(std::make_unique<TState>(buffer, capacity, encodingName)) {
  ZRL_ASSERT(buffer != nullptr);
}

TZRLXmlStreamWriter::~TZRLXmlStreamWriter() = default;

void TZRLXmlStreamWriter::Declaration(StringView version, TXMLStandAlone standAlone) {
  F->Declaration(version, standAlone);
}
void TZRLXmlStreamWriter::StartElement(StringView name) { F->StartElement(name); }
void TZRLXmlStreamWriter::Attribute(StringView name, StringView value) { F->Attribute(name, value); }
void TZRLXmlStreamWriter::ElementWithText(StringView name, StringView text) { F->ElementWithText(name, text); }
void TZRLXmlStreamWriter::Text(StringView text) { F->Text(text); }
void TZRLXmlStreamWriter::EndElement() { F->EndElement(); }
Char* TZRLXmlStreamWriter::Reserve(size_t count) { return F->Reserve(count); }
void TZRLXmlStreamWriter::Finish() { F->Finish(); }
void TZRLXmlStreamWriter::Flush() { F->WriteOut(); }
size_t TZRLXmlStreamWriter::Size() const { return F->Size(); }

// ---------------------------------------------------------------------------
// The same text in UTF-8

// A large text (a whole order's file) is fresh memory written once: its
// pages come in large ones where the system has them.
void TZRLXmlUtf8Writer::Reserve(size_t ABytes) {
  if (ABytes <= FBuf.capacity()) return;
  // Nothing written yet: an adopted room's old bytes need no copy.
  if (FLen == 0) FBuf.clear();
  FBuf.reserve(ABytes);
  if (ABytes >= (size_t(256) << 10)) AdviseLargePages(FBuf.data(), FBuf.capacity());
}

// The room grows a step at a time inside what was reserved: the bytes are
// cleared once where they are made, just before they are written, and the
// step's pages are asked for in one call (what was reserved beyond the
// text is never touched).
void TZRLXmlUtf8Writer::Grow(size_t n) {
  constexpr size_t kStep = size_t(256) << 10;
  size_t size = std::max(FLen + n, FBuf.size() + kStep);
  // A step never reaches past the room reserved while the text still fits
  // it: the vector would be made anew, cleared and the reserved room let go.
  if (FLen + n <= FBuf.capacity()) size = std::min(size, FBuf.capacity());
  if (size <= FBuf.capacity() && FBuf.capacity() >= 2 * kStep)
    PrefaultPages(FBuf.data() + FBuf.size(), size - FBuf.size());
  FBuf.resize(size);
}

void TZRLXmlUtf8Writer::GrowNames(size_t n) {
  const size_t cap = std::max(FNamesLen + n, std::max(FNamesCap * 2, size_t{256}));
  std::unique_ptr<uint8_t[]> names(new uint8_t[cap]());
  if (FNamesLen) std::memcpy(names.get(), FNames.get(), FNamesLen);
  FNames = std::move(names);
  FNamesCap = cap;
}

uint8_t* TZRLXmlUtf8Writer::PutRest(uint8_t* p, const Char* c, const Char* e, bool escape) const {
  auto marks = [this](uint32_t ch) { return FDrop && (ch == 0xFEFF || ch == 0xFFFE); };
  for (; c != e; ++c) {
    uint32_t ch = *c;
    if (ch < 0x80) {
      if (escape && HasTextRef(static_cast<Char>(ch)))
        for (Char r : TextRef(static_cast<Char>(ch))) *p++ = static_cast<uint8_t>(r);
      else
        *p++ = static_cast<uint8_t>(ch);
      continue;
    }
    if (marks(ch)) continue;
    if (ch < 0x800) {
      *p++ = static_cast<uint8_t>(0xC0 | (ch >> 6));
      *p++ = static_cast<uint8_t>(0x80 | (ch & 0x3F));
      continue;
    }
    if (ch >= 0xD800 && ch <= 0xDFFF) {
      // The low half may follow behind marks that are left out.
      const Char* n = c + 1;
      while (n != e && marks(*n)) ++n;
      if (ch <= 0xDBFF && n != e && *n >= 0xDC00 && *n <= 0xDFFF) {
        ch = 0x10000 + ((ch - 0xD800) << 10) + (*n - 0xDC00u);
        c = n;
        *p++ = static_cast<uint8_t>(0xF0 | (ch >> 18));
        *p++ = static_cast<uint8_t>(0x80 | ((ch >> 12) & 0x3F));
        *p++ = static_cast<uint8_t>(0x80 | ((ch >> 6) & 0x3F));
        *p++ = static_cast<uint8_t>(0x80 | (ch & 0x3F));
        continue;
      }
      ch = 0xFFFD;
    }
    *p++ = static_cast<uint8_t>(0xE0 | (ch >> 12));
    *p++ = static_cast<uint8_t>(0x80 | ((ch >> 6) & 0x3F));
    *p++ = static_cast<uint8_t>(0x80 | (ch & 0x3F));
  }
  return p;
}

uint8_t* TZRLXmlUtf8Writer::PutLong(uint8_t* p, const Char* c, const Char* e, bool escape) const {
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  auto eq = [](__m128i v, char ch) { return _mm_cmpeq_epi16(v, _mm_set1_epi16(ch)); };
  auto plain = [&](__m128i v) {
    __m128i m = _mm_cmpeq_epi16(_mm_and_si128(v, high), zero);
    if (escape) {
      const __m128i refs = _mm_or_si128(
          _mm_or_si128(_mm_or_si128(eq(v, '&'), eq(v, '<')), _mm_or_si128(eq(v, '>'), eq(v, '"'))),
          _mm_or_si128(_mm_or_si128(eq(v, '\''), eq(v, '\r')), eq(v, '\n')));
      m = _mm_andnot_si128(refs, m);
    }
    return _mm_movemask_epi8(m) == 0xFFFF;
  };
  const Char* const from = c;
  while (e - c >= 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    if (!plain(v)) break;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
    p += 8;
    c += 8;
  }
  // The last few characters of a text whose characters before them all went
  // plain: its last eight at once, the ones written already again with the
  // same bytes.
  if (c != e && e - c < 8 && e - from >= 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e - 8));
    if (plain(v)) {
      const ptrdiff_t rest = e - c;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p - (8 - rest)), _mm_packus_epi16(v, v));
      return p + rest;
    }
  }
#endif
  for (; c != e; ++c) {
    const Char ch = *c;
    if (ch >= 0x80 || (escape && HasTextRef(ch))) return PutRest(p, c, e, escape);
    *p++ = static_cast<uint8_t>(ch);
  }
  return p;
}

void TZRLXmlUtf8Writer::Declaration(StringView version, StringView encodingName, TXMLStandAlone standAlone) {
  UnicodeString t;
  TXmlWriter w(t);
  WriteDeclaration(w, version, encodingName, standAlone);
  uint8_t* const p0 = Room(3 * t.size());
  FLen += static_cast<size_t>(Put(p0, t, false) - p0);
}

void TZRLXmlUtf8Writer::Attribute(StringView name, StringView value) {
  ZRL_ASSERT_MSG(FTagOpen, u"An attribute must follow its element's start.");
  // A name and value of plain ASCII go out as they are.
  constexpr uint64_t kAttributeRefMask =
      (1ull << '&') | (1ull << '<') | (1ull << '>') | (1ull << '"') | (1ull << '\'') | (1ull << '\n');
  // Written into the room as they are checked; the room beyond the text is
  // free, so a name or value that is not plain leaves nothing behind.
  uint8_t* const p0 = Room(name.size() + value.size() + 4);
  uint8_t* p = p0;
  *p++ = ' ';
  bool plainText = true;
  for (Char c : name) {
    plainText &= c < 0x80;
    *p++ = static_cast<uint8_t>(c);
  }
  *p++ = '=';
  *p++ = '"';
  for (Char c : value) {
    plainText &= c < 0x80 && !(c < 64 && ((kAttributeRefMask >> c) & 1u));
    *p++ = static_cast<uint8_t>(c);
  }
  *p++ = '"';
  if (plainText) {
    FLen += static_cast<size_t>(p - p0);
    return;
  }
  const UnicodeString t = AttributeText(name, value);
  uint8_t* const q0 = Room(3 * t.size());
  FLen += static_cast<size_t>(Put(q0, t, false) - q0);
}

void TZRLXmlUtf8Writer::Finish() {
  ZRL_ASSERT_MSG(FOpen.empty(), u"Elements are still open.");
  if (!FHadDocumentElement) return;
  uint8_t* p = Room(2);
  p[0] = '\r';
  p[1] = '\n';
  FLen += 2;
}

void TZRLXmlUtf8Writer::Adopt(TBytes&& ARoom) {
  ZRL_ASSERT(FLen == 0);
  // Its bytes up to its size were written once, so they are in memory: the
  // room grows from there as from its own.
  if (ARoom.capacity() > FBuf.capacity()) FBuf = std::move(ARoom);
}

TBytes TZRLXmlUtf8Writer::Take() {
  FBuf.resize(FLen);
  TBytes r;
  r.swap(FBuf);
  FLen = 0;
  return r;
}

void TZRLXmlDocument::SaveToStream(TStream& stream) {
  TBytes b = SaveToBytes();
  if (!b.empty()) stream.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
}

// ---------------------------------------------------------------------------
// Encoding of the written text

static bool IsUtf16Name(StringView n) {
  return XmlSameName(n, u"UTF-16LE") || XmlSameName(n, u"UTF-16") || XmlSameName(n, u"UCS-2");
}

TBytes XmlEncodeText(StringView text, StringView encodingName, bool withBOM) {
  TBytes out;
  if (withBOM && IsUtf16Name(encodingName)) out = {0xFF, 0xFE};
  XmlEncodeAppend(out, text, encodingName);
  return out;
}

void XmlEncodeAppend(TBytes& out, StringView text, StringView encodingName) {
  if (IsUtf16Name(encodingName)) {
    if constexpr (std::endian::native == std::endian::little) {
      // The text's own bytes, copied once (no zero-filling first).
      const auto* b = reinterpret_cast<const uint8_t*>(text.data());
      out.insert(out.end(), b, b + text.size() * 2);
    } else {
      size_t base = out.size();
      out.resize(base + text.size() * 2);
      for (size_t i = 0; i < text.size(); ++i) {
        out[base + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        out[base + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
      }
    }
    return;
  }
  if (XmlSameName(encodingName, u"UTF-8")) {
    AppendUtf8Bytes(out, text);
    return;
  }
  if (const TSingleByteTable* t = SingleByteTable(encodingName)) {
    size_t base = out.size();
    out.resize(base + text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      Char c = text[i];
      if (c < 0x80 && t->ToUnicode[c] == c) {
        out[base + i] = static_cast<uint8_t>(c);
        continue;
      }
      auto it = t->FromUnicode.find(c);
      out[base + i] = it != t->FromUnicode.end() ? it->second : static_cast<uint8_t>('?');
    }
    return;
  }
  // Any other set iconv knows (multi-byte Asian sets and the like).
  std::string name = AsciiName(encodingName);
  iconv_t cd = iconv_open(name.c_str(), "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw EXMLDocError(u"Unsupported encoding \"" + UnicodeString(encodingName) + u"\".");
  TBytes in = UnicodeToBytes(text);
  size_t base = out.size();
  out.resize(base + in.size() * 2 + 16);
  char* ip = reinterpret_cast<char*>(in.data());
  size_t il = in.size();
  char* op = reinterpret_cast<char*>(out.data()) + base;
  size_t ol = out.size() - base;
  while (il > 0) {
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
      if (errno == E2BIG) {
        size_t used = out.size() - ol;
        out.resize(out.size() * 2);
        op = reinterpret_cast<char*>(out.data()) + used;
        ol = out.size() - used;
        continue;
      }
      if (ol == 0) continue;
      // Unconvertible or broken: write "?" and go on past it.
      *op++ = '?';
      --ol;
      size_t skip = std::min<size_t>(il, 2);
      ip += skip;
      il -= skip;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - ol);
}

// ---------------------------------------------------------------------------
// Parser

// expat reads a lead surrogate of UTF-16 input together with whatever unit
// follows it as one pair, so a lone surrogate would take the next character
// with it. In UTF-16 input (by its byte-order mark, or a document starting
// with "<") each lone surrogate becomes U+FFFD first; false (and no copy)
// when there is none.
bool RepairLoneSurrogates(const uint8_t* data, size_t size, TBytes& repaired) {
  bool little;
  size_t from = 0;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    little = true;
    from = 2;
  } else if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
    little = false;
    from = 2;
  } else if (size >= 2 && data[0] == '<' && data[1] == 0) {
    little = true;
  } else if (size >= 2 && data[0] == 0 && data[1] == '<') {
    little = false;
  } else {
    return false;
  }
  auto unit = [&](size_t at) -> unsigned { return little ? data[at] | data[at + 1] << 8 : data[at] << 8 | data[at + 1]; };
  bool any = false;
  for (size_t i = from; i + 1 < size; i += 2) {
    const unsigned u = unit(i);
    if (u < 0xD800 || u > 0xDFFF) continue;
    if (u <= 0xDBFF && i + 3 < size) {
      const unsigned next = unit(i + 2);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        i += 2;  // a whole pair
        continue;
      }
    }
    // A lead without its trail, or a trail without its lead.
    if (!any) repaired.assign(data, data + size);
    any = true;
    repaired[i] = little ? 0xFD : 0xFF;
    repaired[i + 1] = little ? 0xFF : 0xFD;
  }
  return any;
}

// ---------------------------------------------------------------------------
// Elements handed to another thread

// The events of handed elements, written as the parser meets them and read
// back in the same order: the handler's thread builds the element from
// them. Names travel as the parsing document's interned texts, which stay
// as they are for the whole load.
enum TZRLXmlEvent : uint8_t { evElement, evStart, evChars, evEnd, evCdataStart, evCdataEnd, evComment, evPI };

class TZRLXmlEvents {
 public:
  TZRLXmlEvents() = default;
  TZRLXmlEvents(TZRLXmlEvents&& o) noexcept
      : FData(std::move(o.FData)), FSize(std::exchange(o.FSize, 0)), FCapacity(std::exchange(o.FCapacity, 0)) {}
  TZRLXmlEvents& operator=(TZRLXmlEvents&& o) noexcept {
    FData = std::move(o.FData);
    FSize = std::exchange(o.FSize, 0);
    FCapacity = std::exchange(o.FCapacity, 0);
    return *this;
  }
  // The values one after another, then ASize bytes of AData.
  template <class... T>
  [[gnu::always_inline]] void PutWith(const char* AData, size_t ASize, T... AValues) {
    static_assert((std::is_trivially_copyable_v<T> && ...));
    constexpr size_t fixed = (sizeof(T) + ... + 0);
    if (FSize + fixed + ASize > FCapacity) Grow(FSize + fixed + ASize);
    uint8_t* p = FData.get() + FSize;
    ((std::memcpy(p, &AValues, sizeof AValues), p += sizeof AValues), ...);
    if (ASize) std::memcpy(p, AData, ASize);
    FSize += fixed + ASize;
  }
  template <class... T>
  [[gnu::always_inline]] void Put(T... AValues) {
    PutWith(nullptr, 0, AValues...);
  }
  size_t Size() const { return FSize; }
  size_t Capacity() const { return FCapacity; }
  void Truncate(size_t ASize) { FSize = ASize; }
  const uint8_t* Data() const { return FData.get(); }

 private:
  [[gnu::noinline]] void Grow(size_t ANeeded) {
    const size_t capacity = std::max(ANeeded, FCapacity ? FCapacity * 2 : size_t(64) << 10);
    std::unique_ptr<uint8_t[]> data(new uint8_t[capacity]);
    if (FSize) std::memcpy(data.get(), FData.get(), FSize);
    FData = std::move(data);
    FCapacity = capacity;
  }
  std::unique_ptr<uint8_t[]> FData;
  size_t FSize = 0, FCapacity = 0;
};

// Reads the events back.
struct TZRLXmlEventReader {
  const uint8_t* At;
  const uint8_t* End;
  template <class T>
  T Get() {
    T v;
    std::memcpy(&v, At, sizeof v);
    At += sizeof v;
    return v;
  }
  const char* Bytes(size_t ASize) {
    const char* p = reinterpret_cast<const char*>(At);
    At += ASize;
    return p;
  }
};

// Blocks of events between the parser's thread and the handler's: a few in
// flight at most, so the parser never runs far ahead. An element's events
// never span two blocks.
class TZRLXmlHandOff {
 public:
  static constexpr size_t kBlock = size_t(128) << 10;  // what a block gathers before it goes
  static constexpr size_t kInFlight = 8;

  // The parser's side: a full block is sent, and ABlock becomes one to
  // fill again; false once the handler's side has stopped. The parser keeps
  // the block it writes apart from what both sides change here.
  bool Send(TZRLXmlEvents& ABlock) {
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.wait(lock, [&] { return FStopped || FFull.size() < kInFlight; });
    if (FStopped) return false;
    FFull.push_back(std::move(ABlock));
    if (!FSpare.empty()) {
      ABlock = std::move(FSpare.back());
      FSpare.pop_back();
    }
    ABlock.Truncate(0);
    lock.unlock();
    FChanged.notify_all();
    return true;
  }
  void Finish() {
    {
      std::lock_guard<std::mutex> lock(FLock);
      FFinished = true;
    }
    FChanged.notify_all();
  }
  // The handler's side: the next block in ABlock (the one it held goes back
  // for the parser to fill again); false once every block was received.
  bool Receive(TZRLXmlEvents& ABlock) {
    std::unique_lock<std::mutex> lock(FLock);
    if (ABlock.Capacity() && FSpare.size() < kInFlight) FSpare.push_back(std::move(ABlock));
    FChanged.wait(lock, [&] { return FFinished || !FFull.empty(); });
    if (FFull.empty()) return false;
    ABlock = std::move(FFull.front());
    FFull.pop_front();
    lock.unlock();
    FChanged.notify_all();
    return true;
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(FLock);
      FStopped = true;
    }
    FChanged.notify_all();
  }

 private:
  alignas(64) std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<TZRLXmlEvents> FFull;
  std::vector<TZRLXmlEvents> FSpare;
  bool FFinished = false, FStopped = false;
};

// Aligned to a cache line: a load that hands elements on runs two, one a
// thread, side by side.
class alignas(64) TZRLXmlParser {
  struct TRecentName;  // a name met, below

 public:
  TZRLXmlParser(TZRLXmlDocument& doc, bool preserveWhiteSpace) : FDoc(doc), FPreserve(preserveWhiteSpace) {}

  void Parse(const uint8_t* data, size_t size) {
    TBytes repaired;
    if (RepairLoneSurrogates(data, size, repaired)) {
      data = repaired.data();
      size = repaired.size();
    }
    FData = data;
    FSize = size;
    FUtf16 = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
    // Fed in pieces so that expat never needs a second copy of a large
    // document.
    const size_t kChunk = 1 << 20;
    size_t off = 0;
    Run(
        [&](const uint8_t*& piece, size_t& n) {
          piece = data + off;
          n = std::min(kChunk, size - off);
          off += n;
          return off >= size;
        },
        false);
  }

  // The document from pieces that are not UTF-16; an error line is quoted
  // from the piece it stands in.
  void Parse(const TZRLXmlPieces& pieces) {
    FUtf16 = false;
    Run(pieces, true);
  }

  // The same, the elements of that name whose parent AAccepts takes
  // recorded into AHandOff's blocks rather than built. Once it returns or
  // raises, SendRest sends what the last block holds of whole elements.
  void ParseHandingOff(const TZRLXmlPieces& pieces, TZRLXmlHandOff& AHandOff, StringView AName,
                       const TZRLXmlDocument::THandOffAccepts& AAccepts) {
    FHandOff = &AHandOff;
    FHandOffName = FDoc.Intern(AName);
    FHandOffAccepts = &AAccepts;
    Parse(pieces);
  }
  void SendRest() {
    TZRLXmlEvents& block = FEvents;
    if (FRecordDepth > 0) block.Truncate(FEntryStart);  // an element the parse did not finish
    if (block.Size() > 0) FHandOff->Send(block);
  }
  // An element to hand held what its own tree would not show alike.
  bool Unsure() const { return FUnsure; }

  // The handler's side: each element of the blocks built in this parser's
  // document, under a stand-in of its parent that is the document element.
  void BeginReplay() {
    FContext = FDoc.NewNode(ntElement, FDoc.NameOf(FDoc.FEmpty, FDoc.FEmpty));
    FDoc.SetList(FDoc.FDocNode->FChildren, &FContext, 1);
    FContext->FParent = FDoc.FDocNode;
    FContext->FIndex = 0;
    ClearPending();
    FReplayMark = FDoc.Mark();
  }
  void Replay(const TZRLXmlEvents& ABlock, const TZRLXmlDocument::THandOffHandler& AHandler) {
    TZRLXmlEventReader r{ABlock.Data(), ABlock.Data() + ABlock.Size()};
    while (r.At < r.End) {
      r.Get<TZRLXmlEvent>();  // evElement
      const auto* parent = r.Get<const TZRLXmlNode*>();
      const auto* parentName = r.Get<const UnicodeString*>();
      const auto* ns = r.Get<const UnicodeString*>();
      FDoc.Rewind(FReplayMark);
      FContext->FName = FDoc.NameOf(Local(parentName), Local(ns));
      FCurrent = FContext;
      FDepth = 0;
      ClearPending();
      do {
        switch (r.Get<TZRLXmlEvent>()) {
          case evStart: {
            Flush();
            const UnicodeString* name = Local(r.Get<const UnicodeString*>());
            const auto count = r.Get<uint32_t>();
            TZRLXmlNode* e = OpenElement(FDoc.NameOf(name, FCurrent->FName->NamespaceURI));
            if (count > 0) {
              e->FAttributes.FItems = FDoc.NewPointers(count);
              e->FAttributes.FCapacity = static_cast<uint32_t>(count);
            }
            for (uint32_t i = 0; i < count; ++i) {
              const UnicodeString* an = Local(r.Get<const UnicodeString*>());
              const auto n = r.Get<uint32_t>();
              NewAttribute(e, an, r.Bytes(n), n);
            }
            break;
          }
          case evChars: {
            const auto n = r.Get<uint32_t>();
            Chars(r.Bytes(n), n);
            break;
          }
          case evEnd:
            CloseElement();
            break;
          case evCdataStart:
            CdataStart();
            break;
          case evCdataEnd:
            CdataEnd();
            break;
          case evComment: {
            const auto n = r.Get<uint32_t>();
            Comment(r.Bytes(n), n);
            break;
          }
          case evPI: {
            const UnicodeString* target = Local(r.Get<const UnicodeString*>());
            const auto n = r.Get<uint32_t>();
            PI(target, r.Bytes(n), n);
            break;
          }
          default:
            ZRL_ASSERT(false);
        }
      } while (FDepth > 0);
      Commit();
      AHandler(FContext->FChildren[0], parent);
    }
  }

 private:
  template <class TNext>
  void Run(TNext&& next, bool ownPieces) {
    XML_Parser p = XML_ParserCreate(nullptr);
    if (!p) throw EOutOfMemory(u"Out of memory");
    FParser = p;
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> guard(p, XML_ParserFree);
    XML_SetUserData(p, this);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetElementHandler(p, &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(p, &OnChars);
    XML_SetCdataSectionHandler(p, &OnCdataStart, &OnCdataEnd);
    XML_SetCommentHandler(p, &OnComment);
    XML_SetProcessingInstructionHandler(p, &OnPI);
    XML_SetXmlDeclHandler(p, &OnXmlDecl);
    XML_SetStartDoctypeDeclHandler(p, &OnDoctype);
    XML_SetEntityDeclHandler(p, &OnEntityDecl);
    XML_SetSkippedEntityHandler(p, &OnSkippedEntity);
    XML_SetUnknownEncodingHandler(p, &OnUnknownEncoding, this);
    Prepare();
    size_t base = 0;
    bool last;
    do {
      const uint8_t* data = nullptr;
      size_t n = 0;
      last = next(data, n);
      if (ownPieces) {
        FData = data;
        FSize = n;
        FBase = base;
      }
      if (XML_Parse(p, reinterpret_cast<const char*>(data), static_cast<int>(n), last) != XML_STATUS_OK) {
        if (FUnsure || FCancelled) return;
        Fail(p);
      }
      base += n;
    } while (!last);
    Commit();
  }

  void Prepare() {
    FCurrent = FDoc.FDocNode;
    FEndName = nullptr;
    FEndAll = FDoc.FElementEnd && FDoc.FElementEndName.empty();
    if (FDoc.FElementEnd && !FEndAll) FEndName = FDoc.Intern(FDoc.FElementEndName);
    ClearPending();
    FDepth = 0;
  }

 public:
  // The plain reading (uZRLXmlPlain.h): expat's events for the pieces,
  // made by a look at their bytes; false, the load to be made again by
  // expat, wherever they are not of the plain form or the tree stopped.
  bool ParsePlain(const std::vector<std::span<const uint8_t>>& APieces) {
    Prepare();
    bool rootEnded = false;
    // After the document element only blanks may follow.
    auto blanks = [](const uint8_t* p, const uint8_t* end) {
      for (; p < end; ++p)
        if (!IsPlainBlank(*p)) return false;
      return true;
    };
    for (const std::span<const uint8_t>& piece : APieces) {
      const uint8_t* p = piece.data();
      const uint8_t* const end = p + piece.size();
      if (rootEnded) {
        if (!blanks(p, end)) return false;
        continue;
      }
      while (p < end) {
        if (*p != '<') {
          // Through a copy: p itself stays out of memory for the tags.
          const uint8_t* q = p;
          if (FDepth == 0 || !PlainText(q, end)) return false;
          p = q;
          continue;
        }
        if (end - p < 2) return false;
        if (p[1] == '/') {
          p += 2;
          // The name can only be the open element's: its bytes are compared
          // and the name must end there.
          if (FDepth == 0) return false;
          const std::string_view open = FPlainOpen[FDepth];
          if (size_t(end - p) <= open.size() || !SameName(p, open.data(), open.size()) ||
              kPlainNameByte[p[open.size()]])
            return false;
          p += open.size();
          while (p < end && IsPlainBlank(*p)) ++p;
          if (p == end || *p != '>') return false;
          ++p;
          End();
          if (!FError.empty()) return false;
        } else if (!PlainStartTag(p, end)) {
          return false;
        }
        if (FDepth == 0) {
          rootEnded = true;
          if (!blanks(p, end)) return false;
          break;
        }
      }
    }
    if (!rootEnded) return false;
    Commit();
    return true;
  }

 private:
  // Bytes and their ending zero after what the scratch holds.
  void Scratch(const uint8_t* AData, size_t ASize) {
    if (FPlainScratch.size() < FPlainUsed + ASize + 1) FPlainScratch.resize(2 * (FPlainUsed + ASize + 1));
    std::memcpy(FPlainScratch.data() + FPlainUsed, AData, ASize);
    FPlainScratch[FPlainUsed + ASize] = 0;
    FPlainUsed += ASize + 1;
  }
  // Whether the n bytes at a are those at b: names are short, so they are
  // compared in words of eight or four bytes (the last ones overlapping)
  // rather than by a call.
  [[gnu::always_inline]] static bool SameName(const uint8_t* a, const char* b, size_t n) {
    auto word = [](const void* p, auto w) {
      std::memcpy(&w, p, sizeof w);
      return w;
    };
    if (n >= 8) {
      for (size_t i = 0; i + 8 < n; i += 8)
        if (word(a + i, uint64_t()) != word(b + i, uint64_t())) return false;
      return word(a + n - 8, uint64_t()) == word(b + n - 8, uint64_t());
    }
    if (n >= 4)
      return word(a, uint32_t()) == word(b, uint32_t()) && word(a + n - 4, uint32_t()) == word(b + n - 4, uint32_t());
    for (size_t i = 0; i < n; ++i)
      if (a[i] != uint8_t(b[i])) return false;
    return true;
  }
  static bool IsPlainBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  // An ASCII name as expat takes it (a letter, '_' or ':', then also
  // digits, '.' and '-'); p moves past it.
  // What an ASCII byte may be in a name: 2 anywhere, 1 after the first.
  static constexpr std::array<uint8_t, 256> kPlainNameByte = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c) t[size_t(c)] = t[size_t(c - 32)] = 2;
    t[size_t('_')] = t[size_t(':')] = 2;
    for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = 1;
    t[size_t('.')] = t[size_t('-')] = 1;
    return t;
  }();
  static bool PlainName(const uint8_t*& p, const uint8_t* end) {
    if (p == end || kPlainNameByte[*p] != 2) return false;
    ++p;
    while (p < end && kPlainNameByte[*p]) ++p;
    return true;
  }
  // One UTF-8 sequence beyond ASCII that is an XML character; p moves past
  // it.
  static bool PlainSequence(const uint8_t*& p, const uint8_t* end) {
    uint32_t cp;
    return ZRLUtf8Sequence(p, end, cp) && cp != 0xFFFE && cp != 0xFFFF;
  }
  // What text holds as it is: ASCII characters but the controls, '<', '&',
  // ']' (of "]]>") and '\r' (the tab and '\n' kept).
  static constexpr std::array<bool, 256> kPlainAsIs = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[size_t(c)] = true;
    for (const char c : {'<', '&', ']'}) t[static_cast<uint8_t>(c)] = false;
    t[size_t('\t')] = t[size_t('\n')] = true;
    return t;
  }();
#if defined(__SSE2__)
  // Of the sixteen bytes at p, those kPlainAsIs does not take, as bits.
  static unsigned PlainStops(const uint8_t* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto is = [&](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    // Bytes below ' ' (those beyond ASCII compare below too), but the tab and '\n'.
    const __m128i controls = _mm_andnot_si128(_mm_or_si128(is('\t'), is('\n')), _mm_cmplt_epi8(v, _mm_set1_epi8(' ')));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(controls, _mm_or_si128(_mm_or_si128(is('<'), is('&')), is(']')))));
  }
#endif
  // Text up to the next '<' (or the piece's end), handed to the tree as
  // expat hands it: line ends as "\n", references replaced.
  // The place is read into a local, out of memory, and set where the text
  // is read.
  [[gnu::always_inline]] bool PlainText(const uint8_t*& AAt, const uint8_t* end) {
    const uint8_t* p = AAt;
    const uint8_t* from = p;
    bool ascii = true;  // from..p
    auto flush = [&]() __attribute__((always_inline)) {
      if (p > from) {
        if (ascii)
          CharsAscii(reinterpret_cast<const char*>(from), size_t(p - from));
        else
          Chars(reinterpret_cast<const char*>(from), size_t(p - from));
      }
      ascii = true;
    };
    while (p < end) {
#if defined(__SSE2__)
      // Sixteen bytes at a time while they all stand as they are; the
      // byte-wise look below then stops at once.
      for (; end - p >= 16; p += 16)
        if (const unsigned stops = PlainStops(p)) {
          p += std::countr_zero(stops);
          break;
        }
#endif
      while (p < end && kPlainAsIs[*p]) ++p;
      if (p == end) break;
      const uint8_t c = *p;
      if (c >= 0x80) {
        const uint8_t* q = p;
        if (!PlainSequence(q, end)) return false;
        p = q;
        ascii = false;
      } else if (c == '<') {
        break;
      } else if (c == ']') {
        if (end - p >= 3 && p[1] == ']' && p[2] == '>') return false;
        if (end - p < 3) return false;  // "]]>" could run into the next piece
        ++p;
      } else if (c == '\r') {
        if (end - p < 2) return false;  // its "\n" could start the next piece
        flush();
        CharsAscii("\n", 1);
        ++p;
        if (p < end && *p == '\n') ++p;
        from = p;
      } else if (c == '&') {
        flush();
        const uint8_t* q = p;
        if (!PlainReference(q, end)) return false;
        p = from = q;
      } else {
        return false;  // a control character
      }
    }
    flush();
    AAt = p;
    return true;
  }
  // "&lt;" and the other four, or a character by number.
  bool PlainReference(const uint8_t*& p, const uint8_t* end) {
    uint32_t cp;
    if (!ZRLXmlReference(p, end, cp)) return false;
    char u[4];
    size_t n;
    if (cp < 0x80) {
      u[0] = char(cp), n = 1;
    } else if (cp < 0x800) {
      u[0] = char(0xC0 | (cp >> 6)), u[1] = char(0x80 | (cp & 0x3F)), n = 2;
    } else if (cp < 0x10000) {
      u[0] = char(0xE0 | (cp >> 12)), u[1] = char(0x80 | ((cp >> 6) & 0x3F)), u[2] = char(0x80 | (cp & 0x3F)), n = 3;
    } else {
      u[0] = char(0xF0 | (cp >> 18)), u[1] = char(0x80 | ((cp >> 12) & 0x3F)), u[2] = char(0x80 | ((cp >> 6) & 0x3F)),
      u[3] = char(0x80 | (cp & 0x3F)), n = 4;
    }
    Chars(u, n);
    return true;
  }
  // A start tag (or an empty element's tag) at p: its name and attributes
  // (values without references or characters expat would normalize)
  // handed to the tree as expat hands them.
  [[gnu::always_inline]] bool PlainStartTag(const uint8_t*& p, const uint8_t* end) {
    ++p;
    const uint8_t* name = p;
    // The element that followed the last one the last time is looked for
    // first: its name's bytes are compared rather than read one by one.
    TRecentName* known = nullptr;
    if (FLastElement && FLastElement->Next) {
      TRecentName* guess = FLastElement->Next;
      const std::string& t = guess->Text;
      if (guess->Name && guess->Plain && size_t(end - p) > t.size() && SameName(p, t.data(), t.size()) &&
          !kPlainNameByte[p[t.size()]]) {
        known = guess;
        p += t.size();
      }
    }
    if (!known && !PlainName(p, end)) return false;
    const size_t nameSize = size_t(p - name);
    // Most tags hold a name alone: it goes to the tree from the bytes.
    if (p < end && (*p == '>' || (*p == '/' && end - p >= 2 && p[1] == '>'))) {
      const bool empty = *p == '/';
      p += empty ? 2 : 1;
      static const XML_Char* const kNoAttributes[] = {nullptr};
      return PlainStarted(reinterpret_cast<const char*>(name), nameSize, const_cast<const XML_Char**>(kNoAttributes),
                          empty, known);
    }
    const uint8_t* q = p;  // so that p can stay out of memory (as in ParsePlain)
    const bool read = PlainStartTagWithAttributes(q, end, name, known);
    p = q;
    return read;
  }
  // The same past the name (at name) of a tag that holds more.
  [[gnu::noinline]] bool PlainStartTagWithAttributes(const uint8_t*& p, const uint8_t* end, const uint8_t* name,
                                                     TRecentName* known) {
    const size_t nameSize = size_t(p - name);
    FPlainUsed = 0;
    Scratch(name, size_t(p - name));
    FPlainAttrs.clear();  // offsets into the scratch: name, value
    bool empty = false;
    for (;;) {
      const uint8_t* blank = p;
      while (p < end && IsPlainBlank(*p)) ++p;
      if (p == end) return false;
      if (*p == '>') {
        ++p;
        break;
      }
      if (*p == '/') {
        if (end - p < 2 || p[1] != '>') return false;
        p += 2;
        empty = true;
        break;
      }
      if (p == blank) return false;  // attributes stand apart
      const uint8_t* an = p;
      if (!PlainName(p, end)) return false;
      const std::string_view attrName(reinterpret_cast<const char*>(an), size_t(p - an));
      for (size_t k = 0; k < FPlainAttrs.size(); k += 2)
        if (attrName == std::string_view(FPlainScratch.data() + FPlainAttrs[k])) return false;
      while (p < end && IsPlainBlank(*p)) ++p;
      if (p == end || *p != '=') return false;
      ++p;
      while (p < end && IsPlainBlank(*p)) ++p;
      if (p == end || (*p != '"' && *p != '\'')) return false;
      const uint8_t quote = *p++;
      const uint8_t* value = p;
      while (p < end && *p != quote) {
        const uint8_t c = *p;
        if (c >= 0x80) {
          if (!PlainSequence(p, end)) return false;
        } else if (c >= 0x20 && c != '<' && c != '&') {
          ++p;
        } else {
          return false;  // a reference, a control, or a blank expat would make a space
        }
      }
      if (p == end) return false;
      FPlainAttrs.push_back(FPlainUsed);
      Scratch(an, attrName.size());
      FPlainAttrs.push_back(FPlainUsed);
      Scratch(value, size_t(p - value));
      ++p;
    }
    FPlainAttrPointers.clear();
    for (const size_t at : FPlainAttrs) FPlainAttrPointers.push_back(FPlainScratch.data() + at);
    FPlainAttrPointers.push_back(nullptr);
    return PlainStarted(reinterpret_cast<const char*>(name), nameSize, FPlainAttrPointers.data(), empty, known);
  }
  // The element of a start tag read (its name's bytes in place; AKnown the
  // slot already found for it, if any), and its end where the tag closes it;
  // false where the tree stopped.
  [[gnu::always_inline]] bool PlainStarted(const char* AName, size_t ASize, const XML_Char** AAttributes, bool AEmpty,
                                           TRecentName* AKnown) {
    Start(AName, ASize, AAttributes, AKnown);
    if (!FError.empty()) return false;
    FPlainOpen[FDepth] = std::string_view(AName, ASize);
    if (AEmpty) {
      End();
      if (!FError.empty()) return false;
    }
    return true;
  }

  [[noreturn]] void Fail(XML_Parser p) {
    UnicodeString reason = FError.empty() ? FromUtf8(XML_ErrorString(XML_GetErrorCode(p))) : FError;
    int line = static_cast<int>(XML_GetCurrentLineNumber(p));
    int col = static_cast<int>(XML_GetCurrentColumnNumber(p)) + 1;
    UnicodeString src = SourceLine(static_cast<size_t>(std::max<XML_Index>(0, XML_GetCurrentByteIndex(p))));
    UnicodeString msg = Format(u"%s%s%s: %d%s%s", {reason, u"\r\n", u"Line", line, u"\r\n", src});
    throw EDOMParseError(msg, reason, line, col, src);
  }

  // The first 40 characters of the line that holds the byte at pos.
  UnicodeString SourceLine(size_t pos) {
    pos = pos > FBase ? pos - FBase : 0;
    if (pos > FSize) pos = FSize;
    UnicodeString s;
    if (FUtf16) {
      bool le = FData[0] == 0xFF;
      size_t start = pos & ~static_cast<size_t>(1);
      auto at = [&](size_t i) -> Char {
        return le ? static_cast<Char>(FData[i] | (FData[i + 1] << 8)) : static_cast<Char>((FData[i] << 8) | FData[i + 1]);
      };
      while (start >= 4 && at(start - 2) != u'\n') start -= 2;
      if (start < 2) start = 2;
      for (size_t i = start; i + 1 < FSize && s.size() < 40; i += 2) {
        Char c = at(i);
        if (c == u'\r' || c == u'\n') break;
        s.push_back(c);
      }
      return s;
    }
    size_t start = pos;
    while (start > 0 && FData[start - 1] != '\n') --start;
    size_t end = start;
    while (end < FSize && FData[end] != '\n' && FData[end] != '\r' && end - start < 160) ++end;
    s = UTF8ToString(std::string_view(reinterpret_cast<const char*>(FData + start), end - start));
    if (s.size() > 40) s.resize(40);
    return s;
  }

  void Stop(UnicodeString reason) {
    if (FError.empty()) FError = std::move(reason);
    if (FParser) XML_StopParser(FParser, XML_FALSE);  // the plain reading stops on FError
  }

  // Expat takes U+00AA, U+00B5 and U+00BA into names of UTF-16 and Latin-1
  // input but refuses them in UTF-8, the form a document is saved in: such
  // a name is refused from every input, so what loads always reads back.
  static bool HasLatin1OnlyNameChar(const char* s) {
    for (; *s; ++s)
      if (static_cast<unsigned char>(s[0]) == 0xC2) {
        const unsigned char c = static_cast<unsigned char>(s[1]);
        if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
      }
    return false;
  }
  void CheckName(const char* s) {
    if (HasLatin1OnlyNameChar(s)) Stop(FromUtf8(XML_ErrorString(XML_ERROR_INVALID_TOKEN)));
  }

  // Names repeat on every element: the last ones asked for are compared
  // first, by their bytes, before the table is asked. A slot also keeps the
  // record its name last got, with that record's namespace.
  struct TRecentName {
    std::string Text;
    uint32_t Hash = 0;
    bool Prefixed = false;
    const UnicodeString* Name = nullptr;
    const TZRLXmlName* Record = nullptr;
    TRecentName* Next = nullptr;  // the slot of the element that last started after this one
    bool Plain = false;  // a name the plain reading reads (ASCII)
  };
  // Elements of a long document follow one another in the same order
  // (every entry alike): the element after the last one is guessed first,
  // its name compared byte by byte. A guess that fails costs one
  // comparison; a slot that took another name fails it.
  // The name's len bytes at s need no ending zero.
  TRecentName& ElementSlot(const char* s, size_t len) {
    if (FLastElement && FLastElement->Next) {
      TRecentName& guess = *FLastElement->Next;
      const std::string& t = guess.Text;
      if (guess.Name && t.size() == len && SameName(reinterpret_cast<const uint8_t*>(s), t.data(), len))
        return *(FLastElement = &guess);
    }
    TRecentName& slot = NameSlot(s, len);
    if (FLastElement) FLastElement->Next = &slot;
    return *(FLastElement = &slot);
  }
  TRecentName& NameSlot(const char* s, size_t len) {
    // The slot by length, ends and middle: enough to tell a document's
    // names apart, and the slot's text is compared whole anyway. Two slots
    // a hash, the one last filled first: two names of one slot that
    // alternate (an attribute and an element of every entry) still find
    // themselves.
    uint32_t h = static_cast<uint32_t>(len) * 97u;
    if (len) {
      h += static_cast<unsigned char>(s[0]) * 31u + static_cast<unsigned char>(s[len - 1]) * 7u +
           static_cast<unsigned char>(s[len / 2]) * 3u + static_cast<unsigned char>(s[len / 3]) * 11u;
    }
    const size_t at = (h ^ (h >> 5)) & (FRecentNames.size() - 2);
    if (Holds(FRecentNames[at], s, len, h)) return FRecentNames[at];
    if (Holds(FRecentNames[at + 1], s, len, h)) return FRecentNames[at + 1];
    return Fill(at, s, len, h);
  }
  static bool Holds(const TRecentName& ASlot, const char* s, size_t len, uint32_t h) {
    return ASlot.Name && ASlot.Hash == h && ASlot.Text.size() == len && std::memcmp(ASlot.Text.data(), s, len) == 0;
  }
  // A name not in its two slots: the older one takes it.
  [[gnu::noinline]] TRecentName& Fill(size_t at, const char* s, size_t len, uint32_t h) {
    std::swap(FRecentNames[at], FRecentNames[at + 1]);
    TRecentName& recent = FRecentNames[at];
    const std::string_view text(s, len);
    const UnicodeString* n;
    auto it = FNameCache.find(text);
    if (it != FNameCache.end()) {
      n = it->second;
    } else {
      const std::string name(text);  // with its ending zero
      CheckName(name.c_str());
      n = FDoc.Intern(FromUtf8(name.c_str()));
      FNameCache.emplace(std::string(text), n);
    }
    recent.Text.assign(text);
    recent.Hash = h;
    recent.Prefixed = text.find(':') != std::string_view::npos;
    recent.Plain = !text.empty() && kPlainNameByte[static_cast<uint8_t>(text[0])] == 2 &&
                   std::all_of(text.begin(), text.end(), [](char c) { return kPlainNameByte[static_cast<uint8_t>(c)] != 0; });
    recent.Name = n;
    recent.Record = nullptr;
    return recent;
  }
  const UnicodeString* Name(const char* s) { return NameSlot(s, std::strlen(s)).Name; }

  // Children of the open elements wait here, one after another, each
  // level's after its parent's, and go into their parent whole when it
  // ends.
  void ClearPending() {
    FPendingUsed = 0;
    FLevelStart[0] = 0;
  }
  [[gnu::always_inline]] void Append(TZRLXmlNode* n) {
    n->FParent = FCurrent;
    n->FIndex = static_cast<int>(FPendingUsed - FLevelStart[FDepth]);
    if (FPendingUsed == FPendingRoom) GrowPending();
    FPending[FPendingUsed++] = n;
  }
  [[gnu::noinline]] void GrowPending() {
    const size_t room = FPendingRoom ? 2 * FPendingRoom : 256;
    auto grown = std::make_unique<TZRLXmlNode*[]>(room);
    if (FPendingUsed) std::memcpy(grown.get(), FPending.get(), FPendingUsed * sizeof(TZRLXmlNode*));
    FPending = std::move(grown);
    FPendingRoom = room;
  }
  // The open element at FDepth (just made) starts its level.
  [[gnu::always_inline]] void OpenLevel() { FLevelStart[FDepth] = FPendingUsed; }
  [[gnu::always_inline]] void Commit() {
    const size_t from = FLevelStart[FDepth];
    FDoc.SetList(FCurrent->FChildren, FPending.get() + from, FPendingUsed - from);
    FPendingUsed = from;
  }

  // The text read since the last node goes into its node's own value, made
  // as the text starts: the value made last, which a blank text (or one
  // outside the document element) gives back.
  [[gnu::always_inline]] void Flush() {
    if (!FHaveText) return;
    FHaveText = false;
    UnicodeString* const text = FTextValue;
    FTextValue = nullptr;
    bool drop = FCurrent == FDoc.FDocNode;  // cannot happen in well-formed input
    if (!drop && !FPreserve) {
      drop = true;
      for (Char c : *text)
        if (!IsXmlBlank(c)) {
          drop = false;
          break;
        }
    }
    if (drop) {
      FDoc.FValues.GiveBack(text);
      return;
    }
    if (!FTextName) FTextName = FDoc.NameOf(FDoc.Intern(u"#text"), FDoc.FEmpty);
    TZRLXmlNode* t = FDoc.NewNode(ntText, FTextName);
    t->FValue = text;
    t->FHasValue = true;
    Append(t);
  }

  static void OnStart(void* ud, const XML_Char* name, const XML_Char** atts) {
    static_cast<TZRLXmlParser*>(ud)->Start(name, std::strlen(name), atts);
  }
  // An element's start: its name's ALength bytes need no ending zero.
  // AKnown: the slot the name was found in, the one guessed after the last.
  // Most elements take the first road, in line where the plain reading
  // meets them; the rest take StartElement's.
  [[gnu::always_inline]] void Start(const char* AName, size_t ALength, const XML_Char** atts,
                                    TRecentName* AKnown = nullptr) {
    TZRLXmlParser* const self = this;
    if (self->FDepth >= kZRLXmlMaxDepth) return self->Stop(DepthReason());
    self->Flush();
    TRecentName& slot = AKnown ? *(FLastElement = AKnown) : self->ElementSlot(AName, ALength);
    if (slot.Name == self->FHandOffName && (*self->FHandOffAccepts)(self->FCurrent)) return self->BeginRecord(slot, atts);
    if (slot.Name == self->FEndName || self->FEndAll) {
      if (self->FMarks.size() <= self->FDepth) self->FMarks.resize(self->FDepth + 1);
      self->FMarks[self->FDepth] = self->FDoc.Mark();
    }
    TZRLXmlNode* parent = self->FCurrent;
    if (!atts[0] && !slot.Prefixed && parent->FType == ntElement && !parent->FName->Prefixed) {
      // Most elements: no attributes, no prefix, inside an element without
      // one, so the parent's namespace is the default one here.
      const UnicodeString* ns = parent->FName->NamespaceURI;
      if (!slot.Record || slot.Record->NamespaceURI != ns) slot.Record = self->FDoc.NameOf(slot.Name, ns);
      self->OpenElement(slot.Record);
      return;
    }
    StartElement(slot, atts);
  }
  // An element with attributes or prefixes, or in a prefixed parent.
  [[gnu::noinline]] void StartElement(TRecentName& slot, const XML_Char** atts) {
    TZRLXmlParser* const self = this;
    TZRLXmlNode* e = self->FDoc.NewNode(ntElement, slot.Name);
    self->Append(e);
    // A handler's cursors find the document element while the load runs.
    if (self->FDoc.FElementEnd && self->FDepth == 0)
      self->FDoc.SetList(self->FCurrent->FChildren, self->FPending.get(), self->FPendingUsed);
    // The plain reading has no document type, so no defaulted attributes.
    int specified = self->FParser ? XML_GetSpecifiedAttributeCount(self->FParser) : INT_MAX;
    int count = 0;
    while (count < specified && atts[count]) count += 2;
    if (count > 0) {
      e->FAttributes.FItems = self->FDoc.NewPointers(size_t(count / 2));
      e->FAttributes.FCapacity = static_cast<uint32_t>(count / 2);
    }
    for (int i = 0; i < count; i += 2) self->NewAttribute(e, self->Name(atts[i]), atts[i + 1], std::strlen(atts[i + 1]));
    self->FCurrent = e;
    ++self->FDepth;
    self->OpenLevel();
    // Namespaces of the element and its attributes, now that its own
    // declarations are in place.
    UnicodeString uri;
    const UnicodeString& en = e->NodeName();
    size_t colon = en.find(u':');
    if (colon == UnicodeString::npos) {
      if (TZRLXmlNode* d = e->FindAttribute(u"xmlns"))
        e->SetNamespace(self->FDoc.Intern(d->NodeValue()));
      else if (e->FParent->FType == ntElement)
        e->SetNamespace(e->FParent->FName->Prefixed ? self->FDoc.Intern(e->FParent->DefaultNamespace())
                                                     : e->FParent->FName->NamespaceURI);
    } else {
      UnicodeString prefix = en.substr(0, colon);
      if (!e->FindNamespaceURI(prefix, uri)) return self->Stop(u"Reference to undeclared namespace prefix: '" + prefix + u"'.");
      e->SetNamespace(self->FDoc.Intern(uri));
    }
    for (TZRLXmlNode* a : e->FAttributes) {
      const UnicodeString& an = a->NodeName();
      if (an == u"xmlns" || an.compare(0, 6, u"xmlns:") == 0) {
        a->SetNamespace(self->FDoc.Intern(kXmlnsURI));
      } else if ((colon = an.find(u':')) != UnicodeString::npos) {
        UnicodeString prefix = an.substr(0, colon);
        if (!e->FindNamespaceURI(prefix, uri)) return self->Stop(u"Reference to undeclared namespace prefix: '" + prefix + u"'.");
        a->SetNamespace(self->FDoc.Intern(uri));
      }
    }
  }

  static void OnEnd(void* ud, const XML_Char*) { static_cast<TZRLXmlParser*>(ud)->End(); }
  [[gnu::always_inline]] void End() {
    TZRLXmlNode* e = CloseElement();
    if ((e->FName->Name == FEndName || FEndAll) && FError.empty()) Ended(e);
  }
  // The end handler's element.
  [[gnu::noinline]] void Ended(TZRLXmlNode* e) {
    try {
      if (FDoc.FElementEnd(e)) {
        // The element is the last one its parent got; its subtree is the
        // last thing made.
        --FPendingUsed;
        FDoc.Rewind(FMarks[FDepth]);
      }
    } catch (const std::exception& x) {
      Stop(ExceptionMessage(x));
    }
  }

  static void OnChars(void* ud, const XML_Char* s, int len) {
    static_cast<TZRLXmlParser*>(ud)->Chars(s, static_cast<size_t>(len));
  }
  static void OnCdataStart(void* ud) { static_cast<TZRLXmlParser*>(ud)->CdataStart(); }
  static void OnCdataEnd(void* ud) { static_cast<TZRLXmlParser*>(ud)->CdataEnd(); }
  static void OnComment(void* ud, const XML_Char* data) {
    static_cast<TZRLXmlParser*>(ud)->Comment(data, std::strlen(data));
  }
  static void OnPI(void* ud, const XML_Char* target, const XML_Char* data) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    self->PI(self->Name(target), data, std::strlen(data));
  }

  // The tree's steps, the same whether expat calls them or the events of a
  // handed element are read back.
  [[gnu::always_inline]] TZRLXmlNode* OpenElement(const TZRLXmlName* ARecord) {
    TZRLXmlNode* e = FDoc.NewNode(ntElement, ARecord);
    Append(e);
    FCurrent = e;
    ++FDepth;
    OpenLevel();
    return e;
  }
  // The attribute goes into room the element's list already has.
  void NewAttribute(TZRLXmlNode* e, const UnicodeString* name, const char* value, size_t size) {
    TZRLXmlNode* a = FDoc.NewNode(ntAttribute, name);
    AppendUtf8(a->Value(), value, size);
    a->FHasValue = true;
    a->FParent = e;
    e->FAttributes.FItems[e->FAttributes.FCount++] = a;
  }
  [[gnu::always_inline]] TZRLXmlNode* CloseElement() {
    Flush();
    Commit();
    --FDepth;
    TZRLXmlNode* e = FCurrent;
    FCurrent = FCurrent->FParent;
    return e;
  }
  void Chars(const char* s, size_t len) {
    if (FInCdata) {
      AppendUtf8(FCdata->Value(), s, len);
      return;
    }
    if (!FHaveText) {
      FHaveText = true;
      FTextValue = FDoc.NewValue();
    }
    AppendUtf8(*FTextValue, s, len);
  }
  // The same of ASCII, outside CDATA (the plain reading's texts).
  [[gnu::always_inline]] void CharsAscii(const char* s, size_t len) {
    if (!FHaveText) {
      FHaveText = true;
      FTextValue = FDoc.NewValue();
    }
    AppendAscii(*FTextValue, s, len);
  }
  void CdataStart() {
    Flush();
    FCdata = FDoc.NewNode(ntCData, FDoc.Intern(u"#cdata-section"));
    FCdata->Value();
    FCdata->FHasValue = true;
    Append(FCdata);
    FInCdata = true;
  }
  void CdataEnd() {
    FInCdata = false;
    FCdata = nullptr;
  }
  void Comment(const char* data, size_t size) {
    Flush();
    TZRLXmlNode* c = FDoc.NewNode(ntComment, FDoc.Intern(u"#comment"));
    AppendUtf8(c->Value(), data, size);
    c->FHasValue = true;
    Append(c);
  }
  void PI(const UnicodeString* target, const char* data, size_t size) {
    Flush();
    TZRLXmlNode* c = FDoc.NewNode(ntProcessingInstr, target);
    AppendUtf8(c->Value(), data, size);
    c->FHasValue = true;
    Append(c);
  }

  // --- recording a handed element: its events go into the hand-off's
  // block rather than into the tree, and the handlers below stand in for
  // the tree's until it ends.
  bool Halted() const { return FUnsure || FCancelled || !FError.empty(); }
  void StopUnsure() {
    FUnsure = true;
    XML_StopParser(FParser, XML_FALSE);
  }
  void SetRecording(bool ARecording) {
    XML_Parser p = FParser;
    if (ARecording) {
      XML_SetElementHandler(p, &OnRecordStart, &OnRecordEnd);
      XML_SetCharacterDataHandler(p, &OnRecordChars);
      XML_SetCdataSectionHandler(p, &OnRecordCdataStart, &OnRecordCdataEnd);
      XML_SetCommentHandler(p, &OnRecordComment);
      XML_SetProcessingInstructionHandler(p, &OnRecordPI);
    } else {
      XML_SetElementHandler(p, &OnStart, &OnEnd);
      XML_SetCharacterDataHandler(p, &OnChars);
      XML_SetCdataSectionHandler(p, &OnCdataStart, &OnCdataEnd);
      XML_SetCommentHandler(p, &OnComment);
      XML_SetProcessingInstructionHandler(p, &OnPI);
    }
  }
  // The element's namespace is its parent's default one, as it would get it
  // here; a declaration of its own makes the recording unsure.
  void BeginRecord(TRecentName& slot, const XML_Char** atts) {
    TZRLXmlEvents& block = FEvents;
    FEntryStart = block.Size();
    const TZRLXmlNode* parent = FCurrent;
    const UnicodeString* ns = parent->FType != ntElement ? FDoc.FEmpty
                              : parent->FName->Prefixed  ? FDoc.Intern(parent->DefaultNamespace())
                                                         : parent->FName->NamespaceURI;
    block.Put(evElement, parent, parent->FName->Name, ns);
    FRecordDepth = 0;
    SetRecording(true);
    RecordStart(slot, atts);
  }
  void RecordStart(TRecentName& slot, const XML_Char** atts) {
    if (slot.Prefixed) return StopUnsure();
    const int specified = XML_GetSpecifiedAttributeCount(FParser);
    int count = 0;
    while (count < specified && atts[count]) count += 2;
    TZRLXmlEvents& block = FEvents;
    block.Put(evStart, slot.Name, uint32_t(count / 2));
    for (int i = 0; i < count; i += 2) {
      const TRecentName& a = NameSlot(atts[i], std::strlen(atts[i]));
      const size_t n = std::strlen(atts[i + 1]);
      if (a.Prefixed || a.Text == "xmlns" || n > UINT32_MAX) return StopUnsure();
      block.PutWith(atts[i + 1], n, a.Name, uint32_t(n));
    }
    ++FRecordDepth;
  }
  static void OnRecordStart(void* ud, const XML_Char* name, const XML_Char** atts) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    if (self->Halted()) return;
    if (self->FDepth + self->FRecordDepth >= kZRLXmlMaxDepth) return self->Stop(DepthReason());
    self->RecordStart(self->ElementSlot(name, std::strlen(name)), atts);
  }
  static void OnRecordEnd(void* ud, const XML_Char*) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    if (self->Halted()) return;
    TZRLXmlEvents& block = self->FEvents;
    block.Put(evEnd);
    if (--self->FRecordDepth > 0) return;
    self->SetRecording(false);
    if (block.Size() >= TZRLXmlHandOff::kBlock && !self->FHandOff->Send(block)) {
      self->FCancelled = true;
      XML_StopParser(self->FParser, XML_FALSE);
    }
  }
  static void OnRecordChars(void* ud, const XML_Char* s, int len) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    if (self->Halted()) return;
    TZRLXmlEvents& block = self->FEvents;
    block.PutWith(s, size_t(len), evChars, uint32_t(len));
  }
  static void OnRecordCdataStart(void* ud) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    if (!self->Halted()) self->FEvents.Put(evCdataStart);
  }
  static void OnRecordCdataEnd(void* ud) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    if (!self->Halted()) self->FEvents.Put(evCdataEnd);
  }
  static void OnRecordComment(void* ud, const XML_Char* data) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    if (self->Halted()) return;
    TZRLXmlEvents& block = self->FEvents;
    const size_t n = std::strlen(data);
    if (n > UINT32_MAX) return self->StopUnsure();
    block.PutWith(data, n, evComment, uint32_t(n));
  }
  static void OnRecordPI(void* ud, const XML_Char* target, const XML_Char* data) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    if (self->Halted()) return;
    const UnicodeString* name = self->Name(target);
    TZRLXmlEvents& block = self->FEvents;
    const size_t n = std::strlen(data);
    if (n > UINT32_MAX) return self->StopUnsure();
    block.PutWith(data, n, evPI, name, uint32_t(n));
  }

  // A name of the parsing document as this document's own.
  const UnicodeString* Local(const UnicodeString* AName) {
    std::pair<const UnicodeString*, const UnicodeString*>& slot =
        FLocalRecent[(reinterpret_cast<uintptr_t>(AName) >> 4) & (FLocalRecent.size() - 1)];
    if (slot.first == AName) return slot.second;
    auto it = FLocalNames.find(AName);
    if (it == FLocalNames.end()) it = FLocalNames.emplace(AName, FDoc.Intern(*AName)).first;
    slot = {AName, it->second};
    return it->second;
  }

  static void OnXmlDecl(void* ud, const XML_Char* version, const XML_Char* encoding, int standalone) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    if (version) self->FDoc.FVersion = FromUtf8(version);
    if (encoding) self->FDoc.FEncoding = FromUtf8(encoding);
    self->FDoc.FStandAlone = standalone == 1 ? TXMLStandAlone::Yes : standalone == 0 ? TXMLStandAlone::No : TXMLStandAlone::Unspecified;
  }

  static void OnDoctype(void* ud, const XML_Char* name, const XML_Char* sysid, const XML_Char* pubid, int) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    self->CheckName(name);
    self->FDoc.FDocTypeName = FromUtf8(name);
    self->FDoc.FDocTypeSystemId = FromUtf8(sysid);
    self->FDoc.FDocTypePublicId = FromUtf8(pubid);
  }

  // Declared entities are refused outright: nothing beyond the predefined
  // entities is ever expanded, and nothing outside is ever fetched.
  static void OnEntityDecl(void* ud, const XML_Char* name, int, const XML_Char*, int, const XML_Char*,
                           const XML_Char*, const XML_Char*, const XML_Char*) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    self->Stop(u"Entity declarations are not allowed (entity '" + FromUtf8(name) + u"').");
  }

  static void OnSkippedEntity(void* ud, const XML_Char* name, int) {
    auto* self = static_cast<TZRLXmlParser*>(ud);
    self->Stop(u"Reference to undefined entity '" + FromUtf8(name) + u"'.");
  }

  static int OnUnknownEncoding(void* data, const XML_Char* name, XML_Encoding* info) {
    auto* self = static_cast<TZRLXmlParser*>(data);
    const TSingleByteTable* t = SingleByteTable(FromUtf8(name));
    if (!t) {
      self->FError = u"Unsupported encoding \"" + FromUtf8(name) + u"\".";
      return XML_STATUS_ERROR;
    }
    for (int i = 0; i < 256; ++i) info->map[i] = t->ToUnicode[static_cast<size_t>(i)];
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
  }

  TZRLXmlDocument& FDoc;
  bool FPreserve;
  XML_Parser FParser = nullptr;
  const uint8_t* FData = nullptr;  // the document, or the piece being parsed
  size_t FSize = 0;
  size_t FBase = 0;  // where FData stands in the document
  bool FUtf16 = false;
  TZRLXmlNode* FCurrent = nullptr;
  UnicodeString* FTextValue = nullptr;  // the text being read, while FHaveText
  bool FHaveText = false;
  bool FInCdata = false;
  TZRLXmlNode* FCdata = nullptr;
  const TZRLXmlName* FTextName = nullptr;
  std::unique_ptr<TZRLXmlNode*[]> FPending;  // the open elements' children
  size_t FPendingUsed = 0, FPendingRoom = 0;
  std::array<size_t, kZRLXmlMaxDepth + 2> FLevelStart{};  // where each level's children start in FPending
  std::vector<TZRLXmlDocument::TMark> FMarks;  // where each open element's subtree began
  size_t FDepth = 0;
  UnicodeString FError;
  struct TBytesHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, const UnicodeString*, TBytesHash, std::equal_to<>> FNameCache;
  std::array<TRecentName, 256> FRecentNames;
  TRecentName* FLastElement = nullptr;
  const UnicodeString* FEndName = nullptr;  // the elements the end handler takes
  bool FEndAll = false;                     // or every element
  // Handing elements to another thread: the parser's side.
  TZRLXmlHandOff* FHandOff = nullptr;
  TZRLXmlEvents FEvents;  // the block being written
  const UnicodeString* FHandOffName = nullptr;  // null: nothing is handed
  const TZRLXmlDocument::THandOffAccepts* FHandOffAccepts = nullptr;
  size_t FRecordDepth = 0;  // open elements of the one being recorded
  size_t FEntryStart = 0;   // where its events start in the block
  bool FUnsure = false;
  bool FCancelled = false;  // the handler's side stopped
  // The handler's side.
  TZRLXmlNode* FContext = nullptr;
  TZRLXmlDocument::TMark FReplayMark;
  std::array<std::pair<const UnicodeString*, const UnicodeString*>, 64> FLocalRecent{};
  std::unordered_map<const UnicodeString*, const UnicodeString*> FLocalNames;
  // The plain reading: the names of the open elements (in the pieces), the
  // start tag's name and attributes as expat hands them.
  std::array<std::string_view, kZRLXmlMaxDepth + 2> FPlainOpen;  // by depth
  std::vector<char> FPlainScratch;
  size_t FPlainUsed = 0;
  std::vector<size_t> FPlainAttrs;
  std::vector<const char*> FPlainAttrPointers;
};

namespace {
thread_local bool tPlainReading = false;
}  // namespace

bool ZRLUtf8Sequence(const uint8_t*& p, const uint8_t* end, uint32_t& ACode) {
  const uint8_t c = *p;
  size_t len;
  uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4, cp = c & 0x07;
  } else {
    return false;
  }
  if (size_t(end - p) < len) return false;
  for (size_t k = 1; k < len; ++k) {
    if ((p[k] & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
    return false;
  p += len;
  ACode = cp;
  return true;
}

bool ZRLXmlReference(const uint8_t*& p, const uint8_t* end, uint32_t& ACode) {
  const uint8_t* semi = static_cast<const uint8_t*>(std::memchr(p, ';', size_t(std::min<ptrdiff_t>(end - p, 12))));
  if (!semi) return false;
  const std::string_view r(reinterpret_cast<const char*>(p + 1), size_t(semi - p - 1));
  p = semi + 1;
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [name, c] : kNamed)
    if (r == name) {
      ACode = static_cast<uint8_t>(c);
      return true;
    }
  if (r.size() < 2 || r[0] != '#') return false;
  const bool hex = r[1] == 'x';
  const std::string_view digits = r.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 7) return false;
  uint32_t cp = 0;
  for (const char d : digits) {
    int v;
    if (d >= '0' && d <= '9')
      v = d - '0';
    else if (hex && d >= 'a' && d <= 'f')
      v = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F')
      v = d - 'A' + 10;
    else
      return false;
    cp = cp * (hex ? 16 : 10) + uint32_t(v);
  }
  ACode = cp;
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
         (cp >= 0x10000 && cp <= 0x10FFFF);
}

const char* EZRLXmlNotPlain::what() const noexcept { return "The document is not of the plain form."; }

TZRLXmlPlainReading::TZRLXmlPlainReading() : FOuter(tPlainReading) { tPlainReading = true; }

TZRLXmlPlainReading::~TZRLXmlPlainReading() { tPlainReading = FOuter; }

UnicodeString ZvXMLParseFailureText(const EDOMParseError& AError) {
  return Format(SZvXMLFileNotXML, {AError.Line(), AError.LinePos()});
}

TZRLXmlPieces ZRLXmlPiecesOf(std::vector<std::span<const uint8_t>> AParts) {
  return [parts = std::move(AParts), at = size_t(0)](const uint8_t*& AData, size_t& ASize) mutable {
    AData = parts[at].data();
    ASize = parts[at].size();
    return ++at == parts.size();
  };
}

void TZRLXmlDocument::LoadFromBytes(const uint8_t* data, size_t size) {
  Clear();
  try {
    TZRLXmlParser parser(*this, FPreserveWhiteSpace);
    parser.Parse(data, size);
  } catch (...) {
    Clear();
    throw;
  }
}

void TZRLXmlDocument::LoadFromPieces(const TZRLXmlPieces& pieces) {
  Clear();
  try {
    TZRLXmlParser parser(*this, FPreserveWhiteSpace);
    if (tPlainReading) {
      std::vector<std::span<const uint8_t>> all;
      for (bool last = false; !last;) {
        const uint8_t* data = nullptr;
        size_t n = 0;
        last = pieces(data, n);
        all.emplace_back(data, n);
      }
      if (!parser.ParsePlain(all)) throw EZRLXmlNotPlain();
      return;
    }
    parser.Parse(pieces);
  } catch (...) {
    Clear();
    throw;
  }
}

bool TZRLXmlDocument::LoadFromPiecesHandingOff(const TZRLXmlPieces& pieces, StringView AName,
                                               const THandOffAccepts& AAccepts, const THandOffHandler& AHandler) {
  Clear();
  const IRef<TZRLXmlDocument> own = MakeObj<TZRLXmlDocument>();
  TZRLXmlParser builder(*own, FPreserveWhiteSpace);
  builder.BeginReplay();
  TZRLXmlHandOff handOff;
  TZRLXmlParser parser(*this, FPreserveWhiteSpace);
  std::exception_ptr parseError, handlerError;
  std::thread reading;
  try {
    reading = std::thread([&] {
      try {
        try {
          parser.ParseHandingOff(pieces, handOff, AName, AAccepts);
        } catch (...) {
          parseError = std::current_exception();
        }
        parser.SendRest();
      } catch (...) {
        if (!parseError) parseError = std::current_exception();
      }
      handOff.Finish();
    });
  } catch (const std::system_error&) {
    return false;
  }
  try {
    TZRLXmlEvents block;
    while (handOff.Receive(block)) builder.Replay(block, AHandler);
  } catch (...) {
    handlerError = std::current_exception();
    handOff.Stop();
  }
  reading.join();
  if (handlerError || parseError || parser.Unsure()) Clear();
  if (handlerError) std::rethrow_exception(handlerError);
  if (parser.Unsure()) return false;
  if (parseError) std::rethrow_exception(parseError);
  return true;
}

void TZRLXmlDocument::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  int64_t size = stream.Size();
  TBytes buf(static_cast<size_t>(std::max<int64_t>(0, size)));
  if (!buf.empty()) stream.ReadBuffer(buf.data(), static_cast<int64_t>(buf.size()));
  LoadFromBytes(buf.data(), buf.size());
}

void TZRLXmlDocument::LoadFromFile(const UnicodeString& fileName) {
  TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

UnicodeString ZRLCustomXmlFunc::FormatXMLData(StringView xmlData) {
  TBytes bytes = UnicodeToBytes(xmlData);
  bytes.insert(bytes.begin(), {0xFF, 0xFE});
  auto doc = MakeObj<TZRLXmlDocument>();
  try {
    doc->LoadFromBytes(bytes.data(), bytes.size());
  } catch (const EXMLDocError&) {
    return UnicodeString(xmlData);
  }
  UnicodeString out;
  TXmlWriter w(out, true);
  bool hasDecl = TrimLeft(xmlData).compare(0, 5, u"<?xml") == 0;
  if (hasDecl) WriteDeclaration(w, doc->GetVersion(), doc->GetEncoding().empty() ? u"UTF-8" : doc->GetEncoding(), doc->GetStandAlone());
  for (const TZRLXmlNode* c : doc->DocumentNode()->ChildNodes()) w.TopLevel(c);
  return out;
}

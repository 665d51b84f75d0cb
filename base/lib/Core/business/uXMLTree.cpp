/*
 * Keeps an XML document as linked element records and reads, edits and writes it through a cursor.
 * Loading runs expat, whose callbacks build the tree with the same cursor methods that callers
 * use; saving walks the records with an explicit stack into a buffering writer. Several trees may
 * share one counted storage, each with its own cursor and bookmarks, so a removal first resets the
 * positions in the sharing trees that point into what goes away.
 */
#include "uXMLTree.h"

#include <dlfcn.h>

#include <bit>
#include <cstring>

// Only the types and constants of expat's header are used here, in its
// 16-bit character form; the functions come from the UTF-16 build through
// the dynamic library (the program itself links the UTF-8 build under the
// same names).
#define XML_UNICODE
#include <expat.h>

#include "iZRLEncodings.h"
#include "System.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "WholeFile.h"

static_assert(sizeof(XML_Char) == sizeof(Char));
// UTF-16 output is copied straight from memory, so its byte order is that of the host.
static_assert(std::endian::native == std::endian::little);

// ---------------------------------------------------------------------------
// Dynamic library

TZvDynamicLibrary::TZvDynamicLibrary(StringView ALibrary) : fLibrary(ALibrary) {
  dlerror();
  // RTLD_LOCAL keeps this build's symbols out of global lookup, where the linked UTF-8 build has
  // the same names; RTLD_NOW makes unresolved symbols fail here and not at a first call.
  fHandle = dlopen(U8(fLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!fHandle) {
    const char* e = dlerror();
    throw EZvDynamicLibrary(Format(SZvDynLibCannotOpen, {fLibrary, U16(e ? e : "")}));
  }
}

// Pointers from GetProcedure are invalid once the library is closed, so they must not be used
// after this object is gone.
TZvDynamicLibrary::~TZvDynamicLibrary() {
  if (fHandle) dlclose(fHandle);
}

void* TZvDynamicLibrary::GetProcedure(StringView AProcName) {
  ZRL_ASSERT(fHandle);
  dlerror();
  void* p = dlsym(fHandle, U8(AProcName).c_str());
  if (!p) {
    const char* e = dlerror();
    throw EZvDynamicLibrary(Format(SZvDynLibNoProc, {UnicodeString(AProcName), fLibrary, U16(e ? e : "")}));
  }
  return p;
}

// ---------------------------------------------------------------------------
// Records

struct TZvXMLAttribute {
  TZvXMLAttribute *Next = nullptr, *Prev = nullptr;
  UnicodeString Name, Value;
};

// Children form a doubly linked list between FirstChild and LastChild. Text is one string per
// element, written ahead of the children.
struct TZvXMLElement {
  TZvXMLElement *Parent = nullptr, *PrevSibling = nullptr, *NextSibling = nullptr;
  TZvXMLElement *FirstChild = nullptr, *LastChild = nullptr;
  UnicodeString Name, Text;
  TZvXMLAttribute *AttribsHead = nullptr, *AttribsTail = nullptr;
};

struct TZvXMLTreeRoot {
  TZvXMLElement* Element = nullptr;
  // Starts at 1 for the tree that creates the storage; Attach adds one for each further tree.
  int32_t RefCount = 1;
  std::vector<TZvXMLTree*> Trees;  // every tree sharing this storage
};

// decltype takes just the types from the header's declarations, so calls go through these pointers
// and not to the linked library of the same names.
struct TZvXMLExpat {
  decltype(&XML_ParserCreate) ParserCreate;
  decltype(&XML_ParserFree) ParserFree;
  decltype(&XML_ParserReset) ParserReset;
  decltype(&XML_SetXmlDeclHandler) SetXmlDeclHandler;
  decltype(&XML_SetElementHandler) SetElementHandler;
  decltype(&XML_SetCharacterDataHandler) SetCharacterDataHandler;
  decltype(&XML_SetUnknownEncodingHandler) SetUnknownEncodingHandler;
  decltype(&XML_ParseBuffer) ParseBuffer;
  decltype(&XML_GetBuffer) GetBuffer;
  decltype(&XML_SetUserData) SetUserData;
  decltype(&XML_GetErrorCode) GetErrorCode;
  decltype(&XML_ErrorString) ErrorString;
  // The safe settings: declared entities are refused, nothing outside is
  // read, parameter entities are never parsed.
  decltype(&XML_SetEntityDeclHandler) SetEntityDeclHandler;
  decltype(&XML_SetSkippedEntityHandler) SetSkippedEntityHandler;
  decltype(&XML_SetParamEntityParsing) SetParamEntityParsing;
  decltype(&XML_StopParser) StopParser;
};

namespace {

// Names, texts and values set through the tree end at the first NUL: "ab", NUL, "c" is stored as
// "ab".
UnicodeString CutAtNul(StringView s) {
  auto p = s.find(u'\0');
  return UnicodeString(p == StringView::npos ? s : s.substr(0, p));
}

const Char* C16(const XML_Char* s) { return reinterpret_cast<const Char*>(s); }
UnicodeString Str16(const XML_Char* s) { return s ? UnicodeString(C16(s)) : UnicodeString(); }

void FreeAttributes(TZvXMLElement* e) {
  for (auto* a = e->AttribsHead; a;) {
    auto* n = a->Next;
    delete a;
    a = n;
  }
  e->AttribsHead = e->AttribsTail = nullptr;
}

// Frees an element with its subtree without recursion (documents may nest
// deeper than the stack allows).
void FreeElement(TZvXMLElement* e) {
  if (!e) return;
  // Cutting both links makes the walk below end at e instead of going on to its siblings or
  // parent.
  e->Parent = nullptr;
  e->NextSibling = nullptr;
  TZvXMLElement* cur = e;
  while (cur) {
    if (cur->FirstChild) {
      cur = cur->FirstChild;
      continue;
    }
    // Each step here frees a leaf. With children a and b, freeing a makes b the parent's first
    // child; freeing b leaves the parent childless, so it is freed next as a leaf itself.
    TZvXMLElement* next = cur->NextSibling ? cur->NextSibling : cur->Parent;
    if (cur->Parent) cur->Parent->FirstChild = cur->NextSibling;
    FreeAttributes(cur);
    delete cur;
    cur = next;
  }
}

// An element counts as within itself; a null e gives false, so trees without a position need no
// check.
bool IsWithin(const TZvXMLElement* e, const TZvXMLElement* ancestor) {
  for (; e; e = e->Parent)
    if (e == ancestor) return true;
  return false;
}

// Takes e out of its sibling list and repairs the parent's ends. Parent stays set, so the caller
// either links e again or frees it.
void Unlink(TZvXMLElement* e) {
  TZvXMLElement* p = e->Parent;
  if (e->PrevSibling)
    e->PrevSibling->NextSibling = e->NextSibling;
  else if (p)
    p->FirstChild = e->NextSibling;
  if (e->NextSibling)
    e->NextSibling->PrevSibling = e->PrevSibling;
  else if (p)
    p->LastChild = e->PrevSibling;
  e->PrevSibling = e->NextSibling = nullptr;
}

// Links e into p's children before `before` (at the end when none).
void LinkBefore(TZvXMLElement* p, TZvXMLElement* e, TZvXMLElement* before) {
  e->Parent = p;
  e->NextSibling = before;
  // Must be read before the left link of the following element is overwritten below.
  e->PrevSibling = before ? before->PrevSibling : p->LastChild;
  if (e->PrevSibling)
    e->PrevSibling->NextSibling = e;
  else
    p->FirstChild = e;
  if (before)
    before->PrevSibling = e;
  else
    p->LastChild = e;
}

TZvXMLElement* NewElement(StringView AName) {
  auto* e = new TZvXMLElement;
  e->Name = CutAtNul(AName);
  return e;
}

void AppendAttribute(TZvXMLElement* e, TZvXMLAttribute* a) {
  a->Prev = e->AttribsTail;
  if (e->AttribsTail)
    e->AttribsTail->Next = a;
  else
    e->AttribsHead = a;
  e->AttribsTail = a;
}

// The writer: pieces are gathered as UTF-16, each with its CR LF pairs
// turned into line feeds, and converted in slices.
class TXMLTreeWriter {
 public:
  TXMLTreeWriter(TStream& s, const UnicodeString& encoding) : fStream(s) {
    fUtf16 = SameText(encoding, u"UTF-16");
    if (!fUtf16) fEncoding = ZRLEncoding::NewEncoding(encoding);
  }
  void Put(StringView piece) {
    for (size_t i = 0; i < piece.size(); ++i) {
      if (piece[i] == u'\r' && i + 1 < piece.size() && piece[i + 1] == u'\n') continue;
      fBuf.push_back(piece[i]);
    }
    // Bounds the buffer. The rest waits for Flush(true), which users of the writer must call, as
    // there is no destructor to do it.
    if (fBuf.size() >= 32768) Flush(false);
  }
  void Flush(bool all) {
    // With 32768 units ending in a high surrogate, 32767 go out and the last one waits for its
    // other half; the final flush writes everything.
    size_t n = fBuf.size();
    // A surrogate pair is never split between two conversions.
    if (!all && n > 0 && fBuf[n - 1] >= 0xD800 && fBuf[n - 1] <= 0xDBFF) --n;
    if (n == 0) return;
    StringView part(fBuf.data(), n);
    if (fUtf16) {
      fStream.WriteBuffer(part.data(), static_cast<int64_t>(n * 2));
    } else {
      TBytes b = fEncoding->GetBytes(part);
      if (!b.empty()) fStream.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
    }
    fBuf.erase(0, n);
  }

 private:
  TStream& fStream;
  bool fUtf16 = false;
  std::unique_ptr<TEncoding> fEncoding;
  UnicodeString fBuf;
};

void Escape(UnicodeString& out, StringView s) {
  for (Char c : s) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default: out += c;
    }
  }
}

// Walks the subtree depth first with its own stack of open elements, so deep nesting does not use
// up the call stack.
void WriteElements(TXMLTreeWriter& w, TZvXMLElement* root, bool indented) {
  struct Frame {
    TZvXMLElement* E;
    TZvXMLElement* NextChild;
  };
  std::vector<Frame> stack;
  UnicodeString piece;
  auto tabs = [&](size_t level) {
    if (indented) piece.append(level, u'\t');
  };
  auto start = [&](TZvXMLElement* e) {
    // The stack holds the ancestors, so its size is the depth: 0 for the root, 1 for its children.
    const size_t level = stack.size();
    piece.clear();
    tabs(level);
    piece += u'<';
    piece += e->Name;
    if (e->AttribsHead) {
      for (auto* a = e->AttribsHead; a; a = a->Next) {
        piece += u' ';
        piece += a->Name;
        piece += u"=\"";
        Escape(piece, a->Value);
        piece += u'"';
      }
    }
    if (!e->Text.empty() || e->FirstChild) {
      piece += u'>';
      Escape(piece, e->Text);
      w.Put(piece);
      if (e->FirstChild) {
        if (indented) w.Put(u"\n");
        // The end tag is left to the loop below, once the children are through.
        stack.push_back({e, e->FirstChild});
        return;
      }
      piece.clear();
      piece += u"</";
      piece += e->Name;
      piece += u'>';
      if (indented) piece += u'\n';
      w.Put(piece);
    } else {
      piece += u"/>";
      if (indented) piece += u'\n';
      w.Put(piece);
    }
  };
  start(root);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.NextChild) {
      TZvXMLElement* c = f.NextChild;
      // Advanced before start, which may push a frame and reallocate the stack, leaving f invalid.
      f.NextChild = c->NextSibling;
      start(c);
      continue;
    }
    TZvXMLElement* e = f.E;
    stack.pop_back();
    piece.clear();
    tabs(stack.size());
    piece += u"</";
    piece += e->Name;
    piece += u'>';
    if (indented) piece += u'\n';
    w.Put(piece);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Parsing

struct TZvXMLTreeParse {
  // State of one load. expat hands its address back as ud, so it must stay in place until Run
  // returns.
  TZvXMLTree& Tree;
  XML_Parser Parser = nullptr;
  UnicodeString Error;

  // Keeps the first reason, then aborts without a way to resume; ParseBuffer reports an error and
  // Run throws through Fail. Callbacks go this way because an exception must not pass through the
  // C library's frames.
  void Stop(const UnicodeString& reason) {
    if (Error.empty()) Error = reason;
    Tree.fExpat->StopParser(Parser, XML_FALSE);
  }

  static void XMLCALL OnDecl(void* ud, const XML_Char* version, const XML_Char* encoding, int) {
    auto* self = static_cast<TZvXMLTreeParse*>(ud);
    // encoding is null when the declaration names none; then the name set by LoadFromStream stays.
    // SaveToStream falls back on this name.
    if (version && encoding) self->Tree.fDocumentEncoding = Str16(encoding);
  }
  static void XMLCALL OnStart(void* ud, const XML_Char* name, const XML_Char** atts) {
    auto* self = static_cast<TZvXMLTreeParse*>(ud);
    TZvXMLTree& t = self->Tree;
    try {
      if (t.IsEmpty()) {
        t.NewRootElement(C16(name));
      } else {
        // White space before a child is taken for indentation and dropped; text with other
        // characters stays.
        if (t.fCurrentElement && ZRLString::IsBlank(t.fCurrentElement->Text)) t.fCurrentElement->Text.clear();
        t.NewChildElement(C16(name));
      }
      // atts lists name, value, name, value and ends with a null, hence the step of two.
      for (int i = 0; atts && atts[i]; i += 2) {
        // Appended without a search: expat has already refused a repeated name in one tag.
        auto* a = new TZvXMLAttribute;
        a->Name = Str16(atts[i]);
        a->Value = Str16(atts[i + 1]);
        AppendAttribute(t.fCurrentElement, a);
      }
      t.fCurrentAttribute = t.fCurrentElement->AttribsHead;
      t.fCanProcessText = true;
    } catch (const std::exception& e) {
      self->Stop(ExceptionMessage(e));
    }
  }
  static void XMLCALL OnEnd(void* ud, const XML_Char*) {
    auto* self = static_cast<TZvXMLTreeParse*>(ud);
    TZvXMLTree& t = self->Tree;
    // The root has no parent, so the cursor stays on it after its end tag.
    if (t.fCurrentElement && t.fCurrentElement->Parent) t.GoToParentElement();
    // Text after a child's end tag is ignored: of "x", a child and "y" inside one element, "x" is
    // kept. The next start tag turns text on again.
    t.fCanProcessText = false;
  }
  // s has no terminating NUL and one text may come in several calls, so each call appends its len
  // characters.
  static void XMLCALL OnChars(void* ud, const XML_Char* s, int len) {
    auto* self = static_cast<TZvXMLTreeParse*>(ud);
    TZvXMLTree& t = self->Tree;
    if (!t.fCanProcessText || !t.fCurrentElement) return;
    UnicodeString& text = t.fCurrentElement->Text;
    const Char* p = C16(s);
    for (int i = 0; i < len; ++i) {
      // Line feeds are stored as CR LF, which the writer turns back: "a", LF, "b" becomes four
      // characters here and three again in the output.
      if (p[i] == u'\n' && !(i > 0 && p[i - 1] == u'\r')) text += u'\r';
      if (p[i] == 0) continue;  // texts end at a NUL; expat never hands one over
      text += p[i];
    }
  }
  static void XMLCALL OnEntityDecl(void* ud, const XML_Char* name, int, const XML_Char*, int, const XML_Char*,
                                   const XML_Char*, const XML_Char*, const XML_Char*) {
    auto* self = static_cast<TZvXMLTreeParse*>(ud);
    self->Stop(u"Entity declarations are not allowed (entity '" + Str16(name) + u"').");
  }
  static void XMLCALL OnSkippedEntity(void* ud, const XML_Char* name, int) {
    auto* self = static_cast<TZvXMLTreeParse*>(ud);
    // expat itself fails on an undefined name in a plain document, but with an unread external DTD
    // it merely skips the reference, and without this stop that text would be lost unnoticed.
    self->Stop(u"Reference to undefined entity '" + Str16(name) + u"'.");
  }
  // Single-byte encodings expat does not know itself: bytes 0 to 127 stand
  // for themselves, the others are looked up one by one.
  static int XMLCALL OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    std::unique_ptr<TEncoding> enc;
    try {
      enc = ZRLEncoding::NewEncoding(Str16(name));
    } catch (const std::exception&) {
      return XML_STATUS_ERROR;
    }
    if (!enc) return XML_STATUS_ERROR;
    for (int i = 0; i < 128; ++i) info->map[i] = i;
    for (int i = 128; i < 256; ++i) {
      // -1 tells expat that the byte does not occur in the encoding, so a document using it is
      // refused.
      int v = -1;
      try {
        uint8_t b = static_cast<uint8_t>(i);
        UnicodeString s = enc->GetString(&b, 1);
        if (!s.empty()) v = static_cast<int>(s[0]);
      } catch (const std::exception&) {
        v = -1;
      }
      info->map[i] = v;
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
  }

  [[noreturn]] void Fail() {
    // A reason from Stop goes first, as expat itself would just report an aborted parse.
    UnicodeString reason = Error;
    if (reason.empty()) {
      const XML_LChar* e = Tree.fExpat->ErrorString(Tree.fExpat->GetErrorCode(Parser));
      reason = U16(e ? e : "");
    }
    throw EZvXMLTree(Format(SZvXMLTreeParserError, {reason}));
  }

  void Run(TStream& AStream, StringView AEncoding) {
    const TZvXMLExpat& x = *Tree.fExpat;
    UnicodeString enc(AEncoding);
    // A null name lets expat find the encoding from the byte order mark or the declaration; a
    // given name overrides the declaration.
    Parser = x.ParserCreate(enc.empty() ? nullptr : reinterpret_cast<const XML_Char*>(enc.c_str()));
    if (!Parser) throw EOutOfMemory(u"Out of memory");
    struct Guard {
      const TZvXMLExpat& x;
      XML_Parser p;
      ~Guard() { x.ParserFree(p); }
    } guard{x, Parser};
    x.SetUserData(Parser, this);
    x.SetParamEntityParsing(Parser, XML_PARAM_ENTITY_PARSING_NEVER);
    x.SetXmlDeclHandler(Parser, &OnDecl);
    x.SetElementHandler(Parser, &OnStart, &OnEnd);
    x.SetCharacterDataHandler(Parser, &OnChars);
    x.SetUnknownEncodingHandler(Parser, &OnUnknownEncoding, this);
    x.SetEntityDeclHandler(Parser, &OnEntityDecl);
    x.SetSkippedEntityHandler(Parser, &OnSkippedEntity);
    for (;;) {
      void* buf = x.GetBuffer(Parser, Tree.fReadBufferSize);
      if (!buf) {
        // A null buffer is an error, such as lack of memory, unless parsing has already finished.
        if (x.GetErrorCode(Parser) != XML_ERROR_FINISHED) Fail();
        break;
      }
      int32_t n = AStream.Read(buf, Tree.fReadBufferSize);
      // The end is told by an extra empty block: 10 bytes read as 8 and 2 take a third pass with
      // 0. Without it expat would not report elements left open.
      const bool final = n <= 0;
      if (x.ParseBuffer(Parser, final ? 0 : n, final) != XML_STATUS_OK) Fail();
      if (final) break;
    }
  }
};

// ---------------------------------------------------------------------------
// Tree

TZvXMLTree::TZvXMLTree() : TZvXMLTree(nullptr) {}

// The library is bound before the tree joins its storage, so a failed
// construction leaves nothing behind.
TZvXMLTree::TZvXMLTree(TZvXMLTreeRoot* ARoot) {
  fExpatLib = std::make_unique<TZvDynamicLibrary>(ExpatLibrary);
  fExpat = std::make_unique<TZvXMLExpat>();
  // Takes the pointer type from the field, so the name given must match the field: the cast would
  // accept any function. The names are looked up here, so a missing one fails construction instead
  // of a later load.
  auto bind = [this](auto& fn, const char16_t* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(fExpatLib->GetProcedure(name));
  };
  bind(fExpat->ParserCreate, u"XML_ParserCreate");
  bind(fExpat->ParserFree, u"XML_ParserFree");
  bind(fExpat->ParserReset, u"XML_ParserReset");
  bind(fExpat->SetXmlDeclHandler, u"XML_SetXmlDeclHandler");
  bind(fExpat->SetElementHandler, u"XML_SetElementHandler");
  bind(fExpat->SetCharacterDataHandler, u"XML_SetCharacterDataHandler");
  bind(fExpat->SetUnknownEncodingHandler, u"XML_SetUnknownEncodingHandler");
  bind(fExpat->ParseBuffer, u"XML_ParseBuffer");
  bind(fExpat->GetBuffer, u"XML_GetBuffer");
  bind(fExpat->SetUserData, u"XML_SetUserData");
  bind(fExpat->GetErrorCode, u"XML_GetErrorCode");
  bind(fExpat->ErrorString, u"XML_ErrorString");
  bind(fExpat->SetEntityDeclHandler, u"XML_SetEntityDeclHandler");
  bind(fExpat->SetSkippedEntityHandler, u"XML_SetSkippedEntityHandler");
  bind(fExpat->SetParamEntityParsing, u"XML_SetParamEntityParsing");
  bind(fExpat->StopParser, u"XML_StopParser");
  Attach(ARoot);
}

// With null the tree starts its own storage. The entry in Trees lets Forget reach this tree's
// positions.
void TZvXMLTree::Attach(TZvXMLTreeRoot* ARoot) {
  if (ARoot)
    ++ARoot->RefCount;
  else
    ARoot = new TZvXMLTreeRoot;
  fRoot = ARoot;
  fRoot->Trees.push_back(this);
}

// The last tree to go frees the elements; an earlier one just leaves the list, so that Forget no
// longer visits it.
TZvXMLTree::~TZvXMLTree() {
  if (!fRoot) return;
  auto& t = fRoot->Trees;
  std::erase(t, this);
  if (--fRoot->RefCount == 0) {
    FreeElement(fRoot->Element);
    delete fRoot;
  }
  fRoot = nullptr;
}

// Returns a second cursor on the same elements, not a copy of them: edits show in both trees. The
// caller owns the result; bookmarks are not carried over.
TZvXMLTree* TZvXMLTree::Clone() {
  auto* c = new TZvXMLTree(fRoot);
  c->fIndented = fIndented;
  c->fCurrentElement = fCurrentElement;
  c->fCurrentAttribute = fCurrentAttribute;
  c->fReadBufferSize = fReadBufferSize;
  c->fDocumentEncoding = fDocumentEncoding;
  return c;
}

// Must run while the elements are still allocated, since IsWithin climbs their Parent links.
void TZvXMLTree::Forget(TZvXMLElement* AElement, TZvXMLAttribute* AAttribute) {
  for (TZvXMLTree* t : fRoot->Trees) {
    if (AElement && IsWithin(t->fCurrentElement, AElement)) {
      t->fCurrentElement = nullptr;
      t->fCurrentAttribute = nullptr;
    }
    if (AAttribute && t->fCurrentAttribute == AAttribute) t->fCurrentAttribute = nullptr;
    for (auto& b : t->fBookmarkStack) {
      // The emptied bookmark stays on the stack, so pushes and pops still pair up.
      if (AElement && IsWithin(b.Element, AElement)) b = {};
      if (AAttribute && b.Attribute == AAttribute) b.Attribute = nullptr;
    }
  }
}

void TZvXMLTree::RemoveElement(TZvXMLElement* AElement) {
  Forget(AElement, nullptr);
  if (AElement == fRoot->Element)
    fRoot->Element = nullptr;
  else
    Unlink(AElement);
  FreeElement(AElement);
}

// Callers have to unlink the attribute beforehand; here the positions on it are reset and it is
// freed.
void TZvXMLTree::RemoveAttribute(TZvXMLAttribute* a) {
  // The attribute's element is found through the tree that stands on it.
  Forget(nullptr, a);
  delete a;
}

void TZvXMLTree::Clear() {
  // Empties the storage for every tree sharing it.
  if (fRoot->Element) RemoveElement(fRoot->Element);
  fCurrentElement = nullptr;
  fCurrentAttribute = nullptr;
  fDocumentEncoding = u"UTF-16";
}

void TZvXMLTree::SetCurrent(TZvXMLElement* AElement) {
  fCurrentElement = AElement;
  // The attribute cursor must belong to the current element, so a move puts it on the new
  // element's first attribute, or on none.
  fCurrentAttribute = AElement ? AElement->AttribsHead : nullptr;
}

// Looks at direct children only and returns the first match. A null parent gives null, so callers
// may pass an empty cursor.
TZvXMLElement* TZvXMLTree::FindChild(TZvXMLElement* AParent, StringView AName) const {
  if (!AParent) return nullptr;
  for (auto* c = AParent->FirstChild; c; c = c->NextSibling)
    if (SameText(c->Name, AName)) return c;
  return nullptr;
}

// Loading and saving

void TZvXMLTree::LoadFromStream(TStream* AStream, StringView AEncoding) {
  ZRL_ASSERT(AStream);
  // The old content goes before parsing starts; a failed load leaves the elements built up to the
  // error.
  Clear();
  fCanProcessText = false;
  if (!AEncoding.empty()) fDocumentEncoding = UnicodeString(AEncoding);
  TZvXMLTreeParse p{*this, nullptr, {}};
  {
    TZvScopeExit atEnd([&] { fCanProcessText = false; });
    p.Run(*AStream, AEncoding);
  }
  GoToRootElement();
}

void TZvXMLTree::LoadFromFile(const UnicodeString& AFileName, StringView AEncoding) {
  TFileStream f(AFileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&f, AEncoding);
}

void TZvXMLTree::SaveToStream(TStream* AStream, StringView AEncoding) {
  ZRL_ASSERT(AStream);
  UnicodeString enc(AEncoding);
  if (enc.empty()) enc = fDocumentEncoding;
  if (enc.empty()) enc = u"UTF-8";
  TXMLTreeWriter w(*AStream, enc);
  w.Put(u"<?xml version=\"1.0\" encoding=\"" + enc + u"\"?>\n");
  if (fRoot->Element) WriteElements(w, fRoot->Element, fIndented);
  w.Flush(true);
  // The element cursor stays, while the attribute cursor goes back to the first attribute.
  SetCurrent(fCurrentElement);
}

void TZvXMLTree::SaveToFile(const UnicodeString& AFileName, StringView AEncoding) {
  TWholeFileStream f(AFileName);
  SaveToStream(&f, AEncoding);
  // Skipped when saving throws, so Commit is called just for a fully written tree.
  f.Commit();
}

// Encodes and decodes again, so the result shows what the encoding does to the characters. There
// is no XML declaration in it.
UnicodeString TZvXMLTree::GetPreviewString() {
  UnicodeString enc = fDocumentEncoding.empty() ? UnicodeString(u"UTF-8") : fDocumentEncoding;
  TMemoryStream m;
  {
    TXMLTreeWriter w(m, enc);
    if (fRoot->Element) WriteElements(w, fRoot->Element, fIndented);
    w.Flush(true);
  }
  const TBytes& b = m.Bytes();
  if (SameText(enc, u"UTF-16")) {
    UnicodeString r(b.size() / 2, u'\0');
    std::memcpy(r.data(), b.data(), r.size() * 2);
    return r;
  }
  return ZRLEncoding::NewEncoding(enc)->GetString(b);
}

// Cursor

bool TZvXMLTree::GoToRootElement() {
  if (!fRoot->Element) return false;
  SetCurrent(fRoot->Element);
  return true;
}

// Climbs on a local pointer, so a level above the root returns false and leaves the cursor alone.
// Standing on c in a/b/c, 2 leads to a and 3 fails.
bool TZvXMLTree::GoToParentElement(int ALevel) {
  if (!fCurrentElement) return false;
  if (ALevel <= 0) return true;
  TZvXMLElement* e = fCurrentElement;
  for (int i = 0; i < ALevel; ++i) {
    e = e->Parent;
    if (!e) return false;
  }
  SetCurrent(e);
  return true;
}

// Shared body of the moves: the cursor is checked before expr uses it, and a failed move changes
// nothing.
#define ZV_MOVE(expr) \
  do { \
    if (!fCurrentElement) return false; \
    TZvXMLElement* e = (expr); \
    if (!e) return false; \
    SetCurrent(e); \
    return true; \
  } while (0)

bool TZvXMLTree::GoToFirstChildElement() { ZV_MOVE(fCurrentElement->FirstChild); }
bool TZvXMLTree::GoToLastChildElement() { ZV_MOVE(fCurrentElement->LastChild); }
bool TZvXMLTree::GoToNextSiblingElement() { ZV_MOVE(fCurrentElement->NextSibling); }
bool TZvXMLTree::GoToPreviousSiblingElement() { ZV_MOVE(fCurrentElement->PrevSibling); }
bool TZvXMLTree::GoToChildElement(StringView AName) { ZV_MOVE(FindChild(fCurrentElement, AName)); }

bool TZvXMLTree::GoToSiblingElement(StringView AName) {
  // The search below starts at the parent's first child, so the match may lie before the cursor or
  // be the current element.
  ZRL_ASSERT(fCurrentElement && fCurrentElement->Parent);
  ZV_MOVE(FindChild(fCurrentElement->Parent, AName));
}
#undef ZV_MOVE

namespace {
// Any character of ASeparator divides, and empty parts are dropped: "/a//b" with "/" gives a and
// b.
std::vector<UnicodeString> PathTokens(StringView APath, StringView ASeparator) {
  std::vector<UnicodeString> r;
  size_t i = 0;
  while (i < APath.size()) {
    while (i < APath.size() && ASeparator.find(APath[i]) != StringView::npos) ++i;
    size_t j = i;
    while (j < APath.size() && ASeparator.find(APath[j]) == StringView::npos) ++j;
    if (j == i) break;
    r.emplace_back(APath.substr(i, j - i));
    i = j;
  }
  return r;
}
}  // namespace

// The path starts below the root: for b in root a it is "b". An empty path leads to the root. The
// cursor moves once the whole path is found.
bool TZvXMLTree::GoToElementPath(StringView APath, StringView ASeparator) {
  TZvXMLElement* e = fRoot->Element;
  if (!e) return false;
  for (const auto& tok : PathTokens(APath, ASeparator)) {
    e = FindChild(e, tok);
    if (!e) return false;
  }
  SetCurrent(e);
  return true;
}

bool TZvXMLTree::GoToElementPathEnsureExists(StringView APath, StringView ASeparator) {
  TZvXMLElement* e = fRoot->Element;
  if (!e) return false;
  // Below a new element nothing can exist, so from there on the search is skipped: with a present,
  // "a/b/c" finds a and creates b and c.
  bool creating = false;
  for (const auto& tok : PathTokens(APath, ASeparator)) {
    TZvXMLElement* c = creating ? nullptr : FindChild(e, tok);
    if (!c) {
      creating = true;
      c = NewElement(tok);
      LinkBefore(e, c, nullptr);
    }
    e = c;
  }
  SetCurrent(e);
  return true;
}

// Built from the cursor upwards, with a leading separator and the root's name, which
// GoToElementPath does not expect: b in root a gives "/a/b".
UnicodeString TZvXMLTree::GetElementPath(StringView ASeparator) {
  UnicodeString r;
  for (TZvXMLElement* e = fCurrentElement; e; e = e->Parent) r = UnicodeString(ASeparator) + e->Name + r;
  return r;
}

bool TZvXMLTree::GoToFirstAttribute() {
  if (!fCurrentElement || !fCurrentElement->AttribsHead) return false;
  fCurrentAttribute = fCurrentElement->AttribsHead;
  return true;
}
bool TZvXMLTree::GoToLastAttribute() {
  if (!fCurrentElement || !fCurrentElement->AttribsTail) return false;
  fCurrentAttribute = fCurrentElement->AttribsTail;
  return true;
}
bool TZvXMLTree::GoToNextAttribute() {
  if (!fCurrentAttribute || !fCurrentAttribute->Next) return false;
  fCurrentAttribute = fCurrentAttribute->Next;
  return true;
}
bool TZvXMLTree::GoToPreviousAttribute() {
  if (!fCurrentAttribute || !fCurrentAttribute->Prev) return false;
  fCurrentAttribute = fCurrentAttribute->Prev;
  return true;
}
bool TZvXMLTree::GoToAttribute(StringView AName) {
  if (!fCurrentElement) return false;
  for (auto* a = fCurrentElement->AttribsHead; a; a = a->Next)
    if (SameText(a->Name, AName)) {
      fCurrentAttribute = a;
      return true;
    }
  return false;
}

// Forget resets stacked bookmarks, not one held by the caller; its element must still exist when
// it is set here.
void TZvXMLTree::SetBookmark(const TZvXMLTreeBookmark& ABookmark) {
  ZRL_ASSERT(!fRoot->Element || ABookmark.Element);
  fCurrentElement = ABookmark.Element;
  fCurrentAttribute = ABookmark.Attribute;
}

void TZvXMLTree::PushBookmark() { fBookmarkStack.push_back(GetBookmark()); }

void TZvXMLTree::PopBookmark() {
  ZRL_ASSERT(!fBookmarkStack.empty());
  // A position removed meanwhile has been emptied, not left dangling.
  fCurrentElement = fBookmarkStack.back().Element;
  fCurrentAttribute = fBookmarkStack.back().Attribute;
  fBookmarkStack.pop_back();
}

// Building and editing

void TZvXMLTree::NewRootElement(StringView AName) {
  ZRL_ASSERT_MSG(!fRoot->Element, u"Root element exists");
  fRoot->Element = NewElement(AName);
  SetCurrent(fRoot->Element);
}

// The cursor moves to the new element, so calls in a row nest; IncludeElement adds without moving.
void TZvXMLTree::NewChildElement(StringView AName) {
  ZRL_ASSERT_MSG(fCurrentElement, u"No element exists");
  TZvXMLElement* e = NewElement(AName);
  LinkBefore(fCurrentElement, e, nullptr);
  SetCurrent(e);
}

void TZvXMLTree::NewChildElementBefore(StringView ABeforeElement, StringView AName) {
  ZRL_ASSERT_MSG(fCurrentElement, u"No element exists");
  // When no such child exists, before is null and the new element goes to the end.
  TZvXMLElement* before = FindChild(fCurrentElement, ABeforeElement);
  TZvXMLElement* e = NewElement(AName);
  LinkBefore(fCurrentElement, e, before);
  SetCurrent(e);
}

void TZvXMLTree::NewSiblingElement(StringView AName) {
  ZRL_ASSERT_MSG(fCurrentElement, u"No element exists");
  ZRL_ASSERT_MSG(fCurrentElement->Parent, u"Cannot create sibling for root element");
  TZvXMLElement* e = NewElement(AName);
  LinkBefore(fCurrentElement->Parent, e, fCurrentElement->NextSibling);
  SetCurrent(e);
}

void TZvXMLTree::IncludeElement(StringView AName, StringView AText) {
  ZRL_ASSERT_MSG(fCurrentElement, u"No element exists");
  TZvXMLElement* e = NewElement(AName);
  e->Text = CutAtNul(AText);
  LinkBefore(fCurrentElement, e, nullptr);
}

// An existing child keeps its text; AText is used just for a new one.
void TZvXMLTree::EnsureChildElementExists(StringView AName, StringView AText) {
  ZRL_ASSERT(fCurrentElement);
  if (!FindChild(fCurrentElement, AName)) IncludeElement(AName, AText);
}

UnicodeString TZvXMLTree::GetElementName() const { return fCurrentElement ? fCurrentElement->Name : UnicodeString(); }
void TZvXMLTree::SetElementName(StringView AName) {
  if (fCurrentElement) fCurrentElement->Name = CutAtNul(AName);
}
UnicodeString TZvXMLTree::GetElementText() const { return fCurrentElement ? fCurrentElement->Text : UnicodeString(); }
void TZvXMLTree::SetElementText(StringView AText) {
  if (fCurrentElement) fCurrentElement->Text = CutAtNul(AText);
}

// Also throws when there is no current element, as FindChild then returns null.
UnicodeString TZvXMLTree::GetChildElementText(StringView AName) {
  TZvXMLElement* c = FindChild(fCurrentElement, AName);
  if (!c) throw EZvXMLTree(Format(SZvXMLTreeNoChild, {UnicodeString(AName)}));
  return c->Text;
}

void TZvXMLTree::SetChildElementText(StringView AName, StringView AText) {
  TZvXMLElement* c = FindChild(fCurrentElement, AName);
  if (!c) throw EZvXMLTree(Format(SZvXMLTreeNoChild, {UnicodeString(AName)}));
  c->Text = CutAtNul(AText);
}

UnicodeString TZvXMLTree::GetChildElementTextDef(StringView AName, StringView ADefault) {
  TZvXMLElement* c = FindChild(fCurrentElement, AName);
  return c ? c->Text : UnicodeString(ADefault);
}

UnicodeString TZvXMLTree::GetAttribute(StringView AName) const {
  if (!fCurrentElement) return UnicodeString();
  for (auto* a = fCurrentElement->AttribsHead; a; a = a->Next)
    if (SameText(a->Name, AName)) return a->Value;
  return UnicodeString();
}

// Replaces the value of the first match or appends; the attribute cursor stays where it was.
// Without a current element nothing is stored.
void TZvXMLTree::SetAttribute(StringView AName, StringView AValue) {
  if (!fCurrentElement) return;
  for (auto* a = fCurrentElement->AttribsHead; a; a = a->Next)
    if (SameText(a->Name, AName)) {
      a->Value = CutAtNul(AValue);
      return;
    }
  auto* a = new TZvXMLAttribute;
  a->Name = CutAtNul(AName);
  a->Value = CutAtNul(AValue);
  AppendAttribute(fCurrentElement, a);
}

// Does not look for the name, so the caller must know it is new: expat refuses a document that
// repeats an attribute name in one tag.
void TZvXMLTree::AddAttribute(StringView AName, StringView AValue) {
  ZRL_ASSERT_MSG(fCurrentElement, u"No element exists");
  auto* a = new TZvXMLAttribute;
  a->Name = CutAtNul(AName);
  a->Value = CutAtNul(AValue);
  AppendAttribute(fCurrentElement, a);
  fCurrentAttribute = a;
}

bool TZvXMLTree::HasAttribute(StringView AName) const {
  if (!fCurrentElement) return false;
  for (auto* a = fCurrentElement->AttribsHead; a; a = a->Next)
    if (SameText(a->Name, AName)) return true;
  return false;
}

UnicodeString TZvXMLTree::GetAttributeName() const { return fCurrentAttribute ? fCurrentAttribute->Name : UnicodeString(); }
void TZvXMLTree::SetAttributeName(StringView AName) {
  ZRL_ASSERT(fCurrentAttribute);
  fCurrentAttribute->Name = CutAtNul(AName);
}
UnicodeString TZvXMLTree::GetAttributeValue() const {
  return fCurrentAttribute ? fCurrentAttribute->Value : UnicodeString();
}
void TZvXMLTree::SetAttributeValue(StringView AValue) {
  ZRL_ASSERT(fCurrentAttribute);
  fCurrentAttribute->Value = CutAtNul(AValue);
}

namespace {
// e must be the owner of a, since its head or tail may change.
void UnlinkAttribute(TZvXMLElement* e, TZvXMLAttribute* a) {
  if (a->Prev)
    a->Prev->Next = a->Next;
  else
    e->AttribsHead = a->Next;
  if (a->Next)
    a->Next->Prev = a->Prev;
  else
    e->AttribsTail = a->Prev;
}
}  // namespace

bool TZvXMLTree::DeleteAttribute() {
  if (!fCurrentAttribute || !fCurrentElement) return false;
  TZvXMLAttribute* a = fCurrentAttribute;
  // Saved before the attribute is freed. With x, y and z, deleting y leaves the cursor on x, and
  // deleting x leaves none.
  TZvXMLAttribute* prev = a->Prev;
  UnlinkAttribute(fCurrentElement, a);
  RemoveAttribute(a);
  fCurrentAttribute = prev;
  return true;
}

bool TZvXMLTree::DeleteAttribute(StringView AName) {
  if (!fCurrentElement) return false;
  for (auto* a = fCurrentElement->AttribsHead; a; a = a->Next) {
    if (!SameText(a->Name, AName)) continue;
    // Must be known before RemoveAttribute, which empties the cursor through Forget.
    const bool wasCurrent = a == fCurrentAttribute;
    TZvXMLAttribute* prev = a->Prev;
    UnlinkAttribute(fCurrentElement, a);
    RemoveAttribute(a);
    if (wasCurrent) fCurrentAttribute = prev;
    return true;
  }
  return false;
}

void TZvXMLTree::DeleteElement() {
  ZRL_ASSERT(fCurrentElement);
  // Removal empties the cursor and frees the element, so the parent is fetched first; for the root
  // it is null and the cursor ends up empty.
  TZvXMLElement* parent = fCurrentElement->Parent;
  RemoveElement(fCurrentElement);
  SetCurrent(parent);
}

// What is removed is a child or sibling, so this tree's cursor does not lie within it and stays
// valid. Sharing trees that stand inside lose their position.
#define ZV_DELETE(expr) \
  do { \
    if (!fCurrentElement) return false; \
    TZvXMLElement* e = (expr); \
    if (!e) return false; \
    RemoveElement(e); \
    return true; \
  } while (0)

bool TZvXMLTree::DeleteFirstChild() { ZV_DELETE(fCurrentElement->FirstChild); }
bool TZvXMLTree::DeleteLastChild() { ZV_DELETE(fCurrentElement->LastChild); }
bool TZvXMLTree::DeleteNextSibling() { ZV_DELETE(fCurrentElement->NextSibling); }
bool TZvXMLTree::DeletePreviousSibling() { ZV_DELETE(fCurrentElement->PrevSibling); }
bool TZvXMLTree::DeleteChildElement(StringView AName) { ZV_DELETE(FindChild(fCurrentElement, AName)); }
#undef ZV_DELETE

// 0: one place back (towards the end), 1: one place forth, 2: first, 3: last.
bool TZvXMLTree::MoveTo(TZvXMLElement* e, int AHow) {
  if (!e || !e->Parent) return false;
  TZvXMLElement* p = e->Parent;
  switch (AHow) {
    case 0: {
      TZvXMLElement* n = e->NextSibling;
      if (!n) return false;
      Unlink(e);
      // Moving a in a, b, c: without a the list is b, c, and a goes before c, giving b, a, c. With
      // nothing behind n it is appended.
      LinkBefore(p, e, n->NextSibling);
      return true;
    }
    case 1: {
      TZvXMLElement* pr = e->PrevSibling;
      if (!pr) return false;
      Unlink(e);
      LinkBefore(p, e, pr);
      return true;
    }
    case 2:
      if (!e->PrevSibling) return false;
      Unlink(e);
      // FirstChild is read after Unlink; e had a left neighbour, so this is another element.
      LinkBefore(p, e, p->FirstChild);
      return true;
    default:
      if (!e->NextSibling) return false;
      Unlink(e);
      LinkBefore(p, e, nullptr);
      return true;
  }
}

// Moves change links and keep the record, so cursors and bookmarks on the element remain valid,
// also in sharing trees.
bool TZvXMLTree::MoveElementBack() { return MoveTo(fCurrentElement, 0); }
bool TZvXMLTree::MoveElementForth() { return MoveTo(fCurrentElement, 1); }
bool TZvXMLTree::MoveElementToBeginning() { return MoveTo(fCurrentElement, 2); }
bool TZvXMLTree::MoveElementToEnd() { return MoveTo(fCurrentElement, 3); }
// For an unknown name FindChild gives null, which makes MoveTo return false.
bool TZvXMLTree::MoveChildElementBack(StringView AName) { return MoveTo(FindChild(fCurrentElement, AName), 0); }
bool TZvXMLTree::MoveChildElementForth(StringView AName) { return MoveTo(FindChild(fCurrentElement, AName), 1); }
bool TZvXMLTree::MoveChildElementToBeginning(StringView AName) {
  return MoveTo(FindChild(fCurrentElement, AName), 2);
}
bool TZvXMLTree::MoveChildElementToEnd(StringView AName) { return MoveTo(FindChild(fCurrentElement, AName), 3); }

// Asks about the shared storage, whereas the tests below are about this tree's cursor and are
// false without one.
bool TZvXMLTree::IsEmpty() const { return !fRoot->Element; }
bool TZvXMLTree::IsRootElement() const { return fCurrentElement && !fCurrentElement->Parent; }
bool TZvXMLTree::HasChildren() const { return fCurrentElement && fCurrentElement->FirstChild; }
bool TZvXMLTree::HasNextSiblingElement() const { return fCurrentElement && fCurrentElement->NextSibling; }
bool TZvXMLTree::HasPreviousSiblingElement() const { return fCurrentElement && fCurrentElement->PrevSibling; }

// The framework's one DOM: a small XML tree of our own, read with expat and
// written by our own writer, so that the text form of stored files and of
// what the host receives is fixed here and nowhere else.
//
// Nodes belong to their document and live exactly as long as it does: a
// node removed from the tree stays valid memory until the document goes, so
// a cursor left on it can never dangle. Documents are reached through
// IZRLXMLDocument only and made by ZRLXmlFunc::NewXmlDocument.
//
// Parsing is meant for outside input: a document type declaration is
// accepted but never loaded, entity declarations are refused (so nothing
// but the five predefined entities and character references is expanded),
// and expat's amplification limits stay on.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Classes.h"
#include "Interfaces.h"
#include "uError.h"

// What an ASCII byte may be in an XML name without a prefix, as expat takes
// names of ASCII: 2 anywhere, 1 only after the first, 0 not at all.
inline constexpr std::array<uint8_t, 256> kZRLXmlNameByte = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 'a'; c <= 'z'; ++c) t[size_t(c)] = t[size_t(c - 32)] = 2;
  t[size_t('_')] = 2;
  for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = 1;
  t[size_t('.')] = t[size_t('-')] = 1;
  return t;
}();

enum TNodeType {
  ntReserved,
  ntElement,
  ntAttribute,
  ntText,
  ntCData,
  ntEntityRef,
  ntEntity,
  ntProcessingInstr,
  ntComment,
  ntDocument,
  ntDocType,
  ntDocFragment,
  ntNotation,
};

// Failures of the DOM itself (namespace errors, setting the text of an
// element with mixed content, unknown output encodings), raised as the
// framework's error.
ZRL_DECLARE_EXCEPTION(EXMLDocError, ZvError);
// A document that does not parse: reason, line and the start of that line.
class EDOMParseError : public EXMLDocError {
 public:
  EDOMParseError(UnicodeString msg, UnicodeString reason, int line, int column, UnicodeString srcText)
      : EXMLDocError(std::move(msg)),
        FReason(std::move(reason)),
        FLine(line),
        FColumn(column),
        FSrcText(std::move(srcText)) {}
  const UnicodeString& Reason() const { return FReason; }
  int Line() const { return FLine; }
  int LinePos() const { return FColumn; }
  const UnicodeString& SrcText() const { return FSrcText; }

 private:
  UnicodeString FReason;
  int FLine;
  int FColumn;
  UnicodeString FSrcText;
};

// What a user is told of a file that does not parse: where it stops being
// XML. The parser's own reason is English and its source line may carry
// raw bytes, so neither goes into a message box.
inline constexpr const char16_t* SZvXMLFileNotXML = u"Soubor není platný dokument XML (řádek %d, sloupec %d).";
UnicodeString ZvXMLParseFailureText(const EDOMParseError& AError);

// How deep elements may nest: a document nested deeper is refused at load,
// and the writer, whose walk recurses, refuses a tree built deeper.
inline constexpr size_t kZRLXmlMaxDepth = 256;

using TZRLXmlPieces = std::function<bool(const uint8_t*& AData, size_t& ASize)>;
// A document's bytes held in places that follow each other, as pieces (the
// places stay where they are until the load ends).
TZRLXmlPieces ZRLXmlPiecesOf(std::vector<std::span<const uint8_t>> AParts);
inline std::span<const uint8_t> ZRLXmlBytesOf(std::string_view AText) {
  return {reinterpret_cast<const uint8_t*>(AText.data()), AText.size()};
}
// Where a start tag ends, looked for from AFrom (past its name) in bytes
// where every '<' starts a tag: its '>' outside the quoted values, or ASize
// where there is none or a '<' comes first. AColon learns whether a ':'
// stands outside the quoted values.
inline size_t ZRLXmlTagEnd(const uint8_t* ABytes, size_t AFrom, size_t ASize, bool& AColon) {
  uint8_t quote = 0;
  for (size_t k = AFrom; k < ASize; ++k) {
    const uint8_t b = ABytes[k];
    if (quote) {
      if (b == quote) quote = 0;
    } else if (b == '"' || b == '\'') {
      quote = b;
    } else if (b == '>') {
      return k;
    } else if (b == '<') {
      return ASize;
    } else if (b == ':') {
      AColon = true;
    }
  }
  return ASize;
}

class TZRLXmlDocument;
class TZRLXmlNode;

// A name, its namespace and the document: one record for all the nodes
// that share them, so that a node carries one pointer for the three.
struct TZRLXmlName {
  const UnicodeString* Name;
  const UnicodeString* NamespaceURI;
  TZRLXmlDocument* Owner;
  bool Prefixed;  // the name has a prefix ("p:local")
};

// The child or attribute nodes of a node, in order: a plain array held by
// the node's document (a large document has millions of nodes, and one
// heap block per list would cost more than the nodes themselves).
class TZRLXmlNodeList {
 public:
  using const_iterator = TZRLXmlNode* const*;
  const_iterator begin() const { return FItems; }
  const_iterator end() const { return FItems + FCount; }
  size_t size() const { return FCount; }
  bool empty() const { return FCount == 0; }
  TZRLXmlNode* operator[](size_t i) const { return FItems[i]; }
  TZRLXmlNode* back() const { return FItems[FCount - 1]; }

 private:
  friend class TZRLXmlNode;
  friend class TZRLXmlDocument;
  friend class TZRLXmlParser;
  TZRLXmlNode** FItems = nullptr;
  uint32_t FCount = 0;
  uint32_t FCapacity = 0;
};

// Names compared the way the framework's lookups do: without regard to case.
bool XmlSameName(StringView a, StringView b);

class TZRLXmlNode {
 public:
  TNodeType NodeType() const { return static_cast<TNodeType>(FType); }
  // The qualified name ("p:local"); "#text", "#comment", "#cdata-section",
  // "#document" for the unnamed kinds.
  const UnicodeString& NodeName() const { return *FName->Name; }
  // The name has a prefix (kept with the name, no search).
  bool HasPrefix() const { return FName->Prefixed; }
  UnicodeString Prefix() const;
  UnicodeString LocalName() const;
  const UnicodeString& NamespaceURI() const { return *FName->NamespaceURI; }

  // The value: text of text, CDATA, comment, attribute and processing
  // instruction nodes; null for elements and the document.
  bool IsNullValue() const { return !FHasValue; }
  const UnicodeString& NodeValue() const;
  void SetNodeValue(StringView v);
  // An element without children gets one text node holding v, an element
  // whose only child is a text or CDATA node gets that child's value
  // replaced; any other element raises EXMLDocError.
  void SetText(StringView v);

  TZRLXmlDocument* OwnerDocument() const { return FName->Owner; }
  TZRLXmlNode* ParentNode() const { return FParent; }
  TZRLXmlNode* NextSibling() const;
  TZRLXmlNode* PreviousSibling() const;
  int IndexInParent() const { return FIndex; }

  bool HasChildNodes() const { return !FChildren.empty(); }
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  TZRLXmlNode* Child(int i) const { return FChildren[static_cast<size_t>(i)]; }
  const TZRLXmlNodeList& ChildNodes() const { return FChildren; }

  int AttributeCount() const { return static_cast<int>(FAttributes.size()); }
  TZRLXmlNode* Attribute(int i) const { return FAttributes[static_cast<size_t>(i)]; }
  const TZRLXmlNodeList& AttributeNodes() const { return FAttributes; }
  // The attribute of exactly that name, or nullptr.
  TZRLXmlNode* FindAttribute(StringView name) const;

  // Appends a node made by this node's document (or by another one: it is
  // taken over as it is) and adds the namespace declarations it needs.
  void AppendChild(TZRLXmlNode* node);
  // Appends an attribute node; a namespace URI without a prefix raises
  // "Namespace error.".
  void AppendAttribute(TZRLXmlNode* attr);
  // Sets (or adds) the attribute of exactly that name.
  void SetAttribute(StringView name, StringView value);
  // Removes every child node (the nodes stay valid until the document goes).
  void ClearChildNodes();
  // Puts newChild in oldChild's place; oldChild leaves the tree.
  void ReplaceChild(TZRLXmlNode* newChild, TZRLXmlNode* oldChild);

  // Child element by name, appended at the end: a prefixed name takes the
  // namespace bound to its prefix here, an unprefixed one this node's
  // prefix and namespace.
  TZRLXmlNode* AddChild(StringView name);
  // Child element with an explicit namespace; no prefix is generated, and a
  // namespace not declared here gets a declaration on the new element.
  TZRLXmlNode* AddChild(StringView name, StringView namespaceURI);

  // The namespace bound to prefix at this node (declarations of this node
  // and its ancestors); false when none is.
  bool FindNamespaceURI(StringView prefix, UnicodeString& uri) const;
  // The default namespace in force at this node.
  UnicodeString DefaultNamespace() const;

 private:
  friend class TZRLXmlDocument;
  friend class TZRLXmlParser;
  template <class T>
  friend class TZRLXmlArena;
  TZRLXmlNode() = default;

  // The value's text, made on first use (elements never need one).
  UnicodeString& Value();
  void Append(TZRLXmlNodeList& AList, TZRLXmlNode* ANode);
  TZRLXmlDocument* Owner() const { return FName->Owner; }
  void SetNamespace(const UnicodeString* ANamespaceURI);

  const TZRLXmlName* FName = nullptr;
  TZRLXmlNode* FParent = nullptr;
  UnicodeString* FValue = nullptr;  // held by the document
  TZRLXmlNodeList FChildren;
  TZRLXmlNodeList FAttributes;
  int FIndex = -1;
  uint8_t FType = ntReserved;
  bool FHasValue = false;
};

// Objects made one by one and freed all at once with their document, in
// blocks of growing size: addresses never move. A load that takes finished
// parts out of the tree rewinds to a mark: what was made since is made new
// again and its room serves what follows.
template <class T>
class TZRLXmlArena {
 public:
  struct TMark {
    size_t Block = 0, Used = 0;
  };
  // A document's load makes one for every node and text: the next one of
  // the block is at hand, a new block is made apart.
  T* New() {
    if (FUsed == FSize) [[unlikely]]
      NextBlock();
    return &FItems[FUsed++];
  }
  // The object New made last, made again and its room kept for the next
  // New; one made earlier is only made again.
  void GiveBack(T* AItem) {
    Reset(*AItem);
    if (FUsed > 0 && AItem == &FItems[FUsed - 1]) --FUsed;
  }
  TMark Mark() const { return {FCurrent, FUsed}; }
  void Rewind(TMark AMark) {
    if (FBlocks.empty()) return;
    for (size_t b = AMark.Block; b <= FCurrent; ++b) {
      const size_t end = b == FCurrent ? FUsed : FBlocks[b].Size;
      for (size_t i = b == AMark.Block ? AMark.Used : 0; i < end; ++i) Reset(FBlocks[b].Items[i]);
    }
    FCurrent = AMark.Block;
    FUsed = AMark.Used;
    FSize = FBlocks[FCurrent].Size;
    FItems = FBlocks[FCurrent].Items.get();
  }
  void Clear() {
    FBlocks.clear();
    FCurrent = FUsed = FSize = 0;
    FItems = nullptr;
  }

 private:
  // Texts made again keep their room: the parts of a long document that
  // follow one another are alike, so their texts then need no new blocks.
  static void Reset(T& AItem) {
    if constexpr (std::is_same_v<T, UnicodeString>)
      AItem.clear();
    else
      AItem = T();
  }
  [[gnu::noinline]] void NextBlock() {
    if (FBlocks.empty() || FCurrent + 1 == FBlocks.size()) {
      const size_t size = FBlocks.empty() ? 16 : std::min<size_t>(FBlocks.back().Size * 2, 4096);
      FBlocks.push_back({std::unique_ptr<T[]>(new T[size]), size});
      FCurrent = FBlocks.size() - 1;
    } else {
      ++FCurrent;  // a block kept by a rewind
    }
    FSize = FBlocks[FCurrent].Size;
    FItems = FBlocks[FCurrent].Items.get();
    FUsed = 0;
  }
  struct TBlock {
    std::unique_ptr<T[]> Items;
    size_t Size;
  };
  std::vector<TBlock> FBlocks;
  T* FItems = nullptr;  // the items of block FCurrent
  size_t FCurrent = 0, FUsed = 0, FSize = 0;
};
using IXMLNode = TZRLXmlNode*;

enum class TXMLStandAlone { Yes, No, Unspecified };

struct IZRLXMLDocument : public virtual IInterface {
  // --- the document as the platform's XML document class offers it
  virtual TZRLXmlNode* DocumentNode() = 0;
  virtual TZRLXmlNode* GetDocumentElement() = 0;
  // Makes node the document element (replacing the present one).
  virtual void SetDocumentElement(TZRLXmlNode* node) = 0;
  virtual UnicodeString GetEncoding() = 0;
  virtual void SetEncoding(StringView name) = 0;
  virtual UnicodeString GetVersion() = 0;
  virtual void SetVersion(StringView v) = 0;
  virtual TXMLStandAlone GetStandAlone() = 0;
  virtual void SetStandAlone(TXMLStandAlone v) = 0;
  // A new element not yet in the tree.
  virtual TZRLXmlNode* CreateElement(StringView tagName, StringView namespaceURI) = 0;
  // A new node of a kind; for an attribute name and value, for a
  // processing instruction target and data.
  virtual TZRLXmlNode* CreateNode(StringView name, TNodeType kind, StringView value) = 0;
  // Loads replace the whole tree; a failure leaves the document empty.
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void LoadFromFile(const UnicodeString& fileName) = 0;
  virtual void LoadFromBytes(const uint8_t* data, size_t size) = 0;
  // Writes at the stream's position in the declared encoding.
  virtual void SaveToStream(TStream& stream) = 0;
  virtual TBytes SaveToBytes() = 0;
  // The text SaveToBytes encodes (its declaration naming the document's
  // encoding), without a byte-order mark.
  virtual UnicodeString SaveToText() = 0;
  // --- the framework's own five
  virtual void SetPreserveWhiteSpace(bool flag) = 0;
  virtual UnicodeString GetDocTypeSystemId() = 0;
  virtual void ReplaceDocumentElement(TZRLXmlNode* node) = 0;
  virtual UnicodeString GetXMLText() = 0;
  virtual UnicodeString GetNodeXML(TZRLXmlNode* node) = 0;
};

class TZRLXmlDocument : public TInterfacedObject, public IZRLXMLDocument {
 public:
  TZRLXmlDocument();
  ~TZRLXmlDocument() override;

  TZRLXmlNode* DocumentNode() override { return FDocNode; }
  TZRLXmlNode* GetDocumentElement() override;
  void SetDocumentElement(TZRLXmlNode* node) override;
  UnicodeString GetEncoding() override { return FEncoding; }
  void SetEncoding(StringView name) override { FEncoding = UnicodeString(name); }
  UnicodeString GetVersion() override { return FVersion; }
  void SetVersion(StringView v) override { FVersion = UnicodeString(v); }
  TXMLStandAlone GetStandAlone() override { return FStandAlone; }
  void SetStandAlone(TXMLStandAlone v) override { FStandAlone = v; }
  TZRLXmlNode* CreateElement(StringView tagName, StringView namespaceURI) override;
  TZRLXmlNode* CreateNode(StringView name, TNodeType kind, StringView value) override;
  void LoadFromStream(TStream& stream) override;
  void LoadFromFile(const UnicodeString& fileName) override;
  void LoadFromBytes(const uint8_t* data, size_t size) override;
  // Loads a document that is not UTF-16 from its pieces, each call setting
  // the next one and answering whether it is the last; a piece is parsed
  // before the next is asked for, so a source may reuse its buffer. What
  // the source raises ends the load.
  void LoadFromPieces(const TZRLXmlPieces& pieces);
  void SaveToStream(TStream& stream) override;
  TBytes SaveToBytes() override;
  UnicodeString SaveToText() override;
  void SetPreserveWhiteSpace(bool flag) override { FPreserveWhiteSpace = flag; }
  UnicodeString GetDocTypeSystemId() override { return FDocTypeSystemId; }
  void ReplaceDocumentElement(TZRLXmlNode* node) override;
  UnicodeString GetXMLText() override;
  UnicodeString GetNodeXML(TZRLXmlNode* node) override;

  // Called as each element of exactly that name ends while the document
  // loads, its subtree whole and its later siblings not yet read; true
  // takes the element out of the tree, and the room of its subtree serves
  // what follows. Set for one load: a reader of a long document then holds
  // its parts one by one. Other elements never reach the handler (the
  // parser compares their interned names); an empty name hands it every
  // element. What the handler raises ends the load with its message.
  using TElementEnd = std::function<bool(TZRLXmlNode* AElement)>;
  void SetElementEndHandler(StringView AName, TElementEnd AHandler) {
    FElementEndName = UnicodeString(AName);
    FElementEnd = std::move(AHandler);
  }

  // Loads as LoadFromPieces does, with the parser on a thread of its own:
  // each element of exactly the name AName whose parent AAccepts takes
  // (asked on the parser's thread, as the element starts) never enters
  // this tree. Its subtree is built, as it would stand here, in a document
  // of the load's own, under a document element in its parent's namespace
  // that stands in for the parent, and handed to AHandler on the calling
  // thread, one element at a time in document order, while the parser
  // reads on. AParent only tells the parents apart: the parser is still
  // building it. What AHandler raises is raised as it is once the parser
  // has stopped, and wins over any later parse error; a parse error (or
  // what the pieces raise) is raised once every element that ended before
  // it was handed. False, with this document empty, where an element to
  // hand holds what its own tree could not show alike (a prefixed name or
  // a namespace declaration) or no thread could be made: the load stopped
  // there, possibly after some elements were handed, and the caller loads
  // otherwise.
  using THandOffAccepts = std::function<bool(const TZRLXmlNode* AParent)>;
  using THandOffHandler = std::function<void(TZRLXmlNode* AElement, const TZRLXmlNode* AParent)>;
  bool LoadFromPiecesHandingOff(const TZRLXmlPieces& pieces, StringView AName, const THandOffAccepts& AAccepts,
                                const THandOffHandler& AHandler);

  // The shared copy of a name or namespace text.
  const UnicodeString* Intern(StringView s);
  // The shared record of a name (interned) in a namespace (interned).
  const TZRLXmlName* NameOf(const UnicodeString* name, const UnicodeString* namespaceURI);
  // The same for a name not yet interned: a document is built from a few
  // dozen names over and over, so the records last used are kept at hand.
  const TZRLXmlName* NameOf(StringView name, const UnicodeString* namespaceURI);

 private:
  friend class TZRLXmlNode;
  friend class TZRLXmlParser;
  TZRLXmlNode* NewNode(TNodeType kind, const UnicodeString* name);
  TZRLXmlNode* NewNode(TNodeType kind, const TZRLXmlName* name);
  UnicodeString* NewValue() { return FValues.New(); }
  // Room for n node pointers, valid as long as the document: asked for
  // every element's children, so the room at hand is given here.
  TZRLXmlNode** NewPointers(size_t n) {
    if (n > FPointersFree) [[unlikely]]
      NewPointerBlock(n);
    TZRLXmlNode** r = FPointersNext;
    FPointersNext += n;
    FPointersFree -= n;
    return r;
  }
  void NewPointerBlock(size_t n);
  // A list of count pointers copied from items (most lists are short).
  [[gnu::always_inline]] void SetList(TZRLXmlNodeList& list, TZRLXmlNode* const* items, size_t count) {
    if (count == 0) {
      list = TZRLXmlNodeList();
      return;
    }
    TZRLXmlNode** const to = NewPointers(count);
    if (count == 1) [[likely]] {
      to[0] = items[0];
    } else {
      std::memcpy(to, items, count * sizeof(TZRLXmlNode*));
    }
    list.FItems = to;
    list.FCount = list.FCapacity = static_cast<uint32_t>(count);
  }
  void Clear();
  struct TMark {
    TZRLXmlArena<TZRLXmlNode>::TMark Nodes;
    TZRLXmlArena<UnicodeString>::TMark Values;
    size_t PointerBlocks = 0, PointersFree = 0, PointerBlockSize = 0;
    TZRLXmlNode** PointersNext = nullptr;
  };
  TMark Mark() const;
  // Everything made since the mark is gone.
  void Rewind(const TMark& AMark);
  // The declaration, the document type and the tree, as saved.
  template <class W>
  void WriteDocument(W& w, StringView encoding);

  TZRLXmlArena<TZRLXmlNode> FNodes;
  TZRLXmlArena<UnicodeString> FValues;
  std::vector<std::unique_ptr<TZRLXmlNode*[]>> FPointerBlocks;
  size_t FPointersFree = 0;
  TZRLXmlNode** FPointersNext = nullptr;
  size_t FPointerBlockSize = 0;
  // Looked up by the text itself, without a string made for the look-up.
  struct TTextHash {
    using is_transparent = void;
    size_t operator()(StringView s) const { return std::hash<StringView>()(s); }
  };
  std::unordered_set<UnicodeString, TTextHash, std::equal_to<>> FNames;
  std::array<const TZRLXmlName*, 256> FRecentNames{};
  struct TNameKeyHash {
    size_t operator()(const std::pair<const UnicodeString*, const UnicodeString*>& k) const {
      return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
    }
  };
  std::unordered_map<std::pair<const UnicodeString*, const UnicodeString*>, TZRLXmlName, TNameKeyHash> FNameRecords;
  // The records last asked for, by their two pointers: a document's nodes
  // take few names, each thousands of times.
  std::array<const TZRLXmlName*, 256> FRecentRecords{};
  const UnicodeString* FEmpty = nullptr;
  TZRLXmlNode* FDocNode = nullptr;
  TElementEnd FElementEnd;
  UnicodeString FElementEndName;
  UnicodeString FEncoding;
  UnicodeString FVersion;
  TXMLStandAlone FStandAlone = TXMLStandAlone::Unspecified;
  bool FPreserveWhiteSpace = false;
  UnicodeString FDocTypeName;
  UnicodeString FDocTypeSystemId;
  UnicodeString FDocTypePublicId;
};

// Writes XML text straight to bytes, in exactly the form a document of the
// same content is saved in, without building the tree: for large documents
// made once and handed on whole (a statement for the host). Elements open
// and close in order; attributes follow their element's start. The bytes
// are appended to out in the named encoding (a UTF-16 name starts them
// with the byte-order mark), or the UTF-16 text goes to a sink in pieces
// that end between two nodes (the declaration names encodingName).
class TZRLXmlStreamWriter {
 public:
  TZRLXmlStreamWriter(TBytes& out, StringView encodingName);
  TZRLXmlStreamWriter(std::function<void(StringView)> sink, StringView encodingName);
  // Counts the UTF-16 text's characters without writing it (Size tells).
  struct TCountOnly {};
  TZRLXmlStreamWriter(TCountOnly, StringView encodingName);
  // Writes the UTF-16 text straight into buffer, which must hold it whole:
  // capacity characters at least (as counted before). Such a writer that
  // writes no declaration and is never finished writes a fragment: the
  // elements of a place another writer left room for (Reserve).
  TZRLXmlStreamWriter(Char* buffer, size_t capacity, StringView encodingName);
  ~TZRLXmlStreamWriter();
  TZRLXmlStreamWriter(const TZRLXmlStreamWriter&) = delete;
  TZRLXmlStreamWriter& operator=(const TZRLXmlStreamWriter&) = delete;

  // The declaration naming the writer's encoding.
  void Declaration(StringView version, TXMLStandAlone standAlone);
  void StartElement(StringView name);
  void Attribute(StringView name, StringView value);
  // An element holding one text node (empty text included).
  void ElementWithText(StringView name, StringView text);
  // A text node in the open element (after its attributes).
  void Text(StringView text);
  void EndElement();
  // Leaves room in the open element for count characters of content that
  // is written apart (as fragments, by writers of their own, on other
  // threads too) and returns where it goes: null when counting. The
  // element's start tag is closed first. Counting and in-place writers
  // only.
  Char* Reserve(size_t count);
  // Ends the document element's line and writes out what is buffered; every
  // element must have been closed.
  void Finish();
  // Writes out what is buffered, so that the sink has had the text so far.
  void Flush();
  // The UTF-16 characters written (or counted) so far, the byte-order mark
  // of the byte form not included.
  size_t Size() const;

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

// The text TZRLXmlStreamWriter writes, made in UTF-8 straight into bytes
// of its own: one pass over every name and text, where the stream writer's
// UTF-16 text would be encoded again afterwards (a payment order's file is
// written so). The same escaping and layout; a lone surrogate becomes
// U+FFFD as in the UTF-8 encoding. With ADropByteOrderMarks the characters
// U+FEFF and U+FFFE are left out before surrogates pair, as if they had
// been taken out of the text first.
class TZRLXmlUtf8Writer {
 public:
  explicit TZRLXmlUtf8Writer(bool ADropByteOrderMarks) : FDrop(ADropByteOrderMarks) {}
  TZRLXmlUtf8Writer(const TZRLXmlUtf8Writer&) = delete;
  TZRLXmlUtf8Writer& operator=(const TZRLXmlUtf8Writer&) = delete;

  // Room for about so many bytes, so the text is not copied as it grows.
  void Reserve(size_t ABytes);
  // The declaration naming encodingName.
  void Declaration(StringView version, StringView encodingName, TXMLStandAlone standAlone);
  void StartElement(StringView name) {
    CloseTag();
    if (FNamesLen + 3 * name.size() + 16 > FNamesCap) GrowNames(3 * name.size() + 16);
    uint8_t* const n0 = FNames.get() + FNamesLen;
    const size_t n = static_cast<size_t>(Put(n0, name, false) - n0);
    FOpen.push_back(FNamesLen);
    FNamesLen += n;
    uint8_t* p = Room(n + 17);
    *p++ = '<';
    CopyName(p, n0, n);
    FLen += n + 1;
    FTagOpen = true;
  }
  // The same of a name of plain ASCII given as its bytes, made once by the
  // caller: n of them at name, which may be read kNameRoom bytes long.
  static constexpr size_t kNameRoom = 32;
  void StartElement(const uint8_t* name, size_t n) {
    CloseTag();
    if (FNamesLen + kNameRoom > FNamesCap) GrowNames(kNameRoom);
    std::memcpy(FNames.get() + FNamesLen, name, kNameRoom);
    FOpen.push_back(FNamesLen);
    FNamesLen += n;
    uint8_t* p = Room(kNameRoom + 1);
    *p = '<';
    std::memcpy(p + 1, name, kNameRoom);
    FLen += n + 1;
    FTagOpen = true;
  }
  // Only right after the element's start.
  void Attribute(StringView name, StringView value);
  // The same of a name as StartElement's bytes.
  void ElementWithText(const uint8_t* name, size_t n, StringView text) {
    CloseTag();
    uint8_t* const p0 = Room(6 * text.size() + 2 * n + kNameRoom + 8);
    uint8_t* p = p0;
    *p++ = '<';
    std::memcpy(p, name, kNameRoom);
    p += n;
    *p++ = '>';
    p = Put(p, text, true);
    *p++ = '<';
    *p++ = '/';
    std::memcpy(p, name, kNameRoom);
    p += n;
    *p++ = '>';
    FLen += static_cast<size_t>(p - p0);
  }
  // An element holding one text node (empty text included).
  void ElementWithText(StringView name, StringView text) {
    CloseTag();
    uint8_t* const p0 = Room(6 * (name.size() + text.size()) + 21);
    uint8_t* p = p0;
    *p++ = '<';
    uint8_t* const n0 = p;
    p = Put(p, name, false);
    const size_t n = static_cast<size_t>(p - n0);
    *p++ = '>';
    p = Put(p, text, true);
    *p++ = '<';
    *p++ = '/';
    CopyName(p, n0, n);
    p += n;
    *p++ = '>';
    FLen += static_cast<size_t>(p - p0);
  }
  // A text node in the open element (after its attributes).
  void Text(StringView text) {
    ZRL_ASSERT_MSG(!FOpen.empty(), u"No element is open.");
    CloseTag();
    uint8_t* const p0 = Room(6 * text.size());
    FLen += static_cast<size_t>(Put(p0, text, true) - p0);
  }
  void EndElement() {
    ZRL_ASSERT_MSG(!FOpen.empty(), u"No element is open.");
    const size_t from = FOpen.back();
    const size_t n = FNamesLen - from;
    if (FTagOpen) {
      uint8_t* p = Room(2);
      p[0] = '/';
      p[1] = '>';
      FLen += 2;
      FTagOpen = false;
    } else {
      uint8_t* p = Room(n + 19);
      *p++ = '<';
      *p++ = '/';
      CopyName(p, FNames.get() + from, n);
      p[n] = '>';
      FLen += n + 3;
    }
    FNamesLen = from;
    FOpen.pop_back();
    if (FOpen.empty()) FHadDocumentElement = true;
  }
  // Bytes of such text written as they are (a part written before, again),
  // where no tag is left open.
  void Bytes(const uint8_t* p, size_t n) {
    CloseTag();
    std::memcpy(Room(n), p, n);
    FLen += n;
  }
  // Ends the document element's line; every element must have been closed.
  void Finish();
  // The bytes written since the last Take.
  const uint8_t* Data() const { return FBuf.data(); }
  // The bytes written so far; the writer goes on into new ones.
  TBytes Take();
  // Goes on into the room of ARoom (bytes another text took and let go):
  // a text made there needs no fresh pages for what that room holds. Only
  // before anything is written, and only where the room is the larger.
  void Adopt(TBytes&& ARoom);
  // Lets go of the bytes written so far (the caller has handed them on
  // from Data()) and goes on in the same room; between two elements.
  void Restart() {
    ZRL_ASSERT_MSG(!FTagOpen, u"A start tag is still open.");
    FLen = 0;
  }
  size_t Size() const { return FLen; }

 private:
  // The characters needing a reference (or, a line feed, CR LF) in a text.
  static constexpr uint64_t kRefMask = (1ull << '&') | (1ull << '<') | (1ull << '>') | (1ull << '"') |
                                       (1ull << '\'') | (1ull << '\r') | (1ull << '\n');
  // s's UTF-8 at p, references written for markup where escape: the plain
  // ASCII characters of almost every text here, the rest apart. At most
  // six bytes a character.
  [[gnu::always_inline]] uint8_t* Put(uint8_t* p, StringView s, bool escape) const {
    const Char* c = s.data();
    const Char* const e = c + s.size();
    if (s.size() >= 8) return PutLong(p, c, e, escape);
    for (; c != e; ++c) {
      const Char ch = *c;
      if (ch >= 0x80 || (escape && ch < 64 && ((kRefMask >> ch) & 1u))) return PutRest(p, c, e, escape);
      *p++ = static_cast<uint8_t>(ch);
    }
    return p;
  }
  uint8_t* PutRest(uint8_t* p, const Char* c, const Char* e, bool escape) const;
  // The same of a longer text, eight characters at once where they are
  // plain.
  uint8_t* PutLong(uint8_t* p, const Char* c, const Char* e, bool escape) const;
  // A name's bytes (most are short): sixteen at once, through a register,
  // so the source may lie just before the place; both have sixteen bytes
  // of room.
  [[gnu::always_inline]] static void CopyName(uint8_t* p, const uint8_t* s, size_t n) {
    if (n > 16) {
      std::memmove(p, s, n);
      return;
    }
    uint8_t t[16];
    std::memcpy(t, s, 16);
    std::memcpy(p, t, 16);
  }
  void GrowNames(size_t n);
  // Room for n more bytes at the end (FLen is moved by the caller).
  uint8_t* Room(size_t n) {
    if (FLen + n > FBuf.size()) Grow(n);
    return FBuf.data() + FLen;
  }
  void Grow(size_t n);
  void CloseTag() {
    if (FTagOpen) {
      *Room(1) = '>';
      ++FLen;
      FTagOpen = false;
    }
  }

  TBytes FBuf;  // written up to FLen, room beyond
  size_t FLen = 0;
  std::unique_ptr<uint8_t[]> FNames;  // the open elements' names, in UTF-8, one after the other
  size_t FNamesLen = 0, FNamesCap = 0;
  std::vector<size_t> FOpen;    // where each open element's name starts in FNames
  bool FDrop;
  bool FTagOpen = false;  // "<name" written, ">" not yet
  bool FHadDocumentElement = false;
};

// Helpers on qualified names and texts.
class ZRLCustomXmlFunc {
 public:
  static bool IsPrefixed(StringView name) { return name.find(u':') != StringView::npos; }
  static UnicodeString ExtractPrefix(StringView name);
  static UnicodeString ExtractLocalName(StringView name);
  // The same XML re-indented for reading: one node per line, two blanks a
  // level. Text that does not parse is returned unchanged.
  static UnicodeString FormatXMLData(StringView xmlData);
};

// Encodes UTF-16 text in an XML encoding name ("UTF-8", "UTF-16LE",
// "windows-1250", "windows-1252" or any other name iconv knows); characters
// a single-byte set lacks become "?". Unknown names raise EXMLDocError.
TBytes XmlEncodeText(StringView text, StringView encodingName, bool withBOM);
// The same, appended to out (no byte-order mark).
void XmlEncodeAppend(TBytes& out, StringView text, StringView encodingName);

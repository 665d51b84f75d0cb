/*
 * Joins a reference-counted XML tree and a cursor, the current node, in one document object that
 * loads, reads, builds and saves. Loading or creating drops the old tree and cursor first.
 * CurrentNode gives the cursor, or the document element when none is set, and the reading and
 * moving methods start from there. The cursor is a plain pointer into the tree, so it holds good
 * only while the tree is alive and the node is in it. Clones share the tree but move their own
 * cursor. The CFxXML helpers use such a clone to follow slash-separated paths.
 */
#include "uXML.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <typeinfo>

#include "FloatFormat.h"
#include "WholeFile.h"
#include "iZRLScope.h"
#include "uCoreFunc.h"
#include "iZRLXmlFunc.h"

namespace {

const char16_t* const kNoDocument = u"The XML document holds no document.";

// Text of a node: a text node's value, else its direct text and CDATA
// children joined.
UnicodeString NodeText(const TZRLXmlNode* n) {
  // A null node reads as empty text, so ReadElement can pass on the result of a failed search
  // unchecked.
  if (!n) return UnicodeString();
  if (n->NodeType() == ntText) return n->NodeValue();
  // Most elements hold one text node.
  if (n->ChildCount() == 1) {
    const TZRLXmlNode* c = n->Child(0);
    // A single child of another kind gives empty text: text deeper in the tree is not collected.
    return c->NodeType() == ntText || c->NodeType() == ntCData ? c->NodeValue() : UnicodeString();
  }
  UnicodeString r;
  for (const TZRLXmlNode* c : n->ChildNodes())
    if (c->NodeType() == ntText || c->NodeType() == ntCData) r += c->NodeValue();
  return r;
}

struct TCodePageName {
  int CodePage;
  const char16_t* Name;
};
// Both encoding lookups read this table; a code page or name without a row ends in their
// assertions.
const TCodePageName kEncodings[] = {
    {1200, u"UTF-16LE"},
    {1250, u"windows-1250"},
    {1252, u"windows-1252"},
    {65001, u"UTF-8"},
};

}  // namespace

IRef<IZvXMLDOMDocument> ZvCreateXMLDOMDocument() { return MakeObj<TZvXMLDOMDocument>(); }

// ---------------------------------------------------------------------------
// State

HRESULT TZvXMLDOMDocument::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && iid == IZvXMLDOMDocument::IID) {
    // Converting to the interface pointer first makes *obj hold the address of that interface,
    // which need not be the address of the whole object. The added reference belongs to the
    // caller.
    IZvXMLDOMDocument* p = this;
    p->_AddRef();
    *obj = p;
    return S_OK;
  }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

// Clears the cursor together with the tree it points into, so that no pointer to a node of the old
// tree is left behind.
void TZvXMLDOMDocument::Reset() {
  fNode = nullptr;
  fXMLDocument = nullptr;
  fLastErrors.clear();
}

void TZvXMLDOMDocument::NewDocument() { fXMLDocument = ZRLXmlFunc::NewXmlDocument(u"1.0"); }

// Throws when nothing has been loaded or created yet, so callers can use the result without a null
// check.
IRef<IZRLXMLDocument>& TZvXMLDOMDocument::Dom() {
  if (!fXMLDocument) throw EInvalidOperation(kNoDocument);
  return fXMLDocument;
}

// A document without a document element counts as no document and throws the same error as a
// missing tree.
TZRLXmlNode* TZvXMLDOMDocument::Doc() {
  TZRLXmlNode* d = Dom()->GetDocumentElement();
  if (!d) throw EInvalidOperation(kNoDocument);
  return d;
}

// The fallback does not set fNode. Methods that test fNode themselves, such as AppendDocument and
// GetComment, still see no current node.
TZRLXmlNode* TZvXMLDOMDocument::CurrentNode() { return fNode ? fNode : Doc(); }

TZRLXmlNode* TZvXMLDOMDocument::FindChild(StringView AName) { return ZvXMLFindChild(CurrentNode(), AName); }

// Searches direct children only and returns the first match in document order, or nullptr.
// Children of all node types are compared, not just elements.
TZRLXmlNode* ZvXMLFindChild(const TZRLXmlNode* ANode, StringView AName) {
  // Names of another length never match: most children are passed by
  // that; a name spelled exactly so matches without the case rules.
  const size_t size = AName.size();
  for (TZRLXmlNode* c : ANode->ChildNodes()) {
    const UnicodeString& name = c->NodeName();
    if (name.size() != size) continue;
    size_t i = 0;
    while (i < size && name[i] == AName[i]) ++i;
    if (i == size || XmlSameName(name, AName)) return c;
  }
  return nullptr;
}

UnicodeString ZvXMLNodeText(const TZRLXmlNode* ANode) { return NodeText(ANode); }

TZRLXmlNode* ZvXMLCurrentNode(const IRef<IZvXMLDOMDocument>& ADocument) {
  IZvXMLDOMDocument* p = ADocument.get();
  if (!p) return nullptr;
  // Readers ask this on every field: the plain document object is told by
  // its type alone, without a search of the class tree.
  if (typeid(*p) == typeid(TZvXMLDOMDocument)) return static_cast<TZvXMLDOMDocument*>(p)->CurrentNode();
  auto* d = dynamic_cast<TZvXMLDOMDocument*>(p);
  return d ? d->CurrentNode() : nullptr;
}

// The new object shares the tree and copies the cursor. A change to a node shows through both
// objects, while moving one cursor leaves the other where it is. The last errors are not taken
// over.
IRef<IZvXMLDOMDocument> TZvXMLDOMDocument::CreateFrom(const TZvXMLDOMDocument& ADocument) {
  auto d = MakeObj<TZvXMLDOMDocument>();
  d->fXMLDocument = ADocument.fXMLDocument;
  d->fNode = ADocument.fNode;
  return d;
}

IRef<IZvXMLDOMDocument> TZvXMLDOMDocument::Clone() { return CreateFrom(*this); }

// ---------------------------------------------------------------------------
// Encodings

UnicodeString TZvXMLDOMDocument::GetXMLEncodingName(int AEncodingCodePage) {
  for (const auto& e : kEncodings)
    if (e.CodePage == AEncodingCodePage) return e.Name;
  // No return follows the assertion, so this method relies on it not coming back.
  ZRL_ASSERT_MSG(false, u"Not supported encoding code page by TZvXMLDOMDocument.");
}

int TZvXMLDOMDocument::GetXMLEncodingCodePage(StringView AEncodingName) {
  for (const auto& e : kEncodings)
    if (XmlSameName(AEncodingName, e.Name)) return e.CodePage;
  ZRL_ASSERT_MSG(false, u"Not supported encoding encoding name by TZvXMLDOMDocument.");
}

UnicodeString TZvXMLDOMDocument::GetEncoding() { return Dom()->GetEncoding(); }
void TZvXMLDOMDocument::SetEncoding(StringView Value) { Dom()->SetEncoding(Value); }
TXMLStandAlone TZvXMLDOMDocument::GetStandAlone() { return Dom()->GetStandAlone(); }
void TZvXMLDOMDocument::SetStandAlone(TXMLStandAlone Value) { Dom()->SetStandAlone(Value); }

// ---------------------------------------------------------------------------
// Saving

void TZvXMLDOMDocument::SaveToStream(TStream& AStream, int AEncodingCodePage) {
  // The name is looked up before anything changes, so an unsupported code page fails with the
  // document's encoding still as it was.
  UnicodeString name = GetXMLEncodingName(AEncodingCodePage);
  IRef<IZRLXMLDocument> dom = Dom();
  UnicodeString previous = dom->GetEncoding();
  dom->SetEncoding(name);
  // Puts the previous encoding back on leaving the method, also when saving throws. The local dom
  // reference keeps the document alive until then.
  TZvScopeExit atEnd([&] { dom->SetEncoding(previous); });
  dom->SaveToStream(AStream);
}

void TZvXMLDOMDocument::SaveToStream(TStream& AStream) { Dom()->SaveToStream(AStream); }

void TZvXMLDOMDocument::SaveToFile(const UnicodeString& AFileName, int AEncodingCodePage) {
  UnicodeString name = GetXMLEncodingName(AEncodingCodePage);
  IRef<IZRLXMLDocument> dom = Dom();
  UnicodeString previous = dom->GetEncoding();
  dom->SetEncoding(name);
  TBytes bytes;
  {
    TZvScopeExit atEnd([&] { dom->SetEncoding(previous); });
    bytes = dom->SaveToBytes();
  }
  TWholeFileStream::WriteFile(AFileName, bytes, 0644);
}

void TZvXMLDOMDocument::SaveToFile(const UnicodeString& AFileName) { TWholeFileStream::WriteFile(AFileName, Dom()->SaveToBytes(), 0644); }

void TZvXMLDOMDocument::SaveToBytes(TBytes& ABytes, int AEncodingCodePage) {
  UnicodeString name = GetXMLEncodingName(AEncodingCodePage);
  Dom()->SetEncoding(name);
  ABytes = Dom()->SaveToBytes();
}

void TZvXMLDOMDocument::SaveToBytes(TBytes& ABytes) { ABytes = Dom()->SaveToBytes(); }

UnicodeString TZvXMLDOMDocument::SaveToText(int AEncodingCodePage) {
  Dom()->SetEncoding(GetXMLEncodingName(AEncodingCodePage));
  return Dom()->SaveToText();
}

UnicodeString TZvXMLDOMDocument::GetPreviewString() { return Dom()->GetXMLText(); }

// ---------------------------------------------------------------------------
// Loading and creating

bool TZvXMLDOMDocument::LoadFromStream(TStream& AStream, bool ASkipWhiteSpace) {
  // The old document is gone before reading begins, so a load that throws does not bring it back.
  // The method has no false result.
  Reset();
  NewDocument();
  // White space handling has to be set before the load, because it governs how the text is taken
  // into the tree.
  fXMLDocument->SetPreserveWhiteSpace(!ASkipWhiteSpace);
  fXMLDocument->LoadFromStream(AStream);
  return true;
}

bool TZvXMLDOMDocument::LoadFromFile(const UnicodeString& AFile, bool ASkipWhiteSpace) {
  Reset();
  NewDocument();
  fXMLDocument->SetPreserveWhiteSpace(!ASkipWhiteSpace);
  fXMLDocument->LoadFromFile(AFile);
  return true;
}

bool TZvXMLDOMDocument::LoadFromBytes(const TBytes& ABytes, bool ASkipWhiteSpace) {
  LoadFromBuffer(ABytes.data(), ABytes.size(), ASkipWhiteSpace);
  return true;
}

void TZvXMLDOMDocument::LoadFromBuffer(const uint8_t* ABytes, size_t ACount, bool ASkipWhiteSpace) {
  Reset();
  NewDocument();
  fXMLDocument->SetPreserveWhiteSpace(!ASkipWhiteSpace);
  fXMLDocument->LoadFromBytes(ABytes, ACount);
}

// Common start of the loads that need the concrete document class, whose extra methods are not
// called through the interface. The returned pointer is owned by fXMLDocument and must not outlive
// it.
TZRLXmlDocument* TZvXMLDOMDocument::NewDocumentToLoad(bool ASkipWhiteSpace) {
  Reset();
  NewDocument();
  auto* dom = dynamic_cast<TZRLXmlDocument*>(fXMLDocument.get());
  ZRL_ASSERT(dom != nullptr);
  fXMLDocument->SetPreserveWhiteSpace(!ASkipWhiteSpace);
  return dom;
}

void TZvXMLDOMDocument::LoadFromPieces(const TZRLXmlPieces& APieces, bool ASkipWhiteSpace) {
  NewDocumentToLoad(ASkipWhiteSpace)->LoadFromPieces(APieces);
}

void TZvXMLDOMDocument::LoadFromBuffer(const uint8_t* ABytes, size_t ACount, bool ASkipWhiteSpace,
                                       StringView AElementName,
                                       const std::function<bool(const IRef<IZvXMLDOMDocument>&)>& AOnElementEnd) {
  LoadHandingElements([&](TZRLXmlDocument& ADom) { ADom.LoadFromBytes(ABytes, ACount); }, ASkipWhiteSpace,
                      AElementName, nullptr, AOnElementEnd);
}

void TZvXMLDOMDocument::LoadFromPieces(const TZRLXmlPieces& APieces, bool ASkipWhiteSpace, StringView AElementName,
                                       const std::function<bool(const IRef<IZvXMLDOMDocument>&)>& AOnElementEnd) {
  LoadHandingElements([&](TZRLXmlDocument& ADom) { ADom.LoadFromPieces(APieces); }, ASkipWhiteSpace, AElementName,
                      nullptr, AOnElementEnd);
}

void TZvXMLDOMDocument::LoadFromBuffer(const uint8_t* ABytes, size_t ACount, bool ASkipWhiteSpace,
                                       const std::function<bool(TZRLXmlNode*)>& AAccepts,
                                       const std::function<bool(const IRef<IZvXMLDOMDocument>&)>& AOnElementEnd) {
  LoadHandingElements([&](TZRLXmlDocument& ADom) { ADom.LoadFromBytes(ABytes, ACount); }, ASkipWhiteSpace, u"",
                      &AAccepts, AOnElementEnd);
}

void TZvXMLDOMDocument::LoadFromPieces(const TZRLXmlPieces& APieces, bool ASkipWhiteSpace,
                                       const std::function<bool(TZRLXmlNode*)>& AAccepts,
                                       const std::function<bool(const IRef<IZvXMLDOMDocument>&)>& AOnElementEnd) {
  LoadHandingElements([&](TZRLXmlDocument& ADom) { ADom.LoadFromPieces(APieces); }, ASkipWhiteSpace, u"", &AAccepts,
                      AOnElementEnd);
}

bool TZvXMLDOMDocument::LoadFromPiecesHandingOff(
    const TZRLXmlPieces& APieces, bool ASkipWhiteSpace, StringView AElementName,
    const TZRLXmlDocument::THandOffAccepts& AAccepts,
    const std::function<void(const IRef<IZvXMLDOMDocument>&, const TZRLXmlNode*)>& AOnElement) {
  TZRLXmlDocument* dom = NewDocumentToLoad(ASkipWhiteSpace);
  // One cursor serves every call, on the document the elements are built in.
  auto cursor = MakeObj<TZvXMLDOMDocument>();
  const IRef<IZvXMLDOMDocument> handed = cursor;
  return dom->LoadFromPiecesHandingOff(APieces, AElementName, AAccepts,
                                       [&](TZRLXmlNode* AElement, const TZRLXmlNode* AParent) {
                                         // Elements are handed over in the document that owns
                                         // them, so the cursor follows the owner. The reference is
                                         // replaced only when the owner changes, and it keeps that
                                         // document alive in between.
                                         if (cursor->fXMLDocument.get() != AElement->OwnerDocument())
                                           cursor->fXMLDocument = IRef<IZRLXMLDocument>(AElement->OwnerDocument());
                                         cursor->fNode = AElement;
                                         AOnElement(handed, AParent);
                                       });
}

void TZvXMLDOMDocument::LoadHandingElements(
    const std::function<void(TZRLXmlDocument&)>& ALoad, bool ASkipWhiteSpace, StringView AElementName,
    const std::function<bool(TZRLXmlNode*)>* AAccepts,
    const std::function<bool(const IRef<IZvXMLDOMDocument>&)>& AOnElementEnd) {
  TZRLXmlDocument* dom = NewDocumentToLoad(ASkipWhiteSpace);
  // One cursor serves every call: it is valid during the call only.
  auto cursor = MakeObj<TZvXMLDOMDocument>();
  cursor->fXMLDocument = fXMLDocument;
  const IRef<IZvXMLDOMDocument> handed = cursor;
  // The filter, if there is one, sees the bare node first; the cursor moves only for accepted
  // elements. It is set anew before each call, so a callback may move it freely, but one that
  // keeps the document will see it jump to the next element.
  dom->SetElementEndHandler(AElementName, [&](TZRLXmlNode* AElement) {
    if (AAccepts && !(*AAccepts)(AElement)) return false;
    cursor->fNode = AElement;
    return AOnElementEnd(handed);
  });
  // The handler refers to locals of this method while the document lives on, so it has to be
  // removed on every way out, exceptions included.
  TZvScopeExit atEnd([&] { dom->SetElementEndHandler(u"", nullptr); });
  ALoad(*dom);
}

void TZvXMLDOMDocument::CreateEmpty(StringView ADocumentElementName, StringView ANamespaceURI) {
  Reset();
  NewDocument();
  fXMLDocument->SetEncoding(u"UTF-8");
  fXMLDocument->SetVersion(u"1.0");
  TZRLXmlNode* root = fXMLDocument->CreateElement(ADocumentElementName, ANamespaceURI);
  fXMLDocument->SetDocumentElement(root);
  // Must come after SetDocumentElement, since Doc throws while there is no document element.
  OpenRoot();
}

namespace {

// Copies source (of any document) with its subtree under target; the new
// node, or nullptr for a skipped empty text or comment.
TZRLXmlNode* CopyNode(const TZRLXmlNode* source, TZRLXmlNode* target) {
  IZRLXMLDocument* doc = target->OwnerDocument();
  TZRLXmlNode* n = nullptr;
  switch (source->NodeType()) {
    case ntElement: {
      // AddChild may already have put a namespace declaration on the new element. The attribute
      // loop therefore looks for each name first and updates what it finds, which avoids a
      // duplicate.
      n = target->AddChild(source->NodeName());
      for (const TZRLXmlNode* a : source->AttributeNodes()) {
        // A declaration the append has just generated is the same one.
        if (TZRLXmlNode* have = n->FindAttribute(a->NodeName())) {
          have->SetNodeValue(a->NodeValue());
          continue;
        }
        TZRLXmlNode* na = doc->CreateNode(a->NodeName(), ntAttribute, a->NodeValue());
        na->SetNodeValue(a->NodeValue());
        n->AppendAttribute(na);
      }
      for (const TZRLXmlNode* c : source->ChildNodes()) CopyNode(c, n);
      return n;
    }
    case ntText:
    case ntComment:
      if (source->IsNullValue()) return nullptr;
      n = doc->CreateNode(u"", source->NodeType(), source->NodeValue());
      target->AppendChild(n);
      return n;
    case ntCData:
    case ntEntityRef:
    case ntProcessingInstr:
      n = doc->CreateNode(source->NodeName(), source->NodeType(), source->NodeValue());
      target->AppendChild(n);
      return n;
    case ntDocument:
      n = doc->CreateNode(source->NodeName(), ntDocument, u"");
      target->AppendChild(n);
      for (const TZRLXmlNode* c : source->ChildNodes()) CopyNode(c, n);
      return n;
    // Nodes copied before this error stay in the target; nothing is rolled back.
    default: throw EXMLDocError(u"Not supported node type.");
  }
}

// Asks the object for its instance instead of casting the interface directly. A null document
// fails the first cast and so ends in the same EInvalidCast.
TZvXMLDOMDocument* Implementation(const IRef<IZvXMLDOMDocument>& d) {
  auto* inst = dynamic_cast<IZvInstance*>(d.get());
  auto* impl = inst ? dynamic_cast<TZvXMLDOMDocument*>(inst->GetInstance()) : nullptr;
  if (!impl) throw EInvalidCast(u"Invalid class typecast");
  return impl;
}

}  // namespace

void TZvXMLDOMDocument::AppendDocument(const IRef<IZvXMLDOMDocument>& ADocument) {
  TZvXMLDOMDocument* other = Implementation(ADocument);
  // Needs a cursor that has been set; there is no fallback to the document element here.
  if (!fNode) throw EInvalidOperation(u"The XML document has no current node.");
  TZRLXmlNode* copy = CopyNode(other->Doc(), fNode);
  // The cursor moves to the copy, so a second append would land inside the first unless the caller
  // moves back.
  if (copy) fNode = copy;
}

void TZvXMLDOMDocument::LoadFromDocument(const IRef<IZvXMLDOMDocument>& ADocument, bool AIntoRoot) {
  TZvXMLDOMDocument* other = Implementation(ADocument);
  // Keep the source alive: it may share this object's tree.
  IRef<IZRLXMLDocument> keep = other->fXMLDocument;
  // Taken before CreateEmpty, which resets this object: if ADocument is this same object, its
  // cursor would be lost by then.
  TZRLXmlNode* source = other->CurrentNode();
  if (AIntoRoot) {
    // CopyNode needs a target to append to, so a placeholder root receives the copy, which then
    // takes its place. OpenRoot follows because the cursor still points at the placeholder.
    CreateEmpty(u"Dummy", u"");
    TZRLXmlNode* copy = CopyNode(source, Doc());
    if (copy) fXMLDocument->ReplaceDocumentElement(copy);
    OpenRoot();
  } else {
    if (!fNode) throw EInvalidOperation(u"The XML document has no current node.");
    CopyNode(source, fNode);
  }
}

// ---------------------------------------------------------------------------
// Reading the current node

UnicodeString TZvXMLDOMDocument::GetElement(int AIndex) {
  TZRLXmlNode* n = CurrentNode();
  // Indexes start at 0; one outside the range gives an empty string, not an error.
  if (AIndex < 0 || AIndex >= n->ChildCount()) return UnicodeString();
  TZRLXmlNode* c = n->Child(AIndex);
  return c->NodeType() == ntText ? c->NodeValue() : c->NodeName();
}

TZvXMLElementType TZvXMLDOMDocument::GetElementType() {
  TZRLXmlNode* n = CurrentNode();
  // The root is recognised by identity before the node types are looked at, as it is an element
  // too. Comments and CDATA come out as xeUnknown.
  if (n == Doc()) return xeRootElement;
  if (n->NodeType() == ntElement) return xeSubElement;
  if (n->NodeType() == ntText) return xeText;
  return xeUnknown;
}

UnicodeString TZvXMLDOMDocument::GetElementText() { return NodeText(CurrentNode()); }
UnicodeString TZvXMLDOMDocument::GetElementName() { return CurrentNode()->NodeName(); }
int TZvXMLDOMDocument::GetElementCount() { return CurrentNode()->ChildCount(); }

TBytes TZvXMLDOMDocument::GetElementData() {
  int cp = GetXMLEncodingCodePage(Dom()->GetEncoding());
  UnicodeString text = Dom()->GetNodeXML(CurrentNode());
  // Going from name to code page and back yields the spelling used in the table and stops at an
  // encoding that is not listed.
  TBytes bytes = XmlEncodeText(text, GetXMLEncodingName(cp), false);
  // Drops one closing CR LF pair. The size test comes first, because size() - 2 would wrap round
  // for fewer than two bytes.
  if (bytes.size() > 1 && bytes[bytes.size() - 2] == 0x0D && bytes[bytes.size() - 1] == 0x0A) bytes.resize(bytes.size() - 2);
  return bytes;
}

UnicodeString TZvXMLDOMDocument::GetAttribute(int AIndex) {
  TZRLXmlNode* n = CurrentNode();
  if (AIndex < 0 || AIndex >= n->AttributeCount()) return UnicodeString();
  return n->Attribute(AIndex)->NodeName();
}

int TZvXMLDOMDocument::GetAttributeCount() { return CurrentNode()->AttributeCount(); }

UnicodeString TZvXMLDOMDocument::GetAttributeValue(StringView AName) {
  TZRLXmlNode* n = CurrentNode();
  if (n->NodeType() != ntElement) return UnicodeString();
  TZRLXmlNode* a = n->FindAttribute(AName);
  // A missing attribute and an empty one both read as an empty string.
  return a ? a->NodeValue() : UnicodeString();
}

UnicodeString TZvXMLDOMDocument::GetComment() {
  if (!fNode) throw EInvalidOperation(u"The XML document has no current node.");
  UnicodeString r;
  for (const TZRLXmlNode* c : fNode->ChildNodes())
    if (c->NodeType() == ntComment) r += c->NodeValue();
  return r;
}

bool TZvXMLDOMDocument::ReadElement(StringView AName, UnicodeString& AText) {
  TZRLXmlNode* c = FindChild(AName);
  // AText is overwritten even when the element is missing; only the result tells a missing element
  // from an empty one.
  AText = NodeText(c);
  return c != nullptr;
}

bool TZvXMLDOMDocument::HasSubElements() { return CurrentNode()->HasChildNodes(); }

// Climbs from the current node and lets the nearest evidence decide: a prefix means no, and an
// xmlns declaration means yes unless its value is null.
bool TZvXMLDOMDocument::IsInDefaultNamespace() {
  for (TZRLXmlNode* n = CurrentNode(); n && n->NodeType() == ntElement; n = n->ParentNode()) {
    if (n->HasPrefix()) return false;
    if (TZRLXmlNode* a = n->FindAttribute(u"xmlns")) return !a->IsNullValue();
  }
  return false;
}

UnicodeString TZvXMLDOMDocument::GetPath() {
  if (!fNode) return UnicodeString();
  UnicodeString path;
  TZRLXmlNode* root = Doc();
  for (TZRLXmlNode* n = fNode; n; n = n->ParentNode()) {
    // Positions count from 1 among siblings of the same name. For the second item under a root
    // called list, the loop first builds \item[2] and then puts the root in front, giving
    // \list[1]\item[2].
    int k = 1;
    for (TZRLXmlNode* p = n->PreviousSibling(); p; p = p->PreviousSibling())
      if (p->NodeType() == ntElement && p->NodeName() == n->NodeName()) ++k;
    path = u"\\" + n->NodeName() + u"[" + IntToStr(k) + u"]" + path;
    if (n == root) break;
  }
  return path;
}

UnicodeString TZvXMLDOMDocument::GetFileName() {
  UnicodeString rest = Dom()->GetDocTypeSystemId();
  // Called for its effect on rest, from which it takes the first part; the returned token is not
  // used.
  ZvToken(rest, u":/");
  for (Char& c : rest)
    if (c == u'/') c = u'\\';
  return rest;
}

// ---------------------------------------------------------------------------
// Moving the cursor

void TZvXMLDOMDocument::OpenRoot() { fNode = Doc(); }

bool TZvXMLDOMDocument::OpenParent() {
  TZRLXmlNode* n = CurrentNode();
  // The climb stops at the document element, so the document node above it cannot become the
  // current node this way.
  if (n == Doc() || !n->ParentNode()) return false;
  fNode = n->ParentNode();
  return true;
}

bool TZvXMLDOMDocument::OpenElement(int AIndex) {
  TZRLXmlNode* n = CurrentNode();
  if (AIndex < 0 || AIndex >= n->ChildCount()) return false;
  fNode = n->Child(AIndex);
  return true;
}

bool TZvXMLDOMDocument::OpenElement(StringView AName) {
  TZRLXmlNode* c = FindChild(AName);
  // A failed search leaves the cursor where it was.
  if (!c) return false;
  fNode = c;
  return true;
}

void TZvXMLDOMDocument::OpenFirstChild() {
  TZRLXmlNode* n = CurrentNode();
  // Without children the cursor is cleared, and CurrentNode then falls back to the document
  // element.
  fNode = n->HasChildNodes() ? n->Child(0) : nullptr;
}

void TZvXMLDOMDocument::OpenLastChild() {
  TZRLXmlNode* n = CurrentNode();
  fNode = n->HasChildNodes() ? n->Child(n->ChildCount() - 1) : nullptr;
}

namespace {
// Depth-first, one counter for every level: a node counts before its
// descendants.
TZRLXmlNode* FindBelow(TZRLXmlNode* node, StringView name, bool recursive, int& counter) {
  for (TZRLXmlNode* c : node->ChildNodes()) {
    if (XmlSameName(c->NodeName(), name)) --counter;
    // Tested right after the decrement, so position 1 is the first match. With nested search, if a
    // match contains another match, the inner one is position 2 and a following sibling of the
    // outer one is position 3.
    if (counter == 0) return c;
    if (recursive && c->NodeType() != ntText)
      if (TZRLXmlNode* f = FindBelow(c, name, recursive, counter)) return f;
  }
  return nullptr;
}
}  // namespace

bool TZvXMLDOMDocument::FindElement(StringView AElementName, bool ARecursive, int APosition) {
  int counter = APosition;
  TZRLXmlNode* f = FindBelow(CurrentNode(), AElementName, ARecursive, counter);
  if (!f) return false;
  fNode = f;
  return true;
}

bool TZvXMLDOMDocument::NextElement() {
  // Siblings of all node types count, so the cursor can land on text or a comment.
  TZRLXmlNode* s = CurrentNode()->NextSibling();
  if (!s) return false;
  fNode = s;
  return true;
}

bool TZvXMLDOMDocument::PreviousElement() {
  TZRLXmlNode* s = CurrentNode()->PreviousSibling();
  if (!s) return false;
  fNode = s;
  return true;
}

// ---------------------------------------------------------------------------
// Building

void TZvXMLDOMDocument::CreateChildElement(StringView AName) {
  TZRLXmlNode* cur = CurrentNode();
  TZRLXmlNode* child;
  if (ZRLCustomXmlFunc::IsPrefixed(AName)) {
    UnicodeString prefix = ZRLCustomXmlFunc::ExtractPrefix(AName), uri;
    // An unknown prefix is refused before any node is added, so the tree and the cursor stay
    // unchanged.
    if (!cur->FindNamespaceURI(prefix, uri))
      throw EXMLDocError(u"Undeclared namespace prefix \"" + prefix +
                         u"\" while creating child element by TZvXMLDOMDocument.");
    child = cur->AddChild(AName, uri);
  } else if (IsInDefaultNamespace()) {
    child = cur->AddChild(AName);
  } else {
    // Outside a default namespace the empty namespace is passed explicitly, unlike in the branch
    // above.
    child = cur->AddChild(AName, u"");
  }
  fNode = child;
}

void TZvXMLDOMDocument::CreateChildTextNode(StringView AText) {
  TZRLXmlNode* cur = CurrentNode();
  ZRL_ASSERT(cur->NodeType() == ntElement);
  cur->SetText(AText);
  ZRL_ASSERT(cur->HasChildNodes() && cur->Child(0)->NodeType() == ntText);
  // The cursor now stands on the text node; call OpenParent before adding anything beside it.
  fNode = cur->Child(0);
}

void TZvXMLDOMDocument::AddChildElementWithText(StringView AName, StringView AText) {
  // Unlike CreateChildElement, this leaves the cursor on the parent, so several calls in a row
  // create siblings.
  TZRLXmlNode* e = CurrentNode()->AddChild(AName);
  e->SetText(AText);
}

void TZvXMLDOMDocument::AddComment(StringView AComment) {
  CurrentNode()->AppendChild(Dom()->CreateNode(u"", ntComment, AComment));
}

void TZvXMLDOMDocument::AddCData(StringView ACData) {
  CurrentNode()->AppendChild(Dom()->CreateNode(u"", ntCData, ACData));
}

void TZvXMLDOMDocument::ClearChildElements() { CurrentNode()->ClearChildNodes(); }

void TZvXMLDOMDocument::SetAttributeValue(StringView AName, StringView AValue) {
  TZRLXmlNode* n = CurrentNode();
  if (n->NodeType() != ntElement) return;
  // Delimiters are escaped here, so pass plain text: an ampersand that already begins an entity
  // would be escaped once more.
  UnicodeString escaped = CFxXML::EscapeDelimiters(AValue);
  TZRLXmlNode* target = nullptr;
  for (TZRLXmlNode* a : n->AttributeNodes())
    if (XmlSameName(a->NodeName(), AName)) target = a;
  if (target) {
    target->SetNodeValue(escaped);
    return;
  }
  TZRLXmlNode* a = Dom()->CreateNode(AName, ntAttribute, escaped);
  a->SetNodeValue(escaped);
  n->AppendAttribute(a);
}

bool TZvXMLDOMDocument::WriteElement(StringView AName, StringView AText) {
  TZRLXmlNode* c = FindChild(AName);
  if (!c) return false;
  if (c->NodeType() == ntText) {
    c->SetNodeValue(AText);
    return true;
  }
  // Only text nodes that exist are rewritten, each with the whole text; neither a missing element
  // nor a missing text node is created.
  for (TZRLXmlNode* t : c->ChildNodes())
    if (t->NodeType() == ntText) t->SetNodeValue(AText);
  return true;
}

// ---------------------------------------------------------------------------
// Typed values

void TZvXMLDOMDocument::WriteAsFloat(StringView AElementName, double AValue) {
  WriteElement(AElementName, FloatToStr(AValue, GlobalFormatSettings()));
}

void TZvXMLDOMDocument::WriteAsString(StringView AElementName, StringView AValue) { WriteElement(AElementName, AValue); }

void TZvXMLDOMDocument::WriteAsInteger(StringView AElementName, int AValue) { WriteElement(AElementName, IntToStr(AValue)); }

void TZvXMLDOMDocument::WriteAsDate(StringView AElementName, TDateTime AValue) {
  WriteElement(AElementName, ZvDateToStr(AValue));
}

double TZvXMLDOMDocument::ReadAsFloat(StringView AElementName, double ADefaultValue) {
  TZRLXmlNode* c = FindChild(AElementName);
  return c ? ZvIBStrToFloat(NodeText(c)) : ADefaultValue;
}

UnicodeString TZvXMLDOMDocument::ReadAsString(StringView AElementName, StringView ADefaultValue) {
  TZRLXmlNode* c = FindChild(AElementName);
  return c ? NodeText(c) : UnicodeString(ADefaultValue);
}

int TZvXMLDOMDocument::ReadAsInteger(StringView AElementName, int ADefaultValue) {
  TZRLXmlNode* c = FindChild(AElementName);
  // The default stands in only for a missing element. With a default of 7, a missing element gives
  // 7, but one holding "abc" gives 0.
  return c ? StrToIntDef(NodeText(c), 0) : ADefaultValue;
}

TDateTime TZvXMLDOMDocument::ReadAsDateTime(StringView AElementName, TDateTime ADefaultValue) {
  TZRLXmlNode* c = FindChild(AElementName);
  return c ? ZvStrToDate(NodeText(c)) : ADefaultValue;
}

bool TZvXMLDOMDocument::ReadAsBoolean(StringView AElementName, bool ADefaultValue) {
  TZRLXmlNode* c = FindChild(AElementName);
  if (!c) return ADefaultValue;
  return ZvStrToBool(NodeText(c));
}

// ---------------------------------------------------------------------------
// CFxXML

UnicodeString CFxXML::EscapeDelimiters(StringView AText) {
  // The first pass adds up the growth, so that the second needs only one allocation: a quote
  // becomes six characters and adds 5. For a&b extra is 4, and the result takes 3 + 4 = 7
  // characters.
  size_t extra = 0;
  for (Char c : AText) {
    switch (c) {
      case u'"':
      case u'\'': extra += 5; break;
      case u'&': extra += 4; break;
      case u'<':
      case u'>': extra += 3; break;
      default: break;
    }
  }
  if (extra == 0) return UnicodeString(AText);
  UnicodeString r;
  r.reserve(AText.size() + extra);
  for (Char c : AText) {
    switch (c) {
      case u'"': r.append(u"&quot;"); break;
      case u'\'': r.append(u"&apos;"); break;
      case u'&': r.append(u"&amp;"); break;
      case u'<': r.append(u"&lt;"); break;
      case u'>': r.append(u"&gt;"); break;
      default: r.push_back(c);
    }
  }
  return r;
}

IRef<IZvXMLDOMDocument> CFxXML::GetXMLFromPath(const IRef<IZvXMLDOMDocument>& AXML, StringView APath) {
  // Walking on a clone leaves the caller's cursor in place. AXML must not be null.
  IRef<IZvXMLDOMDocument> clone = AXML->Clone();
  UnicodeString rest(APath);
  bool any = false;
  while (true) {
    UnicodeString token = ZvToken(rest, u"/");
    // A blank token ends the walk. For "a/b" the loop opens the child a of the current node, then
    // b inside it; the current node itself is not named in the path.
    if (CFxString::IsBlank(token)) break;
    if (!clone->OpenElement(StringView(token))) return nullptr;
    any = true;
  }
  // A path without a single step yields nullptr, not the starting node.
  return any ? clone : nullptr;
}

UnicodeString CFxXML::GetStringFromPath(const IRef<IZvXMLDOMDocument>& AXML, StringView APath, StringView ADefault,
                                        bool ADefaultWhenEmpty, bool AGetAttribute, StringView AAttributeName) {
  UnicodeString result(ADefault);
  IRef<IZvXMLDOMDocument> at = GetXMLFromPath(AXML, APath);
  if (!at) return result;
  result = AGetAttribute ? at->GetAttributeValue(AAttributeName) : at->GetElementText();
  // Without ADefaultWhenEmpty a blank value is returned as found, and the default covers only a
  // path that leads nowhere. A missing attribute reads as empty and so falls under this rule as
  // well.
  if (ADefaultWhenEmpty && CFxString::IsBlank(result)) result = UnicodeString(ADefault);
  return result;
}

// The framework's XML document as every layer sees it: a DOM document and
// a cursor (the current node). Callers load or create a document, move the
// cursor, read and write children, texts and attributes, and save in one
// of four encodings: code page 1200 "UTF-16LE" (with byte-order mark),
// 1250 "windows-1250", 1252 "windows-1252" and 65001 "UTF-8".
//
// Element names given to the lookups compare without regard to case;
// positions and counts of children count every child node. Without a set
// cursor the document element is the current node. Clone gives a second
// cursor on the same tree.
#pragma once

#include <functional>

#include "Classes.h"
#include "uZRLXml.h"
#include "uZvObjects.h"

enum TZvXMLElementType { xeRootElement, xeSubElement, xeText, xeUnknown };

struct IZvXMLDOMDocument : public virtual IInterface {
  static constexpr TGUID IID{0x3E3E9080, 0x8E81, 0x11D4, {0xA0, 0xBA, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};

  virtual IRef<IZvXMLDOMDocument> Clone() = 0;
  // Saving with a code page writes in its encoding and sets the previous
  // encoding name back; SaveToBytes with a code page keeps the new name.
  virtual void SaveToStream(TStream& AStream, int AEncodingCodePage) = 0;
  virtual void SaveToStream(TStream& AStream) = 0;
  virtual void SaveToFile(const UnicodeString& AFileName, int AEncodingCodePage) = 0;
  virtual void SaveToFile(const UnicodeString& AFileName) = 0;
  virtual void SaveToBytes(TBytes& ABytes, int AEncodingCodePage) = 0;
  virtual void SaveToBytes(TBytes& ABytes) = 0;
  // The text SaveToBytes(ABytes, AEncodingCodePage) encodes, without the
  // byte-order mark; like it, keeps the new encoding name.
  virtual UnicodeString SaveToText(int AEncodingCodePage) = 0;
  virtual UnicodeString GetPreviewString() = 0;
  // Loads replace the document and unset the cursor; a document that does
  // not parse raises EDOMParseError and leaves the object empty.
  virtual bool LoadFromStream(TStream& AStream, bool ASkipWhiteSpace) = 0;
  virtual bool LoadFromFile(const UnicodeString& AFile, bool ASkipWhiteSpace) = 0;
  virtual bool LoadFromBytes(const TBytes& ABytes, bool ASkipWhiteSpace) = 0;
  virtual void CreateEmpty(StringView ADocumentElementName, StringView ANamespaceURI) = 0;
  virtual void AppendDocument(const IRef<IZvXMLDOMDocument>& ADocument) = 0;
  virtual void LoadFromDocument(const IRef<IZvXMLDOMDocument>& ADocument, bool AIntoRoot) = 0;
  virtual UnicodeString GetElement(int AIndex) = 0;
  virtual TZvXMLElementType GetElementType() = 0;
  virtual UnicodeString GetElementText() = 0;
  virtual UnicodeString GetElementName() = 0;
  virtual int GetElementCount() = 0;
  virtual TBytes GetElementData() = 0;
  virtual UnicodeString GetAttribute(int AIndex) = 0;
  virtual int GetAttributeCount() = 0;
  virtual UnicodeString GetAttributeValue(StringView AName) = 0;
  virtual UnicodeString GetComment() = 0;
  virtual void OpenRoot() = 0;
  virtual bool OpenParent() = 0;
  virtual bool OpenElement(int AIndex) = 0;
  virtual bool OpenElement(StringView AName) = 0;
  virtual void OpenFirstChild() = 0;
  virtual void OpenLastChild() = 0;
  virtual bool ReadElement(StringView AName, UnicodeString& AText) = 0;
  virtual bool HasSubElements() = 0;
  virtual bool IsInDefaultNamespace() = 0;
  virtual bool FindElement(StringView AElementName, bool ARecursive, int APosition) = 0;
  virtual bool NextElement() = 0;
  virtual bool PreviousElement() = 0;
  virtual UnicodeString GetPath() = 0;
  virtual UnicodeString GetFileName() = 0;
  virtual void CreateChildElement(StringView AName) = 0;
  virtual void CreateChildTextNode(StringView AText) = 0;
  virtual void AddChildElementWithText(StringView AName, StringView AText) = 0;
  virtual void AddComment(StringView AComment) = 0;
  virtual void AddCData(StringView ACData) = 0;
  virtual void ClearChildElements() = 0;
  virtual void SetAttributeValue(StringView AName, StringView AValue) = 0;
  virtual UnicodeString GetLastErrors() = 0;
  virtual UnicodeString GetEncoding() = 0;
  virtual void SetEncoding(StringView Value) = 0;
  virtual UnicodeString GetXMLEncodingName(int AEncodingCodePage) = 0;
  virtual int GetXMLEncodingCodePage(StringView AEncodingName) = 0;
  virtual TXMLStandAlone GetStandAlone() = 0;
  virtual void SetStandAlone(TXMLStandAlone Value) = 0;
  virtual void WriteAsFloat(StringView AElementName, double AValue) = 0;
  virtual void WriteAsString(StringView AElementName, StringView AValue) = 0;
  virtual void WriteAsInteger(StringView AElementName, int AValue) = 0;
  virtual void WriteAsDate(StringView AElementName, TDateTime AValue) = 0;
  virtual double ReadAsFloat(StringView AElementName, double ADefaultValue) = 0;
  virtual UnicodeString ReadAsString(StringView AElementName, StringView ADefaultValue) = 0;
  virtual int ReadAsInteger(StringView AElementName, int ADefaultValue) = 0;
  virtual TDateTime ReadAsDateTime(StringView AElementName, TDateTime ADefaultValue) = 0;
  virtual bool ReadAsBoolean(StringView AElementName, bool ADefaultValue) = 0;
};

// A new document object without a DOM document: the first call is a load
// or CreateEmpty.
IRef<IZvXMLDOMDocument> ZvCreateXMLDOMDocument();

class TZvXMLDOMDocument : public TZvInterfacedObject, public IZvXMLDOMDocument {
 public:
  TZvXMLDOMDocument() = default;
  // A second cursor on ADocument's tree, starting at its cursor.
  static IRef<IZvXMLDOMDocument> CreateFrom(const TZvXMLDOMDocument& ADocument);

  IRef<IZvXMLDOMDocument> Clone() override;
  void SaveToStream(TStream& AStream, int AEncodingCodePage) override;
  void SaveToStream(TStream& AStream) override;
  void SaveToFile(const UnicodeString& AFileName, int AEncodingCodePage) override;
  void SaveToFile(const UnicodeString& AFileName) override;
  void SaveToBytes(TBytes& ABytes, int AEncodingCodePage) override;
  void SaveToBytes(TBytes& ABytes) override;
  UnicodeString SaveToText(int AEncodingCodePage) override;
  UnicodeString GetPreviewString() override;
  bool LoadFromStream(TStream& AStream, bool ASkipWhiteSpace) override;
  bool LoadFromFile(const UnicodeString& AFile, bool ASkipWhiteSpace) override;
  bool LoadFromBytes(const TBytes& ABytes, bool ASkipWhiteSpace) override;
  void CreateEmpty(StringView ADocumentElementName, StringView ANamespaceURI) override;
  void AppendDocument(const IRef<IZvXMLDOMDocument>& ADocument) override;
  void LoadFromDocument(const IRef<IZvXMLDOMDocument>& ADocument, bool AIntoRoot) override;
  UnicodeString GetElement(int AIndex) override;
  TZvXMLElementType GetElementType() override;
  UnicodeString GetElementText() override;
  UnicodeString GetElementName() override;
  int GetElementCount() override;
  TBytes GetElementData() override;
  UnicodeString GetAttribute(int AIndex) override;
  int GetAttributeCount() override;
  UnicodeString GetAttributeValue(StringView AName) override;
  UnicodeString GetComment() override;
  void OpenRoot() override;
  bool OpenParent() override;
  bool OpenElement(int AIndex) override;
  bool OpenElement(StringView AName) override;
  void OpenFirstChild() override;
  void OpenLastChild() override;
  bool ReadElement(StringView AName, UnicodeString& AText) override;
  bool HasSubElements() override;
  bool IsInDefaultNamespace() override;
  bool FindElement(StringView AElementName, bool ARecursive, int APosition) override;
  bool NextElement() override;
  bool PreviousElement() override;
  UnicodeString GetPath() override;
  UnicodeString GetFileName() override;
  void CreateChildElement(StringView AName) override;
  void CreateChildTextNode(StringView AText) override;
  void AddChildElementWithText(StringView AName, StringView AText) override;
  void AddComment(StringView AComment) override;
  void AddCData(StringView ACData) override;
  void ClearChildElements() override;
  void SetAttributeValue(StringView AName, StringView AValue) override;
  UnicodeString GetLastErrors() override { return fLastErrors; }
  UnicodeString GetEncoding() override;
  void SetEncoding(StringView Value) override;
  UnicodeString GetXMLEncodingName(int AEncodingCodePage) override;
  int GetXMLEncodingCodePage(StringView AEncodingName) override;
  TXMLStandAlone GetStandAlone() override;
  void SetStandAlone(TXMLStandAlone Value) override;
  void WriteAsFloat(StringView AElementName, double AValue) override;
  void WriteAsString(StringView AElementName, StringView AValue) override;
  void WriteAsInteger(StringView AElementName, int AValue) override;
  void WriteAsDate(StringView AElementName, TDateTime AValue) override;
  double ReadAsFloat(StringView AElementName, double ADefaultValue) override;
  UnicodeString ReadAsString(StringView AElementName, StringView ADefaultValue) override;
  int ReadAsInteger(StringView AElementName, int ADefaultValue) override;
  TDateTime ReadAsDateTime(StringView AElementName, TDateTime ADefaultValue) override;
  bool ReadAsBoolean(StringView AElementName, bool ADefaultValue) override;

  // LoadFromBytes of bytes the caller keeps (no copy of a large document).
  void LoadFromBuffer(const uint8_t* ABytes, size_t ACount, bool ASkipWhiteSpace);

  // Sets the text of the first child of that name; false when there is none.
  bool WriteElement(StringView AName, StringView AText);

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // Loads as LoadFromBuffer does, handing each element of exactly the name
  // AElementName to AOnElementEnd as it ends: a cursor on it (its subtree
  // whole, nothing after it read yet), valid during the call only. True
  // takes the element out of the tree. Other elements never reach the
  // handler (the handler of a long document sees only its parts).
  void LoadFromBuffer(const uint8_t* ABytes, size_t ACount, bool ASkipWhiteSpace, StringView AElementName,
                      const std::function<bool(const IRef<IZvXMLDOMDocument>&)>& AOnElementEnd);
  // The same two loads from a document's pieces (TZRLXmlDocument::LoadFromPieces).
  void LoadFromPieces(const TZRLXmlPieces& APieces, bool ASkipWhiteSpace);
  void LoadFromPieces(const TZRLXmlPieces& APieces, bool ASkipWhiteSpace, StringView AElementName,
                      const std::function<bool(const IRef<IZvXMLDOMDocument>&)>& AOnElementEnd);
  // Loads the pieces as TZRLXmlDocument::LoadFromPiecesHandingOff does:
  // the elements of the name AElementName whose parent AAccepts takes are
  // handed to AOnElement on the calling thread as a cursor on each (valid
  // during the call only), built in a document of their own, while the
  // parser reads on on a second thread; they never enter this document.
  // False, with the document empty, where the load could not hand them.
  bool LoadFromPiecesHandingOff(const TZRLXmlPieces& APieces, bool ASkipWhiteSpace, StringView AElementName,
                                const TZRLXmlDocument::THandOffAccepts& AAccepts,
                                const std::function<void(const IRef<IZvXMLDOMDocument>&, const TZRLXmlNode*)>& AOnElement);
  // The same for the elements AAccepts picks by their node alone, of any
  // name (each element that ends is asked).
  void LoadFromBuffer(const uint8_t* ABytes, size_t ACount, bool ASkipWhiteSpace,
                      const std::function<bool(TZRLXmlNode*)>& AAccepts,
                      const std::function<bool(const IRef<IZvXMLDOMDocument>&)>& AOnElementEnd);
  void LoadFromPieces(const TZRLXmlPieces& APieces, bool ASkipWhiteSpace,
                      const std::function<bool(TZRLXmlNode*)>& AAccepts,
                      const std::function<bool(const IRef<IZvXMLDOMDocument>&)>& AOnElementEnd);

  // The DOM behind the cursor, for the layers that need the tree itself.
  const IRef<IZRLXMLDocument>& XMLDocument() const { return fXMLDocument; }
  TZRLXmlNode* CurrentNode();

 private:
  void Reset();
  void LoadHandingElements(const std::function<void(TZRLXmlDocument&)>& ALoad, bool ASkipWhiteSpace,
                           StringView AElementName,
                           const std::function<bool(TZRLXmlNode*)>* AAccepts,
                           const std::function<bool(const IRef<IZvXMLDOMDocument>&)>& AOnElementEnd);
  void NewDocument();
  // A new, empty document of our own, ready to be loaded into.
  TZRLXmlDocument* NewDocumentToLoad(bool ASkipWhiteSpace);
  TZRLXmlNode* Doc();  // the document element
  TZRLXmlNode* FindChild(StringView AName);
  IRef<IZRLXMLDocument>& Dom();

  IRef<IZRLXMLDocument> fXMLDocument;
  TZRLXmlNode* fNode = nullptr;
  UnicodeString fLastErrors;
};

// For readers that walk a large tree themselves rather than through
// cursors: the node a cursor stands on (the document element without a set
// cursor; raises as the cursor's reads do when there is none), or null for
// a document object of another kind.
TZRLXmlNode* ZvXMLCurrentNode(const IRef<IZvXMLDOMDocument>& ADocument);
// The first child of that name, compared without regard to case, as the
// cursor's lookups find it.
TZRLXmlNode* ZvXMLFindChild(const TZRLXmlNode* ANode, StringView AName);
// A node's text as GetElementText reads it.
UnicodeString ZvXMLNodeText(const TZRLXmlNode* ANode);

// Helpers over documents.
class CFxXML {
 public:
  // The five special characters as their predefined entity references.
  static UnicodeString EscapeDelimiters(StringView AText);
  // A clone standing on the element reached from AXML's cursor by the
  // names of APath ("a/b/c"); nothing when a step fails or the path is blank.
  static IRef<IZvXMLDOMDocument> GetXMLFromPath(const IRef<IZvXMLDOMDocument>& AXML, StringView APath);
  static UnicodeString GetStringFromPath(const IRef<IZvXMLDOMDocument>& AXML, StringView APath, StringView ADefault,
                                         bool ADefaultWhenEmpty, bool AGetAttribute, StringView AAttributeName);
};

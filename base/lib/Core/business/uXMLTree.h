// A light XML element tree with a cursor (the current element and the
// current attribute) and a stack of saved positions. It is read with the
// UTF-16 build of expat, bound at run time, and written by its own writer.
// Values and value lists write themselves into it and read themselves back.
//
// Clones share the element storage: a change through one tree is seen by
// all. Removing an element or attribute takes that position from the
// cursor and the bookmarks of every tree sharing it, so no cursor ever
// refers to a removed record.
//
// Element and attribute names are stored as written and looked up without
// regard to case. Texts are cut at their first NUL.
#pragma once

#include <memory>
#include <vector>

#include "Classes.h"
#include "SysUtils.h"

ZRL_DECLARE_EXCEPTION(EZvXMLTree, Exception);
ZRL_DECLARE_EXCEPTION(EZvDynamicLibrary, Exception);

inline constexpr const char16_t* SZvDynLibCannotOpen = u"Nepodařilo se otevřít sdílenou knihovnu \"%s\":\r\n%s";
inline constexpr const char16_t* SZvDynLibNoProc = u"Nepodařilo se nalézt proceduru \"%s\" v knihovně \"%s\":\r\n%s";
inline constexpr const char16_t* SZvXMLTreeParserError = u"Chyba XML parseru: %s";
inline constexpr const char16_t* SZvXMLTreeNoChild = u"Vnořený element \"%s\" nebyl nalezen";

// A shared library loaded by name for as long as the object lives.
class TZvDynamicLibrary : public TObject {
 public:
  explicit TZvDynamicLibrary(StringView ALibrary);
  ~TZvDynamicLibrary() override;
  // The entry point; EZvDynamicLibrary when the library has none of that name.
  void* GetProcedure(StringView AProcName);
  const UnicodeString& Library() const { return fLibrary; }

 private:
  void* fHandle = nullptr;
  UnicodeString fLibrary;
};

struct TZvXMLElement;
struct TZvXMLAttribute;
struct TZvXMLTreeRoot;
struct TZvXMLExpat;

struct TZvXMLTreeBookmark {
  TZvXMLElement* Element = nullptr;
  TZvXMLAttribute* Attribute = nullptr;
};

class TZvXMLTree : public TObject {
 public:
  // The expat build with 16-bit characters.
  static constexpr const char16_t* ExpatLibrary = u"libexpatw.so.1";

  TZvXMLTree();
  ~TZvXMLTree() override;
  TZvXMLTree(const TZvXMLTree&) = delete;
  TZvXMLTree& operator=(const TZvXMLTree&) = delete;

  // A new tree (the caller owns it) sharing this tree's elements.
  TZvXMLTree* Clone();
  void Clear();

  void LoadFromStream(TStream* AStream, StringView AEncoding = u"");
  void LoadFromFile(const UnicodeString& AFileName, StringView AEncoding = u"");
  void SaveToStream(TStream* AStream, StringView AEncoding = u"");
  void SaveToFile(const UnicodeString& AFileName, StringView AEncoding = u"");
  UnicodeString GetPreviewString();

  // Cursor movement; false leaves the cursor as it was.
  bool GoToRootElement();
  bool GoToParentElement(int ALevel = 1);
  bool GoToFirstChildElement();
  bool GoToLastChildElement();
  bool GoToNextSiblingElement();
  bool GoToPreviousSiblingElement();
  bool GoToChildElement(StringView AName);
  bool GoToSiblingElement(StringView AName);
  bool GoToElementPath(StringView APath, StringView ASeparator);
  bool GoToElementPathEnsureExists(StringView APath, StringView ASeparator);
  UnicodeString GetElementPath(StringView ASeparator);
  bool GoToFirstAttribute();
  bool GoToLastAttribute();
  bool GoToNextAttribute();
  bool GoToPreviousAttribute();
  bool GoToAttribute(StringView AName);
  TZvXMLTreeBookmark GetBookmark() const { return {fCurrentElement, fCurrentAttribute}; }
  void SetBookmark(const TZvXMLTreeBookmark& ABookmark);
  void PushBookmark();
  // An assertion failure on an empty stack.
  void PopBookmark();

  // Building and editing.
  void NewRootElement(StringView AName);
  void NewChildElement(StringView AName);
  void NewChildElementBefore(StringView ABeforeElement, StringView AName);
  void NewSiblingElement(StringView AName);
  void IncludeElement(StringView AName, StringView AText = u"");
  void EnsureChildElementExists(StringView AName, StringView AText = u"");
  UnicodeString GetElementName() const;
  void SetElementName(StringView AName);
  UnicodeString GetElementText() const;
  void SetElementText(StringView AText);
  UnicodeString GetChildElementText(StringView AName);
  void SetChildElementText(StringView AName, StringView AText);
  UnicodeString GetChildElementTextDef(StringView AName, StringView ADefault);
  UnicodeString GetAttribute(StringView AName) const;
  void SetAttribute(StringView AName, StringView AValue);
  void AddAttribute(StringView AName, StringView AValue);
  bool HasAttribute(StringView AName) const;
  UnicodeString GetAttributeName() const;
  void SetAttributeName(StringView AName);
  UnicodeString GetAttributeValue() const;
  void SetAttributeValue(StringView AValue);
  bool DeleteAttribute();
  bool DeleteAttribute(StringView AName);
  void DeleteElement();
  bool DeleteFirstChild();
  bool DeleteLastChild();
  bool DeleteNextSibling();
  bool DeletePreviousSibling();
  bool DeleteChildElement(StringView AName);
  bool MoveElementBack();
  bool MoveElementForth();
  bool MoveElementToBeginning();
  bool MoveElementToEnd();
  bool MoveChildElementBack(StringView AName);
  bool MoveChildElementForth(StringView AName);
  bool MoveChildElementToBeginning(StringView AName);
  bool MoveChildElementToEnd(StringView AName);

  bool IsEmpty() const;
  bool IsRootElement() const;
  bool HasChildren() const;
  bool HasNextSiblingElement() const;
  bool HasPreviousSiblingElement() const;
  int GetReadBufferSize() const { return fReadBufferSize; }
  void SetReadBufferSize(int AValue) {
    if (AValue > 0) fReadBufferSize = AValue;
  }
  const UnicodeString& GetDocumentEncoding() const { return fDocumentEncoding; }
  void SetDocumentEncoding(StringView AValue) { fDocumentEncoding = UnicodeString(AValue); }
  bool GetIndented() const { return fIndented; }
  void SetIndented(bool AValue) { fIndented = AValue; }

 private:
  friend struct TZvXMLTreeParse;
  friend struct TZvXMLTreeRoot;
  TZvXMLTree(TZvXMLTreeRoot* ARoot);
  void Attach(TZvXMLTreeRoot* ARoot);
  // Takes a removed element (with its subtree) or attribute from the
  // positions of every tree sharing the storage.
  void Forget(TZvXMLElement* AElement, TZvXMLAttribute* AAttribute);
  void RemoveElement(TZvXMLElement* AElement);
  void RemoveAttribute(TZvXMLAttribute* AAttribute);
  void SetCurrent(TZvXMLElement* AElement);
  TZvXMLElement* FindChild(TZvXMLElement* AParent, StringView AName) const;
  bool MoveTo(TZvXMLElement* AElement, int AHow);

  std::unique_ptr<TZvDynamicLibrary> fExpatLib;
  std::unique_ptr<TZvXMLExpat> fExpat;
  TZvXMLTreeRoot* fRoot = nullptr;
  TZvXMLElement* fCurrentElement = nullptr;
  TZvXMLAttribute* fCurrentAttribute = nullptr;
  int fReadBufferSize = 0x80000;
  UnicodeString fDocumentEncoding = u"UTF-16";
  bool fCanProcessText = false;
  bool fIndented = false;
  std::vector<TZvXMLTreeBookmark> fBookmarkStack;
};

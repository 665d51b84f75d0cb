// A light XML element tree with a cursor: the current element, moved by
// the GoTo operations, and a stack of saved positions. Values and value
// lists write themselves into it and read themselves back from it.
//
// Element and attribute names are stored as written and looked up without
// regard to case. Reading and writing XML text is not part of this tree
// yet; it holds what its callers build.
#pragma once

#include <memory>
#include <vector>

#include "SysUtils.h"

ZRL_DECLARE_EXCEPTION(EZvXMLTree, Exception);

class TZvXMLTree : public TObject {
 public:
  TZvXMLTree();
  ~TZvXMLTree() override;

  bool IsEmpty() const;
  void Clear();
  // Replaces the whole tree by a root element of that name, made current.
  void NewRootElement(StringView AName);
  bool GoToRootElement();
  UnicodeString GetElementName() const;
  UnicodeString GetElementText() const;
  void SetElementText(StringView AText);
  bool GoToFirstChildElement();
  bool GoToNextSiblingElement();
  bool GoToParentElement();
  bool HasChildren() const;
  // Appends a child to the current element and makes it current; an
  // assertion failure "No element exists" without a current element.
  void NewChildElement(StringView AName);
  UnicodeString GetAttribute(StringView AName) const;
  void SetAttribute(StringView AName, StringView AValue);
  void PushBookmark();
  void PopBookmark();

  struct Element;

 private:
  std::unique_ptr<Element> fRoot;
  Element* fCurrentElement = nullptr;
  std::vector<Element*> fBookmarkStack;
};

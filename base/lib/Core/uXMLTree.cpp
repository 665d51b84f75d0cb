/*
 * Builds and walks an in-memory element tree through a single cursor. The root owns the elements
 * below it through their child lists, while parent links, the cursor and the bookmarks are plain
 * pointers into that tree. A navigation call that returns false leaves the cursor where it was.
 * With no current element, reads answer empty text and the setters do nothing, but adding a child
 * asserts.
 */
#include "uXMLTree.h"

// Children are held by pointer, so a growing list moves the pointers and not the elements; Parent,
// cursor and bookmarks stay valid while siblings are added.
struct TZvXMLTree::Element {
  Element* Parent = nullptr;
  UnicodeString Name, Text;
  std::vector<std::pair<UnicodeString, UnicodeString>> Attribs;
  std::vector<std::unique_ptr<Element>> Children;
};

namespace {
// Texts are kept as the tree's callers see them: cut at the first NUL.
UnicodeString CutAtNul(StringView s) {
  auto p = s.find(u'\0');
  return UnicodeString(p == StringView::npos ? s : s.substr(0, p));
}
}  // namespace

TZvXMLTree::TZvXMLTree() = default;
TZvXMLTree::~TZvXMLTree() = default;

bool TZvXMLTree::IsEmpty() const { return !fRoot; }

void TZvXMLTree::Clear() {
  // Bookmarks and cursor point into the tree and would dangle if they outlived it, so they are
  // dropped along with it.
  fBookmarkStack.clear();
  fCurrentElement = nullptr;
  fRoot.reset();
}

void TZvXMLTree::NewRootElement(StringView AName) {
  Clear();
  fRoot = std::make_unique<Element>();
  fRoot->Name = CutAtNul(AName);
  fCurrentElement = fRoot.get();
}

bool TZvXMLTree::GoToRootElement() {
  if (!fRoot) return false;
  fCurrentElement = fRoot.get();
  return true;
}

UnicodeString TZvXMLTree::GetElementName() const { return fCurrentElement ? fCurrentElement->Name : UnicodeString(); }
UnicodeString TZvXMLTree::GetElementText() const { return fCurrentElement ? fCurrentElement->Text : UnicodeString(); }

void TZvXMLTree::SetElementText(StringView AText) {
  if (fCurrentElement) fCurrentElement->Text = CutAtNul(AText);
}

bool TZvXMLTree::GoToFirstChildElement() {
  if (!fCurrentElement || fCurrentElement->Children.empty()) return false;
  fCurrentElement = fCurrentElement->Children.front().get();
  return true;
}

bool TZvXMLTree::GoToNextSiblingElement() {
  if (!fCurrentElement || !fCurrentElement->Parent) return false;
  auto& sib = fCurrentElement->Parent->Children;
  // The last child is left out of the search, as it has no successor: with three children only
  // indexes 0 and 1 are compared.
  for (size_t i = 0; i + 1 < sib.size(); ++i) {
    if (sib[i].get() == fCurrentElement) {
      fCurrentElement = sib[i + 1].get();
      return true;
    }
  }
  return false;
}

bool TZvXMLTree::GoToParentElement() {
  if (!fCurrentElement || !fCurrentElement->Parent) return false;
  fCurrentElement = fCurrentElement->Parent;
  return true;
}

bool TZvXMLTree::HasChildren() const { return fCurrentElement && !fCurrentElement->Children.empty(); }

void TZvXMLTree::NewChildElement(StringView AName) {
  ZRL_ASSERT_MSG(fCurrentElement, u"No element exists");
  auto e = std::make_unique<Element>();
  e->Parent = fCurrentElement;
  e->Name = CutAtNul(AName);
  fCurrentElement->Children.push_back(std::move(e));
  fCurrentElement = fCurrentElement->Children.back().get();
}

UnicodeString TZvXMLTree::GetAttribute(StringView AName) const {
  if (!fCurrentElement) return UnicodeString();
  // A missing attribute and one with an empty value give the same answer.
  for (const auto& [n, v] : fCurrentElement->Attribs)
    if (SameText(n, AName)) return v;
  return UnicodeString();
}

void TZvXMLTree::SetAttribute(StringView AName, StringView AValue) {
  if (!fCurrentElement) return;
  for (auto& [n, v] : fCurrentElement->Attribs) {
    if (SameText(n, AName)) {
      // Only the value is replaced: setting "ID" where "id" exists keeps the name "id".
      v = CutAtNul(AValue);
      return;
    }
  }
  fCurrentElement->Attribs.emplace_back(CutAtNul(AName), CutAtNul(AValue));
}

void TZvXMLTree::PushBookmark() { fBookmarkStack.push_back(fCurrentElement); }

void TZvXMLTree::PopBookmark() {
  if (fBookmarkStack.empty()) return;
  fCurrentElement = fBookmarkStack.back();
  fBookmarkStack.pop_back();
}

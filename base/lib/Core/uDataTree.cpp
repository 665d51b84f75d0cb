/*
 * Implements an in-memory tree of named nodes, each holding text or bytes plus string attributes.
 * Records own their children, while callers get counted handles that point at one record and share
 * ownership of the root. A single handle thus keeps the whole tree alive, even when the root's own
 * handle is gone.
 */
#include "uDataTree.h"

#include <memory>
#include <vector>

namespace {

struct Rec {
  // Null for the root; otherwise the owner of this record, so a plain pointer is enough.
  Rec* Parent = nullptr;
  UnicodeString Name;
  // Tells which of Text and Data holds the value; the setters clear the other.
  bool IsData = false;
  // A node never written reads as "0".
  UnicodeString Text = u"0";
  TBytes Data;
  std::vector<std::pair<UnicodeString, UnicodeString>> Attrs;
  std::vector<std::unique_ptr<Rec>> Children;
};

UnicodeString CutAtNul(StringView s) {
  auto p = s.find(u'\0');
  return UnicodeString(p == StringView::npos ? s : s.substr(0, p));
}

class TZvBinaryDataTreeNode : public TInterfacedObject, public IZvDataTreeNode {
 public:
  TZvBinaryDataTreeNode(std::shared_ptr<Rec> root, Rec* rec) : fRoot(std::move(root)), fRec(rec) {}

  UnicodeString GetName() override { return fRec->Name; }
  UnicodeString GetAsString() override {
    if (!fRec->IsData) return fRec->Text;
    // Bytes read as text: two bytes per code unit.
    UnicodeString r(fRec->Data.size() / 2, u'\0');
    // Low byte first: 0x41, 0x00 gives "A". An odd last byte is left out.
    for (size_t i = 0; i < r.size(); ++i) r[i] = Char(fRec->Data[2 * i] | (fRec->Data[2 * i + 1] << 8));
    return CutAtNul(r);
  }
  void SetAsString(StringView AValue) override {
    fRec->IsData = false;
    fRec->Data.clear();
    fRec->Text = CutAtNul(AValue);
  }
  TBytes GetAsData() override {
    if (fRec->IsData) return fRec->Data;
    TBytes b;
    for (Char c : fRec->Text) {
      b.push_back(uint8_t(c & 0xFF));
      b.push_back(uint8_t(c >> 8));
    }
    return b;
  }
  void SetAsData(const TBytes& AValue) override {
    fRec->IsData = true;
    fRec->Text.clear();
    fRec->Data = AValue;
  }
  IRef<IZvDataTreeNode> GetFirstChild() override {
    return fRec->Children.empty() ? nullptr : Handle(fRec->Children.front().get());
  }
  IRef<IZvDataTreeNode> GetNext() override {
    if (!fRec->Parent) return nullptr;
    auto& sib = fRec->Parent->Children;
    for (size_t i = 0; i + 1 < sib.size(); ++i)
      if (sib[i].get() == fRec) return Handle(sib[i + 1].get());
    return nullptr;
  }
  IRef<IZvDataTreeNode> AddChild(StringView AName) override {
    auto r = std::make_unique<Rec>();
    r->Parent = fRec;
    r->Name = CutAtNul(AName);
    fRec->Children.push_back(std::move(r));
    return Handle(fRec->Children.back().get());
  }
  // Frees the whole subtree, so handles to nodes in it must not be used afterwards.
  void DeleteChildren() override { fRec->Children.clear(); }
  UnicodeString ReadStringAttribute(StringView AName, StringView ADefault) override {
    for (const auto& [n, v] : fRec->Attrs)
      if (SameText(n, AName)) return v;
    return UnicodeString(ADefault);
  }
  void WriteStringAttribute(StringView AName, StringView AValue, StringView ADefault) override {
    auto& a = fRec->Attrs;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!SameText(a[i].first, AName)) continue;
      // Writing the default removes the entry, so a later read returns whatever default that
      // reader passes.
      if (AValue == ADefault)
        a.erase(a.begin() + i);
      else
        a[i].second = CutAtNul(AValue);
      return;
    }
    if (AValue != ADefault) a.emplace_back(CutAtNul(AName), CutAtNul(AValue));
  }

 private:
  IRef<IZvDataTreeNode> Handle(Rec* r) { return MakeObj<TZvBinaryDataTreeNode>(fRoot, r); }
  std::shared_ptr<Rec> fRoot;
  Rec* fRec;
};

}  // namespace

IRef<IZvDataTreeNode> ZvCreateBinaryDataTree() {
  auto root = std::make_shared<Rec>();
  // Read before the move, which leaves root null.
  Rec* r = root.get();
  return MakeObj<TZvBinaryDataTreeNode>(std::move(root), r);
}

// The export filter base and the page outline with a tree attached.
#include <gtest/gtest.h>

#include <map>

#include "ReportPrinterFixture.h"

namespace {

// Tree nodes in tree order, each with its level and caption.
class TOutlineTestTree : public TQROutlineTreeNodes {
 public:
  // Parent and Children only point at nodes; fNodes owns them. A top node has level 0 and no
  // parent.
  struct TNode {
    UnicodeString Caption;
    int Level;
    TNode* Parent;
    std::vector<TNode*> Children;
  };
  void Clear() override {
    // Every handle given out earlier is invalid after this. Both lists have to be emptied
    // together, because fTop points into fNodes.
    fNodes.clear();
    fTop.clear();
  }
  void BeginUpdate() override { ++Updates; }
  void EndUpdate() override {}
  int Count() const override { return static_cast<int>(Order().size()); }
  // TTreeNode serves only as an opaque handle: a node's address is cast here and cast back before
  // use. AIndex has to lie within 0 .. Count() - 1; the order is rebuilt on each call.
  TTreeNode* Item(int AIndex) const override { return reinterpret_cast<TTreeNode*>(Order()[AIndex]); }
  int Level(TTreeNode* ANode) const override { return reinterpret_cast<TNode*>(ANode)->Level; }
  TTreeNode* Add(TTreeNode* ASibling, const UnicodeString& ACaption) override {
    TNode* sibling = reinterpret_cast<TNode*>(ASibling);
    // The new node goes under the sibling's parent, after the children already there. A null
    // sibling gives a top node.
    TNode* parent = sibling ? sibling->Parent : nullptr;
    return Make(parent, ACaption);
  }
  TTreeNode* AddChild(TTreeNode* AParent, const UnicodeString& ACaption) override {
    return Make(reinterpret_cast<TNode*>(AParent), ACaption);
  }
  // "caption(children...)" of the whole tree.
  std::string Shape() const {
    // Siblings follow one another without a separator: "a(bc(d))e" is a with children b and c, d
    // under c, then e at the top.
    std::string s;
    for (TNode* n : fTop) s += Shape(n);
    return s;
  }
  int Updates = 0;

 private:
  TTreeNode* Make(TNode* AParent, const UnicodeString& ACaption) {
    // Each node is allocated separately so that its address stays valid when the vector grows; the
    // handles and links rely on that. The level is taken from the parent, not from the outline
    // entry.
    fNodes.push_back(std::make_unique<TNode>(TNode{ACaption, AParent ? AParent->Level + 1 : 0, AParent, {}}));
    TNode* n = fNodes.back().get();
    (AParent ? AParent->Children : fTop).push_back(n);
    return reinterpret_cast<TTreeNode*>(n);
  }
  static std::string Shape(const TNode* N) {
    std::string s = S8(N->Caption);
    if (!N->Children.empty()) {
      s += "(";
      for (TNode* c : N->Children) s += Shape(c);
      s += ")";
    }
    return s;
  }
  void Walk(TNode* N, std::vector<TNode*>& AOut) const {
    // A node comes before its children, which gives the tree order Item and Count work in.
    AOut.push_back(N);
    for (TNode* c : N->Children) Walk(c, AOut);
  }
  std::vector<TNode*> Order() const {
    std::vector<TNode*> out;
    for (TNode* n : fTop) Walk(n, out);
    return out;
  }
  std::vector<std::unique_ptr<TNode>> fNodes;
  std::vector<TNode*> fTop;
};

void AddLevels(TQROutline& O, std::initializer_list<int> ALevels) {
  int i = 0;
  for (int level : ALevels) {
    // Entry i gets the letter, rectangle and page that belong to i, so index 3 is d at (3, 3, 13,
    // 13) on page 4. The letters start again at a with each call.
    char16_t c = static_cast<char16_t>(u'a' + i);
    O.AddNode(UnicodeString(1, c), level, Rect(i, i, i + 10, i + 10), i + 1);
    ++i;
  }
}

}  // namespace

TEST(QRExportFilter, TheBaseOnlyTracksWhetherItRuns) {
  TQRExportFilter f(u"vystup.txt");
  EXPECT_FALSE(f.Active());
  EXPECT_EQ(S8(f.Filename()), "vystup.txt");
  EXPECT_EQ(f.Owner(), nullptr);
  EXPECT_EQ(S8(f.Description()), "Abstract non-working export filter");
  EXPECT_EQ(S8(f.Name()), "Abstract filter");
  EXPECT_EQ(S8(f.Vendor()), "Olvar");
  EXPECT_TRUE(f.FileExtension().empty());
  EXPECT_FALSE(f.Streaming());
  TFont font;
  f.Start(2100, 2970, &font);
  EXPECT_TRUE(f.Active());
  f.SetEncoding(teeANSI);
  EXPECT_EQ(f.TextExportEncoding(), teeANSI);
  f.NewPage();
  // The base accepts null controls in all these calls, and none of them ends the run; only Finish
  // does.
  f.TextOut(1, 2, &font, clWhite, taLeftJustify, u"text", nullptr);
  f.AcceptGraphic(1, 2, nullptr);
  f.AcceptFrame(Rect(0, 0, 1, 1), nullptr);
  f.AcceptRect(Rect(0, 0, 1, 1), clRed);
  f.AcceptBand(nullptr, 1, 2, 3);
  f.EndPage();
  EXPECT_TRUE(f.Active());
  f.Finish();
  EXPECT_FALSE(f.Active());
}

TEST(QROutline, TreeOfLevelsSearchedBackwards) {
  TOutlineTestTree tree;
  TQROutline o;
  o.SetTreeNodes(&tree);
  // Entry d at level 2 goes under c, the nearest earlier entry at level 1, and not under b.
  AddLevels(o, {0, 1, 1, 2, 0});
  EXPECT_EQ(tree.Shape(), "a(bc(d))e");
  // Attached afterwards the tree comes out the same.
  TOutlineTestTree later;
  TQROutline o2;
  AddLevels(o2, {0, 1, 1, 2, 0});
  o2.SetTreeNodes(&later);
  EXPECT_EQ(later.Shape(), "a(bc(d))e");
  EXPECT_EQ(later.Updates, 1);
  // A level past the last one's child finds no parent in the search.
  TOutlineTestTree gap;
  TQROutline o3;
  o3.SetTreeNodes(&gap);
  AddLevels(o3, {1});
  // The first a has level 1 but nothing above it, so it becomes a top node. In the second call b
  // skips a level and lands directly under the new a.
  AddLevels(o3, {0, 2});
  EXPECT_EQ(gap.Shape(), "aa(b)");
  // Levels stay within 0 .. 31.
  TQROutline o4;
  o4.AddNode(u"x", 40, Rect(0, 0, 1, 1), 1);
  o4.AddNode(u"y", -3, Rect(0, 0, 1, 1), 1);
  EXPECT_EQ(o4.Node(0).Level, 31);
  EXPECT_EQ(o4.Node(1).Level, 0);
}

TEST(QROutline, FindPositionAndTheStreamForm) {
  TOutlineTestTree tree;
  TQROutline o;
  o.SetTreeNodes(&tree);
  AddLevels(o, {0, 1, 1, 2, 0});
  TRect r;
  int page = -1;
  o.FindPosition(tree.Item(3), r, page);
  EXPECT_EQ(r, Rect(3, 3, 13, 13));
  EXPECT_EQ(page, 4);
  // The address of a plain int stands for a handle the tree never made. The rectangle and page
  // still hold d's values, so the zeros show that a failed search resets both.
  int foreign = 0;
  o.FindPosition(reinterpret_cast<TTreeNode*>(&foreign), r, page);
  EXPECT_EQ(r, Rect(0, 0, 0, 0));
  EXPECT_EQ(page, 0);

  TMemoryStream s;
  o.SaveToStream(s);
  // The count, then per entry: length, caption, level, rectangle, page, reference.
  EXPECT_EQ(s.Size(), 4 + 5 * (4 + 2 + 4 + 16 + 4 + 8));
  TOutlineTestTree back;
  TQROutline o2;
  o2.SetTreeNodes(&back);
  // This entry has to vanish from the outline and its tree, since loading replaces the content.
  o2.AddNode(u"old", 0, Rect(0, 0, 1, 1), 1);
  s.SetPosition(0);
  o2.LoadFromStream(s);
  EXPECT_EQ(back.Shape(), "a(bc(d))e");
  ASSERT_EQ(o2.Count(), 5);
  EXPECT_EQ(o2.Node(4).Page, 5);
  o2.FindPosition(back.Item(1), r, page);
  EXPECT_EQ(r, Rect(1, 1, 11, 11));
  // A count or a caption beyond the bytes is refused.
  std::vector<uint8_t> b = s.Bytes();
  int32_t huge = 1 << 30;
  // Offset 0 is the entry count and offset 4 the length of the first caption. A refused load
  // leaves the outline empty instead of keeping its former entries.
  for (size_t at : {size_t(0), size_t(4)}) {
    std::vector<uint8_t> d = b;
    std::memcpy(d.data() + at, &huge, 4);
    TMemoryStream bad(d);
    EXPECT_THROW(o2.LoadFromStream(bad), EQRError);
    EXPECT_EQ(o2.Count(), 0);
  }
}

namespace {
// The hook's lambda captures nothing and reaches the test's tree through this pointer.
TOutlineTestTree* gOutlineView = nullptr;
}  // namespace

TEST(QROutline, APrinterMirrorsItsOutlineInItsView) {
  TOutlineTestTree tree;
  gOutlineView = &tree;
  QRSetOutlineNodesOf([](TZCLTreeView*) -> TQROutlineTreeNodes* { return gOutlineView; });
  TQRPrinter p(nullptr);
  p.BeginDoc();
  p.NewPage();
  p.AddOutline(0, u"a", Rect(0, 0, 1, 1));
  p.NewPage();
  p.AddOutline(1, u"b", Rect(0, 0, 1, 1));
  int view = 0;
  auto* control = reinterpret_cast<TZCLTreeView*>(&view);
  p.SetOutline(control);
  EXPECT_EQ(p.Outline(), control);
  EXPECT_EQ(tree.Shape(), "a(b)");
  // Entries a and b were added before the view was set and had to be copied into it; c has to
  // arrive at once.
  p.AddOutline(0, u"c", Rect(0, 0, 1, 1));
  EXPECT_EQ(tree.Shape(), "a(b)c");
  TRect r;
  int page = 0;
  p.PageList()->QROutline()->FindPosition(tree.Item(1), r, page);
  EXPECT_EQ(page, 2);
  p.EndDoc();
  p.PageList()->QROutline()->SetTreeNodes(nullptr);
  // The hook is global, so it is cleared before the local tree goes away; a later printer could
  // otherwise be handed a destroyed tree.
  QRSetOutlineNodesOf(nullptr);
}

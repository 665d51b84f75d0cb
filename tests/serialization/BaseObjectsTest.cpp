// Hierarchical components (the tree and its errors) and the component
// holder's weak reference.
#include "TestSupport.h"
#include "uBaseObjects.h"
#include "uError.h"

namespace {

// Gives the display name that the base class lacks: asking a plain TZvHierarchicalComponent for
// one raises EAbstractError, as the end of the first test checks.
class TNode : public TZvHierarchicalComponent {
 public:
  using TZvHierarchicalComponent::TZvHierarchicalComponent;
  // Names exactly this class. TLeaf has to override it again, since the inherited version would
  // report a leaf as a TNode.
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TNode>(); }
  UnicodeString GetDisplayName() override { return u"node"; }
  void BeforeParentChange(TZvHierarchicalComponent*) override { ++Changes; }
  int Changes = 0;
};

class TLeaf : public TNode {
 public:
  using TNode::TNode;
  TZvHierarchicalComponentClass GetClass() const override { return ZvHierarchicalClassOf<TLeaf>(); }
};

// Stand-ins of controls: a component under a parent control.
class TTestControl : public TComponent {
 public:
  // The parent is just remembered, neither owned nor told of the child. AOwner frees the control
  // unless a test deletes it first.
  TTestControl(TComponent* AOwner, TTestControl* AParent) : TComponent(AOwner), fParent(AParent) {}
  bool HasParent() override { return fParent != nullptr; }
  TComponent* GetParentComponent() override { return fParent; }

 private:
  TTestControl* fParent;
};
class TTestPanel : public TTestControl {
 public:
  using TTestControl::TTestControl;
};

// Returns the code of the ZvError that f raises, or 0 when f returns normally. An exception of
// another type passes through and fails the calling test.
int Code(const std::function<void()>& f) {
  try {
    f();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.Severity(), esSerious);
    return e.ErrorCode();
  }
  return 0;
}

std::string Order(TZvHierarchicalComponent& p) {
  std::string r;
  for (int i = 0; i < p.Count(); ++i) r += S8(p.GetItem(i)->Name());
  return r;
}

}  // namespace

TEST(HierarchicalComponents, OrderParentsAndErrors) {
  TNode root(nullptr), other(nullptr);
  EXPECT_EQ(root.Count(), 0);
  EXPECT_EQ(Code([&] { root.Delete(0); }), 1753);
  EXPECT_EQ(Code([&] { root.GetItem(0); }), 1753);
  TNode* kids[3];
  for (int i = 0; i < 3; ++i) {
    kids[i] = new TNode(nullptr);
    kids[i]->SetName(UnicodeString(1, char16_t(u'a' + i)));
    root.Add(kids[i]);
  }
  EXPECT_EQ(kids[0]->Changes, 1);
  // An index past the end is clamped to the last place, so a moves from 0 to 2; a negative one is
  // clamped to 0.
  kids[0]->SetItemIndex(99);
  EXPECT_EQ(Order(root), "bca");
  kids[0]->SetItemIndex(-5);
  EXPECT_EQ(Order(root), "abc");
  root.SetChildOrder(kids[2], 1);
  EXPECT_EQ(Order(root), "acb");
  EXPECT_EQ(kids[2]->ItemIndex(), 1);
  EXPECT_EQ(Code([&] { root.Delete(3); }), 1753);
  // Add does not take a child away from another parent. The refused call must leave both sides as
  // they were, so moving a child this way needs Remove and then Add.
  EXPECT_EQ(Code([&] { other.Add(kids[1]); }), 1754);
  EXPECT_EQ(kids[1]->Parent(), &root);
  EXPECT_EQ(other.Count(), 0);
  EXPECT_EQ(root.Count(), 3);
  EXPECT_EQ(Code([&] { other.Remove(kids[1]); }), 1755);
  root.Remove(kids[1]);
  other.Add(kids[1]);
  EXPECT_EQ(kids[1]->GetParentComponent(), &other);
  EXPECT_TRUE(kids[1]->HasParent());
  // b moves straight from other, with no Remove first. Root holds a and c at this point, so
  // appending b gives acb.
  kids[1]->SetParentComponent(&root);  // streamer's re-attach: to the end
  EXPECT_EQ(Order(root), "acb");
  std::vector<TComponent*> seen;
  root.GetChildren([&](TComponent* c) { seen.push_back(c); }, nullptr);
  EXPECT_EQ(seen.size(), 3u);
  delete kids[2];  // a destroyed child leaves its parent
  EXPECT_EQ(root.Count(), 2);
  TZvHierarchicalComponent plain(nullptr);
  EXPECT_THROW(plain.GetDisplayName(), EAbstractError);
}

TEST(HierarchicalComponents, AssignRebuildsTheShape) {
  TNode src(nullptr);
  // Builds src with two children: a, a leaf, and b, which holds a leaf that in turn holds a node.
  // The copy is checked down to that third level.
  auto* a = new TLeaf(nullptr);
  src.Add(a);
  auto* b = new TNode(nullptr);
  src.Add(b);
  b->Add(new TLeaf(nullptr));
  b->GetItem(0)->Add(new TNode(nullptr));
  TNode copy(nullptr);
  copy.Add(new TNode(nullptr));  // replaced
  copy.Assign(&src);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_NE(copy.GetItem(0), a);
  EXPECT_NE(dynamic_cast<TLeaf*>(copy.GetItem(0)), nullptr);
  // TLeaf derives from TNode, so a cast to TNode would succeed for either class; asking for TLeaf
  // and getting null shows that b was not copied as a leaf.
  EXPECT_EQ(dynamic_cast<TLeaf*>(copy.GetItem(1)), nullptr);
  ASSERT_EQ(copy.GetItem(1)->Count(), 1);
  EXPECT_NE(dynamic_cast<TLeaf*>(copy.GetItem(1)->GetItem(0)), nullptr);
  EXPECT_EQ(copy.GetItem(1)->GetItem(0)->Count(), 1);
  EXPECT_EQ(src.Count(), 2);  // the source keeps its children
}

TEST(ComponentHolder, RemembersTheNamedParentAndDropsFreedComponents) {
  TComponent form(nullptr);
  auto* panel = new TTestPanel(&form, nullptr);
  panel->SetName(u"P");
  auto* edit = new TTestControl(&form, panel);
  TZvComponentHolder holder(nullptr);
  std::vector<TComponent*> freed;
  holder.OnFreeNotify = [&](TObject* sender, TComponent* c) {
    EXPECT_EQ(sender, &holder);
    freed.push_back(c);
  };
  // edit is unnamed: the holder keeps edit itself as its component but takes the name and class
  // from the panel above it.
  holder.SetComponent(edit);
  EXPECT_EQ(holder.Component(), edit);
  EXPECT_EQ(S8(holder.ComponentName()), "P");
  EXPECT_TRUE(*holder.ComponentClass() == typeid(TTestPanel));
  delete edit;
  EXPECT_EQ(freed, std::vector<TComponent*>{edit});
  // Freeing the component clears the reference, while the remembered name stays.
  EXPECT_EQ(holder.Component(), nullptr);
  EXPECT_EQ(S8(holder.ComponentName()), "P");

  holder.SetComponent(panel);
  holder.SetComponent(nullptr);  // lets go: freeing it later calls nothing
  delete panel;
  EXPECT_EQ(freed.size(), 1u);
  // A holder under the same owner hears of the freeing once.
  auto* sibling = new TZvComponentHolder(&form);
  int calls = 0;
  sibling->OnFreeNotify = [&](TObject*, TComponent*) { ++calls; };
  auto* named = new TTestControl(&form, nullptr);
  named->SetName(u"E");
  sibling->SetComponent(named);
  EXPECT_EQ(S8(sibling->ComponentName()), "E");
  EXPECT_TRUE(*sibling->ComponentClass() == typeid(TTestControl));
  delete named;
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sibling->Component(), nullptr);
  {
    // other belongs to form, which is destroyed at the end of the test, after shortLived is gone.
    TZvComponentHolder shortLived(nullptr);
    auto* other = new TTestControl(&form, nullptr);
    shortLived.SetComponent(other);
  }  // the holder goes first; the component must not call it later
}

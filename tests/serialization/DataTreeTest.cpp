// The data tree: values and their conversions, named values, handles that
// keep the tree alive, and the binary form byte for byte.
#include <cmath>

#include "TestSupport.h"
#include "uDataTree.h"

namespace {

// Writes the node into a fresh memory stream and returns the whole binary form, so two trees can
// be compared byte for byte instead of walked.
TBytes Saved(const IRef<IZvDataTreeNode>& n) {
  TMemoryStream m;
  n->SaveToStream(m);
  return m.Bytes();
}

// The bytes of a node with an empty name holding the value `value`.
TBytes ValueBytes(void (*set)(IZvDataTreeNode&)) {
  // A new root for each call keeps a value set by one case from reaching the next one.
  auto n = ZvCreateBinaryDataTree();
  set(*n);
  // The fixed cut of 7 bytes holds because the root is left unnamed. A longer name would shift the
  // tag and spoil the result.
  TBytes b = Saved(n);
  // name "" (5 bytes), tag (2 bytes), value, then the two empty lists.
  return TBytes(b.begin() + 7, b.end() - 4);
}

// Loads on top of whatever `n` already holds. The tests below use this both on fresh roots and on
// filled ones.
void LoadInto(const IRef<IZvDataTreeNode>& n, const TBytes& b) {
  TMemoryStream m(b);
  n->LoadFromStream(m);
}

}  // namespace

TEST(DataTree, BinaryFormByteForByte) {
  // An untouched node still writes a two-byte value: 5 bytes of name, 2 of tag, 2 of value (2, 0)
  // and 4 of lists make the 13 bytes here.
  EXPECT_EQ(Saved(ZvCreateBinaryDataTree()), (TBytes{0x12, 0, 0, 0, 0, 2, 0, 2, 0, 1, 0, 1, 0}));
  // The strings show three encodings. "AB" takes code 6 with a one-byte count. "aé" takes 3 bytes
  // in UTF-8 against 4 in UTF-16 and is stored as UTF-8. "中" takes 3 against 2 and is stored as
  // UTF-16, where the count is in units, not bytes. Numbers are little-endian, so 300 = 0x012C
  // becomes 2C 01, and 1.0 is a ten-byte extended float.
  struct Case {
    void (*Set)(IZvDataTreeNode&);
    TBytes Expected;
  } cases[] = {
      {[](IZvDataTreeNode& n) { n.SetAsString(u"AB"); }, {6, 2, 0x41, 0x42}},
      {[](IZvDataTreeNode& n) { n.SetAsString(u"aé"); }, {0x14, 3, 0, 0, 0, 0x61, 0xC3, 0xA9}},
      {[](IZvDataTreeNode& n) { n.SetAsString(u"中"); }, {0x12, 1, 0, 0, 0, 0x2D, 0x4E}},
      {[](IZvDataTreeNode& n) { n.SetAsInteger(300); }, {3, 0x2C, 1}},
      {[](IZvDataTreeNode& n) { n.SetAsInt64(int64_t(1) << 32); }, {0x13, 0, 0, 0, 0, 1, 0, 0, 0}},
      {[](IZvDataTreeNode& n) { n.SetAsBoolean(true); }, {9}},
      {[](IZvDataTreeNode& n) { n.SetAsFloat(1.0); }, {5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {[](IZvDataTreeNode& n) { n.SetAsData({7, 8}); }, {2, 2, 7, 8}},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueBytes(c.Set), c.Expected);
}

TEST(DataTree, RoundTripAndLoadingAppends) {
  auto root = ZvCreateBinaryDataTree();
  root->SetName(u"r");
  auto a = root->AddChild(u"a");
  a->SetAsFloat(2.5);
  a->AddAttribute(u"g")->SetAsGUID(TGUID{0x01020304, 5, 6, {7, 8, 9, 10, 11, 12, 13, 14}});
  a->AddChild(u"deep")->SetAsData({0, 255});
  root->AddChild(u"s")->SetAsString(u"žluť");
  root->WriteInt64Attribute(u"big", int64_t(1) << 40, 0);
  // Taken before anything is loaded, this snapshot serves both as the input of the two loads and
  // as the expected result of the first.
  const TBytes first = Saved(root);

  auto copy = ZvCreateBinaryDataTree();
  LoadInto(copy, first);
  // Equal bytes cover names, value types, attributes, nesting and order in one check.
  EXPECT_EQ(Saved(copy), first);
  // The attribute was written as "big", so this also shows that lookup by name ignores case.
  EXPECT_EQ(copy->ReadInt64Attribute(u"BIG", 0), int64_t(1) << 40);
  EXPECT_EQ(copy->GetChild(u"a")->GetAttribute(u"g")->GetAsGUID(), (TGUID{0x01020304, 5, 6, {7, 8, 9, 10, 11, 12, 13, 14}}));

  // Loading again appends the stored attributes and children.
  LoadInto(copy, first);
  int children = 0;
  for (auto c = copy->GetFirstChild(); c; c = c->GetNext()) ++children;
  // Two children, "a" and "s", came from each of the two loads. Children with equal names are kept
  // side by side, not merged.
  EXPECT_EQ(children, 4);
  // The root had one attribute, so a second one named "big" can come only from the second load.
  EXPECT_EQ(copy->GetFirstAttribute()->GetNext()->GetName(), u"big");
}

TEST(DataTree, Conversions) {
  auto n = ZvCreateBinaryDataTree();
  n->SetAsBoolean(true);
  EXPECT_EQ(S8(n->GetAsString()), "A");
  n->SetAsString(u"12");
  EXPECT_EQ(n->GetAsInteger(), 12);
  n->SetAsString(u"ab");
  // Text that is no number converts to zero and raises nothing; as a boolean it is false.
  EXPECT_EQ(n->GetAsInteger(), 0);
  EXPECT_FALSE(n->GetAsBoolean());
  n->SetAsInteger(1);
  // The raw form of an integer is its four bytes, lowest first.
  EXPECT_EQ(n->GetAsData(), (TBytes{1, 0, 0, 0}));
  n->SetAsFloat(2.5);
  EXPECT_EQ(S8(n->GetAsString()), "2.5");
  n->SetAsFloat(-2.9);
  // The fraction is cut toward zero; rounding down would give -3.
  EXPECT_EQ(n->GetAsInteger(), -2);
  n->SetAsFloat(NAN);
  EXPECT_EQ(n->GetAsInt64(), 0);
  // Data is read as UTF-16 text before it becomes a number: 34 00 32 00 is "42".
  n->SetAsData({u'4', 0, u'2', 0});
  EXPECT_EQ(n->GetAsInteger(), 42);
  // An enum value keeps its low byte, so 0x1FF reads back as 0xFF.
  n->SetAsEnum(0x1FF);
  EXPECT_EQ(n->GetAsInteger(), 0xFF);
}

TEST(DataTree, NamedValuesAndDefaults) {
  auto n = ZvCreateBinaryDataTree();
  // The last argument is the default. A value equal to it is not stored, so 6 against a default of
  // 5 creates the child.
  n->WriteInteger(u"X", 6, 5);
  EXPECT_EQ(n->ReadInteger(u"x", 7), 6);
  // Writing the default removes the child stored two lines above; it does not just skip the write.
  n->WriteInteger(u"X", 5, 5);
  EXPECT_FALSE(n->GetChild(u"X"));
  // With the child gone, the reader's own default of 7 comes back. The 5 given to the writer was
  // not remembered.
  EXPECT_EQ(n->ReadInteger(u"x", 7), 7);
  n->WriteFloat(u"F", NAN, NAN);  // not a number always differs
  EXPECT_TRUE(n->GetChild(u"F"));
  n->WriteData(u"D", {});
  EXPECT_FALSE(n->GetChild(u"D"));
  n->WriteStringAttribute(u"s", u"v", u"");
  EXPECT_EQ(S8(n->ReadStringAttribute(u"S", u"")), "v");
  n->WriteStringAttribute(u"s", u"", u"");
  EXPECT_FALSE(n->GetAttribute(u"s"));
}

TEST(DataTree, HandlesAndDeletedRecords) {
  IRef<IZvDataTreeNode> child;
  {
    // This handle goes out of scope at the end of the block, leaving `child` as the one outside
    // reference to the tree.
    auto root = ZvCreateBinaryDataTree();
    child = root->AddChild(u"c");
    child->AddChild(u"g")->SetAsString(u"kept");
  }
  // The root handle is gone; the tree lives on through the child.
  EXPECT_EQ(S8(child->GetFirstChild()->GetAsString()), "kept");
  EXPECT_EQ(S8(child->GetRoot()->GetFirstChild()->GetName()), "c");

  // Handles to a grandchild and its attribute are taken before the deletion, to show that deleting
  // a node also invalidates the handles to everything beneath it.
  auto g = child->GetFirstChild();
  auto attr = g->AddAttribute(u"a");
  child->Delete();
  EXPECT_THROW(child->GetName(), EAssertionFailed);
  EXPECT_THROW(g->AddChild(u"x"), EAssertionFailed);
  EXPECT_THROW(attr->GetAsString(), EAssertionFailed);

  // A root stands outside any list of siblings, so it has no first or last node and refuses to
  // have one added beside it or to be deleted.
  auto root = ZvCreateBinaryDataTree();
  EXPECT_FALSE(root->GetFirst());
  EXPECT_FALSE(root->GetLast());
  EXPECT_THROW(root->AddNode(u"x"), EAssertionFailed);
  EXPECT_THROW(root->Delete(), EAssertionFailed);
  EXPECT_THROW(root->Assign(root), EAssertionFailed);
  EXPECT_THROW(root->GetPreviewString(), ENotImplemented);
}

TEST(DataTree, DamagedStreamsFailCleanly) {
  auto n = ZvCreateBinaryDataTree();
  // Type tag 7.
  EXPECT_THROW(LoadInto(n, {6, 0, 2, 7, 2, 0}), EAssertionFailed);
  // A string count of 2^30 in a 20-byte stream.
  TBytes big = {0x12, 0, 0, 0, 0x40};
  // The count 0x40000000 asks for 2^30 UTF-16 units, which is 2^31 bytes, one more than a signed
  // 32-bit size can hold. The stream has 15 bytes after it.
  big.resize(20, 0x41);
  EXPECT_THROW(LoadInto(n, big), EReadError);
  // A data count beyond the stream.
  EXPECT_THROW(LoadInto(n, {6, 0, 2, 6, 4, 0, 0, 0, 0x10}), EReadError);
  // Nesting deeper than the limit.
  TBytes deep;
  for (int i = 0; i < kZvDataTreeMaxDepth + 1; ++i) {
    // One level: empty name, tag 0, an empty value, a closed attribute list and an opened child
    // list. The next copy is therefore read as its child.
    TBytes head = {6, 0, 2, 0, 2, 0, 1, 0, 1};
    deep.insert(deep.end(), head.begin(), head.end());
  }
  // The truncated streams above raise EReadError too, so the message is compared to show that the
  // depth limit stopped this load.
  try {
    LoadInto(n, deep);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(S8(e.Message()), "Invalid property value");
  }
}

namespace {

struct ITreeExtension : virtual IInterface {
  static constexpr TGUID IID{0x0DA7A7EE, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
  virtual int Tag() = 0;
};

// `Tag` tells the instances apart, so the test can see which extension answered.
class TTreeExtension : public TInterfacedObject, public virtual ITreeExtension {
 public:
  explicit TTreeExtension(int tag) : fTag(tag) {}
  int Tag() override { return fTag; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid != ITreeExtension::IID) return TInterfacedObject::QueryInterface(iid, obj);
    // The pointer is converted to the interface before it goes into the `void*`. Callers cast it
    // back to ITreeExtension*, and with virtual bases that address can differ from `this`.
    ITreeExtension* p = this;
    // This reference belongs to the caller, who takes it over with `Adopt`.
    p->_AddRef();
    *obj = p;
    return S_OK;
  }

 private:
  int fTag;
};

}  // namespace

TEST(DataTree, InterfacesThroughExtensions) {
  auto root = ZvCreateBinaryDataTree();
  auto child = root->AddChild(u"c");
  EXPECT_EQ(ZvDataTreeSupports<ITreeExtension>(child), nullptr);
  IRef<IInterface> first = MakeObj<TTreeExtension>(1);
  root->AddExtension(first);
  child->AddExtension(MakeObj<TTreeExtension>(2));  // the extensions belong to the tree
  // Any node of the tree, the node itself first, then the extensions in order.
  EXPECT_EQ(ZvDataTreeSupports<ITreeExtension>(child)->Tag(), 1);
  EXPECT_EQ(ZvDataTreeSupports<IZvDataTreeNode>(child).get(), child.get());
  void* p = nullptr;
  ASSERT_EQ(child->GetParent()->QueryInterface(ITreeExtension::IID, &p), S_OK);
  // `Adopt` takes the reference QueryInterface already added; a plain copy would add another and
  // leak the object.
  IRef<ITreeExtension> viaIID = IRef<ITreeExtension>::Adopt(static_cast<ITreeExtension*>(p));
  EXPECT_EQ(viaIID->Tag(), 1);
  ASSERT_EQ(child->QueryInterface(IZvDataTreeNode::IID, &p), S_OK);
  // The temporary adopts the reference and releases it at once, which balances the successful
  // query above.
  IRef<IZvDataTreeNode>::Adopt(static_cast<IZvDataTreeNode*>(p));
  root->RemoveExtension(first);
  EXPECT_EQ(ZvDataTreeSupports<ITreeExtension>(root)->Tag(), 2);
  // `p` still holds the pointer from the previous query, so the null check that follows shows that
  // a failed query clears it.
  EXPECT_EQ(child->QueryInterface(TGUID{1, 2, 3, {4}}, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
}

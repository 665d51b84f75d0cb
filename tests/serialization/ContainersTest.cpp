// The serializable containers: list semantics (duplicates, sorting,
// searches, set operations, splitting and joining), their saved forms and
// the references the interface variants hold.
#include <algorithm>

#include "TestSupport.h"
#include "iZRLGuids.h"
#include "uContainers.h"

namespace {

// Copies the list out by index, so that a whole list, order and duplicates included, is checked in
// one comparison.
std::vector<UnicodeString> Items(const IRef<IZvStringList>& l) {
  std::vector<UnicodeString> r;
  for (int i = 0; i < l->GetCount(); ++i) r.push_back(l->GetItem(i));
  return r;
}
using V = std::vector<UnicodeString>;

std::vector<int32_t> Items(const IRef<IZvIntegerList>& l) {
  std::vector<int32_t> r;
  for (int i = 0; i < l->GetCount(); ++i) r.push_back(l->GetItem(i));
  return r;
}

std::vector<std::string> ChildNames(const IRef<IZvDataTreeNode>& n) {
  std::vector<std::string> r;
  for (auto c = n->GetFirstChild(); c; c = c->GetNext()) r.push_back(S8(c->GetName()));
  return r;
}

// The serializable face of a map (map interfaces stand beside it).
template <class T>
IRef<IZvSerializable> Ser(const IRef<T>& m) {
  return Supports<IZvSerializable>(m);
}

// Counts its destruction.
class TCounted : public TInterfacedObject {
 public:
  // Only a reference to the counter is kept, so the counter must outlive each counted object.
  explicit TCounted(int& d) : fDestroyed(d) {}
  ~TCounted() override { ++fDestroyed; }

 private:
  int& fDestroyed;
};

}  // namespace

TEST(Containers, SplitAndJoin) {
  auto l = TZvStringList::New();
  // An empty piece in the middle is kept, but the one after the last separator is dropped. Each
  // Split replaces what the list held.
  l->Split(u",", u"a,,b,");
  EXPECT_EQ(Items(l), (V{u"a", u"", u"b"}));
  // Spaces and tabs around a piece are trimmed.
  l->Split(u",", u" x ,\ty");
  EXPECT_EQ(Items(l), (V{u"x", u"y"}));
  l->Split(u",", u"   ");
  EXPECT_EQ(l->GetCount(), 0);
  l->Split(u"", u"a,b");  // an empty separator never matches
  EXPECT_EQ(Items(l), (V{u"a,b"}));
  // Join leaves out the blank item together with its separator and brackets.
  EXPECT_EQ(S8(TZvStringList::New({u"a", u" ", u"b"})->Join(u", ", u"[", u"]")), "[a], [b]");
  l->SetTextStr(u"l1\r\nl2");
  EXPECT_EQ(S8(l->GetTextStr()), "l1\r\nl2");
  EXPECT_EQ(S8(TZvIntegerList::New({1, -2})->Join(u";", u"<", u">")), "<1>;<-2>");
}

TEST(Containers, StringSetOperations) {
  // Comparison ignores case by default, yet New keeps both a and A, and Union keeps the receiver's
  // items as they are, adding just those it lacks.
  auto aA = TZvStringList::New({u"a", u"A"});
  EXPECT_EQ(Items(aA->Union(TZvStringList::New({u"a", u"b"}))), (V{u"a", u"A", u"b"}));
  auto ab = TZvStringList::New({u"a", u"b"});
  // A null list acts as an empty one: nothing is shared with it and nothing is taken away by it.
  EXPECT_EQ(ab->Intersection(nullptr)->GetCount(), 0);
  EXPECT_EQ(Items(ab->Complement(nullptr)), (V{u"a", u"b"}));
  EXPECT_EQ(Items(ab->Complement(TZvStringList::New({u"B"}))), (V{u"a"}));
  // Membership follows the asked list's case sensitivity.
  auto cs = TZvStringList::New({u"B"});
  cs->SetCaseSensitive(true);
  // b is looked up in cs, which is case-sensitive and holds only B, so nothing matches; the
  // default list above did match.
  EXPECT_EQ(Items(ab->Intersection(cs)), V{});
  ab->MergeWith(TZvStringList::New({u"B", u"c"}));
  EXPECT_EQ(Items(ab), (V{u"a", u"b", u"c"}));
  // Unlike MergeWith, CopyFrom appends without looking for duplicates, so a second a appears.
  ab->CopyFrom(TZvStringList::New({u"a"}));
  EXPECT_EQ(Items(ab), (V{u"a", u"b", u"c", u"a"}));
  ab->RemoveValue(u"B");
  ab->RemoveValue(u"none");
  EXPECT_EQ(Items(ab), (V{u"a", u"c", u"a"}));
  EXPECT_EQ(Items(TZvIntegerList::New({1, 2, 3})->Union(TZvIntegerList::New({3, 4}))),
            (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Items(TZvIntegerList::New({1, 2, 3})->Intersection(TZvIntegerList::New({3, 1}))),
            (std::vector<int32_t>{1, 3}));
}

TEST(Containers, SortedIntegerListDuplicatesAndSearches) {
  auto l = TZvIntegerList::New();
  l->SetSorted(true);
  l->SetDuplicates(dupIgnore);
  // Add returns the item's index: 3 goes in ahead of 5 and gets 0, and the ignored second 5
  // reports the place of the one already there, 1.
  EXPECT_EQ(l->Add(5), 0);
  EXPECT_EQ(l->Add(3), 0);
  EXPECT_EQ(l->Add(5), 1);
  EXPECT_EQ(Items(l), (std::vector<int32_t>{3, 5}));
  l->SetDuplicates(dupError);
  EXPECT_RAISES(l->Add(5), EZvList, u"Seznam již obsahuje hodnotu 00000005");
  // In a sorted list the value decides the place, so Insert and SetItem, which name an index, are
  // refused and the content stays.
  EXPECT_RAISES(l->Insert(1, 0), EZvList, u"Nelze vkládat do setříděného seznamu.");
  EXPECT_RAISES(l->SetItem(0, 9), EZvList, u"Nelze vkládat do setříděného seznamu.");
  EXPECT_EQ(Items(l), (std::vector<int32_t>{3, 5}));
  l->SetDuplicates(dupAccept);
  EXPECT_EQ(l->Add(5), 1);  // before the first equal item

  IRef<IZvIntegerList> keep = TZvIntegerList::New({5, 1, 3});
  auto* s = dynamic_cast<TZvIntegerList*>(keep.get());
  s->SetSorted(true);
  EXPECT_EQ(Items(keep), (std::vector<int32_t>{1, 3, 5}));
  // In {1, 3, 5} FindFirst gives the index of the first item not below the value and FindLast that
  // of the last item not above it. For the absent 4 these are 2 and 1; below the smallest item
  // FindLast gives -1, and above the largest FindFirst gives the count, 3.
  struct Case {
    int32_t Value;
    bool First, Last;
    int FirstIndex, LastIndex;
  } cases[] = {{4, false, false, 2, 1}, {3, true, true, 1, 1}, {0, false, false, 0, -1}, {9, false, false, 3, 2}};
  for (auto& c : cases) {
    int i = 77;
    EXPECT_EQ(s->FindFirst(c.Value, i), c.First) << c.Value;
    EXPECT_EQ(i, c.FirstIndex) << c.Value;
    EXPECT_EQ(s->FindLast(c.Value, i), c.Last) << c.Value;
    EXPECT_EQ(i, c.LastIndex) << c.Value;
  }
  EXPECT_EQ(keep->IndexOf(4), -1);
  EXPECT_EQ(keep->IndexOf(5), 2);
  EXPECT_THROW(keep->GetItem(3), EListError);
}

TEST(Containers, SortedIntegerListOrdersValuesFarApart) {
  // These values lie further apart than a 32-bit integer can hold: 2000000000 minus -2000000000 is
  // 4000000000, above INT32_MAX. A comparison by subtraction would overflow, and both the order
  // and the searches could go wrong.
  const std::vector<int32_t> added{-2000000000, -1000000000, 0,         1000000000, 2000000000,
                                   1500000000,  -1500000000, INT32_MIN, INT32_MAX};
  auto l = TZvIntegerList::New();
  l->SetSorted(true);
  l->SetDuplicates(dupIgnore);
  for (int32_t v : added) l->Add(v);
  for (int32_t v : added) l->Add(v);  // every one a duplicate now
  std::vector<int32_t> sorted = added;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(Items(l), sorted);
  auto* s = dynamic_cast<TZvIntegerList*>(l.get());
  for (size_t k = 0; k < sorted.size(); ++k) {
    int i = -1;
    EXPECT_TRUE(s->FindFirst(sorted[k], i)) << sorted[k];
    EXPECT_EQ(i, static_cast<int>(k)) << sorted[k];
  }
  // Sorting a filled list takes the same order.
  auto u = TZvIntegerList::New({INT32_MAX, 0, INT32_MIN, 1, -1});
  dynamic_cast<TZvIntegerList*>(u.get())->SetSorted(true);
  EXPECT_EQ(Items(u), (std::vector<int32_t>{INT32_MIN, -1, 0, 1, INT32_MAX}));
}

TEST(Containers, SavedFormsAndMarshalling) {
  auto l = TZvIntegerList::New({-1, 7});
  // Differs from what loading sets, so the reset is visible below. SameAs still holds, as it does
  // not count the duplicates rule.
  l->SetDuplicates(dupIgnore);
  auto root = ZvCreateBinaryDataTree();
  ZvMarshal().Save(root, u"L", l);
  auto node = root->GetChild(u"L");
  EXPECT_EQ(S8(node->ReadStringAttribute(u"ClassID", u"")), "IntegerList");
  EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"Item", "Item"}));
  EXPECT_EQ(node->GetFirstChild()->GetAsInteger(), -1);
  auto back = Supports<IZvIntegerList>(ZvMarshal().Load(node));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->SameAs(l));
  EXPECT_EQ(back->GetDuplicates(), dupAccept);  // loading resets the rule
  EXPECT_FALSE(back->SameAs(TZvIntegerList::New({-1})));

  // Identity queries by interface identifier answer the same object.
  void* p = nullptr;
  ASSERT_EQ(back->QueryInterface(IZvCommonList::IID, &p), S_OK);
  // QueryInterface hands out a pointer with a reference already counted. Adopt takes that one over
  // without adding another, so it is released exactly once.
  IRef<IZvCommonList> common = IRef<IZvCommonList>::Adopt(static_cast<IZvCommonList*>(p));
  EXPECT_EQ(common->GetCount(), 2);
  EXPECT_EQ(back->QueryInterface(IZvStringList::IID, &p), E_NOINTERFACE);
  ASSERT_EQ(Ser(TZvPointerMap::New())->QueryInterface(IZvPointerMap::IID, &p), S_OK);
  IRef<IZvPointerMap>::Adopt(static_cast<IZvPointerMap*>(p));

  EXPECT_EQ(S8(TZvStringList::New()->GetClassID()), "StringList");
  auto s1 = TZvStringList::New({u"a"}), s2 = TZvStringList::New({u"a"});
  // Equal content is not enough for string lists, unlike integer lists, so the clone below is
  // compared by its items.
  EXPECT_FALSE(s1->SameAs(s2));
  auto sl = Supports<IZvStringList>(ZvMarshal().CloneObject(TZvStringList::New({u"x", u"ž"})));
  ASSERT_TRUE(sl);
  EXPECT_EQ(Items(sl), (V{u"x", u"ž"}));

  const TGUID g{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  auto gl = TZvGUIDList::New();
  gl->Add(g);
  auto gn = ZvCreateBinaryDataTree();
  gl->Save(gn);
  EXPECT_EQ(gn->GetFirstChild()->GetAsString(), ZRLGuid::Pack(g));
  auto gback = Supports<IZvGUIDList>(ZvMarshal().CloneObject(gl));
  EXPECT_TRUE(gback->GetItem(0) == g);
  EXPECT_EQ(gback->IndexOf(g), 0);

  struct Box {
    IRef<IZvSerializable> Value;
    const char* ClassID;
  } boxes[] = {{TZvInteger::New(-3), "Integer"},
               {TZvInt64::New(int64_t(1) << 40), "Int64"},
               {TZvBoolean::New(true), "Boolean"},
               {TZvString::New(u"ž"), "String"}};
  for (auto& b : boxes) {
    auto n = ZvCreateBinaryDataTree();
    ZvMarshal().Save(n, b.Value);
    EXPECT_EQ(S8(n->ReadStringAttribute(u"ClassID", u"")), b.ClassID);
    auto c = ZvMarshal().Load(n);
    EXPECT_EQ(S8(c->GetClassID()), b.ClassID);
    EXPECT_FALSE(c->SameAs(b.Value));  // single values are never SameAs
  }
  // 1 shifted by 40 does not fit in 32 bits, so a cut to a 32-bit integer on the way would show.
  EXPECT_EQ(Supports<IZvInt64>(ZvMarshal().CloneObject(boxes[1].Value))->GetValue(), int64_t(1) << 40);
  EXPECT_EQ(S8(Supports<IZvString>(ZvMarshal().CloneObject(boxes[3].Value))->GetValue()), "ž");
  // NewOrNil gives null when the value equals the default. Strings are compared with case here, so
  // a against A still makes an object.
  EXPECT_EQ(TZvInteger::NewOrNil(5, 5), nullptr);
  EXPECT_EQ(TZvString::NewOrNil(u"a", u"A")->GetValue(), u"a");
}

TEST(Containers, MapsSaveInPairs) {
  auto m = TZvPointerMap::New();
  m->Add(u"k1", TZvIntegerList::Box(1));
  m->Add(u"k2", TZvIntegerList::Box(2));
  m->Add(u"K1", TZvIntegerList::Box(9));  // present already: not added, value kept
  EXPECT_EQ(m->GetCount(), 2);
  EXPECT_EQ(m->GetValue(u"K1"), TZvIntegerList::Box(1));
  EXPECT_EQ(m->GetValue(u"none"), nullptr);
  auto root = ZvCreateBinaryDataTree();
  ZvMarshal().Save(root, u"M", Ser(m));
  auto node = root->GetChild(u"M");
  EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"Key", "Value", "Key", "Value"}));
  // A key without its value gives 0; other children are skipped.
  node->AddChild(u"Other")->SetAsInteger(5);
  node->AddChild(u"Key")->SetAsString(u"k3");
  auto back = Supports<IZvPointerMap>(ZvMarshal().Load(node));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetCount(), 3);
  EXPECT_EQ(S8(back->GetKey(1)), "k2");
  EXPECT_EQ(back->GetItem(1), TZvIntegerList::Box(2));
  EXPECT_EQ(back->GetValue(u"k3"), nullptr);
  EXPECT_EQ(back->RemoveKey(u"K2"), TZvIntegerList::Box(2));
  EXPECT_EQ(Items(back->GetAllKeys()), (V{u"k1", u"k3"}));

  // A serializable map keeps each value under "Value"/"Object".
  auto sm = Supports<IZvSerializableMap>(ZvMarshal().CreateObject(u"SerializableMap"));
  sm->Add(u"a", TZvIntegerList::New({4}));
  // A null value still gets its Value node, which keeps the pairs complete, and comes back as
  // null.
  sm->Add(u"none", nullptr);
  auto sn = ZvCreateBinaryDataTree();
  Ser(sm)->Save(sn);
  EXPECT_EQ(ChildNames(sn), (std::vector<std::string>{"Key", "Value", "Key", "Value"}));
  EXPECT_EQ(ChildNames(sn->GetFirstChild()->GetNext()), std::vector<std::string>{"Object"});
  auto sback = Supports<IZvSerializableMap>(ZvMarshal().CloneObject(Ser(sm)));
  EXPECT_TRUE(sback->GetValue(u"a")->SameAs(TZvIntegerList::New({4})));
  EXPECT_EQ(sback->GetValue(u"none"), nullptr);
}

TEST(Containers, InterfaceVariantsRefuseContentAndOwnTheirReferences) {
  auto il = TZvInterfaceList::New();
  auto n = ZvCreateBinaryDataTree();
  il->Save(n);  // empty: nothing, no error
  EXPECT_FALSE(n->GetFirstChild());
  int destroyed = 0;
  {
    IRef<IInterface> o = MakeObj<TCounted>(destroyed);
    il->Add(o);
    il->Add(MakeObj<TCounted>(destroyed));
  }
  EXPECT_EQ(destroyed, 0);
  // Save adds the Item node before it finds that the object cannot be serialized and stops there,
  // so n is left with one Item although the list holds two.
  EXPECT_RAISES(il->Save(n), EZvList, u"Interface objekt nepodporuje serializaci");
  EXPECT_EQ(ChildNames(n), std::vector<std::string>{"Item"});
  EXPECT_RAISES(TZvInterfaceList::New()->Load(n), EZvList, u"Interface objekt nepodporuje deserializaci");
  // The list holds three objects from here, and each step below lets go of one: Remove,
  // RemoveValue and then SetItem, which swaps in a new object.
  il->Add(MakeObj<TCounted>(destroyed));
  {
    IRef<IInterface> taken = il->Remove(0);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);  // freed once the caller let go
  il->RemoveValue(il->GetItem(0));
  EXPECT_EQ(destroyed, 2);
  il->SetItem(0, MakeObj<TCounted>(destroyed));
  EXPECT_EQ(destroyed, 3);
  il->Add(MakeObj<TCounted>(destroyed));
  // Two objects are left, the one SetItem put in and the one just added, so the count goes from 3
  // to 5.
  il->Clear();
  EXPECT_EQ(destroyed, 5);
  il->Add(MakeObj<TCounted>(destroyed));
  // The list was declared before the counter, so it must let go here, while the counter still
  // exists.
  il = nullptr;  // destroying the list releases what it holds
  EXPECT_EQ(destroyed, 6);

  auto im = TZvInterfaceMap::New();
  im->Add(u"a", MakeObj<TCounted>(destroyed));
  im->SetValue(u"A", MakeObj<TCounted>(destroyed));  // replaces: the old one goes
  EXPECT_EQ(destroyed, 7);
  EXPECT_RAISES(Ser(im)->Save(ZvCreateBinaryDataTree()), EZvList, u"Interface objekt nepodporuje serializaci");
  im = nullptr;
  EXPECT_EQ(destroyed, 8);

  auto cm = TZvClassMap::New();
  auto cn = ZvCreateBinaryDataTree();
  Ser(cm)->Save(cn);
  cm->Add(u"x", reinterpret_cast<TZvClassRef>(&destroyed));
  EXPECT_RAISES(Ser(cm)->Save(cn), EZvList, u"Interface objekt nepodporuje serializaci");
  // As with the list, the nodes are written before the refusal, and Load refuses them in turn.
  EXPECT_EQ(ChildNames(cn), (std::vector<std::string>{"Key", "Value"}));
  EXPECT_RAISES(Ser(cm)->Load(cn), EZvList, u"Interface objekt nepodporuje deserializaci");
}

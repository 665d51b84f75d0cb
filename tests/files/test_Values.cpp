#include "Classes.h"
#include "StringList.h"
#include "TestSupport.h"
#include "iZRLGuids.h"
#include "uDataTree.h"
#include "uValue.h"
#include "uXMLTree.h"

namespace {

std::vector<int> Ints(const IRef<IZvValueList>& l) {
  std::vector<int> r;
  for (int i = 0; i < l->GetCount(); ++i) r.push_back(l->GetItem(i)->GetAsInteger());
  return r;
}

struct CountingListener : TInterfacedObject, IZvValueEventListener {
  int calls = 0;
  void Receive(const IRef<IZvValueEvent>& e) override {
    EXPECT_EQ(e->GetCode(), 1);
    ++calls;
  }
};

}  // namespace

TEST(Values, ConversionsAtTheEdges) {
  auto s = ZvValueOf(u"12x");
  EXPECT_EQ(s->GetAsInteger(), 0);
  EXPECT_EQ(s->GetAsFloat(), 0.0);
  s->SetAsString(u"tRUe");
  EXPECT_TRUE(s->GetAsBoolean());
  s->SetAsString(u"1");
  EXPECT_FALSE(s->GetAsBoolean());

  auto i = ZvCreateValue(valInteger);
  i->SetAsFloat(-2.7);
  EXPECT_EQ(i->GetAsInteger(), -2);
  i->SetAsInteger(std::numeric_limits<int32_t>::min());
  EXPECT_LT(i->CompareWith(ZvValueOf(std::numeric_limits<int32_t>::max())), 0);

  auto f = ZvValueOf(0.0000004);
  EXPECT_FALSE(f->GetAsBoolean());
  EXPECT_FALSE(f->HasDefaultValue());

  EXPECT_EQ(ZvValueOf(true)->CompareWith(ZvValueOf(5)), 0);

  TGUID g = ZRLGuid::CreateNew();
  auto gv = ZvValueOf(g);
  EXPECT_EQ(gv->GetAsString().size(), 26u);
  EXPECT_EQ(ZvValueOf(gv->GetAsString())->GetAsGUID(), g);

  auto b1 = ZvCreateValue(valBinaryData), b2 = ZvCreateValue(valBinaryData);
  b1->SetAsBinary({1, 2});
  b2->SetAsBinary({1, 2});
  EXPECT_EQ(b1->CompareWith(b2), 0);
  b2->SetAsBinary({1, 3});
  EXPECT_EQ(b1->CompareWith(b2), 1);
  EXPECT_EQ(b2->CompareWith(b1), 1);

  auto l = ZvCreateValue(valList);
  EXPECT_EQ(l->GetAsInteger(), 0);
  EXPECT_EQ(l->GetAsString(), u"");
  EXPECT_EQ(l->GetAsGUID(), TGUID{});
  EXPECT_TRUE(l->GetAsBinary().empty());
  l->SetAsInteger(5);
  ASSERT_EQ(l->GetAsList()->GetCount(), 1);
  EXPECT_EQ(l->GetAsList()->GetItem(0)->GetDataType(), valInteger);
  EXPECT_EQ(l->GetAsInteger(), 5);
  auto td = ZvCreateValue(valTextData);
  td->SetAsString(u"t");
  auto tc = td->Clone();
  EXPECT_EQ(tc->GetDataType(), valTextData);
  EXPECT_EQ(tc->GetAsString(), u"t");
  // Every value presents itself as a one-item list of its own type.
  auto one = ZvValueOf(u"ab")->GetAsList();
  ASSERT_EQ(one->GetCount(), 1);
  EXPECT_EQ(one->GetItem(0)->GetAsString(), u"ab");
}

TEST(Values, StreamForm) {
  TMemoryStream ms;
  ZvValueOf(u"ab")->SaveToStream(&ms);
  ASSERT_EQ(ms.GetSize(), 4);
  const uint8_t* p = ms.Memory();
  EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{0x61, 0x00, 0x62, 0x00}));
  ms.Seek(0, soBeginning);
  auto back = ZvCreateValue(valTextData);
  back->LoadFromStream(&ms);
  EXPECT_EQ(back->GetAsString(), u"ab");

  TMemoryStream is;
  ZvValueOf(-2)->SaveToStream(&is);
  p = is.Memory();
  EXPECT_EQ(std::vector<uint8_t>(p, p + 4), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
  is.Seek(0, soBeginning);
  auto i = ZvCreateValue(valInteger);
  i->LoadFromStream(&is);
  EXPECT_EQ(i->GetAsInteger(), -2);
  EXPECT_THROW(i->LoadFromStream(&is), EReadError);
}

TEST(Values, ListenersSeeEveryChangeAndWeakly) {
  auto v = ZvCreateValue(valInteger);
  auto l = MakeObj<CountingListener>();
  IRef<IZvValueEventListener> li(l);
  v->AddListener(li);
  v->AddListener(li);
  v->SetAsInteger(3);
  v->SetAsInteger(3);
  EXPECT_EQ(l->calls, 4);  // twice per change, also for the same value
  v->RemoveListener(li);
  v->SetAsInteger(4);
  EXPECT_EQ(l->calls, 4);
  v->ResetToDefaultValue();
  EXPECT_EQ(l->calls, 4);
  // The value holds no count on its listener.
  int before = l->RefCount();
  v->AddListener(li);
  EXPECT_EQ(l->RefCount(), before);
  v->RemoveListener(li);
}

TEST(Values, NoEventReachesAFreedList) {
  auto v = ZvValueOf(5);
  auto replaced = ZvValueOf(6);
  {
    auto list = ZvCreateValueList();
    list->SetSorted(true);
    list->Add(v);
    list->Add(replaced);
    list->SetItem(1, ZvValueOf(8));
  }
  v->SetAsInteger(7);  // under the sanitizers a call into the freed list would show
  replaced->SetAsInteger(1);
  SUCCEED();
}

TEST(ValueLists, SortedDuplicatesPolicy) {
  auto l = ZvCreateValueList();
  l->SetSorted(true);
  l->SetDuplicates(dupError);
  l->Add(5);
  EXPECT_RAISES(l->Add(5), Exception, u"Duplicitní hodnota \"5\" v seznamu");
  EXPECT_EQ(l->GetCount(), 1);
  l->Add(3);
  EXPECT_EQ(Ints(l), (std::vector<int>{3, 5}));
  // A new value is placed by its default first, then moves when set.
  l->Add(valInteger)->SetAsInteger(9);
  EXPECT_EQ(Ints(l), (std::vector<int>{3, 5, 9}));
  l->Add(0);
  EXPECT_RAISES(l->Add(valInteger), Exception, u"Duplicitní hodnota \"0\" v seznamu");

  auto ig = ZvCreateValueList();
  ig->SetSorted(true);
  ig->Add(0);
  auto outside = ig->Add(valInteger);  // its default 0 counts as a duplicate
  outside->SetAsInteger(4);
  EXPECT_EQ(Ints(ig), (std::vector<int>{0}));

  auto acc = ZvCreateValueList();
  acc->SetSorted(true);
  acc->SetDuplicates(dupAccept);
  auto first = ZvValueOf(2);
  acc->Add(first);
  auto second = ZvValueOf(2);
  acc->Add(second);
  EXPECT_EQ(acc->GetItem(0).get(), second.get());
}

TEST(ValueLists, ChangedValueMovesToItsPlace) {
  auto l = ZvCreateValueList();
  l->SetSorted(true);
  for (int v : {9, 1, 4}) l->Add(v);
  EXPECT_EQ(Ints(l), (std::vector<int>{1, 4, 9}));
  l->GetItem(0)->SetAsInteger(7);
  EXPECT_EQ(Ints(l), (std::vector<int>{4, 7, 9}));
  // A value taken out no longer moves anything.
  auto gone = l->Remove(0);
  gone->SetAsInteger(100);
  EXPECT_EQ(Ints(l), (std::vector<int>{7, 9}));
}

TEST(ValueLists, SearchingAndMisuse) {
  auto l = ZvCreateValueList();
  l->Add(u"x");
  l->Add(u"5");
  EXPECT_EQ(l->IndexOf(ZvValueOf(5)), 1);
  EXPECT_EQ(l->IndexOf(nullptr), -1);
  EXPECT_EQ(l->AsString(u", "), u"x, 5");
  EXPECT_EQ(ZvCreateValueList()->AsString(u", "), u"");
  l->SetSorted(true);
  EXPECT_THROW(l->Insert(1, 0), EAssertionFailed);
  EXPECT_THROW(l->Exchange(0, 1), EAssertionFailed);
  EXPECT_THROW(l->GetItem(5), EArgumentOutOfRangeException);

  auto c = ZvCreateValueList();
  c->SetSorted(true);
  c->SetDuplicates(dupError);
  c->Add(2);
  c->Add(1);
  auto k = c->Clone();
  EXPECT_FALSE(k->GetSorted());
  EXPECT_EQ(k->GetDuplicates(), dupIgnore);
  EXPECT_EQ(Ints(k), (std::vector<int>{1, 2}));
  EXPECT_NE(k->GetItem(0).get(), c->GetItem(0).get());
}

TEST(ValueLists, StringsForm) {
  TStringList sl;
  sl.Add(u"old");
  auto l = ZvCreateValueList();
  l->Add(1);
  l->Add(u"two");
  l->SaveToStrings(&sl);
  EXPECT_EQ(sl.Count(), 3);
  EXPECT_EQ(sl.Strings(1), u"1");
  l->LoadFromStrings(&sl);
  EXPECT_EQ(l->AsString(u"|"), u"old|1|two");
  EXPECT_EQ(l->GetItem(1)->GetDataType(), valString);
  l->LoadFromStrings(nullptr);
  EXPECT_EQ(l->GetCount(), 0);
}

namespace {
IRef<IZvValueList> Nested() {
  auto inner = ZvCreateValueList();
  inner->Add(1.5);
  auto l = ZvCreateValueList();
  l->Add(12);
  l->Add(u"ab");
  l->Add(inner);
  return l;
}
void ExpectNested(const IRef<IZvValueList>& l) {
  ASSERT_EQ(l->GetCount(), 3);
  EXPECT_EQ(l->GetItem(0)->GetDataType(), valInteger);
  EXPECT_EQ(l->GetItem(0)->GetAsInteger(), 12);
  EXPECT_EQ(l->GetItem(1)->GetAsString(), u"ab");
  ASSERT_EQ(l->GetItem(2)->GetDataType(), valList);
  auto in = l->GetItem(2)->GetAsList();
  ASSERT_EQ(in->GetCount(), 1);
  EXPECT_EQ(in->GetItem(0)->GetDataType(), valFloat);
  EXPECT_EQ(in->GetItem(0)->GetAsFloat(), 1.5);
}
}  // namespace

// A sorted list judges a loaded value by what it holds, not by the default
// it starts from: a list already holding 0 or the empty text loses nothing.
TEST(ValueLists, SortedListLoadsEveryValue) {
  auto source = ZvCreateValueList();
  for (int v : {0, 7, 3}) source->Add(v);
  TZvXMLTree x;
  x.NewRootElement(u"Root");
  source->SaveToXML(&x);
  auto tree = ZvCreateBinaryDataTree();
  source->SaveToTree(tree);
  TStringList lines;
  for (const char16_t* t : {u"", u"b", u"a"}) lines.Add(t);
  for (TDuplicates d : {dupIgnore, dupError}) {
    auto l = ZvCreateValueList();
    l->SetSorted(true);
    l->SetDuplicates(d);
    l->LoadFromXML(&x);
    EXPECT_EQ(Ints(l), (std::vector<int>{0, 3, 7})) << d;
    l->Clear();
    l->LoadFromTree(tree);
    EXPECT_EQ(Ints(l), (std::vector<int>{0, 3, 7})) << d;
    l->LoadFromStrings(&lines);
    EXPECT_EQ(l->AsString(u"|"), u"|a|b") << d;
  }
  // A duplicate that is one in the file still counts as one.
  auto strict = ZvCreateValueList();
  strict->SetSorted(true);
  strict->SetDuplicates(dupError);
  lines.Add(u"a");
  EXPECT_RAISES(strict->LoadFromStrings(&lines), Exception, u"Duplicitní hodnota \"a\" v seznamu");
}

TEST(ValueLists, XMLFormKeepsNestingAndPosition) {
  TZvXMLTree x;
  x.NewRootElement(u"Root");
  Nested()->SaveToXML(&x);
  EXPECT_EQ(x.GetElementName(), u"Root");
  ASSERT_TRUE(x.GoToFirstChildElement());
  EXPECT_EQ(x.GetAttribute(u"type"), u"Integer");
  EXPECT_EQ(x.GetElementText(), u"12");
  ASSERT_TRUE(x.GoToNextSiblingElement());
  ASSERT_TRUE(x.GoToNextSiblingElement());
  EXPECT_EQ(x.GetAttribute(u"type"), u"List");
  ASSERT_TRUE(x.GoToFirstChildElement());
  EXPECT_EQ(x.GetAttribute(u"type"), u"Float");
  EXPECT_EQ(x.GetElementText(), u"1.5");
  x.GoToRootElement();

  auto back = ZvCreateValueList();
  back->Add(99);
  back->LoadFromXML(&x);
  EXPECT_EQ(x.GetElementName(), u"Root");
  ExpectNested(back);

  // Binary values have no XML text.
  auto bin = ZvCreateValueList();
  bin->Add(valBinaryData)->SetAsBinary({1, 2, 3});
  TZvXMLTree bx;
  bx.NewRootElement(u"R");
  bin->SaveToXML(&bx);
  bin->LoadFromXML(&bx);
  EXPECT_TRUE(bin->GetItem(0)->GetAsBinary().empty());

  TZvXMLTree bad;
  bad.NewRootElement(u"R");
  bad.NewChildElement(u"Item");
  bad.GoToRootElement();
  EXPECT_THROW(back->LoadFromXML(&bad), EAssertionFailed);
  EXPECT_EQ(bad.GetElementName(), u"R");
}

TEST(ValueLists, TreeFormKeepsNestingAndBytes) {
  auto root = ZvCreateBinaryDataTree();
  auto l = Nested();
  l->Add(valBinaryData)->SetAsBinary({0, 255, 7});
  l->SaveToTree(root);
  auto back = ZvCreateValueList();
  back->LoadFromTree(root);
  EXPECT_EQ(back->GetCount(), 4);
  EXPECT_EQ(back->GetItem(3)->GetAsBinary(), (TBytes{0, 255, 7}));
  back->Remove(3);
  ExpectNested(back);
  back->LoadFromTree(root);  // appends
  EXPECT_EQ(back->GetCount(), 7);
  back->LoadFromTree(nullptr);
  EXPECT_EQ(back->GetCount(), 0);
}

// Buckets: conversions between the value kinds, and the owner protocol of
// containers and the basic collection.
#include "FloatFormat.h"
#include "TestSupport.h"
#include "uBuckets.h"
#include "uError.h"

namespace {

class TKeyedBucket : public TZvBucket {
 public:
  using TZvBucket::TZvBucket;
  TZvBucketClass GetClass() const override { return ZvBucketClassOf<TKeyedBucket>(); }
};

// Returns the code of a ZvError raised by f, or 0 if there is none, and copies its text to message
// when one is given. Without an error message keeps its old content.
int ErrorCode(const std::function<void()>& f, UnicodeString* message = nullptr) {
  try {
    f();
  } catch (const ZvError& e) {
    if (message) *message = e.Message();
    EXPECT_EQ(e.Severity(), esFatal);
    return e.ErrorCode();
  }
  return 0;
}

// Makes a bucket of one value. The caller owns the raw pointer until a collection takes it over by
// Add.
TZvBucket* B(const TZvVarData& d) { return ZvConstDataEx(ZvBucketClassOf<TZvBucket>(), {d}); }

}  // namespace

TEST(Buckets, ValuesAndConversions) {
  std::unique_ptr<TZvBucket> s;
  {
    // The source text is changed and then goes out of scope, so the bucket must hold its own copy.
    AnsiString source = "abc";
    s.reset(B(TZvVarData::ShortString(source)));
    source = "xyz";
  }
  EXPECT_EQ(S8(s->AsString()), "abc");

  // A floating value rounds only where an integer is asked for; as a
  // float or a variant it keeps its fraction.
  struct Case {
    double Value;
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 2.6
    // simply goes to 3.
    int32_t Integer;
  } cases[] = {{2.5, 2}, {2.6, 3}, {3.5, 4}, {-2.5, -2}};
  for (auto& c : cases) {
    std::unique_ptr<TZvBucket> b(B(TZvVarData::Extended(c.Value)));
    EXPECT_EQ(b->AsInteger(), c.Integer) << c.Value;
    EXPECT_EQ(b->AsExtended(), c.Value) << c.Value;
    EXPECT_EQ(b->AsVariant().AsDouble(), c.Value) << c.Value;
    EXPECT_EQ(S8(b->AsString()), S8(FloatToStr(c.Value))) << c.Value;
  }
  std::unique_ptr<TZvBucket> huge(B(TZvVarData::Extended(1e300)));
  EXPECT_THROW(huge->AsInteger(), EIntOverflow);  // never a cut value
  EXPECT_EQ(huge->AsVariant().AsDouble(), 1e300);
  EXPECT_ANY_THROW(huge->AsCurrency());
  // Currency counts ten-thousandths, so 0.00005 is half a unit and goes to the even 0, whereas the
  // integer 7 becomes 70000.
  std::unique_ptr<TZvBucket> ext(B(TZvVarData::Extended(0.00005)));
  EXPECT_EQ(ext->AsCurrency().Scaled, 0);  // to the nearest unit, halves to even
  std::unique_ptr<TZvBucket> i(B(TZvVarData::Integer(7)));
  EXPECT_EQ(i->AsCurrency().Scaled, 70000);
  EXPECT_EQ(S8(i->AsString()), "7");
  std::unique_ptr<TZvBucket> cur(B(TZvVarData::CurrencyOf(Currency::FromScaled(12345))));
  EXPECT_DOUBLE_EQ(cur->AsExtended(), 1.2345);
  std::unique_ptr<TZvBucket> ch(B(TZvVarData::Char('\x9E')));  // "ž" in code page 1250
  EXPECT_EQ(ch->AsInteger(), 0x9E);
  EXPECT_EQ(S8(ch->AsString()), "ž");
  std::unique_ptr<TZvBucket> t(B(TZvVarData::Boolean(true)));
  EXPECT_EQ(S8(t->AsString()), "true");
  EXPECT_EQ(t->AsVariant().AsBoolean(), true);
  std::unique_ptr<TZvBucket> v(B(TZvVarData::VariantOf(Variant(u"12"))));
  EXPECT_EQ(v->AsInteger(), 12);

  UnicodeString msg;
  // Both failures share code 1001, so the text is what tells them apart.
  EXPECT_EQ(ErrorCode([&] { i->AsPointer(); }, &msg), 1001);
  EXPECT_EQ(S8(msg), "BucketConvert not possible to have pointers coded as variant integer");
  EXPECT_EQ(ErrorCode([&] { i->AsBoolean(); }, &msg), 1001);
  EXPECT_EQ(S8(msg), "BucketConvert");
  std::unique_ptr<TZvBucket> big(B(TZvVarData::Int64(1)));
  EXPECT_EQ(ErrorCode([&] { big->Key(); }), 1001);  // no text for a 64-bit integer
  EXPECT_EQ(ErrorCode([&] { t->AsWideChar(); }), 1001);

  int destroyed = 0;
  struct TCounted : TInterfacedObject {
    int& d;
    explicit TCounted(int& x) : d(x) {}
    ~TCounted() override { ++d; }
  };
  {
    // The temporary reference from MakeObj ends with this statement; from then on the bucket alone
    // keeps the object alive. Clone adds a second reference to the same object, so one destruction
    // is counted, after both buckets are gone.
    std::unique_ptr<TZvBucket> intf(B(TZvVarData::Interface(MakeObj<TCounted>(destroyed))));
    EXPECT_EQ(destroyed, 0);  // held with a reference
    std::unique_ptr<TZvBucket> copy(intf->Clone());
    EXPECT_EQ(copy->AsInterface().get(), intf->AsInterface().get());
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(Buckets, CollectionsOwnTheirBuckets) {
  TZvBasicCollection a, b;
  int changes = 0;
  std::vector<TZvBucketEventType> events;
  b.OnChange = [&](TObject*) { ++changes; };
  // The handlers sit on b alone, so the events list shows the insertion into b and nothing of x
  // leaving a.
  b.SetOnBucketNotify([&](TZvBucket*, TZvBucketEventType e) { events.push_back(e); });
  TZvBucket* x = B(TZvVarData::UnicodeStr(u"x"));
  a.Add(x);
  EXPECT_EQ(x->Owner(), &a);
  b.Add(x);  // moves: out of a's list, b owns it
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(b.Count(), 1);
  EXPECT_EQ(x->Owner(), &b);
  EXPECT_EQ(events, std::vector<TZvBucketEventType>{beInsert});
  b.Delete(0);  // frees it (ASan would see a leak otherwise)
  EXPECT_EQ(b.Count(), 0);

  for (const char16_t* k : {u"k", u"K", u"k"}) b.Add(B(TZvVarData::UnicodeStr(k)));
  // With equal keys ItemByKey returns the first, here index 0 rather than 2.
  EXPECT_EQ(b.ItemByKey(u"k"), b.GetBucket(0));
  EXPECT_EQ(b.ItemByKey(u"K"), b.GetBucket(1));
  b.Delete(1);
  EXPECT_EQ(b.ItemByKey(u"K"), nullptr);  // case matters
  delete b.GetBucket(0);  // freed by other code: it leaves the list
  EXPECT_EQ(b.Count(), 1);
  // -1 means not found, and ownership stays with the caller, hence the delete on the next line.
  EXPECT_EQ(b.Remove(x = B(TZvVarData::Integer(1))), -1);  // not in the list: left alone
  delete x;

  b.Clear();
  for (int k : {3, 1, 2}) b.Add(B(TZvVarData::Integer(k)));
  // Reset after the three additions, so that the 3 below comes from Clear alone: one change per
  // item.
  changes = 0;
  b.Clear();
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_THROW(b.First(), EArgumentOutOfRangeException);
}

TEST(Buckets, CloneSortAndComparer) {
  TZvBasicCollection c;
  // Each bucket holds two values; the text, given first, is its key.
  for (const char16_t* k : {u"čaj", u"beta", u"alfa"})
    c.Add(ZvConstDataEx(ZvBucketClassOf<TKeyedBucket>(), {TZvVarData::UnicodeStr(k), TZvVarData::Integer(9)}));
  auto copy = c.Clone();
  ASSERT_EQ(copy->Count(), 3);
  EXPECT_NE(dynamic_cast<TZvBasicCollection*>(copy.get()), nullptr);
  EXPECT_NE(dynamic_cast<TKeyedBucket*>(copy->GetBucket(0)), nullptr);
  EXPECT_NE(copy->GetBucket(0), c.GetBucket(0));
  // The cloned buckets keep their class and belong to the copy, not to c.
  EXPECT_EQ(copy->GetBucket(0)->Owner(), copy.get());
  c.Sort();
  EXPECT_EQ(S8(c.GetBucket(0)->Key() + c.GetBucket(1)->Key() + c.GetBucket(2)->Key()), "alfabetačaj");
  c.ImportContainer(copy.get());
  EXPECT_EQ(c.Count(), 6);
  EXPECT_RAISES(TZvBasicCollection::TZvBucketKeyComparer(), Exception,
                u"TZvBasicCollection.TZvBucketKeyComparer cannot be created directly");
}

/*
 * Checks that a Variant viewed as a TVarData record shows the right type and value, and that the
 * view takes no reference of its own.
 */
#include "TestSupport.h"
#include "iZRLTypeCasts.h"

namespace {
struct Thing : TInterfacedObject {};
}  // namespace

TEST(VariantCasts, RecordViewAddsNoReference) {
  IRef<IInterface> thing = MakeObj<Thing>();
  auto* obj = dynamic_cast<Thing*>(thing.get());
  Variant held(thing);
  // The count is read after held has been made, so a difference later can come from the conversion
  // alone.
  int32_t before = obj->RefCount();
  TVarData d = ZRLTypeCast::VariantToTVarData(held);
  EXPECT_EQ(d.VType, varUnknown);
  EXPECT_EQ(d.VUnknown, thing.get());
  EXPECT_EQ(obj->RefCount(), before);

  Variant text(UnicodeString(u"abc"));
  d = ZRLTypeCast::OLEVariantToTVarData(text);
  EXPECT_EQ(d.VType, varUString);
  ASSERT_NE(d.VString, nullptr);
  EXPECT_EQ(S8(*d.VString), "abc");
  struct Case {
    Variant v;
    TVarType type;
    int64_t i;
    double f;
  } cases[] = {{Variant(int32_t(-7)), varInteger, -7, 0}, {Variant(true), varBoolean, 1, 0},
               {Variant(Currency{12345}), varCurrency, 12345, 0}, {Variant(2.5), varDouble, 0, 2.5}};
  // A currency arrives as its scaled integer and a boolean as 1; the text pointer stays null.
  for (const auto& c : cases) {
    d = ZRLTypeCast::VariantToTVarData(c.v);
    EXPECT_EQ(d.VType, c.type);
    if (c.type == varDouble) {
      EXPECT_EQ(d.VDouble, c.f);
    }
    else EXPECT_EQ(d.VInt64, c.i);
    EXPECT_EQ(d.VString, nullptr);
  }
}

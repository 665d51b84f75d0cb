// Variants, the variant helpers, holders and property access.
#include "NumericLocale.h"
#include "TestSupport.h"
#include "iRc.h"
#include "iZRLProperties.h"
#include "uParams.h"

// Checks how a Variant converts between types, how the text and array helpers build new values,
// when a counted holder lets its object go, and how properties are reached by name. Failures come
// in two manners: a conversion that can't be done raises EVariantError, while StrToVar answers
// false and a missing property gives a neutral value. Expected number texts are written with a
// decimal comma.
TEST(VariantType, ConversionsAndTypeCodes) {
  // The scaled integer counts ten-thousandths: 125000 / 10000 = 12.5.
  Variant c = Variant::FromCurrencyScaled(125000);
  EXPECT_EQ(c.VarType(), varCurrency);
  EXPECT_EQ(c.AsDouble(), 12.5);
  EXPECT_EQ(c.AsString(), u"12,5");
  // 0.00025 * 10000 is 2.5, and the half goes to the even 2, not up to 3.
  EXPECT_EQ(Variant(0.00025).AsCurrency().Scaled, 2);
  EXPECT_EQ(Variant(u"12").AsInteger(), 12);
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // halves to even
  EXPECT_EQ(Variant::FromDate(45000.5).AsString(), u"15.3.2023 12:00:00");
  EXPECT_RAISES(Variant(u"x").AsInteger(), EVariantError,
                u"Could not convert variant of type (UnicodeString) into type (Int64)");
  EXPECT_THROW(Variant::Null().AsString(), EVariantError);
  EXPECT_EQ(VarToStr(Variant::Null()), u"");
  // Numbers of different types compare by value, but Empty and Null are distinct states.
  EXPECT_TRUE(Variant(1) == Variant(1.0));
  EXPECT_FALSE(Variant() == Variant::Null());
  Variant bytes = VarArrayFromBytes({1, 2});
  Variant copy = bytes;
  copy.SetElement(0, Variant(9));
  EXPECT_EQ(bytes.GetElement(0).AsInteger(), 1);  // arrays copy by value
  EXPECT_EQ(VarTypeAsText(bytes.VarType()), u"Array Byte");
}

// A host whose numeric locale writes a decimal comma changes nothing: texts
// read and write with the settings' separator, as under the C locale.
TEST(VariantType, TextsOfNumbersUnderAHostsNumericLocale) {
  TCzechNumericLocale czech;
  SKIP_UNLESS_CZECH_NUMBERS(czech);
  // Comma and point are both read as the decimal sign; writing gives the comma.
  EXPECT_EQ(Variant(u"12,5").AsDouble(), 12.5);
  EXPECT_EQ(Variant(u"-0.25").AsDouble(), -0.25);
  EXPECT_EQ(Variant(u"1,5E3").AsDouble(), 1500);
  EXPECT_EQ(Variant(12.5).AsString(), u"12,5");
  EXPECT_EQ(Variant(1.5e20).AsString(), u"1,5E20");
}

TEST(CFxVariantHelpers, StrToVarByDataType) {
  Variant v;
  // The target starts Empty, so the data type alone makes it an integer.
  EXPECT_TRUE(CFxVariant::StrToVar(u"12", v, dtInteger));
  EXPECT_EQ(v.VarType(), varInteger);
  EXPECT_EQ(v.AsInteger(), 12);
  Variant w;
  EXPECT_FALSE(CFxVariant::StrToVar(u"x", w, dtInteger));
  Variant s(u"text");
  // dtUnknown is refused even though the target holds a text, and the refusal leaves the old value
  // in place.
  EXPECT_FALSE(CFxVariant::StrToVar(u"12", s, dtUnknown));
  EXPECT_EQ(s.AsString(), u"text");
  Variant b;
  EXPECT_TRUE(CFxVariant::StrToVar(u"1,5", b, dtFloat));
  EXPECT_EQ(b.AsDouble(), 1.5);
  Variant e;
  EXPECT_FALSE(CFxVariant::StrToVar(u"1", e, dtUnknown));  // Empty takes no text
}

TEST(CFxVariantHelpers, ArrayHelpers) {
  // A Null element leaves nothing between its commas.
  EXPECT_EQ(CFxVariant::VariantToString(VarArrayOf({Variant(1), Variant::Null(), Variant(u"a")})), u"[1,,a]");
  Variant a = CFxVariant::InsertIntoArray(VarArrayOf({Variant(2), Variant(3)}), Variant(1));
  EXPECT_EQ(CFxVariant::VariantToString(a), u"[1,2,3]");
  EXPECT_EQ(CFxVariant::VariantToString(CFxVariant::DeleteFirstFromArray(a)), u"[2,3]");
  // A value that is no array gives Null, while an array of one becomes an empty array, whose high
  // bound is -1.
  EXPECT_TRUE(CFxVariant::DeleteFirstFromArray(Variant(5)).IsNull());
  Variant single = CFxVariant::DeleteFirstFromArray(VarArrayOf({Variant(1)}));
  EXPECT_EQ(single.ArrayHighBound(), -1);
  EXPECT_EQ(CFxVariant::VariantToString(CFxVariant::InsertIntoArray(Variant(), Variant(7))), u"[7]");
}

TEST(Holders, LastReferenceFreesOrDisposes) {
  // A local class can't use automatic variables of the function around it, so the counter is
  // static.
  static int destroyed;
  destroyed = 0;  // a repeated run counts afresh
  struct TProbe {
    ~TProbe() { ++destroyed; }
  };
  {
    IRef<IRc<TProbe>> rc = TRc<TProbe>::New(new TProbe);
    // Both references share one holder, so leaving the block must destroy the probe once, not
    // twice.
    IRef<IRc<TProbe>> second = rc;
    EXPECT_NE(rc->Get(), nullptr);
  }
  EXPECT_EQ(destroyed, 1);
  // Only compared with null after the block, because the list it points to has been deleted by
  // then.
  TZvParameters* disposedList = nullptr;
  {
    // The disposer takes the place of the plain delete, so it has to free the list itself.
    auto rc = TRc<TZvParameters>::New(new TZvParameters(u"p"), [&](TZvParameters* p) {
      disposedList = p;
      delete p;
    });
    rc->Use([](TZvParameters* p) { p->New<TZvStringParameter>(u"x"); });
    EXPECT_EQ(rc->Get()->Count(), 1);
  }
  EXPECT_NE(disposedList, nullptr);
}

TEST(PropertyAccess, ByNameWithNeutralAnswersWhenAbsent) {
  TZvStringParameter p(u"n");
  p.SetKind(pkOutput);
  EXPECT_TRUE(ZRLProperty::HasProperty(&p, u"AsString"));
  EXPECT_FALSE(ZRLProperty::HasProperty(&p, u"Missing"));
  EXPECT_EQ(ZRLProperty::GetEnumProp(&p, u"Kind"), u"pkOutput");
  ZRLProperty::SetEnumProp(&p, u"Kind", u"pkResult");
  EXPECT_EQ(p.Kind(), pkResult);
  // The ordinal of pkResult is 4; the same property reads as a name or as a number.
  EXPECT_EQ(ZRLProperty::GetOrdProp(&p, u"Kind"), 4);
  ZRLProperty::SetStrProp(&p, u"AsString", u"hodnota");
  EXPECT_EQ(ZRLProperty::GetStrProp(&p, u"AsString"), u"hodnota");
  EXPECT_EQ(ZRLProperty::GetStrProp(&p, u"Missing"), u"");
  ZRLProperty::SetFloatProp(&p, u"Missing", 1.0);  // ignored
  EXPECT_EQ(ZRLProperty::GetObjectProp(&p, u"Missing"), nullptr);
  // A missing name is tolerated, a null object is not.
  EXPECT_THROW(ZRLProperty::HasProperty(nullptr, u"Kind"), EAssertionFailed);
  EXPECT_EQ(CFxUserLang::UserLanguage(), u"cs");
}

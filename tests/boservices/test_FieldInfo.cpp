// Field information kept on a business object, and the indivisible-quantity
// arithmetic.
#include <gtest/gtest.h>

#include "TestExtObject.h"
#include "TestSupport.h"
#include "uBOFieldInfo.h"

namespace {
class TInfo : public TInterfacedObject, public virtual IZvFieldInfo {
 public:
  TInfo(UnicodeString AName, int32_t ACode, bool AValid) : fName(std::move(AName)), fCode(ACode), fValid(AValid) {}
  int32_t GetCode() override { return fCode; }
  UnicodeString GetName() override { return fName; }
  UnicodeString GetDisplayLabel() override { return fName; }
  int32_t GetSize() override { return 10; }
  int32_t GetPrecision() override { return 2; }
  int32_t GetDisplayPrecision() override { return 0; }
  UnicodeString GetDisplayFormat() override { return u""; }
  bool Validate() override { return fValid; }

 private:
  UnicodeString fName;
  int32_t fCode;
  bool fValid;
};

IRef<IZvFieldInfo> Info(const UnicodeString& AName, int32_t ACode = 1, bool AValid = true) {
  return IRef<IZvFieldInfo>(MakeObj<TInfo>(AName, ACode, AValid));
}
}  // namespace

TEST(FieldInfo, RegistryOnTheObject) {
  auto obj = MakeObj<TExtObject>();
  IRef<IZvBusinessObject> bo(obj);
  EXPECT_FALSE(CFxBOExt::FindFieldInfo(bo, u"Quantity"));
  IRef<IZvFieldInfo> q = Info(u"Quantity", 5), p = Info(u"Price", 6, false);
  CFxBOExt::AddFieldInfo(bo, q);
  CFxBOExt::AddFieldInfo(bo, p);
  EXPECT_EQ(obj->Extensions.size(), 1u);  // one extension holds both
  EXPECT_EQ(CFxBOExt::FindFieldInfo(bo, u"quantity"), q);
  EXPECT_EQ(CFxBOExt::GetFieldInfo(bo, u"Price"), p);
  EXPECT_TRUE(RaisedMessage([&] { CFxBOExt::AddFieldInfo(bo, Info(u"Quantity")); })
                  .starts_with(u"Field info \"Quantity\" already registered"));
  EXPECT_TRUE(RaisedMessage([&] { CFxBOExt::GetFieldInfo(bo, u"X"); }).starts_with(u"Field info \"X\" not found"));
  EXPECT_THROW(CFxBOExt::AddFieldInfo(nullptr, q), EAssertionFailed);

  auto ext = Supports<IZvBOValidationExtension>(obj->Extensions[0]);
  ASSERT_TRUE(ext);
  EXPECT_TRUE(ext->Validate());
  EXPECT_TRUE(ext->FieldValidate(5));
  EXPECT_FALSE(ext->FieldValidate(6));
  EXPECT_TRUE(ext->FieldValidate(7));  // no field information of the code
}

TEST(FieldInfo, QuantityInUnitsFollowsTheUnitRate) {
  auto obj = MakeObj<TExtObject>();
  IRef<IZvBusinessObject> bo(obj);
  obj->AddField(u"UnitQuantity", 10, 2).Desc.Size = 15;
  obj->AddField(u"Quantity", 11, 6).Number = 1.5;
  obj->AddField(u"UnitRate", 12).Number = 1;
  IRef<IZvFieldInfo> info = CFxBOExt::UnitQuantityField(bo, u"UnitQuantity", u"UnitRate", u"Quantity");
  EXPECT_EQ(info->GetCode(), 10);
  EXPECT_EQ(info->GetName(), u"UnitQuantity");
  EXPECT_EQ(info->GetSize(), 15);
  EXPECT_EQ(info->GetDisplayPrecision(), 2);
  EXPECT_EQ(info->GetPrecision(), 6);
  obj->Field(u"UnitRate").Number = 0.25;
  EXPECT_EQ(info->GetPrecision(), 4);  // two places fewer
  EXPECT_EQ(info->GetDisplayFormat(), ZvCreateDisplayFormatEx(15, 6, 2, true));
  EXPECT_EQ(info->GetDisplayLabel(), u"UnitQuantity caption");
  obj->Field(u"UnitQuantity").Desc.fDisplayLabel = u"changed";
  EXPECT_EQ(info->GetDisplayLabel(), u"UnitQuantity caption");  // read once

  // The test takes the object's quantity and rate: 1.5 = 12 x (0.5 x 0.25).
  auto q = Supports<IZvUnitQuantityFieldInfo>(info);
  ASSERT_TRUE(q);
  EXPECT_TRUE(q->TestForIndivisibleQuantity(0.5));
  obj->Field(u"Quantity").Number = 1.3;
  EXPECT_FALSE(q->TestForIndivisibleQuantity(0.5));

  // Without a quantity field the field is its own quantity at six places.
  IRef<IZvFieldInfo> own = CFxBOExt::UnitQuantityWithOutQuantityField(bo, u"UnitQuantity", u"UnitRate");
  EXPECT_EQ(own->GetPrecision(), 4);
  obj->Field(u"UnitRate").Number = 1;
  EXPECT_EQ(own->GetPrecision(), 6);
  obj->Field(u"UnitQuantity").Number = 2.5;
  EXPECT_TRUE(Supports<IZvUnitQuantityFieldInfo>(own)->TestForIndivisibleQuantity(0.5));
  EXPECT_FALSE(Supports<IZvUnitQuantityFieldInfo>(own)->TestForIndivisibleQuantity(2));

  EXPECT_THROW(CFxBOExt::UnitQuantityField(nullptr, u"UnitQuantity", u"UnitRate", u"Quantity"), EAssertionFailed);
  EXPECT_THROW(CFxBOExt::UnitQuantityField(bo, u"Missing", u"UnitRate", u"Quantity"), EAssertionFailed);
}

TEST(IndivisibleQuantity, Test) {
  struct Case {
    double Q, I, R;
    bool Passes;
  } cases[] = {
      {1.5, 0.5, 1, true},      {2, 0.5, 1, true},        {1.25, 0.5, 1, false},
      {0.5, 0.25, 3, false},   {1.5, 0.25, 2, true},     {-1.5, 0.5, 1, true},
      {1.2345, 0.0004, 1, true}, {1.2345, 1, 0.0004, true}, {1.2345, 0.0006, 0.0006, true},  // no constraint
  };
  for (const Case& c : cases)
    EXPECT_EQ(CFxIndivisibleQuantity::TestForIndivisibleQuantity(c.Q, c.I, c.R), c.Passes)
        << c.Q << " " << c.I << " " << c.R;
}

TEST(IndivisibleQuantity, Rounding) {
  struct Case {
    double Q, I, R;
    TZvRoundTypes T;
    double Expected;
  } cases[] = {
      {1.25, 0.5, 1, ctArithmetic, 1.5}, {1.25, 0.5, 1, ctUp, 1.5},    {1.25, 0.5, 1, ctDown, 1},
      {1.2, 0.5, 1, ctArithmetic, 1},    {1.5, 0.5, 1, ctUp, 1.5},     {1.25, 0.5, 1, ctNone, 1.25},
      {-1.25, 0.5, 1, ctUp, -1.25},      {-1.25, 0.5, 1, ctDown, -1.25}, {-1.25, 0.5, 1, ctArithmetic, -1.25},
      {1.2345, 0.0004, 1, ctUp, 1.2345}, {1.2345, 1, 0.0004, ctUp, 1.2345}, {1.2345, 0.0006, 0.0006, ctUp, 1.2345},
      {0.1, 0.3, 1, ctUp, 0.3},          {2.05, 0.1, 2, ctDown, 2},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CFxIndivisibleQuantity::RoundForIndivisibleQuantity(c.Q, c.I, c.R, c.T), c.Expected)
        << c.Q << " " << c.I << " " << c.R << " " << c.T;
  EXPECT_THROW(CFxIndivisibleQuantity::RoundForIndivisibleQuantity(1.25, 0.5, 1, ctArithmeticSK), EAssertionFailed);
}

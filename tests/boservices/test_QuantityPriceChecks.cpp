// The indivisible-quantity and total-price checks of document rows.
#include <gtest/gtest.h>

#include "TestExtObject.h"
#include "TestSupport.h"
#include "uBOFieldInfo.h"

namespace {
class TStoreCard : public TZvBusinessObjectStub, public virtual IZvStoreCardIndivisibleQuantity {
 public:
  double GetIndivisibleQuantity(const UnicodeString& AQUnit) override {
    Units.push_back(AQUnit);
    return Quantity;
  }
  double Quantity = 0.5;
  std::vector<UnicodeString> Units;
};

// A row that decides itself whether its quantities are checked.
class TSwitchedRow : public TExtObject, public virtual IZvIndivisibleQuantityRowSwitch {
 public:
  bool GetCheckIndivisibleQuantity() override { return On; }
  bool On = true;
};

// A row of a store card (unit "ks", rate 1, row type 3) in a company
// whose parameter leaves the check on.
template <class Row = TExtObject>
struct RowFixture {
  RowFixture() {
    row->Connect(IRef<IZvObjectSpace>(space));
    row->AddField(u"Quantity", 1).Number = 1.5;
    TExtObject::TField& c = row->AddField(u"StoreCard_ID", 2);
    c.Text = u"0000000007";
    auto m = MakeObj<TExtMoniker>(TGUID{}, u"0000000007", IRef<IZvBusinessObject>(card));
    m->DisplayName = u"Šroub M6";
    c.Ref = IRef<IZvBusinessMoniker>(m);
    row->AddField(u"QUnit", 3).Text = u"ks";
    row->AddField(u"UnitRate", 4).Number = 1;
    row->AddField(u"RowType", 5).Number = 3;
  }
  IRef<IZvBOValidationExtension> Check(const UnicodeString& AMessage = u"") {
    return CFxBOExt::IndivisibleQuantityValidation(IRef<IZvBusinessObject>(row), u"Quantity", u"StoreCard_ID", u"QUnit",
                                                   u"UnitRate", u"RowType", AMessage);
  }
  IRef<Row> row = MakeObj<Row>();
  IRef<TStoreCard> card = MakeObj<TStoreCard>();
  IRef<TExtSpace> space = MakeObj<TExtSpace>();
};

const UnicodeString kOffParameter = ZRLGuid::Pack(ZvIndivisibleQuantityCheckOffParameter);
}  // namespace

TEST(IndivisibleQuantityValidation, FailingRowGetsTheErrorOfItsField) {
  RowFixture f;
  IRef<IZvBOValidationExtension> check = f.Check();
  EXPECT_TRUE(check->Validate());
  EXPECT_TRUE(check->FieldValidate(1));
  f.row->Field(u"Quantity").Number = 1.25;
  EXPECT_FALSE(check->FieldValidate(1));
  ASSERT_EQ(f.row->Errors.size(), 1u);
  EXPECT_EQ(f.row->ErrorCodes[0], 1);
  EXPECT_EQ(f.row->Errors[0],
            u"Zadané množství musí respektovat nedělitelné množství 0,50 pro jednotku ks na skladové kartě Šroub M6.");
  EXPECT_TRUE(check->FieldValidate(4));  // only the quantity is checked

  // The caller's own message takes the same three values.
  f.row->Errors.clear();
  EXPECT_FALSE(f.Check(u"%1:s/%2:s")->FieldValidate(1));
  EXPECT_EQ(f.row->Errors, (std::vector<UnicodeString>{u"ks/Šroub M6"}));
}

TEST(IndivisibleQuantityValidation, OnlyRowsOfTypeThreeAreChecked) {
  RowFixture f;
  f.row->Field(u"Quantity").Number = 1.25;
  IRef<IZvBOValidationExtension> check = f.Check();
  for (double type : {0.0, 1.0, 2.0, 4.0}) {
    f.row->Field(u"RowType").Number = type;
    EXPECT_TRUE(check->FieldValidate(1)) << type;
  }
  EXPECT_TRUE(f.card->Units.empty());  // nothing looked up
  EXPECT_EQ(f.space->ParameterReads, 0);
  // A row class without a row type checks every row.
  RowFixture g;
  g.row->Fields.erase(u"RowType");
  g.row->Field(u"Quantity").Number = 1.25;
  EXPECT_FALSE(CFxBOExt::IndivisibleQuantityValidation(IRef<IZvBusinessObject>(g.row), u"Quantity", u"StoreCard_ID",
                                                       u"QUnit", u"UnitRate", u"RowType", u"")
                   ->FieldValidate(1));
}

TEST(IndivisibleQuantityValidation, StoreCardIsAskedOnlyWhenCardUnitOrRateChange) {
  RowFixture f;
  IRef<IZvBOValidationExtension> check = f.Check();
  check->FieldValidate(1);
  f.row->Field(u"Quantity").Number = 2;
  check->FieldValidate(1);
  EXPECT_EQ(f.card->Units, (std::vector<UnicodeString>{u"ks"}));
  f.row->Field(u"QUnit").Text = u"bal";
  check->FieldValidate(1);
  f.row->Field(u"UnitRate").Number = 10;
  check->FieldValidate(1);
  f.row->Field(u"UnitRate").Number = 10.0001;  // equal at three places
  check->FieldValidate(1);
  EXPECT_EQ(f.card->Units, (std::vector<UnicodeString>{u"ks", u"bal", u"bal"}));
  // With the card's quantity changed the row is checked against the cached one.
  f.card->Quantity = 3;
  f.row->Field(u"UnitRate").Number = 10;
  f.row->Field(u"Quantity").Number = 5;
  EXPECT_TRUE(check->FieldValidate(1));
  // A row whose store card is cleared has no constraint, whatever was
  // looked up for the card before.
  f.row->Field(u"StoreCard_ID").Text = u"0000000000";
  dynamic_cast<TExtMoniker*>(f.row->Field(u"StoreCard_ID").Ref.get())->OID = u"0000000000";
  f.row->Field(u"Quantity").Number = 1.25;
  EXPECT_TRUE(check->FieldValidate(1));
  EXPECT_EQ(f.card->Units.size(), 3u);
}

TEST(IndivisibleQuantityValidation, SwitchedByTheRowOrTheCompany) {
  {
    RowFixture f;
    f.row->Field(u"Quantity").Number = 1.25;
    f.space->Parameters[kOffParameter] = 1;
    EXPECT_TRUE(f.Check()->FieldValidate(1));
    EXPECT_EQ(f.space->ParameterReads, 1);
  }
  {
    // The row's switch stands in place of the company parameter.
    RowFixture<TSwitchedRow> f;
    f.row->Field(u"Quantity").Number = 1.25;
    f.space->Parameters[kOffParameter] = 1;
    EXPECT_FALSE(f.Check()->FieldValidate(1));
    f.row->On = false;
    f.space->Parameters[kOffParameter] = 0;
    EXPECT_TRUE(f.Check()->FieldValidate(1));
    EXPECT_EQ(f.space->ParameterReads, 0);
  }
  {
    // An object space without a company cache cannot answer the parameter.
    RowFixture f;
    f.row->Space = IRef<IZvObjectSpace>(MakeObj<TZvObjectSpaceStub>());
    EXPECT_THROW(f.Check()->FieldValidate(1), EIntfCastError);
  }
}

namespace {
// A row with the price fields (total price at 2 places, unit price at 2,
// quantity at 3, unit rate at 6), changed, under a header without a price
// precision.
template <class Row = TExtObject>
struct PriceFixture {
  PriceFixture() {
    row->State = ZvMakeSet<TZvBusinessObjectStates>({osUpdated});
    row->AddField(u"TotalPrice", 20, 2).Changed = true;
    row->AddField(u"UnitPrice", 21, 2);
    row->AddField(u"Quantity", 22, 3);
    row->AddField(u"UnitRate", 23, 6);
    row->AddField(u"QUnit", 24).Text = u"ks";
    row->Header =
        IRef<IZvBusinessMoniker>(MakeObj<TExtMoniker>(TGUID{}, u"0000000001", IRef<IZvBusinessObject>(header)));
  }
  void Set(double T, double U, double Q, double R) {
    row->Field(u"TotalPrice").Number = T;
    row->Field(u"UnitPrice").Number = U;
    row->Field(u"Quantity").Number = Q;
    row->Field(u"UnitRate").Number = R;
  }
  IRef<IZvBOValidationExtension> Check() { return CFxBOExt::TotalPriceValidation(IRef<IZvBusinessObject>(row)); }
  IRef<Row> row = MakeObj<Row>();
  IRef<TExtObject> header = MakeObj<TExtObject>();
};

class TOwnPriceRow : public TExtObject, public virtual IZvOwnTotalPrice, public virtual IZvOwnTotalPriceValue {
 public:
  double GetOwnTotalPrice() override { return Own; }
  double Own = 0;
};

class TNestedRow : public TExtObject, public virtual IZvNestedDataRow {};
}  // namespace

TEST(TotalPriceValidation, TotalIsUnitPriceTimesQuantityInUnits) {
  struct Case {
    double T, U, Q, R;
    bool Passes;
  } cases[] = {
      {10, 2, 5, 1, true},       {10.01, 2, 5, 1, false}, {2.5, 2, 5, 4, true},    {8, 2, 1, 0.25, true},
      {7.99, 2, 1, 0.25, false}, {123, 0, 5, 1, true},    {-4, 0.001, 5, 1, true},  // no unit price at two places
      {10.004, 2, 5, 1, true},                                                      // equal at two places
  };
  for (const Case& c : cases) {
    PriceFixture f;
    f.Set(c.T, c.U, c.Q, c.R);
    EXPECT_EQ(f.Check()->FieldValidate(20), c.Passes) << c.T << " " << c.U << " " << c.Q << " " << c.R;
    EXPECT_EQ(f.row->Errors.size(), c.Passes ? 0u : 1u);
    EXPECT_FALSE(f.row->ProtectionIgnored);
  }
}

TEST(TotalPriceValidation, FailureNamesTheFourValues) {
  PriceFixture f;
  f.Set(10.01, 2, 5, 1);
  IRef<IZvBOValidationExtension> check = f.Check();
  EXPECT_TRUE(check->Validate());
  EXPECT_TRUE(check->FieldValidate(21));  // only the total price is checked
  EXPECT_FALSE(check->FieldValidate(20));
  ASSERT_EQ(f.row->Errors.size(), 1u);
  EXPECT_EQ(f.row->ErrorCodes[0], 20);
  EXPECT_EQ(f.row->Errors[0], u"Nesouhlasí celková cena 10,01 vůči jednotkové ceně 2,00 a množství 5,000 ks");
  // Quantity in units at the quantity's places less the rate's.
  f.row->Errors.clear();
  f.Set(1, 2, 1, 0.25);
  EXPECT_FALSE(check->FieldValidate(20));
  EXPECT_EQ(f.row->Errors[0], u"Nesouhlasí celková cena 1,00 vůči jednotkové ceně 2,00 a množství 4,0 ks");
}

TEST(TotalPriceValidation, CheckedOnlyForChangedPrices) {
  PriceFixture f;
  f.Set(10.01, 2, 5, 1);
  IRef<IZvBOValidationExtension> check = f.Check();
  f.row->State = 0;  // neither new nor updated
  EXPECT_TRUE(check->FieldValidate(20));
  f.row->State = ZvMakeSet<TZvBusinessObjectStates>({osNew});
  f.row->Field(u"TotalPrice").Changed = false;
  EXPECT_TRUE(check->FieldValidate(20));
  f.row->Field(u"UnitRate").Changed = true;
  EXPECT_FALSE(check->FieldValidate(20));
}

TEST(TotalPriceValidation, HeaderPricePrecisionRoundsTheComputedTotal) {
  {
    // 1.125 is 1.13 only when rounded like the header's prices.
    PriceFixture f;
    f.row->Field(u"TotalPrice").Desc.Precision = 3;
    f.row->Field(u"UnitPrice").Desc.Precision = 3;
    f.Set(1.13, 1.125, 1, 1);
    EXPECT_FALSE(f.Check()->FieldValidate(20));
    f.header->AddField(u"PricePrecision", 7).Number = 0;
    EXPECT_TRUE(f.Check()->FieldValidate(20));
  }
  {
    // A nested row follows its header's header.
    PriceFixture<TExtObject> f;
    auto nested = MakeObj<TNestedRow>();
    nested->Header =
        IRef<IZvBusinessMoniker>(MakeObj<TExtMoniker>(TGUID{}, u"0000000002", IRef<IZvBusinessObject>(f.header)));
    f.row->Header =
        IRef<IZvBusinessMoniker>(MakeObj<TExtMoniker>(TGUID{}, u"0000000003", IRef<IZvBusinessObject>(nested)));
    f.row->Field(u"TotalPrice").Desc.Precision = 3;
    f.row->Field(u"UnitPrice").Desc.Precision = 3;
    f.header->AddField(u"PricePrecision", 7).Number = 0;
    f.Set(1.13, 1.125, 1, 1);
    EXPECT_TRUE(f.Check()->FieldValidate(20));
  }
  {
    // A row without a header cannot say its price precision.
    PriceFixture f;
    f.row->Header = nullptr;
    f.Set(10.01, 2, 5, 1);
    EXPECT_THROW(f.Check()->FieldValidate(20), EAssertionFailed);
  }
}

TEST(TotalPriceValidation, OwnTotalAndRequiredFields) {
  PriceFixture<TOwnPriceRow> f;
  f.Set(10.01, 2, 5, 1);
  f.row->Own = 10.01;
  EXPECT_TRUE(f.Check()->FieldValidate(20));  // the class's own total agrees
  f.row->Own = 10;
  EXPECT_FALSE(f.Check()->FieldValidate(20));
  for (const char16_t* name : {u"TotalPrice", u"UnitPrice", u"Quantity", u"UnitRate", u"QUnit"}) {
    PriceFixture g;
    g.row->Fields.erase(name);
    EXPECT_THROW(g.Check(), EAssertionFailed) << U8(name);
  }
}

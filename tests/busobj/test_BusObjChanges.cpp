// Field corrections before a save, whether a field changed since it was
// loaded, the fields depending on a field (with the users' script), the
// multi-changeable fields and the edit methods of fields.
#include <gtest/gtest.h>

#include "BusObjSupport.h"
#include "Lists.h"
#include "uBusinessStructure.h"
#include "uError.h"
#include "uObjectHandles.h"

namespace {

// Drives a firm through its correction, change-tracking, dependency and multi-change calls, with a
// few extra fields registered on its class for the cases the base fields lack. Set-up registers
// those fields and opens an object space that hands out the fixture's central cache; the cache's
// engine plays the users' script. A test names the hooks that exist, may give a body to run in
// them, and reads back which ones ran. Written texts are checked in the firm's value buffer,
// because its getters would hide an uncut text.
constexpr int32_t kMemoCode = 12;   // a memo of 5 characters
constexpr int32_t kPriceCode = 13;  // a float with 2 decimals

// A firm counting its reads, whose correction step may raise and whose own
// dependencies are Depends.
class TEditedFirm : public TTestFirm {
 public:
  explicit TEditedFirm(IRef<IZvApplicationContext> AContext) : TTestFirm(std::move(AContext)) {
    // The codes of the fields SetUp registers; 14 is Auto and 15 is Shown.
    Own.insert({kMemoCode, kPriceCode, 14, 15});
  }
  int Reads = 0;
  bool FailCorrect = false;
  int AfterCorrect = 0;
  std::vector<int32_t> Depends;

 protected:
  // Counts, then delegates, so a test can tell an answer given without looking at values from one
  // that compared them.
  void DoGetFieldValue(int32_t ACode, TZvParameter* AValue) override {
    ++Reads;
    TTestFirm::DoGetFieldValue(ACode, AValue);
  }
  void DoCorrect() override {
    if (FailCorrect) throw Exception(u"oprava selhala");
  }
  void DoAfterCorrect() override { ++AfterCorrect; }
  // Ignores the code asked for: every field gets the same list.
  TVec<int32_t> FieldDependsOnInternal(int32_t) override { return Vec::Create(Depends); }
};

class BusObjChanges : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    Add(u"Memo", kMemoCode, dtMemo, 5, 0, ZvFieldKinds({fkPersistent}));
    Add(u"Price", kPriceCode, dtFloat, 15, 2, ZvFieldKinds({fkPersistent, fkMultiChangeable}));
    Add(u"Auto", 14, dtString, 10, 0, ZvFieldKinds({fkPersistent, fkMultiChangeable, fkAutoRO}));
    // Without fkPersistent there is no stored original to compare with, yet the field can still be
    // multi-changeable.
    Add(u"Shown", 15, dtString, 10, 0, ZvFieldKinds({fkMultiChangeable}));
    opened = OpenSpace();
    opened->SetOnCentralCache([this](TObject*) { return IRef<IZvCentralCache>(central); });
  }
  void TearDown() override {
    // The space goes before the base fixture is torn down, since its callback reads central
    // through this fixture.
    opened = nullptr;
    BusObjFixture::TearDown();
  }
  IRef<TZvObjectSpace> opened;
  static void Add(const char16_t* AName, int32_t ACode, TZvDataType AType, int32_t ASize, int32_t APrecision,
                  TZvBusinessFieldKinds AKind) {
    ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, AName, ACode, AType, ASize, AKind, u"", TGUID{},
                        APrecision);
  }
  IRef<TEditedFirm> Firm(bool AScripts = false) {
    if (AScripts) CFxScripting::SetOn();
    IRef<TEditedFirm> f = MakeObj<TEditedFirm>(app.Context());
    f->ConnectToObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(opened); });
    return f;
  }
  // Loaded from values: they are the originals.
  static void LoadWith(TEditedFirm& AFirm, double APrice) {
    // The parameters die when this function returns, so the firm can use them only during Load.
    // Memo, Auto and Shown get no value here.
    std::unique_ptr<TZvParameters> data(new TZvParameters());
    data->NewFromDataType(dtString, u"Name")->SetAsString(u"Firma A");
    data->NewFromDataType(dtString, u"Code")->SetAsString(u"A");
    data->NewFromDataType(dtFloat, u"Price")->SetAsFloat(APrice);
    data->NewFromDataType(dtDateTime, u"Datum")->SetAsDateTime(45000);
    AFirm.Load(u"0000000117", data.get());
  }
};

}  // namespace

TEST_F(BusObjChanges, CorrectCutsTextsOnce) {
  IRef<TEditedFirm> f = Firm();
  f->New();
  // Twelve characters for a field of ten, and below fifteen for a memo of five: only the first is
  // expected to shrink.
  f->SetFieldValueAsString(u"Code", u"123456789012");
  f->SetFieldValueAsString(u"Memo", u"dlouhá poznámka");
  // (reads cut a text to its size; the buffer holds what was written)
  f->Correct();
  EXPECT_EQ(f->Values[5]->GetAsString(), u"1234567890");
  EXPECT_EQ(f->Values[kMemoCode]->GetAsString(), u"dlouhá poznámka");  // memos are not cut
  EXPECT_TRUE(f->GetIsCorrected());
  // The object already counts as corrected and this write does not reset that, so the second
  // Correct leaves all twelve characters.
  f->SetFieldValueAsString(u"Code", u"123456789012");
  f->Correct();
  EXPECT_EQ(f->Values[5]->GetAsString(), u"123456789012");
  // Named fields only.
  TStringList names;
  names.Add(u"Name");
  // CorrectFields works even on a corrected object, but only on the names given: Code stays long
  // until it is listed too.
  f->CorrectFields(&names);
  EXPECT_EQ(f->Values[5]->GetAsString(), u"123456789012");
  names.Add(u"Code");
  f->CorrectFields(&names);
  EXPECT_EQ(f->Values[5]->GetAsString(), u"1234567890");
}

TEST_F(BusObjChanges, AFailedCorrectionStillRunsItsAfterSteps) {
  IRef<TEditedFirm> f = Firm(true);
  TTestEngine& e = *central->Engine;
  e.Hooks = {u"_BeforeCorrect_PreHook", u"_AfterCorrect_PreHook", u"_AfterCorrect_PostHook", u"Correct_Hook"};
  f->New();
  f->FailCorrect = true;
  // Drops what was recorded so far, so that Runs shows this Correct alone.
  e.Calls.clear();
  EXPECT_THROW(f->Correct(), Exception);
  // Correct_Hook is missing because DoCorrect throws before its turn; the after hooks run all the
  // same.
  EXPECT_EQ(e.Runs(), (std::vector<UnicodeString>{u"run _BeforeCorrect_PreHook", u"run _AfterCorrect_PreHook",
                                                  u"run _AfterCorrect_PostHook"}));
  EXPECT_EQ(f->AfterCorrect, 1);
  // Staying uncorrected matters: otherwise the retry below would be skipped.
  EXPECT_FALSE(f->GetIsCorrected());
  f->FailCorrect = false;
  e.Calls.clear();
  f->Correct();
  EXPECT_EQ(e.Runs(), (std::vector<UnicodeString>{u"run _BeforeCorrect_PreHook", u"run Correct_Hook",
                                                  u"run _AfterCorrect_PreHook", u"run _AfterCorrect_PostHook"}));
  EXPECT_TRUE(f->GetIsCorrected());
}

TEST_F(BusObjChanges, FieldChangesFollowTheOriginals) {
  IRef<TEditedFirm> f = Firm();
  f->New();
  // Nothing has been loaded, so there are no originals and even a code without a field counts as
  // changed.
  for (int32_t code : {1, 5, 99999}) EXPECT_TRUE(f->IsFieldChange(code)) << code;
  // At two decimals the original 1.004 is 1.00, and so is 1.001 written below, while 1.01 differs.
  LoadWith(*f, 1.004);
  f->Reads = 0;
  EXPECT_FALSE(f->IsFieldChange(1));
  // An unknown code follows the object as a whole: unchanged here, changed once Price differs.
  EXPECT_FALSE(f->IsFieldChange(99999));
  EXPECT_EQ(f->Reads, 0);  // unchanged: no value is read
  // Equal at the field's two decimals.
  f->SetFieldValueAsFloat(u"Price", 1.001);
  EXPECT_FALSE(f->IsFieldChange(kPriceCode));
  f->SetFieldValueAsFloat(u"Price", 1.01);
  EXPECT_TRUE(f->IsFieldChange(kPriceCode));
  EXPECT_FALSE(f->IsFieldChange(1));
  EXPECT_TRUE(f->IsFieldChange(99999));  // unknown
  EXPECT_TRUE(f->IsFieldChange(15));     // not stored
  // An empty list has no changed field, even on a changed object.
  EXPECT_FALSE(f->IsFieldChange(std::vector<int32_t>{}));
  EXPECT_TRUE(f->IsFieldChange(u"Nope"));
  // Inside an update block the values are compared.
  IRef<TEditedFirm> g = Firm();
  LoadWith(*g, 2);
  g->BeginUpdate();
  g->SetFieldValueAsString(u"Code", u"B");
  // Asked before EndUpdate, while the block is still open: B is compared with the loaded A.
  EXPECT_TRUE(g->IsFieldChange(5));
  g->EndUpdate(false);
}

TEST_F(BusObjChanges, DependentFieldsWithTheScript) {
  IRef<TEditedFirm> f = Firm();
  f->Depends = {1, 3};
  EXPECT_EQ(Vec::ToArray(f->FieldDependsOn(5)), (std::vector<int32_t>{1, 3}));
  IRef<TEditedFirm> s = Firm(true);
  s->Depends = {1, 3};
  TTestEngine& e = *central->Engine;
  e.Hooks = {u"FieldDependsOn_Hook"};
  // The script reaches the list through its handle.
  auto list = [&]() {
    // Element 2 of the latest call's arguments is the handle, so this is usable only once a hook
    // has been called.
    TObject* o = TZvObjectHandles::Lookup(e.Args.back().GetElement(2).AsInt64());
    return dynamic_cast<TZvParameters*>(o);
  };
  e.OnRun = [&](const UnicodeString&) {
    TZvParameters* fld = dynamic_cast<TZvParameters*>(list()->ParamByName(u"FldList"));
    // The script's code is appended after the firm's own, giving 1, 3, 5; the field asked about is
    // not filtered out.
    fld->NewFromDataType(dtInteger, u"FldCode")->SetAsInteger(5);
  };
  EXPECT_EQ(Vec::ToArray(s->FieldDependsOn(5)), (std::vector<int32_t>{1, 3, 5}));
  // Clearing the list removes FldList itself, which the firm needs to read the result back.
  e.OnRun = [&](const UnicodeString&) { list()->Clear(); };
  // Caught by hand to look into the message; the line after the call reports a missing exception.
  try {
    s->FieldDependsOn(5);
    ADD_FAILURE() << "no failure";
  } catch (const EAssertionFailed& x) {
    EXPECT_NE(UnicodeString(x.Message()).find(u"Parametr FldList je povinný."), UnicodeString::npos);
  }
}

TEST_F(BusObjChanges, MultiChangeableFieldsAndEditMethods) {
  IRef<TEditedFirm> f = Firm();
  IRef<TZvStructure> target = MakeObj<TZvStructure>();
  IRef<IZvFieldsStructure> fields(static_cast<IZvBOFieldsStructure*>(target.get()));
  f->GetMultiChangeableFields(fields, true, true);
  std::vector<UnicodeString> names;
  for (int32_t i = 0; i < fields->GetCount(); ++i) names.push_back(fields->GetDesc(i)->Name);
  EXPECT_EQ(names, (std::vector<UnicodeString>{u"Price", u"Shown"}));  // not the read-only one
  EXPECT_TRUE(f->GetHasNormalMultiChangeableFields());
  EXPECT_FALSE(f->GetHasUserMultiChangeableFields());
  TStringList choices;
  choices.Add(u"stará");
  EXPECT_EQ(f->GetFieldEditMethod(5, &choices), emDefault);
  // The list is emptied even when the default method offers no choices, so the old entry cannot
  // linger.
  EXPECT_EQ(choices.Count(), 0);
  EXPECT_EQ(f->GetFieldEditMethod(800123, nullptr), emDefault);  // no such user field
}

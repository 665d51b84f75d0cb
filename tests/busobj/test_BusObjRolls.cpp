// Code lists of reference fields (the roll requests, their parameters and
// messages), dotted validation objects, date and value checks of fields,
// user-field flags and the load cache.
#include <gtest/gtest.h>

#include "BusObjSupport.h"
#include "Lists.h"
#include "iZRLGuids.h"
#include "uBOFieldRollParams.h"
#include "uBusinessObjectCache.h"
#include "iFormatSettings.h"
#include "uError.h"

namespace {

// Pins the severity to esSerious, so a test step states just the expected error code and message.
template <class F>
void ExpectRollError(F&& AStep, int32_t ACode, const UnicodeString& AMessage) {
  ZvTestExpectError(std::forward<F>(AStep), ACode, AMessage, static_cast<int>(esSerious));
}

// A roll that records every request as "<kind> <_ID>" and answers Answer.
class TRecordingRoll : public TInterfacedObject, public virtual IZvRoll, public virtual IZvRollAlwaysLookUp {
 public:
  // Each request kind goes through Record, so the order of calls across exact, part, lookup and
  // prefill can be read from the one list Requests.
  bool FindExact(TZvParameters* P) override { return Record(u"exact", P); }
  bool FindPart(TZvParameters* P) override { return Record(u"part", P); }
  void InitParams(TZvParameters* P) override { Inits.push_back(P->Count()); }
  bool LookUp(TZvParameters* P) override { return Record(u"lookup", P); }
  // Record writes Found into _ID only when Found is not empty. The write here covers the empty
  // case too, so a positive prefill leaves _ID equal to Found whatever it holds, creating the
  // parameter if it is missing.
  bool Prefill(TZvParameters* P, TZvPrefillingMethod) override {
    bool r = Record(u"prefill", P);
    if (r) P->GetOrCreateParam(dtString, u"_ID")->SetAsString(Found);
    return r;
  }
  bool GetAlwaysLookUp() override { return Always; }
  // The order matters: the request text and the clone in Last are taken before the answer is
  // written into P. Last therefore shows the parameters as the caller sent them, for example _Text
  // "Al" and not "nalezeno". A missing _ID is recorded as "-", an empty one as nothing after the
  // space.
  bool Record(const UnicodeString& AKind, TZvParameters* P) {
    Requests.push_back(AKind + u" " + P->ParamAsString(u"_ID", u"-"));
    Last.reset(static_cast<TZvParameters*>(P->Clone()));
    if (Answer && P->ParamExist(u"_Text")) P->ParamByName(u"_Text")->SetAsString(u"nalezeno");
    // A lookup keeps its _ID, because it confirms a given identifier; exact, part and prefill hand
    // back the identifier they found.
    if (Answer && !Found.empty() && AKind != u"lookup") P->GetOrCreateParam(dtString, u"_ID")->SetAsString(Found);
    return Answer;
  }
  // The result of every request. When false, Record also leaves the caller's parameters untouched.
  bool Answer = true;
  bool Always = false;
  // Identifier handed back by a positive find or prefill. While it is empty, finds leave _ID as it
  // came.
  UnicodeString Found;
  std::vector<UnicodeString> Requests;
  std::vector<int32_t> Inits;
  // Replaced at each request, so it must be read before the next one.
  std::unique_ptr<TZvParameters> Last;
};

// An object space that is the roll cache, recording class and mask.
class TRollSpace : public TZvObjectSpace, public virtual IZvRollCache {
 public:
  using TZvObjectSpace::TZvObjectSpace;
  IRef<IZvRoll> GetRoll(const TGUID& ARoll, int32_t AMask) override {
    Asked.push_back(ZRLGuid::Pack(ARoll) + u"/" + IntToStr(AMask));
    return IRef<IZvRoll>(Roll);
  }
  IRef<TRecordingRoll> Roll = MakeObj<TRecordingRoll>();
  std::vector<UnicodeString> Asked;
};

// A firm whose link Firm_ID (7) has a roll of firms under a mask.
class TRollFirm : public TTestFirm {
 public:
  // The link starts with a moniker that holds no object; tests that need a linked object put it
  // there themselves.
  explicit TRollFirm(IRef<IZvApplicationContext> AContext) : TTestFirm(std::move(AContext)) {
    Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
    Collections[8] = MakeObj<TTestCollection>();
  }
  int32_t Mask = 0;
  // Makes the roll of field 7 compulsory: even the empty identifier "0000000000" is then looked
  // up.
  bool Forced = false;
  // Blocks changes of every field, not just of the link, because DoCanModifyField ignores the
  // code.
  bool Frozen = false;
  std::function<void(TZvBOFieldRollParams&)> Init;
  // Writes the link by its code through InternalSetFieldValue, in a string parameter that lives
  // only for the call.
  void SetLink(const UnicodeString& AOID) {
    std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Firm_ID"));
    p->SetAsString(AOID);
    InternalSetFieldValue(7, p.get(), true);
  }
  // Loaded from values: the originals are those values.
  void LoadWith(const UnicodeString& AName, const UnicodeString& ALink) {
    std::unique_ptr<TZvParameters> data(new TZvParameters());
    data->NewFromDataType(dtString, u"Name")->SetAsString(AName);
    data->NewFromDataType(dtString, u"Firm_ID")->SetAsString(ALink);
    data->NewFromDataType(dtDateTime, u"Datum")->SetAsDateTime(45000);
    Load(u"0000000117", data.get());
  }

 protected:
  // Only code 7 gets the firm roll here; the other codes fall back to the base class.
  // FieldsWithoutRoll relies on code 5 having none.
  bool DoGetFieldRollInfo(int32_t ACode, TGUID& ARoll, int32_t& AMask) override {
    if (ACode != 7) return TTestFirm::DoGetFieldRollInfo(ACode, ARoll, AMask);
    ARoll = kTestFirmClass;
    AMask = Mask;
    return true;
  }
  bool DoGetFieldRollForcedField(int32_t ACode) override { return ACode == 7 && Forced; }
  bool DoCanModifyField(int32_t ACode) override { return !Frozen; }
  // Init runs for whichever field's roll is being initialised; an empty function adds no
  // parameters. Tests change it between validations to vary what the roll depends on.
  void DoFillRollInitParams(int32_t ACode, TZvBOFieldRollParams& P) override {
    if (Init) Init(P);
  }
};

// Puts a TRollSpace beside the base fixture's objects, so that firms made by Firm() reach the
// recording roll through their object space.
class BusObjRolls : public BusObjFixture {
 protected:
  // The base set-up comes first, because the space is built from app and its callback hands out
  // central.
  void SetUp() override {
    BusObjFixture::SetUp();
    rolls = MakeObj<TRollSpace>(app.Context(), true);
    rolls->Open(kTestConnection, u"", false);
    rolls->SetOnCentralCache([this](TObject*) { return IRef<IZvCentralCache>(central); });
  }
  // The space is released before the base fixture takes down what it was built on.
  void TearDown() override {
    rolls = nullptr;
    BusObjFixture::TearDown();
  }
  // Scripting is switched on before the firm is created. Passing false does not switch it off, so
  // a plain Firm() after Firm(true) in the same test still runs with scripting on.
  IRef<TRollFirm> Firm(bool AScripts = false) {
    if (AScripts) CFxScripting::SetOn();
    IRef<TRollFirm> f = MakeObj<TRollFirm>(app.Context());
    f->ConnectToObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(rolls); });
    return f;
  }
  std::vector<UnicodeString>& Requests() { return rolls->Roll->Requests; }
  // Returns the collected errors as "field=message" lines, each closed by "\r\n", which is why the
  // expected texts end with a line break.
  static UnicodeString Lines(TZvCustomBusinessObject& O) {
    TStringList l;
    O.GetValidateErrors(&l);
    return l.Text();
  }
  IRef<TRollSpace> rolls;
};

}  // namespace

// Both the zero identifier and an empty text count as no link: validation passes without a
// request. A forced field takes the other path and sends even "0000000000" to the roll, marked as
// belonging to a new object and as an exact lookup.
TEST_F(BusObjRolls, EmptyOptionalLinksAskNoRoll) {
  IRef<TRollFirm> f = Firm();
  f->New();
  for (const char16_t* value : {u"0000000000", u""}) {
    f->SetLink(value);
    EXPECT_TRUE(f->RollValidate(7, true));
  }
  EXPECT_TRUE(Requests().empty());
  f->Forced = true;
  f->SetLink(u"0000000000");
  f->RollValidate(7, true);
  EXPECT_EQ(Requests(), std::vector<UnicodeString>{u"lookup 0000000000"});
  EXPECT_EQ(rolls->Roll->Last->ParamAsBoolean(u"_NewObject", false), true);
  EXPECT_EQ(rolls->Roll->Last->ParamAsBoolean(u"_ExactLookup", false), true);
}

// A loaded link that has not changed passes unasked unless something demands a check. Of the six
// validations after Requests was found empty at the start, the four that ask are counted at the
// end: the related filter, the changed Name, the Always flag and the changed link.
TEST_F(BusObjRolls, UnchangedStoredLinksAskOnlyWhenDemanded) {
  IRef<TRollFirm> f = Firm();
  f->LoadWith(u"Firma A", u"0000000201");
  EXPECT_TRUE(f->RollValidate(7, true));
  EXPECT_TRUE(Requests().empty());
  // A related filter, the roll's capability, a changed field: asked.
  f->Init = [](TZvBOFieldRollParams& P) { P.Add(u"Typ", u"A", pkRelated); };
  f->RollValidate(7, true);
  f->Init = [](TZvBOFieldRollParams& P) { P.Add(u"Typ", u"A", std::vector<int32_t>{1}); };
  f->RollValidate(7, true);  // depends on Name, which is unchanged
  // The parameter of Init is tied to field code 1, Name. The same validation that asked nothing a
  // moment ago now has to ask, since a value the roll depends on differs from the loaded one.
  f->SetFieldValueAsString(u"Name", u"Jiná");
  f->RollValidate(7, true);  // now it changed
  f->Init = nullptr;
  // With no extra parameters and Name back at its loaded value, the next request can come only
  // from the roll's own Always flag.
  f->SetFieldValueAsString(u"Name", u"Firma A");
  rolls->Roll->Always = true;
  f->RollValidate(7, true);
  rolls->Roll->Always = false;
  f->SetLink(u"0000000202");
  f->RollValidate(7, true);
  EXPECT_EQ(Requests(), (std::vector<UnicodeString>{u"lookup 0000000201", u"lookup 0000000201",
                                                    u"lookup 0000000201", u"lookup 0000000202"}));
  EXPECT_EQ(rolls->Asked.front(), ZRLGuid::Pack(kTestFirmClass) + u"/0");
}

// The second argument of RollValidate decides whether a failure is recorded: with false the result
// is negative but the error list stays empty.
TEST_F(BusObjRolls, FailedValidationMessages) {
  IRef<TRollFirm> f = Firm();
  f->New();
  f->SetLink(u"0000000201");
  rolls->Roll->Answer = false;
  EXPECT_FALSE(f->RollValidate(7, false));
  EXPECT_FALSE(f->HasValidateErorrs());
  EXPECT_FALSE(f->RollValidate(7, true));
  EXPECT_EQ(Lines(*f), u"Firm_ID=Chyba v zadání položky Odkaz\r\n");
  f->ClearValidateErrors();
  // A mask other than 0 marks a protected object, and a failure then gets a second line about
  // access rights.
  f->Mask = 12;
  EXPECT_FALSE(f->RollValidate(7, true));
  EXPECT_EQ(Lines(*f), u"Firm_ID=Chyba v zadání položky Odkaz\r\nJe možné, že nemáte dostatečná přístupová práva k "
                       u"použití tohoto chráněného objektu.\r\n");
  EXPECT_EQ(rolls->Asked.back(), ZRLGuid::Pack(kTestFirmClass) + u"/12");
  // Without validating security objects the mask is 0.
  f->DisableSecurityObjectsValidation();
  // The firm's mask is still 12, yet the roll is now requested with 0: the switch overrides what
  // DoGetFieldRollInfo returned.
  f->RollValidate(7, false);
  EXPECT_EQ(rolls->Asked.back(), ZRLGuid::Pack(kTestFirmClass) + u"/0");
  rolls->Roll->Answer = true;
  f->ClearValidateErrors();
  EXPECT_TRUE(f->RollValidate(7, true));
  EXPECT_FALSE(f->HasValidateErorrs());
}

// A link to a hidden record fails the roll's look-up (the roll offers no
// hidden records); the user is told which record it is, after the line of a
// protected object where one applies.
TEST_F(BusObjRolls, AFailedCheckNamesTheHiddenRecord) {
  // One target serves all cases; only its Hidden flag is flipped between them.
  IRef<TTestHidingFirm> target = MakeObj<TTestHidingFirm>(app.Context());
  target->SetFieldValueAsString(u"Name", u"Skrytá firma");
  const UnicodeString failed = u"Firm_ID=Chyba v zadání položky Odkaz";
  const UnicodeString denied =
      u"\r\nJe možné, že nemáte dostatečná přístupová práva k použití tohoto chráněného objektu.";
  const UnicodeString hiddenLine = u"\r\nZáznam Skrytá firma je skrytý.";
  // Covers the four combinations of hidden record and mask. The rights line follows from the mask
  // alone and the hidden line from the record alone; where both apply, the rights line comes
  // first.
  struct TCase {
    bool Hidden;
    int32_t Mask;
    UnicodeString Shown;
  } cases[] = {
      {true, 0, failed + hiddenLine + u"\r\n"},
      {true, 12, failed + denied + hiddenLine + u"\r\n"},
      {false, 0, failed + u"\r\n"},
      {false, 12, failed + denied + u"\r\n"},
  };
  rolls->Roll->Answer = false;
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hidden " << c.Hidden << ", mask " << c.Mask);
    IRef<TRollFirm> f = Firm();
    f->New();
    f->Mask = c.Mask;
    f->SetLink(u"0000000301");
    // The moniker is replaced after SetLink, so the link already holds the target object when the
    // check fails and the name of the record can be read from it.
    f->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(target.get()));
    target->Hidden = c.Hidden;
    EXPECT_FALSE(f->RollValidate(7, true));
    EXPECT_EQ(Lines(*f), c.Shown);
  }
  // One request per case: naming the hidden record does not ask the roll again.
  EXPECT_EQ(Requests().size(), std::size(cases));
}

// Follows one link through prefilling and finding. The order of the steps matters, because each
// request carries the identifier left in the field by the step before it.
TEST_F(BusObjRolls, PrefillAndFind) {
  IRef<TRollFirm> f = Firm();
  f->New();
  rolls->Roll->Found = u"0000000301";
  // A zero identifier gives nothing to validate, so the field is prefilled and takes 301 from
  // Found.
  f->RollPrefillWithOID(7, u"0000000000");
  EXPECT_EQ(f->GetFieldValueAsString(u"Firm_ID"), u"0000000301");
  f->RollPrefillWithOID(7, u"0000000302");  // valid: written as given
  EXPECT_EQ(f->GetFieldValueAsString(u"Firm_ID"), u"0000000302");
  rolls->Roll->Answer = false;
  f->RollPrefillWithOID(7, u"0000000303");  // invalid: prefilled instead
  // The trailing space means that _ID was sent but empty: the rejected 303 is not passed on to the
  // prefill.
  EXPECT_EQ(Requests().back(), u"prefill ");
  rolls->Roll->Answer = true;
  Requests().clear();
  f->RollPrefillWithValue(7, u"Name", u"Alfa", false);
  f->RollPrefillWithValue(7, u"Name", u"Al", true);
  // The first find still carries 302, so the failed prefill left the field alone. Its positive
  // answer wrote 301 from Found, which the second find then sends. The last argument of
  // RollPrefillWithValue picks exact or part.
  EXPECT_EQ(Requests(), (std::vector<UnicodeString>{u"exact 0000000302", u"part 0000000301"}));
  // Last was cloned before the roll wrote its answer, so it still holds the text that was searched
  // for.
  EXPECT_EQ(rolls->Roll->Last->ParamAsString(u"_Text", u""), u"Al");
  EXPECT_EQ(rolls->Roll->Last->ParamAsString(u"_TextField", u""), u"Name");
  // A field that may not change is not prefilled.
  f->Frozen = true;
  Requests().clear();
  f->RollPrefillWithValue(7, u"Name", u"Alfa", false);
  f->RollPrefill(7, nullptr);
  EXPECT_TRUE(Requests().empty());
  f->Frozen = false;
  // An empty identifier finds nothing and asks no roll.
  f->SetLink(u"");
  EXPECT_FALSE(f->RollLookUp(7, nullptr, nullptr));
  EXPECT_TRUE(Requests().empty());
  UnicodeString text;
  f->SetLink(u"0000000301");
  // The text comes back through the _Text parameter, which the roll fills when it answers
  // positively.
  EXPECT_TRUE(f->RollLookUpTextField(7, u"Name", text));
  EXPECT_EQ(text, u"nalezeno");
  EXPECT_EQ(f->GetRollTextFieldValue(7, u"Name"), u"nalezeno");
  // With a refusing roll the text is empty, not the one found before.
  rolls->Roll->Answer = false;
  EXPECT_EQ(f->GetRollTextFieldValue(7, u"Name"), u"");
}

// Asking for the roll of a field that has none is a programming error, reported by an assertion
// and not by an empty result.
TEST_F(BusObjRolls, FieldsWithoutRoll) {
  IRef<TRollFirm> f = Firm();
  f->New();
  try {
    f->GetInitializedRoll(5);
    ADD_FAILURE() << "no failure";
  } catch (const EAssertionFailed& e) {
    // Only a part of the message is compared, so that anything the assertion adds around it does
    // not matter.
    EXPECT_NE(UnicodeString(e.Message()).find(u"GetInitializedRoll: Unknown Roll, field code: 5"),
              UnicodeString::npos);
  }
  EXPECT_THROW(f->BaseRollPrefill(5, TZvPrefillingMethod::pmOnlyIfOne, nullptr), EAssertionFailed);
  // The overload taking a field name reaches the same roll as code 7.
  EXPECT_TRUE(f->GetInitializedRoll(u"Firm_ID"));
}

// The link is loaded and unchanged, which without scripts would pass unasked. A hook that may
// complete the parameters is enough to make the roll ask.
TEST_F(BusObjRolls, ScriptedParametersMakeTheRollAsk) {
  IRef<TRollFirm> f = Firm(true);
  central->Engine->Hooks = {u"CompleteRollValidateParams_Hook"};
  f->LoadWith(u"Firma A", u"0000000201");
  f->RollValidate(7, true);
  EXPECT_EQ(Requests(), std::vector<UnicodeString>{u"lookup 0000000201"});
  // The new object flag only outside importing mode.
  IRef<TRollFirm> g = Firm();
  g->New();
  g->SetImportingMode();
  g->SetLink(u"0000000201");
  g->RollValidate(7, true);
  // The parameter is left out altogether in importing mode, not sent as false.
  EXPECT_FALSE(rolls->Roll->Last->ParamExist(u"_NewObject"));
}

// The dotted name is both input and output: the method walks the links, returns the object at the
// end and leaves in the variable only the field name on that object.
TEST_F(BusObjRolls, DottedValidationObjects) {
  IRef<TRollFirm> f = Firm(), target = Firm();
  target->NewWithIdentity(u"0000000501");
  f->New();
  // Puts the target straight into the moniker, so the walk needs no loading.
  dynamic_cast<TBoundMoniker*>(f->Links[7].get())->Object = IRef<IZvBusinessObject>(target);
  UnicodeString name = u"Firm_ID.Name";
  EXPECT_EQ(f->GetValidationObjectDottedField(name).get(), static_cast<IZvBusinessObject*>(target.get()));
  EXPECT_EQ(name, u"Name");
  name = u"Name";
  EXPECT_EQ(f->GetValidationObjectDottedField(name).get(), static_cast<IZvBusinessObject*>(f.get()));
  dynamic_cast<TBoundMoniker*>(f->Links[7].get())->Object = nullptr;
  name = u"Firm_ID.Name";
  // An empty link gives no object, but the name is still cut down to its last part.
  EXPECT_FALSE(f->GetValidationObjectDottedField(name));
  EXPECT_EQ(name, u"Name");
  name = u"Code.Name";
  // Code is not a link, so the walk fails. The name must then stay whole, which the next line
  // checks.
  EXPECT_THROW(f->GetValidationObjectDottedField(name), ZvError);
  EXPECT_EQ(name, u"Code.Name");
}

TEST_F(BusObjRolls, DateAndValueChecksOfFields) {
  IRef<TRollFirm> f = Firm();
  f->New();
  // A copy of the registered description. The test can change bounds and types in its copies and
  // pass them to InternalFieldValidate without touching the class.
  TZvBusinessFieldDescRecord date = *f->GetFieldDesc(4);
  // Datum was not set on this new object, and the missing date is an error.
  EXPECT_FALSE(f->InternalFieldValidate(date));
  EXPECT_EQ(Lines(*f), u"Datum=Položka Datum musí být vyplněna platným datumem.\r\n");
  EXPECT_TRUE(f->AllowDateValidate(4));
  EXPECT_FALSE(f->AllowDateValidate(800001));

  // Integer bounds are inclusive.
  TZvBusinessFieldDescRecord amount = *f->GetFieldDesc(3);
  amount.DataType = dtInteger;
  amount.Precision = 0;  // a whole number has no places
  amount.MinValueInteger = 1;
  amount.MaxValueInteger = 10;
  // With bounds 1..10 the value 10 passes, 11 is measured against the upper bound and 0 against
  // the lower one. An empty Line stands for a valid value.
  struct TCase {
    int32_t Value;
    const char16_t* Line;
  } cases[] = {
      {10, u""},
      {11, u"Amount=Hodnota proměnné \"Částka\" \"11\" musí být menší nebo rovna \"10\".\r\n"},
      {0, u"Amount=Hodnota proměnné \"Částka\" \"0\" musí být větší nebo rovna \"1\".\r\n"},
  };
  for (const TCase& c : cases) {
    f->ClearValidateErrors();
    f->SetFieldValueAsInteger(u"Amount", c.Value);
    EXPECT_EQ(f->InternalFieldValidate(amount), *c.Line == 0) << c.Value;
    EXPECT_EQ(Lines(*f), c.Line) << c.Value;
  }
  // A range with a zero end holds both ends; only 0..0 means no bounds.
  struct TRangeCase {
    double Value, Min, Max;
    bool Valid;
  };
  // With 0..100 both 150 and -5 fail, so a zero end does not switch that side off; with 0..0 the
  // same size of value, 150 or -150, passes.
  const TRangeCase ranges[] = {{150, 0, 100, false}, {-5, 0, 100, false}, {0, 0, 100, true},   {100, 0, 100, true},
                               {5, -10, 0, false},   {-10, -10, 0, true}, {-11, -10, 0, false}, {150, 0, 0, true},
                               {-150, 0, 0, true}};
  for (const TRangeCase& c : ranges) {
    f->ClearValidateErrors();
    // The same description serves both types, so the type is set anew in each half of the pass.
    amount.DataType = dtInteger;
    amount.MinValueInteger = static_cast<int32_t>(c.Min);
    amount.MaxValueInteger = static_cast<int32_t>(c.Max);
    f->SetFieldValueAsInteger(u"Amount", static_cast<int32_t>(c.Value));
    EXPECT_EQ(f->InternalFieldValidate(amount), c.Valid) << "integer " << c.Value << " in " << c.Min << ".." << c.Max;
    f->ClearValidateErrors();
    amount.DataType = dtFloat;
    // Size 15 with 2 places leaves 13 whole digits, a digits bound of 10000000000000. The values
    // here are far below it, so only the explicit bounds decide.
    amount.Size = 15;
    amount.Precision = 2;
    amount.MinValueFloat = c.Min;
    amount.MaxValueFloat = c.Max;
    f->SetFieldValueAsFloat(u"Amount", c.Value);
    EXPECT_EQ(f->InternalFieldValidate(amount), c.Valid) << "float " << c.Value << " in " << c.Min << ".." << c.Max;
  }
  // Float: the digits bound is exclusive, explicit bounds inclusive; a
  // field without a size (-1) has no digits bound.
  amount.DataType = dtFloat;
  // With size 15 and 2 places 9999999999999.99 still fits, while 10000000000000 has a digit too
  // many. Size -1 lets 1e15 through, but explicit bounds still hold: 1000.5 fails against 1..100.
  struct TFloatCase {
    double Value, Min, Max;
    int Size;
    bool Valid;
  } floats[] = {{9999999999999.99, 0, 0, 15, true}, {10000000000000, 0, 0, 15, false},
                {-10000000000000, 0, 0, 15, false}, {100, 1, 100, 15, true},
                {100.01, 1, 100, 15, false},        {1e15, 0, 0, -1, true},
                {-1e15, 0, 0, -1, true},            {1000.5, 1, 100, -1, false}};
  for (const TFloatCase& c : floats) {
    f->ClearValidateErrors();
    amount.Size = c.Size;
    amount.MinValueFloat = c.Min;
    amount.MaxValueFloat = c.Max;
    f->SetFieldValueAsFloat(u"Amount", c.Value);
    EXPECT_EQ(f->InternalFieldValidate(amount), c.Valid) << c.Value << " size " << c.Size;
  }
  amount.Size = 15;
  f->ClearValidateErrors();
  f->SetFieldValueAsFloat(u"Amount", 10000000000000);
  // Zero at both ends takes the explicit bounds out, so the message checked below comes from the
  // digits bound.
  amount.MinValueFloat = amount.MaxValueFloat = 0;
  f->InternalFieldValidate(amount);
  EXPECT_NE(Lines(*f).find(u"musí být menší než"), UnicodeString::npos);
}

TEST_F(BusObjRolls, TextChecksOfFields) {
  IRef<TRollFirm> f = Firm();
  f->LoadWith(u"Firma A", u"0000000000");
  TZvBusinessFieldDescRecord code = *f->GetFieldDesc(5);
  // The accepted characters are narrowed in the copy only; the field keeps its registered length
  // of 10.
  code.ValidChars = u"[0-9]";
  // Line breaks pass although the set names only digits. A character outside the basic plane takes
  // two UTF-16 units and must be reported whole, not as half a pair. The last value has 11 valid
  // digits and fails by length alone.
  struct TCase {
    const char16_t* Value;
    const char16_t* Line;
  } cases[] = {
      {u"12\r\n3", u""},
      {u"12a4", u"Code=Řetězec v proměnné \"Kód\" obsahuje neplatné znaky \"a\"\r\n"},
      {u"1\U0001F600", u"Code=Řetězec v proměnné \"Kód\" obsahuje neplatné znaky \"\U0001F600\"\r\n"},
      {u"12345678901", u"Code=Délka řetězce v proměnné \"Kód\" překračuje povolenou délku \"10\".\r\n"},
  };
  for (const TCase& c : cases) {
    f->ClearValidateErrors();
    // The value is placed directly into Values, so that the checks meet exactly this text and no
    // setter can alter or refuse it.
    f->Values[5].reset(TZvParameter::CreateFromDataType(dtString, u"Code"));
    f->Values[5]->SetAsString(c.Value);
    EXPECT_EQ(f->InternalFieldValidate(code), *c.Line == 0) << S8(c.Value);
    EXPECT_EQ(Lines(*f), c.Line) << S8(c.Value);
  }
  // Without a character set the length still holds: a longer text would
  // be stored cut. An unchanged loaded text passes.
  for (const char16_t* chars : {u"", u"."}) {
    code.ValidChars = chars;
    f->ClearValidateErrors();
    // Values still holds the 11 digits of the last case; the end of the loop puts them back for
    // the second pass.
    EXPECT_FALSE(f->InternalFieldValidate(code)) << S8(chars);
    EXPECT_EQ(Lines(*f), u"Code=Délka řetězce v proměnné \"Kód\" překračuje povolenou délku \"10\".\r\n");
    // Ten characters with a letter among them pass, so neither an empty set nor "." restricts the
    // characters.
    f->Values[5]->SetAsString(u"12345a7890");
    f->ClearValidateErrors();
    EXPECT_TRUE(f->InternalFieldValidate(code)) << S8(chars);
    f->Values[5]->SetAsString(u"12345678901");
  }
  code.ValidChars = u"[0-9]";
  f->Values.erase(5);
  TZvBusinessFieldDescRecord name = *f->GetFieldDesc(1);
  name.ValidChars = u"[a-z]";
  name.Size = 3;
  // "Firma A" has 7 characters against 3 allowed, and a capital and a space outside the set. It
  // passes only because it has not changed since loading.
  EXPECT_TRUE(f->InternalFieldValidate(name));  // "Firma A" as loaded
  // The code page of the database.
  TZvBusinessFieldDescRecord note = *f->GetFieldDesc(6);
  // This kind ties the text to the code page of the database, where the Cyrillic letter cannot be
  // stored.
  note.Kind = ZvFieldKinds({fkPersistent, fkAnsiCaseSensitive});
  f->SetFieldValueAsString(u"Note", u"Ж");
  f->ClearValidateErrors();
  EXPECT_FALSE(f->InternalFieldValidate(note));
  EXPECT_EQ(Lines(*f), u"Note=Pole \"Poznámka\" obsahuje znaky, které nelze uložit do databáze\r\n");
}

// The flags come back nested: each user field is a parameter that is itself a parameter list, with
// its place in FlagPosition. A class without such flags answers false.
TEST_F(BusObjRolls, FlagsOfUserFields) {
  IRef<TTestFlaggedFirm> f = MakeObj<TTestFlaggedFirm>(app.Context());
  std::unique_ptr<TZvParameters> flags(new TZvParameters());
  ASSERT_TRUE(f->GetUserFieldFlags(flags.get()));
  std::vector<int32_t> positions;
  for (const char16_t* n : {u"Alfa", u"Beta", u"Zeta"})
    positions.push_back(dynamic_cast<TZvParameters*>(flags->ParamByName(n))->ParamAsInteger(u"FlagPosition", 0));
  EXPECT_EQ(positions, (std::vector<int32_t>{1, 2, 3}));
  IRef<TRollFirm> plain = Firm();
  std::unique_ptr<TZvParameters> none(new TZvParameters());
  EXPECT_FALSE(plain->GetUserFieldFlags(none.get()));
}

TEST_F(BusObjRolls, LoadCacheOfReferencedObjects) {
  // Stands in for a cache supplied from outside. It notes the identifiers it is asked for and
  // returns no object, so a load through it can be told from one made by the firm itself.
  class TExternal : public TInterfacedObject,
                    public virtual IZvBusinessObjectLoadCache,
                    public virtual IZvBusinessObjectLoadCacheInternalServices {
   public:
    IRef<IZvBusinessObject> LoadBusinessObject(const TGUID&, const UnicodeString& AOID, bool) override {
      Asked.push_back(AOID);
      return nullptr;
    }
    void ClearLoadedBusinessObjects() override {}
    // Counts how often a firm hands over the content of its own cache.
    void AssignBusinessObjectLoadCache(const TZvBusinessObjectCache* ASource) override { ++Assigned; }
    TZvBusinessObjectCache* GetBusinessObjectCache() override { return &Cache; }
    std::vector<UnicodeString> Asked;
    int Assigned = 0;
    TZvBusinessObjectCache Cache;
  };
  IRef<TRollFirm> f = Firm();
  IRef<TExternal> ext = MakeObj<TExternal>();
  f->SetExternalLoadCache(IRef<IZvBusinessObjectLoadCache>(ext));
  EXPECT_EQ(ext->Assigned, 0);  // the object had no cache of its own yet
  f->LoadBusinessObject(kTestFirmClass, u"0000000401", false);
  EXPECT_EQ(ext->Asked, std::vector<UnicodeString>{u"0000000401"});
  // While the external cache is set, the firm creates none of its own.
  EXPECT_FALSE(f->GetOwnLoadCache());
  f->SetExternalLoadCache(nullptr);
  // Once the external cache is taken away, the firm has a cache of its own, and a load with true
  // as the last argument ends in an assertion there.
  ASSERT_TRUE(f->GetOwnLoadCache());
  EXPECT_THROW(f->LoadBusinessObject(kTestFirmClass, u"0000000401", true), EAssertionFailed);
}

TEST_F(BusObjRolls, FloatMessagesUnderCzechNumbers) {
  // Sets Czech number formats for the thread and resets them in the destructor, so they do not
  // leak into other tests even when this one ends early.
  struct TCzechNumbers {
    TCzechNumbers() { ZRLFormatSettings::SetThreadSettings(TFormatSettings::Czech()); }
    ~TCzechNumbers() { ZRLFormatSettings::ResetThread(); }
  } czech;
  IRef<TRollFirm> f = Firm();
  f->New();
  // The test firm's amount is registered as the tables keep it.
  TZvBusinessFieldDescRecord amount = *f->GetFieldDesc(3);
  // These two values set the digits bound and the number of places in the messages, so they are
  // checked before the cases rest on them.
  EXPECT_EQ(amount.Size, 15);
  EXPECT_EQ(amount.Precision, 2);
  // Numbers in the messages use the thread's format: no-break spaces between thousands, a decimal
  // comma and as many places as Precision says, so 0.5 is shown as "0,50" and the bound 1 as
  // "1,00".
  struct TCase {
    double Value, Min, Max;
    const char16_t* Line;
  } cases[] = {
      {10000000000000, 0, 0,
       u"Amount=Hodnota proměnné \"Částka\" \"10\u00A0000\u00A0000\u00A0000\u00A0000,00\" musí být menší než"
       u" \"10\u00A0000\u00A0000\u00A0000\u00A0000,00\".\r\n"},
      {-10000000000000, 0, 0,
       u"Amount=Hodnota proměnné \"Částka\" \"-10\u00A0000\u00A0000\u00A0000\u00A0000,00\" musí být větší než"
       u" \"-10\u00A0000\u00A0000\u00A0000\u00A0000,00\".\r\n"},
      {100.01, 1, 100, u"Amount=Hodnota proměnné \"Částka\" \"100,01\" musí být menší než \"100,00\".\r\n"},
      {0.5, 1, 100, u"Amount=Hodnota proměnné \"Částka\" \"0,50\" musí být větší než \"1,00\".\r\n"},
  };
  for (const TCase& c : cases) {
    f->ClearValidateErrors();
    amount.MinValueFloat = c.Min;
    amount.MaxValueFloat = c.Max;
    f->SetFieldValueAsFloat(u"Amount", c.Value);
    EXPECT_FALSE(f->InternalFieldValidate(amount)) << c.Value;
    EXPECT_EQ(Lines(*f), c.Line) << c.Value;
  }
}

// The dummy variant walks the classes of the links and not their objects, so it works although
// Firm_ID holds no object here. It shortens the name just as the real walk does.
TEST_F(BusObjRolls, DummyValidationObjectsFollowTheClasses) {
  IRef<TRollFirm> f = Firm();
  UnicodeString name = u"Firm_ID.Name";
  IRef<IZvBusinessObject> dummy = f->GetDummyValidationObjectDottedField(name);
  ASSERT_TRUE(dummy);
  EXPECT_NE(dummy.get(), static_cast<IZvBusinessObject*>(f.get()));
  EXPECT_EQ(dummy->GetDisplayTypeName(), u"Firma");
  EXPECT_EQ(name, u"Name");
  // The object is the space's own dummy for the class, not a new one for each call.
  EXPECT_EQ(dummy.get(), rolls->GetDummyObject(kTestFirmClass).get());
  // Two links deep: the linked class's own dummy walks on.
  name = u"Firm_ID.Firm_ID.Code";
  // Both links point to the firm class, so the second step arrives at the same dummy.
  EXPECT_EQ(f->GetDummyValidationObjectDottedField(name).get(), dummy.get());
  EXPECT_EQ(name, u"Code");
  name = u"Code";
  EXPECT_EQ(f->GetDummyValidationObjectDottedField(name).get(), static_cast<IZvBusinessObject*>(f.get()));
  name = u"Code.Name";
  ExpectRollError([&] { f->GetDummyValidationObjectDottedField(name); }, 1521, u"Požadována položka typu odkaz");
  EXPECT_EQ(name, u"Code.Name");
  // Without an object space there is no dummy.
  IRef<TRollFirm> alone = MakeObj<TRollFirm>(app.Context());
  name = u"Firm_ID.Name";
  EXPECT_FALSE(alone->GetDummyValidationObjectDottedField(name));
  // The name is shortened even though no object could be returned.
  EXPECT_EQ(name, u"Name");
}

namespace {

// A firm stamped by the script: CorrectedBy_ID (20) has the roll of firms.
class TStampFirm : public TRollFirm {
 public:
  explicit TStampFirm(IRef<IZvApplicationContext> AContext) : TRollFirm(std::move(AContext)) { Own.insert({20, 21}); }

 protected:
  // Adds a roll for the user field, without a mask; the other codes, the link 7 among them, keep
  // the roll of TRollFirm.
  bool DoGetFieldRollInfo(int32_t ACode, TGUID& ARoll, int32_t& AMask) override {
    if (ACode != 20) return TRollFirm::DoGetFieldRollInfo(ACode, ARoll, AMask);
    ARoll = kTestFirmClass;
    AMask = 0;
    return true;
  }
};

}  // namespace

TEST_F(BusObjRolls, ScriptStampsTheCorrection) {
  ZvTestDefineFirmTable(SQL(rolls));
  TTestEngine& e = *central->Engine;
  e.Hooks = {u"_GetCreatedCorrectedUserAndDate_Hook"};
  std::vector<UnicodeString> received;
  TDateTime answer = 0;
  // Plays the script: it notes the user and the date it was given as "user|date", then replaces
  // the whole argument array with one that keeps element 0 and returns user 777 and the date in
  // answer. That variable is captured by reference, so a later change takes effect at the next
  // save.
  e.WriteBack = [&](const UnicodeString&, Variant& AArgs) {
    received.push_back(AArgs.GetElement(1).AsString() + u"|" + IntToStr(static_cast<int32_t>(AArgs.GetElement(2).AsDouble())));
    Variant r = VarArrayCreate(0, 2, varVariant);
    r.SetElement(0, AArgs.GetElement(0));
    r.SetElement(1, Variant(UnicodeString(u"0000000777")));
    r.SetElement(2, Variant(answer));
    AArgs = r;
  };
  // Loads the record afresh for each attempt and changes Code, so that Save has something to
  // write.
  auto loaded = [&] {
    CFxScripting::SetOn();
    IRef<TStampFirm> f = MakeObj<TStampFirm>(app.Context());
    f->ConnectToObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(rolls); });
    f->Load(u"0000000107", nullptr);
    f->SetFieldValueAsString(u"Code", u"S");
    return f;
  };
  // Registers a field on the test firm's class while the test runs. The steps below depend on the
  // order: first neither field exists, then the user field alone, then both. A linked class is
  // given only to object links.
  auto add = [](const char16_t* AName, int32_t ACode, TZvDataType AType, TZvBusinessFieldKinds AKind) {
    TGUID linked = ZvHasFieldKind(AKind, fkObjectLink) ? kTestFirmClass : TGUID{};
    ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, AName, ACode, AType, 10, AKind, u"Opraveno", linked);
  };
  // The class must have the user field.
  ExpectRollError([&] { loaded()->Save(); }, 1511, u"Neznámá položka TTestFirm.CorrectedBy_ID");
  // The missing field is found out before the script is run.
  EXPECT_TRUE(received.empty());
  // Without a date field: the user and a zero date go in, the user alone
  // is written back, no date is checked.
  add(u"CorrectedBy_ID", 20, dtString, ZvFieldKinds({fkObjectLink}));
  IRef<TStampFirm> f = loaded();
  f->Save();
  EXPECT_EQ(received, std::vector<UnicodeString>{u"|0"});
  EXPECT_EQ(f->GetFieldValueAsString(u"CorrectedBy_ID"), u"0000000777");
  EXPECT_EQ(f->GetVersion(), 4);
  // With a date field the returned date must be valid.
  add(u"CorrectedAt$DATE", 21, dtDateTime, 0);
  received.clear();
  f = loaded();
  // The script still returns date 0, which is not a valid date.
  ExpectRollError([&] { f->Save(); }, 1520, u"Položka Opraveno musí být vyplněna platným datumem.");
  EXPECT_FALSE(ZvHasState(f->GetState(), osInvalid));  // rolled back whole: the object stays for a retry
  answer = 45200;
  f = loaded();
  f->Save();
  EXPECT_EQ(f->GetFieldValueAsDateTime(u"CorrectedAt$DATE"), 45200);
  // The version was 4 after the first save and is 5 now, so the failed save in between did not
  // raise it.
  EXPECT_EQ(f->GetVersion(), 5);
  // Two runs since the list was cleared: the failed save and the successful one.
  EXPECT_EQ(received, (std::vector<UnicodeString>{u"|0", u"|0"}));
}

// An empty link ends the find before anything is prepared: no hook runs, no roll is fetched from
// the space and no request is made.
TEST_F(BusObjRolls, FindWithoutAValueAsksNothing) {
  IRef<TRollFirm> f = Firm(true);
  central->Engine->Hooks = {u"CompleteRollValidateParams_Hook"};
  f->New();
  f->Values[7].reset(TZvParameter::CreateFromDataType(dtString, u"Firm_ID"));  // an empty text
  // Drops the calls that New may have made, so that the check below sees only those of the find.
  central->Engine->Calls.clear();
  EXPECT_FALSE(f->BaseRollFind(vkFindExact, 7, nullptr, nullptr));
  EXPECT_TRUE(central->Engine->Runs().empty());
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(rolls->Asked.empty());
  f->SetLink(u"0000000501");
  EXPECT_TRUE(f->BaseRollFind(vkFindExact, 7, nullptr, nullptr));
  EXPECT_EQ(Requests(), std::vector<UnicodeString>{u"exact 0000000501"});
}

// Once the row has the owner as its moniker client, its loads go to the owner's cache and the row
// creates none of its own. Objects of one owner can thus share what was loaded.
TEST_F(BusObjRolls, OwnedObjectsLoadThroughTheirOwner) {
  ZvTestDefineFirmTable(SQL(rolls));
  IRef<TRollFirm> owner = Firm(), row = Firm();
  row->SetUpMonikerClient(owner.get());
  IRef<IZvBusinessObject> loaded = row->LoadBusinessObject(kTestFirmClass, u"0000000107", false);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetDisplayName(), u"Firma A");
  EXPECT_FALSE(row->GetOwnLoadCache());
  EXPECT_TRUE(owner->GetOwnLoadCache());
  try {
    // The assertion raised for true as the last argument comes through to the row's caller
    // unchanged.
    row->LoadBusinessObject(kTestFirmClass, u"0000000401", true);
    ADD_FAILURE() << "no failure";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(UnicodeString(e.Message()).find(u"not implemented"), UnicodeString::npos);
  }
}

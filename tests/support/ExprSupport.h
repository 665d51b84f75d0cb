// The world of the expression tests: the channel extension of the process
// context, a test object space whose own context carries a function library
// (the control functions, an aggregate SUM, ARGS giving its argument count,
// PROTECTED raising EDataProtection, RAISE raising ZvError of its code) and
// whose objects come from a map, a channel over it, and a memory table
// "Orders". The decimal separator is pinned to "." while a fixture lives.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "BusinessObjectStubs.h"
#include "DB.h"
#include "FloatFormat.h"
#include "RxMemDS.h"
#include "TestSupport.h"
#include "ZvErrorSupport.h"
#include "iAppContext.h"
#include "iBOExtensions.h"
#include "iDataProtection.h"
#include "iFormatSettings.h"
#include "iGenericsCollectionsFactory.h"
#include "iReportFunctionLibrary.h"
#include "qrexpr.h"
#include "uAppContext.h"
#include "uError.h"
#include "uEvalObjResultTypes.h"
#include "uParams.h"
#include "uRepChnl.h"

// Builds the surroundings in which report expressions are evaluated: sample functions, an object
// space, a channel and a one-row table. ReportChannels registers the channel extension and the
// function library in the process context, where they stay for later tests. The fixture then
// creates a channel over its own object space for each test and gives the channel's ID to the
// evaluator, so Calc and CalcUser work only after SetUp. TearDown drops the channel before it
// releases the context and restores the number format. Show turns a result into text that tests
// can compare.
class TSumFunction : public TQREvElementFunction {
 public:
  TSumFunction() { FIsAggreg = true; }
  // Adds the arguments' current results to the running total: 3 and then 12.5 make 15.5. Strings,
  // booleans and errors are skipped without a message.
  void Aggregate() override {
    for (auto* a : ArgList)
      if (a->EvResult.Kind == resInt) fSum += static_cast<double>(a->EvResult.intResult);
      else if (a->EvResult.Kind == resDouble) fSum += a->EvResult.dblResult;
  }
  // The result is a double even when only integers were added, and 0 before the first Aggregate or
  // after Reset.
  TQREvResult Calculate() override { return TQREvResult::Double(fSum); }
  void Reset() override { fSum = 0; }

 private:
  double fSum = 0;
};

class TArgsFunction : public TQREvElementFunction {
 public:
  // Counts the arguments without looking at their results, so an argument that gave an error
  // counts too.
  TQREvResult Calculate() override { return TQREvResult::Int(static_cast<int64_t>(ArgList.size())); }
};

class TProtectedFunction : public TQREvElementFunction {
 public:
  // Throws instead of returning an error result, which lets a test see how the exception passes
  // through the evaluator or is caught by the protection function.
  TQREvResult Calculate() override { throw EDataProtection(u"chr\u00e1n\u011bno"); }
};

class TRaiseFunction : public TQREvElementFunction {
 public:
  TQREvResult Calculate() override {
    // RAISE(7) throws code 7 with the text "raised 7"; without arguments the code is 1. The kind
    // of the argument is not checked, so it must be an integer.
    const int code = ArgList.empty() ? 1 : static_cast<int>(ArgList[0]->EvResult.intResult);
    throw ZvError(code, u"raised " + IntToStr(code), esSerious);
  }
};

class TTestFunctionLibrary : public TZvApplicationContextExtension, public virtual IZvReportFunctionLibrary {
 public:
  TTestFunctionLibrary() { Expose<IZvReportFunctionLibrary>(); }
  // Names are matched exactly, in upper case. Each call creates a new element and keeps no pointer
  // to it.
  TQREvElement* CreateFunctionElement(const UnicodeString& AName) override {
    if (AName == u"IF") return new TQREvIfFunction();
    if (AName == u"IFCASE") return new TQREvIfCaseFunction();
    if (AName == u"ZVDATAPROTECTIONCATCH") return new TQREvZvDataProtectionCatchFunction();
    if (AName == u"SUM") return new TSumFunction();
    if (AName == u"ARGS") return new TArgsFunction();
    if (AName == u"PROTECTED") return new TProtectedFunction();
    if (AName == u"RAISE") return new TRaiseFunction();
    // An unknown name gives an error element and not null, so the caller has an element to work
    // with in either case.
    return new TQREvElementError(Format(SQRUnknownFunction, {AName}));
  }
};

// A business object of one class with named values.
class TTestReportObject : public TZvBusinessObjectStub, public TZvBusinessDataStub {
 public:
  // Text is used for string, memo and word types, Number for the rest; booleans are true when
  // Number is not 0.
  struct TValue {
    TZvDataType Type;
    UnicodeString Text;
    double Number = 0;
    bool Protected = false;
  };
  std::map<UnicodeString, TValue> Values;
  std::vector<TZvBusinessFieldDescRecord> Descs;
  TZvBusinessObjectStates State = 0;

  // Give each name once: a repeated name replaces the value but adds a second descriptor, while
  // lookups by name still find the first.
  void Add(const UnicodeString& AName, TZvDataType AType, const UnicodeString& AText, double ANumber = 0,
           bool AProtected = false) {
    Values[AName] = {AType, AText, ANumber, AProtected};
    TZvBusinessFieldDescRecord d;
    d.Name = AName;
    d.DataType = AType;
    // Codes are positions counted from 1, so the first field gets 1 and the second 2. This leaves
    // 0 free for GetFieldCode to mean "unknown".
    d.Code = static_cast<int32_t>(Descs.size()) + 1;
    Descs.push_back(d);
  }
  TZvBusinessObjectStates GetState() override { return State; }
  PZvBusinessFieldDescRecord GetFieldDesc(const UnicodeString& AFldName) override {
    for (auto& d : Descs)
      if (SameText(d.Name, AFldName)) return &d;
    return nullptr;
  }
  bool FindFieldDesc(int32_t, PZvBusinessFieldDescRecord&) override { return false; }
  int32_t GetFieldCode(const UnicodeString& AName) override {
    auto d = GetFieldDesc(AName);
    return d ? d->Code : 0;
  }
  IRef<IZvBusinessMoniker> ResolveReference(int32_t) override { return nullptr; }
  void GetFieldValue(int32_t ACode, TZvParameter* AValue, bool AIgnoreDataProtection) override {
    // Turns the code back into an index: code 2 reads Descs[1]. The subscript is unchecked, so
    // ACode must be one that Add assigned, not 0.
    const TValue& v = Values.at(Descs[static_cast<size_t>(ACode - 1)].Name);
    // Thrown before AValue is written, so the parameter keeps its earlier content when the access
    // is refused.
    if (v.Protected && !AIgnoreDataProtection) throw EDataProtection(u"chr\u00e1n\u011bno");
    if (v.Type == dtString || v.Type == dtMemo || v.Type == dtWord)
      AValue->SetAsString(v.Text);
    else if (v.Type == dtBoolean)
      AValue->SetAsBoolean(v.Number != 0);
    else if (v.Type == dtInteger || v.Type == dtSmallint)
      AValue->SetAsInteger(static_cast<int32_t>(v.Number));
    else if (v.Type == dtInt64)
      AValue->SetAsInt64(static_cast<int64_t>(v.Number));
    else if (v.Type == dtDate || v.Type == dtDateTime)
      AValue->SetAsDateTime(v.Number);
    else
      AValue->SetAsFloat(v.Number);
  }
};

class TTestReportSpace : public TZvObjectSpaceStub {
 public:
  IRef<IZvApplicationContext> Context;
  std::map<UnicodeString, IRef<IZvBusinessObject>> Objects;  // by OID
  std::vector<UnicodeString> Loads;
  IRef<IZvApplicationContext> GetAppContext() override { return Context; }
  IRef<IZvBusinessObject> Load(const TGUID& ACLSID, const UnicodeString& AOID, bool ACallTest,
                               TZvSupportsBOCaching) override {
    // Recorded before the lookup, so failed loads are listed too and a test can count repeated
    // ones. Class ID, test flag and caching mode play no part.
    Loads.push_back(AOID);
    auto it = Objects.find(AOID);
    if (it == Objects.end()) throw ZvError(1, u"not found", esSerious);
    return it->second;
  }
};

// The channels and the test library in the process context.
inline IRef<IZvRepChnlACe> ReportChannels() {
  // Makes the registration happen once; later calls return the same extension. Only the channel
  // extension is tested for, so the library is added just when the channels are.
  if (!ZvQueryExtension<IZvRepChnlACe>(AppContext())) {
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    internals->RegisterExtension(IZvRepChnlACe::IID, ZvNewReportChannelsACe());
    internals->RegisterExtension(IZvReportFunctionLibrary::IID, MakeObj<TTestFunctionLibrary>());
  }
  return ZvGetExtension<IZvRepChnlACe>(AppContext());
}

// Pins the decimal separator of the global and the thread's settings.
class TSeparatorScope {
 public:
  // The old settings are copied in the initialiser list, before the body changes the global ones.
  explicit TSeparatorScope(Char ASeparator) : fOld(GlobalFormatSettings()) {
    GlobalFormatSettings().DecimalSeparator = ASeparator;
    TFormatSettings fs = ZRLFormatSettings::New();
    fs.DecimalSeparator = ASeparator;
    ZRLFormatSettings::SetThreadSettings(fs);
  }
  ~TSeparatorScope() {
    GlobalFormatSettings() = fOld;
    // The thread's earlier settings are not saved, so they are reset and not put back.
    ZRLFormatSettings::ResetThread();
  }

 private:
  TFormatSettings fOld;
};

class ExprTest : public ::testing::Test {
 protected:
  void SetUp() override {
    separator = std::make_unique<TSeparatorScope>(u'.');
    channels = ReportChannels();
    space = MakeObj<TTestReportSpace>();
    // The process context holds the test library, so the space must point to it for its functions
    // to be found.
    space->Context = AppContext();
    channelID = channels->CreateChannel(IRef<IZvObjectSpace>(space));
    ev.SetReportChannel(channelID);
  }
  void TearDown() override {
    channels->DropChannel(channelID);
    // Lets go of the context even if something still holds the space.
    space->Context = nullptr;
    separator.reset();
  }

  // A memory table "Orders" with one row (the values given), open.
  TRxMemoryData& Orders() {
    // Built at first use and then kept, so changes a test makes to the row are visible in later
    // calls within that test.
    if (!orders) {
      orders = std::make_unique<TRxMemoryData>(nullptr);
      orders->SetName(u"Orders");
      orders->FieldDefs().Add(u"Amount", ftFloat);
      orders->FieldDefs().Add(u"Qty", ftInteger);
      orders->FieldDefs().Add(u"Name", ftWideString, 40);
      orders->FieldDefs().Add(u"Big", ftLargeint);
      orders->FieldDefs().Add(u"Price", ftCurrency);
      orders->FieldDefs().Add(u"Done", ftBoolean);
      // No value is set for this field below, so the row has a null date to test with.
      orders->FieldDefs().Add(u"At", ftDate);
      orders->FieldDefs().Add(u"Narrow", ftString, 10);
      orders->FieldDefs().Add(u"Firm", ftWideString, 10);
      orders->Open();
      orders->Append();
      orders->FieldByName(u"Amount")->SetAsFloat(12.5);
      orders->FieldByName(u"Qty")->SetAsInteger(3);
      orders->FieldByName(u"Name")->SetAsString(u"Firma");
      // Above the 32-bit limit of 2147483647, so a cut to int32_t would show up in the result.
      orders->FieldByName(u"Big")->SetAsLargeInt(5000000000LL);
      orders->FieldByName(u"Price")->SetAsFloat(2.25);
      orders->FieldByName(u"Done")->SetAsBoolean(true);
      orders->FieldByName(u"Narrow")->SetAsString(u"n");
      orders->FieldByName(u"Firm")->SetAsString(u"0000000001");
      orders->Post();
    }
    return *orders;
  }
  IRef<IZvList<TDataSet*>> OrdersList() {
    auto list = CFxCollectionsFactory<TDataSet*>::NewList();
    // The list holds a raw pointer to the fixture's table and must not be used after the fixture
    // is gone.
    list->Add(&Orders());
    return list;
  }
  TQREvResult Calc(const UnicodeString& AText) { return ev.Calculate(AText); }
  // Normalised first, as user texts are.
  TQREvResult CalcUser(const UnicodeString& AText) {
    // The copy keeps the caller's text out of reach of the normalisation.
    UnicodeString t = AText;
    return ev.Calculate(ZvExpressionToken(t, u';'));
  }
  IRef<TZvReportChannel> Channel() { return channels->ChannelByID(channelID); }

  std::unique_ptr<TSeparatorScope> separator;
  IRef<IZvRepChnlACe> channels;
  IRef<TTestReportSpace> space;
  UnicodeString channelID;
  std::unique_ptr<TRxMemoryData> orders;
  // Declared last and so destroyed first, before the table whose pointer it may have been given.
  TQREvaluator ev;
};

// Readable expectations of a value.
inline std::string Show(const TQREvResult& v) {
  // Indexed by Kind, so the order must follow the enumeration; a new kind needs its name here.
  static const char* const kinds[] = {"int", "double", "string", "bool", "error"};
  std::string s = kinds[v.Kind];
  switch (v.Kind) {
    case resInt: return s + " " + std::to_string(v.intResult);
    // Invariant settings and 15 digits keep the text independent of the locale: 12.5 gives "double
    // 12.5".
    case resDouble: return s + " " + S8(FloatToStrF(v.dblResult, ffGeneral, 15, 0, TFormatSettings::Invariant()));
    case resBool: return s + (v.booResult ? " true" : " false");
    default: return s + " " + S8(v.strResult);
  }
}

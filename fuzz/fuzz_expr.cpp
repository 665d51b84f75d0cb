// Expression texts as users type them (UTF-8 input): the normal form, the
// compiler and the evaluator over one row of a memory table, a channel
// with the system's own function library and an environment of user
// functions; the outcome records of the protected evaluations and the
// data-source search; the framework evaluator's typed forms over a
// parameter list (paths into lists, an object and handles) and the masked
// date reader. Nothing may crash, hang or exhaust the stack.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "../tests/support/BusinessObjectStubs.h"
#include "DB.h"
#include "FuzzSupport.h"
#include "RxMemDS.h"
#include "iAppContext.h"
#include "iGenericsCollectionsFactory.h"
#include "qrexpr.h"
#include "uEvalObj.h"
#include "uParams.h"
#include "uEvalObjResultTypes.h"
#include "uRepChnl.h"
#include "uRepFunc.h"

namespace {

class TFuzzSpace : public TZvObjectSpaceStub {
 public:
  IRef<IZvApplicationContext> GetAppContext() override { return AppContext(); }
};

struct TWorld {
  TWorld() {
    FuzzUnitsUp();
    if (!ZvQueryExtension<IZvRepChnlACe>(AppContext())) ZvRegisterReportChannels(AppContext());
    channel = ZvGetExtension<IZvRepChnlACe>(AppContext())->CreateChannel(IRef<IZvObjectSpace>(MakeObj<TFuzzSpace>()));
    table = std::make_unique<TRxMemoryData>(nullptr);
    table->SetName(u"Orders");
    table->FieldDefs().Add(u"Amount", ftFloat);
    table->FieldDefs().Add(u"Name", ftWideString, 20);
    table->FieldDefs().Add(u"Firm", ftWideString, 10);
    table->FieldDefs().Add(u"At", ftDate);
    table->Open();
    table->Append();
    table->FieldByName(u"Amount")->SetAsFloat(2.5);
    table->FieldByName(u"Name")->SetAsString(u"a'b");
    table->FieldByName(u"Firm")->SetAsString(u"0000000001");
    table->Post();
    sets = CFxCollectionsFactory<TDataSet*>::NewList();
    sets->Add(table.get());
    env.AddFunction(u"C", u"5");
    env.AddFunction(u"Loop", u"[LOOP]+[C]");
    env.SetDataSetsList(sets);
    env.Prepare();
    names.Add(u"Orders");
    TZvParameter* a = params.NewFromDataType(dtString, u"A");
    a->NewFromDataType(dtInteger, u"B")->SetAsInteger(7);
    params.NewFromDataType(dtObject, u"O")->SetAsObject(&names);
    params.NewFromDataType(dtObject, u"Nil");
    static_cast<TZvIntegerParameter*>(params.NewFromDataType(dtInteger, u"H"))->SetAsFullInt64(987654321);
    params.NewFromDataType(dtDateTime, u"D")->SetAsDateTime(45657);
  }
  UnicodeString channel;
  std::unique_ptr<TRxMemoryData> table;
  IRef<IZvList<TDataSet*>> sets;
  TQREvEnvironment env;
  TStringList names;
  TZvParameters params;
};

void Evaluate(TQREvaluator& ev, const UnicodeString& text) {
  try {
    ev.Prepare(text);
    TQREvResult v = ev.Value();
    if (v.Kind != resError) (void)ev.AsString();
    (void)ev.IsAggreg();
    ev.DoAggregate();
  } catch (const Exception&) {
    // Conversions of error results raise; that is their contract.
  }
  ev.UnPrepare();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TWorld world;
  if (size > 4096) return 0;
  const UnicodeString raw = U16(std::string_view(reinterpret_cast<const char*>(data), size));
  TQREvaluator ev;
  ev.SetReportChannel(world.channel);
  ev.SetDataSetsList(world.sets);
  ev.SetEnvironment(&world.env);
  Evaluate(ev, raw);
  UnicodeString text = raw;
  ZvClearZelvoCommentsFromString(text);
  UnicodeString rest = text;
  const UnicodeString statement = ZvExpressionToken(rest, u';');
  Evaluate(ev, statement);
  TZvEvalConditionResult c = ev.EvalCondition(raw);
  TZvEvaluationConditionResult status;
  c.Result(status);
  TZvEvalDisplayResult d = ev.EvalDisplay(raw, u"0.00");
  UnicodeString shown;
  d.ResultString(shown);
  UnicodeString single;
  (void)ZvCheckSingleExpression(raw, single);
  TStringList refs;
  ZvCheckForLegalDataSource(world.names, raw, refs, true);

  TZvObjectEvaluator framework;
  framework.SetReportChannel(world.channel);
  UnicodeString s, error;
  double f = 0;
  bool b = false;
  framework.TryEvalObjectAsString(nullptr, &world.params, raw, s, error, u"0.00");
  framework.TryEvalObjectAsFloat(nullptr, &world.params, raw, f, error);
  framework.TryEvalObjectAsBoolean(nullptr, &world.params, raw, b, error);
  (void)framework.EvalObjectAsIntegerDef(nullptr, raw, 0);
  (void)framework.EvalObjectAsDateTimeDef(nullptr, raw, 0);
  (void)ZvWMCFStrToDateConvert(raw);
  return 0;
}

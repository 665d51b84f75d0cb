// expr-eval EXPRESSION...: each argument (or, without arguments, each line
// of the standard input) is normalised (comments removed, the first
// statement taken), compiled and evaluated with the report channels and the
// system's function library registered, and printed as "<kind> <value>":
// resInt, resDouble, resString, resBool or resError with its message.
// An exception raised by the evaluation prints "exception <message>".
#include <cstdio>
#include <iostream>
#include <string>

#include "BusinessObjectStubs.h"
#include "FloatFormat.h"
#include "UnitInit.h"
#include "iAppContext.h"
#include "qrexpr.h"
#include "uMixFunc.h"
#include "uRepChnl.h"

namespace {

// An object space of nothing but the process context, where the library is.
class TContextOnlySpace : public TZvObjectSpaceStub {
 public:
  IRef<IZvApplicationContext> GetAppContext() override { return AppContext(); }
};

std::string Describe(const TQREvResult& v) {
  switch (v.Kind) {
    case resInt: return "resInt " + StringToUTF8(IntToStr(v.intResult));
    case resDouble: return "resDouble " + StringToUTF8(FloatToStr(v.dblResult));
    case resString: return "resString " + StringToUTF8(v.strResult);
    case resBool: return "resBool " + StringToUTF8(ZvBoolToLanguage(v.booResult));
    default: return "resError " + StringToUTF8(v.strResult);
  }
}

std::string EvaluateOne(TQREvaluator& ev, const std::string& AText) {
  UnicodeString text = U16(AText);
  ZvClearZelvoCommentsFromString(text);
  const UnicodeString statement = ZvExpressionToken(text, u';');
  try {
    return Describe(ev.Calculate(statement));
  } catch (const Exception& e) {
    return "exception " + StringToUTF8(e.Message());
  }
}

}  // namespace

int main(int argc, char** argv) {
  InitializeUnits();
  int rc = 0;
  {
    if (!ZvQueryExtension<IZvRepChnlACe>(AppContext())) ZvRegisterReportChannels(AppContext());
    IRef<IZvRepChnlACe> channels = ZvGetExtension<IZvRepChnlACe>(AppContext());
    const UnicodeString id = channels->CreateChannel(IRef<IZvObjectSpace>(MakeObj<TContextOnlySpace>()));
    TQREvaluator ev;
    ev.SetReportChannel(id);
    if (argc > 1) {
      for (int i = 1; i < argc; ++i) std::cout << EvaluateOne(ev, argv[i]) << "\n";
    } else {
      std::string line;
      while (std::getline(std::cin, line)) std::cout << EvaluateOne(ev, line) << "\n";
    }
    channels->DropChannel(id);
  }
  FinalizeUnits();
  return rc;
}

// The expression label: prepared with the report's data sets and
// functions, aggregated over its master's records, printed by the kind of
// its value.
#include "DB.h"
#include "FloatFormat.h"
#include "QRCtrls.h"
#include "iDataProtection.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLStrings.h"
#include "qrexpr.h"
#include "uRepFunc.h"

namespace {

// Without a report, printer or log list the message is dropped silently.
void QRLogExprError(TCustomQuickRep* AReport, const UnicodeString& AText) {
  if (!AReport) return;
  if (TQRPrinter* p = AReport->QRPrinter(); p && p->ReportErrorLogList()) p->ReportErrorLogList()->CreateNewLog(AText);
}

}  // namespace

UnicodeString QRFirstExpressionOfLines(const UnicodeString& AText, bool& ASeveral) {
  UnicodeString text = AText;
  ZvClearZelvoCommentsFromString(text);
  UnicodeString joined;
  // Line breaks vanish without a space in their place: "a", a break and "+b" become "a+b".
  for (Char c : text)
    if (c != u'\r' && c != u'\n') joined += c;
  const UnicodeString first = ZvExpressionToken(joined, u';');
  // ZvExpressionToken takes the first expression off joined, and what remains decides the flag.
  // "a; b" leaves " b" and sets it; "a;" leaves nothing.
  ASeveral = !ZRLString::IsBlank(joined);
  return first;
}

TQRExpr::TQRExpr(TComponent* AOwner, const UnicodeString& AClassName) : TQRCustomLabel(AOwner, AClassName) {
  // Owned by this object through a raw pointer and deleted in the destructor.
  Evaluator = new TQREvaluator;
  SetExpression(u"");
}

TQRExpr::~TQRExpr() {
  // Background creation is stopped first, while the evaluator it may be using still exists.
  if (ParentReport()) ParentReport()->StopBackgroundCreation();
  delete Evaluator;
  Evaluator = nullptr;
}

HRESULT TQRExpr::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvExpressionPrepared::IID) return FExpressionPrepared.QueryInterface(iid, obj);
  return TQRCustomLabel::QueryInterface(iid, obj);
}

void TQRExpr::SetExpression(const UnicodeString& Value) {
  FExpression = Value;
  // The caption follows the expression so that the design view shows it; an empty one shows
  // "(none)".
  SetCaption(Value.empty() ? UnicodeString(u"(none)") : Value);
  Invalidate();
}

void TQRExpr::SetMask(const UnicodeString& Value) {
  FMask = Value;
  SetExpression(FExpression);
}

void TQRExpr::SetNamedMask(const UnicodeString& Value) {
  FNamedMask = Value;
  SetExpression(FExpression);
}

void TQRExpr::Reset() { Evaluator->Reset(); }

UnicodeString TQRExpr::GetBestMask() {
  // Looked up on each call, unlike in TQRDBText, and through the evaluator's channel, which
  // Prepare copies from the report.
  IRef<IZvNamedMasks> masks = QRNamedMasks(Evaluator->ReportChannel());
  auto named = [&](const UnicodeString& AName) {
    if (!masks) return UnicodeString();
    UnicodeString m = AName.empty() ? UnicodeString() : masks->GetMask(AName);
    return m.empty() ? masks->GetBasicMask() : m;
  };
  // The named mask comes first, then FMask, then the basic mask. A named mask that is not found
  // falls back to the basic one.
  if (!FNamedMask.empty()) return named(FNamedMask);
  if (!FMask.empty()) return FMask;
  return named(UnicodeString());
}

UnicodeString TQRExpr::GetBasicNamedMaskName() {
  IRef<IZvNamedMasks> masks = QRNamedMasks(Evaluator->ReportChannel());
  return masks ? masks->GetBasicMaskName() : UnicodeString();
}

// The data sets, functions and channel must reach the evaluator before it prepares the expression,
// which may refer to them. Registration comes after that because IsAggreg is asked of the prepared
// expression, and the final Reset starts the totals afresh.
void TQRExpr::Prepare() {
  TQRCustomLabel::Prepare();
  TCustomQuickRep* rep = ParentReport();
  if (rep) {
    IRef<IZvList<TDataSet*>> sets = CFxCollectionsFactory<TDataSet*>::NewList();
    rep->FillAllDataSetsList(sets);
    Evaluator->SetDataSetsList(sets);
    Evaluator->SetEnvironment(rep->Functions());
    if (rep->Evaluator()) Evaluator->SetReportChannel(rep->Evaluator()->ReportChannel());
  }
  bool several = false;
  const UnicodeString first = QRFirstExpressionOfLines(ExpressionInUse(), several);
  // Several expressions are only logged; the first is still prepared and printed.
  if (several)
    QRLogExprError(rep, u"Chyba ve výrazu (" + GetComponentDescription(this) +
                            u"):\r\nVíce výrazů za sebou není dovoleno.\r\n" + FExpression);
  if (Evaluator->Prepared()) Evaluator->UnPrepare();
  Evaluator->Prepare(first);
  RegisterAggregation();
  Reset();
}

void TQRExpr::AddNotify(TComponent* AMaster) {
  // A group has no clients of its own here, so its master is tried in turn until a report or
  // sub-detail is reached. A null or other component registers nothing.
  if (auto* rep = dynamic_cast<TCustomQuickRep*>(AMaster)) rep->AddNotifyClient(this);
  else if (auto* sub = dynamic_cast<TQRSubDetail*>(AMaster)) sub->AddNotifyClient(this);
  else if (auto* group = dynamic_cast<TQRGroup*>(AMaster)) AddNotify(group->Master());
}

// Picks whose records drive the aggregation, and the first match ends the search: the explicit
// master, the master of a group footer, the band a child band hangs on, and last the report.
// Returning after each match keeps a record from being counted twice.
void TQRExpr::RegisterAggregation() {
  if (FMaster) {
    AddNotify(FMaster);
    return;
  }
  if (auto* band = dynamic_cast<TQRCustomBand*>(Parent())) {
    if (band->BandType() == rbGroupFooter) {
      if (TComponent* m = MasterOfBand(band)) {
        AddNotify(m);
        return;
      }
    }
    if (auto* child = dynamic_cast<TQRChildBand*>(band))
      if (TQRCustomBand* owner = child->GetBandWithMaster(); owner && owner != child) {
        AddNotify(owner);
        return;
      }
  }
  // Only this last resort asks for an aggregate; the cases above register plain expressions too.
  if (Evaluator->IsAggreg() && ParentReport()) ParentReport()->AddNotifyClient(this);
}

void TQRExpr::Notify(TQRCustomController* Sender, int Operation) {
  TQRCustomLabel::Notify(Sender, Operation);
  // Operation 0 is the one that adds a record to the totals; others reach only the base class.
  if (Operation == 0 && Evaluator->Prepared()) Evaluator->DoAggregate();
}

// The separate flag lets Print tell a protected value from an ordinary error, since both come back
// as an error result. Exceptions of other kinds pass through.
TQREvResult TQRExpr::EvaluateValue(bool& AProtected) {
  AProtected = false;
  try {
    return Evaluator->Value();
  } catch (const EDataProtection& e) {
    AProtected = true;
    return TQREvResult::Error(e.Message());
  }
}

TQREvResult TQRExpr::Value() {
  // Asked before Prepare or after Unprepare, the answer is an error result and not an exception.
  if (!Evaluator->Prepared()) return TQREvResult::Error();
  bool isProtected = false;
  return EvaluateValue(isProtected);
}

void TQRExpr::Print(int OfsX, int OfsY) {
  if (!IsEnabledForPrint()) return;
  bool isProtected = false;
  TQREvResult r = EvaluateValue(isProtected);
  if (isProtected) {
    if (OnLogDataProtectErrorOnPrintedComponentEvent) OnLogDataProtectErrorOnPrintedComponentEvent(this, r.strResult);
    else QRLogExprError(ParentReport(), r.strResult);
    FPrintCaption = u"*****";
  } else {
    const bool money = FMask.find(u"%m") != UnicodeString::npos;
    if (money && (r.Kind == resDouble || r.Kind == resInt)) {
      // Money through the type-checked format, a whole amount too (as a
      // picture it printed "%m12"); a mask asking for another type is an
      // expression error, not a crash.
      try {
        // The money format needs a floating-point argument, so an integer 12 is passed as 12.0.
        FPrintCaption = Format(FMask, {r.Kind == resInt ? static_cast<double>(r.intResult) : r.dblResult});
      } catch (const Exception& e) {
        // Turning the result into an error sends the switch below to its default case, which logs
        // and prints the message.
        r = TQREvResult::Error(e.Message());
      }
    }
    switch (r.Kind) {
      case resInt:
        // Whole numbers use FMask alone, while doubles below go through GetBestMask and can take a
        // named mask. Money was already formatted above and must not be overwritten.
        if (!money) FPrintCaption = FormatFloat(FMask, static_cast<double>(r.intResult));
        break;
      case resDouble:
        if (!money) FPrintCaption = FormatFloat(GetBestMask(), r.dblResult);
        break;
      case resString: FPrintCaption = r.strResult; break;
      case resBool: FPrintCaption = r.booResult ? u"Ano" : u"Ne"; break;
      default:
        QRLogExprError(ParentReport(), Format(u"Chyba ve výrazu (%s):", {GetComponentDescription(this)}) +
                                           FExpression + u"\r\n" + r.strResult);
        FPrintCaption = r.strResult;
        break;
    }
  }
  TQRCustomLabel::Print(OfsX, OfsY);
  // The reset follows the base Print, so the finished total is on paper before the next one starts
  // from nothing.
  if (FResetAfterPrint) Reset();
}

void TQRExpr::Unprepare() {
  // The list of data sets is let go here, as the evaluator must not keep it after the run. The
  // last step puts the design caption back.
  Evaluator->SetDataSetsList(nullptr);
  if (Evaluator->Prepared()) Evaluator->UnPrepare();
  TQRCustomLabel::Unprepare();
  SetExpression(FExpression);
}

/*
 * Shows the result of an expression for the current business object, or acts as the plain field
 * label when the expression is empty. SetExpression and SetDataField decide which kind of link
 * CreateDataLink makes, and the link's notifications lead back to Evaluate. The evaluator and its
 * report channel are made at the first evaluation that has an object, and live until the label is
 * destroyed.
 */
#include "uZvLabel.h"

#include "Forms.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "iCmplZelvo.h"
#include "iZRLStrings.h"
#include "uCustomObjectDataSet.h"
#include "uEvalObj.h"
#include "uRepChnl.h"

TZvLabel::TZvLabel(TComponent* AOwner) : TZCLLabel(AOwner) {}

TZvLabel::~TZvLabel() {
  // The channel is dropped while the evaluator still exists, because the evaluator is what knows
  // its channel.
  if (fEvaluator && fObjectSpace) {
    if (auto channels = ZvQueryExtension<IZvRepChnlACe>(fObjectSpace->GetAppContext()))
      channels->DropChannel(fEvaluator->ReportChannel());
  }
  fEvaluator.reset();
}

TZvDBExpressionLink* TZvLabel::ExpressionLink() const { return dynamic_cast<TZvDBExpressionLink*>(DataLink()); }

void TZvLabel::SetExpression(const UnicodeString& AValue) {
  if (AValue == fExpression) return;
  fExpression = AValue;
  CreateDataLink();
  Evaluate();
}

void TZvLabel::SetDataField(const UnicodeString& AValue) {
  // Must be empty before the base runs, since CreateDataLink picks the link by it.
  fExpression.clear();
  TZCLLabel::SetDataField(AValue);
}

void TZvLabel::CreateDataLink() {
  // Remembered before the link may be freed, so the replacement stays on the same data source.
  TDataSource* source = DataLink() ? DataLink()->DataSource() : nullptr;
  if (fExpression.empty()) {
    if (ExpressionLink()) FreeDataLink();
    TZCLLabel::CreateDataLink();
    DataLink()->SetDataSource(source);
    return;
  }
  if (DataLink() && !ExpressionLink()) FreeDataLink();
  // An expression link already there serves the new text as well, as its handlers read fExpression
  // when they run.
  if (DataLink()) return;
  auto link = std::make_unique<TZvDBExpressionLink>();
  link->OnDataSetChanged = [this](TObject* Sender) { DataChange(Sender); };
  link->OnActiveChanged = [this](TObject* Sender) { DataChange(Sender); };
  if (fEvaluateOnRecordChange) link->OnRecordChanged = [this](TField*) { Evaluate(); };
  TZvDBExpressionLink* raw = link.get();
  SetDataLinkObject(std::move(link));
  // The source is set after the label has taken the link, so that a notification it causes finds
  // DataLink() in place.
  raw->SetDataSource(source);
}

void TZvLabel::DataChange(TObject* Sender) {
  TZCLLabel::DataChange(Sender);
  Evaluate();
}

void TZvLabel::RefreshValue() {
  TZCLLabel::RefreshValue();
  Evaluate();
}

IRef<IZvObjectSpace> TZvLabel::ObjectSpace() {
  if (!fObjectSpaceAsked) {
    // The question is asked once; a null answer is kept too.
    fObjectSpaceAsked = true;
    fObjectSpace = CFxCmplZelvo::FindObjectSpace(OnGetObjectSpace, {this, DataSource()});
  }
  return fObjectSpace;
}

TZvObjectEvaluator* TZvLabel::GetEvaluator() {
  if (fEvaluator) return fEvaluator.get();
  IRef<IZvObjectSpace> space = ObjectSpace();
  // Without an object space there is no report channel to evaluate in.
  if (!space) return nullptr;
  auto evaluator = std::make_unique<TZvObjectEvaluator>();
  // A context without report channels fails here, as any interface cast.
  IRef<IZvRepChnlACe> channels = ZvQueryExtension<IZvRepChnlACe>(space->GetAppContext());
  if (!channels) throw EIntfCastError(u"Interface not supported");
  evaluator->SetReportChannel(channels->CreateChannel(space));
  // Stored once the channel is set, so a failure above leaves no half-made evaluator and the next
  // evaluation tries again.
  fEvaluator = std::move(evaluator);
  return fEvaluator.get();
}

// A blank expression or a missing source leaves the caption alone, while a bound label without a
// current object or object space shows an empty one.
void TZvLabel::Evaluate() {
  if (ZRLString::IsBlank(fExpression) || !DataLink() || !DataLink()->DataSource()) return;
  IRef<IZvBusinessObject> object;
  if (auto* data = dynamic_cast<TZvCustomObjectDataSet*>(DataLink()->DataSource()->DataSet()))
    object = data->GetCurrentObject();
  TZvObjectEvaluator* evaluator = object ? GetEvaluator() : nullptr;
  if (!evaluator) {
    SetCaption(u"");
    return;
  }
  UnicodeString text;
  evaluator->EvalDisplay(object, nullptr, fExpression, u"").ResultString(text);
  SetCaption(text);
}

namespace {
int gZvLabelStarts = 0;
}

void uZvLabelInitialization() {
  if (gZvLabelStarts++ > 0) return;
  TZvClassBuilder<TZvLabel>(u"TZvLabel", ZvClassInfo<TLabel>()).Owned();
}

void uZvLabelFinalization() {
  if (gZvLabelStarts > 0) --gZvLabelStarts;
}

// The framework's label: besides a plain caption or one field of a data set
// it can show an expression evaluated against the business object of the
// data set's current row; for that it swaps its field link for an
// expression link.
#pragma once

#include <memory>

#include "iObjectSpaces.h"
#include "uDataSetLinks.h"
#include "uZCLLabel.h"

class TZvObjectEvaluator;

// The expression label's link: the data link's notifications, published.
class TZvDBExpressionLink : public TZvDataLink {};

class TZvLabel : public TZCLLabel {
 public:
  explicit TZvLabel(TComponent* AOwner);
  ~TZvLabel() override;

  const UnicodeString& Expression() const { return fExpression; }
  void SetExpression(const UnicodeString& AValue);
  // Empties the expression; the label base then binds the field.
  void SetDataField(const UnicodeString& AValue) override;
  // Read only when the expression link is made: later changes count from
  // the next link.
  bool EvaluateOnRecordChange() const { return fEvaluateOnRecordChange; }
  void SetEvaluateOnRecordChange(bool AValue) { fEvaluateOnRecordChange = AValue; }
  TZvOnGetObjectSpaceEvent OnGetObjectSpace;

  virtual void Evaluate();
  TZvObjectEvaluator* Evaluator() const { return fEvaluator.get(); }
  // The expression link, when the label has one.
  TZvDBExpressionLink* ExpressionLink() const;

 protected:
  void CreateDataLink() override;
  void DataChange(TObject* Sender) override;
  void RefreshValue() override;

 private:
  IRef<IZvObjectSpace> ObjectSpace();
  // Made on the first evaluation with an object; nullptr without an
  // object space.
  TZvObjectEvaluator* GetEvaluator();
  UnicodeString fExpression;
  std::unique_ptr<TZvObjectEvaluator> fEvaluator;
  bool fEvaluateOnRecordChange = false;
  IRef<IZvObjectSpace> fObjectSpace;
  bool fObjectSpaceAsked = false;
};

void uZvLabelInitialization();
void uZvLabelFinalization();

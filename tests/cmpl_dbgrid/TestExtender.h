// Computed columns whose display values, conditions and back colours the
// test gives, so that the painting is checked apart from the evaluation.
#pragma once

#include <functional>

#include "uEvalObjResultTypes.h"
#include "uZvDBGrid.h"

class TTestExtender : public TZvColExtender {
 public:
  TTestExtender() : TZvColExtender(nullptr) {}
  TZvEvalDisplayResult GetDisplayValue(TDataSet* ADataset) override {
    ++Evaluations;
    return Value ? Value(ADataset) : TZvEvalDisplayResult{};
  }
  bool EvalCondition() override { return Condition ? Condition() : false; }
  int EvalExpressionBackColor() override { return BackColor; }
  std::function<TZvEvalDisplayResult(TDataSet*)> Value;
  std::function<bool()> Condition;
  int BackColor = 0xFFFFFF;
  int Evaluations = 0;
};

class TTestColumn : public TZvColumn {
 public:
  explicit TTestColumn(TCollection* C) : TZvColumn(C, std::make_unique<TTestExtender>()) {}
  TTestExtender* Ext() { return static_cast<TTestExtender*>(ColExtender()); }
};

// A computed column of a display type over the grid, titled ACaption.
inline TTestColumn* AddComputed(TZvDBGrid* g, const UnicodeString& ACaption, TZvUserDefColDisplayType AType,
                                int AWidth = 70) {
  auto* c = new TTestColumn(g->Columns());
  c->Title()->SetCaption(ACaption);
  c->SetWidth(AWidth);
  c->Ext()->SetColumnType(udtExpression);
  c->Ext()->SetDisplayType(AType);
  c->Ext()->SetExpression(ACaption);
  c->Ext()->SetActive(true);
  return c;
}

inline TZvEvalDisplayResult Shown(const UnicodeString& AText, double AExt = 0, bool ABool = false) {
  TZvEvalDisplayResult r;
  r.Data = AText;
  r.DataExt = AExt;
  r.DataBool = ABool;
  return r;
}

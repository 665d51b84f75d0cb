// The chart control's data definitions: one item a series, its identity,
// its legend text and the expression that gives the series' SQL statement
// (as entered and as prepared for a run), stored as the property "Item".
#pragma once

#include <memory>
#include <vector>

#include "Classes.h"
#include "Filer.h"
#include "QuickRpt.h"
#include "iDataSetPrepared.h"
#include "iGenericsCollections.h"
#include "iZRLObjects.h"
#include "iZRLStrings.h"
#include "uZCLChart.h"

struct IZvPersistAction;

enum TZvGraphType { gtBar, gtFastLine, gtPie, gtGantt };
enum TZvGraphStyle {
  gstValue,
  gstPercent,
  gstLabel,
  gstLabelPercent,
  gstLabelValue,
  gstPercentTotal,
  gstLabelPercentTotal
};
enum TZvGraphBarType { gbtSide, gbtStacked, gbtStacked100, gbtSideAll, gbtSelfStack };

// One series' definition, owned by its definition list (uncounted).
class TZVTabDefineItem : public TZvNoRefCountObject, public virtual IZvExpressionPrepared {
 public:
  // A new identity (a packed GUID), everything else empty.
  TZVTabDefineItem();
  UnicodeString PackGUID, Caption, SQL, PreparedSQL;
  // The prepared statement unless blank, else the one entered.
  UnicodeString PreparedExpression() const { return ZRLString::IsBlank(PreparedSQL) ? SQL : PreparedSQL; }
  void SetPreparedExpression(const UnicodeString& AValue) { PreparedSQL = AValue; }
  UnicodeString GetExpression() override { return PreparedExpression(); }
  void SetExpression(const UnicodeString& AValue) override { SetPreparedExpression(AValue); }
  UnicodeString OrigExpression() override { return SQL; }
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return TZvNoRefCountObject::QueryInterface(iid, obj);
  }

 protected:
  bool QueryOwnInterface(const TGUID& iid, void** obj) override;
};

// The definitions of a chart's series; it owns its items.
class TZVTabDefine : public TPersistent {
 public:
  TZVTabDefine();
  ~TZVTabDefine() override;
  TZVTabDefine(const TZVTabDefine&) = delete;
  TZVTabDefine& operator=(const TZVTabDefine&) = delete;
  TZVTabDefineItem* Add();
  // The first item of the identity (exact comparison), nil without one.
  TZVTabDefineItem* FindOfGUID(const UnicodeString& aGUID);
  void DeleteOfGUID(const UnicodeString& aGUID);
  void Clear();
  int Count() { return fList->GetCount(); }
  TZVTabDefineItem* GetItem(int Index) { return fList->GetItem(Index); }
  // Replaces the entry; the replaced item is not freed.
  void SetItem(int Index, TZVTabDefineItem* Item) { fList->SetItem(Index, Item); }
  // Dest (a definition) gets copies of these items, so Dest.Assign(this)
  // copies them.
  void AssignTo(TPersistent* Dest) override;

 protected:
  // "Item": a list of (identity, caption, statement) strings, written only
  // with items.
  void DefineProperties(TFiler* Filer) override;

 private:
  void ReadItems(TReader& Reader);
  void WriteItems(TWriter& Writer);
  IRef<IZvList<TZVTabDefineItem*>> fList;
};

// A chart printed in a band: each definition item's expression gives an
// SQL statement, run by class action 1 of the free-SQL class in the report
// channel's object space; every row is a point of the item's series.
// Only a single SELECT runs, and a series reads at most 10,000 rows.
class TQRDbGraph : public TQRPrintable {
 public:
  static constexpr int MaxRows = 10000;
  explicit TQRDbGraph(TComponent* AOwner, const UnicodeString& AClassName = u"TQRDbGraph");
  ~TQRDbGraph() override;
  const UnicodeString& ReportChannel() const { return fReportChannel; }
  void SetReportChannel(const UnicodeString& Value) { fReportChannel = Value; }
  UnicodeString TitleCaption() const { return FGraf->TitleText; }
  void SetTitleCaption(const UnicodeString& Value) { FGraf->TitleText = Value; }
  TZvGraphType GraphType() const { return FGraphType; }
  void SetGraphType(TZvGraphType Value) { FGraphType = Value; }
  bool LegendVisible() const { return FGraf->LegendVisible; }
  void SetLegendVisible(bool Value) { FGraf->LegendVisible = Value; }
  UnicodeString LegendTitleText() const { return FGraf->LegendTitleText; }
  void SetLegendTitleText(const UnicodeString& Value) { FGraf->LegendTitleText = Value; }
  bool View3D() const { return FGraf->View3D; }
  // The 3-D flag; the orthogonal option and the walls follow it.
  void SetView3D(bool Value);
  bool Monochrome() const { return FGraf->Monochrome; }
  void SetMonochrome(bool Value) { FGraf->Monochrome = Value; }
  TZvGraphStyle MarkStyle() const { return FMarkStyle; }
  void SetMarkStyle(TZvGraphStyle Value) { FMarkStyle = Value; }
  bool Circle() const { return FCircle; }
  void SetCircle(bool Value) { FCircle = Value; }
  TZvGraphBarType Stack() const { return FStack; }
  void SetStack(TZvGraphBarType Value) { FStack = Value; }
  TZVTabDefine* ZVTabDefine() const { return FZVTabDefine; }
  // Copies the definitions and gives each item a fresh evaluator.
  void SetZVTabDefine(TZVTabDefine* Value);
  TZCLChart* Chart() const { return FGraf; }
  // The expression text prepared for a series (empty before Prepare).
  UnicodeString SeriesExpression(int Index) const { return FEvaluators[Index].Text; }

  // The chart's fonts to APixelsPerInch, keeping their point sizes; only
  // the first call on a control acts.
  void AdaptFonts(int APixelsPerInch);
  // The series Index refilled from the statement's rows (a placeholder
  // point when none came).
  void FillSeries(const UnicodeString& SQLText, int Index);
  void AddBarPoint(int Index, double Value, const UnicodeString& Label, TColor Colour);
  void AddLinePoint(int Index, double Value, const UnicodeString& Label, TColor Colour);
  void Paint() override;
  void Prepare() override;
  void Print(int OfsX, int OfsY) override;
  void Unprepare() override;
  void ReadDataSource(TReader& Reader);
  void WriteDataSource(TWriter&) {}

 protected:
  void DefineProperties(TFiler* Filer) override;

 private:
  struct TSeriesExpression {
    UnicodeString Text;
    std::unique_ptr<TQREvaluator> Evaluator;
  };
  void LogError(const UnicodeString& AText);
  void AddPlaceholder(TZCLChartSeries* ASeries);
  UnicodeString fReportChannel;
  IRef<IZvPersistAction> FAction;
  TZCLChart* FGraf = nullptr;
  TZVTabDefine* FZVTabDefine = nullptr;
  TZvGraphType FGraphType = gtBar;
  TZvGraphStyle FMarkStyle = gstValue;
  bool FCircle = false;
  TZvGraphBarType FStack = gbtSide;
  std::vector<TSeriesExpression> FEvaluators;
  bool fFontsAdapted = false;
  int fFontsPixelsPerInch = 96;
};

// The chart unit's class registrations (run once).
void QRGraphInitialization();

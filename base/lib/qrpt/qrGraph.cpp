/*
 * Turns a report's series definitions into a drawn chart. Prepare resolves the report channel to
 * one SQL action, rebuilds the chart's series and gives each an evaluator and an expression text.
 * Print evaluates each text to a statement, FillSeries reads its rows into points through the
 * shared action, and the finished picture goes to the printer canvas. Definitions, evaluators and
 * series are matched by index alone, so Prepare has to run after the definitions change and before
 * Print. Unprepare empties the texts and detaches the data sets. Problems go to the printer's
 * error log when there is one.
 */
#include "qrGraph.h"

#include <cmath>
#include <mutex>

#include "Filer.h"
#include "Metafile.h"
#include "QRCtrls.h"
#include "QRPrntr.h"
#include "TypInfo.h"
#include "iDataProtection.h"
#include "iDateTime.h"
#include "iGenericsCollectionsFactory.h"
#include "iObjectSpaces.h"
#include "iPersistActions.h"
#include "iZRLGuids.h"
#include "qrexpr.h"
#include "uCoreFunc.h"
#include "uEvalObjResultTypes.h"
#include "uMixFunc.h"
#include "uObjectSpaces.h"
#include "uRepChnl.h"
#include "uRepFunc.h"
#include "uRowBuffer.h"
#include "uSql.h"

namespace {
// An action that cannot run its statement read-only runs none.
constexpr const char16_t* SQRGraphNoReadOnly = u"Dotaz grafu nelze spustit jen pro čtení.";
}  // namespace

TZVTabDefineItem::TZVTabDefineItem() : PackGUID(ZRLGuid::CreateNewPacked()) {}

// Offers the item as IZvExpressionPrepared, so code that prepares a report can set the run's
// statement without knowing this class.
bool TZVTabDefineItem::QueryOwnInterface(const TGUID& iid, void** obj) {
  return ZvGetInterface<IZvExpressionPrepared>(this, iid, obj);
}

TZVTabDefine::TZVTabDefine() : fList(CFxCollectionsFactory<TZVTabDefineItem*>::NewList()) {}

TZVTabDefine::~TZVTabDefine() { Clear(); }

// The unique_ptr holds the item until the list has accepted it, so an exception from the list does
// not leak it. The returned pointer stays owned by this object.
TZVTabDefineItem* TZVTabDefine::Add() {
  auto item = std::make_unique<TZVTabDefineItem>();
  fList->Add(item.get());
  return item.release();
}

TZVTabDefineItem* TZVTabDefine::FindOfGUID(const UnicodeString& aGUID) {
  for (int i = 0; i < fList->GetCount(); ++i)
    if (fList->GetItem(i)->PackGUID == aGUID) return fList->GetItem(i);
  return nullptr;
}

// Removes the first match only, and does nothing for an unknown identity. The list holds plain
// pointers, so taking out the entry and freeing the item are two separate steps.
void TZVTabDefine::DeleteOfGUID(const UnicodeString& aGUID) {
  for (int i = 0; i < fList->GetCount(); ++i) {
    TZVTabDefineItem* item = fList->GetItem(i);
    if (item->PackGUID != aGUID) continue;
    fList->Delete(i);
    delete item;
    return;
  }
}

void TZVTabDefine::Clear() {
  // Going from the end keeps the remaining indexes valid while entries are removed.
  for (int i = fList->GetCount() - 1; i >= 0; --i) {
    TZVTabDefineItem* item = fList->GetItem(i);
    fList->Delete(i);
    delete item;
  }
}

void TZVTabDefine::AssignTo(TPersistent* Dest) {
  auto* dest = dynamic_cast<TZVTabDefine*>(Dest);
  if (!dest) {
    TPersistent::AssignTo(Dest);
    return;
  }
  // Without this check, assigning an object to itself would clear the very items about to be
  // copied.
  if (dest == this) return;
  dest->Clear();
  for (int i = 0; i < Count(); ++i) {
    TZVTabDefineItem* from = GetItem(i);
    TZVTabDefineItem* to = dest->Add();
    // Add has just given the copy a new identity; the source's replaces it, so FindOfGUID finds
    // the same series in both objects. The prepared statement is copied too, though it is not part
    // of the stored form.
    to->PackGUID = from->PackGUID;
    to->Caption = from->Caption;
    to->SQL = from->SQL;
    to->PreparedSQL = from->PreparedSQL;
  }
}

void TZVTabDefine::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineProperty(
      u"Item", [this](TReader& R) { ReadItems(R); }, [this](TWriter& W) { WriteItems(W); }, Count() > 0);
}

// Reads the strings in the order WriteItems puts them out; a change to one needs the same change
// in the other. Items already present are replaced, and PreparedSQL stays empty because it belongs
// to a run.
void TZVTabDefine::ReadItems(TReader& Reader) {
  Reader.ReadListBegin();
  Clear();
  while (!Reader.EndOfList()) {
    TZVTabDefineItem* item = Add();
    item->PackGUID = Reader.ReadString();
    item->Caption = Reader.ReadString();
    item->SQL = Reader.ReadString();
  }
  Reader.ReadListEnd();
}

void TZVTabDefine::WriteItems(TWriter& Writer) {
  Writer.WriteListBegin();
  for (int i = 0; i < Count(); ++i) {
    TZVTabDefineItem* item = GetItem(i);
    Writer.WriteString(item->PackGUID);
    Writer.WriteString(item->Caption);
    Writer.WriteString(item->SQL);
  }
  Writer.WriteListEnd();
}

// ---------------------------------------------------------------------------
// The chart control

namespace {

TZCLMultiBar QRMultiBarOf(TZvGraphBarType AType) {
  switch (AType) {
    case gbtStacked: return TZCLMultiBar::Stacked;
    case gbtStacked100: return TZCLMultiBar::Stacked100;
    case gbtSideAll: return TZCLMultiBar::SideAll;
    case gbtSelfStack: return TZCLMultiBar::SelfStack;
    // Covers gbtSide and values outside the enumeration.
    default: return TZCLMultiBar::Side;
  }
}

// The renderer's marks style of a chart style (the renderer's legend style
// is not offered).
TZCLMarksStyle QRMarksOf(TZvGraphStyle AStyle) {
  // Indexed by the enumeration value, so the order must follow TZvGraphStyle: gstLabelValue is 4
  // and picks the fifth entry, smsLabelValue. There is no range check.
  static const TZCLMarksStyle kStyles[] = {smsValue,        smsPercent,      smsLabel,           smsLabelPercent,
                                           smsLabelValue,   smsPercentTotal, smsLabelPercentTotal};
  return kStyles[AStyle];
}

TZCLSeriesKind QRKindOf(TZvGraphType AType) {
  // The order must follow TZvGraphType: gtPie is 2 and picks skPie.
  static const TZCLSeriesKind kKinds[] = {skBar, skFastLine, skPie, skGantt};
  return kKinds[AType];
}

}  // namespace

TQRDbGraph::TQRDbGraph(TComponent* AOwner, const UnicodeString& AClassName) : TQRPrintable(AOwner, AClassName) {
  QRGraphInitialization();
  FZVTabDefine = new TZVTabDefine;
  FGraf = new TZCLChart(this);
}

TQRDbGraph::~TQRDbGraph() {
  delete FZVTabDefine;
  FZVTabDefine = nullptr;
  delete FGraf;
  FGraf = nullptr;
  FEvaluators.clear();
  FAction = nullptr;
}

void TQRDbGraph::SetView3D(bool Value) {
  FGraf->View3D = Value;
  FGraf->Orthogonal = Value;
  FGraf->WallsVisible = Value;
}

void TQRDbGraph::SetZVTabDefine(TZVTabDefine* Value) {
  // Passing the control's own definitions skips the copy but still rebuilds the evaluators, which
  // also drops texts prepared earlier.
  if (Value != FZVTabDefine) FZVTabDefine->Assign(Value);
  FEvaluators.clear();
  for (int i = 0; i < FZVTabDefine->Count(); ++i) FEvaluators.push_back({u"", std::make_unique<TQREvaluator>()});
}

void TQRDbGraph::DefineProperties(TFiler* Filer) {
  TQRPrintable::DefineProperties(Filer);
  // An old "DataSource" entry is read and discarded so that streams containing it still load; the
  // final false keeps it from being written.
  Filer->DefineProperty(
      u"DataSource", [this](TReader& R) { ReadDataSource(R); }, [this](TWriter& W) { WriteDataSource(W); }, false);
}

void TQRDbGraph::ReadDataSource(TReader& Reader) { Reader.ReadIdent(); }

// Uses the control's own printer first and the parent report's only when it has none. Without a
// log list the message is dropped.
void TQRDbGraph::LogError(const UnicodeString& AText) {
  TQRPrinter* p = QRPrinter();
  if (!p && ParentReport()) p = ParentReport()->QRPrinter();
  if (p && p->ReportErrorLogList()) p->ReportErrorLogList()->CreateNewLog(AText);
}

void TQRDbGraph::AdaptFonts(int APixelsPerInch) {
  if (fFontsAdapted) return;
  fFontsAdapted = true;
  // The renderer draws every text in the chart's one font.
  const int points = FGraf->Font.Size(fFontsPixelsPerInch);
  // The size read at the old resolution is set again at the new one. The flag above makes this a
  // one-time step, so repeated prints do not rescale the font.
  FGraf->Font.SetSize(points, APixelsPerInch);
  fFontsPixelsPerInch = APixelsPerInch;
}

void TQRDbGraph::Prepare() {
  TQRPrintable::Prepare();
  const UnicodeString description = GetComponentDescription(this);
  // Without the channel there is no statement to run: a stale action of
  // an earlier channel must not answer for this one.
  FAction = nullptr;
  IRef<IZvRepChnlACe> channels = ZvQueryExtension<IZvRepChnlACe>(AppContext());
  IRef<TZvReportChannel> channel = channels ? channels->ChannelByID(fReportChannel) : nullptr;
  if (channel) {
    IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(channel->GetObjectSpace());
    // An object space that does not offer the internal services leaves FAction empty, and the
    // series then get placeholder points.
    if (services) FAction = services->GetClassServices(CLSID_ZvSystemClass)->GetFastClassAction(1, true);
  } else {
    LogError(Format(u"Kanál sestavy \"%s\" neexistuje.", {fReportChannel}));
  }
  // Starting from an empty chart keeps series i in step with definition i, however often Prepare
  // runs.
  FGraf->FreeAllSeries();
  FGraf->LegendCheckBoxes = FZVTabDefine->Count() > 1;
  for (int i = 0; i < FZVTabDefine->Count(); ++i) {
    TZVTabDefineItem* item = FZVTabDefine->GetItem(i);
    TZCLChartSeries* series = FGraf->AddSeries(QRKindOf(FGraphType));
    series->MarksStyle = QRMarksOf(FMarkStyle);
    if (FGraphType == gtBar) series->MultiBar = QRMultiBarOf(FStack);
    if (FGraphType == gtPie) series->Circled = FCircle;
    series->Title = item->Caption;
    // Items added directly through ZVTabDefine() bring no evaluator, so missing ones are made
    // here. The reference below is taken afterwards, because growing the vector would invalidate
    // it.
    if (static_cast<int>(FEvaluators.size()) < i + 1) FEvaluators.push_back({u"", std::make_unique<TQREvaluator>()});
    TSeriesExpression& pair = FEvaluators[i];
    if (TCustomQuickRep* rep = ParentReport()) {
      // Each evaluator gets the report's data sets and functions, so an expression can build its
      // statement from the current record.
      IRef<IZvList<TDataSet*>> sets = CFxCollectionsFactory<TDataSet*>::NewList();
      rep->FillAllDataSetsList(sets);
      pair.Evaluator->SetDataSetsList(sets);
      pair.Evaluator->SetEnvironment(rep->Functions());
    }
    pair.Evaluator->SetReportChannel(fReportChannel);
    try {
      bool several = false;
      const UnicodeString first = QRFirstExpressionOfLines(item->PreparedExpression(), several);
      // Several expressions are reported but do not stop the series: the first one is still used.
      if (several)
        LogError(u"Chyba ve výrazu (" + description + u"):\r\nVíce výrazů za sebou není dovoleno.\r\n" +
                 item->PreparedExpression());
      pair.Text = first;
    } catch (...) {
    }
  }
}

// Undoes what Prepare lent to the evaluators: the data-set list is detached so they hold no
// reference to it after the run. The evaluators themselves stay for the next Prepare.
void TQRDbGraph::Unprepare() {
  for (TSeriesExpression& pair : FEvaluators) {
    pair.Evaluator->SetDataSetsList(nullptr);
    if (pair.Evaluator->Prepared()) pair.Evaluator->UnPrepare();
    pair.Text = u"";
  }
  TQRPrintable::Unprepare();
}

// Adds a single zero point in the form the chart type expects, so a series without rows is not
// left empty.
void TQRDbGraph::AddPlaceholder(TZCLChartSeries* ASeries) {
  switch (FGraphType) {
    case gtBar: ASeries->AddBar(0, u"", static_cast<TColor>(0)); break;
    case gtFastLine: ASeries->Add(0, u"", clTeeColor); break;
    case gtPie: ASeries->AddPie(0, u"", clTeeColor); break;
    case gtGantt: ASeries->AddGanttColor(0, 0, 0, u"", clTeeColor); break;
  }
}

void TQRDbGraph::AddBarPoint(int Index, double Value, const UnicodeString& Label, TColor Colour) {
  TZCLChartSeries* series = FGraf->Series(Index);
  TZCLMarksStyle style = QRMarksOf(FMarkStyle);
  // An empty label has nothing to show beside the value, so the mark falls back to the value
  // alone. The style is set on the whole series, not on the point.
  if (Label.empty() && style == smsLabelValue) style = smsValue;
  series->AddBar(Value, Label, Colour);
  // clTeeColor leaves the series colour as it is; another colour is also taken over by the series.
  if (Colour != clTeeColor) series->SeriesColor = Colour;
  series->MarksStyle = style;
}

void TQRDbGraph::AddLinePoint(int Index, double Value, const UnicodeString& Label, TColor Colour) {
  TZCLChartSeries* series = FGraf->Series(Index);
  series->Add(Value, Label, Colour);
  if (Colour != clTeeColor) series->SeriesColor = Colour;
}

// Runs one statement and turns its rows into points. Errors are logged rather than passed on, so
// the caller can go on with the next series.
void TQRDbGraph::FillSeries(const UnicodeString& SQLText, int Index) {
  TZCLChartSeries* series = FGraf->Series(Index);
  // A local reference: setting it to null below skips the final Close for this call, while FAction
  // stays available to the other series.
  IRef<IZvPersistAction> action = FAction;
  try {
    series->Clear();
    double start = 0, end = 0, value = 0;
    int counter = 0;
    TColor colour = clTeeColor;
    UnicodeString label;
    bool any = false;
    if (!action) {
      // No channel: the placeholder (the run's list has the entry).
    } else if (!ZvIsOneSelectStatement(SQLText)) {
      LogError(u"Chyba ve výrazu (" + GetComponentDescription(this) + u"):\r\n" + SZvSqlNotSelect + u"\r\n" +
               SQLText);
      action = nullptr;
    } else {
      // The action is shared by all series, so an open result and the parameters of the previous
      // statement have to go first.
      action->Close();
      action->GetInputParams()->Clear();
      action->GetInputParams()->NewStrData(u"@{SQL}", SQLText);
      bool executed = false;
      try {
        // The report author's statement runs where it cannot write: a
        // procedure or a function it calls included.
        IRef<IZvReadOnlyPersistAction> readOnly = Supports<IZvReadOnlyPersistAction>(action);
        // Thrown inside the inner try, so the refusal is logged like a failed statement and the
        // series gets its placeholder.
        if (!readOnly) throw Exception(SQRGraphNoReadOnly);
        readOnly->ExecuteReadOnly();
        executed = true;
      } catch (const Exception& e) {
        LogError(e.Message());
      }
      // This call already stands on the first row, hence the do-while below; another ReadLine
      // before the loop would lose that row.
      if (executed && action->ReadLine()) {
        TZvCustomRowBuffer* row = action->GetReadBuffer();
        const TZvRowBufferStructure& fields = row->Structure();
        // Every column is optional. A negative index means the column is absent, and the matching
        // value keeps its default.
        const int32_t fStart = fields.FindField(u"StartValue"), fEnd = fields.FindField(u"EndValue"),
                      fPos = fields.FindField(u"PosIndex"), fValue = fields.FindField(u"OneValue"),
                      fColor = fields.FindField(u"Color"), fCaption = fields.FindField(u"Caption"),
                      fDate = fields.FindField(u"Caption$DATE");
        int rows = 0;
        do {
          // Tested before the row is counted, so exactly 10,000 rows give no message; the 10,001st
          // is what triggers it.
          if (rows == MaxRows) {
            LogError(u"Graf (" + GetComponentDescription(this) + u"): načteno prvních " + IntToStr(MaxRows) +
                     u" řádků, další řádky jsou vynechány.");
            break;
          }
          ++rows;
          any = true;
          row = action->GetReadBuffer();
          // A NULL (a sum over no rows) is 0 as in any later row: in the
          // first row it leaves its column typed as text, which failed
          // the series as a wrong type.
          auto number = [&](int32_t AField) {
            if (fields.Fields(AField).fDataType == dtString && row->GetStrDataN(AField).GetIsNothing()) return 0.0;
            return row->GetFloatData(AField);
          };
          if (fStart >= 0) start = number(fStart);
          if (fEnd >= 0) end = number(fEnd);
          if (fValue >= 0) value = number(fValue);
          // A Caption column wins over Caption$DATE, which is used only when Caption is absent.
          if (fCaption >= 0) {
            label = row->GetStrData(fCaption);
          } else if (fDate >= 0) {
            const double date = number(fDate);
            // A value past the calendar has no day to show.
            if (date > 0) label = CFxDateTime::ValidDate(date) ? CFxDate::DateToStr(date) : UnicodeString();
          } else {
            label = u"";
          }
          // Without PosIndex the rows are numbered from 1, so the third row gets position 3. Only
          // the Gantt type uses it.
          const int position = fPos >= 0 ? row->GetIntData(fPos) : ++counter;
          if (fColor >= 0) colour = static_cast<TColor>(row->GetIntData(fColor));
          switch (FGraphType) {
            case gtBar: AddBarPoint(Index, value, label, colour); break;
            case gtFastLine: AddLinePoint(Index, value, label, colour); break;
            case gtPie: series->AddPie(value, label, colour); break;
            case gtGantt: series->AddGanttColor(start, end, position, label, colour); break;
          }
        } while (action->ReadLine());
      }
    }
    if (!any) AddPlaceholder(series);
  } catch (const Exception& e) {
    LogError(e.Message());
  }
  // Closing has its own try, so that a failure here is logged too and does not end the printing.
  if (action) {
    try {
      action->Close();
    } catch (const Exception& e) {
      LogError(e.Message());
    }
  }
}

// Evaluates and refills the series on each call, so a band printed for several records shows each
// record's own data.
void TQRDbGraph::Print(int OfsX, int OfsY) {
  TCustomQuickRep* rep = ParentReport();
  TQRPrinter* printer = rep ? rep->QRPrinter() : nullptr;
  // A report without a printer or an open canvas prints nothing, and the statements are not run
  // either.
  if (!printer || !printer->Canvas()) return;
  TMetafileCanvas& canvas = *printer->Canvas();
  const TRect r = QRPrintedRect(this, printer, OfsX, OfsY);
  // Both bounds are needed: evaluators can outnumber the series when the definitions were set
  // after the last Prepare.
  for (int i = 0; i < static_cast<int>(FEvaluators.size()) && i < FGraf->SeriesCount(); ++i) {
    TSeriesExpression& pair = FEvaluators[i];
    const TZvEvalDisplayResult e = pair.Evaluator->EvalDisplay(pair.Text, u"");
    UnicodeString statement, message;
    TZvEvaluationConditionResult status = ZvECRTrue;
    e.ResultString(statement).ErrorMessage(message).EvaluateResult(status);
    if (e.IsError()) {
      // Data that the user may not see is shown as a crossed-out rectangle, and the whole chart is
      // skipped, including series already filled. Other errors are logged and the loop goes on.
      if (status == ZvECRDataProtection) {
        canvas.MoveTo(r.Left, r.Top);
        canvas.LineTo(r.Right, r.Bottom);
        canvas.MoveTo(r.Left, r.Bottom);
        canvas.LineTo(r.Right, r.Top);
        if (OnLogDataProtectErrorOnPrintedComponentEvent)
          OnLogDataProtectErrorOnPrintedComponentEvent(this, message);
        else
          LogError(message);
        return;
      }
      LogError(message);
    }
    FillSeries(statement, i);
  }
  // The export filter gets the position scaled by the printer's factors and the control itself,
  // before the picture is made.
  if (rep->Exporting() && rep->ExportFilter())
    rep->ExportFilter()->AcceptGraphic((OfsX + Size()->Left()) * printer->XFactor(),
                                       (OfsY + Size()->Top()) * printer->YFactor(), this);
  // The printed size as screen pixels (96 an inch), rendered at 600 an
  // inch: laid out at its size in tenths of a millimetre, the chart's
  // texts would shrink to a fraction of their point size.
  const double toPixels = 96 / 254.0;
  // Dividing by the factors gives tenths of a millimetre: a width of 1000 (10 cm) becomes 1000 *
  // 96 / 254 = 377.95, rounded to 378 pixels.
  const TRect g = Rect(0, 0, static_cast<int>(std::nearbyint((r.Right - r.Left) / printer->XFactor() * toPixels)),
                       static_cast<int>(std::nearbyint((r.Bottom - r.Top) / printer->YFactor() * toPixels)));
  FGraf->BevelOuter = 0;
  FGraf->Color = clWhite;
  AdaptFonts(96);
  // A side that rounds to zero has no bitmap to create, so the picture is left out.
  if (g.Right > 0 && g.Bottom > 0) {
    std::unique_ptr<TBitmap> picture = FGraf->CreateBitmap(g, 600);
    // The bitmap's own size does not matter here, since it is stretched to the printed rectangle.
    canvas.StretchDraw(r, *picture);
  }
  TQRPrintable::Print(OfsX, OfsY);
}

// Draws the chart directly at the control's pixel size with the series it holds at that moment; no
// statement is run.
void TQRDbGraph::Paint() {
  TQRPrintable::Paint();
  TZvCanvas* target = Canvas();
  if (!target) return;
  TCanvas c(target);
  FGraf->BevelOuter = 0;
  FGraf->Color = clWhite;
  FGraf->Draw(c, Rect(0, 0, Width(), Height()));
}

void QRGraphInitialization() {
  static std::once_flag once;
  // The constructor calls this for each control, so only the first call may register.
  std::call_once(once, [] {
    TZvClassBuilder<TZVTabDefine>(u"TZVTabDefine", ZvClassInfo<TPersistent>()).Creatable();
    // These descriptions are static because the builder receives their addresses, which must
    // outlive this call. The names are listed in the order of the enumeration values.
    static const TZvEnumInfo types{u"TZvGraphType", {u"gtBar", u"gtFastLine", u"gtPie", u"gtGantt"}};
    static const TZvEnumInfo styles{u"TZvGraphStyle",
                                    {u"gstValue", u"gstPercent", u"gstLabel", u"gstLabelPercent", u"gstLabelValue",
                                     u"gstPercentTotal", u"gstLabelPercentTotal"}};
    static const TZvEnumInfo bars{u"TZvGraphBarType",
                                  {u"gbtSide", u"gbtStacked", u"gbtStacked100", u"gbtSideAll", u"gbtSelfStack"}};
    using T = TQRDbGraph;
    // The setters named here are the ones used for published properties, so setting ZVTabDefine
    // this way copies the definitions instead of taking over the object.
    TZvClassBuilder<T>(u"TQRDbGraph", ZvClassInfo<TQRPrintable>())
        .Owned()
        .Prop(u"ReportChannel", &T::ReportChannel, &T::SetReportChannel)
        .Prop(u"TitleCaption", &T::TitleCaption, &T::SetTitleCaption)
        .EnumProp(u"GraphType", &types, &T::GraphType, &T::SetGraphType)
        .Prop(u"LegendVisible", &T::LegendVisible, &T::SetLegendVisible)
        .Prop(u"LegendTitleText", &T::LegendTitleText, &T::SetLegendTitleText)
        .Prop(u"View3D", &T::View3D, &T::SetView3D)
        .Prop(u"Monochrome", &T::Monochrome, &T::SetMonochrome)
        .EnumProp(u"MarkStyle", &styles, &T::MarkStyle, &T::SetMarkStyle)
        .Prop(u"Circle", &T::Circle, &T::SetCircle)
        .EnumProp(u"Stack", &bars, &T::Stack, &T::SetStack)
        .ObjectProp<TZVTabDefine>(u"ZVTabDefine", &T::ZVTabDefine, &T::SetZVTabDefine);
    RegisterClass(ZvClassInfo<TQRDbGraph>());
  });
}

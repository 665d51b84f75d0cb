// Report units, page geometry and frames.
#include "QuickRpt.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "Filer.h"
#include "Metafile.h"
#include "QRCtrls.h"
#include "Thread.Printers.h"
#include "TypInfo.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"

namespace {

// Keeps report lengths as doubles in tenths of a millimetre and converts them to and from the unit
// in use. Setters of the band size and the page turn a value into native units with SaveUnit, and
// UpdateParent turns the stored lengths into whole pixels with LoadUnit to resize the owning band
// or report. Frames take factors of device pixels per native unit, paint their sides as filled
// strips and pass matching shapes to a running export. The starting units and paper come from the
// locale, which replaceable probes can override. Helpers for band names, the printing lock and
// prepared texts serve the report classes.
std::mutex gQRProbeLock;
// Read and replaced under gQRProbeLock. An empty member means that the system's own setting is
// asked.
TZvQRLocaleProbes gQRProbes;

int QRSystemMeasurement() {
  // Read once: every unit object asks, and opening the locale's files for
  // each made a run that exports (a shape for every band) ten times slower.
  static const int value = [] {
    // The empty name selects the locale from the environment. If it cannot be opened, the answer
    // is 1, metric.
    locale_t loc = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc) return 1;
    const char* m = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, loc);
    // This item is a single byte holding a number, not text, so the byte's own value is taken. It
    // is copied out before freelocale, because the memory belongs to the locale.
    int v = m ? static_cast<unsigned char>(m[0]) : 1;
    freelocale(loc);
    return v;
  }();
  return value;
}

// The first variable that is set and not empty wins, so LC_ALL overrides LC_MESSAGES, which
// overrides LANG. With none of them the language is "C".
UnicodeString QRSystemLanguage() {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (const char* n : names) {
    const char* v = std::getenv(n);
    if (!v || !*v) continue;
    std::string s(v);
    // Drops territory, encoding and modifier: "cs_CZ.UTF-8" becomes "cs", the form that
    // QRLocaleIsJapanese compares.
    size_t cut = s.find_first_of("_.@");
    if (cut != std::string::npos) s.resize(cut);
    return U16(s);
  }
  return u"C";
}

// Indexed directly by TQRBandType, so the entries here and in kQRBandBaseNames must keep the
// enum's order. The empty last entry belongs to rbUnknown.
const char16_t* const kQRBandCaptions[] = {
    u"Titulek",          u"Hlavička stránky", u"Detail",         u"Patička stránky",
    u"Shrnutí",          u"Hlavička skupiny", u"Patička skupiny", u"Vnořený detail",
    u"Hlavička sloupce", u"Cyklický pruh",    u"Připojený pruh",  u""};
const char16_t* const kQRBandBaseNames[] = {
    u"TitleBand",     u"PageHeaderBand",  u"DetailBand",       u"PageFooterBand", u"SummaryBand", u"GroupHeaderBand",
    u"GroupFooterBand", u"SubDetailBand", u"ColumnHeaderBand", u"LoopBand",       u"ChildBand",   u""};

}  // namespace

UnicodeString QRBandTypeCaption(TQRBandType AType) { return kQRBandCaptions[AType]; }
UnicodeString QRBandTypeBaseName(TQRBandType AType) { return kQRBandBaseNames[AType]; }

// The result shrinks as the font grows: size 12 gives 80 / 12 / 2.54, about 2.62, and size 10
// about 3.15. Size must not be zero; FontSizeForCharacters sees to that for the unit conversions.
double CharWidth(double Size) { return 80 / Size / 2.54; }
double CharHeight(double Size) { return 145.3 / Size / 2.54; }

TZvQRLocaleProbes ZvSetQRLocaleProbes(TZvQRLocaleProbes AProbes) {
  std::lock_guard<std::mutex> g(gQRProbeLock);
  // After the swap the parameter holds the previous probes, so a caller can install them again
  // later.
  std::swap(gQRProbes, AProbes);
  return AProbes;
}

bool LocalMeasureInches() {
  std::function<int()> probe;
  {
    std::lock_guard<std::mutex> g(gQRProbeLock);
    // The probe is copied under the lock and called after its release. A probe that itself calls
    // ZvSetQRLocaleProbes therefore does not deadlock on this non-recursive mutex.
    probe = gQRProbes.Measurement;
  }
  return (probe ? probe() : QRSystemMeasurement()) == 2;
}

bool QRLocaleIsJapanese() {
  std::function<UnicodeString()> probe;
  {
    std::lock_guard<std::mutex> g(gQRProbeLock);
    probe = gQRProbes.Language;
  }
  return (probe ? probe() : QRSystemLanguage()) == u"ja";
}

bool QRClassIs(const TObject* AObject, StringView AClassName) {
  for (TZvClassRef c = ZvClassInfoOf(AObject); c; c = c->Parent)
    if (c->ClassName == AClassName) return true;
  return false;
}

UnicodeString QRUniqueName(TComponent* AOwner, const UnicodeString& ABase) {
  // The smallest number not yet taken, found in one pass over the owner's
  // components (a search per candidate number made building a report of
  // hundreds of controls quadratic in each name).
  if (!AOwner) return ABase + u"1";
  const int count = AOwner->ComponentCount();
  // With count components at most count numbers are taken, so one of 1 to count + 1 is free and
  // the search at the end stays inside the vector. Higher numbers cannot affect the result and are
  // ignored. Components Band1 and Band3 give Band2.
  std::vector<bool> taken(static_cast<size_t>(count) + 2, false);
  for (int i = 0; i < count; ++i) {
    const UnicodeString& name = AOwner->Components(i)->Name();
    // The prefix is compared without regard to case, so "band1" also takes number 1 for the base
    // "Band".
    if (name.size() <= ABase.size() || !SameText(StringView(name).substr(0, ABase.size()), ABase)) continue;
    StringView digits = StringView(name).substr(ABase.size());
    // A name such as "Band01" is not one this function would produce, so it takes no number. Nine
    // digits at most keep n within an int.
    if (digits[0] == u'0' || digits.size() > 9) continue;
    int n = 0;
    for (char16_t c : digits) {
      if (c < u'0' || c > u'9') {
        // Zero marks a suffix that is not purely digits, such as "1a"; the test after the loop
        // then skips it.
        n = 0;
        break;
      }
      n = n * 10 + (c - u'0');
    }
    if (n > 0 && n < static_cast<int>(taken.size())) taken[static_cast<size_t>(n)] = true;
  }
  int n = 1;
  while (taken[static_cast<size_t>(n)]) ++n;
  return ABase + IntToStr(n);
}

// ---------------------------------------------------------------------------
// Units

TQRUnitBase::TQRUnitBase() {
  FUnits = LocalMeasureInches() ? TQRUnit::Inches : TQRUnit::MM;
  SavedUnits = FUnits;
  Resolution = 96;
}

// Never returns zero, since the result feeds divisions. A negative font size counts by its
// magnitude; a size of zero or a missing report gives 12.
double TQRUnitBase::FontSizeForCharacters() {
  int s = ParentReport ? std::abs(ParentReport->FontSize()) : 12;
  return s > 0 ? s : 12;
}

double TQRUnitBase::LoadUnit(double Value, TQRUnit AUnit, bool Horizontal) {
  switch (AUnit) {
    case TQRUnit::MM:
      return Value / 10;
    case TQRUnit::Inches:
      return Value / 254;
    case TQRUnit::Pixels:
      // An inch is 254 native units, so at resolution 96 and zoom 100 the value 254 gives 96
      // pixels, and at zoom 50 it gives 48.
      return Value / (254.0 / Resolution) * Zoom / 100;
    case TQRUnit::Characters: {
      double s = FontSizeForCharacters();
      // Character width and height differ, which is why the direction matters here. At size 12 a
      // width of 100 native units is 100 / 2.62 / 10, about 3.8 characters.
      return Horizontal ? Value / CharWidth(s) / 10 : Value / CharHeight(s) / 10;
    }
    case TQRUnit::Native:
      break;
  }
  return Value;
}

// The inverse of LoadUnit, except that a pixel value may give back AOrigValue. Callers pass -1
// where there is no stored value to keep.
double TQRUnitBase::SaveUnit(double AOrigValue, double Value, TQRUnit AUnit, bool Horizontal) {
  switch (AUnit) {
    case TQRUnit::MM:
      return Value * 10;
    case TQRUnit::Inches:
      return Value * 254;
    case TQRUnit::Characters: {
      double s = FontSizeForCharacters();
      return Horizontal ? Value * CharWidth(s) * 10 : Value * CharHeight(s) * 10;
    }
    case TQRUnit::Pixels:
      // A value set in pixels that matches the stored one to within 1.8
      // pixels keeps the exact stored value (-1: there is none).
      if (AOrigValue >= 0 && ParentReport && ParentReport->Page() &&
          ParentReport->Page()->SavedUnits == TQRUnit::MM &&
          std::fabs(Value - LoadUnit(AOrigValue, TQRUnit::Pixels, Horizontal)) < 1.8)
        return AOrigValue;
      return Value * (254.0 / Resolution) / Zoom * 100;
    case TQRUnit::Native:
      break;
  }
  return Value;
}

double TQRUnitBase::ChangeUnit(double AValue, TQRUnit AOldUnit, TQRUnit ANewUnit) {
  if (AOldUnit == ANewUnit) return AValue;
  // Goes through native units, with -1 so that the result depends on AValue alone. Character
  // values are converted as widths, because the direction is fixed to horizontal.
  return LoadUnit(SaveUnit(-1, AValue, AOldUnit, true), ANewUnit, true);
}

void TQRUnitBase::DefineProperties(TFiler* Filer) {
  // The lambdas call the virtual methods, so each derived class streams its own list under the
  // same property name.
  Filer->DefineProperty(
      u"Values", [this](TReader& R) { ReadValues(R); }, [this](TWriter& W) { WriteValues(W); }, true);
}

namespace {

// ACount must equal the number that QRWriteReals wrote, because the end of the list is expected
// right after the last value.
void QRReadReals(TReader& R, double* AValues, int ACount) {
  R.ReadListBegin();
  for (int i = 0; i < ACount; ++i) AValues[i] = R.ReadFloat();
  R.ReadListEnd();
}

void QRWriteReals(TWriter& W, const double* AValues, int ACount) {
  W.WriteListBegin();
  for (int i = 0; i < ACount; ++i) W.WriteFloat(AValues[i]);
  W.WriteListEnd();
}

}  // namespace

// ---------------------------------------------------------------------------
// Band size

TQRBandSize::TQRBandSize(TQRCustomBand* AParent) : Parent(AParent) {}

// Index 0 is the length, measured vertically; any other index is the width.
double TQRBandSize::GetValue(int Index) {
  return Index == 0 ? LoadUnit(FLength, Units(), false) : LoadUnit(FWidth, Units(), true);
}

void TQRBandSize::SetValue(int Index, double Value) {
  // The length passes its stored value, so a small pixel change can keep it exactly. The width
  // passes -1 and is converted each time.
  if (Index == 0) FLength = SaveUnit(FLength, Value, Units(), false);
  else FWidth = SaveUnit(-1, Value, Units(), true);
  UpdateParent();
}

void TQRBandSize::UpdateParent() {
  if (!Parent) return;
  ParentUpdating = true;
  // Clears the flag even when SetBounds throws.
  TZvScopeExit atEnd([&] { ParentUpdating = false; });
  Parent->SetBounds(Parent->Left(), Parent->Top(), QRRound(LoadUnit(FWidth, TQRUnit::Pixels, true)),
                    QRRound(LoadUnit(FLength, TQRUnit::Pixels, false)));
}

// Length comes before width, as WriteValues stores them. The band is not resized here; AfterLoad
// does that through UpdateParent.
void TQRBandSize::ReadValues(TReader& Reader) {
  double v[2];
  QRReadReals(Reader, v, 2);
  FLength = v[0];
  FWidth = v[1];
}

void TQRBandSize::WriteValues(TWriter& Writer) {
  double v[2] = {FLength, FWidth};
  QRWriteReals(Writer, v, 2);
}

// ---------------------------------------------------------------------------
// Page

TQRPage::TQRPage(TCustomQuickRep* AParent) : Parent(AParent) {
  ParentReport = AParent;
  SetBottomMargin(0);
  if (LocalMeasureInches()) {
    // The unit is set before the margins because SetValue reads its argument in the current unit:
    // 0.5 inch is stored as 127, and the 10 mm of the other branch as 100.
    SetUnits(TQRUnit::Inches);
    SetPaperSize(TQRPaperSize::Letter);
    for (int ix : {ixTopMargin, ixBottomMargin, ixRightMargin, ixLeftMargin}) SetValue(ix, 0.5);
  } else {
    SetUnits(TQRUnit::MM);
    SetPaperSize(TQRPaperSize::A4);
    for (int ix : {ixTopMargin, ixBottomMargin, ixLeftMargin, ixRightMargin}) SetValue(ix, 10);
  }
  FRuler = true;
  FColumns = 1;
  FPrintOrder = ColByCol;
}

// The comparison relies on the order of the index enum: bottom margin, length and top margin are
// vertical, and the indexes after them are horizontal.
double TQRPage::GetValue(int Index) { return LoadUnit(FValues[Index], Units(), Index > ixTopMargin); }

void TQRPage::Relayout() {
  if (Parent) Parent->SetBandValues();
}

void TQRPage::SetValue(int Index, double Value) {
  switch (Index) {
    case ixLength:
    case ixWidth:
      // A named paper size fixes both sides of the sheet, so a new length or width is silently
      // ignored unless the size is Custom.
      if (FPaperSize != TQRPaperSize::Custom) return;
      [[fallthrough]];
    // Length, width and bottom margin also resize the report panel before the bands are laid out.
    // The remaining values leave the panel's size alone and need a layout and a repaint.
    case ixBottomMargin:
      FValues[Index] = SaveUnit(-1, Value, Units(), Index > ixTopMargin);
      UpdateParent();
      Relayout();
      return;
    default:
      FValues[Index] = SaveUnit(-1, Value, Units(), Index > ixTopMargin);
      Relayout();
      if (Parent) Parent->Invalidate();
  }
}

void TQRPage::UpdateParent() {
  // Stops recursion if resizing the panel leads back here.
  if (ParentUpdating || !Parent) return;
  ParentUpdating = true;
  TZvScopeExit atEnd([&] { ParentUpdating = false; });
  Parent->SetBounds(Parent->Left(), Parent->Top(), QRRound(LoadUnit(FValues[ixWidth], TQRUnit::Pixels, true)),
                    QRRound(LoadUnit(FValues[ixLength], TQRUnit::Pixels, false)));
}

void TQRPage::SetPaperSize(TQRPaperSize Value) {
  if (Value != TQRPaperSize::Default && Value != TQRPaperSize::Custom) {
    const TQRPaperInfo& info = QRPaperInfo(Value);
    TQRUnit saved = Units();
    // The paper's sides are handed over in millimetres whatever unit the page shows; the caller's
    // unit is put back afterwards.
    SetUnits(TQRUnit::MM);
    // SetWidth and SetLength have an effect only while the size is Custom. The real value is
    // stored at the end, once both sides are in place.
    FPaperSize = TQRPaperSize::Custom;
    bool portrait = FOrientation == poPortrait;
    // Landscape swaps the sides: A4 gets a width of 297 and a length of 210.
    SetWidth(portrait ? info.Width : info.Length);
    SetLength(portrait ? info.Length : info.Width);
    SetUnits(saved);
    Relayout();
  }
  FPaperSize = Value;
}

void TQRPage::SetOrientation(TPrinterOrientation Value) {
  FOrientation = Value;
  // Applies the same paper again so that its sides follow the new orientation. For Custom and
  // Default the stored sides stay as they are.
  SetPaperSize(FPaperSize);
}

void TQRPage::SetColumns(int Value) {
  // Zero and negative counts are ignored, so the number of columns stays at least 1.
  if (Value == FColumns || Value <= 0) return;
  FColumns = Value;
  Relayout();
  if (Parent) Parent->Invalidate();
}

void TQRPage::SetRuler(bool Value) {
  if (Value == FRuler) return;
  FRuler = Value;
  if (Parent) {
    Parent->Invalidate();
    Parent->SetUnits(Parent->Units());
  }
}

void TQRPage::SetUnits(TQRUnit Value) {
  // Changes how values are read and given; the stored native lengths are untouched.
  FUnits = Value;
  if (Parent) Parent->Invalidate();
}

void TQRPage::ReadValues(TReader& Reader) {
  // The seven values follow the index enum, so reordering that enum would change the meaning of
  // stored reports.
  QRReadReals(Reader, FValues, 7);
  UpdateParent();
}

void TQRPage::WriteValues(TWriter& Writer) { QRWriteReals(Writer, FValues, 7); }

// ---------------------------------------------------------------------------
// Frames

int ZvGetFactorizedWidth(double AFactor, int AWidth) {
  // Points become inches, then native units, then device pixels. At 600 dots per inch the factor
  // is about 2.36, so 1 point gives 8.33, rounded to 8.
  int n = QRRound(AFactor / 72 * 254 * AWidth);
  // A width of -1 asks for a hairline of one pixel, and a positive width never rounds away to
  // nothing. A width of 0 stays 0, and its strips are not drawn.
  if (AWidth == -1 || (AWidth > 0 && n <= 0)) return 1;
  return n;
}

void TQRFrame::Changed() {
  if (FParent) FParent->Invalidate();
}

void TQRFrame::SetColor(TColor Value) {
  FColor = Value;
  Changed();
}

void TQRFrame::SetSide(int Index, bool Value) {
  FSides[Index] = Value;
  Changed();
}

void TQRFrame::SetStyle(TPenStyle Value) {
  FPenStyle = Value;
  Changed();
}

void TQRFrame::SetWidth(int Value) {
  FWidth = Value;
  Changed();
}

void TQRFrame::ApplyPen(TPen& Pen) const {
  // The pen stays one pixel wide because the thickness of a side comes from the filled strip, not
  // from the pen.
  Pen.SetWidth(1);
  Pen.SetStyle(FPenStyle);
  Pen.SetColor(FColor);
}

void TQRFrame::Assign(TPersistent* Source) {
  auto* f = dynamic_cast<TQRFrame*>(Source);
  if (!f) {
    TPersistent::Assign(Source);
    return;
  }
  // The parent is not copied: the frame stays attached to its own control, which is then
  // repainted.
  FColor = f->FColor;
  for (int i = 0; i < 4; ++i) FSides[i] = f->FSides[i];
  FPenStyle = f->FPenStyle;
  FWidth = f->FWidth;
  Changed();
}

namespace {

// The strips of the drawn sides: top, bottom, left, right.
template <class C>
void QRPaintFrameStrips(C& ACanvas, const TQRFrame& AFrame, const TRect& R, int hw, int vw,
                        const std::function<void(C&, const TRect&)>& AFill) {
  ACanvas.Brush.SetStyle(bsSolid);
  ACanvas.Brush.SetColor(AFrame.Color());
  AFrame.ApplyPen(ACanvas.Pen);
  // hw is a thickness measured across, so it sizes the left and right sides; vw sizes the top and
  // bottom. The strips lie within R and overlap at the corners.
  const TRect strips[4] = {Rect(R.Left, R.Top, R.Right, R.Top + vw), Rect(R.Left, R.Bottom - vw, R.Right, R.Bottom),
                           Rect(R.Left, R.Top, R.Left + hw, R.Bottom), Rect(R.Right - hw, R.Top, R.Right, R.Bottom)};
  for (int i = 0; i < 4; ++i)
    if (AFrame.Side(i) && strips[i].Width() > 0 && strips[i].Height() > 0) AFill(ACanvas, strips[i]);
}

// AColor is written only for a printable, so the caller must give it a value first. A band or the
// report itself counts as not opaque. The result is null without a report.
TCustomQuickRep* QRReportOfFrameParent(TControl* AParent, bool& AOpaque, TColor& AColor) {
  AOpaque = false;
  if (auto* p = dynamic_cast<TQRPrintable*>(AParent)) {
    AOpaque = p->ControlStyle().Contains(csOpaque);
    AColor = p->Color();
    return p->ParentReport();
  }
  if (auto* b = dynamic_cast<TQRCustomBand*>(AParent)) return b->ParentReport();
  return dynamic_cast<TCustomQuickRep*>(AParent);
}

}  // namespace

void TQRFrame::PaintIt(TCanvas& ACanvas, const TRect& ARect, double XFact, double YFact) {
  int hw = ZvGetFactorizedWidth(XFact, FWidth), vw = ZvGetFactorizedWidth(YFact, FWidth);
  QRPaintFrameStrips<TCanvas>(ACanvas, *this, ARect, hw, vw, [](TCanvas& c, const TRect& r) { c.FillRect(r); });
  // ExportShapes is called for its effect as well as its answer. While an export runs, the canvas
  // is left with a clear brush.
  if (ExportShapes(ARect, hw, vw)) ACanvas.Brush.SetStyle(bsClear);
}

void TQRFrame::PaintIt(TMetafileCanvas& ACanvas, const TRect& ARect, double XFact, double YFact) {
  int hw = ZvGetFactorizedWidth(XFact, FWidth), vw = ZvGetFactorizedWidth(YFact, FWidth);
  QRPaintFrameStrips<TMetafileCanvas>(ACanvas, *this, ARect, hw, vw, [](TMetafileCanvas& c, const TRect& r) {
    // A solid outline in the frame colour keeps the strip's pixels whole.
    TPen saved = c.Pen;
    c.Pen.SetStyle(psSolid);
    c.Rectangle(r);
    c.Pen = saved;
  });
  if (ExportShapes(ARect, hw, vw)) ACanvas.Brush.SetStyle(bsClear);
}

bool TQRFrame::ExportShapes(const TRect& ARect, int hw, int vw) {
  if (!FParent) return false;
  bool opaque;
  TColor color = clWhite;
  TCustomQuickRep* rep = QRReportOfFrameParent(FParent, opaque, color);
  // Outside an export nothing is built, and the caller leaves its brush as it is.
  if (!rep || !rep->Exporting() || !rep->ExportFilter()) return false;
  try {
    TQRExportFilter* filter = rep->ExportFilter();
    std::unique_ptr<TQRShape> shape(new TQRShape(nullptr));
    shape->SetShape(qrsRectangle);
    // One shape object serves every call, so each sender sets brush and pen before it sends.
    auto send = [&](TQRShapeType AType, const TRect& R) {
      shape->SetShape(AType);
      shape->SetBounds(R.Left, R.Top, R.Width(), R.Height());
      filter->AcceptGraphic(R.Left, R.Top, shape.get());
    };
    // The background goes first so that the frame's own shapes follow it.
    if (opaque) {
      shape->Brush().SetStyle(bsSolid);
      shape->Brush().SetColor(color);
      shape->Pen().SetStyle(psClear);
      send(qrsRectangle, ARect);
    }
    // A complete frame goes out as one unfilled rectangle with the pen at the frame's own width.
    // Otherwise each drawn side is sent as a line, with the pen at the device thickness hw.
    if (FSides[0] && FSides[1] && FSides[2] && FSides[3]) {
      shape->Brush().SetStyle(bsClear);
      shape->Pen().SetStyle(psSolid);
      shape->Pen().SetWidth(FWidth);
      shape->Pen().SetColor(FColor);
      send(qrsRectangle, ARect);
    } else {
      shape->Brush().SetStyle(bsClear);
      shape->Pen().SetStyle(psSolid);
      shape->Pen().SetWidth(hw);
      shape->Pen().SetColor(FColor);
      if (FSides[0]) send(qrsHorLine, Rect(ARect.Left, ARect.Top, ARect.Right, ARect.Top + vw));
      if (FSides[1]) send(qrsHorLine, Rect(ARect.Left, ARect.Bottom - vw, ARect.Right, ARect.Bottom));
      if (FSides[2]) send(qrsVertLine, Rect(ARect.Left, ARect.Top, ARect.Left + hw, ARect.Bottom));
      if (FSides[3]) send(qrsVertLine, Rect(ARect.Right - hw, ARect.Top, ARect.Right, ARect.Bottom));
    }
  } catch (...) {
    // An export shape that fails leaves the painting as it is.
  }
  // Also reached after an exception, so true means that an export is running, not that every shape
  // was accepted.
  return true;
}

void TQRFrame::PrintIt(TCustomQuickRep* AParentReport, TMetafileCanvas* ACanvas, const TRect& ARect, double XFact,
                       double YFact) {
  if (!AParentReport) return;
  // The filter gets the frame on every pass, while painting waits for the final pass and needs a
  // canvas. PaintIt then offers its shapes to the filter of the frame's parent report as well.
  if (AParentReport->Exporting() && AParentReport->ExportFilter())
    AParentReport->ExportFilter()->AcceptFrame(ARect, this);
  if (AParentReport->FinalPass() && ACanvas) PaintIt(*ACanvas, ARect, XFact, YFact);
}

// ---------------------------------------------------------------------------
// The printing lock around panels and printables

TZvQRPrintLockHold::TZvQRPrintLockHold() { TakeHold(); }

TZvQRPrintLockHold::~TZvQRPrintLockHold() { ReleaseHold(); }

void TZvQRPrintLockHold::TakeHold() {
  // The flag makes taking and releasing repeatable: once a constructor body has released the lock,
  // the destructor here does not release it a second time.
  if (FHeld) return;
  TThreadPrinter::EnterPrintLock();
  FHeld = true;
}

void TZvQRPrintLockHold::ReleaseHold() {
  if (!FHeld) return;
  FHeld = false;
  TThreadPrinter::LeavePrintLock();
}

UnicodeString TZvQRPreparedText::Get() const {
  // The two modes differ for a copy made only of spaces: WhenEmpty returns the spaces, while
  // WhenBlank falls back to the original text.
  bool unset = FFallback == WhenEmpty ? FPrepared->empty() : ZRLString::IsBlank(*FPrepared);
  return unset ? *FOrig : *FPrepared;
}

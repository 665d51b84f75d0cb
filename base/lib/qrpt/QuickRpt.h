// The report object model: report lengths in tenths of a millimetre with
// their units (TQRUnitBase, TQRBandSize, TQRPage), frames, the report
// panels and bands with child and link bands and their names, the
// printable control base with its size objects, the controllers' tree and
// band order, the report object (TCustomQuickRep, TQuickRep) with its band
// list and band layout, the band set and the create-report thread.
// Rules: docs/contracts/reports.md.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "QRPrntr.h"
#include "VclGraphics.h"
#include "iDataSetPrepared.h"
#include "iGenericsCollections.h"

class TCustomQuickRep;
class TQuickRep;
class TQRCustomBand;
class TQRChildBand;
class TQRPrintable;
class TQRCustomController;
class TQRController;
class TQREvaluator;
class TQREvEnvironment;
class TQREvElement;
struct TQREvResult;
class TDataSet;
class TQRCreateReportThread;
class TQuickRepBands;
class TMetafileCanvas;
class TReader;
class TWriter;
class TStringList;
class TZvCanvas;

enum TQRPrintOrder { ColByCol, RowByRow };

enum TQRBandType {
  rbTitle, rbPageHeader, rbDetail, rbPageFooter, rbSummary, rbGroupHeader, rbGroupFooter, rbSubDetail,
  rbColumnHeader, rbOverlay, rbChild, rbUnknown
};

// The caption the design surface shows and the base of component names.
UnicodeString QRBandTypeCaption(TQRBandType AType);
UnicodeString QRBandTypeBaseName(TQRBandType AType);

// Millimetres of one character across and of one line down at a font size.
double CharWidth(double Size);
double CharHeight(double Size);

// Whether the system's measurement is the US one, and whether its language
// is Japanese; both read the locale unless a test replaced the probes.
bool LocalMeasureInches();
bool QRLocaleIsJapanese();
struct TZvQRLocaleProbes {
  std::function<int()> Measurement;       // 1 metric, 2 US
  std::function<UnicodeString()> Language;  // "cs", "ja", ...
};
// Installs probes (empty members: the locale's) and answers the previous.
TZvQRLocaleProbes ZvSetQRLocaleProbes(TZvQRLocaleProbes AProbes);

// Whether the object's registered class is AClassName or descends from it
// (classes of later units are known by their registered names).
bool QRClassIs(const TObject* AObject, StringView AClassName);

// The smallest n >= 1 for which AOwner has no component ABase + n (1 without
// an owner).
UnicodeString QRUniqueName(TComponent* AOwner, const UnicodeString& ABase);

// Posted to the editor host when a printable's bounds change at design time.
constexpr uint32_t WM_QR_BOUNDSCHANGED = 0x0400 + 500;

// ---------------------------------------------------------------------------
// Units

class TQRUnitBase : public TPersistent {
 public:
  TQRUnitBase();
  int Resolution = 96;
  TQRUnit Units() { return GetUnits(); }
  virtual TQRUnit GetUnits() { return FUnits; }
  virtual void SetUnits(TQRUnit Value) { FUnits = Value; }
  TQRUnit SavedUnits;
  TCustomQuickRep* ParentReport = nullptr;
  bool ParentUpdating = false;
  int Zoom = 100;

  virtual void AfterLoad() { UpdateParent(); }
  virtual void ReadValues(TReader& Reader) {}
  virtual void UpdateParent() {}
  virtual void WriteValues(TWriter& Writer) {}
  // A native value in AUnit, and a value in AUnit as native.
  virtual double LoadUnit(double Value, TQRUnit AUnit, bool Horizontal);
  virtual double SaveUnit(double AOrigValue, double Value, TQRUnit AUnit, bool Horizontal);
  double ChangeUnit(double AValue, TQRUnit AOldUnit, TQRUnit ANewUnit);
  // Around every change made in pixels.
  void SaveAndSwitch() {
    SavedUnits = Units();
    SetUnits(TQRUnit::Pixels);
  }
  void Restore() { SetUnits(SavedUnits); }

 protected:
  void DefineProperties(TFiler* Filer) override;
  double FontSizeForCharacters();
  TQRUnit FUnits;
};

class TQRBandSize : public TQRUnitBase {
 public:
  explicit TQRBandSize(TQRCustomBand* AParent);
  double GetValue(int Index);
  void SetValue(int Index, double Value);
  double Height() { return GetValue(0); }
  void SetHeight(double V) { SetValue(0, V); }
  double Length() { return GetValue(0); }
  void SetLength(double V) { SetValue(0, V); }
  double Width() { return GetValue(1); }
  void SetWidth(double V) { SetValue(1, V); }
  double NativeLength() const { return FLength; }
  double NativeWidth() const { return FWidth; }
  TQRCustomBand* Parent;
  void UpdateParent() override;
  void ReadValues(TReader& Reader) override;
  void WriteValues(TWriter& Writer) override;

 private:
  double FWidth = 40, FLength = 20;
};

class TQRPage : public TQRUnitBase {
 public:
  explicit TQRPage(TCustomQuickRep* AParent);
  enum : int { ixBottomMargin, ixLength, ixTopMargin, ixWidth, ixLeftMargin, ixRightMargin, ixColumnSpace };
  double GetValue(int Index);
  void SetValue(int Index, double Value);
  double Native(int Index) const { return FValues[Index]; }
  double BottomMargin() { return GetValue(ixBottomMargin); }
  void SetBottomMargin(double V) { SetValue(ixBottomMargin, V); }
  double Length() { return GetValue(ixLength); }
  void SetLength(double V) { SetValue(ixLength, V); }
  double TopMargin() { return GetValue(ixTopMargin); }
  void SetTopMargin(double V) { SetValue(ixTopMargin, V); }
  double Width() { return GetValue(ixWidth); }
  void SetWidth(double V) { SetValue(ixWidth, V); }
  double LeftMargin() { return GetValue(ixLeftMargin); }
  void SetLeftMargin(double V) { SetValue(ixLeftMargin, V); }
  double RightMargin() { return GetValue(ixRightMargin); }
  void SetRightMargin(double V) { SetValue(ixRightMargin, V); }
  double ColumnSpace() { return GetValue(ixColumnSpace); }
  void SetColumnSpace(double V) { SetValue(ixColumnSpace, V); }
  int Columns() const { return FColumns; }
  void SetColumns(int Value);
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation Value);
  TQRPaperSize PaperSize() const { return FPaperSize; }
  void SetPaperSize(TQRPaperSize Value);
  TQRPrintOrder PrintOrder() const { return FPrintOrder; }
  void SetPrintOrder(TQRPrintOrder Value) { FPrintOrder = Value; }
  bool Ruler() const { return FRuler; }
  void SetRuler(bool Value);
  void SetUnits(TQRUnit Value) override;
  TCustomQuickRep* Parent;
  void UpdateParent() override;
  void ReadValues(TReader& Reader) override;
  void WriteValues(TWriter& Writer) override;

 private:
  void Relayout();
  double FValues[7] = {0, 0, 0, 0, 0, 0, 0};
  int FColumns = 1;
  TPrinterOrientation FOrientation = poPortrait;
  TQRPaperSize FPaperSize = TQRPaperSize::Default;
  TQRPrintOrder FPrintOrder = ColByCol;
  bool FRuler = true;
};

// ---------------------------------------------------------------------------
// Frames

// Line thickness in device pixels of a frame of AWidth points, where
// AFactor is device pixels per tenth of a millimetre.
int ZvGetFactorizedWidth(double AFactor, int AWidth);

class TQRFrame : public TPersistent {
 public:
  TQRFrame() = default;
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool Side(int Index) const { return FSides[Index]; }
  void SetSide(int Index, bool Value);
  bool DrawTop() const { return FSides[0]; }
  void SetDrawTop(bool V) { SetSide(0, V); }
  bool DrawBottom() const { return FSides[1]; }
  void SetDrawBottom(bool V) { SetSide(1, V); }
  bool DrawLeft() const { return FSides[2]; }
  void SetDrawLeft(bool V) { SetSide(2, V); }
  bool DrawRight() const { return FSides[3]; }
  void SetDrawRight(bool V) { SetSide(3, V); }
  TPenStyle Style() const { return FPenStyle; }
  void SetStyle(TPenStyle Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TControl* Parent() const { return FParent; }
  void SetParent(TControl* Value) { FParent = Value; }
  bool AnyFrame() const { return FSides[0] || FSides[1] || FSides[2] || FSides[3]; }
  void ApplyPen(TPen& Pen) const;
  void Assign(TPersistent* Source) override;
  // The frame's strips inside ARect, and its shapes to a running export.
  void PaintIt(TCanvas& ACanvas, const TRect& ARect, double XFact, double YFact);
  void PaintIt(TMetafileCanvas& ACanvas, const TRect& ARect, double XFact, double YFact);
  void PrintIt(TCustomQuickRep* AParentReport, TMetafileCanvas* ACanvas, const TRect& ARect, double XFact,
               double YFact);

 private:
  void Changed();
  // True when the parent's report exports (the shapes went to its filter).
  bool ExportShapes(const TRect& ARect, int hw, int vw);
  TColor FColor = clBlack;
  bool FSides[4] = {false, false, false, false};
  TControl* FParent = nullptr;
  TPenStyle FPenStyle = psSolid;
  int FWidth = 1;
};

// ---------------------------------------------------------------------------
// Panels and bands

// Holds the printing lock from before the panel or control base is built
// until the class's constructor body releases it, and again from its
// destructor body until the base is gone.
class TZvQRPrintLockHold {
 protected:
  TZvQRPrintLockHold();
  ~TZvQRPrintLockHold();
  void ReleaseHold();
  void TakeHold();

 private:
  bool FHeld = false;
};

// A stored text and its prepared copy; the copy is unset when empty, or
// when blank (empty after trimming), as the element says.
class TZvQRPreparedText {
 public:
  enum TFallback { WhenEmpty, WhenBlank };
  TZvQRPreparedText(const UnicodeString* AOrig, UnicodeString* APrepared, TFallback AFallback)
      : FOrig(AOrig), FPrepared(APrepared), FFallback(AFallback) {}
  UnicodeString Get() const;
  void Set(const UnicodeString& AValue) { *FPrepared = AValue; }
  UnicodeString Orig() const { return *FOrig; }

 private:
  const UnicodeString* FOrig;
  UnicodeString* FPrepared;
  TFallback FFallback;
};

// One of the prepared interfaces over a text of its holder (uncounted: the
// holder's life decides).
template <class I>
class TZvQRPreparedAs final : public TZvUncountedPrepared<I> {
 public:
  TZvQRPreparedAs(const UnicodeString* AOrig, UnicodeString* APrepared, TZvQRPreparedText::TFallback AFallback)
      : FText(AOrig, APrepared, AFallback) {}
  UnicodeString GetExpression() override { return FText.Get(); }
  void SetExpression(const UnicodeString& AValue) override { FText.Set(AValue); }
  UnicodeString OrigExpression() override { return FText.Orig(); }

 private:
  TZvQRPreparedText FText;
};

struct IZvInitialExpressionsPrepared : virtual IZvExpressionPrepared {
  static constexpr TGUID IID{0x80960754, 0xC33C, 0x4D59, {0xAE, 0x7A, 0xDC, 0x35, 0x11, 0xBF, 0xB2, 0x67}};
};
struct IZvFinalExpressionsPrepared : virtual IZvExpressionPrepared {
  static constexpr TGUID IID{0xD4295C44, 0x188C, 0x4E0C, {0x8B, 0x70, 0x25, 0xF7, 0xCB, 0xD3, 0x9C, 0x83}};
};
struct IZvInvalidPageExpressionPrepared : virtual IZvExpressionPrepared {
  static constexpr TGUID IID{0x96351053, 0xCC0C, 0x4A18, {0x87, 0x14, 0xC0, 0x05, 0x1D, 0x8D, 0x1C, 0xC2}};
};

// The selection corners of a control of the design surface, W by H
// pixels: four angles, filled squares under them in a selection of more
// than one.
void QRPaintCornerMarks(TCanvas& ACanvas, int W, int H, bool AFilled);

class TQRBasePanel : private TZvQRPrintLockHold, public TCustomPanel {
 public:
  explicit TQRBasePanel(TComponent* AOwner);
  ~TQRBasePanel() override;
  int FontSize() const { return FFontSize; }
  void SetFontSize(int Value) { FFontSize = Value; }
  int Zoom() const { return FZoom; }
  virtual void SetZoom(int Value);
  // The ruler grid in the unit (numbers only on the report itself).
  virtual void PaintRuler(TQRUnit Units);
  // The selection corners of the design surface (filled in a selection of
  // more than one).
  void PaintCornerMarks(bool Filled);
  TQRFrame* Frame() const { return FFrame; }
  void SetFrame(TQRFrame* Value) { FFrame->Assign(Value); }
  void PreparePrintables();
  void UnpreparePrintables();
  // Fill (silver when disabled) and, in the layout editor, the corners.
  void Paint() override;

 protected:
  // The font's size in points at the design resolution streamed as
  // "FontSize" where that resolution is not 96 (bands and reports).
  void DefineFontSize(TFiler* Filer);
  void ApplyStreamedFontSize();
  int FFontSize = 12;
  int FZoom = 100;
  TQRFrame* FFrame = nullptr;
  int fStreamedFontSize = 0;
};

using TQRBandAfterPrintEvent = std::function<void(TQRCustomBand* Sender, bool BandPrinted)>;
using TQRBandBeforePrintEvent = std::function<void(TQRCustomBand* Sender, bool& PrintBand)>;

class TQRCustomBand : public TQRBasePanel {
 public:
  // AClassName: the class whose name, without its first letter, names the
  // band (a constructor cannot ask the object for it).
  explicit TQRCustomBand(TComponent* AOwner, const UnicodeString& AClassName = u"TQRCustomBand");
  ~TQRCustomBand() override;

  bool PreCaluculateBandHeight = false;
  bool KeepOnOnePage = false;
  double FExpandedHeight = 0;
  TQREvaluator* Evaluator();
  TRect BandFrameRect;
  bool ButtonDown = false;
  double Expanded = 0;
  TQRBandAfterPrintEvent AfterPrint;
  bool AlignToBottom = false;
  TQRBandBeforePrintEvent BeforePrint;
  bool BandEnabled() const { return FEnabled; }
  void SetBandEnabled(bool Value);
  bool ForceNewColumn = false, ForceNewPage = false;
  TQRCustomBand* LinkBand() const { return FLinkBand; }
  void SetLinkBand(TQRCustomBand* Value);
  TCustomQuickRep* ParentReport() const { return FParentReport; }
  // The band's printables follow it to the new report.
  virtual void SetParentReport(TCustomQuickRep* Value);
  bool FParentUpdating = false;
  bool TransparentBand = false;
  TQRBandType BandType() const { return FQRBandType; }
  void SetBandType(TQRBandType Value);
  int LoadedHeight = 40;
  TQRBandSize* Size() const { return FSize; }
  void SetSize(TQRBandSize* Value);
  TQRCustomController* NotifyController = nullptr;
  UnicodeString PrintCountCondition = u"1", fPreparedPrintCountCondition = u"1";
  UnicodeString PrintCondition, fPreparedPrintCondition;
  UnicodeString BeforePrintScript, AfterPrintScript, FPreparedBeforePrintScript, FPreparedAfterPrintScript;
  UnicodeString DesignName;
  bool AlignFooterBandRight = false;

  // Names, captions and links.
  virtual UnicodeString GetBandTypeCaption();
  virtual UnicodeString GetBandTypeName();
  virtual UnicodeString GetDesignName();
  virtual TQRCustomBand* GetHeaderBand();
  // What groups, sub-details and loop bands add (nil and false here): the
  // master component, the header and footer bands, columns.
  virtual TComponent* MasterComponent() const { return nullptr; }
  virtual TQRCustomBand* HeaderBandOf() const { return nullptr; }
  virtual TQRCustomBand* FooterBandOf() const { return nullptr; }
  virtual bool IsColumnar() const { return false; }
  // The controller a controller band drives (nil for plain bands).
  virtual TQRCustomController* BandController() const { return nullptr; }
  TQRCustomBand* ChildBand();
  bool HasChild() { return ChildBand() != nullptr; }
  void SetHasChild(bool Value);
  double LinkedHeight(bool IncludeLinks);
  void AssignBand(TQRCustomBand* ABand);
  TQRCustomBand* InsertAndAssignChild(TQRCustomBand* AInsertedChildBand);
  TQRPrintable* AddPrintable(const std::function<TQRPrintable*(TComponent*)>& ACreate);

  void SetBandUnits(TQRUnit Units);
  TQRUnit GetBandUnits() const;
  void SetParent(TWinControl* AParent) override;
  void SetZoom(int Value) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // Ruler, outline, frame and caption on the design surface.
  void Paint() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  IZvConditionPrepared* ConditionPrepared() { return &FConditionPrepared; }
  IZvCountConditionPrepared* CountConditionPrepared() { return &FCountPrepared; }
  IZvBeforeScriptPrepared* BeforeScriptPrepared() { return &FBeforePrepared; }
  IZvAfterScriptPrepared* AfterScriptPrepared() { return &FAfterPrepared; }
  bool Destroying() const { return ComponentState().Contains(csDestroying); }

  // Printing the band at its report's cursor (only through the report's
  // PrintBand), and what its stretching controls ask of it meanwhile.
  virtual void Print();
  void ExpandedHeight(double& NewHeight);
  bool CanExpand(double Value);
  bool ExpandBand(double Value, double& NewExpanded, bool& HasExpanded);

 protected:
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CopySettings(TQRCustomBand* ASource);
  // A band that goes while its report is made in the background ends that
  // creation before anything of it goes (the creation prints it): the
  // destructor of every band class calls this first, before its base
  // destructors change what the object is.
  void StopReportCreation();
  void EnsureSpace();
  void AdvanceCursor();
  void ResetExpressions();
  void PrintChildBand();
  TQRBandSize* FSize = nullptr;
  TQRCustomBand* FLinkBand = nullptr;
  TCustomQuickRep* FParentReport = nullptr;
  TQRBandType FQRBandType = rbTitle;
  bool FEnabled = true;
  TQREvaluator* fEvaluator = nullptr;
  TZvQRPreparedAs<IZvConditionPrepared> FConditionPrepared{&PrintCondition, &fPreparedPrintCondition,
                                                           TZvQRPreparedText::WhenEmpty};
  TZvQRPreparedAs<IZvCountConditionPrepared> FCountPrepared{&PrintCountCondition, &fPreparedPrintCountCondition,
                                                            TZvQRPreparedText::WhenBlank};
  TZvQRPreparedAs<IZvBeforeScriptPrepared> FBeforePrepared{&BeforePrintScript, &FPreparedBeforePrintScript,
                                                           TZvQRPreparedText::WhenBlank};
  TZvQRPreparedAs<IZvAfterScriptPrepared> FAfterPrepared{&AfterPrintScript, &FPreparedAfterPrintScript,
                                                         TZvQRPreparedText::WhenBlank};
};

class TQRBand : public TQRCustomBand {
 public:
  explicit TQRBand(TComponent* AOwner, const UnicodeString& AClassName = u"TQRBand")
      : TQRCustomBand(AOwner, AClassName) {}
  ~TQRBand() override { StopReportCreation(); }
};

class TQRChildBand : public TQRCustomBand {
 public:
  explicit TQRChildBand(TComponent* AOwner, const UnicodeString& AClassName = u"TQRChildBand");
  ~TQRChildBand() override { StopReportCreation(); }
  TQRCustomBand* ParentBand() const { return FParentBand; }
  void SetParentBand(TQRCustomBand* Value);
  const UnicodeString& ParentBandName() const { return FParentBandName; }
  void SetParentBandName(const UnicodeString& Value) { FParentBandName = Value; }
  virtual TQRCustomBand* GetBandWithMaster();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQRCustomBand* FParentBand = nullptr;
  UnicodeString FParentBandName;
};

// What a printable that can be reset after a band refused to print offers
// (the expression control implements it).
struct IZvQRResettable {
  virtual ~IZvQRResettable() = default;
  virtual bool ResetAfterPrint() const = 0;
  virtual void Reset() = 0;
};

// The calling thread's mark that a new column is opened for a detail band
// or an unfinished band (a band's forced page is then not forced).
bool QRDetailBreak();
void SetQRDetailBreak(bool AValue);

// The first ancestor through ParentBand that is not a child band (the band
// itself when it is none).
TQRCustomBand* QRNonChildAncestor(TQRCustomBand* ABand);

// A band's number of repetitions from the whole value its count expression
// gave. False, with the reason in AError, for a value no int holds (not a
// number, infinite, beyond the int range): such a count is refused, never
// converted.
bool QRRepetitionCount(double AWhole, int& ACount, UnicodeString& AError);

// ---------------------------------------------------------------------------
// Printable controls

class TQRPrintableSize : public TQRUnitBase {
 public:
  explicit TQRPrintableSize(TQRPrintable* AParent);
  enum : int { ixHeight, ixLeft, ixTop, ixWidth };
  double GetByIndex(int Index);
  void SetByIndex(int Index, double Value);
  double Height() { return GetByIndex(ixHeight); }
  void SetHeight(double V) { SetByIndex(ixHeight, V); }
  double Left() { return GetByIndex(ixLeft); }
  void SetLeft(double V) { SetByIndex(ixLeft, V); }
  double Top() { return GetByIndex(ixTop); }
  void SetTop(double V) { SetByIndex(ixTop, V); }
  double Width() { return GetByIndex(ixWidth); }
  void SetWidth(double V) { SetByIndex(ixWidth, V); }
  double Native(int Index) const { return FValues[Index]; }
  TQRPrintable* Parent;
  void UpdateParent() override;
  void ReadValues(TReader& Reader) override;
  void WriteValues(TWriter& Writer) override;

 private:
  double FValues[4] = {20, 20, 20, 20};
};

class TQRValueSize : public TQRUnitBase {
 public:
  explicit TQRValueSize(TQRPrintable* AParent);
  double Value();
  void SetValue(double AValue);
  int ValueInPixels();
  double NativeValue() const { return FValue; }
  void ReadValues(TReader& Reader) override;
  void WriteValues(TWriter& Writer) override;

 protected:
  double FValue = 0;
  TQRPrintable* FParent;
};

class TQRPrintableEditor : public TObject {
 public:
  explicit TQRPrintableEditor(TQRPrintable* AControl) : FControl(AControl) {}
  virtual TColor GetColor() { return 0; }
  virtual TFont* GetFont() { return nullptr; }
  virtual UnicodeString GetPrintableClass() { return u"TQRPrintable"; }
  virtual UnicodeString GetValue() { return {}; }
  virtual UnicodeString GetGlyphResName() { return {}; }
  virtual UnicodeString GetControlName() { return {}; }
  virtual TAlignment GetAlignment() { return taLeftJustify; }
  virtual void SetAlignment(TAlignment) {}
  virtual void SetColor(TColor Value) = 0;
  virtual void SetFont(TFont* Value) = 0;
  virtual void SetValue(const UnicodeString& Value) = 0;
  virtual void ShowEditor() = 0;
  TQRPrintable* Control() const { return FControl; }

 protected:
  TQRPrintable* FControl;
};

using TBeforePrintComponentEvent = std::function<void(TObject* Sender, bool& CanPrint)>;
using TLogDataProtectErrorOnPrintedComponentEvent = std::function<void(TObject* Sender, const UnicodeString& AError)>;

class TQRPrintable : private TZvQRPrintLockHold, public TCustomControl {
 public:
  explicit TQRPrintable(TComponent* AOwner, const UnicodeString& AClassName = u"TQRPrintable");
  ~TQRPrintable() override;

  UnicodeString PrintCondition, fPreparedPrintCondition;
  TBeforePrintComponentEvent OnBeforePrintComponentEvent;
  TLogDataProtectErrorOnPrintedComponentEvent OnLogDataProtectErrorOnPrintedComponentEvent;
  bool AlignUpdating = false;
  bool ButtonDown = false;
  bool FPrintFinished = true;
  int LoadedTop = 0, LoadedWidth = 0, LoadedHeight = 0, LoadedLeft = 0;

  TAlignment Alignment() const { return FAlignment; }
  bool AlignToBand() const { return FAlignToBand; }
  void SetAlignToBand(bool Value);
  TQRFrame* Frame() const { return FFrame; }
  void SetFrame(TQRFrame* Value);
  bool IsPrinting() const { return FIsPrinting; }
  TCustomQuickRep* ParentReport() const { return FParentReport; }
  void SetParentReport(TCustomQuickRep* Value) {
    FParentReport = Value;
    FSize->ParentReport = Value;
  }
  TQRPrinter* QRPrinter() const { return FQRPrinter; }
  TQRPrintableSize* Size() const { return FSize; }
  void SetSize(TQRPrintableSize* Value);
  bool PrintEnabled() const { return fEnabled; }
  void SetPrintEnabled(bool Value) {
    fEnabled = Value;
    Invalidate();
  }
  int Zoom() const { return FSize->Zoom; }
  void SetZoom(int Value);
  bool Transparent() { return !ControlStyle().Contains(csOpaque); }
  void SetTransparent(bool Value);

  virtual bool IsEnabledForPrint();
  virtual UnicodeString GetEditorClass() { return u"TQRPrintableEditor"; }
  virtual void AlignToParentBand();
  virtual void Prepare();
  virtual void Print(int OfsX, int OfsY);
  virtual void Notify(TQRCustomController* Sender, int Operation);
  virtual void SetAlignment(TAlignment Value);
  virtual void Unprepare() { FIsPrinting = false; }
  virtual TQRUnit GetUnits() { return FSize->Units(); }
  virtual void SetUnits(TQRUnit Value) { FSize->SetUnits(Value); }
  virtual void GetExpandedHeight(double& newheight) {}
  virtual void GetFieldString(UnicodeString& DataStr) {}

  void Paint() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetParent(TWinControl* AParent) override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  IZvConditionPrepared* ConditionPrepared() { return &FConditionPrepared; }

 protected:
  void Loaded() override;
  TAlignment FAlignment = taLeftJustify;
  bool FAlignToBand = false;
  TQRFrame* FFrame = nullptr;
  bool FIsPrinting = false;
  TCustomQuickRep* FParentReport = nullptr;
  TQRPrinter* FQRPrinter = nullptr;
  TQRPrintableSize* FSize = nullptr;
  bool fEnabled = true;
  TZvQRPreparedAs<IZvConditionPrepared> FConditionPrepared{&PrintCondition, &fPreparedPrintCondition,
                                                           TZvQRPreparedText::WhenEmpty};
};

// The layout editor's answer whether a control is selected and how many
// are (the editor installs it; without it no control is selected).
// True when the control's report sits in the editor; ASelected and
// ASelectedCount then say whether it is selected and how many are.
using TZvQRSelectionProbe = std::function<bool(TControl* AControl, bool& ASelected, int& ASelectedCount)>;
TZvQRSelectionProbe ZvSetQRSelectionProbe(TZvQRSelectionProbe AProbe);
// Whether the control sits in a layout editor (the probe answers), with its
// selection; and the editor's grab handles following a control's paint.
bool QRControlInEditor(TControl* AControl, bool& ASelected, int& ASelectedCount);
using TZvQRFocusFrameHook = std::function<void(TControl* AControl)>;
TZvQRFocusFrameHook ZvSetQRFocusFrameHook(TZvQRFocusFrameHook AHook);
void QRUpdateFocusFrame(TControl* AControl);

// The design colour scheme of rulers, margins and band outlines: the high
// scheme for true-colour screens, the low one for 256 colours or fewer.
extern TPenStyle QRRulerMinorPenStyle, QRRulerMajorPenStyle, QRMarginPenStyle, QRBandFramePenStyle;
extern TColor QRRulerMinorColor, QRRulerMajorColor, QRRulerFontColor, QRMarginColor, QRBandFrameColor;
extern UnicodeString QRRulerFontName;
extern int QRRulerFontSize;
void SetQRHiColor();
void SetQRLoColor();
// Chooses by the screen's number of colours.
void SetQRColorScheme();

// ---------------------------------------------------------------------------
// Controllers

class TQRCustomController : public TComponent {
 public:
  explicit TQRCustomController(TComponent* AOwner);
  TComponent* OrgOwner;
  TComponent* Master() const { return FMaster; }
  void SetMaster(TComponent* Value);
  IRef<IZvList<TQRCustomController*>> PrintAfterList, PrintBeforeList;
  IRef<IZvList<TQRCustomBand*>> GroupList;
  IRef<IZvList<TQRPrintable*>> NotifyList;
  bool PrintIfEmpty = true;
  TComponent* SelfCheck;
  TCustomQuickRep* ParentReport = nullptr;
  bool PrintBefore() const { return FPrintBefore; }
  virtual void SetPrintBefore(bool Value) { FPrintBefore = Value; }

  virtual TQREvResult CurrentValue();
  virtual void BuildTree();
  virtual void Execute();
  virtual void Prepare();
  virtual void Unprepare();
  virtual void ExecuteAfter();
  virtual void ExecuteBefore();
  virtual void PrintEmpty();
  virtual void RegisterBands() {}
  virtual void AddDataSets() {}
  virtual void UpdateConstant();
  virtual void AddNotifyClient(TQRPrintable* APrintable) { NotifyList->Add(APrintable); }
  void NotifyClients(int ACode);
  // The groups of this level (their own checks are the group's).
  bool CheckGroups();
  // ARepeated: the headers are repeated at the top of a new page.
  void PrintGroupHeaders(bool ARepeated = false);
  void PrintGroupFooters();
  void ToggleGroupBreaks();
  void ReprintGroupHeaders();
  TQREvElement* EvConstant = nullptr;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void BuildTreeFrom(TComponent* AOwner);
  TComponent* FMaster = nullptr;
  bool FPrintBefore = false;

 private:
  // The headers of the record's group breaks have printed: a page that
  // begins after them, inside the record's detail, repeats them like any
  // other page of the group.
  bool fBreakHeadersPrinted = false;
  // A page begun while a break's footers or headers print: the open groups
  // that want their header on every page get it, the break's own flags stay.
  void ReprintOpenGroupHeaders();
  bool fRepeatingHeaders = false;
};

class TQRController : public TQRCustomController {
 public:
  using TQRCustomController::TQRCustomController;
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  TQRCustomBand* Detail = nullptr;
  TQRCustomBand* Footer = nullptr;
  TQRCustomBand* Header = nullptr;
  int DetailNumber = 0;
  std::function<void(TObject* Sender, bool& MoreData)> OnNeedData;
  void Execute() override;
  void PrintEmpty() override;
  void RegisterBands() override;
  void AddDataSets() override;
  // A framework data set's own end-of-data answer, Eof for any other.
  static bool IsEof(TDataSet* ADataSet);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TDataSet* FDataSet = nullptr;
};

// ---------------------------------------------------------------------------
// The report

enum TQuickReportOption { FirstPageHeader, LastPageFooter, Compression };
using TQuickReportOptions = TSet<TQuickReportOption>;
enum TQRState { qrAvailable, qrPrepare, qrPreview, qrPrint, qrEdit };

using TQRReportBeforePrintEvent = std::function<void(TCustomQuickRep* Sender, bool& PrintReport)>;
using TQROnNeedDataEvent = std::function<void(TObject* Sender, bool& MoreData)>;
using TZvReportCreatedEvent = std::function<void(TCustomQuickRep* Sender, bool Cancelled)>;
using TQRReportNotifyEvent = std::function<void(TCustomQuickRep* Sender)>;

class TQuickRepBands : public TPersistent {
 public:
  explicit TQuickRepBands(TCustomQuickRep* AOwner) : FOwner(AOwner) {}
  TQRCustomBand* FindBand(TQRBandType BandType);
  bool GetHas(int Index);
  void SetHas(int Index, bool Value);
  TQRCustomBand* GetBand(int Index);
  bool HasTitle() { return GetHas(1); }
  void SetHasTitle(bool V) { SetHas(1, V); }
  bool HasPageHeader() { return GetHas(2); }
  void SetHasPageHeader(bool V) { SetHas(2, V); }
  bool HasColumnHeader() { return GetHas(3); }
  void SetHasColumnHeader(bool V) { SetHas(3, V); }
  bool HasDetail() { return GetHas(4); }
  void SetHasDetail(bool V) { SetHas(4, V); }
  bool HasPageFooter() { return GetHas(6); }
  void SetHasPageFooter(bool V) { SetHas(6, V); }
  bool HasSummary() { return GetHas(7); }
  void SetHasSummary(bool V) { SetHas(7, V); }
  TQRCustomBand* TitleBand() { return GetBand(1); }
  TQRCustomBand* PageHeaderBand() { return GetBand(2); }
  TQRCustomBand* ColumnHeaderBand() { return GetBand(3); }
  TQRCustomBand* DetailBand() { return GetBand(4); }
  TQRCustomBand* ColumnFooterBand() { return GetBand(5); }
  TQRCustomBand* PageFooterBand() { return GetBand(6); }
  TQRCustomBand* SummaryBand() { return GetBand(7); }

 private:
  TCustomQuickRep* FOwner;
};

struct TZvQRThreadState;

// Makes a report on a thread of its own; the object goes when its thread
// ends. The report waits for a running creation before it goes itself.
class TQRCreateReportThread : public TObject {
 public:
  static TQRCreateReportThread* Create(TCustomQuickRep* AReport);
  TCustomQuickRep* QuickRep() const { return FQuickRep; }
  TQRPrinter* QRPrinter() const { return FQRPrinter; }

 private:
  explicit TQRCreateReportThread(TCustomQuickRep* AReport);
  void Execute();
  TQRPrinter* FQRPrinter;
  TCustomQuickRep* FQuickRep;
  std::shared_ptr<TZvQRThreadState> FState;
};

// The report's stored printer choices. Its own PrintMetaFile (not the
// inherited PrintMetafile) is the one handed to the printer.
class TQuickRepPrinterSettings : public TQRPrinterSettings {
 public:
  TQuickRepPrinterSettings() = default;
  bool PrintMetaFile = false;
};

class TQRProgressForm;

class TCustomQuickRep : public TQRBasePanel, public IQRPrinterReport {
 public:
  explicit TCustomQuickRep(TComponent* AOwner);
  // AController: the report's own controller (of the class the report
  // class drives), made here in the constructor's place for it.
  TCustomQuickRep(TComponent* AOwner, TQRCustomController* (*AController)(TCustomQuickRep*));
  ~TCustomQuickRep() override;

  bool PrintPageThirds = false, PrintPageCentre = false;
  const UnicodeString& DataSourceID() const { return fDataSourceID; }
  void SetDataSourceID(const UnicodeString& Value) {
    if (Value != fDataSourceID) fDataSourceID = Value;
  }
  UnicodeString InitialExpressions, fPreparedInitialExpressions;
  UnicodeString FinalExpressions, fPreparedFinalExpressions;
  UnicodeString InvalidPageExpression, fPreparedInvalidPageExpression;
  UnicodeString MemoryStructures, CustomKeysDef;
  bool CustomKeys = false;
  bool IsTestConnection = false;
  UnicodeString Variables;
  bool IsForm = false;
  UnicodeString Owner_ID;
  TQRCreateReportThread* BGThread = nullptr;
  UnicodeString BackImageControl;
  TQRPrintable* FBackgroundcontrol = nullptr;
  IRef<IZvList<TQRCustomBand*>> BandRegList;
  IRef<IZvList<TDataSet*>> FAllDataSets;
  TZvReportCreatedEvent OnReportCreated;
  TQRAfterPrintEvent AfterPrintEvent;
  TQRAfterPreviewEvent AfterPreview;
  bool Available() const { return FAvailable.load(); }
  IRef<IZvList<TQRCustomBand*>> BandList() const { return FBandList; }
  TQRReportBeforePrintEvent BeforePrint;
  bool Cancelled() const { return FCancelled.load(); }
  TQRCustomController* Controller() const { return FController; }
  void SetController(TQRCustomController* Value);
  int ColumnTopPosition = 0, CurrentX = 0, CurrentY = 0;
  int CurrentColumn() const { return FCurrentColumn; }
  TStringList* Description() const { return FDescription; }
  TQREvEnvironment* Functions() const { return FEnvironment; }
  TQRExportFilter* ExportFilter() const { return FExportFilter; }
  void SetExportFilter(TQRExportFilter* Value) {
    FExportFilter = Value;
    FExporting = Value != nullptr;
  }
  bool Exporting() const { return FExporting; }
  bool FinalPass() const { return FFinalPass; }
  void SetFinalPass(bool Value) { FFinalPass = Value; }
  bool HideBands() const { return FHideBands; }
  void SetHideBands(bool Value);
  bool FLastPage = false;
  bool Modified() const { return FModified; }
  TQRReportNotifyEvent OnEndPage, OnStartPage;
  TQROnNeedDataEvent OnNeedData;
  TQRNotifyEvent OnPreview;
  TQuickReportOptions Options{FirstPageHeader, LastPageFooter};
  TQuickReportOptions GetOptions() const { return Options; }
  void SetOptions(TQuickReportOptions Value) { Options = Value; }
  TQRPage* Page() const { return FPage; }
  TMetafile* PreviewPage() const { return FPreviewPage; }
  void SetPreviewPage(TMetafile* Value);
  int PageNumber() const { return FPageCount; }
  double PageFooterSize() const { return FPageFooterSize; }
  TQuickRepPrinterSettings* PrinterSettings() const { return FPrinterSettings; }
  UnicodeString ReportTitle;
  int RotateBands() const { return FRotateBands; }
  void SetRotateBands(int Value);
  bool ShowProgress = true, SnapToGrid = true;
  int SnapToGridX = 2, SnapToGridY = 2;
  bool AutomaticResizeHeightBand = false;
  TQRState State = qrAvailable;
  TQRPrinter* QRPrinter() const;
  TQRPrinter* Printer() const { return QRPrinter(); }
  // Makes the report's current printer AValue (the report holds one
  // count of it); a printer retired by a later run goes to the list.
  void SetQRPrinter(TQRPrinter* AValue);
  void RetireQRPrinter();
  // One more count of a printer the report uses for a while, and letting
  // it go (AFree false: a printer of another owner is never freed here).
  void HoldQRPrinter(TQRPrinter* APrinter);
  void ReleaseQRPrinter(TQRPrinter* APrinter, bool AFree = true);
  int RetiredPrinterCount() const;
  bool NewColumnForced = false, NewPageForced = false;
  bool PreparingDesignTime = false;
  TQREvElement* EvPageNumber = nullptr;
  TQREvElement* EvColumnNumber = nullptr;
  TQREvElement* EvReportTitle = nullptr;
  bool NoForceNewPage = false;
  TQRCustomBand* PreviousBand = nullptr;
  UnicodeString CommandLineReplaceScripts, DefaultPackageForScripting;
  int PDFFontMode = 0, RTFFormatType = 0;
  bool PDFSignUserSizes = false;
  int PDFSignTop = 0, PDFSignLeft = 0, PDFSignWidth = 0, PDFSignHeight = 0;
  TFormStyle PrevFormStyle = fsNormal;
  TWindowState PreviewInitialState = wsNormal;
  int PreviewWidth() const { return FPreviewWidth > 0 ? FPreviewWidth : 500; }
  void SetPreviewWidth(int V) { FPreviewWidth = V; }
  int PreviewHeight() const { return FPreviewHeight > 0 ? FPreviewHeight : 500; }
  void SetPreviewHeight(int V) { FPreviewHeight = V; }
  bool PrevShowThumbs = true, PrevShowSearch = true;
  TQRZoomState PrevInitialZoom = qrZoomToFit;
  TQRPrinterSettingsEvent OnGetPrinterSettings, OnApplyPrinterSettings;
  TTextExportEncoding TextExportEncoding = teeUTF8;
  TQREvaluator* Evaluator() const { return fEvaluator; }
  bool fIsInvalidPage = false;
  UnicodeString fInvalidPageText;
  TQuickRepBands* Bands() const { return FBands; }
  TQRPrinterSettings* UserPrinterSettings = nullptr;
  TObject* ParentComposite = nullptr;
  // The font's character set (238: East European), kept for the outputs.
  int FontCharset = 1;

  bool PrintIfEmpty() const;
  void SetPrintIfEmpty(bool Value);
  TQRUnit Units() const;
  void SetUnits(TQRUnit Value);
  double SnapToGridXInPixels() const;
  double SnapToGridYInPixels() const;
  double PDFSignTopMM() const { return PDFSignTop / 100.0; }
  double PDFSignLeftMM() const { return PDFSignLeft / 100.0; }
  double PDFSignWidthMM() const { return PDFSignWidth / 100.0; }
  double PDFSignHeightMM() const { return PDFSignHeight / 100.0; }

  void AddBand(TQRCustomBand* ABand);
  void RemoveBand(TQRCustomBand* ABand);
  TQRBand* CreateBand(TQRBandType BandType);
  void RegisterBand(TQRCustomBand* ABand);
  void RebuildBandList();
  void FillBandList(const IRef<IZvList<TQRCustomBand*>>& AList);
  void FillAllDataSetsList(const IRef<IZvList<TDataSet*>>& AList);
  void SetAllDataSetsList(const IRef<IZvList<TDataSet*>>& AList);
  IRef<IZvList<TDataSet*>> AllDataSets() const { return FAllDataSets; }
  double GetBandHeight(const UnicodeString& ABandName);
  int TextWidth(const TFont& aFont, const UnicodeString& aText);
  int TextHeight(const TFont& aFont, const UnicodeString& aText);
  void Modify();
  void Cancel();
  // The band layout on the design surface.
  void SetBandValues();
  void FitColumnarBandsOnPage(TQRCustomBand* ASubDetail, double aPageWidth);
  void SetZoom(int Value) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // The sheet: fill, the prepared first page, ruler, margins, frame, columns.
  void Paint() override;
  virtual void PaintMargins();
  virtual void PaintFrame();
  virtual void PaintColumns();
  bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
  virtual void SetControllerBands() {}
  virtual void AddNotifyClient(TQRPrintable* Value);
  // One run on this thread: the band set into pages on the current printer.
  virtual void CreateReport(bool CompositeReport);
  virtual void Execute();
  // The paging services the bands and controllers call during a run.
  void NewPage();
  void NewColumn();
  void EndPage();
  void PrintBand(TQRCustomBand* ABand);
  int AvailableSpace();
  bool IfNoSpaceThenMove(double ARequiredSpace);
  bool MoveCursorAboveFooter(double AValue);
  bool CanAdvancePaper(TQRCustomBand* ABand);
  void ForceNewColumn();
  void ForceNewPage();
  void ResetPageFooterSize();
  // Decides whether the page just opened is invalid (raises for an
  // expression of the wrong kind), and draws the mark on the open page.
  void EvaluateInvalidPage();
  void DrawInvalidPageMark();
  // The mark's printable area in device pixels (the diagonal runs from its
  // bottom left to its top right, the stripe stands on its bottom), its
  // font size and its text ("" on a valid page of a normal connection).
  TRect InvalidPageMarkArea();
  int InvalidPageFontSize();
  UnicodeString InvalidPageMarkText() const;
  // Paper width or length in native units as the page's orientation has it.
  double PaperLengthForPage();
  // The device rows of the fold marks (each three strokes, one row either
  // side), none unless the report asks for them.
  std::vector<int> FoldMarkRows();
  // Starts a background creation.
  void CreateReportInBackground();
  void WaitForBackground();
  // Cancels a running background creation and waits for it. A class that
  // overrides what the creation calls runs it first in its destructor.
  void StopBackgroundCreation();

  // The output modes. Each gives the report a fresh printer; Print and the
  // exports restore the previous one when they end, a preview keeps its
  // printer until the preview closes.
  bool PrepareQRPrinter();
  void Print();
  void PrintBackground();
  void Prepare();
  void Preview();
  void PreviewModal();
  void PreviewModeless();
  void ExportToFilter(TQRExportFilter* AFilter);
  void ExportComposite(TQRExportFilter* AFilter, TQRPrinter* expQRPrinter);
  // The settings and the page's paper into the current printer, and the
  // choices of a printer set-up back into the settings.
  void SetPrinterValues();
  void AfterPrinterSetup(TQRPrinter* APrinter);
  // True while a run (here or on the background thread) is under way.
  bool RunInProgress() const;
  void WndProc(TMessage& Message) override;

  IZvInitialExpressionsPrepared* InitialPrepared() { return &FInitialPrepared; }
  IZvFinalExpressionsPrepared* FinalPrepared() { return &FFinalPrepared; }
  IZvInvalidPageExpressionPrepared* InvalidPagePrepared() { return &FInvalidPagePrepared; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

  // What the printer reads of its report.
  bool QRExporting() const override { return FExporting; }
  bool QRUseStandardprinter() const override;
  int QRMemoryLimit() const override;
  TQRUnit QRPageUnits() const override { return Units(); }
  void SetQRPageUnits(TQRUnit AUnits) override { const_cast<TCustomQuickRep*>(this)->SetUnits(AUnits); }
  double QRPageWidth() const override;
  double QRPageLength() const override;

 protected:
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  std::atomic<bool> FAvailable{true};
  IRef<IZvList<TQRCustomBand*>> FBandList;
  std::atomic<bool> FCancelled{false};
  TQRCustomController* FController = nullptr;
  int FCurrentColumn = 1;
  TStringList* FDescription = nullptr;
  TQREvEnvironment* FEnvironment = nullptr;
  TQRExportFilter* FExportFilter = nullptr;
  bool FExporting = false, FFinalPass = true, FHideBands = false, FModified = false;
  TQRPage* FPage = nullptr;
  TMetafile* FPreviewPage = nullptr;
  int FPageCount = 0;
  double FPageFooterSize = 0;
  TQuickRepPrinterSettings* FPrinterSettings = nullptr;
  int FRotateBands = 0;
  int FPreviewWidth = 500, FPreviewHeight = 500;
  TQREvaluator* fEvaluator = nullptr;
  TQuickRepBands* FBands = nullptr;
  UnicodeString fDataSourceID;
  TZvCanvas* ReferenceDC = nullptr;
  void PrintPageFrame();
  void PrintFoldMarks();

 private:
  friend class TQRCreateReportThread;
  friend class TQRCustomBand;
  struct TPrinterHold;
  std::unique_ptr<TPrinterHold> FPrinters;
  std::shared_ptr<TZvQRThreadState> FBGState;
  TZvQRPreparedAs<IZvInitialExpressionsPrepared> FInitialPrepared{&InitialExpressions, &fPreparedInitialExpressions,
                                                                  TZvQRPreparedText::WhenBlank};
  TZvQRPreparedAs<IZvFinalExpressionsPrepared> FFinalPrepared{&FinalExpressions, &fPreparedFinalExpressions,
                                                              TZvQRPreparedText::WhenBlank};
  TZvQRPreparedAs<IZvInvalidPageExpressionPrepared> FInvalidPagePrepared{
      &InvalidPageExpression, &fPreparedInvalidPageExpression, TZvQRPreparedText::WhenBlank};
};

class TQuickRep : public TCustomQuickRep {
 public:
  explicit TQuickRep(TComponent* AOwner);
  ~TQuickRep() override;
  TDataSet* DataSet() const;
  void SetDataSet(TDataSet* Value);
  int RecordNumber() const;
  int RecordCount();
  void SetControllerBands() override;
  void Execute() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
};

// The change of the count of graphic objects around AProc, in the GDI log.
void QRLogGdiDifference(const UnicodeString& AInfo, const std::function<void()>& AProc);

// The calling thread's mark that its run is one member of a composite
// report (the controller then prints the column header at its start).
bool CompositeReportRunning();
void SetCompositeReportRunning(bool AValue);

// ---------------------------------------------------------------------------
// Groups, controller bands, sub-details and loop bands

// A band that prints as a header whenever its expression's value changes
// from one detail record to the next, with an optional footer band.
class TQRGroup : public TQRCustomBand {
 public:
  explicit TQRGroup(TComponent* AOwner, const UnicodeString& AClassName = u"TQRGroup");
  ~TQRGroup() override;
  const UnicodeString& Expression() const { return FExpression; }
  void SetExpression(const UnicodeString& Value) { FExpression = Value; }
  // The expression in use: the prepared copy unless it is blank.
  UnicodeString ExpressionInUse() const;
  TQRCustomBand* FooterBand() const { return FFooterBand; }
  void SetFooterBand(TQRCustomBand* Value);
  bool HasFooterBand() const { return FFooterBand != nullptr; }
  void SetHasFooterBand(bool Value);
  TComponent* Master() const { return FMaster; }
  void SetMaster(TComponent* Value);
  bool ReprintOnNewPage = false;
  bool Reprint = false;
  TQREvResult* GroupValue() const { return FGroupValue.get(); }
  bool HasResult = false;
  bool InGroup = false;
  int PrintPageNumber = 0;
  UnicodeString FPreparedExpression;

  void PrepareGroup();
  TQREvResult EvaluateGroup();
  void CheckBreak();
  void CheckNewPage();
  // The group is open and asks for its header on every page, and the
  // current page does not have it yet.
  bool HeaderDueOnNewPage() const;
  void PrintGroupHeader();
  void PrintGroupFooter();
  // The evaluator the group evaluates with (its own).
  TQREvaluator* GroupEvaluator() const { return FGroupEvaluator; }

  void SetParent(TWinControl* AParent) override;
  TComponent* MasterComponent() const override { return FMaster; }
  TQRCustomBand* FooterBandOf() const override { return FFooterBand; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  UnicodeString FExpression;
  TQRCustomBand* FFooterBand = nullptr;
  TComponent* FMaster = nullptr;
  std::unique_ptr<TQREvResult> FGroupValue;
  TQREvaluator* FGroupEvaluator = nullptr;
  TZvQRPreparedAs<IZvExpressionPrepared> FExpressionPrepared{&FExpression, &FPreparedExpression,
                                                             TZvQRPreparedText::WhenBlank};
};

// A band carrying a controller of its own: a nested level of the report.
class TQRControllerBand : public TQRCustomBand {
 public:
  TQRControllerBand(TComponent* AOwner, const UnicodeString& AClassName,
                    TQRCustomController* (*AController)(TQRControllerBand*));
  ~TQRControllerBand() override;
  bool LocalVarCreated = false;
  TQRCustomController* BandController() const override { return FController; }
  TQRCustomController* Controller() const { return FController; }
  TComponent* Master() const { return FMaster; }
  virtual void SetMaster(TComponent* Value);
  TComponent* MasterComponent() const override { return FMaster; }
  bool PrintBefore() const;
  void SetPrintBefore(bool Value);
  bool PrintIfEmpty() const;
  void SetPrintIfEmpty(bool Value);
  virtual void RegisterOwnBands();
  virtual void CreateLocalVariable();
  virtual void DeleteLocalVariable();
  virtual UnicodeString GetLocalVariableValue() { return {}; }
  void SetParent(TWinControl* AParent) override;
  void SetParentReport(TCustomQuickRep* Value) override;
  void SetName(const UnicodeString& Value) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TQRCustomController* FController = nullptr;
  TComponent* FMaster = nullptr;
};

class TQRSubDetail;

// Switches the sub-detail's header and footer bands on and off.
class TQRSubDetailGroupBands : public TPersistent {
 public:
  explicit TQRSubDetailGroupBands(TQRSubDetail* AOwner) : FOwner(AOwner) {}
  bool HasHeader() const;
  void SetHasHeader(bool Value);
  bool HasFooter() const;
  void SetHasFooter(bool Value);
  TQRCustomBand* HeaderBand() const;
  TQRCustomBand* FooterBand() const;

 private:
  TQRSubDetail* FOwner;
};

// A detail of a second data set printed for every record of its master.
class TQRSubDetail : public TQRControllerBand {
 public:
  explicit TQRSubDetail(TComponent* AOwner, const UnicodeString& AClassName = u"TQRSubDetail");
  ~TQRSubDetail() override;
  TQRSubDetailGroupBands* Bands() const { return FBands; }
  UnicodeString DataSetName;
  TDataSet* DataSet() const;
  void SetDataSet(TDataSet* Value);
  TQROnNeedDataEvent& OnNeedData();
  TQRCustomBand* HeaderBand() const;
  void SetHeaderBand(TQRCustomBand* Value);
  TQRCustomBand* FooterBand() const;
  void SetFooterBand(TQRCustomBand* Value);
  bool ColumnarSubDetail() const { return FColumnarSubDetail; }
  void SetColumnarSubDetail(bool Value);
  bool WrapColumnarSubDetail = false;
  void AddNotifyClient(TQRPrintable* APrintable);
  void RegisterOwnBands() override;
  TQRCustomBand* GetHeaderBand() override { return HeaderBand(); }
  TQRCustomBand* HeaderBandOf() const override { return HeaderBand(); }
  TQRCustomBand* FooterBandOf() const override { return FooterBand(); }
  bool IsColumnar() const override { return FColumnarSubDetail; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQRSubDetailGroupBands* FBands = nullptr;
  bool FColumnarSubDetail = false;
};

// Repeats its band, with the levels under it, a computed number of times.
class TQRLoopController : public TQRCustomController {
 public:
  explicit TQRLoopController(TComponent* AOwner);
  ~TQRLoopController() override;
  UnicodeString PrintCountCondition;
  TQREvaluator* Evaluator() const { return FEvaluator; }
  int64_t Count = 0;
  int PrintCount = 0;
  TQRCustomBand* Detail = nullptr;
  TQREvResult CurrentValue() override;
  void Execute() override;
  void Prepare() override;
  void RegisterBands() override;

 private:
  TQREvaluator* FEvaluator = nullptr;
};

class TQRLoopBand : public TQRControllerBand {
 public:
  explicit TQRLoopBand(TComponent* AOwner, const UnicodeString& AClassName = u"TQRLoopBand");
  ~TQRLoopBand() override { StopReportCreation(); }
  TQRLoopController* LoopController() const;
  const UnicodeString& PrintCountCondition() const;
  void SetPrintCountCondition(const UnicodeString& Value);
  int PrintCount() const;
  void SetPrintCount(int Value);
  int64_t Count() const;
  TQREvaluator* LoopEvaluator() const;
  UnicodeString GetBandTypeCaption() override { return u"Cyklický pruh"; }
  UnicodeString GetBandTypeName() override { return u"LoopBand"; }
  UnicodeString GetLocalVariableValue() override;
  TQRCustomBand* GetHeaderBand() override { return nullptr; }
};

// The unit's class registrations (idempotent).
void QuickRptInitialization();

// The report controls' shared services: Czech descriptions of report
// elements for messages and error-log entries, the master of a band, and
// the shape control the engine hands to export filters.
#pragma once

#include "ComCtrls.h"
#include "Filer.h"
#include "QuickRpt.h"
#include "TypInfo.h"
#include "iZRLStrings.h"

UnicodeString GetComponentDescription(TComponent* Control);
UnicodeString GetBandDescription(TQRCustomBand* Band);
UnicodeString GetBandDescriptionWithDesignName(TQRCustomBand* Band);
// The component whose records drive the band (a group, sub-detail or
// band), nil for the report itself.
TComponent* MasterOfBand(TQRCustomBand* Band);

enum TQRShapeType {
  qrsRectangle, qrsCircle, qrsVertLine, qrsHorLine, qrsTopAndBottom, qrsRightAndLeft, qrsRoundRect,
  qrsAscDiagonal, qrsDescDiagonal, qrsBothDiagonal
};

class TQRShape;

// The corner size of a rounded rectangle in report units.
class TQRShapeRoundSize : public TQRValueSize {
 public:
  explicit TQRShapeRoundSize(TQRShape* AParent);
  // Tells the shape the corner size in screen pixels.
  void UpdateParent() override;
};

class TQRShape : public TQRPrintable {
 public:
  explicit TQRShape(TComponent* AOwner);
  ~TQRShape() override;
  TQRShapeType Shape() const { return FShape; }
  void SetShape(TQRShapeType Value);
  TBrush& Brush() { return FBrush; }
  void SetBrush(const TBrush& Value);
  TPen& Pen() { return FPen; }
  void SetPen(const TPen& Value);
  int Round() const { return FRound; }
  void SetRound(int Value);
  TQRShapeRoundSize* RoundSize() const { return FRoundSize; }
  int VertAdjust = 0;
  void SetUnits(TQRUnit Value) override;
  void StyleChanged(TObject* Sender);
  // The figure on the printer's canvas (or to a running export), its pen
  // and brush; the canvas's own are back afterwards on every path.
  void Print(int OfsX, int OfsY) override;
  void Paint() override;

 protected:
  void Loaded() override;

 private:
  TQRShapeType FShape = qrsRectangle;
  TBrush FBrush;
  TPen FPen;
  int FRound = 0;
  TQRShapeRoundSize* FRoundSize = nullptr;
};

// A fixed picture: stretched over the control, centred in it or at its
// natural size (clipped to the control), any graphic the picture holds.
class TQRImage : public TQRPrintable {
 public:
  explicit TQRImage(TComponent* AOwner, const UnicodeString& AClassName = u"TQRImage");
  ~TQRImage() override;
  TPicture* Picture() { return &FPicture; }
  // Copies the picture.
  void SetPicture(TPicture* Value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  bool AutoSize() const { return TQRPrintable::AutoSize(); }
  void SetAutoSize(bool Value);
  // The canvas of the picture's bitmap (an empty picture gets a bitmap of
  // the control's size); nil for a graphic of another kind.
  TCanvas* GetCanvas();
  void PictureChanged(TObject* Sender);
  void Print(int OfsX, int OfsY) override;
  void Paint() override;

 protected:
  // The picture as "Picture.Data".
  void DefineProperties(TFiler* Filer) override;

 private:
  TPicture FPicture;
  bool FStretch = false;
  bool FCenter = false;
};

// The graphic into the rectangle of the printer's canvas: a bitmap by
// PrintBitmap, a metafile played as its records, another kind stretched
// through its pixels.
void QRPrintGraphic(TMetafileCanvas& ACanvas, const TRect& ARect, TGraphic* AGraphic);
// The same onto a screen canvas (a metafile played, another kind through
// its pixels).
void QRPaintGraphic(TCanvas& ACanvas, const TRect& ARect, TGraphic* AGraphic);
// Runs ADraw with the canvas clipped to the rectangle; the clip goes with a
// saved state, so a clip of the band stays afterwards.
void QRDrawClipped(TMetafileCanvas& ACanvas, const TRect& AClip, const std::function<void()>& ADraw);
// The control's rectangle on the printer's canvas for a band at (OfsX,
// OfsY) tenths of a millimetre.
TRect QRPrintedRect(TQRPrintable* AControl, TQRPrinter* APrinter, int OfsX, int OfsY);
// The text of an expression up to its first ";" outside strings, without
// comments and line breaks; ASeveral: something follows.
UnicodeString QRFirstExpressionOfLines(const UnicodeString& AText, bool& ASeveral);

// The prepared field name of a holder over its stored and prepared names
// (uncounted: the holder's life decides). A blank prepared name reads as
// the stored one.
class TZvQRFieldPrepared final : public IZvDataFieldPrepared {
 public:
  TZvQRFieldPrepared(const UnicodeString* AField, UnicodeString* APrepared, const UnicodeString* ADataSetName)
      : FField(AField), FPrepared(APrepared), FDataSetName(ADataSetName) {}
  UnicodeString GetFieldName() override { return ZRLString::IsBlank(*FPrepared) ? *FField : *FPrepared; }
  void SetFieldName(const UnicodeString& AValue) override { *FPrepared = AValue; }
  UnicodeString DataSetName() override { return *FDataSetName; }
  UnicodeString OrigFieldName() override { return *FField; }
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  const UnicodeString* FField;
  UnicodeString* FPrepared;
  const UnicodeString* FDataSetName;
};

// A picture's stored form "Picture.Data": the graphic's class name (one
// length byte) and its own stream form.
void QRReadPictureData(TStream& AStream, TPicture& APicture);
void QRWritePictureData(TStream& AStream, TPicture& APicture);

// A picture whose format is found at run time, placed stretched (keeping
// its aspect ratio or not), centred or at its natural size.
class TQRCustomMultiFormatImage : public TQRPrintable {
 public:
  TQRCustomMultiFormatImage(TComponent* AOwner, const UnicodeString& AClassName);
  ~TQRCustomMultiFormatImage() override;
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  bool KeepAspectRatio() const { return fKeepAspectRatio; }
  void SetKeepAspectRatio(bool Value);
  TPicture* Picture() { return &FPicture; }
  void SetPicture(TPicture* Value) { FPicture.Assign(Value); }
  // The rectangle the picture fills: ARect, or with Stretch and
  // KeepAspectRatio the largest part of it of the picture's proportions
  // (centred with Center).
  TRect ComputeKeepAspectRatio(const TRect& ARect);
  virtual void PictureChanged(TObject* Sender);
  // Designer drawing into ARect inside the frame of AFrameWidth.
  virtual void PaintPicture(const TRect& ARect, int AFrameWidth) = 0;
  // The picture into ARect of the printer's canvas; without a graphic the
  // rectangle is filled with the canvas's brush.
  virtual void PrintPicture(const TRect& ARect);
  // Called at the start of every print.
  virtual void LoadPictureForPrint() {}
  void Paint() override;
  void Print(int OfsX, int OfsY) override;

 protected:
  // The picture into the designer's canvas over the rectangle.
  void PaintGraphic(const TRect& ARect);
  bool FAutoSize = false;
  bool FStretch = false;
  bool FCenter = true;
  bool fKeepAspectRatio = false;
  TPicture FPicture;
};

class TQREvaluator;

// The picture an expression names: a multi-format picture in Base64, an
// http or https address or a file name; without an expression the stored
// picture.
class TQRMultiFormatImage : public TQRCustomMultiFormatImage {
 public:
  explicit TQRMultiFormatImage(TComponent* AOwner, const UnicodeString& AClassName = u"TQRMultiFormatImage");
  ~TQRMultiFormatImage() override;
  const UnicodeString& PictureExpression() const { return fPictureExpression; }
  void SetPictureExpression(const UnicodeString& Value);
  const UnicodeString& ReportChannel() const { return fReportChannel; }
  void SetReportChannel(const UnicodeString& Value) { fReportChannel = Value; }
  bool IsPictureStored() const { return ZRLString::IsBlank(fPictureExpression); }
  // The expression of the run: the prepared one unless blank.
  UnicodeString ExpressionInUse() const {
    return ZRLString::IsBlank(fPreparedPictureExpression) ? fPictureExpression : fPreparedPictureExpression;
  }
  bool PictureLoaded() const { return fPictureLoaded; }
  TQREvaluator* Evaluator() const { return fPictureExpressionEvaluator; }
  TQREvResult GetPictureExpressionValue();
  // With an expression: the evaluator reset and the picture emptied.
  void Reset();
  static bool IsMultiFormatImageText(const UnicodeString& AText);
  void LoadPictureFromMultiFormatText(const UnicodeString& AText);
  void LoadPictureFromURL(const UnicodeString& AURL);
  void LoadPictureFromFile(const UnicodeString& AFileName);
  // An empty graphic for a reply's content type (its media type, any case,
  // parameters ignored); nil for another type.
  static TGraphic* CreateGraphicForContentType(const UnicodeString& AContentType);
  // What a download or a file may hold at most.
  static constexpr int64_t kMaxPictureBytes = 20 * 1024 * 1024;

  void Prepare() override;
  void Unprepare() override;
  void PaintPicture(const TRect& ARect, int AFrameWidth) override;
  void PrintPicture(const TRect& ARect) override;
  void LoadPictureForPrint() override;
  // IZvExpressionPrepared answers the picture's expression.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 protected:
  void DefineProperties(TFiler* Filer) override;

 private:
  void LogLoadError(const UnicodeString& AText);
  UnicodeString fPictureExpression;
  UnicodeString fPreparedPictureExpression;
  bool fPictureLoaded = false;
  UnicodeString fReportChannel;
  TQREvaluator* fPictureExpressionEvaluator = nullptr;
  TZvQRPreparedAs<IZvExpressionPrepared> FExpressionPrepared{&fPictureExpression, &fPreparedPictureExpression,
                                                             TZvQRPreparedText::WhenBlank};
};

class TDataSet;
class TField;

// Data-set binding of the data-aware controls: the reference set with a
// free notification asked for, the data set of an owner's data source by
// name, the field of a name up to its first ".", and the field at a
// prepared index again where the data set makes its fields itself.
void QRLinkDataSet(TComponent* AClient, TDataSet*& ARef, TDataSet* AValue);
TDataSet* QRDataSetOfSource(TComponent* AOwner, const UnicodeString& AName);
TField* QRFindFieldOfPath(TDataSet* ADataSet, const UnicodeString& AName);
TField* QRRefreshField(TDataSet* ADataSet, bool AFieldOK, int AFieldNo, TField* ACurrent);
// The field of a name (up to its first ".") for a print: AFieldOK says
// whether there is one, AFieldNo gets its index when there is.
// Whether the component is that data set (a data set is declared only here).
bool QRIsDataSet(TComponent* AComponent, TDataSet* ADataSet);
TField* QRPrepareField(TDataSet* ADataSet, const UnicodeString& AName, bool& AFieldOK, int& AFieldNo);

// The data-set side of a report control over TBase bound to one field: the
// data set (let go of when it goes away), the stored, prepared and
// data-set names of the field with IZvDataFieldPrepared answered over
// them, the report channel that evaluates field paths, the data source an
// older form names ("DataSource", read, never written), and where the
// field stood at Prepare. The control keeps the field itself and lets go
// of it in ReleaseField.
template <class TBase>
class TZvQRDataBound : public TBase {
 public:
  using TBase::TBase;
  ~TZvQRDataBound() override { QRLinkDataSet(this, FDataSet, nullptr); }
  TDataSet* DataSet() const { return FDataSet; }
  // Stores the reference; the control hears when the data set goes.
  void SetDataSet(TDataSet* Value) { QRLinkDataSet(this, FDataSet, Value); }
  const UnicodeString& DataField() const { return FDataField; }
  void SetDataField(const UnicodeString& Value) { FDataField = Value; }
  const UnicodeString& GetDataSetName() const { return FDataSetName; }
  void SetDataSetName(const UnicodeString& Value) { FDataSetName = Value; }
  const UnicodeString& ReportChannel() const { return fReportChannel; }
  void SetReportChannel(const UnicodeString& Value) { fReportChannel = Value; }
  int FieldNo = 0;
  bool FieldOK = false;
  UnicodeString DataSourceName;

  // Answers IZvDataFieldPrepared through its field binding.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IZvDataFieldPrepared::IID) return FFieldPrepared.QueryInterface(iid, obj);
    return TBase::QueryInterface(iid, obj);
  }
  virtual void ReadDataSource(TReader& Reader) { DataSourceName = Reader.ReadIdent(); }
  virtual void WriteDataSource(TWriter&) {}

  // The class's "DataSet", "DataField" and "DataSetName" properties, in
  // that stream order.
  template <class TControl>
  static TZvClassBuilder<TControl>& AddDataProps(TZvClassBuilder<TControl>& AClass) {
    return AClass.template ObjectProp<TDataSet>(u"DataSet", &TZvQRDataBound::DataSet, &TZvQRDataBound::SetDataSet)
        .Prop(u"DataField", &TZvQRDataBound::DataField, &TZvQRDataBound::SetDataField)
        .Default(u"")
        .Prop(u"DataSetName", &TZvQRDataBound::GetDataSetName, &TZvQRDataBound::SetDataSetName)
        .Default(u"");
  }

 protected:
  void DefineProperties(TFiler* Filer) override {
    TBase::DefineProperties(Filer);
    Filer->DefineProperty(
        u"DataSource", [this](TReader& R) { ReadDataSource(R); }, [this](TWriter& W) { WriteDataSource(W); }, false);
  }
  void Loaded() override {
    TBase::Loaded();
    if (TDataSet* set = QRDataSetOfSource(this->Owner(), DataSourceName)) SetDataSet(set);
  }
  // The data set's notice that it goes: no reference to it stays.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TBase::Notification(AComponent, Operation);
    if (Operation == opRemove && QRIsDataSet(AComponent, FDataSet)) {
      FDataSet = nullptr;
      ReleaseField();
      FieldOK = false;
    }
  }
  // The control's field is no longer valid.
  virtual void ReleaseField() {}
  // The field of the prepared name in the data set, its place kept for
  // RefreshField; nil when there is none.
  TField* PrepareField() { return QRPrepareField(FDataSet, FFieldPrepared.GetFieldName(), FieldOK, FieldNo); }
  // The field again for a print (the data set may have made its fields anew).
  TField* RefreshField(TField* ACurrent) { return QRRefreshField(FDataSet, FieldOK, FieldNo, ACurrent); }

  TDataSet* FDataSet = nullptr;
  UnicodeString FDataField, FPreparedDataField, FDataSetName, fReportChannel;
  TZvQRFieldPrepared FFieldPrepared{&FDataField, &FPreparedDataField, &FDataSetName};
};

// The picture of a data-set blob field, or of an object path read through
// the report channel.
class TQRDBMultiFormatImage : public TZvQRDataBound<TQRCustomMultiFormatImage> {
 public:
  explicit TQRDBMultiFormatImage(TComponent* AOwner, const UnicodeString& AClassName = u"TQRDBMultiFormatImage");
  ~TQRDBMultiFormatImage() override;
  UnicodeString FieldName() { return FFieldPrepared.GetFieldName(); }
  TField* Field() const { return FField; }
  bool PictureLoaded() const { return FPictureLoaded; }
  // The bytes of the current record.
  TMemoryStream& PictureData() { return fPictureData; }

  // The picture of the bytes: a multi-format stream or a graphic known by
  // its signature; anything else empties the picture.
  void LoadPicture();
  void PictureChanged(TObject* Sender) override;
  void PaintPicture(const TRect& ARect, int AFrameWidth) override;
  void Prepare() override;
  void Print(int OfsX, int OfsY) override;
  void Unprepare() override;
  void GetExpandedHeight(double& newheight) override;
  void GetFieldString(UnicodeString&) override {}

 protected:
  void ReleaseField() override { FField = nullptr; }

 private:
  TField* FField = nullptr;
  bool FPictureLoaded = false;
  TMemoryStream fPictureData;
  // The picture GetExpandedHeight read for the coming print, with its bytes.
  std::unique_ptr<TGraphic> fMeasured;
  TBytes fMeasuredBytes;
};

// The hidden rich edit that holds a rich-text control's text.
class TQRRichEdit : public TCustomRichEdit {
 public:
  using TCustomRichEdit::TCustomRichEdit;
};

// Rich text printed into the control's rectangle; with AutoStretch the band
// grows by 50 tenths of a millimetre at a time, and what still does not
// fit continues at LastChar on the next page.
class TQRCustomRichText : public TQRPrintable {
 public:
  TQRCustomRichText(TComponent* AOwner, const UnicodeString& AClassName);
  ~TQRCustomRichText() override;
  int LastChar = 0;
  bool AutoStretch() const { return FAutoStretch; }
  void SetAutoStretch(bool Value) { FAutoStretch = Value; }
  TQRRichEdit* RichEdit() const { return FRichEdit; }
  TStrings* Lines() const { return FRichEdit->Lines(); }
  bool PrintFinished() const { return FPrintFinished; }
  TAlignment GetControlsAlignment() const { return FRichEdit->Alignment(); }
  void SetAlignment(TAlignment Value) override { FRichEdit->SetAlignment(Value); }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Print(int OfsX, int OfsY) override;
  // Screen pixels: (Size.Height + the growth it needs) x 96 / 254; the
  // growth ends where the text fits or the paper does.
  void GetExpandedHeight(double& newheight) override;
  // The names of exported pictures take the next number of this count.
  static int ExportedPictures();

 protected:
  bool FAutoStretch = false;
  TQRRichEdit* FRichEdit = nullptr;

 private:
  bool fNoProgress = false;
};

// The rich text of a data-set field for each record.
class TQRDBRichText : public TQRCustomRichText {
 public:
  explicit TQRDBRichText(TComponent* AOwner, const UnicodeString& AClassName = u"TQRDBRichText");
  ~TQRDBRichText() override;
  TField* Field = nullptr;
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  const UnicodeString& DataField() const { return FDataField; }
  // Stores the name; the caption becomes "<data set>.<field>" (or the
  // field, or "DBRichText" when both are blank).
  void SetDataField(const UnicodeString& Value);
  const UnicodeString& GetDataSetName() const { return FDataSetName; }
  void SetDataSetName(const UnicodeString& Value) { FDataSetName = Value; }
  UnicodeString FieldName() { return FFieldPrepared.GetFieldName(); }
  void Prepare() override;
  // The field's text into the lines; a field that raises prints no text
  // and its message goes to the error list.
  void Print(int OfsX, int OfsY) override;
  void Unprepare() override;
  void GetExpandedHeight(double& newheight) override;
  void GetFieldString(UnicodeString& DataStr) override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  UnicodeString FDataField;
  TDataSet* FDataSet = nullptr;
  UnicodeString FDataSetName;
  UnicodeString FPreparedDataField;
  TZvQRFieldPrepared FFieldPrepared{&FDataField, &FPreparedDataField, &FDataSetName};
};

// ---------------------------------------------------------------------------
// Text controls

class TStrings;
class TStringList;

// Called before a text control prints; the handler may change the text
// printed for this record. A stored report names its method.
using TQRLabelOnPrintEvent = TZvEvent<void(TObject* Sender, UnicodeString& Value)>;

// Copies a bitmap onto a canvas, stretched to the rectangle.
void PrintBitmap(TMetafileCanvas& Canvas, const TRect& Rect, TBitmap& Bitmap);
void PrintBitmap(TCanvas& Canvas, const TRect& Rect, TBitmap& Bitmap);

// The common base of the report's text controls: the text, its breaking
// into lines, its painting on the design surface and its printing, with
// the band stretched and the text continued on the next page when it
// needs more room.
class TQRCustomLabel : public TQRPrintable {
 public:
  explicit TQRCustomLabel(TComponent* AOwner, const UnicodeString& AClassName = u"TQRCustomLabel");
  ~TQRCustomLabel() override;

  bool CaptionBased() { return GetCaptionBased(); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool AutoStretch() const { return FAutoStretch; }
  void SetAutoStretch(bool Value);
  const UnicodeString& Caption() const { return FCaption; }
  void SetCaption(const UnicodeString& Value);
  TStrings* Lines() const;
  void SetLines(TStrings* Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  int NumberOfSplitParts() const { return fNumberOfSplitParts; }
  void SetNumberOfSplitParts(int Value);
  int RotationAngle() const { return FRotationAngle; }
  void SetRotationAngle(int Value);
  int ExportedType() const { return FExportedType; }
  void SetExportedType(int Value);
  TQRLabelOnPrintEvent OnPrint;
  // The reading order; with ParentBiDiMode (the default) the parent's
  // (right to left when the parent is laid out right to left). Setting
  // a mode clears ParentBiDiMode.
  TBiDiMode BiDiMode() const;
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  // Whether the alignment is mirrored: right to left, and the text's kind
  // allows it.
  virtual bool TextRightToLeftAlignment() { return BiDiMode() == bdRightToLeft; }
  // Whether the text reads right to left (printed with the reading flag).
  bool TextRightToLeftReading() const { return BiDiMode() != bdLeftToRight; }
  // The lines as last broken, and the text they were broken from.
  TStringList* FormattedLines() const { return FFormattedLines; }
  const UnicodeString& PrintCaption() const { return FPrintCaption; }
  int CurrentLine() const { return FCurrentLine; }
  int StreamedFontSize() const { return FFontSize; }

  virtual bool GetCaptionBased() { return FCaptionBased; }
  virtual void FormatLines();
  void ReadFontSize(TReader& Reader);
  void WriteFontSize(TWriter& Writer);

  void Paint() override;
  void Prepare() override;
  void Print(int OfsX, int OfsY) override;
  void SetAlignment(TAlignment Value) override;
  void Unprepare() override;
  void SetName(const UnicodeString& Value) override;
  void SetParent(TWinControl* AParent) override;
  void WndProc(TMessage& Message) override;
  TAlignment GetControlsAlignment() const { return FAlignment; }

  // Prints the lines into the rectangle (tenths of a millimetre) on the
  // printer's canvas, continuing where the previous pass stopped.
  void PrintToCanvas(TMetafileCanvas& ACanvas, double ALeft, double ATop, double AWidth, double AHeight,
                     double ALineHeight, bool CanExpand);
  // Draws the lines into the rectangle of a screen canvas.
  void PaintLines(TCanvas& ACanvas, const TRect& ARect, int ALineHeight);

 protected:
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  // The height of one line of the stretching controls, in pixels.
  int ExpandedLineHeight();

  bool FCaptionBased = true;
  bool FAutoSize = false;
  bool FAutoStretch = false;
  UnicodeString FCaption;
  int FCurrentLine = 0;
  UnicodeString FPrintCaption;
  int FFontSize = 0;
  TStringList* FFormattedLines = nullptr;
  TStringList* FLines = nullptr;
  bool FWordWrap = false;
  int fNumberOfSplitParts = 0;
  int FRotationAngle = 0;
  int FExportedType = 0;
  bool UpdatingBounds = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;

 private:
  struct TPrintState;
  // Breaking.
  int MeasureText(const UnicodeString& AText);
  int RegionWidth();
  bool Fits(const UnicodeString& AText, int ALimit) { return MeasureText(AText) <= ALimit; }
  void FormatFromCaption();
  void FormatFromStringList();
  void AddLine(const UnicodeString& AText);
  void AddWord(UnicodeString AWord);
  bool BreakWord(const UnicodeString& AWord);
  void FlushLine();
  int OneLineHeight();
  bool Designing() const;
  bool IsLabelClass() const;
  TAlignment MirroredAlignment();
  UnicodeString SplitText() const;
  // Printing.
  bool LineOutOfPrintingRegion(const TPrintState& S) const;
  bool CanPrint(TPrintState& S);
  void PrintLine(TPrintState& S, int AIndex);
  UnicodeString fLine;         // the line being built
  UnicodeString fPrevLine;
  bool fLineFinished = false;
  bool fHardBreak = false;
  int fRegion = 0;
};

class TQRLabel : public TQRCustomLabel {
 public:
  explicit TQRLabel(TComponent* AOwner, const UnicodeString& AClassName = u"TQRLabel");
};

// A label whose text is its lines.
class TQRMemo : public TQRCustomLabel {
 public:
  explicit TQRMemo(TComponent* AOwner, const UnicodeString& AClassName = u"TQRMemo");
  bool GetCaptionBased() override { return false; }
  void GetExpandedHeight(double& newheight) override;
  void Paint() override;
  void Print(int OfsX, int OfsY) override;
};

class TDataSet;
class TField;

// The host's named masks (number formats by name) of an object space,
// reached as the business class CLSID_ZvNamedMasks.
struct IZvNamedMasks : virtual IInterface {
  static constexpr TGUID IID{0x3E0C5B1A, 0x7D2F, 0x4C61, {0x9A, 0x48, 0x61, 0x0B, 0x2E, 0xC4, 0x95, 0x17}};
  // The mask of a name, empty when the name has none.
  virtual UnicodeString GetMask(const UnicodeString& AName) = 0;
  virtual UnicodeString GetBasicMask() = 0;
  virtual UnicodeString GetBasicMaskName() = 0;
};
constexpr TGUID CLSID_ZvNamedMasks{0x8B51D7E4, 0x20A6, 0x4F3B, {0xB7, 0x1C, 0xD5, 0x93, 0x04, 0x6E, 0xA2, 0x38}};


// The text of a data set's field, formatted by its masks; a field path
// "FIELD.REST" is evaluated through the report channel's objects.
class TQRDBText : public TQRCustomLabel {
 public:
  explicit TQRDBText(TComponent* AOwner, const UnicodeString& AClassName = u"TQRDBText");
  ~TQRDBText() override;
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  const UnicodeString& DataSetName() const { return FDataSetName; }
  void SetDataSetName(const UnicodeString& Value);
  const UnicodeString& DataField() const { return FDataField; }
  void SetDataField(const UnicodeString& Value);
  const UnicodeString& Mask() const { return FMask; }
  void SetMask(const UnicodeString& Value) { FMask = Value; }
  const UnicodeString& NamedMask() const { return FNamedMask; }
  void SetNamedMask(const UnicodeString& Value);
  const UnicodeString& ReportChannel() const { return fReportChannel; }
  void SetReportChannel(const UnicodeString& Value) { fReportChannel = Value; }
  // The field name a preparation substituted (empty: DataField).
  UnicodeString FPreparedDataField;
  UnicodeString DataSourceName;
  TField* Field = nullptr;
  int FieldNo = 0;
  bool FieldOK = false;
  bool IsMemo = false;

  bool GetCaptionBased() override { return !IsMemo; }
  virtual UnicodeString GetBestMask();
  // Numbers, dates and times keep their alignment; texts, Booleans and
  // binary kinds are mirrored, and so is a text without a field unless it
  // is centred.
  bool TextRightToLeftAlignment() override;
  UnicodeString GetNamedMaskValue();
  UnicodeString GetBasicNamedMaskName();
  UnicodeString PreparedFieldName() const { return ZRLString::IsBlank(FPreparedDataField) ? FDataField : FPreparedDataField; }
  // IZvDataFieldPrepared answers the prepared field name.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void Prepare() override;
  void Print(int OfsX, int OfsY) override;
  void Unprepare() override;
  void GetExpandedHeight(double& newheight) override;
  void GetFieldString(UnicodeString& DataStr) override;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void RefreshField();
  void UpdateCaption();
  IZvNamedMasks* NamedMasks();
  // The field's text by the mask rules; AForExport: the export's variant.
  UnicodeString FormatField(bool AForExport, int& AKind);
  UnicodeString EvaluateObjectField(int& AKind);
  UnicodeString fReportChannel;
  TDataSet* FDataSet = nullptr;
  UnicodeString FDataSetName, FDataField, FMask, FNamedMask;
  TZvQRFieldPrepared FFieldPrepared{&FDataField, &FPreparedDataField, &FDataSetName};
  bool fLoadedNamedMask = false;
  UnicodeString fLoadedNamedMaskValue;
  IRef<IZvNamedMasks> fNamedMasks;
};

class TQREvaluator;

// The value of an expression of the report's evaluator, with aggregation
// over the records of its master.
class TQRExpr : public TQRCustomLabel, public IZvQRResettable {
 public:
  explicit TQRExpr(TComponent* AOwner, const UnicodeString& AClassName = u"TQRExpr");
  ~TQRExpr() override;
  const UnicodeString& Expression() const { return FExpression; }
  void SetExpression(const UnicodeString& Value);
  const UnicodeString& Mask() const { return FMask; }
  void SetMask(const UnicodeString& Value);
  const UnicodeString& NamedMask() const { return FNamedMask; }
  void SetNamedMask(const UnicodeString& Value);
  TComponent* Master() const { return FMaster; }
  void SetMaster(TComponent* Value) { FMaster = Value; }
  bool ResetAfterPrint() const override { return FResetAfterPrint; }
  void SetResetAfterPrint(bool Value) { FResetAfterPrint = Value; }
  UnicodeString FPreparedExpression;
  TQREvaluator* Evaluator = nullptr;
  UnicodeString ExpressionInUse() const { return ZRLString::IsBlank(FPreparedExpression) ? FExpression : FPreparedExpression; }

  void Reset() override;
  TQREvResult Value();
  virtual UnicodeString GetBestMask();
  UnicodeString GetBasicNamedMaskName();
  void Prepare() override;
  void Print(int OfsX, int OfsY) override;
  void Notify(TQRCustomController* Sender, int Operation) override;
  void Unprepare() override;
  // IZvExpressionPrepared answers the expression (the print condition
  // stays IZvConditionPrepared).
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  void RegisterAggregation();
  void AddNotify(TComponent* AMaster);
  // The value; protected data answers an error marked AProtected.
  TQREvResult EvaluateValue(bool& AProtected);
  UnicodeString FExpression, FMask, FNamedMask;
  TComponent* FMaster = nullptr;
  bool FResetAfterPrint = false;
  TZvQRPreparedAs<IZvExpressionPrepared> FExpressionPrepared{&FExpression, &FPreparedExpression,
                                                             TZvQRPreparedText::WhenBlank};
};

// The named masks of the object space of a report channel (nil without).
IRef<IZvNamedMasks> QRNamedMasks(const UnicodeString& AReportChannel);

enum TQRSysDataType {
  qrsTime, qrsDate, qrsDateTime, qrsPageNumber, qrsReportTitle, qrsDetailCount, qrsDetailNo
};

// A system value (time, date, page number, title, detail count or number)
// after a prefix text.
class TQRSysData : public TQRCustomLabel {
 public:
  explicit TQRSysData(TComponent* AOwner, const UnicodeString& AClassName = u"TQRSysData");
  TQRSysDataType Data() const { return FData; }
  void SetData(TQRSysDataType Value);
  const UnicodeString& Text() const { return FText; }
  void SetText(const UnicodeString& Value) override;
  // The moment the time and date kinds print: now.
  void ResetDateTime();
  TDateTime DateTime() const { return fDateTime; }
  void Prepare() override;
  void Print(int OfsX, int OfsY) override;
  void SetParent(TWinControl* AParent) override;

 protected:
  void Loaded() override;

 private:
  void UpdateCaption();
  TDateTime fDateTime = 0;
  TQRSysDataType FData = qrsTime;
  UnicodeString FText;
  bool fNew = true;
};

// The label's class registrations (run once).
void QRCtrlsInitialization();

// The QR-code controls of this unit.
#include "QRCtrlsQRCode.h"

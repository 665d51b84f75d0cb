// The report controls' shared services: Czech descriptions of report
// elements for messages and error-log entries, the master of a band, and
// the shape control the engine hands to export filters.
#pragma once

#include "QuickRpt.h"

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

 protected:
  void Loaded() override;

 private:
  TQRShapeType FShape = qrsRectangle;
  TBrush FBrush;
  TPen FPen;
  int FRound = 0;
  TQRShapeRoundSize* FRoundSize = nullptr;
};

// Report check boxes: a box with a cross or a tick, fixed or from the
// truth value of a data set's field or of a field path.
#pragma once

#include "QRCtrls.h"
#include "iDataSetPrepared.h"
#include "iZRLStrings.h"

class TDataSet;
class TField;

// A fixed type: a streamed value is checked by the setter.
enum TcTickStyle : int { tsCross, tsTick };

class TQRCustomCheckBox : public TQRPrintable {
 public:
  explicit TQRCustomCheckBox(TComponent* AOwner, const UnicodeString& AClassName);
  TcTickStyle TickStyle() const { return FTickStyle; }
  void SetTickStyle(TcTickStyle Value);
  bool Checked() const { return FChecked; }
  // A stored form's "Visible" becomes the printing flag.
  void ReadVisible(TReader& Reader);
  void WriteVisible(TWriter&) {}
  void Paint() override;
  void Print(int OfsX, int OfsY) override;

 protected:
  TcTickStyle FTickStyle = tsCross;
  bool FChecked = false;
  bool FDataProtection = false;
};

class TQRCheckBox : public TQRCustomCheckBox {
 public:
  explicit TQRCheckBox(TComponent* AOwner, const UnicodeString& AClassName = u"TQRCheckBox");
  void SetChecked(bool Value);
};

class TQRDBCheckBox : public TZvQRDataBound<TQRCustomCheckBox> {
 public:
  explicit TQRDBCheckBox(TComponent* AOwner, const UnicodeString& AClassName = u"TQRDBCheckBox");
  ~TQRDBCheckBox() override;
  TField* Field = nullptr;

  void Prepare() override;
  void Print(int OfsX, int OfsY) override;
  void Unprepare() override;

 protected:
  // The stored "Visible" too.
  void DefineProperties(TFiler* Filer) override;
  void ReleaseField() override { Field = nullptr; }
};

// The check boxes' class registrations (run once).
void QRCheckBoxInitialization();

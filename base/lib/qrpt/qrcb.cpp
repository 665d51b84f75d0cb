/*
 * Draws report check boxes on screen and on the report's printer canvas, and registers their
 * classes for streaming. Both drawing routes read the same checked state and tick style. A fixed
 * box gets its state from a setter, while a data-bound box works it out anew on each print, from
 * its field or through a report channel, and then leaves the drawing to the base. A value withheld
 * by data protection travels as a separate flag, which the printed box obeys before the checked
 * state.
 */
#include "qrcb.h"

#include <mutex>

#include "DB.h"
#include "Filer.h"
#include "Metafile.h"
#include "TypInfo.h"
#include "iAppContext.h"
#include "iDataProtection.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uRepChnl.h"
#include "uRepFunc.h"

// ---------------------------------------------------------------------------
// Custom check box

TQRCustomCheckBox::TQRCustomCheckBox(TComponent* AOwner, const UnicodeString& AClassName)
    : TQRPrintable(AOwner, AClassName) {
  QRCheckBoxInitialization();
  for (int side = 0; side < 4; ++side) FFrame->SetSide(side, true);
}

void TQRCustomCheckBox::SetTickStyle(TcTickStyle Value) {
  // A number outside the two styles, as a stored form may hold, keeps the old style, so the
  // drawing code can treat whatever is not a cross as a tick.
  if ((Value == tsCross || Value == tsTick) && Value != FTickStyle) FTickStyle = Value;
  Invalidate();
}

void TQRCustomCheckBox::ReadVisible(TReader& Reader) { SetPrintEnabled(Reader.ReadBoolean()); }

void TQRCustomCheckBox::Print(int OfsX, int OfsY) {
  TCustomQuickRep* rep = ParentReport();
  TQRPrinter* p = rep ? rep->QRPrinter() : nullptr;
  if (!p || !p->Canvas()) return;
  TMetafileCanvas& c = *p->Canvas();
  // 1.-2. The box is the frame.
  FFrame->ApplyPen(c.Pen);
  const int x1 = p->XPos(OfsX + Size()->Left()), y1 = p->YPos(OfsY + Size()->Top());
  const int x2 = p->XPos(OfsX + Size()->Left() + Size()->Width()), y2 = p->YPos(OfsY + Size()->Top() + Size()->Height());
  c.Rectangle(Rect(x1, y1, x2, y2));
  auto line = [&](int ax, int ay, int bx, int by) {
    c.MoveTo(ax, ay);
    c.LineTo(bx, by);
  };
  if (FDataProtection) {
    // 3. Withheld: a filled square of half the box.
    const int dx = (x2 - x1) / 4, dy = (y2 - y1) / 4;
    c.Pen.SetStyle(psSolid);
    const TBrush saved = c.Brush;
    c.Brush.SetStyle(bsSolid);
    c.Brush.SetColor(c.Pen.Color());
    {
      // Restores the canvas's brush even if the drawing throws; otherwise later items would be
      // filled with the pen's colour.
      TZvScopeExit atEnd([&] { c.Brush = saved; });
      // In a box 40 wide and 40 high each inset is 10, so the fill spans 10 to 30 both ways.
      c.Rectangle(Rect(x1 + dx, y1 + dy, x2 - dx, y2 - dy));
    }
    return;
  }
  if (!FChecked) return;
  if (FTickStyle == tsCross) {
    line(x1, y1, x2, y2);
    line(x1, y2, x2, y1);
  } else {
    c.Pen.SetWidth(FFrame->Width() + 1);
    // The smallest whole number not below a fifth of the width, counted
    // in integers (a fifth in floating point lands above 7 for 35).
    const int w = x2 - x1;
    // A width of 36 gives (72 + 9) / 10 = 8 and 35 gives 79 / 10 = 7. A negative width rounds
    // towards zero, so -36 gives -7, again the next whole number up.
    const int k = w >= 0 ? (w * 2 + 9) / 10 : -((-w * 2) / 10);
    line(x1 + k, y1 + (y2 - y1) / 2, x1 + (x2 - x1) / 2, y2 - k);
    // Continues from the end of the short stroke, so nothing may move the pen position in between.
    c.LineTo(x2 - k, y1 + k);
  }
}

void TQRCustomCheckBox::Paint() {
  TZvCanvas* target = Canvas();
  if (!target) return;
  TCanvas c(target);
  c.Pen.SetColor(FFrame->Color());
  c.Pen.SetWidth(FFrame->Width());
  c.Pen.SetStyle(FFrame->Style());
  const int w = Width(), h = Height();
  c.Rectangle(Rect(0, 0, w, h));
  if (!FChecked) return;
  if (FTickStyle == tsCross) {
    c.MoveTo(0, 0);
    c.LineTo(w, h - 1);
    c.MoveTo(0, h - 1);
    c.LineTo(w - 1, 0);
  } else {
    c.Pen.SetWidth(FFrame->Width() + 1);
    // In a box of 17 by 17 pixels the tick runs from 2,10 through 5,14 to 15,2.
    c.MoveTo(2, (h / 3) * 2);
    c.LineTo(w / 3, h - 3);
    c.LineTo(w - 2, 2);
  }
}

// ---------------------------------------------------------------------------
// Check box

TQRCheckBox::TQRCheckBox(TComponent* AOwner, const UnicodeString& AClassName) : TQRCustomCheckBox(AOwner, AClassName) {}

void TQRCheckBox::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Invalidate();
}

// ---------------------------------------------------------------------------
// Data check box

TQRDBCheckBox::TQRDBCheckBox(TComponent* AOwner, const UnicodeString& AClassName)
    : TZvQRDataBound<TQRCustomCheckBox>(AOwner, AClassName) {}

TQRDBCheckBox::~TQRDBCheckBox() = default;

void TQRDBCheckBox::DefineProperties(TFiler* Filer) {
  TZvQRDataBound<TQRCustomCheckBox>::DefineProperties(Filer);
  // The false says there is nothing to store, so a form's Visible value is read but not written
  // back.
  Filer->DefineProperty(
      u"Visible", [this](TReader& R) { ReadVisible(R); }, [this](TWriter& W) { WriteVisible(W); }, false);
}

void TQRDBCheckBox::Prepare() {
  TQRCustomCheckBox::Prepare();
  Field = PrepareField();
}

void TQRDBCheckBox::Print(int OfsX, int OfsY) {
  Field = RefreshField(Field);
  // Both flags outlast the call, so they are cleared first: without a field, or with a result kind
  // not listed below, the box prints empty instead of repeating the last value.
  FChecked = false;
  FDataProtection = false;
  if (Field) {
    IRef<IZvRepChnlACe> channels = ZvQueryExtension<IZvRepChnlACe>(AppContext());
    IRef<TZvReportChannel> channel = channels ? channels->ChannelByID(fReportChannel) : nullptr;
    const UnicodeString name = FFieldPrepared.GetFieldName();
    // A dotted name without a channel falls back to the field's own boolean.
    if (name.find(u'.') != UnicodeString::npos && channel) {
      UnicodeString message;
      try {
        TQREvResult r =
            channel->ObjectManager()->EvaluateDatasetField(u"", FDataSetName + u"." + name, Field->AsString());
        switch (r.Kind) {
          case resInt: FChecked = r.intResult != 0; break;
          case resDouble: FChecked = r.dblResult != 0; break;
          case resString: FChecked = ZvStrToBool(r.strResult); break;
          case resBool: FChecked = r.booResult; break;
          default: break;
        }
      } catch (const EDataProtection& e) {
        // Only a data protection refusal becomes the withheld mark; other exceptions leave Print.
        FDataProtection = true;
        message = e.Message();
      }
      // The event handler takes the place of the printer's error list. With neither, the message
      // is dropped but the mark still prints.
      if (!ZRLString::IsBlank(message)) {
        if (OnLogDataProtectErrorOnPrintedComponentEvent) OnLogDataProtectErrorOnPrintedComponentEvent(this, message);
        else if (TQRPrinter* p = QRPrinter(); p && p->ReportErrorLogList()) p->ReportErrorLogList()->CreateNewLog(message);
      }
    } else {
      FChecked = Field->AsBoolean();
    }
  }
  TQRCustomCheckBox::Print(OfsX, OfsY);
}

void TQRDBCheckBox::Unprepare() {
  Field = nullptr;
  TQRCustomCheckBox::Unprepare();
  if (FDataField.empty()) FDataField = Name();
}

// ---------------------------------------------------------------------------
// Registration

namespace {

const TZvEnumInfo& QRTickStyleInfo() {
  static const TZvEnumInfo info{u"TcTickStyle", {u"tsCross", u"tsTick"}};
  return info;
}

void QRRegisterCheckBoxes() {
  QuickRptInitialization();
  // Comes first, since both concrete classes name it as their parent.
  TZvClassRef custom = TZvClassBuilder<TQRCustomCheckBox>(u"TQRCustomCheckBox", ZvClassInfo<TQRPrintable>())
                           .EnumProp(u"TickStyle", &QRTickStyleInfo(), &TQRCustomCheckBox::TickStyle,
                                     &TQRCustomCheckBox::SetTickStyle)
                           .Default(0)
                           .Info();
  TZvClassBuilder<TQRCheckBox>(u"TQRCheckBox", custom)
      .Owned()
      .Prop(u"Checked", &TQRCheckBox::Checked, &TQRCheckBox::SetChecked)
      .Default(false);
  using T = TQRDBCheckBox;
  T::AddDataProps(TZvClassBuilder<T>(u"TQRDBCheckBox", custom).Owned())
      .Prop(u"ReportChannel", &T::ReportChannel, &T::SetReportChannel)
      .Default(u"");
  for (TZvClassRef c : {ZvClassInfo<TQRCheckBox>(), ZvClassInfo<TQRDBCheckBox>()}) RegisterClass(c);
}

}  // namespace

void QRCheckBoxInitialization() {
  // Threads that arrive during registration wait until it is finished, and a registration that
  // throws is tried again by the next call.
  static std::once_flag once;
  std::call_once(once, QRRegisterCheckBoxes);
}

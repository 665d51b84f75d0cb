// Rich text on a report band: laid out by the hidden rich edit into the
// printer's canvas, the band grown while the text does not fit, the rest
// continued on the next page, and the printed part exported as a picture.
#include <atomic>
#include <cmath>

#include "DB.h"
#include "Metafile.h"
#include "QRCtrls.h"
#include "QRPrntr.h"
#include "Thread.Printers.h"
#include "iZRLStrings.h"

namespace {

// Counted under the printing lock; only grows.
int gExportedRichPictures = 0;

// Converts device pixels to twips, 1440 to the inch: 127 pixels at 254 per inch give 720. The
// product is formed in 64 bits so that large page coordinates do not overflow, and the division
// drops the fraction. ALogPixels must not be zero, which is why the callers clamp it to at least
// 1.
int Twips(int AValue, int ALogPixels) { return static_cast<int>(static_cast<int64_t>(AValue) * 1440 / ALogPixels); }

// A null field counts as no text field, so callers can pass the result of a failed lookup
// directly.
bool QRIsTextField(TField* F) {
  return F && (F->IsBlob() || F->DataType() == ftWideMemo || F->DataType() == ftWideString ||
               F->DataType() == ftString || F->DataType() == ftMemo);
}

}  // namespace

TQRCustomRichText::TQRCustomRichText(TComponent* AOwner, const UnicodeString& AClassName)
    : TQRPrintable(AOwner, AClassName) {
  QRCtrlsInitialization();
  FRichEdit = new TQRRichEdit(this);
  FRichEdit->SetParent(this);
  FRichEdit->SetVisible(false);
  // Starting as finished makes the first Print begin at character 0 instead of at a continuation
  // point.
  FPrintFinished = true;
  SetWidth(100);
  SetHeight(100);
}

TQRCustomRichText::~TQRCustomRichText() {
  if (ParentReport()) ParentReport()->StopBackgroundCreation();
}

// Reads the counter under the same lock that Print holds while raising it.
int TQRCustomRichText::ExportedPictures() {
  int n = 0;
  TThreadPrinter::LockPrint([&] { n = gExportedRichPictures; });
  return n;
}

void TQRCustomRichText::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TQRPrintable::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The rich edit stays one pixel inside the control on each side: a control of 100 by 100 gets an
  // edit of 98 by 98 at (1, 1).
  if (FRichEdit) FRichEdit->SetBounds(1, 1, AWidth - 2, AHeight - 2);
}

void TQRCustomRichText::Print(int OfsX, int OfsY) {
  TCustomQuickRep* rep = ParentReport();
  TQRPrinter* p = rep ? rep->QRPrinter() : nullptr;
  if (!p || !p->Canvas()) return;
  TMetafileCanvas& c = *p->Canvas();
  const TFont savedFont = c.Font;
  FORMATRANGE fr;
  fr.hdc = fr.hdcTarget = &c;
  // Sizes are in tenths of a millimetre, 254 to the inch, so the factor times 254 is the
  // resolution in pixels per inch. Both axes use the horizontal factor. The lower bound of 1
  // protects the divisions in Twips.
  fr.LogPixelsX = fr.LogPixelsY = std::max(1, QRRound(p->XFactor() * 254));
  const int lpx = fr.LogPixelsX, lpy = fr.LogPixelsY;
  const TRect r = QRPrintedRect(this, p, OfsX, OfsY);
  fr.rc = Rect(Twips(r.Left, lpx), Twips(r.Top, lpy), Twips(r.Right, lpx), Twips(r.Bottom, lpy));
  fr.rcPage = Rect(0, 0, Twips(p->XSize(p->PaperWidthValue()), lpx), Twips(p->YSize(p->PaperLengthValue()), lpy));
  // After an unfinished print LastChar is kept, and this call goes on from there, normally on the
  // next page.
  if (FPrintFinished) LastChar = 0;
  double expanded = 0;
  bool hasExpanded = false;
  const int textLen = FRichEdit->GetTextLen();
  const int start = LastChar;
  // An end of -1 means up to the end of the text. The range keeps its start for the whole call,
  // even after LastChar has moved on.
  fr.chrg = CHARRANGE{start, -1};
  auto render = [&](bool ARender) {
    return static_cast<int>(FRichEdit->Perform(EM_FORMATRANGE, ARender ? 1 : 0, reinterpret_cast<LPARAM>(&fr)));
  };
  // A measuring pass that draws nothing. EM_FORMATRANGE returns the index after the last character
  // that fitted; the text counts as complete only when that is greater than textLen. With 120
  // characters, 121 is complete and 120 is not.
  int next = render(false);
  auto* band = dynamic_cast<TQRCustomBand*>(Parent());
  // Without stretching, a parent band or any text, the other branch draws what fits and counts the
  // print as finished, so nothing is carried to another page.
  if (next <= textLen && FAutoStretch && band && textLen > 0) {
    FPrintFinished = false;
    // Measured while growing, drawn once into the final rectangle.
    while (next <= textLen && band->CanExpand(50)) {
      band->ExpandBand(50, expanded, hasExpanded);
      // The bottom is recomputed from the control's full position and the whole expansion at each
      // step, so rounding errors do not add up.
      fr.rc.Bottom = Twips(p->YPos(OfsY + Size()->Top() + Size()->Height() + expanded), lpy);
      next = render(false);
    }
    render(true);
    if (next > textLen) {
      // An example of the three outcomes for 500 characters started at 0: a result of 501 finishes
      // the text, 301 makes the next call start at character 301, and 0 means that nothing fitted.
      LastChar = textLen;
      FPrintFinished = true;
    } else if (next == start && fNoProgress) {
      // Nothing fitted on a fresh page either: the rest never will.
      FPrintFinished = true;
    } else {
      // One call without progress is allowed, since the band may merely have been too low on the
      // page. A second one in a row ends the print, which keeps the report from adding pages
      // forever.
      fNoProgress = next == start;
      LastChar = next;
    }
  } else {
    render(true);
    FPrintFinished = true;
    TQRPrintable::Print(OfsX, OfsY);
  }
  // The mark must not outlive its text, or the next text would be given up at its first call
  // without progress.
  if (FPrintFinished) fNoProgress = false;
  if (rep->Exporting() && rep->ExportFilter()) {
    auto image = std::make_unique<TQRImage>(nullptr);
    // The counter is shared by all reports of the process, so the number is taken and raised in
    // one step under the lock, which keeps the numbers distinct.
    TThreadPrinter::LockPrint([&] { image->SetName(Name() + u"_" + IntToStr(gExportedRichPictures++)); });
    TMetafile picture;
    // The way back from twips to pixels: 720 twips at 254 per inch are 127 pixels. The rectangle
    // already includes the band's growth, so the picture is as high as the printed part.
    const int w = QRRound((fr.rc.Right - fr.rc.Left) * static_cast<double>(lpx) / 1440);
    const int h = QRRound((fr.rc.Bottom - fr.rc.Top) * static_cast<double>(lpy) / 1440);
    picture.SetWidth(w);
    picture.SetHeight(h);
    {
      // The inner block ends the canvas before the picture is passed on below, so the recording is
      // complete by then.
      TMetafileCanvas mc(picture, nullptr);
      // The copy keeps the character range, so the picture begins with the same character as the
      // page although LastChar may have advanced. Only the target and the rectangles differ: they
      // start at the picture's origin.
      FORMATRANGE own = fr;
      own.hdc = own.hdcTarget = &mc;
      own.rc = Rect(0, 0, w * 1440 / lpx, h * 1440 / lpy);
      own.rcPage = Rect(0, 0, w * 1440 / lpx, h * 2880 / lpy);
      FRichEdit->Perform(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&own));
    }
    image->Picture()->SetGraphic(&picture);
    image->Size()->SetUnits(TQRUnit::Native);
    image->Size()->SetLeft(Size()->Left());
    image->Size()->SetWidth(Size()->Width());
    image->Size()->SetTop(Size()->Top());
    image->Size()->SetHeight(Size()->Height());
    image->SetBounds(image->Left(), image->Top(), w, h);
    // The image lives only until the end of this block, so an export filter has to take what it
    // needs from it during the call.
    rep->ExportFilter()->AcceptGraphic(p->XPos(OfsX + image->Size()->Left()), p->YPos(OfsY + image->Size()->Top()),
                                       image.get());
  }
  c.Font = savedFont;
  // A null range makes the rich edit free the formatting data it cached. This waits until the text
  // is finished, as continued pages still use it.
  if (FPrintFinished) FRichEdit->Perform(EM_FORMATRANGE, 0, 0);
}

// Finds the height the whole text needs by measuring alone. The result is in pixels at 96 per
// inch, unlike the tenths of a millimetre used inside.
void TQRCustomRichText::GetExpandedHeight(double& newheight) {
  UnicodeString text;
  // Called for its effect too: for a blob field the data-bound class loads the rich edit here,
  // which is what gets measured below.
  GetFieldString(text);
  TQRPrinter* p = ParentReport() ? ParentReport()->QRPrinter() : nullptr;
  if (!p) {
    newheight = Height();
    return;
  }
  FORMATRANGE fr;
  fr.hdc = fr.hdcTarget = p->Canvas();
  fr.LogPixelsX = fr.LogPixelsY = std::max(1, QRRound(p->XFactor() * 254));
  const int lpx = fr.LogPixelsX, lpy = fr.LogPixelsY;
  // In tenths of a millimetre whatever the units of the moment.
  const double width = Size()->Native(TQRPrintableSize::ixWidth), height = Size()->Native(TQRPrintableSize::ixHeight);
  fr.rc = Rect(0, 0, Twips(p->XSize(width), lpx), Twips(p->YSize(height), lpy));
  fr.rcPage = Rect(0, 0, Twips(p->XSize(p->PaperWidthValue()), lpx), Twips(p->YSize(p->PaperLengthValue()), lpy));
  fr.chrg = CHARRANGE{0, -1};
  // A local measure: the continuation point of a print stays as it is.
  const int textLen = FRichEdit->GetTextLen();
  auto measure = [&] { return static_cast<int>(FRichEdit->Perform(EM_FORMATRANGE, 0, reinterpret_cast<LPARAM>(&fr))); };
  int next = measure();
  double growth = 0;
  if (next <= textLen && textLen > 0) {
    const double paper = p->PaperLengthValue();
    // Growth goes in steps of 5 mm and stops once the height passes the paper length. With paper
    // of 2970 and a height of 100, it ends at 3000 at the latest.
    while (next <= textLen && height + growth <= paper) {
      growth += 50;
      fr.rc.Bottom = Twips(p->YSize(height + growth), lpy);
      next = measure();
    }
  }
  // From tenths of a millimetre to pixels: a height of 500 grown by 100 gives 600 * 96 / 254,
  // about 226.8.
  newheight = (height + growth) * 96 / 254;
  FRichEdit->Perform(EM_FORMATRANGE, 0, 0);
}

// ---------------------------------------------------------------------------
// From data

TQRDBRichText::TQRDBRichText(TComponent* AOwner, const UnicodeString& AClassName)
    : TQRCustomRichText(AOwner, AClassName) {}

TQRDBRichText::~TQRDBRichText() { QRLinkDataSet(this, FDataSet, nullptr); }

void TQRDBRichText::SetDataSet(TDataSet* Value) { QRLinkDataSet(this, FDataSet, Value); }

HRESULT TQRDBRichText::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvDataFieldPrepared::IID) return FFieldPrepared.QueryInterface(iid, obj);
  return TQRCustomRichText::QueryInterface(iid, obj);
}

void TQRDBRichText::Notification(TComponent* AComponent, TOperation Operation) {
  TQRCustomRichText::Notification(AComponent, Operation);
  // The field belongs to the data set, so both pointers are dropped together when the data set
  // goes away.
  if (Operation == opRemove && AComponent == FDataSet) {
    FDataSet = nullptr;
    Field = nullptr;
  }
}

void TQRDBRichText::SetDataField(const UnicodeString& Value) {
  FDataField = Value;
  // The caption stands for the data in the designer, for example "Orders.Note", or just "Note"
  // without a data set name.
  UnicodeString caption = !ZRLString::IsBlank(FDataSetName) ? FDataSetName + u"." + FDataField : FDataField;
  SetCaption(ZRLString::IsBlank(caption) ? UnicodeString(u"DBRichText") : caption);
}

void TQRDBRichText::Prepare() {
  TQRCustomRichText::Prepare();
  // The field is looked up again at each Prepare, since Unprepare drops the pointer. A failed
  // lookup leaves it null, and the print then keeps the text already in the rich edit.
  Field = QRFindFieldOfPath(FDataSet, FieldName());
  if (QRIsTextField(Field)) SetCaption(u"");
}

void TQRDBRichText::Unprepare() {
  Field = nullptr;
  TQRCustomRichText::Unprepare();
}

// Delivers the text in one of two ways: a blob goes into the rich edit's lines and leaves DataStr
// alone, any other field goes into DataStr. A control disabled for printing changes neither, and a
// failed read gives an empty DataStr.
void TQRDBRichText::GetFieldString(UnicodeString& DataStr) {
  if (!IsEnabledForPrint()) return;
  Prepare();
  if (!Field) {
    DataStr.clear();
    return;
  }
  try {
    if (Field->IsBlob())
      Lines()->SetText(Field->AsString());
    else
      DataStr = Field->DisplayText();
  } catch (const Exception&) {
    DataStr.clear();
  }
}

void TQRDBRichText::GetExpandedHeight(double& newheight) { TQRCustomRichText::GetExpandedHeight(newheight); }

void TQRDBRichText::Print(int OfsX, int OfsY) {
  if (Field) {
    try {
      // The text is loaded anew at each call, continued pages included, so LastChar fits only
      // while the field's text stays the same between the pages.
      Lines()->SetText(Field->AsString());
    } catch (const Exception& e) {
      Lines()->Clear();
      // A failed read does not stop the report: the message goes to the printer's error log, if
      // there is one, and the control prints empty.
      if (TQRPrinter* p = QRPrinter(); p && p->ReportErrorLogList()) p->ReportErrorLogList()->CreateNewLog(e.Message());
    }
  }
  TQRCustomRichText::Print(OfsX, OfsY);
}

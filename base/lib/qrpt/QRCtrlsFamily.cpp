// The label family whose text is a caption, lines or a system value.
#include "DateUtils.h"
#include "QRCtrls.h"
#include "StringList.h"

// ---------------------------------------------------------------------------
// Label and memo

TQRLabel::TQRLabel(TComponent* AOwner, const UnicodeString& AClassName) : TQRCustomLabel(AOwner, AClassName) {}

TQRMemo::TQRMemo(TComponent* AOwner, const UnicodeString& AClassName) : TQRCustomLabel(AOwner, AClassName) {
  FCaptionBased = false;
}

// The lines are broken afresh first, so the height follows the current width, font and zoom: 3
// lines of 17 pixels ask for 51.
void TQRMemo::GetExpandedHeight(double& newheight) {
  FormatLines();
  newheight = FFormattedLines->Count() * ExpandedLineHeight();
}

void TQRMemo::Paint() {
  // The fields are cleared directly because SetCaption would break the lines again and call
  // Invalidate from inside a paint. A memo without lines keeps its caption.
  if (FLines->Count() > 0 && !FCaption.empty()) {
    FCaption.clear();
    FPrintCaption.clear();
  }
  TQRCustomLabel::Paint();
}

void TQRMemo::Print(int OfsX, int OfsY) {
  // With FPrintCaption empty, PrintToCanvas doesn't call OnPrint.
  FCaption.clear();
  FPrintCaption.clear();
  TQRCustomLabel::Print(OfsX, OfsY);
  FCaption = Name();
}

// ---------------------------------------------------------------------------
// System data

namespace {

const char16_t* QRSysDataKindText(TQRSysDataType AType) {
  switch (AType) {
    case qrsTime: return u"Time";
    case qrsDate: return u"Date";
    case qrsDateTime: return u"Date/Time";
    case qrsPageNumber: return u"Page#";
    case qrsReportTitle: return u"Report title";
    case qrsDetailCount: return u"Detail count";
    case qrsDetailNo: return u"Detail no";
  }
  return u"";
}

}  // namespace

TQRSysData::TQRSysData(TComponent* AOwner, const UnicodeString& AClassName) : TQRCustomLabel(AOwner, AClassName) {}

void TQRSysData::SetData(TQRSysDataType Value) {
  FData = Value;
  UpdateCaption();
}

void TQRSysData::SetText(const UnicodeString& Value) {
  FText = Value;
  UpdateCaption();
}

void TQRSysData::SetParent(TWinControl* AParent) {
  TQRCustomLabel::SetParent(AParent);
  // Only the first parent builds the caption here; a later move to another parent leaves it alone.
  if (fNew) {
    fNew = false;
    UpdateCaption();
  }
}

void TQRSysData::Loaded() {
  TQRCustomLabel::Loaded();
  UpdateCaption();
}

void TQRSysData::UpdateCaption() {
  // The design caption names the kind of value: FText "Page " with qrsPageNumber shows "Page
  // (Page#)".
  SetCaption(FText + u"(" + QRSysDataKindText(FData) + u")");
  Invalidate();
}

void TQRSysData::ResetDateTime() { fDateTime = Now(); }

// A run prints the moment it started, not the moment 0.
void TQRSysData::Prepare() {
  TQRCustomLabel::Prepare();
  // Print reads only this stored moment, so the pages of one run agree on the time.
  ResetDateTime();
}

void TQRSysData::Print(int OfsX, int OfsY) {
  // Without a report the caption stays as it is, and the inherited Print returns without drawing.
  TCustomQuickRep* rep = ParentReport();
  if (rep) {
    auto* quick = dynamic_cast<TQuickRep*>(rep);
    switch (FData) {
      case qrsTime: SetCaption(FText + FormatDateTime(u"t", fDateTime)); break;
      // The cast drops the time of day: 45000.75 becomes 45000.0, and the "c" format shows no time
      // for a value without a fraction.
      case qrsDate: SetCaption(FText + FormatDateTime(u"c", static_cast<double>(static_cast<int64_t>(fDateTime)))); break;
      case qrsDateTime: SetCaption(FText + FormatDateTime(u"c", fDateTime)); break;
      case qrsPageNumber: SetCaption(FText + IntToStr(rep->PageNumber())); break;
      case qrsReportTitle: SetCaption(FText + rep->ReportTitle); break;
      case qrsDetailCount:
        if (quick) SetCaption(FText + IntToStr(quick->RecordCount()));
        break;
      case qrsDetailNo:
        if (quick) SetCaption(FText + IntToStr(quick->RecordNumber()));
        break;
    }
  }
  // This must come last: SetCaption has by now replaced the print text and broken its lines, which
  // the inherited Print then uses.
  TQRCustomLabel::Print(OfsX, OfsY);
}

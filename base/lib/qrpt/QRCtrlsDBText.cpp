// The data-field label: a field's text by its masks, or a field path
// evaluated through the report channel's business objects.
#include "DB.h"
#include "DateUtils.h"
#include "FloatFormat.h"
#include "QRCtrls.h"
#include "StringList.h"
#include "iAppContext.h"
#include "iDataProtection.h"
#include "iObjectSpaces.h"
#include "iZRLStrings.h"
#include "uRepChnl.h"
#include "uRepFunc.h"

namespace {

bool QRIsFloatField(TFieldType T) { return T == ftFloat || T == ftCurrency || T == ftBCD || T == ftFMTBcd || T == ftExtended || T == ftSingle; }
// ftLargeint is not in this group; FormatField tests for it separately.
bool QRIsIntegerField(TFieldType T) { return T == ftInteger || T == ftSmallint || T == ftWord || T == ftAutoInc || T == ftShortint || T == ftByte || T == ftLongWord; }
// ftTime is left out, so the blank for a zero date in the unmasked branch of FormatField does not
// apply to plain times.
bool QRIsDateField(TFieldType T) { return T == ftDate || T == ftDateTime || T == ftTimeStamp; }
bool QRIsMemoField(TField* F) { return F->DataType() == ftWideMemo || F->DataType() == ftMemo || F->IsBlob(); }

const char16_t* QRBoolText(bool AValue) { return AValue ? u"Ano" : u"Ne"; }

}  // namespace

// ARef is the client's own member, changed in place. The old set is told to forget the client
// before the new one is stored, so setting the same set twice still leaves one registration. A
// null AValue just unlinks.
void QRLinkDataSet(TComponent* AClient, TDataSet*& ARef, TDataSet* AValue) {
  if (ARef) ARef->RemoveFreeNotification(AClient);
  ARef = AValue;
  if (ARef) ARef->FreeNotification(AClient);
}

// Gives null for an empty name, a missing owner, an unknown component, a component that is no
// TDataSource, or a source without a data set.
TDataSet* QRDataSetOfSource(TComponent* AOwner, const UnicodeString& AName) {
  if (AName.empty() || !AOwner) return nullptr;
  auto* source = dynamic_cast<TDataSource*>(AOwner->FindComponent(AName));
  return source ? source->DataSet() : nullptr;
}

TField* QRFindFieldOfPath(TDataSet* ADataSet, const UnicodeString& AName) {
  if (!ADataSet) return nullptr;
  // Only the part before the first dot names a real field: for "Customer.Address.City" the dot is
  // at 8 and FindField gets "Customer". The whole path is left to EvaluateObjectField.
  const size_t dot = AName.find(u'.');
  return ADataSet->FindField(dot == UnicodeString::npos ? AName : AName.substr(0, dot));
}

// The null test matters: without it, a null component would match a data set that was never
// assigned.
bool QRIsDataSet(TComponent* AComponent, TDataSet* ADataSet) { return ADataSet && AComponent == ADataSet; }

TField* QRPrepareField(TDataSet* ADataSet, const UnicodeString& AName, bool& AFieldOK, int& AFieldNo) {
  TField* field = QRFindFieldOfPath(ADataSet, AName);
  AFieldOK = field != nullptr;
  // AFieldNo keeps its old value when no field is found, so callers may read it only when AFieldOK
  // is true.
  if (field) AFieldNo = field->Index();
  return field;
}

// With default fields the pointer is fetched again by its prepared index instead of trusting the
// one held, as the data set creates those field objects itself. Otherwise, or when the index is
// past the field count, the current pointer stays in use.
TField* QRRefreshField(TDataSet* ADataSet, bool AFieldOK, int AFieldNo, TField* ACurrent) {
  if (!AFieldOK || !ADataSet) return nullptr;
  if (ADataSet->DefaultFields() && AFieldNo < ADataSet->FieldCount()) return ADataSet->Fields()[AFieldNo];
  return ACurrent;
}

HRESULT TZvQRFieldPrepared::QueryInterface(const TGUID& iid, void** obj) {
  // The out pointer is cleared before the interface is checked, so a refused query leaves null
  // behind. A null obj is tolerated and only tests for support.
  if (obj) *obj = nullptr;
  if (iid != IZvDataFieldPrepared::IID) return E_NOINTERFACE;
  if (obj) *obj = static_cast<IZvDataFieldPrepared*>(this);
  return S_OK;
}

bool TQRDBText::TextRightToLeftAlignment() {
  if (BiDiMode() != bdRightToLeft) return false;
  // With no field to judge by, everything but a centred label switches sides.
  if (!Field) return GetControlsAlignment() != taCenter;
  const TFieldType t = Field->DataType();
  // This leans on the order of the TFieldType enumerators: of those before ftBytes only unknown,
  // string and boolean switch sides, so numbers and dates keep their alignment. Reordering the
  // enumeration would change the result.
  return t == ftUnknown || t == ftString || t == ftBoolean || (t >= ftBytes && t != ftAutoInc);
}

HRESULT TQRDBText::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvDataFieldPrepared::IID) return FFieldPrepared.QueryInterface(iid, obj);
  return TQRCustomLabel::QueryInterface(iid, obj);
}

TQRDBText::TQRDBText(TComponent* AOwner, const UnicodeString& AClassName) : TQRCustomLabel(AOwner, AClassName) {}

// Unlinking here keeps the data set from later notifying a destroyed control.
TQRDBText::~TQRDBText() { QRLinkDataSet(this, FDataSet, nullptr); }

void TQRDBText::SetDataSet(TDataSet* Value) { QRLinkDataSet(this, FDataSet, Value); }

void TQRDBText::Notification(TComponent* AComponent, TOperation Operation) {
  TQRCustomLabel::Notification(AComponent, Operation);
  // The set is being destroyed, so the pointer is dropped without unregistering. Its field goes
  // too; with FieldOK false, RefreshField yields null and a later Print shows an empty text.
  if (Operation == opRemove && AComponent == FDataSet) {
    FDataSet = nullptr;
    Field = nullptr;
    FieldOK = false;
  }
}

void TQRDBText::Loaded() {
  TQRCustomLabel::Loaded();
  // A data source named in the report replaces DataSet only if it leads to a data set. This waits
  // for Loaded because the named component may be read after this one.
  if (TDataSet* set = QRDataSetOfSource(Owner(), DataSourceName)) SetDataSet(set);
}

void TQRDBText::UpdateCaption() {
  // Trimming serves only the emptiness test; the caption uses the names as typed. "Orders" and
  // "Total" give "Orders.Total", one name alone stands by itself, and two blank ones give
  // "DBText".
  const UnicodeString set = Trim(FDataSetName), field = Trim(FDataField);
  UnicodeString caption;
  if (!set.empty() && !field.empty()) caption = FDataSetName + u"." + FDataField;
  else caption = !set.empty() ? FDataSetName : FDataField;
  SetCaption(ZRLString::IsBlank(caption) ? UnicodeString(u"DBText") : caption);
}

void TQRDBText::SetDataField(const UnicodeString& Value) {
  FDataField = Value;
  UpdateCaption();
}

void TQRDBText::SetDataSetName(const UnicodeString& Value) {
  FDataSetName = Value;
  UpdateCaption();
}

void TQRDBText::SetNamedMask(const UnicodeString& Value) {
  FNamedMask = Value;
  // Drops the cached mask so that the next GetNamedMaskValue looks up the new name.
  fLoadedNamedMask = false;
}

// Follows the chain from application context to channel, object space and business class. A
// missing link gives null, which callers treat as having no named masks.
IRef<IZvNamedMasks> QRNamedMasks(const UnicodeString& AReportChannel) {
  IRef<IZvRepChnlACe> channels = ZvQueryExtension<IZvRepChnlACe>(AppContext());
  IRef<TZvReportChannel> channel = channels ? channels->ChannelByID(AReportChannel) : nullptr;
  IRef<IZvObjectSpace> space = channel ? channel->GetObjectSpace() : nullptr;
  if (!space) return nullptr;
  // A space that does not know the class has no named masks.
  try {
    IRef<IZvBusinessClass> bc = space->GetBusinessClass(CLSID_ZvNamedMasks);
    return bc ? Supports<IZvNamedMasks>(bc) : nullptr;
  } catch (const Exception&) {
    return nullptr;
  }
}

IZvNamedMasks* TQRDBText::NamedMasks() {
  // Only a found object is kept; a null result is looked up again on the next call. The raw
  // pointer returned belongs to fNamedMasks and must not be held past Unprepare.
  if (!fNamedMasks) fNamedMasks = QRNamedMasks(fReportChannel);
  return fNamedMasks.get();
}

UnicodeString TQRDBText::GetNamedMaskValue() {
  if (fLoadedNamedMask) return fLoadedNamedMaskValue;
  UnicodeString value;
  if (IZvNamedMasks* masks = NamedMasks()) {
    if (!FNamedMask.empty()) value = masks->GetMask(FNamedMask);
    // An unset name, or one that yields no mask, falls back to the basic mask.
    if (value.empty()) value = masks->GetBasicMask();
  }
  fLoadedNamedMaskValue = value;
  // Set even when the value is empty, so a missing mask is not searched for again with each
  // record.
  fLoadedNamedMask = true;
  return value;
}

UnicodeString TQRDBText::GetBasicNamedMaskName() {
  IZvNamedMasks* masks = NamedMasks();
  return masks ? masks->GetBasicMaskName() : UnicodeString();
}

UnicodeString TQRDBText::GetBestMask() {
  // A named mask outranks FMask, and FMask outranks the basic mask. When the named mask is not
  // found, the result is the basic mask and not FMask.
  if (!FNamedMask.empty() || FMask.empty()) return GetNamedMaskValue();
  return FMask;
}

void TQRDBText::Prepare() {
  TQRCustomLabel::Prepare();
  // Cleared before the search so that the early return for an unknown field leaves no pointer from
  // an earlier run.
  Field = nullptr;
  FieldOK = false;
  Field = QRFindFieldOfPath(FDataSet, PreparedFieldName());
  if (!Field) return;
  FieldNo = Field->Index();
  FieldOK = true;
  IsMemo = QRIsMemoField(Field);
  if (IsMemo) FPrintCaption.clear();
}

void TQRDBText::Unprepare() {
  Field = nullptr;
  FieldOK = false;
  TQRCustomLabel::Unprepare();
  // Released here so that the next Prepare reads the masks again, perhaps from another channel.
  fNamedMasks = nullptr;
  fLoadedNamedMask = false;
  // The design caption again (a field path printed its value into it).
  SetDataField(FDataField.empty() ? Name() : FDataField);
}

void TQRDBText::RefreshField() { Field = QRRefreshField(FDataSet, FieldOK, FieldNo, Field); }

// AKind is set to 2 only where a number goes through a mask; in all other cases it keeps the
// caller's value. AForExport keeps the field's own text where printing would blank a zero date or
// translate a boolean.
UnicodeString TQRDBText::FormatField(bool AForExport, int& AKind) {
  const TFieldType type = Field->DataType();
  const UnicodeString best = GetBestMask();
  // Without FMask only a float field uses the best mask: given the basic mask "0.00", a float is
  // formatted with it while an integer shows its display text. Wide strings ignore masks
  // altogether.
  const bool display = (FMask.empty() && (best.empty() || !QRIsFloatField(type))) || type == ftWideString;
  if (display) {
    if (Field->IsBlob()) return Field->AsString();
    if (type == ftBoolean) return AForExport ? Field->DisplayText() : UnicodeString(QRBoolText(Field->AsBoolean()));
    if (!AForExport && QRIsDateField(type) && Field->AsDateTime() == 0) return UnicodeString();
    return Field->DisplayText();
  }
  if (QRIsIntegerField(type) || type == ftLargeint) {
    AKind = 2;
    // An integer gets here only with a non-empty FMask, since the test above sends the others to
    // their display text. Named masks therefore do not touch integers, and the same holds for
    // dates below.
    return FormatFloat(FMask, static_cast<double>(Field->AsLargeInt()));
  }
  if (QRIsFloatField(type)) {
    AKind = 2;
    return FormatFloat(best, Field->AsFloat());
  }
  if (QRIsDateField(type) || type == ftTime) {
    if (!AForExport && Field->AsDateTime() == 0) return UnicodeString();
    return FormatDateTime(FMask, Field->AsDateTime());
  }
  // A mask no rule of its type names: the field's display text.
  return Field->DisplayText();
}

// Print has already checked that Field, the channel list and the channel exist; this method uses
// all three without testing them, so another caller must check first.
UnicodeString TQRDBText::EvaluateObjectField(int& AKind) {
  IRef<IZvRepChnlACe> channels = ZvQueryExtension<IZvRepChnlACe>(AppContext());
  IRef<TZvReportChannel> channel = channels->ChannelByID(fReportChannel);
  try {
    // The evaluator gets the full path behind the data set name, together with the text of the
    // field that the first part names.
    TQREvResult r =
        channel->ObjectManager()->EvaluateDatasetField(FMask, FDataSetName + u"." + PreparedFieldName(), Field->AsString());
    switch (r.Kind) {
      case resInt:
        AKind = 2;
        return FMask.empty() ? IntToStr(r.intResult) : FormatFloat(FMask, static_cast<double>(r.intResult));
      case resDouble: {
        AKind = 2;
        const UnicodeString best = GetBestMask();
        return best.empty() ? FloatToStr(r.dblResult) : FormatFloat(best, r.dblResult);
      }
      case resString: return r.strResult;
      case resBool: return QRBoolText(r.booResult);
      default: return UnicodeString();
    }
  } catch (const EDataProtection& e) {
    // An assigned handler takes the place of the report's error log. Either way the label prints
    // asterisks and the report goes on.
    if (OnLogDataProtectErrorOnPrintedComponentEvent) OnLogDataProtectErrorOnPrintedComponentEvent(this, e.Message());
    else if (QRPrinter() && QRPrinter()->ReportErrorLogList())
      QRPrinter()->ReportErrorLogList()->CreateNewLog(e.Message());
    return u"*****";
  }
}

void TQRDBText::Print(int OfsX, int OfsY) {
  if (!IsEnabledForPrint()) return;
  RefreshField();
  // 1 stands for text; the formatting methods raise it to 2 for numbers.
  int kind = 1;
  if (!Field) {
    FPrintCaption.clear();
  } else {
    IRef<IZvRepChnlACe> channels = ZvQueryExtension<IZvRepChnlACe>(AppContext());
    if (PreparedFieldName().find(u'.') != UnicodeString::npos && channels && channels->ChannelByID(fReportChannel)) {
      // The value goes through SetCaption, so it replaces the design caption until Unprepare sets
      // that again.
      SetCaption(EvaluateObjectField(kind));
    } else {
      try {
        if (QRIsMemoField(Field)) {
          // Memo text goes into FLines, and FPrintCaption was already emptied by Prepare.
          FLines->SetText(Field->AsString());
        } else {
          FPrintCaption = FormatField(false, kind);
        }
      } catch (const std::exception&) {
        // A value that cannot be converted or formatted prints as empty instead of ending the
        // report.
        FPrintCaption.clear();
      }
    }
  }
  // Only an unset type is filled in. A type chosen in the report wins, and the kind of the first
  // printed record stays for the later ones.
  if (FExportedType == 0) FExportedType = kind;
  TQRCustomLabel::Print(OfsX, OfsY);
}

// A disabled label leaves DataStr as it was, and a memo fills FLines instead of DataStr, so the
// caller cannot rely on DataStr alone.
void TQRDBText::GetFieldString(UnicodeString& DataStr) {
  if (!IsEnabledForPrint()) return;
  RefreshField();
  if (!Field) {
    DataStr.clear();
    return;
  }
  try {
    if (QRIsMemoField(Field)) {
      FLines->SetText(Field->AsString());
      return;
    }
    int kind = 1;
    DataStr = FormatField(true, kind);
  } catch (const std::exception&) {
    DataStr.clear();
  }
}

void TQRDBText::GetExpandedHeight(double& newheight) {
  // Filling FPrintCaption must come before FormatLines, which breaks the current text into lines.
  // Three lines of height 12.5 give 37.5.
  GetFieldString(FPrintCaption);
  FormatLines();
  newheight = FFormattedLines->Count() * ExpandedLineHeight();
}

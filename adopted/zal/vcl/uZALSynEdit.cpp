#include "uZALSynEdit.h"

#include "DB.h"
#include "TypInfo.h"
#include "iDatasetDataProtection.h"
#include "iZRLScope.h"
#include "uDataSetLinks.h"
#include "uEditProtocol.h"
#include "uZCLHookRegistry.h"

namespace {
int gSynEditUnitStarts = 0;
constexpr const char16_t* kZalSynProtectedText = u"*****";
constexpr const char16_t* kZalSynScrollingHookClass = u"TZCLScrollingStyleHook";
}  // namespace

TZALSynEdit::TZALSynEdit(TComponent* AOwner) : TCustomSynEdit(AOwner) {}

TZALSynEdit::~TZALSynEdit() { ZvReleaseTextControlLink(FDataLink.get()); }

HRESULT TZALSynEdit::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZvDataLinkControl>(this, iid, obj);
}

TZvFieldDataLink* TZALSynEdit::CreateDataLink() {
  return ZvTextControlLink(
      this, FDataLink, [this](TObject* s) { DataChange(s); }, [this](TObject* s) { EditingChange(s); },
      [this](TObject* s) { UpdateData(s); });
}

TDataSource* TZALSynEdit::DataSource() const { return FDataLink ? FDataLink->DataSource() : nullptr; }
void TZALSynEdit::SetDataSource(TDataSource* AValue) { ZvSetTextControlSource(this, CreateDataLink(), AValue); }
UnicodeString TZALSynEdit::DataField() const { return FDataLink ? FDataLink->FieldName() : UnicodeString(); }
void TZALSynEdit::SetDataField(const UnicodeString& AValue) { CreateDataLink()->SetFieldName(AValue); }

bool TZALSynEdit::IsDataLinkActive() {
  return TComponentHelper::DBAwareIsActive(this, FDataLink.get());
}
bool TZALSynEdit::GetDataLinkEnabled() { return TComponentHelper::DBAwareGetEnabled(this, FDataLink.get()); }
void TZALSynEdit::SetDataLinkEnabled(bool AValue) { TComponentHelper::DBAwareSetEnabled(this, FDataLink.get(), AValue); }

TField* TZALSynEdit::Field() const {
  auto* self = const_cast<TZALSynEdit*>(this);
  return self->IsDataLinkActive() ? FDataLink->Field() : nullptr;
}

bool TZALSynEdit::FieldAccessible() const {
  return TComponentHelper::DataProtectionAccessible(const_cast<TZALSynEdit*>(this), FDataLink.get());
}

void TZALSynEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomSynEdit::Notification(AComponent, Operation);
  if (Operation == opRemove && FDataLink && AComponent == FDataLink->DataSource()) SetDataSource(nullptr);
}

void TZALSynEdit::ShowText(const UnicodeString& AText) {
  fLoading = true;
  TZvScopeExit atEnd([&] { fLoading = false; });
  SetText(AText);
}

void TZALSynEdit::DataChange(TObject*) {
  TField* field = Field();
  if (!field) {
    ShowText(ComponentState().Contains(csDesigning) ? Name() : UnicodeString());
    return;
  }
  if (FBeginEdit) {
    // The data set went into edit because of our own typing: keep it.
    FBeginEdit = false;
    return;
  }
  // The read-only state follows the field's protection.
  SetReadOnlyValue(fBaseReadOnly);
  if (!FieldAccessible()) {
    ShowText(kZalSynProtectedText);
    return;
  }
  const TBufferCoord caret = CaretXY();
  if (field->IsBlob()) {
    fLoading = true;
    BeginUpdate();
    {
      TZvScopeExit atEnd([&] {
        EndUpdate();
        fLoading = false;
      });
      UnicodeString text;
      try {
        if (field->DataType() == ftWideMemo) {
          // A wide memo's blob holds UTF-16 without a byte-order mark.
          std::unique_ptr<TStream> blob = field->DataSet()->CreateBlobStream(field, bmRead);
          TBytes bytes(static_cast<size_t>(blob->Size()));
          if (!bytes.empty()) blob->ReadBuffer(bytes.data(), static_cast<int>(bytes.size()));
          text.assign(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
        } else {
          // Other text blobs keep their own code page: the field decodes.
          text = field->AsString();
        }
      } catch (const EInvalidOperation& E) {
        text = Format(u"(%s)", {E.Message()});
      }
      SetText(text);
      SetModified(false);
      ClearUndo();
    }
    EditingChange(this);
  } else {
    ShowText(field->Text());
    SetModified(false);
    ClearUndo();
  }
  SetCaretXY(caret);
  if (OnLoadData) OnLoadData(this);
}

void TZALSynEdit::EditingChange(TObject*) {
  if (IsDataLinkActive() && FDataLink->Editing() && FDataLink->DataSet()->State() != dsInsert) FBeginEdit = true;
}

void TZALSynEdit::UpdateData(TObject*) {
  TField* field = Field();
  // A hidden field shows the mask, which must never reach the record.
  if (!field || !FieldAccessible()) return;
  if (field->DataType() == ftWideMemo) {
    std::unique_ptr<TStream> blob = field->DataSet()->CreateBlobStream(field, bmWrite);
    const UnicodeString text = Text();
    if (!text.empty()) blob->WriteBuffer(text.data(), static_cast<int>(text.size() * 2));
  } else {
    field->SetAsString(Text());
  }
}

void TZALSynEdit::SetEditing(bool AValue) {
  if (fEditing == AValue) return;
  fEditing = AValue;
  TField* field = Field();
  // A plain field switches between its display and its edit text.
  if (field && !field->IsBlob()) FDataLink->Reset();
}

void TZALSynEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_GETDATALINK: Message.Result = reinterpret_cast<LRESULT>(FDataLink.get()); return;
    case CM_ENTER:
      SetEditing(true);
      break;
    case CM_EXIT: {
      if (IsDataLinkActive() && !ReadOnly()) {
        const TDataSetState state = FDataLink->DataSet()->State();
        if (state == dsEdit || state == dsInsert || state == dsSetKey) {
          try {
            FDataLink->UpdateRecord();
          } catch (const EAbort&) {
            // A silent abort leaves the editor as it is.
          } catch (...) {
            if (CanFocus()) SetFocus();
            throw;
          }
        }
      }
      SetEditing(false);
      break;
    }
    default: break;
  }
  TCustomSynEdit::Dispatch(Message);
}

void TZALSynEdit::DoChange() {
  if (!fLoading && IsDataLinkActive()) FDataLink->Modified();
  TCustomSynEdit::DoChange();
}

void TZALSynEdit::LinesChanged() {
  TCustomSynEdit::LinesChanged();
  if (fLoading || !IsDataLinkActive()) return;
  FDataLink->Modified();
  if (FDataLink->Editing()) FDataLink->UpdateRecord();
}

void TZALSynEdit::DragDrop(TObject* Source, int X, int Y) {
  if (IsDataLinkActive()) FDataLink->Edit();
  TCustomSynEdit::DragDrop(Source, X, Y);
}

void TZALSynEdit::ExecuteCommand(TSynEditorCommand ACommand, char16_t AChar, const void* AData) {
  if (IsDataLinkActive()) {
    if (ACommand == ecChar && AChar == 27) {
      // Esc throws the typing away: the field shows its value again.
      FBeginEdit = false;
      FDataLink->Reset();
    } else if (ZvSynIsEditingCommand(ACommand)) {
      if (ReadOnly() || !FDataLink->Edit()) return;
    }
  }
  TCustomSynEdit::ExecuteCommand(ACommand, AChar, AData);
}

bool TZALSynEdit::GetReadOnly() const {
  if (FDataLink && FDataLink->DataSource()) return FDataLink->ReadOnly();
  return TCustomSynEdit::GetReadOnly();
}

void TZALSynEdit::SetReadOnlyValue(bool AValue) {
  fBaseReadOnly = AValue;
  const bool effective = AValue || !FieldAccessible();
  TCustomSynEdit::SetReadOnlyValue(effective);
  TComponentHelper::DBAwareSetReadOnlyRegardCL(this, FDataLink.get(), effective);
}

void TZALSynEdit::Loaded() {
  TCustomSynEdit::Loaded();
  TComponentHelper::DBAwareSetReadOnly(this, FDataLink.get(), TCustomSynEdit::GetReadOnly());
  if (ComponentState().Contains(csDesigning)) DataChange(this);
}

void uZALSynEditInitialization() {
  if (gSynEditUnitStarts++ > 0) return;
  TZvClassBuilder<TCustomSynEdit>(u"TCustomSynEdit", ZvClassInfo<TCustomControl>())
      .Prop(u"ReadOnly", &TCustomSynEdit::ReadOnly, &TCustomSynEdit::SetReadOnly)
      .Default(false);
  TZvClassBuilder<TZALSynEdit>(u"TZALSynEdit", ZvClassInfo<TCustomSynEdit>())
      .Prop(u"DataField", &TZALSynEdit::DataField, &TZALSynEdit::SetDataField);
  ZvRegisterControlHook(u"TZALSynEdit", kZalSynScrollingHookClass);
  TZvClassBuilder<TSynCustomHighlighter>(u"TSynCustomHighlighter", ZvClassInfo<TComponent>());
  TZvClassBuilder<TSynSQLSyn>(u"TSynSQLSyn", ZvClassInfo<TSynCustomHighlighter>());
  TZvClassBuilder<TZALSynSQLSyn>(u"TZALSynSQLSyn", ZvClassInfo<TSynSQLSyn>());
}

void uZALSynEditFinalization() {
  if (gSynEditUnitStarts == 0 || --gSynEditUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZALSynEdit", kZalSynScrollingHookClass);
}

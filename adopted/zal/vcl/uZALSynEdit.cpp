/*
 * Binds the source editor to a data-set field through three link callbacks: DataChange loads the
 * field, EditingChange notes that the data set went into edit state, and UpdateData writes the
 * text back. The flag fLoading marks text the binding puts in itself, so DoChange and LinesChanged
 * do not report it as a user's edit. Typing passes through ExecuteCommand, which asks the link for
 * edit state before the text may change. Leaving the control sends CM_EXIT, which updates the
 * record before the editor drops its editing state.
 */
#include "uZALSynEdit.h"

#include "DB.h"
#include "TypInfo.h"
#include "iDatasetDataProtection.h"
#include "iZRLScope.h"
#include "uDataSetLinks.h"
#include "uZCLHookRegistry.h"

namespace {
int gSynEditUnitStarts = 0;
constexpr const char16_t* kZalSynProtectedText = u"*****";
constexpr const char16_t* kZalSynScrollingHookClass = u"TZCLScrollingStyleHook";
}  // namespace

TZALSynEdit::TZALSynEdit(TComponent* AOwner)
    : TZCLFieldControl<TCustomSynEdit>(AOwner, {[this](TObject* s) { DataChange(s); },
                                                [this](TObject* s) { EditingChange(s); },
                                                [this](TObject* s) { UpdateData(s); }, nullptr}) {}

// The link's callbacks capture this object, so the link is released before the object goes away.
TZALSynEdit::~TZALSynEdit() { fLink.Release(); }

HRESULT TZALSynEdit::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZvDataLinkControl>(this, iid, obj);
}

TField* TZALSynEdit::Field() const { return fLink.Field(); }
bool TZALSynEdit::FieldAccessible() const { return fLink.Accessible(); }


void TZALSynEdit::ShowText(const UnicodeString& AText) {
  fLoading = true;
  // The guard clears the flag on a throw from SetText too; a flag left set would silence later
  // typing.
  TZvScopeExit atEnd([&] { fLoading = false; });
  SetText(AText);
}

void TZALSynEdit::DataChange(TObject*) {
  TField* field = Field();
  if (!field) {
    ShowText(ComponentState().Contains(csDesigning) ? Name() : UnicodeString());
    return;
  }
  // EditingChange sets this flag when edit state begins. It works once: this notification is
  // skipped, and the next one loads the field again.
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
  // Replacing the text can move the caret, so it is taken here and put back after the load.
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
          // Two bytes make one character: 10 bytes give 5 characters, and an odd last byte is
          // dropped.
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
      // Without this, undo could bring an earlier record's text into the current one.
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
  // An insert does not set the flag, so the DataChange that follows still loads the new record's
  // value.
  if (IsDataLinkActive() && DataLink()->Editing() && DataLink()->DataSet()->State() != dsInsert) FBeginEdit = true;
}

void TZALSynEdit::UpdateData(TObject*) {
  TField* field = Field();
  // A hidden field shows the mask, which must never reach the record.
  if (!field || !FieldAccessible()) return;
  if (field->DataType() == ftWideMemo) {
    std::unique_ptr<TStream> blob = field->DataSet()->CreateBlobStream(field, bmWrite);
    const UnicodeString text = Text();
    // The mirror of the load: "abc" goes out as 6 bytes with no byte-order mark. Empty text writes
    // nothing to the new stream.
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
  if (field && !field->IsBlob()) DataLink()->Reset();
}

void TZALSynEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_GETDATALINK: Message.Result = reinterpret_cast<LRESULT>(DataLink()); return;
    case CM_ENTER:
      SetEditing(true);
      break;
    case CM_EXIT: {
      if (fLink.RecordEditing(ReadOnly())) {
        try {
          // The record is updated before SetEditing(false), because for a plain field that call
          // resets the link and reloads the text from the field. On an error the focus comes back
          // and the rethrow skips that reset, so the typed text stays.
          DataLink()->UpdateRecord();
        } catch (const EAbort&) {
          // A silent abort leaves the editor as it is.
        } catch (...) {
          if (CanFocus()) SetFocus();
          throw;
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
  if (!fLoading && IsDataLinkActive()) DataLink()->Modified();
  TCustomSynEdit::DoChange();
}

void TZALSynEdit::LinesChanged() {
  TCustomSynEdit::LinesChanged();
  if (fLoading || !IsDataLinkActive()) return;
  DataLink()->Modified();
  // A change of lines goes into the record at once while the data set is editing, without waiting
  // for CM_EXIT.
  if (DataLink()->Editing()) DataLink()->UpdateRecord();
}

void TZALSynEdit::DragDrop(TObject* Source, int X, int Y) {
  if (IsDataLinkActive()) DataLink()->Edit();
  TCustomSynEdit::DragDrop(Source, X, Y);
}

void TZALSynEdit::ExecuteCommand(TSynEditorCommand ACommand, char16_t AChar, const void* AData) {
  if (IsDataLinkActive()) {
    if (ACommand == ecChar && AChar == 27) {
      // Esc throws the typing away: the field shows its value again.
      FBeginEdit = false;
      // The flag has to be cleared before the reset; otherwise DataChange would take the reload
      // for the start of typing and keep the text.
      DataLink()->Reset();
    } else if (ZvSynIsEditingCommand(ACommand)) {
      // Returning before the inherited call leaves the text untouched when the data set refuses
      // edit state.
      if (ReadOnly() || !DataLink()->Edit()) return;
    }
  }
  TCustomSynEdit::ExecuteCommand(ACommand, AChar, AData);
}

bool TZALSynEdit::GetReadOnly() const {
  if (DataLink() && DataLink()->DataSource()) return DataLink()->ReadOnly();
  return TCustomSynEdit::GetReadOnly();
}

void TZALSynEdit::SetReadOnlyValue(bool AValue) {
  // The request is kept apart from the effective state. With a request of false, a hidden field
  // makes the editor read-only; DataChange later passes the stored false again, and an accessible
  // field becomes writable.
  fBaseReadOnly = AValue;
  const bool effective = AValue || !FieldAccessible();
  TCustomSynEdit::SetReadOnlyValue(effective);
  TComponentHelper::DBAwareSetReadOnlyRegardCL(this, DataLink(), effective);
}

void TZALSynEdit::Loaded() {
  TCustomSynEdit::Loaded();
  // The inherited getter is called by name because this class's own one answers from the link once
  // a data source is set.
  TComponentHelper::DBAwareSetReadOnly(this, DataLink(), TCustomSynEdit::GetReadOnly());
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
  // Only the stop that matches the first start removes the hook; a stop without a start does
  // nothing.
  if (gSynEditUnitStarts == 0 || --gSynEditUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZALSynEdit", kZalSynScrollingHookClass);
}

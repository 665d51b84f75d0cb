// The adapter's source editor: the editor pack's editor bound to a
// data-set field like the data-aware memo. Loading the field clears the
// modified flag and the undo list; a field the personal-data protection
// hides shows "*****" and keeps the editor read-only; typing puts the data
// set into edit state, Esc while editing reloads the field, and leaving
// the editor writes the value into the record. Also the adapter's names of
// the pack's SQL highlighter and completion proposal.
#pragma once

#include <memory>

#include "SynCompletionProposal.h"
#include "SynEdit.h"
#include "SynHighlighterSQL.h"
#include "iDataLinkControl.h"
#include "uZCLControlFieldLink.h"

class TDataSource;
class TField;
class TZvFieldDataLink;

class TZALSynEdit : public TZCLFieldControl<TCustomSynEdit> {
 public:
  explicit TZALSynEdit(TComponent* AOwner);
  ~TZALSynEdit() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // The bound field; nullptr when the link is not active.
  TField* Field() const;


  void Loaded() override;
  void Dispatch(TMessage& Message) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void ExecuteCommand(TSynEditorCommand ACommand, char16_t AChar, const void* AData) override;

  // Raised after the field's value was loaded into the editor.
  TZvNotifyEvent OnLoadData;

 protected:
  void DoChange() override;
  void LinesChanged() override;
  bool GetReadOnly() const override;
  void SetReadOnlyValue(bool AValue) override;
  bool FieldAccessible() const;
  void DataChange(TObject* Sender);
  void EditingChange(TObject* Sender);
  void UpdateData(TObject* Sender);
  void SetEditing(bool AValue);
  bool FBeginEdit = false;
  bool fEditing = false;

 private:
  // Text put in by the binding itself: no modified mark for the link.
  void ShowText(const UnicodeString& AText);
  bool fLoading = false;
  // Read-only as asked for, before the field's protection adds to it.
  bool fBaseReadOnly = false;
};

class TZALSynSQLSyn : public TSynSQLSyn {
 public:
  using TSynSQLSyn::TSynSQLSyn;
};

class TZALSynCompletionProposal : public TSynCompletionProposal {
 public:
  using TSynCompletionProposal::TSynCompletionProposal;
};

void uZALSynEditInitialization();
void uZALSynEditFinalization();

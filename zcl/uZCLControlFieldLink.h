// The field link of a data-aware control of the framework, made on first
// use: its data source watched by free notification, whether it is
// usable and whether personal-data protection lets its field be shown,
// the Enabled switch, and leaving the control (the record written).
#pragma once

#include <functional>
#include <memory>

#include "Classes.h"
#include "Messages.h"

class TDataSource;
class TField;
class TWinControl;
class TZvFieldDataLink;

class TZCLControlFieldLink {
 public:
  using THandler = std::function<void(TObject*)>;
  TZCLControlFieldLink(TWinControl* AControl, THandler AOnDataChange, THandler AOnUpdateData);
  ~TZCLControlFieldLink();
  TZCLControlFieldLink(const TZCLControlFieldLink&) = delete;
  TZCLControlFieldLink& operator=(const TZCLControlFieldLink&) = delete;

  // The link, nil before the first use.
  TZvFieldDataLink* Link() const { return fLink.get(); }
  TZvFieldDataLink* Ensure();
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* AValue);
  UnicodeString DataField() const;
  void SetDataField(const UnicodeString& AValue);
  // The control's Notification: a removed data source is let go.
  void Notification(TComponent* AComponent, TOperation Operation);
  // The link has a data source, a field name and a data set.
  bool Active() const;
  // The bound field while active, else nil.
  TField* Field() const;
  // False when the data set's protection hides the field.
  bool Accessible() const;
  bool GetEnabled() const;
  void SetEnabled(bool AValue);
  // CM_EXIT: while the data set edits, inserts or sets a key and the
  // control is not read-only the record is written; an EAbort is
  // dropped, another failure brings the focus back (after the focus
  // change) and goes on to the caller.
  void Exit(bool AReadOnly);
  // The control's message: ARefocus (true: handled) and CM_GETDATALINK.
  bool Dispatch(TMessage& Message);

 private:
  TWinControl* fControl;
  THandler fOnDataChange, fOnUpdateData;
  std::unique_ptr<TZvFieldDataLink> fLink;
};

// The field link of a data-aware control of the framework, made on first
// use: its data source watched by free notification, whether it is
// usable and whether personal-data protection lets its field be shown,
// the Enabled switch, and leaving the control (the record written). The
// check box, radio group, edits, memo, combo box, check-list box and syntax
// edit hold one.
#pragma once

#include <functional>
#include <memory>

#include "Classes.h"
#include "Messages.h"
#include "iCorrectDataProtectionAccessible.h"
#include "iDataLinkControl.h"

class TDataSource;
class TField;
class TWinControl;
class TZvFieldDataLink;

class TZCLControlFieldLink {
 public:
  using THandler = std::function<void(TObject*)>;
  // The link's events the control answers; an empty one stays unwired.
  struct TEvents {
    THandler DataChange, EditingChange, UpdateData, ActiveChange;
  };
  TZCLControlFieldLink(TWinControl* AControl, TEvents AEvents);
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
  // The text controls' leaving: the record is written as by Exit, but any
  // failure (an EAbort too) runs AOnFailure at once (focus and selection
  // back) and goes on to the caller.
  void Exit(bool AReadOnly, const std::function<void()>& AOnFailure);
  // Active, not read-only, and the data set edits, inserts or sets a key:
  // leaving or confirming the control writes the record.
  bool RecordEditing(bool AReadOnly) const;
  // The control is being destroyed: the events are unwired and the link
  // lets go of its data source (also one fixed to it inside a control
  // grid) and is freed. The destructor does it when the control did not.
  void Release();

 private:
  TWinControl* fControl;
  TEvents fEvents;
  std::unique_ptr<TZvFieldDataLink> fLink;
};

// The surface every framework control bound to one field shares over its
// platform class TBase: owned (not counted), its data source and field
// through the field link, the source's removal let go of, and the
// data-link face. The control answers the link's events it names.
template <class TBase>
class TZCLFieldControl : public TBase, public virtual IZvDataLinkControl {
 public:
  TZCLFieldControl(TComponent* AOwner, TZCLControlFieldLink::TEvents AEvents)
      : TBase(AOwner), fLink(this, std::move(AEvents)) {}
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  TDataSource* DataSource() const { return fLink.DataSource(); }
  void SetDataSource(TDataSource* AValue) { fLink.SetDataSource(AValue); }
  UnicodeString DataField() const { return fLink.DataField(); }
  void SetDataField(const UnicodeString& AValue) { fLink.SetDataField(AValue); }
  TZvFieldDataLink* DataLink() const { return fLink.Link(); }

  bool IsDataLinkActive() override { return fLink.Active(); }
  bool GetDataLinkEnabled() override { return fLink.GetEnabled(); }
  void SetDataLinkEnabled(bool AValue) override { fLink.SetEnabled(AValue); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TBase::Notification(AComponent, Operation);
    fLink.Notification(AComponent, Operation);
  }

  TZCLControlFieldLink fLink;
};

// A field control whose field the protection of personal data may hide:
// the control TSelf over TBase also answers that protection's correction,
// which sets the read-only state the user chose once more so that the
// protection is weighed anew (TSelf::SetReadOnly).
template <class TBase, class TSelf>
class TZCLProtectedFieldControl : public TZCLFieldControl<TBase>, public virtual IZvCorrectDataProtectionAccessible {
 public:
  using TZCLFieldControl<TBase>::TZCLFieldControl;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    return ZvQueryOwnInterfaces<IZvDataLinkControl, IZvCorrectDataProtectionAccessible>(this, iid, obj);
  }
  void CorrectDataProtectionAccessible() override { static_cast<TSelf*>(this)->SetReadOnly(fBaseReadOnly); }

 protected:
  // The read-only state the user chose; the protection may add its own.
  bool fBaseReadOnly = false;
};

// Whether the current user may see a field of a data set under the
// protection of personal data. Data sets over business objects answer it;
// a data set without it shows every field.
#pragma once

#include "DB.h"
#include "Interfaces.h"

struct IZvDatasetDataProtection : public virtual IInterface {
  static constexpr TGUID IID{0xA54437EE, 0x83C5, 0x4434, {0x92, 0x4E, 0x74, 0x37, 0x37, 0x04, 0xA0, 0x3A}};
  // AObjectLinkField names the link field through which the field is read
  // (empty for a field of the data set's own object).
  virtual bool Accessible(const UnicodeString& AFieldName, const UnicodeString& AObjectLinkField) = 0;
  virtual bool AccessibleByField(TField* AField) = 0;
};

struct IZvApplicationContext;

// Operations of every component, AComponent the one they are asked of.
// The ones on data links and the owner's context are defined in the
// component layer (uHelperTComponent), beside the framework's links.
class TComponentHelper {
 public:
  TComponentHelper() = delete;
  // True when ADataSet is nil or has no protection; otherwise its answer.
  static bool DataProtectionAccessible(TComponent* AComponent, TDataSet* ADataSet, const UnicodeString& AFieldName,
                                       const UnicodeString& AObjectLinkField);
  static bool DataProtectionAccessible(TComponent* AComponent, TDataSet* ADataSet, TField* AField);
  // True unless the link is a framework field link bound to a field whose
  // data set hides it.
  static bool DataProtectionAccessible(TComponent* AComponent, TDataLink* ALink);

  static bool DBAwareHasDataSource(TComponent* AComponent, TDataLink* ALink);
  // A framework field link also needs a field name and a data set.
  static bool DBAwareIsActive(TComponent* AComponent, TDataLink* ALink);
  static bool DBAwareGetEnabled(TComponent* AComponent, TDataLink* ALink);
  static void DBAwareSetEnabled(TComponent* AComponent, TDataLink* ALink, bool AValue);
  // ALink is nil or a framework field link (another class: EInvalidCast).
  static bool DBAwareGetReadOnly(TComponent* AComponent, TDataLink* ALink, bool ADefault);
  static void DBAwareSetReadOnly(TComponent* AComponent, TDataLink* ALink, bool AValue);
  // Not while the component loads (its Loaded applies the value).
  static void DBAwareSetReadOnlyRegardCL(TComponent* AComponent, TDataLink* ALink, bool AValue);
  // A caption or text is written to the form file only for an unbound
  // control, when not empty and not just the component's name.
  static bool DfmStoreProperty(TComponent* AComponent, TDataLink* ALink, const UnicodeString& AValue);
  // While designing, an empty caption shows the component's name.
  static bool DfmImprintNameToProperty(TComponent* AComponent, TDataLink* ALink, const UnicodeString& AValue);
  // The owner's context when the owner has one, else the process's.
  static IRef<IZvApplicationContext> OwnerAppContext(TComponent* AComponent);

  // The component's child protocol and its design state, as a form
  // designer or a stream drives them.
  static void HackGetChildren(TComponent* AComponent, const TGetChildProc& AProc, TComponent* ARoot) {
    AComponent->GetChildren(AProc, ARoot);
  }
  static void HackSetDesigning(TComponent* AComponent, bool AValue, bool ASetChildren = true);
};

// The host's dialog in which a user enters the values of the conditions a
// statement asks values for before a run. The dialog is the host's: this
// unit creates it through the application context's class registry and
// hands it the two archives (the offered link values, and what the user
// entered before) with the statement.
#pragma once

#include "iDynamicSQL.h"

class TStringList;
class TCustomForm;
struct IZvContext;

// The dialog class of the host.
inline constexpr TGUID ZvConditionValuesDialogCLSID{
    0x83234500, 0xF44F, 0x42B8, {0xA1, 0x37, 0x22, 0xE8, 0x8F, 0x49, 0x3A, 0x61}};

struct IZvConditionValuesEnteringDialog : public virtual IInterface {
  static constexpr TGUID IID{0x75BE6BBC, 0x62D5, 0x4914, {0x9B, 0x80, 0x9A, 0xA6, 0x07, 0x37, 0xD0, 0x55}};
  // May change the links' values and fills AEnteredValuesArchive; true
  // when the run may go on.
  virtual bool Execute(const IRef<IZvContext>& AContext, TStringList* ALinkValuesArchive,
                       TStringList* AEnteredValuesArchive, const IRef<IZvDynamicSQL>& ADynamicSQL,
                       TCustomForm* AParentForm, bool ANoDialog) = 0;
};

class CFxConditionValuesEnteringDialog {
 public:
  // The dialog made through the class registry of the statement's
  // application context; a registry that lacks the dialog class, or an
  // object that is no such dialog, fails the interface cast.
  static bool Execute(const IRef<IZvContext>& AContext, TStringList* ALinkValuesArchive,
                      TStringList* AEnteredValuesArchive, const IRef<IZvDynamicSQL>& ADynamicSQL,
                      TCustomForm* AParentForm, bool ANoDialog);
};

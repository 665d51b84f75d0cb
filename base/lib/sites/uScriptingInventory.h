// The scripting inventory: which script packages are active for the user,
// which scripts run and which fail, which packages are inactive; shown in
// the internal editor or sent zipped to the product's support.
#pragma once

#include "Forms.h"
#include "iZelvo.h"

class TObjectList;
class TStrings;

class TZvScriptingInventory : public TObject {
 public:
  TZvScriptingInventory(TCustomForm* AParentForm, const IRef<IZvContext>& AContext);
  ~TZvScriptingInventory() override = default;
  void Execute();
  // The inventory text (lines joined with CR LF).
  UnicodeString BuildInventory();
  // The folder the files are written into (per user, owner only).
  static UnicodeString InventoryFolder();
  UnicodeString TextFileName() const;
  UnicodeString ZipFileName() const;
  // Builds the zip (with packages when asked); its full name.
  UnicodeString BuildZip(bool AWithPackages);

  virtual int SelectOutputKind();
  virtual int SelectAttachmentKind();
  virtual void GetActivePackagesList(TObjectList* AList);
  virtual void GetNotActivePackagesList(TObjectList* AList);
  virtual bool GetActiveScriptsList(TStrings* AScripts, TStrings* AErrors);

 protected:
  void ShowInventory();
  void SendInventory();
  // Mails the zip; false when it could not (the user was told).
  bool MailZip(const UnicodeString& AZipFile);

 private:
  TCustomForm* fParentForm;
  IRef<IZvContext> fContext;
};

inline constexpr const char16_t* SZvScriptsInventoryText = u"ScriptsInventory.txt";
inline constexpr const char16_t* SZvScriptsInventoryZip = u"ScriptsInventory.zip";

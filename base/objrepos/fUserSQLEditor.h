// The editor of a user-typed SQL condition: the expression in the code
// editor, the named expressions saved for the restriction definition (kept
// in the central cache's stored properties), saving under a name,
// deleting, and a test that lets the backend prepare the statement with
// the expression without reading a row.
#pragma once

#include <memory>

#include "Forms.h"

class TStringList;
class TZvButton;
class TZvComboBox;
class TZvLabel;
class TZvParameters;
class TZvSynEdit;
class TZvSynSQLSyn;
struct IZvConditionLink;
struct IZvContext;

class TZvUserSQLEditorForm : public TForm {
 public:
  explicit TZvUserSQLEditorForm(TComponent* AOwner);
  // Stores the form's size.
  ~TZvUserSQLEditorForm() override;

  void SetModalDialogContext(const IRef<IZvContext>& AContext);
  void SetLink(const IRef<IZvConditionLink>& ALink);
  // Loads the saved expressions; a non-empty ASQL goes into the editor and
  // selects the saved expression with exactly that text.
  void LoadExpressions(const UnicodeString& ASQL);
  // The key of the saved expressions of the link's definition.
  UnicodeString HistoryKey();
  const UnicodeString& OldSQL() const { return fOldSQL; }
  TStringList* SQLList() const { return fSQLList.get(); }
  int HelpContext() const { return fHelpContext; }
  void SetHelpContext(int AValue) { fHelpContext = AValue; }

  void FormShow(TObject* Sender);
  // OK keeps the form open on a text that could never be prepared.
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void cbNamesChange(TObject* Sender);
  void btnSaveClick(TObject* Sender);
  void btnDeleteClick(TObject* Sender);
  void btnTestClick(TObject* Sender);

  TZvLabel* lblName = nullptr;
  TZvComboBox* cbNames = nullptr;
  TZvSynEdit* mwedUserSQL = nullptr;
  TZvSynSQLSyn* wmZvSQLSyn = nullptr;
  TZvButton* btnSave = nullptr;
  TZvButton* btnTest = nullptr;
  TZvButton* btnDelete = nullptr;
  TZvButton* btnTestToClip = nullptr;
  TZvButton* btnOk = nullptr;
  TZvButton* btnCancel = nullptr;

 private:
  std::unique_ptr<TZvParameters> ReadHistory();
  void WriteHistory(TZvParameters* AParams);
  // The test, step by step; false when a step failed and was shown.
  bool TestExpression(bool AToClipboard);
  void ShowTestFailure(const UnicodeString& AMessage, bool AToClipboard);
  // Whether AText may be stored (OK, save under a name): the text is judged
  // as its preparation will judge it, report-expression blocks standing as
  // values; a refusal shows the test's message.
  bool MayStore(const UnicodeString& AText);
  IRef<IInterface> fModalDialogContext;
  IRef<IInterface> fLink;
  std::unique_ptr<TStringList> fSQLList;
  UnicodeString fOldSQL;
  bool fPropertyLoaded = false;
  int fHelpContext = 0;
};

// Edits the user SQL of ALink over AParentForm, placed by APosition (the
// null rectangle: where the form stands). On OK the link's value bag
// takes "DYNUSERSQL" and "DYNUSERNAME" and AName is the name of the saved
// expression the text still equals (else empty). OK and saving under a
// name refuse a text its preparation would refuse (the test's message);
// the form stays open.
bool ZvUserSQLEditor(TForm* AParentForm, const IRef<IZvConditionLink>& ALink, const TRect& APosition,
                     const UnicodeString& ASQL, UnicodeString& AName);

inline constexpr const char16_t* ZvUserSQLParam = u"DYNUSERSQL";
inline constexpr const char16_t* ZvUserSQLNameParam = u"DYNUSERNAME";

void fUserSQLEditorInitialization();
void fUserSQLEditorFinalization();

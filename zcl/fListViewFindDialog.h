// The find dialog of list views: the text with the texts searched before,
// whole words and case, direction, scope and start, remembered for the
// module's life. "Hledat" hands text and options to the caller's OnFind
// and shows its answer; without a caller nothing is searched.
#pragma once

#include <functional>
#include <memory>

#include "Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TLabel;
class TPanel;
class TProgressBar;
class TRadioGroup;
class TStringList;

struct TZvListViewFindOptions {
  bool WholeWords = false;
  bool CaseSensitive = false;
  int Direction = 1;  // 0 up, 1 down
  int Scope = 0;      // 0 the whole list, 1 the selected items
  int Start = 0;      // 0 from the cursor, 1 from the beginning
};

// The options and texts kept between dialogs.
TZvListViewFindOptions& ZvListViewFindOptions();
TStringList& ZvListViewFindTexts();

class TZvListViewFindDialog : public TForm {
 public:
  explicit TZvListViewFindDialog(TComponent* AOwner);
  ~TZvListViewFindDialog() override;
  // The caller's search: its answer goes into the result label.
  std::function<UnicodeString(const UnicodeString& AText, const TZvListViewFindOptions& AOptions)> OnFind;

  TComboBox* TextCombo() const { return fText; }
  TCheckBox* WholeWordsCheck() const { return fWholeWords; }
  TCheckBox* CaseSensitiveCheck() const { return fCaseSensitive; }
  TRadioGroup* DirectionGroup() const { return fDirection; }
  TRadioGroup* ScopeGroup() const { return fScope; }
  TRadioGroup* StartGroup() const { return fStart; }
  TLabel* ResultLabel() const { return fResult; }
  TButton* FindButton() const { return fFind; }
  TButton* CloseButton() const { return fClose; }

 private:
  void FindClick(TObject* Sender);
  void CloseClick(TObject* Sender);
  void TextChange(TObject* Sender);
  void StoreOptions();
  TComboBox* fText = nullptr;
  TCheckBox *fWholeWords = nullptr, *fCaseSensitive = nullptr;
  TRadioGroup *fDirection = nullptr, *fScope = nullptr, *fStart = nullptr;
  TLabel *fResult = nullptr, *fProgressLabel = nullptr;
  TProgressBar* fProgress = nullptr;
  TButton *fFind = nullptr, *fClose = nullptr;
};

void fListViewFindDialogInitialization();
void fListViewFindDialogFinalization();

// The framework's code editor: the adapter's data-bound editor with the
// bracket pair at the caret drawn in the caption colours, incremental
// search (Ctrl+E, a panel below the editor, F3 and Ctrl+F3 for the next
// occurrence), a completion list fed by the script parser that opens by
// itself after a pause in typing, and parameter hints of the function
// whose call the caret stands in. Also the framework's names of the SQL
// highlighter and of the parameter-hint proposal.
#pragma once

#include <memory>

#include "ExtCtrls.h"
#include "uZALSynEdit.h"
#include "uZvPanel.h"

class TZvCodeComplForm;
class TZvLabel;
class TZvEdit;
class TQxParEntity;

class TZvSynSQLSyn : public TZALSynSQLSyn {
 public:
  using TZALSynSQLSyn::TZALSynSQLSyn;
};

class TZvSynCompletionProposal : public TZALSynCompletionProposal {
 public:
  using TZALSynCompletionProposal::TZALSynCompletionProposal;
};

// The strip below the editor that shows the incremental search's text.
class TZvSynEditSearchPanel : public TZvPanel {
 public:
  explicit TZvSynEditSearchPanel(TComponent* AOwner);
  void SetSearchText(const UnicodeString& AText);
  TZvLabel* lblFind = nullptr;
  TZvEdit* edSearchEdit = nullptr;
  TZvLabel* lblDescription = nullptr;
};

using TOnFilliSense = TZvEvent<void(TZvCodeComplForm* ACodeCompletionForm)>;
using TOnGetUsesStreamEvent =
    TZvEvent<void(TZvCodeComplForm* ACodeCompletionForm, const UnicodeString& ANameOfStream, TStrings* AStream)>;

class TZvCustomSynEdit : public TZALSynEdit {
 public:
  explicit TZvCustomSynEdit(TComponent* AOwner);
  ~TZvCustomSynEdit() override;

  bool CompletionEnabled() const { return fCompletionEnabled; }
  void SetCompletionEnabled(bool AValue) { fCompletionEnabled = AValue; }
  bool FastSearch() const { return fFastSearch; }
  void SetFastSearch(bool AValue) { fFastSearch = AValue; }
  bool CodeCompletion() const { return fCodeCompletion; }
  void SetCodeCompletion(bool AValue);
  bool ParamCompletion() const { return fParamCompletion; }
  void SetParamCompletion(bool AValue);
  int ISenceDelay() const { return fISenceDelay; }
  void SetISenceDelay(int AValue);
  bool BracketHighlight() const { return fBracketHighlight; }
  void SetBracketHighlight(bool AValue);
  TColor BracketFG() const { return fBracketFG; }
  TColor BracketBG() const { return fBracketBG; }
  const UnicodeString& ModuleName() const { return fModuleName; }
  void SetModuleName(const UnicodeString& AValue) { fModuleName = AValue; }
  TZvCodeComplForm* CodeCompletionForm() const { return fCodeCompletionForm; }
  TZvSynCompletionProposal* ParamProposal() const { return fISComplProp.get(); }
  TZvSynEditSearchPanel* SearchPanel() const { return fSearchPanel; }
  bool IncrementalSearching() const { return fIncrementalSearching; }
  const UnicodeString& SearchText() const { return fSearchText; }
  // The dotted qualifier chain the last completion request worked out.
  const UnicodeString& ParentChain() const { return fParent; }

  TOnFilliSense OnFilliSense;
  TOnGetUsesStreamEvent OnGetUsesStreamEvent;

  // The identifier around the caret (empty unless the character before
  // the caret belongs to one) and where it starts.
  UnicodeString GetIdentifierAtCaret(int& AWordStart) const;
  // The names before the word starting at AWordStart, joined by points,
  // without the arguments of calls and indexes.
  UnicodeString GetParentChain(int AWordStart) const;
  void UpdateCodeCompletion();
  void CodeCompletionDone(TObject* AForm, TQxParEntity* AEntity, int AIndex);
  void HideCompletion();

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void VisibleChanging() override;
  void DoOnPaintTransient(TSynTransientType ATransientType) override;
  void PaintBracketHighlight(TSynTransientType ATransientType);

 private:
  void StartISenceTimer();
  void StopISenceTimer();
  void ISenceTimerFired(TObject* Sender);
  void StartSearch();
  void StopSearch();
  void SearchStep(char16_t AKey);
  void ParamProposalExecute(SynCompletionType Kind, TObject* Sender, UnicodeString& CurrentInput, int& x, int& y,
                            bool& CanExecute);
  bool CompletionShowing() const;

  bool fCompletionEnabled = false;
  bool fFastSearch = true;
  bool fCodeCompletion = false;
  bool fParamCompletion = false;
  int fISenceDelay = 500;
  std::unique_ptr<TTimer> fISenceTimer;
  std::unique_ptr<TZvSynCompletionProposal> fISComplProp;
  TZvCodeComplForm* fCodeCompletionForm = nullptr;
  UnicodeString fParent;
  UnicodeString fModuleName;
  UnicodeString fSearchText;
  bool fIncrementalSearching = false;
  // The character the next key press brings is swallowed (Ctrl+Space;
  // Esc, Backspace and F3 of a running search).
  bool fClearKey = false;
  TZvSynEditSearchPanel* fSearchPanel = nullptr;
  bool fBracketHighlight = true;
  TColor fBracketFG = clCaptionText, fBracketBG = clActiveCaption;
};

class TZvSynEdit : public TZvCustomSynEdit {
 public:
  using TZvCustomSynEdit::TZvCustomSynEdit;
};

// The function name and caret line of the last parameter hint, shared by
// every editor of the process.
const UnicodeString& ZvSynLastHintName();
int ZvSynLastHintLine();

void uZvSynEditInitialization();
void uZvSynEditFinalization();

// The framework combo edit: the component layer's combo edit that knows
// whether the user changed its text, remembers the text before the last
// change, and completes typed text from a search its descendants give
// (the code-list combo edits): the found text is written in and the part
// the user did not type stays selected, so the next key replaces it.
// Also the two routines for comma-separated texts the combo edits share.
#pragma once

#include <cstdint>

#include "iCmplZelvo.h"
#include "uZCLComboEdit.h"

struct IZvContext;

// The text before the first separator character, removed from AText with
// the separator; without one, all of AText (which becomes empty).
UnicodeString GetToken(UnicodeString& AText, const UnicodeString& ASeparators);
// For a comma-separated text, the part of the token holding the 1-based
// position APos, from the token's start through APos. AStart is the
// token's 1-based start, ALength the whole token's length. On a comma the
// answer is empty with AStart 1 and ALength 0.
UnicodeString GetPartOfTokenAtPos(const UnicodeString& AText, int APos, int& AStart, int& ALength);

class TZvCustComboEdit : public TZCLCustComboEdit {
 public:
  explicit TZvCustComboEdit(TComponent* AOwner);

  bool Complete() const { return fComplete; }
  void SetComplete(bool AValue) { fComplete = AValue; }
  uint16_t MinLengthComplete() const { return fMinLength; }
  void SetMinLengthComplete(uint16_t AValue) { fMinLength = AValue; }
  bool AutoLookUp() const { return fAutoLookUp; }
  void SetAutoLookUp(bool AValue) { fAutoLookUp = AValue; }
  TZvOnGetContextEvent OnGetContext;
  const UnicodeString& PreviousText() const { return fPreviousText; }
  bool ChangedByUser() const { return fChangedByUser; }
  // The text and identifier of the first record the last search found.
  const UnicodeString& TextFirst() const { return fTextFirst; }
  const UnicodeString& IDFirst() const { return fIDFirst; }

  // Introduced operations, in their slot order.
  virtual void ApplyTypedText() {}
  virtual bool SearchText(const UnicodeString& AText);
  virtual IRef<IZvContext> GetContext();
  // A different text: the shown one becomes the previous text.
  void SetText(const UnicodeString& AValue) override;
  virtual bool AssignDataText(const UnicodeString& AValue, bool AForce);
  virtual void ClearValue() {}
  virtual UnicodeString GetTokenAtPos(const UnicodeString& AText, int APos, int& AStart, int& ALength, bool& AFound);
  virtual void AutoComplete();
  virtual bool IsWhispererMode() { return false; }
  virtual void UpdateWhispererWindow() {}
  virtual bool ApplyCompletion(const UnicodeString& AID, bool AForce);

  // Back to the text before the last change (twice: forth again).
  void UpdatePreviousText() { SetText(fPreviousText); }

  bool IsValidChar(char16_t AKey) override;
  void BeforeExitUpdate() override;
  void Change() override;
  void Dispatch(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;

 protected:
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

  bool fComplete = true;
  uint16_t fKey = 0;
  uint16_t fMinLength = 0;
  UnicodeString fTextFirst, fIDFirst;
  bool fDoNotFindFirstValid = false;
  UnicodeString fPreviousText;
  bool fChangedByUser = false;
  UnicodeString fTextBeforeKeyDown;
  bool fWasKeyDown = false;
  bool fAutoLookUp = false;
  int fLastTextLength = 0;
};

void uZvCustComboEditInitialization();
void uZvCustComboEditFinalization();

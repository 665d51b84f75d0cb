// The masked edit: an edit whose text follows an edit mask of the
// platform's grammar (required and optional digits, letters, letters or
// digits, any characters; case conversion; literals kept in the text or
// dropped; a blank character of one's own). The rules stand in
// docs/contracts/controls.md (E7, E8).
#pragma once

#include <vector>

#include "StdCtrls.h"

ZRL_DECLARE_EXCEPTION(EDBEditError, Exception);

// The user meets it on leaving an edit whose mask is not filled in.
inline constexpr const char16_t* SMaskEditErr = u"Neplatná vstupní hodnota. Změny zrušíte klávesou Esc.";

// One position of a parsed mask.
struct TZvMaskPosition {
  enum TKind { mkLiteral, mkDigit, mkDigitSign, mkLetter, mkAlnum, mkAny } Kind = mkLiteral;
  bool Required = false;
  char16_t Literal = 0;
  // 0 none, 1 upper case, 2 lower case.
  int Case = 0;
};

// An edit mask split into its positions and its two settings.
class TZvEditMask {
 public:
  TZvEditMask() = default;
  explicit TZvEditMask(const UnicodeString& AMask);
  bool Empty() const { return fPositions.empty(); }
  int Length() const { return static_cast<int>(fPositions.size()); }
  const TZvMaskPosition& Position(int I) const { return fPositions[I]; }
  bool IsLiteral(int I) const { return fPositions[I].Kind == TZvMaskPosition::mkLiteral; }
  bool SaveLiterals() const { return fSaveLiterals; }
  char16_t Blank() const { return fBlank; }
  // The character as the position takes it (case converted); 0 when the
  // position refuses it.
  char16_t Accept(int I, char16_t AChar) const;
  // The shown text of a value (setting Text) and the value of a shown text.
  UnicodeString EditTextOf(StringView AText) const;
  UnicodeString TextOf(StringView AEditText) const;
  // The shown text with every position blank.
  UnicodeString BlankText() const;
  // The first required position left blank; -1 for none.
  int FirstMissing(StringView AEditText) const;

 private:
  std::vector<TZvMaskPosition> fPositions;
  bool fSaveLiterals = true;
  char16_t fBlank = u'_';
};

class TCustomMaskEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;

  const UnicodeString& EditMask() const { return fMaskText; }
  // A new mask keeps the value (Text) as far as the new mask takes it.
  void SetEditMask(const UnicodeString& AValue);
  bool IsMasked() const { return !fMask.Empty(); }
  // The shown text, blanks and literals included.
  const UnicodeString& EditText() const { return fEdit.Text(); }
  void SetEditText(const UnicodeString& AValue);
  // The value: literals only when the mask keeps them, blanks as spaces,
  // trimmed at the right. (TControl::Text answers the shown text.)
  UnicodeString Text() const;
  void SetText(const UnicodeString& AValue) override;
  // Raises EDBEditError when a required position is blank (the caret
  // goes there).
  virtual void ValidateEdit();
  // A caret on an editable position, one character selected.
  void CheckCursor();
  // Back to the text last set by code, when modified.
  virtual void Reset();
  // Asked before every change by the user (typing, deleting, cut, paste,
  // clear, undo); false drops the change.
  virtual bool EditCanModify() { return true; }
  const TZvEditMask& Mask() const { return fMask; }

  void DefaultHandler(TMessage& Message) override;

 protected:
  // Typing one character at the caret; false when refused.
  bool TypeChar(char16_t AChar);
  // The positions of [AStart, AEnd) blank (literals stay).
  void BlankRange(int AStart, int AEnd);
  int NextEditable(int APos) const;
  int PrevEditable(int APos) const;

 private:
  UnicodeString fMaskText;
  TZvEditMask fMask;
  UnicodeString fOldValue;
};

class TMaskEdit : public TCustomMaskEdit {
 public:
  using TCustomMaskEdit::TCustomMaskEdit;
};

// The editor pack's highlighter base: a line scanner that hands out tokens
// one after another, each with the attribute (colours and font style) it is
// drawn in, and a range state carried from line to line so that constructs
// spanning lines (block comments) colour the lines after their start.
#pragma once

#include <memory>
#include <vector>

#include "Canvas.h"
#include "Classes.h"
#include "Graphics.h"

// The default attributes a highlighter answers by index.
enum : int {
  SYN_ATTR_COMMENT = 0,
  SYN_ATTR_IDENTIFIER = 1,
  SYN_ATTR_KEYWORD = 2,
  SYN_ATTR_STRING = 3,
  SYN_ATTR_WHITESPACE = 4,
  SYN_ATTR_SYMBOL = 5,
};

// How one kind of token is drawn; clNone leaves the editor's colour.
class TSynHighlighterAttributes : public TPersistent {
 public:
  explicit TSynHighlighterAttributes(const UnicodeString& AName) : fName(AName) {}
  const UnicodeString& Name() const { return fName; }
  TColor Foreground() const { return fForeground; }
  void SetForeground(TColor AValue) { fForeground = AValue; }
  TColor Background() const { return fBackground; }
  void SetBackground(TColor AValue) { fBackground = AValue; }
  TFontStyles Style() const { return fStyle; }
  void SetStyle(TFontStyles AValue) { fStyle = AValue; }
  void Assign(TPersistent* ASource) override;

 private:
  UnicodeString fName;
  TColor fForeground = clNone;
  TColor fBackground = clNone;
  TFontStyles fStyle;
};

class TSynCustomHighlighter : public TComponent {
 public:
  explicit TSynCustomHighlighter(TComponent* AOwner);
  ~TSynCustomHighlighter() override;

  // Scanning: SetLine, then Next until GetEol. Positions are 0-based
  // offsets into the line.
  virtual void SetLine(const UnicodeString& ALine, int ALineNumber);
  virtual void Next() = 0;
  bool GetEol() const { return fTokenPos >= static_cast<int>(fLine.size()); }
  UnicodeString GetToken() const { return fLine.substr(fTokenPos, fRun - fTokenPos); }
  int GetTokenPos() const { return fTokenPos; }
  int GetTokenLen() const { return fRun - fTokenPos; }
  virtual TSynHighlighterAttributes* GetTokenAttribute() = 0;
  virtual TSynHighlighterAttributes* GetDefaultAttribute(int AIndex) = 0;

  // The state at the end of the scanned part, to start the next line with.
  virtual int GetRange() const { return 0; }
  virtual void SetRange(int AValue) {}
  virtual void ResetRange() {}

  // Characters of identifiers (letters, digits and "_" unless a
  // highlighter says otherwise).
  virtual bool IsIdentChar(char16_t AChar) const;
  virtual bool IsWordBreakChar(char16_t AChar) const;

  int AttrCount() const { return static_cast<int>(fAttributes.size()); }
  TSynHighlighterAttributes* Attribute(int AIndex) const { return fAttributes[AIndex].get(); }
  // Raised by DefHighlightChange after the attributes were changed; the
  // editors that use the highlighter repaint.
  TZvNotifyEvent OnChange;
  void DefHighlightChange();

 protected:
  TSynHighlighterAttributes* AddAttribute(const UnicodeString& AName);
  UnicodeString fLine;
  int fRun = 0;
  int fTokenPos = 0;
  int fLineNumber = 0;

 private:
  std::vector<std::unique_ptr<TSynHighlighterAttributes>> fAttributes;
};

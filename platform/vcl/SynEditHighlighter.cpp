#include "SynEditHighlighter.h"

#include <unicode/uchar.h>

void TSynHighlighterAttributes::Assign(TPersistent* ASource) {
  if (auto* src = dynamic_cast<TSynHighlighterAttributes*>(ASource)) {
    fForeground = src->fForeground;
    fBackground = src->fBackground;
    fStyle = src->fStyle;
    return;
  }
  TPersistent::Assign(ASource);
}

TSynCustomHighlighter::TSynCustomHighlighter(TComponent* AOwner) : TComponent(AOwner) {}
TSynCustomHighlighter::~TSynCustomHighlighter() = default;

void TSynCustomHighlighter::SetLine(const UnicodeString& ALine, int ALineNumber) {
  fLine = ALine;
  fLineNumber = ALineNumber;
  fRun = 0;
  fTokenPos = 0;
  Next();
}

// Letters beyond ASCII by their Unicode class, not by the C library's: that
// one follows the locale the loading process set, and in the "C" locale no
// Czech letter would be one.
bool TSynCustomHighlighter::IsIdentChar(char16_t AChar) const {
  return AChar == u'_' || (AChar >= u'0' && AChar <= u'9') || (AChar >= u'a' && AChar <= u'z') ||
         (AChar >= u'A' && AChar <= u'Z') || (AChar >= 0xC0 && u_isalpha(static_cast<UChar32>(AChar)));
}

bool TSynCustomHighlighter::IsWordBreakChar(char16_t AChar) const { return !IsIdentChar(AChar); }

TSynHighlighterAttributes* TSynCustomHighlighter::AddAttribute(const UnicodeString& AName) {
  fAttributes.push_back(std::make_unique<TSynHighlighterAttributes>(AName));
  return fAttributes.back().get();
}

void TSynCustomHighlighter::DefHighlightChange() {
  if (OnChange) OnChange(this);
}

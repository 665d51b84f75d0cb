#include "Mask.h"

#include <algorithm>

#include "Clipbrd.h"

namespace {

bool IsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

bool IsLetter(char16_t C) { return AnsiUpperCase(UnicodeString(1, C)) != AnsiLowerCase(UnicodeString(1, C)); }

// The mask's fields: the last two ";"-separated fields not escaped by "\".
std::vector<UnicodeString> SplitFields(const UnicodeString& S) {
  std::vector<UnicodeString> fields(1);
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] == u'\\' && i + 1 < S.size()) {
      fields.back() += S[i];
      fields.back() += S[++i];
    } else if (S[i] == u';') {
      fields.emplace_back();
    } else {
      fields.back() += S[i];
    }
  }
  // Only the last two separators divide; earlier ones belong to the mask.
  while (fields.size() > 3) {
    fields[0] += u";" + fields[1];
    fields.erase(fields.begin() + 1);
  }
  return fields;
}

}  // namespace

TZvEditMask::TZvEditMask(const UnicodeString& AMask) {
  std::vector<UnicodeString> fields = SplitFields(AMask);
  if (fields.size() > 1 && !fields[1].empty()) fSaveLiterals = fields[1][0] != u'0';
  if (fields.size() > 2 && !fields[2].empty()) fBlank = fields[2][0];
  const UnicodeString& m = fields[0];
  int caseMode = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    char16_t c = m[i];
    TZvMaskPosition p;
    p.Case = caseMode;
    switch (c) {
      case u'!': continue;  // blanks leading rather than trailing: no effect on the positions
      case u'>': caseMode = 1; continue;
      case u'<':
        if (i + 1 < m.size() && m[i + 1] == u'>') {
          caseMode = 0;
          ++i;
        } else {
          caseMode = 2;
        }
        continue;
      case u'\\':
        if (i + 1 < m.size()) c = m[++i];
        p.Kind = TZvMaskPosition::mkLiteral;
        p.Literal = c;
        break;
      case u'0': p.Kind = TZvMaskPosition::mkDigit, p.Required = true; break;
      case u'9': p.Kind = TZvMaskPosition::mkDigit; break;
      case u'#': p.Kind = TZvMaskPosition::mkDigitSign; break;
      case u'L': p.Kind = TZvMaskPosition::mkLetter, p.Required = true; break;
      case u'l': p.Kind = TZvMaskPosition::mkLetter; break;
      case u'A': p.Kind = TZvMaskPosition::mkAlnum, p.Required = true; break;
      case u'a': p.Kind = TZvMaskPosition::mkAlnum; break;
      case u'C': p.Kind = TZvMaskPosition::mkAny, p.Required = true; break;
      case u'c': p.Kind = TZvMaskPosition::mkAny; break;
      // Unescaped, the date and time separators of the settings: a mask
      // written once shows the separators its dates and times are written with.
      case u'/': p.Kind = TZvMaskPosition::mkLiteral, p.Literal = GlobalFormatSettings().DateSeparator; break;
      case u':': p.Kind = TZvMaskPosition::mkLiteral, p.Literal = GlobalFormatSettings().TimeSeparator; break;
      default: p.Kind = TZvMaskPosition::mkLiteral, p.Literal = c; break;
    }
    fPositions.push_back(p);
  }
}

char16_t TZvEditMask::Accept(int I, char16_t C) const {
  const TZvMaskPosition& p = fPositions[I];
  bool ok = false;
  switch (p.Kind) {
    case TZvMaskPosition::mkLiteral: return 0;
    case TZvMaskPosition::mkDigit: ok = IsDigit(C); break;
    case TZvMaskPosition::mkDigitSign: ok = IsDigit(C) || C == u'+' || C == u'-'; break;
    case TZvMaskPosition::mkLetter: ok = IsLetter(C); break;
    case TZvMaskPosition::mkAlnum: ok = IsLetter(C) || IsDigit(C); break;
    case TZvMaskPosition::mkAny: ok = C >= 0x20; break;
  }
  if (!ok) return 0;
  if (p.Case == 1) return AnsiUpperCase(UnicodeString(1, C))[0];
  if (p.Case == 2) return AnsiLowerCase(UnicodeString(1, C))[0];
  return C;
}

UnicodeString TZvEditMask::BlankText() const {
  UnicodeString r;
  for (const TZvMaskPosition& p : fPositions) r += p.Kind == TZvMaskPosition::mkLiteral ? p.Literal : fBlank;
  return r;
}

UnicodeString TZvEditMask::EditTextOf(StringView AText) const {
  UnicodeString r = BlankText();
  int pos = 0, n = Length();
  for (char16_t ch : AText) {
    bool consumed = false;
    while (pos < n && IsLiteral(pos)) {
      if (fSaveLiterals && ch == fPositions[pos].Literal) {
        ++pos;
        consumed = true;
        break;
      }
      ++pos;
    }
    if (consumed) continue;
    if (pos >= n) break;
    if (char16_t a = Accept(pos, ch)) {
      r[pos++] = a;
    } else if (ch == u' ' || ch == fBlank) {
      ++pos;  // a space stands for a blank position
    }
    // Any other character the position refuses is dropped.
  }
  return r;
}

UnicodeString TZvEditMask::TextOf(StringView AEditText) const {
  UnicodeString r;
  for (int i = 0; i < Length() && i < static_cast<int>(AEditText.size()); ++i) {
    if (IsLiteral(i)) {
      if (fSaveLiterals) r += AEditText[i];
      continue;
    }
    r += AEditText[i] == fBlank ? u' ' : AEditText[i];
  }
  while (!r.empty() && r.back() == u' ') r.pop_back();
  return r;
}

int TZvEditMask::FirstMissing(StringView AEditText) const {
  for (int i = 0; i < Length(); ++i)
    if (fPositions[i].Required && (i >= static_cast<int>(AEditText.size()) || AEditText[i] == fBlank)) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// TCustomMaskEdit

void TCustomMaskEdit::SetEditMask(const UnicodeString& AValue) {
  UnicodeString value = Text();
  fMaskText = AValue;
  fMask = TZvEditMask(AValue);
  fEdit.MaxLength = fMask.Empty() ? 0 : fMask.Length();
  fText.clear();  // the shown text is formed again even for the same value
  SetText(value);
}

UnicodeString TCustomMaskEdit::Text() const { return IsMasked() ? fMask.TextOf(fEdit.Text()) : fEdit.Text(); }

void TCustomMaskEdit::SetText(const UnicodeString& AValue) {
  UnicodeString shown = IsMasked() ? fMask.EditTextOf(AValue) : AValue;
  fOldValue = shown;
  TCustomEdit::SetText(shown);
}

void TCustomMaskEdit::SetEditText(const UnicodeString& AValue) {
  if (!IsMasked()) {
    SetText(AValue);
    return;
  }
  UnicodeString shown = fMask.BlankText();
  for (int i = 0; i < fMask.Length() && i < static_cast<int>(AValue.size()); ++i)
    if (!fMask.IsLiteral(i))
      if (char16_t a = fMask.Accept(i, AValue[i])) shown[i] = a;
  fOldValue = shown;
  TCustomEdit::SetText(shown);
}

void TCustomMaskEdit::ValidateEdit() {
  if (!IsMasked()) return;
  int missing = fMask.FirstMissing(fEdit.Text());
  if (missing < 0) return;
  Perform(EM_SETSEL, static_cast<WPARAM>(missing), missing);
  throw EDBEditError(SMaskEditErr);
}

int TCustomMaskEdit::NextEditable(int APos) const {
  while (APos < fMask.Length() && fMask.IsLiteral(APos)) ++APos;
  return APos;
}

int TCustomMaskEdit::PrevEditable(int APos) const {
  for (int p = APos - 1; p >= 0; --p)
    if (!fMask.IsLiteral(p)) return p;
  return -1;
}

void TCustomMaskEdit::CheckCursor() {
  if (!IsMasked()) return;
  if (fEdit.SelEnd() > fEdit.SelStart()) return;
  int p = NextEditable(fEdit.Caret());
  if (p >= fMask.Length()) p = PrevEditable(fMask.Length());
  if (p < 0) return;
  Perform(EM_SETSEL, static_cast<WPARAM>(p), p + 1);
}

void TCustomMaskEdit::Reset() {
  if (!fEdit.Modified) return;
  UnicodeString old = fOldValue;
  fText.clear();
  TCustomEdit::SetText(old);
}

void TCustomMaskEdit::BlankRange(int AStart, int AEnd) {
  UnicodeString repl = fEdit.Text().substr(AStart, AEnd - AStart);
  for (int i = AStart; i < AEnd; ++i)
    if (!fMask.IsLiteral(i)) repl[i - AStart] = fMask.Blank();
  fEdit.SetSel(AStart, AEnd);
  fEdit.ReplaceSel(repl, true, false);
  fEdit.SetSel(AStart, AStart);
}

bool TCustomMaskEdit::TypeChar(char16_t AChar) {
  // The character is asked first: one the mask refuses changes nothing,
  // the selection included.
  const int start = fEdit.SelStart(), end = fEdit.SelEnd();
  int p = NextEditable(start);
  char16_t a = p < fMask.Length() ? fMask.Accept(p, AChar) : 0;
  if (a) {
    if (end > start + 1) BlankRange(start, end);
    fEdit.SetSel(p, p + 1);
    fEdit.ReplaceSel(UnicodeString(1, a), true, false);
    int next = NextEditable(p + 1);
    fEdit.SetSel(next, next);
    return true;
  }
  // A literal typed ends the part being typed: at the part's start (just
  // past that literal) it is already done; else the rest of the part goes
  // blank and the caret moves past the next literal it matches.
  if (start > 0 && start == end && fMask.IsLiteral(start - 1) && fMask.Position(start - 1).Literal == AChar &&
      (start >= fMask.Length() || !fMask.IsLiteral(start)))
    return true;
  for (int q = start; q < fMask.Length(); ++q) {
    if (fMask.IsLiteral(q) && fMask.Position(q).Literal == AChar) {
      const int blankTo = std::max(q, end);
      if (blankTo > start) BlankRange(start, blankTo);
      fEdit.SetSel(q + 1, q + 1);
      return true;
    }
  }
  return false;
}

namespace {

// Whether the message is a change by the user.
bool IsUserChange(const TMessage& M) {
  switch (M.Msg) {
    case WM_CHAR: return M.WParam >= 0x20 || M.WParam == VK_BACK || M.WParam == 0x16 || M.WParam == 0x18 || M.WParam == 0x1A;
    case WM_KEYDOWN: return M.WParam == VK_DELETE || (M.WParam == VK_INSERT && (KeyDataToShiftState(static_cast<uint32_t>(M.LParam)) & 1));
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO: return true;
    default: return false;
  }
}

}  // namespace

void TCustomMaskEdit::DefaultHandler(TMessage& Message) {
  if (IsUserChange(Message) && !fEdit.ReadOnly && !EditCanModify()) return;
  if (!IsMasked()) {
    TCustomEdit::DefaultHandler(Message);
    return;
  }
  bool changed = false;
  switch (Message.Msg) {
    case WM_CHAR: {
      char16_t ch = static_cast<char16_t>(Message.WParam);
      if (ch == 0x16 || ch == 0x18) {
        Perform(ch == 0x16 ? WM_PASTE : WM_CUT);
        return;
      }
      if (ch < 0x20 && ch != VK_BACK) break;  // Ctrl+A, copy, undo: the edit's own
      if (fEdit.ReadOnly) return;
      if (ch == VK_BACK) {
        int s = fEdit.SelStart(), e = fEdit.SelEnd();
        if (e == s) {
          s = PrevEditable(s);
          if (s < 0) return;
          e = s + 1;
        }
        BlankRange(s, e);
        changed = true;
      } else {
        UnicodeString before = fEdit.Text();
        TypeChar(ch);
        changed = fEdit.Text() != before;
        if (!changed) {
          Invalidate();
          UpdateCaret();
          return;
        }
      }
      break;
    }
    case WM_KEYDOWN:
      if (Message.WParam == VK_ESCAPE) {
        Reset();
        return;
      }
      // Shift+Delete and Shift+Insert cut and paste through the mask.
      if ((Message.WParam == VK_DELETE || Message.WParam == VK_INSERT) &&
          (KeyDataToShiftState(static_cast<uint32_t>(Message.LParam)) & 1)) {
        Perform(Message.WParam == VK_DELETE ? WM_CUT : WM_PASTE);
        return;
      }
      if (Message.WParam == VK_DELETE) {
        if (fEdit.ReadOnly) return;
        int s = fEdit.SelStart(), e = fEdit.SelEnd();
        if (e == s) {
          s = NextEditable(s);
          if (s >= fMask.Length()) return;
          e = s + 1;
        }
        int caret = fEdit.SelStart();
        BlankRange(s, e);
        fEdit.SetSel(caret, caret);
        changed = true;
        break;
      }
      TCustomEdit::DefaultHandler(Message);
      return;
    case WM_CUT:
    case WM_CLEAR:
      if (fEdit.ReadOnly || fEdit.SelEnd() == fEdit.SelStart()) return;
      if (Message.Msg == WM_CUT) {
        try {
          Clipboard()->SetAsText(fEdit.SelText());
        } catch (const EClipboardException&) {
          return;
        }
      }
      BlankRange(fEdit.SelStart(), fEdit.SelEnd());
      changed = true;
      break;
    case WM_PASTE: {
      if (fEdit.ReadOnly) return;
      UnicodeString text;
      try {
        if (!Clipboard()->HasFormat(CF_UNICODETEXT)) return;
        text = Clipboard()->AsText();
      } catch (const EClipboardException&) {
        return;
      }
      UnicodeString before = fEdit.Text();
      for (char16_t ch : text) TypeChar(ch);
      changed = fEdit.Text() != before;
      if (!changed) return;
      break;
    }
    default:
      TCustomEdit::DefaultHandler(Message);
      return;
  }
  if (changed) {
    NotifyChange();
  } else {
    TCustomEdit::DefaultHandler(Message);
  }
}

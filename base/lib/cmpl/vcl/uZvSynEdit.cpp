/*
 * Extends a syntax editor with incremental search, a code completion list, a parameter hint and
 * highlighting of bracket pairs. KeyDown sees a key first and may set fClearKey, which makes
 * KeyPress swallow the character that follows; KeyUp then refreshes the list or starts a delay
 * timer. Timer and KeyUp both lead to UpdateCodeCompletion, which filters the list by the text
 * around the caret, and the chosen entry comes back through CodeCompletionDone. While a search
 * runs, typed characters go to SearchStep instead of the text. The last parameter hint is kept
 * once for all editors.
 */
#include "uZvSynEdit.h"

#include <cmath>

#include "TypInfo.h"
#include "fISCodeCompletionForm.h"
#include "iZRLStrings.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvListBox.h"

namespace {
int gZvSynEditStarts = 0;
// The last parameter hint: its function and caret line, for every editor.
UnicodeString gLastHintName;
// No caret line equals -1, so the first hint request always counts as a change.
int gLastHintLine = -1;

constexpr TShiftState kZvSynShift = 1, kZvSynAlt = 2, kZvSynCtrl = 4;
constexpr uint16_t kZvSynVkCancel = 0x03, kZvSynVkF3 = 0x72, kZvSynVkPeriod = 190, kZvSynVkE = u'E';
constexpr int kZvSynSearchPanelHeight = 27;
constexpr int kZvSynCompletionRowHeight = 16;
// Passed to SearchStep in place of a typed character: it leaves the search text alone and moves on
// to the next hit.
constexpr char16_t kZvSynFindNext = 1;

bool IsBracketChar(char16_t c) { return UnicodeString(u"()<>[]{}").find(c) != UnicodeString::npos; }

// Points, square brackets and angle brackets count as part of a name, so the text before the
// parenthesis in "TList<T>.Add(" is taken as one name.
bool IsNameChar(char16_t c) {
  return c == u'.' || (c >= u'0' && c <= u'9') || c == u'<' || c == u'>' || (c >= u'a' && c <= u'z') ||
         (c >= u'A' && c <= u'Z') || c == u'[' || c == u']' || c == u'_';
}

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Moves AIndex (1-based, on the closing character) to its opening partner;
// 0 when the group is not closed within the line.
int SkipGroupBack(const UnicodeString& ALine, int AIndex, char16_t AOpen, char16_t AClose) {
  // The scan begins on the closing character, so depth is 1 after the first step. In "f(a(b))"
  // from column 7 it goes 1, 2, then 1 at column 4 and 0 at column 2, which is returned.
  int depth = 0;
  for (int i = AIndex; i >= 1; --i) {
    if (ALine[i - 1] == AClose) ++depth;
    else if (ALine[i - 1] == AOpen && --depth == 0) return i;
  }
  return 0;
}
}  // namespace

// ---------------------------------------------------------------------------
// Search panel

TZvSynEditSearchPanel::TZvSynEditSearchPanel(TComponent* AOwner) : TZvPanel(AOwner) {
  SetName(u"SynEditSearchPanel");
  SetCaption(u"");
  SetAlign(alBottom);
  // Without a height the panel takes no room until StartSearch gives it a parent and its real
  // height.
  SetHeight(0);
  lblFind = new TZvLabel(this);
  lblFind->SetName(u"lblFind");
  lblFind->SetParent(this);
  lblFind->SetBounds(16, 8, 50, 13);
  lblFind->SetCaption(u"Vyhledat:");
  edSearchEdit = new TZvEdit(this);
  edSearchEdit->SetName(u"edSearchEdit");
  edSearchEdit->SetParent(this);
  edSearchEdit->SetBounds(70, 4, 100, 21);
  // The box only displays the search text. Keys stay with the editor, whose KeyPress feeds
  // SearchStep, so the box must not take the focus.
  edSearchEdit->SetEnabled(false);
  edSearchEdit->SetTabStop(false);
  edSearchEdit->SetText(u"");
  lblDescription = new TZvLabel(this);
  lblDescription->SetName(u"lblDescription");
  lblDescription->SetParent(this);
  lblDescription->SetBounds(180, 8, 258, 13);
  lblDescription->SetCaption(u"(Esc - ukončit hledání, Ctrl+F3 - přejít na další výskyt)");
}

void TZvSynEditSearchPanel::SetSearchText(const UnicodeString& AText) { edSearchEdit->SetText(AText); }

// ---------------------------------------------------------------------------
// Construction

TZvCustomSynEdit::TZvCustomSynEdit(TComponent* AOwner) : TZALSynEdit(AOwner) {
  // The proposal gets no owner: the unique_ptr alone holds it, and the destructor releases it. The
  // completion form and the search panel below are given this editor as owner instead.
  fISComplProp = std::make_unique<TZvSynCompletionProposal>(nullptr);
  fISComplProp->SetEditor(this);
  fISComplProp->OnExecute = [this](SynCompletionType k, TObject* s, UnicodeString& in, int& x, int& y, bool& can) {
    ParamProposalExecute(k, s, in, x, y, can);
  };
  fISComplProp->SetDefaultType(ctParams);
  fISComplProp->SetOptions(TSynCompletionOptions{scoLimitToMatchedText, scoUseBuiltInTimer});
  fISComplProp->SetEndOfTokenChr(u"()[]. ");
  fISComplProp->SetTriggerChars(u"(");
  fISComplProp->SetShortCut(VK_SPACE, kZvSynCtrl | kZvSynShift);

  fCodeCompletionForm = new TZvCodeComplForm(this);
  fCodeCompletionForm->OnCompletion = [this](TObject* f, TQxParEntity* e, int i) { CodeCompletionDone(f, e, i); };
  // The editor's own event is tested at the time of the call, so a handler may be assigned after
  // construction or not at all.
  fCodeCompletionForm->OnGetUsesStreamEvent() = [this](const UnicodeString& AName, TStrings* AStream) {
    if (OnGetUsesStreamEvent) OnGetUsesStreamEvent(fCodeCompletionForm, AName, AStream);
  };

  fSearchPanel = new TZvSynEditSearchPanel(this);
}

TZvCustomSynEdit::~TZvCustomSynEdit() {
  // The timer and the proposal hold handlers that capture this editor. They are released here,
  // while its other members are still alive.
  HideCompletion();
  fISenceTimer.reset();
  fISComplProp.reset();
}

void TZvCustomSynEdit::SetCodeCompletion(bool AValue) {
  fCodeCompletion = AValue;
  // The flag has to be set first, because StopISenceTimer reads it to decide whether the timer is
  // only stopped or also freed.
  StopISenceTimer();
}
void TZvCustomSynEdit::SetParamCompletion(bool AValue) {
  fParamCompletion = AValue;
  StopISenceTimer();
}
void TZvCustomSynEdit::SetISenceDelay(int AValue) {
  fISenceDelay = AValue;
  // A countdown under way is dropped; the new delay takes effect with the next StartISenceTimer.
  StopISenceTimer();
}
void TZvCustomSynEdit::SetBracketHighlight(bool AValue) {
  fBracketHighlight = AValue;
  Invalidate();
}

bool TZvCustomSynEdit::CompletionShowing() const {
  return fCodeCompletionForm && fCodeCompletionForm->Visible();
}

void TZvCustomSynEdit::HideCompletion() {
  if (fCodeCompletionForm) fCodeCompletionForm->Hide();
}

// ---------------------------------------------------------------------------
// Keys

void TZvCustomSynEdit::StartSearch() {
  fSearchPanel->SetParent(Parent());
  fSearchPanel->SetHeight(kZvSynSearchPanelHeight);
  fIncrementalSearching = true;
  fSearchText.clear();
  fSearchPanel->SetSearchText(fSearchText);
}

void TZvCustomSynEdit::StopSearch() {
  // The search text is left in place, which lets Ctrl+F3 take up the same search later.
  fIncrementalSearching = false;
  fSearchPanel->SetHeight(0);
  fSearchPanel->SetParent(nullptr);
}

void TZvCustomSynEdit::SearchStep(char16_t AKey) {
  // The whole last character goes: an emoji's two halves together, so that
  // no half of one is left to search for and to select.
  auto dropLast = [this] { fSearchText.resize(ZRLString::WholeCharEdge(fSearchText, fSearchText.size() - 1)); };
  if (AKey == VK_BACK) {
    // dropLast computes size() - 1 and so needs a text that is not empty; a single unit or none is
    // simply cleared.
    if (fSearchText.size() < 2) fSearchText.clear();
    else dropLast();
  } else if (AKey != kZvSynFindNext) {
    // Control characters (Ctrl with a letter) are no part of a search.
    if (AKey < 32) return;
    fSearchText += AKey;
    // A character of two halves comes as two; the search waits for the
    // second, so that it never selects half of a character.
    if (AKey >= 0xD800 && AKey <= 0xDBFF) {
      fSearchPanel->SetSearchText(fSearchText);
      return;
    }
  }
  bool found = false;
  // An exception in here counts as no match, so the character just typed is dropped again below.
  try {
    // Both sides are upper-cased to ignore case. The index found in the copy is used on the real
    // text, which relies on the conversion keeping the length.
    const UnicodeString text = AnsiUpperCase(Text());
    const UnicodeString needle = AnsiUpperCase(fSearchText);
    // A typed character may extend the present hit, so the search starts at the selection itself;
    // a step to the next hit starts one further. With a hit at 10, typing searches from 10 and F3
    // from 11. The search does not wrap round to the top.
    const size_t from = static_cast<size_t>(SelStart() + (AKey == kZvSynFindNext ? 1 : 0));
    const size_t at = from <= text.size() ? text.find(needle, from) : UnicodeString::npos;
    if (!needle.empty() && at != UnicodeString::npos) {
      const int start = static_cast<int>(at);
      const TBufferCoord b = CharIndexToRowCol(start);
      const TBufferCoord e = CharIndexToRowCol(start + static_cast<int>(needle.size()));
      // The caret goes to the end of the hit while the selection begins at its start, where the
      // next call begins to look.
      SetCaretAndSelection(e, b, e);
      found = true;
    }
  } catch (...) {
    found = false;
  }
  // A character that leads nowhere is not kept (a shorter text after
  // Backspace always matches where the longer one did).
  if (!found && AKey != kZvSynFindNext && AKey != VK_BACK && !fSearchText.empty()) dropLast();
  fSearchPanel->SetSearchText(fSearchText);
}

void TZvCustomSynEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Only Shift, Alt and Ctrl are kept, so that other state bits cannot spoil the exact comparisons
  // below.
  const TShiftState mods = Shift & (kZvSynShift | kZvSynAlt | kZvSynCtrl);
  // Ctrl+Space asks for completion, which KeyUp carries out. The space it would type is swallowed
  // in KeyPress.
  if (Key == VK_SPACE && mods == kZvSynCtrl) fClearKey = true;
  if (fFastSearch) {
    if (Key == kZvSynVkE && mods == kZvSynCtrl) {
      StartSearch();
      Key = 0;
      fClearKey = true;
      return;
    }
    // Resumes a search that was ended. The key is not consumed here: the switch below handles it
    // as F3 and moves to the next hit.
    if (Key == kZvSynVkF3 && mods == kZvSynCtrl && !fSearchText.empty() && !fIncrementalSearching) {
      fIncrementalSearching = true;
      fSearchPanel->SetHeight(kZvSynSearchPanelHeight);
    }
    if (fIncrementalSearching) {
      fSearchPanel->SetHeight(kZvSynSearchPanelHeight);
      switch (Key) {
        case kZvSynVkCancel:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
          // These keys end the search, but only Escape is consumed. An arrow key, for example,
          // goes on and also moves the caret.
          StopSearch();
          if (Key == VK_ESCAPE) {
            Key = 0;
            fClearKey = true;  // the Esc character is no typing either
            return;
          }
          break;
        case VK_BACK:
          Key = 0;
          // Backspace also arrives in KeyPress as character 8, equal to VK_BACK. Without the flag
          // SearchStep would run twice and remove two characters.
          fClearKey = true;
          SearchStep(VK_BACK);
          return;
        case kZvSynVkF3:
          Key = 0;
          // fClearKey stays unset because F3 types no character; the flag would swallow the next
          // real one.
          SearchStep(kZvSynFindNext);
          return;
        default: break;
      }
    }
  }
  if (fCompletionEnabled && !ComponentState().Contains(csDesigning)) {
    StopISenceTimer();
    if (CompletionShowing()) {
      TZvListBox* list = fCodeCompletionForm->ListBox();
      // The rows that fit set the page step: a list 100 pixels high gives 6.25, rounded to 6. Both
      // page keys move by at least one row and stop at the ends of the list.
      const int rows = static_cast<int>(std::nearbyint(static_cast<double>(list->Height()) / kZvSynCompletionRowHeight));
      const int count = list->Count();
      const int index = list->ItemIndex();
      bool taken = true;
      switch (Key) {
        case VK_DOWN:
          if (index + 1 < count) list->SetItemIndex(index + 1);
          break;
        case VK_NEXT: list->SetItemIndex(std::min(count - 1, index + std::max(1, rows))); break;
        case VK_UP:
          // Up on the first row, or with no row selected, closes the list.
          if (index <= 0) HideCompletion();
          else list->SetItemIndex(index - 1);
          break;
        case VK_PRIOR: list->SetItemIndex(std::max(0, index - std::max(1, rows))); break;
        case VK_RETURN:
          fCodeCompletionForm->DoCompletion();
          HideCompletion();
          // Return has picked an entry, so its character must not reach the editor as well.
          fClearKey = true;
          break;
        case VK_ESCAPE:
          HideCompletion();
          fClearKey = true;
          break;
        // Other keys, such as letters, go on to the editor; KeyUp then filters the open list
        // again.
        default: taken = false; break;
      }
      if (taken) {
        Key = 0;
        return;
      }
    }
  }
  TZALSynEdit::KeyDown(Key, Shift);
}

void TZvCustomSynEdit::KeyPress(char16_t& Key) {
  if (fClearKey) {
    // The flag covers a single character and is taken back at once.
    fClearKey = false;
    Key = 0;
    return;
  }
  if (fIncrementalSearching) {
    if (Key == 27) {
      Key = 0;
      return;
    }
    SearchStep(Key);
    Key = 0;
    return;
  }
  TZALSynEdit::KeyPress(Key);
}

void TZvCustomSynEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  TZALSynEdit::KeyUp(Key, Shift);
  if (!fCompletionEnabled || ComponentState().Contains(csDesigning) || fIncrementalSearching) return;
  // The keys that move through the list must not refilter it on release, which could upset the row
  // just chosen.
  if (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN || Key == 0) return;
  const TShiftState mods = Shift & (kZvSynShift | kZvSynAlt | kZvSynCtrl);
  // Each key release restarts the delay, so the timer fires only after a pause in typing.
  StopISenceTimer();
  // Codes above 64 begin with the letter A and count only without modifiers. The period is named
  // separately so that it starts the timer with a modifier held too.
  if (Key == kZvSynVkPeriod || Key == VK_BACK || (Key > 64 && mods == 0)) StartISenceTimer();
  // An open list follows the typing at once, without waiting for the timer.
  if ((Key == VK_SPACE && mods == kZvSynCtrl) || CompletionShowing()) {
    UpdateCodeCompletion();
    Key = 0;
  }
}

void TZvCustomSynEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TZALSynEdit::MouseDown(Button, Shift, X, Y);
  // The click may have moved the caret away from the word the list was made for.
  HideCompletion();
}

void TZvCustomSynEdit::VisibleChanging() {
  TZALSynEdit::VisibleChanging();
  HideCompletion();
}

// ---------------------------------------------------------------------------
// Completion

void TZvCustomSynEdit::StartISenceTimer() {
  if (!fCompletionEnabled || !(fCodeCompletion || fParamCompletion)) return;
  // The timer is built on first need, so an editor that does not use completion carries none.
  if (!fISenceTimer) {
    fISenceTimer = std::make_unique<TTimer>(nullptr);
    fISenceTimer->SetEnabled(false);
    fISenceTimer->OnTimer = [this](TObject* s) { ISenceTimerFired(s); };
  }
  // An interval of 0 would keep a VCL timer from firing, so a delay of 0 or less becomes 1
  // millisecond.
  fISenceTimer->SetInterval(static_cast<UINT>(std::max(1, fISenceDelay)));
  fISenceTimer->SetEnabled(true);
}

void TZvCustomSynEdit::StopISenceTimer() {
  if (!fISenceTimer) return;
  fISenceTimer->SetEnabled(false);
  if (!fCompletionEnabled || !(fCodeCompletion || fParamCompletion)) fISenceTimer.reset();
}

void TZvCustomSynEdit::ISenceTimerFired(TObject*) {
  // One shot for each start. The timer is switched off directly, not through StopISenceTimer,
  // which may free it while its own handler is running.
  fISenceTimer->SetEnabled(false);
  if (fCodeCompletion) UpdateCodeCompletion();
}

UnicodeString TZvCustomSynEdit::GetIdentifierAtCaret(int& AWordStart) const {
  const UnicodeString line = LineText();
  const int x = CaretX();
  AWordStart = x;
  // Columns are 1-based, so line[x - 2] is the character before the caret. If it is no identifier
  // character the result is empty and AWordStart remains the caret column, even with a word
  // starting right there.
  if (x < 2 || x - 1 > static_cast<int>(line.size()) || !IsIdentChar(line[x - 2])) return u"";
  int s = x - 1;
  while (s > 1 && IsIdentChar(line[s - 2])) --s;
  int e = x - 1;
  while (e < static_cast<int>(line.size()) && IsIdentChar(line[e])) ++e;
  // The word is taken whole, past the caret too. In "foo.bar" with the caret at column 6, s is 5
  // and e is 7, which gives "bar".
  AWordStart = s;
  return line.substr(s - 1, e - s + 1);
}

// Walks left from the word over point-separated names, leaving out call arguments and indexes. For
// "a.b(1).c" with the word at column 8, the group is skipped to reach "b", then "a" is put in
// front, giving "a.b".
UnicodeString TZvCustomSynEdit::GetParentChain(int AWordStart) const {
  const UnicodeString line = LineText();
  UnicodeString chain;
  int x = std::min(AWordStart, static_cast<int>(line.size()) + 1);
  while (x > 1 && line[x - 2] == u'.') {
    int col = x - 2;  // the character before the point
    // An unclosed group makes SkipGroupBack return 0; col is then held at 0 and the loop ends with
    // the chain found so far.
    if (col >= 1 && line[col - 1] == u')') col = std::max(0, SkipGroupBack(line, col, u'(', u')') - 1);
    if (col >= 1 && line[col - 1] == u']') col = std::max(0, SkipGroupBack(line, col, u'[', u']') - 1);
    if (col < 1 || !IsIdentChar(line[col - 1])) break;
    int s = col;
    while (s > 1 && IsIdentChar(line[s - 2])) --s;
    const UnicodeString word = line.substr(s - 1, col - s + 1);
    chain = chain.empty() ? word : word + u"." + chain;
    x = s;
  }
  return chain;
}

void TZvCustomSynEdit::UpdateCodeCompletion() {
  TZvCodeComplForm* form = fCodeCompletionForm;
  if (!form) return;
  // The source is requested only while the list is hidden; once it is open, further keys just
  // filter it.
  if (!form->Visible() && OnFilliSense) OnFilliSense(form);
  int wordStart = CaretX();
  const UnicodeString ident = GetIdentifierAtCaret(wordStart);
  // Only the part before the caret filters. In "foo.bar" with the caret at column 6 that is "b",
  // although the identifier is "bar".
  const UnicodeString filter = ident.substr(0, static_cast<size_t>(std::max(0, CaretX() - wordStart)));
  form->SetPosition(this, RowColumnToPixels(DisplayXY()));
  fParent = GetParentChain(wordStart);
  const UnicodeString line = LineText();
  const int x = CaretX();
  // At the start of a line, or past its end, a space is assumed; it is in the accepted set, so
  // completion can open there.
  const char16_t before = (x >= 2 && x - 2 < static_cast<int>(line.size())) ? line[x - 2] : u' ';
  if (IsAsciiLetter(before) || UnicodeString(u" (.[_").find(before) != UnicodeString::npos) {
    form->SetRequiredWidth(100);
    form->CorrrectCompletion(filter, fParent, fModuleName, CaretY());
    const int count = form->ListBox()->Count();
    // An empty list closes only when there is no parent chain; after "a." it stays open.
    if (form->Visible() && count == 0 && fParent.empty()) {
      form->Hide();
    } else if (!form->Visible() && count > 0) {
      form->Show();
      // The editor needs the focus back, since its KeyDown drives the list and typing must go on.
      if (CanFocus() && !Focused()) SetFocus();
    }
  } else {
    form->Hide();
  }
}

void TZvCustomSynEdit::CodeCompletionDone(TObject*, TQxParEntity* AEntity, int) {
  if (!AEntity) return;
  int wordStart = CaretX();
  if (!GetIdentifierAtCaret(wordStart).empty()) {
    // The caret must stand at the start of the word before the delete command, so that the part
    // before the caret is replaced as well and not just what follows it.
    SetCaretXY(BufferCoord(wordStart, CaretY()));
    CommandProcessor(ecDeleteWord, 0, nullptr);
    SetCaretXY(BufferCoord(wordStart, CaretY()));
  }
  const UnicodeString text = AEntity->GetResultText();
  CommandProcessor(ecImeStr, 0, &text);
}

// Reads left from the caret to the open parenthesis of the call, counting commas on the way. In
// "Foo(a, Bar(1, 2), " the inner group is skipped, so two commas are counted, the name is "FOO"
// and index 2 marks the third parameter.
void TZvCustomSynEdit::ParamProposalExecute(SynCompletionType, TObject*, UnicodeString&, int&, int&,
                                            bool& CanExecute) {
  if (!fCompletionEnabled) {
    CanExecute = false;
    return;
  }
  const UnicodeString line = LineText();
  const int len = static_cast<int>(line.size());
  int i = std::min(CaretX() - 1, len);
  int commas = 0;
  UnicodeString name;
  while (i >= 1) {
    const char16_t c = line[i - 1];
    if (c == u',') {
      ++commas;
    } else if (c == u')') {
      // The group is passed over; the character before its "(" is looked
      // at next.
      const int open = SkipGroupBack(line, i, u'(', u')');
      if (open == 0) break;
      i = open;
    } else if (c == u'(') {
      // Blanks and other characters between the name and its parenthesis are passed over first;
      // then s stops one before the name.
      int j = i - 1;
      while (j >= 1 && !IsNameChar(line[j - 1])) --j;
      int s = j;
      while (s >= 1 && IsNameChar(line[s - 1])) --s;
      name = AnsiUpperCase(line.substr(s, j - s));
      break;
    }
    --i;
  }
  // The source is requested again only when the function or the line changes, not for each
  // parameter typed. As the remembered pair is shared, another editor's hint counts as a change as
  // well.
  if (name != gLastHintName || CaretY() != gLastHintLine) {
    if (!CompletionShowing() && OnFilliSense) OnFilliSense(fCodeCompletionForm);
    gLastHintName = name;
    gLastHintLine = CaretY();
  }
  UnicodeString params = fCodeCompletionForm->Parser()->GetParameters(name, CaretY());
  fISComplProp->ItemList()->Clear();
  // With no parameters known, the list stays empty and CanExecute keeps the value it came with.
  if (!params.empty()) {
    // Takes out the blank after each colon: "A: Integer; B: string" becomes "A:Integer; B:string".
    for (size_t p = params.find(u": "); p != UnicodeString::npos; p = params.find(u": ", p + 1)) params.erase(p + 1, 1);
    fISComplProp->ItemList()->Add(params);
    QxSetCurrentIndexOfSynPropForm(fISComplProp.get(), commas);
  }
}

// ---------------------------------------------------------------------------
// Bracket highlighting

void TZvCustomSynEdit::DoOnPaintTransient(TSynTransientType ATransientType) {
  TZALSynEdit::DoOnPaintTransient(ATransientType);
  if (fBracketHighlight) PaintBracketHighlight(ATransientType);
}

void TZvCustomSynEdit::PaintBracketHighlight(TSynTransientType ATransientType) {
  TCanvas* canvas = PaintCanvas();
  if (!canvas || SelAvail() || !Highlighter()) return;
  if (LineCount() == 0 || (LineCount() == 1 && LineText().empty() && CaretY() == 1)) return;
  TBufferCoord p = CaretXY();
  const UnicodeString line = LineText();
  const int len = static_cast<int>(line.size());
  // a is the character before the caret and b the one at it; a zero stands for a position outside
  // the line.
  const char16_t a = (p.Char >= 2 && p.Char - 2 < len) ? line[p.Char - 2] : u'\0';
  const char16_t b = (p.Char >= 1 && p.Char - 1 < len) ? line[p.Char - 1] : u'\0';
  const bool aBr = a && IsBracketChar(a), bBr = b && IsBracketChar(b);
  if (!aBr && !bBr) return;
  char16_t s = b;
  // The bracket at the caret wins. Otherwise the one before it is used and the column moves back
  // with it: in "f(x)" with the caret at column 5, p.Char becomes 4.
  if (!bBr) {
    s = a;
    --p.Char;
  }
  UnicodeString token;
  TSynHighlighterAttributes* attr = nullptr;
  // Only brackets the highlighter treats as symbols count, so one it colours as part of a string
  // or comment is left alone.
  if (!GetHighlighterAttriAtRowCol(p, token, attr) || attr != Highlighter()->GetDefaultAttribute(SYN_ATTR_SYMBOL))
    return;
  static const char16_t* kPairs[] = {u"()", u"{}", u"[]"};
  for (const char16_t* pair : kPairs) {
    if (s != pair[0] && s != pair[1]) continue;
    auto draw = [&](const TBufferCoord& APos, char16_t AChar) {
      const TPoint px = RowColumnToPixels(BufferToDisplayPos(APos));
      TColor fg, bg;
      // After painting, the highlight colours go on; in the other phase the bracket is redrawn in
      // its token's own colours, which removes the highlight.
      if (ATransientType == ttAfter) {
        fg = fBracketFG;
        bg = fBracketBG;
      } else {
        fg = attr->Foreground();
        bg = attr->Background();
      }
      // clNone means that no colour of its own is set, so the editor's colours fill in.
      if (fg == clNone) fg = Font().Color();
      if (bg == clNone) bg = Color();
      canvas->Font.Assign(&Font());
      canvas->Font.SetStyle(attr->Style());
      canvas->Font.SetColor(ColorToRGB(fg));
      canvas->Brush.SetStyle(bsSolid);
      canvas->Brush.SetColor(ColorToRGB(bg));
      canvas->FillRect(Rect(px.X, px.Y, px.X + CharWidth(), px.Y + LineHeight()));
      // The cell is already filled, so the character is drawn with a clear brush; the solid brush
      // is then restored for later painting.
      canvas->Brush.SetStyle(bsClear);
      canvas->TextOut(px.X, px.Y + 1, UnicodeString(1, AChar));
      canvas->Brush.SetStyle(bsSolid);
    };
    draw(p, s);
    const TBufferCoord partner = GetMatchingBracketEx(p);
    if (partner.Char > 0) {
      const TPoint px = RowColumnToPixels(BufferToDisplayPos(partner));
      // A partner scrolled off to the left would be drawn over the gutter, so it is left out.
      if (px.X >= Gutter().Width()) draw(partner, s == pair[0] ? pair[1] : pair[0]);
    }
    return;
  }
}

const UnicodeString& ZvSynLastHintName() { return gLastHintName; }
int ZvSynLastHintLine() { return gLastHintLine; }

void uZvSynEditInitialization() {
  if (gZvSynEditStarts++ > 0) return;
  // The custom class comes first because the next registration names it as its parent.
  TZvClassBuilder<TZvCustomSynEdit>(u"TZvCustomSynEdit", ZvClassInfo<TZALSynEdit>());
  TZvClassBuilder<TZvSynEdit>(u"TZvSynEdit", ZvClassInfo<TZvCustomSynEdit>())
      .Owned()
      .Prop(u"CompletionEnabled", &TZvSynEdit::CompletionEnabled, &TZvSynEdit::SetCompletionEnabled)
      .Default(false)
      .Prop(u"FastSearch", &TZvSynEdit::FastSearch, &TZvSynEdit::SetFastSearch)
      .Default(true)
      .Prop(u"CodeCompletion", &TZvSynEdit::CodeCompletion, &TZvSynEdit::SetCodeCompletion)
      .Default(false)
      .Prop(u"ParamCompletion", &TZvSynEdit::ParamCompletion, &TZvSynEdit::SetParamCompletion)
      .Default(false)
      .Prop(u"ISenceDelay", &TZvSynEdit::ISenceDelay, &TZvSynEdit::SetISenceDelay)
      .Default(500)
      .Prop(u"BracketHighlight", &TZvSynEdit::BracketHighlight, &TZvSynEdit::SetBracketHighlight)
      .Default(true);
  TZvClassBuilder<TZvSynSQLSyn>(u"TZvSynSQLSyn", ZvClassInfo<TZALSynSQLSyn>()).Owned();
}

void uZvSynEditFinalization() {
  if (gZvSynEditStarts == 0 || --gZvSynEditStarts > 0) return;
  // Only the last finalization gets here. It puts the shared hint back to its initial state, so a
  // later start does not find an old function name.
  gLastHintName.clear();
  gLastHintLine = -1;
}

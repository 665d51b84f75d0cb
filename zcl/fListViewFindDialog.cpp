/*
 * Builds the find dialog in code and keeps its options and earlier search texts in one static
 * state that outlives each dialog. The constructor loads the controls from that state. The Find
 * and Close buttons write the options back through StoreOptions; Find then moves the text to the
 * head of the history and hands text and options to OnFind. The searching itself is left to that
 * handler, whose answer becomes the result label.
 */
#include "fListViewFindDialog.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "StringList.h"

namespace {
struct TFindDialogState {
  TZvListViewFindOptions Options;
  std::unique_ptr<TStringList> Texts;
};
// Built on the first call, so it depends on no start-up order. Texts is a pointer so that
// finalization can free the list on its own.
TFindDialogState& FindState() {
  static TFindDialogState s;
  return s;
}

// The owner is the parent's owner, here the dialog, so AParent must already have one; ATop counts
// from the parent's top edge.
TCheckBox* FdCheckBox(TWinControl* AParent, const UnicodeString& ACaption, int ATop, bool AChecked) {
  auto* c = new TCheckBox(AParent->Owner());
  c->SetParent(AParent);
  c->SetCaption(ACaption);
  c->SetBounds(8, ATop, 280, 17);
  c->SetChecked(AChecked);
  return c;
}

TRadioGroup* FdRadioGroup(TWinControl* AParent, const UnicodeString& ACaption, const char16_t* AFirst,
                          const char16_t* ASecond, int ATop, int AIndex) {
  auto* g = new TRadioGroup(AParent);
  g->SetParent(AParent);
  g->SetCaption(ACaption);
  g->SetBounds(8, ATop, 304, 44);
  g->SetColumns(2);
  // Items go in before the index is set, because the index refers to them: Direction 1 selects the
  // second item, Dolů, and StoreOptions reads the same number back.
  g->Items()->Add(AFirst);
  g->Items()->Add(ASecond);
  g->SetItemIndex(AIndex);
  return g;
}
}  // namespace

TZvListViewFindOptions& ZvListViewFindOptions() { return FindState().Options; }

// Makes the list anew once finalization has freed it, so a reference taken before that must not be
// kept.
TStringList& ZvListViewFindTexts() {
  if (!FindState().Texts) FindState().Texts = std::make_unique<TStringList>();
  return *FindState().Texts;
}

TZvListViewFindDialog::TZvListViewFindDialog(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(u"ZvListViewFindDialog");
  SetBorderStyle(bsDialog);
  SetBounds(0, 0, 328, 340);
  const TZvListViewFindOptions& o = ZvListViewFindOptions();
  auto* caption = new TLabel(this);
  caption->SetParent(this);
  caption->SetCaption(u"Hledat:");
  caption->SetBounds(8, 8, 60, 13);
  fText = new TComboBox(this);
  fText->SetParent(this);
  fText->SetBounds(8, 24, 304, 21);
  fText->Items()->Assign(ZvListViewFindTexts());
  fText->OnChange = [this](TObject* s) { TextChange(s); };
  auto* options = new TGroupBox(this);
  options->SetParent(this);
  options->SetCaption(u"Možnosti");
  options->SetBounds(8, 52, 304, 60);
  fWholeWords = FdCheckBox(options, u"Pouze celá slova", 16, o.WholeWords);
  fCaseSensitive = FdCheckBox(options, u"Rozlišovat velikost písmen", 36, o.CaseSensitive);
  fDirection = FdRadioGroup(this, u"Směr", u"Nahoru", u"Dolů", 116, o.Direction);
  fScope = FdRadioGroup(this, u"Rozsah", u"Celý seznam", u"Vybrané údaje", 164, o.Scope);
  fStart = FdRadioGroup(this, u"Začátek", u"Od kurzoru", u"Od začátku", 212, o.Start);
  auto* bottom = new TPanel(this);
  bottom->SetParent(this);
  bottom->SetAlign(alBottom);
  bottom->SetHeight(40);
  bottom->SetCaption(u"");
  fResult = new TLabel(this);
  fResult->SetParent(bottom);
  fResult->SetBounds(8, 4, 140, 13);
  fResult->SetCaption(u"");
  fProgressLabel = new TLabel(this);
  fProgressLabel->SetParent(bottom);
  fProgressLabel->SetBounds(8, 20, 60, 13);
  fProgressLabel->SetCaption(u"");
  fProgress = new TProgressBar(this);
  fProgress->SetParent(bottom);
  fProgress->SetBounds(70, 20, 80, 13);
  fFind = new TButton(this);
  fFind->SetParent(bottom);
  fFind->SetCaption(u"Hledat");
  fFind->SetBounds(156, 8, 75, 25);
  fFind->SetDefault(true);
  fFind->OnClick = [this](TObject* s) { FindClick(s); };
  fClose = new TButton(this);
  fClose->SetParent(bottom);
  fClose->SetCaption(u"Zavřít");
  fClose->SetBounds(237, 8, 75, 25);
  fClose->SetCancel(true);
  fClose->OnClick = [this](TObject* s) { CloseClick(s); };
}

TZvListViewFindDialog::~TZvListViewFindDialog() = default;

void TZvListViewFindDialog::StoreOptions() {
  TZvListViewFindOptions& o = ZvListViewFindOptions();
  o.WholeWords = fWholeWords->Checked();
  o.CaseSensitive = fCaseSensitive->Checked();
  o.Direction = fDirection->ItemIndex();
  o.Scope = fScope->ItemIndex();
  o.Start = fStart->ItemIndex();
}

void TZvListViewFindDialog::TextChange(TObject*) { fFind->SetEnabled(!fText->Text().empty()); }

void TZvListViewFindDialog::FindClick(TObject*) {
  StoreOptions();
  const UnicodeString text = fText->Text();
  // An empty text stops here with the options already stored, but history and result label
  // untouched.
  if (text.empty()) return;
  TStringList& texts = ZvListViewFindTexts();
  // A known text is taken out before it goes to the front, so a history of a, b, c becomes c, a, b
  // after a search for c.
  const int known = texts.IndexOf(text);
  if (known >= 0) texts.Delete(known);
  texts.Insert(0, text);
  fText->Items()->Assign(texts);
  // Set again in case replacing the items disturbed the edit text.
  fText->SetText(text);
  // Without a handler the label is emptied, so an earlier answer does not linger.
  fResult->SetCaption(OnFind ? OnFind(text, ZvListViewFindOptions()) : UnicodeString());
}

void TZvListViewFindDialog::CloseClick(TObject*) {
  StoreOptions();
  Close();
}

void fListViewFindDialogInitialization() { ZvListViewFindTexts(); }

// A dialog made after this starts with an empty history and default options.
void fListViewFindDialogFinalization() {
  FindState().Texts.reset();
  FindState().Options = TZvListViewFindOptions{};
}

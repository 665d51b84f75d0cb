/*
 * Keeps a short process-wide list of help topics and shows it, a page at a time, in a modal
 * balloon. Topics enter through ZvAssistantAddText as "name=context" strings; ZvShowAssistant
 * builds the first page, sizes and places the balloon, and runs it. Page buttons post a message
 * that makes WndProc call BuildPage again, while a topic button closes the balloon and opens help.
 * The form reads the shared list afresh for each page and keeps no copy.
 */
#include "fAssistant.h"


#include "StringList.h"
#include "SysUtils.h"
#include "WinApi.h"
#include "iShowWindowsACe.h"
#include "iZCLFunc.h"
#include "uFunc.h"

namespace {

constexpr int kMaxEntries = 10, kPageSize = 5;
// A plain pointer, freed only by the unit's finalization: the module's units
// end at process exit, after the static destructors may already have run.
TStringList* gEntries = nullptr;

// Creates the list on first use, so topics can be added before the unit's initialization has run.
TStringList& Entries() {
  if (!gEntries) gEntries = new TStringList;
  return *gEntries;
}

}  // namespace

TStringList& ZvAssistantEntries() { return Entries(); }

// A name already listed keeps its place and its old context. When ten are listed, the one at index
// 9 is deleted before the insert at 0, so the count stays at ten. The name must not contain an
// equals sign, since the first one separates it from the context.
void ZvAssistantAddText(const UnicodeString& AName, int AHelpContext) {
  TStringList& list = Entries();
  if (list.IndexOfName(AName) >= 0) return;
  if (list.Count() >= kMaxEntries) list.Delete(kMaxEntries - 1);
  list.Insert(0, AName + u"=" + IntToStr(AHelpContext));
}

void ZvAssistantClear() { Entries().Clear(); }

// The bevel and the cancel button must be the first two components created: BuildPage keeps
// exactly two and deletes from the end.
TAssistantForm::TAssistantForm(TComponent* AOwner) : TZvOffice97Balloon(AOwner) {
  SetCaption(u"AssistantForm");
  SetClientSize(189, 99);
  Bevel1 = new TZvBevel(this);
  Bevel1->SetParent(this);
  Bevel1->SetShape(bsTopLine);
  Bevel1->SetBounds(8, 63, 173, 6);
  Bevel1->SetAnchors(TAnchors{akLeft, akBottom});
  btnCancel = new TZvOffice97Button(this);
  btnCancel->SetParent(this);
  btnCancel->SetBounds(92, 72, 86, 23);
  btnCancel->SetCaption(u"&Zrušit");
  btnCancel->SetColor(clZvBalloonBack);
  btnCancel->HoverFont().SetName(u"MS Shell Dlg 2");
  btnCancel->HoverFont().SetHeight(-11);
  btnCancel->HoverFont().SetColor(clWindowText);
  btnCancel->SetCancel(true);
  btnCancel->SetAnchors(TAnchors{akLeft, akBottom});
  btnCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

void TAssistantForm::CreateParams(TCreateParams& AParams) {
  TZvOffice97Balloon::CreateParams(AParams);
  CFxShowWindows::CreateModalFormParams(this, AParams);
}

TZvOffice97Button* TAssistantForm::NewButton(int AControlType, const UnicodeString& ACaption, int ATop) {
  auto* b = new TZvOffice97Button(this);
  b->SetParent(this);
  b->SetControlType(AControlType);
  b->SetBounds(7, ATop, Width() - 7 - 5, b->Height());
  b->SetAutoHeight(true);
  b->SetCaption(ACaption);
  b->SetHoverFont(b->Font());
  return b;
}

int TAssistantForm::BuildPage(int AStart) {
  // Everything but the bevel and the cancel button belongs to the last page.
  while (ComponentCount() > 2) delete Components(ComponentCount() - 1);
  TStringList& list = Entries();
  int row = 10, height = 30;
  if (AStart > 0) {
    TZvOffice97Button* prev = NewButton(TZvOffice97Button::ctPrevious, u"Zobrazit předchozí...", 10);
    // The tag carries the start index of the page to show: from a page starting at 5 it is 0.
    prev->SetTag(AStart - kPageSize);
    prev->OnClick = [this](TObject* Sender) { PageButtonClick(Sender); };
    row = prev->Height() + 20;
  }
  int i = AStart;
  for (; i < AStart + kPageSize && i < list.Count(); ++i) {
    TZvOffice97Button* topic = NewButton(TZvOffice97Button::ctTopic, list.Names(i), row);
    // The text after the equals sign must be a whole number, also for entries put in through
    // ZvAssistantEntries.
    topic->SetHelpContext(StrToInt(list.ValueFromIndex(i)));
    topic->OnClick = [this](TObject* Sender) { TopicClick(Sender); };
    row += topic->Height() + 10;
    // Row has already moved on here: a topic 20 high at row 10 gives row 40 and height 60.
    height = topic->Height() + row;
  }
  if (i < list.Count()) {
    TZvOffice97Button* next = NewButton(TZvOffice97Button::ctNext, u"Zobrazit další...", row);
    // The loop stopped at the first topic not shown, which is where the next page starts.
    next->SetTag(i);
    next->OnClick = [this](TObject* Sender) { PageButtonClick(Sender); };
    height = row + 2 * next->Height() + 20;
  }
  return height;
}

void TAssistantForm::PageButtonClick(TObject* Sender) {
  // Posted: the clicked button goes with the page it belongs to.
  PostMessageW(Handle(), WM_ZV_ASSISTANT_PAGE, 0, static_cast<LPARAM>(dynamic_cast<TControl*>(Sender)->Tag()));
}

void TAssistantForm::TopicClick(TObject* Sender) {
  auto* b = dynamic_cast<TZvOffice97Button*>(Sender);
  if (!b) return;
  // Ends the modal loop with a cancel result, so opening a topic does not count as OK for
  // ZvShowAssistant.
  SetModalResult(mrCancel);
  if (b->HelpContext() == -1)
    Application()->HelpCommand(HELP_CONTENTS, 0);
  else
    Application()->HelpCommand(HELP_CONTEXT, b->HelpContext());
}

void TAssistantForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_ZV_ASSISTANT_PAGE) {
    BuildPage(static_cast<int>(Message.LParam));
    return;
  }
  TZvOffice97Balloon::WndProc(Message);
}

bool ZvShowAssistant(TControl* AButton) {
  auto form = std::make_unique<TAssistantForm>(Application());
  // The page is built before the balloon is placed, because its height depends on the topics.
  form->SetClientSize(form->ClientWidth(), form->BuildPage(0));
  TRect r = AButton->BoundsRect();
  TPoint at = AButton->Parent() ? AButton->Parent()->ClientToScreen(TPoint{r.Left, r.Top}) : TPoint{r.Left, r.Top};
  // BoundsRect is relative to the parent, hence the conversion to screen coordinates above; the
  // rectangle is then moved by five pixels each way with its size kept.
  r = Rect(at.X + 5, at.Y + 5, at.X + 5 + r.Width(), at.Y + 5 + r.Height());
  TPoint pos = ZCLRect::GetHappyPosition(r, form->Width(), form->Height(), false);
  form->SetBounds(pos.X, pos.Y, form->Width(), form->Height());
  return ZvShowModal(form.get(), AButton) == mrOk;
}

void fAssistantInitialization() { Entries(); }

void fAssistantFinalization() {
  delete gEntries;
  gEntries = nullptr;
}

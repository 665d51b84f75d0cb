/*
 * Shows wait items in a small form that the board makes when needed and updates in place.
 * Initialization registers one board with the wait window manager; ShowBoard then compares each
 * item with what the form displays, changes what differs, repaints and lets the form handle its
 * paint messages. Board and form point at each other, and whichever side ends the pair first
 * clears the link, so neither keeps a dead pointer. The trace lines are shared under a lock.
 */
#include "fWaitWin.h"

#include <mutex>

#include "uZCLBitmap.h"
#include "uZCLImage.h"
#include "uZCLLabel.h"
#include "uZCLProgressBar.h"

namespace {

std::mutex gWaitTraceLock;
std::vector<std::string>& WaitTrace() {
  static std::vector<std::string> lines;
  return lines;
}
// Keeps the trace bounded: at 10000 lines the oldest 5000 go, and the new line makes 5001.
// WaitTrace itself takes no lock, so its callers must hold it.
void WaitTraceLine(const std::string& ALine) {
  std::lock_guard<std::mutex> g(gWaitTraceLock);
  if (WaitTrace().size() >= 10000) WaitTrace().erase(WaitTrace().begin(), WaitTrace().begin() + 5000);
  WaitTrace().push_back(ALine);
}

// The height the form gains or loses with the bar: 97 less 24 leaves a client height of 73, which
// ends just above the bar's top at 74.
constexpr int kProgressRow = 24;

IRef<TZvFormWaitWinBoard> gFormBoard;

}  // namespace

TIcon* ZvNewApplicationIcon() {
  TBitmap bitmap(32, 32);
  TCanvas& c = bitmap.Canvas();
  // Fuchsia is the mask colour: whatever the discs leave uncovered becomes transparent below, so
  // no disc may be drawn in it.
  c.Brush.SetColor(clFuchsia);
  c.FillRect(Rect(0, 0, 32, 32));
  c.Pen.SetColor(TColor(0x7F3F10));
  c.Brush.SetColor(TColor(0xC07830));
  c.Ellipse(Rect(1, 1, 31, 31));
  c.Pen.SetColor(clWhite);
  c.Brush.SetColor(clWhite);
  c.Ellipse(Rect(8, 8, 24, 24));
  c.Pen.SetColor(TColor(0xC07830));
  c.Brush.SetColor(TColor(0xC07830));
  c.Ellipse(Rect(12, 12, 20, 20));
  bitmap.SetTransparentMode(tmFixed);
  bitmap.SetTransparentColor(clFuchsia);
  bitmap.SetTransparent(true);
  auto* icon = new TIcon;
  TZvBitmap::ConvertBitmapToIcon(&bitmap, icon);
  return icon;
}

IRef<TZvFormWaitWinBoard> ZvFormWaitWinBoard() { return gFormBoard; }

void fWaitWinInitialization() {
  // The framework's icon is the application's: every desktop window shows it.
  TApplication::SetIconMaker([](TIcon& AIcon) {
    std::unique_ptr<TIcon> icon(ZvNewApplicationIcon());
    // The image is copied because the temporary icon is freed at the end of this call.
    if (const TZvIconImage* image = icon->Image()) AIcon.SetImage(std::make_unique<TZvIconImage>(*image));
  });
  gFormBoard = MakeObj<TZvFormWaitWinBoard>();
  ZvWaitWinManager().SetDefaultWaitWinBoard(IRef<IZvWaitBoard>(gFormBoard.get()));
}

void fWaitWinFinalization() {
  // The manager lets go of the board before the form is freed, so it cannot show an item on a
  // disposed board.
  ZvWaitWinManager().SetBoard(nullptr);
  ZvWaitWinManager().SetDefaultWaitWinBoard(nullptr);
  if (gFormBoard) gFormBoard->Dispose();
  gFormBoard = nullptr;
}

std::vector<std::string> ZvWaitWinFormTrace() {
  std::lock_guard<std::mutex> g(gWaitTraceLock);
  return WaitTrace();
}

void ZvClearWaitWinFormTrace() {
  std::lock_guard<std::mutex> g(gWaitTraceLock);
  WaitTrace().clear();
}

TWaitWinForm::TWaitWinForm(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"WaitWinForm");
  SetBorderStyle(bsToolWindow);
  SetBorderIcons({biSystemMenu});
  SetPosition(poDesigned);
  SetColor(clBtnFace);
  TFont font;
  font.SetName(u"MS Shell Dlg 2");
  font.SetHeight(-11);
  SetFont(font);
  SetCaption(u"WaitWinForm");
  SetClientSize(337, 97);
  OnShow = TZvNotifyEvent::Bind<TWaitWinForm, &TWaitWinForm::FormShow>(this);
  OnClose = TCloseEvent::Bind<TWaitWinForm, &TWaitWinForm::FormClose>(this);

  img = new TZCLImage(this);
  img->SetParent(this);
  img->SetBounds(11, 12, 32, 32);
  img->SetAutoSize(true);
  img->SetTransparent(true);
  lblText = new TZCLLabel(this);
  lblText->SetParent(this);
  lblText->SetAutoSize(false);
  lblText->SetBounds(56, 13, 273, 56);
  lblText->SetWordWrap(true);
  lblText->SetParentColor(false);
  lblText->SetColor(clBtnFace);
  barProgress = new TZCLProgressBar(this);
  barProgress->SetParent(this);
  barProgress->SetBounds(56, 74, 273, 16);
  barProgress->SetTabOrder(0);

  std::unique_ptr<TIcon> icon(ZvNewApplicationIcon());
  TZvBitmap::ConvertIconToTransparentBitmap(icon.get(), &img->Picture().Bitmap());
  img->PictureChanged();
  // Centred on the primary monitor's work area, once the size is final: a width of 340 in an area
  // 1920 wide from 0 gives a left edge of 790.
  TRect wa = Screen()->PrimaryMonitor()->WorkareaRect;
  SetBounds(wa.Left + (wa.Width() - Width()) / 2, wa.Top + (wa.Height() - Height()) / 2, Width(), Height());
  WaitTraceLine("WaitWinForm.FormCreate: " + std::to_string(Handle()));
}

TWaitWinForm::~TWaitWinForm() {
  WaitTraceLine("WaitWinForm.FormDestroy");
  // Covers a form that closes by itself, since FormClose asks for it to be freed: the board
  // forgets it and makes a new one on the next show. Detach clears fBoard first, so this step is
  // then skipped.
  if (fBoard) fBoard->SetForm(nullptr);
}

void TWaitWinForm::FormShow(TObject*) { WaitTraceLine("WaitWinForm.Show: " + std::to_string(Handle())); }

void TWaitWinForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TWaitWinForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_USER + 1) {
    Close();
    return;
  }
  TForm::WndProc(Message);
}

void TWaitWinForm::ProcessMessages() {
  // Asking for Handle could create the window, so a form without one leaves here.
  if (!HandleAllocated()) return;
  MSG m;
  while (PeekMessageW(m, Handle(), 0, 0, PM_REMOVE)) {
    // Windows keeps reporting WM_PAINT until the window is painted, so dispatching it is also what
    // lets the loop end.
    if (m.message == WM_PAINT || m.message == WM_NCPAINT) {
      TranslateMessage(m);
      DispatchMessageW(m);
    }
  }
}

void TZvFormWaitWinBoard::ShowBoard(const TZvWaitItem& AItem) {
  if (!fForm) {
    fForm = new TWaitWinForm(nullptr);
    fForm->fBoard = this;
  }
  bool captionChanged = false, textChanged = false, layoutChanged = false, progressChanged = false;
  if (fForm->Caption() != AItem.Caption) {
    fForm->SetCaption(AItem.Caption);
    captionChanged = true;
  }
  if (fForm->lblText->Caption() != AItem.Text) {
    fForm->lblText->SetCaption(AItem.Text);
    fForm->lblText->Update();
    textChanged = true;
  }
  // A negative maximum means no bar, while 0 still shows one. The height moves only when
  // visibility flips, so repeated items do not add up.
  bool progress = AItem.Max >= 0;
  if (fForm->barProgress->Visible() != progress) {
    fForm->barProgress->SetVisible(progress);
    fForm->SetHeight(fForm->Height() + (progress ? kProgressRow : -kProgressRow));
    layoutChanged = true;
  }
  if (progress) {
    fForm->barProgress->SetMax(AItem.Max);
    fForm->barProgress->SetPosition(AItem.Position);
    progressChanged = true;
  } else {
    progressChanged = fForm->barProgress->Position() != AItem.Position || layoutChanged;
  }
  fForm->Show();
  bool refreshed = false;
  // A new caption repaints the whole form, label and bar included; otherwise just the changed
  // parts are repainted.
  if (captionChanged) {
    fForm->Refresh();
    refreshed = true;
  } else {
    if (textChanged) {
      fForm->lblText->Refresh();
      refreshed = true;
    }
    if (progressChanged) {
      fForm->barProgress->Update();
      refreshed = true;
    }
  }
  // An item that changes nothing neither counts as a refresh nor touches the message queue.
  if (refreshed) {
    ++fRefreshes;
    fForm->ProcessMessages();
  }
}

void TZvFormWaitWinBoard::Detach() {
  TWaitWinForm* form = fForm;
  // Both links are cut before the delete, so the destructor does not call back into the board and
  // a nested call finds no form. Without a form nothing happens, which allows repeated disposal.
  fForm = nullptr;
  if (!form) return;
  form->fBoard = nullptr;
  // Freed while it has the keys, the form gives them back to the window
  // that was active when it came, as every form without an owner window.
  try {
    delete form;
  } catch (...) {
    // Freeing the wait form never fails its caller.
  }
}

void TZvFormWaitWinBoard::HideBoard() {
  // A form still inside its own Show must not be deleted under it, so it stays with the board;
  // Dispose makes no such exception.
  if (fForm && !fForm->FormState().Contains(fsShowing)) Detach();
}

void TZvFormWaitWinBoard::Dispose() { Detach(); }

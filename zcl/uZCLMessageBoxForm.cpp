/*
 * Builds and runs a modal message box from a caption, a text, a type and a button set. The
 * constructor turns the arguments into a button list, an icon and texts, CreateControls makes the
 * controls from them, and LayoutForm measures the text and sizes the window; LayoutForm runs again
 * when the details are opened. While shown, the box replaces the wait window's board with its own
 * and puts the old one back on closing. FButtons decides much of the behaviour: the default
 * button, what Escape answers, and whether the box can be closed without an answer.
 */
#include "uZCLMessageBoxForm.h"

#include "Clipbrd.h"
#include "ZvSound.h"
#include "iDPIScaling.h"
#include "iImageListACe.h"
#include "iZCLMessages.h"
#include "uDialogWaitWinBoard.h"
#include "uHelperTBitMap.h"
#include "uWaitWin.h"
#include "uZCLBitmap.h"
#include "uZCLButton.h"
#include "uZCLImage.h"
#include "uZCLImageList.h"
#include "uZCLLabel.h"
#include "uZCLPanel.h"
#include "uZCLSpeedButton.h"

namespace {

int S(int AValue) { return CFxDPIScaling::Scale(AValue); }

// Shift states: Alt alone, Ctrl alone.
constexpr TShiftState kMbAlt = 2, kMbCtrl = 4;

// For plain text outside a control: "&Ano" becomes "Ano".
UnicodeString WithoutAmpersands(const UnicodeString& AText) {
  UnicodeString r;
  for (char16_t c : AText)
    if (c != u'&') r += c;
  return r;
}

// The label's text back as the user reads it: every doubled "&" single.
UnicodeString SingleAmpersands(const UnicodeString& AText) {
  UnicodeString r;
  for (size_t i = 0; i < AText.size(); ++i) {
    r += AText[i];
    // Skips the second of a pair, so "A&&B" gives "A&B" and "&&&&" gives "&&"; a lone "&" stays.
    if (AText[i] == u'&' && i + 1 < AText.size() && AText[i + 1] == u'&') ++i;
  }
  return r;
}

// The label draws "R&&D" as "R&D"; a single "&" would vanish and underline the D instead.
UnicodeString DoubledAmpersands(const UnicodeString& AText) {
  UnicodeString r;
  for (char16_t c : AText) {
    r += c;
    if (c == u'&') r += u'&';
  }
  return r;
}

// The image of the type in "MessageBoxTypeImages" on fuchsia; an empty
// 32 x 32 bitmap when the list has no such image.
TBitmap* MessageTypeBitmap(TMsgDlgType AType) {
  ZRL_ASSERT(AType >= mdError && AType <= mdStop);
  // The caller owns the bitmap.
  auto* bitmap = new TBitmap(32, 32);
  bitmap->Canvas().Brush.SetColor(clFuchsia);
  bitmap->Canvas().FillRect(Rect(0, 0, 32, 32));
  if (IRef<IZvImageListACe> images = ZvImageListACe())
    if (TZCLImageList* list = images->GetImageList(u"MessageBoxTypeImages"))
      if (static_cast<int>(AType) < list->Count()) list->Draw(bitmap->Canvas(), 0, 0, static_cast<int>(AType));
  // The fixed mode takes fuchsia itself as the transparent colour, not the colour of some pixel. A
  // bitmap left without an image is therefore transparent all over.
  bitmap->SetTransparentMode(tmFixed);
  bitmap->SetTransparentColor(clFuchsia);
  bitmap->SetTransparent(true);
  return bitmap;
}

}  // namespace

// Indexed by the enum's value, so the entries must keep the order of TMsgDlgBtn, as must those in
// ButtonModalResult.
UnicodeString TZCLMessageBoxForm::ButtonCaption(TMsgDlgBtn AButton) {
  static const char16_t* const kCaptions[] = {u"&Ano",      u"&Ne",       u"OK",         u"&Storno",
                                              u"&Přerušit", u"&Opakovat", u"&Ignorovat", u"&Vše",
                                              u"Ne &vše",   u"Ano &vše",  u"Nápověda",   u"&Zavřít"};
  return kCaptions[AButton];
}

int TZCLMessageBoxForm::ButtonModalResult(TMsgDlgBtn AButton) {
  // Entry 10, the help button, is 0: no modal result, so clicking it leaves the box open. "&Ano"
  // at 0 gives 6 and "&Storno" at 3 gives 2.
  static const int kResults[] = {6, 7, 1, 2, 3, 4, 5, 12, 13, 14, 0, 8};
  return kResults[AButton];
}

// The order here is the order on screen and the one ADefault counts in, from 1: for
// mdbYesNoCancel, 3 means mbCancel. Help is added last, so it shifts no other button's number.
std::vector<TMsgDlgBtn> TZCLMessageBoxForm::CreateButtonList(TMsgDlgButtons AButtons, TMsgDlgParams AParams) {
  std::vector<TMsgDlgBtn> r;
  switch (AButtons) {
    case mdbOk: r = {mbOK}; break;
    case mdbOkCancel: r = {mbOK, mbCancel}; break;
    case mdbRetryCancel: r = {mbRetry, mbCancel}; break;
    case mdbYesNo: r = {mbYes, mbNo}; break;
    case mdbYesNoCancel: r = {mbYes, mbNo, mbCancel}; break;
    case mdbAbortRetryIgnore: r = {mbAbort, mbRetry, mbIgnore}; break;
    case mdbYesYesAllCancel: r = {mbYes, mbYesToAll, mbCancel}; break;
    default: ZRL_ASSERT(false);
  }
  if (AParams & MsgDlgParams({mdpHelp})) r.push_back(mbHelp);
  return r;
}

// Removes one line break at most: "Text\r\n\r\n" keeps its first. The pair is tested before the
// single characters, or "\r\n" would leave its "\r" behind.
UnicodeString TZCLMessageBoxForm::RemoveTrailingLineBreak(const UnicodeString& AText) {
  size_t n = AText.size();
  if (n >= 2 && AText[n - 2] == u'\r' && AText[n - 1] == u'\n') return AText.substr(0, n - 2);
  if (n >= 1 && (AText[n - 1] == u'\r' || AText[n - 1] == u'\n')) return AText.substr(0, n - 1);
  return AText;
}

// The caller owns the result, a bitmap under a custom style and an icon otherwise; the bitmap the
// icon was made from is deleted here.
TGraphic* TZCLMessageBoxForm::CreateIcon(TMsgDlgType AType) {
  TBitmap* bitmap = MessageTypeBitmap(AType);
  if (!TStyleManager::StylesOff() && !StyleServices()->IsSystemStyle()) return bitmap;
  // Without a custom style the type's icon: our own artwork as an icon.
  auto* icon = new TIcon;
  TZvBitmap::ConvertBitmapToIcon(bitmap, icon);
  delete bitmap;
  return icon;
}

TZCLMessageBoxForm::TZCLMessageBoxForm(const UnicodeString& ACaption, const UnicodeString& AText,
                                       const UnicodeString& AAdvancedText, TMsgDlgType AType,
                                       TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams,
                                       int AHelpContext)
    : TZCLMessageBoxForm(TDeferControls{}, ACaption, AText, AAdvancedText, AType, AButtons, ADefault, AParams,
                         AHelpContext) {
  Build();
}

void TZCLMessageBoxForm::Build() {
  // The layout measures the label and the bottom panel, so the controls must exist first.
  CreateControls();
  LayoutForm();
}

// Prepares the data but makes no controls. Build has to follow before anything reads the panels or
// the label, as GetBottomPanelHeight does.
TZCLMessageBoxForm::TZCLMessageBoxForm(TDeferControls, const UnicodeString& ACaption, const UnicodeString& AText,
                                       const UnicodeString& AAdvancedText, TMsgDlgType AType,
                                       TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams,
                                       int AHelpContext)
    : TForm(Application()) {
  OnShow = TZvNotifyEvent::Bind<TZCLMessageBoxForm, &TZCLMessageBoxForm::FormShow>(this);
  OnClose = TCloseEvent::Bind<TZCLMessageBoxForm, &TZCLMessageBoxForm::FormClose>(this);
  fWaitWinBoard = MakeObj<TZvDialogWaitWinBoard>(this);
  SetFont(Screen()->MessageFont);
  SetPosition(poScreenCenter);
  // The window handle keeps the names of boxes open at the same time apart.
  SetName(u"MessageForm_" + IntToStr(static_cast<int64_t>(Handle())));
  SetKeyPreview(true);
  SetPopupMode(pmAuto);
  SetCaption(RemoveTrailingLineBreak(ACaption));
  FHelpContext = AHelpContext;
  SetBorderStyle(bsDialog);
  FButtons = CreateButtonList(AButtons, AParams);
  // Owned by the form until the destructor; CreateControls only copies it into the image.
  FIcon = CreateIcon(AType);
  FText = RemoveTrailingLineBreak(AText);
  FAdvancedText = AAdvancedText;
  FParams = AParams;
  // Counted from 1; 0 or a number past the list leaves FDefaultButton as it was.
  if (ADefault >= 1 && ADefault <= static_cast<int>(FButtons.size())) FDefaultButton = FButtons[ADefault - 1];
  // Takes the caption and text as passed in, with any trailing line break still there.
  ScriptInfo = ZRLMessageBox::MakeInfo(ACaption, AText, AType, AButtons, ADefault, AParams, false, nullptr,
                                       AHelpContext);
}

TZCLMessageBoxForm::~TZCLMessageBoxForm() {
  delete FIcon;
  FIcon = nullptr;
  // The board was made for this form, and the wait window's manager may still hold a reference to
  // it, so it is disposed before this reference is dropped.
  if (fWaitWinBoard) fWaitWinBoard->Dispose();
  fWaitWinBoard = nullptr;
}

// The answer without a click: the default button, else Cancel, else OK, else the first button.
// Yes/No with the second as default gives 7; with neither as default it gives 6, the first
// button's. The list must not be empty.
int TZCLMessageBoxForm::UnansweredResult() const {
  auto has = [&](TMsgDlgBtn b) { return std::find(FButtons.begin(), FButtons.end(), b) != FButtons.end(); };
  if (has(FDefaultButton)) return ButtonModalResult(FDefaultButton);
  if (has(mbCancel)) return mrCancel;
  if (has(mbOK)) return mrOk;
  return ButtonModalResult(FButtons.front());
}

int TZCLMessageBoxForm::GetBottomPanelHeight() { return FBottomPanel->Height(); }

void TZCLMessageBoxForm::CreateControls() {
  FClientPanel = new TZCLPanel(this);
  FClientPanel->SetName(u"ClientPanel");
  FClientPanel->SetCaption(u"");
  FClientPanel->SetColor(clWhite);
  FClientPanel->SetPanelColor(TZCLCustPanel::pcWizardWhite);
  FClientPanel->SetBevelOuter(bvNone);
  FClientPanel->SetParent(this);
  FClientPanel->SetAlign(alClient);
  FClientPanel->SetTabOrder(0);

  FBottomPanel = new TZCLPanel(this);
  FBottomPanel->SetName(u"BottomPanel");
  FBottomPanel->SetCaption(u"");
  FBottomPanel->SetParent(this);
  FBottomPanel->SetAlign(alBottom);
  FBottomPanel->SetBevelOuter(bvNone);
  FBottomPanel->SetTabOrder(1);

  TZCLButton* defaultButton = nullptr;
  TZCLButton* firstButton = nullptr;
  for (size_t i = 0; i < FButtons.size(); ++i) {
    auto* b = new TZCLButton(this);
    b->SetParent(FBottomPanel);
    // Left and tab order both follow the list: three buttons get Left 1, 2, 3 and tab order 0, 1,
    // 2.
    b->SetLeft(static_cast<int>(i) + 1);
    b->SetTabOrder(static_cast<int>(i));
    b->SetName(Format(u"btn%d", {static_cast<int64_t>(i)}));
    b->SetCaption(ButtonCaption(FButtons[i]));
    b->SetModalResult(ButtonModalResult(FButtons[i]));
    if (!firstButton) firstButton = b;
    if (FButtons[i] == FDefaultButton) {
      b->SetDefault(true);
      defaultButton = b;
    }
    if (FButtons[i] == mbHelp) {
      FButtonHelp = b;
      b->OnClick = TZvNotifyEvent::Bind<TZCLMessageBoxForm, &TZCLMessageBoxForm::HelpClick>(this);
    }
  }
  // Without a default button the first one has the focus, as a form gives
  // it to its first control: Enter then answers an OK-only box, which
  // otherwise no key but Escape could close.
  fActiveControl = defaultButton ? defaultButton : firstButton;
  // After three buttons the details button gets index 4, hence Left 4, tab order 3 and the name
  // "btn4", which none of btn0 to btn2 has.
  CreateDetailsButton(static_cast<int>(FButtons.size()) + 1);

  FButtonsLeftPanel = new TZCLPanel(this);
  FButtonsLeftPanel->SetName(u"ButtonsLeftPanel");
  FButtonsLeftPanel->SetLeft(0);
  FButtonsLeftPanel->SetCaption(u"");
  FButtonsLeftPanel->SetParent(FBottomPanel);
  FButtonsLeftPanel->SetAlign(alLeft);
  FButtonsLeftPanel->SetBevelOuter(bvNone);
  FBtnCtrlC = new TZCLSpeedButton(this);
  FBtnCtrlC->SetParent(FButtonsLeftPanel);
  FBtnCtrlC->SetFlat(true);
  FBtnCtrlC->SetShowHint(true);
  FBtnCtrlC->SetHint(u"Zkopírovat do schránky Ctrl+C");
  FBtnCtrlC->SetBounds(FBtnCtrlC->Left(), FBtnCtrlC->Top(), 25, 25);
  if (ZvImageListACe()) {
    FBtnCtrlC->SetImageListName(u"ButtonImages");
    FBtnCtrlC->SetImageIndex(27);
  }
  FBtnCtrlC->OnClick = TZvNotifyEvent::Bind<TZCLMessageBoxForm, &TZCLMessageBoxForm::CopyClick>(this);
  FBottomPanel->SetBottomInModalDialog(true);

  FImage = new TZCLImage(this);
  FImage->SetBounds(0, 0, 0, 0);
  if (FIcon) {
    FImage->SetName(u"Image");
    FImage->SetParent(FClientPanel);
    int h = FIcon->Height();
    // Centres the unscaled picture in the height it would have when scaled: at 150 % a 32-pixel
    // picture has S(32) = 48 and moves down by 8.
    FImage->SetBounds(S(25), S(25) + (S(h) - h) / 2, FIcon->Width(), h);
    TBitmap& picture = FImage->Picture().Bitmap();
    // The image holds a bitmap either way; an icon is converted so that its transparent parts stay
    // so.
    if (auto* icon = dynamic_cast<TIcon*>(FIcon)) {
      TZvBitmap::ConvertIconToTransparentBitmap(icon, &picture);
    } else {
      picture.Assign(FIcon);
    }
    picture.SetTransparent(true);
    FImage->PictureChanged();
  }

  FLabel = new TZCLLabel(this);
  FLabel->SetName(u"Message");
  FLabel->SetParent(FClientPanel);
  FLabel->SetWordWrap(true);
  // LayoutForm measures this caption, not FText, so the doubled marks must already be in it.
  FLabel->SetCaption(DoubledAmpersands(FText));
}

void TZCLMessageBoxForm::CreateDetailsButton(int AIndex) {
  // Without additional text there is no button, and FDetailsButton must not be used; DetailsClick
  // is reached only from the button itself.
  if (FAdvancedText.empty()) return;
  FDetailsButton = new TZCLButton(this);
  FDetailsButton->SetParent(FBottomPanel);
  FDetailsButton->SetLeft(AIndex);
  FDetailsButton->SetTabOrder(AIndex - 1);
  FDetailsButton->SetName(Format(u"btn%d", {static_cast<int64_t>(AIndex)}));
  FDetailsButton->SetCaption(u"Více");
  // No modal result, so the click opens the details without closing the box.
  FDetailsButton->SetModalResult(mrNone);
  FDetailsButton->OnClick = TZvNotifyEvent::Bind<TZCLMessageBoxForm, &TZCLMessageBoxForm::DetailsClick>(this);
}

void TZCLMessageBoxForm::DetailsClick(TObject*) {
  // The details open once and can't be folded again. The button is hidden before the new layout,
  // and the longer text is built from the untouched FText.
  FDetailsButton->Hide();
  FLabel->SetCaption(DoubledAmpersands(FText + u"\r\n\r\nDoplňující informace:\r\n" + FAdvancedText));
  LayoutForm();
}

void TZCLMessageBoxForm::HelpClick(TObject*) {}

// The width at which the whole caption can be read. With a text of 200, a button of 36 and a
// border of 1 it is 238, and 274 for a system-modal box.
int TZCLMessageBoxForm::CaptionWidth() {
  TZvCanvas measure(1, 1);
  measure.SetFont(ZvCanvasFont(Font()));
  int text = measure.TextExtent(Caption()).cx;
  bool systemModal = FParams & MsgDlgParams({mdpSystemModal});
  if (TStyleManager::StylesOff() || StyleServices()->IsSystemStyle()) {
    // The caption button's width and the border (SM_CXSIZE, SM_CXBORDER).
    const int size = GetSystemMetrics(30), border = GetSystemMetrics(5);
    int w = text + size + 2 * border;
    return systemModal ? w + size : w;
  }
  const int element = 22;
  // Half of what the window is wider than its client area is the border on one side: 22 + 200 + 16
  // / 2 = 230, or 252 when system modal.
  int w = element + text + (Width() - ClientWidth()) / 2;
  return systemModal ? w + element : w;
}

void TZCLMessageBoxForm::LayoutForm() {
  int pictureWidth = FIcon ? FIcon->Width() : 0;
  TZvCanvas measure(1, 1);
  measure.SetFont(ZvCanvasFont(Font()));
  // The widest the text may run before it wraps: the 482 limit less the margins, the gap and the
  // picture. Unscaled with a 32-pixel picture that is 482 - 25 - 10 - 40 - 32 = 375.
  TRect text = Rect(0, 0, S(482) - S(25) - S(10) - S(40) - pictureWidth, 0);
  // Draws nothing but shrinks the rectangle to the space the text needs. Prefixes are left on, so
  // "&&" is measured as the single "&" the label shows.
  measure.DrawText(FLabel->Caption(), text, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
  int width = S(140);
  width = std::max(width, FBottomPanel->GetOptimalWidth());
  width = std::max(width, S(25) + pictureWidth + S(10) + text.Width() + S(40));
  // A long caption widens the box only up to the limit; the button row above has no such cap, so
  // the buttons always get their width.
  width = std::max(width, std::min(S(482), CaptionWidth()));
  // The final width is set before the bottom panel arranges its buttons, and the panel's height is
  // read only after that.
  SetClientSize(width, ClientHeight());
  FBottomPanel->BottomInModalDialogAdjust();
  // The area above the buttons is at least 82 high, unscaled. A text of 20 needs 25 + 20 + 25 = 70
  // and gets 82; one of 60 gets 110.
  int height = std::max(GetBottomPanelHeight() + S(25) + text.Height() + S(25), GetBottomPanelHeight() + S(82));
  // The whole window, its caption and frame too, fits the screen.
  height = std::min(Screen()->Height() - (Height() - ClientHeight()), height);
  SetClientSize(width, height);
  FitToMonitor();
  // A short text is centred: 20 in an area of 82 starts at 31. A long one starts at the margin.
  int top = std::max(S(25), (height - GetBottomPanelHeight() - text.Height()) / 2);
  FLabel->SetBounds(S(25) + pictureWidth + S(10), top, text.Width(), text.Height());
  // Reached when the screen's height has cut the box short. The parent test keeps a second layout,
  // after the details open, from putting one scroll box into another.
  if (FClientPanel->Height() < text.Height() && !dynamic_cast<TScrollBox*>(FLabel->Parent())) {
    auto* box = new TScrollBox(this);
    box->SetName(u"ScrollBox");
    box->SetParent(FClientPanel);
    box->SetBorderStyle(TFormBorderStyle::bsNone);
    box->HorzScrollBar().SetVisible(false);
    // The box takes the label's place and reaches to the panel's right and bottom edges; the label
    // then starts at 0,0, as its position now counts from the box.
    box->SetBounds(FLabel->Left(), FLabel->Top(), FClientPanel->Width() - FLabel->Left(),
                   FClientPanel->Height() - FLabel->Top());
    FLabel->SetParent(box);
    FLabel->SetBounds(0, 0, text.Width(), text.Height());
  }
}

// Moves the box to the active form's monitor if it isn't wholly within that work area. Without an
// active form or a monitor the position stays.
void TZCLMessageBoxForm::FitToMonitor() {
  TCustomForm* active = Screen()->ActiveForm();
  if (!active) return;
  TMonitor* monitor = Screen()->MonitorFromWindow(active->Handle());
  if (!monitor) return;
  const TRect wa = monitor->WorkareaRect;
  const TRect b = BoundsRect();
  if (b.Left >= wa.Left && b.Top >= wa.Top && b.Right <= wa.Right && b.Bottom <= wa.Bottom) return;
  // With the screen-centre position still set, showing the form could override the bounds given
  // below.
  SetPosition(poDesigned);
  // A box larger than the work area is cut to it: 500 x 1200 in 1920 x 1040 from 0,0 becomes 500 x
  // 1040 at 710,0.
  int w = std::min(Width(), wa.Width()), h = std::min(Height(), wa.Height());
  SetBounds(wa.Left + (wa.Width() - w) / 2, wa.Top + (wa.Height() - h) / 2, w, h);
}

void TZCLMessageBoxForm::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  // Both flags are read only when the window is created, so a change afterwards has no effect on a
  // window that exists. The top-most step adds to whichever branch ran.
  if (fWithoutPopupForm) CFxShowWindows::CreateModalFormParamsWithoutPopupForm(this, AParams);
  else CFxShowWindows::CreateModalFormParams(this, AParams);
  if (fTopMostForm) CFxShowWindows::CreateModalFormTopMostForm(this, AParams);
}

void TZCLMessageBoxForm::Activate() {
  TForm::Activate();
  bool systemModal = FParams & MsgDlgParams({mdpSystemModal});
  if (systemModal) {
    // Other borders and icons can change the window's size, so its outer bounds are kept and set
    // again.
    TRect keep = BoundsRect();
    SetBorderStyle(bsSingle);
    SetBorderIcons({biSystemMenu});
    SetBoundsRect(keep);
  }
  bool ok = std::find(FButtons.begin(), FButtons.end(), mbOK) != FButtons.end();
  bool cancel = std::find(FButtons.begin(), FButtons.end(), mbCancel) != FButtons.end();
  // Without OK or Cancel, as with Yes/No, closing would give no answer. The flag makes KeyDown
  // refuse Alt+F4 and WndProc refuse the close command. The menu item is greyed after the border
  // changes, which can replace the window and its system menu.
  if (!ok && !cancel) {
    FDisableExitButton = true;
    EnableMenuItem(GetSystemMenu(Handle(), false), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }
  if (systemModal) SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void TZCLMessageBoxForm::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_F4 && Shift == kMbAlt && FDisableExitButton) {
    Key = 0;
    return;
  }
  if (Key == VK_ESCAPE && Shift == 0) {
    bool cancel = std::find(FButtons.begin(), FButtons.end(), mbCancel) != FButtons.end();
    bool ok = std::find(FButtons.begin(), FButtons.end(), mbOK) != FButtons.end();
    // Cancel goes before OK when the box has both; with neither, Escape sets no result and the box
    // stays.
    if (cancel) SetModalResult(mrCancel);
    else if (ok) SetModalResult(mrOk);
  } else if (Key == u'C' && Shift == kMbCtrl) {
    // Goes through the button, so the key and the mouse share CopyClick.
    FBtnCtrlC->Click();
  }
  TForm::KeyDown(Key, Shift);
}

void TZCLMessageBoxForm::KeyPress(char16_t& Key) {
  TForm::KeyPress(Key);
  // Control characters and the space aren't accelerators; the space is left to press the focused
  // button.
  if (Key <= u' ') return;
  // While the focus is on a button, which types no text, a plain letter is
  // the accelerator of the button it marks, as Alt with it is: "N" answers
  // "&Ne", as the platform's own dialogs do.
  TWinControl* const focused = FindControl(GetFocus());
  if (!focused || !ContainsControl(focused)) return;
  // A control that takes characters itself keeps its letters.
  if (focused->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) return;
  // A nonzero result means that a control took the letter as its accelerator, so the key is used
  // up.
  if (Perform(CM_DIALOGCHAR, Key, 0) != 0) Key = 0;
}

void TZCLMessageBoxForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off before
      // comparing; without the mask a click on the close button could slip past.
      if ((Message.WParam & 0xFFF0) == SC_CLOSE && FDisableExitButton) return;
      break;
    case WM_ZV_SETWAITWINBOARD:
      // The previous board is saved before the box's own is set, because FormClose puts it back.
      fOldWaitWinBoard = ZvWaitWinManager().Board();
      fBoardTaken = true;
      ZvWaitWinSetBoard(IRef<IZvWaitBoard>(fWaitWinBoard));
      // The form takes the focus back to its default button: focusing the
      // bare form would leave no button focused, and Tab would start over
      // from the first button instead of the one after the default.
      if (fActiveControl && fActiveControl != this && fActiveControl->CanFocus())
        fActiveControl->SetFocus();
      else if (CanFocus())
        SetFocus();
      return;
    case WM_ZV_REDRAWALL:
      RedrawWindow(Handle(), nullptr, 0x495);
      return;
    default:
      break;
  }
  TForm::WndProc(Message);
}

// Posted rather than sent, so the board changes and the focus is set only once the showing has
// finished and messages are being handled again.
void TZCLMessageBoxForm::SetWaitWinBoard() { PostMessageW(Handle(), WM_ZV_SETWAITWINBOARD, 0, 0); }

void TZCLMessageBoxForm::FormShow(TObject*) { SetWaitWinBoard(); }

void TZCLMessageBoxForm::FormClose(TObject*, TCloseAction&) {
  // A box closed before the posted message was handled has taken no board and must not put back
  // one it never saved.
  if (fBoardTaken) ZvWaitWinSetBoard(fOldWaitWinBoard);
  fBoardTaken = false;
}

// Caption, message and button names between lines of 27 dashes. The text is read from the label,
// so opened details are copied too; a Yes/No box ends with "Ano   Ne   ".
UnicodeString TZCLMessageBoxForm::GetCopyText() {
  const UnicodeString D = UnicodeString(27, u'-') + u"\r\n";
  UnicodeString B;
  std::vector<TMsgDlgBtn> seen;
  for (TMsgDlgBtn b : FButtons) {
    // A button that is in the list twice is named once.
    if (std::find(seen.begin(), seen.end(), b) != seen.end()) continue;
    seen.push_back(b);
    B += WithoutAmpersands(ButtonCaption(b)) + u"   ";
  }
  // The message as shown, not with the "&" doubled that keeps the label
  // from taking it for an accelerator.
  return D + Caption() + u"\r\n" + D + SingleAmpersands(FLabel->Caption()) + u"\r\n" + D + B + u"\r\n" + D;
}

void TZCLMessageBoxForm::CopyClick(TObject*) {
  MessageBeep(MB_OK);
  try {
    // The clipboard may be held by another program; that failure is shown in a box of its own, and
    // this one stays open.
    Clipboard()->SetAsText(GetCopyText());
  } catch (const EClipboardException&) {
    ZRLMessageBox::ShowMessage(Caption(), u"Nepodařilo se uložit text do schránky.", mdError, false, this, 0);
  }
}

void uZCLMessageBoxFormInitialization() {}
void uZCLMessageBoxFormFinalization() {}

/*
 * Implements a number edit box that can be bound to a data field, and the calculator that drops
 * down from it. Keys and button clicks on the calculator meet in one key handler that changes the
 * display text; the popup copies this text into the edit and closes when a result is reached. The
 * edit keeps its number apart from its text: text is normalized, parsed, multiplied by the show
 * rate, rounded and clamped to give the value, and the value is divided by the rate and formatted
 * to give the text. Start and finish calls are counted and have to pair up.
 */
#include "uZCLNumEdit.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "Clipbrd.h"
#include "DB.h"
#include "FloatFormat.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Styles.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "ZvResources.h"
#include "ZvSound.h"
#include "iAppContext.h"
#include "iFormatSettings.h"
#include "iKVORStylesACe.h"
#include "iZRLScope.h"
#include "uNumEditFunc.h"

// The display text of the error state. It is no number, so GetDisplayValue tests the state before
// it parses.
const char16_t* const SCalcError = u"Error";

namespace {

// The blanks digit groups are written with: the space and the no-break ones.
bool IsGroupBlank(char16_t C) { return C == u' ' || C == u'\u00A0' || C == u'\u202F'; }

}  // namespace

namespace {

constexpr const char* kNumEditUnit = "uZCLNumEdit";
// The keys of the buttons by Tag: digits, sign, decimal point, the four
// operations, square root, percent, reciprocal, equals, backspace, clear.
const UnicodeString kCalcKeys = UnicodeString(u"0123456789_./*-+Q%R=") + u'\b' + u"C";

// The table below is indexed by the button kind, so its rows must stand in the order of the
// enumeration and a new kind needs its row at the matching place. A left edge of 0 means that the
// layout has no such button, as for the memory keys in the popup.
struct TCalcBtnPlace {
  int PopupLeft, PopupTop, PopupWidth, PopupHeight;
  int DialogLeft, DialogTop, DialogWidth, DialogHeight;
  // Cell number in the strip of six button pictures, or -1 for a button that shows its caption.
  int Glyph;
  // Null leaves the caption unset. The digits and the decimal point take theirs from the tag and
  // the format settings instead.
  const char16_t* Caption;
};

// Popup buttons are 21 x 21, dialog buttons 36 x 22 unless given.
const TCalcBtnPlace kCalcPlaces[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, -1, u""},                  // cbNone
    {6, 75, 21, 21, 47, 104, 36, 22, -1, u"0"},          // cbNum0
    {6, 52, 21, 21, 47, 80, 36, 22, -1, u"1"},
    {29, 52, 21, 21, 85, 80, 36, 22, -1, u"2"},
    {52, 52, 21, 21, 123, 80, 36, 22, -1, u"3"},
    {6, 29, 21, 21, 47, 56, 36, 22, -1, u"4"},
    {29, 29, 21, 21, 85, 56, 36, 22, -1, u"5"},
    {52, 29, 21, 21, 123, 56, 36, 22, -1, u"6"},
    {6, 6, 21, 21, 47, 32, 36, 22, -1, u"7"},
    {29, 6, 21, 21, 85, 32, 36, 22, -1, u"8"},
    {52, 6, 21, 21, 123, 32, 36, 22, -1, u"9"},
    {52, 75, 21, 21, 85, 104, 36, 22, 2, u"\u00B1"},     // cbSgn
    {29, 75, 21, 21, 123, 104, 36, 22, -1, u""},         // cbDcm: the decimal separator
    {75, 6, 21, 21, 161, 32, 36, 22, -1, u"/"},
    {75, 29, 21, 21, 161, 56, 36, 22, 3, u"*"},
    {75, 52, 21, 21, 161, 80, 36, 22, 4, u"-"},
    {75, 75, 21, 44, 161, 104, 36, 22, 5, u"+"},
    {98, 6, 31, 21, 199, 32, 36, 22, -1, u"sqrt"},
    {98, 29, 31, 21, 199, 56, 36, 22, -1, u"%"},
    {98, 52, 31, 21, 199, 80, 36, 22, -1, u"1/x"},
    {98, 75, 31, 44, 199, 104, 36, 22, -1, u"="},
    {29, 98, 44, 21, 145, 6, 44, 22, -1, u"<-"},         // cbBck
    {6, 98, 21, 21, 191, 6, 44, 22, -1, u"C"},           // cbClr
    {0, 0, 0, 0, 5, 104, 36, 22, -1, u"MP"},
    {0, 0, 0, 0, 5, 80, 36, 22, -1, u"MS"},
    {0, 0, 0, 0, 5, 56, 36, 22, -1, u"MR"},
    {0, 0, 0, 0, 5, 32, 36, 22, -1, u"MC"},
    {0, 0, 0, 0, 47, 6, 36, 22, 1, nullptr},             // cbOk
    {0, 0, 0, 0, 85, 6, 36, 22, 0, nullptr},             // cbCancel
};

constexpr TColor kCalcPurple = 0x800080, kCalcNavy = 0x800000, kCalcMaroon = 0x000080;

bool CalcStyled() { return TStyleManager::IsCustomStyleActive(); }

// Folds just the letters a to z, so that "q" works as "Q"; accented letters and control characters
// pass unchanged.
char16_t CalcUpper(char16_t AKey) { return AKey >= u'a' && AKey <= u'z' ? AKey - 32 : AKey; }

}  // namespace

// ---------------------------------------------------------------------------
// Free routines

TRect CalcButtonBounds(TCalcBtnKind AKind, TCalcPanelLayout ALayout) {
  // The table holds widths and heights while Rect takes edges: the popup's 0 button, given as 6,
  // 75, 21, 21, becomes the rectangle from 6, 75 to 27, 96.
  const TCalcBtnPlace& p = kCalcPlaces[AKind];
  if (ALayout == clPopup) return Rect(p.PopupLeft, p.PopupTop, p.PopupLeft + p.PopupWidth, p.PopupTop + p.PopupHeight);
  return Rect(p.DialogLeft, p.DialogTop, p.DialogLeft + p.DialogWidth, p.DialogTop + p.DialogHeight);
}

int CalcButtonGlyph(TCalcBtnKind AKind) { return kCalcPlaces[AKind].Glyph; }

TColor BtnColor(TCalcBtnKind AKind) {
  switch (AKind) {
    case cbDiv: case cbMul: case cbSub: case cbAdd: case cbEql: return kCalcPurple;
    case cbSqr: case cbPcnt: case cbRev: case cbMP: case cbMS: case cbMR: case cbMC: return kCalcNavy;
    case cbBck: case cbClr: return kCalcMaroon;
    default: return clBtnText;
  }
}

void SetDefaultFont(TFont& AFont, TCalcPanelLayout) {
  TScreen* screen = Screen();
  if (screen && !screen->MessageFont.Name().empty()) {
    AFont.Assign(&screen->MessageFont);
  } else {
    AFont.SetColor(clWindowText);
    AFont.SetName(u"MS Sans Serif");
    AFont.SetSize(8, 96);
  }
  // Set last, because assigning the message font also brings that font's style along.
  AFont.SetStyle(TFontStyles{fsBold});
}

void AssignBitmapCell(TGraphic* ASource, TBitmap* ADest, int AColumns, int ARows, int AIndex) {
  if (!ASource || !ADest) return;
  // Counts below 1 are raised to 1, since both are divisors below.
  AColumns = std::max(AColumns, 1);
  ARows = std::max(ARows, 1);
  AIndex = std::max(AIndex, 0);
  int w = ASource->Width() / AColumns, h = ASource->Height() / ARows;
  // Cells are numbered row by row. In a strip of 6 columns and 1 row, cell 4 starts at x = 4 * w,
  // y = 0; with 3 columns and 2 rows it would start at x = w, y = h.
  int x = (AIndex % AColumns) * w, y = (AIndex / AColumns) * h;
  ADest->SetSize(w, h);
  if (auto* bitmap = dynamic_cast<TBitmap*>(ASource)) {
    ADest->Canvas().CopyRect(Rect(0, 0, w, h), bitmap->Canvas(), Rect(x, y, x + w, y + h));
  } else {
    // A graphic that is no bitmap is rendered whole and drawn shifted left and up by the cell's
    // origin, so that the cell's own size cuts off the rest. If it cannot be rendered, the cell
    // stays silver.
    ADest->Canvas().Brush.SetColor(clSilver);
    ADest->Canvas().FillRect(Rect(0, 0, w, h));
    TBitmap whole;
    if (ASource->AssignToBitmap(whole)) ADest->Canvas().Draw(-x, -y, whole);
  }
}

TCalcButton* CreateCalcBtn(TWinControl* AParent, TCalcBtnKind AKind, TZvNotifyEvent AOnClick, TCalcPanelLayout ALayout,
                           Char ADecimalSeparator) {
  auto* b = new TCalcButton(AParent, AKind);
  // Until the function returns, the caller does not have the button, so a failure during the
  // set-up deletes it here before the exception goes on.
  try {
    if (AKind >= cbNum0 && AKind <= cbNum9)
      b->SetCaption(IntToStr(static_cast<int>(b->Tag())));
    else if (AKind == cbDcm)
      b->SetCaption(UnicodeString(1, ADecimalSeparator));
    else if (kCalcPlaces[AKind].Caption)
      b->SetCaption(kCalcPlaces[AKind].Caption);
    TRect r = CalcButtonBounds(AKind, ALayout);
    b->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    b->OnClick = std::move(AOnClick);
    b->SetParent(AParent);
    b->SetParentFont(true);
  } catch (...) {
    delete b;
    throw;
  }
  return b;
}

TPopupCalculator* CreatePopupCalculator(TWinControl* AEdit) {
  auto* popup = new TPopupCalculator(AEdit);
  TScreen* screen = Screen();
  // The table's coordinates count for 96 pixels per inch; at 144 the popup grows by 144/96 = 1.5.
  // The font is set after the scaling, so that the default font replaces the scaled one.
  if (AEdit && !AEdit->ComponentState().Contains(csDesigning) && screen && screen->PixelsPerInch() != 96) {
    int ppi = screen->PixelsPerInch();
    popup->ScaleBy(ppi, 96);
    if (popup->Calculator()) popup->Calculator()->SetParentFont(true);
    SetDefaultFont(popup->Font(), clPopup);
  }
  return popup;
}

// ---------------------------------------------------------------------------
// Button

TCalcButton::TCalcButton(TComponent* AOwner, TCalcBtnKind AKind) : TZCLSpeedButton(AOwner), fKind(AKind) {
  fControlStyle.Include(csReplicatable);
  // The tag is the button's position in kCalcKeys, which is how FindButton gets from a key to its
  // button: the 0 button has kind 1 and tag 0, the equals button kind 20 and tag 19. Memory, OK
  // and Cancel buttons get -1, which equals no position.
  SetTag(AKind >= cbNum0 && AKind <= cbClr ? static_cast<int>(AKind) - 1 : -1);
  Font().SetColor(BtnColor(AKind));
  SetParentFont(true);
}

void TCalcButton::WndProc(TMessage& Message) {
  if (Message.Msg != CM_PARENTFONTCHANGED) {
    TZCLSpeedButton::WndProc(Message);
    return;
  }
  // The parent's font in the kind's colour: setting the colour stops the
  // parent's font, taking it again comes back here under the guard, which
  // keeps the colour.
  if (!fFontChanging) TZCLSpeedButton::WndProc(Message);
  // With a font of its own the button does not follow the parent, so there is nothing to recolour.
  if (ParentFont() && !fFontChanging) {
    fFontChanging = true;
    TZvScopeExit atEnd([&] { fFontChanging = false; });
    Font().SetColor(BtnColor(fKind));
    SetParentFont(true);
  }
}

// ---------------------------------------------------------------------------
// Calculator panel

TCalculatorPanel::TCalculatorPanel(TComponent* AOwner, TCalcPanelLayout ALayout)
    : TZCLPanel(AOwner), fFrmtSettings(ZRLFormatSettings::New()), fLayout(ALayout) {
  SetParentColor(false);
  SetColor(clBtnFace);
  if (ALayout == clPopup)
    SetBounds(0, 0, 131, 124);
  else
    SetBounds(0, 0, 240, 129);
  SetDefaultFont(Font(), ALayout);
  SetParentColor(true);
  if (ALayout == clDialog) {
    // Loaded before the buttons are made, because the loop below cuts their pictures from it. If
    // the resource is missing, the pointer is emptied again and the loop leaves the captions in
    // place.
    fGlyphs = std::make_unique<TBitmap>();
    try {
      fGlyphs->LoadFromResourceName(HInstance(), u"CALCBTNS");
    } catch (const EResNotFound&) {
      fGlyphs.reset();
    }
  }
  for (int k = cbNum0; k <= cbCancel; ++k) {
    auto kind = static_cast<TCalcBtnKind>(k);
    // Skips the kinds that have no place in this layout: the popup gets the keys from 0 to clear,
    // without memory, OK and Cancel.
    if (CalcButtonBounds(kind, ALayout).Left <= 0) continue;
    TCalcButton* b =
        CreateCalcBtn(this, kind, [this](TObject* S) { ButtonClick(S); }, ALayout, fFrmtSettings.DecimalSeparator);
    if (ALayout == clDialog && CalcButtonGlyph(kind) >= 0 && fGlyphs) {
      b->SetCaption(u"");
      TBitmap cell;
      AssignBitmapCell(fGlyphs.get(), &cell, 6, 1, CalcButtonGlyph(kind));
      b->SetGlyph(&cell);
    }
  }
  if (ALayout == clDialog) {
    fMemoryPanel = new TZCLPanel(this);
    fMemoryPanel->SetBounds(6, 7, 34, 20);
    fMemoryPanel->SetParent(this);
    fMemoryLabel = new TLabel(this);
    fMemoryLabel->SetAutoSize(false);
    fMemoryLabel->SetAlignment(taCenter);
    fMemoryLabel->SetBounds(3, 3, 26, 14);
    fMemoryLabel->SetParent(fMemoryPanel);
    fMemoryLabel->Font().SetStyle(TFontStyles{});
  }
}

TCalculatorPanel::~TCalculatorPanel() = default;

void TCalculatorPanel::SetDisplayText(const UnicodeString& AValue) {
  // Setting the same text again raises no change event.
  if (fText == AValue) return;
  fText = AValue;
  TextChanged();
}

void TCalculatorPanel::TextChanged() {
  // The attached control comes before the event, so a handler already finds the new text in it.
  if (fControl) fControl->SetText(fText);
  if (OnTextChange) OnTextChange(this);
}

void TCalculatorPanel::ErrorBeep() {
  if (fBeepOnError) MessageBeep(0);
}

void TCalculatorPanel::Error() {
  // The state is set before the text, because the text raises a change event: whoever asks for the
  // value from there gets 0 instead of an attempt to parse the word.
  fStatus = csError;
  SetDisplayText(SCalcError);
  ErrorBeep();
  if (OnError) OnError(this);
}

double TCalculatorPanel::GetDisplayValue() {
  if (fStatus == csError) return 0;
  // The panel's own settings read what it typed (its decimal separator).
  return StrToFloat(Trim(fText), fFrmtSettings);
}

void TCalculatorPanel::SetDisplayValue(double AValue) {
  // Fifteen significant digits hide the binary noise of the last places, so 0.1 + 0.2 shows as
  // 0.3. Later operations read their operands back from this text, so they count with the figures
  // shown.
  UnicodeString s = FloatToStrF(AValue, ffGeneral, 15, 0, fFrmtSettings);
  if (s != fText) {
    SetDisplayText(s);
    if (OnDisplayChange) OnDisplayChange(this);
  }
}

void TCalculatorPanel::CheckFirst() {
  // In the csFirst state the display holds a finished number, and the next typed key starts a new
  // one. The "0" put here is a placeholder that the first digit replaces.
  if (fStatus == csFirst) {
    fStatus = csValid;
    SetDisplayText(u"0");
  }
}

void TCalculatorPanel::Clear() {
  fStatus = csFirst;
  SetDisplayValue(0);
  // "=" as the operator means that nothing is pending: the next evaluation matches no operation
  // and leaves the display as it is. The memory is not touched.
  fOperator = u'=';
}

void TCalculatorPanel::ResetEntry() {
  // The display stays and counts as the first operand. With 12 shown, the keys + 3 = give 15,
  // while a digit typed first replaces the 12.
  fStatus = csFirst;
  fOperator = u'=';
}

void TCalculatorPanel::UpdateMemoryLabel() {
  if (fMemoryLabel) fMemoryLabel->SetCaption(fMemory != 0 ? u"M" : u"");
}

void TCalculatorPanel::Copy() { Clipboard()->SetAsText(fText); }

void TCalculatorPanel::Paste() {
  if (!Clipboard()->HasFormat(CF_TEXT)) return;
  UnicodeString s = Clipboard()->AsText();
  // A copied amount may carry the currency sign, which is no part of a number, so it is taken out
  // before parsing. Text that still is no number shows 0 and does not put the panel into the error
  // state.
  if (!fFrmtSettings.CurrencyString.empty()) s = StringReplace(s, fFrmtSettings.CurrencyString, u"", rfReplaceAll);
  double v = 0;
  if (!TryStrToFloat(Trim(s), v, fFrmtSettings)) v = 0;
  SetDisplayValue(v);
}

void TCalculatorPanel::ProcessCalcKey(char16_t Key) {
  Key = CalcUpper(Key);
  // After an error just C gets through. Other keys become 0, which matches no branch below, so the
  // error text stays until it is cleared. OnCalcKey receives the key in this converted form.
  if (fStatus == csError && Key != u'C') Key = 0;
  if (OnCalcKey) OnCalcKey(this, Key);
  const char16_t dec = fFrmtSettings.DecimalSeparator;
  if (Key == u',' || Key == u'.' || Key == dec) {
    // Comma, point and the configured separator are the same key here. A second one in the same
    // number is dropped, and after a finished result the entry begins as "0" with the separator
    // behind it.
    CheckFirst();
    if (fText.find(dec) == UnicodeString::npos) SetDisplayText(fText + dec);
    return;
  }
  switch (Key) {
    case CHAR_CTRL_C: Copy(); return;
    case CHAR_CTRL_V: Paste(); return;
    case VK_BACK:
      CheckFirst();
      // The last digit, alone or behind a minus, gives way to "0", because neither an empty text
      // nor a lone minus could be parsed: "-5" becomes "0".
      if (fText.size() == 1 || (fText.size() == 2 && fText[0] == u'-'))
        SetDisplayText(u"0");
      else
        SetDisplayText(fText.substr(0, fText.size() - 1));
      return;
    case VK_RETURN: case u'%': case u'*': case u'+': case u'-': case u'/': case u'=': {
      // Evaluation runs from left to right without precedence: 2 + 3 * 4 = shows 5 at the * and 20
      // at the =. It needs a number typed since the last operator, so pressing + and then * merely
      // replaces the operator.
      if (fStatus == csValid) {
        // Set before the calculation, since a division by zero sets csError below; set afterwards,
        // it would wipe out the error.
        fStatus = csFirst;
        double v = GetDisplayValue();
        // With + or - pending, the percentage is taken of the first operand: 200 + 10 % adds 200 *
        // 10 / 100 = 20 and shows 220. With * or / the typed number is divided by 100: 200 * 10 %
        // multiplies by 0.1 and shows 20.
        if (Key == u'%') {
          if (fOperator == u'*' || fOperator == u'/') v = v / 100;
          else if (fOperator == u'+' || fOperator == u'-') v = fOperand * v / 100;
        }
        switch (fOperator) {
          case u'*': SetDisplayValue(fOperand * v); break;
          case u'+': SetDisplayValue(fOperand + v); break;
          case u'-': SetDisplayValue(fOperand - v); break;
          case u'/':
            if (v == 0) Error(); else SetDisplayValue(fOperand / v);
            break;
          default: break;
        }
      }
      // The display now holds the intermediate result and becomes the left operand of the next
      // operation; after an error it counts as 0. Return, % and = are stored as operators too, but
      // match no operation above, so they leave nothing pending.
      fOperator = Key;
      fOperand = GetDisplayValue();
      // The event also comes after a division by zero, so a handler has to look at the state
      // first, as the popup's does.
      if (Key == VK_RETURN || Key == u'%' || Key == u'=')
        if (OnResult) OnResult(this);
      return;
    }
    case VK_ESCAPE: case u'C': Clear(); return;
    case u'Q':
      if (fStatus == csFirst || fStatus == csValid) {
        // The state is set first here too, so that csError from a negative number stays in force.
        // The result replaces the display at once, without waiting for the equals key.
        fStatus = csFirst;
        double v = GetDisplayValue();
        if (v < 0) Error(); else SetDisplayValue(std::sqrt(v));
      }
      return;
    case u'R':
      if (fStatus == csFirst || fStatus == csValid) {
        fStatus = csFirst;
        double v = GetDisplayValue();
        // Zero has no reciprocal and takes the same way into the error state as a division by
        // zero.
        if (v == 0) Error(); else SetDisplayValue(1.0 / v);
      }
      return;
    case u'_':
      if (fStatus != csError) SetDisplayValue(-GetDisplayValue());
      return;
    default: break;
  }
  if (Key >= u'0' && Key <= u'9') {
    CheckFirst();
    // The lone 0 is removed without a change event, because adding the digit raises one.
    if (fText == u"0") fText.clear();
    // A number in exponent form takes no more digits: they would land in the exponent.
    if (fText.find(u'E') != UnicodeString::npos) return;
    // The limit counts characters, so a decimal separator uses up one of the 15 places, while a
    // leading minus gets a place of its own. At the limit the digit is dropped with a beep.
    size_t limit = !fText.empty() && fText[0] == u'-' ? 16 : 15;
    if (fText.size() < limit) {
      SetDisplayText(fText + Key);
    } else {
      if (fText.empty()) SetDisplayText(u"0");
      ErrorBeep();
    }
  }
}

TCalcButton* TCalculatorPanel::FindButton(char16_t Key) {
  // Keys with the same meaning are first mapped to the one listed in kCalcKeys, whose position is
  // then compared with the tags: "7" stands at position 7 and "%" at 17. Null means that the panel
  // has no button for the key.
  if (Key == u',' || Key == u'.' || Key == fFrmtSettings.DecimalSeparator) Key = u'.';
  else if (Key == VK_RETURN) Key = u'=';
  else if (Key == VK_ESCAPE) Key = u'C';
  Key = CalcUpper(Key);
  size_t pos = kCalcKeys.find(Key);
  if (pos == UnicodeString::npos) return nullptr;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TCalcButton*>(Controls(i)); b && b->Tag() == static_cast<NativeInt>(pos)) return b;
  return nullptr;
}

void TCalculatorPanel::CalcKeyPress(TObject*, char16_t& Key) {
  // A key that has a button goes through its click and comes back by way of ButtonClick, so Escape
  // arrives as C and also clears an error. Keys without a button, such as copy and paste, go to
  // the handler directly.
  if (TCalcButton* b = FindButton(Key))
    b->Click();
  else
    ProcessCalcKey(Key);
}

void TCalculatorPanel::ButtonClick(TObject* Sender) {
  auto* b = dynamic_cast<TCalcButton*>(Sender);
  if (!b) return;
  TCalcBtnKind k = b->Kind();
  if (k >= cbNum0 && k <= cbClr) {
    // Lists the keys from cbSgn on in the order of the enumeration: the division button lies two
    // kinds after cbSgn and takes index 2, which is "/". The decimal button sends the configured
    // separator instead of the point listed here.
    static const char16_t kKeys[] = u"_./*-+Q%R=\bC";
    char16_t key = k <= cbNum9 ? static_cast<char16_t>(u'0' + b->Tag())
                   : k == cbDcm ? fFrmtSettings.DecimalSeparator
                                : kKeys[k - cbSgn];
    ProcessCalcKey(key);
    return;
  }
  switch (k) {
    case cbMP: case cbMS: case cbMR:
      // In the error state the display counts as 0, so storing it would wipe the memory; these
      // three keys then leave the memory and the display alone.
      if (fStatus == csFirst || fStatus == csValid) {
        if (k == cbMP) fMemory += GetDisplayValue();
        else if (k == cbMS) fMemory = GetDisplayValue();
        else {
          CheckFirst();
          SetDisplayValue(fMemory);
        }
        // The next digit starts a new number instead of being added to the one stored or recalled.
        fStatus = csFirst;
      }
      UpdateMemoryLabel();
      break;
    case cbMC:
      fMemory = 0;
      UpdateMemoryLabel();
      break;
    case cbOk:
      if (fStatus == csError) {
        ErrorBeep();
      } else {
        // Writing the number back tidies the text as typed, so "2." has become "2" before the
        // handler runs. In the error state OnOk is not raised.
        SetDisplayValue(GetDisplayValue());
        if (OnOk) OnOk(this);
      }
      break;
    case cbCancel:
      if (OnCancel) OnCancel(this);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// The panel in the popup

TLocCalculator::TLocCalculator(TComponent* AOwner) : TCalculatorPanel(AOwner, clPopup) {
  SetEnabled(false);
  SetTabStop(false);
  if (auto* owner = dynamic_cast<TControl*>(AOwner)) SetAttachedControl(owner);
}

void TLocCalculator::CreateParams(TCreateParams& AParams) {
  TCalculatorPanel::CreateParams(AParams);
  // A disabled control would get a disabled window, and its buttons would receive no mouse clicks.
  // Removing the bit covers the creation of the window; WndProc covers later changes of the
  // enabled state.
  AParams.Style &= ~(WS_DISABLED | WS_TABSTOP);
}

void TLocCalculator::WndProc(TMessage& Message) {
  TCalculatorPanel::WndProc(Message);
  // The control stays disabled (no focus target); its window takes clicks.
  if (Message.Msg == CM_ENABLEDCHANGED && HandleAllocated()) EnableWindow(Handle(), true);
}

// ---------------------------------------------------------------------------
// Popup

TPopupCalculator::TPopupCalculator(TComponent* AOwner) : TZCLPopupWindow(AOwner) {
  SetText(u"0");
  SetBounds(0, 0, 137, 127);
  SetColor(clBtnFace);
  SetDefaultFont(Font(), clPopup);
  // At design time no panel is made, so the other methods test fCalcPanel before they use it, and
  // GetPopupText falls back on the "0" set above.
  if (ComponentState().Contains(csDesigning)) return;
  fCalcPanel = new TLocCalculator(this);
  fCalcPanel->SetParent(this);
  fCalcPanel->SetAlign(alClient);
  fCalcPanel->SetBevelOuter(bvRaised);
  fCalcPanel->SetVisible(true);
  fCalcPanel->OnTextChange = [this](TObject* S) { CalcTextChange(S); };
  fCalcPanel->OnResult = [this](TObject* S) { CalcResult(S); };
}

IRef<IInterface> TPopupCalculator::GetValue() {
  double v = 0;
  if (!ComponentState().Contains(csDesigning) && fCalcPanel) {
    if (fCalcPanel->State() == csError) {
      if (fCalcPanel->BeepOnError()) MessageBeep(0);
    } else {
      // The number passes through the display once more, so the popup returns what it shows: 1/3
      // comes back as 0.333333333333333. An error gives 0.
      fCalcPanel->SetDisplayValue(fCalcPanel->GetDisplayValue());
      v = fCalcPanel->GetDisplayValue();
    }
  }
  return IRef<IZvPopupValue<double>>(MakeObj<TZvPopupValue<double>>(v));
}

void TPopupCalculator::SetValue(const IRef<IInterface>& AValue) {
  if (ComponentState().Contains(csDesigning) || !fCalcPanel) return;
  double v = 0;
  try {
    // A missing value, or one that cannot be read as a double, counts as 0.
    if (AValue) v = ZvPopupValueOf<double>(AValue);
  } catch (const std::exception&) {
    v = 0;
  }
  fCalcPanel->SetDisplayValue(v);
  fCalcPanel->ResetEntry();
}

UnicodeString TPopupCalculator::GetPopupText() { return fCalcPanel ? fCalcPanel->DisplayText() : Text(); }

void TPopupCalculator::CalcResult(TObject*) {
  // After an error the popup stays open with the error text. Otherwise the display is tidied and
  // the popup closes as accepted.
  if (!fCalcPanel || fCalcPanel->State() == csError) return;
  fCalcPanel->SetDisplayValue(fCalcPanel->GetDisplayValue());
  CloseUp(true);
}

void TPopupCalculator::CalcTextChange(TObject*) {
  if (auto* edit = dynamic_cast<TZCLCustNumEdit*>(Owner())) {
    // The qualified call writes just the visible text. The edit's own SetText would parse, clamp
    // and reformat each intermediate figure into its value.
    edit->TCustomEdit::SetText(GetPopupText());
    InvalidateEditor();
  }
}

void TPopupCalculator::Show(TPoint AOrigin) {
  TZCLPopupWindow::Show(AOrigin);
  CalcTextChange(this);
}

void TPopupCalculator::PopupKeyPress(char16_t& Key) {
  if (fCalcPanel) fCalcPanel->CalcKeyPress(this, Key);
  KeyPress(Key);
}

void TPopupCalculator::SetBeepOnError(bool AValue) {
  if (fCalcPanel) fCalcPanel->SetBeepOnError(AValue);
}

// ---------------------------------------------------------------------------
// Number edit

TZCLCustNumEdit::TZCLCustNumEdit(TComponent* AOwner)
    : TZCLCustButtonedEdit(AOwner), fFrmtSettings(ZRLFormatSettings::New()) {
  SetMaxLength(0);
  // Cleared first because the setter returns early on an unchanged value; this way its body is
  // sure to run.
  fThousandSepar = false;
  SetThousandSepar(true);
  TCustomEdit::SetText(u"");
  SetAlignment(taRightJustify);
  Button()->SetVisible(false);
  Button()->SetEnabled(true);
  FormatValue(true);
  SetAutoSelectOnEnter(true);
  fIsFocusing = false;
  // A hook looked up while the edit was being made was looked up for a base
  // class: the made edit looks its own up on its next message.
  TStyleEngine::ControlDestroyed(this);
}

double TZCLCustNumEdit::Value() {
  // Reading the value also updates it: outside the designer it is parsed anew from the text, so a
  // number typed but not yet confirmed is seen. Unreadable text gives the edit's own MinValue, not
  // a limit taken from the field.
  if (ComponentState().Contains(csDesigning)) return fValue;
  try {
    ParseEditText();
  } catch (const std::exception&) {
    fValue = fMinValue;
  }
  return fValue;
}

void TZCLCustNumEdit::SetValue(double AValue) {
  // A value set by code is rounded and clamped without a message, unlike a number typed by hand,
  // which is refused when the user leaves the edit.
  fValue = CheckValue(AValue);
  FormatValue(false);
  Invalidate();
}

void TZCLCustNumEdit::SetText(const UnicodeString& AValue) {
  // While a form is being loaded the text is ignored, since the Value property carries the number.
  // Afterwards a text that is no number ends in an exception from the parser.
  if (ComponentState().Contains(csReading)) return;
  SetValueFromText(AValue);
  FormatValue(false);
  Invalidate();
}

void TZCLCustNumEdit::SetDecimalPlaces(uint32_t AValue) {
  if (AValue == fDecimalPlaces) return;
  // The mandatory places follow as long as both numbers are equal: 2 and 2 become 3 and 3, whereas
  // 2 and 0 become 3 and 0.
  if (fDecimalPlaces == fMandatoryDecimalPlaces) fMandatoryDecimalPlaces = AValue;
  fDecimalPlaces = AValue;
  SetValue(CheckValue(fValue));
  FormatValue(true);
  Invalidate();
}

void TZCLCustNumEdit::SetMandatoryDecimalPlaces(uint32_t AValue) {
  if (AValue == fMandatoryDecimalPlaces) return;
  // FormatValue writes the difference of the two as optional digits, in unsigned arithmetic, so
  // there must not be more mandatory places than places.
  if (AValue > fDecimalPlaces) ZRLAssertFailed(u"Assertion failure", kNumEditUnit, __LINE__);
  fMandatoryDecimalPlaces = AValue;
  FormatValue(true);
  Invalidate();
}

void TZCLCustNumEdit::SetThousandSepar(bool AValue) {
  if (AValue == fThousandSepar) return;
  fThousandSepar = AValue;
  SetValue(CheckValue(fValue));
  FormatValue(true);
  Invalidate();
}

void TZCLCustNumEdit::SetMinValue(double AValue) {
  if (AValue == fMinValue) return;
  fMinValue = AValue;
  SetValue(fValue);
}

void TZCLCustNumEdit::SetMaxValue(double AValue) {
  if (AValue == FMaxValue) return;
  FMaxValue = AValue;
  SetValue(fValue);
}

void TZCLCustNumEdit::SetShowRate(double AValue) {
  if (AValue == fShowRate) return;
  // The value stays and its text changes: 0.25 shows as 25 at a rate of 0.01. The rate is a
  // divisor whenever text is written, so it must not be 0.
  fShowRate = AValue;
  FormatValue(false);
  Invalidate();
}

void TZCLCustNumEdit::SetFormatOnEditing(bool AValue) {
  if (AValue == fFormatOnEditing) return;
  fFormatOnEditing = AValue;
  if (fFocused) Reformat();
}

void TZCLCustNumEdit::SetHasButton(bool AValue) {
  if (AValue == fHasButton) return;
  fHasButton = AValue;
  Button()->SetVisible(AValue);
}

void TZCLCustNumEdit::SetZeroEmpty(bool AValue) {
  if (AValue == fZeroEmpty) return;
  fZeroEmpty = AValue;
  FormatValue(false);
}

void TZCLCustNumEdit::SetDisplayFormat(const UnicodeString& AValue) {
  if (AValue == fDisplayFormat) return;
  fDisplayFormat = AValue;
  FormatValue(false);
}

void TZCLCustNumEdit::SetDirectInput(bool AValue) {
  fDirectInput = AValue;
  // This blocks typing alone; the calculator can still set the value, because AcceptPopupValue
  // does not go through the text.
  SetEditReadOnly(!fDirectInput || ReadOnly());
}

void TZCLCustNumEdit::Reformat() {
  // The text has to be read first: FormatValue writes it anew from fValue, and what was typed
  // would be lost.
  ParseEditText();
  FormatValue(true);
  FormatWhileEditing();
}

// ---------------------------------------------------------------------------
// Values and texts

double TZCLCustNumEdit::GetMinValue() {
  // On a bound edit a limit of 0 counts as not set, and the field's own limit takes over, or else
  // the range of its type: an integer field without a minimum gives -2147483648. An unbound edit
  // returns its 0.
  if (fMinValue != 0 || !IsBound()) return fMinValue;
  TField* f = Field();
  if (auto* large = dynamic_cast<TLargeintField*>(f))
    return large->MinValue() != 0 ? static_cast<double>(large->MinValue()) : -9223372036854775808.0;
  if (auto* i = dynamic_cast<TIntegerField*>(f))
    return i->MinValue() != 0 ? static_cast<double>(i->MinValue()) : -2147483648.0;
  if (auto* fl = dynamic_cast<TFloatField*>(f)) return fl->MinValue() != 0 ? fl->MinValue() : -DBL_MAX;
  if (dynamic_cast<TBooleanField*>(f)) return 0;
  return fMinValue;
}

double TZCLCustNumEdit::GetMaxValue() {
  // Works like GetMinValue. The 64-bit constant becomes 2^63 as a double, one more than an int64
  // holds, so clamping to it does not replace the check in WithinIntegerRange.
  if (FMaxValue != 0 || !IsBound()) return FMaxValue;
  TField* f = Field();
  if (auto* large = dynamic_cast<TLargeintField*>(f))
    return large->MaxValue() != 0 ? static_cast<double>(large->MaxValue()) : 9223372036854775807.0;
  if (auto* i = dynamic_cast<TIntegerField*>(f))
    return i->MaxValue() != 0 ? static_cast<double>(i->MaxValue()) : 2147483647.0;
  if (auto* fl = dynamic_cast<TFloatField*>(f)) return fl->MaxValue() != 0 ? fl->MaxValue() : DBL_MAX;
  if (dynamic_cast<TBooleanField*>(f)) return 1;
  return FMaxValue;
}

double TZCLCustNumEdit::RoundValue(double AValue) const {
  if (!fDecimalPlaceRound) return AValue;
  double d = static_cast<double>(fDecimalPlaces);
  double scale = std::exp(d * std::log(10.0));
  double sign = AValue > 0 ? 1 : AValue < 0 ? -1 : 0;
  // Rounds halves away from zero: 2.345 with 2 places is scaled to about 234.5, raised by
  // 0.50000001 and cut to 235, which comes back as 2.35. The extra 0.00000001 catches halves that
  // are stored slightly too low in binary.
  return std::trunc(AValue * scale + sign * 0.50000001) * std::exp(-d * std::log(10.0));
}

double TZCLCustNumEdit::LimitValue(double AValue, double AMin, double AMax) {
  // A limit of 0 can mean "none". Minimum 5 with maximum 0 has just a lower limit, minimum 0 with
  // maximum -3 just an upper one. Minimum -5 with maximum 0 limits both ways, because the test for
  // a maximum above the minimum comes first. Two nonzero limits with the maximum not above the
  // minimum leave the value alone.
  if (AMin == 0 && AMax == 0) return AValue;
  if (AMax > AMin) return AValue < AMin ? AMin : AValue > AMax ? AMax : AValue;
  if (AMax == 0) return AValue < AMin ? AMin : AValue;
  if (AMin == 0) return AValue > AMax ? AMax : AValue;
  return AValue;
}

double TZCLCustNumEdit::CheckValue(double AValue, bool ARaiseOnRange) {
  double mn = GetMinValue(), mx = GetMaxValue();
  // Rounding comes first so that the limit has the last word: with 2 places and a maximum of
  // 9.995, the value 9.995 rounds to 10 and is brought back to 9.995.
  double x = LimitValue(RoundValue(AValue), mn, mx);
  if (ARaiseOnRange && x != AValue) RaiseRangeError(mn, mx);
  return x;
}

void TZCLCustNumEdit::RefuseTypedBeyondLimits() {
  const UnicodeString text = TCustomEdit::Text();
  if (!DataProtectionAccessible()) return;
  // Computed as in SetValueFromText, but compared before the clamping hides the difference. With
  // limits 0 and 1 and a rate of 0.01, a typed 150 means 1.5 and is refused; the message names 0
  // and 100, the limits divided by the rate.
  const double typed = RoundValue(StrToFloat(NormalizeNumberText(text, true), fFrmtSettings) * fShowRate);
  const double mn = GetMinValue(), mx = GetMaxValue();
  const double limited = LimitValue(typed, mn, mx);
  if (limited == typed) return;
  // The limits in the figures the edit shows.
  const int d = static_cast<int>(fDecimalPlaces);
  const UnicodeString low = FloatToStrF(mn / fShowRate, ffFixed, 18, d, fFrmtSettings);
  const UnicodeString high = FloatToStrF(mx / fShowRate, ffFixed, 18, d, fFrmtSettings);
  // A float field's own bounds are no limit worth naming.
  if (mx > mn && mn > -DBL_MAX && mx < DBL_MAX) throw ERangeError(u"Hodnota mus\u00ed b\u00fdt mezi " + low + u" a " + high + u".");
  // Reached when there is no proper pair of limits to name, for instance a minimum of 5 with no
  // maximum; the message then names the limit that was hit.
  if (limited == mn) throw ERangeError(u"Hodnota nesm\u00ed b\u00fdt men\u0161\u00ed ne\u017e " + low + u".");
  throw ERangeError(u"Hodnota nesm\u00ed b\u00fdt v\u011bt\u0161\u00ed ne\u017e " + high + u".");
}

void TZCLCustNumEdit::RaiseRangeError(double AMin, double AMax) {
  int d = static_cast<int>(fDecimalPlaces);
  RaiseRangeError(FloatToStrF(AMin, ffFixed, 18, d, fFrmtSettings), FloatToStrF(AMax, ffFixed, 18, d, fFrmtSettings));
}

void TZCLCustNumEdit::RaiseRangeError(const UnicodeString& AMin, const UnicodeString& AMax) {
  throw ERangeError(u"Value must be between " + AMin + u" and " + AMax);
}

namespace {

// The values an integer field type holds; false for the other types.
bool IntegerTypeRange(TFieldType AType, int64_t& AMin, int64_t& AMax) {
  switch (AType) {
    case ftSmallint: AMin = INT16_MIN, AMax = INT16_MAX; return true;
    case ftWord: AMin = 0, AMax = UINT16_MAX; return true;
    case ftInteger: case ftAutoInc: AMin = INT32_MIN, AMax = INT32_MAX; return true;
    case ftLargeint: AMin = INT64_MIN, AMax = INT64_MAX; return true;
    default: return false;
  }
}

// Whether a whole number fits the range. The 64-bit maximum is no double:
// it rounds up to 2^63, which already lies outside.
bool WithinIntegerRange(double AValue, int64_t AMin, int64_t AMax) {
  const double hi = static_cast<double>(AMax);
  return AValue >= static_cast<double>(AMin) && (AMax == INT64_MAX ? AValue < hi : AValue <= hi);
}

}  // namespace

int64_t TZCLCustNumEdit::AsInteger() {
  const double v = std::trunc(Value());
  // Checked before the cast, because converting a double outside the range of int64_t is undefined
  // in C++. The fraction is cut off, so -2.7 gives -2.
  if (!WithinIntegerRange(v, INT64_MIN, INT64_MAX)) RaiseRangeError(IntToStr(INT64_MIN), IntToStr(INT64_MAX));
  return static_cast<int64_t>(v);
}

UnicodeString TZCLCustNumEdit::NormalizeNumberText(const UnicodeString& AText, bool AStrict) const {
  const char16_t dec = fFrmtSettings.DecimalSeparator, th = fFrmtSettings.ThousandSeparator;
  UnicodeString s = Trim(AText);
  // Group marks are removed, then a point or comma that has no role in the settings is taken for
  // the decimal separator. With a comma for decimals, "1 234.5" becomes "1234,5" if groups are
  // blanks, and "1.234,5" becomes "1234,5" if groups are points.
  if (th != dec) s.erase(std::remove(s.begin(), s.end(), th), s.end());
  // Groups of blanks: any blank between the digits is one of them.
  if (IsGroupBlank(th)) s.erase(std::remove_if(s.begin(), s.end(), IsGroupBlank), s.end());
  if (dec != u'.' && th != u'.') std::replace(s.begin(), s.end(), u'.', dec);
  if (dec != u',' && th != u',') std::replace(s.begin(), s.end(), u',', dec);
  if (s.empty()) return u"0";
  // Strict mode serves parsing, where a lone separator has to read as 0. While the user types, the
  // separator is left alone so that digits can follow it.
  if (AStrict && s.size() == 1 && s[0] == dec) return u"0";
  if (s == u"-") return u"-0";
  if (AStrict && s.size() == 2 && s[0] == u'-' && s[1] == dec) return u"-0";
  return s;
}

UnicodeString TZCLCustNumEdit::InsertThousandSeparators(const UnicodeString& AText) const {
  UnicodeString sign;
  UnicodeString s = AText;
  if (!s.empty() && (s[0] == u'+' || s[0] == u'-')) {
    sign = s.substr(0, 1);
    s.erase(0, 1);
  }
  size_t end = s.size();
  size_t dec = s.find(fFrmtSettings.DecimalSeparator);
  if (dec != UnicodeString::npos) end = dec;
  for (size_t i = 0; i < end; ++i)
    if (s[i] == u'E' || s[i] == u'e') {
      end = i;
      break;
    }
  UnicodeString digits = s.substr(0, end), grouped;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A mark goes in wherever the count of digits still to come is a multiple of three: of the 7
    // digits in "1234567" that is before the second and the fifth, giving 1 234 567. Marks already
    // in the text would be counted as digits, so the caller removes them first.
    if (i > 0 && (n - i) % 3 == 0) grouped += fFrmtSettings.ThousandSeparator;
    grouped += digits[i];
  }
  return sign + grouped + s.substr(end);
}

void TZCLCustNumEdit::FormatValue(bool AReformatting) {
  // In the designer the edit shows its component name instead of a number.
  if (ComponentState().Contains(csDesigning)) {
    TCustomEdit::SetText(Name());
    return;
  }
  if (!DataProtectionAccessible()) return;
  // With true, Change ignores the text written below; with false, the change is passed on.
  fFormatting = AReformatting;
  try {
    fValue = CheckValue(fValue);
    int selStart = 0, selLength = 0;
    if (HandleAllocated() && SelLength() > 0) {
      selStart = SelStart();
      selLength = SelLength();
    }
    int oldLength = static_cast<int>(TCustomEdit::Text().size());
    // Comes before the format is built, because the field can replace the display format, the
    // decimal places and the grouping used there.
    if (IsBound()) UpdateFieldParams();
    UnicodeString format = fDisplayFormat;
    if (format.empty()) {
      format = u"0";
      // Three places of which two are mandatory build "0.00#", and with grouping ",0.00#".
      if (fDecimalPlaces > 0)
        format += u"." + UnicodeString(fMandatoryDecimalPlaces, u'0') +
                  UnicodeString(fDecimalPlaces - fMandatoryDecimalPlaces, u'#');
      // Grouping: the float formatter takes the mark before the point.
      if (fThousandSepar && fFrmtSettings.ThousandSeparator != 0) format = u"," + format;
    }
    UnicodeString text = fZeroEmpty && fValue == 0 ? UnicodeString() : FormatFloat(format, fValue / fShowRate, fFrmtSettings);
    TCustomEdit::SetText(text);
    if (HandleAllocated()) {
      SetSelStart(selStart);
      // A selection is restored if the text kept its length; otherwise it runs from its old start
      // to the end. Without a selection the start is 0, so the whole text ends up selected.
      if (static_cast<int>(text.size()) == oldLength && selLength > 0)
        SetSelLength(selLength);
      else
        SetSelLength(static_cast<int>(text.size()) - selStart);
    }
  } catch (...) {
    fFormatting = false;
    throw;
  }
  fFormatting = false;
}

void TZCLCustNumEdit::DecimalsFromDisplayFormat() {
  // The format ",0.00#" gives 3 places, 2 of them mandatory. Counting stops at the first other
  // character, so text behind the digits does not count, and a format without a point leaves the
  // places as they were.
  size_t dot = fDisplayFormat.find(u'.');
  if (dot == UnicodeString::npos) return;
  uint32_t all = 0, zeros = 0;
  for (size_t i = dot + 1; i < fDisplayFormat.size(); ++i) {
    char16_t c = fDisplayFormat[i];
    if (c != u'0' && c != u'#') break;
    ++all;
    if (c == u'0') ++zeros;
  }
  fDecimalPlaces = all;
  fMandatoryDecimalPlaces = zeros;
}

void TZCLCustNumEdit::FormatWhileEditing() {
  if (!DataProtectionAccessible()) return;
  const char16_t th = fFrmtSettings.ThousandSeparator;
  auto separatorsIn = [th](const UnicodeString& s, size_t n) {
    return static_cast<int>(std::count(s.begin(), s.begin() + std::min(n, s.size()), th));
  };
  UnicodeString before = TCustomEdit::Text();
  int caret = HandleAllocated() ? SelStart() : 0;
  int sepBefore = separatorsIn(before, caret);
  // The text is written back under the formatting flag, so its change is
  // not handled again.
  UnicodeString s = before;
  // An empty text and a lone minus stay as they are; normalizing would turn them into "0" and "-0"
  // while the user is still typing.
  if (!s.empty() && s != u"-") {
    s = NormalizeNumberText(s, false);
    if ((fFocused && fFormatOnEditing) || (!fFocused && fThousandSepar)) s = InsertThousandSeparators(s);
  }
  if (s != before) {
    bool was = fFormatting;
    fFormatting = true;
    TZvScopeExit atEnd([&] { fFormatting = was; });
    TCustomEdit::SetText(s);
  }
  UnicodeString after = TCustomEdit::Text();
  // The caret moves by the number of marks gained or lost before it. For "1234" with the caret at
  // 4, regrouping gives "1 234"; one mark lies within the first 5 characters and none did before,
  // so the caret goes to 4 + 1 - 0 = 5, again behind the last digit.
  int pos = caret + separatorsIn(after, caret + 1) - sepBefore;
  if (HandleAllocated()) {
    SetSelStart(std::clamp(pos, 0, static_cast<int>(after.size())));
    SetSelLength(0);
  }
}

void TZCLCustNumEdit::SetValueFromText(const UnicodeString& AText) {
  // A protected field shows asterisks, which must not reach the parser.
  if (!DataProtectionAccessible()) {
    fValue = 0;
    return;
  }
  // Parsed with the edit's own settings, the ones its text is written with.
  fValue = CheckValue(StrToFloat(NormalizeNumberText(AText, true), fFrmtSettings) * fShowRate);
}

void TZCLCustNumEdit::ParseEditText() { SetValueFromText(TCustomEdit::Text()); }

// A group separator stands only behind a digit: typed over the whole
// number it would empty the edit, which regrouping shows as 0 with the
// caret before it, so the next digit would land in front of that 0.
bool TZCLCustNumEdit::IsMisplacedGroupSeparator(char16_t AKey) {
  const char16_t th = fFrmtSettings.ThousandSeparator;
  if (th == fFrmtSettings.DecimalSeparator || !(AKey == th || (IsGroupBlank(th) && IsGroupBlank(AKey)))) return false;
  const UnicodeString text = TCustomEdit::Text();
  const int start = SelStart();
  // Refused at the start of the text and behind a minus, a decimal separator or another group
  // mark.
  return start <= 0 || start > static_cast<int>(text.size()) || text[start - 1] < u'0' || text[start - 1] > u'9';
}

bool TZCLCustNumEdit::IsValidChar(char16_t AKey) {
  if (!TZCLCustButtonedEdit::IsValidChar(AKey)) return false;
  UnicodeString text = TCustomEdit::Text();
  int start = SelStart(), length = SelLength();
  if (IsMisplacedGroupSeparator(AKey)) return false;
  // The key is tried on a copy of the text in which it replaces the selection; the edit itself is
  // not changed.
  UnicodeString s = text.substr(0, start) + AKey + text.substr(std::min<size_t>(text.size(), start + length));
  s = NormalizeNumberText(s, true);
  const char16_t dec = fFrmtSettings.DecimalSeparator;
  size_t p = s.find(dec);
  if (p != UnicodeString::npos) {
    size_t e = s.size();
    for (size_t i = p + 1; i < s.size(); ++i)
      if (s[i] == u'E' || s[i] == u'e') {
        e = i;
        break;
      }
    // With 2 places, a 3 typed at the end of "1,25" is refused. The digits of an exponent do not
    // count as decimals.
    if (e - p - 1 > fDecimalPlaces) return false;
  }
  // Strict normalization has turned a lone separator or minus into a zero, so a number can begin
  // with them. A negative number is refused at once if the limits are 0 to 100, but not if both
  // are 0. Numbers outside the limits otherwise pass here, since a 5 may be the start of 50, and
  // are checked on leaving.
  double v = 0;
  if (!TextToFloat(s.c_str(), v, fvExtended, fFrmtSettings)) return false;
  // A minus sign alone reads as minus zero, which passes.
  return !(v * fShowRate < 0 && GetMinValue() >= 0 && GetMaxValue() > 0);
}

void TZCLCustNumEdit::KeyPress(char16_t& Key) {
  CFxNumEditKeyFunc::CorrectDecimalSeparator(Key, fFrmtSettings);
  if (IsPopupVisible()) {
    char16_t k = CalcUpper(Key);
    static const UnicodeString kCalcSet = UnicodeString(u"\b\r%*+,-./0123456789=CQR_");
    // The group separator is kept from the calculator, which would take a point or a comma for the
    // decimal separator. Keys outside the set, such as Escape, go on to the edit's own handling.
    bool inSet = (kCalcSet.find(k) != UnicodeString::npos || k == fFrmtSettings.DecimalSeparator) &&
                 k != fFrmtSettings.ThousandSeparator;
    if (inSet) {
      if (auto* calc = dynamic_cast<TPopupCalculator*>(GetPopup())) calc->PopupKeyPress(k);
      Key = 0;
      return;
    }
  }
  CFxNumEditKeyFunc::CorrectCzechCharAsNumber(Key);
  // The space bar between digits means the group separator, which on a
  // Czech desktop is a no-break space no keyboard types; where groups are
  // no blanks the space is nothing to take.
  // Nor is a space where no group can start: it is passed over as a blank,
  // keeping what is selected.
  if (Key == u' ' && IsGroupBlank(fFrmtSettings.ThousandSeparator) && IsMisplacedGroupSeparator(Key)) {
    Key = 0;
    return;
  }
  if (Key == u' ' && fFrmtSettings.ThousandSeparator != u' ') {
    if (IsGroupBlank(fFrmtSettings.ThousandSeparator)) {
      Key = fFrmtSettings.ThousandSeparator;
    } else {
      Key = 0;
      return;
    }
  }
  TZCLCustButtonedEdit::KeyPress(Key);
  if (Key == VK_BACK) SpanGroupSeparator(true);
  // Control characters lie below the space and skip the check. Setting the key to 0 marks it as
  // used up, so a refused character does not reach the text.
  if (Key >= VK_SPACE && !IsValidChar(Key)) {
    EditErrorRestored();
    Key = 0;
  } else if (Key == VK_ESCAPE) {
    Reset();
    Key = 0;
  }
}

void TZCLCustNumEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TZCLCustButtonedEdit::KeyDown(Key, Shift);
  // Delete produces no character message, so KeyPress does not see it and the selection has to be
  // widened here.
  if (Key == VK_DELETE && !(Shift & (1 | 4))) SpanGroupSeparator(false);
}

// With the groups put back while typing, Backspace just behind a group's
// separator, or Delete just before one, would take the separator alone and
// the regrouping would put it straight back: the key would change nothing
// and the caret could never get past it. The caret's empty selection takes
// the digit beyond the separator too, so the key removes that digit.
void TZCLCustNumEdit::SpanGroupSeparator(bool ABackward) {
  const char16_t th = fFrmtSettings.ThousandSeparator;
  if (!fFormatOnEditing || !fFocused || th == 0 || !HandleAllocated() || SelLength() != 0) return;
  const UnicodeString text = TCustomEdit::Text();
  const int n = static_cast<int>(text.size()), c = SelStart();
  auto digit = [&](int i) { return i >= 0 && i < n && text[i] >= u'0' && text[i] <= u'9'; };
  // In "1 234" with the caret behind the blank, Backspace gets positions 0 to 2 selected and
  // leaves "234". With the caret before the blank, Delete gets 1 to 3 selected and leaves "134".
  if (ABackward && c >= 2 && text[c - 1] == th && digit(c - 2))
    Perform(EM_SETSEL, static_cast<WPARAM>(c - 2), c);
  else if (!ABackward && c + 1 < n && text[c] == th && digit(c + 1))
    Perform(EM_SETSEL, static_cast<WPARAM>(c), c + 2);
}

void TZCLCustNumEdit::Change() {
  // Text written by the formatting itself is not handled as typing; otherwise FormatWhileEditing
  // would set off another round through its own SetText.
  if (fFormatting) return;
  if (fFormatOnEditing && fFocused) FormatWhileEditing();
  TZCLCustButtonedEdit::Change();
}

void TZCLCustNumEdit::Reset() {
  // Writes the last value held back over the typed text, which is not parsed and so is lost.
  FormatValue(true);
  SelectAll();
}

bool TZCLCustNumEdit::CanExit() {
  bool ok = TZCLCustButtonedEdit::CanExit();
  // A number typed beyond the limits is refused and stays for correcting:
  // clamped, the edit would hold and store a value nobody typed.
  RefuseTypedBeyondLimits();
  ParseEditText();
  return ok;
}

void TZCLCustNumEdit::UpdateFocusState() {
  TZCLCustButtonedEdit::UpdateFocusState();
  // Grouping depends on the focus, so the text is read and written anew when the focus state is
  // updated.
  Reformat();
}

void TZCLCustNumEdit::CheckCursorHook() {
  TZCLCustButtonedEdit::CheckCursorHook();
  if (HandleAllocated()) SetSelStart(0);
}

void TZCLCustNumEdit::AfterPaste() {
  TZCLCustButtonedEdit::AfterPaste();
  // Pasted text that is no number raises an exception here, before it is regrouped.
  ParseEditText();
  FormatWhileEditing();
}

void TZCLCustNumEdit::BeforeCut() {
  TZCLCustButtonedEdit::BeforeCut();
  // EAbort is the VCL's silent exception: it stops the cut without showing a message.
  if (!fDirectInput) throw EAbort(u"");
}

void TZCLCustNumEdit::BeforePaste() {
  TZCLCustButtonedEdit::BeforePaste();
  if (!fDirectInput) throw EAbort(u"");
}

void TZCLCustNumEdit::EditErrorRestored() {
  TZCLCustButtonedEdit::EditErrorRestored();
  if (fBeepOnError) MessageBeep(0);
}

// ---------------------------------------------------------------------------
// Binding

void TZCLCustNumEdit::DataChange() {
  TField* f = Field();
  if (!f) return;
  // The value is set to 0 and hidden behind asterisks. SetValueFromText and UpdateData make the
  // same test, so the asterisks are not parsed and the 0 is not stored.
  if (!DataProtectionAccessible()) {
    fValue = 0;
    TCustomEdit::SetText(u"*****");
    return;
  }
  if (f->IsNull()) {
    // Null is held as 0; whether it shows as 0 or as an empty text depends on fZeroEmpty.
    fValue = 0;
  } else {
    switch (f->DataType()) {
      case ftSmallint: case ftInteger: case ftWord: SetAsInteger(f->AsInteger()); break;
      case ftBoolean: SetAsInteger(f->AsBoolean() ? 1 : 0); break;
      case ftLargeint: SetValue(static_cast<double>(f->AsLargeInt())); break;
      default: SetValue(f->AsFloat()); break;
    }
  }
  FormatValue(false);
}

void TZCLCustNumEdit::UpdateData() {
  if (!IsBound()) ZRLAssertFailed(u"Assertion failure", kNumEditUnit, __LINE__);
  if (!DataProtectionAccessible()) return;
  // Posted without leaving the edit (a toolbar, a shortcut): the same
  // refusal as on leaving.
  RefuseTypedBeyondLimits();
  ParseEditText();
  TField* f = Field();
  if (!f) return;
  // The counterpart of reading null as 0: where zero shows as empty, it is stored as null.
  if (fValue == 0 && fZeroEmpty) {
    f->Clear();
    return;
  }
  // The edit's own limits may be wider than the field's type: a value the
  // type cannot hold is refused, never wrapped into another number.
  int64_t mn = 0, mx = 0;
  // Integer fields take the whole part, so 2.7 is stored as 2. A small integer field holds at most
  // 32767, so 40000 is refused even if the edit's limits allow it.
  if (IntegerTypeRange(f->DataType(), mn, mx)) {
    const double whole = std::trunc(fValue);
    // Told as the edit's own limits are: the user meets it on leaving.
    if (!WithinIntegerRange(whole, mn, mx))
      throw ERangeError(u"Hodnota mus\u00ed b\u00fdt mezi " + IntToStr(mn) + u" a " + IntToStr(mx) + u".");
    f->SetAsLargeInt(static_cast<int64_t>(whole));
    return;
  }
  switch (f->DataType()) {
    case ftBoolean: f->SetAsBoolean(fValue != 0); break;
    default: f->SetAsFloat(fValue); break;
  }
}

void TZCLCustNumEdit::UpdateFieldParams() {
  // Runs whenever a bound edit is formatted, so the field's settings override those made on the
  // edit unless fDoNotCorrectParams is set.
  if (!IsBound() || fDoNotCorrectParams) return;
  TField* f = Field();
  if (!f) return;
  if (auto* numeric = dynamic_cast<TNumericField*>(f)) {
    if (!numeric->DisplayFormat().empty()) fDisplayFormat = numeric->DisplayFormat();
    SetAlignment(numeric->Alignment());
    if (dynamic_cast<TIntegerField*>(f)) {
      fDecimalPlaces = fMandatoryDecimalPlaces = 0;
    } else if (dynamic_cast<TFloatField*>(f)) {
      DecimalsFromDisplayFormat();
    }
  } else if (dynamic_cast<TBooleanField*>(f)) {
    fDecimalPlaces = fMandatoryDecimalPlaces = 0;
    if (fDisplayFormat.empty()) fDisplayFormat = u",#";
  }
  // The comma in the format decides about grouping and overrides the property: ",0.00" turns it
  // on, "0.00" turns it off.
  if (!fDisplayFormat.empty()) fThousandSepar = fDisplayFormat.find(u',') != UnicodeString::npos;
}

// ---------------------------------------------------------------------------
// Popup

TZCLPopupWindow* TZCLCustNumEdit::CreatePopup() {
  auto* p = CreatePopupCalculator(this);
  p->SetBeepOnError(fBeepOnError);
  return p;
}

void TZCLCustNumEdit::DoDropDown() {
  // Saved first, because giving the calculator its value can already send its display into the
  // edit.
  fBeforePopupText = TCustomEdit::Text();
  // The calculator counts in the figures the edit shows (value / ShowRate),
  // the ones its display puts into the edit while it is open.
  if (TZCLPopupWindow* p = GetPopup())
    p->SetValue(IRef<IZvPopupValue<double>>(MakeObj<TZvPopupValue<double>>(Value() / fShowRate)));
}

// While the calculator is open the edit shows its display; a close that
// takes no value (Escape, leaving, a record that takes no change) puts back
// the text from before it opened, so that the cancelled figures are not
// read as the edit's value.
void TZCLCustNumEdit::CloseUp(bool AAccept) {
  // Visibility has to be read before the base class closes the popup, and the flag cleared before
  // it, since AcceptPopupValue sets the flag when a value is taken.
  const bool open = IsPopupVisible();
  fPopupAccepted = false;
  TZCLCustButtonedEdit::CloseUp(AAccept);
  if (open && !fPopupAccepted && TCustomEdit::Text() != fBeforePopupText) TCustomEdit::SetText(fBeforePopupText);
}

bool TZCLCustNumEdit::IsPopupValueChanged() {
  // Puts the read-only state back to what the properties ask for, and reports a change without
  // comparing the numbers.
  SetEditReadOnly(!fDirectInput || ReadOnly());
  return true;
}

void TZCLCustNumEdit::AcceptPopupValue() {
  // The calculator counts in shown figures, so its result is multiplied back: 25 at a rate of 0.01
  // becomes 0.25. A result beyond the limits is clamped by SetValue, not refused.
  TZCLPopupWindow* p = GetPopup();
  if (!p) return;
  // The holder's number as it is: no text round trip through other settings.
  SetValue(ZvPopupValueOf<double>(p->GetValue()) * fShowRate);
  fPopupAccepted = true;
}

// ---------------------------------------------------------------------------
// Look and messages

void TZCLCustNumEdit::SetDefaultButtonImages() {
  TZCLCustButtonedEdit::SetDefaultButtonImages();
  Button()->SetImageIndex(20);
  Button()->SetDisabledImageIndex(18);
  Button()->SetHotImageIndex(22);
  Button()->SetPressedImageIndex(20);
}

void TZCLCustNumEdit::UpdateButtonColors() {
  TZCLCustButtonedEdit::UpdateButtonColors();
  auto styles = ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext());
  // Without the style extension the colours fall back to clFuchsia.
  auto color = [&](const char16_t* AKey) { return styles ? styles->GetKVORColor(AKey) : clFuchsia; };
  TColor normal, disabled, hot, focused;
  if (!CalcStyled()) {
    normal = disabled = focused = clFuchsia;
    hot = color(u"acl_EditButtonHot");
  } else {
    normal = disabled = hot = color(u"acl_EditBack");
    focused = color(u"acl_BlankColor");
  }
  SetEditButtonColors(normal, disabled, hot, focused);
}

void TZCLCustNumEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS: {
      TZCLCustButtonedEdit::Dispatch(Message);
      fFocused = true;
      Invalidate();
      bool bold = Font().Style().Contains(fsBold);
      // Comes after the base class, because the Windows edit control makes a caret of its own when
      // it gets the focus and this one replaces it. Bold text gets a caret 2 pixels wide.
      CreateCaret(Handle(), bold ? 2 : 1, ZvTextMetrics().TextHeight(Font()));
      // Set unless the whole text is already selected. The release of the mouse button then
      // selects everything, since a click that brings the focus would otherwise leave just a
      // caret; later clicks place the caret as usual.
      fIsFocusing = !(SelStart() == 0 && SelLength() == static_cast<int>(TCustomEdit::Text().size()));
      return;
    }
    case WM_KILLFOCUS:
      TZCLCustButtonedEdit::Dispatch(Message);
      fFocused = false;
      Invalidate();
      return;
    case WM_LBUTTONUP:
      TZCLCustButtonedEdit::Dispatch(Message);
      if (fIsFocusing) {
        SelectAll();
        fIsFocusing = false;
      }
      return;
    case WM_CUT:
      // Returning without passing the message on swallows the cut, so the text stays.
      if (!fDirectInput || ReadOnly()) return;
      break;
    case CM_FONTCHANGED:
      TZCLCustButtonedEdit::Dispatch(Message);
      Invalidate();
      return;
    case CM_ENABLEDCHANGED:
      TZCLCustButtonedEdit::Dispatch(Message);
      if (!fFocused) Invalidate();
      Button()->SetEnabled(Enabled());
      return;
    default: break;
  }
  TZCLCustButtonedEdit::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Unit start

namespace {
// Starts not yet matched by a finish. The first start registers the classes and the style hook,
// the last finish removes the hook.
int gNumEditStarts = 0;
}  // namespace

void uZCLNumEditInitialization() {
  // The base unit is started on each call, even when the classes are already registered, because
  // each finish also ends it once.
  uZCLEditInitialization();
  if (gNumEditStarts++ > 0) return;
  TZvClassBuilder<TZCLCustNumEdit>(u"TZCLCustNumEdit", ZvClassInfo<TZCLCustButtonedEdit>());
  TZvClassBuilder<TZCLNumEdit>(u"TZCLNumEdit", ZvClassInfo<TZCLCustNumEdit>())
      .Owned()
      .Prop(u"DataField", &TZCLNumEdit::DataField, &TZCLNumEdit::SetDataField)
      .ObjectProp<TDataSource>(u"DataSource", &TZCLNumEdit::DataSource, &TZCLNumEdit::SetDataSource)
      .Prop(u"ClickKey", &TZCLNumEdit::ClickKey, &TZCLNumEdit::SetClickKey)
      .Default(0x8028)  // Alt+Down
      .Prop(u"DecimalPlaces", &TZCLNumEdit::DecimalPlaces, &TZCLNumEdit::SetDecimalPlaces)
      .Default(2)
      .Prop(u"MandatoryDecimalPlaces", &TZCLNumEdit::MandatoryDecimalPlaces, &TZCLNumEdit::SetMandatoryDecimalPlaces)
      .Stored([](TZCLNumEdit* e) { return e->IsMandatoryDecimalPlacesStored(); })
      // The value carries the number; the text is only how it shows.
      .Prop(u"Text", &TControl::Text, &TZCLNumEdit::SetText)
      .Stored([](TZCLNumEdit*) { return false; })
      .Prop(u"BeepOnError", &TZCLNumEdit::BeepOnError, &TZCLNumEdit::SetBeepOnError)
      .Default(true)
      .Prop(u"FormatOnEditing", &TZCLNumEdit::FormatOnEditing, &TZCLNumEdit::SetFormatOnEditing)
      .Default(false)
      .Prop(u"MaxValue", &TZCLNumEdit::MaxValue, &TZCLNumEdit::SetMaxValue)
      .Prop(u"MinValue", &TZCLNumEdit::MinValue, &TZCLNumEdit::SetMinValue)
      .Prop(u"HasButton", &TZCLNumEdit::HasButton, &TZCLNumEdit::SetHasButton)
      .Default(false)
      .Prop(u"ThousandSepar", &TZCLNumEdit::ThousandSepar, &TZCLNumEdit::SetThousandSepar)
      .Default(true)
      // Read last: the limits and places it is checked and shown with come first.
      .Prop(u"Value", &TZCLNumEdit::Value, &TZCLNumEdit::SetValue)
      .Default(0.0);
  ZvRegisterEditStyleHook(u"TZCLNumEdit");
}

void uZCLNumEditFinalization() {
  // The test for a positive count keeps a surplus finish from driving it below zero. This unit's
  // hook goes before the base unit is finished, in the reverse order of the start.
  if (gNumEditStarts > 0 && --gNumEditStarts == 0) ZvUnregisterEditStyleHook(u"TZCLNumEdit");
  uZCLEditFinalization();
}

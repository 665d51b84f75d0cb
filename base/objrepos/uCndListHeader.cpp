/*
 * Builds the panel's controls in code and turns their events into one notification,
 * OnConditionFilterChange. A radio click empties the search box, moves the bold font to the
 * checked button and announces; a text change goes through SearchBoxChange, which either restarts
 * the timer or announces directly. The state lives in the controls themselves, so GetSwitchState
 * and GetSearchText read it at the moment of the call. The event passes just the sender, so a
 * receiver has to ask for both.
 */
#include "uCndListHeader.h"

#include "ExtCtrls.h"
#include "Themes.h"
#include "iDPIScaling.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "iZRLStrings.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvRadioButton.h"

namespace {
constexpr UINT kFilterDelay = 500;

void HeaderFont(TControl* AControl, bool ABold = false) {
  TFont& f = AControl->Font();
  f.SetName(u"MS Shell Dlg 2");
  f.SetHeight(-11);
  f.SetStyle(ABold ? TFontStyles{fsBold} : TFontStyles{});
}

// A choice's caption measured in bold, as a 96-dots-per-inch value.
int HeaderCaptionDesignWidth(const UnicodeString& ACaption) {
  return CFxDPIScaling::DescaleByFontHeight(CFxCaptionFunc::GetCaptionWidth(ACaption, true));
}
}  // namespace

TZvConditionListHeader::TZvConditionListHeader(TComponent* AOwner) : TZvCustomConditionListHeader(AOwner) {
  SetShowCaption(false);
  SetHeight(90);
  fTitle = new TZvLabel(this);
  fTitle->SetName(u"lblTitle");
  fTitle->SetParent(this);
  HeaderFont(fTitle);
  fTitle->SetAutoSize(true);
  fTitle->SetCaption(u"Podmínky omezení");
  fTitle->SetLeft(7);
  fTitle->SetTop(12);
  // Read after font, AutoSize and caption are set, because the title's width depends on them.
  int x = fTitle->Left() + fTitle->Width();
  auto radio = [this](const UnicodeString& AName, const UnicodeString& ACaption, int ALeft,
                      const UnicodeString& AHint) {
    auto* r = new TZvRadioButton(this);
    r->SetName(AName);
    r->SetParent(this);
    HeaderFont(r);
    r->SetCaption(ACaption);
    r->SetLeft(ALeft);
    r->SetTop(10);
    r->SetHint(AHint);
    r->SetShowHint(true);
    return r;
  };
  // With a title ending at 100, c1 = 50 and c2 = 40, the buttons start at 130, 130+50+40 = 220 and
  // 130+50+40+80 = 300; the constants allow for all but the captions.
  x += 30;
  frbAll = radio(u"rbAll", u"viditelné", x, u"Zobrazí všechny viditelné (neskryté) podmínky omezení.");
  const int c1 = HeaderCaptionDesignWidth(frbAll->Caption());
  frbHidden = radio(u"rbHidden", u"skryté", x + c1 + 40,
                    u"Zobrazí jen podmínky uživatelsky skryté, aby je bylo možno opět zobrazit.");
  const int c2 = HeaderCaptionDesignWidth(frbHidden->Caption());
  x += c1 + c2 + 80;
  frbUsed = radio(u"rbUsed", u"jen zatržené", x,
                  u"Zobrazí jen podmínky použité (zatržené) v daném omezení, pokud je použita alespoň jedna.");
  // Checked before the click handlers are bound, so RadioButtonClick cannot run while fSearchBox
  // does not exist yet; the bold font is therefore set by hand.
  frbUsed->SetChecked(true);
  HeaderFont(frbUsed, true);
  const int c3 = HeaderCaptionDesignWidth(frbUsed->Caption());
  frbOffen = radio(u"rbOffen", u"jen často používané", x + c3 + 50,
                   u"Zobrazí podmínky podle statistik použití často používané");
  frbOffen->SetWidth(136);
  frbOffen->SetVisible(false);
  for (TZvRadioButton* r : {frbAll, frbHidden, frbUsed, frbOffen})
    r->OnClick = TZvNotifyEvent::Bind<TZvConditionListHeader, &TZvConditionListHeader::RadioButtonClick>(this);
  fTimer = new TTimer(this);
  fTimer->SetEnabled(false);
  fTimer->SetInterval(kFilterDelay);
  fTimer->OnTimer = TZvNotifyEvent::Bind<TZvConditionListHeader, &TZvConditionListHeader::FilterTimerTick>(this);
  fFilterLabel = new TZvLabel(this);
  fFilterLabel->SetName(u"lblFilter");
  fFilterLabel->SetParent(this);
  HeaderFont(fFilterLabel);
  fFilterLabel->SetAutoSize(true);
  fFilterLabel->SetCaption(u"Filtrovat");
  fFilterLabel->SetLeft(7);
  fFilterLabel->SetTop(48);
  fSearchBox = new TZvEdit(this);
  fSearchBox->SetName(u"edSearch");
  fSearchBox->SetParent(this);
  HeaderFont(fSearchBox);
  // 17 is the label's left edge of 7 plus a gap of 10: a label 50 wide puts the box at 67.
  fSearchBox->SetBounds(fFilterLabel->Width() + 17, 45, 220, 29);
  fSearchBox->SetText(u"");
  fSearchBox->OnChange = TZvNotifyEvent::Bind<TZvConditionListHeader, &TZvConditionListHeader::SearchBoxChange>(this);
  fSearchBox->OnKeyPress =
      TKeyPressEvent::Bind<TZvConditionListHeader, &TZvConditionListHeader::SearchBoxKeyPress>(this);
  LoadColors();
}

TZvConditionListHeader::~TZvConditionListHeader() {
  Destroying();
  // The timer is owned by the panel and outlives this body, so it is stopped here; a later tick
  // would call into a partly destroyed object.
  fTimer->SetEnabled(false);
}

// Falls back to fvUsed when no button is checked; fvNonHidden is never returned.
TZvConditionFilterValue TZvConditionListHeader::GetSwitchState() {
  if (frbAll->Checked()) return fvAll;
  if (frbOffen->Checked()) return fvOffen;
  if (frbHidden->Checked()) return fvHidden;
  return fvUsed;
}

void TZvConditionListHeader::SetSwitchState(TZvConditionFilterValue AValue) {
  switch (AValue) {
    case fvUsed: frbUsed->SetChecked(true); break;
    case fvAll: frbAll->SetChecked(true); break;
    case fvHidden: frbHidden->SetChecked(true); break;
    case fvOffen: frbOffen->SetChecked(true); break;
    // No button stands for this value, so the current choice stays.
    case fvNonHidden: break;
  }
}

void TZvConditionListHeader::SetConditionFilterToDisplayAll() { frbAll->SetChecked(true); }

void TZvConditionListHeader::SetVisibleOffen(bool AValue) { frbOffen->SetVisible(AValue); }

bool TZvConditionListHeader::IsActuallyFiltered() { return !ZRLString::IsBlank(fSearchBox->Text()); }

UnicodeString TZvConditionListHeader::GetSearchText() { return fSearchBox->Text(); }

void TZvConditionListHeader::SetSearchText(const UnicodeString& AValue) {
  if (AValue == fSearchBox->Text()) return;
  if (ZRLString::IsBlank(AValue)) {
    fSearchBox->SetText(u"");
    return;
  }
  // One trailing blank is kept: "abc   " becomes "abc ". If the box holds "abc", that goes in
  // silently; if it holds "ab", it is an ordinary change.
  UnicodeString t = AValue;
  while (t.size() >= 2 && t[t.size() - 1] == u' ' && t[t.size() - 2] == u' ') t.pop_back();
  if (t == fSearchBox->Text()) return;
  // Trim works on both ends, so a difference in leading blanks takes the silent branch too.
  if (Trim(t) != Trim(fSearchBox->Text())) {
    fSearchBox->SetText(t);
  } else {
    // A change of the trailing blank alone does not restart the filter.
    TZvNotifyEvent change = fSearchBox->OnChange;
    fSearchBox->OnChange = {};
    fSearchBox->SetText(t);
    fSearchBox->OnChange = change;
  }
}

void TZvConditionListHeader::LoadColors() {
  if (StyleServices()->Enabled()) {
    SetPanelColor(pcCustom);
    SetColor(ZCLStyleColor(u"acl_RestrictionListHeadPanel"));
  } else {
    SetPanelColor(pcDefault);
  }
}

void TZvConditionListHeader::WndProc(TMessage& Message) {
  TZvCustomConditionListHeader::WndProc(Message);
  if (Message.Msg == WM_ZV_STYLECHANGED) LoadColors();
}

void TZvConditionListHeader::RadioButtonClick(TObject*) {
  // Emptying a filled box runs SearchBoxChange, which stops a waiting timer and announces; the
  // call at the end announces the choice even if the box was already empty.
  fSearchBox->SetText(u"");
  TZvRadioButton* bold = nullptr;
  for (TZvRadioButton* r : {frbUsed, frbAll, frbOffen, frbHidden})
    if (!bold && r->Checked()) bold = r;
  for (TZvRadioButton* r : {frbUsed, frbAll, frbOffen, frbHidden}) HeaderFont(r, r == bold);
  FireFilterChange();
}

void TZvConditionListHeader::SearchBoxChange(TObject*) {
  if (!ZRLString::IsBlank(fSearchBox->Text())) {
    // Restarted on every keystroke: announced once typing pauses.
    fTimer->SetEnabled(false);
    fTimer->SetInterval(kFilterDelay);
    fTimer->SetEnabled(true);
  } else {
    // A waiting tick is cancelled, or the emptied box would be announced again later.
    fTimer->SetEnabled(false);
    FireFilterChange();
  }
}

void TZvConditionListHeader::SearchBoxKeyPress(TObject*, char16_t& Key) {
  // 27 is the Escape character.
  if (Key == 27) fSearchBox->SetText(u"");
}

void TZvConditionListHeader::FilterTimerTick(TObject*) {
  // TTimer repeats until disabled; stopping it first makes each pause in typing announce once.
  fTimer->SetEnabled(false);
  FireFilterChange();
}

void TZvConditionListHeader::FireFilterChange() {
  if (OnConditionFilterChange) OnConditionFilterChange(this);
}

/*
 * Adds a "..." button to the option frame and routes its click to the virtual DoButtonClick, so a
 * descendant overrides the action without binding the event again. The button also takes the first
 * focus and fixes where the option row begins.
 */
#include "rDynButton.h"

#include "TypInfo.h"
#include "uZvButton.h"
#include "uZvPanel.h"

TZvDynButtonFrame::TZvDynButtonFrame(TComponent* AOwner) : TZvBaseDynFrame(AOwner) {
  const TZvCndListMetrics& m = CndListMetrics();
  btnButton = new TZvButton(this);
  btnButton->SetName(u"btnButton");
  btnButton->SetParent(pnAll);
  btnButton->SetCaption(u"...");
  btnButton->SetBounds(m.ButtonLeft, m.ButtonTop, m.ButtonSize, m.ButtonSize);
  btnButton->OnClick = TZvNotifyEvent::Bind<TZvDynButtonFrame, &TZvDynButtonFrame::btnButtonClick>(this);
}

void TZvDynButtonFrame::btnButtonClick(TObject*) { DoButtonClick(); }

void TZvDynButtonFrame::SetFirstFocus() {
  // The button may be hidden or disabled at this moment, so it is asked before it is given the
  // focus.
  if (btnButton->CanFocus()) btnButton->SetFocus();
}

void TZvDynButtonFrame::GetNegationPosition(int& ALeft, int& ATop) {
  // The recorded design place: the button itself may stand on the list by now.
  ALeft = btnButton->Left();
  ATop = btnButton->Top() + btnButton->Height() + CndListMetrics().ButtonGap;
  const UnicodeString place = OriginalCoordinates()->Values(btnButton->Name());
  const size_t comma = place.find(u',');
  if (comma != UnicodeString::npos) {
    ALeft = StrToIntDef(place.substr(0, comma), ALeft);
    // The height comes from the live button, only the place from the record: with an entry "5,0",
    // a height of 21 and a gap of 5 the row starts at 5, 26.
    ATop = StrToIntDef(place.substr(comma + 1), btnButton->Top()) + btnButton->Height() + CndListMetrics().ButtonGap;
  }
}

void rDynButtonInitialization() {
  TZvClassBuilder<TZvDynButtonFrame>(u"TZvDynButtonFrame", ZvClassInfo<TZvBaseDynFrame>()).Owned();
}

void rDynButtonFinalization() {}

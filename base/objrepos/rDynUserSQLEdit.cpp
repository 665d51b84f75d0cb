/*
 * Shows which user-typed SQL a condition holds and opens the editor for it. The link's value bag
 * is the store: the editor gets the link, and once it confirms, the frame loads itself again from
 * there. The two fields are copies that serve the label and the editor's starting values.
 */
#include "rDynUserSQLEdit.h"

#include "TypInfo.h"
#include "fUserSQLEditor.h"
#include "iDynamicSQL.h"
#include "uParams.h"
#include "uZvButton.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

TZvDynUserSQLEditFrame::TZvDynUserSQLEditFrame(TComponent* AOwner) : TZvDynButtonFrame(AOwner) {
  lblInfo = new TZvLabel(this);
  lblInfo->SetName(u"lblInfo");
  lblInfo->SetParent(btnButton->Parent());
  lblInfo->SetBounds(btnButton->Left() + btnButton->Width() + 6, btnButton->Top() + 4, 200, 13);
  lblInfo->SetAnchors(TAnchors{akLeft, akTop, akRight});
  UpdateInfoText();
}

void TZvDynUserSQLEditFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvDynButtonFrame::LoadDataFromLink(ALink);
  // A missing link or bag counts as no expression.
  TZvParameter* bag = ALink ? ALink->GetValueBag() : nullptr;
  fUserSQL = bag ? bag->ParamAsString(ZvUserSQLParam, u"") : UnicodeString();
  fName = bag ? bag->ParamAsString(ZvUserSQLNameParam, u"") : UnicodeString();
  UpdateInfoText();
}

void TZvDynUserSQLEditFrame::UpdateInfoText() {
  // The SQL decides before the name, so a name left without SQL still shows as none.
  if (fUserSQL.empty()) lblInfo->SetCaption(u"Žádný");
  else if (!fName.empty()) lblInfo->SetCaption(fName);
  else lblInfo->SetCaption(u"Vyplněno uživatelem");
}

void TZvDynUserSQLEditFrame::DoButtonClick() {
  if (!Link()) return;
  auto* parent = dynamic_cast<TForm*>(GetParentForm(btnButton));
  const TPoint tl = btnButton->ClientToScreen(TPoint{0, 0});
  const TRect r = Rect(tl.X, tl.Y, tl.X + btnButton->Width(), tl.Y + btnButton->Height());
  // The editor gets a copy, so a cancelled edit leaves fName as it was.
  UnicodeString name = fName;
  if (!ZvUserSQLEditor(parent, Link(), r, fUserSQL, name)) return;
  // Cleared before the reload, as the cached text describes the expression before the edit.
  Link()->ClearDisplayTextCacheBuffer();
  LoadDataFromLink(Link());
}

void rDynUserSQLEditInitialization() {
  TZvClassBuilder<TZvDynUserSQLEditFrame>(u"TZvDynUserSQLEditFrame", ZvClassInfo<TZvDynButtonFrame>()).Owned();
}
void rDynUserSQLEditFinalization() {}

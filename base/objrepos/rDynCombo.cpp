/*
 * Offers the rows supplied by the SQL controller and stores the value that belongs to the chosen
 * one. The combo's items and Values() are parallel lists joined by row index: loading fills both
 * and looks up the stored value, saving takes the value at the selected index.
 */
#include "rDynCombo.h"

#include "StringList.h"
#include "TypInfo.h"
#include "uLogs.h"
#include "uZvComboBox.h"
#include "uZvPanel.h"

TZvDynComboFrame::TZvDynComboFrame(TComponent* AOwner) : TZvBaseDynFrame(AOwner) {
  SetBounds(0, 0, 383, Height());
  cbCombo = new TZvComboBox(this);
  static_cast<TComponent*>(cbCombo)->SetName(u"cbCombo");
  cbCombo->SetParent(pnAll);
  cbCombo->SetStyle(csDropDownList);
  cbCombo->SetBounds(5, 0, 371, 21);
  cbCombo->SetAnchors({akLeft, akTop, akRight});
  cbCombo->SetItemHeight(13);
}

TZvDynComboFrame::~TZvDynComboFrame() = default;

TStringList* TZvDynComboFrame::Values() {
  if (!fValues) fValues = std::make_unique<TStringList>();
  return fValues.get();
}

void TZvDynComboFrame::LoadDataFromLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::LoadDataFromLink(ALink);
  cbCombo->Items()->Clear();
  // Both lists are emptied together, otherwise old values would stand beside new rows.
  Values()->Clear();
  IRef<IZvDynamicSQLController> controller;
  if (IRef<IZvDynamicSQLResolver> resolver = ALink->GetResolver())
    if (IRef<IZvDynamicSQL> sql = resolver->GetDynSQL()) controller = sql->GetController();
  // Without a resolver, dynamic SQL or controller the combo stays empty, and a save then marks the
  // link unused.
  if (controller) controller->FillComboValues(ALink, cbCombo->Items(), Values());
  // The first row is preselected even for an unused link, so saving without a choice stores its
  // value. It also stays selected when the stored value is not found below.
  cbCombo->SetItemIndex(cbCombo->Items()->Count() > 0 ? 0 : -1);
  if (ALink->GetUsedKind() == ckUnknown) return;
  const UnicodeString stored = ALink->GetValue();
  if (stored.empty()) return;
  // The controller may fill the lists to different lengths; the shorter one bounds the search, and
  // the first equal value wins.
  const int rows = std::min(cbCombo->Items()->Count(), Values()->Count());
  for (int i = 0; i < rows; ++i)
    if (Values()->Get(i) == stored) {
      cbCombo->SetItemIndex(i);
      break;
    }
}

void TZvDynComboFrame::SaveDataToLink(const IRef<IZvConditionLink>& ALink) {
  TZvBaseDynFrame::SaveDataToLink(ALink);
  const int row = cbCombo->ItemIndex();
  // The option flags are already saved here; only the value is given up.
  if (row < 0) {
    ALink->SetUsedKind(ckUnknown);
    return;
  }
  if (row >= Values()->Count()) {
    // The controller gave fewer values than rows: the row has nothing to store.
    CFxLog::Log(ZvLogByName(u"ConditionList"), llDebug, u"Řádek %d výběru podmínky %s nemá uloženou hodnotu.",
                {row, ALink->GetID()});
    ALink->SetUsedKind(ckUnknown);
    return;
  }
  ALink->SetUsedKind(ckSingle);
  ALink->SetValue(Values()->Get(row));
}

void TZvDynComboFrame::SetFirstFocus() {
  if (cbCombo->CanFocus()) cbCombo->SetFocus();
}

void TZvDynComboFrame::GetNegationPosition(int& ALeft, int& ATop) {
  const TPoint place = ZvDynDesignPlace(this, cbCombo);
  ALeft = place.X;
  // With a design place of 5, 0 and a combo 21 high the option row starts at 5, 26.
  ATop = place.Y + cbCombo->Height() + 5;
}

void rDynComboInitialization() {
  TZvClassBuilder<TZvDynComboFrame>(u"TZvDynComboFrame", ZvClassInfo<TZvBaseDynFrame>()).Owned();
}

void rDynComboFinalization() {}

// Closing the band a hidden item leaves on a definable panel of fixed
// placement, or opening one for an item shown again.
#include <algorithm>
#include <memory>

#include "Lists.h"
#include "uMovablePanels.h"

void TZvFillOrCreateGap::Execute(TZvComponentsBackGroundPanel* APanel, bool AFillGap) {
  TWinControl* defPanel = APanel->Parent();
  auto* dp = dynamic_cast<IZvDefinablePanel*>(defPanel);
  if (!dp || dp->GetDynamicDisplay() != ddFixed) return;
  // The list does not own the items it names.
  auto list = std::make_unique<TObjectList>(false);
  FindPanels(defPanel, APanel, list.get());
  MovePanels(APanel, list.get(), AFillGap, defPanel);
}

void TZvFillOrCreateGap::FindPanels(TWinControl* ADefPanel, TZvComponentsBackGroundPanel* APanel,
                                    TObjectList* APanelList) {
  for (int i = 0; i < ADefPanel->ControlCount(); ++i) {
    auto* c = dynamic_cast<TZvComponentsBackGroundPanel*>(ADefPanel->Controls(i));
    if (!c || c == APanel) continue;
    if (c->Top() >= APanel->Top() && c->Left() >= APanel->Left() && c->Left() <= APanel->Left() + APanel->Width())
      APanelList->Add(c);
  }
}

void TZvFillOrCreateGap::GetPanel(TObjectList* APanelList, int& mTopCtrlIx, TZvComponentsBackGroundPanel*& mPanel,
                                  bool AFillGap) {
  auto at = [&](int I) { return static_cast<TZvComponentsBackGroundPanel*>(APanelList->Get(I)); };
  TZvComponentsBackGroundPanel* choice = at(mTopCtrlIx);
  for (int i = 1; i < APanelList->Count(); ++i) {
    TZvComponentsBackGroundPanel* c = at(i);
    const bool better = AFillGap
                            ? c->Top() < choice->Top() || (c->Top() == choice->Top() && c->Left() < choice->Left())
                            : c->Top() > choice->Top() || (c->Top() == choice->Top() && c->Left() > choice->Left());
    if (better) {
      choice = c;
      mTopCtrlIx = i;
    }
  }
  mPanel = choice;
}

// Closing the band, an item rises to its top at most: one that starts
// within it (beside the hidden item in its row) rose above the band, over
// the items above or off the panel.
int TZvFillOrCreateGap::MovePanel(TZvComponentsBackGroundPanel* mPanel, TZvComponentsBackGroundPanel* APanel,
                                  bool AFillGap) {
  const int shift = AFillGap ? -std::min(APanel->Height(), mPanel->Top() - APanel->Top()) : APanel->Height();
  mPanel->SetTop(mPanel->Top() + shift);
  mPanel->SetUserTop(mPanel->GetUserTop() + shift);
  return shift;
}

void TZvFillOrCreateGap::Overlap(TZvComponentsBackGroundPanel* mPanel, TWinControl* mDefPanel, int AShift) {
  for (int i = 0; i < mDefPanel->ControlCount(); ++i) {
    TControl* c = mDefPanel->Controls(i);
    // By identity: controls made by code often have no name.
    if (c == mPanel || !c->Visible()) continue;
    if (iOverlaps(mPanel, c)) {
      // Back on screen; the stored top keeps the move.
      mPanel->SetTop(mPanel->Top() - AShift);
      return;
    }
  }
}

bool TZvFillOrCreateGap::iOverlaps(TControl* ACtrl1, TControl* ACtrl2) {
  if (dynamic_cast<TZvComponentsBackGroundPanel*>(ACtrl1) && dynamic_cast<TZvComponentsBackGroundPanel*>(ACtrl2))
    return false;
  return ACtrl1->Left() < ACtrl2->Left() + ACtrl2->Width() && ACtrl2->Left() < ACtrl1->Left() + ACtrl1->Width() &&
         ACtrl1->Top() < ACtrl2->Top() + ACtrl2->Height() && ACtrl2->Top() < ACtrl1->Top() + ACtrl1->Height();
}

void TZvFillOrCreateGap::MovePanels(TZvComponentsBackGroundPanel* APanel, TObjectList* APanelList, bool AFillGap,
                                    TWinControl* mDefPanel) {
  while (APanelList->Count() > 0) {
    int mTopCtrlIx = 0;
    TZvComponentsBackGroundPanel* mPanel = nullptr;
    GetPanel(APanelList, mTopCtrlIx, mPanel, AFillGap);
    Overlap(mPanel, mDefPanel, MovePanel(mPanel, APanel, AFillGap));
    APanelList->Delete(mTopCtrlIx);
  }
}

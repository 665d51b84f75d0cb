// The automatic choice of a definable panel's variant: the first variant
// whose condition holds over the shown business object becomes current;
// when none holds the factory arrangement shows.
#include "Forms.h"
#include "uCoreFunc.h"
#include "iAntiFlicker.h"
#include "uCustomObjectDataSet.h"
#include "uEvalObj.h"
#include "uFunc.h"
#include "uMovablePanels.h"
#include "uMovablePanels2.h"
#include "uRepChnl.h"
#include "uZvPopupMenu.h"

// Every change reported by the main data source ends up here, which re-picks the variant for the
// object now shown. The search over fLayouts runs first, the fallback only when it reports nothing
// found, and the submenus are refilled last so that their check marks match fActualLayout.
// Conditions are evaluated on a temporary report channel, and a failing one travels up as EAbort,
// which skips the remaining steps.
void TZvDefinablePanel::EvaluateConditionsAndSetActual(TWinControl* ASender) {
  // LayoutItemClick raises fLayoutChanging while it switches by hand; without that test a data
  // change during the switch would evaluate the conditions again and could undo the user's choice.
  if (!fContext || !fDataSource || !fDataSource->DataSet() || !fDataSource->DataSet()->Active() ||
      fDataSource->DataSet()->ComponentState().Contains(csDestroying) || fLayoutChanging)
    return;
  CreateOwnDataSet();
  try {
    CFxAntiFlicker::Run(this, [&] {
      EvaluateConditionsAndSetActualSaveLastState(ASender);
      bool found = false;
      EvaluateConditionsAndSetActualSatisfyingCondition(found);
      if (!found) EvaluateConditionsAndSetActualWhenNoSatisfyingCondition();
      FillLayoutMenu(FindMenuItem(fPopupNonEdit, SZvDefPanelMenuLayouts), false);
      FillLayoutMenu(FindMenuItem(fPopupEdit, SZvDefPanelMenuLayouts), true);
    });
  } catch (const EAbort&) {
    // A condition that raised ends the run; the variant shown stays.
  }
}

// The callers that pass a null sender leave fLastTabOrder at -1 and fLastReadOnlyState as it was.
void TZvDefinablePanel::EvaluateConditionsAndSetActualSaveLastState(TWinControl* ASender) {
  if (auto* item = dynamic_cast<TZvComponentsBackGroundPanel*>(ASender)) {
    fLastReadOnlyState = item->GetRowInEditReadOnly();
    fLastTabOrder = item->TabOrder();
  } else if (ASender) {
    fLastTabOrder = ASender->TabOrder();
  } else {
    fLastTabOrder = -1;
  }
}

// List order is priority, and a blank condition counts as holding. With conditions false, blank,
// true the second variant wins and the third is not evaluated.
void TZvDefinablePanel::EvaluateConditionsAndSetActualSatisfyingCondition(bool& AFound) {
  for (const IRef<IZvBusinessMoniker>& m : fLayouts) {
    IRef<IZvInputPanelLayout> layout = m ? Supports<IZvInputPanelLayout>(m->GetBusinessObject()) : nullptr;
    if (!layout) continue;
    const UnicodeString condition = layout->GetLayoutExpression();
    if (!ZvIsBlank(condition)) {
      UnicodeString error;
      if (!IsLayoutConditionSatisfied(condition, error) || !error.empty()) continue;
    }
    if (!fActualLayout || layout->GetOID() != fActualLayout->GetOID()) {
      if (fEditMode && ZvMessageBox(ZvApplicationTitle(), SZvDefPanelAutoSwitchQuestion, mdConfirm, mdbYesNo, 0, 0,
                                    ParentFormOf()) != mrYes) {
        // After a refusal the current variant is looked up again by OID, so fActualLayout points
        // to the instance in the present list. If it is not in the list, AFound stays false and
        // the caller takes the fallback.
        IRef<IZvInputPanelLayout> current = fActualLayout ? FindLayoutByOID(fActualLayout->GetOID()) : nullptr;
        if (current) {
          fActualLayout = current;
          AFound = true;
        }
        return;
      }
      SetActualLayout(layout);
      ApplyPreferredDefinitionKind();
      AFound = true;
    } else {
      // For an unchanged OID SetActualLayout only swaps the reference and loads nothing, so the
      // menu items are refreshed here.
      SetActualLayout(layout);
      UpdateDefinitionMenuItems();
      ApplyPreferredDefinitionKind();
      AFound = true;
    }
    return;
  }
}

void TZvDefinablePanel::EvaluateConditionsAndSetActualWhenNoSatisfyingCondition() {
  if (!fLayouts.empty()) {
    IRef<IZvInputPanelLayout> first = Supports<IZvInputPanelLayout>(fLayouts.front()->GetBusinessObject());
    if (!fActualLayout || !first || fActualLayout->GetOID() != first->GetOID()) SetActualLayout(first);
    // This must follow SetActualLayout, whose LoadDefinition may just have applied an own or
    // global definition.
    SelectFactoryDefinition();
  } else if (!IsDefaultLayout(fActualLayout)) {
    fActualLayout = NewDefaultLayout();
    SelectFactoryDefinition();
  }
  UpdateDefinitionMenuItems();
}

bool TZvDefinablePanel::IsLayoutConditionSatisfied(const UnicodeString& ACondition, UnicodeString& AError) {
  AError.clear();
  if (!fDataSource || !fDataSource->DataSet()) return false;
  return EvaluateLayoutCondition(ACondition, AError);
}

bool TZvDefinablePanel::EvaluateLayoutCondition(const UnicodeString& ACondition, UnicodeString& AError) {
  AError.clear();
  try {
    IRef<IZvBusinessObject> object;
    if (auto* data = dynamic_cast<TZvCustomObjectDataSet*>(fDataSource->DataSet())) object = data->GetCurrentObject();
    IRef<IZvRepChnlACe> channels = ZvQueryExtension<IZvRepChnlACe>(GetAppContext());
    UnicodeString channel;
    if (channels) channel = channels->CreateChannel(Supports<IZvObjectSpace>(fContext->GetObjectSpace()));
    // The guard drops the channel on each way out, exceptions included. Its destructor swallows
    // failures because an exception leaving a destructor would terminate the program.
    struct TDrop {
      IRef<IZvRepChnlACe>& Channels;
      UnicodeString& Channel;
      ~TDrop() {
        if (Channels && !Channel.empty()) {
          try {
            Channels->DropChannel(Channel);
          } catch (...) {
            // The channel goes with its service.
          }
        }
      }
    } drop{channels, channel};
    // Declared after the guard, the evaluator is destroyed before the channel it uses is dropped.
    TZvObjectEvaluator evaluator;
    evaluator.SetReportChannel(channel);
    const TZvEvalConditionResult result = evaluator.EvalCondition(object, nullptr, ACondition);
    switch (result.ExceptionType) {
      case ZvEvETNone:
        return result.Data;
      // Protected data makes the condition false without an error text, unlike a reported
      // exception.
      case ZvEvETDataProtection:
        return false;
      case ZvEvETException:
        AError = result.ExceptionError;
        return false;
    }
    return false;
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    // AError is filled before the throw because ValidateLayoutConditions reads it after catching.
    AError = e.Message();
    throw EAbort(e.Message());
  }
}

void TZvDefinablePanel::DataSourceDataChange(TDataSource* Sender, TField* Field) {
  // The variant is settled before the source's original handler runs, so that handler sees the
  // panel already switched.
  EvaluateConditionsAndSetActual(nullptr);
  if (fOriginalOnDataChange) fOriginalOnDataChange(Sender, Field);
}

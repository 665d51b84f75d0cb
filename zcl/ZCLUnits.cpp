// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "Thread.Printers.h"
#include "iAntiFlicker.h"
#include "iDPIScaling.h"
#include "iZCLFunc.h"
#include "iZCLDialogs.h"
#include "uZRLSystemMessageBox.h"
#include "uGUIProject.h"
#include "uImageListACe.h"
#include "uKvorStylesACe.h"
#include "uVclPageControl.h"
#include "uZCLPageControl.h"
#include "uZCLControlBox.h"
#include "uZvComboButton.h"
#include "uZvActionListController.h"
#include "uWaitWin.h"
#include "uZCLDatasetSeams.h"
#include "uZCLFileIterator.h"
#include "uZCLButton.h"
#include "uZCLProgressBar.h"
#include "uZCLScrollingStyleHook.h"
#include "uZCLEdit.h"
#include "uZCLNumEdit.h"
#include "uZCLDateEdit.h"
#include "uZCLTimeEdit.h"
#include "uZCLDateTimeEdit.h"
#include "uZCLComboEdit.h"
#include "uZCLListBox.h"
#include "uZCLCheckListBox.h"
#include "uZCLGroupBox.h"
#include "uZCLScrollBox.h"
#include "uZCLStringGrid.h"
#include "uZCLDBGrid.h"
#include "uVclDBGrids.h"
#include "uZCLTreeView.h"
#include "uZCLBevel.h"
#include "uZCLComboBevel.h"
#include "uZCLWizard.h"
#include "uZCLRichEdit.h"
#include "uZvComboBox.h"
#include "uZvMemo.h"
#include "uZCLAction.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZCLRadioButton.h"
#include "uZCLFilenameEdit.h"
#include "uZCLDirectoryEdit.h"
#include "uZCLSplitter.h"
#include "uZCLForm.h"
#include "uZCLFormStyleHook.h"
#include "uZCLFindDialog.h"
#include "uZCLStatusBar.h"
#include "uZCLToolButton.h"
#include "uZvRadioGroup.h"
#include "fListViewFindDialog.h"
#include "fWaitWin.h"
#include "uZCLPopupMenu.h"
#include "uZvSpeedButton.h"
#include "uZCLToolBar.h"
#include "uZCLImage.h"
#include "uZvShowGridDefinition.h"

// Every font made from here on takes the framework's default font: Tahoma
// at the standard height scaled for the screen.
static void iKVORStylesACeZCLInitialization() {
  // DefFontData gives access to shared data, so writing to it changes what later fonts start from.
  // The kUnits entry for this function therefore stands near the top, before the entries of the
  // control units.
  DefFontData().Name = u"Tahoma";
  // A negative font height in Windows measures the characters without their internal leading,
  // while a positive one measures the whole cell. The minus sign has to survive any change of the
  // number, or the text comes out in a different size.
  DefFontData().Height = CFxDPIScaling::ScaleByFontHeight(-11);
}

// The panel-grid definition's cells default to the style's named colours
// while styles are on, and its exported widths are design widths.
static void uZvShowGridDefinitionZCLInitialization() {
  // Held by reference: the two functions assigned below must land in the shared object and not in
  // a local copy. They capture nothing and look up the style and the context at each call, so a
  // style or context changed after start-up is seen without registering them again.
  auto& seams = ZvShowGridDefinitionSeams();
  // ASystem is the answer in three cases: styles are off, the current style gives no application
  // context, or that context has no style manager of the wanted kind. Only when all three tests
  // pass does AName decide the colour.
  seams.DefaultColor = [](const UnicodeString& AName, TColor ASystem) -> TColor {
    // Tested first, so that with styles off the current style is not queried at all.
    if (!StyleServices()->Enabled()) return ASystem;
    auto context = Supports<IZvApplicationContext>(CurrentStyle());
    // The extension is asked for only on a context that exists; a null context leads to a null
    // manager, and the next line then falls back to ASystem.
    auto styles = context ? ZvQueryExtension<IZvKvorStyleManagerACe>(context) : nullptr;
    return styles ? styles->GetKVORColor(AName) : ASystem;
  };
  // Called with a width as it is on the screen; the result is what gets exported.
  seams.DescaleWidth = [](int AWidth) {
    auto context = AppContext();
    // The context is tested before it is passed to ScaleUI. Without a context, or with interface
    // scaling off, the width has not been enlarged and goes out as it came: 120 stays 120.
    // Descaling it then would shrink the column in the exported definition.
    return context && CFxDPIScaling::ScaleUI(context) ? CFxDPIScaling::DescaleByFontHeight(AWidth) : AWidth;
  };
}

// Replaces the whole seams object with an empty one, so both functions go in one step and a
// further one set in the initialization needs no line here.
static void uZvShowGridDefinitionZCLFinalization() { ZvShowGridDefinitionSeams() = {}; }

// One row a unit: name, initialization, finalization, with null where a unit has nothing to undo,
// as for iKVORStylesACe. The position of a row sets its place in the initialization order, so a
// unit must stand below those it relies on at start-up; the shared parts come first and the
// controls follow. The first row is a placeholder that ZCLUnits skips. The rows for uZCLComboBox
// and uZCLMemo have no include of their own above; their declarations arrive through another
// header.
static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"Thread.Printers", Thread_PrintersInitialization, Thread_PrintersFinalization},
    {"iKVORStylesACe", iKVORStylesACeZCLInitialization, nullptr},
    {"uZvShowGridDefinition", uZvShowGridDefinitionZCLInitialization, uZvShowGridDefinitionZCLFinalization},
    {"iZCLFunc", iZCLFuncInitialization, iZCLFuncFinalization},
    {"iAntiFlicker", iAntiFlickerInitialization, iAntiFlickerFinalization},
    {"uKvorStylesACe", uKvorStylesACeInitialization, uKvorStylesACeFinalization},
    {"uZCLButton", uZCLButtonInitialization, uZCLButtonFinalization},
    {"uZCLImage", uZCLImageInitialization, uZCLImageFinalization},
    {"uZCLPopupMenu", uZCLPopupMenuInitialization, uZCLPopupMenuFinalization},
    {"uZvSpeedButton", uZvSpeedButtonInitialization, uZvSpeedButtonFinalization},
    {"uZCLToolBar", uZCLToolBarInitialization, uZCLToolBarFinalization},
    {"uImageListACe", uImageListACeInitialization, uImageListACeFinalization},
    {"uGUIProject", uGUIProjectInitialization, uGUIProjectFinalization},
    {"iZCLDialogs", iZCLDialogsInitialization, iZCLDialogsFinalization},
    {"uZRLSystemMessageBox", uZRLSystemMessageBoxInitialization, uZRLSystemMessageBoxFinalization},
    {"uZCLProgressBar", uZCLProgressBarInitialization, uZCLProgressBarFinalization},
    {"uZCLFileIterator", uZCLFileIteratorInitialization, uZCLFileIteratorFinalization},
    {"uVclPageControl", uVclPageControlInitialization, uVclPageControlFinalization},
    {"uZCLPageControl", uZCLPageControlInitialization, uZCLPageControlFinalization},
    {"uWaitWin", uWaitWinInitialization, uWaitWinFinalization},
    {"fWaitWin", fWaitWinInitialization, fWaitWinFinalization},
    {"uZCLScrollingStyleHook", uZCLScrollingStyleHookInitialization, uZCLScrollingStyleHookFinalization},
    {"uZCLDatasetSeams", uZCLDatasetSeamsInitialization, uZCLDatasetSeamsFinalization},
    {"uZCLEdit", uZCLEditInitialization, uZCLEditFinalization},
    {"uZCLNumEdit", uZCLNumEditInitialization, uZCLNumEditFinalization},
    {"uZCLDateEdit", uZCLDateEditInitialization, uZCLDateEditFinalization},
    {"uZCLTimeEdit", uZCLTimeEditInitialization, uZCLTimeEditFinalization},
    {"uZCLDateTimeEdit", uZCLDateTimeEditInitialization, uZCLDateTimeEditFinalization},
    {"uZCLComboEdit", uZCLComboEditInitialization, uZCLComboEditFinalization},
    {"uZCLListBox", uZCLListBoxInitialization, uZCLListBoxFinalization},
    {"uZCLCheckListBox", uZCLCheckListBoxInitialization, uZCLCheckListBoxFinalization},
    {"uZCLGroupBox", uZCLGroupBoxInitialization, uZCLGroupBoxFinalization},
    {"uZCLScrollBox", uZCLScrollBoxInitialization, uZCLScrollBoxFinalization},
    {"uVclDBGrids", ZvVclDBGridsInit, ZvVclDBGridsDone},
    {"uZCLStringGrid", uZCLStringGridInitialization, uZCLStringGridFinalization},
    {"uZCLDBGrid", uZCLDBGridInitialization, uZCLDBGridFinalization},
    {"uZCLTreeView", uZCLTreeViewInitialization, uZCLTreeViewFinalization},
    {"uZCLBevel", uZCLBevelInitialization, uZCLBevelFinalization},
    {"uZCLComboBevel", uZCLComboBevelInitialization, uZCLComboBevelFinalization},
    {"uZCLWizard", uZCLWizardInitialization, uZCLWizardFinalization},
    {"uZCLRichEdit", uZCLRichEditInitialization, uZCLRichEditFinalization},
    {"fListViewFindDialog", fListViewFindDialogInitialization, fListViewFindDialogFinalization},
    {"uZCLComboBox", uZCLComboBoxInitialization, uZCLComboBoxFinalization},
    {"uZvComboBox", uZvComboBoxInitialization, uZvComboBoxFinalization},
    {"uZCLMemo", uZCLMemoInitialization, uZCLMemoFinalization},
    {"uZvMemo", uZvMemoInitialization, uZvMemoFinalization},

    {"uZCLAction", uZCLActionInitialization, uZCLActionFinalization},
    {"uZvButton", uZvButtonInitialization, uZvButtonFinalization},
    {"uZvCheckBox", uZvCheckBoxInitialization, uZvCheckBoxFinalization},
    {"uZCLRadioButton", uZCLRadioButtonInitialization, uZCLRadioButtonFinalization},
    {"uZCLFilenameEdit", uZCLFilenameEditInitialization, uZCLFilenameEditFinalization},
    {"uZCLDirectoryEdit", uZCLDirectoryEditInitialization, uZCLDirectoryEditFinalization},
    {"uZCLSplitter", uZCLSplitterInitialization, uZCLSplitterFinalization},
    {"uZCLForm", uZCLFormInitialization, uZCLFormFinalization},
    {"uZCLFormStyleHook", uZCLFormStyleHookInitialization, uZCLFormStyleHookFinalization},
    {"uZCLFindDialog", uZCLFindDialogInitialization, uZCLFindDialogFinalization},
    {"uZCLStatusBar", uZCLStatusBarInitialization, uZCLStatusBarFinalization},
    {"uZCLToolButton", uZCLToolButtonInitialization, uZCLToolButtonFinalization},
    {"uZvRadioGroup", uZvRadioGroupInitialization, uZvRadioGroupFinalization},
    {"uZCLControlBox", uZCLControlBoxInitialization, uZCLControlBoxFinalization},
    {"uZvComboButton", uZvComboButtonInitialization, uZvComboButtonFinalization},
    {"uZvActionListController", uZvActionListControllerInitialization, uZvActionListControllerFinalization},
};

// Steps over the placeholder: the pointer starts at the second row and the count is one less than
// the array holds. With the placeholder and two units it gives the address of row 1 and a count of
// 2. Both come from the array itself, so adding or removing a row needs no change here, and with
// the placeholder alone the count is 0. The array is static, so the pointer stays valid for the
// whole run.
TUnitTable ZCLUnits() { return {kUnits + 1, static_cast<int>(sizeof kUnits / sizeof kUnits[0]) - 1}; }

// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "Thread.Printers.h"
#include "iAntiFlicker.h"
#include "iDPIScaling.h"
#include "iZCLFunc.h"
#include "iZCLDialogs.h"
#include "uGUIProject.h"
#include "uImageListACe.h"
#include "uKvorStylesACe.h"
#include "uVclPageControl.h"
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
#include "uZCLListBox.h"
#include "uZCLCheckListBox.h"
#include "uZCLGroupBox.h"
#include "uZCLScrollBox.h"
#include "uZCLStringGrid.h"
#include "uZCLTreeView.h"
#include "uZCLRichEdit.h"
#include "fListViewFindDialog.h"

// Every font made from here on takes the framework's default font: Tahoma
// at the standard height scaled for the screen.
static void iKVORStylesACeZCLInitialization() {
  DefFontData().Name = u"Tahoma";
  DefFontData().Height = CFxDPIScaling::ScaleByFontHeight(-11);
}

static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"Thread.Printers", Thread_PrintersInitialization, Thread_PrintersFinalization},
    {"iKVORStylesACe", iKVORStylesACeZCLInitialization, nullptr},
    {"iZCLFunc", iZCLFuncInitialization, iZCLFuncFinalization},
    {"iAntiFlicker", iAntiFlickerInitialization, iAntiFlickerFinalization},
    {"uKvorStylesACe", uKvorStylesACeInitialization, uKvorStylesACeFinalization},
    {"uZCLButton", uZCLButtonInitialization, uZCLButtonFinalization},
    {"uImageListACe", uImageListACeInitialization, uImageListACeFinalization},
    {"uGUIProject", uGUIProjectInitialization, uGUIProjectFinalization},
    {"iZCLDialogs", iZCLDialogsInitialization, iZCLDialogsFinalization},
    {"uZCLProgressBar", uZCLProgressBarInitialization, uZCLProgressBarFinalization},
    {"uZCLFileIterator", uZCLFileIteratorInitialization, uZCLFileIteratorFinalization},
    {"uVclPageControl", uVclPageControlInitialization, uVclPageControlFinalization},
    {"uWaitWin", uWaitWinInitialization, uWaitWinFinalization},
    {"uZCLScrollingStyleHook", uZCLScrollingStyleHookInitialization, uZCLScrollingStyleHookFinalization},
    {"uZCLDatasetSeams", uZCLDatasetSeamsInitialization, uZCLDatasetSeamsFinalization},
    {"uZCLEdit", uZCLEditInitialization, uZCLEditFinalization},
    {"uZCLNumEdit", uZCLNumEditInitialization, uZCLNumEditFinalization},
    {"uZCLDateEdit", uZCLDateEditInitialization, uZCLDateEditFinalization},
    {"uZCLTimeEdit", uZCLTimeEditInitialization, uZCLTimeEditFinalization},
    {"uZCLDateTimeEdit", uZCLDateTimeEditInitialization, uZCLDateTimeEditFinalization},
    {"uZCLListBox", uZCLListBoxInitialization, uZCLListBoxFinalization},
    {"uZCLCheckListBox", uZCLCheckListBoxInitialization, uZCLCheckListBoxFinalization},
    {"uZCLGroupBox", uZCLGroupBoxInitialization, uZCLGroupBoxFinalization},
    {"uZCLScrollBox", uZCLScrollBoxInitialization, uZCLScrollBoxFinalization},
    {"uZCLStringGrid", uZCLStringGridInitialization, uZCLStringGridFinalization},
    {"uZCLTreeView", uZCLTreeViewInitialization, uZCLTreeViewFinalization},
    {"uZCLRichEdit", uZCLRichEditInitialization, uZCLRichEditFinalization},
    {"fListViewFindDialog", fListViewFindDialogInitialization, fListViewFindDialogFinalization},
};

TUnitTable ZCLUnits() { return {kUnits + 1, static_cast<int>(sizeof kUnits / sizeof kUnits[0]) - 1}; }

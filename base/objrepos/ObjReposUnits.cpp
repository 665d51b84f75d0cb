// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "uFrame.h"
#include "uFrameController.h"
#include "fCustomModalDialog.h"
#include "fFileSelectionDialog.h"
#include "fInput.h"
#include "fFormulaCodeDialog.h"
#include "fKvorClipboardInfoDlg.h"
#include "uZvFileIterator.h"
#include "fSite.h"
#include "uLayout.h"
#include "uShellSelfLinks.h"
#include "uSiteControlsSecurity.h"
#include "uSitePrintMenuList.h"
#include "iCndList.h"
#include "rCndListFrame.h"
#include "rDynBase.h"
#include "rDynButton.h"
#include "fNameEdit.h"
#include "fUserSQLEditor.h"
#include "rDynUserSQLEdit.h"
#include "uDynamicSQLFramesFactory.h"
#include "uMovablePanels.h"
#include "uMovablePanels2.h"
#include "rDynText.h"
#include "rDynICText.h"
#include "rDynTexts.h"
#include "rDynICTexts.h"
#include "rDynNumber.h"
#include "rDynNumbers.h"
#include "rDynFloat.h"
#include "rDynFloats.h"
#include "rDynCombo.h"
#include "rDynRollID.h"
#include "rDynRollIDs.h"
#include "rDynOrderBy.h"
#include "fDateFormat.h"
#include "fDateFromToFormat.h"
#include "fDateTimeFormat.h"
#include "rDynDate.h"
#include "rDynDateFromTo.h"
#include "rDynDateTimes.h"
#include "uAfterSavePrintManager.h"
#include "uRunAfterController.h"
#include "uZvHistoryControls.h"

// Rows pair a unit's name with its start and stop functions, and their order differs from that of
// the includes above: uZvFileIterator stands before fFileSelectionDialog here but after it there,
// and uLayout comes after uMovablePanels2. A new row has to be placed by what its start function
// relies on. fCustomModalDialog shows why: its start function creates the registry from which the
// TZvCustomModalDialog constructor takes a frame controller, so the start code of an earlier row
// cannot build such a dialog. The first row holds null functions and must not be called.
static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"uFrame", uFrameInitialization, uFrameFinalization},
    {"uFrameController", uFrameControllerInitialization, uFrameControllerFinalization},
    {"fCustomModalDialog", fCustomModalDialogInitialization, fCustomModalDialogFinalization},
    {"uZvFileIterator", uZvFileIteratorInitialization, uZvFileIteratorFinalization},
    {"fFileSelectionDialog", fFileSelectionDialogInitialization, fFileSelectionDialogFinalization},
    {"fInput", fInputInitialization, fInputFinalization},
    {"fKvorClipboardInfoDlg", fKvorClipboardInfoDlgInitialization, fKvorClipboardInfoDlgFinalization},
    {"fFormulaCodeDialog", fFormulaCodeDialogInitialization, fFormulaCodeDialogFinalization},
    {"uSitePrintMenuList", uSitePrintMenuListInitialization, uSitePrintMenuListFinalization},
    {"uShellSelfLinks", uShellSelfLinksInitialization, uShellSelfLinksFinalization},
    {"uSiteControlsSecurity", uSiteControlsSecurityInitialization, uSiteControlsSecurityFinalization},
    {"fSite", fSiteInitialization, fSiteFinalization},
    {"iCndList", iCndListInitialization, iCndListFinalization},
    {"iCndListPaint", iCndListPaintInitialization, iCndListPaintFinalization},
    {"rCndListFrame", rCndListFrameInitialization, rCndListFrameFinalization},
    {"rDynBase", rDynBaseInitialization, rDynBaseFinalization},
    {"rDynButton", rDynButtonInitialization, rDynButtonFinalization},
    {"uDynamicSQLFramesFactory", uDynamicSQLFramesFactoryInitialization, uDynamicSQLFramesFactoryFinalization},
    {"uMovablePanels", uMovablePanelsInitialization, uMovablePanelsFinalization},
    {"uMovablePanels2", uMovablePanels2Initialization, uMovablePanels2Finalization},
    {"uLayout", uLayoutInitialization, uLayoutFinalization},
    {"rDynText", rDynTextInitialization, rDynTextFinalization},
    {"rDynICText", rDynICTextInitialization, rDynICTextFinalization},
    {"rDynTexts", rDynTextsInitialization, rDynTextsFinalization},
    {"rDynICTexts", rDynICTextsInitialization, rDynICTextsFinalization},
    {"rDynNumber", rDynNumberInitialization, rDynNumberFinalization},
    {"rDynNumbers", rDynNumbersInitialization, rDynNumbersFinalization},
    {"rDynFloat", rDynFloatInitialization, rDynFloatFinalization},
    {"rDynFloats", rDynFloatsInitialization, rDynFloatsFinalization},
    {"rDynCombo", rDynComboInitialization, rDynComboFinalization},
    {"rDynRollID", rDynRollIDInitialization, rDynRollIDFinalization},
    {"rDynOrderBy", rDynOrderByInitialization, rDynOrderByFinalization},
    {"fDateFormat", fDateFormatInitialization, fDateFormatFinalization},
    {"fDateFromToFormat", fDateFromToFormatInitialization, fDateFromToFormatFinalization},
    {"fDateTimeFormat", fDateTimeFormatInitialization, fDateTimeFormatFinalization},
    {"rDynDate", rDynDateInitialization, rDynDateFinalization},
    {"rDynDateFromTo", rDynDateFromToInitialization, rDynDateFromToFinalization},
    {"rDynDateTimes", rDynDateTimesInitialization, rDynDateTimesFinalization},
    {"uAfterSavePrintManager", uAfterSavePrintManagerInitialization, uAfterSavePrintManagerFinalization},
    {"uRunAfterController", uRunAfterControllerInitialization, uRunAfterControllerFinalization},
    {"fNameEdit", fNameEditInitialization, fNameEditFinalization},
    {"fUserSQLEditor", fUserSQLEditorInitialization, fUserSQLEditorFinalization},
    {"rDynUserSQLEdit", rDynUserSQLEditInitialization, rDynUserSQLEditFinalization},
    {"rDynRollIDs", rDynRollIDsInitialization, rDynRollIDsFinalization},
    {"uZvHistoryControls", uZvHistoryControlsInitialization, uZvHistoryControlsFinalization},
};

// Hands out the table without its first row: the pointer starts at the second element and the
// count drops by one to match. The 46 rows above give 46 - 1 = 45, with uFrame at index 0 and
// uZvHistoryControls at index 44. Both adjustments belong together, since a count of 46 from the
// shifted pointer would read past the array. The count follows sizeof, so rows can be added
// without touching this line, but the placeholder has to stay first or a real unit would be
// skipped. kUnits is static, so the pointer stays valid after the return.
TUnitTable ObjReposUnits() { return {kUnits + 1, static_cast<int>(sizeof kUnits / sizeof kUnits[0]) - 1}; }

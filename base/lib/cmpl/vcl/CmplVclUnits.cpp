// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "uCtlFunc.h"
#include "uZvEdit.h"
#include "uZvNumEdit.h"
#include "uZvDateEdit.h"
#include "uZvTimeEdit.h"
#include "uZvDateTimeEdit.h"
#include "uZvCustComboEdit.h"
#include "uZvRollComboEdit.h"
#include "uVisualEffects.h"
#include "uZvListBox.h"
#include "uZvCheckListBox.h"
#include "uZvGroupBox.h"
#include "uZvScrollBox.h"
#include "uZvStringGrid.h"
#include "uZvProgressBar.h"
#include "uZvRichEdit.h"
#include "uZvListView.h"
#include "uZvTreeView.h"
#include "uZvPageControl.h"
#include "uZvLabel.h"
#include "uZvFilenameEdit.h"
#include "uZvDirectoryEdit.h"
#include "uZvSplitter.h"
#include "uZvDBRoundPanel.h"
#include "uZvFindDialog.h"
#include "uZvStatusBar.h"
#include "uZvToolButton.h"
#include "uZvRadioButton.h"
#include "fAssistant.h"
#include "uZvComponentTreeView.h"
#include "uZvWizard.h"
#include "fRolForm.h"
#include "cfRollMasterFactory.h"
#include "uResDefFunc.h"
#include "uZALSynEdit.h"
#include "uZvSynEdit.h"

// Declared here, not by the grid's header: its option names are also the
// data grid's, whose header this unit's batch includes.
void uZvMultiGridInitialization();
void uZvMultiGridFinalization();
// Declared by hand like the pair above: uZvShowGrid has a row in kUnits but no include here. The
// declarations must stay in step with the unit's own definitions, because a changed name or
// parameter list shows up only when the program is linked.
void uZvShowGridInitialization();
void uZvShowGridFinalization();

// One row for each unit: its name, the function that starts it and the function that ends it. The
// order of the rows is the initialization order, so a row must stay below the rows of the units
// its start depends on; sorting the table by name would change behavior. The first row is a
// placeholder with null functions and is not a unit. A new unit needs both its row here and a
// declaration of its two functions, from its header or from the block above.
static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"uCtlFunc", uCtlFuncInitialization, uCtlFuncFinalization},
    {"uZvEdit", uZvEditInitialization, uZvEditFinalization},
    {"uZvNumEdit", uZvNumEditInitialization, uZvNumEditFinalization},
    {"uZvDateEdit", uZvDateEditInitialization, uZvDateEditFinalization},
    {"uZvTimeEdit", uZvTimeEditInitialization, uZvTimeEditFinalization},
    {"uZvDateTimeEdit", uZvDateTimeEditInitialization, uZvDateTimeEditFinalization},
    {"uZvCustComboEdit", uZvCustComboEditInitialization, uZvCustComboEditFinalization},
    {"uZvRollComboEdit", uZvRollComboEditInitialization, uZvRollComboEditFinalization},
    {"uVisualEffects", uVisualEffectsInitialization, uVisualEffectsFinalization},
    {"uZvListBox", uZvListBoxInitialization, uZvListBoxFinalization},
    {"uZvCheckListBox", uZvCheckListBoxInitialization, uZvCheckListBoxFinalization},
    {"uZvGroupBox", uZvGroupBoxInitialization, uZvGroupBoxFinalization},
    {"uZvScrollBox", uZvScrollBoxInitialization, uZvScrollBoxFinalization},
    {"uZvStringGrid", uZvStringGridInitialization, uZvStringGridFinalization},
    {"uZvProgressBar", uZvProgressBarInitialization, uZvProgressBarFinalization},
    {"uZvRichEdit", uZvRichEditInitialization, uZvRichEditFinalization},
    {"uZvListView", uZvListViewInitialization, uZvListViewFinalization},
    {"uZvTreeView", uZvTreeViewInitialization, uZvTreeViewFinalization},
    {"uZvPageControl", uZvPageControlInitialization, uZvPageControlFinalization},
    {"uZvLabel", uZvLabelInitialization, uZvLabelFinalization},
    {"uZvFilenameEdit", uZvFilenameEditInitialization, uZvFilenameEditFinalization},
    {"uZvDirectoryEdit", uZvDirectoryEditInitialization, uZvDirectoryEditFinalization},
    {"uZvSplitter", uZvSplitterInitialization, uZvSplitterFinalization},
    {"uZvDBRoundPanel", uZvDBRoundPanelInitialization, uZvDBRoundPanelFinalization},
    {"uZvFindDialog", uZvFindDialogInitialization, uZvFindDialogFinalization},
    {"uZvStatusBar", uZvStatusBarInitialization, uZvStatusBarFinalization},
    {"uZvToolButton", uZvToolButtonInitialization, uZvToolButtonFinalization},
    {"uZvRadioButton", uZvRadioButtonInitialization, uZvRadioButtonFinalization},
    {"fAssistant", fAssistantInitialization, fAssistantFinalization},
    {"uZvComponentTreeView", uZvComponentTreeViewInitialization, uZvComponentTreeViewFinalization},
    {"uZvWizard", uZvWizardInitialization, uZvWizardFinalization},
    {"uZvMultiGrid", uZvMultiGridInitialization, uZvMultiGridFinalization},
    {"fRolForm", fRolFormInitialization, fRolFormFinalization},
    {"cfRollMasterFactory", cfRollMasterFactoryInitialization, cfRollMasterFactoryFinalization},
    {"uResDefFunc", uResDefFuncInitialization, uResDefFuncFinalization},
    {"uZvShowGrid", uZvShowGridInitialization, uZvShowGridFinalization},
    {"uZALSynEdit", uZALSynEditInitialization, uZALSynEditFinalization},
    {"uZvSynEdit", uZvSynEditInitialization, uZvSynEditFinalization},
};

// Hands out the table from its second row, so a caller that walks it does not meet the
// placeholder's null function pointers. The pointer and the count have to shift together: with 39
// rows in the array the result points at uCtlFunc and counts 38, and leaving out the minus one
// would let the walk run one row past the end. The count comes from the array's size, so added or
// removed rows need no change here. The result points into static storage, so the caller must not
// free it.
TUnitTable CmplVclUnits() { return {kUnits + 1, static_cast<int>(sizeof kUnits / sizeof kUnits[0]) - 1}; }

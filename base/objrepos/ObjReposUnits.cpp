// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "uFrame.h"
#include "uFrameController.h"
#include "fCustomModalDialog.h"
#include "fFileSelectionDialog.h"
#include "fInput.h"
#include "fKvorClipboardInfoDlg.h"
#include "uZvFileIterator.h"
#include "uMovablePanels.h"

static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"uFrame", uFrameInitialization, uFrameFinalization},
    {"uFrameController", uFrameControllerInitialization, uFrameControllerFinalization},
    {"fCustomModalDialog", fCustomModalDialogInitialization, fCustomModalDialogFinalization},
    {"uZvFileIterator", uZvFileIteratorInitialization, uZvFileIteratorFinalization},
    {"fFileSelectionDialog", fFileSelectionDialogInitialization, fFileSelectionDialogFinalization},
    {"fInput", fInputInitialization, fInputFinalization},
    {"fKvorClipboardInfoDlg", fKvorClipboardInfoDlgInitialization, fKvorClipboardInfoDlgFinalization},
    {"uMovablePanels", uMovablePanelsInitialization, uMovablePanelsFinalization},
};

TUnitTable ObjReposUnits() { return {kUnits + 1, static_cast<int>(sizeof kUnits / sizeof kUnits[0]) - 1}; }

// Initialization order of this layer's units (link order).
#include "UnitInit.h"
#include "Thread.Printers.h"
#include "iZCLDialogs.h"
#include "uGUIProject.h"
#include "uKvorStylesACe.h"
#include "uZCLProgressBar.h"
// Tab and page control bases.
#include "uVclPageControl.h"
#include "uWaitWin.h"

// Scrolling style hook.
#include "uZCLScrollingStyleHook.h"

static const TUnitEntry kUnits[] = {
    {"", nullptr, nullptr},
    {"Thread.Printers", Thread_PrintersInitialization, Thread_PrintersFinalization},
    {"uKvorStylesACe", uKvorStylesACeInitialization, uKvorStylesACeFinalization},
    {"uGUIProject", uGUIProjectInitialization, uGUIProjectFinalization},
    {"iZCLDialogs", iZCLDialogsInitialization, iZCLDialogsFinalization},
    {"uZCLProgressBar", uZCLProgressBarInitialization, uZCLProgressBarFinalization},
    // Tab and page control bases.
    {"uVclPageControl", uVclPageControlInitialization, uVclPageControlFinalization},
    {"uWaitWin", uWaitWinInitialization, uWaitWinFinalization},

    // Scrolling style hook.
    {"uZCLScrollingStyleHook", uZCLScrollingStyleHookInitialization, uZCLScrollingStyleHookFinalization},
};

TUnitTable ZCLUnits() { return {kUnits + 1, static_cast<int>(sizeof kUnits / sizeof kUnits[0]) - 1}; }

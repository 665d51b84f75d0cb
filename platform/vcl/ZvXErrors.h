// The X display's errors that the desktop backend answers itself.
#pragma once

// Puts the backend's error handler in front of the one the desktop library
// set, where that library talks to an X display (the display library is then
// in the process; it is never loaded for this). Called after each start of
// the desktop library, which may have loaded the display library anew.
void ZvGuardXErrors();

// The X display's errors that the desktop backend answers itself.
#pragma once

// Puts the backend's error handler in front of the display library's own,
// once for the run (the display library is loaded for it and kept). Called
// before each start of the desktop library, which keeps the handler it finds
// behind its own and puts it back as it stops.
void ZvGuardXErrors();

/*
 * Plugs a TZvRollMaster maker into the roll-master seam at unit start and unplugs it at unit end.
 */
#include "cfRollMasterFactory.h"

#include "uRollMaster.h"

IRef<IZvRollMaster> CFRollMaster::New() { return IRef<IZvRollMaster>(MakeObj<TZvRollMaster>()); }

void cfRollMasterFactoryInitialization() { ZvSetRollMasterFactory(&CFRollMaster::New); }

void cfRollMasterFactoryFinalization() { ZvSetRollMasterFactory(nullptr); }

// The in-memory table's own exceptions.
#pragma once

#include "SysUtils.h"

ZRL_DECLARE_EXCEPTION(ERxMemDS, Exception);
ZRL_DECLARE_EXCEPTION(ERxMemDSRecordSizeOverflow, ERxMemDS);

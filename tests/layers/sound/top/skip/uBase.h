#pragma once
// Same name as base/uBase.h, but in a folder the check skips.
#include "uTop.h"

// The component helper's operations on data links and on the owner's
// context: the common toolkit of the framework's data-aware controls.
#pragma once

#include "iDatasetDataProtection.h"

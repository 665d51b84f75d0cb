// Kinds of the bitmaps an application module or a site shows (declared
// with the site description).
#pragma once

#include "Site.Interfaces.h"

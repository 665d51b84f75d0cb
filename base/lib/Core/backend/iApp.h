// Kinds of the bitmaps an application module or a site shows.
#pragma once

#include <cstdint>

enum TZvBitmapKind : uint8_t { bkLarge, bkSmall };

/*
 * Ties the two compression level enums together and answers a one-byte step back without seeking.
 */
#include "uZRLZLib.h"

static_assert(static_cast<int>(ZRLZLib::zcMax) == static_cast<int>(zcMax), "levels map by name");

int64_t TZRLZDecompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  if (offset == -1 && origin == soCurrent) return 0;
  return TZRLCustomZDecompressionStream::Seek(offset, origin);
}

// Streams copied into variant byte arrays and back (the variant form of
// stored records).
#pragma once

#include "Classes.h"
#include "Variants.h"

class Utils {
 public:
  Utils() = delete;
  // A byte array (bounds 0..n-1) of the n bytes from the stream's position
  // to its end; an empty array at the end.
  static Variant StreamToVariant(TStream& AStream);
  // The elements of a byte array from index 0 to its high bound; nothing
  // for a value that is no array or has no elements.
  static void VariantToStream(const Variant& AValue, TStream& AStream);
};

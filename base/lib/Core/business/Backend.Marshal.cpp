/*
 * Copies the rest of a stream into a variant byte array and writes such an array back, in one
 * block where the bytes are directly reachable and otherwise element by element.
 */
#include "Backend.Marshal.h"

Variant Utils::StreamToVariant(TStream& AStream) {
  int64_t left = AStream.Size() - AStream.Position();
  TBytes bytes(static_cast<size_t>(left > 0 ? left : 0));
  if (!bytes.empty()) AStream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return VarArrayFromBytes(bytes);
}

void Utils::VariantToStream(const Variant& AValue, TStream& AStream) {
  if (!AValue.IsArray()) return;
  if (const TBytes* b = AValue.ByteArray()) {
    // Elements from index 0 on, as the array's users index it.
    int low = AValue.ArrayLowBound();
    if (low > 0 || b->empty()) return;
    // With a low bound of -2 and 5 bytes, 2 are skipped and 3 written.
    size_t skip = static_cast<size_t>(-low);
    if (skip < b->size()) AStream.WriteBuffer(b->data() + skip, static_cast<int64_t>(b->size() - skip));
    return;
  }
  for (int i = std::max(0, AValue.ArrayLowBound()); i <= AValue.ArrayHighBound(); ++i) {
    uint8_t v = static_cast<uint8_t>(AValue.GetElement(i).AsInteger());
    AStream.WriteBuffer(&v, 1);
  }
}

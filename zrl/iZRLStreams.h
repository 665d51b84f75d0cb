// Byte-level plumbing between streams: growing-buffer copies, comparison,
// byte arrays and encoded texts, UTF-16 byte-order marks, re-encoding.
#pragma once

#include "Classes.h"
#include "Filer.h"

struct ZRLStream {
  // Copies count bytes, or everything to the source's end when count <= 0;
  // answers the bytes copied.
  static int64_t Copy(TStream* source, TStream* destination, int64_t count);
  // Exactly count bytes out of the reader (nothing for count <= 0).
  static int64_t CopyFromReader(TReader* source, TStream* destination, int64_t count);
  static int64_t CopyToWriter(TStream* source, TWriter* destination, int64_t count);
  static bool Equal(TStream* stream1, TStream* stream2, int blockSize = 4096);
  // count bytes from position; the stream's position is restored. With
  // readBuffer a short read raises EReadError, else the result is cut.
  static TBytes ReadBytes(TStream* stream, int64_t position, int64_t count, bool readBuffer);
  static TBytes ReadBytes(TStream* stream);
  static void WriteBytes(TStream* stream, const TBytes& buffer);
  static UnicodeString ReadString(TStream* stream, int codePage);
  static void WriteString(TStream* stream, StringView s, int codePage);
  static bool ContainsUTF16(TStream* stream, bool& littleEndian);
  static bool ContainsUTF16(TStream* stream);
  static void ConvertEncoding(TStream* stream, int sourceCP, int destinationCP);
};

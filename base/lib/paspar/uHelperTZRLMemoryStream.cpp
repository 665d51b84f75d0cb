/*
 * Turns the bytes of a file or stream into UTF-16 in a memory stream. The code page form makes the
 * encoding, the file form opens the file, and both end in LoadFromStreamConverted.
 */
#include "uHelperTZRLMemoryStream.h"

#include "iZRLEncodings.h"
#include "uZRLMemoryStream.h"

void LoadFromStreamConverted(TZRLMemoryStream& AStream, TStream& ASource, const TEncoding& AEncoding) {
  int64_t size = ASource.Size() - ASource.Position();
  // A position past the end would make the size negative; that counts as nothing to read.
  TBytes bytes(static_cast<size_t>(size > 0 ? size : 0));
  if (!bytes.empty()) ASource.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // The bytes are converted in one piece, so no multi-byte character is split between blocks.
  TBytes wide = ZRLEncoding::Convert(bytes, AEncoding, TEncoding::Unicode());
  if (!wide.empty()) AStream.WriteBuffer(wide.data(), static_cast<int64_t>(wide.size()));
}

void LoadFromFileConverted(TZRLMemoryStream& AStream, const UnicodeString& AFileName, const TEncoding& AEncoding) {
  TFileStream file(AFileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStreamConverted(AStream, file, AEncoding);
}

void LoadFromFileConverted(TZRLMemoryStream& AStream, const UnicodeString& AFileName, int ACodePage) {
  std::unique_ptr<TEncoding> encoding = ZRLEncoding::NewEncoding(ACodePage);
  LoadFromFileConverted(AStream, AFileName, *encoding);
}

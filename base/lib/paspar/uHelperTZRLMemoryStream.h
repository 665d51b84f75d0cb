// Loading of source files into the framework's memory stream, converted to
// UTF-16 little endian from the code page the caller names. The caller's
// encoding always wins: a byte-order mark is not looked for, skipped or
// written, it is converted like any other bytes.
#pragma once

#include "Classes.h"

class TEncoding;
class TZRLMemoryStream;

// Reads the file with writing by others denied; the file is closed also when
// the conversion raises. A file that cannot be opened raises EFOpenError.
void LoadFromFileConverted(TZRLMemoryStream& AStream, const UnicodeString& AFileName, const TEncoding& AEncoding);
// As above with the encoding of a code page (EZRLEncoding when there is none).
void LoadFromFileConverted(TZRLMemoryStream& AStream, const UnicodeString& AFileName, int ACodePage);
// Reads ASource from its position to its end and writes the converted bytes
// at AStream's position.
void LoadFromStreamConverted(TZRLMemoryStream& AStream, TStream& ASource, const TEncoding& AEncoding);

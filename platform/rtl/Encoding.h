// Stand-in for the platform's character encodings.
//
// An encoding turns UTF-16 text into the bytes of a code page and back.
// Objects from GetEncoding belong to the caller; the shared ones (ASCII,
// Unicode, UTF8, Default, ...) live for the whole process and are never
// freed by callers. Shared objects are immutable and safe to use from any
// thread.
//
// A character the code page cannot represent is written as "?" (never its
// low byte, never a look-alike); the conversion can report that it
// happened. A byte a single-byte code page leaves undefined decodes to the
// control character of the same value when it lies in 0x80..0x9F (so such
// bytes survive a round trip), else to U+FFFD.
#pragma once

#include <memory>

#include "SysUtils.h"

class TEncoding : public TObject {
 public:
  ~TEncoding() override = default;

  TBytes GetBytes(StringView s) const;
  // As above; `replaced` tells whether a character had to become "?".
  TBytes GetBytes(StringView s, bool& replaced) const;
  // The bytes of s appended to out (no buffer of their own); whether a
  // character had to become "?".
  bool AppendBytes(StringView s, TBytes& out) const;
  UnicodeString GetString(const TBytes& bytes) const;
  UnicodeString GetString(const uint8_t* bytes, size_t count) const;
  UnicodeString GetString(const TBytes& bytes, size_t index, size_t count) const;

  virtual size_t GetByteCount(StringView s) const;
  virtual size_t GetCharCount(const uint8_t* bytes, size_t count) const;
  virtual size_t GetMaxByteCount(size_t charCount) const { return charCount * static_cast<size_t>(FMaxCharSize); }
  virtual size_t GetMaxCharCount(size_t byteCount) const { return byteCount; }
  // The byte-order mark written in front of a file (UTF-8, UTF-16), else none.
  virtual TBytes GetPreamble() const { return {}; }
  virtual int GetCodePage() const = 0;
  virtual UnicodeString GetEncodingName() const = 0;
  // The name used in XML declarations and MIME headers ("windows-1250").
  virtual UnicodeString GetMIMEName() const = 0;
  virtual std::unique_ptr<TEncoding> Clone() const = 0;

  int CodePage() const { return GetCodePage(); }
  UnicodeString EncodingName() const { return GetEncodingName(); }
  UnicodeString MIMEName() const { return GetMIMEName(); }
  TBytes Preamble() const { return GetPreamble(); }
  bool IsSingleByte() const { return FIsSingleByte; }
  int MaxCharSize() const { return FMaxCharSize; }

  // New encoding objects, owned by the caller. An unknown code page or name
  // raises EEncodingError.
  static std::unique_ptr<TEncoding> GetEncoding(int codePage);
  static std::unique_ptr<TEncoding> GetEncoding(StringView name);
  static bool IsCodePageSupported(int codePage);

  // Shared encodings.
  static TEncoding& ASCII();             // 20127
  static TEncoding& Unicode();           // 1200, UTF-16LE
  static TEncoding& BigEndianUnicode();  // 1201
  static TEncoding& UTF8();              // 65001
  static TEncoding& Default();           // the default system code page (1250)
  // A shared encoding of any supported code page.
  static TEncoding& Shared(int codePage);

  // The bytes decoded with `source` and encoded with `destination`.
  static TBytes Convert(const TEncoding& source, const TEncoding& destination, const TBytes& bytes);
  static TBytes Convert(const TEncoding& source, const TEncoding& destination, const TBytes& bytes, bool& replaced);

 protected:
  // Appends the bytes of s to out; answers whether a character was replaced.
  virtual bool DoGetBytes(StringView s, TBytes& out) const = 0;
  // Appends the characters of the bytes to out.
  virtual void DoGetChars(const uint8_t* bytes, size_t count, UnicodeString& out) const = 0;

  bool FIsSingleByte = false;
  int FMaxCharSize = 1;
};

// The code page that ANSI strings without a declared code page use.
int DefaultSystemCodePage();
void SetDefaultSystemCodePage(int codePage);

// ANSI strings of the default system code page.
AnsiString UnicodeToAnsi(StringView s);
UnicodeString AnsiToUnicode(std::string_view s);

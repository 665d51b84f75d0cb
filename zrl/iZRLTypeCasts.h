// Named conversions between the string kinds, object references, pointers
// native integers and variants.
#pragma once

#include "Messages.h"
#include "Variants.h"
#include "iAnsiStrings.h"
#include "SysUtils.h"

using UTF8String = std::string;
// At most 255 single-byte characters of the default code page.
using ShortString = std::string;

struct TSmallPoint {
  int16_t x = 0;
  int16_t y = 0;
};

class ZRLTypeCast {
 public:
  ZRLTypeCast() = delete;
  // ANSI texts of the process default code page (1250).
  static UnicodeString AnsiCharToString(char C);
  static UnicodeString AnsiStringToString(const AnsiString& S);
  static UnicodeString PAnsiCharToString(const char* P);
  static AnsiString StringToAnsiString(StringView S);
  static AnsiString PWideCharToAnsiString(const Char* P);
  static AnsiString WideCharToAnsiString(Char C);
  // Code page 1250 whatever the default code page is.
  static TZvAnsiString StringToZvAnsiString(StringView S);
  static TZvAnsiString PWideCharToZvAnsiString(const Char* P);
  static TZvAnsiString WideCharToZvAnsiString(Char C);
  static UTF8String StringToUTF8String(StringView S);
  static UnicodeString UTF8StringToString(const UTF8String& S);
  static UnicodeString ShortStringToString(const ShortString& S);
  // Longer texts are cut to 255 characters.
  static ShortString StringToShortString(StringView S);
  // Identity casts.
  static TObject* NativeIntToTObject(NativeInt V) { return reinterpret_cast<TObject*>(V); }
  static NativeInt TObjectToNativeInt(const TObject* O) { return reinterpret_cast<NativeInt>(O); }
  static TObject* PointerToTObject(void* P) { return static_cast<TObject*>(P); }
  static void* TObjectToPointer(TObject* O) { return O; }
  static TObject* PWideCharToTObject(Char* P) { return reinterpret_cast<TObject*>(P); }
  static Char* TObjectToPWideChar(TObject* O) { return reinterpret_cast<Char*>(O); }
  // The variant's record without a reference added to what it holds.
  static TVarData VariantToTVarData(const Variant& V) { return V.VarData(); }
  static TVarData OLEVariantToTVarData(const Variant& V) { return V.VarData(); }
  // x in the low half.
  static Integer SmallPointToInteger(TSmallPoint P) {
    return static_cast<Integer>(static_cast<uint32_t>(static_cast<uint16_t>(P.x)) |
                                (static_cast<uint32_t>(static_cast<uint16_t>(P.y)) << 16));
  }
};

// Typed views of a window message: the same record read as a key or a
// mouse message (the records share TMessage's layout, little-endian).
class ZRLMessageCast {
 public:
  ZRLMessageCast() = delete;
  using PWMKey = TWMKey*;
  using PWMMouse = TWMMouse*;
  static PWMKey MsgToTWMKey(TMessage* AMsg) { return reinterpret_cast<PWMKey>(AMsg); }
  static PWMMouse MsgToTWMMouse(TMessage* AMsg) { return reinterpret_cast<PWMMouse>(AMsg); }
};

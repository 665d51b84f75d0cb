// GUID values and their two text forms: the braced text of 38 characters
// and the framework's packed text of 26 characters (5 bits per character
// over the GUID's bytes in memory order, alphabet "0".."5", "A".."Z"). The
// packed text is a stored key format; its bit order and alphabet are fixed.
#pragma once

#include "GuidUtils.h"

struct ZRLGuid {
  static const TGUID Null;
  static const TGUID Full;

  static UnicodeString Pack(const TGUID& g);
  // The same 26 characters into the caller's room (no terminator), for
  // identifiers made by the thousand into a text being written.
  static void Pack(const TGUID& g, Char (&AOut)[26]);
  // The null GUID for a text that is not 26 characters long; characters are
  // not validated (lower case reads as upper case).
  static TGUID Unpack(StringView packed);
  // The braced or the packed form.
  static TGUID UnpackEx(StringView s);
  static UnicodeString NullPacked();
  static UnicodeString FullPacked();
  static bool IsNull(const TGUID& g) { return g == Null; }
  static bool IsNull(StringView packed) { return IsNull(Unpack(packed)); }
  static bool IsFull(const TGUID& g) { return g == Full; }
  static bool IsFull(StringView packed) { return IsFull(Unpack(packed)); }
  static bool IsNullOrFull(const TGUID& g) { return IsNull(g) || IsFull(g); }
  static TGUID CreateNew() { return CreateGUID(); }
  static UnicodeString CreateNewPacked() { return Pack(CreateNew()); }
  static bool Compare(const TGUID& a, const TGUID& b) { return a == b; }
  static bool Compare(const TGUID& a, StringView packedB) { return a == Unpack(packedB); }
  static bool IsValidGUID(StringView s);
  static bool IsValidPackedGUID(StringView s);
  static UnicodeString ToString(const TGUID& g) { return GUIDToString(g); }
  static TGUID ToGuid(StringView s) { return StringToGUID(s); }
};

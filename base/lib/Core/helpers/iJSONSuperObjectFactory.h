// The one way JSON values are made and parsed.
//
// Parsing reads bytes one byte per character unless they start with FF FE
// (then UTF-16LE); give the encoding for UTF-8 or any other code page. The
// parse stops behind the first complete value (later text is ignored); a
// parse that does not end in the success state raises Exception "JSON could
// not be parsed: <state>", and empty input gives no value. Error texts never
// quote the input.
#pragma once

#include "Encoding.h"
#include "iJSONSuperObject.h"

// One argument of CreateJSONArray.
class TZvJSONConst {
 public:
  enum Kind { kNull, kInt, kDouble, kCurrency, kBool, kString };
  TZvJSONConst(std::nullptr_t) : FKind(kNull) {}
  TZvJSONConst(int v) : FKind(kInt), FInt(v) {}
  TZvJSONConst(long v) : FKind(kInt), FInt(v) {}
  TZvJSONConst(long long v) : FKind(kInt), FInt(v) {}
  TZvJSONConst(double v) : FKind(kDouble), FDouble(v) {}
  TZvJSONConst(Currency v) : FKind(kCurrency), FInt(v.Scaled) {}
  TZvJSONConst(bool v) : FKind(kBool), FInt(v ? 1 : 0) {}
  TZvJSONConst(char16_t v) : FKind(kString), FStr(1, v) {}
  TZvJSONConst(const char16_t* v) : FKind(kString), FStr(v ? v : u"") {}
  TZvJSONConst(StringView v) : FKind(kString), FStr(v) {}
  TZvJSONConst(const UnicodeString& v) : FKind(kString), FStr(v) {}
  Kind kind() const { return FKind; }
  int64_t AsInt() const { return FInt; }
  double AsDouble() const { return FDouble; }
  const UnicodeString& AsString() const { return FStr; }

 private:
  Kind FKind;
  int64_t FInt = 0;
  double FDouble = 0;
  UnicodeString FStr;
};

// Iteration state of ObjectFindFirst / ObjectFindNext / ObjectFindClose.
struct TZvJSONSuperObjectIter {
  UnicodeString key;
  IRef<IZvJSONSuperObject> val;
  int position = -1;
  IRef<IZvJSONSuperObject> owner;  // the object iterated
};

class CFxJSONSuperObjectFactory {
 public:
  CFxJSONSuperObjectFactory() = delete;
  static IRef<IZvJSONSuperObject> CreateJSON();
  static IRef<IZvJSONSuperObject> CreateJSONArray(std::initializer_list<TZvJSONConst> Args);
  // APartial is accepted and not used: a parse always stops behind the
  // first value. With an encoding every byte of the stream (from position
  // 0) is converted first.
  static IRef<IZvJSONSuperObject> ParseStream(TStream& AStream, bool AStrict, bool APartial,
                                              const TEncoding* AEncoding);
  static IRef<IZvJSONSuperObject> ParseBytes(const TBytes& AData, bool AStrict, bool APartial,
                                             const TEncoding* AEncoding);
  static IRef<IZvJSONSuperObject> ParseFile(const UnicodeString& AFileName, bool AStrict);
  // The text up to its terminating null (which ends the parse: a text that
  // stops inside a value fails with "ParseEof").
  static IRef<IZvJSONSuperObject> ParseString(const char16_t* AString, bool AStrict);
  static bool ObjectFindFirst(const IRef<IZvJSONSuperObject>& AObject, TZvJSONSuperObjectIter& AIter);
  static bool ObjectFindNext(TZvJSONSuperObjectIter& AIter);
  static void ObjectFindClose(TZvJSONSuperObjectIter& AIter);
};

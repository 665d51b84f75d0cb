// Stand-in for the platform's system utilities: the root object, the
// exception tree with the platform's class names, Format with its argument
// records, format settings and a handful of string conversions every layer
// needs.
#pragma once

#include <atomic>
#include <exception>
#include <initializer_list>
#include <memory>

#include "System.h"

// ---------------------------------------------------------------------------
// Root object

struct TMessage;

class TObject {
 public:
  TObject() = default;
  // A copy is a new object: it has no handle of its own yet.
  TObject(const TObject&) noexcept {}
  TObject& operator=(const TObject&) noexcept { return *this; }
  virtual ~TObject() {
    if (FHasHandle.load(std::memory_order_acquire)) ObjectHandleFreed(this);
  }
  // Unqualified class name ("TZvParameter"), as the platform reports it.
  virtual UnicodeString ClassName() const;
  // The platform's message dispatch: a class that handles a message number
  // overrides Dispatch and passes the others on; what nobody handles ends in
  // DefaultHandler, which does nothing here.
  virtual void Dispatch(TMessage& Message) { DefaultHandler(Message); }
  virtual void DefaultHandler(TMessage& Message) {}

  // Kept by the runtime library's handle table (the integers scripts get in
  // place of addresses): set when the object gets a handle, so that its
  // destruction retires the handle before the address can be reused.
  std::atomic<bool> FHasHandle{false};
  using TFreedHook = void (*)(TObject*);
  static void SetHandleFreedHook(TFreedHook AHook);

 private:
  static void ObjectHandleFreed(TObject* AObject);
};

// Unqualified, demangled name of a dynamic type.
UnicodeString ClassNameOf(const std::type_info& ti);

// ---------------------------------------------------------------------------
// Exceptions

class Exception : public std::exception {
 public:
  Exception() = default;
  explicit Exception(UnicodeString msg) : FMessage(std::move(msg)) {}
  Exception(UnicodeString msg, int helpContext) : FMessage(std::move(msg)), FHelpContext(helpContext) {}
  ~Exception() override = default;

  const UnicodeString& Message() const { return FMessage; }
  void SetMessage(UnicodeString m) {
    FMessage = std::move(m);
    FWhat.clear();
  }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int h) { FHelpContext = h; }

  // The platform's class name of the most derived exception class.
  virtual UnicodeString ClassName() const;
  const char* what() const noexcept override;
  // The stack text of the raise tracking (RaiseTracking.h): the calling
  // thread's last kept stack as the installed text procedure writes it;
  // empty while none is installed.
  UnicodeString StackTrace() const;

 protected:
  UnicodeString FMessage;
  int FHelpContext = 0;

 private:
  mutable std::string FWhat;
};

#define ZRL_DECLARE_EXCEPTION(Name, Parent) \
  class Name : public Parent {              \
   public:                                  \
    using Parent::Parent;                   \
  }

ZRL_DECLARE_EXCEPTION(EAbort, Exception);
ZRL_DECLARE_EXCEPTION(EAssertionFailed, Exception);
ZRL_DECLARE_EXCEPTION(EConvertError, Exception);
ZRL_DECLARE_EXCEPTION(EArgumentException, Exception);
ZRL_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
ZRL_DECLARE_EXCEPTION(EArgumentNilException, EArgumentException);
ZRL_DECLARE_EXCEPTION(EInvalidOpException, Exception);
ZRL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
ZRL_DECLARE_EXCEPTION(EOutOfResources, Exception);
ZRL_DECLARE_EXCEPTION(EInvalidCast, Exception);
ZRL_DECLARE_EXCEPTION(EIntfCastError, EInvalidCast);
ZRL_DECLARE_EXCEPTION(EInvalidPointer, Exception);
ZRL_DECLARE_EXCEPTION(EListError, Exception);
ZRL_DECLARE_EXCEPTION(EStringListError, Exception);
ZRL_DECLARE_EXCEPTION(EStreamError, Exception);
ZRL_DECLARE_EXCEPTION(EFilerError, EStreamError);
ZRL_DECLARE_EXCEPTION(EReadError, EFilerError);
ZRL_DECLARE_EXCEPTION(EWriteError, EFilerError);
ZRL_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
ZRL_DECLARE_EXCEPTION(EFCreateError, EStreamError);
ZRL_DECLARE_EXCEPTION(EFOpenError, EStreamError);
ZRL_DECLARE_EXCEPTION(EInOutError, Exception);
ZRL_DECLARE_EXCEPTION(EOSError, Exception);
ZRL_DECLARE_EXCEPTION(EOutOfMemory, Exception);
ZRL_DECLARE_EXCEPTION(ENotImplemented, Exception);
ZRL_DECLARE_EXCEPTION(EAbstractError, Exception);
ZRL_DECLARE_EXCEPTION(ENotSupportedException, Exception);
ZRL_DECLARE_EXCEPTION(EEncodingError, Exception);
ZRL_DECLARE_EXCEPTION(EVariantError, Exception);
ZRL_DECLARE_EXCEPTION(EPropertyError, Exception);
ZRL_DECLARE_EXCEPTION(EParserError, Exception);
ZRL_DECLARE_EXCEPTION(EThread, Exception);
ZRL_DECLARE_EXCEPTION(EExternal, Exception);
ZRL_DECLARE_EXCEPTION(EIntError, EExternal);
ZRL_DECLARE_EXCEPTION(EDivByZero, EIntError);
ZRL_DECLARE_EXCEPTION(ERangeError, EIntError);
ZRL_DECLARE_EXCEPTION(EIntOverflow, EIntError);
ZRL_DECLARE_EXCEPTION(EMathError, EExternal);
ZRL_DECLARE_EXCEPTION(EZeroDivide, EMathError);
ZRL_DECLARE_EXCEPTION(EOverflow, EMathError);
ZRL_DECLARE_EXCEPTION(EInvalidArgument, EMathError);
ZRL_DECLARE_EXCEPTION(EInvalidOp, EMathError);
ZRL_DECLARE_EXCEPTION(EUnderflow, EMathError);
ZRL_DECLARE_EXCEPTION(EDirectoryNotFoundException, Exception);
ZRL_DECLARE_EXCEPTION(EFileNotFoundException, Exception);
ZRL_DECLARE_EXCEPTION(EPathTooLongException, Exception);

// Class name of any caught exception; "Exception" for foreign ones.
UnicodeString ExceptionClassName(const std::exception& e);
// Message of any caught exception (UTF-8 what() of foreign ones decoded).
UnicodeString ExceptionMessage(const std::exception& e);

// Assertions raise, they never abort: "Assertion failure (unit, line N)".
[[noreturn]] void ZRLAssertFailed(const UnicodeString& msg, const char* file, int line);
#define ZRL_ASSERT(cond) \
  do { \
    if (!(cond)) ::ZRLAssertFailed(u"Assertion failure", __FILE__, __LINE__); \
  } while (0)
#define ZRL_ASSERT_MSG(cond, msg) \
  do { \
    if (!(cond)) ::ZRLAssertFailed((msg), __FILE__, __LINE__); \
  } while (0)

// ---------------------------------------------------------------------------
// Format settings (the per-thread profile lives in the runtime library; this
// is the record the conversion routines take)

struct TFormatSettings {
  Char DecimalSeparator = u',';
  Char ThousandSeparator = u'\u00A0';
  Char DateSeparator = u'.';
  Char TimeSeparator = u':';
  UnicodeString ShortDateFormat = u"d.m.yyyy";
  UnicodeString LongDateFormat = u"d. mmmm yyyy";
  UnicodeString ShortTimeFormat = u"h:nn";
  UnicodeString LongTimeFormat = u"h:nn:ss";
  UnicodeString TimeAMString = u"dop.";
  UnicodeString TimePMString = u"odp.";
  UnicodeString CurrencyString = u"K\u010D";
  Byte CurrencyFormat = 3;
  Byte NegCurrFormat = 8;
  Byte CurrencyDecimals = 2;
  UnicodeString ShortMonthNames[12];
  UnicodeString LongMonthNames[12];
  UnicodeString ShortDayNames[7];
  UnicodeString LongDayNames[7];
  Word TwoDigitYearCenturyWindow = 50;
  Char ListSeparator = u';';

  static TFormatSettings Czech();
  static TFormatSettings Invariant();  // "." decimal, ISO-ish defaults
};

// The process's global settings (Czech profile by default). Tests may
// replace it; the runtime library's per-thread settings start from it.
TFormatSettings& GlobalFormatSettings();

// The system locale's kind. FarEast: a Chinese, Japanese or Korean locale
// (LC_ALL, else LC_TIME, else LANG, read at first use); tests may set it.
struct TSysLocale {
  bool FarEast = false;
};
TSysLocale& SysLocale();

// ---------------------------------------------------------------------------
// Format and its argument records

class TVarRec {
 public:
  enum Kind { vtInteger, vtInt64, vtUInt64, vtExtended, vtString, vtChar, vtBoolean, vtPointer, vtAnsi };
  TVarRec(int v) : FKind(vtInteger), FInt(v) {}
  TVarRec(unsigned v) : FKind(vtInt64), FInt(static_cast<int64_t>(v)) {}
  TVarRec(long v) : FKind(vtInt64), FInt(v) {}
  TVarRec(long long v) : FKind(vtInt64), FInt(v) {}
  TVarRec(unsigned long v) : FKind(vtUInt64), FInt(static_cast<int64_t>(v)) {}
  TVarRec(unsigned long long v) : FKind(vtUInt64), FInt(static_cast<int64_t>(v)) {}
  TVarRec(double v) : FKind(vtExtended), FFloat(v) {}
  TVarRec(long double v) : FKind(vtExtended), FFloat(static_cast<double>(v)) {}
  TVarRec(bool v) : FKind(vtBoolean), FInt(v ? 1 : 0) {}
  TVarRec(char16_t v) : FKind(vtChar), FStr(1, v) {}
  TVarRec(const char16_t* v) : FKind(vtString), FStr(v ? v : u"") {}
  TVarRec(const UnicodeString& v) : FKind(vtString), FStr(v) {}
  TVarRec(StringView v) : FKind(vtString), FStr(v) {}
  TVarRec(const char* v) : FKind(vtAnsi), FStr(AsciiToString(v ? v : "")) {}
  TVarRec(const void* v) : FKind(vtPointer), FInt(static_cast<int64_t>(reinterpret_cast<intptr_t>(v))) {}

  Kind kind() const { return FKind; }
  int64_t AsInt() const { return FInt; }
  double AsFloat() const { return FFloat; }
  const UnicodeString& AsString() const { return FStr; }

 private:
  Kind FKind;
  int64_t FInt = 0;
  double FFloat = 0;
  UnicodeString FStr;
};

using TVarRecs = std::initializer_list<TVarRec>;

// The platform's Format: %[index:][-][width][.prec]type with d u e f g n m p s x
// and %%. Width and precision may be "*". A mismatch raises EConvertError
// "Format '%s' invalid or incompatible with argument".
UnicodeString Format(StringView fmt, TVarRecs args);
UnicodeString Format(StringView fmt, TVarRecs args, const TFormatSettings& fs);
UnicodeString Format(StringView fmt, const std::vector<TVarRec>& args, const TFormatSettings& fs);

// ---------------------------------------------------------------------------
// Conversions the whole framework uses

UnicodeString IntToStr(int64_t v);
UnicodeString UIntToStr(uint64_t v);
UnicodeString IntToHex(uint64_t v, int digits);
int32_t StrToInt(StringView s);          // EConvertError "'%s' is not a valid integer value"
int64_t StrToInt64(StringView s);
int32_t StrToIntDef(StringView s, int32_t def);
int64_t StrToInt64Def(StringView s, int64_t def);
bool TryStrToInt(StringView s, int32_t& v);   // accepts "$"/"0x" hex and surrounding blanks, as the platform does
bool TryStrToInt64(StringView s, int64_t& v);

UnicodeString Trim(StringView s);       // removes chars <= ' ' at both ends
UnicodeString TrimLeft(StringView s);
UnicodeString TrimRight(StringView s);
UnicodeString UpperCase(StringView s);  // ASCII letters only
UnicodeString LowerCase(StringView s);
UnicodeString AnsiUpperCase(StringView s);  // Unicode simple case mapping, length-preserving
UnicodeString AnsiLowerCase(StringView s);
Char CharUpper(Char c);
Char CharLower(Char c);
int CompareStr(StringView a, StringView b);   // ordinal
int CompareText(StringView a, StringView b);  // ASCII case-insensitive ordinal
bool SameStr(StringView a, StringView b);
bool SameText(StringView a, StringView b);
int AnsiCompareStr(StringView a, StringView b);   // locale collation (Czech)
int AnsiCompareText(StringView a, StringView b);  // locale collation, case-insensitive
bool AnsiSameText(StringView a, StringView b);    // Unicode case-insensitive equality

// 1-based position of sub in s, 0 when absent (offset is 1-based too).
int Pos(StringView sub, StringView s, int offset = 1);
// 1-based copy, clipped like the platform's Copy.
UnicodeString Copy(StringView s, int index, int count);
UnicodeString QuotedStr(StringView s, Char quote = u'\'');
UnicodeString StringOfChar(Char c, int count);

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
UnicodeString StringReplace(StringView s, StringView oldPattern, StringView newPattern, int flags);

// Bytes of a text as UTF-16LE and back (the platform's TEncoding.Unicode).
TBytes UnicodeToBytes(StringView s);
UnicodeString BytesToUnicode(const uint8_t* p, size_t n);

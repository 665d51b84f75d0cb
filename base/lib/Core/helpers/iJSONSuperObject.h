// The framework's JSON value and its views, as callers see them.
//
// A value is an object, array, string, number (integer, double, currency),
// boolean or null. Typed accessors are named by a letter: B Boolean, I
// 64-bit integer, D double, C currency, S string, O value, N value or a
// JSON null, A array view (objects only), DT8601 and DTJson date-times kept
// as texts. Getters of a missing or null member give the type's default;
// GetDT8601 raises the date conversion error instead. Paths name members;
// "a.b" walks into nested objects, and Put creates what is missing on the
// way. Values are made by CFxJSONSuperObjectFactory (iJSONSuperObjectFactory).
#pragma once

#include "Classes.h"
#include "Interfaces.h"
#include "Variants.h"

enum TZvJSONDataType : uint8_t { jtNull, jtBoolean, jtDouble, jtCurrency, jtInt, jtObject, jtArray, jtString };

struct IZvJSONSuperObject;
struct IZvJSONSuperObjectArray;
struct IZvJSONSuperObjectTableString;

// Element enumerator (for-in protocol: MoveNext before the first GetCurrent).
struct IZvJSONSuperObjectEnumerator : public virtual IInterface {
  static constexpr TGUID IID{0x40641C15, 0xE225, 0x4C7E, {0xB5, 0xE6, 0x54, 0xD4, 0x62, 0x94, 0xF4, 0xF4}};
  virtual bool MoveNext() = 0;
  virtual IRef<IZvJSONSuperObject> GetCurrent() = 0;
};

// One member of a member table; valid while the table lives.
struct IZvJSONSuperEntry : public virtual IInterface {
  static constexpr TGUID IID{0xD3001E99, 0xEBCB, 0x4626, {0x97, 0x6D, 0x0A, 0xCC, 0x48, 0x06, 0x2E, 0x04}};
  virtual UnicodeString GetName() = 0;
  virtual IRef<IZvJSONSuperObject> GetValue() = 0;
};

// Shares its identifier with the element enumerator: callers obtain it only
// from the table's GetEnumerator.
struct IZvJSONSuperObjectTableStringEnumerator : public virtual IInterface {
  static constexpr TGUID IID{0x40641C15, 0xE225, 0x4C7E, {0xB5, 0xE6, 0x54, 0xD4, 0x62, 0x94, 0xF4, 0xF4}};
  virtual bool MoveNext() = 0;
  virtual IRef<IZvJSONSuperEntry> GetCurrent() = 0;
};

struct IZvJSONSuperObject : public virtual IInterface {
  static constexpr TGUID IID{0x9F3B148A, 0x0DDB, 0x469C, {0xB4, 0xF6, 0xE6, 0xE3, 0x40, 0xED, 0x31, 0xD3}};
  virtual IRef<IZvJSONSuperObjectEnumerator> GetEnumerator() = 0;
  virtual IRef<IZvJSONSuperObject> GetO(StringView APath) = 0;
  virtual void PutO(StringView APath, const IRef<IZvJSONSuperObject>& AValue) = 0;
  virtual bool GetB(StringView APath) = 0;
  virtual void PutB(StringView APath, bool AValue) = 0;
  virtual int64_t GetI(StringView APath) = 0;
  virtual void PutI(StringView APath, int64_t AValue) = 0;
  virtual double GetD(StringView APath) = 0;
  virtual void PutC(StringView APath, Currency AValue) = 0;
  virtual Currency GetC(StringView APath) = 0;
  virtual void PutD(StringView APath, double AValue) = 0;
  virtual UnicodeString GetS(StringView APath) = 0;
  virtual void PutS(StringView APath, StringView AValue) = 0;
  virtual IRef<IZvJSONSuperObjectArray> GetA(StringView APath) = 0;
  virtual IRef<IZvJSONSuperObject> GetN(StringView APath) = 0;
  virtual void PutN(StringView APath, const IRef<IZvJSONSuperObject>& AValue) = 0;
  virtual TDateTime GetDT8601(StringView APath) = 0;
  virtual void PutDT8601(StringView APath, TDateTime AValue) = 0;
  virtual TDateTime GetDTJson(StringView APath) = 0;
  virtual void PutDTJson(StringView APath, TDateTime AValue) = 0;
  virtual TZvJSONDataType GetDataType() = 0;
  // Escaped text goes out one byte per character (pure ASCII), otherwise as
  // UTF-16LE without a byte-order mark; answers the stream's size, 0 when
  // writing failed.
  virtual int SaveTo(TStream& AStream, bool AIndent, bool AEscape) = 0;
  virtual int SaveTo(const UnicodeString& AFileName, bool AIndent, bool AEscape) = 0;
  virtual int CalcSize(bool AIndent, bool AEscape) = 0;
  virtual bool AsBoolean() = 0;
  virtual int64_t AsInteger() = 0;
  virtual double AsDouble() = 0;
  virtual Currency AsCurrency() = 0;
  virtual UnicodeString AsString() = 0;
  virtual IRef<IZvJSONSuperObjectArray> AsArray() = 0;
  virtual IRef<IZvJSONSuperObjectTableString> AsObject() = 0;
  virtual UnicodeString AsJson(bool AIndent, bool AEscape) = 0;
  virtual TDateTime AsDateTimeFromJsonDate() = 0;
  virtual TDateTime AsDateTimeFromISO8601() = 0;
  virtual void Clear(bool All) = 0;
  virtual void Pack(bool All) = 0;
  virtual IRef<IZvJSONSuperObject> Clone() = 0;
  virtual IRef<IZvJSONSuperObject> Delete(StringView APath) = 0;
  // The value behind the wrapper; how wrappers hand values to each other.
  virtual IRef<IInterface> GetSuperObject() = 0;
  virtual int GetSORefCount() = 0;
};

struct IZvJSONSuperObjectArray : public virtual IInterface {
  static constexpr TGUID IID{0x7EC01F5F, 0x8551, 0x4CB5, {0xAD, 0xE7, 0x45, 0x12, 0xA8, 0x97, 0x95, 0x26}};
  virtual IRef<IZvJSONSuperObject> GetO(int AIndex) = 0;
  virtual void PutO(int AIndex, const IRef<IZvJSONSuperObject>& AValue) = 0;
  virtual bool GetB(int AIndex) = 0;
  virtual void PutB(int AIndex, bool AValue) = 0;
  virtual int64_t GetI(int AIndex) = 0;
  virtual void PutI(int AIndex, int64_t AValue) = 0;
  virtual double GetD(int AIndex) = 0;
  virtual void PutD(int AIndex, double AValue) = 0;
  virtual Currency GetC(int AIndex) = 0;
  virtual void PutC(int AIndex, Currency AValue) = 0;
  virtual UnicodeString GetS(int AIndex) = 0;
  virtual void PutS(int AIndex, StringView AValue) = 0;
  virtual IRef<IZvJSONSuperObject> GetN(int AIndex) = 0;
  virtual void PutN(int AIndex, const IRef<IZvJSONSuperObject>& AValue) = 0;
  virtual TDateTime GetDT8601(int AIndex) = 0;
  virtual void PutDT8601(int AIndex, TDateTime AValue) = 0;
  virtual TDateTime GetDTJson(int AIndex) = 0;
  virtual void PutDTJson(int AIndex, TDateTime AValue) = 0;
  virtual int GetLength() = 0;
  virtual int Add(const IRef<IZvJSONSuperObject>& AData) = 0;
  virtual IRef<IZvJSONSuperObject> Delete(int AIndex) = 0;
  virtual void Insert(int AIndex, const IRef<IZvJSONSuperObject>& AValue) = 0;
  virtual void Clear(bool All) = 0;
  virtual void Pack(bool All) = 0;
};

struct IZvJSONSuperObjectTableString : public virtual IInterface {
  static constexpr TGUID IID{0xC0F7115F, 0xE552, 0x45E1, {0xA5, 0xCD, 0x3A, 0x80, 0x2E, 0x1B, 0xA9, 0x9A}};
  virtual IRef<IZvJSONSuperObjectTableStringEnumerator> GetEnumerator() = 0;
  virtual void PutO(StringView Name, const IRef<IZvJSONSuperObject>& AValue) = 0;
  virtual IRef<IZvJSONSuperObject> GetO(StringView Name) = 0;
  virtual void PutS(StringView Name, StringView AValue) = 0;
  virtual UnicodeString GetS(StringView Name) = 0;
  virtual void PutI(StringView Name, int64_t AValue) = 0;
  virtual int64_t GetI(StringView Name) = 0;
  virtual void PutD(StringView Name, double AValue) = 0;
  virtual double GetD(StringView Name) = 0;
  virtual void PutB(StringView Name, bool AValue) = 0;
  virtual bool GetB(StringView Name) = 0;
  virtual void PutN(StringView Name, const IRef<IZvJSONSuperObject>& AValue) = 0;
  virtual IRef<IZvJSONSuperObject> GetN(StringView Name) = 0;
  virtual void PutC(StringView Name, Currency AValue) = 0;
  virtual Currency GetC(StringView Name) = 0;
  virtual TDateTime GetDT8601(StringView Name) = 0;
  virtual void PutDT8601(StringView Name, TDateTime AValue) = 0;
  virtual TDateTime GetDTJson(StringView Name) = 0;
  virtual void PutDTJson(StringView Name, TDateTime AValue) = 0;
  virtual IRef<IZvJSONSuperObject> GetValues() = 0;
  virtual IRef<IZvJSONSuperObject> GetNames() = 0;
};

// Names of the parser's states 0 to 17, as the parse failure names them.
extern const char16_t* const ZvJSONParseStateNames[18];
inline constexpr const char16_t* SZvJSONCouldNotBeParsed = u"JSON could not be parsed: %s";

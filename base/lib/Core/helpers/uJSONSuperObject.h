// The JSON value behind IZvJSONSuperObject: the wrapper class and its
// parse functions. The values themselves (TZvJSONValue) and the views are
// private to the unit; callers go through the interfaces.
#pragma once

#include "iJSONSuperObject.h"

class TZvJSONValue;

class TZvJSONSuperObject : public TInterfacedObject, public IZvJSONSuperObject {
 public:
  // A new empty object.
  TZvJSONSuperObject();
  // Wraps a value obtained from GetSuperObject; a foreign interface or
  // none makes an empty object.
  explicit TZvJSONSuperObject(const IRef<IInterface>& ASuperObject);
  explicit TZvJSONSuperObject(IRef<TZvJSONValue> AValue);
  static IRef<IZvJSONSuperObject> CreateByDataType(TZvJSONDataType ADataType);

  // Reads two bytes at the stream's position: FF FE means UTF-16LE follows;
  // otherwise the whole stream from position 0, one byte per character.
  static IRef<IZvJSONSuperObject> ParseStream(TStream& AStream, bool AStrict);
  static IRef<IZvJSONSuperObject> ParseFile(const UnicodeString& AFileName, bool AStrict);
  static IRef<IZvJSONSuperObject> ParseString(const char16_t* AString, bool AStrict);
  // The text as it stands (no terminating null is parsed).
  static IRef<IZvJSONSuperObject> ParseText(StringView AText, bool AStrict);

  IRef<IZvJSONSuperObjectEnumerator> GetEnumerator() override;
  IRef<IZvJSONSuperObject> GetO(StringView APath) override;
  void PutO(StringView APath, const IRef<IZvJSONSuperObject>& AValue) override;
  bool GetB(StringView APath) override;
  void PutB(StringView APath, bool AValue) override;
  int64_t GetI(StringView APath) override;
  void PutI(StringView APath, int64_t AValue) override;
  double GetD(StringView APath) override;
  void PutC(StringView APath, Currency AValue) override;
  Currency GetC(StringView APath) override;
  void PutD(StringView APath, double AValue) override;
  UnicodeString GetS(StringView APath) override;
  void PutS(StringView APath, StringView AValue) override;
  IRef<IZvJSONSuperObjectArray> GetA(StringView APath) override;
  IRef<IZvJSONSuperObject> GetN(StringView APath) override;
  void PutN(StringView APath, const IRef<IZvJSONSuperObject>& AValue) override;
  TDateTime GetDT8601(StringView APath) override;
  void PutDT8601(StringView APath, TDateTime AValue) override;
  TDateTime GetDTJson(StringView APath) override;
  void PutDTJson(StringView APath, TDateTime AValue) override;
  TZvJSONDataType GetDataType() override;
  int SaveTo(TStream& AStream, bool AIndent, bool AEscape) override;
  int SaveTo(const UnicodeString& AFileName, bool AIndent, bool AEscape) override;
  int CalcSize(bool AIndent, bool AEscape) override;
  bool AsBoolean() override;
  int64_t AsInteger() override;
  double AsDouble() override;
  Currency AsCurrency() override;
  UnicodeString AsString() override;
  IRef<IZvJSONSuperObjectArray> AsArray() override;
  IRef<IZvJSONSuperObjectTableString> AsObject() override;
  UnicodeString AsJson(bool AIndent, bool AEscape) override;
  TDateTime AsDateTimeFromJsonDate() override;
  TDateTime AsDateTimeFromISO8601() override;
  void Clear(bool All) override;
  void Pack(bool All) override;
  IRef<IZvJSONSuperObject> Clone() override;
  IRef<IZvJSONSuperObject> Delete(StringView APath) override;
  IRef<IInterface> GetSuperObject() override;
  int GetSORefCount() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  IRef<IZvJSONSuperObject> Wrap(const IRef<TZvJSONValue>& AValue);
  IRef<TZvJSONValue> fSuperObject;
};

/*
 * Builds key definitions for a business class and compares key values held as text. The factory
 * overloads lead into one another: a delimited string becomes a list, the list goes to SetKeys,
 * and SetKeys copies the structure reported by the class's dummy object. The typed comparison
 * handles texts, GUIDs and Booleans itself and passes the rest on under a key type.
 */
#include "uKeysDefinition.h"

#include "StringList.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"

void TZvKeysDefinition::FillKeyNames(TStrings* ANames) {
  ANames->Clear();
  for (int32_t i = 0; i < fKeyDescriptions->Count(); ++i) ANames->Add(fKeyDescriptions->GetItem(i).GetName());
}

void TZvKeysDefinition::Assign(const IRef<IZvKeysDefinition>& AKeyDef) {
  if (AKeyDef.get() == this) return;
  // A nil source empties this definition, because the list's own Assign clears before it looks at
  // the source.
  fKeyDescriptions->Assign(AKeyDef ? AKeyDef->GetKeyDescriptions() : nullptr);
}

void CfxKeysDefinitionFunc::SetKeys(const IRef<IZvKeysDefinition>& AKeysDefinition, const TGUID& AComClsid,
                                    TStrings* AKeyNames, const IRef<IZvObjectSpace>& AObjectSpace) {
  IRef<IZvBusinessObject> dummy = AObjectSpace->GetDummyObject(AComClsid);
  IRef<IZvBusinessKeys> keys = Supports<IZvBusinessKeys>(dummy);
  if (!keys) throw EIntfCastError(u"Interface not supported");
  // Stands in for a nil name list, so that nil and an empty list ask for the same thing, all keys.
  TStringList empty;
  IRef<IZvKeysStructure> structure = keys->GetKeyDescriptions(AKeyNames ? AKeyNames : &empty);
  AKeysDefinition->GetKeyDescriptions()->Assign(structure);
}

IRef<IZvKeysDefinition> CfxKeysDefinitionFactory::New() { return IRef<IZvKeysDefinition>(MakeObj<TZvKeysDefinition>()); }

IRef<IZvKeysDefinition> CfxKeysDefinitionFactory::New(const TGUID& AComClsid, TStrings* AKeyNames,
                                                      const IRef<IZvObjectSpace>& AObjectSpace) {
  IRef<IZvKeysDefinition> r = New();
  CfxKeysDefinitionFunc::SetKeys(r, AComClsid, AKeyNames, AObjectSpace);
  return r;
}

IRef<IZvKeysDefinition> CfxKeysDefinitionFactory::New(const TGUID& AComClsid, const UnicodeString& AKeyNames,
                                                      const IRef<IZvObjectSpace>& AObjectSpace) {
  TStringList names;
  // A string with no names in it, such as ";", gives an empty list and therefore selects all keys
  // of the class.
  ZvTokenToStrings(AKeyNames, u';', &names, true);
  return New(AComClsid, &names, AObjectSpace);
}

namespace {
// The whole text must match once upper-cased: "ano" and "Yes" are true. Everything else is false,
// unknown words included.
bool IsTrueWord(const UnicodeString& S) {
  static const char16_t* const kWords[] = {u"A", u"ANO", u"Y", u"YES", u"T", u"TRUE", u"1", u"+"};
  UnicodeString u = UpperCase(S);
  for (const char16_t* w : kWords)
    if (u == w) return true;
  return false;
}
}  // namespace

int CfxBusinessKeyTyped::Compare(TZvDataType ADataType, const UnicodeString& AString1, const UnicodeString& AString2) {
  switch (ADataType) {
    case dtString:
    case dtGuid:
      return ZRLString::CompareTextWithStringSort(AString1, AString2);
    case dtBoolean: {
      bool b1 = IsTrueWord(AString1), b2 = IsTrueWord(AString2);
      // Values are compared by meaning, not spelling: "1" and "yes" are equal, as are "0" and
      // "no". "1" against "0" gives -1, so true sorts first.
      if (b1 == b2) return 0;
      return b1 ? -1 : 1;
    }
    default:
      return CfxBusinessKey::CompareTakeIntoAccountKeyType(AString1, AString2, KeyDataTypeFromDataType(ADataType));
  }
}

int CfxBusinessKeyTyped::CompareParameterWithString(const TZvParameter* AParam, const UnicodeString& AString) {
  if (!AParam) return -1;
  return Compare(AParam->GetDataType(), AParam->GetAsString(), AString);
}

// Several data types share one key type, so a trip through DataTypeFromKeyDataType can widen the
// type: dtWord becomes ktInteger and returns as dtInteger, dtDate returns as dtDateTime.
TZvKeyDataType CfxBusinessKeyTyped::KeyDataTypeFromDataType(TZvDataType DT) {
  switch (DT) {
    case dtString: return ktString;
    case dtSmallint:
    case dtInteger:
    case dtWord: return ktInteger;
    case dtFloat:
    case dtBCD: return ktFloat;
    case dtCurrency: return ktCurrency;
    case dtDate:
    case dtTime:
    case dtDateTime: return ktDateTime;
    default: return ktUnknown;
  }
}

TZvDataType CfxBusinessKeyTyped::DataTypeFromKeyDataType(TZvKeyDataType DT) {
  switch (DT) {
    case ktString:
    case ktASCIIString: return dtString;
    case ktInteger: return dtInteger;
    case ktFloat: return dtFloat;
    case ktCurrency: return dtCurrency;
    case ktDateTime: return dtDateTime;
    default: return dtUnknown;
  }
}

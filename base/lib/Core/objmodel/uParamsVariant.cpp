#include "FloatFormat.h"
#include "iDateTime.h"
#include "iZRLStrings.h"
#include "uParams.h"

bool CFxVariant::StrToVar(const UnicodeString& AData, Variant& AVariant, TZvDataType ADataType) {
  try {
    TVarType target = varEmpty;
    switch (ADataType) {
      case dtString:
      case dtMemo: target = varString; break;
      case dtSmallint: target = varSmallint; break;
      case dtInteger: target = varInteger; break;
      case dtWord: target = varWord; break;
      case dtBoolean: target = varBoolean; break;
      case dtFloat: target = varDouble; break;
      case dtCurrency: target = varCurrency; break;
      case dtDate:
      case dtTime:
      case dtDateTime: target = varDate; break;
      default: break;
    }
    if (target != varEmpty) AVariant = AVariant.AsType(target);
  } catch (const Exception&) {
    return false;
  }
  try {
    switch (AVariant.VarType()) {
      case varSmallint:
      case varInteger:
      case varShortInt:
      case varByte:
      case varWord:
      case varLongWord:
        AVariant = Variant(ZRLString::StrToInt(AData));
        return true;
      case varSingle:
      case varDouble:
        AVariant = Variant(StrToFloat(AData));
        return true;
      case varCurrency:
        AVariant = Variant(ZRLString::StrToCurr(AData));
        return true;
      case varDate:
        AVariant = Variant::FromDate(CFxDateTime::StrToDateTime(AData));
        return true;
      case varBoolean:
        AVariant = Variant(ZRLString::StrToBool(AData));
        return true;
      case varInt64:
        AVariant = Variant(ZRLString::StrToInt64(AData));
        return true;
      case varString:
      case varStrArg:
        AVariant = Variant::FromAnsiText(AData);
        return true;
      default:
        return false;
    }
  } catch (const Exception&) {
    return false;
  }
}

UnicodeString CFxVariant::VariantToString(const Variant& AVariant) {
  if (!AVariant.IsArray() || AVariant.ArrayElementType() != varVariant) return VarToStr(AVariant);
  UnicodeString out = u"[";
  for (int i = AVariant.ArrayLowBound(); i <= AVariant.ArrayHighBound(); ++i) {
    if (i > AVariant.ArrayLowBound()) out += u",";
    out += VarToStr(AVariant.GetElement(i));
  }
  return out + u"]";
}

Variant CFxVariant::InsertIntoArray(const Variant& AParams, const Variant& AValue) {
  const int high = AParams.IsArray() ? AParams.ArrayHighBound() : -1;
  Variant result = VarArrayCreate(0, high + 1, varVariant);
  result.SetElement(0, AValue);
  for (int i = 0; i <= high; ++i) result.SetElement(i + 1, AParams.GetElement(i));
  return result;
}

Variant CFxVariant::DeleteFirstFromArray(const Variant& AParams) {
  if (!AParams.IsArray()) return Variant::Null();
  const int high = AParams.ArrayHighBound();
  Variant result = VarArrayCreate(0, high - 1, varVariant);
  for (int i = 1; i <= high; ++i) result.SetElement(i - 1, AParams.GetElement(i));
  return result;
}

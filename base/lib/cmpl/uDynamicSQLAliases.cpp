// The statement's expansion of aliases: the persistent fields of an alias's
// business class become fields of its data set's description, the class's
// user-defined fields become fields where missing and sort keys of the
// statement. Only the statement's own copy of the definition changes.
#include <set>

#include "Backend.Types.h"
#include "iAppContext.h"
#include "iBOExtensions.h"
#include "iBusinessClasses.h"
#include "iBusinessFields.h"
#include "iBusinessStructure.h"
#include "iClassRegistry.h"
#include "iZRLGuids.h"
#include "uDynamicSQL.h"
#include "uParams.h"

namespace {

// Longest field name FormatField lets through, unless the statement was created with
// fDoNotTruncateFields.
constexpr int kFieldNameLength = 30;
// Fields whose code reaches this number are passed over by ExpandAliasFields, even when they are
// marked persistent.
constexpr int32_t kFirstVirtualFieldCode = 1000000;

// A prefixed alias needs the AS part because its field name differs from the column: alias F,
// prefix Firm and name Code give "F.Code AS Firm_Code". Without a prefix the result is just
// "F.Code".
UnicodeString FormatExpression(TZvDynamicSQLAliasDesc* AAlias, const UnicodeString& AName,
                               const UnicodeString& AFieldName) {
  UnicodeString r = AAlias->Alias + u"." + AName;
  if (!AAlias->Prefix.empty()) r += u" AS " + AFieldName;
  return r;
}

UnicodeString FormatDisplayLabel(TZvDynamicSQLAliasDesc* AAlias, const UnicodeString& ALabel) {
  return AAlias->Description.empty() ? ALabel : AAlias->Description + u" - " + ALabel;
}

// A member the entry lacks reads as empty text, and as 0 in MemberInteger, so an incomplete entry
// does not stop the expansion.
UnicodeString MemberText(TZvParameter* AEntry, const char16_t* AName) {
  TZvParameter* p = AEntry->ParamByName(AName);
  return p ? p->GetAsString() : UnicodeString();
}

int32_t MemberInteger(TZvParameter* AEntry, const char16_t* AName) {
  TZvParameter* p = AEntry->ParamByName(AName);
  return p ? p->GetAsInteger() : 0;
}

}  // namespace

// The cut comes after the prefix is joined on: prefix Firm and a 28-character name make 33
// characters, of which the first 30 stay. Two long names can therefore end up equal, and callers
// have to look for the finished name, not the original one.
UnicodeString TZvDynamicSQL::FormatField(TZvDynamicSQLAliasDesc* AAlias, const UnicodeString& AName) const {
  UnicodeString r = AAlias->Prefix.empty() ? AName : AAlias->Prefix + u"_" + AName;
  if (!fDoNotTruncateFields && r.size() > kFieldNameLength) r.resize(kFieldNameLength);
  return r;
}

// Appends to the description and leaves fields already there as they are. A class that is not
// registered adds nothing, not even the ID field; a registered class without a field structure
// still gets the ID field.
void TZvDynamicSQL::ExpandAliasFields(TZvDynamicSQLAliasDesc* AAlias, TZvDynamicSQLDatasetDesc* ADataSet) {
  const TGUID cls = ZRLGuid::Unpack(AAlias->CLSID);
  IRef<IZvClassRegistry> registry = ClassRegistry();
  if (!registry || !registry->IsRegistered(AAlias->CLSID)) return;
  IRef<IZvBusinessData> data = IntfCast<IZvBusinessData>(FObjectSpace->GetDummyObject(cls));
  if (!data) throw EIntfCastError(SIntfNotSupported);
  IRef<IZvFieldsStructure> fields = data->GetFieldDescriptions(nullptr, fsBoth);
  std::set<UnicodeString> names;
  bool namesTaken = false;
  for (int32_t i = 0; fields && i < fields->GetCount(); ++i) {
    PZvBusinessFieldDescRecord f = fields->GetDesc(i);
    if (!ZvHasFieldKind(f->Kind, fkPersistent) || f->Code >= kFirstVirtualFieldCode) continue;
    UnicodeString classText;
    if (ZvHasFieldKind(f->Kind, fkObjectLink)) {
      // A link field whose class cannot be told is still added, only with an empty class text.
      try {
        classText = ZRLGuid::Pack(data->GetFieldClassID(f->Name));
      } catch (const std::exception&) {
        classText.clear();
      }
    }
    const UnicodeString name = FormatField(AAlias, f->Name);
    // The names already in the description are gathered once, at the first field that qualifies.
    // From then on the set also holds the names added here, so the description need not be
    // searched again per field.
    if (!namesTaken) {
      for (int n = 0; n < ADataSet->FieldCount(); ++n) names.insert(AnsiUpperCase(ADataSet->Fields(n)->FieldName));
      namesTaken = true;
    }
    // The insert is both test and record. Upper case makes it blind to case, and on a clash,
    // including one caused by the cut to 30 characters, the earlier field stays.
    if (!names.insert(AnsiUpperCase(name)).second) continue;
    TZvDynamicSQLFieldDesc* field = ADataSet->NewField();
    field->FieldName = name;
    field->Expression = FormatExpression(AAlias, f->Name, name);
    field->DisplayLabel = FormatDisplayLabel(AAlias, f->fDisplayLabel);
    field->PackedCLSID = classText;
    field->FieldSize = f->Size;
    field->DataType = f->DataType;
    field->PrefixedField = !AAlias->Prefix.empty();
    field->MasterMonikerPCLSID = AAlias->CLSID;
    if (field->PrefixedField) {
      field->SQLJoinBinding = AAlias->SQLJoinBinding();
      field->OriginalFieldName = f->Name;
    }
  }
  const UnicodeString idName = FormatField(AAlias, u"ID");
  // With a prefix, an ID field already described under that name is kept.
  if (!AAlias->Prefix.empty() && ADataSet->FieldByName(idName)) return;
  TZvDynamicSQLFieldDesc* id = ADataSet->NewField();
  id->FieldName = idName;
  id->Expression = FormatExpression(AAlias, u"ID", idName);
  id->DisplayLabel = FormatDisplayLabel(AAlias, SZvDynSqlOwnID);
  id->PackedCLSID = AAlias->CLSID;
  id->FieldSize = 10;
  id->DataType = dtString;
}

// Works through the entries of the user-defined-field service in two steps: find or make the
// field, then make its sort key. Without the class or the service it returns with nothing changed.
void TZvDynamicSQL::ExpandAliasUserFields(TZvDynamicSQLAliasDesc* AAlias, TZvDynamicSQLDatasetDesc* ADataSet,
                                          int32_t ADataSetIndex) {
  const TGUID cls = ZRLGuid::Unpack(AAlias->CLSID);
  IRef<IZvClassRegistry> registry = ClassRegistry();
  if (!registry || !registry->IsRegistered(AAlias->CLSID)) return;
  // The host's user-defined-field service; without it a class has none.
  IRef<IZvObjectSpaceInternalServices> internals = Supports<IZvObjectSpaceInternalServices>(FObjectSpace);
  IRef<IZvObjectSpaceClassServices> services = internals ? internals->GetClassServices(ZvUserFieldClassID) : nullptr;
  IRef<IZvBusinessClass> userFieldClass = services ? services->GetCommonBusinessClass() : nullptr;
  IRef<IZvUserDefinedFieldsService> service = Supports<IZvUserDefinedFieldsService>(userFieldClass);
  if (!service) return;
  IRef<IZvUserFieldsContext> context = ZvQueryExtension<IZvUserFieldsContext>(GetAppContext());
  if (!context) context = Supports<IZvUserFieldsContext>(GetAppContext());
  TZvParameters entries;
  service->FillUserDefinedFields(cls, &entries, context);
  for (int32_t i = 0; i < entries.Count(); ++i) {
    TZvParameter* entry = entries.GetParam(i);
    const UnicodeString prefix = MemberText(entry, u"Prefix");
    const UnicodeString name = FormatField(AAlias, prefix + MemberText(entry, u"FieldName"));
    TZvDynamicSQLFieldDesc* field = ADataSet->FieldByName(name);
    // A missing field is made just for the prefixes S_ and U_ or for ViaRoll = 1. Other entries
    // get a key only if the definition already describes their field.
    if (!field && (prefix == u"S_" || prefix == u"U_" || MemberInteger(entry, u"ViaRoll") == 1)) {
      field = ADataSet->NewField();
      field->FieldName = name;
      field->DisplayLabel = MemberText(entry, u"DisplayLabel");
      field->PackedCLSID.clear();
      field->FieldSize = MemberInteger(entry, u"FieldSize");
      field->DataType = static_cast<TZvDataType>(MemberInteger(entry, u"DataType"));
      field->PrefixedField = !AAlias->Prefix.empty();
      field->Expression = StringReplace(MemberText(entry, u"SubSelectOLD"), u"{Alias}", AAlias->Alias,
                                        rfReplaceAll | rfIgnoreCase) +
                          u" as " + name;
    }
    if (!field) continue;
    bool known = false;
    // Keys belong to the whole statement, not to one data set. When two data sets yield the same
    // name, the first keeps the key, together with its data set index.
    for (const auto& k : FUserFieldKeys) known = known || AnsiSameText(k->ID, name);
    if (known) continue;
    auto key = std::make_unique<TZvDynamicSQLKeyDesc>();
    key->ID = name;
    key->DisplayLabel = MemberText(entry, u"DisplayLabel");
    key->DataSet = ADataSetIndex;
    key->SQL = u"%" + name + u"%";
    FUserFieldKeys.push_back(std::move(key));
  }
}

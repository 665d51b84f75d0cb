/*
 * Reads an object's stored version through a system persistence action. The first overload gets
 * the internal services from the object space, passes the table name and identifier as input
 * parameters, and takes the version from the first row. The second overload only turns a class
 * identifier into a table name and calls the first.
 */
#include "uDynamicSql.h"

#include "uObjectSpaces.h"
#include "uRepObj.h"

bool CFxDynammicSqlClass::GetObjectVersion(const IRef<IZvObjectSpace>& AObjectSpace, const UnicodeString& ATableName,
                                           const UnicodeString& AId, int32_t& AObjVersion) {
  IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(AObjectSpace);
  if (!services) throw EIntfCastError(u"Interface not supported");
  IRef<IZvPersistAction> a = services->GetClassServices(CLSID_ZvSystemClass)->GetFastClassAction(13, true);
  a->GetInputParams()->NewStrData(u"@{TableName}", ATableName);
  a->GetInputParams()->NewStrData(u"ID", AId);
  a->Execute(false);
  // No row means no such object, and the return comes before AObjVersion is written.
  if (!a->ReadLine()) return false;
  AObjVersion = a->GetReadBuffer()->GetIntData(0);
  return true;
}

bool CFxDynammicSqlClass::GetObjectVersion(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& APersistClsid,
                                           const UnicodeString& AId, int32_t& AObjVersion) {
  return GetObjectVersion(AObjectSpace, TZvPersistSQLClassIterator::GetTableNameForPersistCLSID(AppContext(), APersistClsid),
                          AId, AObjVersion);
}

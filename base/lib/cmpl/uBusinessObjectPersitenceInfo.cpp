/*
 * Finds the table of a business class in two steps: the class leads to its persistence class, and
 * the repository iterator gives the table of that one. TableName is TryGetTableName with an
 * exception in place of false.
 */
#include "uBusinessObjectPersitenceInfo.h"

#include "iObjectSpaces.h"
#include "iZRLGuids.h"
#include "uRepObj.h"

HRESULT TZvBusinessObjectPersitenceInfo::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvBusinessObjectPersitenceInfo::IID) {
    *obj = static_cast<IZvBusinessObjectPersitenceInfo*>(this);
    _AddRef();
    return S_OK;
  }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

UnicodeString TZvBusinessObjectPersitenceInfo::TableName(const IRef<IZvObjectSpace>& AOS, const TGUID& ABOClsid) {
  UnicodeString table;
  if (!TryGetTableName(AOS, ABOClsid, table))
    throw EBusinenessObjectPersistence_NotFound(Format(SZvTableNotDefined, {ZRLGuid::Pack(ABOClsid)}));
  return table;
}

bool TZvBusinessObjectPersitenceInfo::TryGetTableName(const IRef<IZvObjectSpace>& AOS, const TGUID& ABOClsid,
                                                      UnicodeString& ATableName) {
  // Cleared first, so a false result leaves the name empty. A persistence class whose table name
  // is empty counts as not found.
  ATableName.clear();
  const TGUID persist = ZvGetPersistCLSIDforCOMCLSID(AOS, ABOClsid);
  if (ZRLGuid::IsNull(persist)) return false;
  UnicodeString table;
  if (!TZvPersistSQLClassIterator::GetPersistTable(AOS->GetAppContext(), persist, table) || table.empty())
    return false;
  ATableName = table;
  return true;
}

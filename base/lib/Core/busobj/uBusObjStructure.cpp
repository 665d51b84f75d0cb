// The structures of a business class: registration of its fields (the
// system fields of every class among them), the fixed structure shared by
// the class's objects and the user-defined structure of the object
// space's database, and the routing of names and codes between them.
#include "uBusObj.h"
#include "uBusinessStructure.h"
#include "uMixFunc.h"

namespace {

// Written into the CLSID of fields with ClassRef 2, here RevisionAuthor_ID, so that the link
// points to the class of users.
constexpr TGUID kUsersClass{0x6DD78C10, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};

// A constant row from which RegisterStructure fills a field record. Caption becomes the display
// label, Description the hint and Width the display width.
struct TSystemField {
  const char16_t* Name;
  int32_t Code;
  TZvBusinessFieldKinds Kind;
  TZvDataType DataType;
  int32_t Size;
  int32_t Width;
  const char16_t* Caption;
  const char16_t* Description;
  int ClassRef;  // 0 none, 1 the class itself, 2 the users' class
};

// Registered for every class passed to RegisterStructure, whether or not it supports revisions.
// The code 19999 of DisplayName is tested there by number, so the two must change together.
const TSystemField kAlways[] = {
    {u"DisplayName", 19999, ZvFieldKinds({fkAutoRO}), dtString, 100, 100, u"Název", u"Zobrazovací název", 0},
    {u"ID", 19998, ZvFieldKinds({fkAutoRO, fkDataProtectionUnable, fkAPIPersistent}), dtString, 10, 10,
     u"Vlastní ID", u"Vlastní ID", 0},
    {u"ClassID", 19996, ZvFieldKinds({fkAutoRO, fkAnsiCaseSensitive, fkDataProtectionUnable}), dtString, 26, 26,
     u"ID třídy", u"ID třídy", 0},
    {u"ObjVersion", 19000, ZvFieldKinds({fkPersistent, fkAutoRO, fkNotUserEdit, fkDataProtectionUnable}), dtInteger,
     -1, 1, u"Verze objektu", u"Verze objektu", 0},
};
// Added only when ClassSupportsRevisions says so. The two object links differ in target:
// Revided_ID refers to the class being registered, RevisionAuthor_ID to the users' class.
const TSystemField kRevisions[] = {
    {u"Revided_ID", 19995, ZvFieldKinds({fkObjectLink, fkAutoRO, fkAPIPersistent}), dtUnknown, -1, 1,
     u"ID revidovaného objektu", u"ID revidovaného objektu", 1},
    {u"RevisionDescription", 19994, ZvFieldKinds({fkAutoRO, fkAPIPersistent}), dtString, 500, 500, u"Popis revize",
     u"Popis revize", 0},
    {u"RevisionDate$DATE", 19993, ZvFieldKinds({fkAutoRO, fkAPIPersistent}), dtDateTime, -1, 1, u"Datum revize",
     u"Datum revize", 0},
    {u"RevisionAuthor_ID", 19992, ZvFieldKinds({fkObjectLink, fkAutoRO, fkAPIPersistent}), dtUnknown, -1, 1,
     u"Autor revize", u"Autor revize", 2},
    {u"Revision", 19991, ZvFieldKinds({fkAutoRO, fkAPIPersistent}), dtInteger, -1, 1, u"Číslo revize",
     u"Číslo revize", 0},
};

}  // namespace

// One record serves all the rows. Each pass overwrites the members set below, and
// RegisterFieldStructure hands the record to ClearFieldStructure before the next row uses it.
void TZvBusinessObjectClass::RegisterStructure(const TGUID& AClassID) const {
  TZvBusinessFieldDescRecord r;
  auto one = [&](const TSystemField& f) {
    r.Name = f.Name;
    r.Code = f.Code;
    r.Kind = f.Kind;
    r.DataType = f.DataType;
    r.Size = f.Size;
    r.SetDisplayLabel(f.Caption);
    r.SetDisplayHint(f.Description);
    r.DisplayWidth = f.Width;
    // Assigned for each row, with an empty GUID for ClassRef 0, so a link's target cannot carry
    // over to the next field.
    r.CLSID = f.ClassRef == 1 ? AClassID : f.ClassRef == 2 ? kUsersClass : TGUID{};
    // Has to come before the registration, because the record is cleared after it and a later
    // adjustment would never reach the structure.
    if (f.Code == 19999) AdjustDisplayNameField(r);
    RegisterFieldStructure(AClassID, r);
  };
  for (const TSystemField& f : kAlways) one(f);
  if (ClassSupportsRevisions())
    for (const TSystemField& f : kRevisions) one(f);
}

// ADesc is changed and finally cleared, so the caller must not count on its contents afterwards.
void TZvBusinessObjectClass::RegisterFieldStructure(const TGUID& AClassID, TZvBusinessFieldDescRecord& ADesc) const {
  // A ten-character string whose name passes ZvIsIDField is made case-sensitive here. ClassID has
  // 26 characters and misses this rule, which is why its table row carries the flag itself.
  if (ADesc.DataType == dtString && ADesc.Size == 10 && ZvIsIDField(ADesc.Name))
    ADesc.Kind |= ZvFieldKinds({fkAnsiCaseSensitive});
  StructureManager::Write([&](const IRef<IZvStructureManager>& m) {
    IRef<IZvStructureDefinition> d;
    m->GetStructure(AClassID, d);
    d->RegisterField(ADesc);
  });
  CFxStructure::ClearFieldStructure(ADesc);
}

void TZvBusinessObjectClass::UnregisterFieldStructure(const TGUID& AClassID, int32_t ACode) const {
  StructureManager::Write([&](const IRef<IZvStructureManager>& m) {
    IRef<IZvStructureDefinition> d;
    m->GetStructure(AClassID, d);
    d->UnregisterField(ACode);
  });
}

// Removal is offered by a separate service interface; with a manager that lacks it, the call does
// nothing and reports nothing.
void TZvBusinessObjectClass::UnregisterStructure(const TGUID& AClassID) {
  StructureManager::Write([&](const IRef<IZvStructureManager>& m) {
    if (IRef<IZvStructureManagerService> s = Supports<IZvStructureManagerService>(m)) s->RemoveStructure(AClassID);
  });
}

// ---------------------------------------------------------------------------
// The object's structures

bool TZvCustomBusinessObject::IsUserFieldName(const UnicodeString& AName) {
  // The length test protects the index. "X_Color" is a user field name; "Store_ID" is not, as its
  // second character is "t".
  if (AName.size() < 2 || AName[1] != u'_') return false;
  switch (AName[0]) {
    case u'S': case u's': case u'U': case u'u': case u'X': case u'x': case u'Y': case u'y':
      return true;
    default:
      return false;
  }
}

// Built at first use; the one call fills both the field and the key structure.
IRef<IZvBOFieldsStructure> TZvCustomBusinessObject::GetUserFieldsStructure() {
  if (!fFUDFStructure) GetStructureObjects();
  return fFUDFStructure;
}

IRef<IZvKeysStructure> TZvCustomBusinessObject::GetUserKeysStructure() {
  if (!fKUDFStructure) GetStructureObjects();
  return fKUDFStructure;
}

void TZvCustomBusinessObject::CreateNullStructureObjects() {
  StructureManager::Read([&](const IRef<IZvStructureManager>& m) {
    m->GetNullStructure(fFUDFStructure);
    m->GetNullStructure(fKUDFStructure);
  });
}

void TZvCustomBusinessObject::GetStructureObjects() {
  RunProfiled(u"GetStructureObjects", [&] {
    // A class without user fields gets a null object space here, hence no service, and ends with
    // the null structures.
    IRef<IZvObjectSpace> os = SupportsUserFields() ? GetObjectSpace() : nullptr;
    IRef<IZvUserDefinedStructureService> service = Supports<IZvUserDefinedStructureService>(os);
    if (!service) {
      CreateNullStructureObjects();
      return;
    }
    RunProfiled(u"GetStructureObjects.BOFieldsStructure", [&] {
      IRef<IInterface> s;
      service->GetStructure(GetCOMCLSID(), IZvBOFieldsStructure::IID, s);
      fFUDFStructure = Supports<IZvBOFieldsStructure>(s);
    });
    RunProfiled(u"GetStructureObjects.KeysStructure", [&] {
      IRef<IInterface> s;
      service->GetStructure(GetCOMCLSID(), IZvKeysStructure::IID, s);
      fKUDFStructure = Supports<IZvKeysStructure>(s);
    });
    // A service without structures leaves the object with the empty ones.
    if (!fFUDFStructure || !fKUDFStructure) {
      // CreateNullStructureObjects overwrites both members, so what was obtained is kept aside and
      // put back. If fields came and keys did not, the fields survive and only the keys become the
      // null structure.
      IRef<IZvBOFieldsStructure> f = fFUDFStructure;
      IRef<IZvKeysStructure> k = fKUDFStructure;
      CreateNullStructureObjects();
      if (f) fFUDFStructure = f;
      if (k) fKUDFStructure = k;
    }
  });
}

bool TZvCustomBusinessObject::FindFieldDesc(int32_t AFldCode, PZvBusinessFieldDescRecord& ADesc) {
  ADesc = nullptr;
  // Codes below ZvFirstUserFieldCode belong to the fixed structure, the rest to the user-defined
  // one.
  if (AFldCode < ZvFirstUserFieldCode) return fFStructure && fFStructure->FindDesc(AFldCode, ADesc);
  IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
  return u && u->FindDesc(AFldCode, ADesc);
}

// Unlike FindFieldDesc, a user code is refused before any lookup when the class has no user fields
// or their structure is empty.
bool TZvCustomBusinessObject::FindFieldDescIfSupported(int32_t AFldCode, PZvBusinessFieldDescRecord& ADesc) {
  if (AFldCode >= ZvFirstUserFieldCode) {
    ADesc = nullptr;
    if (!SupportsUserFields()) return false;
    IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
    if (!u || u->GetCount() == 0) return false;
  }
  return FindFieldDesc(AFldCode, ADesc);
}

bool TZvCustomBusinessObject::FindFieldDesc(const UnicodeString& AName, PZvBusinessFieldDescRecord& ADesc) {
  ADesc = nullptr;
  // One leading "@" is dropped: "@X_Color" is sought as "X_Color", and a lone "@" finds nothing.
  UnicodeString n = !AName.empty() && AName[0] == u'@' ? AName.substr(1) : AName;
  if (n.empty()) return false;
  if (IsUserFieldName(n)) {
    IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
    return u && u->FindDescByName(n, ADesc);
  }
  return fFStructure && fFStructure->FindDescByName(n, ADesc);
}

// Copies the description out; when nothing is found, AFldDesc keeps its former contents.
bool TZvCustomBusinessObject::FindFieldDesc(int32_t AFldCode, TZvBusinessFieldDescRecord& AFldDesc) {
  PZvBusinessFieldDescRecord d = nullptr;
  if (!FindFieldDesc(AFldCode, d)) return false;
  AFldDesc = *d;
  return true;
}

bool TZvCustomBusinessObject::FindFieldDesc(const UnicodeString& AFldName, TZvBusinessFieldDescRecord& AFldDesc) {
  PZvBusinessFieldDescRecord d = nullptr;
  if (!FindFieldDesc(AFldName, d)) return false;
  AFldDesc = *d;
  return true;
}

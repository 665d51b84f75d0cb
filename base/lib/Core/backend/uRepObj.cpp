/*
 * Moves repository definitions between memory and a stream of untagged fields, under keys built
 * from a GUID or a name. A ReadData and its WriteData call the base pair first and then handle
 * their fields in one fixed order, so the two must change together. Writing puts out the newest
 * layout, while reading asks fReadVersion, once the base has run, which later fields are there.
 * SQL actions live in parameter lists under their number as text, with an optional display name
 * nested inside. The iterators create descriptors and look them up by name, and the registration
 * at the end gives the concrete classes their numbers.
 */
#include "uRepObj.h"

#include "ZCLGraphic.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "uError.h"
#include "uRepos.h"

namespace {

// Takes the 16 bytes as they lie in memory, the counterpart of Writer.Write(&ClassID, 16). The
// bitmap GUIDs travel as packed text instead, so the two forms can't be swapped.
TGUID ReadRawGuid(TZvReader& r) {
  TGUID g;
  r.Read(&g, 16);
  return g;
}

// The list key of an action is its number in decimal: action 12 is kept under "12". The four
// helpers below share this function, so that what one stores the others find.
UnicodeString ActionName(int32_t AID) { return IntToStr(AID); }

// A missing entry raises a fatal ZvError whose arguments fill the %s and %d of AText, in that
// order. The test is for the entry, not for its text: one that SetActionName created is found here
// without an error.
UnicodeString GetAction(TZvParameters* AList, int32_t AID, int ACode, const char16_t* AText, const TGUID& AClass) {
  TZvParameter* p = AList->ParamByName(ActionName(AID));
  if (!p) throw ZvError(ACode, AText, esFatal, {ZRLGuid::Pack(AClass), AID});
  return p->GetAsString();
}

// Changes the text in place when the action exists, so the "Name" nested in the entry isn't
// touched. Otherwise a new string parameter is added.
void SetAction(TZvParameters* AList, int32_t AID, const UnicodeString& AValue) {
  UnicodeString name = ActionName(AID);
  // Deleting the entry takes the nested "Name" with it, and GetAction raises its error for this
  // number from then on.
  if (AValue.empty()) {
    AList->DeleteByName(name);
    return;
  }
  TZvParameter* p = AList->ParamByName(name);
  if (!p) p = AList->New<TZvStringParameter>(name);
  p->SetAsString(AValue);
}

// Unlike GetAction this doesn't raise: an absent action and an action without a name both give an
// empty string.
UnicodeString GetActionName(TZvParameters* AList, int32_t AID) {
  TZvParameter* p = AList->ParamByName(ActionName(AID));
  if (!p) return UnicodeString();
  TZvParameter* n = p->ParamByName(u"Name");
  return n ? n->GetAsString() : UnicodeString();
}

// The name is a child parameter of the action's own entry, so the entry is created first when
// absent. A name can therefore be set before the SQL text.
void SetActionName(TZvParameters* AList, int32_t AID, const UnicodeString& AName) {
  UnicodeString name = ActionName(AID);
  TZvParameter* p = AList->ParamByName(name);
  if (!p) p = AList->New<TZvStringParameter>(name);
  // Only the child goes; the action and its text stay in the list.
  if (AName.empty()) {
    p->DeleteByName(u"Name");
    return;
  }
  TZvParameter* n = p->ParamByName(u"Name");
  if (!n) n = p->New<TZvStringParameter>(u"Name");
  n->SetAsString(AName);
}

}  // namespace

// ---------------------------------------------------------------------------
// TZvPersistCustomDescriptor

bool TZvPersistCustomDescriptor::Open(const TGUID& AID, TZvTypeOpen ATypeOpen) {
  // The base works with text IDs, so the GUID is packed here and GetSQLID unpacks it again. Both
  // directions have to use the same packing.
  return TZvVersionStreamedDescriptor::Open(ZRLGuid::Pack(AID), ATypeOpen);
}

bool TZvPersistCustomDescriptor::Delete(const TGUID& AID) {
  return TZvVersionStreamedDescriptor::Delete(ZRLGuid::Pack(AID));
}

// An empty ID is answered before Unpack, which would otherwise be handed a text that holds no
// GUID.
TGUID TZvPersistCustomDescriptor::GetSQLID() const { return fID.empty() ? TGUID() : ZRLGuid::Unpack(fID); }

void TZvPersistCustomDescriptor::DoRefresh() {
  // With an empty fID GetSQLID gives the null GUID, so refreshing a descriptor that has no ID yet
  // does nothing and raises nothing.
  if (!ZRLGuid::IsNull(GetSQLID())) TZvVersionStreamedDescriptor::DoRefresh();
}

// ---------------------------------------------------------------------------
// Bitmap lists and the detailed descriptors

void TZvCustomBitmapsDescriptor::ReadData(TZvReader& Reader) {
  TZvVersionStreamedDescriptor::ReadData(Reader);
  // Both slots are reset first because the stored list may hold fewer than two entries; a slot it
  // doesn't reach would keep the GUID of an earlier read.
  fBitmaps[bkLarge] = TGUID();
  fBitmaps[bkSmall] = TGUID();
  Reader.CheckValue(vaList);
  // Room for two kinds: further entries are read and dropped.
  for (int i = 0; !Reader.EndOfList(); ++i) {
    UnicodeString packed = Reader.ReadString();
    // Entries are matched by position alone, so the order in WriteData has to agree with the
    // numeric values of the kinds. The string is read before the test to keep the stream in step.
    if (i < 2) fBitmaps[i] = ZRLGuid::Unpack(packed);
  }
  // Consumes the end marker that EndOfList only detected. Without this the next field, such as the
  // caption of a derived class, would be read from the wrong place.
  Reader.ReadValue();
}

// Both entries are written even when a bitmap isn't set, as a null GUID. Leaving out an empty
// large bitmap would move the small one into its place on reading.
void TZvCustomBitmapsDescriptor::WriteData(TZvWriter& Writer) {
  TZvVersionStreamedDescriptor::WriteData(Writer);
  Writer.WriteListBegin();
  Writer.WriteString(ZRLGuid::Pack(fBitmaps[bkLarge]));
  Writer.WriteString(ZRLGuid::Pack(fBitmaps[bkSmall]));
  Writer.WriteListEnd();
}

void TZvCustomBitmapsDescriptor::ClearData() {
  fBitmaps[bkLarge] = TGUID();
  fBitmaps[bkSmall] = TGUID();
}

// The three texts follow the closed bitmap list, and classes derived from this one put their own
// fields after them.
void TZvCustomBitmapsDetailedDescriptor::ReadData(TZvReader& Reader) {
  TZvCustomBitmapsDescriptor::ReadData(Reader);
  fCaption = Reader.ReadString();
  fDescription = Reader.ReadString();
  fHint = Reader.ReadString();
}

void TZvCustomBitmapsDetailedDescriptor::WriteData(TZvWriter& Writer) {
  TZvCustomBitmapsDescriptor::WriteData(Writer);
  Writer.WriteString(fCaption);
  Writer.WriteString(fDescription);
  Writer.WriteString(fHint);
}

void TZvCustomBitmapsDetailedDescriptor::ClearData() {
  TZvCustomBitmapsDescriptor::ClearData();
  fCaption.clear();
  fDescription.clear();
  fHint.clear();
}

// Name is kept because the stream doesn't contain it. A module "Sales" is opened under
// "\APP_MODULES\Sales", the same key GetDescriptorKey later builds from the stored name.
bool TZvAppModulDescriptor::Open(const UnicodeString& AName, TZvTypeOpen ATypeOpen) {
  Name = AName;
  return OpenParams(ATypeOpen, ROOT, u"\\APP_MODULES\\" + AName);
}

UnicodeString TZvAppModulDescriptor::GetDescriptorKey() { return u"\\APP_MODULES\\" + Name; }

void TZvAppModulDescriptor::ReadData(TZvReader& Reader) {
  TZvCustomBitmapsDetailedDescriptor::ReadData(Reader);
  // Raw bytes here, not packed text: AppModul stores its class ID in the body, while the site
  // descriptor has it only in its key.
  ClassID = ReadRawGuid(Reader);
  Autor = Reader.ReadString();
  VisibleModule = Reader.ReadBoolean();
  uint8_t st;
  Reader.Read(&st, 1);
  // The byte is checked before the cast, so no number past the last known service type gets into
  // the field. The exception leaves the fields read so far changed and the later ones as they
  // were.
  if (st > stUnloadAfterExecute) throw EReadError(SInvalidPropertyValue);
  ServiceType = static_cast<TZvServiceType>(st);
  PreRequisite = Reader.ReadString();
  HasSetup = Reader.ReadBoolean();
  DefaultPage = Reader.ReadString();
  DefaultPosition = Reader.ReadInteger();
  DefaultPath = Reader.ReadString();
}

void TZvAppModulDescriptor::WriteData(TZvWriter& Writer) {
  TZvCustomBitmapsDetailedDescriptor::WriteData(Writer);
  Writer.Write(&ClassID, 16);
  Writer.WriteString(Autor);
  Writer.WriteBoolean(VisibleModule);
  // The copy makes the value exactly one byte, which is what ReadData takes back. Writing the enum
  // itself would depend on the size the compiler gives it.
  uint8_t st = ServiceType;
  Writer.Write(&st, 1);
  Writer.WriteString(PreRequisite);
  Writer.WriteBoolean(HasSetup);
  Writer.WriteString(DefaultPage);
  Writer.WriteInteger(DefaultPosition);
  Writer.WriteString(DefaultPath);
}

// Name isn't cleared: it belongs to the key, not to the stored data, so GetDescriptorKey still
// works after a clear.
void TZvAppModulDescriptor::ClearData() {
  TZvCustomBitmapsDetailedDescriptor::ClearData();
  ClassID = TGUID();
  Autor.clear();
  ServiceType = stStandard;
  VisibleModule = false;
  PreRequisite.clear();
  HasSetup = false;
  DefaultPage.clear();
  DefaultPosition = 0;
  DefaultPath.clear();
}

// The class ID comes from the caller and is remembered here, since ReadData doesn't deliver it and
// GetDescriptorKey needs it.
bool TZvSiteDescriptor::Open(const TGUID& AClassID, TZvTypeOpen ATypeOpen) {
  ClassID = AClassID;
  return OpenParams(ATypeOpen, ROOT, u"\\SITES\\" + ZRLGuid::Pack(AClassID));
}

UnicodeString TZvSiteDescriptor::GetDescriptorKey() { return u"\\SITES\\" + ZRLGuid::Pack(ClassID); }

// The tail resembles that of the module descriptor but isn't the same: Privileges stands between
// the default page and the position. The two can't share one reader.
void TZvSiteDescriptor::ReadData(TZvReader& Reader) {
  TZvCustomBitmapsDetailedDescriptor::ReadData(Reader);
  Visible = Reader.ReadBoolean();
  DefaultPage = Reader.ReadString();
  Privileges = Reader.ReadString();
  DefaultPosition = Reader.ReadInteger();
  DefaultPath = Reader.ReadString();
}

void TZvSiteDescriptor::WriteData(TZvWriter& Writer) {
  TZvCustomBitmapsDetailedDescriptor::WriteData(Writer);
  Writer.WriteBoolean(Visible);
  Writer.WriteString(DefaultPage);
  Writer.WriteString(Privileges);
  Writer.WriteInteger(DefaultPosition);
  Writer.WriteString(DefaultPath);
}

// ClassID is left alone, as it names the record rather than being part of its contents.
void TZvSiteDescriptor::ClearData() {
  TZvCustomBitmapsDetailedDescriptor::ClearData();
  DefaultPage.clear();
  Visible = false;
  Privileges.clear();
  DefaultPosition = 0;
  DefaultPath.clear();
}

// ---------------------------------------------------------------------------
// Classes

void TZvClassDescriptor::ReadData(TZvReader& Reader) {
  TZvPersistCustomDescriptor::ReadData(Reader);
  int32_t remote = Reader.ReadInteger();
  // Any number other than corRemoteSingle is taken as corLocal, so an unknown value in the stream
  // is accepted and not reported.
  Remote = remote == corRemoteSingle ? corRemoteSingle : corLocal;
  Description = Reader.ReadString();
  Name = Reader.ReadString();
  RelativePath = Reader.ReadString();
}

void TZvClassDescriptor::WriteData(TZvWriter& Writer) {
  TZvPersistCustomDescriptor::WriteData(Writer);
  Writer.WriteInteger(static_cast<int32_t>(Remote));
  Writer.WriteString(Description);
  Writer.WriteString(Name);
  Writer.WriteString(RelativePath);
}

void TZvClassDescriptor::ClearData() {
  Remote = corLocal;
  Description.clear();
  Name.clear();
  RelativePath.clear();
}

// Splits both paths into parts, skips the folders they share, climbs out of the rest of the base
// and then descends to the file. With the base "C:\app\bin" and the full path "C:\app\lib\x.dll"
// two parts are shared, one "../" is added and the result is "../lib/x.dll".
void TZvClassDescriptor::SetRelativePath(StringView ABase, StringView AFull) {
  // Both slashes separate, and empty parts are dropped, so a doubled or trailing slash makes no
  // difference: "a//b\" gives "a" and "b".
  auto split = [](StringView s) {
    std::vector<UnicodeString> parts;
    UnicodeString cur;
    for (Char c : s) {
      if (c == u'/' || c == u'\\') {
        if (!cur.empty()) parts.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(c);
      }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
  };
  std::vector<UnicodeString> base = split(ABase), full = split(AFull);
  // Counts the leading folders that are equal, compared exactly and with regard to case.
  size_t common = 0;
  // The last part of the full path is the file: it never counts as a folder.
  while (common < base.size() && common + 1 < full.size() && base[common] == full[common]) ++common;
  UnicodeString rel;
  // One step up for every base folder that isn't shared; with the file directly in the base folder
  // there is none and the result is the bare file name.
  for (size_t i = common; i < base.size(); ++i) rel += u"../";
  for (size_t i = common; i < full.size(); ++i) {
    rel += full[i];
    // The separator goes between parts only, so no slash follows the file name.
    if (i + 1 < full.size()) rel += u"/";
  }
  RelativePath = rel;
}

// Both lists exist from construction on, so reading, clearing and the action helpers use them
// without a null check.
TZvPersistSQLClassDescriptor::TZvPersistSQLClassDescriptor(const IRef<IZvApplicationContext>& AAppContext)
    : TZvPersistCustomDescriptor(AAppContext),
      fClassActions(std::make_unique<TZvParameters>()),
      fObjectActions(std::make_unique<TZvParameters>()) {}

void TZvPersistSQLClassDescriptor::ReadData(TZvReader& Reader) {
  TZvPersistCustomDescriptor::ReadData(Reader);
  CmdUpdate = Reader.ReadString();
  CmdSelect = Reader.ReadString();
  CmdInsert = Reader.ReadString();
  CmdDelete = Reader.ReadString();
  CmdAllIDs = Reader.ReadString();
  // The lists are emptied before they are read, so that actions of an earlier load can't remain
  // among the new ones.
  fClassActions->Clear();
  fObjectActions->Clear();
  Reader.ReadObject(fClassActions.get());
  Reader.ReadObject(fObjectActions.get());
  // These three aren't in every stream: version 1 has none of them, version 2 has Name, version 3
  // has all. Clearing them first keeps a reused descriptor from showing the values of another
  // class.
  Name.clear();
  TableName.clear();
  TableConstraint.clear();
  if (fReadVersion >= 2) Name = Reader.ReadString();
  if (fReadVersion >= 3) {
    TableName = Reader.ReadString();
    TableConstraint = Reader.ReadString();
  }
}

// Writes the version 3 layout whatever version was read, so saving a record loaded from an older
// stream brings it to the new form. Class actions come before object actions, as in ReadData.
void TZvPersistSQLClassDescriptor::WriteData(TZvWriter& Writer) {
  TZvPersistCustomDescriptor::WriteData(Writer);
  Writer.WriteString(CmdUpdate);
  Writer.WriteString(CmdSelect);
  Writer.WriteString(CmdInsert);
  Writer.WriteString(CmdDelete);
  Writer.WriteString(CmdAllIDs);
  Writer.WriteObject(*fClassActions);
  Writer.WriteObject(*fObjectActions);
  Writer.WriteString(Name);
  Writer.WriteString(TableName);
  Writer.WriteString(TableConstraint);
}

void TZvPersistSQLClassDescriptor::ClearData() {
  CmdUpdate.clear();
  CmdSelect.clear();
  CmdInsert.clear();
  CmdDelete.clear();
  CmdAllIDs.clear();
  fClassActions->Clear();
  fObjectActions->Clear();
  Name.clear();
  TableName.clear();
  TableConstraint.clear();
}

// The list and the error number are all that differ from the object variant. Asking for an absent
// action 7 raises 2801 with the packed class ID and 7 in the message.
UnicodeString TZvPersistSQLClassDescriptor::GetCmdClassAction(int32_t AID) const {
  return GetAction(fClassActions.get(), AID, 2801, SZvClassActionMissing, GetSQLID());
}
UnicodeString TZvPersistSQLClassDescriptor::GetCmdObjectAction(int32_t AID) const {
  return GetAction(fObjectActions.get(), AID, 2802, SZvObjectActionMissing, GetSQLID());
}
void TZvPersistSQLClassDescriptor::SetCmdClassAction(int32_t AID, const UnicodeString& AValue) {
  SetAction(fClassActions.get(), AID, AValue);
}
void TZvPersistSQLClassDescriptor::SetCmdObjectAction(int32_t AID, const UnicodeString& AValue) {
  SetAction(fObjectActions.get(), AID, AValue);
}
UnicodeString TZvPersistSQLClassDescriptor::GetCmdClassActionName(int32_t AID) const {
  return GetActionName(fClassActions.get(), AID);
}
UnicodeString TZvPersistSQLClassDescriptor::GetCmdObjectActionName(int32_t AID) const {
  return GetActionName(fObjectActions.get(), AID);
}
// Goes to the class list only; the same number in the object list is a separate action with its
// own name.
void TZvPersistSQLClassDescriptor::SetCmdClassActionName(int32_t AID, const UnicodeString& AName) {
  SetActionName(fClassActions.get(), AID, AName);
}
void TZvPersistSQLClassDescriptor::SetCmdObjectActionName(int32_t AID, const UnicodeString& AName) {
  SetActionName(fObjectActions.get(), AID, AName);
}

void TZvPersistModuleDescriptor::ReadData(TZvReader& Reader) {
  TZvPersistCustomDescriptor::ReadData(Reader);
  Code = Reader.ReadInteger();
  Name = Reader.ReadString();
}

void TZvPersistModuleDescriptor::WriteData(TZvWriter& Writer) {
  TZvPersistCustomDescriptor::WriteData(Writer);
  Writer.WriteInteger(Code);
  Writer.WriteString(Name);
}

void TZvPersistModuleDescriptor::ClearData() {
  Code = 0;
  Name.clear();
}

// ---------------------------------------------------------------------------
// Bitmaps

TZvBitmapDescriptor::TZvBitmapDescriptor(const IRef<IZvApplicationContext>& AAppContext)
    : TZvPersistCustomDescriptor(AAppContext), fData(std::make_unique<TZRLMemoryStream>()) {}

void TZvBitmapDescriptor::ReadData(TZvReader& Reader) {
  TZvPersistCustomDescriptor::ReadData(Reader);
  // Old contents go first, since the stream object is kept for the life of the descriptor and a
  // shorter picture would otherwise leave a tail behind.
  fData->Clear();
  TBytes b(ZvReadByteCount(Reader));
  // An empty picture is a count of 0 with no bytes after it. The read is skipped then, as data()
  // of an empty vector may be null.
  if (!b.empty()) Reader.Read(b.data(), static_cast<int32_t>(b.size()));
  fData->WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
  // Writing leaves the position at the end; the rewind lets the next user of Data() read from the
  // first byte.
  fData->SetPosition(0);
}

void TZvBitmapDescriptor::WriteData(TZvWriter& Writer) {
  TZvPersistCustomDescriptor::WriteData(Writer);
  // The count goes first as a 32-bit integer and tells ReadData how many raw bytes follow.
  int32_t n = static_cast<int32_t>(fData->Size());
  Writer.WriteInteger(n);
  if (n > 0) Writer.Write(fData->Memory(), n);
}

void TZvBitmapDescriptor::ClearData() { fData->Clear(); }

// Chooses between converting and loading directly. Data read from a version 1 stream counts as a
// bitmap unless it is recognised as an icon; for later versions it has to be recognised as a
// bitmap to be converted. Version 1 data holding an icon thus goes straight to LoadFromStream.
void TZvBitmapDescriptor::GetDataAsIcon(TZvIconData* AIcon) {
  ZRL_ASSERT(AIcon);
  fData->SetPosition(0);
  bool isIco = ZCLGraphic::IsItIco(*fData);
  if ((fReadVersion == 1 && !isIco) || ZCLGraphic::IsItBmp(*fData)) {
    TZvBitmapData bmp;
    bmp.LoadFromStream(*fData);
    TZvBitmapData::ConvertBitmapToIcon(bmp, *AIcon);
  } else {
    AIcon->LoadFromStream(*fData);
  }
  // Leaves the shared stream rewound, as ReadData does, whichever branch has read it.
  fData->SetPosition(0);
}

// ---------------------------------------------------------------------------
// Extra fields

TZvBOExtraFieldsDescriptor::TZvBOExtraFieldsDescriptor(const IRef<IZvApplicationContext>& AAppContext)
    : TZvVersionStreamedDescriptor(AAppContext), fBOExtraFields(std::make_unique<TZvParameters>()) {}

// Fills the pattern with the packed connection ID and the table name as given. It doesn't change
// the case, so callers pass the name already in upper case.
UnicodeString TZvBOExtraFieldsDescriptor::FullKey(const TGUID& AConnectionID, const UnicodeString& ATableName) const {
  return Format(u"\\PERSISTENCE\\CONNECTIONS\\%s\\EXTRAFIELDS\\%s", {ZRLGuid::Pack(AConnectionID), ATableName});
}

bool TZvBOExtraFieldsDescriptor::Open(const TGUID& AConnectionID, const UnicodeString& ATableName,
                                      TZvTypeOpen ATypeOpen) {
  fConnectionID = AConnectionID;
  // Upper case makes "orders" and "Orders" one record. Delete converts in the same way, otherwise
  // it would miss what was saved here.
  fTableName = AnsiUpperCase(ATableName);
  return OpenParams(ATypeOpen, ROOT, FullKey(fConnectionID, fTableName));
}

// Removes the record by key alone: the descriptor needn't be open, and its own connection and
// table stay as they are.
bool TZvBOExtraFieldsDescriptor::Delete(const TGUID& AConnectionID, const UnicodeString& ATableName) {
  BeginRepository();
  bool r = false;
  {
    // The guard ends the repository access when the inner block is left, also when DeleteKey
    // throws, so each BeginRepository gets its EndRepository.
    TZvScopeExit atEnd([&] { EndRepository(); });
    TZvRepository* rep = Repository();
    // The root is set before the delete because the key is a path below it.
    rep->SetRootKey(ROOT);
    r = rep->DeleteKey(FullKey(AConnectionID, AnsiUpperCase(ATableName)));
  }
  return r;
}

void TZvBOExtraFieldsDescriptor::DoRefresh() {
  // The key needs both the connection and the table, so with either missing there is nothing to
  // read and the call does nothing.
  if (!ZRLGuid::IsNull(fConnectionID) && !ZRLString::IsBlank(fTableName)) TZvVersionStreamedDescriptor::DoRefresh();
}

void TZvBOExtraFieldsDescriptor::ReadData(TZvReader& Reader) {
  TZvVersionStreamedDescriptor::ReadData(Reader);
  fBOExtraFields->Clear();
  Reader.ReadObject(fBOExtraFields.get());
}

void TZvBOExtraFieldsDescriptor::WriteData(TZvWriter& Writer) {
  TZvVersionStreamedDescriptor::WriteData(Writer);
  Writer.WriteObject(*fBOExtraFields);
}

void TZvBOExtraFieldsDescriptor::ClearData() { fBOExtraFields->Clear(); }

// The delimiter stands before every name, the first included: fields A and B with "," give ",A,B".
// The result can be appended to a column list that isn't empty, and no fields give an empty
// string.
UnicodeString TZvBOExtraFieldsDescriptor::FieldsAssociatedBy(const UnicodeString& ADelimiter) const {
  UnicodeString r;
  for (TZvParameter* p : *fBOExtraFields) r += ADelimiter + p->Name();
  return r;
}

// Fields A and B give ",A=:A,B=:B", ready to follow the last assignment of an UPDATE. Each SQL
// parameter is named after its column, so values have to be bound under the field names.
UnicodeString TZvBOExtraFieldsDescriptor::FieldsForUpdate() const {
  UnicodeString r;
  for (TZvParameter* p : *fBOExtraFields) r += u"," + p->Name() + u"=:" + p->Name();
  return r;
}

// ---------------------------------------------------------------------------
// About box

void TZvAboutVqDescriptor::ReadData(TZvReader& Reader) {
  TZvVersionStreamedDescriptor::ReadData(Reader);
  int32_t v = fReadVersion;
  // -1 and 0 stand for streams without these fields: SystemID is missing below version 3 and Line
  // below version 5.
  SystemID = -1;
  Line = 0;
  VersionText = Reader.ReadString();
  System = Reader.ReadString();
  Localization = Reader.ReadString();
  UserLang = Reader.ReadString();
  // A version 2 stream holds DB alone, version 3 holds SystemID alone, and from version 4 on both
  // are there in this order. Hence the equality tests here and the ranges below.
  if (v == 2) DB = Reader.ReadString();
  if (v == 3) SystemID = Reader.ReadInteger();
  if (v >= 4) {
    DB = Reader.ReadString();
    SystemID = Reader.ReadInteger();
  }
  if (v >= 5) Line = Reader.ReadInteger();
  if (v >= 6) DateOfRelease = ZvReadDate(Reader);
}

// Writes all eight fields, the version 6 layout, in the order in which ReadData takes them for
// that version.
void TZvAboutVqDescriptor::WriteData(TZvWriter& Writer) {
  TZvVersionStreamedDescriptor::WriteData(Writer);
  Writer.WriteString(VersionText);
  Writer.WriteString(System);
  Writer.WriteString(Localization);
  Writer.WriteString(UserLang);
  Writer.WriteString(DB);
  Writer.WriteInteger(SystemID);
  Writer.WriteInteger(Line);
  ZvWriteDate(Writer, DateOfRelease);
}

void TZvAboutVqDescriptor::ClearData() {
  VersionText.clear();
  System.clear();
  Localization.clear();
  UserLang.clear();
  DB.clear();
  // -1 rather than 0, the same mark for no system that ReadData and the declaration use.
  SystemID = -1;
  Line = 0;
  DateOfRelease = 0;
}

// ---------------------------------------------------------------------------
// Iterators

TZvSitesIterator::TZvSitesIterator(const IRef<IZvApplicationContext>& AAppContext)
    : TZvCustomDescriptorIterator(
          AAppContext, [](const IRef<IZvApplicationContext>& c) { return new TZvSiteDescriptor(c); }, u"\\SITES\\") {}

// Two steps, because virtual calls made in a base constructor wouldn't reach the overrides of this
// class. Init runs on the finished object, already held by the smart pointer in case it throws.
std::unique_ptr<TZvSitesIterator> TZvSitesIterator::Create(const IRef<IZvApplicationContext>& AAppContext) {
  std::unique_ptr<TZvSitesIterator> it(new TZvSitesIterator(AAppContext));
  it->Init();
  return it;
}

TZvCustomDescriptor* TZvSitesIterator::GetItemByName(const UnicodeString& AName) {
  // Asked before the base call, which may change the cache. An item found there is returned as it
  // is, while a new one still has to be opened.
  bool cached = fCached && fCachedName == AName;
  auto* d = static_cast<TZvSiteDescriptor*>(TZvCustomDescriptorIterator::GetItemByName(AName));
  if (d && !cached) d->Open(ZRLGuid::Unpack(AName), toReadOnly);
  return d;
}

TZvCustomDescriptor* TZvSitesIterator::GetItemByNameFree(const UnicodeString& AName) {
  // The smart pointer frees the descriptor if Open throws; release then hands it to the caller.
  std::unique_ptr<TZvCustomDescriptor> d(TZvCustomDescriptorIterator::GetItemByNameFree(AName));
  if (d) static_cast<TZvSiteDescriptor*>(d.get())->Open(ZRLGuid::Unpack(AName), toReadOnly);
  return d.release();
}

// The new item is opened for writing only, and null is passed on when the base gives no item. The
// packed class ID serves as its name.
TZvSiteDescriptor* TZvSitesIterator::NewSite(const TGUID& AClassID) {
  auto* d = static_cast<TZvSiteDescriptor*>(NewItem(ZRLGuid::Pack(AClassID)));
  if (d) d->Open(AClassID, toWriteOnly);
  return d;
}

bool TZvSitesIterator::DeleteSite(const TGUID& AClassID) { return DeleteItem(ZRLGuid::Pack(AClassID)); }

IRef<IZvDictionary<UnicodeString, UnicodeString>> TZvSitesIterator::GetAll(
    const IRef<IZvApplicationContext>& AAppContext) {
  auto result = CFxDictionaryFactory<UnicodeString, UnicodeString>::New(nullptr, 0);
  auto it = Create(AAppContext);
  for (int i = 0; i < it->GetCount(); ++i) {
    UnicodeString name = it->Names().Strings(i);
    // Items that can't be had are skipped. Key and caption are taken at once, before the next
    // lookup can replace the cached descriptor.
    if (auto* d = static_cast<TZvSiteDescriptor*>(it->GetItemByName(name)))
      result->AddOrSetValue(ZRLGuid::Pack(d->ClassID), d->Caption());
  }
  return result;
}

TZvPersistSQLClassIterator::TZvPersistSQLClassIterator(const IRef<IZvApplicationContext>& AAppContext)
    : TZvCustomDescriptorIterator(
          AAppContext, [](const IRef<IZvApplicationContext>& c) { return new TZvPersistSQLClassDescriptor(c); },
          u"\\PERSISTENCE\\CLASSES") {}

std::unique_ptr<TZvPersistSQLClassIterator> TZvPersistSQLClassIterator::Create(
    const IRef<IZvApplicationContext>& AAppContext) {
  std::unique_ptr<TZvPersistSQLClassIterator> it(new TZvPersistSQLClassIterator(AAppContext));
  it->Init();
  return it;
}

// Opens a descriptor of its own for this one lookup. On failure both outputs are emptied, so the
// caller can't go on with old values. True means the class was opened, not that it has a table: a
// version 2 stream gives true with both texts empty.
bool TZvPersistSQLClassIterator::GetPersistTableAndConstraint(const IRef<IZvApplicationContext>& AAppContext,
                                                              const TGUID& ACLSID, UnicodeString& ATable,
                                                              UnicodeString& AConstraint) {
  TZvPersistSQLClassDescriptor d(AAppContext);
  if (d.Open(ACLSID, toReadOnly)) {
    ATable = d.TableName;
    AConstraint = d.TableConstraint;
    return true;
  }
  ATable.clear();
  AConstraint.clear();
  return false;
}

bool TZvPersistSQLClassIterator::GetPersistTableAndConstraint(const IRef<IZvApplicationContext>& AAppContext,
                                                              const UnicodeString& ACLSID, UnicodeString& ATable,
                                                              UnicodeString& AConstraint) {
  return GetPersistTableAndConstraint(AAppContext, ZRLGuid::Unpack(ACLSID), ATable, AConstraint);
}

bool TZvPersistSQLClassIterator::GetPersistTable(const IRef<IZvApplicationContext>& AAppContext, const TGUID& ACLSID,
                                                 UnicodeString& ATable) {
  UnicodeString constraint;
  return GetPersistTableAndConstraint(AAppContext, ACLSID, ATable, constraint);
}

bool TZvPersistSQLClassIterator::GetPersistTable(const IRef<IZvApplicationContext>& AAppContext,
                                                 const UnicodeString& ACLSID, UnicodeString& ATable) {
  return GetPersistTable(AAppContext, ZRLGuid::Unpack(ACLSID), ATable);
}

// An empty result covers two cases, a class that couldn't be opened and a class without a table
// name. GetPersistTable tells them apart.
UnicodeString TZvPersistSQLClassIterator::GetTableNameForPersistCLSID(const IRef<IZvApplicationContext>& AAppContext,
                                                                      const TGUID& ACLSID) {
  UnicodeString table;
  return GetPersistTable(AAppContext, ACLSID, table) ? table : UnicodeString();
}

// ---------------------------------------------------------------------------
// Unit

void uRepObjInitialization() {
  // Base classes are described before derived ones, since each builder needs the class information
  // of its parent.
  TZvClassRef versioned = ZvClassInfo<TZvVersionStreamedDescriptor>();
  TZvClassRef bitmaps =
      TZvClassBuilder<TZvCustomBitmapsDescriptor>(u"TZvCustomBitmapsDescriptor", versioned).Info();
  // Properties declared here are published once for both descendants, modules and sites.
  TZvClassRef detailed =
      TZvClassBuilder<TZvCustomBitmapsDetailedDescriptor>(u"TZvCustomBitmapsDetailedDescriptor", bitmaps)
          .Prop(u"Caption", &TZvCustomBitmapsDetailedDescriptor::Caption,
                &TZvCustomBitmapsDetailedDescriptor::SetCaption)
          .Prop(u"Description", &TZvCustomBitmapsDetailedDescriptor::Description,
                &TZvCustomBitmapsDetailedDescriptor::SetDescription)
          .Prop(u"Hint", &TZvCustomBitmapsDetailedDescriptor::Hint, &TZvCustomBitmapsDetailedDescriptor::SetHint)
          .Info();
  TZvClassRef persist = TZvClassBuilder<TZvPersistCustomDescriptor>(u"TZvPersistCustomDescriptor", versioned).Info();

  // Only the concrete descriptors get a number; the three intermediate classes don't. The numbers
  // must differ from each other and from the identifiers of the dynamic-SQL descriptors in the
  // header.
  ZvRegisterPersistentClass(24, TZvClassBuilder<TZvAppModulDescriptor>(u"TZvAppModulDescriptor", detailed).Info());
  ZvRegisterPersistentClass(61, TZvClassBuilder<TZvSiteDescriptor>(u"TZvSiteDescriptor", detailed).Info());
  ZvRegisterPersistentClass(
      77, TZvClassBuilder<TZvPersistSQLClassDescriptor>(u"TZvPersistSQLClassDescriptor", persist).Info());
  ZvRegisterPersistentClass(80, TZvClassBuilder<TZvClassDescriptor>(u"TZvClassDescriptor", persist).Info());
  ZvRegisterPersistentClass(
      81, TZvClassBuilder<TZvBOExtraFieldsDescriptor>(u"TZvBOExtraFieldsDescriptor", versioned).Info());
  ZvRegisterPersistentClass(83, TZvClassBuilder<TZvBitmapDescriptor>(u"TZvBitmapDescriptor", persist).Info());
  ZvRegisterPersistentClass(84, TZvClassBuilder<TZvPersistModuleDescriptor>(u"TZvPersistModuleDescriptor", persist)
                                    .Prop(u"Code", &TZvPersistModuleDescriptor::GetCode,
                                          &TZvPersistModuleDescriptor::SetCode)
                                    .Prop(u"Name", &TZvPersistModuleDescriptor::GetName,
                                          &TZvPersistModuleDescriptor::SetName)
                                    .Info());
  ZvRegisterPersistentClass(86, TZvClassBuilder<TZvAboutVqDescriptor>(u"TZvAboutVqDescriptor", versioned).Info());
}

void uRepObjFinalization() {}

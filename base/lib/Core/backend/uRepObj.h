// The framework's core definitions kept in the repository, one versioned
// descriptor class each: application modules, sites, COM classes, the SQL
// persistence of business-object classes with their actions, persistence
// modules, bitmaps, extra fields of business-object tables per connection
// and the about-box record; and the iterators over sites and SQL classes.
#pragma once

#include "iApp.h"
#include "iGenericsCollections.h"
#include "iServiceManager.h"
#include "iZRLObjects.h"
#include "uDescriptorIterators.h"
#include "uDescriptors.h"
#include "uZRLMemoryStream.h"

// Declared only, as the header needs no more than a pointer to it.
class TZvIconData;

// In both messages the packed class ID fills %s and the action number fills %d; translations must
// keep that order.
inline constexpr const char16_t* SZvClassActionMissing = u"Neexistující akce třídy %s (%d)";
inline constexpr const char16_t* SZvObjectActionMissing = u"Neexistující akce objektu %s (%d)";

// Persistent class identifiers of the dynamic-SQL descriptors, in the
// order their unit registers them: TZvDynamicSQLDescriptor,
// TZvTemplateDescriptor, TZvProgPointDescriptor, TZvRepGroupDescriptor,
// TZvProgPointRelationDescriptor, TZvRepGroupRelationDescriptor,
// TZvBOFieldInfoDescriptor.
inline constexpr int32_t ZvDynamicSQLDescriptorIDs[7] = {72, 78, 60, 74, 70, 71, 89};

// Descriptors addressed by a GUID (its packed 26-character text is the ID).
class TZvPersistCustomDescriptor : public TZvVersionStreamedDescriptor {
 public:
  using TZvVersionStreamedDescriptor::TZvVersionStreamedDescriptor;
  using TZvVersionStreamedDescriptor::Delete;
  using TZvVersionStreamedDescriptor::Open;
  // These overloads would hide the text versions of the base, which is why the using lines above
  // bring them back.
  bool Open(const TGUID& AID, TZvTypeOpen ATypeOpen);
  bool Delete(const TGUID& AID);
  // Computed from the text ID on each call; an empty ID gives the null GUID.
  TGUID GetSQLID() const;
  TGUID ID() const { return GetSQLID(); }
  // Reads only for a non-null ID.
  void DoRefresh() override;
  bool SupportsNonNativeClient() override { return true; }
};

// Holds references to a large and a small bitmap by their GUIDs, not the pictures themselves. A
// null GUID means that none is set.
class TZvCustomBitmapsDescriptor : public TZvVersionStreamedDescriptor {
 public:
  using TZvVersionStreamedDescriptor::TZvVersionStreamedDescriptor;
  // The kind is used as an index without a check, so only the two kinds with a slot may be passed.
  const TGUID& GetBitmap(TZvBitmapKind AKind) const { return fBitmaps[AKind]; }
  void SetBitmap(TZvBitmapKind AKind, const TGUID& Value) { fBitmaps[AKind] = Value; }
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  void ClearData() override;

 protected:
  TGUID fBitmaps[2];
};

// Adds the texts shown to the user. Its stream part lies between the bitmap list and the fields of
// the derived class, so a field added here would shift the data of both modules and sites.
class TZvCustomBitmapsDetailedDescriptor : public TZvCustomBitmapsDescriptor {
 public:
  using TZvCustomBitmapsDescriptor::TZvCustomBitmapsDescriptor;
  const UnicodeString& Caption() const { return fCaption; }
  void SetCaption(const UnicodeString& v) { fCaption = v; }
  const UnicodeString& Description() const { return fDescription; }
  void SetDescription(const UnicodeString& v) { fDescription = v; }
  const UnicodeString& Hint() const { return fHint; }
  void SetHint(const UnicodeString& v) { fHint = v; }
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  void ClearData() override;

 protected:
  UnicodeString fCaption, fDescription, fHint;
};

// An application module, found by its name. The inherited bitmaps and texts come first in its
// stream.
class TZvAppModulDescriptor : public TZvCustomBitmapsDetailedDescriptor {
 public:
  using TZvCustomBitmapsDetailedDescriptor::TZvCustomBitmapsDetailedDescriptor;
  // Opens "\APP_MODULES\" + AName.
  bool Open(const UnicodeString& AName, TZvTypeOpen ATypeOpen);
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  bool SupportsNonNativeClient() override { return true; }
  UnicodeString GetDescriptorKey() override;
  void ClearData() override;

  // Part of the key and not of the stream: Open sets it, reading and clearing leave it alone.
  // Changing it changes what GetDescriptorKey returns.
  UnicodeString Name;
  TGUID ClassID;
  UnicodeString Autor;
  // Stored as one byte; reading rejects a number beyond the last service type.
  TZvServiceType ServiceType = stStandard;
  bool VisibleModule = false;
  UnicodeString PreRequisite;
  bool HasSetup = false;
  UnicodeString DefaultPage;
  int32_t DefaultPosition = 0;
  UnicodeString DefaultPath;
};

// A site, found by its class ID. TZvSitesIterator uses the packed form of that ID as the item
// name.
class TZvSiteDescriptor : public TZvCustomBitmapsDetailedDescriptor {
 public:
  using TZvCustomBitmapsDetailedDescriptor::TZvCustomBitmapsDetailedDescriptor;
  // Opens "\SITES\" + the packed class ID.
  bool Open(const TGUID& AClassID, TZvTypeOpen ATypeOpen);
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  bool SupportsNonNativeClient() override { return true; }
  UnicodeString GetDescriptorKey() override;
  void ClearData() override;

  // Set by Open from its argument and used to build the key; the stored data doesn't repeat it.
  TGUID ClassID;
  UnicodeString DefaultPage;
  bool Visible = false;
  UnicodeString Privileges;
  int32_t DefaultPosition = 0;
  UnicodeString DefaultPath;
};

// A COM class addressed by its GUID through the inherited Open, with the path of its file kept
// relative to a folder.
class TZvClassDescriptor : public TZvPersistCustomDescriptor {
 public:
  using TZvPersistCustomDescriptor::TZvPersistCustomDescriptor;
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  TZvRootKey GetRootKey() override { return ROOT; }
  UnicodeString GetDescriptorKey() override { return u"\\CLASSES_ROOT"; }
  void ClearData() override;
  // The path of AFull relative to the folder ABase.
  void SetRelativePath(StringView ABase, StringView AFull);

  // Written as an integer; on reading, everything but corRemoteSingle becomes corLocal.
  TZvComObjectRemote Remote = corLocal;
  UnicodeString Description;
  UnicodeString Name;
  // Has forward slashes between its parts when SetRelativePath made it; ReadData takes the stored
  // text unchanged.
  UnicodeString RelativePath;
};

// The SQL commands of one business-object class: five fixed ones and two open lists of numbered
// actions. Class and object actions are numbered independently, so action 5 may exist in both.
class TZvPersistSQLClassDescriptor : public TZvPersistCustomDescriptor {
 public:
  explicit TZvPersistSQLClassDescriptor(const IRef<IZvApplicationContext>& AAppContext);
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  // The number belongs to the layout WriteData produces. A new field needs a higher number, a
  // place at the end of WriteData and a version test in ReadData.
  int32_t GetVersion() override { return 3; }
  UnicodeString GetDescriptorKey() override { return u"\\PERSISTENCE\\CLASSES"; }
  void ClearData() override;

  // ZvError 2801 (class) or 2802 (object) for an action that is absent.
  UnicodeString GetCmdClassAction(int32_t AID) const;
  // Works on the object list; use the name getter, which returns an empty string, to ask about an
  // action that may be absent.
  UnicodeString GetCmdObjectAction(int32_t AID) const;
  // An empty value removes the action with its name.
  void SetCmdClassAction(int32_t AID, const UnicodeString& AValue);
  void SetCmdObjectAction(int32_t AID, const UnicodeString& AValue);
  UnicodeString GetCmdClassActionName(int32_t AID) const;
  UnicodeString GetCmdObjectActionName(int32_t AID) const;
  // An empty name removes the name and keeps the action, whereas an empty value in the setters
  // above removes both.
  void SetCmdClassActionName(int32_t AID, const UnicodeString& AName);
  void SetCmdObjectActionName(int32_t AID, const UnicodeString& AName);

  // The descriptor keeps ownership, so the pointer is good only while it lives. The contents
  // change with each read or clear, and entries added directly must be named by the decimal action
  // number to be found.
  TZvParameters* ClassActions() const { return fClassActions.get(); }
  TZvParameters* ObjectActions() const { return fObjectActions.get(); }

  UnicodeString CmdUpdate, CmdSelect, CmdInsert, CmdDelete, CmdAllIDs;
  // Depending on the version of the stream read, some or all of these three are empty.
  UnicodeString Name, TableName, TableConstraint;

 private:
  std::unique_ptr<TZvParameters> fClassActions, fObjectActions;
};

// A persistence module with a number and a name, addressed by GUID.
class TZvPersistModuleDescriptor : public TZvPersistCustomDescriptor {
 public:
  using TZvPersistCustomDescriptor::TZvPersistCustomDescriptor;
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  bool SupportsNonNativeClient() override { return false; }
  UnicodeString GetDescriptorKey() override { return u"\\PERSISTENCE\\MODULES"; }
  void ClearData() override;
  // These accessors serve the property registration, which takes member functions for reading and
  // writing.
  int32_t GetCode() const { return Code; }
  void SetCode(int32_t v) { Code = v; }
  const UnicodeString& GetName() const { return Name; }
  void SetName(const UnicodeString& v) { Name = v; }

  int32_t Code = 0;
  UnicodeString Name;
};

// One stored picture as raw bytes, either a bitmap or an icon. The format isn't recorded;
// GetDataAsIcon finds it out from the data and the stream version.
class TZvBitmapDescriptor : public TZvPersistCustomDescriptor {
 public:
  explicit TZvBitmapDescriptor(const IRef<IZvApplicationContext>& AAppContext);
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  // The layout is read alike for both versions; the difference matters in GetDataAsIcon, which
  // treats version 1 data as a bitmap unless it is an icon.
  int32_t GetVersion() override { return 2; }
  UnicodeString GetDescriptorKey() override { return u"\\BITMAPS"; }
  void ClearData() override;
  // The descriptor's own stream, not a copy: writing to it changes what is saved, and its position
  // is shared by all users.
  TZRLMemoryStream& Data() { return *fData; }
  // The stored picture as an icon (a bitmap converted); AIcon must be given.
  void GetDataAsIcon(TZvIconData* AIcon);

 private:
  std::unique_ptr<TZRLMemoryStream> fData;
};

// The additional columns of one table in one connection, kept as a parameter list whose names are
// the column names. The connection and the table together form the key.
class TZvBOExtraFieldsDescriptor : public TZvVersionStreamedDescriptor {
 public:
  explicit TZvBOExtraFieldsDescriptor(const IRef<IZvApplicationContext>& AAppContext);
  using TZvVersionStreamedDescriptor::Delete;
  using TZvVersionStreamedDescriptor::Open;
  // The table name is turned to upper case, so its spelling doesn't matter to the caller.
  bool Open(const TGUID& AConnectionID, const UnicodeString& ATableName, TZvTypeOpen ATypeOpen);
  // Returns what the repository answers to the deletion; the descriptor's own fields aren't used.
  bool Delete(const TGUID& AConnectionID, const UnicodeString& ATableName);
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  bool UseLocalStorage() override { return false; }
  void DoRefresh() override;
  // The unfilled key: "\PERSISTENCE\CONNECTIONS\%s\EXTRAFIELDS".
  UnicodeString GetDescriptorKey() override { return u"\\PERSISTENCE\\CONNECTIONS\\%s\\EXTRAFIELDS"; }
  void ClearData() override;
  // Puts the delimiter before each name, so the text is meant to be appended to a list and not to
  // start one.
  UnicodeString FieldsAssociatedBy(const UnicodeString& ADelimiter) const;
  // Builds ",name=:name" for each field, to be added to the assignments of an UPDATE.
  UnicodeString FieldsForUpdate() const;

  const TGUID& ConnectionID() const { return fConnectionID; }
  // In upper case after Open, whatever the caller passed.
  const UnicodeString& TableName() const { return fTableName; }
  TZvParameters* BOExtraFields() const { return fBOExtraFields.get(); }

 private:
  UnicodeString FullKey(const TGUID& AConnectionID, const UnicodeString& ATableName) const;
  // Together with fTableName this is what DoRefresh checks, so a descriptor that hasn't been
  // opened this way isn't refreshed.
  TGUID fConnectionID;
  UnicodeString fTableName;
  std::unique_ptr<TZvParameters> fBOExtraFields;
};

// The version and release record of the installation. There is a single one, so it is opened and
// deleted with an empty ID.
class TZvAboutVqDescriptor : public TZvVersionStreamedDescriptor {
 public:
  using TZvVersionStreamedDescriptor::TZvVersionStreamedDescriptor;
  bool Open(TZvTypeOpen ATypeOpen) { return TZvVersionStreamedDescriptor::Open(UnicodeString(), ATypeOpen); }
  bool Delete() { return TZvVersionStreamedDescriptor::Delete(UnicodeString()); }
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  int32_t GetVersion() override { return 6; }
  TZvRootKey GetRootKey() override { return ROOT; }
  UnicodeString GetDescriptorKey() override { return u"ABOUTVQ\\"; }
  void ClearData() override;

  UnicodeString VersionText, System, Localization, UserLang, DB;
  // -1 marks a system number that isn't known.
  int32_t SystemID = -1;
  int32_t Line = 0;
  TDateTime DateOfRelease = 0;
};

// Walks the sites by packed class ID and opens each newly fetched descriptor for reading before
// handing it out. It is made through Create, which also runs Init.
class TZvSitesIterator : public TZvCustomDescriptorIterator {
 public:
  static std::unique_ptr<TZvSitesIterator> Create(const IRef<IZvApplicationContext>& AAppContext);
  TZvCustomDescriptor* GetItemByName(const UnicodeString& AName) override;
  // The caller owns the result and must delete it, unlike the item of GetItemByName, which the
  // iterator may keep in its cache.
  TZvCustomDescriptor* GetItemByNameFree(const UnicodeString& AName) override;
  TZvSiteDescriptor* NewSite(const TGUID& AClassID);
  // Converts the ID to the item name and leaves the removal to the base.
  bool DeleteSite(const TGUID& AClassID);
  // Packed class ID -> caption of every site.
  static IRef<IZvDictionary<UnicodeString, UnicodeString>> GetAll(const IRef<IZvApplicationContext>& AAppContext);

 protected:
  explicit TZvSitesIterator(const IRef<IZvApplicationContext>& AAppContext);
  // The same path as the one the constructor gives to the base; the two have to stay equal.
  void FillNames() override { FillNamesFrom(u"\\SITES\\"); }
};

// Lists the stored SQL classes and answers table lookups. The static lookups open a single
// descriptor by its GUID and don't need an iterator.
class TZvPersistSQLClassIterator : public TZvCustomDescriptorIterator {
 public:
  static std::unique_ptr<TZvPersistSQLClassIterator> Create(const IRef<IZvApplicationContext>& AAppContext);
  static bool GetPersistTableAndConstraint(const IRef<IZvApplicationContext>& AAppContext, const TGUID& ACLSID,
                                           UnicodeString& ATable, UnicodeString& AConstraint);
  static bool GetPersistTableAndConstraint(const IRef<IZvApplicationContext>& AAppContext,
                                           const UnicodeString& ACLSID, UnicodeString& ATable,
                                           UnicodeString& AConstraint);
  // The same lookup with the constraint left out; the result and the emptied output on failure are
  // those of the full version.
  static bool GetPersistTable(const IRef<IZvApplicationContext>& AAppContext, const TGUID& ACLSID,
                              UnicodeString& ATable);
  static bool GetPersistTable(const IRef<IZvApplicationContext>& AAppContext, const UnicodeString& ACLSID,
                              UnicodeString& ATable);
  // For callers that need only the name and can treat an empty one as no table.
  static UnicodeString GetTableNameForPersistCLSID(const IRef<IZvApplicationContext>& AAppContext,
                                                   const TGUID& ACLSID);

 protected:
  explicit TZvPersistSQLClassIterator(const IRef<IZvApplicationContext>& AAppContext);
  // Repeats the constructor's path, here without a trailing backslash, as in the class's own
  // GetDescriptorKey.
  void FillNames() override { FillNamesFrom(u"\\PERSISTENCE\\CLASSES"); }
};

// Registers the descriptor classes with their numbers and properties; until it has run, they can't
// be found by number.
void uRepObjInitialization();
void uRepObjFinalization();

// The store of users' restriction definitions: the saved condition state of
// a dynamic SQL with a note and a column definition, per program point and
// kind. It lists the definitions a user may use (filling a combo box when
// asked), keeps each user's default among the user's stored properties,
// puts a statement's state into a definition and back, saves it with the
// right to save shared definitions checked, exchanges a definition with an
// XML file (.krs), keeps the per-user display properties of the lists in
// line with the definitions, and copies one user's definitions to another.
//
// The definitions and every class around them are the host's
// (aClassesRestrictions.h): the store reaches them through the session's
// object space by class identifier and keeps nothing of its own. All of it
// runs on the user-interface thread. Its rules stand in
// docs/contracts/restrictions.md.
#pragma once

#include "aClassesRestrictions.h"
#include "iGenericsCollections.h"
#include "uGenericsCollections.h"
#include "uXMLWrapper.h"

class TCustomForm;
class TZvComboBox;
struct IZvContext;
struct IZvDynamicSQL;
struct IZvObjectSpace;

// The file and its messages.
inline constexpr const char16_t* SZvResDefXMLRoot = u"KVOR-RESTRICTION-DEFINITION";
inline constexpr const char16_t* SZvResDefImportError = u"Chyba při importu omezení.\r\n%s";
inline constexpr const char16_t* SZvResDefFileTooLarge = u"Soubor je příliš velký.";
inline constexpr const char16_t* SZvResDefFileDoctype = u"Soubor obsahuje deklaraci typu dokumentu (DOCTYPE), kterou import nepřijímá.";
inline constexpr const char16_t* SZvResDefBadKind = u"Neplatný druh omezení %d.";
inline constexpr const char16_t* SZvResDefExportFailed = u"Soubor \"%s\" se nepodařilo uložit.\r\n%s";
inline constexpr const char16_t* SZvResDefImportOpenFailed = u"Soubor \"%s\" se nepodařilo otevřít.\r\n%s";
inline constexpr const char16_t* SZvResDefBadConditions =
    u"Podmínky omezení v souboru (prvek \"DSQLValuesData\") jsou poškozené.";
// The largest exchange file read (16 MB).
inline constexpr int64_t kZvResDefMaxFileSize = 16 * 1024 * 1024;

// One listed definition.
struct IZvResDefItem : public virtual IInterface {
  static constexpr TGUID IID{0x3B1E7C52, 0x5D0A, 0x4F7E, {0x9C, 0x21, 0x6A, 0x48, 0x0E, 0x91, 0xB2, 0x13}};
  virtual bool GetIsGlobal() = 0;
  virtual void SetIsGlobal(bool AValue) = 0;
  virtual bool GetIsDefault() = 0;
  virtual void SetIsDefault(bool AValue) = 0;
  virtual UnicodeString GetName() = 0;
  virtual void SetName(const UnicodeString& AValue) = 0;
  virtual UnicodeString GetID() = 0;
  virtual void SetID(const UnicodeString& AValue) = 0;
  virtual UnicodeString GetColDefName() = 0;
  virtual void SetColDefName(const UnicodeString& AValue) = 0;
  virtual bool GetColDefIsGlobal() = 0;
  virtual void SetColDefIsGlobal(bool AValue) = 0;
  virtual UnicodeString GetUniqueID() = 0;
  virtual void SetUniqueID(const UnicodeString& AValue) = 0;
  // Copies the six values but the unique identifier, which stays.
  virtual void Assign(const IRef<IZvResDefItem>& ASource) = 0;
};

class TZvResDefItem : public TInterfacedObject, public virtual IZvResDefItem {
 public:
  static IRef<IZvResDefItem> New() { return IRef<IZvResDefItem>(MakeObj<TZvResDefItem>()); }
  bool GetIsGlobal() override { return fIsGlobal; }
  void SetIsGlobal(bool AValue) override { fIsGlobal = AValue; }
  bool GetIsDefault() override { return fIsDefault; }
  void SetIsDefault(bool AValue) override { fIsDefault = AValue; }
  UnicodeString GetName() override { return fName; }
  void SetName(const UnicodeString& AValue) override { fName = AValue; }
  UnicodeString GetID() override { return fID; }
  void SetID(const UnicodeString& AValue) override { fID = AValue; }
  UnicodeString GetColDefName() override { return fColDefName; }
  void SetColDefName(const UnicodeString& AValue) override { fColDefName = AValue; }
  bool GetColDefIsGlobal() override { return fColDefIsGlobal; }
  void SetColDefIsGlobal(bool AValue) override { fColDefIsGlobal = AValue; }
  UnicodeString GetUniqueID() override { return fUniqueID; }
  void SetUniqueID(const UnicodeString& AValue) override { fUniqueID = AValue; }
  void Assign(const IRef<IZvResDefItem>& ASource) override;

 private:
  bool fIsGlobal = false;
  bool fIsDefault = false;
  UnicodeString fName;
  UnicodeString fID;
  UnicodeString fColDefName;
  bool fColDefIsGlobal = false;
  UnicodeString fUniqueID;
};

// The listed definitions in the host's order: the name as the string, the
// item as the data value.
struct IZvResDefItemStrings : public virtual IZvStrings<IRef<IZvResDefItem>> {
  static constexpr TGUID IID{0x3B1E7C53, 0x5D0A, 0x4F7E, {0x9C, 0x21, 0x6A, 0x48, 0x0E, 0x91, 0xB2, 0x13}};
  // The first entry whose item's ID is AID exactly (letter case counts);
  // -1 when none.
  virtual int LocateByID(const UnicodeString& AID) = 0;
  // Exactly the entry at ADefault is the default afterwards (none when out
  // of range); items already as wanted are not written.
  virtual void SetDefault(int ADefault) = 0;
};

class TZvResDefItemStrings : public TZvStrings<IRef<IZvResDefItem>>, public virtual IZvResDefItemStrings {
 public:
  static IRef<IZvResDefItemStrings> New() { return IRef<IZvResDefItemStrings>(MakeObj<TZvResDefItemStrings>()); }
  int LocateByID(const UnicodeString& AID) override;
  void SetDefault(int ADefault) override;
};

// A definition as the exchange file holds it: eight published properties,
// one element each, in this order.
class TZvRestrictionDefinitionXMLWrapper : public TZvXMLWrapper {
 public:
  using TZvXMLWrapper::TZvXMLWrapper;

  // Fills the properties from the definition; answers the Base64 text of
  // its dynamic-SQL data.
  UnicodeString DataToExport(const IRef<IZvRestrictionDefinition>& ARestrictionDefinition);
  // Reads the properties from the document's bytes into a new, unsaved
  // definition of the object space.
  IRef<IZvRestrictionDefinition> DataToImport(const TBytes& AXMLBytes, const IRef<IZvObjectSpace>& AObjectSpace);

  UnicodeString GetName() const { return fName; }
  void SetName(const UnicodeString& AValue) { fName = AValue; }
  UnicodeString GetNote() const { return fNote; }
  void SetNote(const UnicodeString& AValue) { fNote = AValue; }
  int GetKind() const { return fKind; }
  void SetKind(int AValue) { fKind = AValue; }
  UnicodeString GetProgramPoint() const { return fProgramPoint; }
  void SetProgramPoint(const UnicodeString& AValue) { fProgramPoint = AValue; }
  UnicodeString GetUniqueID() const { return fUniqueID; }
  void SetUniqueID(const UnicodeString& AValue) { fUniqueID = AValue; }
  UnicodeString GetDSQLValuesData() const { return fDSQLValuesData; }
  void SetDSQLValuesData(const UnicodeString& AValue) { fDSQLValuesData = AValue; }
  UnicodeString GetColDefName() const { return fColDefName; }
  void SetColDefName(const UnicodeString& AValue) { fColDefName = AValue; }
  bool GetColDefIsGlobal() const { return fColDefIsGlobal; }
  void SetColDefIsGlobal(bool AValue) { fColDefIsGlobal = AValue; }

 private:
  UnicodeString fName;
  UnicodeString fNote;
  int fKind = 0;
  UnicodeString fProgramPoint;
  UnicodeString fUniqueID;
  UnicodeString fDSQLValuesData;
  UnicodeString fColDefName;
  bool fColDefIsGlobal = false;
};

class CFxResDef {
 public:
  CFxResDef() = delete;

  // Orders display-property rows by position.
  class TZvPositionComparer : public TInterfacedObject, public virtual IComparer<IRef<IZvRestrictionDispPropRow>> {
   public:
    static IRef<IComparer<IRef<IZvRestrictionDispPropRow>>> New();
    int Compare(const IRef<IZvRestrictionDispPropRow>& Left, const IRef<IZvRestrictionDispPropRow>& Right) override;
  };

  // "RestrictionDefinitionsDefault\<kind>\<packed program point>".
  static UnicodeString GetDefaultPath(TZvResDefKind AKind, const TGUID& AProgramPoint);
  // The current user's default ("0000000000" when none).
  static UnicodeString GetDefault(const IRef<IZvContext>& AContext, TZvResDefKind AKind, const TGUID& AProgramPoint);
  // An empty identifier deletes the stored default.
  static void SetDefault(const IRef<IZvContext>& AContext, const UnicodeString& AID, TZvResDefKind AKind,
                         const TGUID& AProgramPoint);
  // Deletes the default of every user whose default is AResDef; AUserID
  // (when not empty) is left out. APropRowID is not used.
  static void RemoveDefaultForOtherUsers(const IRef<IZvContext>& AContext, const TGUID& AProgramPoint,
                                         TZvResDefKind AKind, const IRef<IZvRestrictionDefinition>& AResDef,
                                         const UnicodeString& AUserID, const UnicodeString& APropRowID);
  // Lists the definitions AUser_ID may use into AResDefList (and the combo
  // box, when given, with each item's list index as its object), marks the
  // current user's default and, with AChoiceDefault, selects it.
  static void Load(const IRef<IZvContext>& AContext, const TGUID& AProgramPoint, TZvResDefKind AKind,
                   const UnicodeString& AUser_ID, TZvComboBox* AComboBox, const IRef<IZvResDefItemStrings>& AResDefList,
                   bool AChoiceDefault);
  static void PutDynSQLDataIntoResDefinition(const IRef<IZvDynamicSQL>& ADynamicSQL,
                                             const IRef<IZvRestrictionDefinition>& AResDef);
  // Saves the definition (with the statement's state when ADynamicSQL is
  // given) in its own transaction unless one runs; a global or shared one
  // needs the right to save global definitions.
  static void SaveDynSqlData2(const IRef<IZvContext>& AContext, TCustomForm* AParentForm, const TGUID& AProgramPoint,
                              TZvResDefKind AKind, const IRef<IZvDynamicSQL>& ADynamicSQL,
                              const IRef<IZvRestrictionDefinition>& AResDef);
  static bool LoadDynSqlData(const IRef<IZvContext>& AContext, const IRef<IZvDynamicSQL>& ADynamicSQL,
                             const UnicodeString& AID);
  static bool LoadDynSqlData2(const IRef<IZvContext>& AContext, const IRef<IZvDynamicSQL>& ADynamicSQL,
                              const IRef<IZvRestrictionDefinition>& AResDef);
  static int32_t IncreaseResDefUsageCounter(const IRef<IZvObjectSpace>& AObjectSpace,
                                            const IRef<IZvRestrictionDefinition>& AResDef, const TGUID& AProgPoint,
                                            TZvResDefKind AKind);
  static void CopyRec(const IRef<IZvResDefItem>& ASource, const IRef<IZvResDefItem>& ADest);

  // The exchange file: true when a file was written; the imported,
  // unsaved definition or nil.
  static bool SaveResDefToXML(const IRef<IZvContext>& AContext, TCustomForm* AParentForm,
                              const IRef<IZvRestrictionDefinition>& AResDef_ID);
  static IRef<IZvRestrictionDefinition> LoadResDefFromXML(const IRef<IZvContext>& AContext, TCustomForm* AParentForm,
                                                          const UnicodeString& AProgramPoint, TZvResDefKind AKind);

  // The display properties of a program point, kind and user (site "01"),
  // created on first use and saved when their rows changed.
  static IRef<IZvRestrictionDispProp> GetResDefDispPropObject(const IRef<IZvContext>& AContext,
                                                              const UnicodeString& AProgramPoint, TZvResDefKind AKind,
                                                              const UnicodeString& AUserID);
  static void ActualizeResDefDispPropObject(const IRef<IZvContext>& AContext, const UnicodeString& AProgramPoint,
                                            TZvResDefKind AKind, const UnicodeString& AUserID,
                                            const IRef<IZvRestrictionDispProp>& ARestProp, bool& AChanged);

  // Copies ASourceUser's own definitions (all program points for the null
  // GUID) and their display rows to ADestUser; "SourceDestLinks" of
  // AParams receives which definition became which.
  static void CopyUserDefinitions(const IRef<IZvContext>& AContext, const UnicodeString& ASourceUser,
                                  const UnicodeString& ADestUser, const TGUID& AProgramPoint, TZvParameters* AParams);
};

// The import's work on the bytes of a chosen file (the open dialog and the
// reading of the file are LoadResDefFromXML's): the checks, the questions
// and the messages; the imported, unsaved definition or nil.
IRef<IZvRestrictionDefinition> ZvImportResDefFromBytes(const IRef<IZvContext>& AContext, TCustomForm* AParentForm,
                                                       const TBytes& AFile, const UnicodeString& AProgramPoint,
                                                       TZvResDefKind AKind);

// Reads a definition's dynamic-SQL stream: one parameter list whose members
// are parameter lists, nothing else; the container is left empty when the
// stream is. Raises the persistent reader's errors.
void ZvReadResDefDSQLValues(TStream& AStream, TZvParameters& AContainer);

void uResDefFuncInitialization();
void uResDefFuncFinalization();

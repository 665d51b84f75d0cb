// The object clipboard: per business class of a company, an ordered set of
// object identifiers that sites fill from their marked records, use to mark
// records through SQL over the selection table, and save to and load from
// an XML file. A clipboard also carries a catalogue of the link fields by
// which records of its class (and the rows of its collections) point to
// objects of other classes; the catalogue drives the clipboard menus.
// Everything here runs on the user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "StringList.h"
#include "iKVORClipboard.h"
#include "uZvObjects.h"

struct IZvApplicationContext;
struct IZvObjectSpace;
struct IZvXMLDOMDocument;
class TCustomForm;
class TZvParameters;

// The ways identifiers enter a clipboard.
enum TZvKvorClipboardUpdateMethod : uint8_t { acuUnknown = 0, acuReplace = 1, acuAppend = 2, acuRemove = 3 };

inline constexpr const char16_t* SZvKvorFromRecords = u"ze záznamů";
inline constexpr const char16_t* SZvKvorByField = u"Podle položky";
inline constexpr const char16_t* SZvKvorFilling = u"Provádím plnění Kvor schránky";
inline constexpr const char16_t* SZvKvorBadLine = u"Kvor schránka %s: řádek \"%s\" není identifikátor objektu, vynechán.";
inline constexpr const char16_t* SZvKvorBadClsid = u"Kvor schránka: \"%s\" není identifikátor třídy, schránka vynechána.";

// The firm class and the host's firm-identifier expansion.
inline constexpr TGUID ZvKvorFirmClsid{0xC8AE0624, 0xB1B5, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
inline constexpr TGUID ZvKvorFirmBusinessClass{
    0xDFA429EA, 0xA47D, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
struct IZvFirmOIDsExpansion : public virtual IInterface {
  static constexpr TGUID IID{0xAB3D1E80, 0xDEA3, 0x11D1, {0xBC, 0x07, 0x00, 0x60, 0x08, 0xA9, 0xD4, 0x50}};
  // The firms of AOIDs with their related firm records, into AResult.
  virtual void ExpandFirmOIDs(TStrings* AOIDs, TStrings* AResult, const IRef<IInterface>& AContext) = 0;
};

class TZvKVORClipboard;
class TZvKVORClipboardFields;

class TZvKVORClipboardField : public TObject {
 public:
  explicit TZvKVORClipboardField(TZvKVORClipboardFields* AOwner);
  UnicodeString GetKey() const;
  UnicodeString Key() const { return GetKey(); }
  int GetCountByFieldClsid();
  UnicodeString GetCaptionForSaving();
  UnicodeString GetCaptionForUsingClipboard();
  UnicodeString CaptionForUsingClipboard() { return GetCaptionForUsingClipboard(); }
  // The row class's display name, and the table of the row class (or of the
  // owning clipboard's class for a field of the class itself).
  UnicodeString GetCollectionClassName(const IRef<IZvObjectSpace>& AOS) const;
  UnicodeString GetTableName(const IRef<IZvObjectSpace>& AOS) const;

  UnicodeString ClsidStr, BusinessClassName, DisplayLabel, FieldName, FieldCode;
  UnicodeString CollectionClsidStr, ParentFieldClsidStr, CollectionName, UParentFieldClsidStr;

 private:
  TZvKVORClipboardFields* fOwner;
  int fComputeCountByFieldClsid = -1;
};

class TZvKVORClipboardFields : public TObject {
 public:
  explicit TZvKVORClipboardFields(TZvKVORClipboard* AOwner);
  // A free catalogue with a class display name.
  explicit TZvKVORClipboardFields(const UnicodeString& ABusinessClassName);
  ~TZvKVORClipboardFields() override;

  // A key shorter than 78 characters is padded with "0", so a bare class
  // identifier finds the class entry; AItemInfo is left alone when absent.
  bool Find(const UnicodeString& AKey, TZvKVORClipboardField*& AItemInfo) const;
  TZvKVORClipboardField* GetItem(int AIndex) const { return fItems.at(static_cast<size_t>(AIndex)).get(); }
  int GetCount() const { return static_cast<int>(fItems.size()); }
  // Nil when an entry of that key exists.
  TZvKVORClipboardField* AddField(const UnicodeString& AClsid, const UnicodeString& AClassName,
                                  const UnicodeString& ADisplayLabel, const UnicodeString& AFieldName,
                                  const UnicodeString& AFieldCode, const UnicodeString& ACollectionClsid,
                                  const UnicodeString& AParentClsid, const UnicodeString& ACollectionName,
                                  const UnicodeString& AUParentClsid);
  TZvKVORClipboardField* AddClassItem(const UnicodeString& AClsid, const UnicodeString& AClassName);
  void ClearFields();
  UnicodeString GetOwnerBusinessClassName() const;
  UnicodeString GetOwnerBusinessObjectClsid() const;
  int CountByClsid(const UnicodeString& AClsid) const;
  TZvKVORClipboard* GetOwner() const;

 private:
  // Sorted by key without regard to case.
  int IndexOfKey(const UnicodeString& AKey, bool& AFound) const;
  std::vector<std::unique_ptr<TZvKVORClipboardField>> fItems;
  TZvKVORClipboard* fOwner = nullptr;
  UnicodeString fBusinessClassName;
};

class TZvKVORClipboard : public TObject {
 public:
  TZvKVORClipboard(const UnicodeString& ABusinessObjectClsid, const UnicodeString& ATableName,
                   const UnicodeString& ABusinessClassName);
  ~TZvKVORClipboard() override;
  void AddOIDs(TStrings* AOIDList);
  void RemoveOIDs(TStrings* AOIDList);
  void ReplaceOIDs(TStrings* AOIDList);
  void ClearOIDs();
  void GetOIDs(TStrings* AList) const;
  UnicodeString GetOID(int AIndex) const { return fOIDs.at(static_cast<size_t>(AIndex)); }
  int GetOIDCount() const { return static_cast<int>(fOIDs.size()); }
  const UnicodeString& BusinessObjectClsid() const { return fBusinessObjectClsid; }
  const UnicodeString& BusinessClassName() const { return fBusinessClassName; }
  const UnicodeString& TableName() const { return fTableName; }
  TZvKVORClipboardFields* Fields() const { return fFields.get(); }
  // Swaps the identifiers with AOther's (a copy filled elsewhere).
  void SwapOIDs(TZvKVORClipboard& AOther);

 private:
  void AddOID(const UnicodeString& AOID);
  void RemoveOID(const UnicodeString& AOID);
  std::vector<UnicodeString> fOIDs;
  std::unordered_set<UnicodeString> fSet;
  UnicodeString fBusinessObjectClsid, fBusinessClassName, fTableName;
  std::unique_ptr<TZvKVORClipboardFields> fFields;
};

class CFxKvorClipboard {
 public:
  CFxKvorClipboard() = delete;
  static void DecodeMenuItemName(const UnicodeString& AMenuItemName, UnicodeString& AFldClsid,
                                 UnicodeString& ACollClsid, UnicodeString& AUParentClsid, UnicodeString& AFldName);
  static bool IsOID(StringView AText);
  static bool IsPackedClsid(StringView AText);
  // The display type name of the class's dummy object.
  static UnicodeString GetBusinessClassName(const IRef<IZvObjectSpace>& AObjectSpace,
                                            const UnicodeString& ABusinessObjectClsid);
  // The first field of the class that is its owner link; empty when none.
  static UnicodeString GetFieldNameParent(const IRef<IZvObjectSpace>& AObjectSpace,
                                          const UnicodeString& ABusinessObjectClsid);
  // The first field of the class that links to AParentClsid; empty when none.
  static UnicodeString GetFieldNameParentByParentClsid(const IRef<IZvObjectSpace>& AObjectSpace,
                                                       const UnicodeString& ABusinessObjectClsid,
                                                       const UnicodeString& AParentClsid);
};

// What the clipboard asks of the window layer, registered by the insertion
// dialog's unit: the insertion mode over a parent form, and the wait window
// while identifiers are stored. Unset, a filled clipboard is not changed
// (acuUnknown) and no wait window shows.
struct TZvKVORClipboardSeams {
  std::function<TZvKvorClipboardUpdateMethod(TCustomForm*)> AskUpdateMethod;
  std::function<void(const UnicodeString& AText)> WaitStart;
  std::function<void()> WaitStop;
};
TZvKVORClipboardSeams& ZvKVORClipboardSeams();

class TZvKVORClipboardWrapper : public TZvInterfacedObject, public virtual IZvKVORClipboardWrapper {
 public:
  TZvKVORClipboardWrapper();
  ~TZvKVORClipboardWrapper() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  TObject* GetWrapperObject() override { return this; }

  int GetCount() const { return static_cast<int>(fClipboards.size()); }
  TZvKVORClipboard* GetClipboard(int AIndex) const { return fClipboards.at(static_cast<size_t>(AIndex)).get(); }
  TZvKVORClipboard* FindClipboard(const UnicodeString& ABusObjClsid) const;
  // Made on first use from the class's dummy object in AOS; nil without one.
  TZvKVORClipboard* GetOrCreateClipboard(const IRef<IZvObjectSpace>& AOS, const UnicodeString& ABusObjClsid);
  void ClearClipboard(const UnicodeString& ABusObjClsid);
  bool IsClipboardReady(const UnicodeString& ABusObjClsid) const;
  static bool IsBannedToShow(const TGUID& ABusObjClsid);
  static bool IsExcludedLinkClass(const TGUID& AClsid);
  const TStringList& ImportantClasses() const { return fImportantClases; }
  // The firm class's identifiers replaced in place by the host's expansion.
  static void ExpandFirmOIDs(const UnicodeString& AClsid, TStrings* AOIDs, const IRef<IZvObjectSpace>& AOS);

  // A "KVORClipboards" element under the document's current element.
  void SaveClipboardToXML(const IRef<IZvXMLDOMDocument>& AXMLDoc, const UnicodeString& AClipboardClsid);
  // The current element is a "KVORClipboards" element. Only identifiers
  // are taken (bad lines are skipped and logged); the clipboard changes
  // only when the element was read whole.
  void LoadClipboardFromXML(const IRef<IZvObjectSpace>& AOS, const IRef<IZvXMLDOMDocument>& AXMLDoc,
                            TZvKvorClipboardUpdateMethod AUpdMethod);

  // Stores AOIDs by the insertion mode; see the seams.
  bool FillClipboard(TCustomForm* AParentForm, TZvKVORClipboard* AClipboard, TStrings* AOIDs,
                     const IRef<IZvObjectSpace>& AOS);

  // A persist class the SQL persistence knows.
  static bool IsSQLPersistClass(const IRef<IZvApplicationContext>& AAppContext, const TGUID& APersistClsid);
  // The catalogue of the link fields of a class and of its collections'
  // row classes, in the class's clipboard. Called with a null parent and
  // an empty collection name; it calls itself for each row class.
  void InitData(const IRef<IZvObjectSpace>& AOS, const UnicodeString& ABusinessObjectClsid,
                const UnicodeString& AParentClsid, const UnicodeString& AFieldCollName);
  // The free catalogue of the mark menus: the class entry when the class's
  // own clipboard holds identifiers, and the link fields (of the class and
  // of its row classes) whose linked class's clipboard holds some.
  void PrepareDataForSelection(const IRef<IZvObjectSpace>& AOS, const UnicodeString& ABusinessObjectClsid,
                               const UnicodeString& ACollectionClsid, const UnicodeString& ACollFieldName,
                               TZvKVORClipboardFields* AList);

  // A save item of a site (AKey its name) over the site's marked records;
  // true when identifiers were stored. ASelection may be replaced by the
  // identifiers of the records' rows.
  bool CreateSelection(const IRef<IZvObjectSpace>& AOS, TCustomForm* AParentForm, const UnicodeString& AKey,
                       const UnicodeString& ASiteBusObjClsid, TStrings* ASelection);
  // The save item of a rows grid over the marked rows.
  void CreateSelectionRows(const IRef<IZvObjectSpace>& AOS, TCustomForm* AParentForm, const UnicodeString& AKey,
                           const UnicodeString& ABusObjClsid, const UnicodeString& ABusObjectClsidForClipboard,
                           TStrings* ASelection);
  // A mark or unmark item of a site: the site's records to mark, appended
  // to AResult as string parameters.
  void GetSelection(const IRef<IZvObjectSpace>& AOS, const UnicodeString& AKey, const UnicodeString& ASiteBusObjClsid,
                    TZvParameters* AResult);
  // The same for a rows grid: the rows that link into the clipboard.
  void GetSelectionRows(const IRef<IZvObjectSpace>& AOS, const UnicodeString& AKey, const UnicodeString& ABusObjClsid,
                        const UnicodeString& ABusObjectClsidForClipboard, TZvParameters* AResult);

 private:
  std::vector<std::unique_ptr<TZvKVORClipboard>> fClipboards;
  TStringList fImportantClases;
};

// The statements over the selection table. The selection identifier must be
// an object identifier, field codes are numbers and names are identifiers
// of the business structure: nothing a user typed reaches the text.
namespace ZvKvorSQL {
UnicodeString Link(const UnicodeString& AField, const UnicodeString& ATable, const UnicodeString& ASelID);
UnicodeString RowLink(const UnicodeString& AField, const UnicodeString& ATable, const UnicodeString& ASelID,
                      const UnicodeString& AParentField);
UnicodeString Id(const UnicodeString& ATable, const UnicodeString& ASelID, const UnicodeString& AField);
UnicodeString UserFieldValue(int AFieldCode, const UnicodeString& AClsid, const UnicodeString& ASelID);
UnicodeString UserFieldId(int AFieldCode, const UnicodeString& AClsid, const UnicodeString& ASelID);
UnicodeString Firm(const UnicodeString& ASelID);
}  // namespace ZvKvorSQL

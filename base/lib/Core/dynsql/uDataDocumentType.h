// Document types: which document type code (a short text) belongs to which
// business-object class, which persistence class and table stand behind a
// type, which dynamic source a type opens, and which documents have a queue
// code, a number and a period. Read from the repository ("\DataDocuments",
// "\BOPersistCLSIDS" under CLASSES_ROOT) and cached; the caches are built
// and dropped under one lock, lookups read them without it.
#pragma once

#include <vector>

#include "iAppContext.h"
#include "iGenericsCollections.h"

class TStrings;
struct IZvObjectSpace;

inline constexpr int ZvErrDocumentTypeValuesNotEmpty = 3804;
inline constexpr int ZvErrDocumentTypeNoClass = 3803;
inline constexpr const char16_t* SZvDocumentTypeValuesNotEmpty = u"Pole pro předání výstupních hodnot není prázdné";
inline constexpr const char16_t* SZvDocumentTypeNoClass = u"Pro typ dokladu %s není zaregistrovaná žádná třída!";
inline constexpr const char16_t* SZvDocumentTypeTwoClasses = u"Typ dokladu %s je zaregistrován pro více tříd (%s, %s)!";
// The class whose fast class action 2 finds documents by their number.
inline constexpr TGUID CLSID_ZvDocumentsByNumber{0xA667A032, 0x86E9, 0x4937, {0xBA, 0x20, 0x29, 0x40, 0x9E, 0x60, 0x3A, 0x88}};

struct TDocumentIDAndTypeRecord {
  UnicodeString Document_ID;
  UnicodeString DocumentType;
};

class CFxDataDocumentType {
 public:
  CFxDataDocumentType() = delete;
  using TAppContext = IRef<IZvApplicationContext>;

  // Error 3804 when AValues is not empty; else every registered type.
  static void GetRegisteredDataDocuments(const TAppContext& AppContext, TStrings* AValues);
  // The class of the type; error 3803 (with the flag) or the null GUID.
  static TGUID GetObjectClassIDForDocumentType(const TAppContext& AppContext, const UnicodeString& ADocumentType,
                                               bool AExceptionOnNoClassRegistered);
  // Empty when the class has no type.
  static UnicodeString GetDocumentTypeForObjectClassID(const TAppContext& AppContext, const TGUID& AClassID);
  static TGUID GetObjectPersistClassIDByDocumentType(const TAppContext& AppContext, const UnicodeString& ADocumentType,
                                                     bool AExceptionOnNoClassRegistered);
  static TGUID GetDefaultDynSourceIDByDocumentType(const IRef<IZvObjectSpace>& AObjectSpace,
                                                   const UnicodeString& ADocumentType);
  // Registers (or with ARegister false removes) the class's type; the
  // caches are rebuilt at the next lookup.
  static void RegisterDataDocumentType(const TAppContext& AppContext, const TGUID& AClassID,
                                       const UnicodeString& ADocumentType, bool ARegister);
  // True when AList holds any item afterwards.
  static bool GetDocumentIDsAndTypesByParams(const IRef<IZvObjectSpace>& AObjectSpace, const UnicodeString& ADocQueueCode,
                                             int32_t AOrdNumber, const UnicodeString& APeriodCode,
                                             std::vector<TDocumentIDAndTypeRecord>& AList);
  // The table of the type's persistence class in the object space's
  // application context ("BankStatements2" and
  // "Compensations2" are answered without the 2).
  static UnicodeString GetTableName(const IRef<IZvObjectSpace>& AObjectSpace, const UnicodeString& ADocumentType);

  static void LoadDataDocuments(const TAppContext& AppContext);
  static void LoadPersistClassIDs(const TAppContext& AppContext);
  // Drops the three caches (tests; unit end).
  static void FreeCaches();
};

void uDataDocumentTypeInitialization();
void uDataDocumentTypeFinalization();

// The installation's database connection list: one record per connection
// (parameters, lock state, identifier-generation settings, customization
// scripts, flags) and the small banner record. `Connection` and `Banner`
// convert them to and from the binary form (the persistent value stream in
// a variant byte array), JSON and plain values, and `Connection` builds
// default names and parameters per database platform, parses connection
// strings and validates a record against the list.
//
// The binary form keeps compatibility with stored repositories: the
// parameters (database password included) are enciphered by the byte
// scrambler and the lock pass phrase scrambled; both are obfuscation, not
// encryption. The JSON form carries them in clear. None of them is ever
// written to a log.
#pragma once

#include <vector>

#include "Backend.Types.h"
#include "iDBTypes.h"
#include "iJSONSuperObject.h"
#include "iRc.h"
#include "uParams.h"

enum TCustomizationPoint : uint8_t { CustomizeOnStart, CustomizeBeforeData, CustomizeAfterData, CustomizeOnEnd };
enum TConnectionState : uint8_t { ConnectionIsOK, CreateNewDatabase, RestoreDatabase, UpdateDatabase };

struct TCustomization {
  TCustomizationPoint Point = CustomizeOnStart;
  UnicodeString FileName;
  bool operator==(const TCustomization& o) const { return Point == o.Point && FileName == o.FileName; }
};

// Lines NAME=value separated by CR LF; the database password in clear.
struct TConnectionParams {
  UnicodeString Value;
  bool operator==(const TConnectionParams& o) const { return Value == o.Value; }
};

struct TLockPassphrase {
  UnicodeString Value;
  bool operator==(const TLockPassphrase& o) const { return Value == o.Value; }
};

struct TConnection {
  TGUID Id;
  UnicodeString Name;
  TConnectionParams Params;
  UnicodeString BackupFile;
  bool Locked = false;
  TLockPassphrase LockPassphrase;
  bool ExclusiveLock = false;
  UnicodeString GeneratedOIDInfix;
  UnicodeString OldGeneratedOIDInfix;
  IRef<IRc<TZvParameters>> CustomData;
  TConnectionState State = ConnectionIsOK;
  std::vector<TCustomization> Customizations;
  UnicodeString Demodata;
  UnicodeString DataFile;
  UnicodeString DBODirectory;
  bool AllowDropDatabase = false;
  bool CreateDatabase = false;
  UnicodeString Alias;
  bool StartedRestore = false;
  bool NewSchemaOID = false;
  bool OldNewSchemaOID = false;
  bool IsMain = false;

  bool operator==(const TConnection& o) const;
  bool operator!=(const TConnection& o) const { return !(*this == o); }
};

using TConnections = std::vector<TConnection>;

struct TBanner {
  TDateTime SaveTime = 0;
  TBytes Image;
  UnicodeString Link;
  bool operator==(const TBanner& o) const { return SaveTime == o.SaveTime && Image == o.Image && Link == o.Link; }
};

extern const char16_t* const ConnectionStateIdents[4];
extern const char16_t* const ConnectionStateCaptions[4];
extern const char16_t* const CustomizationPointCaptions[4];

inline constexpr const char16_t* SConnectionNotFound = u"Nebylo nalezeno spojení s ID %s";
inline constexpr const char16_t* SMainConnectionNotFound = u"Nebylo nalezeno hlavní spojení";
inline constexpr const char16_t* SConnectionAliasFormat =
    u"Alias musí začínat na písmeno a smí obsahovat pouze písmena, číslice a podtržítka.";
inline constexpr const char16_t* SConnectionNameExists = u"Spojení s názvem \"%s\" již existuje.";
inline constexpr const char16_t* SConnectionSameDatabase = u"Spojení \"%s\" se již odkazuje na stejnou databázi.";
inline constexpr const char16_t* SConnectionAliasExists = u"Spojení s názvem nebo aliasem \"%s\" již existuje.";
inline constexpr const char16_t* SConnectionNeedsMain =
    u"Jedno spojení musí být nastavené jako Hlavní.\r\n\r\n"
    u"(Tip: Hlavní spojení přenastavte tak, že jako Hlavní nastavte jiné spojení.)";
inline constexpr const char16_t* SConnectionMainDelete =
    u"Spojení je nastaveno jako Hlavní a nelze jej odebrat.\r\n\r\n"
    u"Před odebráním hlavního spojení nastavte jiné spojení jako Hlavní.";
inline constexpr const char16_t* SConnectionOIDInfixChars = u"OID infix může obsahovat pouze znaky 0..9, A..Z.";
inline constexpr const char16_t* SConnectionOIDMSSQLWarning =
    u"Nepoužívání nového schématu generování identifikátorů na spojení do databáze Microsoft SQL Server je "
    u"možné pouze po konzultaci s dodavatelem systému.";
inline constexpr const char16_t* SConnectionOIDOtherWarning =
    u"Používání nového schématu generování identifikátorů není nutné aktivovat na vámi používané databázové "
    u"platformě. Aktivace je možná pouze po konzultaci s dodavatelem systému.";
inline constexpr const char16_t* SConnectionOIDTwoChars =
    u"Použití dvouznakového infixu v OID není vhodné nastavovat, pokud jste ještě nevyčerpali všech 36 kombinací "
    u"pro první znak. První znak umožňuje zadat až 36 variant (0..9, A..Z).";
inline constexpr const char16_t* SConnectionOIDThreeChars =
    u"Pozor, použití tříznakového infixu v OID zásadně snižuje počet možných záznamů v tabulkách a není "
    u"doporučené ho nastavovat. Nastavení je možné pouze po konzultaci s dodavatelem systému.";
inline constexpr const char16_t* SConnectionJSONMemberType = u"Člen JSON \"%s\" má nesprávný typ.";

class Connection {
 public:
  Connection() = delete;
  static constexpr int32_t CurrentVersion = 28;
  // A leading marker the reader skips before the version.
  static constexpr int32_t LeadingMarker = 76;

  static TConnection CreateNew();
  static TConnection Empty();
  static Variant ToVariant(const TConnection& AConnection);
  // The Id of the result is null (the repository key carries it).
  static TConnection FromVariant(const Variant& AValue);
  // The binary form itself, at the stream's position.
  static void Write(TStream& AStream, const TConnection& AConnection);
  static TConnection Read(TStream& AStream);
  // Without the secrets: neither the lock pass phrase nor a parameter whose
  // name names a secret (ZvIsSecretName) is written, not even obfuscated as
  // the binary form keeps them. FromJSON still takes both when given.
  static IRef<IZvJSONSuperObject> ToJSON(const TConnection& AConnection);
  static TConnection FromJSON(const IRef<IZvJSONSuperObject>& AValue);

  static UnicodeString DefaultName(const TConnections& AConnections);
  static TConnectionParams DefaultParams(const UnicodeString& ADatabaseDir, const UnicodeString& AName);
  // The passwords the templates of DefaultParams carry: settings of the
  // installation, empty unless set.
  static void SetDefaultPassword(TZvDatabaseType APlatform, const UnicodeString& APassword);
  static UnicodeString DefaultPassword(TZvDatabaseType APlatform);

  static TConnection GetConnection(const TConnections& AConnections, const TGUID& AId);
  static bool TryGet(const TConnections& AConnections, const TGUID& AId, int& AIndex);
  static int Find(const TConnections& AConnections, const UnicodeString& AName);
  static TConnection GetMainConnection(const TConnections& AConnections);
  static int FindMainConnection(const TConnections& AConnections);

  static UnicodeString Validate(const TConnections& AConnections, const TConnection& AConnection);
  static UnicodeString ValidateForDelete(const TConnections& AConnections, const TConnection& AConnection);
  static UnicodeString ValidateAlias(const TConnection& AConnection);
  static bool ValidateOIDInfix(const TConnection& AConnection, UnicodeString& AError, UnicodeString& AWarning);

  static UnicodeString GetConnectionString(const TConnection& AConnection);
  static void ParseConnectionString(const TConnection& AConnection, UnicodeString& AServer, int& APort,
                                    UnicodeString& ADatabase);
  static void Firebird_ParseConnectionString(const UnicodeString& AText, UnicodeString& AServer, int& APort,
                                             UnicodeString& ADatabase);

  // The value of one NAME=value line of the parameters (name ignoring case).
  static UnicodeString ParamValue(const TConnectionParams& AParams, const UnicodeString& AName);
};

class Banner {
 public:
  Banner() = delete;
  static constexpr int32_t LeadingMarker = 85;
  static TBanner Empty() { return TBanner(); }
  static Variant ToVariant(const TBanner& ABanner);
  static TBanner FromVariant(const Variant& AValue);
};

// Convenience functions over the repository for the rest of the framework:
// key and value name lists, persistent objects, streams and parameters kept
// as repository values, and the extra-field area of a database connection.
//
// The lists, objects, streams and parameters go through a local repository
// facade made for the call; the extra-field functions send backend
// operations without a session. For a foreign-language client, data with
// non-native support lives under "LANG\<language>\<key>" of ROOT.
#pragma once

#include <memory>

#include "StringList.h"
#include "iAppContext.h"
#include "iRepository.h"

class TStream;
class TZvPersistent;
class TZvParameter;

inline constexpr const char16_t* SReposNonNativeNeedsRoot = u"V režimu cizojazyčného klienta musí být kořen ROOT.";

class CFxRepos {
 public:
  CFxRepos() = delete;
  using TAppContext = IRef<IZvApplicationContext>;

  // Only when AStrings is nil: a new list of "value=name" lines of the
  // key's values under CLASSES_ROOT (empty when the key does not open).
  static void FillStringsFromRepository(const TAppContext& AAppContext, const UnicodeString& AKey,
                                        std::unique_ptr<TStringList>& AStrings);
  // The names of the key's subkeys added to AStrings (which must be given);
  // nothing when the key does not open.
  static void GetRepositoryKeys(const TAppContext& AAppContext, const UnicodeString& AKey, TZvRootKey ARootKey,
                                TStrings* AStrings);

  // The object must exist; true when a stored object was read into it.
  static bool LoadObjectFromRepository(const TAppContext& AAppContext, TZvPersistent& AObject, const UnicodeString& AKey,
                                       const UnicodeString& AName, TZvRootKey ARootKey, bool ANonNativeSupport,
                                       bool AOnlyNonNativeData);
  static bool SaveObjectToRepository(const TAppContext& AAppContext, TZvPersistent& AObject, const UnicodeString& AKey,
                                     const UnicodeString& AName, TZvRootKey ARootKey, bool ANonNativeSupport);
  // False, the stream untouched, when the value is not a byte array.
  static bool LoadStreamFromRepository(const TAppContext& AAppContext, TStream& AStream, const UnicodeString& AKey,
                                       const UnicodeString& AName, TZvRootKey ARootKey, bool ANonNativeSupport,
                                       bool AOnlyNonNativeData);
  // The stream's whole content as one byte-array value.
  static bool SaveStreamToRepository(const TAppContext& AAppContext, TStream& AStream, const UnicodeString& AKey,
                                     const UnicodeString& AName, TZvRootKey ARootKey, bool ANonNativeSupport);
  // Under ROOT; a failed read leaves the parameter as it was.
  static bool LoadParamFromRepository(const TAppContext& AAppContext, TZvParameter& AParam, const UnicodeString& AKey,
                                      bool ACanCreate, bool AStayIn, const UnicodeString& AName);
  static bool SaveParamToRepository(const TAppContext& AAppContext, TZvParameter& AParam, const UnicodeString& AKey,
                                    bool ACanCreate, bool AStayIn, const UnicodeString& AName);

  // The connection's extra-field area: ROOT
  // "PERSISTENCE\CONNECTIONS\<packed id>\EXTRAFIELDS".
  static void GetAllExtraFieldDescriptorIDs(const TAppContext& AAppContext, const TGUID& AConnectionId,
                                            TStrings* AIDs);
  static void DeleteAllExtraFieldDescriptors(const TAppContext& AAppContext, const TGUID& AConnectionId);
  static UnicodeString RepoGetExtraFieldsStamp(const TAppContext& AAppContext, const TGUID& AConnectionId);
  static void RepoSetExtraFieldsStamp(const TAppContext& AAppContext, const TGUID& AConnectionId,
                                      const UnicodeString& AStamp);
};

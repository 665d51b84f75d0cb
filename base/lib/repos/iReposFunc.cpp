/*
 * Moves lists, streams, persistent objects and parameters between memory and repository values,
 * and manages a connection's extra-field keys. Objects pass through a variant stream and then the
 * stream functions, so both share one storage form and one choice of language key. Each facade
 * call builds its own local TZvRepository and sets the root before using a key, and the
 * repository's destructor releases the storage. The extra-field functions run backend operations
 * on a path built in one place.
 */
#include "iReposFunc.h"

#include "Backend.Repos.h"
#include "Backend.Run.h"
#include "iZRLGuids.h"
#include "uClasses.h"
#include "uNonNativeClient.h"
#include "uParams.h"
#include "uPersistent.h"
#include "uRepos.h"

namespace {

// Language keys exist only under ROOT, so non-native support with another root is a caller's
// mistake. The test does not depend on the client's language, so it shows on a native client too.
void CheckNonNativeRoot(TZvRootKey ARootKey, bool ANonNativeSupport) {
  ZRL_ASSERT_MSG(!ANonNativeSupport || ARootKey == ROOT, SReposNonNativeNeedsRoot);
}

// Both are needed: the caller allows language data and the client is a foreign-language one.
bool UsesLanguageKey(bool ANonNativeSupport) {
  return ANonNativeSupport && CFxNonNativeClient::IsNonNativeClient();
}

// For a client language "EN", the key "FORMS\A" becomes "LANG\EN\FORMS\A".
UnicodeString LanguageKey(const UnicodeString& AKey) {
  return u"LANG\\" + CFxNonNativeClient::ClientLanguage() + u"\\" + AKey;
}

// The storage takes value names each followed by ";".
UnicodeString NameList(const TStrings& ANames) {
  UnicodeString r;
  for (int i = 0; i < ANames.Count(); ++i) r += ANames[i] + u";";
  return r;
}

// Reads and writes of one value still travel as an array of one element. A result that is no array
// counts as empty.
Variant FirstValue(const Variant& AValues) {
  if (!AValues.IsArray()) return Variant();
  return AValues.GetElement(AValues.ArrayLowBound());
}

// The one definition of the path; reading, writing and deleting must agree on it.
TReposPath ExtraFieldsPath(const TGUID& AConnectionId) {
  return {u"PERSISTENCE", u"CONNECTIONS", ZRLGuid::Pack(AConnectionId), u"EXTRAFIELDS"};
}

template <class T>
T RunWithoutSession(const IRef<IZvApplicationContext>& AAppContext, const TOp<T>& AOp) {
  return Run::Op(AAppContext, Maybe::Nothing<TSessionConnectionItem>(), AOp);
}

}  // namespace

void CFxRepos::FillStringsFromRepository(const TAppContext& AAppContext, const UnicodeString& AKey,
                                         std::unique_ptr<TStringList>& AStrings) {
  // A list already made is kept as it is, so a caller can use its pointer as a cache and call
  // again at no cost.
  if (AStrings) return;
  // Created before the key is opened, so a missing key also yields a list and is not looked up
  // again.
  AStrings = ZvCreateTStringList();
  TZvRepository repository(AAppContext, true);
  repository.SetRootKey(CLASSES_ROOT);
  if (!repository.OpenKey(AKey, false)) return;
  TStringList names;
  repository.GetValueNames(&names);
  if (names.Count() == 0) return;
  Variant values;
  repository.ReadValues(NameList(names), values);
  // Value i belongs to name i, as both follow the order of names. The lines put the value first:
  // name "A" with value "7" becomes "7=A". The array's low bound is added because it need not be
  // 0.
  for (int i = 0; i < names.Count(); ++i)
    AStrings->Add(VarToStr(values.GetElement(values.ArrayLowBound() + i)) + u"=" + names[i]);
}

void CFxRepos::GetRepositoryKeys(const TAppContext& AAppContext, const UnicodeString& AKey, TZvRootKey ARootKey,
                                 TStrings* AStrings) {
  ZRL_ASSERT(AStrings != nullptr);
  TZvRepository repository(AAppContext, true);
  repository.SetRootKey(ARootKey);
  if (repository.OpenKey(AKey, false)) repository.GetKeyNames(AStrings);
}

bool CFxRepos::SaveStreamToRepository(const TAppContext& AAppContext, TStream& AStream, const UnicodeString& AKey,
                                      const UnicodeString& AName, TZvRootKey ARootKey, bool ANonNativeSupport) {
  // Checked first, so that nothing is stored when the assertion fails.
  CheckNonNativeRoot(ARootKey, ANonNativeSupport);
  Variant bytes;
  ZvSaveStreamToVariant(AStream, bytes);
  Variant values = VarArrayCreate(0, 0, varVariant);
  values.SetElement(0, bytes);
  TZvRepository repository(AAppContext, true);
  repository.SetRootKey(ARootKey);
  UnicodeString key = UsesLanguageKey(ANonNativeSupport) ? LanguageKey(AKey) : AKey;
  // Creates a missing key, and does not stay in it.
  return repository.WriteValuesEx(key, true, false, AName, values);
}

bool CFxRepos::LoadStreamFromRepository(const TAppContext& AAppContext, TStream& AStream, const UnicodeString& AKey,
                                        const UnicodeString& AName, TZvRootKey ARootKey, bool ANonNativeSupport,
                                        bool AOnlyNonNativeData) {
  CheckNonNativeRoot(ARootKey, ANonNativeSupport);
  TZvRepository repository(AAppContext, true);
  repository.SetRootKey(ARootKey);
  UnicodeString key = AKey;
  if (UsesLanguageKey(ANonNativeSupport)) {
    UnicodeString language = LanguageKey(AKey);
    // Without AOnlyNonNativeData, a missing language key falls back to the plain one. With it the
    // language key is used regardless, and the read below fails if there is nothing there.
    if (AOnlyNonNativeData || repository.KeyExists(language)) key = language;
  }
  Variant values;
  if (!repository.ReadValuesEx(key, false, false, AName, values)) return false;
  Variant value = FirstValue(values);
  // Anything but an array cannot be stream content; returning here keeps AStream unwritten.
  if (!value.IsArray()) return false;
  ZvLoadStreamFromVariant(AStream, value);
  return true;
}

// Writes the object into a temporary stream and stores that as one byte-array value.
bool CFxRepos::SaveObjectToRepository(const TAppContext& AAppContext, TZvPersistent& AObject,
                                      const UnicodeString& AKey, const UnicodeString& AName, TZvRootKey ARootKey,
                                      bool ANonNativeSupport) {
  TZvVariantStream stream;
  stream.WriteObject(AObject);
  stream.SetPosition(0);
  return SaveStreamToRepository(AAppContext, stream, AKey, AName, ARootKey, ANonNativeSupport);
}

bool CFxRepos::LoadObjectFromRepository(const TAppContext& AAppContext, TZvPersistent& AObject,
                                        const UnicodeString& AKey, const UnicodeString& AName, TZvRootKey ARootKey,
                                        bool ANonNativeSupport, bool AOnlyNonNativeData) {
  TZvVariantStream stream;
  if (!LoadStreamFromRepository(AAppContext, stream, AKey, AName, ARootKey, ANonNativeSupport, AOnlyNonNativeData))
    return false;
  // Loading may leave the position behind the data, while ReadObject has to start at the first
  // byte.
  stream.SetPosition(0);
  return stream.ReadObject(&AObject) != nullptr;
}

// ACanCreate and AStayIn pass straight to the storage; the facade lives only for this call.
bool CFxRepos::SaveParamToRepository(const TAppContext& AAppContext, TZvParameter& AParam, const UnicodeString& AKey,
                                     bool ACanCreate, bool AStayIn, const UnicodeString& AName) {
  Variant values = VarArrayCreate(0, 0, varVariant);
  values.SetElement(0, AParam.SaveToVariant());
  TZvRepository repository(AAppContext, true);
  repository.SetRootKey(ROOT);
  return repository.WriteValuesEx(AKey, ACanCreate, AStayIn, AName, values);
}

bool CFxRepos::LoadParamFromRepository(const TAppContext& AAppContext, TZvParameter& AParam, const UnicodeString& AKey,
                                       bool ACanCreate, bool AStayIn, const UnicodeString& AName) {
  TZvRepository repository(AAppContext, true);
  repository.SetRootKey(ROOT);
  Variant values;
  if (!repository.ReadValuesEx(AKey, ACanCreate, AStayIn, AName, values)) return false;
  // Cleared only after the read succeeded. A value that is there but empty therefore leaves a
  // cleared parameter, and the result is still true.
  AParam.Clear();
  Variant value = FirstValue(values);
  if (!value.IsEmpty()) AParam.LoadFromVariant(value);
  return true;
}

void CFxRepos::GetAllExtraFieldDescriptorIDs(const TAppContext& AAppContext, const TGUID& AConnectionId,
                                             TStrings* AIDs) {
  ZRL_ASSERT(AIDs != nullptr);
  // Emptied before the backend is asked, so a failing call leaves no old ids behind.
  AIDs->Clear();
  for (const UnicodeString& id : RunWithoutSession(AAppContext, Op::GetKeys(ROOT, ExtraFieldsPath(AConnectionId))))
    AIDs->Add(id);
}

void CFxRepos::DeleteAllExtraFieldDescriptors(const TAppContext& AAppContext, const TGUID& AConnectionId) {
  TReposPath path = ExtraFieldsPath(AConnectionId);
  // DeleteKey takes the parent path and the key's name apart: the last part, "EXTRAFIELDS", is
  // split off and the path then ends at the connection's id. The connection's own key stays.
  UnicodeString area = path.back();
  path.pop_back();
  Run::Op(AAppContext, Maybe::Nothing<TSessionConnectionItem>(), Op::DeleteKey(ROOT, path, area));
}

UnicodeString CFxRepos::RepoGetExtraFieldsStamp(const TAppContext& AAppContext, const TGUID& AConnectionId) {
  return VarToStr(RunWithoutSession(AAppContext, Op::ReadValue(ROOT, ExtraFieldsPath(AConnectionId), u"stamp")));
}

// Overwrites the single "stamp" value next to the descriptors' keys; deleting the area removes it
// as well.
void CFxRepos::RepoSetExtraFieldsStamp(const TAppContext& AAppContext, const TGUID& AConnectionId,
                                       const UnicodeString& AStamp) {
  Run::Op(AAppContext, Maybe::Nothing<TSessionConnectionItem>(),
          Op::WriteValue(ROOT, ExtraFieldsPath(AConnectionId), u"stamp", Variant(AStamp)));
}

/*
 * Walks a folder tree depth first with POSIX directory calls and hands each entry that is not a
 * folder to a query handler, which may refuse it, then to the add handler. One status field
 * governs the object: idle permits a new walk and changed settings, active marks a walk under way,
 * and terminated stops every level of the recursion at its next loop test. Handlers run
 * synchronously inside the walk. The rest publishes options, root and events for streaming,
 * converting typed events to and from untyped method pointers.
 */
#include "iZRLScope.h"
#include "uZCLFileIterator.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <memory>

namespace {

// Packs the year since 1980, month and day into the high 16 bits and the time into the low 16.
// 2024-03-05 14:30:10 gives date 22629 and time 29637. Years before 1980 give 0; from 2044 the top
// bit is set and the result is negative.
int32_t PackedLocalTime(time_t t) {
  struct tm tm{};
  if (!localtime_r(&t, &tm) || tm.tm_year < 80) return 0;
  uint32_t date = static_cast<uint32_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  uint32_t time = static_cast<uint32_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  return static_cast<int32_t>((date << 16) | time);
}

struct TDirCloser {
  void operator()(DIR* d) const { ::closedir(d); }
};

}  // namespace

TZCLCustFileIterator::TZCLCustFileIterator(TComponent* AOwner) : TComponent(AOwner) {}

void TZCLCustFileIterator::Iterate() {
  // Thrown before the status is touched, so a handler that calls Iterate during a walk does not
  // reset the walk it runs in.
  if (!IsIdle()) throw EZCLFileIteratorError(SZCLFileIteratorBusy);
  if (!FOnAddFile && !FOnAddFileQuery) return;
  FStatus = fsActive;
  try {
    // Inside the try, so a failing activate handler still leads to terminate. A Cancel made there
    // leaves the loop test false at once: nothing is handed over.
    DoActivate();
    IterateFolder(FRootFolder);
  } catch (...) {
    {
      // The status stays non-idle while the terminate handler runs and returns to idle even when
      // that handler throws; otherwise the object would stay busy for good.
      TZvScopeExit atEnd([&] { FStatus = fsIdle; });
      DoTerminate();
    }
    throw;
  }
  TZvScopeExit atEnd([&] { FStatus = fsIdle; });
  DoTerminate();
}

void TZCLCustFileIterator::Cancel() {
  // Ignored while idle: only Iterate restores fsIdle, so a stray fsTerminated would block every
  // later walk.
  if (FStatus == fsActive) FStatus = fsTerminated;
}

void TZCLCustFileIterator::IterateFolder(const UnicodeString& AFolder) {
  // A relative root would be the working folder's: walked never.
  if (AFolder.empty() || AFolder[0] != u'/') return;
  UnicodeString folder = AFolder;
  if (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
  const std::string path = U8(folder);
  std::unique_ptr<DIR, TDirCloser> dir(::opendir(path.empty() ? "/" : path.c_str()));
  if (!dir) return;  // a folder that cannot be listed ends its part of the walk
  // Empty for the root folder, so its entries are named "/etc" and not "//etc".
  const UnicodeString prefix = folder == u"/" ? UnicodeString() : folder;
  while (FStatus != fsTerminated) {
    struct dirent* e = ::readdir(dir.get());
    if (!e) break;
    const std::string name8 = e->d_name;
    if (name8 == "." || name8 == "..") continue;
    const std::string full8 = path + "/" + name8;
    struct stat ls{};
    if (::lstat(full8.c_str(), &ls) != 0) continue;  // gone meanwhile
    // For a link, size, time and mode come from its target; only a dangling link is described by
    // its own data.
    struct stat st = ls;
    const bool link = S_ISLNK(ls.st_mode);
    if (link && ::stat(full8.c_str(), &st) != 0) st = ls;  // a dangling link is a file of its own
    const UnicodeString name = U16(name8);
    if (S_ISDIR(st.st_mode)) {
      // Folders are never handed over; links to folders are not followed.
      if (!link && name8[0] != '.' && FOptions.Contains(fiRecurseFolders)) IterateFolder(prefix + u"/" + name);
      continue;
    }
    TZCLFileInfo info;
    if (FOptions.Contains(fiDetails)) {
      // The cast wraps: a 3 GiB file gives -1073741824 and a 4 GiB file gives 0.
      info.Size = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(st.st_size)));
      info.Time = PackedLocalTime(st.st_mtime);
      int32_t attr = faArchive;
      if (!(st.st_mode & S_IWUSR)) attr |= faReadOnly;
      if (name8[0] == '.') attr |= faHidden;
      if (link) attr |= faSymLink;
      info.Attr = attr;
    }
    const UnicodeString handed = FOptions.Contains(fiPath) ? prefix + u"/" + name : name;
    // Starts true, so without a query handler every file reaches the add handler.
    bool canAdd = true;
    DoAddFileQuery(handed, info, canAdd);
    if (canAdd) DoAddFile(handed, info);
  }
}

void TZCLCustFileIterator::DoAddFile(const UnicodeString& FileName, const TZCLFileInfo& FileInfo) {
  if (FOnAddFile) FOnAddFile(this, FileName, FileInfo);
}

void TZCLCustFileIterator::DoAddFileQuery(const UnicodeString& FileName, const TZCLFileInfo& FileInfo, bool& CanAdd) {
  if (FOnAddFileQuery) FOnAddFileQuery(this, FileName, FileInfo, CanAdd);
}

void TZCLCustFileIterator::DoActivate() {
  if (FOnActivate) FOnActivate(this);
}

void TZCLCustFileIterator::DoTerminate() {
  if (FOnTerminate) FOnTerminate(this);
}

void TZCLFileIterator::CheckCanChange() {
  if (!IsIdle() && !ComponentState().Contains(csLoading))
    throw EZCLFileIteratorError(SZCLFileIteratorChangeWhileActive);
}

void TZCLFileIterator::SetOptions(TZCLFileIteratorOptions Value) {
  CheckCanChange();
  FOptions = Value;
}

void TZCLFileIterator::SetRootFolder(const UnicodeString& Value) {
  CheckCanChange();
  FRootFolder = Value;
}

namespace {

template <class TEvent>
TMethod FileEventMethod(const TEvent& AEvent) {
  const auto& m = AEvent.Method();
  return TMethod{reinterpret_cast<void*>(m.Code), m.Data};
}

template <class TEvent>
TEvent FileEventOf(const TMethod& AMethod) {
  using M = typename TEvent::TMethodType;
  // A null code pointer becomes an empty event, which the walk's handler tests treat as unset.
  return AMethod.Code ? TEvent(M{reinterpret_cast<typename M::TCode>(AMethod.Code), AMethod.Data}) : TEvent();
}

const TZvEnumInfo& FileIteratorOptionInfo() {
  static const TZvEnumInfo info{u"TZCLFileIteratorOption", {u"fiPath", u"fiDetails", u"fiRecurseFolders"}};
  return info;
}

}  // namespace

void uZCLFileIteratorInitialization() {
  if (ZvClassInfo<TZCLFileIterator>()) return;
  using T = TZCLFileIterator;
  // Registered first, because the next builder looks this class up as its parent.
  TZvClassBuilder<TZCLCustFileIterator>(u"TZCLCustFileIterator", ZvClassInfo<TComponent>());
  // Options are always stored; while loading, the setters accept values
  // even in a walk.
  TZvClassBuilder<T>(u"TZCLFileIterator", ZvClassInfo<TZCLCustFileIterator>())
      .Owned()
      .SetProp(u"Options", &FileIteratorOptionInfo(), &T::Options, &T::SetOptions)
      .Prop(u"RootFolder", &T::RootFolder, &T::SetRootFolder)
      .Default(UnicodeString(u"C:"))
      .MethodProp(
          u"OnAddFile", [](T* o) { return FileEventMethod(o->OnAddFile()); },
          [](T* o, const TMethod& m) { o->SetOnAddFile(FileEventOf<TZCLAddFileEvent>(m)); })
      .MethodProp(
          u"OnAddFileQuery", [](T* o) { return FileEventMethod(o->OnAddFileQuery()); },
          [](T* o, const TMethod& m) { o->SetOnAddFileQuery(FileEventOf<TZCLAddFileQueryEvent>(m)); })
      .MethodProp(
          u"OnActivate", [](T* o) { return FileEventMethod(o->OnActivate()); },
          [](T* o, const TMethod& m) { o->SetOnActivate(FileEventOf<TZCLNotifyEvent>(m)); })
      .MethodProp(
          u"OnTerminate", [](T* o) { return FileEventMethod(o->OnTerminate()); },
          [](T* o, const TMethod& m) { o->SetOnTerminate(FileEventOf<TZCLNotifyEvent>(m)); });
  RegisterClass(ZvClassInfo<T>());
}

void uZCLFileIteratorFinalization() {}

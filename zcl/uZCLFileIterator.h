// A non-visual component that walks every file below a root folder, depth
// first, and hands each one to its handlers, which may filter and collect
// them. The walk runs on the caller's thread; a handler may stop it with
// Cancel. Names use "/"; folders whose name begins with "." are not
// entered and symbolic links to folders are not followed. Only an absolute
// root is walked: the default "C:" (a drive of the platform) and any other
// relative root walk nothing, never the working folder. The component
// streams with its form: Options, RootFolder and its events by the names of
// the root's methods.
#pragma once

#include <functional>

#include "Classes.h"
#include "NotifyMethod.h"
#include "TypInfo.h"

ZRL_DECLARE_EXCEPTION(EZCLFileIteratorError, Exception);

inline constexpr const char16_t* SZCLFileIteratorBusy =
    u"Vyhled\u00e1v\u00e1n\u00ed soubor\u016f nen\u00ed v t\u00e9to chv\u00edli dostupn\u00e9, zkuste je spustit "
    u"pozd\u011bji.";
inline constexpr const char16_t* SZCLFileIteratorChangeWhileActive =
    u"Nelze m\u011bnit nastaven\u00ed v pr\u016fb\u011bhu vyhled\u00e1v\u00e1n\u00ed, zkuste zm\u011bnu prov\u00e9st "
    u"pozd\u011bji.";

enum TZCLFileIteratorOption { fiPath, fiDetails, fiRecurseFolders };
using TZCLFileIteratorOptions = TSet<TZCLFileIteratorOption>;
enum TZCLFileIteratorStatus { fsIdle, fsActive, fsTerminated };

// File attributes as the platform numbers them.
enum : int32_t { faReadOnly = 0x01, faHidden = 0x02, faSysFile = 0x04, faDirectory = 0x10, faArchive = 0x20,
                 faSymLink = 0x400, faAnyFile = 0x1FF };

struct TZCLFileInfo {
  int32_t Size = 0;  // the low 32 bits of the size
  int32_t Time = 0;  // packed local date and time (2-second steps)
  int32_t Attr = 0;
};

using TZCLAddFileEvent = TZvEvent<void(TObject* Sender, const UnicodeString& FileName, const TZCLFileInfo& FileInfo)>;
using TZCLAddFileQueryEvent =
    TZvEvent<void(TObject* Sender, const UnicodeString& FileName, const TZCLFileInfo& FileInfo, bool& CanAdd)>;
using TZCLNotifyEvent = TZvNotifyEvent;

class TZCLCustFileIterator : public TComponent {
 public:
  explicit TZCLCustFileIterator(TComponent* AOwner);

  // Runs a walk of RootFolder: refused while one runs; nothing without an
  // add handler; otherwise activate, the walk and always terminate.
  void Iterate();
  void Cancel();
  TZCLFileIteratorStatus Status() const { return FStatus; }
  bool IsIdle() const { return FStatus == fsIdle; }

 protected:
  virtual void IterateFolder(const UnicodeString& Folder);
  virtual void DoAddFile(const UnicodeString& FileName, const TZCLFileInfo& FileInfo);
  virtual void DoAddFileQuery(const UnicodeString& FileName, const TZCLFileInfo& FileInfo, bool& CanAdd);
  virtual void DoActivate();
  virtual void DoTerminate();

  TZCLFileIteratorOptions FOptions{fiPath, fiDetails, fiRecurseFolders};
  TZCLFileIteratorStatus FStatus = fsIdle;
  UnicodeString FRootFolder = u"C:";
  TZCLAddFileEvent FOnAddFile;
  TZCLAddFileQueryEvent FOnAddFileQuery;
  TZCLNotifyEvent FOnActivate;
  TZCLNotifyEvent FOnTerminate;
};

class TZCLFileIterator : public TZCLCustFileIterator {
 public:
  using TZCLCustFileIterator::TZCLCustFileIterator;

  TZCLFileIteratorOptions Options() const { return FOptions; }
  // Both accepted only while idle or loading.
  void SetOptions(TZCLFileIteratorOptions Value);
  const UnicodeString& RootFolder() const { return FRootFolder; }
  void SetRootFolder(const UnicodeString& Value);
  const TZCLAddFileEvent& OnAddFile() const { return FOnAddFile; }
  void SetOnAddFile(TZCLAddFileEvent e) { FOnAddFile = std::move(e); }
  const TZCLAddFileQueryEvent& OnAddFileQuery() const { return FOnAddFileQuery; }
  void SetOnAddFileQuery(TZCLAddFileQueryEvent e) { FOnAddFileQuery = std::move(e); }
  const TZCLNotifyEvent& OnActivate() const { return FOnActivate; }
  void SetOnActivate(TZCLNotifyEvent e) { FOnActivate = std::move(e); }
  const TZCLNotifyEvent& OnTerminate() const { return FOnTerminate; }
  void SetOnTerminate(TZCLNotifyEvent e) { FOnTerminate = std::move(e); }

 private:
  void CheckCanChange();
};

// Publishes a method of the root class T (registered already) as a handler
// of the file events by name, so a stream binds OnAddFile or OnAddFileQuery
// to it (TZvClassBuilder::Method does the same for notify handlers).
template <class TEvent, class T, auto M>
void ZCLPublishFileEventMethod(const UnicodeString& AName) {
  TZvClassRef known = ZvClassInfo<T>();
  if (!known) throw EZCLFileIteratorError(Format(u"Class %s is not registered", {AsciiToString(typeid(T).name())}));
  TZvClassInfo& info = ZvRegisterClassInfo(typeid(T), known->ClassName, known->Parent);
  info.Methods.emplace_back(AName, +[](TObject* o) {
    auto m = TEvent::TMethodType::template Bind<T, M>(static_cast<T*>(o));
    return TMethod{reinterpret_cast<void*>(m.Code), m.Data};
  });
}

// Registers the iterator's class information (once).
void uZCLFileIteratorInitialization();
void uZCLFileIteratorFinalization();

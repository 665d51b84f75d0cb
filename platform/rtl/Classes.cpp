/*
 * Moves bytes through streams and keeps the ownership links between components and between
 * collections and their items. The stream helpers are built on the virtual Read, Write and Seek,
 * so a new stream kind gets whole-buffer transfers and copying from those three. Components and
 * collections hold raw pointers in lists that both ends must keep in step: a destructor unlinks
 * its object, and the teardown loops rely on that. Loading brackets stand on a per-thread stack
 * that the component constructor consults. Errors that cannot leave a bracket's destructor go to
 * the process-wide exception handler, whose state one mutex guards.
 */
#include "Classes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "WholeFile.h"

// Finds the size by seeking to the end and back, so the position moves for a moment and is then
// restored. A stream that knows its size overrides this.
int64_t TStream::GetSize() {
  int64_t pos = Seek(0, soCurrent);
  int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

// A stream that does not override this ignores the request silently.
void TStream::SetSize(int64_t) {}

// Read may deliver less than asked, so the loop goes on until count bytes have arrived. A result
// of zero or less before that raises EReadError, with the bytes read so far already in the buffer.
void TStream::ReadBuffer(void* buffer, int64_t count) {
  auto* p = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    // Read takes a 32-bit count, so a larger request goes in pieces of at most 1 GiB: 2.5 GiB
    // takes at least three calls, asking for 1, 1 and 0.5 GiB.
    int32_t chunk = count > 0x40000000 ? 0x40000000 : static_cast<int32_t>(count);
    int32_t got = Read(p, chunk);
    if (got <= 0) throw EReadError(SReadError);
    p += got;
    count -= got;
  }
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  auto* p = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    int32_t chunk = count > 0x40000000 ? 0x40000000 : static_cast<int32_t>(count);
    int32_t put = Write(p, chunk);
    // A Write that reports failure as zero, as the file stream's does, becomes an exception here.
    // Without this test the loop would never end.
    if (put <= 0) throw EWriteError(SWriteError);
    p += put;
    count -= put;
  }
}

// A count of 0 rewinds the source and copies all of it, while any other count copies from the
// source's current position. The bytes land at this stream's current position. A source that runs
// out early raises EReadError, and the pieces copied before that stay written.
int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  int64_t total = count;
  // The buffer is as large as the copy needs, up to 1 MiB: 2.5 MiB goes in rounds of 1, 1 and 0.5
  // MiB. An empty source gets a one-byte buffer, skips the loop and returns 0.
  std::vector<uint8_t> buf(static_cast<size_t>(std::min<int64_t>(count > 0 ? count : 1, 1 << 20)));
  while (count > 0) {
    int32_t n = static_cast<int32_t>(std::min<int64_t>(count, static_cast<int64_t>(buf.size())));
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    count -= n;
  }
  return total;
}

// ---------------------------------------------------------------------------

TFileStream::TFileStream(const UnicodeString& fileName, uint16_t mode) : FFileName(fileName) {
  std::string path = StringToUTF8(fileName);
  // Only the high byte decides on creation, so fmCreate may be combined with share bits: 0xFF20 &
  // 0xFF00 is still 0xFF00.
  if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
    FHandle = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0)
      throw EFCreateError(Format(SFCreateErrorEx, {fileName, UTF8ToString(std::strerror(errno))}));
    return;
  }
  int flags = O_CLOEXEC;
  // The low two bits choose the access. The share flags 0x20 and 0x40 lie outside them and have no
  // effect here, and a mode with neither write bit opens for reading.
  switch (mode & 0x3) {
    case fmOpenWrite:
      flags |= O_WRONLY;
      break;
    case fmOpenReadWrite:
      flags |= O_RDWR;
      break;
    default:
      flags |= O_RDONLY;
  }
  FHandle = ::open(path.c_str(), flags);
  if (FHandle < 0) throw EFOpenError(Format(SFOpenErrorEx, {fileName, UTF8ToString(std::strerror(errno))}));
  struct stat st{};
  // POSIX lets a directory be opened for reading, and only later reads would fail. It is turned
  // away here, and closed by hand because a constructor that throws never runs its own destructor.
  if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(FHandle);
    FHandle = -1;
    throw EFOpenError(Format(SFOpenErrorEx, {fileName, UTF8ToString(std::strerror(EISDIR))}));
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

// A read the system refuses raises the read error with its reason: taken
// for the end of the file, it would let a loader take a cut file for a
// whole one and answer success.
int32_t TFileStream::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  ssize_t n;
  do {
    n = ::read(FHandle, buffer, static_cast<size_t>(count));
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    // Copied at once, since the calls that build the message may change errno.
    const int error = errno;
    throw EReadError(Format(SZvFileReadError, {FFileName, ZvSystemErrorText(error)}));
  }
  return static_cast<int32_t>(n);
}

// Unlike Read, a refused write does not raise here but returns 0, and a full disk may also give a
// short count. Callers that need every byte written use WriteBuffer, which raises EWriteError.
int32_t TFileStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  ssize_t n;
  do {
    n = ::write(FHandle, buffer, static_cast<size_t>(count));
  } while (n < 0 && errno == EINTR);
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : (origin == soCurrent ? SEEK_CUR : SEEK_END);
  off_t r = ::lseek(FHandle, static_cast<off_t>(offset), whence);
  // A refused seek returns -1 and raises nothing.
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

void TFileStream::SetSize(int64_t newSize) {
  if (::ftruncate(FHandle, static_cast<off_t>(newSize)) != 0) throw EStreamError(u"Stream size error");
  // ftruncate leaves the file position alone. After a cut it is pulled back to the new end, as a
  // later write past the end would leave a gap of zeros.
  if (Position() > newSize) Seek(newSize, soBeginning);
}

void TFileStream::Flush() {
  if (FHandle >= 0 && ::fsync(FHandle) != 0) throw EWriteError(SWriteError);
}

// ---------------------------------------------------------------------------

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
  // Seek accepts any position, so one before the start or past the end is caught here and reads as
  // the end of the data.
  if (count <= 0 || FPos < 0 || FPos >= static_cast<int64_t>(FData.size())) return 0;
  int64_t n = std::min<int64_t>(count, static_cast<int64_t>(FData.size()) - FPos);
  std::memcpy(buffer, FData.data() + FPos, static_cast<size_t>(n));
  FPos += n;
  return static_cast<int32_t>(n);
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
  if (count <= 0 || FPos < 0) return 0;
  int64_t end = FPos + count;
  // Writing past the end grows the data, and resize fills any gap with zeros: with 4 bytes held
  // and the position at 10, writing 3 bytes gives a size of 13 with bytes 4 to 9 zero.
  if (end > static_cast<int64_t>(FData.size())) FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPos, buffer, static_cast<size_t>(count));
  FPos = end;
  return count;
}

// The position is not checked against the data. Read and Write deal with one out of range, so
// seeking past the end does not grow the stream by itself.
int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning:
      FPos = offset;
      break;
    case soCurrent:
      FPos += offset;
      break;
    case soEnd:
      FPos = static_cast<int64_t>(FData.size()) + offset;
      break;
  }
  return FPos;
}

void TMemoryStream::SetSize(int64_t newSize) {
  if (newSize < 0) newSize = 0;
  FData.resize(static_cast<size_t>(newSize));
  if (FPos > newSize) FPos = newSize;
}

// Takes the whole source from its start, wherever it stood, replaces the former content and leaves
// this stream at position 0.
void TMemoryStream::LoadFromStream(TStream& s) {
  s.SetPosition(0);
  int64_t n = s.Size();
  FData.assign(static_cast<size_t>(n), 0);
  if (n) s.ReadBuffer(FData.data(), n);
  FPos = 0;
}

// Writes everything from the first byte, whatever this stream's position, which stays as it was.
// The target receives it at its own current position.
void TMemoryStream::SaveToStream(TStream& s) {
  if (!FData.empty()) s.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TMemoryStream::LoadFromFile(const UnicodeString& fileName) {
  TFileStream f(fileName, fmOpenRead);
  LoadFromStream(f);
}

void TMemoryStream::SaveToFile(const UnicodeString& fileName) {
  // Whole or not at all: a save that fails midway (a full disk) leaves the
  // file that was there before.
  TWholeFileStream::WriteFile(fileName, FData.data(), FData.size());
}

int32_t TPointerStream::Read(void* buffer, int32_t count) {
  if (count <= 0 || FPos < 0 || FPos >= FSize) return 0;
  int64_t n = std::min<int64_t>(count, FSize - FPos);
  std::memcpy(buffer, FData + FPos, static_cast<size_t>(n));
  FPos += n;
  return static_cast<int32_t>(n);
}

int64_t TPointerStream::Seek(int64_t offset, TSeekOrigin origin) {
  FPos = origin == soBeginning ? offset : (origin == soCurrent ? FPos + offset : FSize + offset);
  return FPos;
}

// ---------------------------------------------------------------------------
// Persistent objects

void TPersistent::Assign(TPersistent* Source) {
  if (Source)
    Source->AssignTo(this);
  else
    AssignError(nullptr);
}

// The end of the chain begun by Assign: the target did not know the source, and the source does
// not know the target. The call goes back to Dest so that the message names the source first and
// the target second.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  UnicodeString sourceName = Source ? Source->ClassName() : UnicodeString(u"nil");
  throw EConvertError(Format(SAssignError, {sourceName, ClassName()}));
}

UnicodeString TPersistent::GetNamePath() {
  UnicodeString result = ClassName();
  if (TPersistent* owner = GetOwner()) {
    UnicodeString s = owner->GetNamePath();
    // An owner with an empty path, such as a component without a name, adds nothing, so the result
    // is the class name without a leading dot.
    if (!s.empty()) result = s + u"." + result;
  }
  return result;
}

// ---------------------------------------------------------------------------
// The application's exception handler

namespace {
// Guards the handler, the last recorded message and the count, which any thread may reach.
std::mutex gHandlerLock;
TApplicationExceptionHandler gHandler;
UnicodeString gLastHandled;
int gHandledCount = 0;
// The loading brackets standing on this thread, innermost last.
thread_local std::vector<TComponentLoading*> tLoading;
}  // namespace

void SetApplicationExceptionHandler(TApplicationExceptionHandler Handler) {
  std::lock_guard<std::mutex> l(gHandlerLock);
  gHandler = std::move(Handler);
}

// Rethrows the exception being handled to learn its type, so it must run inside a catch block;
// elsewhere the bare throw ends the program. The installed handler gets only exceptions derived
// from std::exception, and anything else is recorded as unknown.
void ApplicationHandleException(TObject* Sender) {
  TApplicationExceptionHandler h;
  {
    std::lock_guard<std::mutex> l(gHandlerLock);
    // The handler is copied and then called without the lock, so it may itself install another
    // handler or ask for the last exception. The mutex is not recursive, and holding it would
    // deadlock there.
    h = gHandler;
  }
  try {
    throw;
  } catch (const std::exception& e) {
    if (h) {
      h(Sender, e);
      return;
    }
    std::lock_guard<std::mutex> l(gHandlerLock);
    gLastHandled = ExceptionClassName(e) + u": " + ExceptionMessage(e);
    ++gHandledCount;
  } catch (...) {
    std::lock_guard<std::mutex> l(gHandlerLock);
    gLastHandled = u"Exception: unknown";
    ++gHandledCount;
  }
}

UnicodeString LastHandledException() {
  std::lock_guard<std::mutex> l(gHandlerLock);
  return gLastHandled;
}

int HandledExceptionCount() {
  std::lock_guard<std::mutex> l(gHandlerLock);
  return gHandledCount;
}

// ---------------------------------------------------------------------------
// Components

bool IsValidIdent(StringView Ident) {
  auto alpha = [](Char c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
  if (Ident.empty() || !alpha(Ident[0])) return false;
  for (Char c : Ident.substr(1))
    if (!alpha(c) && !(c >= u'0' && c <= u'9')) return false;
  return true;
}

// Runs before any derived constructor, so the owner's Notification sees a newcomer that is still a
// plain TComponent without a name. The component joins only the innermost loading bracket on this
// thread.
TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
  if (!tLoading.empty()) tLoading.back()->Add(this);
}

// The state is marked first, so everybody told later can see csDestroying. Free-notification peers
// hear of the end while the owned components still exist, and the owner is told last. Derived
// destructors have already run, so virtual calls on this object reach the versions of this class.
TComponent::~TComponent() {
  Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Free() {
  // With a plain delete the derived destructors run before the base sets csDestroying. Marking
  // first lets them see it.
  Destroying();
  delete this;
}

void TComponent::Destroying() {
  // Ends the recursion at a branch already marked, so repeated calls from Free, the destructor and
  // the owner cost little.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) throw EListError(Format(SListIndexError, {Index}));
  return FComponents[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  const auto& l = FOwner->FComponents;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == this) return static_cast<int>(i);
  return -1;
}

// Value is clamped to the list, so a large one moves the component to the end. The final position
// is Value itself: in A, B, C, D, moving B to 2 gives A, C, B, D.
void TComponent::SetComponentIndex(int Value) {
  if (!FOwner) return;
  int cur = ComponentIndex();
  auto& l = FOwner->FComponents;
  int count = static_cast<int>(l.size());
  if (Value < 0) Value = 0;
  if (Value >= count) Value = count - 1;
  if (cur < 0 || Value == cur) return;
  l.erase(l.begin() + cur);
  l.insert(l.begin() + Value, this);
}

void TComponent::SetSubComponent(bool IsSubComponent) {
  if (IsSubComponent)
    FComponentStyle.Include(csSubComponent);
  else
    FComponentStyle.Exclude(csSubComponent);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  if (SetChildren)
    for (TComponent* c : FComponents) c->SetDesigning(Value);
}

// An empty name is allowed and is never checked for duplicates. The owner judges the change before
// anything is stored, so a refused name leaves the old one in place.
void TComponent::SetName(const UnicodeString& NewName) {
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName)) throw EComponentError(Format(SInvalidName, {NewName}));
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  ChangeName(NewName);
}

void TComponent::ValidateRename(TComponent* AComponent, StringView CurName, StringView NewName) {
  // Names that differ only in case count as the same, so "button1" can become "Button1" without
  // clashing with itself. Only a component already owned here is checked, which is why
  // InsertComponent looks for duplicates on its own.
  if (AComponent && !SameText(CurName, NewName) && AComponent->FOwner == this && FindComponent(NewName))
    throw EComponentError(Format(SDuplicateName, {UnicodeString(NewName)}));
}

TComponent* TComponent::FindComponent(StringView AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, AName)) return c;
  return nullptr;
}

// All checks come before Insert, so a refused component is not linked. The notification comes
// after it, so handlers find the newcomer in the list with its owner set.
void TComponent::InsertComponent(TComponent* AComponent) {
  AComponent->ValidateContainer(this);
  ValidateInsert(AComponent);
  ValidateRename(AComponent, u"", AComponent->FName);
  // Names stay unique under an owner also for a named newcomer.
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
    throw EComponentError(Format(SDuplicateName, {AComponent->FName}));
  Insert(AComponent);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  ValidateRename(AComponent, AComponent->FName, u"");
  // Sent before the unlinking, so the leaving component still has its owner and its place in the
  // list while the others drop their references to it, and it hears the news too.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  auto& l = FComponents;
  // Owned components go last created first, so the one leaving is usually at the back and the
  // search is skipped.
  if (!l.empty() && l.back() == AComponent)
    l.pop_back();
  else
    for (auto it = l.begin(); it != l.end(); ++it)
      if (*it == AComponent) {
        l.erase(it);
        break;
      }
  AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  // Last created first; each leaves the list (and tells its siblings) as
  // it goes.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    // Unlinking first clears FOwner, so the destructor of c does not call RemoveComponent and tell
    // everybody a second time.
    Remove(c);
    // Siblings still here hear of it as the owner's Notification would
    // tell them; the owner itself is past its own overrides.
    TComponent::Notification(c, opRemove);
    c->Destroying();
    delete c;
  }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Walks backwards because a handler may free components: removing the current one or a later one
  // does not shift those still to be visited.
  for (int i = ComponentCount() - 1; i >= 0; --i) {
    if (i >= ComponentCount()) continue;  // a handler freed some
    FComponents[static_cast<size_t>(i)]->Notification(AComponent, Operation);
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Two components under the same owner already hear of each other through its Notification, so
  // only other pairs are entered in the lists.
  if (!FOwner || AComponent->FOwner != FOwner) {
    bool known = false;
    for (TComponent* c : FFreeNotifies)
      if (c == AComponent) known = true;
    if (!known) {
      // Entered before the call to the peer, which enters this one and calls back. That third call
      // finds the peer known, and the recursion ends.
      FFreeNotifies.push_back(AComponent);
      AComponent->FreeNotification(this);
    }
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  for (auto it = FFreeNotifies.begin(); it != FFreeNotifies.end(); ++it)
    if (*it == AComponent) {
      FFreeNotifies.erase(it);
      break;
    }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveFreeNotifications() {
  while (!FFreeNotifies.empty()) {
    TComponent* peer = FFreeNotifies.back();
    peer->Notification(this, opRemove);
    // An override that skipped the base must not leave us looping.
    RemoveFreeNotification(peer);
  }
}

UnicodeString TComponent::GetNamePath() { return FName; }

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

// Each component comes before the ones it owns. The size is read anew each round, so components
// that Proc appends are visited too. Proc must not free the component it is given, as its own list
// is walked right afterwards.
void TComponent::ForEachOwned(const std::function<void(TComponent*)>& Proc) {
  for (size_t i = 0; i < FComponents.size(); ++i) {
    TComponent* c = FComponents[i];
    Proc(c);
    c->ForEachOwned(Proc);
  }
}

TComponentLoading::TComponentLoading(TComponent* Root) : FRoot(Root) {
  Add(Root);
  tLoading.push_back(this);
}

TComponentLoading::~TComponentLoading() {
  try {
    Finish();
  } catch (...) {
    ApplicationHandleException(FRoot);
  }
}

// A component counts once however often it is added, so Finish calls its Loaded once. The bracket
// keeps raw pointers, so what has joined must live until Finish or Abort.
void TComponentLoading::Add(TComponent* C) {
  if (!C) return;
  for (TComponent* c : FLoaded)
    if (c == C) return;
  C->FComponentState.Include(csLoading);
  C->FComponentState.Include(csReading);
  FLoaded.push_back(C);
}

// The bracket leaves the stack by search, so brackets need not end in the reverse order of their
// start. FDone is set first, which makes a later Finish or Abort, and the destructor, do nothing.
void TComponentLoading::Leave() {
  FDone = true;
  for (auto it = tLoading.begin(); it != tLoading.end(); ++it)
    if (*it == this) {
      tLoading.erase(it);
      break;
    }
  for (TComponent* c : FLoaded) c->FComponentState.Exclude(csReading);
}

void TComponentLoading::Finish() {
  if (FDone) return;
  // Comes before the Loaded calls, so components created inside a Loaded do not join this list
  // while it is being walked, and csReading is gone from every member by then.
  Leave();
  // Each Loaded clears its own csLoading: later ones still load meanwhile.
  for (TComponent* c : FLoaded) c->Loaded();
}

void TComponentLoading::Abort() {
  if (FDone) return;
  Leave();
  for (TComponent* c : FLoaded) c->FComponentState.Exclude(csLoading);
}

// ---------------------------------------------------------------------------
// Collections

TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

// Moving to another collection removes the item from the old one first and gives it a new ID in
// the new one. The constructor and destructor of an item use the same path, with only one of the
// two steps.
void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  const auto& l = FCollection->FItems;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == this) return static_cast<int>(i);
  return -1;
}

void TCollectionItem::SetIndex(int Value) {
  int cur = Index();
  if (cur >= 0 && cur != Value) {
    FCollection->MoveItem(cur, Value);
    Changed(true);
  }
}

void TCollectionItem::Changed(bool AllItems) {
  // Nothing is sent while an update bracket is open. The closing EndUpdate reports the whole
  // collection instead.
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

UnicodeString TCollectionItem::GetNamePath() {
  if (!FCollection) return ClassName();
  return Format(u"%s[%d]", {FCollection->GetNamePath(), Index()});
}

TCollection::TCollection(TCollectionItemClass ItemClass) : FItemClass(ItemClass) {}

// Deleting an item makes its destructor call RemoveItem, which shortens the list, so the loop
// ends. Clear relies on the same.
TCollection::~TCollection() {
  FUpdateCount = 1;  // no updates while tearing down
  while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Add() { return FItemClass(this); }

// The item is appended first and then moved, so its cnAdded notification comes while it still
// stands last.
TCollectionItem* TCollection::Insert(int Index) {
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(int Index) {
  TCollectionItem* item = Items(Index);
  // Sent while the item is still whole. The cnExtracting that follows comes from the item's base
  // destructor, when its derived part is gone.
  Notify(item, cnDeleting);
  delete item;
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  try {
    while (!FItems.empty()) delete FItems.back();
  } catch (...) {
    // Restores the count before the exception goes on; otherwise the collection would never report
    // a change again.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

// Brackets nest, and only the outermost reports: going from 2 to 1 is silent, from 1 to 0 calls
// Update once, whether or not anything changed.
void TCollection::EndUpdate() {
  --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format(SListIndexError, {Index}));
  return FItems[static_cast<size_t>(Index)];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* i : FItems)
    if (i->FID == ID) return i;
  return nullptr;
}

void TCollection::Exchange(int Index1, int Index2) {
  // Called only for their range checks, so a bad index raises before anything is swapped.
  Items(Index1);
  Items(Index2);
  std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
  Changed();
}

// NewIndex is the final position: in A, B, C, D, moving 1 to 3 gives A, C, D, B. One out of range
// raises an error and is not clamped, unlike a component's index. CurIndex must be valid already.
void TCollection::MoveItem(int CurIndex, int NewIndex) {
  int count = Count();
  if (NewIndex < 0 || NewIndex >= count) throw EListError(Format(SListIndexError, {NewIndex}));
  TCollectionItem* item = FItems[static_cast<size_t>(CurIndex)];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, item);
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  // IDs only grow and are not reused after a deletion or Clear, so an ID still names its item
  // after moves, where an index would not.
  Item->FID = FNextID++;
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // Sent while the item is still in the list, so a handler can read its index and collection.
  Notify(Item, cnExtracting);
  if (!FItems.empty() && FItems.back() == Item)
    FItems.pop_back();
  else
    for (auto it = FItems.begin(); it != FItems.end(); ++it)
      if (*it == Item) {
        FItems.erase(it);
        break;
      }
  Item->FCollection = nullptr;
  Changed();
}

void TCollection::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TCollection*>(Source)) {
    // Clearing would destroy the very items to be copied.
    if (src == this) return;
    BeginUpdate();
    try {
      Clear();
      // Each new item is of this collection's item class and copies its source through its own
      // Assign, so the two classes must know each other or the copy raises EConvertError. The
      // copies get new IDs.
      for (TCollectionItem* i : src->FItems) Add()->Assign(i);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

UnicodeString TCollection::GetNamePath() {
  TPersistent* owner = GetOwner();
  if (!owner) return ClassName();
  UnicodeString s = owner->GetNamePath();
  // A path needs both a named owner and a property name; lacking either, the class name stands in.
  if (s.empty()) return ClassName();
  if (FPropName.empty()) return ClassName();
  return s + u"." + FPropName;
}

// ---------------------------------------------------------------------------
// Bit list

void TBits::SetSize(int Value) {
  if (Value < 0) throw EBitsError(SBitsIndexError);
  FBits.resize(static_cast<size_t>(Value));
}

bool TBits::Get(int Index) const {
  if (Index < 0 || Index >= Size()) throw EBitsError(SBitsIndexError);
  return FBits[static_cast<size_t>(Index)];
}

void TBits::Set(int Index, bool Value) {
  if (Index < 0) throw EBitsError(SBitsIndexError);
  // Setting bit 10 of a 4-bit list makes its size 11, with bits 4 to 9 clear. Writing false past
  // the end grows the list as well.
  if (Index >= Size()) SetSize(Index + 1);
  FBits[static_cast<size_t>(Index)] = Value;
}

// For bits 1, 1, 0, 1 the result is 2. With all four set it is 4, an index that Get refuses but
// Set accepts by growing the list.
int TBits::OpenBit() const {
  for (size_t i = 0; i < FBits.size(); ++i)
    if (!FBits[i]) return static_cast<int>(i);
  return Size();
}

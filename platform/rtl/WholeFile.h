// A file written whole or not at all.
//
// The bytes go into a side file made fresh in the target's folder under a
// name of ".olvar-tmp-" and six random characters, created exclusively: a
// name another user planted there (a link to one of the victim's files
// above all) is never opened, only skipped. The side file takes the
// target's name in Commit, once it is complete and on disk; a writer
// dropped before (an exception on the way) removes it, and the target is
// left as it was. A run killed meanwhile leaves a side file that the
// cleaners of stale ".olvar-tmp-" files recognise.
#pragma once

#include <string>

#include "Classes.h"

class TWholeFileStream : public TStream {
 public:
  // APermissions: the mode of a new file, less the umask. A file that is
  // replaced keeps its own mode, narrowed to APermissions.
  explicit TWholeFileStream(const UnicodeString& AFileName, unsigned APermissions = 0666);
  ~TWholeFileStream() override;
  TWholeFileStream(const TWholeFileStream&) = delete;
  TWholeFileStream& operator=(const TWholeFileStream&) = delete;

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;

  const UnicodeString& FileName() const { return FFileName; }
  int Handle() const { return FHandle; }
  const std::string& SidePath() const { return FSide; }

  // Puts the finished file in the target's place, over a file there.
  void Commit();
  // The same, but never over an existing file: false when the name is
  // taken (the side file is removed then, the other file kept).
  bool CommitNoReplace();
  // Gives up: the side file goes, the target stays as it was.
  void Discard();

  // The system's error code of the last failure on this thread, for
  // callers that word the failure their own way.
  static int LastError();
  // The system's error code of a write that failed (0 while none has): a
  // caller whose copy stopped there words why.
  int WriteError() const { return FError; }

  // One call for a whole buffer.
  static void WriteFile(const UnicodeString& AFileName, const void* AData, size_t ACount,
                        unsigned APermissions = 0666);
  static void WriteFile(const UnicodeString& AFileName, const TBytes& AData, unsigned APermissions = 0666) {
    WriteFile(AFileName, AData.data(), AData.size(), APermissions);
  }

 private:
  bool Finish(bool AReplace);
  [[noreturn]] void Fail(int AErrno);

  UnicodeString FFileName;
  std::string FTarget;
  std::string FFolder;
  std::string FSide;
  unsigned FPermissions;
  int FHandle = -1;
  int FError = 0;
};

// The process's umask, read without setting it (another thread may be
// creating files at this moment).
unsigned ProcessUmask();

// Gives ASource the name ATarget, never over an existing file: 0, EEXIST
// when the name is taken, or another errno. File systems without an
// exclusive rename fall back on a hard link, then on an exclusive claim of
// the name.
int RenameNoReplace(const char* ASource, const char* ATarget);

// The operating system's reason for an error number in the user's words,
// for the errors file operations meet (a full disk, a read-only one, no
// right, a missing folder, ...); others in the system's own text.
UnicodeString ZvSystemErrorText(int AErrno);
// A read of a file the system refused: the file, then the reason above.
inline constexpr const char16_t* SZvFileReadError = u"Soubor %s nelze přečíst: %s";

// Whole-or-nothing files in a folder other runs write into as well: a file
// appears under its name complete or not at all, and never in place of a
// file that is already there (unless the user agreed to replace it).
#pragma once

#include <string>

#include "SysUtils.h"

// The name was free when it was chosen, but another run took it before
// this one could publish its file.
class EZvHBDFileExists : public Exception {
 public:
  using Exception::Exception;
};

// Writes the bytes under AFileName. Without AReplace an existing file is
// never replaced: EZvHBDFileExists says the name is taken, nothing was
// written. Other failures raise EFCreateError / EWriteError with their
// cause. The file gets the mode 0666 less the process's umask.
void HBDPublishFile(const UnicodeString& AFileName, const TBytes& ABytes, bool AReplace);

// Nameless temporary files (O_TMPFILE) are used where the file system has
// them; off, every write takes the named way below, as on a file system
// without them (the tests take both ways).
void HBDUseNamelessTempFiles(bool AUse);

// Temporary files, where the system cannot make nameless ones, are named
// ".olvar-tmp-XXXXXX" in the target folder; a run killed while writing
// leaves one behind, and each later write into the folder removes those
// older than an hour.
inline constexpr const char* kHBDTempPrefix = ".olvar-tmp-";
inline constexpr int kHBDStaleTempSeconds = 3600;
void HBDRemoveStaleTempFiles(const std::string& AFolder);

// The mode of a created file that others may read as the umask allows.
unsigned HBDCreateMode();

// Writes all bytes to the open file or raises EWriteError naming the file
// and the cause (a full disk said as such).
void HBDWriteAll(int AFd, const uint8_t* AData, size_t ACount, const UnicodeString& AFileName);

// The system's reason for an error number, in the user's words where the
// driver has them.
UnicodeString HBDSystemErrorText(int AErrno);

// The largest statement a receive takes, as a file or as an archive entry.
// The answer crosses the exports as at most 2 GiB of UTF-16 text, and a
// statement row of some 70 input bytes becomes about 1.1 KB of it (16 times
// as much), so no statement beyond 2 GiB / 16 = 128 MiB can be answered;
// the receive holds about 5 bytes per input byte at its peak, so the
// largest one needs some 650 MB, not the 4 GB a 1 GiB statement would.
inline constexpr int64_t kHBDMaxStatementBytes = int64_t(128) << 20;
// Raises EReadError saying the file is over the limit.
void HBDCheckStatementSize(const UnicodeString& AFileName, int64_t ASize);

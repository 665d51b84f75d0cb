// Whole-or-nothing files in a folder other runs write into as well: a file
// appears under its name complete or not at all, and never in place of a
// file that is already there (unless the user agreed to replace it).
#pragma once

#include <memory>
#include <span>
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

// A file's content written ahead, while the rest of it is still being
// made and before it is known whether the file is to be made at all: into
// a nameless file of the target's folder, which nobody sees and which is
// dropped unless HBDPublishFile gives it its name. A write that fails
// only sets it aside: the publishing then writes the file afresh and
// reports as it would have without it. One thread at a time writes.
class THBDFileAhead {
 public:
  explicit THBDFileAhead(const UnicodeString& AFileName);
  ~THBDFileAhead();
  THBDFileAhead(const THBDFileAhead&) = delete;
  THBDFileAhead& operator=(const THBDFileAhead&) = delete;
  // Appends the bytes as the file's next piece.
  void Append(const TBytes& APiece);
  // Appends the pieces, one after another, in as few calls of the system
  // as it takes: a large file's pieces of some hundred kilobytes each,
  // written and started towards the disk one by one, cost the page cache
  // about half as much again as the same bytes taken a few pieces at once.
  void AppendAll(std::span<const TBytes> APieces);
  // The same of pieces this file alone is to hold (as AppendOnly).
  void AppendAllOnly(std::span<const TBytes> APieces);
  // The same of bytes this file alone is to hold: their piece in the
  // content given to HBDPublishFile is empty, and the publishing takes them
  // from here. Where a write fails the file is set aside all the same, and
  // the publishing then reports that failure, the bytes being lost.
  void AppendOnly(const uint8_t* ABytes, size_t ACount);
  // The pieces written so far, none where the file was set aside.
  size_t Pieces() const { return FFd >= 0 ? FPieces : 0; }

 private:
  friend void HBDPublishFile(const UnicodeString&, std::span<const TBytes>, bool, THBDFileAhead*);
  bool Write(const uint8_t* ABytes, size_t ACount);
  // Writes ABytes bytes from the ACount parts (which it may change) and
  // starts them towards the disk; false, the file set aside, where that
  // failed.
  bool WriteGathered(struct iovec* AParts, size_t ACount, size_t ABytes);
  void SetAside();
  // Asks the flusher to make what is written so far durable.
  void FlushBehind();
  // Ends the flusher once its flush in hand is done; a flush that failed
  // sets the file aside, as a failed write does.
  void EndFlushes();
  int FFd = -1;
  size_t FPieces = 0, FSize = 0;
  bool FHoldsOnly = false;  // some piece is held here alone
  int FError = 0;           // why a write failed
  std::string FFolder;
  // The flusher: a thread of this file's own that syncs the content
  // written so far while the rest is written.
  struct TFlusher;
  std::unique_ptr<TFlusher> FFlusher;
  size_t FFlushAsked = 0;  // FSize when a flush was last asked for
};

// The same of a content in pieces that follow each other; AAhead, where
// given, may hold their first pieces already (of this name only).
void HBDPublishFile(const UnicodeString& AFileName, std::span<const TBytes> APieces, bool AReplace,
                    THBDFileAhead* AAhead);

// Why a file is not there, said once and naming the file: the failure as
// it is where it names the file, else after the file's name.
UnicodeString HBDFileNotCreatedText(const UnicodeString& AFileName, const UnicodeString& AFailure);

// Whether a file can be created in the folder now: 0, or the error number
// that stops it (a read-only disk, a folder without the right to write).
// Nothing stays behind.
int HBDFolderWriteError(const UnicodeString& AFolder);

// Nameless temporary files (O_TMPFILE) are used where the file system has
// them; off, every write takes the named way below, as on a file system
// without them (the tests take both ways).
void HBDUseNamelessTempFiles(bool AUse);

// Every this many bytes written ahead, a flush of the file behind the
// writing is asked for; 0 for the usual two megabytes (the fuzz targets
// take a byte, so that a small file flushes as a large one does).
void HBDSetFlushStep(size_t ABytes);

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
// Raises EFOpenError with the cause in the user's words where the file
// cannot be opened for reading.
void HBDCheckReadable(const UnicodeString& AFileName);
// Raises EReadError saying the file is over the limit.
void HBDCheckStatementSize(const UnicodeString& AFileName, int64_t ASize);

// ZIP archives: the framework's only way to read and write them. Callers
// get an IZvZipFile from CfxZipFileFactory and never see the ZIP library.
//
// Archives come from outside (bank statement downloads), so extraction is
// guarded: entries whose names are absolute, carry a drive, contain ".." or
// are symbolic links are refused, nothing is written outside the target
// folder, and the extracted size is capped (ZvZipExtractSizeLimit). An
// extracted file never replaces an existing one: the name taken refuses
// the entry. ExtractAll checks every entry's name (and that no file of that
// name exists) before it writes anything, and removes what it wrote when an
// entry fails.
// Opening an archive for reading never creates or modifies a file.
#pragma once

#include "Classes.h"
#include "Interfaces.h"

enum TZvZipFileOpenMode { zfomRead, zfomReadWrite, zfomWrite };

// Failure on one entry; the message names the entry.
class EZipFile : public Exception {
 public:
  using Exception::Exception;
};
class EExtractZipFile : public EZipFile {
 public:
  using EZipFile::EZipFile;
};
// Failures of the archive as a whole (not a ZIP file, missing target
// folder, file-system errors), with the library's own text.
class EZipLibraryError : public Exception {
 public:
  using Exception::Exception;
};

inline constexpr const char16_t* SZipExtractError = u"Není možné rozbalit soubor %s.";
inline constexpr const char16_t* SZipFileError = u"Nastala chyba při práci se souborem %s.";
inline constexpr const char16_t* SZipOpenError = u"Archiv %s nelze otevřít: %s";
inline constexpr const char16_t* SZipCreateError = u"Soubor %s nelze vytvořit: %s";

struct IZvZipFile : public virtual IInterface {
  virtual UnicodeString GetPassword() = 0;
  virtual void SetPassword(const UnicodeString& Value) = 0;
  // Stored name of an entry with "\" as the folder separator.
  virtual UnicodeString GetFileName(int Index) = 0;
  // Entries, folder entries included.
  virtual int GetFileCount() = 0;
  // DOS packed date (high word) and time (low word); 0 outside the range.
  virtual uint32_t GetModifiedDateTime(int Index) = 0;
  // Low 32 bits of the uncompressed size; 0 outside the range.
  virtual uint32_t GetUncompressSize(int Index) = 0;
  virtual void Open(const UnicodeString& AZipFileName, TZvZipFileOpenMode AOpenMode) = 0;
  // The caller keeps owning the stream and keeps it alive until Close.
  virtual void Open(TStream& AZipFileStream, TZvZipFileOpenMode AOpenMode) = 0;
  virtual void Close() = 0;
  // Writes the uncompressed data of an entry at the stream's position;
  // a name the archive does not hold does nothing.
  virtual void Read(const UnicodeString& AFileName, TStream& AStream) = 0;
  virtual void Read(int AIndex, TStream& AStream) = 0;
  // An empty archive name means the file's name without its folder.
  virtual void Add(const UnicodeString& FileName, const UnicodeString& ArchiveFileName) = 0;
  // Adds the stream from its position to its end; written before returning.
  virtual void Add(TStream& Data, const UnicodeString& ArchiveFileName) = 0;
  // "\" and "/" are the same and letter case does not count; -1 when absent.
  virtual int IndexOf(const UnicodeString& AFileName) = 0;
  virtual void Extract(const UnicodeString& AFileName, const UnicodeString& APath, bool ACreateSubdirs) = 0;
  virtual void ExtractAll(const UnicodeString& APath, bool ACreateSubdirs) = 0;

  UnicodeString Password() { return GetPassword(); }
  int FileCount() { return GetFileCount(); }
  UnicodeString FileName(int i) { return GetFileName(i); }
  uint32_t ModifiedDateTime(int i) { return GetModifiedDateTime(i); }
  uint32_t UncompressSize(int i) { return GetUncompressSize(i); }
};

class CfxZipFileFactory {
 public:
  CfxZipFileFactory() = delete;
  static IRef<IZvZipFile> NewZipFile();
};

// Cap on the bytes one Extract, ExtractAll or Read may write (process-wide
// setting; default 1 GiB). Exceeding it fails that entry with
// EExtractZipFile and leaves no partial file.
int64_t ZvZipExtractSizeLimit();
void ZvSetZipExtractSizeLimit(int64_t ABytes);

// A small text file of named sections kept in memory.
//
// A line "[name]" opens a section; the lines that follow belong to it,
// verbatim and in order (usually key=value pairs). The whole file is read
// when the object is made and written back whole only by UpdateFile.
// Section names and keys compare case-insensitively, the first match wins;
// keys and values are never trimmed.
//
// File form: per section the header, its lines and one empty line; every
// line ends in CR LF. Reading accepts CR LF, LF and CR and drops the one
// empty line that closes a section before the next header or the end, so a
// load and save cycle gives the same text again. In compact mode blank
// lines and lines starting with ";" are dropped while reading.
#pragma once

#include <memory>
#include <vector>

#include "Encoding.h"
#include "StringList.h"

class TZvSectionFile : public TObject {
 public:
  // AEncoding is not owned; nil means the framework's ANSI code page.
  // Loads the file; a file that exists but cannot be read fails the
  // construction with the platform's file error.
  TZvSectionFile(const UnicodeString& AFileName, bool ACompactSections = false, const TEncoding* AEncoding = nullptr);
  ~TZvSectionFile() override;

  const UnicodeString& FileName() const { return fFileName; }
  bool CompactSections() const { return fCompactSections; }
  const TEncoding& Encoding() const { return *fEncoding; }

  // True when the section exists and holds at least one line.
  bool SectionExists(const UnicodeString& ASection) const;
  // AStrings becomes a copy of the section's lines (empty when missing).
  void ReadSection(const UnicodeString& ASection, TStrings& AStrings) const;
  // The section (added at the end when missing) becomes a copy of AStrings.
  void WriteSection(const UnicodeString& ASection, const TStrings& AStrings);
  void DeleteSection(const UnicodeString& ASection);
  bool ValueExists(const UnicodeString& ASection, const UnicodeString& AName) const;
  UnicodeString ReadValue(const UnicodeString& ASection, const UnicodeString& AName,
                          const UnicodeString& ADefault) const;
  // Rewrites the first line of that key in its place, else appends it.
  void WriteValue(const UnicodeString& ASection, const UnicodeString& AName, const UnicodeString& AValue);
  void DeleteValue(const UnicodeString& ASection, const UnicodeString& AName);
  void Clear();
  // Writes the file form beside the file and renames it over it: the old
  // file stays whole when writing fails (EFCreateError).
  void UpdateFile() const;
  void RenameFile(const UnicodeString& AFileName, bool AReload);

  UnicodeString AsText() const;
  void SetAsText(const UnicodeString& AText);

  // Sections in file order (names may repeat).
  int SectionCount() const { return static_cast<int>(fSections.size()); }
  const UnicodeString& SectionName(int AIndex) const { return fSections.at(AIndex).Name; }

 private:
  struct TSection {
    UnicodeString Name;
    std::unique_ptr<TStringList> Lines;
  };

  void Load();
  void Parse(const TStrings& ALines);
  const TSection* Find(const UnicodeString& ASection) const;
  TSection& FindOrAdd(const UnicodeString& ASection);
  // The index of the first line whose name part equals AName, -1 when none.
  static int IndexOfKey(const TStrings& ALines, const UnicodeString& AName);
  void FileForm(TStrings& AOut) const;

  UnicodeString fFileName;
  std::vector<TSection> fSections;
  bool fCompactSections;
  const TEncoding* fEncoding;
};

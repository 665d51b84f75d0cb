/*
 * Keeps a sectioned text file in memory as an ordered list of named line lists. Load and SetAsText
 * both go through Parse, which replaces all sections at once, while UpdateFile and AsText both go
 * through FileForm, so file and text share one format. The reading and writing methods in between
 * work on memory only, finding sections through Find and keys through IndexOfKey. Changes reach
 * the disk only when UpdateFile is called.
 */
#include "uZvSectionFile.h"

#include "iZRLEncodings.h"
#include "iZRLFileUtils.h"

namespace {

std::unique_ptr<TStringList> NewLines() { return std::make_unique<TStringList>(); }

// The length check keeps a lone "[" from passing as both brackets. "[]" is a header with an empty
// name, and a space after the "]" makes the line an ordinary one.
bool IsHeader(const UnicodeString& ALine) {
  return ALine.size() >= 2 && ALine.front() == u'[' && ALine.back() == u']';
}

}  // namespace

// The encoding is kept as a pointer and used again by UpdateFile, so it has to outlive this
// object.
TZvSectionFile::TZvSectionFile(const UnicodeString& AFileName, bool ACompactSections, const TEncoding* AEncoding)
    : fFileName(AFileName), fCompactSections(ACompactSections), fEncoding(AEncoding ? AEncoding : &ZRLEncoding::ZvAnsi()) {
  Load();
}

TZvSectionFile::~TZvSectionFile() = default;

void TZvSectionFile::Load() {
  // A missing file is no error: the object starts empty, and UpdateFile can create the file later.
  if (fFileName.empty() || !ZRLFile::Exists(fFileName)) {
    Clear();
    return;
  }
  TStringList lines;
  lines.LoadFromFile(fFileName, *fEncoding);  // raises before the sections change
  Parse(lines);
}

void TZvSectionFile::Parse(const TStrings& ALines) {
  // Sections are collected aside and moved in at the end, so an exception on the way leaves the
  // old ones untouched.
  std::vector<TSection> parsed;
  TSection* current = nullptr;
  // The writer closes every section with one empty line; it is not the
  // section's own and is dropped when a header or the end follows it.
  auto closeSection = [&] {
    if (current && !fCompactSections) {
      TStringList& l = *current->Lines;
      // Takes away one empty line at most: "[a]", "x=1", "", "", "[b]" leaves section a with "x=1"
      // and one empty line, and FileForm adds the other back.
      if (l.Count() > 0 && l.Get(l.Count() - 1).empty()) l.Delete(l.Count() - 1);
    }
  };
  for (int i = 0, n = ALines.Count(); i < n; ++i) {
    UnicodeString line = ALines.Get(i);
    if (IsHeader(line)) {
      closeSection();
      parsed.push_back({line.substr(1, line.size() - 2), NewLines()});
      // Taken anew after each push_back, because a growing vector moves its elements and the old
      // pointer would dangle.
      current = &parsed.back();
      continue;
    }
    // Lines before the first header belong to no section and are not kept.
    if (!current) continue;
    if (fCompactSections && (line.empty() || line.front() == u';')) continue;
    current->Lines->Add(line);
  }
  closeSection();
  fSections = std::move(parsed);
}

// The pointer leads into fSections and holds only until a section is added or removed or the file
// is parsed again.
const TZvSectionFile::TSection* TZvSectionFile::Find(const UnicodeString& ASection) const {
  for (const auto& s : fSections)
    if (AnsiSameText(s.Name, ASection)) return &s;
  return nullptr;
}

TZvSectionFile::TSection& TZvSectionFile::FindOrAdd(const UnicodeString& ASection) {
  if (const TSection* s = Find(ASection)) return const_cast<TSection&>(*s);
  fSections.push_back({ASection, NewLines()});
  return fSections.back();
}

int TZvSectionFile::IndexOfKey(const TStrings& ALines, const UnicodeString& AName) {
  for (int i = 0, n = ALines.Count(); i < n; ++i) {
    UnicodeString line = ALines.Get(i);
    size_t eq = line.find(u'=');
    // The name ends at the first "=", so "a=b=c" has the key "a" and ReadValue gives "b=c". Lines
    // without "=" never match.
    if (eq != UnicodeString::npos && AnsiSameText(StringView(line).substr(0, eq), AName)) return i;
  }
  return -1;
}

bool TZvSectionFile::SectionExists(const UnicodeString& ASection) const {
  const TSection* s = Find(ASection);
  return s && s->Lines->Count() > 0;
}

void TZvSectionFile::ReadSection(const UnicodeString& ASection, TStrings& AStrings) const {
  AStrings.BeginUpdate();
  AStrings.Clear();
  if (const TSection* s = Find(ASection))
    for (int i = 0, n = s->Lines->Count(); i < n; ++i) AStrings.Add(s->Lines->Get(i));
  AStrings.EndUpdate();
}

void TZvSectionFile::WriteSection(const UnicodeString& ASection, const TStrings& AStrings) {
  // The copy is complete before the section is looked up, so AStrings is read while the old lines
  // still exist.
  auto copy = NewLines();
  for (int i = 0, n = AStrings.Count(); i < n; ++i) copy->Add(AStrings.Get(i));
  FindOrAdd(ASection).Lines = std::move(copy);
}

void TZvSectionFile::DeleteSection(const UnicodeString& ASection) {
  // Removes the first match only; a later section of the same name is then the one Find returns.
  if (const TSection* s = Find(ASection)) fSections.erase(fSections.begin() + (s - fSections.data()));
}

bool TZvSectionFile::ValueExists(const UnicodeString& ASection, const UnicodeString& AName) const {
  const TSection* s = Find(ASection);
  return s && IndexOfKey(*s->Lines, AName) >= 0;
}

UnicodeString TZvSectionFile::ReadValue(const UnicodeString& ASection, const UnicodeString& AName,
                                        const UnicodeString& ADefault) const {
  const TSection* s = Find(ASection);
  int i = s ? IndexOfKey(*s->Lines, AName) : -1;
  // The default stands for a missing section or key only; a line "a=" gives an empty string.
  if (i < 0) return ADefault;
  UnicodeString line = s->Lines->Get(i);
  return line.substr(line.find(u'=') + 1);
}

void TZvSectionFile::WriteValue(const UnicodeString& ASection, const UnicodeString& AName, const UnicodeString& AValue) {
  TStringList& lines = *FindOrAdd(ASection).Lines;
  UnicodeString line = AName + u"=" + AValue;
  int i = IndexOfKey(lines, AName);
  if (i >= 0) lines.Put(i, line);
  else lines.Add(line);
}

void TZvSectionFile::DeleteValue(const UnicodeString& ASection, const UnicodeString& AName) {
  const TSection* s = Find(ASection);
  int i = s ? IndexOfKey(*s->Lines, AName) : -1;
  if (i >= 0) s->Lines->Delete(i);
}

void TZvSectionFile::Clear() { fSections.clear(); }

void TZvSectionFile::FileForm(TStrings& AOut) const {
  AOut.BeginUpdate();
  for (const auto& s : fSections) {
    AOut.Add(u"[" + s.Name + u"]");
    for (int i = 0, n = s.Lines->Count(); i < n; ++i) AOut.Add(s.Lines->Get(i));
    // The counterpart of closeSection in Parse, which drops this line again on reading.
    AOut.Add(UnicodeString());
  }
  AOut.EndUpdate();
}

void TZvSectionFile::UpdateFile() const {
  TStringList out;
  FileForm(out);
  out.SetWriteBOM(true);  // only encodings with a preamble write one
  out.SaveToFile(fFileName, *fEncoding);
}

void TZvSectionFile::RenameFile(const UnicodeString& AFileName, bool AReload) {
  // Changes the name in memory and leaves the file on disk alone. Without AReload the sections
  // stay, and the next UpdateFile writes them under the new name.
  fFileName = AFileName;
  if (AReload) Load();
}

UnicodeString TZvSectionFile::AsText() const {
  TStringList out;
  FileForm(out);
  return out.Text();
}

void TZvSectionFile::SetAsText(const UnicodeString& AText) {
  TStringList lines;
  lines.SetText(AText);
  Parse(lines);
}

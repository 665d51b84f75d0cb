// camt.053 statement import: finds the statement file, reads its
// statements, entries and transaction details and writes one row per
// movement into a document in the host's bank-statement form ("KVOR-VQ-
// BankStatement" with DocDate, ExternalNumber and Rows), and from there
// into the statement object. The MultiCash driver calls it by its setting
// SEPAStatementMode (1: instead of MT940, 2: after the MT940 rows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "Interfaces.h"
#include "iHBD.h"
#include "uHBDDriver.h"

class TZvParameters;
class TZvHBDBankStatement;
struct IZvXMLDOMDocument;

class CFxSEPAStatementImport {
 public:
  CFxSEPAStatementImport() = delete;

  // True when a statement file was read and its statement part walked;
  // false when nothing was read (reported in the settings' error text or
  // by a box in visible mode). Unreadable files, malformed XML and
  // numbers that are none raise.
  static bool ReceiveBankStatement(const IRef<IZvXMLDOMDocument>& AXMLDoc, TZvParameters& AParams,
                                   TZvParameters& AExtraParams);
  // The same into the statement object; rows are appended to those it
  // holds. False when the read could not start (no folder, no file chosen,
  // a missing file: reported as above, the statement untouched); a file
  // without statements leaves the statement as it is and answers true.
  static bool ReceiveBankStatement(TZvHBDBankStatement& ABankStatement, TZvParameters& AParams,
                                   TZvParameters& AExtraParams);

  // The whole file as UTF-16LE bytes, converted from the bank's set.
  static TBytes ReadStatementFile(const UnicodeString& AFileName, TZvParameters& AParams, int AEncoding);
  static void FillBankStatementFromXML(TZvHBDBankStatement& ABankStatement, const IRef<IZvXMLDOMDocument>& ADoc);
  // Second column of the file list: "Ze dne: " and the file's date.
  static UnicodeString GetFileDescription(const UnicodeString& AFileName);

  // --- steps of the import, open for the tests
  // Rewrites the encoding named by the XML declaration.
  static void ReplaceCodepageXMLHeader(TBytes& ABytes, const UnicodeString& AReplacement);
  // Drops whatever precedes the first "<" of the UTF-16LE text and puts a
  // byte-order mark in front.
  static void AddUnicodeBOMToXMLContent(TBytes& ABytes);
  // The fee of a text holding "/KOM.<amount>/"; the amount has "." as its
  // decimal separator whatever the user's locale. 0 without a fee.
  static double DecodeFees(const UnicodeString& AText);
  // How many statement files were parsed from their own UTF-8 bytes rather
  // than converted: the two read alike, so only this tells them apart.
  static long OwnBytesLoads();
  // How many were parsed apart from the reading of their entries: in parts,
  // or on a second thread while their entries were read (statements of at
  // least SetThreadedFrom bytes, 2 MiB unless set; the previous value is
  // answered).
  static long ThreadedLoads();
  static uint64_t SetThreadedFrom(uint64_t ABytes);
  // How many of those were read in parts, each part of its entries parsed
  // by a parser of its own, on several threads where the process may run on
  // more than one processor, else one after another.
  static long PartsLoads();
  // Entries a part holds (0: the default, 1,024; SIZE_MAX: never in parts).
  // The previous value is answered.
  static size_t SetPartEntries(size_t AEntries);
  // Whether the entries of those parts are read straight from their bytes
  // where the bank's readings and the bytes allow (on unless set; an entry
  // that reading does not take is read by a tree). The previous value is
  // answered.
  static bool SetEntriesFromBytes(bool AOn);
  // How many entries were read so.
  static long BytesEntries();
  // On one processor the file of a statement read in parts comes a window
  // at a time: chunks of AChunk bytes (a power of two, a page at least; 0:
  // the default, 2 MiB), at most AAhead bytes (0: 4 MiB) read beyond the
  // parts not yet read before the look reads parts itself (elsewhere the
  // file is read whole, on several threads). Both previous values are
  // answered.
  static std::pair<size_t, size_t> SetPartsWindow(size_t AChunk, size_t AAhead);

  // The visible mode's file picking, as the driver's (caption, folder,
  // mask, the describing column, the settings list); answers the file or
  // empty for cancel. The module's user-interface start installs both.
  using TFilePicker = TZvHBDDriver::TFilePicker;
  static void SetFilePicker(TFilePicker APicker);
};

// Plugs the import into the MultiCash driver.
void uSEPAStatementImport_Initialize();

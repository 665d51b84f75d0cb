// The platform's printer. Its only backend is a virtual printer: each page
// is drawn on an image canvas, and EndDoc keeps the document as cairo PDF
// pages (the bytes of one PDF file a document).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VclGraphics.h"

ZRL_DECLARE_EXCEPTION(EPrinter, Exception);

class TPrinter : public TObject {
 public:
  TPrinter();
  ~TPrinter() override;
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // The printers to choose from (one: the virtual PDF printer).
  std::vector<UnicodeString> Printers() const;
  // -1 is the default printer (the first); EPrinter outside the list.
  int PrinterIndex() const { return fIndex; }
  void SetPrinterIndex(int AValue);

  UnicodeString Title;
  // A4 at 96 pixels per inch.
  int PageWidth() const { return 794; }
  int PageHeight() const { return 1123; }
  bool Printing() const { return fPrinting; }
  int PageNumber() const { return static_cast<int>(fPages.size()); }
  // EPrinter while printing, or without a document for NewPage/EndDoc.
  void BeginDoc();
  void NewPage();
  void EndDoc();
  // Ends the document and keeps nothing.
  void Abort();
  // The canvas of the current page (EPrinter when not printing).
  TCanvas& Canvas();
  // The finished documents, each a PDF file with one page per page drawn.
  const std::vector<std::string>& Documents() const { return fDocuments; }

 private:
  int fIndex = -1;
  bool fPrinting = false;
  std::vector<std::unique_ptr<TZvCanvas>> fPages;
  std::unique_ptr<TCanvas> fCanvas;
  std::vector<std::string> fDocuments;
};

// The platform's global printer (made on first use) and its replacement:
// answers the previous one; the caller keeps ownership of what it installs.
TPrinter* Printer();
TPrinter* SetPrinter(TPrinter* APrinter);

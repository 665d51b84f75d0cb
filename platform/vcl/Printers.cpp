#include "Printers.h"

#include <cairo-pdf.h>

#include <mutex>

TPrinter::TPrinter() = default;
TPrinter::~TPrinter() = default;

std::vector<UnicodeString> TPrinter::Printers() const { return {u"Olvar Virtual PDF"}; }

void TPrinter::SetPrinterIndex(int AValue) {
  if (AValue < -1 || AValue >= static_cast<int>(Printers().size())) throw EPrinter(u"Printer index out of range");
  fIndex = AValue;
}

void TPrinter::BeginDoc() {
  if (fPrinting) throw EPrinter(u"Printing in progress");
  fPrinting = true;
  fPages.clear();
  NewPage();
}

void TPrinter::NewPage() {
  if (!fPrinting) throw EPrinter(u"Printer is not currently printing");
  fPages.push_back(std::make_unique<TZvCanvas>(PageWidth(), PageHeight(), clWhite));
  fCanvas = std::make_unique<TCanvas>(fPages.back().get());
}

TCanvas& TPrinter::Canvas() {
  if (!fPrinting) throw EPrinter(u"Printer is not currently printing");
  return *fCanvas;
}

namespace {
cairo_status_t Append(void* AClosure, const unsigned char* AData, unsigned int ALength) {
  static_cast<std::string*>(AClosure)->append(reinterpret_cast<const char*>(AData), ALength);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

void TPrinter::EndDoc() {
  if (!fPrinting) throw EPrinter(u"Printer is not currently printing");
  std::string pdf;
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(Append, &pdf, PageWidth() * 72.0 / 96, PageHeight() * 72.0 / 96);
  cairo_t* cr = cairo_create(s);
  for (auto& page : fPages) {
    cairo_save(cr);
    cairo_scale(cr, 72.0 / 96, 72.0 / 96);
    cairo_surface_flush(page->Surface());
    cairo_set_source_surface(cr, page->Surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(s);
  cairo_status_t st = cairo_surface_status(s);
  cairo_surface_destroy(s);
  fCanvas.reset();
  fPages.clear();
  fPrinting = false;
  if (st != CAIRO_STATUS_SUCCESS) throw EPrinter(u"Cannot write the document");
  fDocuments.push_back(std::move(pdf));
}

void TPrinter::Abort() {
  fCanvas.reset();
  fPages.clear();
  fPrinting = false;
}

namespace {
std::mutex gPrinterLock;
TPrinter* gPrinter = nullptr;
std::unique_ptr<TPrinter> gOwnPrinter;
}  // namespace

TPrinter* Printer() {
  std::lock_guard<std::mutex> g(gPrinterLock);
  if (!gPrinter) {
    if (!gOwnPrinter) gOwnPrinter = std::make_unique<TPrinter>();
    gPrinter = gOwnPrinter.get();
  }
  return gPrinter;
}

TPrinter* SetPrinter(TPrinter* APrinter) {
  std::lock_guard<std::mutex> g(gPrinterLock);
  TPrinter* old = gPrinter;
  gPrinter = APrinter;
  return old;
}

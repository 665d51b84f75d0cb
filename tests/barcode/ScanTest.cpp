// The symbols as a scanner reads them: printed on a 300-dpi virtual
// printer, its PDF rendered by pdftoppm and read by zbarimg. Where either
// tool is missing the test is skipped (the project's dependency script
// installs both).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BarcodeSupport.h"
#include "FileSupport.h"
#include "Printers.h"
#include "VclGraphics.h"

namespace {

// A virtual label printer of the resolution, installed for the test.
class TBcScanPrinter {
 public:
  explicit TBcScanPrinter(int ADpi) {
    TZvPrinterDestination d = ZvPrinterDestination(u"Scan", u"Olvar PDF", u"PDF:", DM_ALLFIELDS);
    d.Default = true;
    d.PixelsX = d.PixelsY = ADpi;
    // A 5 x 2 inch label: room for the longest symbol, little to render.
    d.PhysicalWidth = 5 * ADpi;
    d.PhysicalHeight = 2 * ADpi;
    FBackend.Printers.push_back(d);
    FOld = ZvSetPrinterBackend(&FBackend);
    FPrinter = std::make_unique<TPrinter>();
  }
  ~TBcScanPrinter() {
    FPrinter.reset();
    ZvSetPrinterBackend(FOld == &FBackend ? nullptr : FOld);
  }
  TPrinter& Printer() { return *FPrinter; }

 private:
  TZvVirtualPrinterBackend FBackend;
  TZvPrinterBackend* FOld = nullptr;
  std::unique_ptr<TPrinter> FPrinter;
};

struct TBcScanCase {
  TBarcodeType Typ;
  const char16_t* Text;
  bool CheckSum;
  const char* Read;  // what zbarimg answers
};

// Every symbology zbar reads, one symbol a page, at 3 device pixels a
// module (0.25 mm) on a 300-dpi printer and at one (0.26 mm) on a 96-dpi
// one: the document keeps the bars as shapes, so the coarse device's
// symbols read as well when the document is rendered finer (as a picture
// of the page, none of them did).
TEST(BarcodeScan, EverySymbolReadsAsItsValue) {
  if (!ToolPresent("zbarimg") || !ToolPresent("pdftoppm")) GTEST_SKIP() << "zbarimg or pdftoppm missing";
  const TBcScanCase cases[] = {
      {bcCodeEAN13, u"5901234123457", false, "5901234123457"},
      {bcCodeEAN8, u"96385074", false, "96385074"},
      {bcCodeUPC_A, u"03600029145", true, "036000291452"},
      // zbar reads UPC-E as the UPC-A it stands for (and number system 0
      // only: UPC-E1 is read against zint's symbols in the encoding tests).
      {bcCodeUPC_E0, u"654320", true, "065000004328"},
      {bcCodeUPC_E0, u"654323", true, "065400000326"},
      {bcCodeUPC_E0, u"123454", true, "012340000053"},
      {bcCode128A, u"HELLO 128", false, "HELLO 128"},
      {bcCode128B, u"Olvar-128 b", false, "Olvar-128 b"},
      {bcCode128C, u"12345678", false, "12345678"},
      {bcCode128Post, u"RR123456789CZ", false, "RR123456789CZ"},
      {bcCode128Post, u"AB12345678901", false, "AB12345678901"},
      {bcCode128Post, u"DR1234C", false, "DR1234C"},
      {bcCode39, u"CODE 39", false, "CODE 39"},
      {bcCode93, u"TEST93", false, "TEST93"},
      {bcCode93Extended, u"Olvar [93]", false, "Olvar [93]"},
      {bcCodeCodabar, u"1234567890", false, "A1234567890B"},
      {bcCode_2_5_interleaved, u"0123456789", false, "0123456789"},
      {bcCode_2_5_interleaved, u"12345", false, "012345"},
      {bcCodeGS1_128, u"[01]95012345678903", false, "0195012345678903"},
  };
  for (const int dpi : {300, 96}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    TBcScanPrinter scan(dpi);
    TPrinter& printer = scan.Printer();
    printer.BeginDoc();
    bool first = true;
    for (const TBcScanCase& c : cases) {
      if (!first) printer.NewPage();
      first = false;
      TAsBarcode b(nullptr);
      b.SetTyp(c.Typ);
      b.SetText(c.Text);
      b.SetChecksum(c.CheckSum);
      b.SetModul(std::max(1, dpi / 100));
      b.SetLeft(dpi / 2);
      b.SetTop(dpi / 2);
      b.SetHeight(dpi);
      b.DrawBarcode(printer.Canvas());
    }
    printer.EndDoc();
    ASSERT_FALSE(printer.Documents().empty());
    TTempFolder dir("olvar-scan");
    ASSERT_TRUE(WriteFileBytes(dir.Path() + "symbols.pdf", printer.Documents().back()));
    // Rendered at 300 dpi, the coarse device's at a whole number of
    // rendered pixels a device pixel (288), as a scanner of that class
    // sees it.
    const int render = dpi * std::max(1, 300 / dpi);
    RunTool("pdftoppm -r " + std::to_string(render) + " -gray -png '" + dir.Path() + "symbols.pdf' '" + dir.Path() + "page'");
    const std::vector<std::string> pngs = ListDir(dir.Path());
    std::vector<std::string> pages;
    for (const std::string& n : pngs)
      if (n.rfind("page", 0) == 0) pages.push_back(n);
    ASSERT_EQ(pages.size(), std::size(cases));
    for (size_t i = 0; i < pages.size(); ++i) {
      const std::string read = RunTool("zbarimg -q --raw -Supca.enable '" + dir.Path() + pages[i] + "' 2>/dev/null");
      EXPECT_EQ(read, cases[i].Read) << i << ": " << S8(cases[i].Text);
    }
  }
}

}  // namespace

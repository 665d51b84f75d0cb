// A report's symbols as a scanner reads them: printed on the default
// 96-dpi virtual printer (the share of the box fitted to each value), the
// job's PDF rendered by pdftoppm at 300 dpi, every page read by zbarimg.
// Skipped where either tool is missing (the dependency script installs
// both).
#include <algorithm>
#include <map>
#include <sstream>

#include "FileSupport.h"
#include "SymbolFixture.h"

namespace {

using TReportScanTest = TSymbolTest;

// Twelve digits and their EAN-13 check digit.
UnicodeString Ean13(const std::string& ATwelve) {
  int sum = 0;
  for (size_t i = 0; i < 12; ++i) sum += (ATwelve[i] - '0') * (i % 2 ? 3 : 1);
  return U16(ATwelve + std::to_string((10 - sum % 10) % 10));
}

TEST_F(TReportScanTest, EverySymbolOfARunAtNinetySixDpiReads) {
  if (!ToolPresent("zbarimg") || !ToolPresent("pdftoppm")) GTEST_SKIP() << "zbarimg or pdftoppm missing";
  std::vector<std::pair<int, const char16_t*>> rows;
  std::vector<UnicodeString> values;
  for (int i = 0; i < 20; ++i) values.push_back(Ean13("859" + std::to_string(100000000 + 37 * i * i + 11 * i)));
  for (int i = 0; i < 20; ++i) rows.emplace_back(i, values[static_cast<size_t>(i)].c_str());
  Fill(rows);
  // A Code 128 of the 13 digits in 60 mm, an EAN-13 of them in 40 mm:
  // neither box is a whole number of device pixels a module.
  const struct {
    TBarcodeType Typ;
    double Left, Width;
  } symbols[] = {{bcCode128B, 50, 600}, {bcCodeEAN13, 800, 400}};
  for (const auto& s : symbols) {
    auto* code = Place<TQRDbBarCode>(s.Left, s.Width, 150);
    code->SetTyp(s.Typ);
    code->SetDataSet(Data);
    code->SetDataField(u"B");
  }
  Run();
  EXPECT_TRUE(ErrorLog().empty());
  Printer->Print();
  ASSERT_EQ(Backend.Jobs().size(), 1u);
  TTempFolder dir("olvar-report-scan");
  ASSERT_TRUE(WriteFileBytes(dir.Path() + "run.pdf", Backend.Jobs()[0].Pdf));
  RunTool("pdftoppm -r 300 -gray -png '" + dir.Path() + "run.pdf' '" + dir.Path() + "page'");
  std::map<std::string, int> read;  // "type value" -> times
  int pages = 0;
  for (const std::string& name : ListDir(dir.Path())) {
    if (name.rfind("page", 0) != 0) continue;
    ++pages;
    std::istringstream lines(RunTool("zbarimg -q '" + dir.Path() + name + "' 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) ++read[line];
  }
  EXPECT_GE(pages, 2);
  int code128 = 0, ean13 = 0;
  for (const UnicodeString& v : values) {
    code128 += read["CODE-128:" + S8(v)];
    ean13 += read["EAN-13:" + S8(v)];
  }
  EXPECT_EQ(code128, 20);
  EXPECT_EQ(ean13, 20);
}

}  // namespace

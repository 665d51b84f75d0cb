/*
 * Captions recorded TCP messages and dumps their bytes in a grid. The area resolves the class
 * through two descriptors and builds the method caption from the decoded call and command. The
 * detail form decodes the same method text for its hexadecimal data, converts that to bytes and
 * fills the grid row by row. Column positions are worked out from the grid's column count, so the
 * constructor, the width setup and the dump must agree on the layout.
 */
#include "rProfilerTCPWrapper.h"

#include "Canvas.h"
#include "VclGraphics.h"
#include "iProfilerMethodCallData.h"
#include "iProfilerMethodStatistics.h"
#include "iZRLBuffers.h"
#include "iZRLGuids.h"
#include "uProfilerDataDecoder.h"
#include "uRepObj.h"
#include "uZvPanel.h"
#include "uZvStringGrid.h"

TZvProfilerAreaTCP::TZvProfilerAreaTCP()
    : TZvProfilerAreaFrame(u"TCP"),
      fDesc(std::make_unique<TZvClassDescriptor>(AppContext())),
      fPersistClassDesc(std::make_unique<TZvPersistSQLClassDescriptor>(AppContext())),
      fMethodDecoder(MakeObj<TZvTCPMethodDecoder>()) {}

TZvProfilerAreaTCP::~TZvProfilerAreaTCP() = default;

// Text that is not a packed identifier is returned without a lookup. An identifier is tried as a
// class first and then as a persist class; an empty name counts as not found, so the recorded text
// remains the last resort.
UnicodeString TZvProfilerAreaTCP::DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString cls = ACallData->GetClass();
  if (!ZRLGuid::IsValidPackedGUID(cls)) return cls;
  if (ZvProfilerOpenDescriptor(*fDesc, cls) && !fDesc->Name.empty()) return fDesc->Name;
  if (ZvProfilerOpenDescriptor(*fPersistClassDesc, cls) && !fPersistClassDesc->Name.empty())
    return fPersistClassDesc->Name;
  return cls;
}

UnicodeString TZvProfilerAreaTCP::DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) {
  const UnicodeString method = ACallData->GetMethod();
  if (!fMethodDecoder->Decode(method)) return method;
  // Joins both decoded parts, so call "Send" with command "Ping" shows as "Send.Ping".
  return fMethodDecoder->GetMethodName() + u"." + fMethodDecoder->GetCommandName();
}

namespace {

// A cell never holds a control character: it would break the row's line.
char16_t TcpShownChar(uint8_t AByte) { return AByte < 32 || AByte == 127 ? u'.' : static_cast<char16_t>(AByte); }

}  // namespace

TZvProfilerTCPAreaForm::TZvProfilerTCPAreaForm(TComponent* AOwner) : TZvProfilerAreaForm(AOwner) {
  pnBottom = new TZvPanel(this);
  pnBottom->SetName(u"pnBottom");
  pnBottom->SetCaption(u"");
  pnBottom->SetParent(pnFrame);
  pnBottom->SetAlign(alClient);
  grdData = new TZvStringGrid(this);
  grdData->SetName(u"grdData");
  grdData->SetParent(pnBottom);
  grdData->SetAlign(alClient);
  // One offset column, 24 byte columns and one character column make 26.
  grdData->SetColCount(26);
  grdData->SetDefaultColWidth(20);
  grdData->SetDefaultRowHeight(20);
  grdData->SetRowCount(1);
  // No header row: the first 24 bytes go into row 0.
  grdData->SetFixedRows(0);
  grdData->SetParentFont(false);
  grdData->Font().SetName(u"Consolas");
  grdData->Font().SetHeight(-11);
  TGridOptions options = grdData->Options();
  options.Exclude(goColSizing);
  grdData->SetOptions(options);
  grdData->SetResizeCol(false);
  grdData->SetClickSort(false);
  grdData->SetRowHeights(0, 30);
}

TZvProfilerTCPAreaForm::~TZvProfilerTCPAreaForm() = default;

// Must run before the first update, which needs the decoder. The widths are measured here on a
// one-pixel surface that is used only for its font metrics.
void TZvProfilerTCPAreaForm::InitializeForm() {
  TZvProfilerAreaForm::InitializeForm();
  fMethodDecoder = MakeObj<TZvTCPMethodDecoder>();
  // The widths come from the grid's own font, as it draws the cells.
  TZvCanvas surface(1, 1);
  TCanvas canvas(&surface);
  canvas.Font = grdData->Font();
  const int w = canvas.TextWidth(u"M");
  const int cols = grdData->ColCount();
  // Room for eight hexadecimal digits and the colon, plus 10 pixels. With a character 6 pixels
  // wide this gives 64.
  grdData->SetColWidths(0, 9 * w + 10);
  // Sized by the column count, 26 characters, which leaves two to spare beyond the 24 shown. At 6
  // pixels each the width is 164.
  grdData->SetColWidths(cols - 1, w * cols + 8);
}

TWinControl* TZvProfilerTCPAreaForm::GetFocusControl() { return grdData; }

void TZvProfilerTCPAreaForm::DoUpdateData(const IRef<IZvMethodStatistics>& AStatistics) {
  TZvProfilerAreaForm::DoUpdateData(AStatistics);
  const UnicodeString method = AStatistics->GetMethodCallData()->GetMethod();
  // A method that cannot be decoded is treated as a message without bytes.
  ShowHexData(fMethodDecoder->Decode(method) ? fMethodDecoder->GetData() : UnicodeString());
}

void TZvProfilerTCPAreaForm::ShowHexData(const UnicodeString& AHex) {
  TBytes bytes;
  // Converted before the panel or grid is touched, so a failed conversion leaves the previous dump
  // in place.
  ZRLBuffer::HexToBin(AHex, bytes);
  const size_t n = bytes.size();
  pnBottom->SetVisible(n > 0);
  if (n == 0) return;
  const int k = grdData->ColCount() - 2;
  // Rounds up so that a partly filled last row is counted: 50 bytes give (50 + 23) / 24 = 3 rows.
  const size_t rows = (n + static_cast<size_t>(k) - 1) / static_cast<size_t>(k);
  // One redraw for the whole dump, not one a cell.
  grdData->BeginUpdate();
  // The destructor ends the update on every way out of the function, including an exception while
  // cells are being filled.
  struct TEndUpdate {
    TZvStringGrid* Grid;
    ~TEndUpdate() { Grid->EndUpdate(); }
  } endUpdate{grdData};
  grdData->SetRowCount(static_cast<int>(rows));
  for (size_t r = 0; r < rows; ++r) {
    const size_t offset = r * static_cast<size_t>(k);
    const int row = static_cast<int>(r);
    // The offset is that of the row's first byte, in hexadecimal: row 1 starts at byte 24 and
    // shows "00000018:".
    grdData->SetCells(0, row, IntToHex(offset, 8) + u":");
    UnicodeString chars;
    for (int c = 1; c <= k; ++c) {
      const size_t at = offset + static_cast<size_t>(c - 1);
      if (at < n) {
        grdData->SetCells(c, row, ZRLBuffer::BinToHex(&bytes[at], 1));
        chars += TcpShownChar(bytes[at]);
      } else {
        // The grid is reused between messages, so unused cells must be blanked or bytes of an
        // earlier dump would remain. With 50 bytes the last row fills 2 cells and blanks 22.
        grdData->SetCells(c, row, u"");
      }
    }
    grdData->SetCells(k + 1, row, chars);
  }
}

ZV_PROFILER_AREA_FORM_CLASS(TZvProfilerAreaTCP, TZvProfilerTCPAreaForm)

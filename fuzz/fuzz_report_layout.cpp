// A report layout file as the layout editor opens it: a component stream
// of report components, or else a form resource holding a report. Every
// outcome is the layout in the editor or the reader's error; a layout that
// loads is saved again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "Forms.h"
#include "FuzzSupport.h"
#include "QREditor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  static TCustomEditor* editor = [] {
    QREditorInitialization();
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 900, 700);
    auto* e = new TCustomEditor(form);
    e->SetParent(form);
    e->SetBounds(0, 0, 880, 680);
    return e;
  }();
  const std::string file = FuzzScratchDir("layout") + "r.qrl";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  try {
    editor->Load(UTF8ToString(file));
    TMemoryStream out;
    editor->SaveToStream(&out);
  } catch (const Exception&) {
  }
  return 0;
}

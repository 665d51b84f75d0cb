// Clipboard text pasted into the edit controls of the forms: a plain edit
// with a length limit, a masked edit, the framework's edit, number edit,
// memo and combo box, each on a shown form, the paste sent as the window
// message a Ctrl+V becomes. The first byte picks the control and whether
// the rest is UTF-8 or raw UTF-16 units (lone surrogates, NULs and line
// breaks included). A limited edit never holds more than its limit.
#include <cstddef>
#include <cstdint>

#include "Clipbrd.h"
#include "FuzzForms.h"
#include "FuzzSupport.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "uZCLComboBox.h"
#include "uZCLEdit.h"
#include "uZCLMemo.h"
#include "uZCLNumEdit.h"

namespace {
template <class T>
T* Place(TForm* AForm, int ATop) {
  auto* c = new T(AForm);
  c->SetParent(AForm);
  c->SetBounds(10, ATop, 200, 24);
  return c;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 1) return 0;
  static TForm* form = FuzzShownForm(400, 400);
  static TEdit* limited = [] {
    auto* e = Place<TEdit>(form, 10);
    e->SetMaxLength(20);
    return e;
  }();
  static TMaskEdit* masked = [] {
    auto* e = Place<TMaskEdit>(form, 40);
    e->SetEditMask(u"000/00-0000;1;_");
    return e;
  }();
  static TZCLEdit* edit = Place<TZCLEdit>(form, 70);
  static TZCLNumEdit* number = Place<TZCLNumEdit>(form, 100);
  static TZCLMemo* memo = Place<TZCLMemo>(form, 130);
  static TZCLComboBox* combo = Place<TZCLComboBox>(form, 160);

  const UnicodeString text = FuzzTextAfterFirstByte(data, size);
  try {
    Clipboard()->SetAsText(text);
  } catch (const Exception&) {
    return 0;
  }
  TWinControl* targets[] = {limited, masked, edit, number, memo, combo};
  TWinControl* target = targets[(data[0] & 0x7F) % std::size(targets)];
  try {
    target->SetFocus();
    target->Perform(WM_PASTE, 0, 0);
    target->Perform(WM_PASTE, 0, 0);
    ZvPump();
  } catch (const Exception&) {
  }
  if (limited->Text().size() > 20) __builtin_trap();
  // Each input starts from empty controls.
  for (TWinControl* c : targets) c->SetText(u"");
  return 0;
}

// The framework's text controls: dropping a combo box of 10,000 items whose
// list fits its widest item, the case-correcting completion (ten letters
// typed, time a key), and a memo loading 1 MB of text from a memo field.
#include <benchmark/benchmark.h>

#include <memory>

#include "Forms.h"
#include "RxMemDS.h"
#include "uZCLComboBox.h"
#include "uDataSetLinks.h"
#include "uZCLMemo.h"

namespace {

// The headless state is reset before the form exists, never under a live one. The form is shown
// while still empty, so controls are added to a form already on screen.
std::unique_ptr<TForm> TextCtrlsForm() {
  ZvResetHeadless();
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(0, 0, 400, 300);
  form->Show();
  return form;
}

// The combo is owned by the form, so the returned pointer is valid only as long as the form lives.
// The update bracket groups the 10,000 additions into one change.
TZCLComboBox* ManyItemsCombo(TForm& AForm, TComboBoxStyle AStyle) {
  auto* combo = new TZCLComboBox(&AForm);
  combo->SetParent(&AForm);
  combo->SetBounds(10, 10, 150, 21);
  combo->SetStyle(AStyle);
  combo->Items()->BeginUpdate();
  for (int i = 0; i < 10000; ++i) combo->Items()->Add(u"Položka seznamu číslo " + IntToStr(i));
  combo->Items()->EndUpdate();
  return combo;
}

void BM_ComboDropDownFitsItems(benchmark::State& state) {
  auto form = TextCtrlsForm();
  TZCLComboBox* combo = ManyItemsCombo(*form, csDropDownList);
  for (auto _ : state) {
    // Closing the list again is part of the measured time and is what makes the next iteration a
    // real drop.
    combo->SetDroppedDown(true);
    combo->SetDroppedDown(false);
  }
}
BENCHMARK(BM_ComboDropDownFitsItems)->Unit(benchmark::kMillisecond);

void BM_ComboCorrectCaseTyping(benchmark::State& state) {
  auto form = TextCtrlsForm();
  TZCLComboBox* combo = ManyItemsCombo(*form, csDropDown);
  combo->SetCorrectCaseByList(true);
  combo->SetFocus();
  ZvPump();
  // Ten UTF-16 units, all lower case, while the items begin with a capital, so they match only
  // when case is ignored. Every prefix typed fits all 10,000 items.
  const UnicodeString typed = u"položka se";
  for (auto _ : state) {
    // Each iteration types from an empty text. The clearing is timed too, and the reported time is
    // for all ten keys; the items rate below gives the speed per key.
    combo->SetText(u"");
    for (char16_t ch : typed) combo->Perform(WM_CHAR, ch, 0);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(typed.size()));
}
BENCHMARK(BM_ComboCorrectCaseTyping)->Unit(benchmark::kMicrosecond);

void BM_MemoLoadsAMegabyte(benchmark::State& state) {
  auto form = TextCtrlsForm();
  auto* table = new TRxMemoryData(form.get());
  table->FieldDefs().Add(u"Note", ftWideMemo);
  table->Open();
  // 512 * 1024 units of two bytes make 1 MB in memory. The loop adds whole lines, so the text may
  // pass that size by less than one line.
  UnicodeString text;
  while (text.size() < 512 * 1024) text += u"Řádek poznámky k platebnímu příkazu\r\n";
  table->AppendRecord({Variant(text)});
  auto* source = new TDataSource(form.get());
  source->SetDataSet(table);
  auto* memo = new TZCLMemo(form.get());
  memo->SetParent(form.get());
  memo->SetBounds(10, 40, 300, 200);
  memo->SetAutoDisplay(false);
  memo->SetDataSource(source);
  memo->SetDataField(u"Note");
  for (auto _ : state) {
    // The load comes from AutoDisplay going from false to true, so the memo is first put back to
    // its unloaded state. Without that, iterations after the first would find the text already
    // loaded.
    memo->SetAutoDisplay(false);
    memo->DataLink()->Reset();  // shows the label, unloaded
    memo->SetAutoDisplay(true);
  }
}
BENCHMARK(BM_MemoLoadsAMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

// A shown form with a roll combo edit on it, over the roll doubles.
#pragma once

#include <string>
#include <vector>

#include "../zcl_edits/EditFixture.h"
#include "Roll.Interfaces.h"
#include "RxMemDS.h"
#include "iControls.h"
#include "iDataProtection.h"
#include "iZCLDialogs.h"
#include "iZelvo.h"
#include "iZALStrings.h"
#include "iZRLStrings.h"
#include "iZRLEncodings.h"
#include <functional>
#include "uParams.h"
#include "uZvRollComboEdit.h"
#include "../support/RollDoubles.h"

inline constexpr TGUID kRollTestClass{0x1A2B3C4D, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};

// Further fixtures build on this one, calling its SetUp first and its TearDown last. The form owns
// the edit and the label, so the raw pointers are never deleted here and mean nothing once the
// form is gone.
class RollComboTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    uZvRollComboEditInitialization();
    ZvClearMessageBoxRecords();
    edit = new TZvRollComboEdit(form);
    edit->SetName(u"edRoll");
    edit->SetBounds(10, 40, 121, 21);
    edit->SetParent(form);
    // Both handlers capture the fixture, and the context is handed out from the member that holds
    // it, so the edit must not call them after the fixture is destroyed.
    edit->OnGetContext = [this](TObject*) { return IRef<IZvContext>(context.get()); };
    edit->SetClassGUID(kRollTestClass);
    // One entry per OnAdmit call, in order, so a test can check how often a choice was reported as
    // well as its result.
    edit->OnAdmit = [this](TObject*, bool AResult) { admits.push_back(AResult); };
    label = new TLabel(form);
    label->SetParent(form);
    // Simulated keys go to the focused control, so the focus is set last and its messages are
    // pumped before a test types.
    edit->SetFocus();
    ZvPump();
  }
  void TearDown() override {
    EditTest::TearDown();
    uZvRollComboEditFinalization();
  }
  TRollTestRoll& Roll() { return *context->Roll; }
  // A table of one string field holding AValue, the edit bound to it.
  TRxMemoryData* BindToTable(const UnicodeString& AField, int ASize, const UnicodeString& AValue) {
    auto* table = new TRxMemoryData(form);
    // The field must be defined before the table is opened, and the record needs the open table.
    table->FieldDefs().Add(AField, ftWideString, ASize);
    table->Open();
    table->AppendRecord({Variant(AValue)});
    auto* source = new TDataSource(form);
    source->SetDataSet(table);
    edit->SetDataSource(source);
    edit->SetDataField(AField);
    return table;
  }
  // AAction shows exactly one framework box, answered as the headless
  // service answers boxes; its caption, text and kind.
  static void ExpectOneBox(const std::function<void()>& AAction, const UnicodeString& ACaption,
                           const UnicodeString& AText, TMsgDlgType AType) {
    ZvHeadlessDialogs().Reset();
    const auto savedHook = ZvModalHook();
    ZvSetModalHook(&ZvScriptedModalHook);
    // The macro catches whatever the action throws, so the saved hook is put back even then.
    EXPECT_NO_THROW(AAction());
    ZvSetModalHook(savedHook);
    auto boxes = ZvHeadlessDialogs().Boxes();
    // Guards the indexing below. A failure leaves only this helper; the calling test goes on.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Info.Caption, ACaption);
    EXPECT_EQ(boxes[0].Info.Text, AText);
    EXPECT_EQ(boxes[0].Info.Type, AType);
  }
  IRef<TRollTestContext> context = MakeObj<TRollTestContext>();
  TZvRollComboEdit* edit = nullptr;
  TLabel* label = nullptr;
  std::vector<bool> admits;
};

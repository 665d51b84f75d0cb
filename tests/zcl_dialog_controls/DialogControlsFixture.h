// The dialog controls under test: the component layer's base fixture with
// the registry of named image lists, the scripted modal hook, an empty
// file-dialog script, a folder of a few files, a shown form and a small
// table, and a style manager of the test's own in the process's context.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "../zcl_boxes/ZclBoxesFixture.h"
#include "../zcl_edits/EditFixture.h"
#include "Dialogs.h"
#include "PictureCompare.h"
#include "TypInfo.h"
#include "iZCLDialogs.h"
#include "iZvValidationCharObject.h"

// A table whose "Path" refuses "x".
class TDialogTestTable : public TRxMemoryData, public virtual IZvValidationCharObject {
 public:
  using TRxMemoryData::TRxMemoryData;
  bool IsValidChar(const UnicodeString& AFieldName, char16_t AChar) override {
    return !(SameText(AFieldName, u"Path") && AChar == u'x');
  }
};

class DialogControlsTest : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    ZvFileDialogScript::Reset();
    ZvSetModalHook(&ZvScriptedModalHook);
    char tmpl[] = "/tmp/olvar-dialogs-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Dir = tmpl;
    std::filesystem::create_directory(Dir + "/sub");
    for (const char* f : {"a.txt", "b.rtf", "sub/c.txt"}) std::ofstream(Dir + "/" + f) << "x";
    Folder = U16(Dir) + u"/";
    form = ZclMakeForm(400, 300);
    table = new TDialogTestTable(form.get());
    table->FieldDefs().Add(u"Path", ftWideString, 80);
    table->Open();
    table->AppendRecord({Variant(u"/old")});
    source = new TDataSource(form.get());
    source->SetDataSet(table);
  }
  void TearDown() override {
    form.reset();
    ZvFileDialogScript::Reset();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
    if (StylesRegistered) TEditTestStyles::Unregister();
    ZclBoxesTest::TearDown();
  }
  // The test's style manager in the process's context.
  IRef<TEditTestStyles> UseStyles(std::map<UnicodeString, TColor> AColors, TColor ADefault = 0x123456) {
    StylesRegistered = true;
    return TEditTestStyles::Register(std::move(AColors), ADefault);
  }
  static ZvFileDialogScript::TCall LastCall() {
    auto calls = ZvFileDialogScript::Calls();
    return calls.empty() ? ZvFileDialogScript::TCall{} : calls.back();
  }
  std::string Dir;
  UnicodeString Folder;
  std::unique_ptr<TForm> form;
  TDialogTestTable* table = nullptr;
  TDataSource* source = nullptr;
  bool StylesRegistered = false;
};

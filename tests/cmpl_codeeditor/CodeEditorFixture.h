// A shown form with the framework's code editor over the SQL highlighter,
// keys typed through the message pump as the keyboard sends them (key
// down, the character, key up), and the manual clock for the editor's
// timers.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Clock.h"
#include "Forms.h"
#include "PictureCompare.h"
#include "uZvSynEdit.h"

class CodeEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvResetHeadless();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 420, 260);
    form->Show();
    editor = new TZvSynEdit(form);
    editor->SetName(u"synText");
    editor->SetParent(form);
    editor->SetBounds(8, 8, 400, 200);
    sql = new TZvSynSQLSyn(form);
    sql->SetSQLDialect(sqlInterbase6);
    editor->SetHighlighter(sql);
    editor->SetFocus();
    ZvPump();
  }
  void TearDown() override {
    delete form;
    ZvResetHeadless();
  }
  // One key as the keyboard gives it: down (the pump makes the
  // character of letters, digits, blanks, Enter, Esc, Tab and Backspace),
  // up. AChar: the character of a key the pump does not translate.
  static void Press(uint16_t AKey, TShiftState AShift = 0, char16_t AChar = 0) {
    if (!AChar) {
      ZvSimulateKey(AKey, AShift);
      return;
    }
    HWND target = GetFocus();
    ZvSetKeyDown(VK_SHIFT, AShift & 1);
    ZvSetKeyDown(VK_CONTROL, AShift & 4);
    PostMessageW(target, WM_KEYDOWN, AKey, 1);
    ZvPump();
    PostMessageW(target, WM_CHAR, AChar, 1);
    ZvPump();
    PostMessageW(target, WM_KEYUP, AKey, 1 | (static_cast<LPARAM>(3) << 30));
    ZvPump();
    ZvSetKeyDown(VK_SHIFT, false);
    ZvSetKeyDown(VK_CONTROL, false);
  }
  // Text typed key by key.
  static void Type(StringView AText) {
    for (char16_t c : AText) {
      if (c >= u'a' && c <= u'z') Press(static_cast<uint16_t>(c - u'a' + u'A'));
      else if (c >= u'A' && c <= u'Z') Press(c, 1);
      else if ((c >= u'0' && c <= u'9') || c == u' ') Press(c);
      else if (c == u'.') Press(190, 0, c);
      else if (c == u',') Press(188, 0, c);
      else if (c == u'(') Press(0xDB, 0, c);
      else if (c == u')') Press(0xDD, 0, c);
      else Press(0xBA, 0, c);  // a sign key
    }
  }
  TForm* form = nullptr;
  TZvSynEdit* editor = nullptr;
  TZvSynSQLSyn* sql = nullptr;
};

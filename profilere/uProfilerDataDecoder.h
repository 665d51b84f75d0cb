// The decoders of the persist-action, application-server and TCP method
// texts. Each keeps its last split; one decoder belongs to one owner on one
// thread (no state is shared between decoders).
//
// The texts are split at their "?" separators in one pass, never by a
// backtracking pattern: a message of megabytes (a TCP dump) splits in
// linear time. The parts are those the greedy patterns
// "(?s)(.*)\?(O|C)(\d+)(.*)" and "(.*)\?(.*)\?(\d+)\?(.*)" give.
#pragma once

#include <array>

#include "iProfilerDataDecoder.h"

class TZvCustomDataDecoder : public TInterfacedObject, public virtual IZvProfilerDataDecoder {
 public:
  TZvCustomDataDecoder();
  ~TZvCustomDataDecoder() override;
  bool Decode(const UnicodeString& AMethod) override;

 protected:
  static constexpr int kMaxGroups = 5;
  // Splits fText into the groups (1-based); false when the text has not
  // the decoder's form.
  virtual bool Split() = 0;
  void SetGroup(int AIndex, size_t AFrom, size_t ATo);
  // The group's text of the last split; empty for a group that took no part.
  UnicodeString Group(int AIndex);
  // The group's digits as an integer; -1 when they are none or too large.
  int32_t GroupInteger(int AIndex);
  // "name?O12rest": the last "?" followed by O or C and a digit; the parts
  // name, O or C, the digits, the rest.
  bool SplitAction();

  UnicodeString fText;

 private:
  struct TSpan {
    size_t From = 0, To = 0;
    bool Taken = false;
  };
  std::array<TSpan, kMaxGroups + 1> fGroups{};
};

// "Execute?O12<parameters>": operation, object or class action, number,
// parameter text (entries "name=value" separated by U+001E).
struct IZvPSAMethodDecoder : public virtual IZvProfilerDataDecoder {
  static constexpr TGUID IID{0x2CE52975, 0xB9F3, 0x4E64, {0xA8, 0x35, 0x95, 0x9C, 0x43, 0xD8, 0x5B, 0x7C}};
  virtual UnicodeString GetMethodName() = 0;
  virtual bool GetIsObjectAction() = 0;
  virtual int32_t GetActionCode() = 0;
  virtual UnicodeString GetParams() = 0;
};

// The persist-action form or any other text as a whole.
struct IZvSRVMethodDecoder : public virtual IZvProfilerDataDecoder {
  static constexpr TGUID IID{0x2CE52975, 0xB9F3, 0x4E64, {0xA8, 0x35, 0x95, 0x9C, 0x43, 0xD8, 0x5B, 0x7C}};
  virtual UnicodeString GetMethodName() = 0;
  virtual bool GetIsObjectAction() = 0;
  virtual int32_t GetActionCode() = 0;
};

// "class?method?code?hexbytes" of a TCP message.
struct IZvTCPMethodDecoder : public virtual IZvProfilerDataDecoder {
  static constexpr TGUID IID{0xE80FF8BF, 0x57CF, 0x451B, {0x91, 0x8D, 0xD1, 0x19, 0x1A, 0x9F, 0xAA, 0x05}};
  virtual UnicodeString GetMethodName() = 0;
  virtual int32_t GetCommandCode() = 0;
  virtual UnicodeString GetCommandName() = 0;
  virtual UnicodeString GetData() = 0;
};

class TZvPSAMethodDecoder : public TZvCustomDataDecoder, public virtual IZvPSAMethodDecoder {
 public:
  UnicodeString GetMethodName() override { return Group(1); }
  bool GetIsObjectAction() override { return Group(2) == u"O"; }
  int32_t GetActionCode() override { return GroupInteger(3); }
  UnicodeString GetParams() override { return Group(4); }

 protected:
  bool Split() override { return SplitAction(); }
};

class TZvSRVMethodDecoder : public TZvCustomDataDecoder, public virtual IZvSRVMethodDecoder {
 public:
  UnicodeString GetMethodName() override;
  bool GetIsObjectAction() override { return Group(2) == u"O"; }
  int32_t GetActionCode() override { return GroupInteger(3); }

 protected:
  bool Split() override;
};

class TZvTCPMethodDecoder : public TZvCustomDataDecoder, public virtual IZvTCPMethodDecoder {
 public:
  UnicodeString GetMethodName() override { return Group(1) + u"." + Group(2); }
  int32_t GetCommandCode() override { return GroupInteger(3); }
  UnicodeString GetCommandName() override;
  UnicodeString GetData() override { return Group(4); }
  // The name of a TCP command code; "Unknown" for others.
  static UnicodeString CommandName(int32_t ACode);

 protected:
  bool Split() override;
};

// The profiling area of TCP messages: the class caption is the name of the
// class or persist class the message was for, the method caption the call
// with its command's name.
#pragma once

#include <memory>

#include "rProfilerArea.h"

class TZvClassDescriptor;
class TZvPersistSQLClassDescriptor;
struct IZvTCPMethodDecoder;
class TZvPanel;
class TZvStringGrid;

// The detail of a TCP message: its bytes as a hexadecimal dump, a row of
// 24 bytes each with its offset in front and the bytes as characters behind.
class TZvProfilerTCPAreaForm : public TZvProfilerAreaForm {
 public:
  explicit TZvProfilerTCPAreaForm(TComponent* AOwner);
  ~TZvProfilerTCPAreaForm() override;

  void InitializeForm() override;
  TWinControl* GetFocusControl() override;

  TZvPanel* pnBottom = nullptr;
  TZvStringGrid* grdData = nullptr;

 protected:
  void DoUpdateData(const IRef<IZvMethodStatistics>& AStatistics) override;

 private:
  // Shows the bytes of a hexadecimal text; a text with a non-digit raises
  // before the grid changes, no bytes show the inherited label instead.
  void ShowHexData(const UnicodeString& AHex);

  IRef<IZvTCPMethodDecoder> fMethodDecoder;
};

class TZvProfilerAreaTCP : public TZvProfilerAreaFrame {
 public:
  TZvProfilerAreaTCP();
  ~TZvProfilerAreaTCP() override;

 protected:
  UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  UnicodeString DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  TZvClassRef GetFormClass() override;

 private:
  std::unique_ptr<TZvClassDescriptor> fDesc;
  std::unique_ptr<TZvPersistSQLClassDescriptor> fPersistClassDesc;
  IRef<IZvTCPMethodDecoder> fMethodDecoder;
};

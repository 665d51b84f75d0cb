// The profiling area of persist actions: the class caption is the persist
// class's name, the method caption the action's name with the operation.
#pragma once

#include <memory>

#include "rProfilerArea.h"

class TZvPersistSQLClassDescriptor;
struct IZvPSAMethodDecoder;
class TZvSynEdit;
class TZvSynSQLSyn;
class TZvPanel;
class TZvCheckBox;

// The detail of a persist action: the SQL of the action that ran, followed
// by the parameters it ran with, each under its name.
class TZvProfilerPSAAreaForm : public TZvProfilerAreaForm {
 public:
  explicit TZvProfilerPSAAreaForm(TComponent* AOwner);
  ~TZvProfilerPSAAreaForm() override;

  void InitializeForm() override;
  TWinControl* GetFocusControl() override;
  void cbxWordWrapClick(TObject* Sender);

  TZvSynEdit* synText = nullptr;
  TZvSynSQLSyn* synSQL = nullptr;
  TZvPanel* pnBottom = nullptr;
  TZvCheckBox* cbxWordWrap = nullptr;

 protected:
  void DoUpdateData(const IRef<IZvMethodStatistics>& AStatistics) override;

 private:
  std::unique_ptr<TZvPersistSQLClassDescriptor> fDesc;
  IRef<IZvPSAMethodDecoder> fMethodDecoder;
};

class TZvProfilerAreaPSA : public TZvProfilerAreaFrame {
 public:
  TZvProfilerAreaPSA();
  ~TZvProfilerAreaPSA() override;

 protected:
  UnicodeString DoDecodeClass(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  UnicodeString DoDecodeMethod(const IRef<IZvProfilerMathodCallData>& ACallData) override;
  TZvClassRef GetFormClass() override;

 private:
  std::unique_ptr<TZvPersistSQLClassDescriptor> fDesc;
  IRef<IZvPSAMethodDecoder> fMethodDecoder;
};

// The name of the persist class's object or class action (empty for none).
UnicodeString ZvProfilerActionName(const TZvPersistSQLClassDescriptor& ADesc, bool AObjectAction, int32_t ACode);
// The SQL of the persist class's object or class action; an action the
// class lacks raises the descriptor's error.
UnicodeString ZvProfilerActionSQL(const TZvPersistSQLClassDescriptor& ADesc, bool AObjectAction, int32_t ACode);
// The recorded parameters ("name=value" entries split by the record
// separator, code 30) as lines: each name with ":", its value below it, a
// rule of 80 "-" between two entries.
UnicodeString ZvProfilerFormatParams(const UnicodeString& AParams);
// The text editor of the SQL detail forms, client-aligned on
// AParent: "Courier New" of AFontHeight, line numbers in a gutter of
// "Courier New" -11, no border.
TZvSynEdit* ZvProfilerNewSQLEditor(TComponent* AOwner, TWinControl* AParent, int AFontHeight);

// Frames under test: a class-object service of the application context
// that makes recording frame forms and converters, a dock of a given path,
// a data set's notification registry and a company cache kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../zcl_base/ZclBaseFixture.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "iFrameDataConversion.h"
#include "iFrameForms.h"
#include "iZRLGuids.h"
#include "uAppContext.h"
#include "uFrame.h"
#include "uFrameController.h"
#include "uParams.h"
#include "uZvObjects.h"

using TFrameLog = std::vector<std::string>;

inline std::string FrameU8(const UnicodeString& S) { return U8(S); }

// A frame form that logs every call ("<tag>:<call>"), can refuse the focus
// (or take it through a real edit), raise at a named call and lack its
// optional interfaces.
class TRecordingFrameForm : public TZvInterfacedObject,
                            public virtual IZvFrameForm,
                            public virtual IZvFrame,
                            public virtual IZvFrameControllerInjection,
                            public virtual IZvDisposable,
                            public virtual IZvAppContext2,
                            public virtual IZvContextualObject2 {
 public:
  TRecordingFrameForm(TFrameLog& ALog, std::string ATag) : fLog(ALog), fTag(std::move(ATag)) {}
  ~TRecordingFrameForm() override { delete fHost; }

  std::string RaiseAt;           // the call that raises
  TEdit* FocusTarget = nullptr;  // focused by FocusControl when set
  bool Leave = true;
  bool SetsFocusFlag = false;
  TZvParameters* LastLoaded = nullptr;  // what LoadProperties was given
  std::unique_ptr<TZvParameters> LoadedCopy;
  UnicodeString Name;

  void ParentVisible(bool) override { Log("ParentVisible"); }
  void Dock(const IRef<IZvWinControl>&) override { Log("Dock"); }
  void AfterDocked() override { Log("AfterDocked"); }
  TDataSource* GetDataSource() override { return nullptr; }
  void SetDataSource(TDataSource*) override { Log("SetDataSource"); }
  void ActivateDataSource() override { Log("ActivateDataSource"); }
  void SetFrameContext(const IRef<IZvFrameContextContainer>& AValue) override {
    Context = AValue;
    Log("SetFrameContext");
  }
  void Activate() override { Log("Activate"); }
  void Deactivate() override { Log("Deactivate"); }
  bool GetActivated() override { return false; }
  void Refresh() override { Log("Refresh"); }
  UnicodeString GetName() override { return Name; }
  void SetName(const UnicodeString& AValue) override {
    Name = AValue;
    Log("SetName(" + FrameU8(AValue) + ")");
  }
  void LoadProperties(TZvParameters* ACrate) override {
    LastLoaded = ACrate;
    LoadedCopy.reset(ACrate ? ACrate->CloneList() : nullptr);
    Log(ACrate ? "LoadProperties" : "LoadProperties(nil)");
  }
  void SaveProperties(TZvParameters* ACrate) override {
    Log("SaveProperties");
    if (ACrate) ACrate->NewFromDataType(dtString, u"SavedBy")->SetAsString(u"form");
  }
  void ResetToDefault() override { Log("ResetToDefault"); }
  bool GetReadOnly() override { return false; }
  void SetReadOnly(bool A) override { Log(A ? "SetReadOnly(1)" : "SetReadOnly(0)"); }
  void FocusControl(TDataSource*, const UnicodeString&, bool& AFocused) override {
    Log("FocusControl");
    if (FocusTarget) FocusTarget->SetFocus();
    if (SetsFocusFlag) AFocused = true;
  }
  bool CanLeave() override {
    Log("CanLeave");
    return Leave;
  }
  void Resync() override { Log("Resync"); }
  void SetFirstFocus() override { Log("SetFirstFocus"); }
  void SetFrameController(const IRef<IZvFrameController>&) override { Log("SetFrameController"); }
  void Dispose() override { Log("Dispose"); }
  void ConnectToAppContext(const IRef<IZvApplicationContext>&) override { Log("ConnectToAppContext"); }
  void InitContext(const IRef<IZvContext>&) override { Log("InitContext"); }

  IRef<IZvFrameContextContainer> Context;
  TForm* fHost = nullptr;

 private:
  void Log(const std::string& ACall) {
    fLog.push_back(fTag + ":" + ACall);
    if (ACall == RaiseAt) throw Exception(u"refused " + UnicodeString(ACall.begin(), ACall.end()));
  }
  TFrameLog& fLog;
  std::string fTag;
};

// A form of the frame contract without the optional interfaces; it keeps
// only its name.
class TBareFrameForm : public TZvInterfacedObject,
                       public virtual IZvFrameForm,
                       public virtual IZvFrame,
                       public virtual IZvFrameControllerInjection,
                       public virtual IZvDisposable {
 public:
  void ParentVisible(bool) override {}
  void Dock(const IRef<IZvWinControl>&) override {}
  void AfterDocked() override {}
  TDataSource* GetDataSource() override { return nullptr; }
  void SetDataSource(TDataSource*) override {}
  void ActivateDataSource() override {}
  void SetFrameContext(const IRef<IZvFrameContextContainer>&) override {}
  void Activate() override {}
  void Deactivate() override {}
  bool GetActivated() override { return false; }
  void Refresh() override {}
  UnicodeString GetName() override { return Name; }
  void SetName(const UnicodeString& AValue) override { Name = AValue; }
  void LoadProperties(TZvParameters*) override {}
  void SaveProperties(TZvParameters*) override {}
  void ResetToDefault() override {}
  bool GetReadOnly() override { return false; }
  void SetReadOnly(bool) override {}
  void FocusControl(TDataSource*, const UnicodeString&, bool&) override {}
  bool CanLeave() override { return true; }
  void Resync() override {}
  void SetFirstFocus() override {}
  void SetFrameController(const IRef<IZvFrameController>&) override {}
  void Dispose() override {}
  UnicodeString Name;
};

// A converter that logs what it was given and fills the new node.
class TRecordingConverter : public TZvInterfacedObject, public virtual IZvFrameDataConversion {
 public:
  explicit TRecordingConverter(TFrameLog& ALog) : fLog(ALog) {}
  void Convert(TZvParameters* ACrate, TZvParameters* ATarget) override {
    fLog.push_back("Convert(" + FrameU8(ACrate ? ACrate->Name() : u"nil") + ")");
    if (ATarget) ATarget->NewFromDataType(dtString, u"Converted")->SetAsString(ACrate->ParamAsString(u"Old", u""));
  }

 private:
  TFrameLog& fLog;
};

// The class-object service: classes by identifier, each a maker.
class TFrameClassService : public TZvApplicationContextExtension, public IZvObjectFactoryACe {
 public:
  TFrameClassService() { Expose<IZvObjectFactoryACe>(); }
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    auto it = Classes.find(ZRLGuid::Pack(AClassID));
    return it == Classes.end() ? nullptr : it->second();
  }
  std::map<UnicodeString, std::function<IRef<IInterface>()>> Classes;
};

// A dock of a fixed tabbed path, on a visible page or not.
class TTestDock : public TInterfacedObject, public virtual IZvWinControl {
 public:
  explicit TTestDock(UnicodeString APath, bool AVisible = true) : Path(std::move(APath)), Visible(AVisible) {}
  TWinControl* GetParent() override { return nullptr; }
  TWinControl* GetControl() override { return nullptr; }
  UnicodeString TabbedParentPath() override { return Path; }
  bool IsOnVisiblePage() override { return Visible; }
  UnicodeString Path;
  bool Visible;
};

// A data set's registration of notification handlers.
class TTestDatasetEvents : public TInterfacedObject, public virtual IZvDatasetEvents {
 public:
  void AddEvent(const IRef<IZvDataSetNotifyEventHandler>& AEvent) override {
    for (auto& h : Handlers)
      if (h == AEvent) return;
    Handlers.push_back(AEvent);
  }
  void RemoveEvent(const IRef<IZvDataSetNotifyEventHandler>& AEvent) override {
    for (size_t i = 0; i < Handlers.size(); ++i)
      if (Handlers[i] == AEvent) {
        Handlers.erase(Handlers.begin() + static_cast<long>(i));
        return;
      }
  }
  std::vector<IRef<IZvDataSetNotifyEventHandler>> Handlers;
};

inline TGUID FrameClassId(uint32_t N) { return TGUID{0x5A5A0000u + N, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}}; }

// The window layer and style engine of the base controls, a class service
// in the test's application context and the log of the recording forms.
class FramesTest : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    Service = MakeObj<TFrameClassService>();
    Supports<IZvApplicationContextInternals>(Context)->RegisterExtension(IZvObjectFactoryACe::IID,
                                                                          IRef<IZvApplicationContextExtension>(Service));
    AddFormClass(1, "A");
    AddFormClass(2, "B");
    Service->Classes[ZRLGuid::Pack(FrameClassId(9))] = [] { return IRef<IInterface>(MakeObj<TBareFrameForm>()); };
    Service->Classes[ZRLGuid::Pack(FrameClassId(8))] = [] { return IRef<IInterface>(MakeObj<TTestDock>(u"x")); };
    Service->Classes[ZRLGuid::Pack(FrameClassId(7))] = [this] {
      return IRef<IInterface>(MakeObj<TRecordingConverter>(Log));
    };
  }
  void TearDown() override {
    Forms.clear();
    Service = nullptr;
    ZclBaseTest::TearDown();
  }
  // Class N makes recording forms tagged ATag; Forms keeps them.
  void AddFormClass(uint32_t N, std::string ATag) {
    Service->Classes[ZRLGuid::Pack(FrameClassId(N))] = [this, ATag] {
      IRef<TRecordingFrameForm> f = MakeObj<TRecordingFrameForm>(Log, ATag);
      if (Prepare) Prepare(f.get());
      Forms.push_back(f);
      return IRef<IInterface>(f);
    };
  }
  // A frame of class 1 (form tag "A") connected to the test's contexts.
  IRef<TZvFrame> NewFrame(const UnicodeString& ADockPath = u"TSiteForm.pcPages.tsMain", uint32_t AClass = 1) {
    IRef<TZvFrame> f = MakeObj<TZvFrame>();
    f->SetDock(MakeObj<TTestDock>(ADockPath));
    f->SetCLSID(FrameClassId(AClass));
    f->ConnectToAppContext(Context);
    return f;
  }
  TFrameLog Take() {
    TFrameLog l;
    l.swap(Log);
    return l;
  }

  TFrameLog Log;
  IRef<TFrameClassService> Service;
  std::vector<IRef<TRecordingFrameForm>> Forms;
  std::function<void(TRecordingFrameForm*)> Prepare;
};

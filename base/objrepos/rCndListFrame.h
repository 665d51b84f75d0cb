// The base of every row editor of the condition list: a frame whose
// controls stand on one client-aligned panel pnAll, that records each
// control's design position by name (the list places the controls on
// itself by these), computes its height once, passes its read-only state
// down and is freed after the current message when released.
#pragma once

#include <memory>

#include "Forms.h"
#include "iCndList.h"
#include "iZelvo.h"

class TStringList;

// Posted to the frame's own window by Release; its handler frees the frame.
inline constexpr UINT ZvMsgFrameRelease = 17452;

class TZvConditionListFrame : public TFrame, public virtual IZvContextualObject {
 public:
  explicit TZvConditionListFrame(TComponent* AOwner);
  ~TZvConditionListFrame() override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // A frame of the class owned by AOwner, loaded and constructed.
  static TZvConditionListFrame* New(TZvConditionListFrameClass AClass, TComponent* AOwner);

  // --- virtual slots
  virtual void CalcFrameHeight(int& AHeight);
  virtual void UpdateComponents() {}
  virtual void SetFirstFocus() {}
  virtual void UpdateFrame() {}

  // Records every owned control's position, then UpdateFrame.
  void AfterConstruction() override;
  // Computed once: later changes of the link do not change it.
  int FrameHeight();
  // "name=left,top" for every control the frame made.
  TStringList* OriginalCoordinates() const { return fOriginalCoordinates.get(); }
  // Records the control's position unless it has an entry.
  void RecordCoordinates(TControl* AControl);
  IRef<IZvContext> GetContext() override;
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool AValue);
  // Takes the frame and its controls off their parents and posts the
  // release message; the frame is freed when it arrives.
  void Release();
  bool Releasing() const { return fReleasing; }

  TZvPanel* pnAll = nullptr;
  TZvOnGetContextEvent OnGetContext;

  void Dispatch(TMessage& Message) override;

 protected:
  int ScreenFontHeight() override;

 private:
  std::unique_ptr<TStringList> fOriginalCoordinates;
  bool fReadOnly = false;
  int fFrameHeight = -1;
  bool fReleasing = false;
};

void rCndListFrameInitialization();
void rCndListFrameFinalization();

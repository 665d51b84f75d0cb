// Listeners of a data set's sixteen notifications. The data set owns one
// handler list and invokes it with each notification; a handler whose
// target is a component forgets it when that component is freed.
#pragma once

#include "DB.h"
#include "uEventHandlers.h"

enum TZvDataSetNotifyEventType : uint8_t {
  neBeforeOpen,
  neAfterOpen,
  neBeforeClose,
  neAfterClose,
  neBeforeInsert,
  neAfterInsert,
  neBeforeEdit,
  neAfterEdit,
  neBeforePost,
  neAfterPost,
  neBeforeCancel,
  neAfterCancel,
  neBeforeDelete,
  neAfterDelete,
  neBeforeScroll,
  neAfterScroll,
};

struct IZvDataSetNotifyEventHandler : public virtual IZvEventHandler<TZvDataSetNotifyEventType> {
  static constexpr TGUID IID{0xB61F2DB8, 0x20B4, 0x4E23, {0xBC, 0x0B, 0x03, 0x78, 0x2F, 0x76, 0xCD, 0x5F}};
  virtual void Invoke(TDataSet* ADataSet) = 0;
};

struct IZvDataSetNotifyEventHandlers : public virtual IZvEventHandlers<TZvDataSetNotifyEventType> {
  static constexpr TGUID IID{0xEC3F0AA1, 0x457C, 0x4DCC, {0x89, 0x66, 0x35, 0x56, 0xF4, 0x3C, 0x1D, 0x98}};
  virtual void Invoke(TZvDataSetNotifyEventType AType, TDataSet* ADataSet) = 0;
};

// A data set that takes notification handlers: adding a handler already
// registered does nothing, removing one that is not is no error.
struct IZvDatasetEvents : public virtual IInterface {
  static constexpr TGUID IID{0xFB9A2F37, 0x0965, 0x4302, {0x96, 0x8D, 0x9E, 0xDC, 0xE2, 0xC2, 0x74, 0x96}};
  virtual void AddEvent(const IRef<IZvDataSetNotifyEventHandler>& AEvent) = 0;
  virtual void RemoveEvent(const IRef<IZvDataSetNotifyEventHandler>& AEvent) = 0;
};

class TZvDataSetNotifyEventHandler : public TZvEventHandler<TZvDataSetNotifyEventType>,
                                     public virtual IZvDataSetNotifyEventHandler {
 public:
  // ATarget, when given, is the component AEvent calls into: its freeing
  // disposes the handler, so the event never reaches a freed listener.
  TZvDataSetNotifyEventHandler(TZvDataSetNotifyEventType AType, bool AActive, TDataSetNotifyEvent AEvent,
                               TComponent* ATarget = nullptr);
  ~TZvDataSetNotifyEventHandler() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void Invoke(TDataSet* ADataSet) override;
  void Dispose() override;

 private:
  class TZvHandlerTargetWatch;
  TDataSetNotifyEvent Event;
  TZvHandlerTargetWatch* fWatch = nullptr;
};

class TZvDataSetNotifyEventHandlers : public TZvEventHandlers<TZvDataSetNotifyEventType>,
                                      public virtual IZvDataSetNotifyEventHandlers {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  // The active handlers of that type, in registration order; a failing
  // handler ends the dispatch.
  void Invoke(TZvDataSetNotifyEventType AType, TDataSet* ADataSet) override;
};

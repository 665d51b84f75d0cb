// The fixed entry to the order-by (sorting) dialog, a service outside this
// module: each call asks the application context's object factory for the
// dialog afresh, hands it the arguments unchanged and returns its answer.
#pragma once

#include "Classes.h"
#include "Interfaces.h"
#include "StringList.h"

struct IZvDynamicSQL;
struct IZvDatasetProvider;
struct IZvObjectSpace;
struct IZvContext;
class TCustomForm;
class TWinControl;

struct IZvOrderByDialog : public virtual IInterface {
  static constexpr TGUID IID{0x88F94AA4, 0xB0DA, 0x414D, {0xAE, 0xF9, 0x3F, 0x15, 0x73, 0x22, 0xB8, 0x60}};
  virtual bool Execute(const IRef<IZvDynamicSQL>& ADynSQL, TCustomForm* AParentForm, TWinControl* AParentControl,
                       TStrings* AReportOrderParams, const UnicodeString& ASortKeysSource) = 0;
  virtual bool Execute(const IRef<IZvDatasetProvider>& AProvider, const IRef<IZvObjectSpace>& AObjectSpace,
                       TCustomForm* AParentForm, TWinControl* AParentControl, TStrings* AReportOrderParams,
                       const UnicodeString& ASortKeysSource) = 0;
  virtual bool ExecuteMemoryDialog(const IRef<IZvContext>& AContext, UnicodeString& ASortedColumns, bool& ADescending,
                                   TStringList* AllColumns, TWinControl* WParent) = 0;
};

inline constexpr TGUID CLSID_ZvOrderByDialog{0xF2DA4D70, 0x9316, 0x4B90, {0xAA, 0x92, 0x63, 0x0D, 0x60, 0x43, 0xFD, 0x06}};

class CFxOrderByDialog {
 public:
  CFxOrderByDialog() = delete;
  // True when the user confirmed the ordering.
  static bool Execute(const IRef<IZvDynamicSQL>& ADynSQL, TCustomForm* AParentForm, TWinControl* AParentControl,
                      TStrings* AReportOrderParams, const UnicodeString& ASortKeysSource);
  static bool Execute(const IRef<IZvDatasetProvider>& AProvider, const IRef<IZvObjectSpace>& AObjectSpace,
                      TCustomForm* AParentForm, TWinControl* AParentControl, TStrings* AReportOrderParams,
                      const UnicodeString& ASortKeysSource);
  // On true the two var arguments hold the user's choice.
  static bool ExecuteMemoryDialog(const IRef<IZvContext>& AContext, UnicodeString& ASortedColumns, bool& ADescending,
                                  TStringList* AllColumns, TWinControl* WParent);
  // The order-by dialog the application context offers, made afresh; nil
  // when it offers none.
  static IRef<IZvOrderByDialog> Service();
  // Tells the user, over AParentForm, that no order-by dialog is offered here.
  static void TellUnavailable(TCustomForm* AParentForm);
};

// The service object of a class identifier as interface I, made by the
// application context's object factory. A context without the factory, a
// factory that answers no object and an object without I all raise the
// interface-cast error, so nothing is ever called through nil.
template <class I>
IRef<I> ZvCreateServiceAs(const TGUID& AClassID);
IRef<IInterface> ZvCreateServiceObject(const TGUID& AClassID);
// The same object, nil where the context offers none (no factory, or no
// object for the class identifier).
IRef<IInterface> ZvOfferedServiceObject(const TGUID& AClassID);
[[noreturn]] void ZvRaiseIntfCastError();

template <class I>
IRef<I> ZvCreateServiceAs(const TGUID& AClassID) {
  IRef<I> r = Supports<I>(ZvCreateServiceObject(AClassID));
  if (!r) ZvRaiseIntfCastError();
  return r;
}

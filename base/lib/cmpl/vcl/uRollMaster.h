// The roll master: drives a choice of one or more records of a roll for a
// control that is no roll edit, names a selection and prefills. A docked
// choice answers later through the request messenger; the master cancels
// what still waits for it when it goes.
#pragma once

#include <memory>

#include "Roll.Interfaces.h"
#include "iBusinessObjectsX.h"

inline constexpr const char16_t* SZvRollMasterNoneSelected = u"Žádné vybrané";
inline constexpr const char16_t* SZvRollMasterBySelection = u"Podle výběru (%s)";
// The most identifiers whose texts the display text looks up.
inline constexpr int ZvRollMasterLookUpLimit = 10;
// A choice asked for while a docked one still waits for its answer (the
// roll master, the roll combo edit and the multi-line grid's roll column).
inline constexpr int ZvErrRollAsyncRequest = 2501;
inline constexpr const char16_t* SZvRollAsyncRequest = u"Validate is in async request";

class TZvRollMaster : public TInterfacedObject, public virtual IZvRollMaster {
 public:
  TZvRollMaster();
  ~TZvRollMaster() override;

  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Init(const IRef<IZvContext>& AContext, const TGUID& AClass, int32_t AMask, const UnicodeString& ATextField,
            const UnicodeString& ADisplayField) override;
  UnicodeString GetDisplayText(TZvParameters* AListOID) override;
  void CorrectSelected(TZvParameters* AListOID, TZvParameters* AParams) override;
  bool Prefill() override;
  void SetOnBeforeValidate(const TEventValidate& AValue) override { fOnBeforeValidate = AValue; }
  void SetOnAfterValidate(const TEventValidate& AValue) override { fOnAfterValidate = AValue; }
  void SetOnValidateFinished(const TZvValidateFinishedEvent& AValue) override { fOnValidateFinished = AValue; }
  void SetAddOnFilterParams(TZvParameters* AValue) override;
  IRef<IZvRoll> GetRoll() override;
  TEventValidate GetOnBeforeValidate() override { return fOnBeforeValidate; }
  TEventValidate GetOnAfterValidate() override { return fOnAfterValidate; }
  TZvValidateFinishedEvent GetOnValidateFinished() override { return fOnValidateFinished; }
  TGUID GetRollClassID() override { return fClass; }
  bool GetInAsyncRequest() override { return fInAsyncRequest; }
  TZvParameters* GetAddOnFilterParams() override { return fAddOnFilterParams.get(); }
  bool Execute(TForm* AParentForm, TZvParameters* AListOID, TWinControl* AControl, bool AMultiSelect,
               const UnicodeString& AText) override;

  // The answer of a docked choice (message 1690).
  void Dispatch(TMessage& Message) override;

 private:
  void FinishChoice(TZvValidate AKind, TZvParameters* AParams, bool AResult);

  bool fInAsyncRequest = false;
  IRef<IZvContext> fContext;
  TGUID fClass{};
  int32_t fMask = 0;
  UnicodeString fTextField;
  UnicodeString fDisplayField;
  TEventValidate fOnBeforeValidate;
  TEventValidate fOnAfterValidate;
  TZvValidateFinishedEvent fOnValidateFinished;
  bool fInitializated = false;
  IRef<IZvRoll> fRoll;
  std::unique_ptr<TZvParameters> fTempParams;
  std::unique_ptr<TZvParameters> fAddOnFilterParams;
};

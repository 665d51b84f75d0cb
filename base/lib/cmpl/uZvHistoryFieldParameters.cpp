#include "uZvHistoryFieldParameters.h"

#include "StringList.h"

TZvHistoryFieldParameters::TZvHistoryFieldParameters()
    : fValidPars(std::make_unique<TStringList>()),
      fItems(std::make_unique<TStringList>()),
      fValues(std::make_unique<TStringList>()) {}

TZvHistoryFieldParameters::~TZvHistoryFieldParameters() = default;

TStrings* TZvHistoryFieldParameters::ValidPars() const { return fValidPars.get(); }
TStrings* TZvHistoryFieldParameters::Items() const { return fItems.get(); }
TStrings* TZvHistoryFieldParameters::Values() const { return fValues.get(); }

namespace {
void CopyInto(TStringList* ATarget, TStrings* ASource) {
  if (ASource)
    ATarget->Assign(*ASource);
  else
    ATarget->Clear();
}
}  // namespace

void TZvHistoryFieldParameters::SetValidPars(TStrings* AValue) { CopyInto(fValidPars.get(), AValue); }
void TZvHistoryFieldParameters::SetItems(TStrings* AValue) { CopyInto(fItems.get(), AValue); }
void TZvHistoryFieldParameters::SetValues(TStrings* AValue) { CopyInto(fValues.get(), AValue); }

void TZvHistoryFieldParameters::Assign(TZvHistoryFieldParameters* ASource) {
  if (!ASource || ASource == this) return;
  fDataType = ASource->fDataType;
  fKind = ASource->fKind;
  fContext = ASource->fContext;
  fCLSID = ASource->fCLSID;
  fRollMask = ASource->fRollMask;
  fForcedField = ASource->fForcedField;
  fTextField = ASource->fTextField;
  SetValidPars(ASource->fValidPars.get());
  SetItems(ASource->fItems.get());
  SetValues(ASource->fValues.get());
  fMinDate = ASource->fMinDate;
  fViewedDate = ASource->fViewedDate;
}

void TZvHistoryFieldParameters::Clear() {
  fDataType = dtUnknown;
  fKind = 0;
  fContext = nullptr;
  fCLSID = TGUID{};
  fRollMask = 0;
  fForcedField = false;
  fTextField.clear();
  fValidPars->Clear();
  fItems->Clear();
  fValues->Clear();
  fMinDate = 0;
  fViewedDate = 0;
}

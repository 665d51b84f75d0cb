/*
 * Keeps an ordered list of key description records, each copied into its own heap block. Both
 * Assign overloads empty the list and refill it through Add, so the indexes follow the source's
 * order.
 */
#include "uKeyDescriptions.h"

#include "Classes.h"
#include "uCoreFunc.h"

int32_t TZvKeyDescriptions::Add(const TZvBusinessKeyDescRecord& AItem) {
  fKeysList.push_back(std::make_unique<TZvBusinessKeyDescRecord>(AItem));
  return Count() - 1;
}

void TZvKeyDescriptions::Assign(const TZvKeyDescriptions* ASource) {
  // Without this check Clear would destroy the very records about to be copied.
  if (ASource == this) return;
  Clear();
  if (!ASource) return;
  for (const auto& r : ASource->fKeysList) Add(*r);
}

void TZvKeyDescriptions::Assign(const IRef<IZvKeysStructure>& ASource) {
  Clear();
  if (!ASource) return;
  const int32_t n = ASource->GetKeyCount();
  for (int32_t i = 0; i < n; ++i) Add(*ASource->GetKeyDesc(i));
}

TZvBusinessKeyDescRecord TZvKeyDescriptions::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format(SListIndexError, {AIndex}));
  return *fKeysList[static_cast<size_t>(AIndex)];
}

// A linear search, so with duplicate names the lowest index is returned.
int32_t TZvKeyDescriptions::IndexOfName(StringView AKeyName) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (CFxString::AnsiSame(fKeysList[static_cast<size_t>(i)]->fName, AKeyName)) return i;
  return -1;
}

int32_t TZvKeyDescriptions::IndexOfExpression(StringView AKeyExpression) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (CFxString::AnsiSame(fKeysList[static_cast<size_t>(i)]->fExpression, AKeyExpression)) return i;
  return -1;
}

// A list of key descriptions, each its own copy owned by the list.
#pragma once

#include <memory>
#include <vector>

#include "iBusinessKeys.h"
#include "iBusinessStructure.h"

class TZvKeyDescriptions : public TObject {
 public:
  TZvKeyDescriptions() = default;
  ~TZvKeyDescriptions() override = default;
  TZvKeyDescriptions(const TZvKeyDescriptions&) = delete;
  TZvKeyDescriptions& operator=(const TZvKeyDescriptions&) = delete;

  // Appends a copy; answers its index.
  int32_t Add(const TZvBusinessKeyDescRecord& AItem);
  // Replaces the list by copies of the source's records (nil: empties it).
  void Assign(const TZvKeyDescriptions* ASource);
  void Assign(const IRef<IZvKeysStructure>& ASource);
  void Clear() { fKeysList.clear(); }
  // A copy of the record; a bad index is the list's index error.
  TZvBusinessKeyDescRecord GetItem(int32_t AIndex) const;
  // First record of that name or expression, case ignored; -1 when none.
  int32_t IndexOfName(StringView AKeyName) const;
  int32_t IndexOfExpression(StringView AKeyExpression) const;
  int32_t Count() const { return static_cast<int32_t>(fKeysList.size()); }
  int32_t GetCount() const { return Count(); }

 private:
  std::vector<std::unique_ptr<TZvBusinessKeyDescRecord>> fKeysList;
};

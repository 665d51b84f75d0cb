#pragma once
// The data-set library's own message texts (English, as the data-set
// classes of the platform word them; callers and logs match them).

namespace DBConsts {
inline constexpr const char16_t* SNotEditing = u"Dataset not in edit or insert mode";
inline constexpr const char16_t* SFieldReadOnly = u"Field '%s' cannot be modified";
inline constexpr const char16_t* SCircularDataLink = u"Circular datalinks are not allowed";
}  // namespace DBConsts

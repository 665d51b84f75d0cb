/*
 * Holds UTF-16 message texts as inline constexpr pointers, so units that include the header share
 * one definition of each name. In DataSet.cpp a text without placeholders goes to DatabaseError as
 * it stands, while one with %s or %g goes through DatabaseErrorFmt with a list of arguments.
 * Nothing in these declarations ties a text to its arguments, so their number, order and kind must
 * be kept in step by hand when a wording changes.
 */
#pragma once
// The data-set library's own message texts. Those a user meets in a box
// when a typed value or a posted record is refused are in the user's
// language; the rest, which only a program's mistake raises, keep the
// platform's English wording that callers and logs match.

namespace DBConsts {
inline constexpr const char16_t* SNotEditing = u"Dataset not in edit or insert mode";
inline constexpr const char16_t* SFieldReadOnly = u"Field '%s' cannot be modified";
inline constexpr const char16_t* SFieldCannotBeRead = u"Field '%s' cannot be read";
inline constexpr const char16_t* SNotInFilterState = u"Cannot access field '%s' in a filter";
inline constexpr const char16_t* SCircularDataLink = u"Circular datalinks are not allowed";
inline constexpr const char16_t* SFieldNotFound = u"Field '%s' not found";
inline constexpr const char16_t* SDataSetClosed = u"Cannot perform this operation on a closed dataset";
inline constexpr const char16_t* SDataSetOpen = u"Cannot perform this operation on an open dataset";
inline constexpr const char16_t* SDataSetReadOnly = u"Cannot modify a read-only dataset";
inline constexpr const char16_t* SDataSetEmpty = u"Cannot perform this operation on an empty dataset";
inline constexpr const char16_t* SRecordNotFound = u"Record not found";
inline constexpr const char16_t* SNoDataFound = u"No data found";
// BindFields fills in the display name, the type of the field object and the type in the
// definition, so "expecting" is what the program declared and "actual" is what the data offers.
inline constexpr const char16_t* SFieldTypeMismatch = u"Type mismatch for field '%s', expecting: %s actual: %s";
// Raised by the base InternalPost when a required, writable data field is still null; the argument
// is the display name.
inline constexpr const char16_t* SFieldRequired = u"Pole '%s' musí mít hodnotu";
// Takes the refused number first, then the field, then the low and high limits; swapped limits
// would still format but mislead.
inline constexpr const char16_t* SFieldRangeError = u"%g není platná hodnota pole '%s'. Povolený rozsah je %g až %g";
inline constexpr const char16_t* SFieldOutOfRange = u"Value of field '%s' is out of range";
inline constexpr const char16_t* SNotAnInteger = u"'%s' není platné celé číslo pro pole '%s'";
inline constexpr const char16_t* SNotAFloat = u"'%s' není platné číslo pro pole '%s'";
inline constexpr const char16_t* SNotABoolean = u"'%s' není platná logická hodnota pro pole '%s'";
inline constexpr const char16_t* SInvalidBoolValue = u"Invalid boolean value";
inline constexpr const char16_t* SFieldAccessError = u"Cannot access field '%s' as type %s";
inline constexpr const char16_t* SDataSetMissing = u"Field '%s' has no dataset";
inline constexpr const char16_t* SDuplicateFieldName = u"Duplicate field name '%s'";
inline constexpr const char16_t* SFieldIsSubField = u"Field '%s' is a sub-field of an object field";
inline constexpr const char16_t* SCircularParentField = u"Field '%s' cannot be a sub-field of itself";
inline constexpr const char16_t* SInvalidFieldSize = u"Invalid field size";
inline constexpr const char16_t* SUnknownFieldType = u"Field '%s' is of an unknown type";
inline constexpr const char16_t* SNotSortable = u"Field '%s' is not sortable due to its FieldKind and DataType";
inline constexpr const char16_t* SInvalidBookmark = u"Invalid bookmark";
inline constexpr const char16_t* SBlobNotBlob = u"Field '%s' is not a blob field";
inline constexpr const char16_t* SDataSourceChange = u"DataSource cannot be changed";
inline constexpr const char16_t* SFieldIndexError = u"Field index out of range";
inline constexpr const char16_t* SCircularLookup = u"Circular lookup reference for field '%s'";
}  // namespace DBConsts

// Helpers over any data set: the locate scan and the field copier.
#pragma once

#include "DB.h"

bool DataSetLocateThrough(TDataSet* DataSet, const UnicodeString& KeyFields, const Variant& KeyValues,
                          TLocateOptions Options);
// Dest must be editing; by name each Source field gives its value to the
// Dest field of the same name, by position the definitions pair up.
void AssignRecord(TDataSet* Source, TDataSet* Dest, bool ByName);
void GetFieldListEx(TDataSet* DataSet, std::vector<TField*>& List, const UnicodeString& FieldNames);
[[noreturn]] void DBError(const UnicodeString& Message);

#pragma once
// Tag values given to the driver as NAME=VALUE, set on either tag back end.
#include <QString>

class TID3AccessBase;

// Whole and decimal numbers of a named value; a CliError (exit 2) otherwise.
int CliIntValue(const QString& name, const QString& v);
float CliFloatValue(const QString& name, const QString& v);
// Sets one field (name in any case) from its escaped text, or runs one of the
// remove… operations; an unknown name is a CliError.
void ApplyTagValue(TID3AccessBase* a, const QString& name, const QString& raw);

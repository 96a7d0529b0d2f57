#pragma once
// The hand-over file "mmk.param" in the data folder, through which a second
// instance passes its arguments to the running one: UTF-16LE with the BOM
// FF FE, one argument per line, every line (the last too) ending in CR LF.
#include <QString>
#include <QStringList>

QString GetParamFileName();
// Writes the process's arguments 1..WideParamCount, replacing an existing
// file. Errors are logged and swallowed.
void SaveParamFile();
// The same for a given list. False on error (logged).
bool SaveParamFile(const QStringList& args);
// When the file exists: replaces lines by its lines and deletes it; else
// empties lines. A file without the UTF-16LE BOM is deleted and raises
// EMelomark; a truncated last character is dropped with a warning.
void LoadParamFile(QStringList& lines);
// Deletes the file when it exists. Errors are swallowed.
void DeleteParamFile();

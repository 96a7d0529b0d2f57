#pragma once
// What the import commands share ("mmkcli import", "mmkcli scan" and the
// engine calls): engine options by name, and the lines the engine's import
// events print.
#include <QString>
#include <QStringList>

class TMerge;
class CliOut;

// Sets one engine option by its name; an unknown name fails.
void SetImportOption(TMerge& m, const QString& name, const QString& value);
// Prints imported|, present|, replaced|, refused|, error|, unknown| and
// notag| lines for the files of a run.
void PrintImportEvents(TMerge& m, CliOut& o);

// True when the arguments name a folder, a device path or "--list".
bool IsFolderScanCall(const QStringList& args);
// A folder scan or an import batch ("--list FILE") under the options of the
// settings and those given; the library must be open.
void RunFolderScan(const QStringList& args, CliOut& o);

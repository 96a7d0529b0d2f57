#pragma once
// What the import commands share ("mmkcli import", "mmkcli scan" and the
// engine calls): engine options by name, and the lines the engine's import
// events print.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TMerge;
class CliOut;
struct TImportAnswerCounts;

// Sets one engine option by its name; an unknown name fails.
void SetImportOption(TMerge& m, const QString& name, const QString& value);
// Prints imported|, present|, replaced|, refused|, error|, unknown|,
// notag|, skipped| and renamed| lines for the files of a run, and
// dropped| for a side file ("unknown|" before) that was not taken.
void PrintImportEvents(TMerge& m, CliOut& o);
// A file named on the command line or in a list, by its bytes, as the path
// to import: one whose bytes are no valid UTF-8 gets a valid name first
// ("renamed|OLD|NEW"); empty after a "refused|OLD|REASON" line when that
// cannot be done (OLD with the undecodable bytes escaped).
QString HandOverNamedFile(const QByteArray& native, CliOut& o);
// "summary|total=N|imported=N|expected=N" and, where there are any,
// "|replaced=N|present=N|refused=N|untagged=N|other=N|skipped=N".
void PrintImportSummary(CliOut& o, int total, int expected, const TImportAnswerCounts& counts);

// True for "--list", and when the paths among the arguments name folders or
// device paths and no file (a path that is not there goes with either).
bool IsFolderScanCall(const QStringList& args);
// A folder scan or an import batch ("--list FILE") under the options of the
// settings and those given; the library must be open.
void RunFolderScan(const QStringList& args, CliOut& o);

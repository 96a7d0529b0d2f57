#pragma once
// The folder-scan path of "mmkcli import": folders (joined by ";") or
// "--list FILE" run the engine's folder scan or an import batch.
#include <QString>
#include <QStringList>

#include <functional>

class TMerge;
class CliOut;

// True when the arguments name a folder, a device path or "--list".
bool IsFolderScanCall(const QStringList& args);
// configure / setOption may be empty: then the scan's own settings and
// options apply. The library must be open.
void RunFolderScan(const QStringList& args, CliOut& o, const std::function<void(TMerge&)>& configure,
                   const std::function<void(TMerge&, const QString&, const QString&)>& setOption);

#include "CliLibrary.h"

#include "core/Registry.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"

CliLibrary::CliLibrary()
{
    OpenConnection();
}

CliLibrary::~CliLibrary()
{
    try {
        if (GlobalConnection)
            GlobalConnection->CommitTrans();
    } catch (...) {
    }
    FreeGlobalConnection();
    try {
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
    } catch (...) {
    }
}

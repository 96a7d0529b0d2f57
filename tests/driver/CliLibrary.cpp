#include "CliLibrary.h"

#include "core/Language.h"
#include "core/Registry.h"
#include "database/OpenDatabase.h"

CliLibrary::CliLibrary()
{
    // As in the program, a stored language is in force before the library
    // is opened: a library made now names its system folders in it.
    if (RegistryValueExists(QStringLiteral("Settings"), QStringLiteral("Language")))
        InitLanguage();
    OpenConnection();
}

CliLibrary::~CliLibrary()
{
    CloseConnection();
}

#include "CliLibrary.h"

#include "database/OpenDatabase.h"

CliLibrary::CliLibrary()
{
    // The language is in force already (the driver's start, as the
    // program's): a library made now names its system folders in it.
    OpenConnection();
}

CliLibrary::~CliLibrary()
{
    CloseConnection();
}

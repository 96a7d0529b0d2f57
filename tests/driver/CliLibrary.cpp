#include "CliLibrary.h"

#include "database/OpenDatabase.h"

CliLibrary::CliLibrary()
{
    OpenConnection();
}

CliLibrary::~CliLibrary()
{
    CloseConnection();
}

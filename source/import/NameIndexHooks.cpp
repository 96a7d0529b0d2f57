/*
 * Holds the one set of hooks of the process, built on the first call and handed out by reference.
 */
#include "NameIndexHooks.h"

TNameIndexHooks& NameIndexHooks()
{
    static TNameIndexHooks hooks;
    return hooks;
}

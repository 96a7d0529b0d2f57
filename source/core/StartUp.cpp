#include "core/StartUp.h"

TStartUpHooks& StartUpHooks()
{
    static TStartUpHooks hooks;
    return hooks;
}

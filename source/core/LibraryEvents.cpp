#include "core/LibraryEvents.h"

TLibraryEvents& TLibraryEvents::Instance()
{
    static TLibraryEvents* instance = [] {
        qRegisterMetaType<TLibraryIds>("TLibraryIds");
        return new TLibraryEvents;
    }();
    return *instance;
}

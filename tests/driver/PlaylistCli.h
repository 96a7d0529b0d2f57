#pragma once
// The library and settings model of one playlist command (reg_playlist*.cpp).
#include "CliEngine.h"
#include "database/Settings.h"

#include <memory>

namespace PlaylistCli {

struct Library : CliEngine::Library {
    Library()
    {
        if (!GlobalSettings()) {
            settings = std::make_unique<TSettings>();
            if (settings->InitFailed)
                throw CliError(settings->InitMessage);
        }
    }
    std::unique_ptr<TSettings> settings;
};

} // namespace PlaylistCli

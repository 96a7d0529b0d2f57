/*
 * Hands out the iTunes object the exchange works on and narrows its tracks and playlists to more
 * specific types. An installed factory decides what CreateITunesApp returns; without one, each
 * call reads the settings anew and opens the simulated library named there.
 */
#include "sync/ITunesAutomation.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "sync/ITunesSimulated.h"

namespace {

std::function<std::shared_ptr<IiTunes>()>& Factory()
{
    // Built on first use, so a factory can be installed even while other static objects are still
    // being set up.
    static std::function<std::shared_ptr<IiTunes>()> f;
    return f;
}

} // namespace

std::shared_ptr<IITFileOrCDTrack> AsFileTrack(const std::shared_ptr<IITTrack>& track)
{
    return std::dynamic_pointer_cast<IITFileOrCDTrack>(track);
}

std::shared_ptr<IITUserPlaylist> AsUserPlaylist(const std::shared_ptr<IITPlaylist>& playlist)
{
    // A null playlist casts to null and so raises as well.
    auto user = std::dynamic_pointer_cast<IITUserPlaylist>(playlist);
    if (!user)
        throw EMelomark(QStringLiteral("The playlist is no user playlist"));
    return user;
}

std::shared_ptr<IiTunes> CreateITunesApp()
{
    if (Factory())
        return Factory()();
    const QString host = TDBRegistry::ReadString(QStringLiteral("Settings"), QStringLiteral("ITunesHost"), QString()).trimmed();
    if (!host.isEmpty())
        WriteLog("CreateITunesApp", LOG_DEBUG, QStringLiteral("ITunesHost \"%1\" is not used: the iTunes library is local").arg(host));
    const QString file = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("ITunesSimulatedLibrary"), QString());
    return OpenSimulatedITunes(file);
}

void SetITunesAppFactory(std::function<std::shared_ptr<IiTunes>()> factory) { Factory() = std::move(factory); }

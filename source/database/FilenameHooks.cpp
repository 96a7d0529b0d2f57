/*
 * Plugs library-backed callbacks into the file-name template engine and the album-name code, which
 * run them later, when a name is built. The callbacks capture nothing: each asks for the global
 * settings or connection at the moment it runs, so a change after installation takes effect
 * without installing again.
 */
#include "database/FilenameHooks.h"

#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/AlbumNames.h"
#include "database/AdditionalArtists.h"
#include "database/Connection.h"
#include "database/Settings.h"
#include "database/TagSupport.h"

void InstallFilenameTemplateHooks()
{
    // Starts from the set this call returns, so hooks not assigned below keep the values they have
    // there.
    TFilenameTemplateHooks hooks = FilenameTemplateHooks();
    hooks.Settings = [] {
        TFilenameSettings s;
        // Without settings, s goes back with the defaults of TFilenameSettings.
        if (const TSettings* settings = GlobalSettings()) {
            s.MaxFilenameLen = settings->MaxFilenameLen;
            s.UnknownAlbumHandling = settings->UnknownAlbumHandling;
            s.TagSeparatorFilename = settings->TagSeparatorFilename;
        }
        return s;
    };
    // Without an open library a name simply renders without tags or featured
    // artists; a failing lookup is logged and must not stop a rename.
    hooks.TagsOfTrack = [](int trackId, int groupId) {
        QStringList names;
        if (!GlobalConnection || trackId <= 0)
            return names;
        try {
            TTagList list;
            // If this throws, names is still empty, as it is filled only afterwards.
            TTagSupport::GetTagsOfTrackInGroup(trackId, false, list, groupId, true);
            for (const TTagEntry& e : list)
                names.append(e.Name);
        } catch (const std::exception& e) {
            LogException("TFilenameHooks", QStringLiteral("TagsOfTrack(%1)").arg(trackId), &e);
        }
        return names;
    };
    hooks.AdditionalArtistsText = [](int trackId) {
        if (!GlobalConnection || trackId <= 0)
            return QString();
        try {
            return GetAdditionalArtistsText(trackId, 4);
        } catch (const std::exception& e) {
            LogException("TFilenameHooks", QStringLiteral("AdditionalArtistsText(%1)").arg(trackId), &e);
            return QString();
        }
    };
    SetFilenameTemplateHooks(hooks);
}

void InstallAlbumBaseNameHook()
{
    SetAlbumNameWithoutDiscHook([](const QString& name) {
        const TSettings* settings = GlobalSettings();
        // Mode 0 or absent settings give the name back unchanged; every other mode goes through
        // GetAlbumNameWithoutDisc.
        return settings && settings->MultiDiscMode != 0 ? GetAlbumNameWithoutDisc(name) : name;
    });
}

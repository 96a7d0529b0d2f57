/*
 * Keeps one process-wide set of tag settings, filled on first use and then served from memory.
 * Load starts from the defaults in TTagSettings and asks for each value, either from an installed
 * reader or from the registry functions. One mutex guards the settings pointer and the readers,
 * and it is held while Load runs, so a reader must not call the public functions here that take
 * it: std::mutex cannot be locked twice by one thread.
 */
#include "tags/TagSettings.h"

#include "core/Registry.h"

#include <mutex>

namespace {

std::mutex g_lock;
TTagSettings* g_settings = nullptr;
TTagSettingIntReader g_intReader;
TTagSettingBoolReader g_boolReader;
TTagSettingStringReader g_stringReader;

int ReadInt(const QString& name, int def)
{
    const QString section = QStringLiteral("Settings");
    // An empty std::function tests false, so with no reader installed the registry answers.
    if (g_intReader)
        return g_intReader(section, name, def);
    return RegistryReadIntegerDefault(section, name, def);
}

bool ReadBool(const QString& name, bool def)
{
    const QString section = QStringLiteral("Settings");
    if (g_boolReader)
        return g_boolReader(section, name, def);
    return RegistryReadBoolDefault(section, name, def);
}

QString ReadString(const QString& name, const QString& def)
{
    const QString section = QStringLiteral("Settings");
    if (g_stringReader)
        return g_stringReader(section, name, def);
    return RegistryReadStringDefault(section, name, def);
}

QStringList ReadOwnerList(const QString& name, const QStringList& def)
{
    // The list travels as one text with tabs between the owners. A stored empty text gives an
    // empty list, not the default, because the split drops empty parts.
    const QString v = ReadString(name, def.join(QLatin1Char('\t')));
    return v.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
}

TTagSettings Load()
{
    TTagSettings s;
    // The field's initial value goes in as the default, so defaults are set in the struct alone.
    s.ID3V2_Encoding = ReadInt(QStringLiteral("ID3V2_Encoding"), s.ID3V2_Encoding);
    s.ID3V2_Format = ReadInt(QStringLiteral("ID3V2_Format"), s.ID3V2_Format);
    for (const TTagBoolSetting& b : TagBoolSettings())
        s.*b.Field = ReadBool(QLatin1String(b.Name), s.*b.Field);
    s.ID_UserDefTrackCountFmt = ReadString(QStringLiteral("ID_UserDefTrackCountFmt"), s.ID_UserDefTrackCountFmt);
    s.ID3ArtistSeparator = ReadString(QStringLiteral("ID3ArtistSeparator"), s.ID3ArtistSeparator);
    s.RatingsIn = ReadOwnerList(QStringLiteral("RatingsIn"), s.RatingsIn);
    s.RatingsOut = ReadOwnerList(QStringLiteral("RatingsOut"), s.RatingsOut);
    return s;
}

} // namespace

const QList<TTagBoolSetting>& TagBoolSettings()
{
    static const QList<TTagBoolSetting> settings{
        {"ID_IncludeTrackCount", &TTagSettings::ID_IncludeTrackCount},
        {"ID_UserDefTrackCount", &TTagSettings::ID_UserDefTrackCount},
        {"ID_SupressZeroValues", &TTagSettings::ID_SupressZeroValues},
        {"AutoUTF8", &TTagSettings::AutoUTF8},
        {"SaveID3V1", &TTagSettings::SaveID3V1},
        {"ReadMusicbrainzIDs", &TTagSettings::ReadMusicbrainzIDs},
        {"ApplyMusicbrainzIDs", &TTagSettings::ApplyMusicbrainzIDs},
        {"UsePerformerSortOrder", &TTagSettings::UsePerformerSortOrder},
        {"UseUserdefinedSeparator", &TTagSettings::UseUserdefinedSeparator},
        {"AllowAutoSplitArtist", &TTagSettings::AllowAutoSplitArtist},
        {"RatingsRemoveOther", &TTagSettings::RatingsRemoveOther},
    };
    return settings;
}

const TTagSettings& TagSettings()
{
    std::lock_guard<std::mutex> g(g_lock);
    if (!g_settings)
        g_settings = new TTagSettings(Load());
    // Later changes are assigned into this same object, so the reference stays valid and shows the
    // new values.
    return *g_settings;
}

void ReloadTagSettings()
{
    std::lock_guard<std::mutex> g(g_lock);
    // Load finishes before the shared object is touched: a reader that throws leaves the old
    // values in place.
    const TTagSettings fresh = Load();
    if (g_settings)
        *g_settings = fresh;
    else
        g_settings = new TTagSettings(fresh);
}

void SetTagSettings(const TTagSettings& settings)
{
    std::lock_guard<std::mutex> g(g_lock);
    if (g_settings)
        *g_settings = settings;
    else
        g_settings = new TTagSettings(settings);
}

void SetTagSettingReaders(TTagSettingIntReader intReader, TTagSettingBoolReader boolReader, TTagSettingStringReader stringReader)
{
    // Values already loaded stay as they are until ReloadTagSettings runs.
    std::lock_guard<std::mutex> g(g_lock);
    g_intReader = std::move(intReader);
    g_boolReader = std::move(boolReader);
    g_stringReader = std::move(stringReader);
}

#include "tags/TagSettings.h"

#include "core/Registry.h"

#include <mutex>

namespace {

std::mutex g_lock;
TTagSettings* g_settings = nullptr;
TTagSettingIntReader g_intReader;
TTagSettingStringReader g_stringReader;

int ReadInt(const QString& name, int def)
{
    const QString section = QStringLiteral("Settings");
    if (g_intReader)
        return g_intReader(section, name, def);
    return RegistryReadIntegerDefault(section, name, def);
}

bool ReadBool(const QString& name, bool def)
{
    return ReadInt(name, def ? 1 : 0) != 0;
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
    const QString v = ReadString(name, def.join(QLatin1Char('\t')));
    return v.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
}

TTagSettings Load()
{
    TTagSettings s;
    s.ID3V2_Encoding = ReadInt(QStringLiteral("ID3V2_Encoding"), s.ID3V2_Encoding);
    s.ID3V2_Format = ReadInt(QStringLiteral("ID3V2_Format"), s.ID3V2_Format);
    s.ID_IncludeTrackCount = ReadBool(QStringLiteral("ID_IncludeTrackCount"), s.ID_IncludeTrackCount);
    s.ID_UserDefTrackCount = ReadBool(QStringLiteral("ID_UserDefTrackCount"), s.ID_UserDefTrackCount);
    s.ID_UserDefTrackCountFmt = ReadString(QStringLiteral("ID_UserDefTrackCountFmt"), s.ID_UserDefTrackCountFmt);
    s.ID_SupressZeroValues = ReadBool(QStringLiteral("ID_SupressZeroValues"), s.ID_SupressZeroValues);
    s.AutoUTF8 = ReadBool(QStringLiteral("AutoUTF8"), s.AutoUTF8);
    s.SaveID3V1 = ReadBool(QStringLiteral("SaveID3V1"), s.SaveID3V1);
    s.ReadMusicbrainzIDs = ReadBool(QStringLiteral("ReadMusicbrainzIDs"), s.ReadMusicbrainzIDs);
    s.ApplyMusicbrainzIDs = ReadBool(QStringLiteral("ApplyMusicbrainzIDs"), s.ApplyMusicbrainzIDs);
    s.UsePerformerSortOrder = ReadBool(QStringLiteral("UsePerformerSortOrder"), s.UsePerformerSortOrder);
    s.UseUserdefinedSeparator = ReadBool(QStringLiteral("UseUserdefinedSeparator"), s.UseUserdefinedSeparator);
    s.ID3ArtistSeparator = ReadString(QStringLiteral("ID3ArtistSeparator"), s.ID3ArtistSeparator);
    s.AllowAutoSplitArtist = ReadBool(QStringLiteral("AllowAutoSplitArtist"), s.AllowAutoSplitArtist);
    s.RatingsRemoveOther = ReadBool(QStringLiteral("RatingsRemoveOther"), s.RatingsRemoveOther);
    s.RatingsIn = ReadOwnerList(QStringLiteral("RatingsIn"), s.RatingsIn);
    s.RatingsOut = ReadOwnerList(QStringLiteral("RatingsOut"), s.RatingsOut);
    return s;
}

} // namespace

const TTagSettings& TagSettings()
{
    std::lock_guard<std::mutex> g(g_lock);
    if (!g_settings)
        g_settings = new TTagSettings(Load());
    return *g_settings;
}

void ReloadTagSettings()
{
    std::lock_guard<std::mutex> g(g_lock);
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

void SetTagSettingReaders(TTagSettingIntReader intReader, TTagSettingStringReader stringReader)
{
    std::lock_guard<std::mutex> g(g_lock);
    g_intReader = std::move(intReader);
    g_stringReader = std::move(stringReader);
}

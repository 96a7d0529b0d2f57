#pragma once
// The settings the tag back ends work by, read once and kept, so that opening
// thousands of files does not read the settings store thousands of times.
// ReloadTagSettings picks up changed values (after the settings dialog saved,
// or in tests). Values come through the readers the library installs at the
// start of a program (its registry table while it is open); without them
// from the settings store's section "Settings".
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Owner text in RatingsIn/RatingsOut that stands for a popularimeter frame
// without an e-mail address.
inline constexpr const char* kPopmNoOwner = "<none>";

struct TTagSettings {
    // Read by the back ends' constructors.
    int ID3V2_Encoding = 1;
    int ID3V2_Format = 0;
    bool ID_IncludeTrackCount = true;
    bool ID_UserDefTrackCount = false;
    QString ID_UserDefTrackCountFmt = QStringLiteral("%track#%");
    bool ID_SupressZeroValues = true;
    // Read while reading and writing.
    bool AutoUTF8 = true;
    bool SaveID3V1 = false;
    bool ReadMusicbrainzIDs = true;
    bool ApplyMusicbrainzIDs = true;
    bool UsePerformerSortOrder = false;
    bool UseUserdefinedSeparator = false;
    QString ID3ArtistSeparator = QStringLiteral("/");
    bool AllowAutoSplitArtist = true;
    bool RatingsRemoveOther = true;
    QStringList RatingsIn{QString::fromLatin1(kPopmNoOwner), QStringLiteral("Windows Media Player 9 Series"), QStringLiteral("*")};
    QStringList RatingsOut{QString::fromLatin1(kPopmNoOwner)};
};

using TTagSettingIntReader = std::function<int(const QString& section, const QString& name, int def)>;
using TTagSettingBoolReader = std::function<bool(const QString& section, const QString& name, bool def)>;
using TTagSettingStringReader = std::function<QString(const QString& section, const QString& name, const QString& def)>;

// One Boolean setting of the tag layer: its key in section "Settings" and the
// field that holds it. The library keeps Booleans apart from integers, so
// these are read through the Boolean reader.
struct TTagBoolSetting {
    const char* Name;
    bool TTagSettings::*Field;
};
// Every Boolean setting the tag layer reads, in the order they are read.
const QList<TTagBoolSetting>& TagBoolSettings();

// The current values (loaded on first use).
const TTagSettings& TagSettings();
void ReloadTagSettings();
// Replaces the values until the next reload (tests, and callers that apply a
// changed settings object at once).
void SetTagSettings(const TTagSettings& settings);
void SetTagSettingReaders(TTagSettingIntReader intReader, TTagSettingBoolReader boolReader, TTagSettingStringReader stringReader);

#pragma once
// The settings model: one object holding every user setting as a member named
// after its key, loaded from and saved to its three stores (the library's
// registry table, the settings store, the preset rows of table settings) in
// one pass each. SettingsKeys.h lists the keys.
#include "database/SettingsKeys.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TCaseInsensitiveWideStringHashMap;

// A global hot key: only the low byte of Key (the key code) is stored.
struct TMkHotKey {
    quint16 Key = 0;
    // Bit 1 Shift, 2 Ctrl, 4 Alt, 8 the system key.
    quint8 Modifiers = 0;
    // Combinations the hot-key editor refuses.
    quint8 InvalidKeys = 0;
};

// Track-number forms of the tags.
enum class TTrackNumberForm { WithCount, NumberOnly, UserFormat };

class TSettings {
public:
    // Opens the library (when it is not open yet) and activates preset 0,
    // which loads everything. A failure does not raise: InitFailed and
    // InitMessage tell the caller.
    TSettings();
    ~TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

#define MMK_SETTING_MEMBER_B(name) bool name = false;
#define MMK_SETTING_MEMBER_BI(name) bool name = false;
#define MMK_SETTING_MEMBER_I(name) int name = 0;
#define MMK_SETTING_MEMBER_S(name) QString name;
#define MMK_SETTING_MEMBER_F100(name) double name = 0;
#define MMK_SETTING_MEMBER_F1000(name) double name = 0;
#define MMK_SETTING_MEMBER(kind, name, store, section, def, saved, lo, hi) MMK_SETTING_MEMBER_##kind(name)
    MMK_SETTINGS_KEYS(MMK_SETTING_MEMBER)
#undef MMK_SETTING_MEMBER

    // Preset row (table settings).
    QString SourceDir;
    QString TargetDir;
    bool DeleteSourceFiles = false;
    bool IgnoreReadOnlyFlag = false;
    bool ScanSubfolders = true;
    QString UnknownArtist;
    QString UnknownAlbum;
    QString Caption;
    int CaseConvertMode = 0;
    int NoTagMode = 1;

    // Derived on load.
    TTrackNumberForm TrackNumberForm = TTrackNumberForm::WithCount;
    // 0, 1 or 2 (UseSubfolderForMultiDiscAlbum as stored: 0/1, 2, 3).
    int MultiDiscMode = 0;
    QStringList RatingsInList;
    QStringList RatingsOutList;
    QStringList GenreList;
    QStringList FileTypePrio;

    TMkHotKey HKStop, HKPause, HKVolUp, HKVolDn, HKMute, HKNext, HKPrev;
    // True: the keyboard's media keys; false: the seven hot keys.
    bool Default = true;
    // Watched folders switched on.
    bool Enabled = true;

    bool InitFailed = false;
    QString InitMessage;

    int PresetNumber() const { return m_preset; }
    QString DefaultCaption() const { return m_defaultCaption; }

    // Raises on failures of the preset query and the settings store.
    void Load();
    // Raises when any value could not be written (after trying all of them).
    void Save();
    void SetPreset(int preset);

    void LoadWatchDirs(QStringList& list);
    void SaveWatchDirs(const QStringList& list);
    void ApplyThreadExecutionState(bool keepAwake);

    static int GetNameMatchMode() { return 1; }
    // The factor the name lookups use right now (see RowLookup.h).
    static void SetSimilarityFactor(double factor);
    static double SimilarityFactor();

    QString GetCountryBlacklist() const { return CountryBlacklist; }
    QString GetCountryWhitelist() const { return CountryWhitelist; }
    bool CountryBlacklisted(const QString& country) const;
    bool CountryWhitelisted(const QString& country) const;

    void SetPlaySamePos(bool v);
    void SetLoopSameTrack(bool v);
    void SetUseFading(bool v);
    void SetUseCache(bool v);
    void SetUseAcoustIdCache(bool v);
    void SetUseFingerprintCache(bool v);
    void SetUseCountryBlackList(bool v);
    void SetUseCountryWhiteList(bool v);
    void SetCountryBlacklist(const QString& text);
    void SetCountryWhitelist(const QString& text);
    void SetGenreFilter(const QString& text);
    void SetFileTypePrioList(const QString& text);
    void SetSourceDir(const QString& path);
    void SetTargetDir(const QString& path);
    void SetSoundexFactor(double factor);

    // Text access by key name for the driver and diagnostics: every key of
    // SettingsKeys.h and the preset values. GetValueText raises for an
    // unknown key; SetValueText also for a value of the wrong kind.
    QString GetValueText(const QString& key) const;
    void SetValueText(const QString& key, const QString& value);
    static QStringList KeyNames();

private:
    void loadPreset();
    void savePreset();
    void loadHotKeys();
    void saveHotKeys();
    void configureCaches();
    void rebuildCountryMap(const QString& text, TCaseInsensitiveWideStringHashMap& map, int& added);

    int m_preset = -1;
    QString m_defaultCaption;
    std::unique_ptr<TCaseInsensitiveWideStringHashMap> m_blackMap;
    std::unique_ptr<TCaseInsensitiveWideStringHashMap> m_whiteMap;
};

// The model of the program (the first one created), or nullptr.
TSettings* GlobalSettings();

// The rating owner written into rating frames unless the user chose others: a
// neutral name, never a person's address. Kept in the settings store
// (Settings/DefaultRatingOwner) so that it can be changed.
QString DefaultRatingOwner();

QString GetDefaultFontName();
QString GetSystemFontName();
int GetSystemFontSize();

// Asks twice; on Yes, Yes clears both stores (the preset rows stay), loads
// the defaults and asks the program to end.
bool ResetAllSettings();

// What the keep-awake state asks of the system; the default only logs it.
using TExecutionStateApplier = std::function<void(bool systemRequired, bool displayRequired)>;
void SetExecutionStateApplier(TExecutionStateApplier applier);

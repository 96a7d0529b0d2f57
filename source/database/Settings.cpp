/*
 * Keeps the program's settings in one object, loading them from the registry and the open library
 * and writing them back. A table of key descriptions drives this: the constructor fills members
 * with defaults, Load reads, clamps and repairs them, and Save turns derived members back into
 * keys before writing. Ten further values belong to a numbered preset and live in a row of the
 * library's settings table. The first object built becomes the global one and answers the hooks
 * for library switches and keep-awake requests. Text access by key name goes through the same
 * table, then through the preset fields.
 */
#include "database/Settings.h"
#include "core/Translator.h"
#include "database/SettingsSingleKey.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/HTTPCache.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/WideStringHashMap.h"
#include "database/CommaText.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
#include "database/OpenDatabase.h"
#include "database/PictureSize.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/RowLookup.h"
#include "tags/TagSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <string_view>
#include <variant>

namespace {

const char* const kSender = "TSettings";

// Points to the first TSettings built and becomes null again when that object is destroyed. Later
// instances don't replace it, so the hooks keep working on the first one.
TSettings* g_settings = nullptr;

// The function-local static is created on first use, so an applier can be set at any point of
// start-up. It is returned by reference because SetExecutionStateApplier assigns through it.
TExecutionStateApplier& Applier()
{
    static TExecutionStateApplier a;
    return a;
}

const TTranslator Tr("TSettings");

enum class Kind { B, BI, I, S, F100, F1000 };
// Where a value lives. R is read from the library, H and HR from the registry. On writing, H goes
// to the registry alone, while R and HR go to both places.
enum class Store { R, H, HR };

using MemberPtr = std::variant<bool TSettings::*, int TSettings::*, QString TSettings::*, double TSettings::*>;

// One row of the key table: everything the generic read, write and text functions need to handle a
// member without naming it.
struct KeyDesc {
    QString name;
    Kind kind;
    Store store;
    QString section;
    // Given in stored form, so a F100 key whose member should start at 1.0 has 100 here; SetMember
    // does the division.
    QVariant def;
    // When false, Save passes over the key, but SaveSettingsValue still writes it.
    bool saved;
    int lo;
    int hi;
    MemberPtr member;
};

// The stored name and the member pointer both come from the same macro argument. Renaming a member
// therefore renames its stored entry, and values saved under the old name are no longer found.
#define MMK_KEY_DESC(kind, name, store, section, def, saved, lo, hi) \
    KeyDesc{QStringLiteral(#name), Kind::kind, Store::store, QStringLiteral(section), QVariant(def), saved, lo, hi, &TSettings::name},

// Built once on first call and kept in declaration order. That order matters, as DefaultOf may
// look at members that earlier rows have filled.
const std::vector<KeyDesc>& Keys()
{
    static const std::vector<KeyDesc> keys = {MMK_SETTINGS_KEYS(MMK_KEY_DESC)};
    return keys;
}
#undef MMK_KEY_DESC

// The picture sizes keep to one range wherever they are set or read.
#define MMK_PICTURE_SIZE_BOUNDS(kind, name, store, section, def, saved, lo, hi)                              \
    static_assert((std::string_view(#name) != "ResizeX" && std::string_view(#name) != "ResizeY") ||           \
                      (lo == PictureSizeMin && hi == PictureSizeMax),                                          \
                  "the picture size keys keep to PictureSizeMin..PictureSizeMax");
MMK_SETTINGS_KEYS(MMK_PICTURE_SIZE_BOUNDS)
#undef MMK_PICTURE_SIZE_BOUNDS

const KeyDesc* FindKey(const QString& name)
{
    // A linear search that ignores case. The result points into the static table, so it stays
    // valid; null means that the name is no table key, which includes the preset fields.
    for (const KeyDesc& k : Keys())
        if (k.name.compare(name, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// Meaningful for double members alone; any kind other than F100 gets 1000.
double ScaleOf(Kind k) { return k == Kind::F100 ? 100.0 : 1000.0; }

QString WithSlash(const QString& path)
{
    // An empty path stays empty. Adding the slash would turn "no folder" into the root folder.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

// The defaults that depend on the system or on keys read before.
QVariant DefaultOf(const TSettings& s, const KeyDesc& k)
{
    // Answers with a computed default for a few keys and with the table's own default for the
    // rest.
    const QString& n = k.name;
    if (n == QLatin1String("Cachefolder"))
        return GetApplicationDataFolder() + QStringLiteral("HTTPCache/");
    if (n == QLatin1String("FontSize"))
        return GetSystemFontSize();
    // What the windows show while nothing is stored: a save of the other
    // settings must not change their look.
    if (n == QLatin1String("FontSizeMenu"))
        return DesignDialogFontSize;
    if (n == QLatin1String("FontName") || n == QLatin1String("FontNameMenu"))
        return GetSystemFontName();
    // Takes FileSystemView as it is at this moment. During a load the new value is seen only if
    // its row stands before these two in the table; the same holds for MaskAlbum and
    // MaskAlbumSampler below.
    if (n == QLatin1String("MoveFilesOnCommit") || n == QLatin1String("RenameFilesOnCommit"))
        return !s.FileSystemView;
    if (n == QLatin1String("MaskAlbumSampler"))
        return s.MaskAlbum;
    // Entries are separated by tabs, so SplitTabList makes three of this text, the last being "*".
    if (n == QLatin1String("RatingsIn"))
        return DefaultRatingOwner() + QStringLiteral("\tWindows Media Player 9 Series\t*");
    if (n == QLatin1String("RatingsOut"))
        return DefaultRatingOwner();
    if (n == QLatin1String("PlaylistFormatString"))
        return QStringLiteral("%Title% (") + Tr("von") + QStringLiteral(" %Artist%)");
    return k.def;
}

// Returns the value in stored form: F100 and F1000 keys come back as the scaled integer, and
// SetMember converts them. Nothing is clamped here; Load does that.
QVariant ReadKey(const KeyDesc& k, const QVariant& def)
{
    const bool fromDb = k.store == Store::R;
    switch (k.kind) {
    case Kind::B:
        return fromDb ? TDBRegistry::ReadBool(k.section, k.name, def.toBool())
                      : RegistryReadBoolDefault(k.section, k.name, def.toBool());
    // The default is turned into 1 or 0 for the read, and any number other than 0 counts as true.
    case Kind::BI:
        return (fromDb ? TDBRegistry::ReadInteger(k.section, k.name, def.toBool() ? 1 : 0)
                       : RegistryReadIntegerDefault(k.section, k.name, def.toBool() ? 1 : 0))
            != 0;
    case Kind::I:
    case Kind::F100:
    case Kind::F1000:
        return fromDb ? TDBRegistry::ReadInteger(k.section, k.name, def.toInt())
                      : RegistryReadIntegerDefault(k.section, k.name, def.toInt());
    case Kind::S:
        return fromDb ? TDBRegistry::ReadString(k.section, k.name, def.toString())
                      : RegistryReadStringDefault(k.section, k.name, def.toString());
    }
    return def;
}

// A database write that reports its failure, text values included: a lost
// setting must never look saved.
void WriteDB(const QString& section, const QString& name, const char* column, const QVariant& value)
{
    // Nothing is caught here. A failing write reaches the caller, and within Save it puts the key
    // on the list of failures.
    auto q = CreateQuery(TQueryMode::Editable);
    TDBRegistry::LocateValue(*q, section, name, true);
    q->FieldByName(QLatin1String(column))->SetValue(value);
    q->Post();
}

void WriteMirrored(const QString& section, const QString& name, Kind kind, const QVariant& value)
{
    // The registry copy comes first and may fail without stopping the rest: the failure is logged
    // and the library row is still written.
    try {
        if (kind == Kind::B)
            RegistryWriteBoolean(section, name, value.toBool());
        else if (kind == Kind::S)
            RegistryWriteString(section, name, value.toString());
        else
            RegistryWriteInteger(section, name, value.toInt());
    } catch (...) {
        // The mirror is a convenience; the library's own row is what counts.
        LogCaught();
    }
    // The kind picks the column. A key moved from B to BI would change from ValueBool to ValueInt,
    // so its existing row would hold the value in the other column.
    if (kind == Kind::B)
        WriteDB(section, name, "ValueBool", qint64(value.toBool() ? 1 : 0));
    else if (kind == Kind::S)
        WriteDB(section, name, "ValueStr", value.toString());
    else
        WriteDB(section, name, "ValueInt", qint64(value.toInt()));
}

// Unlike the mirrored write, a registry failure passes on to the caller, because for these keys no
// second copy exists.
void WriteHKCU(const QString& section, const QString& name, Kind kind, const QVariant& value)
{
    if (kind == Kind::B)
        RegistryWriteBoolean(section, name, value.toBool());
    else if (kind == Kind::S)
        RegistryWriteString(section, name, value.toString());
    else
        RegistryWriteInteger(section, name, value.toInt());
}

QVariant MemberValue(const TSettings& s, const KeyDesc& k)
{
    return std::visit(
        [&](auto ptr) -> QVariant {
            const auto& v = s.*ptr;
            // Rounding is needed because scaled doubles can fall just short of the whole number:
            // 0.29 * 100 gives 28.999..., which a plain cast would store as 28 and llround stores
            // as 29.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, double>)
                return qint64(std::llround(v * ScaleOf(k.kind)));
            else
                return QVariant(v);
        },
        k.member);
}

// The reverse of MemberValue: takes the stored form and converts it to the member's own type. A
// stored 85 becomes 0.85 for a F100 key and 0.085 for a F1000 key.
void SetMember(TSettings& s, const KeyDesc& k, const QVariant& v)
{
    std::visit(
        [&](auto ptr) {
            auto& m = s.*ptr;
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, bool>)
                m = v.toBool();
            else if constexpr (std::is_same_v<T, int>)
                m = v.toInt();
            else if constexpr (std::is_same_v<T, QString>)
                m = v.toString();
            else
                m = v.toInt() / ScaleOf(k.kind);
        },
        k.member);
}

void WriteKey(const TSettings& s, const KeyDesc& k)
{
    const QVariant v = MemberValue(s, k);
    // The write functions tell apart only B, S and integers, so the three kinds with an integer
    // form are folded into I. A BI member is still a bool at this point and becomes 1 or 0 in the
    // next step.
    const Kind kind = k.kind == Kind::BI || k.kind == Kind::F100 || k.kind == Kind::F1000 ? Kind::I : k.kind;
    const QVariant value = k.kind == Kind::BI ? QVariant(v.toBool() ? 1 : 0) : v;
    if (k.store == Store::H)
        WriteHKCU(k.section, k.name, kind, value);
    else
        WriteMirrored(k.section, k.name, kind, value);
}

// Tabs and line feeds both separate entries, and blank entries are dropped. Kept entries retain
// their outer blanks, since trimming serves the test alone: "A\t\t B" gives "A" and " B".
QStringList SplitTabList(const QString& text)
{
    QStringList r;
    for (const QString& line : QString(text).replace(QLatin1Char('\t'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            r << line;
    return r;
}

// The order must match the key arrays in loadHotKeys and saveHotKeys, which pair name and member
// by index. Reordering one of the three would store a hot key under another one's name.
const char* const kHotKeyNames[] = {"HKStop", "HKPause", "HKVolUp", "HKVolDn", "HKMute", "HKNext", "HKPrev"};

// Ignores case and outer blanks. For unknown text it returns false with ok also false, so callers
// have to look at ok to tell that from a real "no".
bool ParseBool(const QString& text, bool& ok)
{
    const QString t = text.trimmed().toLower();
    ok = true;
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("-1"))
        return true;
    if (t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no"))
        return false;
    ok = false;
    return false;
}

} // namespace

TSettings* GlobalSettings() { return g_settings; }

QString DefaultRatingOwner()
{
    return RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("DefaultRatingOwner"), QStringLiteral("Melomark"));
}

QString GetDefaultFontName() { return QStringLiteral("Sans Serif"); }
QString GetSystemFontName() { return GetDefaultFontName(); }
int GetSystemFontSize() { return 9; }

void SetExecutionStateApplier(TExecutionStateApplier applier) { Applier() = std::move(applier); }

TSettings::TSettings()
{
    // Both maps must exist before the first Load, which fills them through SetCountryBlacklist and
    // SetCountryWhitelist.
    m_blackMap = std::make_unique<TCaseInsensitiveWideStringHashMap>(100);
    m_whiteMap = std::make_unique<TCaseInsensitiveWideStringHashMap>(100);
    SetSimilarityFactor(1.0);
    // Every member starts at its default, so a model whose library failed to
    // open still holds sane values.
    for (const KeyDesc& k : Keys())
        SetMember(*this, k, DefaultOf(*this, k));
    MenuStyle = 13;
    // The two addresses and CacheEmptyResults are taken from the registry before the library is
    // opened, so they are set even if opening fails. Both address keys have to stay in the key
    // table, as FindKey's result is used without a null test.
    MusicBrainzURL = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("MusicBrainzURL"),
                                               FindKey(QStringLiteral("MusicBrainzURL"))->def.toString());
    MusicDNSURL = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("MusicDNSURL"),
                                            FindKey(QStringLiteral("MusicDNSURL"))->def.toString());
    CacheEmptyResults = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("CacheEmptyResults"), true);
    // Only the first instance registers itself. The handlers go through g_settings instead of
    // capturing this, so they do nothing once the global object is gone.
    if (!g_settings) {
        g_settings = this;
        SetThreadExecutionStateHandler([](bool running) {
            if (g_settings)
                g_settings->ApplyThreadExecutionState(running);
        });
        // A switch to another library keeps the settings of the old one and
        // reads those of the new one.
        SetSettingsPersistenceHooks(
            [] {
                if (g_settings)
                    g_settings->Save();
            },
            [] {
                if (g_settings)
                    g_settings->Load();
            });
    }
    // Failures are caught and kept in InitFailed and InitMessage instead of leaving the
    // constructor. The object then exists with its defaults, and the caller can show the message.
    try {
        if (!GlobalConnection)
            OpenConnection();
        // Runs the first Load, so the connection has to be open by now: table keys and the preset
        // row are both read from the library.
        SetPreset(0);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("create.InitDatabaseConnection"), &e);
        InitFailed = true;
        InitMessage = Tr("Initialisierung der Datenbank ist fehlgeschlagen. Fehlermeldung:\r\n\r\n%1\r\n\r\nBitte installieren Sie die "
                         "Anwendung erneut oder wenden Sie sich an den Hersteller.")
                          .arg(QString::fromUtf8(e.what()));
    } catch (...) {
        LogCaught(LOG_ERROR);
        InitFailed = true;
        InitMessage = Tr("Initialisierung der Datenbank ist fehlgeschlagen. Fehlermeldung:\r\n\r\n%1\r\n\r\nBitte installieren Sie die "
                         "Anwendung erneut oder wenden Sie sich an den Hersteller.")
                          .arg(QStringLiteral("(unknown)"));
    }
}

TSettings::~TSettings()
{
    // An instance that isn't the global one leaves the handlers alone, as they belong to the
    // first.
    if (g_settings == this) {
        g_settings = nullptr;
        SetThreadExecutionStateHandler({});
        SetSettingsPersistenceHooks({}, {});
    }
}

void TSettings::SetSimilarityFactor(double factor) { SetActiveSimilarityFactor(factor); }
double TSettings::SimilarityFactor() { return GetActiveSimilarityFactor(); }

void TSettings::Load()
{
    // Remembered because the loop overwrites ProxyMode; a stored value outside 0..2 is later
    // replaced by this one.
    const int oldProxyMode = ProxyMode;
    {
        // Hundreds of values: the library's registry is read once for all.
        const TDBRegistryReadScope oneReading;
        // Each member is set before the next key is read, which lets DefaultOf build on values of
        // this same load.
        for (const KeyDesc& k : Keys()) {
            QVariant v = ReadKey(k, DefaultOf(*this, k));
            if (k.kind == Kind::I && k.lo <= k.hi)
                v = qBound(k.lo, v.toInt(), k.hi);
            SetMember(*this, k, v);
        }
    }

    // Web caches: an unusable folder falls back to the default one.
    const QString defaultCache = GetApplicationDataFolder() + QStringLiteral("HTTPCache/");
    // A blank folder name means the default. Any other gets its trailing slash, so file names can
    // be appended directly.
    Cachefolder = Cachefolder.trimmed().isEmpty() ? defaultCache : WithSlash(Cachefolder);
    if (!QDir().mkpath(Cachefolder)) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Cache folder %1 cannot be created; using %2").arg(Cachefolder, defaultCache));
        Cachefolder = defaultCache;
        QDir().mkpath(Cachefolder);
    }

    const QString mode = YoutubeSearchMode.toLower();
    YoutubeSearchMode = (mode == QLatin1String("strict") || mode == QLatin1String("moderate") || mode == QLatin1String("none"))
        ? mode
        : QStringLiteral("strict");

    // If both flags are set, the user-defined form wins. Save derives the two flags from
    // TrackNumberForm again, so they leave it mutually exclusive.
    if (ID_UserDefTrackCount)
        TrackNumberForm = TTrackNumberForm::UserFormat;
    else
        TrackNumberForm = ID_IncludeTrackCount ? TTrackNumberForm::WithCount : TTrackNumberForm::NumberOnly;

    // Hot keys lie outside the key table and are read separately.
    loadHotKeys();
    SetFileTypePrioList(FileTypePrioList);

    if (ProxyMode < 0 || ProxyMode > 2)
        ProxyMode = oldProxyMode;

    AlbumMetadataSubfolderName = AlbumMetadataSubfolderName.trimmed();
    // The option can't stay on without a folder name, so a name of blanks switches it off.
    AlbumMetadataInSubfolder = AlbumMetadataInSubfolder && !AlbumMetadataSubfolderName.isEmpty();

    if (FontName.trimmed().isEmpty())
        FontName = GetDefaultFontName();
    if (FontNameMenu.trimmed().isEmpty())
        FontNameMenu = GetDefaultFontName();

    // -1 stands for "not chosen yet" and is settled from PreferLongTracks: 2 if it is set,
    // otherwise 3.
    if (PreferQualityMode == -1)
        PreferQualityMode = PreferLongTracks ? 2 : 3;
    // Deleting duplicates depends on moving files and is switched off with it. The member itself
    // changes, so the choice doesn't return when moving is switched on again.
    if (!MoveFilesOnCommit)
        DeleteDuplicatesOnCommit = false;
    // The factor in use is held outside this object; without this call a loaded SoundexFactor
    // would have no effect on it.
    SetSimilarityFactor(SoundexFactor);
    if (FreeDB.trimmed().isEmpty())
        FreeDB = FindKey(QStringLiteral("FreeDB"))->def.toString();
    // -1 is settled from ImportMetaData: nonzero gives 0, zero gives 1. The check after it reduces
    // anything but 1 and 2 to 0.
    if (ImportFileMode == -1)
        ImportFileMode = ImportMetaData != 0 ? 0 : 1;
    if (ImportFileMode != 1 && ImportFileMode != 2)
        ImportFileMode = 0;
    // The stored values 2 and 3 become modes 1 and 2; 0 and 1 both give mode 0. Save maps back
    // and, for mode 0, chooses between 0 and 1 by ConvertAlbumToDiscNumber.
    MultiDiscMode = UseSubfolderForMultiDiscAlbum == 2 ? 1 : (UseSubfolderForMultiDiscAlbum == 3 ? 2 : 0);
    if (NASPlaylistServerName.endsWith(QLatin1Char('\\')) || NASPlaylistServerName.endsWith(QLatin1Char('/')))
        NASPlaylistServerName.chop(1);
    // An empty list would match no rating owner, so reading falls back to "*" and writing to the
    // default owner.
    RatingsInList = SplitTabList(RatingsIn);
    if (RatingsInList.isEmpty())
        RatingsInList << QStringLiteral("*");
    RatingsOutList = SplitTabList(RatingsOut);
    if (RatingsOutList.isEmpty())
        RatingsOutList << DefaultRatingOwner();
    // The texts are rebuilt from the cleaned lists, which turns line feeds into tabs and leaves
    // out blank entries.
    RatingsIn = RatingsInList.join(QLatin1Char('\t'));
    RatingsOut = RatingsOutList.join(QLatin1Char('\t'));
    ITunesHost = ITunesHost.trimmed();
    if (DoubleClickAction < 0 || DoubleClickAction > 6)
        DoubleClickAction = 0;

    // With both country lists switched on, the blacklist wins. SetCountryWhitelist may already
    // have cleared the whitelist flag if that list is empty.
    const bool black = UseCountryBlackList;
    SetCountryBlacklist(CountryBlacklist);
    SetCountryWhitelist(CountryWhitelist);
    if (black)
        UseCountryWhiteList = false;
    SetGenreFilter(GenreFilter);

    loadPreset();
    if (CaseConvertExecMode < 0 || CaseConvertExecMode > 3)
        CaseConvertExecMode = 0;
    // Comes last, after the folder has been checked and the cache values have been read, because
    // the caches are set up from these members.
    configureCaches();
}

void TSettings::loadHotKeys()
{
    TMkHotKey* keys[] = {&HKStop, &HKPause, &HKVolUp, &HKVolDn, &HKMute, &HKNext, &HKPrev};
    // The masks keep the key code to 8 bits and the modifiers to the low 4, so a stored modifier
    // value of 0x12 is read as 2. Missing entries give 0 for both.
    for (int i = 0; i < 7; ++i) {
        const QString section = QStringLiteral("Settings\\Hotkeys\\") + QLatin1String(kHotKeyNames[i]);
        keys[i]->Key = quint16(RegistryReadIntegerDefault(section, QStringLiteral("VK"), 0) & 0xFF);
        keys[i]->Modifiers = quint8(RegistryReadIntegerDefault(section, QStringLiteral("Modifiers"), 0) & 0x0F);
    }
    // One flag for the whole set, stored in the section of HKPrev; saveHotKeys uses the same
    // place.
    Default = RegistryReadBoolDefault(QStringLiteral("Settings\\Hotkeys\\HKPrev"), QStringLiteral("Default"), true);
}

void TSettings::saveHotKeys()
{
    const TMkHotKey* keys[] = {&HKStop, &HKPause, &HKVolUp, &HKVolDn, &HKMute, &HKNext, &HKPrev};
    for (int i = 0; i < 7; ++i) {
        const QString section = QStringLiteral("Settings\\Hotkeys\\") + QLatin1String(kHotKeyNames[i]);
        RegistryWriteInteger(section, QStringLiteral("VK"), keys[i]->Key & 0xFF);
        RegistryWriteInteger(section, QStringLiteral("Modifiers"), keys[i]->Modifiers & 0x0F);
    }
    RegistryWriteBoolean(QStringLiteral("Settings\\Hotkeys\\HKPrev"), QStringLiteral("Default"), Default);
}

// Reads the row of the current preset, or takes the defaults if there is none. m_preset and
// m_defaultCaption must be set beforehand, as SetPreset does.
void TSettings::loadPreset()
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from settings where preset = %1").arg(m_preset);
    q->Open();
    const bool have = !q->IsEmpty();
    auto str = [&](const char* col, const QString& def) {
        return have ? q->FieldByName(QLatin1String(col))->AsString() : def;
    };
    auto flag = [&](const char* col, bool def) { return have ? q->FieldByName(QLatin1String(col))->AsBoolean() : def; };
    auto num = [&](const char* col, int def) { return have ? q->FieldByName(QLatin1String(col))->AsInteger() : def; };
    const QString music = WithSlash(GetMyMusicFolder());
    // A stored path is taken as it stands. The trailing slash comes from SetSourceDir and
    // SetTargetDir, or from the default built here.
    SourceDir = str("SourceDir", music);
    DeleteSourceFiles = flag("DeleteSourceFiles", false);
    IgnoreReadOnlyFlag = flag("IgnoreReadOnlyFlag", false);
    ScanSubfolders = flag("ScanSubfolders", true);
    TargetDir = str("TargetDir", music + QStringLiteral("Melomark/"));
    UnknownArtist = str("UnknownArtist", Tr("Unbekannter Interpret"));
    UnknownAlbum = str("UnknownAlbum", Tr("Unbekanntes Album"));
    Caption = str("Caption", m_defaultCaption);
    CaseConvertMode = num("CaseConvertMode", 0);
    // Only 1 to 5 are kept; a stored 7 becomes 0.
    if (CaseConvertMode < 1 || CaseConvertMode > 5)
        CaseConvertMode = 0;
    // A missing row gives 1, whereas a stored value other than 1 or 2 gives 0.
    NoTagMode = num("NoTagMode", 1);
    if (NoTagMode != 1 && NoTagMode != 2)
        NoTagMode = 0;
}

void TSettings::savePreset()
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from settings where preset = %1").arg(m_preset);
    q->Open();
    // Appends a row the first time a preset is saved and edits the existing one afterwards, so a
    // preset keeps a single row.
    if (q->IsEmpty())
        q->Append();
    else
        q->Edit();
    // Needed for an appended row, since the select of the next load finds it by this number.
    q->FieldByName(QStringLiteral("preset"))->SetAsInteger(m_preset);
    q->FieldByName(QStringLiteral("SourceDir"))->SetAsString(SourceDir);
    q->FieldByName(QStringLiteral("TargetDir"))->SetAsString(TargetDir);
    q->FieldByName(QStringLiteral("DeleteSourceFiles"))->SetAsBoolean(DeleteSourceFiles);
    q->FieldByName(QStringLiteral("IgnoreReadOnlyFlag"))->SetAsBoolean(IgnoreReadOnlyFlag);
    q->FieldByName(QStringLiteral("ScanSubfolders"))->SetAsBoolean(ScanSubfolders);
    q->FieldByName(QStringLiteral("UnknownArtist"))->SetAsString(UnknownArtist);
    q->FieldByName(QStringLiteral("UnknownAlbum"))->SetAsString(UnknownAlbum);
    q->FieldByName(QStringLiteral("Caption"))->SetAsString(Caption);
    q->FieldByName(QStringLiteral("CaseConvertMode"))->SetAsInteger(CaseConvertMode);
    q->FieldByName(QStringLiteral("NoTagMode"))->SetAsInteger(NoTagMode);
    q->Post();
}

// Hands the cache settings over as one set. Later changes to the members reach the caches through
// another call or through the SetUse... methods.
void TSettings::configureCaches()
{
    THTTPCacheConfig c;
    c.cacheFolder = Cachefolder;
    c.cacheSize = CacheSize;
    c.expireOffset = ExpireOffset;
    c.amsExpireOffset = AMSExpireOffset;
    c.ytExpireOffset = YTExpireOffset;
    c.fpExpireOffset = FPExpireOffset;
    c.useCache = UseCache;
    c.useAcoustIdCache = UseAcoustIdCache;
    c.useFingerprintCache = UseFingerprintCache;
    ConfigureHTTPCaches(c);
}

void TSettings::Save()
{
    QStringList failed;
    QString firstError;
    // Runs one write and notes a failure instead of stopping, so a single bad key doesn't keep the
    // others from being stored. Only the first error text is kept for the final message; each
    // failure is logged.
    auto attempt = [&](const QString& what, const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            failed << what;
            if (firstError.isEmpty())
                firstError = QString::fromUtf8(e.what());
            LogException(kSender, QStringLiteral("Save: %1 could not be written").arg(what), &e);
        }
    };

    if (MaxTracksInList < 100)
        MaxTracksInList = 100;
    // From here to the loop, keys are rebuilt from the members the program works with. A change
    // made directly to such a key, without its derived member, is overwritten at this point.
    ID_IncludeTrackCount = TrackNumberForm == TTrackNumberForm::WithCount;
    ID_UserDefTrackCount = TrackNumberForm == TTrackNumberForm::UserFormat;
    // Modes 1 and 2 are stored as 2 and 3. In mode 0 the result is 1 or 0, depending on
    // ConvertAlbumToDiscNumber.
    UseSubfolderForMultiDiscAlbum = MultiDiscMode == 1 ? 2 : (MultiDiscMode == 2 ? 3 : (ConvertAlbumToDiscNumber ? 1 : 0));
    if (ImportFileMode != 1 && ImportFileMode != 2)
        ImportFileMode = 0;
    if (DoubleClickAction < 0 || DoubleClickAction > 6)
        DoubleClickAction = 0;
    RatingsIn = RatingsInList.join(QLatin1Char('\t'));
    RatingsOut = RatingsOutList.join(QLatin1Char('\t'));
    FileTypePrioList = CommaTextJoin(FileTypePrio);

    // Every key reaches the settings store's file in one write.
    TRegistryWriteBatch batch;
    for (const KeyDesc& k : Keys()) {
        if (!k.saved)
            continue;
        // What is stored is what the next load reads back.
        if (k.kind == Kind::I && k.lo <= k.hi)
            SetMember(*this, k, qBound(k.lo, MemberValue(*this, k).toInt(), k.hi));
        attempt(k.name, [&] { WriteKey(*this, k); });
    }
    attempt(QStringLiteral("preset %1").arg(m_preset), [&] { savePreset(); });
    attempt(QStringLiteral("hot keys"), [&] { saveHotKeys(); });
    // Done after the last registry write and inside attempt, so a failure to write the file is
    // reported like that of a single key. It also precedes ReloadTagSettings, which is to find the
    // new values.
    attempt(QStringLiteral("the settings store"), [&] { batch.Finish(); });
    // The tag layer keeps its settings until told: it works by the new ones.
    ReloadTagSettings();
    // With false, PreventPowerOff alone decides whether the system stays awake. This runs before
    // the throw below, so it takes effect even after a partly failed save.
    ApplyThreadExecutionState(false);
    if (!failed.isEmpty())
        throw EMelomark(QStringLiteral("Settings not saved: %1 (%2)").arg(failed.join(QStringLiteral(", ")), firstError));
}

void TSettings::SetPreset(int preset)
{
    // -1 means that no preset is active yet, so there is nothing to store before the switch.
    if (m_preset != -1)
        savePreset();
    m_preset = preset;
    // Set before Load because loadPreset uses it for a preset without a row: preset 3 is then
    // called "Preset3". Load also rereads the table keys, so changes to them that were not saved
    // give way to the stored values.
    m_defaultCaption = QStringLiteral("Preset") + QString::number(preset);
    Load();
}

// Replaces the list's contents and also sets Enabled. Empty entries, duplicates and paths that
// aren't an existing folder are left out, so a folder on a disconnected drive is missing from the
// result.
void TSettings::LoadWatchDirs(QStringList& list)
{
    const QString section = QStringLiteral("Settings\\WatchDirs");
    Enabled = RegistryReadBoolDefault(section, QStringLiteral("Enabled"), true);
    list.clear();
    const int count = RegistryReadIntegerDefault(section, QStringLiteral("Count"), 0);
    for (int i = 0; i < count; ++i) {
        const QString path = RegistryReadStringDefault(section, QStringLiteral("Item%1").arg(i), QString());
        if (!path.isEmpty() && QFileInfo(path).isDir() && !list.contains(path))
            list << path;
    }
    list.sort();
}

// Stores Enabled as it is in this object. LoadWatchDirs reads Item0 up to Count - 1, so entries
// left behind by a longer list are ignored.
void TSettings::SaveWatchDirs(const QStringList& list)
{
    const QString section = QStringLiteral("Settings\\WatchDirs");
    RegistryWriteInteger(section, QStringLiteral("Count"), int(list.size()));
    RegistryWriteBoolean(section, QStringLiteral("Enabled"), Enabled);
    for (int i = 0; i < list.size(); ++i)
        RegistryWriteString(section, QStringLiteral("Item%1").arg(i), list.at(i));
}

// The system stays awake if either the caller or the setting asks for it, while the display
// depends on the setting alone. Without an applier the request is only logged. Standard exceptions
// are logged and go no further.
void TSettings::ApplyThreadExecutionState(bool keepAwake)
{
    try {
        const bool system = keepAwake || PreventPowerOff;
        const bool display = PreventMonitorOff;
        if (Applier())
            Applier()(system, display);
        else
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Keep awake: system %1, display %2").arg(system).arg(display));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error applying ThreadExecutionState"), &e);
    }
}

// Stores the value in the library at once, without waiting for Save; SetLoopSameTrack does the
// same.
void TSettings::SetPlaySamePos(bool v)
{
    PlaySamePos = v;
    TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("PlaySamePos"), v);
}

void TSettings::SetLoopSameTrack(bool v)
{
    LoopSameTrack = v;
    TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("LoopSameTrack"), v);
}

void TSettings::SetUseFading(bool v)
{
    // Compared before the member changes, so the registry is written only for a new value.
    if (v != UseFading)
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("UseFading"), v);
    UseFading = v;
}

// Switches the live cache at once if it exists. Storage is left to Save, as with the two cache
// switches below.
void TSettings::SetUseCache(bool v)
{
    UseCache = v;
    if (THTTPCache* c = GeneralHTTPCache())
        c->SetEnabled(v);
}

void TSettings::SetUseAcoustIdCache(bool v)
{
    UseAcoustIdCache = v;
    if (THTTPCache* c = MusicRecognitionHTTPCache())
        c->SetEnabled(v);
}

void TSettings::SetUseFingerprintCache(bool v)
{
    UseFingerprintCache = v;
    if (THTTPCache* c = FingerprintHTTPCache())
        c->SetEnabled(v);
}

// Switching one country list on switches the other off; switching it off leaves the other
// unchanged.
void TSettings::SetUseCountryBlackList(bool v)
{
    UseCountryBlackList = v;
    if (v)
        UseCountryWhiteList = false;
}

void TSettings::SetUseCountryWhiteList(bool v)
{
    UseCountryWhiteList = v;
    if (v)
        UseCountryBlackList = false;
}

void TSettings::rebuildCountryMap(const QString& text, TCaseInsensitiveWideStringHashMap& map, int& added)
{
    added = 0;
    map.Clear();
    // Blanks are replaced by this character during the split and put back afterwards, so a name
    // with a blank stays whole: "New Zealand,France" gives two entries however the splitter treats
    // blanks.
    const QChar marker(0x00FF);
    QString t = text;
    t.replace(QLatin1Char(' '), marker);
    for (QString entry : CommaTextSplit(t)) {
        entry.replace(marker, QLatin1Char(' '));
        entry = entry.trimmed();
        // Names count once regardless of case, so added is the number of different names in the
        // map.
        if (entry.isEmpty() || map.Has(entry))
            continue;
        map.Add(entry, 1);
        ++added;
    }
}

void TSettings::SetCountryBlacklist(const QString& text)
{
    CountryBlacklist = text;
    int added = 0;
    rebuildCountryMap(text, *m_blackMap, added);
}

void TSettings::SetCountryWhitelist(const QString& text)
{
    CountryWhitelist = text;
    int added = 0;
    rebuildCountryMap(text, *m_whiteMap, added);
    // A whitelist without names would accept no country at all, so its use is switched off. An
    // empty blacklist needs no such step, as it blocks nothing.
    if (added == 0)
        UseCountryWhiteList = false;
}

bool TSettings::CountryBlacklisted(const QString& country) const { return m_blackMap->Has(country); }
bool TSettings::CountryWhitelisted(const QString& country) const { return m_whiteMap->Has(country); }

void TSettings::SetGenreFilter(const QString& text)
{
    GenreFilter = text;
    GenreList = text.split(QLatin1Char(';'));
    // Splitting an empty text yields one empty entry, not an empty list, hence the extra step.
    if (text.isEmpty())
        GenreList.clear();
}

void TSettings::SetFileTypePrioList(const QString& text)
{
    FileTypePrioList = text;
    // Only the exact text "*" stands for the built-in list of five types. Save rebuilds the text
    // from FileTypePrio, so the five names take the place of "*" there.
    const bool all = text == QLatin1String("*");
    QStringList list = all ? QStringList() : CommaTextSplit(text);
    // Runs from the end so that removing an entry doesn't shift those still to be visited.
    for (int i = int(list.size()) - 1; i >= 0; --i) {
        if (list.at(i).isEmpty()) {
            list.removeAt(i);
            continue;
        }
        QString e = list.at(i).trimmed().toLower();
        for (QChar c : QStringLiteral(".\\/\"*?"))
            if (e.contains(c))
                e.clear();
        list[i] = e;
    }
    if (all)
        list << QStringLiteral("mp3") << QStringLiteral("ogg") << QStringLiteral("mp4") << QStringLiteral("m4a")
             << QStringLiteral("flac");
    FileTypePrio = list;
}

void TSettings::SetSourceDir(const QString& path) { SourceDir = WithSlash(path); }
void TSettings::SetTargetDir(const QString& path) { TargetDir = WithSlash(path); }
// Changes the member alone; the factor in use follows when Load passes it to SetSimilarityFactor.
void TSettings::SetSoundexFactor(double factor) { SoundexFactor = factor; }

bool SettingsSaveWritesKey(const QString& key)
{
    const KeyDesc* k = FindKey(key);
    // A name outside the table also gives true. That fits the preset fields, which savePreset
    // writes, but the answer doesn't prove that the name exists.
    return !k || k->saved;
}

// Writes one table key from its member as it stands, even one that Save leaves out, without
// clamping it or rebuilding it from a derived member. Preset fields aren't in the table and raise
// here.
void SaveSettingsValue(const TSettings& settings, const QString& key)
{
    const KeyDesc* k = FindKey(key);
    if (!k)
        throw EMelomark(QStringLiteral("unknown setting: %1").arg(key));
    WriteKey(settings, *k);
}

QStringList TSettings::KeyNames()
{
    QStringList r;
    for (const KeyDesc& k : Keys())
        r << k.name;
    // The same ten names as in kPresetFields further down. A new preset field belongs in both, and
    // in loadPreset and savePreset, or it would be listed but not readable, or not stored.
    r << QStringLiteral("SourceDir") << QStringLiteral("TargetDir") << QStringLiteral("DeleteSourceFiles")
      << QStringLiteral("IgnoreReadOnlyFlag") << QStringLiteral("ScanSubfolders") << QStringLiteral("UnknownArtist")
      << QStringLiteral("UnknownAlbum") << QStringLiteral("Caption") << QStringLiteral("CaseConvertMode")
      << QStringLiteral("NoTagMode");
    return r;
}

namespace {

// Ties a preset column's name to its member for access by text. No double is among the types, so
// the variant is narrower than MemberPtr.
struct PresetField {
    const char* name;
    std::variant<bool TSettings::*, int TSettings::*, QString TSettings::*> member;
};

const PresetField kPresetFields[] = {
    {"SourceDir", &TSettings::SourceDir},
    {"TargetDir", &TSettings::TargetDir},
    {"DeleteSourceFiles", &TSettings::DeleteSourceFiles},
    {"IgnoreReadOnlyFlag", &TSettings::IgnoreReadOnlyFlag},
    {"ScanSubfolders", &TSettings::ScanSubfolders},
    {"UnknownArtist", &TSettings::UnknownArtist},
    {"UnknownAlbum", &TSettings::UnknownAlbum},
    {"Caption", &TSettings::Caption},
    {"CaseConvertMode", &TSettings::CaseConvertMode},
    {"NoTagMode", &TSettings::NoTagMode},
};

QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

// Returns the member's current value, not the stored one: a F100 member of 0.85 reads "0.85", not
// "85". SetValueText accepts the texts produced here, "True" and "False" included. Unknown names
// raise.
QString TSettings::GetValueText(const QString& key) const
{
    if (const KeyDesc* k = FindKey(key)) {
        return std::visit(
            [&](auto ptr) -> QString {
                const auto& v = this->*ptr;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    return BoolText(v);
                else if constexpr (std::is_same_v<T, int>)
                    return QString::number(v);
                else if constexpr (std::is_same_v<T, QString>)
                    return v;
                else
                    return QString::number(v, 'g', 10);
            },
            k->member);
    }
    for (const PresetField& f : kPresetFields) {
        if (key.compare(QLatin1String(f.name), Qt::CaseInsensitive) != 0)
            continue;
        return std::visit(
            [&](auto ptr) -> QString {
                const auto& v = this->*ptr;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    return BoolText(v);
                else if constexpr (std::is_same_v<T, int>)
                    return QString::number(v);
                else
                    return v;
            },
            f.member);
    }
    throw EMelomark(QStringLiteral("unknown setting: %1").arg(key));
}

// Changes the object in memory only; Save or SaveSettingsValue makes it last. Names are looked up
// in the key table first, then among the preset fields, and an unknown one raises.
void TSettings::SetValueText(const QString& key, const QString& value)
{
    auto assign = [&](auto ptr) {
        auto& m = this->*ptr;
        using T = std::decay_t<decltype(m)>;
        bool ok = true;
        if constexpr (std::is_same_v<T, bool>)
            m = ParseBool(value, ok);
        else if constexpr (std::is_same_v<T, int>) {
            // Numbers are parsed into a local first, so text that isn't a number leaves the member
            // as it was before the exception.
            const int v = value.trimmed().toInt(&ok);
            if (ok)
                m = v;
        } else if constexpr (std::is_same_v<T, double>) {
            const double v = value.trimmed().toDouble(&ok);
            if (ok)
                m = v;
        } else
            m = value;
        if (!ok)
            throw EMelomark(QStringLiteral("setting %1: not a valid value: %2").arg(key, value));
    };
    if (const KeyDesc* k = FindKey(key)) {
        // An out-of-range number is no error for a key with bounds: it is accepted and then moved
        // to the nearer one.
        std::visit(assign, k->member);
        if (k->lo <= k->hi && k->kind == Kind::I)
            SetMember(*this, *k, qBound(k->lo, MemberValue(*this, *k).toInt(), k->hi));
        // The comparisons use the table's spelling, so the caller's upper and lower case doesn't
        // matter. Without updating the derived member, the next Save would undo the change:
        // UseSubfolderForMultiDiscAlbum set to 3 has to make MultiDiscMode 2, which Save turns
        // into 3 again.
        const QString& n = k->name;
        // Keys whose saved form comes from a derived member.
        if (n == QLatin1String("ID_UserDefTrackCount") || n == QLatin1String("ID_IncludeTrackCount"))
            TrackNumberForm = ID_UserDefTrackCount ? TTrackNumberForm::UserFormat
                                                   : (ID_IncludeTrackCount ? TTrackNumberForm::WithCount : TTrackNumberForm::NumberOnly);
        else if (n == QLatin1String("UseSubfolderForMultiDiscAlbum"))
            MultiDiscMode = UseSubfolderForMultiDiscAlbum == 2 ? 1 : (UseSubfolderForMultiDiscAlbum == 3 ? 2 : 0);
        else if (n == QLatin1String("RatingsIn"))
            RatingsInList = SplitTabList(RatingsIn);
        else if (n == QLatin1String("RatingsOut"))
            RatingsOutList = SplitTabList(RatingsOut);
        else if (n == QLatin1String("FileTypePrioList"))
            SetFileTypePrioList(FileTypePrioList);
        else if (n == QLatin1String("CountryBlacklist"))
            SetCountryBlacklist(CountryBlacklist);
        else if (n == QLatin1String("CountryWhitelist"))
            SetCountryWhitelist(CountryWhitelist);
        else if (n == QLatin1String("UseCountryBlackList"))
            SetUseCountryBlackList(UseCountryBlackList);
        else if (n == QLatin1String("UseCountryWhiteList"))
            SetUseCountryWhiteList(UseCountryWhiteList);
        else if (n == QLatin1String("GenreFilter"))
            SetGenreFilter(GenreFilter);
        return;
    }
    for (const PresetField& f : kPresetFields) {
        if (key.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) {
            // The two folders pass through their setters afterwards to get a trailing slash. Mode
            // numbers aren't checked here; loadPreset limits them when the row is next read.
            std::visit(assign, f.member);
            if (key.compare(QLatin1String("SourceDir"), Qt::CaseInsensitive) == 0)
                SetSourceDir(SourceDir);
            if (key.compare(QLatin1String("TargetDir"), Qt::CaseInsensitive) == 0)
                SetTargetDir(TargetDir);
            return;
        }
    }
    throw EMelomark(QStringLiteral("unknown setting: %1").arg(key));
}

// Returns false, with nothing changed, if either question is declined. Otherwise the library's
// values go first, then the registry's, and the program is told to end.
bool ResetAllSettings()
{
    if (!AskYesNo(Tr("Möchten Sie wirklich alle Einstellungen auf die Standardwerte zurücksetzen?"), false))
        return false;
    if (!AskYesNo(Tr("Melomark wird hierdruch automatisch beendet. Möchten Sie den Vorgang fortsetzen?"), false))
        return false;
    ClearRegistryTable();
    // The emptied table is kept even when the program ends without a commit.
    if (GlobalConnection)
        GlobalConnection->CommitTrans();
    DeleteProgramRegistryKeys();
    // Reloading after both stores are emptied replaces the old values in memory; a save on the way
    // out would otherwise write them back.
    if (TSettings* s = GlobalSettings())
        s->Load();
    TerminateApplication();
    return true;
}

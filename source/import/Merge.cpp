// The engine object: defaults from the settings, option setters, the text
// treatment of the current-file values and the bulk caches of an import run.
#include "import/Merge.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/ProcessStatus.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/SamplerSearchLists.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "database/TitleCase.h"
#include "import/SearchManager.h"
#include "tags/ID3Access.h"

#include <QFileInfo>

namespace {

// Backs the three folder setters below. Any std::exception from the look-up counts as "not a
// sampler folder", so a setter can take an id that has no folder and still finish.
bool IsFolderSampler(int folderId)
{
    try {
        return IsSamplerFolder(folderId);
    } catch (const std::exception&) {
        // Unknown folders are ordinary ones; the import reports the folder itself.
        return false;
    }
}

} // namespace

// Assigns a freshly built object over this one, so every field returns to its default and no tag
// of the previous file can leak into the next. The file type goes in afterwards because the
// assignment clears it too. Do not pass this object's own FID3FileType: the reference would
// already be empty when it is read.
void TMergeFileValues::ResetFileValues(const QString& fileType)
{
    *this = TMergeFileValues();
    FID3FileType = fileType;
}

// Answers the global settings where they exist. Otherwise it builds one fallback object on the
// first call and keeps it for the rest of the program, so the engines without global settings
// share the same one.
TSettings* TMergeContext::EngineSettings()
{
    if (TSettings* s = GlobalSettings())
        return s;
    static std::unique_ptr<TSettings> own;
    if (!own)
        own = std::make_unique<TSettings>();
    // Asks for the global a second time, so that one which has appeared during the construction
    // above wins over the fallback.
    return GlobalSettings() ? GlobalSettings() : own.get();
}

// Copies the options once. A setting changed later does not reach an engine that already exists;
// the caller has to use the setters or build a new engine.
TMergeContext::TMergeContext()
{
    TSettings* s = EngineSettings();
    if (s) {
        AutoDetectFolder = s->AutoDetectFolder;
        AllowDuplicatesInDifferentFolders = s->AllowDuplicatesInDifferentFolders;
        // The setting is phrased the other way round: when tracks may be added to completed
        // albums, the completeness check is off.
        CheckCompleteAlbums = !s->AddTracksToCompletedAlbums;
        ExtendedQualityCheck = s->ExtendedQualityCheck;
        VerifyBitrate = s->VerifyBitrate ? 1 : 0;
        CreateDupsOnDurationDiff = s->CreateDupsOnDurationDiff;
        CreateDupsOnYearDiff = s->CreateDupsOnYearDiff;
        CreateDupsOnRemixDiff = s->CreateDupsOnRemixDiff;
        CreateDupsOnMD5Diff = s->CreateDupsOnMD5Diff;
        CreateDupsOnPUIDDiff = s->CreateDupsOnPUIDDiff;
        CalcMD5 = s->CalcMD5;
        // Set directly and not through SetMD5Check, so CalcMD5 keeps the value of its own setting
        // even when this one is on.
        MD5Check = s->CalcMD5Audio;
        ExtractPictures = s->ExtractPictures;
        SaveTags = s->SaveTags;
        StatusBackup = s->StatusBackup;
        UseAnsiEncodingForFilename = s->UseAnsiEncodingForFilename;
        ConvertAlbumToDiscNumber = s->ConvertAlbumToDiscNumber;
        UseSubfolderForMultiDiscAlbum = MultiDiscSubfolderMode(s->UseSubfolderForMultiDiscAlbum);
        MaskAlbum = s->MaskAlbum;
        MaskAlbumSampler = s->MaskAlbumSampler;
        MaskArtist = s->MaskArtist;
    }
    UnknownArtistText = QStringLiteral("Unbekannter Interpret");
    UnknownAlbumText = QStringLiteral("Unbekanntes Album");
    m_titleCase = std::make_unique<TTitleCase>();
    m_artistMBIDCache = std::make_unique<TWideStringHashMap>(WideCaseSensitiveTraits(), 5000);
    m_albumMBIDCache = std::make_unique<TWideStringHashMap>(WideCaseSensitiveTraits(), 10000);
    m_artistStopwords = std::make_unique<TCaseInsensitiveWideStringHashMap>(2000);
    m_albumStopwords = std::make_unique<TCaseInsensitiveWideStringHashMap>(2000);
    // Also clears DuplicatesToTrash, so a new engine starts with both off.
    SetEasyCompareMode(false);
    try {
        LoadStopwords();
    } catch (const std::exception& e) {
        // An engine without stop words still imports; the look-ups only get slower.
        LogException("TMerge.Create", QStringLiteral("LoadStopwords"), &e);
    }
}

// An unchecked cast: it holds only because a context is the base part of a TMerge. While this base
// is being constructed the rooms do not exist yet, so its constructor must not reach them this
// way.
TMerge& TMergeContext::Engine() { return static_cast<TMerge&>(*this); }

// The album facts are raw pointers stored as hash values. Destroying the map would not delete
// them, so they are freed here before the members go.
TMergeContext::~TMergeContext()
{
    freeBulkMaps();
}

// Read from the settings class on each call, unlike the options copied in the constructor.
int TMergeContext::NameKeyMode()
{
    return TSettings::GetNameMatchMode();
}

// The leading :: picks the free function. Without it the method would call itself without end.
void TMergeContext::SetIncrementalTagBackup(bool v) { ::SetIncrementalTagBackup(v); }

// Id and flag belong together. Writing TargetFolder directly would leave the flag of the previous
// folder, and a folder whose kind changes later needs this call again.
void TMergeContext::SetImportTargetFolder(int folderId)
{
    TargetFolder = folderId;
    TargetFolderIsSampler = IsFolderSampler(folderId);
}

void TMergeContext::SetSamplerFolder(int folderId)
{
    SamplerFolder = folderId;
    SamplerFolderIsSampler = IsFolderSampler(folderId);
}

void TMergeContext::SetUntaggedFolder(int folderId)
{
    UntaggedFolder = folderId;
    UntaggedFolderIsSampler = IsFolderSampler(folderId);
}

// Switches DuplicatesToTrash off for either value of v, so a caller who wants it must set it after
// this call.
void TMergeContext::SetEasyCompareMode(bool v)
{
    EasyCompareMode = v;
    DuplicatesToTrash = false;
}

// The check pulls CalcMD5 along when it is turned on, but turning it off does not undo that: from
// both off, true followed by false leaves CalcMD5 on.
void TMergeContext::SetMD5Check(bool v)
{
    MD5Check = v;
    if (v)
        CalcMD5 = true;
}

// Adds the library's name to the user tags and remembers its id. A negative id means no library.
// An id without a name is only logged, and both Library and UserTags stay as they were.
// SetUserTags empties the list, so it has to run before this.
void TMergeContext::SetUseLib(int libraryId)
{
    if (libraryId < 0)
        return;
    try {
        const QString name = TTagSupport::GetTagName(libraryId);
        if (name.isEmpty())
            throw EMelomark(QStringLiteral("library %1 not found").arg(libraryId));
        UserTags.append(name);
        Library = libraryId;
    } catch (const std::exception& e) {
        LogException("SetUseLib", QString::number(libraryId), &e);
    }
}

// Replaces the list. Empty names are dropped and the first spelling wins: entries "Rock", "rock",
// "Jazz" leave "Rock" and "Jazz".
void TMergeContext::SetUserTags(const QString& text)
{
    TTagList list;
    TTagSupport::ParseTagNames(text, list);
    UserTags.clear();
    for (const TTagEntry& e : std::as_const(list))
        if (!e.Name.isEmpty() && !UserTags.contains(e.Name, Qt::CaseInsensitive))
            UserTags.append(e.Name);
}

// Deletes the album facts while their map can still be walked, then drops the maps. A second call
// finds null pointers and does nothing harmful, which the destructor relies on after bulk mode was
// switched off.
void TMergeContext::freeBulkMaps()
{
    if (m_albumFactsCache) {
        m_albumFactsCache->IterateMethod(nullptr, [](void*, const QString&, THashValue v) {
            delete reinterpret_cast<TFIDAlbumData*>(v);
            return true;
        });
    }
    m_artistCache.reset();
    m_albumCache.reset();
    m_albumFactsCache.reset();
    m_genreIndex.reset();
    m_forceGenre.reset();
    m_forceGenreSampler.reset();
    m_genreList.clear();
}

void TMergeContext::SetBulkMode(bool on)
{
    // A repeated call keeps the filled caches; only a real change rebuilds or frees them.
    if (on == UseImportCaches)
        return;
    SetPathCache(UseImportCaches);
    if (!on) {
        freeBulkMaps();
    } else {
        // The -1 start values stay if the query fills nothing in; the size below then falls to the
        // smallest step and the log shows 0 MB.
        double total = -1, available = -1;
        TProcessStatusAPI::GetPhysicalMemoryMB(total, available);
        // For example 512 MB free gives 100000 entries, 150 MB gives 50000, and exactly 100 MB
        // gives 20000.
        m_batchSize = available > 200 ? 100000 : (available > 100 ? 50000 : 20000);
        WriteLog("TMerge", LOG_INFO,
                 QStringLiteral("Allocating map with %1 items, available RAM=%2 MB")
                     .arg(m_batchSize)
                     .arg(qint64(available < 0 ? 0 : available)));
        const quint32 n = quint32(m_batchSize);
        m_artistCache = std::make_unique<TCaseInsensitiveWideStringHashMap>(n);
        m_albumCache = std::make_unique<TCaseInsensitiveWideStringHashMap>(n);
        m_albumFactsCache = std::make_unique<TWideStringHashMap>(WideCaseSensitiveTraits(), n);
        m_genreIndex = std::make_unique<TCaseInsensitiveWideStringHashMap>(n);
        m_forceGenre = std::make_unique<TCaseInsensitiveWideStringHashMap>(n);
        m_forceGenreSampler = std::make_unique<TCaseInsensitiveWideStringHashMap>(n);
        m_genreList.reserve(50000);
    }
    ClearNameLists();
    m_artistKeys.clear();
    m_albumKeys.clear();
    m_albumFactKeys.clear();
    // Set last: the test at the top and the path cache call need the old value, and an allocation
    // that throws while switching on leaves the flag off.
    UseImportCaches = on;
}

void TMergeContext::SetPathCache(bool on)
{
    if (!on) {
        m_pathCache.reset();
        return;
    }
    // An existing cache keeps its entries and size. A new one gets twice the batch size, at least
    // 10000: a batch of 50000 gives 100000, one of 3000 gives 10000.
    if (!m_pathCache)
        m_pathCache = std::make_unique<TCaseInsensitiveWideStringHashMap>(quint32(qMax(2 * m_batchSize, 10000)));
}

void TMergeContext::SetNamingCacheEnabled(bool on)
{
    UseNamingCache = on;
    if (!on)
        m_namingCache.reset();
    else if (!m_namingCache)
        m_namingCache = std::make_unique<TCaseInsensitiveWideStringHashMap>(quint32(qMax(2 * m_batchSize, 10000)));
}

// Only a change of state drops the entries. Calling it with true while it is on keeps them, so
// emptying the cache takes a switch off and on again.
void TMergeContext::SetUseSamplerFolderCache(bool on)
{
    if (on != UseSamplerFolderCache)
        m_samplerFolderCache.reset();
    if (on && !m_samplerFolderCache)
        m_samplerFolderCache = std::make_unique<TWideStringHashMap>(WideCaseSensitiveTraits(), 1000);
    UseSamplerFolderCache = on;
}

// Announces only the step from unmodified to modified. The field is set first, so a listener that
// reads it already sees true; after a reset to false the next change is announced again.
void TMergeContext::SetModified(bool v)
{
    const bool was = Modified;
    Modified = v;
    if (v && !was && AnnounceFirstUnsavedChange)
        LibraryEvents().NotifyFirstUnsavedChange();
}

// Changes only the main row that is no preview; other rows of the track keep their file name. If
// there is no such row, nothing happens and nothing is reported.
void TMergeContext::SetCommittedFileName(int trackId, const QString& fileName)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("update title set filename = ? where trackid = ? and main=1 and preview = 0");
    q->Params = {fileName, trackId};
    q->ExecSQL();
}

// One query over the tables that hold previews or deletion marks; each exists stops at its first
// hit. For tagrel only the preview mark counts.
bool TMergeContext::HasPendingChanges()
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(
        "select exists (select 1 from title where preview = 1 or deleted = 1)"
        " or exists (select 1 from album where preview = 1 or deleted = 1)"
        " or exists (select 1 from artist where preview = 1 or deleted = 1)"
        " or exists (select 1 from folders where preview = 1 or deleted = 1)"
        " or exists (select 1 from metadata where preview = 1 or deleted = 1)"
        " or exists (select 1 from tagrel where preview = 1)");
    q->Open();
    return !q->Eof() && q->Fields(0)->AsInteger() != 0;
}

// ---- text treatment ------------------------------------------------------------

QString TMergeContext::ConvertCase(const QString& text) const
{
    bool apply;
    // Decides which texts qualify. With mode 3 "ABBA" and "abba" are converted while "AbbA" stays.
    // A text without letters, such as "1999", equals both its forms and passes each test.
    switch (CaseConvertExecMode) {
    case 1:
        apply = text == text.toLower();
        break;
    case 2:
        apply = text == text.toUpper();
        break;
    case 3:
        apply = text == text.toLower() || text == text.toUpper();
        break;
    default:
        apply = true;
    }
    // A conversion mode outside 1 to 5 switches conversion off. The text then returns exactly as
    // it came, without the UTF-8 decoding below.
    if (!apply || CaseConvertMode < 1 || CaseConvertMode > 5)
        return text;
    return ConvertToCaseMode(DecodeUTF8IfValid(text), CaseConvertMode, *m_titleCase);
}

// The order matters: trimming first, so control characters do not disturb the case test, and the
// search rules last, so their replacements keep the case they were written in. Scope 0 skips the
// rules.
QString TMergeContext::TreatText(const QString& text, bool convertCase, int scope) const
{
    QString t = TrimControls(text);
    if (convertCase)
        t = ConvertCase(t);
    if (scope != 0)
        t = GetSearchManager().Apply(t, scope);
    return t;
}

// Each setter passes the scope of its kind of field, and the four artist fields share 2. Assigning
// an FID3 field directly bypasses all this treatment.
void TMergeContext::SetFID3Title(const QString& v) { FID3Title = TreatText(v, true, 8); }
void TMergeContext::SetFileArtist(const QString& v) { FID3Artist = TreatText(v, true, 2); }
void TMergeContext::SetFileAlbumArtist(const QString& v) { FID3AlbumArtist = TreatText(v, true, 2); }
void TMergeContext::SetFileAlbum(const QString& v) { FID3Album = TreatText(v, true, 4); }
void TMergeContext::SetFileMoreArtists(const QString& v) { FID3MoreArtists = TreatText(v, true, 2); }
void TMergeContext::SetFileRemixArtist(const QString& v) { FID3RemixArtist = TreatText(v, true, 2); }
void TMergeContext::SetFileComposer(const QString& v) { FID3Composer = TreatText(v, true, 16); }
void TMergeContext::SetFileOrchestra(const QString& v) { FID3Orchestra = TreatText(v, true, 32); }
void TMergeContext::SetFileConductor(const QString& v) { FID3Conductor = TreatText(v, true, 64); }
// Comments are free text and keep their case; only trimming and the rules of their scope apply.
void TMergeContext::SetFileComment(const QString& v) { FID3Comment = TreatText(v, false, 128); }
void TMergeContext::SetFileGenre(const QString& v) { FID3Genre = TreatText(v, true, 256); }
void TMergeContext::SetFileLyrics(const QString& v) { FID3Lyrics = TreatText(v, true, 0); }

// Created on first use and kept, so an engine that touches no tags never builds one and later
// calls share the same object.
TID3Access& TMergeContext::TagAccess()
{
    if (!m_tags)
        m_tags = std::make_unique<TID3Access>();
    return *m_tags;
}

// The base is complete before the rooms receive *this. The four references are bound to the commit
// run's own fields, not to copies, so they follow its values as they change.
TMerge::TMerge()
    : m_importStep(*this), m_renames(*this, m_importStep), m_maintenance(*this, m_renames),
      m_commitRun(*this, m_maintenance), m_importRun(*this, m_importStep, m_maintenance), CommittedTitleCount(m_commitRun.CommittedTitleCount),
      FailedTitleCount(m_commitRun.FailedTitleCount), CommittedTrackIds(m_commitRun.CommittedTrackIds),
      CommitRows(m_commitRun.CommitRows)
{
}

std::unique_ptr<TAutoSearchSamplerDetailList> TMerge::FindDuplicateAlbumNames(int minCount, int minLength, int maxTracks,
                                                                              int folderId)
{
    return m_maintenance.FindDuplicateAlbumNames(minCount, minLength, maxTracks, folderId);
}

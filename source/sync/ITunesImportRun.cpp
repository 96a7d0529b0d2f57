/*
 * Carries the import choices between the settings and an iTunes access object, then runs the
 * import through that object. Load and Store move the choices to and from the settings, and
 * ConfigureITunesAccess copies them onto the access. RunITunesImport then ties the access to the
 * merge engine, imports, and finishes with work on the database. Compare-only mode must be set on
 * the access before the run, because RunITunesImport reads it there to decide whether the closing
 * steps happen.
 */
#include "sync/ITunesImportRun.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "database/DatabaseFile.h"
#include "database/Reorg.h"
#include "database/Settings.h"
#include "import/ImportWizardRun.h"
#include "import/Merge.h"
#include "sync/ITunesAccess.h"

#include <QCoreApplication>
#include <QFile>

namespace {

const TTranslator Tr("TWizardImportiTunesForm");

const QString& Section()
{
    static const QString s = QStringLiteral("Settings");
    return s;
}

} // namespace

// The fallbacks repeat the member defaults in the header: tag boxes on, compare off, library -1.
// Change both places together, or a fresh object and a first load would differ.
TITunesImportOptions TITunesImportOptions::Load()
{
    TITunesImportOptions o;
    o.Artist = RegistryReadBoolDefault(Section(), QStringLiteral("iTunesMMKTagArtist"), true);
    o.Album = RegistryReadBoolDefault(Section(), QStringLiteral("iTunesMMKTagAlbum"), true);
    o.Title = RegistryReadBoolDefault(Section(), QStringLiteral("iTunesMMKTagTitle"), true);
    o.Rating = RegistryReadBoolDefault(Section(), QStringLiteral("iTunesMMKRating"), true);
    o.Genre = RegistryReadBoolDefault(Section(), QStringLiteral("iTunesMMKTagGenre"), true);
    o.Number = RegistryReadBoolDefault(Section(), QStringLiteral("iTunesMMKTagNumber"), true);
    o.Composer = RegistryReadBoolDefault(Section(), QStringLiteral("iTunesMMKTagComposer"), true);
    o.Compare = RegistryReadBoolDefault(Section(), QStringLiteral("iTunesMMKCheck"), false);
    o.Library = RegistryReadIntegerDefault(Section(), QStringLiteral("iTunesMMKLib"), -1);
    // The delete box starts unchecked whatever was stored.
    o.DeleteFiles = false;
    return o;
}

void TITunesImportOptions::Store() const
{
    RegistryWriteBoolean(Section(), QStringLiteral("iTunesMMKTagArtist"), Artist);
    RegistryWriteBoolean(Section(), QStringLiteral("iTunesMMKTagAlbum"), Album);
    RegistryWriteBoolean(Section(), QStringLiteral("iTunesMMKTagTitle"), Title);
    RegistryWriteBoolean(Section(), QStringLiteral("iTunesMMKRating"), Rating);
    RegistryWriteBoolean(Section(), QStringLiteral("iTunesMMKTagGenre"), Genre);
    RegistryWriteBoolean(Section(), QStringLiteral("iTunesMMKTagNumber"), Number);
    RegistryWriteBoolean(Section(), QStringLiteral("iTunesMMKTagComposer"), Composer);
    RegistryWriteInteger(Section(), QStringLiteral("iTunesMMKLib"), Library);
    RegistryWriteBoolean(Section(), QStringLiteral("iTunesMMKDelete"), DeleteFiles);
    RegistryWriteBoolean(Section(), QStringLiteral("iTunesMMKCheck"), Compare);
}

void ConfigureITunesAccess(TiTunesAccess& a, const TITunesImportOptions& o)
{
    a.ShowTimeInStatus = false;
    a.SyncArtist = o.Artist;
    a.SyncAlbum = o.Album;
    a.SyncTitle = o.Title;
    a.SyncRating = o.Rating;
    a.SyncGenre = o.Genre;
    a.SyncTrackNumber = o.Number;
    a.SyncComposer = o.Composer;
    a.DeleteMissingTracks = o.DeleteFiles;
    a.SetCompareOnly(o.Compare);
    // The && stops at the first false, so the log is removed only in compare mode. A failed
    // removal, as when no log exists yet, is noted and does not stop the setup.
    if (o.Compare && !QFile::remove(TiTunesAccess::ITunesLogFileName()))
        WriteLog("TWizardImportiTunesForm", LOG_DEBUG, QStringLiteral("No previous compare log to remove"));
}

// The progress, status and count handlers are copied from the engine here, so they must be set on
// it before the call. Setting one on the engine later does not reach the access.
bool RunITunesImport(TMerge& m, TiTunesAccess& a, bool useCOM, const QString& xmlFile, const QString& userTags, int library,
                     TImportRunTally& tally)
{
    WriteLog("TWizardImportForm", LOG_INFO, QStringLiteral("Connecting iTunes..."));
    tally.ITunesSource = true;
    a.ImportNewTracks = true;
    a.ShowTimeInStatus = false;
    // Ratings are always taken over; the box only keeps its stored value.
    a.SyncRating = true;
    a.SetMerge(&m);
    a.TargetFolderID = m.TargetFolder;
    a.CompilationFolderID = m.SamplerFolder;
    a.SetOnProgress(m.OnProgress);
    a.SetOnStatus(m.OnStatus);
    a.SetOnTrackCount(m.OnFileCount);
    a.LibraryID = library;
    a.UserTags = userTags;
    if (TSettings* s = TMerge::EngineSettings())
        m.FileImportMode = s->ImportFileMode;
    // The access reports each file; the engine's own report is cleared.
    a.OnTrackFile = m.OnFile;
    // This must follow the copy above; the other way round the access would receive an empty
    // handler.
    m.OnFile = nullptr;
    // ImportLibrary needs a loaded document, since GetTracksNode throws without one. With COM the
    // XML file is not touched. An empty path or a missing file leaves by exception, not by the
    // false returned here.
    if (!useCOM && !a.LoadLibraryXML(xmlFile))
        return false;
    {
        // The inner block ends the use of the import caches before the closing steps begin. The
        // destructor does it, so an exception from the import switches them off as well.
        m.SetUseImportCaches(true);
        struct CachesOff {
            TMerge& m;
            ~CachesOff() { m.SetUseImportCaches(false); }
        } off{m};
        if (useCOM)
            a.ImportLibraryCOM();
        else
            a.ImportLibrary();
    }
    // Compare-only mode changes nothing: the closing steps below write to
    // the library (disc numbers, album counts, artist splitting).
    if (a.CompareOnly)
        return true;
    if (m.OnStatus)
        m.OnStatus(Tr("Reorganisiere Datenbank..."));
    AnalyzeDatabaseAndCount();
    if (m.OnStatus)
        m.OnStatus(Tr("Titelanzahl der Alben wird aktualisiert..."));
    {
        // The disc number step runs with no status handler. The copy is put back by the
        // destructor, also after an exception, so the next status call finds the handler again.
        auto status = m.OnStatus;
        m.OnStatus = nullptr;
        struct Restore {
            TMerge& m;
            std::function<void(const QString&)> s;
            ~Restore() { m.OnStatus = s; }
        } restore{m, status};
        m.NormalizeDiscNumbers(true, false);
    }
    if (m.OnStatus)
        m.OnStatus(Tr("Alben aktualisieren..."));
    RunLogged([] { UpdateAlbumTrackCount(-1, -1, -1); });
    TSettings* s = TMerge::EngineSettings();
    // The performer sort order goes first: the separator is looked at only when that setting is
    // off, so the two ways of splitting do not both run.
    if (s && s->AllowAutoSplitArtist) {
        RunLogged([&] {
            if (s->UsePerformerSortOrder)
                m.ApplyPerformerSortOrder(QStringLiteral(" and preview=1"), QStringLiteral(" and title.preview=1"));
            else if (s->UseUserdefinedSeparator && s->ID3ArtistSeparator.size() > 1)
                m.SplitArtistsBySeparator(s->ID3ArtistSeparator, QStringLiteral(" and preview=1"), QStringLiteral(" and title.preview=1"));
        });
    }
    return true;
}

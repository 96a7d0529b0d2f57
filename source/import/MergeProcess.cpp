// ImportFile and ProcessFile: the road of one file from its tags to a preview
// title row, a replaced title or a duplicate recorded in the trash folder.
#include "import/Merge.h"
#include "import/TrackCountScope.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/MaskW.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/WebEncoding.h"
#include "database/BoundStatements.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "tags/ID3Access.h"
#include "tags/TaglibBinding.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include <cmath>
#include <exception>

namespace {

// Takes one file at a time from disk into the title table. ImportFile turns unsuitable files away
// step by step, completes missing names and hands the values to ProcessFile. That settles artist,
// album and folder, searches for a duplicate, and then appends a title row, retires the old title
// or records the file in the trash folder. The steps share the context C: reading tags or loading
// a row overwrites its values, so they are saved and restored around such calls, and a file must
// be finished before the next begins.
constexpr int kTrashFolder = 3;
// Durations are kept as fractions of a day: 0.0025 times 86400 gives 216 seconds.
constexpr double kSecondsPerDay = 86400.0;

// A title row may have an empty filename, for instance when processFillTitleRow gets no orgFN and
// files are not kept in place; the source name then tells which file is meant.
QString RowFile(TMP3UniDACQuery& q)
{
    QString f = q.FieldByName(QStringLiteral("filename"))->AsString();
    if (f.isEmpty())
        f = q.FieldByName(QStringLiteral("sourcefilename"))->AsString();
    return f;
}

// Deactivates the tag access when a file's import ends, however it ends.
struct TagRelease {
    TMergeContext& m;
    // Clears the per-file values so that the next file does not inherit its predecessor's iTunes
    // values or MD5 sum. Errors from Setactive stop here, because a destructor that lets an
    // exception out ends the program.
    ~TagRelease()
    {
        m.FITunesRef.clear();
        m.FITunesID.clear();
        m.FileMD5.clear();
        try {
            m.TagAccess().Setactive(false);
        } catch (...) {
            LogCaught();
        }
    }
};

} // namespace

TMergeImportStep::TMergeImportStep(TMergeContext& context) : C(context) {}

// Fills gaps in a from b and leaves the rest of a alone. What counts as a gap differs by field: a
// rating of -1 takes over a 4 from b, while a rating of 0 is a value and stays. Title, artist and
// album are not touched.
void TMergeImportStep::CompleteEmptyValues(TMergeFileValues& a, const TMergeFileValues& b)
{
    auto fill = [](auto& x, const auto& y, const auto& empty) {
        if (x == empty)
            x = y;
    };
    fill(a.FID3Lyrics, b.FID3Lyrics, QString());
    fill(a.FID3Conductor, b.FID3Conductor, QString());
    fill(a.FID3BPM, b.FID3BPM, 0);
    fill(a.FID3Orchestra, b.FID3Orchestra, QString());
    fill(a.FID3Composer, b.FID3Composer, QString());
    fill(a.FID3RemixArtist, b.FID3RemixArtist, QString());
    fill(a.FID3Genre, b.FID3Genre, QString());
    fill(a.FID3Rating, b.FID3Rating, -1);
    fill(a.FID3Year, b.FID3Year, 0);
    fill(a.FID3OrigYear, b.FID3OrigYear, -1);
    fill(a.FID3TrackNumber, b.FID3TrackNumber, 0);
    fill(a.FID3TrackCount, b.FID3TrackCount, 0);
}

// Judges the bare file name, not its folders. A blank mask sets no limit, and the exclusion has
// the last word: with "*.mp3" to import and "live*" to exclude, "live1.mp3" is refused and
// "song.mp3" passes. Without settings the file passes.
bool TMergeImportStep::PassesImportFileMasks(const QString& path)
{
    TSettings* s = GlobalSettings();
    if (!s)
        return true;
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    bool result = true;
    if (!s->ImportFileMask.trimmed().isEmpty())
        result = MatchesAnyMask(s->ImportFileMask, name);
    if (result && !s->ExceptImportFileMask.trimmed().isEmpty())
        result = !MatchesAnyMask(s->ExceptImportFileMask, name);
    return result;
}

// Taken does not promise a new row: a file without tags that is merely reported counts as taken
// too. Refused marks a file turned away by an error. A missing file raises EFileNotFoundException
// instead, unless import caches are in use.
TImportFileResult TMergeImportStep::ImportFile(const QString& file, QStringList* otherFiles, bool forceImport)
{
    TImportFileResult result;
    auto done = [&](bool taken) {
        result.Taken = taken;
        result.Refused = C.LastImportRefused;
        return result;
    };
    C.LastImportRefused = false;
    C.LastTwinTitleID = -1;
    TSettings* s = GlobalSettings();
    const bool importPlaylists = !s || s->ImportPlaylists;
    const bool playlist = IsPlaylistFile(file);
    // A file the import does not take is still answered, with its type.
    auto skipped = [&] {
        WriteLog("TMerge", LOG_INFO, QStringLiteral("Not imported by its type: ") + file);
        if (C.OnSkippedFile)
            C.OnSkippedFile(file, QFileInfo(file).suffix().toLower());
    };
    if ((playlist && !importPlaylists) || (C.FileImportMode == 2 && !PassesImportFileMasks(file))) {
        skipped();
        return done(false);
    }
    if (!C.UseImportCaches && !QFileInfo::exists(file)) {
        const QString text = QCoreApplication::translate("TMerge", "Die angegebene Datei \"%1\" existiert nicht.").arg(file);
        // The user may bring the file back (a drive plugged in again) and retry.
        while (MessageBoxQuestion(text, TQuestionKind::Warning, {qbRetry, qbCancel}, qbCancel) == qbRetry)
            if (QFileInfo::exists(file))
                break;
        if (!QFileInfo::exists(file))
            throw EFileNotFoundException(text);
    }
    C.FileQualityCode = 0;
    C.LastTitleID = -1;
    C.LastTitleRowID = -1;
    C.FileMD5.clear();
    if (C.OnFile)
        C.OnFile(file);
    TagRelease release{C};
    if (!CheckFileReadable(file)) {
        C.LastImportRefused = true;
        WriteLog("TMerge", LOG_WARN, QStringLiteral("Cannot access file \"%1\"").arg(file));
        if (C.OnImportError)
            C.OnImportError(file, C.LastImportError);
        else if (C.OnUnknownFormat)
            C.OnUnknownFormat(file);
        return done(false);
    }
    // A side file counts only when the import mode takes other files; a
    // music file that the tag layer refused is reported in every mode.
    auto otherFile = [&](bool refusedMusic) {
        // Playlists reach this point only if their import is on, so they are taken. In mode 1 a
        // "cover.jpg" goes to skipped; in another mode it is reported as unknown and put on the
        // list. Music refused in mode 1 is reported but not listed.
        const bool taken = (C.FileImportMode != 1 && !playlist) || (importPlaylists && playlist) || IsSCNFile(file);
        if ((taken || refusedMusic) && C.OnUnknownFormat)
            C.OnUnknownFormat(file);
        else if (!taken)
            skipped();
        if (taken && otherFiles)
            otherFiles->append(file);
    };
    // Music is what the audio extensions name, and any other file that the
    // tag layer reads as one of its kinds (".tta", ".aifc", Ogg FLAC in an
    // ".oggflac", AAC in an ".m4v"); of the latter only those whose tags
    // are read and that hold audio, the rest stays what it was.
    const bool audioName = IsAudioFile(file);
    if (!audioName && (playlist || !TagLayerReadsFile(file))) {
        otherFile(false);
        return done(false);
    }
    const TFileAssignment assignment = TakeAssignmentByFileName(file);
    if (C.CalcMD5)
        C.FileMD5 = C.GetMD5Sum(file, false);
    if (!C.FileMD5.isEmpty() && !forceImport && meetMD5Twin(file))
        return done(false);
    // Held aside because ReadFileTags works on the file values in C; the sum goes back in
    // afterwards and ends up in the row's md5sum.
    const QString md5 = C.FileMD5;
    const bool tagsRead = C.ReadFileTags(file);
    // A file without an audio name that yields no tags or no audio is a plain side file, not a
    // refusal. The duration is looked at only once the tags have been read.
    if (!audioName && (!tagsRead || C.FID3Duration <= 0)) {
        C.LastImportError.clear();
        otherFile(false);
        return done(false);
    }
    if (!tagsRead) {
        // The tag layer's reason (a cut file, no audio in it, random bytes)
        // goes with the file to whoever reports it.
        TID3AccessBase* tags = C.TagAccess().GetAccess();
        C.LastImportError = tags ? tags->GetLastErrorText() : QString();
        WriteLog("TMerge", LOG_WARN, QStringLiteral("cannot read id3 info for ") + file
                     + (C.LastImportError.isEmpty() ? QString() : QStringLiteral(": ") + C.LastImportError));
        C.LastImportRefused = true;
        otherFile(true);
        return done(false);
    }
    C.FileMD5 = md5;
    // A file whose content is of another format than its name says (a WAV
    // file named ".mp3") would pass for what it is not: its bit rate would
    // win every quality comparison and a commit would keep the wrong name.
    const QString ext = QFileInfo(file).suffix();
    if (!C.FileTypeFitsExtension(C.FID3FileType, ext)) {
        C.LastImportError = QCoreApplication::translate("TMerge", "Der Inhalt der Datei ist vom Typ \"%1\", ihre Endung aber \".%2\".")
                              .arg(C.FID3FileType, ext);
        WriteLog("TMerge", LOG_WARN, QStringLiteral("Content of type %1 does not fit the name: %2").arg(C.FID3FileType, file));
        C.LastImportRefused = true;
        C.AppendInvalidFile(file, C.LastImportError);
        if (C.OnImportError)
            C.OnImportError(file, C.LastImportError);
        else if (C.OnUnknownFormat)
            C.OnUnknownFormat(file);
        return done(false);
    }
    // A file whose header promises far more audio than it holds was cut off:
    // as a title it would play a fraction and pass for the whole song.
    // The tag layer reads what a cut file holds and what its headers promise.
    const double expectedBytes = double(C.FID3Bitrate) * 1000.0 / 8.0 * std::max(C.FID3Duration, C.FID3StatedDuration) * kSecondsPerDay;
    // The expected size comes from bit rate and length: 320 kbit/s over 216 seconds is 320 * 1000
    // / 8 * 216 = 8640000 bytes, and a file under 4320000 counts as cut. The wide margin lets
    // files pass whose bit rate is a mere average. An unknown bit rate or size switches the test
    // off.
    const bool cutByBytes = C.FID3Bitrate > 0 && C.FID3FileSize > 0 && double(C.FID3FileSize) < expectedBytes / 2;
    const bool cutByLength = C.FID3Duration < C.FID3StatedDuration / 2;
    if (C.FID3Duration <= 0 || cutByBytes || cutByLength) {
        C.LastImportError = C.FID3Duration <= 0 ? QStringLiteral("The file holds no audio")
            : cutByBytes ? QStringLiteral("The file is truncated (%1 of about %2 bytes)").arg(C.FID3FileSize).arg(qint64(expectedBytes))
                         : QStringLiteral("The file is truncated (%1 of the %2 seconds its header promises)")
                               .arg(C.FID3Duration * kSecondsPerDay, 0, 'f', 1)
                               .arg(C.FID3StatedDuration * kSecondsPerDay, 0, 'f', 1);
        WriteLog("TMerge", LOG_WARN, C.LastImportError + QStringLiteral(": ") + file);
        C.LastImportRefused = true;
        if (C.OnImportError)
            C.OnImportError(file, C.LastImportError);
        else if (C.OnUnknownFormat)
            C.OnUnknownFormat(file);
        return done(false);
    }
    // Completing the names.
    if (C.FID3Album.isEmpty())
        C.SetFileAlbum(C.UnknownAlbumText);
    // These hold the names as tagged, before forced values, fallbacks and guesses change them. An
    // empty album tag has become UnknownAlbumText already.
    C.OrgTagArtist = C.FID3Artist;
    C.OrgTagAlbum = C.FID3Album;
    C.OrgTagMoreArtists = C.FID3MoreArtists;
    // Stop words are emptied here so that the fallbacks below see them as missing and can replace
    // them. The unknown album text may stay, since the later tests treat it as missing anyway.
    if (C.RenameFiles) {
        if (C.FID3Artist.compare(C.UnknownArtistText, Qt::CaseInsensitive) == 0 || C.m_artistStopwords->Has(C.FID3Artist))
            C.FID3Artist.clear();
        if (C.m_albumStopwords->Has(C.FID3Album) && C.FID3Album.compare(C.UnknownAlbumText, Qt::CaseInsensitive) != 0)
            C.FID3Album.clear();
    }
    // The order sets the rank: a forced name beats the tag, a folder fallback fills just what is
    // then still missing, and the file name is asked last.
    if (!C.ForcedArtist.isEmpty())
        C.SetFileArtist(C.ForcedArtist);
    if (!C.ForcedMoreArtists.isEmpty())
        C.SetFileMoreArtists(C.ForcedMoreArtists);
    if (!C.ForcedArtistSeparators.isEmpty())
        C.SetFileArtistSeparators(C.ForcedArtistSeparators);
    if (!C.ForcedAlbum.isEmpty())
        C.SetFileAlbum(C.ForcedAlbum);
    if (!C.ForcedTitle.isEmpty())
        C.SetFID3Title(C.ForcedTitle);
    if (!C.FolderArtistFallback.isEmpty() && (C.FID3Artist.isEmpty() || C.FID3Artist == C.UnknownArtistText))
        C.SetFileArtist(C.FolderArtistFallback);
    if (!C.FolderAlbumFallback.isEmpty() && (C.FID3Album.isEmpty() || C.FID3Album == C.UnknownAlbumText))
        C.SetFileAlbum(C.FolderAlbumFallback);
    // Set when the artist comes from the file name and not from a tag; such a file takes the
    // untagged road further down although its artist is filled.
    bool artistGuessed = false;
    if (C.FID3Artist.isEmpty() || C.FID3Album.isEmpty() || C.FID3Album == C.UnknownAlbumText) {
        QString ga, gb, gt;
        GuessTagsFromFileName(file, ga, gb, gt);
        auto unmark = [](QString v) { return v.startsWith(QLatin1Char('*')) ? v.mid(1) : v; };
        // Has to be read before unmark removes the asterisk: "*Name" is a sure artist, while a
        // plain "Name" is a guess that counts only with GuessTagsFromPath.
        const bool artistSure = ga.startsWith(QLatin1Char('*'));
        ga = unmark(ga);
        gb = unmark(gb);
        gt = unmark(gt);
        if (!C.GuessTagsFromPath && !artistSure)
            ga.clear();
        if (!ga.isEmpty() && (!C.FID3Title.isEmpty() || !gt.isEmpty())) {
            if (C.FID3Artist.isEmpty()) {
                C.SetFileArtist(ga);
                artistGuessed = true;
            }
            if ((C.FID3Album.isEmpty() || C.FID3Album == C.UnknownAlbumText) && !gb.isEmpty())
                C.SetFileAlbum(gb);
            if (C.FID3Title.isEmpty())
                C.SetFID3Title(gt);
        } else {
            if (C.FID3Artist.isEmpty())
                C.SetFileArtist(ga.trimmed());
            if (C.FID3Artist == C.UnknownArtistText)
                C.FID3Artist.clear();
            if (C.FID3Title.isEmpty())
                C.SetFID3Title(gt.trimmed());
        }
    }
    if (C.FID3Album.isEmpty())
        C.SetFileAlbum(C.UnknownAlbumText);
    // Comes after the last change to the album name, because the album search in ProcessFile goes
    // by the name with its disc.
    C.FID3Album = C.RebuildAlbumNameWithDisc(C.FID3Album, C.FID3DiscNumber, C.FID3DiscCount);
    if (C.FID3Title.isEmpty())
        C.SetFID3Title(QFileInfo(file).completeBaseName().trimmed());
    // The row the file got (a title, or its retired twin) is a preview
    // change; a file that failed changed nothing.
    struct Announce {
        // A reference, not a copy: LastTitleID is still -1 at this point and gets its final value
        // while the file is processed.
        const int& id;
        ~Announce()
        {
            if (id >= 0 && std::uncaught_exceptions() == 0)
                LibraryEvents().PreviewTitles({id});
        }
    } announce{C.LastTitleID};
    // Files without an artist, or with a guessed one, bypass ProcessFile. In NoTagMode 1 they get
    // a row in the untagged folder without artist or album ids; in other modes they are just
    // reported.
    if (C.FID3Artist.isEmpty() || artistGuessed) {
        if (C.NoTagMode == 1) {
            const bool added = AddTitleRow(-1, -1, QString(), false, QVariant(), false, true, -1, C.FITunesID, C.FITunesRef,
                                           C.FID3Title, C.FID3Album, C.FID3Artist, -1, -1, C.UntaggedFolder, file);
            if (!added) {
                // The same content is a title of the untagged folder already.
                C.LastTwinTitleID = C.LastTitleID;
                if (C.OnFileImported)
                    C.OnFileImported(file, C.LastTwinFile);
                return done(true);
            }
        }
        if (C.OnNoTagInfo)
            C.OnNoTagInfo(file);
    } else {
        // ProcessFile begins by restoring the values it is given, so the completed names are
        // passed on as a snapshot.
        const TProcessFileResult placed =
            ProcessFile(C.SaveFileValues(), file, C.TargetFolder, QString(), forceImport, -1, QString(), false, true, assignment);
        result.ArtistId = placed.ArtistId;
        result.AlbumId = placed.AlbumId;
        result.Compilation = placed.Compilation;
    }
    return done(true);
}

// Looks for a title with the same content before the tags are read. Returns true when that twin
// settles the file, and false when the import shall go on, which covers both no twin and a twin
// retired to make room.
bool TMergeImportStep::meetMD5Twin(const QString& file)
{
    int foundId = -1;
    for (int folder : {C.TargetFolder, C.SamplerFolder}) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        TTrackByMD5 hit;
        if (FindTrackByMD5(*q, C.FileMD5, folder, hit)) {
            foundId = hit.TrackID;
            break;
        }
    }
    if (foundId != -1) {
        auto row = CreateQuery(TQueryMode::ReadOnly);
        row->SQL = QStringLiteral("select * from title where trackid = ? and main=1 and deleted = 0");
        row->Params = {foundId};
        row->Open();
        if (!row->Eof() && RowFile(*row) == file) {
            // This very file is in the library already.
            C.LastTwinTitleID = foundId;
            if (C.OnFileImported)
                C.OnFileImported(file, file);
            return true;
        }
        if (!row->Eof()) {
            const QString foundFile = RowFile(*row);
            const double foundImported = row->FieldByName(QStringLiteral("imported"))->AsFloat();
            const int foundArtist = row->FieldByName(QStringLiteral("artistid"))->AsInteger();
            const int foundAlbum = row->FieldByName(QStringLiteral("albumid"))->AsInteger();
            const int foundPics = row->FieldByName(QStringLiteral("piccount"))->AsInteger();
            const QString foundITunesId = row->FieldByName(QStringLiteral("iTunesID"))->AsString();
            const QString foundITunesRef = row->FieldByName(QStringLiteral("iTunesRef"))->AsString();
            const QString md5 = C.FileMD5;
            C.LoadTitleRow(*row, true, false, true);
            // LoadTitleRow has put the twin's values into C; the sum of the new file must come
            // back, since ImportFile may go on with it.
            C.FileMD5 = md5;
            // The old title is retired and the method falls through to false, so the file then
            // passes through the rest of the import as a new title.
            if (C.AlwaysOverwriteExistingTitles) {
                ExecuteBound(
                    QStringLiteral("update title set deleted = 1, resolved = 0 where trackid = ? and main=1 and deleted = 0"), {foundId});
            } else {
                if (C.EasyCompareMode) {
                    AddUserTagsToTrack(foundId, C.UserTags);
                    C.LastTwinTitleID = foundId;
                    if (C.OnFileImported)
                        C.OnFileImported(file, foundFile);
                } else {
                    // At this moment C holds the twin's names. They are saved before ReadFileTags
                    // replaces them, for the case that it fails.
                    const QString title = C.FID3Title, album = C.FID3Album, artist = C.FID3Artist;
                    if (C.ReadFileTags(file)) {
                        C.FileMD5 = md5;
                        AddTitleRow(foundId, -1, foundFile, true, foundImported, true, false, -1, C.FITunesID, C.FITunesRef,
                                    C.FID3Title, C.FID3Album, C.FID3Artist, -1, -1, kTrashFolder, file);
                    } else {
                        C.FID3PictureCount = foundPics;
                        AddTitleRow(foundId, -1, foundFile, true, foundImported, true, false, -1, foundITunesId,
                                    foundITunesRef, title, album, artist, foundAlbum, foundArtist, kTrashFolder, file);
                    }
                }
                AddTitleToArtistLibrary(foundId, foundArtist);
                return true;
            }
        }
    }
    return false;
}

// What ProcessFile knows of the file while it decides where it goes and
// whether it becomes a title row.
struct TMergeImportStep::TProcessFileState {
    TProcessFileState(const QString& file, TSettings* settings, int mode, bool forceImport, int useTrack)
        : File(file), Settings(settings), Mode(mode), ForceImport(forceImport), UseTrack(useTrack)
    {
    }
    const QString& File;
    TSettings* Settings;
    int Mode;
    bool ForceImport;
    int UseTrack;
    // The file's artist and album, the library folder the album lives in,
    // whether the file counts as part of a compilation there, and whether
    // it was taken for a compilation's file before the folder was chosen.
    int ArtistId = -1;
    int AlbumId = -1;
    int Target = -1;
    bool Compilation = false;
    bool CompilationFile = false;
    // The duplicate search's answer (LocateExact, LocateSimilar or
    // LocateNotFound): as the search gave it, and after the twin's main row
    // was looked for (LocateNotFound when it has none).
    int FirstMatch = LocateNotFound;
    int Match = LocateNotFound;
    bool RowFollows = false;
    // Stays -1 until the duplicate steps or the append settle on an id; it is still -1 when a
    // complete album turned the file away.
    int TrackId = -1;
    bool NewMain = false;
    bool Replace = false;
    QString ExistingFile;
    QVariant ExistingImported;
    bool ExistingPreview = false;
    int ExistingId = -1;
    // Becomes Written in the result: false means that no title row was added for the file, though
    // a trash record may have been.
    bool Result = true;
};

// Places a file whose values are complete. Artist and album come first, since the duplicate
// condition is built from their ids; the twin, if there is one, then decides between a title row,
// a trash record and no row at all.
TProcessFileResult TMergeImportStep::ProcessFile(const TMergeFileValues& values, const QString& file, int folderId,
                                                 const QString& puid, bool forceImport, int useTrack, const QString& orgFN,
                                                 bool sampler, bool samplerDetection, const TFileAssignment& assignment)
{
    C.RestoreFileValues(values);
    // Emptied per file, or processFillTitleRow would write the puid of an earlier file into this
    // row.
    m_stepPuid.clear();
    m_stepPuidState = QVariant();
    TSettings* s = GlobalSettings();
    C.FileQualityCode = 0;
    C.ExistingCutoffFrequency = C.NewCutoffFrequency = -1;
    C.LastTitleID = useTrack;
    C.ReplacedTitle = false;
    TProcessFileState ps(file, s, C.NameKeyMode(), forceImport, useTrack);
    const QString albumArtist = s && s->ImportAlbumArtist ? C.FID3AlbumArtist : QString();
    auto result = [&](bool written) {
        TProcessFileResult r;
        r.Written = written;
        r.TitleId = C.LastTitleID;
        r.Replaced = C.ReplacedTitle;
        r.ArtistId = ps.ArtistId;
        r.AlbumId = ps.AlbumId;
        // Reports what the file was taken for, even if the folder chosen for it is not a sampler
        // folder and ps.Compilation is false.
        r.Compilation = ps.CompilationFile;
        return r;
    };

    processChooseArtistAndAlbum(ps, folderId, sampler, samplerDetection, albumArtist, assignment);
    processApplyArtistDefaults(ps);

    // The duplicate search.
    // The condition twice: with the values written in for the checks below,
    // and with the ids bound for the look-up, whose text then repeats from
    // album to album and is prepared once.
    QString cond, boundCond;
    QVariantList condParams;
    processDuplicateCondition(ps, cond, boundCond, condParams);
    auto found = CreateQuery(TQueryMode::Editable);
    ps.Match = LocateByName(QStringLiteral("title"), C.FID3Title, *found, QStringLiteral("TrackNameCI"),
                        QStringLiteral("TrackNameKey"), ps.Mode, boundCond, condParams);
    processCompareDuplicateContent(ps, *found, puid, cond);

    ps.FirstMatch = ps.Match;
    ps.NewMain = ps.Match == LocateNotFound;
    if (ps.FirstMatch == LocateNotFound) {
        processCheckCompleteAlbum(ps);
    } else if (!processMeetExistingTitle(ps, *found)) {
        // The library holds this very file already.
        return result(false);
    }

    if (ps.RowFollows)
        processAppendTitleRow(ps, orgFN);
    if (!C.UserTags.isEmpty() && ps.TrackId != -1)
        AddUserTagsToTrack(ps.TrackId, C.UserTags);
    C.LastTitleID = ps.TrackId;
    AddTitleToArtistLibrary(ps.TrackId, ps.ArtistId);
    C.TitleTagsOfUseTrack.clear();
    return result(ps.Result);
}

// Settles artist, album, target folder and the compilation flag. An assigned album wins outright;
// next comes an album the artist already has, and only then the guess that the file belongs to a
// compilation.
void TMergeImportStep::processChooseArtistAndAlbum(TProcessFileState& ps, int folderId, bool sampler, bool samplerDetection,
                                                   const QString& albumArtist, const TFileAssignment& assignment)
{
    const int mode = ps.Mode;
    if (assignment.ArtistId != -1)
        ps.ArtistId = assignment.ArtistId;
    else
        ps.ArtistId = C.FindArtistCached(C.FID3Artist, mode, true, false);
    // Through the run's folder cache: every file of a batch asks the same.
    auto IsFolderSamplerSafe = [this](int id) {
        try {
            return C.IsSamplerFolderCached(id);
        } catch (const std::exception&) {
            LogCaught(LOG_DEBUG);
            return false;
        }
    };
    int forcedAlbum = assignment.AlbumId;
    bool c = sampler || IsFolderSamplerSafe(folderId);
    if (forcedAlbum != -1) {
        try {
            c = c || IsSamplerAlbum(forcedAlbum, false);
        } catch (const std::exception&) {
            LogCaught();
        }
    }
    // Tag-only detection outranks NoSamplerDetection: with both on, a file with the compilation
    // tag is still examined, while one without it is not. With both off, detection is open to
    // either sort.
    const bool detectionAllowed = (!C.NoSamplerDetection && !C.SamplerDetectionByTagOnly) || (C.SamplerDetectionByTagOnly && C.FID3Compilation);
    int target = folderId;
    bool folderKnown = false;
    if (samplerDetection && detectionAllowed && forcedAlbum == -1) {
        int f = folderId, a = -1;
        bool found = false;
        if (C.AutoDetectFolder)
            found = FindAlbumByName(ps.ArtistId, C.FID3Album, f, a);
        if (!found) {
            a = C.FindAlbumCached(C.FID3Album, albumArtist, false, false, 0, 0, false, mode, folderId, ps.ArtistId);
            found = a != -1;
            f = folderId;
        }
        if (found) {
            forcedAlbum = a;
            target = f;
            folderKnown = true;
            // The artist's own album settles it: even a file tagged as compilation is filed there
            // as a normal title.
            c = false;
        } else {
            c = c || C.FID3Compilation || IsSamplerAlbumName(C.FID3Album);
        }
    }
    // Stored before the folder is chosen, because the next steps may turn c off when the target is
    // no sampler folder.
    ps.CompilationFile = c;
    if (!folderKnown) {
        if (c && detectionAllowed) {
            // Say folder 1 is ordinary and SamplerFolder is 2. A compilation file for folder 1
            // moves to 2, and c stays true only if 2 is really marked as a sampler folder. Had
            // folderId been one itself, the file would have stayed there.
            if (IsFolderSamplerSafe(folderId)) {
                target = folderId;
            } else {
                target = C.SamplerFolder;
                c = IsFolderSamplerSafe(C.SamplerFolder);
            }
        } else {
            target = folderId;
            c = c && IsFolderSamplerSafe(folderId);
        }
    }
    if (forcedAlbum != -1) {
        ps.AlbumId = forcedAlbum;
    } else {
        int f = target, a = -1;
        if (C.AutoDetectFolder && FindOrCreateAlbum(ps.ArtistId, C.FID3Album, f, a)) {
            target = f;
            ps.AlbumId = a;
        } else {
            c = c && IsFolderSamplerSafe(target);
            ps.AlbumId = C.FindAlbumCached(C.FID3Album, albumArtist, true, false, C.FID3DiscNumber, C.FID3DiscCount, c, mode,
                                           target, ps.ArtistId);
        }
    }
    ps.Target = target;
    ps.Compilation = c;
}

// Needs the artist id and ps.Compilation, so it runs after the album is chosen. A default genre
// fills an empty tag; it overrules a filled one only when the artist forces it, and within a
// compilation only when that is forced there too.
void TMergeImportStep::processApplyArtistDefaults(const TProcessFileState& ps)
{
    if (ps.ArtistId != -1) {
        QString genre;
        C.GetArtistDefaultGenreCached(ps.ArtistId, genre);
        if (!genre.isEmpty()) {
            if (C.FID3Genre.isEmpty())
                C.FID3Genre = genre;
            else if (C.ArtistForcesDefaultGenre(ps.ArtistId) && (!ps.Compilation || C.ArtistForcesDefaultGenreForSampler(ps.ArtistId)))
                C.FID3Genre = genre;
        }
    }
    if (!ps.Settings || ps.Settings->ReadMusicbrainzIDs) {
        C.UpdateArtistMBID(ps.ArtistId, C.FID3MBArtistID);
        C.UpdateAlbumMBID(ps.AlbumId, C.FID3MBAlbumID);
    }
}

// Builds the same condition twice, so a change to one text has to be made to the other, and
// condParams must follow the order of the question marks. The scope is the artist anywhere, the
// artist within one album, or the artist's live albums in the target folder. The options after
// that narrow it further.
void TMergeImportStep::processDuplicateCondition(const TProcessFileState& ps, QString& cond, QString& boundCond,
                                                 QVariantList& condParams) const
{
    TSettings* s = GlobalSettings();
    const bool oneTrack = s && s->OnlyOneTrackPerArtist;
    if (oneTrack && s->OnlyOneTrackPerArtistIgnoreSampler) {
        cond = QStringLiteral(" and artistid = %1").arg(ps.ArtistId);
        boundCond = QStringLiteral(" and artistid = ?");
        condParams << ps.ArtistId;
    } else if (!oneTrack || ps.Compilation) {
        // "+artistid" leaves the artist's index aside: the album's index finds
        // the few titles of one album, the artist's would visit every title of
        // a prolific artist (rows come in the same order through either).
        cond = QStringLiteral(" and (+artistid = %1 and AlbumID = %2) ").arg(ps.ArtistId).arg(ps.AlbumId);
        boundCond = QStringLiteral(" and (+artistid = ? and AlbumID = ?) ");
        condParams << ps.ArtistId << ps.AlbumId;
    } else {
        cond = QStringLiteral(" and artistid = %1 and albumid in (   select albumid      from album     where artistid=%1 "
                              "     and deleted=0       and folderid= %2)")
                   .arg(ps.ArtistId)
                   .arg(ps.Target);
        boundCond = QStringLiteral(" and artistid = ? and albumid in (   select albumid      from album     where artistid=? "
                                   "     and deleted=0       and folderid= ?)");
        // The artist id goes in twice, as the bound text has a question mark for it in the outer
        // and in the inner query.
        condParams << ps.ArtistId << ps.ArtistId << ps.Target;
    }
    if (s && s->ConsiderTracknumber) {
        cond += QStringLiteral(" and (tracknumber = %1) ").arg(C.FID3TrackNumber);
        boundCond += QStringLiteral(" and (tracknumber = ?) ");
        condParams << C.FID3TrackNumber;
    }
    if (C.CreateDupsOnYearDiff) {
        cond += QStringLiteral(" and (ID3Year = %1) ").arg(C.FID3Year);
        boundCond += QStringLiteral(" and (ID3Year = ?) ");
        condParams << C.FID3Year;
    }
    if (C.CreateDupsOnRemixDiff) {
        // The remix artist is matched with like, so its text is escaped and the escape clause is
        // added. It goes into both texts as written, and condParams gets nothing for it.
        const QString pattern = EscapeSQLText(C.FID3RemixArtist, false, true);
        const QString part = QStringLiteral(" and (RemixArtist like '%1'%2) ").arg(pattern, LikeEscapeClause());
        cond += part;
        boundCond += part;
    }
    if (C.CreateDupsOnDurationDiff) {
        // The length is rounded to ten seconds and widened by 15 each way: 216 seconds become 220,
        // and titles from 205 to 235 seconds count as equal. The window is not centred on the
        // file, so 204 fails while 234 passes. The lower end stops at 0.
        const double d = std::round(C.FID3Duration * kSecondsPerDay / 10.0) * 10.0 / kSecondsPerDay;
        const double lo = qMax(0.0, d - 15 / kSecondsPerDay), hi = d + 15 / kSecondsPerDay;
        const QString part =
            QStringLiteral(" and (duration between %1 and %2) ").arg(QString::number(lo, 'f', 8), QString::number(hi, 'f', 8));
        cond += part;
        boundCond += part;
    }
}

// The active similarity factor is put back on both ways out, so that a change made during the
// checks does not reach the next file.
void TMergeImportStep::processCompareDuplicateContent(TProcessFileState& ps, TDebugAdoQuery& found, const QString& puid,
                                                      QString& cond)
{
    const double savedFactor = GetActiveSimilarityFactor();
    bool skipSteps = false;
    if (C.EasyCompareMode && ps.Match != LocateNotFound && !IsBetterFile(ps.File, &found))
        skipSteps = true;
    bool identical = false;
    try {
        if (!skipSteps && ps.Match != LocateNotFound && C.CreateDupsOnMD5Diff)
            identical = CheckDupMD5(ps.File, found, cond, ps.Match, ps.Mode);
        // Identical content makes this check pointless, so it runs only if the MD5 check did not
        // report it or was switched off.
        if (!skipSteps && ps.Match != LocateNotFound && !identical && C.CreateDupsOnPUIDDiff)
            CheckDupPuid(ps.File, puid, found, cond, ps.Match, ps.Mode);
    } catch (...) {
        SetActiveSimilarityFactor(savedFactor);
        throw;
    }
    SetActiveSimilarityFactor(savedFactor);
}

// A title without a twin normally gets a row. If the album is complete and additions are switched
// off, the file is refused, with a trash record unless easy mode is on. A forced import passes
// regardless.
void TMergeImportStep::processCheckCompleteAlbum(TProcessFileState& ps)
{
    TSettings* s = ps.Settings;
    if (!ps.ForceImport && C.CheckCompleteAlbums && s && !s->AddTracksToCompletedAlbums &&
        C.IsAlbumComplete(ps.AlbumId, C.UseNamingCache, C.m_namingCache.get())) {
        if (C.OnNotImported)
            C.OnNotImported(ps.File, QCoreApplication::translate("TMerge", "Das Album ist bereits als vollständig markiert."));
        if (!C.EasyCompareMode)
            AddTitleRow(-1, -1, QString(), C.UseImportCaches, QVariant(), false, true, C.NewCutoffFrequency, C.FITunesID,
                        C.FITunesRef, C.FID3Title, C.FID3Album, C.FID3Artist, ps.AlbumId, ps.ArtistId, kTrashFolder, ps.File);
        ps.Result = false;
    } else {
        ps.RowFollows = true;
    }
}

// Returns false only for the very same file, which ends ProcessFile at once. Otherwise there are
// two outcomes: RowFollows set and a title row to come, or Result false with the old title kept.
bool TMergeImportStep::processMeetExistingTitle(TProcessFileState& ps, TDebugAdoQuery& found)
{
    const QString& file = ps.File;
    // The search may have hit a row that is not main. Comparison and retirement concern the main
    // one, so found is reopened on it under the same track id.
    if (found.FieldByName(QStringLiteral("main"))->AsInteger() == 0) {
        const int id = found.FieldByName(QStringLiteral("trackid"))->AsInteger();
        found.Close();
        found.SQL = QStringLiteral("select * from title where trackid = ? and main=1 and deleted = 0");
        found.Params = {id};
        found.Open();
    }
    if (found.Eof()) {
        ps.Match = LocateNotFound;
        ps.RowFollows = true;
        ps.NewMain = true;
        return true;
    }
    ps.ExistingFile = RowFile(found);
    ps.ExistingImported = found.FieldByName(QStringLiteral("imported"))->Value();
    ps.ExistingPreview = found.FieldByName(QStringLiteral("preview"))->AsInteger() != 0;
    ps.ExistingId = found.FieldByName(QStringLiteral("trackid"))->AsInteger();
    if (ps.ExistingFile == file) {
        // The library holds this very file already: a record of it
        // in the trash would let a commit delete the title's file.
        C.LastTwinTitleID = ps.ExistingId;
        if (C.OnFileImported)
            C.OnFileImported(file, ps.ExistingFile);
        C.LastTitleID = ps.ExistingId;
        C.TitleTagsOfUseTrack.clear();
        return false;
    }
    if (!ps.ForceImport)
        ps.Replace = IsBetterFileChecked(file, &found);
    if (ps.ForceImport || ps.Replace) {
        // A protected title is not retired. RowFollows then stays false, and even a better file
        // ends like a worse one in the block below.
        if (found.FieldByName(QStringLiteral("IsProtected"))->AsInteger() == 0)
            processRetireExistingTitle(ps, found);
    }
    if (!ps.RowFollows) {
        ps.Result = false;
        ps.TrackId = ps.ExistingId;
        if (!C.EasyCompareMode) {
            AddTitleRow(C.UseImportCaches ? ps.ExistingId : -1, ps.ExistingId, ps.ExistingFile, C.UseImportCaches,
                        ps.ExistingImported, true, false, C.NewCutoffFrequency, C.FITunesID, C.FITunesRef, C.FID3Title,
                        C.FID3Album, C.FID3Artist, ps.AlbumId, ps.ArtistId, kTrashFolder, file);
            C.ReplacedTitle = true;
        } else if (C.OnFileImported) {
            C.LastTwinTitleID = ps.ExistingId;
            C.OnFileImported(file, ps.ExistingFile);
        }
    }
    return true;
}

// Clears the way for the row that processAppendTitleRow writes next: it prepares the values in C
// and marks the old row deleted or removes it. found must stand on the live row, and
// ps.ExistingFile must be set.
void TMergeImportStep::processRetireExistingTitle(TProcessFileState& ps, TDebugAdoQuery& found)
{
    const QString& file = ps.File;
    const QString& existingFile = ps.ExistingFile;
    // UseTrack wins over the old id, and the retired row is moved to it so that both remain
    // versions of one track.
    const int trackId = ps.TrackId = ps.UseTrack != -1 ? ps.UseTrack : ps.ExistingId;
    ps.NewMain = found.FieldByName(QStringLiteral("main"))->AsInteger() != 0;
    C.ReplacedTitle = true;
    if (C.GetDuplicatesToTrash() && existingFile != file) {
        // The new file takes the title's place; the old file is
        // kept in the trash, and each side completes the other.
        TMergeFileValues mine = C.SaveFileValues();
        C.LoadTitleRow(found, true, false, true);
        TMergeFileValues theirs = C.SaveFileValues();
        // If mine has 120 BPM and no lyrics, and theirs has lyrics and no BPM, both have both
        // afterwards. What mine gains here comes from theirs, so the second call brings over
        // mine's own values.
        CompleteEmptyValues(mine, theirs);
        CompleteEmptyValues(theirs, mine);
        // The next record is for the old file, so C has to hold that file's values during the
        // call; mine returns right after it for the new title row.
        C.RestoreFileValues(theirs);
        ExecuteBound(QStringLiteral("update title set trackid = ? where trackid=?  and "
                                    "preview=1 and deleted=1"),
                     {trackId, ps.ExistingId});
        AddTitleRow(C.UseImportCaches ? trackId : -1, trackId, file, C.UseImportCaches, QVariant(),
                    C.UseImportCaches, !C.UseImportCaches, C.ExistingCutoffFrequency, theirs.FITunesID,
                    theirs.FITunesRef, theirs.FID3Title, mine.FID3Album, mine.FID3Artist, ps.AlbumId,
                    ps.ArtistId, kTrashFolder, existingFile);
        C.RestoreFileValues(mine);
    } else {
        const TMergeFileValues mine = C.SaveFileValues();
        // Without a trash record the new row takes the library's values. File type and MD5 sum
        // describe the file, not the song, so the two lines below bring back those of the new
        // file.
        C.LoadTitleRow(found, true, true, true);
        // The library's names stay; the ids already decided stay too.
        C.FID3FileType = mine.FID3FileType;
        C.FileMD5 = mine.FileMD5;
    }
    // The existing row is retired.
    const qint64 rowId = found.FieldByName(QStringLiteral("row_id"))->AsLargeInt();
    const bool preview = ps.ExistingPreview;
    if (C.FITunesID.isEmpty())
        C.FITunesID = found.FieldByName(QStringLiteral("iTunesID"))->AsString();
    if (C.FITunesRef.isEmpty())
        C.FITunesRef = found.FieldByName(QStringLiteral("iTunesRef"))->AsString();
    // A preview row for the same file, differing in letter case at most, is removed outright.
    // Other rows are marked deleted and so stay on record. row_id hits this one row where trackid
    // could hit several.
    if (preview && existingFile.compare(file, Qt::CaseInsensitive) == 0)
        ExecuteBound(QStringLiteral("delete from title where row_id = ?"), {rowId});
    else
        ExecuteBound(QStringLiteral("update title set trackid = ?, deleted = 1 where row_id = ?"), {trackId, rowId});
    ps.RowFollows = true;
}

void TMergeImportStep::processAppendTitleRow(TProcessFileState& ps, const QString& orgFN)
{
    const QString& file = ps.File;
    if (ps.TrackId == -1)
        ps.TrackId = ps.UseTrack != -1 ? ps.UseTrack : GetNewTrackID();
    const int trackId = ps.TrackId;
    const double now = DatabaseNow();
    double imported = C.ImportTime, replaced = C.ImportTime;
    const QVariant& existingImported = ps.ExistingImported;
    // A replaced title hands on its import time: one imported at 43831.0 keeps that value, while
    // replaced gets the present time or, with caches, the run's ImportTime. Null and 0 count as no
    // import time, and both columns then get ImportTime.
    if (existingImported.isValid() && !existingImported.isNull() && existingImported.toDouble() != 0) {
        imported = existingImported.toDouble();
        replaced = C.UseImportCaches ? C.ImportTime : now;
    }
    const double changed = C.UseImportCaches ? C.ImportTime : now;
    bool isMain = ps.NewMain || ps.Match == LocateNotFound;
    // For this match the flag is counted instead of assumed: the new row is main when the track
    // has no live main row left, as after the old one was marked deleted.
    if (ps.Match == 1)
        isMain = QueryCountBound(QStringLiteral("select count(*) as anz from title where trackid = ? and main=1 and deleted = 0"), {trackId}) == 0;
    TDebugAdoQuery& q = TitleAppendQuery();
    q.Append();
    processFillTitleRow(q, ps, orgFN, imported, replaced, changed, isMain);
    q.Post();
    // Read straight after Post, since it takes the highest row_id to be the new row's.
    C.LastTitleRowID = QueryCount(QStringLiteral("select max(row_id) as anz from title"));
    // Pictures come from the open tag access, which may belong to another file; the name is
    // compared so that no foreign pictures are stored.
    if (C.ExtractPictures && C.TagAccess().FileName == file)
        ExtractFilePictures(ps.ArtistId, ps.AlbumId);
    const int firstMatch = ps.FirstMatch;
    // A replaced twin leads to OnDuplicateFile, no twin to OnTitleImported, and a twin that was
    // found but not replaced to OnFileImported. FirstMatch is used because Match may have been
    // reset in between.
    if (firstMatch == LocateNotFound || ps.Replace || ps.ForceImport) {
        if (ps.Replace || (ps.ForceImport && firstMatch != LocateNotFound)) {
            if (C.OnDuplicateFile)
                C.OnDuplicateFile(ps.ExistingFile, file, ps.ExistingPreview);
        } else if (C.OnTitleImported) {
            C.OnTitleImported(C.FID3Artist, C.FID3Album, C.FID3Title, file);
        }
    } else if (C.OnFileImported) {
        C.LastTwinTitleID = ps.ExistingId;
        C.OnFileImported(file, ps.ExistingFile);
    }
    WriteAdditionalArtists(trackId);
    C.SetModified(true);
    if (!C.UseImportCaches && C.UpdateAlbumTrackCounts)
        trackcounts::UpdateAfterTitle(ps.AlbumId);
}

void TMergeImportStep::processFillTitleRow(TDebugAdoQuery& q, const TProcessFileState& ps, const QString& orgFN, double imported,
                                           double replaced, double changed, bool isMain)
{
    TSettings* s = ps.Settings;
    const int mode = ps.Mode;
    const QString& file = ps.File;
    const TMergeFileValues& v = C;
    // Column names as strings once per program, not once per file and column.
    auto set = [&](const char* col, const QVariant& value) {
        // The key is the address of the column name, not its text, so set must be given string
        // literals, whose address holds for the whole run. The map is thread_local and needs no
        // lock.
        thread_local QHash<const char*, QString> names;
        auto it = names.constFind(col);
        if (it == names.constEnd())
            it = names.insert(col, QString::fromLatin1(col));
        q.FieldByName(it.value())->SetValue(value);
    };
    set("trackid", ps.TrackId);
    set("artistid", ps.ArtistId);
    set("albumid", ps.AlbumId);
    set("tracknumber", v.FID3TrackNumber);
    set("ID3Year", v.FID3Year);
    set("ID3OrigYear", v.FID3OrigYear);
    set("filetype", v.FID3FileType);
    set("TrackName", v.FID3Title);
    set("TrackNameCI", GetNameCI(v.FID3Title));
    set("TrackNameKey", GetNameKey(v.FID3Title, mode));
    set("TrackNameKeyEx", GetNameKeyList(v.FID3Title, mode));
    set("duration", v.FID3Duration);
    set("albumgain", double(v.FID3AlbumGain));
    set("trackgain", double(v.FID3TrackGain));
    set("hasMP3Gain", v.FID3MP3GainUndo != -100 ? 1 : 0);
    set("hasReplayGain", TID3Access::IsValidGain(v.FID3TrackGain) ? 1 : 0);
    set("bitrate", v.FID3Bitrate);
    set("isvbr", v.FID3IsVBR ? 1 : 0);
    set("samplerate", v.FID3SampleRate);
    set("channelmode", v.FID3ChannelMode);
    set("filesize", v.FID3FileSize);
    set("FileDate", v.FID3FileDate);
    if (!s || s->ReadMusicbrainzIDs)
        set("puid", QString::fromLatin1(v.FID3AcoustID));
    if (!m_stepPuid.isEmpty()) {
        set("puid", m_stepPuid);
        set("puidstate", m_stepPuidState);
        if (m_stepPuidState.isValid() && !m_stepPuidState.isNull())
            set("fpchk", 1);
    }
    // The cutoff gives a second figure for the bit rate: 10000 / 40 = 250, so a 320 kbit/s file is
    // estimated at 250, whereas a 128 kbit/s file stays at 128, as the stated rate is the upper
    // limit. At the initial -1 neither column is set here.
    if (C.NewCutoffFrequency > 0) {
        set("frequency", C.NewCutoffFrequency);
        set("estimatedbitrate", qMin(v.FID3Bitrate, int(std::lround(C.NewCutoffFrequency / 40.0))));
    }
    set("imported", imported);
    set("replaced", replaced);
    set("changed", changed);
    set("rating", v.FID3Rating);
    set("genreid", v.FID3GenreID);
    set("genre", v.FID3Genre);
    set("orchestra", v.FID3Orchestra);
    set("composer", v.FID3Composer);
    set("conductor", v.FID3Conductor);
    set("bpm", v.FID3BPM);
    set("remixartist", v.FID3RemixArtist);
    set("lyrics", v.FID3Lyrics);
    set("comment", v.FID3Comment);
    set("filename", orgFN.isEmpty() && C.KeepFileInPlace ? file : orgFN);
    set("sourcefilename", file);
    set("preview", 1);
    set("IsProtected", 0);
    set("commitfailed", 0);
    set("resolved", 0);
    set("DND", C.GetDNDValue());
    set("md5sum", v.FileMD5);
    set("iTunesID", v.FITunesID);
    set("piccount", v.FID3PictureCount);
    set("lastplayed", v.LastPlayed);
    set("playcount", v.PlayCount);
    set("iTunesRef", QString::fromLatin1(HashStringHex(file.toUpper())));
    set("main", isMain ? 1 : 0);
    set("deleted", 0);
}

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

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <exception>

namespace {

constexpr int kTrashFolder = 3;
constexpr double kSecondsPerDay = 86400.0;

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

void TMergeContext::CompleteEmptyValues(TMergeFileValues& a, const TMergeFileValues& b)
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

bool TMergeContext::PassesImportFileMasks(const QString& path)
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

bool TMergeContext::ImportFile(const QString& file, QStringList* otherFiles, bool forceImport)
{
    LastImportRefused = false;
    TSettings* s = GlobalSettings();
    const bool importPlaylists = !s || s->ImportPlaylists;
    const bool playlist = IsPlaylistFile(file);
    if ((playlist && !importPlaylists) || (FileImportMode == 2 && !PassesImportFileMasks(file)))
        return false;
    if (!UseImportCaches && !QFileInfo::exists(file)) {
        const QString text = QCoreApplication::translate("TMerge", "Die angegebene Datei \"%1\" existiert nicht.").arg(file);
        // The user may bring the file back (a drive plugged in again) and retry.
        while (MessageBoxQuestion(text, TQuestionKind::Warning, {qbRetry, qbCancel}, qbCancel) == qbRetry)
            if (QFileInfo::exists(file))
                break;
        if (!QFileInfo::exists(file))
            throw EFileNotFoundException(text);
    }
    FileQualityCode = 0;
    LastTitleID = -1;
    LastTitleRowID = -1;
    FileMD5.clear();
    if (OnFile)
        OnFile(file);
    TagRelease release{*this};
    if (!CheckFileReadable(file)) {
        LastImportRefused = true;
        WriteLog("TMerge", LOG_WARN, QStringLiteral("Cannot access file \"%1\"").arg(file));
        if (OnImportError)
            OnImportError(file, LastImportError);
        else if (OnUnknownFormat)
            OnUnknownFormat(file);
        return false;
    }
    // A side file counts only when the import mode takes other files; a
    // music file that the tag layer refused is reported in every mode.
    auto otherFile = [&](bool refusedMusic) {
        const bool taken = (FileImportMode != 1 && !playlist) || (importPlaylists && playlist) || IsSCNFile(file);
        if ((taken || refusedMusic) && OnUnknownFormat)
            OnUnknownFormat(file);
        if (taken && otherFiles)
            otherFiles->append(file);
    };
    if (!IsAudioFile(file)) {
        otherFile(false);
        return false;
    }
    TakeAssignmentByFileName(file);
    if (CalcMD5)
        FileMD5 = GetMD5Sum(file, false);
    if (!FileMD5.isEmpty() && !forceImport) {
        int foundId = -1;
        for (int folder : {TargetFolder, SamplerFolder}) {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            TTrackByMD5 hit;
            if (FindTrackByMD5(*q, FileMD5, folder, hit)) {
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
                if (OnFileImported)
                    OnFileImported(file, file);
                return false;
            }
            if (!row->Eof()) {
                const QString foundFile = RowFile(*row);
                const double foundImported = row->FieldByName(QStringLiteral("imported"))->AsFloat();
                const int foundArtist = row->FieldByName(QStringLiteral("artistid"))->AsInteger();
                const int foundAlbum = row->FieldByName(QStringLiteral("albumid"))->AsInteger();
                const int foundPics = row->FieldByName(QStringLiteral("piccount"))->AsInteger();
                const QString foundITunesId = row->FieldByName(QStringLiteral("iTunesID"))->AsString();
                const QString foundITunesRef = row->FieldByName(QStringLiteral("iTunesRef"))->AsString();
                const QString md5 = FileMD5;
                LoadTitleRow(*row, true, false, true);
                FileMD5 = md5;
                if (AlwaysOverwriteExistingTitles) {
                    ExecuteBound(
                        QStringLiteral("update title set deleted = 1, resolved = 0 where trackid = ? and main=1 and deleted = 0"), {foundId});
                } else {
                    if (EasyCompareMode) {
                        AddUserTagsToTrack(foundId, UserTags);
                        if (OnFileImported)
                            OnFileImported(file, foundFile);
                    } else {
                        const QString title = FID3Title, album = FID3Album, artist = FID3Artist;
                        if (ReadFileTags(file)) {
                            FileMD5 = md5;
                            AddTitleRow(foundId, -1, foundFile, true, foundImported, true, false, -1, FITunesID, FITunesRef,
                                        FID3Title, FID3Album, FID3Artist, -1, -1, kTrashFolder, file);
                        } else {
                            FID3PictureCount = foundPics;
                            AddTitleRow(foundId, -1, foundFile, true, foundImported, true, false, -1, foundITunesId,
                                        foundITunesRef, title, album, artist, foundAlbum, foundArtist, kTrashFolder, file);
                        }
                    }
                    AddTitleToArtistLibrary(foundId, foundArtist);
                    return false;
                }
            }
        }
    }
    const QString md5 = FileMD5;
    if (!ReadFileTags(file)) {
        // The tag layer's reason (a cut file, no audio in it, random bytes)
        // goes with the file to whoever reports it.
        TID3AccessBase* tags = TagAccess().GetAccess();
        LastImportError = tags ? tags->GetLastErrorText() : QString();
        WriteLog("TMerge", LOG_WARN, QStringLiteral("cannot read id3 info for ") + file
                     + (LastImportError.isEmpty() ? QString() : QStringLiteral(": ") + LastImportError));
        LastImportRefused = true;
        otherFile(true);
        return false;
    }
    FileMD5 = md5;
    // A file whose content is of another format than its name says (a WAV
    // file named ".mp3") would pass for what it is not: its bit rate would
    // win every quality comparison and a commit would keep the wrong name.
    const QString ext = QFileInfo(file).suffix();
    if (!FileTypeFitsExtension(FID3FileType, ext)) {
        LastImportError = QCoreApplication::translate("TMerge", "Der Inhalt der Datei ist vom Typ \"%1\", ihre Endung aber \".%2\".")
                              .arg(FID3FileType, ext);
        WriteLog("TMerge", LOG_WARN, QStringLiteral("Content of type %1 does not fit the name: %2").arg(FID3FileType, file));
        LastImportRefused = true;
        AppendInvalidFile(file, LastImportError);
        if (OnImportError)
            OnImportError(file, LastImportError);
        else if (OnUnknownFormat)
            OnUnknownFormat(file);
        return false;
    }
    // A file whose header promises far more audio than it holds was cut off:
    // as a title it would play a fraction and pass for the whole song.
    const double expectedBytes = double(FID3Bitrate) * 1000.0 / 8.0 * FID3Duration * kSecondsPerDay;
    if (FID3Duration <= 0 || (FID3Bitrate > 0 && FID3FileSize > 0 && double(FID3FileSize) < expectedBytes / 2)) {
        LastImportError = FID3Duration <= 0 ? QStringLiteral("The file holds no audio")
                                            : QStringLiteral("The file is truncated (%1 of about %2 bytes)")
                                                  .arg(FID3FileSize)
                                                  .arg(qint64(expectedBytes));
        WriteLog("TMerge", LOG_WARN, LastImportError + QStringLiteral(": ") + file);
        LastImportRefused = true;
        if (OnImportError)
            OnImportError(file, LastImportError);
        else if (OnUnknownFormat)
            OnUnknownFormat(file);
        return false;
    }
    // Completing the names.
    if (FID3Album.isEmpty())
        SetFileAlbum(UnknownAlbumText);
    OrgTagArtist = FID3Artist;
    OrgTagAlbum = FID3Album;
    OrgTagMoreArtists = FID3MoreArtists;
    if (RenameFiles) {
        if (FID3Artist.compare(UnknownArtistText, Qt::CaseInsensitive) == 0 || m_artistStopwords->Has(FID3Artist))
            FID3Artist.clear();
        if (m_albumStopwords->Has(FID3Album) && FID3Album.compare(UnknownAlbumText, Qt::CaseInsensitive) != 0)
            FID3Album.clear();
    }
    if (!ForcedArtist.isEmpty())
        SetFileArtist(ForcedArtist);
    if (!ForcedMoreArtists.isEmpty())
        SetFileMoreArtists(ForcedMoreArtists);
    if (!ForcedArtistSeparators.isEmpty())
        SetFileArtistSeparators(ForcedArtistSeparators);
    if (!ForcedAlbum.isEmpty())
        SetFileAlbum(ForcedAlbum);
    if (!ForcedTitle.isEmpty())
        SetFID3Title(ForcedTitle);
    if (!FolderArtistFallback.isEmpty() && (FID3Artist.isEmpty() || FID3Artist == UnknownArtistText))
        SetFileArtist(FolderArtistFallback);
    if (!FolderAlbumFallback.isEmpty() && (FID3Album.isEmpty() || FID3Album == UnknownAlbumText))
        SetFileAlbum(FolderAlbumFallback);
    bool artistGuessed = false;
    if (FID3Artist.isEmpty() || FID3Album.isEmpty() || FID3Album == UnknownAlbumText) {
        QString ga, gb, gt;
        GuessTagsFromFileName(file, ga, gb, gt);
        auto unmark = [](QString v) { return v.startsWith(QLatin1Char('*')) ? v.mid(1) : v; };
        const bool artistSure = ga.startsWith(QLatin1Char('*'));
        ga = unmark(ga);
        gb = unmark(gb);
        gt = unmark(gt);
        if (!GuessTagsFromPath && !artistSure)
            ga.clear();
        if (!ga.isEmpty() && (!FID3Title.isEmpty() || !gt.isEmpty())) {
            if (FID3Artist.isEmpty()) {
                SetFileArtist(ga);
                artistGuessed = true;
            }
            if ((FID3Album.isEmpty() || FID3Album == UnknownAlbumText) && !gb.isEmpty())
                SetFileAlbum(gb);
            if (FID3Title.isEmpty())
                SetFID3Title(gt);
        } else {
            if (FID3Artist.isEmpty())
                SetFileArtist(ga.trimmed());
            if (FID3Artist == UnknownArtistText)
                FID3Artist.clear();
            if (FID3Title.isEmpty())
                SetFID3Title(gt.trimmed());
        }
    }
    if (FID3Album.isEmpty())
        SetFileAlbum(UnknownAlbumText);
    FID3Album = RebuildAlbumNameWithDisc(FID3Album, FID3DiscNumber, FID3DiscCount);
    if (FID3Title.isEmpty())
        SetFID3Title(QFileInfo(file).completeBaseName().trimmed());
    // The row the file got (a title, or its retired twin) is a preview
    // change; a file that failed changed nothing.
    struct Announce {
        const int& id;
        ~Announce()
        {
            if (id >= 0 && std::uncaught_exceptions() == 0)
                LibraryEvents().PreviewTitles({id});
        }
    } announce{LastTitleID};
    if (FID3Artist.isEmpty() || artistGuessed) {
        if (NoTagMode == 1) {
            const bool added = AddTitleRow(-1, -1, QString(), false, QVariant(), false, true, -1, FITunesID, FITunesRef,
                                           FID3Title, FID3Album, FID3Artist, -1, -1, UntaggedFolder, file);
            if (!added)
                return true;
        }
        if (OnNoTagInfo)
            OnNoTagInfo(file);
    } else {
        ProcessFile(file, TargetFolder, QString(), forceImport, -1, QString(), false, true);
    }
    return true;
}

// What ProcessFile knows of the file while it decides where it goes and
// whether it becomes a title row.
struct TMergeContext::TProcessFileState {
    TProcessFileState(const QString& file, TSettings* settings, int mode, bool forceImport, int useTrack)
        : File(file), Settings(settings), Mode(mode), ForceImport(forceImport), UseTrack(useTrack)
    {
    }
    const QString& File;
    TSettings* Settings;
    int Mode;
    bool ForceImport;
    int UseTrack;
    // The library folder the file's album lives in, and whether the file
    // counts as part of a compilation there.
    int Target = -1;
    bool Compilation = false;
    // The duplicate search's answer (LocateExact, LocateSimilar or
    // LocateNotFound): as the search gave it, and after the twin's main row
    // was looked for (LocateNotFound when it has none).
    int FirstMatch = LocateNotFound;
    int Match = LocateNotFound;
    bool RowFollows = false;
    int TrackId = -1;
    bool NewMain = false;
    bool Replace = false;
    QString ExistingFile;
    QVariant ExistingImported;
    bool ExistingPreview = false;
    int ExistingId = -1;
    bool Result = true;
};

bool TMergeContext::ProcessFile(const QString& file, int folderId, const QString& puid, bool forceImport, int useTrack,
                         const QString& orgFN, bool sampler, bool samplerDetection)
{
    StepPuid.clear();
    StepPuidState = QVariant();
    TSettings* s = GlobalSettings();
    FileQualityCode = 0;
    ExistingCutoffFrequency = NewCutoffFrequency = -1;
    LastTitleID = useTrack;
    ReplacedTitle = false;
    TProcessFileState ps(file, s, NameKeyMode(), forceImport, useTrack);
    const QString albumArtist = s && s->ImportAlbumArtist ? FID3AlbumArtist : QString();

    processChooseArtistAndAlbum(ps, folderId, sampler, samplerDetection, albumArtist);
    processApplyArtistDefaults(ps);

    // The duplicate search.
    // The condition twice: with the values written in for the checks below,
    // and with the ids bound for the look-up, whose text then repeats from
    // album to album and is prepared once.
    QString cond, boundCond;
    QVariantList condParams;
    processDuplicateCondition(ps, cond, boundCond, condParams);
    auto found = CreateQuery(TQueryMode::Editable);
    ps.Match = LocateByName(QStringLiteral("title"), FID3Title, *found, QStringLiteral("TrackNameCI"),
                        QStringLiteral("TrackNameKey"), ps.Mode, boundCond, condParams);
    processCompareDuplicateContent(ps, *found, puid, cond);

    ps.FirstMatch = ps.Match;
    ps.NewMain = ps.Match == LocateNotFound;
    if (ps.FirstMatch == LocateNotFound) {
        processCheckCompleteAlbum(ps);
    } else if (!processMeetExistingTitle(ps, *found)) {
        // The library holds this very file already.
        return false;
    }

    if (ps.RowFollows)
        processAppendTitleRow(ps, orgFN);
    if (!UserTags.isEmpty() && ps.TrackId != -1)
        AddUserTagsToTrack(ps.TrackId, UserTags);
    LastTitleID = ps.TrackId;
    AddTitleToArtistLibrary(ps.TrackId, CurrentArtistID);
    TitleTagsOfUseTrack.clear();
    return ps.Result;
}

void TMergeContext::processChooseArtistAndAlbum(TProcessFileState& ps, int folderId, bool sampler, bool samplerDetection,
                                         const QString& albumArtist)
{
    const int mode = ps.Mode;
    if (ForcedArtistID != -1) {
        CurrentArtistID = ForcedArtistID;
        ForcedArtistID = -1;
    } else {
        CurrentArtistID = FindArtistCached(FID3Artist, mode, true, false);
    }
    // Through the run's folder cache: every file of a batch asks the same.
    auto IsFolderSamplerSafe = [this](int id) {
        try {
            return IsSamplerFolderCached(id);
        } catch (const std::exception&) {
            LogCaught(LOG_DEBUG);
            return false;
        }
    };
    bool c = sampler || IsFolderSamplerSafe(folderId);
    if (ForcedAlbumID != -1) {
        try {
            c = c || IsSamplerAlbum(ForcedAlbumID, false);
        } catch (const std::exception&) {
            LogCaught();
        }
    }
    const bool detectionAllowed = (!NoSamplerDetection && !SamplerDetectionByTagOnly) || (SamplerDetectionByTagOnly && FID3Compilation);
    int target = folderId;
    bool folderKnown = false;
    if (samplerDetection && detectionAllowed && ForcedAlbumID == -1) {
        int f = folderId, a = -1;
        bool found = false;
        if (AutoDetectFolder)
            found = FindAlbumByName(CurrentArtistID, FID3Album, f, a);
        if (!found) {
            a = FindAlbumCached(FID3Album, albumArtist, false, false, 0, 0, false, mode, folderId, CurrentArtistID);
            found = a != -1;
            f = folderId;
        }
        if (found) {
            ForcedAlbumID = a;
            target = f;
            folderKnown = true;
            c = false;
        } else {
            c = c || FID3Compilation || IsSamplerAlbumName(FID3Album);
        }
    }
    IsCompilationFile = c;
    if (!folderKnown) {
        if (c && detectionAllowed) {
            if (IsFolderSamplerSafe(folderId)) {
                target = folderId;
            } else {
                target = SamplerFolder;
                c = IsFolderSamplerSafe(SamplerFolder);
            }
        } else {
            target = folderId;
            c = c && IsFolderSamplerSafe(folderId);
        }
    }
    if (ForcedAlbumID != -1) {
        CurrentAlbumID = ForcedAlbumID;
        ForcedAlbumID = -1;
    } else {
        int f = target, a = -1;
        if (AutoDetectFolder && FindOrCreateAlbum(CurrentArtistID, FID3Album, f, a)) {
            target = f;
            CurrentAlbumID = a;
        } else {
            c = c && IsFolderSamplerSafe(target);
            CurrentAlbumID = FindAlbumCached(FID3Album, albumArtist, true, false, FID3DiscNumber, FID3DiscCount, c, mode,
                                             target, CurrentArtistID);
        }
    }
    ps.Target = target;
    ps.Compilation = c;
}

void TMergeContext::processApplyArtistDefaults(const TProcessFileState& ps)
{
    if (CurrentArtistID != -1) {
        QString genre;
        GetArtistDefaultGenreCached(CurrentArtistID, genre);
        if (!genre.isEmpty()) {
            if (FID3Genre.isEmpty())
                FID3Genre = genre;
            else if (ArtistForcesDefaultGenre(CurrentArtistID) && (!ps.Compilation || ArtistForcesDefaultGenreForSampler(CurrentArtistID)))
                FID3Genre = genre;
        }
    }
    if (!ps.Settings || ps.Settings->ReadMusicbrainzIDs) {
        UpdateArtistMBID(CurrentArtistID, FID3MBArtistID);
        UpdateAlbumMBID(CurrentAlbumID, FID3MBAlbumID);
    }
}

void TMergeContext::processDuplicateCondition(const TProcessFileState& ps, QString& cond, QString& boundCond,
                                       QVariantList& condParams) const
{
    TSettings* s = ps.Settings;
    const bool oneTrack = s && s->OnlyOneTrackPerArtist;
    if (oneTrack && s->OnlyOneTrackPerArtistIgnoreSampler) {
        cond = QStringLiteral(" and artistid = %1").arg(CurrentArtistID);
        boundCond = QStringLiteral(" and artistid = ?");
        condParams << CurrentArtistID;
    } else if (!oneTrack || ps.Compilation) {
        // "+artistid" leaves the artist's index aside: the album's index finds
        // the few titles of one album, the artist's would visit every title of
        // a prolific artist (rows come in the same order through either).
        cond = QStringLiteral(" and (+artistid = %1 and AlbumID = %2) ").arg(CurrentArtistID).arg(CurrentAlbumID);
        boundCond = QStringLiteral(" and (+artistid = ? and AlbumID = ?) ");
        condParams << CurrentArtistID << CurrentAlbumID;
    } else {
        cond = QStringLiteral(" and artistid = %1 and albumid in (   select albumid      from album     where artistid=%1 "
                              "     and deleted=0       and folderid= %2)")
                   .arg(CurrentArtistID)
                   .arg(ps.Target);
        boundCond = QStringLiteral(" and artistid = ? and albumid in (   select albumid      from album     where artistid=? "
                                   "     and deleted=0       and folderid= ?)");
        condParams << CurrentArtistID << CurrentArtistID << ps.Target;
    }
    if (s && s->ConsiderTracknumber) {
        cond += QStringLiteral(" and (tracknumber = %1) ").arg(FID3TrackNumber);
        boundCond += QStringLiteral(" and (tracknumber = ?) ");
        condParams << FID3TrackNumber;
    }
    if (CreateDupsOnYearDiff) {
        cond += QStringLiteral(" and (ID3Year = %1) ").arg(FID3Year);
        boundCond += QStringLiteral(" and (ID3Year = ?) ");
        condParams << FID3Year;
    }
    if (CreateDupsOnRemixDiff) {
        const QString pattern = EscapeSQLText(FID3RemixArtist, false, true);
        const QString part = QStringLiteral(" and (RemixArtist like '%1'%2) ").arg(pattern, LikeEscapeClause());
        cond += part;
        boundCond += part;
    }
    if (CreateDupsOnDurationDiff) {
        const double d = std::round(FID3Duration * kSecondsPerDay / 10.0) * 10.0 / kSecondsPerDay;
        const double lo = qMax(0.0, d - 15 / kSecondsPerDay), hi = d + 15 / kSecondsPerDay;
        const QString part =
            QStringLiteral(" and (duration between %1 and %2) ").arg(QString::number(lo, 'f', 8), QString::number(hi, 'f', 8));
        cond += part;
        boundCond += part;
    }
}

void TMergeContext::processCompareDuplicateContent(TProcessFileState& ps, TDebugAdoQuery& found, const QString& puid,
                                            QString& cond)
{
    const double savedFactor = GetActiveSimilarityFactor();
    bool skipSteps = false;
    if (EasyCompareMode && ps.Match != LocateNotFound && !IsBetterFile(ps.File, &found))
        skipSteps = true;
    bool identical = false;
    try {
        if (!skipSteps && ps.Match != LocateNotFound && CreateDupsOnMD5Diff)
            identical = CheckDupMD5(ps.File, found, cond, ps.Match, ps.Mode);
        if (!skipSteps && ps.Match != LocateNotFound && !identical && CreateDupsOnPUIDDiff)
            CheckDupPuid(ps.File, puid, found, cond, ps.Match, ps.Mode);
    } catch (...) {
        SetActiveSimilarityFactor(savedFactor);
        throw;
    }
    SetActiveSimilarityFactor(savedFactor);
}

void TMergeContext::processCheckCompleteAlbum(TProcessFileState& ps)
{
    TSettings* s = ps.Settings;
    if (!ps.ForceImport && CheckCompleteAlbums && s && !s->AddTracksToCompletedAlbums &&
        IsAlbumComplete(CurrentAlbumID, UseNamingCache, m_namingCache.get())) {
        if (OnNotImported)
            OnNotImported(ps.File, QCoreApplication::translate("TMerge", "Das Album ist bereits als vollständig markiert."));
        if (!EasyCompareMode)
            AddTitleRow(-1, -1, QString(), UseImportCaches, QVariant(), false, true, NewCutoffFrequency, FITunesID,
                        FITunesRef, FID3Title, FID3Album, FID3Artist, CurrentAlbumID, CurrentArtistID, kTrashFolder, ps.File);
        ps.Result = false;
    } else {
        ps.RowFollows = true;
    }
}

bool TMergeContext::processMeetExistingTitle(TProcessFileState& ps, TDebugAdoQuery& found)
{
    const QString& file = ps.File;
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
        if (OnFileImported)
            OnFileImported(file, ps.ExistingFile);
        LastTitleID = ps.ExistingId;
        TitleTagsOfUseTrack.clear();
        return false;
    }
    if (!ps.ForceImport)
        ps.Replace = IsBetterFileChecked(file, &found);
    if (ps.ForceImport || ps.Replace) {
        if (found.FieldByName(QStringLiteral("IsProtected"))->AsInteger() == 0)
            processRetireExistingTitle(ps, found);
    }
    if (!ps.RowFollows) {
        ps.Result = false;
        ps.TrackId = ps.ExistingId;
        if (!EasyCompareMode) {
            AddTitleRow(UseImportCaches ? ps.ExistingId : -1, ps.ExistingId, ps.ExistingFile, UseImportCaches,
                        ps.ExistingImported, true, false, NewCutoffFrequency, FITunesID, FITunesRef, FID3Title,
                        FID3Album, FID3Artist, CurrentAlbumID, CurrentArtistID, kTrashFolder, file);
            ReplacedTitle = true;
        } else if (OnFileImported) {
            OnFileImported(file, ps.ExistingFile);
        }
    }
    return true;
}

void TMergeContext::processRetireExistingTitle(TProcessFileState& ps, TDebugAdoQuery& found)
{
    const QString& file = ps.File;
    const QString& existingFile = ps.ExistingFile;
    const int trackId = ps.TrackId = ps.UseTrack != -1 ? ps.UseTrack : ps.ExistingId;
    ps.NewMain = found.FieldByName(QStringLiteral("main"))->AsInteger() != 0;
    ReplacedTitle = true;
    if (GetDuplicatesToTrash() && existingFile != file) {
        // The new file takes the title's place; the old file is
        // kept in the trash, and each side completes the other.
        TMergeFileValues mine = SaveFileValues();
        LoadTitleRow(found, true, false, true);
        TMergeFileValues theirs = SaveFileValues();
        CompleteEmptyValues(mine, theirs);
        CompleteEmptyValues(theirs, mine);
        RestoreFileValues(theirs);
        ExecuteBound(QStringLiteral("update title set trackid = ? where trackid=?  and "
                                    "preview=1 and deleted=1"),
                     {trackId, ps.ExistingId});
        AddTitleRow(UseImportCaches ? trackId : -1, trackId, file, UseImportCaches, QVariant(),
                    UseImportCaches, !UseImportCaches, ExistingCutoffFrequency, theirs.FITunesID,
                    theirs.FITunesRef, theirs.FID3Title, mine.FID3Album, mine.FID3Artist, CurrentAlbumID,
                    CurrentArtistID, kTrashFolder, existingFile);
        RestoreFileValues(mine);
    } else {
        const TMergeFileValues mine = SaveFileValues();
        LoadTitleRow(found, true, true, true);
        // The library's names stay; the ids already decided stay too.
        FID3FileType = mine.FID3FileType;
        FileMD5 = mine.FileMD5;
    }
    // The existing row is retired.
    const qint64 rowId = found.FieldByName(QStringLiteral("row_id"))->AsLargeInt();
    const bool preview = ps.ExistingPreview;
    if (FITunesID.isEmpty())
        FITunesID = found.FieldByName(QStringLiteral("iTunesID"))->AsString();
    if (FITunesRef.isEmpty())
        FITunesRef = found.FieldByName(QStringLiteral("iTunesRef"))->AsString();
    if (preview && existingFile.compare(file, Qt::CaseInsensitive) == 0)
        ExecuteBound(QStringLiteral("delete from title where row_id = ?"), {rowId});
    else
        ExecuteBound(QStringLiteral("update title set trackid = ?, deleted = 1 where row_id = ?"), {trackId, rowId});
    ps.RowFollows = true;
}

void TMergeContext::processAppendTitleRow(TProcessFileState& ps, const QString& orgFN)
{
    const QString& file = ps.File;
    if (ps.TrackId == -1)
        ps.TrackId = ps.UseTrack != -1 ? ps.UseTrack : GetNewTrackID();
    const int trackId = ps.TrackId;
    const double now = DatabaseNow();
    double imported = ImportTime, replaced = ImportTime;
    const QVariant& existingImported = ps.ExistingImported;
    if (existingImported.isValid() && !existingImported.isNull() && existingImported.toDouble() != 0) {
        imported = existingImported.toDouble();
        replaced = UseImportCaches ? ImportTime : now;
    }
    const double changed = UseImportCaches ? ImportTime : now;
    bool isMain = ps.NewMain || ps.Match == LocateNotFound;
    if (ps.Match == 1)
        isMain = QueryCountBound(QStringLiteral("select count(*) as anz from title where trackid = ? and main=1 and deleted = 0"), {trackId}) == 0;
    TDebugAdoQuery& q = TitleAppendQuery();
    q.Append();
    processFillTitleRow(q, ps, orgFN, imported, replaced, changed, isMain);
    q.Post();
    LastTitleRowID = QueryCount(QStringLiteral("select max(row_id) as anz from title"));
    if (ExtractPictures && TagAccess().FileName == file)
        ExtractFilePictures(CurrentArtistID, CurrentAlbumID);
    const int firstMatch = ps.FirstMatch;
    if (firstMatch == LocateNotFound || ps.Replace || ps.ForceImport) {
        if (ps.Replace || (ps.ForceImport && firstMatch != LocateNotFound)) {
            if (OnDuplicateFile)
                OnDuplicateFile(ps.ExistingFile, file, ps.ExistingPreview);
        } else if (OnTitleImported) {
            OnTitleImported(FID3Artist, FID3Album, FID3Title, file);
        }
    } else if (OnFileImported) {
        OnFileImported(file, ps.ExistingFile);
    }
    WriteAdditionalArtists(trackId);
    SetModified(true);
    if (!UseImportCaches && UpdateAlbumTrackCounts)
        trackcounts::UpdateAfterTitle(CurrentAlbumID);
}

void TMergeContext::processFillTitleRow(TDebugAdoQuery& q, const TProcessFileState& ps, const QString& orgFN, double imported,
                                 double replaced, double changed, bool isMain)
{
    const QString& file = ps.File;
    TSettings* s = ps.Settings;
    const int mode = ps.Mode;
    // Column names as strings once per program, not once per file and column.
    auto set = [&](const char* col, const QVariant& v) {
        thread_local QHash<const char*, QString> names;
        auto it = names.constFind(col);
        if (it == names.constEnd())
            it = names.insert(col, QString::fromLatin1(col));
        q.FieldByName(it.value())->SetValue(v);
    };
    set("trackid", ps.TrackId);
    set("artistid", CurrentArtistID);
    set("albumid", CurrentAlbumID);
    set("tracknumber", FID3TrackNumber);
    set("ID3Year", FID3Year);
    set("ID3OrigYear", FID3OrigYear);
    set("filetype", FID3FileType);
    set("TrackName", FID3Title);
    set("TrackNameCI", GetNameCI(FID3Title));
    set("TrackNameKey", GetNameKey(FID3Title, mode));
    set("TrackNameKeyEx", GetNameKeyList(FID3Title, mode));
    set("duration", FID3Duration);
    set("albumgain", double(FID3AlbumGain));
    set("trackgain", double(FID3TrackGain));
    set("hasMP3Gain", FID3MP3GainUndo != -100 ? 1 : 0);
    set("hasReplayGain", TID3Access::IsValidGain(FID3TrackGain) ? 1 : 0);
    set("bitrate", FID3Bitrate);
    set("isvbr", FID3IsVBR ? 1 : 0);
    set("samplerate", FID3SampleRate);
    set("channelmode", FID3ChannelMode);
    set("filesize", FID3FileSize);
    set("FileDate", FID3FileDate);
    if (!s || s->ReadMusicbrainzIDs)
        set("puid", QString::fromLatin1(FID3AcoustID));
    if (!StepPuid.isEmpty()) {
        set("puid", StepPuid);
        set("puidstate", StepPuidState);
        if (StepPuidState.isValid() && !StepPuidState.isNull())
            set("fpchk", 1);
    }
    if (NewCutoffFrequency > 0) {
        set("frequency", NewCutoffFrequency);
        set("estimatedbitrate", qMin(FID3Bitrate, int(std::lround(NewCutoffFrequency / 40.0))));
    }
    set("imported", imported);
    set("replaced", replaced);
    set("changed", changed);
    set("rating", FID3Rating);
    set("genreid", FID3GenreID);
    set("genre", FID3Genre);
    set("orchestra", FID3Orchestra);
    set("composer", FID3Composer);
    set("conductor", FID3Conductor);
    set("bpm", FID3BPM);
    set("remixartist", FID3RemixArtist);
    set("lyrics", FID3Lyrics);
    set("comment", FID3Comment);
    set("filename", orgFN.isEmpty() && KeepFileInPlace ? file : orgFN);
    set("sourcefilename", file);
    set("preview", 1);
    set("IsProtected", 0);
    set("commitfailed", 0);
    set("resolved", 0);
    set("DND", GetDNDValue());
    set("md5sum", FileMD5);
    set("iTunesID", FITunesID);
    set("piccount", FID3PictureCount);
    set("lastplayed", LastPlayed);
    set("playcount", PlayCount);
    set("iTunesRef", QString::fromLatin1(HashStringHex(file.toUpper())));
    set("main", isMain ? 1 : 0);
    set("deleted", 0);
}

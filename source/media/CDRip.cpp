/*
 * Rips the checked tracks of a disc and brings them into the library. Run checks the album data,
 * prepares the encoder and one merge engine for the whole run, and calls ImportTrack for each
 * checked track, which rips, tags, imports and moves the file and then corrects its database row.
 * ImportTrack collects AlbumIDs and ImportedIDs, from which Run updates and normalizes the albums
 * and ProcessCovers attaches the pictures, so the covers must come last. Cancelled is the flag
 * that the loop and the later steps look at.
 */
#include "media/CDRip.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/ExecuteProgram.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/WatchSuspension.h"
#include "database/AdditionalArtists.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "media/EncoderCommand.h"
#include "media/Transcoder.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessBase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const char* const kSender = "CDRip";

} // namespace

// Shared by all runs; while it is unset, Run leaves out the normalizing.
TCDRipRun::TNormalizeHook TCDRipRun::NormalizeHook;

// The naming options of the chosen folder. They stay false when a manual folder is used or the
// folder has no row.
struct TRipFolderFlags {
    bool IncludeArtist = false, IncludeAlbum = false, SubCategories = false, UseGenre = false;
};

// The encoder and the track list are kept as references, so both must outlive the run.
TCDRipRun::TCDRipRun(TEncoder& encoder, int drive, TCDTrackList& tracks)
    : m_encoder(encoder), m_drive(drive), m_tracks(tracks)
{
}

// The flags are set before the programs are ended, so that TEncoder takes the encoder's end for a
// Cancel and not for a failure to be retried. Before the first run there is no program group yet.
void TCDRipRun::Cancel()
{
    Cancelled = true;
    m_encoder.Cancel();
    // A Cancel heard while an encoder runs ends it here and now.
    if (m_programs)
        m_programs->EndAll();
}

bool TCDRipRun::Checked(int index) const
{
    const TCDTrack* t = m_tracks.GetItem(index);
    if (!t || t->IsDataTrack())
        return false;
    // A track beyond the end of the Checked list counts as checked, so an empty list means all
    // audio tracks.
    return index < m_album.Checked.size() ? m_album.Checked[index] : true;
}

// Counts up from 2 until a name is free: if "Song.mp3" exists, the result is "Song (2).mp3", then
// "Song (3).mp3". Only the last suffix is split off, so "A.B.mp3" becomes "A.B (2).mp3".
QString TCDRipRun::FreeTargetName(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo fi(path);
    const QString base = fi.path() + QLatin1Char('/') + fi.completeBaseName();
    const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base, QString::number(n), ext);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// A cancel outweighs the rest, and without report the counts are not looked at. With report,
// betterQuality 2 and failed 1, the text is the general sentence followed by one in the plural and
// one in the singular.
QString TCDRipRun::ClosingMessage(bool cancelled, bool report, int betterQuality, int failed)
{
    if (cancelled)
        return MmkTr("Vorgang wurde abgebrochen.");
    if (!report)
        return MmkTr("Die markierten Titel wurden erfolgreich konvertiert.");
    QString text = MmkTr("Die markierten Titel wurden verarbeitet. ");
    if (betterQuality == 1)
        text += MmkTr("1 Titel war in besserer Qualität bereits vorhanden. ");
    else if (betterQuality > 1)
        text += MmkTr("%1 Titel waren in besserer Qualität bereits vorhanden. ").arg(QLocale().toString(betterQuality));
    if (failed == 1)
        text += MmkTr("1 Titel konnte nicht importiert werden (Fehlermeldung siehe Logfile). ");
    else if (failed > 1)
        text += MmkTr("%1 Titel konnten nicht importiert werden (Fehlermeldung siehe Logfile). ").arg(QLocale().toString(failed));
    return text;
}

// Returns false when the run does not start: with a Message if the input is refused, without one
// if the user declines the question about different artists. Once the tracks have been worked on
// it returns true, also after a cancel or an error, and Message tells the outcome.
bool TCDRipRun::Run(const TCDRipAlbum& album)
{
    m_album = album;
    Message.clear();
    MessageKind = 0;
    Cancelled = false;
    ImportedIDs.clear();
    AlbumIDs.clear();
    ArtistIDs.clear();
    BetterQualityCount = 0;
    FailedCount = 0;
    // One entry per track of the list, data tracks included, so that the track index fits.
    States = QList<int>(m_tracks.Count(), 0);
    auto refuse = [this](const QString& text, int kind) {
        Message = text;
        MessageKind = kind;
        return false;
    };

    // Without the placeholder the encoder would not be told which file to write. WAV mode uses no
    // command line and skips both checks.
    if (!album.WavMode && !album.CommandLine.contains(kTargetFileToken, Qt::CaseInsensitive))
        return refuse(MmkTr("Bitte geben Sie den Platzhalter %%targetfilename%% in der Kommandozeile mit an!"), 2);
    if (!album.WavMode) {
        try {
            // Built only for its exception: a command line that cannot be parsed is refused here,
            // before a track has been read.
            TEncoderCommand check(album.CommandLine);
        } catch (const EMelomark& e) {
            return refuse(e.message(), 2);
        }
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("CD-Ripping started with param ") + album.CommandLine);

    const int discNumber = qMax(1, album.DiscNumber);
    // The count is never below the number: disc 3 of 2 becomes 3 of 3, and disc 0 of 0 becomes 1
    // of 1.
    const int discCount = qMax(discNumber, album.DiscCount);
    const QString albumName = TMerge::RebuildAlbumNameWithDisc(album.AlbumName.trimmed(), discNumber, discCount);
    const QString albumWithoutDisc = TMerge::GetAlbumNameWithoutDisc(albumName);
    const QString discSubtitle = TMerge::GetDiscSubtitle(TMerge::GetDiscSuffix(albumName, false));

    // mkpath also succeeds for a folder that exists already.
    if (!album.ManualFolder.isEmpty() && !QDir().mkpath(album.ManualFolder))
        return refuse(MmkTr("Der Ordner %1 kann nicht angelegt werden.").arg(album.ManualFolder), 2);

    bool differentArtists = false;
    bool anyChecked = false;
    bool missingNames = false;
    QString firstArtist;
    // Only checked tracks matter here. Artists are compared trimmed and without regard to case
    // with the first checked one, so "ABBA" and "Abba " count as the same.
    for (int i = 0; i < m_tracks.Count(); ++i) {
        if (!Checked(i))
            continue;
        const TCDTrack* t = m_tracks[i];
        if (!anyChecked)
            firstArtist = t->Artist.trimmed();
        else if (t->Artist.trimmed().compare(firstArtist, Qt::CaseInsensitive) != 0)
            differentArtists = true;
        anyChecked = true;
        if (t->Artist.trimmed().isEmpty() || t->Title.trimmed().isEmpty())
            missingNames = true;
    }
    if (!anyChecked)
        return refuse(MmkTr("Bitte markieren Sie die Titel, die Sie konvertieren möchten."), 1);
    if (missingNames)
        return refuse(MmkTr("Bitte erfassen Sie für alle zu importierenden Titel einen Interpreten und einen Titel-Namen!"), 1);
    if (album.AlbumName.trimmed().isEmpty())
        return refuse(MmkTr("Bitte erassen Sie einen Namen für das Album."), 1);
    const bool samplerFolder = IsSamplerFolder(album.FolderID);
    if (differentArtists && !samplerFolder) {
        const QString text = MmkTr("Die aktuelle CD beinhaltet Titel von unterschiedlichen Interpreten. Der gewählte Ordner ist jedoch kein Compilations-Ordner! Möchten sie die Titel tatsächlich zu jedem Interpreten einzeln ablegen?");
        bool yes = false;
        // If this callback is set, it answers in place of the question service.
        if (ConfirmDifferentArtists) {
            yes = ConfirmDifferentArtists(text);
        } else {
            TQuestion q;
            q.Text = text;
            q.Kind = TQuestionKind::Confirmation;
            q.Buttons = {qbYes, qbNo, qbCancel};
            // No and Cancel both end the run before anything has been ripped.
            yes = AskQuestion(q).Button == qbYes;
        }
        if (!yes)
            return false;
    }
    // One condition is enough: a compilation folder makes even a disc by a single artist a
    // compilation.
    const bool compilation = differentArtists || samplerFolder;

    // The library root, else the data folder's "Ripped/".
    TSettings* settings = TMerge::EngineSettings();
    const QString root = settings ? settings->TargetDir : QString();
    // The configured root is used only if it exists as a folder at this moment; otherwise the rip
    // goes to "Ripped" in the data folder.
    TargetRoot = !root.isEmpty() && QFileInfo(root).isDir() ? root : GetApplicationDataFolder() + QStringLiteral("Ripped");
    if (!TargetRoot.endsWith(QLatin1Char('/')))
        TargetRoot += QLatin1Char('/');

    const QString extension = album.WavMode ? QStringLiteral(".wav")
                                            : QLatin1Char('.') + TTranscoder::NormalizeExtension(album.Extension);

    m_encoder.WavMode = album.WavMode;
    m_encoder.CommandLine = album.CommandLine;
    // Each run needs a new group, because TEncoder treats a track as cancelled once its group has
    // ended.
    m_programs = std::make_shared<TProgramGroup>();
    m_encoder.Programs = m_programs;
    m_encoder.OnIdle = OnIdle;
    // Whatever way the run ends, its encoders end and are reaped before it
    // reports that end.
    struct TEncodersEnd {
        TCDRipRun& Run;
        ~TEncodersEnd()
        {
            // As a destructor this also runs when an exception leaves Run. The encoder outlives
            // the run, so it must not keep the run's group or its idle callback.
            Run.m_programs->EndAll();
            Run.m_encoder.Programs.reset();
            Run.m_encoder.OnIdle = nullptr;
        }
    } encodersEnd{*this};
    bool report = false;
    {
        // The block limits the life of the suspension and of the merge engine; both are gone
        // before ProcessCovers creates its own.
        TWatchSuspension suspended;
        TMerge m;
        m.SetCommitTargetFolder(TargetRoot);
        // Import, sampler and untagged folder are the same, so a track lands in the chosen folder
        // whichever of them the engine picks.
        m.SetImportTargetFolder(album.FolderID);
        m.SetSamplerFolder(album.FolderID);
        m.SetUntaggedFolder(album.FolderID);
        m.SetForcedAlbum(albumName);
        // Set once, so that all tracks of the run carry the same import time.
        m.SetImportTime(DateTimeToDayNumber(QDateTime::currentDateTime()));
        m.SetDuplicatesToTrash(false);
        m.SetEasyCompareMode(true);

        TRipFolderFlags flags;
        // With a manual folder only the file name of the built path is used, so the folder's
        // options are not read.
        if (album.ManualFolder.isEmpty()) {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select * from Folders where folderid = ?");
            q->Params = {album.FolderID};
            q->Open();
            if (!q->Eof()) {
                flags.IncludeArtist = q->FieldByName(QStringLiteral("IncludeArtist"))->AsBoolean();
                flags.IncludeAlbum = q->FieldByName(QStringLiteral("IncludeAlbum"))->AsBoolean();
                flags.SubCategories = q->FieldByName(QStringLiteral("Subcategories"))->AsBoolean();
                flags.UseGenre = q->FieldByName(QStringLiteral("UseGenre"))->AsBoolean();
            }
        }

        for (int i = 0; i < m_tracks.Count() && !Cancelled; ++i) {
            if (!Checked(i))
                continue;
            try {
                // ImportTrack reports a problem in two ways: if it returns, the track is counted
                // and the next one follows; if it throws, the whole run ends here.
                ImportTrack(m, i, albumName, albumWithoutDisc, discSubtitle, compilation, flags, extension, report);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Ripping track %1").arg(m_tracks[i]->Number), &e);
                States[i] = RipStateFailed;
                // Setting the text now keeps the error visible, because the closing message below
                // only fills an empty Message.
                Message = QString::fromUtf8(e.what());
                MessageKind = 2;
                // An error is treated like a cancel, so the review mark, the normalizing, the
                // covers and the eject are skipped as well.
                Cancelled = true;
                m_encoder.Cancel();
                break;
            }
        }
        // Done after a cancel too, since the tracks imported before it stay in the library.
        for (int i = 0; i < AlbumIDs.size(); ++i)
            RunLogged([&] { UpdateAlbumTrackCount(AlbumIDs[i], -1, -1); });

        int audioTracks = 0;
        for (int i = 0; i < m_tracks.Count(); ++i)
            if (!m_tracks[i]->IsDataTrack())
                ++audioTracks;
        // The album is complete only if all tracks went to one album and their number equals that
        // of the audio tracks: a disc of 12 tracks with one data track needs 11. A track that was
        // already there in better quality is not in ImportedIDs, so such a disc gets no mark.
        if (!Cancelled && AlbumIDs.size() == 1 && ImportedIDs.size() == audioTracks) {
            auto q = CreateQuery(TQueryMode::Editable);
            q->SQL = QStringLiteral(" update album  set reviewed = 1, complete = 1  where albumid = ? and (reviewed is null or reviewed = 0) and main=1 and deleted = 0");
            q->Params = {AlbumIDs.first()};
            q->ExecSQL();
        }
        // A negative NormalizeMode switches the normalizing off.
        if (!Cancelled && !album.WavMode && album.NormalizeMode >= 0 && NormalizeHook && !AlbumIDs.isEmpty()) {
            WriteLog(kSender, LOG_INFO, album.NormalizeMode == 1 ? QStringLiteral("Normalize replaygain")
                                                                  : QStringLiteral("Normalize MP3Gain"));
            if (OnStatus)
                OnStatus(MmkTr("Normalisiere..."));
            RunLogged([&] { NormalizeHook(AlbumIDs, album.NormalizeMode, OnProgress); });
            if (OnStatus)
                OnStatus(QString());
        }
        WriteLog(kSender, LOG_INFO, QStringLiteral("Ripping done."));
    }
    if (!Cancelled && !album.WavMode && !album.Covers.isEmpty()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Processing covers..."));
        ProcessCovers(album);
    }
    if (EjectAfterRip && !Cancelled)
        m_encoder.EjectCD(m_drive);
    // States holds percentages during the rip and result codes afterwards. What is still below
    // RipStateImported, such as the percentage of a track cut off half-way, goes back to 0.
    for (int& s : States)
        if (s < RipStateImported)
            s = 0;
    const QString closing = ClosingMessage(Cancelled, report, BetterQualityCount, FailedCount);
    if (Message.isEmpty()) {
        Message = closing;
        MessageKind = 0;
    }
    return true;
}

// The steps depend on their order: rip to a file, tag it, let the engine import it, check that the
// engine took it, move it to its target, and only then write the target into the row. report is
// only ever raised here, so one track with a problem is enough for the detailed closing message.
void TCDRipRun::ImportTrack(TMerge& m, int index, const QString& albumName, const QString& albumWithoutDisc,
                            const QString& discSubtitle, bool compilation, const TRipFolderFlags& flags,
                            const QString& extension, bool& report)
{
    TCDTrack* t = m_tracks[index];
    const int discNumber = qMax(1, m_album.DiscNumber);
    const int discCount = qMax(discNumber, m_album.DiscCount);
    // Names from CD-TEXT, CDDB or the catalog reach the path only through
    // the naming masks' clean-up.
    const TMerge::TFilenameParams p = TMerge::FillFilenameParams(
        m_album.FolderID, -1, t->Artist.trimmed(), albumName, compilation ? QString() : t->Artist.trimmed(),
        t->Title.trimmed(), flags.UseGenre, flags.SubCategories, flags.IncludeArtist, flags.IncludeAlbum, compilation,
        t->Number, m_tracks.Count(), 0, discNumber, discCount, 0, 0, m_album.Genre.trimmed(), m_album.Year.trimmed(),
        QString(), QString(), QString(), QString(), m_album.Comment, QString(), QString(), QString(), QString(), false,
        false, QString(), extension, QString(), QString());
    QString target = m.BuildTargetFileName(p);
    // The manual folder replaces the whole folder part; only the file name made by the naming
    // masks is kept.
    if (!m_album.ManualFolder.isEmpty())
        target = QDir(m_album.ManualFolder).filePath(QFileInfo(target).fileName());
    if (!QDir().mkpath(QFileInfo(target).path()))
        throw EMelomark(QStringLiteral("Folder %1 cannot be created").arg(QFileInfo(target).path()));
    // An existing file at the library path is never deleted.
    target = FreeTargetName(target);
    // A WAV file is written straight to its target. An encoded file is made under a temporary
    // name, so a partly encoded one does not appear in the library folder.
    const QString file = m_album.WavMode ? target : CreateTempFileName(extension, true);

    if (OnStatus)
        OnStatus(QString());
    WriteLog(kSender, LOG_INFO, QStringLiteral("Ripping started for ") + file);
    m_encoder.OnProgress = [this, index](int pos, int max) {
        // Position 45 of 100 is stored as 45; a maximum of 0 gives 0 instead of a division by
        // zero.
        States[index] = max > 0 ? qMin(100, pos * 100 / max) : 0;
        if (OnProgress)
            OnProgress(pos, max);
        // RipTrack clears the encoder's stop flag when it starts and then reports progress 0. This
        // line sets the flag again, so a Cancel that came just before is not lost.
        if (Cancelled)
            m_encoder.Cancel();
    };
    // Removes the temporary file on each way out of the method, by return or by exception. After a
    // successful rename there is nothing left under that name. In WAV mode the file is the target
    // itself and is kept.
    struct TTempGuard {
        QString path;
        bool keep;
        ~TTempGuard()
        {
            if (!keep && !path.isEmpty() && QFileInfo::exists(path))
                QFile::remove(path);
        }
    } guard{file, m_album.WavMode};
    m_encoder.RipTrack(m_drive, index, file);
    WriteLog(kSender, LOG_INFO, QStringLiteral("Ripping done."));
    // The encoder may have been cancelled directly and not through this run, so its flag is taken
    // over.
    if (m_encoder.Cancelled())
        Cancelled = true;
    // A cancelled track is no failure: its part of a file goes, nothing is imported.
    if (Cancelled)
        return;

    // The rip ended without an error but there is no file. That costs only this track; the run
    // goes on with the next.
    if (!QFileInfo::exists(file)) {
        WriteLog(kSender, LOG_ERROR,
                 QStringLiteral("Could not encode track %1 of drive %2 to file %3 using command-line: %4")
                     .arg(QString::number(t->Number), QString::number(m_drive), file, m_album.CommandLine),
                 true);
        States[index] = RipStateFailed;
        ++FailedCount;
        report = true;
        return;
    }
    if (Cancelled)
        return;

    if (!m_album.WavMode) {
        TTranscodeTags tags;
        tags.Artist = t->Artist.trimmed();
        // The tag holds the album name without the disc suffix, plus the disc's subtitle if there
        // is one; the disc number and count have fields of their own. The engine gets the full
        // albumName instead.
        tags.Album = (albumWithoutDisc + discSubtitle).trimmed();
        tags.Title = t->Title.trimmed();
        tags.TrackNumber = t->Number;
        tags.Genre = m_album.Genre.trimmed();
        tags.DiscNumber = discNumber;
        tags.DiscCount = discCount;
        tags.Comment = m_album.Comment;
        tags.Compilation = compilation;
        bool yearOk = false;
        const int year = m_album.Year.trimmed().toInt(&yearOk);
        // Only a plain number is taken: "1999" sets the year, "ca. 1999" leaves it unset.
        if (yearOk)
            tags.Year = year;
        if (m_album.GetLyrics && LyricsHook) {
            if (OnStatus)
                OnStatus(MmkTr("Liedtexte werden gesucht..."));
            WriteLog(kSender, LOG_INFO,
                     QStringLiteral("flyricsaccess.getLyrics(%1, %2)").arg(t->Artist.trimmed(), t->Title.trimmed()));
            // Lyrics never stop the run.
            RunLogged([&] { tags.Lyrics = LyricsHook(t->Artist.trimmed(), t->Title.trimmed()); });
            if (OnStatus)
                OnStatus(QString());
        }
        tags.MoreArtistsStorage = t->MoreArtists.GetStorageText();
        tags.MoreArtists = t->MoreArtists.GetNamesCommaText();
        TID3Access access;
        access.SetFileName(file);
        TID3AccessBase* a = access.GetAccess();
        // A file that cannot be tagged raises, and so ends the whole run.
        if (!a || !a->Valid)
            throw EMelomark(QStringLiteral("The encoded file %1 cannot be tagged").arg(file));
        tags.WriteTo(*a);
        // The tags have to be in the file before ImportFile gets it.
        a->Commit(true);
        access.Setactive(false);
    }

    // The engine is shared by all tracks, so the names forced for the previous track must be
    // replaced before each import.
    m.SetForcedArtist(t->Artist.trimmed());
    m.SetForcedAlbum(albumName);
    m.SetForcedTitle(t->Title.trimmed());
    // Reset so that the id of the previous track cannot be taken for this one's when the import
    // sets none.
    m.LastTitleID = -1;
    bool imported = false;
    try {
        imported = m.ImportFile(file, nullptr, TMerge::EngineSettings() && TMerge::EngineSettings()->AlwaysImportTracksFromCD);
    } catch (const EFileNotFoundException&) {
        // A missing file counts as not imported and the run goes on; other exceptions end the run.
        LogCaught(LOG_INFO);
        imported = false;
    }
    if (!imported) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("ImportFile(%1, ..) failed.").arg(file), true);
        States[index] = RipStateNotImported;
        ++FailedCount;
        report = true;
        return;
    }
    RefreshRequired = true;
    const int trackId = m.LastTitleID;
    // The engine took the file as a new title when its row points at it.
    bool accepted = false;
    if (trackId != -1) {
        // Entered for now, and taken out again below if the engine did not take the file.
        ImportedIDs << trackId;
        if (t->MoreArtists.Count() > 0)
            SaveAdditionalArtists(trackId, t->MoreArtists);
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // Both columns are compared with the ripped file. If the id belongs to a title that was
        // there before, its row names another file and the count is 0.
        q->SQL = QStringLiteral("select count(*) from title where trackid = ? and (sourcefilename = ? or filename = ?) and main=1 and deleted = 0");
        q->Params = {trackId, file, file};
        q->Open();
        accepted = q->Fields(0)->AsInteger() > 0;
    }
    if (!accepted) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Track was not imported, better quality already exists (%1)").arg(trackId), true);
        // Otherwise the covers would also be embedded in the title that was there before, and the
        // album could pass for completely imported.
        if (trackId != -1)
            ImportedIDs.removeAll(trackId);
        States[index] = RipStateNotImported;
        ++BetterQualityCount;
        report = true;
        return;
    }
    // A WAV file is at its target already. For the others, neither QFile::rename nor QFile::copy
    // overwrites an existing file, so a target that has come into being since FreeTargetName makes
    // the move fail.
    if (!m_album.WavMode) {
        // Into the library folder: a rename, or a copy across file systems
        // (the temporary file goes when the guard ends).
        const bool moved = QFile::rename(file, target) || QFile::copy(file, target);
        if (!moved) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Copy \"%1\" to \"%2\" failed.").arg(file, target), true);
            States[index] = RipStateNotMoved;
            ++FailedCount;
            report = true;
            return;
        }
    }
    LastTrackID = trackId;
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from title where trackid = ? and main=1 and deleted = 0");
    q->Params = {trackId};
    q->Open();
    // Exactly one valid row must match the id. With none or several it is not clear which one to
    // change, so the run ends with an error.
    if (q->IsEmpty())
        throw EMelomark(QStringLiteral("select * from title where trackid=%1 and main=1 and deleted = 0 returned null").arg(trackId));
    if (q->RecordCount() > 1)
        throw EMelomark(QStringLiteral("select * from title where trackid=%1 and main=1 and deleted = 0 returned too many items: %2")
                            .arg(trackId)
                            .arg(q->RecordCount()));
    q->Edit();
    // Until now the row of an encoded track names the temporary file; both columns change to the
    // final path together.
    q->FieldByName(QStringLiteral("filename"))->SetAsString(target);
    q->FieldByName(QStringLiteral("sourcefilename"))->SetAsString(target);
    const int albumId = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
    const int artistId = q->FieldByName(QStringLiteral("artistid"))->AsInteger();
    q->Post();

    // The disc numbers are checked once per album, at its first imported track. AlbumIDs and
    // ArtistIDs grow together, so equal indexes belong together.
    if (!AlbumIDs.contains(albumId)) {
        AlbumIDs << albumId;
        ArtistIDs << artistId;
        auto a = CreateQuery(TQueryMode::Editable);
        a->SQL = QStringLiteral("select * from album where albumid = ? and  main=1 and deleted = 0");
        a->Params = {albumId};
        a->Open();
        if (a->IsEmpty())
            throw EMelomark(QStringLiteral("select * from album where albumid = %1 and  main=1 and deleted = 0 returned null").arg(albumId));
        const int rowNumber = a->FieldByName(QStringLiteral("discnumber"))->AsInteger();
        const int rowCount = a->FieldByName(QStringLiteral("disccount"))->AsInteger();
        // For a single disc, 0 and 1 mean the same: a row with 0 of 0 and a rip of disc 1 of 1
        // need no change. A row with 1 of 1 and a rip of disc 2 of 3 is changed to 2 of 3.
        const bool single = rowNumber <= 1 && rowCount <= 1 && discNumber <= 1 && discCount < 2;
        if (!single && (rowNumber != discNumber || rowCount != discCount)) {
            TMerge::CopyAlbumToPreview(albumId);
            // Opened again so that the edit starts from the row as it is after CopyAlbumToPreview.
            a->Close();
            a->Open();
            if (a->IsEmpty())
                throw EMelomark(QStringLiteral("select * from album where albumid = %1 and  main=1 and deleted = 0 returned null").arg(albumId));
            a->Edit();
            a->FieldByName(QStringLiteral("discnumber"))->SetAsInteger(discNumber);
            a->FieldByName(QStringLiteral("disccount"))->SetAsInteger(discCount);
            a->Post();
        }
    }
    States[index] = RipStateImported;
    // Changes only the run's own copy of the album; the object handed to Run is const and keeps
    // its marks.
    if (index < m_album.Checked.size())
        m_album.Checked[index] = false;
}

// Shared by all runs; while it is unset, tracks are tagged without lyrics.
TCDRipRun::TLyricsHook TCDRipRun::LyricsHook;

// Attaches the pictures in up to two ways: embedded in each imported file, and handed to the
// engine as files for each album. It needs ImportedIDs, AlbumIDs and TargetRoot as the track loop
// left them.
void TCDRipRun::ProcessCovers(const TCDRipAlbum& album)
{
    QStringList covers;
    // Paths that are not existing files are dropped without a message.
    for (const QString& c : album.Covers)
        if (QFileInfo(c).isFile())
            covers << c;
    if (covers.isEmpty())
        return;
    TWatchSuspension suspended;
    if (OnStatus)
        OnStatus(MmkTr("Bilddaten werden übernommen..."));
    const bool embed = album.IntegrateCovers && !album.WavMode;
    if (embed) {
        for (int trackId : ImportedIDs) {
            QString file;
            // The path is looked up by id, because the run keeps only the ids of its tracks. A
            // track without a path is skipped.
            RunLogged([&] { file = GetTrackFileName(trackId); });
            if (file.isEmpty())
                continue;
            // The try is inside the loop, so a file that cannot be tagged is logged and the others
            // still get their pictures.
            try {
                TID3Access access;
                access.SetFileName(file);
                TID3AccessBase* a = access.GetAccess();
                if (!a || !a->Valid)
                    throw EMelomark(QStringLiteral("The file %1 cannot be tagged").arg(file));
                // A file that has pictures already keeps them as they are.
                if (a->GetPictureCount() == 0) {
                    // The order of the covers matters: the first is added with type 3, the others
                    // with 0. A picture that cannot be added is logged and the next one is tried.
                    for (int i = 0; i < covers.size(); ++i)
                        if (!a->AddPicture(covers.at(i), i == 0 ? 3 : 0, QString()))
                            WriteLog(kSender, LOG_WARN, QStringLiteral("AddPicture(%1) to %2 failed").arg(covers.at(i), file), true);
                    a->Commit(true);
                }
                access.Setactive(false);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("EmbedCovers(\"%1\")").arg(file), &e);
            }
        }
    }
    // Covers that are not embedded are imported as files even if KeepCoverFiles is off; otherwise
    // they would be used nowhere.
    if (album.KeepCoverFiles || !embed) {
        try {
            TMerge m;
            m.SetCommitTargetFolder(!album.ManualFolder.isEmpty() ? album.ManualFolder : TargetRoot);
            for (int albumId : AlbumIDs) {
                // Stays -1 if the album has no main row. The artist is read from the album because
                // ArtistIDs holds the artist of the first imported title, which can be another one
                // on a compilation.
                int artistId = -1;
                RunLogged([&] {
                    auto q = CreateQuery(TQueryMode::ReadOnly);
                    q->SQL = QStringLiteral("select artistid from album where albumid = ? and main = 1");
                    q->Params = {albumId};
                    q->Open();
                    if (!q->Eof())
                        artistId = q->Fields(0)->AsInteger();
                });
                for (const QString& c : covers)
                    RunLogged([&] { m.ImportMetaData(c, artistId, albumId, album.CoverFormat, album.ManualFolder.isEmpty()); });
            }
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("AttachCoverFiles"), &e);
        }
    }
    if (OnStatus)
        OnStatus(QString());
}

/*
 * Steers the main output: it checks and starts titles, finds the next or previous one, handles
 * failures and computes what the displays show. Titles pass through PlayItem to PlayFile, which
 * probes the file, settles gain and start position and then hands it to TMainPlayer. A failure
 * goes to failed(), which moves on through PlayNext, so these methods call each other in a ring
 * bounded by PlayErrorCount. Refresh must be called regularly, as it is what notices an ended
 * title. Options live partly in members and partly in TSettings, with the registry as fallback.
 */
#include "mainwindow/PlayerControl.h"

#include "core/ExecuteProgram.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "core/audio/decode/AudioErrors.h"
#include "core/audio/decode/AudioStream.h"
#include "database/Settings.h"
#include "mainwindow/MainPlayer.h"
#include "player/BassAccess.h"
#include "player/PlaylistEditor.h"
#include "player/PlayTags.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {
const char* const kSender = "TPlayerControl";
// One second as a fraction of a day. Player times are in days, so seconds are multiplied by this
// on the way in and results by 86400 on the way out.
constexpr double kSecond = 1.0 / 86400.0;
const QString kPlaying = QStringLiteral("Settings\\Playing\\");

const TTranslator tr("TMainForm");

// Reads an option from the settings object when there is one, else from the registry under the
// given name. The member's type selects the boolean or the integer read, so def must have that
// same type.
template <typename T> T setting(T TSettings::*member, const char* name, T def)
{
    if (TSettings* s = GlobalSettings())
        return s->*member;
    if constexpr (std::is_same_v<T, bool>)
        return RegistryReadBoolDefault(QStringLiteral("Settings"), QLatin1String(name), def);
    else
        return RegistryReadIntegerDefault(QStringLiteral("Settings"), QLatin1String(name), def);
}
} // namespace

QString PlayerTimeText(double seconds)
{
    // Zero and negative values show as "0:00", and fractions are cut off: 65.9 gives "1:05" and
    // 3725 gives "1:02:05".
    const qint64 s = seconds > 0 ? qint64(seconds) : 0;
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

TPlayerControl::TPlayerControl(TMainPlayer& player) : m_player(player) {}

bool TPlayerControl::HasPlayer() const { return m_player.Bass() != nullptr; }

// ---- source -------------------------------------------------------------------------

void TPlayerControl::BindEditor(TPlaylistEditor* editor)
{
    // Stop has to run before m_editor changes, because it clears the playing mark in the editor
    // that is still bound.
    if (m_editor != editor && m_player.IsPaused())
        Stop();
    // While a title plays, an editor that is already set stays; the new one is taken when nothing
    // plays or none was set.
    if (!m_player.IsPlaying() || !m_editor)
        m_editor = editor;
}

void TPlayerControl::ForgetEditor(TPlaylistEditor* editor)
{
    if (m_editor != editor)
        return;
    // Stop still calls into the editor to clear its mark, so the editor must be alive here and the
    // pointer is dropped afterwards.
    if (m_player.State() != TMainPlayer::psNone)
        Stop();
    m_editor = nullptr;
}

// ---- playing ------------------------------------------------------------------------

double TPlayerControl::startPosition(double seconds) const
{
    // PlaySamePos, or a share of 0, switches off both the highlight jump and the cropped
    // beginning.
    if (HighlightShare <= 0 || PlaySamePos())
        return 0;
    // The sign tells two units apart: a highlight start is the negated share of the title (20 %
    // gives -0.2), the crop below is a positive time in days.
    if (HighlightScan)
        return -HighlightShare;
    const bool fading = setting(&TSettings::UseFading, "UseFading", true);
    const int crop = setting(&TSettings::UseFadingCropBegin, "UseFadingCropBegin", 1000);
    // A title too short to crossfade plays whole, its beginning too.
    const TBassAccess* bass = m_player.Bass();
    // A negative length means unknown; the crossfade test is skipped then and the crop still
    // applies.
    if (bass && seconds >= 0 && !bass->CrossfadesTitle(seconds))
        return 0;
    return fading && crop > 0 ? crop / 1000.0 * kSecond : 0;
}

bool TPlayerControl::PlayFile(const QString& fileName, const TMP3Item* item, bool userStart)
{
    TBassAccess* bass = m_player.Bass();
    if (!bass)
        return false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("playFile(%1)").arg(fileName));
    if (fileName.isEmpty() || !QFileInfo(AddLongPathPrefix(fileName)).isFile()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Replay failed, file does not exist: %1").arg(fileName));
        // failed() may already have started another title when it returns, so false means that
        // this file did not start, not that the output is idle.
        failed(tr("Titel aktuell nicht verfügbar: \"%1\"").arg(fileName), true);
        return false;
    }
    // Probe before the player is touched: a file that cannot be decoded
    // leaves the playing title as it is.
    double seconds = -1;
    {
        // The inner block ends the probe's life before the player opens the file; only the length
        // is carried out of it.
        const mmkaudio::TAudioStreamPtr probe = mmkaudio::OpenAudioFile(fileName);
        if (!probe) {
            const QString why = QString::fromUtf8(TBassAccess::GetBassErrorText(mmkaudio::AudioLastError()));
            failed(tr("Die Datei \"%1\" kann nicht wiedergegeben werden: %2").arg(QFileInfo(fileName).fileName(), why), false);
            return false;
        }
        const mmkaudio::TAudioInfo info = probe->Info();
        // Without a declared length or rate, seconds stays -1, which startPosition reads as
        // unknown. 441000 frames at 44100 give 10 seconds.
        if (info.declaredFrames > 0 && info.rate > 0)
            seconds = double(info.declaredFrames) / info.rate;
    }
    const bool useAlbumGain = setting(&TSettings::UseAlbumGain, "UseAlbumGain", true);
    // -100 stands for "no gain"; values are tested against -99, so the comparison does not depend
    // on exact equality.
    double gain = -100;
    if (item) {
        gain = useAlbumGain ? item->AlbumGain : item->TrackGain;
        if (!item->HasReplayGain)
            gain = -100;
        StartedRating = item->Rating;
        StartedGenre = item->Genre;
    } else {
        StartedRating = 0;
        StartedGenre.clear();
    }
    // The file's own tags: a gain stored there wins over the record's, and a
    // file without a record takes genre and rating from them.
    const TPlayTags tags = ReadTags ? ReadTags(fileName) : TPlayTags();
    if (tags.Valid) {
        const double tagGain = tags.GetTrackGain(useAlbumGain);
        if (tagGain > -99)
            gain = tagGain;
        if (!item) {
            StartedGenre = tags.Genre;
            StartedRating = tags.Rating;
        }
    }
    // Filters follow a title the user chose. Automatic advances pass false and leave the filters
    // alone.
    if (userStart) {
        if (TSettings* s = GlobalSettings()) {
            if (s->AutoSetGenreFilter)
                s->SetGenreFilter(StartedGenre);
            // Converts the rating to the 0 to 5 scale of the minimum: 80 gives 4.0, and anything
            // above 100 is held at 5.
            if (s->AutoSetMinRating)
                s->MinRating = std::clamp(StartedRating / 20.0, 0.0, 5.0);
        }
    }
    StartedGain = gain;
    try {
        // An exception from the player is turned into the same failure chain as a failed probe, so
        // it does not reach the caller from here.
        m_player.PlayFile(fileName, gain, startPosition(seconds));
    } catch (const std::exception& e) {
        failed(tr("Die Datei \"%1\" kann nicht wiedergegeben werden: %2")
                   .arg(QFileInfo(fileName).fileName(), QString::fromUtf8(e.what())),
               false);
        return false;
    }
    StartedFile = fileName;
    // The play history learns of every start on the main output.
    if (OnTrackStarted)
        RunLogged([&] { OnTrackStarted(fileName, tags); });
    if (m_editor)
        m_editor->MarkPlaying();
    // A start with a known length ends the run of failures. One without length is still reported
    // as started and returns true, but leaves the count as it is.
    if (bass->GetLengthBytes(0) > 0) {
        PlayErrorCount = 0;
        if (OnStarted)
            OnStarted(fileName, item);
        return true;
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Song has no length. Bailing out."));
    if (OnStarted)
        OnStarted(fileName, item);
    return true;
}

void TPlayerControl::failed(const QString& message, bool missing)
{
    // For a missing file PlayFile has already written its own log line.
    if (!missing)
        WriteLog(kSender, LOG_ERROR, message);
    if (OnStatus)
        OnStatus(message);
    bool escape = false;
    // Just the first failure of a run shows a balloon and pauses, 500 ms for a missing file and
    // 250 ms otherwise. Later ones wait 0 ms, so a long list of bad titles passes quickly, and
    // Escape can end the wait unless the file is missing.
    if (PlayErrorCount == 0) {
        if (OnBalloon)
            OnBalloon(tr("Hinweis"), message);
        if (Wait)
            escape = Wait(missing ? 500 : 250, !missing);
    } else if (Wait) {
        escape = Wait(0, !missing);
    }
    ++PlayErrorCount;
    // The count is raised before the test, so with a limit of 100 the 101st failure in a row stops
    // playing. Without this bound a list of unplayable titles could go round forever.
    if (PlayErrorCount > MaxPlayErrors || escape) {
        RunLogged([this] { Stop(); });
        PlayErrorCount = 0;
        return;
    }
    // This calls back into PlayFile, so each further failure nests one level deeper until a title
    // starts, the list ends or the limit is reached.
    PlayNext();
}

bool TPlayerControl::PlayItem(const TMP3Item* item, bool userStart)
{
    if (!item)
        return false;
    QString name = item->FileName;
    // The stored name may be outdated; a live library title asks for its current one and keeps the
    // stored name when the answer is empty.
    if (item->TrackID != -1 && !item->Deleted && TrackFileName) {
        const QString stored = TrackFileName(item->TrackID);
        if (!stored.isEmpty())
            name = stored;
    }
    return PlayFile(name, item, userStart);
}

void TPlayerControl::PlayNext()
{
    if (!HasPlayer())
        return;
    // When the player has an earlier state to return to, that is restored and the list does not
    // advance.
    if (m_player.WasPlaying) {
        m_player.RestorePlayerState();
        return;
    }
    const TMP3Item* item = nullptr;
    if (m_editor)
        item = m_editor->GetNextItem(StopAtPlaylistEnd);
    else if (ExplorerItem)
        item = ExplorerItem(1, StopAtPlaylistEnd);
    if (item) {
        // The editor's record changes with the next choice: play a copy.
        TMP3Item copy = *item;
        PlayItem(&copy, false);
    } else {
        Stop();
    }
}

void TPlayerControl::PlayPrevious()
{
    TBassAccess* bass = m_player.Bass();
    if (!bass)
        return;
    const int s = m_player.State();
    // Past the first five seconds "previous" means back to the start of this title. An ended title
    // is neither playing nor paused, so it goes straight to the previous one.
    if ((s == TMainPlayer::psPlaying || s == TMainPlayer::psPaused) && bass->GetPosition(0) > 5 * kSecond) {
        bass->SetPositionBytes(0, 0);
        return;
    }
    const TMP3Item* item = nullptr;
    if (m_editor)
        item = m_editor->GetPreviousItem();
    else if (ExplorerItem)
        item = ExplorerItem(-1, StopAtPlaylistEnd);
    if (item) {
        TMP3Item copy = *item;
        PlayItem(&copy, false);
    } else {
        Stop();
    }
}

void TPlayerControl::Stop()
{
    // Every stop also ends the current run of failures, so the next bad file shows its balloon
    // again.
    PlayErrorCount = 0;
    if (m_editor)
        m_editor->ClearPlaying();
    // An ended title is released as well.
    if (TBassAccess* bass = m_player.Bass(); bass && m_player.State() == TMainPlayer::psStopped)
        bass->Stop(0);
    m_player.StopPlaying();
    // The callback runs even if nothing was playing, so its handler must cope with repeated calls.
    if (OnStopped)
        OnStopped();
}

TPlayerDisplay TPlayerControl::Display() const
{
    TPlayerDisplay d;
    TBassAccess* bass = m_player.Bass();
    const int s = m_player.State();
    // With no title the default values are returned, and Active stays false to tell this from a
    // title at position 0.
    if (!bass || s == TMainPlayer::psNone)
        return d;
    d.Active = true;
    d.Length = bass->GetLengthBytes(0);
    d.Position = std::max<qint64>(0, bass->GetPositionBytes(0));
    d.SongLength = bass->GetSongLength(0) * 86400.0;
    // Leaving here also keeps the division below from a zero length.
    if (d.Length <= 0) {
        d.Remaining = 0;
        d.RemainingColour = 2;
        return d;
    }
    const double share = double(d.Position) / double(d.Length);
    // Both sliders come from the same share: a quarter of the title gives 25 and 500.
    d.Slider = int(std::lround(share * 100));
    d.SliderExt = int(std::lround(share * 2000));
    d.Elapsed = bass->GetPosition(0) * 86400.0;
    d.Remaining = d.SongLength - d.Elapsed;
    // The cropped end is not heard where the title crosses into the next
    // one; a title too short for that plays to its end.
    const bool fading = setting(&TSettings::UseFading, "UseFading", true);
    // The setting is in milliseconds, so 2000 takes 2 seconds off the remaining time.
    if (fading && ContinuousPlaying && bass->CrossfadesTitle(bass->BytesToTime(0, d.Length) * 86400.0))
        d.Remaining -= setting(&TSettings::UseFadingCropEnd, "UseFadingCropEnd", 2000) / 1000.0;
    const bool sense = setting(&TSettings::UseFadingAutoSense, "UseFadingAutoSense", false);
    const double senseEnd = setting(&TSettings::UseFadingAutoSenseEnd, "UseFadingAutoSenseEnd", 15000) / 1000.0;
    // With auto sense on, continuous playing and the default of 15 seconds, 13 seconds left give
    // colour 1, 9 give colour 2 and 20 keep colour 0.
    if (sense && ContinuousPlaying && d.Remaining < senseEnd && d.Remaining >= 11)
        d.RemainingColour = 1;
    else if (d.Remaining < 11)
        d.RemainingColour = 2;
    return d;
}

// The loop is tested before continuous playing, so a looped title never moves on. psStopped is the
// state of a title that ran out; a stop through Stop() is not meant to come back here as an end.
TPlayerDisplay TPlayerControl::Refresh()
{
    TPlayerDisplay d = Display();
    TBassAccess* bass = m_player.Bass();
    if (!bass || !d.Active)
        return d;
    if (m_player.State() == TMainPlayer::psStopped) {
        if (LoopSameTrack()) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("AudioRefreshTimer: SONG_END reached, start same track from beginning."));
            bass->SetPositionBytes(0, 0);
            bass->Resume(0);
            if (m_player.State() != TMainPlayer::psPlaying) {
                // A stream that ran out does not resume: open the title again.
                const QString file = m_player.CurrentFile();
                // This goes to the player directly with the gain in use and position 0, so neither
                // the start callbacks nor the highlight or crop start apply to a repeat.
                m_player.PlayFile(file, bass->Gain, 0);
            }
        } else if (ContinuousPlaying) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("AudioRefreshTimer: SONG_END reached, playing next song."));
            PlayNext();
        } else {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("AudioRefreshTimer: SONG_END reached, replay stopped."));
            Stop();
        }
        // The branches above may have changed title or state, so the values taken at the top are
        // read anew.
        d = Display();
    }
    return d;
}

void TPlayerControl::SkipSeconds(int seconds)
{
    TBassAccess* bass = m_player.Bass();
    if (!bass)
        return;
    if (m_player.State() == TMainPlayer::psNone && OnPlayCommand)
        OnPlayCommand();
    // The play command may not have started anything, so the state is tested again before seeking.
    if (m_player.State() == TMainPlayer::psNone)
        return;
    // Negative seconds go back; the sum is in days and is passed on without a clamp.
    bass->SetPosition(0, bass->GetPosition(0) + seconds * kSecond);
}

void TPlayerControl::SeekSlider(int value, int range)
{
    TBassAccess* bass = m_player.Bass();
    if (!bass || range <= 0 || m_player.State() == TMainPlayer::psNone)
        return;
    const qint64 len = bass->GetLengthBytes(0);
    if (len <= 0)
        return;
    // The value is held within the range first. Calculating in double avoids overflow of a 64-bit
    // product: 25 of 100 in 1000000 bytes gives 250000.
    bass->SetPositionBytes(0, qint64(std::llround(double(len) / range * std::clamp(value, 0, range))));
}

// ---- options ------------------------------------------------------------------------

bool TPlayerControl::LoopSameTrack() const { return setting(&TSettings::LoopSameTrack, "LoopSameTrack", false); }

bool TPlayerControl::PlaySamePos() const { return setting(&TSettings::PlaySamePos, "PlaySamePos", false); }

namespace {
// Writes to the same place setting() reads from, the settings object first and the registry
// without one, so a switch is seen at once by the next read.
void writeLoop(bool v)
{
    if (TSettings* s = GlobalSettings())
        s->SetLoopSameTrack(v);
    else
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("LoopSameTrack"), v);
}
void writeSamePos(bool v)
{
    if (TSettings* s = GlobalSettings())
        s->SetPlaySamePos(v);
    else
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("PlaySamePos"), v);
}
} // namespace

// Has to follow each change of the switches: it copies ContinuousPlaying to the audio layer, which
// keeps its own flag, and then tells the host.
void TPlayerControl::optionsChanged() const
{
    if (TBassAccess* bass = m_player.Bass())
        bass->Continuous = ContinuousPlaying;
    if (OnOptionsChanged)
        OnOptionsChanged();
}

void TPlayerControl::LoadOptions()
{
    // Stored as whole percent and used as a share, so 20 becomes 0.2.
    HighlightShare = RegistryReadIntegerDefault(kPlaying, QStringLiteral("HighlightScan"), 20) / 100.0;
    ContinuousPlaying = RegistryReadBoolDefault(kPlaying, QStringLiteral("ContinuousPlaying"), true);
    HighlightScan = RegistryReadBoolDefault(kPlaying, QStringLiteral("UseHighlightScan"), false);
    StopAtPlaylistEnd = RegistryReadBoolDefault(kPlaying, QStringLiteral("StopAtPlaylistEnd"), false);
    Shuffle = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("Shuffle"), false);
    if (m_editor)
        m_editor->SetShuffle(Shuffle);
    optionsChanged();
}

// Shuffle is not written here because ToggleShuffle stores it at once.
void TPlayerControl::SaveOptions() const
{
    RegistryWriteBoolean(kPlaying, QStringLiteral("ContinuousPlaying"), ContinuousPlaying);
    RegistryWriteBoolean(kPlaying, QStringLiteral("UseHighlightScan"), HighlightScan);
    RegistryWriteBoolean(kPlaying, QStringLiteral("StopAtPlaylistEnd"), StopAtPlaylistEnd);
}

void TPlayerControl::ToggleContinuous()
{
    ContinuousPlaying = !ContinuousPlaying;
    // Looping one title would keep the list from advancing, so changing this switch in either
    // direction ends the loop.
    if (LoopSameTrack())
        writeLoop(false);
    optionsChanged();
}

void TPlayerControl::ToggleStopAtEnd()
{
    if (!ContinuousPlaying)
        return; // the switch is disabled then
    StopAtPlaylistEnd = !StopAtPlaylistEnd;
    if (LoopSameTrack())
        writeLoop(false);
    optionsChanged();
}

void TPlayerControl::ToggleHighlightScan()
{
    HighlightScan = !HighlightScan;
    // PlaySamePos makes startPosition return 0 and would cancel the highlight scan, so the two
    // exclude each other.
    if (PlaySamePos())
        writeSamePos(false);
    optionsChanged();
}

void TPlayerControl::ToggleLoop()
{
    // Both are cleared whichever way the loop switches; turning the loop off does not bring
    // continuous playing back.
    ContinuousPlaying = false;
    StopAtPlaylistEnd = false;
    writeLoop(!LoopSameTrack());
    optionsChanged();
}

void TPlayerControl::ToggleLoopSpecial()
{
    HighlightScan = false;
    writeSamePos(!PlaySamePos());
    optionsChanged();
}

void TPlayerControl::ToggleShuffle()
{
    // The title is stopped before the order changes, so the playing mark is cleared while the old
    // order still holds.
    if (m_player.State() != TMainPlayer::psNone)
        Stop();
    Shuffle = !Shuffle;
    if (OnShuffle)
        OnShuffle(Shuffle);
    if (m_editor)
        m_editor->SetShuffle(Shuffle);
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("Shuffle"), Shuffle);
    optionsChanged();
}

QStringList CommandForFile(const QString& commandTemplate, const QString& fileName)
{
    QStringList argv = SplitCommandLine(commandTemplate.trimmed());
    if (argv.isEmpty())
        return {};
    bool placed = false;
    // Word 0 is the program and is never filled in.
    for (int i = 1; i < argv.size(); ++i) {
        // One pass, so that a file name holding "%1" stays as it is.
        const QString word = argv.at(i);
        QString filled;
        for (int k = 0; k < word.size(); ++k) {
            // At the end of a word this is a null character, which matches no placeholder, so a
            // trailing "%" is kept as it is.
            const QChar next = k + 1 < word.size() ? word.at(k + 1) : QChar();
            if (word.at(k) == QLatin1Char('%') && QStringLiteral("s1lL").contains(next)) {
                filled += fileName;
                placed = true;
                // Skips the placeholder's letter. With "-f=%1" and "/a b.mp3" the word becomes
                // "-f=/a b.mp3", still one argument.
                ++k;
            } else {
                filled += word.at(k);
            }
        }
        argv[i] = filled;
    }
    if (!placed)
        argv << fileName;
    return argv;
}

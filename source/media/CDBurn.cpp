// TCDBurn: recorders, media, totals, erasing, and the audio CD. The data disc
// is in CDBurnData.cpp.
#include "media/CDBurn.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "player/BassAccess.h"
#include "tags/ID3Access.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

const char* const kSender = "TCDBurn";

const TTranslator Tr("TCDBurn");
} // namespace

TCDBurn::TCDBurn()
{
    RefreshRecorders();
    SetRecorderIndex(0);
}

TCDBurn::TCDBurn(const QList<TDiscRecorderPtr>& recorders) : m_recorders(recorders), m_scan(false)
{
    SetRecorderIndex(0);
}

void TCDBurn::Status(const QString& text)
{
    try {
        if (OnStatus)
            OnStatus(text);
    } catch (...) {
        LogCaught();
    }
}

void TCDBurn::Progress(qint64 position, qint64 maximum)
{
    try {
        if (OnProgress)
            OnProgress(position, maximum);
    } catch (...) {
        LogCaught();
    }
}

QString TCDBurn::WorkFolder() const
{
    return GetApplicationDataFolder() + QStringLiteral("_cd/");
}

// --- recorders and media ---------------------------------------------------------

void TCDBurn::RefreshRecorders()
{
    if (!m_scan)
        return;
    m_recorders.clear();
    try {
        for (const TDiscRecorderPtr& r : ScanDiscRecorders())
            if (r->CanWrite())
                m_recorders << r;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error refreshing recorders"), &e);
    }
}

QStringList TCDBurn::RecorderNames() const
{
    QStringList names;
    for (const TDiscRecorderPtr& r : m_recorders)
        names << r->Name();
    return names;
}

TDiscRecorderPtr TCDBurn::Recorder() const
{
    return m_recorderIndex >= 0 && m_recorderIndex < m_recorders.size() ? m_recorders.at(m_recorderIndex) : nullptr;
}

void TCDBurn::SetRecorderIndex(int index)
{
    if (index == m_recorderIndex)
        return;
    m_recorderIndex = index;
    RefreshMediaInfo();
}

void TCDBurn::RefreshMediaInfo()
{
    m_freeSectors = m_totalSectors = 0;
    m_mediaType = 0;
    if (TDiscRecorderPtr r = Recorder()) {
        try {
            const TDiscMedia m = r->Media();
            if (m.Present) {
                m_freeSectors = m.FreeSectors;
                m_totalSectors = m.TotalSectors;
                m_mediaType = m.Profile;
            }
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("RefreshMediaInfo"), &e);
        }
    }
    UpdateTotals();
}

QStringList TCDBurn::GetWriteSpeeds()
{
    QStringList texts;
    m_speeds.clear();
    TDiscRecorderPtr r = Recorder();
    if (!r)
        return texts;
    try {
        const QList<TDiscSpeed> all = r->WriteSpeeds();
        // DVD, HD DVD and Blu-ray count in 1,385 kB/s, CDs in 176.4 kB/s.
        const bool big = (m_mediaType >= 0x10 && m_mediaType < 0x40) || m_mediaType >= 0x40;
        const double unit = big ? 1385.0 : 176.4;
        for (const TDiscSpeed& s : all) {
            const QString text = QString::number(std::lround(s.KBps / unit)) + QLatin1Char('x') +
                                 (s.Rotation ? QStringLiteral(" ") : QString());
            if (texts.contains(text))
                continue;
            texts << text;
            m_speeds << s;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("GetWriteSpeeds"), &e);
    }
    return texts;
}

// --- the burn list and its totals -------------------------------------------------

void TCDBurn::AddFile(const QString& fileName, bool isAudio, double durationSeconds, qint64 size)
{
    m_burnList << fileName;
    if (!m_fileInfo.contains(fileName))
        m_fileInfo.insert(fileName, TBurnFileInfo{size, isAudio ? durationSeconds : -1, isAudio});
}

TBurnFileInfo TCDBurn::GetFileInfo(const QString& fileName)
{
    const auto it = m_fileInfo.constFind(fileName);
    if (it != m_fileInfo.cend())
        return it.value();
    ++m_fileInfoReads;
    TBurnFileInfo info;
    try {
        TID3Access tags;
        tags.SetFileName(fileName);
        if (TID3AccessBase* a = tags.GetAccess(); a && a->Valid) {
            info.IsAudio = true;
            info.Duration = a->Duration * 86400.0;
        }
        tags.Setactive(false);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("GetFileInfo(%1)").arg(fileName), &e);
    }
    info.Size = GetFileSize64(fileName);
    m_fileInfo.insert(fileName, info);
    return info;
}

void TCDBurn::UpdateTotals()
{
    QStringList sorted = m_burnList;
    sorted.sort();
    const QString key = sorted.join(QLatin1Char('\n'));
    if (m_totalsKnown && key == m_totalsKey)
        return;
    m_totalsKey = key;
    m_totalsKnown = true;
    m_totalSize = 0;
    m_totalMinutes = 0;
    for (int i = 0; i < m_burnList.size(); ++i) {
        const TBurnFileInfo info = GetFileInfo(m_burnList.at(i));
        m_totalSize += info.Size;
        if (info.IsAudio && info.Duration > 0)
            m_totalMinutes += info.Duration / 60.0;
        // The pause between two tracks.
        if (i > 0)
            m_totalMinutes += 1.0 / 30.0;
    }
}

double TCDBurn::GetTotalMinutes()
{
    UpdateTotals();
    return m_totalMinutes;
}

qint64 TCDBurn::GetTotalSize()
{
    UpdateTotals();
    return m_totalSize;
}

void TCDBurn::SetEncoderExtension(const QString& extension)
{
    QString e = extension.trimmed();
    while (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    m_encoderExtension = e;
}

TBurnOptions TCDBurn::Options()
{
    TBurnOptions o;
    o.Finalize = m_finalize;
    o.Verify = m_verify;
    if (m_speed >= 0) {
        if (m_speeds.isEmpty())
            GetWriteSpeeds();
        if (m_speed < m_speeds.size())
            o.SpeedKBps = m_speeds.at(m_speed).KBps;
    }
    return o;
}

// --- jobs ---------------------------------------------------------------------------

void TCDBurn::Burn()
{
    m_cancel = false;
    struct TEnd {
        TCDBurn* b;
        ~TEnd()
        {
            b->Status(b->m_cancel ? Tr("Brennvorgang abgebrochen.") : Tr("Brennvorgang beendet."));
            b->Progress(-1, -1);
        }
    } end{this};
    if (m_burnList.isEmpty())
        throw EMelomark(Tr("Die Zusammenstellung ist leer."));
    for (const QString& f : m_burnList)
        if (!SafeFileExists(f))
            throw EMelomark(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(f));
    if (!Recorder())
        throw EMelomark(Tr("Es wurde kein Brenner gefunden."));
    if (m_audioCD)
        BurnAudioCD();
    else
        BurnDataDisc();
    if (m_eject && !m_cancel) {
        try {
            Recorder()->Eject();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Eject after burning"), &e);
        }
    }
}

bool TCDBurn::WriteProgress(const TBurnProgress& p)
{
    QString text;
    switch (p.Action) {
    case TBurnAction::Preparing: text = m_audioCD ? Tr("Vorbereitung...") : Tr("Validierung..."); break;
    case TBurnAction::Validating: text = Tr("Validierung..."); break;
    case TBurnAction::Formatting: text = Tr("Formatierung..."); break;
    case TBurnAction::Initialising: text = Tr("Hardware wird initialisiert..."); break;
    case TBurnAction::Calibrating: text = Tr("Kalibrierung..."); break;
    case TBurnAction::Writing:
        if (m_audioCD)
            text = Tr("Brenne Titel %1 von %2...").arg(QLocale().toString(p.Track), QLocale().toString(m_trackCount));
        else
            text = Tr("Daten werden geschrieben...") + QStringLiteral(" (") + Tr("Verbleibend:") + QLatin1Char(' ') +
                   QLocale().toString(std::lround(p.RemainingSeconds)) + QStringLiteral("s)");
        break;
    case TBurnAction::Finalising: text = m_audioCD ? Tr("Abschließen...") : Tr("Finalisierung..."); break;
    case TBurnAction::Verifying: text = m_audioCD ? Tr("Überprüfung...") : Tr("Überprüfung läuft..."); break;
    case TBurnAction::Done: text = Tr("Fertig."); break;
    }
    Status(text);
    Progress(qint64(p.ElapsedSeconds), qint64(p.ElapsedSeconds + p.RemainingSeconds));
    return !m_cancel;
}

QStringList TCDBurn::PrepareAudioTracks()
{
    Status(Tr("Bereite Daten zum Brennen vor..."));
    QDir().mkpath(WorkFolder());
    QStringList tracks;
    struct TEnd {
        TCDBurn* b;
        ~TEnd() { b->Progress(-1, -1); }
    } end{this};
    for (int i = 0; i < m_burnList.size() && !m_cancel; ++i) {
        const QString& file = m_burnList.at(i);
        Status(Tr("Bereite Daten zum Brennen vor...") + QStringLiteral(" (") + QFileInfo(file).fileName() + QLatin1Char(')'));
        Progress(i + 1, m_burnList.size());
        const QString track = WorkFolder() + QStringLiteral("track") + IntToZeroPaddedStr(i, 4) + QStringLiteral(".pcm");
        QString problem;
        try {
            if (TBassAccess::ConvertToWav(file, track, false))
                tracks << track;
            else
                problem = Tr("\"%1\" ist keine gültige Audio-Datei.").arg(file);
        } catch (const std::exception& e) {
            problem = QString::fromUtf8(e.what());
        }
        if (problem.isEmpty())
            continue;
        WriteLog(kSender, LOG_WARN, QStringLiteral("Cannot prepare %1 for an audio CD: %2").arg(file, problem));
        QFile::remove(track);
        const int answer = MessageBoxQuestion(
            problem + QStringLiteral("\n\n") + Tr("Möchten Sie die Datei auslassen und mit dem Brennvorgang fortfahren?"),
            TQuestionKind::Error, {qbOK, qbCancel});
        if (answer != qbOK) {
            m_cancel = true;
            break;
        }
    }
    return tracks;
}

TCDBurn::TJobEnd::~TJobEnd()
{
    Burn->Status(QString());
    EmptyDirectory(Burn->WorkFolder(), false, false);
}

void TCDBurn::BurnAudioCD()
{
    EmptyDirectory(WorkFolder(), false, false);
    const TJobEnd end{this};
    const QStringList tracks = PrepareAudioTracks();
    if (m_cancel)
        return;
    if (tracks.isEmpty())
        throw EMelomark(Tr("Es gibt keine Titel, die gebrannt werden können."));
    m_trackCount = int(tracks.size());
    Status(Tr("Brennvorgang wird gestartet..."));
    Recorder()->WriteAudio(tracks, Options(), [this](const TBurnProgress& p) { return WriteProgress(p); });
}

void TCDBurn::EraseDisc(bool full)
{
    m_cancel = false;
    TDiscRecorderPtr r = Recorder();
    if (!r)
        throw EMelomark(Tr("Es wurde kein Brenner gefunden."));
    Status(Tr("CD wird gelöscht..."));
    try {
        r->Erase(full, [this](double elapsed, double total) {
            Progress(qint64(elapsed), qint64(total));
            Status(Tr("CD wird gelöscht...") + QStringLiteral(" (") + Tr("Verbleibend:") + QLatin1Char(' ') +
                   QLocale().toString(std::lround(std::max(0.0, total - elapsed))) + QStringLiteral("s)"));
            return !m_cancel;
        });
    } catch (...) {
        Progress(-1, -1);
        Status(Tr("Löschvorgang beendet."));
        throw;
    }
    Progress(-1, -1);
    Status(Tr("Löschvorgang beendet."));
    RefreshMediaInfo();
}

int TCDBurn::ChooseEraseMode()
{
    TQuestion q;
    q.Caption = Tr("CD löschen");
    q.Instruction = Tr("Bitte legen Sie die Art der Löschung fest.");
    q.Text = Tr("Die Schnelllöschung setzt nur das Inhaltsverzeichnis zurück, die bestehenden Daten werden erst beim erneuten "
                "Brennen überschrieben.\nDie vollständige Löschung dauert erheblich länger, löscht aber zuvor alle bestehenden "
                "Daten von der CD.");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {};
    q.CustomButtons = {{100, Tr("Schnelllöschung"), QString()},
                       {101, Tr("Vollständige Löschung"), QString()},
                       {102, Tr("Abbrechen"), QString()}};
    q.DefaultButton = 102;
    const int answer = AskQuestion(q).Button;
    return answer == 100 ? 0 : answer == 101 ? 1 : -1;
}

void TCDBurn::EjectMedia()
{
    if (TDiscRecorderPtr r = Recorder())
        r->Eject();
}

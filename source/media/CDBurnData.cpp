// TCDBurn: the data disc. Music files may get names from a file-name template
// and be transcoded on the way; the names are given to the image directly, so
// only transcoded files are written to the work folder.
#include "media/CDBurn.h"

#include "core/Errors.h"
#include "core/ExecuteProgram.h"
#include "core/FilenameTemplate.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "media/TranscoderThread.h"
#include "tags/ID3Access.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <thread>

namespace {

const char* const kSender = "TCDBurn";

const TTranslator Tr("TCDBurn");

QString DotExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : name.mid(dot);
}

// A name cut to `longest` characters, keeping its extension where it can.
QString ShortenName(const QString& name, int longest)
{
    if (name.size() <= longest)
        return name;
    const QString ext = DotExtension(name);
    if (ext.size() >= longest / 2)
        return name.left(longest);
    return name.left(longest - ext.size()) + ext;
}

// Names on one disc folder must differ: a second "a.mp3" becomes "a (2).mp3".
void MakeNamesUnique(QList<TDataDiscFile>& files)
{
    QSet<QString> used;
    for (TDataDiscFile& f : files) {
        QString name = f.Name;
        const QString ext = DotExtension(name);
        const QString base = name.left(name.size() - ext.size());
        for (int n = 2; used.contains(name); ++n)
            name = base + QStringLiteral(" (%1)").arg(n) + ext;
        used.insert(name);
        f.Name = name;
    }
}

} // namespace

bool TCDBurn::CheckFreeSpace(const QList<TDataDiscFile>& files)
{
    qint64 needed = 0;
    for (const TDataDiscFile& f : files) {
        if (!SafeFileExists(f.Source))
            throw EMelomark(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(f.Source));
        const qint64 size = GetFileSize64(f.Source);
        needed += (size + DataSectorBytes - 1) / DataSectorBytes * DataSectorBytes;
    }
    RefreshMediaInfo();
    const qint64 available = m_freeSectors * DataSectorBytes;
    if (needed <= available)
        return true;
    return MessageBoxQuestion(Tr("Der freie Platz auf dem Datenträger reicht voraussichtlich nicht aus.\nBenötigt werden %1. "
                                 "Verfügbar sind %2.\n\nMöchten Sie den Brennvorgang fortsetzen?")
                                  .arg(FormatFileSize(false, needed), FormatFileSize(false, available)),
                              TQuestionKind::Confirmation, {qbYes, qbNo}) == qbYes;
}

QString TCDBurn::TranscodeFile(const QString& source, const QString& target, QStringList& failures)
{
    auto* t = new TTransCoderThread;
    t->SourceFile = source;
    t->TargetFile = target;
    t->LookupName = source;
    t->CommandLine = m_encoderCommand;
    t->ReencodeSameFormat = m_reencode;
    t->EnforceID3v2 = RegistryReadBoolDefault(QStringLiteral("Settings\\cd"), QStringLiteral("EnforceID3V2"), true);
    auto programs = std::make_shared<TProgramGroup>();
    t->Programs = programs;
    t->Start();
    bool cancelSent = false;
    while (!t->Finished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        TMkThread::CheckSynchronize();
        if (m_cancel && !cancelSent) {
            t->Cancel();
            // The encoder in hand ends now: its file would not be burned.
            programs->EndAll();
            cancelSent = true;
        }
        if (!t->Finished())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool ok = t->LastSucceeded() && SafeFileExists(target);
    const QString message = t->LastMessage();
    t->Free();
    programs->EndAll();
    if (ok)
        return target;
    if (!m_cancel)
        failures << (message.isEmpty() ? source : message);
    return QString();
}

void TCDBurn::PrepareDataFiles(QList<TDataDiscFile>& files)
{
    QDir().mkpath(WorkFolder());
    Status(Tr("Bereite Daten zum Brennen vor..."));
    const int count = int(files.size());
    QStringList failures;
    QList<int> failed;
    const bool ansi = (GlobalSettings() && GlobalSettings()->UseAnsiEncodingForFilename) || !(FileSystems & DiscFsUDF);
    {
        struct TEnd {
            TCDBurn* b;
            ~TEnd() { b->Progress(-1, -1); }
        } end{this};
        TID3Access tags;
        for (int i = 0; i < count && !m_cancel; ++i) {
            TDataDiscFile& f = files[i];
            Progress(i + 1, count);
            Status((m_transcode ? Tr("Transcodiere... ") : Tr("Bereite Daten zum Brennen vor...")) + QStringLiteral(" (") +
                   QFileInfo(f.Source).fileName() + QLatin1Char(')'));
            tags.SetFileName(f.Source);
            TID3AccessBase* a = tags.GetAccess();
            if (!a || !a->Valid) {
                tags.Setactive(false);
                continue; // burned as it is
            }
            const QString ext = DotExtension(QFileInfo(f.Source).fileName());
            QString name = QFileInfo(f.Source).fileName();
            if (!FileNameTemplate.isEmpty()) {
                QString album = a->Album;
                const QString suffix = TMerge::GetDiscSuffix(album, false);
                if (TMerge::IsDiscToken(suffix))
                    album = TMerge::GetAlbumNameWithoutDisc(album) + TMerge::GetDiscSubtitle(suffix);
                TFormatFilenameParams p;
                p.Template = FileNameTemplate;
                p.TrackID = -1;
                p.Artist = CutAtDoubleColon(a->Artist);
                p.Album = album;
                p.AlbumArtist = a->AlbumArtist;
                p.Title = a->Title;
                p.TrackNumber = i + 1;
                p.TrackCount = count;
                p.Sequence = i + 1;
                p.DiscNumber = -1;
                p.DiscCount = -1;
                p.Genre = a->Genre;
                p.Year = a->Year > 0 ? QString::number(a->Year) : QString();
                p.Conductor = a->Conductor;
                p.Composer = a->Composer;
                p.Orchestra = a->Orchestra;
                p.RemixArtist = a->RemixArtist;
                p.Comment = a->Comment;
                p.Bitrate = a->Bitrate;
                p.CorrectedBitrate = 0;
                p.ReservedLength = int(ext.size());
                p.AnsiOnly = ansi;
                p.ArtistMBID = a->MBArtistID;
                p.AlbumMBID = a->MBAlbumID;
                name = FormatFilename(p) + ext;
            }
            tags.Setactive(false);
            const QString targetExt = QLatin1Char('.') + m_encoderExtension;
            if (m_transcode && (m_reencode || ext.compare(targetExt, Qt::CaseInsensitive) != 0)) {
                const QString wanted = WorkFolder() + name.left(name.size() - ext.size()) + targetExt;
                const QString target = GetUniqueFilename(wanted, 1);
                const QString made = TranscodeFile(f.Source, target, failures);
                if (made.isEmpty()) {
                    failed << i;
                    continue;
                }
                f.Source = made;
                f.Name = QFileInfo(made).fileName();
            } else {
                f.Name = name;
            }
        }
    }
    if (!failures.isEmpty() && !m_cancel) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Failed to transcode the following files: \r\n") + failures.join(QStringLiteral("\r\n")));
        QStringList shown = failures.size() <= 5 ? failures : failures.mid(0, 4);
        if (failures.size() > 5)
            shown << Tr("(+ %1 weitere Dateien)").arg(QLocale().toString(failures.size() - 4));
        const int answer = MessageBoxQuestion(Tr("Folgende Dateien konnten nicht transcodiert werden: ") + QLatin1Char('\n') +
                                                  shown.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
                                                  Tr("Möchten Sie den Brennvorgang ohne diese Dateien fortsetzen?"),
                                              TQuestionKind::Confirmation, {qbYes, qbNo});
        if (answer != qbYes) {
            m_cancel = true;
            return;
        }
        for (int k = int(failed.size()) - 1; k >= 0; --k)
            files.removeAt(failed.at(k));
    }
}

void TCDBurn::BurnDataDisc()
{
    EmptyDirectory(WorkFolder(), false, false);
    const TJobEnd end{this};
    QList<TDataDiscFile> files;
    for (const QString& f : m_burnList)
        files.append({f, QFileInfo(f).fileName()});
    if (!FileNameTemplate.isEmpty() || m_transcode)
        PrepareDataFiles(files);
    if (m_cancel)
        return;
    if (!CheckFreeSpace(files))
        m_cancel = true;
    if (m_cancel)
        return;
    if (!(FileSystems & DiscFsUDF)) {
        Status(Tr("Bereite Daten zum Brennen vor..."));
        for (TDataDiscFile& f : files)
            if (f.Name.size() > LongestName) {
                Status(Tr("Bereite Daten zum Brennen vor...") + QStringLiteral(" (") + f.Name + QLatin1Char(')'));
                f.Name = ShortenName(f.Name, LongestName);
            }
    }
    MakeNamesUnique(files);
    TDataDiscJob job;
    job.Files = files;
    job.FileSystems = FileSystems;
    job.VolumeLabel = (FileSystems & DiscFsUDF) ? m_volumeLabel : m_volumeLabel.left(16);
    Status(Tr("Brennvorgang wird gestartet..."));
    Recorder()->WriteData(job, Options(), [this](const TBurnProgress& p) { return WriteProgress(p); });
}

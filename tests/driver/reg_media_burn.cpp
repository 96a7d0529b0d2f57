// Disc burning: mmkcli burn audio|data|erase|media|recorders. "--device
// sim:DIR" burns to the simulated recorder (its track files and image go to
// DIR); without it the system's recorders are scanned.
#include "CliEngine.h"
#include "CliLibrary.h"
#include "CliMediaArgs.h"
#include "CliRegistry.h"
#include "core/Errors.h"
#include "core/TextUtils.h"
#include "media/CDBurn.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace {

// Registers the burn command, which runs one of five kinds of work on a disc recorder. The kind
// word is read first, then options are taken out of the argument list one by one, so what remains
// at the end is the list of files. Apart from listing recorders, each kind works on one burn
// object made by MakeBurn and needs at least one recorder in it. Errors from the media code are
// turned into CliError, and the last status text the burn reported is printed as the closing row.
int FileSystemsOf(const QString& text)
{
    // The names are OR-ed into one bit set, so "iso,joliet" gives DiscFsISO9660 | DiscFsJoliet in
    // either order and a repeated name changes nothing. Empty parts are skipped, so "iso,,udf"
    // reads as two names.
    int fs = 0;
    for (const QString& part : text.toLower().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("iso"))
            fs |= DiscFsISO9660;
        else if (part == QLatin1String("joliet"))
            fs |= DiscFsJoliet;
        else if (part == QLatin1String("udf"))
            fs |= DiscFsUDF;
        else
            throw CliError(QStringLiteral("unknown file system %1 (iso, joliet, udf)").arg(part), 2);
    }
    return fs;
}

std::unique_ptr<TCDBurn> MakeBurn(const QString& device)
{
    // Without a device the default constructor looks for the system's recorders; a named device
    // becomes the single entry of the recorder list.
    if (device.isEmpty())
        return std::make_unique<TCDBurn>();
    try {
        return std::make_unique<TCDBurn>(QList<TDiscRecorderPtr>{OpenDiscRecorder(device)});
    } catch (const EMelomark& e) {
        throw CliError(e.message());
    }
}

QString Length(double minutes)
{
    // Rounding to whole seconds comes before the split, so the seconds never show as 60: 3.995
    // minutes is 239.7 s, rounds to 240 and prints as 4:00. Minutes aren't folded into hours, so
    // 75 minutes print as 75:00.
    const long seconds = std::lround(minutes * 60);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

MMK_CLI_COMMAND("burn",
                "audio|data [--device sim:DIR] [--answer N…] [--template T] [--label L] [--fs iso,joliet,udf] "
                "[--transcode CMD --ext EXT] [--reencode] [--finalize] [--verify] [--eject] FILE… | erase [--device D] [--full] "
                "| media [--device D] | recorders",
                [](const QStringList& args, CliOut& o) {
    QStringList a = args;
    // Answers are taken out of the list before the kind is read, since the kind is expected in
    // first place. The scope object lives until the command returns and so spans the burn.
    CliEngine::QuestionScope questions(o, CliEngine::TakeAnswers(a));
    const QString kind = a.value(0);
    a.removeFirst();
    const QString device = TakeCliValue(a, "--device");
    if (kind == QLatin1String("recorders")) {
        // This lists what the default constructor finds, whatever --device says. An empty list is
        // no error here and prints nothing.
        TCDBurn burn;
        for (const QString& name : burn.RecorderNames())
            o.item(name);
        return;
    }
    auto burn = MakeBurn(device);
    // Checked once for all the kinds below, so none of them has to deal with an empty recorder
    // list.
    if (burn->RecorderNames().isEmpty())
        throw CliError(QStringLiteral("no recorder found"));
    if (kind == QLatin1String("media")) {
        o.row({QStringLiteral("free"), QString::number(qint64(burn->GetFreeBytes()))});
        o.row({QStringLiteral("capacity"), QString::number(qint64(burn->GetCapacityBytes()))});
        o.row({QStringLiteral("type"), QString::number(burn->GetMediaType())});
        for (const QString& s : burn->GetWriteSpeeds())
            o.row({QStringLiteral("speed"), s});
        return;
    }
    QString lastStatus;
    // Empty status texts are dropped, so the row printed at the end still shows the last real
    // message.
    burn->OnStatus = [&lastStatus](const QString& s) {
        if (!s.isEmpty())
            lastStatus = s;
    };
    if (kind == QLatin1String("erase")) {
        try {
            burn->EraseDisc(TakeCliFlag(a, "--full"));
        } catch (const EMelomark& e) {
            throw CliError(e.message());
        }
        o.row({QStringLiteral("status"), lastStatus});
        return;
    }
    if (kind != QLatin1String("audio") && kind != QLatin1String("data"))
        throw CliError(QStringLiteral("usage: mmkcli burn audio|data|erase|media|recorders …"), 2);
    burn->SetAudioCD(kind == QLatin1String("audio"));
    // From here on each Take call also shortens the list, which is why the files are looked at
    // only after the last option.
    burn->FileNameTemplate = TakeCliValue(a, "--template");
    burn->SetVolumeLabel(TakeCliValue(a, "--label", QStringLiteral("Melomark")));
    const QString fs = TakeCliValue(a, "--fs");
    if (!fs.isEmpty())
        burn->FileSystems = FileSystemsOf(fs);
    const QString command = TakeCliValue(a, "--transcode");
    if (!command.isEmpty()) {
        burn->SetTranscode(true);
        burn->SetEncoderCommandLine(command);
        burn->SetEncoderExtension(TakeCliValue(a, "--ext", QStringLiteral("mp3")));
    }
    burn->SetTranscodeMP3(TakeCliFlag(a, "--reencode"));
    burn->SetFinalize(TakeCliFlag(a, "--finalize"));
    burn->SetVerify(TakeCliFlag(a, "--verify") ? 1 : 0);
    burn->SetEject(TakeCliFlag(a, "--eject"));
    if (a.isEmpty())
        throw CliError(QStringLiteral("no files to burn"), 2);
    CliLibrary lib;
    // Paths are made absolute, so the burn doesn't depend on the working directory.
    for (const QString& f : a)
        burn->AddFile(QFileInfo(f).absoluteFilePath());
    // The four rows go out before the burn starts, so they are there even if it fails. An index
    // outside the list gives an empty name, as value() doesn't assert.
    o.row({QStringLiteral("recorder"), burn->RecorderNames().value(burn->RecorderIndex())});
    o.row({QStringLiteral("minutes"), QString::number(burn->GetTotalMinutes(), 'f', 3)});
    o.row({QStringLiteral("length"), Length(burn->GetTotalMinutes())});
    o.row({QStringLiteral("size"), QString::number(burn->GetTotalSize())});
    try {
        burn->Burn();
    } catch (const EMelomark& e) {
        throw CliError(e.message());
    }
    o.row({QStringLiteral("status"), lastStatus});
    // A cancelled burn isn't thrown as an error: its status row is printed as usual and only the
    // exit code tells it apart.
    if (burn->Cancelled())
        o.exitCode = 3;
});

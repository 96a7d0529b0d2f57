// Reading tags and audio properties of 1,000 files (MP3, FLAC, Ogg Vorbis and
// M4A in equal parts) through TID3Access, side by side with a bare TagLib
// FileRef loop over the same files. The closing lines print the medians of
// both times over interleaved rounds and their ratio, which should stay at
// or below 1.3.
//   bench_tags --dump LISTFILE
// instead prints every value the facade reads for each file of the list, one
// line per value, so that two builds can be compared for what they read.
//   bench_tags --files LISTFILE [benchmark options]
// measures the files of the list (one path a line) instead of generated ones.
#include <benchmark/benchmark.h>

#include "tags/ID3Access.h"
#include "tags/ID3AccessTaglib.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Holds the generated files and stays null when a list supplies them. Deleting it at the end of
// main removes the folder with its contents.
QTemporaryDir* g_dir = nullptr;
// Both readers walk this list, so it has to be filled before the benchmarks or the measured rounds
// run.
QStringList g_files;

// True only for a normal exit with code 0. A program that is not installed, crashes or takes
// longer than 60 seconds gives false. The arguments reach the program without a shell, so paths
// need no quoting.
bool RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// One short file per kind, tagged, then copied to 250 files each.
bool MakeFiles()
{
    g_dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/mmkbench-XXXXXX"));
    const QString d = g_dir->path();
    // Set before the first TID3Access is created, so that folders looked up through these
    // variables lie in the temporary directory and not in the user's home.
    qputenv("HOME", d.toUtf8());
    qputenv("XDG_CONFIG_HOME", (d + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (d + QStringLiteral("/.local/share")).toUtf8());
    const QString wav = d + QStringLiteral("/tone.wav");
    if (!RunTool(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"), QStringLiteral("2"),
                                        wav, QStringLiteral("synth"), QStringLiteral("3"), QStringLiteral("sine"), QStringLiteral("440")}))
        return false;
    const QString meta = QStringLiteral("-metadata");
    const QStringList tags{meta, QStringLiteral("title=Bench Title"), meta, QStringLiteral("artist=Bench Artist"), meta,
                           QStringLiteral("album=Bench Album"), meta, QStringLiteral("track=3/12")};
    struct Kind { const char* ext; QStringList codec; } kinds[] = {
        {"mp3", {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k")}},
        {"flac", {QStringLiteral("-c:a"), QStringLiteral("flac")}},
        {"ogg", {QStringLiteral("-c:a"), QStringLiteral("libvorbis")}},
        {"m4a", {QStringLiteral("-c:a"), QStringLiteral("aac")}},
    };
    for (const auto& k : kinds) {
        const QString src = d + QStringLiteral("/src.") + QLatin1String(k.ext);
        QStringList args{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), wav};
        // The order matters to ffmpeg: options between the input and the output name apply to the
        // output. Codec and tags therefore follow the wav and precede src, whose extension selects
        // the container.
        args << k.codec << tags << src;
        if (!RunTool(QStringLiteral("ffmpeg"), args))
            return false;
        for (int i = 0; i < 250; ++i) {
            // The number is padded to three digits, so 7 gives f007.mp3. The same numbers recur
            // for each kind, and only the extension keeps the names apart.
            const QString copy = d + QStringLiteral("/f%1.").arg(i, 3, 10, QLatin1Char('0')) + QLatin1String(k.ext);
            QFile::copy(src, copy);
            g_files << copy;
        }
    }
    return g_files.size() == 1000;
}

// One facade serves the whole pass and is pointed at file after file. The lock taken before the
// loop is given back with the same ticket, after the facade has been made inactive. The sum exists
// so that the values are really fetched and used; it is not meant to equal that of
// ReadThroughFileRef, which adds up other fields.
qint64 ReadThroughFacade()
{
    qint64 sum = 0;
    TID3Access facade;
    QString ticket;
    facade.lock(&facade, "bench", ticket);
    for (const QString& f : g_files) {
        facade.SetFileName(f);
        TID3AccessBase* a = facade.GetAccess();
        // Duration is a fraction of a day, so the factor 86400 turns it into seconds, cut to whole
        // ones by the cast.
        sum += a->Title.size() + a->Artist.size() + a->TrackNumber + a->Bitrate + a->SampleRate + qint64(a->Duration * 86400);
    }
    facade.Setactive(false);
    facade.unlock(ticket, &facade);
    return sum;
}

// Builds a fresh FileRef per file, whose constructor opens and parses it; the true asks for the
// audio properties as well. Files TagLib cannot handle are skipped, which matters for lists
// supplied by the user.
qint64 ReadThroughFileRef()
{
    qint64 sum = 0;
    for (const QString& f : g_files) {
        const QByteArray name = QFile::encodeName(f);
        TagLib::FileRef ref(name.constData(), true, TagLib::AudioProperties::Average);
        if (ref.isNull())
            continue;
        TagLib::Tag* t = ref.tag();
        sum += qint64(t->title().size() + t->artist().size() + t->album().size() + t->genre().size() + t->comment().size()
                      + t->track() + t->year());
        if (const TagLib::AudioProperties* p = ref.audioProperties())
            sum += p->bitrate() + p->sampleRate() + p->channels() + p->lengthInMilliseconds() / 1000;
    }
    return sum;
}

// One iteration is a pass over the entire list, so the item count is iterations times files and
// the reported rate is files per second.
void BM_TID3Access(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadThroughFacade());
    state.SetItemsProcessed(state.iterations() * g_files.size());
}

void BM_BareFileRef(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadThroughFileRef());
    state.SetItemsProcessed(state.iterations() * g_files.size());
}

BENCHMARK(BM_TID3Access)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareFileRef)->Unit(benchmark::kMillisecond);

// Milliseconds of CPU time this thread spent in fn (system time included,
// so opening and reading the files counts), and of wall time.
struct Times {
    double cpu = 0;
    double wall = 0;
};

// Counts only the calling thread, from an arbitrary start, so only differences between two
// readings mean something. Work handed to other threads would not show here.
double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The braced result is evaluated from left to right, so the CPU clock is read before the wall
// clock, and both readings come after fn has returned.
Times Measure(qint64 (*fn)())
{
    QElapsedTimer wall;
    const double cpu0 = ThreadCpuMs();
    wall.start();
    benchmark::DoNotOptimize(fn());
    return {ThreadCpuMs() - cpu0, double(wall.nsecsElapsed()) / 1e6};
}

// An even count averages the two middle values: 1, 2, 4, 10 gives 3. An odd count returns a
// measured value, and an empty list 0.
double Median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Keeps each value on one output line. Backslashes must be doubled first; done last, it would also
// double those just written for line breaks. Tabs can stay, because the value is the last column.
QString DumpText(const QString& s)
{
    QString t = s;
    return t.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

// Appends to files without clearing it. Blank lines are dropped and each path is trimmed, so a
// name that begins or ends with a space cannot be listed. Paths are read as UTF-8, and an empty
// list still counts as success.
bool ReadList(const QString& listFile, QStringList& files)
{
    QFile list(listFile);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "bench_tags: cannot read %s\n", qPrintable(listFile));
        return false;
    }
    for (const QByteArray& line : list.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            files << QString::fromUtf8(line.trimmed());
    return true;
}

// Reads through one facade with the same lock, Setactive and unlock sequence as ReadThroughFacade,
// so the dump shows what the timed path delivers.
int Dump(const QString& listFile)
{
    QStringList files;
    if (!ReadList(listFile, files))
        return 1;
    TID3Access facade;
    QString ticket;
    facade.lock(&facade, "bench", ticket);
    QTextStream out(stdout);
    for (const QString& f : files) {
        facade.SetFileName(f);
        TID3AccessBase* a = facade.GetAccess();
        const auto v = [&](const char* name, const QString& value) { out << f << '\t' << name << '\t' << DumpText(value) << '\n'; };
        // 17 significant digits identify a double exactly, so even a difference in the last bit
        // shows up when two dumps are compared. Whole numbers remain plain: 44100 prints as 44100,
        // and a flag as 0 or 1.
        const auto n = [&](const char* name, double value) { v(name, QString::number(value, 'g', 17)); };
        v("Backend", a == facade.TaglibAccess.get() ? QStringLiteral("TagLib") : QStringLiteral("Second"));
        n("Valid", a->Valid);
        v("FacadeFileName", facade.FileName);
        n("FileFormat", a->FileFormat);
        n("IsID3V24", a->IsID3V24());
        // This row appears only for files served by the TagLib backend, so a change of backend
        // also changes the number of lines for a file.
        if (auto* tl = dynamic_cast<TID3AccessTaglib*>(a))
            n("TaglibFileType", tl->TaglibFileType);
        v("Title", a->Title);
        v("Artist", a->Artist);
        v("MoreArtists", a->MoreArtists);
        v("MoreArtistsAttributes", a->MoreArtistsAttributes);
        v("Album", a->Album);
        v("AlbumArtist", a->AlbumArtist);
        v("Genre", a->Genre);
        n("GenreID", a->GenreID);
        v("Comment", a->Comment);
        v("Composer", a->Composer);
        v("Conductor", a->Conductor);
        v("Orchestra", a->Orchestra);
        v("RemixArtist", a->RemixArtist);
        v("Lyrics", a->Lyrics);
        n("Year", a->Year);
        n("OrigYear", a->OrigYear);
        n("TrackNumber", a->TrackNumber);
        n("TrackCount", a->TrackCount);
        n("DiscNumber", a->DiscNumber);
        n("DiscCount", a->DiscCount);
        n("Compilation", a->Compilation);
        n("Rating", a->Rating);
        n("BPM", a->BPM);
        n("TrackGain", a->GetTrackGain());
        n("AlbumGain", a->GetAlbumGain());
        n("MP3GainUndo", a->GetMP3GainUndo());
        v("MBArtistID", QString::fromUtf8(a->MBArtistID));
        v("MBAlbumID", QString::fromUtf8(a->MBAlbumID));
        v("MBReleaseTrackID", QString::fromUtf8(a->MBReleaseTrackID));
        v("AcoustID", QString::fromUtf8(a->AcoustID));
        n("Bitrate", a->Bitrate);
        n("SampleRate", a->SampleRate);
        n("ChannelMode", a->ChannelMode);
        n("IsVBR", a->IsVBR);
        n("Duration", a->Duration);
        n("FileSize", a->FileSize);
        n("FileDate", a->FileDate);
        n("PictureCount", a->GetPictureCount());
    }
    out.flush();
    facade.Setactive(false);
    facade.unlock(ticket, &facade);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--dump")
        return Dump(QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && QByteArray(argv[1]) == "--files") {
        if (!ReadList(QString::fromLocal8Bit(argv[2]), g_files))
            return 1;
        // The benchmark library sees only its own options.
        for (int i = 3; i < argc; ++i)
            argv[i - 2] = argv[i];
        // Drops the two arguments already used, after the rest has moved down. With --files
        // list.txt and one benchmark option, argc goes from 4 to 2 and the option ends up in
        // argv[1].
        argc -= 2;
    } else if (!MakeFiles()) {
        std::fprintf(stderr, "could not generate the files (sox and ffmpeg are needed)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Interleaved rounds, the order switching each round, so that neither
    // side profits from what the other left in the caches; the medians of
    // thread CPU time decide, as the machine may be busy with other work.
    ReadThroughFileRef();
    // Neither of these two passes is timed. They bring the files into the system's cache, so that
    // the first measured round does not pay for disk access.
    ReadThroughFacade();
    // An odd number makes each median a round that was really measured, the fifth of nine sorted
    // values. The facade goes first in five rounds and second in four.
    constexpr int kRounds = 9;
    QList<double> facadeCpu, bareCpu, facadeWall, bareWall;
    for (int i = 0; i < kRounds; ++i) {
        Times f, b;
        if (i % 2 == 0) {
            f = Measure(&ReadThroughFacade);
            b = Measure(&ReadThroughFileRef);
        } else {
            b = Measure(&ReadThroughFileRef);
            f = Measure(&ReadThroughFacade);
        }
        facadeCpu << f.cpu;
        facadeWall << f.wall;
        bareCpu << b.cpu;
        bareWall << b.wall;
    }
    const double facade = Median(facadeCpu);
    const double bare = Median(bareCpu);
    std::printf("median of %d rounds, CPU time: TID3Access %.1f ms, bare FileRef %.1f ms, ratio %.2f (limit 1.30)\n", kRounds,
                facade, bare, facade / bare);
    std::printf("median of %d rounds, wall time: TID3Access %.1f ms, bare FileRef %.1f ms, ratio %.2f\n", kRounds,
                Median(facadeWall), Median(bareWall), Median(facadeWall) / Median(bareWall));
    delete g_dir;
    // The exit code lets a script check the limit: 12 ms against 10 ms is 1.2 and gives 0, 14 ms
    // against 10 ms is 1.4 and gives 2. Code 1 is kept for files that could not be listed or
    // generated. Wall time has no influence.
    return facade / bare <= 1.3 ? 0 : 2;
}

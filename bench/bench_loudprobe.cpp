// The ReplayGain scanner against the reference tools: five 120-s pink-noise
// tracks (flac), CPU time (user + system) and wall time of
//   loudprobe LIST RESULT            (LOUDPROBE_THREADS=1 and the default)
//   metaflac --add-replay-gain …     (on copies of the same files)
// and the same album as MP3 (lame -b 192) against mp3gain -s s -o; median of
// five hot-cache runs each, and the scanner's peak memory.
//   bench_loudprobe [--seconds N] [--runs N] [--keep DIR]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Times external programs as child processes and prints their cost beside that of a reference
// tool. Every child goes through RunMeasured, which takes its figures from the kernel's accounting
// for that one process. Median repeats such a run and condenses it into a TStats, Must uses it for
// the preparation steps that have to succeed, and Row prints a result with ratios to a reference.
// The main function first makes the audio files and the lists, then measures the FLAC set and the
// MP3 set one child at a time, so that the runs don't compete with each other.
extern char** environ;

namespace {

// The defaults double as the result of a child that could not be started: exit code -1 and zero
// times.
struct TMeasure {
    int exitCode = -1;
    double cpu = 0;    // seconds, user + system
    double wall = 0;   // seconds
    long maxRssKb = 0;
};

// An entry NAME=value in extraEnv replaces an inherited variable, while a bare NAME= removes it
// from the child's environment.
TMeasure RunMeasured(const QStringList& argv, const QStringList& extraEnv = {}, bool quiet = true)
{
    std::vector<QByteArray> args;
    for (const QString& a : argv)
        args.push_back(QFile::encodeName(a));
    // These pointers lead into args, so args must stay alive and unchanged until the spawn.
    std::vector<char*> cargs;
    for (QByteArray& a : args)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e) {
        const QByteArray v(*e);
        bool replaced = false;
        // The comparison includes the equals sign, so LOUDPROBE_THREADS=1 does not drop a variable
        // whose name merely begins the same way.
        for (const QString& x : extraEnv)
            if (v.startsWith(x.section('=', 0, 0).toUtf8() + '='))
                replaced = true;
        if (!replaced)
            env.push_back(v);
    }
    for (const QString& x : extraEnv)
        if (!x.endsWith('='))
            env.push_back(x.toUtf8());
    std::vector<char*> cenv;
    for (QByteArray& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The redirection takes effect in the child only; this program's own output stays visible.
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    TMeasure m;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return m;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage ru {};
    // wait4 reports the usage of this child alone. RUSAGE_CHILDREN would add up all earlier
    // children and keep their highest peak.
    wait4(pid, &status, 0, &ru);
    m.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    m.maxRssKb = ru.ru_maxrss;
    // A child ended by a signal has no exit status and counts as -1, never as success.
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

struct TStats {
    double cpu = 0, wall = 0;
    long rssKb = 0;
    bool ok = true;
};

// Needs at least one run, since the middle element is read from the collected times. The peak is
// the highest of the timed runs, and one failed run marks the whole result as failed.
TStats Median(const QStringList& argv, int runs, const QStringList& env = {})
{
    RunMeasured(argv, env); // warms the cache
    std::vector<double> cpu, wall;
    TStats s;
    for (int i = 0; i < runs; ++i) {
        const TMeasure m = RunMeasured(argv, env);
        s.ok = s.ok && m.exitCode == 0;
        cpu.push_back(m.cpu);
        wall.push_back(m.wall);
        s.rssKb = std::max(s.rssKb, m.maxRssKb);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    // CPU and wall time are sorted separately, so the two medians may come from different runs.
    // Five runs give index 2, the middle one; four also give index 2, the upper of the middle
    // pair.
    s.cpu = cpu[cpu.size() / 2];
    s.wall = wall[wall.size() / 2];
    return s;
}

bool Must(const QStringList& argv)
{
    const TMeasure m = RunMeasured(argv);
    if (m.exitCode != 0)
        std::fprintf(stderr, "failed: %s\n", qPrintable(argv.join(' ')));
    return m.exitCode == 0;
}

void Row(const char* name, const TStats& s, const TStats* ref)
{
    std::printf("%-34s cpu %7.3f s  wall %7.3f s  peak %6.1f MB", name, s.cpu, s.wall, double(s.rssKb) / 1024.0);
    // Without a reference time there is no ratio, which also avoids a division by zero when the
    // reference tool could not start. A ratio of 0.50 means half the reference's time.
    if (ref && ref->cpu > 0)
        std::printf("  cpu ratio %.2f  wall ratio %.2f", s.cpu / ref->cpu, s.wall / ref->wall);
    std::printf("%s\n", s.ok ? "" : "  (FAILED)");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int seconds = 120, runs = 5;
    QString keep;
    const QStringList a = app.arguments();
    // The bound guarantees a value after each option, so an option given last without one is
    // ignored.
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == "--seconds") seconds = a[i + 1].toInt();
        if (a[i] == "--runs") runs = std::max(1, a[i + 1].toInt());
        if (a[i] == "--keep") keep = a[i + 1];
    }
    const QString probe = QCoreApplication::applicationDirPath() + "/loudprobe";
    if (!QFileInfo(probe).isExecutable()) {
        std::fprintf(stderr, "loudprobe not found beside this program: %s\n", qPrintable(probe));
        return 1;
    }
    QTemporaryDir tmp;
    const QString dir = keep.isEmpty() ? tmp.path() : keep;
    QDir().mkpath(dir + "/ref");

    std::printf("Generating five %d-s pink-noise tracks in %s\n", seconds, qPrintable(dir));
    QStringList flacs, refs, mp3s;
    for (int i = 1; i <= 5; ++i) {
        const QString wav = QStringLiteral("%1/t%2.wav").arg(dir).arg(i);
        const QString flac = QStringLiteral("%1/t%2.flac").arg(dir).arg(i);
        const QString mp3 = QStringLiteral("%1/t%2.mp3").arg(dir).arg(i);
        // With --keep, tracks from an earlier run are used again, whatever --seconds says.
        if (!QFileInfo::exists(flac)) {
            // The volume runs from 0.3 for the first track to 0.7 for the fifth, so the tracks
            // differ in loudness.
            if (!Must({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", QString::number(seconds), "pinknoise",
                       "vol", QStringLiteral("0.%1").arg(i + 2)})
                || !Must({"flac", "-s", "-f", "-o", flac, wav}) || !Must({"lame", "--quiet", "-b", "192", wav, mp3}))
                return 1;
        }
        const QString ref = QStringLiteral("%1/ref/t%2.flac").arg(dir).arg(i);
        // QFile::copy does not overwrite, so an older copy has to go first. metaflac writes its
        // tags into these copies, and the files the scanner reads stay as they were encoded.
        QFile::remove(ref);
        QFile::copy(flac, ref);
        flacs << flac;
        refs << ref;
        mp3s << mp3;
    }
    QFile list(dir + "/list.txt");
    list.open(QIODevice::WriteOnly);
    list.write((flacs.join("\n") + "\n").toUtf8());
    list.close();
    QFile mp3list(dir + "/mp3list.txt");
    mp3list.open(QIODevice::WriteOnly);
    mp3list.write((mp3s.join("\n") + "\n").toUtf8());
    mp3list.close();

    std::printf("Median of %d hot-cache runs\n", runs);
    const TStats metaflac = Median(QStringList{"metaflac", "--add-replay-gain"} + refs, runs);
    const TStats seq = Median({probe, dir + "/list.txt", dir + "/r.txt"}, runs, {"LOUDPROBE_THREADS=1"});
    // The empty value removes the variable, so a setting in the caller's shell cannot change the
    // default being measured.
    const TStats par = Median({probe, dir + "/list.txt", dir + "/r.txt"}, runs, {"LOUDPROBE_THREADS="});
    Row("metaflac --add-replay-gain", metaflac, nullptr);
    Row("loudprobe, LOUDPROBE_THREADS=1", seq, &metaflac);
    Row("loudprobe, default threads", par, &metaflac);

    const TStats mp3gain = Median(QStringList{"mp3gain", "-q", "-s", "s", "-o"} + mp3s, runs);
    const TStats mseq = Median({probe, dir + "/mp3list.txt", dir + "/r.txt"}, runs, {"LOUDPROBE_THREADS=1"});
    const TStats mpar = Median({probe, dir + "/mp3list.txt", dir + "/r.txt"}, runs, {"LOUDPROBE_THREADS="});
    Row("mp3gain -s s -o", mp3gain, nullptr);
    Row("loudprobe mp3, LOUDPROBE_THREADS=1", mseq, &mp3gain);
    Row("loudprobe mp3, default threads", mpar, &mp3gain);
    const bool cpuOk = seq.cpu <= metaflac.cpu && par.cpu <= metaflac.cpu;
    // Peaks are in KiB, so the limit is 65536; the reference tools' peaks don't count.
    const bool memOk = std::max({seq.rssKb, par.rssKb, mseq.rssKb, mpar.rssKb}) < 64 * 1024;
    std::printf("CPU at most metaflac's: %s; peak memory under 64 MB: %s\n", cpuOk ? "yes" : "NO", memOk ? "yes" : "NO");
    // The exit code tells only whether the FLAC runs succeeded. Missed targets and failed MP3 runs
    // show in the printed text alone.
    return seq.ok && par.ok && metaflac.ok ? 0 : 1;
}

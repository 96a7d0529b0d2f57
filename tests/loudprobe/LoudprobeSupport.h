#pragma once
// Shared helpers of the scanner's tests: running the program, an injected
// decoder that plays generated signals, list files and result parsing.
#include "common/TestEnv.h"
#include "core/Logging.h"
#include "core/audio/decode/AudioStream.h"
#include "loudprobe/BassRG.h"
#include "loudprobe/GainAnalysis.h"
#include "loudprobe/ListFile.h"
#include "loudprobe/LoudprobeMain.h"
#include "loudprobe/RGCalculator.h"
#include "loudprobe/StreamEnds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QProcess>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <chrono>

namespace lptest {

inline QString ProbeProgram()
{
    return mmktest::BinDir() + QStringLiteral("/loudprobe");
}

struct TProbeRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the scanner program with an argument vector; `env` adds or replaces
// variables (LC_ALL, LOUDPROBE_THREADS…). An empty value removes one.
inline TProbeRun RunProbe(const QStringList& args, const QMap<QString, QString>& env = {}, int timeoutMs = 120000,
                          const QString& program = ProbeProgram(), const QStringList& prefix = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = env.begin(); it != env.end(); ++it) {
        if (it.value().isEmpty())
            e.remove(it.key());
        else
            e.insert(it.key(), it.value());
    }
    p.setProcessEnvironment(e);
    p.start(prefix.isEmpty() ? program : prefix.first(), prefix.isEmpty() ? args : prefix.mid(1) + QStringList{program} + args);
    TProbeRun r;
    if (!p.waitForStarted(10000))
        return r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Runs a fixture tool; returns its error text, empty on success.
inline QString Tool(const QString& program, const QStringList& args, QString* out = nullptr, int timeoutMs = 120000)
{
    // sox in repeatable mode: its noise is the same on every run, so a
    // comparison with a reference tool near its tolerance does not pass or
    // fail by chance.
    const QStringList fixed = program == QLatin1String("sox") ? QStringList{QStringLiteral("-R")} + args : args;
    const mmktest::RunResult r = mmktest::Run(program, fixed, timeoutMs);
    if (out)
        *out = r.out;
    if (r.exitCode != 0) {
        const QString error = QStringLiteral("%1 %2 failed (%3): %4").arg(program, args.join(u' ')).arg(r.exitCode).arg(r.err);
        WriteLog("loudprobe test", LOG_ERROR, error);
        return error;
    }
    return QString();
}

inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(data);
}

// A UTF-8 list without byte-order mark, one path a line (LF).
inline QString WriteList(const QString& dir, const QStringList& lines, const QString& name = QStringLiteral("list.txt"))
{
    const QString path = dir + QLatin1Char('/') + name;
    WriteBytes(path, (lines.join(u'\n') + u'\n').toUtf8());
    return path;
}

// The result file's lines (UTF-8 without mark), without their CR LF.
inline QStringList ResultLines(const QString& path)
{
    QString text = QString::fromUtf8(ReadBytes(path));
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// Gains of a C-locale result: path -> gain (NAN for "?"), "" -> album gain.
inline QHash<QString, double> ResultGains(const QString& path)
{
    QHash<QString, double> g;
    const QStringList lines = ResultLines(path);
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype tab = lines[i].indexOf(u'\t');
        const QString key = i + 1 == lines.size() ? QString() : lines[i].left(tab);
        const QString value = i + 1 == lines.size() ? lines[i] : lines[i].mid(tab + 1);
        bool ok = false;
        const double v = value.toDouble(&ok);
        g.insert(key, ok ? v : NAN);
    }
    return g;
}

// The console lines without progress dots.
inline QStringList ConsoleLinesWithoutDots(const QString& out)
{
    QStringList lines = out.split(u'\n');
    for (QString& l : lines) {
        const qsizetype dots = l.indexOf(QLatin1String("..."));
        if (dots >= 0) {
            qsizetype end = dots + 3;
            while (end < l.size() && l[end] == u'.')
                ++end;
            l = l.left(dots + 3) + l.mid(end);
        }
    }
    return lines;
}

// ---- an injected decoder -------------------------------------------------

// A generated signal per file name: a sine (0 Hz gives a constant 0, i.e.
// digital silence) of `seconds` at `rate` with `channels`; or an open failure.
struct TFakeFile {
    int rate = 44100;
    int channels = 2;
    double seconds = 1.0;
    double frequency = 1000.0;
    double amplitude = 0.5;
    int failCode = 0;
    bool hold = false; // blocks its first read until Release()
    int delayMs = 0;   // sleeps before every read
};

class TFakeDecoder : public loudprobe::TScanDecoder {
public:
    bool version = true;
    bool init = true;
    QHash<QString, TFakeFile> files; // by file name

    bool VersionMatches() override { return version; }
    bool Init() override { return init; }
    mmkaudio::TAudioStreamPtr Open(const QString& path, int& code) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_opened << path;
        }
        const TFakeFile f = files.value(QFileInfo(path).fileName());
        if (f.failCode) {
            code = f.failCode;
            return nullptr;
        }
        mmkaudio::TPcmSource src;
        src.rate = f.rate;
        src.channels = f.channels;
        const qint64 total = qint64(std::llround(f.seconds * f.rate));
        src.lengthFrames = total;
        auto pos = std::make_shared<qint64>(0);
        src.pull = [this, f, total, pos](float* out, qint64 count) -> qint64 {
            if (f.hold)
                WaitForRelease();
            if (f.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
            const qint64 n = std::min(count, total - *pos);
            for (qint64 i = 0; i < n; ++i) {
                const double t = double(*pos + i) / f.rate;
                const float v = float(f.amplitude * std::sin(2 * M_PI * f.frequency * t));
                for (int c = 0; c < f.channels; ++c)
                    out[i * f.channels + c] = v;
            }
            *pos += n;
            return n;
        };
        return mmkaudio::CreatePcmStream(src);
    }
    QStringList Opened()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_opened;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
    }
    bool IsHolding()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_holding;
    }

private:
    void WaitForRelease()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_holding = true;
        m_cv.wait(lock, [this] { return m_released; });
        m_holding = false;
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
    bool m_holding = false;
    QStringList m_opened;
};

class TStringConsole : public loudprobe::TConsole {
public:
    void Write(const QString& text) override
    {
        QMutexLocker lock(&m_mutex);
        m_text += text;
    }
    QString Text()
    {
        QMutexLocker lock(&m_mutex);
        return m_text;
    }

private:
    QMutex m_mutex;
    QString m_text;
};

// Creates empty files (the injected decoder ignores their content; the
// scanner only needs them to exist).
inline QStringList Touch(const QString& dir, const QStringList& names)
{
    QStringList paths;
    for (const QString& n : names) {
        const QString p = dir + QLatin1Char('/') + n;
        WriteBytes(p, QByteArray("x"));
        paths << p;
    }
    return paths;
}

// The gain the analysis gives a sine, computed directly.
inline double SineGain(double amplitude, double frequency = 1000.0, double seconds = 1.0)
{
    loudprobe::TGainAnalysis a;
    a.InitGainAnalysis(44100);
    const int n = int(seconds * 44100);
    std::vector<double> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s[size_t(i)] = double(float(amplitude * std::sin(2 * M_PI * frequency * i / 44100.0))) * 32767.0;
    a.AnalyzeSamples(s.data(), s.data(), size_t(n), 2);
    return a.GetTitleGain();
}

} // namespace lptest

#pragma once
// Fixtures of the audio-analysis tests: signals written as WAV (16-bit,
// exact digital silence where asked) and converted with sox, lame and ffmpeg,
// made once per test program in a shared folder; and library rows for the
// jobs over the data folder's library.
#include "common/LibraryStatement.h"
#include "common/QStringPrinter.h"
#include "common/TestEnv.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace analysistest {

// One part of a generated signal.
struct TSegment {
    enum Kind { Sine, Silence, Noise, Clicks } kind = Sine;
    double seconds = 1;
    double amplitude = 0.5;
    double hz = 440;
};

inline TSegment SineFor(double s, double hz = 440, double amp = 0.5) { return {TSegment::Sine, s, amp, hz}; }
inline TSegment SilenceFor(double s) { return {TSegment::Silence, s, 0, 0}; }
inline TSegment NoiseFor(double s, double amp) { return {TSegment::Noise, s, amp, 0}; }

// The 44-byte header of a 16-bit PCM WAV with that many data bytes.
inline void WriteWavHeader(QFile& f, int rate, int channels, quint32 dataBytes)
{
    auto u32 = [&f](quint32 v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](quint16 v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF");
    u32(36 + dataBytes);
    f.write("WAVEfmt ");
    u32(16);
    u16(1);
    u16(quint16(channels));
    u32(quint32(rate));
    u32(quint32(rate * channels * 2));
    u16(quint16(channels * 2));
    u16(16);
    f.write("data");
    u32(dataBytes);
}

// Writes a 16-bit PCM WAV of the segments (sines continue their phase).
inline bool WriteSignal(const QString& path, int rate, int channels, const std::vector<TSegment>& segments)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    qint64 frames = 0;
    for (const TSegment& s : segments)
        frames += qint64(std::llround(s.seconds * rate));
    WriteWavHeader(f, rate, channels, quint32(frames * channels * 2));
    std::vector<qint16> buf;
    double phase = 0;
    quint32 noise = 12345;
    for (const TSegment& s : segments) {
        const qint64 n = std::llround(s.seconds * rate);
        buf.assign(size_t(n * channels), 0);
        for (qint64 i = 0; i < n; ++i) {
            double v = 0;
            if (s.kind == TSegment::Sine) {
                v = s.amplitude * std::sin(phase);
                phase += 2 * M_PI * s.hz / rate;
            } else if (s.kind == TSegment::Noise) {
                noise = noise * 1664525u + 1013904223u;
                v = s.amplitude * (double(noise >> 8) / double(1 << 24) * 2 - 1);
            } else if (s.kind == TSegment::Clicks) {
                // A decaying 1 kHz burst every 60/hz seconds (hz is the tempo).
                const qint64 every = qint64(std::llround(60.0 / s.hz * rate));
                const qint64 k = i % every;
                if (k < 800)
                    v = 0.8 * std::sin(2 * M_PI * 1000.0 * k / rate) * std::exp(-double(k) / 150.0);
            }
            const qint16 x = qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
            for (int c = 0; c < channels; ++c)
                buf[size_t(i * channels + c)] = x;
        }
        f.write(reinterpret_cast<const char*>(buf.data()), qint64(buf.size() * 2));
    }
    return f.error() == QFile::NoError;
}

// A WAV whose header promises `seconds` of 16-bit silence: the data are a
// hole in the file (no disk space used).
inline bool WriteSparseWav(const QString& path, int rate, int channels, double seconds)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const quint32 dataBytes = quint32(qint64(seconds * rate) * channels * 2);
    WriteWavHeader(f, rate, channels, dataBytes);
    return f.resize(44 + qint64(dataBytes));
}

// Runs a tool; fails the test with its output when it fails.
inline bool Tool(const QString& program, const QStringList& args)
{
    const auto r = mmktest::Run(program, args, 120000);
    EXPECT_EQ(r.exitCode, 0) << program.toStdString() << ": " << r.err.toStdString();
    return r.exitCode == 0;
}

// The fixtures shared by every test process of this build (made once; the
// processes run in parallel, so each fixture is made under a lock and
// renamed into place when complete).
inline QString SharedDir()
{
    static const QString dir = [] {
        const QString d = mmktest::BinDir() + QStringLiteral("/fixtures/analysis-v1");
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

// This process's own folder for copies, broken and missing files.
inline QString WorkDir()
{
    static const QString dir = mmktest::FreshDir(QStringLiteral("analysis-work"));
    return dir;
}

// A fixture by name, made on first use by `make(path)`.
inline QString Fixture(const QString& name, const std::function<bool(const QString&)>& make)
{
    const QString path = SharedDir() + QLatin1Char('/') + name;
    if (QFileInfo::exists(path))
        return path;
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(300000);
    lock.lock();
    if (!QFileInfo::exists(path)) {
        // The maker's tools choose the format by the extension: keep it.
        const QString tmp = SharedDir() + QStringLiteral("/tmp-%1-").arg(QCoreApplication::applicationPid()) + name;
        QFile::remove(tmp);
        if (!make(tmp) || !QFile::rename(tmp, path)) {
            QFile::remove(tmp);
            return QString();
        }
    }
    return path;
}

// A copy of a fixture under another name (titles of distinct files).
inline QString CopyOf(const QString& source, const QString& name)
{
    const QString path = WorkDir() + QLatin1Char('/') + name;
    if (!QFileInfo::exists(path) && (source.isEmpty() || !QFile::copy(source, path)))
        return QString();
    return path;
}

// Lets objects whose deleteLater() was called outside an event loop go.
inline void FlushDeletes()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A FLAC of the segments at 44,100 Hz stereo (the WAV goes again).
inline QString FlacFixture(const QString& name, const std::vector<TSegment>& segments, int channels = 2)
{
    return Fixture(name, [&](const QString& path) {
        const QString wav = path + QStringLiteral(".wav");
        const bool ok = WriteSignal(wav, 44100, channels, segments) && Tool(QStringLiteral("flac"), {"--silent", "-0", "-f", "-o", path, wav});
        QFile::remove(wav);
        return ok;
    });
}

// 15 sines of 1 .. 15 kHz summed (ffmpeg's aevalsrc), 60 s, as 16-bit WAV.
inline QString SinesWav()
{
    return Fixture(QStringLiteral("sines.wav"), [](const QString& path) {
        QStringList terms;
        for (int k = 1; k <= 15; ++k)
            terms << QStringLiteral("sin(%1*2*PI*t)/16").arg(k * 1000);
        const QString e = terms.join(QLatin1Char('+'));
        return Tool(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                               QStringLiteral("aevalsrc=%1|%1:s=44100:d=60").arg(e), "-c:a", "pcm_s16le", path});
    });
}

// An MP3 of a fixture through lame at a constant bitrate.
inline QString LameFixture(const QString& name, const QString& source, int kbits)
{
    if (source.isEmpty())
        return QString();
    return Fixture(name, [&](const QString& path) {
        return Tool(QStringLiteral("lame"), {"--quiet", "-b", QString::number(kbits), source, path});
    });
}

inline bool HaveTools()
{
    for (const char* t : {"sox", "lame", "flac", "ffmpeg"})
        if (!mmktest::HaveProgram(QLatin1String(t)))
            return false;
    return true;
}

// Scripted answers for the questions of windows under test; what was asked
// is kept. The default service is back afterwards.
struct Answers {
    std::shared_ptr<TScriptedQuestionService> service = std::make_shared<TScriptedQuestionService>();
    Answers() { SetQuestionService(service); }
    ~Answers() { SetQuestionService(std::make_shared<TScriptedQuestionService>()); }
    QStringList Texts() const
    {
        QStringList t;
        for (const TQuestion& q : service->Asked())
            t << q.Text;
        return t;
    }
};

// ---- the library ---------------------------------------------------------------------

// Every row of a statement, its fields joined by "|" (a null field as "null").
inline QStringList Column(const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    QStringList r;
    for (; !q->Eof(); q->Next()) {
        QStringList fields;
        for (int i = 0; i < q->FieldCount(); ++i)
            fields << (q->Fields(i)->IsNull() ? QStringLiteral("null") : q->Fields(i)->AsString());
        r << fields.join(QLatin1Char('|'));
    }
    return r;
}

// The first of them (empty when there is none).
inline QString FirstRow(const QString& sql)
{
    const QStringList c = Column(sql);
    return c.isEmpty() ? QString() : c.first();
}

using librarysql::Exec;

// A fresh library (the data folder's), emptied, with its outer transaction.
struct LibraryTest : ::testing::Test {
    void SetUp() override
    {
        if (!HaveTools())
            GTEST_SKIP() << "sox, lame, flac or ffmpeg missing";
        ASSERT_TRUE(OpenConnection());
        TMerge m;
        m.ClearLibrary();
        while (GlobalConnection->SavepointDepth > 0)
            GlobalConnection->CommitTrans();
        GlobalConnection->CommitTrans();
    }
    void TearDown() override
    {
        if (GlobalConnection) {
            while (GlobalConnection->SavepointDepth > 0)
                GlobalConnection->RollbackTrans();
        }
    }
    bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }

    // A committed, main title of album `album` (artist 1).
    static void Title(int id, int album, const QString& file, double seconds, const QString& more = QString(),
                      const QVariantList& moreValues = {})
    {
        QVariantList v{id, album, QStringLiteral("Song %1").arg(id), file, seconds / 86400.0};
        v += moreValues;
        const QString cols = more.isEmpty() ? QString() : QStringLiteral(", ") + more;
        QStringList marks;
        for (qsizetype i = 0; i < moreValues.size(); ++i)
            marks << QStringLiteral("?");
        Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, sourcefilename, duration, main, deleted, preview%1) "
                            "values (?, 1, ?, ?, ?, '', ?, 1, 0, 0%2)")
                 .arg(cols, marks.isEmpty() ? QString() : QStringLiteral(", ") + marks.join(QLatin1Char(','))),
             v);
    }
};

} // namespace analysistest

/*
 * Decodes an audio file to float samples and looks for dropouts and for lengths that do not fit.
 * One pass over the samples notes each stretch whose running level stays very low; later passes
 * drop those in unlikely places, recheck the rest for exact digital zero, and compare the lengths.
 * The state of one analysis lives in a run object, and only a finished or failed run replaces the
 * current result and enters the cache, which is keyed by the upper-cased file name. Keep-alive
 * calls during the work let a cancel request arrive in the middle of it. Playing a section of a
 * file is separate and shares nothing with the analysis but the keep-alive.
 */
#include "analysis/ErrorDetector.h"

#include "core/CaseMapping.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/SystemUtils.h"
#include "core/audio/decode/AudioStream.h"
#include "core/audio/output/AudioOutput.h"
#include "player/BassAccess.h"
#include "player/PlayerSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>

#include <cmath>
#include <vector>

using namespace mmkaudio;

namespace {

constexpr const char* kSender = "TErrorDetector";
constexpr int kRingSize = 500;
constexpr int kBlockValues = 50000;          // one fetch: 200,000 bytes of float samples
// Compared with squares of samples scaled by 128. A steady 1/32768 gives (1/256)² = 0.000015 and
// counts as silent; 2/32768 gives 0.000061, above the limit of 0.000049.
constexpr double kSilentMean = 0.007 * 0.007; // level (root of the mean) at most 0.007
constexpr int kVerifyPoints = 2048;
constexpr int kVerifyBlocks = 31;
constexpr qint64 kVerifyLead = 40000;         // bytes before a finding's end where the check starts

void DefaultKeepAlive()
{
    // Event handlers run inside this call, so the detector's state, such as the cancel flag, may
    // have changed when it returns.
    if (QCoreApplication::instance() && IsMainThread())
        QCoreApplication::processEvents();
}

} // namespace

// ---- the finding list and the quality codes ----------------------------------------

bool TSilenceList::HasErrors() const
{
    for (const TSilenceItem& i : m_items)
        if (i.IsError)
            return true;
    return false;
}

bool TSilenceList::HasOverlength() const
{
    for (const TSilenceItem& i : m_items)
        if (i.Overlength)
            return true;
    return false;
}

// The worst finding decides: 4 for an error, 3 for overlength, 2 for other findings, 1 for an
// empty list.
int TSilenceList::GetQuality() const
{
    if (HasErrors())
        return 4;
    if (HasOverlength())
        return 3;
    return HasItems() ? 2 : 1;
}

// Codes 1 to 4 are stored as 0 to 3; any other value becomes an invalid variant. VariantToQuality
// reverses this and gives 0 for what it cannot read, so 4 is stored as 3 and read back as 4.
QVariant QualityToVariant(int quality)
{
    if (quality >= 1 && quality <= 4)
        return QVariant(quality - 1);
    return QVariant();
}

int VariantToQuality(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    qint64 v = 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        v = value.toLongLong(&ok);
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        // A whole number stored as a real still names a code.
        const double d = value.toDouble();
        // Infinity equals its own floor, so it has to be excluded separately. 2.0 passes and
        // yields code 3, while 2.5 yields 0.
        ok = std::isfinite(d) && d == std::floor(d);
        v = ok ? qint64(d) : 0;
        break;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        // Empty or non-numeric text leaves ok false and ends as 0.
        v = value.toString().trimmed().toLongLong(&ok);
        break;
    default:
        return 0;
    }
    if (!ok || v < 0 || v > 3)
        return 0;
    return int(v) + 1;
}

// ---- one analysis ------------------------------------------------------------------

struct TErrorDetector::TRun {
    QString file;
    // Seconds; 0 or less skips the comparison with the library's length.
    int expected = 0;
    TAudioStreamPtr stream;
    int channels = 0;
    int rate = 0;
    qint64 lengthBytes = -1; // declared length of the float stream; -1 unknown
    double lengthSeconds = 0;
    qint64 processed = 0;    // sample values processed in this file

    std::vector<float> ring = std::vector<float>(kRingSize, 0.0f);
    // Keeps counting past the ring's size; below it, this is also the number of filled slots.
    qint64 ringCount = 0;
    int ringPos = 0;
    double mean = 0;

    bool silent = false;
    double silenceStart = 0;
    qint64 silenceStartSample = 0;
    TSilenceList list;

    QElapsedTimer wall;
    QElapsedTimer tick;
    QElapsedTimer progressTick;
    bool partly = false;
    bool cancelled = false;

    // Sample values are counted across all channels, hence the division by both: 441,000 values of
    // 44,100 Hz stereo are 5 seconds. Channels and rate must be set first.
    double TimeOf(qint64 sample) const { return double(sample) / (double(channels) * rate); }
};

TErrorDetector::TErrorDetector() = default;

TErrorDetector::~TErrorDetector()
{
    try {
        m_cache.clear();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("destroy.clearMap"), &e);
    }
    try {
        m_current.reset();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("destroy.freeResultItem"), &e);
    }
}

// Switching off discards the stored results; setting the same state again leaves them alone.
void TErrorDetector::SetCacheResults(bool on)
{
    if (on == m_cacheOn)
        return;
    m_cacheOn = on;
    if (!on)
        m_cache.clear();
    else
        m_cache.reserve(50000);
}

void TErrorDetector::Tick(TRun& run)
{
    if (run.tick.elapsed() < 50)
        return;
    run.tick.restart();
    if (KeepAlive)
        KeepAlive();
    else
        DefaultKeepAlive();
}

// Returns false only after a cancel. A file that cannot be analyzed still returns true, with a
// single error finding as its result.
bool TErrorDetector::AnalyzeSingleFile(const QString& fileName, int expectedSeconds)
{
    if (OnFileStarted)
        OnFileStarted(fileName);
    m_partly = false;
    // Finish must build its key the same way, or stored results would not be found again.
    const QString key = UpperCaseText(fileName);
    if (m_cacheOn) {
        auto it = m_cache.constFind(key);
        if (it != m_cache.constEnd()) {
            m_current = std::make_unique<TResultItem>(it->Clone());
            if (m_current->Silences.HasItems() && OnErrorsFound)
                OnErrorsFound(fileName);
            return true;
        }
    }
    if (m_cancelled)
        return false;

    TRun run;
    run.file = fileName;
    run.expected = expectedSeconds;
    run.wall.start();
    run.tick.start();
    run.progressTick.start();
    try {
        Analyze(run);
        // Leaving before Finish keeps the previous result and the cache free of a half-done
        // analysis.
        if (run.cancelled)
            return false;
        Finish(fileName, run.list, run.lengthSeconds);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("AnalyzeSingleFile(") + fileName + QLatin1Char(')'), &e);
        // The error flag makes the quality 4. Finish caches this result too, so with the cache on,
        // the same name reports the failure again without opening the file.
        TSilenceList failed;
        failed.Add(TSilenceItem(0, 0, 0, 0, true));
        // Whatever length was known by then; 0 when the failure came first.
        Finish(fileName, failed, run.lengthSeconds);
    }
    m_partly = run.partly;
    if (m_current->Silences.HasItems() && OnErrorsFound)
        OnErrorsFound(fileName);
    if (OnProgress)
        OnProgress(-1, -1);
    return true;
}

void TErrorDetector::Finish(const QString& fileName, TSilenceList list, double lengthSeconds)
{
    auto result = std::make_unique<TResultItem>(fileName, list);
    // Stored as a fraction of a day: 216 seconds become 0.0025.
    result->Duration = lengthSeconds / 86400.0;
    if (m_cacheOn)
        m_cache.insert(UpperCaseText(fileName), result->Clone());
    m_current = std::move(result);
}

// The silence that ends now becomes a finding, or lengthens the last one
// when it follows it closely.
void TErrorDetector::AddSilence(TRun& run) const
{
    // The current value is already outside the silence, so the end is exclusive. Byte positions
    // are 4 times the value index because samples are 32-bit floats.
    const double now = run.TimeOf(run.processed);
    if (!run.list.HasItems() || run.silenceStart - run.list.Last().EndTime > MaxGap) {
        run.list.Add(TSilenceItem(4 * run.silenceStartSample, run.silenceStart, now, 4 * run.processed, false));
    } else {
        run.list.Last().EndTime = now;
        run.list.Last().EndByte = 4 * run.processed;
    }
}

// Throws when the stream cannot be used; AnalyzeSingleFile turns that into an error finding. A
// cancel is reported through run.cancelled instead.
void TErrorDetector::Analyze(TRun& run)
{
    run.stream = OpenAudioFile(AddLongPathPrefix(run.file), TSampleFormat::Float32);
    if (!run.stream)
        throw EMelomark(QStringLiteral("channel could not be openend: ")
                        + QString::fromLatin1(TBassAccess::GetBassErrorText(AudioLastError())));
    TAudioStream& s = *run.stream;
    if (s.Format() != TSampleFormat::Float32)
        throw EMelomark(QStringLiteral("Channel is in FLOAT mode (uErrorDetector)"));
    run.channels = s.Channels();
    run.rate = s.Rate();
    // TimeOf divides by both numbers.
    if (run.channels <= 0 || run.rate <= 0)
        throw EMelomark(QStringLiteral("Failed to get channelinfo"));
    run.lengthBytes = s.GetLength();
    run.lengthSeconds = run.lengthBytes >= 0 ? s.BytesToSeconds(run.lengthBytes) : 0;
    run.processed = 0;

    std::vector<float> block(kBlockValues);
    for (;;) {
        const qint64 got = s.Read(block.data(), qint64(kBlockValues) * 4);
        // A read error ends the decoding as the end of the file would: the
        // length checks judge the shortfall.
        if (got <= 0)
            break;
        const qint64 n = got / 4;
        double percent = 0;
        // 100 percent times 4 bytes per value: 1,000,000 values of a 16,000,000-byte stream are 25
        // percent. With an unknown length it stays 0.
        if (run.lengthBytes > 0)
            percent = 400.0 * double(run.processed + n) / double(run.lengthBytes);
        if (OnProgress && run.progressTick.elapsed() > 100) {
            run.progressTick.restart();
            // A failing progress handler is logged and does not end the analysis.
            try {
                OnProgress(int(std::lround(percent)), 100);
            } catch (...) {
                LogCaught();
            }
        }
        const float* v = block.data();
        for (qint64 k = 0; k < n; ++k) {
            // Runs at the start of each block and then every 8192 values, 7 times in a full block,
            // so a cancel takes effect quickly at little cost.
            if ((k & 8191) == 0) {
                Tick(run);
                if (m_cancelled) {
                    run.cancelled = true;
                    return;
                }
            }
            const float x = v[k];
            const float e = x * x * 16384.0f;
            // Until the ring is full, the mean covers just the values so far and is summed afresh
            // each time. At the 500th value ringPos becomes 0, the oldest slot.
            if (run.ringCount < kRingSize) {
                run.ring[size_t(run.ringCount)] = e;
                ++run.ringCount;
                double sum = 0;
                for (qint64 i = 0; i < run.ringCount; ++i)
                    sum += run.ring[size_t(i)];
                run.mean = sum / double(run.ringCount);
                run.ringPos = int(run.ringCount % kRingSize);
            } else {
                float& slot = run.ring[size_t(run.ringPos)];
                // Swaps the oldest value's share for the new one instead of summing 500 values
                // again. The slot may be overwritten only after this.
                run.mean += (double(e) - double(slot)) / kRingSize;
                // Rounding in the running update could push the mean slightly below zero.
                if (run.mean < 0)
                    run.mean = 0;
                slot = e;
                ++run.ringCount;
                if (++run.ringPos == kRingSize)
                    run.ringPos = 0;
            }
            // After loud music the mean falls below the limit only once nearly all 500 values are
            // quiet, so a start is noted up to 500 values late. The end comes at once: a single
            // sample of 0.01 adds 1.6384 / 500 = 0.0033, far above the limit.
            const bool silent = run.ringCount >= 4 && run.mean <= kSilentMean;
            if (silent != run.silent) {
                if (silent) {
                    run.silenceStart = run.TimeOf(run.processed);
                    run.silenceStartSample = run.processed;
                } else {
                    AddSilence(run);
                }
                run.silent = silent;
            }
            // Must come last: the times and positions taken above refer to the index of the
            // current value.
            ++run.processed;
        }
        // Tested between blocks only. Past 90 percent the rest is decoded regardless; with an
        // unknown length the percentage is 0, so the time budget alone decides.
        if (run.wall.elapsed() > qint64(TimeBudgetSeconds * 1000) && percent < 90) {
            run.partly = true;
            const QLocale en(QLocale::English, QLocale::UnitedStates);
            WriteLog(kSender, LOG_INFO,
                     QStringLiteral("The file \"%1\" was not analyzed completely because it is too large. %2% (%3 KB) were processed.")
                         .arg(run.file, en.toString(percent, 'f', 0), en.toString(4.0 * double(run.processed) / 1024.0, 'f', 0)),
                     true);
            break;
        }
    }
    // Close an open silence at the end.
    if (run.silent) {
        AddSilence(run);
        run.silent = false;
    }
    const qint64 decodedBytes = 4 * run.processed;
    if (run.lengthBytes < 0 && !run.partly) {
        // Nothing was declared: the decoded length is the length.
        run.lengthBytes = decodedBytes;
        run.lengthSeconds = s.BytesToSeconds(decodedBytes);
    }

    // Only short silences inside the music count: not the lead-in, not the
    // fade-out, not a pause.
    for (int i = run.list.Count() - 1; i >= 0; --i) {
        // Going backwards keeps the indexes still to be visited valid after a deletion.
        const TSilenceItem& f = run.list.At(i);
        if (f.IsError)
            continue;
        // In a 200-second title a finding must start at 5 seconds or later and end by 185. Titles
        // under 20 seconds have no room for one.
        if (f.EndTime > run.lengthSeconds - 15 || f.StartTime < 5.0 || f.EndTime - f.StartTime > MaxDropoutLength)
            run.list.Delete(i);
    }

    // A dropout is digital silence: some block of one channel is exactly 0.
    std::vector<float> fft;
    for (int i = run.list.Count() - 1; i >= 0; --i) {
        Tick(run);
        if (m_cancelled) {
            run.cancelled = true;
            return;
        }
        const TSilenceItem& f = run.list.At(i);
        if (f.IsError)
            continue;
        const int channels = s.Channels();
        const qint64 length = s.GetLength();
        if (channels <= 0)
            throw EMelomark(QStringLiteral("Failed to get channelinfo"));
        const int examined = qMin(channels, 5);
        // The check covers the end of the silence, where the level had been low the longest. For
        // 44,100 Hz stereo, 40,000 bytes are about 0.11 seconds.
        qint64 start = qMax<qint64>(0, f.EndByte - kVerifyLead);
        if (length >= 0)
            start = qMin(start, length);
        // Rounds down to a whole frame so that channels stay in step: with 6 channels a frame is
        // 24 bytes and 40,000 becomes 39,984.
        start -= start % (qint64(channels) * 4);
        bool confirmed = false;
        // If the seek fails, the finding stays unconfirmed and is deleted.
        if (s.SetPosition(start)) {
            fft.assign(size_t(kVerifyPoints / 2) * size_t(channels), 0.0f);
            for (int b = 0; b < kVerifyBlocks && !confirmed; ++b) {
                if (s.GetFFT(fft.data(), kVerifyPoints, true) <= 0)
                    break;
                for (int c = 0; c < examined && !confirmed; ++c) {
                    // Bins are interleaved by channel. One channel with all 1024 bins at zero is
                    // enough.
                    bool zero = true;
                    for (int k = 0; k < kVerifyPoints / 2 && zero; ++k)
                        zero = fft[size_t(k) * size_t(channels) + size_t(c)] == 0.0f;
                    confirmed = zero;
                }
            }
        }
        // Removes very quiet passages that passed the level test but still carry some signal.
        if (!confirmed)
            run.list.Delete(i);
    }

    // The library's length of the title against the stream's.
    if (run.expected > 0 && std::fabs(run.lengthSeconds - run.expected) > 2.0) {
        // Added after both sweeps, which could otherwise delete an overlength item, as it is not
        // flagged as an error. With 240 seconds expected and 200 found, the item sits at 200.
        const double at = qMin(run.lengthSeconds, double(run.expected));
        TSilenceItem item(decodedBytes, at, at, decodedBytes, true);
        // More data than declared is the milder case, quality 3 instead of 4.
        if (run.lengthBytes >= 0 && decodedBytes > run.lengthBytes) {
            item.IsError = false;
            item.Overlength = true;
        }
        run.list.Add(item);
    }
    // What was decoded against what the stream declared.
    if (!run.partly && decodedBytes != run.lengthBytes) {
        // Skipped for a partial run, whose decoded size says nothing about the file. Without a
        // declared length both sizes are equal and nothing is added.
        const double decoded = s.BytesToSeconds(decodedBytes);
        if (std::fabs(decoded - run.lengthSeconds) > 3.5) {
            TSilenceItem item(decodedBytes, decoded, decoded, decodedBytes, true);
            if (decodedBytes > run.lengthBytes) {
                item.IsError = false;
                item.Overlength = true;
            }
            run.list.Add(item);
        }
    }
}

// ---- playing a section -------------------------------------------------------------

bool TErrorDetector::PlayFileRange(const QString& fileName, double startSeconds, double endSeconds,
                                   const std::function<bool()>& shouldStop)
{
    // Blocks the caller until the range has played, playback stands still or shouldStop asks for
    // an end; all of these return true. False means that playback could not be set up.
    TAudioStreamPtr file = OpenAudioFile(AddLongPathPrefix(fileName), TSampleFormat::Float32);
    if (!file) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("PlayFileRange: cannot open %1: %2")
                                         .arg(fileName, QString::fromLatin1(TBassAccess::GetBassErrorText(AudioLastError()))));
        return false;
    }
    auto mixer = CreateMixerStream(std::move(file));
    if (!mixer) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("PlayFileRange: cannot decode %1").arg(fileName));
        return false;
    }
    auto source = std::make_shared<TPlayerSource>(std::move(mixer), nullptr, nullptr);
    const OutHandle h = CreateOutputStream(source, 0);
    if (!h) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("PlayFileRange: no output for %1: %2")
                                         .arg(fileName, QString::fromLatin1(TBassAccess::GetBassErrorText(AudioLastError()))));
        return false;
    }
    const qint64 startByte = std::max<qint64>(0, OutputStreamSecondsToBytes(h, startSeconds));
    const qint64 endByte = OutputStreamSecondsToBytes(h, endSeconds);
    OutputStreamPlay(h, true);
    OutputStreamSetPosition(h, startByte);
    // Differs from any real position, so the first round cannot look like a standstill.
    qint64 last = -2;
    for (;;) {
        bool stop = false;
        QElapsedTimer period;
        period.start();
        while (period.elapsed() < 100) {
            DefaultKeepAlive();
            // Only the last answer within each 100 ms round counts, so shouldStop has to keep
            // returning true once it wants to stop.
            if (shouldStop)
                stop = shouldStop();
            QThread::msleep(5);
        }
        const qint64 pos = OutputStreamPosition(h);
        // The position is looked at about every 100 ms, so playback may run past the end by that
        // much. The same position twice means that nothing is playing any more.
        if (stop || pos > endByte || pos < 0 || pos == last)
            break;
        last = pos;
    }
    OutputStreamStop(h);
    OutputStreamFree(h);
    return true;
}

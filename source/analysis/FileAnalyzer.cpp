/*
 * Measures an audio file's spectrum block by block and reduces each FFT block to its highest loud
 * frequency, giving either one cut-off figure or a painted spectrogram. Both jobs call Open, which
 * sets rate, channels and length, and then Prepare, which needs these to choose the window and FFT
 * size and to position the stream. They then read blocks up to the end byte and collect block
 * values in m_lists, which ResultFrequency condenses. The rule functions are static and keep no
 * state. Canvases come from a factory that must be installed beforehand, or the spectrogram job
 * raises.
 */
#include "analysis/FileAnalyzer.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Registry.h"
#include "core/audio/decode/AudioStream.h"
#include "player/BassAccess.h"

#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

using namespace mmkaudio;

namespace {

constexpr const char* kSender = "TFileAnalyzer";
constexpr float kSilentMagnitude = 1e-6f; // -120 dB

// Guards the factory object below. CanvasFactory() does no locking itself, so its callers hold
// this lock.
std::mutex g_canvasLock;
TSpectrogramCanvasFactory& CanvasFactory()
{
    static TSpectrogramCanvasFactory factory;
    return factory;
}

QString ErrorText()
{
    return QString::fromLatin1(TBassAccess::GetBassErrorText(AudioLastError()));
}

QString Number2(double v)
{
    // Uses a fixed locale so that log lines look the same in every user language: 1234.5 gives
    // "1,234.50".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(v, 'f', 2);
}

// "%1.0n": thousands separators of the language in use, no decimals.
QString Number0(double v)
{
    return QLocale().toString(v, 'f', 0);
}

QString TimeLabel(double seconds, bool withHours)
{
    // The small addition keeps a time that rounding left just under a whole second, such as
    // 59.9999999999, from being labelled one second too low.
    const qint64 s = qint64(std::floor(seconds + 1e-9));
    const qint64 h = s / 3600, m = (s / 60) % 60, sec = s % 60;
    if (withHours)
        return QStringLiteral("%1:%2:%3").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(sec, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(sec, 2, 10, QLatin1Char('0'));
}

// The geometry of one picture: margins and the two axis mappings.
struct TPlot {
    int width = 0, height = 0;
    int left = 0, right = 40, top = 0, bottom = 0;
    double start = 0, end = 1, topFrequency = 22050;
    // Written by DrawAxes and read later to place the result label beside the axis.
    int axisEnd = 0;

    int FreqToY(double f) const
    {
        // Pixel rows count downwards. With height 600, top 15 and bottom 25, 0 Hz falls on row 575
        // and the top frequency on row 15.
        return int(std::lround(height - ((height - top - bottom) / topFrequency * f + bottom)));
    }
    int TimeToX(double t) const
    {
        // Needs end to differ from start, which Prepare ensures by rejecting an empty window. With
        // width 800, left 60, right 40 and a window of 0 to 100 s, 50 s gives x = 410.
        return int(std::lround((width - left - right) / (end - start) * (t - start) + left));
    }
};

void DrawAxes(ISpectrogramCanvas& c, TPlot& p, double fileLength)
{
    const int th = c.TextHeight();
    c.FillRect(0, 0, p.width, p.height, TCanvasColor::Window);
    // The plot starts out black because the job paints no pixel for magnitudes below
    // kSilentMagnitude; those places keep this fill.
    c.FillRect(p.TimeToX(p.start), p.FreqToY(p.topFrequency), p.TimeToX(p.end), p.FreqToY(0) + 1, TCanvasColor::Black);
    const TCanvasColor ink = TCanvasColor::WindowText;
    // Time axis with its arrow head.
    const int ty = p.FreqToY(0) + 1;
    const int tx1 = p.TimeToX(p.start) - 10, tx2 = p.TimeToX(p.end) + 10;
    c.Line(tx1, ty, tx2 + 1, ty, ink);
    c.Line(tx2, ty, tx2 - 4, ty - 4, ink);
    c.Line(tx2, ty, tx2 - 4, ty + 4, ink);
    // Frequency axis with its arrow head.
    const int fx = p.TimeToX(p.start) - 1;
    const int fy1 = p.FreqToY(0) + 10, fy2 = p.FreqToY(p.topFrequency) - 10;
    c.Line(fx, fy1, fx, fy2 - 1, ink);
    c.Line(fx, fy2, fx - 4, fy2 + 4, ink);
    c.Line(fx, fy2, fx + 4, fy2 + 4, ink);
    const QString hz = QStringLiteral("Hz");
    c.Text(fx - 10 - c.TextWidth(hz), p.FreqToY(p.topFrequency) - th / 2, hz, ink);
    for (int f = 2500; f <= 20000; f += 2500) {
        if (f > p.topFrequency)
            break;
        const int y = p.FreqToY(f);
        c.Line(fx - 4, y, fx, y, ink);
        const QString label = Number0(f);
        c.Text(fx - 10 - c.TextWidth(label), y - th / 2, label, ink);
    }
    // Time ticks: about ten, on whole multiples of 10, 5, 2 or 1 seconds.
    const double tenth = (p.end - p.start) / 10;
    // Each coarser rounding that gives 0 falls through to the next finer one. A 240 s window has a
    // tenth of 24 and gets steps of 20 s; 30 s gives 5, 15 s gives 2 and 8 s gives 1. The floor of
    // 1 in the last case keeps the tick loop from running forever.
    double step = std::round(tenth / 10) * 10;
    if (step <= 0)
        step = std::round(tenth / 5) * 5;
    if (step <= 0)
        step = std::round(tenth / 2) * 2;
    if (step <= 0)
        step = std::max(1.0, std::round(tenth));
    // Decided by the whole file, not the window, so a short part of a long file is also labelled
    // with hours.
    const bool hours = fileLength >= 3600;
    // A window starting at 0 gets no tick at its origin. One starting later has its first tick at
    // the start itself, and the others follow at step distance from there.
    for (double t = p.start > 0 ? p.start : p.start + step; t < p.end; t += step) {
        const QString label = TimeLabel(t, hours);
        const int lw = c.TextWidth(label);
        const int x = p.TimeToX(t);
        // The label is centred on its tick and has to end 10 pixels before the plot's right edge.
        // As x only grows, the first one that does not fit ends the loop.
        if (x > p.width - p.right - lw / 2 - 10)
            break;
        c.Line(x, ty, x, ty + 4, ink);
        c.Text(x - lw / 2, ty + 4, label, ink);
    }
    c.Text(tx2 + 10, ty - th / 2, QStringLiteral("t"), ink);
    p.axisEnd = tx2;
}

} // namespace

void SetSpectrogramCanvasFactory(TSpectrogramCanvasFactory factory)
{
    std::lock_guard<std::mutex> g(g_canvasLock);
    CanvasFactory() = std::move(factory);
}

std::unique_ptr<ISpectrogramCanvas> CreateSpectrogramCanvas(int width, int height)
{
    // The factory is copied under the lock and called outside it, so creating a canvas neither
    // blocks other threads nor deadlocks if the factory installs another one. Without a factory
    // the answer is null.
    TSpectrogramCanvasFactory f;
    {
        std::lock_guard<std::mutex> g(g_canvasLock);
        f = CanvasFactory();
    }
    return f ? f(width, height) : nullptr;
}

// ---- the rules ---------------------------------------------------------------------

int TFileAnalyzer::ValuesOfMode(unsigned mode)
{
    // Each mode doubles the one before: 0x80000003 gives 128 << 3 = 1024 values, which is half of
    // its 2048 points.
    if (mode >= 0x80000000u && mode <= 0x80000006u)
        return 128 << (mode - 0x80000000u);
    return 128;
}

int TFileAnalyzer::PointsForLength(unsigned mode, double lengthSeconds)
{
    // The length limits only ever lower the mode's size: a 7 s file is read with 1024 points in
    // the 2048 mode, but stays at 256 in the 256 mode.
    const int points = 2 * ValuesOfMode(mode);
    if (lengthSeconds < 1)
        return std::min(points, 256);
    if (lengthSeconds < 5)
        return std::min(points, 512);
    if (lengthSeconds < 10)
        return std::min(points, 1024);
    return points;
}

// For a 240 s file, S = -20 and E = 60 give 48 to 108 s. S = -95 and E = 60 first give 228 to 288;
// the end is cut to 240 and the start moved back to 180, so the part keeps its 60 s.
TAnalysisWindow TFileAnalyzer::AnalysisWindow(double S, double E, double length, int rate)
{
    TAnalysisWindow w;
    w.End = length;
    // An end that reads as no frame, or lies beyond the file, leaves the whole file.
    auto usable = [&](double seconds) { return std::floor(seconds * rate) > 0 && seconds <= length; };
    if (E > 0 && usable(E))
        w.End = E;
    // Keeps at least 20 s before the file's end: S = 235 in a 240 s file becomes 220, and a file
    // shorter than 20 s starts at 0. Negative values count as 0 here; the percentage case below
    // replaces that.
    w.Start = std::min(S < 0 ? 0.0 : S, std::max(length - 20, 0.0));
    if (S > -99 && S < -1) {
        w.Start = -S / 100.0 * length;
        if (E > 0)
            w.End = w.Start + E;
        if (w.End > length)
            w.End = length;
        const double span = E > 0 ? E : 20;
        if (w.End - w.Start < span)
            w.Start = std::max(w.End - span, 0.0);
    }
    // Fails for an end at or before the start, for example S = 100 with E = 50, and for a file of
    // zero length.
    w.Valid = w.Start < w.End;
    return w;
}

// Walks from the highest bin down and stops at the first run of loud bins that is long enough, so
// isolated noise above the cut-off does not decide. If no run is completed, the last loud bin kept
// in result counts. A block without loud bins gives 0.
int TFileAnalyzer::BlockHighestFrequency(const float* v, int count, int stride, double binWidth, bool fhg, int strictRun)
{
    // The indexes passed in can fall below 0 near the bottom of the spectrum, so the frequency is
    // held at 0 or more.
    auto freq = [binWidth](int i) { return std::max(0, int(std::lround(binWidth * i))); };
    int result = 0, run = 0, quiet = 0;
    for (int i = count - 1; i >= 0; --i) {
        const bool loud = v[size_t(i) * size_t(stride)] > kSilentMagnitude;
        if (fhg) {
            if (loud) {
                result = freq(i);
                if (++run == 4)
                    return freq(i - 2);
            } else {
                // In this rule a single quiet bin breaks the run, but result keeps the last loud
                // frequency.
                run = 0;
            }
            continue;
        }
        if (loud) {
            result = freq(i);
            quiet = 0;
            if (++run >= strictRun)
                return freq(i - strictRun + 2);
        } else if (++quiet >= 2) {
            result = 0;
            run = 0;
        }
    }
    return result;
}

int TFileAnalyzer::ResultFrequency(QList<int> values, bool fhg)
{
    // The list was passed by value, so sorting leaves the caller's block order untouched.
    std::sort(values.begin(), values.end(), std::greater<int>());
    if (fhg) {
        if (values.isEmpty())
            return 0;
        // Averages up to 11 values around the top 5 % mark: 200 blocks give k = 10 and the mean of
        // indexes 5 to 15. With 10 blocks k is 0, and only indexes 0 to 5 are averaged.
        const int k = int(values.size() * 0.05);
        const int from = std::max(0, k - 5), to = std::min(int(values.size()) - 1, k + 5);
        qint64 sum = 0;
        for (int i = from; i <= to; ++i)
            sum += values[i];
        return int(sum / (to - from + 1));
    }
    if (values.isEmpty())
        throw EMelomark(QStringLiteral("No frequency could be computed"));
    // Takes the value a third of the way down from the highest, index 33 of 101, so that a few
    // unusually high blocks do not set the result.
    return values[int((values.size() - 1) * 0.33)];
}

// Blue covers the quietest range, red rises from -90 dB and green joins from -50 dB. So -100 dB
// gives 0x000040, -60 dB gives 0x800000 and -15 dB gives 0xFFFF00. At -120 dB the colour is black,
// which meets the unpainted background.
unsigned TFileAnalyzer::ColorOfDecibels(double d)
{
    auto part = [](double v) { return unsigned(std::min(255L, std::max(0L, std::lround(v)))); };
    const unsigned r = d >= -90 ? part((d + 90) / 60 * 255) : 0;
    const unsigned g = d >= -50 ? part((d + 50) / 35 * 255) : 0;
    const unsigned b = d <= -80 ? part((d + 120) / 40 * 128) : 0;
    return (r << 16) | (g << 8) | b;
}

// ---- the jobs ----------------------------------------------------------------------

TFileAnalyzer::TFileAnalyzer()
{
    SupportFHGEncoder = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("SupportFHGEncoder"), 1) != 0;
    SetFFTMode(kFFT2048);
}

void TFileAnalyzer::SetFFTMode(unsigned mode)
{
    m_fftMode = mode;
    m_values = ValuesOfMode(mode);
}

void TFileAnalyzer::Progress(qint64 position, qint64 maximum)
{
    if (OnProgress)
        OnProgress(position, maximum);
}

// The stream and reading geometry of one job, local to it, so an exception also releases the
// stream. Open fills the stream and lengthBytes, Prepare the rest. Positions are bytes of the
// decoded float stream.
struct TFileAnalyzer::TOpen {
    TAudioStreamPtr stream;
    qint64 lengthBytes = 0;
    qint64 startByte = 0;
    qint64 endByte = 0;
    int points = 2048;
    int values = 1024;
    double binWidth = 0;
    int strictRun = 8;
};

void TFileAnalyzer::Open(TOpen& o, bool forPicture)
{
    o.stream = OpenAudioFile(AddLongPathPrefix(m_fileName), TSampleFormat::Float32);
    if (!o.stream) {
        if (forPicture)
            throw EMelomark(QStringLiteral("channel could not be openend: ") + ErrorText());
        throw EMelomark(m_fileName + QStringLiteral(": Channel could not be openend: ") + ErrorText());
    }
    TAudioStream& s = *o.stream;
    m_rate = s.Rate();
    m_channels = s.Channels();
    if (m_rate <= 0)
        throw EMelomark(QStringLiteral("Failed to get channelinfo"));
    // Never below 22,050 Hz, so files with low rates share the usual picture scale; a 96 kHz file
    // gets 48,000 Hz.
    m_topFrequency = std::max(m_rate, 44100) / 2.0;
    o.lengthBytes = s.GetLength();
    if (o.lengthBytes < 0) {
        // No declared length: the decoded one (read once) stands in.
        std::vector<float> buf(size_t(65536) * size_t(std::max(1, m_channels)));
        qint64 frames = 0, got;
        while ((got = s.ReadFloatFrames(buf.data(), 65536)) > 0)
            frames += got;
        o.lengthBytes = frames * s.BytesPerFrame();
        // The counting pass left the stream at its end. Prepare seeks only for a start above byte
        // 0, so without this rewind a job from the beginning would read nothing.
        if (!s.SetPosition(0))
            throw EMelomark(m_fileName + QStringLiteral(": Channel could not be openend: ") + ErrorText());
    }
    m_lengthSeconds = s.BytesToSeconds(o.lengthBytes);
    m_analysedLength = m_lengthSeconds / 86400.0;
}

void TFileAnalyzer::Prepare(TOpen& o, double startValue, double endValue, const QString& errorPrefix)
{
    m_window = AnalysisWindow(startValue, endValue, m_lengthSeconds, m_rate);
    if (!m_window.Valid)
        throw EMelomark(QStringLiteral("Invalid start/stop marks."));
    TAudioStream& s = *o.stream;
    o.points = PointsForLength(m_fftMode, m_lengthSeconds);
    o.values = o.points / 2;
    // Spreads the values so that the last one lies exactly at half the sample rate. At 44,100 Hz
    // with 1024 values a bin is about 21.55 Hz wide, and the strict run of 180 Hz becomes 8 bins.
    // With 128 values it is 1, and the lower limit keeps it there for wider bins.
    o.binWidth = m_rate / 2.0 / (o.values - 1);
    o.strictRun = std::max(1, int(std::lround(180.0 / o.binWidth)));
    o.startByte = s.SecondsToBytes(m_window.Start);
    o.endByte = std::min(o.lengthBytes, s.SecondsToBytes(m_window.End));
    if (o.startByte > 0 && !s.SetPosition(o.startByte))
        throw EMelomark(errorPrefix + QStringLiteral("Could not get data from channel: ") + ErrorText());
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Analysis timeslot set to %1 - %2. Full songlength: %3")
                                     .arg(Number2(m_window.Start), Number2(m_window.End), Number2(m_lengthSeconds)));
    // Block values of the previous job stay readable until this point. All lists are cleared, also
    // those the new job will not fill.
    for (QList<int>& l : m_lists) {
        l.clear();
        l.reserve(5000);
    }
}

int TFileAnalyzer::GetHighestFrequency(double startValue, double endValue)
{
    // Every job starts uncancelled, so one analyzer can be used again after a cancelled run.
    m_cancelled = false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Analyzing frequency for ") + m_fileName + QStringLiteral("..."));
    if (!SafeFileExists(AddLongPathPrefix(m_fileName))) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("File does not exist: ") + m_fileName);
        throw EMelomark(QStringLiteral("FileAnalyzer: ") + m_fileName + QStringLiteral("does not exist."));
    }
    TOpen o;
    Open(o, false);
    TAudioStream& s = *o.stream;
    // Has to come before Prepare, which would raise about invalid marks for a file of zero length.
    if (m_lengthSeconds < 0.001) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Song has no considerable length: ") + Number2(m_lengthSeconds));
        return -2;
    }
    Prepare(o, startValue, endValue, m_fileName + QStringLiteral(": "));
    const int values = o.values;
    const double binWidth = o.binWidth;
    const int strictRun = o.strictRun;
    std::vector<float> fft(static_cast<size_t>(values));
    qint64 pos = o.startByte;
    int failures = 0;
    while (pos < o.endByte) {
        Progress(pos - o.startByte, o.endByte - o.startByte);
        // A cancelled run still goes on to rate the blocks read so far. If there are none, the
        // tolerant rule gives 0 and the strict one raises.
        if (m_cancelled)
            break;
        const qint64 got = s.GetFFT(fft.data(), o.points, false);
        if (got > 0) {
            failures = 0;
            pos += got;
            m_lists[0] << BlockHighestFrequency(fft.data(), values, 1, binWidth, SupportFHGEncoder, strictRun);
            continue;
        }
        // Records how far reading got. A later successful block does not set it back to the full
        // length.
        m_analysedLength = s.BytesToSeconds(pos) / 86400.0;
        if (AudioLastError() == AE_ENDED)
            break;
        const QString text = m_fileName + QStringLiteral(": ") + QStringLiteral("Could not get data from channel: ") + ErrorText()
                             + QStringLiteral(", position: ") + QString::number(pos) + QStringLiteral(", totalsize: ")
                             + QString::number(o.endByte);
        WriteLog(kSender, LOG_INFO, text);
        // Only failures in a row count, as a good block resets the counter. The third one raises,
        // after two pauses of 50 ms.
        if (++failures >= 3)
            throw EMelomark(text);
        QThread::msleep(50);
    }
    // All blocks are read by now, so a failing progress handler is only logged. Inside the loop
    // its exception would end the job.
    try {
        Progress(-1, -1);
    } catch (...) {
        LogCaught();
    }
    o.stream.reset();
    const int result = ResultFrequency(m_lists[0], SupportFHGEncoder);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Computed frequency %1 (%2)").arg(result).arg(m_fileName));
    return result;
}

int TFileAnalyzer::CreateSpectrogram(const QString& pictureFile, bool perChannel, double startValue, double endValue)
{
    m_cancelled = false;
    const QString ext = QFileInfo(pictureFile).suffix().toLower();
    const TPictureFormat format = ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") ? TPictureFormat::Jpeg
                                  : ext == QLatin1String("png")                              ? TPictureFormat::Png
                                                                                             : TPictureFormat::Bitmap;
    m_pictures.clear();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Creating spectogram for ") + m_fileName + QStringLiteral("..."));
    TOpen o;
    Open(o, true);
    TAudioStream& s = *o.stream;
    if (m_channels < 1)
        throw EMelomark(QStringLiteral("Unsupported channelcount (%1)").arg(m_channels));
    if (m_channels > 4 && perChannel) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("%1 channels not supported, using unified mono channel instead.").arg(m_channels));
        perChannel = false;
    }
    Prepare(o, startValue, endValue, QString());
    const int pictures = perChannel ? m_channels : 1;
    const int stride = perChannel ? m_channels : 1;

    std::vector<std::unique_ptr<ISpectrogramCanvas>> canvases;
    TPlot plot;
    for (int p = 0; p < pictures; ++p) {
        auto canvas = CreateSpectrogramCanvas(PictureWidth, PictureHeight);
        if (!canvas)
            throw EMelomark(QStringLiteral("No picture renderer is installed: spectrograms need the window layer"));
        // The margins depend on text sizes that only a canvas can measure, so the first one
        // defines the geometry for all pictures.
        if (p == 0) {
            plot.width = PictureWidth;
            plot.height = PictureHeight;
            plot.left = canvas->TextWidth(QStringLiteral("100.000 ")) + 5;
            plot.top = ExtraTop + 15;
            plot.bottom = canvas->TextHeight() + ExtraBottom + 5;
            plot.start = m_window.Start;
            plot.end = m_window.End;
            plot.topFrequency = m_topFrequency;
        }
        DrawAxes(*canvas, plot, m_lengthSeconds);
        canvases.push_back(std::move(canvas));
    }
    const int values = o.values;
    const double binWidth = o.binWidth;
    const int strictRun = o.strictRun;
    // The row of each bin is worked out once, as the painting loop needs it for every value of
    // every block.
    std::vector<int> rowOf(static_cast<size_t>(values));
    for (int i = 0; i < values; ++i)
        rowOf[size_t(i)] = plot.FreqToY(std::lround(binWidth * i));
    std::vector<float> fft(static_cast<size_t>(values) * static_cast<size_t>(stride));
    qint64 pos = o.startByte;
    while (pos < o.endByte) {
        Progress(pos - o.startByte, o.endByte - o.startByte);
        if (m_cancelled)
            break;
        const qint64 got = s.GetFFT(fft.data(), o.points, perChannel);
        if (got <= 0) {
            if (AudioLastError() == AE_ENDED)
                break;
            throw EMelomark(QStringLiteral("Could not get data from channel: ") + ErrorText());
        }
        // Taken before pos advances, so a block is drawn at the time where it begins. Position is
        // scaled by the whole file, not the window, because TimeToX expects seconds from the
        // file's start.
        const int x = plot.TimeToX(double(pos) / double(o.lengthBytes) * m_lengthSeconds);
        pos += got;
        for (int p = 0; p < pictures && !m_cancelled; ++p) {
            // Per-channel values are interleaved: picture p begins at value p and steps by the
            // channel count. In the combined case both offset and step are trivial.
            const float* v = fft.data() + p;
            // Blocks are measured by the strict rule whatever the setting; SupportFHGEncoder only
            // selects how they are condensed below.
            m_lists[p] << BlockHighestFrequency(v, values, stride, binWidth, false, strictRun);
            ISpectrogramCanvas& c = *canvases[size_t(p)];
            // Several bins can share a row. They are painted upwards in frequency, so the highest
            // one that is not silent gives the pixel its colour.
            for (int i = 0; i < values; ++i) {
                const float m = v[size_t(i) * size_t(stride)];
                if (m >= kSilentMagnitude)
                    c.SetPixel(x, rowOf[size_t(i)], ColorOfDecibels(20.0 * std::log10(double(m))));
            }
        }
    }
    // Also reached after a cancel, so the part drawn until then is labelled and saved. A picture
    // without blocks is skipped because the strict rule raises on an empty list.
    for (int p = 0; p < pictures; ++p) {
        if (m_lists[p].isEmpty())
            continue;
        ISpectrogramCanvas& c = *canvases[size_t(p)];
        const int result = ResultFrequency(m_lists[p], SupportFHGEncoder);
        const int y = plot.FreqToY(result);
        // Beside the end of the time axis, kept inside the picture.
        const QString label = Number0(result);
        const int x = std::min(plot.axisEnd + 2, plot.width - c.TextWidth(label) - 1);
        c.Text(x, y - c.TextHeight() / 2, label, TCanvasColor::WindowText);
        c.XorLine(plot.TimeToX(plot.start), y, plot.TimeToX(plot.end), TCanvasColor::Highlight);
    }
    try {
        Progress(-1, -1);
    } catch (...) {
        LogCaught();
    }
    o.stream.reset();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Saving spectogram to ") + pictureFile);
    for (int p = 0; p < pictures; ++p) {
        QString name = pictureFile;
        if (perChannel) {
            const QFileInfo fi(pictureFile);
            const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
            // The number goes before the last suffix only: "a.b.png" becomes "a.b-1.png", and a
            // name without suffix just gets "-1" appended.
            name = pictureFile.left(pictureFile.size() - suffix.size()) + QStringLiteral("-%1").arg(p + 1) + suffix;
        }
        // A failed save does not stop the others, so the returned count can be lower than the
        // number of pictures drawn.
        if (canvases[size_t(p)]->Save(AddLongPathPrefix(name), format))
            m_pictures << name;
        else
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not save file ") + name);
    }
    return int(m_pictures.size());
}

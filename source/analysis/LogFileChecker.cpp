/*
 * Polls a growing text file on a worker thread, decodes all of it at each reading and lets a
 * virtual hook pick out what is new. executeInternal calls ReadFile, which replaces m_lines, runs
 * HandleNewLines and moves m_lastLine only afterwards, so inside the hook the new lines are those
 * behind m_lastLine. The gain follower parses these lines into a list of its own and reports
 * growth on the main thread. Lines and items have separate locks, and neither is held while a
 * handler runs.
 */
#include "analysis/LogFileChecker.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/UnicodeCompare.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr int kPollMs = 100;

QString DecodeUtf16(const QByteArray& data, qsizetype from, bool bigEndian)
{
    // An odd last byte is half a character still being written and is dropped: 7 bytes after a
    // 2-byte mark give 2 units.
    const qsizetype units = (data.size() - from) / 2;
    QString s(units, Qt::Uninitialized);
    const uchar* p = reinterpret_cast<const uchar*>(data.constData()) + from;
    for (qsizetype i = 0; i < units; ++i)
        s[i] = QChar(bigEndian ? char16_t((p[2 * i] << 8) | p[2 * i + 1]) : char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
    return s;
}

// UTF-16 little-endian without a mark: the high byte of the first characters
// is 0 (the scanner writes its progress lines this way).
bool LooksLikeUtf16LE(const QByteArray& data)
{
    // At most 32 characters are tested, and the mask drops an odd last byte. A single character
    // above U+00FF among them makes the test fail.
    const qsizetype n = std::min<qsizetype>(data.size() & ~qsizetype(1), 64);
    if (n < 2)
        return false;
    for (qsizetype i = 1; i < n; i += 2)
        if (data[i] != 0)
            return false;
    return true;
}

// The complete lines of a text: a last line without its line end is left out.
QStringList CompleteLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\n')
            continue;
        // "ab\r\n\r\ncd" gives "ab" and an empty line, while "cd" waits. Empty lines are kept, so
        // an index keeps pointing at the same line as the file grows.
        qsizetype end = i;
        if (end > start && text[end - 1] == u'\r')
            --end;
        lines << text.mid(start, end - start);
        start = i + 1;
    }
    return lines;
}

int IntField(const QString& text, const char* what)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw EMelomark(QStringLiteral("%1 is no integer: \"%2\"").arg(QLatin1String(what), text));
    return v;
}

double DecimalField(const QString& text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

} // namespace

QString DecodeFollowedText(const QByteArray& data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.constData() + 3, data.size() - 3);
    if (data.startsWith("\xFF\xFE"))
        return DecodeUtf16(data, 2, false);
    if (data.startsWith("\xFE\xFF"))
        return DecodeUtf16(data, 2, true);
    if (LooksLikeUtf16LE(data))
        return DecodeUtf16(data, 0, false);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    // One invalid sequence sends the whole text through AnsiToWideString, not just the bad part.
    return utf8.hasError() ? AnsiToWideString(data) : text;
}

// ---- TBaseLogThread ------------------------------------------------------------------

TBaseLogThread::TBaseLogThread(const QString& file, int interval, TNewLinesHandler onNewLines, TDeferStart)
    : m_logFile(file), m_interval(std::clamp(interval, MinInterval, MaxInterval)), m_onNewLines(std::move(onNewLines))
{
}

TBaseLogThread::TBaseLogThread(const QString& file, int interval, TNewLinesHandler onNewLines)
    : TBaseLogThread(file, interval, std::move(onNewLines), TDeferStart())
{
    // The members are set by now. A subclass overriding HandleNewLines takes the TDeferStart
    // constructor instead, since a thread started here could call the hook before the subclass is
    // built.
    Start();
}

TBaseLogThread::~TBaseLogThread()
{
    // The body reads members of this class: it must be over before they go.
    RequestStop();
    WaitFor();
}

QStringList TBaseLogThread::Lines() const
{
    std::lock_guard<std::mutex> g(m_linesLock);
    return m_lines;
}

bool TBaseLogThread::ReadFile()
{
    QFile f(m_logFile);
    // Leaves m_lines and m_lastLine as they were. Counting as a success, it makes the loop wait a
    // full interval before looking again.
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    {
        // The lock ends with this block because HandleNewLines takes it again, and std::mutex is
        // not recursive.
        std::lock_guard<std::mutex> g(m_linesLock);
        m_lines = CompleteLines(DecodeFollowedText(data));
    }
    try {
        HandleNewLines();
    } catch (...) {
        // The handler's failures end its batch, never the follower.
        LogCaught();
    }
    std::lock_guard<std::mutex> g(m_linesLock);
    // Moves on even when the handler threw, so those lines are not offered twice. After 10 lines
    // it is 9, and a next reading of 12 lines hands on indexes 10 and 11. A file that got shorter
    // moves it back.
    m_lastLine = int(m_lines.size()) - 1;
    return true;
}

void TBaseLogThread::RequestStop()
{
    {
        // Setting the flag under the lock of the waiting thread keeps the notification from
        // falling between that thread's test and its sleep.
        std::lock_guard<std::mutex> g(m_stopLock);
        Terminate();
    }
    m_stopCv.notify_all();
}

void TBaseLogThread::HandleNewLines()
{
    if (m_onNewLines)
        m_onNewLines(this);
}

void TBaseLogThread::executeInternal()
{
    using clock = std::chrono::steady_clock;
    // Dated one millisecond more than the interval back, so that the first pass reads at once.
    auto lastReading = clock::now() - std::chrono::milliseconds(m_interval) - std::chrono::milliseconds(1);
    try {
        while (!Terminated() && !IsApplicationTerminating()) {
            // A failed reading leaves lastReading alone, so the next try comes after about 100 ms
            // rather than a whole interval.
            if (clock::now() - lastReading > std::chrono::milliseconds(m_interval) && ReadFile())
                lastReading = clock::now();
            std::unique_lock<std::mutex> lk(m_stopLock);
            m_stopCv.wait_for(lk, std::chrono::milliseconds(kPollMs), [this] { return Terminated(); });
        }
    } catch (const std::exception& e) {
        LogException("TBaseLogThread", QStringLiteral("Execute"), &e);
    }
    OnTerminate = nullptr;
}

// ---- the gain tool's lines -------------------------------------------------------------

void ParseMP3GainLine(const QString& line, TMP3GainList& items)
{
    if (!line.contains(QLatin1Char('\t')))
        return;
    const QStringList fields = line.split(QLatin1Char('\t'));
    const QString first = fields.first().trimmed();
    if (first.compare(QLatin1String("File"), Qt::CaseInsensitive) == 0 || first == QLatin1String("\"Album\""))
        return;
    // Five tabs make the six fields needed; shorter lines are passed over without an error.
    if (fields.size() <= 5)
        return;
    TMP3GainItem item;
    item.FileName = fields[0].toLocal8Bit();
    item.MP3Gain = IntField(fields[1], "MP3 gain");
    item.DBGain = DecimalField(fields[2]);
    item.MaxAmplitude = DecimalField(fields[3]);
    item.MaxGlobalGain = IntField(fields[4], "Max global_gain");
    item.MinGlobalGain = IntField(fields[5], "Min global_gain");
    // Added last, so an integer field that raises leaves no half-filled item behind.
    items.Add(item);
}

// ---- TMP3GainLogThread ---------------------------------------------------------------

TMP3GainLogThread::TMP3GainLogThread(const QString& file, int interval, TProgressHandler onProgress)
    : TBaseLogThread(file, interval, nullptr, TDeferStart()), m_onProgress(std::move(onProgress))
{
    // Started only now, when the item list and handler exist and the virtual call reaches this
    // class's HandleNewLines.
    Start();
}

int TMP3GainLogThread::ItemCount() const
{
    std::lock_guard<std::mutex> g(m_itemsLock);
    return m_items.Count();
}

TMP3GainList TMP3GainLogThread::Items() const
{
    std::lock_guard<std::mutex> g(m_itemsLock);
    return m_items;
}

void TMP3GainLogThread::HandleNewLines()
{
    QStringList fresh;
    {
        std::lock_guard<std::mutex> g(m_linesLock);
        fresh = m_lines.mid(m_lastLine + 1);
    }
    int before, after;
    bool failed = false;
    {
        std::lock_guard<std::mutex> g(m_itemsLock);
        before = m_items.Count();
        try {
            for (const QString& line : fresh)
                ParseMP3GainLine(line, m_items);
        } catch (const std::exception& e) {
            // The rest of this reading is not parsed and reports nothing.
            failed = true;
            WriteLog("TMP3GainLogThread", LOG_DEBUG, QStringLiteral("Unreadable result line in %1: %2").arg(LogFile(), QString::fromUtf8(e.what())));
        }
        // Items parsed before a bad line stay in the list, although this batch reports no
        // progress.
        after = m_items.Count();
    }
    // m_itemsLock is already released here: the handler runs on the main thread and may call
    // Items() or ItemCount(), which would otherwise block for good.
    if (!failed && after != before && m_onProgress) {
        try {
            TMkThread::Synchronize([this] { m_onProgress(this); });
        } catch (...) {
            LogCaught();
        }
    }
    // Set after the report, so the handler still sees the old value: going from 3 items to 5,
    // LastItem() is 2 and the new ones are 3 and 4.
    m_lastItem = after - 1;
}

// The play-info backup file: one line per title with a play count, "file
// name TAB count TAB last played (day number, six decimals)", UTF-16
// little-endian without a byte-order mark, lines ending in CR LF.
#include "player/PlayInfo.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "database/Query.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace {

constexpr const char* kSender = "TPlayInfo";
constexpr int kMaxFailures = 50;
// A day number of the year 9999 is far beyond any real play.
constexpr double kMaxDay = 2958466.0;

void AppendUtf16Line(QByteArray& out, const QString& line)
{
    for (QChar c : line) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    out.append("\r\0\n\0", 4);
}

// The lines of UTF-16LE text: any run of CR and LF ends a line, empty lines
// are skipped, an odd last byte is ignored.
QStringList ReadUtf16Lines(const QByteArray& bytes)
{
    QStringList lines;
    QString current;
    const qsizetype units = bytes.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = char16_t(uchar(bytes.at(2 * i)) | (uchar(bytes.at(2 * i + 1)) << 8));
        if (u == u'\r' || u == u'\n') {
            if (!current.isEmpty())
                lines.append(current);
            current.clear();
        } else {
            current.append(QChar(u));
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

// A name that text of this file can hold: no control characters (a TAB or
// a line break would split the line) and proper UTF-16.
bool IsStorableName(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= name.size() || !name.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

QString RestoreStatementSQL()
{
    return QStringLiteral(" update title  set playcount = ?, lastplayed = ? where ") + PlayInfoFileCondition();
}

} // namespace

int TPlayInfo::BackupPlayInfo(const QString& fileName)
{
    if (!GlobalConnection)
        throw EMelomark(QStringLiteral("The library is not open"));
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select filename, sourcefilename, playcount, lastplayed from title "
                            "where playcount > 0 and main=1 and deleted = 0");
    q->Open();
    QByteArray out;
    int written = 0, skipped = 0;
    for (; !q->Eof() && !IsApplicationTerminating(); q->Next()) {
        QString name = q->Fields(0)->AsString();
        if (name.isEmpty())
            name = q->Fields(1)->AsString();
        if (name.isEmpty())
            continue;
        if (!IsStorableName(name)) {
            ++skipped;
            WriteLog(kSender, LOG_WARN, QStringLiteral("BackupPlayInfo: a file name with control characters cannot be written and is left out: ")
                                            + QString(name).replace(QLatin1Char('\t'), QLatin1String("\\t")));
            continue;
        }
        const QVariant last = q->Fields(3)->Value();
        AppendUtf16Line(out, name + QLatin1Char('\t') + QString::number(q->Fields(2)->AsLargeInt()) + QLatin1Char('\t')
                                 + FormatPlayInfoTime(last.isNull() ? 0.0 : last.toDouble()));
        ++written;
    }
    // Written beside the target and renamed over it: a failed write leaves
    // an older backup as it was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
        const QString error = f.errorString();
        WriteLog(kSender, LOG_ERROR, QStringLiteral("BackupPlayInfo: cannot write %1: %2").arg(fileName, error));
        throw EMelomark(QStringLiteral("Cannot write the play-info backup %1: %2").arg(fileName, error));
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("BackupPlayInfo: %1 titles written to %2%3")
                                    .arg(written)
                                    .arg(fileName, skipped ? QStringLiteral(", %1 left out").arg(skipped) : QString()));
    return written;
}

TRestorePlayInfoResult TPlayInfo::RestorePlayInfo(const QString& fileName)
{
    if (!GlobalConnection)
        throw EMelomark(QStringLiteral("The library is not open"));
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("RestorePlayInfo: cannot open %1: %2").arg(fileName, f.errorString()));
        throw EMelomark(QStringLiteral("Cannot open the play-info backup %1: %2").arg(fileName, f.errorString()));
    }
    const QStringList lines = ReadUtf16Lines(f.readAll());
    f.close();

    TRestorePlayInfoResult r;
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = RestoreStatementSQL();
    for (const QString& line : lines) {
        ++r.Lines;
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString name = fields.value(0);
        if (name.isEmpty())
            continue;
        // Counts are whole numbers and times day numbers; anything else is
        // no line of this file (a foreign or damaged file) and stays unused.
        bool countOk = false, timeOk = false;
        const QString countText = fields.size() > 1 ? fields.at(1).trimmed() : QStringLiteral("0");
        const QString timeText = fields.size() > 2 ? fields.at(2).trimmed() : QStringLiteral("0");
        const qlonglong count = countText.toLongLong(&countOk);
        const double time = timeText.toDouble(&timeOk);
        if (!IsStorableName(name) || !countOk || count < 0 || count > std::numeric_limits<int>::max() || !timeOk
            || !std::isfinite(time) || time < 0 || time > kMaxDay) {
            ++r.BadLines;
            continue;
        }
        q->Params = {count, time, name, name};
        try {
            r.Matched += q->ExecSQL();
            ++r.Applied;
        } catch (const std::exception& e) {
            ++r.Failed;
            LogException(kSender, QStringLiteral("Restore PlayInfo failed for ") + q->SQL
                                      + QStringLiteral(" [%1, %2, %3]").arg(count).arg(FormatPlayInfoTime(time), name), &e);
            if (r.Failed > kMaxFailures)
                throw;
        }
    }
    WriteLog(kSender, r.BadLines ? LOG_WARN : LOG_INFO,
             QStringLiteral("RestorePlayInfo %1: %2 lines, %3 applied (%4 titles), %5 bad lines skipped, %6 failed")
                 .arg(fileName)
                 .arg(r.Lines)
                 .arg(r.Applied)
                 .arg(r.Matched)
                 .arg(r.BadLines)
                 .arg(r.Failed));
    return r;
}

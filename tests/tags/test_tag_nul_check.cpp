// The facade's check for values that TagLib reads only up to a NUL: one log
// line per such field, taken from the bytes that TagLib's parse of the file
// read, so that reading a file's tags reads its bytes once.
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Logging.h"
#include "tags/ID3Access.h"
#include "TagFixtures.h"

#include <QFile>
#include <QStringList>


using namespace tagtest;

namespace {

// The bytes this process has read so far through read calls (of any
// file; the tests read nothing else meanwhile).
qint64 BytesReadByProcess()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The NUL lines the log got since the mark, of that file.
QStringList NulLinesSince(long long mark, const QString& file)
{
    QStringList out;
    const int count = int(LogEntryCount() - mark);
    if (count <= 0)
        return out;
    for (const QString& line : GetRecentLogLines(count, 0).split(QStringLiteral("\r\n")))
        if (!line.startsWith(QLatin1String("R>")) && line.contains(QLatin1String("holds a NUL character"))
            && line.contains(QLatin1Char('"') + file + QLatin1Char('"')))
            out << line;
    return out;
}

// Sets the comment of the file (by kind) to text with a NUL in it.
void SetCommentWithNul(Kind kind, const QString& file)
{
    const QString value = QStringLiteral("'Keep' + chr(0) + 'Rest of it'");
    QString code = QStringLiteral("import sys\n");
    switch (kind) {
    case Kind::Flac:
        code += QStringLiteral("from mutagen.flac import FLAC\nf = FLAC(sys.argv[1])\nf['COMMENT'] = [%1]\nf.save()\n");
        break;
    case Kind::Ogg:
        code += QStringLiteral("from mutagen.oggvorbis import OggVorbis\nf = OggVorbis(sys.argv[1])\nf['COMMENT'] = [%1]\nf.save()\n");
        break;
    case Kind::M4a:
        code += QStringLiteral("from mutagen.mp4 import MP4\nf = MP4(sys.argv[1])\nf['\\xa9cmt'] = [%1]\nf.save()\n");
        break;
    default:
        code += QStringLiteral("from mutagen.asf import ASF\nf = ASF(sys.argv[1])\nf['WM/Composer'] = [%1]\nf.save()\n");
        break;
    }
    Python(code.arg(value), {file});
}

struct TNulCase {
    Kind kind;
    const char* field; // as the log names it
};

} // namespace

// Each kind with a raw reader: the field with a NUL is logged once, the
// value is read up to the NUL, and the file's bytes are read once for all
// of it; a file without one gets no line.
TEST(TagNulCheck, OneLineForTheFieldAndOneReadOfTheFile)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("nul-check"));
    const TNulCase cases[] = {
        {Kind::Flac, "COMMENT"}, {Kind::Ogg, "COMMENT"}, {Kind::M4a, "\xC2\xA9" "cmt"}, {Kind::Wma, "WM/Composer"}};
    int tried = 0;
    for (const TNulCase& c : cases) {
        SCOPED_TRACE(KindName(c.kind).toStdString());
        const QString clean = MakeFixture(c.kind, dir, QStringLiteral("clean"));
        const QString nul = MakeFixture(c.kind, dir, QStringLiteral("nul"));
        if (clean.isEmpty() || nul.isEmpty())
            continue;
        ++tried;
        SetCommentWithNul(c.kind, nul);
        for (const QString& file : {clean, nul}) {
            const bool withNul = file == nul;
            SCOPED_TRACE(file.toStdString());
            // A first reading: the facade's memory probe and the time zone
            // are read once in a while, and not in the one measured.
            TID3Access(0, 1).SetFileName(file);
            const long long mark = LogEntryCount();
            TID3Access facade(0, 1);
            const qint64 before = BytesReadByProcess();
            ASSERT_GE(before, 0);
            facade.SetFileName(file);
            // Read once: no more bytes than the file has, beside the reading
            // of /proc/self/io itself. A second reading of the tag through a
            // buffered file alone would read another whole small file.
            const qint64 read = BytesReadByProcess() - before;
            ASSERT_TRUE(facade.GetAccess()->Valid);
            const QStringList lines = NulLinesSince(mark, file);
            if (withNul) {
                ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(lines.first().contains(QStringLiteral("Tag field %1 of").arg(QString::fromUtf8(c.field))))
                    << lines.first().toStdString();
                EXPECT_TRUE(lines.first().contains(QLatin1String("kept up to it (\"Keep\")"))) << lines.first().toStdString();
            } else {
                EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
            }
            EXPECT_LE(read, QFile(file).size() + 1024) << "bytes read of " << QFile(file).size();
        }
    }
    if (tried == 0)
        GTEST_SKIP() << "fixture tools missing";
}

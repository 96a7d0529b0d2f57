// MP3 tags of the older kinds keep their values when a write rewrites them:
// an ID3v2.2 tag's date of TYE, TDA and TIM (which TagLib reads as the
// year alone) is written whole into the ID3v2.3 or 2.4 tag that replaces it,
// and the comment of an ID3v1 tag that the ID3v2 tag lacks goes into the
// ID3v2 tag when the write drops the ID3v1 tag (beside a comment of the
// ID3v2 tag's own, in a frame of its own). An independent reader (mutagen)
// checks the file; both engines write it.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/QStringPrinter.h"
#include "common/RichTags.h"
#include "common/TestEnv.h"
#include "tags/ID3AccessBase.h"
#include "tags/TagSettings.h"

#include <memory>

using namespace tagtest;

namespace {

struct OldTagVersions : ::testing::TestWithParam<Backend> {
    QString Odd(const QString& oddClass)
    {
        QString missing;
        const QString file = richtags::MakeOddFile(QStringLiteral(".mp3"), oddClass, mmktest::FreshDir(QStringLiteral("old")),
                                                   oddClass, &missing);
        if (file.isEmpty() && missing.isEmpty())
            ADD_FAILURE() << "no " << oddClass.toStdString() << " file";
        return file;
    }
};

TEST_P(OldTagVersions, AnId3v22DateAndTimeStayWholeWhenTheTagIsWrittenAgain)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    SetTagSettings(TTagSettings());
    const QString file = Odd(QStringLiteral("v22time"));
    if (file.isEmpty())
        GTEST_SKIP() << "lame missing";
    ASSERT_EQ(richtags::ReadValues(file).value(QStringLiteral("TDRC")).toStdString(), "2010-04-03 12:30:00");
    {
        const std::unique_ptr<TID3AccessBase> a = OpenWith(GetParam(), file);
        ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
        EXPECT_EQ(a->Year, 2010);
        a->SetTitle(QStringLiteral("Zweite Lese"));
        ASSERT_TRUE(a->Commit(true)) << a->GetLastErrorText().toStdString();
    }
    const QMap<QString, QString> after = richtags::ReadValues(file);
    EXPECT_EQ(after.value(QStringLiteral("TIT2")).toStdString(), "Zweite Lese");
    // ID3v2.4 keeps the time as the file had it (hours and minutes), the
    // reader shows ID3v2.3's TIME with seconds.
    EXPECT_TRUE(after.value(QStringLiteral("TDRC")).startsWith(QLatin1String("2010-04-03 12:30")))
        << after.value(QStringLiteral("TDRC")).toStdString();
    const auto head = FileBytes(file).left(4);
    EXPECT_TRUE(head == QByteArray("ID3\x03", 4) || head == QByteArray("ID3\x04", 4)) << head.toHex().toStdString();
}

TEST_P(OldTagVersions, AnId3v1CommentTheId3v2TagLacksGoesIntoIt)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    SetTagSettings(TTagSettings());
    const QString file = Odd(QStringLiteral("v23v1"));
    if (file.isEmpty())
        GTEST_SKIP() << "lame missing";
    {
        const std::unique_ptr<TID3AccessBase> a = OpenWith(GetParam(), file);
        ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
        EXPECT_EQ(a->Comment.toStdString(), "Aufgenommen im Keller");
        a->SetTitle(QStringLiteral("Zweite Lese"));
        ASSERT_TRUE(a->Commit(true)) << a->GetLastErrorText().toStdString();
    }
    // Without the setting SaveID3V1 the ID3v1 tag is gone: the comment is
    // the ID3v2 tag's now.
    const QByteArray bytes = FileBytes(file);
    EXPECT_NE(bytes.right(128).left(3), QByteArray("TAG"));
    QStringList comments;
    const QMap<QString, QString> after = richtags::ReadValues(file);
    for (auto it = after.begin(); it != after.end(); ++it)
        if (it.key().startsWith(QLatin1String("COMM:")))
            comments << it.value();
    EXPECT_EQ(comments, QStringList{QStringLiteral("Aufgenommen im Keller")});
    EXPECT_EQ(after.value(QStringLiteral("TIT2")).toStdString(), "Zweite Lese");
}

// Beside a comment of the ID3v2 tag's own, the ID3v1 tag's comment goes into
// the frame described "ID3v1 Comment" where the write drops the ID3v1 tag,
// or (the second engine, with SaveID3V1) fills it anew from the values;
// TagLib keeps an ID3v1 tag that the setting keeps as the file has it.
// Comments removed by the write take it with them.
TEST_P(OldTagVersions, AnId3v1CommentBesideAnotherCommentStaysInItsOwnFrame)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    struct Case {
        const char* Name;
        bool SaveId3v1;
        bool RemoveComments;
        QStringList Comments; // "description=text", sorted
        const char* Id3v1;    // "title|comment" of the ID3v1 tag, "-" without one
    };
    const QStringList both{QStringLiteral("=Zweite Fassung"), QStringLiteral("ID3v1 Comment=Aufgenommen im Keller")};
    const bool taglib = GetParam() == Backend::Taglib;
    const Case cases[] = {
        {"dropped", false, false, both, "-"},
        {"kept", true, false, taglib ? QStringList{QStringLiteral("=Zweite Fassung")} : both,
         taglib ? "Zweite Lese|Aufgenommen im Keller" : "Zweite Lese|Zweite Fassung"},
        {"comments removed", false, true, {}, "-"},
    };
    const QString reader = QStringLiteral(
        "import sys\n"
        "from mutagen.id3 import ID3\n"
        "print('\\n'.join(sorted('%s=%s' % (c.desc, '|'.join(c.text)) for c in ID3(sys.argv[1], load_v1=False).getall('COMM'))))\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "print('v1=' + (data[-128:][3:33].rstrip(b'\\0').decode('latin1') + '|' + data[-128:][97:125].rstrip(b'\\0').decode('latin1') if data[-128:-125] == b'TAG' else '-'))\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTagSettings settings;
        settings.SaveID3V1 = c.SaveId3v1;
        SetTagSettings(settings);
        const QString file = Odd(QStringLiteral("v24commv1"));
        if (file.isEmpty())
            GTEST_SKIP() << "lame missing";
        {
            const std::unique_ptr<TID3AccessBase> a = OpenWith(GetParam(), file);
            ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
            EXPECT_EQ(a->Comment.toStdString(), "Zweite Fassung");
            a->SetTitle(QStringLiteral("Zweite Lese"));
            if (c.RemoveComments)
                a->RemoveComments();
            ASSERT_TRUE(a->Commit(true)) << a->GetLastErrorText().toStdString();
            // What the write reads back: the comment, not the kept one beside it.
            EXPECT_EQ(a->Comment.toStdString(), c.RemoveComments ? "" : "Zweite Fassung");
        }
        QStringList lines = Python(reader, {file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString v1 = lines.isEmpty() ? QString() : lines.takeLast();
        EXPECT_EQ(lines, c.Comments);
        EXPECT_EQ(v1, QStringLiteral("v1=") + QLatin1String(c.Id3v1));
    }
    SetTagSettings(TTagSettings());
}

INSTANTIATE_TEST_SUITE_P(Engines, OldTagVersions, ::testing::Values(Backend::Taglib, Backend::Second),
                         [](const ::testing::TestParamInfo<Backend>& info) { return std::string(BackendName(info.param)); });

} // namespace

// The commit writes what the library changed and nothing else. A file
// tagged the way other programs tag it (tests/common/rich_tags.py: several
// artists, an album artist, track and disc totals, MusicBrainz ids, another
// player's rating, ReplayGain, lyrics, two pictures …) is imported, its
// title renamed in the library and committed: an independent reader
// (mutagen) then finds every other value of the moved file as it was,
// through each tag engine that can serve the format (the setting
// ID3V2_Format hands MP3 files to one engine or the other).
#include "common/RichTags.h"
#include "common/TestEnv.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TCommitCase {
    const char* Kind;
    int Format; // the setting ID3V2_Format
};

void PrintTo(const TCommitCase& c, std::ostream* os)
{
    *os << c.Kind << " with ID3V2_Format " << c.Format;
}

struct UnchangedByCommit : ::testing::TestWithParam<TCommitCase> {
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out.trimmed();
    }
};

TEST_P(UnchangedByCommit, ARenamedTitleIsTheOnlyValueTheCommitChanges)
{
    if (mmktest::Run(QStringLiteral("/usr/bin/python3"), {"-c", "import mutagen"}).exitCode != 0)
        GTEST_SKIP() << "mutagen missing";
    const TCommitCase& c = GetParam();
    const QString kind = QLatin1String(c.Kind);
    QString missing;
    const QString source = richtags::MakeRichFile(kind, mmktest::FreshDir(QStringLiteral("src")), QStringLiteral("rich"), &missing);
    if (source.isEmpty() && !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " missing";
    ASSERT_FALSE(source.isEmpty());
    const QMap<QString, QString> before = richtags::ReadValues(source);
    ASSERT_GE(before.size(), 20) << "the rich set was not written";

    Ok({"settings", "set", "ID3V2_Format", QString::number(c.Format)});
    ASSERT_TRUE(Ok({"import", source}).contains(QStringLiteral("imported|")));
    Ok({"settings", "set", "TargetDir", mmktest::FreshDir(QStringLiteral("lib"))});
    const QString id = Ok({"sql", "select trackid from title where main=1 and deleted=0"}).section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(id.isEmpty());
    Ok({"call", "TMerge.SetTitleProperty", id, "TrackName", "Zweite Lese"});
    Ok({"commit"});
    const QString moved = Ok({"sql", "select filename from title where trackid=" + id + " and main=1 and deleted=0"});
    ASSERT_TRUE(QFileInfo::exists(moved)) << moved.toStdString();
    ASSERT_NE(moved, source);

    const QString titleKey = QString::fromUtf8(richtags::RichKind(kind).TitleKey);
    const QMap<QString, QString> after = richtags::ReadValues(moved);
    const QStringList changed = richtags::ChangedValues(before, after, {titleKey});
    EXPECT_TRUE(changed.isEmpty()) << changed.size() << " of " << before.size() << " values changed:\n"
                                   << changed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(after.value(titleKey).toStdString(), "Zweite Lese");
}

// Every format; MP3 files once through each engine.
INSTANTIATE_TEST_SUITE_P(Formats, UnchangedByCommit,
                         ::testing::Values(TCommitCase{"mp3v23", 0}, TCommitCase{"mp3v23", 3}, TCommitCase{"mp3v24", 0},
                                           TCommitCase{"mp3v24", 2}, TCommitCase{"flac", 0}, TCommitCase{"ogg", 0},
                                           TCommitCase{"opus", 0}, TCommitCase{"m4a", 0}, TCommitCase{"wma", 0},
                                           TCommitCase{"wav", 0}, TCommitCase{"wv", 0}, TCommitCase{"ape", 0}),
                         [](const ::testing::TestParamInfo<TCommitCase>& info) {
                             return std::string(info.param.Kind) + "_format" + std::to_string(info.param.Format);
                         });

} // namespace

// A write changes what it was asked to change and nothing else. Files tagged
// the way other programs tag them (tests/common/rich_tags.py: several
// artists, an album artist, track and disc totals, MusicBrainz ids, another
// player's rating, ReplayGain, lyrics, two pictures …) get the year alone
// written; an independent reader (mutagen) then finds every other value as
// it was, through each tag engine that can serve the format: the engines
// themselves, and the driver's "tags write" with the setting ID3V2_Format
// that hands MP3 files to one engine or the other.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/RichTags.h"
#include "common/TestEnv.h"
#include "tags/ID3AccessBase.h"
#include "tags/TagSettings.h"

#include <memory>
#include <ostream>

using namespace tagtest;

namespace {

struct TEngineCase {
    const char* Kind;
    Backend Engine;
};

std::string CaseName(const TEngineCase& c)
{
    return std::string(c.Kind) + "_" + BackendName(c.Engine);
}

void PrintTo(const TEngineCase& c, std::ostream* os)
{
    *os << CaseName(c);
}

// Fails the test when a value other than the year changed.
void ExpectOnlyTheYearChanged(const QString& kind, const QMap<QString, QString>& before, const QString& file)
{
    const QString yearKey = QString::fromUtf8(richtags::RichKind(kind).YearKey);
    const QMap<QString, QString> after = richtags::ReadValues(file);
    const QStringList changed = richtags::ChangedValues(before, after, {yearKey});
    EXPECT_TRUE(changed.isEmpty()) << changed.size() << " of " << before.size() << " values changed:\n"
                                   << changed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(after.value(yearKey).toStdString(), "2011");
}

struct UnchangedByEngine : ::testing::TestWithParam<TEngineCase> {};

TEST_P(UnchangedByEngine, AYearWriteChangesTheYearAlone)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    SetTagSettings(TTagSettings());
    const QString kind = QLatin1String(GetParam().Kind);
    QString missing;
    const QString file = richtags::MakeRichFile(kind, mmktest::FreshDir(QStringLiteral("rich")), QStringLiteral("rich"), &missing);
    if (file.isEmpty() && !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " missing";
    ASSERT_FALSE(file.isEmpty());
    const QMap<QString, QString> before = richtags::ReadValues(file);
    ASSERT_GE(before.size(), 20) << "the rich set was not written";
    {
        const std::unique_ptr<TID3AccessBase> a = OpenWith(GetParam().Engine, file);
        ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
        a->SetYear(2011);
        ASSERT_TRUE(a->Commit(true)) << a->GetLastErrorText().toStdString();
    }
    ExpectOnlyTheYearChanged(kind, before, file);
}

// A field the write does change keeps the form the file gave it: a disc
// total the file keeps in a field of its own (DISCTOTAL, as other taggers
// write it) is written there, with no second, contradicting count beside it;
// the formats that keep the total with the number ("1/2") keep it there.
struct EditedByEngine : ::testing::TestWithParam<TEngineCase> {};

TEST_P(EditedByEngine, AnEditedDiscTotalKeepsTheFormTheFileHad)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    SetTagSettings(TTagSettings());
    const QString kind = QLatin1String(GetParam().Kind);
    QString missing;
    const QString file = richtags::MakeRichFile(kind, mmktest::FreshDir(QStringLiteral("rich")), QStringLiteral("rich"), &missing);
    if (file.isEmpty() && !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " missing";
    ASSERT_FALSE(file.isEmpty());
    const QMap<QString, QString> before = richtags::ReadValues(file);
    {
        const std::unique_ptr<TID3AccessBase> a = OpenWith(GetParam().Engine, file);
        ASSERT_TRUE(a->Valid) << a->GetLastErrorText().toStdString();
        ASSERT_EQ(a->DiscNumber, 1);
        ASSERT_EQ(a->DiscCount, 2);
        a->SetDiscNumber(2);
        a->SetDiscCount(3);
        ASSERT_TRUE(a->Commit(true)) << a->GetLastErrorText().toStdString();
    }
    const QMap<QString, QString> after = richtags::ReadValues(file);
    const QStringList discKeys{"TPOS", "discnumber", "disctotal", "disccount", "totaldiscs", "disk", "WM/PartOfSet", "Disc"};
    const QStringList changed = richtags::ChangedValues(before, after, discKeys);
    EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
    if (before.contains(QStringLiteral("disctotal"))) {
        EXPECT_EQ(after.value(QStringLiteral("disctotal")).toStdString(), "3");
        EXPECT_FALSE(after.contains(QStringLiteral("disccount"))) << after.value(QStringLiteral("disccount")).toStdString();
        EXPECT_FALSE(after.contains(QStringLiteral("totaldiscs")));
        const QString number = after.value(QStringLiteral("discnumber"));
        EXPECT_TRUE(number == QLatin1String("2") || number == QLatin1String("2/3")) << number.toStdString();
    } else {
        QString key;
        for (const QString& k : discKeys)
            if (before.contains(k))
                key = k;
        ASSERT_FALSE(key.isEmpty()) << "the rich set holds no disc";
        const std::string expected = key == QLatin1String("disk") ? "(2, 3)" : "2/3";
        EXPECT_EQ(after.value(key).toStdString(), expected) << key.toStdString();
        for (const QString& k : discKeys)
            EXPECT_TRUE(k == key || !after.contains(k)) << k.toStdString() << " added";
    }
}

// Every format with each engine that reads it: the facade's choice and the
// second engine's own readers of the formats TagLib usually serves.
INSTANTIATE_TEST_SUITE_P(Formats, UnchangedByEngine,
                         ::testing::Values(TEngineCase{"mp3v23", Backend::Taglib}, TEngineCase{"mp3v23", Backend::Second},
                                           TEngineCase{"mp3v24", Backend::Taglib}, TEngineCase{"mp3v24", Backend::Second},
                                           TEngineCase{"flac", Backend::Taglib}, TEngineCase{"flac", Backend::Second},
                                           TEngineCase{"ogg", Backend::Taglib}, TEngineCase{"ogg", Backend::Second},
                                           TEngineCase{"opus", Backend::Taglib}, TEngineCase{"m4a", Backend::Taglib},
                                           TEngineCase{"m4a", Backend::Second}, TEngineCase{"wma", Backend::Second},
                                           TEngineCase{"wma", Backend::Taglib}, TEngineCase{"wav", Backend::Second},
                                           TEngineCase{"wav", Backend::Taglib},
                                           TEngineCase{"wv", Backend::Second}, TEngineCase{"wv", Backend::Taglib},
                                           TEngineCase{"ape", Backend::Taglib}, TEngineCase{"ape", Backend::Second}),
                         [](const ::testing::TestParamInfo<TEngineCase>& info) { return CaseName(info.param); });

// The formats whose readers know a disc number and total, with each engine
// that reads them.
INSTANTIATE_TEST_SUITE_P(Formats, EditedByEngine,
                         ::testing::Values(TEngineCase{"mp3v23", Backend::Taglib}, TEngineCase{"mp3v23", Backend::Second},
                                           TEngineCase{"mp3v24", Backend::Taglib}, TEngineCase{"mp3v24", Backend::Second},
                                           TEngineCase{"flac", Backend::Taglib}, TEngineCase{"flac", Backend::Second},
                                           TEngineCase{"ogg", Backend::Taglib}, TEngineCase{"ogg", Backend::Second},
                                           TEngineCase{"opus", Backend::Taglib}, TEngineCase{"m4a", Backend::Taglib},
                                           TEngineCase{"m4a", Backend::Second}, TEngineCase{"wma", Backend::Second},
                                           TEngineCase{"wma", Backend::Taglib}, TEngineCase{"wv", Backend::Taglib}),
                         [](const ::testing::TestParamInfo<TEngineCase>& info) { return CaseName(info.param); });

struct TDriverCase {
    const char* Kind;
    int Format;          // the setting ID3V2_Format
    const char* Serves; // the engine that serves the file then
};

void PrintTo(const TDriverCase& c, std::ostream* os)
{
    *os << c.Kind << " with ID3V2_Format " << c.Format;
}

struct UnchangedByDriver : ::testing::TestWithParam<TDriverCase> {};

TEST_P(UnchangedByDriver, TagsWriteOfTheYearChangesTheYearAlone)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    const TDriverCase& c = GetParam();
    const QString kind = QLatin1String(c.Kind);
    QString missing;
    const QString file = richtags::MakeRichFile(kind, mmktest::FreshDir(QStringLiteral("rich")), QStringLiteral("rich"), &missing);
    if (file.isEmpty() && !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " missing";
    ASSERT_FALSE(file.isEmpty());
    const QMap<QString, QString> before = richtags::ReadValues(file);
    ASSERT_EQ(mmktest::Mmkcli({"settings", "set", "ID3V2_Format", QString::number(c.Format)}).exitCode, 0);
    const auto read = mmktest::Mmkcli({"tags", "read", file});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    ASSERT_TRUE(read.out.contains(QStringLiteral("Backend=") + QLatin1String(c.Serves))) << read.out.toStdString();
    const auto write = mmktest::Mmkcli({"tags", "write", file, "Year=2011"});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    ExpectOnlyTheYearChanged(kind, before, file);
}

INSTANTIATE_TEST_SUITE_P(Formats, UnchangedByDriver,
                         ::testing::Values(TDriverCase{"mp3v23", 0, "Second"}, TDriverCase{"mp3v23", 3, "TagLib"},
                                           TDriverCase{"mp3v24", 0, "TagLib"}, TDriverCase{"mp3v24", 2, "Second"},
                                           TDriverCase{"flac", 0, "TagLib"}, TDriverCase{"ogg", 0, "TagLib"},
                                           TDriverCase{"opus", 0, "TagLib"}, TDriverCase{"m4a", 0, "TagLib"},
                                           TDriverCase{"wma", 0, "Second"}, TDriverCase{"wav", 0, "Second"},
                                           TDriverCase{"wv", 0, "Second"}, TDriverCase{"ape", 0, "TagLib"}),
                         [](const ::testing::TestParamInfo<TDriverCase>& info) {
                             return std::string(info.param.Kind) + "_format" + std::to_string(info.param.Format);
                         });

} // namespace

// The file-name templates read user tags and libraries of a title from the library.
#include "TagTestUtil.h"

#include "core/FilenameTemplate.h"
#include "core/TextUtils.h"
#include "database/Settings.h"
#include "database/FilenameHooks.h"

#include <gtest/gtest.h>

using namespace dbtest;
using namespace tagtest;

namespace {

class FilenameHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(OpenConnection());
        ClearTagTables();
        InstallFilenameTemplateHooks();
    }
    void TearDown() override
    {
        // Hooks outlive the fixture object, so empty ones replace them before the connection goes;
        // later tests then format names without this library.
        SetFilenameTemplateHooks(TFilenameTemplateHooks());
        FreeGlobalConnection();
    }
};

} // namespace

TEST_F(FilenameHooks, TagPlaceholdersComeFromTheLibrary)
{
    AddTitle(5, QStringLiteral("/music/a.mp3"));
    AddTag(1, QStringLiteral("Rock"));
    AddTag(2, QStringLiteral("Live"));
    Assign(5, 1);
    Assign(5, 2);
    TFormatFilenameParams p;
    p.Template = QStringLiteral("%Title% (%Tags%)");
    p.Title = QStringLiteral("Song");
    p.TrackID = 5;
    const QString name = FormatFilename(p);
    // The tag order is not part of the contract, so either sequence passes.
    EXPECT_TRUE(name == QStringLiteral("Song (Rock;Live)") || name == QStringLiteral("Song (Live;Rock)"))
        << name.toStdString();

    // A title without tags, and no library at all, render without them.
    p.TrackID = 6;
    // Title 6 has no tag assigned; the brackets are literal template text and stay around the
    // empty value.
    EXPECT_EQ(FormatFilename(p), QStringLiteral("Song ()"));
    FreeGlobalConnection();
    p.TrackID = 5;
    EXPECT_EQ(FormatFilename(p), QStringLiteral("Song ()"));
}

TEST_F(FilenameHooks, AlbumBaseNameDropsTheDiscPartOnlyWithSubfolders)
{
    InstallAlbumBaseNameHook();
    TSettings settings;
    settings.Load();
    // The mode is changed on the live object between the calls: "Best Of CD 2" loses only its
    // number under 0, and "CD 2" as a whole under 1.
    settings.MultiDiscMode = 0;
    const QString plain = GetAlbumBaseName(QStringLiteral("Best Of CD 2"));
    settings.MultiDiscMode = 1;
    const QString withSubfolders = GetAlbumBaseName(QStringLiteral("Best Of CD 2"));
    ASSERT_EQ(GlobalSettings(), &settings);
    EXPECT_EQ(plain, QStringLiteral("Best Of CD"));
    EXPECT_EQ(withSubfolders, QStringLiteral("Best Of"));
    // TearDown resets only the template hooks, so this one is cleared here.
    SetAlbumNameWithoutDiscHook({});
}

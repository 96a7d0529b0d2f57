// Target paths of titles: folder rules and naming masks turned into paths,
// the disc levels, the shortening of long paths and names, and free names
// beside files that are not ours to replace.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "core/ProgramState.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using Params = TMerge::TFilenameParams;

struct TargetPathTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        lib = mmktest::FreshDir(QStringLiteral("lib"));
        m = std::make_unique<TMerge>();
        m->LoadTargetPathSettings();
        m->CommitTargetFolder = lib;
        ASSERT_NE(GlobalSettings(), nullptr);
    }

    // A title of folder 1 (artist and album levels) with a track number.
    static Params Title(const QString& artist, const QString& album, const QString& title, int track = 3)
    {
        Params p;
        p.FolderID = 1;
        p.ArtistName = artist;
        p.AlbumName = album;
        p.TrackName = title;
        p.TrackNumber = track;
        p.IncludeArtist = true;
        p.IncludeAlbum = true;
        return p;
    }

    QString Rel(const QString& path) const { return path.startsWith(lib + QLatin1Char('/')) ? path.mid(lib.size() + 1) : path; }

    QString lib;
    std::unique_ptr<TMerge> m;
};

TEST_F(TargetPathTest, DefaultMasksPlaceTitlesByTheirFolderRules)
{
    Params normal = Title(QStringLiteral("Anna Berg"), QStringLiteral("Best Of"), QStringLiteral("Song"));
    Params compilation = Title(QStringLiteral("Anna Berg"), QStringLiteral("Summer Hits"), QStringLiteral("Song"));
    compilation.FolderID = 2;
    compilation.IncludeArtist = false;
    compilation.Sampler = true;
    Params disc2 = Title(QStringLiteral("Anna Berg"), QStringLiteral("Best Of (Disc 2)"), QStringLiteral("Song"));
    disc2.DiscNumber = 2;
    disc2.DiscCount = 2;
    Params untagged = Title(QString(), QString(), QString(), 0);
    Params unknownAlbum = Title(QStringLiteral("Unbekannter Interpret"), QStringLiteral("Unbekanntes Album"),
                                QStringLiteral("Track 1"), 0);
    unknownAlbum.FileExt = QStringLiteral("FLAC");
    Params artistWithSlash = Title(QStringLiteral("AC/DC :: Australia"), QStringLiteral("Back: in *Black*?"),
                                   QStringLiteral("Hells \"Bells\""), 1);
    artistWithSlash.FileExt = QStringLiteral("mp3");

    const struct {
        const char* what;
        Params p;
        QString expect;
    } cases[] = {
        {"normal album", normal, QStringLiteral("Alben/Anna Berg/Best Of/Anna Berg - Best Of - [03] - Song.mp3")},
        {"compilation", compilation, QStringLiteral("Compilations/Summer Hits/Summer Hits - [03] - Anna Berg - Song.mp3")},
        // The folder keeps the disc part; the file name has the album without it.
        {"disc 2 of 2", disc2, QStringLiteral("Alben/Anna Berg/Best Of (Disc 2)/Anna Berg - Best Of - [2.03] - Song.mp3")},
        // No artist: its level still exists; no album: no album level.
        {"no tags", untagged, QStringLiteral("Alben/Unbekannter Interpret/-  - [00] -.mp3")},
        {"unknown album", unknownAlbum, QStringLiteral("Alben/Unbekannter Interpret/Unbekannter Interpret -  - [00] - Track 1.flac")},
        {"unsafe characters", artistWithSlash,
         QStringLiteral("Alben/AC DC/Back - in Black/AC DC - Back - in Black - [01] - Hells 'Bells'.mp3")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rel(m->BuildTargetFileName(c.p)), c.expect) << c.what;
}

TEST_F(TargetPathTest, MoveAndRenameSwitchesOnlyMatterForTitlesWithAFile)
{
    Params withFile = Title(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), 1);
    withFile.FileName = QStringLiteral("/old/place/old name.MP3");
    withFile.FileExt = QStringLiteral(".MP3");
    Params noFile = Title(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), 1);

    const struct {
        bool move, rename;
        QString withFile, noFile;
    } cases[] = {
        {true, true, QStringLiteral("Alben/A/B/A - B - [01] - C.mp3"), QStringLiteral("Alben/A/B/A - B - [01] - C.mp3")},
        // The file stays in its folder; the extension keeps its spelling.
        {false, true, QStringLiteral("/old/place/A - B - [01] - C.MP3"), QStringLiteral("Alben/A/B/A - B - [01] - C.mp3")},
        {true, false, QStringLiteral("Alben/A/B/old name.MP3"), QStringLiteral("Alben/A/B/A - B - [01] - C.mp3")},
        {false, false, QStringLiteral("/old/place/old name.MP3"), QStringLiteral("Alben/A/B/A - B - [01] - C.mp3")},
    };
    for (const auto& c : cases) {
        m->MoveFiles = c.move;
        m->RenameFiles = c.rename;
        EXPECT_EQ(Rel(m->BuildTargetFileName(withFile)), c.withFile) << c.move << c.rename;
        EXPECT_EQ(Rel(m->BuildTargetFileName(noFile)), c.noFile) << c.move << c.rename;
    }
}

TEST_F(TargetPathTest, AlbumsOfSeveralDiscsGetTheirOwnLevels)
{
    Params p = Title(QStringLiteral("Anna"), QStringLiteral("Best Of (Disc 2)"), QStringLiteral("Song"), 1);
    p.DiscNumber = 2;
    p.DiscCount = 2;
    const struct {
        int mode;
        QString folder;
    } cases[] = {
        {0, QStringLiteral("Alben/Anna/Best Of (Disc 2)/")},
        {1, QStringLiteral("Alben/Anna/Best Of/Best Of (Disc 2)/")},
        {2, QStringLiteral("Alben/Anna/Best Of/Disc 2/")},
    };
    for (const auto& c : cases) {
        m->UseSubfolderForMultiDiscAlbum = c.mode;
        const QString rel = Rel(m->BuildTargetFileName(p));
        EXPECT_EQ(rel.left(rel.lastIndexOf(QLatin1Char('/')) + 1), c.folder) << c.mode;
    }
    // An album of one disc never gets the extra level.
    p.DiscCount = 1;
    m->UseSubfolderForMultiDiscAlbum = 2;
    EXPECT_TRUE(Rel(m->BuildTargetFileName(p)).startsWith(QStringLiteral("Alben/Anna/Best Of (Disc 2)/")));
    // The setting's values map onto these modes (the engine and the target
    // path settings read it alike).
    const int settingToMode[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}};
    for (const auto& sm : settingToMode)
        EXPECT_EQ(TMerge::MultiDiscSubfolderMode(sm[0]), sm[1]) << sm[0];
}

TEST_F(TargetPathTest, FolderMasksAndTheirPlaceholders)
{
    auto expand = [&](auto edit) {
        TMerge::TTitlePathParams p;
        p.TrackID = -1;
        p.ArtistName = QStringLiteral("Anna");
        p.AlbumName = QStringLiteral("Best Of");
        p.IncludeArtist = true;
        p.IncludeAlbum = true;
        p.UnknownArtistText = QStringLiteral("Unknown");
        edit(p);
        return m->ExpandNamingMask(p);
    };
    using P = TMerge::TTitlePathParams;
    // Blank masks behave like %Artist% and %Album%.
    EXPECT_EQ(expand([](P& p) { p.ArtistMask = QStringLiteral("  "); p.AlbumMask = QString(); }), QStringLiteral("Anna/Best Of/"));
    EXPECT_EQ(expand([](P& p) { p.AlbumMask = QStringLiteral("%Year% - %ALBUM% [%DiscNumber.%]"); p.Year = QStringLiteral("1999");
                                p.DiscNumber = 2; p.DiscCount = 3; }),
              QStringLiteral("Anna/1999 - Best Of [2.]/"));
    EXPECT_EQ(expand([](P& p) { p.AlbumMask = QStringLiteral("%DiscNumber-%%Album%"); p.DiscNumber = 2; p.DiscCount = 12; }),
              QStringLiteral("Anna/02-Best Of/"));
    EXPECT_EQ(expand([](P& p) { p.AlbumMask = QStringLiteral("%DiscNumber.%%Album%"); p.DiscNumber = 1; p.DiscCount = 1; }),
              QStringLiteral("Anna/Best Of/"));
    EXPECT_EQ(expand([](P& p) { p.AlbumMask = QStringLiteral("%Album% %Reviewed% %Komplett%"); p.Reviewed = true; }),
              QStringLiteral("Anna/Best Of OK/"));
    // Genre level ("unbekannt" without one), initials, the unknown artist.
    EXPECT_EQ(expand([](P& p) { p.UseGenre = true; p.SubCategories = true; }), QStringLiteral("unbekannt/A/Anna/Best Of/"));
    EXPECT_EQ(expand([](P& p) { p.ArtistName.clear(); p.SubCategories = true; }), QStringLiteral("Unknown/Best Of/"));
    EXPECT_EQ(expand([](P& p) { p.IncludeArtist = false; p.SubCategories = true; }), QStringLiteral("B/Best Of/"));
    // The album artist of a title without one is its artist.
    EXPECT_EQ(expand([](P& p) { p.ArtistMask = QStringLiteral("%Albumartist%"); p.ArtistName = QStringLiteral("Anna :: Live"); }),
              QStringLiteral("Anna/Best Of/"));
    // A user-defined path replaces the rules; a value's own "/" opens no level.
    EXPECT_EQ(expand([](P& p) { p.MaskPath = QStringLiteral("/Music\\%Genre%/%Artist%/%Year%"); p.Genre = QStringLiteral("Rock/Pop");
                                p.ArtistName = QStringLiteral("AC/DC"); }),
              QStringLiteral("Music/Rock Pop/AC DC/"));
}

TEST_F(TargetPathTest, TruncateFileNameCutsOnlyTheBaseName)
{
    const QString folder = QStringLiteral("/m/") + QString(200, QLatin1Char('f')) + QLatin1Char('/');
    const QString longPath = folder + QString(92, QLatin1Char('b')) + QStringLiteral(".mp3");
    ASSERT_EQ(longPath.size(), 300);
    const struct {
        QString path;
        int max;
        QString expect;
    } cases[] = {
        {QStringLiteral("/m/a/short.mp3"), 260, QStringLiteral("/m/a/short.mp3")},
        {longPath, 260, folder + QString(52, QLatin1Char('b')) + QStringLiteral(".mp3")},
        // The folder alone is too long: five characters of the name remain.
        {longPath, 100, folder + QStringLiteral("bbbbb.mp3")},
        {folder + QStringLiteral("abc.mp3"), 100, folder + QStringLiteral("abc.mp3")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMerge::TruncateFileName(c.path, c.max), c.expect) << c.max;
}

TEST_F(TargetPathTest, EveryNameOfATargetFitsTwoHundredFiftyFiveBytes)
{
    GlobalSettings()->MaxTotalLen = 2000;
    GlobalSettings()->MaxDirLen = 243;
    // Three bytes per character: 200 characters make 600 bytes.
    const QString wide(200, QChar(0x6F22));
    Params p = Title(wide, wide, wide, 1);
    p.FileExt = QStringLiteral(".flac");
    const QString target = m->BuildTargetFileName(p);
    const QStringList parts = Rel(target).split(QLatin1Char('/'));
    ASSERT_EQ(parts.size(), 4) << target.toStdString();
    EXPECT_EQ(parts.first(), QStringLiteral("Alben"));
    for (const QString& part : parts.mid(1)) {
        EXPECT_LE(part.toUtf8().size(), 255) << part.toStdString();
        EXPECT_GT(part.toUtf8().size(), 200) << part.toStdString();
    }
    EXPECT_TRUE(parts.last().endsWith(QStringLiteral(".flac")));
    // The path can be created as it is.
    EXPECT_TRUE(QDir().mkpath(QFileInfo(target).path()));
    QFile f(target);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
}

TEST_F(TargetPathTest, AFreeNameIsTakenBesideFilesThatAreNotThisTitles)
{
    const QString target = lib + QStringLiteral("/Song.mp3");
    const QString own = lib + QStringLiteral("/own.mp3");
    // Nothing there: the target as it is.
    EXPECT_EQ(m->GetUniqueTargetFileName(1, target, own, 5), target);

    // A file no title names stays untouched.
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not ours");
    }
    EXPECT_EQ(m->GetUniqueTargetFileName(1, target, own, 5), lib + QStringLiteral("/Song1.mp3"));

    // A file of another title, also with a file-name cache.
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, albumid, artistid, TrackName, filename) values "
                                             "(9, 1, 1, 'x', '%1')").arg(target));
    EXPECT_EQ(m->GetUniqueTargetFileName(1, target, own, 5), lib + QStringLiteral("/Song1.mp3"));
    m->CacheFilenames(m->FilenameCache, true, false, true, 0, 100, -1);
    EXPECT_EQ(m->GetUniqueTargetFileName(1, target, own, 5), lib + QStringLiteral("/Song1.mp3"));

    // The title's own file is its target.
    EXPECT_EQ(m->GetUniqueTargetFileName(1, target, target, 9), target);
    // The unrelated file is byte for byte what it was.
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not ours"));
}

TEST_F(TargetPathTest, LongTargetsAreRecognised)
{
    EXPECT_FALSE(TMerge::IsTargetPathTooLong(QString(2000, QLatin1Char('a'))));
    EXPECT_TRUE(TMerge::IsTargetPathTooLong(QString(2001, QLatin1Char('a'))));
}

} // namespace

namespace {

// Disc parts: the four words in any letter case followed by a number, and the
// user's own disc word once it is set; the words alone are none.
TEST(DiscTokenTest, WordsWithANumberAreDiscTokens)
{
    const struct {
        const char* text;
        bool token;
    } cases[] = {
        {"CD1", true},       {"cd 2", true},      {"Dvd 3", true},   {"disc 4", true}, {"DISK 12", true},
        {"CD", false},       {"Disc", false},     {"disk", false},   {"Discotheque", false},
        {"Kassette 2", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMerge::IsDiscToken(QString::fromUtf8(c.text)), c.token) << c.text;

    const QString saved = DiscIDToken();
    SetDiscIDToken(QStringLiteral("Kassette"));
    EXPECT_TRUE(TMerge::IsDiscToken(QStringLiteral("Kassette 2")));
    EXPECT_TRUE(TMerge::IsDiscToken(QStringLiteral("kassette 3")));
    EXPECT_FALSE(TMerge::IsDiscToken(QStringLiteral("Kassette")));
    EXPECT_TRUE(TMerge::IsDiscToken(QStringLiteral("CD 2"))) << "the fixed words stay";
    SetDiscIDToken(saved);

    EXPECT_EQ(TMerge::GetAlbumNameWithoutDisc(QStringLiteral("Best Of (Disc 1)")), QStringLiteral("Best Of"));
    EXPECT_EQ(TMerge::GetAlbumNameWithoutDisc(QStringLiteral("  Live - CD 2 ")), QStringLiteral("Live"));
    EXPECT_EQ(TMerge::GetAlbumNameWithoutDisc(QStringLiteral("Discotheque")), QStringLiteral("Discotheque"));
}

} // namespace

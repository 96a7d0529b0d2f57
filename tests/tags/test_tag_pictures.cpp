// Embedded pictures: adding within the size limits, deleting, extracting with
// the fixed file names, and what other readers see.
#include <gtest/gtest.h>

#include "TagFixtures.h"
#include "common/TestEnv.h"
#include "core/FastMD5.h"
#include "tags/ID3Access.h"
#include "tags/TagSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tagtest;

namespace {

// Exercises embedded pictures through the tag access classes against fixture files made afresh in
// a test folder. The parameterised test writes with one access object, commits, and reads back
// with a second one, so its later checks rest on the file. The other tests go through the facade
// and cover size limits, stored types, extracted file names and pictures without data. Picture
// files come from a helper that makes real images or, for exact byte counts, from the one here
// that writes filler behind a JPEG start.
QString SizedFile(const QString& folder, const QString& name, qint64 size)
{
    const QString file = folder + QLatin1Char('/') + name;
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is passed explicitly, so the array takes exactly these four bytes, the start of a
    // JPEG file.
    QByteArray data("\xFF\xD8\xFF\xE0", 4);
    // The four leading bytes count towards the size: for 24, 20 filler bytes follow. The size must
    // therefore be at least 4 and fit an int.
    data.append(QByteArray(int(size) - 4, 'x'));
    f.write(data);
    return file;
}

class TagPictures : public ::testing::TestWithParam<Kind> {};

} // namespace

TEST_P(TagPictures, AddDeleteAndReadBack)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("pics"));
    const QString file = MakeFixture(GetParam(), dir);
    // An empty path means that no fixture could be made, so the test is skipped, not failed.
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    SetTagSettings(TTagSettings());
    const QString png = MakePicture(dir, QStringLiteral("cover"), true);
    const QString jpg = MakePicture(dir, QStringLiteral("back"), false);
    // The TagLib back end's pictures in every format it serves; the facade
    // would give WMA and WAV to the second back end, which keeps no pictures
    // in WAV files and has its own tests.
    {
        TID3AccessTaglib access;
        access.SetFileName(file);
        TID3AccessBase* a = &access;
        ASSERT_TRUE(a->Valid);
        EXPECT_EQ(a->GetPictureCount(), 0);
        // Cleared first, so that the flag seen after the next call can only come from AddPicture.
        a->Modified = false;
        ASSERT_TRUE(a->AddPicture(png, 3, QStringLiteral("Front side")));
        EXPECT_TRUE(a->Modified);
        ASSERT_TRUE(a->AddPicture(jpg, 4, QStringLiteral("Back side")));
        EXPECT_EQ(a->GetPictureCount(), 2);
        ASSERT_TRUE(a->Commit(true));
    }
    // A new object opened after the writer is gone, so counts and digests come from the committed
    // file, not from the writer's memory.
    TID3AccessTaglib access;
    access.SetFileName(file);
    TID3AccessBase* a = &access;
    ASSERT_EQ(a->GetPictureCount(), 2);
    TFastMD5 md5;
    const QByteArray pngMD5 = md5.FileDigestHex(png);
    const QByteArray jpgMD5 = md5.FileDigestHex(jpg);
    // ASF keeps a second attribute of one name in another header object, so
    // TagLib may give WMA pictures back in another order.
    const bool swapped = GetParam() == Kind::Wma && a->GetPictureMD5(1) == jpgMD5;
    EXPECT_EQ(a->GetPictureMD5(swapped ? 2 : 1), pngMD5);
    EXPECT_EQ(a->GetPictureMD5(swapped ? 1 : 2), jpgMD5);
    // Picture numbers start at 1. With two pictures, 0 and 3 lie just outside the range and give
    // an empty digest.
    EXPECT_TRUE(a->GetPictureMD5(0).isEmpty());
    EXPECT_TRUE(a->GetPictureMD5(3).isEmpty());

    if (HaveMutagen()) {
        const QMap<QString, QString> t = MutagenTags(file);
        const QStringList first = t.value(QStringLiteral("PIC1")).split(QLatin1Char('|'));
        // The fields are type, description, MIME type and byte count. A fatal check, because the
        // indexing below needs four of them.
        ASSERT_EQ(first.size(), 4) << t.value(QStringLiteral("PIC1")).toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("PIC2")));
        if (GetParam() != Kind::Wma) { // mutagen counts the attribute's own header there
            EXPECT_EQ(first[3].toLongLong(), QFileInfo(png).size());
        }
        // MP4 cover art has no field for a picture type or description, so these values can't be
        // expected back from M4A.
        if (GetParam() != Kind::M4a && GetParam() != Kind::Wma) {
            EXPECT_EQ(first[0], QStringLiteral("3"));
            EXPECT_EQ(first[1], QStringLiteral("Front side"));
            EXPECT_EQ(first[2], QStringLiteral("image/png"));
            EXPECT_EQ(t.value(QStringLiteral("PIC2")).section(QLatin1Char('|'), 2, 2), QStringLiteral("image/jpeg"));
        }
    }

    a->DeletePicture(0);
    a->DeletePicture(3);
    EXPECT_EQ(a->GetPictureCount(), 2) << "out-of-range numbers change nothing";
    // Deleting renumbers what follows: with PNG, JPEG stored, removing 1 leaves the JPEG as number
    // 1, which is why the next deletion uses 1 again.
    a->DeletePicture(1);
    EXPECT_EQ(a->GetPictureCount(), 1);
    EXPECT_EQ(a->GetPictureMD5(1), swapped ? pngMD5 : jpgMD5);
    a->DeletePicture(1);
    EXPECT_EQ(a->GetPictureCount(), 0);
    ASSERT_TRUE(a->Commit(true));
    EXPECT_EQ(a->GetPictureCount(), 0);
}

// The kind's name becomes the test name's suffix; googletest needs these to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, TagPictures,
                         ::testing::Values(Kind::Mp3, Kind::Flac, Kind::Ogg, Kind::Opus, Kind::M4a, Kind::Wma, Kind::Wav),
                         [](const ::testing::TestParamInfo<Kind>& i) { return KindName(i.param).toStdString(); });

TEST(TagPicturesLimits, SizeLimitsAndTypes)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("limits"));
    const QString file = MakeFixture(Kind::Mp3, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    TID3Access facade;
    facade.SetFileName(file);
    TID3AccessBase* a = facade.GetAccess();
    ASSERT_TRUE(a->Valid);
    // Both bounds are inclusive: 25 and 7340032 bytes are accepted, while one byte less or more is
    // refused.
    EXPECT_FALSE(a->AddPicture(SizedFile(dir, QStringLiteral("p24.jpg"), 24), 3, QString()));
    EXPECT_TRUE(a->AddPicture(SizedFile(dir, QStringLiteral("p25.jpg"), 25), 3, QString()));
    EXPECT_TRUE(a->AddPicture(SizedFile(dir, QStringLiteral("pmax.jpeg"), 7340032), 3, QString()));
    EXPECT_FALSE(a->AddPicture(SizedFile(dir, QStringLiteral("pbig.jpg"), 7340033), 3, QString()));
    EXPECT_FALSE(a->AddPicture(dir + QStringLiteral("/missing.jpg"), 3, QString()));
    // The three refused calls, the missing file among them, must leave no entry behind.
    EXPECT_EQ(a->GetPictureCount(), 2);
    auto* tl = dynamic_cast<TID3AccessTaglib*>(a);
    // The cast gives null if the facade chose another back end, so stop here before the pointer is
    // used.
    ASSERT_NE(tl, nullptr);
    // Picture() counts from 0, unlike GetPictureMD5 and DeletePicture, which count from 1.
    EXPECT_STREQ(tl->Picture(0)->mimeType, "image/jpeg");
    EXPECT_STREQ(tl->Picture(1)->mimeType, "image/jpeg") << "every JPEG spelling gets the registered type";
    EXPECT_EQ(tl->Picture(0)->format, 0);
    // 65 characters is one more than is kept, so the cut shows at its exact edge.
    ASSERT_TRUE(a->AddPicture(MakePicture(dir, QStringLiteral("p"), true), 0, QString(65, QLatin1Char('d'))));
    EXPECT_STREQ(tl->Picture(2)->mimeType, "image/png");
    EXPECT_EQ(tl->Picture(2)->format, 1);
    EXPECT_EQ(QByteArray(tl->Picture(2)->description).size(), 64) << "descriptions are cut to 64 characters";
}

TEST(TagPicturesExtract, FileNamesAndUniqueness)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("extract"));
    const QString file = MakeFixture(Kind::Flac, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    const QString jpg = MakePicture(dir, QStringLiteral("a"), false);
    {
        TID3Access facade;
        facade.SetFileName(file);
        TID3AccessBase* a = facade.GetAccess();
        ASSERT_TRUE(a->AddPicture(jpg, 4, QString()));
        ASSERT_TRUE(a->AddPicture(jpg, 3, QStringLiteral("a:b")));
        ASSERT_TRUE(a->Commit(true));
    }
    TID3Access facade;
    facade.SetFileName(file);
    TID3AccessBase* a = facade.GetAccess();
    // Neither folder level has been created by the test, so the extraction has to make the path
    // itself.
    const QString out = dir + QStringLiteral("/out/sub");
    QList<TPictureFile> files;
    EXPECT_EQ(a->ExtractPictures(out, files), 2);
    ASSERT_EQ(files.size(), 2);
    // The name holds the picture type in two digits, then the position: type 4 stored first gives
    // [04]_01. An empty description adds nothing after it.
    EXPECT_EQ(QFileInfo(files[0].FileName).fileName(), QStringLiteral("Back[04]_01.jpg"));
    // The colon of "a:b" becomes " -" in the file name only; PictureDescriptions below still holds
    // the text unchanged.
    EXPECT_EQ(QFileInfo(files[1].FileName).fileName(), QStringLiteral("Front[03]_02_a -b.jpg"));
    EXPECT_EQ(files[1].PictureType, 3);
    EXPECT_EQ(a->PictureDescriptions, (QStringList{QString(), QStringLiteral("a:b")}));
    EXPECT_EQ(FileBytes(files[1].FileName), FileBytes(jpg));
    QList<TPictureFile> again;
    EXPECT_EQ(a->ExtractPictures(out, again), 2);
    ASSERT_EQ(again.size(), 2);
    EXPECT_NE(again[1].FileName, files[1].FileName) << "a second extraction never overwrites";
    EXPECT_TRUE(QFileInfo::exists(files[1].FileName));
    // Two runs of two pictures must leave four files, so no name was used twice.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 4);
}

TEST(TagPicturesExtract, LinkedAndEmptyPicturesAreNotFollowed)
{
    if (!HaveMutagen())
        GTEST_SKIP() << "mutagen missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("linked"));
    const QString file = MakeFixture(Kind::Mp3, dir);
    if (file.isEmpty())
        GTEST_SKIP() << "fixture tools missing";
    // The link target really exists, so an extraction that followed the link would have something
    // to find.
    const QString secret = dir + QStringLiteral("/secret.txt");
    QFile s(secret);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("not for tags");
    s.close();
    // In ID3 a MIME type of "-->" marks a link instead of image data. The two descriptions differ
    // because mutagen keeps one APIC frame per description.
    Python(QStringLiteral("import sys\nfrom mutagen.id3 import ID3, APIC\n"
                          "t = ID3(sys.argv[1])\n"
                          "t.add(APIC(encoding=3, mime='-->' + sys.argv[2], type=3, desc='link', data=b''))\n"
                          "t.add(APIC(encoding=3, mime='image/jpeg', type=4, desc='empty', data=b''))\n"
                          "t.save(sys.argv[1], v2_version=4)\n"),
           {file, secret});
    TID3Access facade;
    facade.SetFileName(file);
    TID3AccessBase* a = facade.GetAccess();
    ASSERT_TRUE(a->Valid);
    // Both frames count as pictures although neither has data to extract.
    EXPECT_EQ(a->GetPictureCount(), 2);
    QList<TPictureFile> files;
    const QString out = dir + QStringLiteral("/out");
    EXPECT_EQ(a->ExtractPictures(out, files), 0);
    EXPECT_TRUE(files.isEmpty());
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    // Descriptions are filled in for skipped pictures too, so this list can be longer than the
    // list of files.
    EXPECT_EQ(a->PictureDescriptions.size(), 2);
    EXPECT_TRUE(a->GetPictureMD5(2).isEmpty());
}

// The embedded pictures editor's engine: rows with checks and lamps over
// several files, editing, and saving each file's right pictures.
#include "PictureFixtures.h"
#include "core/AppFolders.h"
#include "database/OpenDatabase.h"
#include "editing/CoverTools.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace picturetest;

namespace {

// Runs the picture rows engine over real audio files and reads the result back from those files.
// Each test lets Load collect the embedded pictures in a TCoverTools, puts a TPictureRows on top
// of it, calls Build, edits by zero-based row index and in most cases ends with Save and a
// comparison through List. The rows work on the tools object they were given, so it has to outlive
// them, and Build must run again after a file is added. The fixture gives the four files one
// common front picture and a back picture of their own, which yields one row of each sort.
struct Pictures : ::testing::Test {
    void SetUp() override
    {
        dir = mmktest::FreshDir(QStringLiteral("pictures"));
        // A failed ASSERT in SetUp keeps the test body from running, so no test works without a
        // database.
        ASSERT_TRUE(OpenConnection());
        // mutagen stores frames of one kind smallest first: the front is the smaller.
        front = Picture(dir, QStringLiteral("front.png"), Qt::red, 8, 8);
        // The colour depends on i, from (0, 200, 0) for the first to (30, 200, 90) for the last,
        // so the four backs have different MD5 sums.
        for (int i = 0; i < 4; ++i)
            backs << Picture(dir, QStringLiteral("back%1.jpg").arg(i), QColor(10 * i, 200, 30 * i), 60, 40);
        // Three MP3 files and one FLAC file, so each expectation over all files covers two tag
        // formats.
        const QStringList names{QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3"), QStringLiteral("d.flac")};
        for (int i = 0; i < names.size(); ++i) {
            const QString f = Audio(dir, names.at(i));
            if (f.isEmpty())
                GTEST_SKIP() << "ffmpeg missing";
            // Each entry is path, picture type and description, joined by colons: type 3 is the
            // front cover, type 4 the back cover.
            ASSERT_TRUE(Embed(f, {front + QStringLiteral(":3:Cover"), backs.at(i) + QStringLiteral(":4:Hinten")}));
            files << f;
        }
    }
    // Uses EXPECT because an ASSERT can't stand in a function that returns a value. A file that
    // isn't taken is therefore reported and the test goes on.
    std::unique_ptr<TCoverTools> Load()
    {
        auto t = std::make_unique<TCoverTools>(GetFiledataFolder());
        for (int i = 0; i < files.size(); ++i)
            EXPECT_TRUE(t->AddMusicFile(files.at(i), -1)) << files.at(i).toStdString();
        return t;
    }
    QString dir, front;
    // Parallel lists: backs.at(i) is the picture embedded in files.at(i).
    QStringList backs, files;
};

TEST_F(Pictures, SharedFrontIsACheckRowOwnBacksALampRow)
{
    auto tools = Load();
    // Eight embedded pictures, but the front is the same in all four files: 1 + 4 = 5.
    EXPECT_EQ(tools->Distinct.size(), 5); // one front, four backs
    TPictureRows rows(*tools);
    rows.Build();
    // Rows are formed by position in the files, so the four different backs make one row, not
    // four. ASSERT guards the index access below.
    ASSERT_EQ(rows.Rows.size(), 2);
    EXPECT_FALSE(rows.Rows[0].Differs);
    EXPECT_EQ(rows.Rows[0].PictureType, 3);
    EXPECT_EQ(rows.Rows[0].Description, QStringLiteral("Cover"));
    EXPECT_EQ(rows.Rows[0].MD5, MD5(front).toLatin1());
    EXPECT_TRUE(rows.Rows[1].Differs);
    // Saving a new description of the check row keeps each file's own back
    // (the lamp row) byte for byte, and the front not re-encoded.
    rows.SetDescription({0}, QStringLiteral("Titel"));
    rows.Save();
    // List gives one entry per picture as type, description and MD5 sum, so comparing the whole
    // list also checks order and number.
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(List(files.at(i)), (QStringList{QStringLiteral("3|Titel|") + MD5(front), QStringLiteral("4|Hinten|") + MD5(backs.at(i))}))
            << files.at(i).toStdString();
    // A file without pictures turns every row into a lamp row.
    const QString bare = Audio(dir, QStringLiteral("e.mp3"));
    // The new file is added to the tools after the rows were made; the rows see it at the next
    // Build.
    ASSERT_TRUE(tools->AddMusicFile(bare, -1));
    rows.Build();
    EXPECT_TRUE(rows.Rows[0].Differs);
    EXPECT_TRUE(rows.Rows[1].Differs);
}

TEST_F(Pictures, EditAndSaveGiveEachFileTheRightPictures)
{
    const QString added = Picture(dir, QStringLiteral("new.jpg"), Qt::blue, 64, 64);
    auto tools = Load();
    TPictureRows rows(*tools);
    rows.Build();
    // Add puts the new picture at the end, as row 2, with type 0.
    ASSERT_TRUE(rows.Add(added));
    ASSERT_EQ(rows.Rows.size(), 3);
    EXPECT_EQ(rows.Rows[2].PictureType, 0);
    // The new picture to the top, retyped and described.
    ASSERT_TRUE(rows.Move(2, -1));
    // Second step of the way up: front, back, new becomes front, new, back and then new, front,
    // back.
    ASSERT_TRUE(rows.Move(1, -1));
    rows.SetType({0}, 18);
    rows.SetDescription({0}, QStringLiteral("Neu"));
    // Every row a move touched goes to all files: the lamp row, swapped
    // down, now carries the first file's back.
    EXPECT_FALSE(rows.Rows[1].Differs);
    EXPECT_FALSE(rows.Rows[2].Differs);
    EXPECT_TRUE(rows.Modified);
    rows.Save();
    EXPECT_EQ(rows.SavedFiles, 4);
    EXPECT_TRUE(rows.FailedFiles.isEmpty());
    // The list size is asserted first so that a missing picture ends the test before at(2) is read
    // out of range.
    for (int i = 0; i < files.size(); ++i) {
        const QStringList got = List(files.at(i));
        ASSERT_EQ(got.size(), 3) << files.at(i).toStdString() << got.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(got.at(0), QStringLiteral("18|Neu|") + MD5(added));
        EXPECT_EQ(got.at(1), QStringLiteral("3|Cover|") + MD5(front));
        EXPECT_EQ(got.at(2), QStringLiteral("4|Hinten|") + MD5(backs.at(0)));
    }
    // Save clears Modified, which stands for edits not yet written, while Changed stays set to
    // tell that something was written.
    EXPECT_FALSE(rows.Modified);
    EXPECT_TRUE(rows.Changed);
}

TEST_F(Pictures, RemoveStepAndAccept)
{
    auto tools = Load();
    TPictureRows rows(*tools);
    rows.Build();
    // Row 1 becomes row 0, so everything below addresses the former back row.
    rows.Remove({0});
    ASSERT_EQ(rows.Rows.size(), 1);
    // The former lamp row moved up and now goes to all files.
    EXPECT_FALSE(rows.Rows[0].Differs);
    const int idx = rows.Rows[0].PictureIndex;
    ASSERT_TRUE(rows.Step(0, 1));
    // The step goes through all collected pictures, not just those of this row, and wraps at the
    // end of Distinct.
    EXPECT_EQ(rows.Rows[0].PictureIndex, (idx + 1) % int(tools->Distinct.size()));
    // Sets the last index by hand to reach the wrap: of five pictures, 4 steps forward to 0, and 0
    // steps back to 4.
    rows.Rows[0].PictureIndex = int(tools->Distinct.size()) - 1;
    ASSERT_TRUE(rows.Step(0, 1));
    EXPECT_EQ(rows.Rows[0].PictureIndex, 0);
    ASSERT_TRUE(rows.Step(0, -1));
    EXPECT_EQ(rows.Rows[0].PictureIndex, int(tools->Distinct.size()) - 1);
    rows.Save();
    for (const QString& f : files)
        EXPECT_EQ(List(f).size(), 1);
}

TEST_F(Pictures, BadPicturesAreRefusedAndIdentityIsTheWholeFile)
{
    auto tools = Load();
    TPictureRows rows(*tools);
    rows.Build();
    // Not a picture.
    QFile text(dir + QStringLiteral("/note.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture at all");
    text.close();
    // The name ends in .jpg, so the refusal has to come from the content.
    EXPECT_FALSE(rows.Add(text.fileName()));
    // Over the size limit.
    QFile big(dir + QStringLiteral("/big.png"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Starts with the PNG signature and is 8 + 3,145,728 = 3,145,736 bytes long.
    big.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3 * 1024 * 1024, 'x'));
    big.close();
    EXPECT_FALSE(rows.Add(big.fileName()));
    // 40 megapixels in a small file.
    const QString huge = dir + QStringLiteral("/huge.png");
    // Writes an 8000 x 5000 greyscale PNG of zero bytes. Its 5000 lines of 8001 bytes compress
    // very well, which keeps the file small.
    const auto r = mmktest::Run(Python(), {QStringLiteral("-c"),
                                           QStringLiteral("import zlib, struct, sys\n"
                                                          "w, h = 8000, 5000\n"
                                                          "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)\n"
                                                          "raw = b''.join(b'\\x00' + b'\\x00' * w for _ in range(h))\n"
                                                          "png = b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 0, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')\n"
                                                          "open(sys.argv[1], 'wb').write(png)\n"),
                                           huge});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Makes sure the file is well below the size of big.png, so that the pixel count and not the
    // byte count is what is tested.
    EXPECT_LT(QFileInfo(huge).size(), 2 * 1024 * 1024);
    EXPECT_FALSE(rows.Add(huge));
    // None of the three refusals may leave a row behind or mark the rows as modified.
    EXPECT_EQ(rows.Rows.size(), 2);
    EXPECT_FALSE(rows.Modified);
    // Two pictures with one 25,000-byte prefix stay two pictures.
    QByteArray prefix = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray::fromHex("0000000d49484452000000100000001008020000000000000000");
    prefix += QByteArray(25000, 'p');
    for (const char* name : {"p1.png", "p2.png"}) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The files differ only in their last bytes, where each carries its own name. A comparison
        // of just the beginning would merge them.
        f.write(prefix + QByteArray(name));
    }
    const int before = int(tools->Distinct.size());
    ASSERT_TRUE(rows.Add(dir + QStringLiteral("/p1.png")));
    ASSERT_TRUE(rows.Add(dir + QStringLiteral("/p2.png")));
    EXPECT_EQ(int(tools->Distinct.size()), before + 2);
    // The same file again reuses the collected picture.
    ASSERT_TRUE(rows.Add(dir + QStringLiteral("/p1.png")));
    EXPECT_EQ(int(tools->Distinct.size()), before + 2);
}

TEST_F(Pictures, VanishedFileFailsAloneAndLosesNothing)
{
    auto tools = Load();
    TPictureRows rows(*tools);
    rows.Build();
    rows.SetDescription({0}, QStringLiteral("Neu"));
    // Removed after Build, so the rows still count on the file and the failure appears only in
    // Save.
    ASSERT_TRUE(QFile::remove(files.at(1)));
    QStringList asked;
    // Save reports each file it can't write here. Returning true lets it go on with the remaining
    // files.
    rows.OnSaveFailed = [&](const QString& f) {
        asked << f;
        return true;
    };
    rows.Save();
    EXPECT_EQ(asked, QStringList{files.at(1)});
    EXPECT_EQ(rows.SavedFiles, 3);
    // This file comes after the vanished one in the list, so its new description shows that Save
    // did not stop at the failure.
    EXPECT_EQ(List(files.at(2)).first(), QStringLiteral("3|Neu|") + MD5(front));
}

} // namespace

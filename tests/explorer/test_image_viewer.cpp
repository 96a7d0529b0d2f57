// The picture viewer offscreen with pictures made here: thumbnails and their
// placeholders, the size limit, ".dat" files, embedded pictures that stay,
// the commands and their questions, the open limit, and the drawing geometry.
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/QuestionService.h"
#include "explorer/ImageViewerLogic.h"
#include "explorer/ui/ImageViewerForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Checks the picture viewer on files generated for each test: plain, padded and cut JPEGs, and
// PNGs built chunk by chunk so that a small file can declare a huge picture. The fixture sends
// questions to a scripted service and file opening to a recording handler, then Show fills a
// viewer with files in the given order. Tests act on rows by index and compare captions, load
// kinds, enabled actions, recorded questions and the files on disk. Answers have to be queued
// before the command that asks. The last two tests need no window and check the geometry and the
// row rules directly.
QString MakeJpeg(const QString& path, int w = 64, int h = 48, qint64 padTo = 0)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 30));
    EXPECT_TRUE(img.save(path, "JPEG"));
    if (padTo > 0) {
        // Bytes after the end-of-image marker: a large file that still decodes.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::Append));
        // Append mode leaves the JPEG in front, and the difference to the present size makes the
        // file exactly padTo bytes long.
        f.write(QByteArray(int(padTo - f.size()), '\0'));
    }
    return path;
}

// Appends the highest byte first, the order PNG requires on every machine: 20000 is 0x4E20 and
// becomes 00 00 4E 20.
void PutBE32(QByteArray& b, quint32 v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.append(char((v >> s) & 0xff));
}

// The CRC-32 that PNG uses, computed bit by bit without a table: the register starts with all bits
// set and is inverted at the end. The nine characters 123456789 give 0xCBF43926.
quint32 Crc32(const QByteArray& data)
{
    quint32 c = 0xffffffffu;
    for (const char ch : data) {
        // The cast matters where char is signed: a byte such as 0x89 would otherwise extend its
        // sign into the upper 24 bits.
        c ^= quint8(ch);
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// Writes length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data but not the length; a reader may reject the chunk if either is off. Empty
// data is valid and gives length 0, as for IEND.
void Chunk(QByteArray& png, const char* type, const QByteArray& data)
{
    PutBE32(png, quint32(data.size()));
    QByteArray body = QByteArray(type, 4) + data;
    png += body;
    PutBE32(png, Crc32(body));
}

// A 1-bit grey PNG of w × h (small on disk, huge in pixels); truncate cuts its data.
QString MakeHugePng(const QString& path, quint32 w, quint32 h, bool truncate)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    PutBE32(ihdr, w);
    PutBE32(ihdr, h);
    // Completes the 13 header bytes: bit depth 1, colour type 0 for grey, then compression, filter
    // and interlace methods, all 0.
    ihdr.append(char(1)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
    Chunk(png, "IHDR", ihdr);
    // Each row is one filter byte plus its pixels packed eight to a byte, rounded up. For 20000 x
    // 20000 that is 1 + 2500 = 2501 bytes a row and 50,020,000 in all, which compress very well
    // because they are all zero.
    const QByteArray raw(int(h * (1 + (w + 7) / 8)), '\0');
    // qCompress is a zlib stream behind a four-byte length.
    QByteArray z = qCompress(raw, 9).mid(4);
    if (truncate)
        z.resize(z.size() / 3);
    // The length and checksum are taken from the data after the cut, so the chunk itself is well
    // formed and a reader runs out of picture data only while unpacking.
    Chunk(png, "IDAT", z);
    if (!truncate)
        Chunk(png, "IEND", QByteArray());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
    return path;
}

struct ImageViewer : ::testing::Test {
    void SetUp() override
    {
        dir = mmktest::FreshDir(QStringLiteral("viewer"));
        answers = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(answers);
        opened.clear();
        // Takes the place of the real opener: Open only adds paths to the list, and no other
        // program starts during the tests.
        ImageViewerOpenHandler = [this](const QString& f) {
            opened << f;
            return true;
        };
    }
    void TearDown() override
    {
        // The viewer is destroyed while the scripted service is still set.
        viewer.reset();
        SetQuestionService(nullptr);
    }
    // Replaces any earlier viewer. The dialog kind is held through the same base pointer, and row
    // i is the i-th file passed in. Events are processed once so that the window is shown and laid
    // out before a test looks at it.
    TImageViewerForm& Show(const QStringList& files, bool dialog = false)
    {
        viewer.reset(dialog ? new TImageViewerDialogForm : new TImageViewerForm);
        for (const QString& f : files)
            viewer->AddImageFile(f);
        viewer->show();
        QApplication::processEvents();
        return *viewer;
    }
    // QListWidget returns null for a row outside the list, so the index must be valid.
    QString Caption(int i) const { return viewer->List()->item(i)->text(); }
    // The action is used without a null check, so the name must be one the viewer knows.
    bool Enabled(const char* name) const { return viewer->Action(QLatin1String(name))->isEnabled(); }
    QString dir;
    std::shared_ptr<TScriptedQuestionService> answers;
    std::unique_ptr<TImageViewerForm> viewer;
    QStringList opened;
};

TEST_F(ImageViewer, ThumbnailsCaptionsAndPlaceholders)
{
    const QString small = MakeJpeg(dir + QStringLiteral("/small.jpg"), 64, 48);
    const QString large = MakeJpeg(dir + QStringLiteral("/large.jpg"), 64, 48, 3 * 1024 * 1024);
    // MakeJpeg names the format itself, since Qt couldn't derive JPEG from this suffix when
    // saving.
    const QString dat = MakeJpeg(dir + QStringLiteral("/cover.dat"), 30, 20);
    QFile::copy(small, dir + QStringLiteral("/half.jpg"));
    QFile half(dir + QStringLiteral("/half.jpg"));
    ASSERT_TRUE(half.open(QIODevice::ReadWrite));
    // Half of the file keeps the JPEG header but loses picture data. Only its presence in the list
    // is checked, not its caption.
    half.resize(half.size() / 2);
    half.close();
    Show({small, large, dat, half.fileName(), dir + QStringLiteral("/gone.png")});
    ASSERT_EQ(viewer->List()->count(), 5);
    EXPECT_EQ(Caption(0), QStringLiteral("small.jpg (64x48)"));
    // Over the size limit: the 120 × 120 placeholder, not decoded.
    EXPECT_EQ(Caption(1), QStringLiteral("large.jpg (120x120)"));
    EXPECT_EQ(Caption(2), QStringLiteral("cover.dat (30x20)"));
    // A missing file keeps its row and gets the same placeholder size as an oversized one; the
    // load kind read after selecting tells the two apart.
    EXPECT_EQ(Caption(4), QStringLiteral("gone.png (120x120)"));
    EXPECT_EQ(viewer->List()->iconSize(), QSize(80, 80));
    viewer->SelectImage(1);
    EXPECT_EQ(viewer->LastLoadKind(), TImageLoadKind::TooLarge);
    // The picture tool reads it without the size check.
    EXPECT_EQ(viewer->LoadImage(large, false), TImageLoadKind::Picture);
    // The real size, not the 120 x 120 of the placeholder: the padding behind the JPEG doesn't
    // disturb decoding.
    EXPECT_EQ(viewer->OrgImage().size(), QSize(64, 48));
    viewer->SelectImage(4);
    EXPECT_EQ(viewer->LastLoadKind(), TImageLoadKind::NoData);
}

TEST_F(ImageViewer, BrokenAndHugePicturesGiveAPlaceholderOrIcon)
{
    // Both PNGs declare 400 million pixels, and the second also stops a third of the way through
    // its compressed data.
    const QString huge = MakeHugePng(dir + QStringLiteral("/huge.png"), 20000, 20000, false);
    const QString cut = MakeHugePng(dir + QStringLiteral("/cut.png"), 20000, 20000, true);
    QFile txt(dir + QStringLiteral("/notes.psd"));
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write("not a picture");
    txt.close();
    Show({huge, cut, txt.fileName()});
    ASSERT_EQ(viewer->List()->count(), 3);
    for (int i = 0; i < 3; ++i) {
        viewer->SelectImage(i);
        // Whatever the reader makes of the file, selecting it must leave something to draw, at
        // most 2048 pixels wide.
        EXPECT_FALSE(viewer->OrgImage().isNull()) << i;
        EXPECT_LE(viewer->OrgImage().width(), 2048) << i;
    }
    // Decoded scaled down, or the file's icon when the reader gives up.
    viewer->SelectImage(0);
    EXPECT_TRUE(viewer->LastLoadKind() == TImageLoadKind::Picture || viewer->LastLoadKind() == TImageLoadKind::Icon);
}

TEST_F(ImageViewer, EmbeddedPicturesCanBeOpenedButNotDeleted)
{
    // The folder has to exist before the JPEG is saved into it; mkpath also succeeds when it is
    // already there.
    QDir().mkpath(GetFiledataFolder());
    const QString embedded = MakeJpeg(GetFiledataFolder() + QStringLiteral("/tag.jpg"));
    const QString own = MakeJpeg(dir + QStringLiteral("/own.jpg"));
    Show({embedded, own});
    EXPECT_TRUE(Caption(0).startsWith(QStringLiteral("Eingebettet: \n")));
    viewer->SelectImage(0);
    EXPECT_TRUE(Enabled("acOpen"));
    EXPECT_FALSE(Enabled("acDelete"));
    EXPECT_FALSE(Enabled("acRename"));
    EXPECT_FALSE(Enabled("acMove"));
    // Called directly, past the disabled action: the method itself must refuse an embedded picture
    // and keep both its file and its row.
    viewer->DeleteImage(0);
    EXPECT_TRUE(QFile::exists(embedded));
    EXPECT_EQ(viewer->Count(), 2);
    viewer->SelectImage(1);
    EXPECT_TRUE(Enabled("acDelete"));
    EXPECT_TRUE(Enabled("acDeleteOther"));
    // Keeping only the own picture leaves the embedded one where it is.
    viewer->SetChecked(1, true);
    viewer->DeleteOther(false);
    EXPECT_TRUE(QFile::exists(embedded));
    EXPECT_TRUE(QFile::exists(own));
}

TEST_F(ImageViewer, SaveCheckedWithNothingCheckedAsksFirst)
{
    const QString a = MakeJpeg(dir + QStringLiteral("/a.jpg"));
    const QString b = MakeJpeg(dir + QStringLiteral("/b.jpg"));
    Show({a, b});
    viewer->List()->clearSelection();
    // Clearing the selection can leave a current row behind, so that is removed too and nothing
    // can stand in for a missing check mark.
    viewer->List()->setCurrentRow(-1);
    // No must leave everything as it was: both files stay and the window remains open.
    answers->QueueAnswer(qbNo);
    viewer->SaveChecked();
    ASSERT_EQ(answers->Asked().size(), 1);
    EXPECT_EQ(answers->Asked().first().Text,
              QStringLiteral("Sie haben kein Bild markiert! Möchten Sie wirklich alle Bilder verwerfen?"));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(b));
    // With one checked, the others go and the window closes without asking.
    viewer->SetChecked(1, true);
    viewer->SaveChecked();
    // The list of questions keeps growing, so a count that is still 1 proves that the second call
    // asked nothing.
    EXPECT_EQ(answers->Asked().size(), 1);
    EXPECT_EQ(viewer->Count(), 1);
    // Removing the first picture moves the checked one from row 1 to row 0.
    EXPECT_EQ(viewer->GetImageFile(0), b);
    EXPECT_FALSE(viewer->isVisible());
}

TEST_F(ImageViewer, OpenOfTwentyCheckedOpensSixteenPicturesOnly)
{
    QStringList files;
    // The number is padded to two digits, giving p00.jpg to p19.jpg, so all twenty paths differ.
    for (int i = 0; i < 20; ++i)
        files << MakeJpeg(dir + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 8, 8);
    Show(files);
    viewer->CheckAll(true);
    viewer->Open();
    EXPECT_EQ(opened.size(), 16);
    // Neither executables nor desktop entries nor other files reach the desktop.
    QFile exe(dir + QStringLiteral("/run.jpg"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    // The suffix is that of a picture, so a check of the name alone would let this file through;
    // the execute permission sets it apart.
    exe.setPermissions(exe.permissions() | QFile::ExeOwner);
    EXPECT_FALSE(ImageViewerMayOpen(exe.fileName()));
    EXPECT_FALSE(ImageViewerMayOpen(dir + QStringLiteral("/x.desktop")));
    EXPECT_FALSE(ImageViewerMayOpen(dir + QStringLiteral("/x.sh")));
    EXPECT_TRUE(ImageViewerMayOpen(files.first()));
}

TEST_F(ImageViewer, DeleteAsksAndRenameStaysInItsFolder)
{
    const QString a = MakeJpeg(dir + QStringLiteral("/a.jpg"));
    const QString b = MakeJpeg(dir + QStringLiteral("/b.jpg"));
    Show({a, b});
    viewer->SelectImage(0);
    answers->QueueAnswer(qbNo);
    viewer->Delete();
    EXPECT_EQ(answers->Asked().last().Text, QStringLiteral("Möchten Sie die markierte Datei wirklich löschen?"));
    EXPECT_TRUE(QFile::exists(a));
    // A name that leads out of the folder: the picture must keep its place, and nothing may appear
    // one level up.
    answers->QueueInput(QStringLiteral("../escape.jpg"));
    viewer->Rename();
    EXPECT_TRUE(QFile::exists(a));
    // For a path without a trailing slash, absolutePath() gives the folder that contains dir,
    // which is where the name would lead.
    EXPECT_FALSE(QFile::exists(QFileInfo(dir).absolutePath() + QStringLiteral("/escape.jpg")));
    answers->QueueInput(QStringLiteral("renamed.jpg"));
    viewer->Rename();
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/renamed.jpg")));
    // The row must follow the rename, or later commands on it would use a path that no longer
    // exists.
    EXPECT_EQ(viewer->GetImageFile(0), dir + QStringLiteral("/renamed.jpg"));
    viewer->SelectImage(1);
    answers->QueueAnswer(qbYes);
    viewer->Delete();
    EXPECT_EQ(viewer->Count(), 1);
    EXPECT_EQ(viewer->GetImageFile(0), dir + QStringLiteral("/renamed.jpg"));
}

TEST_F(ImageViewer, CoverDialogOkFollowsTheChecks)
{
    const QString a = MakeJpeg(dir + QStringLiteral("/a.jpg"));
    Show({a}, true);
    // Valid only because Show was called with dialog set to true and so created this type.
    auto* d = static_cast<TImageViewerDialogForm*>(viewer.get());
    EXPECT_EQ(d->GetSettingsSuffix(), QStringLiteral("Dlg"));
    EXPECT_FALSE(d->OkButton()->isEnabled());
    d->SetChecked(0, true);
    // Gives a queued update of the button the chance to run before it is checked.
    QApplication::processEvents();
    EXPECT_TRUE(d->OkButton()->isEnabled());
    EXPECT_EQ(d->CheckedFiles(), QStringList{a});
}

TEST(ImageViewerGeometry, DrawImageScaledKeepsRatioAndLimits)
{
    struct Case {
        int pw, ph, w, h;
        bool enlarge, topLeft;
        QRect picture;
    };
    // Each row gives picture size, area size, the two flags and the expected rectangle. 400 x 100
    // in 80 x 80 scales by 80/400 to 80 x 20 and is centred at (80 - 20) / 2 = 30. 40 x 20 keeps
    // its size unless enlarging is on, when it doubles to 80 x 40 at y = 20. In the last row the
    // area would allow 4000, but each side stops at 2048.
    const Case cases[] = {
        {40, 20, 80, 80, false, false, QRect(20, 30, 40, 20)},  // smaller: own size, centred
        {400, 100, 80, 80, false, false, QRect(0, 30, 80, 20)}, // wide: the width, ratio kept
        {40, 20, 80, 80, true, false, QRect(0, 20, 80, 40)},    // enlarged
        {100, 400, 80, 80, false, true, QRect(0, 0, 20, 80)},   // tall, top-left
        {0, 0, 80, 80, false, false, QRect()},                  // nothing to draw
        {5000, 5000, 4000, 4000, true, true, QRect(0, 0, 2048, 2048)},
    };
    for (const Case& c : cases) {
        const TScaledDrawing d = DrawImageScaledGeometry(c.pw, c.ph, c.w, c.h, c.enlarge, c.topLeft, false);
        EXPECT_EQ(d.Picture, c.picture) << c.pw << "x" << c.ph;
    }
    // Negative offsets must not move the area, which still starts at 0,0, and the target here
    // shrinks to the picture's own 40 x 20.
    const TScaledDrawing r = DrawImageScaledGeometry(40, 20, 80, 80, false, true, true, -5, -5);
    EXPECT_EQ(r.Area, QRect(0, 0, 80, 80));
    EXPECT_EQ(r.TargetSize, QSize(40, 20));
}

TEST(ImageViewerRules, WorkedOnItemsAndCaptions)
{
    // Checked rows take precedence over the current row 0 and come highest first, so removing row
    // 3 doesn't shift row 1.
    EXPECT_EQ(ImageItemsWorkedOn({false, true, false, true}, 0), (QList<int>{3, 1}));
    // With nothing checked the current row is used, and with no current row either, given as -1,
    // there is nothing to work on.
    EXPECT_EQ(ImageItemsWorkedOn({false, false}, 1), QList<int>{1});
    EXPECT_TRUE(ImageItemsWorkedOn({false, false}, -1).isEmpty());
    EXPECT_EQ(ImageItemCaption(QStringLiteral("/a/b.png"), 3, 4, false), QStringLiteral("b.png (3x4)"));
}

} // namespace

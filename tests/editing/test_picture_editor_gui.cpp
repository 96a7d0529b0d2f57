// The picture editor's window side on the offscreen platform: paste from the
// clipboard, drops of files, pictures and links, drags inside the rows and
// from the overview, copy and cut, and opening a picture in the desktop's
// viewer (never a program, script or desktop entry).
#include "../core/test_web_server.h"
#include "PictureFixtures.h"
#include "core/AppFolders.h"
#include "core/ui/RootForm.h"
#include "database/OpenDatabase.h"
#include "editing/ui/FileImageEditForm.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

using namespace picturetest;

namespace {

struct PictureEditorGui : ::testing::Test {
    void SetUp() override
    {
        dir = mmktest::FreshDir(QStringLiteral("piceditgui"));
        ASSERT_TRUE(OpenConnection());
        front = Picture(dir, QStringLiteral("front.png"), Qt::red, 8, 8);
        for (int i = 0; i < 2; ++i) {
            const QString f = Audio(dir, QStringLiteral("%1.mp3").arg(i));
            if (f.isEmpty())
                GTEST_SKIP() << "ffmpeg missing";
            ASSERT_TRUE(Embed(f, {front + QStringLiteral(":3:Cover"),
                                  Picture(dir, QStringLiteral("back%1.jpg").arg(i), QColor(0, 90 * i, 200), 60, 40) + QStringLiteral(":4:Hinten")}));
            files << f;
        }
        form.reset(CreateMmkForm<TFileImageEditForm>());
        for (const QString& f : files)
            form->AddFile(f, -1);
        form->InitView();
        form->OpenWithViewer = [this](const QString& file) {
            opened << file;
            return true;
        };
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        form.reset();
        QApplication::clipboard()->clear();
    }
    // "type|description|differs" per row.
    QStringList Rows() const
    {
        QStringList r;
        for (const TCoverRow& row : form->Model().Rows)
            r << QStringLiteral("%1|%2|%3").arg(row.PictureType).arg(row.Description, row.Differs ? QStringLiteral("lamp") : QStringLiteral("check"));
        return r;
    }
    QStringList TempFiles() const { return QDir(form->Tools().TempFolder).entryList(QDir::Files); }
    QString dir, front;
    QStringList files, opened;
    std::unique_ptr<TFileImageEditForm> form;
};

TEST_F(PictureEditorGui, PasteTakesClipboardPicturesAndFiles)
{
    EXPECT_FALSE(TFileImageEditForm::ClipboardHasPictures());
    QApplication::clipboard()->setText(QStringLiteral("nur Text"));
    EXPECT_FALSE(TFileImageEditForm::ClipboardHasPictures());
    EXPECT_EQ(form->Paste(), 0);

    // A clipboard picture larger than the limits without resizing set
    // (2048 x 2048) arrives shrunk; its temporary files are gone afterwards.
    QImage big(3000, 1000, QImage::Format_RGB32);
    big.fill(Qt::blue);
    QApplication::clipboard()->setImage(big);
    EXPECT_TRUE(TFileImageEditForm::ClipboardHasPictures());
    EXPECT_TRUE(form->acPaste->isEnabled());
    ASSERT_EQ(form->Paste(), 1);
    ASSERT_EQ(form->Model().Rows.size(), 3);
    // (the settings' limits when resizing is on, else 2048 x 2048).
    const TCoverItem& pasted = form->Tools().Distinct.last();
    EXPECT_LE(pasted.Width, 2048);
    EXPECT_NEAR(pasted.Width, pasted.Height * 3, 3) << pasted.Width << "x" << pasted.Height;
    EXPECT_TRUE(TempFiles().isEmpty()) << TempFiles().join(',').toStdString();
    EXPECT_TRUE(form->Model().Modified);

    // A file list: the picture is added (the user's file stays), the text
    // file is counted as a failure in the balloon.
    const QString text = dir + QStringLiteral("/notes.txt");
    QFile(text).open(QIODevice::WriteOnly);
    const QString green = Picture(dir, QStringLiteral("green.png"), Qt::green, 20, 20);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(green), QUrl::fromLocalFile(text)});
    QApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(form->Paste(), 1);
    EXPECT_TRUE(QFileInfo::exists(green));
    EXPECT_EQ(form->Model().Rows.size(), 4);
    EXPECT_TRUE(!form->Balloon->isHidden());
    EXPECT_TRUE(form->BalloonText.contains(QStringLiteral("Ein Bild konnte nicht importiert werden"))) << form->BalloonText.toStdString();
}

TEST_F(PictureEditorGui, DropsFromOutsideInsertAtTheTarget)
{
    const QString green = Picture(dir, QStringLiteral("green.png"), Qt::green, 20, 20);
    const QString yellow = Picture(dir, QStringLiteral("yellow.jpg"), Qt::yellow, 20, 20);
    // Two files dropped on row 2 (lamp) go before it; it and all after it
    // stop differing; the added rows are selected, the first focused.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(green), QUrl::fromLocalFile(yellow)});
    EXPECT_TRUE(form->AcceptsDrop(nullptr, &files, 1));
    EXPECT_EQ(form->DropData(&files, 1, TDropPlace::On), 2);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("3|Cover|check"), QStringLiteral("0||check"), QStringLiteral("0||check"), QStringLiteral("4|Hinten|check")}));
    EXPECT_EQ(form->Rows->currentItem(), form->Rows->topLevelItem(1));
    EXPECT_EQ(form->Rows->selectedItems().size(), 2);
    EXPECT_TRUE(QFileInfo::exists(green)) << "a dropped file of the user stays";

    // Encoded picture bytes (a picture dragged from another program), below
    // the last row: appended; nothing stays in the temporary folders.
    QImage img(30, 30, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    QMimeData picture;
    picture.setData(QStringLiteral("image/png"), png);
    EXPECT_EQ(form->DropData(&picture, 3, TDropPlace::Below), 1);
    EXPECT_EQ(form->Model().Rows.size(), 5);
    EXPECT_TRUE(TempFiles().isEmpty());

    // Text that is no picture: refused with the balloon, nothing changes.
    QMimeData bad;
    bad.setUrls({QUrl::fromLocalFile(dir + QStringLiteral("/nothing.txt"))});
    QFile(dir + QStringLiteral("/nothing.txt")).open(QIODevice::WriteOnly);
    EXPECT_EQ(form->DropData(&bad, 0, TDropPlace::Above), 0);
    EXPECT_EQ(form->Model().Rows.size(), 5);
    EXPECT_TRUE(form->BalloonText.contains(QStringLiteral("Ein Bild konnte nicht importiert werden")));
}

TEST_F(PictureEditorGui, DroppedLinksAreDownloadedFromTheServer)
{
    QImage img(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            img.setPixel(x, y, qRgb(x, y, (x * y) % 256));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    ASSERT_GT(png.size(), 1000);
    webtest::TestHttpServer server([png](const webtest::HttpRequest& r, int fd) {
        if (r.target.startsWith("/cover"))
            webtest::SendAll(fd, webtest::Response(200, png, "Content-Type: image/png\r\n"));
        else
            webtest::SendAll(fd, webtest::Response(200, QByteArray(3000, '<'), "Content-Type: text/html\r\n"));
    });
    ASSERT_TRUE(server.ok());
    const QStringList before = QDir(GetFiledataFolder()).entryList(QDir::Files);
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("http://127.0.0.1:%1/cover.png").arg(server.port()))});
    EXPECT_TRUE(form->AcceptsDrop(nullptr, &link, -1));
    EXPECT_EQ(form->DropData(&link, -1, TDropPlace::Nowhere), 1);
    EXPECT_EQ(form->Model().Rows.size(), 3);
    EXPECT_EQ(form->Tools().Distinct.last().Width, 200);
    EXPECT_EQ(QDir(GetFiledataFolder()).entryList(QDir::Files), before) << "the download is removed once collected";
    // An answer that is no picture: the balloon, no row.
    QMimeData garbage;
    garbage.setText(QStringLiteral("http://127.0.0.1:%1/page.html").arg(server.port()));
    EXPECT_EQ(form->DropData(&garbage, 0, TDropPlace::On), 0);
    EXPECT_EQ(form->Model().Rows.size(), 3);
    EXPECT_TRUE(!form->Balloon->isHidden());
    // A scheme that is not fetched.
    QMimeData file;
    file.setText(QStringLiteral("ftp://127.0.0.1/x.png"));
    EXPECT_EQ(form->DropData(&file, 0, TDropPlace::On), 0);
    EXPECT_TRUE(form->BalloonText.contains(QStringLiteral("http"))) << form->BalloonText.toStdString();
}

TEST_F(PictureEditorGui, DragsInsideTheRowsAndFromTheOverview)
{
    // Overview picture 0 (the front) dropped below row 2: a new third row
    // with the front's type and description... of the distinct picture.
    ASSERT_EQ(form->Overview->count(), 3);
    form->DropOverview(0, 1, TDropPlace::Below);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("3|Cover|check"), QStringLiteral("4|Hinten|check"), QStringLiteral("3|Cover|check")}));
    // Dropped on row 1: the row takes the picture, keeps type and description.
    form->DropOverview(2, 0, TDropPlace::On);
    EXPECT_EQ(form->Model().Rows[0].MD5, form->Tools().Distinct.at(2).MD5);
    EXPECT_EQ(form->Model().Rows[0].PictureType, 3);
    // The selected first row dragged below the last one.
    form->Rows->clearSelection();
    form->Rows->topLevelItem(0)->setSelected(true);
    EXPECT_FALSE(form->AcceptsDrop(form->Rows, nullptr, 0)) << "not onto itself";
    EXPECT_TRUE(form->AcceptsDrop(form->Rows, nullptr, 2));
    form->DropRows(2, TDropPlace::Below);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("4|Hinten|check"), QStringLiteral("3|Cover|check"), QStringLiteral("3|Cover|check")}));
    EXPECT_EQ(form->Model().Rows[2].MD5, form->Tools().Distinct.at(2).MD5);
    EXPECT_EQ(form->Rows->currentItem(), form->Rows->topLevelItem(2));
}

TEST_F(PictureEditorGui, CopyCutAndOpenInViewer)
{
    form->Rows->setCurrentItem(form->Rows->topLevelItem(0));
    ASSERT_TRUE(form->CopyToClipboard(false));
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(8, 8));
    form->Overview->setCurrentRow(1);
    ASSERT_TRUE(form->CopyToClipboard(true));
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(60, 40));
    // Cut from the rows removes the focused row.
    form->Rows->setCurrentItem(form->Rows->topLevelItem(0));
    form->Rows->topLevelItem(0)->setSelected(true);
    form->Cut(false);
    EXPECT_EQ(form->Model().Rows.size(), 1);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(8, 8));

    // The viewer gets the cached copy as one argument; a picture whose name
    // is a desktop entry is never opened.
    ASSERT_TRUE(form->OpenPicture(0));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), form->Tools().Distinct.at(0).CacheFile);
    const QString disguised = dir + QStringLiteral("/evil.desktop");
    ASSERT_TRUE(QFile::rename(Picture(dir, QStringLiteral("evil.png"), Qt::black, 9, 9), disguised));
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(disguised)});
    EXPECT_EQ(form->DropData(&drop, -1, TDropPlace::Nowhere), 0) << "no picture extension";
    ASSERT_NE(form->Tools().AddCoverFile(disguised), nullptr);
    const int index = form->Tools().IndexOf(TCoverTools::FileMD5(disguised));
    EXPECT_FALSE(form->OpenPicture(index));
    EXPECT_EQ(opened.size(), 1);
}

TEST(PictureEditorViewer, OnlyPlainPictureFilesOpen)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("viewer"));
    struct Case {
        const char* name;
        bool executable;
        bool opens;
    } cases[] = {{"a.png", false, true},  {"b.JPG", false, true},    {"c.png", true, false},  {"d.desktop", false, false},
                 {"e.sh", false, false},  {"f.exe", false, false},   {"g.m3u", false, false}, {"h", false, false}};
    for (const Case& c : cases) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        if (c.executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        EXPECT_EQ(TFileImageEditForm::MayOpenInViewer(path), c.opens) << c.name;
    }
    EXPECT_FALSE(TFileImageEditForm::MayOpenInViewer(dir + QStringLiteral("/missing.png")));
}

} // namespace

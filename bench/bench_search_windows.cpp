// The search and file windows offscreen over the generated library of
// 100,000 titles (8,000 albums, 2,000 artists):
//   keystroke to visible pop-up: prefixes of 200 names (a fifth artists, a
//   fifth albums, the rest titles) typed from the second letter on, each
//   time from the box's text change through the lookup thread, the pop-up's
//   rows, ShowResults and the first paint (median, 99th percentile, worst);
//   the viewer's thumbnails of 100 JPEG pictures of 1 to 3 MB (list filled
//   and every thumbnail drawn), beside decoding the same files alone;
//   the file-system view of the whole library: reading the files, building
//   the folder tree, and the panel's tree and first folder list.
//   bench_search_windows [--titles N] [--names N] [--pictures N]
#include "BenchFiles.h"
#include "BenchLibrary.h"

#include "database/Connection.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "explorer/FileSystemView.h"
#include "explorer/LookupTools.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/FileSystemViewPanel.h"
#include "explorer/ui/ImageViewerForm.h"
#include "explorer/ui/SearchBox.h"
#include "explorer/ui/SearchResultPopupForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

void Percentiles(const char* what, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double p) { return ms[std::min(ms.size() - 1, size_t(double(ms.size()) * p))]; };
    std::printf("%-40s %6zu keystrokes  median %7.2f ms  p99 %7.2f ms  worst %7.2f ms\n", what, ms.size(), at(0.5), at(0.99), ms.back());
}

// The main window's part of the search as far as the pop-up needs it.
class TBenchHost : public TSearchPopupHost {
public:
    TSearchBox Box;
    TSearchBox* SearchBox() override { return &Box; }
    void FocusSearchBox() override {}
};

// A picture of about the given size in bytes: noise compresses badly, so
// the JPEG's size follows its pixel count.
QImage NoisePicture(int side, quint32 seed)
{
    QImage img(side, side, QImage::Format_RGB32);
    QRandomGenerator g(seed);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xff000000u | (g.generate() & 0x00ffffffu);
    }
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on every pop-up are no figures.
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    QApplication app(argc, argv);
    int titles = 100000, names = 200, pictures = 100;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--titles"))
            titles = std::max(1000, args.value(++i).toInt());
        else if (args[i] == QLatin1String("--names"))
            names = std::max(5, args.value(++i).toInt());
        else if (args[i] == QLatin1String("--pictures"))
            pictures = std::max(1, args.value(++i).toInt());
    }
    std::unique_ptr<QTemporaryDir> home(bench::MakeHome(QStringLiteral("mmkbench-searchwin-XXXXXX")));
    if (!bench::OpenLibrary()) {
        std::fprintf(stderr, "bench_search_windows: the library could not be opened\n");
        return 1;
    }
    const QString music = home->path() + QStringLiteral("/music");
    // The rows go in one transaction, not one commit each.
    if (sqlite3_get_autocommit(GlobalConnection->Handle()))
        GlobalConnection->StartTransaction();
    bench::FillLibrary(titles, titles / 12, titles / 50, music);
    GlobalConnection->Execute(QStringLiteral("ANALYZE"));
    GlobalConnection->CommitTrans();
    auto settings = std::make_unique<TSettings>();
    ListLoadingSuspended = false;

    // ---- keystroke to visible pop-up ------------------------------------------------------------
    {
        QStringList typed;
        const int fifth = names / 5, rest = names - 2 * fifth;
        QStringList all = bench::Column("select ArtistName from artist where main = 1 order by artistid");
        for (int i = 0; i < fifth; ++i)
            typed << all.value(i * int(all.size()) / fifth);
        all = bench::Column("select AlbumName from album where main = 1 order by albumid");
        for (int i = 0; i < fifth; ++i)
            typed << all.value(i * int(all.size()) / fifth);
        all = bench::Column("select TrackName from title where main = 1 order by trackid");
        for (int i = 0; i < rest; ++i)
            typed << all.value(i * int(all.size()) / rest);
        all.clear();

        QElapsedTimer t;
        t.start();
        auto handler = std::make_unique<TLookupHandler>();
        LookupHandler = handler.get();
        handler->BuildIndex();
        std::printf("type-ahead index: %.2f s for %d titles\n", t.elapsed() / 1000.0, titles);

        TBenchHost host;
        host.Box.resize(300, 24);
        host.Box.show();
        TSearchResultPopupForm popup(&host, nullptr);
        std::vector<double> shown, empty;
        for (const QString& name : std::as_const(typed)) {
            for (int n = 2; n <= std::min<int>(int(name.size()), 24); ++n) {
                const QString text = name.left(n);
                bool done = false;
                t.restart();
                handler->StartLookup(text, [&] {
                    popup.ClearResults();
                    popup.Rows().FillFromLookup(*handler);
                    if (popup.Rows().Count() > 0) {
                        popup.PlaceBelow(&host.Box);
                        popup.ShowResults();
                        popup.repaint();
                    } else {
                        popup.hide();
                    }
                    done = true;
                });
                while (!done)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                (popup.isVisible() ? shown : empty).push_back(t.nsecsElapsed() / 1e6);
            }
        }
        Percentiles("keystroke to visible pop-up", shown);
        Percentiles("keystroke without results (pop-up hidden)", empty);
        popup.hide();
        handler->StopLookupThread();
        LookupHandler = nullptr;
    }

    // ---- the viewer's thumbnails ------------------------------------------------------------------
    {
        const QString dir = home->path() + QStringLiteral("/pictures");
        QDir().mkpath(dir);
        QStringList files;
        qint64 bytes = 0;
        for (int i = 0; i < pictures; ++i) {
            // 1000 to 1700 pixels square of noise: about 1 to 3 MB as JPEG.
            const int side = 1000 + (i * 700) / std::max(1, pictures - 1);
            const QString f = dir + QStringLiteral("/p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
            NoisePicture(side, quint32(i + 1)).save(f, "JPEG", 92);
            files << f;
            bytes += QFileInfo(f).size();
        }
        std::printf("pictures: %d files, %.1f MB together (%.2f MB each on average)\n", pictures, bytes / 1e6, bytes / 1e6 / pictures);
        QElapsedTimer t;
        t.start();
        for (const QString& f : std::as_const(files)) {
            QImageReader r(f);
            r.read();
        }
        std::printf("%-40s %8.1f ms\n", "decoding the pictures alone", t.nsecsElapsed() / 1e6);
        TImageViewerForm viewer;
        viewer.resize(900, 600);
        t.restart();
        for (const QString& f : std::as_const(files))
            viewer.AddImageFile(f);
        viewer.show();
        viewer.FillList();
        viewer.List()->repaint();
        QCoreApplication::processEvents();
        std::printf("%-40s %8.1f ms  (%d thumbnails)\n", "viewer: list of thumbnails shown", t.nsecsElapsed() / 1e6, viewer.List()->count());
    }

    // ---- the file-system view -----------------------------------------------------------------------
    {
        QElapsedTimer t;
        t.start();
        TFileSystemView view;
        // The view fills the explorer's title list; here a list of its own.
        TVirtualTree list;
        view.SetList(&list);
        view.FillTreeView();
        const double fill = t.nsecsElapsed() / 1e6;
        int folders = 0;
        std::function<void(const TFsNode*)> count = [&](const TFsNode* n) {
            for (const auto& c : n->Children) {
                ++folders;
                count(c.get());
            }
        };
        count(view.RootNode());
        std::printf("%-40s %8.1f ms  (%d folders)\n", "file-system view: files read, tree built", fill, folders);
        t.restart();
        TFileSystemViewPanel panel(&view);
        panel.resize(1200, 800);
        panel.show();
        QCoreApplication::processEvents();
        std::printf("%-40s %8.1f ms  (%d folders)\n", "file-system view: panel shown", t.nsecsElapsed() / 1e6, folders);
        t.restart();
        // The music folder: the first that holds more than one folder.
        const TFsNode* n = view.RootNode();
        while (n && n->Children.size() == 1)
            n = n->Children.front().get();
        // The generated files need not exist, their folder must.
        if (n)
            QDir().mkpath(n->Path);
        panel.ShowFolder(n ? n->Path : QString());
        std::printf("%-40s %8.1f ms  (%d files listed)\n", "file-system view: music folder listed", t.nsecsElapsed() / 1e6,
                    int(list.Root()->Children.size()));
        // With the titles of the sub-folders: the whole library in one list.
        t.restart();
        panel.SetShowChildren(true);
        std::printf("%-40s %8.1f ms  (%d files listed)\n", "file-system view: whole library listed", t.nsecsElapsed() / 1e6,
                    int(list.Root()->Children.size()));
    }
    settings.reset();
    bench::CloseLibrary();
    return 0;
}

// The path dialogs in "mmkcli gui".
//
// Windows: TChangePlaylistPathForm FILE…   the playlist path dialog over the files
//          (the manager opens it with "action acChangePath")
// Dumps:   path-preview                    preview|OLD|NEW|EXISTS per row of either
//                                          path dialog, then result|TEXT when a run ended
//          path-marks                      marks|ROW|OLDMARK|NEWMARK per row of the preview
//                                          as painted: each mark is the number of pixel
//                                          columns from the cell's left edge that hold the
//                                          light red (old) or light green (new) fill, 0 none
#include "CliEngine.h"
#include "CliRegistry.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "player/ui/ChangePlaylistPathForm.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>

MMK_GUI_WINDOW("TChangePlaylistPathForm", "FILE…", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    CliNeedArgs(a, 1, "FILE…");
    run.NeedLibrary();
    InitLanguage();
    QStringList files;
    for (const QString& f : a)
        files << QFileInfo(f).absoluteFilePath();
    auto* f = CreateMmkForm<TChangePlaylistPathForm>();
    f->SetPlaylists(files);
    f->setAttribute(Qt::WA_DeleteOnClose);
    return f;
});

MMK_GUI_DUMP("path-preview", "", [](const QStringList&, TGuiRun& run) {
    TChangeLibPathForm* f = OpenWindowOf<TChangeLibPathForm>(run, "no path dialog");
    for (const TChangeLibPathForm::TPreviewRow& r : f->PreviewRows())
        run.Out.row({QStringLiteral("preview"), r.Old, r.New, r.Exists ? QStringLiteral("1") : QStringLiteral("0")});
    if (!f->ResultText().isEmpty())
        run.Out.row({QStringLiteral("result"), f->ResultText()});
});

namespace {

// How far from the cell's left edge the fill of that colour reaches: the
// last pixel column of the cell that holds it, counted from its left edge
// (0 when no pixel has it).
int MarkExtent(const QImage& image, const QRect& cell, QRgb colour)
{
    int extent = 0;
    for (int x = cell.left(); x <= cell.right() && x < image.width(); ++x)
        for (int y = cell.top(); y <= cell.bottom() && y < image.height(); ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                extent = x - cell.left() + 1;
                break;
            }
    return extent;
}

} // namespace

MMK_GUI_DUMP("path-marks", "", [](const QStringList&, TGuiRun& run) {
    TChangeLibPathForm* f = OpenWindowOf<TChangeLibPathForm>(run, "no path dialog");
    QTreeWidget* view = f->Preview;
    const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = view->topLevelItem(i);
        auto cell = [&](int column) {
            const QRect r = view->visualItemRect(item);
            const int left = view->header()->sectionViewportPosition(column);
            const QRect c(left, r.top(), view->header()->sectionSize(column), r.height());
            return QRect(int(c.left() * ratio), int(c.top() * ratio), int(c.width() * ratio), int(c.height() * ratio));
        };
        run.Out.row({QStringLiteral("marks"), QString::number(i), QString::number(MarkExtent(image, cell(0), qRgb(0xFF, 0xC8, 0xC8))),
                     QString::number(MarkExtent(image, cell(1), qRgb(0xC8, 0xFF, 0xC8)))});
    }
});

// The search box and its result pop-up in the main window:
//   gui … type TEXT [WIDGET]   types TEXT character by character
//   gui … lookupwait           waits (up to 10 s) for the index and the last lookup
//   gui … dump popup           "popup|VISIBLE|ROWS", then the pop-up's
//                              "group|CAPTION" and "row|KIND|DISPLAY|SUB|DIRECT|FOCUSED"
//   gui … dump searchbox       "searchbox|TEXT|ACTIVE|HINT|LOOKUPMODE|FOCUS"
//   gui … searchclick glyph|text   a left click on the box's glyph or text
//   gui … dump fonts           "fonts|FAMILIES|FAMILY|INK": the font families Qt
//                              found, the window font and the dark pixels of a
//                              sample text drawn with it (0: text comes out blank)
// and the box's rules:
//   mmkcli call SearchGlyphSize BUTTONW BUTTONH BOXHEIGHT
//   mmkcli call CompleteMultiItem TEXT ITEM…
#include "CliRegistry.h"
#include "CliEngine.h"
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "explorer/SearchBoxRules.h"
#include "explorer/ui/SearchBox.h"
#include "explorer/ui/SearchResultPopupForm.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainSearch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>

using CliEngine::Bit;

namespace {


TMainSearch* searchOf(TGuiRun& run)
{
    TMainSearch* s = GuiMainForm(run)->Search();
    if (!s)
        throw CliError(QStringLiteral("the main window has no search box"));
    return s;
}

} // namespace

MMK_CLI_CALL("SearchGlyphSize", "BUTTONW BUTTONH BOXHEIGHT", [](const QStringList& a, CliOut& o) {
    const int size = SearchGlyphSize(int(CliIntArg(a, 0, "button width")), int(CliIntArg(a, 1, "button height")),
                                     int(CliIntArg(a, 2, "box height")));
    o.result((long long)size);
    o.out(QStringLiteral("list"), QString::number(SearchGlyphListSize(size)));
});

MMK_CLI_CALL("CompleteMultiItem", "TEXT ITEM…", [](const QStringList& a, CliOut& o) {
    const TMultiCompletion c = CompleteMultiItem(a.mid(1), CliArg(a, 0, "text"));
    o.result(c.Text);
    o.out(QStringLiteral("found"), Bit(c.Found));
    o.out(QStringLiteral("selstart"), QString::number(c.SelStart));
    o.out(QStringLiteral("item"), QString::number(c.ItemIndex));
});

MMK_GUI_STEP("type", "TEXT [WIDGET]", [](const QStringList& a, TGuiRun& run) {
    QWidget* target = a.size() > 1 ? run.NeedWidget(a.at(1)) : QApplication::focusWidget();
    if (!target)
        throw CliError(QStringLiteral("no widget to type into"));
    for (const QChar c : CliArg(a, 0, "text")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
    QApplication::processEvents();
});

MMK_GUI_STEP("lookupwait", "", [](const QStringList&, TGuiRun& run) {
    TMainSearch* s = searchOf(run);
    QElapsedTimer t;
    t.start();
    while ((!s->IndexReady() || s->LookupPending()) && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    if (!s->IndexReady())
        throw CliError(QStringLiteral("the type-ahead index is not ready"));
});

MMK_GUI_STEP("searchclick", "glyph|text", [](const QStringList& a, TGuiRun& run) {
    TSearchBox* box = searchOf(run)->SearchBox();
    const bool glyph = CliArg(a, 0, "where") == QLatin1String("glyph");
    box->HandleClick(glyph ? box->lineEdit()->width() - 4 : 4);
    QApplication::processEvents();
});

MMK_GUI_DUMP("popup", "", [](const QStringList&, TGuiRun& run) {
    TSearchResultPopupForm* p = searchOf(run)->Popup();
    run.Out.row({QStringLiteral("popup"), Bit(p && p->isVisible()), QString::number(p ? p->Rows().Count() : 0)});
    if (!p)
        return;
    for (const QString& line : p->DumpLines())
        run.Out.row({line});
});

MMK_GUI_DUMP("searchbox", "", [](const QStringList&, TGuiRun& run) {
    TSearchBox* box = searchOf(run)->SearchBox();
    const QWidget* focus = QApplication::focusWidget();
    QString where = focus ? focus->objectName() : QString();
    if (focus == box || focus == box->lineEdit())
        where = QStringLiteral("SearchBox");
    run.Out.row({QStringLiteral("searchbox"), box->currentText(), Bit(box->SearchActive()), Bit(box->HintVisible()),
                 Bit(box->LookupMode), where});
});

// The whole screen with every window on it (the pop-up is a window of its
// own, which "shot" does not see): imagemagick's import under Xvfb.
MMK_GUI_STEP("screen", "FILE.png", [](const QStringList& a, TGuiRun&) {
    QApplication::processEvents();
    QProcess p;
    p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), CliArg(a, 0, "file")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        throw CliError(QStringLiteral("import failed: %1").arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
});

MMK_GUI_DUMP("fonts", "", [](const QStringList&, TGuiRun& run) {
    QImage img(200, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setFont(QApplication::font());
        p.setPen(Qt::black);
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Melomark ÄÖÜ"));
    }
    int ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ink += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
    run.Out.row({QStringLiteral("fonts"), QString::number(QFontDatabase::families().size()), QApplication::font().family(),
                 QString::number(ink)});
});

// What a user would see cut or covered in the current window:
//
//   dump clipped [pages]   "clipped|CLASS|NAME|TEXT|NEEDED|GIVEN" for every
//                   shown label, check box, radio button and push button whose
//                   text needs more width than the control has (word-wrapped
//                   labels and empty texts left out), and
//                   "clipped|CLASS|NAME|TEXT|WxH|WxH|by CONTAINER" for one that
//                   a container (a group box, a page, the window) cuts off: its
//                   size and the part of it that shows; with "pages" also on the
//                   pages of wizards and tab controls that are not shown now
//   dump overlaps [pages]  "overlap|A|B" for every two shown controls of one
//                   parent that cover each other by more than the rounding of
//                   a scaled design (bevels and size grips left out; a control
//                   is named by its object name, else by its class and text)
//   dump toplevels  "toplevel|CLASS|NAME|TITLE" for every window shown
#include "CliText.h"
#include "GuiDriver.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeGrip>
#include <QStackedWidget>

namespace {

QString layoutCheckName(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(w->metaObject()->className()), text);
}

// Only what shows text on one line can be cut.
bool layoutCheckCanBeCut(const QWidget* w, QString& text)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->textFormat() == Qt::RichText || !l->pixmap().isNull())
            return false;
        text = l->text();
        return !text.trimmed().isEmpty() && !text.contains(QLatin1Char('<'));
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) || qobject_cast<const QPushButton*>(w)) {
        text = static_cast<const QAbstractButton*>(w)->text();
        return !text.trimmed().isEmpty();
    }
    return false;
}

// Shown within the window; with pages, also on the pages of stacked widgets
// (wizard pages, tab pages) that are not the current one.
bool layoutCheckVisible(const QWidget* w, const QWidget* window, bool pages)
{
    if (!pages)
        return w->isVisibleTo(window);
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (p->isHidden() && !qobject_cast<const QStackedWidget*>(p->parentWidget()))
            return false;
    return true;
}

// The controls the user sees (or would see on their page), not empty.
QList<QWidget*> layoutCheckShown(QWidget* window, bool pages)
{
    QList<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (layoutCheckVisible(w, window, pages) && w->width() > 0 && w->height() > 0 && !w->objectName().startsWith(QLatin1String("qt_")))
            shown << w;
    return shown;
}

// Bevels and grips lie under or over the controls by design.
bool layoutCheckDecoration(const QWidget* w)
{
    return qstrcmp(w->metaObject()->className(), "QFrame") == 0 || qobject_cast<const QSizeGrip*>(w);
}

// The container that cuts a control off by more than the rounding of a
// scaled design, or nullptr; the part of the control that shows comes back in
// shows. What a scroll area holds is scrolled to, not cut.
QWidget* layoutCheckCutBy(QWidget* w, QWidget* window, QRect& shows)
{
    shows = QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    QWidget* cutBy = nullptr;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* scroll = qobject_cast<QAbstractScrollArea*>(p->parentWidget()); scroll && scroll->viewport() == p)
            return nullptr;
        const QRect inside = QRect(p == window ? QPoint(0, 0) : p->mapTo(window, QPoint(0, 0)), p->size());
        const QRect before = shows;
        shows = shows.intersected(inside);
        if (shows != before && !cutBy && (before.width() - shows.width() >= 3 || before.height() - shows.height() >= 3))
            cutBy = p;
        if (p == window)
            break;
    }
    return cutBy;
}

QWidget* layoutCheckWindow(TGuiRun& run)
{
    QWidget* w = run.Window();
    if (!w)
        throw CliError(QStringLiteral("no window is open"));
    return w;
}

} // namespace

MMK_GUI_DUMP("clipped", "[pages]", [](const QStringList& a, TGuiRun& run) {
    QWidget* window = layoutCheckWindow(run);
    for (QWidget* w : layoutCheckShown(window, a.value(0) == QLatin1String("pages"))) {
        QString text;
        if (!layoutCheckCanBeCut(w, text))
            continue;
        // A layout that shrinks a control below its text cuts it as surely
        // as a fixed geometry does. A push button's hint holds the style's
        // smallest button width besides its text: only the text counts.
        int needed = w->sizeHint().width();
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            needed = b->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 8;
            if (!b->icon().isNull())
                needed += b->iconSize().width() + 4;
        }
        if (needed > w->width())
            run.Out.row({QStringLiteral("clipped"), QString::fromLatin1(w->metaObject()->className()), layoutCheckName(w),
                         text.simplified(), QString::number(needed), QString::number(w->width())});
        QRect shows;
        if (QWidget* cutBy = layoutCheckCutBy(w, window, shows)) {
            auto size = [](const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
            run.Out.row({QStringLiteral("clipped"), QString::fromLatin1(w->metaObject()->className()), layoutCheckName(w),
                         text.simplified(), size(w->size()), size(shows.size()), QStringLiteral("by ") + layoutCheckName(cutBy)});
        }
    }
});

MMK_GUI_DUMP("overlaps", "[pages]", [](const QStringList& a, TGuiRun& run) {
    QWidget* window = layoutCheckWindow(run);
    const QList<QWidget*> shown = layoutCheckShown(window, a.value(0) == QLatin1String("pages"));
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i];
            QWidget* b = shown[j];
            // Only siblings can cover each other; a group box holds its
            // controls and frames the others of its parent; the pages of a
            // stacked widget take turns.
            if (a->parentWidget() != b->parentWidget() || qobject_cast<QGroupBox*>(a) || qobject_cast<QGroupBox*>(b)
                || qobject_cast<QStackedWidget*>(a->parentWidget()) || layoutCheckDecoration(a) || layoutCheckDecoration(b))
                continue;
            // A pixel or two is the rounding of scaled designs, not a cover.
            const QRect both = a->geometry().intersected(b->geometry());
            if (both.width() >= 3 && both.height() >= 3)
                run.Out.row({QStringLiteral("overlap"), layoutCheckName(a), layoutCheckName(b)});
        }
});

// "toplevel|CLASS|NAME|TITLE" for every window the user sees: what a command
// opened beside the main window, modal or not.
MMK_GUI_DUMP("toplevels", "", [](const QStringList&, TGuiRun& run) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->windowTitle().isEmpty())
            run.Out.row({QStringLiteral("toplevel"), QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                         w->windowTitle().simplified()});
});

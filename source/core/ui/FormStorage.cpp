#include "core/ui/FormStorage.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"

#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

namespace {
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kState = QStringLiteral("WindowState");
} // namespace

TFormStorage::TFormStorage(QWidget* form) : m_form(form) {}

QString TFormStorage::Section() const
{
    return QStringLiteral("Storage/") + GetFormStorageName(m_form ? m_form->objectName() : QString());
}

void TFormStorage::SavePlacement()
{
    if (!m_form || !Active)
        return;
    const QString s = Section();
    // A maximised or minimised window keeps its normal bounds for the next run.
    QRect g = (m_form->isMaximized() || m_form->isMinimized()) && m_form->normalGeometry().isValid()
                  ? m_form->normalGeometry()
                  : m_form->geometry();
    // What is stored opens on a screen with its title bar visible.
    g = FitRectOntoArea(g, WindowFrameMargins(m_form, m_form->parentWidget()), AvailableAreaFor(g), QSize(), false);
    RegistryWriteInteger(s, kLeft, g.left());
    RegistryWriteInteger(s, kTop, g.top());
    RegistryWriteInteger(s, kWidth, g.width());
    RegistryWriteInteger(s, kHeight, g.height());
    RegistryWriteInteger(s, kState, m_form->isMaximized() ? 2 : (m_form->isMinimized() ? 1 : 0));
}

bool TFormStorage::RestorePlacement()
{
    if (!m_form || !Active)
        return false;
    const QString s = Section();
    if (!RegistryValueExists(s, kWidth) || !RegistryValueExists(s, kHeight))
        return false;
    const QRect r(RegistryReadIntegerDefault(s, kLeft, 0), RegistryReadIntegerDefault(s, kTop, 0),
                  RegistryReadIntegerDefault(s, kWidth, 0), RegistryReadIntegerDefault(s, kHeight, 0));
    const int state = RegistryReadIntegerDefault(s, kState, 0);
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect area = primary ? primary->availableGeometry() : QRect(0, 0, 1024, 768);
    const bool sizeUsable = r.width() > 0 && r.height() > 0 && r.width() <= 4 * qMax(area.width(), 1) &&
                            r.height() <= 4 * qMax(area.height(), 1);
    if (!sizeUsable || !IsRectOnSomeScreen(r)) {
        WriteLog("TFormStorage", LOG_WARN,
                 QStringLiteral("Stored placement of %1 (%2, %3, %4 x %5) lies off every screen; window centred")
                     .arg(m_form->objectName())
                     .arg(r.left())
                     .arg(r.top())
                     .arg(r.width())
                     .arg(r.height()));
        QRect g = m_form->geometry();
        g.moveCenter(area.center());
        m_form->move(g.topLeft());
        return false;
    }
    const QSize minS = m_form->minimumSize(), maxS = m_form->maximumSize();
    QRect g(r.topLeft(), QSize(qBound(minS.width(), r.width(), maxS.width()), qBound(minS.height(), r.height(), maxS.height())));
    const QMargins frame = WindowFrameMargins(m_form, m_form->parentWidget());
    if (!TitleBarReachable(g, frame)) {
        WriteLog("TFormStorage", LOG_WARN,
                 QStringLiteral("Stored placement of %1 (%2, %3) has its title bar off every screen; window centred")
                     .arg(m_form->objectName())
                     .arg(r.left())
                     .arg(r.top()));
        const int title = frame.top() > 0 ? frame.top() : kAssumedTitleBarHeight;
        g.moveCenter(area.center());
        if (g.top() - title < area.top())
            g.moveTop(area.top() + title);
    }
    m_form->setGeometry(g);
    // A placement stored on another screen, or before the layout grew, is
    // brought onto this screen and up to the layout's size.
    FitWindowOntoScreen(m_form, ShrinkToScreen);
    if (state == 2)
        m_form->setWindowState(m_form->windowState() | Qt::WindowMaximized);
    return true;
}

QRect FitRectOntoArea(const QRect& client, const QMargins& frame, const QRect& area, const QSize& minimum, bool shrink)
{
    if (!area.isValid())
        return client;
    // The room the client area may take inside the frame.
    const QRect room = area.marginsRemoved(frame);
    QRect r = client;
    // Never smaller than the layout needs where the screen has room for it;
    // with shrink never larger than the screen either.
    int w = qMax(r.width(), qMin(minimum.width(), room.width()));
    int h = qMax(r.height(), qMin(minimum.height(), room.height()));
    if (shrink) {
        w = qMin(w, room.width());
        h = qMin(h, room.height());
    }
    r.setSize(QSize(qMax(w, 1), qMax(h, 1)));
    if (r.right() > room.right())
        r.moveRight(room.right());
    if (r.bottom() > room.bottom())
        r.moveBottom(room.bottom());
    if (r.left() < room.left())
        r.moveLeft(room.left());
    if (r.top() < room.top())
        r.moveTop(room.top());
    return r;
}

QMargins WindowFrameMargins(const QWidget* window, const QWidget* over)
{
    auto marginsOf = [](const QWidget* w) {
        const QWidget* top = w ? w->window() : nullptr;
        if (!top || !top->isVisible())
            return QMargins();
        const QRect frame = top->frameGeometry(), client = top->geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
    };
    const QMargins own = marginsOf(window);
    if (!own.isNull())
        return own;
    return marginsOf(over);
}

QRect AvailableAreaFor(const QRect& rect)
{
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->geometry().intersected(rect);
        const qint64 a = qint64(common.width()) * common.height();
        if (a > bestArea) {
            bestArea = a;
            best = s;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

void FitWindowOntoScreen(QWidget* window, bool shrink)
{
    if (!window || !window->isWindow())
        return;
    const QSize minimum = window->layout() ? window->minimumSizeHint() : window->minimumSize();
    const QRect client = window->geometry();
    const QRect fitted = FitRectOntoArea(client, WindowFrameMargins(window, window->parentWidget()), AvailableAreaFor(client),
                                         minimum.expandedTo(window->minimumSize()), shrink);
    if (fitted != client)
        window->setGeometry(fitted);
}

TFormStorage* CreateFormStorage(QWidget* form)
{
    return new TFormStorage(form);
}

int GetMonitorIndexAt(int x, int y)
{
    const auto screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i)
        if (screens[i]->geometry().contains(x, y))
            return i;
    return 0;
}

bool TitleBarReachable(const QRect& client, const QMargins& frame)
{
    // A frame without a title bar (a thin border) counts when it shows whole.
    const int height = frame.top() > 0 ? frame.top() : kAssumedTitleBarHeight;
    const QRect bar(client.left() - frame.left(), client.top() - height, client.width() + frame.left() + frame.right(), height);
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->availableGeometry().intersected(bar);
        if (common.width() >= 48 && common.height() >= qMin(8, height))
            return true;
    }
    return false;
}

bool IsRectOnSomeScreen(const QRect& r)
{
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->geometry().intersected(r);
        if (common.width() >= 48 && common.height() >= 24)
            return true;
    }
    return false;
}

void SetFormInputEnabled(QWidget* form, bool enable, QList<QPointer<QObject>>& stateObjects, QList<int>& state,
                         QWidget* keep)
{
    if (!form)
        return;
    auto elements = [&]() {
        QList<QObject*> out;
        if (auto* bar = form->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
            for (QAction* a : bar->actions())
                out << a;
        for (QObject* o : form->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !qobject_cast<QMenuBar*>(w))
                out << w;
        for (QAction* a : form->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
            out << a;
        return out;
    };
    auto isEnabled = [](QObject* o) {
        if (auto* w = qobject_cast<QWidget*>(o))
            return w->isEnabledTo(w->parentWidget());
        if (auto* a = qobject_cast<QAction*>(o))
            return a->isEnabled();
        return true;
    };
    auto setEnabled = [](QObject* o, bool on) {
        if (auto* w = qobject_cast<QWidget*>(o))
            w->setEnabled(on);
        else if (auto* a = qobject_cast<QAction*>(o))
            a->setEnabled(on);
    };
    auto enableChain = [&](QWidget* w) {
        for (QWidget* p = w; p && p != form; p = p->parentWidget())
            p->setEnabled(true);
    };
    if (!enable) {
        if (keep) {
            enableChain(keep);
            keep->show();
            keep->setFocus();
        }
        stateObjects.clear();
        state.clear();
        stateObjects << QPointer<QObject>(form->focusWidget());
        state << 0;
        for (QObject* o : elements()) {
            try {
                const bool on = isEnabled(o);
                stateObjects << QPointer<QObject>(o);
                state << (on ? -1 : 0);
                bool isKeep = (o == keep);
                if (!isKeep && keep)
                    if (auto* w = qobject_cast<QWidget*>(o); w && w->isAncestorOf(keep))
                        isKeep = true;
                if (!isKeep)
                    setEnabled(o, false);
            } catch (...) {
                LogCaught();
            }
        }
        if (keep)
            enableChain(keep);
        return;
    }
    QPointer<QObject> active = stateObjects.isEmpty() ? nullptr : stateObjects.first();
    if (stateObjects.isEmpty()) {
        for (QObject* o : elements())
            setEnabled(o, true);
    } else {
        for (int i = 1; i < stateObjects.size() && i < state.size(); ++i) {
            if (stateObjects[i])
                setEnabled(stateObjects[i], state[i] != 0);
        }
    }
    if (auto* w = qobject_cast<QWidget*>(active.data()); w && w->isVisible())
        w->setFocus();
    stateObjects.clear();
    state.clear();
}

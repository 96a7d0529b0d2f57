// A second program for the tests on a real X server: files listed in a
// frameless window at a given place of the screen, each row dragged out as a
// file manager offers it (a file list, text/uri-list).
//
//   mmk_dragsource X Y FILE…
//
// Prints "dragrow|ROW|X|Y" (each row's centre on the screen) once the window
// shows, "dragaction|ACTION" each time the window under the pointer answers
// a drag (copy, move, link, none) and "dragged|N|ACTION" when a drag ended.
// It runs until it is ended: the program a drag went to reads the dropped
// data from it after the drop.
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

void Say(const QStringList& fields)
{
    std::fputs((fields.join(QLatin1Char('|')) + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString ActionName(Qt::DropAction a)
{
    switch (a) {
    case Qt::CopyAction:
        return QStringLiteral("copy");
    case Qt::MoveAction:
        return QStringLiteral("move");
    case Qt::LinkAction:
        return QStringLiteral("link");
    default:
        return QStringLiteral("none");
    }
}

class TDragSource : public QListWidget {
public:
    explicit TDragSource(const QStringList& files)
    {
        // No window manager places or lowers it: it lies where the test put
        // it, above the program it drags to.
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
        for (const QString& f : files) {
            auto* item = new QListWidgetItem(QFileInfo(f).fileName(), this);
            item->setData(Qt::UserRole, QFileInfo(f).absoluteFilePath());
        }
        setFixedSize(320, int(files.size()) * (sizeHintForRow(0) + 2) + 8);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QListWidget::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            for (int i = 0; i < count(); ++i) {
                const QPoint at = viewport()->mapToGlobal(visualItemRect(item(i)).center());
                Say({QStringLiteral("dragrow"), QString::number(i), QString::number(at.x()), QString::number(at.y())});
            }
        });
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        QListWidget::mousePressEvent(e);
        m_pressed = e->button() == Qt::LeftButton ? itemAt(e->position().toPoint()) : nullptr;
        m_pressedAt = e->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!m_pressed || !(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance()) {
            QListWidget::mouseMoveEvent(e);
            return;
        }
        const QString file = m_pressed->data(Qt::UserRole).toString();
        m_pressed = nullptr;
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file)});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction a) { Say({QStringLiteral("dragaction"), ActionName(a)}); });
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        Say({QStringLiteral("dragged"), QString::number(++m_done), ActionName(done)});
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        m_pressed = nullptr;
        QListWidget::mouseReleaseEvent(e);
    }

private:
    int m_done = 0;
    QListWidgetItem* m_pressed = nullptr;
    QPoint m_pressedAt;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool xOk = false, yOk = false;
    const int x = args.value(0).toInt(&xOk);
    const int y = args.value(1).toInt(&yOk);
    if (args.size() < 3 || !xOk || !yOk) {
        std::fputs("usage: mmk_dragsource X Y FILE…\n", stderr);
        return 2;
    }
    TDragSource source(args.mid(2));
    source.move(x, y);
    source.show();
    return app.exec();
}

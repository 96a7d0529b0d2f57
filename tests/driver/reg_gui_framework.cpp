// Windows of the window framework that "mmkcli gui" can open.
#include "GuiDriver.h"
#include "core/ui/EditDialogs.h"

// Hands the driver windows it can open by name: two edit dialogs made with their default
// constructors, and a probe dialog put together here widget by widget. Each factory returns a new,
// parentless widget and uses neither its arguments nor the run. The probe's buttons and its timer
// leave their outcome in two labels with object names, so what a question, a nested modal dialog
// or a clock tick did can be read from the window afterwards.
MMK_GUI_WINDOW("TEditArtistAlbumForm", "", [](const QStringList&, TGuiRun&) -> QWidget* {
    return new TEditArtistAlbumForm;
});
MMK_GUI_WINDOW("TEditTitleNrArtistAlbumForm", "", [](const QStringList&, TGuiRun&) -> QWidget* {
    return new TEditTitleNrArtistAlbumForm;
});

// A window that exists to check the driver itself: a question, a modal
// dialog opened with exec(), and a timer on the window clock.
#include "core/QuestionService.h"
#include "core/WindowTimer.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Child widgets, layout and connections are all tied to the dialog and go with it; the dialog
// itself has no parent, so the caller owns it.
QDialog* makeProbe()
{
    auto* d = new QDialog;
    d->setObjectName(QStringLiteral("GuiProbe"));
    d->setWindowTitle(QStringLiteral("Probe"));
    auto* layout = new QVBoxLayout(d);
    auto* result = new QLabel(d);
    result->setObjectName(QStringLiteral("lResult"));
    auto* ask = new QPushButton(QStringLiteral("&Ask"), d);
    ask->setObjectName(QStringLiteral("btAsk"));
    auto* modal = new QPushButton(QStringLiteral("Modal"), d);
    modal->setObjectName(QStringLiteral("btModal"));
    auto* ticks = new QLabel(QStringLiteral("0"), d);
    ticks->setObjectName(QStringLiteral("lTicks"));
    for (QWidget* w : {static_cast<QWidget*>(result), static_cast<QWidget*>(ask), static_cast<QWidget*>(modal),
                       static_cast<QWidget*>(ticks)})
        layout->addWidget(w);
    QObject::connect(ask, &QPushButton::clicked, d, [result] {
        result->setText(AskYesNo(QStringLiteral("Really?")) ? QStringLiteral("yes") : QStringLiteral("no"));
    });
    QObject::connect(modal, &QPushButton::clicked, d, [d, result] {
        QDialog inner(d);
        inner.setObjectName(QStringLiteral("Inner"));
        auto* edit = new QLineEdit(&inner);
        edit->setObjectName(QStringLiteral("sInner"));
        auto* ok = new QPushButton(QStringLiteral("OK"), &inner);
        ok->setObjectName(QStringLiteral("btInnerOK"));
        auto* l = new QVBoxLayout(&inner);
        l->addWidget(edit);
        l->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &inner, &QDialog::accept);
        // exec() runs its own event loop until OK accepts or the dialog is dismissed. The line
        // edit is a child of the stack object inner, so its text has to be read before this lambda
        // returns.
        result->setText(inner.exec() == QDialog::Accepted ? edit->text() : QStringLiteral("cancelled"));
    });
    auto* timer = new TTimer(d, 250);
    // The label text is the counter itself: "0" is parsed, raised and written back as "1". Text
    // that is no number would parse as 0 and start the count again.
    timer->OnTimer = [ticks] { ticks->setText(QString::number(ticks->text().toInt() + 1)); };
    timer->Start();
    return d;
}
} // namespace

MMK_GUI_WINDOW("GuiProbe", "", [](const QStringList&, TGuiRun&) -> QWidget* { return makeProbe(); });

/*
 * Turns the program's question, input and file queries into Qt dialogs owned by the active window.
 * The public methods wrap their dialog function in onGuiThread, which calls it directly on the GUI
 * thread and otherwise hands it over and blocks until the answer is there. The dialog functions
 * translate between the program's button ids and file kinds and those of Qt. A cancelled file
 * dialog comes back as an empty list.
 */
#include "core/ui/WidgetQuestionService.h"

#include "core/Language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace {

// NoButton means the id has no counterpart here; askHere then adds its own button for qbAll and
// leaves out other such ids.
QMessageBox::StandardButton standardOf(int b)
{
    switch (b) {
    case qbOK: return QMessageBox::Ok;
    case qbCancel: return QMessageBox::Cancel;
    case qbAbort: return QMessageBox::Abort;
    case qbRetry: return QMessageBox::Retry;
    case qbIgnore: return QMessageBox::Ignore;
    case qbYes: return QMessageBox::Yes;
    case qbNo: return QMessageBox::No;
    case qbClose: return QMessageBox::Close;
    case qbHelp: return QMessageBox::Help;
    case qbYesToAll: return QMessageBox::YesToAll;
    case qbNoToAll: return QMessageBox::NoToAll;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon iconOf(TQuestionKind k)
{
    switch (k) {
    case TQuestionKind::Information: return QMessageBox::Information;
    case TQuestionKind::Warning: return QMessageBox::Warning;
    case TQuestionKind::Error: return QMessageBox::Critical;
    case TQuestionKind::Confirmation: return QMessageBox::Question;
    case TQuestionKind::None: break;
    }
    return QMessageBox::NoIcon;
}

TQuestionAnswer askHere(const TQuestion& q)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(q.Caption.isEmpty() ? QStringLiteral("Melomark") : q.Caption);
    box.setIcon(iconOf(q.Kind));
    if (q.Instruction.isEmpty()) {
        box.setText(q.Text);
    } else {
        box.setText(q.Instruction);
        box.setInformativeText(q.Text);
    }
    if (!q.ExpandedText.isEmpty())
        box.setDetailedText(q.ExpandedText);
    // Maps each button to the id the caller knows, since after exec the box only tells which
    // button object was clicked.
    QHash<QAbstractButton*, int> ids;
    for (const TQuestionCustomButton& c : q.CustomButtons) {
        QPushButton* b = box.addButton(c.Caption, QMessageBox::ActionRole);
        if (!c.Note.isEmpty())
            b->setToolTip(c.Note);
        ids.insert(b, c.Id);
    }
    for (int id : q.Buttons) {
        QAbstractButton* b = nullptr;
        const QMessageBox::StandardButton sb = standardOf(id);
        if (sb != QMessageBox::NoButton)
            b = box.addButton(sb);
        else if (id == qbAll)
            b = box.addButton(QCoreApplication::translate("Melomark", "Alle"), QMessageBox::AcceptRole);
        if (b)
            ids.insert(b, id);
    }
    // With nothing usable to press, the box gets an OK button that answers qbOK.
    if (ids.isEmpty())
        ids.insert(box.addButton(QMessageBox::Ok), qbOK);
    const int def = DefaultAnswerOf(q);
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        if (it.value() == def)
            if (auto* pb = qobject_cast<QPushButton*>(it.key()))
                box.setDefaultButton(pb);
    QCheckBox* check = nullptr;
    if (!q.VerificationText.isEmpty()) {
        // Made without a parent: setCheckBox hands it to the box, so its state must be read before
        // box goes out of scope.
        check = new QCheckBox(q.VerificationText);
        check->setChecked(q.VerificationChecked);
        box.setCheckBox(check);
    }
    box.exec();
    TQuestionAnswer a;
    QAbstractButton* clicked = box.clickedButton();
    // When no mapped button was clicked, cancel is the answer if it was offered, else the default:
    // {qbOK, qbCancel} gives qbCancel, {qbYes, qbNo} gives DefaultAnswerOf(q).
    a.Button = clicked && ids.contains(clicked) ? ids.value(clicked) : (q.Buttons.contains(qbCancel) ? int(qbCancel) : def);
    a.VerificationChecked = check ? check->isChecked() : q.VerificationChecked;
    return a;
}

// Value changes only on confirmation; the flag tells a confirmed empty text from a cancelled
// dialog.
bool inputHere(TInputQuery& q)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), q.Caption, q.Prompt,
                                               q.Password ? QLineEdit::Password : QLineEdit::Normal, q.Value, &ok);
    if (ok)
        q.Value = text;
    return ok;
}

QStringList filesHere(const TFileQuery& q)
{
    QWidget* owner = QApplication::activeWindow();
    switch (q.Kind) {
    case TFileDialogKind::Open: {
        const QString f = QFileDialog::getOpenFileName(owner, q.Caption, q.Folder, q.Filter);
        return f.isEmpty() ? QStringList() : QStringList{f};
    }
    case TFileDialogKind::OpenMany:
        return QFileDialog::getOpenFileNames(owner, q.Caption, q.Folder, q.Filter);
    case TFileDialogKind::Save: {
        // A proposed name is joined to the folder, so /music and list.txt start the dialog at
        // /music/list.txt.
        const QString start = q.FileName.isEmpty() ? q.Folder : QDir(q.Folder).filePath(q.FileName);
        // getSaveFileName can't set a default suffix, so a suffix or a preselected filter takes
        // the longer way below.
        if (q.SelectedFilter.isEmpty() && q.DefaultSuffix.isEmpty()) {
            const QString f = QFileDialog::getSaveFileName(owner, q.Caption, start, q.Filter);
            return f.isEmpty() ? QStringList() : QStringList{f};
        }
        // Overwriting asks first; the folder must exist.
        QFileDialog d(owner, q.Caption, start, q.Filter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setDefaultSuffix(q.DefaultSuffix);
        if (!q.SelectedFilter.isEmpty())
            d.selectNameFilter(q.SelectedFilter);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return {};
        return {d.selectedFiles().first()};
    }
    case TFileDialogKind::Folder: {
        const QString f = QFileDialog::getExistingDirectory(owner, q.Caption, q.Folder);
        return f.isEmpty() ? QStringList() : QStringList{f};
    }
    }
    return {};
}

// Runs f on the GUI thread, waiting for it when called from another thread.
template <typename F>
auto onGuiThread(F f) -> decltype(f())
{
    // A blocking call queued to the own thread would wait for itself forever, hence the direct
    // call. From another thread, the caller must hold nothing the GUI thread waits for, or both
    // stand still.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return f();
    // The lambda may write to this local by reference because the caller stays blocked until it
    // has run; the result type needs a default value.
    decltype(f()) result{};
    QMetaObject::invokeMethod(app, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

} // namespace

bool TWidgetQuestionService::Input(TInputQuery& query)
{
    return onGuiThread([&] { return inputHere(query); });
}

QStringList TWidgetQuestionService::ChooseFiles(const TFileQuery& query)
{
    return onGuiThread([&] { return filesHere(query); });
}

TQuestionAnswer TWidgetQuestionService::Ask(const TQuestion& question)
{
    return onGuiThread([&] { return askHere(question); });
}

/*
 * Lets the user tick caches and empties them after a confirming question. The OK button is rewired
 * to this form's own handler, which turns the ticks into a choice, runs the clearing and keeps its
 * result for the caller.
 */
#include "settingsui/ui/ClearCacheForm.h"

#include "analysis/WebCacheClearing.h"
#include "core/QuestionService.h"
#include "core/Translator.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

namespace {

const TTranslator Tr("TClearCacheForm");
} // namespace

TClearCacheForm::TClearCacheForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("ClearCacheForm"))
{
    setWindowTitle(Tr("Cache leeren"));
    lblDialog->setText(Tr("Cache leeren"));
    lblDialogDescription->setText(Tr("Hier haben Sie die Möglichkeit, die verschiedenen Caches zu leeren. Den Ordner des Caches "
                                     "können Sie in den Einstellungen ändern."));
    lblDialogDescription->setWordWrap(true);
    // Every box starts ticked, so pressing OK without a change selects all three caches.
    auto make = [this](const char* name, const QString& caption, int y) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(24, y, 400, 20);
        c->setChecked(true);
        return c;
    };
    cClearMB = make("cClearMB", Tr("MusicBrainz Cache leeren"), 90);
    cClearAMS = make("cClearAMS", Tr("Cache für die Musikerkennung leeren"), 116);
    cClearYT = make("cClearYT", Tr("Cache für Youtube-Anfragen leeren"), 142);
    // Cuts what the base connected from OK to this form; otherwise that handler would run besides
    // btnOKClick, which must ask first.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TClearCacheForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(162);
}

void TClearCacheForm::btnOKClick()
{
    TQuestion q;
    q.Text = Tr("Möchten Sie den Cache wirklich leeren?");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo};
    if (AskQuestion(q).Button != qbYes)
        return;
    // Set only after the answer, so the question itself is shown with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TWebCacheChoice choice;
    choice.MusicBrainz = cClearMB->isChecked();
    choice.Recognition = cClearAMS->isChecked();
    choice.Video = cClearYT->isChecked();
    // Stored before accept(), so Cleared() is filled when the caller regains control.
    m_cleared = ClearWebCaches(choice);
    QApplication::restoreOverrideCursor();
    accept();
}

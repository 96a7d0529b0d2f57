/*
 * Asks in a modal dialog which of up to four ways of deleting applies and answers its number,
 * counted from 1, or 0 on Cancel. The setters fill one request record; Prepare turns it into
 * header, option texts and window size through the ConfirmDelete functions, so the fields have to
 * be set before it runs. The constructor builds the four button and note pairs once, and Prepare
 * shows as many as the request yields. InstallConfirmDeleteForm registers the dialog as the window
 * for these questions.
 */
#include "import/ui/ConfirmDeleteForm.h"

#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

const TTranslator Tr("TConfirmDeleteForm");

// Button and note pairs built up front; Prepare indexes both lists up to this number, and an
// option beyond it would not be shown.
constexpr int kMaxOptions = 4;

} // namespace

TConfirmDeleteForm::TConfirmDeleteForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("ConfirmDeleteForm"))
{
    lblDialog->setText(Tr("Löschen bestätigen"));
    lblDialogDescription->setText(ConfirmDeleteDescription());
    SetDialogImage(97);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlOptions"));
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(16, 8, 16, 8);
    for (int i = 0; i < kMaxOptions; ++i) {
        auto* rb = new QRadioButton(body);
        rb->setObjectName(QStringLiteral("rbOption%1").arg(i + 1));
        auto* note = new QLabel(body);
        note->setObjectName(QStringLiteral("lblNote%1").arg(i + 1));
        note->setWordWrap(true);
        note->installEventFilter(this);
        // Option i takes the grid rows 2i and 2i + 1, so the third button sits in row 4 and its
        // note in row 5; row 8 below them takes the spare height.
        grid->addWidget(rb, i * 2, 0);
        grid->addWidget(note, i * 2 + 1, 0);
        rbOptions << rb;
        lblNotes << note;
    }
    grid->setRowStretch(kMaxOptions * 2, 1);
    const int top = GetHeaderPanel() ? GetHeaderPanel()->geometry().bottom() + 1 : 0;
    const int bottom = bvlBottom ? bvlBottom->y() : height() - 41;
    body->setGeometry(0, top, width(), std::max(10, bottom - top));
    SetAnchors(body, akLeft | akTop | akRight | akBottom);

    btDetails = new QPushButton(Tr("Details"), this);
    btDetails->setObjectName(QStringLiteral("btDetails"));
    if (btnOK)
        btDetails->setGeometry(8, btnOK->y(), btnOK->width(), btnOK->height());
    SetAnchors(btDetails, akLeft | akBottom);
    btDetails->hide();
    connect(btDetails, &QPushButton::clicked, this, [this] { btDetailsClick(); });
}

void TConfirmDeleteForm::SetMoveAllowed(bool allowed)
{
    m_request.MoveAllowed = allowed;
    if (rbOptions.size() > 1)
        rbOptions[1]->setEnabled(allowed);
}

void TConfirmDeleteForm::Prepare()
{
    m_prepared = true;
    setWindowTitle(Tr("Löschen bestätigen"));
    lblDialog->setText(ConfirmDeleteHeader(m_request));
    lblDialogDescription->setText(ConfirmDeleteDescription());
    const auto options = ConfirmDeleteOptions(m_request);
    for (int i = 0; i < kMaxOptions; ++i) {
        const bool shown = i < options.size();
        rbOptions[i]->setVisible(shown);
        lblNotes[i]->setVisible(shown);
        if (shown) {
            rbOptions[i]->setText(options[i].first);
            lblNotes[i]->setText(options[i].second);
        }
    }
    rbOptions[1]->setEnabled(m_request.MoveAllowed);
    rbOptions[0]->setChecked(true);
    btDetails->setVisible(!m_request.Details.isEmpty());
    const int ppi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // The header names the counts and can be longer than the designed
    // width: the dialog widens so that it shows whole (the height is fixed).
    const int needed = lblDialog->x() + lblDialog->fontMetrics().horizontalAdvance(lblDialog->text()) + MulDiv(8 + 48 + 16, ppi, 96);
    // The width grows up to a cap of 800 at 96 dpi, which is 1000 pixels at 120 dpi, and a window
    // already wider keeps its width.
    resize(std::max(width(), std::min(needed, MulDiv(800, ppi, 96))), MulDiv(ConfirmDeleteHeight96(m_request), ppi, 96));
}

void TConfirmDeleteForm::FormShow()
{
    // A caller that opens the form without Prepare gets it here; a prepared form keeps a choice
    // made since, as Prepare would check the first option again.
    if (!m_prepared)
        Prepare();
    TDialogBaseForm::FormShow();
    // The height follows the options, whatever size was stored last time.
    const int ppi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    resize(width(), MulDiv(ConfirmDeleteHeight96(m_request), ppi, 96));
}

int TConfirmDeleteForm::OptionCount() const { return int(ConfirmDeleteOptions(m_request).size()); }

int TConfirmDeleteForm::CheckedOption() const
{
    // isVisibleTo asks about the button within the dialog, so the answer still holds after exec
    // has returned and the dialog itself is hidden; isVisible would then be false for every
    // button.
    for (int i = 0; i < rbOptions.size(); ++i)
        if (rbOptions[i]->isVisibleTo(this) && rbOptions[i]->isChecked())
            return i + 1;
    return 0;
}

// A number out of range or a disabled option leaves the present choice as it is.
void TConfirmDeleteForm::CheckOption(int option)
{
    if (option >= 1 && option <= OptionCount() && rbOptions[option - 1]->isEnabled())
        rbOptions[option - 1]->setChecked(true);
}

int TConfirmDeleteForm::Height96() const
{
    const int ppi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    return MulDiv(height(), 96, ppi);
}

void TConfirmDeleteForm::btDetailsClick()
{
    TQuestion q;
    q.Text = ConfirmDeleteDetailsText(m_request);
    q.Kind = TQuestionKind::Information;
    AskQuestion(q);
}

bool TConfirmDeleteForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The cast pointer is compared with the list, not dereferenced, so an object that is no
        // note label just gives -1.
        const int i = lblNotes.indexOf(static_cast<QLabel*>(watched));
        if (i >= 0 && rbOptions[i]->isEnabled()) {
            // A click on the description chooses its option.
            rbOptions[i]->setChecked(true);
            rbOptions[i]->setFocus();
            return true;
        }
    }
    return TDialogBaseForm::eventFilter(watched, event);
}

int ShowConfirmDeleteForm(QWidget* owner, const TConfirmDeleteRequest& r)
{
    TConfirmDeleteForm* f = CreateMmkForm<TConfirmDeleteForm>(owner);
    f->SetKind(r.Kind);
    f->SetTitleCount(r.Titles);
    f->SetAlbumCount(r.Albums);
    f->SetEmptyAlbumCount(r.EmptyAlbums);
    f->SetMoveAllowed(r.MoveAllowed);
    f->SetDetails(r.Details);
    f->Prepare();
    const int option = f->exec() == QDialog::Accepted ? f->CheckedOption() : 0;
    delete f;
    return option;
}

void InstallConfirmDeleteForm()
{
    // The active window is looked up at each question, not at installation.
    SetConfirmDeleteWindow([](const TConfirmDeleteRequest& r) { return ShowConfirmDeleteForm(QApplication::activeWindow(), r); });
}

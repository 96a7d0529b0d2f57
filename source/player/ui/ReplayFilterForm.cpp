/*
 * Lets the user edit the genre and rating limits for playback and writes them to the settings only
 * when OK succeeds. The constructor fills the widgets from m_settings, and from then on each edit
 * or click goes through CheckReplayFilter, whose result colours the rating edits and enables OK.
 * Input() is the one way from the widgets to the checking and storing functions, so both work on
 * the same values. While m_loading is set, the checks and the focus handling stay quiet, so that
 * several widgets can be filled as one step.
 */
#include "ReplayFilterForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "database/Settings.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Only the Base role of the edit's own palette changes, so a text colour set by Grey on the same
// edit survives. The "invalid" property records the state beside the colour.
void MarkInvalid(QLineEdit* e, bool invalid)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, invalid ? QColor(Qt::red) : e->style()->standardPalette().color(QPalette::Base));
    e->setPalette(p);
    e->setProperty("invalid", invalid);
}

// Grey text is only a look: the edit stays usable, and entering it switches its automatic setting
// off in eventFilter.
void Grey(QLineEdit* e, bool grey)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Text, grey ? QColor(Qt::gray) : e->style()->standardPalette().color(QPalette::Text));
    e->setPalette(p);
}

} // namespace

TReplayFilterForm::TReplayFilterForm(TSettings& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("TReplayFilterForm"));
    setWindowTitle(tr("Filter für Wiedergabe definieren"));
    auto* lay = new QVBoxLayout(this);
    auto* header = new QLabel(tr("Filter für Wiedergabe definieren"), this);
    header->setObjectName(QStringLiteral("lblDialog"));
    lay->addWidget(header);
    cGenreFilter = new QCheckBox(tr("Nur Titel mit folgenden Genres wiedergeben:"), this);
    cGenreFilter->setObjectName(QStringLiteral("cGenreFilter"));
    sGenreFilter = new QLineEdit(this);
    sGenreFilter->setObjectName(QStringLiteral("sGenreFilter"));
    auto* note = new QLabel(tr("Es können mehrere Genres mit ; getrennt angegeben werden. Das Verwenden von Wildcards "
                               "(*=Beliebig viele Zeichen, ?=Genau ein Zeichen) ist möglich. Exakte Übereinstimmung von "
                               "Genres durch Verwenden von Anführungszeichen (\")"),
                            this);
    note->setWordWrap(true);
    cAutoSetGenreFilter = new QCheckBox(tr("Genre-Filter immer aus dem manuell abgespielten Titel ermitteln"), this);
    cAutoSetGenreFilter->setObjectName(QStringLiteral("cAutoSetGenreFilter"));
    cRatingFilter = new QCheckBox(tr("Nur Titel mit folgenden Bewertungen wiedergeben:"), this);
    cRatingFilter->setObjectName(QStringLiteral("cRatingFilter"));
    sMinRating = new QLineEdit(this);
    sMinRating->setObjectName(QStringLiteral("sMinRating"));
    sMaxRating = new QLineEdit(this);
    sMaxRating->setObjectName(QStringLiteral("sMaxRating"));
    cAutoSetMinRating = new QCheckBox(tr("Min-Wert immer aus dem manuell abgespielten Titel ermitteln"), this);
    cAutoSetMinRating->setObjectName(QStringLiteral("cAutoSetMinRating"));
    btFromCurrentTrack = new QPushButton(tr("Aus aktueller Wiedergabe"), this);
    btFromCurrentTrack->setObjectName(QStringLiteral("btFromCurrentTrack"));
    lay->addWidget(cGenreFilter);
    lay->addWidget(sGenreFilter);
    lay->addWidget(note);
    lay->addWidget(cAutoSetGenreFilter);
    lay->addWidget(cRatingFilter);
    auto* form = new QFormLayout;
    form->addRow(tr("Min. Rating"), sMinRating);
    form->addRow(tr("Max. Rating"), sMaxRating);
    lay->addLayout(form);
    lay->addWidget(cAutoSetMinRating);
    lay->addWidget(btFromCurrentTrack);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);

    // The widgets are filled before any signal is connected, and m_loading is still true from its
    // initialiser.
    const TReplayFilterInput in = ReplayFilterFromSettings(m_settings);
    cGenreFilter->setChecked(in.GenreOn);
    sGenreFilter->setText(in.GenreText);
    cAutoSetGenreFilter->setChecked(in.AutoGenre);
    cRatingFilter->setChecked(in.RatingOn);
    sMinRating->setText(in.MinText);
    sMaxRating->setText(in.MaxText);
    cAutoSetMinRating->setChecked(in.AutoMinRating);

    // clicked comes from user action and not from setChecked, so UpdateControls can clear a
    // checkbox without calling itself again. Code that uses setChecked has to call UpdateControls
    // itself.
    for (QCheckBox* c : {cGenreFilter, cAutoSetGenreFilter, cRatingFilter, cAutoSetMinRating})
        connect(c, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(sGenreFilter, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(sMinRating, &QLineEdit::textChanged, this, [this] { checkRatings(); });
    connect(sMaxRating, &QLineEdit::textChanged, this, [this] { checkRatings(); });
    connect(btFromCurrentTrack, &QPushButton::clicked, this, [this] { FromCurrentTrack(); });
    // A false result from Apply keeps the dialog open with the user's input intact.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Apply())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Entering an edit clears its automatic setting.
    sGenreFilter->installEventFilter(this);
    // sMaxRating needs no filter because it has no automatic setting to clear.
    sMinRating->installEventFilter(this);
    // Must come before checkRatings, which returns at once while m_loading is set. CurrentTitle
    // cannot be assigned yet at this point, so btFromCurrentTrack starts disabled until a later
    // UpdateControls finds the hook.
    m_loading = false;
    checkRatings();
}

// Takes the widgets as they stand, including the text of disabled edits, and checks nothing.
TReplayFilterInput TReplayFilterForm::Input() const
{
    TReplayFilterInput in;
    in.GenreOn = cGenreFilter->isChecked();
    in.GenreText = sGenreFilter->text();
    in.AutoGenre = cAutoSetGenreFilter->isChecked();
    in.RatingOn = cRatingFilter->isChecked();
    in.MinText = sMinRating->text();
    in.MaxText = sMaxRating->text();
    in.AutoMinRating = cAutoSetMinRating->isChecked();
    return in;
}

// Rating edits come here and not straight to UpdateControls, because the red marks are painted
// only here.
void TReplayFilterForm::checkRatings()
{
    if (m_loading)
        return;
    m_check = CheckReplayFilter(Input());
    MarkInvalid(sMinRating, m_check.MinInvalid);
    MarkInvalid(sMaxRating, m_check.MaxInvalid);
    UpdateControls();
}

void TReplayFilterForm::UpdateControls()
{
    if (m_loading)
        return;
    const bool genre = cGenreFilter->isChecked();
    const bool rating = cRatingFilter->isChecked();
    sGenreFilter->setEnabled(genre);
    cAutoSetGenreFilter->setEnabled(genre);
    // Switching the genre filter off also drops its automatic setting, and switching it on again
    // does not bring that back. The rating filter below works the same way.
    if (!genre)
        cAutoSetGenreFilter->setChecked(false);
    sMinRating->setEnabled(rating);
    sMaxRating->setEnabled(rating);
    cAutoSetMinRating->setEnabled(rating);
    if (!rating)
        cAutoSetMinRating->setChecked(false);
    Grey(sGenreFilter, cAutoSetGenreFilter->isChecked());
    Grey(sMinRating, cAutoSetMinRating->isChecked());
    // Checked again after the automatic boxes may have been cleared, so that the OK button is
    // judged on the same input that Apply would read now.
    m_check = CheckReplayFilter(Input());
    btnOK->setEnabled(m_check.OkEnabled);
    QString g;
    int r = 0;
    // The hook is called just for its answer; g and r are thrown away. The first test matters
    // because calling an empty std::function throws.
    btFromCurrentTrack->setEnabled(CurrentTitle && CurrentTitle(g, r));
}

// Starts from the current input and lets ReplayFilterFromTitle adjust it. The automatic flags are
// not written back, so those checkboxes change only if UpdateControls clears them.
void TReplayFilterForm::FromCurrentTrack()
{
    QString genre;
    int rating = 0;
    if (!CurrentTitle || !CurrentTitle(genre, rating))
        return;
    TReplayFilterInput in = Input();
    ReplayFilterFromTitle(in, genre, rating);
    // setText emits textChanged, so without the flag the new minimum would be checked against the
    // old maximum. The single checkRatings call at the end judges the complete set.
    m_loading = true;
    cGenreFilter->setChecked(in.GenreOn);
    sGenreFilter->setText(in.GenreText);
    cRatingFilter->setChecked(in.RatingOn);
    sMinRating->setText(in.MinText);
    sMaxRating->setText(in.MaxText);
    m_loading = false;
    checkRatings();
}

// Returns false both when ApplyReplayFilter refuses the input and when it throws; an exception is
// also logged and shown to the user.
bool TReplayFilterForm::Apply()
{
    try {
        return ApplyReplayFilter(m_settings, Input());
    } catch (const std::exception& e) {
        LogException("TReplayFilterForm", QStringLiteral("OK"), &e);
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}

// setChecked emits no clicked, hence the explicit UpdateControls calls. The event is passed on to
// the base class in every case, so the edit still receives its focus normally.
bool TReplayFilterForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && !m_loading) {
        if (watched == sGenreFilter && cAutoSetGenreFilter->isChecked()) {
            cAutoSetGenreFilter->setChecked(false);
            UpdateControls();
        } else if (watched == sMinRating && cAutoSetMinRating->isChecked()) {
            cAutoSetMinRating->setChecked(false);
            UpdateControls();
        }
    }
    return QDialog::eventFilter(watched, event);
}

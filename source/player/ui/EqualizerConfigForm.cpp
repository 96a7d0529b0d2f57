/*
 * Edits a centre frequency and a bandwidth for each equalizer band and hands them to the player.
 * Setup stores the player and fills the fields; without a player ApplyBands does nothing and
 * returns false. Typing in a field marks the form as modified and leaves the player alone until
 * ApplyBands has parsed all fields, passed the table on and read it back. The modified flag
 * decides whether Apply is enabled and whether closing asks about saving.
 */
#include "EqualizerConfigForm.h"

#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "player/BassAccess.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

TEqualizerConfigForm::TEqualizerConfigForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TEqualizerConfigForm"));
    setWindowTitle(tr("Equalizer konfigurieren"));
    // An accepted close deletes the form, so a caller must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    auto* header = new QLabel(tr("Equalizer konfigurieren"), this);
    header->setObjectName(QStringLiteral("lblDialog"));
    lay->addWidget(header);
    // The bands scroll when the window is lower than they are, so that every
    // band stays reachable; the window never gets narrower than a row.
    auto* bands = new QWidget;
    bands->setObjectName(QStringLiteral("pnlBands"));
    auto* grid = new QGridLayout(bands);
    grid->setContentsMargins(0, 0, 0, 0);
    // Bands 1 to 8 and 9 to 15 in two blocks of columns.
    for (int b = 0; b < 2; ++b) {
        grid->addWidget(new QLabel(tr("Band"), bands), 0, b * 3);
        grid->addWidget(new QLabel(tr("Frequenz (Hz)"), bands), 0, b * 3 + 1);
        grid->addWidget(new QLabel(tr("Bandbreite"), bands), 0, b * 3 + 2);
    }
    for (int i = 0; i < eq::BandCount; ++i) {
        // Band index 9 lands in block 1, row 2, columns 3 to 5, and its fields are named Edit19
        // and Edit20. ApplyBands relies on the same alternation of centre and width.
        const int block = i < 8 ? 0 : 1;
        const int row = 1 + (i < 8 ? i : i - 8);
        m_centre[i] = new QLineEdit(bands);
        m_centre[i]->setObjectName(QStringLiteral("Edit%1").arg(2 * i + 1));
        // The validator keeps out letters and signs but lets 0 or 30000 through; whether a value
        // is accepted is decided by ParseBandTable when the bands are applied.
        m_centre[i]->setValidator(new QIntValidator(0, 999999, m_centre[i]));
        m_width[i] = new QLineEdit(bands);
        m_width[i]->setObjectName(QStringLiteral("Edit%1").arg(2 * i + 2));
        m_width[i]->setValidator(new QIntValidator(0, 999, m_width[i]));
        grid->addWidget(new QLabel(QString::number(i + 1), bands), row, block * 3);
        grid->addWidget(m_centre[i], row, block * 3 + 1);
        grid->addWidget(m_width[i], row, block * 3 + 2);
        for (QLineEdit* e : {m_centre[i], m_width[i]})
            connect(e, &QLineEdit::textEdited, this, [this] {
                if (!m_loading)
                    SetModified(true);
            });
    }
    // Row 9 lies below the last band row and takes the spare height, so the bands stay together at
    // the top.
    grid->setRowStretch(9, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBands"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(bands);
    // With the horizontal scroll bar switched off, the width has to hold a full row plus the
    // vertical bar, or the right-hand columns would be cut off.
    m_scroll->setMinimumWidth(bands->sizeHint().width() + m_scroll->verticalScrollBar()->sizeHint().width());
    m_scroll->setMinimumHeight(bands->fontMetrics().height() * 3);
    lay->addWidget(m_scroll, 1);
    lay->addWidget(new QLabel(tr("Gültige Werte für Frequenz: 1 - 22050 Hz"), this));
    lay->addWidget(new QLabel(tr("Gültige Werte für Bandbreite: 1 - 36 Halbtöne"), this));
    auto* buttons = new QHBoxLayout;
    btDefault = new QPushButton(tr("Standard"), this);
    btDefault->setObjectName(QStringLiteral("btDefault"));
    btApply = new QPushButton(tr("Anwenden"), this);
    btApply->setObjectName(QStringLiteral("btApply"));
    // Return in a field applies the bands and leaves the window open.
    btApply->setDefault(true);
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(tr("Abbrechen"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btDefault);
    buttons->addStretch();
    buttons->addWidget(btApply);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    lay->addLayout(buttons);
    connect(btDefault, &QPushButton::clicked, this, &TEqualizerConfigForm::SetDefaults);
    connect(btApply, &QPushButton::clicked, this, [this] { ApplyBands(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // A successful ApplyBands clears the modified flag, so this close asks nothing; a refused
        // field keeps the window open.
        if (ApplyBands())
            close();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    if (LibraryReadOnlyMode()) {
        btApply->setEnabled(false);
        btDefault->setEnabled(false);
        for (int i = 0; i < eq::BandCount; ++i) {
            m_centre[i]->setReadOnly(true);
            m_width[i]->setReadOnly(true);
        }
    }
    SetModified(false);
}

// The callback is stored last, so the first loading does not call it. The player is kept as a
// plain pointer and has to stay alive as long as the form uses it.
void TEqualizerConfigForm::Setup(TBassAccess* player, std::function<void(TEqualizerConfigForm*)> onBandsChanged)
{
    m_player = player;
    LoadBands();
    SetModified(false);
    m_onBandsChanged = std::move(onBandsChanged);
}

void TEqualizerConfigForm::fill(const eq::TBandTable& t)
{
    m_loading = true;
    for (int i = 0; i < eq::BandCount; ++i) {
        m_centre[i]->setText(QString::number(t.Centre[i]));
        m_width[i]->setText(QString::number(t.Bandwidth[i]));
    }
    m_loading = false;
}

void TEqualizerConfigForm::LoadBands()
{
    if (m_player)
        fill(eq::ReadBandTable(*m_player));
}

void TEqualizerConfigForm::SetDefaults()
{
    // Only the fields change here; the player gets the default values when the user applies them.
    fill(eq::DefaultBandTable());
    SetModified(true);
}

bool TEqualizerConfigForm::ApplyBands()
{
    if (!m_player)
        return false;
    QStringList centres, widths;
    for (int i = 0; i < eq::BandCount; ++i) {
        centres << m_centre[i]->text();
        widths << m_width[i]->text();
    }
    eq::TBandTable t;
    int field = -1;
    QString message;
    if (!eq::ParseBandTable(centres, widths, t, field, message)) {
        // Fields are counted centre, width, centre, width: field 7 is the width of band index 3,
        // field 6 its centre.
        QLineEdit* e = field % 2 == 0 ? m_centre[field / 2] : m_width[field / 2];
        e->setFocus();
        ShowError(message);
        return false;
    }
    eq::ApplyBandTable(*m_player, t);
    // Reading back shows the values as the player reports them, which need not be the typed text.
    LoadBands();
    SetModified(false);
    return true;
}

// Calls the callback on every call, even when the flag keeps its value, so each edit is reported.
void TEqualizerConfigForm::SetModified(bool modified)
{
    m_modified = modified;
    btApply->setEnabled(modified && !LibraryReadOnlyMode());
    if (m_onBandsChanged)
        m_onBandsChanged(this);
}

// Escape arrives here. Going through close() makes it ask about unsaved changes, which the
// inherited reject would skip.
void TEqualizerConfigForm::reject() { close(); }

void TEqualizerConfigForm::closeEvent(QCloseEvent* e)
{
    if (m_modified) {
        const int a = MessageBoxQuestion(tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation,
                                         {qbYes, qbNo, qbCancel}, qbYes);
        // Yes with a refused field counts like Cancel: the form stays open with the focus on that
        // field.
        if (a == qbCancel || (a == qbYes && !ApplyBands())) {
            e->ignore();
            return;
        }
        if (a == qbNo)
            m_modified = false;
    }
    e->accept();
}

/*
 * Shows the searched tracks beside their results and writes the user's decisions straight into the
 * caller's TTrackItem objects: the check box into Accepted, the chosen result into
 * ChosenCandidate. Fill builds the rows, and Refresh rewrites the result columns of one row after
 * a choice. Row numbers index both the tree and m_tracks, so the two must keep the same order.
 * m_filling keeps the form's own cell changes from being taken for user input, and m_playing
 * records that the dialog has started the player.
 */
#include "online/ui/AutoAssignResultForm.h"

#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/ui/FormScaling.h"
#include "explorer/ui/EditLinks.h"
#include "online/SyncSession.h"

#include <QAction>
#include <algorithm>
#include <cmath>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A length of zero or less counts as unknown and leaves the cell empty.
QString Duration(double days) { return days > 0 ? QString::fromLatin1(FormatDuration(days)) : QString(); }

// The result a row displays: the track of the chosen candidate, or the matched item itself when
// that candidate does not exist or carries no track. nullptr means that the search found nothing.
const TTrackItem* Chosen(const TTrackItem& t)
{
    if (!t.MatchedItem)
        return nullptr;
    const TAmbiguousItem* c = t.MatchedItem->Candidates->GetItem(t.MatchedItem->ChosenCandidate);
    return c && c->Track ? c->Track : t.MatchedItem;
}

} // namespace

TAutoAssignResultForm::TAutoAssignResultForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("AutoAssignResultForm"))
{
    ResizeDesignedDialog(this, 900, 500);
    setMinimumWidth(720);
    setWindowTitle(tr("Ergebnisse anzeigen"));
    lblDialog->setText(tr("Ergebnisse der automatischen Zuordnung"));
    lblDialogDescription->setText(
        tr("Angezeigt werden die Titel/Alben, die Melomark für die treffensten hält. Sie können die Zuordnung manuell in der Spalte \"Titel (neu)\" "
           "verändern, indem Sie dort aus der Liste einen abweichenden Eintrag auswählen."));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView"));
    m_tree->setRootIsDecorated(false);
    const QString org = QStringLiteral(" ") + tr("(Org.)");
    const QString neu = QStringLiteral(" ") + tr("(Neu)");
    m_tree->setHeaderLabels({tr("Titel") + org, tr("Album") + org, tr("Nr.") + org, tr("Dauer") + org, tr("Interpret"), tr("Titel") + neu,
                             tr("Album") + neu, tr("Nr.") + neu, tr("Dauer") + neu, tr("Bewertung") + neu, tr("Interpret")});
    m_tree->setGeometry(8, 80, width() - 16, height() - 130);
    SetAnchors(m_tree, akLeft | akTop | akRight | akBottom);
    // itemChanged fires for text and colour changes as well as for the check box, hence the tests
    // for m_filling and the column. This handler is the place where a changed check box reaches
    // Accepted.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_filling || column != ColId(TAutoAssignGridColumn::OrgTitle))
            return;
        const int row = m_tree->indexOfTopLevelItem(item);
        if (TTrackItem* t = m_tracks.value(row))
            t->Accepted = item->checkState(0) == Qt::Checked;
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_playing && m_player)
            m_player->HandBack();
        PlayFocused();
    });
    auto* play = new QAction(tr("Abspielen"), this);
    play->setObjectName(QStringLiteral("acPlayFile"));
    play->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    connect(play, &QAction::triggered, this, [this] { PlayFocused(); });
    auto* stop = new QAction(tr("Wiedergabe stoppen"), this);
    stop->setObjectName(QStringLiteral("acStopPlaying"));
    stop->setShortcut(QKeySequence(QStringLiteral("Ctrl+.")));
    connect(stop, &QAction::triggered, this, [this] {
        // Cleared before the player is handed back, so that neither Skip nor the destructor acts
        // on the player afterwards, even if HandBack raises.
        m_playing = false;
        if (m_player)
            m_player->HandBack();
    });
    auto* forward = new QAction(tr("20 Sekunden vorspulen (Strg+Rechts)"), this);
    forward->setObjectName(QStringLiteral("acFastForward"));
    forward->setShortcut(QKeySequence(QStringLiteral("Ctrl+Right")));
    connect(forward, &QAction::triggered, this, [this] { Skip(20); });
    auto* backward = new QAction(tr("20 Sekunden zurückspulen (Strg+Links)"), this);
    backward->setObjectName(QStringLiteral("acFastBackward"));
    backward->setShortcut(QKeySequence(QStringLiteral("Ctrl+Left")));
    connect(backward, &QAction::triggered, this, [this] { Skip(-20); });
    // The actions sit in no menu or button here; adding them to the dialog is what makes their
    // shortcuts work.
    for (QAction* a : {play, stop, forward, backward})
        addAction(a);
}

// Closing the dialog during pre-listening gives the player back; without m_playing it is left
// alone. An exception must not leave a destructor, as that would end the program, so it is caught
// and logged.
TAutoAssignResultForm::~TAutoAssignResultForm()
{
    if (m_playing && m_player) {
        try {
            m_player->HandBack();
        } catch (...) {
            // The player may be gone with the main window; nothing to stop then.
            LogCaught();
        }
    }
}

// Replaces all rows. m_tracks keeps plain pointers, so the caller's objects must live as long as
// the form may use them.
void TAutoAssignResultForm::Fill(const std::vector<std::unique_ptr<TTrackItem>>& tracks)
{
    m_filling = true;
    m_tree->clear();
    m_tracks.clear();
    for (const auto& t : tracks) {
        // The mark is set anew from the score, so an earlier value of Accepted is lost. A track
        // without a result is never marked.
        t->Accepted = t->MatchedItem && TMBSyncSession::MarkedByScore(t->MatchedItem->Score);
        m_tracks << t.get();
        auto* item = new QTreeWidgetItem(m_tree);
        item->setText(ColId(TAutoAssignGridColumn::OrgTitle), t->Title);
        item->setText(ColId(TAutoAssignGridColumn::OrgAlbum), t->AlbumTitle);
        item->setText(ColId(TAutoAssignGridColumn::OrgTrackNumber), QString::number(t->TrackNumber));
        item->setText(ColId(TAutoAssignGridColumn::OrgDuration), Duration(t->Duration));
        item->setText(ColId(TAutoAssignGridColumn::OrgArtist), t->ArtistName);
        item->setCheckState(0, t->Accepted ? Qt::Checked : Qt::Unchecked);
        // Without a result there is nothing to accept, so the user cannot tick the box, and
        // SetMark skips such rows by the same flag.
        if (!t->MatchedItem)
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        // The grey background leaves out column 5, the new title, where another result can be
        // chosen.
        for (int c = 0; c < m_tree->columnCount(); ++c)
            if (c != 5)
                item->setBackground(c, QColor(230, 230, 230));
    }
    m_filling = false;
    for (int r = 0; r < m_tracks.size(); ++r)
        Refresh(r);
    // The widths are measured after Refresh has filled the result columns; earlier, they would fit
    // the headers and the local data alone. Column 5 then gets at least the width of the sample
    // text.
    for (int c = 0; c < m_tree->columnCount(); ++c)
        m_tree->resizeColumnToContents(c);
    m_tree->setColumnWidth(5, std::max(m_tree->columnWidth(5), m_tree->fontMetrics().horizontalAdvance(QStringLiteral("Xxxxx Xxxxx Xxxx Xxxx XX:XX xXxxXx"))));
}

void TAutoAssignResultForm::Refresh(int row)
{
    QTreeWidgetItem* item = m_tree->topLevelItem(row);
    const TTrackItem* t = m_tracks.value(row);
    if (!item || !t)
        return;
    m_filling = true;
    const TTrackItem* r = Chosen(*t);
    item->setText(ColId(TAutoAssignGridColumn::NewTitle), r ? r->Title : QString());
    item->setText(ColId(TAutoAssignGridColumn::NewAlbum), r ? r->AlbumTitle + QStringLiteral(" [") + r->ReleaseKind + QLatin1Char(']') : QString());
    item->setText(ColId(TAutoAssignGridColumn::NewTrackNumber), r ? QString::number(r->TrackNumber) : QString());
    item->setText(ColId(TAutoAssignGridColumn::NewDuration), r ? Duration(r->Duration) : QString());
    item->setText(ColId(TAutoAssignGridColumn::NewRating), r ? QString::number(r->Score) : QString());
    item->setText(ColId(TAutoAssignGridColumn::NewArtist), r ? r->ArtistName : QString());
    m_filling = false;
}

// A row without a result or a candidate number that does not exist changes nothing. The mark is
// left as it is, even if the new choice has a different score.
void TAutoAssignResultForm::ChooseCandidate(int row, int candidate)
{
    TTrackItem* t = m_tracks.value(row);
    if (!t || !t->MatchedItem || !t->MatchedItem->Candidates->GetItem(candidate))
        return;
    t->MatchedItem->ChosenCandidate = candidate;
    Refresh(row);
}

// Goes through the check box, so the itemChanged handler updates Accepted and the display and the
// data cannot differ.
void TAutoAssignResultForm::SetMark(int row, bool marked)
{
    if (QTreeWidgetItem* item = m_tree->topLevelItem(row); item && (item->flags() & Qt::ItemIsUserCheckable))
        item->setCheckState(0, marked ? Qt::Checked : Qt::Unchecked);
}

void TAutoAssignResultForm::PlayFocused()
{
    // With no current row the index is -1, for which value() returns nullptr, so nothing is
    // played.
    const int row = m_tree->currentItem() ? m_tree->indexOfTopLevelItem(m_tree->currentItem()) : -1;
    const TTrackItem* t = m_tracks.value(row);
    if (!t || t->Note3.isEmpty() || !m_player)
        return;
    m_playing = true;
    m_player->Play(t->Note3);
}

void TAutoAssignResultForm::Skip(int seconds)
{
    // Only the title this dialog plays is moved; the main player's own title
    // is not the dialog's to wind.
    TToolPlayer::TPosition p;
    if (!m_playing || !m_player || !m_player->Position(p) || p.LengthBytes <= 0 || p.LengthDays <= 0)
        return;
    // Time is turned into bytes by the average rate, so the jump is approximate when the bit rate
    // varies. With 4,800,000 bytes in 240 seconds the rate is 20,000, and 20 seconds move 400,000
    // bytes.
    const double bytesPerSecond = double(p.LengthBytes) / (p.LengthDays * 86400.0);
    const qint64 to = p.Bytes + std::llround(bytesPerSecond * seconds);
    // Winding past either end stops at the first or last byte: in that example, 20 seconds back
    // from byte 100,000 would be -300,000 and becomes 0.
    m_player->Seek(std::clamp<qint64>(to, 0, p.LengthBytes - 1));
}

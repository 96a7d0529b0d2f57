/*
 * Builds the player window from a picture, a row of buttons and a list, and turns clicks into
 * calls of OnPlayTrack and OnAction; it plays nothing itself. Each list item carries its file name
 * under Qt::UserRole, and playing and marking both go by that name, not by the visible text.
 * m_currentFile survives a refill of the list, so markCurrent can find the playing row again after
 * new rows or a new file. The focused row, from which Step and PlayPressed start, can differ from
 * m_current, the marked one.
 */
#include "player/ui/PlayDetailsForm.h"

#include "player/PlaylistEditor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
} // namespace

TPlayDetailsForm::TPlayDetailsForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PlayDetailsForm"));
    setWindowTitle(tr("Melomark - Wiedergabe"));
    auto* split = new QSplitter(this);
    auto* left = new QWidget(split);
    auto* lv = new QVBoxLayout(left);
    m_picture = new QLabel(left);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setMinimumSize(160, 160);
    m_picture->setAlignment(Qt::AlignCenter);
    lv->addWidget(m_picture, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    const struct {
        const char* name;
        const char* text;
        const char* hint;
    } buttons[] = {
        {"tbPrev2", QT_TRANSLATE_NOOP("TPlayDetailsForm", "Zurück"), QT_TRANSLATE_NOOP("TPlayDetailsForm", "Vorheriger Titel")},
        {"tbPlay2", QT_TRANSLATE_NOOP("TPlayDetailsForm", "Abspielen"), QT_TRANSLATE_NOOP("TPlayDetailsForm", "Abspielen")},
        {"tbStop2", QT_TRANSLATE_NOOP("TPlayDetailsForm", "Stoppen"), QT_TRANSLATE_NOOP("TPlayDetailsForm", "Stoppen")},
        {"tbNext2", QT_TRANSLATE_NOOP("TPlayDetailsForm", "Weiter"), QT_TRANSLATE_NOOP("TPlayDetailsForm", "Nächster Titel")},
    };
    for (const auto& b : buttons) {
        auto* t = new QToolButton(left);
        t->setObjectName(QLatin1String(b.name));
        t->setText(tr(b.text));
        t->setToolTip(tr(b.hint));
        bar->addWidget(t);
    }
    bar->addStretch(1);
    lv->addLayout(bar);
    m_list = new QListWidget(split);
    m_list->setObjectName(QStringLiteral("TrackList"));
    split->addWidget(left);
    split->addWidget(m_list);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(split);

    // The lookup goes by object name, so the names here must match the table above; a mismatch
    // would hand connect a null sender.
    connect(Button(QStringLiteral("tbPrev2")), &QToolButton::clicked, this, [this] { Step(-1); });
    connect(Button(QStringLiteral("tbNext2")), &QToolButton::clicked, this, [this] { Step(1); });
    connect(Button(QStringLiteral("tbPlay2")), &QToolButton::clicked, this, [this] { PlayPressed(); });
    connect(Button(QStringLiteral("tbStop2")), &QToolButton::clicked, this, [this] {
        if (OnAction)
            OnAction(QStringLiteral("acStopPlaying"));
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (OnPlayTrack)
            OnPlayTrack(item->data(Qt::UserRole).toString());
    });
    resize(640, 360);
}

QToolButton* TPlayDetailsForm::Button(const QString& name) const { return findChild<QToolButton*>(name); }

void TPlayDetailsForm::ShowRows(const QList<TRow>& rows)
{
    m_list->clear();
    for (const TRow& r : rows) {
        // A row without text shows its file name. Passing m_list as parent already appends the
        // item.
        auto* item = new QListWidgetItem(r.Text.isEmpty() ? r.FileName : r.Text, m_list);
        item->setData(Qt::UserRole, r.FileName);
    }
    markCurrent();
}

void TPlayDetailsForm::ShowPlaylist(const TPlaylistEditor& editor)
{
    QList<TRow> rows;
    for (int i = 0; i < editor.Count(); ++i) {
        const RPENodeData& d = editor.NodeAt(i)->Data;
        rows.append({d.FileName, d.DisplayText});
    }
    ShowRows(rows);
}

void TPlayDetailsForm::SetCurrentFile(const QString& fileName)
{
    m_currentFile = fileName;
    markCurrent();
}

// Recomputes the mark over the whole list, so the old bold row turns normal in the same pass. If a
// file is listed twice, both rows turn bold but the first becomes m_current: for files a, b, a and
// current a, rows 0 and 2 are bold and m_current is 0.
void TPlayDetailsForm::markCurrent()
{
    m_current = -1;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        // Without the empty check, rows with no file name would count as playing whenever nothing
        // plays.
        const bool cur = !m_currentFile.isEmpty() && item->data(Qt::UserRole).toString() == m_currentFile;
        QFont f = item->font();
        f.setBold(cur);
        item->setFont(f);
        if (cur && m_current < 0)
            m_current = i;
    }
    // With no match the focus stays where it is, and m_current remains -1.
    if (m_current >= 0) {
        m_list->setCurrentRow(m_current);
        m_list->scrollToItem(m_list->item(m_current));
    }
}

void TPlayDetailsForm::SetPlaying(bool playing)
{
    if (QToolButton* b = Button(QStringLiteral("tbPlay2")))
        b->setText(playing ? tr("Pause") : tr("Abspielen"));
}

void TPlayDetailsForm::SetPicture(const QPixmap& picture)
{
    // A null pixmap clears the label; others are scaled to the label's size at the time of this
    // call.
    m_picture->setPixmap(picture.isNull() ? QPixmap() : picture.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TPlayDetailsForm::SetAlwaysOnTop(bool on)
{
    m_onTop = on;
    // Qt hides a visible window when its flags change, so the state is read first and the window
    // shown again. A hidden window stays hidden.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        show();
}

void TPlayDetailsForm::Step(int direction)
{
    const int row = m_list->currentRow();
    if (row < 0 || m_list->count() == 0) {
        if (OnAction)
            OnAction(direction > 0 ? QStringLiteral("acPlayNextTrack") : QStringLiteral("acPlayPreviousTrack"));
        return;
    }
    int next = row + direction;
    // Both ends wrap: with 5 rows, next from row 4 gives 5 and becomes 0, previous from row 0
    // gives -1 and becomes 4.
    if (next >= m_list->count())
        next = 0;
    if (next < 0)
        next = m_list->count() - 1;
    // This moves the focus only; the bold mark follows when SetCurrentFile is called.
    m_list->setCurrentRow(next);
    if (OnPlayTrack)
        OnPlayTrack(m_list->item(next)->data(Qt::UserRole).toString());
}

void TPlayDetailsForm::PlayPressed()
{
    // While the output is busy the press goes to the main window's action, so the focused row is
    // not started instead. Without a PlayerBusy callback the output counts as idle.
    const bool busy = PlayerBusy && PlayerBusy();
    if (busy || m_list->currentRow() < 0) {
        if (OnAction)
            OnAction(QStringLiteral("acPlayFile"));
        return;
    }
    if (OnPlayTrack)
        OnPlayTrack(m_list->currentItem()->data(Qt::UserRole).toString());
}

/*
 * Shows the column records of a TFlexFilterManager as widgets and writes the user's choices back
 * to them. A change goes to the manager first; afterChange then starts a timer if the manager has
 * work pending, and when it fires the manager does the work and the widgets are read again from
 * the records. m_syncing is set while widgets are filled, so that their signals are not taken for
 * input. Columns are built once and later only shown, hidden and laid out again.
 */
#include "FlexFilterPanel.h"

#include "core/Logging.h"
#include "core/WindowTimer.h"
#include "core/ui/IconSets.h"
#include "explorer/FlexFilterManager.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

// Plain pointers: Qt's parent chain owns the widgets, Panel being a child of the filter panel and
// the others children of Panel.
struct TFlexFilterPanel::TColumnWidgets {
    QWidget* Panel = nullptr;
    QComboBox* Field = nullptr;
    QToolButton* Remove = nullptr;
    QTreeWidget* Values = nullptr;
    QLineEdit* Search = nullptr;
    QToolButton* Reset = nullptr;
};

TFlexFilterPanel::TFlexFilterPanel(TFlexFilterManager* manager, QWidget* parent) : QWidget(parent), m_manager(manager)
{
    setObjectName(QStringLiteral("PanelFlexFilter"));
    setMinimumHeight(scaled(160));
    m_refilter = new TTimer(this, 500);
    m_search = new TTimer(this, 1000);
    m_refilter->OnTimer = [this] {
        // Stopped first, so that each start gives one run.
        m_refilter->Stop();
        RunLogged([this] { m_manager->RefilterTimer(); });
        SyncFromManager();
    };
    m_search->OnTimer = [this] {
        m_search->Stop();
        RunLogged([this] { m_manager->SearchTimer(); });
        SyncFromManager();
        // The search may itself leave a refilter pending. The timer was stopped before the work,
        // so a start made here holds.
        afterChange();
    };
    for (int c = 0; c < TFlexFilterManager::ColumnCount; ++c)
        buildColumn(c);
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("btnAddFlexFilter"));
    m_add->setIcon(ExtractProgramIcon(113));
    m_add->setToolTip(tr("Filter hinzufügen"));
    m_add->setText(QStringLiteral("+"));
    connect(m_add, &QToolButton::clicked, this, [this] { AddColumn(); });
    // Comes last, as the layout also places the add button.
    SyncFromManager();
}

// Defined here, where TColumnWidgets is complete; the unique_ptrs in m_columns could not delete it
// from the header.
TFlexFilterPanel::~TFlexFilterPanel() = default;

// Turns a length at 96 dpi into the screen's: 22 stays 22 at 96 dpi and becomes 33 at 144 dpi.
int TFlexFilterPanel::scaled(int px) const { return qRound(px * logicalDpiX() / 96.0); }

// Must be called for 0, 1, 2 and so on in order: the column is appended at the end, and the
// handlers look it up by c.
void TFlexFilterPanel::buildColumn(int c)
{
    auto w = std::make_unique<TColumnWidgets>();
    const QString n = QString::number(c);
    w->Panel = new QWidget(this);
    w->Panel->setObjectName(QStringLiteral("FlexPanel") + n);
    w->Field = new QComboBox(w->Panel);
    w->Field->setObjectName(QStringLiteral("cbFlexField") + n);
    QStringList captions;
    for (int f = 0; f < TFlexFilterManager::Fields().size(); ++f)
        captions << TFlexFilterManager::FieldCaption(f);
    captions.sort(Qt::CaseInsensitive);
    // Sorting makes the box index differ from the field number, so each entry carries its field as
    // data; the blank entry carries -1.
    w->Field->addItem(QString(), -1);
    for (const QString& cap : std::as_const(captions))
        w->Field->addItem(cap, TFlexFilterManager::FieldOfCaption(cap));
    w->Remove = new QToolButton(w->Panel);
    w->Remove->setObjectName(QStringLiteral("btnFlexRemove") + n);
    w->Remove->setToolTip(tr("Filter entfernen"));
    w->Remove->setIcon(ExtractProgramIcon(57));
    w->Values = new QTreeWidget(w->Panel);
    w->Values->setObjectName(QStringLiteral("lvFlexValues") + n);
    w->Values->setColumnCount(2);
    w->Values->setHeaderHidden(true);
    w->Values->setRootIsDecorated(false);
    w->Values->setSelectionMode(QAbstractItemView::ExtendedSelection);
    w->Values->header()->setStretchLastSection(false);
    w->Values->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    w->Values->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    w->Search = new QLineEdit(w->Panel);
    w->Search->setObjectName(QStringLiteral("edFlexSearch") + n);
    w->Reset = new QToolButton(w->Panel);
    w->Reset->setObjectName(QStringLiteral("btnFlexReset") + n);
    w->Reset->setToolTip(tr("Filter zurücksetzen"));
    w->Reset->setIcon(ExtractProgramIcon(125));
    // Connected after the entries are in, since adding the first one already changes the current
    // index.
    connect(w->Field, &QComboBox::currentIndexChanged, this, [this, c](int) {
        if (!m_syncing)
            ChooseField(c, m_columns.at(size_t(c))->Field->currentText());
    });
    connect(w->Remove, &QToolButton::clicked, this, [this, c] { RemoveColumn(c); });
    connect(w->Reset, &QToolButton::clicked, this, [this, c] { ResetColumn(c); });
    // textEdited comes from typing only, so the setText calls in this class do not lead back here.
    connect(w->Search, &QLineEdit::textEdited, this, [this, c](const QString& t) { SetSearchText(c, t); });
    connect(w->Values, &QTreeWidget::itemSelectionChanged, this, [this, c] {
        if (m_syncing)
            return;
        QTreeWidget* list = m_columns.at(size_t(c))->Values;
        // The signal does not say which rows changed, so all are written. Row v is value v because
        // syncColumn adds the rows in the record's order.
        for (int v = 0; v < list->topLevelItemCount(); ++v)
            m_manager->SetSelected(c, v, list->topLevelItem(v)->isSelected());
        afterChange();
    });
    m_columns.push_back(std::move(w));
}

// In these four, c must be an existing column; at() throws std::out_of_range otherwise.
QComboBox* TFlexFilterPanel::FieldBox(int c) const { return m_columns.at(size_t(c))->Field; }
QTreeWidget* TFlexFilterPanel::ValueList(int c) const { return m_columns.at(size_t(c))->Values; }
QLineEdit* TFlexFilterPanel::SearchEdit(int c) const { return m_columns.at(size_t(c))->Search; }
QWidget* TFlexFilterPanel::ColumnPanel(int c) const { return m_columns.at(size_t(c))->Panel; }

void TFlexFilterPanel::afterChange()
{
    if (m_manager->RefilterPending())
        m_refilter->Start();
    if (m_manager->SearchPending())
        m_search->Start();
}

void TFlexFilterPanel::ChooseField(int c, const QString& caption)
{
    const int field = TFlexFilterManager::FieldOfCaption(caption);
    RunLogged([&] { m_manager->SetColumnField(c, field); });
    syncColumn(c);
    afterChange();
}

// Replaces the selection: with values A, B and C, passing B and X leaves only B selected. Texts
// that match no value are ignored.
void TFlexFilterPanel::SelectValues(int c, const QStringList& valueTexts)
{
    const TFlexControlItem* it = m_manager->Column(c);
    for (int v = 0; v < it->Values.size(); ++v)
        m_manager->SetSelected(c, v, valueTexts.contains(it->Values.at(v).ValueText));
    syncColumn(c);
    afterChange();
}

void TFlexFilterPanel::SetSearchText(int c, const QString& text)
{
    m_manager->SetSearchText(c, text);
    // While the user types the texts are equal, and setting them anyway would move the cursor to
    // the end.
    if (SearchEdit(c)->text() != text)
        SearchEdit(c)->setText(text);
    afterChange();
}

void TFlexFilterPanel::ResetColumn(int c)
{
    SearchEdit(c)->clear();
    m_manager->SetSearchText(c, QString());
    // The search runs at once instead of after the delay, so a run still waiting from earlier
    // typing is dropped; it would only make the same call again.
    m_search->Stop();
    RunLogged([this] { m_manager->SearchTimer(); });
    SyncFromManager();
    afterChange();
}

void TFlexFilterPanel::RemoveColumn(int c)
{
    RunLogged([&] { m_manager->RemoveFilterControl(c); });
    // Which columns are visible may have changed, so all are read and laid out again.
    SyncFromManager();
}

void TFlexFilterPanel::AddColumn()
{
    m_manager->AddFilterControl();
    SyncFromManager();
}

void TFlexFilterPanel::syncColumn(int c)
{
    const TFlexControlItem* it = m_manager->Column(c);
    TColumnWidgets* w = m_columns.at(size_t(c)).get();
    m_syncing = true;
    w->Panel->setVisible(it->Visible);
    const int boxIndex = w->Field->findData(it->Field);
    // A field without an entry falls back to the blank one at index 0.
    w->Field->setCurrentIndex(boxIndex < 0 ? 0 : boxIndex);
    w->Values->clear();
    QList<QTreeWidgetItem*> items;
    const QLocale locale;
    for (const TFlexValue& v : it->Values) {
        auto* item = new QTreeWidgetItem({v.ValueText, QStringLiteral("(") + locale.toString(v.Count) + QLatin1Char(')')});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    w->Values->addTopLevelItems(items);
    // Only after the rows are in the list, because setSelected has no effect on an item outside a
    // tree widget.
    for (int v = 0; v < it->Values.size(); ++v)
        if (it->Values.at(v).Selected)
            items.at(v)->setSelected(true);
    // Focused may be negative or past the end. NoUpdate moves the focus without disturbing the
    // selection just restored.
    if (it->Focused >= 0 && it->Focused < items.size())
        w->Values->setCurrentItem(items.at(it->Focused), 0, QItemSelectionModel::NoUpdate);
    if (w->Search->text() != it->SearchText)
        w->Search->setText(it->SearchText);
    // The normal colour comes from the application's palette, not the edit's own, so that the mark
    // of a refused mask goes away once the mask is accepted.
    QPalette p = w->Search->palette();
    p.setColor(QPalette::Base, it->SearchRefused ? QApplication::palette().color(QPalette::ToolTipBase)
                                                 : QApplication::palette().color(QPalette::Base));
    w->Search->setPalette(p);
    m_syncing = false;
}

void TFlexFilterPanel::SyncFromManager()
{
    for (int c = 0; c < int(m_columns.size()); ++c)
        syncColumn(c);
    ArrangeControls();
}

void TFlexFilterPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ArrangeControls();
}

void TFlexFilterPanel::ArrangeControls()
{
    const int button = scaled(22);
    const int gap = scaled(8);
    int visible = 0;
    bool anyHidden = false;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        if (m_manager->Column(c)->Visible)
            ++visible;
        else
            anyHidden = true;
    }
    const int addWidth = button + scaled(4);
    const int available = width() - addWidth - 2;
    // At 96 dpi a width of 1000 leaves 972 beside the add button; three columns with two gaps of 8
    // get (972 - 16) / 3 = 318 each. A single column stops at 500. Columns never go below 60, so
    // in a narrow panel they run past the right edge. No visible column would mean a division by
    // zero.
    const int columnWidth = visible > 0 ? std::min(scaled(500), std::max(scaled(60), (available - gap * (visible - 1)) / visible)) : 0;
    int x = 0;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        TColumnWidgets* w = m_columns.at(size_t(c)).get();
        if (!m_manager->Column(c)->Visible)
            continue;
        w->Panel->setGeometry(x, 0, columnWidth, height());
        const int boxWidth = std::max(10, columnWidth - button - 2);
        w->Field->setGeometry(0, 0, boxWidth, button);
        w->Remove->setGeometry(columnWidth - button, 0, button, button);
        const int editTop = height() - button;
        w->Search->setGeometry(0, editTop, std::max(10, columnWidth - button - 2), button);
        w->Reset->setGeometry(columnWidth - button, editTop, button, button);
        const int listTop = button + 2;
        // Ends 2 pixels above the mask edit at 96 dpi: a height of 200 gives an edit top of 178, a
        // list top of 24 and a list height of 152.
        w->Values->setGeometry(0, listTop, columnWidth, std::max(scaled(50), editTop - listTop - scaled(12) + scaled(10)));
        x += columnWidth + gap;
    }
    // x is one gap past the last column: 978 in the example of three columns, so the button sits
    // at 974. With no column the sum is negative and becomes 0.
    m_add->setGeometry(std::max(0, x - gap + scaled(4)), scaled(4), button, button);
    m_add->setVisible(anyHidden);
    m_add->raise();
}

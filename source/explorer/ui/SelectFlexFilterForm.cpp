/*
 * Lets the user pick or delete one of the stored filters that belong to a key prefix. The prefix
 * has to be set before one of the two load methods fills the list, since both read it. Each item
 * shows a display text but carries the stored name as user data, and GetSelectedName and Delete
 * work with that name. The load method used last is remembered, so the list can be rebuilt in the
 * same order after a deletion.
 */
#include "SelectFlexFilterForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/IconSets.h"
#include "explorer/FlexFilterManager.h"
#include "explorer/QuickFilterManager.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

TSelectFlexFilterForm::TSelectFlexFilterForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSelectFlexFilterForm"));
    setWindowTitle(tr("Filter laden"));
    auto* lay = new QVBoxLayout(this);
    auto* header = new QLabel(tr("Wählen Sie hier den zu Ladenden Filter aus. Sie können den markierten Filter auch löschen."), this);
    header->setObjectName(QStringLiteral("lbDescription"));
    header->setWordWrap(true);
    lay->addWidget(header);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbFilterA"));
    lay->addWidget(m_list);
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->setIconSize(QSize(16, 16));
    auto add = [this, tools](const char* name, const QString& caption, int image, auto run) {
        QAction* a = tools->addAction(ExtractProgramIcon(image), caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, run);
    };
    add("acClose", tr("Abbrechen"), 33, [this] { reject(); });
    add("acOpen", tr("Öffnen"), 90, [this] { Open(); });
    add("acDelete", tr("Löschen..."), 56, [this] { Delete(); });
    lay->addWidget(tools);
    // A double click accepts like Open, but with no current row it leaves the dialog open where
    // Open would reject.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_list->currentRow() >= 0)
            accept();
    });
    resize(360, 320);
}

QAction* TSelectFlexFilterForm::Action(const QString& name) const { return findChild<QAction*>(name); }

// The prefix is kept in upper case, so callers may pass it in either case.
void TSelectFlexFilterForm::SetKeyPrefix(const QString& prefix) { m_prefix = prefix.toUpper(); }

void TSelectFlexFilterForm::LoadEntries()
{
    m_byRecent = false;
    m_list->clear();
    const QList<TFilterEntry> entries = LoadFilterEntries(m_prefix);
    for (const TFilterEntry& e : entries) {
        auto* it = new QListWidgetItem(e.Display, m_list);
        it->setData(Qt::UserRole, e.Name);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void TSelectFlexFilterForm::LoadEntriesByMRU(const QStringList& recent)
{
    m_byRecent = true;
    // When reload calls this, recent is m_recent itself; assigning it to itself leaves it
    // unchanged.
    m_recent = recent;
    m_list->clear();
    const QList<TFilterEntry> entries = LoadFilterEntriesByMRU(m_prefix, recent);
    for (const TFilterEntry& e : entries) {
        auto* it = new QListWidgetItem(e.Display, m_list);
        it->setData(Qt::UserRole, e.Name);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

QString TSelectFlexFilterForm::GetSelectedName() const
{
    const QListWidgetItem* it = m_list->currentItem();
    // An empty name means that no item is current.
    return it ? it->data(Qt::UserRole).toString() : QString();
}

int TSelectFlexFilterForm::GetCount() const { return m_list->count(); }

void TSelectFlexFilterForm::Open()
{
    if (m_list->currentRow() >= 0)
        accept();
    else
        reject();
}

void TSelectFlexFilterForm::reload()
{
    if (m_byRecent)
        LoadEntriesByMRU(m_recent);
    else
        LoadEntries();
}

void TSelectFlexFilterForm::Delete()
{
    QListWidgetItem* it = m_list->currentItem();
    if (!it)
        return;
    TQuestion q;
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo};
    q.Text = tr("Möchten Sie den markierten Filter wirklich löschen?");
    if (AskQuestion(q).Button != qbYes)
        return;
    // The name is copied before reload, which clears the list and destroys the item.
    const QString name = it->data(Qt::UserRole).toString();
    if (QuickManager || FlexManager) {
        RunLogged([&] {
            // By the stored name: the listed text may differ from it in case.
            if (QuickManager)
                QuickManager->DeleteFilter(name);
            else
                DeleteFilterEntry(m_prefix, name);
        });
        reload();
        // After the last filter is gone there is nothing left to choose, so the dialog closes as
        // cancelled.
        if (m_list->count() == 0)
            reject();
        return;
    }
    RunLogged([&] { DeleteFilterEntry(m_prefix, name); });
    // Without a manager only this item is removed and the list is not read again. takeItem hands
    // the item over to the caller, who has to delete it.
    delete m_list->takeItem(m_list->row(it));
    // No row is current afterwards, so a second Delete does nothing and Open rejects until the
    // user picks another filter.
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
}

#include "maintenance/ui/CompareArchiveResultForm.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/ui/FormScaling.h"
#include "database/DBRegistry.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("Settings\\CompArchive");
constexpr int kItemRole = Qt::UserRole + 1;

TFileItem* ItemOf(QTreeWidgetItem* node) { return static_cast<TFileItem*>(node->data(0, kItemRole).value<void*>()); }
} // namespace

TCompareArchiveResultForm::TCompareArchiveResultForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("TCompareArchiveResultForm"))
{
    ResizeDesignedDialog(this, 720, 540);
    lblDialog->setText(tr("Verzeichnisüberprüfung abgeschlossen"));
    lblDialogDescription->setText(tr("Wählen Sie aus, welche Unterschiede übernommen werden sollen."));
    SetDialogImage(-1);
    btnOK->setText(tr("Ausführen"));
    btnCancel->setText(tr("S&chließen"));
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, &TCompareArchiveResultForm::btnOKClick);

    auto* body = new QWidget(this);
    body->setGeometry(16, 80, 720 - 32, 540 - 80 - 50);
    SetAnchors(body, akAll);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);

    PageControl1 = new QTabWidget(body);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto makePage = [&](QWidget*& page, QTreeWidget*& tree, const char* pageName, const char* treeName) {
        page = new QWidget(PageControl1);
        page->setObjectName(QLatin1String(pageName));
        auto* l = new QVBoxLayout(page);
        tree = new QTreeWidget(page);
        tree->setObjectName(QLatin1String(treeName));
        tree->setHeaderLabels({tr("Pfad") + QStringLiteral(" + ") + tr("Dateiname"), tr("Dateiname")});
        tree->setRootIsDecorated(false);
        tree->setSortingEnabled(true);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->addWidget(tree);
        connect(tree, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* node, int column) {
            if (column == 0)
                if (TFileItem* it = ItemOf(node))
                    it->Selected = node->checkState(0) == Qt::Checked;
        });
    };
    makePage(tsMissing, tvMissing, "tsMissing", "tvMissing");
    makePage(tsNew, tvNew, "tsNew", "tvNew");
    makePage(tsChanged, tvChanged, "tsChanged", "tvChanged");
    auto* changes = new QGroupBox(tr(" Liste der Änderungen "), tsChanged);
    auto* cl = new QVBoxLayout(changes);
    MemoChanges = new QPlainTextEdit(changes);
    MemoChanges->setObjectName(QStringLiteral("MemoChanges"));
    MemoChanges->setReadOnly(true);
    MemoChanges->setMaximumHeight(90);
    cl->addWidget(MemoChanges);
    tsChanged->layout()->addWidget(changes);
    connect(tvChanged, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        MemoChanges->setPlainText(node && ItemOf(node) ? ItemOf(node)->Differences : QString());
    });
    PageControl1->addTab(tsMissing, tr("Nicht mehr vorhanden"));
    PageControl1->addTab(tsNew, tr("Neue"));
    PageControl1->addTab(tsChanged, tr("Geänderte Tags"));
    v->addWidget(PageControl1, 1);

    auto* row = new QHBoxLayout;
    auto* action = new QGroupBox(tr(" Aktion "), body);
    auto* al = new QGridLayout(action);
    ckDeleteMissing = new QCheckBox(tr("Nicht mehr vorhandene Dateien aus Datenbank entfernen"), action);
    ckDeleteMissing->setObjectName(QStringLiteral("ckDeleteMissing"));
    ckImportNew = new QCheckBox(tr("Neue Dateien importieren"), action);
    ckImportNew->setObjectName(QStringLiteral("ckImportNew"));
    ckChanged = new QCheckBox(tr("Geänderte Titel anpassen"), action);
    ckChanged->setObjectName(QStringLiteral("ckChanged"));
    rImport = new QRadioButton(tr("Änderungen in Melomark importieren"), action);
    rImport->setObjectName(QStringLiteral("rImport"));
    rPreview = new QRadioButton(tr("Titel in den Vorschaumodus setzen"), action);
    rPreview->setObjectName(QStringLiteral("rPreview"));
    lPreview = new QLabel(tr("Beim nächsten Übernahmelauf werden die Änderungen im Dateisystem somit zurückgesetzt"), action);
    lPreview->setObjectName(QStringLiteral("lPreview"));
    lPreview->setWordWrap(true);
    al->addWidget(ckDeleteMissing, 0, 0, 1, 2);
    al->addWidget(ckImportNew, 1, 0, 1, 2);
    al->addWidget(ckChanged, 2, 0, 1, 2);
    al->addWidget(rImport, 3, 1);
    al->addWidget(rPreview, 4, 1);
    al->addWidget(lPreview, 5, 1);
    al->setColumnMinimumWidth(0, 16);
    auto* show = new QGroupBox(tr(" Anzeigen "), body);
    auto* sl = new QVBoxLayout(show);
    ckMetadata = new QCheckBox(tr("Metadaten"), show);
    ckMetadata->setObjectName(QStringLiteral("ckMetadata"));
    ckPlaylist = new QCheckBox(tr("Playlisten"), show);
    ckPlaylist->setObjectName(QStringLiteral("ckPlaylist"));
    sl->addWidget(ckMetadata);
    sl->addWidget(ckPlaylist);
    btSelectAll = new QPushButton(tr("Alle wählen"), show);
    btSelectAll->setObjectName(QStringLiteral("btSelectAll"));
    btDeselectAll = new QPushButton(tr("Alle abwählen"), show);
    btDeselectAll->setObjectName(QStringLiteral("btDeselectAll"));
    sl->addWidget(btSelectAll);
    sl->addWidget(btDeselectAll);
    sl->addStretch(1);
    row->addWidget(action, 1);
    row->addWidget(show);
    v->addLayout(row);
    lTask = new QLabel(body);
    lTask->setObjectName(QStringLiteral("lTask"));
    v->addWidget(lTask);

    ckMetadata->setChecked(TDBRegistry::ReadBool(kSection, QStringLiteral("ShowMeta"), true));
    ckPlaylist->setChecked(TDBRegistry::ReadBool(kSection, QStringLiteral("ShowPlaylist"), true));
    ckDeleteMissing->setChecked(TDBRegistry::ReadBool(kSection, QStringLiteral("DeleteMissing"), true));
    ckImportNew->setChecked(TDBRegistry::ReadBool(kSection, QStringLiteral("ImportNew"), true));
    ckChanged->setChecked(TDBRegistry::ReadBool(kSection, QStringLiteral("ProcessChanged"), true));
    rImport->setChecked(TDBRegistry::ReadBool(kSection, QStringLiteral("ImportChanged"), true));
    rPreview->setChecked(TDBRegistry::ReadBool(kSection, QStringLiteral("ChangedToPreview"), false));
    RunLogged([] {
        RegistryWriteInteger(kSection, QStringLiteral("LastSuccessfulCheck"), int(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
    });
    for (QCheckBox* c : {ckMetadata, ckPlaylist})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateVisibility(); });
    for (QCheckBox* c : {ckDeleteMissing, ckImportNew, ckChanged})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateActionControls(); });
    connect(btSelectAll, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(btDeselectAll, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    UpdateActionControls();
}

bool TCompareArchiveResultForm::itemVisible(const TFileItem* item) const
{
    if (item->Playlist)
        return ckPlaylist->isChecked();
    return !item->Metadata || ckMetadata->isChecked();
}

void TCompareArchiveResultForm::fill(QTreeWidget* tree, const TFileItemList& list)
{
    tree->setSortingEnabled(false);
    // The check marks are set from the items, not the other way round.
    const QSignalBlocker quiet(tree);
    tree->clear();
    for (TFileItem* it : list) {
        auto* node = new QTreeWidgetItem(tree, {it->Path, SplitPathGetName(it->Path)});
        node->setData(0, kItemRole, QVariant::fromValue<void*>(it));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, it->Selected ? Qt::Checked : Qt::Unchecked);
    }
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::AscendingOrder);
    tree->resizeColumnToContents(1);
    tree->setColumnWidth(0, std::max(tree->columnWidth(0), 320));
    UpdateVisibility();
}

void TCompareArchiveResultForm::SetNewFiles(const TFileItemList& list)
{
    fill(tvNew, list);
    if (!list.isEmpty() && tvMissing->topLevelItemCount() == 0)
        PageControl1->setCurrentWidget(tsNew);
    ckImportNew->setChecked(!list.isEmpty());
    UpdateActionControls();
}

void TCompareArchiveResultForm::SetMissingFiles(const TFileItemList& list)
{
    fill(tvMissing, list);
    if (!list.isEmpty())
        PageControl1->setCurrentWidget(tsMissing);
    ckDeleteMissing->setChecked(!list.isEmpty());
    UpdateActionControls();
}

void TCompareArchiveResultForm::SetChangedFiles(const TFileItemList& list)
{
    fill(tvChanged, list);
    if (!list.isEmpty()) {
        PageControl1->setCurrentWidget(tsChanged);
        tvChanged->setCurrentItem(tvChanged->topLevelItem(0));
    }
    ckChanged->setChecked(!list.isEmpty());
    UpdateActionControls();
}

void TCompareArchiveResultForm::UpdateVisibility()
{
    const struct {
        QTreeWidget* tree;
        QWidget* page;
        QString name;
    } pages[] = {{tvMissing, tsMissing, tr("Nicht mehr vorhanden")}, {tvNew, tsNew, tr("Neue")}, {tvChanged, tsChanged, tr("Geänderte Tags")}};
    for (const auto& p : pages) {
        int visible = 0;
        const int total = p.tree->topLevelItemCount();
        for (int i = 0; i < total; ++i) {
            QTreeWidgetItem* node = p.tree->topLevelItem(i);
            const bool v = itemVisible(ItemOf(node));
            node->setHidden(!v);
            visible += v ? 1 : 0;
        }
        const QLocale loc;
        const QString count = visible == total ? loc.toString(total) : tr("%1 von %2").arg(loc.toString(visible), loc.toString(total));
        PageControl1->setTabText(PageControl1->indexOf(p.page), p.name + QStringLiteral(" (") + count + QStringLiteral(")"));
    }
    UpdateActionControls();
}

void TCompareArchiveResultForm::UpdateActionControls()
{
    const struct {
        QCheckBox* box;
        QTreeWidget* tree;
    } rows[] = {{ckImportNew, tvNew}, {ckDeleteMissing, tvMissing}, {ckChanged, tvChanged}};
    bool any = false;
    for (const auto& r : rows) {
        const bool has = r.tree->topLevelItemCount() > 0;
        r.box->setEnabled(has && !m_busy);
        if (!has)
            r.box->setChecked(false);
        bool visible = false;
        for (int i = 0; i < r.tree->topLevelItemCount() && !visible; ++i)
            visible = !r.tree->topLevelItem(i)->isHidden();
        any = any || (visible && r.box->isEnabled() && r.box->isChecked());
    }
    const bool changed = ckChanged->isEnabled() && ckChanged->isChecked();
    rImport->setEnabled(changed);
    rPreview->setEnabled(changed);
    lPreview->setEnabled(changed);
    btnOK->setEnabled(any && !m_busy);
}

void TCompareArchiveResultForm::setAllChecked(bool on)
{
    auto* tree = PageControl1->currentWidget()->findChild<QTreeWidget*>();
    if (!tree)
        return;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (!tree->topLevelItem(i)->isHidden())
            tree->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

TFileItemList TCompareArchiveResultForm::visibleSelected(QTreeWidget* tree) const
{
    TFileItemList list;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tree->topLevelItem(i);
        TFileItem* it = ItemOf(node);
        if (!node->isHidden() && it && it->Selected)
            list << it;
    }
    return list;
}

void TCompareArchiveResultForm::ApplyAll()
{
    TCompareApply ap;
    ap.RemoveMissing(visibleSelected(tvMissing));
    ap.ImportNew(visibleSelected(tvNew), ckMetadata->isChecked(), ckPlaylist->isChecked());
    ap.TakeOverChanges(visibleSelected(tvChanged));
    m_refresh = m_refresh || ap.RefreshNeeded;
    m_imported += ap.ImportedFiles;
}

void TCompareArchiveResultForm::btnOKClick()
{
    RunLogged([&] {
        TDBRegistry::WriteBool(kSection, QStringLiteral("ShowMeta"), ckMetadata->isChecked());
        TDBRegistry::WriteBool(kSection, QStringLiteral("ShowPlaylist"), ckPlaylist->isChecked());
        if (ckDeleteMissing->isEnabled())
            TDBRegistry::WriteBool(kSection, QStringLiteral("DeleteMissing"), ckDeleteMissing->isChecked());
        if (ckImportNew->isEnabled())
            TDBRegistry::WriteBool(kSection, QStringLiteral("ImportNew"), ckImportNew->isChecked());
        if (ckChanged->isEnabled()) {
            TDBRegistry::WriteBool(kSection, QStringLiteral("ProcessChanged"), ckChanged->isChecked());
            TDBRegistry::WriteBool(kSection, QStringLiteral("ImportChanged"), rImport->isChecked());
            TDBRegistry::WriteBool(kSection, QStringLiteral("ChangedToPreview"), rPreview->isChecked());
        }
    });
    const bool removeMissing = ckDeleteMissing->isEnabled() && ckDeleteMissing->isChecked();
    const bool importNew = ckImportNew->isEnabled() && ckImportNew->isChecked();
    const bool changed = ckChanged->isEnabled() && ckChanged->isChecked();
    m_busy = true;
    UpdateActionControls();
    btnCancel->setText(tr("Abbrechen"));
    TCompareApply ap;
    ap.OnStatus = [this](const QString& t) { lTask->setText(t); };
    try {
        if (removeMissing)
            ap.RemoveMissing(visibleSelected(tvMissing));
        if (importNew)
            ap.ImportNew(visibleSelected(tvNew), ckMetadata->isChecked(), ckPlaylist->isChecked());
        if (changed) {
            if (rPreview->isChecked())
                ap.SetChangedToPreview(visibleSelected(tvChanged));
            else
                ap.TakeOverChanges(visibleSelected(tvChanged));
        }
    } catch (const std::exception& e) {
        LogException("TCompareArchiveResultForm", QStringLiteral("Ausführen"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    m_refresh = m_refresh || ap.RefreshNeeded;
    m_imported += ap.ImportedFiles;
    m_busy = false;
    btnCancel->setText(tr("S&chließen"));
    lTask->setText(tr("Import abgeschlossen."));
    UpdateActionControls();
}

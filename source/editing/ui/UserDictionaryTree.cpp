/*
 * Shows the auto-correct rules in an editable table and writes them to the database on request.
 * The tree items themselves hold the working copy: SetRow puts a rule into cells and hidden data
 * roles, and RuleOf builds it back from them. Edits, additions and deletions stay in the table
 * until ApplyChanges sorts them into inserts, updates and deletes; Reload throws them away and
 * reads the stored rules afresh. The page around the table stores pending edits before an export
 * or a library run, since both are meant to work with the current rules. A library run happens on
 * the GUI thread with events pumped, so its state is kept in m_run and m_running for the Cancel
 * handler.
 */
#include "editing/ui/UserDictionaryTree.h"

#include "core/ColumnIds.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "editing/UserDictionaryOptions.h"
#include "editing/SearchManagerDBUpdater.h"
#include "editing/SearchTypesDao.h"
#include "editing/ui/AutoCorrectDetailsForm.h"
#include "import/Merge.h"
#include "core/ui/FormScaling.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The rule's texts and options, then the fields it applies to.
enum class TRuleColumn : int { SearchText, Replacement, CaseSensitive, SearchType, Artist, Album, Title, Composer, Orchestra, Conductor, Comment, Genre };

const TTranslator Tr("TUserDictionaryTree");

// Entry i belongs to column 4 + i, so this order must match TRuleColumn from Artist on. For
// example, i = 3 is skComposer and column 7 is Composer.
const int kBits[] = {skArtist, skAlbum, skTitle, skComposer, skOrchestra, skConductor, skComment, skGenre};
// Hidden values of a row, all kept on the SearchText column: database id (-1 while not stored),
// search type number, edited mark, and whether the expression compiled.
enum : int { RoleRowId = Qt::UserRole + 1, RoleType, RoleChanged, RoleValid };

} // namespace

TUserDictionaryTree::TUserDictionaryTree(QWidget* host, std::function<void(TUserDictionaryTree*)> onChange)
    : QObject(host), m_onChange(std::move(onChange))
{
    m_tree = new QTreeWidget(host);
    m_tree->setObjectName(QStringLiteral("UserDictionary"));
    m_tree->setRootIsDecorated(false);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setSortingEnabled(true);
    m_tree->setHeaderLabels({Tr("Suchtext"), Tr("Ersetzen mit"), Tr("Groß-/Kleinschreibung beachten"), Tr("Suchtyp"), Tr("Interpret"),
                             Tr("Album"), Tr("Titel"), Tr("Komponist"), Tr("Orchester"), Tr("Dirigent"), Tr("Kommentar"), Tr("Genre")});
    m_tree->sortByColumn(ColId(TRuleColumn::SearchText), Qt::AscendingOrder);
    // Connected before the first Reload; the m_filling flag keeps that filling from counting as an
    // edit.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) { ItemChanged(item, column); });
    Reload();
}

// Fills a row from a rule. Each setText, setCheckState and setData may emit itemChanged, so
// m_filling is held for the whole method to stop ItemChanged from marking the row as edited. The
// mark comes from the changed argument instead.
void TUserDictionaryTree::SetRow(QTreeWidgetItem* item, const TSearchItem& rule, bool changed)
{
    m_filling = true;
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    item->setText(ColId(TRuleColumn::SearchText), rule.SearchText());
    item->setText(ColId(TRuleColumn::Replacement), rule.Replacement());
    item->setCheckState(ColId(TRuleColumn::CaseSensitive), rule.CaseSensitive() ? Qt::Checked : Qt::Unchecked);
    item->setText(ColId(TRuleColumn::SearchType), SearchTypeCaption(rule.SearchType()));
    // A rule carrying skAll gets all eight boxes ticked, whatever its single bits say.
    for (int i = 0; i < 8; ++i)
        item->setCheckState(4 + i, (rule.SearchKinds() & (kBits[i] | skAll)) ? Qt::Checked : Qt::Unchecked);
    item->setData(ColId(TRuleColumn::SearchText), RoleRowId, rule.RowId());
    item->setData(ColId(TRuleColumn::SearchText), RoleType, rule.SearchType());
    item->setData(ColId(TRuleColumn::SearchText), RoleChanged, changed);
    item->setData(ColId(TRuleColumn::SearchText), RoleValid, rule.IsValid());
    // A rule whose expression does not compile is marked and explained.
    item->setForeground(ColId(TRuleColumn::SearchText), rule.IsValid() ? m_tree->palette().color(QPalette::Text) : QColor(Qt::red));
    item->setToolTip(ColId(TRuleColumn::SearchText), rule.IsValid() ? QString() : rule.CompileError());
    m_filling = false;
}

// Builds the rule from what the row shows now, so edits made directly in the cells are included.
// The type comes from RoleType rather than the caption, which is translated text.
TSearchItem TUserDictionaryTree::RuleOf(const QTreeWidgetItem* item) const
{
    int kinds = 0;
    bool all = true;
    for (int i = 0; i < 8; ++i) {
        if (item->checkState(4 + i) == Qt::Checked)
            kinds |= kBits[i];
        else
            all = false;
    }
    // Eight ticked boxes add skAll to the single bits, the counterpart of SetRow. Clearing one
    // box, say Genre, leaves the other seven bits without skAll.
    if (all)
        kinds |= skAll;
    return TSearchItem(item->text(ColId(TRuleColumn::SearchText)), item->checkState(ColId(TRuleColumn::CaseSensitive)) == Qt::Checked, kinds, item->data(ColId(TRuleColumn::SearchText), RoleType).toInt(), item->text(ColId(TRuleColumn::Replacement)),
                       item->data(ColId(TRuleColumn::SearchText), RoleRowId).toLongLong());
}

// Reacts to edits by the user: cleans up the cell, marks the row for ApplyChanges and informs the
// owner.
void TUserDictionaryTree::ItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_filling)
        return;
    // Typing "2" or the caption of type 2 sets RoleType to 2. Text that matches none of the four
    // types leaves RoleType alone, and the caption of the old type is written back over it.
    if (column == 3) {
        // The type column is edited as text: a caption (or number) chooses the type.
        for (int t = 0; t < 4; ++t)
            if (item->text(ColId(TRuleColumn::SearchType)) == SearchTypeCaption(t) || item->text(ColId(TRuleColumn::SearchType)) == QString::number(t))
                item->setData(ColId(TRuleColumn::SearchText), RoleType, t);
        m_filling = true;
        item->setText(ColId(TRuleColumn::SearchType), SearchTypeCaption(item->data(ColId(TRuleColumn::SearchText), RoleType).toInt()));
        m_filling = false;
    }
    // Replacement texts are cut to 4095 characters; the guard keeps the corrected text from
    // triggering this method again.
    if (column == ColId(TRuleColumn::Replacement) && item->text(ColId(TRuleColumn::Replacement)).size() > 4095) {
        m_filling = true;
        item->setText(ColId(TRuleColumn::Replacement), item->text(ColId(TRuleColumn::Replacement)).left(4095));
        m_filling = false;
    }
    // Setting the mark is itself an item change, so without the guard this handler would be
    // entered again from within.
    m_filling = true;
    item->setData(ColId(TRuleColumn::SearchText), RoleChanged, true);
    m_filling = false;
    if (m_onChange)
        m_onChange(this);
}

// Replaces the table by the stored rules and forgets unsaved edits and pending deletions. When
// loading throws, the error is logged and the table gets whatever rules had been collected by
// then.
void TUserDictionaryTree::Reload()
{
    TSearchItemList rules;
    try {
        TSearchTypesDao::LoadAll(rules);
    } catch (const std::exception& e) {
        LogException("TUserDictionaryTree", QStringLiteral("Loading the auto-correct rules"), &e);
    }
    // With sorting on, rows could move while their cells are being filled, and each insert would
    // cost a sort. Turning it on again at the end sorts once.
    m_tree->setSortingEnabled(false);
    m_tree->clear();
    m_removed.clear();
    for (const TSearchItem& r : rules)
        SetRow(new QTreeWidgetItem(m_tree), r, false);
    m_tree->setSortingEnabled(true);
}

// Adds the rule to the table alone. No edited mark is needed for a rule with row id -1, because
// ApplyChanges inserts on the id and does not look at the mark.
void TUserDictionaryTree::AddItem(const TSearchItem& rule)
{
    m_tree->setSortingEnabled(false);
    auto* item = new QTreeWidgetItem(m_tree);
    SetRow(item, rule, false);
    m_tree->setSortingEnabled(true);
    m_tree->clearSelection();
    m_tree->setCurrentItem(item);
    item->setSelected(true);
    m_tree->scrollToItem(item);
}

// Overwrites the current row with the rule from the edit dialog; without a current row nothing
// happens.
void TUserDictionaryTree::UpdateFocused(const TSearchItem& rule)
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    TSearchItem r = rule;
    // The row keeps its own id, whatever id the passed rule has. That makes ApplyChanges update
    // the stored rule instead of adding a second one.
    r.SetRowId(item->data(ColId(TRuleColumn::SearchText), RoleRowId).toLongLong());
    SetRow(item, r, true);
    m_tree->clearSelection();
    item->setSelected(true);
    // The new text may belong elsewhere in the current sort order, so the row is sorted in before
    // it is scrolled to.
    m_tree->sortItems(m_tree->sortColumn(), m_tree->header()->sortIndicatorOrder());
    m_tree->scrollToItem(item);
}

// Removes the marked rows from the table and notes their ids for ApplyChanges; the database is not
// touched yet.
void TUserDictionaryTree::DeleteSelected()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    int next = -1;
    for (QTreeWidgetItem* item : selected) {
        const qint64 id = item->data(ColId(TRuleColumn::SearchText), RoleRowId).toLongLong();
        // A row with id -1 was never stored, so there is nothing to delete for it later.
        if (id != -1)
            m_removed << id;
        // The index has to be read before the delete, which takes the item out of the tree.
        next = m_tree->indexOfTopLevelItem(item);
        delete item;
    }
    if (m_tree->topLevelItemCount() > 0 && next >= 0) {
        // Marks the row that moved up into the gap, or the last one if the gap was at the end.
        // Deleting row 4 of 0 to 4 leaves four rows, so qMin(4, 3) picks row 3.
        QTreeWidgetItem* item = m_tree->topLevelItem(qMin(next, m_tree->topLevelItemCount() - 1));
        m_tree->setCurrentItem(item);
        item->setSelected(true);
    }
}

// Swaps the whole table for the given rules. The ids of the old rows are collected before clear()
// destroys them, and the new rows get id -1, so ApplyChanges inserts the new set and deletes the
// old one.
void TUserDictionaryTree::ReplaceAll(const TSearchItemList& rules)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const qint64 id = m_tree->topLevelItem(i)->data(ColId(TRuleColumn::SearchText), RoleRowId).toLongLong();
        if (id != -1)
            m_removed << id;
    }
    m_tree->setSortingEnabled(false);
    m_tree->clear();
    // Iterates over copies because the id is reset, and the caller's list is const.
    for (TSearchItem r : rules) {
        r.SetRowId(-1);
        SetRow(new QTreeWidgetItem(m_tree), r, false);
    }
    m_tree->setSortingEnabled(true);
    if (m_onChange)
        m_onChange(this);
}

// Returns false and leaves rule unchanged when no row is current.
bool TUserDictionaryTree::GetFocusedItem(TSearchItem& rule) const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return false;
    rule = RuleOf(item);
    return true;
}

int TUserDictionaryTree::SelectedCount() const
{
    return int(m_tree->selectedItems().size());
}

// Writes the pending work: rows with id -1 are inserted, marked rows updated, and ids in m_removed
// deleted. If a call throws, the rows handled before it have already lost their marks, while later
// rows and m_removed stay pending; callers have to catch.
void TUserDictionaryTree::ApplyChanges()
{
    bool written = false;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        TSearchItem rule = RuleOf(item);
        if (rule.RowId() == -1) {
            TSearchTypesDao::InsertRule(rule);
            m_filling = true;
            // The row takes over the id that rule holds after the insert. With an id other than
            // -1, the next call no longer treats it as new.
            item->setData(ColId(TRuleColumn::SearchText), RoleRowId, rule.RowId());
            m_filling = false;
            written = true;
        } else if (item->data(ColId(TRuleColumn::SearchText), RoleChanged).toBool()) {
            TSearchTypesDao::UpdateRule(rule);
            written = true;
        }
        m_filling = true;
        item->setData(ColId(TRuleColumn::SearchText), RoleChanged, false);
        m_filling = false;
    }
    if (!m_removed.isEmpty()) {
        TSearchTypesDao::DeleteRows(m_removed);
        m_removed.clear();
        written = true;
    }
    // The merge code is told to reload its rules, but only if something was written.
    if (written)
        TMerge::ReloadSearchItems();
}

// One line per row in display order: text, replacement, case flag, type, kinds, edited flag, and
// "!" for an invalid rule. An unedited valid row therefore ends in "|0|".
QStringList TUserDictionaryTree::Dump() const
{
    QStringList rows;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_tree->topLevelItem(i);
        const TSearchItem r = RuleOf(item);
        // The arg() overload taking several strings fills all places in one pass, so a "%1" inside
        // a rule's text is not replaced.
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(r.SearchText(), r.Replacement(), r.CaseSensitive() ? QStringLiteral("1") : QStringLiteral("0"),
                         QString::number(r.SearchType()), QString::number(r.SearchKinds()),
                         item->data(ColId(TRuleColumn::SearchText), RoleChanged).toBool() ? QStringLiteral("1") : QStringLiteral("0"),
                         item->data(ColId(TRuleColumn::SearchText), RoleValid).toBool() ? QString() : QStringLiteral("!"));
    }
    return rows;
}

// ---- the page -------------------------------------------------------------------------------

TUserDictionaryForm::TUserDictionaryForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    lblDialog->setText(Tr("Autokorrektur"));
    setWindowTitle(lblDialog->text());
    lblDialogDescription->setText(Tr("Legen Sie fest, welche Texte automatisch korrigiert werden sollen."));
    ResizeDesignedDialog(this, 760, 480);
    setSizeGripEnabled(true);
    auto* host = new QWidget(this);
    host->setObjectName(QStringLiteral("PanelDictionary"));
    host->setGeometry(8, 72, 744, 300);
    // The page passes an empty callback: it does not track edits, but calls ApplyChanges when they
    // are to be stored.
    m_table = new TUserDictionaryTree(host, [](TUserDictionaryTree*) {});
    m_table->Tree()->setGeometry(0, 0, 744, 300);
    auto button = [this](const char* name, const QString& text, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // The six buttons start 124 apart (8, 132, ... 628) and are 118 wide, which leaves gaps of
        // 6.
        b->setGeometry(x, 378, 118, 25);
        // Keeps these buttons from becoming the dialog's default button and being pressed by
        // Enter.
        b->setAutoDefault(false);
        return b;
    };
    btNew = button("btNew", Tr("Neuer Eintrag..."), 8);
    btEdit = button("btEdit", Tr("Eintrag editieren..."), 132);
    btDelete = button("btDelete", Tr("Eintrag löschen"), 256);
    btExport = button("btExport", Tr("Exportieren..."), 380);
    btImport = button("btImport", Tr("Importieren..."), 504);
    btRun = button("btRun", Tr("Anwenden"), 628);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 410, 744, 16);
    ProgressBar1->setVisible(false);
    connect(btNew, &QPushButton::clicked, this, [this] { btNewClick(); });
    connect(btEdit, &QPushButton::clicked, this, [this] { btEditClick(); });
    connect(btDelete, &QPushButton::clicked, this, [this] { btDeleteClick(); });
    connect(btExport, &QPushButton::clicked, this, [this] { btExportClick(); });
    connect(btImport, &QPushButton::clicked, this, [this] { btImportClick(); });
    connect(btRun, &QPushButton::clicked, this, [this] { btRunClick(); });
    connect(m_table->Tree(), &QTreeWidget::itemDoubleClicked, this, [this] { btEditClick(); });
    // OK must store the rules before closing, so existing connections to this dialog are dropped
    // first.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        try {
            m_table->ApplyChanges();
        } catch (const std::exception& e) {
            LogException("TUserDictionaryForm", QStringLiteral("Storing the auto-correct rules"), &e);
            ShowError(QString::fromUtf8(e.what()));
            // After a failed store the table is read again, so it shows what the database holds.
            // The dialog stays open, and edits that were not stored are gone.
            m_table->Reload();
            return;
        }
        accept();
    });
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // During a run Cancel never closes the page, because the run object lives on the stack of
        // btRunClick further up. Confirming the question asks the run to stop, and btRunClick then
        // finishes as usual.
        if (m_running) {
            if (AskYesNo(QCoreApplication::translate("TUnifyWordingForm", "Möchten Sie die Verarbeitung wirklich abbrechen?"), false) && m_run)
                m_run->Cancel();
            return;
        }
        reject();
    });
}

void TUserDictionaryForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(194);
}

void TUserDictionaryForm::btNewClick()
{
    TAutoCorrectDetailsForm d(this);
    d.CreateForm();
    // The new rule lands in the table only; Cancel on this page still discards it.
    if (d.exec() == QDialog::Accepted)
        m_table->AddItem(d.GetItem());
    m_table->Tree()->setFocus();
}

// Works on the current row, not on the selection. The dialog gets a copy, and the row changes only
// when it is accepted.
void TUserDictionaryForm::btEditClick()
{
    TSearchItem rule;
    if (!m_table->GetFocusedItem(rule))
        return;
    TAutoCorrectDetailsForm d(this);
    d.CreateForm();
    d.SetItem(rule);
    if (d.exec() == QDialog::Accepted)
        m_table->UpdateFocused(d.GetItem());
    m_table->Tree()->setFocus();
}

void TUserDictionaryForm::btDeleteClick()
{
    if (m_table->SelectedCount() == 0)
        return;
    if (!AskYesNo(Tr("Möchten Sie die markierten Einträge wirklich löschen?")))
        return;
    m_table->DeleteSelected();
    m_table->Tree()->setFocus();
}

// Asks for a file, starting from the one used last, and returns an empty string if none was
// chosen. Export and import share the remembered path. "D:/Listen/regeln.txt" opens folder
// "D:/Listen" with the name "regeln.txt".
QString TUserDictionaryForm::AskFile(bool save)
{
    TFileQuery q;
    q.Kind = save ? TFileDialogKind::Save : TFileDialogKind::Open;
    q.Caption = Tr("Bitte wählen Sie eine Datei aus");
    TUserDictionaryOptions options = TUserDictionaryOptions::Load();
    const QString last = options.BackupFile;
    q.Folder = QFileInfo(last).path();
    q.FileName = QFileInfo(last).fileName();
    q.Filter = Tr("Text-Dateien") + QStringLiteral(" (*.txt);;") + Tr("Alle Dateien") + QStringLiteral(" (*.*)");
    const QString file = ChooseFile(q);
    // Giving up in the file dialog keeps the old path. A chosen file is remembered before it is
    // read or written, so also when that fails later.
    if (!file.isEmpty()) {
        options.BackupFile = file;
        options.Save();
    }
    return file;
}

void TUserDictionaryForm::btExportClick()
{
    const QString file = AskFile(true);
    if (file.isEmpty())
        return;
    try {
        // BackupToFile gets the file name but not the table, so pending edits have to be stored
        // first. They remain stored even if the page is cancelled afterwards.
        m_table->ApplyChanges();
        TSearchTypesDao::BackupToFile(file);
    } catch (const std::exception& e) {
        LogException("TUserDictionaryForm", QStringLiteral("Export to %1").arg(file), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TUserDictionaryForm::btImportClick()
{
    const QString file = AskFile(false);
    if (file.isEmpty())
        return;
    try {
        TSearchTypesDao::RestoreFromFile(file);
        TMerge::ReloadSearchItems();
    } catch (const std::exception& e) {
        LogException("TUserDictionaryForm", QStringLiteral("Import from %1").arg(file), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    // Reached after success and failure alike, so the table matches the database again. Unsaved
    // edits are lost in both cases.
    m_table->Reload();
}

// Applies the rules to the library after a question. The method returns only when the run is over;
// meanwhile the progress callback keeps the page responsive.
void TUserDictionaryForm::btRunClick()
{
    if (!AskYesNo(QCoreApplication::translate("TSearchManagerDBUpdater",
                                              "Soll die Autokorrektur jetzt auf die Datenbank angewendet werden?\r\n"
                                              "Dieser Vorgang kann mehrere Minuten in Anspruch nehmen!"),
                  false))
        return;
    // Remembers only widgets that were enabled, so the loop at the end does not enable one that
    // was off before. Direct children suffice, as Qt disables what is inside them too. Cancel
    // stays enabled to stop the run.
    QList<QWidget*> disabled;
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != btnCancel && w != ProgressBar1 && w->isEnabled() && w->isWidgetType()) {
            w->setEnabled(false);
            disabled << w;
        }
    ProgressBar1->setVisible(true);
    TSearchManagerDBUpdater run([this](int position, int maximum) {
        // A negative position leaves the bar as it is and just lets events through, which is how a
        // click on Cancel is noticed.
        if (position >= 0) {
            ProgressBar1->setMaximum(maximum);
            ProgressBar1->setValue(position);
        }
        QCoreApplication::processEvents();
    });
    // Points to a local object, so it must be reset before this method ends; the Cancel handler
    // tests it for null.
    m_run = &run;
    m_running = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Stores the edits first so that the run can use them. If that throws, the run is skipped
        // and the clean-up below still follows.
        m_table->ApplyChanges();
        run.Execute();
    } catch (const std::exception& e) {
        LogException("TUserDictionaryForm", QStringLiteral("Library run"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    QApplication::restoreOverrideCursor();
    m_running = false;
    m_run = nullptr;
    ProgressBar1->setVisible(false);
    for (QWidget* w : disabled)
        w->setEnabled(true);
    m_table->Reload();
}

/*
 * Shows the export columns as a list that the user reorders, shortens or refills, and writes the
 * result back as one comma-separated string of keys. FillList turns such a string into rows and
 * ListedOrder turns the rows back into the string; a row carries its column index in Qt::UserRole,
 * so the caption is display text alone. Edits set m_changed, Save clears it, and done() asks
 * FormCloseQuery before the dialog may close without being accepted.
 */
#include "media/ui/ConfigTextExportForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "media/TextExportOptions.h"
#include "media/ListExport.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>

namespace {

const TTranslator Tr("TConfigTextExportForm");

// The dialog's keys: the export's, with the fingerprint spelled "Puid".
QString DialogKey(int index)
{
    return index == 30 ? QStringLiteral("Puid") : TTextExporter::ColumnKeys().at(index);
}

} // namespace

TConfigTextExportForm::TConfigTextExportForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDialog(this, 444, 420);
    lblDialog->setText(Tr("Text Export konfigurieren"));
    lblDialogDescription->setText(
        Tr("Legen Sie die Reihenfolge für die Spalten in der Ausgabedatei (TXT- oder CSV-Format) fest."));
    SetDialogImage(182);
    listbox1 = new QListWidget(this);
    listbox1->setObjectName(QStringLiteral("listbox1"));
    listbox1->setGeometry(16, 78, 290, 280);
    listbox1->setSelectionMode(QAbstractItemView::SingleSelection);
    SetAnchors(listbox1, akAll);
    auto button = [this](const char* objectName, const char* text, int y) {
        auto* b = new QPushButton(Tr(text), this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setGeometry(318, y, 110, 25);
        SetAnchors(b, akTop | akRight);
        return b;
    };
    btTop = button("btTop", "Nach Oben", 78);
    btUp = button("btUp", "Hoch", 108);
    btDown = button("btDown", "Runter", 138);
    btEnd = button("btEnd", "Nach Unten", 168);
    btRemove = button("btRemove", "Entfernen", 208);
    btAllColumns = button("btAllColumns", "Alle Spalten", 248);
    btDefault = button("btDefault", "Standard", 278);
    connect(btTop, &QPushButton::clicked, this, [this] { MoveSelected(0); });
    connect(btUp, &QPushButton::clicked, this, [this] { MoveSelected(listbox1->currentRow() - 1); });
    connect(btDown, &QPushButton::clicked, this, [this] { MoveSelected(listbox1->currentRow() + 1); });
    connect(btEnd, &QPushButton::clicked, this, [this] { MoveSelected(listbox1->count() - 1); });
    connect(btRemove, &QPushButton::clicked, this, [this] {
        const int row = listbox1->currentRow();
        if (row < 0)
            return;
        // takeItem hands ownership to the caller, so the row has to be deleted here. The selection
        // then goes to the row that moved up, or to the new last one: removing row 2 of 3 gives
        // min(2, 1) = 1, and removing the sole row gives -1, no selection.
        delete listbox1->takeItem(row);
        listbox1->setCurrentRow(std::min(row, listbox1->count() - 1));
        m_changed = true;
        UpdateButtons();
    });
    connect(btAllColumns, &QPushButton::clicked, this, [this] {
        // ListedOrder() returns its own string before FillList clears the list, so the present
        // order survives and the missing columns go to the end.
        FillList(ListedOrder(), true);
        m_changed = true;
    });
    connect(btDefault, &QPushButton::clicked, this, [this] {
        FillList(TTextExporter::GetDefaultColumnOrder(), true);
        m_changed = true;
    });
    connect(listbox1, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // Drops the base form's connections on the button, so that a click goes through btnOKClick,
    // which saves before it accepts.
    btnOK->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    FillList(TTextExportOptions::Load().ColumnOrder, false);
    m_changed = false;
}

// Keys that KeyIndex doesn't know are skipped. With addMissing the absent columns follow in index
// order: given indexes 0 to 4 and an order naming 3 and 1, the rows become 3, 1, 0, 2, 4. An order
// that yields no row brings in all columns even without addMissing, so an empty setting doesn't
// open an empty list.
void TConfigTextExportForm::FillList(const QString& order, bool addMissing)
{
    listbox1->clear();
    QList<int> listed;
    for (const QString& key : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int i = TTextExporter::KeyIndex(key);
        if (i < 0)
            continue;
        auto* item = new QListWidgetItem(TTextExporter::ColumnCaption(i), listbox1);
        item->setData(Qt::UserRole, i);
        listed << i;
    }
    if (addMissing || listbox1->count() == 0)
        for (int i = 0; i < TTextExporter::ColumnKeys().size(); ++i)
            if (!listed.contains(i)) {
                auto* item = new QListWidgetItem(TTextExporter::ColumnCaption(i), listbox1);
                item->setData(Qt::UserRole, i);
            }
    listbox1->setCurrentRow(0);
    UpdateButtons();
}

QString TConfigTextExportForm::ListedOrder() const
{
    QStringList keys;
    for (int r = 0; r < listbox1->count(); ++r)
        keys << DialogKey(listbox1->item(r)->data(Qt::UserRole).toInt());
    return keys.join(QLatin1Char(','));
}

void TConfigTextExportForm::UpdateButtons()
{
    const int row = listbox1->currentRow();
    const int count = listbox1->count();
    btTop->setEnabled(row > 0);
    btUp->setEnabled(row > 0);
    btDown->setEnabled(row >= 0 && row < count - 1);
    btEnd->setEnabled(row >= 0 && row < count - 1);
    btRemove->setEnabled(count > 0);
    btAllColumns->setEnabled(count < TTextExporter::ColumnKeys().size());
}

void TConfigTextExportForm::MoveSelected(int to)
{
    const int row = listbox1->currentRow();
    if (row < 0 || to < 0 || to >= listbox1->count() || to == row)
        return;
    // The target is the final position: moving B from 1 to 3 in A B C D leaves A C D after
    // takeItem, and inserting at 3 gives A C D B. Taking the item shifts the selection, so it is
    // set again afterwards.
    QListWidgetItem* item = listbox1->takeItem(row);
    listbox1->insertItem(to, item);
    listbox1->setCurrentRow(to);
    m_changed = true;
    UpdateButtons();
}

void TConfigTextExportForm::Save()
{
    TTextExportOptions o;
    o.ColumnOrder = ListedOrder();
    o.Save();
    m_changed = false;
}

void TConfigTextExportForm::btnOKClick()
{
    Save();
    accept();
}

// Returns whether the dialog may close. Yes saves, No clears the flag so that a repeated query
// doesn't ask again, and Cancel or no answer keeps the dialog open with the edits intact.
bool TConfigTextExportForm::FormCloseQuery()
{
    if (!m_changed)
        return true;
    const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation,
                                          TQuestionButtons{qbYes, qbNo, qbCancel});
    if (answer == qbCancel || answer == qbNone)
        return false;
    if (answer == qbYes)
        Save();
    else
        m_changed = false;
    return true;
}

void TConfigTextExportForm::done(int result)
{
    // Cancel asks about unsaved changes as closing the window does.
    if (result != QDialog::Accepted && !FormCloseQuery())
        return;
    TDialogBaseForm::done(result);
}

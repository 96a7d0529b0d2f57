/*
 * Builds the dialog for an album name and a target folder. The folder combo has three fillings:
 * normal and compilation folders from the start, compilation folders only, or the single automatic
 * entry. Each entry carries its folder id as item data, which GetSelectedFolderId returns.
 */
#include "analysis/ui/EditAlbumForm.h"

#include "core/Translator.h"
#include "core/ui/WindowHelpers.h"
#include "database/LibraryLists.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>

namespace {
const TTranslator Tr("TEditAlbumForm");

void FillFolders(QComboBox* combo, bool normal, bool compilation)
{
    combo->clear();
    TIdStringList list;
    FillFolderList(list, normal, compilation);
    for (const auto& e : list.Items())
        combo->addItem(e.Text, e.Id);
}
} // namespace

TEditAlbumForm::TEditAlbumForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("EditAlbumForm"))
{
    setWindowTitle(Tr("Album"));
    lblDialog->setText(Tr("Album bearbeiten"));
    lblDialogDescription->setText(Tr("Geben Sie den Namen des Albums an und legen Sie einen Zielordner fest"));
    SetDialogImage(74);
    auto* body = new QWidget(this);
    body->setGeometry(16, 84, 412, 90);
    auto* form = new QFormLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    cbAlbumName = new QComboBox(body);
    cbAlbumName->setObjectName(QStringLiteral("cbAlbumName"));
    cbAlbumName->setEditable(true);
    // A typed name stays in the edit field and is not added to the offered names.
    cbAlbumName->setInsertPolicy(QComboBox::NoInsert);
    cbFolder = new QComboBox(body);
    cbFolder->setObjectName(QStringLiteral("cbFolder"));
    form->addRow(Tr("Albumname"), cbAlbumName);
    form->addRow(Tr("Ordner"), cbFolder);
    FillFolders(cbFolder, true, true);
    if (cbFolder->count() > 0)
        cbFolder->setCurrentIndex(0);
}

int TEditAlbumForm::GetSelectedFolderId() const
{
    // No selection and "<Automatisch>" both give -1, so a caller cannot tell them apart.
    return cbFolder->currentIndex() < 0 ? -1 : cbFolder->currentData().toInt();
}

void TEditAlbumForm::OfferCompilationFolders(int selectFolder)
{
    FillFolders(cbFolder, false, true);
    // OfferAutomaticFolder may have disabled the combo before.
    cbFolder->setEnabled(true);
    // Ids from 0 up are preselected; a negative one takes the first folder, if there is one.
    if (selectFolder >= 0)
        SelectComboItemByObject(cbFolder, selectFolder);
    else if (cbFolder->count() > 0)
        cbFolder->setCurrentIndex(0);
}

void TEditAlbumForm::OfferAutomaticFolder()
{
    cbFolder->clear();
    cbFolder->addItem(Tr("<Automatisch>"), -1);
    cbFolder->setCurrentIndex(0);
    cbFolder->setEnabled(false);
}

void TEditAlbumForm::SetAlbumNames(const QStringList& names, const QString& current)
{
    cbAlbumName->clear();
    cbAlbumName->addItems(names);
    // Replaces the text that adding the names put into the field; the current name need not be
    // among them.
    cbAlbumName->setEditText(current);
    // With everything selected, typing replaces the proposed name.
    cbAlbumName->lineEdit()->selectAll();
    cbAlbumName->setFocus();
}

// A name of blanks only comes back empty.
QString TEditAlbumForm::AlbumName() const { return cbAlbumName->currentText().trimmed(); }

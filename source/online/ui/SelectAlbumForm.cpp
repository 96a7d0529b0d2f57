/*
 * Collects the name of a target album, either picked from a list or typed, and changes nothing in
 * the library. The fill methods share one pattern: remember the typed text, rebuild the list, put
 * the text back with restoreText. An item's data holds its album id or -1, and AlbumID reports it
 * only while the text still equals the item. The "keep" choice is passed on as an empty text.
 */
#include "online/ui/SelectAlbumForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "core/ui/SmallControls.h"
#include "database/LibraryLists.h"
#include "database/RowQueries.h"
#include "explorer/VirtualTree.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TSelectAlbumForm::TSelectAlbumForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("SelectAlbumForm"))
{
    ResizeDesignedDialog(this, 444, 220);
    lblDialog->setText(tr("Album auswählen"));
    lblDialogDescription->setText(
        tr("Sie haben hier die Möglichkeit, ein Album auszuwählen, in welches die Titel verschoben werden sollen. "));
    Label1 = new QLabel(tr("Album"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 84, 60, 17);
    cbAlbum = new TZQTNTAutosizeCombobox(this);
    cbAlbum->setObjectName(QStringLiteral("cbAlbum"));
    cbAlbum->setEditable(true);
    // Enter on a typed name must not add it to the list, where it would look like an offered album
    // but carry no id.
    cbAlbum->setInsertPolicy(QComboBox::NoInsert);
    cbAlbum->setGeometry(70, 80, 250, 23);
    SetAnchors(cbAlbum, akLeft | akTop | akRight);
    Label1->setBuddy(cbAlbum);
    btShowAll = new QPushButton(tr("Alle anzeigen"), this);
    btShowAll->setObjectName(QStringLiteral("btShowAll"));
    btShowAll->setAutoDefault(false);
    btShowAll->setGeometry(328, 79, 108, 25);
    SetAnchors(btShowAll, akTop | akRight);
    cKeepOriginalAlbum = new QCheckBox(tr("Album nicht ändern"), this);
    cKeepOriginalAlbum->setObjectName(QStringLiteral("cKeepOriginalAlbum"));
    cKeepOriginalAlbum->setGeometry(70, 112, 300, 19);
    cKeepOriginalAlbum->setChecked(true);
    // Removes the connections the button already has, so that btnOKClick alone decides whether the
    // dialog is accepted. It has to come before the connect.
    btnOK->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btShowAll, &QPushButton::clicked, this, [this] { RunLogged([this] { ShowAllAlbums(); }); });
    connect(cKeepOriginalAlbum, &QCheckBox::toggled, this, [this](bool on) { cbAlbum->setEnabled(!on); });
    SetShowKeepOriginal(false);
}

void TSelectAlbumForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(74);
}

void TSelectAlbumForm::SetShowKeepOriginal(bool show)
{
    m_showKeepOriginal = show;
    cKeepOriginalAlbum->setVisible(show);
    // The tick counts only while the box is offered: hidden, the album box is enabled even though
    // the check box starts ticked.
    cbAlbum->setEnabled(!show || !cKeepOriginalAlbum->isChecked());
}

void TSelectAlbumForm::SetAlbumText(const QString& text)
{
    // The selection is dropped first because changing the index also changes the edit text; the
    // other way round the new text could be lost.
    cbAlbum->setCurrentIndex(-1);
    cbAlbum->setEditText(text);
}

void TSelectAlbumForm::restoreText(const QString& text)
{
    // Compares the whole text with case: "abba" does not select "ABBA" and stays as typed text
    // without an id.
    const int i = cbAlbum->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i >= 0) {
        cbAlbum->setCurrentIndex(i);
    } else {
        cbAlbum->setCurrentIndex(-1);
        cbAlbum->setEditText(text);
    }
}

void TSelectAlbumForm::FillAlbumList(const TExplorerNode* node)
{
    // clear() empties the edit too, and the first item added to an empty combo box becomes the
    // current one. The text is therefore saved here and put back after the fill.
    const QString text = cbAlbum->currentText();
    cbAlbum->clear();
    if (node) {
        for (const TExplorerNode* child : node->Children) {
            // Child rows without data or with album id -1 stand for no album. Albums whose name
            // can't be read are left out as well.
            if (!child->Data || child->Data->AlbumID == -1)
                continue;
            bool compilation = false;
            QString name;
            if (GetAlbumNameAndSampler(child->Data->AlbumID, compilation, name))
                cbAlbum->addItem(name, child->Data->AlbumID);
        }
    }
    restoreText(text);
}

void TSelectAlbumForm::FillAlbumsOfArtist(int artistId)
{
    const QString text = cbAlbum->currentText();
    cbAlbum->clear();
    // The call below needs its leading "::", since the member of the same name hides the library
    // function.
    TIdStringList list;
    ::FillAlbumList(list, artistId, true, -1);
    for (const TIdStringList::Entry& e : list.Items())
        cbAlbum->addItem(e.Text, e.Id);
    restoreText(text);
}

void TSelectAlbumForm::ShowAllAlbums()
{
    const QString text = cbAlbum->currentText();
    cbAlbum->clear();
    TIdStringList list;
    ::FillAlbumList(list, -1, true, -1);
    // Stores -1 instead of the entry's id, so AlbumID() sends the caller to look the album up by
    // name.
    for (const TIdStringList::Entry& e : list.Items())
        cbAlbum->addItem(e.Text, -1);
    restoreText(text);
}

QString TSelectAlbumForm::AlbumText() const { return cbAlbum->currentText().trimmed(); }

int TSelectAlbumForm::ItemIndex() const
{
    // Typing does not reset the current index. After choosing "Live" and changing it to "Live 2"
    // the index still points to "Live", so the texts are compared and the result is -1.
    const int i = cbAlbum->currentIndex();
    return i >= 0 && cbAlbum->itemText(i) == cbAlbum->currentText() ? i : -1;
}

int TSelectAlbumForm::AlbumID() const
{
    const int i = ItemIndex();
    return i >= 0 ? cbAlbum->itemData(i).toInt() : -1;
}

bool TSelectAlbumForm::KeepOriginal() const { return m_showKeepOriginal && cKeepOriginalAlbum->isChecked(); }

void TSelectAlbumForm::btnOKClick()
{
    if (KeepOriginal()) {
        // Emptied so that AlbumText() is empty and AlbumID() is -1, which callers read as keeping
        // each title's album.
        cbAlbum->setCurrentIndex(-1);
        cbAlbum->setEditText(QString());
        accept();
        return;
    }
    // An empty name is refused only when keeping is not on offer. With the box shown but unticked
    // it is accepted and means the same as keeping.
    if (!m_showKeepOriginal && cbAlbum->currentText().trimmed().isEmpty()) {
        ShowError(tr("Album darf nicht leer sein!"));
        cbAlbum->setFocus();
        return;
    }
    accept();
}

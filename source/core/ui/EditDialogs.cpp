/*
 * Three edit dialogs, each adding fields to the one before. The constructors place the controls,
 * with the base leaving the rows above y = 128 free for the title fields, and FormCreate empties
 * the fields on the way out from base to descendant. The base FormCreate links the tab order from
 * the virtual TabChain, which therefore has to include the fields of descendants. The folder box
 * is filled there too, so FolderListProvider must be installed before FormCreate runs.
 */
#include "core/ui/EditDialogs.h"

#include "core/Language.h"
#include "core/ui/SmallControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Empty until installed; the folder box then has no entries.
std::function<QList<QPair<QString, int>>()> TEditArtistAlbumForm::FolderListProvider;

namespace {
QLabel* fieldLabel(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, 200, 15);
    return l;
}

TZQTNTAutosizeCombobox* nameBox(QWidget* parent, const char* name, int y)
{
    auto* c = new TZQTNTAutosizeCombobox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // From 16 to 428, which leaves the same margin of 16 on both sides of a 444-pixel dialog and
    // grows with its width.
    c->setGeometry(16, y, 412, 21);
    SetAnchors(c, akLeft | akTop | akRight);
    return c;
}
} // namespace

TEditArtistAlbumForm::TEditArtistAlbumForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    lblDialog->setText(MmkTr("Interpret und Album bearbeiten"));
    lblDialogDescription->setText(MmkTr("Ändern Sie ggf. Namen des Interpreten oder des Albums."));
    cKeepArtist = new QCheckBox(MmkTr("Interpret nicht ändern"), this);
    cKeepArtist->setObjectName(QStringLiteral("cKeepArtist"));
    cKeepArtist->setGeometry(16, 128, 200, 17);
    cKeepAlbum = new QCheckBox(MmkTr("Album nicht ändern"), this);
    cKeepAlbum->setObjectName(QStringLiteral("cKeepAlbum"));
    cKeepAlbum->setGeometry(224, 128, 200, 17);
    Label1 = fieldLabel(this, "Label1", MmkTr("Interpret"), 16, 152);
    sArtist = nameBox(this, "sArtist", 168);
    Label2 = fieldLabel(this, "Label2", MmkTr("Album"), 16, 196);
    sAlbum = nameBox(this, "sAlbum", 212);
    Label3 = fieldLabel(this, "Label3", MmkTr("Ordner"), 16, 240);
    cFolder = nameBox(this, "cFolder", 256);
    // nameBox makes its boxes editable, but a folder can only be picked from the list.
    cFolder->setEditable(false);
}

QList<QWidget*> TEditArtistAlbumForm::TabChain()
{
    return {cKeepArtist, cKeepAlbum, sArtist, sAlbum, cFolder, btnOK, btnCancel};
}

void TEditArtistAlbumForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(74);
    cFolder->clear();
    // The folder id travels as the item's user data, so a selection can be traced to its folder
    // without the name.
    if (FolderListProvider)
        for (const auto& f : FolderListProvider())
            cFolder->addItem(f.first, f.second);
    if (cFolder->count() > 0)
        cFolder->setCurrentIndex(0);
    sArtist->setCurrentText(QString());
    sAlbum->setCurrentText(QString());
    // During the base constructor a virtual call would not reach a descendant's TabChain, so the
    // order has to be linked after construction.
    const QList<QWidget*> chain = TabChain();
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

TEditTitleArtistAlbumForm::TEditTitleArtistAlbumForm(QWidget* parent, const QString& name)
    : TEditArtistAlbumForm(parent, name)
{
    lblDialog->setText(MmkTr("Titel, Interpret und Album bearbeiten"));
    lblDialogDescription->setText(MmkTr("Ändern Sie den Titel und ggf. Namen des Interpreten oder des Albums."));
    Label5 = fieldLabel(this, "Label5", MmkTr("Titel"), 16, 80);
    sTitle = new QLineEdit(this);
    sTitle->setObjectName(QStringLiteral("sTitle"));
    sTitle->setGeometry(16, 96, 412, 21);
    SetAnchors(sTitle, akLeft | akTop | akRight);
}

QList<QWidget*> TEditTitleArtistAlbumForm::TabChain()
{
    return QList<QWidget*>{sTitle} + TEditArtistAlbumForm::TabChain();
}

void TEditTitleArtistAlbumForm::FormCreate()
{
    TEditArtistAlbumForm::FormCreate();
    sTitle->clear();
}

TEditTitleNrArtistAlbumForm::TEditTitleNrArtistAlbumForm(QWidget* parent, const QString& name)
    : TEditTitleArtistAlbumForm(parent, name)
{
    // Narrowed to 412 - 49 - 8 = 355 the title ends at 371, leaving 8 pixels before the number
    // field at 379, which ends at 428.
    sTitle->setGeometry(16, 96, 412 - 49 - 8, 21);
    // Set again for the new width: the right distance noted by the base constructor was 16, now it
    // is 73.
    SetAnchors(sTitle, akLeft | akTop | akRight);
    Label6 = fieldLabel(this, "Label6", MmkTr("Nr."), 379, 80);
    // The 200 pixels fieldLabel gives would reach beyond the dialog. The resize must precede
    // SetAnchors, which records the right distance.
    Label6->resize(49, 15);
    SetAnchors(Label6, akTop | akRight);
    sNr = new QLineEdit(this);
    sNr->setObjectName(QStringLiteral("sNr"));
    sNr->setGeometry(379, 96, 49, 21);
    SetAnchors(sNr, akTop | akRight);
}

QList<QWidget*> TEditTitleNrArtistAlbumForm::TabChain()
{
    QList<QWidget*> chain = TEditTitleArtistAlbumForm::TabChain();
    // Position 1 puts the number right behind the title, ahead of the check boxes.
    chain.insert(1, sNr);
    return chain;
}

void TEditTitleNrArtistAlbumForm::FormCreate()
{
    TEditTitleArtistAlbumForm::FormCreate();
    sNr->clear();
}

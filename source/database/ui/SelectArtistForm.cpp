/*
 * Asks the user for one artist and hands back the id stored with the chosen entry.
 * ChooseAlbumArtist creates the dialog, fills it, runs it modally and reads the selection before
 * it deletes the form. Both FillArtists overloads end in the same list filling, which
 * btShowAllClick uses again to swap the offered artists for the whole library.
 * InstallSelectArtistChooser registers the function as the album artist chooser.
 */
#include "database/ui/SelectArtistForm.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/ui/SmallControls.h"
#include "database/LibraryLists.h"
#include "database/Query.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

TSelectArtistForm::TSelectArtistForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(MmkTr("Interpret auswählen"));
    lblDialog->setText(MmkTr("Compilation konvertieren"));
    lblDialogDescription->setText(
        MmkTr("Das zu verschiebende Album enthält mehrere Interpreten. Welchem Interpreten sollen die Titel zugeordnet werden?"));
    Label1 = new QLabel(MmkTr("Interpret"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 88, 200, 15);
    cbArtist = new TZQTNTAutosizeCombobox(this);
    cbArtist->setObjectName(QStringLiteral("cbArtist"));
    cbArtist->setEditable(false);
    cbArtist->setGeometry(16, 104, 412, 21);
    SetAnchors(cbArtist, akLeft | akTop | akRight);
    btShowAll = new QPushButton(MmkTr("Alle anzeigen"), this);
    btShowAll->setObjectName(QStringLiteral("btShowAll"));
    btShowAll->setGeometry(328, 132, 100, 25);
    btShowAll->setAutoDefault(false);
    SetAnchors(btShowAll, akTop | akRight);
    connect(btShowAll, &QPushButton::clicked, this, [this] { btShowAllClick(); });
}

void TSelectArtistForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(74);
    cbArtist->clear();
    setTabOrder(cbArtist, btShowAll);
    // The buttons are tested because the tab order can only be chained through those that exist.
    if (btnOK)
        setTabOrder(btShowAll, btnOK);
    if (btnOK && btnCancel)
        setTabOrder(btnOK, btnCancel);
}

void TSelectArtistForm::FillArtists(const TIdStringList& artists)
{
    // Filling replaces the earlier entries, so the method can be called again on an open dialog.
    cbArtist->clear();
    for (const auto& a : artists.Items())
        cbArtist->addItem(a.Text, a.Id);
    cbArtist->setCurrentIndex(cbArtist->count() > 0 ? 0 : -1);
}

void TSelectArtistForm::FillArtists(TDebugAdoQuery& query)
{
    // The rows are gathered first, so the combo box is left as it was if reading the query raises.
    TIdStringList artists;
    for (query.First(); !query.Eof(); query.Next())
        artists.Add(query.FieldByName(QStringLiteral("Artistname"))->AsString(),
                    query.FieldByName(QStringLiteral("Artistid"))->AsInteger());
    FillArtists(artists);
}

int TSelectArtistForm::SelectedArtistId() const
{
    const int i = cbArtist->currentIndex();
    return i < 0 ? -1 : cbArtist->itemData(i).toInt();
}

void TSelectArtistForm::btShowAllClick()
{
    // Read before the refill, which clears the box and with it the current text.
    const QString shown = cbArtist->currentText();
    TIdStringList all;
    try {
        FillArtistList(all, false, true, QString());
    } catch (const std::exception& e) {
        // The artists offered so far stay: the user can still choose among them.
        WriteLog("TSelectArtistForm", LOG_ERROR,
                 QStringLiteral("Listing all artists failed: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    FillArtists(all);
    // The name is looked up again because its position differs in the longer list. Without a match
    // the first entry stays selected, as FillArtists left it.
    const int i = cbArtist->findText(shown, Qt::MatchExactly);
    if (i >= 0)
        cbArtist->setCurrentIndex(i);
}

int ChooseAlbumArtist(const TIdStringList& artists)
{
    // exec runs its own event loop, in which the form can be destroyed, for instance with its
    // parent. The QPointer is then null, so the form is neither read nor deleted twice and the
    // result is -1.
    QPointer<TSelectArtistForm> form = CreateMmkForm<TSelectArtistForm>(QApplication::activeWindow());
    form->FillArtists(artists);
    const bool ok = form->exec() == QDialog::Accepted;
    int chosen = -1;
    if (form) {
        if (ok)
            chosen = form->SelectedArtistId();
        delete form;
    }
    return chosen;
}

void InstallSelectArtistChooser()
{
    SetAlbumArtistChooser(ChooseAlbumArtist);
}

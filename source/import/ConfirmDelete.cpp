/*
 * Builds the texts, options and height of the delete question from one request and turns the
 * checked option into the engine's answer. An option's number is its position in the option list,
 * counted from 1, so the list and the outcome function must change together. Both ask the same
 * helper whether the empty albums are on offer, and the height follows from the length of the
 * list. The installed window sits in one slot shared by its setter and getter.
 */
#include "import/ConfirmDelete.h"

#include "core/Translator.h"

#include <QCoreApplication>

namespace {

const TTranslator Tr("TConfirmDeleteForm");

bool WithEmptyAlbums(const TConfirmDeleteRequest& r) { return r.Kind == cdkArtist && r.EmptyAlbums > 0; }

TConfirmDeleteWindow& Installed()
{
    // Made on first use, so a window can be installed during static initialisation as well.
    static TConfirmDeleteWindow window;
    return window;
}

} // namespace

QString ConfirmDeleteHeader(const TConfirmDeleteRequest& r)
{
    if (r.Kind == cdkArtist) {
        // A single title can only come from one album, so the album count is not looked at here.
        if (r.Titles == 1)
            return Tr("Dem zu löschenden Interpreten ist noch ein Titel aus einem Album zugeordnet");
        if (r.Albums == 1)
            return Tr("Dem zu löschenden Interpreten sind noch %1 Titel aus einem Album zugeordnet").arg(r.Titles);
        return Tr("Dem zu löschenden Interpreten sind noch %1 Titel aus %2 Alben zugeordnet")
            .arg(QString::number(r.Titles), QString::number(r.Albums));
    }
    return r.Titles == 1 ? Tr("Das zu löschende Album enthält noch einen Titel")
                         : Tr("Das zu löschende Album enthält noch %1 Titel").arg(r.Titles);
}

QString ConfirmDeleteDescription() { return Tr("Bitte legen Sie fest, was Sie nun tun möchten:"); }

QList<QPair<QString, QString>> ConfirmDeleteOptions(const TConfirmDeleteRequest& r)
{
    QList<QPair<QString, QString>> o;
    // Cancel goes last: it is option 4 when the empty albums are offered, otherwise option 3.
    const QPair<QString, QString> cancel{Tr("Abbrechen"), Tr("Es wird nichts gelöscht, alles bleibt beim alten")};
    if (r.Kind == cdkArtist) {
        o << qMakePair(Tr("Interpret löschen"), Tr("Der Interpret wird mit allen ihm zugeordneten Titeln gelöscht"));
        o << qMakePair(Tr("Interpret löschen, Titel verschieben"),
                       Tr("Der Interpret wird gelöscht, aber alle ihm zugeordneten Titeln werden in den Papierkorb verschoben"));
        if (WithEmptyAlbums(r))
            o << qMakePair(Tr("Nur leere Alben löschen"),
                           r.EmptyAlbums == 1
                               ? Tr("Es werden nur die leeren Alben des Interpreten gelöscht (1 Album)")
                               : Tr("Es werden nur die leeren Alben des Interpreten gelöscht (%1 Alben)").arg(r.EmptyAlbums));
    } else {
        o << qMakePair(Tr("Album löschen"), Tr("Das markierte Album wird mit allen zugeordneten Titeln gelöscht"));
        o << qMakePair(Tr("Album löschen, Titel verschieben"),
                       Tr("Das markierte Album wird gelöscht, aber alle zugehörigen Titeln werden in den Papierkorb verschoben"));
    }
    o << cancel;
    return o;
}

int ConfirmDeleteHeight96(const TConfirmDeleteRequest& r) { return ConfirmDeleteOptions(r).size() > 3 ? 412 : 346; }

QString ConfirmDeleteDetailsHeading(const TConfirmDeleteRequest& r)
{
    if (r.Kind == cdkArtist)
        return r.Albums == 1 ? Tr("Folgendes Album ist betroffen:") : Tr("Folgende Alben sind betroffen:");
    return r.Titles == 1 ? Tr("Folgender Titel ist betroffen:") : Tr("Folgende Titel sind betroffen:");
}

QString ConfirmDeleteDetailsText(const TConfirmDeleteRequest& r)
{
    // An empty line between the heading and the list.
    QString text = ConfirmDeleteDetailsHeading(r) + QLatin1Char('\n');
    for (int i = 0; i < r.Details.size() && i < 10; ++i)
        text += QStringLiteral("\n  - ") + r.Details.at(i);
    // Twelve names give ten lines and the dots; exactly ten give no dots.
    if (r.Details.size() > 10)
        text += QStringLiteral("\n  - ...");
    return text;
}

// Option 3 means the empty albums only when they were offered; otherwise that place is Cancel and
// gives 2. Option 2 without MoveAllowed also ends in 2, so a move that is not allowed never turns
// into a plain delete. Any other number, 0 included, deletes nothing.
int ConfirmDeleteOutcome(const TConfirmDeleteRequest& r, int option)
{
    if (option == 1)
        return 0;
    if (option == 2 && r.MoveAllowed)
        return 1;
    if (option == 3 && WithEmptyAlbums(r))
        return 3;
    return 2;
}

void SetConfirmDeleteWindow(TConfirmDeleteWindow window) { Installed() = std::move(window); }

const TConfirmDeleteWindow& ConfirmDeleteWindow() { return Installed(); }

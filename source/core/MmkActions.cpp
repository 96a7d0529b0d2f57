/*
 * Builds the captions of the repeatable actions and runs those actions again, usually through
 * their callbacks. A caption does double duty: it is the text shown to the user and, together with
 * the dynamic type, the identity by which TMmkLastAction tells a repeated action from a new one.
 * Names inside captions come from one shared set of lookups, which has to be installed before the
 * captions are built. On a run most actions first note the view and the origin and then hand
 * themselves to the callback, which can read both from them.
 */
#include "core/MmkActions.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/MenuCaption.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QVariant>
#include <algorithm>
#include <typeinfo>

namespace {

// Built on the first call, so it exists whenever somebody asks for it. Its functions are empty
// until they are set, which is why each caption tests a lookup before calling it.
TMmkActionLookups& lookups()
{
    static TMmkActionLookups l;
    return l;
}

QString defaultTagNamesToText(const QStringList& names)
{
    // Sorting a copy makes the text independent of the order in which the tags were picked:
    // "rock", "blues" and "blues", "rock" both give "blues rock", so the two actions count as the
    // same.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(QLatin1Char(' ')).trimmed();
}

} // namespace

void SetMmkActionLookups(const TMmkActionLookups& l)
{
    // Replaces the whole set at once; a field left empty in l removes the earlier function. Names
    // that an action has already stored do not change.
    lookups() = l;
}

const TMmkActionLookups& MmkActionLookups()
{
    return lookups();
}

bool TMmkAction::IsSameAs(TMmkAction* other)
{
    if (!other)
        return false;
    // "An instance of this action's class or of a class derived from it":
    // the action classes form no deeper hierarchy, so the dynamic types match.
    if (typeid(*other) != typeid(*this))
        return false;
    // GetCaption is virtual and may ask the lookups, so this comparison can cost a database query
    // for an action whose name is not stored yet.
    return other->GetCaption() == GetCaption();
}

bool TMmkAction::Execute(QObject* view, bool fromTree)
{
    // Held as a QPointer, so View() answers null once the view has been destroyed. Both values
    // must be set before the callback runs, because they are not among its arguments.
    m_view = view;
    m_fromTree = fromTree ? 1 : 0;
    return true;
}

bool TMmkAction::RunCallback()
{
    if (m_callback)
        m_callback(this);
    // True even without a callback: the result says nothing about whether any work was done.
    return true;
}

// --- Tags --------------------------------------------------------------------

TMmkTagAction::TMmkTagAction(int mode, TMmkActionCallback callback, const QList<QPair<QString, int>>& tags)
    : m_mode(mode), m_tags(tags)
{
    m_callback = std::move(callback);
}

QString TMmkTagAction::GetCaption()
{
    // The tag list plays no part here, so any two actions of this mode have equal captions.
    if (m_mode == RemoveAll)
        return MmkTr("Alle Schlagworte entfernen.");
    QString prefix;
    switch (m_mode) {
    case Add: prefix = MmkTr("Schlagworte hinzufügen: "); break;
    case Remove: prefix = MmkTr("Schlagworte entfernen: "); break;
    default: prefix = MmkTr("Schlagworte setzen: "); break;
    }
    QStringList names;
    for (const auto& t : m_tags)
        names << t.first;
    // With the default joiner, mode Add and the tags "rock" and "blues" the caption ends in "blues
    // rock" in quotes; the tag ids never show in it.
    const auto& join = lookups().TagNamesToText;
    const QString text = join ? join(names) : defaultTagNamesToText(names);
    return prefix + QLatin1Char('"') + text.trimmed() + QLatin1Char('"');
}

bool TMmkTagAction::Execute(QObject* view, bool fromTree)
{
    TMmkAction::Execute(view, fromTree);
    return RunCallback();
}

// --- Playlists ---------------------------------------------------------------

TMmkPlaylistAction::TMmkPlaylistAction(const QString& playlistFile, TMmkActionCallback callback)
    : m_file(playlistFile)
{
    m_callback = std::move(callback);
}

QString TMmkPlaylistAction::GetCaption()
{
    const QFileInfo fi(m_file);
    // Cuts the file name off the end and keeps the slash: "/music/lists/party.m3u" has 22
    // characters, the name 9, so the first 13 remain, "/music/lists/". Showing the folder keeps
    // equally named playlists apart.
    QString folder = m_file.left(m_file.size() - fi.fileName().size());
    return MmkTr("Hinzufügen zu Playliste: ") + fi.fileName() + QStringLiteral(" (") + folder + QLatin1Char(')');
}

bool TMmkPlaylistAction::Execute(QObject* view, bool fromTree)
{
    TMmkAction::Execute(view, fromTree);
    return RunCallback();
}

// --- Send to folder, artist, album -------------------------------------------

TMmkSendToAction::TMmkSendToAction(int mode, TMmkActionCallback callback, int albumId, int artistId, int folderId)
    : m_mode(mode), m_albumId(albumId), m_artistId(artistId), m_folderId(folderId)
{
    m_callback = std::move(callback);
}

QString TMmkSendToAction::GetCaption()
{
    const auto& l = lookups();
    auto folderName = [&](int id) { return l.FolderName ? l.FolderName(id) : QString(); };
    // The database is asked once; the name is kept for every later request.
    if (!m_nameKnown) {
        switch (m_mode) {
        case ToFolder: m_name = folderName(m_folderId); break;
        case ToArtist: m_name = l.ArtistName ? l.ArtistName(m_artistId) : QString(); break;
        default:
            // An album alone could be ambiguous, so its folder follows: album "Best Of" in folder
            // "Jazz" becomes "Best Of [Jazz]".
            m_name = (l.AlbumName ? l.AlbumName(m_albumId) : QString()) + QStringLiteral(" [") + folderName(m_folderId)
                     + QLatin1Char(']');
            break;
        }
        // Set even when the lookup gave an empty text, so a missing name is not asked for again
        // either.
        m_nameKnown = true;
    }
    switch (m_mode) {
    case ToFolder: return MmkTr("Verschieben in Ordner: ") + m_name;
    case ToArtist: return MmkTr("Verschieben zu Interpret: ") + m_name;
    default: return MmkTr("Verschieben in Album: ") + m_name;
    }
}

bool TMmkSendToAction::Execute(QObject* view, bool fromTree)
{
    TMmkAction::Execute(view, fromTree);
    return RunCallback();
}

// --- Libraries ---------------------------------------------------------------

TMmkLibraryAction::TMmkLibraryAction(bool remove, TMmkActionCallback callback, int libraryId)
    : m_remove(remove), m_libraryId(libraryId)
{
    m_callback = std::move(callback);
    const auto& l = lookups();
    // Looked up here and not on the first caption request, so the TagName lookup must be installed
    // before the action is created; otherwise the name stays empty for the life of the object.
    m_name = (l.TagName ? l.TagName(libraryId) : QString()).trimmed();
}

QString TMmkLibraryAction::GetCaption()
{
    const QString prefix = m_remove ? MmkTr("Entfernen aus Bibliothek: ") : MmkTr("Hinzufügen zu Bibliothek: ");
    return prefix + QLatin1Char('"') + m_name + QLatin1Char('"');
}

bool TMmkLibraryAction::Execute(QObject* view, bool fromTree)
{
    TMmkAction::Execute(view, fromTree);
    return RunCallback();
}

// --- Open with ---------------------------------------------------------------

TMmkPlayExternalAction::TMmkPlayExternalAction(const QString& menuCaption, int tag, std::function<void(int)> onClick)
    : m_caption(menuCaption), m_tag(tag), m_onClick(std::move(onClick))
{
}

QString TMmkPlayExternalAction::GetCaption()
{
    return StripMenuAmpersands(m_caption);
}

bool TMmkPlayExternalAction::Execute(QObject* view, bool fromTree)
{
    TMmkAction::Execute(view, fromTree);
    // The click handler is foreign code to this class; a standard exception from it is logged and
    // ends here, and the caller still gets true.
    try {
        if (m_onClick)
            m_onClick(m_tag);
    } catch (const std::exception& e) {
        LogException("TMmkPlayExternalAction", QStringLiteral("Execute"), &e);
    }
    return true;
}

// --- Menu commands -----------------------------------------------------------

TMmkMenuAction::TMmkMenuAction(QObject* action) : m_action(action) {}

QString TMmkMenuAction::GetCaption()
{
    if (!m_action)
        return QString();
    // Read from the wrapped action each time, so a text that changes with the program's state
    // changes the caption too.
    return ActionCaptionWithoutHint(m_action->property("text").toString());
}

bool TMmkMenuAction::Execute(QObject*, bool)
{
    // The wrapped action runs as if chosen from its menu; the base step of
    // remembering the view is not wanted here.
    if (!m_action)
        return false;
    // Called by name through Qt's meta-object system, which needs no QAction type here; the result
    // is false when the object has no such slot.
    return QMetaObject::invokeMethod(m_action, "trigger");
}

// --- Cross-field modification --------------------------------------------------

TMmkModifyTagAction::TMmkModifyTagAction(TMmkActionCallback callback)
{
    m_callback = std::move(callback);
}

QString TMmkModifyTagAction::GetCaption()
{
    return MmkTr("Feldübergreifende Änderung wiederholen");
}

bool TMmkModifyTagAction::Execute(QObject* view, bool fromTree)
{
    TMmkAction::Execute(view, fromTree);
    return RunCallback();
}

// --- Export to a folder ------------------------------------------------------

TMmkSendToDirectoryAction::TMmkSendToDirectoryAction(const QString& targetFolder, TMmkActionCallback callback,
                                                     int exportOption)
    : m_target(targetFolder), m_option(exportOption)
{
    m_callback = std::move(callback);
}

QString TMmkSendToDirectoryAction::GetCaption()
{
    return MmkTr("Exportiere in Verzeichnis: ") + m_target;
}

bool TMmkSendToDirectoryAction::Execute(QObject* view, bool fromTree)
{
    TMmkAction::Execute(view, fromTree);
    return RunCallback();
}

// --- The kept action ---------------------------------------------------------

TMmkLastAction::~TMmkLastAction()
{
    Clear();
}

// Ownership passes with the call. After a false answer for a non-null action the object is already
// deleted, so the caller must not touch its pointer again; a null action leaves the kept one in
// place.
bool TMmkLastAction::Offer(TMmkAction* action)
{
    if (!action)
        return false;
    if (m_current && m_current->IsSameAs(action)) {
        delete action;
        return false;
    }
    delete m_current;
    m_current = action;
    return true;
}

QString TMmkLastAction::StatusText() const
{
    return m_current ? QStringLiteral("F4: ") + m_current->GetCaption() : QString();
}

bool TMmkLastAction::ExecuteOn(QObject* view, bool fromTree)
{
    if (!m_current)
        return false;
    try {
        // The action's own return value is not looked at: true from ExecuteOn means only that no
        // standard exception came out.
        m_current->Execute(view, fromTree);
        return true;
    } catch (const std::exception& e) {
        LogException("TMmkLastAction", QStringLiteral("Execute of \"%1\"").arg(m_current->GetCaption()), &e);
        return false;
    }
}

void TMmkLastAction::Clear()
{
    delete m_current;
    // Needed because the keeper stays usable after Clear: Current, StatusText and the next Offer
    // all test this pointer.
    m_current = nullptr;
}

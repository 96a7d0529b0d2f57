/*
 * Rewrites the stored names and title columns of the library by the auto-correct rules, in three
 * phases that run one after the other. Execute gives each phase its slice of the progress range,
 * and Report turns a position within the phase into a percentage and then lets ProcessEvents run.
 * That call is where a Cancel can arrive during the run, so the phases read m_cancelled directly
 * after Report. Each phase queries the tables afresh and so sees what the phases before it have
 * written.
 */
#include "editing/SearchManagerDBUpdater.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "editing/SearchItem.h"
#include "import/Merge.h"
#include "import/SearchManager.h"

#include <QCoreApplication>
#include <cmath>

TSearchManagerDBUpdater::TSearchManagerDBUpdater(TProgress progress) : m_progress(std::move(progress)) {}

void TSearchManagerDBUpdater::Report(int index, int count)
{
    // A single change reports no progress, which also keeps count - 1 from being zero.
    // ProcessEvents below still runs for it, so it can be cancelled too.
    if (count > 1 && m_progress) {
        // In the slice 33 to 66 with 35 changes, index 0 gives 33 and index 34 gives 33 + 34 = 67.
        // In the last slice the same sum ends at 101, hence the cap at 100.
        const double pos = m_lower + double(index) * (m_upper - m_lower + 1) / double(count - 1);
        const int position = qMin(100, int(std::lround(pos)));
        RunLogged([&] { m_progress(position, 100); });
    }
    if (ProcessEvents)
        ProcessEvents();
}

void TSearchManagerDBUpdater::Execute()
{
    if (!GlobalConnection || !GlobalConnection->Connected())
        throw EMelomark(QCoreApplication::translate("TUnifyWordingForm", "Die Bibliothek ist nicht geöffnet."));
    if (LibraryReadOnlyMode() || GlobalConnection->ReadOnly)
        throw EMelomark(QCoreApplication::translate("TUnifyWordingForm", "Die Bibliothek ist schreibgeschützt."));
    // Clearing the flag lets the object run again; a Cancel made before Execute has no effect.
    m_cancelled = false;
    m_lower = 0;
    m_upper = 33;
    PhaseArtists();
    if (!m_cancelled) {
        m_lower = 33;
        m_upper = 66;
        PhaseAlbums();
    }
    if (!m_cancelled) {
        m_lower = 66;
        m_upper = 100;
        PhaseTitles();
    }
    // The closing report is sent after a cancelled run as well, but not when a phase throws.
    if (m_progress)
        RunLogged([&] { m_progress(-1, -1); });
}

void TSearchManagerDBUpdater::PhaseArtists()
{
    const TSearchManager& rules = TMerge::GetSearchManager();
    struct Change {
        int Id;
        QString Old, New;
    };
    QList<Change> changes;
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("Select artistname, artistid from artist where main=1 and deleted=0"));
    for (; !q->Eof(); q->Next()) {
        const QString name = q->Fields(0)->AsString();
        const QString n = rules.Apply(name, skArtist);
        // A rule that would empty a name is passed over, so no artist is renamed to nothing.
        if (n != name && !n.isEmpty())
            changes << Change{q->Fields(1)->AsInteger(), name, n};
    }
    TMerge merge;
    for (int i = 0; i < changes.size(); ++i) {
        Report(i, int(changes.size()));
        // Stops before the next write; the renames already made are not taken back here.
        if (m_cancelled)
            return;
        const Change& c = changes.at(i);
        merge.RenameArtist(c.Id, -1, c.New, false);
        // Reported after the write, so a rename that throws leaves no line. The multi-argument arg
        // fills its places in one pass, and a name that itself holds "%3" is left as it is.
        if (OnChange)
            OnChange(QStringLiteral("artist|%1|%2|%3").arg(QString::number(c.Id), c.Old, c.New));
    }
}

void TSearchManagerDBUpdater::PhaseAlbums()
{
    const TSearchManager& rules = TMerge::GetSearchManager();
    struct Change {
        int Id, Artist, Folder;
        bool Sampler;
        QString Old, New;
    };
    QList<Change> changes;
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("Select albumname, albumid, artistid, folderid, sampler from album where main=1 and deleted=0"));
    for (; !q->Eof(); q->Next()) {
        const QString name = q->Fields(0)->AsString();
        const QString n = rules.Apply(name, skAlbum);
        if (n != name && !n.isEmpty())
            changes << Change{q->Fields(1)->AsInteger(), q->Fields(2)->IsNull() ? -1 : q->Fields(2)->AsInteger(),
                              q->Fields(3)->AsInteger(), q->Fields(4)->AsBoolean(), name, n};
    }
    TMerge merge;
    for (int i = 0; i < changes.size(); ++i) {
        Report(i, int(changes.size()));
        if (m_cancelled)
            return;
        const Change& c = changes.at(i);
        merge.RenameAlbum(c.Artist == -1 ? QVariant() : QVariant(c.Artist), c.Id, c.Folder, c.New, c.Sampler, false, false, false);
        if (OnChange)
            OnChange(QStringLiteral("album|%1|%2|%3").arg(QString::number(c.Id), c.Old, c.New));
    }
}

void TSearchManagerDBUpdater::PhaseTitles()
{
    const TSearchManager& rules = TMerge::GetSearchManager();
    struct Change {
        int Id, Folder;
        QString OldTitle, NewTitle;
        QStringList Names, Values, Olds;
    };
    static const struct {
        const char* Column;
        // The order has to match the query, where column i is read from field 2 + i: i = 3 is
        // "comment" in field 5.
        int Kind;
    } kColumns[] = {{"composer", skComposer}, {"orchestra", skOrchestra}, {"conductor", skConductor}, {"comment", skComment},
                    {"genre", skGenre}};
    QList<Change> changes;
    // Main title rows only: a preview's retired original is no title to fix.
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("Select t.trackid, t.trackname, t.composer, t.orchestra, t.conductor, t.comment, t.genre, "
                                         "a.folderid   from title t, album a where t.deleted = 0 and t.main = 1 and "
                                         "a.albumid=t.albumid and a.main=1 and a.deleted=0"));
    for (; !q->Eof(); q->Next()) {
        Change c;
        c.Id = q->Fields(0)->AsInteger();
        c.Folder = q->Fields(7)->AsInteger();
        c.OldTitle = q->Fields(1)->AsString();
        const QString t = rules.Apply(c.OldTitle, skTitle);
        // An empty NewTitle means that the title stays, which works because an empty result is not
        // stored.
        if (t != c.OldTitle && !t.isEmpty())
            c.NewTitle = t;
        for (int i = 0; i < 5; ++i) {
            const QString old = q->Fields(2 + i)->AsString();
            const QString n = rules.Apply(old, kColumns[i].Kind);
            // A field that the rules would empty keeps its text.
            if (n != old && !n.isEmpty()) {
                // The three lists run in parallel: entry k of each belongs to the same column.
                c.Names << QLatin1String(kColumns[i].Column);
                c.Values << n;
                c.Olds << old;
            }
        }
        if (!c.NewTitle.isEmpty() || !c.Names.isEmpty())
            changes << c;
    }
    TMerge merge;
    for (int i = 0; i < changes.size(); ++i) {
        Report(i, int(changes.size()));
        if (m_cancelled)
            return;
        const Change& c = changes.at(i);
        // The flag is read once per title, so a cancel does not fall between the column changes
        // and the rename of the same title.
        if (!c.Names.isEmpty()) {
            merge.SetTitleProperties(c.Id, c.Names, c.Values, -1, false);
            if (OnChange)
                for (int k = 0; k < c.Names.size(); ++k)
                    OnChange(QStringLiteral("title|%1|%2|%3|%4").arg(QString::number(c.Id), c.Names.at(k), c.Olds.at(k), c.Values.at(k)));
        }
        if (!c.NewTitle.isEmpty()) {
            merge.RenameTitle(c.Id, c.Folder, c.NewTitle, -1, -1, QString(), QString(), -1);
            if (OnChange)
                OnChange(QStringLiteral("title|%1|trackname|%2|%3").arg(QString::number(c.Id), c.OldTitle, c.NewTitle));
        }
    }
}

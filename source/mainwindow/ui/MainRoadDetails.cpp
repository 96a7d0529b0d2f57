// The track-details panel ("Allgemein"): follows the focused title of the
// track list and saves its edits through the merge engine.
#include "mainwindow/ui/MainRoad.h"
#include "core/Translator.h"
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "database/Connection.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "import/Merge.h"
#include "mainwindow/ActionRules.h"
#include "mainwindow/TrackDetails.h"
#include "mainwindow/ui/MainForm.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>

namespace {
const char* const kSender = "TMainForm";
const TTranslator trMain("TMainForm");

// Editable fields are edits; the others labels.
bool isEdit(const QString& name) { return name.startsWith(QLatin1Char('s')); }
} // namespace

// Builds the panel once. m_panel is a QPointer, so it turns null if the widget is destroyed.
// Without the sheet "TabSheet1" nothing is built, and the other methods cope with the missing
// panel.
void TMainRoad::buildDetailsPanel()
{
    if (m_panel)
        return;
    QWidget* sheet = nullptr;
    for (QWidget* s : m_form.PageSheetWidgets())
        if (s->objectName() == QLatin1String("TabSheet1"))
            sheet = s;
    if (!sheet)
        return;
    // The sheet's placeholder gives way to the panel.
    for (QLabel* l : sheet->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        l->hide();
    m_panel = new QScrollArea(sheet);
    // The fields scroll; the picture panel above them does not: the fields
    // take the height the page has left once the picture has its own.
    m_panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_panel->setObjectName(QStringLiteral("ScrollBoxGeneral"));
    m_panel->setWidgetResizable(true);
    auto* body = new QWidget(m_panel);
    auto* form = new QFormLayout(body);
    // Called without an item just to get the field names and their order. DetailRows uses the same
    // call, so both follow one list.
    const TTrackDetailTexts empty = TrackDetailTexts(nullptr, 0, true);
    // Captions are looked up by field name. A name missing here gets an empty caption, as
    // lPlayCount has on purpose.
    const QHash<QString, QString> captions{{QStringLiteral("sArtist"), trMain("Interpret")},      {QStringLiteral("sFeaturing"), trMain("Weitere Interpreten")},
                                           {QStringLiteral("sAlbum"), trMain("Album")},           {QStringLiteral("sTrackNumber"), trMain("Tracknummer")},
                                           {QStringLiteral("sTrackName"), trMain("Titel")},       {QStringLiteral("lTrackLength"), trMain("Dauer")},
                                           {QStringLiteral("lBitrate"), trMain("Bitrate")},       {QStringLiteral("lChannelMode"), trMain("Kanalmodus")},
                                           {QStringLiteral("lType2"), trMain("Dateityp")},        {QStringLiteral("sTags"), trMain("Schlagworte")},
                                           {QStringLiteral("sGenre"), trMain("Genre")},           {QStringLiteral("sYear"), trMain("Jahr")},
                                           {QStringLiteral("sOrgYear"), trMain("Originaljahr")},  {QStringLiteral("sComposer"), trMain("Komponist")},
                                           {QStringLiteral("sOrchestra"), trMain("Orchester")},   {QStringLiteral("sConductor"), trMain("Dirigent")},
                                           {QStringLiteral("sComment"), trMain("Kommentar")},     {QStringLiteral("sRemixOf"), trMain("Remix von")},
                                           {QStringLiteral("lLastPlayed"), trMain("Zuletzt gespielt")}, {QStringLiteral("lPlayCount"), QString()},
                                           {QStringLiteral("lImported"), trMain("Importiert")},   {QStringLiteral("lChangeTime"), trMain("Geändert")}};
    for (const auto& f : empty.Fields) {
        // The first letter of the name decides the widget: "sAlbum" becomes an edit, "lBitrate" a
        // label. A new field needs the right prefix to be editable.
        if (isEdit(f.first)) {
            auto* e = new QLineEdit(body);
            e->setObjectName(f.first);
            e->setReadOnly(true);
            if (f.first == QLatin1String("sFeaturing")) {
                e->setToolTip(trMain("Doppelklicken, um zu editieren"));
                ArtistsDetailsPanelBuilt(m_form, e);
            }
            // textEdited comes only from the user's typing, not from setText, so filling the panel
            // does not enable the Save button. m_save is tested because the button is created
            // after the edits.
            connect(e, &QLineEdit::textEdited, this, [this] {
                if (m_save)
                    m_save->setEnabled(!LibraryReadOnlyMode());
                if (TExplorerHostForm* host = m_form.ExplorerHost())
                    host->Explorer()->SetChangesPending(true);
            });
            // Return in any edit takes the same path as the Save button.
            connect(e, &QLineEdit::returnPressed, this, [this] { RunLogged([this] { SaveTrackDetails(); }); });
            m_edits.insert(f.first, e);
            form->addRow(captions.value(f.first), e);
        } else {
            auto* l = new QLabel(body);
            l->setObjectName(f.first);
            m_labels.insert(f.first, l);
            form->addRow(captions.value(f.first), l);
        }
    }
    m_save = new QPushButton(trMain("Speichern"), body);
    m_save->setObjectName(QStringLiteral("btSaveDetails"));
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, [this] { RunLogged([this] { SaveTrackDetails(); }); });
    form->addRow(QString(), m_save);
    // The body is handed over with its layout filled; the scroll area then owns it and its fields.
    m_panel->setWidget(body);
    sheet->layout()->addWidget(m_panel);
    PicturesDetailsPanelBuilt(m_form, sheet);
    LyricsPanelBuild(m_form);
    // Shows the state gathered so far, since a title may have been focused before the panel
    // existed.
    applyDetailTexts();
}

QWidget* TMainRoad::DetailsPanel() const { return m_panel; }
// Gives null for an unknown name, for a label field and before the panel is built.
QLineEdit* TMainRoad::DetailEdit(const QString& name) const { return m_edits.value(name); }
bool TMainRoad::SaveDetailsEnabled() const { return m_save && m_save->isEnabled(); }

// Writes the current item into the fields. Text typed but not saved is overwritten, which is why
// the Save button and the explorer's pending mark are both reset at the end.
void TMainRoad::applyDetailTexts()
{
    if (!m_panel)
        return;
    // The featured artists are read only when exactly one title is selected; otherwise the text
    // stays empty and the field is hidden below.
    QString featuring;
    if (m_currentItem && m_selectedCount == 1)
        RunLogged([this, &featuring] { featuring = m_currentItem->AdditionalArtists(0); });
    // Without an item the count passed is 0, whatever is selected: three selected rows but no
    // copied item give an empty panel.
    const TTrackDetailTexts t = TrackDetailTexts(m_currentItem.get(), m_currentItem ? m_selectedCount : 0, LibraryReadOnlyMode(), featuring);
    for (const auto& f : t.Fields) {
        // A name is either in m_edits or in m_labels, so looking up both hashes finds its widget;
        // a field without one is skipped.
        if (QLineEdit* e = m_edits.value(f.first)) {
            e->setText(f.second);
            // The featured artists are edited through their own dialog.
            e->setReadOnly(t.ReadOnly || f.first == QLatin1String("sFeaturing"));
        } else if (QLabel* l = m_labels.value(f.first)) {
            l->setText(f.second);
        }
    }
    if (QLineEdit* feat = m_edits.value(QStringLiteral("sFeaturing")))
        feat->setVisible(!feat->text().isEmpty());
    if (QLabel* count = m_labels.value(QStringLiteral("lPlayCount")))
        count->setVisible(t.PlayCountShown);
    if (m_save)
        m_save->setEnabled(false);
    if (TExplorerHostForm* host = m_form.ExplorerHost())
        host->Explorer()->SetChangesPending(false);
}

// Reads what the widgets show, not the item. An editable album field gives "field", "sAlbum", its
// text and "0"; labels always report "1". Before the panel is built the list is empty.
QList<QStringList> TMainRoad::DetailRows() const
{
    QList<QStringList> rows;
    const TTrackDetailTexts names = TrackDetailTexts(nullptr, 0, true);
    for (const auto& f : names.Fields) {
        if (QLineEdit* e = m_edits.value(f.first))
            rows << QStringList{QStringLiteral("field"), f.first, e->text(), e->isReadOnly() ? QStringLiteral("1") : QStringLiteral("0")};
        else if (QLabel* l = m_labels.value(f.first))
            rows << QStringList{QStringLiteral("field"), f.first, l->text(), QStringLiteral("1")};
    }
    return rows;
}

void TMainRoad::ShowSelectedTrack(TMP3Item* item, TNodeData*)
{
    // A title whose file is not on disk has its path shown in the status bar; the panel is filled
    // all the same.
    if (item && !item->FileName.isEmpty() && !QFileInfo::exists(item->FileName))
        m_form.ShowStatus(item->FileName);
    // Two pointers are kept: the explorer's own item, which saving works on, and a copy for
    // display. The panel can thus go on showing a title after the list has dropped its node.
    m_focusedItem = item;
    m_currentItem.reset();
    if (item) {
        try {
            m_currentItem.reset(item->Clone());
        } catch (const std::exception& e) {
            // A record that cannot be copied leaves the panel empty.
            LogException(kSender, QStringLiteral("ShowSelectedTrack.Clone"), &e);
            // With the focused item cleared as well, SaveTrackDetails does nothing for a title the
            // panel could not show.
            m_focusedItem = nullptr;
        }
    }
    if (TExplorerHostForm* host = m_form.ExplorerHost())
        m_selectedCount = host->Explorer()->List()->SelectedCount();
    if (m_currentItem && m_selectedCount == 0)
        m_selectedCount = 1; // focused without a selection mark
    // The item and the count have to be settled before this call, as the fields, pictures and
    // lyrics all depend on both.
    applyDetailTexts();
    PicturesTrackShown(m_form, m_currentItem.get(), m_selectedCount);
    LyricsTrackShown(m_form, m_currentItem.get(), m_selectedCount);
    m_form.Frame().EnableActions();
}

void TMainRoad::SelectionCountChanged(int count)
{
    // Refills the fields only when the selection crosses between single and multiple, or becomes
    // empty. Going from 1 to 2 rows refreshes, going from 2 to 5 does not, and 0 always does.
    const bool single = count <= 1;
    // Stored before the early return, because SaveTrackDetails and ShowSelectedTrack's successors
    // rely on the exact count.
    m_selectedCount = count;
    if (single == m_singleSelection && count != 0)
        return;
    m_singleSelection = single;
    RunLogged([this] { applyDetailTexts(); });
}

void TMainRoad::SaveTrackDetails()
{
    TExplorerHostForm* host = m_form.ExplorerHost();
    if (!host || LibraryReadOnlyMode())
        return;
    TMP3Explorer* e = host->Explorer();
    // Only a single focused title can be saved. In the other cases the pending mark is dropped so
    // that the explorer no longer counts the edits as open.
    if (!m_focusedItem || m_selectedCount != 1) {
        e->SetChangesPending(false);
        return;
    }
    // Begun only once it is clear that something will be saved. The function does not end the
    // transaction; the last line brings the commit actions up to date instead.
    e->BeginTrans();
    TTrackDetailEdits edits;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        edits.SetField(it.key(), it.value()->text());
    // Taken before the save, so the refreshes below use the folder and artist the title had until
    // then, and do not depend on the item afterwards.
    const int folder = m_focusedItem->FolderID;
    const int artist = m_focusedItem->ArtistID;
    // The leading :: picks the free function; inside the class the plain name would mean this
    // method.
    const TTrackDetailSaveResult r = ::SaveTrackDetails(merge(), *m_focusedItem, edits);
    e->SetChangesPending(false);
    const int trackId = r.TrackId;
    // The widest change wins. A renamed album or reassigned title refreshes with folder and
    // artist, a renamed artist with the folder alone, since the old artist may no longer fit, and
    // a new title text just reloads the focused node's list.
    if (r.AlbumRenamed || r.Reassigned) {
        e->RefreshTree(folder, artist, -1, QString(), QString(), true);
    } else if (r.ArtistRenamed) {
        e->RefreshTree(folder, -1, -1, QString(), QString(), true);
    } else if (r.TitleRenamed) {
        // A failed list reload is logged and the function goes on, so the panel is still brought
        // into line with the list.
        try {
            e->ShowNodeTracks(e->Tree()->Focused());
        } catch (const std::exception& ex) {
            LogException(kSender, QStringLiteral("SaveTrackDetails.ShowNodeTracks"), &ex);
        }
    }
    // The refresh may have freed the list node that owns m_focusedItem, so neither pointer is used
    // again before the focused item is fetched anew.
    m_currentItem.reset();
    m_focusedItem = nullptr;
    // The list was refilled: the panel shows the saved title again.
    if (!e->FocusListTrack(trackId) && r.PropertiesChanged)
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("SaveTrackDetails: title %1 is no longer listed").arg(trackId));
    // Takes whatever title now has the focus. If there is none, both pointers stay empty and the
    // panel is cleared.
    if (TMP3Item* focused = e->GetFocusedItem()) {
        m_focusedItem = focused;
        m_currentItem.reset(focused->Clone());
        m_selectedCount = 1;
    }
    applyDetailTexts();
    // Has to follow applyDetailTexts, which would overwrite the label. It shows the present time
    // in the short local format.
    if (r.PropertiesChanged)
        if (QLabel* l = m_labels.value(QStringLiteral("lChangeTime")))
            l->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    m_form.Frame().UpdateCommitActions(LibraryCommitCounts());
}

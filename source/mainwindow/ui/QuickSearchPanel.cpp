/*
 * Builds the strip of search fields, switches and buttons from one table, kFields, and carries
 * texts between the edits, the explorer and the filter memories. The constructor makes a label and
 * an edit per table row and registers them with the layout and both memories. ApplyTo pairs edits
 * with setters by table position, while the memories go by object name. Clicks end in the public
 * On... handlers, which the owner fills in after construction and may leave empty; the panel
 * starts no search itself. A resize places the groups anew through Arrange.
 */
#include "mainwindow/ui/QuickSearchPanel.h"

#include "core/Logging.h"

#include "core/Translator.h"
#include "core/ui/SmallControls.h"
#include "explorer/MP3Explorer.h"
#include "explorer/QuickFilterManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// In the order the filter memories register them (stored filters name the
// edits, so the order only decides the description's order).
const TQuickSearchPanel::TField kFields[] = {
    {"sSearchArtist", "Label7", QT_TRANSLATE_NOOP("TMainForm", "Interp&ret"), QT_TRANSLATE_NOOP("TMainForm", "Interpret"),
     &TMP3Explorer::SetSearchArtist, true, 0},
    {"sSearchAlbum", "Label8", QT_TRANSLATE_NOOP("TMainForm", "A&lbum"), QT_TRANSLATE_NOOP("TMainForm", "Album"),
     &TMP3Explorer::SetSearchAlbum, true, 0},
    {"sSearchAlbumArtist", "LAlbumArtist", QT_TRANSLATE_NOOP("TMainForm", "Albuminterpret"),
     QT_TRANSLATE_NOOP("TMainForm", "Albuminterpret"), &TMP3Explorer::SetSearchAlbumArtist, false, 0},
    {"sSearchTitle", "Label9", QT_TRANSLATE_NOOP("TMainForm", "&Titel"), QT_TRANSLATE_NOOP("TMainForm", "Titel"),
     &TMP3Explorer::SetSearchTitle, true, 0},
    {"sSearchYear", "LabelSearchYear", QT_TRANSLATE_NOOP("TMainForm", "Jahr"), QT_TRANSLATE_NOOP("TMainForm", "Jahr"),
     &TMP3Explorer::SetSearchYear, true, 6},
    {"sSearchRating", "LabelSearchRating", QT_TRANSLATE_NOOP("TMainForm", "Bewertun&g"), QT_TRANSLATE_NOOP("TMainForm", "Rating"),
     &TMP3Explorer::SetSearchRating, true, 6},
    {"sSearchGenre", "LabelSearchGenre", QT_TRANSLATE_NOOP("TMainForm", "Genre"), QT_TRANSLATE_NOOP("TMainForm", "Genre"),
     &TMP3Explorer::SetSearchGenre, true, 0},
    {"sSearchComment", "LabelSearchComment", QT_TRANSLATE_NOOP("TMainForm", "Kommentar"), QT_TRANSLATE_NOOP("TMainForm", "Kommentar"),
     &TMP3Explorer::SetSearchComment, true, 0},
    {"sSearchFilename", "LabelSearchFilename", QT_TRANSLATE_NOOP("TMainForm", "Datei&name"),
     QT_TRANSLATE_NOOP("TMainForm", "Dateiname"), &TMP3Explorer::SetSearchFilename, true, 0},
    {"sSearchTrackcount", "LabelSearchTrackcount", QT_TRANSLATE_NOOP("TMainForm", "Titel/Album"), nullptr,
     &TMP3Explorer::SetSearchTrackcount, true, 6},
    {"sSearchImported", "LabelSearchImported", QT_TRANSLATE_NOOP("TMainForm", "Importiert"), nullptr,
     &TMP3Explorer::SetSearchImported, false, 0},
    {"sSearchLastPlayed", "LabelSearchLastPlayed", QT_TRANSLATE_NOOP("TMainForm", "Zuletzt gespielt"), nullptr,
     &TMP3Explorer::SetSearchLastPlayed, false, 0},
    {"sSearchPlaycount", "LabelSearchPlaycount", QT_TRANSLATE_NOOP("TMainForm", "Wiedergaben"), nullptr,
     &TMP3Explorer::SetSearchPlayCount, false, 0},
    {"sSearchOrgImported", "LabelSearchOrgImported", QT_TRANSLATE_NOOP("TMainForm", "Ersetzt am"), nullptr,
     &TMP3Explorer::SetSearchOrgImported, false, 0},
    {"sSearchChanged", "LabelSearchChanged", QT_TRANSLATE_NOOP("TMainForm", "Geändert am"), nullptr,
     &TMP3Explorer::SetSearchChanged, false, 0},
    {"sSearchBPM", "LabelSearchBPM", QT_TRANSLATE_NOOP("TMainForm", "BPM"), QT_TRANSLATE_NOOP("TMainForm", "BPM"),
     &TMP3Explorer::SetSearchBPM, true, 5},
    {"sSearchLyrics", "LabelSearchLyrics", QT_TRANSLATE_NOOP("TMainForm", "Liedtext"), QT_TRANSLATE_NOOP("TMainForm", "Liedtext"),
     &TMP3Explorer::SetSearchLyrics, false, 0},
    {"sSearchArtistComment", "LabelSearchArtistComment", QT_TRANSLATE_NOOP("TMainForm", "Kommentar(Interpret)"),
     QT_TRANSLATE_NOOP("TMainForm", "Kommentar (Interpret)"), &TMP3Explorer::SetSearchArtistComment, false, 0},
    {"sSearchAlbumComment", "LabelSearchAlbumComment", QT_TRANSLATE_NOOP("TMainForm", "Kommentar(Album)"),
     QT_TRANSLATE_NOOP("TMainForm", "Kommentar (Album)"), &TMP3Explorer::SetSearchAlbumComment, false, 0},
    {"sSearchTags", "Label12", QT_TRANSLATE_NOOP("TMainForm", "Schlagworte"), nullptr, &TMP3Explorer::SetSearchTags, true, 0},
};

const TTranslator Tr("TMainForm");

// A label's caption without its access-key marker, as the descriptions show it.
QString plainCaption(const QString& caption)
{
    QString c = caption;
    // "Datei&name" becomes "Dateiname". Every ampersand goes, so a caption that doubles one to
    // show it would lose both.
    return c.remove(QLatin1Char('&'));
}

QIcon themed(const char* name, QStyle::StandardPixmap fallback)
{
    // The desktop theme's icon wins; the style's standard icon stands in where the theme lacks the
    // name, so a button has a picture on platforms without icon themes too.
    return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}

} // namespace

// The table is static, so the pointer stays valid without a panel; count may be null when the
// caller does not need the length.
const TQuickSearchPanel::TField* TQuickSearchPanel::Fields(int* count)
{
    if (count)
        *count = int(std::size(kFields));
    return kFields;
}

TQuickSearchPanel::TQuickSearchPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelQuickSearch"));
    setWhatsThis(QStringLiteral("quicksearch.htm"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The strip takes the tool tip colours to stand out from the window. Background and text are
    // changed together, so that they stay readable in dark schemes; the background shows because
    // autoFillBackground is on.
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    setPalette(pal);
    // The height is meant for 96 dpi and scaled in whole numbers: 65 pixels at 96 dpi, 81 at 120,
    // 97 at 144. A reported dpi of 0 or less counts as 96.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    setFixedHeight(65 * dpi / 96);

    // The buttons and switches sit at the right; the groups take the rest.
    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("pnlQuickSearchButtons"));
    auto* grid = new QGridLayout(m_buttons);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    m_phonetic = new QCheckBox(Tr("Phonetisch"), m_buttons);
    m_phonetic->setObjectName(QStringLiteral("cPhonetic"));
    m_phonetic->setWhatsThis(QStringLiteral("Phonetische_Suche.htm"));
    m_entireAlbum = new QCheckBox(Tr("Ganze Alben anzeigen"), m_buttons);
    m_entireAlbum->setObjectName(QStringLiteral("cShowEntireAlbum"));
    m_samplerOnly = new QCheckBox(Tr("Nur Compilations anzeigen"), m_buttons);
    m_samplerOnly->setObjectName(QStringLiteral("cShowSamplerOnly"));
    // Hidden until someone shows it through ShowSamplerOnly(). A hidden widget takes no room in
    // the grid, so the size taken by adjustSize() below does not include it.
    m_samplerOnly->hide();
    grid->addWidget(m_phonetic, 0, 0);
    grid->addWidget(m_entireAlbum, 1, 0);
    grid->addWidget(m_samplerOnly, 2, 0);
    m_go = new QPushButton(Tr("Go!"), m_buttons);
    m_go->setObjectName(QStringLiteral("btQuickSearch"));
    grid->addWidget(m_go, 0, 1, 2, 1);
    auto* tools = new QWidget(m_buttons);
    auto* toolGrid = new QGridLayout(tools);
    toolGrid->setContentsMargins(0, 0, 0, 0);
    toolGrid->setSpacing(1);
    // The tool buttons get the address of their handler, not its value: the handlers are still
    // empty here and are assigned once the panel exists.
    toolGrid->addWidget(toolButton("SpeedButton1", Tr("Suche beenden (Esc)"), themed("window-close", QStyle::SP_DialogCloseButton), &OnClose), 0, 0);
    toolGrid->addWidget(toolButton("btClearFilter", Tr("Filterbedingungen leeren (Umsch+Esc)"),
                                   themed("edit-clear", QStyle::SP_DialogResetButton), &OnClear), 0, 1);
    toolGrid->addWidget(toolButton("sbQuickSearchHelp", Tr("Hilfe"), themed("help-contents", QStyle::SP_DialogHelpButton), &OnHelp), 0, 2);
    toolGrid->addWidget(toolButton("btLoadRecentQuickFilter", Tr("Zuletzt verwendete Filter..."),
                                   themed("document-open-recent", QStyle::SP_FileDialogDetailedView), &OnLoadRecent), 1, 0);
    toolGrid->addWidget(toolButton("btLoadQuickFilter", Tr("Filter laden..."), themed("document-open", QStyle::SP_DialogOpenButton), &OnLoad), 1, 1);
    toolGrid->addWidget(toolButton("btSaveQickFilter", Tr("Filter speichern..."), themed("document-save", QStyle::SP_DialogSaveButton), &OnSave), 1, 2);
    toolGrid->addWidget(toolButton("sbConfigQuickSearch", Tr("Schnellsuche konfigurieren..."),
                                   themed("configure", QStyle::SP_FileDialogListView), &OnConfigure), 0, 3);
    grid->addWidget(tools, 0, 2, 2, 1);
    // The block needs its final size here, because its width is handed to the layout below as the
    // room to keep free at the right.
    m_buttons->adjustSize();
    connect(m_go, &QPushButton::clicked, this, [this] {
        if (OnGo)
            OnGo(true);
    });
    // clicked, unlike toggled, comes only from the user: code that calls setChecked() on the
    // switch does not fire the handler.
    connect(m_entireAlbum, &QCheckBox::clicked, this, [this] {
        if (OnEntireAlbum)
            OnEntireAlbum();
    });
    connect(m_samplerOnly, &QCheckBox::clicked, this, [this] {
        if (OnSamplerOnly)
            OnSamplerOnly();
    });

    // The reserved width is the button block plus 6 pixels; Arrange puts the block 2 pixels from
    // the right edge, which leaves a gap of 4 to the groups.
    m_layout = std::make_unique<TAutoArragnePanel>(4, this, 4, m_buttons->width() + 6);
    m_saved = std::make_unique<TQuickFilterManager>();
    m_recent = std::make_unique<TQuickFilterManager>();
    // Appends to m_edits in table order and skips no row, so m_edits[i] belongs to kFields[i].
    // ApplyTo depends on this; an edit added outside the loop would shift the pairs.
    for (const TField& f : kFields) {
        auto* label = new QLabel(Tr(f.Caption), this);
        label->setObjectName(QLatin1String(f.Label));
        label->adjustSize();
        // The tag field alone gets the suggesting edit and, below, a chooser button. Both are
        // recognised by the edit's object name, so renaming it in the table means changing these
        // comparisons too.
        QLineEdit* edit = QLatin1String(f.Edit) == QLatin1String("sSearchTags") ? new TSuggestEdit(this) : new QLineEdit(this);
        edit->setObjectName(QLatin1String(f.Edit));
        edit->resize(80, edit->sizeHint().height());
        label->setBuddy(edit);
        QToolButton* extra = nullptr;
        int extraWidth = 0;
        if (QLatin1String(f.Edit) == QLatin1String("sSearchTags")) {
            extra = new QToolButton(this);
            extra->setObjectName(QStringLiteral("SpeedButton2"));
            extra->setToolTip(Tr("Bearbeiten..."));
            extra->setText(QStringLiteral("…"));
            extra->setProperty("Tag", 99);
            extra->resize(edit->height(), edit->height());
            // The chooser is a square as high as the edit; its width plus a gap of 2 is passed to
            // the layout so that the group has room for it.
            extraWidth = extra->width() + 2;
            connect(extra, &QToolButton::clicked, this, [this] {
                if (OnChooseTags)
                    OnChooseTags();
            });
            m_tagButton = extra;
        }
        // The table's default is only the state before LoadVisibility() runs at the end of the
        // constructor.
        edit->setVisible(f.Shown);
        m_layout->AddItem(new TControlItem(edit, f.Percent, extraWidth, extra, label));
        // Enter in a field searches, as the default button would.
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            if (OnGo)
                OnGo(true);
        });
        m_edits << edit;
        m_labels << label;
        // A row without its own description uses the translated label: "Wiedergaben" serves as it
        // is. The rating row shows why the two can differ: its label reads "Bewertun&g", its
        // description "Rating".
        const QString describe = f.Describe ? Tr(f.Describe) : plainCaption(label->text());
        m_saved->AddEdit(edit->objectName(), describe);
        m_recent->AddEdit(edit->objectName(), describe);
    }
    // Both memories know the same edits; the recent one is set apart by its own section and the
    // MRU mode, so the two lists do not mix.
    m_recent->SetSection(QStringLiteral("MRUQUICKFILTER"));
    m_recent->SetUseMRU(true);
    // Comes last, when all groups are in the layout and have their default visibility.
    m_layout->LoadVisibility();
}

// Defined here because the header only declares the classes held by the unique_ptr members;
// destroying them needs their full definitions.
TQuickSearchPanel::~TQuickSearchPanel() = default;

// handler must point to a member of this panel, as the connection keeps the address for as long as
// the button lives. It is looked up at the click, so it can be set, replaced or emptied at any
// time; an empty one makes the click do nothing.
QToolButton* TQuickSearchPanel::toolButton(const char* name, const QString& hint, const QIcon& icon, std::function<void()>* handler)
{
    auto* b = new QToolButton(m_buttons);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [handler] {
        if (*handler)
            (*handler)();
    });
    return b;
}

// Both getters answer nullptr from here on, so callers must check them during shutdown. A second
// call does nothing.
void TQuickSearchPanel::ReleaseFilterMemories()
{
    m_saved.reset();
    m_recent.reset();
}

bool TQuickSearchPanel::Shown() const
{
    // Inside a dock widget the dock is what the user sees and closes; without one the panel stands
    // for itself.
    const QWidget* host = qobject_cast<QDockWidget*>(parentWidget()) ? parentWidget() : this;
    // Asks isHidden() rather than isVisible(): a strip that is switched on counts as shown even
    // while the main window is not on the screen yet.
    return !host->isHidden() && !isHidden();
}

void TQuickSearchPanel::SetShown(bool on)
{
    QWidget* host = qobject_cast<QDockWidget*>(parentWidget()) ? parentWidget() : this;
    // Hiding touches the host only. Showing also shows the panel itself, since a panel hidden
    // within a visible dock would still count as not shown.
    host->setVisible(on);
    if (on)
        show();
}

// Compares the object name exactly, case included, and answers nullptr for an unknown one.
QLineEdit* TQuickSearchPanel::Edit(const QString& name) const
{
    for (QLineEdit* e : m_edits)
        if (e->objectName() == name)
            return e;
    return nullptr;
}

bool TQuickSearchPanel::FocusInEdits() const
{
    QWidget* f = QApplication::focusWidget();
    // A focused widget that is no line edit casts to nullptr, which m_edits never holds, so the
    // answer is false.
    return f && m_edits.contains(qobject_cast<QLineEdit*>(f));
}

bool TQuickSearchPanel::FocusInSearchControls() const
{
    QWidget* f = QApplication::focusWidget();
    return FocusInEdits() || (f && (f == m_phonetic || f == m_entireAlbum || f == m_go));
}

// Hands over empty texts as well, so a field emptied since the last search drops its condition.
// With "Abba" as artist, "1976" as year and the phonetic switch on, the key is "Abba1976TRUE".
QString TQuickSearchPanel::ApplyTo(TMP3Explorer& explorer) const
{
    QString key;
    for (int i = 0; i < m_edits.size(); ++i) {
        (explorer.*kFields[i].Setter)(m_edits[i]->text());
        key += m_edits[i]->text();
    }
    explorer.SetPhonetic(m_phonetic->isChecked());
    if (m_phonetic->isChecked())
        key += QStringLiteral("TRUE");
    return key;
}

// Needs no panel, since it walks the table; edits and the explorer's phonetic switch stay as they
// are.
void TQuickSearchPanel::ClearExplorer(TMP3Explorer& explorer)
{
    for (const TField& f : kFields)
        (explorer.*f.Setter)(QString());
}

// Leaves the whole-album and compilation switches alone, and the explorer keeps its conditions
// until ApplyTo or ClearExplorer runs. Clearing an edit does not emit returnPressed, so no search
// starts.
void TQuickSearchPanel::ClearFields()
{
    for (QLineEdit* e : m_edits)
        e->clear();
    m_phonetic->setChecked(false);
}

// Texts are stored under the edits' object names; the phonetic switch is not part of them.
// Renaming an edit in the table would cut it off from filters stored earlier.
void TQuickSearchPanel::StoreInto(TQuickFilterManager& manager) const
{
    for (QLineEdit* e : m_edits)
        manager.SetText(e->objectName(), e->text());
}

// Overwrites all the edits, so nothing typed before mixes with the loaded filter. It does not
// search; the caller does that.
void TQuickSearchPanel::LoadFrom(const TQuickFilterManager& manager)
{
    for (QLineEdit* e : m_edits)
        e->setText(manager.Text(e->objectName()));
}

void TQuickSearchPanel::Arrange()
{
    // Right-aligned with a margin of 2 and centred in height: in a strip 1000 wide, a block of 300
    // starts at 698. qMax keeps the top visible when the block is higher than the strip.
    m_buttons->move(width() - m_buttons->width() - 2, qMax(0, (height() - m_buttons->height()) / 2));
    try {
        m_layout->Arrange(width());
    } catch (const std::exception& e) {
        // Percentages over 100 are a programming slip in the field table;
        // the groups then keep their places rather than stopping the window.
        LogException("TQuickSearchPanel", QStringLiteral("Arrange"), &e);
    }
}

void TQuickSearchPanel::resizeEvent(QResizeEvent* e)
{
    // Qt delivers a hidden widget's resize when it is first shown, so this also makes the first
    // arrangement, after the constructor has created buttons and layout.
    QWidget::resizeEvent(e);
    Arrange();
}

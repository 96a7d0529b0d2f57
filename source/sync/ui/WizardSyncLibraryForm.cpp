/*
 * Lets the user choose a library, a target folder and the copy, naming and transcoding options,
 * stores them as that library's preset and runs TLibrarySync with them. The constructor builds the
 * sheets, FormCreate fills lists and samples, and LoadPreset puts the stored row into the
 * controls. DoneClick checks the target, saves the preset, asks about deletion and calls RunSync.
 * The run stays on the GUI thread: its callbacks update the bars and process events, so a cancel
 * click can arrive in the middle. m_loading mutes change handling while code, not the user, sets
 * the controls.
 */
#include "sync/ui/WizardSyncLibraryForm.h"

#include "core/Errors.h"
#include "core/FilenameTemplate.h"
#include "core/FolderCleanup.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/ExampleTracks.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/TaskbarProgress.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WindowTimer.h"
#include "core/ui/WindowHelpers.h"
#include "database/MRUList.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "database/ui/MRUCombo.h"
#include "media/LameAccess.h"
#include "media/Transcoder.h"
#include "media/ui/DefaultEncoder.h"
#include "sync/LibrarySync.h"
#include "sync/PortableDeviceManager.h"
#include "sync/SyncLibraryOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace {

const TTranslator Tr("TWizarSyncLibraryForm");

// The design pages are wider and taller than the base's sheet.
constexpr int kExtraWidth = 160, kExtraHeight = 150;
// 423 + 160 gives 583. Groups and full-width controls take 24 less, 559, which leaves a margin of
// 12 on both sides.
constexpr int kSheetWidth = 423 + kExtraWidth;
constexpr int kRowHeight = 20;
// Starting values of the two length rows, and the fallback when a field holds no number or a
// preset row has no value.
constexpr int kDefaultDirLen = 243, kDefaultFileLen = 255;

const QString kSettings = QStringLiteral("Settings");
// The write-WAV choice shares bit 4 with the automatic playlist name in rows
// written before; new rows keep it in a bit of its own.
constexpr int kPlaylistsBit = 1, kFolderNameBit = 2, kAutoNameBit = 4, kWriteWavBit = 8;

QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, 17);
    return l;
}

template <class T>
T* Make(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = kRowHeight - 2)
{
    auto* c = new T(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(x, y, w, h);
    return c;
}

QComboBox* Combo(QWidget* parent, const char* name, bool editable, int x, int y, int w)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    c->setGeometry(x, y, w, 22);
    return c;
}

QGroupBox* Group(QWidget* parent, const char* name, const QString& title, int y, int h)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    g->setGeometry(12, y, kSheetWidth - 24, h);
    return g;
}

void Subtitle(QWidget* sheet, const QString& text)
{
    sheet->setWindowTitle(text);
    auto* l = new QLabel(text, sheet);
    l->setProperty("Tag", 1);
    l->setGeometry(10, 0, 400, 14);
}

// MatchFixedString alone ignores case. With MatchCaseSensitive added, "%Title%" and "%title%"
// count as two different masks.
bool ComboHasText(const QComboBox* c, const QString& text)
{
    return c->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0;
}

// Empty texts are dropped, so a global mask that is not set adds no blank entry, and one that
// equals a fixed mask is listed once.
void AddComboItemIfMissing(QComboBox* c, const QString& text)
{
    if (!text.isEmpty() && !ComboHasText(c, text))
        c->addItem(text);
}

// Selects the text, inserting it first when absent.
void SelectOrInsert(QComboBox* c, const QString& text)
{
    // An absent text goes to the top of the list, and i moves from -1 to 0 to select it there. A
    // preset's own mask thus joins the choices for as long as the dialog lives.
    int i = c->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0) {
        c->insertItem(0, text);
        i = 0;
    }
    c->setCurrentIndex(i);
    c->setEditText(text);
}

// A column that the table lacks and a null value both give the fallback, so a row that was never
// filled in that column still loads with a usable number.
int FieldInt(TDebugAdoQuery& q, const char* name, int fallback = 0)
{
    TField* f = q.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : fallback;
}

// A missing column counts as false.
bool FieldBool(TDebugAdoQuery& q, const char* name)
{
    TField* f = q.FindField(QLatin1String(name));
    return f && f->AsBoolean();
}

QString FieldText(TDebugAdoQuery& q, const char* name)
{
    TField* f = q.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

} // namespace

// One hook shared by all instances of the form. While it is set, ShowLogFile hands it the file
// name and opens nothing itself.
std::function<bool(const QString&)> TWizarSyncLibraryForm::ShowLogHook;

TWizarSyncLibraryForm::TWizarSyncLibraryForm(QWidget* parent)
    : TWizardBaseForm(parent, Tr("Bibliothek synchronisieren"), QStringLiteral("SyncLibrary"),
                      QStringLiteral("WizarSyncLibraryForm"))
{
    setWindowTitle(Tr("Bibliothek synchronisieren"));
    setProperty("HelpKeyword", QStringLiteral("libsync.htm"));
    // The form, its panels and its page controls grow by the same amounts, which keeps the margins
    // between them as the base laid them out.
    resize(width() + kExtraWidth, height() + kExtraHeight);
    for (QWidget* w : std::initializer_list<QWidget*>{Panel2, Panel4, PageControlDummy, PagecontrolN})
        w->resize(w->width() + kExtraWidth, w->height() + kExtraHeight);
    // The order of these calls counts. RunSync addresses the progress and error sheets by the
    // numbers 4 and 5, so the four option sheets, 0 to 3, come before them. The ticks set
    // afterwards need all sheets as well: setChecked fires the toggled handlers, and
    // UpdateControls touches widgets of several sheets.
    BuildOptionsSheet();
    BuildFolderSheet();
    BuildTranscodeSheet();
    BuildPowerSheet();
    BuildRunSheets();
    // A library without a stored preset starts with the engine's defaults.
    for (QCheckBox* c : {cOverwrite, cIgnoreReadOnly, cSyncPlaylist, cSyncMeta, cUseFolder, cIncludeArtist, cIncludeAlbum, cUseSubkat})
        c->setChecked(true);
}

TWizarSyncLibraryForm::~TWizarSyncLibraryForm() = default;

// The signals are connected at the end, after the lists are filled and cUseFixedPlaylistName is
// ticked, so these starting values do not pass for edits by the user.
void TWizarSyncLibraryForm::BuildOptionsSheet()
{
    TabSheet1 = NewSheet(QStringLiteral("TabSheet1"));
    QWidget* s = TabSheet1;
    Subtitle(s, Tr("Einstellungen"));
    const int w = kSheetWidth - 24;
    Label(s, Tr("Bibliothek"), 12, 20, 110);
    cLibrary = Combo(s, "cLibrary", false, 130, 18, w - 118);
    Label(s, Tr("Zielverzeichnis"), 12, 46, 110);
    sTargetDir = Combo(s, "sTargetDir", true, 130, 44, w - 118 - 90);
    btSelectSource = Make<QPushButton>(s, "btSelectSource", Tr("Auswählen"), kSheetWidth - 12 - 84, 43, 84, 24);

    auto* files = Group(s, "gbFiles", Tr(" Datei-Optionen "), 74, 212);
    const int gw = w - 20;
    cOverwrite = Make<QCheckBox>(files, "cOverwrite", Tr("Dateien im Zielverzeichnis überschreiben"), 10, 20, gw);
    cCopyAll = Make<QCheckBox>(files, "cCopyAll", Tr("Alle Dateien neu kopieren"), 28, 40, gw - 18);
    cIgnoreReadOnly = Make<QCheckBox>(files, "cIgnoreReadOnly", Tr("ReadOnly-Flag ignorieren"), 10, 60, gw);
    cAllowDelete = Make<QCheckBox>(files, "cAllowDelete", Tr("Überflüssige Dateien im Zielverzeichnis löschen"), 10, 80, gw - 30);
    sbCaution = new QToolButton(files);
    sbCaution->setObjectName(QStringLiteral("sbCaution"));
    sbCaution->setText(QStringLiteral("!"));
    sbCaution->setGeometry(gw - 14, 78, 22, 22);
    sbCaution->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    cImportNew = Make<QCheckBox>(files, "cImportNew", Tr("Neue Dateien importieren"), 10, 100, gw);
    cSkipCheckForFreeDiskSpace = Make<QCheckBox>(files, "cSkipCheckForFreeDiskSpace", Tr("Prüfung auf freien Plattenplatz deaktivieren"),
                                                 10, 120, gw);
    Label(files, Tr("Im Zielverzeichnis gelöschte Dateien zurück synchronisieren:"), 10, 144, gw, "lBacksync");
    cBacksync = Combo(files, "cBacksync", false, 10, 164, gw);
    // The position of an entry is its meaning: presets store the index as Backsyncmode, and
    // RunSync passes 1 to 3 on as BacksyncMode, with 0 for off. Reordering the entries would
    // change what stored presets do.
    cBacksync->addItems({Tr("deaktiviert"), Tr("Nur aus der Bibliothek entfernen (Hauptsammlung und Musikdatei erhalten)"),
                         Tr("Aus Melomark Datenbank entfernen (Musikdatei erhalten)"),
                         Tr("Beim nächsten Übernahmelauf löschen (auch Musikdatei löschen)")});
    // The entries are whole sentences. With this policy the combo's size hint no longer follows
    // the longest of them; the tool tip carries the full text of the current one.
    cBacksync->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto* meta = Group(s, "gbMeta", Tr(" Metadaten "), 292, 126);
    cSyncPlaylist = Make<QCheckBox>(meta, "cSyncPlaylist", Tr("Playlisten synchronisieren"), 10, 20, gw / 2);
    cSyncMeta = Make<QCheckBox>(meta, "cSyncMeta", Tr("Albencover synchronisieren"), 10 + gw / 2, 20, gw / 2);
    cCreatePlaylists = Make<QCheckBox>(meta, "cCreatePlaylists", Tr("Playlisten für Unterverzeichnisse generieren"), 10, 42, gw);
    cUseFixedPlaylistName = Make<QRadioButton>(meta, "cUseFixedPlaylistName", Tr("Playlist.m3u"), 28, 62, gw - 18);
    cUseFixedPlaylistName->setChecked(true);
    cUseFoldername = Make<QRadioButton>(meta, "cUseFoldername", Tr("Name des Ordners verwenden"), 28, 80, gw - 18);
    cAuto = Make<QRadioButton>(meta, "cAuto", Tr("Automatisch"), 28, 98, gw - 18);
    cAuto->setToolTip(Tr("\"Albumname\" bei Compilations, \"Interpret - Album\" für Interpreten-Alben"));

    for (QCheckBox* c : {cOverwrite, cCopyAll, cIgnoreReadOnly, cSkipCheckForFreeDiskSpace, cSyncPlaylist, cSyncMeta})
        connect(c, &QCheckBox::toggled, this, [this] { OnDataChange(); });
    // Deleting surplus files and importing new ones exclude each other, so a user's tick on one
    // clears the other. That fires the other handler with false, where the chain ends. While a
    // preset loads, the boxes are shown just as they were stored.
    connect(cAllowDelete, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !m_loading)
            cImportNew->setChecked(false);
        OnDataChange();
    });
    connect(cImportNew, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !m_loading)
            cAllowDelete->setChecked(false);
        OnDataChange();
    });
    connect(cCreatePlaylists, &QCheckBox::toggled, this, [this] { OnDataChange(); });
    for (QRadioButton* r : {cUseFixedPlaylistName, cUseFoldername, cAuto})
        connect(r, &QRadioButton::toggled, this, [this] { OnDataChange(); });
    connect(cBacksync, &QComboBox::currentIndexChanged, this, [this] {
        cBacksync->setToolTip(cBacksync->currentText());
        OnDataChange();
    });
    // The activated signal comes only when the user picks an entry. Code that changes the library
    // with setCurrentIndex has to call LoadPreset itself, as SelectLibrary does.
    connect(cLibrary, &QComboBox::activated, this, [this] { LoadPreset(); });
    connect(sTargetDir, &QComboBox::editTextChanged, this, [this] { OnDataChange(); });
    connect(btSelectSource, &QPushButton::clicked, this, [this] { btSelectSourceClick(); });
    connect(sbCaution, &QToolButton::clicked, this, [this] { sbCautionClick(); });
}

void TWizarSyncLibraryForm::BuildFolderSheet()
{
    TabSheet2 = NewSheet(QStringLiteral("TabSheet2"));
    QWidget* s = TabSheet2;
    Subtitle(s, Tr("Weitere Einstellungen"));
    const int w = kSheetWidth - 24, gw = w - 20;
    auto* folders = Group(s, "gbFolders", Tr(" Verzeichnisse "), 20, 150);
    cUseFolderDefault = Make<QCheckBox>(folders, "cUseFolderDefault", Tr("Standardeinstellungen verwenden"), 10, 20, gw);
    cUseFolder = Make<QCheckBox>(folders, "cUseFolder", Tr("Ordner als Unterverzeichnis anlegen"), 10, 40, gw);
    cIncludeArtist = Make<QCheckBox>(folders, "cIncludeArtist", Tr("Interpreten als Unterverzeichnis anlegen (nicht für Compilations)"),
                                     10, 60, gw);
    cIncludeAlbum = Make<QCheckBox>(folders, "cIncludeAlbum", Tr("Alben als Unterverzeichnis anlegen"), 10, 80, gw);
    cUseSubkat = Make<QCheckBox>(folders, "cUseSubkat", Tr("Alben bzw. Interpreten nach Anfangsbuchstaben gruppieren"), 10, 100, gw);
    cUseGenre = Make<QCheckBox>(folders, "cUseGenre", Tr("Genre als Unterverzeichnis anlegen"), 10, 120, gw);

    auto* lengths = Group(s, "gbLengths", Tr(" Längenbegrenzung "), 176, 80);
    // Builds one row for a length: a text field that shows the number, a spin box so narrow that
    // only its arrows are seen, and a button for the default. The last three parameters are
    // references to the form's members, which the row fills in.
    auto lengthRow = [&](int y, const QString& text, const char* edit, const char* updown, const char* button, int lo, int hi,
                         int pos, QLineEdit*& e, QSpinBox*& u, QPushButton*& b) {
        Label(lengths, text, 10, y + 3, 300);
        e = Make<QLineEdit>(lengths, edit, QString::number(pos), 320, y, 44, 22);
        e->setMaxLength(3);
        u = new QSpinBox(lengths);
        u->setObjectName(QLatin1String(updown));
        u->setRange(lo, hi);
        u->setValue(pos);
        u->setGeometry(366, y, 18, 22);
        u->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        b = Make<QPushButton>(lengths, button, Tr("Standard"), 392, y - 1, 80, 24);
        // Connected after setValue, so the starting value triggers nothing. The capture copies the
        // pointer that e refers to, which keeps the handler valid after lengthRow returns. The
        // comparison with the text avoids reporting a change when both already agree.
        connect(u, &QSpinBox::valueChanged, this, [this, e](int v) {
            if (!m_loading && e->text() != QString::number(v)) {
                e->setText(QString::number(v));
                OnDataChange();
            }
        });
        // The range is checked when editing ends and not at each key: on the way to 120 the field
        // holds 1 and 12, and a check after the first digit would already replace it by the
        // minimum.
        connect(e, &QLineEdit::editingFinished, this, [this, e] { ValidateLengthEdit(e); });
        connect(e, &QLineEdit::textEdited, this, [this] { OnDataChange(); });
    };
    lengthRow(20, Tr("max. Länge pro Unterverzeichnis"), "sMaxDirLen", "UpDown1", "btDefault1", 10, 247, kDefaultDirLen, sMaxDirLen,
              UpDown1, btDefault1);
    lengthRow(48, Tr("max. Länge für den Dateinamen alleine"), "sMaxFilenameLen", "UpDown2", "btDefault2", 20, 259, kDefaultFileLen,
              sMaxFilenameLen, UpDown2, btDefault2);

    auto* masks = Group(s, "gbMasks", Tr(" Format-Strings "), 262, 150);
    cUseMaskDefault = Make<QCheckBox>(masks, "cUseMaskDefault", Tr("Standardeinstellungen verwenden"), 10, 20, gw);
    Label(masks, Tr("Format-String für normale Alben"), 10, 44, gw);
    cmb1 = Combo(masks, "cmb1", true, 10, 62, gw);
    Label(masks, Tr("Format-String für Compilations"), 10, 92, gw);
    cmb2 = Combo(masks, "cmb2", true, 10, 110, gw);

    for (QCheckBox* c : {cUseFolderDefault, cUseFolder, cIncludeArtist, cIncludeAlbum, cUseSubkat, cUseGenre, cUseMaskDefault})
        connect(c, &QCheckBox::toggled, this, [this] { OnDataChange(); });
    // The flag picks the sample: cmb1 is previewed with the normal track, cmb2 with the
    // compilation track. An edit also counts as a change, because UpdateFormatPreview ends in
    // OnDataChange.
    connect(cmb1, &QComboBox::editTextChanged, this, [this] { UpdateFormatPreview(cmb1, false); });
    connect(cmb2, &QComboBox::editTextChanged, this, [this] { UpdateFormatPreview(cmb2, true); });
    connect(btDefault1, &QPushButton::clicked, this, [this] { btDefault1Click(); });
    connect(btDefault2, &QPushButton::clicked, this, [this] { btDefault2Click(); });
}

void TWizarSyncLibraryForm::BuildTranscodeSheet()
{
    TabSheet3 = NewSheet(QStringLiteral("TabSheet3"));
    QWidget* s = TabSheet3;
    Subtitle(s, Tr("Transcodierung"));
    const int w = kSheetWidth - 24;
    cTranscode = Make<QCheckBox>(s, "cTranscode", Tr("Musikdateien transcodieren"), 12, 20, w);
    cTranscodeMP3 = Make<QCheckBox>(s, "cTranscodeMP3", Tr("Auch Dateien des gleichen Typs neu codieren"), 30, 40, w - 18);
    // The tab index is data: 0 is LAME, 1 the user's own command line. Presets store it as the
    // encoder setting, and CanFinish, DoneClick and RunSync test it by number.
    PageControlLame = new QTabWidget(s);
    PageControlLame->setObjectName(QStringLiteral("PageControlLame"));
    PageControlLame->setGeometry(12, 66, w, 170);
    auto* lamePage = new QWidget;
    lamePage->setObjectName(QStringLiteral("tsLame"));
    Label(lamePage, Tr("Qualität"), 10, 14, 120);
    // List index and LAME's VBR level are shifted by one, since entry 0 is the constant 320 kBit/s
    // rate. The preselected index 3 is therefore level 2, "standard"; LameCommandLine does the
    // same conversion.
    cLameQuality = Combo(lamePage, "cLameQuality", false, 10, 34, w - 40);
    cLameQuality->addItems({Tr("höchste (320 kBit/s CBR)"), Tr("0: sehr hoch (220-260 kBit/s VBR)"), Tr("1: hoch (190-250 kBit/s VBR)"),
                            Tr("2: standard (170-210 kBit/s VBR)"), Tr("3: gut (150-195 kBit/s VBR)"), Tr("4: mittel (140-185 kBit/s VBR)"),
                            Tr("5: akzeptabel (120-150 kBit/s VBR)"), Tr("6: niedrig (100-130 kBit/s VBR)"),
                            Tr("7: niedriger (80-120 kBit/s VBR)"), Tr("8: sehr niedrig (70-105 kBit/s VBR)"),
                            Tr("9: niedrigste (45-85 kBit/s VBR)")});
    cLameQuality->setMaxVisibleItems(12);
    cLameQuality->setCurrentIndex(3);
    SpeedButton2 = Make<QPushButton>(lamePage, "SpeedButton2", Tr("Über LAME"), 10, 70, 120, 24);
    PageControlLame->addTab(lamePage, Tr("LAME encoder"));
    auto* userPage = new QWidget;
    userPage->setObjectName(QStringLiteral("tsUserdefined"));
    Label(userPage, Tr("Kommandozeile"), 10, 10, 200);
    sCommandLine = Make<QLineEdit>(userPage, "sCommandLine", QString(), 10, 28, w - 40, 22);
    Label(userPage, Tr("Dateiendung"), 10, 58, 200);
    sExtension = Make<QLineEdit>(userPage, "sExtension", QStringLiteral("mp3"), 10, 76, 80, 22);
    cWriteWav = Make<QCheckBox>(userPage, "cWriteWav", Tr("Unkomprimierte WAV Daten schreiben"), 10, 106, w - 40);
    PageControlLame->addTab(userPage, Tr("Benutzerdefiniert"));

    // SetTranscode sets the same box again, but toggled fires only on a real change, so this does
    // not loop. During loading the handler stands back, because LoadPreset calls SetTranscode and
    // UpdateTranscodeControls itself.
    connect(cTranscode, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading)
            return;
        SetTranscode(on);
        UpdateTranscodeControls();
        OnDataChange();
    });
    connect(cTranscodeMP3, &QCheckBox::toggled, this, [this] { OnDataChange(); });
    connect(cWriteWav, &QCheckBox::toggled, this, [this] { OnDataChange(); });
    // Only a pick by the user rewrites the command line. When LoadPreset sets the index, the
    // stored command line is left as it is.
    connect(cLameQuality, &QComboBox::activated, this, [this] {
        cLameQualityChange();
        OnDataChange();
    });
    connect(PageControlLame, &QTabWidget::currentChanged, this, [this] { OnDataChange(); });
    connect(sCommandLine, &QLineEdit::textEdited, this, [this] { OnDataChange(); });
    connect(sExtension, &QLineEdit::textEdited, this, [this] { OnDataChange(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [] { ShellOpen(QByteArrayLiteral("https://lame.sourceforge.io/")); });
}

void TWizarSyncLibraryForm::BuildPowerSheet()
{
    TabSheet4 = NewSheet(QStringLiteral("TabSheet4"));
    QWidget* s = TabSheet4;
    Subtitle(s, Tr("Energie-Optionen"));
    const int w = kSheetWidth - 24;
    Label(s, Tr("Nach Abschluss der Synchronisation..."), 12, 20, w);
    // The three buttons share a parent, so Qt lets only one of them be on. "Nothing" is the start
    // value, and LoadPreset goes back to it with each library.
    cLrtNone = Make<QRadioButton>(s, "cLrtNone", Tr("...nichts tun"), 24, 44, w - 12);
    cLrtNone->setChecked(true);
    cLrtSuspend = Make<QRadioButton>(s, "cLrtSuspend", Tr("...Energiesparmodus aktivieren"), 24, 66, w - 12);
    cLrtShutdown = Make<QRadioButton>(s, "cLrtShutdown", Tr("...Computer herunterfahren"), 24, 88, w - 12);
}

void TWizarSyncLibraryForm::BuildRunSheets()
{
    const int w = kSheetWidth - 24;
    tsProgress = NewSheet(QStringLiteral("tsProgress"), -1);
    Subtitle(tsProgress, Tr("Fortschritt"));
    lStatus = Label(tsProgress, QString(), 12, 20, w, "lStatus");
    Label(tsProgress, Tr("Aktueller Fortschritt"), 12, 50, w);
    pbCurrent = new QProgressBar(tsProgress);
    pbCurrent->setObjectName(QStringLiteral("pbCurrent"));
    pbCurrent->setGeometry(12, 70, w, 20);
    // 0 to 1 and not 0 to 0: with both ends at zero Qt shows a busy animation before there is any
    // progress.
    pbCurrent->setRange(0, 1);
    pbCurrent->setValue(0);
    Label(tsProgress, Tr("Gesamtfortschritt"), 12, 102, w);
    pbTotal = new QProgressBar(tsProgress);
    pbTotal->setObjectName(QStringLiteral("pbTotal"));
    pbTotal->setGeometry(12, 122, w, 20);
    // Only a starting range; OnSyncStep replaces it with the number of steps that the run reports.
    pbTotal->setRange(0, 7);
    pbTotal->setValue(0);

    tsErrors = NewSheet(QStringLiteral("tsErrors"), -1);
    Subtitle(tsErrors, Tr("Auswertung"));
    Label(tsErrors, Tr("Beim Synchronisieren sind folgende Fehler aufgetreten:"), 12, 20, w);
    mError = new QPlainTextEdit(tsErrors);
    mError->setObjectName(QStringLiteral("mError"));
    mError->setGeometry(12, 42, w, 360);
}

void TWizarSyncLibraryForm::BuildWizard()
{
    TWizardBaseForm::BuildWizard();
    // The error memo lists whole lines; the base lets memos wrap.
    mError->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Finish may go back to the first page when the job refuses.
    disconnect(WizFinish, &QPushButton::clicked, this, nullptr);
    // DoneClick only notes in m_backToFirst that it refused; the page changes here, once
    // FinishClick has returned. The flag is cleared first, so that an earlier refusal does not
    // send a later, successful click back to the start.
    connect(WizFinish, &QPushButton::clicked, this, [this] {
        m_backToFirst = false;
        FinishClick();
        if (m_backToFirst)
            SetActivePage(0);
    });
    // The base's handler is replaced because a cancel here may also have to stop a running
    // synchronisation, which btCancelClick does.
    disconnect(WizCancel, &QPushButton::clicked, this, nullptr);
    connect(WizCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
}

void TWizarSyncLibraryForm::FormCreate()
{
    TWizardBaseForm::FormCreate();
    // Filling the lists below fires index and text signals. With m_loading set they do not mark
    // the form as changed or run UpdateControls on half-filled pages.
    m_loading = true;
    m_encoder = new TDefaultEncoder(1, this, sCommandLine, sExtension, PageControlLame->widget(1));
    m_mru = std::make_unique<TMRUList>(QStringLiteral("MRU\\SyncLib"), 15);
    BindMRUList(*m_mru, sTargetDir);
    SetDialogImage(79);
    // The samples must be there before the mask combos get their entries: the first entry of an
    // empty editable combo becomes current at once and triggers a preview.
    LoadSampleValues();
    FillLibraryList();
    TSettings* settings = GlobalSettings();
    const QString standard = settings ? settings->MaskStandard : QString();
    const QString sampler = settings ? settings->MaskSampler : QString();
    const QString full = QStringLiteral("%artist% - %album% - $num(%track%,2) - %title%");
    for (const QString& m : {standard, full, QStringLiteral("$num(%track%,2) - %title%"), QStringLiteral("%title%")})
        AddComboItemIfMissing(cmb1, m);
    for (const QString& m : {sampler, full, QStringLiteral("%album% - $num(%track%,2) - %artist% - %title%"), QStringLiteral("%title%")})
        AddComboItemIfMissing(cmb2, m);
    // Entry 0 is the mask from the global settings if there is one, otherwise the full artist,
    // album, track and title mask.
    cmb1->setCurrentIndex(0);
    cmb2->setCurrentIndex(0);
    UpdateFormatPreview(cmb1, false);
    UpdateFormatPreview(cmb2, true);
    SetAlwaysAllowDone(true);
    cBacksync->setCurrentIndex(0);
    QString caption;
    bool enabled = true;
    // The system decides the wording of the suspend option and whether it can be chosen, so both
    // replace what BuildPowerSheet set.
    TPowerSave::GetRadioButtonSetup(caption, enabled);
    cLrtSuspend->setText(caption);
    cLrtSuspend->setEnabled(enabled);
    if (!enabled)
        cLrtSuspend->setChecked(false);
    SetActivePage(0);
    m_loading = false;
}

// With at least one library the preset of the selected one is loaded, and the form then counts as
// unchanged. Without a library the dialog shows an error and closes itself.
void TWizarSyncLibraryForm::FormShow()
{
    TWizardBaseForm::FormShow();
    if (cLibrary->count() > 0) {
        LoadPreset();
        SetDataChanged(false);
        return;
    }
    SetDataChanged(false);
    // The message waits for a short timer so that FormShow can finish before the dialog is closed.
    // The timer is switched off before the message, whose event loop could otherwise fire it
    // again.
    auto* timer = new TTimer(this, 50);
    timer->setObjectName(QStringLiteral("CloseTimer"));
    timer->OnTimer = [this, timer] {
        timer->SetEnabled(false);
        ShowNoLibraries();
    };
    timer->SetEnabled(true);
}

void TWizarSyncLibraryForm::ShowNoLibraries()
{
    // Nothing to ask before closing: the wizard counts as finished.
    SetDataChanged(false);
    TQuestion q;
    q.Text = Tr("Es sind keine Bibliotheken verfügbar.");
    q.Kind = TQuestionKind::Error;
    AskQuestion(q);
    // The qualified call goes straight to QDialog and passes by overrides of done, so no further
    // handling in the wizard comes between.
    QDialog::done(QDialog::Rejected);
}

void TWizarSyncLibraryForm::LoadSampleValues()
{
    // The same example tracks as the settings dialog's previews.
    const TExampleTracks examples = TExampleTracks::Current();
    // The order is fixed as artist, album, title, genre, since UpdateFormatPreview reads the list
    // by position 0 to 3.
    m_sample = {examples.Normal.Artist, examples.Normal.Album, examples.Normal.Title, examples.Normal.Genre};
    m_sampleTrack = examples.Normal.Track;
    m_samplerSample = {examples.Compilation.Artist, examples.Compilation.Album, examples.Compilation.Title, examples.Compilation.Genre};
    m_samplerTrack = examples.Compilation.Track;
}

// Lists the libraries with their track count, total duration and size, sorted by caption. Each
// entry carries the library id as item data, which SelectedLibraryId and SelectLibrary rely on,
// because sorting makes the row number useless as a key.
void TWizarSyncLibraryForm::FillLibraryList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cLibrary->clear();
    TTagList libraries;
    RunLogged([&] { TTagSupport::GetTagList(true, false, libraries); });
    QList<QPair<QString, int>> entries;
    for (const TTagEntry& lib : std::as_const(libraries)) {
        // The entry with id 1 is not offered as a library to synchronise.
        if (lib.Id == 1)
            continue;
        // The values are reset for each library, so figures of the one before cannot show up in
        // the next caption.
        int count = 0;
        double duration = 0, size = 0;
        RunLogged([&] { TTagSupport::GetTrackStatsOfTag(lib.Id, count, duration, size); });
        // None and one have texts of their own; from two on, the number is written with the
        // separators of the user's locale.
        const QString countText = count == 0 ? Tr("Keine Titel")
                                  : count == 1 ? Tr("1 Titel")
                                               : Tr("%1 Titel").arg(QLocale().toString(count));
        // Durations are stored as day fractions, as the formatter takes them.
        entries.append({QStringLiteral("%1 (%2 - %3 - %4)")
                            .arg(lib.Name.trimmed(), countText, QString::fromLatin1(FormatDurationWithDays(duration)),
                                 FormatFileSize(false, qint64(size))),
                        lib.Id});
    }
    // The caption starts with the trimmed name, so this is an order by name, and umlauts sort as
    // the locale wants them.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    for (const auto& e : std::as_const(entries))
        cLibrary->addItem(e.first, e.second);
    if (cLibrary->count() > 0) {
        // The first entry is the fallback; the library of the last run replaces it if one was
        // stored. -1 stands for no stored library.
        cLibrary->setCurrentIndex(0);
        const int last = TSyncLibraryOptions::Load().LastSyncLib;
        if (last != -1)
            SelectComboItemByObject(cLibrary, last);
    }
    QApplication::restoreOverrideCursor();
}

// Gives -1 when nothing is selected. LoadPreset and SavePreset return at once on a negative id.
int TWizarSyncLibraryForm::SelectedLibraryId() const
{
    return cLibrary->currentIndex() >= 0 ? cLibrary->currentData().toInt() : -1;
}

void TWizarSyncLibraryForm::SelectLibrary(int libraryId)
{
    // An unknown id throws before anything has changed. For a known one the preset is loaded by
    // hand, because setCurrentIndex does not emit activated.
    const int i = cLibrary->findData(libraryId);
    if (i < 0)
        throw EMelomark(QStringLiteral("Invalid Library ID"));
    cLibrary->setCurrentIndex(i);
    LoadPreset();
}

// The common end of the change handlers. UpdateControls may clear boxes whose toggled signals lead
// back here; that comes to an end because a box that is already clear emits nothing.
void TWizarSyncLibraryForm::OnDataChange()
{
    if (m_loading)
        return;
    SetDataChanged(true);
    UpdateControls();
}

void TWizarSyncLibraryForm::UpdateFormatPreview(QComboBox* combo, bool sampler)
{
    // Only the mask, four sample texts and the track number vary; the other values are fixed
    // examples. The artist is passed twice, and value() gives an empty text where the list is
    // still empty.
    const QStringList& s = sampler ? m_samplerSample : m_sample;
    const TFormatFilenameParams p = MakeFormatFilenameParams(
        combo->currentText(), -1, s.value(0), s.value(1), s.value(0), s.value(2), sampler ? m_samplerTrack : m_sampleTrack, 99, 5, 2, 3,
        s.value(3), QStringLiteral("2011"), QStringLiteral("Gerard Schwarz"), QStringLiteral("Kurt Cobain"),
        QStringLiteral("Seattle Symphony"), QStringLiteral("Butch Vig"), QStringLiteral("Comment"), 192, 128, 4, false, false,
        QByteArrayLiteral("1234"), QByteArrayLiteral("5678"), QByteArrayLiteral("9876"), QByteArrayLiteral("54321"), true, true);
    QString preview;
    RunLogged([&] { preview = FormatFilename(p); });
    combo->setToolTip(preview);
    OnDataChange();
}

// Fills the controls for the selected library. If settings has a row for its id, all option pages
// come from that row; otherwise only the transcoding page is filled, from the shared options, and
// the finishing action is reset. m_loading is set for the whole time, so the many setters do not
// count as edits.
void TWizarSyncLibraryForm::LoadPreset()
{
    const int id = SelectedLibraryId();
    if (id < 0)
        return;
    m_loading = true;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from settings where preset = ?");
    q->Params = {id};
    bool found = false;
    RunLogged([&] {
        q->Open();
        found = !q->Eof();
    });
    if (found) {
        // Copying everything and skipping the space check are no columns of the row. They come
        // from TSyncLibraryOptions and apply to all libraries.
        const TSyncLibraryOptions options = TSyncLibraryOptions::Load();
        TDebugAdoQuery& r = *q;
        sTargetDir->setEditText(FieldText(r, "TargetDir"));
        cOverwrite->setChecked(FieldBool(r, "OverwriteFiles"));
        // Copy-all makes sense only together with overwriting. If overwriting is off,
        // UpdateControls disables and clears the box at the end.
        if (cOverwrite->isChecked())
            cCopyAll->setChecked(options.OverwriteAll);
        cIgnoreReadOnly->setChecked(FieldBool(r, "IgnoreReadOnlyFlag"));
        cAllowDelete->setChecked(FieldBool(r, "DeleteSourceFiles"));
        cImportNew->setChecked(FieldBool(r, "ImportNewFiles"));
        // A value outside the list, such as 7, becomes the nearest valid index, here 3. Qt would
        // otherwise end up with no entry selected.
        cBacksync->setCurrentIndex(std::clamp(FieldInt(r, "Backsyncmode"), 0, 3));
        cBacksync->setToolTip(cBacksync->currentText());
        cSyncPlaylist->setChecked(FieldBool(r, "UsePlaylists"));
        // One number holds several choices. Mode 3 (1 + 2) means playlists named after the folder,
        // mode 5 (1 + 4) playlists with the automatic name. The radio buttons exclude each other,
        // so the one ticked last wins: in mode 5 the fixed name is set first and then gives way to
        // cAuto.
        const int mode = FieldInt(r, "CaseConvertMode");
        cCreatePlaylists->setChecked(mode & kPlaylistsBit);
        cUseFixedPlaylistName->setChecked(!(mode & kFolderNameBit));
        cUseFoldername->setChecked(mode & kFolderNameBit);
        cAuto->setChecked(mode & kAutoNameBit);
        // Rows written before the write-WAV bit of its own keep that choice in
        // bit 4 without the playlist bit.
        cWriteWav->setChecked((mode & kWriteWavBit) || ((mode & kAutoNameBit) && !(mode & kPlaylistsBit)));
        cSyncMeta->setChecked(FieldBool(r, "UseMetadata"));
        // The row has an EnergyMode, but it is not read back: the finishing action starts at
        // "nothing" for each load, so a shutdown has to be chosen anew.
        cLrtNone->setChecked(true);
        cSkipCheckForFreeDiskSpace->setChecked(options.SkipCheckFreeDiskSpace);
        SelectOrInsert(cmb1, FieldText(r, "MaskStandard"));
        SelectOrInsert(cmb2, FieldText(r, "MaskSampler"));
        cUseFolder->setChecked(FieldBool(r, "UseFolders"));
        cUseMaskDefault->setChecked(FieldBool(r, "UseFnMaskDefault"));
        cUseFolderDefault->setChecked(FieldBool(r, "UseFldrMaskDefault"));
        cUseGenre->setChecked(FieldBool(r, "UseGenre"));
        cIncludeArtist->setChecked(FieldBool(r, "Includeartist"));
        cIncludeAlbum->setChecked(FieldBool(r, "IncludeAlbum"));
        cUseSubkat->setChecked(FieldBool(r, "UseSubcat"));
        // Stored lengths are brought into range before they are shown: 300 becomes 243 for folders
        // and 255 for file names, and 5 becomes 10 or 20. A null takes the default.
        const int dirLen = std::clamp(FieldInt(r, "MaxDirLen", kDefaultDirLen), 10, 243);
        const int fileLen = std::clamp(FieldInt(r, "MaxFileLen", kDefaultFileLen), 20, 255);
        // The spin box would normally copy its value into the text field, but its handler is mute
        // while loading. Both are therefore set here.
        UpDown1->setValue(dirLen);
        sMaxDirLen->setText(QString::number(dirLen));
        UpDown2->setValue(fileLen);
        sMaxFilenameLen->setText(QString::number(fileLen));
        cLameQuality->setCurrentIndex(std::clamp(FieldInt(r, "LAMEQualityExport", 2), 0, 10));
        SetTranscode(FieldBool(r, "TranscodeOnExport"));
        cTranscodeMP3->setChecked(FieldBool(r, "TranscodeMp3OnExport"));
        PageControlLame->setCurrentIndex(std::clamp(FieldInt(r, "TranscodeOnExportEncoderSettings"), 0, 1));
        sCommandLine->setText(FieldText(r, "LAMECommandlineExport"));
        sExtension->setText(TTranscoder::NormalizeExtension(FieldText(r, "LAMECommandlineExportExtension")));
    } else {
        cLrtNone->setChecked(true);
        const TSyncTranscodeOptions transcode = TSyncTranscodeOptions::Load(LameCommandLine(3));
        cLameQuality->setCurrentIndex(std::clamp(transcode.LAMEQualityExport, 0, 10));
        SetTranscode(transcode.TranscodeOnExport);
        cTranscodeMP3->setChecked(transcode.TranscodeMp3OnExport);
        PageControlLame->setCurrentIndex(std::clamp(transcode.EncoderSettings, 0, 1));
        sCommandLine->setText(transcode.CommandLine);
        sExtension->setText(TTranscoder::NormalizeExtension(transcode.Extension));
    }
    // Both calls run with m_loading still set. Boxes that they clear because an option does not
    // apply are thus not taken for changes by the user.
    UpdateControls();
    UpdateTranscodeControls();
    m_loading = false;
}

// Writes the controls into the library's row of settings, and the choices shared by all libraries
// into their own options. Column names and encodings must match what LoadPreset reads.
void TWizarSyncLibraryForm::SavePreset()
{
    const int id = SelectedLibraryId();
    if (id < 0)
        return;
    TSyncLibraryOptions options;
    options.SkipCheckFreeDiskSpace = cSkipCheckForFreeDiskSpace->isChecked();
    options.OverwriteAll = cCopyAll->isChecked();
    options.SaveSkipCheckFreeDiskSpace();
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from settings where preset = ?");
    q->Params = {id};
    q->Open();
    // The row is looked up first and edited if it exists, so repeated runs do not pile up rows for
    // one library. A new row gets its key before the other columns.
    if (q->Eof()) {
        q->Append();
        q->FieldByName(QStringLiteral("Preset"))->SetAsInteger(id);
    } else
        q->Edit();
    auto setInt = [&](const char* name, qint64 v) { q->FieldByName(QLatin1String(name))->SetAsInteger(v); };
    auto setText = [&](const char* name, const QString& v) { q->FieldByName(QLatin1String(name))->SetAsString(v); };
    setText("Caption", TTagSupport::GetTagName(id));
    setText("TargetDir", sTargetDir->currentText());
    setInt("OverwriteFiles", cOverwrite->isChecked());
    setInt("IgnoreReadOnlyFlag", cIgnoreReadOnly->isChecked());
    setInt("DeleteSourceFiles", cAllowDelete->isChecked());
    setInt("ImportNewFiles", cImportNew->isChecked());
    setInt("Backsyncmode", cBacksync->currentIndex());
    setInt("UsePlaylists", cSyncPlaylist->isChecked());
    setInt("UseMetadata", cSyncMeta->isChecked());
    setInt("EnergyMode", cLrtSuspend->isChecked() ? 1 : cLrtShutdown->isChecked() ? 2 : 0);
    // UpdateControls clears the copy-all box when it disables it. Storing that would wipe the
    // shared choice just because this library does not overwrite, so it is saved only while the
    // box is enabled.
    if (cCopyAll->isEnabled())
        options.SaveOverwriteAll();
    // Playlists with the automatic name give 1 + 4 = 5, write-WAV alone gives 8, both together 13.
    // The name bits are stored only along with the playlist bit. Bit 4 without bit 1 therefore
    // cannot come from here, and LoadPreset can read it as the older write-WAV choice.
    int mode = 0;
    if (cCreatePlaylists->isChecked())
        mode = kPlaylistsBit | (cUseFoldername->isChecked() ? kFolderNameBit : 0) | (cAuto->isChecked() ? kAutoNameBit : 0);
    if (cWriteWav->isChecked())
        mode |= kWriteWavBit;
    setInt("CaseConvertMode", mode);
    setText("MaskStandard", cmb1->currentText());
    setText("MaskSampler", cmb2->currentText());
    setInt("UseFolders", cUseFolder->isChecked());
    setInt("UseGenre", cUseGenre->isChecked());
    setInt("Includeartist", cIncludeArtist->isChecked());
    setInt("IncludeAlbum", cIncludeAlbum->isChecked());
    setInt("UseSubcat", cUseSubkat->isChecked());
    setInt("UseFnMaskDefault", cUseMaskDefault->isChecked());
    setInt("UseFldrMaskDefault", cUseFolderDefault->isChecked());
    // A field without a number is stored as the default length and not as 0.
    setInt("MaxDirLen", LengthValue(sMaxDirLen, kDefaultDirLen));
    setInt("MaxFileLen", LengthValue(sMaxFilenameLen, kDefaultFileLen));
    setInt("LAMEQualityExport", cLameQuality->currentIndex());
    setInt("TranscodeOnExport", m_transcode);
    setInt("TranscodeMp3OnExport", cTranscodeMP3->isChecked());
    setText("TranscodeOnExportEncoderSettings", QString::number(PageControlLame->currentIndex()));
    setText("LAMECommandlineExport", sCommandLine->text());
    setText("LAMECommandlineExportExtension", sExtension->text());
    q->Post();
    // The transcoding choices are saved a second time outside the row. LoadPreset takes them for a
    // library that has no preset yet, so it starts with the last settings used.
    TSyncTranscodeOptions transcode;
    transcode.LAMEQualityExport = cLameQuality->currentIndex();
    transcode.TranscodeOnExport = m_transcode;
    transcode.TranscodeMp3OnExport = cTranscodeMP3->isChecked();
    transcode.EncoderSettings = PageControlLame->currentIndex();
    transcode.CommandLine = sCommandLine->text();
    transcode.Extension = sExtension->text();
    transcode.Save();
}

// Brings the enabled state of the options in line with each other. It depends only on the present
// controls, so it can be called at any time and as often as needed.
void TWizarSyncLibraryForm::UpdateControls()
{
    sbCaution->setVisible(cAllowDelete->isChecked());
    cCopyAll->setEnabled(cOverwrite->isChecked());
    // Playlist sync is not offered for a portable device, and the read-only option follows it.
    const bool device = TPortableDeviceManager::IsPortableDevicePath(sTargetDir->currentText());
    cSyncPlaylist->setEnabled(!device);
    cIgnoreReadOnly->setEnabled(cSyncPlaylist->isEnabled());
    // A mask with a slash or backslash, such as "%artist%/%title%", already describes folders. The
    // options that build folders are then locked so that the two do not compete. With the default
    // masks in use the texts in the combos do not count.
    const bool masksDefineFolders = !cUseMaskDefault->isChecked() &&
                                    (cmb1->currentText().contains(QLatin1Char('\\')) || cmb1->currentText().contains(QLatin1Char('/')) ||
                                     cmb2->currentText().contains(QLatin1Char('\\')) || cmb2->currentText().contains(QLatin1Char('/')));
    cUseFolderDefault->setEnabled(!masksDefineFolders);
    if (masksDefineFolders)
        cUseFolderDefault->setChecked(false);
    cUseGenre->setEnabled(!masksDefineFolders);
    // The single folder levels can be chosen only if neither the masks nor the default folder
    // settings decide about them.
    const bool levels = !masksDefineFolders && !cUseFolderDefault->isChecked();
    for (QCheckBox* c : {cIncludeArtist, cIncludeAlbum, cUseSubkat})
        c->setEnabled(levels);
    for (QRadioButton* r : {cUseFixedPlaylistName, cUseFoldername, cAuto})
        r->setEnabled(cCreatePlaylists->isChecked());
    cmb1->setEnabled(!cUseMaskDefault->isChecked());
    cmb2->setEnabled(!cUseMaskDefault->isChecked());
    // Writing plain WAV data needs no encoder command, so the command line is locked then, and the
    // extension with it.
    sCommandLine->setEnabled(cTranscode->isChecked() && !cWriteWav->isChecked());
    sExtension->setEnabled(sCommandLine->isEnabled());
    // A disabled box is also cleared, because SavePreset and RunSync read isChecked without asking
    // whether the box is enabled.
    for (QCheckBox* c : {cCopyAll, cSyncPlaylist, cIgnoreReadOnly, cUseFolder, cUseGenre, cIncludeArtist, cIncludeAlbum, cUseSubkat})
        if (!c->isEnabled())
            c->setChecked(false);
}

// Keeps m_transcode, which SavePreset stores, and the box in step. If the box changes, its handler
// calls this method once more with the same value and stops there.
void TWizarSyncLibraryForm::SetTranscode(bool value)
{
    m_transcode = value;
    cTranscode->setChecked(value);
    cLameQuality->setEnabled(value);
    cTranscodeMP3->setEnabled(value);
}

// Switches the encoder controls as a group, then lets UpdateControls lock the command line and
// extension again if write-WAV is ticked. In the other order both would stay editable.
void TWizarSyncLibraryForm::UpdateTranscodeControls()
{
    const bool on = cTranscode->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{cLameQuality, sCommandLine, sExtension, cTranscodeMP3, cWriteWav})
        w->setEnabled(on);
    UpdateControls();
}

// Turns the quality index into a LAME call: 0 gives "-b 320", 3 gives "-V 2", 10 gives "-V 9". The
// encoder path and the file names are quoted because they may contain spaces. arg is applied to
// the option text alone, before the placeholders with their percent signs are joined to it.
QString TWizarSyncLibraryForm::LameCommandLine(int quality) const
{
    const QString placeholders = QStringLiteral("\"%%sourcefilename%%\" \"%%targetfilename%%\"");
    const QString path = QLatin1Char('"') + TLameAccess::GetEncoderPath() + QLatin1Char('"');
    if (quality <= 0)
        return path + QStringLiteral(" -b 320 ") + placeholders;
    return path + QStringLiteral(" -V %1 ").arg(quality - 1) + placeholders;
}

// Replaces command line and extension by those of the chosen quality. An edited command line is
// lost here, so DoneClick calls this only while the LAME tab is in front.
void TWizarSyncLibraryForm::cLameQualityChange()
{
    sCommandLine->setText(LameCommandLine(cLameQuality->currentIndex()));
    sExtension->setText(QStringLiteral("mp3"));
}

// Only a text that is a whole number counts: " 120 " gives 120, while an empty field gives the
// fallback. The range is not checked here; ValidateLengthEdit does that.
int TWizarSyncLibraryForm::LengthValue(const QLineEdit* edit, int fallback) const
{
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    return ok ? v : fallback;
}

void TWizarSyncLibraryForm::ValidateLengthEdit(QLineEdit* edit)
{
    const bool dir = edit == sMaxDirLen;
    QSpinBox* updown = dir ? UpDown1 : UpDown2;
    // The limits come from the spin box, so they are kept in one place. For file names 999 becomes
    // 259, 5 becomes 20 and an empty field 255.
    const int v = std::clamp(LengthValue(edit, dir ? kDefaultDirLen : kDefaultFileLen), updown->minimum(), updown->maximum());
    const bool loading = m_loading;
    // Setting the spin box would run its handler and report a change. The former value of
    // m_loading is put back instead of false, so a call during loading does not end the loading
    // state too early.
    m_loading = true;
    updown->setValue(v);
    m_loading = loading;
    edit->setText(QString::number(v));
}

void TWizarSyncLibraryForm::btDefault1Click()
{
    // setText does not emit textEdited, so the change has to be reported explicitly.
    // ValidateLengthEdit brings the spin box along.
    sMaxDirLen->setText(QString::number(kDefaultDirLen));
    ValidateLengthEdit(sMaxDirLen);
    OnDataChange();
}

void TWizarSyncLibraryForm::btDefault2Click()
{
    sMaxFilenameLen->setText(QString::number(kDefaultFileLen));
    ValidateLengthEdit(sMaxFilenameLen);
    OnDataChange();
}

void TWizarSyncLibraryForm::btSelectSourceClick()
{
    QString folder;
    if (!SelectFolderDialog(this, Tr("Zielverzeichnis auswählen"), sTargetDir->currentText(), folder))
        return;
    // The canonical path is empty when the folder cannot be resolved; the path as chosen is used
    // then.
    const QString longName = QFileInfo(folder).canonicalFilePath();
    sTargetDir->setEditText(longName.isEmpty() ? folder : longName);
}

namespace {

QString DeleteQuestionText()
{
    return Tr("Sie haben angegeben, dass Sie überflüssige Dateien aus dem Zielverzeichnis löschen möchten.\r\nMelomark wird alle "
              "Dateien im Zielverzeichnis und den Unterverzeichnissen löschen, die nicht in der Datenbank bekannt sind.\r\n\r\n"
              "Sind Sie sicher, dass Sie diese Option verwenden möchten?");
}

bool AskDriveQuestion()
{
    return MessageBoxQuestion(Tr("Sind Sie wirklich sicher, dass der gesamte Inhalt des Ziellaufwerks gelöscht und überschrieben wird?"),
                              TQuestionKind::Confirmation, {qbYes, qbNo}) == qbYes;
}

} // namespace

// The warning button asks the same question as the run does. Only an explicit "no" takes the tick
// away, which in turn hides the button through UpdateControls.
void TWizarSyncLibraryForm::sbCautionClick()
{
    if (MessageBoxQuestion(DeleteQuestionText(), TQuestionKind::Confirmation, {qbYes, qbNo}) == qbNo)
        cAllowDelete->setChecked(false);
}

// Asks before a run that may delete files in the target. For a whole drive a second question
// follows, and both need a yes. With the dialog switched off in the registry the answer is true at
// once.
bool TWizarSyncLibraryForm::ConfirmDeleteOption(bool driveRoot)
{
    if (!RegistryReadBoolDefault(kSettings, QStringLiteral("ShowConfirmSyncDelete"), true))
        return true;
    TQuestion q;
    q.Instruction = Tr("Optionen bestätigen");
    q.Text = DeleteQuestionText();
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo};
    q.VerificationText = Tr("Diesen Dialog zukünftig nicht mehr anzeigen");
    const TQuestionAnswer a = AskQuestion(q);
    bool yes = a.Button == qbYes;
    if (yes && driveRoot)
        yes = AskDriveQuestion();
    // The wish not to be asked again is stored only after a final yes. Otherwise a refusal would
    // turn off the question and let the next run delete without one.
    if (yes && a.VerificationChecked)
        RegistryWriteBoolean(kSettings, QStringLiteral("ShowConfirmSyncDelete"), false);
    return yes;
}

// Decides whether the wizard may finish. It needs an encoder if LAME transcoding is on, and a
// target that is a portable device or an absolute folder that exists or can be created.
bool TWizarSyncLibraryForm::CanFinish()
{
    if (PageControlLame->currentIndex() == 0 && cTranscode->isChecked() && !TLameAccess::CheckAvailable()) {
        // The command line is built anew, so it shows the encoder path as it is known after the
        // check.
        cLameQualityChange();
        return false;
    }
    const QString target = sTargetDir->currentText().trimmed();
    if (TPortableDeviceManager::IsPortableDevicePath(target))
        return true;
    // A relative folder would land wherever the program was started.
    if (QDir::isAbsolutePath(target)) {
        // The result of mkpath is not used; the isDir test after it covers a failed creation as
        // well as a file of that name.
        QDir().mkpath(target);
        if (QFileInfo(target).isDir())
            return true;
    }
    SetActivePage(0);
    TQuestion q;
    q.Text = Tr("Das angegebene Zielverzeichnis \"%1\" ist ungültig").arg(target);
    q.Kind = TQuestionKind::Error;
    AskQuestion(q);
    return false;
}

// queryKeyboardModifiers asks for the keys held at this moment. RunSync calls this once and keeps
// the answer in m_simulate, so releasing Ctrl during the run makes no difference.
bool TWizarSyncLibraryForm::SimulationRequested() const
{
    return ForceSimulation || (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
}

void TWizarSyncLibraryForm::keyPressEvent(QKeyEvent* event)
{
    // While Ctrl is held the button says that a finish click is only a preview. On the error page
    // it serves to close the dialog and keeps its text.
    if (event->key() == Qt::Key_Control && WizFinish && !m_errorPage)
        WizFinish->setText(Tr("Vorschau"));
    TWizardBaseForm::keyPressEvent(event);
}

void TWizarSyncLibraryForm::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control && WizFinish && !m_errorPage)
        WizFinish->setText(MmkTr("Fertigstellen"));
    TWizardBaseForm::keyReleaseEvent(event);
}

// Checks the input, saves it, runs the synchronisation and reports the result. Each refusal before
// the run calls SetFinishing(false) and sets m_backToFirst, which sends the wizard back to its
// first page.
void TWizarSyncLibraryForm::DoneClick()
{
    // With the LAME tab in front the command line is derived from the quality once more, so
    // RunSync and the preset get a command that fits the list.
    if (PageControlLame->currentIndex() == 0)
        cLameQualityChange();
    m_cancelled = false;
    ValidateLengthEdit(sMaxDirLen);
    ValidateLengthEdit(sMaxFilenameLen);
    // The run ended with errors and its error page is shown: this click only closes the wizard and
    // must not start a second run.
    if (m_errorPage) {
        TWizardBaseForm::DoneClick();
        return;
    }
    const QString target = sTargetDir->currentText().trimmed();
    const bool device = TPortableDeviceManager::IsPortableDevicePath(target);
    if (!device) {
        if (QDir::isAbsolutePath(target))
            QDir().mkpath(target);
        // The folder is tested again after mkpath, since creating it may have failed. Portable
        // devices skip this block because their paths are no folders that QDir could test.
        if (!QDir::isAbsolutePath(target) || !QFileInfo(target).isDir()) {
            TQuestion q;
            q.Text = Tr("Das angegebene Zielverzeichnis \"%1\" ist ungültig").arg(target);
            q.Kind = TQuestionKind::Error;
            AskQuestion(q);
            SetFinishing(false);
            m_backToFirst = true;
            return;
        }
        if (!CheckWriteAccess(target)) {
            SetFinishing(false);
            m_backToFirst = true;
            return;
        }
    }
    // Only a target that passed the checks enters the history. The preset is saved before the
    // question about deleting, so a "no" there does not lose the settings.
    m_mru->Add(target);
    if (SelectedLibraryId() >= 0)
        RunLogged([this] { SavePreset(); });
    // A local target of fewer than four characters is treated as a whole drive: "C:\" has three
    // and brings the second question, "D:\Music" does not.
    if (cAllowDelete->isChecked() && !ConfirmDeleteOption(!device && target.size() < 4)) {
        SetFinishing(false);
        m_backToFirst = true;
        return;
    }
    // The job flag encloses RunSync alone, so the wizard counts as busy only while the engine
    // works.
    SetJobRunning(true);
    RunSync();
    SetJobRunning(false);
    if (!isVisible())
        return; // closed by Cancel during the run
    // A test run switches nothing off, so the program stays too.
    if (cLrtShutdown->isChecked() && !m_cancelled && !m_simulate) {
        // The wizard is completed first and the application's event loop told to end afterwards.
        // No result question is asked, as nobody may be there to answer it.
        TWizardBaseForm::DoneClick();
        QCoreApplication::exit(0);
        return;
    }
    // The dialog stays open with the list of errors, so the base's DoneClick is not called yet;
    // the next finish click does that. After a simulation there is no question, because RunSync
    // has already opened the log.
    if (m_errorPage) {
        const QString text = Tr("Beim Synchronisieren der Bibliothek sind Fehler aufgetreten.");
        lStatus->setText(text);
        if (!m_simulate && FinishQuestion(text + m_outcome, true))
            ShowLogFile(m_logFileName);
        return;
    }
    const QString text = m_cancelled ? Tr("Vorgang wurde abgebrochen.") : Tr("Bibliothek wurde erfolgreich synchronisiert.");
    lStatus->setText(text);
    if (!m_simulate && FinishQuestion(text + m_outcome, false))
        ShowLogFile(m_logFileName);
    TWizardBaseForm::DoneClick();
}

// Offers the log along with the result. "No" is the default button, so Enter closes the question
// without opening anything.
bool TWizarSyncLibraryForm::FinishQuestion(const QString& text, bool warning)
{
    TQuestion q;
    q.Text = text + QStringLiteral("\r\n\r\n") + Tr("Möchten Sie das Protokoll anzeigen?");
    q.Kind = warning ? TQuestionKind::Warning : TQuestionKind::Information;
    q.Buttons = {qbYes, qbNo};
    q.DefaultButton = qbNo;
    return AskQuestion(q).Button == qbYes;
}

// Copies the controls into a TLibrarySync, runs it and turns its result into m_outcome,
// m_cancelled and the error page. DoneClick evaluates these afterwards. Exceptions of the engine
// end up in its error list and do not leave this method.
void TWizarSyncLibraryForm::RunSync()
{
    m_outcome.clear();
    m_errorPage = false;
    SetActivePage(4);
    // The navigation is locked for the run, since the callbacks process events and a second finish
    // click could come in. Cancel stays usable.
    WizFinish->setEnabled(false);
    WizBack->setEnabled(false);
    WizNext->setEnabled(false);
    m_filesImported = false;
    m_simulate = SimulationRequested();
    const int libraryId = SelectedLibraryId();
    TSettings* settings = GlobalSettings();
    // The two length limits are passed through the global settings, which other code uses too.
    // Their values are kept here and put back when the run is over.
    const int keptDirLen = settings ? settings->MaxDirLen : 0;
    const int keptFileLen = settings ? settings->MaxFilenameLen : 0;
    TLibrarySync sync;
    // sync lives on the stack, so m_sync is valid only during this method. btCancelClick tests it
    // before use.
    m_sync = &sync;
    // Cleans up on each way out, also after an exception. It is declared after sync and thus
    // destroyed before it, so m_sync is null again by the time the object goes.
    struct TRestore {
        TWizarSyncLibraryForm* form;
        TSettings* settings;
        int dirLen, fileLen;
        ~TRestore()
        {
            if (form->TaskbarProgress)
                form->TaskbarProgress->SetActive(false);
            if (settings) {
                settings->MaxDirLen = dirLen;
                settings->MaxFilenameLen = fileLen;
            }
            form->m_sync = nullptr;
        }
    } restore{this, settings, keptDirLen, keptFileLen};

    sync.SimulateOnly = m_simulate;
    sync.SetIncludeArtist(cIncludeArtist->isChecked());
    sync.SetIncludeAlbum(cIncludeAlbum->isChecked());
    sync.SetUseFolder(cUseFolder->isChecked());
    sync.UseGenre = cUseGenre->isChecked();
    sync.SetUseSubcategories(cUseSubkat->isChecked());
    // An empty mask is passed when the defaults are to be used, so the text left in the locked
    // combo has no effect.
    sync.SetStandardMask(cUseMaskDefault->isChecked() ? QString() : cmb1->currentText());
    sync.SetSamplerMask(cUseMaskDefault->isChecked() ? QString() : cmb2->currentText());
    const int backsync = cBacksync->currentIndex();
    // An index outside 1 to 3, including -1 for no selection, turns syncing back off.
    sync.BacksyncMode = backsync >= 1 && backsync <= 3 ? backsync : 0;
    sync.CopyAll = cCopyAll->isChecked();
    sync.SetOverwrite(cOverwrite->isChecked());
    sync.SetOnStatus([this](const QString& t) { OnSyncStatus(t); });
    sync.SetOnProgress([this](int p, int m) { OnSyncProgress(p, m); });
    sync.SetOnStep([this](int s, int c) { OnSyncStep(s, c); });
    sync.SetSyncAlbumCovers(cSyncMeta->isChecked());
    sync.SetSyncPlaylists(cSyncPlaylist->isChecked());
    sync.SetCreatePlaylists(cCreatePlaylists->isChecked());
    sync.UseFixedPlaylistName = cUseFixedPlaylistName->isChecked();
    sync.AutoPlaylistName = cAuto->isChecked();
    sync.ImportNewFiles = cImportNew->isChecked();
    sync.UseFolderDefaults = cUseFolderDefault->isChecked();
    sync.UseMaskDefaults = cUseMaskDefault->isChecked();
    sync.SetCheckFreeSpace(!cSkipCheckForFreeDiskSpace->isChecked());
    sync.SetIgnoreReadOnly(cIgnoreReadOnly->isChecked());
    sync.SetTranscode(cTranscode->isChecked());
    sync.SetTranscodeSameType(cTranscodeMP3->isChecked());
    sync.SetCommandLine(sCommandLine->text());
    sync.SetExtension(sExtension->text());
    // Write-WAV counts only on the user-defined tab, where its box is. It overrides the extension
    // from the text field, so this must come after the SetExtension above.
    if (PageControlLame->currentIndex() == 1 && cWriteWav->isChecked()) {
        sync.WriteWav = true;
        sync.SetExtension(QStringLiteral("wav"));
    }
    if (cLrtSuspend->isChecked())
        sync.AfterSyncAction = 1;
    else if (cLrtShutdown->isChecked())
        sync.AfterSyncAction = 2;
    // Saved before the run, so the library is preselected next time even if this run fails. Only
    // this one value is written.
    TSyncLibraryOptions lastLibrary;
    lastLibrary.LastSyncLib = libraryId;
    lastLibrary.SaveLastSyncLib();
    if (settings) {
        settings->MaxDirLen = LengthValue(sMaxDirLen, kDefaultDirLen);
        settings->MaxFilenameLen = LengthValue(sMaxFilenameLen, kDefaultFileLen);
    }
    if (TaskbarProgress) {
        TaskbarProgress->SetPosition(0);
        TaskbarProgress->SetActive(true);
    }
    // The hook comes after all options are set, so it sees the final state and can still change it
    // before the run starts.
    if (BeforeRun)
        BeforeRun(sync);

    QString target = sTargetDir->currentText().trimmed();
    if (!TPortableDeviceManager::IsPortableDevicePath(target)) {
        // Resolves links and relative parts to one form of the path. The result is empty for a
        // path that does not exist, and the text is kept then. A device path is passed on
        // unchanged.
        const QString canonical = QFileInfo(target).canonicalFilePath();
        if (!canonical.isEmpty())
            target = canonical;
    }
    try {
        sync.Synchronize(libraryId, target, cAllowDelete->isChecked());
    } catch (const std::exception& e) {
        // The message joins the error list and Completed is cleared. The run then shows the error
        // page like one with ordinary errors, and it does not count as finished.
        LogCaught(LOG_ERROR);
        sync.ErrorList << QString::fromUtf8(e.what());
        sync.Completed = false;
    }
    m_filesImported = sync.FilesImported;
    // An incomplete run counts as cancelled whatever the reason, which also keeps DoneClick from
    // ending the program.
    if (!sync.Completed)
        m_cancelled = true;

    // Singular and plural are separate texts. The macro around the literals marks them for
    // translation, and Tr looks them up here at run time.
    auto countLine = [](int count, const char* one, const char* many) {
        return count == 1 ? Tr(one) : Tr(many).arg(QLocale().toString(count));
    };
    // m_outcome starts with an empty line because DoneClick appends it to the result sentence. If
    // nothing was imported or removed, it stays empty.
    if (sync.ImportedCount > 0 || sync.RemovedCount > 0) {
        m_outcome = QStringLiteral("\r\n");
        if (sync.ImportedCount > 0)
            m_outcome += QStringLiteral("\r\n") + countLine(sync.ImportedCount, QT_TRANSLATE_NOOP("TWizarSyncLibraryForm", "Eine Datei wurde hinzugefügt."),
                                                             QT_TRANSLATE_NOOP("TWizarSyncLibraryForm", "%1 Dateien wurden hinzugefügt."));
        if (sync.RemovedCount > 0)
            m_outcome += QStringLiteral("\r\n") + countLine(sync.RemovedCount, QT_TRANSLATE_NOOP("TWizarSyncLibraryForm", "Eine Datei wurde entfernt."),
                                                             QT_TRANSLATE_NOOP("TWizarSyncLibraryForm", "%1 Dateien wurden entfernt."));
        // Mode 3 leaves the deletion to the next "Übernahmelauf", and imported files are also
        // meant to go through one, so the hint appears in both cases.
        if (sync.ImportedCount > 0 || sync.BacksyncMode == 3)
            m_outcome += QStringLiteral("\r\n\r\n") + Tr("Die Durchührung eines Übernahmelaufs wird empfohlen.");
    }
    // The run is over, so going back and cancelling are locked. The finish button becomes "close",
    // and m_errorPage tells DoneClick to treat it that way.
    if (!sync.ErrorList.isEmpty()) {
        mError->setPlainText(sync.ErrorList.join(QLatin1Char('\n')));
        SetActivePage(5);
        WizBack->setEnabled(false);
        WizCancel->setEnabled(false);
        WizFinish->setEnabled(true);
        WizFinish->setText(Tr("S&chließen"));
        m_errorPage = true;
    }
    // The name is copied because sync is gone when DoneClick offers the log.
    m_logFileName = sync.LogFileName;
    if (AfterRun)
        AfterRun(sync);
    // A preview has the log as its result, so it is opened without asking.
    if (m_simulate)
        ShowLogFile(m_logFileName);
}

void TWizarSyncLibraryForm::OnSyncStatus(const QString& text)
{
    lStatus->setText(text);
    // repaint draws at once; the engine keeps the event loop busy, and an ordinary update would
    // show up late.
    lStatus->repaint();
}

// Negative values are ignored. A maximum of 0 is raised to 1, and the position is cut to the
// maximum: 12 of 10 shows 10, where Qt would ignore a value beyond the range.
void TWizarSyncLibraryForm::OnSyncProgress(int position, int maximum)
{
    if (position < 0 || maximum < 0)
        return;
    if (pbCurrent->maximum() != maximum)
        pbCurrent->setMaximum(std::max(1, maximum));
    pbCurrent->setValue(std::min(position, pbCurrent->maximum()));
    if (TaskbarProgress) {
        if (TaskbarProgress->Max() != maximum)
            TaskbarProgress->SetMax(maximum);
        TaskbarProgress->SetPosition(position);
        TaskbarProgress->SetActive(true);
    }
    pbCurrent->repaint();
    // Lets clicks through while the engine works; this is how Cancel gets in. Code reached from
    // here runs in the middle of Synchronize.
    QCoreApplication::processEvents();
}

// Moves the bar for the whole run in the same way as OnSyncProgress does for the current step,
// with negative values ignored and the position kept within the range.
void TWizarSyncLibraryForm::OnSyncStep(int step, int count)
{
    if (step < 0 || count < 0)
        return;
    if (pbTotal->maximum() != count)
        pbTotal->setMaximum(std::max(1, count));
    pbTotal->setValue(std::min(step, pbTotal->maximum()));
    pbTotal->repaint();
    // The next progress value shows the task-bar progress again.
    if (TaskbarProgress)
        TaskbarProgress->SetActive(false);
    QCoreApplication::processEvents();
}

void TWizarSyncLibraryForm::ShowLogFile(const QString& fileName)
{
    // An empty name means that there is no log to show.
    if (fileName.isEmpty())
        return;
    if (ShowLogHook) {
        ShowLogHook(fileName);
        return;
    }
    ShellOpen(fileName.toUtf8());
}

void TWizarSyncLibraryForm::btCancelClick()
{
    CancelClick();
    // The user may decline to cancel in CancelClick. The engine is stopped only if the dialog has
    // really closed and a run is active. result() alone does not prove it, since Rejected is also
    // its starting value; the visibility test settles that.
    if (result() == QDialog::Rejected && !isVisible() && m_sync) {
        m_cancelled = true;
        // Only requests the stop: Synchronize is still on the call stack and returns later to
        // RunSync, after which DoneClick sees the hidden dialog and ends without a message.
        m_sync->Cancel();
    }
}

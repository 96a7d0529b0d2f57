/*
 * Drives the import of audio tracks from a CD: it reads the disc, gathers album proposals, lets
 * the user edit them and hands the result to a TCDRipRun. RefreshDisc fills m_tracks, the tree and
 * m_choices; ApplyAlbumChoice copies one proposal into the fields and tracks; Start collects the
 * controls into a TCDRipAlbum and runs it. Row i of the tree belongs to m_tracks[i], and entry i
 * of cCDIDA to m_choices[i], so each pair has to change together. Look-ups and rips process window
 * events while they work, so m_busy blocks a second start and m_filling mutes handlers while lists
 * are rebuilt. Cancelling goes through CancelRun, which signals whichever operation is active.
 */
#include "media/ui/CDRipForm.h"

#include "core/EventLoopWait.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "database/LibraryLists.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "explorer/ui/EditLinks.h"
#include "import/Merge.h"
#include "media/CDRip.h"
#include "media/CDRipOptions.h"
#include "media/LameAccess.h"
#include "media/ui/DialogSize.h"
#include "online/MusicBrainz.h"
#include "online/OnlineResults.h"

#include <QApplication>
#include <QDialog>
#include <QSignalBlocker>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QListWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

const char* const kSender = "TCDRipForm";
const TTranslator Tr("TCDRipForm");

QLabel* Caption(QWidget* parent, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QRect& r)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(r);
    return e;
}

QComboBox* Combo(QWidget* parent, const char* name, const QRect& r)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(r);
    return c;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(r);
    return c;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    return b;
}

// Gives minutes and two-digit seconds: 125 becomes "2:05", and 3600 becomes "60:00" because there
// is no hour part. A negative length gives an empty text.
QString Duration(int seconds)
{
    if (seconds < 0)
        return QString();
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Static, so one hook serves all instances of the dialog. While it is unset, the cover option is
// disabled and StartCoverSearch returns at once.
TCDRipForm::TCoverSearchHook TCDRipForm::CoverSearchHook;

TCDRipForm::TCDRipForm(QWidget* parent, const QString& extraDrive)
    : TDialogBaseWithStatusbarForm(parent, QStringLiteral("CDRipForm")), m_encoder(std::make_unique<TEncoder>())
{
    if (!extraDrive.isEmpty())
        m_encoder->AddDrive(extraDrive);
    m_encoder->OnStatus = [this](const QString& s) { SetStatus(s); };
    // The CDDB server's answers are waited for off the window's thread.
    m_encoder->RunBlocking = RunKeepingEventsAlive;
    // The controls have to exist before the lines below fill them. Their handlers are connected in
    // there too, so setting a value from here on can already trigger them.
    BuildControls();
    for (const QString& line : m_encoder->GetDrives())
        cDrives->addItem(line);
    const TCDRipOptions options = TCDRipOptions::Load();
    m_storedSpeed = options.CDRipSpeed;
    // An extra drive is selected as the last entry of the list. Otherwise the stored index is
    // clamped to the drives present: a stored 3 with two drives selects 1. The window is not
    // visible yet, so this selection does not start reading the disc.
    cDrives->setCurrentIndex(!extraDrive.isEmpty() ? cDrives->count() - 1
                                                   : qBound(0, options.LastCDDrive, qMax(0, cDrives->count() - 1)));

    TIdStringList folders;
    FillFolderList(folders, true, true);
    for (int i = 0; i < folders.Count(); ++i)
        cbFolderA->addItem(folders.Text(i), folders.Id(i));
    SelectFolder(options.CDImportTargetFolder);

    cUseFreeDB->setChecked(options.UseFreeDB);
    // Without engine settings the server field stays empty. Text set here does not count as
    // modified, which SaveLookupSettings relies on to tell a typed server from a loaded one.
    if (TSettings* s = TMerge::EngineSettings())
        sFreeDBServer->setText(s->FreeDB);
    // A changed index runs LameQualityChanged, which overwrites the command line and extension.
    // The stored texts are therefore set after it.
    cLameQuality->setCurrentIndex(options.LAMEQuality);
    sCommandLine->setText(options.EncoderCommandLine);
    sExtension->setText(options.EncoderExtension);
    const int page = qBound(0, options.EncoderSettings, PageControl1->count() - 1);
    PageControl1->setCurrentIndex(page);
    // On the LAME page the command is built anew from the current encoder path and quality instead
    // of being taken from the settings. The call is explicit because a stored quality of 0 is
    // already the selected index and emits no signal.
    if (page == 0)
        LameQualityChanged(cLameQuality->currentIndex());
    {
        // The stored WAV mode does not switch the page the settings chose.
        const QSignalBlocker blocker(cWriteWav);
        cWriteWav->setChecked(options.CDImportWAV);
    }
    cReplayGain->setChecked(options.CDImportReplayGain);
    // ReplayGain wins if both options are stored as on. The handlers that keep the two boxes
    // exclusive listen to clicked, which setChecked does not emit, so the rule is applied here by
    // hand.
    cMP3Gain->setChecked(!cReplayGain->isChecked() && options.CDImportMP3Gain);
    cSearchAlbumCover->setChecked(options.CDImportSearchCover);
    cIntegratePics->setChecked(options.CDImportIntegrateCover);
    cKeepFiles->setChecked(options.CDImportKeepCoverFiles);
    sFormatStringA->setCurrentText(options.CDImportFormatString);
    cGetLyrics->setChecked(options.CDImportGetLyrics);
    // The catalog button only when the catalog holds rows.
    bool catalog = false;
    // The flag stays false unless the query gets through, so the button is also hidden when the
    // table can't be read.
    RunLogged([&] {
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select * from usercatalog limit 10"));
        catalog = !q->IsEmpty();
    });
    btSearchUserCatalog->setVisible(catalog);
    // Catches up on the enabled states, since the blocked signal of cWriteWav did not update them.
    UpdateOptionStates();
}

// Keeps the drive and folder however the dialog ends, even if nothing was imported; the import
// options are stored by Start instead. The controls can still be read here because QWidget deletes
// its children only after this body has run.
TCDRipForm::~TCDRipForm()
{
    RunLogged([&] {
        TCDRipOptions options;
        options.LastCDDrive = cDrives->currentIndex();
        options.CDImportTargetFolder = cbFolderA->currentData().toInt();
        options.SaveDriveAndFolder();
    });
}

// Creates the controls and connects their handlers. The order of the tabs carries meaning: index 0
// is tested as the LAME page in Start and IsWavMode, the last page is where cWriteWav jumps, and
// the index itself is stored as EncoderSettings. Moving a tab changes what stored settings select.
void TCDRipForm::BuildControls()
{
    ResizeDialog(this, 584, 640);
    setWindowTitle(Tr("Titel von CD importieren"));
    lblDialog->setText(Tr("Titel von CD importieren"));
    lblDialogDescription->setText(Tr("Sie können die Titel von einer CD importieren und in das MP3-Format wandeln. "));
    btnOK->setText(Tr("Starten"));
    btnCancel->setText(Tr("Schließen"));

    Caption(this, Tr("Laufwerk"), QRect(8, 78, 80, 20));
    cDrives = Combo(this, "cDrives", QRect(90, 76, 300, 24));
    cbSpeed = Combo(this, "cbSpeed", QRect(396, 76, 74, 24));
    cbSpeed->setToolTip(Tr("Lesegeschwindigkeit"));
    cbSpeed->setEnabled(false);
    sbRefreshCD = Button(this, "sbRefreshCD", Tr("Aktualisieren"), QRect(476, 76, 100, 24));
    Caption(this, Tr("Album"), QRect(8, 108, 80, 20));
    cCDIDA = Combo(this, "cCDIDA", QRect(90, 106, 486, 24));
    cCDIDA->setEnabled(false);
    Caption(this, Tr("Albumname"), QRect(8, 138, 80, 20));
    sAlbumNameA = Edit(this, "sAlbumNameA", QRect(90, 136, 380, 24));
    btSearchUserCatalog = Button(this, "btSearchUserCatalog", Tr("Katalog"), QRect(476, 136, 100, 24));
    btSearchUserCatalog->setToolTip(Tr("In benutzerdefiniertem Katalog suchen"));
    Caption(this, Tr("Ordner"), QRect(8, 168, 80, 20));
    cbFolderA = Combo(this, "cbFolderA", QRect(90, 166, 170, 24));
    Caption(this, Tr("Genre"), QRect(268, 168, 40, 20));
    sGenreA = Edit(this, "sGenreA", QRect(310, 166, 100, 24));
    Caption(this, Tr("Jahr"), QRect(416, 168, 30, 20));
    sYearA = Edit(this, "sYearA", QRect(448, 166, 46, 24));
    sDiscNumber = Edit(this, "sDiscNumber", QRect(500, 166, 34, 24));
    sDiscNumber->setToolTip(Tr("CD-Nummer"));
    sDiscNumber->setMaxLength(2);
    sDiscNumber->setText(QStringLiteral("1"));
    sDiscCount = Edit(this, "sDiscCount", QRect(542, 166, 34, 24));
    sDiscCount->setToolTip(Tr("Anzahl von CDs"));
    sDiscCount->setMaxLength(2);
    sDiscCount->setText(QStringLiteral("1"));

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setGeometry(8, 198, 568, 200);
    Tree->setHeaderLabels({Tr("Titel-Nummer"), Tr("Titel"), Tr("Interpret(en)"), Tr("Dauer")});
    Tree->setRootIsDecorated(false);
    Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tree->header()->resizeSection(0, 90);
    Tree->header()->resizeSection(1, 250);
    Tree->header()->resizeSection(2, 160);
    btCheckAll = Button(this, "btCheckAll", Tr("Alle wählen"), QRect(8, 402, 110, 24));
    btUncheckAll = Button(this, "btUncheckAll", Tr("Alle abwählen"), QRect(124, 402, 110, 24));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 432, 568, 120);
    auto* lame = new QWidget;
    cLameQuality = Combo(lame, "cLameQuality", QRect(8, 10, 300, 24));
    // The position is the value: entry 0 is the constant 320 kBit/s, and entry n stands for VBR
    // level n - 1, as LameQualityChanged computes it. Adding or moving an entry shifts the stored
    // LAMEQuality.
    cLameQuality->addItem(Tr("höchste (320 kBit/s CBR)"));
    // QT_TRANSLATE_NOOP only marks the texts for extraction; the translation happens in the loop
    // below, when the dialog is built.
    static const char* const kVbr[] = {
        QT_TRANSLATE_NOOP("TCDRipForm", "0: sehr hoch (220-260 kBit/s VBR)"),
        QT_TRANSLATE_NOOP("TCDRipForm", "1: hoch (190-250 kBit/s VBR)"),
        QT_TRANSLATE_NOOP("TCDRipForm", "2: hoch (170-210 kBit/s VBR)"),
        QT_TRANSLATE_NOOP("TCDRipForm", "3: gut (150-195 kBit/s VBR)"),
        QT_TRANSLATE_NOOP("TCDRipForm", "4: gut (140-185 kBit/s VBR)"),
        QT_TRANSLATE_NOOP("TCDRipForm", "5: mittel (120-150 kBit/s VBR)"),
        QT_TRANSLATE_NOOP("TCDRipForm", "6: mittel (100-130 kBit/s VBR)"),
        QT_TRANSLATE_NOOP("TCDRipForm", "7: niedrig (80-120 kBit/s VBR)"),
        QT_TRANSLATE_NOOP("TCDRipForm", "8: niedrig (70-105 kBit/s VBR)"),
        QT_TRANSLATE_NOOP("TCDRipForm", "9: niedrigste (45-85 kBit/s VBR)"),
    };
    for (const char* v : kVbr)
        cLameQuality->addItem(Tr(v));
    PageControl1->addTab(lame, Tr("LAME encoder"));
    auto* gain = new QWidget;
    cReplayGain = Check(gain, "cReplayGain", Tr("Replaygain berechnen"), QRect(8, 10, 300, 22));
    cMP3Gain = Check(gain, "cMP3Gain", Tr("MP3Gain berechnen"), QRect(8, 36, 300, 22));
    PageControl1->addTab(gain, Tr("ReplayGain"));
    auto* covers = new QWidget;
    cSearchAlbumCover = Check(covers, "cSearchAlbumCover", Tr("Albencover suchen"), QRect(8, 8, 300, 22));
    cIntegratePics = Check(covers, "cIntegratePics", Tr("Albencover in Musikdateien integrieren"), QRect(8, 32, 300, 22));
    cKeepFiles = Check(covers, "cKeepFiles", Tr("Bilder als Dateien erhalten"), QRect(8, 56, 300, 22));
    Caption(covers, Tr("Format:"), QRect(316, 10, 60, 20));
    sFormatStringA = Combo(covers, "sFormatStringA", QRect(316, 30, 240, 24));
    sFormatStringA->setEditable(true);
    sFormatStringA->addItems({QStringLiteral("%album%"), QStringLiteral("%artist% - %album%"), QStringLiteral("folder"),
                              QStringLiteral("cover")});
    PageControl1->addTab(covers, Tr("Albencover"));
    auto* lyrics = new QWidget;
    cGetLyrics = Check(lyrics, "cGetLyrics", Tr("Liedtexte ermitteln"), QRect(8, 10, 300, 22));
    PageControl1->addTab(lyrics, Tr("Lyrics"));
    auto* comment = new QWidget;
    mCommentA = new QPlainTextEdit(comment);
    mCommentA->setObjectName(QStringLiteral("mCommentA"));
    mCommentA->setGeometry(8, 8, 548, 70);
    PageControl1->addTab(comment, Tr("Kommentar"));
    auto* freedb = new QWidget;
    Caption(freedb, Tr("Server"), QRect(8, 12, 60, 20));
    sFreeDBServer = Edit(freedb, "sFreeDBServer", QRect(70, 10, 300, 24));
    cUseFreeDB = Check(freedb, "cUseFreeDB", Tr("FreeDB/MusicBrainz verwenden"), QRect(8, 40, 300, 22));
    PageControl1->addTab(freedb, Tr("FreeDB"));
    auto* custom = new QWidget;
    Caption(custom, Tr("Kommandozeile"), QRect(8, 12, 100, 20));
    sCommandLine = Edit(custom, "sCommandLine", QRect(110, 10, 446, 24));
    Caption(custom, Tr("Dateierweiterung"), QRect(8, 42, 100, 20));
    sExtension = Edit(custom, "sExtension", QRect(110, 40, 80, 24));
    cWriteWav = Check(custom, "cWriteWav", Tr("Unkomprimierte WAV Daten schreiben"), QRect(200, 42, 300, 22));
    PageControl1->addTab(custom, Tr("Benutzerdefinierter Encoder"));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(240, 402, 336, 24);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();

    connect(sbRefreshCD, &QPushButton::clicked, this, [this] {
        SaveLookupSettings();
        RefreshDisc();
    });
    // Reads the disc only for a visible window, so the selections made in the constructor stay
    // without effect on the drive.
    connect(cDrives, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling && isVisible())
            RefreshDisc();
    });
    // Code that fills the combo sets m_filling, because adding the first entry already changes the
    // current index. It then calls ApplyAlbumChoice itself, once the list is complete.
    connect(cCDIDA, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling)
            ApplyAlbumChoice(i);
    });
    connect(btSearchUserCatalog, &QPushButton::clicked, this, [this] { SearchUserCatalog(true); });
    connect(btCheckAll, &QPushButton::clicked, this, [this] {
        // Only tracks with a positive length are ticked. The index into m_tracks is valid because
        // the tree holds one row per track in the same order.
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            Tree->topLevelItem(i)->setCheckState(0, m_tracks[i]->Length > 0 ? Qt::Checked : Qt::Unchecked);
    });
    connect(btUncheckAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            Tree->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    });
    connect(cLameQuality, &QComboBox::currentIndexChanged, this, [this](int i) { LameQualityChanged(i); });
    // clicked comes from the user and not from setChecked, so clearing the other box does not call
    // back into its handler.
    connect(cReplayGain, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            cMP3Gain->setChecked(false);
    });
    connect(cMP3Gain, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            cReplayGain->setChecked(false);
    });
    for (QCheckBox* box : {cSearchAlbumCover, cIntegratePics, cKeepFiles})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateOptionStates(); });
    // activated reports only a choice by the user. Setting the flag keeps FillSpeeds from
    // replacing that choice with the stored speed.
    connect(cbSpeed, &QComboBox::activated, this, [this] { m_speedFromSettings = true; });
    // A newly typed album name permits another cover search. textEdited is not emitted for
    // setText, so names filled in by an album choice leave the flag alone.
    connect(sAlbumNameA, &QLineEdit::textEdited, this, [this] { m_coverSearchStarted = false; });
    // Ticking WAV output moves to the last page, since IsWavMode ignores the box while the LAME
    // page is in front.
    connect(cWriteWav, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            PageControl1->setCurrentIndex(PageControl1->count() - 1);
        UpdateOptionStates();
    });
    // Keeps the number at 1 or more and the count at least as high as the number. An entry of "0"
    // becomes 1, and number 3 with count 1 raises the count to 3.
    connect(sDiscNumber, &QLineEdit::editingFinished, this, [this] {
        const int n = qMax(1, sDiscNumber->text().toInt());
        sDiscNumber->setText(QString::number(n));
        sDiscCount->setText(QString::number(qMax(n, sDiscCount->text().toInt())));
    });
    // Drops every connection made on the button so far, so a click runs Start alone. It has to
    // come before the connect below, which it would remove as well.
    disconnect(btnOK, nullptr, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { Start(); });
    disconnect(btnCancel, nullptr, nullptr, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (m_busy)
            CancelRun();
        else {
            // Covers picked after or during the last run are still waiting in ChosenCovers; this
            // is the last chance to apply them before the dialog closes.
            ProcessPendingCovers();
            reject();
        }
    });
}

// Derives the enabled states from the boxes and from the hooks that are set. It changes no check
// mark, so a box can be ticked and disabled at once; Start therefore also asks isEnabled for
// lyrics and covers.
void TCDRipForm::UpdateOptionStates()
{
    sCommandLine->setEnabled(!cWriteWav->isChecked());
    sExtension->setEnabled(!cWriteWav->isChecked());
    // The normalisation after a rip runs the library's loudness tools, which
    // the run calls through its hook.
    cReplayGain->setEnabled(TCDRipRun::NormalizeHook != nullptr);
    cMP3Gain->setEnabled(TCDRipRun::NormalizeHook != nullptr);
    // Searching covers and lyrics needs their sources, which the program
    // links where it has them.
    cSearchAlbumCover->setEnabled(CoverSearchHook != nullptr);
    cGetLyrics->setEnabled(TCDRipRun::LyricsHook != nullptr);
    // The cover options form a chain: keeping the files needs integration to be ticked, which in
    // turn needs an active search. Unticking the search disables both of the others.
    const bool search = cSearchAlbumCover->isChecked() && CoverSearchHook != nullptr;
    cIntegratePics->setEnabled(search);
    cKeepFiles->setEnabled(search && cIntegratePics->isChecked());
}

// Without a selected speed it returns 0xFFFF, the same value FillSpeeds sends to the drive after
// probing. Start uses the result both for the settings and for the encoder.
int TCDRipForm::GetSpeed() const
{
    return cbSpeed->currentIndex() >= 0 ? cbSpeed->currentData().toInt() : 0xFFFF;
}

// Finds the speeds by trying them on the drive, so it needs a drive that can be talked to; without
// one the list stays empty and the combo is disabled. The text shown before is remembered and
// selected again if the new list still has it, otherwise the last entry is taken.
void TCDRipForm::FillSpeeds()
{
    const QString shown = cbSpeed->currentText();
    QList<TSpeedEntry> list;
    RunLogged([&] {
        TCDDrive* d = m_encoder->Drive(cDrives->currentIndex());
        if (!d)
            return;
        // Each probe really switches the drive and reports the speed it then has, or 0 when the
        // drive refuses the request.
        list = BuildSpeedList(d->Info().MaxSpeedKBps, [d](int requested) {
            return d->SetSpeed(requested) ? d->CurrentSpeedKBps() : 0;
        });
        // Needed after the probing, which would otherwise leave the drive at the last speed tried.
        d->SetSpeed(0xFFFF);
    });
    cbSpeed->clear();
    for (const TSpeedEntry& e : list)
        cbSpeed->addItem(e.Text, e.KBps);
    int select = cbSpeed->findText(shown);
    if (select < 0)
        select = cbSpeed->count() - 1;
    if (!m_speedFromSettings && cbSpeed->count() > 0) {
        // Once per dialog: the fastest entry the stored speed allows,
        // scanning from the end of the list.
        m_speedFromSettings = true;
        // With entries of 1000, 2000 and 4000 and a stored speed of 2500, the scan passes 4000 and
        // stops at 2000. If each entry is above the stored speed, the selection made above stays.
        // An empty list does not get here, so the stored speed is still applied when a later disc
        // yields speeds.
        for (int i = cbSpeed->count() - 1; i >= 0; --i)
            if (cbSpeed->itemData(i).toInt() <= m_storedSpeed) {
                select = i;
                break;
            }
    }
    cbSpeed->setCurrentIndex(select);
    cbSpeed->setEnabled(cbSpeed->count() > 0);
}

// Searches once for an album name until the user types a different one. The flag is set before the
// search, so an attempt without a result is not repeated either. The chooser it opens is not
// modal: the method returns while the dialog is still on screen.
void TCDRipForm::StartCoverSearch()
{
    if (m_coverSearchStarted || !CoverSearchHook)
        return;
    m_coverSearchStarted = true;
    QString artist;
    bool different = false;
    for (int i = 0; i < m_tracks.Count(); ++i) {
        // Only ticked tracks decide about the artist. With "X", "x" and "Y" ticked the artists
        // count as different and the hook gets an empty artist; with "Y" unticked it gets "X",
        // because case is ignored.
        if (Tree->topLevelItem(i) && Tree->topLevelItem(i)->checkState(0) != Qt::Checked)
            continue;
        if (artist.isEmpty())
            artist = m_tracks[i]->Artist;
        else if (m_tracks[i]->Artist.compare(artist, Qt::CaseInsensitive) != 0)
            different = true;
    }
    QStringList files;
    RunLogged([&] { files = CoverSearchHook(sAlbumNameA->text().trimmed(), different ? QString() : artist.trimmed()); });
    // At most six pictures are offered.
    files = files.mid(0, 6);
    if (files.isEmpty()) {
        SetStatus(Tr("Es konnten keine Albencover gefunden werden."));
        return;
    }
    ShowCoverChooser(files);
}

void TCDRipForm::ShowCoverChooser(const QStringList& files)
{
    // There is one chooser at a time. Deleting the old one runs its destroyed handler, which
    // resets m_chooser before the new dialog is stored.
    delete m_chooser;
    auto* d = new QDialog(this);
    m_chooser = d;
    d->setObjectName(QStringLiteral("ImageViewerDialogForm"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(Tr("Albencover auswählen"));
    d->resize(520, 380);
    auto* header = new QLabel(Tr("Bitte wählen Sie das oder die Bilder aus, die Sie als Albumcover übernehmen möchten. "), d);
    header->setGeometry(12, 8, 496, 36);
    header->setWordWrap(true);
    auto* list = new QListWidget(d);
    list->setObjectName(QStringLiteral("Pictures"));
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(120, 120));
    list->setGeometry(12, 48, 496, 280);
    for (const QString& f : files) {
        auto* item = new QListWidgetItem(QIcon(f), QFileInfo(f).fileName(), list);
        // The label shows only the file name, so the full path travels in the item's data and is
        // read back on OK.
        item->setData(Qt::UserRole, f);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto* ok = new QPushButton(Tr("OK"), d);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setGeometry(320, 340, 90, 25);
    ok->setEnabled(false);
    auto* cancel = new QPushButton(Tr("Abbre&chen"), d);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setGeometry(418, 340, 90, 25);
    // OK needs at least one ticked picture, so accepting the dialog never leaves ChosenCovers
    // empty.
    connect(list, &QListWidget::itemChanged, d, [list, ok] {
        bool any = false;
        for (int i = 0; i < list->count(); ++i)
            any = any || list->item(i)->checkState() == Qt::Checked;
        ok->setEnabled(any);
    });
    // Hands over the ticked paths. While a run is busy ProcessPendingCovers returns without using
    // them, and the list waits for the close button or the next Start.
    connect(ok, &QPushButton::clicked, d, [this, d, list] {
        ChosenCovers.clear();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                ChosenCovers << list->item(i)->data(Qt::UserRole).toString();
        d->accept();
        ProcessPendingCovers();
    });
    connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    // Clears the pointer only if it still refers to this dialog, so the end of an older one can't
    // make the form forget its successor.
    connect(d, &QObject::destroyed, this, [this, d] {
        if (m_chooser == d)
            m_chooser = nullptr;
    });
    d->show();
}

// Writes the command for the chosen quality over whatever the custom encoder fields hold. Index 0,
// or no selection, gives "-b 320"; index 3 gives "-V 2". The lone "-" makes LAME read the audio
// from standard input.
void TCDRipForm::LameQualityChanged(int index)
{
    const QString path = TLameAccess::GetEncoderPath();
    if (index <= 0)
        sCommandLine->setText(path + QStringLiteral(" -b 320 - \"%%targetfilename%%\""));
    else
        sCommandLine->setText(path + QStringLiteral(" -V ") + QString::number(index - 1) + QStringLiteral(" - \"%%targetfilename%%\""));
    sExtension->setText(QStringLiteral("mp3"));
}

// A folder id that is not in the list leaves the selection as it is.
void TCDRipForm::SelectFolder(int folderId)
{
    const int i = cbFolderA->findData(folderId);
    if (i >= 0)
        cbFolderA->setCurrentIndex(i);
}

void TCDRipForm::SetStatus(const QString& text)
{
    StatusBar1->showMessage(text);
    // A message longer than the window is read whole from the tool tip.
    StatusBar1->setToolTip(text);
    // Makes the message appear during long work, but also delivers clicks and key presses. Code
    // that calls SetStatus can thus be re-entered, which is why busy phases are guarded by m_busy.
    QApplication::processEvents();
}

// The connection is tested at the first call with the box ticked, and m_online keeps the answer:
// negative is untested, 0 offline, 1 online. Later calls reuse it, whereas the check box is read
// afresh each time.
bool TCDRipForm::IsOnlineLookupAllowed()
{
    if (!cUseFreeDB->isChecked())
        return false;
    if (m_online < 0)
        m_online = TCheckInternet::IsOffline() ? 0 : 1;
    return m_online == 1;
}

// The LAME page takes precedence: a ticked WAV box counts only while another page is in front.
// Start depends on the page for the same decision, so the index must be read before it changes.
bool TCDRipForm::IsWavMode() const
{
    return cWriteWav->isChecked() && PageControl1->currentIndex() != 0;
}

void TCDRipForm::SaveLookupSettings()
{
    RunLogged([&] {
        TCDRipOptions options;
        options.UseFreeDB = cUseFreeDB->isChecked();
        options.SaveLookup();
        // Writes the server to the settings only after the user has edited it. The encoder gets
        // the field's text in either case.
        if (sFreeDBServer->isModified())
            if (TSettings* s = TMerge::EngineSettings())
                s->FreeDB = sFreeDBServer->text().trimmed();
    });
    m_encoder->CDDBServer = sFreeDBServer->text().trimmed();
}

// Switches between idle and running. Leaving the busy state clears m_lookupCancelled, so a cancel
// affects just the operation it was meant for, and enables the button that CancelRun has disabled.
// PageControl1 is disabled with everything on it, so isEnabled of a box on a page is false while
// busy.
void TCDRipForm::SetBusy(bool busy)
{
    m_busy = busy;
    if (!busy)
        m_lookupCancelled = false;
    btnCancel->setEnabled(true);
    btnCancel->setText(busy ? Tr("Abbrechen") : Tr("Schließen"));
    for (QWidget* w : {static_cast<QWidget*>(cDrives), static_cast<QWidget*>(sbRefreshCD), static_cast<QWidget*>(btnOK),
                       static_cast<QWidget*>(Tree), static_cast<QWidget*>(PageControl1)})
        w->setEnabled(!busy);
}

// Rebuilds the rows from m_tracks in the same order, which is the basis for using a row number as
// a track index. Edits not yet taken over by ReadTree are lost, and the check marks start afresh:
// on for audio tracks, off for data tracks.
void TCDRipForm::FillTree()
{
    m_filling = true;
    Tree->clear();
    for (int i = 0; i < m_tracks.Count(); ++i) {
        const TCDTrack* t = m_tracks[i];
        auto* item = new QTreeWidgetItem(Tree);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        item->setText(ColId(TCDRipGridColumn::TrackNumber), QString::number(t->Number));
        item->setText(ColId(TCDRipGridColumn::Title), t->Title);
        item->setText(ColId(TCDRipGridColumn::Artist), t->Artist + t->MoreArtists.GetCaption());
        item->setText(ColId(TCDRipGridColumn::Duration), Duration(t->Length));
        item->setCheckState(0, t->IsDataTrack() ? Qt::Unchecked : Qt::Checked);
    }
    m_filling = false;
}

// Takes the edited titles and artists back into m_tracks. The artist cell shows the main artist
// followed by the caption of the further artists, so that caption is cut off again: with a caption
// of " & B", "A & B" is stored as "A". If the user has changed the ending, the cell is taken
// whole. Without the cut, each refill would append the caption once more.
void TCDRipForm::ReadTree()
{
    for (int i = 0; i < Tree->topLevelItemCount() && i < m_tracks.Count(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        TCDTrack* t = m_tracks[i];
        t->Title = item->text(1);
        const QString caption = t->MoreArtists.GetCaption();
        QString artist = item->text(2);
        if (!caption.isEmpty() && artist.endsWith(caption))
            artist.chop(caption.size());
        t->Artist = artist;
    }
}

void TCDRipForm::RefreshDisc()
{
    if (cDrives->currentIndex() < 0) {
        if (cDrives->count() == 0)
            return;
        cDrives->setCurrentIndex(0);
    }
    const int drive = cDrives->currentIndex();
    // Clearing the combo changes its index, and the handler must not apply a choice from a list
    // that is being emptied.
    m_filling = true;
    cCDIDA->clear();
    cCDIDA->setEnabled(false);
    m_choices.clear();
    Tree->clear();
    m_filling = false;
    SetBusy(true);
    // The connection check comes before the disc is read, because its result decides whether the
    // CDDB query follows.
    const bool lookUp = IsOnlineLookupAllowed();
    m_encoder->CDDBServer = sFreeDBServer->text().trimmed();
    // The tracks show while the services are asked (the window paints
    // meanwhile): the disc is read first, then looked up.
    m_encoder->CDDBEnabled = false;
    m_encoder->FillTrackList(drive, m_tracks);
    m_encoder->CDDBEnabled = lookUp;
    FillSpeeds();
    FillTree();
    if (lookUp && m_tracks.Count() > 0)
        m_encoder->QueryCDDB(drive);
    TAlbumChoice cdtext;
    // A proposal from CD text, if there is one, is always entry 0; the naming step further down
    // relies on that position.
    const bool hasCdText = BuildCDTextChoice(m_tracks, cdtext);
    if (hasCdText)
        m_choices << cdtext;
    // The look-ups.
    m_defaultGenre.clear();
    m_defaultYear.clear();
    if (m_tracks.Count() > 0) {
        if (IsOnlineLookupAllowed()) {
            // A failed look-up stays in the status line: no choice from it is
            // not the same as a disc the database does not know.
            QStringList failures;
            if (UseMusicBrainz && !m_encoder->CDDBCancelled && !m_lookupCancelled) {
                SetStatus(Tr("Suche Alben bei MusicBrainz..."));
                std::unique_ptr<TMusicBrainz> mb = MakeMusicBrainz ? MakeMusicBrainz() : std::make_unique<TMusicBrainz>();
                // The catalogue's answers are waited for off the window's
                // thread: the window paints and its Cancel ends the wait.
                mb->RunBlocking = RunKeepingEventsAlive;
                // Gives CancelRun access to the request while it is waiting. The pointer is reset
                // right after the call because mb is destroyed at the end of this block.
                m_musicBrainz = mb.get();
                const QList<TAlbumChoice> found = MusicBrainzChoices(*mb, m_tracks.MusicBrainzDiscID, [this] { return m_lookupCancelled; });
                m_musicBrainz = nullptr;
                for (const TAlbumChoice& c : found) {
                    m_choices << c;
                    // The first proposal with a year supplies the default year.
                    if (m_defaultYear.isEmpty())
                        m_defaultYear = c.Year;
                }
                // An empty result counts as a failure only if the service could not be reached,
                // and not when the user stopped the search.
                if (found.isEmpty() && mb->Unreachable() && !m_lookupCancelled)
                    failures << mb->LastError;
            }
            m_choices << CddbChoices(m_encoder->Entries);
            if (!m_encoder->Entries.isEmpty()) {
                // Genre and year of the first CDDB entry become the defaults, replacing a year
                // taken from MusicBrainz above.
                m_defaultGenre = m_encoder->Entries.first().Genre;
                m_defaultYear = m_encoder->Entries.first().Year;
            }
            if (!m_encoder->CDDBError.isEmpty())
                failures << m_encoder->CDDBError;
            if (m_encoder->CDDBCancelled || m_lookupCancelled)
                SetStatus(Tr("Suchlauf wurde abgebrochen."));
            else
                SetStatus(failures.join(QStringLiteral("; ")));
        } else if (cUseFreeDB->isChecked()) {
            SetStatus(Tr("Keine Internetverbindung gefunden."));
        }
    }
    int apply = 0;
    if (hasCdText) {
        // Decides the name of the CD text proposal and which entry is preselected. If no other
        // entry has an album name, entry 0 gets the disc's own title and stays selected. Otherwise
        // entry 1 is selected, and entry 0 takes the disc's title or, if that is empty, the first
        // name found: with names "", "" and "Live" after it, it becomes "Live". Index 1 exists
        // here, since a name was found behind entry 0.
        bool otherName = false;
        for (int i = 1; i < m_choices.size(); ++i)
            otherName = otherName || !m_choices[i].AlbumName.isEmpty();
        if (!otherName) {
            m_choices[0].AlbumName = m_encoder->CDTextAlbumTitle;
        } else {
            QString name = m_encoder->CDTextAlbumTitle;
            for (int i = 1; name.isEmpty() && i < m_choices.size(); ++i)
                name = m_choices[i].AlbumName;
            m_choices[0].AlbumName = name;
            apply = 1;
        }
    }
    m_filling = true;
    for (const TAlbumChoice& c : m_choices)
        cCDIDA->addItem(c.Text);
    cCDIDA->setEnabled(m_tracks.Count() > 0 && !m_choices.isEmpty());
    if (!m_choices.isEmpty())
        cCDIDA->setCurrentIndex(apply);
    m_filling = false;
    if (!m_choices.isEmpty())
        ApplyAlbumChoice(apply);
    // Enables btnOK along with the other controls, so the line that disables it for a disc without
    // tracks has to come afterwards.
    SetBusy(false);
    btnOK->setEnabled(m_tracks.Count() > 0);
    if (m_tracks.Count() > 0 && Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
}

// Copies one proposal into the tracks and album fields. An index outside the list is ignored, such
// as the -1 a combo reports when it has no selection.
void TCDRipForm::ApplyAlbumChoice(int index)
{
    if (index < 0 || index >= m_choices.size())
        return;
    // Saves edits made in the tree first, because FillTree below rebuilds the rows from m_tracks.
    ReadTree();
    TAlbumFields fields;
    fields.DiscNumber = qMax(1, sDiscNumber->text().toInt());
    fields.DiscCount = qMax(fields.DiscNumber, sDiscCount->text().toInt());
    ::ApplyAlbumChoice(m_choices[index], m_tracks, fields, m_defaultGenre, m_defaultYear);
    sAlbumNameA->setText(fields.AlbumName);
    sGenreA->setText(fields.Genre);
    sYearA->setText(fields.Year);
    sDiscNumber->setText(QString::number(fields.DiscNumber));
    sDiscCount->setText(QString::number(fields.DiscCount));
    FillTree();
    const int current = cbFolderA->currentData().toInt();
    // Changes the folder only when the proposal and the current choice differ in being a sampler
    // folder. A folder the user picked of the same kind is kept.
    if (IsSamplerFolder(current) != IsSamplerFolder(fields.ProposedFolder))
        SelectFolder(fields.ProposedFolder);
}

// Replaces earlier catalogue entries with the results for the current album name and applies one
// of them. The old entries are gone even when nothing is found; the message about that appears
// only for a click on the button.
void TCDRipForm::SearchUserCatalog(bool fromButton)
{
    // Runs backwards so that a removal does not shift the indices still to be visited. The list
    // and the combo lose the same index together, which keeps them parallel.
    for (int i = int(m_choices.size()) - 1; i >= 0; --i)
        if (m_choices[i].Text.startsWith(QLatin1String("[Benutzerdefiniert]"))) {
            m_choices.removeAt(i);
            m_filling = true;
            cCDIDA->removeItem(i);
            m_filling = false;
        }
    const QList<TAlbumChoice> found = UserCatalogChoices(sAlbumNameA->text().trimmed());
    if (found.isEmpty()) {
        if (fromButton)
            ShowMessage(Tr("Das gesuchte Album wurde nicht gefunden."));
        return;
    }
    const int first = int(m_choices.size());
    // Prefers the entry whose disc number matches the field, otherwise the first one found. With
    // three entries left, results for discs 1 and 2 and a field of "2", first is 3 and apply
    // becomes 4.
    int apply = first;
    for (int i = 0; i < found.size(); ++i)
        if (found[i].DiscNumber == sDiscNumber->text().toInt()) {
            apply = first + i;
            break;
        }
    m_filling = true;
    for (const TAlbumChoice& c : found) {
        m_choices << c;
        cCDIDA->addItem(c.Text);
    }
    cCDIDA->setEnabled(m_tracks.Count() > 0);
    cCDIDA->setCurrentIndex(apply);
    m_filling = false;
    ApplyAlbumChoice(apply);
}

// Asks the user and then stops whatever is running, whether a look-up or a rip. It only sends the
// signals: the operation returns by itself, and its own code ends the busy state.
void TCDRipForm::CancelRun()
{
    // One question per cancel: none while it is open or after Yes.
    if (!m_busy || m_askingCancel || m_lookupCancelled || (m_run && m_run->Cancelled))
        return;
    m_askingCancel = true;
    const bool yes = AskYesNo(Tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), false);
    m_askingCancel = false;
    // The work can finish while the question is open, so m_busy is tested again. A late Yes would
    // otherwise set m_lookupCancelled with nothing left to cancel, and the next look-up would
    // start as cancelled.
    if (!yes || !m_busy)
        return;
    WriteLog(kSender, LOG_INFO, QStringLiteral("Import CD cancelled."));
    // The disc's look-ups end at once, also a request that waits for a
    // silent server; the rip stops after the chunk it reads.
    m_lookupCancelled = true;
    m_encoder->Cancel();
    if (m_musicBrainz)
        m_musicBrainz->Cancel();
    if (m_run)
        m_run->Cancel();
    // Stays disabled until SetBusy enables it again at the end of the operation, which shows that
    // the cancel has been accepted.
    btnCancel->setEnabled(false);
}

bool TCDRipForm::FormCloseQuery()
{
    // A busy window is not closed under its own look-up or run: closing it
    // asks as its Cancel does.
    if (m_busy) {
        CancelRun();
        return false;
    }
    return TDialogBaseWithStatusbarForm::FormCloseQuery();
}

// Escape reaches QDialog::reject without passing the cancel button, so the busy test is needed
// here as well.
void TCDRipForm::reject()
{
    if (m_busy) {
        CancelRun();
        return;
    }
    TDialogBaseWithStatusbarForm::reject();
}

// Runs one import from start to end: it checks the encoder, stores the options, collects the album
// from the controls, rips, and marks the result in the tree. It returns after the run has
// finished, with events processed in between.
void TCDRipForm::Start()
{
    if (m_busy || m_tracks.Count() == 0)
        return;
    if (PageControl1->currentIndex() == 0 && !TLameAccess::CheckAvailable())
        return;
    ReadTree();
    SaveLookupSettings();
    RunLogged([&] {
        TCDRipOptions options;
        options.LAMEQuality = cLameQuality->currentIndex();
        options.EncoderSettings = PageControl1->currentIndex();
        options.EncoderCommandLine = sCommandLine->text();
        options.EncoderExtension = sExtension->text();
        options.CDRipSpeed = GetSpeed();
        options.CDImportWAV = IsWavMode();
        options.CDImportReplayGain = cReplayGain->isChecked();
        // Stored as off when ReplayGain is ticked, the same precedence the constructor applies
        // when loading.
        options.CDImportMP3Gain = cMP3Gain->isChecked() && !cReplayGain->isChecked();
        options.CDImportSearchCover = cSearchAlbumCover->isChecked();
        options.CDImportIntegrateCover = cIntegratePics->isChecked();
        options.CDImportKeepCoverFiles = cKeepFiles->isChecked();
        options.CDImportFormatString = sFormatStringA->currentText();
        options.CDImportGetLyrics = cGetLyrics->isChecked();
        // The argument tells whether a speed is really selected; without one, CDRipSpeed only
        // holds the fallback of GetSpeed.
        options.SaveImport(cbSpeed->currentIndex() >= 0);
    });
    // The custom page may hold an edited command, so the LAME page builds its own again. This
    // follows the saving, so the settings keep the texts that were shown.
    if (PageControl1->currentIndex() == 0)
        LameQualityChanged(cLameQuality->currentIndex());
    TCDRipAlbum album;
    album.AlbumName = sAlbumNameA->text();
    album.Genre = sGenreA->text();
    album.Year = sYearA->text();
    album.Comment = mCommentA->toPlainText();
    album.DiscNumber = qMax(1, sDiscNumber->text().toInt());
    album.DiscCount = qMax(album.DiscNumber, sDiscCount->text().toInt());
    album.FolderID = cbFolderA->currentData().toInt();
    album.WavMode = IsWavMode();
    album.CommandLine = sCommandLine->text();
    album.Extension = sExtension->text();
    // 1 stands for ReplayGain, 0 for MP3Gain and -1 for neither. WAV output always gives -1,
    // whatever is ticked.
    album.NormalizeMode = IsWavMode() ? -1 : cReplayGain->isChecked() ? 1 : cMP3Gain->isChecked() ? 0 : -1;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        album.Checked << (Tree->topLevelItem(i)->checkState(0) == Qt::Checked);
    // isEnabled has to be read before SetBusy(true): that call disables the whole tab widget, and
    // a box inside it would then report false.
    album.GetLyrics = cGetLyrics->isChecked() && cGetLyrics->isEnabled();
    album.IntegrateCovers = cIntegratePics->isChecked();
    album.KeepCoverFiles = cKeepFiles->isChecked();
    album.CoverFormat = sFormatStringA->currentText();
    m_encoder->Speed = GetSpeed();
    if (cSearchAlbumCover->isChecked() && cSearchAlbumCover->isEnabled())
        StartCoverSearch();
    // Covers chosen by now go with this run; a chooser still open hands its
    // choice over when it closes.
    if (!m_chooser)
        album.Covers = ChosenCovers;

    TCDRipRun run(*m_encoder, cDrives->currentIndex(), m_tracks);
    // The run lives on this stack frame. m_run lets CancelRun reach it during the events processed
    // below and has to be null again before the frame ends.
    m_run = &run;
    run.OnProgress = [this](int pos, int max) {
        // Scales to percent in whole numbers: 3 of 8 gives 37. A maximum of 0 shows 0 instead of
        // dividing by it.
        ProgressBar1->setValue(max > 0 ? pos * 100 / max : 0);
        QApplication::processEvents();
    };
    run.OnIdle = [] { QApplication::processEvents(); };
    run.OnStatus = [this](const QString& s) { SetStatus(s); };
    SetBusy(true);
    btnCancel->setEnabled(true);
    ProgressBar1->show();
    const bool went = run.Run(album);
    m_run = nullptr;
    // Covers that went with this run are dropped, so ProcessPendingCovers does not apply them
    // again. If none were passed, a choice made during the run stays pending.
    if (!album.Covers.isEmpty())
        ChosenCovers.clear();
    // Remembers the outcome for covers chosen later; ProcessPendingCovers needs the album, the
    // imported ids and the target folder of this run.
    m_lastAlbum = album;
    m_lastImported = run.ImportedIDs;
    m_lastAlbums = run.AlbumIDs;
    m_lastRoot = run.TargetRoot;
    ProgressBar1->hide();
    SetBusy(false);
    for (int i = 0; i < Tree->topLevelItemCount() && i < run.States.size(); ++i) {
        // Imported titles lose their tick, so another Start does not repeat them, while the others
        // stay ticked for a new attempt. The tool tip on the title tells the outcome, and a state
        // without a text clears an older tip.
        if (run.States[i] == RipStateImported)
            Tree->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        Tree->topLevelItem(i)->setToolTip(1, run.States[i] == RipStateImported ? Tr("Der Titel wurde erfolgreich importiert.")
                                              : run.States[i] == RipStateFailed ? Tr("Der Titel konnte nicht von der CD eingelesen und konvertiert werden (unbekannter Fehler)")
                                              : run.States[i] == RipStateNotImported ? Tr("Der Titel wurde nicht importiert, da er in besserer Qualität bereits im Archiv vorhanden ist.")
                                              : run.States[i] == RipStateNotMoved ? Tr("Der Titel wurde nicht importiert, da er nicht in das Zielverzeichnis kopiert werden konnte.")
                                              : QString());
    }
    LastMessage = run.Message;
    if (run.Message.isEmpty())
        return;
    // A run that did not go through and has only a plain message shows no box; the text is still
    // available in LastMessage. Kind 2 is shown as an error, kind 1 as a warning.
    if (!went && run.MessageKind == 0)
        return;
    if (run.MessageKind == 2)
        ShowError(run.Message);
    else if (run.MessageKind == 1)
        ShowWarning(run.Message);
    else
        ShowMessage(run.Message);
}

// Applies covers that were chosen too late for the run itself. It does nothing while busy, without
// chosen covers, when the last run imported no title, or after a WAV import.
void TCDRipForm::ProcessPendingCovers()
{
    if (m_busy || ChosenCovers.isEmpty() || m_lastImported.isEmpty() || m_lastAlbum.WavMode)
        return;
    // A fresh run object is given the results of the last one and only asked to process covers, so
    // Run is not called and no track is imported again.
    TCDRipRun run(*m_encoder, cDrives->currentIndex(), m_tracks);
    run.ImportedIDs = m_lastImported;
    run.AlbumIDs = m_lastAlbums;
    run.TargetRoot = m_lastRoot;
    run.OnStatus = [this](const QString& s) { SetStatus(s); };
    // Uses the cover options as they were when the run started, not the present state of the
    // boxes.
    TCDRipAlbum album = m_lastAlbum;
    album.Covers = ChosenCovers;
    run.ProcessCovers(album);
    // Prevents a second pass, since both the chooser's OK and the close button call this method.
    ChosenCovers.clear();
}

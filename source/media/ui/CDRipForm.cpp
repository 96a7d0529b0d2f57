#include "media/ui/CDRipForm.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/LibraryLists.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "media/CDRip.h"
#include "media/LameAccess.h"
#include "media/Transcoder.h"
#include "media/ui/DialogSize.h"
#include "online/MusicBrainz.h"
#include "online/OnlineResults.h"

#include <QApplication>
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

QString Tr(const char* text)
{
    return QCoreApplication::translate("TCDRipForm", text);
}

const QString kSection = QStringLiteral("Settings");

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

QString Duration(int seconds)
{
    if (seconds < 0)
        return QString();
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TCDRipForm::TCDRipForm(QWidget* parent, const QString& extraDrive)
    : TDialogBaseWithStatusbarForm(parent, QStringLiteral("CDRipForm")), m_encoder(std::make_unique<TEncoder>())
{
    if (!extraDrive.isEmpty())
        m_encoder->AddDrive(extraDrive);
    m_encoder->OnStatus = [this](const QString& s) { SetStatus(s); };
    BuildControls();
    for (const QString& line : m_encoder->GetDrives())
        cDrives->addItem(line);
    const int last = RegistryReadIntegerDefault(kSection, QStringLiteral("LastCDDrive"), 0);
    cDrives->setCurrentIndex(!extraDrive.isEmpty() ? cDrives->count() - 1 : qBound(0, last, qMax(0, cDrives->count() - 1)));

    TIdStringList folders;
    FillFolderList(folders, true, true);
    for (int i = 0; i < folders.Count(); ++i)
        cbFolderA->addItem(folders.Text(i), folders.Id(i));
    SelectFolder(RegistryReadIntegerDefault(kSection, QStringLiteral("CDImportTargetFolder"), 1));

    cUseFreeDB->setChecked(RegistryReadBoolDefault(kSection, QStringLiteral("UseFreeDB"), true));
    if (TSettings* s = TMerge::EngineSettings())
        sFreeDBServer->setText(s->FreeDB);
    cLameQuality->setCurrentIndex(qBound(0, RegistryReadIntegerDefault(kSection, QStringLiteral("LAMEQuality"), 3), 10));
    sCommandLine->setText(RegistryReadStringDefault(kSection, QStringLiteral("EncoderCommandLine"),
                                                    TLameAccess::GetEncoderPath() + QStringLiteral(" -V 2 \"%%sourcefilename%%\" \"%%targetfilename%%\"")));
    sExtension->setText(TTranscoder::NormalizeExtension(RegistryReadStringDefault(kSection, QStringLiteral("EncoderExtension"), QStringLiteral("mp3"))));
    const int page = qBound(0, RegistryReadIntegerDefault(kSection, QStringLiteral("EncoderSettings"), 0), PageControl1->count() - 1);
    PageControl1->setCurrentIndex(page);
    if (page == 0)
        LameQualityChanged(cLameQuality->currentIndex());
    // The catalog button only when the catalog holds rows.
    bool catalog = false;
    RunLogged([&] {
        auto q = OpenQuery(1, QStringLiteral("select * from usercatalog limit 10"));
        catalog = !q->IsEmpty();
    });
    btSearchUserCatalog->setVisible(catalog);
    UpdateOptionStates();
}

TCDRipForm::~TCDRipForm()
{
    RunLogged([&] {
        RegistryWriteInteger(kSection, QStringLiteral("LastCDDrive"), cDrives->currentIndex());
        RegistryWriteInteger(kSection, QStringLiteral("CDImportTargetFolder"), cbFolderA->currentData().toInt());
    });
}

void TCDRipForm::BuildControls()
{
    ResizeDialog(this, 584, 640);
    setWindowTitle(Tr("Titel von CD importieren"));
    lblDialog->setText(Tr("Titel von CD importieren"));
    lblDialogDescription->setText(Tr("Sie können die Titel von einer CD importieren und in das MP3-Format wandeln. "));
    btnOK->setText(Tr("Starten"));
    btnCancel->setText(Tr("Schließen"));

    Caption(this, Tr("Laufwerk"), QRect(8, 78, 80, 20));
    cDrives = Combo(this, "cDrives", QRect(90, 76, 380, 24));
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
    cLameQuality->addItem(Tr("höchste (320 kBit/s CBR)"));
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
    connect(cDrives, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling && isVisible())
            RefreshDisc();
    });
    connect(cCDIDA, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling)
            ApplyAlbumChoice(i);
    });
    connect(btSearchUserCatalog, &QPushButton::clicked, this, [this] { SearchUserCatalog(true); });
    connect(btCheckAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            Tree->topLevelItem(i)->setCheckState(0, m_tracks[i]->Length > 0 ? Qt::Checked : Qt::Unchecked);
    });
    connect(btUncheckAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            Tree->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    });
    connect(cLameQuality, &QComboBox::currentIndexChanged, this, [this](int i) { LameQualityChanged(i); });
    connect(cReplayGain, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            cMP3Gain->setChecked(false);
    });
    connect(cMP3Gain, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            cReplayGain->setChecked(false);
    });
    connect(cWriteWav, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            PageControl1->setCurrentIndex(PageControl1->count() - 1);
        UpdateOptionStates();
    });
    connect(sDiscNumber, &QLineEdit::editingFinished, this, [this] {
        const int n = qMax(1, sDiscNumber->text().toInt());
        sDiscNumber->setText(QString::number(n));
        sDiscCount->setText(QString::number(qMax(n, sDiscCount->text().toInt())));
    });
    disconnect(btnOK, nullptr, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { Start(); });
    disconnect(btnCancel, nullptr, nullptr, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (m_busy)
            CancelRun();
        else
            reject();
    });
}

void TCDRipForm::UpdateOptionStates()
{
    sCommandLine->setEnabled(!cWriteWav->isChecked());
    sExtension->setEnabled(!cWriteWav->isChecked());
    // The normalisation after a rip runs the library's loudness tools, which
    // the run calls through its hook.
    cReplayGain->setEnabled(TCDRipRun::NormalizeHook != nullptr);
    cMP3Gain->setEnabled(TCDRipRun::NormalizeHook != nullptr);
}

void TCDRipForm::LameQualityChanged(int index)
{
    const QString path = TLameAccess::GetEncoderPath();
    if (index <= 0)
        sCommandLine->setText(path + QStringLiteral(" -b 320 - \"%%targetfilename%%\""));
    else
        sCommandLine->setText(path + QStringLiteral(" -V ") + QString::number(index - 1) + QStringLiteral(" - \"%%targetfilename%%\""));
    sExtension->setText(QStringLiteral("mp3"));
}

void TCDRipForm::SelectFolder(int folderId)
{
    const int i = cbFolderA->findData(folderId);
    if (i >= 0)
        cbFolderA->setCurrentIndex(i);
}

void TCDRipForm::SetStatus(const QString& text)
{
    StatusBar1->showMessage(text);
    QApplication::processEvents();
}

bool TCDRipForm::IsOnlineLookupAllowed()
{
    if (!cUseFreeDB->isChecked())
        return false;
    if (m_online < 0)
        m_online = TCheckInternet::IsOffline() ? 0 : 1;
    return m_online == 1;
}

bool TCDRipForm::IsWavMode() const
{
    return cWriteWav->isChecked() && PageControl1->currentIndex() != 0;
}

void TCDRipForm::SaveLookupSettings()
{
    RunLogged([&] {
        RegistryWriteBoolean(kSection, QStringLiteral("UseFreeDB"), cUseFreeDB->isChecked());
        if (sFreeDBServer->isModified())
            if (TSettings* s = TMerge::EngineSettings())
                s->FreeDB = sFreeDBServer->text().trimmed();
    });
    m_encoder->CDDBServer = sFreeDBServer->text().trimmed();
}

void TCDRipForm::SetBusy(bool busy)
{
    m_busy = busy;
    btnCancel->setText(busy ? Tr("Abbrechen") : Tr("Schließen"));
    for (QWidget* w : {static_cast<QWidget*>(cDrives), static_cast<QWidget*>(sbRefreshCD), static_cast<QWidget*>(btnOK),
                       static_cast<QWidget*>(Tree), static_cast<QWidget*>(PageControl1)})
        w->setEnabled(!busy);
}

void TCDRipForm::FillTree()
{
    m_filling = true;
    Tree->clear();
    for (int i = 0; i < m_tracks.Count(); ++i) {
        const TCDTrack* t = m_tracks[i];
        auto* item = new QTreeWidgetItem(Tree);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        item->setText(0, QString::number(t->Number));
        item->setText(1, t->Title);
        item->setText(2, t->Artist + t->MoreArtists.GetCaption());
        item->setText(3, Duration(t->Length));
        item->setCheckState(0, t->IsDataTrack() ? Qt::Unchecked : Qt::Checked);
    }
    m_filling = false;
}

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
    m_filling = true;
    cCDIDA->clear();
    cCDIDA->setEnabled(false);
    m_choices.clear();
    Tree->clear();
    m_filling = false;
    SetBusy(true);
    m_encoder->CDDBEnabled = IsOnlineLookupAllowed();
    m_encoder->CDDBServer = sFreeDBServer->text().trimmed();
    m_encoder->FillTrackList(drive, m_tracks);
    FillTree();
    TAlbumChoice cdtext;
    const bool hasCdText = BuildCDTextChoice(m_tracks, cdtext);
    if (hasCdText)
        m_choices << cdtext;
    // The look-ups.
    m_defaultGenre.clear();
    m_defaultYear.clear();
    if (m_tracks.Count() > 0) {
        if (IsOnlineLookupAllowed()) {
            if (UseMusicBrainz) {
                SetStatus(Tr("Suche Alben bei MusicBrainz..."));
                TMusicBrainz mb;
                for (const TAlbumChoice& c : MusicBrainzChoices(mb, m_tracks.MusicBrainzDiscID)) {
                    m_choices << c;
                    if (m_defaultYear.isEmpty())
                        m_defaultYear = c.Year;
                }
            }
            m_choices << CddbChoices(m_encoder->Entries);
            if (!m_encoder->Entries.isEmpty()) {
                m_defaultGenre = m_encoder->Entries.first().Genre;
                m_defaultYear = m_encoder->Entries.first().Year;
            }
            SetStatus(QString());
        } else if (cUseFreeDB->isChecked()) {
            SetStatus(Tr("Keine Internetverbindung gefunden."));
        }
    }
    int apply = 0;
    if (hasCdText) {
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
    SetBusy(false);
    btnOK->setEnabled(m_tracks.Count() > 0);
    if (m_tracks.Count() > 0 && Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0));
}

void TCDRipForm::ApplyAlbumChoice(int index)
{
    if (index < 0 || index >= m_choices.size())
        return;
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
    if (IsSamplerFolder(current) != IsSamplerFolder(fields.ProposedFolder))
        SelectFolder(fields.ProposedFolder);
}

void TCDRipForm::SearchUserCatalog(bool fromButton)
{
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

void TCDRipForm::CancelRun()
{
    if (m_run)
        m_run->Cancel();
}

void TCDRipForm::Start()
{
    if (m_busy || m_tracks.Count() == 0)
        return;
    if (PageControl1->currentIndex() == 0 && !TLameAccess::CheckAvailable())
        return;
    ReadTree();
    SaveLookupSettings();
    RunLogged([&] {
        RegistryWriteInteger(kSection, QStringLiteral("LAMEQuality"), cLameQuality->currentIndex());
        RegistryWriteInteger(kSection, QStringLiteral("EncoderSettings"), PageControl1->currentIndex());
        RegistryWriteString(kSection, QStringLiteral("EncoderCommandLine"), sCommandLine->text());
        RegistryWriteString(kSection, QStringLiteral("EncoderExtension"), TTranscoder::NormalizeExtension(sExtension->text()));
    });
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
    album.NormalizeMode = IsWavMode() ? -1 : cReplayGain->isChecked() ? 1 : cMP3Gain->isChecked() ? 0 : -1;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        album.Checked << (Tree->topLevelItem(i)->checkState(0) == Qt::Checked);

    TCDRipRun run(*m_encoder, cDrives->currentIndex(), m_tracks);
    m_run = &run;
    run.OnProgress = [this](int pos, int max) {
        ProgressBar1->setValue(max > 0 ? pos * 100 / max : 0);
        QApplication::processEvents();
    };
    run.OnStatus = [this](const QString& s) { SetStatus(s); };
    SetBusy(true);
    btnCancel->setEnabled(true);
    ProgressBar1->show();
    const bool went = run.Run(album);
    m_run = nullptr;
    ProgressBar1->hide();
    SetBusy(false);
    for (int i = 0; i < Tree->topLevelItemCount() && i < run.States.size(); ++i) {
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
    if (!went && run.MessageKind == 0)
        return;
    if (run.MessageKind == 2)
        ShowError(run.Message);
    else if (run.MessageKind == 1)
        ShowWarning(run.Message);
    else
        ShowMessage(run.Message);
}

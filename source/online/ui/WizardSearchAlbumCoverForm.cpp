/*
 * Wizard that collects providers, size and file naming, and an after-run action on three pages,
 * then runs the album cover search on a fourth and reports how it went. FormCreate fills the pages
 * from the settings, Validate checks and corrects the input, and DoneClick copies it into a
 * TAlbumCoverRun and stays in an event loop until the run ends. Callbacks of the run update the
 * progress page, and RunEnded writes the verdict and sets m_runFinished, which releases that loop.
 * Every way of cancelling shares m_running, m_cancelled and m_askingCancel, so the user is asked
 * at most once per cancel.
 */
#include "online/ui/WizardSearchAlbumCoverForm.h"

#include "core/AppFolders.h"
#include "core/ExampleTracks.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WindowTimer.h"
#include "core/ui/WindowHelpers.h"
#include "online/ui/FPRetryForm.h"
#include "database/PictureSize.h"
#include "database/Settings.h"
#include "database/TimeEstimater.h"
#include "online/SearchAlbumCoverOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

const char kSender[] = "TWizardSearchAlbumCoverForm";

const TTranslator Tr("TWizardSearchAlbumCoverForm");

// Captions the form keeps no pointer to pass null as the name and so get no object name. The
// parent owns the label, as usual in Qt.
QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    return l;
}

// W needs a constructor that takes just the parent. Position and size are design values in the
// parent's coordinates.
template <class W>
W* Make(QWidget* parent, const char* name, const QRect& r)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(r);
    return w;
}

// Check boxes of a page share left edge and width, so the caller gives the vertical position
// alone.
QCheckBox* Check(QWidget* parent, const char* name, const QString& text, int y)
{
    auto* c = Make<QCheckBox>(parent, name, QRect(16, y, 390, 19));
    c->setText(text);
    return c;
}

} // namespace

// Builds the sheets with neutral values and connects the signals last, so filling the controls
// here calls none of the handlers. The stored values come later, in FormCreate.
TWizardSearchAlbumCoverForm::TWizardSearchAlbumCoverForm(QWidget* parent)
    : TWizardBaseForm(parent, Tr("Albumcover importieren"), Tr("Albumcover"), QStringLiteral("WizardSearchAlbumCoverForm"))
{
    setWindowTitle(Tr("Albumcover importieren"));
    setProperty("HelpKeyword", QStringLiteral("searchcover.htm"));
    // Page 1: the providers.
    TabSheet1 = NewSheet(QStringLiteral("TabSheet1"));
    TabSheet1->setWindowTitle(Tr("Suchanbieter"));
    Label(TabSheet1, nullptr, Tr("Wählen Sie, wo nach Bildern gesucht wird."), QRect(10, 0, 400, 14))->setProperty("Tag", 1);
    cCoverArtArchive = Check(TabSheet1, "cCoverArtArchive", Tr("Bilder im Cover Art Archive suchen (MusicBrainz-ID erforderlich)"), 18);
    cAmazon = Check(TabSheet1, "cAmazon", Tr("Bilder bei Amazon suchen"), 38);
    cLastfm = Check(TabSheet1, "cLastfm", Tr("Bilder bei last.fm suchen"), 58);
    cDiscogs = Check(TabSheet1, "cDiscogs", Tr("Bilder bei Discogs suchen"), 78);
    cGoogle = Check(TabSheet1, "cGoogle", Tr("Bilder bei Google suchen (nur Vorschaubilder)"), 98);
    cSearchSubset = Check(TabSheet1, "cSearchSubset", Tr("Nur die Alben bearbeiten, die noch keine Bilder haben"), 122);
    cImageCount = Make<QComboBox>(TabSheet1, "cImageCount", QRect(16, 146, 50, 22));
    cImageCount->setEditable(true);
    // Entry index and image count differ by one: index 0 is "1", index 5 is "6". LoadChecks and
    // SaveChecks depend on that offset. The box is editable, so other text can be typed, which
    // CheckImageCount catches.
    for (int i = 1; i <= 6; ++i)
        cImageCount->addItem(QString::number(i));
    Label(TabSheet1, nullptr, Tr("Bild(er) ermitteln"), QRect(72, 149, 300, 15));
    lGoogleSearch = Label(TabSheet1, "lGoogleSearch", Tr("Suchbegriffe für die Google-Suche"), QRect(16, 174, 390, 15));
    sGoogleSearch = Make<QLineEdit>(TabSheet1, "sGoogleSearch", QRect(16, 190, 390, 21));
    lAdditionalGoogleSearch = Label(TabSheet1, "lAdditionalGoogleSearch", Tr("(Albumname und ggf. Interpret werden automatisch ergänzt)"),
                                    QRect(16, 213, 390, 15));
    for (QWidget* w : {static_cast<QWidget*>(lGoogleSearch), static_cast<QWidget*>(sGoogleSearch), static_cast<QWidget*>(lAdditionalGoogleSearch)})
        w->hide();
    LabelHint = Label(TabSheet1, "LabelHint", QString(), QRect(16, 232, 390, 30));
    LabelHint->setWordWrap(true);
    sDir = Make<QLineEdit>(TabSheet1, "sDir", QRect(16, 266, 300, 21));
    btSelectFolder = Make<QPushButton>(TabSheet1, "btSelectFolder", QRect(322, 265, 84, 23));
    btSelectFolder->setText(Tr("Auswählen"));
    sDir->hide();
    btSelectFolder->hide();

    // Page 2: size and file name.
    TabSheet2 = NewSheet(QStringLiteral("TabSheet2"));
    // The doubled ampersand stands for a single visible one, since Qt reads a lone "&" in captions
    // as a shortcut mark.
    TabSheet2->setWindowTitle(Tr("Größe && Dateiname"));
    Label(TabSheet2, nullptr, Tr("Legen Sie fest, wie die Bilder benannt und skaliert werden."), QRect(10, 0, 400, 14))->setProperty("Tag", 1);
    Label(TabSheet2, nullptr, Tr("Format-String"), QRect(16, 20, 200, 15));
    cmb = Make<QComboBox>(TabSheet2, "cmb", QRect(16, 36, 390, 22));
    cmb->setEditable(true);
    sExample1 = Make<QLineEdit>(TabSheet2, "sExample1", QRect(16, 64, 390, 21));
    sExample2 = Make<QLineEdit>(TabSheet2, "sExample2", QRect(16, 88, 390, 21));
    sExample3 = Make<QLineEdit>(TabSheet2, "sExample3", QRect(16, 112, 390, 21));
    for (QLineEdit* e : {sExample1, sExample2, sExample3})
        e->setReadOnly(true);
    cResize = Check(TabSheet2, "cResize", Tr("Große Bilder skalieren auf maximal..."), 144);
    sMaxX = Make<QLineEdit>(TabSheet2, "sMaxX", QRect(32, 168, 50, 21));
    sMaxX->setToolTip(Tr("Breite in Pixeln"));
    Label(TabSheet2, nullptr, QStringLiteral("x"), QRect(88, 171, 10, 15));
    sMaxY = Make<QLineEdit>(TabSheet2, "sMaxY", QRect(100, 168, 50, 21));
    sMaxY->setToolTip(Tr("Höhe in Pixeln"));
    Label(TabSheet2, nullptr, Tr("Pixel (Seitenverhältnis wird beibehalten)"), QRect(158, 171, 250, 15));
    Label(TabSheet2, nullptr, Tr("Jpg-Qualität:"), QRect(32, 198, 100, 15));
    sJpgQiality = Make<QLineEdit>(TabSheet2, "sJpgQiality", QRect(136, 195, 50, 21));

    // Page 3: what happens afterwards.
    TabSheet3 = NewSheet(QStringLiteral("TabSheet3"));
    TabSheet3->setWindowTitle(Tr("Energieoptionen"));
    Label(TabSheet3, nullptr, Tr("Legen Sie fest, was nach dem Suchlauf geschehen soll."), QRect(10, 0, 400, 14))->setProperty("Tag", 1);
    auto* group = Make<QGroupBox>(TabSheet3, "GroupBox1", QRect(16, 20, 390, 100));
    group->setTitle(Tr(" Nach dem Suchlauf... "));
    cLrtNone = Make<QRadioButton>(group, "cLrtNone", QRect(12, 20, 360, 19));
    cLrtNone->setText(Tr("...nichts tun"));
    cLrtSuspend = Make<QRadioButton>(group, "cLrtSuspend", QRect(12, 44, 360, 19));
    cLrtSuspend->setText(Tr("...Energiesparmodus aktivieren"));
    cLrtShutdown = Make<QRadioButton>(group, "cLrtShutdown", QRect(12, 68, 360, 19));
    cLrtShutdown->setText(Tr("...Computer herunterfahren"));
    cLrtNone->setChecked(true);

    // Page 4: the run.
    TabSheet4 = NewSheet(QStringLiteral("TabSheet4"), -1);
    TabSheet4->setWindowTitle(Tr("Fortschritt"));
    Label(TabSheet4, nullptr, Tr("Die Albumcover werden gesucht."), QRect(10, 0, 400, 14))->setProperty("Tag", 1);
    lTask = Label(TabSheet4, "lTask", QString(), QRect(16, 20, 250, 15));
    lAlbum = Label(TabSheet4, "lAlbum", QString(), QRect(16, 38, 250, 15));
    Label(TabSheet4, nullptr, Tr("Verstrichen:"), QRect(16, 62, 100, 15));
    lElapsed = Label(TabSheet4, "lElapsed", QStringLiteral("---"), QRect(120, 62, 150, 15));
    Label(TabSheet4, nullptr, Tr("Verbleibend:"), QRect(16, 80, 100, 15));
    lRemaining = Label(TabSheet4, "lRemaining", QStringLiteral("---"), QRect(120, 80, 150, 15));
    lProgress = Label(TabSheet4, "lProgress", QString(), QRect(16, 98, 250, 15));
    ProgressBar = Make<QProgressBar>(TabSheet4, "ProgressBar", QRect(16, 120, 390, 18));
    // A range of 0 to 1 gives an empty bar. With 0 to 0 Qt would show the moving busy indicator
    // instead.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    // Tall enough for the end's verdict and a line per service not reached.
    lWait = Label(TabSheet4, "lWait", QString(), QRect(16, 146, 390, 140));
    lWait->setWordWrap(true);
    lWait->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Panel5 = Make<QWidget>(TabSheet4, "Panel5", QRect(286, 16, 120, 100));
    Image3 = Make<QLabel>(Panel5, "Image3", QRect(0, 0, 120, 100));
    Image3->setAlignment(Qt::AlignCenter);
    Panel5->hide();

    UpdateElapsedTimer = new TTimer(this, 1000);
    UpdateElapsedTimer->setObjectName(QStringLiteral("UpdateElapsedTimer"));
    UpdateElapsedTimer->OnTimer = [this] { UpdateElapsed(); };
    TimerAutostart = new TTimer(this, 50);
    TimerAutostart->setObjectName(QStringLiteral("TimerAutostart"));
    // Works once per start: the timer is stopped before FinishClick, because a run keeps
    // processing events and a timer still active could fire again in the middle of it.
    TimerAutostart->OnTimer = [this] {
        TimerAutostart->Stop();
        FinishClick();
    };

    for (QCheckBox* c : {cAmazon, cGoogle, cLastfm, cCoverArtArchive, cDiscogs, cSearchSubset})
        connect(c, &QCheckBox::toggled, this, [this] { OnDataChange(); });
    connect(cImageCount, &QComboBox::currentTextChanged, this, [this] { OnDataChange(); });
    connect(sDir, &QLineEdit::textChanged, this, [this] { OnDataChange(); });
    connect(cmb, &QComboBox::currentTextChanged, this, [this] { cmbAChange(); });
    connect(cResize, &QCheckBox::toggled, this, [this] { cResizeClick(); });
    // textEdited reports typing alone, unlike textChanged. The setText calls in FormCreate and
    // Validate therefore don't count as a change by the user.
    for (QLineEdit* e : {sMaxX, sMaxY, sJpgQiality})
        connect(e, &QLineEdit::textEdited, this, [this] { SetDataChanged(true); });
    connect(btSelectFolder, &QPushButton::clicked, this, [this] {
        QString folder;
        // On success setText triggers textChanged, so OnDataChange marks the form as changed. A
        // dismissed dialog leaves the folder as it was.
        if (SelectFolderDialog(this, Tr("Auswählen"), sDir->text(), folder))
            sDir->setText(folder);
    });
}

TWizardSearchAlbumCoverForm::~TWizardSearchAlbumCoverForm() = default;

// Anything but accepting the dialog counts as abort, closing its window included. The parameters
// are those with which DoneClick calls RetryQuery.
void TWizardSearchAlbumCoverForm::AskRetryDialog(QWidget* owner, const QString& message, bool& abort)
{
    TFPRetryForm form(owner);
    form.CreateForm();
    form.AddError(message);
    abort = form.exec() != QDialog::Accepted;
}

// The base class must build first, since the code below changes its buttons. btClose is laid
// exactly over WizCancel and stays hidden until RunEnded swaps the two.
void TWizardSearchAlbumCoverForm::BuildWizard()
{
    TWizardBaseForm::BuildWizard();
    // The pages show every control of their sheets; these appear only in
    // the modes that need them.
    for (QWidget* w : {static_cast<QWidget*>(lGoogleSearch), static_cast<QWidget*>(sGoogleSearch), static_cast<QWidget*>(lAdditionalGoogleSearch),
                       static_cast<QWidget*>(sDir), static_cast<QWidget*>(btSelectFolder), Panel5})
        w->hide();
    WizFinish->setText(Tr("Starten"));
    btClose = new QPushButton(Tr("Schließen"), WizCancel->parentWidget());
    btClose->setObjectName(QStringLiteral("btClose"));
    btClose->setGeometry(WizCancel->geometry());
    btClose->hide();
    // Leaves with accept, whereas WizCancel goes through btCancelClick and, with no run active,
    // CancelClick.
    connect(btClose, &QPushButton::clicked, this, [this] {
        m_runFinished = true;
        accept();
    });
    // Drops the base class's handling of the button, so that a click during a run reaches
    // btCancelClick alone. The order matters: this call removes all connections from the click to
    // this form and would also remove the one made below.
    disconnect(WizCancel, &QPushButton::clicked, this, nullptr);
    connect(WizCancel, &QPushButton::clicked, this, [this] { btCancelClick(WizCancel); });
}

// Loads the stored values; without global settings, built-in defaults apply (resizing on, 1024 x
// 1024, quality 85, mask "folder"). It resets m_webSearchOnly and reads m_tuneWords, so
// SetWebSearchOnly and SetAdditionalWebSearch have to be called after it.
void TWizardSearchAlbumCoverForm::FormCreate()
{
    TWizardBaseForm::FormCreate();
    SetDialogImage(121);
    m_webSearchOnly = false;
    TSettings* s = GlobalSettings();
    QString dir = s ? s->TargetDir.trimmed() : QString();
    // mkpath creates missing parent folders too and also succeeds if the folder exists. An empty
    // setting or a folder that can't be created falls back to the metadata folder.
    if (dir.isEmpty() || !QDir().mkpath(dir))
        dir = GetMetadataFolder();
    sDir->setText(dir);
    // With an existing folder whose path doesn't start with a dot, the field is locked and the
    // select button disabled. Otherwise both are left open for a choice.
    const bool usable = QFileInfo(dir).isDir() && !dir.startsWith(QLatin1Char('.'));
    sDir->setReadOnly(usable);
    btSelectFolder->setEnabled(!usable);
    cResize->setChecked(s ? s->ResizeImages : true);
    sMaxX->setText(QString::number(ClampCoverSize(s ? s->ResizeX : 1024)));
    sMaxY->setText(QString::number(ClampCoverSize(s ? s->ResizeY : 1024)));
    sJpgQiality->setText(QString::number(ClampJpgQuality(s ? s->JpgQuality : 85)));
    cResizeClick();
    lElapsed->setText(QStringLiteral("---"));
    lRemaining->setText(QStringLiteral("---"));
    QString caption;
    bool enabled = true;
    // Caption and availability of the suspend option depend on the system, so the text given in
    // the constructor is replaced here.
    TPowerSave::GetRadioButtonSetup(caption, enabled);
    cLrtSuspend->setText(caption);
    cLrtSuspend->setEnabled(enabled);
    if (!enabled)
        cLrtSuspend->setChecked(false);
    const TSearchAlbumCoverOptions options = TSearchAlbumCoverOptions::Load(Tr("CD Cover"));
    m_tuneWords = options.TuneWords;
    const QString mask = s ? s->MaskMeta : QStringLiteral("folder");
    // The stored mask comes first and is thus the one selected below. Empty and repeated masks are
    // skipped: if the stored mask is "folder", the list has three entries instead of four.
    for (const QString& m : {mask, QStringLiteral("folder"), QStringLiteral("%artist% - %album% cover"), QStringLiteral("%album% cover")})
        if (!m.isEmpty() && cmb->findText(m) < 0)
            cmb->addItem(m);
    cmb->setCurrentIndex(0);
    // Called directly so that the three example names are filled even if selecting the entry
    // changed no text and sent no signal.
    cmbAChange();
    LoadChecks(options);
    // Has to be last: the setters above trigger OnDataChange, cmbAChange and cResizeClick, which
    // mark the form as changed although the user has done nothing yet.
    SetDataChanged(false);
}

void TWizardSearchAlbumCoverForm::LoadChecks(const TSearchAlbumCoverOptions& options)
{
    cLastfm->setChecked(options.SearchLastFM);
    cDiscogs->setChecked(options.SearchDiscogs);
    cAmazon->setChecked(options.SearchAmazon);
    cCoverArtArchive->setChecked(options.SearchCoverArtArchive);
    cGoogle->setChecked(options.SearchGoogle);
    cSearchSubset->setChecked(options.SearchMeta);
    // SearchCount is stored counting from zero, so 2 selects the entry "3". Values outside 0 to 5
    // are pulled to the nearest entry.
    cImageCount->setCurrentIndex(std::clamp(options.SearchCount, 0, 5));
    sGoogleSearch->setEnabled(cGoogle->isChecked());
}

// Counterpart of LoadChecks. The options object is filled only in part and stored with
// SaveSources; DoneClick saves the after-run choice and the additional search words through
// objects of their own.
void TWizardSearchAlbumCoverForm::SaveChecks()
{
    TSearchAlbumCoverOptions options;
    options.SearchLastFM = cLastfm->isChecked();
    options.SearchDiscogs = cDiscogs->isChecked();
    options.SearchAmazon = cAmazon->isChecked();
    options.SearchCoverArtArchive = cCoverArtArchive->isChecked();
    options.SearchGoogle = cGoogle->isChecked();
    options.SearchMeta = cSearchSubset->isChecked();
    // Back to counting from zero: "3" is stored as 2. Text that is no number would give -1, so
    // Validate has to come first, as it does in DoneClick.
    options.SearchCount = cImageCount->currentText().toInt() - 1;
    options.SaveSources();
}

void TWizardSearchAlbumCoverForm::SetSearchText(const QString& text) { sGoogleSearch->setText(text); }

// Stacks the search term controls and the hint from top to bottom without holes for hidden ones.
// Runs from FormShow, when the mode is chosen and the controls have their scaled height; the mode
// setters themselves move nothing.
void TWizardSearchAlbumCoverForm::LayOutSearchTerms()
{
    // Below the image count, with the gaps of the design (scaled with the form).
    const double scale = cImageCount->height() / 22.0;
    const int gap = qMax(2, qRound(2 * scale));
    // QRect::bottom() is the last row inside the rectangle, hence the 1. At design size the box
    // starts at 146 and is 22 high, so bottom() is 167 and y becomes 168 + 6 = 174. With a box 33
    // high the scale is 1.5 and the distance 9.
    int y = cImageCount->geometry().bottom() + 1 + qRound(6 * scale);
    for (QWidget* w : {static_cast<QWidget*>(lGoogleSearch), static_cast<QWidget*>(sGoogleSearch), static_cast<QWidget*>(lAdditionalGoogleSearch)}) {
        // isHidden tells whether the control itself was hidden. isVisible would also be false
        // while just the page or window isn't showing, and the control would be left out.
        if (w->isHidden())
            continue;
        const int height = qMax(w->height(), w->sizeHint().height());
        w->setGeometry(w->x(), y, w->width(), height);
        y += height + gap;
    }
    if (!lGoogleSearch->isHidden())
        y += qRound(4 * scale);
    LabelHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The wrapped text decides the height, with 30 design pixels as the minimum. A hint set after
    // this point isn't measured.
    const int hintHeight = qMax(qRound(30 * scale), LabelHint->heightForWidth(LabelHint->width()));
    LabelHint->setGeometry(LabelHint->x(), y, LabelHint->width(), hintHeight);
}

void TWizardSearchAlbumCoverForm::FormShow()
{
    TWizardBaseForm::FormShow();
    LayOutSearchTerms();
}

// Mode in which the typed words become the SearchText of the run. Switching it on ends the
// additional terms mode, as both use the same edit field but DoneClick passes its text on
// differently.
void TWizardSearchAlbumCoverForm::SetWebSearchOnly(bool on)
{
    m_webSearchOnly = on;
    sGoogleSearch->setVisible(on);
    lGoogleSearch->setVisible(on);
    lGoogleSearch->setText(Tr("Suchbegriffe für die Google-Suche"));
    if (on)
        m_additionalTerms = false;
}

// Mode in which the typed words are added as TuneWords and stored for the next time. It starts
// with the words loaded by FormCreate and, when switched on, ends the web search only mode.
void TWizardSearchAlbumCoverForm::SetAdditionalWebSearch(bool on)
{
    m_additionalTerms = on;
    sGoogleSearch->setVisible(on);
    lGoogleSearch->setVisible(on);
    lAdditionalGoogleSearch->setVisible(on);
    if (on) {
        sGoogleSearch->setText(m_tuneWords);
        lGoogleSearch->setText(Tr("Zusätzliche Suchbegriffe für die Google-Suche."));
        m_webSearchOnly = false;
    }
}

// Shows the names for one album with several pictures: if the mask gives "folder", the fields read
// folder.jpg, folder1.jpg and folder2.jpg.
void TWizardSearchAlbumCoverForm::cmbAChange()
{
    const QString name = TExampleTracks::Preview(cmb->currentText(), TExampleTracks::Current().Normal);
    sExample1->setText(name + QStringLiteral(".jpg"));
    sExample2->setText(name + QStringLiteral("1.jpg"));
    sExample3->setText(name + QStringLiteral("2.jpg"));
    SetDataChanged(true);
}

// Size and quality matter only when resizing, so the fields are locked otherwise. They keep their
// text, which Validate still checks.
void TWizardSearchAlbumCoverForm::cResizeClick()
{
    const bool on = cResize->isChecked();
    for (QLineEdit* e : {sMaxX, sMaxY, sJpgQiality}) {
        e->setReadOnly(!on);
        e->setEnabled(on);
    }
    SetDataChanged(true);
}

// The search words are of use to Google alone, so their field follows that check box.
void TWizardSearchAlbumCoverForm::OnDataChange()
{
    SetDataChanged(true);
    sGoogleSearch->setEnabled(cGoogle->isChecked());
}

// The box is editable, so the text has to be checked and not the index. Empty text, "abc", "0" and
// "7" all lead to the message and false.
bool TWizardSearchAlbumCoverForm::CheckImageCount()
{
    bool ok = false;
    const int n = cImageCount->currentText().trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= 6)
        return true;
    MessageBoxQuestion(Tr("Ungültige Anzahl!") + QStringLiteral("\r\n") + Tr("Bitte Geben Sie einen Wert zwischen 1 und 6 ein."),
                       TQuestionKind::Error, {qbOK});
    cImageCount->setFocus();
    return false;
}

// Checks and also corrects: a missing folder is replaced silently, numbers out of range are
// clamped, and the rest stops with a message. Since the fields then hold the corrected values, a
// second call, as from CanFinish and then DoneClick, finds nothing more to change.
bool TWizardSearchAlbumCoverForm::Validate()
{
    const QString dir = sDir->text().trimmed();
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        sDir->setText(GetMetadataFolder());
    if (!(cAmazon->isChecked() || cGoogle->isChecked() || cLastfm->isChecked() || cCoverArtArchive->isChecked() || cDiscogs->isChecked())) {
        MessageBoxQuestion(Tr("Bitte wählen Sie mindestens einen Suchanbieter aus!"), TQuestionKind::Error, {qbOK});
        SetActivePage(0);
        return false;
    }
    if (!CheckImageCount())
        return false;
    struct TNumber {
        QLineEdit* edit;
        int lo, hi;
    };
    // Text that isn't a whole number is refused, but one out of range is just moved to the limit:
    // a quality of 30 becomes 50 and 120 becomes 100.
    for (const TNumber& n : {TNumber{sMaxX, PictureSizeMin, PictureSizeMax}, TNumber{sMaxY, PictureSizeMin, PictureSizeMax}, TNumber{sJpgQiality, 50, 100}}) {
        bool ok = false;
        const int v = n.edit->text().trimmed().toInt(&ok);
        if (!ok) {
            SetActivePage(1);
            n.edit->setFocus();
            MessageBoxQuestion(Tr("\"%1\" ist keine gültige Zahl.").arg(n.edit->text()), TQuestionKind::Error, {qbOK});
            return false;
        }
        n.edit->setText(QString::number(std::clamp(v, n.lo, n.hi)));
    }
    // Reached only when all checks have passed, so the conversions can't fail. The values are
    // changed in memory here; DoneClick calls Save.
    if (TSettings* s = GlobalSettings()) {
        s->ResizeX = sMaxX->text().toInt();
        s->ResizeY = sMaxY->text().toInt();
        s->JpgQuality = sJpgQiality->text().toInt();
    }
    return true;
}

// During a run the input is no longer checked, so no message box can appear over the progress
// page.
bool TWizardSearchAlbumCoverForm::CanFinish() { return m_running || Validate(); }

bool TWizardSearchAlbumCoverForm::FormCloseQuery()
{
    if (!m_running)
        return TWizardBaseForm::FormCloseQuery();
    // The user has answered already: the window may go while the run ends.
    if (m_cancelled)
        return true;
    if (!AskCancel())
        return false;
    // A sender is passed on purpose: with null, CancelRun would call close() while the window is
    // already closing.
    CancelRun(this);
    return true;
}

// Returns true only if the user said yes and the run is still active. Setting m_cancelled here
// also keeps DoneClick from suspending or shutting down, even if the last album was finished while
// the question was open.
bool TWizardSearchAlbumCoverForm::AskCancel()
{
    if (m_askingCancel || m_cancelled)
        return false;
    m_askingCancel = true;
    TQuestion q;
    q.Text = Tr("Möchten Sie die Verarbeitung wirklich abbrechen?");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo};
    const bool yes = AskQuestion(q).Button == qbYes;
    m_askingCancel = false;
    // The run may have ended while the question was open.
    if (yes && m_running)
        m_cancelled = true;
    return yes && m_running;
}

// Escape would otherwise close the dialog at once; this way it takes the same path as the Cancel
// button.
void TWizardSearchAlbumCoverForm::reject() { btCancelClick(this); }

// With no run active this simply leaves the wizard. Otherwise it asks, unless m_cancelled is
// already set, and then passes the sender on, whose absence makes CancelRun close the window too.
void TWizardSearchAlbumCoverForm::btCancelClick(QObject* sender)
{
    if (!m_running) {
        m_runFinished = true;
        CancelClick();
        return;
    }
    // One question per cancel: once it is open or answered, a further click,
    // Escape or the status bar's Cancel asks nothing more.
    if (m_askingCancel)
        return;
    if (!m_cancelled && !AskCancel())
        return;
    CancelRun(sender);
}

// Only requests the end: the threads finish on their own and DoneClick goes on waiting for them.
// May be called more than once.
void TWizardSearchAlbumCoverForm::CancelRun(QObject* sender)
{
    // Set before close() below, because FormCloseQuery lets the window go without a further
    // question only when it finds this flag.
    m_cancelled = true;
    WizCancel->setText(Tr("S&chließen"));
    WizCancel->setEnabled(false);
    Panel5->hide();
    // The run's end says the last word; it may have come already.
    if (!m_runFinished)
        lWait->setText(Tr("Warte auf Hintergrundprozesse..."));
    if (m_run)
        m_run->Cancel();
    if (!sender)
        close();
}

// Shows the first picture of an album only: while the panel is visible, further ones are ignored,
// until OnAlbumDone hides it again. A file that can't be read leaves the panel hidden, so the next
// picture gets its chance.
void TWizardSearchAlbumCoverForm::ShowPreview(const QString& file)
{
    if (Panel5->isVisible())
        return;
    QImageReader reader(file);
    const QSize size = reader.size();
    // Lets the reader scale while decoding, so a large cover needn't be held in full size. For a
    // 120 x 100 preview, a picture of 1000 x 500 is read as 120 x 60. If the size is unknown, it
    // is read unscaled.
    if (size.isValid())
        reader.setScaledSize(size.scaled(Image3->size(), Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return;
    Image3->setPixmap(QPixmap::fromImage(image));
    Panel5->show();
}

void TWizardSearchAlbumCoverForm::UpdateElapsed()
{
    // The window clock may start at 0 with the run itself: the run, not the
    // start time, says whether the time is counted.
    if (!m_running)
        return;
    // Milliseconds divided by 86400000 give days, the unit the format functions take: 12 hours are
    // 0.5.
    lElapsed->setText(FormatDaysAndTime(double(WindowClockNowMs() - m_startMs) / 86400000.0));
}

// Estimates the end from the average time per album so far. After 5 minutes with 10 of 40 albums
// handed out, the projection is 5 + 5 / 10 * 30 = 20 minutes in total, which leaves 15.
void TWizardSearchAlbumCoverForm::UpdateProgress(int handedOut, int total)
{
    const double elapsed = double(WindowClockNowMs() - m_startMs) / 86400000.0;
    const double projected = elapsed + elapsed / std::max(handedOut, 1) * (total - handedOut);
    lElapsed->setText(FormatDaysAndTime(elapsed));
    // Before the first album there is no average, so the old text stays; the max in the line above
    // merely prevents a division by zero.
    if (handedOut > 0)
        lRemaining->setText(FormatElapsedDays(std::max(0.0, TTimeEstimater::FormatTimeSpan(elapsed, projected))));
    lProgress->setText(Tr("%1 von %2 Alben").arg(handedOut).arg(total));
    ProgressBar->setValue(std::min(handedOut, ProgressBar->maximum()));
}

// Runs the whole search and returns only when it has ended, handling events meanwhile. The
// buttons, the cancel handler and the callbacks can therefore enter this object again while the
// method is on the stack, which is what the m_running test at the top guards against.
void TWizardSearchAlbumCoverForm::DoneClick()
{
    if (m_running)
        return;
    if (!Validate()) {
        SetFinishing(false);
        return;
    }
    // Failing to store the choices is logged but doesn't stop the search, which takes its options
    // from the controls.
    try {
        TSearchAlbumCoverOptions afterRun;
        afterRun.SuspendAfter = cLrtSuspend->isChecked();
        afterRun.ShutdownAfter = cLrtShutdown->isChecked();
        afterRun.SaveAfterRun();
        SaveChecks();
        if (TSettings* s = GlobalSettings()) {
            s->MaskMeta = cmb->currentText();
            s->ResizeImages = cResize->isChecked();
            s->Save();
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("btDoneClick"), &e);
    }
    SetJobRunning(true);
    // The handler is kept outside the form and could be called after its end. The QPointer turns
    // null when the form is destroyed.
    QPointer<TWizardSearchAlbumCoverForm> alive(this);
    SetJobCancelHandler([alive](QObject* sender) {
        if (alive)
            alive->btCancelClick(sender);
    });
    // Clears what an earlier run left behind. This has to happen before Start, since callbacks
    // read these flags.
    m_cancelled = false;
    m_askingCancel = false;
    m_unreachable.clear();
    m_running = true;
    m_runFinished = false;
    m_imported = 0;
    m_lines.clear();
    m_powerAction.clear();
    WizFinish->setEnabled(false);
    WizNext->setEnabled(false);
    WizBack->setEnabled(false);
    SetActivePage(SheetCount() - 1);
    // The matching restoreOverrideCursor is in RunEnded; Qt stacks these cursors, so each call
    // needs its counterpart.
    QApplication::setOverrideCursor(Qt::BusyCursor);

    m_run = std::make_unique<TAlbumCoverRun>();
    TCoverRunOptions& o = m_run->Options;
    o.UseAmazon = cAmazon->isChecked();
    o.UseGoogle = cGoogle->isChecked();
    o.UseLastFM = cLastfm->isChecked();
    o.UseDiscogs = cDiscogs->isChecked();
    o.UseCoverArtArchive = cCoverArtArchive->isChecked();
    o.ImageCount = cImageCount->currentText().toInt();
    o.Subset = cSearchSubset->isChecked();
    o.AlbumIds = AlbumIds;
    o.Resize = cResize->isChecked();
    o.MaxX = sMaxX->text().toInt();
    o.MaxY = sMaxY->text().toInt();
    o.Quality = sJpgQiality->text().toInt();
    o.Mask = cmb->currentText();
    o.TargetFolder = sDir->text();
    o.ProxyServer = ProxyServer;
    o.ProxyPort = ProxyPort;
    // At most one of the two modes is on. Without additional terms, the words loaded by FormCreate
    // are still passed on as TuneWords.
    if (m_additionalTerms) {
        m_tuneWords = sGoogleSearch->text();
        RunLogged([&] {
            TSearchAlbumCoverOptions words;
            words.TuneWords = m_tuneWords;
            words.SaveTuneWords();
        });
    }
    o.TuneWords = m_tuneWords;
    if (m_webSearchOnly)
        o.SearchText = sGoogleSearch->text();
    m_run->ConfigureThread = ConfigureThread;
    const int total = m_run->SelectAlbums();
    // With no album to search, the maximum is still 1, as a range of 0 to 0 would turn the bar
    // into a busy indicator.
    ProgressBar->setRange(0, std::max(1, total));
    ProgressBar->setValue(0);
    // Taken after the albums are selected, so the selection doesn't distort the average in
    // UpdateProgress.
    m_startMs = WindowClockNowMs();
    UpdateElapsedTimer->Start();
    m_run->OnProgress = [this](int n, int t) { UpdateProgress(n, t); };
    m_run->OnPicture = [this](const QString& f) { ShowPreview(f); };
    m_run->OnAlbumDone = [this](const TAlbumSearchListItem& album, const QStringList& stored) {
        lTask->setText(album.ArtistName);
        lAlbum->setText(album.AlbumName);
        Panel5->hide();
        // One line per album: id, artist, album and number of stored pictures, for example
        // "17|Artist|Album|2".
        m_lines << QStringLiteral("%1|%2|%3|%4").arg(album.AlbumId).arg(album.ArtistName, album.AlbumName).arg(stored.size());
        if (OnAlbumShown)
            OnAlbumShown(album.AlbumName);
    };
    m_run->OnRetryQuery = [this](const QString& message, bool& abort) {
        // Abort is the answer unless RetryQuery changes it, so with no RetryQuery set, a failure
        // cancels the run.
        abort = true;
        // While the user is asked whether to cancel, no second dialog opens.
        if (m_askingCancel || m_cancelled)
            return;
        if (RetryQuery)
            RetryQuery(this, message, abort);
        // "Abort" in the retry dialog was the user's answer: not asked again.
        if (abort && !m_cancelled)
            CancelRun(nullptr);
    };
    m_run->OnSourceUnreachable = [this](const QString& message) {
        // simplified() turns line breaks into spaces, so each service takes exactly one line in
        // lWait.
        m_unreachable << message.simplified();
        if (!m_cancelled) {
            lWait->setText((m_run->SkippedSources() + m_unreachable).join(QLatin1Char('\n')));
            lWait->setStyleSheet(QStringLiteral("color: #b06000"));
        }
    };
    m_run->OnFinished = [this] { RunEnded(); };
    m_run->Start();
    // The run may already have ended inside Start; then RunEnded has written the verdict,
    // including the skipped sources, and it must not be overwritten.
    if (!m_runFinished && !m_run->SkippedSources().isEmpty()) {
        lWait->setText(m_run->SkippedSources().join(QLatin1Char('\n')));
        lWait->setStyleSheet(QStringLiteral("color: #b06000"));
    }
    // Lets the threads' calls and the window's events take turns in short steps, so progress,
    // preview and Cancel keep working. Ends when RunEnded sets m_runFinished or the program is
    // terminating.
    while (!m_runFinished && !IsApplicationTerminating()) {
        TMkThread::WaitForSynchronize(20);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (m_run)
        m_imported = m_run->ImportedCount();
    UpdateElapsedTimer->Stop();
    WizCancel->setText(Tr("S&chließen"));
    WizCancel->setEnabled(true);
    WizCancel->setFocus();
    SetJobRunning(false);
    ClearJobCancelHandler();
    // Cleared only after the loop, so closing the window or pressing Escape counts as cancelling a
    // run up to this point.
    m_running = false;
    // A cancelled run never leads to a power action. Shutdown returns at once, so CloseWhenDone
    // takes effect only after suspend or with no action.
    if (!m_cancelled) {
        if (cLrtShutdown->isChecked()) {
            m_powerAction = QStringLiteral("shutdown");
            TPowerSave::PowerOff();
            return;
        }
        if (cLrtSuspend->isChecked()) {
            m_powerAction = QStringLiteral("suspend");
            TPowerSave::Suspend();
        }
    }
    if (CloseWhenDone)
        accept();
}

// Called by the run through OnFinished, while DoneClick is still in its loop or in Start. Restores
// the cursor, exchanges the buttons and chooses the verdict.
void TWizardSearchAlbumCoverForm::RunEnded()
{
    Panel5->hide();
    QApplication::restoreOverrideCursor();
    WizCancel->hide();
    btClose->show();
    lRemaining->setText(QStringLiteral("00:00:00"));
    lTask->clear();
    lAlbum->clear();
    const int imported = m_run ? m_run->ImportedCount() : 0;
    const int albums = m_run ? m_run->AlbumsSearched() : 0;
    const int withoutAnswer = m_run ? m_run->AlbumsWithoutAnswer() : 0;
    const int withFailures = m_run ? m_run->AlbumsWithFailures() : 0;
    // Every service that could not be reached is named, not only the last.
    const QString failure = !m_unreachable.isEmpty() ? m_unreachable.join(QLatin1Char('\n')) : m_run ? m_run->LastFailure() : QString();
    // The order of the cases decides. Cancelling comes first, as its counts are incomplete. With 5
    // albums and no picture, 5 without an answer is a failure in red, while 3 without an answer
    // falls through to the partial result if failures were counted. "Nothing found" is said only
    // when no album had failures.
    if (m_cancelled) {
        lWait->setText(Tr("Suchlauf wurde abgebrochen."));
        // The empty style removes the warning colour that OnSourceUnreachable may have set during
        // the run.
        lWait->setStyleSheet(QString());
    } else if (imported == 0 && withoutAnswer > 0 && withoutAnswer >= albums) {
        // Nothing found because no source answered: that is no success.
        lWait->setText(Tr("Suchlauf fehlgeschlagen: Keine Quelle hat geantwortet.") +
                       (failure.isEmpty() ? QString() : QStringLiteral("\n") + failure));
        lWait->setStyleSheet(QStringLiteral("color: red"));
    } else if (withFailures > 0) {
        lWait->setText(Tr("Suchlauf beendet, aber nicht jede Quelle hat geantwortet (%1 Bilder übernommen).").arg(imported) +
                       (failure.isEmpty() ? QString() : QStringLiteral("\n") + failure));
        lWait->setStyleSheet(QStringLiteral("color: #b06000"));
    } else if (imported == 0) {
        lWait->setText(Tr("Suchlauf beendet: Es wurden keine Bilder gefunden."));
        lWait->setStyleSheet(QString());
    } else {
        lWait->setText(Tr("Suchlauf erfolgreich beendet."));
        lWait->setStyleSheet(QStringLiteral("color: green"));
    }
    // A source left out is said at the end too, whatever the others found.
    if (!m_cancelled && m_run && !m_run->SkippedSources().isEmpty())
        lWait->setText(lWait->text() + QLatin1Char('\n') + m_run->SkippedSources().join(QLatin1Char('\n')));
    // Set last, when the verdict is complete: it ends the loop in DoneClick and tells CancelRun to
    // leave the text in lWait alone.
    m_runFinished = true;
}

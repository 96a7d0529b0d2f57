/*
 * Drives one TUpdateGenreYear object from a hand-built window, without a thread of its own. The
 * caller sets Ids and ByTrack, then LoadDefaults proposes values for the two line edits or
 * StartDirect runs at once without them. A run happens inside btnOKClick: Execute works through
 * the titles while UpdateProgress and the ProcessEvents hook let the window handle events, which
 * is how Timer1 and the cancel button get their turn. Idle tells the handlers whether a run is
 * under way, and each way out of btnOKClick leads through BackToIdle. The combo boxes cover the
 * line edits after a search, but a run reads the line edits alone.
 */
#include "editing/ui/FillTagsForm.h"
#include "core/Translator.h"
#include "editing/ui/GenreChoice.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/ui/HelpTopics.h"
#include "core/WindowTimer.h"
#include "editing/FillTagsOptions.h"
#include "database/RowQueries.h"
#include "database/Connection.h"
#include "player/LastFM.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

const TTranslator Tr("TFillTagsForm");

// Time stamps are counted in days, so half a day is 0.5; StartTime and the differences passed to
// FormatDaysAndTime use the same unit.
double NowDays() { return DatabaseNow(); }

} // namespace

// Serves as display text and as marker: a field holding it counts as "no value given". It is
// translated once, on the first call, so both uses compare against the same string for the rest of
// the program's run.
const QString& TFillTagsForm::AutoText()
{
    static const QString t = Tr("<Automatisch>");
    return t;
}

TFillTagsForm::TFillTagsForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(Tr("ID Tags"));
    lblDialog->setText(Tr("ID-Tags ergänzen"));
    lblDialogDescription->setText(Tr("Ausgehend von den bereits erfassten ID-Tags für Genre und Jahr des jeweiligen Albums wird Melomark für "
                                     "Titel, bei denen diese Angaben fehlen, die Werte bestmöglichst ergänzen."));
    auto check = [this](const char* obj, const QString& text, int y) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(obj));
        c->setGeometry(16, y, 200, 20);
        return c;
    };
    auto tool = [this](const char* obj, const QString& hint, const QString& text, int x, int y) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(obj));
        b->setToolTip(hint);
        b->setText(text);
        b->setGeometry(x, y, 23, 22);
        return b;
    };
    lInfo = new QLabel(this);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setGeometry(16, 76, 412, 17);
    cProcessYear = check("cProcessYear", Tr("Jahr ergänzen, Vorgabewert:"), 100);
    cProcessGenre = check("cProcessGenre", Tr("Genre ergänzen, Vorgabewert:"), 128);
    sDefaultYearA = new QLineEdit(this);
    sDefaultYearA->setObjectName(QStringLiteral("sDefaultYearA"));
    sDefaultYearA->setGeometry(220, 100, 130, 21);
    sDefaultGenreA = new QLineEdit(this);
    sDefaultGenreA->setObjectName(QStringLiteral("sDefaultGenreA"));
    sDefaultGenreA->setGeometry(220, 128, 130, 21);
    // Stays hidden until a search has something to offer; FormCreate lays it exactly over the line
    // edit.
    cYearA = new QComboBox(this);
    cYearA->setObjectName(QStringLiteral("cYearA"));
    cYearA->setEditable(true);
    cYearA->hide();
    cGenreA = new QComboBox(this);
    cGenreA->setObjectName(QStringLiteral("cGenreA"));
    cGenreA->setEditable(true);
    cGenreA->hide();
    SpeedButton1 = tool("SpeedButton1", Tr("Automatisch ermitteln"), QStringLiteral("A"), 354, 99);
    SpeedButton2 = tool("SpeedButton2", Tr("Automatisch ermitteln"), QStringLiteral("A"), 354, 127);
    sbSearchYear = tool("sbSearchYear", Tr("Jahr bei last.fm suchen... (Strg+R)"), QStringLiteral("?"), 380, 99);
    sbSearchGenreLastFM = tool("sbSearchGenreLastFM", Tr("Genre bei last.fm suchen... (Strg+G)"), QStringLiteral("?"), 380, 127);
    cForceAll = check("cForceAll", Tr("Alle Tags auf den gleichen Wert setzen"), 160);
    cForceAll->setGeometry(16, 160, 400, 20);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 196, 412, 18);
    ProgressBar1->setVisible(false);
    auto label = [this](const char* obj, const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(obj));
        l->setGeometry(x, y, w, 17);
        return l;
    };
    Label1 = label("Label1", Tr("Verstrichen:"), 16, 220, 90);
    lElapsed = label("lElapsed", QString(), 110, 220, 100);
    Label3 = label("Label3", Tr("Restzeit:"), 220, 220, 90);
    lRemaining = label("lRemaining", QString(), 314, 220, 110);
    lStatus = label("lStatus", QString(), 16, 244, 412);
    lStatus->setWordWrap(true);
    lStatus->setFixedHeight(50);
    Button1 = new QPushButton(Tr("Hilfe"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(16, 330, 75, 25);
    connect(Button1, &QPushButton::clicked, this, [] { RunLogged([] { ShowHelpTopic(QStringLiteral("organizegenreyear.htm")); }); });
    Timer1 = new TTimer(this, 1000);
    m_updater = std::make_unique<TUpdateGenreYear>([this](int p, int m) { UpdateProgress(p, m); });
    // Connections made so far on this button are dropped first; otherwise a click would run them
    // as well as btnOKClick. The same goes for btnCancel, whose click must not close the window
    // while a run is going on.
    disconnect(btnOK, nullptr, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    disconnect(btnCancel, nullptr, nullptr, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // Clearing the line edit is enough to go back to automatic: its textChanged handler calls
    // ShowPlaceholder, which puts the marker text in. The combo box is emptied too, since it may
    // be lying on top.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        sDefaultYearA->clear();
        cYearA->setEditText(QString());
    });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        sDefaultGenreA->clear();
        cGenreA->setEditText(QString());
    });
    // The combo box passes its text on only while it is visible. Refilling it while hidden, as
    // sbSearchYearClick does, therefore leaves the value in the line edit alone.
    connect(cYearA, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (cYearA->isVisible())
            sDefaultYearA->setText(t);
    });
    connect(cGenreA, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (cGenreA->isVisible())
            sDefaultGenreA->setText(t);
    });
    // The first change to the text also takes away the background colour that btnOKClick sets on a
    // year it could not read.
    connect(sDefaultYearA, &QLineEdit::textChanged, this, [this] {
        sDefaultYearA->setStyleSheet(QString());
        ShowPlaceholder(sDefaultYearA);
    });
    connect(sDefaultGenreA, &QLineEdit::textChanged, this, [this] { ShowPlaceholder(sDefaultGenreA); });
    connect(sbSearchGenreLastFM, &QToolButton::clicked, this, [this] { sbSearchGenreLastFMClick(); });
    connect(sbSearchYear, &QToolButton::clicked, this, [this] { sbSearchYearClick(); });
    connect(Timer1, &TTimer::timeout, this, [this] { Timer1Timer(); });
}

TFillTagsForm::~TFillTagsForm() = default;

void TFillTagsForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(90);
    btnOK->setText(Tr("Starten"));
    btnCancel->setText(Tr("S&chließen"));
    cYearA->setGeometry(sDefaultYearA->geometry());
    cGenreA->setGeometry(sDefaultGenreA->geometry());
    for (QLabel* l : {Label1, lElapsed, Label3, lRemaining})
        l->setVisible(false);
    lElapsed->setText(FormatDaysAndTime(0));
    lRemaining->setText(FormatDaysAndTime(0));
    ShowPlaceholder(sDefaultYearA);
    ShowPlaceholder(sDefaultGenreA);
    LoadSettings();
    // Both searches need the common artist or album, which is known only after LoadDefaults; that
    // method switches the buttons on.
    sbSearchGenreLastFM->setEnabled(false);
    sbSearchYear->setEnabled(false);
    Idle = true;
}

// Only the three check marks are kept between sessions; the default year and genre come from
// LoadDefaults.
void TFillTagsForm::LoadSettings()
{
    const TFillTagsOptions o = TFillTagsOptions::Load();
    cProcessYear->setChecked(o.AdjustYear);
    cProcessGenre->setChecked(o.AdjustGenre);
    cForceAll->setChecked(o.AdjustForced);
}

void TFillTagsForm::SaveSettings()
{
    RunLogged([this] {
        TFillTagsOptions o;
        o.AdjustYear = cProcessYear->isChecked();
        o.AdjustGenre = cProcessGenre->isChecked();
        o.AdjustForced = cForceAll->isChecked();
        o.Save();
    });
}

// Fills an empty field with the marker text and styles the field to match. A field that has the
// focus stays empty, so that the user can type; btnOKClick treats empty and marker alike.
void TFillTagsForm::ShowPlaceholder(QLineEdit* edit)
{
    // setText below emits textChanged, whose handler calls this method again; the flag ends that
    // inner call at once.
    if (m_placeholderBusy)
        return;
    m_placeholderBusy = true;
    if (edit->text().isEmpty() && !edit->hasFocus()) {
        edit->setText(AutoText());
        edit->selectAll();
    }
    // Checked after the filling step, so a marker inserted just above gets the italic font and the
    // grey colour in the same call.
    const bool automatic = edit->text().compare(AutoText(), Qt::CaseInsensitive) == 0;
    QFont f = edit->font();
    f.setItalic(automatic);
    edit->setFont(f);
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, automatic ? palette().color(QPalette::Disabled, QPalette::Text) : palette().color(QPalette::Text));
    edit->setPalette(pal);
    m_placeholderBusy = false;
}

// Ids and ByTrack must be set before this is called, because they are copied into the updater
// here. They are assigned after Clear, in the same order as in btnOKClick.
void TFillTagsForm::LoadDefaults()
{
    m_updater->Clear();
    m_updater->ByTrack = ByTrack;
    m_updater->Ids = Ids;
    RunLogged([this] { m_updater->LoadDefaults(); });
    // A year of 0 or less means that no default was found and leaves the field empty, which
    // ShowPlaceholder then turns into the marker text.
    sDefaultYearA->setText(m_updater->DefaultYear > 0 ? QString::number(m_updater->DefaultYear) : QString());
    sDefaultGenreA->setText(m_updater->DefaultGenre);
    ShowPlaceholder(sDefaultYearA);
    ShowPlaceholder(sDefaultGenreA);
    // An id of -1 means the titles have no common artist or album. A genre can be looked up with
    // either of them, a year only with the album.
    sbSearchGenreLastFM->setEnabled(m_updater->CommonArtistID != -1 || m_updater->CommonAlbumID != -1);
    sbSearchYear->setEnabled(m_updater->CommonAlbumID != -1);
}

// With StartedDirect set, btnOKClick ignores what the two default fields hold and passes an empty
// genre and the year 0.
void TFillTagsForm::StartDirect()
{
    StartedDirect = true;
    btnOKClick();
}

// Called back by the updater during Execute. OnProgress gets every pair of values, negative ones
// included; the bar skips the negative ones.
void TFillTagsForm::UpdateProgress(int position, int maximum)
{
    if (OnProgress)
        RunLogged([&] { OnProgress(position, maximum); });
    if (position < 0 || maximum < 0)
        return;
    // The maximum has to be raised before the value is set, because QProgressBar ignores a value
    // outside its range.
    if (ProgressBar1->maximum() != maximum)
        ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(position);
    // Execute blocks the event loop, so repaints, timer ticks and a click on cancel are handled
    // here.
    QCoreApplication::processEvents();
}

// Takes back the button states set at the start of btnOKClick. With Idle true again, the cancel
// button closes the window instead of stopping a run.
void TFillTagsForm::BackToIdle()
{
    btnCancel->setEnabled(true);
    btnCancel->setText(Tr("S&chließen"));
    btnOK->setEnabled(true);
    Idle = true;
}

// Carries out a whole run and returns when it is finished, cancelled or failed. The start button
// is disabled before events are first processed, so a second click cannot start another run inside
// this one.
void TFillTagsForm::btnOKClick()
{
    SaveSettings();
    Idle = false;
    Cancelled = false;
    btnCancel->setEnabled(true);
    btnCancel->setText(Tr("Abbrechen"));
    btnOK->setEnabled(false);
    ProgressBar1->setVisible(true);
    QCoreApplication::processEvents();
    TUpdateGenreYear& u = *m_updater;
    u.Clear();
    u.ByTrack = ByTrack;
    u.FillYear = cProcessYear->isChecked();
    u.FillGenre = cProcessGenre->isChecked();
    u.ForceAll = cForceAll->isChecked();
    if (!Ids.isEmpty())
        u.Ids = Ids;
    for (QLabel* l : {Label1, lElapsed, Label3, lRemaining})
        l->setVisible(true);
    // Empty text counts as automatic too, since a field with the focus is not given the marker.
    auto isAuto = [](const QString& t) { return t.isEmpty() || t.compare(AutoText(), Qt::CaseInsensitive) == 0; };
    u.SetDefaultGenre(StartedDirect || isAuto(sDefaultGenreA->text()) ? QString() : sDefaultGenreA->text());
    int year = 0;
    // Spaces around the number are accepted: " 1999 " gives 1999, while "19x9" fails and marks the
    // field. The automatic case keeps the year 0. A failure returns before the transaction is
    // opened and the timer started, so resetting the buttons is all the clean-up needed.
    if (!StartedDirect && !isAuto(sDefaultYearA->text())) {
        bool ok = false;
        year = sDefaultYearA->text().trimmed().toInt(&ok);
        if (!ok) {
            sDefaultYearA->setFocus();
            sDefaultYearA->setStyleSheet(QStringLiteral("background-color: %1").arg(palette().color(QPalette::ToolTipBase).name()));
            MessageBoxQuestion(Tr("Bitte überprüfen Sie Ihre Eingaben!"), TQuestionKind::Error, {qbOK});
            BackToIdle();
            return;
        }
    }
    u.SetDefaultYear(year);
    u.ProcessEvents = [] { QCoreApplication::processEvents(); };
    // An empty LookupFactory is allowed and gives a null look-up.
    u.Lookup = LookupFactory ? LookupFactory() : nullptr;
    // TransactionOpen outlasts the run, so further runs in the same window join the transaction
    // opened by the first. It is set after BeginTrans has returned, and nothing in this form ends
    // the transaction.
    if (!TransactionOpen && BeginTrans) {
        BeginTrans();
        TransactionOpen = true;
    }
    // Must be set before the timer starts, because each tick measures from it.
    StartTime = NowDays();
    Timer1->Start();
    try {
        u.Execute();
    } catch (const std::exception& e) {
        // The timer is stopped before the error is shown; otherwise it would go on counting behind
        // the message. This path sets neither a status text nor Changed.
        Timer1->Stop();
        BackToIdle();
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    // A cancelled run still reports its counts, and below it still sets Changed when at least one
    // genre or year was filled before the stop.
    const QString status = TUpdateGenreYear::StatusText(Cancelled || u.Cancelled, u.GenreCount, u.YearCount);
    lStatus->setText(status);
    lStatus->setVisible(true);
    if (OnStatus)
        OnStatus(status);
    if (u.GenreCount > 0 || u.YearCount > 0)
        Changed = true;
    Timer1->Stop();
    // The last tick may be up to a second old, so the final time is written once more.
    lElapsed->setText(FormatDaysAndTime(NowDays() - StartTime));
    lRemaining->setText(FormatDaysAndTime(0));
    BackToIdle();
}

// Has two roles, told apart by Idle. During a run it only requests the stop; Execute returns in
// its own time and btnOKClick then restores the buttons. Until then the button stays disabled, as
// proof that the click was taken.
void TFillTagsForm::btnCancelClick()
{
    if (Idle) {
        reject();
        return;
    }
    Cancelled = true;
    m_updater->Cancel();
    btnCancel->setEnabled(false);
}

void TFillTagsForm::Timer1Timer()
{
    RunLogged([this] {
        const double elapsed = NowDays() - StartTime;
        const int pos = ProgressBar1->value(), max = ProgressBar1->maximum();
        // Extrapolates from the share done so far: 25 of 100 steps in 1 minute give 1 / 25 * 100 -
        // 1 = 3 minutes left. At position 0 there is no basis yet and a division by zero would
        // follow, so 0 is shown. A rest of 1.0 or more is a full day.
        double rest = pos > 0 ? std::max(0.0, elapsed / pos * max - elapsed) : 0.0;
        lElapsed->setText(FormatDaysAndTime(elapsed));
        lRemaining->setText(rest >= 1.0 ? Tr(" > 1 Tag") : QString::fromLatin1(FormatDurationWithDays(rest)));
    });
}

// Looks up the names for the common ids and asks last.fm with them; a name whose id is -1 stays
// empty. The message appears when ShowGenreChoices answers false.
void TFillTagsForm::sbSearchGenreLastFMClick()
{
    const TGenreChoice choice = BeginGenreChoice(cGenreA, sDefaultGenreA);
    if (m_updater->CommonArtistID == -1 && m_updater->CommonAlbumID == -1)
        return;
    QString artist, album;
    bool sampler = false;
    RunLogged([&] {
        if (m_updater->CommonArtistID != -1)
            GetArtistName(m_updater->CommonArtistID, artist);
        if (m_updater->CommonAlbumID != -1)
            GetAlbumNameAndSampler(m_updater->CommonAlbumID, sampler, album);
    });
    TTagCountList tags;
    RunLogged([&] {
        TLastFM lastFM;
        lastFM.GetGenres(album, artist, tags);
    });
    if (!ShowGenreChoices(cGenreA, sDefaultGenreA, choice, tags))
        MessageBoxQuestion(Tr("Leider konnten keine Genre-Informationen gefunden werden!"), TQuestionKind::Information, {qbOK});
}

void TFillTagsForm::sbSearchYearClick()
{
    // After an earlier search the combo box is still open: its first entry is the value from
    // before, its current text what the user picked since. Without it both are simply the text of
    // the line edit.
    const QString previous = cYearA->isVisible() && cYearA->count() > 0 ? cYearA->itemText(0) : sDefaultYearA->text();
    const QString chosen = cYearA->isVisible() ? cYearA->currentText() : previous;
    // The pick goes into the line edit before the combo box is hidden, so each early return below
    // leaves the chosen value visible and in force.
    sDefaultYearA->setText(chosen);
    cYearA->hide();
    if (m_updater->CommonAlbumID == -1)
        return;
    QString artist, album;
    bool sampler = false;
    RunLogged([&] {
        if (m_updater->CommonArtistID != -1)
            GetArtistName(m_updater->CommonArtistID, artist);
        GetAlbumNameAndSampler(m_updater->CommonAlbumID, sampler, album);
    });
    double date = 0;
    if (auto lookup = LookupFactory ? LookupFactory() : nullptr) {
        RunLogged([&] { date = lookup->DetermineYear(album, artist); });
        // The album's release date is asked for only when DetermineYear gave nothing.
        if (date == 0)
            RunLogged([&] {
                if (auto info = lookup->AlbumInfo(album, artist))
                    date = info->ReleaseDate;
            });
    }
    // A date is a count of days here; 0 is the start value when nothing was found, and anything up
    // to 10 is treated the same way.
    if (date <= 10) {
        MessageBoxQuestion(Tr("Leider konnte keine Jahr-Information gefunden werden!"), TQuestionKind::Information, {qbOK});
        return;
    }
    const QString found = QString::number(YearOfDate(date));
    // Nothing new to offer: the line edit already shows this year and the combo box stays hidden.
    if (found.compare(sDefaultYearA->text().trimmed(), Qt::CaseInsensitive) == 0) {
        sDefaultYearA->setFocus();
        return;
    }
    // Example: the field holds 1999 and 2001 is found, so the list is 1999, 2001. If the user
    // picks 2001 and the next search finds 2003, the list becomes 2001, 1999, 2003. The first
    // entry is selected, so a found year takes effect only when the user picks it.
    cYearA->clear();
    if (chosen != previous && !chosen.isEmpty())
        cYearA->addItem(chosen);
    cYearA->addItem(previous);
    cYearA->addItem(found);
    cYearA->setCurrentIndex(0);
    cYearA->show();
    cYearA->raise();
    cYearA->setFocus();
}

// Closing during a run asks for a stop just as the cancel button does. btnOKClick is then still on
// the call stack and goes on using the widgets after Execute returns, so the form must not be
// destroyed before that.
void TFillTagsForm::closeEvent(QCloseEvent* e)
{
    SaveSettings();
    if (!Idle) {
        Cancelled = true;
        m_updater->Cancel();
    }
    TDialogBaseForm::closeEvent(e);
}

// The shortcuts click the buttons, so they obey the same enabled state; with a button disabled the
// key goes on to the base class.
void TFillTagsForm::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() & Qt::ControlModifier) {
        if (e->key() == Qt::Key_G && sbSearchGenreLastFM->isEnabled()) {
            sbSearchGenreLastFM->click();
            return;
        }
        if (e->key() == Qt::Key_R && sbSearchYear->isEnabled()) {
            sbSearchYear->click();
            return;
        }
    }
    TDialogBaseForm::keyPressEvent(e);
}

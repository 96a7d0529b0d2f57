/*
 * Shows the file data and tags of one or more titles and passes the user's edits to a
 * TTitleProperties object, which holds the values, the red marks and the change state. Data flows
 * in through SetTrack and then AddTrack for further titles; Show copies the merged result into the
 * controls. Edits flow back through signal handlers that also clear the red mark. Closing without
 * OK asks about saving if that object reports changes. The form itself writes nothing to a file or
 * library.
 */
#include "editing/ui/TitlePropertiesForm.h"
#include "analysis/ui/ShowSpectrumForm.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/ui/HelpTopics.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace {
const TTranslator Tr("TTitlePropertiesForm");

// The normal colour comes from the palette passed in, not from the widget's own, which may already
// be red from an earlier call.
void Red(QWidget* w, bool red, const QPalette& normal)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, red ? QColor(Qt::red) : normal.color(QPalette::Text));
    w->setPalette(p);
}
} // namespace

TTitlePropertiesForm::TTitlePropertiesForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDesignedDialog(this, 520, 586);
    setSizeGripEnabled(true);
    lblDialog->setText(Tr("Titel Eigenschaften"));
    lblDialogDescription->setText(Tr("Hier werden Ihnen zusätzliche Informationen zu den gewählten Titeln angezeigt.  Zum Editieren von Interpret und "
                                     "Album benutzen Sie bitte das Kontextmenü \"Verschieben in...\". Der Albuminterpret kann in den "
                                     "Albumeigenschaften editiert werden."));
    auto group = [this](const QString& title, int y, int h) {
        auto* g = new QGroupBox(title, this);
        g->setGeometry(8, y, 504, h);
        return g;
    };
    // Places a label 90 wide at x and its edit at x + 92: with x = 250 the edit starts at 342.
    // Coordinates are relative to the group box.
    auto field = [](QWidget* parent, const char* obj, const QString& label, int x, int y, int w, bool readOnly) {
        auto* l = new QLabel(label, parent);
        l->setGeometry(x, y + 2, 90, 17);
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(obj));
        e->setGeometry(x + 92, y, w, 21);
        e->setReadOnly(readOnly);
        return e;
    };
    QGroupBox* info = group(Tr("Dateiinformationen"), 74, 156);
    sDuration = field(info, "sDuration", Tr("Dauer"), 8, 20, 140, true);
    sBitrate = field(info, "sBitrate", Tr("Bitrate"), 250, 20, 150, true);
    sStereomode = field(info, "sStereomode", Tr("Stereomode"), 8, 46, 140, true);
    sSamplerate = field(info, "sSamplerate", Tr("Samplerate"), 250, 46, 150, true);
    sFileSize = field(info, "sFileSize", Tr("Größe"), 8, 72, 140, true);
    sChangedTS = field(info, "sChangedTS", Tr("Geändert am"), 250, 72, 150, true);
    // Names and folders are long: each has a row of its own.
    sFileNameA = field(info, "sFileNameA", Tr("Dateiname"), 8, 98, 388, true);
    // The edit runs from 100 to 460, which leaves room for the folder button at 465.
    sFolderNameA = field(info, "sFolderNameA", Tr("Verzeichnis"), 8, 124, 360, true);
    SpeedButton1 = new QToolButton(info);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(Tr("Verzeichnis im Explorer öffnen"));
    SpeedButton1->setGeometry(465, 123, 23, 22);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    QGroupBox* tags = group(Tr("Standard Tags"), 234, 132);
    sArtistA = field(tags, "sArtistA", Tr("Interpret"), 8, 20, 150, true);
    sAlbumA = field(tags, "sAlbumA", Tr("Album"), 250, 20, 150, true);
    sTitleA = field(tags, "sTitleA", Tr("Titel"), 8, 46, 150, false);
    sTrackNumberA = field(tags, "sTrackNumberA", Tr("Nummer"), 250, 46, 60, false);
    sGenreA = field(tags, "sGenreA", Tr("Genre"), 8, 72, 150, false);
    sYearA = field(tags, "sYearA", Tr("Jahr / Orig."), 250, 72, 60, false);
    // Built by hand because it shares the label "Jahr / Orig." with the year field. That one ends
    // at 250 + 92 + 60 = 402, so this starts 8 further right.
    sOrgYearA = new QLineEdit(tags);
    sOrgYearA->setObjectName(QStringLiteral("sOrgYearA"));
    sOrgYearA->setGeometry(410, 72, 60, 21);
    auto* lr = new QLabel(Tr("Bewertung"), tags);
    lr->setGeometry(8, 100, 90, 17);
    jvCBA = new QComboBox(tags);
    jvCBA->setObjectName(QStringLiteral("jvCBA"));
    jvCBA->setGeometry(100, 98, 150, 22);
    // Eleven entries, 0 to 10. The combo index itself is passed to SetRatingEntry and set from
    // RatingEntry, so entries must not be sorted, inserted or left out.
    for (int i = 0; i <= 10; ++i)
        jvCBA->addItem(TTitleProperties::RatingEntryText(i));
    QGroupBox* ext = group(Tr("Erweiterte Tags"), 370, 74);
    sComposerA = field(ext, "sComposerA", Tr("Komponist"), 8, 20, 150, false);
    sConductorA = field(ext, "sConductorA", Tr("Dirigent"), 250, 20, 150, false);
    sOrchestraA = field(ext, "sOrchestraA", Tr("Orchester"), 8, 46, 150, false);
    QGroupBox* comment = group(Tr("Kommentar"), 448, 80);
    mCommentA = new QPlainTextEdit(comment);
    mCommentA->setObjectName(QStringLiteral("mCommentA"));
    mCommentA->setGeometry(8, 18, 488, 54);
    // Both buttons share the parent of btnOK, so FormShow can align them by its coordinates.
    Button1 = new QPushButton(Tr("Frequenzspektrum..."), btnOK->parentWidget());
    Button1->setObjectName(QStringLiteral("Button1"));
    btHelp = new QPushButton(Tr("Hilfe"), btnOK->parentWidget());
    btHelp->setObjectName(QStringLiteral("btHelp"));
    connect(btHelp, &QPushButton::clicked, this, [] { RunLogged([] { ShowHelpTopic(QStringLiteral("properties.htm")); }); });
    // Connects the editable line edits; artist and album are read-only and therefore absent. Edit
    // must return a widget for each entry, since the result is used unchecked. textEdited fires
    // for user input but not for setText, so Show does not register as an edit.
    for (TTitleProperties::Field f : {TTitleProperties::fTitle, TTitleProperties::fTrack, TTitleProperties::fGenre, TTitleProperties::fYear,
                                      TTitleProperties::fOrgYear, TTitleProperties::fComposer, TTitleProperties::fConductor,
                                      TTitleProperties::fOrchestra}) {
        QLineEdit* e = Edit(f);
        connect(e, &QLineEdit::textEdited, this, [this, e, f](const QString& t) {
            m_values.Edit(f, t);
            Red(e, false, palette());
        });
    }
    // QPlainTextEdit has no signal for user input alone. textChanged also fires when Show fills
    // the box, so m_showing has to block it.
    connect(mCommentA, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing)
            return;
        m_values.Edit(TTitleProperties::fComment, mCommentA->toPlainText());
        Red(mCommentA, false, palette());
    });
    // activated is sent when the user picks an entry, not by setCurrentIndex, so no guard is
    // needed.
    connect(jvCBA, &QComboBox::activated, this, [this](int i) {
        m_values.SetRatingEntry(i);
        Red(jvCBA, false, palette());
    });
    connect(Button1, &QPushButton::clicked, this, [this] { OpenSpectrum(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        const QString folder = sFolderNameA->text().trimmed();
        if (folder.isEmpty())
            return;
        // Checked first so that a folder that has gone gives a clear message instead of a failed
        // open request.
        if (!QFileInfo(folder).isDir()) {
            MessageBoxQuestion(Tr("Das Verzeichnis \"%1\" kann nicht gefunden werden.").arg(folder), TQuestionKind::Error, {qbOK});
            return;
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
}

// Opens the spectrum for the reference title's file and returns null if it has no file name. No
// owner is passed: the window's life ends when it is closed, not with this dialog.
QWidget* TTitlePropertiesForm::OpenSpectrum()
{
    const QString file = m_values.Reference.FileName;
    if (file.isEmpty())
        return nullptr;
    // The window frees itself when closed, also when the file is missing
    // (it says so first).
    auto* f = CreateMmkForm<TShowSpectrumForm>(nullptr);
    // Must be set before ShowFile, which may already close the window.
    f->setAttribute(Qt::WA_DeleteOnClose);
    m_spectrum = f;
    f->show();
    f->ShowFile(file, 1, false);
    return m_spectrum;
}

// Maps a field to its line edit. Fields without one, such as the comment, give null, so loops over
// all fields must check the result.
QLineEdit* TTitlePropertiesForm::Edit(TTitleProperties::Field f) const
{
    switch (f) {
    case TTitleProperties::fTitle: return sTitleA;
    case TTitleProperties::fTrack: return sTrackNumberA;
    case TTitleProperties::fGenre: return sGenreA;
    case TTitleProperties::fYear: return sYearA;
    case TTitleProperties::fOrgYear: return sOrgYearA;
    case TTitleProperties::fOrchestra: return sOrchestraA;
    case TTitleProperties::fComposer: return sComposerA;
    case TTitleProperties::fConductor: return sConductorA;
    case TTitleProperties::fArtist: return sArtistA;
    case TTitleProperties::fAlbum: return sAlbumA;
    default: return nullptr;
    }
}

// Overwrites the controls with the state in m_values; call it after changing that object. Typed
// text survives because the handlers have already stored it there.
void TTitlePropertiesForm::Show()
{
    m_showing = true;
    // The comment falls out of this loop, since Edit returns null for it, and is filled separately
    // below.
    for (int f = 0; f < TTitleProperties::FieldCount; ++f) {
        if (QLineEdit* e = Edit(TTitleProperties::Field(f))) {
            e->setText(m_values.Fields[f].Text);
            Red(e, m_values.Fields[f].Red, palette());
        }
    }
    // The order must match the indices of m_values.Infos, as texts and marks are assigned by
    // position.
    QLineEdit* const infos[TTitleProperties::InfoCount] = {sDuration, sBitrate, sStereomode, sSamplerate};
    for (int i = 0; i < TTitleProperties::InfoCount; ++i) {
        infos[i]->setText(m_values.Infos[i].Text);
        // Shows the start of a text too long for the field.
        infos[i]->setCursorPosition(0);
        Red(infos[i], m_values.Infos[i].Red, palette());
    }
    mCommentA->setPlainText(m_values.Fields[TTitleProperties::fComment].Text);
    Red(mCommentA, m_values.Fields[TTitleProperties::fComment].Red, palette());
    jvCBA->setCurrentIndex(m_values.RatingEntry);
    Red(jvCBA, m_values.RatingRed, palette());
    m_showing = false;
}

// Sets the first title, including the file fields. "C:/Music/a.mp3" becomes the name "a.mp3" and
// the folder "C:/Music/".
void TTitlePropertiesForm::SetTrack(const TTitleValues& v)
{
    m_values.SetTrack(v);
    const QFileInfo fi(v.FileName);
    sFileNameA->setText(fi.fileName());
    sFolderNameA->setText(fi.path().isEmpty() ? QString() : fi.path() + QLatin1Char('/'));
    // Size and date need the file on disk; if it is missing, both fields keep what they had.
    if (fi.exists()) {
        sFileSize->setText(QLocale().toString(fi.size()) + QStringLiteral(" Bytes"));
        sFileSize->setToolTip(FormatFileSize(true, fi.size()));
        sChangedTS->setText(QLocale().toString(fi.lastModified(), QLocale::ShortFormat));
    }
    Show();
}

// Adds another title to the merged values. The file name, folder, size and date stay those of the
// title given to SetTrack.
void TTitlePropertiesForm::AddTrack(const TTitleValues& v)
{
    m_values.AddTrack(v);
    Show();
}

// Gives callers write access; changes made through it appear after the next Show.
TTitleProperties& TTitlePropertiesForm::Values() { return m_values; }

// Makes room for a description that wraps to more lines than the header was designed for. If the
// text needs 52 pixels and the label has 39, everything between header and bottom bevel moves down
// by 13 and the header panels grow by the same amount.
void TTitlePropertiesForm::growHeaderToDescription()
{
    QLabel* d = lblDialogDescription;
    const int lack = d->heightForWidth(d->width()) - d->height();
    if (lack <= 0)
        return;
    QWidget* outer = Header.PanelHeaderOuter;
    QList<QWidget*> below;
    // Collects direct children lying wholly between the header and the bottom bevel; separate
    // windows and the button area stay out. This must happen before the header grows, since the
    // test uses its old height.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w != outer && w->y() >= outer->height()
                                                   && w->geometry().bottom() < bvlBottom->y())
            below << w;
    int lowest = 0;
    for (QWidget* w : std::as_const(below)) {
        w->move(w->x(), w->y() + lack);
        lowest = qMax(lowest, w->geometry().bottom());
    }
    outer->resize(outer->width(), outer->height() + lack);
    Header.pnlDialog->resize(Header.pnlDialog->width(), Header.pnlDialog->height() + lack);
    Header.bvlTop->move(Header.bvlTop->x(), Header.bvlTop->y() + lack);
    // The window grows as far as the fields need (a stored size may have
    // the room already); the buttons follow its bottom by themselves.
    const int need = lowest + 1 + MulDiv(8, GetFormPixelsPerInch(this), 96) + (height() - bvlBottom->y());
    // With the lowest field ending at 540, a gap of 8 at 96 dpi and 58 pixels below the bevel,
    // need is 540 + 1 + 8 + 58 = 607, so a window 586 high grows to 607. A taller one keeps its
    // size.
    if (height() < need)
        resize(width(), need);
    // Has to follow the moves and the resize, so that the new positions are the ones recorded.
    RecordAnchorDistances(this);
}

// The header is adjusted before the OK button's position is read, because growing the window can
// move that button. The caption is taken here, so titles should be set before the form is shown.
void TTitlePropertiesForm::FormShow()
{
    TDialogBaseForm::FormShow();
    growHeaderToDescription();
    const QRect ok = btnOK->geometry();
    Button1->setGeometry(100, ok.top(), 170, ok.height());
    btHelp->setGeometry(16, ok.top(), 75, ok.height());
    setWindowTitle(m_values.Caption());
}

void TTitlePropertiesForm::reject()
{
    // The rating is tracked apart from the text fields, so both have to be asked.
    if (m_values.IsModified() || m_values.RatingChanged()) {
        const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
        if (answer == qbCancel)
            return;
        if (answer == qbYes) {
            accept();
            return;
        }
        // Discarding ends the dialog with qbNo as its result, whereas closing without changes goes
        // through the base class. Yes takes the normal accept path, and Cancel keeps the dialog
        // open with its edits.
        done(qbNo);
        return;
    }
    TDialogBaseForm::reject();
}

#include "editing/ui/AlbumPropertiesForm.h"
#include "core/Translator.h"
#include "editing/ui/GenreChoice.h"
#include "core/ui/FormScaling.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/ui/HelpTopics.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "editing/PropertyWebPages.h"
#include "editing/UpdateGenreYear.h"
#include "player/LastFM.h"
#include "database/ThreadQuery.h"
#include "import/Merge.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
const TTranslator Tr("TAlbumPropertiesForm");
}

TAlbumPropertiesForm::TAlbumPropertiesForm(QWidget* parent, const QString& name)
    : TDialogBaseForm(parent, name), m_merge(std::make_unique<TMerge>())
{
    m_album = std::make_unique<TAlbumProperties>(*m_merge);
    LookupFactory = CreateOnlineGenreYearLookup;
    WebPages = std::make_unique<TPropertyWebPages>();
    ResizeDesignedDialog(this, 444, 470);
    setSizeGripEnabled(true);
    lblDialog->setText(Tr("Album-Eigenschaften"));
    lblDialogDescription->setText(Tr("Sie können das Album umbenennen. Zusätzlich werden weitere Informationen zum ausgewählten Album angezeigt. "));
    auto label = [this](const QString& text, int x, int y, int w = 120) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 17);
        return l;
    };
    auto edit = [this](const char* obj, int x, int y, int w) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(obj));
        e->setGeometry(x, y, w, 21);
        return e;
    };
    auto tool = [this](const char* obj, const QString& hint, int x, int y) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(obj));
        b->setToolTip(hint);
        b->setText(QStringLiteral("…"));
        b->setGeometry(x, y, 23, 22);
        return b;
    };
    lName = label(Tr("Albumname"), 16, 80);
    sNameA = edit("sNameA", 130, 78, 270);
    label(Tr("Anzahl Titel:"), 16, 108);
    lTrackCount = label(QString(), 130, 108, 200);
    lTrackCount->setObjectName(QStringLiteral("lTrackCount"));
    label(Tr("Spieldauer:"), 16, 126);
    lTrackDuration = label(QString(), 130, 126, 200);
    lTrackDuration->setObjectName(QStringLiteral("lTrackDuration"));
    label(Tr("Größe:"), 16, 144);
    lTrackSize = label(QString(), 130, 144, 200);
    lTrackSize->setObjectName(QStringLiteral("lTrackSize"));
    lDisc = label(Tr("CD-Nummer"), 16, 170);
    cmbDiscNumber = new QComboBox(this);
    cmbDiscNumber->setObjectName(QStringLiteral("cmbDiscNumber"));
    cmbDiscNumber->setGeometry(130, 168, 110, 22);
    lAlbumArtist = label(Tr("Albuminterpret"), 16, 198);
    sAlbumArtistA = edit("sAlbumArtistA", 130, 196, 246);
    btResetAlbumArtist = tool("btResetAlbumArtist", Tr("Automatisch"), 378, 195);
    lYear = label(Tr("Jahr (alle Titel)"), 16, 226);
    sYearA = edit("sYearA", 130, 224, 70);
    lOrgYear = label(Tr("Org. Jahr "), 210, 226, 70);
    sOrgYearA = edit("sOrgYearA", 280, 224, 70);
    sbSearchYear = tool("sbSearchYear", Tr("Jahr bei last.fm suchen... (Strg+R)"), 378, 223);
    lGenre = label(Tr("Genre"), 16, 254);
    sGenreA = edit("sGenreA", 130, 252, 246);
    sbSearchGenreLastFM = tool("sbSearchGenreLastFM", Tr("Genre bei last.fm suchen... (Strg+G)"), 378, 251);
    cYearA = new QComboBox(this);
    cYearA->setObjectName(QStringLiteral("cYearA"));
    cYearA->hide();
    cGenreA = new QComboBox(this);
    cGenreA->setObjectName(QStringLiteral("cGenreA"));
    cGenreA->hide();
    lComment = label(Tr("Kommentar zum Album (wird nicht in die ID-Tags geschrieben!)"), 16, 282, 400);
    mCommentA = new QPlainTextEdit(this);
    mCommentA->setObjectName(QStringLiteral("mCommentA"));
    mCommentA->setGeometry(16, 300, 410, 60);
    cReviewedA = new QCheckBox(Tr("Überprüft"), this);
    cReviewedA->setObjectName(QStringLiteral("cReviewedA"));
    cReviewedA->setGeometry(16, 368, 110, 20);
    cCompleteA = new QCheckBox(Tr("Vollständig"), this);
    cCompleteA->setObjectName(QStringLiteral("cCompleteA"));
    cCompleteA->setGeometry(130, 368, 110, 20);
    cMbIdA = new QCheckBox(Tr("MusicBrainz Ids"), this);
    cMbIdA->setObjectName(QStringLiteral("cMbIdA"));
    cMbIdA->setGeometry(250, 368, 130, 20);
    cMbIdA->setEnabled(false);
    lAmbiguous = label(Tr("(mehrdeutig)"), 370, 368, 70);
    lAmbiguous->setObjectName(QStringLiteral("lAmbiguous"));
    lAmbiguous->hide();
    sbEditAlbumCover = tool("sbEditAlbumCover", Tr("Eingebettete Bilder bearbeiten..."), 16, 396);
    sbSearchLastFM = tool("sbSearchLastFM", Tr("Album bei last.fm suchen... (F3)"), 44, 396);
    sbSearchDiscogs = tool("sbSearchDiscogs", Tr("Album bei discogs suchen... (Umsch+F3)"), 72, 396);
    btnApply = new QPushButton(Tr("Übernehmen"), btnOK->parentWidget());
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btHelp = new QPushButton(Tr("Hilfe"), btnOK->parentWidget());
    btHelp->setObjectName(QStringLiteral("btHelp"));
    connect(btHelp, &QPushButton::clicked, this, [] { RunLogged([] { ShowHelpTopic(QStringLiteral("properties.htm")); }); });
    connect(sNameA, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    connect(sNameA, &QLineEdit::editingFinished, this, [this] {
        CheckName();
        const QString disc = TMerge::GetDiscSuffix(sNameA->text(), true);
        if (!disc.isEmpty() && TMerge::IsDiscToken(disc)) {
            const int n = TMerge::GetDiscNumberFromText(disc);
            if (n > 0 && n < 100)
                cmbDiscNumber->setCurrentIndex(n);
        }
    });
    connect(sAlbumArtistA, &QLineEdit::textEdited, this, [this] { SetModified(true); });
    for (QLineEdit* e : {sYearA, sOrgYearA, sGenreA})
        connect(e, &QLineEdit::textEdited, this, [this, e] {
            SetModified(true);
            SetRed(e, false);
        });
    connect(mCommentA, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            SetModified(true);
    });
    connect(cmbDiscNumber, &QComboBox::activated, this, [this](int index) {
        sNameA->setText(TAlbumProperties::NameWithDisc(sNameA->text(), index));
        SetModified(true);
    });
    connect(cReviewedA, &QCheckBox::clicked, this, [this] {
        if (!cReviewedA->isChecked())
            cCompleteA->setChecked(false);
        SetModified(true);
    });
    connect(cCompleteA, &QCheckBox::clicked, this, [this] {
        if (cCompleteA->isChecked())
            cReviewedA->setChecked(true);
        SetModified(true);
    });
    connect(btResetAlbumArtist, &QToolButton::clicked, this, [this] {
        sAlbumArtistA->clear();
        ShowAlbumArtistPlaceholder();
        SetModified(true);
    });
    connect(cYearA, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (cYearA->isVisible())
            sYearA->setText(t);
    });
    connect(cGenreA, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (cGenreA->isVisible())
            sGenreA->setText(t);
    });
    connect(sbEditAlbumCover, &QToolButton::clicked, this, [this] {
        if (EditPictures && EditPictures(m_album->AlbumID))
            PicturesChanged = true;
    });
    connect(btnApply, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(sbSearchGenreLastFM, &QToolButton::clicked, this, [this] { SearchGenre(); });
    connect(sbSearchYear, &QToolButton::clicked, this, [this] { SearchYear(); });
    connect(sbSearchLastFM, &QToolButton::clicked, this, [this] { OpenLastFMPage(); });
    connect(sbSearchDiscogs, &QToolButton::clicked, this, [this] { OpenDiscogsPage(); });
    disconnect(btnOK, nullptr, nullptr, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        CheckName();
        if (!m_modified || ApplyChanges())
            accept();
    });
}

TAlbumPropertiesForm::~TAlbumPropertiesForm()
{
    // A terminated query never calls its handler.
    if (m_sums)
        m_sums->Terminate();
}

void TAlbumPropertiesForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(90);
    const QRect ok = btnOK->geometry();
    btnApply->setGeometry(ok.left() - 90, ok.top(), 85, ok.height());
    btHelp->setGeometry(16, ok.top(), 75, ok.height());
    cGenreA->setGeometry(sGenreA->geometry());
    cYearA->setGeometry(sYearA->geometry());
    sNameA->clear();
    sNameA->setReadOnly(true);
    btnOK->setEnabled(false);
    for (QLabel* l : {lTrackCount, lTrackDuration, lTrackSize})
        l->setText(Tr("wird berechnet..."));
    SetItemName(QString());
    cmbDiscNumber->addItem(Tr("(Einzel-CD)"));
    for (int i = 1; i <= 99; ++i)
        cmbDiscNumber->addItem(QString::number(i));
    SetModified(false);
}

void TAlbumPropertiesForm::SetModified(bool m)
{
    m_modified = m && !LibraryReadOnlyMode();
    btnApply->setEnabled(m_modified);
}

void TAlbumPropertiesForm::SetItemName(const QString& name)
{
    m_itemName = name;
    setWindowTitle(Tr("Eigenschaften von %1").arg(name));
    if (!name.isEmpty())
        sNameA->setText(name);
}

void TAlbumPropertiesForm::SetRed(QLineEdit* e, bool red)
{
    e->setProperty("mixed", red);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Text, red ? QColor(Qt::red) : palette().color(QPalette::Text));
    e->setPalette(pal);
}

bool TAlbumPropertiesForm::IsRed(QLineEdit* e) { return e->property("mixed").toBool(); }

void TAlbumPropertiesForm::ShowAlbumArtistPlaceholder()
{
    // An empty album artist shows the grey italic placeholder, never stored.
    sAlbumArtistA->setPlaceholderText(Tr("<Automatisch>"));
    QFont f = sAlbumArtistA->font();
    f.setItalic(sAlbumArtistA->text().isEmpty());
    sAlbumArtistA->setFont(f);
}

void TAlbumPropertiesForm::SearchGenre()
{
    const TGenreChoice choice = BeginGenreChoice(cGenreA, sGenreA);
    QString artist;
    if (m_album->ArtistID != -1)
        RunLogged([&] { GetArtistName(m_album->ArtistID, artist); });
    TTagCountList tags;
    if (LookupFactory)
        RunLogged([&] {
            TLastFM lastFM;
            lastFM.GetGenres(m_album->Name, artist, tags, QByteArray(), m_album->MBID.toUtf8());
        });
    if (!ShowGenreChoices(cGenreA, sGenreA, choice, tags))
        MessageBoxQuestion(Tr("Leider konnten keine Genre-Informationen gefunden werden!"), TQuestionKind::Information, {qbOK});
}

void TAlbumPropertiesForm::OpenLastFMPage()
{
    if (!WebPages)
        return;
    QString artist;
    if (m_album->ArtistID != -1)
        RunLogged([&] { GetArtistName(m_album->ArtistID, artist); });
    WebPages->OpenLastFM(artist, m_album->Name);
}

void TAlbumPropertiesForm::OpenDiscogsPage()
{
    if (!WebPages)
        return;
    QString artist;
    if (m_album->ArtistID != -1)
        RunLogged([&] { GetArtistName(m_album->ArtistID, artist); });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WebPages->OpenDiscogsAlbum(m_album->DGID, artist, m_album->Name);
    QApplication::restoreOverrideCursor();
    if (!WebPages->Message.isEmpty())
        MessageBoxQuestion(WebPages->Message, TQuestionKind::Information, {qbOK});
}

void TAlbumPropertiesForm::SearchYear()
{
    cYearA->hide();
    QString artist;
    if (m_album->ArtistID != -1)
        RunLogged([&] { GetArtistName(m_album->ArtistID, artist); });
    double date = 0;
    if (auto lookup = LookupFactory ? LookupFactory() : nullptr) {
        RunLogged([&] { date = lookup->DetermineYear(m_album->Name, artist); });
        if (date <= 0)
            RunLogged([&] {
                if (auto info = lookup->AlbumInfo(m_album->Name, artist); info && info->ReleaseDate > 10)
                    date = info->ReleaseDate;
            });
    }
    if (date <= 10) {
        MessageBoxQuestion(Tr("Leider konnte keine Jahr-Information gefunden werden!"), TQuestionKind::Information, {qbOK});
        return;
    }
    const QString found = QString::number(YearOfDate(date));
    if (found.compare(sYearA->text().trimmed(), Qt::CaseInsensitive) == 0) {
        sYearA->setFocus();
        return;
    }
    cYearA->clear();
    cYearA->addItems({sYearA->text(), found});
    cYearA->setCurrentIndex(0);
    cYearA->show();
    cYearA->raise();
    cYearA->setFocus();
}

void TAlbumPropertiesForm::LoadAlbum(int albumId, int libraryId)
{
    m_loading = true;
    TAlbumProperties& a = *m_album;
    a.Load(albumId, libraryId);
    mCommentA->setPlainText(a.Comment);
    sAlbumArtistA->setText(a.AlbumArtist);
    ShowAlbumArtistPlaceholder();
    cReviewedA->setChecked(a.Reviewed);
    cCompleteA->setChecked(a.Complete);
    cMbIdA->setChecked(!a.MBID.isEmpty() || !a.DGID.isEmpty());
    lAmbiguous->setVisible(a.Ambiguous);
    cmbDiscNumber->setCurrentIndex(a.DiscEntry);
    sNameA->setText(a.Name);
    sYearA->setText(a.Year.Text);
    SetRed(sYearA, a.Year.Red);
    sOrgYearA->setText(a.OrgYear.Text);
    SetRed(sOrgYearA, a.OrgYear.Red);
    sGenreA->setText(a.Genre.Text);
    SetRed(sGenreA, a.Genre.Red);
    StartSums();
    Loaded = true;
    m_loading = false;
    SetModified(false);
    RefreshNeeded = false;
}

QString TAlbumPropertiesForm::SumsSQL() const { return m_album->SumsSQL(); }

void TAlbumPropertiesForm::StartSums()
{
    if (m_sums)
        m_sums->Terminate();
    m_sums = TDBThreadQuery::Create(SumsSQL(), [this](TDBThreadQuery* q) {
        m_sums = nullptr;
        OnGetSums(q->Query(), q->RowCount);
    });
}

void TAlbumPropertiesForm::RunSumsNow()
{
    if (m_sums) {
        m_sums->Terminate();
        m_sums = nullptr;
    }
    auto q = OpenQuery(TQueryMode::ReadOnly, SumsSQL());
    OnGetSums(q.get(), q->RecordCount());
}

void TAlbumPropertiesForm::OnGetSums(TDebugAdoQuery* q, int rowCount)
{
    TPropertySums s;
    if (q && rowCount > 0)
        s = TAlbumProperties::ReadSums(*q);
    lTrackCount->setText(QLocale().toString(s.TrackCount));
    lTrackDuration->setText(FormatDaysAndTime(s.Duration));
    lTrackSize->setText(FormatFileSize(true, s.Size));
    // The album keeps the name of its own row (a filtered sum has none).
    SetItemName(s.ItemName.isEmpty() ? m_album->Name : s.ItemName);
    if (!LibraryReadOnlyMode()) {
        btnOK->setEnabled(true);
        sNameA->setReadOnly(false);
        mCommentA->setReadOnly(false);
    }
    SetModified(false);
    RefreshNeeded = false;
}

void TAlbumPropertiesForm::CheckName()
{
    if (sNameA->text().trimmed().isEmpty() && !sNameA->isReadOnly()) {
        sNameA->setText(Tr("Unbekanntes Album"));
        SetModified(true);
    }
}

bool TAlbumPropertiesForm::ApplyChanges()
{
    TAlbumProperties& a = *m_album;
    a.Name = sNameA->text();
    a.Comment = mCommentA->toPlainText();
    a.Reviewed = cReviewedA->isChecked();
    a.Complete = cCompleteA->isChecked();
    a.AlbumArtist = sAlbumArtistA->text();
    a.Year.Text = sYearA->text();
    a.Year.Red = IsRed(sYearA);
    a.OrgYear.Text = sOrgYearA->text();
    a.OrgYear.Red = IsRed(sOrgYearA);
    a.Genre.Text = sGenreA->text();
    a.Genre.Red = IsRed(sGenreA);
    try {
        a.Apply();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    RefreshNeeded = true;
    SetModified(false);
    return true;
}

void TAlbumPropertiesForm::reject()
{
    if (m_modified) {
        const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
        if (answer == qbCancel || (answer == qbYes && !ApplyChanges()))
            return;
        if (answer == qbNo)
            SetModified(false);
    }
    TDialogBaseForm::reject();
}

void TAlbumPropertiesForm::keyPressEvent(QKeyEvent* e)
{
    auto click = [](QToolButton* b) {
        if (b->isVisible() && b->isEnabled()) {
            b->click();
            return true;
        }
        return false;
    };
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_G && click(sbSearchGenreLastFM))
        return;
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_R && click(sbSearchYear))
        return;
    if (e->key() == Qt::Key_F3 && click((e->modifiers() & Qt::ShiftModifier) ? sbSearchDiscogs : sbSearchLastFM))
        return;
    TDialogBaseForm::keyPressEvent(e);
}

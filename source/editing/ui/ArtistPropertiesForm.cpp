#include "editing/ui/ArtistPropertiesForm.h"

#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "database/Query.h"
#include "editing/PropertyWebPages.h"
#include "database/TagSupport.h"
#include "database/ThreadQuery.h"
#include "import/Merge.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {
const TTranslator Tr("TArtistPropertiesForm");
}

TArtistPropertiesForm::TArtistPropertiesForm(QWidget* parent, const QString& name) : TAlbumPropertiesForm(parent, name)
{
    m_artist = std::make_unique<TArtistProperties>(*m_merge);
    lblDialog->setText(Tr("Interpret-Eigenschaften"));
    lblDialogDescription->setText(Tr("Sie können den Interpreten umbenennen. Zusätzlich werden weitere Informationen zum ausgewählten Interpreten angezeigt. "));
    lName->setText(Tr("Interpret"));
    lGenre->setText(Tr("Standard-Genre"));
    lComment->setText(Tr("Kommentar zum Interpret (wird nicht in die ID-Tags geschrieben!)"));
    sbSearchLastFM->setToolTip(Tr("Interpret bei last.fm suchen... (F3)"));
    sbSearchDiscogs->setToolTip(Tr("Interpret bei Discogs suchen... (Umsch+F3)"));
    Label5 = new QLabel(Tr("Anzahl Alben:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(16, 162, 110, 17);
    lAlbumCount = new QLabel(this);
    lAlbumCount->setObjectName(QStringLiteral("lAlbumCount"));
    lAlbumCount->setGeometry(130, 162, 250, 17);
    cForceGenre = new QCheckBox(Tr("Für alle Titel des Interpreten immer genau dieses Genre verwenden"), this);
    cForceGenre->setObjectName(QStringLiteral("cForceGenre"));
    cForceGenre->setGeometry(16, 196, 420, 20);
    cForceSampler = new QCheckBox(Tr("Auch in Compilations immer dieses Genre übernehmen"), this);
    cForceSampler->setObjectName(QStringLiteral("cForceSampler"));
    cForceSampler->setGeometry(32, 218, 400, 20);
    lLibrary = new QLabel(Tr("Neue Titel dieses Interpreten automatisch in Bibliothek hinzufügen:"), this);
    lLibrary->setGeometry(16, 396, 420, 17);
    cLibraryA = new QComboBox(this);
    cLibraryA->setObjectName(QStringLiteral("cLibraryA"));
    cLibraryA->setGeometry(16, 414, 250, 22);
    for (QWidget* w : std::initializer_list<QWidget*>{lDisc, cmbDiscNumber, lYear, sYearA, lOrgYear, sOrgYearA, lAlbumArtist, sAlbumArtistA,
                                                      btResetAlbumArtist, cCompleteA, sbEditAlbumCover, sbSearchYear})
        w->setVisible(false);
    // Genre moves up to where the year was.
    lGenre->move(16, 250);
    sGenreA->move(130, 248);
    sbSearchGenreLastFM->move(378, 247);
    connect(cForceGenre, &QCheckBox::clicked, this, [this] {
        if (!cForceGenre->isChecked())
            cForceSampler->setChecked(false);
        SetModified(true);
    });
    connect(cForceSampler, &QCheckBox::clicked, this, [this] {
        cForceGenre->setChecked(cForceGenre->isChecked() || cForceSampler->isChecked());
        SetModified(true);
    });
    connect(cLibraryA, &QComboBox::activated, this, [this] { SetModified(true); });
}

void TArtistPropertiesForm::OpenLastFMPage()
{
    if (WebPages)
        WebPages->OpenLastFM(m_artist->Name, QString());
}

void TArtistPropertiesForm::OpenDiscogsPage()
{
    if (!WebPages)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WebPages->OpenDiscogsArtist(m_artist->DGID, m_artist->Name);
    QApplication::restoreOverrideCursor();
    if (!WebPages->Message.isEmpty())
        MessageBoxQuestion(WebPages->Message, TQuestionKind::Information, {qbOK});
}

TArtistPropertiesForm::~TArtistPropertiesForm()
{
    if (m_albumCount)
        m_albumCount->Terminate();
}

void TArtistPropertiesForm::FormCreate()
{
    TAlbumPropertiesForm::FormCreate();
    lAlbumCount->setText(Tr("wird berechnet..."));
    cLibraryA->addItem(Tr("(keine)"), -1);
    RunLogged([this] {
        TTagList libraries;
        TTagSupport::GetTagList(true, false, libraries);
        for (const auto& t : libraries)
            if (t.Id != 1)
                cLibraryA->addItem(t.Name, t.Id);
    });
    cLibraryA->setCurrentIndex(0);
}

void TArtistPropertiesForm::LoadArtist(int artistId, int folderId, int libraryId)
{
    m_loading = true;
    TArtistProperties& a = *m_artist;
    a.Load(artistId, folderId, libraryId);
    mCommentA->setPlainText(a.Comment);
    sNameA->setText(a.Name);
    sGenreA->setText(a.Genre);
    cForceGenre->setChecked(a.ForceGenre);
    cForceSampler->setChecked(a.ForceSampler);
    cReviewedA->setChecked(a.Reviewed);
    cMbIdA->setChecked(!a.MBID.isEmpty() || !a.DGID.isEmpty());
    lAmbiguous->setVisible(a.Ambiguous);
    const int idx = cLibraryA->findData(a.LibID);
    cLibraryA->setCurrentIndex(idx < 0 ? 0 : idx);
    StartAlbumCount(a.AlbumCountSQL());
    StartSums();
    Loaded = true;
    m_loading = false;
    SetModified(false);
}

QString TArtistPropertiesForm::SumsSQL() const { return m_artist->SumsSQL(); }

void TArtistPropertiesForm::StartAlbumCount(const QString& sql)
{
    if (m_albumCount)
        m_albumCount->Terminate();
    m_albumCount = TDBThreadQuery::Create(sql, [this](TDBThreadQuery* q) {
        m_albumCount = nullptr;
        OnGetAlbumCount(q->Query(), q->RowCount);
    });
}

void TArtistPropertiesForm::RunAlbumCountNow(const QString& sql)
{
    if (m_albumCount) {
        m_albumCount->Terminate();
        m_albumCount = nullptr;
    }
    auto q = OpenQuery(TQueryMode::ReadOnly, sql);
    OnGetAlbumCount(q.get(), q->RecordCount());
}

void TArtistPropertiesForm::OnGetAlbumCount(TDebugAdoQuery* q, int rowCount)
{
    QStringList names;
    if (q && rowCount > 0) {
        const int column = q->FieldCount() > 1 ? 1 : 0;
        for (q->First(); !q->Eof(); q->Next())
            names << q->Fields(column)->AsString();
    }
    lAlbumCount->setText(AlbumCountText(names));
}

void TArtistPropertiesForm::CheckName()
{
    if (sNameA->text().trimmed().isEmpty() && !sNameA->isReadOnly()) {
        sNameA->setText(Tr("Unbekannter Interpret"));
        SetModified(true);
    }
}

bool TArtistPropertiesForm::ApplyChanges()
{
    TArtistProperties& a = *m_artist;
    if (cForceSampler->isChecked())
        cForceGenre->setChecked(true);
    a.Name = sNameA->text();
    a.Genre = sGenreA->text();
    a.Comment = mCommentA->toPlainText();
    a.ForceGenre = cForceGenre->isChecked();
    a.ForceSampler = cForceSampler->isChecked();
    a.Reviewed = cReviewedA->isChecked();
    a.LibID = cLibraryA->currentData().toInt();
    QString refused;
    try {
        refused = a.Apply();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    if (!refused.isEmpty()) {
        MessageBoxQuestion(refused, TQuestionKind::Error, {qbOK});
        return false;
    }
    SetModified(false);
    RefreshNeeded = true;
    return true;
}

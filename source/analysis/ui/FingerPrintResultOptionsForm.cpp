/*
 * Lets the user choose which recognised data go into the library, which rows are processed and
 * where albums and files end up. The constructor builds the controls and fills them from
 * TFPStoredOptions; the caller may then connect a TMerge and set expert mode and filter, which
 * adjust that state. Both album texts are mirrors: the names and the folder id live in
 * m_samplerName, m_samplerName2 and m_samplerFolder, and Options() reads them from there. Closing
 * runs through done(), where store() hands the two default folders to the engine and saves the
 * options.
 */
#include "analysis/ui/FingerPrintResultOptionsForm.h"

#include "analysis/ui/EditAlbumForm.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/WindowHelpers.h"
#include "database/LibraryLists.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "import/Merge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {
const TTranslator Tr("TFingerPrintResultOptionsForm");

// EMelomark brings its message as a QString; for other exceptions the bytes of what() are decoded
// with the local 8-bit encoding.
QString ErrorText(const std::exception& e)
{
    if (const auto* m = dynamic_cast<const EMelomark*>(&e))
        return m->message();
    return QString::fromLocal8Bit(e.what());
}
} // namespace

TFingerPrintResultOptionsForm::TFingerPrintResultOptionsForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("FingerPrintResultOptionsForm"))
{
    setWindowTitle(Tr("Änderungen der Musikerkennung übernehmen"));
    lblDialog->setText(Tr("Änderungen der Musikerkennung übernehmen"));
    lblDialogDescription->setText(Tr("Legen Sie hier fest, welche Teile der erkannten Daten in Ihre Sammlung übernommen werden "
                                     "sollen. Titel, die nicht erkannt wurden, werden nicht verändert."));
    ResizeDesignedDialog(this, 560, 620);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    body->setGeometry(12, DialogHeaderHeight + 8, 536, 500);
    SetAnchors(body, akLeft | akTop | akRight | akBottom);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    auto box = [&](const char* name, const QString& text) {
        auto* b = new QCheckBox(text, body);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cbTitle = box("cbTitle", Tr("Titel übernehmen"));
    cbArtist = box("cbArtist", Tr("Interpret übernehmen"));
    cbAlbum = box("cbAlbum", Tr("Album übernehmen / ändern"));
    v->addWidget(cbTitle);
    v->addWidget(cbArtist);
    v->addWidget(cbAlbum);
    auto* albums = new QGridLayout;
    albums->setContentsMargins(20, 0, 0, 0);
    rbRenA1 = new QRadioButton(Tr("Wie in der Listenansicht ausgewählt"), body);
    rbRenA1->setObjectName(QStringLiteral("rbRenA1"));
    rbRenA2 = new QRadioButton(Tr("Alle Titel in Sammelalbum zum jeweiligen Interpreten"), body);
    rbRenA2->setObjectName(QStringLiteral("rbRenA2"));
    rbRenA3 = new QRadioButton(Tr("Alle Titel in ein gemeinsames Sammelalbum "), body);
    rbRenA3->setObjectName(QStringLiteral("rbRenA3"));
    edSamplerName = new QLineEdit(body);
    edSamplerName->setObjectName(QStringLiteral("edSamplerName"));
    edSamplerName->setReadOnly(true);
    edSamplerName2 = new QLineEdit(body);
    edSamplerName2->setObjectName(QStringLiteral("edSamplerName2"));
    edSamplerName2->setReadOnly(true);
    btnSelectAlbum = new QPushButton(Tr("Album auswählen..."), body);
    btnSelectAlbum->setObjectName(QStringLiteral("btnSelectAlbum"));
    btnSelectFolderAlbum = new QPushButton(Tr("Ordner und Album auswählen..."), body);
    btnSelectFolderAlbum->setObjectName(QStringLiteral("btnSelectFolderAlbum"));
    albums->addWidget(rbRenA1, 0, 0, 1, 3);
    albums->addWidget(rbRenA2, 1, 0);
    albums->addWidget(edSamplerName, 1, 1);
    albums->addWidget(btnSelectAlbum, 1, 2);
    albums->addWidget(rbRenA3, 2, 0);
    albums->addWidget(edSamplerName2, 2, 1);
    albums->addWidget(btnSelectFolderAlbum, 2, 2);
    v->addLayout(albums);
    cbGenre = box("cbGenre", Tr("Genre übernehmen"));
    cbYear = box("cbYear", Tr("Jahr übernehmen"));
    cbTrackNumber = box("cbTrackNumber", Tr("Titel-Nummern übernehmen"));
    v->addWidget(cbGenre);
    v->addWidget(cbYear);
    v->addWidget(cbTrackNumber);
    lblExpertHint = new QLabel(Tr("Hinweis: Eine Zuordnung zu bestimmten Alben ist nur im Expertenmodus verfügbar! Dieser ist "
                                  "auf der Ergebnisseite über das Menü \"Ansicht > Expertenmodus\" aktivierbar."),
                               body);
    lblExpertHint->setObjectName(QStringLiteral("lblExpertHint"));
    lblExpertHint->setWordWrap(true);
    lblExpertHint->hide();
    v->addWidget(lblExpertHint);
    gbRows = new QGroupBox(Tr(" Titel verarbeiten "), body);
    gbRows->setObjectName(QStringLiteral("gbRows"));
    auto* rows = new QVBoxLayout(gbRows);
    // Radio buttons exclude each other among siblings. With gbRows as their parent these three
    // form a group of their own; on body they would uncheck the album choice.
    rbAllRows = new QRadioButton(Tr("Alle angezeigten Titel "), gbRows);
    rbAllRows->setObjectName(QStringLiteral("rbAllRows"));
    rbSelectedRows = new QRadioButton(Tr("Nur markierte Titel"), gbRows);
    rbSelectedRows->setObjectName(QStringLiteral("rbSelectedRows"));
    rbCheckedRows = new QRadioButton(Tr("Alle geprüften (angehakten) Titel"), gbRows);
    rbCheckedRows->setObjectName(QStringLiteral("rbCheckedRows"));
    rbAllRows->setChecked(true);
    rows->addWidget(rbAllRows);
    rows->addWidget(rbSelectedRows);
    rows->addWidget(rbCheckedRows);
    v->addWidget(gbRows);
    auto* folders = new QGroupBox(Tr(" Standard-Ordner "), body);
    folders->setObjectName(QStringLiteral("gbFolders"));
    auto* fg = new QGridLayout(folders);
    auto* text = new QLabel(Tr("Wenn Melomark keinen passenden Ordner finden kann, so sollen die Dateien in folgende Ordner "
                               "ableget werden:"),
                            folders);
    text->setWordWrap(true);
    fg->addWidget(text, 0, 0, 1, 3);
    cbNormalFolder = new QComboBox(folders);
    cbNormalFolder->setObjectName(QStringLiteral("cbNormalFolder"));
    cbSamplerFolder = new QComboBox(folders);
    cbSamplerFolder->setObjectName(QStringLiteral("cbSamplerFolder"));
    btnNewNormal = new QPushButton(Tr("Neu..."), folders);
    btnNewNormal->setObjectName(QStringLiteral("btnNewNormal"));
    btnNewSampler = new QPushButton(Tr("Neu..."), folders);
    btnNewSampler->setObjectName(QStringLiteral("btnNewSampler"));
    fg->addWidget(new QLabel(Tr("Normale Alben"), folders), 1, 0);
    fg->addWidget(cbNormalFolder, 1, 1);
    fg->addWidget(btnNewNormal, 1, 2);
    fg->addWidget(new QLabel(Tr("Compilations"), folders), 2, 0);
    fg->addWidget(cbSamplerFolder, 2, 1);
    fg->addWidget(btnNewSampler, 2, 2);
    v->addWidget(folders);
    cbAlwaysUseFolder = box("cbAlwaysUseFolder", Tr("Für alle Titel diese Ordner verwenden (kein automatisches Ermitteln des Ordners)"));
    v->addWidget(cbAlwaysUseFolder);
    v->addStretch();

    // clicked comes from the user and not from setChecked(), so setAlbumBox() can set the box
    // without being called again.
    connect(cbAlbum, &QCheckBox::clicked, this, [this](bool on) { setAlbumBox(on); });
    for (QRadioButton* r : {rbRenA1, rbRenA2, rbRenA3})
        connect(r, &QRadioButton::clicked, this, [this] {
            if (!m_loading)
                setAlbumBox(true);
        });
    connect(btnSelectAlbum, &QPushButton::clicked, this, [this] { ChooseAlbum(true); });
    connect(btnSelectFolderAlbum, &QPushButton::clicked, this, [this] { ChooseAlbum(false); });
    connect(btnNewNormal, &QPushButton::clicked, this, [this] { newFolder(false); });
    connect(btnNewSampler, &QPushButton::clicked, this, [this] { newFolder(true); });

    // A combo must be filled before an entry can be selected by its id. Ids 1 and 2 are the
    // starting choice, which SetMergeEngine() replaces when the engine has folders set.
    fillFolders(cbNormalFolder, false);
    SelectComboItemByObject(cbNormalFolder, 1);
    fillFolders(cbSamplerFolder, true);
    SelectComboItemByObject(cbSamplerFolder, 2);
    m_loading = true;
    TFPStoredOptions o;
    try {
        o.Load();
    } catch (const std::exception& e) {
        // The defaults stand in for a store that cannot be read.
        LogException("TFingerPrintResultOptionsForm", QStringLiteral("Load"), &e);
    }
    // The names and the folder id go into the members before updateSamplerText() builds its text
    // from them.
    m_samplerName = o.SamplerName;
    m_samplerName2 = o.SamplerName2;
    m_samplerFolder = o.SamplerFolder;
    edSamplerName->setText(m_samplerName);
    updateSamplerText();
    // The three buttons exclude each other, so if several stored flags are true the last one stays
    // checked; if none is, no button is checked.
    rbRenA1->setChecked(o.RenA1);
    rbRenA2->setChecked(o.RenA2);
    rbRenA3->setChecked(o.RenA3);
    cbTitle->setChecked(o.UseTitle);
    cbArtist->setChecked(o.UseArtist);
    cbGenre->setChecked(o.UseGenre);
    cbYear->setChecked(o.UseYear);
    cbTrackNumber->setChecked(o.UseTrackNumber);
    cbAlwaysUseFolder->setChecked(o.AlwaysUseFolder);
    setAlbumBox(o.UseAlbum);
    m_loading = false;
}

// Reads the list from the library again, with exactly one of the two kinds requested. The folder
// id goes in as item data, because store() reads it back from there. clear() drops the selection,
// so callers select an entry afterwards.
void TFingerPrintResultOptionsForm::fillFolders(QComboBox* combo, bool compilation)
{
    combo->clear();
    TIdStringList list;
    FillFolderList(list, !compilation, compilation);
    for (const auto& e : list.Items())
        combo->addItem(e.Text, e.Id);
}

// Keeps the album box and its three choices in step. Disabled buttons keep their check mark, so
// Options() can report RenA2 as true while UseAlbum is false, and ticking the box again brings the
// earlier choice back.
void TFingerPrintResultOptionsForm::setAlbumBox(bool on)
{
    cbAlbum->setChecked(on);
    for (QRadioButton* r : {rbRenA1, rbRenA2, rbRenA3})
        r->setEnabled(on);
}

// Shows folder and album as one path: "Compilations" and "Party" give "Compilations\Party". If the
// folder lookup throws, the text is "\Party"; m_samplerFolder keeps its id either way.
void TFingerPrintResultOptionsForm::updateSamplerText()
{
    QString folder;
    try {
        folder = GetFolderName(m_samplerFolder);
    } catch (const std::exception& e) {
        LogException("TFingerPrintResultOptionsForm", QStringLiteral("GetFolderName(%1)").arg(m_samplerFolder), &e);
    }
    edSamplerName2->setText(folder + QLatin1Char('\\') + m_samplerName2);
}

// The engine is kept as a bare pointer and used again in store(), so it must live until the dialog
// has closed. A folder of -1 means none is set, and the preselected entry stays. With nullptr,
// store() saves the options without passing on folders.
void TFingerPrintResultOptionsForm::SetMergeEngine(TMerge* merge)
{
    m_merge = merge;
    if (!merge)
        return;
    if (merge->TargetFolder != -1)
        SelectComboItemByObject(cbNormalFolder, merge->TargetFolder);
    if (merge->SamplerFolder != -1)
        SelectComboItemByObject(cbSamplerFolder, merge->SamplerFolder);
}

void TFingerPrintResultOptionsForm::SetExpertMode(bool expert)
{
    m_expert = expert;
    m_loading = true;
    if (expert) {
        rbRenA1->show();
        lblExpertHint->hide();
    } else {
        // The first choice is hidden outside expert mode and must not stay checked unseen. The
        // second takes its place, but the album box is unticked with it, since otherwise albums
        // would be changed by a choice the user did not make. Returning to expert mode does not
        // undo this.
        if (rbRenA1->isChecked()) {
            rbRenA2->setChecked(true);
            setAlbumBox(false);
        }
        rbRenA1->hide();
        lblExpertHint->show();
    }
    m_loading = false;
}

void TFingerPrintResultOptionsForm::SetFilterActive(bool active)
{
    // The label is built anew from its base text, so repeated calls do not pile up the suffix.
    rbAllRows->setText(Tr("Alle angezeigten Titel ") + (active ? QStringLiteral(" (") + Tr("Filter aktiv") + QLatin1Char(')') : QString()));
}

TFPStoredOptions TFingerPrintResultOptionsForm::Options() const
{
    TFPStoredOptions o;
    o.UseTitle = cbTitle->isChecked();
    o.UseArtist = cbArtist->isChecked();
    o.UseAlbum = cbAlbum->isChecked();
    o.UseGenre = cbGenre->isChecked();
    o.UseYear = cbYear->isChecked();
    o.UseTrackNumber = cbTrackNumber->isChecked();
    o.AlwaysUseFolder = cbAlwaysUseFolder->isChecked();
    o.RenA1 = rbRenA1->isChecked();
    o.RenA2 = rbRenA2->isChecked();
    o.RenA3 = rbRenA3->isChecked();
    // Taken from the members because edSamplerName2 shows the folder in front of the name.
    o.SamplerName = m_samplerName;
    o.SamplerName2 = m_samplerName2;
    o.SamplerFolder = m_samplerFolder;
    return o;
}

void TFingerPrintResultOptionsForm::ChooseAlbum(bool artistAlbum)
{
    std::unique_ptr<TEditAlbumForm> popup(CreateMmkForm<TEditAlbumForm>(this));
    QStringList names;
    {
        // The block ends the THourglass before the popup opens.
        THourglass wait;
        TIdStringList list;
        FillAlbumList(list, -1, false, -1);
        for (const auto& e : list.Items())
            names << e.Text;
    }
    if (artistAlbum)
        popup->OfferAutomaticFolder();
    else
        popup->OfferCompilationFolders(m_samplerFolder);
    popup->SetAlbumNames(names, artistAlbum ? m_samplerName : m_samplerName2);
    // The album box is ticked before the popup opens and stays ticked if it is cancelled; name,
    // folder and radio choice change on acceptance.
    setAlbumBox(true);
    if (popup->exec() != QDialog::Accepted)
        return;
    if (artistAlbum) {
        m_samplerName = popup->AlbumName();
        edSamplerName->setText(m_samplerName);
        rbRenA2->setChecked(true);
    } else {
        m_samplerFolder = popup->GetSelectedFolderId();
        m_samplerName2 = popup->AlbumName();
        updateSamplerText();
        rbRenA3->setChecked(true);
    }
}

void TFingerPrintResultOptionsForm::newFolder(bool compilation)
{
    QString name;
    // A cancelled query and a blank name both end here without a message.
    if (!InputQuery(Tr("Neuer Ordner"), Tr("Ordnername"), name) || name.trimmed().isEmpty())
        return;
    CreateFolder(compilation, name.trimmed());
}

bool TFingerPrintResultOptionsForm::CreateFolder(bool compilation, const QString& name)
{
    try {
        const int id = compilation ? GetTopFolderID(name, false, false, true) : GetTopFolderID(name, true, true, false);
        QComboBox* combo = compilation ? cbSamplerFolder : cbNormalFolder;
        // The list is read again so that it contains the new folder; before that its id could not
        // be selected.
        fillFolders(combo, compilation);
        SelectComboItemByObject(combo, id);
        return true;
    } catch (const std::exception& e) {
        LogException("TFingerPrintResultOptionsForm", QStringLiteral("CreateFolder(%1)").arg(name), &e);
        TQuestion q;
        q.Text = ErrorText(e);
        q.Kind = TQuestionKind::Error;
        AskQuestion(q);
        return false;
    }
}

// Exceptions end here so that the dialog can still close. Folders and options share one try block:
// if the engine throws, Save() is not reached.
void TFingerPrintResultOptionsForm::store()
{
    try {
        if (m_merge) {
            // Without a current entry currentData() is an invalid QVariant and toInt() would pass
            // 0 as the folder.
            if (cbNormalFolder->currentIndex() >= 0)
                m_merge->SetImportTargetFolder(cbNormalFolder->currentData().toInt());
            if (cbSamplerFolder->currentIndex() >= 0)
                m_merge->SetSamplerFolder(cbSamplerFolder->currentData().toInt());
        }
        Options().Save();
    } catch (const std::exception& e) {
        LogException("TFingerPrintResultOptionsForm", QStringLiteral("store"), &e);
    }
}

// QDialog's accept() and reject() both end in done(), so this one place covers OK and Cancel.
// ApplyCommand() also calls it directly in quiet mode, without exec(), to have the values handed
// over.
void TFingerPrintResultOptionsForm::done(int result)
{
    // Cancel keeps the choices too: the next apply starts from them.
    store();
    TDialogBaseForm::done(result);
}

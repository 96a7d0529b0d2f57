#include "maintenance/ui/DeleteEmptyFoldersForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "database/MRUList.h"
#include "database/Settings.h"
#include "database/ui/MRUCombo.h"
#include "import/Merge.h"
#include "maintenance/DeleteEmptyFolders.h"
#include "maintenance/DeleteEmptyFoldersOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
QString LibraryRoot() { return TMerge::EngineSettings() ? TMerge::EngineSettings()->TargetDir : QString(); }

void SetEditable(QComboBox* combo, bool on)
{
    if (combo->lineEdit())
        combo->lineEdit()->setReadOnly(!on);
}
} // namespace

QString TDeleteEmptyFoldersForm::DefaultDeleteExt() { return TDeleteEmptyFoldersOptions::DefaultDeleteExt(); }

QString TDeleteEmptyFoldersForm::DefaultKeepExt() { return TDeleteEmptyFoldersOptions::DefaultKeepExt(); }

TDeleteEmptyFoldersForm::TDeleteEmptyFoldersForm(QWidget* parent)
    : TBackgroundLauncherDialogBaseForm(parent, QStringLiteral("TDeleteEmptyFoldersForm"))
{
    ResizeDesignedDialog(this, 580, 460);
    lblDialog->setText(tr("Leere Verzeichnisse suchen und löschen"));
    lblDialogDescription->setText(tr("Sucht Verzeichnisse, die keine Musik mehr enthalten, und löscht sie."));
    SetDialogImage(-1);
    btnOK->setText(tr("Starten"));
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, &TDeleteEmptyFoldersForm::btnOKClick);

    auto* g = new QGridLayout(pnlOptions);
    g->setContentsMargins(0, 0, 0, 0);
    auto makeCombo = [this](const char* name) {
        auto* c = new QComboBox(pnlOptions);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    auto makeBox = [this](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, pnlOptions);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    auto makeButton = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, pnlOptions);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    sSourceDir = makeCombo("sSourceDir");
    SpeedButton1 = makeButton("SpeedButton1", QStringLiteral("⌂"));
    SpeedButton1->setToolTip(tr("Aktuelles Stamm-Verzeichnis Ihrer Musiksammlung"));
    btSelectDir = makeButton("btSelectDir", tr("Auswählen"));
    ckOnlyCheck = makeBox("ckOnlyCheck", tr("Nur prüfen und Protokoll anzeigen, nichts löschen"));
    ckDeleteOrphaned = makeBox("ckDeleteOrphaned", tr("Dateien, die nicht in der Melomark Datenbank eingetragen sind, löschen"));
    ckIgnorereadOnly = makeBox("ckIgnorereadOnly", tr("Schreibschutz der Dateien ignorieren"));
    ckDeleteFiles = makeBox("ckDeleteFiles", tr("Nur Dateien mit folgenden Endungen löschen (keine Platzhalter wie * oder ?)"));
    sDeleteable = makeCombo("sDeleteable");
    btStd1 = makeButton("btStd1", tr("Standard"));
    ckKeepFiles = makeBox("ckKeepFiles", tr("Dateien mit diesen Endungen nie löschen (keine Platzhalter wie * oder ?)"));
    sKeep = makeCombo("sKeep");
    btStd2 = makeButton("btStd2", tr("Standard"));
    g->addWidget(new QLabel(tr("Verzeichnis:"), pnlOptions), 0, 0, 1, 3);
    g->addWidget(sSourceDir, 1, 0);
    g->addWidget(SpeedButton1, 1, 1);
    g->addWidget(btSelectDir, 1, 2);
    g->addWidget(ckOnlyCheck, 2, 0, 1, 3);
    g->addWidget(ckDeleteOrphaned, 3, 0, 1, 3);
    g->addWidget(ckIgnorereadOnly, 4, 0, 1, 3);
    g->addWidget(ckDeleteFiles, 5, 0, 1, 3);
    g->addWidget(sDeleteable, 6, 0, 1, 2);
    g->addWidget(btStd1, 6, 2);
    g->addWidget(ckKeepFiles, 7, 0, 1, 3);
    g->addWidget(sKeep, 8, 0, 1, 2);
    g->addWidget(btStd2, 8, 2);
    g->setColumnStretch(0, 1);

    LayoutBody(580, 460);

    const QString root = LibraryRoot();
    m_mruSource = std::make_unique<TMRUList>(QStringLiteral("MRU\\DeleteEmpty\\Source"), 15);
    m_mruExt1 = std::make_unique<TMRUList>(QStringLiteral("MRU\\DeleteEmpty\\Ext1"), 15);
    m_mruExt2 = std::make_unique<TMRUList>(QStringLiteral("MRU\\DeleteEmpty\\Ext2"), 15);
    BindMRUList(*m_mruSource, sSourceDir);
    BindMRUList(*m_mruExt1, sDeleteable);
    BindMRUList(*m_mruExt2, sKeep);
    const TDeleteEmptyFoldersOptions options = TDeleteEmptyFoldersOptions::Load(root);
    if (!options.Path.isEmpty() && sSourceDir->findText(options.Path) < 0)
        sSourceDir->addItem(options.Path);
    sSourceDir->setEditText(root);
    sDeleteable->setEditText(options.DeleteExt);
    sKeep->setEditText(options.KeepExt);
    ckOnlyCheck->setChecked(options.OnlyCheck);
    ckDeleteOrphaned->setChecked(options.Orphaned);
    m_userIgnore = options.IgnoreReadOnly;
    m_userDelete = options.AllowDelete;
    m_userKeep = options.AllowKeep;
    ckIgnorereadOnly->setChecked(m_userIgnore);
    ckDeleteFiles->setChecked(m_userDelete);
    ckKeepFiles->setChecked(m_userKeep);

    // Only the user's clicks change the remembered states.
    connect(ckIgnorereadOnly, &QCheckBox::clicked, this, [this](bool on) { m_userIgnore = on; });
    connect(ckDeleteFiles, &QCheckBox::clicked, this, [this](bool on) {
        m_userDelete = on;
        UpdateControls();
    });
    connect(ckKeepFiles, &QCheckBox::clicked, this, [this](bool on) {
        m_userKeep = on;
        UpdateControls();
    });
    connect(ckDeleteOrphaned, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { sSourceDir->setEditText(LibraryRoot()); });
    connect(btStd1, &QPushButton::clicked, this, [this] { sDeleteable->setEditText(DefaultDeleteExt()); });
    connect(btStd2, &QPushButton::clicked, this, [this] { sKeep->setEditText(DefaultKeepExt()); });
    connect(btSelectDir, &QPushButton::clicked, this, [this] {
        TFileQuery q;
        q.Kind = TFileDialogKind::Folder;
        q.Caption = tr("Quellverzeichnis auswählen");
        q.Folder = sSourceDir->currentText();
        const QString d = ChooseFile(q);
        if (!d.isEmpty())
            sSourceDir->setEditText(QFileInfo(d).absoluteFilePath());
    });
    UpdateControls();
}

TDeleteEmptyFoldersForm::~TDeleteEmptyFoldersForm() = default;

void TDeleteEmptyFoldersForm::UpdateControls()
{
    const bool orphaned = ckDeleteOrphaned->isChecked();
    const struct {
        QCheckBox* box;
        bool user;
    } deps[] = {{ckIgnorereadOnly, m_userIgnore}, {ckDeleteFiles, m_userDelete}, {ckKeepFiles, m_userKeep}};
    for (const auto& d : deps) {
        const QSignalBlocker quiet(d.box);
        d.box->setEnabled(orphaned);
        d.box->setChecked(orphaned && d.user);
    }
    const bool del = ckDeleteFiles->isEnabled() && ckDeleteFiles->isChecked();
    const bool keep = ckKeepFiles->isEnabled() && ckKeepFiles->isChecked();
    SetEditable(sDeleteable, del);
    btStd1->setEnabled(del);
    SetEditable(sKeep, keep);
    btStd2->setEnabled(keep);
}

void TDeleteEmptyFoldersForm::btnOKClick()
{
    const QString text = sSourceDir->currentText().trimmed();
    QString folder = text.isEmpty() ? QString() : QFileInfo(text).absoluteFilePath();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const bool bad = text.isEmpty() || (text.startsWith(QLatin1Char('\\')) && !text.startsWith(QStringLiteral("\\\\")))
                     || text.startsWith(QLatin1Char('.')) || !QFileInfo(folder).isDir();
    if (bad) {
        ShowError(tr("Das angegebene Quellverzeichnis \"%1\" ist ungültig").arg(text));
        sSourceDir->setFocus();
        return;
    }
    const bool useDelete = ckDeleteFiles->isEnabled() && ckDeleteFiles->isChecked();
    const bool useKeep = ckKeepFiles->isEnabled() && ckKeepFiles->isChecked();
    const bool ignoreReadOnly = ckIgnorereadOnly->isEnabled() && ckIgnorereadOnly->isChecked();
    const QString deleteExt = sDeleteable->currentText().trimmed();
    const QString keepExt = sKeep->currentText().trimmed();
    const struct {
        bool used;
        const QString& list;
        QComboBox* combo;
    } lists[] = {{useDelete, deleteExt, sDeleteable}, {useKeep, keepExt, sKeep}};
    for (const auto& l : lists)
        if (l.used && (l.list.contains(QLatin1Char('*')) || l.list.contains(QLatin1Char('?')))) {
            ShowError(tr("Die Verwendung von Platzhaltern (* oder ?) ist nicht zulässig."));
            l.combo->setFocus();
            return;
        }
    m_mruSource->Add(text);
    m_mruExt1->Add(deleteExt);
    m_mruExt2->Add(keepExt);
    const QString root = LibraryRoot();
    // Inside means below the root by whole path components: "/music2" is not
    // part of "/music".
    if (ckDeleteOrphaned->isChecked() && !TDeleteEmptyFolderThread::IsInsideLibrary(folder, root)) {
        ShowError(tr("Das gewählte Verzeichnis \"%1\" nicht Teil Ihrere Musiksammlung \"%2\".\nDas Löschen von verwaisten "
                     "Dateien ist daher nicht zulässig.")
                      .arg(folder, root));
        sSourceDir->setFocus();
        return;
    }
    RunLogged([&] {
        TDeleteEmptyFoldersOptions options;
        options.Path = text;
        options.DeleteExt = deleteExt;
        options.KeepExt = keepExt;
        options.OnlyCheck = ckOnlyCheck->isChecked();
        options.Orphaned = ckDeleteOrphaned->isChecked();
        options.IgnoreReadOnly = ckIgnorereadOnly->isChecked();
        options.AllowDelete = ckDeleteFiles->isChecked();
        options.AllowKeep = ckKeepFiles->isChecked();
        // UpdateControls enables the three boxes together.
        options.Save(ckIgnorereadOnly->isEnabled());
    });
    TDeleteEmptyFolderThread* t = nullptr;
    try {
        t = new TDeleteEmptyFolderThread(folder, ckDeleteOrphaned->isChecked(), useDelete ? deleteExt : QString(),
                                         useKeep ? keepExt : QString(), ignoreReadOnly, ckOnlyCheck->isChecked());
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    t->FreeOnTerminate = true;
    t->SetOnStatus(m_onStatus);
    if (m_onFinished)
        t->OnTerminate = [cb = m_onFinished](TMkThread* s) { cb(static_cast<TDeleteEmptyFolderThread*>(s)); };
    m_cancelled = false;
    m_started = t;
    SetThread(t);
    StartThread();
}

void TDeleteEmptyFoldersForm::btnCancelClick()
{
    if (m_running && !AskYesNo(tr("Möchten Sie die Verarbeitung wirklich abbrechen?")))
        return;
    TBackgroundLauncherDialogBaseForm::btnCancelClick();
}

void TDeleteEmptyFoldersForm::ThreadTerminated(TMkThread* sender)
{
    m_started = nullptr;
    TBackgroundLauncherDialogBaseForm::ThreadTerminated(sender);
    UpdateControls();
}

/*
 * Collects the rename settings, stores them and runs a TMetaRenamer synchronously inside
 * btnOKClick. The renamer reports through ShowProgress, which pumps events, so a click on Cancel
 * can arrive in the middle of the run and reach reject(). There m_running decides between closing
 * the dialog and cancelling the run through m_renamer. That pointer refers to a local of
 * btnOKClick, so it is set just before the run and cleared right after it. The outcome is shown
 * once the inputs work again, and then the dialog closes.
 */
#include "maintenance/ui/MetaRenameForm.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/ui/FormScaling.h"
#include "database/MRUList.h"
#include "database/ui/MRUCombo.h"
#include "maintenance/MetaRenameOptions.h"
#include "maintenance/MetaRenamer.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTextStream>

namespace {
// A text that may serve as a file name or extension list: no wildcard, no
// path part.
bool PlainName(const QString& s)
{
    // "Folder" and "jpg,png" pass, since the comma is the separator of the extension list; "*.jpg"
    // fails on the asterisk and an empty text fails at once.
    if (s.isEmpty())
        return false;
    for (const QChar c : QStringLiteral("*?\\/><:"))
        if (s.contains(c))
            return false;
    return true;
}
} // namespace

QString TMetaRenameForm::DefaultExtensions() { return TMetaRenameOptions::DefaultImageExtensions(); }

TMetaRenameForm::TMetaRenameForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("TMetaRenameForm"))
{
    ResizeDesignedDialog(this, 560, 420);
    lblDialog->setText(tr("Albencover umbenennen und nummerieren"));
    lblDialogDescription->setText(tr("Hier haben Sie die Möglichkeit, Albencover und zusätzliche Metadaten zu den Alben umzubenennen "
                                     "und neu durchzunummerieren."));
    SetDialogImage(140);
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, &TMetaRenameForm::btnOKClick);
    // Cancel has to go through reject() of this class, which knows about a running rename.
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, &TMetaRenameForm::btnCancelClick);

    auto* body = new QWidget(this);
    body->setGeometry(16, 80, 560 - 32, 420 - 80 - 50);
    SetAnchors(body, akAll);
    auto* g = new QGridLayout(body);
    g->setContentsMargins(0, 0, 0, 0);
    auto makeCombo = [body](const char* name) {
        auto* c = new QComboBox(body);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        // Pressing Enter adds nothing to the drop-down list; entries are recorded through the MRU
        // lists once the input has passed its checks.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    auto makeBox = [body](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, body);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    LabelHint = new QLabel(body);
    LabelHint->setObjectName(QStringLiteral("LabelHint"));
    LabelHint->setWordWrap(true);
    cGlobal = makeBox("cGlobal", tr("Global umbenennen"));
    sBaseName = makeCombo("sBaseName");
    Button1 = new QPushButton(tr("Standard"), body);
    Button1->setObjectName(QStringLiteral("Button1"));
    sExtensions = makeCombo("sExtensions");
    Button2 = new QPushButton(tr("Standard"), body);
    Button2->setObjectName(QStringLiteral("Button2"));
    cOnlyMatching = makeBox("cOnlyMatching", tr("Nur Dateien verarbeiten, die folgendem Namensschema entsprechen:"));
    sNameFilter = makeCombo("sNameFilter");
    cAlwaysMain = makeBox("cAlwaysMain", tr("Immer den als Haupteintrag markierten Eintrag verwenden"));
    cOnlyMain = makeBox("cOnlyMain", tr("Nur den als Haupteintrag markierten Eintrag verwenden"));
    // These two boxes are kept out of the layout and hidden, but they still carry their stored
    // values: the options loaded below set them and btnOKClick writes them back, so saving doesn't
    // reset them.
    cAlwaysMain->setVisible(false);
    cOnlyMain->setVisible(false);
    ProgressBar = new QProgressBar(body);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setVisible(false);
    btHelp = new QPushButton(tr("Hilfe"), body);
    btHelp->setObjectName(QStringLiteral("btHelp"));
    btHelp->setVisible(false);
    g->addWidget(LabelHint, 0, 0, 1, 2);
    g->addWidget(cGlobal, 1, 0, 1, 2);
    g->addWidget(new QLabel(tr("Neuer Dateiname (ohne Erweiterung):"), body), 2, 0, 1, 2);
    g->addWidget(sBaseName, 3, 0);
    g->addWidget(Button1, 3, 1);
    g->addWidget(new QLabel(tr("Zu verarbeitenden Dateierweiterungen ohne Platzhalter (* oder ?)."), body), 4, 0, 1, 2);
    g->addWidget(sExtensions, 5, 0);
    g->addWidget(Button2, 5, 1);
    g->addWidget(cOnlyMatching, 6, 0, 1, 2);
    g->addWidget(sNameFilter, 7, 0, 1, 2);
    g->addWidget(ProgressBar, 8, 0, 1, 2);
    g->setColumnStretch(0, 1);
    g->setRowStretch(9, 1);

    m_mruBase = std::make_unique<TMRUList>(QStringLiteral("MRU\\MetaRename\\Base"), 15);
    m_mruExt = std::make_unique<TMRUList>(QStringLiteral("MRU\\MetaRename\\Ext"), 15);
    m_mruFilter = std::make_unique<TMRUList>(QStringLiteral("MRU\\MetaRename\\Filter"), 15);
    BindMRUList(*m_mruBase, sBaseName);
    BindMRUList(*m_mruExt, sExtensions);
    BindMRUList(*m_mruFilter, sNameFilter);
    // Filled in after the MRU binding, so the fields open with the stored options whatever the
    // binding put there.
    const TMetaRenameOptions options = TMetaRenameOptions::Load();
    sBaseName->setEditText(options.MetaBaseName);
    sExtensions->setEditText(options.ImageExtensions);
    cOnlyMatching->setChecked(options.MetaRenameMatching);
    cAlwaysMain->setChecked(options.MetaRenameMain);
    cOnlyMain->setChecked(options.MetaRenameOnlyMain);
    sNameFilter->setEditText(options.MetaRenameFilter);

    connect(Button1, &QPushButton::clicked, this, [this] { sBaseName->setEditText(QStringLiteral("Folder")); });
    connect(Button2, &QPushButton::clicked, this, [this] { sExtensions->setEditText(DefaultExtensions()); });
    // clicked fires for user actions but not for setChecked. Code that sets a box therefore calls
    // the matching update itself, as the end of this constructor and FormShow do.
    connect(cGlobal, &QCheckBox::clicked, this, [this] { UpdateScopeHint(); });
    connect(cOnlyMatching, &QCheckBox::clicked, this, [this] { UpdateFilterControls(); });
    UpdateFilterControls();
}

TMetaRenameForm::~TMetaRenameForm() = default;

void TMetaRenameForm::SetScopeHint(const QString& text)
{
    m_callerHint = text;
    UpdateScopeHint();
}

void TMetaRenameForm::FormShow()
{
    TDialogBaseForm::FormShow();
    // Each showing starts from the stored scope.
    cGlobal->setChecked(TMetaRenameOptions::Load().ReplaceMetaGlobally);
    UpdateScopeHint();
}

void TMetaRenameForm::UpdateScopeHint()
{
    // The condition groups as (global or no caller hint). The hint follows m_callerHint while the
    // run follows AlbumIds, so a caller has to set both to keep the text true.
    LabelHint->setText(cGlobal->isChecked() || m_callerHint.isEmpty() ? tr("Die gesamte Sammlung wird verarbeitet") : m_callerHint);
}

void TMetaRenameForm::UpdateFilterControls()
{
    cAlwaysMain->setEnabled(cOnlyMatching->isChecked());
    // Read-only rather than disabled keeps the stored mask legible while it isn't in use.
    if (sNameFilter->lineEdit())
        sNameFilter->lineEdit()->setReadOnly(!cOnlyMatching->isChecked());
}

void TMetaRenameForm::ShowProgress(int position, int maximum)
{
    // The maximum is touched on a change alone, the value on each report. A negative number from
    // the renamer counts as 0, and a maximum of 0 turns the bar into a busy indicator.
    if (ProgressBar->maximum() != std::max(0, maximum))
        ProgressBar->setMaximum(std::max(0, maximum));
    ProgressBar->setValue(std::max(0, position));
    // The input is disabled but Cancel: a click on it stops the run.
    QCoreApplication::processEvents();
}

void TMetaRenameForm::btnOKClick()
{
    // Events are pumped during a run, so this slot could be entered again; a second renamer would
    // then overwrite m_renamer.
    if (m_running)
        return;
    const QString ext = sExtensions->currentText().trimmed();
    if (!PlainName(ext)) {
        sExtensions->setFocus();
        ShowWarning(tr("Bitte geben Sie nur gültige Dateierweiterungen ohne Platzhalter (* oder ?) an. Als Trennzeichen verwenden "
                       "Sie bitte nur Kommas."));
        return;
    }
    const QString base = sBaseName->currentText().trimmed();
    if (!PlainName(base)) {
        sBaseName->setFocus();
        ShowWarning(tr("Bitte geben Sie nur einen gültigen Dateinamen ohne Platzhalter (* oder ?) an!"));
        return;
    }
    // The scope is stored by itself ahead of the filter check, so it is kept even if that check
    // ends the click. FormShow reads it back at the next showing.
    RunLogged([&] {
        TMetaRenameOptions scope;
        scope.ReplaceMetaGlobally = cGlobal->isChecked();
        scope.SaveScope();
    });
    // Unlike the other two fields the filter may hold wildcards: "cover*" passes, "art/cover*"
    // doesn't. With the box unticked nothing is checked, and an empty filter is fine.
    const QString filter = sNameFilter->currentText().trimmed();
    if (cOnlyMatching->isChecked()
        && (filter.isEmpty() || filter.contains(QLatin1Char('\\')) || filter.contains(QLatin1Char('/')))) {
        sNameFilter->setFocus();
        ShowWarning(tr("Bitte nur einen Dateifilter ohne Pfadangabe verwenden!"));
        return;
    }
    // Reached after all checks have passed, so rejected input enters neither the histories nor the
    // stored options.
    m_mruBase->Add(base);
    m_mruExt->Add(ext);
    m_mruFilter->Add(filter);
    RunLogged([&] {
        TMetaRenameOptions options;
        options.ImageExtensions = ext;
        options.MetaBaseName = base;
        options.MetaRenameMatching = cOnlyMatching->isChecked();
        options.MetaRenameMain = cAlwaysMain->isChecked();
        options.MetaRenameOnlyMain = cOnlyMain->isChecked();
        options.MetaRenameFilter = filter;
        options.Save();
    });
    TMetaRenamer renamer(base, ext.split(QLatin1Char(',')));
    // Tested before any control or flag changes, so this return has nothing to restore.
    if (!renamer.HasEnoughMemory()) {
        ShowError(tr("Nicht genügend Arbeitsspeicher verfügbar."));
        return;
    }
    renamer.OnProgress = [this](int p, int m) { ShowProgress(p, m); };
    renamer.UseFilter = cOnlyMatching->isChecked();
    renamer.FilterMask = filter;
    renamer.MainWithFilter = false;
    renamer.OnlyMain = false;
    // Ids are passed on only for a run limited to the caller's albums; if the box is ticked or the
    // selection is empty, the renamer's own list stays untouched.
    if (!cGlobal->isChecked() && !AlbumIds.isEmpty())
        renamer.AlbumIds = AlbumIds;
    ProgressBar->setVisible(true);
    m_running = true;
    m_renamer = &renamer;
    // btnCancel is left out on purpose: it is the user's way to stop the run. A new input control
    // belongs in this list, or it could be changed while files are being renamed.
    const QList<QWidget*> inputs = {btnOK, sBaseName, sExtensions, sNameFilter, Button1, Button2, cGlobal, cOnlyMatching};
    for (QWidget* w : inputs)
        w->setEnabled(false);
    if (OnBeginRun)
        RunLogged([&] { OnBeginRun(); });
    // Set before Run, so the caller refreshes its view even after a cancelled or failed run, which
    // may have renamed some files.
    m_filesRenamed = true;
    // An exception becomes one more failure entry, so the code below still frees the inputs,
    // clears the flags and shows the report.
    try {
        renamer.Run();
        ProgressBar->setValue(ProgressBar->maximum());
    } catch (const std::exception& e) {
        LogException("TMetaRenameForm", QStringLiteral("Run"), &e);
        renamer.Failures << QString::fromUtf8(e.what());
    }
    if (OnEndRun)
        RunLogged([&] { OnEndRun(); });
    for (QWidget* w : inputs)
        w->setEnabled(true);
    // Both must be reset before the message boxes below open: the renamer dies with this function,
    // and reject() should close the dialog again from here on.
    m_running = false;
    m_renamer = nullptr;
    UpdateFilterControls();

    // The number is formatted for the user's locale: 1234 appears as 1.234 under German settings.
    const QString result = renamer.RenamedCount == 1 ? tr("1 Datei wurde umbenannt.")
                                                     : tr("%1 Dateien wurde umbenannt.").arg(QLocale().toString(renamer.RenamedCount));
    if (renamer.Failures.isEmpty()) {
        ShowMessage(tr("Suchlauf erfolgreich beendet.") + QStringLiteral("\n\n") + result);
    } else {
        // Rewritten by each run with failures, one entry per line in UTF-8, so it describes the
        // latest such run and not a history.
        const QString file = QDir(GetApplicationDataFolder()).filePath(QStringLiteral("RenameFailed.txt"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            out.write((renamer.Failures.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        else
            WriteLog("TMetaRenameForm", LOG_WARN, QStringLiteral("Cannot write ") + file + QStringLiteral(": ") + out.errorString());
        if (AskYesNo(result + QStringLiteral("\n\n")
                     + tr("Es konnten nicht alle Dateien umbenannt werden. Möchten Sie das Fehlerprotokoll anzeigen?")))
            ShellOpen(QFile::encodeName(file));
    }
    accept();
}

void TMetaRenameForm::btnCancelClick() { reject(); }

void TMetaRenameForm::reject()
{
    // Cancel() merely asks the renamer to stop. The dialog stays open until Run returns;
    // btnOKClick then reports and calls accept(), so a cancelled run ends as accepted, not
    // rejected.
    if (m_running) {
        if (m_renamer)
            m_renamer->Cancel();
        return;
    }
    TDialogBaseForm::reject();
}

#include "maintenance/ui/ConfigWatchDirectoriesForm.h"

#include "core/AppFolders.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QGridLayout>

TConfigWatchDirectoriesForm::TConfigWatchDirectoriesForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("TConfigWatchDirectoriesForm"))
{
    ResizeDesignedDialog(this, 520, 380);
    setMinimumWidth(480);
    lblDialog->setText(tr("Verzeichnisse überwachen (BETA)"));
    lblDialogDescription->setText(tr("Legen Sie hier fest, welche Verzeichnisse Melomark überwachen soll um Änderungen oder neue "
                                     "Dateien automatisch zu importieren."));
    lblDialogDescription->setWordWrap(true);
    SetDialogImage(-1);
    auto* body = new QWidget(this);
    body->setGeometry(16, 80, 520 - 32, 380 - 80 - 50);
    SetAnchors(body, akAll);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    ListBoxA = new QListWidget(body);
    ListBoxA->setObjectName(QStringLiteral("ListBoxA"));
    ListBoxA->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btAdd = new QPushButton(tr("Hinzufügen"), body);
    btAdd->setObjectName(QStringLiteral("btAdd"));
    btRemove = new QPushButton(tr("Entfernen"), body);
    btRemove->setObjectName(QStringLiteral("btRemove"));
    btRemove->setEnabled(false);
    cWatchActive = new QCheckBox(tr("Verzeichnisüberwachung aktivieren"), body);
    cWatchActive->setObjectName(QStringLiteral("cWatchActive"));
    grid->addWidget(ListBoxA, 0, 0, 3, 1);
    grid->addWidget(btAdd, 0, 1);
    grid->addWidget(btRemove, 1, 1);
    grid->addWidget(cWatchActive, 3, 0, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    connect(btAdd, &QPushButton::clicked, this, &TConfigWatchDirectoriesForm::btAddClick);
    connect(btRemove, &QPushButton::clicked, this, &TConfigWatchDirectoriesForm::btRemoveClick);
    connect(ListBoxA, &QListWidget::itemSelectionChanged, this,
            [this] { btRemove->setEnabled(!ListBoxA->selectedItems().isEmpty()); });
}

void TConfigWatchDirectoriesForm::SetDirectories(const QStringList& list)
{
    ListBoxA->clear();
    ListBoxA->addItems(list);
    ListBoxA->sortItems();
}

void TConfigWatchDirectoriesForm::GetDirectories(QStringList& list) const
{
    list.clear();
    for (int i = 0; i < ListBoxA->count(); ++i)
        list << ListBoxA->item(i)->text();
}

bool TConfigWatchDirectoriesForm::IsAllowedFolder(const QString& folder)
{
    for (const QString& system : {GetTempFolder(), GetApplicationDataFolder(), QDir::rootPath()})
        if (!system.isEmpty() && IsPathInFolder(system, folder))
            return false;
    return true;
}

void TConfigWatchDirectoriesForm::btAddClick()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Folder;
    q.Caption = tr("Verzeichnis auswählen");
    const QString chosen = ChooseFile(q);
    if (chosen.isEmpty())
        return;
    if (!IsAllowedFolder(chosen)) {
        ShowError(tr("Dieses Verzeichnis kann nicht überwacht werden, da es das Elternverzeichnis für ein Systemverzeichnis ist.")
                  + QStringLiteral("\n\n")
                  + tr("Bitte geben Sie nur Unterverzeichnisse für die Überwachung an, die ausschließlich Ihre Musikdateien "
                       "enthalten."));
        return;
    }
    QString f = GetLongFileName(chosen);
    if (f.isEmpty())
        f = chosen;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    ListBoxA->addItem(f);
}

void TConfigWatchDirectoriesForm::btRemoveClick()
{
    for (int i = ListBoxA->count() - 1; i >= 0; --i)
        if (ListBoxA->item(i)->isSelected())
            delete ListBoxA->takeItem(i);
    btRemove->setEnabled(false);
}

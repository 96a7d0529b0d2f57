/*
 * Shows the available icons in a grid and lets the user pick one or add picture files. Each entry
 * keeps its icon number under Qt::UserRole, and the selection is read and set through that number
 * instead of the row, so it can be found again after the list is rebuilt. The constructor fills
 * the list once, and adding files fills it again and selects the last icon added.
 */
#include "settingsui/ui/SelectIconForm.h"

#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "settingsui/ui/ToolbarIcons.h"

#include <QCoreApplication>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>

namespace {

const TTranslator Tr("TSelectIconForm");
} // namespace

TSelectIconForm::TSelectIconForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("SelectIconForm"))
{
    lblDialog->setText(Tr("Wählen Sie ein Icon aus der Liste aus"));
    lblDialogDescription->hide();
    imgPanel->hide();
    ListView = new QListWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setViewMode(QListView::IconMode);
    ListView->setIconSize(QSize(32, 32));
    ListView->setResizeMode(QListView::Adjust);
    ListView->setMovement(QListView::Static);
    ListView->setGridSize(QSize(72, 64));
    ListView->setGeometry(8, 76, 428, 247);
    SetAnchors(ListView, akAll);
    Button1 = new QPushButton(Tr("Hinzufügen..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 334, 110, 25);
    SetAnchors(Button1, akLeft | akBottom);
    // Nothing is selected yet, so OK starts disabled; the selection handler below enables it once
    // SelectedIndex() is no longer -1.
    btnOK->setEnabled(false);
    connect(ListView, &QListWidget::itemSelectionChanged, this, [this] { btnOK->setEnabled(SelectedIndex() >= 0); });
    connect(ListView, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(Button1, &QPushButton::clicked, this, [this] { AddIcons(); });
    FillIconList();
}

void TSelectIconForm::FillIconList()
{
    // Read before clear(), which drops the entries and the selection with them.
    const int selected = SelectedIndex();
    ListView->setUpdatesEnabled(false);
    ListView->clear();
    const QList<int> icons = AvailableIconIndexes();
    for (int i = 0; i < icons.size(); ++i) {
        // The caption counts positions from 1, while the stored number comes from
        // AvailableIconIndexes(); the first entry reads "Icon 1" whatever its number is.
        auto* it = new QListWidgetItem(QIcon(ActionIconPixmap(icons.at(i), 32)), Tr("Icon %1").arg(i + 1), ListView);
        it->setData(Qt::UserRole, icons.at(i));
    }
    ListView->setUpdatesEnabled(true);
    if (selected >= 0)
        SelectIndex(selected);
}

int TSelectIconForm::SelectedIndex() const
{
    const QList<QListWidgetItem*> sel = ListView->selectedItems();
    return sel.isEmpty() ? -1 : sel.first()->data(Qt::UserRole).toInt();
}

bool TSelectIconForm::SelectIndex(int index)
{
    for (int i = 0; i < ListView->count(); ++i)
        if (ListView->item(i)->data(Qt::UserRole).toInt() == index) {
            ListView->setCurrentRow(i);
            ListView->scrollToItem(ListView->item(i));
            return true;
        }
    return false;
}

int TSelectIconForm::AddIcons()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::OpenMany;
    q.Caption = Tr("Icons hinzufügen");
    q.Filter = Tr("Icon-Dateien (*.ico *.png *.svg)");
    const QStringList files = ChooseFiles(q);
    if (files.isEmpty())
        return 0;
    QString error;
    const QList<int> added = AddUserIcons(files, error);
    FillIconList();
    if (!added.isEmpty())
        SelectIndex(added.last());
    // Shown after the refill, since some files may have been added although others failed.
    if (!error.isEmpty())
        ShowError(error);
    return int(added.size());
}

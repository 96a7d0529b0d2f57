/*
 * Sets up the column mapping page for title properties on top of the user catalog's page, which
 * reads the file, fills the lists and resolves double choices. Targets() turns the label table
 * into rows, and the base constructor builds the widgets from them. Rows 0 to 2 are the key; the
 * import can start once these and at least one later row have a column. LoadFile reads the limits
 * set in the constructor, so they must be in place before it runs.
 */
#include "media/ui/ImportTrackProperties2Form.h"

#include "core/Translator.h"
#include "media/TitlePropertiesImport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {

const TTranslator Tr("TImportTrackProperties2Form");

// German label texts (the automatic choice compares the file's titles with
// them as well as with their translations), by list number.
const QList<QPair<int, const char*>>& Labels()
{
    // A number is not a row index, because 10 and 11 do not occur: number 12 sits at row 9 and its
    // list is named ComboBox12A. The table keeps untranslated texts; Targets() translates them
    // whenever a page is created.
    static const QList<QPair<int, const char*>> labels = {
        {1, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Interpret")},
        {2, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Album")},
        {3, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Titel")},
        {4, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Genre")},
        {5, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Rating")},
        {6, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Jahr")},
        {7, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Kommentar")},
        {8, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Liedtext")},
        {9, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Orchester")},
        {12, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Dirigent")},
        {13, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Komponist")},
        {14, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Remix von")},
        {15, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Anzahl Wiedergaben")},
        {16, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "Titel-Nummer")},
        {17, QT_TRANSLATE_NOOP("TImportTrackProperties2Form", "BPM")},
    };
    return labels;
}

constexpr int kTop = 100;

QList<TImportUserCatalog2Form::TTarget> Targets()
{
    QList<TImportUserCatalog2Form::TTarget> targets;
    for (const auto& l : Labels()) {
        TImportUserCatalog2Form::TTarget t;
        t.Number = l.first;
        t.Mandatory = l.first <= 3;
        t.Label = Tr(l.second) + (t.Mandatory ? QStringLiteral(" (*)") : QString());
        t.Column = TTitlePropertiesImport::MappingColumn(l.first);
        t.Titles = QStringList{QString::fromUtf8(l.second), Tr(l.second)};
        targets << t;
    }
    return targets;
}

} // namespace

TImportTrackProperties2Form::TImportTrackProperties2Form(QWidget* parent, const QString& name)
    : TImportUserCatalog2Form(parent, name, Targets(), QStringLiteral("CSVImport2"), QStringLiteral("importtitleproperties.htm"),
                              kTop)
{
    m_minLines = 1;
    m_minFields = 1;
    m_useRemembered = false;
    lblDialog->setText(Tr("Felder zuordnen"));
    lblDialogDescription->setText(Tr("Legen Sie hier fest, wie die Felder aus der Import-Datei von Melomark importiert "
                                     "werden sollen. Jedes Feld kann nur 1x zugeordnet werden."));
    btDeselectAll = new QPushButton(Tr("Alle abwählen"), this);
    btDeselectAll->setObjectName(QStringLiteral("btDeselectAll"));
    btDeselectAll->setToolTip(Tr("Vorgenommene Feldzuordnungen entfernen"));
    btDeselectAll->setGeometry(16, kTop - 26, 120, 24);
    connect(btDeselectAll, &QPushButton::clicked, this, [this] { DeselectAll(); });
    // The base constructor could not reach this class's ReadyToImport(), so this call is the first
    // to use it. With all lists still empty it disables both buttons.
    UpdateButtons();
}

void TImportTrackProperties2Form::DeselectAll()
{
    // Keeps ListChanged() quiet while the lists are reset, so the buttons are worked out once at
    // the end. The key rows 0 to 2 keep their columns.
    m_filling = true;
    for (int t = 3; t < m_lists.size(); ++t)
        m_lists.at(t)->setCurrentIndex(0);
    m_filling = false;
    UpdateButtons();
}

bool TImportTrackProperties2Form::ReadyToImport() const
{
    // The button state is set before the mandatory rows are tested, so it is right even when one
    // of those is missing.
    bool property = false;
    for (int t = 3; t < TargetCount(); ++t)
        property = property || SelectedField(t) >= 0;
    if (btDeselectAll)
        btDeselectAll->setEnabled(property);
    return property && TImportUserCatalog2Form::ReadyToImport();
}

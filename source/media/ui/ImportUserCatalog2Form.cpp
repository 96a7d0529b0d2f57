/*
 * Shows one list per target row and lets the user assign file columns to them, above a preview of
 * the file. Both constructors end in Build(), which needs the target rows complete; LoadFile()
 * then fills the lists and preselects columns by title. From there on ListChanged() keeps a picked
 * column from being used twice, and UpdateButtons() follows each change. Rows of m_targets and
 * m_lists correspond by index, and m_filling marks changes made by the code itself.
 */
#include "media/ui/ImportUserCatalog2Form.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ui/FormScaling.h"
#include "core/ui/HelpTopics.h"
#include "media/DelimitedImportMappingOptions.h"
#include "media/DelimitedText.h"
#include "media/UserCatalogImport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const TTranslator Tr("TImportUserCatalog2Form");

constexpr int kRowHeight = 26;

} // namespace

TImportUserCatalog2Form::TImportUserCatalog2Form(QWidget* parent, const QString& name)
    : TDialogBaseForm(parent, name), m_section(QStringLiteral("CSVImport")), m_helpTopic(QStringLiteral("usercatalog.htm"))
{
    const QStringList labels = {Tr("Eindeutiger Fremdschlüssel"), Tr("Selbstdefinierte ID der CD"), Tr("CD-Nummer"),
                                Tr("Interpret") + QStringLiteral(" (*)"), Tr("Album") + QStringLiteral(" (*)"),
                                Tr("Titel") + QStringLiteral(" (*)"), Tr("Titel-Nummer"), Tr("Jahr"), Tr("Genre")};
    // Labels, CatalogColumns() and RecognisedTitles() are read in parallel by position, so a new
    // or moved field has to change in all three. Positions 3 to 5, artist, album and title, are
    // mandatory; the numbers run from 1 to 9.
    for (int i = 0; i < labels.size(); ++i) {
        TTarget t;
        t.Label = labels.at(i);
        t.Column = TUserCatalogImport::CatalogColumns().at(i);
        t.Titles = TUserCatalogImport::RecognisedTitles().at(i);
        t.Mandatory = i >= 3 && i <= 5;
        t.Number = i + 1;
        m_targets << t;
    }
    lblDialog->setText(Tr("Felder zuordnen"));
    lblDialogDescription->setText(Tr("Legen Sie fest, welche Spalte der Datei welches Feld des Katalogs füllt."));
    Build(78);
}

TImportUserCatalog2Form::TImportUserCatalog2Form(QWidget* parent, const QString& name, const QList<TTarget>& targets,
                                                 const QString& section, const QString& helpTopic, int top)
    : TDialogBaseForm(parent, name), m_section(section), m_helpTopic(helpTopic), m_targets(targets)
{
    Build(top);
}

void TImportUserCatalog2Form::Build(int top)
{
    const int memoHeight = 130;
    // The height grows with the rows: the nine of the catalog page starting at 78 give 78 + 234 +
    // 24 + 130 + 60 = 526, to which the difference between DialogHeaderHeight and 68 is added.
    ResizeDialog(this, 520, top + int(m_targets.size()) * kRowHeight + 24 + memoHeight + 60 + DialogHeaderHeight - 68);
    int y = top;
    for (const TTarget& t : m_targets) {
        auto* l = new QLabel(t.Label, this);
        l->setGeometry(16, y + 3, 200, 17);
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("ComboBox%1A").arg(t.Number));
        c->setMaxVisibleItems(20);
        c->setGeometry(220, y, 284, 22);
        SetAnchors(c, akLeft | akTop | akRight);
        l->setBuddy(c);
        // Taken before the list is appended, so it equals the row's index in m_targets. The lambda
        // copies it, since the local variable is gone when the signal arrives.
        const int index = int(m_lists.size());
        connect(c, &QComboBox::currentIndexChanged, this, [this, index] { ListChanged(index); });
        m_lists << c;
        y += kRowHeight;
    }
    lMandatory = new QLabel(Tr("(*) Pflichtangaben"), this);
    lMandatory->setObjectName(QStringLiteral("lMandatory"));
    lMandatory->setGeometry(16, y, 300, 17);
    y += 22;
    Memo1A = new QPlainTextEdit(this);
    Memo1A->setObjectName(QStringLiteral("Memo1A"));
    Memo1A->setReadOnly(true);
    Memo1A->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1A->setGeometry(16, y, 488, memoHeight);
    Memo1A->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tabs shown as arrows, so the separators of the preview are visible.
    QTextOption option = Memo1A->document()->defaultTextOption();
    option.setFlags(option.flags() | QTextOption::ShowTabsAndSpaces);
    Memo1A->document()->setDefaultTextOption(option);
    SetAnchors(Memo1A, akAll);
    Button2 = new QPushButton(Tr("Hilfe"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(16, height() - 36, 86, 25);
    SetAnchors(Button2, akLeft | akBottom);
    btnOK->setText(Tr("&Import starten"));
    connect(Button2, &QPushButton::clicked, this, [this] { RunLogged([this] { ShowHelpTopic(m_helpTopic); }); });
    btnOK->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // During construction the virtual call inside reaches this class's ReadyToImport() even if a
    // derived page is being built. A derived page with its own rule has to call UpdateButtons()
    // again.
    UpdateButtons();
}

// Everything that can refuse the file comes before the first widget is touched, so a false result
// leaves the page as it was. A second call is possible, as each list is cleared first.
bool TImportUserCatalog2Form::LoadFile(const QString& fileName, QChar separator, bool hasHeader, QChar quote)
{
    TDelimitedPreview p;
    try {
        p = ReadDelimitedPreview(fileName, separator, quote, hasHeader);
    } catch (const EMelomark& e) {
        LogException("TImportUserCatalog2Form", QStringLiteral("LoadFile(\"%1\")").arg(fileName), &e);
        return false;
    }
    if (p.LineCount < m_minLines || p.FieldCount < m_minFields || p.Fields.isEmpty())
        return false;
    Memo1A->setPlainText(p.Lines.join(QLatin1Char('\n')));
    // Clearing and filling a list changes its current index and so emits signals; without the flag
    // ListChanged() would reset other lists in the middle of the loop.
    m_filling = true;
    const TDelimitedImportMappingOptions remembered =
        m_useRemembered ? TDelimitedImportMappingOptions::Load(m_section) : TDelimitedImportMappingOptions();
    for (int t = 0; t < m_lists.size(); ++t) {
        QComboBox* c = m_lists.at(t);
        c->clear();
        // Each entry carries its column number as data, because empty fields are left out and
        // positions differ from columns. If only columns 1 and 3 have text, entry 2 stands for
        // column 3.
        c->addItem(Tr("<Nicht verwenden>"), -1);
        for (const auto& f : p.Fields)
            c->addItem(f.second, f.first);
        QStringList titles = m_targets.at(t).Titles;
        // The bounds check is needed because only the first kRememberedTargets rows are saved, and
        // nothing at all on a first run.
        if (m_useRemembered && t < remembered.LastTitles.size())
            titles << remembered.LastTitles.at(t);
        const int field = ChooseMappingField(p.Fields, titles);
        // findData() returns -1 if no entry carries the value; max() turns that into entry 0, the
        // unused one.
        c->setCurrentIndex(std::max(0, c->findData(field)));
    }
    m_filling = false;
    UpdateButtons();
    return true;
}

// value() yields a null pointer for a row that does not exist, so a bad index gives -1 just like
// an unused or empty list.
int TImportUserCatalog2Form::SelectedField(int target) const
{
    const QComboBox* c = m_lists.value(target);
    return c && c->currentIndex() > 0 ? c->currentData().toInt() : -1;
}

void TImportUserCatalog2Form::ListChanged(int target)
{
    if (m_filling)
        return;
    const int field = SelectedField(target);
    // The latest choice wins: if row 3 shows column 2 and the user picks column 2 in row 5, row 3
    // falls back to unused. This may empty a mandatory row, which UpdateButtons() then takes into
    // account.
    if (field >= 0) {
        m_filling = true;
        for (int t = 0; t < m_lists.size(); ++t)
            if (t != target && SelectedField(t) == field)
                m_lists.at(t)->setCurrentIndex(0);
        m_filling = false;
    }
    UpdateButtons();
}

bool TImportUserCatalog2Form::ReadyToImport() const
{
    for (int t = 0; t < m_targets.size(); ++t)
        if (m_targets.at(t).Mandatory && SelectedField(t) < 0)
            return false;
    return true;
}

void TImportUserCatalog2Form::UpdateButtons() { btnOK->setEnabled(ReadyToImport()); }

void TImportUserCatalog2Form::btnOKClick()
{
    if (!ReadyToImport())
        return;
    RunLogged([this] {
        TDelimitedImportMappingOptions o;
        // The displayed titles are stored, not column numbers, so a later file with its columns in
        // another order can still be matched.
        for (int t = 0; t < m_lists.size() && t < TDelimitedImportMappingOptions::kRememberedTargets; ++t)
            o.LastTitles << m_lists.at(t)->currentText();
        o.Save(m_section);
    });
    accept();
}

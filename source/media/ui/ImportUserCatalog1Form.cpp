/*
 * Lets the user pick a file and its format, and hands the answers to the caller through
 * FileName(), Getseparator() and Getquote(). The choices are loaded from one settings section when
 * the page is created and written back when the user continues. Every edit of a text field or
 * format list leads to UpdateControls(), which decides whether continuing is possible. The
 * title-properties variant shares all of this and differs in section, help topic and one hidden
 * box.
 */
#include "media/ui/ImportUserCatalog1Form.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "core/ui/HelpTopics.h"
#include "media/DelimitedImportOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const TTranslator Tr("TImportUserCatalog1Form");
} // namespace

// Delegates to the protected constructor, so both imports build the same widgets and differ only
// in the strings passed on.
TImportUserCatalog1Form::TImportUserCatalog1Form(QWidget* parent, const QString& name)
    : TImportUserCatalog1Form(parent, name, QStringLiteral("CSVImport"), QStringLiteral("usercatalog.htm"))
{
}

TImportUserCatalog1Form::TImportUserCatalog1Form(QWidget* parent, const QString& name, const QString& section,
                                                 const QString& helpTopic)
    : TDialogBaseForm(parent, name), m_section(section), m_helpTopic(helpTopic)
{
    ResizeDialog(this, 444, 330);
    lblDialog->setText(Tr("Datei auswählen"));
    lblDialogDescription->setText(Tr("Wählen Sie die Datei aus, die Sie importieren möchten, und legen Sie ihr Format fest."));
    auto label = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setGeometry(16, y, 412, 17);
        return l;
    };
    label(Tr("Dateiname"), 78);
    sFilenameA = new QLineEdit(this);
    sFilenameA->setObjectName(QStringLiteral("sFilenameA"));
    sFilenameA->setGeometry(16, 96, 318, 22);
    SetAnchors(sFilenameA, akLeft | akTop | akRight);
    Button1 = new QPushButton(Tr("Auswählen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(342, 95, 86, 24);
    SetAnchors(Button1, akTop | akRight);

    label(Tr("Trennzeichen"), 128);
    cSeparator = new QComboBox(this);
    cSeparator->setObjectName(QStringLiteral("cSeparator"));
    // The order of the entries is a contract: UpdateControls() takes index 0 as custom,
    // Getseparator() maps 2 to semicolon and 3 to comma, and the index itself is what gets saved.
    // Inserting an entry would shift the meaning of stored settings.
    cSeparator->addItems({Tr("Benutzerdefiniert"), Tr("Tabulator (TAB)"), Tr("Semikolon (;)"), Tr("Komma (,)")});
    cSeparator->setGeometry(16, 146, 250, 22);
    sSeparatorA = new QLineEdit(this);
    sSeparatorA->setObjectName(QStringLiteral("sSeparatorA"));
    // One character at most, as Getseparator() returns a single QChar and reads only position 0.
    sSeparatorA->setMaxLength(1);
    sSeparatorA->setGeometry(274, 146, 40, 22);

    label(Tr("Textqualifizierer"), 176);
    cQuote = new QComboBox(this);
    cQuote->setObjectName(QStringLiteral("cQuote"));
    // Here too the position counts: 0 is custom, 1 the double and 2 the single quotation mark, as
    // Getquote() expects.
    cQuote->addItems({Tr("Benutzerdefiniert"), Tr("Doppelte Anführungszeichen (\")"), Tr("Einfache Anführungszeichen (')")});
    cQuote->setGeometry(16, 194, 250, 22);
    sQuoteA = new QLineEdit(this);
    sQuoteA->setObjectName(QStringLiteral("sQuoteA"));
    sQuoteA->setMaxLength(1);
    sQuoteA->setGeometry(274, 194, 40, 22);

    cHasHeader = new QCheckBox(Tr("Datei enthält Spaltenüberschriften"), this);
    cHasHeader->setObjectName(QStringLiteral("cHasHeader"));
    cHasHeader->setGeometry(16, 226, 412, 20);
    cFullImport = new QCheckBox(Tr("Katalog vor dem Import leeren"), this);
    cFullImport->setObjectName(QStringLiteral("cFullImport"));
    cFullImport->setGeometry(16, 250, 412, 20);

    Button2 = new QPushButton(Tr("Hilfe"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(16, height() - 36, 86, 25);
    SetAnchors(Button2, akLeft | akBottom);
    btnOK->setText(Tr("&Weiter"));

    // Loaded before the change signals are connected, so filling the widgets does not run
    // UpdateControls() once per field. The call at the end of the constructor then covers the
    // loaded state as a whole.
    LoadSettings();
    for (QComboBox* c : {cSeparator, cQuote})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    for (QLineEdit* e : {sFilenameA, sSeparatorA, sQuoteA})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(Button1, &QPushButton::clicked, this, [this] { ChooseFile(); });
    connect(Button2, &QPushButton::clicked, this, [this] { RunLogged([this] { ShowHelpTopic(m_helpTopic); }); });
    // Removes every connection made to the button so far, so that a click runs only btnOKClick(),
    // which can keep the page open.
    btnOK->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    UpdateControls();
}

void TImportUserCatalog1Form::LoadSettings()
{
    const TDelimitedImportFileOptions options = TDelimitedImportFileOptions::Load(m_section);
    cSeparator->setCurrentIndex(options.SeparatorIndex);
    cQuote->setCurrentIndex(options.QuoteIndex);
    sSeparatorA->setText(options.Separator);
    sQuoteA->setText(options.Quote);
    sFilenameA->setText(options.Filename);
    cHasHeader->setChecked(options.Header);
    cFullImport->setChecked(options.FullImport);
}

void TImportUserCatalog1Form::SaveSettings()
{
    RunLogged([this] {
        TDelimitedImportFileOptions options;
        options.SeparatorIndex = cSeparator->currentIndex();
        options.QuoteIndex = cQuote->currentIndex();
        options.Separator = sSeparatorA->text();
        options.Quote = sQuoteA->text();
        options.Filename = sFilenameA->text();
        options.Header = cHasHeader->isChecked();
        options.FullImport = cFullImport->isChecked();
        options.Save(m_section);
    });
}

// Brings visibility, highlighting and the continue button in line with the current input. With a
// custom separator chosen and its field empty, the button is disabled; switching to semicolon
// hides that field and drops the condition, so a file name is enough again if the quote is
// settled.
void TImportUserCatalog1Form::UpdateControls()
{
    const bool customSeparator = cSeparator->currentIndex() == 0;
    const bool customQuote = cQuote->currentIndex() == 0;
    sSeparatorA->setEnabled(customSeparator);
    sSeparatorA->setVisible(customSeparator);
    sQuoteA->setEnabled(customQuote);
    sQuoteA->setVisible(customQuote);
    const QString info = QStringLiteral("background-color: %1").arg(palette().color(QPalette::ToolTipBase).name());
    // Must follow the setEnabled() calls, because the tint depends on isEnabled(): an empty field
    // that is needed gets the tooltip colour, while an unused one loses its style.
    for (QLineEdit* e : {sFilenameA, sSeparatorA, sQuoteA})
        e->setStyleSheet(e->isEnabled() && e->text().isEmpty() ? info : QString());
    btnOK->setEnabled(!sFilenameA->text().isEmpty() && !(customSeparator && sSeparatorA->text().isEmpty())
                      && !(customQuote && sQuoteA->text().isEmpty()));
}

void TImportUserCatalog1Form::ChooseFile()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Open;
    q.Caption = Tr("Bitte wählen Sie eine Datei aus");
    const QFileInfo current(sFilenameA->text());
    // An empty field passes an empty folder instead of a path worked out from an empty name.
    q.Folder = sFilenameA->text().isEmpty() ? QString() : current.absolutePath();
    q.FileName = current.fileName();
    q.Filter = Tr("csv-Dateien") + QStringLiteral(" (*.csv* *.txt);;") + Tr("Alle Dateien") + QStringLiteral(" (*)");
    // The leading :: selects the global function; without it the name would resolve to this
    // method, which takes no arguments.
    const QString chosen = ::ChooseFile(q);
    // A cancelled dialog leaves the field as it was. Otherwise the new text triggers
    // UpdateControls() through textChanged.
    if (!chosen.isEmpty())
        sFilenameA->setText(chosen);
}

void TImportUserCatalog1Form::btnOKClick()
{
    // Saved before the file is checked, so the format choices are kept even if the path is refused
    // and the page stays open.
    SaveSettings();
    // isFile() also turns away a directory, not just a missing path.
    if (!QFileInfo(FileName()).isFile()) {
        ShowError(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(FileName()));
        return;
    }
    accept();
}

QString TImportUserCatalog1Form::FileName() const { return sFilenameA->text(); }

// Index 1 and an index of -1 (nothing selected) both end in the default, a tab. An empty custom
// field gives a tab too, so the caller gets a usable character whatever state the page is in.
QChar TImportUserCatalog1Form::Getseparator() const
{
    switch (cSeparator->currentIndex()) {
    case 0:
        return sSeparatorA->text().isEmpty() ? QChar(u'\t') : sSeparatorA->text().at(0);
    case 2:
        return QLatin1Char(';');
    case 3:
        return QLatin1Char(',');
    default:
        return QChar(u'\t');
    }
}

// Falls back to the double quotation mark in the same way, for an empty custom field as well as
// for index 1 or no selection.
QChar TImportUserCatalog1Form::Getquote() const
{
    switch (cQuote->currentIndex()) {
    case 0:
        return sQuoteA->text().isEmpty() ? QLatin1Char('"') : sQuoteA->text().at(0);
    case 2:
        return QLatin1Char('\'');
    default:
        return QLatin1Char('"');
    }
}

TImportTrackProperties1Form::TImportTrackProperties1Form(QWidget* parent, const QString& name)
    : TImportUserCatalog1Form(parent, name, QStringLiteral("CSVImport2"), QStringLiteral("importtitleproperties.htm"))
{
    // Only hidden, not removed: LoadSettings() and SaveSettings() still access the box.
    cFullImport->hide();
}

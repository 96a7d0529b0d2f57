/*
 * Builds the about box as two stacked pages, one for the program and one for its libraries, with
 * buttons to switch between them. Both pages draw on a single version list fetched in the
 * constructor. Two static hooks let the program supply the version check and the file viewer; the
 * dialog looks at them when it is built or when a button is clicked.
 */
#include "settingsui/ui/AboutForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/IconSets.h"
#include "settingsui/AboutInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

// Set this before the dialog is constructed: the constructor decides from it whether the check
// button is visible.
std::function<void()> TAboutForm::CheckVersion;
std::function<bool(const QString& file)> TAboutForm::OpenFile;

namespace {

const TTranslator Tr("TAboutForm");

QLabel* Link(const QString& caption, const QString& address, QWidget* parent)
{
    // Both parts are escaped because the label reads its text as HTML. The two-argument arg()
    // fills both places in one pass, so a "%2" inside the address is left alone.
    auto* l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), caption.toHtmlEscaped()), parent);
    l->setToolTip(address);
    l->setTextFormat(Qt::RichText);
    // Only https pages of the projects; the desktop's browser opens them.
    l->setOpenExternalLinks(true);
    return l;
}

} // namespace

TAboutForm::TAboutForm(QWidget* parent) : TDialogBaseNoScaleForm(parent, QStringLiteral("AboutForm"))
{
    Header.PanelHeaderOuter->hide();
    btnCancel->hide();
    setWindowTitle(Tr("Info über Melomark"));
    setStyleSheet(QStringLiteral("TAboutForm { background: white; }"));
    // Fetched once per dialog. The first two entries are read by position, as version and date;
    // value() gives an empty pair when the list is shorter, so the labels would just stay blank.
    m_versions = AboutVersions();

    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setGeometry(8, 8, 428, 310);

    // Created without a parent; Pages takes ownership when the page is added to it further down.
    Page1 = new QWidget;
    Page1->setObjectName(QStringLiteral("Page1"));
    auto* p1 = new QVBoxLayout(Page1);
    auto* logo = new QLabel(Page1);
    logo->setPixmap(LoadProgramIconPixmap(0, 48));
    p1->addWidget(logo);
    auto* name = new QLabel(QStringLiteral("<b>Melomark</b>"), Page1);
    p1->addWidget(name);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr("Version:"), Page1), 0, 0);
    lVersionNumber = new QLabel(m_versions.value(0).second, Page1);
    lVersionNumber->setObjectName(QStringLiteral("lVersionNumber"));
    grid->addWidget(lVersionNumber, 0, 1);
    grid->addWidget(new QLabel(Tr("Datum:"), Page1), 1, 0);
    lversionDate = new QLabel(m_versions.value(1).second, Page1);
    lversionDate->setObjectName(QStringLiteral("lversionDate"));
    grid->addWidget(lversionDate, 1, 1);
    grid->setColumnStretch(1, 1);
    p1->addLayout(grid);
    auto* credits = new QLabel(Tr("Eine Musikverwaltung für Linux mit Qt, SQLite, TagLib und FFmpeg."), Page1);
    credits->setWordWrap(true);
    p1->addWidget(credits);
    p1->addStretch(1);
    auto* more = new QPushButton(Tr("Mehr >>>"), Page1);
    more->setObjectName(QStringLiteral("Label2"));
    more->setFlat(true);
    p1->addWidget(more, 0, Qt::AlignLeft);

    Page2 = new QWidget;
    Page2->setObjectName(QStringLiteral("Page2"));
    auto* p2 = new QVBoxLayout(Page2);
    p2->addWidget(new QLabel(Tr("Melomark verwendet folgende Bibliotheken:"), Page2));
    // Serves as a filter as well as a link table: an entry of m_versions whose name is not a key
    // here gets no row on the page.
    const QHash<QString, QString> pages = {
        {QStringLiteral("Qt"), QStringLiteral("https://www.qt.io/")},
        {QStringLiteral("SQLite"), QStringLiteral("https://www.sqlite.org/")},
        {QStringLiteral("TagLib"), QStringLiteral("https://taglib.org/")},
        {QStringLiteral("FFmpeg"), QStringLiteral("https://ffmpeg.org/")},
        {QStringLiteral("libcurl"), QStringLiteral("https://curl.se/libcurl/")},
    };
    auto* libs = new QGridLayout;
    int row = 0;
    for (const auto& v : std::as_const(m_versions)) {
        if (!pages.contains(v.first))
            continue;
        libs->addWidget(Link(v.first, pages.value(v.first), Page2), row, 0);
        auto* value = new QLabel(v.second, Page2);
        // The object name is built from the library's name, such as "lVersionQt", so each value
        // label can be looked up on its own.
        value->setObjectName(QStringLiteral("lVersion") + v.first);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        libs->addWidget(value, row, 1);
        // Counts only the rows that were added, so skipped entries leave no gaps in the grid.
        ++row;
    }
    libs->setColumnStretch(1, 1);
    p2->addLayout(libs);
    p2->addWidget(new QLabel(Tr("(1000x Danke an alle Beteiligten...)"), Page2));
    p2->addStretch(1);
    auto* back = new QPushButton(Tr("<<< Zurück"), Page2);
    back->setObjectName(QStringLiteral("Label4"));
    back->setFlat(true);
    p2->addWidget(back, 0, Qt::AlignLeft);

    Pages->addWidget(Page1);
    Pages->addWidget(Page2);
    connect(more, &QPushButton::clicked, this, [this] { ShowLibraries(true); });
    connect(back, &QPushButton::clicked, this, [this] { ShowLibraries(false); });

    btShowLogfile = new QPushButton(Tr("Logfile..."), this);
    btShowLogfile->setObjectName(QStringLiteral("btShowLogfile"));
    // The sum gives y = 334, which is 16 below the lower edge of Pages (8 + 310 = 318). Button1
    // uses the same sum to stay in line.
    btShowLogfile->setGeometry(8, 371 - 8 - 25 - 4, 90, 25);
    connect(btShowLogfile, &QPushButton::clicked, this, [this] { ShowLogfile(); });
    Button1 = new QPushButton(Tr("Auf neue Version prüfen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(104, 371 - 8 - 25 - 4, 160, 25);
    Button1->setVisible(bool(CheckVersion));
    connect(Button1, &QPushButton::clicked, this, [] {
        // Asked again at the click, because the hook is static and may have been emptied since the
        // button was shown.
        if (CheckVersion)
            CheckVersion();
    });
}

// Walks the whole of m_versions in its order, including the version and date entries that the
// first page shows.
QStringList TAboutForm::VersionLines() const
{
    QStringList r;
    for (const auto& v : m_versions)
        r << v.first + QLatin1Char('|') + v.second;
    return r;
}

void TAboutForm::ShowLibraries(bool show) { Pages->setCurrentWidget(show ? Page2 : Page1); }

void TAboutForm::ShowLogfile()
{
    const QString file = LogFileName();
    // An empty name and a file that does not exist end in the same warning, so neither opener is
    // called without a file.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        ShowWarning(Tr("Kein Logfile vorhanden."));
        return;
    }
    // An installed hook replaces the desktop call entirely and its result is not used. The
    // fallback wants the name as bytes in the file system's encoding, hence encodeName.
    if (OpenFile)
        OpenFile(file);
    else
        ShellOpen(QFile::encodeName(file));
}

/*
 * Lists the stored runs of a report folder and shows the HTML reports of the one clicked. ListRuns
 * fills m_runs and the list together, each list item carrying its index into m_runs; a click takes
 * that index to ShowRun, which sets up the tabs for an import or a commit and has loadReport fill
 * the views. The splitter positions are restored at the first show and saved by the destructor,
 * kept in 96 dpi units so that they fit another screen scale.
 */
#include "import/ui/ReportBrowserForm.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/WindowHelpers.h"
#include "import/ReportBrowserLayout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const TTranslator Tr("TReportBrowserForm");

// Indexed by TReportPage, so the order has to follow that enum. The macro marks the texts for
// translation, and Tr translates them when they are used.
const char* const kPageCaptions[rpPageCount] = {QT_TRANSLATE_NOOP("TReportBrowserForm", "Erfolgreich importiert"),
                                                QT_TRANSLATE_NOOP("TReportBrowserForm", "Duplikate"),
                                                QT_TRANSLATE_NOOP("TReportBrowserForm", "Ersetzt"),
                                                QT_TRANSLATE_NOOP("TReportBrowserForm", "Fehler beim Import")};

} // namespace

TReportView::TReportView(QWidget* parent) : QTextBrowser(parent)
{
    // A clicked link would otherwise take the view away from the report.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

// The text browser asks here for images, style sheets and link targets; an invalid QVariant gives
// it nothing to show for them.
QVariant TReportView::loadResource(int, const QUrl&) { return {}; }

TReportBrowserForm::TReportBrowserForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("ReportBrowserForm"))
{
    // Closing deletes the form, so a pointer from ShowReportBrowser is valid only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(Tr("Reports der letzten Importläufe"));
    lblDialog->setText(Tr("Reports anzeigen"));
    lblDialogDescription->setText(
        Tr("Klicken Sie auf das Datum des Importlaufs, um die Details anzuzeigen. Das ausführliche Prokoll zeigt, welche Dateien "
           "erfolgreich importiert werden konnten bzw. ob die Datei bereits vorhanden oder unzureichend vertaggt war."));
    if (btnCancel)
        btnCancel->hide();
    if (btnOK)
        connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    ResizeDesignedDialog(this, std::max(width(), 760), std::max(height(), 560));

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    auto* left = new QWidget(Splitter1);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    Splitter2 = new QSplitter(Qt::Vertical, left);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    auto* runs = new QWidget(Splitter2);
    auto* runsLayout = new QVBoxLayout(runs);
    runsLayout->setContentsMargins(0, 0, 0, 0);
    // Commits write their reports beside the imports' and are listed with them.
    lblRuns = new QLabel(Tr("Import- und Übernahmeläufe"), runs);
    lblRuns->setObjectName(QStringLiteral("lblRuns"));
    lbRuns = new QListWidget(runs);
    lbRuns->setObjectName(QStringLiteral("lbRuns"));
    runsLayout->addWidget(lblRuns);
    runsLayout->addWidget(lbRuns);
    wbSummary = new TReportView(Splitter2);
    wbSummary->setObjectName(QStringLiteral("wbSummary"));
    leftLayout->addWidget(Splitter2);
    PageControl1 = new QTabWidget(Splitter1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const char* names[rpPageCount] = {"wbSuccess", "wbDuplicate", "wbReplaced", "wbError"};
    for (int p = 0; p < rpPageCount; ++p) {
        m_views[p] = new TReportView(PageControl1);
        m_views[p]->setObjectName(QLatin1String(names[p]));
        PageControl1->addTab(m_views[p], Tr(kPageCaptions[p]));
    }
    // Extra width goes to the report pages, extra height to the list of runs.
    Splitter1->setStretchFactor(1, 1);
    Splitter2->setStretchFactor(0, 1);

    // The splitters fill the space between header and footer.
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 8, 8, 8);
    bodyLayout->addWidget(Splitter1);
    const int top = GetHeaderPanel() ? GetHeaderPanel()->geometry().bottom() + 1 : 0;
    const int bottom = bvlBottom ? bvlBottom->y() : height() - 41;
    body->setGeometry(0, top, width(), std::max(10, bottom - top));
    SetAnchors(body, akLeft | akTop | akRight | akBottom);

    connect(lbRuns, &QListWidget::itemClicked, this, [this] { RunLogged([this] { lbRunsClick(); }); });
}

// The splitters are child widgets and still exist here; they go with the base class destructor
// after this body.
TReportBrowserForm::~TReportBrowserForm() { RunLogged([this] { saveSplitters(); }); }

void TReportBrowserForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    PageControl1->setCurrentIndex(0);
    if (imgPanel)
        imgPanel->clear();
    ListRuns();
}

void TReportBrowserForm::FormShow()
{
    TDialogBaseForm::FormShow();
    // The flag keeps a later show from undoing what the user has moved since.
    if (!m_splittersRestored)
        restoreSplitters();
}

void TReportBrowserForm::restoreSplitters()
{
    m_splittersRestored = true;
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    auto scaled = [dpi](int v) { return v * dpi / 96; };
    const TReportBrowserLayout stored = TReportBrowserLayout::Load();
    // A stored 200 becomes 300 pixels at 144 dpi, but the list gets at most half the window's
    // width. The inner max keeps the upper bound from falling below 10, as std::clamp needs a
    // lower bound that does not exceed the upper one.
    const int w = std::clamp(scaled(stored.RunListWidth), 10, std::max(10, width() / 2));
    const int h = std::clamp(scaled(stored.LowerPaneHeight), 10, std::max(10, height() * 4 / 5));
    Splitter1->setSizes({w, std::max(10, Splitter1->width() - w)});
    Splitter2->setSizes({std::max(10, Splitter2->height() - h), h});
}

void TReportBrowserForm::saveSplitters()
{
    // A form that was not shown has no positions of the user's, and saving would overwrite the
    // stored ones.
    if (!m_splittersRestored)
        return;
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const QList<int> s1 = Splitter1->sizes(), s2 = Splitter2->sizes();
    TReportBrowserLayout layout;
    // The division drops fractions: 201 pixels at 120 dpi are stored as 160 and come back as 200.
    if (s1.size() == 2)
        layout.RunListWidth = s1.at(0) * 96 / dpi;
    if (s2.size() == 2)
        layout.LowerPaneHeight = s2.at(1) * 96 / dpi;
    layout.Save(s1.size() == 2, s2.size() == 2);
}

void TReportBrowserForm::ListRuns(const QString& folder)
{
    THourglass wait;
    m_runs = ListReportRuns(folder.isEmpty() ? GetReportFolder() : folder);
    lbRuns->clear();
    for (int i = 0; i < m_runs.size(); ++i) {
        const QString kind = IsCommitReportRun(m_runs.at(i).Base) ? Tr("Übernahme") : Tr("Import");
        auto* item = new QListWidgetItem(QStringLiteral("%1  %2").arg(m_runs.at(i).Display, kind), lbRuns);
        item->setData(Qt::UserRole, i);
    }
}

void TReportBrowserForm::lbRunsClick()
{
    if (QListWidgetItem* item = lbRuns->currentItem(); item && item->isSelected())
        ShowRun(item->data(Qt::UserRole).toInt());
}

// False means that the user declined; the view then keeps its text and File. A file that cannot be
// opened gives true, with the reason shown in the view.
bool TReportBrowserForm::loadReport(TReportView* view, const QString& file)
{
    // A negative size counts as 0, so such a file raises no question and goes on to the attempt to
    // open it.
    const qint64 size = std::max<qint64>(0, GetFileSize64(file));
    if (size > ReportAskAbove) {
        const QString mb = QLocale().toString(double(size) / 1048576.0, 'f', 1);
        const QString text = Tr("Die Logdatei \"%1\" hat eine Größe von %2 MB. Das Laden und Anzeigen dieser Datei kann etwas länger "
                                "Dauern und benötigt entsprechend viel Arbeitsspeicher.")
                                 .arg(file, mb) +
                             QLatin1Char('\n') + Tr("Soll die Datei jetzt angezeigt werden?");
        if (MessageBoxQuestion(text, TQuestionKind::Information, {qbYes, qbNo}, qbYes) != qbYes)
            return false;
    }
    view->File = file;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        view->setPlainText(Tr("Der Report \"%1\" kann nicht gelesen werden: %2").arg(file, f.errorString()));
        return true;
    }
    // The reports name their table colour without "#" and leave the cells'
    // colour to a style sheet beside them, which the view does not load: it
    // gives the cells their white background itself.
    QString html = QString::fromUtf8(f.readAll());
    // For example, bgcolor="E0E0E0" becomes bgcolor="#E0E0E0"; a value that has its "#" already
    // does not match.
    html.replace(QRegularExpression(QStringLiteral("bgcolor=\"([0-9A-Fa-f]{6})\"")), QStringLiteral("bgcolor=\"#\\1\""));
    // Has to come before setHtml, because a default style sheet applies to HTML set after it.
    view->document()->setDefaultStyleSheet(QStringLiteral("td, th { background-color: #ffffff; }"));
    view->setHtml(html);
    return true;
}

void TReportBrowserForm::ShowRun(int row)
{
    if (row < 0 || row >= m_runs.size())
        return;
    THourglass wait;
    const QString& base = m_runs.at(row).Base;
    if (IsCommitReportRun(base)) {
        // A commit has one report, which borrows the error page; the other pages and the summary
        // are hidden.
        for (TReportPage p : {rpSuccess, rpDuplicate, rpReplaced})
            PageControl1->setTabVisible(p, false);
        PageControl1->setTabVisible(rpError, true);
        // A commit's report lists what the commit did and what failed.
        PageControl1->setTabText(rpError, Tr("Übernahme"));
        wbSummary->hide();
        loadReport(m_views[rpError], base + QStringLiteral("_commit.html"));
        PageControl1->setCurrentIndex(rpError);
        return;
    }
    // Takes back what showing a commit may have changed: the hidden summary and pages and the
    // renamed error tab.
    wbSummary->show();
    PageControl1->setTabText(rpError, Tr(kPageCaptions[rpError]));
    for (int p = 0; p < rpPageCount; ++p)
        PageControl1->setTabVisible(p, true);
    loadReport(wbSummary, base + QStringLiteral("_summary.html"));
    bool large[rpPageCount] = {};
    for (TReportPage p : ReportLoadOrder) {
        const QString file = base + ReportPageSuffix(p);
        // A declined report does not count as large, whatever its size, since the && stops at
        // false. ChooseReportPage then gets these flags and the page now open.
        large[p] = loadReport(m_views[p], file) && GetFileSize64(file) > ReportLargeAbove;
    }
    PageControl1->setCurrentIndex(ChooseReportPage(PageControl1->currentIndex(), large));
}

bool TReportBrowserForm::PageVisible(TReportPage page) const { return PageControl1->isTabVisible(page); }

int TReportBrowserForm::ActivePage() const { return PageControl1->currentIndex(); }

TReportBrowserForm* ShowReportBrowser(QWidget* owner)
{
    auto* f = CreateMmkForm<TReportBrowserForm>(owner);
    f->show();
    return f;
}

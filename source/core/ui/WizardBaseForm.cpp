/*
 * Builds a wizard dialog in either of two layouts from the same list of sheets. The constructor
 * makes the classic one, a stack of sheets with a button bar. When UseWizardLayout agrees,
 * FormCreate calls BuildWizard, which moves the sheets' controls onto new pages with headers, adds
 * a route map and hides the classic panels; a sheet must be there by then to get a page. In that
 * layout Next, Back, Finish and the route map change pages through SetActivePage, which keeps
 * stack, map, help keyword and buttons in step. Sheets, pages, headers, captions and button states
 * share one index.
 */
#include "core/ui/WizardBaseForm.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/IconSets.h"
#include "core/ui/WizardPictures.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <cmath>

namespace {

// Sizes for 96 dpi. They leave a sheet 573 - 150 = 423 wide and 404 - 41 = 363 high.
constexpr int kClientWidth = 573, kClientHeight = 404, kRouteWidth = 150, kRouteMaxWidth = 280, kBarHeight = 41;
// The route map's page lines start below its picture.
constexpr int kRouteItemOffset = 125, kRouteItemHeight = 25;

// A sheet without the property counts as 0, an ordinary page. -1 bars a page from the route map
// and switches its Back off, -2 gives it the welcome caption if it has a subtitle label, and a
// negative tag keeps Next from leading there. On a label, a value other than 0 marks the subtitle.
int sheetTag(const QWidget* w)
{
    return w ? w->property("Tag").toInt() : 0;
}

// With 11 pixels, 3 extra points give 11 + 4 = 15 and 1 extra point gives 11 + 1 = 12. A font set
// in points has no positive pixel size and takes the other branch.
QFont sizedFont(const QFont& base, int extraPoints, bool bold)
{
    QFont f = base;
    f.setFamily(FontNameMenu());
    // The form font is set in pixels; a point is 4/3 pixel at 96 dpi.
    if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize() + qRound(extraPoints * 4.0 / 3.0));
    else
        f.setPointSizeF(f.pointSizeF() + extraPoints);
    f.setBold(bold);
    return f;
}

// In the default rounding mode a half goes to the even neighbour: 8.5 becomes 8, 9.5 becomes 10.
int roundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

} // namespace

TWizardBaseForm::TWizardBaseForm(QWidget* parent, const QString& title, const QString& assistantName,
                                 const QString& name)
    : TRootForm(parent, name), m_assistentName(assistantName), m_title(title)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    resize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // These classic panels are built in both layouts: BuildWizard takes the side picture from
    // Image1 and the page width from PageControlDummy, then hides them.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kRouteWidth, kClientHeight);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kRouteWidth, 120);
    Image1->setPixmap(PaintWizardSidePicture(kRouteWidth, 120));
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(kRouteWidth, 0, kClientWidth - kRouteWidth, kClientHeight);
    Panel4 = new QFrame(Panel2);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setGeometry(0, 0, kClientWidth - kRouteWidth, kClientHeight - kBarHeight);
    PageControlDummy = new QWidget(Panel4);
    PageControlDummy->setObjectName(QStringLiteral("PageControlDummy"));
    PageControlDummy->setGeometry(0, 0, kClientWidth - kRouteWidth, kClientHeight - kBarHeight);
    PageControlDummy->hide();
    PagecontrolN = new QStackedWidget(Panel4);
    PagecontrolN->setObjectName(QStringLiteral("PagecontrolN"));
    PagecontrolN->setGeometry(0, 0, Panel4->width(), Panel4->height());
    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(0, kClientHeight - kBarHeight, kClientWidth - kRouteWidth, kBarHeight);
    auto button = [&](const char* n, const QString& text, int x) {
        auto* b = new QPushButton(text, Panel3);
        b->setObjectName(QLatin1String(n));
        b->setGeometry(x, 8, 75, 25);
        return b;
    };
    btHelp = button("btHelp", MmkTr("Hilfe"), 4);
    btBackward = button("btBackward", MmkTr("< Zurück"), 104);
    btBackward->setEnabled(false);
    btForward = button("btForward", MmkTr("Weiter >"), 180);
    btForward->setDefault(true);
    btDone = button("btDone", MmkTr("Fertigstellen"), 262);
    btDone->setEnabled(false);
    btCancel = button("btCancel", MmkTr("Abbrechen"), 342);
    connect(btHelp, &QPushButton::clicked, this, [this] { ShowHelp(); });
    connect(btForward, &QPushButton::clicked, this, [this] { classicForward(); });
    connect(btBackward, &QPushButton::clicked, this, [this] { classicBackward(); });
    connect(btDone, &QPushButton::clicked, this, [this] { DoneClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

// The sheet starts at the design size, as BuildWizardPage later measures header and anchors
// against the sheet's size.
QWidget* TWizardBaseForm::NewSheet(const QString& name, int tag)
{
    auto* sheet = new QWidget();
    sheet->setObjectName(name);
    sheet->setProperty("Tag", tag);
    sheet->resize(PageControlDummy->size());
    return AddSheet(sheet);
}

// The stack becomes the sheet's parent and owner. Only memos already inside are switched to
// read-only; controls added afterwards are not touched.
QWidget* TWizardBaseForm::AddSheet(QWidget* sheet)
{
    m_sheets << sheet;
    PagecontrolN->addWidget(sheet);
    // Memos of a wizard show texts; they wrap and are not edited.
    for (auto* m : sheet->findChildren<QPlainTextEdit*>()) {
        m->setReadOnly(true);
        m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }
    for (auto* m : sheet->findChildren<QTextEdit*>()) {
        m->setReadOnly(true);
        m->setLineWrapMode(QTextEdit::WidgetWidth);
    }
    if (m_sheets.size() == 1)
        PagecontrolN->setCurrentIndex(0);
    return sheet;
}

// Works only until the pages are built, as their lists follow the sheet index. An index out of
// range is clamped: with three sheets, 9 becomes 2.
void TWizardBaseForm::MoveSheet(QWidget* sheet, int index)
{
    const int from = int(m_sheets.indexOf(sheet));
    if (from < 0 || !m_pages.isEmpty())
        return;
    index = qBound(0, index, int(m_sheets.size()) - 1);
    m_sheets.move(from, index);
    const int current = PagecontrolN->currentIndex();
    // Taking a widget out can change the stack's current one, so the shown sheet is remembered and
    // selected again.
    QWidget* shown = PagecontrolN->widget(current);
    PagecontrolN->removeWidget(sheet);
    PagecontrolN->insertWidget(index, sheet);
    if (shown)
        PagecontrolN->setCurrentWidget(shown);
}

void TWizardBaseForm::SetAlwaysAllowDone(bool on)
{
    m_alwaysAllowDone = on;
    btDone->setEnabled(on);
}

void TWizardBaseForm::SetDataChanged(bool on)
{
    if (on && ReadOnlyMode())
        return;
    m_dataChanged = on;
}

void TWizardBaseForm::FormCreate()
{
    TRootForm::FormCreate();
    // Kept before BuildWizard runs, because activating the first page overwrites HelpKeyword;
    // UpdateHelpKeyword falls back to this copy.
    if (!property("DefaultHelpKeyword").isValid())
        setProperty("DefaultHelpKeyword", property("HelpKeyword").toString());
    if (UseWizardLayout())
        BuildWizard();
    m_jobRunning = false;
    m_wizardFirstShow = true;
}

void TWizardBaseForm::FormShow()
{
    TRootForm::FormShow();
    if (m_wizardFirstShow) {
        m_wizardFirstShow = false;
        if (UseWizardLayout())
            ScaleWizard();
    }
}

void TWizardBaseForm::BuildWizard()
{
    const int ppi = GetFormPixelsPerInch(this);
    Wizard1 = new QWidget(this);
    Wizard1->setObjectName(QStringLiteral("Wizard1"));
    auto* route = new TWizardRouteMap(Wizard1);
    WizardRoute1 = route;
    WizardRoute1->setObjectName(QStringLiteral("WizardRoute1"));
    WizardRoute1->setFont(font());
    route->SetItemOffset(MulDiv(kRouteItemOffset, ppi, 96));
    route->SetPicture(Image1->pixmap());
    WizardPages = new QStackedWidget(Wizard1);
    WizardPages->setObjectName(QStringLiteral("WizardPages"));
    auto button = [&](const char* n, const QString& text) {
        auto* b = new QPushButton(text, Wizard1);
        b->setObjectName(QLatin1String(n));
        return b;
    };
    WizHelp = button("WizHelp", MmkTr("Hilfe"));
    WizBack = button("WizBack", MmkTr("< Zurück"));
    WizNext = button("WizNext", MmkTr("Weiter >"));
    WizFinish = button("WizFinish", MmkTr("Fertigstellen"));
    WizCancel = button("WizCancel", MmkTr("Abbrechen"));
    WizNext->setDefault(true);
    connect(WizHelp, &QPushButton::clicked, this, [this] { ShowHelp(); });
    connect(WizNext, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(WizBack, &QPushButton::clicked, this, [this] { BackClick(); });
    connect(WizFinish, &QPushButton::clicked, this, [this] { FinishClick(); });
    connect(WizCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    // A click on a page that can't be jumped to sets the map back to the active row. That change
    // calls this handler again, but row then equals the active index and neither branch runs.
    connect(WizardRoute1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != GetActivePageIndex() && PageCanJumpTo(row))
            SetActivePage(row);
        else if (row != GetActivePageIndex())
            WizardRoute1->setCurrentRow(GetActivePageIndex());
    });

    for (int i = 0; i < m_sheets.size(); ++i)
        BuildWizardPage(i, m_sheets[i]);
    route->SetItemHeight(MulDiv(kRouteItemHeight, ppi, 96));
    // Read after the pages were built, when the route map has its entries. With the constructor's
    // sizes at 96 dpi and a map at base width, the window becomes 423 + 150 = 573 by 404 + 20 =
    // 424.
    const int pageWidth = PageControlDummy->width();
    // The page area keeps the design sheet's width; the window grows a little
    // for the route map's rounding and the button bar.
    resize(pageWidth + routeWidth(), height() + MulDiv(20, ppi, 96));
    // The pages are laid out for this size: a smaller window, stored at
    // another font size or dragged smaller, would cut their controls off.
    setMinimumSize(size());
    Wizard1->setGeometry(0, 0, width(), height());
    SetAnchors(Wizard1, akAll);
    Panel1->hide();
    Panel2->hide();
    layoutButtonBar();
    if (!m_pages.isEmpty())
        SetActivePage(0);
}

// Empties one sheet into a page of the wizard: pictures and the subtitle's text go to the header,
// other controls below it. The sheet stays behind with its tag and help keyword, which are still
// read from there.
void TWizardBaseForm::BuildWizardPage(int index, QWidget* sheet)
{
    const int ppi = GetFormPixelsPerInch(this);
    const int headerHeight = MulDiv(70, ppi, 96);
    auto* page = new QWidget();
    page->setObjectName(sheet->objectName() + QStringLiteral("Page"));
    page->setFont(font());
    auto* header = new QFrame(page);
    header->setObjectName(QStringLiteral("PageHeader"));
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, Qt::white);
    header->setPalette(pal);
    header->setGeometry(0, 0, sheet->width(), headerHeight);
    SetAnchors(header, akLeft | akTop | akRight);
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, headerHeight, sheet->width(), 2);
    SetAnchors(line, akLeft | akTop | akRight);
    const int indent = MulDiv(10, ppi, 96), anchor = MulDiv(4, ppi, 96);
    auto* title = new QLabel(m_title, header);
    title->setObjectName(QStringLiteral("HeaderTitle"));
    title->setFont(sizedFont(font(), 3, true));
    title->setGeometry(indent, anchor + MulDiv(6, ppi, 96), sheet->width() - 2 * indent - 56, MulDiv(20, ppi, 96));
    auto* subtitle = new QLabel(header);
    subtitle->setObjectName(QStringLiteral("HeaderSubtitle"));
    subtitle->setFont(sizedFont(font(), 1, false));
    subtitle->setWordWrap(true);
    subtitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    subtitle->setGeometry(indent + indent, anchor + MulDiv(30, ppi, 96), sheet->width() - 3 * indent - 56,
                          headerHeight - anchor - MulDiv(32, ppi, 96));
    QLabel* headerImage = nullptr;

    // The reference top: the highest control that is neither a picture nor the
    // subtitle label.
    int refTop = INT_MAX;
    // Collected first, since setParent further down changes the sheet's list of children.
    QList<QWidget*> controls;
    for (QObject* o : sheet->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            controls << w;
    auto isPicture = [](QWidget* w) {
        auto* l = qobject_cast<QLabel*>(w);
        return l && !l->pixmap().isNull();
    };
    auto isSubtitle = [](QWidget* w) { return qobject_cast<QLabel*>(w) && sheetTag(w) != 0; };
    for (QWidget* w : controls)
        if (!isPicture(w) && !isSubtitle(w))
            refTop = qMin(refTop, w->y());
    if (refTop == INT_MAX)
        refTop = 0;
    QString caption = sheet->windowTitle().isEmpty() ? sheet->objectName() : sheet->windowTitle();
    // Running backwards, the first of several subtitle labels is handled last, so its text is the
    // one that stays.
    for (int i = int(controls.size()) - 1; i >= 0; --i) {
        QWidget* w = controls[i];
        if (isSubtitle(w)) {
            auto* l = static_cast<QLabel*>(w);
            caption = sheetTag(sheet) == -2 ? MmkTr("Willkommen") : l->text();
            subtitle->setText(l->text());
            l->hide();
            continue;
        }
        const TAnchors anchors = GetAnchors(w);
        if (isPicture(w)) {
            w->setParent(header);
            w->move(header->width() - MulDiv(8, ppi, 96) - w->width(), headerHeight / 2 - w->height() / 2);
            headerImage = static_cast<QLabel*>(w);
            SetAnchors(w, akTop | akRight);
        } else {
            // Keeps the distances between controls while the highest one lands just below the
            // header. At 96 dpi with refTop 40, a control at 60 goes to 60 - 40 + 70 + 8 = 98.
            const int top = w->y() - refTop + headerHeight + MulDiv(8, ppi, 96);
            w->setParent(page);
            w->move(w->x(), top);
            SetAnchors(w, anchors);
        }
        // Qt hides a widget whose parent is changed.
        w->show();
    }
    // The page takes the sheet's size first, so that the anchor distances are recorded against the
    // size the controls were placed for; layoutButtonBar resizes the page later.
    page->resize(sheet->size());
    RecordAnchorDistances(page);
    m_pages << page;
    m_headers << header;
    m_titles << title;
    m_subtitles << subtitle;
    m_headerImages << headerImage;
    m_captions << caption;
    WizardPages->addWidget(page);
    auto* item = new QListWidgetItem(caption, WizardRoute1);
    item->setSizeHint(QSize(0, MulDiv(kRouteItemHeight, ppi, 96)));
    if (sheetTag(sheet) == -1)
        item->setFlags(item->flags() & ~Qt::ItemIsSelectable);

    // Three sheets tagged 0, 0, -1 give: first page Next and Finish, second page Back and Finish,
    // third page nothing. Next stops before the -1 page, which FinishClick opens as the last one.
    TPageState st;
    st.back = index > 0 && sheetTag(sheet) != -1;
    st.finish = index < m_sheets.size() - 1;
    st.next = index + 1 < m_sheets.size() && sheetTag(m_sheets[index + 1]) >= 0;
    m_pageStates << st;
}

// Works from the current size of Wizard1, so that must be set first. At 96 dpi the bar is 42 high
// and the 25 high buttons sit 8.5, rounded to 8, below its top.
void TWizardBaseForm::layoutButtonBar()
{
    if (!Wizard1)
        return;
    const int ppi = GetFormPixelsPerInch(this);
    const int bw = MulDiv(95, ppi, 96), bh = MulDiv(25, ppi, 96), bar = MulDiv(42, ppi, 96);
    const int offset = roundHalfEven((bar - bh) / 2.0);
    const int route = routeWidth();
    const int w = Wizard1->width(), h = Wizard1->height();
    WizardRoute1->setGeometry(0, 0, route, h - bar);
    WizardPages->setGeometry(route, 0, w - route, h - bar);
    // The side picture is drawn for the map's width, so that it fills it.
    if (TWizardRouteMap* map = RouteMap(); map && map->Picture().width() != route)
        map->SetPicture(PaintWizardSidePicture(route, MulDiv(120, ppi, 96)));
    const int gap = MulDiv(6, ppi, 96);
    WizHelp->setGeometry(gap, h - bar + offset, bw, bh);
    int x = w - gap - bw;
    // Placed from the right edge: at width 573 and 96 dpi Cancel is at 472, Finish at 377, Next at
    // 276 after the extra gap, and Back at 181.
    for (QPushButton* b : {WizCancel, WizFinish, WizNext, WizBack}) {
        b->setGeometry(x, h - bar + offset, bw, bh);
        x -= bw + (b == WizFinish ? gap : 0);
    }
    for (QPushButton* b : {WizHelp, WizBack, WizNext, WizFinish, WizCancel})
        SetAnchors(b, b == WizHelp ? (akLeft | akBottom) : (akRight | akBottom));
    SetAnchors(WizardRoute1, akLeft | akTop | akBottom);
    SetAnchors(WizardPages, akAll);
    // The stack sizes only its current page; the hidden ones get the size here.
    for (QWidget* p : m_pages) {
        p->resize(WizardPages->size());
    }
}

// Repeats what BuildWizard and BuildWizardPage derived from font and dpi, for the values in force
// at the first show. The width is fitted before the button bar, which is laid out from it.
void TWizardBaseForm::ScaleWizard()
{
    if (!Wizard1)
        return;
    Wizard1->setFont(font());
    WizardRoute1->setFont(font());
    const int ppi = GetFormPixelsPerInch(this);
    if (auto* route = RouteMap()) {
        route->SetItemOffset(MulDiv(kRouteItemOffset, ppi, 96));
        route->SetItemHeight(MulDiv(kRouteItemHeight, ppi, 96));
    }
    const int headerHeight = MulDiv(70, ppi, 96);
    for (int i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setFont(font());
        m_titles[i]->setFont(sizedFont(font(), 3, true));
        m_subtitles[i]->setFont(sizedFont(font(), 1, false));
        m_headers[i]->resize(m_headers[i]->width(), headerHeight);
        if (QLabel* img = m_headerImages[i])
            img->move(m_headers[i]->width() - MulDiv(8, ppi, 96) - img->width(), headerHeight / 2 - img->height() / 2);
    }
    fitRouteWidth();
    layoutButtonBar();
}

// At 96 dpi a map that needs 200 gets 200, one that needs 100 gets 150 and one that needs 320 gets
// 280. Without a map it is the base width.
int TWizardBaseForm::routeWidth() const
{
    const int ppi = GetFormPixelsPerInch(this);
    const TWizardRouteMap* route = RouteMap();
    const int base = MulDiv(kRouteWidth, ppi, 96);
    return route ? qBound(base, route->NeededWidth(), MulDiv(kRouteMaxWidth, ppi, 96)) : base;
}

// Only widens: with a map of 200 and pages of 423, a window 573 wide grows to 623. The minimum
// width is raised along, never lowered.
void TWizardBaseForm::fitRouteWidth()
{
    // A size stored before the names needed more room, or another font.
    const int need = routeWidth() + PageControlDummy->width();
    setMinimumWidth(qMax(minimumWidth(), need));
    if (width() < need) {
        resize(need, height());
        Wizard1->setGeometry(0, 0, width(), height());
    }
}

int TWizardBaseForm::GetActivePageIndex() const
{
    return WizardPages ? WizardPages->currentIndex() : PagecontrolN->currentIndex();
}

QWidget* TWizardBaseForm::GetActivePage() const
{
    const int i = GetActivePageIndex();
    return i >= 0 && i < m_pages.size() ? m_pages[i] : (i >= 0 && i < m_sheets.size() ? m_sheets[i] : nullptr);
}

QWidget* TWizardBaseForm::GetNextPage() const
{
    const int i = GetActivePageIndex() + 1;
    const auto& list = m_pages.isEmpty() ? m_sheets : m_pages;
    return i < list.size() ? list[i] : nullptr;
}

// Does nothing in the classic layout or for an index out of range, and doesn't check the page's
// tag or button states; callers such as NextClick do that first.
void TWizardBaseForm::SetActivePage(int index)
{
    if (!WizardPages || index < 0 || index >= m_pages.size())
        return;
    WizardPages->setCurrentIndex(index);
    const QSignalBlocker block(WizardRoute1);
    WizardRoute1->setCurrentRow(index);
    UpdateHelpKeyword();
    updateButtons();
}

// Restores the states stored for the page, so a lasting change belongs in m_pageStates; one made
// on a button alone is gone at the next page change.
void TWizardBaseForm::updateButtons()
{
    const int i = GetActivePageIndex();
    if (i < 0 || i >= m_pageStates.size())
        return;
    const TPageState& st = m_pageStates[i];
    WizBack->setEnabled(st.back);
    WizNext->setEnabled(st.next);
    WizFinish->setEnabled(st.finish);
}

void TWizardBaseForm::SetDialogImage(int index)
{
    m_dialogImage = index;
    const QPixmap p = LoadProgramIconPixmap(index, 48);
    if (!p.isNull())
        SetHeaderImage(p);
    setWindowIcon(ExtractProgramIcon(index));
}

// Reaches only headers that are already built, so it has no effect before BuildWizard. At 120 dpi
// the side is 60 pixels.
void TWizardBaseForm::SetHeaderImage(const QPixmap& picture)
{
    if (picture.isNull())
        return;
    const int ppi = GetFormPixelsPerInch(this);
    const int side = MulDiv(48, ppi, 96);
    const QPixmap p = picture.width() == side ? picture : picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    for (QFrame* header : m_headers) {
        auto* img = header->findChild<QLabel*>(QStringLiteral("HeaderImage"));
        if (!img) {
            img = new QLabel(header);
            img->setObjectName(QStringLiteral("HeaderImage"));
        }
        img->resize(p.size());
        img->setPixmap(p);
        img->move(header->width() - MulDiv(8, ppi, 96) - img->width(), header->height() / 2 - img->height() / 2);
        SetAnchors(img, akTop | akRight);
        img->show();
    }
}

TWizardRouteMap* TWizardBaseForm::RouteMap() const
{
    return qobject_cast<TWizardRouteMap*>(WizardRoute1);
}

// Empty for an index out of range and in the classic layout, which has no captions; the next two
// methods keep to the same rule.
QString TWizardBaseForm::PageCaption(int index) const
{
    return index >= 0 && index < m_captions.size() ? m_captions[index] : QString();
}

QString TWizardBaseForm::PageHeaderTitle(int index) const
{
    return index >= 0 && index < m_titles.size() ? m_titles[index]->text() : QString();
}

QString TWizardBaseForm::PageHeaderSubtitle(int index) const
{
    return index >= 0 && index < m_subtitles.size() ? m_subtitles[index]->text() : QString();
}

bool TWizardBaseForm::PageCanJumpTo(int index) const
{
    return index >= 0 && index < m_sheets.size() && sheetTag(m_sheets[index]) != -1 && WizardRoute1 &&
           WizardRoute1->isEnabled();
}

bool TWizardBaseForm::BackEnabled() const
{
    return WizBack ? WizBack->isEnabled() : btBackward->isEnabled();
}

bool TWizardBaseForm::NextEnabled() const
{
    return WizNext ? WizNext->isEnabled() : btForward->isEnabled();
}

bool TWizardBaseForm::FinishEnabled() const
{
    return WizFinish ? WizFinish->isEnabled() : btDone->isEnabled();
}

bool TWizardBaseForm::RouteEnabled() const
{
    return WizardRoute1 && WizardRoute1->isEnabled();
}

QWidget* TWizardBaseForm::WizardPageWidget(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

void TWizardBaseForm::NextClick()
{
    if (!NextEnabled())
        return;
    SetActivePage(GetActivePageIndex() + 1);
}

void TWizardBaseForm::BackClick()
{
    if (!BackEnabled())
        return;
    SetActivePage(GetActivePageIndex() - 1);
}

// Opens the last page, locks navigation and runs DoneClick. m_finishing carries the outcome: still
// set afterwards, nothing is undone; cleared meanwhile, everything goes back to the page where
// Finish was pressed.
void TWizardBaseForm::FinishClick()
{
    if (!CanFinish())
        return;
    const int from = GetActivePageIndex();
    // Taken before SetActivePage, which sets the buttons for the last page.
    const TPageState remembered{WizBack->isEnabled(), WizNext->isEnabled(), WizFinish->isEnabled()};
    m_finishing = true;
    SetActivePage(int(m_pages.size()) - 1);
    WizardRoute1->setEnabled(false);
    // Cleared in the stored states too, or a return to this page during the job would switch its
    // buttons on.
    if (from >= 0 && from < m_pageStates.size())
        m_pageStates[from].back = m_pageStates[from].next = m_pageStates[from].finish = false;
    // After SetActivePage, whose updateButtons may have switched Back on for the last page.
    WizBack->setEnabled(false);
    WizNext->setEnabled(false);
    WizFinish->setEnabled(false);
    DoneClick();
    if (m_finishing)
        return;
    // The job refused: back to where Finish was pressed.
    if (from >= 0 && from < m_pageStates.size()) {
        // Back and Next return as they were, Finish is switched on in any case. SetActivePage
        // below reads these states, so they are written first.
        m_pageStates[from].back = remembered.back;
        m_pageStates[from].next = remembered.next;
        m_pageStates[from].finish = true;
    }
    WizardRoute1->setEnabled(true);
    SetActivePage(from);
}

// The mark is set first, so that a FormCloseQuery that follows doesn't ask.
void TWizardBaseForm::DoneClick()
{
    m_finished = true;
    done(QDialog::Accepted);
}

// FormCloseQuery was just answered, so the call goes straight to QDialog and past any override of
// done.
void TWizardBaseForm::CancelClick()
{
    if (FormCloseQuery())
        QDialog::done(QDialog::Rejected);
}

// Escape reaches a QDialog as reject, so it asks the same question as the Cancel button.
void TWizardBaseForm::reject()
{
    CancelClick();
}

bool TWizardBaseForm::FormCloseQuery()
{
    // The placement is stored even if the user then chooses to stay.
    SavePlacementNow("WizardBaseForm.FormClose()");
    if (!m_finished && (m_dataChanged || m_jobRunning)) {
        TQuestion q;
        q.Caption = m_title;
        q.Text = MmkTr("Der Assistent ist noch nicht vollständig ausgeführt.\r\nSind Sie sicher, dass Sie den "
                       "Assistenten jetzt abbrechen möchten?");
        q.Kind = TQuestionKind::Confirmation;
        q.Buttons = {qbYes, qbNo};
        if (AskQuestion(q).Button != qbYes)
            return false;
    }
    // From now on a further call passes without asking again.
    m_finished = true;
    m_dataChanged = false;
    return true;
}

// With three sheets, the step from index 1 to 2 switches Forward off and Done on; before the last
// sheet Done needs m_alwaysAllowDone.
void TWizardBaseForm::classicForward()
{
    const int i = PagecontrolN->currentIndex() + 1;
    if (i >= PagecontrolN->count())
        return;
    PagecontrolN->setCurrentIndex(i);
    btForward->setEnabled(i < PagecontrolN->count() - 1);
    btBackward->setEnabled(true);
    btDone->setEnabled(!btForward->isEnabled() || m_alwaysAllowDone);
}

void TWizardBaseForm::classicBackward()
{
    const int i = PagecontrolN->currentIndex() - 1;
    if (i < 0)
        return;
    PagecontrolN->setCurrentIndex(i);
    btBackward->setEnabled(i > 0);
    btForward->setEnabled(true);
    btDone->setEnabled(m_alwaysAllowDone);
}

// The sheet is read, not the page, because the keyword property stays on the sheet in both
// layouts.
void TWizardBaseForm::UpdateHelpKeyword()
{
    const int i = GetActivePageIndex();
    const QString keyword = i >= 0 && i < m_sheets.size() ? m_sheets[i]->property("HelpKeyword").toString() : QString();
    setProperty("HelpKeyword", keyword.isEmpty() ? property("DefaultHelpKeyword").toString() : keyword);
}

bool TWizardBaseForm::ShowHelp()
{
    return ShowHelpTopic(property("HelpKeyword").toString());
}

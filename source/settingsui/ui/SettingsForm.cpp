// The settings dialog's frame: the page tree and its quick filter, the keys
// that move through it, the change flags, OK, Apply, Cancel and closing.
#include "settingsui/ui/SettingsForm.h"

#include "core/AppFolders.h"
#include "core/ColumnIds.h"
#include "core/Logging.h"
#include "core/ProcessStatus.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/SmallControls.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "editing/SearchManagerDBUpdater.h"
#include "settingsui/SettingsLibraryOps.h"
#include "settingsui/SettingsPages.h"
#include "settingsui/SettingsRules.h"
#include "settingsui/ui/SettingsPageBuilder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The page tree has one column: the group's or the page's caption.
enum class TPageColumn : int { Caption };

const TTranslator Tr("TSettingsForm");

const char* const kSender = "TSettingsForm";
// Each tree item carries under this role its page's index into SettingsPageDefs(), or -1 for a
// group. Code that reads it has to reject negative values before it looks for a page.
enum : int { RolePage = Qt::UserRole + 1 };

// Turns a caption into the text the user sees. A doubled ampersand stands for a real one, so it is
// parked as U+FFFF, which is no valid character in a caption, while the single ones are removed.
// "Über&nehmen" becomes "Übernehmen" and "A && B" becomes "A & B".
QString WithoutAccelerators(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xFFFF), QLatin1Char('&'));
    return text;
}

// The text the filter looks at, and whether the control takes part.
bool FilterText(const QWidget* w, QString& text)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        text = l->text();
        return true;
    }
    // Push buttons, tool buttons, check boxes and radio buttons all derive from QAbstractButton,
    // so this one cast covers them.
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        text = b->text();
        return true;
    }
    // Other controls, such as line edits and combo boxes, don't take part; their contents are
    // values and text is left as it was.
    return false;
}

} // namespace

// Empty until some code assigns it. Calling an empty std::function throws std::bad_function_call,
// so test it before the call.
std::function<void()> TSettingsForm::StopPlaying;
// A replaceable hook; the default hands the file to ShellOpen, with its name in the byte encoding
// that QFile::encodeName yields.
std::function<void(const QString& file)> TSettingsForm::OpenLog = [](const QString& file) { ShellOpen(QFile::encodeName(file)); };

// The order of the steps matters: the pages go into the layout that buildFrame creates, and the
// tree makes items only for pages that have a panel already. The values are not loaded here but at
// the first FormShow.
TSettingsForm::TSettingsForm(QWidget* parent) : TBaseForm(parent, QStringLiteral("SettingsForm"))
{
    setWindowTitle(Tr("Einstellungen"));
    setMinimumSize(640, 480);
    resize(900, 741);
    setSizeGripEnabled(true);
    buildFrame();
    // buildFrame has connected the filter field already. A text change while the pages are being
    // built would filter a tree without items and pages that are half done.
    m_muteFilter = true;
    buildPages();
    m_muteFilter = false;
    buildPageTree();
    connectHandlers();
    connectChangeTracking();
}

TSettingsForm::~TSettingsForm()
{
    // Has to come first, while the fields and the splitter it reads still exist. It runs however
    // the dialog was left, after OK as well as after Cancel.
    storeOnClose();
    // The controls outlive this part of the dialog: the window that goes
    // away takes the focus from a field, and its focus-out check would read
    // the control table, which is gone by then. No handler of the pages runs
    // from here on.
    for (QObject* o : findChildren<QObject*>()) {
        // findChildren searches the whole depth, so fields deep inside a page lose their filter
        // too. The next line cuts the connections whose receiver or context is this dialog,
        // lambdas included.
        o->removeEventFilter(this);
        disconnect(o, nullptr, this, nullptr);
    }
}

// Builds everything around the pages: tree and filter on the left, header and scroll area on the
// right, buttons below. Named controls also go into m_controls, because Control() looks there and
// not among the child objects.
void TSettingsForm::buildFrame()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("Splitter"));
    split->setChildrenCollapsible(false);
    root->addWidget(split, 1);

    m_treeOuter = new QWidget(split);
    m_treeOuter->setObjectName(QStringLiteral("PanelTreeOuter"));
    auto* left = new QVBoxLayout(m_treeOuter);
    left->setContentsMargins(0, 0, 4, 0);
    auto* filterLabel = new QLabel(Tr("&Schnellfilter"), m_treeOuter);
    left->addWidget(filterLabel);
    auto* filterRow = new QHBoxLayout();
    m_filter = new QLineEdit(m_treeOuter);
    m_filter->setObjectName(QStringLiteral("sQuickFilter"));
    m_filter->setPlaceholderText(Tr("Zum Filtern tippen"));
    m_filter->setClearButtonEnabled(false);
    filterLabel->setBuddy(m_filter);
    filterRow->addWidget(m_filter, 1);
    m_cancelFilter = new QToolButton(m_treeOuter);
    m_cancelFilter->setObjectName(QStringLiteral("btCancelFilter"));
    m_cancelFilter->setText(QStringLiteral("×"));
    m_cancelFilter->setToolTip(Tr("Schnellfilter zurücksetzen"));
    filterRow->addWidget(m_cancelFilter);
    left->addLayout(filterRow);
    m_tree = new QTreeWidget(m_treeOuter);
    m_tree->setObjectName(QStringLiteral("NavigationTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    left->addWidget(m_tree, 1);
    m_controls.insert(m_filter->objectName(), m_filter);
    m_controls.insert(m_cancelFilter->objectName(), m_cancelFilter);
    m_controls.insert(m_tree->objectName(), m_tree);

    auto* right = new QWidget(split);
    right->setObjectName(QStringLiteral("PanelDetailsOuter"));
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(4, 0, 0, 0);
    m_header = new QLabel(right);
    m_header->setObjectName(QStringLiteral("PanelDetailsHeader"));
    m_header->setAutoFillBackground(true);
    QPalette hp = m_header->palette();
    hp.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    m_header->setPalette(hp);
    QFont hf = m_header->font();
    hf.setBold(true);
    // A font given in pixels has no point size to scale.
    if (hf.pointSizeF() > 0)
        hf.setPointSizeF(hf.pointSizeF() * 1.15);
    else if (hf.pixelSize() > 0)
        hf.setPixelSize(qRound(hf.pixelSize() * 1.15));
    m_header->setFont(hf);
    m_header->setContentsMargins(8, 6, 8, 6);
    rl->addWidget(m_header);
    m_scroll = new QScrollArea(right);
    m_scroll->setObjectName(QStringLiteral("ScrollBoxDetails"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent; setWidget below hands it over to the scroll area, which deletes
    // it.
    m_details = new QWidget();
    m_details->setObjectName(QStringLiteral("PanelDetails"));
    m_detailsLayout = new QVBoxLayout(m_details);
    m_detailsLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidget(m_details);
    rl->addWidget(m_scroll, 1);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);

    auto* bottom = new QHBoxLayout();
    m_btHelp = new QPushButton(Tr("Hilfe"), this);
    m_btHelp->setObjectName(QStringLiteral("btHelp"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // With minimum and maximum both 0 a QProgressBar shows a busy indicator instead of a
    // percentage.
    m_progress->setMaximum(0);
    m_progress->setVisible(false);
    m_btOK = new QPushButton(Tr("&OK"), this);
    m_btOK->setObjectName(QStringLiteral("btOK"));
    m_btApply = new QPushButton(Tr("Über&nehmen"), this);
    m_btApply->setObjectName(QStringLiteral("btApply"));
    m_btCancel = new QPushButton(Tr("Abbre&chen"), this);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));
    for (QPushButton* b : {m_btHelp, m_btOK, m_btApply, m_btCancel}) {
        // In a dialog, push buttons are auto-default and may catch Return when they have the
        // focus. Here eventFilter alone moves the default state of OK, depending on where the
        // focus is.
        b->setAutoDefault(false);
        m_controls.insert(b->objectName(), b);
    }
    m_controls.insert(m_progress->objectName(), m_progress);
    bottom->addWidget(m_btHelp);
    bottom->addWidget(m_progress, 1);
    bottom->addStretch(0);
    bottom->addWidget(m_btOK);
    bottom->addWidget(m_btApply);
    bottom->addWidget(m_btCancel);
    root->addLayout(bottom);
    // Nothing has changed yet; SetModified and SetDisplayModified enable the button later.
    m_btApply->setEnabled(false);

    // The flag is tested at each change and not at connection time, so muting works for as long as
    // it is set.
    connect(m_filter, &QLineEdit::textChanged, this, [this] {
        if (!m_muteFilter)
            ApplyQuickFilter();
    });
    connect(m_cancelFilter, &QToolButton::clicked, this, [this] { ClearQuickFilter(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { pageTreeChange(item); });
    connect(m_btHelp, &QPushButton::clicked, this, [this] { showHelp(); });
    connect(m_btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(m_btApply, &QPushButton::clicked, this, [this] { btApplyClick(); });
    connect(m_btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    m_filter->installEventFilter(this);
    m_tree->installEventFilter(this);
}

// Lets each builder function add its pages through one shared TPageBuilder, then sorts them and
// prepares their fields. The loop at the end sees just the controls that exist by then, so a field
// created later gets neither the digit check nor the wheel handling.
void TSettingsForm::buildPages()
{
    TPageBuilder b(*this);
    buildGeneralPages(b);
    buildTagPages(b);
    buildNamingPages(b);
    buildDuplicatePages(b);
    buildPlaybackPages(b);
    buildDisplayPages(b);
    // The pages in the table's order, whatever order they were built in.
    std::sort(m_pages.begin(), m_pages.end(), [](const TPage& a, const TPage& b) { return a.Def < b.Def; });
    m_detailsLayout->addStretch(1);
    // Number fields take digits only; wheels scroll the page unless the
    // control under the mouse has the focus.
    for (QWidget* w : m_details->findChildren<QWidget*>()) {
        if (w->property("mmkNumberField").toBool())
            w->installEventFilter(this);
        if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSlider*>(w)) {
            // StrongFocus takes the focus by Tab and click but not by the wheel. With WheelFocus,
            // the default of some of these controls, turning the wheel would focus the field and
            // change its value. Installing the same filter twice, as for a number field that is a
            // spin box, leaves it installed once.
            w->setFocusPolicy(Qt::StrongFocus);
            w->installEventFilter(this);
        }
    }
}

// Creates the items from BuildSettingsTree and links each one with its page in both directions:
// the item stores the page's index, the page stores the item. Pages of a group without a caption
// stand at the top level.
void TSettingsForm::buildPageTree()
{
    const QList<TSettingsPageDef>& defs = SettingsPageDefs();
    auto pageOf = [this](int def) -> TPage* {
        for (TPage& p : m_pages)
            if (p.Def == def)
                return &p;
        return nullptr;
    };
    for (const TSettingsTreeGroup& g : BuildSettingsTree()) {
        QTreeWidgetItem* parent = nullptr;
        if (!g.Caption.isEmpty()) {
            parent = new QTreeWidgetItem(m_tree, QStringList{g.Caption});
            // -1 keeps a group from being taken for the page with index 0, which is what toInt()
            // returns for missing data.
            parent->setData(ColId(TPageColumn::Caption), RolePage, -1);
        }
        for (int def : g.Pages) {
            // A page that is listed but was not built gets no item, so its Item stays unset;
            // SelectPage and PageStates test for that.
            TPage* p = pageOf(def);
            if (!p || !p->Panel)
                continue;
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            item->setText(ColId(TPageColumn::Caption), SettingsPageCaption(defs[def]));
            item->setData(ColId(TPageColumn::Caption), RolePage, def);
            item->setToolTip(ColId(TPageColumn::Caption), item->text(ColId(TPageColumn::Caption)));
            p->Item = item;
        }
    }
    m_tree->expandAll();
    m_tree->resizeColumnToContents(0);
}

// Null when nothing is selected, when the selected item is a group, or when the filter has hidden
// it. The pointer leads into m_pages and holds only as long as that list is not changed.
const TSettingsForm::TPage* TSettingsForm::currentPage() const
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item || item->isHidden())
        return nullptr;
    const int def = item->data(ColId(TPageColumn::Caption), RolePage).toInt();
    for (const TPage& p : m_pages)
        if (p.Def == def && def >= 0)
            return &p;
    return nullptr;
}

void TSettingsForm::pageTreeChange(QTreeWidgetItem* item)
{
    // A group has no page of its own, so the selection moves on to its first visible child.
    // setCurrentItem emits currentItemChanged and so runs this method again for the child; that
    // inner call shows the page, which is why this one returns at once.
    if (item && item->childCount() > 0) {
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            if (!item->child(i)->isHidden()) {
                m_tree->setCurrentItem(item->child(i));
                return;
            }
    }
    // Reached for a page, for no item at all and for a group without a visible child. In the last
    // two cases the header is emptied and all panels are hidden.
    showSelectedPage();
}

// Brings header, panels and scroll position in line with the tree's current item. It may be called
// repeatedly without harm, and callers do so where the tree might not emit a signal.
void TSettingsForm::showSelectedPage()
{
    const TPage* page = currentPage();
    QString header;
    if (page) {
        const TSettingsPageDef& def = SettingsPageDefs()[page->Def];
        header = SettingsPageCaption(def);
        if (QTreeWidgetItem* parent = page->Item->parent(); parent && !parent->text(ColId(TPageColumn::Caption)).isEmpty())
            header = parent->text(ColId(TPageColumn::Caption)) + QStringLiteral(" > ") + header;
    }
    m_header->setText(header);
    // All panels share one layout and exactly one is made visible. Without a current page the
    // first operand is null and every panel is hidden.
    for (const TPage& p : m_pages)
        p.Panel->setVisible(page && p.Panel == page->Panel);
    layoutRulePage();
    // The scroll area is shared by the pages, so the position of the page shown before would
    // otherwise carry over.
    m_scroll->verticalScrollBar()->setValue(0);
}

// Returns false for an unknown name and for a page that has no item in the tree; the selection
// stays unchanged then.
bool TSettingsForm::SelectPage(const QString& keyOrSheet)
{
    const TSettingsPageDef* def = FindSettingsPage(keyOrSheet);
    if (!def)
        return false;
    for (const TPage& p : m_pages)
        if (p.Item && QLatin1String(SettingsPageDefs()[p.Def].Key) == QLatin1String(def->Key)) {
            // A page hidden by the filter can't become the current page, as currentPage ignores
            // hidden items. Dropping the filter also moves the focus to the filter field, so a
            // caller that wants it elsewhere has to set it afterwards, as btOKClick does.
            if (p.Item->isHidden())
                ClearQuickFilter();
            m_tree->clearSelection();
            m_tree->setCurrentItem(p.Item);
            p.Item->setSelected(true);
            // setCurrentItem emits nothing if the item was current already, so the page is shown
            // explicitly.
            showSelectedPage();
            return true;
        }
    return false;
}

// Depends on the current page and on the viewport's height, so it runs after each page change and
// each resize. On page O13 a viewport of 600 pixels gives the panel a minimum of 584, one of 180
// gives 200; on other pages the minimum goes back to 0.
void TSettingsForm::layoutRulePage()
{
    const TPage* page = currentPage();
    const bool rules = page && QLatin1String(SettingsPageDefs()[page->Def].Key) == QLatin1String("O13");
    // The rule table grows with the window; every other page scrolls.
    m_scroll->setVerticalScrollBarPolicy(rules ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (m_rulePanel)
        m_rulePanel->setMinimumHeight(rules ? qMax(200, m_scroll->viewport()->height() - 16) : 0);
}

void TSettingsForm::resizeEvent(QResizeEvent* event)
{
    TBaseForm::resizeEvent(event);
    layoutRulePage();
}

// A text equal to the placeholder counts as no filter.
bool TSettingsForm::FilterActive() const
{
    const QString t = m_filter->text();
    return !t.isEmpty() && t != m_filter->placeholderText();
}

// Shows the items that match, marks the hits on their pages and makes sure that a visible page is
// selected. An empty filter takes the same path: highlightMatches then reports a hit for each
// panel and removes the marks, so all pages come back.
void TSettingsForm::ApplyQuickFilter()
{
    const QString filter = FilterActive() ? FoldFilterText(WithoutAccelerators(m_filter->text())) : QString();
    auto pageOf = [this](QTreeWidgetItem* item) -> QWidget* {
        const int def = item->data(ColId(TPageColumn::Caption), RolePage).toInt();
        for (const TPage& p : m_pages)
            if (p.Def == def && def >= 0)
                return p.Panel;
        return nullptr;
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_tree->topLevelItem(i);
        const bool captionHit = !filter.isEmpty() && FoldFilterText(top->text(ColId(TPageColumn::Caption))).contains(filter);
        if (top->childCount() > 0) {
            bool any = false;
            for (int c = 0; c < top->childCount(); ++c) {
                QTreeWidgetItem* child = top->child(c);
                QWidget* panel = pageOf(child);
                // Evaluated even if the group's caption matches already, because the call also
                // sets and removes the marks on the page. A caption hit shows all pages of the
                // group, including those without a hit of their own.
                const bool pageHit = panel && highlightMatches(panel, filter, nullptr);
                child->setHidden(!(captionHit || pageHit));
                any = any || pageHit;
            }
            top->setHidden(!(captionHit || any));
        } else {
            // An item without children is a top-level page or a group that got no pages. The
            // latter has no panel, so it stays hidden even with an empty filter.
            QWidget* panel = pageOf(top);
            const bool pageHit = panel && highlightMatches(panel, filter, nullptr);
            top->setHidden(!(captionHit || pageHit));
        }
    }
    QTreeWidgetItem* current = m_tree->currentItem();
    // The selection is kept while its page is still visible. Otherwise it goes to the first
    // visible page in tree order, looking into the groups.
    if (!current || current->isHidden() || current->childCount() > 0) {
        QTreeWidgetItem* first = nullptr;
        for (int i = 0; i < m_tree->topLevelItemCount() && !first; ++i) {
            QTreeWidgetItem* top = m_tree->topLevelItem(i);
            if (top->isHidden())
                continue;
            if (top->childCount() == 0) {
                first = top;
                break;
            }
            for (int c = 0; c < top->childCount(); ++c)
                if (!top->child(c)->isHidden()) {
                    first = top->child(c);
                    break;
                }
        }
        // If nothing matches, the current item stays as it is; being hidden it yields no page, and
        // showSelectedPage clears the right side.
        if (first)
            m_tree->setCurrentItem(first);
    }
    // Needed although setCurrentItem may have shown the page already: when the current item stays
    // the same but its visibility has changed, no signal arrives.
    showSelectedPage();
}

// Walks the children recursively, marks each hit and returns whether there was one. Although
// const, it changes the look of the controls. The names of labels and buttons that match are
// appended to hits unless that is null; group box titles count as hits but are not listed.
bool TSettingsForm::highlightMatches(QWidget* container, const QString& filter, QStringList* hits) const
{
    bool any = false;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Children that are windows of their own, such as popups, are not part of the page's
        // visible text.
        if (!w || w->isWindow())
            continue;
        QString text;
        bool hit = false;
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            // Runs before the title is compared, so the controls inside are marked or unmarked in
            // any case.
            const bool inner = highlightMatches(g, filter, hits);
            hit = inner || (!filter.isEmpty() && FoldFilterText(WithoutAccelerators(g->title())).contains(filter));
        } else if (FilterText(w, text)) {
            hit = !filter.isEmpty() && !text.isEmpty() && FoldFilterText(WithoutAccelerators(text)).contains(filter);
            if (auto* l = qobject_cast<QLabel*>(w)) {
                // The label's palette is kept at the first visit and each later run starts from
                // it, so the green disappears when the hit does. A palette set on the label after
                // that first visit is replaced by the kept one at the next run.
                QVariant kept = l->property("mmkFilterPalette");
                if (!kept.isValid()) {
                    l->setProperty("mmkFilterPalette", QVariant::fromValue(l->palette()));
                    kept = l->property("mmkFilterPalette");
                }
                QPalette p = kept.value<QPalette>();
                if (hit)
                    p.setColor(QPalette::WindowText, QColor(0, 128, 0));
                l->setPalette(p);
            } else {
                QFont f = w->font();
                // Buttons show a hit in bold. The font is set just when the state changes, which
                // spares the layout needless work at each typed character.
                if (f.bold() != hit) {
                    f.setBold(hit);
                    w->setFont(f);
                }
            }
            if (hit && hits && !w->objectName().isEmpty())
                hits->append(w->objectName());
        } else if (!w->children().isEmpty() && !qobject_cast<QAbstractScrollArea*>(w)) {
            hit = highlightMatches(w, filter, hits);
        }
        any = any || hit;
    }
    // An empty filter counts as a match for every container although no single control is a hit;
    // this is what makes the pages visible again.
    return any || filter.isEmpty();
}

// Goes through all pages, including those the tree hides, and sets the same marks as
// ApplyQuickFilter for the same text. Without an active filter the list is empty.
QStringList TSettingsForm::FilterHits() const
{
    QStringList hits;
    if (!FilterActive())
        return hits;
    const QString filter = FoldFilterText(WithoutAccelerators(m_filter->text()));
    for (const TPage& p : m_pages)
        highlightMatches(p.Panel, filter, &hits);
    return hits;
}

void TSettingsForm::ClearQuickFilter()
{
    m_filter->clear();
    m_filter->setFocus();
    // clear() triggers the filter by its signal, but not if the field was empty already; this call
    // covers that case.
    ApplyQuickFilter();
}

// Serves the filter field and the tree alike, so the pages can be changed with the arrows while
// typing. True means the key is used up and goes no further.
bool TSettingsForm::handleNavigationKey(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const TPage* page = currentPage();
        if (!page)
            return false;
        // The focus chain is a ring through the whole window, so the walk ends when it comes back
        // to the panel. Widgets outside the page are passed over, and the first enabled, visible
        // one that accepts Tab gets the focus.
        for (QWidget* w = page->Panel->nextInFocusChain(); w && w != page->Panel; w = w->nextInFocusChain()) {
            if (!page->Panel->isAncestorOf(w))
                continue;
            if (w->isEnabled() && w->isVisibleTo(page->Panel) && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }
    if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
        return false;
    QTreeWidgetItem* item = m_tree->currentItem();
    // The arrows are used up even without a selection, and also when there is no further page in
    // that direction.
    if (!item)
        return true;
    const bool down = key->key() == Qt::Key_Down;
    for (QTreeWidgetItem* next = down ? m_tree->itemBelow(item) : m_tree->itemAbove(item); next;
         next = down ? m_tree->itemBelow(next) : m_tree->itemAbove(next)) {
        // Groups are stepped over. Stopping on one going up would make pageTreeChange jump back
        // down to its first page, and the selection could not get past the group.
        if (next->isHidden() || next->childCount() > 0)
            continue;
        m_tree->clearSelection();
        m_tree->setCurrentItem(next);
        next->setSelected(true);
        break;
    }
    return true;
}

// Sees the events of the filtered controls before they do. Returning true withholds the event;
// most branches only react to it and let it run on to the base class.
bool TSettingsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_filter || watched == m_tree) {
            if (handleNavigationKey(key))
                return true;
        } else if (auto* w = qobject_cast<QWidget*>(watched); w && w->property("mmkNumberField").toBool()) {
            // Keys without text, such as the arrows, pass, and so do combinations with Ctrl or
            // Alt, so shortcuts keep working. If one character is not accepted, the whole key
            // press is dropped.
            const QString text = key->text();
            if (!text.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                for (QChar c : text)
                    if (!NumberFieldAccepts(c))
                        return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // A picture of a folder layout chooses that layout.
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->property("mmkChooses").isValid())
            if (auto* r = Find<QRadioButton>(w->property("mmkChooses").toString()))
                r->setChecked(true);
    } else if (event->type() == QEvent::FocusIn && (watched == Control(QStringLiteral("cUserDefinedTrackFmtString")))) {
        // Entering the field selects the option it belongs to. The radio button is used without a
        // null test, so it must exist whenever the field does.
        Find<QRadioButton>(QStringLiteral("rUserDefinedTrackFmt"))->setChecked(true);
    } else if (event->type() == QEvent::FocusIn && (watched == Control(QStringLiteral("cbCompareDurationMode")) ||
                                                     watched == Control(QStringLiteral("sCompareDurationValue")))) {
        Find<QRadioButton>(QStringLiteral("rCompareDurationUserdefined"))->setChecked(true);
    } else if (event->type() == QEvent::FocusOut && watched == Control(QStringLiteral("mRatingsIn"))) {
        normalizeRatingMemo(QStringLiteral("mRatingsIn"), true);
    } else if (event->type() == QEvent::FocusOut && watched == Control(QStringLiteral("mRatingsOut"))) {
        normalizeRatingMemo(QStringLiteral("mRatingsOut"), false);
    } else if (event->type() == QEvent::FocusOut && (watched == Control(QStringLiteral("sCompareDurationValue")) ||
                                                      watched == Control(QStringLiteral("sMaxTracksInList")))) {
        // A text that is no number is marked until it is one.
        auto* e = qobject_cast<QLineEdit*>(watched);
        bool ok = false;
        // The value itself is not needed, just whether the text is a number. The colours come from
        // the dialog's palette, so the mark follows the colour scheme.
        IntegerOf(e->text(), &ok);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, ok ? palette().color(QPalette::Base) : palette().color(QPalette::ToolTipBase));
        e->setPalette(p);
    } else if (event->type() == QEvent::FocusIn && (watched == m_filter || watched == m_tree)) {
        // While the filter or the tree has the focus, Return leads into the page. If
        // handleNavigationKey finds no field and lets the key through, it must not press OK
        // instead.
        m_btOK->setDefault(false);
    } else if (event->type() == QEvent::FocusOut && (watched == m_filter || watched == m_tree)) {
        const TPage* page = currentPage();
        // OK becomes the default again once the focus leaves, except on page O13, where Return
        // would otherwise close the dialog in the middle of work on the rules.
        m_btOK->setDefault(!(page && QLatin1String(SettingsPageDefs()[page->Def].Key) == QLatin1String("O13")));
    } else if (event->type() == QEvent::Wheel) {
        // The wheel scrolls the page under the mouse, not a field it passes.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && !w->hasFocus() && m_details->isAncestorOf(w)) {
            // Passed on to the viewport, which scrolls the page, and then withheld from the field.
            // A field with the focus keeps its wheel.
            QCoreApplication::sendEvent(m_scroll->viewport(), event);
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, event);
}

void TSettingsForm::showHelp()
{
    const TPage* page = currentPage();
    QString topic = page ? QString::fromLatin1(SettingsPageDefs()[page->Def].HelpTopic) : QString();
    if (topic.isEmpty())
        topic = QStringLiteral("settings.htm");
    ShowHelpTopic(topic);
}

void TSettingsForm::SetModified(bool value)
{
    m_modified = value;
    m_btApply->setEnabled(value);
}

// Raises the general change flag but does not lower it: with false, other pending changes keep
// Apply enabled. Clearing everything therefore takes SetModified(false) as well.
void TSettingsForm::SetDisplayModified(bool value)
{
    m_displayModified = value;
    m_modified = m_modified || value;
    m_btApply->setEnabled(m_modified);
}

QList<TSettingsForm::TPageState> TSettingsForm::PageStates() const
{
    QList<TPageState> r;
    const TPage* cur = currentPage();
    for (const TPage& p : m_pages) {
        if (!p.Item)
            continue;
        const TSettingsPageDef& def = SettingsPageDefs()[p.Def];
        TPageState s;
        s.Key = QString::fromUtf8(def.Key);
        s.Group = p.Item->parent() ? p.Item->parent()->text(ColId(TPageColumn::Caption)) : QString();
        s.Caption = p.Item->text(ColId(TPageColumn::Caption));
        // A page is visible only if its group is visible too.
        s.Visible = !p.Item->isHidden() && !(p.Item->parent() && p.Item->parent()->isHidden());
        s.Current = cur && cur->Panel == p.Panel;
        r << s;
    }
    return r;
}

QString TSettingsForm::CurrentPageKey() const
{
    const TPage* p = currentPage();
    return p ? QString::fromUtf8(SettingsPageDefs()[p->Def].Key) : QString();
}

// Null for a name that is not in the table, so callers have to test the result.
QWidget* TSettingsForm::Control(const QString& name) const { return m_controls.value(name).data(); }

void TSettingsForm::FormCreate()
{
    TBaseForm::FormCreate();
    setWindowTitle(Tr("Einstellungen"));
    // The tree column keeps its width between uses.
    const int width = RegistryReadIntegerDefault(QStringLiteral("settings"), QStringLiteral("settingssplitter"), 290);
    // The stored width refers to 96 dpi. The default of 290 becomes 435 pixels at 144 dpi; the
    // result is kept between 10 pixels and half the dialog's width, so at 900 pixels it is 450 at
    // most.
    if (auto* split = findChild<QSplitter*>(QStringLiteral("Splitter")))
        split->setSizes({qBound(10, width * logicalDpiX() / 96, qMax(10, this->width() / 2)), this->width()});
    // The database cache proposal from the size of the database.
    const double dbMB = double(QFileInfo(GlobalConnection ? GlobalConnection->Database : QString()).size()) / 1048576.0;
    CalcMemoryBudget(dbMB, m_maximumCache, m_proposedCache);
    try {
        // Lazy loading pays only with many folders or titles.
        const int folders = LibraryFolderCount();
        // 51 folders are enough by themselves; 20 folders need more than 30,000 titles; with 10 or
        // fewer the option is hidden. The titles are counted only in the middle range, where the
        // folders don't decide it.
        if (QWidget* w = Control(QStringLiteral("cAllowLazyLoading")))
            w->setVisible(folders > 50 || (folders > 10 && GetNumberOfTracks() > 30000));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("counting folders"), &e);
    }
    // The filter is empty here, so this selects the first page and hides groups without pages.
    ApplyQuickFilter();
}

void TSettingsForm::FormShow()
{
    TBaseForm::FormShow();
    if (!m_loaded) {
        // Set before loading, so a load that fails is reported once and not tried again at the
        // next show.
        m_loaded = true;
        try {
            LoadPages();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("LoadPages"), &e);
            ShowError(QString::fromUtf8(e.what()));
        }
    }
}

void TSettingsForm::changeEvent(QEvent* event)
{
    TBaseForm::changeEvent(event);
}

void TSettingsForm::btOKClick()
{
    // Height before width, as the fields stand on their page.
    const bool yOk = validatePictureSize(QStringLiteral("sMaxY"));
    // Both fields are checked before the test, so the second check also runs when the first one
    // fails. The focus then goes to the height if that is wrong, otherwise to the width.
    const bool xOk = validatePictureSize(QStringLiteral("sMaxX"));
    if (!yOk || !xOk) {
        SelectPage(QStringLiteral("T2"));
        if (QWidget* w = Control(yOk ? QStringLiteral("sMaxX") : QStringLiteral("sMaxY")))
            w->setFocus();
        return;
    }
    // If saving fails, the dialog stays open with the entries as they are.
    if (SavePages())
        QDialog::accept();
}

void TSettingsForm::btApplyClick()
{
    if (!SavePages())
        return;
    SetModified(false);
    // SetModified alone would leave the display flag set, so both are cleared before the pages are
    // filled again.
    SetDisplayModified(false);
    LoadPages();
}

// Undoes one thing per press: first a running operation after a question, then an active filter,
// and only then the dialog itself.
void TSettingsForm::btCancelClick()
{
    if (m_operationRunning) {
        if (AskYesNo(QCoreApplication::translate("TSettingsForm", "Möchten Sie die Verarbeitung wirklich abbrechen?"), false)) {
            // Cleared before the run is told to cancel. The dialog stays open; closing it takes
            // another press.
            m_operationRunning = false;
            if (m_ruleRun)
                m_ruleRun->Cancel();
        }
        return;
    }
    if (FilterActive()) {
        ClearQuickFilter();
        return;
    }
    // The slider mode is a static of TMkTrackBar and would outlast the dialog, so the mode noted
    // at loading is put back.
    TMkTrackBar::UseMediaplayerScrollbar = m_sliderModeAtLoad;
    // The base class is called directly: the reject() of this class leads back to btCancelClick
    // and would recurse without end.
    if (FormCloseQuery())
        TBaseForm::reject();
}

void TSettingsForm::reject()
{
    // Esc on the rule page belongs to the rule table's editors.
    const TPage* page = currentPage();
    // With an active filter Esc still gets through and clears it. The Cancel button is not
    // affected, as it calls btCancelClick directly.
    if (page && QLatin1String(SettingsPageDefs()[page->Def].Key) == QLatin1String("O13") && !FilterActive())
        return;
    btCancelClick();
}

// Decides whether the dialog may close. With unsaved changes, Yes closes it only if the cache size
// is valid and saving succeeds, No discards the changes, and any other answer keeps it open.
bool TSettingsForm::FormCloseQuery()
{
    if (m_operationRunning)
        return false;
    if (!m_modified)
        return true;
    const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
    if (answer == qbYes)
        return validateCacheSize() && SavePages();
    if (answer != qbNo)
        return false;
    if (!m_splashBackup.isEmpty()) {
        const QString target = GetApplicationDataFolder() + QStringLiteral("start.jpg");
        // QFile::copy does not overwrite an existing file, so the current picture has to go first.
        QFile::remove(target);
        if (!QFile::copy(m_splashBackup, target))
            WriteLog(kSender, LOG_WARN, QStringLiteral("The start picture could not be restored to %1").arg(target));
    }
    SetModified(false);
    TMkTrackBar::UseMediaplayerScrollbar = m_sliderModeAtLoad;
    // Values the page actions put into the model already are dropped.
    if (TSettings* s = GlobalSettings()) {
        try {
            // If reloading fails, the error is logged and the dialog closes all the same.
            s->Load();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Reloading the settings"), &e);
        }
    }
    return true;
}

// Called from the destructor, where an escaping exception would end the program, hence the
// handlers. There are two, so a failure at the database does not keep the layout from being
// stored.
void TSettingsForm::storeOnClose()
{
    try {
        if (auto* vbr = Find<QLineEdit>(QStringLiteral("sVBR")))
            TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("VBR-Example"), IntegerOf(vbr->text(), nullptr));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("VBR-Example"), &e);
    }
    // The backup is no longer needed: if the changes were discarded, FormCloseQuery has copied it
    // back by now.
    if (!m_splashBackup.isEmpty())
        QFile::remove(m_splashBackup);
    try {
        // Reverses the scaling of FormCreate: 435 pixels at 144 dpi are stored as 290. The lower
        // bound of 1 rules out a division by zero.
        if (auto* split = findChild<QSplitter*>(QStringLiteral("Splitter")); split && !split->sizes().isEmpty())
            RegistryWriteInteger(QStringLiteral("settings"), QStringLiteral("settingssplitter"),
                                 split->sizes().first() * 96 / qMax(1, logicalDpiX()));
        const QString sample = QStringLiteral("Settings\\Sample");
        if (auto* e = Find<QLineEdit>(QStringLiteral("manedit1")))
            RegistryWriteString(sample, QStringLiteral("ExampleMan1"), e->text());
        if (auto* e = Find<QLineEdit>(QStringLiteral("manedit2")))
            RegistryWriteString(sample, QStringLiteral("ExampleMan2"), e->text());
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Storing the dialog's layout"), &e);
    }
}

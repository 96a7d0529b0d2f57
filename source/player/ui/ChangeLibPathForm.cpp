/*
 * Dialog that replaces part of the stored library paths and previews the effect while the user
 * types. The sample paths are loaded once at the first show; edits restart a short timer, and its
 * tick rebuilds the preview from them. OK checks the input, asks for confirmation and hands the
 * work to RunChange, which locks the inputs while m_change does it. The progress callback
 * processes events during the run, so clicks arrive in the middle of it, and the closing paths
 * therefore test m_change.Running. Virtual methods supply the paths, the replacement and the run,
 * so that a derived dialog can exchange them.
 */
#include "player/ui/ChangeLibPathForm.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/WindowTimer.h"
#include "core/ui/FormScaling.h"
#include "core/ui/IconSets.h"
#include "core/ui/TreeHelpers.h"
#include "core/ui/WindowHelpers.h"
#include "database/Settings.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

const char* const kSender = "TChangeLibPathForm";

const TTranslator Tr("TChangeLibPathForm");

// Marks the replaced part of a changed path: light green over the new text,
// light red over the old one; the text is drawn over it. Its rows take the
// tree's node height, as the rows of Qt's own delegate would (a scaled form
// keeps this delegate: see SetDefaultNodeHeight).
class TPrefixDelegate : public QStyledItemDelegate {
public:
    // The edits are not owned and are read at each paint, so they must live as long as the view is
    // painted. The parent has to be the item view, since sizeHint takes the row height from it.
    TPrefixDelegate(QObject* parent, const QLineEdit* source, const QLineEdit* target, std::function<bool()> wholeText)
        : QStyledItemDelegate(parent), m_source(source), m_target(target), m_wholeText(std::move(wholeText))
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Both columns are read whichever cell is painted, because only a row whose two texts
        // differ is marked.
        const QString old = index.siblingAtColumn(0).data().toString();
        const QString now = index.siblingAtColumn(1).data().toString();
        if (old != now) {
            const bool isNew = index.column() == 1;
            // A regular expression may change any part: the whole text is marked.
            const QString part = m_wholeText() ? index.data().toString() : isNew ? m_target->text() : m_source->text();
            // Mirrors the gap that the style leaves beside item text, so that the mark lines up
            // with the letters; 3 pixels serve when there is no widget to ask.
            const int margin = option.widget ? option.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1 : 3;
            int left = option.rect.left();
            // The new path stands behind the file icon, so its mark must reach past that as well.
            if (isNew)
                left += option.decorationSize.width() + margin;
            // The mark starts at the cell's edge and ends one margin behind the text. With an icon
            // 16 wide, a margin of 3 and text 50 wide it is 19 + 50 + 6 = 75 pixels in the new
            // column, and 56 in the old one.
            QRect r(option.rect.left(), option.rect.top(), left - option.rect.left() + option.fontMetrics.horizontalAdvance(part) + 2 * margin,
                    option.rect.height());
            // Cut to the cell, or a long prefix would colour the neighbouring column. The fill
            // comes before the base class paints, which would otherwise have its text covered.
            painter->fillRect(r.intersected(option.rect), isNew ? QColor(0xC8, 0xFF, 0xC8) : QColor(0xFF, 0xC8, 0xC8));
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (auto* view = qobject_cast<const QAbstractItemView*>(parent()))
            s.setHeight(DefaultNodeHeight(view));
        return s;
    }

private:
    const QLineEdit* m_source;
    const QLineEdit* m_target;
    std::function<bool()> m_wholeText;
};

} // namespace

TChangeLibPathForm::TChangeLibPathForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(Tr("Bibliothekspfad ändern"));
    lblDialog->setText(Tr("Bibliothekspfad ändern"));
    lblDialogDescription->setText(Tr("Haben Sie Ihre Musiksammlung verschoben, passen Sie hier die gespeicherten Pfade an. "
                                     "Dateien werden dabei nicht verändert."));
    // The header and the buttons of the base follow the designed size.
    ResizeDesignedDialog(this, 640, 480);
    lblSource = new QLabel(Tr("Zu ändernder Teil des Pfades (von links beginnend, keine Wildcards!)"), this);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblSource->setGeometry(16, 84, 600, 15);
    sSource = new QLineEdit(this);
    sSource->setObjectName(QStringLiteral("sSource"));
    sSource->setGeometry(16, 102, 600, 22);
    SetAnchors(sSource, akLeft | akTop | akRight);
    auto* l2 = new QLabel(Tr("Ersetzen durch"), this);
    l2->setGeometry(16, 132, 500, 15);
    sTarget = new QLineEdit(this);
    sTarget->setObjectName(QStringLiteral("sTarget"));
    sTarget->setGeometry(16, 150, 510, 22);
    SetAnchors(sTarget, akLeft | akTop | akRight);
    Button1 = new QPushButton(Tr("Auswählen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(536, 149, 80, 24);
    SetAnchors(Button1, akTop | akRight);
    Preview = new QTreeWidget(this);
    Preview->setObjectName(QStringLiteral("PanelTreeview"));
    Preview->setGeometry(16, 182, 600, 200);
    Preview->setColumnCount(2);
    Preview->setHeaderLabels({Tr("(Org.)"), Tr("(Neu)")});
    Preview->setRootIsDecorated(false);
    Preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    Preview->setUniformRowHeights(true);
    // The lambda asks RegexMode at paint time, when a derived class's override is in effect. Both
    // edits must exist before this line, as their pointers are copied here.
    Preview->setItemDelegate(new TPrefixDelegate(Preview, sSource, sTarget, [this] { return RegexMode(); }));
    SetAnchors(Preview, akLeft | akTop | akRight | akBottom);
    Label3 = new QLabel(Tr("Fortschritt"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(16, 388, 600, 15);
    SetAnchors(Label3, akLeft | akRight | akBottom);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 406, 600, 16);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    SetAnchors(ProgressBar1, akLeft | akRight | akBottom);
    ShowPreviewTimer = new TTimer(this);
    ShowPreviewTimer->SetInterval(100);
    ShowPreviewTimer->SetEnabled(false);
    // Switching itself off first makes the timer fire once per restart instead of every 100 ms.
    ShowPreviewTimer->OnTimer = [this] {
        ShowPreviewTimer->SetEnabled(false);
        UpdatePreview();
    };
    connect(sSource, &QLineEdit::textChanged, this, [this] { restartPreviewTimer(); });
    connect(sTarget, &QLineEdit::textChanged, this, [this] { restartPreviewTimer(); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        QString folder;
        if (SelectFolderDialog(this, Tr("Verzeichnis auswählen"), sTarget->text(), folder))
            sTarget->setText(folder);
    });
    // Drops the connections from the two buttons to this form, so that a click runs only the
    // handlers below. This has to precede the connects, which use the same receiver and would be
    // removed too.
    disconnect(btnOK, &QPushButton::clicked, this, nullptr);
    disconnect(btnCancel, &QPushButton::clicked, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    m_change.OnStatus = [this](const QString& text) { Label3->setText(text); };
    // A maximum of 0 or less keeps the old range, and a negative position leaves the bar alone.
    // The position is capped because QProgressBar ignores a value above its maximum.
    m_change.OnProgress = [this](int position, int maximum) {
        if (maximum > 0 && ProgressBar1->maximum() != maximum)
            ProgressBar1->setMaximum(maximum);
        if (position >= 0)
            ProgressBar1->setValue(std::min(position, ProgressBar1->maximum()));
        // The run blocks the event loop; without this call the bar would not repaint and a click
        // on Cancel would not be seen until the end.
        QCoreApplication::processEvents();
    };
}

TChangeLibPathForm::~TChangeLibPathForm() = default;

void TChangeLibPathForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(112);
    // Both edits start with the library's target folder, so the user only alters what differs;
    // without settings they stay empty.
    const QString base = GlobalSettings() ? GlobalSettings()->TargetDir : QString();
    sSource->setText(base);
    sTarget->setText(base);
    // Setting the texts has started the timer, but the sample paths are not loaded before the
    // first show.
    ShowPreviewTimer->SetEnabled(false);
}

void TChangeLibPathForm::FormShow()
{
    TDialogBaseForm::FormShow();
    if (!m_firstShow)
        return;
    m_firstShow = false;
    {
        THourglass cursor;
        try {
            // A failure is only logged: the preview then stays empty and the dialog can still be
            // used. The virtual call is made here and not in the constructor, where a derived
            // class's override would not be reached.
            m_previewOld = LoadPreviewPaths();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("LoadPreviewRows"), &e);
        }
    }
    UpdatePreview();
    Preview->setColumnWidth(0, Preview->viewport()->width() / 2);
    ShowPreviewTimer->SetEnabled(true);
}

void TChangeLibPathForm::restartPreviewTimer()
{
    // Off and on again, so that the wait begins anew with each keystroke and quick typing leads to
    // one rebuild.
    ShowPreviewTimer->SetEnabled(false);
    ShowPreviewTimer->SetEnabled(true);
}

void TChangeLibPathForm::resizeEvent(QResizeEvent* event)
{
    TDialogBaseForm::resizeEvent(event);
    // A resize can arrive while the constructor has not created the tree yet.
    if (Preview)
        Preview->setColumnWidth(0, Preview->viewport()->width() / 2);
}

QStringList TChangeLibPathForm::LoadPreviewPaths() { return TPathChange::LoadPreviewRows(); }

// Works on the Source and Target last copied by takeInput, not on the edits themselves.
QString TChangeLibPathForm::PreviewNewPath(int, const QString& old) const { return m_change.ReplacePrefix(old); }

bool TChangeLibPathForm::PreviewFileExists(int, const QString& newPath) const { return SafeFileExists(newPath); }

void TChangeLibPathForm::takeInput()
{
    m_change.Source = sSource->text();
    m_change.Target = sTarget->text();
    m_change.RegexMode = RegexMode();
}

void TChangeLibPathForm::UpdatePreview()
{
    // Must come first, as PreviewNewPath reads the input from m_change.
    takeInput();
    Preview->setUpdatesEnabled(false);
    Preview->clear();
    const QPixmap found = LoadProgramIconPixmap(48, 16), missing = LoadProgramIconPixmap(191, 16);
    QList<QTreeWidgetItem*> rows;
    for (qsizetype i = 0; i < m_previewOld.size(); ++i) {
        const QString now = PreviewNewPath(int(i), m_previewOld.at(i));
        // The hooks get the index into m_previewOld. Once a row is skipped, it no longer equals
        // the row's place in the tree.
        if (!PreviewRowShown(int(i), m_previewOld.at(i), now))
            continue;
        auto* row = new QTreeWidgetItem({m_previewOld.at(i), now});
        row->setToolTip(0, m_previewOld.at(i));
        if (PreviewRowIsPath(int(i))) {
            const bool exists = PreviewFileExists(int(i), now);
            row->setIcon(1, QIcon(exists ? found : missing));
            // Kept for PreviewRows, which reads the flag back; a row that is no path has no such
            // value and is reported as not existing.
            row->setData(1, Qt::UserRole, exists);
            row->setToolTip(1, exists ? now : Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(now));
        } else {
            row->setToolTip(1, now);
        }
        rows << row;
    }
    Preview->addTopLevelItems(rows);
    Preview->setUpdatesEnabled(true);
}

QList<TChangeLibPathForm::TPreviewRow> TChangeLibPathForm::PreviewRows() const
{
    QList<TPreviewRow> rows;
    for (int i = 0; i < Preview->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = Preview->topLevelItem(i);
        rows.append({it->text(0), it->text(1), it->data(1, Qt::UserRole).toBool()});
    }
    return rows;
}

void TChangeLibPathForm::btnOKClick()
{
    // The button is off during a run, but this method is public and can be called directly.
    if (m_change.Running)
        return;
    bool delimitersDiffer = false;
    const QString problem = TPathChange::CheckInput(sSource->text(), sTarget->text(), RegexMode(), delimitersDiffer);
    if (!problem.isEmpty()) {
        MessageBoxQuestion(problem, TQuestionKind::Error, {qbOK});
        return;
    }
    // Differing final delimiters are allowed after a confirmation. For example, replacing
    // "D:/Music/" by "E:/Music" would turn "D:/Music/a.mp3" into "E:/Musica.mp3".
    if (delimitersDiffer
        && MessageBoxQuestion(Tr("Achtung: Die angegebenen Parameter haben unterschiedliche abschließende Trennzeichen!") + QStringLiteral("\r\n")
                                  + Tr("Möchten Sie wirklich mit diesen Einstellungen fortfahren?"),
                              TQuestionKind::Confirmation, {qbYes, qbNo})
               != qbYes)
        return;
    if (MessageBoxQuestion(Tr("Durch das Umbenennen müssen ggf. viele Einträge anpepasst werden. Dies kann einige Zeit in Anspruch nehmen.")
                               + QStringLiteral("\r\n") + Tr("Möchten Sie die Verarbeitung jetzt starten?"),
                           TQuestionKind::Confirmation, {qbYes, qbNo})
        != qbYes)
        return;
    ExecuteChange();
    TDialogBaseForm::done(QDialog::Accepted);
}

void TChangeLibPathForm::ExecuteChange()
{
    RunChange([this] { m_change.ExecuteLibraryChange(); }, true);
}

bool TChangeLibPathForm::RunChange(const std::function<void()>& run, bool hideProgress)
{
    // Reads the edits once more, since the last text change may still be waiting for the preview
    // timer.
    takeInput();
    // A cancel from an earlier run must not carry over into this one.
    m_change.Cancelled = false;
    // Everything but Cancel is off while the run lasts.
    QList<QWidget*> off{sSource, sTarget, Button1, Preview, btnOK};
    // Inputs that a derived dialog has added are locked along with the others.
    off += m_runInputs;
    for (QWidget* w : std::as_const(off))
        w->setEnabled(false);
    bool failed = false;
    QString error;
    try {
        run();
    } catch (const std::exception& e) {
        // The exception ends here so that the inputs are enabled again on failure too; the message
        // waits until that is done.
        failed = true;
        error = QString::fromUtf8(e.what());
        LogException(kSender, QStringLiteral("ExecuteChange"), &e);
    }
    for (QWidget* w : std::as_const(off))
        w->setEnabled(true);
    if (failed) {
        m_result = error;
        MessageBoxQuestion(error, TQuestionKind::Error, {qbOK});
        return false;
    }
    m_result = m_change.ResultText();
    if (hideProgress) {
        Label3->setText(m_result);
        ProgressBar1->hide();
    }
    MessageBoxQuestion(m_result, TQuestionKind::Information, {qbOK});
    return true;
}

// During a run Cancel only requests the stop and leaves the dialog open. Without a run it closes
// the dialog as rejected, provided FormCloseQuery agrees.
void TChangeLibPathForm::btnCancelClick()
{
    if (m_change.Running) {
        m_change.Cancel();
        return;
    }
    if (FormCloseQuery())
        TDialogBaseForm::done(QDialog::Rejected);
}

// The running test stands first, so the base class is not asked while a change is under way.
bool TChangeLibPathForm::FormCloseQuery() { return !m_change.Running && TDialogBaseForm::FormCloseQuery(); }

void TChangeLibPathForm::done(int result)
{
    // No closing under a running change.
    if (m_change.Running)
        return;
    TDialogBaseForm::done(result);
}

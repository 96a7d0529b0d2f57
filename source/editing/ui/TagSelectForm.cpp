/*
 * Shows the tags of a TTagCloud as clickable labels and lets the user choose, create and reset
 * them by mouse or as text. The panel turns presses into cloud toggles and reports them through a
 * callback, while the form mirrors the cloud's selection in its text box. Both work on the one
 * cloud held by the form. It has to be loaded before Setup, which passes its tags back in with the
 * caller's selection; the panel is connected to it in FormShow. The caller's list is written after
 * a successful commit.
 */
#include "editing/ui/TagSelectForm.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "editing/TagSelectOptions.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const TTranslator Tr("TTagSelectForm");

// Used for measuring as well as for the finished labels, so the rectangles computed by the layout
// fit the drawn text. Qt rejects pixel sizes of zero or less, hence the lower bound of 1.
QFont LabelFont(QWidget* w, int height)
{
    QFont f = w->font();
    f.setPixelSize(qMax(1, height));
    f.setUnderline(true);
    return f;
}

} // namespace

TTagSelectPanel::TTagSelectPanel(QWidget* owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("TagSelectPanel"));
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // LayoutTags sizes the inner widget itself; a resizable scroll area would override that size
    // and the cloud could not scroll.
    m_scroll->setWidgetResizable(false);
    m_inner = new QWidget;
    m_inner->setObjectName(QStringLiteral("TagCloud"));
    m_scroll->setWidget(m_inner);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_scroll);
}

// Keeps the pointer without taking ownership, so the cloud must outlive its use here.
void TTagSelectPanel::Setup(TTagCloud* cloud, TCallback callback)
{
    m_cloud = cloud;
    m_callback = std::move(callback);
    LayoutTags();
}

// Rebuilds the labels from scratch for the current viewport width. Needed when the set of tags or
// the width changes; for a changed selection UpdateTagButtons is enough.
void TTagSelectPanel::LayoutTags()
{
    // Resize events can arrive before Setup has supplied a cloud.
    if (!m_cloud)
        return;
    // The labels die at once, not through deleteLater. Code reached from a label's own mouse press
    // must therefore not come here, which is why Click merely recolours.
    qDeleteAll(m_labels);
    m_labels.clear();
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    const int width = qMax(50, m_scroll->viewport()->width());
    int height = 0;
    // The cloud places the names but measures them through these two functions, so it needs no
    // widget. The width gets 2 spare pixels: a name 40 pixels wide is reported as 42. The total
    // height comes back in the last argument.
    const QList<TCloudLabel> layout = m_cloud->Layout(
        width, dpi, [this](const QString& name, int h) { return QFontMetrics(LabelFont(this, h)).horizontalAdvance(name) + 2; },
        [this](int h) { return QFontMetrics(LabelFont(this, h)).height(); }, height);
    m_inner->resize(width, height);
    for (const TCloudLabel& c : layout) {
        auto* l = new QLabel(c.Name, m_inner);
        l->setObjectName(QStringLiteral("tag:") + c.Name);
        l->setFont(LabelFont(this, c.FontHeight));
        l->setCursor(Qt::PointingHandCursor);
        l->setGeometry(c.Rect);
        l->installEventFilter(this);
        l->show();
        m_labels << l;
    }
    UpdateTagButtons();
}

// Looks up the choice by label text, so a label must show the tag's exact name. Chosen tags turn
// green, the others blue.
void TTagSelectPanel::UpdateTagButtons()
{
    for (QLabel* l : m_labels) {
        const bool chosen = m_cloud && m_cloud->IsChosen(l->text());
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, chosen ? QColor(0, 128, 0) : QColor(0, 0, 255));
        l->setPalette(p);
        l->setToolTip(chosen ? Tr("Schlagwort entfernen") : Tr("Schlagwort hinzufügen"));
    }
}

// Toggle returns the new state, while the callback expects a "removed" value: a tag just chosen is
// reported as 0, one just dropped as 1. The colours are updated before the callback runs.
void TTagSelectPanel::Click(const QString& name)
{
    if (!m_cloud)
        return;
    m_lastPressed = name;
    const bool chosen = m_cloud->Toggle(name);
    UpdateTagButtons();
    if (m_callback)
        m_callback(name, chosen ? 0 : 1);
}

// Returns false when no tag was pressed, the cloud declines or it throws; an exception's text is
// shown to the user. The labels are rebuilt after a successful deletion.
bool TTagSelectPanel::DeleteTag()
{
    if (!m_cloud || m_lastPressed.isEmpty())
        return false;
    bool done = false;
    try {
        done = m_cloud->DeleteTag(m_lastPressed);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    if (done)
        LayoutTags();
    return done;
}

bool TTagSelectPanel::RenameTag()
{
    if (!m_cloud || m_lastPressed.isEmpty())
        return false;
    QString name = m_lastPressed;
    if (!InputQuery(Tr("Schlagwort umbenennen"), Tr("Bezeichnung"), name))
        return false;
    // Longer input is cut to 255 characters without a message.
    name = name.left(255);
    // A refusal with an empty error text ends silently.
    if (!m_cloud->RenameTag(m_lastPressed, name)) {
        if (!m_cloud->Error().isEmpty())
            ShowError(m_cloud->Error());
        return false;
    }
    if (m_callback)
        m_callback(name, 0);
    LayoutTags();
    return true;
}

void TTagSelectPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Line breaks in the cloud depend on the width, so a resize needs a new layout.
    LayoutTags();
}

bool TTagSelectPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        if (auto* l = qobject_cast<QLabel*>(watched); l && m_labels.contains(l)) {
            // Remembered for every mouse button, so a right press selects the target of DeleteTag
            // and RenameTag without toggling it. Returning true below keeps the press from the
            // label.
            m_lastPressed = l->text();
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                const QString name = l->text();
                RunLogged([&] { Click(name); });
            }
            return true;
        }
    return QFrame::eventFilter(watched, event);
}

TTagSelectForm::TTagSelectForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    setWindowTitle(Tr("Schlagworte auswählen"));
    lblDialog->setText(Tr("Schlagworte auswählen"));
    lblDialogDescription->setText(Tr("Wählen Sie Schlagworte durch Anklicken hinzu. Bereits gewählte Schlagworte werden in grün "
                                     "dargestellt. Durch erneutes Anklicken werden diese abgewählt."));
    ResizeDesignedDialog(this, 560, 440);
    setSizeGripEnabled(true);
    pnlTags = new QWidget(this);
    pnlTags->setObjectName(QStringLiteral("pnlTags"));
    pnlTags->setGeometry(8, 76, 544, 250);
    Panel = new TTagSelectPanel(pnlTags);
    Panel->setGeometry(0, 0, 544, 250);
    sTagsA = new QLineEdit(this);
    sTagsA->setObjectName(QStringLiteral("sTagsA"));
    sTagsA->setGeometry(8, 334, 380, 22);
    btApply = new QPushButton(QStringLiteral("\u2714"), this);
    btApply->setObjectName(QStringLiteral("btApply"));
    btApply->setToolTip(Tr("Übernehmen"));
    btApply->setGeometry(392, 333, 26, 24);
    btApply->setEnabled(false);
    SpeedButton1 = new QPushButton(QStringLiteral("\u2716"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(Tr("Zurücksetzen"));
    SpeedButton1->setGeometry(420, 333, 26, 24);
    btNew = new QPushButton(Tr("Hinzufügen/Neu..."), this);
    btNew->setObjectName(QStringLiteral("btNew"));
    btNew->setGeometry(452, 333, 100, 24);
    cAND = new QRadioButton(Tr("UND verknüpfen"), this);
    cAND->setObjectName(QStringLiteral("cAND"));
    cAND->setGeometry(8, 362, 160, 19);
    cOR = new QRadioButton(Tr("ODER verknüpfen"), this);
    cOR->setObjectName(QStringLiteral("cOR"));
    cOR->setGeometry(170, 362, 160, 19);
    ShowAndOr(false);

    // textChanged also fires for setText; m_settingText keeps ShowChosen from counting as user
    // input.
    connect(sTagsA, &QLineEdit::textChanged, this, [this] {
        if (m_settingText)
            return;
        btApply->setEnabled(!LibraryReadOnlyMode());
        m_tagsChanged = true;
    });
    // Fires on Enter and on loss of focus. The enabled button tells that typed text is still
    // waiting, so merely leaving the box applies nothing.
    connect(sTagsA, &QLineEdit::editingFinished, this, [this] {
        if (btApply->isEnabled())
            ApplyTags();
    });
    connect(btApply, &QPushButton::clicked, this, [this] { ApplyTags(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        m_cloud.Reset();
        Panel->UpdateTagButtons();
        ShowChosen();
        m_tagsChanged = true;
    });
    connect(btNew, &QPushButton::clicked, this, [this] {
        QString text;
        if (InputQuery(Tr("Schlagwort hinzufügen"), Tr("Bezeichnung"), text))
            btNewClick(text);
    });
}

// Saves the AND/OR choice however the dialog was closed, Cancel included. The radio buttons still
// exist here, as Qt deletes child widgets in the base destructor.
TTagSelectForm::~TTagSelectForm()
{
    RunLogged([this] {
        TTagSelectOptions o;
        o.AndOperator = cAND->isChecked();
        o.Save();
    });
}

void TTagSelectForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(174);
    const bool andOp = TTagSelectOptions::Load().AndOperator;
    cAND->setChecked(andOp);
    cOR->setChecked(!andOp);
}

void TTagSelectForm::ShowAndOr(bool on)
{
    cAND->setVisible(on);
    cOR->setVisible(on);
}

// The cloud must already be loaded, since its present tags are read and passed back in. A null
// list means an empty selection and no write-back on OK.
void TTagSelectForm::Setup(TTagList* chosen, TTagPanelCallback callback)
{
    m_callerChosen = chosen;
    m_callback = std::move(callback);
    const QList<TCloudTag> all = m_cloud.All();
    m_cloud.Setup(all, chosen ? *chosen : TTagList());
    m_tagsChanged = false;
}

void TTagSelectForm::FormShow()
{
    TDialogBaseForm::FormShow();
    // After a click the box is rewritten from the cloud, so nothing is left to apply and the
    // button goes off.
    Panel->Setup(&m_cloud, [this](const QString& name, int removed) {
        ShowChosen();
        m_tagsChanged = true;
        if (m_callback)
            m_callback(name, removed);
        btApply->setEnabled(false);
    });
    ShowChosen();
    btApply->setEnabled(false);
    sTagsA->setFocus();
    // Comes last, so that filling the controls does not count as a change.
    m_tagsChanged = false;
}

void TTagSelectForm::ShowChosen()
{
    m_settingText = true;
    sTagsA->setText(m_cloud.ChosenText());
    m_settingText = false;
}

// Makes the typed text the cloud's selection. On failure it shows the error and returns false,
// leaving the text for correction.
bool TTagSelectForm::ApplyTags()
{
    const int before = m_cloud.All().size();
    if (!m_cloud.ApplyText(sTagsA->text())) {
        ShowError(m_cloud.Error());
        return false;
    }
    // A different count means the set of tags changed: going from 40 to 41 needs a new label,
    // while an equal count needs new colours at most.
    if (m_cloud.All().size() != before)
        Panel->LayoutTags();
    else
        Panel->UpdateTagButtons();
    ShowChosen();
    btApply->setEnabled(false);
    return true;
}

void TTagSelectForm::btNewClick(const QString& text)
{
    const int before = m_cloud.All().size();
    if (!m_cloud.AddNew(text)) {
        ShowError(m_cloud.Error());
        return;
    }
    // Set by hand, because ShowChosen suppresses the text handler that would otherwise set it.
    m_tagsChanged = true;
    if (m_cloud.All().size() != before)
        Panel->LayoutTags();
    else
        Panel->UpdateTagButtons();
    ShowChosen();
}

// On OK, text not yet applied is taken over first, then the cloud is committed, then the caller's
// list is filled. If either of the first two steps fails, the dialog stays open and the caller's
// list is unchanged.
void TTagSelectForm::done(int result)
{
    if (result == QDialog::Accepted) {
        if (!ApplyTags())
            return;
        try {
            m_cloud.Commit();
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()));
            return;
        }
        if (m_callerChosen)
            *m_callerChosen = m_cloud.Chosen();
        m_tagsChanged = false;
    }
    TDialogBaseForm::done(result);
}

bool TTagSelectForm::FormCloseQuery()
{
    if (!m_tagsChanged)
        return true;
    TQuestion q;
    q.Text = Tr("Möchten Sie die Änderungen speichern?");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo, qbCancel};
    switch (AskQuestion(q).Button) {
    case qbYes:
        m_tagsChanged = false;
        // Queued so that accepting starts after the current close request has been refused and has
        // finished.
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Accepted); }, Qt::QueuedConnection);
        return false;
    case qbNo:
        m_tagsChanged = false;
        return true;
    default:
        return false;
    }
}

int ShowTagSelectDialog(QWidget* owner, TTagList& chosen, int mode, const QStringList& allowed)
{
    auto* f = CreateMmkForm<TTagSelectForm>(owner);
    f->Cloud().LoadFromLibrary(allowed);
    f->Setup(&chosen);
    // The macro just marks the texts for translation; Tr translates them when the title is built.
    // Mode 2 gives "Schlagworte auswählen - Schlagworte setzen", and a mode outside 0 to 2 leaves
    // the title plain.
    const char* modes[] = {QT_TRANSLATE_NOOP("TTagSelectForm", "Schlagworte hinzufügen"), QT_TRANSLATE_NOOP("TTagSelectForm", "Schlagworte entfernen"),
                           QT_TRANSLATE_NOOP("TTagSelectForm", "Schlagworte setzen")};
    if (mode >= 0 && mode <= 2)
        f->setWindowTitle(f->windowTitle() + QStringLiteral(" - ") + Tr(modes[mode]));
    const int result = f->exec();
    delete f;
    return result;
}

/*
 * Edits a single text-replacement rule. SetItem spreads a rule over the controls, and GetItem
 * builds a new rule from them under the row id last shown. User input runs through Changed, which
 * marks the form as modified and lets UpdateOK decide whether OK is available. Closing goes
 * through done, which has FormCloseQuery ask about unsaved edits unless the result is already
 * Accepted.
 */
#include "editing/ui/AutoCorrectDetailsForm.h"

#include "core/QuestionService.h"
#include "core/Translator.h"
#include "editing/SearchTypesDao.h"
#include "core/ui/FormScaling.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const TTranslator Tr("TAutoCorrectDetailsForm");

// Must keep the order of Boxes() in the header: index 0 is the artist in both, index 7 the genre.
// SetItem and GetItem pair them by index, so a swap in one list would store the wrong tag.
const int kBits[] = {skArtist, skAlbum, skTitle, skComposer, skOrchestra, skConductor, skComment, skGenre};

} // namespace

TAutoCorrectDetailsForm::TAutoCorrectDetailsForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    lblDialog->setText(Tr("Autokorrektur editieren"));
    setWindowTitle(lblDialog->text());
    lblDialogDescription->setText(Tr("Legen Sie fest, welche Texte automatisch korrigiert werden sollen."));
    ResizeDesignedDialog(this, 460, 400);
    auto label = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setGeometry(16, y, 120, 17);
    };
    label(Tr("Suchtext"), 84);
    sSearchText = new QLineEdit(this);
    sSearchText->setObjectName(QStringLiteral("sSearchText"));
    sSearchText->setGeometry(140, 80, 304, 21);
    label(Tr("Ersetzen mit"), 112);
    sReplaceWith = new QLineEdit(this);
    sReplaceWith->setObjectName(QStringLiteral("sReplaceWith"));
    sReplaceWith->setGeometry(140, 108, 304, 21);
    sReplaceWith->setMaxLength(4095);
    label(Tr("Suchtyp"), 140);
    cSearchType = new QComboBox(this);
    cSearchType->setObjectName(QStringLiteral("cSearchType"));
    cSearchType->setGeometry(140, 136, 304, 22);
    // The item index doubles as the search type: SetItem selects by SearchType() and GetItem
    // returns currentIndex(), so the captions must go in by ascending type without gaps.
    for (int t = 0; t < 4; ++t)
        cSearchType->addItem(SearchTypeCaption(t));
    cCaseSensitive = new QCheckBox(Tr("Groß- / Kleinschreibung beachten"), this);
    cCaseSensitive->setObjectName(QStringLiteral("cCaseSensitive"));
    cCaseSensitive->setGeometry(140, 164, 304, 17);
    GroupBox1 = new QGroupBox(Tr(" Anwenden für Tags "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 188, 444, 110);
    auto box = [this](const char* name, const QString& text, int x, int y) {
        auto* b = new QCheckBox(text, GroupBox1);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, y, 130, 17);
        return b;
    };
    cArtist = box("cArtist", Tr("Interpret"), 12, 20);
    cAlbum = box("cAlbum", Tr("Album"), 12, 42);
    cTitle = box("cTitle", Tr("Titel"), 12, 64);
    cComposer = box("cComposer", Tr("Komponist"), 150, 20);
    cOrchestra = box("cOrchestra", Tr("Orchester"), 150, 42);
    cConductor = box("cConductor", Tr("Dirigent"), 150, 64);
    cComment = box("cComment", Tr("Kommentar"), 290, 20);
    cGenre = box("cGenre", Tr("Genre"), 290, 42);
    btAll = new QPushButton(Tr("Alle"), GroupBox1);
    btAll->setObjectName(QStringLiteral("btAll"));
    btAll->setGeometry(290, 78, 70, 24);
    btNone = new QPushButton(Tr("Keine"), GroupBox1);
    btNone->setObjectName(QStringLiteral("btNone"));
    btNone->setGeometry(366, 78, 70, 24);

    // textEdited, activated and clicked fire for user input but not for setText, setCurrentIndex
    // or setChecked, so SetItem can fill the controls without marking the form as modified.
    connect(sSearchText, &QLineEdit::textEdited, this, [this] { Changed(); });
    connect(sReplaceWith, &QLineEdit::textEdited, this, [this] { Changed(); });
    connect(cSearchType, &QComboBox::activated, this, [this] { Changed(); });
    connect(cCaseSensitive, &QCheckBox::clicked, this, [this] { Changed(); });
    for (QCheckBox* b : Boxes())
        connect(b, &QCheckBox::clicked, this, [this] { Changed(); });
    // setChecked does not emit clicked, so Changed is called by hand, once after the loop instead
    // of once per box.
    connect(btAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : Boxes())
            b->setChecked(true);
        Changed();
    });
    connect(btNone, &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : Boxes())
            b->setChecked(false);
        Changed();
    });
    // Drops connections already made from btnOK to this form, so a click runs just the handler
    // below. The flag is set before accept() because accept() ends in done(), which reads it.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        m_closingWithOK = true;
        accept();
    });
    cSearchType->setCurrentIndex(stWholeWords);
    for (QCheckBox* b : Boxes())
        b->setChecked(true);
    // The search text is still empty here, so OK starts disabled although all tags are ticked.
    UpdateOK();
}

void TAutoCorrectDetailsForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(194);
    m_modified = false;
    UpdateOK();
}

void TAutoCorrectDetailsForm::Changed()
{
    m_modified = true;
    UpdateOK();
}

void TAutoCorrectDetailsForm::UpdateOK()
{
    bool any = false;
    for (QCheckBox* b : Boxes())
        any = any || b->isChecked();
    // Search text "feat" with no tag ticked keeps OK disabled; ticking the genre alone enables it.
    // An empty replacement is accepted.
    btnOK->setEnabled(!sSearchText->text().isEmpty() && any);
}

void TAutoCorrectDetailsForm::SetItem(const TSearchItem& rule)
{
    cSearchType->setCurrentIndex(rule.SearchType());
    sSearchText->setText(rule.SearchText());
    sReplaceWith->setText(rule.Replacement());
    cCaseSensitive->setChecked(rule.CaseSensitive());
    const QList<QCheckBox*> boxes = Boxes();
    // skAll ticks every box whatever the single bits say. A rule that holds skAll alone therefore
    // comes back from GetItem with the eight single bits as well.
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked((rule.SearchKinds() & (kBits[i] | skAll)) != 0);
    m_rowId = rule.RowId();
    m_modified = false;
    UpdateOK();
}

TSearchItem TAutoCorrectDetailsForm::GetItem() const
{
    int kinds = 0;
    bool all = true;
    const QList<QCheckBox*> boxes = Boxes();
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->isChecked())
            kinds |= kBits[i];
        else
            all = false;
    }
    if (all)
        kinds |= skAll;
    return TSearchItem(sSearchText->text(), cCaseSensitive->isChecked(), kinds, cSearchType->currentIndex(), sReplaceWith->text(),
                       m_rowId);
}

// False keeps the dialog open. Yes turns the close into an acceptance through m_closingWithOK; No
// clears m_modified, so another query during the same close does not ask again.
bool TAutoCorrectDetailsForm::FormCloseQuery()
{
    if (!m_modified || m_closingWithOK)
        return true;
    const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation,
                                          {qbYes, qbNo, qbCancel});
    if (answer == qbCancel)
        return false;
    if (answer == qbYes) {
        m_closingWithOK = true;
        setResult(QDialog::Accepted);
        return true;
    }
    m_modified = false;
    return true;
}

void TAutoCorrectDetailsForm::done(int result)
{
    if (result != QDialog::Accepted && !FormCloseQuery())
        return;
    // Evaluated after FormCloseQuery, which may have set the flag: a Rejected close answered with
    // Yes reaches the base class as Accepted.
    TDialogBaseForm::done(m_closingWithOK ? int(QDialog::Accepted) : result);
}

/*
 * Lays out the export dialog, fills it from the stored settings and, on OK, checks the target
 * folder and writes everything back. The constructor creates the controls and connections;
 * FormCreate then loads the values and the three lists of recent entries. Control states follow
 * from two inputs: the transcoding boxes decide which encoder fields are enabled, and the two
 * masks decide whether sub-folders may be suppressed. btnOKClick saves in two stages, the
 * transcoding part before the folder check and the rest after it, and accepts the dialog last.
 */
#include "media/ui/ExportDirForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/ui/HelpTopics.h"
#include "database/Settings.h"
#include "database/MRUList.h"
#include "database/ui/MRUCombo.h"
#include "import/Merge.h"
#include "media/ExportDirOptions.h"
#include "media/ui/EncoderPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

const TTranslator Tr("TExportDirForm");

QLabel* Caption(QWidget* parent, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

QComboBox* EditableCombo(QWidget* parent, const char* name, const QRect& r)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // Enter in the box must not add the typed text to the list; btnOKClick adds it to the recent
    // entries instead.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setGeometry(r);
    SetAnchors(c, akLeft | akTop | akRight);
    return c;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text, int y)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(8, y, 464, 19);
    return c;
}

QPushButton* SideButton(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press this one instead
    // of OK.
    b->setAutoDefault(false);
    SetAnchors(b, akTop | akRight);
    return b;
}

// The library's own masks; the defaults of the settings without a model.
QString LibraryMask(bool compilation)
{
    // There may be no settings object, in which case the fixed masks below are used.
    if (TSettings* s = GlobalSettings())
        return compilation ? s->MaskSampler : s->MaskStandard;
    return compilation ? QStringLiteral("%album% - [%discnumber.%$num(%track%,2)] - %artist% - %title%")
                       : QStringLiteral("%artist% - %album% - [%discnumber.%$num(%track%,2)] - %title%");
}

} // namespace

TExportDirForm::TExportDirForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    // Comes before the controls, whose positions are meant for this width: the side buttons end at
    // 444 + 28 = 472, 8 pixels short of 480.
    ResizeDialog(this, 480, 590);
    lblDialog->setText(Tr("Musikdateien exportieren"));
    lblDialogDescription->setText(Tr("Legen Sie das Zielverzeichnis und die Dateinamen der exportierten Titel fest."));
    Caption(this, Tr("Zielverzeichnis"), QRect(8, 76, 300, 15));
    cTargetDirA = EditableCombo(this, "cTargetDirA", QRect(8, 92, 430, 23));
    btSelectDir = SideButton(this, "btSelectDir", QStringLiteral("..."), QRect(444, 91, 28, 25));
    Caption(this, Tr("Format-String für normale Alben"), QRect(8, 122, 400, 15));
    cmb1A = EditableCombo(this, "cmb1A", QRect(8, 138, 430, 23));
    btHelp1 = SideButton(this, "btHelp1", QStringLiteral("?"), QRect(444, 137, 28, 25));
    Caption(this, Tr("Format-String für Compilations"), QRect(8, 168, 400, 15));
    cmb2A = EditableCombo(this, "cmb2A", QRect(8, 184, 430, 23));
    btHelp2 = SideButton(this, "btHelp2", QStringLiteral("?"), QRect(444, 183, 28, 25));
    auto* hint = Caption(this, Tr("Verwenden Sie den Backslash \\ in den Format-Strings, um eine manuelle Verzeichnisstruktur festzulegen."),
                         QRect(8, 212, 464, 32));
    hint->setWordWrap(true);
    SetAnchors(hint, akLeft | akTop | akRight);

    Caption(this, Tr("Max. Länge für Dateiname"), QRect(8, 254, 170, 15));
    sMaxLen = new QLineEdit(this);
    sMaxLen->setObjectName(QStringLiteral("sMaxLen"));
    sMaxLen->setGeometry(180, 250, 50, 22);
    UpDown1Up = new QToolButton(this);
    UpDown1Up->setObjectName(QStringLiteral("UpDown1Up"));
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Up->setGeometry(231, 250, 16, 11);
    UpDown1Down = new QToolButton(this);
    UpDown1Down->setObjectName(QStringLiteral("UpDown1Down"));
    UpDown1Down->setArrowType(Qt::DownArrow);
    UpDown1Down->setGeometry(231, 261, 16, 11);
    btDefault1 = new QPushButton(Tr("Standard"), this);
    btDefault1->setObjectName(QStringLiteral("btDefault1"));
    btDefault1->setAutoDefault(false);
    btDefault1->setGeometry(256, 249, 90, 24);

    cCopyMeta = Check(this, "cCopyMeta", Tr("Albencover ebenfalls kopieren"), 282);
    cNoSubfolders = Check(this, "cNoSubfolders", Tr("Keine Unterverzeichnisse erzeugen"), 302);
    cEmptyDir = Check(this, "cEmptyDir", Tr("Zielverzeichnis vor Export leeren"), 322);
    cTranscode = Check(this, "cTranscode", Tr("Musikdateien transcodieren"), 350);
    cTranscodeMP3 = Check(this, "cTranscodeMP3", Tr("Auch Dateien des gleichen Typs neu codieren (nicht empfohlen)"), 370);
    // Moved in by 16 pixels to show that it depends on the box above; 24 + 448 keeps the right
    // edge at 472.
    cTranscodeMP3->setGeometry(24, 370, 448, 19);
    cWriteWav = Check(this, "cWriteWav", Tr("Unkomprimierte WAV Daten schreiben"), 390);
    cWriteWav->setGeometry(24, 390, 448, 19);
    Pages = new TEncoderPages(this, QRect(8, 414, 464, 118), "SpeedButton2");

    connect(btSelectDir, &QPushButton::clicked, this, [this] { btSelectDirClick(); });
    connect(btHelp1, &QPushButton::clicked, this, [this] { CallHelp(); });
    connect(btHelp2, &QPushButton::clicked, this, [this] { CallHelp(); });
    connect(btDefault1, &QPushButton::clicked, this, [this] { btDefault1Click(); });
    connect(sMaxLen, &QLineEdit::editingFinished, this, [this] { sMaxLenExit(); });
    // toInt gives 0 for text that is no number, so a step up from "abc" offers 1 to the clamp. The
    // clamp takes text, hence the conversion there and back.
    connect(UpDown1Up, &QToolButton::clicked, this, [this] {
        sMaxLen->setText(QString::number(ClampExportFileLen(QString::number(sMaxLen->text().toInt() + 1), CurrentMaxFilenameLen())));
    });
    connect(UpDown1Down, &QToolButton::clicked, this, [this] {
        sMaxLen->setText(QString::number(ClampExportFileLen(QString::number(sMaxLen->text().toInt() - 1), CurrentMaxFilenameLen())));
    });
    // clicked comes from the user and not from setChecked, so code that sets these boxes has to
    // call EnableTranscodeControls itself, as FormCreate does.
    connect(cTranscode, &QCheckBox::clicked, this, [this] { cTranscodeClick(); });
    connect(cWriteWav, &QCheckBox::clicked, this, [this] { EnableTranscodeControls(); });
    connect(cmb1A, &QComboBox::editTextChanged, this, [this] { OnFormatStringChange(); });
    connect(cmb2A, &QComboBox::editTextChanged, this, [this] { OnFormatStringChange(); });
    // Drops the connections the button already has, so that OK runs btnOKClick alone and the
    // dialog cannot close before the folder is checked.
    btnOK->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

TExportDirForm::~TExportDirForm() = default;

void TExportDirForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(90);
    const TExportDirSettings s = TExportDirSettings::Load();
    Pages->LoadQuality(s.LAMEQualityExport);
    SetTranscode(s.TranscodeOnExport);
    cTranscodeMP3->setChecked(s.TranscodeMp3OnExport);
    cWriteWav->setChecked(s.TranscodeToWavOnExport);
    Pages->SetPage(s.EncoderSettings);
    // The stored texts may differ from what the quality would give; they survive because
    // LoadQuality does not rebuild the line.
    Pages->sCommandLine->setText(s.CommandLine);
    Pages->sExtension->setText(s.Extension);
    // Reads the transcoding and WAV boxes, so it has to come after both have been set.
    EnableTranscodeControls();

    m_dirs = std::make_unique<TMRUList>(QStringLiteral("MRU\\ExportDirectories"));
    BindMRUList(*m_dirs, cTargetDirA);
    m_masksNormal = std::make_unique<TMRUList>(QStringLiteral("MRU\\ExportMaskNormal"));
    m_masksSampler = std::make_unique<TMRUList>(QStringLiteral("MRU\\ExportMaskSampler"));
    // Ties each list to its box and its default masks, so that the loop can treat normal albums
    // and compilations alike.
    struct {
        TMRUList* list;
        QComboBox* box;
        QStringList defaults;
    } masks[] = {{m_masksNormal.get(), cmb1A, DefaultExportMasksNormal(LibraryMask(false))},
                 {m_masksSampler.get(), cmb2A, DefaultExportMasksSampler(LibraryMask(true))}};
    for (auto& m : masks) {
        // Defaults go in just when nothing is remembered; masks the user has collected are left as
        // they are.
        if (m.list->Items().isEmpty()) {
            // Added from the back, so the library's own mask ends first.
            for (int i = int(m.defaults.size()) - 1; i >= 0; --i)
                m.list->Add(m.defaults.at(i));
        }
        BindMRUList(*m.list, m.box);
        // Setting the entry can change the edit text and so run OnFormatStringChange, at first
        // while the second box is not yet filled. The sub-folder box is therefore restored after
        // this loop.
        m.box->setCurrentIndex(0);
    }
    sMaxLen->setText(QString::number(s.ExportFileLen));
    cCopyMeta->setChecked(s.ExportMetadata);
    cNoSubfolders->setChecked(s.ExportNoSubfolder);
    cEmptyDir->setChecked(s.ExportEmptyDir);
    // Checks the restored tick against both masks now that they are complete; a stored tick that
    // they do not allow is cleared here.
    OnFormatStringChange();
}

QString TExportDirForm::TargetFolder() const
{
    return cTargetDirA->currentText().trimmed();
}

// Sets the box and two of its dependants. The WAV box and the edits are left to
// EnableTranscodeControls, which both callers run afterwards.
void TExportDirForm::SetTranscode(bool on)
{
    cTranscode->setChecked(on);
    Pages->cLameQuality->setEnabled(on);
    cTranscodeMP3->setEnabled(on);
}

void TExportDirForm::cTranscodeClick()
{
    SetTranscode(cTranscode->isChecked());
    EnableTranscodeControls();
}

void TExportDirForm::EnableTranscodeControls()
{
    const bool on = cTranscode->isChecked();
    Pages->cLameQuality->setEnabled(on);
    cTranscodeMP3->setEnabled(on);
    cWriteWav->setEnabled(on);
    // WAV output needs no encoder command: with transcoding and WAV both ticked, the two edits are
    // disabled while the quality list stays enabled.
    Pages->sCommandLine->setEnabled(on && !cWriteWav->isChecked());
    Pages->sExtension->setEnabled(on && !cWriteWav->isChecked());
}

void TExportDirForm::OnFormatStringChange()
{
    const bool allowed = MasksAllowNoSubfolders(cmb1A->currentText(), cmb2A->currentText());
    cNoSubfolders->setEnabled(allowed);
    // The tick is removed, not just greyed out, since btnOKClick stores it whether or not the box
    // is enabled. It does not come back when the masks allow it again.
    if (!allowed)
        cNoSubfolders->setChecked(false);
}

void TExportDirForm::sMaxLenExit()
{
    sMaxLen->setText(QString::number(ClampExportFileLen(sMaxLen->text(), CurrentMaxFilenameLen())));
}

void TExportDirForm::btDefault1Click()
{
    // setText does not raise editingFinished, so this value is not clamped until btnOKClick calls
    // sMaxLenExit.
    sMaxLen->setText(QStringLiteral("255"));
}

void TExportDirForm::CallHelp()
{
    ShowHelpTopic(QStringLiteral("export.htm"));
}

void TExportDirForm::btSelectDirClick()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Folder;
    q.Caption = Tr("Zielverzeichnis auswählen");
    q.Folder = cTargetDirA->currentText();
    const QString chosen = ChooseFile(q);
    if (chosen.isEmpty())
        return;
    // A path on a portable device is taken as chosen and does not go through GetLongFileName.
    if (TMerge::IsPortableDevicePath(chosen)) {
        cTargetDirA->setEditText(chosen);
        return;
    }
    const QString longName = GetLongFileName(chosen);
    // An empty result means no long name was found; the chosen path is then kept.
    cTargetDirA->setEditText(longName.isEmpty() ? chosen : longName);
}

void TExportDirForm::btnOKClick()
{
    // Starting from the stored settings means that the first save still carries the old export
    // values, not ones that have yet to be checked.
    TExportDirSettings s = TExportDirSettings::Load();
    s.LAMEQualityExport = Pages->cLameQuality->currentIndex();
    s.EncoderSettings = Pages->Page();
    // Rebuilds command line and extension from the quality before they are read below, so text
    // left on the user-defined page is not stored for LAME. Without a chosen quality they stay as
    // they are.
    if (s.EncoderSettings == 0)
        Pages->QualityChanged();
    s.TranscodeOnExport = cTranscode->isChecked();
    s.TranscodeMp3OnExport = cTranscodeMP3->isChecked();
    s.TranscodeToWavOnExport = cWriteWav->isChecked();
    s.CommandLine = Pages->sCommandLine->text();
    s.Extension = Pages->sExtension->text();
    // Saved ahead of the folder check, so the encoder choices are kept even if the folder is
    // refused. A failed save is logged and does not stop the export.
    try {
        s.SaveTranscoding();
    } catch (const std::exception& e) {
        LogException("TExportDirForm", QStringLiteral("btnOKClick"), &e);
    }
    const QString target = TargetFolder();
    QString message;
    // Both refusals return without accept: the dialog stays open with the focus in the folder box.
    if (!PrepareExportFolder(target, message)) {
        cTargetDirA->setFocus();
        ShowError(message);
        return;
    }
    // Device paths skip the write check; the test on the left has to come first for that.
    if (!TMerge::IsPortableDevicePath(target) && !CheckWriteAccess(target)) {
        cTargetDirA->setFocus();
        return;
    }
    // Brings the length into range before toInt reads it, also when the field was never left or
    // holds the unclamped default.
    sMaxLenExit();
    // Reached after the folder has passed, so refused targets do not enter the list of recent
    // folders.
    m_dirs->Add(target);
    m_masksNormal->Add(cmb1A->currentText());
    m_masksSampler->Add(cmb2A->currentText());
    s.ExportFileLen = sMaxLen->text().toInt();
    s.MaskNormal = cmb1A->currentText();
    s.MaskSampler = cmb2A->currentText();
    s.ExportMetadata = cCopyMeta->isChecked();
    s.ExportNoSubfolder = cNoSubfolders->isChecked();
    s.ExportEmptyDir = cEmptyDir->isChecked();
    try {
        s.SaveExport();
    } catch (const std::exception& e) {
        LogException("TExportDirForm", QStringLiteral("btnOKClick"), &e);
    }
    // Runs even if saving failed: the caller can still read the options from the controls.
    accept();
}

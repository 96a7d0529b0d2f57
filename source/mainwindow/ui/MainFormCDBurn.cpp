// The CD page of the main window ("CD brennen"): the burn compilation with
// the recorder, disc type, speed and file-system boxes, the gauge of the
// medium's room, and the commands that edit the compilation, burn, erase and
// eject. The compilation itself is the burn editor's, the writing the burn
// object's; the page keeps the boxes, the gauge and the actions in step.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/MmkActions.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/ui/RootForm.h"
#include "explorer/MP3Explorer.h"
#include "mainwindow/CDGauge.h"
#include "mainwindow/JobFrame.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainCommands.h"
#include "mainwindow/ui/MainForm.h"
#include "media/CDBurn.h"
#include "media/CDBurnPageOptions.h"
#include "media/ui/CDBurnEditor.h"
#include "media/ui/CDBurnPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

const char* const kSender = "TMainForm";

const TTranslator Tr("TMainForm");

const char* const kCDActions[] = {"acBurnDisc",  "acEraseDisc",         "acNewCD",   "acEjectDisc",   "acAddTracksToCD",
                                  "acRemoveTracksFromCD", "acAddCDTop", "acAddCDEnd", "acAddCDFocusedAbove", "acAddCDFocuseBelow",
                                  "acCDMoveUp", "acCDMoveDown",        "acCopyCDContent"};

// The recorders the page offers: the addresses of the setting "Recorders"
// (";"-separated; "sim:FOLDER" a simulated recorder, else a drive's device),
// or the system's drives when it is empty.
std::unique_ptr<TCDBurn> CreateBurn()
{
    const QString addresses = TCDBurnPageOptions::Load().Recorders.trimmed();
    if (addresses.isEmpty()) {
        // The drive scan starts libburn inside the window's process; a system
        // without an optical drive (no "sr" block device) is not scanned.
        if (QDir(QStringLiteral("/sys/block")).entryList({QStringLiteral("sr*")}, QDir::Dirs | QDir::System).isEmpty())
            return std::make_unique<TCDBurn>(QList<TDiscRecorderPtr>{});
        return std::make_unique<TCDBurn>();
    }
    QList<TDiscRecorderPtr> recorders;
    for (const QString& a : addresses.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        try {
            recorders << OpenDiscRecorder(a.trimmed());
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("The recorder \"%1\" cannot be opened").arg(a.trimmed()), &e);
        }
    }
    return std::make_unique<TCDBurn>(recorders);
}

class TCDBurnPage;

class TCDGaugeBox : public QWidget {
public:
    TCDGaugeBox(TCDBurnPage& page, QWidget* parent) : QWidget(parent), m_page(page)
    {
        setObjectName(QStringLiteral("PaintBoxCDInfo"));
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TCDBurnPage& m_page;
};

class TCDBurnPage : public QWidget {
public:
    TCDBurnPage(TMainForm& form, QWidget* sheet, std::unique_ptr<TCDBurn> burn) : QWidget(sheet), m_form(form), m_burn(std::move(burn))
    {
        setObjectName(QStringLiteral("pnlCDBurn"));
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QToolBar(this);
        bar->setObjectName(QStringLiteral("ToolBarCD"));
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (const char* name : {"acBurnDisc", "acEraseDisc", "", "acAddTracksToCD", "acRemoveTracksFromCD", "acNewCD", "acCopyCDContent", "",
                                 "acCDMoveUp", "acCDMoveDown", "", "acUndock", "acEjectDisc"}) {
            if (!*name)
                bar->addSeparator();
            else if (QAction* a = form.Action(QLatin1String(name)))
                bar->addAction(a);
        }
        box->addWidget(bar);
        auto* boxes = new QHBoxLayout;
        cRecorder = combo(boxes, "cRecorder", Tr("Recorder"), 2);
        cRecorder->setMaxVisibleItems(15);
        cCDType = combo(boxes, "cCDType", Tr("Typ"), 1);
        cCDType->addItems({Tr("Audio"), Tr("Daten")});
        cSpeed = combo(boxes, "cSpeed", Tr("Tempo"), 1);
        cFileSystem = combo(boxes, "cFileSystem", Tr("Dateisystem"), 1);
        cFileSystem->addItems({QStringLiteral("UDF"), QStringLiteral("ISO9660 / Joliet")});
        sbUpdateCDProperties = new QToolButton(this);
        sbUpdateCDProperties->setObjectName(QStringLiteral("sbUpdateCDProperties"));
        sbUpdateCDProperties->setText(Tr("Aktualisieren"));
        sbUpdateCDProperties->setToolTip(Tr("Aktualisieren"));
        boxes->addWidget(sbUpdateCDProperties);
        box->addLayout(boxes);
        auto* treePanel = new QWidget(this);
        treePanel->setObjectName(QStringLiteral("pnlBurnTreeview"));
        box->addWidget(treePanel, 1);
        Editor = new TCDBurnEditor(&form, treePanel);
        if (!treePanel->layout()) {
            auto* l = new QVBoxLayout(treePanel);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(Editor->Tree);
        }
        Editor->SetBurn(m_burn.get());
        auto* gaugePanel = new QFrame(this);
        gaugePanel->setObjectName(QStringLiteral("pnlCDInfo"));
        gaugePanel->setFixedHeight(27);
        auto* gl = new QVBoxLayout(gaugePanel);
        gl->setContentsMargins(2, 2, 2, 2);
        Gauge = new TCDGaugeBox(*this, gaugePanel);
        gl->addWidget(Gauge);
        box->addWidget(gaugePanel);
        TimerUpdateCDProperties = new QTimer(this);
        TimerUpdateCDProperties->setObjectName(QStringLiteral("TimerUpdateCDProperties"));
        TimerUpdateCDProperties->setInterval(500);
        TimerUpdateCDProperties->setSingleShot(true);

        cRecorder->addItems(m_burn->RecorderNames());
        QPointer<TMainForm> alive(&form);
        m_burn->OnStatus = [alive](const QString& text) {
            if (alive)
                alive->ShowStatus(text);
            QCoreApplication::processEvents();
        };
        m_burn->OnProgress = [alive](qint64 position, qint64 maximum) {
            if (!alive)
                return;
            if (position < 0)
                alive->ShowProgress(-1, -1);
            else if (maximum > 0)
                alive->ShowProgress(int(position * 1000 / maximum), 1000);
            QCoreApplication::processEvents();
        };
        // After files were dropped onto the compilation, and after every
        // change and selection of the editor.
        m_burn->OnChange = [this] { RunLogged([this] { UpdateCDBurnControls(); }); };
        Editor->OnChange = [this](int) { RunLogged([this] { OnSelectionChanged(); }); };
        connect(Editor->Tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { RunLogged([this] { OnSelectionChanged(); }); });
        connect(cRecorder, &QComboBox::activated, this, [this] { RunLogged([this] { UpdateCDBurnControls(); }); });
        connect(cCDType, &QComboBox::activated, this, [this] {
            RunLogged([this] {
                m_burn->SetAudioCD(cCDType->currentIndex() == 0);
                Editor->Model->Reset();
                UpdateCDBurnControls();
            });
        });
        connect(sbUpdateCDProperties, &QToolButton::clicked, this, [this] { RunLogged([this] { UpdateCDPropertiesClick(); }); });
        connect(TimerUpdateCDProperties, &QTimer::timeout, this, [this] {
            RunLogged([this] {
                UpdateCDBurnControls();
                LoadCDSettings();
            });
        });
        Editor->LoadCompilation();
    }

    ~TCDBurnPage() override
    {
        m_burn->OnStatus = nullptr;
        m_burn->OnProgress = nullptr;
        m_burn->OnChange = nullptr;
        delete Editor;
        Editor = nullptr;
    }

    TCDBurn* Burn() const { return m_burn.get(); }
    int RecorderCount() const { return cRecorder->count(); }

    // The settings of the page (section "Settings\CD").
    void LoadCDSettings()
    {
        const TCDBurnPageOptions o = TCDBurnPageOptions::Load();
        const int recorder = std::max(0, o.RecorderIndex);
        cRecorder->setCurrentIndex(recorder < cRecorder->count() ? recorder : 0);
        const int type = o.RecorderType;
        cCDType->setCurrentIndex(type >= 0 && type < cCDType->count() ? type : 0);
        RunLogged([this] { UpdateCDBurnControls(); });
        m_burn->FileNameTemplate = o.FormatString;
        RunLogged([this] { UpdateCDBurnControls(); });
        const int speed = cSpeed->findText(o.Speed);
        cSpeed->setCurrentIndex(speed >= 0 ? speed : (cSpeed->count() > 0 ? 0 : -1));
        m_burn->SetAudioCD(cCDType->currentIndex() != 1);
        Editor->Model->Reset();
    }

    void SaveCDSettings()
    {
        TCDBurnPageOptions o;
        o.RecorderIndex = cRecorder->currentIndex();
        o.RecorderType = cCDType->currentIndex();
        o.FormatString = m_burn->FileNameTemplate;
        o.Speed = cSpeed->currentText();
        o.Save();
    }

    void UpdateCDSpeeds()
    {
        cSpeed->setEnabled(false);
        if (cRecorder->currentIndex() < 0)
            return;
        try {
            const QString before = cSpeed->currentText();
            m_burn->SetRecorderIndex(cRecorder->currentIndex());
            const QSignalBlocker block(cSpeed);
            cSpeed->clear();
            const QStringList speeds = m_burn->GetWriteSpeeds();
            for (int i = 0; i < speeds.size(); ++i)
                cSpeed->addItem(speeds.at(i), i);
            const int keep = cSpeed->findText(before);
            cSpeed->setCurrentIndex(keep >= 0 ? keep : (cSpeed->count() > 0 ? 0 : -1));
            cSpeed->setEnabled(cSpeed->count() > 0);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("UpdateCDSpeeds"), &e);
        }
    }

    void UpdateCDBurnControls()
    {
        UpdateCDSpeeds();
        const bool speeds = cSpeed->isEnabled();
        cFileSystem->setEnabled(cCDType->currentIndex() == 1 && speeds);
        cCDType->setEnabled(speeds);
        setAction("acRemoveTracksFromCD", !Editor->SelectedRows().isEmpty());
        setAction("acBurnDisc", speeds);
        setAction("acEraseDisc", speeds);
        // The gauge has the last word on burning, erasing and copying.
        ComputeGauge();
        m_form.SyncActions();
        Gauge->update();
        Editor->Tree->viewport()->update();
    }

    // A selection or an edit inside the compilation: the remove action and
    // the gauge follow; the recorder's speeds are not read again.
    void OnSelectionChanged()
    {
        setAction("acRemoveTracksFromCD", !Editor->SelectedRows().isEmpty());
        ComputeGauge();
        m_form.SyncActions();
        Gauge->update();
    }

    void UpdateCDPropertiesClick()
    {
        const int index = m_burn->RecorderIndex();
        for (int i : {-1, index}) {
            try {
                m_burn->SetRecorderIndex(i);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("SetRecorderIndex"), &e);
            }
        }
        UpdateCDBurnControls();
    }

    // The gauge's amounts and texts, and the actions it decides.
    struct TGaugeState {
        bool Medium = false;
        QString Error;
        TCDGaugeLayout Layout;
        double Capacity = 0, Used = 0, ToWrite = 0;
        QString CapacityText, UsedText, ToWriteText, RemainingText;
    };

    const TGaugeState& GaugeState() const { return m_gauge; }

    QString AmountText(double amount) const
    {
        if (cCDType->currentIndex() == 1)
            return FormatFileSize(false, qint64(std::llround(amount)));
        return QLocale().toString(amount, 'f', 0) + QStringLiteral("min");
    }

    void ComputeGauge()
    {
        TGaugeState g;
        const bool any = !m_burn->BurnList().isEmpty();
        setAction("acBurnDisc", any && m_form.Frame().Actions().Item(QStringLiteral("acBurnDisc")).Enabled);
        setAction("acCopyCDContent", any);
        try {
            if (cRecorder->currentIndex() > 0)
                m_burn->SetRecorderIndex(cRecorder->currentIndex());
            if (m_burn->GetMediaType() == 0) {
                showStatus(Tr("Kein CD-Laufwerk gefunden!"));
                setAction("acBurnDisc", false);
                setAction("acEraseDisc", false);
                m_gauge = g;
                Gauge->setToolTip(QString());
                return;
            }
            g.Medium = true;
            static const int rewritable[] = {3, 7, 10, 13, 19};
            setAction("acEraseDisc", std::find(std::begin(rewritable), std::end(rewritable), m_burn->GetMediaType()) != std::end(rewritable));
            const bool data = cCDType->currentIndex() == 1;
            g.Capacity = data ? m_burn->GetCapacityBytes() : m_burn->GetCapacityMinutes();
            g.Used = g.Capacity - (data ? m_burn->GetFreeBytes() : m_burn->GetFreeMinutes());
            g.ToWrite = data ? double(m_burn->GetTotalSize()) : m_burn->GetTotalMinutes();
            g.Layout = CDGaugeLayout(std::max(1, Gauge->width()), g.Capacity, g.Used, g.ToWrite, !data);
            g.CapacityText = AmountText(g.Capacity);
            g.UsedText = AmountText(g.Used);
            g.ToWriteText = AmountText(g.ToWrite);
            g.RemainingText = AmountText(g.Layout.Remaining);
            const QString status = Tr("Zu schreiben: %1. Noch verfügbar: %2.").arg(g.ToWriteText, g.RemainingText);
            showStatus(status);
            Gauge->setToolTip(Tr("Datenträgergröße: %1. Bereits belegt: %2.").arg(g.CapacityText, g.UsedText) + QLatin1Char(' ') + status);
            if (!g.Layout.Burnable)
                setAction("acBurnDisc", false);
        } catch (const std::exception& e) {
            g = TGaugeState();
            g.Error = QString::fromUtf8(e.what());
            setAction("acBurnDisc", false);
            setAction("acEraseDisc", false);
            showStatus(g.Error);
        }
        m_gauge = g;
    }

    void Paint(QPainter& p)
    {
        const int W = Gauge->width(), H = Gauge->height();
        const QFontMetrics fm(p.font());
        const int textTop = (H - 1) / 2 - fm.height() / 2 + fm.ascent();
        auto rect = [&](int x1, int x2, const QColor& fill) {
            p.setPen(Qt::black);
            p.setBrush(fill);
            p.drawRect(x1, 0, std::max(0, x2 - x1 - 1), H - 1);
        };
        const TGaugeState& g = m_gauge;
        if (!g.Error.isEmpty()) {
            rect(0, W, QColor(255, 240, 240));
            p.setPen(Qt::red);
            p.drawText(5, H / 2 - fm.height() / 2 + fm.ascent(), g.Error);
            return;
        }
        if (!g.Medium) {
            p.fillRect(0, 0, W, H, Qt::white);
            p.setPen(Qt::black);
            p.drawText(0, H / 2 - fm.height() / 2 + fm.ascent(), Tr("Kein CD-Laufwerk gefunden!"));
            return;
        }
        const TCDGaugeLayout& l = g.Layout;
        auto write = [&](int x1, int x2, const QString& text, bool test) {
            const int w = fm.horizontalAdvance(text);
            if (test && w >= x2 - x1)
                return;
            p.setPen(Qt::black);
            p.drawText((x1 + x2) / 2 - w / 2, textTop, text);
        };
        if (g.Used > 0) {
            rect(0, l.UsedEnd, QColor(255, 100, 100));
            write(0, l.UsedEnd, g.UsedText, true);
        }
        rect(l.UsedEnd, l.WriteEnd, l.Overflow ? QColor(255, 0, 255) : QColor(255, 255, 0));
        write(l.UsedEnd, l.WriteEnd, g.ToWriteText, true);
        if (l.WriteEnd < l.CapacityEnd) {
            rect(l.WriteEnd, l.CapacityEnd, QColor(100, 255, 100));
            write(l.WriteEnd, l.CapacityEnd, g.RemainingText, false);
        }
    }

    // Action handlers ------------------------------------------------------

    bool guard() const { return m_form.Frame().CanExecuteAction(); }

    void endEdit()
    {
        if (TMP3Explorer* e = MainExplorer(m_form))
            e->EndEditNodes();
    }

    void AddSelected(const char* action, int ref, int mode)
    {
        if (!guard())
            return;
        endEdit();
        TMP3Explorer* e = MainExplorer(m_form);
        if (!e)
            return;
        QStringList files;
        e->GetSelectedFileNames(files);
        Editor->AddFiles(files, ref, mode);
        UpdateCDBurnControls();
        if (TMainCommands* commands = TMainCommands::Of(m_form))
            if (QAction* a = m_form.Action(QLatin1String(action)))
                commands->SetMMKAction(new TMmkMenuAction(a));
    }

    void AddTop()
    {
        const int count = Editor->Compilation.Count();
        AddSelected("acAddCDTop", count > 0 ? 0 : -1, count > 0 ? BurnInsertAbove : BurnInsertBelow);
    }
    void AddEnd() { AddSelected("acAddCDEnd", Editor->Compilation.Count() - 1, BurnInsertBelow); }
    void AddFocused(bool above)
    {
        AddSelected(above ? "acAddCDFocusedAbove" : "acAddCDFocuseBelow", Editor->FocusedRow(), above ? BurnInsertAbove : BurnInsertBelow);
    }

    void AddTracks()
    {
        if (!guard())
            return;
        endEdit();
        const QString mask = GetAudioFileMask().replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char(';'), QLatin1Char(' '));
        TFileQuery q;
        q.Kind = TFileDialogKind::OpenMany;
        q.Caption = Tr("Bitte wählen Sie eine Datei aus");
        q.Filter = Tr("Musik-Dateien") + QStringLiteral(" (") + mask + QStringLiteral(");;") + Tr("Alle Dateien") + QStringLiteral(" (*.*)");
        q.DefaultSuffix = QStringLiteral("mp3");
        const QStringList files = ChooseFiles(q);
        if (files.isEmpty())
            return;
        Editor->AddFiles(files, Editor->Compilation.Count() - 1, BurnInsertBelow);
        UpdateCDBurnControls();
    }

    void RemoveTracks()
    {
        if (!guard())
            return;
        endEdit();
        Editor->DeleteSelected();
        UpdateCDBurnControls();
    }

    void NewCD()
    {
        if (!guard())
            return;
        endEdit();
        if (!m_burn->BurnList().isEmpty() && !AskYesNo(Tr("Möchten Sie wirklich alle Änderungen verwerfen?")))
            return;
        m_burn->ClearFiles();
        Editor->NewCompilation();
        UpdateCDBurnControls();
    }

    void CopyContent()
    {
        if (guard())
            Editor->CopyToClipboard();
    }

    void Move(bool up)
    {
        if (!guard())
            return;
        endEdit();
        Editor->MoveSelected(up);
    }

    void Eject()
    {
        if (!guard())
            return;
        endEdit();
        m_burn->EjectMedia();
    }

    void Erase()
    {
        if (!guard())
            return;
        endEdit();
        if (!AskAndEraseDisc(*m_burn, kSender))
            return;
        m_burn->RefreshMediaInfo();
        UpdateCDBurnControls();
    }

    void BurnDisc()
    {
        if (!guard())
            return;
        endEdit();
        m_burn->SetAudioCD(cCDType->currentIndex() != 1);
        if (!m_burn->AudioCD())
            m_burn->FileSystems = cFileSystem->currentIndex() == 0 ? (DiscFsISO9660 | DiscFsJoliet | DiscFsUDF) : (DiscFsISO9660 | DiscFsJoliet);
        bool eject = false;
        if (!AskBurnOptions(&m_form, *m_burn, eject))
            return;
        SaveCDSettings();
        TJobFrame& jobs = m_form.Frame().Jobs();
        TCDBurn* burn = m_burn.get();
        jobs.ShowCancelButton([this, burn](QObject*) {
            if (QPushButton* b = m_form.CancelButton())
                b->setEnabled(false);
            burn->Cancel();
        });
        m_form.SyncActions();
        struct TEnd {
            TMainForm& form;
            ~TEnd()
            {
                QGuiApplication::restoreOverrideCursor();
                form.Frame().Jobs().HideCancelButton();
                form.SyncActions();
            }
        } end{m_form};
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_burn->SetSpeed(cSpeed->currentData().isValid() ? cSpeed->currentData().toInt() : -1);
        m_burn->Burn();
        if (eject && !m_burn->Cancelled())
            m_burn->EjectMedia();
        m_burn->RefreshMediaInfo();
        UpdateCDBurnControls();
    }

    TCDBurnEditor* Editor = nullptr;
    QComboBox* cRecorder = nullptr;
    QComboBox* cCDType = nullptr;
    QComboBox* cSpeed = nullptr;
    QComboBox* cFileSystem = nullptr;
    QToolButton* sbUpdateCDProperties = nullptr;
    TCDGaugeBox* Gauge = nullptr;
    QTimer* TimerUpdateCDProperties = nullptr;

private:
    QComboBox* combo(QHBoxLayout* row, const char* name, const QString& label, int stretch)
    {
        auto* l = new QLabel(label, this);
        row->addWidget(l);
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        l->setBuddy(c);
        row->addWidget(c, stretch);
        return c;
    }

    void setAction(const char* name, bool on) { m_form.Frame().Actions().SetEnabled(QLatin1String(name), on); }
    // The gauge's words go to the status bar while the page is in view (as
    // its painting would put them there), not while another page is.
    void showStatus(const QString& text)
    {
        if (Gauge->isVisible())
            m_form.ShowStatus(text);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        RunLogged([this] { UpdateCDBurnControls(); });
    }

private:

    TMainForm& m_form;
    std::unique_ptr<TCDBurn> m_burn;
    TGaugeState m_gauge;
};

void TCDGaugeBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    RunLogged([&] { m_page.Paint(p); });
}

TCDBurnPage* pageOf(TMainForm& form) { return form.findChild<TCDBurnPage*>(QStringLiteral("pnlCDBurn")); }

void withPage(TMainForm& form, const std::function<void(TCDBurnPage&)>& f)
{
    if (TCDBurnPage* p = pageOf(form))
        f(*p);
}

} // namespace

void InstallCDBurnActions(TMainForm& form)
{
    TMainForm* f = &form;
    const auto on = [f](const char* name, std::function<void(TCDBurnPage&)> run) {
        f->SetActionHandler(QLatin1String(name), [f, run] { withPage(*f, run); });
    };
    on("acAddCDTop", [](TCDBurnPage& p) { p.AddTop(); });
    on("acAddCDEnd", [](TCDBurnPage& p) { p.AddEnd(); });
    on("acAddCDFocusedAbove", [](TCDBurnPage& p) { p.AddFocused(true); });
    on("acAddCDFocuseBelow", [](TCDBurnPage& p) { p.AddFocused(false); });
    on("acAddTracksToCD", [](TCDBurnPage& p) { p.AddTracks(); });
    on("acRemoveTracksFromCD", [](TCDBurnPage& p) { p.RemoveTracks(); });
    on("acNewCD", [](TCDBurnPage& p) { p.NewCD(); });
    on("acCopyCDContent", [](TCDBurnPage& p) { p.CopyContent(); });
    on("acCDMoveUp", [](TCDBurnPage& p) { p.Move(true); });
    on("acCDMoveDown", [](TCDBurnPage& p) { p.Move(false); });
    on("acEjectDisc", [](TCDBurnPage& p) { p.Eject(); });
    on("acEraseDisc", [](TCDBurnPage& p) { p.Erase(); });
    on("acBurnDisc", [](TCDBurnPage& p) { p.BurnDisc(); });
    // Until the page exists (and without a recorder) none of them can act.
    for (const char* name : kCDActions)
        form.Frame().Actions().SetEnabled(QLatin1String(name), false);
}

bool CDBurnPageInitialise(TMainForm& form)
{
    if (pageOf(form))
        return true;
    QWidget* sheet = nullptr;
    for (QWidget* s : form.PageSheetWidgets())
        if (s->objectName() == QLatin1String("tsCDBurn"))
            sheet = s;
    if (!sheet || !sheet->layout())
        return false;
    std::unique_ptr<TCDBurn> burn;
    try {
        burn = CreateBurn();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("The disc recorders cannot be listed"), &e);
        return false;
    }
    if (burn->RecorderNames().isEmpty()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("No disc recorder: the CD page is not offered"));
        return false;
    }
    for (QWidget* l : sheet->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        l->hide();
    auto* page = new TCDBurnPage(form, sheet, std::move(burn));
    sheet->layout()->addWidget(page);
    for (const char* name : kCDActions)
        form.Frame().Actions().SetEnabled(QLatin1String(name), true);
    // Opening "CD erstellen" brings the page forward (an undocked one to the front).
    TMainForm* f = &form;
    form.SetMenuOpener(QStringLiteral("mnCreateCD"), [f] { f->SelectPage(QStringLiteral("tsCDBurn")); });
    RunLogged([page] { page->LoadCDSettings(); });
    return true;
}

void CDBurnPageShutDown(TMainForm& form)
{
    withPage(form, [](TCDBurnPage& p) { RunLogged([&p] { p.SaveCDSettings(); }); });
}

TCDBurnEditor* CDBurnPageEditor(TMainForm& form)
{
    TCDBurnPage* p = pageOf(form);
    return p ? p->Editor : nullptr;
}

TCDBurn* CDBurnPageBurn(TMainForm& form)
{
    TCDBurnPage* p = pageOf(form);
    return p ? p->Burn() : nullptr;
}

int CDBurnPageRecorders(TMainForm& form)
{
    TCDBurnPage* p = pageOf(form);
    return p ? p->RecorderCount() : 0;
}

QStringList CDBurnPageGauge(TMainForm& form)
{
    TCDBurnPage* p = pageOf(form);
    if (!p)
        return {};
    const auto& g = p->GaugeState();
    if (!g.Error.isEmpty())
        return {QStringLiteral("error"), g.Error};
    if (!g.Medium)
        return {QStringLiteral("nomedium")};
    const TCDGaugeLayout& l = g.Layout;
    return {QStringLiteral("gauge"), QString::number(l.UsedEnd), QString::number(l.WriteEnd), QString::number(l.CapacityEnd),
            l.Overflow ? QStringLiteral("magenta") : QStringLiteral("yellow"), g.ToWriteText, g.RemainingText, p->Gauge->toolTip()};
}

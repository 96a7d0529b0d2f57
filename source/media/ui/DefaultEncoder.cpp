/*
 * Builds one popup menu with an entry for each encoder preset and makes it the context menu of the
 * two edits and, if TakesMenu accepts it, of one more widget. Each entry carries its preset
 * number, counted from 1, and ends in PresetClick, which writes into the edits. Either edit may be
 * null and is then passed over.
 */
#include "media/ui/DefaultEncoder.h"

#include "core/Logging.h"
#include "core/Translator.h"
#include "core/ui/IconSets.h"
#include "player/EncoderPresets.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

const TTranslator Tr("TDefaultEncoder");

// A page of a tab widget, an edit, a dialog or a plain panel.
bool TakesMenu(const QWidget* w)
{
    // Reads the parent of w further down, so w must not be null; the constructor tests the pointer
    // first.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QDialog*>(w))
        return true;
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page is known by its
    // grandparent. A page that has not been added yet fails this test.
    const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
    if (stack && qobject_cast<const QTabWidget*>(stack->parentWidget()))
        return true;
    // QLabel derives from QFrame, and so do many other controls; comparing the class name lets
    // through plain frames.
    return qobject_cast<const QFrame*>(w) && !qobject_cast<const QLabel*>(w) &&
           QByteArray(w->metaObject()->className()) == "QFrame";
}

} // namespace

TDefaultEncoder::TDefaultEncoder(int mode, QWidget* owner, QLineEdit* commandLineEdit, QLineEdit* extensionEdit,
                                 QWidget* popupTarget)
    : QObject(owner), m_mode(mode), m_commandLine(commandLineEdit), m_extension(extensionEdit)
{
    m_menu = new QMenu(owner);
    m_menu->setObjectName(QStringLiteral("PresetMenu"));
    for (int tag = 1; tag <= EncoderPresetCount; ++tag) {
        QAction* a = m_menu->addAction(Tr("Standardeinstellungen für %1 laden...").arg(EncoderPresetName(tag)));
        a->setObjectName(QStringLiteral("acPreset") + EncoderPresetName(tag));
        a->setData(tag);
        // A missing icon must not cost the entry: the failure is logged and the action stays
        // without a picture.
        try {
            a->setIcon(ExtractProgramIcon(162));
        } catch (...) {
            LogCaught(LOG_DEBUG);
        }
        connect(a, &QAction::triggered, this, [this, tag] { PresetClick(tag); });
    }
    Attach(m_commandLine);
    Attach(m_extension);
    if (popupTarget && TakesMenu(popupTarget))
        Attach(popupTarget);
}

TDefaultEncoder::~TDefaultEncoder()
{
    // The menu's parent is the owner, not this object, so it would otherwise stay behind when this
    // object goes first.
    delete m_menu;
}

void TDefaultEncoder::Attach(QWidget* w)
{
    if (!w)
        return;
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& at) { m_menu->popup(w->mapToGlobal(at)); });
    m_attached << w;
}

bool TDefaultEncoder::Attached(const QWidget* w) const
{
    return m_attached.contains(const_cast<QWidget*>(w));
}

void TDefaultEncoder::PresetClick(int tag)
{
    if (m_extension)
        m_extension->setText(EncoderPresetExtension(tag));
    // An empty line means the mode has no command line; the edit then keeps its text although the
    // extension has changed.
    const QString line = EncoderPresetCommandLine(tag, m_mode);
    if (m_commandLine && !line.isEmpty())
        m_commandLine->setText(line);
}

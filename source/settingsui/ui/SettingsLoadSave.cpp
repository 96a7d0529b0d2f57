// Loading and saving the settings dialog's pages through the setting table,
// and the checks and library updates a save runs. Every check and question
// comes before the first change: a refused check or a cancelled question
// leaves the stores, the files and the library as they were.
#include "settingsui/ui/SettingsForm.h"

#include "core/AppFolders.h"
#include "core/ExampleTracks.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/FormStorage.h"
#include "core/ui/SmallControls.h"
#include "core/ui/WindowHelpers.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
#include "database/OpenDatabase.h"
#include "database/Settings.h"
#include "editing/ui/UserDictionaryTree.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"
#include "settingsui/HotKeys.h"
#include "player/PlayInfo.h"
#include "settingsui/SettingsLibraryOps.h"
#include "settingsui/SettingsRules.h"
#include "settingsui/ui/ColourBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>

namespace {

// Looks up the German texts of the code under the context name TSettingsForm.
const TTranslator Tr("TSettingsForm");

const char* const kSender = "TSettingsForm";

// The callers go on only for qbYes and qbNo and treat whatever else comes back as a cancel, which
// ends the save.
int AskYesNoCancel(const QString& text)
{
    return MessageBoxQuestion(text, TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
}

// Keeps a combo box free of duplicates when the stored text is also one of its presets.
void AddComboItemUnique(QComboBox* c, const QString& text)
{
    // MatchFixedString alone ignores case in Qt, so the second flag is needed: without it
    // "%Title%" would count as present once "%title%" is in the list, and a stored text that
    // differs only in case would be lost.
    if (c->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        c->addItem(text);
}

// The presets each template box offers after the stored template.
QStringList MaskPresets(const QString& control)
{
    // The lookup goes by control name, so a renamed combo box silently loses its presets. cmb3 and
    // cmb3S share one list, as do the two playlist formats.
    if (control == QLatin1String("cmb1"))
        return {QStringLiteral("%artist% - %album% - [%discnumber.%$num(%track%,2)] - %title%"),
                QStringLiteral("%artist% - %album% - $num(%track%,2) - %title%"), QStringLiteral("$num(%track%,2) - %title%"),
                QStringLiteral("%title%")};
    if (control == QLatin1String("cmb2"))
        return {QStringLiteral("%album% - [%discnumber.%$num(%track%,2)] - %artist% - %title%"),
                QStringLiteral("%album% - $num(%track%,2) - %artist% - %title%"),
                QStringLiteral("%artist% - %album% - $num(%track%,2) - %title%"), QStringLiteral("%title%")};
    if (control == QLatin1String("cmb3") || control == QLatin1String("cmb3S"))
        return {QStringLiteral("%album%"), QStringLiteral("[%year%] %album%"), QStringLiteral("[%genre%] %album%")};
    if (control == QLatin1String("cmb4"))
        return {QStringLiteral("%artist%"), QStringLiteral("[%genre%] %artist%")};
    if (control == QLatin1String("sM3UFormat") || control == QLatin1String("sPlaylistFormat"))
        return {QStringLiteral("%Title%"), QStringLiteral("%Artist% - %Title%"), QStringLiteral("%Artist% - %Album% - %Title%")};
    if (control == QLatin1String("cUserDefinedTrackFmtString"))
        return {QStringLiteral("%track#%"), QStringLiteral("$NUM(%track%, 3)"), QStringLiteral("$NNVLI(%track%, $NUM(%track%, 3))")};
    // An empty list tells setShown that the box has no presets, and it then keeps the items
    // already there instead of rebuilding them.
    return {};
}

} // namespace

// ---- controls and values ------------------------------------------------------------------

void TSettingsForm::setShown(const TSettingBinding& b, const QVariant& v)
{
    // A binding may name several controls; the first one stands for the binding, and the other
    // names matter only to the Radio kind. If the first is missing, nothing is shown and no error
    // is raised.
    const QStringList names = b.controls();
    QWidget* w = Control(names.value(0));
    if (!w)
        return;
    switch (b.Kind) {
    case TBindKind::Check:
        if (auto* a = qobject_cast<QAbstractButton*>(w))
            a->setChecked(v.toBool());
        return;
    case TBindKind::Radio: {
        // One number is spread over two radio buttons and a combo box, named in that order. Mode 0
        // checks the first button; modes 1 and 2 check the second, and the combo box tells them
        // apart with index 1 for mode 1 and index 0 for mode 2. shownOf reverses exactly this
        // mapping, so change both together.
        if (b.Rule == TBindRule::CompareMode) {
            const int mode = v.toInt();
            Find<QRadioButton>(names.value(mode == 0 ? 0 : 1))->setChecked(true);
            Find<QComboBox>(names.value(2))->setCurrentIndex(mode == 2 ? 0 : 1);
            return;
        }
        // The value is the position of the button in the binding's control list. A value outside
        // the list checks nothing and leaves the present choice standing.
        const int i = v.toInt();
        if (i >= 0 && i < names.size())
            if (auto* r = Find<QAbstractButton>(names[i]))
                r->setChecked(true);
        return;
    }
    case TBindKind::Spin:
        if (auto* s = qobject_cast<QSpinBox*>(w))
            s->setValue(v.toInt());
        return;
    case TBindKind::Slider:
        if (auto* s = qobject_cast<QSlider*>(w))
            s->setValue(v.toInt());
        return;
    case TBindKind::Combo:
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            // Menu styles are found by the data attached to the item, not by position. When
            // neither search finds the value, findData gives -1 and qMax turns that into the first
            // item.
            if (b.Rule == TBindRule::MenuStyle) {
                if (!SelectComboItemByObject(c, v))
                    c->setCurrentIndex(qMax(0, c->findData(v)));
            } else {
                // An index beyond the list is pulled back to the last item: 5 in a box of three
                // items selects index 2. Values below -1 become -1, which means no selection, and
                // so does any value while the box is empty.
                c->setCurrentIndex(qBound(-1, v.toInt(), c->count() - 1));
            }
        }
        return;
    case TBindKind::ComboText:
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            const QString text = v.toString();
            // Sizes are not added to the list; one that is missing falls back to the first entry.
            if (b.Rule == TBindRule::FontSize) {
                const int i = c->findText(text);
                c->setCurrentIndex(i >= 0 ? i : 0);
            } else if (c->isEditable()) {
                // Boxes with presets are rebuilt on each call, so templates from earlier loads
                // don't pile up. The stored text comes first and is selected. For cmb4 a stored
                // "%artist%" gives two entries, since it equals a preset, while a stored "%title%"
                // gives three.
                const QStringList presets = MaskPresets(names.value(0));
                if (!presets.isEmpty()) {
                    c->clear();
                    c->addItem(text);
                    for (const QString& p : presets)
                        AddComboItemUnique(c, p);
                    c->setCurrentIndex(0);
                } else {
                    // Without presets the existing items stay, and the stored text joins them only
                    // if it isn't there yet.
                    AddComboItemUnique(c, text);
                    c->setCurrentText(text);
                }
            } else {
                // A box that can't be edited can show only what is in its list, so an unknown
                // stored text is added before it is selected.
                AddComboItemUnique(c, text);
                c->setCurrentIndex(c->findText(text));
            }
        }
        return;
    case TBindKind::Memo:
        // One list entry per line. The way back splits at the same character, so an empty memo is
        // read as a list with one empty string, not as an empty list.
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->setPlainText(v.toStringList().join(QLatin1Char('\n')));
        return;
    case TBindKind::List:
        if (auto* l = qobject_cast<QListWidget*>(w)) {
            // Cleared first, because a reload would otherwise append the same entries again. The
            // first row is selected when there is one.
            l->clear();
            l->addItems(v.toStringList());
            if (l->count() > 0)
                l->setCurrentRow(0);
        }
        return;
    case TBindKind::HotKey:
        if (auto* k = qobject_cast<QKeySequenceEdit*>(w)) {
            // The low 16 bits carry the virtual key and the eight bits above them the modifiers:
            // 0x20041 splits into modifiers 2 and key 0x41. If the key converts to 0, the edit is
            // emptied rather than shown with modifiers alone.
            const int key = QtKeyFromVirtualKey(v.toInt() & 0xFFFF);
            k->setKeySequence(key ? QKeySequence(QKeyCombination(QtModifiersFromHotKey((v.toInt() >> 16) & 0xFF), Qt::Key(key)))
                                  : QKeySequence());
        }
        return;
    case TBindKind::Colour:
        if (auto* c = qobject_cast<TColourBox*>(w))
            c->SetColour(QColor(v.toString()));
        return;
    case TBindKind::Edit:
    case TBindKind::Number:
    case TBindKind::Display:
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(v.toString());
        return;
    }
}

// The counterpart of setShown: each kind must return the form that setShown accepts, or a value
// would change by being loaded and saved. The widget's class has to match the binding's kind, as
// the casts are used directly. A missing first control gives an invalid QVariant.
QVariant TSettingsForm::shownOf(const TSettingBinding& b) const
{
    const QStringList names = b.controls();
    QWidget* w = Control(names.value(0));
    if (!w)
        return QVariant();
    switch (b.Kind) {
    case TBindKind::Check:
        return qobject_cast<QAbstractButton*>(w)->isChecked();
    case TBindKind::Radio: {
        // The first button decides alone: when it is checked the result is 0, whatever the combo
        // box shows. Otherwise combo index 0 means mode 2 and any other index mode 1.
        if (b.Rule == TBindRule::CompareMode) {
            if (Find<QRadioButton>(names.value(0))->isChecked())
                return 0;
            return Find<QComboBox>(names.value(2))->currentIndex() == 0 ? 2 : 1;
        }
        for (int i = 0; i < names.size(); ++i)
            if (auto* r = Find<QAbstractButton>(names[i]); r && r->isChecked())
                return i;
        // No button of the group is checked. setShown ignores -1, so handing it back changes
        // nothing.
        return -1;
    }
    case TBindKind::Spin:
        return qobject_cast<QSpinBox*>(w)->value();
    case TBindKind::Slider:
        return qobject_cast<QSlider*>(w)->value();
    case TBindKind::Combo: {
        auto* c = qobject_cast<QComboBox*>(w);
        // Menu styles return the item's data, matching the way setShown looks them up; the other
        // combo boxes return their position, which is -1 without a selection.
        return b.Rule == TBindRule::MenuStyle ? c->currentData() : QVariant(c->currentIndex());
    }
    case TBindKind::ComboText:
        return qobject_cast<QComboBox*>(w)->currentText();
    case TBindKind::Memo:
        return qobject_cast<QPlainTextEdit*>(w)->toPlainText().split(QLatin1Char('\n'));
    case TBindKind::List: {
        QStringList items;
        auto* l = qobject_cast<QListWidget*>(w);
        for (int i = 0; i < l->count(); ++i)
            items << l->item(i)->text();
        return items;
    }
    case TBindKind::HotKey: {
        // Only the first key combination of the sequence is used, since the packed number has room
        // for one. An empty edit gives 0.
        const QKeySequence seq = qobject_cast<QKeySequenceEdit*>(w)->keySequence();
        if (seq.isEmpty())
            return 0;
        const int vk = VirtualKeyFromQt(seq[0].key());
        // Packs the number the way setShown unpacks it: modifiers 2 with key 0x41 give 0x20041. A
        // key without a virtual key code gives 0, so the modifiers are dropped with it.
        return vk ? (HotKeyModifiersFromQt(seq[0].keyboardModifiers()) << 16) | vk : 0;
    }
    case TBindKind::Colour:
        return qobject_cast<TColourBox*>(w)->ColourText();
    case TBindKind::Edit:
    case TBindKind::Number:
    case TBindKind::Display:
        return qobject_cast<QLineEdit*>(w)->text();
    }
    return QVariant();
}

// Takes a snapshot of the controls without touching the model. Ordinary bindings are filed under
// the name of their first control, Derived ones under their own key, so a lookup has to use the
// right name: SavePages asks for "sLanguage", the control, and not for "Language", the key.
TShownValues TSettingsForm::ShownValues() const
{
    TShownValues r;
    for (const TSettingBinding& b : SettingBindings()) {
        // These are read straight from their button, and are left out if the button doesn't exist.
        if (b.Rule == TBindRule::Derived) {
            if (auto* a = Find<QAbstractButton>(b.firstControl()))
                r.insert(b.key(), a->isChecked());
            continue;
        }
        r.insert(b.firstControl(), shownOf(b));
    }
    return r;
}

// In Qt, isHidden is true for a widget that is itself hidden, not for one whose parent isn't
// visible. Controls on pages that aren't selected are therefore not listed merely for that; with
// isVisible they would be.
QStringList TSettingsForm::hiddenControls() const
{
    QStringList r;
    for (const TSettingBinding& b : SettingBindings())
        if (QWidget* w = Control(b.firstControl()); w && w->isHidden())
            r << b.firstControl();
    return r;
}

// ---- loading ------------------------------------------------------------------------------

void TSettingsForm::LoadPages()
{
    // Loading without a model is a programming error and throws, whereas SavePages just returns
    // false in the same situation.
    TSettings* model = GlobalSettings();
    if (!model)
        throw EMelomark(QStringLiteral("The settings dialog needs the settings model"));
    THourglass busy;
    // Stays raised until the method is left, including the final clearing of the modified flags.
    m_loading = true;
    // Lowers the flag in its destructor, so an exception from the model or a store can't leave the
    // form marked as loading.
    struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{m_loading};

    // The values page actions put into the model since the last save go.
    model->Load();
    // The running slider mode, not the stored one, is the reference; the loop below shows the same
    // global in its control. SavePages renews this after it has applied the values.
    m_sliderModeAtLoad = TMkTrackBar::UseMediaplayerScrollbar;
    for (const TSettingBinding& b : SettingBindings()) {
        // Derived bindings aren't filled from the model; ShownValues reads them from their button.
        if (b.Rule == TBindRule::Derived)
            continue;
        QVariant v = ShownFromStored(b, *model);
        if (b.key() == QLatin1String("UseMediaplayerScrollbar"))
            v = TMkTrackBar::UseMediaplayerScrollbar ? 1 : 0;
        // Shows the folder in actual use instead of the value the table would give.
        if (b.key() == QLatin1String("ApplicationDataFolder"))
            v = GetApplicationDataFolder();
        setShown(b, v);
    }
    // Back to the member's starting value, so that a second load enters setProxyMode from the same
    // state as the first.
    m_proxyMode = -1;
    setProxyMode(shownOf(*FindBinding(QStringLiteral("ProxyMode"))).toInt());
    // These three are what SavePages compares against to find out whether files must be updated.
    // They are read from the filled controls, so an index that setShown had to clamp isn't taken
    // for a change by the user.
    m_loadedEncoding = Find<QComboBox>(QStringLiteral("cbEncoding"))->currentIndex();
    m_loadedFormat = Find<QComboBox>(QStringLiteral("cbID3Format"))->currentIndex();
    m_loadedLayout = shownOf(*FindBinding(QStringLiteral("UseSubfolderForMultiDiscAlbum"))).toInt();
    if (auto* l = Find<QLabel>(QStringLiteral("lRecommendedCache")))
        l->setText(Tr("(Empfohlen: %1 MB)").arg(QLocale().toString(m_proposedCache, 'f', 0)));
    // A combined text such as "name, size", built from two bound controls. It has to follow the
    // loop, when both hold their loaded values.
    Find<QLineEdit>(QStringLiteral("sFont"))->setText(Find<QLineEdit>(QStringLiteral("sFontInt"))->text() + QStringLiteral(", ") +
                                                      Find<QComboBox>(QStringLiteral("cbFontSize"))->currentText());
    Find<QLineEdit>(QStringLiteral("sFontMenu"))
        ->setText(Find<QLineEdit>(QStringLiteral("sFontIntMenu"))->text() + QStringLiteral(", ") +
                  Find<QComboBox>(QStringLiteral("cbFontSizeMenu"))->currentText());
    // Filled only while empty, so a value the user typed survives a reload. Without a stored
    // example it starts with 192.
    if (auto* vbr = Find<QLineEdit>(QStringLiteral("sVBR")); vbr && vbr->text().isEmpty())
        vbr->setText(QString::number(TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("VBR-Example"), 192)));
    // Example names of the fuzzy page.
    const QString sample = QStringLiteral("Settings\\Sample");
    // Pairs of a registry value name and its default. The names are converted as UTF-8 because
    // some contain an umlaut.
    static const char* const kExamples[][2] = {{"AutoEx11", "Nirvana"},         {"AutoEx12", "Nirvnaa"},
                                               {"AutoEx21", "Herbert Grönemeyer"}, {"AutoEx22", "Herbert Grönemeier"},
                                               {"AutoEx31", "Herbert Grönemeyer"}, {"AutoEx32", "Herbert Meyer"}};
    // The label's name comes from the value's name: dropping the six characters of "AutoEx" from
    // "AutoEx11" leaves "11", which gives the label "Auto11". A label that doesn't exist is
    // skipped.
    for (const auto& e : kExamples)
        if (auto* l = Find<QLabel>(QStringLiteral("Auto") + QLatin1String(e[0]).mid(6)))
            l->setText(RegistryReadStringDefault(sample, QLatin1String(e[0]), QString::fromUtf8(e[1])));
    // As with the bitrate example, text already in the two try-out fields is kept.
    if (auto* e = Find<QLineEdit>(QStringLiteral("manedit1")); e && e->text().isEmpty())
        e->setText(RegistryReadStringDefault(sample, QStringLiteral("ExampleMan1"), QStringLiteral("The Beatles")));
    if (auto* e = Find<QLineEdit>(QStringLiteral("manedit2")); e && e->text().isEmpty())
        e->setText(RegistryReadStringDefault(sample, QStringLiteral("ExampleMan2"), QStringLiteral("Beatles, The")));

    // Readouts and control states that depend on loaded values. They run after the loop, because
    // during it some controls still hold the values of the previous load.
    updateBitrateControls();
    updateIncompleteControls();
    updateResizeControls();
    updateVBRReadout();
    updateHotKeyControls();
    updateDependentControls();
    updatePrioButtons();
    updateID3OptionVisibility();
    updatePreAmpReadout(QStringLiteral("tbPreAmpRG"), QStringLiteral("lPreAmpRG"));
    updatePreAmpReadout(QStringLiteral("tbPreampNonRG"), QStringLiteral("lPreAmpNonRG"));
    for (const char* c : {"cmb1", "cmb2", "cmb3", "cmb3S", "cmb4"})
        updatePreview(QLatin1String(c));
    updateFuzzyExamples();
    updateFuzzyTryOut();
    updateLastFMBoxes();
    if (auto* l = Find<QLabel>(QStringLiteral("lFadingAutoSenseLevel")))
        l->setText(QString::number(Find<QSlider>(QStringLiteral("tbFadingAutoSenseLevel"))->value()) + QLatin1Char('%'));
    // From here on, fields are enabled by the button or box that gives them a meaning. It is done
    // directly because a Qt button emits toggled only when its state changes, so loading an equal
    // value would trigger no handler.
    if (auto* a = Find<QCheckBox>(QStringLiteral("cUseAlbumGain")))
        a->setEnabled(Find<QCheckBox>(QStringLiteral("cUseReplayGain"))->isChecked());
    if (auto* c = Find<QComboBox>(QStringLiteral("cAutoExpandLevel")))
        c->setEnabled(Find<QCheckBox>(QStringLiteral("cAutoExpandSearchResult"))->isChecked());
    Find<QComboBox>(QStringLiteral("sM3UFormat"))->setEnabled(Find<QCheckBox>(QStringLiteral("cUseExtM3u"))->isChecked());
    Find<QLineEdit>(QStringLiteral("sUserDefinedCommandLine"))
        ->setEnabled(Find<QRadioButton>(QStringLiteral("rUserdefinedCommandline"))->isChecked());
    Find<QCheckBox>(QStringLiteral("cOnlyOneTrackPerArtistSampler"))
        ->setEnabled(Find<QCheckBox>(QStringLiteral("cOnlyOneTrackPerArtist"))->isChecked());
    Find<QLineEdit>(QStringLiteral("sID3ArtistSeparator"))
        ->setEnabled(Find<QRadioButton>(QStringLiteral("cID3ArtistSeparatorUser"))->isChecked());
    // Index 2 is the choice that uses the fixed name; SavePages tests the same index. With the
    // others the field stays readable but can't be edited.
    const bool fixed = Find<QComboBox>(QStringLiteral("cAlbumArtistHandling"))->currentIndex() == 2;
    Find<QLineEdit>(QStringLiteral("sFixedAlbumArtist"))->setReadOnly(!fixed);

    // The splash picture as it is now, for "No" in the close question.
    if (!m_splashBackup.isEmpty())
        QFile::remove(m_splashBackup);
    // The backup of an earlier load has just been deleted, so repeated loads leave no stray
    // copies. The empty path means that there is no backup until the next call makes one.
    m_splashBackup.clear();
    // The picture in the data folder takes precedence; the one in the program folder is tried only
    // when that backup fails.
    if (!backupSplashImage(GetApplicationDataFolder() + QStringLiteral("start.jpg")))
        backupSplashImage(GetProgramFolder() + QStringLiteral("start.jpg"));
    m_lastSplashDir = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("LastSplashPicDir"),
                                                QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    refreshSplashPreview();
    if (m_ruleTree)
        m_ruleTree->Reload();
    // Cleared last, so that nothing the load did to the controls counts as a change by the user.
    SetModified(false);
    SetDisplayModified(false);
}

// ---- the checks ---------------------------------------------------------------------------

bool TSettingsForm::validateCacheSize()
{
    // Only whether the text converts to an integer counts here; the number itself is dropped and
    // no range is checked.
    bool ok = false;
    IntegerOf(Find<QLineEdit>(QStringLiteral("sCacheSize"))->text(), &ok);
    if (ok)
        return true;
    // The page has to be shown before the field gets the focus, since a widget that isn't visible
    // can't take it at once. The message comes last, when the user can already see the field it is
    // about.
    SelectPage(QStringLiteral("O8"));
    Find<QLineEdit>(QStringLiteral("sCacheSize"))->setFocus();
    ShowMessage(Tr("Ungültige Cache-Größe!"));
    return false;
}

bool TSettingsForm::validateFadingValues()
{
    // Stops at the first invalid field, so the user gets one message at a time and the next wrong
    // field only with the next attempt.
    for (const char* name : {"sFadingDuration", "sFadingCropEnd", "sFadingCropBegin", "sFadingAutoSenseEnd"}) {
        auto* e = Find<QLineEdit>(QLatin1String(name));
        if (FadingValueValid(e->text()))
            continue;
        SelectPage(QStringLiteral("TabSheetPlayer"));
        e->setFocus();
        ShowMessage(Tr("Ungültiger Wert"));
        return false;
    }
    return true;
}

bool TSettingsForm::validateAlbumMetadataSubfolder()
{
    // While the box is unchecked the name isn't used, so a bad one doesn't block the save.
    if (!Find<QCheckBox>(QStringLiteral("cAlbumMetadataInSubfolder"))->isChecked())
        return true;
    auto* e = Find<QLineEdit>(QStringLiteral("sAlbumMetaDataInSubfolder"));
    // The trimmed name is written back into the field, because ShownValues reads the field again
    // later; what is stored is then the text that was checked.
    e->setText(e->text().trimmed());
    if (SubfolderNameValid(e->text()))
        return true;
    SelectPage(QStringLiteral("TabSheet3"));
    e->setFocus();
    ShowMessage(Tr("Bitte geben Sie nur einen gültigen Dateinamen ohne Platzhalter (* oder ?) an!"));
    return false;
}

bool TSettingsForm::validatePictureSize(const QString& edit)
{
    auto* e = Find<QLineEdit>(edit);
    // Gives no message and moves no focus, only a background colour and the result. Both colours
    // come from the form's palette: the field's own may still hold the warning colour from the
    // last call and couldn't restore the normal one.
    const bool ok = PictureSizeValid(e->text());
    QPalette p = e->palette();
    p.setColor(QPalette::Base, ok ? palette().color(QPalette::Base) : palette().color(QPalette::ToolTipBase));
    e->setPalette(p);
    return ok;
}

void TSettingsForm::showProgress(int position, int maximum)
{
    // A negative number ends the display. Setting the maximum to 0 also marks the bar as idle,
    // which the test below relies on.
    if (position < 0 || maximum < 0) {
        m_progress->setVisible(false);
        m_progress->setMaximum(0);
        return;
    }
    // Shows the bar at the start of a run: after (-1, 0) the maximum is 0, so (0, 200) makes it
    // visible, and (1, 200) then only moves it.
    if (m_progress->maximum() == 0)
        m_progress->setVisible(true);
    m_progress->setMaximum(maximum);
    m_progress->setValue(position);
    // Pumping events keeps the window painted during a long run, but it can also re-enter the
    // form's handlers, so it happens only while the flag says that an operation is running.
    if (m_operationRunning)
        QCoreApplication::processEvents();
}

void TSettingsForm::configureMasks(TMerge& merge) const
{
    if (TSettings* s = GlobalSettings())
        merge.SetCommitTargetFolder(s->TargetDir);
    // The masks come from the controls and not from the model, because SavePages runs the library
    // operations before ApplyShownValues; until then the model still holds the old templates.
    merge.SetFileMask(Find<QComboBox>(QStringLiteral("cmb1"))->currentText());
    merge.SetFileMaskWithAlbum(Find<QComboBox>(QStringLiteral("cmb2"))->currentText());
    merge.MaskAlbum = Find<QComboBox>(QStringLiteral("cmb3"))->currentText();
    merge.MaskAlbumSampler = Find<QComboBox>(QStringLiteral("cmb3S"))->currentText();
    merge.MaskArtist = Find<QComboBox>(QStringLiteral("cmb4"))->currentText();
}

void TSettingsForm::runLibraryOperation(bool endExplorerTransaction, const std::function<void(TMerge&)>& work)
{
    THourglass busy;
    // The form remembers the previous input states in its two member lists, so calls must not be
    // nested: an inner one would use the same lists.
    SetFormInputEnabled(this, false, m_inputObjects, m_inputState);
    // Turns input back on when the method is left, also when the work throws. SavePages can then
    // show its error on a form that responds again.
    struct Restore {
        TSettingsForm& Form;
        ~Restore() { SetFormInputEnabled(&Form, true, Form.m_inputObjects, Form.m_inputState); }
    } restore{*this};
    TMerge merge;
    merge.OnProgress = [this](int position, int maximum) { showProgress(position, maximum); };
    // Without an explorer, or when it has no transaction open, the work starts straight away.
    if (endExplorerTransaction && m_explorer && m_explorer->InTransaction())
        m_explorer->EndTrans(true);
    work(merge);
}

// ---- saving -------------------------------------------------------------------------------

bool TSettingsForm::SavePages()
{
    TSettings* model = GlobalSettings();
    if (!model)
        return false;
    // These calls adjust the controls before anything reads them, so the checks, the comparisons
    // and the final snapshot work on the same texts.
    normalizeRatingMemo(QStringLiteral("mRatingsIn"), true);
    normalizeRatingMemo(QStringLiteral("mRatingsOut"), false);
    clampToUpDown(QStringLiteral("sFingerprintDuration"));
    clampToUpDown(QStringLiteral("sMaxDirLen"));
    clampToUpDown(QStringLiteral("sMaxFilenameLen"));
    clampToUpDown(QStringLiteral("sMaxTotalLen"));
    THourglass busy;

    // The values first: a wrong one stops the save before anything is asked.
    if (!validateCacheSize() || !validateFadingValues() || !validateAlbumMetadataSubfolder())
        return false;

    const auto text = [this](const char* name) { return Find<QComboBox>(QLatin1String(name))->currentText(); };
    // Text that is no number becomes -1 and so counts as a change against any stored length of
    // zero or more.
    const auto number = [this](const char* name) {
        bool ok = false;
        const int v = IntegerOf(Find<QLineEdit>(QLatin1String(name))->text(), &ok);
        return ok ? v : -1;
    };
    const bool ansi = Find<QCheckBox>(QStringLiteral("cUseAnsi"))->isChecked();

    // File and folder names.
    const bool lengthsChanged = number("sMaxFilenameLen") != model->MaxFilenameLen || number("sMaxDirLen") != model->MaxDirLen ||
                                number("sMaxTotalLen") != model->MaxTotalLen || ansi != model->UseAnsiEncodingForFilename;
    // Folder templates are kept apart from the two title templates, because only a changed folder
    // template or length also marks metadata after a rename.
    const bool folderMasksChanged =
        text("cmb3") != model->MaskAlbum || text("cmb3S") != model->MaskAlbumSampler || text("cmb4") != model->MaskArtist;
    const bool masksChanged = folderMasksChanged || text("cmb1") != model->MaskStandard || text("cmb2") != model->MaskSampler;
    bool renameFiles = false;
    bool markMetadata = false;
    if (masksChanged || lengthsChanged) {
        // Without committed titles there is nothing to rename, so no question is asked.
        if (LibraryHasCommittedTitles()) {
            // Playback stops before the question appears, so it has ended even if the user then
            // cancels. The hook may be unset.
            if (StopPlaying)
                StopPlaying();
            QString question = Tr("Sie haben das Namensschema für Ihre Musikdateien geändert.\r\n"
                                  "Es befinden sich bereits Titel in Ihrer Datenbank, die nicht mehr im Vorschaumodus sind.\r\n"
                                  "Sollen diese Titel nun umbenannt werden?\r\n\r\n"
                                  "Hinweis: Hierzu ist es erforderlich, dass die Musikdateien im Zugriff sind.\r\n"
                                  "Titel, die sich noch im Vorschau-Modus befinden, werden nicht umbenannt.\r\n"
                                  "Dieser Vorgang kann ggf. mehrere Minuten dauern.");
            if (lengthsChanged)
                question += QStringLiteral("\r\n") + Tr("\r\nEvtl. betroffene Albencover werden erst beim nächsten Übernahmelauf angepasst.");
            const int answer = AskYesNoCancel(question);
            // Leaving here is harmless to the data, as so far only local decisions were made. "No"
            // goes on: the new templates are saved, but existing files keep their names.
            if (answer != qbYes && answer != qbNo)
                return false;
            renameFiles = answer == qbYes;
            // Changing only cmb1 and answering "Yes" renames without marking; changing cmb4 and
            // answering "Yes" does both; "No" does neither.
            markMetadata = renameFiles && (lengthsChanged || folderMasksChanged);
        } else if (lengthsChanged) {
            // Changed lengths are marked without a question when nothing is committed yet; changed
            // templates alone lead to no library work in that case.
            markMetadata = true;
        }
    }

    // Layout of multi-disc albums.
    const int layout = shownOf(*FindBinding(QStringLiteral("UseSubfolderForMultiDiscAlbum"))).toInt();
    bool multiDiscToPreview = false;
    // The library is queried only after a real change of the layout. "No" still saves the new
    // layout and merely leaves the albums as they are.
    if (layout != m_loadedLayout && LibraryHasCommittedMultiDiscAlbum()) {
        const int answer = AskYesNoCancel(
            Tr("Sie haben das Namensschema für Ihre Musikdateien geändert.\r\n"
               "Es befinden sich bereits Titel in Ihrer Datenbank, die nicht mehr im Vorschaumodus sind.\r\n"
               "Diese Titel werden nun in den Vorschaumodus gesetzt, damit sie beim nächsten Übernahmelauf entsprechend angepasst werden "
               "können.\r\nFortfahren?"));
        if (answer != qbYes && answer != qbNo)
            return false;
        multiDiscToPreview = answer == qbYes;
    }

    // Album artist of compilations.
    const int handling = Find<QComboBox>(QStringLiteral("cAlbumArtistHandling"))->currentIndex();
    // A different fixed name matters only while index 2 is selected; editing it under another
    // choice asks nothing.
    const bool handlingChanged = handling != model->AlbumArtistHandlingForCompilation ||
                                 (handling == 2 && Find<QLineEdit>(QStringLiteral("sFixedAlbumArtist"))->text() != model->FixedAlbumArtistCompilation);
    bool samplersToPreview = false;
    if (handlingChanged && LibraryHasCommittedCompilation()) {
        const int answer = AskYesNoCancel(
            Tr("Sie haben das Handling für den Albuminterpreten von Compilations geändert.\r\n"
               "Es befinden sich bereits Titel in Ihrer Datenbank, die nicht mehr im Vorschaumodus sind.\r\n"
               "Diese Titel werden nun in den Vorschaumodus gesetzt, damit sie beim nächsten Übernahmelauf entsprechend angepasst werden "
               "können.\r\nFortfahren?"));
        if (answer != qbYes && answer != qbNo)
            return false;
        samplersToPreview = answer == qbYes;
    }

    // ID3v2 encoding and version.
    TID3RewriteOptions id3;
    id3.Encoding = Find<QComboBox>(QStringLiteral("cbEncoding"))->currentIndex();
    id3.Version = Find<QComboBox>(QStringLiteral("cbID3Format"))->currentIndex();
    id3.SaveID3V1 = Find<QCheckBox>(QStringLiteral("cSaveID3V1"))->isChecked();
    auto* utf8 = Find<QCheckBox>(QStringLiteral("cAutoUTF8"));
    // A hidden box counts as off here and is left out of the comparison below, so a leftover check
    // mark can't start a rewrite of the files.
    id3.AutoUTF8 = !utf8->isHidden() && utf8->isChecked();
    // Encoding and version are compared with the values at load, the two boxes with the model.
    // Version index 0 counts as no change: going from 1 to 0 asks nothing by itself, going from 1
    // to 2 does.
    const bool id3Same = id3.Encoding == m_loadedEncoding && id3.SaveID3V1 == model->SaveID3V1 &&
                         (utf8->isHidden() || utf8->isChecked() == model->AutoUTF8) && (id3.Version == 0 || id3.Version == m_loadedFormat);
    bool rewriteTags = false;
    if (!id3Same && LibraryHasCommittedMp3()) {
        const int answer = AskYesNoCancel(Tr("Sie haben das Encoding für Ihre mp3-Dateien geändert.\r\n"
                                             "Es befinden sich bereits Titel in Ihrer Datenbank, die nicht mehr im Vorschaumodus sind.\r\n"
                                             "Sollen diese Titel nun aktualisiert werden?\r\n\r\n"
                                             "Hinweis: Hierzu ist es erforderlich, dass die Musikdateien im Zugriff sind.\r\n"
                                             "Titel, die sich noch im Vorschau-Modus befinden, werden nicht angepasst.\r\n"
                                             "Dieser Vorgang kann ggf. mehrere Minuten dauern."));
        if (answer != qbYes && answer != qbNo)
            return false;
        rewriteTags = answer == qbYes;
    }

    // Relative paths in playlists.
    bool markPlaylists = false;
    // Unlike the questions above, this one is asked without looking into the library first.
    if (Find<QCheckBox>(QStringLiteral("cMakeRelativePlaylist"))->isChecked() != model->UseRelativePathInPlaylists) {
        const int answer = AskYesNoCancel(Tr("Möchten Sie alle Playlisten beim nächsten Übernahmelauf anpassen lassen?"));
        if (answer != qbYes && answer != qbNo)
            return false;
        markPlaylists = answer == qbYes;
    }

    // Everything is decided: the library, then the stores.
    const TShownValues shown = ShownValues();
    // The library work comes before the settings are written. If one of its steps throws, the rest
    // is skipped, and the new templates aren't stored for files that were not adapted.
    try {
        if (renameFiles || markMetadata) {
            // The lengths enter the model early because ApplyShownValues runs only after the
            // library work. If that work throws, the handler's Load brings the stored ones back.
            model->MaxTotalLen = ClampText(Find<QLineEdit>(QStringLiteral("sMaxTotalLen"))->text(), 50, 2000, 255);
            model->MaxDirLen = ClampText(Find<QLineEdit>(QStringLiteral("sMaxDirLen"))->text(), 20, 243, 243);
            model->MaxFilenameLen = ClampText(Find<QLineEdit>(QStringLiteral("sMaxFilenameLen"))->text(), 20, 255, 255);
            model->UseAnsiEncodingForFilename = ansi;
            // Renaming and marking share one merge engine and one input lock, and the rename comes
            // first.
            runLibraryOperation(true, [&](TMerge& merge) {
                configureMasks(merge);
                merge.UseAnsiEncodingForFilename = ansi;
                if (renameFiles) {
                    // Both switches are taken from the model, so they are the ones in force before
                    // this save, even if the page shows others.
                    merge.SetRenameFiles(model->RenameFilesOnCommit);
                    merge.SetMoveFiles(model->MoveFilesOnCommit);
                    int renamed = 0, failed = 0;
                    const QString log = DatedDataFile(QStringLiteral("-Rename.log"));
                    merge.RenameCommittedFiles(renamed, failed, log, QString());
                    WriteLog(kSender, LOG_INFO, QStringLiteral("Renamed %1 committed files, %2 failed").arg(renamed).arg(failed));
                    // The log is opened only if at least one file failed.
                    if (failed > 0 && OpenLog)
                        OpenLog(log);
                }
                if (markMetadata)
                    merge.MarkMetadataForCommit(-1, true, true, false);
            });
        }
        if (multiDiscToPreview) {
            runLibraryOperation(true, [&](TMerge& merge) {
                configureMasks(merge);
                merge.DetectMultiDiscAlbums();
            });
            // Set only once the operation has returned without an exception; the main window reads
            // it after the dialog.
            m_refreshTreeOnClose = true;
        }
        if (samplersToPreview) {
            runLibraryOperation(true, [&](TMerge& merge) {
                configureMasks(merge);
                merge.SetAllSamplersToPreview();
            });
            m_refreshTreeOnClose = true;
        }
        if (rewriteTags) {
            QString log;
            // RefreshIDTags needs no merge engine, so runLibraryOperation isn't used and its input
            // lock is repeated here. The guard works the same way and ends with this block.
            SetFormInputEnabled(this, false, m_inputObjects, m_inputState);
            struct Restore {
                TSettingsForm& Form;
                ~Restore() { SetFormInputEnabled(&Form, true, Form.m_inputObjects, Form.m_inputState); }
            } restore{*this};
            RefreshIDTags(id3, QStringLiteral(" and (title.filetype = 'mp3') "), [this](int p, int m) { showProgress(p, m); }, log);
            // The call fills in the log name; an empty one means there is nothing to show.
            if (!log.isEmpty() && OpenLog)
                OpenLog(log);
        }
        // Passes false, so an open explorer transaction is left alone here; it is ended further
        // down, before the commit.
        if (markPlaylists)
            runLibraryOperation(false, [&](TMerge& merge) { merge.MarkMetadataForCommit(-1, true, false, true); });

        // The database cache (a text that is no number changes nothing).
        double megabytes = 0;
        bool cacheChanged = false;
        if (DatabaseCacheStep(Find<QLineEdit>(QStringLiteral("sRecommendedCacheSize"))->text(), DBCacheBytes, megabytes, cacheChanged) &&
            cacheChanged) {
            // A failure here is only logged. Without this inner handler it would reach the outer
            // one and make the whole save fail.
            try {
                ApplyDatabaseCacheSize(megabytes);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Setting the database cache"), &e);
            }
        }
        if (m_ruleTree)
            m_ruleTree->ApplyChanges();

        // Must be worked out before ApplyShownValues, while the model still has the old setting.
        // The track count comes last in the condition, so it is fetched only when MD5 has just
        // been switched on.
        const bool md5Notice = !model->CalcMD5 && Find<QRadioButton>(QStringLiteral("cUseMD5"))->isChecked() &&
                               GetNumberOfTracksWithoutMD5() > 0;
        // Also compares with the old model; after ApplyShownValues the difference would be gone.
        const bool languageChanged =
            shown.value(QStringLiteral("sLanguage")) != ShownFromStored(*FindBinding(QStringLiteral("Language")), *model);
        // The returned writes are only collected here and carried out by RunStoreWrites below. The
        // list of hidden controls goes along so that they can be told apart from those the user
        // could see.
        const QList<TStoreWrite> writes = ApplyShownValues(shown, *model, hiddenControls());
        m_sliderModeAtLoad = TMkTrackBar::UseMediaplayerScrollbar;
        model->SetUseCache(model->UseCache);
        model->SetUseAcoustIdCache(model->UseAcoustIdCache);
        model->SetUseFingerprintCache(model->UseFingerprintCache);
        RunStoreWrites(writes, model);
        if (md5Notice)
            MessageBoxQuestion(
                Tr("Sie haben die Berechnung der MD5-Summe aktiviert. Für alle Titel, die ab jetzt importiert werden, wird automatisch eine "
                   "MD5-Prüfsumme berechnet und zur Dublettenerkennung verwendet.") +
                    QStringLiteral("\r\n\r\n") +
                    Tr("In Ihrer Datenbank sind jedoch bereits Titel, für die noch keine MD5-Summe berechnet wurde. Für diese Titel "
                       "funktioniert die Dublettenerkennung daher nicht.") +
                    QStringLiteral("\r\n\r\n") + Tr("Über das Menü ") + QLatin1Char('"') + Tr("Extras > MD5-Summe neu berechnen") +
                    QLatin1Char('"') +
                    Tr(" können sie die Prüfsumme nachberechnen lassen, um eine Dublettenerkennung auch für diese Titel zu ermöglichen."),
                TQuestionKind::Information, {qbOK});
        // Reading back right after saving leaves the model with what the stores really hold.
        model->Save();
        model->Load();
        // The level is limited to 0 to 3 before the conversion to unsigned: a stored 7 becomes 3,
        // and -1 becomes 0 instead of a huge number. A missing value gives 1.
        SetLogSettings(RegistryReadBoolDefault(QString(), QStringLiteral("Logging"), true),
                       unsigned(qBound(0, RegistryReadIntegerDefault(QString(), QStringLiteral("LogLevel"), 1), 3)));
        // Reads the language from the registry, so it has to follow the store writes. Marking the
        // display as modified brings up the restart notice below.
        if (languageChanged) {
            SetLanguage(RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("Language"), QString()), false);
            SetDisplayModified(true);
        }
        // The explorer's transaction is closed first, so that it can't keep the commit below from
        // happening.
        if (m_explorer && m_explorer->InTransaction())
            m_explorer->EndTrans(true);
        // Commits only outside all savepoints; within one, the work is left to whoever opened it.
        if (GlobalConnection && GlobalConnection->SavepointDepth == 0)
            GlobalConnection->CommitTrans();
        if (PlayInfo)
            PlayInfo->SetCountAsPlayedMS(model->CountAsPlayedMS);
    } catch (const std::exception& e) {
        // Reloading drops values that were already put into the model but not stored. It has its
        // own handler, because the stores may be what failed, and a second exception would
        // otherwise leave the method. The modified flags stay as they are, so the dialog still
        // knows about unsaved changes.
        LogException(kSender, QStringLiteral("SavePages"), &e);
        ShowError(Tr("Die Einstellungen konnten nicht gespeichert werden:") + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
        try {
            model->Load();
        } catch (const std::exception& e2) {
            LogException(kSender, QStringLiteral("Reloading the settings"), &e2);
        }
        return false;
    }
    // Has to come before the flags are cleared, as it depends on one of them.
    if (m_displayModified)
        MessageBoxQuestion(Tr("Bitte beachten Sie, dass manche Änderungen erst nach einem Neustart von Melomark wirksam werden."),
                           TQuestionKind::Information, {qbOK});
    // Reached only after a complete save.
    SetModified(false);
    SetDisplayModified(false);
    return true;
}

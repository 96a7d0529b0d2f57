// What the controls of the settings dialog's pages do when the user changes
// them: the change flags, the controls that depend on others, previews and
// read-outs, and the buttons of the pages.
#include "settingsui/ui/SettingsForm.h"

#include "analysis/ui/TriggerFrequencySettingsForm.h"
#include "core/AppFolders.h"
#include "core/ExampleTracks.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "core/ui/SmallControls.h"
#include "core/ui/SplashForm.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/WindowHelpers.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"
#include "media/LameAccess.h"
#include "media/ui/ConfigTextExportForm.h"
#include "player/LastFM.h"
#include "settingsui/SettingsLibraryOps.h"
#include "settingsui/SettingsRules.h"
#include "settingsui/ui/ClearCacheForm.h"
#include "settingsui/ui/ColourBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

namespace {

const TTranslator Tr("TSettingsForm");

const char* const kSender = "TSettingsForm";

// Changing these alone leaves Apply as it was: their values are saved with
// the others, but they do not count as a change of their own.
const QStringList kUntracked = {QStringLiteral("cbColorNormalH"),     QStringLiteral("cDupRemixDiff"),
                                QStringLiteral("cAllowDuplicatesInDifferentFolders"), QStringLiteral("cUseIDTags"),
                                QStringLiteral("cUseMD5"),            QStringLiteral("cPauseWhenLockingSession"),
                                QStringLiteral("cQuerySaveChangedPlaylist"), QStringLiteral("rPlayNothing"),
                                QStringLiteral("sUserDefinedCommandLine"), QStringLiteral("sMaxX"),
                                QStringLiteral("sMaxY"),              QStringLiteral("sMaxDirLen"),
                                QStringLiteral("sMaxFilenameLen"),    QStringLiteral("sMaxTotalLen"),
                                QStringLiteral("sMarkAsPlayed"),      QStringLiteral("sAppData"),
                                QStringLiteral("lbPrioList")};
// Changes that take effect after a restart.
const QStringList kDisplay = {QStringLiteral("cbColorPreview"), QStringLiteral("cbColorPreviewH"), QStringLiteral("cbColorNormal"),
                              QStringLiteral("cbColorDeleted"), QStringLiteral("cbColorFolder"),   QStringLiteral("cbColorFolderH"),
                              QStringLiteral("cbColorDeletedH"), QStringLiteral("cbFontSize"),     QStringLiteral("cbFontSizeMenu"),
                              QStringLiteral("cUseChromium"),   QStringLiteral("cAlwaysShowTreeFocus"), QStringLiteral("cMenuStyle"),
                              QStringLiteral("TrackBarNodeHeight"), QStringLiteral("sLanguage")};
// Changes after which the library tree is rebuilt.
const QStringList kRefreshTree = {QStringLiteral("cHideArtists"),     QStringLiteral("cHideAlbums"),
                                  QStringLiteral("cSortAlbumByYear"), QStringLiteral("cSortCompilationByYear"),
                                  QStringLiteral("cHideEmptyFoldersOnSeach"), QStringLiteral("cUseOrgYear"),
                                  QStringLiteral("cuseIncompleteAND")};

// A folder through the question service (scripted in tests).
QString ChooseFolder(const QString& caption, const QString& start)
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Folder;
    q.Caption = caption;
    q.Folder = start;
    const QString folder = ChooseFile(q);
    // Empty means that no folder was chosen. Otherwise the path comes back without a trailing
    // separator, which selectCacheFolder() relies on when it compares folders.
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

// Changes the text colour and nothing else: the control stays enabled and can still take the
// focus. Switching grey off takes the application's colour, because the widget's own palette may
// still hold the grey of an earlier call.
void SetGreyText(QWidget* w, bool grey)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, grey ? QColor(Qt::gray) : QApplication::palette().color(QPalette::Text));
    w->setPalette(p);
}

} // namespace

// Goes through the setting bindings and connects the change signal that fits each control's type
// to one shared handler. Controls that do not exist or stand in kUntracked are passed over; the
// lengths, the count-as-played time, the picture size and the disc identifier get handlers of
// their own below.
void TSettingsForm::connectChangeTracking()
{
    for (const TSettingBinding& b : SettingBindings()) {
        for (const QString& name : b.controls()) {
            QWidget* w = Control(name);
            if (!w || kUntracked.contains(name))
                continue;
            // Filling the pages sends the same signals as the user does, so m_loading has to stop
            // them here; otherwise opening the dialog would already count as a change. The name is
            // captured by value because the handler outlives the loop.
            auto mark = [this, name] {
                if (m_loading)
                    return;
                // A control sets either the display flag or the ordinary one, while the tree flag
                // is tested separately. A change of cHideAlbums, for example, calls
                // SetModified(true) and also asks for the tree to be rebuilt.
                if (kDisplay.contains(name))
                    SetDisplayModified(true);
                else
                    SetModified(true);
                if (kRefreshTree.contains(name))
                    m_refreshTreeOnClose = true;
            };
            if (auto* a = qobject_cast<QAbstractButton*>(w))
                connect(a, &QAbstractButton::toggled, this, mark);
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                connect(e, &QLineEdit::textChanged, this, mark);
            else if (auto* c = qobject_cast<QComboBox*>(w)) {
                // Picking an entry changes the index, but typing into an editable box may change
                // nothing but the text, so such a box needs both signals.
                connect(c, &QComboBox::currentIndexChanged, this, mark);
                if (c->isEditable())
                    connect(c, &QComboBox::editTextChanged, this, mark);
            } else if (auto* s = qobject_cast<QSlider*>(w))
                connect(s, &QSlider::valueChanged, this, mark);
            else if (auto* sp = qobject_cast<QSpinBox*>(w))
                connect(sp, &QSpinBox::valueChanged, this, mark);
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                connect(m, &QPlainTextEdit::textChanged, this, mark);
            else if (auto* k = qobject_cast<QKeySequenceEdit*>(w))
                connect(k, &QKeySequenceEdit::keySequenceChanged, this, mark);
        }
    }
    // The lengths and the count-as-played time count as changed only when
    // they differ from the stored value.
    const struct {
        // The pointer to member lets one loop serve three fields: each edit is paired with the
        // setting it is compared against.
        const char* Edit;
        int TSettings::*Field;
    } lengths[] = {{"sMaxDirLen", &TSettings::MaxDirLen}, {"sMaxFilenameLen", &TSettings::MaxFilenameLen}, {"sMaxTotalLen", &TSettings::MaxTotalLen}};
    for (const auto& l : lengths) {
        auto* e = Find<QLineEdit>(QLatin1String(l.Edit));
        // Copied out of the array because the handler runs long after the array is gone.
        const auto field = l.Field;
        // The comparison is made on text, not on numbers: with 243 stored, typing 243 again sets
        // no flag, but "0243" counts as a change. Going back to the stored value does not clear a
        // flag that is already set. Without global settings there is nothing to compare with, and
        // nothing is marked.
        connect(e, &QLineEdit::textChanged, this, [this, e, field] {
            const TSettings* s = GlobalSettings();
            if (!m_loading && s && e->text() != QString::number(s->*field))
                SetModified(true);
        });
        // Clamped when editing ends and not on every key, so that a number can pass through values
        // outside its range while it is being typed.
        connect(e, &QLineEdit::editingFinished, this, [this, e] { clampToUpDown(e->objectName()); });
    }
    auto* played = Find<QLineEdit>(QStringLiteral("sMarkAsPlayed"));
    // The edit holds whole seconds and the setting milliseconds, hence the factor: "25" is
    // compared as 25000. The text goes through the range 10 to 500 first, so the comparison uses
    // the clamped value and not the raw input.
    connect(played, &QLineEdit::textChanged, this, [this, played] {
        const TSettings* s = GlobalSettings();
        if (!m_loading && s && ClampText(played->text(), 10, 500, 10) * 1000 != s->CountAsPlayedMS)
            SetModified(true);
    });
    // Puts a usable number back into the edit: 700 becomes 500, 3 becomes 10, and text that is no
    // number becomes 10 as well.
    connect(played, &QLineEdit::editingFinished, this, [played] {
        bool ok = false;
        const int v = IntegerOf(played->text(), &ok);
        played->setText(QString::number(ok ? qBound(10, v, 500) : 10));
    });
    // Both names stand in kUntracked, so the loop above has not connected them. The check runs on
    // each text change and once more when editing ends.
    for (const char* name : {"sMaxX", "sMaxY"}) {
        auto* e = Find<QLineEdit>(QLatin1String(name));
        connect(e, &QLineEdit::textChanged, this, [this, e] { validatePictureSize(e->objectName()); });
        connect(e, &QLineEdit::editingFinished, this, [this, e] { validatePictureSize(e->objectName()); });
    }
    for (const char* name : {"sDiscID"}) {
        auto* e = Find<QLineEdit>(QLatin1String(name));
        // changeDiscID() writes this edit with m_loading set, so that showing the new identifier
        // does not count as a change here.
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_loading)
                SetModified(true);
        });
    }
}

// The handlers of the pages' controls, connected once when the window is
// built, page group by page group.
void TSettingsForm::connectHandlers()
{
    // The groups may be connected in any order, but just once: a second call would connect each
    // handler again, and a click would then run its action twice.
    connectNamingHandlers();
    connectDisplayHandlers();
    connectDuplicateHandlers();
    connectPlaybackHandlers();
}

// A button's click runs f.
void TSettingsForm::onClicked(const char* name, std::function<void()> f)
{
    // clicked is not sent by setChecked(), so loading the pages does not trigger these actions and
    // m_loading need not be tested. A name without a button is passed over silently.
    if (auto* b = Find<QAbstractButton>(QLatin1String(name)))
        connect(b, &QAbstractButton::clicked, this, [f = std::move(f)] { f(); });
}

// A toggle runs f, but not while the pages are being loaded.
void TSettingsForm::onToggled(const char* name, std::function<void()> f)
{
    // toggled is sent by setChecked() too, hence the test for loading. The consequence is that
    // whatever these handlers enable, disable or grey out is not brought up to date while the
    // pages are filled; the update methods have to be called afterwards.
    if (auto* b = Find<QAbstractButton>(QLatin1String(name)))
        connect(b, &QAbstractButton::toggled, this, [this, f = std::move(f)] {
            if (!m_loading)
                f();
        });
}

// Name templates, layouts, ID3 options and rating owners.
void TSettingsForm::connectNamingHandlers()
{
    const auto clicked = [this](const char* name, std::function<void()> f) { onClicked(name, std::move(f)); };
    const auto toggled = [this](const char* name, std::function<void()> f) { onToggled(name, std::move(f)); };
    // Previews of the name templates.
    for (const char* name : {"cmb1", "cmb2", "cmb3", "cmb3S", "cmb4"}) {
        auto* c = Find<QComboBox>(QLatin1String(name));
        // These connections do not look at m_loading, so the previews follow the stored templates
        // as they are filled in. Capturing the bare pointer works because it points to a string
        // literal.
        connect(c, &QComboBox::editTextChanged, this, [this, name] { updatePreview(QLatin1String(name)); });
        connect(c, &QComboBox::currentIndexChanged, this, [this, name] { updatePreview(QLatin1String(name)); });
    }
    // The layout pictures choose their layout.
    const char* const layouts[][2] = {{"Image1", "cmdaNoneDefault"}, {"Image2", "cmdaNoneOneFolder"}, {"Image3", "cmdaFullAlbum"},
                                      {"Image4", "cmdaOnlyToken"}};
    for (const auto& l : layouts) {
        QWidget* picture = Control(QLatin1String(l[0]));
        // The picture carries the name of its layout control in this property, and its events pass
        // through the form's event filter. The name must match the control, as it is looked up by
        // text.
        picture->setProperty("mmkChooses", QString::fromLatin1(l[1]));
        picture->installEventFilter(this);
    }
    // The three defaults are written as text and so run the handlers from connectChangeTracking().
    // Pressing a button therefore marks a change just when the default differs from the stored
    // length.
    clicked("btDefault1", [this] { Find<QLineEdit>(QStringLiteral("sMaxDirLen"))->setText(QStringLiteral("243")); });
    clicked("btDefault2", [this] { Find<QLineEdit>(QStringLiteral("sMaxFilenameLen"))->setText(QStringLiteral("255")); });
    clicked("btDefault3", [this] { Find<QLineEdit>(QStringLiteral("sMaxTotalLen"))->setText(QStringLiteral("2000")); });
    clicked("btChangeDiscID", [this] { changeDiscID(); });
    toggled("cAlbumMetadataInSubfolder", [this] { updateDependentControls(); });
    // The artist's name can be edited at index 2 alone. The handler also runs during loading, so
    // the edit matches the stored choice from the start.
    connect(Find<QComboBox>(QStringLiteral("cAlbumArtistHandling")), &QComboBox::currentIndexChanged, this, [this](int i) {
        auto* e = Find<QLineEdit>(QStringLiteral("sFixedAlbumArtist"));
        e->setReadOnly(i != 2);
        SetGreyText(e, i != 2);
    });
    // ID3 version and encoding depend on each other.
    auto* encoding = Find<QComboBox>(QStringLiteral("cbEncoding"));
    auto* format = Find<QComboBox>(QStringLiteral("cbID3Format"));
    // Each box corrects the other. The mutual calls come to an end because currentIndexChanged is
    // sent only when the index really changes, so VersionForEncoding() and EncodingForVersion()
    // have to settle on a pair that both accept. During loading the stored pair is shown
    // uncorrected, and just the visibility of the dependent boxes is refreshed.
    connect(encoding, &QComboBox::currentIndexChanged, this, [this, encoding, format] {
        if (!m_loading)
            format->setCurrentIndex(VersionForEncoding(encoding->currentIndex(), format->currentIndex()));
        updateID3OptionVisibility();
    });
    connect(format, &QComboBox::currentIndexChanged, this, [this, encoding, format] {
        if (!m_loading)
            encoding->setCurrentIndex(EncodingForVersion(format->currentIndex(), encoding->currentIndex()));
        updateID3OptionVisibility();
    });
    for (const char* name : {"cID3ArtistSeparatorDef", "cID3ArtistSeparatorPretty", "cID3ArtistSeparatorUser"})
        toggled(name, [this] {
            Find<QLineEdit>(QStringLiteral("sID3ArtistSeparator"))->setEnabled(Find<QRadioButton>(QStringLiteral("cID3ArtistSeparatorUser"))->isChecked());
        });
    auto* trackFormat = Find<QComboBox>(QStringLiteral("cUserDefinedTrackFmtString"));
    // Typing an own format also selects the radio button that belongs to it. The test for loading
    // matters here: without it, filling in the stored text would select this button in place of
    // the stored choice.
    connect(trackFormat, &QComboBox::editTextChanged, this, [this] {
        if (m_loading)
            return;
        Find<QRadioButton>(QStringLiteral("rUserDefinedTrackFmt"))->setChecked(true);
        updateDependentControls();
        SetModified(true);
    });
    trackFormat->installEventFilter(this);
    for (const char* name : {"rTrackNumberOnly", "rTrackAndCount", "rUserDefinedTrackFmt"})
        toggled(name, [this] { updateDependentControls(); });
    toggled("cResize", [this] { updateResizeControls(); });
    // Rating owners.
    auto setOwners = [this](const char* memo, const QStringList& lines) {
        Find<QPlainTextEdit>(QLatin1String(memo))->setPlainText(lines.join(QLatin1Char('\n')));
    };
    clicked("bTAddMM", [setOwners] { setOwners("mRatingsOut", {MediaMonkeyRatingOwner()}); });
    clicked("btAddWMP", [setOwners] { setOwners("mRatingsOut", {WindowsMediaPlayerRatingOwner()}); });
    clicked("btAddTraktor", [setOwners] { setOwners("mRatingsOut", {TraktorRatingOwner()}); });
    clicked("btDefaultRatingsInput",
            [setOwners] { setOwners("mRatingsIn", {MediaMonkeyRatingOwner(), WindowsMediaPlayerRatingOwner(), QStringLiteral("*")}); });
    // The output default covers two controls: the list of owners and the box for removing other
    // ratings.
    clicked("btDefaultRatingsOutput", [this, setOwners] {
        setOwners("mRatingsOut", {MediaMonkeyRatingOwner()});
        Find<QCheckBox>(QStringLiteral("cRemoveOtherRatings"))->setChecked(true);
    });
    Find<QPlainTextEdit>(QStringLiteral("mRatingsIn"))->installEventFilter(this);
    Find<QPlainTextEdit>(QStringLiteral("mRatingsOut"))->installEventFilter(this);
}

// Display, splash picture, data places, proxy and country lists.
void TSettingsForm::connectDisplayHandlers()
{
    const auto clicked = [this](const char* name, std::function<void()> f) { onClicked(name, std::move(f)); };
    const auto toggled = [this](const char* name, std::function<void()> f) { onToggled(name, std::move(f)); };
    const auto box = [this](const char* name) { return Find<QCheckBox>(QLatin1String(name)); };
    // Display and splash picture.
    clicked("btDefaultColors", [this] { restoreDefaultDisplay(); });
    // The same height as in restoreDefaultDisplay(); the two values have to be changed together.
    clicked("btDefaultNiodeHeight", [this] { Find<QSlider>(QStringLiteral("TrackBarNodeHeight"))->setValue(20); });
    connect(Find<QSlider>(QStringLiteral("TrackBarNodeHeight")), &QSlider::valueChanged, this,
            [this](int v) { Find<QSlider>(QStringLiteral("TrackBarNodeHeight"))->setToolTip(QString::number(v)); });
    clicked("Button1", [this] { chooseFont(true); });
    clicked("Button2", [this] { chooseFont(false); });
    // Either size box rebuilds both read-outs in the form "family, size", for example "Arial, 9".
    // The family comes from sFontInt and sFontIntMenu, so code that changes family and size has to
    // write the family first.
    for (const char* name : {"cbFontSize", "cbFontSizeMenu"})
        connect(Find<QComboBox>(QLatin1String(name)), &QComboBox::currentIndexChanged, this, [this] {
            Find<QLineEdit>(QStringLiteral("sFont"))->setText(Find<QLineEdit>(QStringLiteral("sFontInt"))->text() + QStringLiteral(", ") +
                                                              Find<QComboBox>(QStringLiteral("cbFontSize"))->currentText());
            Find<QLineEdit>(QStringLiteral("sFontMenu"))
                ->setText(Find<QLineEdit>(QStringLiteral("sFontIntMenu"))->text() + QStringLiteral(", ") +
                          Find<QComboBox>(QStringLiteral("cbFontSizeMenu"))->currentText());
        });
    clicked("btSplashSelectImage", [this] { selectSplashImage(); });
    clicked("btSplashPreview", [this] { previewSplash(); });
    clicked("btSplashDefault", [this] { defaultSplash(); });

    // Data places and windows opened from the pages.
    clicked("btChangeApplicationDataFolder", [this] { changeDataFolder(); });
    clicked("btSelectCacheFolder", [this] { selectCacheFolder(); });
    clicked("Button4", [this] {
        TClearCacheForm d(this);
        d.CreateForm();
        d.exec();
    });
    clicked("btSetExportOrderColumns", [this] {
        std::unique_ptr<TConfigTextExportForm> d(CreateMmkForm<TConfigTextExportForm>(this));
        d->exec();
    });
    clicked("btConfigLame", [] { TLameAccess::ShowConfigDialog(); });
    clicked("btcConfigLastFm", [this] { configureLastFM(); });
    // editingFinished comes with the Return key and also when the edit loses the focus. The test
    // lets the validation run only while the window is visible and the edit still has the focus.
    connect(Find<QLineEdit>(QStringLiteral("sCacheSize")), &QLineEdit::editingFinished, this, [this] {
        if (isVisible() && Control(QStringLiteral("sCacheSize"))->hasFocus())
            validateCacheSize();
    });

    // Proxy and country lists.
    for (const char* name : {"cNoProxy", "cAutoProxy", "cManuProxy"})
        toggled(name, [this] {
            // Switching a radio group toggles two buttons, the old one and the new one, so this
            // may run twice for one choice. It therefore asks the group for its state instead of
            // trusting the sender: 2 is manual, 1 automatic, and 0 what remains.
            setProxyMode(Find<QRadioButton>(QStringLiteral("cManuProxy"))->isChecked()   ? 2
                         : Find<QRadioButton>(QStringLiteral("cAutoProxy"))->isChecked() ? 1
                                                                                          : 0);
        });
    // The two lists exclude each other, but both may be off. Clearing the other box runs that
    // box's handler, which finds itself unchecked and clears nothing in turn, so the pair comes to
    // rest.
    toggled("cUseCountryBlacklist", [this, box] {
        if (box("cUseCountryBlacklist")->isChecked())
            box("cUseCountryWhitelist")->setChecked(false);
        updateDependentControls();
    });
    toggled("cUseCountryWhitelist", [this, box] {
        if (box("cUseCountryWhitelist")->isChecked())
            box("cUseCountryBlacklist")->setChecked(false);
        updateDependentControls();
    });
}

// Duplicates and incomplete albums.
void TSettingsForm::connectDuplicateHandlers()
{
    const auto clicked = [this](const char* name, std::function<void()> f) { onClicked(name, std::move(f)); };
    const auto toggled = [this](const char* name, std::function<void()> f) { onToggled(name, std::move(f)); };
    const auto box = [this](const char* name) { return Find<QCheckBox>(QLatin1String(name)); };
    // Duplicates.
    connect(Find<QListWidget>(QStringLiteral("lbPrioList")), &QListWidget::currentRowChanged, this, [this] { updatePrioButtons(); });
    clicked("btPrioUp", [this] { prioMove(-1); });
    clicked("btPrioDown", [this] { prioMove(1); });
    clicked("btPrioDelete", [this] { prioDelete(); });
    clicked("btPrioNew", [this] { prioNew(); });
    clicked("btPrioDefault", [this] { prioDefault(); });
    toggled("cVerifyBitrate", [this] { updateBitrateControls(); });
    clicked("sbConfigTriggerFrequency", [this] { configureTriggerFrequency(); });
    // The dependent box is disabled but keeps its check mark, so the choice is still there when
    // the main option returns.
    toggled("cOnlyOneTrackPerArtist",
            [box] { box("cOnlyOneTrackPerArtistSampler")->setEnabled(box("cOnlyOneTrackPerArtist")->isChecked()); });
    Find<QComboBox>(QStringLiteral("cbCompareDurationMode"))->installEventFilter(this);
    Find<QLineEdit>(QStringLiteral("sCompareDurationValue"))->installEventFilter(this);
    auto* vbrSlider = Find<QSlider>(QStringLiteral("tbPreferVBR"));
    // Slider, sVBR and sCBR drive one another, and two flags break the circle. While m_vbrGuard is
    // set, a new text in sCBR comes from the read-out and must not move the slider. While
    // m_cbrGuard is set, the user is typing in sCBR and the read-out must not overwrite that text.
    connect(vbrSlider, &QSlider::valueChanged, this, [this] {
        m_vbrGuard = true;
        updateVBRReadout();
        m_vbrGuard = false;
    });
    // A new VBR value keeps the slider where it is and recalculates the CBR value for that
    // position.
    connect(Find<QLineEdit>(QStringLiteral("sVBR")), &QLineEdit::textChanged, this, [this] {
        m_vbrGuard = true;
        updateVBRReadout();
        m_vbrGuard = false;
    });
    connect(Find<QLineEdit>(QStringLiteral("sCBR")), &QLineEdit::textChanged, this, [this, vbrSlider] {
        if (m_vbrGuard)
            return;
        // The slider's handler runs inside setValue(), so the flag has to cover that call. If the
        // two texts yield no position, the slider stays where it is.
        m_cbrGuard = true;
        int position = 0;
        if (PositionForCBR(Find<QLineEdit>(QStringLiteral("sCBR"))->text(), Find<QLineEdit>(QStringLiteral("sVBR"))->text(), position))
            vbrSlider->setValue(position);
        m_cbrGuard = false;
    });
    for (const char* name : {"cuseIncompleteManual", "cuseIncompleteDatabase"})
        toggled(name, [this, box, name] {
            updateIncompleteControls();
            QCheckBox* clickedBox = box(name);
            QCheckBox* other = box(QLatin1String(name) == QLatin1String("cuseIncompleteManual") ? "cuseIncompleteDatabase" : "cuseIncompleteManual");
            // At least one of the two checks stays on: switching off the manual one while the
            // database one is off switches the database one on. That runs this handler again for
            // the other box, which is then checked, so it goes no further.
            if (!clickedBox->isChecked() && !other->isChecked())
                other->setChecked(true);
            m_refreshTreeOnClose = true;
        });
}

// Playback, tree behaviour, fuzzy matching, rules and help.
void TSettingsForm::connectPlaybackHandlers()
{
    const auto clicked = [this](const char* name, std::function<void()> f) { onClicked(name, std::move(f)); };
    const auto toggled = [this](const char* name, std::function<void()> f) { onToggled(name, std::move(f)); };
    const auto box = [this](const char* name) { return Find<QCheckBox>(QLatin1String(name)); };
    // Playback.
    toggled("cUseFX", [box] {
        if (!box("cUseFX")->isChecked())
            box("cCalcBPMImmediately")->setChecked(false);
    });
    toggled("cCalcBPMImmediately", [box] {
        if (box("cCalcBPMImmediately")->isChecked())
            box("cUseFX")->setChecked(true);
    });
    toggled("cUseReplayGain", [box] { box("cUseAlbumGain")->setEnabled(box("cUseReplayGain")->isChecked()); });
    for (const char* name : {"sFadingDuration", "sFadingCropEnd", "sFadingAutoSenseEnd", "sFadingCropBegin"}) {
        auto* e = Find<QLineEdit>(QLatin1String(name));
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            QPalette p = e->palette();
            // Both colours come from the form's palette and not from the edit's own, which may
            // still hold the marking colour. That is how the marking disappears once the value no
            // longer calls for it.
            p.setColor(QPalette::Base, FadingValueMarked(e->text()) ? palette().color(QPalette::ToolTipBase) : palette().color(QPalette::Base));
            e->setPalette(p);
        });
    }
    connect(Find<QSlider>(QStringLiteral("tbFadingAutoSenseLevel")), &QSlider::valueChanged, this, [this](int v) {
        Find<QLabel>(QStringLiteral("lFadingAutoSenseLevel"))->setText(QString::number(v) + QLatin1Char('%'));
        Find<QSlider>(QStringLiteral("tbFadingAutoSenseLevel"))->setToolTip(QString::number(v) + QLatin1Char('%'));
    });
    connect(Find<QSlider>(QStringLiteral("tbPreAmpRG")), &QSlider::valueChanged, this,
            [this] { updatePreAmpReadout(QStringLiteral("tbPreAmpRG"), QStringLiteral("lPreAmpRG")); });
    connect(Find<QSlider>(QStringLiteral("tbPreampNonRG")), &QSlider::valueChanged, this,
            [this] { updatePreAmpReadout(QStringLiteral("tbPreampNonRG"), QStringLiteral("lPreAmpNonRG")); });
    toggled("cHotkeyDefault", [this] { updateHotKeyControls(); });
    for (const char* name : {"rPlay1", "rPlay2", "rPlay3", "rUserdefinedCommandline", "rPlayPrelisten", "rPlayProperties", "rPlayNothing"})
        toggled(name, [this] {
            Find<QLineEdit>(QStringLiteral("sUserDefinedCommandLine"))
                ->setEnabled(Find<QRadioButton>(QStringLiteral("rUserdefinedCommandline"))->isChecked());
        });
    toggled("cUseExtM3u", [this, box] { Find<QComboBox>(QStringLiteral("sM3UFormat"))->setEnabled(box("cUseExtM3u")->isChecked()); });
    toggled("cAutoExpandSearchResult",
            [this, box] { Find<QComboBox>(QStringLiteral("cAutoExpandLevel"))->setEnabled(box("cAutoExpandSearchResult")->isChecked()); });
    for (const char* name : {"cSaveLastTreeStatus", "cRestoreTreeCollapsed", "cRestoreTreeFocuseTopNode", "cReFocusLastTrackInListview",
                             "cAutoReopenPlaylistEditors", "cAutoUndockTabsheets", "cAutoApplyFlexFilter"})
        toggled(name, [this, box, name] {
            // Choosing one of the six dependent options also switches on the main option they
            // need. The main box is excluded by name, as it is in the same loop. Switching the
            // main box off leaves the check marks of the others and just disables them.
            if (QLatin1String(name) != QLatin1String("cSaveLastTreeStatus") && box(name)->isChecked())
                box("cSaveLastTreeStatus")->setChecked(true);
            updateDependentControls();
        });
    // The slider behaviour applies at once, so that the demonstration shows it.
    for (const char* name : {"rTrackBarWMP", "rTrackBarDefault"})
        toggled(name, [this] {
            // A static member, so the choice reaches the other sliders of this class too and takes
            // effect before the settings are saved.
            TMkTrackBar::UseMediaplayerScrollbar = Find<QRadioButton>(QStringLiteral("rTrackBarWMP"))->isChecked();
            Find<QSlider>(QStringLiteral("TrackBarDemo"))->setPageStep(TMkTrackBar::UseMediaplayerScrollbar ? 0 : 25);
        });

    // Fuzzy matching.
    connect(Find<QSlider>(QStringLiteral("SoundExLevel")), &QSlider::valueChanged, this, [this] {
        updateFuzzyTryOut();
        updateFuzzyExamples();
    });
    for (const char* name : {"manedit1", "manedit2"})
        connect(Find<QLineEdit>(QLatin1String(name)), &QLineEdit::textChanged, this, [this] { updateFuzzyTryOut(); });

    // Rules.
    clicked("ToolButtonAutocorrectAdd", [this] { ruleAdd(); });
    clicked("ToolButtonAutocorrectEdit", [this] { ruleEdit(); });
    clicked("ToolButtonAutocorrectDelete", [this] { ruleDelete(); });
    clicked("tbApplyAutoCorrect", [this] { ruleApply(); });
    clicked("tbBackupDictionary", [this] { ruleExport(); });
    clicked("tbRestoreDictionary", [this] { ruleImport(); });

    // Help buttons of the pages.
    for (const char* name : {"sbHelp", "SpeedButton1"})
        clicked(name, [this] { showHelp(); });
    clicked("btnHelpID3", [] { ShowHelpTopic(QStringLiteral("id3v2.htm")); });
}

// ---- dependent controls ---------------------------------------------------------------------

void TSettingsForm::updateDependentControls()
{
    auto* subfolder = Find<QLineEdit>(QStringLiteral("sAlbumMetaDataInSubfolder"));
    const bool sub = Find<QCheckBox>(QStringLiteral("cAlbumMetadataInSubfolder"))->isChecked();
    subfolder->setReadOnly(!sub);
    SetGreyText(subfolder, !sub);
    // Greyed but not locked, because typing in this box is one way to select the format: the
    // handler in connectNamingHandlers() then checks the radio button.
    SetGreyText(Find<QComboBox>(QStringLiteral("cUserDefinedTrackFmtString")),
                !Find<QRadioButton>(QStringLiteral("rUserDefinedTrackFmt"))->isChecked());
    auto* black = Find<QCheckBox>(QStringLiteral("cUseCountryBlacklist"));
    auto* white = Find<QCheckBox>(QStringLiteral("cUseCountryWhitelist"));
    // If both boxes are checked, for instance from stored values, the blacklist wins: the
    // whitelist is cleared here, so the second test below no longer applies.
    if (black->isChecked())
        white->setChecked(false);
    SetGreyText(Find<QLineEdit>(QStringLiteral("sCountryBlacklist")), !black->isChecked());
    if (white->isChecked())
        black->setChecked(false);
    SetGreyText(Find<QLineEdit>(QStringLiteral("sCountryWhitelist")), !white->isChecked());
    const bool save = Find<QCheckBox>(QStringLiteral("cSaveLastTreeStatus"))->isChecked();
    for (const char* name : {"cRestoreTreeCollapsed", "cRestoreTreeFocuseTopNode", "cReFocusLastTrackInListview",
                             "cAutoReopenPlaylistEditors", "cAutoUndockTabsheets", "cAutoApplyFlexFilter"})
        Control(QLatin1String(name))->setEnabled(save);
}

void TSettingsForm::updateResizeControls()
{
    const bool on = Find<QCheckBox>(QStringLiteral("cResize"))->isChecked();
    Control(QStringLiteral("sMaxX"))->setEnabled(on);
    Control(QStringLiteral("sMaxY"))->setEnabled(on);
}

// Whether the two boxes can be seen depends on the current indexes of the format and encoding
// boxes, so the handlers of both call this, also during loading. Hiding a box leaves its check
// mark as it is.
void TSettingsForm::updateID3OptionVisibility()
{
    const int version = Find<QComboBox>(QStringLiteral("cbID3Format"))->currentIndex();
    const int encoding = Find<QComboBox>(QStringLiteral("cbEncoding"))->currentIndex();
    Control(QStringLiteral("cSaveID3V1"))->setVisible(ID3V1BoxVisible(version));
    Control(QStringLiteral("cAutoUTF8"))->setVisible(UTF8BoxVisible(version, encoding));
}

// With the measured check selected, the values for the VBR comparison are locked and the button
// for the trigger frequency opens up, and the other way round. The edits become read-only instead
// of disabled, so their text can still be selected and copied.
void TSettingsForm::updateBitrateControls()
{
    const bool measured = Find<QRadioButton>(QStringLiteral("cVerifyBitrate"))->isChecked();
    Control(QStringLiteral("tbPreferVBR"))->setEnabled(!measured);
    for (const char* name : {"sVBR", "sCBR"}) {
        auto* e = Find<QLineEdit>(QLatin1String(name));
        e->setReadOnly(measured);
        SetGreyText(e, measured);
    }
    Control(QStringLiteral("sbConfigTriggerFrequency"))->setEnabled(measured);
}

// Joining the two checks by AND needs both of them, so the box is enabled only while both are on.
void TSettingsForm::updateIncompleteControls()
{
    Control(QStringLiteral("cuseIncompleteAND"))
        ->setEnabled(Find<QCheckBox>(QStringLiteral("cuseIncompleteManual"))->isChecked() &&
                     Find<QCheckBox>(QStringLiteral("cuseIncompleteDatabase"))->isChecked());
}

void TSettingsForm::updateHotKeyControls()
{
    const bool standard = Find<QCheckBox>(QStringLiteral("cHotkeyDefault"))->isChecked();
    for (const char* name : {"HotKeyPlayPause", "HotKeyStop", "HotKeyNext", "HotKeyPrev", "HotKeyMute", "HotKeyIncreaseVol", "HotKeyDecreaseVol"})
        Control(QLatin1String(name))->setEnabled(!standard);
}

// currentRow() is -1 when nothing is selected, which disables moving and deleting. With four
// entries, row 0 cannot go up and row 3 cannot go down. Adding remains possible with an empty
// list.
void TSettingsForm::updatePrioButtons()
{
    auto* l = Find<QListWidget>(QStringLiteral("lbPrioList"));
    const int row = l->currentRow();
    Control(QStringLiteral("btPrioUp"))->setEnabled(row > 0);
    Control(QStringLiteral("btPrioDown"))->setEnabled(row >= 0 && row < l->count() - 1);
    Control(QStringLiteral("btPrioDelete"))->setEnabled(row >= 0);
    Control(QStringLiteral("btPrioNew"))->setEnabled(true);
}

// Shows the slider's position as text, red below zero and green from zero upwards, and writes the
// matching CBR value. Callers other than the CBR edit set m_vbrGuard first, so that the new text
// does not move the slider back.
void TSettingsForm::updateVBRReadout()
{
    const int p = Find<QSlider>(QStringLiteral("tbPreferVBR"))->value();
    auto* l = Find<QLabel>(QStringLiteral("lPreferVBR"));
    l->setText(VBRReadoutText(p));
    l->setStyleSheet(p < 0 ? QStringLiteral("color: red") : QStringLiteral("color: green"));
    // Skipped while the user types in sCBR; rewriting the edit at that moment would replace the
    // input under the cursor.
    if (!m_cbrGuard)
        Find<QLineEdit>(QStringLiteral("sCBR"))->setText(CBRForVBR(Find<QLineEdit>(QStringLiteral("sVBR"))->text(), p));
}

void TSettingsForm::updatePreAmpReadout(const QString& slider, const QString& label)
{
    const int p = Find<QSlider>(slider)->value();
    auto* l = Find<QLabel>(label);
    l->setText(PreAmpText(p));
    l->setStyleSheet(PreAmpRed(p) ? QStringLiteral("color: red") : QStringLiteral("color: green"));
}

// The names of the controls are put together from the pair's number: pair 2 compares the labels
// Auto21 and Auto22 and switches between imYes2 and imNo2. The labels' shown text is what is
// compared, so changing a caption changes the example.
void TSettingsForm::updateFuzzyExamples()
{
    const int pos = Find<QSlider>(QStringLiteral("SoundExLevel"))->value();
    for (int i = 1; i <= 3; ++i) {
        const QString pair = QStringLiteral("Auto") + QString::number(i);
        const bool match = FuzzyPairMatches(Find<QLabel>(pair + QLatin1Char('1'))->text(), Find<QLabel>(pair + QLatin1Char('2'))->text(), pos);
        Control(QStringLiteral("imYes%1").arg(i))->setVisible(match);
        Control(QStringLiteral("imNo%1").arg(i))->setVisible(!match);
    }
}

// The same comparison as for the fixed examples, but with the user's two texts and the fourth pair
// of pictures.
void TSettingsForm::updateFuzzyTryOut()
{
    const int pos = Find<QSlider>(QStringLiteral("SoundExLevel"))->value();
    const bool match = FuzzyPairMatches(Find<QLineEdit>(QStringLiteral("manedit1"))->text(), Find<QLineEdit>(QStringLiteral("manedit2"))->text(), pos);
    Control(QStringLiteral("imYes4"))->setVisible(match);
    Control(QStringLiteral("imNo4"))->setVisible(!match);
}

// Finds the preview edit that belongs to the box and fills it from the box's current text. A name
// outside the table does nothing.
void TSettingsForm::updatePreview(const QString& combo)
{
    static const char* const kPreviews[][2] = {{"cmb1", "sPrev1"}, {"cmb2", "sPrev2"}, {"cmb3", "sPrev3"}, {"cmb3S", "sPrev3S"}, {"cmb4", "sPrev4"}};
    const TExampleTracks examples = TExampleTracks::Current();
    for (const auto& p : kPreviews) {
        if (combo != QLatin1String(p[0]))
            continue;
        // cmb2 is shown with the compilation track and the other templates with the normal one.
        const TExampleTrack& track = combo == QLatin1String("cmb2") ? examples.Compilation : examples.Normal;
        Find<QLineEdit>(QLatin1String(p[1]))->setText(TExampleTracks::Preview(Find<QComboBox>(combo)->currentText(), track));
    }
}

// Called by the radio buttons, and able to set them as well. A change is marked only if the mode
// differs from the previous one, nothing is being loaded and a mode was known before; -1 means
// there was none, so the first call marks nothing.
void TSettingsForm::setProxyMode(int mode)
{
    if (mode != m_proxyMode && !m_loading && m_proxyMode != -1)
        SetModified(true);
    // Stored before the button is checked below: that sends toggled, whose handler calls this
    // method again, and the inner call must already find the new mode so that it marks no second
    // change.
    m_proxyMode = mode;
    const char* names[] = {"cNoProxy", "cAutoProxy", "cManuProxy"};
    if (mode >= 0 && mode <= 2)
        Find<QRadioButton>(QLatin1String(names[mode]))->setChecked(true);
    // Server and port belong to the manual mode and are open for input in mode 2 alone.
    Control(QStringLiteral("sProxyServer"))->setEnabled(mode == 2);
    Control(QStringLiteral("sProxyPort"))->setEnabled(mode == 2);
}

// Brings an edit into the range that its binding states. The binding keeps its default as text, so
// it is converted to a number first. Without a binding or an edit of that name nothing happens.
void TSettingsForm::clampToUpDown(const QString& edit)
{
    const TSettingBinding* b = FindBindingByControl(edit);
    auto* e = Find<QLineEdit>(edit);
    if (!b || !e)
        return;
    const QString clamped = QString::number(ClampText(e->text(), b->Low, b->High, QString::fromLatin1(b->Default).toInt()));
    // Written only when different, since setText() would otherwise move the cursor for nothing.
    if (clamped != e->text())
        e->setText(clamped);
}

// Splits the memo into lines, has them normalized and joins them again; allowWildcard is handed on
// unchanged.
void TSettingsForm::normalizeRatingMemo(const QString& memo, bool allowWildcard)
{
    auto* m = Find<QPlainTextEdit>(memo);
    const QString normalized = NormalizeRatingOwners(m->toPlainText().split(QLatin1Char('\n')), allowWildcard).join(QLatin1Char('\n'));
    // setPlainText() resets the cursor and the undo history, so an already normalized text is left
    // alone.
    if (normalized != m->toPlainText())
        m->setPlainText(normalized);
}

// ---- page buttons -------------------------------------------------------------------------

void TSettingsForm::changeDiscID()
{
    // The current identifier serves as the preset of the question, and the same variable receives
    // the answer.
    QString token = DiscIDToken();
    if (!InputQuery(Tr("CD-Bezeichner ändern"), Tr("Bitte geben Sie den neuen Bezeichner ein:"), token))
        return;
    if (!AskYesNo(Tr("Dieser Vorgang kann einige Minuten in Anspruch nehmen.\r\n\r\n"
                     "Die betroffenen Alben werden automatisch in den Vorschaumodus gesetzt. Nach der Umstellung ist daher ein "
                     "Übernahmelauf erforderlich.\r\n\r\nMöchten Sie den Bezeichner jetzt ändern?")))
        return;
    try {
        runLibraryOperation(true, [&](TMerge& merge) { merge.ApplyDiscIDToken(token.trimmed()); });
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Changing the disc identifier"), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    m_refreshTreeOnClose = true;
    // The previous state is put back instead of plain false, so that a call during loading would
    // not end the loading state early.
    const bool loading = m_loading;
    m_loading = true;
    // Read back from the library side instead of taken from the input, so the edit shows the
    // identifier in force even if the operation failed.
    Find<QLineEdit>(QStringLiteral("sDiscID"))->setText(DiscIDToken());
    m_loading = loading;
}

// Serves both fonts: listFont chooses the list's edit and size box, otherwise the menu's. The
// dialog opens with the font shown on the page; a size text that is no number leaves the preset's
// size alone.
void TSettingsForm::chooseFont(bool listFont)
{
    auto* name = Find<QLineEdit>(listFont ? QStringLiteral("sFontInt") : QStringLiteral("sFontIntMenu"));
    auto* size = Find<QComboBox>(listFont ? QStringLiteral("cbFontSize") : QStringLiteral("cbFontSizeMenu"));
    QFont preset(name->text());
    bool ok = false;
    const int pt = size->currentText().toInt(&ok);
    if (ok)
        preset.setPointSize(pt);
    const QFont chosen = QFontDialog::getFont(&ok, preset, this);
    if (!ok)
        return;
    // The family is written before the size, because a change of size rebuilds the read-outs from
    // the family edits.
    name->setText(chosen.family());
    const int i = size->findText(QString::number(chosen.pointSize()));
    // The size must be one that the box offers. If it offers 8, 9 and 10 and the user picks 13,
    // the entry 9 is selected.
    size->setCurrentIndex(i >= 0 ? i : size->findText(QStringLiteral("9")));
    // Set explicitly: the edits with the family names are not in kDisplay, so a new family with
    // the same size would not count as a display change by itself.
    SetDisplayModified(true);
}

// Sets the page's display controls to their defaults; the values are not saved here. Colours come
// from the bindings with the colour rule, so a new colour setting is included through its binding,
// while node height, fonts and menu style are set one by one.
void TSettingsForm::restoreDefaultDisplay()
{
    SetDisplayModified(true);
    Find<QSlider>(QStringLiteral("TrackBarNodeHeight"))->setValue(20);
    for (const TSettingBinding& b : SettingBindings())
        if (b.Rule == TBindRule::Colour)
            setShown(b, QString::fromLatin1(b.Default));
    Find<QComboBox>(QStringLiteral("cbFontSize"))->setCurrentIndex(Find<QComboBox>(QStringLiteral("cbFontSize"))->findText(QStringLiteral("9")));
    const QString dialogSize = QString::number(DesignDialogFontSize);
    Find<QComboBox>(QStringLiteral("cbFontSizeMenu"))
        ->setCurrentIndex(Find<QComboBox>(QStringLiteral("cbFontSizeMenu"))->findText(dialogSize));
    Find<QLineEdit>(QStringLiteral("sFontInt"))->setText(GetDefaultFontName());
    Find<QLineEdit>(QStringLiteral("sFontIntMenu"))->setText(GetDefaultFontName());
    // The read-outs come last. Changing the size boxes above may have rebuilt them with the old
    // family, and when the sizes were already the defaults no signal came at all.
    Find<QLineEdit>(QStringLiteral("sFont"))->setText(GetDefaultFontName() + QStringLiteral(", 9"));
    Find<QLineEdit>(QStringLiteral("sFontMenu"))->setText(GetDefaultFontName() + QStringLiteral(", ") + dialogSize);
    auto* style = Find<QComboBox>(QStringLiteral("cMenuStyle"));
    // Found by its data, not by its position, so the order of the entries may change. If no entry
    // carries this value, the first one is taken.
    const int i = style->findData(13);
    style->setCurrentIndex(i >= 0 ? i : 0);
}

// Copies the picture to a temporary file and remembers that file's name. True means m_splashBackup
// names a complete copy. A failed copy clears the name, whereas a missing source picture leaves it
// as it was.
bool TSettingsForm::backupSplashImage(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    const QString backup = CreateTempFileName(QStringLiteral(".jpg"), true);
    // QFile::copy() does not overwrite, so a file that already exists under the temporary name has
    // to go first.
    QFile::remove(backup);
    if (backup.isEmpty() || !QFile::copy(path, backup)) {
        m_splashBackup.clear();
        return false;
    }
    m_splashBackup = backup;
    return true;
}

// Builds the start window without showing it and takes over its picture, so the preview follows
// the same choice of picture as the window itself. The window is gone at the end of the try block;
// the label keeps its own pixmap.
void TSettingsForm::refreshSplashPreview()
{
    TSplashForm::SplashPreviewMode = true;
    try {
        TSplashForm splash(this);
        if (auto* preview = Find<QLabel>(QStringLiteral("ImageSplashPreview")); preview && splash.Image1)
            preview->setPixmap(splash.Image1->pixmap());
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("The start picture's preview"), &e);
    }
    // Reached after a caught exception too, so the static flag does not stay set for later start
    // windows.
    TSplashForm::SplashPreviewMode = false;
}

// Shows the start window modally and waits in a small event loop until it is no longer visible.
// The inner block destroys the window before the flag is reset, so the preview mode covers its
// whole life.
void TSettingsForm::previewSplash()
{
    TSplashForm::SplashPreviewMode = true;
    {
        TSplashForm splash(this);
        splash.setWindowModality(Qt::ApplicationModal);
        // The window lives on the stack, so closing it may hide it but must not delete it.
        splash.setAttribute(Qt::WA_DeleteOnClose, false);
        splash.show();
        while (splash.isVisible())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    TSplashForm::SplashPreviewMode = false;
}

void TSettingsForm::selectSplashImage()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Open;
    q.Caption = Tr("Bild auswählen");
    q.Folder = m_lastSplashDir;
    q.Filter = Tr("Bild-Dateien") + QStringLiteral(" (*.jpg);;") + Tr("Alle Dateien") + QStringLiteral(" (*)");
    const QString file = ChooseFile(q);
    if (file.isEmpty())
        return;
    m_lastSplashDir = QFileInfo(file).path();
    // The name is appended without a separator, so the data folder has to come with one at its
    // end.
    const QString target = GetApplicationDataFolder() + QStringLiteral("start.jpg");
    // The old picture has to be removed first because QFile::copy() refuses an existing target. If
    // that fails, the method ends before anything is copied.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        ShowError(Tr("Datei \"%1\" konnte nicht gelöscht werden.").arg(target));
        return;
    }
    if (!QFile::copy(file, target)) {
        ShowError(Tr("Datei \"%1\" konnte nicht gelöscht werden.").arg(target));
        return;
    }
    // The file is already in place at this point; the flag just tells the dialog that something
    // changed.
    SetModified(true);
    refreshSplashPreview();
}

void TSettingsForm::defaultSplash()
{
    // Only the data folder's copy: the program folder's picture belongs to
    // the installation.
    QFile::remove(GetApplicationDataFolder() + QStringLiteral("start.jpg"));
    refreshSplashPreview();
}

// Moves the data folder at once, not when the dialog is confirmed. The tests come before the move
// and run from cheap to costly: no uncommitted changes, a folder chosen, existing, different from
// the current one and writable. Up to the move itself, each way out leaves folder and page as they
// were.
void TSettingsForm::changeDataFolder()
{
    if (LibraryUncommittedCount() > 0) {
        ShowMessage(Tr("Bitte übernehmen Sie zuerst alle Änderungen, bevor Sie diese Funktion aufrufen."));
        return;
    }
    const QString current = GetApplicationDataFolder();
    const QString folder = ChooseFolder(Tr("Verzeichnis auswählen"), current);
    if (folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir()) {
        ShowError(Tr("Das Verzeichnis \"%1\" existiert nicht.").arg(folder));
        return;
    }
    const TDataFolderMove move = PlanDataFolderMove(folder);
    // From here on the planned folder counts, not the one picked, since the plan may name a
    // different one. The same folder in another spelling of upper and lower case is treated as no
    // change.
    if (move.NewFolder.compare(current, Qt::CaseInsensitive) == 0)
        return;
    if (!FolderWritable(move.NewFolder)) {
        ShowError(Tr("In das Verzeichnis \"%1\" kann nicht geschrieben werden. Das Datenverzeichnis bleibt unverändert.").arg(move.NewFolder));
        return;
    }
    bool keep = false;
    if (move.TargetDatabaseExists) {
        const int answer = MessageBoxQuestion(
            Tr("Es existiert bereits eine Datenbank in diesem Verzeichnis. Möchten Sie die bestehende Datei überschreiben?"),
            TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
        // Yes overwrites the database found there and No keeps it. Any other answer, such as
        // Cancel, ends the method before something is moved.
        if (answer != qbYes && answer != qbNo)
            return;
        keep = answer == qbNo;
    }
    QString error;
    bool moved = false;
    {
        // The block ends the hourglass before a message box appears below.
        THourglass busy;
        moved = MoveDataFolder(move, keep, error);
    }
    if (!moved) {
        ShowError(Tr("Das Datenverzeichnis konnte nicht verschoben werden; es bleibt \"%1\".").arg(current) + QStringLiteral("\r\n") + error);
        return;
    }
    const bool loading = m_loading;
    m_loading = true;
    // Shows the folder now in force, read back after the move; m_loading keeps this from counting
    // as a change by the user.
    Find<QLineEdit>(QStringLiteral("sAppData"))->setText(GetApplicationDataFolder());
    m_loading = loading;
    ShowMessage(Tr("Bitte starten Sie Melomark neu, um alle Änderungen zu aktivieren."));
    m_refreshTreeOnClose = true;
}

void TSettingsForm::selectCacheFolder()
{
    auto* e = Find<QLineEdit>(QStringLiteral("sCacheFolder"));
    const QString folder = ChooseFolder(Tr("Cache-Verzeichnis auswählen"), e->text());
    if (folder.isEmpty())
        return;
    // The edit keeps a slash at the end, while the chosen folder comes without one. Cleaning the
    // old text first makes "C:/Cache/" and "C:/Cache" equal, so choosing the same folder again
    // does not announce a restart.
    if (folder.compare(QDir::cleanPath(e->text()), Qt::CaseInsensitive) != 0)
        ShowMessage(Tr("Die Änderungen werden erst nach einem neuen Programmstart wirksam."));
    e->setText(QFileInfo(folder).absoluteFilePath() + QLatin1Char('/'));
}

void TSettingsForm::updateLastFMBoxes()
{
    const bool configured = IsLastFMConfigured();
    Control(QStringLiteral("cUpdateLastPlayingLastFM"))->setEnabled(configured);
    Control(QStringLiteral("cScrobbleLastFM"))->setEnabled(configured);
}

// Runs in three steps that share one token: fetch it, let the user allow access on the page, then
// exchange it for a session. The session can be obtained only after the user has agreed, which is
// why the question waits in between. Cancel ends without an error message.
void TSettingsForm::configureLastFM()
{
    {
        // The client is destroyed at the end of this block, before the boxes are refreshed from
        // the stored state.
        TLastFM client;
        const QByteArray token = client.GetAuthToken();
        const QString failure = Tr("Es konnte kein Zugang zu last.fm konfiguriert werden. Bitte wiederholen Sie den Vorgang später.");
        if (token.isEmpty()) {
            ShowError(failure + QStringLiteral("\r\n") + client.GetLastErrorText());
        } else if (client.OpenAuthPage(token)) {
            const int answer = MessageBoxQuestion(Tr("Bitte melden Sie sich bei last.fm an und erlauben Sie Melomark den Zugriff.\r\n"
                                                     "Klicken Sie auf OK, sobald Sie die Konfiguration beendet haben."),
                                                  TQuestionKind::Information, {qbOK, qbCancel});
            if (answer == qbOK) {
                if (client.GetSession(token))
                    ShowMessage(Tr("Der Zugang zu last.fm wurde erfolgreich konfiguriert.\r\nAb sofort können Sie die Funktionen von "
                                   "last.fm benutzen!"));
                else
                    ShowError(failure + QStringLiteral("\r\n") + client.GetLastErrorText());
            }
        }
    }
    updateLastFMBoxes();
}

// Moves the selected type by delta places, -1 for up and 1 for down. With nothing selected or a
// target outside the list, just the buttons are refreshed.
void TSettingsForm::prioMove(int delta)
{
    auto* l = Find<QListWidget>(QStringLiteral("lbPrioList"));
    const int row = l->currentRow();
    const int to = row + delta;
    if (row < 0 || to < 0 || to >= l->count()) {
        updatePrioButtons();
        return;
    }
    // takeItem() hands the entry over without deleting it, and insertItem() gives it back to the
    // list. The target index also fits after the removal: moving B in A, B, C down leaves A, C,
    // and inserting at 2 gives A, C, B.
    QListWidgetItem* item = l->takeItem(row);
    l->insertItem(to, item);
    // Taking the entry out moved the selection elsewhere; it is set back so that repeated clicks
    // keep moving the same type.
    l->setCurrentRow(to);
    // Marked by hand, because the list is in kUntracked and its changes reach no handler there.
    SetModified(true);
    updatePrioButtons();
}

void TSettingsForm::prioDelete()
{
    auto* l = Find<QListWidget>(QStringLiteral("lbPrioList"));
    const int row = l->currentRow();
    if (row < 0)
        return;
    // After takeItem() the entry belongs to the caller, so it has to be deleted here.
    delete l->takeItem(row);
    // The selection stays on the same row, now the following entry, or moves to the new last one:
    // deleting row 2 of three entries selects row 1. An empty list gets -1.
    l->setCurrentRow(l->count() == 0 ? -1 : qMin(row, l->count() - 1));
    SetModified(true);
    updatePrioButtons();
}

void TSettingsForm::prioNew()
{
    QString type;
    if (!InputQuery(Tr("Neuer Dateityp"), Tr("Bitte geben Sie einen Dateityp ein, z.B. mp3 oder flac (ohne Sonderzeichen)"), type)) {
        updatePrioButtons();
        return;
    }
    if (!FileTypeAcceptable(type) || type.trimmed().isEmpty()) {
        ShowError(Tr("Ungültiger Dateityp. Verwenden Sie nur die Dateiendung (mp3, flac, ogg etc.)"));
        return;
    }
    auto* l = Find<QListWidget>(QStringLiteral("lbPrioList"));
    // Without a selection, or with the first row selected, the result would be below zero; the new
    // type then goes to the top.
    const int at = qMax(0, l->currentRow() - 1);
    l->insertItem(at, type);
    l->setCurrentRow(at);
    SetModified(true);
    updatePrioButtons();
}

void TSettingsForm::prioDefault()
{
    auto* l = Find<QListWidget>(QStringLiteral("lbPrioList"));
    l->clear();
    l->addItems(DefaultPrioList());
    l->setCurrentRow(0);
    updatePrioButtons();
    SetModified(true);
}

// Opens the form with the values shown on the page, which may not be saved yet. They are replaced
// only if the form was accepted and something in it changed, so confirming without a change marks
// nothing.
void TSettingsForm::configureTriggerFrequency()
{
    std::unique_ptr<TTriggerFrequencySettingsForm> d(CreateMmkForm<TTriggerFrequencySettingsForm>(this));
    TTriggerFrequencyOptions shown;
    shown.Start = Find<QSpinBox>(QStringLiteral("sTriggerFrequencyStart"))->value();
    shown.Duration = Find<QSpinBox>(QStringLiteral("sTriggerFrequencyDuration"))->value();
    // The tolerance is shown on the page as sVerifyBitrateLevel and travels through the form
    // together with start and duration.
    shown.Tolerance = Find<QSpinBox>(QStringLiteral("sVerifyBitrateLevel"))->value();
    d->LoadValues(shown);
    if (d->exec() != QDialog::Accepted || !d->Changed())
        return;
    const TTriggerFrequencyOptions chosen = d->Values();
    Find<QSpinBox>(QStringLiteral("sTriggerFrequencyStart"))->setValue(chosen.Start);
    Find<QSpinBox>(QStringLiteral("sTriggerFrequencyDuration"))->setValue(chosen.Duration);
    Find<QSpinBox>(QStringLiteral("sVerifyBitrateLevel"))->setValue(chosen.Tolerance);
    SetModified(true);
}

#pragma once
// The control-to-setting table of the settings dialog: for every control the
// setting it shows, the store the setting lives in, the rule that turns the
// stored value into what the control shows and back, and its default. The
// dialog loads and saves its pages through this table alone, and
// "mmkcli settings get|set|list" reach the same table, so every setting the
// dialog shows is one the driver reads, and the other way round.
//
// Values are passed as QVariant: what a store holds (bool, int, double,
// text) and what a control shows (a check box's bool, a radio group's or a
// combo box's index, a slider's position, an edit's text, a memo's lines).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TSettings;

enum class TBindStore {
    Model,   // a field of the settings model (TSettings), saved by TSettings::Save
    Program, // a value of the settings store written by the dialog itself
    Library, // a value of the library's registry table (TDBRegistry)
    Secret,  // a service key: the settings store only, masked wherever shown
};

enum class TBindKind {
    Check,  // check box (or a single radio button standing for a flag)
    Radio,  // radio group: Control lists the buttons, the value is the index
    Edit,   // line edit, text
    Number, // line edit that takes digits only, text
    Spin,   // spin box, integer
    Combo,  // combo box, item index
    ComboText, // editable combo box, text
    Slider, // slider position
    Memo,   // one entry per line
    List,   // list box, one entry per row
    HotKey, // key sequence edit
    Colour, // colour box, "#rrggbb"
    Display, // read-only edit changed by a button of its page
};

enum class TBindRule {
    Plain,
    Inverted,      // a check box that shows the negation
    BoolIndex,     // a two-item combo box: item 0 = true
    BoolRadio,     // a two-button group: button 1 = true
    NodeHeight,    // slider 0..100 ↔ factor: round(clamp(f − 0.5, 0, 2.25) × 40); f = pos / 40 + 0.5
    Soundex,       // slider 0..20 ↔ factor −1..1: round(f × 10) + 10; f = (pos − 10) / 10
    Hundredth,     // slider −100..100 ↔ factor: round(f × 100); f = pos / 100
    Tenth,         // slider −100..100 ↔ dB: round(dB × 10); dB = pos / 10
    Seconds,       // seconds in the edit (up-down Low..High) ↔ milliseconds stored
    ListSize,      // save: not a number → 5000, then at least 2000
    PictureSize,   // PictureSizeMin..PictureSizeMax on load and save; a text that is no number keeps the stored value
    UpDown,        // save: clamped into Low..High, Default when not a number
    Integer,       // save: the text as an integer (checked before saving)
    Trimmed,       // save: the trimmed text as an integer, Default when not a number
    Fading,        // save: 0..59999 (checked before saving)
    FontSize,      // combo of sizes: load the equal item (else item 0); save the text, Default when not a number
    MenuStyle,     // combo items carry style numbers
    ID3Format,     // combo index; an ID3 encoding of 3 (UTF-8) shows item 3
    HiddenFalse,   // saved as false while its control is hidden
    TrackForm,     // track-number form: 0 with count, 1 number only, 2 user format
    MultiDisc,     // layout: 0 own subfolder, 1 one folder (disc number), 2 full album name, 3 disc number subfolder
    ArtistSeparator, // 0 standard, 1 performer sort order, 2 user-defined
    MD5,           // 0 tags, 1 MD5 sum (CalcMD5 and CalcMD5Audio)
    QualityMode,   // a group of four; a stored value outside 0..3 keeps the group as designed
    CompareMode,   // 0 automatic, 1 percent, 2 seconds (the radio group and the unit combo)
    CompareValue,  // save: not a number → mode 1 and value 5
    DoubleClick,   // 0..6; outside shows the first button; none checked saves 0
    PrioList,      // the model's list in reverse order
    RatingsIn,     // normalised with the wildcard "*" allowed
    RatingsOut,    // normalised without wildcards
    HotKey,        // a hot key of the model
    Colour,        // a colour number (0x00BBGGRR) ↔ "#rrggbb"
    Language,      // combo: 0 German ("DEU"), 1 English ("ENU")
    LongPath,      // a folder kept with a trailing "/"
    Derived,       // shown only; another binding of the same control saves it
    ActionOnly,    // changed by its page's button at once, never by OK or Apply
    DatabaseCache, // the database cache in MB (its own save step)
};

struct TSettingBinding {
    const char* Key;
    // The control's object name; a radio group lists its buttons, separated by ",".
    const char* Control;
    const char* Page;
    TBindStore Store;
    // Store section of Program, Library and Secret values ("" = the program key).
    const char* Section;
    TBindKind Kind;
    TBindRule Rule;
    // The default as text ("true"/"false", numbers with "."); the value a
    // control shows for a missing setting and the fallback of its save rule.
    const char* Default;
    int Low = 0;
    int High = 0;
    // Controls the dialog builds from the table itself carry their German
    // caption (and the items of a combo box, separated by "|"); designed
    // controls have none.
    const char* Caption = nullptr;
    const char* Items = nullptr;

    QString key() const { return QString::fromLatin1(Key); }
    QStringList controls() const;
    QString firstControl() const { return controls().value(0); }
    bool secret() const { return Store == TBindStore::Secret; }
    // Saved by OK and Apply through this binding.
    bool savedByPages() const;
};

const QList<TSettingBinding>& SettingBindings();
// By setting key (ignoring case) or by control name; nullptr when unknown.
const TSettingBinding* FindBinding(const QString& key);
const TSettingBinding* FindBindingByControl(const QString& control);
// Every key the table names, in table order.
QStringList SettingBindingKeys();

// Control name → shown value of every binding (its first control's name;
// a radio group and a special control are named by their first button).
using TShownValues = QHash<QString, QVariant>;

// The stored value of a binding: the model's field, or the store's value
// (the default when missing). Never raises.
QVariant StoredValue(const TSettingBinding& b, const TSettings& model);
// The stored value as the driver prints it ("True"/"False", numbers, text);
// a secret in clear.
QString StoredText(const TSettingBinding& b, const TSettings& model);
// Writes a value given as text: a model field (the caller saves the model),
// else the store at once. Raises for a text that is no value of the kind.
void SetStoredText(const TSettingBinding& b, TSettings& model, const QString& text);

// Load: every binding's shown value from the model and the stores.
TShownValues LoadShownValues(const TSettings& model);
QVariant ShownFromStored(const TSettingBinding& b, const TSettings& model);

// Save: the shown values into the model's fields, and the store writes the
// dialog does itself (Program, Library, Secret) as a list to run once the
// checks have passed. hiddenControls names the controls that are hidden
// (their HiddenFalse values save false).
struct TStoreWrite {
    const TSettingBinding* Binding = nullptr;
    QVariant Value;
};
QList<TStoreWrite> ApplyShownValues(const TShownValues& shown, TSettings& model, const QStringList& hiddenControls = {});
// Runs the store writes (secrets through the service-key store; keys of the
// model that its save leaves alone through the model); raises with the first
// failure after trying all.
void RunStoreWrites(const QList<TStoreWrite>& writes, TSettings* model);

// What a control shows as text for lists and dumps; secrets as "***".
QString ShownText(const TSettingBinding& b, const QVariant& shown);

// The stored choices of the editing tools' dialogs: what an empty store
// answers, and that what a dialog stores comes back as it was.
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "editing/CleanUpTitlesOptions.h"
#include "editing/CleanTitles.h"
#include "editing/RegexSearchOptions.h"
#include "editing/RenumTracksOptions.h"
#include "editing/TagModifyOptions.h"
#include "editing/UnifyWordingOptions.h"

#include <gtest/gtest.h>

namespace {

// Removes values from the library's settings and from the settings store
// that mirrors them.
void ClearLibraryValues(const QString& section, const QStringList& names)
{
    // The delete looks for the row by its normalised section and upper-case name, so sortby1 is
    // searched as SORTBY1. Both stores are cleared for each name, because a value left in either
    // one could pass for a default in the next Load.
    for (const QString& name : names) {
        GlobalConnection->Execute(QStringLiteral("delete from registry where regkey = '%1' and regname = '%2'")
                                      .arg(TDBRegistry::NormalizeSection(section), name.toUpper()));
        // Takes section and name as the caller wrote them, unlike the delete above.
        RegistryDeleteValue(section, name);
    }
}

// These two tests hand the section to Load and Save themselves and open no database connection.
// The other three call Load and Save without a section.
const QString kUnifySection = QStringLiteral("Storage/UnifyWordingForm");
const QString kCleanSection = QStringLiteral("Storage/CleanUpTitlesForm");

} // namespace

TEST(EditingToolOptions, UnifyWordingDefaultsAndRoundTrip)
{
    // The whole section goes first, so that values left by an earlier run cannot pass for
    // defaults.
    RegistryDeleteKey(kUnifySection);
    const TUnifyWordingOptions d = TUnifyWordingOptions::Load(kUnifySection);
    EXPECT_EQ(d.ConvertMode, 4);
    EXPECT_EQ(d.ConvertExecMode, 0);
    // The flags are compared by position: indexes 0 to 2 on, the rest off. Eight initialisers
    // compile only while Count is at least 8, and a field added at the end would be expected off.
    const std::array<bool, TWordingFields::Count> firstThree{true, true, true, false, false, false, false, false};
    EXPECT_EQ(d.Fields.On, firstThree);

    // Known modes come back; others read and store as the defaults.
    const struct {
        // mode and exec are what gets saved, modeBack and execBack what must be read. In {0, 4, 4,
        // 0} both saved numbers are unknown, so mode 0 comes back as 4 and exec 4 as 0.
        int mode, exec;
        int modeBack, execBack;
    } cases[] = {{1, 3, 1, 3}, {3, 1, 3, 1}, {0, 4, 4, 0}, {7, -1, 4, 0}};
    for (const auto& c : cases) {
        TUnifyWordingOptions o;
        o.ConvertMode = c.mode;
        o.ConvertExecMode = c.exec;
        // Indexes 1, 3, 5 and 7 are on. This differs from the default first three, so a Load that
        // ignored the stored flags would fail below.
        o.Fields.On = {false, true, false, true, false, true, false, true};
        o.Save(kUnifySection);
        const TUnifyWordingOptions back = TUnifyWordingOptions::Load(kUnifySection);
        EXPECT_EQ(back.ConvertMode, c.modeBack) << c.mode;
        EXPECT_EQ(back.ConvertExecMode, c.execBack) << c.exec;
        EXPECT_EQ(back.Fields.On, o.Fields.On);
        // Reads the stored number without going through Load. It shows that Save itself replaces
        // an unknown mode: after saving 7 the store holds 4. The fallback 0 equals no expected
        // mode, so a missing value fails too.
        EXPECT_EQ(RegistryReadIntegerDefault(kUnifySection, QStringLiteral("ConvertMode"), 0), c.modeBack);
    }
    // The fallback is the opposite of the expected answer in both lines, so a value that was never
    // written cannot pass. The values come from the last round, but all rounds store the same
    // flags.
    EXPECT_FALSE(RegistryReadBoolDefault(kUnifySection, QStringLiteral("CCRemixartist"), true));
    EXPECT_TRUE(RegistryReadBoolDefault(kUnifySection, QStringLiteral("CCGenre"), false));
    RegistryDeleteKey(kUnifySection);
}

TEST(EditingToolOptions, CleanUpTitlesDefaultsAndRoundTrip)
{
    RegistryDeleteKey(kCleanSection);
    const TCleanUpTitlesOptions d = TCleanUpTitlesOptions::Load(kCleanSection);
    EXPECT_TRUE(d.Fields.On[TWordingFields::Title]);
    EXPECT_FALSE(d.Fields.On[TWordingFields::Genre]);
    // Member pointers let one table drive both the check of the defaults and the loop that flips
    // each switch.
    const struct {
        bool TCleanUpTitlesOptions::*field;
        bool def;
    } switches[] = {
        {&TCleanUpTitlesOptions::DoubleBlanks, true}, {&TCleanUpTitlesOptions::Brackets, true},
        {&TCleanUpTitlesOptions::TextInBrackets, true}, {&TCleanUpTitlesOptions::Special, true},
        {&TCleanUpTitlesOptions::LeadingSpecial, true}, {&TCleanUpTitlesOptions::TrailingSpecial, true},
        {&TCleanUpTitlesOptions::Url, true}, {&TCleanUpTitlesOptions::MkCheckSum, false},
    };
    for (const auto& s : switches)
        EXPECT_EQ(d.*s.field, s.def);
    EXPECT_EQ(d.LeadingSpecialChars, TCleanTitels::DefaultLeadingChars());
    EXPECT_EQ(d.TrailingSpecialChars, TCleanTitels::DefaultTrailingChars());
    EXPECT_EQ(d.SpecialChars, TCleanTitels::DefaultSpecialChars());

    // Each switch flipped alone comes back flipped, the others as stored.
    for (const auto& s : switches) {
        // A newly built object, not a loaded one. The other seven switches are expected back at
        // their table defaults, so the values a new object starts with must agree with what Load
        // answers for an empty section.
        TCleanUpTitlesOptions o;
        o.*s.field = !s.def;
        o.Fields.On[TWordingFields::Artist] = false;
        o.LeadingSpecialChars = QStringLiteral("-");
        // An empty list is a choice of its own. A Load that took empty text for a missing value
        // would answer the default characters, and the check below would fail.
        o.TrailingSpecialChars = QString();
        o.SpecialChars = QStringLiteral("#*");
        o.Save(kCleanSection);
        const TCleanUpTitlesOptions back = TCleanUpTitlesOptions::Load(kCleanSection);
        // Both loops bind references into the same array, so equal addresses mean the same switch.
        // With copies the addresses would differ and the flipped switch would be expected at its
        // default.
        for (const auto& t : switches)
            EXPECT_EQ(back.*t.field, &t == &s ? !t.def : t.def);
        EXPECT_FALSE(back.Fields.On[TWordingFields::Artist]);
        EXPECT_EQ(back.LeadingSpecialChars, QStringLiteral("-"));
        EXPECT_EQ(back.TrailingSpecialChars, QString());
        EXPECT_EQ(back.SpecialChars, QStringLiteral("#*"));
    }
    RegistryDeleteKey(kCleanSection);
}

TEST(EditingToolOptions, TagModifyDefaultsAndRoundTrip)
{
    // ClearLibraryValues works on GlobalConnection, so the test must stop here if the library does
    // not open.
    ASSERT_TRUE(OpenConnection());
    const QString section = QStringLiteral("Settings\\ModifyTags");
    // Load and Save name no section or values here, so this list has to match what they store. A
    // value missing from it would survive the clearing and spoil the check of the defaults.
    const QStringList names{"SourceField", "TargetField", "SourceOptionID", "TargetOption", "ReplaceSource", "UsePart", "ReplaceSeparator"};
    ClearLibraryValues(section, names);
    const TTagModifyStoredOptions d = TTagModifyStoredOptions::Load();
    EXPECT_EQ(d.SourceField, 2);
    EXPECT_EQ(d.TargetField, 3);
    EXPECT_EQ(d.PresetId, 1);
    EXPECT_EQ(d.TargetOption, 0);
    EXPECT_TRUE(d.ReplaceSource);
    EXPECT_FALSE(d.UsePart.has_value()); // the dialog keeps the preset's choice
    EXPECT_EQ(d.ReplaceSeparator, QStringLiteral(" "));

    // The third case saves with no choice for UsePart and an unknown target option 9. It comes
    // back as a definite false and as 0, so after any Save the optional is filled.
    const struct {
        std::optional<bool> usePart;
        int targetOption;
        bool usePartBack;
        int targetBack;
    } cases[] = {{true, 3, true, 3}, {false, 4, false, 4}, {std::nullopt, 9, false, 0}};
    for (const auto& c : cases) {
        TTagModifyStoredOptions o;
        // 12, 13 and 0 differ from the defaults 2, 3 and 1, so defaults cannot pass for stored
        // values.
        o.SourceField = 12;
        o.TargetField = 13;
        o.PresetId = 0;
        o.TargetOption = c.targetOption;
        o.ReplaceSource = false;
        o.UsePart = c.usePart;
        o.ReplaceSeparator = QStringLiteral(" / ");
        o.Save();
        const TTagModifyStoredOptions back = TTagModifyStoredOptions::Load();
        EXPECT_EQ(back.SourceField, 12);
        EXPECT_EQ(back.TargetField, 13);
        EXPECT_EQ(back.PresetId, 0);
        EXPECT_EQ(back.TargetOption, c.targetBack);
        EXPECT_FALSE(back.ReplaceSource);
        // Must be an ASSERT: reading an empty optional in the next line would be undefined
        // behaviour.
        ASSERT_TRUE(back.UsePart.has_value());
        EXPECT_EQ(*back.UsePart, c.usePartBack);
        EXPECT_EQ(back.ReplaceSeparator, QStringLiteral(" / "));
        // The fallback -1 tells a stored 0 from a missing value, and the name shows where PresetId
        // is kept.
        EXPECT_EQ(TDBRegistry::ReadDBInteger(section, QStringLiteral("SourceOptionID"), -1), 0);
    }
    ClearLibraryValues(section, names);
}

TEST(EditingToolOptions, RenumTracksDefaultsAndRoundTrip)
{
    ASSERT_TRUE(OpenConnection());
    const QString section = QStringLiteral("Settings\\Renum");
    const QStringList names{"StartNumber", "sortby1", "sortby2", "sortby3", "direction1", "direction2", "direction3"};
    ClearLibraryValues(section, names);
    const TRenumTracksOptions d = TRenumTracksOptions::Load();
    EXPECT_EQ(d.StartNumber, QStringLiteral("1"));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(d.SortBy, (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(d.Direction, (std::array<int, 3>{0, 0, 0}));

    TRenumTracksOptions o;
    o.StartNumber = QStringLiteral("101");
    // The -1 in the second slot must survive as it is and not turn into that slot's default 1.
    o.SortBy = {4, -1, 0};
    o.Direction = {1, 0, 1};
    o.Save();
    const TRenumTracksOptions back = TRenumTracksOptions::Load();
    EXPECT_EQ(back.StartNumber, QStringLiteral("101"));
    EXPECT_EQ(back.SortBy, o.SortBy);
    EXPECT_EQ(back.Direction, o.Direction);
    // Only 1 is descending.
    TDBRegistry::WriteInteger(section, QStringLiteral("direction2"), 2);
    // The names count from 1 and the array from 0, so direction2 is index 1. The 2 was written
    // past Save, so it is Load that turns it into 0.
    EXPECT_EQ(TRenumTracksOptions::Load().Direction[1], 0);
    ClearLibraryValues(section, names);
}

TEST(EditingToolOptions, RegexSearchDefaultsAndRoundTrip)
{
    ASSERT_TRUE(OpenConnection());
    const QString section = QStringLiteral("Settings");
    const QStringList names{"RegexSearchField", "MRUReplace", "RegexSearchGlobal"};
    // Deletes just the three named values, so anything else in the Settings section stays.
    ClearLibraryValues(section, names);
    const TRegexSearchOptions d = TRegexSearchOptions::Load();
    EXPECT_EQ(d.Field, 0);
    EXPECT_FALSE(d.Replace);
    EXPECT_FALSE(d.Global);

    // replace and global are opposite in both rows, so a mix-up of the two would show.
    const struct {
        int field;
        bool replace, global;
    } cases[] = {{7, true, false}, {2, false, true}};
    for (const auto& c : cases) {
        TRegexSearchOptions o;
        o.Field = c.field;
        o.Replace = c.replace;
        o.Global = c.global;
        o.Save();
        const TRegexSearchOptions back = TRegexSearchOptions::Load();
        EXPECT_EQ(back.Field, c.field);
        EXPECT_EQ(back.Replace, c.replace);
        EXPECT_EQ(back.Global, c.global);
        // The fallback is the negated value, so this passes only if the flag was really stored.
        EXPECT_EQ(TDBRegistry::ReadDBBool(section, QStringLiteral("RegexSearchGlobal"), !c.global), c.global);
    }
    ClearLibraryValues(section, names);
}

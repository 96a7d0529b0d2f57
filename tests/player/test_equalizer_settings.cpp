// Equalizer labels and slider scales, the stored current equalizer, named
// presets, and the configuration table checked before it is applied.
#include "PlayerFixture.h"

#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "player/EqualizerSettings.h"

namespace {

// Tests the equalizer in two groups: pure conversions between labels, slider positions and gains,
// which need no player, and the storing of settings, which needs a player and an open library.
// This fixture supplies both for the second group. There the values travel from the player into
// the registry table and back into a player, or from text fields through a parsed band table into
// the player. The connection is opened after the base fixture is set up and freed after it is torn
// down, so the player's teardown still finds it.
class EqFixture : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        ASSERT_TRUE(OpenConnection());
    }
    void TearDown() override
    {
        PlayerFixture::TearDown();
        FreeGlobalConnection();
    }
};

} // namespace

TEST(EqualizerMath, BandLabelsOfTheDefaultCentres)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    QStringList labels;
    // The list is joined into one string, so a wrong label, a missing band and a changed order all
    // fail the same comparison. The German locale gives the comma in 1,6kHz.
    for (int c : eq::DefaultCentres)
        labels << eq::BandLabel(c, de);
    EXPECT_EQ(labels.join(QLatin1Char(' ')),
              QStringLiteral("25Hz 40Hz 63Hz 100Hz 160Hz 250Hz 400Hz 630Hz 1kHz 1,6kHz 2,5kHz 4kHz 6,3kHz 10kHz 16kHz"));
    EXPECT_EQ(eq::BandLabel(2500, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("2.5kHz"));
    EXPECT_EQ(eq::BandLabel(999, de), QStringLiteral("999Hz"));
    // 999.7 lies above 999, so it is divided first and 0.9997 is then rounded to 1; rounding in Hz
    // would have given 1000Hz.
    EXPECT_EQ(eq::BandLabel(999.7, de), QStringLiteral("1kHz")) << "above 999 counts in kHz";
}

TEST(EqualizerMath, SliderScales)
{
    const struct {
        float db;
        // The slider runs upside down in tenths of a decibel: 2.5 dB becomes -25. A gain of -0.04
        // dB would be 0.4 of a step and rounds to 0.
        int pos;
    } bands[] = {{0, 0}, {15, -150}, {-15, 150}, {2.5f, -25}, {-0.04f, 0}};
    for (const auto& c : bands) {
        EXPECT_EQ(eq::GainToSlider(c.db), c.pos) << c.db;
    }
    EXPECT_FLOAT_EQ(eq::SliderToGain(-25), 2.5f);
    const struct {
        int pos;
        int x;
        float mix;
    } reverb[] = {{200, 0, 0}, {180, 2, -0.96f}, {0, 20, -96}, {110, 9, -19.44f}};
    for (const auto& c : reverb) {
        EXPECT_EQ(eq::ReverbSliderValue(c.pos), c.x) << c.pos;
        EXPECT_EQ(eq::ReverbMixToSlider(c.mix), c.pos) << c.mix;
    }
}

TEST_F(EqFixture, TheCurrentEqualizerSurvivesARestart)
{
    P().SetEQGain(4, 6.5f);
    P().SetEQCenter(2, 70);
    P().SetEQBandwidth(2, 4.5f);
    P().SetReverb(eq::ReverbSliderValue(180));
    eq::SaveCurrent(P(), QStringLiteral("Rock"));
    // The player and its devices are destroyed, so the next P() yields a new player and the values
    // expected below can come only from what SaveCurrent stored.
    m_player.reset();
    mmkaudio::FreeAllOutputDevices();

    EXPECT_EQ(eq::LoadCurrent(P()), QStringLiteral("Rock"));
    EXPECT_FLOAT_EQ(P().GetEQGain(4), 6.5f);
    EXPECT_FLOAT_EQ(P().GetEQCenter(2), 70.0f);
    EXPECT_FLOAT_EQ(P().GetEQBandwidth(2), 4.5f);
    EXPECT_EQ(eq::ReverbMixToSlider(P().ReverbMix), 180) << "the slider comes back to 180";
    // What was loaded reached the effects.
    const QString f = Wav(QStringLiteral("a.wav"), 2.0, ptest::Constant(0.1f));
    // The band is read after playback has started, which shows that the loaded gain reached the
    // effect itself and not just the player's own fields.
    P().Play(f, 0, 0, -100);
    float gain, octaves, centre;
    P().AppliedEQBand(4, gain, octaves, centre);
    EXPECT_FLOAT_EQ(gain, 6.5f);
}

TEST_F(EqFixture, PresetsAreStoredCutAndRestoredWithDefaults)
{
    const QString longName(100, QLatin1Char('x'));
    P().SetEQGain(0, -3.25f);
    P().SetEQCenter(14, 15000);
    // The returned name is the one actually used for the keys. A name of 100 characters is cut to
    // 80, so reading the preset with the uncut name would look for other keys.
    const QString stored = eq::SavePreset(P(), longName);
    EXPECT_EQ(stored.size(), 80);
    EXPECT_EQ(TDBRegistry::ReadDBString(QStringLiteral("EQUALIZER"), stored + QStringLiteral("-00"), QString()), stored);
    // Gains are stored as whole thousandths of a decibel, so -3.25 becomes -3250 and keeps its
    // fraction in an integer field.
    EXPECT_EQ(TDBRegistry::ReadDBInteger(QStringLiteral("EQUALIZER"), stored + QStringLiteral("-GN0"), 0), -3250);
    EXPECT_EQ(TDBRegistry::ReadDBInteger(QStringLiteral("EQUALIZER"), stored + QStringLiteral("-Count"), 0), 15);
    EXPECT_TRUE(eq::SavePreset(P(), QString()).isEmpty());

    eq::Reset(P());
    EXPECT_FLOAT_EQ(P().GetEQGain(0), 0.0f);
    EXPECT_FLOAT_EQ(P().GetEQCenter(14), 15000.0f) << "reset keeps the centres";
    eq::LoadPreset(P(), stored);
    EXPECT_FLOAT_EQ(P().GetEQGain(0), -3.25f);
    EXPECT_FLOAT_EQ(P().GetEQCenter(14), 15000.0f);

    // A preset holding only a centre takes the defaults for the rest.
    TDBRegistry::WriteDBString(QStringLiteral("EQUALIZER"), QStringLiteral("Thin-00"), QStringLiteral("Thin"));
    // Centres are stored in plain Hz without a factor, unlike the gains: 120 comes back as 120.0.
    TDBRegistry::WriteDBInteger(QStringLiteral("EQUALIZER"), QStringLiteral("Thin-FQ3"), 120);
    eq::LoadPreset(P(), QStringLiteral("Thin"));
    EXPECT_FLOAT_EQ(P().GetEQCenter(3), 120.0f);
    // The player still had 15000 here from the preset before. Getting 16000 shows that a missing
    // key sets the default instead of leaving the old value.
    EXPECT_FLOAT_EQ(P().GetEQCenter(14), 16000.0f);
    EXPECT_FLOAT_EQ(P().GetEQBandwidth(3), 8.0f);
    EXPECT_FLOAT_EQ(P().GetEQGain(0), 0.0f);
}

TEST_F(EqFixture, TheBandTableIsCheckedWholeBeforeAnyBandChanges)
{
    const eq::TBandTable before = eq::ReadBandTable(P());
    QStringList centres, widths;
    for (int i = 0; i < eq::BandCount; ++i) {
        // Each centre is one above its default, such as 26 for 25, so an applied table can be told
        // from an untouched one.
        centres << QString::number(eq::DefaultCentres[i] + 1);
        widths << QStringLiteral("6");
    }
    const struct {
        const char* what;
        // Fields are numbered in pairs, band by band: even numbers are centres, odd ones
        // bandwidths, and field / 2 is the band. Field 10 is the centre of band 5, field 29 the
        // bandwidth of band 14.
        int field;
        QString text;
    } bad[] = {{"empty centre", 10, QString()}, {"letters in a bandwidth", 29, QStringLiteral("abc")},
               {"decimal centre", 0, QStringLiteral("2.5")}};
    for (const auto& c : bad) {
        QStringList cs = centres, ws = widths;
        (c.field % 2 == 0 ? cs : ws)[c.field / 2] = c.text;
        eq::TBandTable t;
        // Starts at a value that no case expects, so the parser has to write the field number
        // itself.
        int field = -2;
        QString msg;
        EXPECT_FALSE(eq::ParseBandTable(cs, ws, t, field, msg)) << c.what;
        EXPECT_EQ(field, c.field) << c.what;
        EXPECT_FALSE(msg.isEmpty());
        const eq::TBandTable now = eq::ReadBandTable(P());
        EXPECT_TRUE(std::equal(std::begin(now.Centre), std::end(now.Centre), std::begin(before.Centre))) << c.what;
    }
    // Parsing accepts 30000 because it is a whole number; the limit of 22050 takes effect only
    // when the table is applied.
    centres[5] = QStringLiteral("30000");
    eq::TBandTable t;
    int field = 0;
    QString msg;
    ASSERT_TRUE(eq::ParseBandTable(centres, widths, t, field, msg));
    eq::ApplyBandTable(P(), t);
    const eq::TBandTable now = eq::ReadBandTable(P());
    EXPECT_EQ(now.Centre[5], 22050) << "the player limits the centre";
    EXPECT_EQ(now.Centre[0], 26);
    EXPECT_EQ(now.Bandwidth[14], 6);
    const eq::TBandTable def = eq::DefaultBandTable();
    EXPECT_EQ(def.Centre[8], 1000);
    EXPECT_EQ(def.Bandwidth[0], 8);
}

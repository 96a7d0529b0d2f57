#include "loudprobe/GainAnalysis.h"

#include <algorithm>
#include <cmath>

namespace loudprobe {

namespace {

constexpr double kPinkReference = 64.82;   // gain of pink noise at the 89-dB reference
constexpr double kStepsPerDb = 100.0;
constexpr long kBlockMs = 50;
// Keeps the filter state away from subnormal numbers after digital silence,
// which would slow the filters down by orders of magnitude; the offset lies
// some 300 dB below the quietest 16-bit sample.
constexpr double kAntiDenormal = 1e-10;

} // namespace

// The equal-loudness filter of one sample rate: the 10th-order Yule-Walk
// approximation of the inverted equal-loudness curve and the 2nd-order
// Butterworth high-pass at 150 Hz. b are the feed-forward, a the feedback
// coefficients (a[0] = 1).
struct TFilterCoefficients {
    long rate;
    double yuleB[11];
    double yuleA[11];
    double butterB[3];
    double butterA[3];
};

namespace {

// Filter coefficients as published with the ReplayGain 1.0 proposal (David
// Robinson, 2001: "Equal loudness filter" and the coefficient table
// published at replaygain.org), one row per sample rate of that table. They are data of the published definition, reproduced as numbers.
const TFilterCoefficients kTable[] = {
    {48000,
     {0.03857599435200, -0.02160367184185, -0.00123395316851, -0.00009291677959, -0.01655260341619, 0.02161526843274,
      -0.02074045215285, 0.00594298065125, 0.00306428023191, 0.00012025322027, 0.00288463683916},
     {1.00000000000000, -3.84664617118067, 7.81501653005538, -11.34170355132042, 13.05504219327545, -12.28759895145294,
      9.48293806319790, -5.87257861775999, 2.75465861874613, -0.86984376593551, 0.13919314567432},
     {0.98621192462708, -1.97242384925416, 0.98621192462708},
     {1.00000000000000, -1.97223372919527, 0.97261396931306}},
    {44100,
     {0.05418656406430, -0.02911007808948, -0.00848709379851, -0.00851165645469, -0.00834990904936, 0.02245293253339,
      -0.02596338512915, 0.01624864962975, -0.00240879051584, 0.00674613682247, -0.00187763777362},
     {1.00000000000000, -3.47845948550071, 6.36317777566148, -8.54751527471874, 9.47693607801280, -8.81498681370155,
      6.85401540936998, -4.39470996079559, 2.19611684890774, -0.75104302451432, 0.13149317958808},
     {0.98500175787242, -1.97000351574484, 0.98500175787242},
     {1.00000000000000, -1.96977855582618, 0.97022847566350}},
    {32000,
     {0.15457299681924, -0.09331049056315, -0.06247880153653, 0.02163541888798, -0.05588393329856, 0.04781476674921,
      0.00222312597743, 0.03174092540049, -0.01390589421898, 0.00651420667831, -0.00881362733839},
     {1.00000000000000, -2.37898834973084, 2.84868151156327, -2.64577170229825, 2.23697657451713, -1.67148153367602,
      1.00595954808547, -0.45953458054983, 0.16378164858596, -0.05032077717131, 0.02347897407020},
     {0.97938932735214, -1.95877865470428, 0.97938932735214},
     {1.00000000000000, -1.95835380975398, 0.95920349965459}},
    {24000,
     {0.30296907319327, -0.22613988682123, -0.08587323730772, 0.03282930172664, -0.00915702933434, -0.02364141202522,
      -0.00584456039913, 0.06276101321749, -0.00000828086748, 0.00205861885564, -0.02950134983287},
     {1.00000000000000, -1.61273165137247, 1.07977492259970, -0.25656257754070, -0.16276719120440, -0.22638893773906,
      0.39120800788284, -0.22138138954925, 0.04500235387352, 0.02005851806501, 0.00302439095741},
     {0.97531843204928, -1.95063686409857, 0.97531843204928},
     {1.00000000000000, -1.95002759149878, 0.95124613669835}},
    {22050,
     {0.33642304856132, -0.25572241425570, -0.11828570177555, 0.11921148675203, -0.07834489609479, -0.00469977914380,
      -0.00589500224440, 0.05724228140351, 0.00832043980773, -0.01635381384540, -0.01760176568150},
     {1.00000000000000, -1.49858979367799, 0.87350271418188, 0.12205022308084, -0.80774944671438, 0.47854794562326,
      -0.12453458140019, -0.04067510197014, 0.08333755284107, -0.04237348025746, 0.02977207319925},
     {0.97316523498161, -1.94633046996323, 0.97316523498161},
     {1.00000000000000, -1.94561023566527, 0.94705070426118}},
    {16000,
     {0.44915256608450, -0.14351757464547, -0.22784394429749, -0.01419140100551, 0.04078262797139, -0.12398163381748,
      0.04097565135648, 0.10478503600251, -0.01863887810927, -0.03193428438915, 0.00541907748707},
     {1.00000000000000, -0.62820619233671, 0.29661783706366, -0.37256372942400, 0.00213767857124, -0.42029820170918,
      0.22199650564824, 0.00613424350682, 0.06747620744683, 0.05784820375801, 0.03222754072173},
     {0.96454515552826, -1.92909031105652, 0.96454515552826},
     {1.00000000000000, -1.92783286977036, 0.93034775234268}},
    {12000,
     {0.56619470757641, -0.75464456939302, 0.16242137742230, 0.16744243493672, -0.18901604199609, 0.30931782841830,
      -0.27562961986224, 0.00647310677246, 0.08647503780351, -0.03788984554840, -0.00588215443421},
     {1.00000000000000, -1.04800335126349, 0.29156311971249, -0.26806001042947, 0.00819999645858, 0.45054734505008,
      -0.33032403314006, 0.06739368333110, -0.04784254229033, 0.01639907836189, 0.01807364323573},
     {0.96009142950541, -1.92018285901082, 0.96009142950541},
     {1.00000000000000, -1.91858953033784, 0.92177618768381}},
    {11025,
     {0.58100494960553, -0.53174909058578, -0.14289799034253, 0.17520704835522, 0.02377945217615, 0.15558449135573,
      -0.25344790059353, 0.01628462406333, 0.06920467763959, -0.03721611395801, -0.00749618797172},
     {1.00000000000000, -0.51035327095184, -0.31863563325245, -0.20256413484477, 0.14728154134330, 0.38952639978999,
      -0.23313271880868, -0.05246019024463, -0.02505961724053, 0.02442357316099, 0.01818801111503},
     {0.95856916599601, -1.91713833199203, 0.95856916599601},
     {1.00000000000000, -1.91542108074780, 0.91885558323625}},
    {8000,
     {0.53648789255105, -0.42163034350696, -0.00275953611929, 0.04267842219415, -0.10214864179676, 0.14590772289388,
      -0.02459864859345, -0.11202315195388, -0.04060034127000, 0.04788665548180, -0.02217936801134},
     {1.00000000000000, -0.25049871956020, -0.43193942311114, -0.03424681017675, -0.04678328784242, 0.26408300200955,
      0.15113130533216, -0.17556493366449, -0.18823009262115, 0.05477720428674, 0.04704409688120},
     {0.94597685600279, -1.89195371200558, 0.94597685600279},
     {1.00000000000000, -1.88903307939452, 0.89487434461664}},
};

constexpr std::size_t kYuleOrder = 10;
constexpr std::size_t kButterOrder = 2;

} // namespace

double GainFromHistogram(const TGainHistogram& histogram)
{
    std::uint64_t blocks = 0;
    for (std::uint32_t n : histogram)
        blocks += n;
    if (blocks == 0)
        return GAIN_NOT_ENOUGH_SAMPLES;
    // The loudest 5 % of the blocks (rounded up) may lie above the level.
    // Counted in integers: 1 - 0.95 in binary floating point is a hair above
    // 0.05 and would allow one block more whenever the count is a multiple
    // of 20.
    std::int64_t above = std::int64_t((blocks * 5 + 99) / 100);
    std::size_t level = histogram.size();
    while (level > 0) {
        --level;
        above -= std::int64_t(histogram[level]);
        if (above <= 0)
            break;
    }
    return kPinkReference - double(level) / kStepsPerDb;
}

TGainAnalysis::TGainAnalysis()
    : m_title(kGainHistogramSize, 0), m_album(kGainHistogramSize, 0)
{
}

bool TGainAnalysis::InitGainAnalysis(long sampleRate)
{
    m_coef = nullptr;
    m_rate = 0;
    for (std::size_t i = 0; i < sizeof(kTable) / sizeof(kTable[0]); ++i) {
        if (kTable[i].rate == sampleRate) {
            m_coef = &kTable[i];
            break;
        }
    }
    std::fill(m_album.begin(), m_album.end(), 0);
    ResetTitle();
    if (!m_coef)
        return false;
    m_rate = sampleRate;
    m_blockFrames = std::size_t((sampleRate * kBlockMs + 999) / 1000);
    return true;
}

void TGainAnalysis::ResetTitle()
{
    std::fill(m_title.begin(), m_title.end(), 0);
    m_left.Reset();
    m_right.Reset();
    m_framesInBlock = 0;
    m_sumLeft = m_sumRight = 0.0;
}

TGainAnalysis::TChannelFilter::TChannelFilter()
    : in(kYuleOrder + kChunk, 0.0), yule(kYuleOrder + kChunk, 0.0), butter(kButterOrder + kChunk, 0.0)
{
}

void TGainAnalysis::TChannelFilter::Reset()
{
    std::fill(in.begin(), in.begin() + kYuleOrder, 0.0);
    std::fill(yule.begin(), yule.begin() + kYuleOrder, 0.0);
    std::fill(butter.begin(), butter.begin() + kButterOrder, 0.0);
}

namespace {

// One sample through both stages. `x` and `y` point at the current input and
// the current Yule-Walk output slot with ten older values before them, `z`
// at the high-pass output slot with two before it. The term of the newest
// output is added last: the other terms do not wait for it, which keeps the
// feedback chain to one multiply and one add per sample.
inline double FilterOne(const TFilterCoefficients& c, const double* x, double* y, double* z)
{
    const double* b = c.yuleB;
    const double* a = c.yuleA;
    const double feedForward = x[0] * b[0] + x[-1] * b[1] + x[-2] * b[2] + x[-3] * b[3] + x[-4] * b[4] + x[-5] * b[5]
                               + x[-6] * b[6] + x[-7] * b[7] + x[-8] * b[8] + x[-9] * b[9] + x[-10] * b[10];
    const double olderFeedback = y[-2] * a[2] + y[-3] * a[3] + y[-4] * a[4] + y[-5] * a[5] + y[-6] * a[6] + y[-7] * a[7]
                                 + y[-8] * a[8] + y[-9] * a[9] + y[-10] * a[10];
    const double v = kAntiDenormal + feedForward - olderFeedback - y[-1] * a[1];
    y[0] = v;
    const double w = kAntiDenormal + v * c.butterB[0] + y[-1] * c.butterB[1] + y[-2] * c.butterB[2] - z[-2] * c.butterA[2]
                     - z[-1] * c.butterA[1];
    z[0] = w;
    return w;
}

} // namespace

void TGainAnalysis::TChannelFilter::Load(const double* samples, std::size_t frames)
{
    std::copy(samples, samples + frames, in.begin() + kYuleOrder);
}

void TGainAnalysis::TChannelFilter::Keep(std::size_t frames)
{
    // The chunk's tail becomes the next chunk's history.
    std::copy(in.begin() + long(frames), in.begin() + long(frames + kYuleOrder), in.begin());
    std::copy(yule.begin() + long(frames), yule.begin() + long(frames + kYuleOrder), yule.begin());
    std::copy(butter.begin() + long(frames), butter.begin() + long(frames + kButterOrder), butter.begin());
}

bool TGainAnalysis::AnalyzeSamples(const double* left, const double* right, std::size_t frames, int channels)
{
    if (!m_coef || (frames > 0 && !left) || (channels != 1 && channels != 2) || (channels == 2 && frames > 0 && !right))
        return false;
    const TFilterCoefficients& c = *m_coef;
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t n = std::min(kChunk, frames - done);
        m_left.Load(left + done, n);
        const double* xl = m_left.in.data() + kYuleOrder;
        double* yl = m_left.yule.data() + kYuleOrder;
        double* zl = m_left.butter.data() + kButterOrder;
        if (channels == 2) {
            // Both channels in one pass: two independent feedback chains
            // keep the processor busy while each waits for its last output.
            m_right.Load(right + done, n);
            const double* xr = m_right.in.data() + kYuleOrder;
            double* yr = m_right.yule.data() + kYuleOrder;
            double* zr = m_right.butter.data() + kButterOrder;
            for (std::size_t i = 0; i < n; ++i) {
                const double l = FilterOne(c, xl + i, yl + i, zl + i);
                const double r = FilterOne(c, xr + i, yr + i, zr + i);
                m_sumLeft += l * l;
                m_sumRight += r * r;
                if (++m_framesInBlock == m_blockFrames)
                    FinishBlock();
            }
            m_right.Keep(n);
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                const double l = FilterOne(c, xl + i, yl + i, zl + i);
                // A single channel counts as both.
                m_sumLeft += l * l;
                m_sumRight += l * l;
                if (++m_framesInBlock == m_blockFrames)
                    FinishBlock();
            }
        }
        m_left.Keep(n);
        done += n;
    }
    return true;
}

void TGainAnalysis::FinishBlock()
{
    const double meanSquare = (m_sumLeft + m_sumRight) / double(m_framesInBlock) * 0.5;
    const double level = kStepsPerDb * 10.0 * std::log10(meanSquare + 1e-37);
    int index = std::isfinite(level) ? int(std::clamp(level, 0.0, double(kGainHistogramSize - 1))) : 0;
    ++m_title[std::size_t(index)];
    m_framesInBlock = 0;
    m_sumLeft = m_sumRight = 0.0;
}

double TGainAnalysis::TakeTitle(TGainHistogram& titleHistogram)
{
    const double gain = GainFromHistogram(m_title);
    for (std::size_t i = 0; i < m_title.size(); ++i)
        m_album[i] += m_title[i];
    titleHistogram = m_title;
    ResetTitle();
    return gain;
}

double TGainAnalysis::GetTitleGain()
{
    TGainHistogram unused;
    return TakeTitle(unused);
}

double TGainAnalysis::GetAlbumGain() const
{
    return GainFromHistogram(m_album);
}

} // namespace loudprobe

/*
 * Answers questions about the system, locale, threads, memory and tag settings, and turns system
 * codes and type names into readable text. Most answers are worked out afresh on each call, with a
 * fallback when the first source gives nothing. The shared state that changes is the setting
 * reader, kept under a mutex: SetDatabaseSettingReader replaces it, and the ID3V2 getters consult
 * it through ReadSettingInt before the registry-style settings store. CheckAvailableRAM builds on
 * TryAllocateRAM to back the reported memory figure with a real allocation.
 */
#include "core/SystemUtils.h"

#include "core/Logging.h"
#include "core/ProcessStatus.h"
#include "core/QuestionService.h"
#include "core/Registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Static initialisation runs on the thread that starts the process.
const std::thread::id g_startThread = std::this_thread::get_id();

std::mutex g_readerLock;
TSettingIntReader g_dbReader;

// Tries the installed reader first. If there is none, or it throws a std::exception, which is
// logged, the settings store answers, and def is passed on to it for a missing value.
int ReadSettingInt(const QString& name, int def)
{
    TSettingIntReader reader;
    {
        // Only the copy is made under the lock. The reader then runs unlocked, so a slow one
        // blocks nobody and one that calls SetDatabaseSettingReader cannot deadlock.
        std::lock_guard<std::mutex> g(g_readerLock);
        reader = g_dbReader;
    }
    if (reader) {
        try {
            return reader(QStringLiteral("Settings"), name, def);
        } catch (const std::exception& e) {
            LogException(nullptr, QStringLiteral("Reading setting %1").arg(name), &e);
        }
    }
    return RegistryReadIntegerDefault(QStringLiteral("Settings"), name, def);
}

QString OsReleaseName()
{
    QFile f(QStringLiteral("/etc/os-release"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1String("PRETTY_NAME="))) {
            QString v = line.mid(12);
            // The length check keeps a lone quote, which both starts and ends the text, from being
            // cut to a negative length.
            if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

} // namespace

QString GetOSVersionText()
{
    struct utsname u;
    QString text;
    if (::uname(&u) == 0)
        text = QString::fromLocal8Bit(u.sysname) + QLatin1Char(' ') + QString::fromLocal8Bit(u.release);
    const QString distro = OsReleaseName();
    // The separating blank is added only after a uname text, so the distribution alone gives
    // "(name)" without a leading blank.
    if (!distro.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('(') + distro + QLatin1Char(')');
    return text;
}

QByteArray GetUserCountryCode()
{
    const QString name = QLocale::system().name(); // "de_DE"
    const int i = name.indexOf(QLatin1Char('_'));
    // The C locale stands for the default English one.
    return i < 0 ? QByteArrayLiteral("US") : name.mid(i + 1).toLatin1();
}

// "de_DE" gives "de"; a name without an underscore is taken whole, except that "C" becomes "en" to
// match the country "US" above.
QByteArray GetUserLanguageCode()
{
    const QString name = QLocale::system().name();
    const int i = name.indexOf(QLatin1Char('_'));
    const QString lang = i < 0 ? name : name.left(i);
    return lang == QLatin1String("C") ? QByteArrayLiteral("en") : lang.toLatin1();
}

// Once the application object exists, its thread decides, even if another thread started the
// process. Before that, the thread id recorded during static initialisation is compared.
bool IsMainThread()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == g_startThread;
}

bool UseChromium()
{
    return false;
}

// An empty function removes the reader. A read that has already copied the former reader may still
// be running it after this returns, so whatever that reader uses must outlive such calls.
void SetDatabaseSettingReader(TSettingIntReader reader)
{
    std::lock_guard<std::mutex> g(g_readerLock);
    g_dbReader = std::move(reader);
}

int GetID3V2Format()
{
    return ReadSettingInt(QStringLiteral("ID3V2_Format"), 0);
}

int GetID3V2Encoding()
{
    return ReadSettingInt(QStringLiteral("ID3V2_Encoding"), 1);
}

// For "TracksForm_12" the loop steps back over 2 and 1 to i = 11, finds the underscore at index 10
// and returns the first 10 characters, "TracksForm". "Form2" has no underscore before its digit
// and "Form_" has no digits after it, so both stay whole.
QString GetFormStorageName(const QString& formName)
{
    int i = int(formName.size());
    // The limit of 128 admits only the ASCII digits, as isDigit alone also accepts digits of other
    // scripts.
    while (i > 0 && formName[i - 1].isDigit() && formName[i - 1].unicode() < 128)
        --i;
    if (i < int(formName.size()) && i > 0 && formName[i - 1] == QLatin1Char('_'))
        return formName.left(i - 1);
    return formName;
}

// ---------------------------------------------------------------------------

int GetProcessorCount()
{
    int count = 0;
    QFile f(QStringLiteral("/proc/stat"));
    if (f.open(QIODevice::ReadOnly)) {
        // Lines "cpu0 …", "cpu1 …" list the online processors; "cpu " is the sum.
        const QList<QByteArray> lines = f.readAll().split('\n');
        // The fourth character must be a digit, which leaves out the sum line; the size check
        // comes first so that at(3) is within the line.
        for (const QByteArray& l : lines)
            if (l.size() > 3 && l.startsWith("cpu") && l.at(3) >= '0' && l.at(3) <= '9')
                ++count;
    }
    if (count <= 0) {
        const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
        count = n > 0 ? int(n) : 1;
    }
    return count;
}

void TryAllocateRAM(int megabytes)
{
    constexpr std::size_t kBlock = 1048576;
    std::vector<std::unique_ptr<char[]>> blocks;
    // Room for every pointer is reserved up front, so emplace_back below need not reallocate, and
    // a failure to do so cannot strand a block. Zero or a negative count reserves nothing and
    // skips the loop.
    blocks.reserve(megabytes > 0 ? std::size_t(megabytes) : 0);
    for (int i = 0; i < megabytes; ++i) {
        char* p = static_cast<char*>(std::malloc(kBlock));
        if (!p) {
            WriteLog(nullptr, LOG_DEBUG, QStringLiteral("Failed to aquire %1 MB RAM").arg(i + 1));
            // The blocks come from malloc, so each is released from its unique_ptr and freed by
            // hand; the pointer's own delete[] would not match.
            for (auto& b : blocks)
                std::free(b.release());
            throw std::bad_alloc();
        }
        // Touch each page so that an over-committing kernel really hands it out.
        for (std::size_t off = 0; off < kBlock; off += 4096)
            static_cast<volatile char*>(p)[off] = 0;
        blocks.emplace_back(p);
    }
    for (auto& b : blocks)
        std::free(b.release());
}

// Combines the reported free memory with a trial allocation of half the request. For 500 MB with
// 800 reported, 250 MB are tried; if that fails, available drops to 0 and the answer is false.
// With 300 reported the trial is skipped and the request fails at once.
bool CheckAvailableRAM(int megabytes, const QString& message)
{
    double available = double(megabytes);
    try {
        const double free = TProcessStatusAPI::GetFreeMemoryMB();
        if (free >= 0)
            available = free;
        else
            throw std::runtime_error("no memory figures");
    } catch (const std::exception& e) {
        LogException(nullptr, QStringLiteral("Failed to get available RAM"), &e);
        // Without a figure the request counts as available, which leaves the decision to the trial
        // allocation.
        available = double(megabytes);
    }
    if (double(megabytes) <= available) {
        try {
            TryAllocateRAM(megabytes / 2);
        } catch (...) {
            // The failed allocation is the answer: that much memory is not free.
            available = 0;
        }
    }
    if (double(megabytes) <= available)
        return true;
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    WriteLog(nullptr, LOG_DEBUG,
             QStringLiteral("Check for available RAM failed; requested: %1, available: %2")
                 .arg(en.toString(double(megabytes), 'f', 0), en.toString(available, 'f', 0)));
    ShowError(message.isEmpty()
                  ? QCoreApplication::translate("SystemUtils",
                                                "Nicht genügend freier Arbeitsspeicher vorhanden.\r\nBitte starten Sie "
                                                "Melomark neu und beenden Sie ggf. nicht benötigte Programme.")
                  : message);
    return false;
}

// ---------------------------------------------------------------------------

QString GetOSErrorText(int errorCode)
{
    if (errorCode == 0)
        return QCoreApplication::translate("SystemUtils", "Unbekannter Fehler");
    char buf[256];
    buf[0] = '\0';
    // The GNU strerror_r answers a pointer that may or may not be buf.
    const char* text = ::strerror_r(errorCode, buf, sizeof buf);
    const QString s = text ? QString::fromLocal8Bit(text).trimmed() : QString();
    // The system's wording for unknown codes is replaced, so the log shows one fixed form that
    // includes the number.
    if (s.isEmpty() || s.startsWith(QLatin1String("Unknown error")))
        return QStringLiteral("Unspecified error (%1) from %2.").arg(errorCode).arg(QStringLiteral("system"));
    return s;
}

QString ClipboardFormatToText(int format)
{
    static const char* const names[] = {
        "CF_TEXT",      "CF_BITMAP", "CF_METAFILEPICT", "CF_SYLK",    "CF_DIF",         "CF_TIFF",
        "CF_OEMTEXT",   "CF_DIB",    "CF_PALETTE",      "CF_PENDATA", "CF_RIFF",        "CF_WAVE",
        "CF_UNICODETEXT", "CF_ENHMETAFILE", "CF_HDROP", "CF_LOCALE",  "CF_MAX"};
    // The numbers start at 1 and the array at 0: format 13 reads names[12], "CF_UNICODETEXT".
    if (format >= 1 && format <= 17)
        return QString::fromLatin1(names[format - 1]);
    return QStringLiteral("??? ") + QString::number(format);
}

QString ClassNameOf(const std::type_info& type)
{
    int status = 0;
    char* dem = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = status == 0 && dem ? QString::fromLatin1(dem) : QString::fromLatin1(type.name());
    // The name has been copied by now; the demangler's buffer comes from malloc and is ours to
    // free, and free accepts the null of a failed call.
    std::free(dem);
    // Namespaces say nothing the log reader needs.
    const int i = name.lastIndexOf(QLatin1String("::"));
    // Template names stay whole, because the last "::" may lie inside the arguments:
    // "a::List<b::Item>" would be cut to "Item>".
    if (i >= 0 && !name.contains(QLatin1Char('<')))
        name = name.mid(i + 2);
    return name;
}

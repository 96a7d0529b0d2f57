#pragma once
// What the loaders of libraries we open at run time (libcurl, FFmpeg's
// libraries) share: opening the libraries and finding their functions, with
// one text that says what failed, and the one-time load that every thread
// may ask for and that tests may point at another library before it runs.
//
// A loader keeps its own list of functions and forwarding definitions (they
// are the library's prototypes); this header holds the rest.
#include <QString>

#include <atomic>
#include <mutex>
#include <vector>

#include <dlfcn.h>

namespace mmkload {

// Opens libraries and finds symbols in them. The libraries opened are closed
// again when the loader goes, unless Keep was called (the load succeeded).
class TLibraryLoader {
public:
    // kind names the libraries in the texts ("the FFmpeg library"); empty:
    // by their names alone.
    explicit TLibraryLoader(QString kind = QString()) : m_kind(std::move(kind)) {}
    ~TLibraryLoader()
    {
        if (m_keep)
            return;
        for (auto it = m_handles.rbegin(); it != m_handles.rend(); ++it)
            dlclose(*it);
    }
    TLibraryLoader(const TLibraryLoader&) = delete;
    TLibraryLoader& operator=(const TLibraryLoader&) = delete;

    // The library's handle, or null with Error() saying why.
    void* Open(const char* soname)
    {
        void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            m_error = QStringLiteral("Cannot load %1: %2").arg(named(soname), dlErrorText());
        else
            m_handles.push_back(handle);
        return handle;
    }
    // The symbol name of the library opened as soname, cast to the
    // function's type; false with Error() saying why.
    template <typename F>
    bool Resolve(void* handle, const char* soname, const char* name, F& target)
    {
        dlerror();
        void* p = handle ? dlsym(handle, name) : nullptr;
        if (!p) {
            m_error = QStringLiteral("Cannot find %1 in %2: %3").arg(QString::fromLatin1(name), named(soname), dlErrorText());
            return false;
        }
        target = reinterpret_cast<F>(p);
        return true;
    }
    // The libraries stay loaded until the process ends.
    void Keep() { m_keep = true; }
    const QString& Error() const { return m_error; }

private:
    QString named(const char* soname) const
    {
        const QString name = QString::fromLatin1(soname);
        return m_kind.isEmpty() ? name : m_kind + QLatin1Char(' ') + name;
    }
    static QString dlErrorText()
    {
        const char* e = dlerror();
        return e ? QString::fromLocal8Bit(e) : QStringLiteral("unknown reason");
    }

    QString m_kind;
    QString m_error;
    std::vector<void*> m_handles;
    bool m_keep = false;
};

// What a load gave: the functions when it worked, else why not.
template <typename TApi>
struct TLoadResult {
    TApi Api;
    bool Ok = false;
    QString Error;
};

// The one-time load of a set of functions. The first caller loads, callers
// on other threads wait for it; the result lives until the process ends
// (objects may be freed at exit, after the statics that would hold it).
template <typename TApi>
class TLateLoad {
public:
    constexpr explicit TLateLoad(TLoadResult<TApi> (*load)()) : m_load(load) {}

    const TLoadResult<TApi>& Result()
    {
        std::call_once(m_once, [this] {
            m_started.store(true, std::memory_order_release);
            m_result.store(new TLoadResult<TApi>(m_load()), std::memory_order_release);
        });
        return *m_result.load(std::memory_order_acquire);
    }
    // The functions when loaded, else null (loads unless done before).
    const TApi* Api()
    {
        const TLoadResult<TApi>& r = Result();
        return r.Ok ? &r.Api : nullptr;
    }
    // Loads unless done before; false, with the reason in *error when
    // given, when it failed. Never throws.
    bool Load(QString* error)
    {
        const TLoadResult<TApi>& r = Result();
        if (!r.Ok && error)
            *error = r.Error;
        return r.Ok;
    }
    // The functions of a load that ran and worked, else null; never loads.
    const TApi* LoadedApi() const
    {
        const TLoadResult<TApi>* r = m_result.load(std::memory_order_acquire);
        return r && r->Ok ? &r->Api : nullptr;
    }
    bool Loaded() const { return LoadedApi() != nullptr; }
    // A load began: the libraries to load can no longer be changed.
    bool Started() const { return m_started.load(std::memory_order_acquire); }

private:
    TLoadResult<TApi> (*m_load)();
    std::once_flag m_once;
    std::atomic<bool> m_started{false};
    std::atomic<TLoadResult<TApi>*> m_result{nullptr};
};

} // namespace mmkload

// Forwarding definitions of the curl functions we call, resolved with
// dlopen/dlsym on first use (see CurlLoader.h for why).
//
// Each definition repeats the prototype of curl's header, which is included
// below, so the compiler rejects any definition that does not match it. The
// soname comes from the build (the library pkg-config found), so the loaded
// major version is the one whose header we compiled against.
//
// This file is compiled with hidden visibility: the definitions serve our own
// code only and never interpose on another library's calls into curl.
#include "core/curl/CurlLoader.h"

#include <atomic>
#include <cstdarg>
#include <mutex>

#include <dlfcn.h>

// The header's type-checking macros would rename the variadic definitions
// below; the callers keep them.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#ifndef MMK_CURL_SONAME
#error "The build must define the soname of libcurl (MMK_CURL_SONAME)"
#endif

namespace {

// Written only by SetCurlLibraryForTesting, before the first load.
const char* g_soname = MMK_CURL_SONAME;

struct TApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_version_info) version_info = nullptr;
};

struct TState {
    TApi api;
    bool ok = false;
    QString error;
};

QString DlErrorText()
{
    const char* e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QStringLiteral("unknown reason");
}

template <typename F>
bool Resolve(void* handle, const char* name, F& target, QString& error)
{
    dlerror();
    void* p = dlsym(handle, name);
    if (!p) {
        error = QStringLiteral("Cannot find %1 in %2: %3").arg(QString::fromLatin1(name), QString::fromLatin1(g_soname), DlErrorText());
        return false;
    }
    target = reinterpret_cast<F>(p);
    return true;
}

TState Load()
{
    TState s;
    void* handle = dlopen(g_soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        s.error = QStringLiteral("Cannot load %1: %2").arg(QString::fromLatin1(g_soname), DlErrorText());
        return s;
    }
    TApi& a = s.api;
    bool ok = Resolve(handle, "curl_global_init", a.global_init, s.error) && Resolve(handle, "curl_easy_init", a.easy_init, s.error)
              && Resolve(handle, "curl_easy_cleanup", a.easy_cleanup, s.error)
              && Resolve(handle, "curl_easy_perform", a.easy_perform, s.error)
              && Resolve(handle, "curl_easy_setopt", a.easy_setopt, s.error)
              && Resolve(handle, "curl_easy_getinfo", a.easy_getinfo, s.error)
              && Resolve(handle, "curl_easy_strerror", a.easy_strerror, s.error)
              && Resolve(handle, "curl_slist_append", a.slist_append, s.error)
              && Resolve(handle, "curl_slist_free_all", a.slist_free_all, s.error)
              && Resolve(handle, "curl_version_info", a.version_info, s.error);
    if (!ok) {
        dlclose(handle);
        s.api = TApi();
        return s;
    }
    s.ok = true;
    return s;
}

std::once_flag g_once;
std::atomic<TState*> g_state{nullptr};

const TState& State()
{
    // Lives until the process ends: handles may be freed at exit.
    std::call_once(g_once, [] { g_state.store(new TState(Load()), std::memory_order_release); });
    return *g_state.load(std::memory_order_acquire);
}

// The api when loaded, else null.
const TApi* Api()
{
    const TState& s = State();
    return s.ok ? &s.api : nullptr;
}

} // namespace

namespace mmkcurl {

bool LoadCurl(QString* error)
{
    const TState& s = State();
    if (!s.ok && error)
        *error = s.error;
    return s.ok;
}

bool CurlLoaded()
{
    // Whether the one-time load ran and succeeded, without running it.
    const TState* s = g_state.load(std::memory_order_acquire);
    return s && s->ok;
}

bool SetCurlLibraryForTesting(const char* soname)
{
    if (g_state.load(std::memory_order_acquire) || !soname)
        return false;
    g_soname = soname;
    return true;
}

} // namespace mmkcurl

// curl's variadic functions take an enumeration before their "...": its
// values are ints (no promotion changes them), which va_start is given here
// as curl's own definitions give it.
#pragma GCC diagnostic ignored "-Wvarargs"

extern "C" {

CURLcode curl_global_init(long flags)
{
    const TApi* a = Api();
    return a ? a->global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void)
{
    const TApi* a = Api();
    return a ? a->easy_init() : nullptr;
}

void curl_easy_cleanup(CURL* curl)
{
    // No handle can exist before the library is loaded.
    if (curl && mmkcurl::CurlLoaded())
        g_state.load(std::memory_order_acquire)->api.easy_cleanup(curl);
}

CURLcode curl_easy_perform(CURL* curl)
{
    const TApi* a = Api();
    return a ? a->easy_perform(curl) : CURLE_FAILED_INIT;
}

// The option's number says the type of its one argument (curl's option
// type ranges).
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
    const TApi* a = Api();
    if (!a)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode rc;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        const long value = va_arg(args, long);
        rc = a->easy_setopt(curl, option, value);
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        void* value = va_arg(args, void*);
        rc = a->easy_setopt(curl, option, value);
    } else if (option < CURLOPTTYPE_OFF_T) {
        using TFunction = void (*)();
        const TFunction value = va_arg(args, TFunction);
        rc = a->easy_setopt(curl, option, value);
    } else if (option < CURLOPTTYPE_BLOB) {
        const curl_off_t value = va_arg(args, curl_off_t);
        rc = a->easy_setopt(curl, option, value);
    } else {
        void* value = va_arg(args, void*);
        rc = a->easy_setopt(curl, option, value);
    }
    va_end(args);
    return rc;
}

// Every kind of information is answered through a pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...)
{
    const TApi* a = Api();
    if (!a)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* target = va_arg(args, void*);
    va_end(args);
    return a->easy_getinfo(curl, info, target);
}

const char* curl_easy_strerror(CURLcode code)
{
    const TApi* a = Api();
    return a ? a->easy_strerror(code) : "The HTTP library (libcurl) could not be loaded";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    const TApi* a = Api();
    return a ? a->slist_append(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    if (list && mmkcurl::CurlLoaded())
        g_state.load(std::memory_order_acquire)->api.slist_free_all(list);
}

curl_version_info_data* curl_version_info(CURLversion age)
{
    const TApi* a = Api();
    return a ? a->version_info(age) : nullptr;
}

} // extern "C"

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

#include "core/LibraryLoader.h"

#include <cstdarg>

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

mmkload::TLoadResult<TApi> Load()
{
    mmkload::TLoadResult<TApi> r;
    mmkload::TLibraryLoader libs;
    void* h = libs.Open(g_soname);
    TApi& a = r.Api;
    const auto resolve = [&](const char* name, auto& target) { return libs.Resolve(h, g_soname, name, target); };
    r.Ok = h && resolve("curl_global_init", a.global_init) && resolve("curl_easy_init", a.easy_init)
           && resolve("curl_easy_cleanup", a.easy_cleanup) && resolve("curl_easy_perform", a.easy_perform)
           && resolve("curl_easy_setopt", a.easy_setopt) && resolve("curl_easy_getinfo", a.easy_getinfo)
           && resolve("curl_easy_strerror", a.easy_strerror) && resolve("curl_slist_append", a.slist_append)
           && resolve("curl_slist_free_all", a.slist_free_all) && resolve("curl_version_info", a.version_info);
    if (!r.Ok)
        return {TApi(), false, libs.Error()};
    libs.Keep();
    return r;
}

mmkload::TLateLoad<TApi> g_curl(Load);

const TApi* Api() { return g_curl.Api(); }

} // namespace

namespace mmkcurl {

bool LoadCurl(QString* error) { return g_curl.Load(error); }

bool CurlLoaded() { return g_curl.Loaded(); }

bool SetCurlLibraryForTesting(const char* soname)
{
    if (g_curl.Started() || !soname)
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
    if (const TApi* a = curl ? g_curl.LoadedApi() : nullptr)
        a->easy_cleanup(curl);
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
    if (const TApi* a = list ? g_curl.LoadedApi() : nullptr)
        a->slist_free_all(list);
}

curl_version_info_data* curl_version_info(CURLversion age)
{
    const TApi* a = Api();
    return a ? a->version_info(age) : nullptr;
}

} // extern "C"

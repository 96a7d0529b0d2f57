// The web layer: HTTP requests, proxy resolution, the response caches,
// encodings and hashes, compression and zip archives.
#include "CliRegistry.h"
#include "core/Compression.h"
#include "core/Errors.h"
#include "core/HTTPCache.h"
#include "core/ProxyDetection.h"
#include "core/WebEncoding.h"
#include "core/WebRequest.h"
#include "core/ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimeZone>

namespace {

QByteArray B(const QString& s) { return s.toUtf8(); }
// Bytes that are not valid UTF-8 turn into replacement characters, so text printed through this
// helper is not a byte-exact copy of binary data.
QString S(const QByteArray& b) { return QString::fromUtf8(b); }

// Splits "--name value" options (and bare "--flag"s) from positional arguments.
struct Options {
    QStringList positional;
    // A multi-hash keeps every occurrence of a repeated option, which --resolve relies on. For the
    // other options value() returns the one given last.
    QMultiHash<QString, QString> values;
    QStringList flags;
    Options(const QStringList& args, const QStringList& withValue)
    {
        for (int i = 0; i < args.size(); ++i) {
            const QString& a = args[i];
            // A lone "--" has size 2 and therefore stays positional.
            if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
                const QString name = a.mid(2);
                if (withValue.contains(name)) {
                    // The next argument is taken as the value whatever it looks like: "--proxy
                    // --headers" makes "--headers" the proxy. Only a missing argument is an error.
                    if (i + 1 >= args.size())
                        throw CliError(QStringLiteral("option %1 needs a value").arg(a), 2);
                    values.insert(name, args[++i]);
                } else {
                    // A name outside withValue becomes a flag without complaint, and whatever
                    // follows it is handled as an argument of its own.
                    flags << name;
                }
            } else {
                positional << a;
            }
        }
    }
    QString value(const QString& name, const QString& def = {}) const { return values.value(name, def); }
    bool has(const QString& name) const { return flags.contains(name); }
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw CliError(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

THTTPCache* NamedCache(const QString& name)
{
    // A null general cache is taken as the sign that the caches are not configured yet, so the
    // first lookup sets them up. The returned pointer belongs to the cache layer; callers must not
    // delete it or use it after FreeHTTPCaches.
    if (!GeneralHTTPCache())
        ConfigureHTTPCaches(ReadHTTPCacheConfig());
    if (name == QLatin1String("general"))
        return GeneralHTTPCache();
    if (name == QLatin1String("ams") || name == QLatin1String("music-recognition"))
        return MusicRecognitionHTTPCache();
    if (name == QLatin1String("yt") || name == QLatin1String("video"))
        return VideoSearchHTTPCache();
    if (name == QLatin1String("fingerprint"))
        return FingerprintHTTPCache();
    throw CliError(QStringLiteral("unknown cache %1 (general, ams, yt, fingerprint)").arg(name), 2);
}

void PrintEntries(THTTPCache* c, CliOut& o)
{
    for (const TCacheListItem& i : c->Entries())
        o.row({i.fileName, QString::number(i.size), i.lastAccess.toString(Qt::ISODate)});
}

} // namespace

// ---- HTTP ----

MMK_CLI_COMMAND("http",
                "GET|POST URL [BODY] [--proxy HOST:PORT] [--system-proxy] [--proxy-user U] [--proxy-password P] "
                "[--user-agent UA] [--accept TYPE] [--content-type TYPE] [--timeout MS] [--connect-timeout MS] "
                "[--max-size BYTES] [--cafile PEM] [--resolve HOST=ADDR]... [--output FILE] [--headers]",
                [](const QStringList& args, CliOut& o) {
    // Each option that carries a value must be listed here. If "timeout" were left out, "--timeout
    // 500" would become a flag and 500 would slip in among the positionals, where a POST could
    // send it as its body.
    const Options opt(args, {"proxy", "proxy-user", "proxy-password", "user-agent", "accept", "content-type", "timeout",
                             "connect-timeout", "max-size", "resolve", "output", "cafile"});
    CliNeedArgs(opt.positional, 2, "GET|POST URL [BODY]");
    const QString method = opt.positional[0].toUpper();
    if (method != QLatin1String("GET") && method != QLatin1String("POST"))
        throw CliError(QStringLiteral("method must be GET or POST: %1").arg(opt.positional[0]), 2);

    // Names given with --resolve are the only ones known: the request never
    // asks the system's resolver then.
    const QStringList resolves = opt.values.values(QStringLiteral("resolve"));
    // Without any --resolve no resolver is installed and the request looks names up in its usual
    // way.
    if (!resolves.isEmpty()) {
        QHash<QByteArray, QByteArray> map;
        for (const QString& r : resolves) {
            const qsizetype eq = r.indexOf(QLatin1Char('='));
            // Both a missing "=" (-1) and an empty host (0) are refused. "a.test=ADDR" has its "="
            // at 6, giving "a.test" as host and the rest as address. values() lists the latest
            // option first and insert overwrites, so a host given twice keeps the address that
            // came first on the command line.
            if (eq <= 0)
                throw CliError(QStringLiteral("--resolve needs HOST=ADDR: %1").arg(r), 2);
            map.insert(r.left(eq).toLatin1(), r.mid(eq + 1).toLatin1());
        }
        // The map is captured by value because the resolver is set on the class and is called
        // during Execute, when the local map of this block is gone.
        TWebRequest::SetHostResolver([map](const QByteArray& host, QByteArray& address) {
            if (!map.contains(host))
                return false;
            address = map.value(host);
            return true;
        });
    }

    QByteArray protocol, host, path, query;
    SplitURL(B(opt.positional[1]), protocol, host, path, query);
    TWebRequest r;
    r.SetProxyServerAndPort(B(opt.value(QStringLiteral("proxy"))));
    int port = 0;
    // The code below cuts at the first colon, which would fall inside a bracketed address, so such
    // hosts are refused beforehand.
    if (host.startsWith('[')) {
        throw CliError(QStringLiteral("host names with \":\" are not supported: %1").arg(S(host)), 2);
    } else if (host.contains(':')) {
        bool ok = false;
        // The port must be read before the host is shortened. "example.org:8080" gives port 8080
        // and then host "example.org"; "example.org:" has no digits after the colon and is an
        // error.
        port = host.mid(host.indexOf(':') + 1).toInt(&ok);
        if (!ok)
            throw CliError(QStringLiteral("bad port in %1").arg(S(host)), 2);
        host = host.left(host.indexOf(':'));
    }
    r.SetServerName(host);
    r.SetServerFilename(path);
    r.SetMethodType(method == QLatin1String("POST") ? TWebMethodType::POST : TWebMethodType::GET);
    // The accept and content types are set only when given, so that otherwise the request keeps
    // its own defaults. User agent and proxy credentials below are passed on even when empty.
    if (opt.values.contains(QStringLiteral("accept")))
        r.SetAcceptTypes(B(opt.value(QStringLiteral("accept"))));
    if (opt.values.contains(QStringLiteral("content-type")))
        r.SetContentTypePost(B(opt.value(QStringLiteral("content-type"))));
    r.SetUseProxyPreconfig(opt.has(QStringLiteral("system-proxy")));
    // Only "https", in any letter case, selects TLS; every other protocol text, including an empty
    // one, is sent as http.
    r.SetProtocol(protocol.compare("https", Qt::CaseInsensitive) == 0 ? TWebProtocol::https : TWebProtocol::http);
    // port stays 0 when the URL names none, and the request then keeps the port it has by itself.
    if (port > 0)
        r.SetServerPort(port);
    // A POST sends the third positional argument as its body, or an empty one if it is missing. A
    // GET passes the query part split off the URL.
    r.SetRequestString(method == QLatin1String("POST") ? B(opt.positional.value(2)) : query);
    r.SetUserAgent(B(opt.value(QStringLiteral("user-agent"))));
    r.SetProxyUserName(B(opt.value(QStringLiteral("proxy-user"))));
    r.SetProxyPassword(B(opt.value(QStringLiteral("proxy-password"))));
    if (opt.values.contains(QStringLiteral("timeout"))) {
        r.TotalTimeoutMs = opt.value(QStringLiteral("timeout")).toInt();
        // One option sets both limits, so a slow receive is not cut off by a different, shorter
        // limit than the one asked for.
        r.ReceiveTimeoutMs = r.TotalTimeoutMs;
    }
    if (opt.values.contains(QStringLiteral("connect-timeout")))
        r.ConnectTimeoutMs = opt.value(QStringLiteral("connect-timeout")).toInt();
    r.CAFile = opt.value(QStringLiteral("cafile"));
    if (opt.values.contains(QStringLiteral("max-size")))
        r.MaxResponseSize = opt.value(QStringLiteral("max-size")).toLongLong();

    const bool ok = r.Execute();
    // The resolver is shared by all requests, so it is removed straight after the call; otherwise
    // later requests in the same process would still see only these hosts.
    TWebRequest::SetHostResolver(nullptr);
    // The outcome is printed before ok is tested, so a failed request still shows its status,
    // error name and message ahead of the exception at the end.
    o.out(QStringLiteral("status"), S(r.PlainErrorCode()));
    o.out(QStringLiteral("error"), WebErrorName(r.ErrorCode()));
    o.out(QStringLiteral("message"), S(r.ErrorMessage()));
    if (opt.has(QStringLiteral("headers")))
        o.stream() << S(r.FullResponseHeader());
    if (ok) {
        const QString output = opt.value(QStringLiteral("output"));
        if (!output.isEmpty()) {
            QFile f(output);
            // The body is written as raw bytes, without the UTF-8 conversion used for printing. A
            // write that stores fewer bytes than the body has counts as a failure.
            if (!f.open(QIODevice::WriteOnly) || f.write(r.ResponseString()) != r.ResponseString().size())
                throw CliError(QStringLiteral("cannot write %1").arg(output));
        } else {
            o.stream() << S(r.ResponseString());
            // The newline only ends an unfinished last line: "abc" gets one, while "abc\n" and an
            // empty body are printed unchanged.
            if (!r.ResponseString().endsWith('\n') && !r.ResponseString().isEmpty())
                o.stream() << '\n';
        }
    }
    if (!ok)
        throw CliError(QStringLiteral("request failed: %1").arg(S(r.ErrorMessage())));
});

MMK_CLI_CALL("SplitURL", "URL", [](const QStringList& a, CliOut& o) {
    QByteArray protocol, host, path, query;
    SplitURL(B(CliArg(a, 0, "URL")), protocol, host, path, query);
    o.out(QStringLiteral("protocol"), S(protocol));
    o.out(QStringLiteral("host"), S(host));
    o.out(QStringLiteral("path"), S(path));
    o.out(QStringLiteral("query"), S(query));
});
MMK_CLI_CALL("WebErrorName", "NUMBER", [](const QStringList& a, CliOut& o) { o.result(WebErrorName(TWebError(CliIntArg(a, 0, "number")))); });

// ---- proxy ----

MMK_CLI_CALL("ResolveProxy", "URL", [](const QStringList& a, CliOut& o) { o.result(S(ResolveProxy(CliArg(a, 0, "URL")))); });
MMK_CLI_CALL("TGetProxyThread.GetProxyOption", "URL", [](const QStringList& a, CliOut& o) {
    TGetProxyThread t(B(CliArg(a, 0, "URL")), nullptr, false);
    // The results are read only after the thread has finished; without the wait they could be
    // fetched while it is still working them out.
    t.wait();
    o.result(t.GetFirstProxy());
    o.out(QStringLiteral("host"), t.GetProxyHost());
    o.out(QStringLiteral("port"), QString::number(t.GetProxyPort()));
});
MMK_CLI_CALL("SplitProxyAnswer", "ANSWER", [](const QStringList& a, CliOut& o) {
    // Each entry of the answer becomes an item of its own, in the order in which the split returns
    // them.
    for (const QString& e : SplitProxyAnswer(B(CliArg(a, 0, "answer"))))
        o.item(e);
});

// ---- encodings and hashes ----

MMK_CLI_CALL("URLEncode", "TEXT", [](const QStringList& a, CliOut& o) { o.result(S(URLEncode(B(CliArg(a, 0, "text"))))); });
MMK_CLI_CALL("URLEncodeForm", "TEXT", [](const QStringList& a, CliOut& o) { o.result(S(URLEncodeForm(B(CliArg(a, 0, "text"))))); });
MMK_CLI_CALL("Base64Encode", "TEXT", [](const QStringList& a, CliOut& o) { o.result(S(Base64Encode(B(CliArg(a, 0, "text"))))); });
MMK_CLI_CALL("HTMLEncodeText", "TEXT", [](const QStringList& a, CliOut& o) { o.result(S(HTMLEncodeText(B(CliArg(a, 0, "text"))))); });
MMK_CLI_CALL("EscapeAngleBrackets", "TEXT", [](const QStringList& a, CliOut& o) { o.result(EscapeAngleBrackets(CliArg(a, 0, "text"))); });
MMK_CLI_CALL("StripTrailingGroup", "TEXT OPEN CLOSE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 3, "TEXT OPEN CLOSE");
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, has
    // size 2 and is refused, as is an empty argument.
    if (a[1].size() != 1 || a[2].size() != 1)
        throw CliError(QStringLiteral("OPEN and CLOSE are single characters"), 2);
    o.result(StripTrailingGroup(a[0], a[1].at(0), a[2].at(0)));
});
MMK_CLI_CALL("HashStringHex", "TEXT", [](const QStringList& a, CliOut& o) { o.result(S(HashStringHex(CliArg(a, 0, "text")))); });
// The digest is raw bytes, which would not survive the conversion to text, so it is turned into
// hex digits first. HMACSHA256 does the same.
MMK_CLI_CALL("SHA256", "TEXT", [](const QStringList& a, CliOut& o) { o.result(S(SHA256(B(CliArg(a, 0, "text"))).toHex())); });
MMK_CLI_CALL("HMACSHA256", "KEY TEXT", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "KEY TEXT");
    o.result(S(HMACSHA256(B(a[0]), B(a[1])).toHex()));
});
MMK_CLI_CALL("GetAmazonAccessKeyId", "", [](const QStringList&, CliOut& o) { o.result(S(GetAmazonAccessKeyId())); });
MMK_CLI_CALL("SetAmazonAccessKeyId", "ID", [](const QStringList& a, CliOut&) { SetAmazonAccessKeyId(B(CliArg(a, 0, "id"))); });
MMK_CLI_CALL("GetAmazonRequestDelay", "", [](const QStringList&, CliOut& o) { o.result(static_cast<long long>(GetAmazonRequestDelay())); });
MMK_CLI_CALL("GetAmazonLocaleDomain", "", [](const QStringList&, CliOut& o) { o.result(S(GetAmazonLocaleDomain())); });
MMK_CLI_CALL("SignAmazonRequest", "URLSTART QUERY DOMAIN", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 3, "URLSTART QUERY DOMAIN");
    o.result(SignAmazonRequest(a[0], a[1], a[2]));
});
MMK_CLI_CALL("SignAmazonRequestAt", "URLSTART QUERY DOMAIN UTC-ISO-TIME SECRET", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 5, "URLSTART QUERY DOMAIN UTC-ISO-TIME SECRET");
    QDateTime t = QDateTime::fromString(a[3], Qt::ISODate);
    if (!t.isValid())
        throw CliError(QStringLiteral("not an ISO date-time: %1").arg(a[3]), 2);
    // An ISO text without a zone is parsed as local time. The same clock reading is relabelled as
    // UTC here, not converted: "T12:00:00" stays 12:00 UTC on any machine, which keeps the
    // signature independent of its time zone. Text ending in "Z" is already UTC and skips this
    // step.
    if (t.timeSpec() == Qt::LocalTime)
        t = QDateTime(t.date(), t.time(), QTimeZone::utc());
    o.result(SignAmazonRequestAt(a[0], a[1], a[2], t, B(a[4])));
});
MMK_CLI_CALL("LocalToUTC", "LOCAL-ISO-TIME", [](const QStringList& a, CliOut& o) {
    const QDateTime t = QDateTime::fromString(CliArg(a, 0, "time"), Qt::ISODate);
    if (!t.isValid())
        throw CliError(QStringLiteral("not an ISO date-time: %1").arg(a[0]), 2);
    // Here a text without a zone keeps its local meaning, so on a machine two hours ahead of UTC
    // 12:00 is printed as 10:00.
    o.result(LocalToUTC(t).toString(Qt::ISODate));
});
MMK_CLI_CALL("GetUTCNow", "", [](const QStringList&, CliOut& o) { o.result(GetUTCNow().toString(Qt::ISODate)); });

// ---- compression and zip ----

MMK_CLI_CALL("TCompressionTools.CompressToBase64", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result(S(TCompressionTools::CompressToBase64(B(CliArg(a, 0, "text")))));
});
MMK_CLI_CALL("TCompressionTools.DecompressFromBase64", "TEXT", [](const QStringList& a, CliOut& o) {
    // The unpacked bytes are shown as UTF-8 text, matching the way CompressToBase64 above encodes
    // its input.
    o.result(S(TCompressionTools::DecompressFromBase64(B(CliArg(a, 0, "text")))));
});
MMK_CLI_CALL("TMiniZip.AddString", "ZIP ENTRY CONTENT [ENTRY CONTENT]…", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 3, "ZIP ENTRY CONTENT");
    TMiniZip z;
    z.SetZipFileName(a[0]);
    // The arguments after the archive come in pairs. For "ZIP a 1 b 2" the loop visits 1 and 3,
    // adding entry a with content 1 and entry b with content 2.
    for (int i = 1; i + 1 < a.size(); i += 2) {
        // AddString takes the content before the entry name, the reverse of the command line,
        // hence the swapped indexes.
        const int rc = z.AddString(B(a[i + 1]), a[i]);
        if (rc != 0)
            throw CliError(QStringLiteral("adding %1 failed with %2").arg(a[i]).arg(rc));
    }
    // Successful additions are not enough: the archive counts as written only once closing it
    // succeeds, so that result is checked before 0 is printed.
    if (!z.CloseArchives())
        throw CliError(QStringLiteral("could not complete %1").arg(a[0]));
    o.result(0LL);
});
MMK_CLI_CALL("TMiniZip.AddFile", "ZIP FILE ENTRY [FILE ENTRY]…", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 3, "ZIP FILE ENTRY");
    TMiniZip z;
    z.SetZipFileName(a[0]);
    for (int i = 1; i + 1 < a.size(); i += 2) {
        // Unlike with AddString, the call takes its arguments in command-line order: source file,
        // then entry name.
        const int rc = z.AddFile(a[i], a[i + 1]);
        if (rc != 0)
            throw CliError(QStringLiteral("adding %1 failed with %2").arg(a[i]).arg(rc));
    }
    if (!z.CloseArchives())
        throw CliError(QStringLiteral("could not complete %1").arg(a[0]));
    o.result(0LL);
});
MMK_CLI_CALL("TMiniZip.ExtractFile", "ZIP ENTRY FOLDER [--no-overwrite] [--without-path]", [](const QStringList& args, CliOut& o) {
    const Options opt(args, {});
    CliNeedArgs(opt.positional, 3, "ZIP ENTRY FOLDER");
    TMiniZip z;
    // Overwriting is the default and the flag turns it off. The switches may stand anywhere among
    // the arguments, since Options separates them from the three positionals.
    z.UzOverwrite = !opt.has(QStringLiteral("no-overwrite"));
    z.UzWithoutPath = opt.has(QStringLiteral("without-path"));
    z.SetUnzipFileName(opt.positional[0]);
    // The outcome is printed as the result and not turned into an error, unlike in ExtractToMemory
    // below.
    o.result(z.ExtractFile(opt.positional[1], opt.positional[2]));
});
MMK_CLI_CALL("TMiniZip.ExtractToMemory", "ZIP ENTRY", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "ZIP ENTRY");
    TMiniZip z;
    z.SetUnzipFileName(a[0]);
    // MemoryStream is read only after a successful extraction; a failure ends the command before
    // anything is printed.
    if (!z.ExtractToMemory(a[1]))
        throw CliError(QStringLiteral("cannot extract %1 from %2").arg(a[1], a[0]));
    o.result(S(z.MemoryStream()));
});
MMK_CLI_CALL("TMiniZip.EntryNames", "ZIP", [](const QStringList& a, CliOut& o) {
    TMiniZip z;
    z.SetUnzipFileName(CliArg(a, 0, "zip"));
    for (const QString& n : z.EntryNames())
        o.item(n);
});
MMK_CLI_CALL("TCASMiniZip.CompressFiles", "ZIP FILE-OR-PATTERN… [--flat] [--delete-sources]", [](const QStringList& args, CliOut& o) {
    const Options opt(args, {});
    CliNeedArgs(opt.positional, 2, "ZIP FILE-OR-PATTERN…");
    TCASMiniZip z;
    z.KeepLastFolderLevel = !opt.has(QStringLiteral("flat"));
    z.DeleteSources = opt.has(QStringLiteral("delete-sources"));
    z.SetZipFileName(opt.positional[0]);
    const bool ok = z.CompressFiles(opt.positional.mid(1));
    // CloseArchives stands first on purpose: with the operands swapped, a failed CompressFiles
    // would short-circuit the expression and leave the archive unclosed. The result is true only
    // if both steps succeeded.
    o.result(z.CloseArchives() && ok);
});

// ---- caches ----

MMK_CLI_CALL("THTTPCache.IsValidKey", "KEY", [](const QStringList& a, CliOut& o) { o.result(THTTPCache::IsValidKey(CliArg(a, 0, "key"))); });
MMK_CLI_CALL("GetCacheFilePath", "FOLDER FILENAME", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "FOLDER FILENAME");
    o.result(GetCacheFilePath(a[0], a[1]));
});

MMK_CLI_COMMAND("cache", "put|get|contains|delete|clear|purge|list|info CACHE [KEY] [DATA|--file FILE]",
                [](const QStringList& args, CliOut& o) {
    const Options opt(args, {"file"});
    CliNeedArgs(opt.positional, 2, "put|get|contains|delete|clear|purge|list|info CACHE [KEY] [DATA]");
    const QString op = opt.positional[0];
    THTTPCache* c = NamedCache(opt.positional[1]);
    // The operations below depend on what the folder scan finds, such as the entry list and the
    // total size, so none of them starts before it has finished.
    if (!c->WaitForScan(60000))
        throw CliError(QStringLiteral("the cache folder scan did not finish"));
    // The key is fetched on demand, because clear, purge, list and info take none and must not
    // fail for lack of it.
    auto key = [&]() { return CliArg(opt.positional, 2, "key"); };
    try {
        if (op == QLatin1String("put")) {
            const QString k = key();
            // With --file the data comes from that file as raw bytes and no DATA argument is
            // needed; otherwise the fourth positional is required.
            const QByteArray data = opt.values.contains(QStringLiteral("file")) ? ReadAll(opt.value(QStringLiteral("file")))
                                                                                 : B(CliArg(opt.positional, 3, "data"));
            c->Put(k, data);
            o.result(c->GetEntryPath(c->FileNameOfKey(k)));
        } else if (op == QLatin1String("get")) {
            const QString k = key();
            // Validity is tested first, so a path is only built for an acceptable key. The file
            // check then makes a missing entry an error, which could not be told from an empty one
            // by the printed text alone.
            if (!THTTPCache::IsValidKey(k) || !QFileInfo(c->GetEntryPath(c->FileNameOfKey(k))).isFile())
                throw CliError(QStringLiteral("no cache entry %1").arg(k));
            o.stream() << S(c->Get(k)) << '\n';
        } else if (op == QLatin1String("contains")) {
            o.result(c->Contains(key()));
        } else if (op == QLatin1String("delete")) {
            c->Delete(key());
        } else if (op == QLatin1String("clear")) {
            c->Clear();
        } else if (op == QLatin1String("purge")) {
            c->Purge();
            // Both figures are read after the purge, so they describe what is left in the cache.
            o.out(QStringLiteral("entries"), QString::number(c->Entries().size()));
            o.out(QStringLiteral("total"), QString::number(c->TotalSize()));
        } else if (op == QLatin1String("list")) {
            PrintEntries(c, o);
        } else if (op == QLatin1String("info")) {
            o.out(QStringLiteral("folder"), c->CacheFolder());
            o.out(QStringLiteral("enabled"), c->Enabled() ? QStringLiteral("True") : QStringLiteral("False"));
            o.out(QStringLiteral("zipped"), c->Zipped() ? QStringLiteral("True") : QStringLiteral("False"));
            o.out(QStringLiteral("unlimited"), c->Unlimited() ? QStringLiteral("True") : QStringLiteral("False"));
            o.out(QStringLiteral("maxsize"), QString::number(c->MaxSize()));
            o.out(QStringLiteral("maxage"), QString::number(c->MaxAgeDays()));
            o.out(QStringLiteral("total"), QString::number(c->TotalSize()));
            o.out(QStringLiteral("entries"), QString::number(c->Entries().size()));
        } else {
            throw CliError(QStringLiteral("unknown cache operation: %1").arg(op), 2);
        }
    } catch (const EMelomark& e) {
        // The caches are released on this path as well as on the normal one, and c must not be
        // used afterwards. The library's exception is passed on as a CliError with the same
        // message.
        FreeHTTPCaches();
        throw CliError(e.message());
    }
    FreeHTTPCaches();
});

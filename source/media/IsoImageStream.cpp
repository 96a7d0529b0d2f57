// The data image of a burn job, made by libisofs as a stream that libburn
// writes to a disc or the simulated recorder into a file.
#include "media/DiscRecorder.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/Translator.h"

#include <QCoreApplication>
#include <QFile>
#include <mutex>

#include <cstdlib>

// libburn.h declares its API inside namespace burn for C++; the image stream
// uses libisofs' own copy of struct burn_source at global scope instead, and
// the libburn back end hands it on with the same layout.
#define LIBISOFS_WITHOUT_LIBBURN 1
#include <libisofs/libisofs.h>

namespace {

const char* const kSender = "TIsoImageStream";

const TTranslator Tr("TCDBurn");

QString IsoError(int code)
{
    const char* text = iso_error_to_msg(code);
    return QString::fromLocal8Bit(text ? text : "unknown error") + QStringLiteral(" (%1)").arg(code);
}

void InitIsofs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const int rc = iso_init();
        if (rc < 0)
            WriteLog(kSender, LOG_ERROR, QStringLiteral("iso_init failed: %1").arg(IsoError(rc)));
        // Names come from Qt as UTF-8, whatever the locale of the process.
        char utf8[] = "UTF-8";
        iso_set_local_charset(utf8, 0);
        char never[] = "NEVER", sorry[] = "SORRY", id[] = "libisofs: ";
        iso_set_msgs_severities(never, sorry, id);
    });
}

} // namespace

TIsoImageStream::TIsoImageStream(const TDataDiscJob& job)
{
    InitIsofs();
    IsoImage* image = nullptr;
    const QByteArray label = job.VolumeLabel.toUtf8();
    int rc = iso_image_new(label.constData(), &image);
    if (rc < 0 || !image)
        throw EMelomark(QStringLiteral("Cannot create the disc image: ") + IsoError(rc));
    m_image = image;
    iso_image_set_volume_id(image, label.constData());
    IsoDir* root = iso_image_get_root(image);
    for (const TDataDiscFile& f : job.Files) {
        IsoNode* node = nullptr;
        rc = iso_tree_add_new_node(image, root, f.Name.toUtf8().constData(), QFile::encodeName(f.Source).constData(), &node);
        if (rc < 0) {
            iso_image_unref(image);
            m_image = nullptr;
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot add \"%1\" as \"%2\": %3").arg(f.Source, f.Name, IsoError(rc)));
            throw EMelomark(Tr("Die Datei \"%1\" konnte nicht in das Abbild aufgenommen werden: %2").arg(f.Source, IsoError(rc)));
        }
    }
    IsoWriteOpts* opts = nullptr;
    rc = iso_write_opts_new(&opts, 0);
    if (rc < 0) {
        iso_image_unref(image);
        m_image = nullptr;
        throw EMelomark(QStringLiteral("Cannot set up the disc image: ") + IsoError(rc));
    }
    // Level 3: files of 4 GiB and more are written in several extents.
    iso_write_opts_set_iso_level(opts, 3);
    iso_write_opts_set_relaxed_vol_atts(opts, 1);
    if (job.FileSystems & DiscFsJoliet) {
        iso_write_opts_set_joliet(opts, 1);
        iso_write_opts_set_joliet_long_names(opts, 1);
        iso_write_opts_set_joliet_longer_paths(opts, 1);
    }
    if (job.FileSystems & DiscFsUDF) {
        iso_write_opts_set_rockridge(opts, 1);
        iso_write_opts_set_iso1999(opts, 1);
    }
    rc = iso_image_create_burn_source(image, opts, &m_source);
    iso_write_opts_free(opts);
    if (rc < 0 || !m_source) {
        iso_image_unref(image);
        m_image = nullptr;
        m_source = nullptr;
        throw EMelomark(QStringLiteral("Cannot start the disc image: ") + IsoError(rc));
    }
}

TIsoImageStream::~TIsoImageStream()
{
    if (m_source) {
        Cancel();
        // As libburn releases a source: the last reference frees it.
        if (--m_source->refcount < 1) {
            if (m_source->free_data)
                m_source->free_data(m_source);
            std::free(m_source);
        }
    }
    if (m_image)
        iso_image_unref(static_cast<IsoImage*>(m_image));
}

qint64 TIsoImageStream::Size() const
{
    return m_source && m_source->get_size ? qint64(m_source->get_size(m_source)) : 0;
}

int TIsoImageStream::Read(unsigned char* buffer, int size)
{
    if (!m_source)
        return -1;
    // The source hands out whole sectors only, one at a time, as libburn
    // reads it; a larger request at the end of the image would get nothing.
    int done = 0;
    while (done + DataSectorBytes <= size) {
        int n;
        if (m_source->version >= 1 && m_source->read_xt)
            n = m_source->read_xt(m_source, buffer + done, DataSectorBytes);
        else
            n = m_source->read ? m_source->read(m_source, buffer + done, DataSectorBytes) : -1;
        if (n < 0)
            return done > 0 ? done : -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void TIsoImageStream::Cancel()
{
    if (m_source && m_source->version >= 1 && m_source->cancel)
        m_source->cancel(m_source);
}

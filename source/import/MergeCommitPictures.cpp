// Pictures of the commit: album and artist pictures embedded into the music
// files without embedding one content twice, pictures scaled or converted to
// JPEG, and the pictures of a title's deleted twin.
#include "import/MergeCommitSteps.h"

#include "core/AppFolders.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"
#include "core/ExecuteProgram.h"
#include "core/FastMD5.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "tags/ID3Access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

namespace {

// Decodes pictures into a plain RGB buffer, scales or converts them to JPEG, and embeds them into
// music files so that one content goes in once. Three decoders are tried in turn and fill the same
// buffer, which the box filter and the JPEG writer then use. The embedding method ranks the
// library's album and artist pictures, mixes in pictures extracted from the tag, and compares MD5
// sums of the prepared files with those already embedded. It changes only the open tag object, and
// the caller commits the tag. The pass over committed titles drives it once per file, then closes
// the tag and updates the title row.
const char* const kSender = "TMerge";


// An RGB picture in memory.
struct TRgbImage {
    int Width = 0;
    int Height = 0;
    // The pixel at x, y starts at byte (y * Width + x) * 3, without padding between rows. With a
    // Width of 4, the pixel at x = 1, y = 2 starts at byte 27.
    std::vector<unsigned char> Pixels; // 3 bytes per pixel, rows top to bottom
};

// Extends libjpeg's error manager with a jump target. The manager has to stay the first member,
// because JpegFail gets only a pointer to it and casts that back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// libjpeg expects error_exit not to return, and its default handler ends the process. Jumping back
// to the setjmp of the caller turns a bad picture into a plain false. A longjmp runs no
// destructors, so code after those setjmp calls must not hold local objects that own something.
void JpegFail(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

bool LoadJpeg(const QByteArray& data, TRgbImage& img)
{
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    // Reached a second time, with a nonzero value, when any later libjpeg call fails. It has to be
    // armed before the first such call, and it releases what the decoder had allocated.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // libjpeg reads straight from this buffer and keeps no copy, so data must outlive the
    // decompression.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), (unsigned long)data.size());
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to be set between reading the header and starting the decompression. Greyscale and YCbCr
    // files then also arrive as three bytes per pixel; a colour space libjpeg cannot convert to
    // RGB ends in the error jump.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    img.Width = int(info.output_width);
    img.Height = int(info.output_height);
    img.Pixels.assign(size_t(img.Width) * size_t(img.Height) * 3, 0);
    // libjpeg advances output_scanline itself, so the row pointer is worked out again from it
    // before each read.
    while (info.output_scanline < info.output_height) {
        unsigned char* row = img.Pixels.data() + size_t(info.output_scanline) * size_t(img.Width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Puts a little-endian number together byte by byte, independent of the host's byte order and of
// alignment: bytes 01 02 00 00 give 513. The quint8 casts stop a signed char from spreading its
// sign bit into the higher bytes. The caller must make sure that at + 3 lies inside the data.
quint32 Le32(const QByteArray& d, int at) { return quint32(quint8(d[at])) | quint32(quint8(d[at + 1])) << 8 | quint32(quint8(d[at + 2])) << 16 | quint32(quint8(d[at + 3])) << 24; }
quint16 Le16(const QByteArray& d, int at) { return quint16(quint8(d[at]) | quint8(d[at + 1]) << 8); }

// Uncompressed 24- and 32-bit bitmaps.
bool LoadBmp(const QByteArray& d, TRgbImage& img)
{
    // 54 bytes are the 14-byte file header plus the 40-byte info header, so the header fields read
    // below are all present.
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M')
        return false;
    const quint32 offset = Le32(d, 10);
    const int width = int(Le32(d, 18));
    const int rawHeight = int(Le32(d, 22));
    const int bpp = Le16(d, 28);
    const quint32 compression = Le32(d, 30);
    if (width <= 0 || rawHeight == 0 || (bpp != 24 && bpp != 32) || (compression != 0 && compression != 3))
        return false;
    const int height = std::abs(rawHeight);
    // Bitmap rows are padded to a multiple of four bytes. At 24 bits a row of 5 pixels has 15
    // bytes: 15 + 3 = 18, and clearing the low two bits gives 16.
    const qint64 stride = ((qint64(width) * bpp / 8) + 3) & ~qint64(3);
    // The pixel rows must lie completely inside the data, and the picture may have at most 64 Mi
    // pixels, which bounds the allocation that follows.
    if (qint64(offset) + stride * height > d.size() || qint64(width) * height > 64LL * 1024 * 1024)
        return false;
    img.Width = width;
    img.Height = height;
    img.Pixels.assign(size_t(width) * size_t(height) * 3, 0);
    for (int y = 0; y < height; ++y) {
        // A positive height means that the file stores the bottom row first, a negative one that
        // it starts at the top. For a height of 3 the output row 0 is read from row 2.
        const int srcRow = rawHeight > 0 ? height - 1 - y : y;
        const char* src = d.constData() + offset + stride * srcRow;
        unsigned char* dst = img.Pixels.data() + size_t(y) * size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            const char* p = src + x * (bpp / 8);
            // Bitmaps store blue, green, red, so the bytes are swapped here; the fourth byte of a
            // 32-bit pixel is ignored.
            dst[x * 3] = quint8(p[2]);
            dst[x * 3 + 1] = quint8(p[1]);
            dst[x * 3 + 2] = quint8(p[0]);
        }
    }
    return true;
}

// Pictures of other formats (PNG, GIF, WebP, TIFF…) through FFmpeg's image
// decoders; the common 8- and 16-bit pixel formats are taken.
bool LoadWithFfmpeg(const QString& path, TRgbImage& img)
{
    AVFormatContext* fmt = nullptr;
    if (mmkaudio::OpenLocalInput(&fmt, QFile::encodeName(path)) < 0)
        return false;
    bool ok = false;
    AVCodecContext* ctx = nullptr;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // The loop runs once and serves only as a common exit: every break lands on the cleanup below,
    // whose FFmpeg calls accept pointers that are still null. ok turns true only after a frame of
    // acceptable size has been decoded, and false again for a pixel format the switch does not
    // know.
    do {
        if (avformat_find_stream_info(fmt, nullptr) < 0)
            break;
        const int si = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (si < 0)
            break;
        const AVCodec* codec = avcodec_find_decoder(fmt->streams[si]->codecpar->codec_id);
        if (!codec || !(ctx = avcodec_alloc_context3(codec)))
            break;
        if (avcodec_parameters_to_context(ctx, fmt->streams[si]->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0)
            break;
        bool got = false;
        while (!got && av_read_frame(fmt, pkt) >= 0) {
            if (pkt->stream_index == si && avcodec_send_packet(ctx, pkt) >= 0)
                got = avcodec_receive_frame(ctx, frame) >= 0;
            av_packet_unref(pkt);
        }
        // Some decoders hold a frame back until the input ends. The null packet signals that end
        // and lets the last frame out.
        if (!got) {
            avcodec_send_packet(ctx, nullptr);
            got = avcodec_receive_frame(ctx, frame) >= 0;
        }
        if (!got || frame->width <= 0 || frame->height <= 0 || qint64(frame->width) * frame->height > 64LL * 1024 * 1024)
            break;
        img.Width = frame->width;
        img.Height = frame->height;
        img.Pixels.assign(size_t(img.Width) * size_t(img.Height) * 3, 0);
        const auto f = AVPixelFormat(frame->format);
        ok = true;
        for (int y = 0; y < img.Height && ok; ++y) {
            const uint8_t* row = frame->data[0] + qint64(y) * frame->linesize[0];
            unsigned char* out = img.Pixels.data() + size_t(y) * size_t(img.Width) * 3;
            for (int x = 0; x < img.Width; ++x) {
                unsigned char* o = out + x * 3;
                // Alpha is dropped, not blended. The 16-bit formats listed are big endian, so the
                // first byte of each component is its high byte, and taking just that one reduces
                // it to 8 bits. Hence the offsets 0, 2, 4 within a 6- or 8-byte pixel.
                switch (f) {
                case AV_PIX_FMT_RGB24: o[0] = row[x * 3]; o[1] = row[x * 3 + 1]; o[2] = row[x * 3 + 2]; break;
                case AV_PIX_FMT_BGR24: o[0] = row[x * 3 + 2]; o[1] = row[x * 3 + 1]; o[2] = row[x * 3]; break;
                case AV_PIX_FMT_RGBA: o[0] = row[x * 4]; o[1] = row[x * 4 + 1]; o[2] = row[x * 4 + 2]; break;
                case AV_PIX_FMT_BGRA: o[0] = row[x * 4 + 2]; o[1] = row[x * 4 + 1]; o[2] = row[x * 4]; break;
                case AV_PIX_FMT_ARGB: o[0] = row[x * 4 + 1]; o[1] = row[x * 4 + 2]; o[2] = row[x * 4 + 3]; break;
                case AV_PIX_FMT_GRAY8: o[0] = o[1] = o[2] = row[x]; break;
                case AV_PIX_FMT_YA8: o[0] = o[1] = o[2] = row[x * 2]; break;
                case AV_PIX_FMT_RGB48BE: o[0] = row[x * 6]; o[1] = row[x * 6 + 2]; o[2] = row[x * 6 + 4]; break;
                case AV_PIX_FMT_RGBA64BE: o[0] = row[x * 8]; o[1] = row[x * 8 + 2]; o[2] = row[x * 8 + 4]; break;
                case AV_PIX_FMT_GRAY16BE: o[0] = o[1] = o[2] = row[x * 2]; break;
                case AV_PIX_FMT_PAL8: {
                    // data[0] holds palette indices and data[1] the palette, 32-bit words in host
                    // byte order with alpha on top. Shifts therefore find red, green and blue on
                    // any host.
                    const uint32_t c = reinterpret_cast<const uint32_t*>(frame->data[1])[row[x]];
                    o[0] = uint8_t(c >> 16);
                    o[1] = uint8_t(c >> 8);
                    o[2] = uint8_t(c);
                    break;
                }
                default:
                    ok = false;
                    break;
                }
                if (!ok)
                    break;
            }
        }
    } while (false);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
    return ok;
}

// Box filter down to the size (never up).
TRgbImage Scale(const TRgbImage& src, int width, int height)
{
    TRgbImage out;
    out.Width = width;
    out.Height = height;
    out.Pixels.assign(size_t(width) * size_t(height) * 3, 0);
    for (int y = 0; y < height; ++y) {
        // Each target row averages the source rows from y0 up to but not including y1, and columns
        // work alike. Shrinking 5 rows to 2 gives the ranges 0 to 2 and 2 to 5, so every source
        // row is used exactly once. The maximum with y0 + 1 keeps the range from being empty,
        // which would make the divisor n zero.
        const int y0 = int(qint64(y) * src.Height / height);
        const int y1 = std::max(y0 + 1, int(qint64(y + 1) * src.Height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = int(qint64(x) * src.Width / width);
            const int x1 = std::max(x0 + 1, int(qint64(x + 1) * src.Width / width));
            quint64 sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += src.Pixels[(size_t(sy) * size_t(src.Width) + size_t(sx)) * 3 + size_t(c)];
            const quint64 n = quint64(y1 - y0) * quint64(x1 - x0);
            for (int c = 0; c < 3; ++c)
                out.Pixels[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] = quint8(sum[c] / n);
        }
    }
    return out;
}

// Opening with "wb" empties an existing file at path at once, so the picture must already be
// completely in memory.
bool SaveJpeg(const TRgbImage& img, const QString& path, int quality)
{
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    // After a libjpeg error the half-written file is closed first and then deleted, so that no
    // broken picture stays behind under the target name.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::fclose(f);
        QFile::remove(path);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = JDIMENSION(img.Width);
    info.image_height = JDIMENSION(img.Height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(img.Pixels.data() + size_t(info.next_scanline) * size_t(img.Width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The last buffered bytes may reach the file only in fclose, so a full disk can show up here
    // first and has to count as a failure.
    return std::fclose(f) == 0;
}

QString LowerExt(const QString& path)
{
    // Cutting off the folder first keeps a dot in a folder name from being taken for the
    // extension. "a.b/Cover.JPG" gives ".jpg", while "a.b/cover" and a name such as ".jpg" with
    // only a leading dot give an empty string.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot <= 0 ? QString() : name.mid(dot).toLower();
}

// Upper case, like the sums of the embedded pictures in CheckIntegrateDuplicateFiles, because the
// two are compared as plain strings.
QString Md5Of(const QString& file)
{
    return QString::fromLatin1(TFastMD5().FileDigestHex(file)).toUpper();
}

} // namespace

using namespace mmkcommit;

// Rewrites the picture only when it is a bitmap, exceeds the given size, or must become a JPEG by
// forceJpeg; otherwise it keeps its content and at most gets copied. Throws when the file cannot
// be opened, written or copied, but not when it merely cannot be decoded.
QString TMergeCommitRun::ResizePicture(const QString& fileName, int maxWidth, int maxHeight, const QString& targetName, bool forceJpeg)
{
    QString result = fileName;
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        throw EMelomark(QStringLiteral("Cannot open picture %1").arg(fileName));
    // The whole file is read and closed before anything is written, so targetName may be the same
    // path as fileName. The extracted pictures rely on this and are replaced in place.
    const QByteArray data = in.readAll();
    in.close();
    TRgbImage img;
    const QString ext = LowerExt(fileName);
    // The content decides, not the extension: a JPEG named ".png" is still loaded by the first
    // decoder. An EMelomark from the FFmpeg path is logged and counts as not decodable.
    const bool loaded = LoadJpeg(data, img) || LoadBmp(data, img) || [&] { try { return LoadWithFfmpeg(fileName, img); } catch (const EMelomark&) { LogCaught(LOG_INFO); return false; } }();
    const int limitW = std::min(std::max(maxWidth, 1), 2048);
    const int limitH = std::min(std::max(maxHeight, 1), 2048);
    bool needsWork = ext == QLatin1String(".bmp");
    if (loaded && (img.Width > maxWidth || img.Height > maxHeight))
        needsWork = true;
    if (!needsWork && forceJpeg && ext != QLatin1String(".jpg") && ext != QLatin1String(".jpeg"))
        needsWork = true;
    if (needsWork && !loaded) {
        // A format without a decoder here is embedded as it is.
        WriteLog(kSender, LOG_INFO, QStringLiteral("ResizePicture: cannot decode %1, kept unchanged").arg(fileName));
        needsWork = false;
    }
    if (needsWork) {
        int w = img.Width, h = img.Height;
        if (w > limitW || h > limitH) {
            // The smaller factor makes both sides fit and keeps the proportions. A 3000 x 2000
            // picture with limits of 1024 has the factors 0.341 and 0.512 and becomes 1024 x 683.
            // The lower bound of 1 protects very narrow pictures from a side of zero.
            const double f = std::min(double(limitW) / w, double(limitH) / h);
            w = std::max(1, int(w * f + 0.5));
            h = std::max(1, int(h * f + 0.5));
        }
        const TRgbImage scaled = (w == img.Width && h == img.Height) ? img : Scale(img, w, h);
        QString out = targetName;
        // Without a target the JPEG gets an unused name in the file data folder, so the source is
        // left alone. With a target the JPEG data go to exactly that path, whatever its extension
        // is.
        if (out.isEmpty()) {
            const QString base = QFileInfo(fileName).completeBaseName();
            out = GetUniqueFilename(GetFiledataFolder() + base + QStringLiteral(".jpg"), 1);
        }
        TSettings* s = TMergeContext::EngineSettings();
        const int quality = s ? std::clamp(s->JpgQuality, 50, 100) : 85;
        if (!SaveJpeg(scaled, out, quality))
            throw EMelomark(QStringLiteral("Cannot write picture %1").arg(out));
        result = out;
    } else if (!targetName.isEmpty() && targetName != fileName) {
        // QFile::copy does not overwrite, so an old target has to go first. The comparison above
        // keeps this from deleting the source itself.
        QFile::remove(targetName);
        if (!QFile::copy(fileName, targetName))
            throw EMelomark(QStringLiteral("Cannot copy picture %1 to %2").arg(fileName, targetName));
    }
    return result;
}

// Works on the file currently open in the tag facade, which the caller must have set. Candidates
// go in this order: the main picture, the extracted files, then the remaining library pictures,
// until stopAfter ends it. A true result means that the tag still has to be committed.
bool TMergeCommitRun::CheckIntegrateDuplicateFiles(int artistId, int albumId, const QStringList* extractedFiles)
{
    if (C.IntegratePics == 0)
        return false;
    TID3AccessBase* a = C.TagAccess().GetAccess();
    if (!a)
        return false;
    QStringList md5s;
    // count includes every embedded picture that has a checksum, even repeated ones, while md5s
    // holds each content once. The limits use count, the duplicate test uses md5s.
    int count = 0;
    for (int i = 1; i <= a->GetPictureCount(); ++i) {
        const QString m = QString::fromLatin1(a->GetPictureMD5(i)).toUpper();
        if (!m.isEmpty()) {
            ++count;
            if (!md5s.contains(m))
                md5s << m;
        }
    }
    struct Candidate {
        QString File;
        QString DataID;
        bool Main = false;
    };
    QList<Candidate> cands;
    bool metMain = false, metFolder = false;
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // Main pictures come first, and within each group album pictures (DataType 2) come before
        // artist pictures (1). The insertions below refine this order.
        q->SQL = QStringLiteral(" select *  from metadata  where (     (DataType = 2 and albumid = %1)     OR (DataType = 1 and "
                                "artistid = %2)    )    and deleted = 0  order by main desc, datatype desc")
                     .arg(albumId)
                     .arg(artistId);
        q->Open();
        for (; !q->Eof(); q->Next()) {
            QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
            if (file.isEmpty())
                file = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
            if (!IsImageExtension(LowerExt(file)))
                continue;
            Candidate c{file, q->FieldByName(QStringLiteral("DataID"))->AsString(), false};
            const QString base = QFileInfo(file).completeBaseName().toLower();
            if (q->FieldByName(QStringLiteral("main"))->AsBoolean()) {
                c.Main = true;
                metMain = true;
                cands.insert(0, c);
            } else if (base == QLatin1String("folder")) {
                // Files named "folder" go right behind a main picture, "cover" behind those,
                // others to the end. Main A, then x, cover and folder in query order, become A,
                // folder, cover, x.
                cands.insert(std::min<qsizetype>(metMain ? 1 : 0, cands.size()), c);
                metFolder = true;
            } else if (base == QLatin1String("cover")) {
                cands.insert(std::min<qsizetype>((metMain ? 1 : 0) + (metFolder ? 1 : 0), cands.size()), c);
            } else {
                cands.append(c);
            }
        }
    }
    // Without a main picture, a leading "folder" or "cover" takes that role and is thus handled
    // before the extracted files.
    if (!cands.isEmpty() && !cands.first().Main) {
        const QString base = QFileInfo(cands.first().File).completeBaseName().toLower();
        if (base == QLatin1String("folder") || base == QLatin1String("cover"))
            cands.first().Main = true;
    }
    TSettings* s = C.EngineSettings();
    const bool resize = s && s->ResizeImages;
    const int rx = s ? s->ResizeX : 1024, ry = s ? s->ResizeY : 1024;
    bool added = false, addedAny = false;
    int handledCandidates = 0;
    // Asked after each handled picture. Mode 1 ends after one library candidate, whatever became
    // of it, but after an extracted file only once the tag counts a picture. Mode 2 ends when
    // count reaches MaxIntegratedPics, and in every mode more than 24 pictures end it.
    auto stopAfter = [&](bool extracted) {
        if (C.IntegratePics == 2 && count >= C.MaxIntegratedPics)
            return true;
        if (count > 24)
            return true;
        if (extracted && C.IntegratePics == 1 && count >= 1)
            return true;
        if (!extracted && C.IntegratePics == 1)
            return true;
        return false;
    };
    // PictureTypeSet holds one bit per picture type, so type 3 is tested with the value 8. The
    // range check comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined.
    auto typeAllowed = [&](int type) { return !C.ValidPictureTypesOnly || (type >= 0 && type < 32 && (C.PictureTypeSet & (1u << type))); };
    auto prepare = [&](const QString& file, const QString& target) {
        if (resize)
            return ResizePicture(file, rx, ry, target, C.ForceJpeg);
        if (C.ForceJpeg)
            return ResizePicture(file, 2048, 2048, target, true);
        return file;
    };
    auto handleExtracted = [&](const QString& file) {
        // The target is the extracted file itself, a temporary that may be overwritten. The
        // checksum is taken afterwards, because the prepared content is what gets embedded.
        const QString pic = prepare(file, file);
        if (GetFileSize64(pic) <= 25)
            return;
        const QString m = Md5Of(pic);
        if (md5s.contains(m))
            return;
        const int type = C.GetPictureTypeFromFileName(file, 3);
        if (!typeAllowed(type))
            return;
        if (a->AddPicture(pic, type, C.GetPictureDescriptionFromFileName(file)))
            addedAny = true;
        added = true;
        md5s << m;
        ++count;
    };
    int next = 0; // the candidate handled next
    auto handleCandidate = [&](const Candidate& c) {
        int type = C.GetPictureTypeFromFileName(c.File, handledCandidates == 0 ? 3 : 0);
        ++handledCandidates;
        // Until this call has added a picture, a library candidate is given type 3, the front
        // cover in ID3v2. A main picture with type 0 (other) is raised to front cover as well.
        if (!addedAny)
            type = 3;
        if (c.Main && type == 0)
            type = 3;
        const qint64 size = GetFileSize64(c.File);
        if (!FileThere(c.File) || size <= 25)
            return;
        // Library pictures of 2 MiB and more are left out, judged by their size before any
        // scaling. Bitmaps that will become JPEGs are exempt, since the conversion usually shrinks
        // them a lot.
        if (size >= 2097152 && !(C.ForceJpeg && LowerExt(c.File) == QLatin1String(".bmp")))
            return;
        if (!typeAllowed(type))
            return;
        // The library's own picture file is never changed.
        const QString pic = (resize || C.ForceJpeg) ? prepare(c.File, QString()) : c.File;
        const QString m = Md5Of(pic);
        if (!md5s.contains(m)) {
            a->AddPicture(pic, type, QString());
            addedAny = true;
            added = true;
            md5s << m;
            ++count;
        }
        // Also reached when the content was already in the tag: what counts is that the picture is
        // embedded, not that this call did it. The ids are only collected here.
        if (C.DeleteSuccessfullyIntegratedPics && !IntegratedMetadataIDs.contains(c.DataID))
            IntegratedMetadataIDs << c.DataID;
    };
    bool stopped = false;
    if (!cands.isEmpty() && cands.first().Main) {
        handleCandidate(cands.first());
        next = 1;
        stopped = stopAfter(false);
    }
    if (!stopped && extractedFiles) {
        for (const QString& f : *extractedFiles) {
            handleExtracted(f);
            if ((stopped = stopAfter(true)))
                break;
        }
    }
    while (!stopped && next < cands.size()) {
        handleCandidate(cands.at(next++));
        stopped = stopAfter(false);
    }
    if (C.DeleteSuccessfullyIntegratedPics) {
        // Candidates that were not reached because of a limit may still match an embedded picture.
        // Their files are hashed unscaled, and a file that fails is logged without stopping the
        // others.
        for (int i = next; i < cands.size(); ++i) {
            const Candidate& c = cands.at(i);
            try {
                if (md5s.contains(Md5Of(c.File)) && !IntegratedMetadataIDs.contains(c.DataID))
                    IntegratedMetadataIDs << c.DataID;
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("CheckIntegrateDuplicateFiles -> Could not compute MD5 for file ") + c.File, &e);
            }
        }
    }
    return added;
}

// Goes over the active, already committed main titles whose album or artist has pictures and
// rewrites their tags. It expects an open transaction and leaves one open. An error in one title
// is logged, and the loop goes on with the next.
void TMergeCommitRun::IntegratePicsforCommittedFiles()
{
    if (C.IntegratePics == 0)
        return;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("IntegratePicsforCommittedFiles..."));
    const QString picFolder = GetFiledataFolder() + QStringLiteral("Commit/");
    QDir().mkpath(picFolder);
    // Unless IntegratePicsForCommittedFiles is set, only metadata rows still in preview select
    // titles, so just albums and artists with new files are touched.
    const QString cond = C.IntegratePicsForCommittedFiles ? QString() : QStringLiteral(" and metadata.preview=1 ");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select distinct title.filename, title.artistid, title.albumid from title  where title.main=1 "
                            "   and title.preview = 0    and title.deleted = 0  AND   (     title.Albumid in (select "
                            "metadata.albumid from metadata where metadata.datatype = 2") + cond
        + QStringLiteral(" and metadata.deleted = 0)     or     title.artistid in (select metadata.artistid from metadata "
                         "where metadata.datatype in (2,1) ") + cond + QStringLiteral(" and metadata.deleted = 0)   )");
    q->Open();
    const int n = q->RecordCount();
    TID3Access& tags = C.TagAccess();
    QStringList extracted;
    int i = 0;
    // Its destructor cleans up on every way out, including an abort or an exception from the
    // query. The tag is closed inside a catch-all because an exception leaving a destructor would
    // end the program.
    struct End {
        QString folder;
        TID3Access& tags;
        ~End()
        {
            EmptyDirectory(folder, false, false);
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("IntegratePicsforCommittedFiles done"));
            try {
                tags.Setactive(false);
            } catch (...) {
                LogCaught();
            }
        }
    } end{picFolder, tags};
    for (; !q->Eof(); q->Next()) {
        if (C.OnProgress)
            RunLogged([&] { C.OnProgress(i, n); });
        ++i;
        if (C.AbortFlag)
            break;
        const QString file = q->Fields(0)->AsString();
        try {
            tags.SetFileName(file);
            // The previous title's pictures have to go from both the folder and the list, or they
            // would be embedded into this file.
            if (!extracted.isEmpty()) {
                EmptyDirectory(picFolder, false, false);
                extracted.clear();
            }
            TID3AccessBase* a = tags.GetAccess();
            if (!a || !a->Valid)
                continue;
            // Extraction has to come before removal, since the files are then the only copies from
            // which CheckIntegrateDuplicateFiles can put pictures back. They pass its type filter
            // and limits on the way.
            if (C.RemovePics || C.ValidPictureTypesOnly) {
                QList<TPictureFile> files;
                a->ExtractPictures(picFolder, files);
                for (const TPictureFile& f : files)
                    extracted << f.FileName;
                a->RemovePictures();
            }
            if (CheckIntegrateDuplicateFiles(q->Fields(1)->AsInteger(), q->Fields(2)->AsInteger(), &extracted)) {
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("Committing ID-Tags.3..."));
                try {
                    a->Commit(true);
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("Error integrating pictures for committed file \"%1\"").arg(file), &e);
                }
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("done."));
            }
            // The count is taken while the tag is open, the file size only after closing it, so
            // that the row gets the size of the finished file.
            const int pics = a->GetPictureCount();
            tags.Setactive(false);
            try {
                auto u = CreateQuery(TQueryMode::Editable);
                u->SQL = QStringLiteral(" update title  set piccount=%1,      filesize=%2 where (filename = ? collate unicode_ci)   and main=1")
                             .arg(pics)
                             .arg(GetFileSize64(file));
                u->Params = {file};
                u->ExecSQL();
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Error updating piccount for committed file \"%1\"").arg(file), &e);
            }
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("General error while integrating picture for committed file \"%1\"").arg(file), &e);
        }
        // Every 1000 titles the work so far becomes permanent and a new transaction begins, which
        // keeps a long run from piling up in one transaction.
        if (i % 1000 == 0) {
            GlobalConnection->CommitTrans();
            GlobalConnection->BeginTrans();
        }
    }
}

// Appends to files and leaves existing entries alone. Nothing is added when there is no deleted
// main row with this track id, when its file is gone, or when it has no pictures.
void TMergeCommitRun::ExtractDeletedTwinPictures(int trackId, QStringList& files)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select filename, sourcefilename from title where trackid = ? and deleted = 1 and main = 1");
    q->Params = {trackId};
    q->Open();
    if (q->Eof())
        return;
    QString file = q->Fields(0)->AsString();
    if (file.isEmpty())
        file = q->Fields(1)->AsString();
    if (!FileThere(file))
        return;
    // A facade of its own, so that the file open in the engine's shared tag access is not
    // replaced.
    TID3Access twin;
    twin.SetFileName(file);
    TID3AccessBase* a = twin.GetAccess();
    if (a && a->Valid && a->GetPictureCount() > 0) {
        QList<TPictureFile> pics;
        // The pictures go to another folder than "Commit/", which IntegratePicsforCommittedFiles
        // empties between titles and at its end.
        a->ExtractPictures(GetFiledata2Folder(), pics);
        for (const TPictureFile& p : pics)
            files << p.FileName;
    }
    RunLogged([&] { twin.Setactive(false); });
}

// The floor of a file-by-file import: TagLib opens each listed file and reads
// its tags and audio properties; nothing is stored.
//   bench_import_taglib LISTFILE      (one path a line)
// Prints the number of files read and the time taken.
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_import_taglib LISTFILE\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "bench_import_taglib: cannot read %s\n", argv[1]);
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    long files = 0, read = 0, seconds = 0;
    unsigned long textBytes = 0;
    std::string path;
    while (std::getline(list, path)) {
        if (path.empty())
            continue;
        ++files;
        TagLib::FileRef f(path.c_str(), true, TagLib::AudioProperties::Average);
        if (f.isNull() || !f.tag())
            continue;
        ++read;
        // Touch every field an import stores, so nothing is skipped lazily.
        const TagLib::Tag* t = f.tag();
        textBytes += t->artist().size() + t->album().size() + t->title().size() + t->genre().size() + t->track() + t->year();
        if (f.audioProperties())
            seconds += f.audioProperties()->lengthInSeconds();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("files=%ld read=%ld audio_seconds=%ld text=%lu time_ms=%.1f\n", files, read, seconds, textBytes, ms);
    return read == files ? 0 : 1;
}

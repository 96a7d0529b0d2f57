// The floor of a folder import: a bare TagLib loop that opens every file of
// a folder tree and reads its tags and audio properties, nothing stored.
//   bench_scan_taglib FOLDER
// Prints the number of files read and the time taken.
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_scan_taglib FOLDER\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    long files = 0, read = 0, seconds = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(argv[1], ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file())
            continue;
        ++files;
        TagLib::FileRef f(it->path().c_str(), true, TagLib::AudioProperties::Average);
        if (f.isNull() || !f.tag())
            continue;
        ++read;
        // Touch what an import needs, so nothing is skipped lazily.
        const auto artist = f.tag()->artist();
        const auto album = f.tag()->album();
        const auto title = f.tag()->title();
        if (f.audioProperties())
            seconds += f.audioProperties()->lengthInSeconds();
        (void)artist;
        (void)album;
        (void)title;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("files=%ld read=%ld audio_seconds=%ld time_ms=%.1f\n", files, read, seconds, ms);
    return 0;
}

// loudprobe: computes the ReplayGain track and album gains of one album.
int LoudprobeMain(int argc, char** argv);

int main(int argc, char** argv)
{
    return LoudprobeMain(argc, argv);
}

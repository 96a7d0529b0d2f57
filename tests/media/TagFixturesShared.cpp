// The tag tests' fixtures and their mutagen reader, built into this test
// program as well (one program per folder), not copied.
#include "tags/TagFixtures.cpp"

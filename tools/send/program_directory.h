#pragma once
// Where the running mfi-send program lies, so that it finds the files
// installed beside it without a path compiled in.

#include <filesystem>

namespace mfi::send {

// The folder holding this program's executable; empty when the system
// cannot say.
std::filesystem::path programDirectory();

// The X-Plane mapping used when none is given: the installed one
// (../share/zelvar-mfi/xplane/datarefs.txt from the program), or the one in
// a `connectors` folder beside the program: the Windows zip's, or in the
// build tree the source tree's through a link. The installed path when
// neither exists, so the error names it.
std::filesystem::path defaultXPlaneMap();

}  // namespace mfi::send

#pragma once
// Where mfi-send finds the X-Plane mapping when none is given.

#include <filesystem>

namespace mfi::send {

// The installed one (../share/zelvar-mfi/xplane/datarefs.txt from the
// program), or the one in a `connectors` folder beside the program: the
// Windows zip's, or in the build tree the source tree's through a link. The
// installed path when neither exists, so the error names it.
std::filesystem::path defaultXPlaneMap();

}  // namespace mfi::send

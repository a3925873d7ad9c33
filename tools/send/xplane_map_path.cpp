/*
 * Picks the default path of the dataref mapping by testing which of two places near the program
 * exists.
 */
#include "tools/send/xplane_map_path.h"

#include <system_error>

#include "platform/program_directory.h"

namespace mfi::send {

std::filesystem::path defaultXPlaneMap() {
  const std::filesystem::path directory = ProgramDirectory();
  const std::filesystem::path installed = directory / "../share/zelvar-mfi/xplane/datarefs.txt";
  const std::filesystem::path buildTree = directory / "connectors/xplane/datarefs.txt";
  // Taking an error code keeps exists from throwing; a place that cannot be checked counts as
  // missing.
  std::error_code error;
  if (!std::filesystem::exists(installed, error) && std::filesystem::exists(buildTree, error)) return buildTree;
  return installed.lexically_normal();
}

}  // namespace mfi::send

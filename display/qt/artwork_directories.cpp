#include <QCoreApplication>
#include <QString>

#include "display/qt/artwork_pictures.h"

namespace mfi {

// Relative to the program only: a build tree has assets/ linked beside each
// program by CMake, an installation its data directory beside bin/, so no
// path of the machine that built it is compiled in.
std::vector<std::string> DefaultArtworkDirectories() {
  std::vector<std::string> directories;
  if (QCoreApplication::instance() != nullptr) {
    const QString programDirectory = QCoreApplication::applicationDirPath();
    directories.push_back((programDirectory + QStringLiteral("/assets")).toStdString());
    directories.push_back((programDirectory + QStringLiteral("/../share/zelvar-mfi/assets")).toStdString());
  }
  return directories;
}

}  // namespace mfi

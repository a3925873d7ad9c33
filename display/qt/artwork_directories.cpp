#include <QCoreApplication>
#include <QString>

#include "display/qt/qpainter_canvas.h"

namespace mfi {

std::vector<std::string> DefaultArtworkDirectories() {
  std::vector<std::string> directories;
  if (QCoreApplication::instance() != nullptr) {
    const QString programDirectory = QCoreApplication::applicationDirPath();
    directories.push_back((programDirectory + QStringLiteral("/assets")).toStdString());
    directories.push_back((programDirectory + QStringLiteral("/../share/zelvar-mfi/assets")).toStdString());
  }
  directories.emplace_back(MFI_INSTALLED_ASSETS_DIR);
  directories.emplace_back(MFI_SOURCE_ASSETS_DIR);
  return directories;
}

}  // namespace mfi

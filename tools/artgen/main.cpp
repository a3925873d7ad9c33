// mfi-artgen: draws the artwork and writes assets/<Name>.png, or the
// application icon.
//   mfi-artgen OUTPUT_DIRECTORY [NAME...]
//   mfi-artgen --icon FILE

#include <QDir>
#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <string_view>

#include "display/artwork_catalogue.h"
#include "tools/artgen/pictures.h"

namespace {

// Runs the draw function of each selected table entry, checks the image against the catalogue's
// size for that name, and saves it as a PNG. A bad picture is reported and counted without
// stopping the rest, so one run shows all failures and the exit code sums them up. The icon takes
// a separate path that bypasses both the table and the catalogue.
struct PictureMaker {
  std::string_view name;
  QImage (*draw)();
};

using namespace mfi::art;
// The size must match the number of rows: with fewer rows the rest would be zero-filled, and main
// would call a null draw pointer.
constexpr std::array<PictureMaker, 31> kPictures = {{
    {"Plane", Plane},
    {"Main_minus_ADI", Main_minus_ADI},
    {"White_line", White_line},
    {"Speed", Speed},
    {"Speed_arrow", Speed_arrow},
    {"Vertical_speed", Vertical_speed},
    {"Vertical_speed_arrow", Vertical_speed_arrow},
    {"ADI_pitch", ADI_pitch},
    {"G_meter", G_meter},
    {"G_meter_arrow", G_meter_arrow},
    {"AOA", AOA},
    {"AOA_arrow", AOA_arrow},
    {"Alt", Alt},
    {"Alt_KM", Alt_KM},
    {"Alt_M", Alt_M},
    {"DRP", DRP},
    {"DRB", DRB},
    {"HSI_fon", HSI_fon},
    {"HSI_compass", HSI_compass},
    {"ADF", ADF},
    {"RMI", RMI},
    {"Slide_ball", Slide_ball},
    {"Ball", Ball},
    {"Mach_meter", Mach_meter},
    {"Engine_Fon", Engine_Fon},
    {"Engine_Left_Arrow", Engine_Left_Arrow},
    {"Engine_Right_Arrow", Engine_Right_Arrow},
    {"Engine_Right_Arrow_Red", Engine_Right_Arrow_Red},
    {"Engine_Left_Arrow_Red", Engine_Left_Arrow_Red},
    {"Engine_Fon_2", Engine_Fon_2},
    {"PPI", PPI},
}};

// Returns a pointer into the catalogue itself, or null when no entry has this name.
const mfi::ArtworkEntry* catalogueEntry(std::string_view name) {
  for (const mfi::ArtworkEntry& entry : mfi::kArtworkCatalogue) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Names start at argv[2], so with the directory alone (argc 2) every picture is wanted.
bool wanted(std::string_view name, int argc, char** argv) {
  if (argc <= 2) return true;
  for (int i = 2; i < argc; ++i) {
    if (name == argv[i]) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mfi-artgen OUTPUT_DIRECTORY [NAME...] | --icon FILE\n");
    return 2;
  }
  // Fonts need a platform; none of it is shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform is chosen in this constructor, so the variable has to be set before it.
  QGuiApplication application(argc, argv);
  if (std::string_view(argv[1]) == "--icon") {
    // The argc test comes first so that argv[2] is read only when it exists.
    return argc == 3 && mfi::art::ApplicationIcon().save(QString::fromLocal8Bit(argv[2]), "PNG", 9) ? 0 : 1;
  }
  const QDir output(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(output.path())) {
    std::fprintf(stderr, "mfi-artgen: cannot create %s\n", argv[1]);
    return 1;
  }
  int failures = 0;
  for (const PictureMaker& picture : kPictures) {
    if (!wanted(picture.name, argc, argv)) continue;
    const mfi::ArtworkEntry* entry = catalogueEntry(picture.name);
    QImage image = picture.draw();
    const QString name = QString::fromUtf8(picture.name.data(), static_cast<int>(picture.name.size()));
    // The null test must stay first, as the size tests dereference entry; a name missing from the
    // catalogue gets the same message.
    if (entry == nullptr || image.width() != entry->width || image.height() != entry->height) {
      std::fprintf(stderr, "mfi-artgen: %s has the wrong size\n", qPrintable(name));
      ++failures;
      continue;
    }
    // Dropping the alpha channel makes the saved PNG opaque.
    if (!entry->hasAlpha) image = image.convertToFormat(QImage::Format_RGB32);
    // For PNG, Qt's quality only sets compression: a low value such as 9 gives smaller files with
    // no loss.
    if (!image.save(output.filePath(name + ".png"), "PNG", 9)) {
      std::fprintf(stderr, "mfi-artgen: cannot write %s.png\n", qPrintable(name));
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

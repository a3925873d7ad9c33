#pragma once
// The artwork pictures in catalogue order: FindImage searches in this order.

#include <array>
#include <stdexcept>
#include <string_view>

namespace mfi {

struct ArtworkEntry {
  std::string_view name;
  int width;
  int height;
  bool hasAlpha;   // false: an opaque picture
  bool drawn;      // false: no instrument ever draws it, so it need not be supplied
};

inline constexpr std::array<ArtworkEntry, 37> kArtworkCatalogue = {{
    {"Plane", 892, 280, true, true},
    {"Main_minus_ADI", 1024, 665, true, true},
    {"White_line", 150, 2, false, false},
    {"Speed", 219, 213, true, true},
    {"Speed_arrow", 83, 44, true, true},
    {"Vertical_speed", 102, 203, true, true},
    {"Vertical_speed_arrow", 23, 80, true, true},
    {"ADI_pitch", 256, 1600, false, true},
    {"G_meter", 64, 221, true, true},
    {"G_meter_arrow", 33, 10, true, true},
    {"AOA", 104, 220, true, true},
    {"AOA_arrow", 176, 48, true, true},
    {"Alt", 219, 211, true, true},
    {"Alt_KM", 54, 45, true, true},
    {"Alt_M", 35, 93, true, true},
    {"DRP", 154, 3, true, true},
    {"DRB", 3, 153, true, true},
    {"HSI_fon", 102, 102, true, true},
    {"HSI_compass", 168, 169, true, true},
    {"ADF", 11, 162, true, true},
    {"RMI", 13, 160, true, true},
    {"Slide_ball", 94, 23, true, true},
    {"Button_map", 57, 56, false, false},
    {"Ball", 9, 201, true, true},
    {"Map_Plane", 100, 149, true, false},
    {"Tactic_Fon", 874, 500, false, false},
    {"Tactic_Frame", 1024, 665, true, false},
    {"Tactic_Compass", 790, 792, true, false},
    {"Tactic_Course_Line", 4, 389, true, false},
    {"Mach_meter", 900, 31, false, true},
    {"Engine_Fon", 198, 278, true, true},
    {"Engine_Left_Arrow", 252, 16, true, true},
    {"Engine_Right_Arrow", 252, 16, true, true},
    {"Engine_Right_Arrow_Red", 252, 16, true, true},
    {"Engine_Left_Arrow_Red", 252, 16, true, true},
    {"Engine_Fon_2", 177, 283, true, true},
    {"PPI", 200, 171, true, true},
}};

// The catalogue entry named `name`; a name not in the catalogue throws
// std::invalid_argument (and fails to compile where a constant needs it).
constexpr const ArtworkEntry& CatalogueEntry(std::string_view name) {
  for (const ArtworkEntry& entry : kArtworkCatalogue) {
    if (entry.name == name) return entry;
  }
  throw std::invalid_argument("not in the artwork catalogue");
}

}  // namespace mfi

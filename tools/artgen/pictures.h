#pragma once
// Every picture the generator draws, one function each, grouped by the file
// that draws it. Each returns an image of exactly its catalogue size.

#include <QImage>

namespace mfi::art {

// bezel.cpp
QImage Main_minus_ADI();
// attitude_art.cpp
QImage Plane();
QImage ADI_pitch();
QImage DRP();
QImage DRB();
// speed_art.cpp
QImage Speed();
QImage Speed_arrow();
QImage Mach_meter();
// left_scales_art.cpp
QImage Vertical_speed();
QImage Vertical_speed_arrow();
QImage G_meter();
QImage G_meter_arrow();
QImage AOA();
QImage AOA_arrow();
// altimeter_art.cpp
QImage Alt();
QImage Alt_KM();
QImage Alt_M();
// navigation_art.cpp
QImage HSI_fon();
QImage HSI_compass();
QImage ADF();
QImage RMI();
QImage Slide_ball();
QImage Ball();
// engine_art.cpp
QImage Engine_Fon();
QImage Engine_Fon_2();
QImage Engine_Left_Arrow();
QImage Engine_Right_Arrow();
QImage Engine_Left_Arrow_Red();
QImage Engine_Right_Arrow_Red();
// ppi_art.cpp
QImage PPI();
QImage White_line();
// icon_art.cpp: the application icon, not a picture of the page
QImage ApplicationIcon();

}  // namespace mfi::art

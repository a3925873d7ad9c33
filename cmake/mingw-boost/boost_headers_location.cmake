# Where the build machine keeps Boost's headers (Debian: libboost1.81-dev).
set(MFI_BOOST_HEADERS /usr/include/boost)
if(NOT EXISTS ${MFI_BOOST_HEADERS}/version.hpp)
  message(FATAL_ERROR "No Boost headers in ${MFI_BOOST_HEADERS}: install libboost1.81-dev (scripts/deps.sh windows)")
endif()

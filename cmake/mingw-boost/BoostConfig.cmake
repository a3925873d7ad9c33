# Boost for the MinGW-w64 cross build: Debian's headers (libboost1.81-dev),
# which Beast and Asio need alone, as Boost::headers. Its include folder holds
# nothing but a link to /usr/include/boost, so that no other header of the
# build machine can stand in for one of MinGW's.
include(${CMAKE_CURRENT_LIST_DIR}/boost_headers_location.cmake)
foreach(component IN LISTS Boost_FIND_COMPONENTS)
  if(NOT component STREQUAL "headers")
    set(Boost_FOUND FALSE)
    set(Boost_NOT_FOUND_MESSAGE "the MinGW-w64 build has Boost's headers alone, no Boost.${component}: link Boost::headers")
    return()
  endif()
endforeach()
if(NOT TARGET Boost::headers)
  set(boost_include_dir ${CMAKE_BINARY_DIR}/mingw-boost/include)
  file(MAKE_DIRECTORY ${boost_include_dir})
  file(CREATE_LINK ${MFI_BOOST_HEADERS} ${boost_include_dir}/boost SYMBOLIC)
  add_library(Boost::headers INTERFACE IMPORTED)
  # Asio picks its threads, mutexes and events by whether <pthread.h> came
  # before it, so that two files of one program could disagree on the shape
  # of the same object (an I/O context built with one and destroyed with the
  # other frees handles it never had). One choice for every file: the POSIX
  # threads that std::thread uses with this compiler.
  set_target_properties(Boost::headers PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${boost_include_dir}
    INTERFACE_COMPILE_DEFINITIONS BOOST_ASIO_HAS_PTHREADS=1)
  unset(boost_include_dir)
endif()

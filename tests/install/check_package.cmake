# cpack -G DEB into a fresh folder, then the package as apt-get sees it: one file named after the
# project's version, control fields with the dependencies dpkg-shlibdeps found, and the install's
# files below /usr.
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
run_checked(${CPACK} -G DEB -B ${WORK_DIR} --config ${BUILD_DIR}/CPackConfig.cmake)

run_checked(dpkg --print-architecture)
string(STRIP "${OUT}" arch)
set(deb ${WORK_DIR}/ovrel_${VERSION}_${arch}.deb)
if(NOT EXISTS ${deb})
  file(GLOB made ${WORK_DIR}/*.deb)
  message(FATAL_ERROR "no ${deb}; cpack made: ${made}")
endif()

foreach(field Package Version Architecture Maintainer Section Depends Description)
  run_checked(dpkg-deb --field ${deb} ${field})
  string(STRIP "${OUT}" ${field})
endforeach()
if(NOT Package STREQUAL "ovrel" OR NOT Version STREQUAL VERSION OR NOT Architecture STREQUAL arch
   OR NOT Section STREQUAL "misc" OR NOT Maintainer MATCHES "^[^<]+ <[^@>]+@[^>]+>$")
  message(FATAL_ERROR "control fields: ${Package} ${Version} ${Architecture} ${Section} '${Maintainer}'")
endif()
# The libraries the programs link, as Debian packages with versions: Qt for the window, libpng and
# libcrypto for the core, the C and C++ runtime.
foreach(dependency libqt6widgets6 libqt6svg6 libqt6charts6 libpng16-16 libssl3 libstdc\\+\\+6 libc6)
  if(NOT Depends MATCHES "(^|, )${dependency} \\(>= [^)]+\\)")
    message(FATAL_ERROR "Depends lacks ${dependency}: ${Depends}")
  endif()
endforeach()
if(NOT Description MATCHES "\n .+")
  message(FATAL_ERROR "the description has no long text: ${Description}")
endif()

run_checked(dpkg-deb --contents ${deb})
set(contents "${OUT}")
foreach(file IN LISTS installed_files ITEMS share/ovrel/Hilfe/Allgemein.html share/ovrel/icons/summary.svg)
  if(NOT contents MATCHES " \\./usr/${file}\n")
    message(FATAL_ERROR "the package lacks /usr/${file}:\n${contents}")
  endif()
endforeach()
if(NOT contents MATCHES "-rwxr-xr-x root/root [^\n]* \\./usr/bin/ovrel-demo\n")
  message(FATAL_ERROR "ovrel-demo is no program of root's in the package:\n${contents}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})

# ovrel_library(NAME DEPS ... [PRIVATE_DEPS ...])
# Declares one layer as a static library `ovrel_NAME` built from every .cpp file of its folder,
# includable as "NAME/file.hpp" from src/. A layer links only the layers it may use.
function(ovrel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(ovrel_${name} STATIC ${sources})
  target_include_directories(ovrel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(ovrel_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

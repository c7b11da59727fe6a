# ovrel_library(NAME SOURCES ... DEPS ...)
# Declares one layer as a static library `ovrel_NAME`, includable as "NAME/file.hpp" from src/.
function(ovrel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(ovrel_${name} STATIC ${ARG_SOURCES})
  target_include_directories(ovrel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(ovrel_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

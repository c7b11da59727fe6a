# What an install holds below its prefix, besides a copy of every file of data/ in share/ovrel/.
set(installed_programs bin/ovrel bin/ovrelctl bin/ovrel-devserver bin/ovrel-demo)
set(installed_files
    ${installed_programs}
    share/applications/de.ovrel.Ovrel.desktop
    share/applications/de.ovrel.Ovrel.Probespiel.desktop
    share/icons/hicolor/scalable/apps/ovrel.svg
    share/metainfo/de.ovrel.Ovrel.metainfo.xml
    share/doc/ovrel/copyright
    share/doc/ovrel/changelog.gz
    share/man/man1/ovrel.1.gz
    share/man/man1/ovrel-demo.1.gz
    share/man/man1/ovrelctl.1.gz
    share/man/man1/ovrel-devserver.1.gz)

# Runs a command; fails the test with its output unless it exits with 0. The output is left in OUT.
function(run_checked)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}${err}")
  endif()
  set(OUT "${out}" PARENT_SCOPE)
endfunction()

# Helpers for the Qt parts: module resources, resource-only libraries and GUI tests.
#
# Resources of a module live under "/<module>/" in Qt's resource system, as
# "/<module>/<type>/<id>" (e.g. "/decor11/PCX/11000", "/decor11/DESKINF/IDR_DESKRES"); the
# module's .qrc file gives that prefix and the aliases.

# Compiles `qrc` for `target` with rcc under a name of its own: the generated initialisers have
# external names, so two libraries in one process must never share one.
function(_jv_compile_resources target qrc out_var)
  find_package(Qt6 REQUIRED COMPONENTS Core)
  get_filename_component(qrc ${qrc} ABSOLUTE)
  get_filename_component(qrc_dir ${qrc} DIRECTORY)
  get_filename_component(qrc_name ${qrc} NAME_WE)
  set(name ${target}_${qrc_name})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.cpp)
  # The files a .qrc lists, relative to it, so rcc runs again when one of them changes.
  set(depends)
  if(EXISTS ${qrc})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qrc})
    file(READ ${qrc} contents)
    string(REGEX MATCHALL "<file[^>]*>[^<]+" entries "${contents}")
    foreach(entry IN LISTS entries)
      string(REGEX REPLACE "^<file[^>]*>" "" file "${entry}")
      if(NOT IS_ABSOLUTE ${file})
        set(file ${qrc_dir}/${file})
      endif()
      list(APPEND depends ${file})
    endforeach()
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND Qt6::rcc --name ${name} --output ${out} ${qrc}
    MAIN_DEPENDENCY ${qrc}
    DEPENDS ${depends} Qt6::rcc
    VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()

# jv_add_resources(TARGET QRC file): compiles a module's resources into the program or library
# `target`; they register when it loads.
function(jv_add_resources target)
  cmake_parse_arguments(R "" "QRC" "" ${ARGN})
  _jv_compile_resources(${target} ${R_QRC} source)
  target_sources(${target} PRIVATE ${source})
endfunction()

# jv_add_resource_library(NAME [QRC file]): a shared library that holds only resources, loaded
# by its logical name ("NAME.dll" finds build/JVC/libNAME.so); its .qrc uses the prefix "/NAME".
# Without a .qrc its resources come from jv_add_records and jv_add_art.
function(jv_add_resource_library name)
  cmake_parse_arguments(R "" "QRC" "" ${ARGN})
  set(source)
  if(R_QRC)
    _jv_compile_resources(${name} ${R_QRC} source)
  endif()
  add_library(${name} SHARED ${source})
  target_link_libraries(${name} PRIVATE Qt6::Core)
endfunction()

# jv_add_gui_test(NAME LABEL <component> SOURCES ... [LIBS ...] [TIMEOUT s] [X11] [SERIAL]
#                 [RESOURCE_LOCK name] [EXTRA_LABELS ...]): a test whose main() makes the Qt
# application. It runs offscreen; with X11 it runs on the test runner's X server (label x11)
# and its cases are skipped when there is none. SERIAL, RESOURCE_LOCK and EXTRA_LABELS as for
# jv_add_test.
function(jv_add_gui_test name)
  cmake_parse_arguments(T "X11;SERIAL" "LABEL;TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;EXTRA_LABELS"
                        ${ARGN})
  set(extra)
  set(labels ${T_EXTRA_LABELS})
  if(T_TIMEOUT)
    list(APPEND extra TIMEOUT ${T_TIMEOUT})
  endif()
  if(T_SERIAL)
    list(APPEND extra SERIAL)
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND extra RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  if(T_X11)
    set(main jvguitestmain_x11)
    list(APPEND labels x11)
  else()
    set(main jvguitestmain)
  endif()
  if(labels)
    list(APPEND extra EXTRA_LABELS ${labels})
  endif()
  jv_add_test(${name} LABEL ${T_LABEL} SOURCES ${T_SOURCES} LIBS ${main} ${T_LIBS} ${extra})
endfunction()

# Windows build: the real plug-in DLL, the console host double, the netapi32 and mpr doubles
# and the Win32 test programs that run under Wine. The toolchain picks the kind: 32-bit (preset
# windows, for the 32-bit hosts) or 64-bit (preset windows64, for the 64-bit hosts).
enable_language(RC)  # the DLLs' version resources, through the toolchain's windres
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  # The 64-bit host keeps natural alignment; x64 has one calling convention and plain names.
  set(RAVELIN_HOST_PACKING 8)
  set(RAVELIN_ARCH x64)
  set(RAVELIN_DIST_FOLDER Ravelin64)
  set(RAVELIN_DEF_SUFFIX _x64)
  set(RAVELIN_KILL_AT "")
else()
  # The 32-bit host packs on 2 bytes; the .def maps the stdcall names (Name@N) to plain ones.
  set(RAVELIN_HOST_PACKING 2)
  set(RAVELIN_ARCH x86)
  set(RAVELIN_DIST_FOLDER Ravelin)
  set(RAVELIN_DEF_SUFFIX "")
  set(RAVELIN_KILL_AT -Wl,--kill-at)
endif()
add_compile_definitions(RAVELIN_HOST_PACKING=${RAVELIN_HOST_PACKING})
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Os -ffunction-sections -fdata-sections)
# libgcc and libstdc++ inside every program, so only system DLLs are imported.
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--gc-sections)

set(RAVELIN_WIN_SOURCES ${RAVELIN_ALL_SOURCES})
list(FILTER RAVELIN_WIN_SOURCES INCLUDE REGEX "_msxml\\.cpp$")
add_library(ravelin_parts STATIC ${RAVELIN_SOURCES} ${RAVELIN_WIN_SOURCES})
target_include_directories(ravelin_parts PUBLIC ${CMAKE_SOURCE_DIR}/src)
# COM's libraries are no import of the DLLs: the XML reader loads them from the system folder
# when it reads config.xml (src/core/owners.h). The programs of the tests call COM themselves.
target_link_libraries(ravelin_parts PUBLIC uuid user32 advapi32)

# Gives a DLL of the plug-in its version resource (src/plugin/version.rc.in): the version of
# src/plugin/plugin_version.h, the product name and author, and this file's name and description.
function(ravelin_version_resource target file_name description)
  set(RAVELIN_RC_FILE_NAME ${file_name})
  set(RAVELIN_RC_DESCRIPTION ${description})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${CMAKE_SOURCE_DIR}/src/plugin/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
               ${CMAKE_SOURCE_DIR}/src/plugin/plugin_version.h)
endfunction()

set(RAVELIN_DLL_SOURCES ${RAVELIN_ALL_SOURCES})
list(FILTER RAVELIN_DLL_SOURCES INCLUDE REGEX "_dll\\.cpp$")
# The Unicode DLL's own pieces (wide_*_dll.cpp) and the terminate handler they share.
set(RAVELIN3_DLL_SOURCES ${RAVELIN_DLL_SOURCES})
list(FILTER RAVELIN3_DLL_SOURCES INCLUDE REGEX "/(wide_[a-z_]*|terminate)_dll\\.cpp$")
list(FILTER RAVELIN_DLL_SOURCES EXCLUDE REGEX "/wide_[a-z_]*_dll\\.cpp$")
add_library(Ravelin SHARED ${RAVELIN_DLL_SOURCES}
            ${CMAKE_SOURCE_DIR}/src/plugin/ravelin${RAVELIN_DEF_SUFFIX}.def)
set_target_properties(Ravelin PROPERTIES PREFIX "" OUTPUT_NAME Ravelin)
target_link_libraries(Ravelin PRIVATE ravelin_parts)
# The link map tells which road's code the DLL took in (cmake/check_road.cmake).
target_link_options(Ravelin PRIVATE -s ${RAVELIN_KILL_AT} -Wl,-Map=${CMAKE_BINARY_DIR}/Ravelin.map)
if(RAVELIN_ARCH STREQUAL "x64")
  set(RAVELIN_DLL_DESCRIPTION "Network paths of the panel's files, for the 64-bit FAR Manager 2 and 3")
else()
  set(RAVELIN_DLL_DESCRIPTION "Network paths of the panel's files, for FAR Manager 1.x, 2 and 3")
endif()
ravelin_version_resource(Ravelin Ravelin.dll "${RAVELIN_DLL_DESCRIPTION}")

# The Unicode DLL for FAR 3, in a folder of its own with its UTF-8 language and help files
# (their names are those of the OEM files beside Ravelin.dll). The .def lists the plain names
# for both kinds: on x86 ld's stdcall fixup ties each to its decorated symbol.
# The entry points go in as an object of the DLL's own, since ld exports by a plain name only a
# symbol it already has; the archive's copy then stays out.
add_library(Ravelin3 SHARED ${RAVELIN3_DLL_SOURCES} ${CMAKE_SOURCE_DIR}/src/plugin/wide_entry_points.cpp
            ${CMAKE_SOURCE_DIR}/src/plugin/ravelin3.def)
set_target_properties(Ravelin3 PROPERTIES PREFIX "" OUTPUT_NAME Ravelin3
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/Ravelin3)
target_link_libraries(Ravelin3 PRIVATE ravelin_parts)
target_link_options(Ravelin3 PRIVATE -s -Wl,--enable-stdcall-fixup
                    -Wl,-Map=${CMAKE_BINARY_DIR}/Ravelin3.map)
if(RAVELIN_ARCH STREQUAL "x64")
  set(RAVELIN3_DLL_DESCRIPTION "Network paths of the panel's files, for the 64-bit FAR Manager 3 (Unicode)")
else()
  set(RAVELIN3_DLL_DESCRIPTION "Network paths of the panel's files, for FAR Manager 3 (Unicode)")
endif()
ravelin_version_resource(Ravelin3 Ravelin3.dll "${RAVELIN3_DLL_DESCRIPTION}")
add_dependencies(Ravelin3 ravelin_lang_utf8)
add_custom_command(TARGET Ravelin3 POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${RAVELIN_LANG_UTF8_FILES} ${CMAKE_BINARY_DIR}/bin/Ravelin3)

# The DLLs as the host meets them: a DLL of the host's machine type, only system DLLs
# imported (COM's two not among them), the entry points of its interface by plain name.
add_test(NAME dll.imports_and_exports
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:Ravelin>
                 -DARCH=${RAVELIN_ARCH} -P ${CMAKE_SOURCE_DIR}/cmake/check_dll.cmake)
add_test(NAME dll.imports_and_exports_unicode
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:Ravelin3>
                 -DARCH=${RAVELIN_ARCH}
                 "-DEXPORTS=ConfigureW;ExitFARW;GetGlobalInfoW;GetPluginInfoW;OpenW;SetStartupInfoW"
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_dll.cmake)
# The ANSI DLL links none of the UTF-16 road's code; the Unicode DLL's map shows the check finds it.
add_test(NAME dll.ansi_holds_no_wide_code
         COMMAND ${CMAKE_COMMAND} -DMAP=${CMAKE_BINARY_DIR}/Ravelin.map -DDLL=Ravelin.dll
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_road.cmake)
add_test(NAME dll.unicode_holds_wide_code
         COMMAND ${CMAKE_COMMAND} -DMAP=${CMAKE_BINARY_DIR}/Ravelin3.map -DDLL=Ravelin3.dll -DWIDE=1
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_road.cmake)

# The package: the folder Ravelin/ with the DLL and these files, zipped to
# dist/Ravelin.x86.zip or dist/Ravelin.x64.zip, and unpacked beside it as dist/Ravelin/ (32-bit)
# or dist/Ravelin64/ (64-bit).
set(RAVELIN_PACKAGE_FILES
    ${RAVELIN_LANG_FILES}
    ${CMAKE_SOURCE_DIR}/lang/RavelinEng.hlf
    ${CMAKE_SOURCE_DIR}/lang/RavelinRus.hlf
    ${CMAKE_SOURCE_DIR}/package/config.sample.xml
    ${CMAKE_SOURCE_DIR}/package/ReadMe.txt)
set(RAVELIN_DIST ${CMAKE_SOURCE_DIR}/dist/${RAVELIN_DIST_FOLDER})
set(RAVELIN_ZIP ${CMAKE_SOURCE_DIR}/dist/Ravelin.${RAVELIN_ARCH}.zip)
set(RAVELIN_STAGE ${CMAKE_BINARY_DIR}/package)
file(MAKE_DIRECTORY ${CMAKE_SOURCE_DIR}/dist ${RAVELIN_STAGE})
# Made again whenever the DLL or one of the files changes.
add_custom_command(OUTPUT ${RAVELIN_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${RAVELIN_STAGE}/Ravelin ${RAVELIN_DIST} ${RAVELIN_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RAVELIN_STAGE}/Ravelin
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Ravelin> ${RAVELIN_PACKAGE_FILES}
          ${RAVELIN_STAGE}/Ravelin
  COMMAND ${CMAKE_COMMAND} -E tar cf ${RAVELIN_ZIP} --format=zip Ravelin
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${RAVELIN_STAGE}/Ravelin ${RAVELIN_DIST}
  DEPENDS Ravelin ${RAVELIN_PACKAGE_FILES}
  WORKING_DIRECTORY ${RAVELIN_STAGE}
  COMMENT "Packaging dist/Ravelin.${RAVELIN_ARCH}.zip and dist/${RAVELIN_DIST_FOLDER}")
add_custom_target(ravelin_package ALL DEPENDS ${RAVELIN_ZIP})
# The programs of bin/ find the language files beside the DLL.
add_custom_command(TARGET Ravelin POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${RAVELIN_LANG_FILES} ${CMAKE_BINARY_DIR}/bin)

# The archive holds exactly the folder Ravelin with the DLL of its kind and the files above.
set(RAVELIN_PACKAGE_NAMES Ravelin.dll)
foreach(file ${RAVELIN_PACKAGE_FILES})
  get_filename_component(name ${file} NAME)
  list(APPEND RAVELIN_PACKAGE_NAMES ${name})
endforeach()
add_test(NAME package.zip_contents
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/zip_test.sh ${RAVELIN_ZIP} ${RAVELIN_ARCH}
                 Ravelin ${RAVELIN_PACKAGE_NAMES})

# The Unicode package: the folder Ravelin3/ with Ravelin3.dll, the UTF-8 language and help
# files, the sample configuration, the guide and the macro file, zipped to dist/Ravelin3.x86.zip or
# dist/Ravelin3.x64.zip and unpacked as dist/Ravelin3/ (32-bit) or dist/Ravelin3-64/ (64-bit).
if(RAVELIN_ARCH STREQUAL "x64")
  set(RAVELIN3_DIST_FOLDER Ravelin3-64)
else()
  set(RAVELIN3_DIST_FOLDER Ravelin3)
endif()
# Ravelin.lua: a macro for FAR 3's macro folder that calls Ravelin3.dll by its GUID.
set(RAVELIN3_PACKAGE_FILES ${RAVELIN_LANG_UTF8_FILES}
    ${CMAKE_SOURCE_DIR}/package/config.sample.xml ${CMAKE_SOURCE_DIR}/package/ReadMe.txt
    ${CMAKE_SOURCE_DIR}/package/Ravelin.lua)
set(RAVELIN3_DIST ${CMAKE_SOURCE_DIR}/dist/${RAVELIN3_DIST_FOLDER})
set(RAVELIN3_ZIP ${CMAKE_SOURCE_DIR}/dist/Ravelin3.${RAVELIN_ARCH}.zip)
add_custom_command(OUTPUT ${RAVELIN3_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${RAVELIN_STAGE}/Ravelin3 ${RAVELIN3_DIST} ${RAVELIN3_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RAVELIN_STAGE}/Ravelin3
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Ravelin3> ${RAVELIN3_PACKAGE_FILES}
          ${RAVELIN_STAGE}/Ravelin3
  COMMAND ${CMAKE_COMMAND} -E tar cf ${RAVELIN3_ZIP} --format=zip Ravelin3
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${RAVELIN_STAGE}/Ravelin3 ${RAVELIN3_DIST}
  DEPENDS Ravelin3 ravelin_lang_utf8 ${RAVELIN3_PACKAGE_FILES}
  WORKING_DIRECTORY ${RAVELIN_STAGE}
  COMMENT "Packaging dist/Ravelin3.${RAVELIN_ARCH}.zip and dist/${RAVELIN3_DIST_FOLDER}")
add_custom_target(ravelin3_package ALL DEPENDS ${RAVELIN3_ZIP})
set(RAVELIN3_PACKAGE_NAMES Ravelin3.dll)
foreach(file ${RAVELIN3_PACKAGE_FILES})
  get_filename_component(name ${file} NAME)
  list(APPEND RAVELIN3_PACKAGE_NAMES ${name})
endforeach()
add_test(NAME package.zip_contents_unicode
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/zip_test.sh ${RAVELIN3_ZIP} ${RAVELIN_ARCH}
                 Ravelin3 ${RAVELIN3_PACKAGE_NAMES})

# The doubles of system DLLs stand where Windows keeps the real ones: they are built into
# <build>/system-doubles, never beside a program, and scripts/wine-run puts them into the
# prefix's system folder, where the native override lets them stand in for Wine's.
set(RAVELIN_SYSTEM_DOUBLES ${CMAKE_BINARY_DIR}/system-doubles)
# Earlier builds left them beside the programs, where a search by bare name finds them first.
file(REMOVE ${CMAKE_BINARY_DIR}/bin/netapi32.dll ${CMAKE_BINARY_DIR}/bin/mpr.dll)
# A netapi32.dll of our own for the tests, loaded in place of the system's; never shipped.
file(GLOB NETAPI_DOUBLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/netapi_double/*.cpp)
add_library(netapi32_double SHARED ${NETAPI_DOUBLE_SOURCES}
            ${CMAKE_SOURCE_DIR}/tools/netapi_double/netapi32${RAVELIN_DEF_SUFFIX}.def)
set_target_properties(netapi32_double PROPERTIES PREFIX "" OUTPUT_NAME netapi32
                      RUNTIME_OUTPUT_DIRECTORY ${RAVELIN_SYSTEM_DOUBLES})
target_link_options(netapi32_double PRIVATE ${RAVELIN_KILL_AT})
target_link_libraries(netapi32_double PRIVATE advapi32)

# An mpr.dll of our own for the tests, the network provider with scripted drives, loaded in
# place of Wine's (which knows no mapped drive); never shipped.
file(GLOB MPR_DOUBLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/mpr_double/*.cpp)
add_library(mpr_double SHARED ${MPR_DOUBLE_SOURCES}
            ${CMAKE_SOURCE_DIR}/tools/mpr_double/mpr${RAVELIN_DEF_SUFFIX}.def)
set_target_properties(mpr_double PROPERTIES PREFIX "" OUTPUT_NAME mpr
                      RUNTIME_OUTPUT_DIRECTORY ${RAVELIN_SYSTEM_DOUBLES})
target_link_options(mpr_double PRIVATE ${RAVELIN_KILL_AT})

# A Unicode plug-in of the tests' own (the six W exports) for the host double's Unicode face.
add_library(farw_fake_plugin SHARED ${CMAKE_SOURCE_DIR}/tests/wine/plugins/farw_fake_plugin.cpp
            ${CMAKE_SOURCE_DIR}/tests/wine/plugins/farw_fake_plugin${RAVELIN_DEF_SUFFIX}.def)
set_target_properties(farw_fake_plugin PROPERTIES PREFIX "" OUTPUT_NAME FakeW)
target_include_directories(farw_fake_plugin PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_options(farw_fake_plugin PRIVATE ${RAVELIN_KILL_AT})

# A library that says in its process's environment that it was loaded, planted by the tests
# under system libraries' names where they must not be looked for; never shipped.
add_library(planted_library SHARED ${CMAKE_SOURCE_DIR}/tests/wine/plugins/planted_library.cpp)
set_target_properties(planted_library PROPERTIES PREFIX "" OUTPUT_NAME Planted)

# The console host double as a Win32 program that loads the real DLL.
file(GLOB HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/*.cpp)
list(FILTER HOST_SOURCES EXCLUDE REGEX "(_native|main)\\.cpp$")
add_library(host_double STATIC ${HOST_SOURCES})
target_include_directories(host_double PUBLIC ${CMAKE_SOURCE_DIR}/host ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(host_double PUBLIC ole32 oleaut32)
add_executable(ravelin-host ${CMAKE_SOURCE_DIR}/host/main.cpp)
target_link_libraries(ravelin-host PRIVATE host_double)
add_dependencies(ravelin-host Ravelin)
add_test(NAME host.info COMMAND ravelin-host --dll Ravelin.dll --root-key
         "Software\\Ravelin Host Test\\Plugins" info WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(host.info PROPERTIES RESOURCE_LOCK wine_machine
                     PASS_REGULAR_EXPRESSION "PluginMenuStringsNumber=1.*plug-in menu \"Ravelin\".*unloaded")
# The demo and the interactive host (driven in tmux) on the packaged DLL, in a prefix of
# their own with Wine's own netapi32, as scripts/demo.sh runs them.
set(RAVELIN_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run)
add_test(NAME host.demo COMMAND bash ${CMAKE_SOURCE_DIR}/tests/demo/demo_test.sh
         ${RAVELIN_WINE_RUN} $<TARGET_FILE:ravelin-host> --dll ${RAVELIN_DIST}/Ravelin.dll)
add_test(NAME host.interactive_terminal
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/terminal/interactive_test.sh wine
                 ${RAVELIN_WINE_RUN} $<TARGET_FILE:ravelin-host>
                 --dll ${RAVELIN_DIST}/Ravelin.dll)
set_tests_properties(host.demo host.interactive_terminal PROPERTIES
                     ENVIRONMENT "RAVELIN_WINEPREFIX=${CMAKE_BINARY_DIR}/demo-prefix;RAVELIN_NETAPI=system;RAVELIN_MPR=system"
                     RESOURCE_LOCK demo_machine TIMEOUT 300)
# The terminal test gives up by itself before ctest kills it, and ends its tmux server then.
# Each screen still has a minute; the whole run's limit leaves a loaded or two-core machine
# room for its many screens under Wine.
set_tests_properties(host.interactive_terminal PROPERTIES TIMEOUT 900)
set_property(TEST host.interactive_terminal APPEND PROPERTY
             ENVIRONMENT RAVELIN_TERMINAL_SECONDS=870)
# The FAR 3 demo: Ravelin3.dll as built, beside its language files, and the packaged
# Ravelin.dll on the same panels, under ANSI 1251 / OEM 866 (demo_test.sh --far3).
if(TARGET Ravelin3)
  add_dependencies(ravelin-host Ravelin3)
  add_test(NAME host.demo_far3 COMMAND bash ${CMAKE_SOURCE_DIR}/tests/demo/demo_test.sh --far3
           ${RAVELIN_WINE_RUN} $<TARGET_FILE:ravelin-host> --dll ${RAVELIN_DIST}/Ravelin.dll
           --wide-dll $<TARGET_FILE:Ravelin3>)
  set_tests_properties(host.demo_far3 PROPERTIES
                       ENVIRONMENT "RAVELIN_WINEPREFIX=${CMAKE_BINARY_DIR}/demo-prefix;RAVELIN_NETAPI=system;RAVELIN_MPR=system"
                       RESOURCE_LOCK demo_machine TIMEOUT 300)
endif()
# The package's sample configuration, copied to config.xml, read by the real DLL.
add_test(NAME package.sample_config
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/sample_config_test.sh windows
                 ${RAVELIN_DIST} ${CMAKE_SOURCE_DIR}/package/config.sample.xml
                 ${RAVELIN_WINE_RUN} $<TARGET_FILE:ravelin-host>)
set_tests_properties(package.sample_config PROPERTIES RESOURCE_LOCK wine_machine TIMEOUT 300)

# The convert command against its floor on the real DLL (scripts/bench.sh); built, never a test.
add_executable(ravelin-bench ${CMAKE_SOURCE_DIR}/tools/bench/bench.cpp)
target_include_directories(ravelin-bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/wine)
target_link_libraries(ravelin-bench PRIVATE host_double ravelin_parts)
add_dependencies(ravelin-bench Ravelin netapi32_double bench_empty_dll)
# The start-up row's floor: an empty DLL, loaded and unloaded beside the plug-in's start.
add_library(bench_empty_dll SHARED ${CMAKE_SOURCE_DIR}/tools/bench/empty_dll.cpp)
set_target_properties(bench_empty_dll PROPERTIES PREFIX "" OUTPUT_NAME BenchEmpty)
target_link_options(bench_empty_dll PRIVATE -s)
if(TARGET Ravelin3)
  add_dependencies(ravelin-bench Ravelin3)
endif()

# Win32 test programs: one per file, each a ctest case run under Wine. They share one Wine
# machine (registry, clipboard, drives), so they never run side by side.
file(GLOB WINE_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/support/*.cpp)
file(GLOB WINE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/test_*.cpp)
foreach(source ${WINE_TEST_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source} ${WINE_SUPPORT_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/wine)
  target_compile_definitions(${name} PRIVATE RAVELIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ravelin_parts)
  target_link_libraries(${name} PRIVATE host_double)
  add_dependencies(${name} Ravelin)
  add_dependencies(${name} Ravelin3)
  add_dependencies(${name} netapi32_double)
  add_dependencies(${name} mpr_double)
  add_dependencies(${name} planted_library)
  add_test(NAME wine.${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(wine.${name} PROPERTIES RESOURCE_LOCK wine_machine TIMEOUT 300)
endforeach()
add_dependencies(test_wide_face farw_fake_plugin)
# The version API, for the test that reads the DLLs' version resources (never the DLL's import).
target_link_libraries(test_version_resource PRIVATE version)
# The Japanese machine (code pages 932): Wine 8 takes a process's code pages from LC_ALL alone.
set_tests_properties(wine.test_double_byte_e2e PROPERTIES ENVIRONMENT "LC_ALL=ja_JP.UTF-8")
# Ravelin3.dll end to end on two machines of one program: the Western one (ANSI 1252, OEM 437)
# and the Cyrillic one (ANSI 1251, OEM 866), the code pages from LC_ALL as Wine 8 takes them.
# Its language files come from the build's UTF-8 folder.
target_compile_definitions(test_wide_e2e PRIVATE
                           RAVELIN_LANG_UTF8_DIR="${RAVELIN_LANG_UTF8_DIR}")
add_dependencies(test_wide_e2e ravelin_lang_utf8)
# The editor, the viewer and the command line on both DLLs: Ravelin3.dll's language files too.
target_compile_definitions(test_places_e2e PRIVATE
                           RAVELIN_LANG_UTF8_DIR="${RAVELIN_LANG_UTF8_DIR}")
add_dependencies(test_places_e2e ravelin_lang_utf8)
# The planted libraries' test runs Ravelin3.dll with its language files too.
target_compile_definitions(test_system_libraries PRIVATE
                           RAVELIN_LANG_UTF8_DIR="${RAVELIN_LANG_UTF8_DIR}")
add_dependencies(test_system_libraries ravelin_lang_utf8)
add_test(NAME wine.test_wide_e2e_cyrillic COMMAND test_wide_e2e
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set_tests_properties(wine.test_wide_e2e PROPERTIES
                     ENVIRONMENT "LC_ALL=en_US.UTF-8;RAVELIN_CODE_PAGES=1252/437")
set_tests_properties(wine.test_wide_e2e_cyrillic PROPERTIES RESOURCE_LOCK wine_machine TIMEOUT 300
                     ENVIRONMENT "LC_ALL=ru_RU.UTF-8;RAVELIN_CODE_PAGES=1251/866")

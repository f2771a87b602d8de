# Checks which road's instances a DLL holds, from the map its link wrote: the ANSI DLL must hold
# no UTF-16 instance (no kept section of a template over wchar_t, no object of a wide_*.cpp,
# *_wide.cpp or wide.cpp file); with -DWIDE=1 the Unicode DLL must hold them, so the check is
# seen to find what it looks for.
#   cmake -DMAP=<Ravelin.map> -DDLL=<name> [-DWIDE=1] -P check_road.cmake
file(READ ${MAP} map)
string(FIND "${map}" "Linker script and memory map" kept_at)
if(kept_at EQUAL -1)
  message(FATAL_ERROR "${MAP}: no memory map in it")
endif()
string(SUBSTRING "${map}" 0 ${kept_at} loading)
string(SUBSTRING "${map}" ${kept_at} -1 kept)
# wchar_t is "w" in a mangled name: BasicSharedString<wchar_t> is 17BasicSharedStringIwE.
string(REGEX MATCHALL "[.$_A-Za-z0-9]*IwE[_A-Za-z0-9]*" wide_sections "${kept}")
list(REMOVE_DUPLICATES wide_sections)
string(REGEX MATCHALL "\\((wide[a-z_]*|[a-z_]+_wide)\\.cpp\\.obj\\)" wide_objects "${loading}")
list(REMOVE_DUPLICATES wide_objects)
list(LENGTH wide_sections section_count)
list(LENGTH wide_objects object_count)
if(WIDE)
  if(section_count EQUAL 0 OR object_count EQUAL 0)
    message(FATAL_ERROR "${DLL}: the map shows no UTF-16 instance (${section_count} sections, "
                        "${object_count} objects): the check would find none anywhere")
  endif()
  message(STATUS "${DLL}: ${section_count} UTF-16 sections from ${object_count} objects")
  return()
endif()
if(section_count GREATER 0 OR object_count GREATER 0)
  list(SUBLIST wide_sections 0 10 shown)
  string(REPLACE ";" "\n  " shown "${shown}")
  string(REPLACE ";" " " objects "${wide_objects}")
  message(FATAL_ERROR "${DLL} holds UTF-16 code: ${section_count} sections, objects ${objects}\n  ${shown}")
endif()
message(STATUS "${DLL}: no UTF-16 instance")

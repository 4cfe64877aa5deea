# Writes the version of a content tree: the program's version and a digest of
# every file of its content folders (every folder of the tree: Info, InfoEasy;
# names and bytes), so that any change of the installed content makes the game
# restage the player's copy.
#   cmake -DROOT=<content tree> -DVERSION=<program version> -DOUT=<file> -P content_version.cmake
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/*")
set(files "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${ROOT}/${entry}")
    file(GLOB_RECURSE folder_files RELATIVE "${ROOT}" "${ROOT}/${entry}/*")
    list(APPEND files ${folder_files})
  endif()
endforeach()
list(SORT files)
set(listing "")
foreach(file IN LISTS files)
  file(SHA256 "${ROOT}/${file}" digest)
  string(APPEND listing "${file} ${digest}\n")
endforeach()
string(SHA256 total "${listing}")
string(SUBSTRING "${total}" 0 16 short)
set(text "${VERSION}-${short}\n")
# Leave the file alone when nothing changed, so nothing depending on it rebuilds.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")

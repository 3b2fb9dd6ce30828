# Puts the page next to the built game in SITE: the files of SOURCE (the page), the
# icons of ICONS, the fallback fonts of FONTS under fonts/ (fetched only when needed,
# so not in the list of files kept at install), and sw.js with the list of every
# other file and a version that changes whenever one of them does. Run after each
# link of the game (cmake -P).
file(GLOB page RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(f IN LISTS page)
  if(NOT f STREQUAL "sw.js.in")
    configure_file(${SOURCE}/${f} ${SITE}/${f} COPYONLY)
  endif()
endforeach()
if(ICONS)
  file(GLOB icons ${ICONS}/*.png)
  file(COPY ${icons} DESTINATION ${SITE})
endif()

if(FONTS)
  file(COPY ${FONTS} DESTINATION ${SITE}/fonts)
endif()

file(GLOB old_gz ${SITE}/*.gz ${SITE}/fonts/*.gz)
if(old_gz)
  file(REMOVE ${old_gz})
endif()
file(GLOB files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(list "'./'")
set(hashes "")
foreach(f IN LISTS files)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes "${f}=${h};")
  string(APPEND list ", './${f}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES "${list}")
configure_file(${SOURCE}/sw.js.in ${SITE}/sw.js @ONLY)

# Every file that compresses well also as FILE.gz, for a server to send to browsers
# that take gzip (tools/serve-web.py does; see the README for other hosts).
file(GLOB packed LIST_DIRECTORIES false ${SITE}/*.wasm ${SITE}/*.js ${SITE}/*.data ${SITE}/*.html ${SITE}/*.webmanifest
     ${SITE}/fonts/*)
foreach(f IN LISTS packed)
  execute_process(COMMAND gzip -9 -n -k -f ${f} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${f} failed")
  endif()
endforeach()

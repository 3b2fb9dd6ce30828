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

# A compressed twin whose file is gone goes too.
file(GLOB twins ${SITE}/*.gz ${SITE}/*.br ${SITE}/fonts/*.gz ${SITE}/fonts/*.br)
foreach(t IN LISTS twins)
  string(REGEX REPLACE "\\.(gz|br)$" "" plain ${t})
  if(NOT EXISTS ${plain})
    file(REMOVE ${t})
  endif()
endforeach()
file(GLOB files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "\\.(gz|br)$")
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

# Every file that compresses well also as FILE.gz and, when Debian's brotli is at hand,
# FILE.br (smaller by a quarter), for a server to send to browsers that take them
# (tools/serve-web.py does; see the README for other hosts). A twin is made again only
# when its file changed; the fonts, fetched only when a text needs one, get a quicker
# brotli level (about 10 times faster on them, 10% larger).
find_program(BROTLI brotli)
function(pack file level)
  if(NOT EXISTS ${file}.gz OR ${file} IS_NEWER_THAN ${file}.gz)
    execute_process(COMMAND gzip -9 -n -k -f ${file} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "gzip ${file} failed")
    endif()
    file(TOUCH_NOCREATE ${file}.gz)  # both tools give the twin its file's own time
  endif()
  if(NOT BROTLI)
    file(REMOVE ${file}.br)  # never an out-of-date twin
  elseif(NOT EXISTS ${file}.br OR ${file} IS_NEWER_THAN ${file}.br)
    execute_process(COMMAND ${BROTLI} -q ${level} -k -f ${file} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "brotli ${file} failed")
    endif()
    file(TOUCH_NOCREATE ${file}.br)
  endif()
endfunction()
file(GLOB game LIST_DIRECTORIES false ${SITE}/*.wasm ${SITE}/*.js ${SITE}/*.data ${SITE}/*.html ${SITE}/*.webmanifest)
foreach(f IN LISTS game)
  pack(${f} 11)
endforeach()
file(GLOB fonts LIST_DIRECTORIES false ${SITE}/fonts/*)
list(FILTER fonts EXCLUDE REGEX "\\.(gz|br)$")
foreach(f IN LISTS fonts)
  pack(${f} 9)
endforeach()

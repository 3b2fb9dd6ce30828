# The browser build: the same game folders, scenes and SDL drawing with the web back
# end (platform/web), built by emcmake against the libraries that tools/web-deps.sh
# builds from Debian's source packages. CM_WEB_DEPS is their install prefix.
# The page goes to <build>/site: index.html, the game's .js/.wasm/.data, the service
# worker, the manifest and the icons.
if(NOT CM_WEB_DEPS OR NOT EXISTS "${CM_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "CM_WEB_DEPS must name the prefix that tools/web-deps.sh printed")
endif()

# The same fonts as the desktop build, at the same paths: DejaVu, the game's own,
# comes with the game's data; the fallbacks for other scripts (cm_fallback_font_files:
# Arabic, Hebrew, Devanagari, Thai, CJK, ...) are files of the page under fonts/, which
# the game fetches when a text first needs one (and the service worker keeps).
include(${CMAKE_SOURCE_DIR}/platform/sdl/fonts.cmake)

# Header-only libraries come from Debian's -dev packages of the machine, copied so that
# no host include folder is on the browser build's path.
set(web_headers ${CMAKE_BINARY_DIR}/headers)
foreach(dir fmt tweeny nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing (tools/setup.sh installs it)")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${web_headers})
endforeach()

set(web_src_dirs engine core board economy services chain ui meta gameplay scenes platform/sdl platform/store platform/web)
set(web_srcs)
foreach(dir IN LISTS web_src_dirs)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND web_srcs ${srcs})
endforeach()
include(${CMAKE_SOURCE_DIR}/scenes/strings/strings.cmake)
list(APPEND web_srcs ${CM_STRINGS_SOURCE})
# From app/: the dump, the screen rectangles it reports, the option parser, and the
# checked file writes and escaped messages they use.
foreach(f dump.cpp game_dump.cpp screen.cpp options.cpp output_file.cpp script.cpp)
  list(APPEND web_srcs ${CMAKE_SOURCE_DIR}/app/${f})
endforeach()

set(site ${CMAKE_BINARY_DIR}/site)
add_executable(chainmerge ${web_srcs})
set_target_properties(chainmerge PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site})
target_include_directories(chainmerge PRIVATE ${CMAKE_SOURCE_DIR}/platform/web/include ${CMAKE_SOURCE_DIR}
                           ${web_headers} ${CM_WEB_DEPS}/include ${CM_WEB_DEPS}/include/SDL2)
target_compile_definitions(chainmerge PRIVATE FMT_HEADER_ONLY)
target_compile_definitions(chainmerge PRIVATE CM_FONT_PATH="${CM_FONT_PATH}" CM_FONT_BOLD_PATH="${CM_FONT_BOLD_PATH}")
target_include_directories(chainmerge PRIVATE ${CM_FACES_DIR} ${CM_WEB_DEPS}/include/harfbuzz ${CM_WEB_DEPS}/include/fribidi)
foreach(file IN LISTS cm_main_font_files)
  target_link_options(chainmerge PRIVATE "SHELL:--preload-file ${file}@${file}")
endforeach()
set(web_fallback_files ${cm_fallback_font_files})
# clang 14 warns about the std::experimental coroutine types that libc++ 13 offers
# (see include/coroutine), and it takes a loop in a coroutine for endless recursion.
target_compile_options(chainmerge PRIVATE -Wno-deprecated-experimental-coroutine -Wno-infinite-recursion)
set(web_exports _main _cm_dump _cm_persisted _cm_page_hidden _cm_page_closing _cm_first_touch _cm_back _cm_touch_cancel
    _cm_write_backs _cm_saved _cm_type _cm_backspace _cm_safe_area _cm_font_arrived _cm_end_typing _cm_on_menu _cm_wake)
string(REPLACE ";" "," web_exports "${web_exports}")
target_link_libraries(chainmerge PRIVATE
  ${CM_WEB_DEPS}/lib/libSDL2_ttf.a ${CM_WEB_DEPS}/lib/libharfbuzz.a ${CM_WEB_DEPS}/lib/libfribidi.a ${CM_WEB_DEPS}/lib/libfreetype.a
  ${CM_WEB_DEPS}/lib/libSDL2_mixer.a ${CM_WEB_DEPS}/lib/libSDL2.a ${CM_WEB_DEPS}/lib/libsqlite3.a)
target_link_options(chainmerge PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -lidbfs.js
  # SDL asks for the WebGL extensions it uses; enabling every one the browser has costs
  # tens of milliseconds of start-up
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # The browser compiles each function at its first call, and a huge one takes long:
  # functions called from one place are merged into their caller only while small (one
  # scene builder was 95 kB of code and 25 ms to compile), at the same size of code
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=1000
  -sEXPORTED_FUNCTIONS=${web_exports} -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  # SDL's Web Audio code calls these from its inline JavaScript (a file keeps the $ names
  # away from the shell)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/platform/web/library_funcs.json
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/pre.js")
set_property(TARGET chainmerge APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/pre.js)

# The page around the game: copied next to it, with a service worker whose cache name
# changes whenever one of the files does.
# Runs after each link and after any change to the page's files.
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/page/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/platform/web/page -DSITE=${site}
          -DICONS=${CM_WEB_ICONS} "-DFONTS=${web_fallback_files}" -P ${CMAKE_SOURCE_DIR}/platform/web/site.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS chainmerge ${page_files} ${CMAKE_SOURCE_DIR}/platform/web/site.cmake
  VERBATIM)
add_custom_target(page ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)

# Function names kept in the wasm, for a profile of the page (bench/README.md).
option(CM_WEB_PROFILE "keep function names in the wasm for profiling" OFF)
if(CM_WEB_PROFILE)
  target_link_options(chainmerge PRIVATE --profiling-funcs)
endif()

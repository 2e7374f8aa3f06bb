# The browser build (./web.sh, emscripten): the game's own front end for the page (app/WebMain.cpp),
# WebGL 2, the browser's storage for the save file, and the content packed beside the program.
# Included by CMakeLists.txt only when the compiler is emscripten; the desktop build never sees it.

set(VELKOR_WEB_OUT "${CMAKE_BINARY_DIR}/out" CACHE PATH "Where the page and its files are written")
set(VELKOR_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${VELKOR_WEB_FONT})
  message(FATAL_ERROR "the UI font ${VELKOR_WEB_FONT} is missing (install fonts-dejavu-core)")
endif()

set_property(TARGET velkor PROPERTY SOURCES ${CMAKE_SOURCE_DIR}/app/WebMain.cpp)
set_target_properties(velkor PROPERTIES
  SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${VELKOR_WEB_OUT})
target_link_options(velkor PRIVATE
  -sENVIRONMENT=web -sMINIFY_HTML=0
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sDISABLE_EXCEPTION_CATCHING=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  # What SDL's browser sound calls from its JavaScript (emscripten's own SDL port adds the same),
  # read from a file so that no shell sees the names' dollar signs.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
  "-sEXPORTED_FUNCTIONS=['_main','_velkor_saved_json','_velkor_locate','_velkor_page_hidden']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','addRunDependency','removeRunDependency']"
  # SHELL: keeps each flag with its value (CMake folds repeated options together otherwise).
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${VELKOR_WEB_FONT}@${VELKOR_WEB_FONT}")
file(GLOB_RECURSE VELKOR_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET velkor APPEND PROPERTY LINK_DEPENDS ${VELKOR_WEB_ASSETS}
  ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/shell.html)
# The page is index.html, so the server's root plays the game.
add_custom_command(TARGET velkor POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${VELKOR_WEB_OUT}/velkor.html ${VELKOR_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E remove ${VELKOR_WEB_OUT}/velkor.html)

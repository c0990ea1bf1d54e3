# The browser build of `vorn`: index.html (the page shell in web/), index.js,
# index.wasm, and index.data with the content and the UI font packed in.

find_file(VORN_WEB_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# The game writes only Latin text: the font goes into the download cut to
# those glyphs (a twentieth of its size), with Debian's fonttools.
find_program(VORN_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
execute_process(COMMAND ${VORN_DEBIAN_PYTHON} -c "import fontTools.subset"
                RESULT_VARIABLE vorn_no_fonttools OUTPUT_QUIET ERROR_QUIET)
if(vorn_no_fonttools)
  message(WARNING "python3-fonttools is missing: the whole font goes into the download")
  set(vorn_web_font_packed ${VORN_WEB_FONT})
else()
  set(vorn_web_font_packed ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
  add_custom_command(OUTPUT ${vorn_web_font_packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
    COMMAND ${VORN_DEBIAN_PYTHON} -m fontTools.subset ${VORN_WEB_FONT}
            --unicodes=U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+20AC,U+2190-2193
            --layout-features=kern --output-file=${vorn_web_font_packed}
    DEPENDS ${VORN_WEB_FONT}
    VERBATIM)
  add_custom_target(vorn_web_font DEPENDS ${vorn_web_font_packed})
  add_dependencies(vorn vorn_web_font)
endif()
set(vorn_persist_dir ${CMAKE_SOURCE_DIR}/engine/persist)
set(vorn_shell ${CMAKE_SOURCE_DIR}/web/shell.html)

set_target_properties(vorn PROPERTIES OUTPUT_NAME index SUFFIX .html)
target_link_options(vorn PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  # ccall for the page's store hooks, FS for looking at saved files.
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  # Debian has no HTML minifier; the page is small.
  -sMINIFY_HTML=0
  -lidbfs.js
  # Sound: emscripten's own OpenAL over Web Audio (engine/audio).
  -lopenal
  "SHELL:--js-library ${vorn_persist_dir}/BrowserStorage.js"
  "SHELL:--pre-js ${vorn_persist_dir}/BrowserStorage.pre.js"
  "SHELL:--shell-file ${vorn_shell}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # Where the desktop build looks for it, so the font code is the same.
  "SHELL:--preload-file ${vorn_web_font_packed}@${VORN_WEB_FONT}")

# Relink when the page, the storage scripts or the content change.
file(GLOB_RECURSE vorn_content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET vorn APPEND PROPERTY LINK_DEPENDS
  ${vorn_shell} ${vorn_persist_dir}/BrowserStorage.js ${vorn_persist_dir}/BrowserStorage.pre.js
  ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/finish_build.py ${vorn_web_font_packed}
  ${vorn_content_files})

# Beside the page: the manifest and icons (added to a phone's home screen,
# the game opens full screen in portrait), the service worker that keeps this
# build for offline play, the sizes the loading bar counts, and gzip copies.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(TARGET vorn POST_BUILD
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/web/finish_build.py ${CMAKE_SOURCE_DIR}/web
          $<TARGET_FILE_DIR:vorn>
  VERBATIM)

# The browser build of `vorn`: index.html (the page shell in web/), index.js,
# index.wasm, and index.data with the content and the UI font packed in.

find_file(VORN_WEB_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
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
  "SHELL:--preload-file ${VORN_WEB_FONT}@${VORN_WEB_FONT}")

# Relink when the page, the storage scripts or the content change.
file(GLOB_RECURSE vorn_content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET vorn APPEND PROPERTY LINK_DEPENDS
  ${vorn_shell} ${vorn_persist_dir}/BrowserStorage.js ${vorn_persist_dir}/BrowserStorage.pre.js
  ${vorn_content_files})

# Added to a phone's home screen, the game opens full screen in portrait.
add_custom_command(TARGET vorn POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
          $<TARGET_FILE_DIR:vorn>/manifest.webmanifest)

# Sound: clips, sources, the listener on the main camera, a voice pool with
# priorities and streamed music, over OpenAL (OpenAL Soft on the desktop,
# emscripten's own OpenAL over Web Audio in the browser, linked by the web
# app's options). Ogg Vorbis is decoded with stb_vorbis.
if(EMSCRIPTEN)
  set(vorn_openal "")
else()
  find_package(OpenAL REQUIRED)
  find_package(Threads REQUIRED)
  set(vorn_openal ${OPENAL_LIBRARY} Threads::Threads)
endif()
vorn_library(engine_audio engine/audio DEPS engine_core engine_content engine_render engine_persist ${vorn_openal})
target_link_libraries(engine INTERFACE engine_audio)
vorn_tests(engine_audio_tests engine/audio DEPS engine_audio engine_testing engine_alloc_counter)

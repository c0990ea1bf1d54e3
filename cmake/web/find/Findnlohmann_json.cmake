# nlohmann-json for the web build: header-only, its folder is already on the
# include path (see cmake/web/Toolchain.cmake).
if(NOT EXISTS "${VORN_WEB_DEPS}/include/nlohmann/json.hpp")
  set(nlohmann_json_FOUND FALSE)
  return()
endif()
set(nlohmann_json_FOUND TRUE)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
endif()

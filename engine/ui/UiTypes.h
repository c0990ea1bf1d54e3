#pragma once
// The UI module's authored types for content: canvases, rectangles, images,
// labels, sliders and buttons. Button clicks and slider changes take authored
// listeners; listeners may call a slider's SetValue.

namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& reg);

}  // namespace engine

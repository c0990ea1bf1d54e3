#pragma once
// On the trigger volume around a printer: the character counts these volumes
// and, while inside one, remembers its printer.

#include "economy/PrintableObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vorn {

class PrintableObjectTrigger : public engine::Component {
  ENGINE_COMPONENT(PrintableObjectTrigger)

 public:
  PrintableObject* PrintableObjectReference() const { return printableObjectReference.Get(); }
  void SetPrintableObjectReference(PrintableObject* p) { printableObjectReference = p; }

  engine::Ref<PrintableObject> printableObjectReference;
};

}  // namespace vorn

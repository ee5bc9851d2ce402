/*
 * Calls shutDown() before delete, while virtual calls still reach the derived class.
 */
#include "platform/tui/object.h"

namespace tui {

void TObject::destroy(TObject* object) {
    if (object == nullptr) return;
    object->shutDown();
    delete object;
}

}  // namespace tui

/*
 * Registers one empty module on the first call, in a table that is never freed, and returns its
 * handle every time.
 */
#include "core/kernel/module.h"

#include "core/base/handle_table.h"

namespace kivo::kernel {
namespace {
struct Module {};
} // namespace

std::uintptr_t program_instance() {
    static HandleTable<Module>* const table = new HandleTable<Module>(HandleTag::instance);
    static const std::uintptr_t value = table->add(std::make_shared<Module>());
    return value;
}

} // namespace kivo::kernel

#pragma once

namespace cc {

// Registers the scheme's value and pointer types under their names for
// QVariant and queued signals; safe to call any number of times.
void registerSchemeMetaTypes();

} // namespace cc

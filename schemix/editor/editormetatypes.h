#pragma once

namespace cc::gui::kvo {

// Registers the scheme's types and the names the editor models' signals use
// ("PropertiesVector", "ChannelsVector", "TerminalsVector") so that they
// travel in variants, queued connections and signal spies; safe to call any
// number of times (every model calls it).
void registerEditorMetaTypes();

} // namespace cc::gui::kvo

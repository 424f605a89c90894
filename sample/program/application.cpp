// The sample program's one application object. Constructing it registers it as the
// application object before the entry point runs; the framework's entry point then hands
// the run to it.
#include <sample/sample_app.h>

namespace {

CSampleApp application;

} // namespace

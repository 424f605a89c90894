// The smallest framework program: its Main returns at once, so the run opens the main
// window, starts the script thread, and closes the window again.
#include <cstdio>

#include <framework/system.h>

namespace {

class CMinimalApp : public CSystem {
  public:
    void OnInit() override {
        std::puts("The minimal framework program: its window opens and closes again at once.");
        std::fflush(stdout);
    }
    void Main() override {}
};

CMinimalApp application;

} // namespace
